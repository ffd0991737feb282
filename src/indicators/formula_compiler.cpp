#include "indicators/formula_compiler.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <utility>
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

operator_level_table::operator_level_table() {
    for (std::size_t c = 0; c < level_.size(); ++c) {
        const char ch = static_cast<char>(c);
        const std::string_view name(&ch, 1);
        level_[c] = operator_dictionary.Contains(name) ? operator_dictionary.ValueOf(name) : -1;
    }
}

namespace {

// Where a run of one whole-number operator that groups either way (a+b+c is (a+b)+c and
// a+(b+c)) splits: at its middle operator, so that a flat sum of thousands of
// terms makes a tree as deep as the log of its length, not its length, and
// counts as nested no deeper. at is the rightmost operator of the run, found
// by find_split_operator; a run with another operator of its level (a+b-c)
// keeps it.
std::size_t middle_of_run(std::string_view text, std::size_t at, const operator_level_table& levels) {
    const char op = text[at];
    if (op != '+' && op != '*' && op != '&' && op != '#' && op != '^') return at;
    const std::int32_t level = levels(op);
    // the run stands at the bracket depth of at; its operators are counted there
    long long depth = 0;
    for (std::size_t i = 0; i < at; ++i) depth += text[i] == '(' ? 1 : text[i] == ')' ? -1 : 0;
    std::vector<std::size_t> run;
    long long d = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '(') {
            ++d;
        } else if (c == ')') {
            --d;
        } else if (d == depth && levels(c) == level) {
            if (c != op) return at;
            // an operator right after another is a sign ("1+-2"): the run is not plain
            if (i == 0 || levels(text[i - 1]) >= 0) return at;
            run.push_back(i);
        }
    }
    return run.size() < 3 ? at : run[run.size() / 2];
}

}  // namespace

std::optional<operator_split> split_at_operator(std::string_view text, const operator_level_table& levels) {
    const std::size_t at = find_split_operator(text, [&levels](char c) { return levels(c); });
    if (at == std::string_view::npos) return std::nullopt;
    return operator_split{at, text[at], text.substr(0, at), text.substr(at + 1)};
}

std::string_view strip_enclosing_brackets(std::string_view text) {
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

bool is_blank_formula_text(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) > ' ') return false;
    return true;
}

class tmycompiler::compilation {
public:
    compilation(std::string_view whole, compile_failure* failure) : whole_(whole), failure_(failure) {}

    const operator_level_table& levels() const { return levels_; }

    // True until a piece is blamed, when someone asks why the text fails:
    // only the first failure met is told, and the message is made only then,
    // so that compiling stays cheap.
    bool wants_reason() const { return failure_ != nullptr && !blamed_; }
    // Blames the piece at `where`, a place in the whole text.
    void blame(const char* where, std::string message) {
        blamed_ = true;
        failure_->message = std::move(message);
        failure_->offset = static_cast<std::size_t>(where - whole_.data());
    }

private:
    operator_level_table levels_;
    std::string_view whole_;
    compile_failure* failure_;
    bool blamed_ = false;
};

struct tmycompiler::piece_role {
    enum class kind : std::uint8_t { formula, argument, left_operand, right_operand };
    kind what = kind::formula;
    std::string_view function;  // argument: the function called
    std::size_t index = 0;      // argument: 0-based
    char op = 0;                // operand: the operator

    std::string when_empty() const {
        switch (what) {
            case kind::formula: return "公式为空";
            case kind::argument:
                return "函数“" + std::string(function) + "”的第" + std::to_string(index + 1) + "个参数为空";
            case kind::left_operand: return "运算符“" + std::string(1, op) + "”前面缺少指标或数据";
            default: return "运算符“" + std::string(1, op) + "”后面缺少指标或数据";
        }
    }
};

namespace {

// Why a piece with no operator outside brackets is neither a number, an
// identifier nor a call, and where in it that shows.
std::pair<std::size_t, std::string> token_fault(std::string_view text) {
    // a closing bracket at depth 0 followed by more text, scanning from `from`
    auto text_after_close = [text](std::size_t from) -> std::size_t {
        int depth = 0;
        for (std::size_t i = from; i < text.size(); ++i) {
            if (text[i] == '(') ++depth;
            if (text[i] == ')' && --depth == 0 && i + 1 < text.size()) return i + 1;
        }
        return std::string_view::npos;
    };
    const std::size_t open = text.find('(');
    if (open != std::string_view::npos) {
        // "(a)b" or "(a)(b)", or a call followed by more text
        if (open == 0 || formula_compiler.IsIdentifier(text.substr(0, open))) {
            const std::size_t after = text_after_close(open);
            if (after != std::string_view::npos) return {after, "“)”后面缺少运算符"};
        }
        return {open, "“(”前面应是函数名或运算符"};
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (is_ascii_letter(ch) || is_digit(ch) || ch == '_' || ch == '-') continue;
        // the whole character, also when it takes several bytes
        std::size_t length = 1;
        while (i + length < text.size() && (static_cast<unsigned char>(text[i + length]) & 0xC0) == 0x80) ++length;
        return {i, "不能识别的字符“" + std::string(text.substr(i, length)) + "”"};
    }
    if (is_digit(text.front()) || text.front() == '-')
        return {0, "“" + std::string(text) + "”既不是数值也不是指标名（指标名须以字母开头）"};
    return {0, "不能识别“" + std::string(text) + "”"};
}

std::string unknown_identifier_message(std::string_view text) {
    std::string message = "没有名为“" + std::string(text) + "”的指标";
    std::string lower(text);
    for (char& ch : lower) ch = ascii_lower(ch);
    if (lower != text && formula_compiler.CompileIdentifier(lower)) message += "（指标名须小写：" + lower + "）";
    return message;
}

}  // namespace

formula_handle tmycompiler::Compile(std::string_view text) const { return Compile(text, nullptr); }

formula_handle tmycompiler::Compile(std::string_view text, compile_failure* failure) const {
    std::string expanded(text);
    if (!ExpandMacros(expanded)) {
        if (failure != nullptr) {
            failure->message = "宏的写法有误（应为'名称'{内容}）";
            failure->offset = std::min(text.find_first_of("{}"), text.size());
            failure->text = std::string(text);
            failure->malformed_macro = true;
        }
        return nullptr;
    }
    formula_handle root;
    try {
        compilation c(expanded, failure);
        root = compile_piece(expanded, 0, piece_role{}, c);
    } catch (const error&) {
        // compiling reports failure by an empty handle only
        root = nullptr;
    }
    if (!root && failure != nullptr) failure->text = std::move(expanded);
    return root;
}

formula_handle tmycompiler::compile_piece(std::string_view text, int depth, const piece_role& role,
                                          compilation& c) const {
    if (depth > max_formula_depth) {
        if (c.wants_reason()) c.blame(text.data(), "公式的括号、函数或运算符嵌套太深");
        return nullptr;
    }
    const std::string_view inner = strip_enclosing_brackets(text);
    if (is_blank_formula_text(inner)) {
        if (!c.wants_reason()) return nullptr;
        if (inner.size() != text.size())
            c.blame(inner.data(), "括号内缺少指标或数据");
        else
            c.blame(text.data(), role.when_empty());
        return nullptr;
    }
    text = inner;

    if (IsNumber(text)) {
        std::int32_t value = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (ec != std::errc{} || end != text.data() + text.size()) {  // beyond 32 bits
            if (c.wants_reason()) c.blame(text.data(), "数值“" + std::string(text) + "”超出整数范围");
            return nullptr;
        }
        return std::make_unique<tbtreenode_constant>(value);
    }
    if (formula_handle call = compile_call(text, depth, c)) return call;
    if (IsIdentifier(text)) {
        if (formula_handle identifier = CompileIdentifier(text)) return identifier;
        if (c.wants_reason()) c.blame(text.data(), unknown_identifier_message(text));
    }
    return compile_split(text, depth, c);
}

formula_handle tmycompiler::compile_split(std::string_view text, int depth, compilation& c) const {
    std::optional<operator_split> split = split_at_operator(text, c.levels());
    if (split) {
        // real numbers keep the order they are summed in; whole numbers group either way
        const std::size_t at = middle_of_run(text, split->at, c.levels());
        split = operator_split{at, text[at], text.substr(0, at), text.substr(at + 1)};
    }
    if (!split) {
        if (c.wants_reason()) {
            auto [at, message] = token_fault(text);
            c.blame(text.data() + at, std::move(message));
        }
        return nullptr;
    }
    piece_role role{piece_role::kind::left_operand, {}, 0, split->op};
    formula_handle left = compile_piece(split->left, depth + 1, role, c);
    if (!left) return nullptr;
    role.what = piece_role::kind::right_operand;
    formula_handle right = compile_piece(split->right, depth + 1, role, c);
    if (!right) return nullptr;
    formula_handle node = make_operator_node(split->op, std::move(left), std::move(right));
    if (!node && c.wants_reason())
        c.blame(text.data() + split->at, "运算符“" + std::string(1, split->op) + "”两边的内容不能这样组合");
    return node;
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

void tmycompiler::StripBrackets(std::string& text) const { text = std::string(strip_enclosing_brackets(text)); }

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
        compilation c(text, nullptr);
        return compile_call(text, 0, c);
    } catch (const error&) {
        return nullptr;
    }
}

formula_handle tmycompiler::compile_call(std::string_view text, int depth, compilation& c) const {
    const std::optional<call_parts> call = split_call(text);
    if (!call || !IsIdentifier(call->name)) return nullptr;
    const function_entry* function = find_function(call->name);
    if (function == nullptr || function->factory == nullptr) {
        if (c.wants_reason()) c.blame(text.data(), "没有名为“" + std::string(call->name) + "”的函数");
        return nullptr;
    }
    const std::size_t n = call->arguments.size();
    if (n < function->min_arguments || n > function->max_arguments) {
        if (c.wants_reason()) {
            const std::string wanted = function->min_arguments == function->max_arguments
                                           ? std::to_string(function->min_arguments)
                                           : std::to_string(function->min_arguments) + "到" +
                                                 std::to_string(function->max_arguments);
            c.blame(text.data(), "函数“" + std::string(call->name) + "”需要" + wanted + "个参数，这里有" +
                                     std::to_string(n) + "个");
        }
        return nullptr;
    }

    std::vector<formula_handle> arguments;
    arguments.reserve(n);
    piece_role role{piece_role::kind::argument, call->name, 0, 0};
    for (; role.index < n; ++role.index) {
        formula_handle argument = compile_piece(call->arguments[role.index], depth + 1, role, c);
        if (!argument) return nullptr;
        arguments.push_back(std::move(argument));
    }
    const auto refused = [&] {
        if (c.wants_reason()) c.blame(text.data(), "函数“" + std::string(call->name) + "”的参数不合要求");
    };
    try {
        formula_handle node = function->factory(std::move(arguments));
        if (!node) refused();
        return node;
    } catch (const error&) {
        refused();
        throw;
    }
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

// Characters, not bytes, before byte `offset` of text, plus one.
std::int32_t column_of(std::string_view text, std::size_t offset) {
    std::int32_t column = 1;
    for (char ch : text.substr(0, offset))
        if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) ++column;
    return column;
}

// Blanks, and brackets that close nothing or are never closed: told before
// the compiler's reason, which they would only hide. The byte offset and the
// message.
std::optional<std::pair<std::size_t, std::string>> whole_text_fault(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i)
        if (static_cast<unsigned char>(text[i]) <= ' ') {
            const char c = text[i];
            // a pasted line break or tab is no blank the player typed: say what it is
            const char* what = c == ' '                ? "公式中不能有空格"
                               : c == '\n' || c == '\r' ? "公式中不能有换行"
                               : c == '\t'             ? "公式中不能有制表符"
                                                       : "公式中不能有控制字符";
            return std::pair{i, std::string(what)};
        }
    std::vector<std::size_t> open;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '(') open.push_back(i);
        if (text[i] != ')') continue;
        if (open.empty()) return std::pair{i, std::string("“)”前面没有与之对应的“(”")};
        open.pop_back();
    }
    if (!open.empty()) return std::pair{open.back(), std::string("“(”没有与之对应的“)”")};
    return std::nullopt;
}

}  // namespace

std::optional<formula_fault> find_formula_fault(std::string_view text) {
    compile_failure failure;
    if (formula_compiler.Compile(text, &failure)) return std::nullopt;
    // After macro expansion the place in the text as written cannot be told.
    const bool has_macros = text.find_first_of("{}") != std::string_view::npos;
    if (failure.malformed_macro)
        return formula_fault{failure.message, column_of(text, failure.offset)};
    formula_fault f{"公式不能编译", 0};
    if (const auto whole = whole_text_fault(failure.text)) {
        f = {whole->second, column_of(failure.text, whole->first)};
    } else if (!failure.message.empty()) {
        f = {failure.message, column_of(failure.text, failure.offset)};
    }
    if (has_macros) {
        f.column = 0;
        f.message += "（宏展开后）";
    }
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
