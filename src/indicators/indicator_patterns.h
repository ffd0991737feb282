#pragma once
// Patterns of two or three indicators (e_2zbxt, e_3zbxt), number types of
// three numbers (e_3zbtz) and the statistics of three values that the
// patterns and the combined codes over formula values share.
//
// Pattern types 0..21 come in pairs, single code then group code, of one
// shape each; e_3zbxt adds the statistics 22..38. Number types: 0 基本类型,
// 1 连号类型, 2 隔号类型, 3 升降组合, 4 号码区段; their value names are the
// one table number_type_value_names. A type outside its range is a range
// error, as is a group code whose classes fall outside the group table.
#include <cstdint>
#include <span>
#include <string_view>

#include "indicators/formula_nodes.h"

namespace luvaro {

// Statistics of the first three values; fewer than three is a range error,
// overflow an overflow error.
std::int32_t three_value_gap_difference(std::span<const std::int32_t> v);  // ||a-b| - |b-c||
std::int32_t three_value_weighted_sum(std::span<const std::int32_t> v);    // a + 2b + 3c
std::int32_t three_value_gap_shape(std::span<const std::int32_t> v);       // 1 all gaps equal, 2 two, else 3
std::int32_t three_value_span(std::span<const std::int32_t> v);            // largest - smallest
std::int32_t three_value_max_gap(std::span<const std::int32_t> v);         // max(a - c + 9, |a-b|, |b-c|)
std::int32_t three_value_average(std::span<const std::int32_t> v);         // (a + b + c) div 3
std::int32_t three_value_max(std::span<const std::int32_t> v);
std::int32_t three_value_nearest_mean(std::span<const std::int32_t> v);  // ties go to the later value
std::int32_t three_value_min(std::span<const std::int32_t> v);
std::int32_t three_value_sum(std::span<const std::int32_t> v);
std::int32_t three_value_sum_tail(std::span<const std::int32_t> v);  // (a + b + c) mod 10

// Statistic `type` (22..38, as in pattern_type_captions) of three values,
// with one_back the same three values one period earlier (read by 25 and
// 34..38). Shared by the pattern of three indicators and the combined code
// over three formulas. A type outside 22..38 is a range error.
std::int32_t three_value_pattern(std::int32_t type, std::span<const std::int32_t> v,
                                 std::span<const std::int32_t> one_back);

// The class of a value against the values of the periods before: 复隔中
// (0 among one_back, 1 among two_back, 2 new) and 邻孤传 (2 among one_back,
// 0 one apart from one of them, 1 else).
std::int32_t repeat_class(std::int32_t v, std::span<const std::int32_t> one_back,
                          std::span<const std::int32_t> two_back);
std::int32_t neighbour_class(std::int32_t v, std::span<const std::int32_t> one_back);

// Captions of the pattern types 0..38 ("单选奇偶" .. "同位重号个数").
std::span<const std::string_view> pattern_type_captions();

// The number type of a, b, c (type 0..4), 1-based within the type.
std::int32_t number_type(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t type);
// Names of the number types ("基本类型" ..) and of their values ("ABB" ..):
// value_names(type)[v - 1] names value v.
std::span<const std::string_view> number_type_names();
std::span<const std::string_view> number_type_value_names(std::int32_t type);

class tbtreenode_e_2zbxt final : public tbtreenode_function {  // (indicator 1, indicator 2, type 0..21)
public:
    using tbtreenode_function::tbtreenode_function;
    std::int32_t Evaluate() const override;
};

class tbtreenode_e_3zbxt final : public tbtreenode_function {  // (indicators 1..3, type 0..38)
public:
    using tbtreenode_function::tbtreenode_function;
    std::int32_t Evaluate() const override;
};

class tbtreenode_e_3zbtz final : public tbtreenode_function {  // (a, b, c, type 0..4)
public:
    using tbtreenode_function::tbtreenode_function;
    std::int32_t Evaluate() const override;
};

}  // namespace luvaro
