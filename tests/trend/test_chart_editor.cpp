// The chart editor's rules without a window: enabled controls, the item the
// controls make, the processings, the class list rule and the text list files.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "indicators/indicator_globals.h"
#include "support/fc3d_history.h"
#include "support/test_support.h"
#include "trend/chart_editor.h"

namespace luvaro {
namespace {

// ---------------------------------------------------------------- enable rules

struct kind_case {
    column_kind kind;
    // State of the feature box, put through its own click handler before the kind is clicked.
    bool feature_checked_before;
    // expected after the click
    bool tz_checked, tz_enabled, szws_enabled, wz_enabled, fbd_enabled, cyli_checked, cyli_enabled, range_enabled,
        process_enabled;
};

// The kind click comes last, so the table describes what it leaves of the earlier digits and
// feature clicks. The feature combo has no column: it is expected enabled exactly when the feature
// stays checked.
TEST(chart_editor_controls, kind_buttons_set_the_dependent_controls) {
    // Every kind from a state with everything on: omission bars, digits,
    // a feature (when asked) and an instruction typed.
    const kind_case cases[] = {
        // kind                        tzb4   tz     tzEn   szwsEn wzEn   fbdEn  cyli   cyliEn range  proc
        {column_kind::trend,        false, false, true,  true,  true,  false, true,  true,  true,  true},
        {column_kind::data_column,  false, false, true,  true,  true,  false, false, false, true,  true},
        {column_kind::distribution, false, false, false, true,  true,  true,  true,  true,  true,  false},
        {column_kind::list,         false, false, false, false, false, true,  false, false, false, false},
        // a checked feature keeps word replacement and digits off
        {column_kind::trend,        true,  true,  true,  false, false, false, true,  true,  true,  true},
        {column_kind::data_column,  true,  true,  true,  false, false, false, false, false, true,  true},
        // 分布图 and 列表 uncheck the feature and free the others again
        {column_kind::distribution, true,  false, false, true,  true,  true,  true,  true,  true,  false},
        {column_kind::list,         true,  false, false, false, false, true,  false, false, false, false},
    };
    for (const kind_case& k : cases) {
        editor_controls c;
        c.cyli_checked = true;
        c.fbd_text = "fbd_jo";
        c.szws_checked = true;
        c.szws_value = 3;
        // The handlers work from the box state already in the struct, so the flag is set first and
        // the click function called after it, as with a real check box that has just changed.
        digits_box_click(c);
        c.tz_checked = k.feature_checked_before;
        feature_box_click(c);
        kind_click(c, k.kind);
        const int id = static_cast<int>(k.kind);
        EXPECT_EQ(c.kind, k.kind);
        // Even 分布图 and 列表, which use the instruction, start with an empty one after the click.
        // Code that fills in an instruction must therefore do so after kind_click.
        EXPECT_EQ(c.fbd_text, "") << id;
        EXPECT_EQ(c.tz_checked, k.tz_checked) << id;
        EXPECT_EQ(c.tz_enabled, k.tz_enabled) << id;
        EXPECT_EQ(c.combo_tz_enabled, k.tz_checked) << id;
        EXPECT_EQ(c.szws_enabled, k.szws_enabled) << id;
        EXPECT_EQ(c.wz_enabled, k.wz_enabled) << id;
        EXPECT_EQ(c.fbd_enabled, k.fbd_enabled) << id;
        EXPECT_EQ(c.cyli_checked, k.cyli_checked) << id;
        EXPECT_EQ(c.cyli_enabled, k.cyli_enabled) << id;
        EXPECT_EQ(c.range_enabled, k.range_enabled) << id;
        EXPECT_EQ(c.process_enabled, k.process_enabled) << id;
        // Digits and words are checked for being cleared where the kind or a kept feature shuts
        // them off. The remaining rows assert just the enabled flags.
        if (k.kind == column_kind::list || k.tz_checked) {
            EXPECT_FALSE(c.szws_checked) << id;
            EXPECT_FALSE(c.wz_checked) << id;
            EXPECT_EQ(c.szws_value, 0) << id;
        }
    }
}

// One set of controls passes through the whole chain, so every block starts from the state the
// previous one left; reordering the blocks changes what they test.
TEST(chart_editor_controls, check_box_chains) {
    editor_controls c;
    // word replacement on: its edit, button and colour box on, digits off and reset
    c.szws_checked = true;
    c.szws_value = 4;
    digits_box_click(c);
    EXPECT_TRUE(c.combo_szws_enabled);
    c.wz_checked = true;
    word_box_click(c);
    EXPECT_TRUE(c.e_wz_enabled);
    EXPECT_TRUE(c.b_wz_enabled);
    EXPECT_TRUE(c.vari_enabled);
    EXPECT_FALSE(c.szws_checked);
    EXPECT_FALSE(c.szws_enabled);
    EXPECT_FALSE(c.combo_szws_enabled);
    EXPECT_EQ(c.szws_value, 0);
    // colour box checked, then word replacement off: colour box unchecked too
    c.vari_checked = true;
    // The colour box depends on word replacement, so unchecking the parent has to clear the
    // child's check as well as disable it. Otherwise a hidden choice would remain in the state.
    c.wz_checked = false;
    word_box_click(c);
    EXPECT_FALSE(c.vari_checked);
    EXPECT_FALSE(c.vari_enabled);
    EXPECT_FALSE(c.e_wz_enabled);
    EXPECT_TRUE(c.szws_enabled);
    // feature on: word replacement emptied and off, digits off
    c.wz_checked = true;
    // The C++ literal holds a single backslash between the two words.
    c.wz_text = "大\\小";
    word_box_click(c);
    c.tz_checked = true;
    feature_box_click(c);
    EXPECT_TRUE(c.combo_tz_enabled);
    EXPECT_FALSE(c.wz_checked);
    EXPECT_FALSE(c.wz_enabled);
    EXPECT_EQ(c.wz_text, "");
    EXPECT_FALSE(c.szws_enabled);
    // feature off again: both free
    c.tz_checked = false;
    // Unchecking the feature enables the two boxes again; the text it emptied above is not
    // expected back.
    feature_box_click(c);
    EXPECT_FALSE(c.combo_tz_enabled);
    EXPECT_TRUE(c.wz_enabled);
    EXPECT_TRUE(c.szws_enabled);
}

// ---------------------------------------------------------------- items

item_texts sum_texts() {
    // Common starting texts for the item tests. The spaces around 27 are part of the input: the
    // stored range end is expected to be the number 27. The feature index counts from 0 and
    // matters when the feature box is checked.
    return item_texts{
        .caption = "和值", .formula = "z_hz", .note = "", .range_from = "0", .range_to = " 27 ", .feature_index = 0};
}

TEST(chart_editor_items, a_feature_item_never_carries_words_or_digits) {
    editor_controls c;
    kind_click(c, column_kind::data_column);
    c.wz_checked = true;
    word_box_click(c);
    c.wz_text = "大\\小";
    c.vari_checked = true;
    c.tz_checked = true;
    feature_box_click(c);
    // Even a state reached by hand with both on stores no words or digits.
    c.wz_checked = true;
    c.wz_text = "大\\小";
    c.szws_checked = true;
    c.szws_value = 2;
    // The false argument asks for a new item; with true, the old item is passed as well and
    // supplies the flags that the controls do not show.
    const auto item = item_from_controls(c, sum_texts(), false);
    ASSERT_TRUE(item.has_value());
    // The stored style is the list index plus one, so index 0 becomes 1. The way back is checked
    // further down, where style 6 shows index 5.
    EXPECT_EQ(item->tz_style, 1);
    EXPECT_EQ(item->str_a, "");
    EXPECT_EQ(item->szws, 0);
    EXPECT_FALSE(item->bln_vari_bgcolor);
    // The kind is stored as a number: 0 for a data column here, 1 for a trend and 3 for a list in
    // the tests below.
    EXPECT_EQ(item->grid_style, 0);
    EXPECT_EQ(item->zbqz_to, 27);
    EXPECT_EQ(item_line(*item), "和值（特征：奇偶）");
}

TEST(chart_editor_items, add_turns_line_and_omission_on_and_modify_keeps_them) {
    editor_controls c;
    kind_click(c, column_kind::trend);
    const auto added = item_from_controls(c, sum_texts(), false);
    ASSERT_TRUE(added.has_value());
    EXPECT_TRUE(added->bln_zx);
    EXPECT_TRUE(added->bln_ylz);
    EXPECT_EQ(added->grid_style, 1);
    EXPECT_EQ(item_line(*added), "和值");
    titem_data_info old = *added;
    // Both flags are set opposite to what adding gives. If a modification applied the defaults for
    // new items, they would come back true and the checks below would fail.
    old.bln_zx = false;
    old.bln_ylz = false;
    const auto modified = item_from_controls(c, sum_texts(), true, old);
    ASSERT_TRUE(modified.has_value());
    EXPECT_FALSE(modified->bln_zx);
    EXPECT_FALSE(modified->bln_ylz);
}

TEST(chart_editor_items, refusals_name_the_fault) {
    editor_controls c;
    kind_click(c, column_kind::distribution);
    // Blanks alone count as an empty instruction, so the text is judged after trimming.
    c.fbd_text = "   ";
    auto r = item_from_controls(c, sum_texts(), false);
    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(r.error(), "分布图或列表指令处不能为空!");
    // A trend needs no instruction and has its range edits on, so the refusals that follow can
    // come from the range texts.
    kind_click(c, column_kind::trend);
    const std::pair<std::string, std::string> bad_ranges[] = {{"", "27"}, {"0", "2x"}, {"1.5", "9"}, {"0", " "}};
    for (const auto& [from, to] : bad_ranges) {
        item_texts t = sum_texts();
        t.range_from = from;
        t.range_to = to;
        r = item_from_controls(c, t, false);
        ASSERT_FALSE(r.has_value()) << from << "|" << to;
        // Picks the text the message must quote: when from passes range_value the fault lies in
        // to. So {"0", "2x"} looks for “2x” and {"1.5", "9"} for “1.5”; the blank in the last pair
        // is quoted as typed, not trimmed.
        const std::string& bad = range_value(from) ? to : from;
        EXPECT_NE(r.error().find("“" + bad + "”"), std::string::npos) << r.error();
    }
}

TEST(chart_editor_items, distribution_and_list_keep_their_instruction_and_others_drop_it) {
    editor_controls c;
    kind_click(c, column_kind::list);
    // Set after kind_click, which empties the instruction. The surrounding blanks are dropped when
    // the item is made.
    c.fbd_text = " js ";
    auto r = item_from_controls(c, sum_texts(), false);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->str_b, "js");
    EXPECT_EQ(r->grid_style, 3);
    // its range edits are off: an empty one is no fault there
    item_texts no_range = sum_texts();
    no_range.range_from = "";
    const auto unranged = item_from_controls(c, no_range, false);
    ASSERT_TRUE(unranged.has_value());
    // The empty start is stored as 0 instead of being refused, because a list does not use the
    // range.
    EXPECT_EQ(unranged->zbqz_from, 0);
    // shown again: the list's click on 列表 empties the instruction, the item brings it back
    editor_controls shown;
    item_texts t;
    // Fills both the controls and the texts from the item. The instruction must be put back after
    // the kind is applied, or the kind's own clearing would lose it.
    show_item(*r, shown, t);
    EXPECT_EQ(shown.kind, column_kind::list);
    EXPECT_EQ(shown.fbd_text, "js");
    EXPECT_EQ(t.formula, "z_hz");
    EXPECT_EQ(t.range_to, "27");
}

TEST(chart_editor_items, show_item_restores_feature_words_and_digits) {
    titem_data_info words;
    words.str_caption = "跨度";
    words.str_zb = "z_kd";
    words.grid_style = 0;
    words.zbqz_from = 0;
    words.zbqz_to = 1;
    words.str_a = "大\\小";
    words.bln_vari_bgcolor = true;
    editor_controls c;
    item_texts t;
    show_item(words, c, t);
    EXPECT_TRUE(c.wz_checked);
    EXPECT_EQ(c.wz_text, "大\\小");
    EXPECT_TRUE(c.vari_checked);
    // Showing an item applies the same dependencies as clicking: word replacement on keeps the
    // digits off.
    EXPECT_FALSE(c.szws_enabled);

    titem_data_info digits = words;
    digits.str_a.clear();
    digits.szws = 2;
    // The controls of the previous item are reused on purpose of the check: showing an item has to
    // undo the word replacement left from the one before, not just add its own settings.
    show_item(digits, c, t);
    EXPECT_FALSE(c.wz_checked);
    EXPECT_TRUE(c.szws_checked);
    EXPECT_EQ(c.szws_value, 2);

    titem_data_info feature = words;
    // Built from the words item, so the text is cleared before the feature is set; the digits were
    // changed in the other copy and are not carried over.
    feature.str_a.clear();
    feature.tz_style = 6;
    show_item(feature, c, t);
    EXPECT_TRUE(c.tz_checked);
    EXPECT_EQ(t.feature_index, 5);
    EXPECT_FALSE(c.wz_enabled);
}

TEST(chart_editor_items, the_62nd_item_is_refused_and_the_chart_keeps_61) {
    tgrid_item chart;
    titem_data_info item;
    // Fills every slot, with captions running from "0" to "60". The last caption is compared after
    // the refusal to show that the extra item did not overwrite it.
    for (int i = 0; i < chart_item_slots; ++i) {
        item.str_caption = std::to_string(i);
        ASSERT_TRUE(append_chart_item(chart, item).has_value()) << i;
    }
    item.str_caption = "多余";
    const auto r = append_chart_item(chart, item);
    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(chart.chart_item_count, 61);
    EXPECT_EQ(chart.items[60].str_caption, "60");
}

TEST(chart_editor_items, delete_and_swap_keep_the_order) {
    tgrid_item chart;
    for (const char* c : {"a", "b", "c", "d"}) {
        titem_data_info i;
        i.str_caption = c;
        ASSERT_TRUE(append_chart_item(chart, i).has_value());
    }
    // Removing b moves c and d down one place, giving a, c, d. Index 3 was valid before this call
    // and is now past the end, so the second delete is refused.
    EXPECT_TRUE(delete_chart_item(chart, 1));
    EXPECT_FALSE(delete_chart_item(chart, 3));
    ASSERT_EQ(chart.chart_item_count, 3);
    EXPECT_EQ(chart.items[1].str_caption, "c");
    // The slot freed at the end is emptied too, so no copy of d stays behind the count.
    EXPECT_EQ(chart.items[3].str_caption, "");
    EXPECT_TRUE(swap_chart_items(chart, 0, 1));
    // Both places must lie below the count of 3, so swapping 2 with 3 is refused even though the
    // array has a slot 3.
    EXPECT_FALSE(swap_chart_items(chart, 2, 3));
    EXPECT_EQ(chart.items[0].str_caption, "c");
    EXPECT_EQ(chart.items[1].str_caption, "a");
}

// ---------------------------------------------------------------- processings

TEST(chart_editor_processing, the_21_processings_of_the_sum_compile) {
    test::use_fc3d_game();
    // Indexes 0 to 12 take the remainder by index + 3, so index 7 divides by 10. Indexes 13 to 16
    // are the zf and ylz forms, and 17 to 20 repeat those four in the same order with %10. The
    // brackets keep a formula of several terms whole under the %.
    const char* expected[processing_count] = {
        "(z_hz)%3",  "(z_hz)%4",  "(z_hz)%5",  "(z_hz)%6",     "(z_hz)%7",     "(z_hz)%8",          "(z_hz)%9",
        "(z_hz)%10", "(z_hz)%11", "(z_hz)%12", "(z_hz)%13",    "(z_hz)%14",    "(z_hz)%15",         "zf(z_hz)",
        "ylz(z_hz)", "zf(ylz(z_hz))", "ylz(zf(z_hz))", "zf(z_hz)%10", "ylz(z_hz)%10", "zf(ylz(z_hz))%10",
        "ylz(zf(z_hz))%10"};
    for (int i = 0; i < processing_count; ++i) {
        EXPECT_EQ(processed_formula(i, "z_hz"), expected[i]) << i;
        EXPECT_TRUE(formula_compiler.Compile(processed_formula(i, "z_hz"))) << i;
    }
    EXPECT_EQ(processing_caption(0), "除3余数");
    EXPECT_EQ(processing_caption(7), "除10余数（尾数）");
    EXPECT_EQ(processing_caption(12), "除15余数");
    EXPECT_EQ(processing_caption(20), "振幅遗漏的尾");
    // An index on either side of the range 0 to 20 gives the formula back unchanged.
    EXPECT_EQ(processed_formula(-1, "z_hz"), "z_hz");
    EXPECT_EQ(processed_formula(21, "z_hz"), "z_hz");
}

// ---------------------------------------------------------------- classes

// The chart system is several megabytes: on the heap.
std::unique_ptr<tgrid_admin> charts_with_classes(int n) {
    // The names are 类0, 类1 and so on, so a name tells its old place after an edit. No charts are
    // assigned here; tests that need them set grid_count and grid_class themselves.
    auto a = std::make_unique<tgrid_admin>();
    for (int k = 0; k < n; ++k) a->class_names[static_cast<std::size_t>(k)] = "类" + std::to_string(k);
    a->class_count = n;
    return a;
}

TEST(chart_editor_classes, five_rows_keep_five_classes) {
    auto a = charts_with_classes(8);
    // Blank rows at the end shorten the list, and the eighth class, which has no row here, goes as
    // well. Keeping names without a row applies from class_editor_rows on, as the last class test
    // shows.
    ASSERT_TRUE(apply_class_rows(*a, {"甲", " 乙 ", "丙", "丁", "戊", "", ""}).has_value());
    EXPECT_EQ(a->class_count, 5);
    EXPECT_EQ(a->class_names[1], "乙");
    EXPECT_EQ(a->class_names[5], "");
}

TEST(chart_editor_classes, emptied_last_rows_drop_their_classes_unless_they_hold_charts) {
    auto a = charts_with_classes(5);
    a->grid_count = 2;
    // Charts sit in classes 0 and 1, while the blank rows are 2 to 4, so nothing that is dropped
    // is in use.
    a->grids[0].grid_class = 0;
    a->grids[1].grid_class = 1;
    ASSERT_TRUE(apply_class_rows(*a, {"类0", "类1", "", " ", ""}).has_value());
    EXPECT_EQ(a->class_count, 2);
    EXPECT_EQ(a->class_names[3], "");

    auto b = charts_with_classes(5);
    b->grid_count = 2;
    // Class 3 now holds a chart, and its row is blank below. The refusal has to name it by its old
    // name, 类3, since the row no longer has one.
    b->grids[1].grid_class = 3;
    const auto before = std::make_unique<tgrid_admin>(*b);
    const auto r = apply_class_rows(*b, {"类0", "类1", "类2", " ", ""});
    ASSERT_FALSE(r.has_value());
    EXPECT_NE(r.error().find("类3"), std::string::npos);
    // Compares the whole chart system, so a refusal that had already changed a name or the count
    // would show up. Checks must therefore come before the first write.
    EXPECT_TRUE(*b == *before);
}

// Every row is kept or refused naming its 序号: the rows after a blank one
// are not dropped without a word, a name is one line within 100 characters.
TEST(chart_editor_classes, a_row_that_cannot_be_kept_is_refused_naming_it) {
    struct refused_case {
        std::vector<std::string> rows;
        const char* says;
    };
    // The 序号 in the messages counts from 0. In the second case rows 1 and 2 are both blank, and
    // the message names the first blank row, 1, and the next filled one, 3.
    const refused_case cases[] = {
        {{"类A", "", "类C"}, "序号1的类型名称是空的，而其后序号2还有“类C”"},
        {{"类A", " ", "\t", "类D", ""}, "序号1的类型名称是空的，而其后序号3还有“类D”"},
        {{"类A", "x\ny"}, "序号1的类型名称含换行"},
        {{"x\r\ny"}, "序号0的类型名称含换行"},
        {{"类A", std::string(200000, 'n')}, "序号1的类型名称有200000个字，类型名称最多100个字"},
    };
    // The same object serves every case, which works because a refusal leaves it untouched; the
    // comparison after the loop covers them together.
    auto a = charts_with_classes(3);
    const auto before = std::make_unique<tgrid_admin>(*a);
    for (const refused_case& c : cases) {
        const auto r = apply_class_rows(*a, c.rows);
        ASSERT_FALSE(r.has_value()) << c.says;
        EXPECT_TRUE(r.error().starts_with(c.says)) << r.error();
    }
    EXPECT_TRUE(*a == *before);
    // 100 characters (Chinese ones count one each) are a name
    std::string hundred;
    // In UTF-8 this name is 300 bytes long, so a limit counted in bytes would refuse it.
    for (int k = 0; k < 100; ++k) hundred += "类";
    ASSERT_TRUE(apply_class_rows(*a, {hundred}).has_value());
    EXPECT_EQ(a->class_names[0], hundred);
    EXPECT_EQ(a->class_count, 1);
}

TEST(chart_editor_classes, names_beyond_the_shown_rows_are_kept) {
    // Two classes more than the 49 rows the editor shows, so indexes 49 and 50 have no row.
    auto a = charts_with_classes(51);
    std::vector<std::string> rows;
    for (int k = 0; k < class_editor_rows; ++k) rows.push_back("新" + std::to_string(k));
    ASSERT_TRUE(apply_class_rows(*a, rows).has_value());
    // A full set of rows must not cut the list to its own length: the count stays 51 and the two
    // unseen names keep their places.
    EXPECT_EQ(a->class_count, 51);
    EXPECT_EQ(a->class_names[0], "新0");
    EXPECT_EQ(a->class_names[48], "新48");
    EXPECT_EQ(a->class_names[49], "类49");
    EXPECT_EQ(a->class_names[50], "类50");
}

// ---------------------------------------------------------------- text lists

TEST(text_list_file, gbk_lines_with_crlf_and_the_empty_entry) {
    const std::vector<std::string> entries{"0,1\\2,3\\4,5,6\\7,8,9", "", "大\\小"};
    // 大 is B4 F3 and 小 is D0 A1 in GBK.
    const std::string bytes = "0,1\\2,3\\4,5,6\\7,8,9\r\n\r\n\xB4\xF3\\\xD0\xA1\r\n";
    EXPECT_EQ(text_list_bytes(entries), bytes);
    EXPECT_EQ(parse_text_list(bytes), entries);
    // LF alone and a last line without an end read as well
    EXPECT_EQ(parse_text_list("a\n\nb"), (std::vector<std::string>{"a", "", "b"}));
    // One line end means one empty entry, while no bytes at all mean no entries. That difference
    // lets a list holding just "" survive being saved and read.
    EXPECT_EQ(parse_text_list("\r\n"), (std::vector<std::string>{""}));
    EXPECT_TRUE(parse_text_list("").empty());
}

class text_list_files : public test::program_folder_test {};

TEST_F(text_list_files, missing_file_is_empty_and_an_empty_list_writes_zero_bytes) {
    const std::string path = this->path("wz_replace.txt");
    // A file that does not exist yet is a normal start and gives an empty list, not an error.
    const auto none = load_text_list(path);
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->empty());
    ASSERT_TRUE(save_text_list(path, {}).has_value());
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
    // Saving over the existing file replaces its content, and the leading empty entry comes back
    // in its place.
    ASSERT_TRUE(save_text_list(path, {"", "x"}).has_value());
    const auto back = load_text_list(path);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, (std::vector<std::string>{"", "x"}));
}

TEST_F(text_list_files, a_failed_write_keeps_the_old_file) {
    // The folder does not exist and saving does not create it, so the write fails. The error is
    // returned and nothing is left at the path.
    const std::string path = this->path("no_folder/wz_fq.txt");
    const auto r = save_text_list(path, {"a"});
    EXPECT_FALSE(r.has_value());
    EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace luvaro
