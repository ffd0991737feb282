// 数据变换及荐杀: the grid under a style, the selection carried through a
// change of style, the forecast row, the export and the real values window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "data/data_globals.h"
#include "forecast/data_transform.h"
#include "forecast/ui/tf_bh.h"
#include "indicators/formula_test_draws.h"
#include "platform/ui/number_box.h"
#include "shell/shell_globals.h"
#include "support/ui/modal_dialogs.h"

namespace luvaro {
namespace {

std::vector<draw_record> four_draws() {
    const std::int32_t d[4][3] = {{1, 2, 3}, {4, 5, 6}, {2, 4, 6}, {1, 5, 6}};
    std::vector<draw_record> out(4);
    for (int r = 0; r < 4; ++r) {
        out[static_cast<std::size_t>(r)].fields[0] = 2024001 + r;
        for (int i = 0; i < 3; ++i)
            out[static_cast<std::size_t>(r)].fields[static_cast<std::size_t>(i + 1)] = d[r][i];
    }
    return out;
}

class tf_bh_test : public test::formula_draws_test {
protected:
    void SetUp() override {
        formula_draws_test::SetUp();
        use_game(3, 1, 6);
        bh_style = 0;
        window_ = std::make_unique<Tf_bh>();
        window_->source = four_draws;
        window_->style_applied = [this](int s) { applied_.push_back(s); };
        working_draw_data.Clear(false);
        const auto src = four_draws();
        working_draw_data.AppendRecords(src);
        working_draw_data.Last();
        window_->FormShow();
    }
    void TearDown() override {
        test::settle_modal_waiters();
        window_.reset();
        bh_style = 0;
        transform_map_data.Clear(false);
        formula_draws_test::TearDown();
    }
    QString cell(int row, int col) const {
        const QTableWidgetItem* i = window_->sg_bhdb->item(row, col);
        return i != nullptr ? i->text() : QString();
    }
    std::unique_ptr<Tf_bh> window_;
    std::vector<int> applied_;
};

TEST_F(tf_bh_test, the_grid_of_the_untransformed_history) {
    QTableWidget* g = window_->sg_bhdb;
    EXPECT_EQ(g->rowCount(), 6);     // header, four draws, 选号区
    EXPECT_EQ(g->columnCount(), 8);  // issue, six numbers, draw text
    EXPECT_EQ(cell(0, 0), "期号");
    EXPECT_EQ(cell(0, 1), "1");
    EXPECT_EQ(cell(0, 6), "6");
    EXPECT_EQ(cell(4, 0), "2024004");
    EXPECT_EQ(cell(4, 7), "156");  // as every window writes a draw of single digits
    EXPECT_EQ(cell(4, 1), "1");
    EXPECT_EQ(cell(4, 2), "");
    EXPECT_EQ(cell(5, 0), "选号区");
    // the styles the game can use: 原始数据 and six transforms
    EXPECT_EQ(window_->cb_bhstyle->count(), 7);
}

// The captions stand in the table's header, which stays in view over the
// newest draws the window opens on; a digit game writes its digits plain and
// has no extra numbers to show, a lotto writes two digits and offers its blue.
TEST_F(tf_bh_test, numbers_as_the_game_writes_them_under_a_header_that_stays) {
    use_game(3, 0, 9);
    working_draw_data.Clear(false);
    std::vector<draw_record> many(300);
    for (std::size_t r = 0; r < many.size(); ++r) {
        many[r].fields[0] = 2024001 + static_cast<std::int32_t>(r);
        for (std::size_t i = 1; i <= 3; ++i) many[r].fields[i] = static_cast<std::int32_t>((r + i) % 10);
    }
    working_draw_data.AppendRecords(many);
    working_draw_data.Last();
    window_->FormShow();
    window_->resize(800, 560);
    window_->show();
    QApplication::processEvents();
    QTableWidget* g = window_->sg_bhdb;
    const auto header = [g](int col) { return g->model()->headerData(col, Qt::Horizontal).toString(); };
    EXPECT_TRUE(g->horizontalHeader()->isVisible());
    EXPECT_EQ(header(0), "期号");
    EXPECT_EQ(header(1), "0");
    EXPECT_EQ(header(10), "9");
    EXPECT_EQ(header(11), "开奖号");
    EXPECT_TRUE(g->isRowHidden(0));
    // the newest draws in view: the last one (2024300: 0 1 2) and the selection row
    EXPECT_EQ(g->verticalScrollBar()->value(), g->verticalScrollBar()->maximum());
    EXPECT_GT(g->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(cell(300, 0), "2024300");
    EXPECT_EQ(cell(300, 1), "0");
    EXPECT_EQ(cell(300, 3), "2");
    EXPECT_EQ(cell(300, 11), "012");
    EXPECT_FALSE(window_->rb_show_zh->isVisible());
    EXPECT_FALSE(window_->rb_show_zhspec->isVisible());

    use_game(6, 1, 33, 1);
    extra_min = 1;
    extra_max = 16;
    set_draws({{4, 6, 14, 21, 22, 33, 16}});
    window_->FormShow();
    QApplication::processEvents();
    EXPECT_EQ(header(1), "01");
    EXPECT_EQ(header(33), "33");
    EXPECT_EQ(cell(1, 4), "04");
    EXPECT_EQ(cell(1, 14), "14");
    EXPECT_EQ(cell(1, 5), "");
    EXPECT_EQ(header(34), "开奖号");
    EXPECT_EQ(cell(1, 34), "04 06 14 21 22 33");
    EXPECT_TRUE(window_->rb_show_zh->isVisible());
    EXPECT_TRUE(window_->rb_show_zhspec->isVisible());
    // with the blue, as the status bar writes the draw
    window_->rb_show_zhspec->setChecked(true);
    QApplication::processEvents();
    EXPECT_EQ(cell(1, 34), "04 06 14 21 22 33 + 16");
    window_->hide();
}

TEST_F(tf_bh_test, transform_three_then_the_untransformed_data_keeps_the_selection) {
    window_->toggle_selection(6);
    window_->toggle_selection(1);
    window_->cb_bhstyle->setCurrentIndex(3);
    ASSERT_TRUE(window_->cb_bhstyleChange());
    EXPECT_EQ(bh_style, 3);
    // last map under style 3 (6,5,4,1,2,3): 6 at place 1, 1 at place 4
    EXPECT_EQ(window_->selected_values(), (std::vector<int>{1, 4}));
    // draw 4 (1,5,6) under map 3 of style 3
    // map 3 under style 3 is (6,4,5,2,1,3): 1, 5, 6 at places 5, 3, 1
    EXPECT_EQ(cell(4, 7), "135");
    window_->Button1Click();
    EXPECT_EQ(bh_style, 0);
    EXPECT_EQ(window_->cb_bhstyle->currentIndex(), 0);
    EXPECT_EQ(cell(4, 7), "156");  // as every window writes a draw of single digits
    EXPECT_EQ(window_->selected_values(), (std::vector<int>{1, 6}));
    EXPECT_EQ(applied_, (std::vector<int>{3, 0}));
}

// Enter in the window belongs to the box typed in: no button takes it (it
// opened 导出's file dialog once).
void expect_no_button_takes_enter(const QWidget& w) {
    for (const QPushButton* b : w.findChildren<QPushButton*>()) {
        ASSERT_FALSE(b->autoDefault()) << b->text().toStdString();
        ASSERT_FALSE(b->isDefault()) << b->text().toStdString();
    }
}

// 变换参数 takes a whole number of 1..1000: letters typed stay in the box,
// Enter refuses them naming the box and marks it, and the style in force
// stays in the style box and in the grid.
TEST_F(tf_bh_test, a_parameter_that_is_no_number_is_not_taken_and_the_style_stays) {
    ASSERT_NO_FATAL_FAILURE(expect_no_button_takes_enter(*window_));
    number_box* parameter = window_->findChild<number_box*>("cb_bh_accord");
    ASSERT_NE(parameter, nullptr);
    EXPECT_EQ(parameter->minimum(), 1);
    EXPECT_EQ(parameter->maximum(), 1000);
    window_->cb_bhstyle->setCurrentIndex(3);
    ASSERT_TRUE(window_->cb_bhstyleChange());
    const QString transformed = cell(4, 7);
    window_->show();
    parameter->setFocus();
    parameter->selectAll();
    QTest::keyClicks(parameter, "abc");
    QTest::keyClick(parameter, Qt::Key_Return);
    EXPECT_EQ(parameter->text(), "abc");
    EXPECT_EQ(bh_style, 3);
    EXPECT_EQ(window_->cb_bhstyle->currentText(), "变换3");
    EXPECT_EQ(cell(4, 7), transformed);
    ASSERT_EQ(notes_.messages.size(), 1U);
    EXPECT_EQ(notes_.messages[0].text, "变换参数必须是1到1000之间的整数，“abc”不行。");
    EXPECT_FALSE(box_mark(parameter).isEmpty());
    EXPECT_EQ(applied_, (std::vector<int>{3}));
    EXPECT_EQ(parameter->value(), 1);
}

// Typing a parameter applies nothing until Enter; Enter applies it. Style 1:
// draw 4 (1 5 6) is expressed with map 3, the permuted draws 2 then 1 and the
// rest. Parameter 1 (key 1): 4 6 5, 1 2 3, so 1 5 6 -> places 4 3 2.
// Parameter 2 (key 2): 5 4 6, 2 3 1, so 1 5 6 -> places 6 1 3.
TEST_F(tf_bh_test, enter_in_the_parameter_box_applies_the_parameter_typed) {
    ASSERT_NO_FATAL_FAILURE(expect_no_button_takes_enter(*window_));
    number_box* parameter = window_->findChild<number_box*>("cb_bh_accord");
    ASSERT_NE(parameter, nullptr);
    window_->cb_bhstyle->setCurrentIndex(1);
    ASSERT_TRUE(window_->cb_bhstyleChange());
    EXPECT_EQ(cell(4, 7), "234");
    window_->show();
    parameter->setFocus();
    parameter->selectAll();
    QTest::keyClicks(parameter, "2");
    EXPECT_EQ(applied_, (std::vector<int>{1}));
    QTest::keyClick(parameter, Qt::Key_Return);
    EXPECT_EQ(applied_, (std::vector<int>{1, 1}));
    EXPECT_EQ(cell(4, 7), "136");
    // Back to parameter 1, typed and taken on Enter.
    parameter->selectAll();
    QTest::keyClicks(parameter, "1");
    QTest::keyClick(parameter, Qt::Key_Return);
    EXPECT_EQ(applied_, (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(cell(4, 7), "234");
    EXPECT_TRUE(notes_.messages.empty());
}

TEST_F(tf_bh_test, three_selected_values_become_the_forecast_row) {
    window_->toggle_selection(2);
    window_->n_xhtoycClick();
    EXPECT_EQ(notes_.messages.back().text, "选号区红号个数应为3个");
    EXPECT_EQ(working_draw_data.RecordCount(), 4);
    window_->toggle_selection(5);
    window_->toggle_selection(3);
    window_->n_xhtoycClick();
    ASSERT_EQ(working_draw_data.RecordCount(), 5);
    const draw_record& f = working_draw_data.Record(5);
    EXPECT_EQ(f.fields[0], forecast_issue);
    EXPECT_EQ((std::vector<std::int32_t>{f.fields[1], f.fields[2], f.fields[3], f.fields[4], f.fields[5]}),
              (std::vector<std::int32_t>{2, 3, 5, 1, 2}));
    EXPECT_EQ(cell(5, 0), "预测区");
    window_->n_clearycClick();
    EXPECT_EQ(working_draw_data.RecordCount(), 4);
}

TEST_F(tf_bh_test, the_export_writes_one_line_a_record) {
    const std::string file = path("out.txt");
    ASSERT_TRUE(window_->export_to(file, false));
    EXPECT_EQ(read_bytes("out.txt"),
              "2024001 01 02 03 \r\n2024002 04 05 06 \r\n2024003 02 04 06 \r\n2024004 01 05 06 \r\n");
}

TEST_F(tf_bh_test, real_values_only_under_a_transform) {
    window_->b_dyzClick();
    EXPECT_EQ(notes_.messages.back().text, "现在开奖数据类型仍旧是“原始数据”，无需查看对应值。");
    window_->cb_bhstyle->setCurrentIndex(1);
    ASSERT_TRUE(window_->cb_bhstyleChange());
    QString memo;
    test::when_modal([&memo](QWidget* w) {
        auto* d = qobject_cast<Tf_dyz*>(w);
        ASSERT_NE(d, nullptr);
        memo = d->Memo1->toPlainText();
        d->cb_qh->setCurrentIndex(2);  // draw 3 is expressed with map 2
        memo += "|" + d->Memo1->toPlainText();
        d->b_ok->click();
    });
    window_->b_dyzClick();
    EXPECT_EQ(memo.toStdString(),
              "变值：01  02  03  04  05  06  \n原值：02  06  04  05  01  03  |"
              "变值：01  02  03  04  05  06  \n原值：01  02  03  04  05  06  ");
}

TEST_F(tf_bh_test, zones_of_the_shading_follow_the_zone_box) {
    window_->cb_fq->setCurrentText("4");  // six numbers in four zones: 1, 1, 2, 2
    EXPECT_EQ(window_->zone_of(1), 0);
    EXPECT_EQ(window_->zone_of(2), 1);
    EXPECT_EQ(window_->zone_of(4), 2);
    EXPECT_EQ(window_->zone_of(6), 3);
}

}  // namespace
}  // namespace luvaro
