#include "indicators/formula_compiler.h"

#include <array>
#include <charconv>
#include <limits>
#include <vector>

#include "indicators/function_names.h"
#include "indicators/identifiers.h"
#include "indicators/indicator_globals.h"
#include "platform/errors.h"
#include "platform/notifier.h"

namespace luvaro {
namespace {

bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Blank in the sense of trimming: a space or a control character.
bool is_blank_text(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) > ' ') return false;
    return true;
}

// Brackets enclosing the whole text removed, as often as they do.
std::string_view strip_brackets(std::string_view text) {
    while (text.size() >= 2 && text.front() == '(' && text.back() == ')') {
        int depth = 0;
        int closings = 0;  // times the depth fell from 1 to 0
        for (char c : text) {
            if (c == '(') {
                ++depth;
            } else if (c == ')') {
                if (depth == 1) ++closings;
                --depth;
            }
        }
        if (closings != 1) break;
        text = text.substr(1, text.size() - 2);
    }
    return text;
}

// Position of the first occurrence of pattern in text at or after from,
// ASCII letters compared without case; npos when there is none.
std::size_t find_ignoring_case(std::string_view text, std::string_view pattern, std::size_t from) {
    if (pattern.empty() || pattern.size() > text.size()) return std::string_view::npos;
    for (std::size_t i = from; i + pattern.size() <= text.size(); ++i) {
        std::size_t k = 0;
        while (k < pattern.size() && ascii_lower(text[i + k]) == ascii_lower(pattern[k])) ++k;
        if (k == pattern.size()) return i;
    }
    return std::string_view::npos;
}

// Replaces every occurrence of pattern (not empty), left to right, never
// looking inside a replacement again. Gives up (false) as soon as the text
// grows beyond `limit` bytes, so that a macro used many times over cannot
// blow the text up before the size is looked at.
bool replace_all_ignoring_case(std::string& text, std::string_view pattern, std::string_view replacement,
                               std::size_t limit) {
    std::size_t at = find_ignoring_case(text, pattern, 0);
    while (at != std::string::npos) {
        // every later replacement grows the text as much again
        if (replacement.size() > pattern.size() && text.size() - pattern.size() + replacement.size() > limit)
            return false;
        text.replace(at, pattern.size(), replacement);
        at = find_ignoring_case(text, pattern, at + replacement.size());
    }
    return true;
}

}  // namespace

// Level of each character in operator_dictionary, -1 for a character that is
// not an operator; read once per compilation instead of once per character.
struct tmycompiler::operator_levels {
    std::array<std::int32_t, 256> level{};

    operator_levels() {
        for (std::size_t c = 0; c < level.size(); ++c) {
            const char ch = static_cast<char>(c);
            const std::string_view name(&ch, 1);
            level[c] = operator_dictionary.Contains(name) ? operator_dictionary.ValueOf(name) : -1;
        }
    }
    std::int32_t of(char c) const { return level[static_cast<unsigned char>(c)]; }
};

formula_handle tmycompiler::Compile(std::string_view text) const {
    try {
        std::string expanded(text);
        if (!ExpandMacros(expanded)) return nullptr;
        return compile_piece(expanded, 0, operator_levels{});
    } catch (const error&) {
        // compiling reports failure by an empty handle only
        return nullptr;
    }
}

formula_handle tmycompiler::compile_piece(std::string_view text, int depth, const operator_levels& ops) const {
    if (depth > max_formula_depth) return nullptr;
    text = strip_brackets(text);
    if (is_blank_text(text)) return nullptr;

    if (IsNumber(text)) {
        std::int32_t value = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (ec != std::errc{} || end != text.data() + text.size()) return nullptr;  // beyond 32 bits
        return std::make_unique<tbtreenode_constant>(value);
    }
    if (formula_handle call = compile_call(text, depth, ops)) return call;
    if (formula_handle identifier = CompileIdentifier(text)) return identifier;
    return compile_split(text, depth, ops);
}

formula_handle tmycompiler::compile_split(std::string_view text, int depth, const operator_levels& ops) const {
    const std::size_t at = find_split_operator(text, [&ops](char c) { return ops.of(c); });
    if (at == std::string_view::npos) return nullptr;

    formula_handle left = compile_piece(text.substr(0, at), depth + 1, ops);
    if (!left) return nullptr;
    formula_handle right = compile_piece(text.substr(at + 1), depth + 1, ops);
    if (!right) return nullptr;
    return make_operator_node(text[at], std::move(left), std::move(right));
}

bool tmycompiler::ExpandMacros(std::string& text) const {
    for (;;) {
        const std::size_t open = text.find('{');
        if (open == std::string::npos) return true;
        const std::size_t close = text.find('}');
        if (close == std::string::npos || close < open) return false;
        // 'name'{body}: the closing quote stands just before "{"
        if (open < 2 || text[open - 1] != '\'') return false;
        const std::size_t quote = text.rfind('\'', open - 2);
        if (quote == std::string::npos || quote + 1 == open - 1) return false;

        const std::string quoted_name = text.substr(quote, open - quote);
        std::string replacement;
        replacement.reserve(close - open + 1);
        replacement.push_back('(');
        replacement.append(text, open + 1, close - open - 1);
        replacement.push_back(')');
        text.replace(quote, close - quote + 1, replacement);
        if (!replace_all_ignoring_case(text, quoted_name, replacement, max_expanded_formula_length)) return false;
        if (text.size() > max_expanded_formula_length) return false;
    }
}

void tmycompiler::StripBrackets(std::string& text) const { text = std::string(strip_brackets(text)); }

bool tmycompiler::IsNumber(std::string_view text) const {
    if (!text.empty() && text.front() == '-') text.remove_prefix(1);
    if (text.empty()) return false;
    for (char c : text)
        if (!is_digit(c)) return false;
    return true;
}

bool tmycompiler::IsIdentifier(std::string_view text) const {
    if (text.empty() || !is_ascii_letter(text.front())) return false;
    for (char c : text.substr(1))
        if (!is_ascii_letter(c) && !is_digit(c) && c != '_') return false;
    return true;
}

formula_handle tmycompiler::CompileCall(std::string_view text) const {
    try {
        return compile_call(text, 0, operator_levels{});
    } catch (const error&) {
        return nullptr;
    }
}

formula_handle tmycompiler::compile_call(std::string_view text, int depth, const operator_levels& ops) const {
    const std::optional<call_parts> call = split_call(text);
    if (!call || !IsIdentifier(call->name)) return nullptr;
    const function_entry* function = find_function(call->name);
    if (function == nullptr || function->factory == nullptr) return nullptr;
    if (call->arguments.size() < function->min_arguments || call->arguments.size() > function->max_arguments)
        return nullptr;

    std::vector<formula_handle> arguments;
    arguments.reserve(call->arguments.size());
    for (std::string_view argument_text : call->arguments) {
        formula_handle argument = compile_piece(argument_text, depth + 1, ops);
        if (!argument) return nullptr;
        arguments.push_back(std::move(argument));
    }
    return function->factory(std::move(arguments));
}

std::optional<call_parts> split_call(std::string_view text) {
    if (text.empty() || text.back() != ')') return std::nullopt;
    int bracket_depth = 0;
    int closings = 0;
    for (char c : text) {
        if (c == '(') {
            ++bracket_depth;
        } else if (c == ')') {
            if (bracket_depth == 1) ++closings;
            --bracket_depth;
        }
    }
    if (closings != 1) return std::nullopt;
    const std::size_t open = text.find('(');
    call_parts parts{text.substr(0, open), {}};
    const std::string_view inside = text.substr(open + 1, text.size() - open - 2);
    std::size_t start = 0;
    int inner = 0;
    for (std::size_t i = 0; i <= inside.size(); ++i) {
        const bool at_end = i == inside.size();
        if (!at_end) {
            if (inside[i] == '(') ++inner;
            if (inside[i] == ')') --inner;
            if (inside[i] != ',' || inner != 0) continue;
        }
        if (parts.arguments.size() == max_call_arguments) return std::nullopt;
        parts.arguments.push_back(inside.substr(start, i - start));
        start = i + 1;
    }
    return parts;
}

formula_handle tmycompiler::CompileIdentifier(std::string_view text) const {
    if (!IsIdentifier(text)) return nullptr;
    const indicator_callback routine = find_identifier_routine(text);
    try {
        if (routine() == invalid_value) return nullptr;
    } catch (const error&) {
        // Only a built-in routine can raise (the default one never does); the
        // fault belongs to this period and shows again when it is evaluated.
    }
    return std::make_unique<tbtreenode_zb>(routine);
}

// ---------------------------------------------------------------- faults

namespace {

// Reads a text as compile_piece does and tells the first piece that fails.
class fault_finder {
public:
    fault_finder(std::string_view whole, bool columns_known) : whole_(whole), columns_known_(columns_known) {}

    std::optional<formula_fault> piece(std::string_view text, int depth, const std::string& when_empty) const {
        if (depth > max_formula_depth) return at(text.data(), "公式的括号、函数或运算符嵌套太深");
        const std::string_view inner = strip_brackets(text);
        if (is_blank_text(inner)) {
            if (inner.size() != text.size()) return at(inner.data(), "括号内缺少指标或数据");
            return at(text.data(), when_empty);
        }
        text = inner;
        const tmycompiler& c = formula_compiler;
        if (c.IsNumber(text)) {
            std::int32_t value = 0;
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
            if (ec != std::errc{} || end != text.data() + text.size())
                return at(text.data(), "数值“" + std::string(text) + "”超出整数范围");
            return std::nullopt;
        }
        if (const std::optional<call_parts> call = split_call(text); call && c.IsIdentifier(call->name))
            return call_fault(text, *call, depth);
        if (c.IsIdentifier(text)) {
            if (c.CompileIdentifier(text)) return std::nullopt;
            std::string message = "没有名为“" + std::string(text) + "”的指标";
            std::string lower(text);
            for (char& ch : lower) ch = ascii_lower(ch);
            if (lower != text && c.CompileIdentifier(lower)) message += "（指标名须小写：" + lower + "）";
            return at(text.data(), message);
        }
        return split_fault(text, depth);
    }

    // Brackets that close nothing or are never closed, and blanks.
    std::optional<formula_fault> whole_text_fault() const {
        for (const char& ch : whole_)
            if (static_cast<unsigned char>(ch) <= ' ') return at(&ch, "公式中不能有空格");
        std::vector<const char*> open;
        for (const char& ch : whole_) {
            if (ch == '(') open.push_back(&ch);
            if (ch != ')') continue;
            if (open.empty()) return at(&ch, "“)”前面没有与之对应的“(”");
            open.pop_back();
        }
        if (!open.empty()) return at(open.back(), "“(”没有与之对应的“)”");
        return std::nullopt;
    }

private:
    formula_fault at(const char* where, std::string message) const {
        formula_fault f{std::move(message), 0};
        if (!columns_known_) return f;
        // characters, not bytes, before the place
        const std::string_view before = whole_.substr(0, static_cast<std::size_t>(where - whole_.data()));
        std::int32_t column = 1;
        for (char ch : before)
            if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) ++column;
        f.column = column;
        return f;
    }

    std::optional<formula_fault> call_fault(std::string_view text, const call_parts& call, int depth) const {
        const std::string name(call.name);
        const function_entry* function = find_function(call.name);
        if (function == nullptr || function->factory == nullptr) return at(text.data(), "没有名为“" + name + "”的函数");
        const std::size_t n = call.arguments.size();
        if (n < function->min_arguments || n > function->max_arguments) {
            std::string wanted = function->min_arguments == function->max_arguments
                                     ? std::to_string(function->min_arguments)
                                     : std::to_string(function->min_arguments) + "到" +
                                           std::to_string(function->max_arguments);
            return at(text.data(), "函数“" + name + "”需要" + wanted + "个参数，这里有" + std::to_string(n) + "个");
        }
        for (std::size_t k = 0; k < n; ++k) {
            const std::string when_empty = "函数“" + name + "”的第" + std::to_string(k + 1) + "个参数为空";
            if (auto f = piece(call.arguments[k], depth + 1, when_empty)) return f;
        }
        return at(text.data(), "函数“" + name + "”的参数不合要求");
    }

    std::optional<formula_fault> split_fault(std::string_view text, int depth) const {
        const std::size_t split = find_split_operator(text, [](char ch) {
            const std::string_view name(&ch, 1);
            return operator_dictionary.Contains(name) ? operator_dictionary.ValueOf(name) : -1;
        });
        if (split == std::string_view::npos) return token_fault(text);
        const std::string op(1, text[split]);
        if (auto f = piece(text.substr(0, split), depth + 1, "运算符“" + op + "”前面缺少指标或数据")) return f;
        if (auto f = piece(text.substr(split + 1), depth + 1, "运算符“" + op + "”后面缺少指标或数据")) return f;
        return at(text.data() + split, "运算符“" + op + "”两边的内容不能这样组合");
    }

    // A text with no operator outside brackets that is neither a number, an
    // identifier nor a call.
    std::optional<formula_fault> token_fault(std::string_view text) const {
        const std::size_t open = text.find('(');
        if (open != std::string_view::npos) {
            if (open == 0) {
                // "(a)b" or "(a)(b)": something follows the closing bracket
                int depth = 0;
                for (std::size_t i = 0; i < text.size(); ++i) {
                    if (text[i] == '(') ++depth;
                    if (text[i] == ')' && --depth == 0 && i + 1 < text.size())
                        return at(text.data() + i + 1, "“)”后面缺少运算符");
                }
            }
            const std::string_view name = text.substr(0, open);
            if (formula_compiler.IsIdentifier(name)) {
                // a call followed by more text
                int depth = 0;
                for (std::size_t i = open; i < text.size(); ++i) {
                    if (text[i] == '(') ++depth;
                    if (text[i] == ')' && --depth == 0 && i + 1 < text.size())
                        return at(text.data() + i + 1, "“)”后面缺少运算符");
                }
            }
            return at(text.data() + open, "“(”前面应是函数名或运算符");
        }
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char ch = text[i];
            if (is_ascii_letter(ch) || is_digit(ch) || ch == '_' || ch == '-') continue;
            // the whole character, also when it takes several bytes
            std::size_t length = 1;
            while (i + length < text.size() && (static_cast<unsigned char>(text[i + length]) & 0xC0) == 0x80) ++length;
            return at(text.data() + i, "不能识别的字符“" + std::string(text.substr(i, length)) + "”");
        }
        if (is_digit(text.front()) || text.front() == '-')
            return at(text.data(), "“" + std::string(text) + "”既不是数值也不是指标名（指标名须以字母开头）");
        return at(text.data(), "不能识别“" + std::string(text) + "”");
    }

    std::string_view whole_;
    bool columns_known_;
};

// A character of a multi-byte sequence is not one the message can show alone;
// such text is reported by the place only.
std::optional<formula_fault> fault_of_expanded(std::string_view text, bool columns_known) {
    const fault_finder finder(text, columns_known);
    if (text.empty()) return formula_fault{"公式为空", columns_known ? 1 : 0};
    if (auto f = finder.whole_text_fault()) return f;
    if (auto f = finder.piece(text, 0, "公式为空")) return f;
    return formula_fault{"公式不能编译", 0};
}

}  // namespace

std::optional<formula_fault> find_formula_fault(std::string_view text) {
    if (formula_compiler.Compile(text)) return std::nullopt;
    if (text.find('{') == std::string_view::npos && text.find('}') == std::string_view::npos)
        return fault_of_expanded(text, true);
    std::string expanded(text);
    if (!formula_compiler.ExpandMacros(expanded)) {
        const std::size_t brace = text.find_first_of("{}");
        formula_fault f{"宏的写法有误（应为'名称'{内容}）", 0};
        // the column of the first brace, in characters
        std::int32_t column = 1;
        for (char ch : text.substr(0, brace))
            if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) ++column;
        f.column = column;
        return f;
    }
    std::optional<formula_fault> f = fault_of_expanded(expanded, false);
    if (f) f->message += "（宏展开后）";
    return f;
}

bool check_formula_syntax(std::string_view text) {
    std::string message;
    if (text.empty()) {
        message = "自定义公式不能为空";
    } else {
        auto count = [text](char c) {
            std::size_t n = 0;
            for (char t : text)
                if (t == c) ++n;
            return n;
        };
        if (count(' ') != 0) message = "不能有空格";
        if (count('(') != count(')')) message = "\"(\"与\")\"不匹配";
        if (count('[') != count(']')) message = "\"[\"与\"]\"不匹配";
    }
    if (message.empty()) return true;
    notify(message);
    return false;
}

}  // namespace luvaro
