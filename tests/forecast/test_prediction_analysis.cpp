// The prediction collection: texts of items and summaries, the magic kill
// analysis, dan and break groups on hand-made histories, and both over the
// shipped histories against plain loops written here.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <map>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "data/data_globals.h"
#include "data/draw_table.h"
#include "forecast/prediction_analysis.h"
#include "indicators/formula_test_draws.h"
#include "support/recorded_walks.h"

namespace luvaro {
namespace {

using list = std::vector<std::int32_t>;

// ---------------------------------------------------------------- texts

tmlszh_fa_data magic_item(std::uint8_t category, std::int32_t k, std::int32_t lo = 0, std::int32_t hi = 9) {
    // Builds an item of method 0. The step k picks the wording (0 gives 妙算, 1 巧算, 3 慧算 in the
    // tests below) and, in the runs, which key formula and how many following records are used.
    tmlszh_fa_data d;
    d.category = category;
    d.method = 0;
    d.mls_index = k;
    d.qz_from = lo;
    d.qz_to = hi;
    d.enabled = true;
    // Categories 0 and 2 judge the drawn numbers and get a fixed caption here. Categories 1 and 3
    // judge an indicator, so a caller that runs or converts such an item must set zb_code and
    // zb_caption itself.
    d.zb_caption = category == 0 || category == 2 ? "全码" : "";
    return d;
}

tmlszh_fa_data formula_item(std::uint8_t category, std::string code, std::string zb_code = {},
                            std::string zb_caption = {}) {
    // Builds an item of method 1, whose value comes straight from a formula. A constant such as
    // "7" gives the same value on every row, which lets the tests below fix the outcome by
    // choosing the draws.
    tmlszh_fa_data d;
    d.category = category;
    d.method = 1;
    d.gs_code = std::move(code);
    d.zb_code = std::move(zb_code);
    d.zb_caption = zb_caption.empty() ? "全码" : std::move(zb_caption);
    // The range 0..27 does not cut a formula's value: the padding test below runs the formula
    // "1234" with this range and reads 1234 back.
    d.qz_from = 0;
    d.qz_to = 27;
    d.enabled = true;
    return d;
}

// A line is number, method wording, 杀 for categories 0 and 1 or 定 for 2 and 3, then the caption. A
// gs_caption of its own replaces the method wording, so 公式法 becomes 我的. The column header leaves
// the method out.
TEST(prediction_texts, item_lines_headers_and_descriptions) {
    EXPECT_EQ(scheme_item_line(magic_item(0, 0), 1), "1：妙算杀全码");
    EXPECT_EQ(scheme_item_line(formula_item(3, "z_hz", "z_num1", "百位"), 2), "2：公式法定百位");
    tmlszh_fa_data named = formula_item(1, "z_hz", "z_hw", "和尾");
    named.gs_caption = "我的";
    EXPECT_EQ(scheme_item_line(named, 7), "7：我的杀和尾");
    EXPECT_EQ(item_value_header(magic_item(2, 3), 4), "4：定全码");
    EXPECT_EQ(describe_item(magic_item(0, 1)), "类别：杀全码 方式：魔力算法（巧算） 值范围：0-9，状态：可用");
    // The width tail is added only for an item that asks for it, and the state word follows
    // enabled, so this one item covers both changes against the description above.
    tmlszh_fa_data shown = magic_item(2, 3);
    shown.show_ws = true;
    shown.ws = 3;
    shown.enabled = false;
    EXPECT_EQ(describe_item(shown), "类别：定全码 方式：魔力算法（慧算） 值范围：0-9，状态：禁用 显示3位");
    // An indicator item's description also carries the indicator's name and code. The formula name
    // before the comma is empty because gs_caption was not set, which is why the bracket opens
    // with a comma.
    tmlszh_fa_data ind = formula_item(3, "[q]z_hz", "z_hz", "和值");
    EXPECT_EQ(describe_item(ind),
              "类别：指标定值 指标名：和值（指标代码：z_hz）  方式：公式算法（，公式代码：[q]z_hz） 值范围：0-27，状态：可用");
}

// Percentages carry one rounded decimal that is dropped when it is zero: 2 of 3 is 66.66 and reads
// 66.7%, while 57 of 100 reads 57%. Padding fills short values with zeros and leaves long ones
// whole.
TEST(prediction_texts, accuracy_padding_and_runs) {
    EXPECT_EQ(prediction_accuracy_text(57, 100), "57%");
    EXPECT_EQ(prediction_accuracy_text(1, 3), "33.3%");
    EXPECT_EQ(prediction_accuracy_text(2, 3), "66.7%");
    EXPECT_EQ(prediction_accuracy_text(0, 5), "0%");
    EXPECT_EQ(prediction_accuracy_text(4, 4), "100%");
    EXPECT_EQ(value_text(7, true, 3), "007");
    EXPECT_EQ(value_text(1234, true, 3), "1234");
    EXPECT_EQ(value_text(7, false, 3), "7");
    struct row {
        std::vector<bool> right;
        std::int32_t r, w;
    };
    // In the first row the rights come as 2, then 3 after one wrong, so the longest runs are 3 and
    // 1. The second row is its mirror. An empty column must give 0 and 0, and a column with one
    // kind of result gives 0 for the other kind.
    const row rows[] = {
        {{true, true, false, true, true, true}, 3, 1},
        {{false, false, true, false, false, false}, 1, 3},
        {{}, 0, 0},
        {{false}, 0, 1},
    };
    for (const row& r : rows) {
        const run_lengths l = longest_runs(r.right);
        EXPECT_EQ(l.longest_right, r.r);
        EXPECT_EQ(l.longest_wrong, r.w);
    }
    // The default start leaves the newest 100 records to judge: 250 - 100 = 150. With 100 records
    // or fewer the difference would be zero or negative, so the index stays at 0.
    EXPECT_EQ(default_start_index(250), 150);
    EXPECT_EQ(default_start_index(60), 0);
    EXPECT_EQ(default_start_index(100), 0);
}

TEST(prediction_texts, key_formula_lines) {
    // The result has four fixed places. Both line endings are accepted, a fifth line is dropped,
    // and absent lines leave empty strings, whether or not the last line ends in a break.
    EXPECT_EQ(parse_magic_key_formulas("a\r\nb\nc\r\nd\r\ne\r\n"), (std::array<std::string, 4>{"a", "b", "c", "d"}));
    EXPECT_EQ(parse_magic_key_formulas("z_hz\r\nz_kd"), (std::array<std::string, 4>{"z_hz", "z_kd", "", ""}));
    EXPECT_EQ(parse_magic_key_formulas(""), (std::array<std::string, 4>{}));
}

class key_file_test : public test::program_folder_test {};

TEST_F(key_file_test, a_missing_file_is_created_with_four_sums_and_a_short_one_leaves_blanks) {
    const std::string path = this->path("save/usinggs.mug");
    // The global is filled with a value the file will not hold, so the check after loading shows
    // that the load really replaced all four places.
    magic_key_formulas = {"x", "x", "x", "x"};
    load_magic_key_formulas(path);
    EXPECT_EQ(magic_key_formulas, (std::array<std::string, 4>{"z_hz", "z_hz", "z_hz", "z_hz"}));
    // Read in binary so that the \r\n endings are compared byte for byte; text mode on Windows
    // would fold them to \n.
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(bytes, "z_hz\r\nz_hz\r\nz_hz\r\nz_hz\r\n");
    {
        // The inner block closes the stream before the next load. Without it the line could still
        // sit in the stream's buffer and the load would read an empty file.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << "z_kd\r\n";
    }
    load_magic_key_formulas(path);
    // The four default sums are for a missing file. A file that exists but is short is taken as it
    // stands, so its absent lines become blanks and do not fall back to z_hz.
    EXPECT_EQ(magic_key_formulas, (std::array<std::string, 4>{"z_kd", "", "", ""}));
}

// ---------------------------------------------------------------- magic kill

class magic_kill_test : public test::formula_draws_test {
protected:
    void SetUp() override {
        formula_draws_test::SetUp();
        // The key formulas are a global that the key file tests and the shipped-history test
        // overwrite, so each test of this fixture starts from the same four.
        magic_key_formulas = {"z_hz", "z_hz", "z_hz", "z_hz"};
    }

    static tmlszh_fa scheme_of(std::initializer_list<tmlszh_fa_data> items) {
        // Items go into the scheme's slots from 0 upwards, and count ends as their number.
        // Disabled items take a slot too, so a later item keeps its place in the scheme, and texts
        // number from slot + 1.
        tmlszh_fa s;
        s.fa_name = std::string(1, 't');  // (a literal here trips a false -Wrestrict of GCC 12)
        for (const tmlszh_fa_data& d : items) s.items[static_cast<std::size_t>(s.count++)] = d;
        return s;
    }

    // The history is as it was: count, cursor and last issue.
    static void expect_intact(std::int32_t count, std::int32_t recno, std::int32_t last_issue) {
        // Records are numbered from 1, so Record(count) is the newest one. A forecast record left
        // behind by a run would show as one record too many, and a moved cursor as another RecNo.
        EXPECT_EQ(working_draw_data.RecordCount(), count);
        EXPECT_EQ(working_draw_data.RecNo(), recno);
        EXPECT_EQ(working_draw_data.Record(count).fields[0], last_issue);
    }
};

// Issues count from 1 in the order given to set_draws, so starting at issue 3 leaves one history
// row. The six rows are the header, that row, the forecast row and three summaries: accuracy,
// longest right run and longest wrong run.
TEST_F(magic_kill_test, start_at_the_newest_issue_gives_six_rows_and_the_categories_judge_as_tabled) {
    set_draws({{1, 1, 1}, {2, 2, 2}, {3, 7, 9}});
    working_draw_data.SetRecNo(2);
    const tmlszh_fa s = scheme_of({formula_item(0, "7"), formula_item(0, "5"), formula_item(2, "7"),
                                   formula_item(2, "5")});
    const magic_kill_result r = run_magic_kill(s, 3, false);
    ASSERT_EQ(r.d, 1);
    EXPECT_EQ(r.grid.rows, 6);
    // Three leading columns hold row number, issue and draw. Each item then takes three: a
    // separator, its value at 4 + 3i and its status at 5 + 3i, counting i from 0. Cells are
    // addressed as column, row.
    EXPECT_EQ(r.grid.columns, 3 + 3 * 4);
    EXPECT_EQ(r.grid.at(1, 1), "3");
    EXPECT_EQ(r.grid.at(2, 1), "379");
    EXPECT_EQ(r.grid.at(0, 1), "1");
    EXPECT_EQ(r.grid.at(5, 1), "错误");  // kill 7, 7 drawn
    EXPECT_EQ(r.grid.at(8, 1), "正确");  // kill 5
    EXPECT_EQ(r.grid.at(11, 1), "正确");  // keep 7
    EXPECT_EQ(r.grid.at(14, 1), "错误");  // keep 5
    EXPECT_EQ(r.grid.at(1, 2), "预测期");
    EXPECT_EQ(r.grid.at(4, 2), "7");
    EXPECT_EQ(r.grid.at(4, 0), "1：杀全码");
    EXPECT_EQ(r.grid.at(14, 0), "状态");
    EXPECT_EQ(r.grid.at(1, 3), "正确率");
    EXPECT_EQ(r.grid.at(5, 3), "0%");
    EXPECT_EQ(r.grid.at(8, 3), "100%");
    EXPECT_EQ(r.grid.at(8, 4), "1");
    EXPECT_EQ(r.grid.at(8, 5), "0");
    // The cursor was put on record 2 before the run although the run judged record 3, so this
    // shows that the position is restored and not merely left where the run stopped.
    expect_intact(3, 2, 3);
}

// 双色球's numbers reach 33: the draw is written apart, as the status bar
// writes it, so that 4 6 14 does not read as 4614.
TEST_F(magic_kill_test, a_two_zone_draw_is_written_apart_with_its_extra_number) {
    // Six numbers from 1 to 33 and one extra number. The extra stands last in each draw below and
    // is written after the plus sign, with two digits like the others.
    use_game(6, 1, 33, 1);
    set_draws({{4, 6, 14, 21, 22, 33, 16}, {1, 2, 3, 10, 11, 12, 7}});
    const tmlszh_fa s = scheme_of({formula_item(0, "12")});
    const magic_kill_result r = run_magic_kill(s, 1, false);
    ASSERT_EQ(r.d, 2);
    EXPECT_EQ(r.grid.at(2, 1), "04 06 14 21 22 33 + 16");
    EXPECT_EQ(r.grid.at(2, 2), "01 02 03 10 11 12 + 07");
    EXPECT_EQ(r.grid.at(5, 1), "正确");  // 12 was not drawn
    EXPECT_EQ(r.grid.at(5, 2), "错误");
}

// The indicators of a scheme are walked over the tickets once for the run,
// not once an item; a stopped walk ends the run with a word and no rows.
TEST_F(magic_kill_test, the_schemes_indicators_are_walked_once_and_a_stop_ends_the_run) {
    set_draws({{1, 1, 1}, {3, 4, 5}});
    // Records the indicator codes of each walk over the tickets, and its stop flag makes a walk
    // end early, so the test can count walks and break one off.
    test::recorded_walks walker;
    std::vector<std::vector<std::string>>& walks = walker.walks;
    bool& stop = walker.stop;
    const tmlszh_fa s = scheme_of({formula_item(1, "12", "z_hz", "和值"), formula_item(3, "3", "z_kd", "跨度"),
                                   formula_item(1, "11", "z_hz", "和值"), formula_item(0, "5")});
    // The stopped run comes first on purpose. The full run after it must walk again, which shows
    // that a stopped walk leaves no result behind for a later run to reuse.
    stop = true;
    EXPECT_THROW(run_magic_kill(s, 2, false), prediction_error);
    ASSERT_EQ(walks.size(), 1u);
    stop = false;
    walks.clear();
    const magic_kill_result r = run_magic_kill(s, 2, false);
    ASSERT_EQ(walks.size(), 1u);
    // z_hz serves two items but stands in the list once, and the item of category 0 adds nothing
    // because it has no indicator. Walking per item would give three walks here.
    EXPECT_EQ(walks[0], (std::vector<std::string>{"z_hz", "z_kd"}));
    EXPECT_EQ(r.grid.at(5, 1), "错误");  // kill 12: the sum was 12
}

TEST_F(magic_kill_test, indicator_items_show_their_value_when_asked) {
    set_draws({{1, 1, 1}, {3, 4, 5}});  // z_hz 12
    const tmlszh_fa s = scheme_of({formula_item(1, "12", "z_hz", "和值"), formula_item(3, "12", "z_hz", "和值"),
                                   formula_item(1, "11", "z_hz", "和值")});
    // The value in brackets is the drawn one, not the item's: the third item kills 11, yet its
    // cell shows 12, the sum of 3 4 5. The words before the bracket are the same with and without
    // it.
    magic_kill_result r = run_magic_kill(s, 2, true);
    EXPECT_EQ(r.grid.at(5, 1), "错误 <值: 12>");
    EXPECT_EQ(r.grid.at(8, 1), "正确 <值: 12>");
    EXPECT_EQ(r.grid.at(11, 1), "正确 <值: 12>");
    r = run_magic_kill(s, 2, false);
    EXPECT_EQ(r.grid.at(5, 1), "错误");
    EXPECT_EQ(r.grid.at(8, 1), "正确");
}

TEST_F(magic_kill_test, fixed_digits_pad_short_values_only) {
    set_draws({{1, 1, 1}, {3, 4, 5}});
    // A width of three is a minimum. 7 becomes 007, but 1234 keeps its four digits, since cutting
    // it would show a different number than the one judged.
    tmlszh_fa_data a = formula_item(0, "7");
    a.show_ws = true;
    a.ws = 3;
    tmlszh_fa_data b = formula_item(0, "1234");
    b.show_ws = true;
    b.ws = 3;
    const magic_kill_result r = run_magic_kill(scheme_of({a, b}), 1, false);
    EXPECT_EQ(r.grid.at(4, 1), "007");
    EXPECT_EQ(r.grid.at(7, 1), "1234");
}

TEST_F(magic_kill_test, summaries_count_rights_and_runs_and_disabled_items_keep_their_numbers) {
    // kill 7 against six draws: right, right, wrong, right, right, right
    set_draws({{1, 2, 3}, {1, 2, 3}, {7, 2, 3}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}});
    // The disabled item stands first so that its effect is visible: it gets no columns, but the
    // item after it is still headed 2 and not 1.
    tmlszh_fa_data off = formula_item(0, "1");
    off.enabled = false;
    const magic_kill_result r = run_magic_kill(scheme_of({off, formula_item(0, "7")}), 1, false);
    ASSERT_EQ(r.d, 6);
    EXPECT_EQ(r.grid.columns, 6);
    EXPECT_EQ(r.grid.at(4, 0), "2：杀全码");
    // With six history rows the forecast is row 7 and the summaries are rows 8 to 10. Five rights
    // of six make 83.3%; the one wrong splits them into runs of 2 and 3.
    EXPECT_EQ(r.grid.at(5, 8), "83.3%");
    EXPECT_EQ(r.grid.at(5, 9), "3");
    EXPECT_EQ(r.grid.at(5, 10), "1");
    // The counts hold one entry for each enabled item, so entry 0 belongs to scheme item 2 here
    // and cannot be read as a scheme slot.
    EXPECT_EQ(r.right_counts, list{5});
}

TEST_F(magic_kill_test, no_enabled_item_leaves_three_columns_with_labels_only) {
    set_draws({{1, 2, 3}, {4, 5, 6}});
    tmlszh_fa_data off = formula_item(0, "1");
    off.enabled = false;
    // A scheme without enabled items is no error. The grid still has its rows (header, two draws,
    // forecast, three summaries) and the three leading columns.
    const magic_kill_result r = run_magic_kill(scheme_of({off}), 1, false);
    EXPECT_EQ(r.grid.columns, 3);
    EXPECT_EQ(r.grid.rows, 7);
    EXPECT_EQ(r.grid.at(2, 2), "456");
    EXPECT_EQ(r.grid.at(1, 4), "正确率");
    EXPECT_EQ(r.grid.at(0, 4), "");
}

TEST_F(magic_kill_test, a_trailing_prediction_record_is_held_once_during_the_run_and_gone_after) {
    set_draws({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    // The history already ends with a forecast record before the run, as if one had been left
    // there. The cursor is then set back to 2, because the check at the end expects that position.
    working_draw_data.Append();
    working_draw_data.SetFieldValue(0, forecast_issue);
    working_draw_data.SetRecNo(2);
    std::vector<std::int32_t> seen;
    const magic_kill_result r =
        run_magic_kill(scheme_of({formula_item(0, "7")}), 2, false, [&](std::int32_t, std::int32_t) {
            // Counts the forecast records at each progress call. Two history rows and the forecast
            // row give three calls, and each must see exactly one: a run that added its own beside
            // the old one would give 2.
            std::int32_t n = 0;
            for (std::int32_t k = 1; k <= working_draw_data.RecordCount(); ++k)
                n += working_draw_data.Record(k).fields[0] == forecast_issue ? 1 : 0;
            seen.push_back(n);
            return true;
        });
    EXPECT_EQ(r.d, 2);
    EXPECT_EQ(seen, (list{1, 1, 1}));
    // The forecast record that stood there beforehand is gone as well: the count is 3, the real
    // draws, not the 4 records the run began with.
    expect_intact(3, 2, 3);
}

TEST_F(magic_kill_test, refused_inputs_change_nothing_and_failing_formulas_stop_with_their_number) {
    set_draws({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    working_draw_data.SetRecNo(2);
    struct row {
        tmlszh_fa s;
        std::int32_t start;
        std::string message;
    };
    // The lower end above the upper end is refused. So is an upper end of 2001, while an item
    // further below runs with 2000.
    tmlszh_fa_data bad_range = formula_item(0, "1");
    bad_range.qz_from = 5;
    bad_range.qz_to = 4;
    tmlszh_fa_data off_range = magic_item(0, 0, 0, 2001);
    tmlszh_fa_data gone = formula_item(3, "1", "z_hz+", "和值");
    // A broken formula on a disabled item must not matter. It also shows how formula messages
    // count: the failing item stands third in its scheme but is reported as 2, because the
    // disabled one is left out of the numbering. The [q] prefix selects the wording 简易公式.
    tmlszh_fa_data off = formula_item(0, "[q](((");
    off.enabled = false;
    const row rows[] = {
        {scheme_of({formula_item(0, "1")}), 99, "起始期99不在开奖数据中，请重新选择起始期。"},
        {scheme_of({formula_item(0, "1"), bad_range}), 1, "第2个分项的取值范围有误：5-4"},
        {scheme_of({off_range}), 1, "第1个分项的取值范围有误：0-2001"},
        {scheme_of({formula_item(0, "1"), gone}), 1, "第2个分项的指标有误！"},
        {scheme_of({off, formula_item(0, "1"), formula_item(0, "[q](((")}), 1, "第2个简易公式有误！"},
        {scheme_of({formula_item(0, "1"), formula_item(0, "z_hz+")}), 1, "第2个公式有误！"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.message);
        try {
            (void)run_magic_kill(r.s, r.start, false);
            ADD_FAILURE() << "not refused";
        } catch (const prediction_error& e) {
            EXPECT_EQ(std::string(e.what()), r.message);
        }
        // Checked after every refusal, so a run that ends by exception must put back records and
        // cursor just as a finished one does.
        expect_intact(3, 2, 3);
    }
}

// count_following_values written out: the reference value two records before
// r0, the values on the k + 1 records after each earlier equal value (never
// r0 or later), values lo..hi fewest first, the key one record before.
std::int32_t magic_by_hand(const list& ref, const list& key, std::int32_t r0, std::int32_t k, std::int32_t lo,
                           std::int32_t hi) {
    // Worked example: ref 5 3 5 7, r0 = 5, k = 0, values 0..9. The reference is record 3, value 5;
    // the records after both 5s tally 7 and 3 once each. Fewest first gives 0 1 2 4 5 6 8 9 3 7. A
    // key of 18 at record 4 picks place 18 % 10 = 8, which is 3.
    std::map<std::int32_t, std::int32_t> tally;
    // Near the start of the history there are no two earlier records, so the reference falls back
    // to record 1. The key below is clamped in the same way.
    const std::int32_t start = std::max(1, r0 - 2);
    const std::int32_t w = ref[static_cast<std::size_t>(start - 1)];
    for (std::int32_t q = start; q >= 1; --q) {
        if (ref[static_cast<std::size_t>(q - 1)] != w) continue;
        // The bound t < r0 keeps the row's own draw out of the tally; without it the value would
        // be built from the result it is judged against.
        for (std::int32_t t = q + 1; t <= q + k + 1 && t < r0; ++t) ++tally[ref[static_cast<std::size_t>(t - 1)]];
    }
    list order(static_cast<std::size_t>(hi - lo + 1));
    std::iota(order.begin(), order.end(), lo);
    // The sort must be stable: values with equal tallies stay in ascending order, and many values
    // tie at 0 when few records match. Tallied values outside lo..hi drop out because order does
    // not contain them.
    std::stable_sort(order.begin(), order.end(), [&](std::int32_t a, std::int32_t b) { return tally[a] < tally[b]; });
    const std::int32_t j = key[static_cast<std::size_t>(std::max(1, r0 - 1) - 1)];
    return order[static_cast<std::size_t>(j % (hi - lo + 1))];
}

class prediction_real_history_test : public magic_kill_test, public ::testing::WithParamInterface<std::string> {
protected:
    void open_shipped() {
        working_draw_data.SetFileName(test::shipped_file(GetParam()));
        ASSERT_TRUE(working_draw_data.Open());
        // The comparisons judge the newest 100 records. More than 200 leaves at least as many
        // before them for the tallies to draw on.
        ASSERT_GT(working_draw_data.RecordCount(), 200);
        // Sets a known cursor, the last record, which the magic run is later expected to leave
        // unchanged.
        working_draw_data.Last();
    }
    static list fields(std::int32_t p) {
        // Returns one field of every record as a list. Entry i holds record i + 1, hence the many
        // "- 1" in the tests that read it. Field 0 is the issue, and 1 to 3 are the numbers.
        list out;
        for (std::int32_t r = 1; r <= working_draw_data.RecordCount(); ++r)
            out.push_back(working_draw_data.Record(r).fields[static_cast<std::size_t>(p)]);
        return out;
    }
};

TEST_P(prediction_real_history_test, magic_scheme_equals_the_tallies_by_hand) {
    open_shipped();
    // Four different keys, so that an item reading the key of another step would pick another
    // place and fail. The item of step k uses key k.
    magic_key_formulas = {"z_hz", "z_kd", "z_num3*7", "z_hz+z_num1"};
    const std::int32_t n = working_draw_data.RecordCount();
    // The range n - 99 to n holds 100 history rows. The row after them, record n + 1, is the
    // forecast.
    const std::int32_t first = n - 99;
    const std::int32_t start_issue = working_draw_data.Record(first).fields[0];
    tmlszh_fa_data ind = magic_item(3, 3, 0, 27);
    ind.zb_code = "z_hz";
    ind.zb_caption = "和值";
    const tmlszh_fa s = scheme_of({magic_item(0, 0), magic_item(2, 1), magic_item(0, 2), ind,
                                   formula_item(0, "(z_num1+ref(z_num2,1))%10")});
    const magic_kill_result r = run_magic_kill(s, start_issue, false);
    ASSERT_EQ(r.d, 100);
    EXPECT_EQ(working_draw_data.RecordCount(), n);
    EXPECT_EQ(working_draw_data.RecNo(), n);

    const list n1 = fields(1), n2 = fields(2), n3 = fields(3);
    list whole, sum, kd, n3x7, sum_n1, f;
    for (std::size_t i = 0; i < n1.size(); ++i) {
        // The reference of items on the drawn numbers is the last digit of the first two numbers'
        // sum. The indicator item tallies its own indicator instead, here the sum of the three
        // numbers.
        whole.push_back((n1[i] + n2[i]) % 10);
        sum.push_back(n1[i] + n2[i] + n3[i]);
        kd.push_back(std::max({n1[i], n2[i], n3[i]}) - std::min({n1[i], n2[i], n3[i]}));
        n3x7.push_back(n3[i] * 7);
        sum_n1.push_back(sum.back() + n1[i]);
        // The formula adds the second number of the record before. Record 1 has none, so the
        // reference counts as 0 there and leaves the first number alone.
        f.push_back(i == 0 ? n1[i] % 10 : (n1[i] + n2[i - 1]) % 10);
    }
    list wrong_by_hand(100, 0);
    for (std::int32_t i = 0; i < 5; ++i) {
        std::int32_t right = 0;
        std::vector<bool> col;
        // Row 100 is the forecast. Its value is compared too, but r0 is then one past the last
        // real record, so the loop leaves before it would read that record's numbers.
        for (std::int32_t row = 0; row <= 100; ++row) {
            const std::int32_t r0 = first + row;
            std::int32_t v = 0;
            switch (i) {
                case 0: v = magic_by_hand(whole, sum, r0, 0, 0, 9); break;
                case 1: v = magic_by_hand(whole, kd, r0, 1, 0, 9); break;
                case 2: v = magic_by_hand(whole, n3x7, r0, 2, 0, 9); break;
                case 3: v = magic_by_hand(sum, sum_n1, r0, 3, 0, 27); break;
                // On the forecast row the record's own fields are 0, so the formula is 0 plus the
                // second number of the last real draw, which sits at index r0 - 2.
                default: v = row == 100 ? (0 + n2[static_cast<std::size_t>(r0 - 2)]) % 10 : f[static_cast<std::size_t>(r0 - 1)]; break;
            }
            ASSERT_EQ(r.values[static_cast<std::size_t>(row)][static_cast<std::size_t>(i)], v) << i << " row " << row;
            if (row == 100) break;
            const auto idx = static_cast<std::size_t>(r0 - 1);
            const bool held = n1[idx] == v || n2[idx] == v || n3[idx] == v;
            // Item 1 keeps a number and is right when it was drawn. Item 3 keeps a sum and is
            // right when it is equal. The others kill a number and are right when it was not
            // drawn.
            const bool ok = i == 1 ? held : i == 3 ? sum[idx] == v : !held;
            EXPECT_EQ(r.right[static_cast<std::size_t>(row)][static_cast<std::size_t>(i)], ok);
            right += ok ? 1 : 0;
            // Counts across the items of one row, while right counts down one item's column. The
            // series at the end is checked against these row totals.
            if (!ok) ++wrong_by_hand[static_cast<std::size_t>(row)];
            col.push_back(ok);
        }
        EXPECT_EQ(r.right_counts[static_cast<std::size_t>(i)], right);
        std::int32_t best_r = 0, best_w = 0, cur_r = 0, cur_w = 0;
        for (const bool b : col) {
            cur_r = b ? cur_r + 1 : 0;
            cur_w = b ? 0 : cur_w + 1;
            best_r = std::max(best_r, cur_r);
            best_w = std::max(best_w, cur_w);
        }
        // With 100 history rows the forecast is row 101 and the accuracy row 102, so the longest
        // right and wrong runs stand in rows 103 and 104 of each status column.
        EXPECT_EQ(r.grid.at(5 + 3 * i, 103), std::to_string(best_r));
        EXPECT_EQ(r.grid.at(5 + 3 * i, 104), std::to_string(best_w));
    }
    const std::optional<prediction_series> wrong = magic_wrong_series(r);
    ASSERT_TRUE(wrong);
    EXPECT_EQ(wrong->caption, "魔力杀组合（方案：1,2,3,4,5）历史容错情况（即错误个数）");
    const list issues = fields(0);
    ASSERT_EQ(wrong->points.size(), 100u);
    for (std::int32_t row = 0; row < 100; ++row) {
        const series_point& p = wrong->points[static_cast<std::size_t>(row)];
        EXPECT_EQ(p.value, wrong_by_hand[static_cast<std::size_t>(row)]) << row;
        EXPECT_EQ(p.issue, issues[static_cast<std::size_t>(first + row - 1)]);
    }
}

TEST_P(prediction_real_history_test, dan_groups_of_schemes_one_to_six_equal_the_tallies_by_hand) {
    open_shipped();
    const std::int32_t n = working_draw_data.RecordCount();
    const std::int32_t first = n - 99;
    const group_result g = run_dan_groups(working_draw_data.Record(first).fields[0], 1, 6, 3, false);
    ASSERT_EQ(g.d, 100);
    // Three leading columns and four for each of the six schemes: separator, status at 4 + 4s,
    // group at 5 + 4s and hits at 6 + 4s, counting s from 0.
    EXPECT_EQ(g.grid.columns, 27);
    EXPECT_EQ(working_draw_data.RecordCount(), n);
    const list n1 = fields(1), n2 = fields(2), n3 = fields(3);
    // Reads a list by record number, counted from 1, so that the loops below can speak of records
    // throughout.
    const auto at = [&](const list& l, std::int32_t r) { return l[static_cast<std::size_t>(r - 1)]; };
    list wrong_by_hand(100, 0);
    for (std::int32_t k = 1; k <= 6; ++k) {
        std::int32_t right = 0;
        for (std::int32_t row = 0; row <= 100; ++row) {
            const std::int32_t r0 = first + row;
            // The number looked up is the first one of the previous draw. An earlier draw matches
            // when it holds that number in any position, not just the first.
            const std::int32_t a = at(n1, r0 - 1);
            std::array<std::int32_t, 10> tally{};
            for (std::int32_t q = r0 - 1; q >= 1; --q) {
                if (at(n1, q) != a && at(n2, q) != a && at(n3, q) != a) continue;
                // Scheme k looks at the draw exactly k after each match, unlike the magic items,
                // which take in all records up to k + 1 later. A draw at r0 or beyond is skipped
                // because it is the one being predicted.
                const std::int32_t t = q + k;
                if (t >= r0) continue;
                ++tally[static_cast<std::size_t>(at(n1, t))];
                ++tally[static_cast<std::size_t>(at(n2, t))];
                ++tally[static_cast<std::size_t>(at(n3, t))];
            }
            list order(10);
            std::iota(order.begin(), order.end(), 0);
            // Most frequent first, with ties going to the smaller digit through the stable sort.
            // The three taken are then sorted by size, which is how the group is stored and shown.
            std::stable_sort(order.begin(), order.end(), [&](std::int32_t x, std::int32_t y) {
                return tally[static_cast<std::size_t>(x)] > tally[static_cast<std::size_t>(y)];
            });
            list dan(order.begin(), order.begin() + 3);
            std::sort(dan.begin(), dan.end());
            ASSERT_EQ(g.groups[static_cast<std::size_t>(row)][static_cast<std::size_t>(k - 1)], dan) << k << " " << row;
            if (row == 100) break;
            std::int32_t hits = 0;
            for (const std::int32_t v : dan)
                hits += (at(n1, r0) == v) + (at(n2, r0) == v) + (at(n3, r0) == v);
            EXPECT_EQ(g.hits[static_cast<std::size_t>(row)][static_cast<std::size_t>(k - 1)], hits);
            right += hits > 0;
            if (hits == 0) ++wrong_by_hand[static_cast<std::size_t>(row)];
        }
        EXPECT_EQ(g.right_counts[static_cast<std::size_t>(k - 1)], right);
        EXPECT_EQ(g.grid.at(4 * (k - 1) + 4, 102), prediction_accuracy_text(right, 100));
    }
    // 历史容错 charts these counts against each row's issue and draw
    const prediction_series wrong = group_wrong_series(g);
    const list issues = fields(0);
    ASSERT_EQ(wrong.points.size(), 100u);
    for (std::int32_t row = 0; row < 100; ++row) {
        const series_point& p = wrong.points[static_cast<std::size_t>(row)];
        EXPECT_EQ(p.value, wrong_by_hand[static_cast<std::size_t>(row)]) << row;
        EXPECT_EQ(p.issue, at(issues, first + row));
        EXPECT_EQ(p.numbers, (list{at(n1, first + row), at(n2, first + row), at(n3, first + row)}));
    }
}

// Runs each of the tests above once per history. They read fields 1 to 3 as digits, so a history
// added here must be of a game with three digits and hold more than 200 draws.
INSTANTIATE_TEST_SUITE_P(shipped, prediction_real_history_test,
                         ::testing::Values("database/basedata0.rec", "database/basedata1.rec"));

// ---------------------------------------------------------------- dan and break groups

TEST_F(magic_kill_test, dan_group_157_hits_by_position_or_once_per_number) {
    // Row 4: the previous draw starts with 4; draw 1 holds 4 and draw 2 follows it.
    struct row {
        list draw;
        bool once;
        std::int32_t hits;
        const char* status;
    };
    // The group is the same in all three rows, since it depends on the draws before. 7 7 2 hits
    // twice by position and once per number, and both are right; 3 4 6 misses, and a wrong row
    // shows an empty status instead of a word.
    const row rows[] = {{{7, 7, 2}, false, 2, "正确"}, {{7, 7, 2}, true, 1, "正确"}, {{3, 4, 6}, false, 0, ""}};
    for (const row& r : rows) {
        // The match at draw 3 adds nothing, because the draw after it is the one judged. That
        // leaves draw 1, whose follower 1 5 7 tallies each of its digits once and so fills the
        // group.
        set_draws({{4, 0, 0}, {1, 5, 7}, {4, 2, 2}, r.draw});
        const group_result g = run_dan_groups(4, 1, 1, 3, r.once);
        ASSERT_EQ(g.d, 1);
        EXPECT_EQ(g.grid.at(5, 1), "1 5 7");
        EXPECT_EQ(g.grid.at(6, 1), std::to_string(r.hits));
        EXPECT_EQ(g.grid.at(4, 1), r.status);
        EXPECT_EQ(g.grid.at(4, 0), "方案1");
        EXPECT_EQ(g.grid.at(5, 0), "3码胆组");
        EXPECT_EQ(g.grid.at(4, 5), r.hits > 0 ? "0" : "1");  // 最大连错
        // The flag for counting a number once becomes the second argument of the condition, 1
        // here, and the digits of the group follow it.
        EXPECT_EQ(dan_condition(g.groups[0][0], true), "e_whzh(0,1,1,5,7)");
        EXPECT_EQ(working_draw_data.RecordCount(), 4);
    }
}

TEST_F(magic_kill_test, break_groups_027_358_1469) {
    for (const auto& [draw, status] : {std::pair<list, std::string>{{0, 3, 1}, ""}, {{0, 2, 5}, "断组成功"}}) {
        // The previous draw starts with 9. Earlier draws with a 9 are followed three times by 0 2
        // 7 and twice by 3 5 8, so the tallies are 3, 2 and 0. The ten digits in that order are
        // cut into groups of 3, 3 and 4.
        set_draws({{9, 1, 1}, {0, 2, 7}, {9, 1, 1}, {0, 2, 7}, {9, 1, 1}, {0, 2, 7}, {9, 1, 1}, {3, 5, 8}, {9, 1, 1},
                   {3, 5, 8}, {9, 1, 1}, draw});
        const group_result g = run_break_groups(12, 1, 1);
        ASSERT_EQ(g.d, 1);
        EXPECT_EQ(g.grid.at(5, 1), "027");
        EXPECT_EQ(g.grid.at(6, 1), "358");
        EXPECT_EQ(g.grid.at(7, 1), "1469");
        // A break succeeds when the draw leaves at least one group untouched. 0 3 1 takes one
        // digit from each group and fails; 0 2 5 has nothing from 1469 and succeeds.
        EXPECT_EQ(g.grid.at(4, 1), status);
        // The three groups are stored as one list of ten digits, so they have to be cut at 3 and 6
        // to build the condition.
        const list& all = g.groups[0][0];
        EXPECT_EQ(break_condition(list(all.begin(), all.begin() + 3), list(all.begin() + 3, all.begin() + 6),
                                  list(all.begin() + 6, all.end())),
                  "fw_ljfs(0,2,7,jgf,3,5,8,jgf,1,4,6,9)");
    }
}

TEST_F(magic_kill_test, scheme_ranges_columns_rows_and_refusals) {
    set_draws({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {0, 1, 2}, {3, 4, 5}});
    working_draw_data.SetRecNo(2);
    EXPECT_EQ(run_dan_groups(1, 1, 6, 3, false).grid.columns, 27);
    // A break scheme takes five columns, one more than a dan scheme, because it shows three
    // groups: 3 + 5 * 5 = 28 against 3 + 4 * 6 = 27.
    EXPECT_EQ(run_break_groups(1, 1, 5).grid.columns, 28);
    const group_result g = run_dan_groups(3, 1, 2, 2, false);  // third newest
    EXPECT_EQ(g.d, 3);
    EXPECT_EQ(g.grid.rows, 8);
    EXPECT_EQ(g.grid.at(1, 4), "预测期");
    EXPECT_EQ(g.grid.at(5, 0), "2码胆组");
    EXPECT_EQ(g.grid.at(8, 0), "方案2");
    // Refused are a range starting below 1, one that runs backwards and one reaching scheme 21.
    // Dan and break runs share these limits.
    for (const auto& [from, to] : {std::pair{0, 3}, {5, 4}, {1, 21}}) {
        EXPECT_THROW((void)run_dan_groups(1, from, to, 3, false), prediction_error);
        EXPECT_THROW((void)run_break_groups(1, from, to), prediction_error);
    }
    EXPECT_THROW((void)run_dan_groups(77, 1, 2, 3, false), prediction_error);
    EXPECT_EQ(working_draw_data.RecordCount(), 5);
    EXPECT_EQ(working_draw_data.RecNo(), 2);
    // Four digits a draw: break groups are refused for the game itself, before the otherwise valid
    // issue and scheme range could matter.
    use_game(4, 0, 9);
    try {
        (void)run_break_groups(1, 1, 5);
        ADD_FAILURE();
    } catch (const prediction_error& e) {
        EXPECT_EQ(std::string(e.what()), "断组只适合数字三玩法，请选择合适的玩法，再查看此功能。");
    }
}

// The values a ticket can take are counted by the engine: it runs on a game and a history.
TEST_F(magic_kill_test, each_magic_category_gives_its_code_name_and_allowed_values) {
    set_draws({{1, 2, 3}, {4, 0, 9}});
    const prediction_condition kill = magic_condition(magic_item(0, 0), 7);
    EXPECT_EQ(kill.code, "e_whzh(0,1,7)");
    EXPECT_EQ(kill.name, "号码<7>是否滤除(结果:0代表滤除,1代表保留)");
    // The condition counts how often the number occurs, each number once at most. A kill therefore
    // allows the result 0 and a keep the result 1, even for a ticket that holds the number twice.
    EXPECT_EQ(kill.values, list{0});
    EXPECT_EQ(magic_condition(magic_item(2, 0), 7).values, list{1});
    tmlszh_fa_data ind = magic_item(1, 0, 3, 6);
    ind.zb_code = "z_kd";
    ind.zb_caption = "跨度";
    const prediction_condition not5 = magic_condition(ind, 5);
    EXPECT_EQ(not5.code, "z_kd");
    EXPECT_EQ(not5.name, "跨度");
    // every span a ticket can have but 5, not only the item's range 3..6 the history reached
    EXPECT_EQ(not5.values, (list{0, 1, 2, 3, 4, 6, 7, 8, 9}));
    // a span of 10 no ticket has kills nothing: no condition
    EXPECT_THROW(magic_condition(ind, 10), prediction_error);
    ind.category = 3;
    EXPECT_EQ(magic_condition(ind, 5).values, list{5});
    // On a game with an extra number an item that reads it makes no condition of the main numbers.
    const std::int32_t extras = extra_count;
    extra_count = 1;
    ind.zb_code = "f_hz";
    ind.zb_caption = "副区和值";
    for (std::uint8_t category : {std::uint8_t{1}, std::uint8_t{3}}) {
        ind.category = category;
        EXPECT_THROW(magic_condition(ind, 5), prediction_error);
    }
    extra_count = extras;
}

// 形成条件组 makes every item's condition in one walk over the tickets: the
// same conditions, in item order, as the items one by one, a kill no ticket
// takes told and left out, a number that is no number of the game skipped.
TEST_F(magic_kill_test, the_group_of_a_run_holds_what_each_item_makes_alone) {
    set_draws({{1, 2, 3}, {4, 0, 9}});
    tmlszh_fa_data span = magic_item(1, 0, 3, 6);
    span.zb_code = "z_kd";
    span.zb_caption = "跨度";
    tmlszh_fa_data sum = magic_item(1, 0, 0, 27);
    sum.zb_code = "z_hz";
    sum.zb_caption = "和值";
    // Item and forecast value go by position: kill 7, span not 5, sum not 0, span not 10, kill 12,
    // span not 9. The span item stands there three times to show that a repeated indicator still
    // gives a condition of its own for each value.
    const std::vector<tmlszh_fa_data> items{magic_item(0, 0), span, sum, span, magic_item(0, 0), span};
    const std::vector<std::int32_t> forecast{7, 5, 0, 10, 12, 9};
    std::uint64_t last_done = 0, last_total = 0;
    const magic_group_outcome made = magic_group_conditions(items, forecast, [&](std::uint64_t done, std::uint64_t total) {
        last_done = done;
        last_total = total;
        return true;
    });
    EXPECT_FALSE(made.stopped);
    // 12 is no digit: skipped; a span of 10 no ticket has: told
    EXPECT_EQ(made.items, (std::vector<std::size_t>{0, 1, 2, 5}));
    ASSERT_EQ(made.conditions.size(), 4u);
    EXPECT_EQ(made.conditions[0].code, "e_whzh(0,1,7)");
    EXPECT_EQ(made.conditions[1].values, (list{0, 1, 2, 3, 4, 6, 7, 8, 9}));
    list sums(27);
    std::iota(sums.begin(), sums.end(), 1);  // 0..27 but 0
    EXPECT_EQ(made.conditions[2].values, sums);
    EXPECT_EQ(made.conditions[3].values, (list{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_NE(made.left_out.find("10"), std::string::npos) << made.left_out;
    EXPECT_EQ(made.left_out.find('\n'), std::string::npos);  // one line: one item
    // the 1,000 tickets of three digits were walked
    EXPECT_EQ(last_total, 1000u);
    EXPECT_EQ(last_done, 1000u);
    for (std::size_t k = 0; k < made.items.size(); ++k) {
        // Entry k of made.items is the position in the input that condition k came from. Skipped
        // items shift the conditions, so item and forecast value must both be looked up through
        // it.
        const prediction_condition alone = magic_condition(items[made.items[k]], forecast[made.items[k]]);
        EXPECT_EQ(made.conditions[k].code, alone.code);
        EXPECT_EQ(made.conditions[k].name, alone.name);
        EXPECT_EQ(made.conditions[k].values, alone.values);
    }
    // Stopped while it walks a new history: nothing made, nothing told.
    set_draws({{1, 2, 3}, {4, 0, 8}});
    const magic_group_outcome stopped_fresh =
        magic_group_conditions(items, forecast, [](std::uint64_t, std::uint64_t) { return false; });
    EXPECT_TRUE(stopped_fresh.stopped);
    EXPECT_TRUE(stopped_fresh.conditions.empty());
    EXPECT_TRUE(stopped_fresh.left_out.empty());
}

TEST(magic_conditions, dan_and_break_groups_become_their_conditions) {
    const prediction_condition dan = dan_group_condition(list{1, 5, 7}, 3, true);
    EXPECT_EQ(dan.code, "e_whzh(0,1,1,5,7)");
    EXPECT_EQ(dan.name, "3码胆组(1 5 7)(重复号不累加)");
    // A dan group asks for at least one of its numbers, so the allowed results run from 1 to the
    // group's size. The name carries the note on repeats only when each number counts once.
    EXPECT_EQ(dan.values, (list{1, 2, 3}));
    // Every value is followed by a space, the last one too, so the line ends in a blank that is
    // part of the expected text.
    EXPECT_EQ(condition_line(dan), "3码胆组(1 5 7)(重复号不累加) 取值：1 2 3 ");
    EXPECT_EQ(dan_group_condition(list{4}, 1, false).code, "e_whzh(0,0,4)");
    const prediction_condition brk = break_group_condition(list{0, 2, 7, 3, 5, 8, 1, 4, 6, 9});
    EXPECT_EQ(brk.code, "fw_ljfs(0,2,7,jgf,3,5,8,jgf,1,4,6,9)");
    EXPECT_EQ(brk.name, "分位不定位垃圾复式(027,358,1469)");
    EXPECT_EQ(condition_line(brk), "分位不定位垃圾复式(027,358,1469) 取值：1 ");
}

// Where the numbers reach 10 the conditions count whole numbers (e_hmzh),
// not last digits (e_whzh would take 14 and 24 for 4), and write them with
// two digits.
TEST(magic_conditions, on_a_game_whose_numbers_reach_ten_they_count_whole_numbers) {
    const std::int32_t saved_min = main_min, saved_max = main_max;
    main_min = 1;
    main_max = 33;
    const prediction_condition kill = magic_condition(magic_item(0, 0), 4);
    const prediction_condition dan = dan_group_condition(list{4, 14, 27}, 3, true);
    // The range of numbers is a global, so it is put back as soon as both conditions are built.
    // The checks below work on finished texts and no longer need it.
    main_min = saved_min;
    main_max = saved_max;
    EXPECT_EQ(kill.code, "e_hmzh(0,4)");
    EXPECT_EQ(kill.name, "号码<04>是否滤除(结果:0代表滤除,1代表保留)");
    EXPECT_EQ(kill.values, list{0});
    // The code takes the plain numbers and has no argument for repeats, while the name is for
    // reading and pads to two digits: 4 in the code, 04 in the name.
    EXPECT_EQ(dan.code, "e_hmzh(0,4,14,27)");
    EXPECT_EQ(dan.name, "3码胆组(04 14 27)(重复号不累加)");
    EXPECT_EQ(dan.values, (list{1, 2, 3}));
}

// 双色球, issues 1..5 (six reds, the blue after them):
//   1: 01 05 09 14 22 30   2: 02 05 11 19 27 33   3: 01 03 14 20 25 31
//   4: 06 10 12 18 29 32   5: 03 08 13 21 26 33
// Kill z_num2-4: 1 (drawn: wrong), 1 (right), -1 (无效), 6 (drawn: wrong),
// 4 (right): 2 right of 4 judged, 50%; the runs over the judged rows
// wrong, right, wrong, right. Keep z_num1-1: 0 (无效), 1, 0 (无效), 5, 2, none
// drawn: 0 of 3. The forecast row (every field 0) gives -4 and -1: 无效.
TEST_F(magic_kill_test, a_number_that_is_no_number_of_the_game_is_judged_on_no_row) {
    use_game(6, 1, 33, 1);
    set_draws({{1, 5, 9, 14, 22, 30, 7},
               {2, 5, 11, 19, 27, 33, 16},
               {1, 3, 14, 20, 25, 31, 3},
               {6, 10, 12, 18, 29, 32, 11},
               {3, 8, 13, 21, 26, 33, 2}});
    const tmlszh_fa s = scheme_of({formula_item(0, "z_num2-4"), formula_item(2, "z_num1-1")});
    const magic_kill_result r = run_magic_kill(s, 1, false);
    ASSERT_EQ(r.d, 5);
    const std::array<std::array<const char*, 2>, 6> status{{
        {"错误", "无效"},
        {"正确", "错误"},
        {"无效", "无效"},
        {"错误", "错误"},
        {"正确", "错误"},
        {"无效", "无效"},  // the forecast row
    }};
    for (std::int32_t row = 1; row <= 6; ++row)
        for (std::int32_t i = 0; i < 2; ++i)
            EXPECT_EQ(r.grid.at(5 + 3 * i, row), status[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(i)])
                << row << " " << i;
    // The accuracy divides by the judged rows and not by all five: 2 of 4 is 50%, where 2 of 5
    // would give 40%.
    EXPECT_EQ(r.grid.at(5, 7), "50%");
    EXPECT_EQ(r.grid.at(5, 8), "1");
    EXPECT_EQ(r.grid.at(5, 9), "1");
    EXPECT_EQ(r.grid.at(8, 7), "0%");
    EXPECT_EQ(r.grid.at(8, 8), "0");
    // A 无效 row neither adds to a run nor breaks it. The keep item is wrong in rows 2, 4 and 5, and
    // skipping row 3 joins them into a run of 3.
    EXPECT_EQ(r.grid.at(8, 9), "3");
    EXPECT_EQ(r.right_counts, (list{2, 0}));
    EXPECT_EQ(r.judged_counts, (list{4, 3}));
    // An item is wrong only where it was judged: 1, 1, 0, 2, 1.
    const std::optional<prediction_series> w = magic_wrong_series(r);
    ASSERT_TRUE(w);
    std::vector<std::int32_t> wrong;
    for (const series_point& p : w->points) wrong.push_back(p.value);
    EXPECT_EQ(wrong, (list{1, 1, 0, 2, 1}));
    // The forecast hands over nothing it would kill or keep.
    EXPECT_FALSE(magic_value_counts(s.items[0], r.values.back()[0]));
    EXPECT_FALSE(magic_value_counts(s.items[0], 0));
    EXPECT_FALSE(magic_value_counts(s.items[0], 34));
    EXPECT_TRUE(magic_value_counts(s.items[0], 33));
    // An indicator item is not held to the game's numbers 1 to 33, so 0 passes here although a
    // kill of the number 0 does not.
    EXPECT_TRUE(magic_value_counts(formula_item(1, "0", "z_hz", "和值"), 0));
}

// 福彩3D's numbers are the digits 0..9: a kill of 12 names nothing there either.
TEST_F(magic_kill_test, on_a_digit_game_a_value_above_nine_is_judged_on_no_row) {
    set_draws({{1, 2, 3}, {7, 2, 3}, {0, 5, 5}});
    // z_num1+5: 6 (right), 12 (无效), 5 (drawn: wrong)
    const magic_kill_result r = run_magic_kill(scheme_of({formula_item(0, "z_num1+5")}), 1, false);
    EXPECT_EQ(r.grid.at(5, 1), "正确");
    EXPECT_EQ(r.grid.at(5, 2), "无效");
    EXPECT_EQ(r.grid.at(5, 3), "错误");
    EXPECT_EQ(r.grid.at(5, 5), "50%");
    EXPECT_TRUE(magic_value_counts(formula_item(0, "0"), 0));
    EXPECT_FALSE(magic_value_counts(formula_item(0, "0"), 10));
}

// An indicator kill of a value no ticket takes names nothing: it is no right
// kill (无效, judged on no row), so it cannot show 正确率 100%. On 双色球 the
// red sum runs 21 (01..06) to 183 (28..33) and the count of odd reds 0..6; on
// 福彩3D the sum 0..27. A value a ticket takes is judged as before.
TEST_F(magic_kill_test, an_indicator_kill_of_a_value_no_ticket_takes_is_no_right_kill) {
    struct row {
        const char* game;
        const char* code;
        const char* killed;  // a constant formula: the same kill on every row
        const char* status;  // of every history row
        const char* accuracy;
        std::pair<std::int32_t, std::int32_t> range;  // what 取值范围 opens at
    };
    // The kills are chosen around the ends of each indicator's range: 184 lies just above 183, 7
    // above 6 and 28 above 27, while 21, 6 and 27 are the ends themselves and still count.
    const row rows[] = {
        {"ssq", "z_hz", "9", "无效", "0%", {21, 183}},
        {"ssq", "z_hz", "184", "无效", "0%", {21, 183}},
        {"ssq", "z_hz", "21", "正确", "100%", {21, 183}},  // drawn sums 81 and 97
        {"ssq", "z_jsgs", "7", "无效", "0%", {0, 6}},
        {"ssq", "z_jsgs", "6", "正确", "100%", {0, 6}},  // 3 and 5 odd reds drawn
        {"fc3d", "z_hz", "28", "无效", "0%", {0, 27}},
        {"fc3d", "z_hz", "27", "正确", "100%", {0, 27}},  // drawn sums 6 and 12
    };
    for (const row& r : rows) {
        SCOPED_TRACE(std::string(r.game) + " " + r.code + " kill " + r.killed);
        if (std::string_view(r.game) == "ssq") {
            use_game(6, 1, 33, 1);
            set_draws({{1, 5, 9, 14, 22, 30, 7}, {2, 5, 11, 19, 27, 33, 16}});
        } else {
            use_game(3, 0, 9);
            set_draws({{1, 2, 3}, {3, 4, 5}});
        }
        tmlszh_fa_data item = formula_item(1, r.killed, r.code, "指标");
        // The item's own range is made wide enough to hold every killed value, so a 无效 below comes
        // from what tickets can take and not from the range set on the item.
        item.qz_from = 0;
        item.qz_to = 2000;
        const magic_kill_result res = run_magic_kill(scheme_of({item}), 1, false);
        ASSERT_EQ(res.d, 2);
        EXPECT_EQ(res.grid.at(5, 1), r.status);
        EXPECT_EQ(res.grid.at(5, 2), r.status);
        // Row 4 is the accuracy after the header, two draws and the forecast. When no row was
        // judged it is 0 of 0, which must read 0% and not 100%.
        EXPECT_EQ(res.grid.at(5, 4), r.accuracy);
        EXPECT_EQ(magic_indicator_range(r.code), std::optional(r.range));
    }
}

TEST(random_formulas, six_terms_in_range_and_two_draws_differ) {
    // A fixed seed keeps the run repeatable. Both formulas come from the same source, so they
    // differ because its state moves on with each call.
    random_formula_source src(42);
    const std::string a = src.item_formula(0, 27);
    const std::string b = src.item_formula(0, 27);
    EXPECT_NE(a, b);
    EXPECT_TRUE(a.starts_with("[q]((")) << a;
    // The tail maps the sum into the wanted range: the modulus is 27 - 0 + 1 = 28 and the lower
    // end is added back, so a sum of 30 becomes 2.
    EXPECT_TRUE(a.ends_with("))%28+0")) << a;
    EXPECT_NE(a.find("*ref(z_hw,6))"), std::string::npos);
    EXPECT_EQ(std::count(a.begin(), a.end(), '+'), 6);  // five joins and the offset
}

}  // namespace
}  // namespace luvaro

// ---------------------------------------------------------------- series for the analysis view

namespace luvaro {
namespace {

TEST_F(magic_kill_test, the_wrong_count_series_counts_the_items_wrong_per_row_under_their_scheme_numbers) {
    set_draws({{1, 1, 1}, {2, 2, 2}, {3, 7, 9}, {4, 5, 6}});
    tmlszh_fa_data off = formula_item(0, "1");
    off.enabled = false;
    // kill 7 and keep 5, items 1 and 3 of the scheme
    const tmlszh_fa s = scheme_of({formula_item(0, "7"), off, formula_item(2, "5")});
    const magic_kill_result r = run_magic_kill(s, 2, false);
    ASSERT_EQ(r.d, 3);
    const std::optional<prediction_series> w = magic_wrong_series(r);
    ASSERT_TRUE(w);
    // The caption lists the places in the scheme, so the disabled second item leaves a gap: 1,3
    // and not 1,2.
    EXPECT_EQ(w->caption, "魔力杀组合（方案：1,3）历史容错情况（即错误个数）");
    // 2-2-2: keep 5 wrong; 3-7-9: both wrong; 4-5-6: both right
    const list issues = {2, 3, 4}, wrong = {1, 2, 0};
    const std::vector<list> numbers = {{2, 2, 2}, {3, 7, 9}, {4, 5, 6}};
    ASSERT_EQ(w->points.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(w->points[i].issue, issues[i]);
        EXPECT_EQ(w->points[i].numbers, numbers[i]);
        EXPECT_EQ(w->points[i].value, wrong[i]);
    }
    // no enabled item: nothing to chart
    tmlszh_fa none = s;
    // With every item switched off the run itself still works, but the series is absent rather
    // than a row of zeros, which would read as a chart without errors.
    for (tmlszh_fa_data& d : none.items) d.enabled = false;
    EXPECT_FALSE(magic_wrong_series(run_magic_kill(none, 2, false)));
}

TEST_F(magic_kill_test, dan_columns_chart_a_status_or_hit_column_and_refuse_the_others) {
    set_draws({{4, 0, 0}, {1, 5, 7}, {4, 2, 2}, {3, 4, 6}, {1, 2, 3}, {0, 0, 0}, {5, 5, 5}, {7, 7, 2}, {2, 9, 9}});
    // Schemes 3 to 7 are five, so the grid has 3 + 4 * 5 = 23 columns and the last one, 22, is the
    // hit column of scheme 7. The column gives the place in the run, and the first scheme of the
    // run must be added to name it.
    const group_result g = run_dan_groups(4, 3, 7, 3, false);
    ASSERT_EQ(g.d, 6);
    // the second scheme of 3..7 is scheme 4: status column 8, hit column 10
    const prediction_series hits = dan_column_series(g, 10);
    EXPECT_EQ(hits.caption, "3码胆组(方案4)命中个数");
    const prediction_series status = dan_column_series(g, 8);
    EXPECT_EQ(status.caption, "3码胆组(方案4)方案状态(0代表错误，1代表正确)");
    ASSERT_EQ(hits.points.size(), 6u);
    ASSERT_EQ(status.points.size(), 6u);
    for (std::int32_t row = 1; row <= 6; ++row) {
        const auto i = static_cast<std::size_t>(row - 1);
        EXPECT_EQ(hits.points[i].value, std::stoi(g.grid.at(10, row))) << row;
        EXPECT_EQ(status.points[i].value, g.grid.at(8, row).empty() ? 0 : 1) << row;
        EXPECT_EQ(hits.points[i].issue, std::stoi(g.grid.at(1, row)));
    }
    // separators, dan groups, the first three columns and columns past the
    // last scheme are no status or hit columns
    for (const std::int32_t col : {0, 2, 3, 5, 7, 9, 11, 24, 26}) {
        try {
            dan_column_series(g, col);
            ADD_FAILURE() << col;
        } catch (const prediction_error& e) {
            EXPECT_EQ(std::string(e.what()),
                      "只能针对方案状态列或者命中个数列的数据进行分析！请先将鼠标移到这些列上再进行此项操作。");
        }
    }
    EXPECT_EQ(dan_column_series(g, 22).caption, "3码胆组(方案7)命中个数");
}

TEST_F(magic_kill_test, group_wrong_series_count_empty_statuses_with_their_captions) {
    // 1 5 7 against 3-4-6: wrong
    set_draws({{4, 0, 0}, {1, 5, 7}, {4, 2, 2}, {3, 4, 6}});
    const prediction_series dan = group_wrong_series(run_dan_groups(4, 1, 1, 3, false));
    EXPECT_EQ(dan.caption, "3码胆组(方案1至方案1)历史容错情况(即错误个数)");
    ASSERT_EQ(dan.points.size(), 1u);
    EXPECT_EQ(dan.points[0].value, 1);
    EXPECT_EQ(dan.points[0].issue, 4);
    EXPECT_EQ(dan.points[0].numbers, (list{3, 4, 6}));

    // The same history as in the break group test gives 027, 358 and 1469. 0 3 1 touches all three
    // and counts one wrong scheme; 0 2 5 spares the last group and counts none.
    for (const auto& [draw, wrong] : {std::pair<list, std::int32_t>{{0, 3, 1}, 1}, {{0, 2, 5}, 0}}) {
        set_draws({{9, 1, 1}, {0, 2, 7}, {9, 1, 1}, {0, 2, 7}, {9, 1, 1}, {0, 2, 7}, {9, 1, 1}, {3, 5, 8},
                   {9, 1, 1}, {3, 5, 8}, {9, 1, 1}, draw});
        const prediction_series brk = group_wrong_series(run_break_groups(12, 1, 1));
        EXPECT_EQ(brk.caption, "断组方案组(方案1至方案1)历史容错情况(即错误个数)");
        ASSERT_EQ(brk.points.size(), 1u);
        EXPECT_EQ(brk.points[0].value, wrong);
    }
}

TEST(break_single_condition, columns_pick_their_scheme_and_typed_groups_become_the_condition) {
    // Each break scheme has five columns from 3 on: 3 to 7 are the first, 8 to 12 the second. The
    // leading columns fall to the first scheme, and 13 lies past the second, so it names none.
    const std::pair<std::int32_t, std::optional<std::int32_t>> cols[] = {
        {0, 0}, {2, 0}, {7, 0}, {8, 1}, {12, 1}, {13, std::nullopt}};
    for (const auto& [col, s] : cols) EXPECT_EQ(break_scheme_of_column(col, 2), s) << col;

    // Spaces around a typed group are dropped. The last argument turns the condition round: false
    // allows the result 1, true allows 0.
    const prediction_condition drop = typed_break_condition("027", " 358 ", "1469", false);
    EXPECT_EQ(drop.code, "fw_ljfs(0,2,7,jgf,3,5,8,jgf,1,4,6,9)");
    EXPECT_EQ(drop.name, "分位不定位垃圾复式(027,358,1469)");
    EXPECT_EQ(drop.values, list{1});
    EXPECT_EQ(single_condition_line(drop, true), "分位不定位垃圾复式(027,358,1469) 容错 取值: 1");
    // The three groups need not cover all ten digits, and their sizes are free: one, one and two
    // digits are accepted.
    const prediction_condition keep = typed_break_condition("9", "0", "12", true);
    EXPECT_EQ(keep.code, "fw_ljfs(9,jgf,0,jgf,1,2)");
    EXPECT_EQ(keep.values, list{0});
    EXPECT_EQ(single_condition_line(keep, false), "分位不定位垃圾复式(9,0,12) 取值: 0");
    // Refused in turn: an empty group, a letter, a space between digits, a digit typed twice in
    // one group, and a group of blanks that is empty once trimmed.
    for (const auto& bad : {std::array<const char*, 3>{"", "358", "1469"}, {"0a7", "358", "1469"},
                            {"0 7", "358", "1469"}, {"027", "355", "1469"}, {"027", "358", "  "}})
        EXPECT_THROW(typed_break_condition(bad[0], bad[1], bad[2], false), prediction_error) << bad[0] << bad[1];
}

}  // namespace
}  // namespace luvaro

namespace luvaro {
namespace {

TEST(dan_cells, each_number_is_marked_when_the_row_draws_it) {
    const list drawn = {7, 7, 2};
    // The cell's text is split at spaces and each number looked up in the draw. A number drawn
    // twice, like 7 here, is still one glyph with one mark.
    EXPECT_EQ(dan_cell_glyphs("1 5 7", drawn),
              (std::vector<dan_glyph>{{"1", false}, {"5", false}, {"7", true}}));
    EXPECT_EQ(dan_cell_glyphs(" 2 7 ", drawn), (std::vector<dan_glyph>{{"2", true}, {"7", true}}));
    // the forecast row has no draw; two-digit numbers are compared whole
    EXPECT_EQ(dan_cell_glyphs("0 2", {}), (std::vector<dan_glyph>{{"0", false}, {"2", false}}));
    // Comparing by text would mark the 1, since it is part of 12; the numbers are compared as
    // values.
    EXPECT_EQ(dan_cell_glyphs("1 12", list{12, 3}), (std::vector<dan_glyph>{{"1", false}, {"12", true}}));
    EXPECT_TRUE(dan_cell_glyphs("", drawn).empty());
}

}  // namespace
}  // namespace luvaro
