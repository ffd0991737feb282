// The builder's pages of tail groups and number groups and the condition-group
// dialog: rows made through their dialogs go into the tables at once and filter
// a run, files are written and read through the pages, faulty files change
// nothing, tail groups are packed into a condition group and groups are edited
// in their row. On the real 福彩3D history the pages and the dialog are
// written as PNGs when LUVARO_SCREENSHOT_DIR is set.
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QTest>
#include <cstdlib>
#include <functional>
#include <set>

#include "analysis/analysis_globals.h"
#include "combination/condition_tables_edit.h"
#include "combination/builder_fixture.h"
#include "combination/condition_groups.h"
#include "combination/ui/check_lists.h"
#include "combination/ui/number_group_page.h"
#include "combination/ui/picker_dialogs.h"
#include "combination/ui/tail_group_page.h"
#include "combination/ui/tf_tjfz.h"
#include "combination/ui/tf_zh.h"
#include "indicators/ui/tf_getchoiceextend_plus.h"
#include "platform/text_codec.h"
#include "platform/ui/typed_box.h"
#include "shell/shell_globals.h"
#include "data/data_globals.h"
#include "data/game_table.h"
#include "support/fc3d_history.h"
#include "support/ui/modal_dialogs.h"

namespace luvaro {
namespace {

void tick(QListWidget* list, std::initializer_list<int> rows) {
    for (int r : rows) list->item(r)->setCheckState(Qt::Checked);
}

std::vector<int> ticked(QListWidget* list) {
    std::vector<int> rows;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked) rows.push_back(i);
    return rows;
}

class group_pages_test : public test::builder_test {
protected:
    void SetUp() override {
        builder_test::SetUp();
        set_draws({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    }
    void TearDown() override {
        window.reset();
        reset_shell_globals();
        builder_test::TearDown();
    }

    void open_window() {
        window = std::make_unique<Tf_zh>(nullptr);
        window->resize(1200, 700);
        tail = window->ts_zh_selfcond_ws;
        numbers = window->ts_zh_selfcond;
    }

    // Answers the next Tf_wsset: digits, hit counts, 容错, 重复号码不累加.
    void answer_wsset(std::vector<int> digits, std::vector<int> hits, bool tolerant, bool once,
                      std::vector<int>* shown_digits = nullptr, std::vector<int>* shown_hits = nullptr) {
        test::when_modal([=](QWidget* w) {
            auto* d = qobject_cast<Tf_wsset*>(w);
            ASSERT_NE(d, nullptr);
            if (shown_digits != nullptr) *shown_digits = ticked(d->cb1);
            if (shown_hits != nullptr) *shown_hits = ticked(d->clb_gs);
            d->b_allnot->click();
            for (int i = 0; i < d->clb_gs->count(); ++i) d->clb_gs->item(i)->setCheckState(Qt::Unchecked);
            for (int x : digits) d->cb1->item(x)->setCheckState(Qt::Checked);
            for (int x : hits) d->clb_gs->item(x)->setCheckState(Qt::Checked);
            d->cb_selfcond_ws_rc->setChecked(tolerant);
            d->cb_onlyone->setChecked(once);
            d->b_ok->click();
        });
    }

    void save_shot(QWidget* w, const char* name) {
        const char* dir = std::getenv("LUVARO_SCREENSHOT_DIR");
        if (dir == nullptr || *dir == '\0') return;
        const QString path = QString::fromUtf8(dir) + "/" + name;
        EXPECT_TRUE(w->grab().save(path, "PNG")) << path.toStdString();
    }

    std::unique_ptr<Tf_zh> window;
    tail_group_page* tail = nullptr;
    number_group_page* numbers = nullptr;
};

// 修改 of a tail group to hit counts no ticket reaches is refused for the
// reason 增加 gives, said as a change: counted once, digits 1 and 2 give a
// three-digit ticket at most two hits. The row and its line stay as they were.
TEST_F(group_pages_test, a_tail_group_modified_beyond_its_reach_is_refused_and_kept) {
    open_window();
    add_tail_group({1, 2}, {1}, true);
    tail->RefreshTailGroupList();
    const QString line = tail->lb_wsset->item(0)->text();
    tail->lb_wsset->setCurrentRow(0);
    answer_wsset({1, 2}, {3}, false, true);
    tail->b_wsset_modify->click();
    ASSERT_FALSE(notes_.messages.empty());
    EXPECT_EQ(notes_.messages.back().text, "号码组(1 2)的命中个数只能是0到2，3没有一注能满足，条件未修改，该行保持原样。");
    EXPECT_EQ(tail_group_conds.row(1).hit_count, 1);
    EXPECT_EQ(tail_group_conds.row(1).hits[0], 1);
    EXPECT_EQ(tail->lb_wsset->item(0)->text(), line);
}

TEST_F(group_pages_test, a_tail_group_made_and_changed_on_the_page_filters_the_run) {
    open_window();
    EXPECT_EQ(window->PageControl2->indexOf(tail), 2);
    EXPECT_TRUE(window->PageControl2->isTabVisible(2));
    answer_wsset({1, 3, 5}, {0, 1}, false, true);
    tail->b_wsset_add->click();
    ASSERT_EQ(tail_group_conds.count, 1);
    EXPECT_EQ(tail_group_conds.row(1).number_count, 3);
    EXPECT_EQ(tail_group_conds.row(1).count_once, 1);
    ASSERT_EQ(tail->lb_wsset->count(), 1);
    EXPECT_EQ(tail->lb_wsset->item(0)->text(), "号码组: 1 3 5 ;命中个数: 0 1 (重复号码不累加)");

    // 修改 without a line, then on the line: the dialog shows the row.
    tail->b_wsset_modify->click();
    EXPECT_EQ(notes_.messages.back().text, "请先在中间的列表框中选择一项要修改的数据");
    tail->lb_wsset->setCurrentRow(0);
    std::vector<int> shown_digits, shown_hits;
    answer_wsset({1, 3}, {0, 1}, false, true, &shown_digits, &shown_hits);
    tail->b_wsset_modify->click();
    EXPECT_EQ(shown_digits, (std::vector<int>{1, 3, 5}));
    EXPECT_EQ(shown_hits, (std::vector<int>{0, 1}));
    ASSERT_EQ(tail_group_conds.count, 1);
    EXPECT_EQ(tail_group_conds.row(1).number_count, 2);
    EXPECT_EQ(tail->lb_wsset->item(0)->text(), "号码组: 1 3 ;命中个数: 0 1 (重复号码不累加)");

    QTest::mouseClick(window->b_filter, Qt::LeftButton);
    std::vector<int> expected;
    for (int v = 0; v < 1000; ++v) {
        bool one = false, three = false;
        for (int d : {v / 100, v / 10 % 10, v % 10}) {
            one = one || d == 1;
            three = three || d == 3;
        }
        if (int(one) + int(three) <= 1) expected.push_back(v);
    }
    EXPECT_EQ(result_numbers(), expected);

    // 重置 empties the table and the list.
    window->ResetConditions();
    EXPECT_EQ(tail_group_conds.count, 0);
    EXPECT_EQ(tail->lb_wsset->count(), 0);
}

// 容错 and 重复号码不累加 carry over from the last group taken; ticked in a
// use that was cancelled, or shown for a row being changed and then left,
// they do not reach the next 增加.
TEST_F(group_pages_test, a_cancelled_dialog_leaves_the_ticks_of_the_next_add_as_they_were) {
    open_window();
    const auto cancel_after_ticking = [](bool tolerant, bool once) {
        test::when_modal([=](QWidget* w) {
            auto* d = qobject_cast<Tf_wsset*>(w);
            ASSERT_NE(d, nullptr);
            d->cb_selfcond_ws_rc->setChecked(tolerant);
            d->cb_onlyone->setChecked(once);
            d->Button1->click();
        });
    };
    std::pair<bool, bool> shown{};
    const auto look_and_cancel = [&shown] {
        test::when_modal([&shown](QWidget* w) {
            auto* d = qobject_cast<Tf_wsset*>(w);
            ASSERT_NE(d, nullptr);
            shown = {d->cb_selfcond_ws_rc->isChecked(), d->cb_onlyone->isChecked()};
            d->Button1->click();
        });
    };
    cancel_after_ticking(true, true);
    tail->b_wsset_add->click();
    look_and_cancel();
    tail->b_wsset_add->click();
    EXPECT_EQ(shown, std::make_pair(false, false));
    // a group taken with both ticks: the next 增加 starts from them
    answer_wsset({1}, {0}, true, true);
    tail->b_wsset_add->click();
    ASSERT_EQ(tail_group_conds.count, 1);
    look_and_cancel();
    tail->b_wsset_add->click();
    EXPECT_EQ(shown, std::make_pair(true, true));
    // a row without ticks looked at through 修改 and left
    answer_wsset({2}, {0}, false, false);
    tail->b_wsset_add->click();
    answer_wsset({3}, {0}, true, true);
    tail->b_wsset_add->click();
    tail->lb_wsset->setCurrentRow(1);
    look_and_cancel();
    tail->b_wsset_modify->click();
    EXPECT_EQ(shown, std::make_pair(false, false));
    look_and_cancel();
    tail->b_wsset_add->click();
    EXPECT_EQ(shown, std::make_pair(true, true));
    EXPECT_EQ(tail_group_conds.count, 3);

    // the number groups' 容错 the same way
    bool number_tolerant = true;
    test::when_modal([](QWidget* w) {
        auto* d = qobject_cast<Tf_selfcond*>(w);
        ASSERT_NE(d, nullptr);
        d->cb_selfcond_rc->setChecked(true);
        d->Button1->click();
    });
    numbers->b_addanyzh->click();
    test::when_modal([&number_tolerant](QWidget* w) {
        auto* d = qobject_cast<Tf_selfcond*>(w);
        ASSERT_NE(d, nullptr);
        number_tolerant = d->cb_selfcond_rc->isChecked();
        d->Button1->click();
    });
    numbers->b_addanyzh->click();
    EXPECT_FALSE(number_tolerant);
    EXPECT_EQ(number_group_conds.count, 0);
}

TEST_F(group_pages_test, modifying_keeps_only_the_digits_the_dialog_offers) {
    open_window();
    add_tail_group({3, 12}, {1}, false);  // as a file may hold it
    tail->reload();
    tail->lb_wsset->setCurrentRow(0);
    std::vector<int> shown;
    test::when_modal([&](QWidget* w) {
        auto* d = qobject_cast<Tf_wsset*>(w);
        ASSERT_NE(d, nullptr);
        shown = ticked(d->cb1);
        d->b_ok->click();
    });
    tail->b_wsset_modify->click();
    EXPECT_EQ(shown, (std::vector<int>{3}));
    ASSERT_EQ(tail_group_conds.row(1).number_count, 1);
    EXPECT_EQ(tail_group_conds.row(1).numbers[1], 3);
    EXPECT_EQ(tail->lb_wsset->item(0)->text(), "号码组: 3 ;命中个数: 1 ");
}

TEST_F(group_pages_test, the_published_export_says_what_it_added) {
    open_window();
    answer_wsset({2}, {1}, true, true);
    window->addforselfcond_ws();
    ASSERT_EQ(tail->lb_wsset->count(), 1);
    // the list writes the row in its own words, as it reads when rebuilt: on a
    // digit game a digit is the number
    EXPECT_EQ(tail->lb_wsset->item(0)->text(), "号码组: 2 ;命中个数: 1 容错(重复号码不累加)");
    EXPECT_EQ(notes_.messages.back().text,
              "过滤条件设置结果是：尾号组: 2 ;命中个数: 1 容错(相同尾数仅计算一次)。现已添加到rizu的出号设置中。");
    // a cancelled dialog adds nothing and says nothing
    const std::size_t said = notes_.messages.size();
    test::when_modal([](QWidget* w) { qobject_cast<QDialog*>(w)->done(2); });
    window->addforselfcond();
    EXPECT_EQ(tail_group_conds.count, 1);
    EXPECT_EQ(notes_.messages.size(), said);
    // deleting the selected line
    tail->reload();
    tail->lb_wsset->item(0)->setSelected(true);
    tail->b_wsset_delete->click();
    EXPECT_EQ(tail_group_conds.count, 0);
    EXPECT_EQ(tail->lb_wsset->count(), 0);
}

// 出号设置's 增加 on a digit game refuses a group no ticket can meet: counted
// once, {1,2} is held at most twice; every digit is held by every ticket.
TEST_F(group_pages_test, adding_a_digit_group_no_ticket_can_meet_is_refused) {
    open_window();
    struct row {
        std::vector<int> digits;
        std::vector<int> hits;
        bool once;
        const char* message;
    };
    const std::vector<row> rows = {
        {{1, 2}, {3}, true, "号码组(1 2)的命中个数只能是0到2，3没有一注能满足，条件未添加。"},
        {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {0}, false, "号码组(0 1 2 3 4 5 6 7 8 9)的命中个数只能是3，0没有一注能满足，条件未添加。"},
        {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {0}, true, "号码组(0 1 2 3 4 5 6 7 8 9)的命中个数只能是1到3，0没有一注能满足，条件未添加。"},
    };
    for (const row& r : rows) {
        answer_wsset(r.digits, r.hits, false, r.once);
        tail->b_wsset_add->click();
        EXPECT_EQ(tail_group_conds.count, 0);
        EXPECT_EQ(tail->lb_wsset->count(), 0);
        ASSERT_FALSE(notes_.messages.empty());
        EXPECT_EQ(notes_.messages.back().text, r.message);
    }
    // without 重复号码不累加, 112 holds {1,2} three times
    answer_wsset({1, 2}, {3}, false, false);
    tail->b_wsset_add->click();
    EXPECT_EQ(tail_group_conds.count, 1);
}

// On a game whose numbers reach 10 a group is of the game's whole numbers:
// 出号设置's 增加 and the hand-over of other windows (相生相克's 过滤条件)
// offer 01..33 and make a number group, told and listed with two digits. On
// 福彩3D they stay the tail groups of the digits 0..9.
// A tail group (行列式's 导出到过滤系统, 尾号设置) lists its last digits as
// tails on a lotto: "尾号组: 0 1 2 3", never "号码组: 0 1 2 3", which reads as
// the numbers 0..3. On a digit game a digit is the number, as before. The
// list reads the same when added, rebuilt and modified.
TEST_F(group_pages_test, a_tail_row_is_written_as_tails_on_a_lotto_and_as_numbers_on_a_digit_game) {
    const std::uint8_t digits[] = {0, 1, 2, 3};
    const std::int32_t one[] = {1};
    struct game_back {
        tcpstyle kept = game_table[current_game];
        ~game_back() {
            game_table[current_game] = kept;
            group_pages_test::use_game(3, 0, 9, 0);
        }
    } back;
    for (const bool lotto : {false, true}) {
        SCOPED_TRACE(lotto ? "双色球" : "福彩3D");
        if (lotto) {
            tcpstyle ssq = back.kept;
            ssq.kind = 1;
            ssq.main_count = 6;
            ssq.main_min = 1;
            ssq.main_max = 33;
            ssq.extra_count = 1;
            ssq.extra_min = 1;
            ssq.extra_max = 16;
            ssq.has_extra = 1;
            game_table[current_game] = ssq;
            use_game(6, 1, 33, 1);
            set_draws({{1, 2, 3, 4, 5, 6, 7}, {3, 9, 12, 20, 28, 30, 5}});
        }
        open_window();
        clear_tail_group_conds();
        ASSERT_TRUE(append_group_condition(editable_tail_groups(), {digits, false, false, one}));
        tail->RefreshTailGroupList();
        const std::string expected = lotto ? "尾号组: 0 1 2 3 ;命中个数: 1 " : "号码组: 0 1 2 3 ;命中个数: 1 ";
        ASSERT_EQ(tail->lb_wsset->count(), 1);
        EXPECT_EQ(tail->lb_wsset->item(0)->text().toStdString(), expected);
        tail->reload();
        EXPECT_EQ(tail->lb_wsset->item(0)->text().toStdString(), expected);
        // 修改 with the dialog's 确定 as it shows the row
        tail->lb_wsset->setCurrentRow(0);
        test::when_modal([](QWidget* w) {
            auto* d = qobject_cast<Tf_wsset*>(w);
            ASSERT_NE(d, nullptr);
            d->b_ok->click();
        });
        tail->b_wsset_modifyClick();
        EXPECT_EQ(tail->lb_wsset->item(0)->text().toStdString(), expected);
        window.reset();
    }
}

TEST_F(group_pages_test, on_a_lotto_the_group_dialog_offers_the_games_whole_numbers) {
    open_window();
    // 福彩3D: the digits, a tail group
    std::vector<QString> offered;
    test::when_modal([&](QWidget* w) {
        auto* d = qobject_cast<Tf_wsset*>(w);
        ASSERT_NE(d, nullptr);
        for (int i = 0; i < d->cb1->count(); ++i) offered.push_back(d->cb1->item(i)->text());
        tick(d->cb1, {3});
        tick(d->clb_gs, {1});
        d->b_ok->click();
    });
    window->addforselfcond();
    EXPECT_EQ(offered, (std::vector<QString>{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}));
    EXPECT_EQ(tail_group_conds.count, 1);
    EXPECT_EQ(number_group_conds.count, 0);
    EXPECT_EQ(notes_.messages.back().text, "过滤条件设置结果是：号码组: 3 ;命中个数: 1 。现已添加到rizu的出号设置中。");

    struct game_back {
        tcpstyle kept = game_table[current_game];
        ~game_back() {
            game_table[current_game] = kept;
            group_pages_test::use_game(3, 0, 9, 0);
        }
    } back;
    tcpstyle ssq = back.kept;
    ssq.kind = 1;
    ssq.main_count = 6;
    ssq.main_min = 1;
    ssq.main_max = 33;
    ssq.extra_count = 1;
    ssq.extra_min = 1;
    ssq.extra_max = 16;
    ssq.has_extra = 1;
    game_table[current_game] = ssq;
    use_game(6, 1, 33, 1);
    set_draws({{1, 2, 3, 4, 5, 6, 7}, {3, 9, 12, 20, 28, 30, 5}});
    window->OnGameChanged();
    const std::int32_t tails = tail_group_conds.count;
    std::vector<QString> expected;
    for (int n = 1; n <= 33; ++n) expected.push_back(QString("%1").arg(n, 2, 10, QChar('0')));
    struct add {
        std::function<void()> press;
        std::vector<int> numbers;  // rows of the dialog: number - 1
        std::vector<int> hits;
        const char* line;
        const char* message;  // nullptr: none
    };
    const add adds[] = {
        {[this] { tail->b_wsset_add->click(); }, {0, 4, 32}, {1}, "号码组: 01 05 33 ;命中个数: 1 ", nullptr},
        {[this] { window->addforselfcond(); }, {1, 13}, {0, 1}, "号码组: 02 14 ;命中个数: 0 1 ",
         // it lands on 出号设置(记事版), and the message says so
         "过滤条件设置结果是：号码组: 02 14 ;命中个数: 0 1 。现已添加到rizu的出号设置(记事版)中。"},
    };
    for (const add& a : adds) {
        SCOPED_TRACE(a.line);
        notes_.messages.clear();
        window->PageControl2->setCurrentWidget(tail);
        offered.clear();
        test::when_modal([&](QWidget* w) {
            auto* d = qobject_cast<Tf_selfcond*>(w);
            ASSERT_NE(d, nullptr);
            for (int i = 0; i < d->cb1->count(); ++i) offered.push_back(d->cb1->item(i)->text());
            for (int i = 0; i < d->clb_gs->count(); ++i) d->clb_gs->item(i)->setCheckState(Qt::Unchecked);
            for (int r : a.numbers) d->cb1->item(r)->setCheckState(Qt::Checked);
            for (int h : a.hits) d->clb_gs->item(h)->setCheckState(Qt::Checked);
            d->b_ok->click();
        });
        a.press();
        EXPECT_EQ(offered, expected);
        ASSERT_GE(numbers->lb_selfcond->count(), 1);
        EXPECT_EQ(numbers->lb_selfcond->item(numbers->lb_selfcond->count() - 1)->text().toStdString(), a.line);
        const tselfcondnode& row = number_group_conds.row(number_group_conds.count);
        std::vector<int> held(row.listed().begin(), row.listed().end());
        std::vector<int> wanted;
        for (int r : a.numbers) wanted.push_back(r + 1);
        EXPECT_EQ(held, wanted);
        EXPECT_EQ(window->PageControl2->currentWidget(), numbers);
        if (a.message != nullptr) {
            ASSERT_EQ(notes_.messages.size(), 1u);
            EXPECT_EQ(notes_.messages[0].text, a.message);
        } else {
            EXPECT_TRUE(notes_.messages.empty());
        }
    }
    EXPECT_EQ(number_group_conds.count, 2);
    EXPECT_EQ(tail_group_conds.count, tails);  // no tail group was made
}

TEST_F(group_pages_test, tail_group_files_through_the_page) {
    open_window();
    add_tail_group({1, 3, 5}, {0, 1}, true, true);
    tail->reload();
    test::when_modal([this](QWidget* w) {
        auto* fd = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(fd, nullptr);
        fd->selectFile(QString::fromStdString(path("mine")));
        QMetaObject::invokeMethod(fd, "accept", Qt::QueuedConnection);
    });
    tail->Button1->click();
    // 不计相同 = B2BB BCC6 CFE0 CDAC, 容错 = C8DD B4ED
    EXPECT_EQ(read_bytes("mine.whs"), "1 3 5=0 1 \xB2\xBB\xBC\xC6\xCF\xE0\xCD\xAC \xC8\xDD\xB4\xED\r\n");

    // Loading with "否" appends, with "是" replaces.
    write_bytes("two.whs", "2 4=1\r\n6:0 3 \xC8\xDD\r\n");
    notes_.answer = false;
    tail->load_from(path("two.whs"), false);
    ASSERT_EQ(tail->lb_wsset->count(), 3);
    EXPECT_EQ(tail->lb_wsset->item(2)->text(), "号码组: 6 ;命中个数: 0 3 容错");
    tail->load_from(path("two.whs"), true);
    ASSERT_EQ(tail->lb_wsset->count(), 2);
    EXPECT_EQ(tail->lb_wsset->item(0)->text(), "号码组: 2 4 ;命中个数: 1 ");

    // A faulty file: message naming file and line, table and list unchanged.
    write_bytes("bad.whs", "7=1\r\n8 1\r\n");
    notes_.messages.clear();
    tail->load_from(path("bad.whs"), true);
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_NE(notes_.messages[0].text.find("第2行没有=或:作为分隔符"), std::string::npos);
    EXPECT_NE(notes_.messages[0].text.find("bad.whs"), std::string::npos);
    EXPECT_EQ(tail_group_conds.count, 2);
    ASSERT_EQ(tail->lb_wsset->count(), 2);
    EXPECT_EQ(tail->lb_wsset->item(1)->text(), "号码组: 6 ;命中个数: 0 3 容错");

    // The load command asks whether to overwrite.
    test::when_modal([this](QWidget* w) {
        auto* fd = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(fd, nullptr);
        fd->selectFile(QString::fromStdString(path("mine.whs")));
        QMetaObject::invokeMethod(fd, "accept", Qt::QueuedConnection);
    });
    notes_.answer = true;
    tail->Button2->click();
    ASSERT_FALSE(notes_.questions.empty());
    EXPECT_EQ(notes_.questions.back().text, "如果需覆盖载入请选“是”，如果需追加载入请选“否”。");
    ASSERT_EQ(tail_group_conds.count, 1);
    EXPECT_EQ(tail->lb_wsset->item(0)->text(), "号码组: 1 3 5 ;命中个数: 0 1 容错(重复号码不累加)");
}

TEST_F(group_pages_test, number_groups_through_their_page) {
    open_window();
    // Shown beside the tail groups' 出号设置, named after the notepad editor.
    EXPECT_EQ(window->PageControl2->indexOf(numbers), 3);
    EXPECT_EQ(window->PageControl2->tabText(3), "出号设置(记事版)");
    EXPECT_TRUE(window->PageControl2->isTabVisible(3));
    test::when_modal([](QWidget* w) {
        auto* d = qobject_cast<Tf_selfcond*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->cb1->count(), 10);
        EXPECT_EQ(d->cb1->item(1)->text(), "01");
        EXPECT_EQ(d->clb_gs->count(), 4);  // 0..3
        EXPECT_FALSE(d->b_filterzs->isVisible());
        tick(d->cb1, {1, 3});
        d->b_ok->click();  // no hit count yet: stays open
        tick(d->clb_gs, {2});
        d->b_ok->click();
    });
    numbers->b_addanyzh->click();
    EXPECT_EQ(notes_.messages.back().text, "未设置命中个数!");
    ASSERT_EQ(number_group_conds.count, 1);
    ASSERT_EQ(numbers->lb_selfcond->count(), 1);
    EXPECT_EQ(numbers->lb_selfcond->item(0)->text(), "号码组: 01 03 ;命中个数: 2 ");

    QTest::mouseClick(window->b_filter, Qt::LeftButton);
    std::vector<int> expected;
    for (int v = 0; v < 1000; ++v) {
        int hits = 0;
        for (int d : {v / 100, v / 10 % 10, v % 10}) hits += d == 1 || d == 3 ? 1 : 0;
        if (hits == 2) expected.push_back(v);
    }
    EXPECT_EQ(result_numbers(), expected);

    numbers->save_to(path("n.chs"));
    EXPECT_EQ(read_bytes("n.chs"), "01 03=2\r\n");
    write_bytes("hand.chs", "01 03 09=2\r\n");
    numbers->load_from(path("hand.chs"), true);
    ASSERT_EQ(numbers->lb_selfcond->count(), 1);
    EXPECT_EQ(numbers->lb_selfcond->item(0)->text(), "号码组: 01 03 09 ;命中个数: 2 ");

    numbers->b_selfcondsub->click();
    EXPECT_EQ(notes_.messages.back().text, "请先在中间的列表框中选择一项要删除的数据");
    numbers->lb_selfcond->setCurrentRow(0);
    numbers->b_selfcondsub->click();
    EXPECT_EQ(number_group_conds.count, 0);
    EXPECT_EQ(numbers->lb_selfcond->count(), 0);
}

TEST_F(group_pages_test, packing_tail_groups_makes_a_group_that_filters_like_them) {
    open_window();
    add_tail_group({1, 3, 5}, {0, 1}, true);  // counted once
    add_tail_group({2}, {1}, false);
    tail->reload();
    tail->lb_wsset->item(0)->setSelected(true);
    test::when_modal([](QWidget* w) {
        auto* d = qobject_cast<Tf_tjfz*>(w);
        ASSERT_NE(d, nullptr);
        ASSERT_EQ(d->lb_tjfz->count(), 1);
        EXPECT_EQ(d->lb_tjfz->item(0)->text(), "号码组1,3,5的命中个数(重复号码不累加) 取值: 0 1 ");
        EXPECT_EQ(d->l_count->text(), "1");
        d->e_fzcaption->setText("A");
        d->e_rcfrom->setValue(0);
        d->e_rcto->setValue(0);
        d->rb_retain->setChecked(true);
        d->b_ok->click();
    });
    tail->n_chset_seltofzClick();
    EXPECT_EQ(notes_.messages.front().text, "出号设置条件不管原来容错与否，加入条件分组内后都将服从本级容错。");
    EXPECT_EQ(notes_.messages.back().text, "已将选中的出号设置条件打包成条件分组，并转至自定义指标列表中。");
    ASSERT_EQ(tail_group_conds.count, 1);
    EXPECT_EQ(tail_group_conds.row(1).numbers[1], 2);
    ASSERT_EQ(tail->lb_wsset->count(), 1);
    ASSERT_EQ(selfzb_conds.count, 1);
    EXPECT_EQ(selfzb_conds.row(1).code, "combine_cond(in(e_whzh(0,1,1,3,5),0,1),0,0)");
    EXPECT_EQ(selfzb_conds.row(1).name, "E|0-0,K-A{[号码组1,3,5的命中个数(重复号码不累加)]}");

    // The group and the tail group left: at most one of the digits 1, 3, 5
    // and exactly one 2.
    QTest::mouseClick(window->b_filter, Qt::LeftButton);
    std::vector<int> expected;
    for (int v = 0; v < 1000; ++v) {
        std::set<int> odd;
        int twos = 0;
        for (int d : {v / 100, v / 10 % 10, v % 10}) {
            if (d == 1 || d == 3 || d == 5) odd.insert(d);
            twos += d == 2 ? 1 : 0;
        }
        if (odd.size() <= 1 && twos == 1) expected.push_back(v);
    }
    EXPECT_EQ(result_numbers(), expected);
}

TEST_F(group_pages_test, editing_a_group_keeps_its_row) {
    open_window();
    add_formula("z_hz", {10});
    condition_group g;
    g.caption = "A";
    g.from = "0";
    g.to = "1";
    g.total_tolerance = true;
    g.members = {{"百位", "z_num1", {1, 2}, "百位 取值: 1 2 "}, {"十,位", "z_num2", {3}, "十,位 取值: 3 "}};
    ASSERT_TRUE(append_condition_group(editable_main_conditions(), g));
    add_formula("z_kd", {5});
    test::when_modal([](QWidget* w) {
        auto* d = qobject_cast<Tf_tjfz*>(w);
        ASSERT_NE(d, nullptr);
        ASSERT_EQ(d->lb_tjfz->count(), 2);
        EXPECT_EQ(d->lb_tjfz->item(1)->text(), "十,位 取值: 3 ");
        EXPECT_EQ(d->e_fzcaption->text(), "A");
        EXPECT_EQ(d->e_rcfrom->value(), 0);
        EXPECT_EQ(d->e_rcto->value(), 1);
        EXPECT_TRUE(d->cb_rc->isChecked());
        EXPECT_TRUE(d->rb_retain->isChecked());
        d->lb_tjfz->item(0)->setSelected(true);
        d->b_deleteClick();
        d->rb_exclude->setChecked(true);
        d->cb_rc->setChecked(false);
        // one member and a miss allowed: every ticket meets it, and 滤除 would leave none
        d->e_rcto->setValue(0);
        d->b_ok->click();
    });
    ASSERT_TRUE(edit_condition_group(*window->f_tjfz, 2));
    ASSERT_EQ(selfzb_conds.count, 3);
    const tselfzbnode& r = selfzb_conds.row(2);
    EXPECT_EQ(r.code, "combine_cond(in(z_num2,3),0,0)");
    EXPECT_EQ(r.name, "E|0-0,D-A{[十,位]}");
    EXPECT_EQ(r.values[0], 0);
    EXPECT_EQ(r.tolerant, 0);
    EXPECT_EQ(selfzb_conds.row(3).code, "z_kd");
}

TEST_F(group_pages_test, the_group_dialog_adds_members_and_refuses_what_it_could_not_store) {
    open_window();
    Tf_tjfz& d = *window->f_tjfz;
    d.begin_new_group({});
    d.choose_indicator = [](std::string& code, std::string& name) {
        code = " z_num1 ";
        name = " 百位 ";
        return true;
    };
    std::int32_t lo = -1, hi = -1;
    test::when_modal([&](QWidget* w) {
        auto* p = qobject_cast<Tf_getchoiceextend_plus*>(w);
        ASSERT_NE(p, nullptr);
        EXPECT_FALSE(p->cb_selfzbrc->isVisible());
        lo = p->value_lo();
        hi = p->value_hi();
        p->set_ticked(1, true);
        p->set_ticked(4, true);
        p->done(1);
    });
    d.b_addClick();
    EXPECT_EQ(lo, 1);  // 百位 over the history: 1, 4, 7
    EXPECT_EQ(hi, 7);
    ASSERT_EQ(d.lb_tjfz->count(), 1);
    EXPECT_EQ(d.lb_tjfz->item(0)->text(), "百位 取值: 1 4 ");
    EXPECT_EQ(d.group_members()[0].code, "z_num1");
    EXPECT_EQ(condition_group_code(d.group()), "combine_cond(in(z_num1,1,4),0,0)");

    // 修改条件: the picker shows the member's values; the line takes the name
    // box, the member keeps its name.
    d.b_modifyClick();
    EXPECT_EQ(notes_.messages.back().text, "请先在右边的条件列表框中选择一项要修改的条件");
    d.lb_tjfz->item(0)->setSelected(true);
    test::when_modal([&](QWidget* w) {
        auto* p = qobject_cast<Tf_getchoiceextend_plus*>(w);
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(p->ticked(1));
        EXPECT_TRUE(p->ticked(4));
        EXPECT_FALSE(p->ticked(7));
        p->set_ticked(4, false);
        p->set_ticked(7, true);
        p->e_zbmm->setText("百位数");
        p->done(1);
    });
    d.b_modifyClick();
    EXPECT_EQ(d.lb_tjfz->item(0)->text(), "百位数 取值: 1 7 ");
    EXPECT_EQ(d.group_members()[0].name, "百位");
    EXPECT_EQ(d.group_members()[0].values, (std::vector<std::int32_t>{1, 7}));
    d.lb_tjfz->clearSelection();

    // .fz through the dialog; a faulty file leaves the dialog as it was
    d.e_fzcaption->setText("组");
    ASSERT_TRUE(d.save_file(path("g.fz")));
    write_bytes("bad.fz", "x\r\n0\r\n1\r\n0\r\n");
    notes_.messages.clear();
    EXPECT_FALSE(d.load_file(path("bad.fz")));
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_NE(notes_.messages[0].text.find("第5行"), std::string::npos);
    EXPECT_EQ(d.e_fzcaption->text(), "组");
    ASSERT_EQ(d.lb_tjfz->count(), 1);
    d.b_clearClick();
    EXPECT_EQ(d.lb_tjfz->count(), 0);
    ASSERT_TRUE(d.load_file(path("g.fz")));
    // the line as it was shown, the member as it was
    EXPECT_EQ(d.lb_tjfz->item(0)->text(), "百位数 取值: 1 7 ");
    EXPECT_EQ(d.group_members()[0].name, "百位");
    EXPECT_EQ(d.group_members()[0].values, (std::vector<std::int32_t>{1, 7}));
    EXPECT_EQ(d.e_fzcaption->text(), "组");
    EXPECT_EQ(d.l_count->text(), "1");

    // A caption with "{" could not be read back: OK says so and stays open.
    d.e_fzcaption->setText("A{");
    notes_.messages.clear();
    test::when_modal([&](QWidget* w) {
        QApplication::processEvents();
        d.b_okClick();
        EXPECT_TRUE(w->isVisible());
        d.e_fzcaption->setText("A");
        d.b_okClick();
    });
    EXPECT_EQ(d.exec(), 1);
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_NE(notes_.messages[0].text.find("请修改后再确定"), std::string::npos);

    // "添加分组" starts empty; OK on an empty list is cancel and stores nothing
    test::when_modal([&](QWidget*) {
        EXPECT_EQ(d.lb_tjfz->count(), 0);
        EXPECT_EQ(d.e_fzcaption->text(), "");
        d.b_okClick();
    });
    EXPECT_FALSE(add_condition_group(d));
    EXPECT_EQ(selfzb_conds.count, 0);
}

// 添加条件 takes a formula only when it compiles: at 确定 a formula that does
// not is refused in the open dialog, its box marked with what is wrong, the
// text kept, and no member is added; one that compiles goes on to the values.
// The builder's dialog chooses through 指标选择; a dialog on its own through
// 添加自定义指标: both refuse alike.
TEST_F(group_pages_test, adding_a_condition_refuses_a_formula_that_does_not_compile) {
    open_window();
    Tf_tjfz alone(nullptr);
    struct row {
        const char* typed;
        const char* kept;     // the box after 确定: blanks taken out
        const char* message;  // the whole message, or its start ending in "…"
    };
    const row rows[] = {
        {"z_num1+", "z_num1+", "公式“z_num1+”有误：第8个字符处（公式末尾），运算符“+”后面缺少指标或数据。"},
        {"z_num1 +", "z_num1+", "公式“z_num1+”有误：第8个字符处（公式末尾），运算符“+”后面缺少指标或数据。"},
        {"z_nosuchname", "z_nosuchname", "公式“z_nosuchname”有误…"},
        {"(z_num1", "(z_num1", "公式“(z_num1”有误…"},
    };
    for (Tf_tjfz* d : {window->f_tjfz, &alone}) {
        const char* chooser_name = d == &alone ? "f_addselfzb" : "f_zbchoose";
        const char* code_box = d == &alone ? "Edit1" : "e_zbcode";
        const char* name_box = d == &alone ? "Edit2" : "e_zbname";
        d->begin_new_group({});
        for (const row& r : rows) {
            SCOPED_TRACE(std::string(chooser_name) + " " + r.typed);
            notes_.messages.clear();
            bool stayed_open = false;
            QString mark, kept;
            test::when_modal([&](QWidget* w) {
                ASSERT_EQ(w->objectName(), chooser_name);
                auto* code = w->findChild<QLineEdit*>(code_box);
                ASSERT_NE(code, nullptr);
                code->clear();
                code->setFocus();
                code->insert(r.typed);
                w->findChild<QLineEdit*>(name_box)->setText("名");
                w->findChild<QPushButton*>("b_ok")->click();
                stayed_open = w->isVisible();
                mark = box_mark(code);
                kept = code->text();
                w->findChild<QPushButton*>("b_cancel")->click();
            });
            d->b_addClick();
            EXPECT_TRUE(stayed_open);
            EXPECT_EQ(kept.toStdString(), r.kept);
            ASSERT_EQ(notes_.messages.size(), 1u);
            const std::string message = notes_.messages[0].text;
            EXPECT_EQ(mark.toStdString(), message);
            const std::string expected = r.message;
            if (expected.ends_with("…"))
                EXPECT_TRUE(message.starts_with(expected.substr(0, expected.size() - std::string("…").size())))
                    << message;
            else
                EXPECT_EQ(message, expected);
            EXPECT_EQ(d->lb_tjfz->count(), 0);
        }
        // a formula that compiles is taken: the values are picked next
        bool picked = false;
        test::when_modal([&](QWidget* w) {
            auto* code = w->findChild<QLineEdit*>(code_box);
            ASSERT_NE(code, nullptr);
            code->setText("z_num1+1");
            w->findChild<QLineEdit*>(name_box)->setText("百位加一");
            test::when_modal([&](QWidget* v) {
                auto* p = qobject_cast<Tf_getchoiceextend_plus*>(v);
                ASSERT_NE(p, nullptr);
                picked = true;
                p->set_ticked(2, true);
                p->done(1);
            });
            w->findChild<QPushButton*>("b_ok")->click();
        });
        d->b_addClick();
        EXPECT_TRUE(picked);
        ASSERT_EQ(d->lb_tjfz->count(), 1);
        EXPECT_EQ(d->group_members()[0].code, "z_num1+1");
    }
}

TEST_F(group_pages_test, packing_formula_conditions_keeps_the_groups_first) {
    open_window();
    condition_group g;
    g.members = {{"跨度", "z_kd", {5}, "跨度 取值: 5 "}};
    ASSERT_TRUE(append_condition_group(editable_main_conditions(), g));
    // Only groups: the dialog opens empty and OK changes nothing.
    test::when_modal([](QWidget* w) {
        auto* d = qobject_cast<Tf_tjfz*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->lb_tjfz->count(), 0);
        d->b_okClick();
    });
    EXPECT_FALSE(pack_formula_conditions(*window->f_tjfz, {}, true));
    ASSERT_EQ(selfzb_conds.count, 1);

    add_formula("z_num1", {1, 4});
    add_formula("z_num2", {5});
    add_formula("z_hz", {6});
    notes_.messages.clear();
    test::when_modal([](QWidget* w) {
        auto* d = qobject_cast<Tf_tjfz*>(w);
        ASSERT_NE(d, nullptr);
        ASSERT_EQ(d->lb_tjfz->count(), 2);
        EXPECT_EQ(d->lb_tjfz->item(0)->text(), "z_num1 取值: 1 4 ");
        EXPECT_EQ(d->lb_tjfz->item(1)->text(), "z_hz 取值: 6 ");
        d->b_okClick();
    });
    // the selected rows: the group, z_num1 and z_hz
    const std::vector<std::int32_t> rows{1, 2, 4};
    ASSERT_TRUE(pack_formula_conditions(*window->f_tjfz, rows, false));
    EXPECT_EQ(notes_.messages.front().text,
              "指标条件不管原来容错与否，加入条件分组内后都将服从本级容错。原有的条件分组不能加入新的条件分组。");
    ASSERT_EQ(selfzb_conds.count, 3);
    EXPECT_EQ(selfzb_conds.row(1).code, "combine_cond(in(z_kd,5),0,0)");
    EXPECT_EQ(selfzb_conds.row(2).code, "z_num2");
    EXPECT_EQ(selfzb_conds.row(3).code, "combine_cond(in(z_num1,1,4),in(z_hz,6),0,0)");
}

TEST_F(group_pages_test, the_group_charts_write_the_value_column) {
    open_window();
    Tf_tjfz& d = *window->f_tjfz;
    d.begin_new_group({{"百位", "z_num1", {1, 4}, "百位 取值: 1 4 "}, {"十位", "z_num2", {5}, "十位 取值: 5 "}});
    d.e_rcfrom->setValue(0);
    d.e_rcto->setValue(0);
    working_draw_data.SetRecNo(2);
    // draws 123, 456, 789: errors 1, 0, 2
    d.n_allrczsClick();
    EXPECT_EQ(cur_zb_code, "combine_count(in(z_num1,1,4),in(z_num2,5),0,0)");
    const std::vector<std::int32_t> errors{1, 0, 2};
    for (std::int32_t r = 1; r <= 3; ++r) EXPECT_EQ(working_draw_data.Record(r).fields[10], errors[r - 1]) << r;
    d.b_historyrorwClick();
    const std::vector<std::int32_t> right{0, 1, 0};
    for (std::int32_t r = 1; r <= 3; ++r) EXPECT_EQ(working_draw_data.Record(r).fields[10], right[r - 1]) << r;
    EXPECT_EQ(working_draw_data.RecNo(), 2);
    d.n_zbpxClick();
    EXPECT_EQ(notes_.messages.back().text, "请先在右边列表中选中一个条件，再对这个条件所用指标进行剖析.");
}

TEST_F(group_pages_test, screenshots_on_the_real_history) {
    ASSERT_NO_FATAL_FAILURE(test::open_fc3d_history());
    open_window();
    window->receive(WM_DATACHANGED);
    add_tail_group({1, 3, 5}, {0, 1}, true, true);
    add_tail_group({0, 2, 4, 6, 8}, {1, 2}, false);
    add_tail_group({7}, {0}, false, true);
    add_number_group({1, 3, 12}, {2});
    add_number_group({0, 9}, {0, 1}, true);
    window->reload_condition_pages();
    window->show();
    window->PageControl2->setCurrentWidget(tail);
    QApplication::processEvents();
    QTest::mouseClick(window->b_filter, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_GT(combination_count, 0);
    save_shot(window.get(), "builder_tail_groups.png");
    window->PageControl2->setCurrentWidget(numbers);
    QApplication::processEvents();
    save_shot(window.get(), "builder_number_groups.png");

    Tf_tjfz& d = *window->f_tjfz;
    std::vector<group_member> members{member_from_tail_group(tail_group_conds.row(1)),
                                      member_from_tail_group(tail_group_conds.row(2)),
                                      {"和值", "z_hz", {10, 11, 12, 13, 14, 15, 16, 17}, "和值 取值: 10 11 12 13 14 15 16 17 "}};
    d.begin_new_group(members);
    d.e_fzcaption->setText("奇偶和值");
    d.e_rcto->setValue(1);
    d.show();
    QApplication::processEvents();
    save_shot(&d, "builder_condition_group.png");
    d.hide();
}

// The ticks of a group row, on lists whose first number is 5: rows 0 and 3
// are the numbers 5 and 8; a row's numbers outside 5..9 and hit counts
// outside 0..3 have no item and are dropped.
TEST(group_row_ticks, numbers_count_from_the_first_item) {
    QListWidget numbers, hits;
    fill_check_list(&numbers, {"05", "06", "07", "08", "09"});
    fill_hit_counts(&hits, 3);
    ASSERT_EQ(hits.count(), 4);
    EXPECT_EQ(hits.item(3)->text(), "3");
    EXPECT_EQ(ticked_rows(&numbers), std::vector<int>{});

    tselfcondnode row;
    row.number_count = 4;
    row.numbers[1] = 4;
    row.numbers[2] = 5;
    row.numbers[3] = 8;
    row.numbers[4] = 12;
    row.hit_count = 3;
    row.hits[0] = 1;
    row.hits[1] = 3;
    row.hits[2] = 4;
    tick_group_row(&numbers, 5, &hits, row);
    EXPECT_EQ(ticked(&numbers), (std::vector<int>{0, 3}));
    EXPECT_EQ(ticked(&hits), (std::vector<int>{1, 3}));

    const tselfcondnode back = ticked_group_row(&numbers, 5, &hits);
    EXPECT_EQ(std::vector<int>(back.listed().begin(), back.listed().end()), (std::vector<int>{5, 8}));
    EXPECT_EQ(std::vector<int>(back.allowed().begin(), back.allowed().end()), (std::vector<int>{1, 3}));
    EXPECT_EQ(back.tolerant, 0);
    EXPECT_EQ(back.count_once, 0);
}

}  // namespace
}  // namespace luvaro
