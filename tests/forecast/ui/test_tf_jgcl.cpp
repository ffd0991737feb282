// 隔期处理: every change stores the setting and thins the history at once; a
// bad box stores nothing; the export lines.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QTableWidget>
#include <QApplication>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTest>
#include <QTimer>
#include <cstdlib>

#include "data/data_globals.h"
#include "data/working_history.h"
#include "forecast/data_transform.h"
#include "forecast/ui/tf_jgcl.h"
#include "platform/ui/typed_box.h"
#include "support/test_support.h"

namespace luvaro {
namespace {

class tf_jgcl_test : public test::program_folder_test {
protected:
    void SetUp() override {
        program_folder_test::SetUp();
        current_game = 0;
        main_count = position_count = 3;
        main_min = 0;
        main_max = 9;
        extra_count = 0;
        settings().playway_site = "123";
        raw_draw_data.Clear(false);
        // 100 records, issues 2024001 .. 2024100, digits from the issue
        for (std::int32_t r = 1; r <= 100; ++r) {
            raw_draw_data.Append();
            raw_draw_data.SetFieldValue(0, 2024000 + r);
            raw_draw_data.SetFieldValue(1, r % 10);
            raw_draw_data.SetFieldValue(2, (r / 10) % 10);
            raw_draw_data.SetFieldValue(3, 7);
        }
        window_ = std::make_unique<Tf_jgcl>();
    }
    void TearDown() override {
        window_.reset();
        program_folder_test::TearDown();
    }
    tcpdatainfotype& settings() { return data_settings.games[current_game]; }
    std::vector<std::int32_t> issues() const {
        std::vector<std::int32_t> out;
        for (std::int32_t r = 1; r <= working_draw_data.RecordCount(); ++r)
            out.push_back(working_draw_data.Record(r).fields[0] - 2024000);
        return out;
    }
    static std::vector<std::int32_t> from_step(std::int32_t first, std::int32_t step, std::int32_t last) {
        std::vector<std::int32_t> out;
        for (std::int32_t v = first; v <= last; v += step)
            out.push_back(v);
        return out;
    }
    // The box's text replaced and Enter pressed in it, as the user does.
    static void enter(QComboBox* box, const char* text) {
        box->setEditText(text);
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
        QApplication::processEvents();
    }
    std::unique_ptr<Tf_jgcl> window_;
};

TEST_F(tf_jgcl_test, every_change_thins_the_history_at_once) {
    window_->load_settings();
    window_->FormShow();
    EXPECT_EQ(working_draw_data.RecordCount(), 100);
    EXPECT_FALSE(window_->gb_jgqs->isEnabled());

    window_->gb_jgqs->setEditText("2");
    window_->rb_jgqs->setChecked(true);  // start = 100 mod 3 + 1 = 2
    EXPECT_EQ(settings().interval_style, 1);
    EXPECT_EQ(settings().interval_period, 2);
    EXPECT_EQ(issues(), from_step(2, 3, 98));
    EXPECT_EQ(window_->sg_bhdb->rowCount(), 33 + 2);

    enter(window_->gb_jgqs_wy, "2");
    EXPECT_EQ(settings().interval_offset, 2);
    EXPECT_EQ(issues(), from_step(4, 3, 100));

    window_->gb_qwh->setEditText("3");
    window_->rb_qwh->setChecked(true);
    EXPECT_EQ(settings().interval_style, 2);
    EXPECT_EQ(issues(), from_step(3, 10, 93));

    window_->rb_nojg->setChecked(true);
    EXPECT_EQ(settings().interval_style, 0);
    EXPECT_EQ(working_draw_data.RecordCount(), 100);
}

// Typing into a box never pops a message and applies nothing: a value is
// read when it is complete (Enter, leaving the box), once; a bad one is
// refused naming the box, marked, and nothing is stored.
TEST_F(tf_jgcl_test, a_bad_box_stores_nothing_and_is_marked_when_it_is_read) {
    window_->load_settings();
    window_->FormShow();
    window_->gb_jgqs->setEditText("2");
    window_->rb_jgqs->setChecked(true);
    ASSERT_EQ(working_draw_data.RecordCount(), 33);
    window_->show();
    notes_.messages.clear();
    // The offset cleared and retyped key by key.
    QLineEdit* offset = window_->gb_jgqs_wy->lineEdit();
    offset->selectAll();
    QTest::keyClick(offset, Qt::Key_Backspace);
    QTest::keyClicks(offset, "-1");
    ASSERT_EQ(window_->gb_jgqs_wy->currentText(), "-1");
    EXPECT_TRUE(notes_.messages.empty());
    EXPECT_EQ(settings().interval_offset, 0);
    EXPECT_EQ(working_draw_data.RecordCount(), 33);
    QTest::keyClick(offset, Qt::Key_Return);
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages.back().text, "位移必须是不小于0的整数，“-1”不行。");
    EXPECT_FALSE(box_mark(window_->gb_jgqs_wy).isEmpty());
    EXPECT_TRUE(box_mark(window_->gb_jgqs).isEmpty());
    EXPECT_EQ(settings().interval_style, 1);
    EXPECT_EQ(settings().interval_offset, 0);
    EXPECT_EQ(working_draw_data.RecordCount(), 33);
    // 返回 with the box still bad: told, and the dialog stays.
    window_->b_ok->click();
    ASSERT_EQ(notes_.messages.size(), 2u);
    EXPECT_EQ(notes_.messages.back().text, "位移必须是不小于0的整数，“-1”不行。");
    EXPECT_TRUE(window_->isVisible());
    enter(window_->gb_jgqs_wy, "2");
    EXPECT_TRUE(box_mark(window_->gb_jgqs_wy).isEmpty());
    EXPECT_EQ(settings().interval_offset, 2);
    EXPECT_EQ(issues(), from_step(4, 3, 100));

    // A negative tail digit typed while 期尾号 is not chosen is not used yet;
    // choosing 期尾号 then says so, and the style stays 1, nothing written.
    notes_.messages.clear();
    const std::int32_t tail_before = settings().tail_digit;
    window_->gb_qwh->setEditText("-1");
    EXPECT_TRUE(notes_.messages.empty());
    window_->rb_qwh->setChecked(true);
    EXPECT_EQ(notes_.messages.size(), 1u);
    EXPECT_FALSE(box_mark(window_->gb_qwh).isEmpty());
    EXPECT_TRUE(box_mark(window_->gb_jgqs_wy).isEmpty());
    EXPECT_EQ(settings().interval_style, 1);
    EXPECT_EQ(settings().tail_digit, tail_before);
    EXPECT_EQ(issues(), from_step(4, 3, 100));
    window_->b_ok->click();
    EXPECT_EQ(notes_.messages.size(), 2u);
    EXPECT_TRUE(window_->isVisible());
    window_->gb_qwh->setEditText("5");
    window_->b_ok->click();
    EXPECT_EQ(notes_.messages.size(), 2u);
    EXPECT_FALSE(window_->isVisible());
    EXPECT_EQ(settings().interval_style, 2);
    EXPECT_EQ(issues(), from_step(5, 10, 95));
}

// 100 draws: period p and offset o keep the records s, s + (p + 1), ... with
// s = 100 mod (p + 1) + 1 + o, or 1 when s is past the end. A choice that
// keeps fewer than two draws is refused: nothing stored, the box marked and
// named. Enter in the box applies it and opens nothing else (导出's file
// dialog least of all).
TEST_F(tf_jgcl_test, enter_applies_the_box_and_a_period_leaving_fewer_than_two_draws_is_refused) {
    window_->load_settings();
    window_->FormShow();
    window_->gb_jgqs->setEditText("2");
    window_->rb_jgqs->setChecked(true);
    window_->show();
    ASSERT_EQ(working_draw_data.RecordCount(), 33);
    std::vector<QString> opened;  // any modal window Enter opened, closed at once
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&opened] {
        if (QWidget* m = QApplication::activeModalWidget()) {
            opened.push_back(m->metaObject()->className());
            m->close();
        }
    });
    watch.start(5);
    struct row {
        const char* period;
        const char* offset;
        std::vector<std::int32_t> kept;  // empty: refused with message
        const char* message;
    };
    const row rows[] = {
        {"49", "0", {1, 51}, ""},  // s = 1
        {"50", "0", {}, "间隔期数50、位移0只留下1期开奖数据，至少要留下两期，没有采用。"},  // s = 50
        {"99999", "0", {}, "间隔期数99999、位移0只留下1期开奖数据，至少要留下两期，没有采用。"},  // s = 101: 1
        {"2", "95", {97, 100}, ""},  // s = 97
        {"2", "96", {}, "间隔期数2、位移96只留下1期开奖数据，至少要留下两期，没有采用。"},  // s = 98
    };
    std::vector<std::int32_t> in_force = issues();
    tcpdatainfotype stored = settings();
    for (const row& r : rows) {
        notes_.messages.clear();
        {
            const QSignalBlocker quiet_period(window_->gb_jgqs);
            const QSignalBlocker quiet_offset(window_->gb_jgqs_wy);
            window_->gb_jgqs->setEditText(r.period);
            window_->gb_jgqs_wy->setEditText(r.offset);
        }
        QTest::keyClick(window_->gb_jgqs->lineEdit(), Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(window_->gb_jgqs->currentText(), r.period);
        if (r.kept.empty()) {
            ASSERT_EQ(notes_.messages.size(), 1u) << r.period << " " << notes_.messages.back().text;
            EXPECT_EQ(notes_.messages[0].text, r.message);
            EXPECT_EQ(box_mark(window_->gb_jgqs).toStdString(), r.message);
            EXPECT_EQ(settings(), stored) << r.period;
            EXPECT_EQ(issues(), in_force) << r.period;
        } else {
            EXPECT_TRUE(notes_.messages.empty()) << r.period;
            EXPECT_TRUE(box_mark(window_->gb_jgqs).isEmpty());
            EXPECT_EQ(settings().interval_period, std::atoi(r.period));
            EXPECT_EQ(settings().interval_offset, std::atoi(r.offset));
            EXPECT_EQ(issues(), r.kept) << r.period;
            in_force = issues();
            stored = settings();
        }
    }
    watch.stop();
    EXPECT_TRUE(opened.empty()) << opened.front().toStdString();
    EXPECT_TRUE(window_->isVisible());
    EXPECT_EQ(window_->gb_jgqs->count(), 100);  // 1 .. 100: nothing typed became an item
}

// 99999 typed key by key over a period of 2: 9, 99, 999 and 9999 are never
// applied on the way (the grid keeps the 33 draws in force); Enter reads
// 99999 once, refuses it naming 间隔期数, and leaving the box then says
// nothing more. 9 then keeps the draws 1, 11, ..., 91 (100 mod 10 + 1 = 1).
TEST_F(tf_jgcl_test, a_number_typed_key_by_key_is_applied_once_when_it_is_complete) {
    window_->load_settings();
    window_->FormShow();
    window_->gb_jgqs->setEditText("2");
    window_->rb_jgqs->setChecked(true);
    window_->show();
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    const std::vector<std::int32_t> in_force = from_step(2, 3, 98);
    ASSERT_EQ(issues(), in_force);
    const tcpdatainfotype stored = settings();
    notes_.messages.clear();
    QLineEdit* period = window_->gb_jgqs->lineEdit();
    period->setFocus();
    period->selectAll();
    QTest::keyClick(period, Qt::Key_Backspace);
    for (const char* typed : {"9", "99", "999", "9999", "99999"}) {
        QTest::keyClick(period, Qt::Key_9);
        ASSERT_EQ(window_->gb_jgqs->currentText(), typed);
        EXPECT_EQ(issues(), in_force) << typed;
        EXPECT_EQ(window_->sg_bhdb->rowCount(), 33 + 2) << typed;
        EXPECT_EQ(settings(), stored) << typed;
        EXPECT_TRUE(notes_.messages.empty()) << typed;
    }
    QTest::keyClick(period, Qt::Key_Return);
    QApplication::processEvents();
    const std::string refusal = "间隔期数99999、位移0只留下1期开奖数据，至少要留下两期，没有采用。";
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text, refusal);
    EXPECT_EQ(box_mark(window_->gb_jgqs).toStdString(), refusal);
    EXPECT_EQ(window_->gb_jgqs->currentText(), "99999");
    EXPECT_EQ(settings(), stored);
    EXPECT_EQ(issues(), in_force);
    // leaving the box reads nothing new
    window_->cb_fq->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(notes_.messages.size(), 1u);

    period->setFocus();
    period->selectAll();
    QTest::keyClick(period, Qt::Key_Backspace);
    QTest::keyClick(period, Qt::Key_9);
    EXPECT_EQ(issues(), in_force);
    window_->cb_fq->setFocus();  // leaving the box reads it
    QApplication::processEvents();
    EXPECT_EQ(notes_.messages.size(), 1u);
    EXPECT_TRUE(box_mark(window_->gb_jgqs).isEmpty());
    EXPECT_EQ(settings().interval_period, 9);
    EXPECT_EQ(issues(), from_step(1, 10, 91));
    EXPECT_EQ(window_->sg_bhdb->rowCount(), 10 + 2);
}

// Keys go where a display sends them, to the focused widget: Enter in
// 间隔期数 applies the box or refuses it at once, told once and marked; a
// good value then applies and takes the mark away.
TEST_F(tf_jgcl_test, enter_through_the_focused_box_applies_or_refuses_at_once) {
    window_->load_settings();
    window_->FormShow();
    window_->gb_jgqs->setEditText("2");
    window_->rb_jgqs->setChecked(true);
    window_->show();
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    const std::vector<std::int32_t> in_force = from_step(2, 3, 98);
    ASSERT_EQ(issues(), in_force);
    const tcpdatainfotype stored = settings();
    const auto type = [](const char* text) {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        QTest::keyClick(focused, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(focused, text);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
    };
    window_->gb_jgqs->setFocus();
    notes_.messages.clear();
    type("99999999");
    const std::string refusal = "间隔期数99999999、位移0只留下1期开奖数据，至少要留下两期，没有采用。";
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text, refusal);
    EXPECT_EQ(box_mark(window_->gb_jgqs).toStdString(), refusal);
    EXPECT_EQ(window_->gb_jgqs->currentText(), "99999999");
    EXPECT_EQ(settings(), stored);
    EXPECT_EQ(issues(), in_force);
    EXPECT_TRUE(window_->isVisible());

    type("4");  // start = 100 mod 5 + 1 = 1
    EXPECT_EQ(notes_.messages.size(), 1u);
    EXPECT_TRUE(box_mark(window_->gb_jgqs).isEmpty());
    EXPECT_EQ(settings().interval_period, 4);
    EXPECT_EQ(issues(), from_step(1, 5, 96));
    EXPECT_TRUE(window_->isVisible());
}

// Esc and the close box always leave, keeping the setting in force: a value
// refused before, or typed and never read, is not applied and not told
// again. 返回 reads the box first and stays on a bad one.
TEST_F(tf_jgcl_test, escape_and_the_close_box_always_leave_keeping_the_setting_in_force) {
    enum class way { escape, close_box };
    struct leave_case {
        way how;
        const char* typed;
        bool entered;  // Enter pressed (and the value refused) before leaving
    };
    const leave_case cases[] = {
        {way::escape, "99999999", true}, {way::close_box, "99999999", true}, {way::escape, "abc", false},
        {way::close_box, "abc", false},  {way::escape, "4", false},         {way::close_box, "4", false},
    };
    for (const leave_case& c : cases) {
        SCOPED_TRACE(std::string(c.how == way::escape ? "Esc " : "close ") + c.typed);
        window_ = std::make_unique<Tf_jgcl>();
        settings().interval_style = 1;
        settings().interval_period = 2;
        settings().interval_offset = 0;
        window_->load_settings();
        window_->FormShow();
        window_->show();
        window_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
        const std::vector<std::int32_t> in_force = from_step(2, 3, 98);
        ASSERT_EQ(issues(), in_force);
        const tcpdatainfotype stored = settings();
        window_->gb_jgqs->setFocus();
        window_->gb_jgqs->setEditText(c.typed);
        if (c.entered) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            ASSERT_FALSE(box_mark(window_->gb_jgqs).isEmpty());
        }
        notes_.messages.clear();
        if (c.how == way::escape)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        else
            window_->close();
        QApplication::processEvents();
        EXPECT_FALSE(window_->isVisible());
        EXPECT_EQ(window_->result(), QDialog::Rejected);
        EXPECT_TRUE(notes_.messages.empty());
        EXPECT_EQ(settings(), stored);
        EXPECT_EQ(issues(), in_force);
    }
    // 返回 reads the box: a bad one is told and the dialog stays
    window_ = std::make_unique<Tf_jgcl>();
    window_->load_settings();
    window_->FormShow();
    window_->show();
    window_->gb_jgqs->setEditText("abc");
    notes_.messages.clear();
    window_->b_ok->click();
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_NE(notes_.messages[0].text.find("间隔期数"), std::string::npos);
    EXPECT_TRUE(window_->isVisible());
    window_->gb_jgqs->setEditText("4");
    window_->b_ok->click();
    EXPECT_FALSE(window_->isVisible());
    EXPECT_EQ(settings().interval_period, 4);
    EXPECT_EQ(issues(), from_step(1, 5, 96));
}

// A period of 0 takes every draw, which is no interval at all: the box
// refuses it naming itself and does not list it; a stored period of 0 shows
// as 无间隔, as the status bar tells it.
TEST_F(tf_jgcl_test, a_period_of_zero_is_no_interval) {
    window_->load_settings();
    window_->FormShow();
    window_->gb_jgqs->setEditText("2");
    window_->rb_jgqs->setChecked(true);
    window_->show();
    const tcpdatainfotype stored = settings();
    const std::vector<std::int32_t> in_force = issues();
    EXPECT_EQ(window_->gb_jgqs->findText("0"), -1);
    notes_.messages.clear();
    enter(window_->gb_jgqs, "0");
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text, "间隔期数必须是不小于1的整数，“0”不行。");
    EXPECT_EQ(box_mark(window_->gb_jgqs).toStdString(), notes_.messages[0].text);
    EXPECT_EQ(settings(), stored);
    EXPECT_EQ(issues(), in_force);

    window_ = std::make_unique<Tf_jgcl>();
    settings().interval_style = 1;
    settings().interval_period = 0;
    settings().interval_offset = 3;
    window_->load_settings();
    EXPECT_TRUE(window_->rb_nojg->isChecked());
    EXPECT_FALSE(window_->gb_jgqs->isEnabled());
}

// A fresh folder stores no interval (period 0): the box offers 1, the least
// period it can use, and choosing 间隔期数 applies it without a word.
TEST_F(tf_jgcl_test, choosing_the_period_on_a_fresh_folder_refuses_nothing_untyped) {
    settings().interval_style = 0;
    settings().interval_period = 0;
    settings().interval_offset = 0;
    window_->load_settings();
    window_->FormShow();
    window_->show();
    EXPECT_EQ(window_->gb_jgqs->currentText(), "1");
    notes_.messages.clear();
    window_->rb_jgqs->click();
    QApplication::processEvents();
    EXPECT_TRUE(notes_.messages.empty()) << notes_.messages[0].text;
    EXPECT_TRUE(box_mark(window_->gb_jgqs).isEmpty());
    EXPECT_EQ(settings().interval_style, 1);
    EXPECT_EQ(settings().interval_period, 1);
    // one draw between two kept: every other draw
    EXPECT_EQ(issues(), from_step(1, 2, 99));
}

TEST_F(tf_jgcl_test, the_boxes_come_from_the_stored_setting) {
    settings().interval_style = 2;
    settings().tail_digit = 5;
    window_->load_settings();
    EXPECT_TRUE(window_->rb_qwh->isChecked());
    EXPECT_EQ(window_->gb_qwh->currentText(), "5");
    window_->FormShow();
    EXPECT_EQ(issues(), from_step(5, 10, 95));
}

TEST_F(tf_jgcl_test, the_export_runs_the_digits_together) {
    window_->load_settings();
    window_->FormShow();
    ASSERT_TRUE(window_->export_to(path("e.txt")));
    const std::string text = read_bytes("e.txt");
    EXPECT_EQ(text.substr(0, 24), "2024001 107\r\n2024002 207");
    EXPECT_NE(text.find("2024100 007\r\n"), std::string::npos);
}

TEST_F(tf_jgcl_test, the_selection_row_picks_by_click_and_its_menu_makes_the_forecast_row) {
    window_->load_settings();
    window_->FormShow();
    window_->show();
    QTableWidget* g = window_->sg_bhdb;
    ASSERT_EQ(g->rowCount(), 102);  // header, 100 draws, 选号区
    ASSERT_EQ(g->columnCount(), 12);  // issue, digits 0..9, draw text
    const int last = g->rowCount() - 1;
    // The draw column is headed and writes the draw as every window does:
    // draw 57 is 7, 5, 7.
    EXPECT_EQ(g->model()->headerData(11, Qt::Horizontal).toString(), "开奖号");
    EXPECT_EQ(g->item(57, 11)->text(), "757");
    EXPECT_EQ(g->item(last, 0)->text(), "选号区");
    const auto click = [g](int row, int col) {
        g->scrollToItem(g->item(row, 0) != nullptr ? g->item(row, 0) : g->item(0, 0));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(row, col)).center());
    };
    // Column k holds the digit k - 1; a draw row and the issue column pick nothing.
    click(last, 3);
    click(last, 8);
    click(last, 10);
    click(last, 0);
    click(last - 1, 5);
    EXPECT_EQ(window_->selected_values(), (std::vector<int>{2, 7, 9}));
    click(last, 8);  // a second click puts it back
    EXPECT_EQ(window_->selected_values(), (std::vector<int>{2, 9}));

    QMenu* menu = window_->pm2;
    ASSERT_EQ(menu->actions().size(), 3);
    EXPECT_EQ(menu->actions()[0]->text(), "清除选号区");
    EXPECT_EQ(menu->actions()[1]->text(), "将选号导入到预测区");
    EXPECT_EQ(menu->actions()[2]->text(), "清除预测区");
    // Two numbers for three places: refused with its message, nothing added.
    menu->actions()[1]->trigger();
    EXPECT_EQ(notes_.messages.back().text, "选号区红号个数应为3个");
    EXPECT_EQ(working_draw_data.RecordCount(), 100);
    click(last, 1);
    menu->actions()[1]->trigger();
    ASSERT_EQ(working_draw_data.RecordCount(), 101);
    const draw_record& f = working_draw_data.Record(101);
    EXPECT_EQ(f.fields[0], forecast_issue);
    EXPECT_EQ((std::vector<std::int32_t>{f.fields[1], f.fields[2], f.fields[3]}), (std::vector<std::int32_t>{0, 2, 9}));
    ASSERT_EQ(g->rowCount(), 103);
    EXPECT_EQ(g->item(101, 0)->text(), "预测区");
    EXPECT_EQ(g->item(102, 0)->text(), "选号区");
    menu->actions()[2]->trigger();
    EXPECT_EQ(working_draw_data.RecordCount(), 100);
    EXPECT_EQ(g->rowCount(), 102);
    menu->actions()[0]->trigger();
    EXPECT_TRUE(window_->selected_values().empty());
}

}  // namespace
}  // namespace luvaro
