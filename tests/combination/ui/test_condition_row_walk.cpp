// Every way rizu makes or changes a condition row, found as the program runs:
// each push button and each menu command of the condition pages (自定义指标,
// 出号设置, 出号设置(记事版), and 双区号码 where the game has a blue), pressed
// with one row on every list and the first line selected, its dialogs
// answered once with values a ticket can give and once with values none can.
// After each command, on 福彩3D (three positions, and a play way of two) and
// 双色球, under two filter issues:
// - every line a list shows is the line its row gives now (a row's line shows
//   its state);
// - no listed row is one the door refuses (a change no ticket can meet is
//   refused, the row left as it was);
// - 常规过滤 keeps exactly the tickets the lines say, counted by a plain loop
//   over every ticket that reads the lines, not the tables;
// - on 双色球 the blue filter, a window with a door and a run of its own:
//   every blue line is one some blue meets on the history its run reads (the
//   whole history, whatever rizu's filter issue), and 开始过滤 keeps exactly
//   the blues a plain loop over that history keeps. Its chooser is answered
//   with 蓝号遗漏, a code whose values follow the history, and the value
//   picked is one the history cut at the filter issue gives and the whole
//   history does not, where there is one (what a player reading the cut would
//   pick, and where a door judging on the cut and a run on the whole part).
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <array>
#include <functional>
#include <iostream>
#include <optional>
#include <set>
#include <sstream>

#include "combination/builder_fixture.h"
#include "combination/combination_globals.h"
#include "combination/condition_door.h"
#include "combination/condition_tables_edit.h"
#include "combination/ui/custom_conditions_page.h"
#include "combination/ui/number_group_page.h"
#include "combination/ui/picker_dialogs.h"
#include "combination/ui/tail_group_page.h"
#include "combination/ui/tf_tjfz.h"
#include "combination/ui/tf_zbchoose.h"
#include "combination/ui/tf_zh.h"
#include "combination/ui/two_zone_pages.h"
#include "data/data_globals.h"
#include "data/game_table.h"
#include "indicators/ui/tf_getchoiceextend_plus.h"
#include "platform/ui/tf_formwait.h"
#include "shell/shell_globals.h"
#include "support/fc3d_history.h"
#include "support/ui/modal_dialogs.h"

namespace luvaro {
namespace {

// What a line of one of the lists says, read back from its text.
struct said_formula {
    std::string name;
    bool tolerant = false;
    std::set<int> values;
};
struct said_group {
    std::vector<int> numbers;
    std::set<int> hits;
    bool tolerant = false;
    bool once = false;
};

std::vector<int> integers(const std::string& text) {
    std::vector<int> out;
    std::istringstream in(text);
    int v = 0;
    while (in >> v) out.push_back(v);
    return out;
}

// "和值 容错 取值: 99 100 "
said_formula read_formula_line(const std::string& line) {
    said_formula f;
    const std::size_t at = line.find(" 取值: ");
    if (at == std::string::npos) {
        ADD_FAILURE() << "a line the walk cannot read: " << line;
        return f;
    }
    std::string head = line.substr(0, at);
    if (head.ends_with(" 容错")) {
        f.tolerant = true;
        head.resize(head.size() - std::string(" 容错").size());
    }
    f.name = head;
    for (int v : integers(line.substr(at + std::string(" 取值: ").size()))) f.values.insert(v);
    return f;
}

// "号码组: 01 02 ;命中个数: 1 容错 (重复号码不累加)", "尾号组: 1 ;命中个数: 1 (重复尾数不累加)"
said_group read_group_line(const std::string& line) {
    said_group g;
    const std::size_t colon = line.find(": ");
    const std::size_t hits = line.find(" ;命中个数: ");
    if (colon == std::string::npos || hits == std::string::npos) {
        ADD_FAILURE() << "a line the walk cannot read: " << line;
        return g;
    }
    g.numbers = integers(line.substr(colon + 2, hits - colon - 2));
    std::string rest = line.substr(hits + std::string(" ;命中个数: ").size());
    g.once = rest.find("不累加") != std::string::npos || rest.find("仅计算一次") != std::string::npos;
    g.tolerant = rest.find("容错") != std::string::npos;
    rest = rest.substr(0, std::min(rest.find(" 容错"), rest.find(" (")));
    for (int v : integers(rest)) g.hits.insert(v);
    return g;
}

int group_hits(const said_group& g, const std::vector<int>& ticket, bool tails) {
    int hits = 0;
    std::set<int> seen;
    for (int n : ticket) {
        const int key = tails ? n % 10 : n;
        const int listed = static_cast<int>(std::count(g.numbers.begin(), g.numbers.end(), key));
        if (listed == 0) continue;
        if (g.once) seen.insert(key);
        else hits += listed;
    }
    return g.once ? static_cast<int>(seen.size()) : hits;
}

QStringList lines_of(QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
}

// Answers every dialog a command opens, as the walk's pass asks: with a value
// some ticket gives (the middle of what the picker offers, a hit count of 1)
// or with one no ticket gives (2000, every hit count up to the positions with
// 重复号码不累加). A dialog seen before (it refused its answer and stayed
// open), a file dialog, the group editor and every other dialog is closed
// without accepting.
class dialog_answerer {
public:
    // A value the walk would pick for a code, before the middle of what the
    // picker offers.
    using value_choice = std::function<std::optional<int>(const std::string& code)>;
    dialog_answerer(bool meetable, bool blue_game, value_choice choose = {})
        : meetable_(meetable), blue_game_(blue_game), choose_(std::move(choose)) {
        ++test::detail::modal_walkers;
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
        timer_.start(5);
    }
    dialog_answerer(const dialog_answerer&) = delete;
    dialog_answerer& operator=(const dialog_answerer&) = delete;
    ~dialog_answerer() {
        timer_.stop();
        --test::detail::modal_walkers;
    }
    int answered() const { return answered_; }

private:
    void poll() {
        QWidget* m = QApplication::activeModalWidget();
        if (m == nullptr || !m->isVisible()) return;
        // the wait window of a long command closes itself
        if (qobject_cast<Tf_formwait*>(m) != nullptr) return;
        if (seen_.contains(m)) {
            test::force_close_modal(m);
            return;
        }
        seen_.insert(m);
        ++answered_;
        if (auto* chooser = qobject_cast<Tf_zbchoose*>(m)) {
            const bool blue = blue_game_ && chooser->windowTitle().contains("蓝号");
            chooser->e_zbcode->setText(blue ? "ylz(f_num1)" : "z_hz");
            chooser->e_zbname->setText(blue ? "蓝号遗漏" : "和值");
            chooser->done(1);
        } else if (auto* d = qobject_cast<Tf_getchoiceextend_plus*>(m)) {
            for (int v : d->ticked_values()) d->set_ticked(v, false);
            const std::optional<int> chosen = meetable_ && choose_ ? choose_(d->zb_code) : std::nullopt;
            if (chosen) {
                if (*chosen < d->value_lo() || *chosen > d->value_hi()) d->b_extend_field->click();
                d->set_ticked(*chosen, true);
            } else if (meetable_) {
                d->set_ticked((d->value_lo() + d->value_hi()) / 2, true);
            } else {
                d->b_extend_field->click();
                d->set_ticked(d->value_hi(), true);
            }
            d->done(1);
        } else if (auto* w = qobject_cast<Tf_wsset*>(m)) {
            answer_group(w->cb1, w->clb_gs, w->cb_onlyone);
            w->b_ok->click();
        } else if (auto* s = qobject_cast<Tf_selfcond*>(m)) {
            answer_group(s->cb1, s->clb_gs, nullptr);
            s->b_ok->click();
        } else if (auto* q = qobject_cast<Tf_quickqz*>(m)) {
            q->rb_setfw->setChecked(true);
            q->gb_from->setCurrentText(meetable_ ? QString::number(q->regular_from) : "2000");
            q->gb_to->setCurrentText(meetable_ ? QString::number(q->regular_from) : "2000");
            q->b_ok->click();
        } else {
            test::force_close_modal(m);
        }
    }
    // One number (the second offered), and the hit counts: 1, or every count
    // from 2 up counted once (a ticket holds a number once).
    void answer_group(QListWidget* numbers, QListWidget* hits, QCheckBox* once) {
        for (int i = 0; i < numbers->count(); ++i) numbers->item(i)->setCheckState(i == 1 ? Qt::Checked : Qt::Unchecked);
        for (int i = 0; i < hits->count(); ++i) {
            const bool on = meetable_ ? i == 1 : i >= 2;
            hits->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
        }
        if (once != nullptr) once->setChecked(!meetable_);
    }

    bool meetable_;
    bool blue_game_;
    value_choice choose_;
    QTimer timer_;
    std::set<QWidget*> seen_;
    int answered_ = 0;
};

class condition_row_walk : public test::builder_test {
protected:
    void TearDown() override {
        window.reset();
        set_condition_judging_issue(undrawn_issue_text);
        if (kept_) game_table[current_game] = *kept_;
        has_extra = 0;
        extra_count = 0;
        extra_min = extra_max = 0;
        reset_shell_globals();
        builder_test::TearDown();
    }

    void play_fc3d() {
        set_draws({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {0, 5, 5}, {9, 1, 3}});
        lotto_ = false;
    }
    // A play way of two positions (十位 个位): tickets of two digits.
    void play_fc3d_two_positions() {
        use_game(2, 0, 9);
        set_draws({{1, 2}, {4, 5}, {7, 8}, {0, 5}, {9, 1}});
        lotto_ = false;
    }
    void play_ssq() {
        kept_ = game_table[current_game];
        // the game table's own 6 of 01..33 + 1 of 01..16, named and labelled as shipped
        tcpstyle g = default_game(current_game);
        g.name = "双色球";
        g.main_label = "红号";
        g.extra_label = "蓝号";
        game_table[current_game] = g;
        test::use_ssq_zones();
        test::fill_ssq_draws(20);
        // blues 01..09 in the first nine draws, 01 in every later one: on the
        // history cut at 2024010 a blue's omission is 0..9, on the whole
        // history 0, 11..18 or 20
        for (std::int32_t r = 10; r <= 20; ++r) {
            working_draw_data.SetRecNo(r);
            working_draw_data.SetFieldValue(7, 1);
        }
        working_draw_data.Last();
        lotto_ = true;
    }

    // What a blue line's code gives each blue 1..16 put after the first
    // `records` draws, by a plain loop; the walk's two blue codes only.
    static std::optional<std::array<int, 17>> blue_values(const std::string& code, std::int32_t records) {
        std::array<int, 17> out{};
        for (int b = 1; b <= 16; ++b) {
            if (code == "f_num1") {
                out[static_cast<std::size_t>(b)] = b;
            } else if (code == "ylz(f_num1)") {
                std::int32_t last = 0;
                for (std::int32_t r = 1; r <= records; ++r)
                    if (working_draw_data.Record(r).fields[7] == b) last = r;
                out[static_cast<std::size_t>(b)] = records - last;
            } else {
                return std::nullopt;
            }
        }
        return out;
    }
    static std::int32_t records_before(const std::string& issue) {
        for (std::int32_t r = 1; r <= working_draw_data.RecordCount(); ++r)
            if (std::to_string(working_draw_data.Record(r).fields[0]) == issue) return r - 1;
        return working_draw_data.RecordCount();
    }
    // The value the walk picks for 蓝号遗漏 under the filter issue shown: one
    // the cut history gives some blue and the whole history gives none.
    static std::optional<int> cut_only_value(const std::string& code, const std::string& issue) {
        if (code != "ylz(f_num1)") return std::nullopt;
        const auto cut = blue_values(code, records_before(issue));
        const auto whole = blue_values(code, working_draw_data.RecordCount());
        for (int b = 1; b <= 16; ++b) {
            const int v = (*cut)[static_cast<std::size_t>(b)];
            if (std::ranges::find(std::next(whole->begin()), whole->end(), v) == whole->end()) return v;
        }
        return std::nullopt;
    }

    // One row on every list, each some ticket meets.
    void seed() {
        editable_main_conditions().count = 0;
        editable_number_groups().count = 0;
        editable_tail_groups().count = 0;
        editable_extra_conditions(1).count = 0;
        const std::int32_t sum[1] = {lotto_ ? 100 : 13}, one[1] = {1}, blue[1] = {5};
        const std::uint8_t pair[2] = {1, 2}, tail[1] = {1};
        ASSERT_TRUE(take_formula_condition_quietly(condition_list::main_formulas, {"和值", "z_hz", false, sum}));
        ASSERT_TRUE(take_group_condition_quietly(condition_list::number_groups, {pair, false, false, one}));
        ASSERT_TRUE(take_group_condition_quietly(condition_list::tail_groups, {tail, false, false, one}));
        if (lotto_) {
            ASSERT_TRUE(take_formula_condition_quietly(condition_list::extra_formulas, {"蓝号", "f_num1", false, blue}));
        }
        window->RefreshSelfzbList();
        window->ts_zh_selfcond->reload();
        window->ts_zh_selfcond_ws->reload();
        if (window->p_hmzh != nullptr) window->p_hmzh->reload_custom_lists();
    }

    // The pages that list condition rows, as the window holds them.
    std::vector<QWidget*> pages() const {
        std::vector<QWidget*> out{window->ts_zh_selfzb, window->ts_zh_selfcond, window->ts_zh_selfcond_ws};
        if (lotto_ && window->p_hmzh != nullptr) out.push_back(window->p_hmzh);
        return out;
    }

    // Every command a page offers: its push buttons that run something and
    // the commands of the menus it owns.
    struct command {
        QString caption;
        std::function<void()> run;
    };
    static std::vector<command> commands_of(QWidget* page) {
        std::vector<command> out;
        for (QPushButton* b : page->findChildren<QPushButton*>()) {
            if (b->menu() != nullptr || b->isCheckable()) continue;
            // a button that pops up its menu runs nothing itself: the menu's commands are walked
            out.push_back({b->text(), [b] { b->click(); }});
        }
        for (QMenu* menu : page->findChildren<QMenu*>())
            for (QAction* a : menu->actions())
                if (!a->isSeparator() && a->menu() == nullptr && !a->isCheckable())
                    out.push_back({a->text(), [a] { a->trigger(); }});
        return out;
    }

    void select_first_lines(QWidget* page) {
        for (QListWidget* list : page->findChildren<QListWidget*>()) {
            if (list->count() == 0) continue;
            list->setCurrentRow(0);
            list->item(0)->setSelected(true);
        }
    }

    // Each line a page shows against the line its row gives now.
    void expect_lines_follow_rows(const std::string& where) {
        const QStringList custom = lines_of(window->ts_zh_selfzb->lb_selfzb);
        const QStringList numbers = lines_of(window->ts_zh_selfcond->lb_selfcond);
        const QStringList tails = lines_of(window->ts_zh_selfcond_ws->lb_wsset);
        window->RefreshSelfzbList();
        window->ts_zh_selfcond->reload();
        window->ts_zh_selfcond_ws->reload();
        EXPECT_EQ(custom, lines_of(window->ts_zh_selfzb->lb_selfzb)) << where;
        EXPECT_EQ(numbers, lines_of(window->ts_zh_selfcond->lb_selfcond)) << where;
        EXPECT_EQ(tails, lines_of(window->ts_zh_selfcond_ws->lb_wsset)) << where;
        if (lotto_) {
            const QStringList blue = lines_of(window->p_hmzh->lb_lhgl_selfzb);
            window->p_hmzh->reload_custom_lists();
            EXPECT_EQ(blue, lines_of(window->p_hmzh->lb_lhgl_selfzb)) << where;
        }
    }

    // No listed row is one the door refuses.
    std::int32_t expect_rows_pass_the_door(const std::string& where) {
        std::int32_t rows = 0;
        for (std::int32_t i = 1; i <= selfzb_conds.count; ++i, ++rows) {
            const tselfzbnode& r = selfzb_conds.row(i);
            EXPECT_EQ(formula_condition_refusal(condition_list::main_formulas, {r.name, r.code, r.tolerant != 0, r.allowed()}), "")
                << where;
        }
        for (std::int32_t i = 1; i <= number_group_conds.count; ++i, ++rows) {
            const tselfcondnode& r = number_group_conds.row(i);
            EXPECT_EQ(group_condition_refusal(condition_list::number_groups,
                                              {r.listed(), r.tolerant != 0, r.count_once != 0, r.allowed()}),
                      "")
                << where;
        }
        for (std::int32_t i = 1; i <= tail_group_conds.count; ++i, ++rows) {
            const tselfcondnode& r = tail_group_conds.row(i);
            EXPECT_EQ(group_condition_refusal(condition_list::tail_groups,
                                              {r.listed(), r.tolerant != 0, r.count_once != 0, r.allowed()}),
                      "")
                << where;
        }
        for (std::int32_t i = 1; lotto_ && i <= fqgl_selfzb1.count; ++i, ++rows) {
            const tselfzbnode& r = fqgl_selfzb1.row(i);
            EXPECT_EQ(formula_condition_refusal(condition_list::extra_formulas, {r.name, r.code, r.tolerant != 0, r.allowed()}), "")
                << where;
        }
        return rows;
    }

    // 常规过滤 against the tickets the lines keep, by a plain loop.
    void expect_the_run_keeps_what_the_lines_say(const std::string& issue, const std::string& where) {
        std::vector<said_formula> formulas;
        for (const QString& l : lines_of(window->ts_zh_selfzb->lb_selfzb)) formulas.push_back(read_formula_line(l.toStdString()));
        std::vector<said_group> numbers, tails;
        for (const QString& l : lines_of(window->ts_zh_selfcond->lb_selfcond)) numbers.push_back(read_group_line(l.toStdString()));
        for (const QString& l : lines_of(window->ts_zh_selfcond_ws->lb_wsset)) tails.push_back(read_group_line(l.toStdString()));
        for (const said_formula& f : formulas) ASSERT_EQ(f.name, "和值") << "a row the walk did not make: " << where;
        const auto passes = [&](const std::vector<int>& t) {
            int sum = 0;
            for (int n : t) sum += n;
            // a tolerant row counts only in 总容错, which the walk leaves unticked
            for (const said_formula& f : formulas)
                if (!f.tolerant && !f.values.contains(sum)) return false;
            for (const said_group& g : numbers)
                if (!g.tolerant && !g.hits.contains(group_hits(g, t, false))) return false;
            for (const said_group& g : tails)
                if (!g.tolerant && !g.hits.contains(group_hits(g, t, true))) return false;
            return true;
        };
        std::int64_t expected = 0;
        if (lotto_) {
            expected = test::count_ssq_tickets([&](const std::array<int, 6>& t) { return passes({t.begin(), t.end()}); });
        } else {
            // every ordered ticket of the play way's digits
            int tickets = 1;
            for (int p = 0; p < position_count; ++p) tickets *= 10;
            for (int v = 0; v < tickets; ++v) {
                std::vector<int> t(static_cast<std::size_t>(position_count));
                for (int p = position_count - 1, rest = v; p >= 0; --p, rest /= 10) t[static_cast<std::size_t>(p)] = rest % 10;
                if (passes(t)) ++expected;
            }
        }
        filter_settings settings;
        settings.type = lotto_ ? bet_type::z6 : bet_type::dx;  // 单选: every ordered three digits
        settings.issue = issue;
        run_status status = window->builder().regular_filter(settings).status;
        // a command that put bets into the prediction area (加到预测区): the run clears it first, and says so
        if (status == run_status::prediction_removed) status = window->builder().regular_filter(settings).status;
        ASSERT_EQ(status, run_status::completed) << where;
        EXPECT_EQ(combination_count, expected) << where << " " << kept_text();
        ++counts_compared_;
    }

    // The blue filter's lines against the history its run reads (the whole
    // history): each met by some blue, and 开始过滤 keeping exactly the blues
    // a plain loop keeps.
    void expect_the_blue_run_keeps_what_the_lines_say(const std::string& where) {
        const QStringList lines = lines_of(window->p_hmzh->lb_lhgl_selfzb);
        std::vector<std::pair<said_formula, std::array<int, 17>>> said;
        for (int i = 0; i < lines.size(); ++i) {
            const said_formula f = read_formula_line(lines[i].toStdString());
            ASSERT_LT(i, fqgl_selfzb1.count) << where;
            const auto values = blue_values(fqgl_selfzb1.row(i + 1).code, working_draw_data.RecordCount());
            ASSERT_TRUE(values.has_value()) << "a blue row the walk did not make: " << where;
            bool met = false;
            for (int b = 1; b <= 16; ++b) met = met || f.values.contains((*values)[static_cast<std::size_t>(b)]);
            EXPECT_TRUE(met) << "listed, but no blue can meet it on the history the blue filter runs on: "
                             << lines[i].toStdString() << " " << where;
            said.emplace_back(f, *values);
        }
        std::vector<int> expected;
        for (int b = 1; b <= 16; ++b) {
            bool passes = true;
            for (const auto& [f, values] : said)
                if (!f.tolerant && !f.values.contains(values[static_cast<std::size_t>(b)])) passes = false;
            if (passes) expected.push_back(b);
        }
        window->p_hmzh->b_bluefilterClick();
        std::vector<int> kept;
        for (const extra_entry& e : window->p_hmzh->extra_results) kept.push_back(e[0]);
        EXPECT_EQ(kept, expected) << where;
        ++blue_runs_compared_;
    }

    static std::string kept_text() {
        std::string out;
        for (std::int32_t i = 1; i <= std::min<std::int32_t>(combination_count, 30); ++i) {
            for (int p = 0; p < position_count; ++p) out += std::to_string(combination_table[static_cast<std::size_t>(i)][static_cast<std::size_t>(p)]) + ",";
            out += " ";
        }
        out += " rows " + std::to_string(selfzb_conds.count) + "/" + std::to_string(number_group_conds.count) + "/" +
               std::to_string(tail_group_conds.count) + "/" + std::to_string(regularzb_conds.count);
        return out;
    }

    void walk(const std::string& game, const std::vector<std::string>& issues) {
        window = std::make_unique<Tf_zh>(nullptr);
        window->resize(1200, 700);
        window->show();
        QApplication::processEvents();
        for (const std::string& issue : issues) {
            window->cb_glqh->setCurrentText(QString::fromStdString(issue));
            ASSERT_EQ(condition_judging_issue(), issue);
            int ways = 0, refused = 0;
            for (QWidget* page : pages()) {
                std::vector<command> found = commands_of(page);
                for (std::size_t c = 0; c < found.size(); ++c) {
                    ++ways;
                    for (const bool meetable : {true, false}) {
                        ASSERT_NO_FATAL_FAILURE(seed());
                        select_first_lines(page);
                        notes_.messages.clear();
                        notes_.answer = true;
                        {
                            const dialog_answerer answer(meetable, lotto_, [&issue](const std::string& code) {
                                return cut_only_value(code, issue);
                            });
                            found[c].run();
                            QApplication::processEvents();
                        }
                        test::settle_modal_waiters();
                        for (const auto& m : notes_.messages)
                            if (m.text.find("没有一注能满足") != std::string::npos) ++refused;
                        const std::string where = game + " " + issue + " " + page->objectName().toStdString() + " " +
                                                  found[c].caption.toStdString() + (meetable ? " (met)" : " (unmet)");
                        expect_lines_follow_rows(where);
                        rows_judged_ += expect_rows_pass_the_door(where);
                        expect_the_run_keeps_what_the_lines_say(issue, where);
                        if (lotto_) expect_the_blue_run_keeps_what_the_lines_say(where);
                    }
                }
            }
            std::cout << "[walk] " << game << " filter issue " << issue << ": " << ways << " ways found, " << refused
                      << " changes refused\n";
            EXPECT_GT(ways, 10) << "the walk found too few commands to be walking the pages";
        }
        std::cout << "[walk] " << game << ": " << counts_compared_ << " counts compared, " << rows_judged_
                  << " listed rows judged by the door, " << blue_runs_compared_ << " blue filter runs compared\n";
    }

    std::unique_ptr<Tf_zh> window;
    std::optional<tcpstyle> kept_;
    bool lotto_ = false;
    int counts_compared_ = 0;
    int blue_runs_compared_ = 0;
    std::int32_t rows_judged_ = 0;
};

TEST_F(condition_row_walk, every_way_a_row_is_made_or_changed_on_fc3d_keeps_what_its_line_says) {
    play_fc3d();
    walk("福彩3D", {undrawn_issue_text, "3"});
}

TEST_F(condition_row_walk, every_way_a_row_is_made_or_changed_under_a_play_way_of_two_keeps_what_its_line_says) {
    play_fc3d_two_positions();
    walk("福彩3D 两位", {undrawn_issue_text, "3"});
}

TEST_F(condition_row_walk, every_way_a_row_is_made_or_changed_on_ssq_keeps_what_its_line_says) {
    play_ssq();
    walk("双色球", {undrawn_issue_text, "2024010"});
}

}  // namespace
}  // namespace luvaro
