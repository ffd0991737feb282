/*
 * Holds the operator list of the formula assistant and the text steps around it. A list item is
 * made by assistant_item_text, and assistant_item_token gets the token back from it; the pieces
 * are then joined and normalised as plain text, without any check of the syntax.
 */
#include "analysis/formula_assistant.h"

#include <array>

#include "indicators/period_statistics.h"

namespace luvaro {
namespace {

// A token may hold no blank, because assistant_item_token cuts an item at its first one. The array
// size must follow the rows: missing ones would become empty items.
constexpr std::array<assistant_operator, 42> operators{{
    {"+", "加"},
    {"-", "减"},
    {"*", "乘"},
    {"/", "取商"},
    {"%", "取余"},
    {"!", "截缩"},
    {">", "大于"},
    {"<", "小于"},
    {"=", "等于"},
    {"&", "与操作"},
    {"#", "或操作"},
    {"^", "异或操作"},
    {"if", "条件函数"},
    {"ref", "取某指标以前的数据"},
    {"abs", "取绝对值"},
    {"max", "取最大值"},
    {"mid", "取中间值"},
    {"min", "取最小值"},
    {"sum", "取纵向和值"},
    {"aver", "取平均值"},
    {"count", "取个数"},
    {"ma", "取均值"},
    {"round", "除法，结果通过四舍五入取整"},
    {"in", "取值是否在某范围内"},
    {"range", "介于"},
    {"zf", "取某指标的振幅"},
    {"ylz", "取某指标的遗漏值"},
    {"ylz_limit", "取某指标的限制型遗漏值"},
    {"sj", "求指标值的升降(0为升,1为降)"},
    {"jo", "求指标值的奇偶(0为奇,1为偶)"},
    {"zh", "求指标值的质合(0为质,1为合)"},
    {"dx", "求指标值尾数的大小(0为大,1为小)"},
    {"yy", "求指标值尾数的阴阳(0为阴,1为阳)"},
    {"lwr", "求指标值尾数的冷温热(0为冷,1为温,2为热)"},
    {"dzx", "求指标值尾数的大中小(0为大,1为中,2为小)"},
    {"lgc", "求指标值的邻孤传(0为邻,1为孤,2为传)"},
    {"fgz", "求指标值的复隔中(0为复,1为隔,2为中)"},
    {"spj", "求指标值的升平降(0为升,1为平,2为降)"},
    {"combine", "指标组合"},
    {"''{}", "字符串内容替代"},
    {"zqs", "当前总期数"},
    {"jgf", "间隔符（在个别函数中用于间隔不同类的参数组）"},
}};

}  // namespace

std::span<const assistant_operator> assistant_operators() { return operators; }

std::string assistant_item_text(const assistant_operator& op) {
    std::string text(op.token);
    // "if" gets 16 blanks. A token of 18 characters or more would get none and run into its
    // description.
    if (text.size() < 18) text.append(18 - text.size(), ' ');
    text.append(op.description);
    return text;
}

std::string assistant_item_token(std::string_view item) { return std::string(item.substr(0, item.find(' '))); }

std::string append_formula_piece(std::string_view formula, std::string_view piece) {
    std::string text(formula);
    text.append(piece);
    return text;
}

std::string normalise_formula(std::string_view formula) {
    std::string text = strip_blanks(formula);
    // Only ASCII letters change, so the bytes of UTF-8 text stay intact.
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

}  // namespace luvaro
