// The builder's two-zone pages on a 双色球 game: which pages show, the
// extra-number filter with its list, the condition file through the page,
// matching, the prize check, the print file and the result lists.
#include <gtest/gtest.h>

#include <cstdlib>

#include <QHeaderView>
#include <QAbstractItemModelTester>
#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QLabel>
#include <QScrollBar>
#include <array>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>

#include "combination/builder_fixture.h"
#include "combination/condition_tables_edit.h"
#include "combination/ui/tf_zbchoose.h"
#include "combination/ui/tf_zh.h"
#include "combination/ui/two_zone_pages.h"
#include "data/ui/tf_checkreward.h"
#include "data/ui/tf_xgzh.h"
#include "platform/ui/typed_box.h"
#include "indicators/ui/tf_getchoiceextend_plus.h"
#include "combination/condition_tables.h"
#include "support/ui/modal_dialogs.h"
#include "data/data_globals.h"
#include "platform/file_io.h"
#include "support/test_support.h"

namespace luvaro {
namespace {

// With LUVARO_SCREENSHOT_DIR set, the widget as it shows now, for a look under Xvfb.
void shoot(QWidget* w, const char* name) {
    const char* dir = std::getenv("LUVARO_SCREENSHOT_DIR");
    if (dir != nullptr && *dir != '\0') w->grab().save(QString::fromUtf8(dir) + "/" + name);
}

tcpstyle ssq_game() {
    tcpstyle g;
    g.name = "双色球";
    g.main_count = 6;
    g.main_min = 1;
    g.main_max = 33;
    g.extra_count = 1;
    g.extra_min = 1;
    g.extra_max = 16;
    g.has_extra = 1;
    g.kind = 1;
    g.main_label = "红号";
    g.extra_label = "蓝号";
    return g;
}

class two_zone_pages_test : public test::builder_test {
protected:
    void SetUp() override {
        builder_test::SetUp();
        kept_game_ = game_table[current_game];
        use_lotto(1, 16);
    }
    void TearDown() override {
        window.reset();
        game_table[current_game] = kept_game_;
        builder_test::TearDown();
    }
    void use_lotto(std::int32_t extras, std::int32_t top) {
        tcpstyle g = ssq_game();
        g.extra_count = static_cast<std::uint8_t>(extras);
        g.extra_max = static_cast<std::uint8_t>(top);
        game_table[current_game] = g;
        use_game(6, 1, 33, extras);
        extra_min = 1;
        extra_max = top;
        set_draws({{1, 2, 3, 4, 5, 6, 7, 8}, {3, 9, 12, 20, 28, 30, 5, 9}});
    }
    void make_window() {
        window = std::make_unique<Tf_zh>(nullptr);
        pages = window->p_hmzh;
        ASSERT_NE(pages, nullptr);
    }
    static void screenshot(QWidget* w, const char* name) {
        const QByteArray dir = qgetenv("LUVARO_SCREENSHOT_DIR");
        if (dir.isEmpty()) return;
        w->grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(name));
    }
    static QStringList items(QListWidget* list) {
        QStringList out;
        for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
        return out;
    }
    std::unique_ptr<Tf_zh> window;
    two_zone_pages* pages = nullptr;
    tcpstyle kept_game_;
};

TEST_F(two_zone_pages_test, a_lotto_game_shows_its_pages_and_bets_zu_liu) {
    make_window();
    const int tab = window->PageControl2->indexOf(pages);
    EXPECT_TRUE(window->PageControl2->isTabVisible(tab));
    EXPECT_TRUE(pages->isTabVisible(pages->indexOf(pages->ts_lhgl)));
    EXPECT_FALSE(pages->isTabVisible(pages->indexOf(pages->ts_fqgl)));
    EXPECT_EQ(pages->tabText(pages->indexOf(pages->ts_lhgl)), "蓝号过滤");
    EXPECT_TRUE(window->rb_z6->isChecked());
    EXPECT_FALSE(window->rb_dx->isEnabled());
    EXPECT_FALSE(window->rb_z3->isEnabled());
    // a lotto has no kinds of bet to show: 组三, 组六 and the rest are digit-game words
    for (QRadioButton* b : {window->rb_dx, window->rb_zx, window->rb_z6, window->rb_z3})
        EXPECT_TRUE(b->isHidden()) << b->text().toStdString();
    // A two-extra game shows 副区过滤 instead; a digit game none of them.
    use_lotto(2, 12);
    window->OnGameChanged();
    EXPECT_FALSE(pages->isTabVisible(pages->indexOf(pages->ts_lhgl)));
    EXPECT_TRUE(pages->isTabVisible(pages->indexOf(pages->ts_fqgl)));
    game_table[current_game] = digit_game("福彩3D");
    use_game(3, 0, 9, 0);
    window->OnGameChanged();
    EXPECT_FALSE(window->PageControl2->isTabVisible(tab));
    EXPECT_TRUE(window->rb_dx->isEnabled());
    for (QRadioButton* b : {window->rb_dx, window->rb_zx, window->rb_z6, window->rb_z3})
        EXPECT_FALSE(b->isHidden()) << b->text().toStdString();
}

TEST_F(two_zone_pages_test, showing_the_pages_refills_the_special_numbers_and_keeps_the_choice) {
    make_window();
    window->PageControl2->setCurrentWidget(pages);
    window->show();
    ASSERT_EQ(pages->cb_spec_add->count(), 16);
    pages->cb_spec_add->setCurrentIndex(4);  // "05"
    window->PageControl2->setCurrentIndex(0);
    // the range shrinks while the pages are hidden, without a game change
    extra_max = 12;
    window->PageControl2->setCurrentWidget(pages);
    EXPECT_EQ(pages->cb_spec_add->count(), 12);
    EXPECT_EQ(pages->cb_spec_add->itemText(11), "12");
    EXPECT_EQ(pages->cb_spec_add->currentText(), "05");
}

// The blue numbers are whole numbers of two digits everywhere on the page:
// the filter's list, the add box and what it adds, and its messages.
TEST_F(two_zone_pages_test, blue_filter_lists_and_adds_numbers_with_two_digits) {
    make_window();
    QStringList offered;
    for (int n = 1; n <= 16; ++n) offered << QString("%1").arg(n, 2, 10, QChar('0'));
    QStringList box;
    for (int i = 0; i < pages->cb_spec_add->count(); ++i) box << pages->cb_spec_add->itemText(i);
    EXPECT_EQ(box, offered);
    const std::int32_t records = working_draw_data.RecordCount();
    pages->b_bluefilterClick();
    EXPECT_EQ(pages->lb_bluefilter->count(), 16);
    EXPECT_EQ(pages->lb_bluefilter->item(0)->text(), "01");
    EXPECT_EQ(pages->l_lhgl_tzresult->text(), "过滤结果：共16个");
    EXPECT_EQ(working_draw_data.RecordCount(), records);
    pages->cb_bluejo.tick->setChecked(true);
    pages->cb_bluejo.combo->setCurrentText("偶数");
    pages->cb_bluedxq.tick->setChecked(true);
    pages->cb_bluedxq.combo->setCurrentText("大数区");
    pages->b_bluefilterClick();
    EXPECT_EQ(items(pages->lb_bluefilter), (QStringList{"10", "12", "14", "16"}));
    pages->cb_spec_add->setCurrentText("07");
    pages->b_spec_addClick();
    EXPECT_EQ(items(pages->lb_bluefilter), (QStringList{"10", "12", "14", "16", "07"}));
    EXPECT_EQ(pages->l_lhgl_tzresult->text(), "过滤结果：共5个");
    // A number already listed is refused, list and count as they were.
    notes_.messages.clear();
    pages->b_spec_addClick();
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text, "号码07已在列表中");
    EXPECT_EQ(pages->extra_results.size(), 5u);
    EXPECT_EQ(pages->l_lhgl_tzresult->text(), "过滤结果：共5个");
    pages->cb_spec_add->setCurrentText("12");
    pages->b_spec_addClick();
    EXPECT_EQ(notes_.messages.back().text, "号码12已在列表中");
    EXPECT_EQ(pages->lb_bluefilter->count(), 5);
    pages->lb_bluefilter->setCurrentRow(0);
    pages->b_spec_deleteClick();
    EXPECT_EQ(pages->extra_results.size(), 4u);
    EXPECT_EQ(pages->l_lhgl_tzresult->text(), "过滤结果：共4个");
    // A ticked mean opens with 1 to the largest extra number.
    pages->blue_means[0].tick->setChecked(true);
    EXPECT_EQ(pages->blue_means[0].to->text(), "16");
}

TEST_F(two_zone_pages_test, blue_condition_file_through_the_page) {
    make_window();
    pages->cb_bluejo.tick->setChecked(true);
    pages->cb_bluejo.combo->setCurrentText("偶数");
    pages->blue_means[3].tick->setChecked(true);
    pages->blue_means[3].from->setText("7.5");
    ASSERT_TRUE(append_formula_condition(editable_extra_conditions(1), {"和值", "f_num1+1", true, std::vector<std::int32_t>{1, 2}}));
    const std::string file = path("blue");
    ASSERT_TRUE(pages->SaveBlueConditions(file));
    EXPECT_EQ(std::filesystem::file_size(file + ".lzh"), 15u * 8643u);
    pages->ResetBluePanel();
    EXPECT_FALSE(pages->cb_bluejo.tick->isChecked());
    ASSERT_TRUE(pages->LoadBlueConditions(file + ".lzh"));
    EXPECT_TRUE(pages->cb_bluejo.tick->isChecked());
    EXPECT_EQ(pages->cb_bluejo.combo->currentText(), "偶数");
    EXPECT_EQ(pages->blue_means[3].from->text(), "7.5");
    EXPECT_FALSE(pages->cb_bluezh.tick->isChecked());
    ASSERT_EQ(pages->lb_lhgl_selfzb->count(), 1);
    EXPECT_EQ(pages->lb_lhgl_selfzb->item(0)->text(), "和值  容错  取值：1 2 ");
    // A file whose only row is refused and that ticks nothing loaded nothing
    // else: the message does not say the rest was loaded.
    pages->ResetBluePanel();
    editable_extra_conditions(1).count = 0;
    ASSERT_TRUE(append_formula_condition(editable_extra_conditions(1), {"红一", "z_num1", false, std::vector<std::int32_t>{1}}));
    ASSERT_TRUE(pages->SaveBlueConditions(path("only")));
    notes_.messages.clear();
    ASSERT_TRUE(pages->LoadBlueConditions(path("only.lzh")));
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text, "条件文件" + path("only.lzh") + "中的条件都未载入："
                                       "“红一”读取红号，蓝号过滤只判断蓝号，没有它的值，不能形成蓝号的过滤条件。");
    EXPECT_EQ(fqgl_selfzb1.count, 0);
    ASSERT_TRUE(pages->LoadBlueConditions(file + ".lzh"));
    // A short file changes nothing.
    write_bytes("short.lzh", std::string(8643 * 3, '\0'));
    EXPECT_FALSE(pages->LoadBlueConditions(path("short.lzh")));
    EXPECT_TRUE(pages->cb_bluejo.tick->isChecked());
}

// A blue condition file of an older version may hold custom rows the blue
// filter cannot use: one reading the reds, one that does not compile, one
// without values. The load keeps the good row and names each of the others
// once, with the file, as the condition door names them.
TEST_F(two_zone_pages_test, a_blue_condition_file_loads_only_rows_the_blue_filter_can_use) {
    make_window();
    tfqgl_selfzb& table = editable_extra_conditions(1);
    ASSERT_TRUE(append_formula_condition(table, {"和值", "f_num1+1", false, std::vector<std::int32_t>{3}}));
    ASSERT_TRUE(append_formula_condition(table, {"红一", "z_num1", false, std::vector<std::int32_t>{1}}));
    ASSERT_TRUE(append_formula_condition(table, {"坏", "f_num1+", false, std::vector<std::int32_t>{1}}));
    ASSERT_TRUE(append_formula_condition(table, {"空", "f_num1", false, std::vector<std::int32_t>{}}));
    const std::string file = path("old");
    ASSERT_TRUE(pages->SaveBlueConditions(file));
    pages->ResetBluePanel();
    notes_.messages.clear();
    ASSERT_TRUE(pages->LoadBlueConditions(file + ".lzh"));
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text, "条件文件" + file + ".lzh中的以下条件未载入（其余条件已载入）："
                                       "“红一”读取红号，蓝号过滤只判断蓝号，没有它的值，不能形成蓝号的过滤条件。"
                                       "“坏”不能加入双区号码的蓝号过滤(自定义指标)：蓝号过滤把每个蓝号逐个放在下一期判断，它的公式写法有误。"
                                       "“空”没有选中任何取值。");
    ASSERT_EQ(fqgl_selfzb1.count, 1);
    EXPECT_EQ(fqgl_selfzb1.row(1).code, "f_num1+1");
    EXPECT_EQ(items(pages->lb_lhgl_selfzb), QStringList{"和值  取值：3 "});
}

TEST_F(two_zone_pages_test, matching_prize_check_print_and_result_list) {
    make_window();
    combination_count = 0;
    combination_table[static_cast<std::size_t>(++combination_count)] = {1, 5, 12, 20, 28, 33};
    for (std::uint8_t x = 2; combination_count < 28; ++x)
        if (x != 5 && x != 12 && x != 20 && x != 28 && x != 33)
            combination_table[static_cast<std::size_t>(++combination_count)] = {1, 5, 12, 20, 28, x};
    pages->extra_results = {{9, 0}, {2, 0}, {3, 0}, {4, 0}};
    pages->cb_sqzh_style->setCurrentText("全组合匹配");
    pages->b_kszhClick();
    EXPECT_EQ(pages->l_sqzh_zs->text(), "投注结果：共112注");
    QAbstractItemModelTester tester(pages->sqzh_model, QAbstractItemModelTester::FailureReportingMode::Warning);
    EXPECT_EQ(pages->sqzh_model->columnCount(), 8);
    EXPECT_EQ(pages->sqzh_model->headerData(1, Qt::Horizontal).toString(), "红号1");
    EXPECT_EQ(pages->sqzh_model->headerData(7, Qt::Horizontal).toString(), "蓝号");
    // Draw 01 05 12 20 28 33 + 09: the first main result (six hits) with blue
    // 9 is 一等奖, with 2, 3, 4 二等奖; the 27 five-hit results with 9 are
    // 三等奖, with the other blues 四等奖 (81).
    ASSERT_TRUE(pages->check_prizes_with("01-05-12-20-28-33", "09"));
    EXPECT_EQ(pages->m_reward->toPlainText(),
              "一等奖:1个;二等奖:3个;三等奖:27个;四等奖:81个;五等奖:0个;六等奖:0个;未中奖:0个");
    EXPECT_EQ(pages->sqzh_model->columnCount(), 9);
    EXPECT_EQ(pages->sqzh_model->index(0, 8).data().toString(), "一等奖");
    EXPECT_EQ(pages->sqzh_model->index(0, 6).data().toString(), "33");
    EXPECT_FALSE(pages->check_prizes_with("01-05-12-20-28-34", "09"));
    // Print: no separator between numbers, ":" before the blue.
    const std::string printed = test::file_bytes(pages->write_print_file("", ":"));
    EXPECT_EQ(printed.substr(0, 17), "010512202833:09\r\n");
    // The result list reads back p + e numbers a line.
    ASSERT_TRUE(pages->save_two_zone_results(path("bets")));
    pages->two_zone_results.clear();
    ASSERT_TRUE(pages->load_two_zone_results(path("bets.txt"))) << notes_.messages.back().text;
    EXPECT_EQ(pages->l_sqzh_zs->text(), "投注结果：共112注");
    EXPECT_EQ(pages->two_zone_results[0].status, 0);
    write_bytes("bad.txt", "01 05 12 20 28 33 09 \r\n01 05 12 20 28 \r\n");
    EXPECT_FALSE(pages->load_two_zone_results(path("bad.txt")));
    EXPECT_EQ(notes_.messages.back().text,
              "文件 " + path("bad.txt") + " 第2行读不出组号：有5个号码，应是6个红号加1个蓝号。文件未载入。");
    // 50,001 main results are refused.
    combination_count = 50001;
    pages->b_kszhClick();
    EXPECT_EQ(notes_.messages.back().text, "双区组合后得到的注数不能超过50000条，请缩小过滤范围");
    EXPECT_EQ(pages->two_zone_results.size(), 112u);
    combination_count = 0;
    // New bets have not been judged: the summary of the last check goes with them.
    ASSERT_TRUE(pages->check_prizes_with("01-05-12-20-28-33", "09"));
    ASSERT_FALSE(pages->m_reward->toPlainText().isEmpty());
    pages->b_zh_jxhmClick();
    EXPECT_EQ(pages->two_zone_results.size(), 10u);
    EXPECT_EQ(pages->m_reward->toPlainText(), "");
    EXPECT_EQ(pages->sqzh_model->columnCount(), 8);
}

TEST_F(two_zone_pages_test, a_prize_check_draw_that_cannot_be_used_keeps_the_dialog_open_with_it) {
    make_window();
    combination_count = 0;
    combination_table[static_cast<std::size_t>(++combination_count)] = {1, 5, 12, 20, 28, 33};
    pages->extra_results = {{9, 0}};
    pages->b_kszhClick();
    ASSERT_EQ(pages->two_zone_results.size(), 1u);
    struct row {
        const char* main;
        const char* extra;
        const char* marked;  // e_zh or e_spec
        const char* message;
    };
    const row rows[] = {
        {"01-05-12-20-28-34", "09", "e_zh", "红号：开奖号码必须是本彩种范围内的数字，请重新输入。"},
        {"01-05-12-20-28-28", "09", "e_zh", "红号：开奖号码不能重复，请重新输入。"},
        {"01-05-12-20-28-33", "17", "e_spec", "蓝号：开奖号码必须是本彩种范围内的数字，请重新输入。"},
    };
    bool closed_with_ok = false;
    test::when_modal([&](QWidget* w) {
        auto* d = qobject_cast<Tf_checkreward*>(w);
        ASSERT_NE(d, nullptr);
        for (const row& r : rows) {
            notes_.messages.clear();
            d->e_zh->setText(r.main);
            d->e_spec->setText(r.extra);
            d->b_ok->click();
            ASSERT_EQ(notes_.messages.size(), 1u) << r.main;
            EXPECT_EQ(notes_.messages[0].text, r.message);
            EXPECT_TRUE(d->isVisible()) << r.main;
            EXPECT_EQ(d->e_zh->text().toStdString(), r.main);
            auto* box = d->findChild<QLineEdit*>(r.marked);
            EXPECT_FALSE(box_mark(box).isEmpty()) << r.main;
            EXPECT_TRUE(pages->m_reward->toPlainText().isEmpty());
            if (&r == &rows[2]) shoot(d, "checkreward_refused.png");
        }
        d->e_spec->setText("09");
        d->b_ok->click();
        closed_with_ok = !d->isVisible();
        EXPECT_TRUE(box_mark(d->e_zh).isEmpty());
        EXPECT_TRUE(box_mark(d->e_spec).isEmpty());
    });
    pages->Button14Click();
    EXPECT_TRUE(closed_with_ok);
    EXPECT_TRUE(pages->m_reward->toPlainText().startsWith("一等奖:1个"));
}

// 对奖 refuses a draw that repeats a number or leaves the game's range where
// it was typed: the dialog stays open with the numbers and the box marked;
// put right, OK checks the prizes.
TEST_F(two_zone_pages_test, a_refused_draw_keeps_the_prize_dialog_open_with_its_box_marked) {
    make_window();
    two_zone_row bet;
    const std::array<std::uint8_t, 7> numbers{1, 5, 12, 20, 28, 33, 9};
    std::copy(numbers.begin(), numbers.end(), bet.numbers.begin());
    pages->two_zone_results = {bet};
    bool answered = false;
    test::when_modal([&](QWidget* w) {
        auto* d = qobject_cast<Tf_checkreward*>(w);
        ASSERT_NE(d, nullptr);
        struct typed {
            const char* main;
            const char* extra;
            QLineEdit* marked;
            const char* message;
        };
        for (const typed& t : {typed{"01-05-12-20-28-28", "09", d->e_zh, "红号：开奖号码不能重复，请重新输入。"},
                               typed{"01-05-12-20-28-34", "09", d->e_zh, "红号：开奖号码必须是本彩种范围内的数字，请重新输入。"},
                               typed{"01-05-12-20-28-33", "17", d->e_spec, "蓝号：开奖号码必须是本彩种范围内的数字，请重新输入。"}}) {
            SCOPED_TRACE(t.message);
            d->e_zh->setText(t.main);
            d->e_spec->setText(t.extra);
            QTest::mouseClick(d->b_ok, Qt::LeftButton);
            EXPECT_TRUE(d->isVisible());
            EXPECT_EQ(d->e_zh->text().toStdString(), t.main);
            EXPECT_EQ(d->e_spec->text().toStdString(), t.extra);
            ASSERT_FALSE(notes_.messages.empty());
            EXPECT_EQ(notes_.messages.back().text, t.message);
            EXPECT_FALSE(box_mark(t.marked).isEmpty());
            EXPECT_TRUE(box_mark(t.marked == d->e_zh ? d->e_spec : d->e_zh).isEmpty());
        }
        // typed key by key, each box keeps every key: a sign or a point is refused, not dropped
        for (const auto& [box, keys] : {std::pair{d->e_spec, "-3"}, std::pair{d->e_zh, "1.5"}}) {
            SCOPED_TRACE(keys);
            d->e_zh->setText("01-05-12-20-28-33");
            d->e_spec->setText("09");
            box->clear();
            box->setFocus();
            QTest::keyClicks(box, keys);
            EXPECT_EQ(box->text().toStdString(), keys);
            QTest::mouseClick(d->b_ok, Qt::LeftButton);
            EXPECT_TRUE(d->isVisible());
            EXPECT_EQ(box->text().toStdString(), keys);
            EXPECT_FALSE(box_mark(box).isEmpty());
        }
        d->e_zh->setText("01-05-12-20-28-33");
        d->e_spec->setText("09");
        QTest::mouseClick(d->b_ok, Qt::LeftButton);
        EXPECT_FALSE(d->isVisible());
        EXPECT_TRUE(box_mark(d->e_zh).isEmpty());
        answered = true;
    });
    pages->Button14Click();
    EXPECT_TRUE(answered);
    EXPECT_EQ(pages->m_reward->toPlainText(), "一等奖:1个;二等奖:0个;三等奖:0个;四等奖:0个;五等奖:0个;六等奖:0个;未中奖:0个");
}

TEST_F(two_zone_pages_test, bets_added_and_modified_by_hand_take_two_digit_numbers) {
    make_window();
    test::when_modal([](QWidget* w) {
        auto* d = qobject_cast<Tf_xgzh*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), "添加组号");
        EXPECT_TRUE(d->e_qs->isHidden());
        d->e_zh->setText("01-05-12-20-28-33");
        d->e_spec->setText("09");
        d->accept();
    });
    pages->MenuItem7Click();
    ASSERT_EQ(pages->two_zone_results.size(), 1u);
    EXPECT_EQ(pages->two_zone_results[0].numbers[5], 33);
    EXPECT_EQ(pages->two_zone_results[0].numbers[6], 9);
    EXPECT_EQ(pages->two_zone_results[0].status, 0);
    pages->sg_sqzh->setCurrentIndex(pages->sqzh_model->index(0, 1));
    // The edit shows the bet joined by "-"; a number out of range is refused.
    test::when_modal([](QWidget* w) {
        auto* d = qobject_cast<Tf_xgzh*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->e_zh->text(), "01-05-12-20-28-33");
        EXPECT_EQ(d->e_spec->text(), "09");
        d->e_spec->setText("17");
        d->accept();
    });
    pages->MenuItem9Click();
    EXPECT_EQ(pages->two_zone_results[0].numbers[6], 9);
    EXPECT_FALSE(notes_.messages.empty());
    test::when_modal([](QWidget* w) {
        auto* d = qobject_cast<Tf_xgzh*>(w);
        ASSERT_NE(d, nullptr);
        d->e_spec->setText("16");
        d->accept();
    });
    pages->MenuItem9Click();
    EXPECT_EQ(pages->two_zone_results[0].numbers[6], 16);
}

// 添加组号 and 修改组号 of 双区匹配 take a bet whole or refuse it where it was
// typed: repeated reds, a red or blue outside the game keep the dialog open
// with the input and the box marked; a bet taken is stored ascending, and 对奖
// judges it by the numbers it really holds.
TEST_F(two_zone_pages_test, a_bet_typed_with_repeated_reds_is_refused_at_its_box) {
    make_window();
    struct typed {
        const char* main;
        const char* extra;
        const char* marked;
        const char* message;
    };
    const typed refused[] = {
        {"05-05-30-12-01-02", "07", "e_zh", "红号：号码不能重复，请重新输入。"},
        {"05-06-30-12-01-34", "07", "e_zh", "红号：必须是6个01到33之间的号码，用“-”分隔，请重新输入。"},
        {"05-06-30-12-01-02", "17", "e_spec", "蓝号：必须是1个01到16之间的号码，用“-”分隔，请重新输入。"},
    };
    const auto refuse_each = [&](Tf_xgzh* d) {
        for (const typed& t : refused) {
            SCOPED_TRACE(t.message);
            notes_.messages.clear();
            d->e_zh->setText(t.main);
            d->e_spec->setText(t.extra);
            QTest::mouseClick(d->b_ok, Qt::LeftButton);
            EXPECT_TRUE(d->isVisible());
            EXPECT_EQ(d->e_zh->text().toStdString(), t.main);
            EXPECT_EQ(d->e_spec->text().toStdString(), t.extra);
            ASSERT_EQ(notes_.messages.size(), 1u);
            EXPECT_EQ(notes_.messages[0].text, t.message);
            auto* box = d->findChild<QLineEdit*>(t.marked);
            ASSERT_NE(box, nullptr);
            EXPECT_FALSE(box_mark(box).isEmpty());
            EXPECT_TRUE(box_mark(box == d->e_zh ? d->e_spec : d->e_zh).isEmpty());
        }
    };
    bool added = false;
    test::when_modal([&](QWidget* w) {
        auto* d = qobject_cast<Tf_xgzh*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->l_zh->text(), "红号");
        EXPECT_EQ(d->l_spec->text(), "蓝号");
        refuse_each(d);
        EXPECT_TRUE(pages->two_zone_results.empty());
        if (d->isVisible()) shoot(d, "add_bet_refused.png");
        d->e_zh->setText("05-06-30-12-01-02");
        d->e_spec->setText("07");
        QTest::mouseClick(d->b_ok, Qt::LeftButton);
        added = !d->isVisible();
    });
    pages->MenuItem7Click();
    EXPECT_TRUE(added);
    ASSERT_EQ(pages->two_zone_results.size(), 1u);
    const std::array<std::uint8_t, 7> stored{1, 2, 5, 6, 12, 30, 7};
    EXPECT_TRUE(std::equal(stored.begin(), stored.end(), pages->two_zone_results[0].numbers.begin()));
    // the dialog is shared: it comes back empty and unmarked
    Tf_xgzh& shared = modify_dialog();
    EXPECT_TRUE(shared.e_zh->text().isEmpty());
    EXPECT_TRUE(box_mark(shared.e_zh).isEmpty());

    pages->sg_sqzh->setCurrentIndex(pages->sqzh_model->index(0, 1));
    bool left = false;
    test::when_modal([&](QWidget* w) {
        auto* d = qobject_cast<Tf_xgzh*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->e_zh->text(), "01-02-05-06-12-30");
        refuse_each(d);
        d->reject();
        left = true;
    });
    pages->MenuItem9Click();
    EXPECT_TRUE(left);
    EXPECT_TRUE(std::equal(stored.begin(), stored.end(), pages->two_zone_results[0].numbers.begin()));
    // 对奖 with the draw that holds these six reds and the blue: 一等奖, counted
    // against a plain loop of the hits.
    std::int32_t red_hits = 0;
    const std::array<int, 6> drawn{1, 2, 5, 6, 12, 30};
    for (int k = 0; k < 6; ++k)
        for (int d : drawn) red_hits += pages->two_zone_results[0].numbers[static_cast<std::size_t>(k)] == d ? 1 : 0;
    EXPECT_EQ(red_hits, 6);
    ASSERT_TRUE(pages->check_prizes_with("01-02-05-06-12-30", "07"));
    EXPECT_EQ(pages->two_zone_results[0].status, 1);
}

// 双区匹配 at the two sizes the program is made for: at 1280x800 every column
// of a bet shows without a sideways scroll; at the least size the grid may
// scroll, but every caption, number and button text is whole.
TEST_F(two_zone_pages_test, the_match_page_shows_whole_bets_and_whole_captions) {
    make_window();
    window->PageControl2->setCurrentWidget(pages);
    pages->setCurrentWidget(pages->ts_sqzh);
    // Held as the main window holds it: its sheet squeezes it to the size it
    // has, whatever the builder's own minimum.
    QWidget host;
    auto* held = new QVBoxLayout(&host);
    held->setContentsMargins(0, 0, 0, 0);
    held->setSizeConstraint(QLayout::SetNoConstraint);
    window->setParent(&host);
    held->addWidget(window.get());
    struct unhold {
        Tf_zh* w;
        ~unhold() { w->setParent(nullptr); }
    } unheld{window.get()};
    host.show();
    std::vector<two_zone_row> rows;
    for (int k = 0; k < 120; ++k) {
        two_zone_row r;
        const std::array<int, 7> n{1 + k % 20, 21, 22, 23, 28 + k % 5, 33, 1 + k % 16};
        std::copy(n.begin(), n.end(), r.numbers.begin());
        rows.push_back(r);
    }
    pages->two_zone_results = rows;
    pages->ShowTwoZoneResults();
    QTableView* grid = pages->sg_sqzh;
    const QAbstractItemModel* m = grid->model();
    ASSERT_EQ(m->columnCount(), 8);  // 序号, 红号1..6, 蓝号
    // the sheet of the main window maximised at 1920x1080 and 1280x800, and at its least size
    for (const QSize size : {QSize(1900, 960), QSize(1270, 690), QSize(790, 440)}) {
        SCOPED_TRACE(size.width());
        host.resize(size);
        QApplication::processEvents();
        ASSERT_EQ(window->width(), size.width());
        // every column holds its caption and its texts
        const QFontMetrics fm(grid->font());
        int columns = 0;
        for (int c = 0; c < m->columnCount(); ++c) {
            const int w = grid->columnWidth(c);
            columns += w;
            int widest = grid->horizontalHeader()->fontMetrics().horizontalAdvance(m->headerData(c, Qt::Horizontal).toString());
            EXPECT_GE(w, fm.horizontalAdvance(m->headerData(c, Qt::Horizontal).toString())) << c;
            for (int r = 0; r < m->rowCount(); ++r) {
                EXPECT_GE(w, fm.horizontalAdvance(m->data(m->index(r, c)).toString())) << c << " " << r;
                widest = std::max(widest, fm.horizontalAdvance(m->data(m->index(r, c)).toString()));
            }
            // each column as wide as its numbers, 蓝号 too: a wide page is not
            // taken by a column stretched past four times its text (or 80 px)
            EXPECT_LE(w, std::max(80, 4 * widest)) << "column " << c << " for a widest text of " << widest;
        }
        if (size.width() > 1000) {
            EXPECT_LE(columns, grid->viewport()->width());
            EXPECT_EQ(grid->horizontalScrollBar()->maximum(), 0);
        }
        // no caption of a button or label on the page is cut
        for (QPushButton* b : pages->ts_sqzh->findChildren<QPushButton*>()) {
            SCOPED_TRACE(b->text().toStdString());
            EXPECT_GE(b->width(), QFontMetrics(b->font()).horizontalAdvance(b->text()) + 8);
        }
        for (QLabel* l : pages->ts_sqzh->findChildren<QLabel*>())
            EXPECT_GE(l->width(), QFontMetrics(l->font()).horizontalAdvance(l->text())) << l->text().toStdString();
        EXPECT_GE(pages->me_zh_jxzh->width(), QFontMetrics(pages->me_zh_jxzh->font()).horizontalAdvance("9999"));
    }
    screenshot(&host, "match_least_size.png");
}

TEST_F(two_zone_pages_test, pair_page_runs_and_loads_pairs) {
    use_lotto(2, 12);
    make_window();
    pages->secondary.candidates.fill(false);
    for (int n = 1; n <= 5; ++n) pages->secondary.candidates[static_cast<std::size_t>(n)] = true;
    // Inside the main window: the builder's caption takes the count, the main
    // window's caption (the game and its data) stays.
    QWidget main_window;
    main_window.setWindowTitle("双色球(原始数据)");
    window->setParent(&main_window);
    pages->b_fqgl_startClick();
    EXPECT_EQ(window->windowTitle(), "rizu  已得到符合条件的副号组有10个");
    EXPECT_EQ(main_window.windowTitle(), "双色球(原始数据)");
    EXPECT_EQ(pages->window(), &main_window);
    window->setParent(nullptr);
    EXPECT_EQ(pages->sg_fqresult->rowCount(), 10);
    EXPECT_EQ(pages->sg_fqresult->item(9, 1)->text(), "04");
    EXPECT_EQ(pages->sg_fqresult->item(9, 2)->text(), "05");
    write_bytes("pairs.txt", "03 07 \r\n01 12 \r\n");
    ASSERT_TRUE(pages->load_extra_results(path("pairs.txt")));
    EXPECT_EQ(pages->l_fqgl_tzresult->text(), "投注结果：共2注");
    EXPECT_EQ(pages->extra_results, (std::vector<extra_entry>{{3, 7}, {1, 12}}));
}

// The value dialog is shared by many windows: on 蓝号过滤 it is captioned
// with the pick at hand, whatever an earlier pick captioned it.
TEST_F(two_zone_pages_test, the_value_dialog_is_captioned_with_the_pick_at_hand) {
    make_window();
    const auto caption_of = [this](const std::function<void()>& pick) {
        value_choice_dialog().setWindowTitle("红号二(取值选择)");
        QString caption;
        test::when_modal([&caption](QWidget* w) {
            caption = w->windowTitle();
            qobject_cast<QDialog*>(w)->done(0);
        });
        pick();
        test::settle_modal_waiters();
        return caption;
    };
    EXPECT_EQ(caption_of([this] {
                  pages->blue_lists[0].tick->setChecked(true);
                  pages->blue_lists[0].pick->click();
              }),
              "蓝号除3余数(取值选择)");
    ASSERT_TRUE(append_formula_condition(editable_extra_conditions(1), {"蓝号一", "f_num1", false, std::vector<std::int32_t>{7}}));
    pages->reload_custom_lists();
    pages->lb_lhgl_selfzb->setCurrentRow(0);
    EXPECT_EQ(caption_of([this] { pages->modify_custom(true); }), "蓝号一(取值选择)");
    // 添加: the indicator chooser first, then the values of the chosen one.
    value_choice_dialog().setWindowTitle("红号二(取值选择)");
    QString caption;
    test::when_modal([&caption](QWidget* w) {
        auto* chooser = qobject_cast<Tf_zbchoose*>(w);
        ASSERT_NE(chooser, nullptr);
        chooser->e_zbcode->setText("f_num1%2");
        chooser->e_zbname->setText("蓝号奇偶");
        test::when_modal([&caption](QWidget* d) {
            caption = d->windowTitle();
            qobject_cast<QDialog*>(d)->done(0);
        });
        chooser->done(1);
    });
    pages->add_custom(true);
    test::settle_modal_waiters();
    EXPECT_EQ(caption, "蓝号奇偶(取值选择)");
}

// 修改 of a blue row to a value no blue has (the blues are 1..16) is refused
// in the words of 添加; the row and its line stay as they were.
TEST_F(two_zone_pages_test, a_blue_row_modified_to_a_value_no_blue_has_is_refused_and_kept) {
    make_window();
    const std::vector<std::int32_t> low{1, 5};
    ASSERT_TRUE(append_formula_condition(editable_extra_conditions(1), {"蓝号一", "f_num1", false, low}));
    pages->reload_custom_lists();
    pages->lb_lhgl_selfzb->setCurrentRow(0);
    test::when_modal([](QWidget* w) {
        auto* d = qobject_cast<Tf_getchoiceextend_plus*>(w);
        ASSERT_NE(d, nullptr);
        d->set_ticked(1, false);
        d->set_ticked(5, false);
        d->set_ticked(17, true);
        d->done(1);
    });
    pages->modify_custom(true);
    ASSERT_FALSE(notes_.messages.empty());
    EXPECT_EQ(notes_.messages.back().text, "“蓝号一”的取值只能是1到16，所选的取值“17”没有一注能满足，条件未修改，该行保持原样。");
    EXPECT_EQ(std::vector<std::int32_t>(fqgl_selfzb1.row(1).allowed().begin(), fqgl_selfzb1.row(1).allowed().end()), low);
    EXPECT_EQ(items(pages->lb_lhgl_selfzb), (QStringList{"蓝号一 取值: 1 5 "}));
}

// 修改 on a custom row: the dialog opens on the row's values and tolerance
// (the range widened to 0..2000 when a kept value lies outside the history),
// and only the selected line is replaced.
TEST_F(two_zone_pages_test, custom_rows_are_modified_in_place_on_both_filter_pages) {
    make_window();
    const std::vector<std::int32_t> low{1, 5}, odd{1};
    ASSERT_TRUE(append_formula_condition(editable_extra_conditions(1), {"蓝号一", "f_num1", false, low}));
    ASSERT_TRUE(append_formula_condition(editable_extra_conditions(1), {"奇偶", "f_num1%2", true, odd}));
    pages->reload_custom_lists();
    pages->lb_lhgl_selfzb->setCurrentRow(-1);
    pages->modify_custom(true);
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text, "请先在自定义指标列表框中选择一项要修改的条件");
    pages->lb_lhgl_selfzb->setCurrentRow(0);
    test::when_modal([](QWidget* w) {
        auto* d = qobject_cast<Tf_getchoiceextend_plus*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->e_zbmm->text(), "蓝号一");
        EXPECT_FALSE(d->cb_selfzbrc->isChecked());
        // The history's blue numbers are 7 and 9; 1 lies below them.
        EXPECT_EQ(d->value_lo(), 0);
        EXPECT_EQ(d->value_hi(), 2000);
        EXPECT_TRUE(d->ticked(1));
        EXPECT_TRUE(d->ticked(5));
        d->set_ticked(1, false);
        d->set_ticked(9, true);
        d->cb_selfzbrc->setChecked(true);
        d->done(1);
    });
    pages->modify_custom(true);
    ASSERT_EQ(fqgl_selfzb1.count, 2);
    EXPECT_EQ(std::vector<std::int32_t>(fqgl_selfzb1.row(1).allowed().begin(), fqgl_selfzb1.row(1).allowed().end()),
              (std::vector<std::int32_t>{5, 9}));
    EXPECT_EQ(fqgl_selfzb1.row(1).tolerant, 1);
    EXPECT_EQ(items(pages->lb_lhgl_selfzb), (QStringList{"蓝号一 容错 取值: 5 9 ", "奇偶 容错 取值: 1 "}));

    use_lotto(2, 12);
    make_window();
    editable_extra_conditions(2).count = 0;
    const std::vector<std::int32_t> second{8, 9};
    ASSERT_TRUE(append_formula_condition(editable_extra_conditions(2), {"甲", "f_num1", false, low}));
    ASSERT_TRUE(append_formula_condition(editable_extra_conditions(2), {"副号二", "f_num2", true, second}));
    pages->reload_custom_lists();
    pages->lb_fqgl_selfzb->setCurrentRow(1);
    test::when_modal([](QWidget* w) {
        auto* d = qobject_cast<Tf_getchoiceextend_plus*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->e_zbmm->text(), "副号二");
        EXPECT_TRUE(d->cb_selfzbrc->isChecked());
        // Second numbers 8 and 9 in the history: the kept values fit.
        EXPECT_EQ(d->value_lo(), 8);
        EXPECT_EQ(d->value_hi(), 9);
        d->set_ticked(8, false);
        d->cb_selfzbrc->setChecked(false);
        d->done(1);
    });
    pages->modify_custom(false);
    EXPECT_EQ(fqgl_selfzb2.row(2).value_count, 1);
    EXPECT_EQ(fqgl_selfzb2.row(2).values[0], 9);
    EXPECT_EQ(fqgl_selfzb2.row(2).tolerant, 0);
    EXPECT_EQ(items(pages->lb_fqgl_selfzb), (QStringList{"甲 取值: 1 5 ", "副号二 取值: 9 "}));
    // Cancel keeps the row.
    test::when_modal([](QWidget* w) {
        auto* d = qobject_cast<Tf_getchoiceextend_plus*>(w);
        ASSERT_NE(d, nullptr);
        d->set_ticked(8, true);
        d->done(0);
    });
    pages->modify_custom(false);
    EXPECT_EQ(fqgl_selfzb2.row(2).value_count, 1);
    EXPECT_EQ(items(pages->lb_fqgl_selfzb)[1], "副号二 取值: 9 ");
}

// 添加组号 and 修改组号 on the pair grid: the draw editor shows only its
// extra-number field; a pair outside the game's range is refused.
TEST_F(two_zone_pages_test, pairs_added_and_modified_by_hand_on_the_pair_grid) {
    use_lotto(2, 12);
    make_window();
    pages->extra_results = {{3, 7}, {1, 12}};
    pages->ShowSecondaryResults();
    pages->sg_fqresult->setCurrentCell(-1, -1);
    pages->n_fqgl_modifyzhClick();
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text, "请先在上边的列表中选择一组需要修改的号码");
    Tf_xgzh* seen = nullptr;
    test::when_modal([&seen](QWidget* w) {
        auto* d = qobject_cast<Tf_xgzh*>(w);
        ASSERT_NE(d, nullptr);
        seen = d;
        EXPECT_EQ(d->windowTitle(), "添加组号");
        EXPECT_TRUE(d->e_qs->isHidden());
        EXPECT_TRUE(d->e_zh->isHidden());
        EXPECT_FALSE(d->e_spec->isHidden());
        d->e_spec->setText("02-11");
        d->done(1);
    });
    pages->n_fqgl_addzhClick();
    EXPECT_EQ(pages->extra_results, (std::vector<extra_entry>{{3, 7}, {1, 12}, {2, 11}}));
    ASSERT_EQ(pages->sg_fqresult->rowCount(), 3);
    EXPECT_EQ(pages->sg_fqresult->item(2, 0)->text(), "第3条");
    EXPECT_EQ(pages->sg_fqresult->item(2, 1)->text(), "02");
    EXPECT_EQ(pages->l_fqgl_tzresult->text(), "投注结果：共3注");
    ASSERT_NE(seen, nullptr);
    EXPECT_FALSE(seen->e_zh->isHidden());
    EXPECT_FALSE(seen->e_qs->isHidden());

    pages->sg_fqresult->setCurrentCell(0, 1);
    test::when_modal([](QWidget* w) {
        auto* d = qobject_cast<Tf_xgzh*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), "修改副区组号");
        EXPECT_EQ(d->e_spec->text(), "03-07");
        d->e_spec->setText("04-13");
        d->done(1);
    });
    pages->n_fqgl_modifyzhClick();
    EXPECT_EQ(pages->extra_results[0], (extra_entry{3, 7}));
    EXPECT_EQ(notes_.messages.size(), 2u);
    pages->sg_fqresult->setCurrentCell(0, 1);
    test::when_modal([](QWidget* w) {
        auto* d = qobject_cast<Tf_xgzh*>(w);
        ASSERT_NE(d, nullptr);
        d->e_spec->setText(" 4 - 10 ");
        d->done(1);
    });
    pages->n_fqgl_modifyzhClick();
    EXPECT_EQ(pages->extra_results[0], (extra_entry{4, 10}));
    EXPECT_EQ(pages->sg_fqresult->item(0, 1)->text(), "04");
    EXPECT_EQ(pages->sg_fqresult->item(0, 2)->text(), "10");
    EXPECT_EQ(pages->sg_fqresult->rowCount(), 3);
}

// Screenshots of the three pages on the shipped 双色球 history (when
// LUVARO_SCREENSHOT_DIR is set); the blue filter equals its plain loop.
TEST_F(two_zone_pages_test, pages_on_the_shipped_ssq_history) {
    std::ifstream in(std::string(LUVARO_SOURCE_DIR) + "/data/history/ssq.csv");
    std::string line;
    std::getline(in, line);
    working_draw_data.Clear(false);
    std::vector<int> blues;
    while (std::getline(in, line)) {
        std::stringstream ss(line);
        std::vector<std::string> cells;
        for (std::string cell; std::getline(ss, cell, ',');) cells.push_back(cell);
        working_draw_data.Append();
        working_draw_data.SetFieldValue(0, std::stoi(cells[0]));
        for (int k = 0; k < 7; ++k) working_draw_data.SetFieldValue(k + 1, std::stoi(cells[static_cast<std::size_t>(k + 2)]));
        blues.push_back(std::stoi(cells[8]));
    }
    working_draw_data.Last();
    ASSERT_GT(blues.size(), 3000u);
    make_window();
    window->resize(1200, 760);
    window->PageControl2->setCurrentWidget(pages);
    pages->cb_bluejo.tick->setChecked(true);
    pages->blue_means[3].tick->setChecked(true);
    pages->blue_means[3].from->setText("5");
    pages->blue_means[3].to->setText("9");
    pages->b_bluefilterClick();
    QStringList expected;
    const std::size_t n = blues.size();
    for (int b = 1; b <= 16; b += 2) {
        const int sum = b + blues[n - 1] + blues[n - 2] + blues[n - 3] + blues[n - 4];
        const double mean = std::nearbyint(sum * 2.0) / 10.0;
        if (mean >= 5 && mean <= 9) expected << QString("%1").arg(b, 2, 10, QChar('0'));
    }
    EXPECT_EQ(items(pages->lb_bluefilter), expected);
    pages->setCurrentWidget(pages->ts_lhgl);
    screenshot(window.get(), "blue_filter.png");
    combination_count = 0;
    for (int i = 0; i < 12; ++i)
        combination_table[static_cast<std::size_t>(++combination_count)] = {
            static_cast<std::uint8_t>(1 + i), 7, 13, 19, 25, 31};
    pages->cb_sqzh_style->setCurrentText("全组合匹配");
    pages->b_kszhClick();
    pages->setCurrentWidget(pages->ts_sqzh);
    screenshot(window.get(), "match.png");
    combination_count = 0;
    use_lotto(2, 12);
    window->OnGameChanged();
    pages->b_fqgl_startClick();
    pages->setCurrentWidget(pages->ts_fqgl);
    screenshot(window.get(), "pairs.png");
    EXPECT_EQ(pages->extra_results.size(), 66u);
}

// A mean whose bounds give no blue number, or do not read, is refused at its
// box: the message names the mean, the box is marked, the list before stays.
TEST_F(two_zone_pages_test, blue_mean_bounds_that_give_nothing_are_refused_at_their_box) {
    make_window();
    pages->b_bluefilterClick();
    ASSERT_EQ(pages->lb_bluefilter->count(), 16);
    struct bound_case {
        std::size_t mean;
        const char* from;
        const char* to;
        bool upper_marked;
        const char* message;
    };
    const bound_case cases[] = {
        {0, "10", "2", false, "二期均值的下限10大于上限2，没有蓝号能通过，请重新设置。"},
        {4, "8.5", "8.4", false, "十期均值的下限8.5大于上限8.4，没有蓝号能通过，请重新设置。"},
        {1, "x", "9", false, "三期均值的范围必须是数字，“x”不行。"},
        {2, "1", "", true, "四期均值的范围必须是数字，“”不行。"},
    };
    for (const bound_case& c : cases) {
        SCOPED_TRACE(c.message);
        notes_.messages.clear();
        for (auto& row : pages->blue_means) row.tick->setChecked(false);
        pages->blue_means[c.mean].tick->setChecked(true);
        pages->blue_means[c.mean].from->setText(c.from);
        pages->blue_means[c.mean].to->setText(c.to);
        pages->b_bluefilterClick();
        ASSERT_EQ(notes_.messages.size(), 1u);
        EXPECT_EQ(notes_.messages[0].text, c.message);
        QLineEdit* marked = c.upper_marked ? pages->blue_means[c.mean].to : pages->blue_means[c.mean].from;
        QLineEdit* other = c.upper_marked ? pages->blue_means[c.mean].from : pages->blue_means[c.mean].to;
        EXPECT_EQ(box_mark(marked).toStdString(), c.message);
        EXPECT_TRUE(box_mark(other).isEmpty());
        EXPECT_EQ(pages->blue_means[c.mean].from->text().toStdString(), c.from);
        EXPECT_EQ(pages->lb_bluefilter->count(), 16);
        EXPECT_EQ(pages->l_lhgl_tzresult->text(), "过滤结果：共16个");
    }
    // equal bounds are a range: the mark goes when the bounds read
    for (auto& row : pages->blue_means) row.tick->setChecked(false);
    pages->blue_means[0].tick->setChecked(true);
    pages->blue_means[0].from->setText("16");
    pages->blue_means[0].to->setText("16");
    notes_.messages.clear();
    pages->b_bluefilterClick();
    EXPECT_TRUE(notes_.messages.empty());
    EXPECT_TRUE(box_mark(pages->blue_means[4].from).isEmpty());
    // the last draw's blue number is 5: (5 + n) / 2 is at most 10.5, short of 16
    EXPECT_EQ(pages->l_lhgl_tzresult->text(), "过滤结果：共0个");
}

}  // namespace
}  // namespace luvaro
