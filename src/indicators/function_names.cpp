#include "indicators/function_names.h"

#include <array>

namespace luvaro {
namespace {

// A null factory marks a function whose node is not written yet: a call of it
// does not compile. A function's node is installed by naming its factory here,
// for example {"max", &make_function_node<tbtreenode_max>, 1, max_call_arguments}.
constexpr std::array<function_entry, 99> functions = {{
    // general functions: aggregates, list tests, attributes, windows, references
    {"max", nullptr},
    {"min", nullptr},
    {"mid", nullptr},
    {"aver", nullptr},
    {"sj", nullptr},
    {"spj", nullptr},
    {"lgc", nullptr},
    {"fgz", nullptr},
    {"lwr", nullptr},
    {"dx", nullptr},
    {"dzx", nullptr},
    {"jo", nullptr},
    {"zh", nullptr},
    {"yy", nullptr},
    {"abs", nullptr},
    {"zf", nullptr},
    {"ylz", nullptr},
    {"sum", nullptr},
    {"count", nullptr},
    {"ma", nullptr},
    {"ref", nullptr},
    {"ylz_limit", nullptr},
    {"round", nullptr},
    {"rc", nullptr},
    {"if", nullptr},
    {"range", nullptr},
    {"in", nullptr},
    {"index", nullptr},
    {"fw_ljfs", nullptr},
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
    {"fbd_dx", nullptr},
    {"fbd_jo", nullptr},
    {"fbd_zh", nullptr},
    {"fbd_yy", nullptr},
    {"fbd_dzx", nullptr},
    {"fbd_012l", nullptr},
    {"fbd_lgc", nullptr},
    {"fbd_fgz", nullptr},
    {"fbd_lwr", nullptr},
    {"fbd_sxp", nullptr},
    {"e_dx", nullptr},
    {"e_jo", nullptr},
    {"e_zh", nullptr},
    {"e_yy", nullptr},
    {"e_dzx", nullptr},
    {"e_012l", nullptr},
    {"e_sj", nullptr},
    {"e_spj", nullptr},
    {"e_sxp", nullptr},
    {"e_lgc", nullptr},
    {"e_fgz", nullptr},
    {"e_lwr", nullptr},
    // indicator pattern functions
    {"e_2zbxt", nullptr},
    {"e_3zbxt", nullptr},
    {"e_3zbtz", nullptr},
}};

}  // namespace

std::span<const function_entry> function_table() { return functions; }

const function_entry* find_function(std::string_view name) {
    for (const function_entry& e : functions)
        if (e.name == name) return &e;
    return nullptr;
}

}  // namespace luvaro
