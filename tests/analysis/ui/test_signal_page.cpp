// The signal chart page (信号图) of the indicator analysis view and its two
// exports, on short series written by the test and on z_hz of the shipped
// 福彩3D history.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMouseEvent>
#include <QTest>

#include "analysis/formula_hand_over.h"
#include "analysis/ui/cell_grid_view.h"
#include "analysis/ui/signal_page.h"
#include "combination/combination_globals.h"
#include "combination/condition_tables_edit.h"
#include "controls/controls_globals.h"
#include "controls/ui/tf_chart_set.h"
#include "controls/canvas.h"
#include "platform/ui/typed_box.h"
#include "short_history_view.h"
#include "support/ui/modal_dialogs.h"

using namespace luvaro;

namespace {

class SignalPage : public test::short_history_view {
protected:
    void SetUp() override {
        short_history_view::SetUp();
        hand_formula_conditions_to_builder();  // as the main window does
    }
    void TearDown() override {
        hand_formula_condition = nullptr;
        delete f_filter_zbpxz;
        delete f_zbcode;
        delete f_chart_set;
        change_broadcast.clear();
        short_history_view::TearDown();
    }
    ftc_page& page() { return *view_->ftc; }
    std::vector<std::int32_t> field_11() const {
        std::vector<std::int32_t> out;
        for (std::int32_t r = 1; r <= working_draw_data.RecordCount(); ++r)
            out.push_back(working_draw_data.Record(r).fields[11]);
        return out;
    }
    // The export dialog answered by fn, then OK.
    void answer_filter(std::function<void(Tf_filter_zbpxz&)> fn) {
        test::when_modal([fn](QWidget* w) {
            auto* d = qobject_cast<Tf_filter_zbpxz*>(w);
            ASSERT_NE(d, nullptr);
            fn(*d);
            d->b_zqgl->click();
        });
    }
};

class recorder final : public change_receiver {
public:
    void receive(change_message m) override { heard.push_back(m); }
    std::vector<change_message> heard;
};

TEST_F(SignalPage, RunsOfFiveFillTheGridAndANewSignalOpensAColumn) {
    // 升降图: equal or lower is O (降); the last draw rises
    set_values({9, 9, 8, 7, 6, 5, 8});
    load(0, 27);
    EXPECT_EQ(view_->status_panel0->text(), "测试的信号图");
    EXPECT_EQ(page().threshold(), 14);  // mid-range of 0..27
    EXPECT_EQ(field_11(), (std::vector<std::int32_t>{9, 9, 8, 7, 6, 5, 8}));
    const auto& columns = page().grid_columns();
    ASSERT_EQ(columns.size(), 3u);
    EXPECT_EQ(columns[0].cells, (std::vector<std::int32_t>{0, 0, 0, 0, 0}));
    EXPECT_EQ(page().grid_text(1, 0), "2026001");
    EXPECT_EQ(page().grid_text(2, 0), "2026006");
    EXPECT_EQ(page().grid_text(2, 1), "O");
    EXPECT_EQ(page().grid_text(2, 2), "");
    EXPECT_EQ(page().grid_text(3, 0), "2026007");
    EXPECT_EQ(page().grid_text(3, 1), "X");
    EXPECT_EQ(page().sg_ftc_signal->column_count(), 4);
    page().cb_ftc_showstyle->setCurrentIndex(1);
    EXPECT_EQ(page().grid_text(1, 5), "降");
    EXPECT_EQ(page().grid_text(3, 1), "升");

    // 奇偶图 of 9 9 8 7 6 5 8: O O X O X O X; the first X opens a new column
    page().rb_ftc_jod->setChecked(true);
    EXPECT_EQ(page().grid_text(1, 2), "奇");
    EXPECT_EQ(page().grid_text(2, 1), "偶");
    EXPECT_EQ(page().grid_columns().size(), 6u);
    // 大小图 at the threshold 8: 9 9 8 big, 7 6 5 small, 8 big
    page().rb_ftc_dxd->setChecked(true);
    EXPECT_TRUE(page().cb_ftc_dxd->isEnabled());
    // the thresholds offered are 1..1000 in order
    ASSERT_EQ(page().cb_ftc_dxd->count(), 1000);
    EXPECT_EQ(page().cb_ftc_dxd->itemText(0), "1");
    EXPECT_EQ(page().cb_ftc_dxd->itemText(7), "8");
    EXPECT_EQ(page().cb_ftc_dxd->itemText(999), "1000");
    page().cb_ftc_dxd->setCurrentText("8");
    EXPECT_EQ(page().grid_text(1, 3), "大");
    EXPECT_EQ(page().grid_text(2, 3), "小");
    EXPECT_EQ(page().grid_text(3, 1), "大");
    page().rb_ftc_sjd->setChecked(true);
    EXPECT_FALSE(page().cb_ftc_dxd->isEnabled());

    // the grid paints O in red and X in blue, on white below the issue row
    page().cb_ftc_showstyle->setCurrentIndex(0);
    view_->show();
    QApplication::processEvents();
    page().sg_ftc_signal->set_left_column(1);
    const QImage& grid = page().sg_ftc_signal->image();
    const QRect o = page().sg_ftc_signal->cell_rect(1, 1), x = page().sg_ftc_signal->cell_rect(3, 1);
    ASSERT_FALSE(o.isEmpty());
    ASSERT_FALSE(x.isEmpty());
    const auto has = [&grid](QRect r, colour_t c) {
        for (int py = r.top(); py <= r.bottom(); ++py)
            for (int px = r.left(); px <= r.right(); ++px)
                if (grid.pixel(px, py) == argb_of(c)) return true;
        return false;
    };
    EXPECT_TRUE(has(o, colour_text_red));
    EXPECT_FALSE(has(o, colour_blue));
    EXPECT_TRUE(has(x, colour_blue));
    EXPECT_EQ(grid.pixel(page().sg_ftc_signal->cell_rect(1, 0).topLeft() + QPoint(1, 1)), argb_of(rgb(148, 226, 197)));
}

// 大数>= that is no whole number was read as 0 (every draw 大): the box is
// marked while typed, the grid stays empty, and choosing 大小 tells why.
TEST_F(SignalPage, AThresholdThatIsNoWholeNumberIsRefusedNamingItsBox) {
    set_values({9, 9, 8, 7, 6, 5, 8});
    load(0, 27);
    page().cb_ftc_showstyle->setCurrentIndex(1);  // 文字表示
    page().rb_ftc_dxd->setChecked(true);
    page().cb_ftc_dxd->setCurrentText("8");
    ASSERT_EQ(page().grid_text(2, 3), "小");
    notes_.messages.clear();
    for (const char* typed : {"abc", "99999999999", "", "８", "7.5"}) {
        page().cb_ftc_dxd->setCurrentText(QString::fromUtf8(typed));
        const std::string message = *typed == '\0' ? std::string("请输入大数>=。")
                                                    : std::string("大数>=必须是整数，“") + typed + "”不行。";
        EXPECT_EQ(box_mark(page().cb_ftc_dxd).toStdString(), message);
        EXPECT_TRUE(page().grid_columns().empty()) << typed;  // no draw shown as 大
    }
    EXPECT_TRUE(notes_.messages.empty());  // typing pops nothing up
    page().rb_ftc_sjd->setChecked(true);
    EXPECT_TRUE(box_mark(page().cb_ftc_dxd).isEmpty());  // not used by 升降
    page().rb_ftc_dxd->setChecked(true);
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text, "大数>=必须是整数，“7.5”不行。");
    page().cb_ftc_dxd->setCurrentText("8");
    EXPECT_TRUE(box_mark(page().cb_ftc_dxd).isEmpty());
    EXPECT_EQ(page().grid_text(1, 3), "大");
    EXPECT_EQ(page().grid_text(2, 3), "小");
    // a line break pasted in is refused as it comes, naming the box as its reader does
    notes_.messages.clear();
    page().cb_ftc_dxd->lineEdit()->selectAll();
    page().cb_ftc_dxd->lineEdit()->insert("12\n34");
    EXPECT_EQ(page().cb_ftc_dxd->currentText(), "8");
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text, "大数>=只能有一行，换行不能放入。框中仍是原来的内容。");
}

TEST_F(SignalPage, EachChartKindPlotsItsValueAndSetsItsThreshold) {
    set_values({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    load(0, 9);
    EXPECT_EQ(page().threshold(), 5);
    struct row {
        QRadioButton* button;
        const char* divisor;
        std::int32_t threshold;
        std::vector<std::int32_t> plotted;
        const char* title;
    };
    const row rows[] = {
        {page().rb_ftc_wsd, "2", 5, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, "尾数图"},
        {page().rb_ftc_ysd, "3", 1, {0, 1, 2, 0, 1, 2, 0, 1, 2, 0}, "除3余数图"},
        {page().rb_ftc_ysd, "2", 1, {0, 1, 0, 1, 0, 1, 0, 1, 0, 1}, "除2余数图"},
        {page().rb_ftc_ysd, "10", 5, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, "除10余数图"},
        {page().rb_ftc_zfd, "2", 5, {0, 1, 1, 1, 1, 1, 1, 1, 1, 1}, "振幅图"},
        // every value new: all earlier draws are its omission
        {page().rb_ftc_yld, "2", 20, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, "遗漏图"},
        {page().rb_ftc_ylzfd, "2", 20, {0, 1, 1, 1, 1, 1, 1, 1, 1, 1}, "遗漏振幅图"},
        {page().rb_ftc_cgd, "2", 5, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, "常规图"},
    };
    for (const row& r : rows) {
        page().cb_ftc_ysd->setCurrentText(r.divisor);
        r.button->setChecked(true);
        if (r.button == page().rb_ftc_ysd) page().cb_ftc_ysd->setCurrentText(r.divisor);
        EXPECT_EQ(page().cb_ftc_ysd->isEnabled(), r.button == page().rb_ftc_ysd) << r.title;
        EXPECT_EQ(page().threshold(), r.threshold) << r.title;
        EXPECT_EQ(page().plotted(), r.plotted) << r.title;
        EXPECT_EQ(field_11(), r.plotted) << r.title;
        EXPECT_EQ(page().title(), "指标剖析" + std::string(r.title) + "的走势图");
    }
    // a repeated value: the omission counts the draws in between
    set_values({3, 5, 3, 3, 7, 5});
    load(0, 9);
    page().rb_ftc_yld->setChecked(true);
    EXPECT_EQ(page().plotted(), (std::vector<std::int32_t>{0, 1, 1, 0, 4, 3}));
    // showing the page again puts the threshold back to the mid-range rule
    page().ts_ftcShow();
    EXPECT_EQ(page().threshold(), 5);
}

TEST_F(SignalPage, AHiddenPageIsNotRecomputedAndALoadSelectsTheRegularChart) {
    set_values({11, 12, 13});  // 升降图: O X X in two columns; 奇偶图 would give three
    load(0, 27);
    EXPECT_EQ(page().threshold(), 14);
    view_->pc_zbpxz->setCurrentIndex(Tf_zbpxz::ts_yszsd);
    page().rb_ftc_jod->setChecked(true);
    page().rb_ftc_wsd->setChecked(true);
    EXPECT_EQ(page().grid_columns().size(), 2u);
    EXPECT_EQ(field_11(), (std::vector<std::int32_t>{11, 12, 13}));
    EXPECT_EQ(page().threshold(), 5);  // 尾数图 set its threshold all the same
    view_->LoadIndicator();
    EXPECT_TRUE(page().rb_ftc_cgd->isChecked());
    EXPECT_TRUE(page().rb_ftc_sjd->isChecked());
    EXPECT_EQ(view_->pc_zbpxz->currentIndex(), Tf_zbpxz::ts_yszsd);
    // shown again, the page draws what is selected now
    view_->pc_zbpxz->setCurrentIndex(Tf_zbpxz::ts_ftc);
    EXPECT_EQ(page().grid_columns().size(), 2u);
    EXPECT_EQ(page().threshold(), 14);
}

TEST_F(SignalPage, PagingZoomAndTheValueAxis) {
    std::vector<std::int32_t> values(70);
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<std::int32_t>(i % 10);
    // 70 draws fit one page
    set_values(values);
    load(0, 9);
    EXPECT_EQ(page().sb_ftc_h->maximum(), 0);
    EXPECT_EQ(page().sb_ftc_h->value(), 0);
    values.push_back(0);
    set_values(values);
    view_->LoadIndicator();
    EXPECT_EQ(page().sb_ftc_h->minimum(), 0);
    EXPECT_EQ(page().sb_ftc_h->maximum(), 2);  // the bar ends at the newest page
    EXPECT_EQ(page().sb_ftc_h->value(), 2);
    EXPECT_EQ(page().paging().axis_min, 2);
    EXPECT_EQ(page().paging().axis_max, 71);
    page().bb_ftc_larger->click();
    EXPECT_EQ(page().paging().axis_min, 7);
    EXPECT_EQ(page().paging().points_per_page, 65);
    EXPECT_EQ(page().sb_ftc_h->value(), 7);
    EXPECT_EQ(page().sb_ftc_h->maximum(), 7);
    page().sb_ftc_h->setValue(0);
    EXPECT_EQ(page().paging().axis_min, 0);
    EXPECT_EQ(page().paging().axis_max, 64);
    page().bb_ftc_smaller->click();  // 70 a page again, from the oldest draw
    EXPECT_EQ(page().paging().axis_min, 0);
    EXPECT_EQ(page().paging().axis_max, 69);
    page().bb_ftc_larger->click();
    // the points per page stay for the next load
    view_->LoadIndicator();
    EXPECT_EQ(page().paging().points_per_page, 65);
    EXPECT_EQ(page().sb_ftc_h->value(), 71 - 65 + 1);

    EXPECT_EQ(page().shown_value_axis(), (std::pair<std::int32_t, std::int32_t>{0, 9}));
    EXPECT_FALSE(page().cb_ftc_y_max->isEnabled());
    page().cb_ftc_limit_y->click();
    EXPECT_TRUE(page().cb_ftc_y_max->isEnabled());
    EXPECT_EQ(page().shown_value_axis(), (std::pair<std::int32_t, std::int32_t>{0, 50}));
    page().cb_ftc_y_max->setCurrentText("20");
    EXPECT_EQ(page().shown_value_axis(), (std::pair<std::int32_t, std::int32_t>{0, 20}));

    // the automatic axis fits the points in view: 100 lies on the first page only
    page().cb_ftc_limit_y->click();
    values[3] = 100;
    set_values(values);
    view_->LoadIndicator();
    EXPECT_EQ(page().shown_value_axis(), (std::pair<std::int32_t, std::int32_t>{0, 9}));
    page().sb_ftc_h->setValue(0);
    EXPECT_EQ(page().shown_value_axis(), (std::pair<std::int32_t, std::int32_t>{0, 100}));
}

TEST_F(SignalPage, TheBarsEndTheKeysAndZoomingOutShowFullPages) {
    std::vector<std::int32_t> values(300);
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<std::int32_t>(i % 10);
    set_values(values);
    load(0, 9);
    view_->show();
    // dragged to its end the bar shows the newest full page
    page().sb_ftc_h->setValue(page().sb_ftc_h->maximum());
    EXPECT_EQ(page().paging().axis_min, 231);
    EXPECT_EQ(page().paging().axis_max, 300);
    // Home, End and the arrows on the chart
    page().Chart_ftc->setFocus();
    QTest::keyClick(page().Chart_ftc, Qt::Key_Home);
    EXPECT_EQ(page().sb_ftc_h->value(), 0);
    EXPECT_EQ(page().paging().axis_min, 0);
    QTest::keyClick(page().Chart_ftc, Qt::Key_Right);
    EXPECT_EQ(page().sb_ftc_h->value(), 1);
    EXPECT_EQ(page().paging().axis_min, 1);
    QTest::keyClick(page().Chart_ftc, Qt::Key_End);
    EXPECT_EQ(page().sb_ftc_h->value(), 231);
    QTest::keyClick(page().Chart_ftc, Qt::Key_Left);
    EXPECT_EQ(page().paging().axis_min, 230);
    // 缩小 until the whole history shows, then it says so
    int clicks = 0;
    while (!page().paging().whole() && clicks < 100) {
        page().bb_ftc_smaller->click();
        ++clicks;
    }
    EXPECT_TRUE(page().paging().whole());
    EXPECT_EQ(page().paging().axis_min, 0);
    EXPECT_EQ(page().paging().axis_max, 300);
    EXPECT_TRUE(notes_.messages.empty());
    page().bb_ftc_smaller->click();
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text, "图中已显示全部300个数据，不能再缩小。");
}

TEST_F(SignalPage, TheCrosshairIsDrawnOnceAndTheForecastColumnIsMarked) {
    set_values({3, 5, 1, 8, 2});
    working_draw_data.SetRecNo(5);
    working_draw_data.Edit();
    working_draw_data.SetFieldValue(0, 2111111111);
    load(0, 9);
    view_->show();
    QApplication::processEvents();
    signal_chart_view& chart = *page().Chart_ftc;
    const QImage painted = chart.image();
    // the dashed green column around the forecast point
    bool green = false;
    for (int y = 0; y < painted.height() && !green; ++y)
        for (int x = painted.width() / 2; x < painted.width() && !green; ++x)
            green = painted.pixel(x, y) == argb_of(rgb(0, 128, 0));
    EXPECT_TRUE(green);
    const rect_i plot = chart.plot_rect();
    const int x1 = plot.left + 40, y1 = plot.top + 30, x2 = plot.left + 80, y2 = plot.top + 60;
    chart.draw_chart_crosshair(x1, y1);
    EXPECT_NE(chart.image().pixel(x1, plot.top), painted.pixel(x1, plot.top));
    EXPECT_NE(chart.image().pixel(plot.left + 2, y1), painted.pixel(plot.left + 2, y1));
    QMouseEvent move(QEvent::MouseMove, QPointF(x2, y2), chart.mapToGlobal(QPointF(x2, y2)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&chart, &move);
    // the first crosshair is gone, the second one drawn
    EXPECT_EQ(chart.image().pixel(x1, plot.top), painted.pixel(x1, plot.top));
    EXPECT_EQ(chart.image().pixel(plot.left + 2, y1), painted.pixel(plot.left + 2, y1));
    EXPECT_NE(chart.image().pixel(x2, plot.top), painted.pixel(x2, plot.top));
}

TEST_F(SignalPage, TheChartSettingsChangeTheLookOnOk) {
    set_values({3, 5, 1});
    load(0, 9);
    ASSERT_TRUE(applied_chart_look.marks);
    test::when_modal([](QWidget* w) {
        auto* d = qobject_cast<Tf_chart_set*>(w);
        ASSERT_NE(d, nullptr);
        d->cb_showmark->setChecked(false);
        d->Button2->click();  // 取消
    });
    page().n_chart_set->trigger();
    EXPECT_TRUE(applied_chart_look.marks);
    test::when_modal([](QWidget* w) {
        auto* d = qobject_cast<Tf_chart_set*>(w);
        ASSERT_NE(d, nullptr);
        d->cb_showmark->setChecked(false);
        d->Button1->click();  // 确定
    });
    page().n_chart_set->trigger();
    EXPECT_FALSE(applied_chart_look.marks);
}

TEST_F(SignalPage, TheConditionExportAppendsTheFilteredValues) {
    // sums 3, 9, 0, 5: the last plotted value is 5
    set_draws({{1, 1, 1}, {3, 3, 3}, {0, 0, 0}, {1, 2, 2}});
    ASSERT_TRUE(load_formula_column("z_hz", view_->value_column, 0, 9).has_value());
    load(0, 9, "和值");
    working_draw_data.SetRecNo(2);
    answer_filter([](Tf_filter_zbpxz& d) {
        // the range of the formula over the history, the boxes cleared
        EXPECT_EQ(d.me_qzfwfrom->text(), "0");
        EXPECT_EQ(d.me_qzfwto->text(), "9");
        EXPECT_EQ(d.b_zqgl->text(), "确定");
        EXPECT_FALSE(d.cb_updown->isChecked());
        EXPECT_FALSE(d.rb_up->isEnabled());
        d.cb_updown->setChecked(true);
        EXPECT_TRUE(d.rb_up->isEnabled());
        EXPECT_TRUE(d.rb_up->isChecked());
        d.cb_rc->setChecked(true);
    });
    page().b_ftc_filter->click();
    ASSERT_EQ(selfzb_conds.count, 1);
    const tselfzbnode& up = selfzb_conds.row(1);
    EXPECT_EQ(up.name, "和值");
    EXPECT_EQ(up.code, "z_hz");
    EXPECT_EQ(up.tolerant, 1);
    EXPECT_EQ(std::vector<std::int32_t>(up.allowed().begin(), up.allowed().end()),
              (std::vector<std::int32_t>{6, 7, 8, 9}));
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_TRUE(notes_.messages[0].text.ends_with("。现已添加到rizu的自定义指标中。")) << notes_.messages[0].text;
    EXPECT_EQ(working_draw_data.RecNo(), 2);

    // the box comes cleared again; 降 and 奇数 kept from before are chosen anew
    answer_filter([](Tf_filter_zbpxz& d) {
        EXPECT_FALSE(d.cb_updown->isChecked());
        EXPECT_FALSE(d.cb_rc->isChecked());
        d.cb_updown->setChecked(true);
        d.rb_down->setChecked(true);
        d.cb_jo->setChecked(true);
    });
    page().b_ftc_filter->click();
    ASSERT_EQ(selfzb_conds.count, 2);
    EXPECT_EQ(std::vector<std::int32_t>(selfzb_conds.row(2).allowed().begin(), selfzb_conds.row(2).allowed().end()),
              (std::vector<std::int32_t>{1, 3, 5}));
    EXPECT_EQ(selfzb_conds.row(2).tolerant, 0);

    // 除 3: the formula and name of the kind, its own range
    page().rb_ftc_ysd->setChecked(true);
    page().cb_ftc_ysd->setCurrentText("3");
    answer_filter([](Tf_filter_zbpxz& d) {
        EXPECT_EQ(d.me_qzfwfrom->text(), "0");
        EXPECT_EQ(d.me_qzfwto->text(), "2");
        d.cb_zh->setChecked(true);
        d.rb_hs->setChecked(true);
    });
    page().b_ftc_filter->click();
    ASSERT_EQ(selfzb_conds.count, 3);
    EXPECT_EQ(selfzb_conds.row(3).code, "(z_hz)%3");
    EXPECT_EQ(selfzb_conds.row(3).name, "和值除3余数");
    EXPECT_EQ(std::vector<std::int32_t>(selfzb_conds.row(3).allowed().begin(), selfzb_conds.row(3).allowed().end()),
              (std::vector<std::int32_t>{0}));  // 1 and 2 count as prime
}

// The bounds a box takes at their ends: four digits and a sign, read whole;
// no sum of three digits reaches them, so the door refuses the row quoting
// the values as read.
TEST_F(SignalPage, TheConditionExportTakesBoundsOfFourDigits) {
    set_draws({{1, 1, 1}, {1, 2, 2}});
    ASSERT_TRUE(load_formula_column("z_hz", view_->value_column, 0, 9).has_value());
    load(0, 9, "和值");
    for (const auto& [from, to] : {std::pair{"-9999", "-9998"}, std::pair{"9998", "9999"}}) {
        SCOPED_TRACE(from);
        answer_filter([from, to](Tf_filter_zbpxz& d) {
            d.me_qzfwfrom->setText(from);
            d.me_qzfwto->setText(to);
        });
        page().b_ftc_filter->click();
        ASSERT_FALSE(notes_.messages.empty());
        EXPECT_NE(notes_.messages.back().text.find("所选的取值“" + std::string(from) + " " + to + "”没有一注能满足"), std::string::npos)
            << notes_.messages.back().text;
    }
    EXPECT_EQ(selfzb_conds.count, 0);
}

TEST_F(SignalPage, TheConditionExportRefusesWhatItCannotTake) {
    set_draws({{1, 1, 1}, {1, 2, 2}});
    ASSERT_TRUE(load_formula_column("z_hz", view_->value_column, 0, 9).has_value());
    load(0, 9, "和值");
    // Refused at 确定 where typed: the dialog stays open on the input, the box
    // at fault marked. A bound takes four digits and a sign at most, as a
    // range never asks for more values than a condition row holds.
    struct row {
        const char* from;
        const char* to;
        bool upper;  // the box at fault: 上限, else 下限
        const char* message;
    };
    const row rows[] = {
        {"", "9", false, "取值范围不能为空"},
        {"3", " ", true, "取值范围不能为空"},
        {"7", "6", true, "取值最小值不能大于最大值"},
        {"2147483648", "9", false, "取值范围的下限必须是-9999到9999之间的整数，“2147483648”不行。"},
        {"0", "2147483648", true, "取值范围的上限必须是-9999到9999之间的整数，“2147483648”不行。"},
        {"0", "10000", true, "取值范围的上限必须是-9999到9999之间的整数，“10000”不行。"},
        {"-10000", "0", false, "取值范围的下限必须是-9999到9999之间的整数，“-10000”不行。"},
        {"abc", "9", false, "取值范围的下限必须是-9999到9999之间的整数，“abc”不行。"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(std::string(r.from) + ".." + r.to);
        notes_.messages.clear();
        bool stayed_open = false;
        QString from_mark, to_mark, from_kept, to_kept;
        test::when_modal([&](QWidget* w) {
            auto* d = qobject_cast<Tf_filter_zbpxz*>(w);
            ASSERT_NE(d, nullptr);
            // typed or pasted whole, as the player would
            for (QLineEdit* e : {d->me_qzfwfrom, d->me_qzfwto}) {
                e->setFocus();
                e->selectAll();
                e->insert(e == d->me_qzfwfrom ? r.from : r.to);
            }
            d->b_zqgl->click();
            stayed_open = d->isVisible();
            from_mark = box_mark(d->me_qzfwfrom);
            to_mark = box_mark(d->me_qzfwto);
            from_kept = d->me_qzfwfrom->text();
            to_kept = d->me_qzfwto->text();
            d->b_cancel->click();
        });
        page().b_ftc_filter->click();
        EXPECT_TRUE(stayed_open);
        EXPECT_EQ(from_kept.toStdString(), r.from);
        EXPECT_EQ(to_kept.toStdString(), r.to);
        EXPECT_EQ(from_mark.isEmpty(), r.upper);
        EXPECT_EQ(to_mark.isEmpty(), !r.upper);
        ASSERT_EQ(notes_.messages.size(), 1u);
        EXPECT_EQ(notes_.messages[0].text, r.message);
        EXPECT_EQ(selfzb_conds.count, 0);
    }
    // cancelled: nothing, not even a message
    notes_.messages.clear();
    test::when_modal([](QWidget* w) { qobject_cast<Tf_filter_zbpxz*>(w)->b_cancel->click(); });
    page().b_ftc_filter->click();
    EXPECT_TRUE(notes_.messages.empty());
    EXPECT_EQ(selfzb_conds.count, 0);
    // a value that is no formula cannot be exported; no dialog opens
    cur_zb_code.clear();
    cur_zb_gs.clear();
    page().b_ftc_filter->click();
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text, "该指标不能转至过滤");
    // the formula text stands in for a missing code; one that does not compile is refused
    cur_zb_gs = "z_hz+(";
    page().b_ftc_filter->click();
    ASSERT_EQ(notes_.messages.size(), 2u);
    EXPECT_EQ(notes_.messages[1].text, "该指标不能转至过滤");
    // a full table takes nothing more and says so
    const std::vector<std::int32_t> one{1};
    while (!selfzb_conds.full()) ASSERT_TRUE(append_formula_condition(editable_main_conditions(), {"x", "z_hz", false, one}));
    cur_zb_gs = "z_hz";
    notes_.messages.clear();
    answer_filter([](Tf_filter_zbpxz&) {});
    page().b_ftc_filter->click();
    EXPECT_EQ(selfzb_conds.count, 1000);
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text.find("过滤设置成功"), std::string::npos);
}

TEST_F(SignalPage, TheFormulaIsCopiedOrStoredInTheChosenGroup) {
    set_draws({{1, 1, 1}, {1, 2, 2}});
    ASSERT_TRUE(load_formula_column("z_hz", view_->value_column, 0, 9).has_value());
    load(0, 9, "和值");
    recorder heard;
    change_broadcast.attach(receiver_slot::zbpx, &heard);
    page().rb_ftc_zfd->setChecked(true);

    // no custom group: nothing can be stored
    test::when_modal([](QWidget* w) { qobject_cast<Tf_zbcode*>(w)->b_save->click(); });
    page().b_zbcode->click();
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_TRUE(heard.heard.empty());

    zbcollect.user_groups.resize(2);
    zbcollect.user_groups[0].name = "常用";
    zbcollect.user_groups[1].name = "我的指标";
    notes_.messages.clear();
    test::when_modal([](QWidget* w) {
        auto* d = qobject_cast<Tf_zbcode*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->e_zb_code->text(), "zf(z_hz)");
        EXPECT_EQ(d->e_zb_name->text(), "和值振幅");
        EXPECT_EQ(d->cb_fz->count(), 2);
        d->e_zb_code->setText(" zf(z_hz) ");
        d->b_ok->click();
    });
    page().b_zbcode->click();
    EXPECT_EQ(QApplication::clipboard()->text(), "zf(z_hz)");
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text, "已复制到剪贴板。");
    EXPECT_EQ(zbcollect.user_groups[0].count() + zbcollect.user_groups[1].count(), 0);

    test::when_modal([](QWidget* w) {
        auto* d = qobject_cast<Tf_zbcode*>(w);
        d->cb_fz->setCurrentIndex(1);
        d->e_zb_name->setText("  ");
        d->b_save->click();
    });
    page().b_zbcode->click();
    ASSERT_EQ(zbcollect.user_groups[1].count(), 1);
    EXPECT_EQ(zbcollect.user_groups[1].entry(1).code, "zf(z_hz)");
    EXPECT_EQ(zbcollect.user_groups[1].entry(1).caption, "zf(z_hz)");  // no name: the code
    EXPECT_EQ(heard.heard, (std::vector<change_message>{WM_INDICATORSCHANGED}));

    // the group chosen last time stays chosen; a full group keeps its entries
    while (zbcollect.user_groups[1].count() < zbcollect_group_capacity) zbcollect.user_groups[1].add_entry("a", "z_hz");
    notes_.messages.clear();
    test::when_modal([](QWidget* w) {
        auto* d = qobject_cast<Tf_zbcode*>(w);
        EXPECT_EQ(d->cb_fz->currentText(), "我的指标");
        d->b_save->click();
    });
    page().b_zbcode->click();
    EXPECT_EQ(zbcollect.user_groups[1].count(), zbcollect_group_capacity);
    EXPECT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(heard.heard.size(), 1u);
}

TEST_F(SignalPage, TheSumOfTheShippedHistory) {
    load_real_sum();
    view_->show();
    QApplication::processEvents();
    const std::int32_t n = working_draw_data.RecordCount();
    EXPECT_EQ(page().threshold(), 14);
    EXPECT_EQ(page().paging().axis_max, n);
    save_screenshot(view_.get(), "zbpxz_ftc_fc3d_z_hz.png");

    // the omission chart against a walk back over the records
    page().rb_ftc_yld->setChecked(true);
    const std::vector<std::int32_t> plotted = field_11();
    ASSERT_EQ(plotted.size(), static_cast<std::size_t>(n));
    for (std::int32_t r = 1; r <= n; r += 97) {
        const std::int32_t v = working_draw_data.Record(r).fields[view_->value_column];
        std::int32_t back = 0;
        for (std::int32_t q = r - 1; q >= 1 && working_draw_data.Record(q).fields[view_->value_column] != v; --q)
            ++back;
        EXPECT_EQ(plotted[static_cast<std::size_t>(r - 1)], back) << r;
    }
    page().rb_ftc_dxd->setChecked(true);
    page().cb_ftc_showstyle->setCurrentIndex(1);
    QApplication::processEvents();
    save_screenshot(view_.get(), "zbpxz_ftc_omission_fc3d_z_hz.png");
    page().rb_ftc_cgd->setChecked(true);
    page().rb_ftc_sjd->setChecked(true);

    test::when_modal([this](QWidget* w) {
        auto* d = qobject_cast<Tf_filter_zbpxz*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->me_qzfwfrom->text(), "0");
        EXPECT_EQ(d->me_qzfwto->text(), "27");
        d->cb_updown->setChecked(true);
        save_screenshot(d, "zbpxz_ftc_filter_dialog.png");
        d->b_cancel->click();
    });
    page().b_ftc_filter->click();
    zbcollect.user_groups.resize(1);
    zbcollect.user_groups[0].name = "我的指标";
    test::when_modal([this](QWidget* w) {
        auto* d = qobject_cast<Tf_zbcode*>(w);
        ASSERT_NE(d, nullptr);
        save_screenshot(d, "zbpxz_ftc_zbcode_dialog.png");
        d->b_cancel->click();
    });
    page().b_zbcode->click();
}

}  // namespace
