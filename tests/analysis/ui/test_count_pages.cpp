// The occurrence (出现次数统计图) and itemised (分项统计) pages of the indicator
// analysis view on a few hand-written values, and on z_hz of the shipped
// 福彩3D history (screenshots written when LUVARO_SCREENSHOT_DIR is set).
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <cstdlib>
#include <map>
#include <memory>

#include "analysis/analysis_globals.h"
#include "analysis/ui/count_pages.h"
#include "analysis/ui/tf_zbpxz.h"
#include "analysis/value_column.h"
#include "data/data_globals.h"
#include "indicators/indicator_globals.h"
#include "indicators/zones.h"
#include "shell/shell_globals.h"
#include "support/test_support.h"
#include "platform/ui/typed_box.h"
#include "support/ui/modal_dialogs.h"
#include "analysis/ui/tf_fqfw.h"
#include "analysis/ui/analysis_view_fixture.h"

using namespace luvaro;

namespace {

// Drives the two count pages through their own controls and compares the labels and counts they
// report with results worked out by hand or by a plain loop. The fixture opens the history, builds
// the view and overwrites the view's value column. A test then selects a tab, changes a combo,
// radio button or scroll bar, and reads points() or shown_bars(). Order matters: the history comes
// first because its record count sizes the column, and the column is written before LoadIndicator
// reads it. The CountCharts tests need no view and call the slice and label functions directly.
class CountPages : public test::analysis_view_fixture {
protected:
    void SetUp() override {
        // The base set-up resets the globals and chooses the game, so it has to run before the
        // history is opened and the view is built.
        analysis_view_fixture::SetUp();
        open_shipped_history();
        make_view(1200, 700);
    }
    // Every record holds 20, the newest ones the given values (oldest first).
    void load_tail(std::vector<std::int32_t> tail) {
        // One value per record. The history must hold at least as many records as the tail, or the
        // copy below would start before the vector's beginning. The filler 20 lies outside 0..9,
        // so it adds to no bar of that range, but it still counts as an even number and has a
        // remainder.
        std::vector<std::int32_t> values(static_cast<std::size_t>(working_draw_data.RecordCount()), 20);
        // With n records, a tail of five lands on records n-4 to n, so the last element of the
        // tail is the newest draw.
        std::copy(tail.begin(), tail.end(), values.end() - static_cast<std::ptrdiff_t>(tail.size()));
        write_value_column(view_->value_column, values);
        view_->zb_name = "测试";
        // Range and name are set before LoadIndicator. A test that wants another range changes
        // qz_to afterwards and has the page compute again.
        view_->qz_from = 0;
        view_->qz_to = 9;
        view_->LoadIndicator();
    }
    static void save_screenshot(QWidget* w, const char* name) {
        const char* dir = std::getenv("LUVARO_SCREENSHOT_DIR");
        // Unset and empty both mean no screenshots, so an ordinary run writes nothing. Once a
        // directory is given, a save that fails also fails the test.
        if (dir == nullptr || *dir == '\0') return;
        const std::string path = std::string(dir) + "/" + name;
        EXPECT_TRUE(w->grab().save(QString::fromStdString(path), "PNG")) << path;
    }
    static std::vector<std::int32_t> counts_of(const std::vector<count_point>& points) {
        std::vector<std::int32_t> out;
        // The order of the points is kept, so comparing with an expected list checks the sorting
        // as well as the numbers.
        for (const count_point& p : points) out.push_back(p.count);
        return out;
    }
    static std::vector<std::string> labels_of(const std::vector<count_point>& points) {
        std::vector<std::string> out;
        for (const count_point& p : points) out.push_back(p.label);
        return out;
    }
};

TEST_F(CountPages, OccurrencesOfTheNewestFiveInRegularAndDescendingOrder) {
    // 12 lies outside the range 0..9 and gets no bar; 20 lies before the window
    load_tail({3, 3, 5, 7, 12});
    view_->pc_zbpxz->setCurrentIndex(Tf_zbpxz::ts_tjt);
    tjt_page* page = view_->tjt;
    page->combo_nearqs->setCurrentText("5");
    EXPECT_TRUE(page->l_count->text().isEmpty());  // the label counts "自定义" windows only
    EXPECT_EQ(labels_of(page->points()),
              (std::vector<std::string>{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}));
    // Five draws but a total of four: 3 twice, 5 once and 7 once.
    EXPECT_EQ(counts_of(page->points()), (std::vector<std::int32_t>{0, 0, 0, 2, 0, 1, 0, 1, 0, 0}));
    EXPECT_EQ(view_->status_panel0->text(), "测试的出现次数统计图");

    page->rb_appcs_jx->setChecked(true);
    // Equal counts stay in value order: 5 comes before 7, and the values that did not occur follow
    // as 0, 1, 2, 4, 6, 8, 9.
    EXPECT_EQ(labels_of(page->points()),
              (std::vector<std::string>{"3", "5", "7", "0", "1", "2", "4", "6", "8", "9"}));
    EXPECT_EQ(counts_of(page->points()), (std::vector<std::int32_t>{2, 1, 1, 0, 0, 0, 0, 0, 0, 0}));
    page->rb_xsbfb->setChecked(true);
    const std::vector<std::string> marks = page->marks();
    ASSERT_EQ(marks.size(), 10u);
    EXPECT_EQ(marks[0], "50.0%");  // 2 of the 4 shown
    EXPECT_EQ(marks[1], "25.0%");
    // The marks follow the order of the points, so index 3 is the value 0 here. A bar without
    // occurrences still gets a mark.
    EXPECT_EQ(marks[3], "0.0%");

    // "所有": every other record holds 20, outside the range
    page->rb_appcs_regular->setChecked(true);
    page->combo_nearqs->setCurrentText("所有");
    EXPECT_EQ(page->sb_nearqs->value(), working_draw_data.RecordCount());
    EXPECT_EQ(counts_of(page->points()), (std::vector<std::int32_t>{0, 0, 0, 2, 0, 1, 0, 1, 0, 0}));
}

// "近" that is no count ("abc" was the whole history, 0 nothing) is refused
// naming the box: marked, and the chart keeps the last count.
TEST_F(CountPages, ARecentCountThatIsNoCountIsRefusedNamingTheBox) {
    load_tail({3, 3, 5, 7, 12});
    view_->pc_zbpxz->setCurrentIndex(Tf_zbpxz::ts_tjt);
    tjt_page* page = view_->tjt;
    page->combo_nearqs->setCurrentText("5");
    const std::vector<std::int32_t> five{0, 0, 0, 2, 0, 1, 0, 1, 0, 0};
    ASSERT_EQ(counts_of(page->points()), five);
    // Emptied here so that the check after the loop covers the refused entries alone: a refusal
    // shows on the box and raises no message.
    notes_.messages.clear();
    // Letters, zero, a negative number and a full-width digit. The last looks like a 2 but is
    // refused too; read as 2 it would leave only 7 and 12 in the window and change the counts.
    for (const char* typed : {"abc", "0", "-3", "２"}) {
        page->combo_nearqs->setCurrentText(QString::fromUtf8(typed));
        EXPECT_EQ(box_mark(page->combo_nearqs).toStdString(),
                  std::string("近N期的期数必须是不小于1的整数，“") + typed + "”不行。");
        // The combo shows the refused text by now, while the points still belong to the window of
        // five.
        EXPECT_EQ(counts_of(page->points()), five) << typed;
    }
    EXPECT_TRUE(notes_.messages.empty());
    // A valid count after the refusals has to clear the mark as well as recompute.
    page->combo_nearqs->setCurrentText("1");  // the newest value alone: 12, outside 0..9
    EXPECT_TRUE(box_mark(page->combo_nearqs).isEmpty());
    EXPECT_EQ(counts_of(page->points()), std::vector<std::int32_t>(10, 0));
}

TEST_F(CountPages, ClassesOfTheNewestFiveByEverySplit) {
    // The -4 sits just before the newest five, so it stays out of the first checks and enters only
    // when the window grows to ten.
    load_tail({-4, 3, 3, 5, 7, 12});
    view_->pc_zbpxz->setCurrentIndex(Tf_zbpxz::ts_fxtj);
    fxtj_page* page = view_->fxtj;
    page->combo_nearqs->setCurrentText("5");  // 3, 3, 5, 7, 12
    EXPECT_EQ(labels_of(page->points()), (std::vector<std::string>{"奇", "偶"}));
    // Odd are 3, 3, 5 and 7, even is 12. This split ignores the range 0..9, so 12 is counted here
    // although it falls in no zone further down.
    EXPECT_EQ(counts_of(page->points()), (std::vector<std::int32_t>{4, 1}));
    page->rb_zh->setChecked(true);  // 3, 3, 5, 7 prime; 12 composite
    EXPECT_EQ(counts_of(page->points()), (std::vector<std::int32_t>{4, 1}));
    page->combo_ys->setCurrentText("3");
    page->rb_ys->setChecked(true);  // 0, 0, 2, 1, 0
    EXPECT_EQ(labels_of(page->points()), (std::vector<std::string>{"余0", "余1", "余2"}));
    EXPECT_EQ(counts_of(page->points()), (std::vector<std::int32_t>{3, 1, 1}));
    // Here the radio button comes before the combo, the reverse of the remainder case above, so a
    // combo change must recompute while its split is already chosen.
    page->rb_fq->setChecked(true);
    page->combo_fq->setCurrentText("3");  // zones 0..2, 3..5, 6..9; 12 in none
    EXPECT_EQ(labels_of(page->points()), (std::vector<std::string>{"1区", "2区", "3区"}));
    EXPECT_EQ(counts_of(page->points()), (std::vector<std::int32_t>{0, 3, 1}));
    // the negative value in the window of six has no remainder class
    page->rb_ys->setChecked(true);
    page->combo_nearqs->setCurrentText("10");  // 20 x4, -4, 3, 3, 5, 7, 12
    // Each 20 leaves 2, so the four of them join the 5 in the last class; 3, 3 and 12 leave 0, and
    // 7 leaves 1. That makes nine of ten draws, because -4 is counted nowhere.
    EXPECT_EQ(counts_of(page->points()), (std::vector<std::int32_t>{3, 1, 5}));
    // a load puts the class combos back to 2 and 3
    view_->LoadIndicator();
    // The zone combo stood on 3 before the load, so this 2 shows a real reset.
    EXPECT_EQ(page->combo_fq->currentText(), "2");
    EXPECT_EQ(page->combo_ys->currentText(), "3");
}

TEST(CountCharts, TheBiggestSliceIsPulledOut) {
    const auto points = [](std::vector<std::int32_t> counts) {
        std::vector<count_point> out;
        for (const std::int32_t c : counts) out.push_back({"", c});
        return out;
    };
    EXPECT_EQ(exploded_slice(points({1, 3, 3, 2})), 1u);  // the first of two biggest
    EXPECT_EQ(exploded_slice(points({0, 0, 5})), 2u);
    // With no count above zero the result equals the number of points, which is no valid index. An
    // empty list gives 0 for the same reason, so compare the result with the size before using it
    // as an index.
    EXPECT_EQ(exploded_slice(points({0, 0})), 2u);  // nothing to pull out
    EXPECT_EQ(exploded_slice(points({})), 0u);
}

TEST(CountCharts, LabelsOfSmallNeighbouringSlicesAreSpreadApart) {
    struct row {
        std::vector<std::int32_t> wanted;
        std::int32_t top, bottom;
        std::vector<std::int32_t> placed;
    };
    // The gap is 10 throughout. For {95, 98} the gap pushes the second label to 105, the bottom
    // pulls it back to 100, and the first then moves up to 90. Three labels between 0 and 15 would
    // need 20 pixels, so they are spaced 7.5 apart and the middle one is cut to 7.
    const row rows[] = {
        {{10, 40, 70}, 0, 100, {10, 40, 70}},  // apart already: unchanged
        {{10, 12, 14}, 0, 100, {10, 20, 30}},  // pushed down from the first
        {{95, 98}, 0, 100, {90, 100}},         // the last back at the bottom, the one above it up
        {{-5, 0}, 0, 100, {0, 10}},            // the first back at the top
        {{-50, -40, -30}, 0, 100, {0, 10, 20}},  // all above the top: down from the top
        {{0, 0, 0}, 0, 15, {0, 7, 15}},        // no room at the gap: evenly from top to bottom
        {{-40}, 0, 15, {0}},                   // one label alone stays inside
        {{}, 0, 100, {}},
    };
    for (const row& r : rows) EXPECT_EQ(spread_labels(r.wanted, 10, r.top, r.bottom), r.placed);
}

TEST(CountCharts, TheLabelsOfManySlicesAllStayInsideTheChart) {
    // 28 sums of 双色球's side of the pie bunched at the top: 28 labels of 13
    // pixels need 351 pixels, the chart has 270
    std::vector<std::int32_t> wanted;
    // Wanted positions run from -20 to 7, one pixel apart and all above the top at 30.
    for (std::int32_t i = 0; i < 28; ++i) wanted.push_back(-20 + i);
    const auto y = spread_labels(wanted, 13, 30, 300);
    ASSERT_EQ(y.size(), 28u);
    for (std::size_t i = 0; i < y.size(); ++i) {
        EXPECT_EQ(y[i], 30 + static_cast<std::int32_t>(i) * 10) << i;  // 270 / 27 apart
    }
    // fewer labels keep their full gap below the top
    const auto few = spread_labels(std::vector<std::int32_t>(20, 0), 13, 30, 300);
    EXPECT_EQ(few.front(), 30);
    // Twenty labels need 19 gaps of 13, or 247 pixels, which fits in the 270 available, so the
    // last one stands at 277 and nothing is squeezed.
    EXPECT_EQ(few.back(), 30 + 19 * 13);
}

TEST_F(CountPages, TheCustomWindowRunsBetweenTwoIssues) {
    load_tail({3, 3, 5, 7, 12});
    view_->pc_zbpxz->setCurrentIndex(Tf_zbpxz::ts_tjt);
    tjt_page* page = view_->tjt;
    const std::int32_t n = working_draw_data.RecordCount();
    // Records are numbered from 1 and field 0 holds the issue, so issue(n) is the newest draw.
    const auto issue = [](std::int32_t r) { return QString::number(working_draw_data.Record(r).fields[0]); };
    // a load stands the issue combos on the 100th from the end and the last
    EXPECT_EQ(page->cb_from->count(), n);
    // Both ends belong to the window: n-99 to n is 100 records, which is the count the label shows
    // below.
    EXPECT_EQ(page->cb_from->currentText(), issue(n - 99));
    EXPECT_EQ(page->cb_to->currentText(), issue(n));
    EXPECT_FALSE(page->cb_from->isEnabled());

    page->rb_self->setChecked(true);
    EXPECT_TRUE(page->cb_from->isEnabled());
    EXPECT_FALSE(page->combo_nearqs->isEnabled());
    EXPECT_FALSE(page->sb_nearqs->isEnabled());
    EXPECT_EQ(page->l_count->text(), "共100期");
    // From n-4 to n is exactly the tail of five, so the counts match those of a recent count of 5.
    page->cb_from->setCurrentText(issue(n - 4));
    EXPECT_EQ(page->l_count->text(), "共5期");
    EXPECT_EQ(counts_of(page->points()), (std::vector<std::int32_t>{0, 0, 0, 2, 0, 1, 0, 1, 0, 0}));
    page->cb_to->setCurrentText(issue(n - 2));  // 3, 3, 5
    EXPECT_EQ(page->l_count->text(), "共3期");
    EXPECT_EQ(counts_of(page->points()), (std::vector<std::int32_t>{0, 0, 0, 2, 0, 1, 0, 0, 0, 0}));
    // a to issue before the from issue, and an issue the history lacks, count nothing
    page->cb_to->setCurrentText(issue(n - 6));
    EXPECT_EQ(page->l_count->text(), "共0期");
    EXPECT_EQ(counts_of(page->points()), std::vector<std::int32_t>(10, 0));
    // The end goes back to the newest issue first, so that the next zero comes from the unknown
    // start alone and not from a reversed window.
    page->cb_to->setCurrentText(issue(n));
    page->cb_from->setCurrentText("1999999");
    EXPECT_EQ(page->l_count->text(), "共0期");
    EXPECT_EQ(counts_of(page->points()), std::vector<std::int32_t>(10, 0));
    // back to "近": the label goes, the count combo counts again
    page->rb_nearqs->setChecked(true);
    EXPECT_TRUE(page->l_count->text().isEmpty());
    EXPECT_FALSE(page->cb_from->isEnabled());
    // Neither the filler nor 12 has a bar in 0..9, so a recent window that holds the whole tail
    // gives these same counts.
    EXPECT_EQ(counts_of(page->points()), (std::vector<std::int32_t>{0, 0, 0, 2, 0, 1, 0, 1, 0, 0}));
}

TEST_F(CountPages, TheCountScrollBarAndTheCountComboFollowEachOther) {
    load_tail({3, 3, 5, 7, 12});
    view_->pc_zbpxz->setCurrentIndex(Tf_zbpxz::ts_fxtj);
    fxtj_page* page = view_->fxtj;
    const std::int32_t n = working_draw_data.RecordCount();
    EXPECT_EQ(page->sb_nearqs->minimum(), 1);
    EXPECT_EQ(page->sb_nearqs->maximum(), n);
    EXPECT_EQ(page->sb_nearqs->value(), 100);
    EXPECT_EQ(counts_of(page->points()), (std::vector<std::int32_t>{4, 96}));  // 3, 3, 5, 7 odd; 12 and 95 x 20 even
    // Bar to combo here, combo to bar further down; both directions must recompute the points.
    page->sb_nearqs->setValue(37);
    EXPECT_EQ(page->combo_nearqs->currentText(), "37");
    // 37 draws are the five of the tail and 32 fillers; with 12 that makes 33 even values.
    EXPECT_EQ(counts_of(page->points()), (std::vector<std::int32_t>{4, 33}));
    page->combo_nearqs->setCurrentText("所有");
    EXPECT_EQ(page->sb_nearqs->value(), n);
    // All n draws less the four odd ones: n-5 fillers and the 12.
    EXPECT_EQ(counts_of(page->points()), (std::vector<std::int32_t>{4, n - 4}));
    page->combo_nearqs->setCurrentText("5");
    EXPECT_EQ(page->sb_nearqs->value(), 5);
    EXPECT_EQ(counts_of(page->points()), (std::vector<std::int32_t>{4, 1}));
}

TEST_F(CountPages, TwentyBarsAPageOrAllOnOne) {
    load_tail({3, 3, 5, 7, 12});
    // Raised after the load, so the page picks the wider range up when its tab is selected: 0..27
    // gives 28 bars, more than one page of twenty.
    view_->qz_to = 27;
    view_->pc_zbpxz->setCurrentIndex(Tf_zbpxz::ts_tjt);
    tjt_page* page = view_->tjt;
    ASSERT_EQ(page->points().size(), 28u);
    EXPECT_EQ(page->sb_bar->minimum(), 0);
    // The maximum is the last value, not the start of the last full page, so scrolling to the end
    // leaves a single bar.
    EXPECT_EQ(page->sb_bar->maximum(), 27);
    EXPECT_EQ(page->sb_bar->value(), 0);
    auto shown = labels_of(page->shown_bars());
    ASSERT_EQ(shown.size(), 20u);
    EXPECT_EQ(shown.front(), "0");
    EXPECT_EQ(shown.back(), "19");
    // The scroll position is the first value shown, so 5 gives the twenty bars 5 to 24.
    page->sb_bar->setValue(5);
    shown = labels_of(page->shown_bars());
    ASSERT_EQ(shown.size(), 20u);
    EXPECT_EQ(shown.front(), "5");
    EXPECT_EQ(shown.back(), "24");
    page->sb_bar->setValue(27);
    EXPECT_EQ(labels_of(page->shown_bars()), std::vector<std::string>{"27"});
    // the pie keeps every value
    EXPECT_EQ(page->points().size(), 28u);
    // all bars on one page: nothing to scroll
    page->cb_appcs_showall->setChecked(true);
    EXPECT_EQ(page->shown_bars().size(), 28u);
    EXPECT_EQ(page->sb_bar->maximum(), 0);
    // ten values fit on one page of twenty
    page->cb_appcs_showall->setChecked(false);
    view_->qz_to = 9;
    // The page is already showing when the range changes, so it is told to compute again.
    page->recompute();
    EXPECT_EQ(page->shown_bars().size(), 10u);
    EXPECT_EQ(page->sb_bar->maximum(), 0);

    // zones start at class 1
    view_->qz_to = 99;
    view_->pc_zbpxz->setCurrentIndex(Tf_zbpxz::ts_fxtj);
    fxtj_page* items = view_->fxtj;
    // The range 0..99 has been widened first so that all 35 zones can hold values.
    items->combo_fq->setCurrentText("35");
    items->rb_fq->setChecked(true);
    EXPECT_EQ(items->sb_bar->minimum(), 1);
    EXPECT_EQ(items->sb_bar->maximum(), 35);
    shown = labels_of(items->shown_bars());
    ASSERT_EQ(shown.size(), 20u);
    EXPECT_EQ(shown.front(), "1区");
    EXPECT_EQ(shown.back(), "20区");
    items->sb_bar->setValue(21);
    shown = labels_of(items->shown_bars());
    // From zone 21 to 35 only fifteen are left, so the page is shorter than twenty.
    ASSERT_EQ(shown.size(), 15u);
    EXPECT_EQ(shown.front(), "21区");
}

TEST_F(CountPages, ThreeDimensionalBarsHaveAShadedSideAndFlatOnesNone) {
    load_tail({3, 3, 5, 7, 12});
    view_->pc_zbpxz->setCurrentIndex(Tf_zbpxz::ts_tjt);
    tjt_page* page = view_->tjt;
    // Counts the pixels of the dark red side shade in the left half of the image, where the bars
    // are looked for.
    const auto shaded = [&] {
        const QImage& image = page->chart->image();
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width() / 2; ++x) n += image.pixel(x, y) == argb_of(rgb(170, 0, 0));
        return n;
    };
    // The three-dimensional look is on from the start; were it off, the comparison with the flat
    // chart would mean nothing.
    ASSERT_TRUE(page->cb_3d->isChecked());
    EXPECT_GT(shaded(), 0);
    page->cb_3d->setChecked(false);
    EXPECT_EQ(shaded(), 0);
}

TEST_F(CountPages, TheRangeDialogShowsTheZonesAndGivesTheViewItsRange) {
    load_tail({3, 3, 5, 7, 12});
    view_->show();
    view_->pc_zbpxz->setCurrentIndex(Tf_zbpxz::ts_fxtj);
    fxtj_page* page = view_->fxtj;
    page->combo_nearqs->setCurrentText("5");
    page->combo_fq->setCurrentText("3");
    page->rb_fq->setChecked(true);
    EXPECT_EQ(counts_of(page->points()), (std::vector<std::int32_t>{0, 3, 1}));  // 0..2, 3..5, 6..9

    QString opened;
    // The handler is registered before the click that opens the dialog, and it has to close the
    // dialog itself. An ASSERT inside it leaves only the lambda, not the test.
    test::when_modal([&](QWidget* w) {
        auto* d = qobject_cast<Tf_fqfw*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), "取值范围及分区");
        EXPECT_EQ(d->me_zbqzfrom->text(), "0");
        EXPECT_EQ(d->me_zbqzto->text(), "9");
        // Taken before anything is edited; it is compared after the dialog has closed, against the
        // zones of the original range 0..9.
        opened = d->Memo1->toPlainText();
        save_screenshot(d, "zbpxz_fqfw.png");
        d->me_zbqzfrom->setText("1");
        d->me_zbqzto->setText("16");
        d->rb_zd_fq->click();
        d->cb_zd_fq->setCurrentText("3");
        d->b_apply->click();
        // Sixteen values in three zones give a width of 16 / 3 = 5, and the last zone takes the
        // value left over: 11..16.
        EXPECT_EQ(d->Memo1->toPlainText(), "(3分区的分区设定)\n第1分区<1..5>;  第2分区<6..10>;  第3分区<11..16>;  \n\n");
        // As many zones as values, so each zone holds exactly one.
        d->cb_zd_fq->setCurrentText("16");
        d->b_apply->click();
        EXPECT_TRUE(d->Memo1->toPlainText().contains("第1分区<1..1>;  第2分区<2..2>;  "));
        d->b_close->click();
    });
    page->b_fxtj_fqfw->click();
    test::settle_modal_waiters();
    EXPECT_TRUE(opened.startsWith("(2分区的分区设定)\n第1分区<0..4>;  第2分区<5..9>;  \n\n"
                                  "(3分区的分区设定)\n第1分区<0..2>;  第2分区<3..5>;  第3分区<6..9>;  \n\n"))
        << opened.toStdString();
    // Fifteen zones for ten values: the first five are empty, written with an end below their
    // start as 0..-1, and zones 6 to 15 hold one value each.
    EXPECT_TRUE(opened.endsWith("(15分区的分区设定)\n第1分区<0..-1>;  第2分区<0..-1>;  第3分区<0..-1>;  "
                                "第4分区<0..-1>;  第5分区<0..-1>;  第6分区<0..0>;  第7分区<1..1>;  "
                                "第8分区<2..2>;  第9分区<3..3>;  第10分区<4..4>;  第11分区<5..5>;  "
                                "第12分区<6..6>;  第13分区<7..7>;  第14分区<8..8>;  第15分区<9..9>;  \n\n"))
        << opened.toStdString();
    // Applying in the dialog writes the range to the view, and the page behind it has already been
    // counted anew with three zones.
    EXPECT_EQ(view_->qz_from, 1);
    EXPECT_EQ(view_->qz_to, 16);
    // 3, 3, 5 in 1..5; 7 in 6..10; 12 in 11..16
    EXPECT_EQ(counts_of(page->points()), (std::vector<std::int32_t>{3, 1, 1}));

    // a range that is no range is told and changes nothing
    test::when_modal([&](QWidget* w) {
        auto* d = qobject_cast<Tf_fqfw*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->me_zbqzfrom->text(), "1");
        EXPECT_TRUE(d->rb_regu_fq->isChecked());  // every showing starts on the common zones
        // Two kinds of bad range are tried: a start above the end, then a blank end.
        d->me_zbqzfrom->setText("5");
        d->me_zbqzto->setText("2");
        d->b_apply->click();
        EXPECT_TRUE(d->Memo1->toPlainText().startsWith("取值范围无效"));
        d->me_zbqzto->setText(" ");
        d->b_apply->click();
        EXPECT_TRUE(d->Memo1->toPlainText().startsWith("取值范围无效"));
        d->close();
    });
    page->b_fxtj_fqfw->click();
    test::settle_modal_waiters();
    EXPECT_EQ(view_->qz_from, 1);
    EXPECT_EQ(view_->qz_to, 16);
}

TEST_F(CountPages, TheSumOfTheShippedHistoryCountsLikeAPlainLoop) {
    const auto range = load_formula_column("z_hz", view_->value_column, std::nullopt, std::nullopt);
    ASSERT_TRUE(range.has_value());
    view_->zb_name = "和值";
    view_->qz_from = range->from;
    view_->qz_to = range->to;
    view_->show();
    view_->LoadIndicator();
    view_->pc_zbpxz->setCurrentIndex(Tf_zbpxz::ts_tjt);
    view_->tjt->combo_nearqs->setCurrentText("所有");

    // An independent count straight from the digits, fields 1 to 3 of each draw, so that it shares
    // nothing with the formula or the page.
    std::map<std::int32_t, std::int32_t> plain;
    const std::int32_t n = working_draw_data.RecordCount();
    for (std::int32_t r = 1; r <= n; ++r) {
        const draw_record& d = working_draw_data.Record(r);
        ++plain[d.fields[1] + d.fields[2] + d.fields[3]];
    }
    // Asserted rather than expected, because the loop below uses each sum directly as an index
    // into the points.
    ASSERT_EQ(range->from, 0);
    ASSERT_EQ(range->to, 27);
    const std::vector<count_point>& points = view_->tjt->points();
    ASSERT_EQ(points.size(), 28u);
    for (std::int32_t v = 0; v <= 27; ++v) {
        EXPECT_EQ(points[static_cast<std::size_t>(v)].label, std::to_string(v));
        // A sum that was never drawn is not in the map yet; the lookup adds it with 0, which
        // matches an empty bar.
        EXPECT_EQ(points[static_cast<std::size_t>(v)].count, plain[v]) << v;
    }
    // the tallest bar is painted in red in the chart's image
    bool red = false;
    const QImage& image = view_->tjt->chart->image();
    for (int y = 0; y < image.height() && !red; ++y)
        for (int x = 0; x < image.width() / 2 && !red; ++x) red = image.pixel(x, y) == argb_of(colour_red);
    EXPECT_TRUE(red);
    // Lets pending events such as repaints run before the widget is grabbed.
    QApplication::processEvents();
    save_screenshot(view_.get(), "zbpxz_tjt_fc3d_z_hz.png");
    // flat, in descending order with shares: the biggest slice 15 (687 draws) is pulled out
    view_->tjt->cb_3d->setChecked(false);
    view_->tjt->rb_appcs_jx->setChecked(true);
    view_->tjt->rb_xsbfb->setChecked(true);
    EXPECT_EQ(view_->tjt->points().front().count, plain[15]);
    // In descending order the biggest slice comes first, so the index is 0.
    EXPECT_EQ(exploded_slice(view_->tjt->points()), 0u);
    QApplication::processEvents();
    save_screenshot(view_.get(), "zbpxz_tjt_flat_fc3d_z_hz.png");
    view_->tjt->cb_appcs_showall->setChecked(true);
    QApplication::processEvents();
    save_screenshot(view_.get(), "zbpxz_tjt_showall_fc3d_z_hz.png");

    view_->pc_zbpxz->setCurrentIndex(Tf_zbpxz::ts_fxtj);
    view_->fxtj->combo_nearqs->setCurrentText("所有");
    view_->fxtj->rb_ys->setChecked(true);
    std::vector<std::int32_t> by_three(3, 0);
    // Sums of digits are not negative, so v % 3 is a valid index.
    for (const auto& [v, c] : plain) by_three[static_cast<std::size_t>(v % 3)] += c;
    EXPECT_EQ(counts_of(view_->fxtj->points()), by_three);
    QApplication::processEvents();
    save_screenshot(view_.get(), "zbpxz_fxtj_fc3d_z_hz.png");

    // 分区 over 0..27 in 4 zones: 0..6, 7..13, 14..20, 21..27
    view_->fxtj->combo_fq->setCurrentText("4");
    view_->fxtj->rb_fq->setChecked(true);
    std::vector<std::int32_t> by_zone(4, 0);
    // 28 values in four zones are seven each, so v / 7 gives the zone counted from 0: 6 falls in
    // 0, 7 in 1 and 27 in 3.
    for (const auto& [v, c] : plain) by_zone[static_cast<std::size_t>(v / 7)] += c;
    EXPECT_EQ(counts_of(view_->fxtj->points()), by_zone);
    test::when_modal([&](QWidget* w) {
        auto* d = qobject_cast<Tf_fqfw*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(d->Memo1->toPlainText().contains("(4分区的分区设定)\n第1分区<0..6>;  第2分区<7..13>;  "
                                                     "第3分区<14..20>;  第4分区<21..27>;  \n"));
        QApplication::processEvents();
        save_screenshot(d, "zbpxz_fqfw_fc3d_z_hz.png");
        // Closed without applying, so the view's range must still be 0..27 afterwards.
        d->b_close->click();
    });
    view_->fxtj->b_fxtj_fqfw->click();
    test::settle_modal_waiters();
    EXPECT_EQ(view_->qz_from, 0);
    EXPECT_EQ(view_->qz_to, 27);
    QApplication::processEvents();
    save_screenshot(view_.get(), "zbpxz_fxtj_zones_fc3d_z_hz.png");
}

TEST_F(CountPages, TheCountFieldShowsTheWholeHistorysCountUnclipped) {
    load_tail({3});
    view_->show();
    view_->pc_zbpxz->setCurrentIndex(Tf_zbpxz::ts_tjt);
    tjt_page* page = view_->tjt;
    page->combo_nearqs->setCurrentText("所有");  // the bar moves to the end and writes the count
    const QString count = QString::number(working_draw_data.RecordCount());
    // The width check is meant for a four-digit count; a history of another length stops the test
    // here.
    ASSERT_EQ(count.size(), 4);
    QApplication::processEvents();
    page->combo_nearqs->setCurrentText(count);
    QLineEdit* edit = page->combo_nearqs->lineEdit();
    ASSERT_NE(edit, nullptr);
    // the text and the edit's own margins fit the edit
    const int needed = edit->fontMetrics().horizontalAdvance(count + "0") + edit->textMargins().left() +
                       edit->textMargins().right();
    // The needed width includes one digit more than the count, so the text fits with a little room
    // to spare.
    EXPECT_GE(edit->contentsRect().width(), needed) << edit->width();
}

}  // namespace
