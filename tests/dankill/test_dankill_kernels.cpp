// The backtests of the dan and kill panels on small hand-made histories: the
// judgement of each panel, the grid's layout, the lists, the accuracy, the
// formula errors and their messages, refused inputs, a stop, and the
// working history left exactly as found on every way out.
#include <gtest/gtest.h>

#include "dankill/dankill_kernels.h"
#include "data/data_globals.h"
#include "indicators/indicator_globals.h"
#include "platform/errors.h"
#include "hand_draws_fixture.h"
#include "support/fc3d_history.h"
#include "support/test_support.h"

namespace luvaro {
namespace {

using draw = std::array<int, 3>;

// Each test fills the global working history through history(), where the first draw becomes issue
// 2024001 and later ones follow in order, so a start issue picks the row the backtest begins at. A
// test that moves the cursor or appends a row must do so after history().
class DankillKernels : public test::hand_draws_test {
protected:
    // The optional is dereferenced unchecked: a default observer requests no stop, and refused
    // input throws instead of giving an empty optional.
    panel_run_result run(panel_kind kind, std::vector<std::string> formulas, std::string start, int mode = 0) {
        panel_run_input in;
        in.kind = kind;
        in.formulas = std::move(formulas);
        in.start_issue = std::move(start);
        in.list_mode = mode;
        return *run_panel(in, run_observer{});
    }
    panel_run_result run_input(const panel_run_input& in) { return *run_panel(in, run_observer{}); }
};

TEST_F(DankillKernels, KillGridOfOneIssue) {
    // The run starts at the second draw, so 999 is history the formulas could look back on but
    // gets no grid row.
    history({{9, 9, 9}, {1, 2, 3}});
    const panel_run_result r = run(panel_kind::hmsh, {"12", "4"}, "2024002");
    const grid_model& g = r.grid;
    ASSERT_EQ(g.rows, 5);  // header, the issue, the forecast row, header, accuracy
    // Ten columns: three fixed ones, one per formula, then the list and four summary columns.
    // Tests with another number of formulas shift the summary columns by the difference.
    ASSERT_EQ(g.cols, 2 + 8);
    EXPECT_EQ(g.at(0, 3), "公式1");
    EXPECT_EQ(g.at(0, 5), "杀号列表");
    EXPECT_EQ(g.at(3, 9), "杀错的号码");
    EXPECT_EQ(g.at(1, 0), "1");
    EXPECT_EQ(g.at(1, 1), "2024002");
    EXPECT_EQ(g.at(1, 2), "123");
    EXPECT_EQ(g.at(1, 3), "12");  // "12" occurs in 123: killed wrongly
    EXPECT_EQ(g.at(1, 4), "4    正确");
    // List mode 0 sorts by value and puts a blank before each number, so 4 comes before 12
    // although its formula is second.
    EXPECT_EQ(g.at(1, 5), " 4 12");
    // The four summary cells are the count of wrong formulas, their positions counted from 1, the
    // count of wrongly killed numbers, and those numbers. Both lists end each item with a comma.
    EXPECT_EQ(g.at(1, 6), "1");
    EXPECT_EQ(g.at(1, 7), "1,");
    EXPECT_EQ(g.at(1, 8), "1");
    EXPECT_EQ(g.at(1, 9), "12,");
    EXPECT_EQ(g.at(2, 0), "");
    EXPECT_EQ(g.at(2, 1), "预测期");
    EXPECT_EQ(g.at(2, 3), "12");
    EXPECT_EQ(g.at(4, 1), "正确率(%)");
    EXPECT_EQ(g.at(4, 3), "0");
    EXPECT_EQ(g.at(4, 4), "100");
    EXPECT_EQ(r.issues, 1);
    EXPECT_EQ(r.rights, (std::vector<std::int32_t>{0, 1}));
    EXPECT_EQ(r.message, "");
}

TEST_F(DankillKernels, AllRightRowsCountZero) {
    history({{1, 2, 3}});
    const panel_run_result r = run(panel_kind::hmsh, {"4", "5"}, "2024001");
    EXPECT_EQ(r.grid.at(1, 6), "0");
    EXPECT_EQ(r.grid.at(1, 7), "");
    EXPECT_EQ(r.grid.at(1, 8), "0");
    EXPECT_EQ(r.grid.at(1, 9), "");
}

TEST(DankillAccuracy, RoundsTiesToEvenOnIntegers) {
    struct row {
        std::int32_t rights, n;
        const char* text;
    };
    // The ties are the cases over 2000: 1/2000 is 0.05% and goes to 0, 5/2000 is 0.25% and goes to
    // 0.2, 3/2000 is 0.15% and goes to 0.2, 7/2000 is 0.35% and goes to 0.4. Values such as 0.15
    // have no exact binary form, so rounding a floating-point percentage could fall on either
    // side. A whole result drops its decimal.
    for (const row& c : std::vector<row>{{6, 7, "85.7"}, {2, 3, "66.7"}, {0, 5, "0"}, {1, 2000, "0"}, {5, 2000, "0.2"},
                                          {3, 2000, "0.2"}, {7, 2000, "0.4"}, {1, 3, "33.3"}, {4, 4, "100"}}) {
        EXPECT_EQ(accuracy_text(c.rights, c.n), c.text) << c.rights << "/" << c.n;
    }
}

TEST_F(DankillKernels, ListModesOrderByValueOrCount) {
    history({{0, 0, 0}});
    // 5 is produced twice and 7 once. Mode 0 goes by value, mode 1 by rising count (7 first), mode
    // 2 by falling count (5 first). Modes 1 and 2 put the blank after the number, not before it.
    const std::vector<std::string> fs{"5", "5", "7"};
    EXPECT_EQ(run(panel_kind::hmsh, fs, "2024001", 0).lists.back(), " 5 7");
    EXPECT_EQ(run(panel_kind::hmsh, fs, "2024001", 1).lists.back(), "7 5 ");
    EXPECT_EQ(run(panel_kind::hmsh, fs, "2024001", 2).lists.back(), "5 7 ");
}

TEST_F(DankillKernels, ValuesOutsideTheRangesShowButAreNotListed) {
    history({{1, 2, 3}});
    const panel_run_result r0 = run(panel_kind::hmsh, {"50", "-1", "1000", "3"}, "2024001", 0);
    EXPECT_EQ(r0.grid.at(2, 3), "50");
    EXPECT_EQ(r0.grid.at(2, 4), "-1");
    EXPECT_EQ(r0.grid.at(2, 5), "1000");
    EXPECT_EQ(r0.lists.back(), " 3");
    // 3 occurs in 123 but only 0..49 are numbers that can be killed wrongly.
    EXPECT_EQ(r0.grid.at(1, 4 + 7), "3,");
    // Mode 2 has a wider range than mode 0: 50 is listed here but not above, while -1 and 1000
    // stay out of both. With equal counts the smaller value comes first.
    EXPECT_EQ(run(panel_kind::hmsh, {"50", "-1", "1000", "3"}, "2024001", 2).lists.back(), "3 50 ");
}

TEST_F(DankillKernels, StartAtTheFirstIssueCoversTheWholeHistory) {
    std::vector<draw> draws;
    for (int i = 0; i < 30; ++i) draws.push_back({i % 10, (i * 3) % 10, (i * 7) % 10});
    history(draws);
    // ref(z_hw,1) reads one issue back, which the first issue does not have, so values[0][0] is
    // left unchecked. Index 30 is the forecast row, one past the thirty issues.
    const panel_run_result r = run(panel_kind::hmsh, {"ref(z_hw,1)"}, "2024001");
    EXPECT_EQ(r.issues, 30);
    EXPECT_EQ(r.grid.rows, 34);
    // The second issue reads the first draw's sum tail, 0.
    EXPECT_EQ(r.values[0][1], 0);
    EXPECT_EQ(r.values[0][30], (9 + 7 + 3) % 10);  // the forecast row reads the last draw
}

TEST_F(DankillKernels, AnOldForecastRowIsReplacedAndNoneIsLeft) {
    history({{1, 2, 3}, {4, 5, 6}});
    // Plants a leftover forecast row whose first number is 7. If the run reused it, z_num1 would
    // give 7 in the forecast row instead of 0, and if it took it for a draw, the grid would gain a
    // row.
    working_draw_data.Append();
    working_draw_data.SetFieldValue(0, forecast_issue);
    working_draw_data.SetFieldValue(1, 7);
    working_draw_data.SetRecNo(1);
    const panel_run_result r = run(panel_kind::hmsh, {"z_num1"}, "2024001");
    EXPECT_EQ(r.grid.rows, 2 + 4);
    EXPECT_EQ(r.values[0][2], 0);  // the new forecast row is zero in every field
    // Three rows went in and two remain: the planted row is gone as well as the run's own, and the
    // cursor is back where the test set it.
    EXPECT_EQ(working_draw_data.RecordCount(), 2);
    EXPECT_EQ(working_draw_data.RecNo(), 1);
}

TEST_F(DankillKernels, DanPanelCountsFoundNumbersRight) {
    // The judgement is the reverse of the kill panels: 0 occurs in 055 and is right, 7 does not
    // and is wrong. The summary columns therefore count the right formulas and numbers.
    history({{0, 5, 5}});
    const panel_run_result r = run(panel_kind::hmtd, {"0", "7"}, "2024001");
    const grid_model& g = r.grid;
    ASSERT_EQ(g.cols, 10);
    EXPECT_EQ(g.at(0, 5), "定胆列表");
    EXPECT_EQ(g.at(1, 3), "0    正确");
    EXPECT_EQ(g.at(1, 4), "7");
    EXPECT_EQ(g.at(1, 6), "1");   // 胆对的公式个数
    EXPECT_EQ(g.at(1, 7), "1,");  // 胆对的公式序号
    EXPECT_EQ(g.at(1, 8), "1");
    EXPECT_EQ(g.at(1, 9), "0,");  // 胆对的号码
    const panel_run_result none = run(panel_kind::hmtd, {"7"}, "2024001");
    // With one formula the list moves to column 4 and the count to column 5.
    EXPECT_EQ(none.grid.at(1, 5), "0");  // the count is written even when 0
}

TEST_F(DankillKernels, FormulaErrorsGiveNoValueAndOneMessage) {
    history({{1, 2, 3}, {3, 4, 5}});
    // The broken second formula does not stop the run; the first is still evaluated. The three
    // values per formula are the two issues and the forecast row.
    const panel_run_result r = run(panel_kind::hmsh, {"1", "nosuch("}, "2024001");
    // no value at any issue: shown as such, judged nowhere
    EXPECT_EQ(r.values[1], (std::vector<std::int32_t>{no_value, no_value, no_value}));
    EXPECT_EQ(r.grid.at(1, 4), "公式有误");
    EXPECT_EQ(r.grid.at(3, 4), "公式有误");
    // the message gives the reason: the compiler's, or that the formula is blank
    EXPECT_EQ(r.message, "第2条公式有误：“(”没有与之对应的“)”");
    // Messages are compared byte for byte, so the half-width colon here and the full-width one in
    // the next line both matter.
    EXPECT_EQ(run(panel_kind::hmtd, {"1", ""}, "2024001").message, "第2条公式有误:公式是空的");
    EXPECT_EQ(run(panel_kind::hmsh, {"[q]", "1"}, "2024001").message, "第1条公式有误：你还未输入公式");
    panel_run_input in;
    in.kind = panel_kind::ddtj;
    in.formulas = {"1", "nosuch("};
    in.start_issue = "2024001";
    // The ddtj panel names the formula but gives no reason, unlike the panels above.
    EXPECT_EQ(run_input(in).message, "第2条公式有误!");
}

TEST_F(DankillKernels, OnlyTheFailingPeriodsOfAFormulaGiveNoValue) {
    // 100 / (z_num1 - 1) divides by zero where the first number is 1.
    history({{1, 2, 3}, {3, 4, 5}, {1, 0, 0}, {6, 0, 0}});
    const panel_run_result r = run(panel_kind::hmsh, {"100/(z_num1-1)"}, "2024001");
    // The first numbers 1, 3, 1, 6 give an error, 100/2 = 50, an error and 100/5 = 20; the
    // forecast row is all zeros, hence 100/(0-1) = -100.
    EXPECT_EQ(r.values[0], (std::vector<std::int32_t>{no_value, 50, no_value, 20, -100}));
    EXPECT_EQ(r.grid.at(1, 3), "公式有误");
    EXPECT_EQ(r.grid.at(2, 3), "50    正确");
    // Issues without a value are left out of the number judged, so accuracy is taken over two
    // issues, not four. The forecast row is not judged either.
    EXPECT_EQ(r.judged, (std::vector<std::int32_t>{2}));
    EXPECT_EQ(r.message, "第1条公式有误：除数为零");
}

TEST_F(DankillKernels, InterpretedFormulasRunOverTheSameRange) {
    history({{1, 2, 3}, {3, 4, 5}});
    // The [q] prefix picks the interpreter. With the usual precedence the values would be 7, 9 and
    // 6; the expected 9, 15 and 6 tell the two apart.
    const panel_run_result r = run(panel_kind::hmsh, {"[q]z_num1+2*3"}, "2024001");
    // Left to right, no precedence: (z_num1 + 2) * 3.
    EXPECT_EQ(r.values[0], (std::vector<std::int32_t>{9, 15, 6}));
}

TEST_F(DankillKernels, RefusedInputsChangeNothing) {
    history({{1, 2, 3}, {4, 5, 6}});
    working_draw_data.SetRecNo(1);
    panel_run_input in;
    in.kind = panel_kind::hmsh;
    in.formulas = {"1"};
    // None of these names an issue of the history. The cursor stands on record 1, so a refusal
    // that had already moved it would show.
    for (const char* start : {"2023999", "abc", "", "2111111111"}) {
        in.start_issue = start;
        EXPECT_THROW(run_panel(in, run_observer{}), error) << start;
        EXPECT_EQ(working_draw_data.RecordCount(), 2);
        EXPECT_EQ(working_draw_data.RecNo(), 1);
    }
    in.start_issue = "2024001";
    in.formulas.clear();
    EXPECT_THROW(run_panel(in, run_observer{}), error);
    in.kind = panel_kind::selfsh;
    in.formulas = {"1"};
    // A broken kill formula costs its own column, but a broken indicator leaves nothing to judge
    // against, so the whole run is refused.
    in.selfsh_code = "nosuch(";
    EXPECT_THROW(run_panel(in, run_observer{}), error);
    EXPECT_EQ(working_draw_data.RecordCount(), 2);
}

TEST_F(DankillKernels, AnEmptyHistoryRunsNothing) {
    history({});
    panel_run_input in;
    in.formulas = {"1"};
    // An empty history still gives a result, with an empty grid. An optional without a value means
    // a stop, so callers can tell the two apart.
    const auto r = run_panel(in, run_observer{});
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->grid.rows, 0);
    EXPECT_EQ(working_draw_data.RecordCount(), 0);
}

TEST_F(DankillKernels, AStopLeavesTheHistoryAsFound) {
    history({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    working_draw_data.SetRecNo(2);
    int reports = 0;
    run_observer stop;
    stop.progress = [&](std::int64_t, std::int64_t) { ++reports; };
    // The stop is asked for after the second progress report, when the run is already under way.
    // Three records and the cursor on 2 afterwards show that no forecast row stays behind.
    stop.stop_requested = [&] { return reports >= 2; };
    panel_run_input in;
    in.kind = panel_kind::hmsh;
    in.formulas = {"1", "2", "3"};
    in.start_issue = "2024001";
    EXPECT_FALSE(run_panel(in, stop).has_value());
    EXPECT_EQ(working_draw_data.RecordCount(), 3);
    EXPECT_EQ(working_draw_data.RecNo(), 2);
}

TEST_F(DankillKernels, TailsAndExtrasPanels) {
    // This panel works on last digits: 11, 22, 35 become 1, 2, 5, and column 2 shows these instead
    // of the draw. Killing 2 is therefore wrong and killing 4 right.
    history({{11, 22, 35}});
    const panel_run_result sw = run(panel_kind::hmsw, {"2", "4"}, "2024001");
    EXPECT_EQ(sw.grid.at(1, 2), "1 2 5 ");
    EXPECT_EQ(sw.grid.at(1, 3), "2");
    EXPECT_EQ(sw.grid.at(1, 4), "4    正确");
    EXPECT_EQ(sw.grid.at(1, 7), "1 ");  // 杀错的公式序号, each followed by a blank
    EXPECT_EQ(sw.grid.at(1, 9), "2 ");
}

TEST_F(DankillKernels, SelfKillJudgesAgainstTheIndicator) {
    history({{1, 2, 3}, {4, 5, 6}});
    panel_run_input in;
    in.kind = panel_kind::selfsh;
    in.formulas = {"6", "15", "nosuch("};
    in.start_issue = "2024001";
    in.selfsh_code = "z_hz";
    // The indicator z_hz is the sum of the draw, 6 and then 15, so the first two formulas are each
    // wrong at one issue and right at the other. Its value takes column 3 and pushes the formulas
    // to column 4.
    const panel_run_result r = run_input(in);
    const grid_model& g = r.grid;
    ASSERT_EQ(g.cols, 3 + 7);
    EXPECT_EQ(g.at(0, 3), "指标z_hz");
    EXPECT_EQ(g.at(0, 7), "杀z_hz列表");
    EXPECT_EQ(g.at(1, 3), "6");
    EXPECT_EQ(g.at(1, 4), "6");
    EXPECT_EQ(g.at(1, 5), "15    正确");
    EXPECT_EQ(g.at(1, 6), "公式有误");  // a formula that does not compile is judged nowhere
    EXPECT_EQ(g.at(2, 4), "6    正确");
    EXPECT_EQ(g.at(2, 5), "15");
    // Each item is right-aligned to three characters and followed by a blank.
    EXPECT_EQ(g.at(1, 7), "  6  15 ");
    EXPECT_EQ(g.at(1, 8), "1");
    EXPECT_EQ(g.at(1, 9), "1 ");
    EXPECT_EQ(g.at(3, 3), "");  // the forecast row shows no indicator value
}

// ---------------------------------------------------------------- xtjs

class DankillShapes : public DankillKernels {
protected:
    panel_run_result shape_run(const shape_choice& c, std::vector<std::string> formulas) {
        panel_run_input in;
        in.kind = panel_kind::xtjs;
        in.formulas = std::move(formulas);
        in.start_issue = "2024001";
        // The shape and the value names are made from the same choice, so a formula's number and
        // the name shown for it belong together.
        in.shape = ShapeInfo(c, 0);
        in.names = ShapeValueNames(c.mode);
        return run_input(in);
    }
};

TEST_F(DankillShapes, OddEvenShapeKillsOtherPatterns) {
    history({{1, 2, 4}});
    // A value is read as three bits, the first position highest, with 0 for 奇 and 1 for 偶: 3 is
    // 011, 奇偶偶, and 5 is 101, 偶奇偶. The draw 1 2 4 is itself 奇偶偶, so killing 3 is wrong.
    const panel_run_result r = shape_run(shape_choice{}, {"3", "5"});
    const grid_model& g = r.grid;
    ASSERT_EQ(g.cols, 2 + 7);
    EXPECT_EQ(g.at(0, 3), "单选奇偶");
    EXPECT_EQ(g.at(1, 3), "奇偶偶");
    EXPECT_EQ(g.at(1, 4), "奇偶偶");
    EXPECT_EQ(g.at(1, 5), "偶奇偶    正确");
    EXPECT_EQ(g.at(1, 6), " 奇偶偶 偶奇偶");
    EXPECT_EQ(g.at(1, 7), "1");
    EXPECT_EQ(g.at(1, 8), "1,");
}

TEST_F(DankillShapes, GroupPairKillsUnlessBothDigitsWereDrawn) {
    history({{1, 2, 3}});
    shape_choice c;
    c.mode = xtjs_2m_mode;
    c.two_code = 0;
    // 12 is wrong because 123 holds both digits. 11 is right because 1 was drawn once, not twice.
    // 7 stands for the pair 07. A draw holds several such pairs, so the value column stays blank.
    const panel_run_result r = shape_run(c, {"12", "11", "45", "7"});
    const grid_model& g = r.grid;
    EXPECT_EQ(g.at(0, 3), "组选二码值");
    EXPECT_EQ(g.at(1, 3), "");
    EXPECT_EQ(g.at(1, 4), "12");
    EXPECT_EQ(g.at(1, 5), "11    正确");
    EXPECT_EQ(g.at(1, 6), "45    正确");
    EXPECT_EQ(g.at(1, 7), "07    正确");
}

TEST_F(DankillShapes, PositionalPairComparesWithTheDrawnCode) {
    history({{0, 7, 9}});
    shape_choice c;
    c.mode = xtjs_2m_mode;
    c.two_code = 1;  // 百十二码
    // The first two positions of 079 make 07, which the value 7 matches after padding. 79 was
    // drawn too, but in the last two positions, so killing it is right.
    const panel_run_result r = shape_run(c, {"7", "79"});
    EXPECT_EQ(r.grid.at(1, 3), "07");
    EXPECT_EQ(r.grid.at(1, 4), "07");
    EXPECT_EQ(r.grid.at(1, 5), "79    正确");
}

TEST_F(DankillShapes, NamesOutsideTheirRangeShowInDecimal) {
    history({{1, 2, 4}});
    const panel_run_result r = shape_run(shape_choice{}, {"27", "-2", "8"});
    EXPECT_EQ(r.grid.at(1, 4), "27    正确");
    EXPECT_EQ(r.grid.at(1, 5), "-2    正确");
    EXPECT_EQ(r.grid.at(1, 6), "8    正确");
    EXPECT_EQ(r.lists.back(), "");  // none of them lies in 0..7
}

// ---------------------------------------------------------------- ddtj

class DankillBase : public DankillKernels {
protected:
    // As the tests below show, type 0 compares the number in drawn order, 1 takes group six (three
    // different digits) and 2 group three (one pair).
    panel_run_result base_run(int type, std::vector<std::string> formulas) {
        panel_run_input in;
        in.kind = panel_kind::ddtj;
        in.formulas = std::move(formulas);
        in.start_issue = "2024001";
        in.ddtj_type = type;
        return run_input(in);
    }
};

TEST_F(DankillBase, GroupSixNamesTheTableEntry) {
    history({{2, 1, 0}, {1, 1, 2}, {5, 5, 5}, {3, 4, 5}});
    // Formula value 1 names the first group-six entry, 012, which matches the draw 2 1 0 whatever
    // its order. One matching formula is enough for 是, though the second names no entry.
    const panel_run_result r = base_run(1, {"1", "0"});
    const grid_model& g = r.grid;
    ASSERT_EQ(g.cols, 2 + 4);
    EXPECT_EQ(g.at(0, 4), "公式1");
    EXPECT_EQ(g.at(6, 4), "组六公式1");
    EXPECT_EQ(g.at(1, 4), "012    正确");
    EXPECT_EQ(g.at(1, 3), "是");
    EXPECT_EQ(g.at(1, 5), "");  // 0 names no entry
    EXPECT_EQ(g.at(2, 3), "组三除外");
    EXPECT_EQ(g.at(3, 3), "豹子号除外");
    EXPECT_EQ(g.at(4, 3), "否");
    // One hit in four issues: the excluded pair and triple still count in the divisor, otherwise
    // this would be 50.
    EXPECT_EQ(g.at(7, 4), "25");
    EXPECT_EQ(g.at(7, 5), "0");
}

TEST_F(DankillBase, GroupThreeAndStraight) {
    history({{1, 2, 3}, {0, 0, 7}});
    EXPECT_EQ(base_run(2, {"1"}).grid.at(1, 3), "组六除外");
    // The value 7 is padded to 007 and matches the second draw. A straight run excludes no shape
    // here: 123 gets a plain 否.
    const panel_run_result s = base_run(0, {"7"});
    EXPECT_EQ(s.grid.at(2, 4), "007    正确");
    EXPECT_EQ(s.grid.at(2, 3), "是");
    EXPECT_EQ(s.grid.at(1, 3), "否");
}

}  // namespace
}  // namespace luvaro
