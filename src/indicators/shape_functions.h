#pragma once
// Shape functions of the formula language. A shape sorts values into two or
// three classes (odd/even, big/middle/small, ...). The e_ functions classify
// three formulas at the current period and give a pattern code, one class or
// a class count; the fbd_ functions classify the one value a vertical trend
// chart puts into fbd_current_value (indicator_globals.h).
//
// Codes of the classes c1, c2, c3 by the mode argument of the e_ functions:
//   0  single code: 4·c1 + 2·c2 + c3 (two classes), 9·c1 + 3·c2 + c3 (three)
//   1  group code: the classes sorted ascending, read as a decimal number and
//      looked up in the group table (two classes 0 1 11 111; three classes
//      0 1 2 11 12 22 111 112 122 222)
//   2  the class of position index (1..3)
//   3  how many positions have class index - 1
// Another mode, an index outside 1..3 in mode 2 and a group code missing from
// its table (a value outside the rule of its shape) are range errors.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "indicators/formula_nodes.h"

namespace luvaro {

// The twelve shapes, in the order of the shape name tables.
enum class shape : std::uint8_t { jo, zh, dx, dzx, l012, fgz, lgc, yy, sj, spj, lwr, sxp };
inline constexpr int shape_count = 12;

// 2 for jo, zh, dx, yy, sj; 3 for the others.
int shape_class_count(shape s);

// The single code of two or three classes of a shape with class_count classes.
std::int32_t shape_single_code(std::span<const std::int32_t> classes, int class_count);
// The group code: the sorted classes looked up in the group table of two or
// three values; a missing code is a range error.
std::int32_t shape_group_code(std::span<const std::int32_t> classes, int class_count);
// The code of the three classes by mode and index (see above).
std::int32_t shape_mode_code(std::span<const std::int32_t, 3> classes, int class_count, std::int32_t mode,
                             std::int32_t index);

// Names of the codes of a shape: values 2 or 3, group false for the single
// codes, true for the group codes; in code order ("奇奇奇" .. "偶偶偶";
// "三奇", "两奇一偶", "一奇两偶", "三偶").
std::vector<std::string> shape_code_names(shape s, int values, bool group);

// Each shape node also has its own whole-column evaluation.
#define LUVARO_SHAPE_NODE(name)                                                     \
    class name final : public tbtreenode_function {                                 \
    public:                                                                         \
        using tbtreenode_function::tbtreenode_function;                             \
        std::int32_t Evaluate() const override;                                     \
        void evaluate_many(const period_set& at, std::int32_t* out) const override; \
        bool looks_ahead() const override { return any_argument_looks_ahead(); }    \
    };

// A shape whose reference record is the last one while a selection is in
// force: then its value at every period depends on the last record (for a
// batch the candidate's), so it counts as looking ahead.
#define LUVARO_SELECTED_REFERENCE_NODE(name)                                        \
    class name final : public tbtreenode_function {                                 \
    public:                                                                         \
        using tbtreenode_function::tbtreenode_function;                             \
        std::int32_t Evaluate() const override;                                     \
        void evaluate_many(const period_set& at, std::int32_t* out) const override; \
        bool looks_ahead() const override;                                          \
    };

// (a, b, c, mode, index)
LUVARO_SHAPE_NODE(tbtreenode_e_jo)    // 0 odd, 1 even
LUVARO_SHAPE_NODE(tbtreenode_e_zh)    // 0 prime (1 counts), 1 not
LUVARO_SHAPE_NODE(tbtreenode_e_dx)    // 1 tail below 5, else 0
LUVARO_SHAPE_NODE(tbtreenode_e_yy)    // 1 tail 1 2 5 8 9, else 0
LUVARO_SHAPE_NODE(tbtreenode_e_dzx)   // on the value: 0 above 5, 1 for 3..5, 2 below 3
LUVARO_SHAPE_NODE(tbtreenode_e_012l)  // value mod 3
LUVARO_SHAPE_NODE(tbtreenode_e_sxp)   // 0 above the mean of the three, 2 equal, 1 below
LUVARO_SHAPE_NODE(tbtreenode_e_sj)    // 0 rose since the previous period, else 1
LUVARO_SHAPE_NODE(tbtreenode_e_spj)   // 0 rose, 1 equal, 2 fell
LUVARO_SHAPE_NODE(tbtreenode_e_lgc)   // against the previous three: 2 equal, 0 one apart, 1 else
LUVARO_SHAPE_NODE(tbtreenode_e_fgz)   // 0 in the previous three, 1 in the three before, 2 else
// (a, b, c, mode, index, counting mode, periods, cold, hot): heat of the tails
LUVARO_SHAPE_NODE(tbtreenode_e_lwr)

// Classes of fbd_current_value.
LUVARO_SHAPE_NODE(tbtreenode_fbd_jo)
LUVARO_SHAPE_NODE(tbtreenode_fbd_zh)
LUVARO_SHAPE_NODE(tbtreenode_fbd_dx)    // 1 when the value is below 5, else 0
LUVARO_SHAPE_NODE(tbtreenode_fbd_yy)
LUVARO_SHAPE_NODE(tbtreenode_fbd_dzx)
LUVARO_SHAPE_NODE(tbtreenode_fbd_012l)
LUVARO_SHAPE_NODE(tbtreenode_fbd_sxp)   // (a, b, c) against their mean or the selected values
LUVARO_SELECTED_REFERENCE_NODE(tbtreenode_fbd_lgc)   // (one to three values) at the reference record
LUVARO_SELECTED_REFERENCE_NODE(tbtreenode_fbd_fgz)   // (a, b, c) at the reference record and the one before
LUVARO_SELECTED_REFERENCE_NODE(tbtreenode_fbd_lwr)   // (a, b, c, counting mode, periods, cold, hot)

#undef LUVARO_SHAPE_NODE
#undef LUVARO_SELECTED_REFERENCE_NODE

}  // namespace luvaro
