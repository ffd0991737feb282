/*
 * Fixes at compile time which names the formula language knows and, for each, how its node is
 * built, how many arguments it accepts and how the benchmark calls it. A caller gets one entry by
 * name through find_function or walks them all through function_table. It then checks the entry's
 * argument limits and calls its factory with the compiled arguments, which yields the node that
 * does the evaluation. The path arrays come before the table because entries hold spans into them.
 * Everything is constant with static storage, so lookups need no setup and change no state.
 */
#include "indicators/function_names.h"

#include <array>

#include "indicators/combination_functions.h"
#include "indicators/function_nodes.h"
#include "indicators/indicator_patterns.h"
#include "indicators/matrix_functions.h"
#include "indicators/pattern_functions.h"
#include "indicators/shape_functions.h"

namespace luvaro {
namespace {

// A null factory marks a function whose node is not written yet: a call of it
// does not compile. A function's node is installed by naming its factory here,
// for example {"max", &make_function_node<tbtreenode_max>, 1, max_call_arguments}.
//
// The least argument count is the number of arguments the function reads, so
// a call that lacks one does not compile (ref(z_hz) has no period count).
// Further arguments are kept and ignored, except by "mid", which holds at most
// max_mid_arguments values.
//
// The sample call and the number of modes tell the engine's benchmark how to
// call each function in each of its modes (a flag that counts or sums, a
// mode, a kind or a type); its paths, the further calls that reach ways of
// computing it that the sample does not, follow.
//
// Calls that reach the paths of windows over the history: e_cs, one period
// at a time, counts a window of up to 64 draws draw by draw and a longer one
// from running counts, and a batch of tickets reads its window's counts once
// whatever its length; the whole history is asked with a window from its
// first draw (100000 reaches past any history shipped).
constexpr function_path sum_paths[] = {
    {"window 65", "z_hz,65"},
    {"whole history", "z_hz,100000"},
};
// count adds 1 for each period whose first argument is non-zero, so these paths pass a comparison
// where sum_paths passes the bare z_hz. At record 1000 a window of 65 covers records 936 to 1000.
// With 100000 the start would be 1000 - 100000 + 1 = -98999, which the node clamps to record 1.
// The weights are 0 or 1, so the overflow bound of the column pass, 1 * 100000, stays within 32
// bits.
constexpr function_path count_paths[] = {
    {"window 65", "z_hz>100,65"},
    {"whole history", "z_hz>100,100000"},
};
// 63, 64 and 65 stand on both sides of the 64-draw limit described above, so keep all three
// together if that limit moves. The last path has an expression as its window, not a constant: a
// first number of 7 asks for 700 draws, and another ticket of the same batch can ask for a
// different length. Each path passes three arguments, the least e_cs accepts.
constexpr function_path e_cs_paths[] = {
    {"window 63", "63,8,12"},
    {"window 64", "64,12,14"},
    {"window 65", "65,10,13"},
    {"window 500", "500,85,95"},
    {"whole history", "100000,630,660"},
    {"no draw", "0,0,0"},
    {"window of the ticket's first number", "z_num1*100,1,400"},
};
// The second argument stays at the 2 of the sample call "10,2", so a difference in timing between
// the sample and these paths comes from the window alone.
constexpr function_path e_same_paths[] = {
    {"window 65", "65,2"},
    {"whole history", "100000,2"},
};
// The window is the second argument here, after the formula. The first path keeps the sample's
// last two values, 1 and 3, while the whole-history path raises them to 10 and 30 along with the
// window. All four arguments must be present, since four is the entry's least count.
constexpr function_path e_zblwr_paths[] = {
    {"window 65", "z_hz,65,1,3"},
    {"whole history", "z_hz,100000,10,30"},
};
// The calls read the same as those in sum_paths, but that array serves both sum and ma, so an edit
// there changes two functions. This one belongs to e_zbcs alone.
constexpr function_path e_zbcs_paths[] = {
    {"window 65", "z_hz,65"},
    {"whole history", "z_hz,100000"},
};
// M is not a formula name but a placeholder replaced by each mode in turn. The entry has two
// modes, so this single path gives two calls: "0,1,100000" and "1,1,100000".
constexpr function_path e_gqch_paths[] = {
    {"whole history", "M,1,100000"},
};
// The window is the fourth argument, after the three formulas, and M comes last. With the entry's
// two modes, these two paths add four calls to the two made from the sample. The 65 path, for
// instance, ends in "65,5,9,0" and then in "65,5,9,1".
constexpr function_path combine_cs_paths[] = {
    {"window 65", "z_num1,z_num2,z_num3,65,5,9,M"},
    {"whole history", "z_num1,z_num2,z_num3,100000,300,700,M"},
};
// Unlike in combine_cs, the window is the fifth argument: the fourth is the 24 that the sample
// passes too. Copying a path between the two arrays without moving the window would put 65 or
// 100000 in the wrong place, and the call would still meet the least argument count.
constexpr function_path combine_num_cs_paths[] = {
    {"window 65", "z_num1,z_num2,z_num3,24,65,M"},
    {"whole history", "z_num1,z_num2,z_num3,24,100000,M"},
};

// The size is written out, so a new entry needs a larger number or the table does not compile.
// Removing a row without lowering it leaves a last entry with an empty name and no factory. Fields
// are positional: paths can be given only after a sample and a mode count. A row without a sample
// uses the default call, so round, with a least count of 2, is called with the draw's first number
// and 2. The least count also protects the nodes: range reads arguments 0 to 2 without checking
// how many there are, so its 3 must not be lowered.
constexpr std::array<function_entry, 99> functions = {{
    // general functions: aggregates, list tests, attributes, windows, references
    {"max", &make_function_node<tbtreenode_max>, 1, max_call_arguments, "z_num1,z_num2", 1},
    {"min", &make_function_node<tbtreenode_min>, 1, max_call_arguments, "z_num1,z_num2", 1},
    {"mid", &make_function_node<tbtreenode_mid>, 1, max_mid_arguments, "z_num1,z_num2,z_num3", 1},
    {"aver", &make_function_node<tbtreenode_aver>, 1, max_call_arguments, "z_num1,z_num2", 1},
    {"sj", &make_function_node<tbtreenode_sj>, 1, max_call_arguments},
    {"spj", &make_function_node<tbtreenode_spj>, 1, max_call_arguments},
    {"lgc", &make_function_node<tbtreenode_lgc>, 1, max_call_arguments},
    {"fgz", &make_function_node<tbtreenode_fgz>, 1, max_call_arguments},
    {"lwr", &make_function_node<tbtreenode_lwr>, 1, max_call_arguments},
    {"dx", &make_function_node<tbtreenode_dx>, 1, max_call_arguments},
    {"dzx", &make_function_node<tbtreenode_dzx>, 1, max_call_arguments},
    {"jo", &make_function_node<tbtreenode_jo>, 1, max_call_arguments},
    {"zh", &make_function_node<tbtreenode_zh>, 1, max_call_arguments},
    {"yy", &make_function_node<tbtreenode_yy>, 1, max_call_arguments},
    {"abs", &make_function_node<tbtreenode_abs>, 1, max_call_arguments},
    {"zf", &make_function_node<tbtreenode_zf>, 1, max_call_arguments},
    {"ylz", &make_function_node<tbtreenode_ylz>, 1, max_call_arguments},
    {"sum", &make_function_node<tbtreenode_sum>, 2, max_call_arguments, "z_hz,10", 1, sum_paths},
    {"count", &make_function_node<tbtreenode_count>, 2, max_call_arguments, "z_hz>100,10", 1, count_paths},
    {"ma", &make_function_node<tbtreenode_ma>, 2, max_call_arguments, "z_hz,10", 1, sum_paths},
    {"ref", &make_function_node<tbtreenode_ref>, 2, max_call_arguments, "z_hz,1", 1},
    {"ylz_limit", &make_function_node<tbtreenode_ylz_limit>, 2, max_call_arguments, "z_hz,20", 1},
    {"round", &make_function_node<tbtreenode_round>, 2, max_call_arguments},
    {"rc", &make_function_node<tbtreenode_rc>, 2, max_call_arguments},
    {"if", &make_function_node<tbtreenode_if>, 3, max_call_arguments, "z_num1>5,z_num2,z_num3", 1},
    {"range", &make_function_node<tbtreenode_range>, 3, max_call_arguments, "z_hz,60,150", 1},
    {"in", &make_function_node<tbtreenode_in>, 1, max_call_arguments, "z_num1,1,2,3", 1},
    {"index", &make_function_node<tbtreenode_index>, 1, max_call_arguments, "z_num1,1,2,3", 1},
    {"fw_ljfs", &make_function_node<tbtreenode_fw_ljfs>, 1, max_call_arguments, "z_num1,z_num2,jgf,z_num3", 1},
    // pattern functions
    {"e_fq", &make_function_node<tbtreenode_e_fq>, 3, max_call_arguments, "M,3,2", 2},
    {"e_selffq", &make_function_node<tbtreenode_e_selffq>, 3, max_call_arguments, "M,5,20", 2},
    {"e_hmzh", &make_function_node<tbtreenode_e_hmzh>, 1, max_call_arguments, "M,1,2,3", 4},
    {"e_whzh", &make_function_node<tbtreenode_e_whzh>, 2, max_call_arguments, "M,0,1,2,3", 4},
    {"e_zbfq", &make_function_node<tbtreenode_e_zbfq>, 2, max_call_arguments, "z_num1,1,1,2,jgf,3,4", 1},
    {"e_zx2m", &make_function_node<tbtreenode_e_zx2m>, 1, max_call_arguments, "12,35", 1},
    {"e_zbfq_auto", &make_function_node<tbtreenode_e_zbfq_auto>, 4, max_call_arguments, "z_hz,4,20,180", 1},
    {"e_zbfq_custom", &make_function_node<tbtreenode_e_zbfq_custom>, 1, max_call_arguments, "z_hz,60,90,120", 1},
    {"e_ys", &make_function_node<tbtreenode_e_ys>, 3, max_call_arguments, "M,3,1", 2},
    {"e_cz", &make_function_node<tbtreenode_e_cz>, 1, max_call_arguments, "3", 1},
    {"e_hz", &make_function_node<tbtreenode_e_hz>, 1, max_call_arguments, "30", 1},
    {"e_xw_cz", &make_function_node<tbtreenode_e_xw_cz>, 1, max_call_arguments, "1", 1},
    {"e_xw_hz", &make_function_node<tbtreenode_e_xw_hz>, 1, max_call_arguments, "30", 1},
    {"e_ylz", &make_function_node<tbtreenode_e_ylz>, 3, max_call_arguments, "M,3,10", 2},
    {"e_same", &make_function_node<tbtreenode_e_same>, 2, max_call_arguments, "10,2", 1, e_same_paths},
    {"e_cs", &make_function_node<tbtreenode_e_cs>, 3, max_call_arguments, "10,1,2", 1, e_cs_paths},
    {"e_zblwr", &make_function_node<tbtreenode_e_zblwr>, 4, max_call_arguments, "z_hz,30,1,3", 1, e_zblwr_paths},
    {"e_zbcs", &make_function_node<tbtreenode_e_zbcs>, 2, max_call_arguments, "z_hz,30", 1, e_zbcs_paths},
    {"e_gqch", &make_function_node<tbtreenode_e_gqch>, 3, max_call_arguments, "M,1,5", 2, e_gqch_paths},
    {"e_twyc", &make_function_node<tbtreenode_e_twyc>, 3, max_call_arguments, "0,M,1", 5},
    // number-matrix functions
    {"e_hns_khkn", &make_function_node<tbtreenode_e_hns_khkn>, 3, max_call_arguments, "M,6,6", 3},
    {"e_hns_khkn_dynamic", &make_function_node<tbtreenode_e_hns_khkn_dynamic>, 6, max_call_arguments, "M,6,6,0,1,0,30", 3},
    {"e_hns_khkn_extend", &make_function_node<tbtreenode_e_hns_khkn_extend>, 4, max_call_arguments, "M,3,3,0,1,2,3,4,5,6,7,8,9", 3},
    {"e_hns_zhxt", &make_function_node<tbtreenode_e_hns_zhxt>, 3, max_call_arguments, "M,6,6", 3},
    {"e_hns_zhxt_dynamic", &make_function_node<tbtreenode_e_hns_zhxt_dynamic>, 6, max_call_arguments, "M,6,6,0,1,0,30", 3},
    {"e_hns_zhxt_extend", &make_function_node<tbtreenode_e_hns_zhxt_extend>, 4, max_call_arguments, "M,3,3,0,1,2,3,4,5,6,7,8,9", 3},
    // combination functions
    {"combine", &make_function_node<tbtreenode_combine>, 1, max_call_arguments, "z_num1,z_num2,z_num3,M", 30},
    {"combine_filter", &make_function_node<tbtreenode_combine_filter>, 2, max_call_arguments, "z_num1>5,z_num2>10,0,1", 1},
    {"combine_cond", &make_function_node<tbtreenode_combine_cond>, 2, max_call_arguments, "z_num1>5,z_num2>10,0,1", 1},
    {"combine_hmzh", &make_function_node<tbtreenode_combine_hmzh>, 3, max_call_arguments, "M,0,3,1,2,3,z_num1,z_num2,z_num3", 2},
    {"combine_ycz", &make_function_node<tbtreenode_combine_ycz>, 2, max_call_arguments, "z_num1,z_num2,z_num3,5", 1},
    {"combine_ycz_hz", &make_function_node<tbtreenode_combine_ycz_hz>, 1, max_call_arguments, "z_num1,z_num2,z_num3", 1},
    {"combine_yl_toall", &make_function_node<tbtreenode_combine_yl_toall>, 2, max_call_arguments, "z_num1,z_num2,z_num3,2", 1},
    {"combine_cs", &make_function_node<tbtreenode_combine_cs>, 4, max_call_arguments, "z_num1,z_num2,z_num3,10,1,2,M", 2, combine_cs_paths},
    {"combine_lwr", &make_function_node<tbtreenode_combine_lwr>, 5, max_call_arguments, "z_num1,z_num2,z_num3,10,1,3,M,1", 2},
    {"combine_count", &make_function_node<tbtreenode_combine_count>, 2, max_call_arguments, "z_num1,z_num2,z_num3,5,20", 1},
    {"combine_count_v", &make_function_node<tbtreenode_combine_count_v>, 1, max_call_arguments, "z_num1,z_num2,z_num3,jgf,1,2,3", 1},
    {"combine_wdxt", &make_function_node<tbtreenode_combine_wdxt>, 1, max_call_arguments, "z_num1,z_num2,z_num3", 1},
    {"combine_num_ylz", &make_function_node<tbtreenode_combine_num_ylz>, 2, max_call_arguments, "z_num1,z_num2,z_num3,26", 1},
    {"combine_num_ylz_last", &make_function_node<tbtreenode_combine_num_ylz_last>, 3, max_call_arguments, "z_num1,z_num2,z_num3,26,2", 1},
    {"combine_num_cs", &make_function_node<tbtreenode_combine_num_cs>, 3, max_call_arguments, "z_num1,z_num2,z_num3,24,10,M", 2, combine_num_cs_paths},
    {"combine_num_cs_hz", &make_function_node<tbtreenode_combine_num_cs_hz>, 2, max_call_arguments, "z_num1,z_num2,z_num3,10,M", 2},
    {"combine_relation", &make_function_node<tbtreenode_combine_relation>, 4, max_call_arguments, "z_num1,z_num2,z_num3,1,2,100,M", 2},
    {"combine_relation_hz", &make_function_node<tbtreenode_combine_relation_hz>, 2, max_call_arguments, "z_num1,z_num2,z_num3,100,M", 2},
    {"combine_relation_count", &make_function_node<tbtreenode_combine_relation_count>, 3, max_call_arguments, "z_num1,z_num2,z_num3,20,100,M", 2},
    // shape functions
    {"fbd_dx", &make_function_node<tbtreenode_fbd_dx>, 1, max_call_arguments},
    {"fbd_jo", &make_function_node<tbtreenode_fbd_jo>, 1, max_call_arguments},
    {"fbd_zh", &make_function_node<tbtreenode_fbd_zh>, 1, max_call_arguments},
    {"fbd_yy", &make_function_node<tbtreenode_fbd_yy>, 1, max_call_arguments},
    {"fbd_dzx", &make_function_node<tbtreenode_fbd_dzx>, 1, max_call_arguments},
    {"fbd_012l", &make_function_node<tbtreenode_fbd_012l>, 1, max_call_arguments},
    {"fbd_lgc", &make_function_node<tbtreenode_fbd_lgc>, 1, max_call_arguments},
    {"fbd_fgz", &make_function_node<tbtreenode_fbd_fgz>, 3, max_call_arguments, "z_num1,z_num2,z_num3", 1},
    {"fbd_lwr", &make_function_node<tbtreenode_fbd_lwr>, 7, max_call_arguments, "z_num1,z_num2,z_num3,M,10,1,3", 2},
    {"fbd_sxp", &make_function_node<tbtreenode_fbd_sxp>, 3, max_call_arguments, "z_num1,z_num2,z_num3", 1},
    {"e_dx", &make_function_node<tbtreenode_e_dx>, 5, max_call_arguments, "z_num1,z_num2,z_num3,M,1", 4},
    {"e_jo", &make_function_node<tbtreenode_e_jo>, 5, max_call_arguments, "z_num1,z_num2,z_num3,M,1", 4},
    {"e_zh", &make_function_node<tbtreenode_e_zh>, 5, max_call_arguments, "z_num1,z_num2,z_num3,M,1", 4},
    {"e_yy", &make_function_node<tbtreenode_e_yy>, 5, max_call_arguments, "z_num1,z_num2,z_num3,M,1", 4},
    {"e_dzx", &make_function_node<tbtreenode_e_dzx>, 5, max_call_arguments, "z_num1,z_num2,z_num3,M,1", 4},
    {"e_012l", &make_function_node<tbtreenode_e_012l>, 5, max_call_arguments, "z_num1,z_num2,z_num3,M,1", 4},
    {"e_sj", &make_function_node<tbtreenode_e_sj>, 5, max_call_arguments, "z_num1,z_num2,z_num3,M,1", 4},
    {"e_spj", &make_function_node<tbtreenode_e_spj>, 5, max_call_arguments, "z_num1,z_num2,z_num3,M,1", 4},
    {"e_sxp", &make_function_node<tbtreenode_e_sxp>, 5, max_call_arguments, "z_num1,z_num2,z_num3,M,1", 4},
    {"e_lgc", &make_function_node<tbtreenode_e_lgc>, 5, max_call_arguments, "z_num1,z_num2,z_num3,M,1", 4},
    {"e_fgz", &make_function_node<tbtreenode_e_fgz>, 5, max_call_arguments, "z_num1,z_num2,z_num3,M,1", 4},
    {"e_lwr", &make_function_node<tbtreenode_e_lwr>, 9, max_call_arguments, "z_num1,z_num2,z_num3,M,1,1,10,1,3", 4},
    // indicator pattern functions
    {"e_2zbxt", &make_function_node<tbtreenode_e_2zbxt>, 3, max_call_arguments},
    {"e_3zbxt", &make_function_node<tbtreenode_e_3zbxt>, 4, max_call_arguments},
    {"e_3zbtz", &make_function_node<tbtreenode_e_3zbtz>, 4, max_call_arguments},
}};

}  // namespace

// The span views the table itself without copying it, so it and pointers to its entries stay valid
// for the whole run. Entries come in table order.
std::span<const function_entry> function_table() { return functions; }

// Compares whole names, length included, so "ma" does not find "max", and "Max" finds nothing. The
// result points into the constant table and must not be freed; the name passed in is needed only
// during the call. Finding an entry does not mean a call compiles: the caller still has to check
// for a null factory and compare the argument count with the entry's limits.
const function_entry* find_function(std::string_view name) {
    // The loop variable has to be a reference, because its address is returned: a copy would be
    // gone when the function ends. The first match wins, so a second row with the same name would
    // never be reached.
    for (const function_entry& e : functions)
        if (e.name == name) return &e;
    // An unknown name is an ordinary result here, not an error that throws, so callers must test
    // the pointer before using it. An empty name ends here too, as long as each row has a name.
    return nullptr;
}

}  // namespace luvaro
