// The page 预测集锦: issue lists after a data change, the scheme list commands,
// the runs of the three pages into their grids, the right-click cell and the
// scheme editor's item commands.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QDir>
#include <QTest>

#include "combination/combination_globals.h"
#include "data/data_globals.h"
#include "forecast/prediction_analysis.h"
#include "forecast/ui/tf_mlszh_set.h"
#include "forecast/ui/tf_predict.h"
#include "indicators/formula_test_draws.h"
#include "shell/shell_globals.h"
#include "shell/user_data_stores.h"
#include "support/ui/modal_dialogs.h"

namespace luvaro {
namespace {

class predict_test : public test::formula_draws_test {
protected:
    void SetUp() override {
        formula_draws_test::SetUp();
        reset_user_data_stores();
        current_game = 0;
        game_table[0].name = "福彩3D";
        game_table[0].kind = 0;
    }
    void TearDown() override {
        test::settle_modal_waiters();
        window_.reset();
        formula_draws_test::TearDown();
    }

    static void history(int count) {
        working_draw_data.Clear(false);
        for (int k = 0; k < count; ++k) {
            working_draw_data.Append();
            working_draw_data.SetFieldValue(0, 2024001 + k);
            working_draw_data.SetFieldValue(1, k % 10);
            working_draw_data.SetFieldValue(2, (k * 3) % 10);
            working_draw_data.SetFieldValue(3, (k * 7 + 1) % 10);
        }
        working_draw_data.Last();
    }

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

    Tf_predict& window() {
        window_ = std::make_unique<Tf_predict>(nullptr);
        window_->resize(1200, 700);
        return *window_;
    }

    static std::vector<std::string> lines(QListWidget* l) {
        std::vector<std::string> out;
        for (int i = 0; i < l->count(); ++i) out.push_back(l->item(i)->text().toStdString());
        return out;
    }

    std::unique_ptr<Tf_predict> window_;
};

TEST_F(predict_test, a_data_change_lists_every_issue_and_starts_a_hundred_before_the_end) {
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
    EXPECT_EQ(w.current_scheme, -1);
    w.b_mlszh_modifyfaClick();
    w.N_mlszh_addacloneClick();
    ASSERT_EQ(notes_.messages.size(), 2u);
    EXPECT_EQ(notes_.messages[0].text, "请先在右边方案列表中选择要修改的方案，再点击修改。");
    EXPECT_EQ(notes_.messages[1].text, "请先在右边方案列表中选择要克隆的方案，再点击此处。");

    mlszh_fa_list = {scheme("甲", 1), scheme("乙", 2), scheme("丙", 3)};
    w.current_scheme = 0;
    w.relist_schemes();
    w.b_mlszh_upClick();  // the first: nothing
    EXPECT_EQ(mlszh_fa_list[0].fa_name, "甲");
    w.current_scheme = 2;
    w.relist_schemes();
    w.b_mlszh_downClick();  // the last: nothing
    EXPECT_EQ(mlszh_fa_list[2].fa_name, "丙");
    EXPECT_EQ(lines(w.clb_mlszh), (std::vector<std::string>{"1：妙算杀全码", "2：巧算杀全码", "3：智算杀全码"}));

    notes_.answer = false;
    w.b_mlszh_deleteClick();
    EXPECT_EQ(mlszh_fa_list.size(), 3u);
    notes_.answer = true;
    w.b_mlszh_deleteClick();
    ASSERT_EQ(mlszh_fa_list.size(), 2u);
    EXPECT_EQ(w.current_scheme, 1);
    EXPECT_EQ(lines(w.lb_mlszh), (std::vector<std::string>{"甲", "乙"}));
    EXPECT_EQ(w.lb_mlszh->currentRow(), 1);
    EXPECT_EQ(w.clb_mlszh->count(), 2);

    w.b_mlszh_upClick();
    EXPECT_EQ(lines(w.lb_mlszh), (std::vector<std::string>{"乙", "甲"}));
    EXPECT_EQ(w.current_scheme, 0);

    w.n_mlszh_clearClick();
    EXPECT_TRUE(mlszh_fa_list.empty());
    EXPECT_EQ(w.current_scheme, -1);
    EXPECT_EQ(w.clb_mlszh->count(), 0);
}

TEST_F(predict_test, a_tick_change_runs_the_scheme_into_the_grid) {
    history(40);
    mlszh_fa_list = {scheme("甲", 2)};
    Tf_predict& w = window();
    w.WMDataChanged();
    w.current_scheme = 0;
    w.relist_schemes();
    QAbstractItemModelTester tester(w.mlszh_model, QAbstractItemModelTester::FailureReportingMode::Warning);
    w.clb_mlszh->item(1)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(mlszh_fa_list[0].items[1].enabled);
    // 40 issues: start at index 0, every issue a row, one enabled item
    EXPECT_EQ(w.mlszh_model->columnCount(), 6);
    EXPECT_EQ(w.mlszh_model->rowCount(), 45);
    EXPECT_EQ(w.mlszh_model->index(41, 1).data().toString(), "预测期");
    EXPECT_TRUE(w.b_mlszh_tjz->isEnabled());
    EXPECT_EQ(working_draw_data.RecordCount(), 40);
}

TEST_F(predict_test, added_and_modified_schemes_come_back_from_the_editor_only_on_ok) {
    history(30);
    Tf_predict& w = window();
    w.WMDataChanged();
    bool accept = false;
    w.show_editor = [&](Tf_mlszh_set& d) {
        d.e_fa_name->setText("新方案");
        d.rb_mls->setChecked(true);
        d.cb_mlszh_index->setCurrentIndex(1);
        d.b_addClick();
        return accept;
    };
    w.b_mlszh_addfaClick();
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
    EXPECT_EQ(mlszh_fa_list.size(), 1u);
    EXPECT_EQ(mlszh_fa_list[0].count, 2);
}

TEST_F(predict_test, a_right_click_records_the_cell_the_popup_commands_read) {
    history(40);
    mlszh_fa_list = {scheme("甲", 3)};
    Tf_predict& w = window();
    w.show();
    w.WMDataChanged();
    w.current_scheme = 0;
    w.relist_schemes();
    w.b_mlszh_startClick();
    const QRect cell = w.sg_mlszh->visualRect(w.mlszh_model->index(2, 8));
    QTest::mouseClick(w.sg_mlszh->viewport(), Qt::RightButton, {}, cell.center());
    EXPECT_EQ(w.popup_col, 8);
    EXPECT_EQ(w.popup_row, 2);
    QTest::mouseClick(w.sg_mlszh->viewport(), Qt::LeftButton, {}, w.sg_mlszh->visualRect(w.mlszh_model->index(1, 4)).center());
    EXPECT_EQ(w.popup_col, 8);
    // column 8 is the second item's status: its forecast becomes the condition
    selfzb_conds.count = 0;
    notes_.answer = true;
    w.n_mlszh_tjClick();
    ASSERT_EQ(selfzb_conds.count, 1);
    const std::string v = w.mlszh_model->index(w.mlszh_model->rowCount() - 4, 7).data().toString().toStdString();
    EXPECT_EQ(selfzb_conds.row(1).code, "e_whzh(0,1," + v + ")");
    EXPECT_EQ(selfzb_conds.row(1).tolerant, 1);
    EXPECT_EQ(notes_.messages.back().text,
              "已将“2：杀全码”预测期的推荐数据转换成过滤条件，可在rizu中的自定义指标列表中查看。");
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
    w.group_dialog = [&](std::vector<group_member> members) -> std::optional<condition_group> {
        seen = members;
        if (!accept) return std::nullopt;
        condition_group g;
        g.caption = "组";
        g.members = std::move(members);
        return g;
    };
    selfzb_conds.count = 0;
    w.b_mldz_startClick();
    w.b_mldz_tjzClick();
    ASSERT_EQ(seen.size(), 6u);  // schemes 1 to 6
    EXPECT_EQ(selfzb_conds.count, 0);
    // the forecast row's dan text of scheme 2 is the member's group
    const std::string dan2 = w.mldz_model->index(w.mldz_model->rowCount() - 4, 9).data().toString().toStdString();
    EXPECT_EQ(seen[1].name, "3码胆组(" + dan2 + ")");
    EXPECT_EQ(seen[1].values, (std::vector<std::int32_t>{1, 2, 3}));
    // 当前方案形成条件: the scheme under the right-clicked column
    std::vector<std::string> handed;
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
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(selfzb_conds.count, 1);
    EXPECT_TRUE(selfzb_conds.row(1).code.starts_with("combine_cond(in(fw_ljfs(")) << selfzb_conds.row(1).code;
    EXPECT_EQ(notes_.messages.back().text,
              "该条件组已经设好，可在rizu的自定义指标条件列表中查看。如果点击rizu中的过滤按钮即可得到组号结果。");
}

TEST_F(predict_test, the_break_page_on_four_positions_shows_only_its_message) {
    history(40);
    use_game(4, 0, 9);
    Tf_predict& w = window();
    w.WMDataChanged();
    w.b_dz_startClick();
    EXPECT_EQ(w.dz_model->rowCount(), 1);
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text, "断组只适合数字三玩法，请选择合适的玩法，再查看此功能。");
}

// ---------------------------------------------------------------- editor

class mlszh_set_test : public predict_test {};

TEST_F(mlszh_set_test, item_commands_delete_copy_and_refuse_a_full_scheme) {
    history(30);
    Tf_mlszh_set d;
    d.prepare_edit(scheme("s", 5));
    for (int i = 0; i < 5; ++i) d.scheme.items[static_cast<std::size_t>(i)].qz_from = i;  // tell them apart
    d.DescribeItems();
    d.lb_mlszh->item(1)->setSelected(true);
    d.lb_mlszh->item(3)->setSelected(true);
    d.b_deleteClick();
    ASSERT_EQ(d.scheme.count, 3);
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
    EXPECT_EQ(d.scheme.items[4], d.scheme.items[2]);
    EXPECT_EQ(d.lb_mlszh->item(4)->text(), d.lb_mlszh->item(2)->text());

    d.lb_mlszh->item(4)->setSelected(true);
    const tmlszh_fa before = d.scheme;
    d.b_modifyClick();  // two selected
    EXPECT_EQ(d.scheme, before);
    EXPECT_EQ(notes_.messages.back().text, "请先在上面列表中选中一个要修改的项目！");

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
    d.choose_indicator = [] { return Tf_mlszh_set::indicator_choice{"z_h z", " 和值 "}; };
    d.choose_range = [](std::int32_t lo, std::int32_t hi, bool) {
        return std::optional<std::pair<std::int32_t, std::int32_t>>{{lo, hi}};
    };
    d.rb_zbdz->setChecked(true);
    d.rb_gss->setChecked(true);
    d.b_addClick();
    d.b_addClick();
    ASSERT_EQ(d.scheme.count, 2);
    const tmlszh_fa_data& it = d.scheme.items[0];
    EXPECT_EQ(it.zb_code, "z_hz");
    EXPECT_EQ(it.zb_caption, "和值");
    EXPECT_EQ(it.category, 3);
    EXPECT_EQ(it.method, 1);
    // the history's sums: (k + 3k + 7k + 1) mod 10 digits
    std::int32_t lo = 99, hi = -1;
    for (int k = 0; k < 30; ++k) {
        const int s = k % 10 + (k * 3) % 10 + (k * 7 + 1) % 10;
        lo = std::min(lo, s);
        hi = std::max(hi, s);
    }
    EXPECT_EQ(it.qz_from, lo);
    EXPECT_EQ(it.qz_to, hi);
    EXPECT_TRUE(it.gs_code.ends_with(")%" + std::to_string(hi - lo + 1) + "+" + std::to_string(lo))) << it.gs_code;
    EXPECT_NE(d.scheme.items[0].gs_code, d.scheme.items[1].gs_code);
    EXPECT_EQ(notes_.messages.front().text, "系统将随机产生公式算法中的公式代码，用户如需自己写公式可在产生之后进行修改。");

    // 修改 to an indicator category on a whole-number item: refused
    d.prepare_edit(scheme("s", 1));
    d.lb_mlszh->item(0)->setSelected(true);
    d.rb_zbsz->setChecked(true);
    const tmlszh_fa before = d.scheme;
    d.b_modifyClick();
    EXPECT_EQ(d.scheme, before);
    EXPECT_EQ(notes_.messages.back().text, "该项目没有指标，不能改为指标杀值或指标定值；请删除后用“添加”选择指标。");
}

TEST_F(mlszh_set_test, screenshots_on_the_shipped_history) {
    const QByteArray dir = qgetenv("LUVARO_SCREENSHOT_DIR");
    if (dir.isEmpty()) GTEST_SKIP() << "LUVARO_SCREENSHOT_DIR not set";
    working_draw_data.SetFileName(test::shipped_file("database/basedata0.rec"));
    ASSERT_TRUE(working_draw_data.Open());
    working_draw_data.Last();
    magic_key_formulas = {"z_hz", "z_hz", "z_hz", "z_hz"};
    predict_colors = {windows_colour(251, 183, 166), windows_colour(197, 252, 241), windows_colour(157, 165, 255),
                      windows_colour(254, 248, 126), windows_colour(254, 121, 255)};  // as at start-up
    tmlszh_fa s = scheme("四魔力加公式", 4);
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
    w.b_mldz_startClick();
    w.grab().save(QDir(d).filePath("predict_mldz.png"));
    w.pc_predict->setCurrentWidget(w.ts_dz);
    w.b_dz_startClick();
    w.grab().save(QDir(d).filePath("predict_dz.png"));
    w.f_mlszh_set->prepare_edit(s);
    w.f_mlszh_set->resize(820, 520);
    w.f_mlszh_set->show();
    w.f_mlszh_set->grab().save(QDir(d).filePath("predict_editor.png"));
}

}  // namespace
}  // namespace luvaro
