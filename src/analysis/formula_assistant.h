#pragma once
// The formula input assistant 辅助输入: the operator and function list, and
// the text edits of composing a formula piece by piece.
#include <span>
#include <string>
#include <string_view>

namespace luvaro {

struct assistant_operator {
    std::string_view token;
    std::string_view description;
};

// The operators and functions, in list order.
std::span<const assistant_operator> assistant_operators();

// A list item: the token left-aligned in 18 characters, then the description.
std::string assistant_item_text(const assistant_operator& op);

// The token of a list item: its text before the first blank.
std::string assistant_item_token(std::string_view item);

// The formula with a piece appended; nothing goes between the two.
std::string append_formula_piece(std::string_view formula, std::string_view piece);

// "确定": every blank removed and lower case.
std::string normalise_formula(std::string_view formula);

}  // namespace luvaro
