// Every path that changes a setting of rizu's run under listed rows, found
// as the program offers it, on 福彩3D, 体彩排列三 and 双色球 of the shipped
// program folder: 设置过滤期号 (an issue of the box's own list 30 draws back,
// 未开奖期, the first draw), each command button of 数据维护 › 数据更新
// (walked from the dialog; those that change no draw stand in a short list
// with their reason), 加到预测区 of rizu's result list, 玩法设置 and 彩种选择.
// Before each path rows stand on rizu's lists: the omission of the sum,
// ylz(z_hz), with values the door takes under the issue in force (where it
// can, values only that issue's history gives), and a number group. After
// each:
// - every listed row is one the door takes under the settings now in force,
//   or one the player was told of by name;
// - a filter issue moved by anything but the player's choice was told,
//   naming the issue it was and the one it is; a reset of the rows was told
//   with their count;
// - 常规过滤 keeps what a plain loop in the test keeps under the issue the
//   box shows, and a run that keeps nothing because of a listed row says so.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "combination/combination_globals.h"
#include "combination/condition_door.h"
#include "combination/condition_tables_edit.h"
#include "combination/ui/tf_zh.h"
#include "data/data_globals.h"
#include "data/draw_import.h"
#include "data/ui/tf_gxsjq.h"
#include "data/ui/tf_xgzh.h"
#include "platform/text_codec.h"
#include "shipped_main_window.h"
#include "support/ui/modal_dialogs.h"

namespace luvaro {
namespace {

using test::when_modal;

class setting_change_walk : public test::shipped_main_window_test {
protected:
    Tf_zh& rizu() {
        f_zh->ensure_built();
        return *f_zh;
    }
    std::string box_issue() { return rizu().cb_glqh->currentText().toStdString(); }
    bool lotto() const { return main_max > 9; }

    // The sums of the draws a run judges under the issue: the working
    // history before it, no prediction row.
    static std::vector<int> judged_sums(const std::string& issue) {
        std::vector<int> sums;
        const std::int32_t wanted = issue == undrawn_issue_text ? -1 : std::stoi(issue);
        for (std::int32_t r = 1; r <= working_draw_data.RecordCount(); ++r) {
            const auto& f = working_draw_data.Record(r).fields;
            if (f[0] == wanted) break;
            if (f[0] == forecast_issue) continue;
            int s = 0;
            for (int p = 1; p <= position_count; ++p) s += f[static_cast<std::size_t>(p)];
            sums.push_back(s);
        }
        return sums;
    }
    // Draws since the sum was last drawn; the count of draws when never.
    static std::map<int, int> omissions(const std::vector<int>& sums) {
        std::map<int, int> out;
        const int n = static_cast<int>(sums.size());
        for (int s = 0; s <= 7 * 99; ++s) out[s] = n;
        for (int i = 0; i < n; ++i) out[sums[static_cast<std::size_t>(i)]] = n - 1 - i;
        return out;
    }
    // Every sum a ticket of the play way can have (a run of values on both kinds of game).
    std::pair<int, int> sum_range() const {
        if (!lotto()) return {0, 9 * position_count};
        int lo = 0, hi = 0;
        for (int p = 0; p < position_count; ++p) {
            lo += main_min + p;
            hi += main_max - p;
        }
        return {lo, hi};
    }
    std::set<int> reachable(const std::string& issue) const {
        const std::map<int, int> o = omissions(judged_sums(issue));
        std::set<int> out;
        for (int s = sum_range().first; s <= sum_range().second; ++s) out.insert(o.at(s));
        return out;
    }

    // Every ticket of the play way: ordered digits, or ascending distinct numbers.
    void each_ticket(const std::function<void(const std::vector<int>&)>& fn) const {
        std::vector<int> t(static_cast<std::size_t>(position_count));
        const std::function<void(int, int)> at = [&](int p, int from) {
            if (p == position_count) {
                fn(t);
                return;
            }
            for (int v = lotto() ? from : main_min; v <= main_max; ++v) {
                t[static_cast<std::size_t>(p)] = v;
                at(p + 1, v + 1);
            }
        };
        at(0, main_min);
    }

    // One row of each kind the run reads the history for or not: the
    // omission row with values (at most two) the issue in force gives and
    // the contrasting issue does not, where there are such.
    void seed_rows(const std::string& contrast) {
        editable_main_conditions().count = 0;
        editable_number_groups().count = 0;
        editable_tail_groups().count = 0;
        const std::set<int> now = reachable(box_issue()), other = reachable(contrast);
        std::vector<std::int32_t> values;
        for (int v : now)
            if (!other.contains(v) && values.size() < 2) values.push_back(v);
        if (values.empty()) values.push_back(*now.begin());
        ASSERT_TRUE(take_formula_condition_quietly(condition_list::main_formulas, {"和值遗漏", "ylz(z_hz)", false, values}));
        const std::uint8_t one[1] = {1};
        const std::int32_t hit[1] = {1};
        ASSERT_TRUE(take_group_condition_quietly(condition_list::number_groups, {one, false, false, hit}));
        rizu().reload_condition_pages();
    }

    std::int64_t plain_count() const {
        const std::map<int, int> o = omissions(judged_sums(const_cast<setting_change_walk*>(this)->box_issue()));
        std::int64_t kept = 0;
        each_ticket([&](const std::vector<int>& t) {
            int sum = 0;
            for (int v : t) sum += v;
            for (std::int32_t r = 1; r <= selfzb_conds.count; ++r) {
                const tselfzbnode& row = selfzb_conds.row(r);
                const auto values = row.allowed();
                if (std::find(values.begin(), values.end(), o.at(sum)) == values.end()) return;
            }
            for (std::int32_t r = 1; r <= number_group_conds.count; ++r) {
                const tselfcondnode& g = number_group_conds.row(r);
                int hits = 0;
                for (int v : t)
                    for (std::uint8_t n : g.listed()) hits += v == n ? 1 : 0;
                const auto allowed = g.allowed();
                if (std::find(allowed.begin(), allowed.end(), hits) == allowed.end()) return;
            }
            ++kept;
        });
        return kept;
    }

    std::string told_since(std::size_t from) const {
        std::string out;
        for (std::size_t i = from; i < notes_.messages.size(); ++i) out += notes_.messages[i].text + "\n";
        return out;
    }

    // The checks after one path.
    void after_path(const std::string& where, const std::string& issue_before, bool chosen, std::size_t from,
                    std::int32_t rows_before, bool resets) {
        SCOPED_TRACE(where);
        const std::string issue = box_issue();
        const std::string told = told_since(from);
        EXPECT_EQ(condition_judging_issue(), issue);
        if (issue != issue_before) {
            ++settings_changed_;
            if (!chosen) {
                EXPECT_NE(told.find("“" + issue_before + "”"), std::string::npos) << told;
                EXPECT_NE(told.find("“" + issue + "”"), std::string::npos) << told;
            }
        }
        if (resets) {
            ++settings_changed_;
            if (rows_before > 0) {
                EXPECT_NE(told.find(std::to_string(rows_before) + "条过滤条件已全部清除"), std::string::npos) << told;
            }
        }
        for (std::int32_t r = 1; r <= selfzb_conds.count; ++r) {
            const tselfzbnode& row = selfzb_conds.row(r);
            if (formula_condition_refusal(condition_list::main_formulas, {row.name, row.code, false, row.allowed()}).empty())
                continue;
            ++rows_named_;
            EXPECT_NE(told.find(row.name), std::string::npos) << "a row the door refuses now, not named: " << told;
        }
        for (std::int32_t r = 1; r <= number_group_conds.count; ++r) {
            const tselfcondnode& g = number_group_conds.row(r);
            EXPECT_EQ(group_condition_refusal(condition_list::number_groups,
                                              {g.listed(), false, g.count_once != 0, g.allowed()}),
                      "");
        }
        // 常规过滤 as the button runs it (a prediction row is cleared by the first press)
        const std::size_t before_run = notes_.messages.size();
        run_status status = rizu().run_filter(false);
        if (status == run_status::prediction_removed) status = rizu().run_filter(false);
        ASSERT_EQ(status, run_status::completed);
        const std::int64_t plain = plain_count();
        EXPECT_EQ(combination_count, plain);
        ++runs_;
        std::cout << "[walk] " << where << ": issue " << issue_before << " -> " << issue << ", " << notes_.messages.size() - from
                  << " told, 常规过滤 " << combination_count << " = plain " << plain << "\n";
        if (combination_count == 0 && selfzb_conds.count > 0) {
            bool named = told_since(before_run).find("和值遗漏") != std::string::npos;
            // a row met by some ticket alone, with the group none meets together, is no row to name
            std::int64_t alone = 0;
            const std::map<int, int> o = omissions(judged_sums(box_issue()));
            each_ticket([&](const std::vector<int>& t) {
                int sum = 0;
                for (int v : t) sum += v;
                const auto values = selfzb_conds.row(1).allowed();
                if (std::find(values.begin(), values.end(), o.at(sum)) != values.end()) ++alone;
            });
            if (alone == 0) {
                EXPECT_TRUE(named) << "共0注 with a row no ticket can meet, not named: " << told_since(before_run);
            }
        }
    }

    // 设置过滤期号 as the player takes an issue: typed and taken with Enter.
    void choose_issue(const std::string& issue) {
        QLineEdit* edit = rizu().cb_glqh->lineEdit();
        edit->selectAll();
        // (keys for what a key types, the rest as an input method gives it)
        const QString text = QString::fromStdString(issue);
        if (text.toLatin1() == text.toUtf8()) QTest::keyClicks(edit, text);
        else edit->insert(text);
        QTest::keyClick(edit, Qt::Key_Return);
        QApplication::processEvents();
        ASSERT_EQ(box_issue(), issue);
    }

    // One path: rows seeded, the path taken, the checks.
    void path(const std::string& game, const std::string& name, bool chosen, bool resets,
              const std::function<void()>& take) {
        ++paths_[game];
        ASSERT_NO_FATAL_FAILURE(seed_rows(box_issue() == undrawn_issue_text ? earlier_ : std::string(undrawn_issue_text)));
        const std::string before = box_issue();
        const std::int32_t rows = selfzb_conds.count + number_group_conds.count;
        const std::size_t from = notes_.messages.size();
        take();
        QApplication::processEvents();
        after_path(game + " " + name, before, chosen, from, rows, resets);
    }

    // 数据更新 with one of its commands pressed, then 返回.
    void in_data_update(const std::function<void(Tf_gxsjq&)> command) {
        Tf_gxsjq& d = data_update_dialog();
        d.ask_yes_no = [](const QString&, const QString&) { return true; };
        when_modal([&](QWidget* w) {
            auto* g = qobject_cast<Tf_gxsjq*>(w);
            ASSERT_NE(g, nullptr);
            command(*g);
            g->b_return->click();
        });
        window_->run_command("n_gxsjq");
    }
    static std::int32_t raw_record_of(std::int32_t issue) {
        for (std::int32_t r = 1; r <= raw_draw_data.RecordCount(); ++r)
            if (raw_draw_data.Record(r).fields[0] == issue) return r;
        return 0;
    }
    // A number as the game writes it: "7", or "07" where the numbers reach 10.
    std::string number_text(int n) const {
        std::string out = std::to_string(n);
        if (lotto() && n < 10) out.insert(out.begin(), '0');
        return out;
    }
    // The numbers of a draw as the dialogs take them: "1-2-3", "01-02-...".
    std::string numbers_text(const std::vector<int>& numbers) const {
        std::string out;
        for (int n : numbers) {
            if (!out.empty()) out += "-";
            out += number_text(n);
        }
        return out;
    }
    std::vector<int> other_numbers(std::int32_t recno) const {
        std::vector<int> out;
        for (int p = 1; p <= main_count; ++p) {
            const int v = raw_draw_data.Record(recno).fields[static_cast<std::size_t>(p)];
            out.push_back(lotto() ? v : (v + 1) % 10);
        }
        if (lotto()) {
            // six others, ascending: the lowest numbers the draw does not hold
            std::vector<int> fresh;
            for (int n = main_min; n <= main_max && fresh.size() < out.size(); ++n)
                if (std::find(out.begin(), out.end(), n) == out.end()) fresh.push_back(n);
            out = fresh;
        }
        return out;
    }

    // The walk on the game in force; ends with 彩种选择 of next_game.
    void walk(const std::string& game, int next_game) {
        rizu();
        QApplication::processEvents();
        ASSERT_TRUE(lotto() ? rizu().rb_z6->isChecked() : rizu().rb_dx->isChecked());
        // the box's own list: an issue 30 draws back, 未开奖期, the first draw
        QComboBox* box = rizu().cb_glqh;
        ASSERT_GT(box->count(), 40);
        const std::string earlier = box->itemText(box->count() - 31).toStdString();
        earlier_ = earlier;
        const std::string first = box->itemText(0).toStdString();
        ASSERT_EQ(box->itemText(box->count() - 1).toStdString(), undrawn_issue_text);
        std::cout << "[walk] " << game << ": issues " << first << ", " << earlier << ", " << undrawn_issue_text << "\n";

        path(game, "设置过滤期号 " + earlier, true, false, [&] { choose_issue(earlier); });
        path(game, "加到预测区", false, false, [&] {
            rizu().run_filter(false);
            ASSERT_GT(combination_count, 0);
            rizu().sg_zqresult->selectRow(0);
            for (QAction* a : rizu().pm_result->actions())
                if (a->objectName() == "N5") a->trigger();
        });
        // every command of 数据更新, found on the dialog
        const std::set<QString> excluded{
            "b_return",   // closes the dialog: the walk's own way out of every command
            "b_dc",       // 导出 writes a file and changes no draw
            "b_server1",  // 在线更新 needs a results feed; without one it only says so
            "Button1",    // the hidden timed fetch of 在线更新
            "b_picadd",   // 图形化添加 adds a draw as 添加 does, through a number pad
            "Button4",    // 清空 leaves no draw: nothing is judged by an issue after it
        };
        const std::int32_t newest = raw_draw_data.Record(raw_draw_data.RecordCount()).fields[0];
        const std::int32_t before_earlier = raw_record_of(std::stoi(earlier)) - 3;
        const std::map<QString, std::pair<std::string, std::function<void(Tf_gxsjq&)>>> drivers{
            {"b_modify",
             {"修改 of a draw before the issue",
              [&](Tf_gxsjq& g) {
                  g.select_record(before_earlier);
                  when_modal([&](QWidget* m) {
                      auto* x = qobject_cast<Tf_xgzh*>(m);
                      ASSERT_NE(x, nullptr);
                      x->e_zh->setText(QString::fromStdString(numbers_text(other_numbers(before_earlier))));
                      x->b_ok->click();
                  });
                  g.b_modifyClick();
              }}},
            {"b_delete",
             {"删除 of the newest draw",
              [&](Tf_gxsjq& g) {
                  g.select_record(raw_draw_data.RecordCount());
                  g.b_deleteClick();
              }}},
            {"Button2",
             {"添加 of a draw",
              [&](Tf_gxsjq& g) {
                  g.e_qs->setText(QString::number(newest + 1));
                  g.e_zh->setText(QString::fromStdString(numbers_text(other_numbers(1))));
                  g.e_spec->setText("07");
                  g.Button2Click();
              }}},
            {"b_adddr",
             {"追加导入 of a draw",
              [&](Tf_gxsjq& g) {
                  const std::string file = path_of("append.txt");
                  // the newest draw as the program's own export writes it, under a new issue
                  std::string text = export_draws(raw_draw_data);
                  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
                  const std::string last = text.substr(text.find_last_of('\n') + 1);
                  ASSERT_TRUE(last.starts_with(std::to_string(raw_draw_data.Record(raw_draw_data.RecordCount()).fields[0])));
                  write_file(file, std::to_string(newest + 2) + last.substr(last.find(' ')) + "\r\n");
                  g.choose_open_file = [file](const QString&, const QString&) { return QString::fromStdString(file); };
                  g.b_adddrClick();
              }}},
            {"b_overlapdr",
             {"覆盖导入 of the draws before the issue",
              [&](Tf_gxsjq& g) {
                  const std::string file = path_of("replace.txt");
                  std::string text = export_draws(raw_draw_data);
                  const std::size_t at = text.find(earlier + " ");
                  ASSERT_NE(at, std::string::npos);
                  write_file(file, text.substr(0, at));
                  g.choose_open_file = [file](const QString&, const QString&) { return QString::fromStdString(file); };
                  g.b_overlapdrClick();
              }}},
        };
        // the import that drops the issue is taken after the moves of the issue
        std::vector<QString> found;
        for (QPushButton* b : data_update_dialog().findChildren<QPushButton*>()) {
            const QString name = b->objectName();
            if (excluded.contains(name)) continue;
            if (!drivers.contains(name)) {
                ADD_FAILURE() << "a command of 数据更新 the walk neither takes nor excludes: " << name.toStdString() << " "
                              << b->text().toStdString();
                continue;
            }
            found.push_back(name);
        }
        EXPECT_EQ(found.size(), drivers.size());
        const auto data_path = [&](const QString& name) {
            const auto& [what, drive] = drivers.at(name);
            path(game, "数据更新 › " + what, false, false, [&] { in_data_update(drive); });
        };
        for (const QString& name : found)
            if (name != "b_overlapdr") data_path(name);
        path(game, "设置过滤期号 " + std::string(undrawn_issue_text), true, false, [&] { choose_issue(undrawn_issue_text); });
        const std::string first_now = rizu().cb_glqh->itemText(0).toStdString();
        path(game, "设置过滤期号 " + first_now + " (the first draw)", true, false, [&] { choose_issue(first_now); });
        path(game, "设置过滤期号 " + earlier, true, false, [&] { choose_issue(earlier); });
        if (std::find(found.begin(), found.end(), "b_overlapdr") != found.end()) data_path("b_overlapdr");
        path(game, "玩法设置", false, true, [&] { choose_play_way("后二", lotto() ? "12345" : "23"); });
        path(game, "彩种选择", false, true, [&] { choose_game(next_game); });
    }

    std::string path_of(const std::string& name) const { return home_ + "/" + name; }
    static void write_file(const std::string& file, const std::string& text) {
        FILE* f = std::fopen(file.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        const std::string gbk = utf8_to_gbk(text);
        std::fwrite(gbk.data(), 1, gbk.size(), f);
        std::fclose(f);
    }

    std::string earlier_;
    std::map<std::string, int> paths_;
    int settings_changed_ = 0;
    int rows_named_ = 0;
    int runs_ = 0;
};

TEST_F(setting_change_walk, every_path_that_changes_a_setting_under_listed_rows_is_told_and_runs_as_the_box_says) {
    open_shipped(test::install_program_commands);
    notes_.answer = true;
    ASSERT_EQ(current_game, 0);
    ASSERT_NO_FATAL_FAILURE(walk("福彩3D", 1));
    ASSERT_NO_FATAL_FAILURE(walk("体彩排列三", 2));
    ASSERT_NO_FATAL_FAILURE(walk("双色球", 0));
    for (const auto& [game, n] : paths_) std::cout << "[walk] " << game << ": " << n << " paths\n";
    std::cout << "[walk] " << settings_changed_ << " settings changed, " << rows_named_ << " listed rows the door refuses now (each named), "
              << runs_ << " runs compared with a plain loop\n";
}

}  // namespace
}  // namespace luvaro
