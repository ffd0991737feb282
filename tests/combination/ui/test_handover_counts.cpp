// Every hand-over to rizu removes exactly what it names, on 福彩3D, on
// 双色球 and on 福彩3D under the play way "23": a condition is made through
// the source's own window with kills or values the test chooses, it stands on
// the list its message names, 常规过滤 runs, and its count is held against a
// plain count of the tickets the condition names as the player reads it
// (000..999, 00..99 under "23", or the C(33,6) = 1,107,568 sets of six reds).
#include <gtest/gtest.h>

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "analysis/formula_hand_over.h"
#include "app/ui/more_charts_links.h"
#include "app/ui/recommendation_command.h"
#include "combination/combination_globals.h"
#include "combination/condition_tables_edit.h"
#include "combination/condition_groups.h"
#include "combination/condition_search_table.h"
#include "combination/ui/number_group_page.h"
#include "combination/ui/picker_dialogs.h"
#include "combination/ui/tf_searchcond.h"
#include "combination/ui/tf_zh.h"
#include "combination/ui/value_pickers.h"
#include "dankill/dankill_schemes.h"
#include "dankill/ui/tf_tdsh.h"
#include "data/data_globals.h"
#include "controls/ui/tf_moredb.h"
#include "data/game_records.h"
#include "forecast/ui/tf_predict.h"
#include "forecast/ui/tf_zhgl.h"
#include "forecast/ui/tf_zntj.h"
#include "platform/text_codec.h"
#include "shell/shell_globals.h"
#include "shell/user_config.h"
#include "shell/user_data_stores.h"
#include "support/fc3d_history.h"
#include "support/test_support.h"
#include "support/ui/modal_dialogs.h"
#include "trend/ui/chart_selection_dialogs.h"

namespace luvaro {
namespace {

using ticket = std::vector<int>;
using ticket_test = std::function<bool(const ticket&)>;

// The tickets of each game, enumerated once for the whole run.
const std::vector<ticket>& fc3d_tickets() {
    static const std::vector<ticket> all = [] {
        std::vector<ticket> t;
        for (int v = 0; v < 1000; ++v) t.push_back({v / 100, v / 10 % 10, v % 10});
        return t;
    }();
    return all;
}

const std::vector<ticket>& ssq_tickets() {
    static const std::vector<ticket> all = [] {
        std::vector<ticket> t;
        t.reserve(1107568);
        for (int a = 1; a <= 28; ++a)
            for (int b = a + 1; b <= 29; ++b)
                for (int c = b + 1; c <= 30; ++c)
                    for (int d = c + 1; d <= 31; ++d)
                        for (int e = d + 1; e <= 32; ++e)
                            for (int f = e + 1; f <= 33; ++f) t.push_back({a, b, c, d, e, f});
        return t;
    }();
    return all;
}

// 福彩3D under a play way of two positions ("23"): 00..99, 十位 then 个位.
const std::vector<ticket>& two_digit_tickets() {
    static const std::vector<ticket> all = [] {
        std::vector<ticket> t;
        for (int v = 0; v < 100; ++v) t.push_back({v / 10, v % 10});
        return t;
    }();
    return all;
}

enum class game_way { fc3d, ssq, fc3d_23 };

const std::vector<ticket>& tickets_of(game_way g) {
    return g == game_way::ssq ? ssq_tickets() : g == game_way::fc3d ? fc3d_tickets() : two_digit_tickets();
}

std::int64_t count_tickets(game_way g, const ticket_test& passes) {
    std::int64_t n = 0;
    for (const ticket& t : tickets_of(g)) n += passes(t) ? 1 : 0;
    return n;
}
std::int64_t count_tickets(bool ssq, const ticket_test& passes) {
    return count_tickets(ssq ? game_way::ssq : game_way::fc3d, passes);
}

int sum_of(const ticket& t) { return std::accumulate(t.begin(), t.end(), 0); }
bool holds(const ticket& t, int number) { return std::find(t.begin(), t.end(), number) != t.end(); }
bool none_of_values(int v, const std::vector<int>& killed) { return std::find(killed.begin(), killed.end(), v) == killed.end(); }
bool holds_one_of_each(const ticket& t, const std::vector<std::vector<int>>& groups) {
    return std::ranges::all_of(groups, [&t](const std::vector<int>& g) {
        return std::ranges::any_of(g, [&t](int n) { return holds(t, n); });
    });
}

class HandoverCounts : public test::program_folder_test {
protected:
    void SetUp() override {
        program_folder_test::SetUp();
        fc3d_ = shipped_game(0);
        tdsh_panel_settings = default_panel_settings();
        reset_user_data_stores();
    }
    void TearDown() override {
        test::settle_modal_waiters();
        close_windows();
        data_settings.games[static_cast<std::size_t>(current_game)].playway_site.clear();
        program_folder_test::TearDown();
    }

    // Every window of the sources and rizu closed, rizu's conditions emptied.
    void close_windows() {
        moredb_.reset();
        searchcond_.reset();
        predict_.reset();
        zhgl_.reset();
        tdsh_.reset();
        builder_.reset();
        reset_combination_globals();
    }

    // The game, 30 draws of it, an empty rizu.
    void use_game(bool ssq) { use_game(ssq ? game_way::ssq : game_way::fc3d); }
    void use_game(game_way g) {
        close_windows();
        combination_count = 0;
        const bool ssq = g == game_way::ssq;
        data_settings.games[static_cast<std::size_t>(current_game)].playway_site = g == game_way::fc3d_23 ? "23" : "";
        if (ssq) {
            game_table[current_game] = shipped_game(2);
            test::use_ssq_zones();
            test::fill_ssq_draws(30);
        } else {
            game_table[current_game] = fc3d_;
            test::use_fc3d_game();
            working_draw_data.Clear(false);
            for (int i = 0; i < 30; ++i) {
                working_draw_data.Append();
                working_draw_data.SetFieldValue(0, 2024001 + i);
                if (g == game_way::fc3d_23) {
                    // the working history holds the play way's positions in
                    // its order: 十位 and 个位 as z_num1 and z_num2, no third
                    working_draw_data.SetFieldValue(1, (i * 3) % 10);
                    working_draw_data.SetFieldValue(2, (i * 7) % 10);
                    working_draw_data.SetFieldValue(3, 0);
                } else {
                    working_draw_data.SetFieldValue(1, i % 10);
                    working_draw_data.SetFieldValue(2, (i * 3) % 10);
                    working_draw_data.SetFieldValue(3, (i * 7) % 10);
                }
            }
            if (g == game_way::fc3d_23) position_count = 2;
        }
        working_draw_data.Last();
        builder_ = std::make_unique<Tf_zh>(nullptr);
        builder_->OnGameChanged();
    }

    // 提胆与杀号 with the panel run on these formulas (scheme 1).
    dankill_panel& dankill_run(panel_kind p, const std::vector<std::string>& formulas) {
        dankill_panel& pn = tdsh_->panel(p);
        std::vector<std::string>& table = formula_table(p);
        for (std::size_t i = 0; i < formulas.size(); ++i) table[i] = formulas[i];
        pn.cb_fa->setCurrentIndex(0);
        pn.cb_gsgs->setEditText(QString::number(formulas.size()));
        EXPECT_TRUE(tdsh_->analyse(p));
        return pn;
    }
    void make_tdsh() {
        std::filesystem::create_directories(path("save/tdsh"));
        write_bytes("save/tdsh/xtjs_zb.txt", utf8_to_gbk("百位    z_num1\r\n和值    z_hz\r\n"));
        tdsh_ = std::make_unique<Tf_tdsh>(nullptr);
        tdsh_->resize(1200, 700);
    }
    void dankill_convert(panel_kind p) {
        notes_.answer = false;  // no tolerance
        if (p == panel_kind::xtjs) {
            for (QAction* a : tdsh_->panel(p).pm->actions())
                if (a->text() == QString::fromUtf8("预测转至过滤")) a->trigger();
            return;
        }
        auto* b = tdsh_->panel(p).sheet->findChild<QPushButton*>(QString("b_%1_convtocond").arg(panel_name(p)));
        ASSERT_NE(b, nullptr);
        QTest::mouseClick(b, Qt::LeftButton);
    }

public:
    // The sources, each making one condition through its window.
    void kill_numbers(bool, const std::vector<std::string>& kills) {
        make_tdsh();
        dankill_run(panel_kind::hmsh, kills);
        dankill_convert(panel_kind::hmsh);
    }
    void dan_numbers(bool, const std::vector<std::string>& dans) {
        make_tdsh();
        dankill_run(panel_kind::hmtd, dans);
        dankill_convert(panel_kind::hmtd);
    }
    void shape_kill(int indicator, const std::vector<std::string>& kills) {
        make_tdsh();
        dankill_panel& pn = tdsh_->panel(panel_kind::xtjs);
        pn.shapes->button(xtjs_zb_mode)->setChecked(true);
        pn.combo_xtjs_zb->setCurrentIndex(indicator);
        emit pn.combo_xtjs_zb->activated(indicator);
        dankill_run(panel_kind::xtjs, kills);
        dankill_convert(panel_kind::xtjs);
    }
    // 大底推荐's 形成条件 over the numbers of its memo (单选).
    void base_numbers(const QString& memo) {
        make_tdsh();
        dankill_panel& pn = tdsh_->panel(panel_kind::ddtj);
        pn.m_hm->setPlainText(memo);
        auto* b = pn.sheet->findChild<QPushButton*>(QString("b_%1_convtocond").arg(panel_name(panel_kind::ddtj)));
        ASSERT_NE(b, nullptr);
        b->setEnabled(true);
        notes_.answer = false;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // The shape panel's 过滤条件: the common indicator's values ticked in its pick list.
    void shape_pick(int indicator, const QString& value) {
        make_tdsh();
        dankill_panel& pn = tdsh_->panel(panel_kind::xtjs);
        pn.shapes->button(xtjs_zb_mode)->setChecked(true);
        pn.combo_xtjs_zb->setCurrentIndex(indicator);
        emit pn.combo_xtjs_zb->activated(indicator);
        bool answered = false;
        test::when_modal([&](QWidget* w) {
            auto* d = qobject_cast<Tf_xtqz*>(w);
            ASSERT_NE(d, nullptr);
            const auto found = d->cb_xtqz->findItems(value, Qt::MatchExactly);
            EXPECT_EQ(found.size(), 1) << value.toStdString();
            for (QListWidgetItem* i : found) i->setCheckState(Qt::Checked);
            answered = true;
            QTest::mouseClick(d->b_ok, Qt::LeftButton);
        });
        for (QAction* a : pn.pm->actions())
            if (a->text() == QString::fromUtf8("过滤条件")) a->trigger();
        EXPECT_TRUE(answered);
    }
    // An own kill set of the sum over lo..hi, a span the history reached.
    void own_kill(int lo, int hi, const std::vector<std::string>& kills) {
        make_tdsh();
        write_bytes("save/tdsh/hz.scs", "z_hz\r\nhz\r\n" + std::to_string(lo) + "\r\n" + std::to_string(hi) + "\r\n1\r\n");
        ASSERT_TRUE(tdsh_->load_kill_set(path("save/tdsh/hz.scs")));
        dankill_run(panel_kind::selfsh, kills);
        dankill_convert(panel_kind::selfsh);
    }
    // 魔力定杀组合: one item whose formula forecasts v, its range the
    // history's as the item editor sets it; 当前魔力定杀形成条件 on it.
    void magic(std::uint8_t category, const std::string& code, int v, int lo, int hi) {
        tmlszh_fa s;
        s.fa_name = "甲";
        tmlszh_fa_data& d = s.items[static_cast<std::size_t>(s.count++)];
        d.category = category;
        d.method = 1;
        d.gs_code = std::to_string(v);
        d.zb_code = code;
        d.zb_caption = code.empty() ? "全码" : code;
        d.qz_from = lo;
        d.qz_to = hi;
        d.enabled = true;
        mlszh_fa_list = {s};
        predict_ = std::make_unique<Tf_predict>(nullptr);
        predict_->resize(1200, 700);
        predict_->WMDataChanged();
        predict_->current_scheme = 0;
        predict_->relist_schemes();
        predict_->b_mlszh_startClick();
        predict_->popup_col = 5;  // the item's status column
        notes_.answer = false;
        predict_->n_mlszh_tjClick();
    }
    // 追号攻略: an indicator item killing its first n candidates; the killed
    // values are those its run lists first.
    std::vector<int> chase_kill(const std::string& type, int n) {
        tzhgl_ssjh_item_data& it = ssjh_items.items[0];
        it.str_ssjh_mm = "甲";
        it.str_ssjh_item_type = type;
        it.a_str_ssjh_gs[0] = "3581";
        it.i_ssjh_hmgs = n;
        it.i_ssjh_zq = 3;
        it.i_ssjh_qs = 20;
        it.b_ssjh_fix_qsq = 1;
        it.b_ssjh_style = 1;
        zhgl_ = std::make_unique<Tf_zhgl>(nullptr);
        zhgl_->resize(1200, 700);
        zhgl_->WMGameChanged();
        zhgl_->select_item(0);
        notes_.answer = false;
        zhgl_->b_condClick();
        const auto& l = zhgl_->last_run().lists.parts[0];
        if (!l) return {};
        return {l->begin(), l->begin() + std::min<std::ptrdiff_t>(n, static_cast<std::ptrdiff_t>(l->size()))};
    }
    // 综合分析's 转过滤 prompt with the values typed, kept or removed.
    void trend_pick(const std::string& code, const std::string& values, bool remove) {
        Tf_xhq_to_gl& w = xhq_to_gl_window();
        w.formula = code;
        w.cond_name = code;
        w.e_qz->setText(QString::fromStdString(values));
        w.cb_lc->setChecked(remove);
        w.cb_rc->setChecked(false);
        EXPECT_TRUE(w.Button1Click());
    }

    // 复式推荐's 导至rizu of n numbers; the numbers as the forecast row shows them.
    std::vector<int> recommended(int n) {
        Tf_zntj w;
        w.show();
        w.PageControl1->setCurrentWidget(w.ts_fstj);
        w.schemes()[20] = {8, 5};
        w.e_fstj_zh->setValue(n);
        w.b_fstj_jsClick();
        std::vector<int> shown;
        if (w.sg_fstj->rowCount() == 0) return shown;
        const QString text = w.sg_fstj->item(w.sg_fstj->rowCount() - 1, 3)->text();
        for (const QString& word : text.section(" + ", 0, 0).split(' ', Qt::SkipEmptyParts)) shown.push_back(word.toInt());
        w.b_fstj_dzzhClick();
        hand_recommendation_to_builder(w);
        return shown;
    }
    // 魔力胆组's 形成条件组 of the dan groups of schemes 1..2, the group
    // dialog taken as it opens (保留, 本级容错 0-0); each group's numbers as its
    // member names them ("3码胆组(01 05 07)").
    std::vector<std::vector<int>> magic_dan_groups() {
        predict_ = std::make_unique<Tf_predict>(nullptr);
        predict_->resize(1200, 700);
        predict_->WMDataChanged();
        predict_->cb_mldz_faz_to->setCurrentText("2");
        predict_->b_mldz_startClick();
        std::vector<std::vector<int>> groups;
        predict_->group_dialog = [&groups](std::vector<group_member> members) -> std::optional<condition_group> {
            condition_group g;
            g.caption = "胆组";
            for (const group_member& m : members) {
                const std::size_t open = m.name.find('('), close = m.name.find(')');
                std::vector<int> numbers;
                for (const QString& w : QString::fromStdString(m.name.substr(open + 1, close - open - 1)).split(' '))
                    numbers.push_back(w.toInt());
                groups.push_back(numbers);
            }
            g.members = std::move(members);
            return g;
        };
        notes_.answer = false;
        predict_->b_mldz_tjzClick();
        return groups;
    }
    // 魔力断组's 形成条件组 of schemes 1..2 as the group dialog opens; each
    // member's three digit groups as its name shows them ("…(027,358,1469)").
    std::vector<std::array<std::string, 3>> magic_break_groups() {
        predict_ = std::make_unique<Tf_predict>(nullptr);
        predict_->resize(1200, 700);
        predict_->WMDataChanged();
        predict_->cb_faz_to->setCurrentText("2");
        predict_->b_dz_startClick();
        std::vector<std::array<std::string, 3>> groups;
        predict_->group_dialog = [&groups](std::vector<group_member> members) -> std::optional<condition_group> {
            condition_group g;
            g.caption = "断组";
            for (const group_member& m : members) {
                const std::size_t open = m.name.find('('), close = m.name.find(')');
                const QStringList parts = QString::fromStdString(m.name.substr(open + 1, close - open - 1)).split(',');
                if (parts.size() == 3) groups.push_back({parts[0].toStdString(), parts[1].toStdString(), parts[2].toStdString()});
            }
            g.members = std::move(members);
            return g;
        };
        notes_.answer = false;
        predict_->b_dz_tjzClick();
        return groups;
    }
    // 相生相克's 过滤条件, the group dialog it opens answered with these
    // numbers (as the dialog lists them) and hit counts.
    void pair_page_group(const std::vector<int>& numbers, const std::vector<int>& hits) {
        moredb_ = std::make_unique<Tf_moredb>(nullptr);
        install_more_charts_links(*moredb_);
        bool answered = false;
        test::when_modal([&](QWidget* w) {
            QListWidget* number_list = nullptr;
            QListWidget* hit_list = nullptr;
            QPushButton* ok = nullptr;
            if (auto* d = qobject_cast<Tf_selfcond*>(w)) {
                number_list = d->cb1, hit_list = d->clb_gs, ok = d->b_ok;
            } else if (auto* t = qobject_cast<Tf_wsset*>(w)) {
                number_list = t->cb1, hit_list = t->clb_gs, ok = t->b_ok;
            }
            ASSERT_NE(ok, nullptr);
            for (int n : numbers) {
                const QString shown = main_max >= 10 ? QString::asprintf("%02d", n) : QString::number(n);
                const auto found = number_list->findItems(shown, Qt::MatchExactly);
                ASSERT_EQ(found.size(), 1) << shown.toStdString();
                found[0]->setCheckState(Qt::Checked);
            }
            for (int h : hits) {
                const auto found = hit_list->findItems(QString::number(h), Qt::MatchExactly);
                ASSERT_EQ(found.size(), 1) << h;
                found[0]->setCheckState(Qt::Checked);
            }
            answered = true;
            QTest::mouseClick(ok, Qt::LeftButton);
        });
        moredb_->xsxk_page->b_moredb_xsxk->click();
        EXPECT_TRUE(answered);
    }
    // 极限条件搜索's 生成条件 of found rows, to the main numbers' filter.
    void search_export(const std::vector<found_condition>& rows) {
        if (searchcond_ == nullptr) searchcond_ = std::make_unique<Tf_searchcond>(nullptr);
        store_search_rows(search_conds, rows);
        if (extra_count > 0)
            test::when_modal([](QWidget* w) {
                auto* box = qobject_cast<QMessageBox*>(w);
                ASSERT_NE(box, nullptr);
                box->button(QMessageBox::Yes)->click();
            });
        searchcond_->b_gencondClick();
        search_conds.count = 0;
    }

protected:
    // The list the taken message names ("…现已添加到rizu的<list>中。"), the
    // last such message told; empty when none was.
    std::string named_list() const {
        const std::string said = "现已添加到rizu的";
        for (auto m = notes_.messages.rbegin(); m != notes_.messages.rend(); ++m) {
            const std::size_t at = m->text.find(said);
            if (at == std::string::npos) continue;
            const std::size_t from = at + said.size();
            const std::size_t end = m->text.rfind("中");
            return end == std::string::npos || end < from ? std::string() : m->text.substr(from, end - from);
        }
        return {};
    }
    // The one condition made stands on the list its message names.
    void expect_on_the_list_named() const {
        const std::string list = named_list();
        std::int32_t on = -1;
        if (list == "自定义指标") on = selfzb_conds.count;
        else if (list == "出号设置(记事版)") on = number_group_conds.count;
        else if (list == "出号设置") on = tail_group_conds.count;
        EXPECT_EQ(on, 1) << "the message names \"" << list << "\"";
    }
    // 常规过滤 with the one condition made; its count.
    std::int64_t filtered() {
        EXPECT_EQ(selfzb_conds.count + number_group_conds.count + tail_group_conds.count, 1)
            << (notes_.messages.empty() ? std::string() : notes_.messages.back().text);
        EXPECT_EQ(builder_->run_filter(false), run_status::completed);
        return combination_count;
    }

    tcpstyle fc3d_;
    std::unique_ptr<Tf_zh> builder_;
    std::unique_ptr<Tf_tdsh> tdsh_;
    std::unique_ptr<Tf_predict> predict_;
    std::unique_ptr<Tf_zhgl> zhgl_;
    std::unique_ptr<Tf_searchcond> searchcond_;
    std::unique_ptr<Tf_moredb> moredb_;
};

TEST_F(HandoverCounts, EachSourceRemovesExactlyWhatItNames) {
    struct row {
        const char* source;
        game_way game;
        std::function<void(HandoverCounts&)> make;  // makes the condition; may set killed
        ticket_test kept;                           // the tickets the condition keeps, as read on screen
        std::int64_t by_hand = -1;                  // the count worked out by hand, where there is one
    };
    std::vector<int> killed;  // read from the source's window where it chooses them
    std::vector<std::vector<int>> dans;
    std::vector<std::array<std::string, 3>> breaks;
    // the sources several games share
    const ticket_test all_shown = [&killed](const ticket& x) {
        return std::ranges::all_of(x, [&](int v) { return !none_of_values(v, killed); });
    };
    const auto recommend = [&killed](std::size_t n) {
        return [&killed, n](HandoverCounts& t) {
            killed = t.recommended(static_cast<int>(n));
            EXPECT_EQ(killed.size(), n);
        };
    };
    const auto dan_groups = [&dans](HandoverCounts& t) {
        dans = t.magic_dan_groups();
        EXPECT_FALSE(dans.empty());
    };
    const ticket_test one_of_each = [&dans](const ticket& x) { return holds_one_of_each(x, dans); };
    const std::vector<row> rows{
        // 不定位杀号 04 and 14: C(31,6); the digit 4: 9^3
        {"不定位杀号", game_way::ssq, [](HandoverCounts& t) { t.kill_numbers(true, {"4", "14"}); },
         [](const ticket& x) { return !holds(x, 4) && !holds(x, 14); }, 736281},
        {"不定位杀号", game_way::fc3d, [](HandoverCounts& t) { t.kill_numbers(false, {"4"}); },
         [](const ticket& x) { return !holds(x, 4); }, 729},
        // 不定位定胆 07, "命中个数: 1": C(32,5); one 7 among the digits: 3 x 9 x 9
        {"不定位定胆", game_way::ssq, [](HandoverCounts& t) { t.dan_numbers(true, {"7"}); },
         [](const ticket& x) { return holds(x, 7); }, 201376},
        {"不定位定胆", game_way::fc3d, [](HandoverCounts& t) { t.dan_numbers(false, {"7"}); },
         [](const ticket& x) { return std::count(x.begin(), x.end(), 7) == 1; }, 243},
        // 红号一 kills 08 and 19: C(33,6) - C(25,5) - C(14,5)
        {"常用指标及定位杀 红号一", game_way::ssq, [](HandoverCounts& t) { t.shape_kill(0, {"8", "19"}); },
         [](const ticket& x) { return x[0] != 8 && x[0] != 19; }, 1052436},
        {"常用指标及定位杀 和值", game_way::ssq, [](HandoverCounts& t) { t.shape_kill(1, {"21", "100"}); },
         [](const ticket& x) { return sum_of(x) != 21 && sum_of(x) != 100; }},
        {"常用指标及定位杀 和值", game_way::fc3d, [](HandoverCounts& t) { t.shape_kill(1, {"0", "27"}); },
         [](const ticket& x) { return sum_of(x) != 0 && sum_of(x) != 27; }, 998},
        {"大底推荐 形成条件", game_way::fc3d, [](HandoverCounts& t) { t.base_numbers("005,012,999"); },
         [](const ticket& x) { const int v = x[0] * 100 + x[1] * 10 + x[2]; return v == 5 || v == 12 || v == 999; }, 3},
        // the smallest red 25 (C(8,5)); a digit sum of 27 (999): values no draw of the history had
        {"常用指标及定位杀 过滤条件", game_way::ssq, [](HandoverCounts& t) { t.shape_pick(0, "25"); },
         [](const ticket& x) { return x[0] == 25; }, 56},
        {"常用指标及定位杀 过滤条件", game_way::fc3d, [](HandoverCounts& t) { t.shape_pick(1, "27"); },
         [](const ticket& x) { return sum_of(x) == 27; }, 1},
        {"自定义杀 和值", game_way::ssq, [](HandoverCounts& t) { t.own_kill(90, 110, {"100", "105"}); },
         [](const ticket& x) { return sum_of(x) != 100 && sum_of(x) != 105; }},
        // sums 13 and 14: 75 tickets each
        {"自定义杀 和值", game_way::fc3d, [](HandoverCounts& t) { t.own_kill(10, 17, {"13", "14"}); },
         [](const ticket& x) { return sum_of(x) != 13 && sum_of(x) != 14; }, 850},
        // a sum of 21 is only 01 02 03 04 05 06
        {"魔力定杀 指标杀值", game_way::ssq, [](HandoverCounts& t) { t.magic(1, "z_hz", 21, 60, 140); },
         [](const ticket& x) { return sum_of(x) != 21; }, 1107567},
        {"魔力定杀 指标杀值", game_way::fc3d, [](HandoverCounts& t) { t.magic(1, "z_hz", 27, 5, 20); },
         [](const ticket& x) { return sum_of(x) != 27; }, 999},
        {"魔力定杀 杀全码", game_way::ssq, [](HandoverCounts& t) { t.magic(0, "", 5, 1, 33); },
         [](const ticket& x) { return !holds(x, 5); }, 906192},
        {"魔力定杀 杀全码", game_way::fc3d, [](HandoverCounts& t) { t.magic(0, "", 5, 0, 9); },
         [](const ticket& x) { return !holds(x, 5); }, 729},
        {"追号攻略 指标杀码", game_way::ssq, [&killed](HandoverCounts& t) { killed = t.chase_kill("红号一 z_num1", 3); },
         [&killed](const ticket& x) { return none_of_values(x[0], killed); }},
        {"追号攻略 指标杀码", game_way::fc3d, [&killed](HandoverCounts& t) { killed = t.chase_kill("和值 z_hz", 3); },
         [&killed](const ticket& x) { return none_of_values(sum_of(x), killed); }},
        {"综合分析 转过滤 滤除", game_way::ssq, [](HandoverCounts& t) { t.trend_pick("z_num1", "8 19", true); },
         [](const ticket& x) { return x[0] != 8 && x[0] != 19; }, 1052436},
        {"综合分析 转过滤 滤除", game_way::fc3d, [](HandoverCounts& t) { t.trend_pick("z_hz", "0 27", true); },
         [](const ticket& x) { return sum_of(x) != 0 && sum_of(x) != 27; }, 998},
        // 25 is a smallest red no draw of the history had: C(8,5)
        {"综合分析 转过滤 保留", game_way::ssq, [](HandoverCounts& t) { t.trend_pick("z_num1", "25", false); },
         [](const ticket& x) { return x[0] == 25; }, 56},
        // every bet inside the shown numbers: C(10,6); 5^3
        {"复式推荐 导至rizu", game_way::ssq, recommend(10), all_shown, 210},
        {"复式推荐 导至rizu", game_way::fc3d, recommend(5), all_shown, 125},
        // each dan group shown must have a number in the ticket
        {"魔力胆组 形成条件组", game_way::ssq, dan_groups, one_of_each},
        {"魔力胆组 形成条件组", game_way::fc3d, dan_groups, one_of_each},
        // "取值: 1": no ticket with one digit in each of a member's three groups
        {"魔力断组 形成条件组", game_way::fc3d, [&breaks](HandoverCounts& t) {
             breaks = t.magic_break_groups();
             EXPECT_FALSE(breaks.empty());
         },
         [&breaks](const ticket& x) {
             return std::ranges::none_of(breaks, [&x](const std::array<std::string, 3>& g) {
                 return std::ranges::all_of(g, [&x](const std::string& digits) {
                     return std::ranges::count_if(x, [&](int v) { return digits.find(char('0' + v)) != std::string::npos; }) == 1;
                 });
             });
         }},
        // none of 01 02 03 or two of them: C(30,6) + 3 x C(30,4); one of the
        // digits 1 3 5 at one position exactly: 3 x 3 x 7 x 7
        {"相生相克 过滤条件", game_way::ssq, [](HandoverCounts& t) { t.pair_page_group({1, 2, 3}, {0, 2}); },
         [](const ticket& x) {
             const auto held = std::ranges::count_if(x, [](int v) { return v <= 3; });
             return held == 0 || held == 2;
         },
         675990},
        {"相生相克 过滤条件", game_way::fc3d, [](HandoverCounts& t) { t.pair_page_group({1, 3, 5}, {1}); },
         [](const ticket& x) { return std::ranges::count_if(x, [](int v) { return v == 1 || v == 3 || v == 5; }) == 1; }, 441},
        // found rows list the values they keep: the smallest red 25 or 26 (C(8,5) + C(7,5)); a first digit 1 or 2
        {"极限条件搜索 生成条件", game_way::ssq, [](HandoverCounts& t) { t.search_export({{"红号一", "z_num1", {25, 26}}}); },
         [](const ticket& x) { return x[0] == 25 || x[0] == 26; }, 77},
        {"极限条件搜索 生成条件", game_way::fc3d, [](HandoverCounts& t) { t.search_export({{"百位", "z_num1", {1, 2}}}); },
         [](const ticket& x) { return x[0] == 1 || x[0] == 2; }, 200},
        // 福彩3D under the play way "23": the tickets 00..99 (十位, 个位).
        // the digit 4 killed: 9 x 9; one 7: 2 x 9
        {"不定位杀号", game_way::fc3d_23, [](HandoverCounts& t) { t.kill_numbers(false, {"4"}); },
         [](const ticket& x) { return !holds(x, 4); }, 81},
        {"不定位定胆", game_way::fc3d_23, [](HandoverCounts& t) { t.dan_numbers(false, {"7"}); },
         [](const ticket& x) { return std::count(x.begin(), x.end(), 7) == 1; }, 18},
        // the first position of the play way is 十位: 3 killed there
        {"常用指标及定位杀 十位", game_way::fc3d_23, [](HandoverCounts& t) { t.shape_kill(0, {"3"}); },
         [](const ticket& x) { return x[0] != 3; }, 90},
        // the sums 0 and 18 are 00 and 99 alone
        {"常用指标及定位杀 和值", game_way::fc3d_23, [](HandoverCounts& t) { t.shape_kill(1, {"0", "18"}); },
         [](const ticket& x) { return sum_of(x) != 0 && sum_of(x) != 18; }, 98},
        {"常用指标及定位杀 过滤条件", game_way::fc3d_23, [](HandoverCounts& t) { t.shape_pick(1, "18"); },
         [](const ticket& x) { return sum_of(x) == 18; }, 1},
        // sums 13 (49 58 67 76 85 94) and 14 (59 68 77 86 95)
        {"自定义杀 和值", game_way::fc3d_23, [](HandoverCounts& t) { t.own_kill(5, 17, {"13", "14"}); },
         [](const ticket& x) { return sum_of(x) != 13 && sum_of(x) != 14; }, 89},
        {"魔力定杀 指标杀值", game_way::fc3d_23, [](HandoverCounts& t) { t.magic(1, "z_hz", 18, 5, 18); },
         [](const ticket& x) { return sum_of(x) != 18; }, 99},
        {"魔力定杀 杀全码", game_way::fc3d_23, [](HandoverCounts& t) { t.magic(0, "", 5, 0, 9); },
         [](const ticket& x) { return !holds(x, 5); }, 81},
        {"追号攻略 指标杀码", game_way::fc3d_23, [&killed](HandoverCounts& t) { killed = t.chase_kill("和值 z_hz", 3); },
         [&killed](const ticket& x) { return none_of_values(sum_of(x), killed); }},
        {"综合分析 转过滤 滤除", game_way::fc3d_23, [](HandoverCounts& t) { t.trend_pick("z_hz", "0 18", true); },
         [](const ticket& x) { return sum_of(x) != 0 && sum_of(x) != 18; }, 98},
        {"综合分析 转过滤 保留", game_way::fc3d_23, [](HandoverCounts& t) { t.trend_pick("z_num1", "3", false); },
         [](const ticket& x) { return x[0] == 3; }, 10},
        {"复式推荐 导至rizu", game_way::fc3d_23, recommend(5), all_shown, 25},
        {"魔力胆组 形成条件组", game_way::fc3d_23, dan_groups, one_of_each},
        // one of 1 3 5 at one position exactly: 2 x 3 x 7
        {"相生相克 过滤条件", game_way::fc3d_23, [](HandoverCounts& t) { t.pair_page_group({1, 3, 5}, {1}); },
         [](const ticket& x) { return std::ranges::count_if(x, [](int v) { return v == 1 || v == 3 || v == 5; }) == 1; }, 42},
        {"极限条件搜索 生成条件", game_way::fc3d_23, [](HandoverCounts& t) { t.search_export({{"十位", "z_num1", {1, 2}}}); },
         [](const ticket& x) { return x[0] == 1 || x[0] == 2; }, 20},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(std::string(r.source) + (r.game == game_way::ssq ? " 双色球" : r.game == game_way::fc3d ? " 福彩3D" : " 福彩3D 23"));
        killed.clear();
        dans.clear();
        breaks.clear();
        use_game(r.game);
        notes_.messages.clear();
        r.make(*this);
        const std::int64_t expected = count_tickets(r.game, r.kept);
        if (r.by_hand >= 0) {
            EXPECT_EQ(expected, r.by_hand);
        }
        EXPECT_EQ(filtered(), expected);
        expect_on_the_list_named();
        std::cout << "[ hand-over ] " << r.source << " | "
                  << (r.game == game_way::ssq ? "双色球" : r.game == game_way::fc3d ? "福彩3D" : "福彩3D 23") << " | "
                  << named_list() << " | " << expected << "\n";
    }
}

// The player's path over the shipped 双色球 history, whose smallest reds run
// only 01..24 and whose red sums 29..172: 红号一 kills 08 and 19 and leaves
// 1,052,436 tickets (C(33,6) - C(25,5) - C(14,5)), the smallest reds 25..28
// among them; a kill of the sum 100 leaves every other sum, 21..28 and
// 173..183 too.
TEST_F(HandoverCounts, OnTheShippedSsqHistoryAKillRemovesOnlyWhatItNames) {
    use_game(true);
    working_draw_data.SetFileName(test::shipped_file("database/basedata2.rec"));
    ASSERT_TRUE(working_draw_data.Open());
    ASSERT_GT(working_draw_data.RecordCount(), 1000);
    working_draw_data.Last();
    shape_kill(0, {"8", "19"});
    EXPECT_EQ(filtered(), 1052436);
    editable_main_conditions().count = 0;
    shape_kill(1, {"100"});
    EXPECT_EQ(filtered(), count_tickets(true, [](const ticket& x) { return sum_of(x) != 100; }));
}

// On 双色球 the main filter's tickets hold no blue: an indicator that reads
// it has no value there, so no hand-over puts it into the main filter; the
// source names it and leaves it out (the rest of a group goes on), or, where
// the source has the blue filter for it, puts it on that list and says so.
TEST_F(HandoverCounts, NoHandOverPutsAnExtraNumberIndicatorIntoTheMainFilter) {
    const auto told_of = [this](const std::string& name) {
        for (const auto& m : notes_.messages)
            if (m.text.find("“" + name + "”读取副区号码") != std::string::npos) return true;
        return false;
    };
    use_game(true);
    // 形态及常用指标荐杀 over a common indicator of the blue
    std::filesystem::create_directories(path("save/tdsh"));
    write_bytes("save/tdsh/xtjs_zb.txt", utf8_to_gbk("蓝号    f_num1\r\n"));
    tdsh_ = std::make_unique<Tf_tdsh>(nullptr);
    tdsh_->resize(1200, 700);
    dankill_panel& pn = tdsh_->panel(panel_kind::xtjs);
    pn.shapes->button(xtjs_zb_mode)->setChecked(true);
    pn.combo_xtjs_zb->setCurrentIndex(0);
    emit pn.combo_xtjs_zb->activated(0);
    dankill_run(panel_kind::xtjs, {"5"});
    dankill_convert(panel_kind::xtjs);
    EXPECT_EQ(selfzb_conds.count, 0);
    EXPECT_TRUE(told_of("蓝号"));
    notes_.messages.clear();
    for (QAction* a : pn.pm->actions())
        if (a->text() == QString::fromUtf8("过滤条件")) a->trigger();  // refused before its pick list
    EXPECT_EQ(selfzb_conds.count, 0);
    EXPECT_TRUE(told_of("蓝号"));

    // 魔力定杀组合: alone, and in a group beside an item of the reds
    use_game(true);
    notes_.messages.clear();
    magic(1, "f_num1", 5, 1, 16);
    EXPECT_EQ(selfzb_conds.count, 0);
    EXPECT_TRUE(told_of("f_num1"));
    tmlszh_fa s = mlszh_fa_list[0];
    tmlszh_fa_data& reds = s.items[static_cast<std::size_t>(s.count++)];
    reds = s.items[0];
    reds.zb_code = reds.zb_caption = "z_num1";
    mlszh_fa_list = {s};
    predict_->relist_schemes();
    predict_->b_mlszh_startClick();
    std::vector<group_member> members;
    predict_->group_dialog = [&members](std::vector<group_member> m) -> std::optional<condition_group> {
        members = std::move(m);
        return std::nullopt;
    };
    notes_.messages.clear();
    predict_->b_mlszh_tjzClick();
    ASSERT_EQ(members.size(), 1u);
    EXPECT_EQ(members[0].code, "z_num1");
    EXPECT_TRUE(told_of("f_num1"));

    // the indicator analysis view's hand-over
    hand_formula_conditions_to_builder();
    notes_.messages.clear();
    const std::int32_t values[] = {1, 2};
    EXPECT_FALSE(hand_formula_condition({"副号一", "f_num1", false, values}));
    EXPECT_TRUE(hand_formula_condition({"红号一", "z_num1", false, values}));
    EXPECT_EQ(selfzb_conds.count, 1);
    EXPECT_EQ(selfzb_conds.row(1).code, "z_num1");
    EXPECT_TRUE(told_of("副号一"));
    hand_formula_condition = nullptr;

    // 综合分析's 转过滤 of an indicator of the blue: to the blue filter's list,
    // which its message names, none on the reds'
    use_game(true);
    notes_.messages.clear();
    trend_pick("f_num1", "1 2", true);
    EXPECT_EQ(selfzb_conds.count, 0);
    ASSERT_EQ(fqgl_selfzb1.count, 1);
    EXPECT_EQ(fqgl_selfzb1.row(1).code, "f_num1");
    EXPECT_EQ(named_list(), "双区号码的蓝号过滤(自定义指标)");

    // 追号攻略: an indicator item of the blue goes to the blue filter's list
    use_game(true);
    notes_.messages.clear();
    chase_kill("蓝号 f_num1", 3);
    EXPECT_EQ(selfzb_conds.count, 0);
    EXPECT_EQ(fqgl_selfzb1.count, 1);
    EXPECT_EQ(named_list(), "双区号码的蓝号过滤(自定义指标)");

    // 极限条件搜索: the rows of the blue stay out, the others go
    editable_main_conditions().count = 0;
    notes_.messages.clear();
    search_export({{"蓝号遗漏", "f_num1yl_toall", {0, 1}}, {"红号一", "z_num1", {1, 2}}});
    ASSERT_EQ(selfzb_conds.count, 1);
    EXPECT_EQ(selfzb_conds.row(1).code, "z_num1");
    EXPECT_TRUE(told_of("蓝号遗漏"));
}

}  // namespace
}  // namespace luvaro
