// Long work goes through the one job runner: every command of the runner's
// table, driven as a user drives it, runs its work on a worker the runner
// started, never on the window thread; a stop pressed while it works leaves
// everything as it was; a finished run reports progress up to its total and
// gives what the synchronous path gave.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWheelEvent>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <thread>
#include <string>
#include <vector>

#include "analysis/analysis_globals.h"
#include "app/ui/ticket_values_walk.h"
#include "combination/combination_globals.h"
#include "combination/condition_search_table.h"
#include "combination/condition_tables.h"
#include "combination/condition_tables_edit.h"
#include "combination/ui/condition_set_commands.h"
#include "combination/ui/custom_conditions_page.h"
#include "combination/ui/result_tools_dialogs.h"
#include "combination/ui/tf_searchcond.h"
#include "combination/ui/tf_zh.h"
#include "dankill/ui/tf_tdsh.h"
#include "data/data_globals.h"
#include "forecast/recommendation.h"
#include "forecast/ui/tf_bh.h"
#include "forecast/ui/tf_bh_search_set.h"
#include "forecast/ui/tf_dztj_yh.h"
#include "forecast/ui/tf_predict.h"
#include "forecast/ui/tf_zhgl.h"
#include "forecast/ui/tf_zntj.h"
#include "indicators/candidate_values.h"
#include "platform/background_job.h"
#include "platform/text_codec.h"
#include "platform/ui/desktop_open.h"
#include "platform/ui/ui_job.h"
#include "shell/shell_globals.h"
#include "shell/user_config.h"
#include "shell/user_data_stores.h"
#include "support/fc3d_history.h"
#include "support/test_support.h"
#include "support/ui/modal_dialogs.h"

namespace luvaro {
namespace {

// Draws of three digits, issues 1, 2, ...; the history stands on the last.
void set_draws(std::initializer_list<std::array<std::int32_t, 3>> draws) {
    working_draw_data.Clear(false);
    std::int32_t issue = 0;
    for (const auto& d : draws) {
        working_draw_data.Append();
        working_draw_data.SetFieldValue(0, ++issue);
        for (int i = 0; i < 3; ++i) working_draw_data.SetFieldValue(i + 1, d[static_cast<std::size_t>(i)]);
    }
    working_draw_data.Last();
}

// n draws: draw k is k % 10, 3k % 10, (7k + 1) % 10, issues 2024001 on.
void digit_history(int n) { test::fill_digit_draws(n); }

class long_work_test : public test::program_folder_test {
protected:
    void SetUp() override {
        program_folder_test::SetUp();
        test::use_fc3d_game();
        reset_user_data_stores();
        current_game = 0;
        has_extra = 0;
        saved_game_ = game_table[0];
        game_table[0].name = "福彩3D";
        game_table[0].kind = 0;
        game_table[0].main_label = "位";
        game_table[0].extra_count = 0;
        tdsh_panel_settings = default_panel_settings();
        saved_opener_ = desktop_url_opener;
        saved_workbook_path_ = dankill_workbook_path;
        clear_long_work_runs();
        long_job_watcher = {};
    }
    void TearDown() override {
        test::settle_modal_waiters();
        long_job_watcher = {};
        desktop_url_opener = saved_opener_;
        dankill_workbook_path = saved_workbook_path_;
        game_table[0] = saved_game_;
        program_folder_test::TearDown();
    }

    // What each command left where a user would look: empty when it changed
    // nothing (a stopped run must leave this empty).
    using outcome = std::vector<std::string>;

    // 预测集锦 → 魔力定杀 → 形成条件组: a number kill and an indicator kill of
    // the sum; the group dialog answers OK, the group lands in rizu's list.
    outcome magic_group() {
        digit_history(40);
        tmlszh_fa s;
        s.fa_name = "甲";
        for (int i = 0; i < 2; ++i) {
            tmlszh_fa_data& d = s.items[static_cast<std::size_t>(s.count++)];
            d.method = 1;
            d.gs_code = "5";
            d.qz_from = 0;
            d.qz_to = 27;
            d.enabled = true;
            d.category = i == 0 ? 0 : 1;
            d.zb_code = i == 0 ? "" : "z_hz";
            d.zb_caption = i == 0 ? "全码" : "和值";
        }
        mlszh_fa_list = {s};
        Tf_predict w(nullptr);
        w.resize(1200, 700);
        w.WMDataChanged();
        w.current_scheme = 0;
        w.relist_schemes();
        w.b_mlszh_startClick();
        outcome out;
        w.group_dialog = [&](std::vector<group_member> members) -> std::optional<condition_group> {
            for (const group_member& m : members) {
                std::string values;
                for (const std::int32_t v : m.values) values += std::to_string(v) + ",";
                out.push_back(m.name + ":" + m.code + ":" + values);
            }
            return std::nullopt;
        };
        const std::size_t told = notes_.messages.size();
        w.b_mlszh_tjzClick();
        for (std::size_t i = told; i < notes_.messages.size(); ++i) out.push_back("told: " + notes_.messages[i].text);
        return out;
    }

    // 智能推荐 → 历史验证 of two bets over issues 3..4 (lucky 0, seed 0: bet
    // k is the draw k back); what the result window shows. The window is
    // answered when it shows, waited for only where the run is not stopped.
    outcome history_check(bool stopped = false) {
        set_draws({{1, 2, 3}, {1, 2, 5}, {1, 2, 9}, {7, 2, 3}, {7, 2, 4}, {0, 0, 0}});
        Tf_zntj w;
        w.show();
        w.schemes()[0] = {0, 0};
        w.e_tjzs->setValue(2);
        outcome out;
        auto answer_hint = [&out](QWidget* h) {
            out.push_back(h->windowTitle().toStdString());
            out.push_back(qobject_cast<Tf_hint*>(h)->m_hint->toPlainText().toStdString());
            h->close();
        };
        QTimer look;
        look.setInterval(10);
        QObject::connect(&look, &QTimer::timeout, [&] {
            if (auto* h = qobject_cast<Tf_hint*>(QApplication::activeModalWidget())) answer_hint(h);
        });
        test::when_modal([&](QWidget* d) {
            auto* fw = qobject_cast<Tf_history_check_fw*>(d);
            ASSERT_NE(fw, nullptr);
            fw->cb_from->setCurrentIndex(2);
            fw->cb_to->setCurrentIndex(3);
            if (stopped)
                look.start();
            else
                test::when_modal(answer_hint);
            fw->accept();
        });
        w.b_historyClick();
        test::settle_modal_waiters();
        return out;
    }

    // 单注推荐方案优化 → 开始优化: lucky 8, one bet an issue, from seed 1, for
    // three hits at issue 3; the seed found and what was asked.
    outcome scheme_search() {
        set_draws({{4, 5, 6}, {1, 2, 3}, {1, 2, 0}});
        rebuild_zntj_tables();
        Tf_dztj_yh w;
        w.lucky = 8;
        w.bets = 1;
        w.draw_seed = [](std::int32_t, std::int32_t) { return 1; };
        w.show();
        test::when_modal([](QWidget* d) {
            auto* s = qobject_cast<Tf_dztj_set*>(d);
            ASSERT_NE(s, nullptr);
            s->cb_from->setCurrentText("3");
            s->cb_to->setCurrentText("3");
            s->cb_hmzc->setCurrentText("3");
            s->cb_tj_sign->setCurrentText(">=");
            s->e_tj_zs->setValue(1);
            s->b_add->click();
        });
        w.b_addClick();
        test::settle_modal_waiters();
        const std::size_t asked = notes_.questions.size();
        notes_.answer = false;
        w.b_yhClick();
        outcome out;
        if (w.result_seed() != -1) out.push_back("seed " + std::to_string(w.result_seed()));
        for (std::size_t i = asked; i < notes_.questions.size(); ++i) out.push_back("asked: " + notes_.questions[i].text);
        return out;
    }

    // 提胆与杀号 → 不定位杀号 → 导出杀号数据: the workbook written and opened.
    outcome kill_data_export() {
        digit_history(12);
        Tf_tdsh w(nullptr);
        w.resize(1200, 700);
        w.show();
        dankill_panel& hmsh = w.panel(panel_kind::hmsh);
        EXPECT_TRUE(hmsh.result.has_value());
        outcome out;
        desktop_url_opener = [&](const QUrl& u) {
            out.push_back("opened " + u.toLocalFile().toStdString());
            return true;
        };
        const std::string file = path("out.xlsx");
        std::filesystem::remove(file);
        dankill_workbook_path = [&](const std::string&) { return file; };
        hmsh.b_export->click();
        if (std::filesystem::exists(file)) out.push_back("written");
        return out;
    }

    // A custom condition of rizu: code taking the values listed.
    static void add_condition(const std::string& code, std::vector<std::int32_t> values) {
        EXPECT_TRUE(append_formula_condition(editable_main_conditions(), {code, code, false, values}));
    }
    // rizu's conditions of a driver, emptied again as it returns: what the
    // command itself added stays to be seen by the test.
    struct driver_conditions {
        driver_conditions() { reset_combination_globals(); }
        ~driver_conditions() { reset_combination_globals(); }
    };

    // 常规过滤 over 12 draws with 百位 = 1: the 100 bets of the list.
    outcome regular_filter() {
        digit_history(12);
        const driver_conditions conditions;
        combination_count = 0;
        Tf_zh w(nullptr);
        add_condition("z_num1", {1});
        w.reload_condition_pages();
        w.b_filter->click();
        if (combination_count == 0) return {};
        return {"bets " + std::to_string(combination_count)};
    }

    // 过滤操作 → 滤除详单 with 百位 = 1 (900 of 1000 removed): the report
    // written and opened.
    outcome elimination_report() {
        digit_history(12);
        const driver_conditions conditions;
        Tf_zh w(nullptr);
        add_condition("z_num1", {1});
        w.reload_condition_pages();
        outcome out;
        w.set_commands->open_text_file = [&out](const QString& file) { out.push_back("opened " + file.toStdString()); };
        for (QAction* a : w.pm_gl->actions())
            if (a->objectName() == "n_lcxd") a->trigger();
        return out;
    }

    // 自定义指标 → 排序, from fewest removed to most: 十位 in 0..4 (500)
    // before 百位 = 1 (900); the order when it changed.
    outcome custom_sort() {
        digit_history(12);
        const driver_conditions conditions;
        Tf_zh w(nullptr);
        add_condition("z_num1", {1});
        add_condition("z_num2", {0, 1, 2, 3, 4});
        w.reload_condition_pages();
        test::when_modal([](QWidget* d) {
            auto* box = qobject_cast<QMessageBox*>(d);
            ASSERT_NE(box, nullptr);
            box->button(QMessageBox::No)->click();
        });
        w.ts_zh_selfzb->N27->trigger();
        test::settle_modal_waiters();
        if (selfzb_conds.count != 2 || selfzb_conds.row(1).code == "z_num1") return {};
        return {selfzb_conds.row(1).code, selfzb_conds.row(2).code};
    }

    // A hand-over to the filter asks for the values an indicator takes over
    // every ticket, none kept for this history yet, as the program asks
    // (its walk installed as the main window installs it).
    outcome ticket_values() {
        digit_history(40);
        install_ticket_values_walk();
        struct uninstall {
            ~uninstall() { set_candidate_values_walker({}); }
        } at_end;
        try {
            // tens of the first digit and the last: 100 values over the 1000 tickets
            return {"values " + std::to_string(candidate_values("z_num1*100+z_num3").size())};
        } catch (const error&) {
            return {};  // stopped: nothing kept, the hand-over goes no further
        }
    }

    // 追号攻略: a 不定位胆码 item (3 numbers, 3 issues, formula 3581) run
    // over 40 draws as it is chosen; the report's title and formula lines.
    outcome chase_plan() {
        digit_history(40);
        tzhgl_ssjh_item_data& it = ssjh_items.items[0];
        it.str_ssjh_mm = "胆码";
        it.str_ssjh_item_type = "不定位胆码";
        it.a_str_ssjh_gs[0] = "3581";
        it.i_ssjh_hmgs = 3;
        it.i_ssjh_zq = 3;
        it.i_ssjh_qs = 20;
        Tf_zhgl w(nullptr);
        w.resize(1200, 700);
        w.WMGameChanged();
        w.select_item(0);
        const QStringList lines = w.m_ssjh->toPlainText().split('\n');
        if (lines.size() < 3) return {};
        return {lines[0].toStdString(), lines[2].toStdString()};
    }

    // The kill search's settings: limit 2, parameters 1..2, from the third draw on.
    static void answer_kill_settings() {
        test::when_modal([](QWidget* d) {
            auto* set = qobject_cast<Tf_bh_search_set*>(d);
            ASSERT_NE(set, nullptr);
            set->combo_cs->setEditText("2");
            set->combo_param_from->setEditText("1");
            set->combo_param->setEditText("2");
            set->combo_qsfrom->setCurrentIndex(2);
            set->Button1->click();
        });
    }

    // Whether the last run of command noted ran on the runner's worker.
    static bool ran_on_worker(std::string_view command) {
        bool on_worker = false;
        for (const long_work_run& r : long_work_runs())
            if (r.command == command) on_worker = r.on_runner_worker;
        return on_worker;
    }

    // The kill window over the working history as it stands; for 胆变荐杀
    // with 150 dan formulas that give 1.
    static void show_kill_window(Tf_bh& w, bool dan) {
        w.source = [] {
            std::vector<draw_record> draws;
            for (std::int32_t r = 1; r <= working_draw_data.RecordCount(); ++r) draws.push_back(working_draw_data.Record(r));
            return draws;
        };
        if (dan) w.dan_formulas = [] { return std::vector<std::string>(150, "1"); };
        w.FormShow();
    }

    // 数据变换荐杀 → 变换荐杀 or 胆变荐杀 over 12 draws: limit 2, parameters
    // 1..2, from the third draw on; the report opened, the history left whole.
    outcome kill_search(bool dan) {
        digit_history(12);
        bh_style = 0;
        Tf_bh w;
        show_kill_window(w, dan);
        outcome out;
        desktop_url_opener = [&](const QUrl& u) {
            out.push_back("opened " + std::filesystem::path(u.toLocalFile().toStdString()).filename().string());
            return true;
        };
        answer_kill_settings();
        working_draw_data.SetRecNo(4);
        if (dan)
            w.b_wjjsClick();
        else
            w.b_zntjClick();
        test::settle_modal_waiters();
        if (working_draw_data.RecordCount() != 12 || working_draw_data.RecNo() != 4) out.push_back("history changed");
        bh_style = 0;
        transform_map_data.Clear(false);
        return out;
    }

    // 极限条件搜索 over draws whose first numbers are 1,1,1,2,3,3,1 (issues
    // 2024001..), its list of indicators 首位, only the indicator itself ticked,
    // the search range records 3..6.
    std::unique_ptr<Tf_searchcond> searchcond(outcome& out) {
        working_draw_data.Clear(false);
        std::int32_t issue = 2024000;
        for (const std::int32_t n : {1, 1, 1, 2, 3, 3, 1}) {
            working_draw_data.Append();
            working_draw_data.SetFieldValue(0, ++issue);
            working_draw_data.SetFieldValue(1, n);
        }
        working_draw_data.Last();
        auto w = std::make_unique<Tf_searchcond>();
        w->open_text_file = [&out](const QString& file) {
            out.push_back("opened " + std::filesystem::path(file.toStdString()).filename().string());
        };
        w->refill_issue_combos();
        w->m_searchcond->setPlainText("首位    z_num1");
        for (QCheckBox* b : w->feature_boxes()) b->setChecked(b == w->cb_tx_zb);
        w->cb_startfrom->setCurrentIndex(2);
        w->cb_to->setCurrentIndex(5);
        return w;
    }

    // 开始搜索: records 3..6 hold 1,2,3,3, so 首位 takes 1 and 2.
    outcome condition_search() {
        outcome out;
        const auto w = searchcond(out);
        w->b_searchClick();
        for (const std::string& line : w->fitting_lines()) out.push_back(line);
        return out;
    }

    // 优化整理 at 20 points: 首位 is 1 in 4 of the 7 draws, about 24 points
    // above a third, and goes; a constant stays. What the list became, when
    // it changed.
    outcome condition_tidy() {
        outcome out;
        const auto w = searchcond(out);
        const std::vector<found_condition> rows{{"首位", "z_num1", {1}}, {"常数", "z_num1*0", {0}}};
        store_search_rows(search_conds, rows);
        for (const found_condition& r : rows) w->m_fitcond->addItem(QString::fromStdString(fitting_line(r)));
        test::when_modal([](QWidget* d) {
            auto* y = qobject_cast<Tf_yhzl*>(d);
            ASSERT_NE(y, nullptr);
            y->e_uplimit->setValue(20);
            y->Button1->click();
        });
        w->b_yhzlClick();
        test::settle_modal_waiters();
        if (search_conds.count == 2 && w->m_fitcond->count() == 2) return out;
        for (const std::string& line : w->fitting_lines()) out.push_back(line);
        out.push_back("rows " + std::to_string(search_conds.count));
        return out;
    }

    // 历史验证's dialog answered with the issues from..to, without 优化整理.
    static void answer_verification(const char* from, const char* to) {
        test::when_modal([from, to](QWidget* d) {
            auto* p = qobject_cast<Tf_history_param*>(d);
            ASSERT_NE(p, nullptr);
            p->cb_startfrom->setCurrentText(from);
            p->cb_to->setCurrentText(to);
            p->cb_yhzl->setChecked(false);
            p->b_ok->click();
        });
    }

    // 历史验证 of issue 2024006: records 3..6 give 首位 1 and 2, and 2024007
    // drew 1: one condition, right. The report written and opened.
    outcome condition_verification() {
        outcome out;
        const auto w = searchcond(out);
        std::filesystem::remove(path("特殊条件搜索历史验证结果.txt"));
        answer_verification("2024006", "2024006");
        w->b_hitoryClick();
        test::settle_modal_waiters();
        if (std::filesystem::exists(path("特殊条件搜索历史验证结果.txt")))
            out.push_back(gbk_to_utf8(read_bytes("特殊条件搜索历史验证结果.txt")));
        for (const std::string& line : w->fitting_lines()) out.push_back(line);
        return out;
    }

    // Each command's driver; with true, the run is to be stopped (nothing waited for).
    std::map<std::string_view, std::function<outcome(bool)>> drivers() {
        return {{long_work::magic_group, [this](bool) { return magic_group(); }},
                {long_work::history_check, [this](bool stopped) { return history_check(stopped); }},
                {long_work::scheme_search, [this](bool) { return scheme_search(); }},
                {long_work::kill_data_export, [this](bool) { return kill_data_export(); }},
                {long_work::regular_filter, [this](bool) { return regular_filter(); }},
                {long_work::elimination_report, [this](bool) { return elimination_report(); }},
                {long_work::custom_sort, [this](bool) { return custom_sort(); }},
                {long_work::chase_plan, [this](bool) { return chase_plan(); }},
                {long_work::transform_kill, [this](bool) { return kill_search(false); }},
                {long_work::dan_kill, [this](bool) { return kill_search(true); }},
                {long_work::condition_search, [this](bool) { return condition_search(); }},
                {long_work::condition_tidy, [this](bool) { return condition_tidy(); }},
                {long_work::condition_verification, [this](bool) { return condition_verification(); }},
                {long_work::ticket_values, [this](bool) { return ticket_values(); }}};
    }

    tcpstyle saved_game_;
    std::function<bool(const QUrl&)> saved_opener_;
    std::function<std::string(const std::string&)> saved_workbook_path_;
};

// The rule of the runner's table: a command listed there that ran its work
// on the window thread, or not through the runner at all, fails here.
TEST_F(long_work_test, every_listed_command_runs_its_work_on_the_runners_worker) {
    const auto all = drivers();
    for (const std::string_view command : long_work_commands) {
        SCOPED_TRACE(std::string(command));
        const auto it = all.find(command);
        ASSERT_NE(it, all.end()) << "a long command without a driver in this test";
        clear_long_work_runs();
        const outcome out = it->second(false);
        EXPECT_FALSE(out.empty());
        bool on_worker = false;
        for (const long_work_run& r : long_work_runs()) {
            if (r.command != command) continue;
            EXPECT_TRUE(r.on_runner_worker);
            on_worker = on_worker || r.on_runner_worker;
        }
        EXPECT_TRUE(on_worker) << "its work did not go through the job runner";
    }
}

// What each command gives through the runner: worked out by hand, the same
// the commands gave when they ran on the window thread.
TEST_F(long_work_test, a_finished_run_gives_the_synchronous_result_and_its_progress_reaches_the_total) {
    std::map<std::string, std::pair<std::uint64_t, std::uint64_t>> last_progress;
    long_job_watcher.ended = [&](std::string_view command, wait_job_control& c) {
        last_progress[std::string(command)] = {c.done.load(), c.total.load()};
    };
    // The kill of 5 as a number; the sum of three digits runs 0..27, 5 removed.
    std::string sums;
    for (int v = 0; v <= 27; ++v)
        if (v != 5) sums += std::to_string(v) + ",";
    EXPECT_EQ(magic_group(), (outcome{"号码<5>是否滤除(结果:0代表滤除,1代表保留):e_whzh(0,1,5):0,", "和值:z_hz:" + sums}));
    // Issue 3 (129): bets 125, 123 give two hits each; issue 4 (723): 129, 125 one each.
    EXPECT_EQ(history_check(), (outcome{"历史验证结果（预测期范围从3期至4期)", "中出号码2个,共2注\n中出号码1个,共2注\n"}));
    EXPECT_EQ(scheme_search(), (outcome{"seed 5", "asked: 搜索成功，现在是否用新搜索到的结果优化当前方案？"}));
    EXPECT_EQ(kill_data_export(), (outcome{"opened " + path("out.xlsx"), "written"}));
    // 百位 = 1: 100 of the 1000 bets; alone it removes 900, 十位 in 0..4 removes 500
    EXPECT_EQ(regular_filter(), outcome{"bets 100"});
    EXPECT_EQ(elimination_report(), outcome{"opened " + path("database/condlcgs.txt")});
    EXPECT_EQ(custom_sort(), (outcome{"z_num2", "z_num1"}));
    EXPECT_EQ(chase_plan(), (outcome{"【福彩3D】预测 <不定位胆码> 定3码 3期计划", "当前使用的公式:3581"}));
    EXPECT_EQ(kill_search(false), outcome{"opened 智能荐杀结果（源于数据变换）.txt"});
    EXPECT_EQ(kill_search(true), outcome{"opened 胆变荐杀结果（源于数据变换及胆变挖掘）.txt"});
    EXPECT_EQ(condition_search(), outcome{"首位    z_num1    取值:1,2"});
    EXPECT_EQ(condition_tidy(), (outcome{"常数    z_num1*0    取值:0", "rows 1"}));
    EXPECT_EQ(condition_verification(),
              (outcome{"opened 特殊条件搜索历史验证结果.txt",
                       "预测2024007期 共   1个条件,其中错误条件   0个,正确条件   1个\r\n\r\n上述结果依据以下指标搜索得出:\r\n"
                       "首位    z_num1\r\n",
                       "首位    z_num1    取值:1,2---正确"}));
    EXPECT_EQ(ticket_values(), outcome{"values 100"});
    for (const std::string_view command : long_work_commands) {
        SCOPED_TRACE(std::string(command));
        const auto it = last_progress.find(std::string(command));
        ASSERT_NE(it, last_progress.end());
        // the search ends at the seed it finds, before its total
        EXPECT_GT(it->second.first, 0u);
        EXPECT_LE(it->second.first, it->second.second);
    }
}

// 取消 pressed as the work starts: nothing reaches the user, no group, no
// result window, no seed, no file.
TEST_F(long_work_test, a_stop_leaves_everything_as_it_was) {
    long_job_watcher.started = [](std::string_view, wait_job_control& c) { c.stop = true; };
    const auto all = drivers();
    for (const std::string_view command : long_work_commands) {
        SCOPED_TRACE(std::string(command));
        const std::int32_t groups = selfzb_conds.count;
        EXPECT_EQ(all.at(command)(true), outcome{});
        EXPECT_EQ(selfzb_conds.count, groups);
    }
}

// What a stop must leave as it was beside what each driver looks at: the
// working history, its records and its cursor.
struct shared_state {
    std::vector<std::vector<std::int32_t>> records;
    std::int32_t cursor = 0;
};
shared_state shared_state_now() {
    shared_state s;
    for (std::int32_t r = 1; r <= working_draw_data.RecordCount(); ++r) {
        const draw_record& d = working_draw_data.Record(r);
        s.records.emplace_back(std::begin(d.fields), std::end(d.fields));
    }
    s.cursor = working_draw_data.RecNo();
    return s;
}

// The player's input as the window system delivers it, counted where it
// reaches a widget (behind whatever the runner puts in its way).
class input_reaching final : public QObject {
public:
    input_reaching() { qApp->installEventFilter(this); }
    ~input_reaching() override { qApp->removeEventFilter(this); }
    int count = 0;

    // A click, a key, the wheel and the close box on every window but the wait window.
    static void use_every_window() {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top == f_formwait) continue;
            QTest::mouseClick(top, Qt::LeftButton);
            QTest::keyClick(top, Qt::Key_Return);
            QWheelEvent wheel(QPointF(1, 1), top->mapToGlobal(QPointF(1, 1)), QPoint(), QPoint(0, -120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QSpontaneKeyEvent::setSpontaneous(&wheel);
            qApp->notify(top, &wheel);
            QCloseEvent close;
            QSpontaneKeyEvent::setSpontaneous(&close);
            qApp->notify(top, &close);
        }
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        const QEvent::Type t = e->type();
        if (t == QEvent::MouseButtonPress || t == QEvent::KeyPress || t == QEvent::Wheel ||
            (t == QEvent::Close && e->spontaneous()))
            ++count;
        return false;
    }
};

// The rule of a stop, for every command of the runner's table: the player
// presses 取消 on the wait window while the work is under way (at the first
// progress it reports past its start, and again in a run of its own as it
// reports its total, its last step done but the work not yet returned); from
// then until the worker has returned the window says 正在停止… and stays up
// and modal, and no click, key, wheel or close reaches any window; then
// nothing has changed. A command without a driver here, or whose work
// reports no progress to stop at, fails.
TEST_F(long_work_test, a_stop_pressed_while_the_work_runs_holds_every_window_and_leaves_everything_as_it_was) {
    const auto all = drivers();
    for (const bool at_the_total : {false, true})
    for (const std::string_view command : long_work_commands) {
        SCOPED_TRACE(std::string(command) + (at_the_total ? " (at its total)" : " (past its start)"));
        const auto it = all.find(command);
        ASSERT_NE(it, all.end()) << "a long command without a driver in this test";
        // the driver's own setting up comes first: the state the command meets
        std::optional<shared_state> before;
        bool pressed = false, window_up = false, stopping_shown = false, held_at_the_end = true;
        int reached_while_stopping = 0;
        std::uint64_t pressed_at = 0, pressed_of = 0;
        input_reaching input;
        const auto on_window_thread = [](const std::function<void()>& f) {
            QMetaObject::invokeMethod(qApp, f, Qt::BlockingQueuedConnection);
        };
        // taken as the job that is stopped starts (a command may run a job before)
        long_job_watcher.started = [&](std::string_view, wait_job_control&) {
            if (!pressed) on_window_thread([&] { before = shared_state_now(); });
        };
        long_job_watcher.progressed = [&](std::string_view, wait_job_control& c) {
            if (pressed || c.done == 0 || (at_the_total && c.done < c.total)) return;
            pressed = true;
            pressed_at = c.done;
            pressed_of = c.total;
            // the player sees the window, then presses 取消
            for (int i = 0; i < 400 && !window_up; ++i) {
                on_window_thread([&] { window_up = f_formwait != nullptr && f_formwait->isVisible(); });
                if (!window_up) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            if (!window_up) return;
            on_window_thread([&] {
                QTest::mouseClick(f_formwait->b_stop, Qt::LeftButton);
                stopping_shown = f_formwait->isVisible() && f_formwait->isModal() && f_formwait->b_stop->isHidden() &&
                                 f_formwait->Label1->text() == "正在停止…";
                const int seen = input.count;
                input_reaching::use_every_window();
                reached_while_stopping += input.count - seen;
            });
        };
        long_job_watcher.ended = [&](std::string_view, wait_job_control&) {
            if (!pressed) return;
            // the work has returned; the worker has not yet
            on_window_thread([&] {
                const int seen = input.count;
                input_reaching::use_every_window();
                held_at_the_end = input.count == seen && f_formwait->isVisible();
            });
        };
        const outcome out = it->second(true);
        long_job_watcher = {};
        // the search for a seed ends at the seed it finds, before its total
        if (at_the_total && !pressed) continue;
        EXPECT_TRUE(pressed) << "its work reported no progress while under way: no stop was pressed in it";
        EXPECT_TRUE(window_up);
        EXPECT_GT(pressed_at, 0u);
        EXPECT_LE(pressed_at, pressed_of);
        EXPECT_TRUE(stopping_shown);
        EXPECT_EQ(reached_while_stopping, 0);
        EXPECT_TRUE(held_at_the_end);
        EXPECT_EQ(out, outcome{});
        ASSERT_TRUE(before.has_value());
        const shared_state after = shared_state_now();
        EXPECT_EQ(after.cursor, before->cursor);
        EXPECT_TRUE(after.records == before->records);
        EXPECT_FALSE(f_formwait->isVisible());
        // ended: input reaches the windows again
        const int seen = input.count;
        QWidget probe;
        probe.show();
        QTest::mouseClick(&probe, Qt::LeftButton);
        EXPECT_GT(input.count, seen);
    }
}

// The plan replay on both kinds of game: its work on the runner's worker; a
// stop while a new formula replays keeps the report, the bets and the plan of
// the run before; the next finished run shows its own.
TEST_F(long_work_test, a_stopped_replay_keeps_the_report_and_bets_of_the_run_before) {
    for (const bool lotto : {false, true}) {
        SCOPED_TRACE(lotto ? "双色球" : "福彩3D");
        if (lotto) {
            game_table[0].name = "双色球";
            game_table[0].kind = 1;
            test::use_ssq_zones();
            test::fill_ssq_draws(40);
        } else {
            digit_history(40);
        }
        reset_user_data_stores();
        tzhgl_ssjh_item_data& it = ssjh_items.items[0];
        it.str_ssjh_mm = "胆码";
        it.str_ssjh_item_type = "不定位胆码";
        it.a_str_ssjh_gs[0] = "3581";
        it.i_ssjh_hmgs = 3;
        it.i_ssjh_zq = 3;
        it.i_ssjh_qs = 20;
        long_job_watcher = {};
        clear_long_work_runs();
        Tf_zhgl w(nullptr);
        w.resize(1200, 700);
        w.WMGameChanged();
        w.select_item(0);
        const QString report = w.m_ssjh->toPlainText();
        const QString bets = w.m_zh_result->toPlainText();
        const std::vector<std::string> lines = w.last_run().lines;
        EXPECT_TRUE(report.startsWith(lotto ? "【双色球】预测 <不定位胆码> 定3码" : "【福彩3D】预测 <不定位胆码> 定3码"))
            << report.toStdString();
        EXPECT_NE(report.indexOf("当前使用的公式:3581"), -1);
        EXPECT_TRUE(ran_on_worker(long_work::chase_plan));

        long_job_watcher.started = [](std::string_view, wait_job_control& c) { c.stop = true; };
        w.e_ssjh_gs->setText("7");
        w.b_ssjh_applyClick();
        EXPECT_EQ(w.m_ssjh->toPlainText(), report);
        EXPECT_EQ(w.m_zh_result->toPlainText(), bets);
        EXPECT_EQ(w.last_run().lines, lines);

        long_job_watcher = {};
        w.b_ssjh_applyClick();
        EXPECT_NE(w.m_ssjh->toPlainText().indexOf("当前使用的公式:7"), -1);
    }
}

// On 双色球 a hand-over's walk over the 1,107,568 sets of six reds runs on the
// runner's worker, and the history stands as it stood: the largest red of six
// distinct reds is 6..33, their span 5..32.
TEST_F(long_work_test, on_ssq_the_ticket_value_walk_runs_on_the_runners_worker) {
    game_table[0].name = "双色球";
    game_table[0].kind = 1;
    test::use_ssq_zones();
    test::fill_ssq_draws(30);
    working_draw_data.SetRecNo(7);
    install_ticket_values_walk();
    struct uninstall {
        ~uninstall() { set_candidate_values_walker({}); }
    } at_end;
    clear_long_work_runs();
    const std::vector<std::string> codes{"z_num6", "z_num6-z_num1"};
    EXPECT_TRUE(keep_candidate_values(codes));
    EXPECT_TRUE(ran_on_worker(long_work::ticket_values));
    std::vector<std::int32_t> largest, span;
    for (std::int32_t v = 6; v <= 33; ++v) largest.push_back(v);
    for (std::int32_t v = 5; v <= 32; ++v) span.push_back(v);
    clear_long_work_runs();
    EXPECT_EQ(candidate_values("z_num6"), largest);
    EXPECT_EQ(candidate_values("z_num6-z_num1"), span);
    EXPECT_TRUE(long_work_runs().empty());  // kept: looked up, no walk
    EXPECT_EQ(working_draw_data.RecordCount(), 30);
    EXPECT_EQ(working_draw_data.RecNo(), 7);
}

// On 双色球 both kill searches and the condition search run their work on
// the runner's worker; the kill searches write their reports and leave the
// history as it was; the search puts the cursor back.
TEST_F(long_work_test, on_ssq_the_kill_searches_and_the_condition_search_run_on_the_runners_worker) {
    game_table[0].name = "双色球";
    game_table[0].kind = 1;
    test::use_ssq_zones();
    test::fill_ssq_draws(30);
    working_draw_data.SetRecNo(7);
    const draw_record seventh = working_draw_data.Record(7);
    for (const bool dan : {false, true}) {
        SCOPED_TRACE(dan ? "胆变荐杀" : "变换荐杀");
        bh_style = 0;
        Tf_bh w;
        show_kill_window(w, dan);
        std::vector<std::string> opened;
        desktop_url_opener = [&](const QUrl& u) {
            opened.push_back(std::filesystem::path(u.toLocalFile().toStdString()).filename().string());
            return true;
        };
        clear_long_work_runs();
        answer_kill_settings();
        if (dan)
            w.b_wjjsClick();
        else
            w.b_zntjClick();
        test::settle_modal_waiters();
        EXPECT_TRUE(ran_on_worker(dan ? long_work::dan_kill : long_work::transform_kill));
        EXPECT_EQ(opened, std::vector<std::string>{dan ? "胆变荐杀结果（源于数据变换及胆变挖掘）.txt" : "智能荐杀结果（源于数据变换）.txt"});
        EXPECT_EQ(working_draw_data.RecordCount(), 30);
        EXPECT_EQ(working_draw_data.RecNo(), 7);
        EXPECT_EQ(working_draw_data.Record(7).fields, seventh.fields);
        bh_style = 0;
        transform_map_data.Clear(false);
    }
    clear_long_work_runs();
    Tf_searchcond w;
    w.refill_issue_combos();
    w.m_searchcond->setPlainText("首红    z_num1");
    for (QCheckBox* b : w.feature_boxes()) b->setChecked(b == w.cb_tx_zb);
    w.rb_allqs->setChecked(true);
    w.b_searchClick();
    EXPECT_TRUE(ran_on_worker(long_work::condition_search));
    EXPECT_EQ(working_draw_data.RecNo(), 7);
}

// A stopped verification writes no report, chooses no range and leaves the
// list and the title as they were; the list of a search before stays.
TEST_F(long_work_test, a_stopped_verification_leaves_the_list_range_and_report_as_they_were) {
    outcome opened;
    const auto w = searchcond(opened);
    w->b_searchClick();
    const std::vector<std::string> found = w->fitting_lines();
    ASSERT_EQ(found, std::vector<std::string>{"首位    z_num1    取值:1,2"});
    w->cb_startfrom->setCurrentIndex(0);
    const std::string report = path("特殊条件搜索历史验证结果.txt");
    std::filesystem::remove(report);
    long_job_watcher.started = [](std::string_view, wait_job_control& c) { c.stop = true; };
    answer_verification("2024005", "2024006");
    w->b_hitoryClick();
    test::settle_modal_waiters();
    EXPECT_FALSE(std::filesystem::exists(report));
    EXPECT_EQ(opened, outcome{});
    EXPECT_EQ(w->fitting_lines(), found);
    EXPECT_EQ(w->cb_startfrom->currentText(), "2024001");
    EXPECT_EQ(w->cb_to->currentText(), "2024006");
    EXPECT_EQ(w->windowTitle(), "极限条件搜索");
}

}  // namespace
}  // namespace luvaro
