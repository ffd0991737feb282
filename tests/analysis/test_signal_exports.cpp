// The signal chart page's exports as the page hands them over: the range of
// 过滤设置 checked, and 指标代码's group offered and stored into.
#include <gtest/gtest.h>

#include "analysis/signal_chart.h"
#include "indicators/indicator_globals.h"
#include "analysis/custom_groups.h"
#include "support/test_support.h"

namespace luvaro {
namespace {

// Fixture for the tests that store formulas. It builds empty named groups and reads back the
// messages raised, so a refusal can be checked by its return value, by its notice and by the entry
// count left in the group.
class signal_exports : public test::program_folder_test {
protected:
    void SetUp() override {
        program_folder_test::SetUp();
        fill_operator_dictionary();
    }
    // Messages pile up for the length of a test, as nothing here clears them, so the sizes
    // compared below are running totals.
    std::vector<std::string> told() const {
        std::vector<std::string> out;
        for (const auto& m : notes_.messages) out.push_back(m.text);
        return out;
    }
    static std::vector<tzbcollect_node> groups(std::vector<std::string> names) {
        std::vector<tzbcollect_node> out;
        for (std::string& n : names) {
            out.emplace_back();
            out.back().name = std::move(n);
        }
        return out;
    }
};

// A missing bound is reported before the order is looked at, with one text whether the lower, the
// upper or both are absent. Equal bounds pass, so 5..5 is a range of one value, and negative
// bounds are allowed.
TEST(signal_export_range, a_missing_or_inverted_bound_is_named) {
    const std::optional<std::int32_t> none;
    EXPECT_EQ(export_range_problem(none, 5), "取值范围不能为空");
    EXPECT_EQ(export_range_problem(3, none), "取值范围不能为空");
    EXPECT_EQ(export_range_problem(none, none), "取值范围不能为空");
    EXPECT_EQ(export_range_problem(6, 5), "取值最小值不能大于最大值");
    EXPECT_EQ(export_range_problem(-1, -2), "取值最小值不能大于最大值");
    EXPECT_EQ(export_range_problem(5, 5), std::nullopt);
    EXPECT_EQ(export_range_problem(-3, 0), std::nullopt);
}

// The result is a zero-based index, and the first match wins among equal names. Index 0 is also
// the fallback, even for an empty list, so it does not prove that a group exists.
TEST_F(signal_exports, the_group_chosen_last_is_offered_again) {
    EXPECT_EQ(offered_group(groups({"甲", "乙", "丙"}), "乙"), 1);
    EXPECT_EQ(offered_group(groups({"甲", "乙", "丙"}), "丁"), 0);  // gone: the first
    EXPECT_EQ(offered_group(groups({"甲", "乙"}), ""), 0);
    EXPECT_EQ(offered_group(groups({"乙", "甲", "乙"}), "乙"), 0);  // two of that name: the first
    EXPECT_EQ(offered_group(groups({"甲", "乙", "乙"}), "乙"), 1);
    EXPECT_EQ(offered_group({}, "乙"), 0);
}

// Groups are chosen by a zero-based index, while entry() counts from 1. The second save ends up
// with the formula itself as its caption.
TEST_F(signal_exports, a_formula_is_stored_in_the_chosen_group_under_its_name_or_code) {
    std::vector<tzbcollect_node> g = groups({"甲", "乙"});
    EXPECT_TRUE(save_formula_in_group(g, 1, "z_hz", "和值"));
    EXPECT_TRUE(save_formula_in_group(g, 1, "zf(z_hz)", ""));
    ASSERT_EQ(g[1].count(), 2);
    EXPECT_EQ(g[1].entry(1).caption, "和值");
    EXPECT_EQ(g[1].entry(2).caption, "zf(z_hz)");
    EXPECT_EQ(g[1].entry(2).code, "zf(z_hz)");
    EXPECT_EQ(g[0].count(), 0);
    EXPECT_TRUE(told().empty());
}

// Each refusal returns false and adds one message: the total goes from 1 for no groups to 3 after
// the two indexes outside the list, then to 4 for the bad code.
TEST_F(signal_exports, without_a_group_or_with_a_bad_code_nothing_is_stored) {
    std::vector<tzbcollect_node> none;
    EXPECT_FALSE(save_formula_in_group(none, 0, "z_hz", "和值"));
    EXPECT_EQ(told(), (std::vector<std::string>{"没有可保存指标的自定义分组，请先在指标管理中添加分组。"}));
    std::vector<tzbcollect_node> g = groups({"甲"});
    EXPECT_FALSE(save_formula_in_group(g, -1, "z_hz", "和值"));  // nothing chosen
    EXPECT_FALSE(save_formula_in_group(g, 1, "z_hz", "和值"));
    EXPECT_EQ(told().size(), 3u);
    EXPECT_FALSE(save_formula_in_group(g, 0, "z_hz+", "坏"));  // not a formula: told where it fails
    EXPECT_EQ(told().size(), 4u);
    EXPECT_EQ(g[0].count(), 0);
    // Filling the group directly up to its capacity makes the next save the first one too many.
    // Its code is valid, so a lack of room is the only ground for refusing it.
    for (int i = 0; i < zbcollect_group_capacity; ++i) g[0].add_entry("n", "z_hz");
    EXPECT_FALSE(save_formula_in_group(g, 0, "z_hz", "满"));
    EXPECT_EQ(told().back(), group_full_message());
    EXPECT_EQ(g[0].count(), zbcollect_group_capacity);
}

}  // namespace
}  // namespace luvaro
