// Attribute kinds, class lists of the current draw, collection lookups.
#include <gtest/gtest.h>

#include <string>

#include "indicators/attribute_kinds.h"
#include "indicators/formula_test_draws.h"

namespace luvaro {
namespace {

// Checks the formula and name made for each attribute kind, the picking of a draw's numbers by
// class, and the lookups between names and codes of collection entries. The fixture sets the game
// globals and set_draw replaces the working history, which the class lists then read at its last
// draw. The lookups read the global zbcollect, filled by hand. The last test takes only code text,
// so it runs without the fixture.
class attribute_kinds_test : public test::formula_draws_test {};

TEST_F(attribute_kinds_test, formulas_and_names_of_the_kinds) {
    struct row {
        std::uint8_t kind;
        const char* formula;
        const char* name;
    };
    const row rows[] = {
        {0, "z_hz", ""},           {1, "jo(z_hz)", "奇偶"},     {2, "zh(z_hz)", "质合"},
        {3, "dx(z_hz)", "尾的大小"}, {4, "yy(z_hz)", "尾的阴阳"}, {5, "sj(z_hz)", "升降"},
        {6, "(z_hz)%3", "012路"},  {7, "dzx(z_hz)", "尾的大中小"}, {8, "lgc(z_hz)", "邻孤传"},
        {9, "fgz(z_hz)", "复隔中"}, {10, "spj(z_hz)", "升平降"},  {11, "lwr(z_hz)", "冷温热"},
    };
    for (const row& r : rows) {
        // Preset to a text no row expects, so a call that leaves its output untouched fails, even
        // for kind 0 with its empty name.
        std::string formula = "old";
        std::string name = "old";
        attribute_formula("z_hz", r.kind, formula);
        attribute_kind_name(r.kind, name);
        EXPECT_EQ(formula, r.formula) << int(r.kind);
        EXPECT_EQ(name, r.name) << int(r.kind);
        // every attribute formula compiles
        EXPECT_NE(formula_compiler.Compile(formula), nullptr) << formula;
    }
    // Kind 12 is one past the table's last row: both calls must leave the caller's string alone.
    std::string kept = "old";
    attribute_formula("z_hz", 12, kept);
    attribute_kind_name(12, kept);
    EXPECT_EQ(kept, "old");
}

TEST_F(attribute_kinds_test, numbers_of_the_draw_in_a_class) {
    set_draw({5, 4, 9});
    EXPECT_EQ(class_number_list("js"), "5,9");
    // The comparison is strict: 4 equals the midpoint and stays out.
    EXPECT_EQ(class_number_list("ds"), "5,9");  // above (9 - 0) div 2 = 4
    EXPECT_EQ(class_number_list("xx"), "");
    set_draw({1, 0, 9});
    EXPECT_EQ(class_number_list("zs"), "1");  // 1 counts as prime, 0 does not
    set_draw({2, 4, 6});
    EXPECT_EQ(class_number_list("js"), "");
    use_game(3, 1, 16);
    set_draw({8, 7, 3});
    EXPECT_EQ(class_number_list("ds"), "8");  // above (16 - 1) div 2 = 7
}

TEST_F(attribute_kinds_test, collection_lookups_prefer_the_system_groups) {
    // The collection is a global, so entries left from earlier would take part in the lookups.
    zbcollect.clear();
    zbcollect.system_groups.resize(2);
    zbcollect.system_groups[0].name = "甲";
    zbcollect.system_groups[0].add_entry("和值", "");  // no code: the search goes on
    zbcollect.system_groups[0].add_entry("和值", "z_wh");  // a second match in the same group is not looked at
    zbcollect.system_groups[1].name = "乙";
    zbcollect.system_groups[1].add_entry("和值", "z_hz");
    zbcollect.user_groups.resize(1);
    zbcollect.user_groups[0].name = "自定义";
    // Shares its name with system entries but has its own code: only the lookup by code can reach
    // it.
    zbcollect.user_groups[0].add_entry("和值", "z_hz+1");
    zbcollect.user_groups[0].add_entry("我的", "z_hz*2");

    std::string code = "x", group = "x";
    EXPECT_TRUE(find_collection_entry_by_name("和值", code, group));
    EXPECT_EQ(code, "z_hz");
    EXPECT_EQ(group, "乙");
    EXPECT_TRUE(find_collection_entry_by_name("我的", code, group));
    EXPECT_EQ(group, "自定义");
    std::string name = "x";
    EXPECT_TRUE(find_collection_entry_by_code("z_hz+1", name, group));
    EXPECT_EQ(name, "和值");
    EXPECT_EQ(group, "自定义");
    // Unlike an unknown kind above, a miss clears both outputs, which still held 和值 and 自定义.
    EXPECT_FALSE(find_collection_entry_by_code("z_kd", name, group));
    EXPECT_EQ(name, "");
    EXPECT_EQ(group, "");
    EXPECT_FALSE(find_collection_entry_by_name("和", code, group));  // exact names only
    EXPECT_EQ(code, "");
}

TEST(main_area_codes, extra_number_codes_are_not_main_area) {
    EXPECT_FALSE(is_main_area_code("f_num1yl_toall"));
    // One extra-number name anywhere in the expression is enough to rule it out.
    EXPECT_FALSE(is_main_area_code("z_hz+f_num2"));
    EXPECT_TRUE(is_main_area_code("z_hz"));
    // the blue's sum, average and the like read the extra number too
    for (const char* code : {"f_hz", "ref(f_aver,1)+1", "z_hz*(f_num1yl>3)"}) {
        EXPECT_TRUE(reads_extra_number(code)) << code;
        EXPECT_FALSE(is_main_area_code(code)) << code;
    }
    // "f_" inside a name is no extra-number name
    EXPECT_FALSE(reads_extra_number("z_hzf_x"));
}

}  // namespace
}  // namespace luvaro
