// The page 预测集锦: issue lists after a data change, the scheme list commands,
// the runs of the three pages into their grids, the right-click cell and the
// scheme editor's item commands.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QLabel>
#include <QDir>
#include <QTest>
#include <algorithm>

#include "analysis/analysis_globals.h"
#include "analysis/ui/tf_zbpxz.h"
#include "combination/combination_globals.h"
#include "combination/condition_tables_edit.h"
#include "data/data_globals.h"
#include "forecast/prediction_analysis.h"
#include "forecast/ui/tf_fwfs.h"
#include "forecast/ui/tf_mlszh_set.h"
#include "forecast/ui/tf_predict.h"
#include "platform/ui/typed_box.h"
#include "indicators/formula_test_draws.h"
#include "shell/shell_globals.h"
#include "shell/user_data_stores.h"
#include "support/ui/modal_dialogs.h"
#include "support/ui/paste_paths.h"
#include "support/fc3d_history.h"

namespace luvaro {
namespace {

// Drives the prediction page and its scheme editor without a user: each test fills the working
// history, builds a page, calls its slots or clicks its buttons, and reads the result from the
// grids, the scheme list or the condition table. Dialogs are replaced by hooks on the page, and
// the messages and questions they would raise are collected in notes_. Since schemes, history and
// conditions are globals shared with the page, a test that changes them directly has to make the
// page relist or run again before looking at its widgets.
class predict_test : public test::formula_draws_test {
protected:
    // The base fixture is set up first, then the user stores are emptied and the first table entry
    // becomes the current game, so a test starts with no schemes left from the one before.
    void SetUp() override {
        formula_draws_test::SetUp();
        reset_user_data_stores();
        current_game = 0;
        game_table[0].name = "福彩3D";
        game_table[0].kind = 0;
    }
    // Order matters: pending modal waiters are settled first, then the page is destroyed while
    // everything the base fixture set up still stands, and only then is the base torn down.
    void TearDown() override {
        test::settle_modal_waiters();
        window_.reset();
        formula_draws_test::TearDown();
    }

    // Record k, counted from 0, gets issue 2024001 + k and the three digits that draw_of(k)
    // computes further down; the expected values in the tests rest on that pattern.
    static void history(int count) { test::fill_digit_draws(count); }

    // Builds a scheme of enabled kill items that use the built-in algorithms. The algorithm index
    // cycles through 0 to 3, so the items list as 妙算, 巧算, 智算, 慧算 and then start over. The count
    // must not exceed mlszh_item_slots.
    static tmlszh_fa scheme(const std::string& name, int items) {
        tmlszh_fa s;
        s.fa_name = name;
        for (int i = 0; i < items; ++i) {
            tmlszh_fa_data& d = s.items[static_cast<std::size_t>(s.count++)];
            d.category = 0;
            d.method = 0;
            d.mls_index = i % 4;
            d.qz_to = 9;
            d.zb_caption = "全码";
            d.enabled = true;
        }
        return s;
    }

    // A second call builds the new page before the old one is destroyed, and any reference from
    // the earlier call is dead afterwards. Tests that loop therefore take a fresh reference in
    // each pass.
    Tf_predict& window() {
        window_ = std::make_unique<Tf_predict>(nullptr);
        window_->resize(1200, 700);
        return *window_;
    }

    // Copies the row texts in display order, so a whole list can be compared in one expectation.
    static std::vector<std::string> lines(QListWidget* l) {
        std::vector<std::string> out;
        for (int i = 0; i < l->count(); ++i) out.push_back(l->item(i)->text().toStdString());
        return out;
    }

    // Owned here rather than by the test body, so that a test left early by a failed ASSERT still
    // has its page destroyed in TearDown, ahead of the base fixture.
    std::unique_ptr<Tf_predict> window_;
};

TEST_F(predict_test, a_data_change_lists_every_issue_and_starts_a_hundred_before_the_end) {
    // With 250 issues the start is 250 - 100 = index 150; with 60 the difference would be
    // negative, so the start stays at index 0.
    for (const auto& [count, index] : {std::pair{250, 150}, {60, 0}}) {
        history(count);
        Tf_predict& w = window();
        w.WMDataChanged();
        for (QComboBox* c : {w.cb_mlszh_qsq, w.cb_mldz_qsq, w.cb_dz_qsq}) {
            EXPECT_EQ(c->count(), count);
            EXPECT_EQ(c->currentIndex(), index);
            EXPECT_EQ(c->itemText(0), "2024001");
        }
    }
    // The boxes list the same issues, each with its own choice.
    window_->cb_dz_qsq->setCurrentIndex(7);
    // Index 7 is the eighth issue, 2024008. The other two boxes must stay where they were, at
    // index 0 from the 60-issue pass.
    EXPECT_EQ(window_->cb_dz_qsq->currentText(), "2024008");
    EXPECT_EQ(window_->cb_mldz_qsq->currentIndex(), 0);
    EXPECT_EQ(window_->cb_mlszh_qsq->currentIndex(), 0);
    // These defaults decide how many schemes run elsewhere: 1 to 6 gives the six dan groups and an
    // end of 5 gives the five break schemes that later tests count.
    EXPECT_EQ(window_->cb_mldz_faz_from->currentText(), "1");
    EXPECT_EQ(window_->cb_mldz_faz_to->currentText(), "6");
    EXPECT_EQ(window_->cb_faz_to->currentText(), "5");
    EXPECT_EQ(window_->cb_mldz_dzgs->currentText(), "3");
}

TEST_F(predict_test, scheme_commands_delete_move_and_answer_without_a_scheme) {
    history(30);
    Tf_predict& w = window();
    w.WMDataChanged();
    w.WMGameChanged();
    // An index of -1 stands for no scheme chosen; modify and clone have to answer it with a
    // message instead of indexing the list.
    EXPECT_EQ(w.current_scheme, -1);
    w.b_mlszh_modifyfaClick();
    w.N_mlszh_addacloneClick();
    ASSERT_EQ(notes_.messages.size(), 2u);
    EXPECT_EQ(notes_.messages[0].text, "请先在右边方案列表中选择要修改的方案，再点击修改。");
    EXPECT_EQ(notes_.messages[1].text, "请先在右边方案列表中选择要克隆的方案，再点击此处。");

    // The schemes get one, two and three items, so the length of the tick list alone tells which
    // scheme the page holds as current.
    mlszh_fa_list = {scheme("甲", 1), scheme("乙", 2), scheme("丙", 3)};
    w.current_scheme = 0;
    // The list was assigned behind the page's back, so the widgets show it only after relisting.
    w.relist_schemes();
    w.b_mlszh_upClick();  // the first: nothing
    EXPECT_EQ(mlszh_fa_list[0].fa_name, "甲");
    w.current_scheme = 2;
    w.relist_schemes();
    w.b_mlszh_downClick();  // the last: nothing
    EXPECT_EQ(mlszh_fa_list[2].fa_name, "丙");
    EXPECT_EQ(lines(w.clb_mlszh), (std::vector<std::string>{"1：妙算杀全码", "2：巧算杀全码", "3：智算杀全码"}));

    // Deleting asks first, and notes_.answer is what the question gets: false must leave all three
    // schemes in place.
    notes_.answer = false;
    w.b_mlszh_deleteClick();
    EXPECT_EQ(mlszh_fa_list.size(), 3u);
    notes_.answer = true;
    w.b_mlszh_deleteClick();
    ASSERT_EQ(mlszh_fa_list.size(), 2u);
    // The last scheme, index 2, is gone, so the current index moves back to 1 and still points
    // into the list. The tick list then shows the two items of 乙.
    EXPECT_EQ(w.current_scheme, 1);
    EXPECT_EQ(lines(w.lb_mlszh), (std::vector<std::string>{"甲", "乙"}));
    EXPECT_EQ(w.lb_mlszh->currentRow(), 1);
    EXPECT_EQ(w.clb_mlszh->count(), 2);

    // 乙 moves from index 1 to 0 and the choice moves with it, so a further command still acts on
    // the same scheme.
    w.b_mlszh_upClick();
    EXPECT_EQ(lines(w.lb_mlszh), (std::vector<std::string>{"乙", "甲"}));
    EXPECT_EQ(w.current_scheme, 0);

    w.n_mlszh_clearClick();
    EXPECT_TRUE(mlszh_fa_list.empty());
    EXPECT_EQ(w.current_scheme, -1);
    EXPECT_EQ(w.clb_mlszh->count(), 0);
}

// With no scheme the grid is not left blank: the page says how to start,
// in the words of its buttons; a scheme takes the words away.
TEST_F(predict_test, without_a_scheme_the_page_says_how_to_start) {
    history(30);
    Tf_predict& w = window();
    // Showing the page is necessary because isVisible() is false for a child of a window that is
    // not shown, whatever the label's own state.
    w.show();
    w.WMDataChanged();
    w.WMGameChanged();
    w.relist_schemes();
    ASSERT_TRUE(mlszh_fa_list.empty());
    ASSERT_NE(w.l_mlszh_empty, nullptr);
    EXPECT_TRUE(w.l_mlszh_empty->isVisible());
    // The hint is compared with the captions the buttons carry now, so renaming a button without
    // changing the hint fails here.
    for (QPushButton* b : {w.b_mlszh_addfa, w.b_mlszh_start})
        EXPECT_TRUE(w.l_mlszh_empty->text().contains("“" + b->text().trimmed() + "”")) << b->text().toStdString();
    mlszh_fa_list = {scheme("甲", 1)};
    w.current_scheme = 0;
    w.relist_schemes();
    EXPECT_FALSE(w.l_mlszh_empty->isVisible());
}

// 开始分析 and the two 优化 commands say what they lack instead of doing
// nothing; the quiet runs of a page change stay quiet.
TEST_F(predict_test, the_magic_commands_without_a_scheme_say_what_is_missing) {
    history(30);
    Tf_predict& w = window();
    w.WMDataChanged();
    w.WMGameChanged();
    ASSERT_TRUE(mlszh_fa_list.empty());
    const std::string none = "方案编辑中还没有方案：请先单击“增加”建立一个方案，再开始分析。";
    const std::string unchosen = "请先在方案编辑的列表中选择一个方案，再开始分析。";
    // All three commands go through the same check, and with an empty list the message about
    // having no scheme comes before the one about having chosen none.
    for (QPushButton* b : {w.b_mlszh_start, w.b_mlsz_yhfa_gss, w.b_mlszh_yhfa}) {
        notes_.messages.clear();
        b->click();
        ASSERT_EQ(notes_.messages.size(), 1u) << b->text().toStdString();
        EXPECT_EQ(notes_.messages[0].text, none);
    }
    mlszh_fa_list = {scheme("甲", 1)};
    w.current_scheme = -1;
    w.relist_schemes();
    // Set to -1 once more because relisting may itself choose a row; the case wanted is a filled
    // list with nothing chosen.
    w.current_scheme = -1;
    notes_.messages.clear();
    w.b_mlszh_start->click();
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text, unchosen);
    // No run has filled the grid yet, so there is nothing for the history chart to count.
    EXPECT_FALSE(w.b_mlszh_history->isEnabled());
    notes_.messages.clear();
    // Calling the slot directly takes the quiet path, while click() on the button above takes the
    // one that reports what is missing.
    w.b_mlszh_startClick();  // a page change's run
    EXPECT_TRUE(notes_.messages.empty());
}

// The scheme range of 魔力定胆 is read whole; the box at fault is named and
// marked, the grid stays as the last run left it.
TEST_F(predict_test, a_scheme_range_that_does_not_read_marks_its_box) {
    history(40);
    Tf_predict& w = window();
    w.WMDataChanged();
    w.b_mldz_startClick();
    // The width of a good run over six schemes is kept as the baseline; a refused run must leave
    // it untouched.
    const int columns = w.mldz_model->columnCount();
    ASSERT_GT(columns, 0);  // schemes 1 to 6 ran
    // One message serves two checks: it is the text of the notice and also the mark left on the
    // box at fault.
    struct row {
        const char* from;
        const char* to;
        QComboBox* marked;
        const char* message;
    };
    // The cases cover letters, an empty box, one below and one above the range, a non-ASCII
    // character and a decimal. In the last row both numbers are valid alone but 5 is greater than
    // 3, and the end box takes the blame.
    const row rows[] = {
        {"abc", "6", w.cb_mldz_faz_from, "方案组的起始方案必须是1到20之间的整数，“abc”不行。"},
        {"", "6", w.cb_mldz_faz_from, "请输入方案组的起始方案。"},
        {"0", "6", w.cb_mldz_faz_from, "方案组的起始方案必须是1到20之间的整数，“0”不行。"},
        {"1", "21", w.cb_mldz_faz_to, "方案组的结束方案必须是1到20之间的整数，“21”不行。"},
        {"1", "\xef\xbc\x93", w.cb_mldz_faz_to, "方案组的结束方案必须是1到20之间的整数，“\xef\xbc\x93”不行。"},
        {"1", "2.5", w.cb_mldz_faz_to, "方案组的结束方案必须是1到20之间的整数，“2.5”不行。"},
        {"5", "3", w.cb_mldz_faz_to, "方案组应在1至20之间，且起始方案不大于结束方案。"},
    };
    for (const row& r : rows) {
        notes_.messages.clear();
        w.cb_mldz_faz_from->setCurrentText(QString::fromUtf8(r.from));
        w.cb_mldz_faz_to->setCurrentText(QString::fromUtf8(r.to));
        w.b_mldz_start->click();
        ASSERT_EQ(notes_.messages.size(), 1u) << r.from << " " << r.to;
        EXPECT_EQ(notes_.messages[0].text, r.message);
        EXPECT_EQ(box_mark(r.marked).toStdString(), r.message);
        // The fourth row faults the end box right after a row that faulted the start box, so an
        // old mark that was not cleared would show up here.
        QComboBox* other = r.marked == w.cb_mldz_faz_from ? w.cb_mldz_faz_to : w.cb_mldz_faz_from;
        EXPECT_TRUE(box_mark(other).isEmpty());
        EXPECT_EQ(w.mldz_model->columnCount(), columns);
    }
    // Correcting the boxes and starting again must both remove the mark left by the last refusal
    // and run, now for schemes 2 and 3 only.
    w.cb_mldz_faz_from->setCurrentText("2");
    w.cb_mldz_faz_to->setCurrentText("3");
    notes_.messages.clear();
    w.b_mldz_start->click();
    EXPECT_TRUE(notes_.messages.empty());
    EXPECT_TRUE(box_mark(w.cb_mldz_faz_to).isEmpty());
    EXPECT_LT(w.mldz_model->columnCount(), columns);  // two schemes now
}

TEST_F(predict_test, a_tick_change_runs_the_scheme_into_the_grid) {
    history(40);
    mlszh_fa_list = {scheme("甲", 2)};
    Tf_predict& w = window();
    w.WMDataChanged();
    w.current_scheme = 0;
    w.relist_schemes();
    // The tester follows the model's signals while the grid is rebuilt. In Warning mode it logs a
    // broken rule of the model interface and does not fail the test.
    QAbstractItemModelTester tester(w.mlszh_model, QAbstractItemModelTester::FailureReportingMode::Warning);
    // Unticking is the only trigger here: no start command is called, so both the stored flag and
    // the filled grid must come from the list's change handler.
    w.clb_mlszh->item(1)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(mlszh_fa_list[0].items[1].enabled);
    // 40 issues: start at index 0, every issue a row, one enabled item
    EXPECT_EQ(w.mlszh_model->columnCount(), 6);
    // Row 0 is the header, rows 1 to 40 are the issues and four closing rows follow, the first of
    // them the forecast: 1 + 40 + 4 = 45. The six columns are three leading ones and three for the
    // single enabled item.
    EXPECT_EQ(w.mlszh_model->rowCount(), 45);
    EXPECT_EQ(w.mlszh_model->index(41, 1).data().toString(), "预测期");
    EXPECT_TRUE(w.b_mlszh_tjz->isEnabled());
    // The run must leave the working history with all of its records.
    EXPECT_EQ(working_draw_data.RecordCount(), 40);
}

TEST_F(predict_test, added_and_modified_schemes_come_back_from_the_editor_only_on_ok) {
    history(30);
    Tf_predict& w = window();
    w.WMDataChanged();
    bool accept = false;
    // This hook stands in for the modal editor: it fills the dialog as a user would, and its
    // return value plays the part of OK or Cancel.
    w.show_editor = [&](Tf_mlszh_set& d) {
        d.e_fa_name->setText("新方案");
        d.rb_mls->setChecked(true);
        d.cb_mlszh_index->setCurrentIndex(1);
        d.b_addClick();
        return accept;
    };
    w.b_mlszh_addfaClick();
    // The dialog did hold a finished item, yet with false returned none of it may reach the list.
    EXPECT_TRUE(mlszh_fa_list.empty());
    accept = true;
    w.b_mlszh_addfaClick();
    ASSERT_EQ(mlszh_fa_list.size(), 1u);
    EXPECT_EQ(mlszh_fa_list[0].fa_name, "新方案");
    EXPECT_EQ(mlszh_fa_list[0].count, 1);
    EXPECT_EQ(lines(w.clb_mlszh), std::vector<std::string>{"1：巧算杀全码"});
    EXPECT_EQ(w.mlszh_model->columnCount(), 6);
    // 修改 appends a second item to the current scheme
    w.b_mlszh_modifyfaClick();
    // The hook ran again on the existing scheme with accept still true, so its item was appended
    // to that scheme and no second scheme was made.
    EXPECT_EQ(mlszh_fa_list.size(), 1u);
    EXPECT_EQ(mlszh_fa_list[0].count, 2);
}

TEST_F(predict_test, a_right_click_records_the_cell_the_popup_commands_read) {
    history(40);
    mlszh_fa_list = {scheme("甲", 3)};
    Tf_predict& w = window();
    // Shown so that the table is laid out; the cell rectangles below are used as real mouse
    // positions.
    w.show();
    w.WMDataChanged();
    w.current_scheme = 0;
    w.relist_schemes();
    w.b_mlszh_startClick();
    // Both visualRect() and the click work in viewport coordinates, so the centre of the cell can
    // be passed on unchanged.
    const QRect cell = w.sg_mlszh->visualRect(w.mlszh_model->index(2, 8));
    QTest::mouseClick(w.sg_mlszh->viewport(), Qt::RightButton, {}, cell.center());
    EXPECT_EQ(w.popup_col, 8);
    EXPECT_EQ(w.popup_row, 2);
    // A left click on another cell must not move the remembered one, or the popup commands would
    // act on the wrong column.
    QTest::mouseClick(w.sg_mlszh->viewport(), Qt::LeftButton, {}, w.sg_mlszh->visualRect(w.mlszh_model->index(1, 4)).center());
    EXPECT_EQ(w.popup_col, 8);
    // column 8 is the second item's status: its forecast becomes the condition
    editable_main_conditions().count = 0;
    // The answer given here shows up in the new condition as tolerant 1.
    notes_.answer = true;
    w.n_mlszh_tjClick();
    ASSERT_EQ(selfzb_conds.count, 1);
    // The forecast row is the fourth from the bottom. Item n has its forecast in column 1 + 3n and
    // its status in 2 + 3n, so the second item's value stands in column 7, just left of the
    // clicked status.
    const std::string v = w.mlszh_model->index(w.mlszh_model->rowCount() - 4, 7).data().toString().toStdString();
    EXPECT_EQ(selfzb_conds.row(1).code, "e_whzh(0,1," + v + ")");
    EXPECT_EQ(selfzb_conds.row(1).tolerant, 1);
    EXPECT_TRUE(notes_.messages.back().text.ends_with("。现已添加到rizu的自定义指标中。")) << notes_.messages.back().text;
    w.popup_col = 2;  // left of the first item: nothing
    w.n_mlszh_tjClick();
    EXPECT_EQ(selfzb_conds.count, 1);
}

TEST_F(predict_test, condition_groups_hold_every_forecast_and_cancel_adds_nothing) {
    history(40);
    Tf_predict& w = window();
    w.WMDataChanged();
    std::vector<group_member> seen;
    bool accept = false;
    // The members are copied into seen before they are moved into the group, so the test can
    // inspect them in both cases. An empty optional means the dialog was cancelled.
    w.group_dialog = [&](std::vector<group_member> members) -> std::optional<condition_group> {
        seen = members;
        if (!accept) return std::nullopt;
        condition_group g;
        g.caption = "组";
        g.members = std::move(members);
        return g;
    };
    editable_main_conditions().count = 0;
    w.b_mldz_startClick();
    w.b_mldz_tjzClick();
    ASSERT_EQ(seen.size(), 6u);  // schemes 1 to 6
    EXPECT_EQ(selfzb_conds.count, 0);
    // the forecast row's dan text of scheme 2 is the member's group
    const std::string dan2 = w.mldz_model->index(w.mldz_model->rowCount() - 4, 9).data().toString().toStdString();
    // In the dan grid scheme n has its status in column 4n, its numbers in 4n + 1 and its hit
    // count in 4n + 2. Column 9 is therefore the group of scheme 2, held in seen[1].
    EXPECT_EQ(seen[1].name, "3码胆组(" + dan2 + ")");
    // With three numbers in the group, the allowed hit counts 1, 2 and 3 mean that at least one of
    // them must be drawn.
    EXPECT_EQ(seen[1].values, (std::vector<std::int32_t>{1, 2, 3}));
    // 当前方案形成条件: the scheme under the right-clicked column
    std::vector<std::string> handed;
    // Captures what a single condition would hand to the builder. It must have the same code and
    // name as the group's member for that scheme, so the two commands cannot drift apart.
    w.add_to_builder = [&](const std::string& code, const std::string& name) { handed = {code, name}; };
    w.popup_col = 9;  // scheme 2's dan column
    w.n_mldz_tjClick();
    EXPECT_EQ(handed, (std::vector<std::string>{seen[1].code, seen[1].name}));
    w.popup_col = 1;  // left of the schemes: the first
    w.n_mldz_tjClick();
    EXPECT_EQ(handed, (std::vector<std::string>{seen[0].code, seen[0].name}));
    accept = true;
    w.b_dz_startClick();
    w.b_dz_tjzClick();
    // The break page runs schemes 1 to 5 by default, and the accepted group becomes one combined
    // condition instead of five separate ones.
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(selfzb_conds.count, 1);
    EXPECT_TRUE(selfzb_conds.row(1).code.starts_with("combine_cond(in(fw_ljfs(")) << selfzb_conds.row(1).code;
    EXPECT_TRUE(notes_.messages.back().text.ends_with("。现已添加到rizu的自定义指标中。")) << notes_.messages.back().text;
}

// A kill that is no number of the game (0 on 双色球, 12 on 福彩3D) is 无效 on
// the forecast row and is handed over neither in the group nor alone.
TEST_F(predict_test, a_forecast_that_is_no_number_of_the_game_is_not_handed_over) {
    for (const bool ssq : {false, true}) {
        SCOPED_TRACE(ssq);
        if (ssq) {
            // Six numbers from 1 to 33 and one extra. The records have to be built by hand here,
            // because history() fills only digit draws.
            use_game(6, 1, 33, 1);
            working_draw_data.Clear(false);
            for (int k = 0; k < 40; ++k) {
                working_draw_data.Append();
                working_draw_data.SetFieldValue(0, 2024001 + k);
                std::vector<int> reds;
                // The six offsets 0, 5 up to 25 stay below 33, so the numbers of one draw are
                // distinct. They can wrap: k = 10 gives 11, 16, 21, 26, 31 and then 3, which is
                // why they are sorted before being stored.
                for (int p = 0; p < 6; ++p) reds.push_back((k + p * 5) % 33 + 1);
                std::sort(reds.begin(), reds.end());
                for (int p = 0; p < 6; ++p) working_draw_data.SetFieldValue(p + 1, reds[static_cast<std::size_t>(p)]);
                working_draw_data.SetFieldValue(7, k % 16 + 1);
            }
            working_draw_data.Last();
        } else {
            use_game(3, 0, 9);
            history(40);
        }
        tmlszh_fa s = scheme("甲", 2);
        // Every slot is changed, not just the first two, which does no harm since s.count stays 2.
        // With method 1 an item takes its number from gs_code, and a plain constant there makes
        // the forecast predictable.
        for (tmlszh_fa_data& d : s.items) {
            d.method = 1;
            d.qz_from = 0;
            d.qz_to = 33;
        }
        // Each of these lies just outside its game: 0 is below 1 to 33 and 12 is above 0 to 9. The
        // 5 of the second item is valid in both and serves as the control.
        s.items[0].gs_code = ssq ? "0" : "12";
        s.items[1].gs_code = "5";
        mlszh_fa_list = {s};
        Tf_predict& w = window();
        w.WMDataChanged();
        w.current_scheme = 0;
        w.relist_schemes();
        w.b_mlszh_startClick();
        const int forecast = w.mlszh_model->rowCount() - 4;
        ASSERT_EQ(w.mlszh_model->index(forecast, 1).data().toString(), "预测期");
        // Column 5 is the first item's status and column 8 the second's; only the first is marked,
        // the valid one stays blank on the forecast row.
        EXPECT_EQ(w.mlszh_model->index(forecast, 5).data().toString(), "无效");
        EXPECT_EQ(w.mlszh_model->index(forecast, 8).data().toString(), "");
        EXPECT_EQ(w.mlszh_model->index(forecast + 1, 5).data().toString(), "0%");  // judged on no row
        std::vector<group_member> seen;
        w.group_dialog = [&](std::vector<group_member> members) -> std::optional<condition_group> {
            seen = members;
            return std::nullopt;
        };
        w.b_mlszh_tjzClick();
        ASSERT_EQ(seen.size(), 1u);
        // Only the kill of 5 is left in the group. It is written with two digits in the game that
        // runs to 33 and with one digit in the digit game.
        EXPECT_EQ(seen[0].name, ssq ? "号码<05>是否滤除(结果:0代表滤除,1代表保留)" : "号码<5>是否滤除(结果:0代表滤除,1代表保留)");
        editable_main_conditions().count = 0;
        notes_.messages.clear();
        notes_.questions.clear();
        // Asked for alone, the invalid item is refused before any question is put to the user; a
        // message is all that comes.
        w.popup_col = 5;
        w.n_mlszh_tjClick();
        EXPECT_EQ(selfzb_conds.count, 0);
        EXPECT_TRUE(notes_.questions.empty());
        ASSERT_EQ(notes_.messages.size(), 1u);
        EXPECT_NE(notes_.messages[0].text.find("无效"), std::string::npos) << notes_.messages[0].text;
        w.popup_col = 8;
        // Answering no still adds the condition, so this question does not decide whether it is
        // added.
        notes_.answer = false;
        w.n_mlszh_tjClick();
        EXPECT_EQ(selfzb_conds.count, 1);
        // Only the kill of 0: the group says so and asks nothing.
        s.items[1].gs_code = ssq ? "34" : "10";
        // The valid 5 has been replaced by a number just above the range, 34 or 10, so no item has
        // a usable forecast any more. The scheme index is still 0, so a new run is enough without
        // relisting.
        mlszh_fa_list = {s};
        w.b_mlszh_startClick();
        seen.clear();
        notes_.messages.clear();
        w.b_mlszh_tjzClick();
        // An empty list here shows that the group dialog was never opened, since the hook would
        // have filled seen with the members.
        EXPECT_TRUE(seen.empty());
        ASSERT_EQ(notes_.messages.size(), 1u);
        EXPECT_EQ(notes_.messages[0].text, "预测期各分项的预测值都不是本彩种的号码（无效），没有可形成的条件组。");
    }
}

TEST_F(predict_test, the_break_page_on_four_positions_shows_only_its_message) {
    history(40);
    // Changed after the draws are filled, so the page meets a four-position game while the history
    // itself is not empty.
    use_game(4, 0, 9);
    Tf_predict& w = window();
    w.WMDataChanged();
    w.b_dz_startClick();
    // One row is left in the grid, so nothing of a forecast can be read from a game the page does
    // not support.
    EXPECT_EQ(w.dz_model->rowCount(), 1);
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text, "断组只适合数字三玩法，请选择合适的玩法，再查看此功能。");
}

// On a lotto no play way runs 断组: the message sends the player to another game.
TEST_F(predict_test, the_break_page_on_a_lotto_names_the_games_it_runs_on) {
    history(40);
    // A lotto gets a different text from the four-position game above, where choosing another play
    // way would be enough.
    use_game(6, 1, 33);
    Tf_predict& w = window();
    w.WMDataChanged();
    w.b_dz_startClick();
    EXPECT_EQ(w.dz_model->rowCount(), 1);
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text,
              "断组只适合福彩3D、排列三这样每位是0到9的三位数字彩种，本彩种的号码不是这样的数字，请换到福彩3D或排列三再查看此功能。");
}

// Opening 魔力断组's tab on a lotto is no command: the page says why it
// cannot run, and no message comes; 开始分析 pressed tells it.
TEST_F(predict_test, the_break_page_opened_on_a_lotto_says_why_on_the_page_and_tells_only_when_started) {
    history(40);
    use_game(6, 1, 33);
    Tf_predict& w = window();
    w.show();
    w.WMDataChanged();
    notes_.messages.clear();
    // Switching the tab starts the page's own run; the events are processed so that a message
    // raised late would also be caught.
    w.pc_predict->setCurrentWidget(w.ts_dz);
    QApplication::processEvents();
    // The streamed part is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(notes_.messages.empty()) << notes_.messages.front().text;
    const std::string why =
        "断组只适合福彩3D、排列三这样每位是0到9的三位数字彩种，本彩种的号码不是这样的数字，请换到福彩3D或排列三再查看此功能。";
    EXPECT_TRUE(w.l_dz_refused->isVisible());
    EXPECT_EQ(w.l_dz_refused->text().toStdString(), why);
    // The same refusal, now asked for by the user, has to come as a message and with the same
    // words as the page shows.
    w.b_dz_start->click();
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text, why);
}

// ---------------------------------------------------------------- series and single conditions

// What the analysis view was given, read from the working history while it
// "shows".
struct charted {
    std::string caption;
    std::int32_t lo = 0, hi = 0;
    // The cursor at the moment the view opens; it differs from the user's own position, which has
    // to be restored afterwards.
    std::int32_t recno = 0;
    std::vector<std::int32_t> issues, values;
    std::vector<std::vector<std::int32_t>> draws;
};

// Useful only inside the series_view hook, while the working history holds the series. Records
// count from 1; field 0 is the issue, fields 1 to 3 the digits, and field 10 the value being
// charted.
charted read_chart(const std::string& caption, std::int32_t lo, std::int32_t hi) {
    charted c{caption, lo, hi, working_draw_data.RecNo(), {}, {}, {}};
    for (std::int32_t r = 1; r <= working_draw_data.RecordCount(); ++r) {
        const draw_record& d = working_draw_data.Record(r);
        c.issues.push_back(d.fields[0]);
        c.draws.push_back({d.fields[1], d.fields[2], d.fields[3]});
        c.values.push_back(d.fields[10]);
    }
    return c;
}

// The synthetic draw of history(): record k (0-based).
std::vector<std::int32_t> draw_of(int k) { return {k % 10, (k * 3) % 10, (k * 7 + 1) % 10}; }

TEST_F(predict_test, magic_history_charts_the_wrong_items_per_issue_and_puts_the_history_back) {
    history(40);
    tmlszh_fa s = scheme("甲", 0);
    s.count = 2;
    s.items[0].category = 0;  // kill 7
    s.items[0].method = 1;
    s.items[0].gs_code = "7";
    s.items[0].qz_to = 9;
    s.items[0].enabled = true;
    // Copying carries over the method, the range and the enabled flag, so the two items differ
    // only in the category and the number that follow.
    s.items[1] = s.items[0];  // keep 5
    s.items[1].category = 2;
    s.items[1].gs_code = "5";
    mlszh_fa_list = {s};
    Tf_predict& w = window();
    w.WMDataChanged();
    w.current_scheme = 0;
    w.relist_schemes();
    std::vector<charted> seen;
    w.series_view = [&](const std::string& caption, std::int32_t lo, std::int32_t hi) {
        seen.push_back(read_chart(caption, lo, hi));
    };
    EXPECT_FALSE(w.b_mlszh_history->isEnabled());
    w.b_mlszh_startClick();
    // An arbitrary position, neither first nor last, so that a cursor that was merely reset would
    // be told apart from one that was restored.
    working_draw_data.SetRecNo(17);
    QTest::mouseClick(w.b_mlszh_history, Qt::LeftButton);
    ASSERT_EQ(seen.size(), 1u);
    const charted& c = seen[0];
    EXPECT_EQ(c.caption, "魔力杀组合（方案：1,2）历史容错情况（即错误个数）");
    std::vector<std::int32_t> wrong;
    for (int k = 0; k < 40; ++k) {
        const std::vector<std::int32_t> d = draw_of(k);
        const bool has7 = std::ranges::find(d, 7) != d.end(), has5 = std::ranges::find(d, 5) != d.end();
        // A kill is wrong when its number was drawn, a keep when it was not. For k = 9 the draw is
        // 9, 7, 4 and both are wrong, giving 2; for k = 5 it is 5, 5, 6, giving 0; for k = 1 it is
        // 1, 3, 8, giving 1.
        wrong.push_back((has7 ? 1 : 0) + (has5 ? 0 : 1));
        EXPECT_EQ(c.issues[static_cast<std::size_t>(k)], 2024001 + k);
        EXPECT_EQ(c.draws[static_cast<std::size_t>(k)], d);
    }
    EXPECT_EQ(c.values, wrong);
    // The chart's limits have to be the lowest and highest count that really occur, here 0 and 2.
    EXPECT_EQ(c.lo, *std::ranges::min_element(wrong));
    EXPECT_EQ(c.hi, *std::ranges::max_element(wrong));
    EXPECT_EQ(c.recno, 40 - 36);
    // the history is back as it was: records, cursor, an untouched value column
    ASSERT_EQ(working_draw_data.RecordCount(), 40);
    // Charting writes its counts into the shared history, so the cursor, the digits and the value
    // column are all checked for leftovers.
    EXPECT_EQ(working_draw_data.RecNo(), 17);
    for (int k = 0; k < 40; ++k) {
        EXPECT_EQ(working_draw_data.Record(k + 1).fields[1], draw_of(k)[0]);
        EXPECT_EQ(working_draw_data.Record(k + 1).fields[10], 0);
    }

    // every row right: equal counts chart 0 to position_count - 1
    mlszh_fa_list[0].count = 1;
    // A digit draw has no 10, so killing it is never wrong and all 40 counts are 0. Lowest and
    // highest would then coincide, so the range is widened to 0 to 2 for three positions.
    mlszh_fa_list[0].items[0].gs_code = "10";
    w.relist_schemes();
    w.b_mlszh_startClick();
    w.b_mlszh_historyClick();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].values, std::vector<std::int32_t>(40, 0));
    EXPECT_EQ(seen[1].lo, 0);
    EXPECT_EQ(seen[1].hi, 2);
    EXPECT_EQ(seen[1].caption, "魔力杀组合（方案：1）历史容错情况（即错误个数）");
}

TEST_F(predict_test, dan_and_break_pages_chart_their_wrong_counts_and_the_chosen_column) {
    history(40);
    Tf_predict& w = window();
    w.WMDataChanged();
    std::vector<charted> seen;
    w.series_view = [&](const std::string& caption, std::int32_t lo, std::int32_t hi) {
        seen.push_back(read_chart(caption, lo, hi));
    };
    EXPECT_FALSE(w.n_mldz_sjfx->isEnabled());
    w.b_mldz_startClick();
    EXPECT_TRUE(w.n_mldz_sjfx->isEnabled());
    // The chart is checked against the grid the page itself shows, so the two can only be wrong
    // together, not differ from each other.
    const prediction_grid& g = w.mldz_model->grid();
    QTest::mouseClick(w.b_mldz_history_rc, Qt::LeftButton);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].caption, "3码胆组(方案1至方案6)历史容错情况(即错误个数)");
    ASSERT_EQ(seen[0].values.size(), 40u);
    for (int r = 1; r <= 40; ++r) {
        int empty = 0;
        // An empty status cell marks a miss. For the six schemes these are columns 4, 8, 12 and so
        // on up to 24. Grid row r is record r, because the run starts at the first issue and row 0
        // is the header.
        for (int j = 0; j < 6; ++j) empty += g.at(4 + 4 * j, r).empty() ? 1 : 0;
        EXPECT_EQ(seen[0].values[static_cast<std::size_t>(r - 1)], empty) << r;
    }
    // 当前列数据分析 on scheme 2's hit column, then on its dan group column
    w.popup_col = 10;
    w.n_mldz_sjfxClick();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].caption, "3码胆组(方案2)命中个数");
    // The hit count of scheme 2 stands in column 10, and each charted value must be the number
    // printed there.
    for (int r = 1; r <= 40; ++r) EXPECT_EQ(seen[1].values[static_cast<std::size_t>(r - 1)], std::stoi(g.at(10, r)));
    // Column 9 holds a list of numbers and not a single value, so the command explains itself and
    // opens no chart.
    w.popup_col = 9;
    w.n_mldz_sjfxClick();
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(notes_.messages.back().text,
              "只能针对方案状态列或者命中个数列的数据进行分析！请先将鼠标移到这些列上再进行此项操作。");

    w.b_dz_startClick();
    QTest::mouseClick(w.b_dz_history_rc, Qt::LeftButton);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[2].caption, "断组方案组(方案1至方案5)历史容错情况(即错误个数)");
    const prediction_grid& b = w.dz_model->grid();
    for (int r = 1; r <= 40; ++r) {
        int empty = 0;
        // A break scheme takes five columns, so its status cells are 4, 9, 14, 19 and 24.
        for (int j = 0; j < 5; ++j) empty += b.at(4 + 5 * j, r).empty() ? 1 : 0;
        EXPECT_EQ(seen[2].values[static_cast<std::size_t>(r - 1)], empty) << r;
    }
    EXPECT_EQ(working_draw_data.RecordCount(), 40);
}

TEST_F(predict_test, the_analysis_view_holds_the_series_until_it_is_closed) {
    history(40);
    Tf_predict& w = window();
    w.WMDataChanged();
    // Index 30 is issue 2024031, so only the issues up to 2024040 are analysed. A series shorter
    // than the history shows whether the swap and the way back work.
    w.cb_mldz_qsq->setCurrentIndex(30);  // the newest ten issues
    w.b_mldz_startClick();
    // No series_view hook is set in this test, so the page opens the real analysis view. The
    // factory points it at field 10, where the series is written.
    make_standalone_zbpxz = [] {
        auto* view = new Tf_zbpxz(nullptr);
        view->value_column = 10;
        return view;
    };
    working_draw_data.SetRecNo(12);
    std::string title;
    std::int32_t records = 0, first_issue = 0;
    bool the_view = false;
    // Registered before the command, because the modal view blocks the call until it is closed.
    // The callback runs inside that time, which is the only moment when the shortened history can
    // be seen.
    test::when_modal([&](QWidget* m) {
        the_view = m == f_zbpxz;
        title = f_zbpxz->windowTitle().toStdString();
        records = working_draw_data.RecordCount();
        first_issue = working_draw_data.Record(1).fields[0];
        m->close();
    });
    w.b_mldz_history_rcClick();
    EXPECT_TRUE(the_view);
    EXPECT_EQ(title, "3码胆组(方案1至方案6)历史容错情况(即错误个数)");
    EXPECT_EQ(records, 10);
    EXPECT_EQ(first_issue, 2024031);
    // closed: the history is back whole
    EXPECT_EQ(working_draw_data.RecordCount(), 40);
    EXPECT_EQ(working_draw_data.RecNo(), 12);
    EXPECT_EQ(working_draw_data.Record(1).fields[0], 2024001);
    // The factory and the view are globals that outlive the page, so they are cleared here to keep
    // them from reaching the next test.
    make_standalone_zbpxz = nullptr;
    delete f_zbpxz;
    f_zbpxz = nullptr;
}

TEST_F(predict_test, the_break_popup_hands_the_corrected_groups_of_its_scheme_to_the_builder) {
    history(40);
    Tf_predict& w = window();
    w.WMDataChanged();
    editable_main_conditions().count = 0;
    int shown = 0;
    std::vector<std::string> offered;
    // The leading blank in the second group is deliberate: it must be gone from the code and the
    // name of the condition.
    std::array<std::string, 3> typed = {"027", " 358", "1469"};
    bool accept = false, retain = true, tolerant = true;
    w.show_fwfs = [&](Tf_fwfs& d) {
        ++shown;
        // A refused entry brings the same dialog back with 3a8 still in its box. Answering false
        // there ends the loop and leaves the condition table alone.
        if (d.Edit2->text() == "3a8") return false;  // shown again after the refusal
        offered = {d.Edit1->text().toStdString(), d.Edit2->text().toStdString(), d.Edit3->text().toStdString()};
        d.Edit1->setText(QString::fromStdString(typed[0]));
        d.Edit2->setText(QString::fromStdString(typed[1]));
        d.Edit3->setText(QString::fromStdString(typed[2]));
        (retain ? d.rb_retain : d.rb_delete)->setChecked(true);
        d.cb_rc->setChecked(tolerant);
        return accept;
    };
    EXPECT_FALSE(w.n_dz_tj->isEnabled());
    w.b_dz_startClick();
    EXPECT_TRUE(w.n_dz_tj->isEnabled());
    const prediction_grid& g = w.dz_model->grid();
    const int forecast = 41;
    w.popup_col = 8;  // scheme 2's separator: columns 8..12 belong to it
    w.n_dz_tjClick();
    EXPECT_EQ(shown, 1);
    // Scheme 2 has its three groups in columns 10, 11 and 12. They are offered from row 41, the
    // forecast row after 40 issues.
    EXPECT_EQ(offered, (std::vector<std::string>{g.at(10, forecast), g.at(11, forecast), g.at(12, forecast)}));
    EXPECT_EQ(selfzb_conds.count, 0);  // cancelled

    accept = true;
    w.n_dz_tjClick();
    ASSERT_EQ(selfzb_conds.count, 1);
    // The groups are written digit by digit with jgf between them, so 027, 358 and 1469 can be
    // told apart again in one argument list.
    EXPECT_EQ(selfzb_conds.row(1).code, "fw_ljfs(0,2,7,jgf,3,5,8,jgf,1,4,6,9)");
    EXPECT_EQ(selfzb_conds.row(1).name, "分位不定位垃圾复式(027,358,1469)");
    // Keeping allows the value 0 alone, while choosing delete in the next case allows 1 instead;
    // the code of the condition does not carry that choice.
    EXPECT_EQ(std::vector<std::int32_t>(selfzb_conds.row(1).allowed().begin(), selfzb_conds.row(1).allowed().end()),
              std::vector<std::int32_t>{0});
    EXPECT_EQ(selfzb_conds.row(1).tolerant, 1);
    EXPECT_EQ(notes_.messages.back().text,
              "过滤条件设置结果是：分位不定位垃圾复式(027,358,1469) 容错 取值: 0 。现已添加到rizu的自定义指标中。");

    retain = false;
    tolerant = false;
    // Column 1 lies left of the schemes and counts as the first one, whose groups are in columns 5
    // to 7.
    w.popup_col = 1;  // the first scheme
    w.n_dz_tjClick();
    EXPECT_EQ(offered, (std::vector<std::string>{g.at(5, forecast), g.at(6, forecast), g.at(7, forecast)}));
    ASSERT_EQ(selfzb_conds.count, 2);
    EXPECT_EQ(selfzb_conds.row(2).allowed().front(), 1);
    EXPECT_EQ(selfzb_conds.row(2).tolerant, 0);

    // a group that is no digits is refused (the dialog comes back, here cancelled);
    // a column past the schemes does nothing
    typed[1] = "3a8";
    w.n_dz_tjClick();
    EXPECT_EQ(selfzb_conds.count, 2);
    EXPECT_EQ(notes_.messages.back().text, "断组应由不重复的数字0至9组成，每个断组至少一个数字。");
    // Five schemes of five columns after three leading ones end at column 27, so 28 is the first
    // column past them.
    w.popup_col = 28;
    w.n_dz_tjClick();
    // The dialog was shown once each for the cancel, the accept and the first scheme, then twice
    // for the refused group. A total of 5 means that column 28 did not open it.
    EXPECT_EQ(shown, 5);
    EXPECT_EQ(selfzb_conds.count, 2);
}

// A mistyped group is refused and the dialog comes back holding what was typed,
// so one wrong digit costs no retyping; the corrected groups go to the builder.
TEST_F(predict_test, a_refused_break_group_brings_the_dialog_back_with_the_typing_kept) {
    history(40);
    Tf_predict& w = window();
    w.WMDataChanged();
    editable_main_conditions().count = 0;
    w.b_dz_startClick();
    std::vector<std::array<std::string, 3>> seen;
    // Records what the boxes hold on each showing before touching them, so the second entry proves
    // what survived the refusal.
    w.show_fwfs = [&](Tf_fwfs& d) {
        seen.push_back({d.Edit1->text().toStdString(), d.Edit2->text().toStdString(), d.Edit3->text().toStdString()});
        // A stop for the case that the refusal never ends: without it the test would loop for ever
        // instead of failing.
        if (seen.size() > 3) return false;
        if (seen.size() == 1) {
            d.Edit1->setText("027");
            d.Edit2->setText("3a8");
            d.Edit3->setText("1469");
        } else {
            // Only the wrong box is corrected. The first and third groups in the final name can
            // therefore come only from the text the dialog kept.
            d.Edit2->setText("358");
        }
        d.rb_retain->setChecked(true);
        d.cb_rc->setChecked(false);
        return true;
    };
    w.popup_col = 8;
    w.n_dz_tjClick();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1], (std::array<std::string, 3>{"027", "3a8", "1469"}));
    ASSERT_EQ(selfzb_conds.count, 1);
    EXPECT_EQ(selfzb_conds.row(1).name, "分位不定位垃圾复式(027,358,1469)");
    EXPECT_EQ(selfzb_conds.row(1).tolerant, 0);
}

TEST_F(predict_test, dan_group_cells_draw_each_number_red_when_drawn_and_black_otherwise) {
    history(40);
    Tf_predict& w = window();
    w.show();
    w.WMDataChanged();
    w.pc_predict->setCurrentWidget(w.ts_mldz);
    QApplication::processEvents();
    // No start command was called: opening the tab has run the page by itself, giving the header,
    // 40 issues and four closing rows.
    ASSERT_EQ(w.mldz_model->rowCount(), 45);
    // a history row whose first dan group holds a drawn and an undrawn number
    const prediction_grid& g = w.mldz_model->grid();
    int row = 0;
    for (int r = 1; r <= 40 && row == 0; ++r) {
        const std::string hits = g.at(6, r);
        // A hit count of 1 out of three numbers gives a cell in which both colours must occur, so
        // one wrong colour cannot pass unnoticed.
        if (hits == "1") row = r;
    }
    ASSERT_GT(row, 0);
    // Grid rows count from 1 because of the header, the draws from 0, hence row - 1.
    const std::vector<std::int32_t> drawn = draw_of(row - 1);
    std::vector<std::string> numbers;
    for (const QString& t : QString::fromStdString(g.at(5, row)).split(' ')) numbers.push_back(t.toStdString());
    ASSERT_EQ(numbers.size(), 3u);
    // The cell must be scrolled into view and painted first; otherwise its rectangle would lie
    // outside the grabbed picture.
    w.sg_mldz->scrollTo(w.mldz_model->index(row, 5));
    QApplication::processEvents();
    const QRect cell = w.sg_mldz->visualRect(w.mldz_model->index(row, 5));
    const QImage image = w.sg_mldz->viewport()->grab().toImage();
    const int step = w.sg_mldz->fontMetrics().horizontalAdvance("01");
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        bool red = false, black = false;
        // The numbers are looked for in slots as wide as the text 01, the first beginning two
        // pixels inside the cell. If the drawing of these cells changes its margin or spacing,
        // this has to change with it.
        const int x0 = cell.left() + 2 + static_cast<int>(i) * step;
        for (int x = x0; x < x0 + step && x <= cell.right(); ++x)
            for (int y = cell.top() + 1; y < cell.bottom(); ++y) {
                const QColor c = image.pixelColor(x, y);
                // One clearly red or clearly dark pixel in the slot is enough. The limits are wide
                // so that softened edges of the glyphs do not decide the result.
                red = red || (c.red() > 180 && c.green() < 110 && c.blue() < 110);
                black = black || (c.red() < 90 && c.green() < 90 && c.blue() < 90);
            }
        const bool is_drawn = std::ranges::find(drawn, std::stoi(numbers[i])) != drawn.end();
        // Both colours are checked in both directions: a drawn number must have red and no black,
        // an undrawn one black and no red.
        EXPECT_EQ(red, is_drawn) << "number " << numbers[i] << " of row " << row;
        EXPECT_EQ(black, !is_drawn) << "number " << numbers[i] << " of row " << row;
    }
}

TEST_F(predict_test, a_scheme_made_in_the_editor_is_stored_byte_for_byte_and_reads_back_the_same) {
    history(30);
    set_default_store_paths();
    Tf_predict& w = window();
    // The game change comes before the editor is used, so the saved scheme goes into the store
    // that belongs to this game.
    w.WMGameChanged();  // creates the empty store for three positions, no extras
    w.WMDataChanged();
    w.show_editor = [](Tf_mlszh_set& d) {
        d.e_fa_name->setText("我的方案");
        // 1: 杀全码 by 巧算, then made a formula item 和尾 = z_hz%10
        d.rb_bdws->setChecked(true);
        d.rb_mls->setChecked(true);
        d.cb_mlszh_index->setCurrentIndex(1);
        d.b_addClick();
        // 2: 定全码 by 慧算, shown with two digits
        d.rb_dd->setChecked(true);
        // Index 3 is the fourth algorithm. Together with the digit count of 2 it must reappear as
        // 3 and 2 in the second item's stored numbers.
        d.cb_mlszh_index->setCurrentIndex(3);
        d.cb_show_ws->setChecked(true);
        d.combo_show_ws->setCurrentText("2");
        d.b_addClick();
        // Modify works on exactly one selected item, so whatever adding left selected is cleared
        // before the first item is chosen.
        d.lb_mlszh->clearSelection();
        d.lb_mlszh->item(0)->setSelected(true);
        d.rb_bdws->setChecked(true);
        // The controls still show the settings of the second item. Without this the first would be
        // saved with a digit count as well, instead of with zeros.
        d.cb_show_ws->setChecked(false);
        d.rb_gss->setChecked(true);
        d.e_gs_code->setText("z_hz%10");
        d.e_gs_caption->setText("和尾");
        // Writes the controls into the first item. Its method becomes 1 while its algorithm index
        // stays 1 in the store, so the numbers read 0, 1, 0, 9, 1, 1 and three zeros.
        d.b_modifyClick();
        return true;
    };
    w.b_mlszh_addfaClick();
    ASSERT_EQ(mlszh_fa_list.size(), 1u);
    ASSERT_TRUE(SavePredictSchemes());

    // GBK: 我的方案 CE D2 B5 C4 B7 BD B0 B8, 全码 C8 AB C2 EB, 和尾 BA CD CE B2;
    // the numbers: category, method, from, to, algorithm, enabled, digits
    // shown, judgement, digit count
    std::string branches =
        "<cp0><mls><mlszh_fa0 str_fa_name=\"\xCE\xD2\xB5\xC4\xB7\xBD\xB0\xB8\">"
        "<data0 str_caption=\"\xC8\xAB\xC2\xEB\" str_gs=\"z_hz%10\" str_gs_caption=\"\xBA\xCD\xCE\xB2\" str_zb=\"\" "
        "str_num_param=\"0\\1\\0\\9\\1\\1\\0\\0\\0\"/>"
        "<data1 str_caption=\"\xC8\xAB\xC2\xEB\" str_gs=\"\" str_gs_caption=\"\" str_zb=\"\" "
        "str_num_param=\"2\\0\\0\\9\\3\\1\\1\\0\\2\"/>"
        "</mlszh_fa0></mls></cp0>";
    // The store has a branch for each of cp0 to cp20, and the empty ones are written too, so the
    // file has the same shape whichever branch holds schemes.
    for (int k = 1; k <= 20; ++k) branches += "<cp" + std::to_string(k) + "><mls/></cp" + std::to_string(k) + ">";
    const std::string expected = "<?xml version=\"1.0\" encoding=\"GB2312\"?>\r\n<predict><regular_set/><cpstyle>" +
                                 branches + "</cpstyle></predict>\r\n";
    // Comparing bytes instead of parsed XML also fixes the encoding, the order of the attributes
    // and the line ends.
    EXPECT_EQ(read_bytes("save/predict_xml_file_30.xml"), expected);

    // read back: the same scheme, its lines, and the same bytes when saved again
    const tmlszh_fa made = mlszh_fa_list[0];
    // The list is emptied first, so what the game change brings back can only have come from the
    // file.
    mlszh_fa_list.clear();
    w.WMGameChanged();
    ASSERT_EQ(mlszh_fa_list.size(), 1u);
    EXPECT_EQ(mlszh_fa_list[0], made);
    EXPECT_EQ(lines(w.clb_mlszh), (std::vector<std::string>{"1：和尾杀全码", "2：慧算定全码"}));
    // Saving what was just read must give the same bytes, or a store would change a little with
    // each load and save.
    ASSERT_TRUE(SavePredictSchemes());
    EXPECT_EQ(read_bytes("save/predict_xml_file_30.xml"), expected);
}

// 方案名称 goes into an XML store, which writes a character GBK lacks as a
// reference and reads it back: the emoji is taken; a NUL, which that store
// cannot hold (it was cut there), is refused at the box, naming it.
TEST_F(predict_test, a_scheme_name_takes_what_its_xml_store_holds_and_refuses_a_control_character) {
    history(30);
    set_default_store_paths();
    Tf_predict& w = window();
    w.WMGameChanged();
    w.WMDataChanged();
    w.show_editor = [&](Tf_mlszh_set& d) {
        d.e_fa_name->setText("方案");
        d.e_fa_name->setFocus();
        // Puts the cursor at the end without selecting anything, so a paste adds to the name and
        // does not replace it.
        d.e_fa_name->end(false);
        notes_.messages.clear();
        // The result true says only that the paste was carried out. The box still refuses the text
        // as a whole, and the valid letter and emoji after the control character are not taken
        // either.
        EXPECT_TRUE(test::paste_by(d.e_fa_name, QString(QChar(0)) + QStringLiteral("A😀"), test::paste_path::ctrl_v));
        EXPECT_EQ(d.e_fa_name->text(), "方案");
        EXPECT_EQ(notes_.messages.size(), 1u);
        // An EXPECT does not stop the test, so the index is guarded. An ASSERT cannot be used
        // here, because it returns void and this lambda returns bool.
        if (!notes_.messages.empty()) {
            EXPECT_TRUE(notes_.messages[0].text.starts_with("方案名称中的控制字符 U+0000 不能保存（")) << notes_.messages[0].text;
        }
        EXPECT_TRUE(test::paste_by(d.e_fa_name, QStringLiteral("A😀"), test::paste_path::ctrl_v));
        EXPECT_EQ(d.e_fa_name->text(), QStringLiteral("方案A😀"));
        d.rb_bdws->setChecked(true);
        d.rb_mls->setChecked(true);
        d.b_addClick();
        return true;
    };
    w.b_mlszh_addfaClick();
    ASSERT_EQ(mlszh_fa_list.size(), 1u);
    EXPECT_EQ(mlszh_fa_list[0].fa_name, "方案A😀");
    ASSERT_TRUE(SavePredictSchemes());
    // The emoji is U+1F600, which is 128512 in decimal; GBK has no code for it, so it is stored as
    // this character reference.
    EXPECT_NE(read_bytes("save/predict_xml_file_30.xml").find("&#128512;"), std::string::npos);
    mlszh_fa_list.clear();
    w.WMGameChanged();
    ASSERT_EQ(mlszh_fa_list.size(), 1u);
    EXPECT_EQ(mlszh_fa_list[0].fa_name, "方案A😀");
}

// A typed formula whose number runs into letters does not compile: 修改 says
// so, the item stays as it was, and the stored schemes are not rewritten.
TEST_F(predict_test, a_typed_formula_with_a_number_run_into_letters_is_refused_at_modify) {
    history(30);
    set_default_store_paths();
    Tf_predict& w = window();
    w.WMGameChanged();
    w.WMDataChanged();
    mlszh_fa_list.push_back(scheme("方案", 1));
    ASSERT_TRUE(SavePredictSchemes());
    // The scheme is read back from the store first, so the comparison below starts from what a
    // user would have after loading.
    w.WMGameChanged();
    ASSERT_EQ(mlszh_fa_list.size(), 1u);
    const std::string stored = read_bytes("save/predict_xml_file_30.xml");
    const tmlszh_fa before = mlszh_fa_list[0];
    bool refused = false;
    w.show_editor = [&](Tf_mlszh_set& d) {
        d.lb_mlszh->item(0)->setSelected(true);
        d.rb_bdws->setChecked(true);
        d.rb_gss->setChecked(true);
        d.e_gs_code->setText("[q](874*ref(z_hw,6abc))%10+0");
        notes_.messages.clear();
        d.b_modifyClick();
        // Kept in a variable and checked after the call. Because it starts as false, the check
        // also fails if the editor was never opened.
        refused = notes_.messages.size() == 1 && notes_.messages[0].text == "简易公式有误！";
        // The refused formula must not have reached even the dialog's own copy, since OK follows
        // and would carry it into the list.
        EXPECT_EQ(d.scheme, before);
        return true;  // 确定 with the item as it stands
    };
    w.b_mlszh_modifyfaClick();
    EXPECT_TRUE(refused);
    ASSERT_EQ(mlszh_fa_list.size(), 1u);
    EXPECT_EQ(mlszh_fa_list[0], before);
    // Opening the editor and confirming an unchanged scheme leaves the file's bytes as they were.
    EXPECT_EQ(read_bytes("save/predict_xml_file_30.xml"), stored);
}

// ---------------------------------------------------------------- editor

class mlszh_set_test : public predict_test {};

// Choosing 魔力算法 hides the formula group but keeps its room: nothing under
// the mouse moves; 公式算法 shows it again in the same place.
TEST_F(mlszh_set_test, choosing_the_method_leaves_the_controls_where_they_are) {
    history(30);
    Tf_mlszh_set d;
    d.show();
    // Positions are final only once the window has been laid out and exposed, so they are not
    // measured before that.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    // Maps each control into the dialog's coordinates, so a shift of an enclosing group box is
    // noticed as well as one of the control itself.
    const auto places = [&d] {
        std::vector<QRect> out;
        for (QWidget* w : std::initializer_list<QWidget*>{d.rb_mls, d.cb_mlszh_index, d.rb_gss, d.rb_bdws, d.rb_zbdz,
                                                          d.cb_show_ws, d.lb_mlszh, d.b_ok, d.b_cancel})
            out.emplace_back(w->mapTo(&d, QPoint(0, 0)), w->size());
        return out;
    };
    ASSERT_TRUE(d.gb_gss->isVisible());
    const std::vector<QRect> before = places();
    const QRect formulas(d.gb_gss->mapTo(&d, QPoint(0, 0)), d.gb_gss->size());
    d.rb_mls->click();
    QApplication::processEvents();
    EXPECT_FALSE(d.gb_gss->isVisible());
    EXPECT_EQ(places(), before);
    d.rb_gss->click();
    QApplication::processEvents();
    EXPECT_TRUE(d.gb_gss->isVisible());
    EXPECT_EQ(places(), before);
    // The formula group is not in the list of places, because it is hidden in between; its own
    // position and size are compared separately.
    EXPECT_EQ(QRect(d.gb_gss->mapTo(&d, QPoint(0, 0)), d.gb_gss->size()), formulas);
}

// A scheme is listed by its name: 确定 with a blank name says so and keeps
// the dialog open.
TEST_F(mlszh_set_test, a_blank_scheme_name_is_refused) {
    history(30);
    Tf_mlszh_set d;
    d.show();
    // A name of blanks alone would look just as empty in the list, so it is treated like no name
    // at all.
    for (const char* name : {"", "   "}) {
        d.e_fa_name->setText(name);
        notes_.messages.clear();
        d.b_ok->click();
        EXPECT_TRUE(d.isVisible()) << name;
        ASSERT_EQ(notes_.messages.size(), 1u) << name;
        EXPECT_EQ(notes_.messages[0].text, "方案名称不能为空，请输入方案名称。");
    }
    d.e_fa_name->setText("我的方案");
    // The same dialog accepts a proper name after two refusals, which shows that they left nothing
    // blocked.
    d.b_ok->click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Accepted);
}

TEST_F(mlszh_set_test, item_commands_delete_copy_and_refuse_a_full_scheme) {
    history(30);
    Tf_mlszh_set d;
    d.prepare_edit(scheme("s", 5));
    for (int i = 0; i < 5; ++i) d.scheme.items[static_cast<std::size_t>(i)].qz_from = i;  // tell them apart
    // The items were changed directly in the scheme, so the list has to be rebuilt from them
    // before rows are selected.
    d.DescribeItems();
    d.lb_mlszh->item(1)->setSelected(true);
    d.lb_mlszh->item(3)->setSelected(true);
    d.b_deleteClick();
    ASSERT_EQ(d.scheme.count, 3);
    // The marks 0, 2 and 4 remain. Deleting from the front by the original row numbers would have
    // shifted the items, and the second deletion would have hit the one marked 4 instead of 3.
    EXPECT_EQ(d.scheme.items[0].qz_from, 0);
    EXPECT_EQ(d.scheme.items[1].qz_from, 2);
    EXPECT_EQ(d.scheme.items[2].qz_from, 4);
    EXPECT_EQ(d.lb_mlszh->count(), 3);

    d.prepare_edit(scheme("s", 4));
    d.scheme.items[2].qz_from = 7;
    d.DescribeItems();
    d.lb_mlszh->item(2)->setSelected(true);
    d.b_copyClick();
    ASSERT_EQ(d.scheme.count, 5);
    // The copy goes to the end, here index 4 after four items, and equals its source in each field
    // that the comparison covers.
    EXPECT_EQ(d.scheme.items[4], d.scheme.items[2]);
    EXPECT_EQ(d.lb_mlszh->item(4)->text(), d.lb_mlszh->item(2)->text());

    d.lb_mlszh->item(4)->setSelected(true);
    const tmlszh_fa before = d.scheme;
    d.b_modifyClick();  // two selected
    EXPECT_EQ(d.scheme, before);
    EXPECT_EQ(notes_.messages.back().text, "请先在上面列表中选中一个要修改的项目！");

    // With every slot taken, neither copying nor adding may write past the last one; the count
    // must stay as it is.
    d.prepare_edit(scheme("full", mlszh_item_slots));
    d.lb_mlszh->item(0)->setSelected(true);
    d.b_copyClick();
    d.b_addClick();
    EXPECT_EQ(d.scheme.count, mlszh_item_slots);
    EXPECT_EQ(notes_.messages.back().text, "每个方案最多100个项目，不能再添加。");
}

TEST_F(mlszh_set_test, formula_items_get_a_random_formula_for_the_indicator_range) {
    history(30);
    Tf_mlszh_set d;
    d.prepare_new();
    // The blanks in the code and around the caption are there on purpose; the stored item must
    // have neither.
    d.choose_indicator = [] { return Tf_mlszh_set::indicator_choice{"z_h z", " 和值 "}; };
    // Hands back the range it is offered, so the checks below see the default limits the editor
    // works out itself.
    d.choose_range = [](std::int32_t lo, std::int32_t hi, bool) {
        return std::optional<std::pair<std::int32_t, std::int32_t>>{{lo, hi}};
    };
    d.rb_zbdz->setChecked(true);
    d.rb_gss->setChecked(true);
    // Adding the same indicator twice must give two different formulas, since each one is drawn at
    // random.
    d.b_addClick();
    d.b_addClick();
    ASSERT_EQ(d.scheme.count, 2);
    const tmlszh_fa_data& it = d.scheme.items[0];
    EXPECT_EQ(it.zb_code, "z_hz");
    EXPECT_EQ(it.zb_caption, "和值");
    EXPECT_EQ(it.category, 3);
    EXPECT_EQ(it.method, 1);
    // the range opens at every sum a ticket of 000..999 takes, 0..27, not the
    // history's narrower lowest to highest
    const std::int32_t lo = 0, hi = 27;
    EXPECT_EQ(it.qz_from, lo);
    EXPECT_EQ(it.qz_to, hi);
    // The remainder keeps the random formula inside the range: 27 - 0 + 1 = 28, so the part before
    // it is reduced to 0 to 27 and then moved up by the lower limit. The text ends in %28+0.
    EXPECT_TRUE(it.gs_code.ends_with(")%" + std::to_string(hi - lo + 1) + "+" + std::to_string(lo))) << it.gs_code;
    EXPECT_NE(d.scheme.items[0].gs_code, d.scheme.items[1].gs_code);
    EXPECT_EQ(notes_.messages.front().text, "系统将随机产生公式算法中的公式代码，用户如需自己写公式可在产生之后进行修改。");

    // 修改 to an indicator category on a whole-number item: refused
    d.prepare_edit(scheme("s", 1));
    d.lb_mlszh->item(0)->setSelected(true);
    d.rb_zbsz->setChecked(true);
    const tmlszh_fa before = d.scheme;
    d.b_modifyClick();
    // The item has no indicator code to work with, so the change of category is refused as a whole
    // and no field is altered.
    EXPECT_EQ(d.scheme, before);
    EXPECT_EQ(notes_.messages.back().text, "该项目没有指标，不能改为指标杀值或指标定值；请删除后用“添加”选择指标。");
}

TEST_F(mlszh_set_test, screenshots_on_the_shipped_history) {
    // This one makes pictures to look at and compares none of them, so it runs only when a target
    // folder is given.
    const QByteArray dir = qgetenv("LUVARO_SCREENSHOT_DIR");
    if (dir.isEmpty()) GTEST_SKIP() << "LUVARO_SCREENSHOT_DIR not set";
    working_draw_data.SetFileName(test::shipped_file("database/basedata0.rec"));
    ASSERT_TRUE(working_draw_data.Open());
    working_draw_data.Last();
    magic_key_formulas = {"z_hz", "z_hz", "z_hz", "z_hz"};
    predict_colors = {windows_colour(251, 183, 166), windows_colour(197, 252, 241), windows_colour(157, 165, 255),
                      windows_colour(254, 248, 126), windows_colour(254, 121, 255)};  // as at start-up
    tmlszh_fa s = scheme("四魔力加公式", 4);
    // Takes the next free slot and raises the count in one step. The result is four built-in items
    // and one formula item on an indicator, so both kinds appear in a picture.
    tmlszh_fa_data& f = s.items[static_cast<std::size_t>(s.count++)];
    f.category = 3;
    f.method = 1;
    f.gs_code = "(z_num1+ref(z_num2,1))%10";
    f.zb_code = "z_num1";
    f.zb_caption = "百位";
    f.qz_to = 9;
    f.enabled = true;
    mlszh_fa_list = {s, scheme("乙", 2)};
    Tf_predict& w = window();
    w.resize(1280, 760);
    w.show();
    w.WMDataChanged();
    w.current_scheme = 0;
    w.relist_schemes();
    w.cb_mlszh_showzbz->setChecked(true);
    const QString d = QString::fromLocal8Bit(dir);
    w.grab().save(QDir(d).filePath("predict_mlszh.png"));
    w.pc_predict->setCurrentWidget(w.ts_mldz);
    // Started explicitly, so the grid is filled before the picture is taken.
    w.b_mldz_startClick();
    w.grab().save(QDir(d).filePath("predict_mldz.png"));
    w.pc_predict->setCurrentWidget(w.ts_dz);
    w.b_dz_startClick();
    w.grab().save(QDir(d).filePath("predict_dz.png"));
    w.f_mlszh_set->prepare_edit(s);
    w.f_mlszh_set->resize(820, 520);
    w.f_mlszh_set->show();
    w.f_mlszh_set->grab().save(QDir(d).filePath("predict_editor.png"));
    w.f_mlszh_set->hide();

    // 当前方案形成条件 of the break page: the dialog with scheme 1's forecast
    w.show_fwfs = [&](Tf_fwfs& f) {
        f.show();
        f.grab().save(QDir(d).filePath("predict_fwfs.png"));
        f.hide();
        // Answering false cancels the dialog, so taking the picture adds no condition.
        return false;
    };
    w.popup_col = 4;
    w.n_dz_tjClick();

    // 历史容错 of the dan page in the analysis view
    auto view = std::make_unique<Tf_zbpxz>(nullptr);
    // The global only borrows the view; the unique_ptr still owns it.
    f_zbpxz = view.get();
    w.series_view = [&](const std::string& caption, std::int32_t lo, std::int32_t hi) {
        view->qz_from = lo;
        view->qz_to = hi;
        view->zb_name = QString::fromStdString(caption);
        view->setWindowTitle(view->zb_name);
        // Loading and grabbing happen inside the hook, because the history holds the series only
        // while it runs. The limits and the name are set before the load.
        view->LoadIndicator();
        view->resize(1280, 760);
        view->show();
        view->grab().save(QDir(d).filePath("predict_mldz_history.png"));
        view->hide();
    };
    w.pc_predict->setCurrentWidget(w.ts_mldz);
    w.b_mldz_startClick();
    w.b_mldz_history_rcClick();
    // Cleared while the view still exists, so the global does not point to a destroyed widget
    // after the test ends.
    f_zbpxz = nullptr;
}

}  // namespace
}  // namespace luvaro
