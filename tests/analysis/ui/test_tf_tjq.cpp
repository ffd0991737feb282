// The page 统计区 on a short hand-written history and on the shipped 福彩3D
// history (a screenshot is written when LUVARO_SCREENSHOT_DIR is set).
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QTabWidget>
#include <cstdlib>
#include <memory>
#include <numeric>

#include "analysis/ui/tf_tjq.h"
#include "analysis/ui/analysis_view_fixture.h"
#include "data/data_globals.h"
#include "platform/ui/typed_box.h"

using namespace luvaro;

namespace {

class TjqPage : public test::analysis_view_fixture {
protected:
    void SetUp() override {
        analysis_view_fixture::SetUp();
        page_ = std::make_unique<Tf_tjq>(nullptr);
        page_->resize(1100, 600);
    }
    void TearDown() override {
        page_.reset();
        analysis_view_fixture::TearDown();
    }
    // Draws 2026001, 2026002, ... with the given digits; the cursor on the last.
    static void set_draws(const std::vector<std::vector<std::int32_t>>& draws) {
        working_draw_data.Clear(false);
        std::int32_t issue = 2026000;
        for (const auto& d : draws) {
            working_draw_data.Append();
            working_draw_data.SetFieldValue(0, ++issue);
            for (std::size_t i = 0; i < d.size(); ++i) working_draw_data.SetFieldValue(static_cast<int>(i + 1), d[i]);
        }
        working_draw_data.Last();
    }
    static std::vector<int> appearances(const std::vector<number_bar>& bars) {
        std::vector<int> out;
        for (const number_bar& b : bars) out.push_back(b.appearances);
        return out;
    }
    static std::vector<std::string> labels(const std::vector<number_bar>& bars) {
        std::vector<std::string> out;
        for (const number_bar& b : bars) out.push_back(b.label);
        return out;
    }
    void show_page() {
        page_->show();
        QApplication::processEvents();
    }
    // A count typed into 近 and taken with Enter, as the player does.
    void take_near(const char* text) {
        page_->combo_fxtj_nearqs->setEditText(QString::fromUtf8(text));
        QTest::keyClick(page_->combo_fxtj_nearqs->lineEdit(), Qt::Key_Return);
    }
    std::unique_ptr<Tf_tjq> page_;
};

const std::vector<std::vector<std::int32_t>> twelve = {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}, {9, 0, 1}, {2, 2, 2}, {3, 3, 4},
                                                       {5, 6, 7}, {8, 9, 0}, {1, 1, 1}, {2, 3, 4}, {5, 5, 6}, {7, 8, 9}};

TEST_F(TjqPage, a_data_change_fills_the_issue_combos_and_counting_waits_for_the_page_to_show) {
    set_draws(twelve);
    page_->receive(WM_DATACHANGED);
    EXPECT_EQ(page_->cb_fxtj_from->count(), 12);
    // fewer than 100 draws: the first issue
    EXPECT_EQ(page_->cb_fxtj_from->currentText(), "2026001");
    EXPECT_EQ(page_->cb_fxtj_to->currentText(), "2026012");
    EXPECT_EQ(page_->sb_fxtj->maximum(), 12);
    EXPECT_EQ(page_->sb_fxtj->value(), 10);
    EXPECT_TRUE(page_->bars().empty());
    // the options as they start
    EXPECT_TRUE(page_->rb_fxtj_nearqs->isChecked());
    EXPECT_TRUE(page_->rb_ahm->isChecked());
    EXPECT_TRUE(page_->rb_hmtj_xscs->isChecked());
    show_page();
    // "近" 10 of a three-digit game: 30 numbers
    const std::vector<int> a = appearances(page_->bars());
    ASSERT_EQ(a.size(), 10u);
    EXPECT_EQ(std::accumulate(a.begin(), a.end(), 0), 30);
    EXPECT_EQ(a, (std::vector<int>{2, 4, 4, 3, 2, 3, 3, 3, 3, 3}));
}

TEST_F(TjqPage, all_and_a_count_above_the_history_count_every_draw_once) {
    set_draws(twelve);
    page_->receive(WM_DATACHANGED);
    show_page();
    const std::vector<int> every{3, 5, 5, 4, 3, 4, 3, 3, 3, 3};
    take_near("所有");
    EXPECT_EQ(appearances(page_->bars()), every);
    EXPECT_EQ(page_->sb_fxtj->value(), 12);
    take_near("500");
    EXPECT_EQ(appearances(page_->bars()), every);
    // the scroll bar writes its position into the count and recounts
    page_->sb_fxtj->setValue(1);
    EXPECT_EQ(page_->combo_fxtj_nearqs->currentText(), "1");
    EXPECT_EQ(appearances(page_->bars()), (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 1, 1, 1}));
}

TEST_F(TjqPage, by_appearances_puts_the_least_drawn_first_and_ties_in_ascending_number) {
    set_draws(twelve);
    page_->receive(WM_DATACHANGED);
    show_page();
    page_->rb_aappcs->click();
    // near 10: counts 0:2 1:4 2:4 3:3 4:2 5:3 6:3 7:3 8:3 9:3
    EXPECT_EQ(labels(page_->bars()),
              (std::vector<std::string>{"0", "4", "3", "5", "6", "7", "8", "9", "1", "2"}));
    // unticking a series or the 3-D view changes what is drawn, not the values
    const auto before = page_->bars();
    page_->cb_appcs->click();
    page_->cb_hmtj_3d->click();
    EXPECT_EQ(page_->bars(), before);
    EXPECT_FALSE(page_->look().show_appearances);
    EXPECT_TRUE(page_->look().show_omissions);
}

TEST_F(TjqPage, a_custom_range_shows_its_length_and_the_cursor_stays_on_its_issue) {
    set_draws(twelve);
    working_draw_data.SetRecNo(5);
    page_->receive(WM_DATACHANGED);
    EXPECT_EQ(working_draw_data.RecNo(), 5);
    show_page();
    EXPECT_EQ(working_draw_data.RecNo(), 5);
    page_->rb_fxtj_self->click();
    EXPECT_TRUE(page_->cb_fxtj_from->isEnabled());
    EXPECT_FALSE(page_->combo_fxtj_nearqs->isEnabled());
    EXPECT_EQ(page_->l_tjq->text(), "共12期");
    page_->cb_fxtj_from->setCurrentText("2026011");
    EXPECT_EQ(page_->l_tjq->text(), "共2期");
    EXPECT_EQ(appearances(page_->bars()), (std::vector<int>{0, 0, 0, 0, 0, 2, 1, 1, 1, 1}));
    EXPECT_EQ(working_draw_data.RecNo(), 5);
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{
             page_->rb_aconccs, page_->rb_hmtj_xsbfb, page_->b_kstj, page_->rb_fxtj_nearqs, page_->cb_conccs})
        b->click();
    page_->sb_fxtj->setValue(7);
    EXPECT_EQ(working_draw_data.RecNo(), 5);
    EXPECT_TRUE(page_->l_tjq->text().isEmpty());
}

// Typing never pops a message: a box whose text cannot be counted yet is
// marked and the chart stays; the message comes with 开始统计.
TEST_F(TjqPage, a_box_typed_into_is_marked_while_it_is_bad_and_told_when_the_count_runs) {
    set_draws(twelve);
    page_->receive(WM_DATACHANGED);
    show_page();
    const auto ten = page_->bars();
    ASSERT_FALSE(ten.empty());
    notes_.messages.clear();
    // Clearing the 近 box to type a new count, key by key.
    struct step {
        const char* text;
        bool bad;
    };
    for (const step& s : {step{"", true}, step{"1", false}, step{"1O", true}, step{"1", false}, step{"", true}}) {
        page_->combo_fxtj_nearqs->setEditText(s.text);
        EXPECT_EQ(!box_mark(page_->combo_fxtj_nearqs).isEmpty(), s.bad) << "\"" << s.text << "\"";
    }
    EXPECT_TRUE(notes_.messages.empty());
    EXPECT_EQ(box_mark(page_->combo_fxtj_nearqs), "请输入近N期的期数。");
    // Nothing typed was taken: the chart shows the count in force.
    EXPECT_EQ(page_->bars(), ten);
    page_->b_kstj->click();
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages.back().text, "请输入近N期的期数。");
    page_->combo_fxtj_nearqs->setEditText("10");
    EXPECT_TRUE(box_mark(page_->combo_fxtj_nearqs).isEmpty());
    EXPECT_EQ(page_->bars(), ten);

    // An issue typed digit by digit into 自定义's box.
    page_->rb_fxtj_self->click();
    const auto whole = page_->bars();
    notes_.messages.clear();
    for (const char* t : {"2", "20", "202", "2026", "20260", "202609", "2026099"}) {
        page_->cb_fxtj_to->setEditText(t);
        EXPECT_FALSE(box_mark(page_->cb_fxtj_to).isEmpty()) << t;
    }
    EXPECT_TRUE(notes_.messages.empty());
    EXPECT_TRUE(box_mark(page_->cb_fxtj_from).isEmpty());
    EXPECT_EQ(page_->bars(), whole);
    page_->b_kstj->click();
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_NE(notes_.messages.back().text.find("2026099"), std::string::npos) << notes_.messages.back().text;
    page_->cb_fxtj_to->setEditText("2026012");
    EXPECT_TRUE(box_mark(page_->cb_fxtj_to).isEmpty());
    EXPECT_EQ(page_->bars(), whole);
    // Back to 近: the issue boxes are no longer used and lose their marks.
    page_->cb_fxtj_from->setEditText("x");
    ASSERT_FALSE(box_mark(page_->cb_fxtj_from).isEmpty());
    page_->rb_fxtj_nearqs->click();
    EXPECT_TRUE(box_mark(page_->cb_fxtj_from).isEmpty());
}

// An issue typed and Entered stays in its box, and 开始统计 refuses it
// quoting it and naming the box, full-width digits too.
TEST_F(TjqPage, a_typed_start_issue_stays_on_enter_and_is_refused_quoted) {
    set_draws(twelve);
    page_->receive(WM_DATACHANGED);
    show_page();
    page_->rb_fxtj_self->click();
    for (const QString& typed : {QStringLiteral("abc"), QStringLiteral("\uFF11\uFF12")}) {
        SCOPED_TRACE(typed.toStdString());
        QLineEdit* line = page_->cb_fxtj_from->lineEdit();
        line->setFocus();
        line->selectAll();
        for (const QChar ch : typed) {
            QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(line, &key);
        }
        ASSERT_EQ(line->text(), typed);
        QTest::keyClick(line, Qt::Key_Return);
        EXPECT_EQ(page_->cb_fxtj_from->currentText(), typed);
        EXPECT_EQ(page_->cb_fxtj_from->count(), 12);
        notes_.messages.clear();
        page_->b_kstj->click();
        ASSERT_EQ(notes_.messages.size(), 1u);
        EXPECT_NE(notes_.messages[0].text.find("统计区域的起始期号"), std::string::npos) << notes_.messages[0].text;
        EXPECT_NE(notes_.messages[0].text.find("“" + typed.toStdString() + "”"), std::string::npos)
            << notes_.messages[0].text;
        page_->cb_fxtj_from->setCurrentIndex(0);
    }
}

// A count is taken when it is whole (Enter, leaving the box, a pick from the
// list), never key by key: typing 11.5 redraws nothing on the way (not for
// its "11" either), Enter refuses it once naming the box, and the chart goes
// on showing the count in force; 11 and Enter then count the last 11 draws.
TEST_F(TjqPage, a_count_is_taken_whole_and_a_refused_one_leaves_the_chart_in_force) {
    set_draws(twelve);
    page_->receive(WM_DATACHANGED);
    show_page();
    const auto ten = page_->bars();
    ASSERT_FALSE(ten.empty());
    QComboBox* box = page_->combo_fxtj_nearqs;
    box->setFocus();
    box->lineEdit()->clear();
    notes_.messages.clear();
    for (const char* key : {"1", "1", ".", "5"}) {
        QTest::keyClicks(box->lineEdit(), key);
        EXPECT_EQ(page_->bars(), ten) << box->currentText().toStdString();
        EXPECT_EQ(page_->sb_fxtj->value(), 10) << box->currentText().toStdString();
    }
    EXPECT_TRUE(notes_.messages.empty());
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    const std::string told = "近N期的期数必须是不小于1的整数，“11.5”不行。";
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text, told);
    EXPECT_EQ(box_mark(box).toStdString(), told);
    EXPECT_EQ(box->currentText(), "11.5");
    EXPECT_EQ(box->count(), 18);  // nothing typed became an item of the list
    EXPECT_EQ(page_->bars(), ten);
    page_->b_kstj->setFocus();  // leaving the box tells nothing more
    QApplication::processEvents();
    EXPECT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(page_->bars(), ten);

    box->setFocus();
    box->lineEdit()->clear();
    QTest::keyClicks(box->lineEdit(), "11");
    EXPECT_EQ(page_->bars(), ten);
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(notes_.messages.size(), 1u);
    EXPECT_TRUE(box_mark(box).isEmpty());
    // every draw but the first (0 1 2)
    EXPECT_EQ(appearances(page_->bars()), (std::vector<int>{2, 4, 4, 4, 3, 4, 3, 3, 3, 3}));
    EXPECT_EQ(page_->sb_fxtj->value(), 11);
}

// A count of no draw and a range that ends before it starts count nothing:
// refused naming the box, which is marked, and the chart keeps what it showed.
TEST_F(TjqPage, counts_over_no_draws_are_refused_naming_the_box) {
    set_draws(twelve);
    page_->receive(WM_DATACHANGED);
    show_page();
    const auto ten = page_->bars();
    for (const char* near : {"0", "-3"}) {
        notes_.messages.clear();
        page_->combo_fxtj_nearqs->setEditText(near);
        const std::string message = std::string("近N期的期数必须是不小于1的整数，“") + near + "”不行。";
        EXPECT_EQ(box_mark(page_->combo_fxtj_nearqs).toStdString(), message);
        EXPECT_TRUE(notes_.messages.empty());  // typing pops nothing up
        page_->b_kstj->click();
        EXPECT_EQ(notes_.messages.size(), 1u);
        EXPECT_EQ(notes_.messages.empty() ? "" : notes_.messages.back().text, message);
        EXPECT_EQ(page_->bars(), ten);
    }
    page_->combo_fxtj_nearqs->setEditText("10");
    page_->rb_fxtj_self->click();
    page_->cb_fxtj_from->setEditText("2026011");
    const auto last_two = page_->bars();  // 2026011..2026012
    notes_.messages.clear();
    page_->cb_fxtj_to->setEditText("2026002");
    const std::string reversed = "统计区域的结束期号（2026002）在统计区域的起始期号（2026011）之前，请重新输入。";
    EXPECT_EQ(box_mark(page_->cb_fxtj_to).toStdString(), reversed);
    EXPECT_TRUE(box_mark(page_->cb_fxtj_from).isEmpty());
    EXPECT_FALSE(page_->l_tjq->text().contains("-"));  // no "共-8期"
    page_->b_kstj->click();
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages.back().text, reversed);
    EXPECT_EQ(page_->bars(), last_two);
    // the same issue at both ends is one draw
    page_->cb_fxtj_from->setEditText("2026002");
    EXPECT_TRUE(box_mark(page_->cb_fxtj_to).isEmpty());
    EXPECT_EQ(page_->l_tjq->text().toStdString(), "共1期");
    EXPECT_EQ(appearances(page_->bars()), (std::vector<int>{0, 0, 0, 1, 1, 1, 0, 0, 0, 0}));  // 3 4 5
}

TEST_F(TjqPage, an_empty_history_leaves_the_page_empty) {
    working_draw_data.Clear(false);
    page_->receive(WM_DATACHANGED);
    show_page();
    EXPECT_TRUE(page_->bars().empty());
    EXPECT_EQ(page_->cb_fxtj_from->count(), 0);
    page_->rb_fxtj_self->click();
    page_->b_kstj->click();
    EXPECT_TRUE(page_->bars().empty());
    EXPECT_TRUE(notes_.messages.empty());
}

TEST_F(TjqPage, the_shipped_fc3d_history) {
    open_shipped_history();
    page_->receive(WM_DATACHANGED);
    const std::int32_t count = working_draw_data.RecordCount();
    EXPECT_EQ(page_->cb_fxtj_from->currentIndex(), count - 100);
    show_page();
    take_near("100");
    const std::vector<int> a = appearances(page_->bars());
    EXPECT_EQ(std::accumulate(a.begin(), a.end(), 0), 300);
    EXPECT_EQ(working_draw_data.RecNo(), count);
    if (const char* dir = std::getenv("LUVARO_SCREENSHOT_DIR"); dir != nullptr && *dir != '\0') {
        EXPECT_TRUE(page_->grab().save(QString(dir) + "/tjq_fc3d.png", "PNG"));
    }
}

}  // namespace

// The page behind another tab while the window shrinks: shown again, its
// chart is drawn at the chart's new size, not cut at the old one.
TEST_F(TjqPage, a_page_shown_after_a_resize_behind_another_draws_at_its_new_size) {
    set_draws(twelve);
    page_->receive(WM_DATACHANGED);
    QTabWidget tabs;
    QWidget other;
    tabs.addTab(page_.get(), "统计区");
    tabs.addTab(&other, "其它");
    tabs.resize(1280, 800);
    tabs.show();
    tabs.setCurrentWidget(page_.get());
    QApplication::processEvents();
    page_->b_kstj->click();
    QApplication::processEvents();
    const QSize large = page_->chart_hmtj->size();
    ASSERT_EQ(page_->chart_hmtj->image().size(), large);

    tabs.setCurrentWidget(&other);
    QApplication::processEvents();
    tabs.resize(800, 560);
    QApplication::processEvents();
    tabs.setCurrentWidget(page_.get());
    QApplication::processEvents();
    const QSize small = page_->chart_hmtj->size();
    EXPECT_LT(small.width(), large.width());
    EXPECT_EQ(page_->chart_hmtj->image().size(), small);

    tabs.removeTab(1);
    tabs.removeTab(0);
    other.setParent(nullptr);
    page_->setParent(nullptr);
}
