// The result list tools on the builder's list: the menu, the conversions, the
// removal and set-operation dialogs answered through their buttons, the prize
// check and the prediction row.
#include <gtest/gtest.h>
#include <QPlainTextEdit>
#include <QRegularExpression>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QHeaderView>
#include <QTest>
#include <filesystem>

#include "combination/builder_fixture.h"
#include "combination/result_tools.h"
#include "combination/two_zone.h"
#include "platform/file_io.h"
#include "combination/ui/result_list_tools.h"
#include "platform/ui/desktop_open.h"
#include "platform/ui/typed_box.h"
#include "combination/ui/tf_zh.h"
#include "combination/ui/two_zone_pages.h"
#include "data/ui/tf_xgzh.h"
#include "combination/result_list.h"
#include "data/data_globals.h"
#include "data/game_table.h"
#include "support/ui/modal_dialogs.h"
#include "support/test_support.h"
#include "support/fc3d_history.h"
#include "platform/ui/typed_box.h"
#include <QLabel>
#include <tuple>

namespace luvaro {
namespace {

class result_tools_test : public test::builder_test {
protected:
    QString cell(int row, int column) const {
        return window->result_model->data(window->result_model->index(row, column)).toString();
    }
    void SetUp() override {
        builder_test::SetUp();
        set_draws({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
        window = std::make_unique<Tf_zh>(nullptr);
        tools = install_result_list_tools(*window);
        tester = std::make_unique<QAbstractItemModelTester>(window->result_model,
                                                            QAbstractItemModelTester::FailureReportingMode::Fatal);
    }
    void TearDown() override {
        test::settle_modal_waiters();
        tester.reset();
        window.reset();
        builder_test::TearDown();
    }
    QAction* action(const char* name) const {
        for (QAction* a : window->pm_result->actions())
            if (a->objectName() == name) return a;
        return nullptr;
    }
    // 交集运算's 加集 of a.txt and b.txt holding these bytes, run and its
    // result sent to the list (结果转至投注).
    void add_two_files(const std::string& a, const std::string& b) {
        write_bytes("a.txt", a);
        write_bytes("b.txt", b);
        tools->f_jqys->ListBox1->addItem(QString::fromStdString(path("a.txt")));
        tools->f_jqys->ListBox1->addItem(QString::fromStdString(path("b.txt")));
        tools->f_jqys->rb_ja->setChecked(true);
        test::when_modal([](QWidget* w) {
            QTest::mouseClick(w->findChild<QPushButton*>("b_start"), Qt::LeftButton);
            QTest::mouseClick(w->findChild<QPushButton*>("b_ok"), Qt::LeftButton);
        });
        action("n_jqys")->trigger();
    }
    void screenshot(QWidget* w, const char* name) const {
        const QByteArray dir = qgetenv("LUVARO_SCREENSHOT_DIR");
        if (dir.isEmpty()) return;
        w->grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(name));
    }

    std::unique_ptr<Tf_zh> window;
    result_list_tools* tools = nullptr;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

TEST_F(result_tools_test, the_menu_holds_the_tools_in_menu_order_once) {
    EXPECT_EQ(install_result_list_tools(*window), tools);
    QStringList captions;
    for (QAction* a : window->pm_result->actions())
        if (!a->isSeparator()) captions << a->text();
    EXPECT_EQ(captions, (QStringList{"单转组", "组转单", "保存组号", "载入组号", "加到预测区", "清除预测区", "添加组号", "删除组号", "修改组号", "滤除组号",
                                     "清除组号", "交集运算", "打印投注结果", "对奖", "滤除复式邻号"}));
}

// A lotto bet is a set of distinct numbers: 单转组 and 组转单 are not offered
// there (hidden, disabled, and doing nothing if reached), and 小提示 speaks of
// the game's own bets instead of 组六 and 组三. Back on a digit game both are
// offered again.
TEST_F(result_tools_test, a_lotto_offers_no_digit_conversions_and_its_hint_speaks_of_its_bets) {
    const tcpstyle kept = game_table[current_game];
    tcpstyle& game = game_table[current_game];
    game.name = "双色球";
    game.kind = 1;
    game.main_label = "红号";
    game.extra_label = "蓝号";
    use_game(6, 1, 33, 1);
    window->OnGameChanged();
    for (const char* name : {"n_dtoz", "n_ztod"}) {
        SCOPED_TRACE(name);
        ASSERT_NE(action(name), nullptr);
        EXPECT_FALSE(action(name)->isVisible());
        EXPECT_FALSE(action(name)->isEnabled());
    }
    const QString hint = window->Memo1->toPlainText();
    EXPECT_FALSE(hint.contains("组六")) << hint.toStdString();
    EXPECT_FALSE(hint.contains("组三")) << hint.toStdString();
    EXPECT_TRUE(hint.contains("双色球每注是6个各不相同的红号（01至33）")) << hint.toStdString();
    EXPECT_TRUE(hint.contains("蓝号")) << hint.toStdString();
    // Reached all the same, the conversions leave a lotto list as it is.
    combination_count = 0;
    for (const combination_entry& e : {combination_entry{1, 2, 3, 19, 32, 33}, combination_entry{4, 6, 14, 21, 22, 33}})
        combination_table[static_cast<std::size_t>(++combination_count)] = e;
    // the list writes the numbers with two digits, as 双区匹配 and the status bar do
    window->show_new_result_list();
    const QStringList first{"01", "02", "03", "19", "32", "33"};
    for (int c = 0; c < 6; ++c) EXPECT_EQ(cell(0, c + 1), first[c]) << c;
    tools->n_ztodClick();
    tools->n_dtozClick();
    ASSERT_EQ(combination_count, 2);
    EXPECT_EQ(combination_table[1], (combination_entry{1, 2, 3, 19, 32, 33}));
    game = kept;
    use_game(3, 0, 9);
    window->OnGameChanged();
    EXPECT_TRUE(action("n_dtoz")->isVisible());
    EXPECT_TRUE(action("n_ztod")->isEnabled());
    EXPECT_TRUE(window->Memo1->toPlainText().contains("组六"));
}

TEST_F(result_tools_test, group_to_single_then_single_to_group_through_the_menu) {
    set_result_list({112, 213});
    action("n_ztod")->trigger();
    ASSERT_EQ(window->result_model->rowCount(), 9);
    const QStringList expected{"112", "121", "123", "132", "211", "213", "231", "312", "321"};
    for (int r = 0; r < 9; ++r) EXPECT_EQ(cell(r, 1) + cell(r, 2) + cell(r, 3), expected[r]) << r;
    EXPECT_EQ(window->l_zhgl_tzresult->text(), "投注结果：共9注");
    window->resize(520, 420);
    window->show();
    screenshot(window.get(), "result_list_after_ztod.png");
    action("n_dtoz")->trigger();
    EXPECT_EQ(result_numbers(), (std::vector<int>{112, 123}));
    EXPECT_EQ(window->l_zhgl_tzresult->text(), "投注结果：共2注");
}

// 滤除组号's 提示 names the forms a line may take, each example one the
// dialog reads, and says that a blank line is skipped (it is).
TEST_F(result_tools_test, the_removal_hint_names_forms_the_dialog_reads) {
    QString hint;
    test::when_modal([&hint](QWidget* w) {
        hint = w->findChild<QPlainTextEdit*>()->toPlainText();
        static_cast<QDialog*>(w)->reject();
    });
    tools->f_zq_lczh->Button2->click();
    EXPECT_FALSE(hint.contains("不能留空行")) << hint.toStdString();
    EXPECT_TRUE(hint.contains("空行不算")) << hint.toStdString();
    const QRegularExpression quoted("“([^”]+)”");
    int examples = 0;
    for (auto it = quoted.globalMatch(hint); it.hasNext();) {
        const QString example = it.next().captured(1);
        if (example == "-") continue;
        ++examples;
        EXPECT_TRUE(read_removal_bets({example.toStdString()}).has_value()) << example.toStdString();
    }
    EXPECT_GE(examples, 4);
    EXPECT_TRUE(read_removal_bets({"123", "", "456"}).has_value());
}

TEST_F(result_tools_test, removal_dialog_removes_typed_bets_and_cancel_removes_nothing) {
    set_result_list({123, 456, 789});
    tools->f_zq_lczh->m_delete->setPlainText("456\n");
    test::when_modal([](QWidget* w) { QTest::mouseClick(w->findChild<QPushButton*>("b_cancel"), Qt::LeftButton); });
    action("n_zq_lczh")->trigger();
    EXPECT_EQ(result_numbers(), (std::vector<int>{123, 456, 789}));
    test::when_modal([](QWidget* w) { QTest::mouseClick(w->findChild<QPushButton*>("b_ok"), Qt::LeftButton); });
    action("n_zq_lczh")->trigger();
    EXPECT_EQ(result_numbers(), (std::vector<int>{123, 789}));
    EXPECT_EQ(window->result_model->rowCount(), 2);
}

// 加集 keeps a bet of both files twice; the dialog says so, and the list
// that takes the result once says how many repeats it merged.
TEST_F(result_tools_test, addition_tells_the_repeats_the_list_merges) {
    add_two_files("123\r\n456\r\n789\r\n", "456\r\n789\r\n012\r\n");
    EXPECT_EQ(tools->f_jqys->l_result_count->text(), "注数：6（其中2注重复）");
    EXPECT_EQ(result_numbers(), (std::vector<int>{123, 456, 789, 12}));
    EXPECT_EQ(window->l_zhgl_tzresult->text(), "投注结果：共4注（运算结果6注，其中2注重复，只放一注）");
    // Without repeats the count stands alone.
    tools->f_jqys->rb_pq->setChecked(true);
    test::when_modal([](QWidget* w) {
        QTest::mouseClick(w->findChild<QPushButton*>("b_start"), Qt::LeftButton);
        QTest::mouseClick(w->findChild<QPushButton*>("b_ok"), Qt::LeftButton);
    });
    action("n_jqys")->trigger();
    EXPECT_EQ(tools->f_jqys->l_result_count->text(), "注数：4");
    EXPECT_EQ(window->l_zhgl_tzresult->text(), "投注结果：共4注");
}

TEST_F(result_tools_test, set_operation_dialog_runs_and_sends_its_result_to_the_list) {
    write_bytes("a.txt", "123\r\n456\r\n789\r\n");
    write_bytes("b.txt", "789\r\n123\r\n");
    tools->f_jqys->ListBox1->addItem(QString::fromStdString(path("b.txt")));
    tools->f_jqys->ListBox1->addItem(QString::fromStdString(path("a.txt")));
    tools->f_jqys->ListBox1->setCurrentRow(1);
    QTest::mouseClick(tools->f_jqys->b_up, Qt::LeftButton);  // a.txt first now
    EXPECT_EQ(tools->f_jqys->ListBox1->currentRow(), 0);
    test::when_modal([this](QWidget* w) {
        QTest::mouseClick(w->findChild<QPushButton*>("b_start"), Qt::LeftButton);
        screenshot(w, "jqys_intersection.png");
        QTest::mouseClick(w->findChild<QPushButton*>("b_ok"), Qt::LeftButton);
    });
    action("n_jqys")->trigger();
    EXPECT_EQ(tools->f_jqys->l_result_count->text(), "注数：2");
    EXPECT_EQ(result_numbers(), (std::vector<int>{123, 789}));
    EXPECT_TRUE(window->b_contfilter->isEnabled());
}

TEST_F(result_tools_test, a_missing_file_stops_the_run_and_keeps_the_memo) {
    tools->f_jqys->Memo1->setPlainText("555");
    tools->f_jqys->ListBox1->addItem(QString::fromStdString(path("none.txt")));
    tools->f_jqys->b_startClick();
    ASSERT_FALSE(notes_.messages.empty());
    EXPECT_EQ(notes_.messages.back().text, "文件" + path("none.txt") + "不存在！");
    EXPECT_EQ(tools->f_jqys->Memo1->toPlainText(), "555");
}

// A file the player wrote holds GBK text: a refusal that quotes its line
// quotes it as written (组号 is D7 E9 BA C5), in 载入组号 and in 交集运算.
TEST_F(result_tools_test, a_refused_line_of_a_gbk_file_is_quoted_as_written) {
    write_bytes("gbk.txt", "\xD7\xE9\xBA\xC5\r\n123\r\n");
    const std::string told = "文件 " + path("gbk.txt") + " 第1行读不出组号：“组号”不是3位的组号。文件未载入。";
    combination_count = 0;
    EXPECT_FALSE(load_bet_list(window->builder(), path("gbk.txt")));
    ASSERT_FALSE(notes_.messages.empty());
    EXPECT_EQ(notes_.messages.back().text, told);
    EXPECT_EQ(combination_count, 0);
    tools->f_jqys->Memo1->setPlainText("555");
    tools->f_jqys->ListBox1->addItem(QString::fromStdString(path("gbk.txt")));
    notes_.messages.clear();
    tools->f_jqys->b_startClick();
    ASSERT_FALSE(notes_.messages.empty());
    EXPECT_EQ(notes_.messages.back().text, told);
    EXPECT_EQ(tools->f_jqys->Memo1->toPlainText(), "555");
    EXPECT_EQ(read_bytes("gbk.txt"), "\xD7\xE9\xBA\xC5\r\n123\r\n");
}

// A file saved as UTF-8 (组号 is E7 BB 84 E5 8F B7) read as GBK would quote
// other characters: 载入组号 and 交集运算 say the file is not GBK text.
TEST_F(result_tools_test, a_utf8_bet_file_is_told_as_no_gbk_text) {
    write_bytes("utf8.txt", "\xE7\xBB\x84\xE5\x8F\xB7\r\n123\r\n");
    const std::string told = "文件 " + path("utf8.txt") +
                             " 不是GBK文本（它是UTF-8编码的），读不出组号，文件未载入。请把它另存为GBK（ANSI）编码后再载入。";
    combination_count = 0;
    EXPECT_FALSE(load_bet_list(window->builder(), path("utf8.txt")));
    ASSERT_FALSE(notes_.messages.empty());
    EXPECT_EQ(notes_.messages.back().text, told);
    EXPECT_EQ(combination_count, 0);
    tools->f_jqys->Memo1->setPlainText("555");
    tools->f_jqys->ListBox1->addItem(QString::fromStdString(path("utf8.txt")));
    notes_.messages.clear();
    tools->f_jqys->b_startClick();
    ASSERT_FALSE(notes_.messages.empty());
    EXPECT_EQ(notes_.messages.back().text, told);
    EXPECT_EQ(tools->f_jqys->Memo1->toPlainText(), "555");
}

TEST_F(result_tools_test, prize_check_of_a_picked_issue_shows_the_statuses) {
    set_result_list({124, 312, 123});
    test::when_modal([](QWidget* w) {
        auto* combo = w->findChild<QComboBox*>("cb_qh");
        EXPECT_EQ(combo->currentText(), "3");  // the last issue is selected
        combo->setEditText("1");
        QTest::mouseClick(w->findChild<QPushButton*>("b_ok"), Qt::LeftButton);
    });
    action("n_zqreward")->trigger();
    ASSERT_EQ(window->result_model->columnCount(), 5);
    EXPECT_EQ(cell(0, 4), "单选中奖");
    EXPECT_EQ(cell(1, 4), "组选中奖");
    EXPECT_EQ(cell(2, 4), "未中奖");
    EXPECT_EQ(result_numbers(), (std::vector<int>{123, 312, 124}));
}

// An issue that is not drawn is refused in the picker: it stays open with
// what was typed, its box marked and named; Enter does the same as 确定.
TEST_F(result_tools_test, prize_check_of_an_unknown_issue_keeps_the_picker_open_with_it) {
    set_result_list({123});
    struct row {
        const char* typed;
        const char* message;
    };
    const row rows[] = {
        {"99", "历史数据中没有第99期。"},
        {"abc", "期号必须是不小于1的整数，“abc”不行。"},
        {"", "请输入期号。"},
        {"-2", "期号必须是不小于1的整数，“-2”不行。"},
        {"2.5", "期号必须是不小于1的整数，“2.5”不行。"},
        {"\xef\xbc\x92", "期号必须是不小于1的整数，“\xef\xbc\x92”不行。"},  // a full-width 2
        {"99999999999", "期号必须是不小于1的整数，“99999999999”不行。"},
    };
    test::when_modal([&](QWidget* w) {
        auto* combo = w->findChild<QComboBox*>("cb_qh");
        for (const row& r : rows) {
            notes_.messages.clear();
            combo->setEditText(QString::fromUtf8(r.typed));
            if (std::string(r.typed) == "abc")
                QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
            else
                QTest::mouseClick(w->findChild<QPushButton*>("b_ok"), Qt::LeftButton);
            EXPECT_TRUE(w->isVisible()) << r.typed;
            EXPECT_EQ(combo->currentText(), QString::fromUtf8(r.typed));
            EXPECT_EQ(box_mark(combo).toStdString(), r.message);
            ASSERT_EQ(notes_.messages.size(), 1u) << r.typed;
            EXPECT_EQ(notes_.messages[0].text, r.message);
            if (std::string(r.typed).empty()) screenshot(w, "qh_empty_refused.png");
        }
        EXPECT_EQ(combo->count(), 3);  // nothing typed was added to the list
        static_cast<QDialog*>(w)->reject();
    });
    action("n_zqreward")->trigger();
    EXPECT_EQ(window->builder().prize_status_visible, 0);
    EXPECT_EQ(result_numbers(), (std::vector<int>{123}));
}

TEST_F(result_tools_test, add_to_prediction_needs_a_selected_bet) {
    set_result_list({93});
    action("N5")->trigger();
    ASSERT_FALSE(notes_.messages.empty());
    EXPECT_EQ(notes_.messages.back().text, "请先在上边的列表中选择一组号码");
    EXPECT_EQ(working_draw_data.RecordCount(), 3);
    action("n_dtoz")->trigger();  // shows the page
    window->sg_zqresult->setCurrentIndex(window->result_model->index(0, 1));
    action("N5")->trigger();
    ASSERT_EQ(working_draw_data.RecordCount(), 4);
    working_draw_data.SetRecNo(4);
    EXPECT_EQ(working_draw_data.FieldValue(0), prediction_issue);
    EXPECT_EQ(working_draw_data.FieldValue(2), 3);  // 093 sorted is 039
    EXPECT_EQ(working_draw_data.FieldValue(3), 9);
}

TEST_F(result_tools_test, typed_bets_are_added_edited_and_deleted) {
    set_result_list({123});
    test::when_modal([](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), "添加组号");
        // the box takes a bet of the list, no draw
        EXPECT_EQ(w->findChild<QLabel*>("l_zh")->text(), "组号");
        auto* e = w->findChild<QLineEdit*>("e_zh");
        EXPECT_FALSE(w->findChild<QLineEdit*>("e_qs")->isVisible());
        QTest::keyClicks(e, "456");
        QTest::mouseClick(w->findChild<QPushButton*>("b_ok"), Qt::LeftButton);
    });
    action("N6")->trigger();
    EXPECT_EQ(result_numbers(), (std::vector<int>{123, 456}));
    EXPECT_EQ(window->l_zhgl_tzresult->text(), "投注结果：共2注");

    action("n_xgzh")->trigger();  // nothing selected
    EXPECT_EQ(notes_.messages.back().text, "请先在上边的列表中选择一组需要修改的号码");
    window->sg_zqresult->setCurrentIndex(window->result_model->index(1, 1));
    test::when_modal([](QWidget* w) {
        auto* e = w->findChild<QLineEdit*>("e_zh");
        EXPECT_EQ(e->text(), "4-5-6");
        e->selectAll();
        QTest::keyClicks(e, "789");
        QTest::mouseClick(w->findChild<QPushButton*>("b_ok"), Qt::LeftButton);
    });
    action("n_xgzh")->trigger();
    EXPECT_EQ(result_numbers(), (std::vector<int>{123, 789}));

    window->sg_zqresult->setCurrentIndex(window->result_model->index(0, 1));
    action("N7")->trigger();
    EXPECT_EQ(result_numbers(), (std::vector<int>{789}));
    EXPECT_EQ(window->l_zhgl_tzresult->text(), "投注结果：共1注");
}

// 添加组号 and 修改组号 on a digit game read the whole typed text, as typed
// or pasted: digits together or joined by "-", one of 0-9 per position. A
// bet that is no bet of the game is refused in the open dialog, the box
// marked and the text kept, not cut to the digits a mask has room for.
TEST_F(result_tools_test, a_typed_bet_that_is_no_bet_of_the_game_is_refused_whole) {
    set_result_list({123});
    const std::string rule = "组号必须是3个0-9的数字，连写或用“-”分隔，请重新输入。";
    const auto refuses = [&](const char* command, const std::vector<int>& listed) {
        for (const char* typed : {"99999999999", "12-3-4", "45", "4-5", "4-5-6-7", "4-x-6"}) {
            SCOPED_TRACE(std::string(command) + " " + typed);
            notes_.messages.clear();
            bool stayed_open = false;
            QString mark, kept;
            test::when_modal([&](QWidget* w) {
                auto* e = w->findChild<QLineEdit*>("e_zh");
                e->setFocus();
                e->selectAll();
                e->insert(typed);
                QTest::mouseClick(w->findChild<QPushButton*>("b_ok"), Qt::LeftButton);
                stayed_open = w->isVisible();
                mark = box_mark(e);
                kept = e->text();
                w->findChild<QPushButton*>("b_cancel")->click();
            });
            window->sg_zqresult->setCurrentIndex(window->result_model->index(0, 1));
            action(command)->trigger();
            EXPECT_TRUE(stayed_open);
            EXPECT_EQ(kept.toStdString(), typed);
            EXPECT_FALSE(mark.isEmpty());
            ASSERT_EQ(notes_.messages.size(), 1u);
            EXPECT_EQ(notes_.messages[0].text, rule);
            EXPECT_EQ(result_numbers(), listed);
        }
    };
    refuses("N6", {123});
    // pasted whole, together or joined, a bet of the game is taken
    for (const auto& [typed, listed] : {std::pair{"456", 456}, std::pair{"7-8-9", 789}}) {
        test::when_modal([typed](QWidget* w) {
            auto* e = w->findChild<QLineEdit*>("e_zh");
            e->setFocus();
            e->selectAll();
            e->insert(typed);
            QTest::mouseClick(w->findChild<QPushButton*>("b_ok"), Qt::LeftButton);
        });
        action("N6")->trigger();
        EXPECT_EQ(result_numbers().back(), listed);
    }
    EXPECT_EQ(result_numbers(), (std::vector<int>{123, 456, 789}));
    refuses("n_xgzh", {123, 456, 789});
}

TEST_F(result_tools_test, compound_removal_and_printing) {
    set_result_list({123, 345, 135, 122});
    test::when_modal([](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), "滤除操作");
        w->findChild<QPlainTextEdit*>("Memo1")->setPlainText("0123456789");
        QTest::mouseClick(w->findChild<QPushButton*>("Button1"), Qt::LeftButton);
    });
    action("N_lcfslh")->trigger();
    EXPECT_EQ(result_numbers(), (std::vector<int>{135, 122}));
    // 清空 empties the box, 取消 removes nothing.
    test::when_modal([](QWidget* w) {
        auto* memo = w->findChild<QPlainTextEdit*>("Memo1");
        EXPECT_EQ(memo->toPlainText(), "0123456789");  // kept from the last use
        QTest::mouseClick(w->findChild<QPushButton*>("Button3"), Qt::LeftButton);
        EXPECT_EQ(memo->toPlainText(), "");
        memo->setPlainText("12");
        QTest::mouseClick(w->findChild<QPushButton*>("Button2"), Qt::LeftButton);
    });
    action("N_lcfslh")->trigger();
    EXPECT_EQ(result_numbers(), (std::vector<int>{135, 122}));
    QString opened;
    tools->open_text_file = [&opened](const QString& p) { opened = p; };
    const QString old = QDir::currentPath();
    QDir::setCurrent(QString::fromStdString(path("")));
    action("N9")->trigger();
    QDir::setCurrent(old);
    EXPECT_TRUE(opened.endsWith("temppadnote.txt"));
    EXPECT_EQ(test::file_bytes(print_file_path()), "135\r\n122\r\n");
}

TEST_F(result_tools_test, printing_where_no_program_opens_the_list_names_its_file) {
    set_result_list({123, 345});
    const auto kept = desktop_url_opener;
    std::vector<QUrl> asked;
    desktop_url_opener = [&asked](const QUrl& url) {
        asked.push_back(url);
        return false;
    };
    const QString old = QDir::currentPath();
    QDir::setCurrent(QString::fromStdString(path("")));
    action("N9")->trigger();
    QDir::setCurrent(old);
    desktop_url_opener = kept;
    const std::string file = print_file_path();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].toLocalFile().toStdString(), file);
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text, "没有找到可以打开此文件的程序。文件已写入：" + file);
    EXPECT_EQ(test::file_bytes(print_file_path()), "123\r\n345\r\n");
}

TEST_F(result_tools_test, a_lotto_game_prints_with_the_chosen_separator_and_cancel_prints_nothing) {
    const std::uint8_t kind = game_table[current_game].kind;
    game_table[current_game].kind = 1;
    set_result_list({123});
    tools->open_text_file = [](const QString&) {};
    std::filesystem::remove(print_file_path());
    const QString old = QDir::currentPath();
    QDir::setCurrent(QString::fromStdString(path("")));
    test::when_modal([](QWidget* w) { QTest::mouseClick(w->findChild<QPushButton*>("b_cancel"), Qt::LeftButton); });
    action("N9")->trigger();
    EXPECT_FALSE(std::filesystem::exists(print_file_path()));
    test::when_modal([](QWidget* w) {
        // a blank first: two-digit numbers run together read as one
        auto* c = w->findChild<QComboBox*>("cb_redandred");
        EXPECT_EQ(c->currentText(), "空格");
        EXPECT_EQ(w->findChild<QComboBox*>("cb_redandblue")->currentText(), ":");
        QTest::mouseClick(w->findChild<QPushButton*>("b_ok"), Qt::LeftButton);
    });
    action("N9")->trigger();
    QDir::setCurrent(old);
    game_table[current_game].kind = kind;
    EXPECT_EQ(test::file_bytes(print_file_path()), "1 2 3\r\n");
}

// The builder's window on 双色球: six reds of 01..33 (and a blue of 01..16
// the list does not hold).
class ssq_result_tools_test : public result_tools_test {
protected:
    void SetUp() override {
        result_tools_test::SetUp();
        kept_ = game_table[current_game];
        tcpstyle& game = game_table[current_game];
        game.name = "双色球";
        game.kind = 1;
        game.main_label = "红号";
        game.extra_label = "蓝号";
        test::use_ssq_zones();
        set_draws({{1, 2, 3, 4, 5, 6, 7}, {4, 6, 14, 21, 22, 33, 16}});
        window->OnGameChanged();
    }
    void TearDown() override {
        game_table[current_game] = kept_;
        has_extra = 0;
        result_tools_test::TearDown();
    }
    void show_list(const std::vector<combination_entry>& bets) {
        combination_count = 0;
        for (const combination_entry& e : bets) combination_table[static_cast<std::size_t>(++combination_count)] = e;
        window->show_new_result_list();
    }
    static std::vector<combination_entry> entries() {
        return {combination_table.begin() + 1, combination_table.begin() + 1 + combination_count};
    }
    tcpstyle kept_;
};

// 添加组号 takes whole numbers two digits each: 00, 34 and a repeat are each
// refused in the dialog, which stays open with what was typed and its box
// marked; a good bet is stored ascending.
TEST_F(ssq_result_tools_test, adding_refuses_numbers_outside_the_game_and_repeats_in_the_dialog) {
    show_list({{4, 6, 14, 21, 22, 33}});
    test::when_modal([this](QWidget* w) {
        auto* e = w->findChild<QLineEdit*>("e_zh");
        auto* ok = w->findChild<QPushButton*>("b_ok");
        auto* dialog = qobject_cast<Tf_xgzh*>(w);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->l_zh->text(), "红号");  // the box the refusals name
        // the box keeps the digits as typed, together or joined by "-"
        for (const auto& [typed, reason] : std::vector<std::pair<const char*, const char*>>{
                 {"001223283033", "红号“00”不在01到33之间"},
                 {"01-12-23-28-30-34", "红号“34”不在01到33之间"},
                 {"-3", "有1个号码，应是6个红号"},
                 {"050530120102", "红号“05”重复"}}) {
            SCOPED_TRACE(typed);
            e->selectAll();
            QTest::keyClicks(e, typed);
            notes_.messages.clear();
            QTest::mouseClick(ok, Qt::LeftButton);
            EXPECT_TRUE(w->isVisible());
            EXPECT_EQ(e->text().toStdString(), typed);
            EXPECT_TRUE(box_mark(e).contains(reason)) << box_mark(e).toStdString();
            ASSERT_EQ(notes_.messages.size(), 1u);
            EXPECT_EQ(notes_.messages[0].text, std::string("红号：") + reason + "，请重新输入。");
            if (std::string(typed) == "050530120102") screenshot(w, "ssq_add_bet_repeat_refused.png");
        }
        e->selectAll();
        QTest::keyClicks(e, "331228012330");
        QTest::mouseClick(ok, Qt::LeftButton);
        EXPECT_FALSE(w->isVisible());
    });
    action("N6")->trigger();
    EXPECT_EQ(entries(), (std::vector<combination_entry>{{4, 6, 14, 21, 22, 33}, {1, 12, 23, 28, 30, 33}}));
    EXPECT_EQ(window->l_zhgl_tzresult->text(), "投注结果：共2注");
    const QStringList second{"01", "12", "23", "28", "30", "33"};
    for (int c = 0; c < 6; ++c) EXPECT_EQ(cell(1, c + 1), second[c]) << c;
}

// 修改组号 shows the bet as it is, two digits a number; confirmed unchanged
// it keeps the bet. A change is stored ascending.
TEST_F(ssq_result_tools_test, editing_shows_the_bet_whole_and_unchanged_keeps_it) {
    show_list({{4, 6, 14, 21, 22, 33}, {1, 2, 3, 19, 32, 33}});
    window->sg_zqresult->setCurrentIndex(window->result_model->index(0, 1));
    test::when_modal([this](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), "修改组号");
        EXPECT_EQ(w->findChild<QLineEdit*>("e_zh")->text(), "04-06-14-21-22-33");
        screenshot(w, "ssq_edit_bet.png");
        QTest::mouseClick(w->findChild<QPushButton*>("b_ok"), Qt::LeftButton);
    });
    action("n_xgzh")->trigger();
    EXPECT_EQ(entries(), (std::vector<combination_entry>{{4, 6, 14, 21, 22, 33}, {1, 2, 3, 19, 32, 33}}));
    window->sg_zqresult->setCurrentIndex(window->result_model->index(1, 1));
    test::when_modal([](QWidget* w) {
        auto* e = w->findChild<QLineEdit*>("e_zh");
        EXPECT_EQ(e->text(), "01-02-03-19-32-33");
        e->selectAll();
        QTest::keyClicks(e, "321903020133");
        QTest::mouseClick(w->findChild<QPushButton*>("b_ok"), Qt::LeftButton);
    });
    action("n_xgzh")->trigger();
    EXPECT_EQ(entries(), (std::vector<combination_entry>{{4, 6, 14, 21, 22, 33}, {1, 2, 3, 19, 32, 33}}));
    EXPECT_TRUE(notes_.messages.empty()) << notes_.messages.front().text;
}

// 加集 on 双色球: the same bet written in two forms is one repeat.
TEST_F(ssq_result_tools_test, addition_tells_the_repeats_of_whole_number_bets) {
    add_two_files("04 06 14 21 22 33\r\n01 02 03 19 32 33\r\n", "040614212233:16\r\n");
    EXPECT_EQ(tools->f_jqys->l_result_count->text(), "注数：3（其中1注重复）");
    EXPECT_EQ(entries(), (std::vector<combination_entry>{{4, 6, 14, 21, 22, 33}, {1, 2, 3, 19, 32, 33}}));
    EXPECT_EQ(window->l_zhgl_tzresult->text(), "投注结果：共2注（运算结果3注，其中1注重复，只放一注）");
}

// 滤除组号 through its dialog on 双色球 removes the bet a line names.
TEST_F(ssq_result_tools_test, the_removal_dialog_removes_the_bets_it_names) {
    show_list({{4, 6, 14, 21, 22, 33}, {1, 2, 3, 19, 32, 33}, {4, 6, 14, 21, 22, 32}});
    tools->f_zq_lczh->m_delete->setPlainText("04 06 14 21 22 33\n");
    test::when_modal([this](QWidget* w) {
        screenshot(w, "ssq_remove_typed_bets.png");
        QTest::mouseClick(w->findChild<QPushButton*>("b_ok"), Qt::LeftButton);
    });
    action("n_zq_lczh")->trigger();
    EXPECT_EQ(entries(), (std::vector<combination_entry>{{1, 2, 3, 19, 32, 33}, {4, 6, 14, 21, 22, 32}}));
    EXPECT_EQ(window->l_zhgl_tzresult->text(), "投注结果：共2注");
}

// 滤除复式邻号 on 双色球: a line with a word that is no red keeps the dialog
// open with what was typed and the box marked; lines of whole numbers then
// remove the bet whose reds stand together in one.
TEST_F(ssq_result_tools_test, compound_removal_refuses_a_word_that_is_no_red_in_the_dialog) {
    show_list({{1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 7}});
    test::when_modal([this](QWidget* w) {
        auto* memo = w->findChild<QPlainTextEdit*>("Memo1");
        memo->setPlainText("01 02 03 04 05 06 34");
        notes_.messages.clear();
        QTest::mouseClick(w->findChild<QPushButton*>("Button1"), Qt::LeftButton);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(memo->toPlainText(), "01 02 03 04 05 06 34");
        EXPECT_TRUE(box_mark(memo).contains("“34”不是本玩法的号码")) << box_mark(memo).toStdString();
        ASSERT_EQ(notes_.messages.size(), 1u);
        screenshot(w, "ssq_compound_removal_refused.png");
        memo->setPlainText("01 02 03 04 05 06 08");
        QTest::mouseClick(w->findChild<QPushButton*>("Button1"), Qt::LeftButton);
        EXPECT_FALSE(w->isVisible());
        EXPECT_TRUE(box_mark(memo).isEmpty());
    });
    action("N_lcfslh")->trigger();
    EXPECT_EQ(entries(), (std::vector<combination_entry>{{1, 2, 3, 4, 5, 7}}));
    EXPECT_EQ(window->l_zhgl_tzresult->text(), "投注结果：共1注");
}

// After 对奖 on a full page (序号 up to 第10000条) the list shows its
// 中奖情况 column whole, at the width rizu has in a 1280x800 window: the
// list takes the room its columns need from the condition pages' spare.
// In a narrow window it asks for no more than the page has.
TEST_F(ssq_result_tools_test, the_prize_column_shows_whole_beside_the_other_columns) {
    // 12,000 bets (only how many counts here): page 1 reaches 第10000条.
    std::vector<combination_entry> bets(12000);
    for (std::size_t i = 0; i < bets.size(); ++i)
        bets[i] = {static_cast<std::uint8_t>(1 + i % 28), 29, 30, 31, 32, 33};
    for (const int width : {1270, 790}) {
        SCOPED_TRACE(width);
        window->resize(width, 700);
        window->show();
        show_list(bets);
        QApplication::processEvents();
        const int least_before = window->minimumSizeHint().width();
        test::when_modal([](QWidget* w) {
            w->findChild<QComboBox*>("cb_qh")->setEditText("2");
            QTest::mouseClick(w->findChild<QPushButton*>("b_ok"), Qt::LeftButton);
        });
        action("n_zqreward")->trigger();
        QApplication::processEvents();
        ASSERT_EQ(window->result_model->columnCount(), 8);
        QTableView* list = window->sg_zqresult;
        EXPECT_GE(list->columnWidth(0), QFontMetrics(list->font()).horizontalAdvance("第10000条"));
        if (width > 1000) {
            EXPECT_GE(list->viewport()->width(), list->horizontalHeader()->length())
                << list->viewport()->width() << " " << list->horizontalHeader()->length();
        }
        // The page asks for no more width than it did (or than the window has).
        EXPECT_LE(window->minimumSizeHint().width(), std::max(least_before, width));
    }
}

// 对奖 against issue 2 (04 06 14 21 22 33 + 16): how many reds each bet
// holds, the most first; never 单选/组选.
TEST_F(ssq_result_tools_test, prize_check_writes_the_reds_each_bet_holds) {
    show_list({{1, 2, 3, 19, 32, 33}, {4, 6, 14, 21, 22, 33}, {3, 4, 6, 14, 21, 22}});
    test::when_modal([](QWidget* w) {
        w->findChild<QComboBox*>("cb_qh")->setEditText("2");
        QTest::mouseClick(w->findChild<QPushButton*>("b_ok"), Qt::LeftButton);
    });
    action("n_zqreward")->trigger();
    ASSERT_EQ(window->result_model->columnCount(), 8);
    EXPECT_EQ(window->result_model->headerData(7, Qt::Horizontal).toString(), "中奖情况");
    EXPECT_EQ(cell(0, 7), "中出红号6个");
    EXPECT_EQ(cell(1, 7), "中出红号5个");
    EXPECT_EQ(cell(2, 7), "中出红号1个");
    EXPECT_EQ(cell(0, 1) + cell(0, 6), "0433");
    EXPECT_EQ(cell(2, 1) + cell(2, 6), "0133");
    // The status column is wide enough for its text.
    const QFontMetrics metrics(window->sg_zqresult->font());
    EXPECT_GE(window->sg_zqresult->columnWidth(7), metrics.horizontalAdvance("中出红号6个"));
    window->resize(1280, 760);
    window->show();
    QApplication::processEvents();
    screenshot(window.get(), "ssq_prize_check.png");
}

// 载入组号 of a file 智能推荐's 保存结果 wrote with the separator "无" (and
// ":" before the blue): the result list shows the reds, two digits each; the
// two-zone list of 双区匹配 reads the same file with its blues.
TEST_F(ssq_result_tools_test, a_saved_recommendation_loads_in_the_result_list_and_the_two_zone_list) {
    write_bytes("saved.txt", "082529152312:13\r\n010203040506:16\r\n");
    ASSERT_TRUE(load_bet_list(window->builder(), path("saved.txt")));
    window->show_new_result_list();
    EXPECT_EQ(window->l_zhgl_tzresult->text(), "投注结果：共2注");
    QString first;
    for (int c = 1; c <= 6; ++c) first += cell(0, c) + " ";
    EXPECT_EQ(first, "08 12 15 23 25 29 ");
    ASSERT_NE(window->p_hmzh, nullptr);
    ASSERT_TRUE(window->p_hmzh->load_two_zone_results(path("saved.txt")));
    QAbstractItemModel* zone = window->p_hmzh->sg_sqzh->model();
    ASSERT_EQ(zone->rowCount(), 2);
    QString row;
    for (int c = 1; c <= 7; ++c) row += zone->index(1, c).data().toString() + " ";
    EXPECT_EQ(row, "01 02 03 04 05 06 16 ");
    // A file one line of which does not read changes neither list.
    write_bytes("bad.txt", "082529152312:13\r\n0102030405:16\r\n");
    EXPECT_FALSE(window->p_hmzh->load_two_zone_results(path("bad.txt")));
    EXPECT_EQ(notes_.messages.back().text,
              "文件 " + path("bad.txt") + " 第2行读不出组号：有6个号码，应是6个红号加1个蓝号。文件未载入。");
    EXPECT_EQ(zone->rowCount(), 2);
    // An empty file neither empties the two-zone list nor rizu's.
    write_bytes("empty.txt", "");
    EXPECT_FALSE(window->p_hmzh->load_two_zone_results(path("empty.txt")));
    EXPECT_EQ(notes_.messages.back().text, "文件 " + path("empty.txt") + " 中没有组号，文件未载入。");
    EXPECT_EQ(zone->rowCount(), 2);
    EXPECT_FALSE(load_bet_list(window->builder(), path("empty.txt")));
    EXPECT_EQ(combination_count, 2);
    window->resize(1280, 760);
    window->show();
    QApplication::processEvents();
    screenshot(window.get(), "ssq_loaded_recommendation.png");
}

// 滤除组号 on 福彩3D reads the forms 保存结果 writes; a line that does not
// read keeps the dialog open with what was typed, the box marked, and
// removes nothing.
TEST_F(result_tools_test, the_removal_dialog_refuses_a_bad_line_and_stays_open) {
    set_result_list({391, 193, 408});
    tools->f_zq_lczh->m_delete->setPlainText("3-9-1\n4-0\n");
    test::when_modal([this](QWidget* w) {
        auto* memo = w->findChild<QPlainTextEdit*>("m_delete");
        QTest::mouseClick(w->findChild<QPushButton*>("b_ok"), Qt::LeftButton);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(memo->toPlainText(), "3-9-1\n4-0\n");
        const std::string reason = "第2行号码组有误（“4-0”不是3位的组号），请正确填入";
        EXPECT_EQ(box_mark(memo).toStdString(), reason);
        ASSERT_EQ(notes_.messages.size(), 1u);
        EXPECT_EQ(notes_.messages[0].text, reason);
        screenshot(w, "fc3d_remove_typed_bets_refused.png");
        memo->setPlainText("3-9-1\n4 0 8\n");
        QTest::mouseClick(w->findChild<QPushButton*>("b_ok"), Qt::LeftButton);
        EXPECT_FALSE(w->isVisible());
    });
    action("n_zq_lczh")->trigger();
    EXPECT_EQ(result_numbers(), (std::vector<int>{193}));
    EXPECT_EQ(box_mark(tools->f_zq_lczh->m_delete), QString());
}

// A bet already listed is refused by 添加组号 and by 修改组号 (to another
// listed bet), naming it; the dialog stays open. On a group play way the
// typed bet is stored ascending and found in any order.
TEST_F(result_tools_test, a_bet_already_listed_is_refused_by_name) {
    set_result_list({123, 456});
    window->show_new_result_list();
    test::when_modal([this](QWidget* w) {
        auto* e = w->findChild<QLineEdit*>("e_zh");
        QTest::keyClicks(e, "456");
        QTest::mouseClick(w->findChild<QPushButton*>("b_ok"), Qt::LeftButton);
        EXPECT_TRUE(w->isVisible());
        ASSERT_EQ(notes_.messages.size(), 1u);
        EXPECT_EQ(notes_.messages[0].text, "组号4-5-6已在列表中（第2条），未添加。");
        EXPECT_EQ(box_mark(e).toStdString(), notes_.messages[0].text);
        static_cast<QDialog*>(w)->reject();
    });
    action("N6")->trigger();
    EXPECT_EQ(result_numbers(), (std::vector<int>{123, 456}));

    window->sg_zqresult->setCurrentIndex(window->result_model->index(0, 1));
    notes_.messages.clear();
    test::when_modal([this](QWidget* w) {
        auto* e = w->findChild<QLineEdit*>("e_zh");
        e->selectAll();
        QTest::keyClicks(e, "456");
        QTest::mouseClick(w->findChild<QPushButton*>("b_ok"), Qt::LeftButton);
        EXPECT_TRUE(w->isVisible());
        ASSERT_EQ(notes_.messages.size(), 1u);
        EXPECT_EQ(notes_.messages[0].text, "组号4-5-6已在列表中（第2条），未修改。");
        static_cast<QDialog*>(w)->reject();
    });
    action("n_xgzh")->trigger();
    EXPECT_EQ(result_numbers(), (std::vector<int>{123, 456}));

    // 组选: "840" goes in as 048; "804" then is the same group bet.
    window->rb_zx->setChecked(true);
    notes_.messages.clear();
    test::when_modal([](QWidget* w) {
        auto* e = w->findChild<QLineEdit*>("e_zh");
        e->selectAll();
        QTest::keyClicks(e, "840");
        QTest::mouseClick(w->findChild<QPushButton*>("b_ok"), Qt::LeftButton);
    });
    action("N6")->trigger();
    EXPECT_EQ(result_numbers(), (std::vector<int>{123, 456, 48}));
    test::when_modal([this](QWidget* w) {
        auto* e = w->findChild<QLineEdit*>("e_zh");
        e->selectAll();
        QTest::keyClicks(e, "804");
        QTest::mouseClick(w->findChild<QPushButton*>("b_ok"), Qt::LeftButton);
        EXPECT_TRUE(w->isVisible());
        ASSERT_FALSE(notes_.messages.empty());
        EXPECT_EQ(notes_.messages.back().text, "组号0-4-8已在列表中（第3条），未添加。");
        static_cast<QDialog*>(w)->reject();
    });
    action("N6")->trigger();
    EXPECT_EQ(result_numbers(), (std::vector<int>{123, 456, 48}));
}

// The 中奖情况 column is cleared when the draw it was judged against is
// changed; a change to another draw leaves it.
TEST_F(result_tools_test, the_prize_column_goes_when_its_draw_changes) {
    set_result_list({124, 312, 123});
    test::when_modal([](QWidget* w) {
        w->findChild<QComboBox*>("cb_qh")->setEditText("1");
        QTest::mouseClick(w->findChild<QPushButton*>("b_ok"), Qt::LeftButton);
    });
    action("n_zqreward")->trigger();
    ASSERT_EQ(window->result_model->columnCount(), 5);
    working_draw_data.SetRecNo(3);
    working_draw_data.Edit();
    working_draw_data.SetFieldValue(1, 0);
    window->OnDataChanged();
    EXPECT_EQ(window->result_model->columnCount(), 5);
    EXPECT_EQ(cell(0, 4), "单选中奖");
    working_draw_data.SetRecNo(1);
    working_draw_data.Edit();
    working_draw_data.SetFieldValue(3, 4);  // issue 1 now reads 1 2 4
    window->OnDataChanged();
    EXPECT_EQ(window->result_model->columnCount(), 4);
    EXPECT_EQ(window->builder().prize_status_visible, 0);
}

// On 双色球 a GBK word before the numbers (红球 is BA EC C7 F2) is quoted as
// written by 载入组号 and by the two-zone list; the first character is what
// stops the line.
TEST_F(ssq_result_tools_test, a_refused_line_of_a_gbk_file_is_quoted_as_written) {
    write_bytes("gbk.txt", "01 02 03 04 05 06 07\r\n\xBA\xEC\xC7\xF2 01 02 03 04 05 06 07\r\n");
    const std::string told = "文件 " + path("gbk.txt") + " 第2行读不出组号：“红”不是号码。文件未载入。";
    EXPECT_FALSE(load_bet_list(window->builder(), path("gbk.txt")));
    ASSERT_FALSE(notes_.messages.empty());
    EXPECT_EQ(notes_.messages.back().text, told);
    ASSERT_NE(window->p_hmzh, nullptr);
    notes_.messages.clear();
    EXPECT_FALSE(window->p_hmzh->load_two_zone_results(path("gbk.txt")));
    ASSERT_FALSE(notes_.messages.empty());
    EXPECT_EQ(notes_.messages.back().text, told);
}

// On 双色球 交集运算 reads the files as 载入组号 does: a ticket that cannot
// be bought stops the run naming its line and the memo keeps what it held;
// the same tickets written two ways are counted once and reach the list.
TEST_F(ssq_result_tools_test, the_set_operation_refuses_a_ticket_that_cannot_be_bought) {
    show_list({{4, 6, 14, 21, 22, 33}});
    write_bytes("bad.txt", "02 03 10 13 21 33\r\n00 34 99 05 05 05\r\n");
    write_bytes("saved.txt", "020310132133:05\r\n010203040506:16\r\n");
    write_bytes("list.txt", "01 02 03 04 05 06\r\n02 03 10 13 21 33\r\n");
    tools->f_jqys->rb_pq->setChecked(true);
    tools->f_jqys->ListBox1->addItem(QString::fromStdString(path("bad.txt")));
    test::when_modal([this](QWidget* w) {
        auto* jqys = static_cast<Tf_jqys*>(w);
        jqys->Memo1->setPlainText("earlier");
        QTest::mouseClick(jqys->b_start, Qt::LeftButton);
        ASSERT_FALSE(notes_.messages.empty());
        EXPECT_EQ(notes_.messages.back().text,
                  "文件 " + path("bad.txt") + " 第2行读不出组号：红号“00”不在01到33之间。文件未载入。");
        EXPECT_EQ(jqys->Memo1->toPlainText(), "earlier");
        jqys->ListBox1->clear();
        jqys->ListBox1->addItem(QString::fromStdString(path("saved.txt")));
        jqys->ListBox1->addItem(QString::fromStdString(path("list.txt")));
        QTest::mouseClick(jqys->b_start, Qt::LeftButton);
        EXPECT_EQ(jqys->l_result_count->text(), "注数：2");
        screenshot(w, "ssq_jqys_union.png");
        QTest::mouseClick(jqys->b_ok, Qt::LeftButton);
    });
    action("n_jqys")->trigger();
    EXPECT_EQ(entries(), (std::vector<combination_entry>{{2, 3, 10, 13, 21, 33}, {1, 2, 3, 4, 5, 6}}));
    EXPECT_EQ(window->l_zhgl_tzresult->text(), "投注结果：共2注");
}

// A list of reds has no zone to part: 打印投注结果 does not ask for one.
TEST_F(ssq_result_tools_test, printing_asks_only_between_the_reds) {
    show_list({{1, 2, 3, 4, 5, 6}});
    tools->open_text_file = [](const QString&) {};
    test::when_modal([this](QWidget* w) {
        EXPECT_TRUE(w->findChild<QComboBox*>("cb_redandred")->isVisible());
        EXPECT_FALSE(w->findChild<QComboBox*>("cb_redandblue")->isVisible());
        const auto* label = w->findChild<QLabel*>("l_redandblue");
        EXPECT_TRUE(label == nullptr || !label->isVisible());
        for (const QLabel* shown : w->findChildren<QLabel*>())
            EXPECT_FALSE(shown->isVisible() && shown->text() == "主区与副区之间以");
        w->findChild<QComboBox*>("cb_redandred")->setCurrentText("-");
        screenshot(w, "ssq_print_separator.png");
        QTest::mouseClick(w->findChild<QPushButton*>("b_ok"), Qt::LeftButton);
    });
    action("N9")->trigger();
    EXPECT_EQ(test::file_bytes(print_file_path()), "01-02-03-04-05-06\r\n");
}

// 添加组号 of a bet already listed on 双色球 is refused naming it, in any order.
TEST_F(ssq_result_tools_test, adding_a_listed_bet_is_refused) {
    show_list({{1, 2, 3, 4, 5, 7}});
    test::when_modal([this](QWidget* w) {
        QTest::keyClicks(w->findChild<QLineEdit*>("e_zh"), "070102030405");
        QTest::mouseClick(w->findChild<QPushButton*>("b_ok"), Qt::LeftButton);
        EXPECT_TRUE(w->isVisible());
        ASSERT_EQ(notes_.messages.size(), 1u);
        EXPECT_EQ(notes_.messages[0].text, "组号01-02-03-04-05-07已在列表中（第1条），未添加。");
        static_cast<QDialog*>(w)->reject();
    });
    action("N6")->trigger();
    EXPECT_EQ(entries(), (std::vector<combination_entry>{{1, 2, 3, 4, 5, 7}}));
}

TEST(small_list_dialogs, start_with_their_defaults_and_return_ok_or_cancel) {
    Tf_memo memo;
    EXPECT_EQ(memo.windowTitle(), "编辑");
    EXPECT_TRUE(memo.l_hint->text().startsWith("提示：增加项目请另起一行"));
    test::when_modal([](QWidget* w) { QTest::mouseClick(w->findChild<QPushButton*>("b_cancel"), Qt::LeftButton); });
    EXPECT_EQ(memo.exec(), 2);
    Tf_zh_gs gs;
    EXPECT_EQ(gs.Edit1->text(), "9");
    test::when_modal([](QWidget* w) { QTest::mouseClick(w->findChild<QPushButton*>("Button1"), Qt::LeftButton); });
    EXPECT_EQ(gs.exec(), 1);
    test::settle_modal_waiters();
}

}  // namespace
}  // namespace luvaro
