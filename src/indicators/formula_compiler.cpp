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
