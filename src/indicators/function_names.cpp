#include "indicators/function_names.h"

#include <array>

#include "indicators/function_nodes.h"
#include "indicators/indicator_patterns.h"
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
constexpr std::array<function_entry, 99> functions = {{
    // general functions: aggregates, list tests, attributes, windows, references
    {"max", &make_function_node<tbtreenode_max>, 1, max_call_arguments},
    {"min", &make_function_node<tbtreenode_min>, 1, max_call_arguments},
    {"mid", &make_function_node<tbtreenode_mid>, 1, max_mid_arguments},
    {"aver", &make_function_node<tbtreenode_aver>, 1, max_call_arguments},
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
    {"sum", &make_function_node<tbtreenode_sum>, 2, max_call_arguments},
    {"count", &make_function_node<tbtreenode_count>, 2, max_call_arguments},
    {"ma", &make_function_node<tbtreenode_ma>, 2, max_call_arguments},
    {"ref", &make_function_node<tbtreenode_ref>, 2, max_call_arguments},
    {"ylz_limit", &make_function_node<tbtreenode_ylz_limit>, 2, max_call_arguments},
    {"round", &make_function_node<tbtreenode_round>, 2, max_call_arguments},
    {"rc", &make_function_node<tbtreenode_rc>, 2, max_call_arguments},
    {"if", &make_function_node<tbtreenode_if>, 3, max_call_arguments},
    {"range", &make_function_node<tbtreenode_range>, 3, max_call_arguments},
    {"in", &make_function_node<tbtreenode_in>, 1, max_call_arguments},
    {"index", &make_function_node<tbtreenode_index>, 1, max_call_arguments},
    {"fw_ljfs", &make_function_node<tbtreenode_fw_ljfs>, 1, max_call_arguments},
    // pattern functions
    {"e_fq", nullptr},
    {"e_selffq", nullptr},
    {"e_hmzh", nullptr},
    {"e_whzh", nullptr},
    {"e_zbfq", nullptr},
    {"e_zx2m", nullptr},
    {"e_zbfq_auto", nullptr},
    {"e_zbfq_custom", nullptr},
    {"e_ys", nullptr},
    {"e_cz", nullptr},
    {"e_hz", nullptr},
    {"e_xw_cz", nullptr},
    {"e_xw_hz", nullptr},
    {"e_ylz", nullptr},
    {"e_same", nullptr},
    {"e_cs", nullptr},
    {"e_zblwr", nullptr},
    {"e_zbcs", nullptr},
    {"e_gqch", nullptr},
    {"e_twyc", nullptr},
    // number-matrix functions
    {"e_hns_khkn", nullptr},
    {"e_hns_khkn_dynamic", nullptr},
    {"e_hns_khkn_extend", nullptr},
    {"e_hns_zhxt", nullptr},
    {"e_hns_zhxt_dynamic", nullptr},
    {"e_hns_zhxt_extend", nullptr},
    // combination functions
    {"combine", nullptr},
    {"combine_filter", nullptr},
    {"combine_cond", nullptr},
    {"combine_hmzh", nullptr},
    {"combine_ycz", nullptr},
    {"combine_ycz_hz", nullptr},
    {"combine_yl_toall", nullptr},
    {"combine_cs", nullptr},
    {"combine_lwr", nullptr},
    {"combine_count", nullptr},
    {"combine_count_v", nullptr},
    {"combine_wdxt", nullptr},
    {"combine_num_ylz", nullptr},
    {"combine_num_ylz_last", nullptr},
    {"combine_num_cs", nullptr},
    {"combine_num_cs_hz", nullptr},
    {"combine_relation", nullptr},
    {"combine_relation_hz", nullptr},
    {"combine_relation_count", nullptr},
    // shape functions
    {"fbd_dx", &make_function_node<tbtreenode_fbd_dx>, 1, max_call_arguments},
    {"fbd_jo", &make_function_node<tbtreenode_fbd_jo>, 1, max_call_arguments},
    {"fbd_zh", &make_function_node<tbtreenode_fbd_zh>, 1, max_call_arguments},
    {"fbd_yy", &make_function_node<tbtreenode_fbd_yy>, 1, max_call_arguments},
    {"fbd_dzx", &make_function_node<tbtreenode_fbd_dzx>, 1, max_call_arguments},
    {"fbd_012l", &make_function_node<tbtreenode_fbd_012l>, 1, max_call_arguments},
    {"fbd_lgc", &make_function_node<tbtreenode_fbd_lgc>, 1, max_call_arguments},
    {"fbd_fgz", &make_function_node<tbtreenode_fbd_fgz>, 3, max_call_arguments},
    {"fbd_lwr", &make_function_node<tbtreenode_fbd_lwr>, 7, max_call_arguments},
    {"fbd_sxp", &make_function_node<tbtreenode_fbd_sxp>, 3, max_call_arguments},
    {"e_dx", &make_function_node<tbtreenode_e_dx>, 5, max_call_arguments},
    {"e_jo", &make_function_node<tbtreenode_e_jo>, 5, max_call_arguments},
    {"e_zh", &make_function_node<tbtreenode_e_zh>, 5, max_call_arguments},
    {"e_yy", &make_function_node<tbtreenode_e_yy>, 5, max_call_arguments},
    {"e_dzx", &make_function_node<tbtreenode_e_dzx>, 5, max_call_arguments},
    {"e_012l", &make_function_node<tbtreenode_e_012l>, 5, max_call_arguments},
    {"e_sj", &make_function_node<tbtreenode_e_sj>, 5, max_call_arguments},
    {"e_spj", &make_function_node<tbtreenode_e_spj>, 5, max_call_arguments},
    {"e_sxp", &make_function_node<tbtreenode_e_sxp>, 5, max_call_arguments},
    {"e_lgc", &make_function_node<tbtreenode_e_lgc>, 5, max_call_arguments},
    {"e_fgz", &make_function_node<tbtreenode_e_fgz>, 5, max_call_arguments},
    {"e_lwr", &make_function_node<tbtreenode_e_lwr>, 9, max_call_arguments},
    // indicator pattern functions
    {"e_2zbxt", &make_function_node<tbtreenode_e_2zbxt>, 3, max_call_arguments},
    {"e_3zbxt", &make_function_node<tbtreenode_e_3zbxt>, 4, max_call_arguments},
    {"e_3zbtz", &make_function_node<tbtreenode_e_3zbtz>, 4, max_call_arguments},
}};

}  // namespace

std::span<const function_entry> function_table() { return functions; }

const function_entry* find_function(std::string_view name) {
    for (const function_entry& e : functions)
        if (e.name == name) return &e;
    return nullptr;
}

}  // namespace luvaro
