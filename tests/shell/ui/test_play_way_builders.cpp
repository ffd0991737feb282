// rizu › 高级条件 follows the play way: on 福彩3D and 排列三, under the play
// ways "23", "13" and "123", every row the program reads from its
// database/funcpart.fp is walked. A row whose builder cannot mean the play way
// is not shown and the page says why; every other row's builder offers the
// play way's positions alone, named as the play way names them, and each of
// its choices, set through the builder and run by 常规过滤, keeps exactly
// the bets a plain loop here over every bet of the play way keeps.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/ui/tf_main.h"
#include "combination/combination_globals.h"
#include "combination/ui/advanced_builder_dialogs.h"
#include "combination/ui/advanced_rows_page.h"
#include "combination/ui/tf_zh.h"
#include "shipped_main_window.h"

using namespace luvaro;

namespace {

// A bet of the play way: its digits in the play way's order.
using bet = std::vector<int>;

const char* place_name(char place) { return place == '1' ? "百位" : place == '2' ? "十位" : "个位"; }

// ---------------------------------------------------------------- the meaning, worked here

// 数据类型's class code of type t for the digits a b c, as the classes read.
int data_type_class(int t, int a, int b, int c) {
    const auto near = [](int x, int y) {
        const int d = std::abs(x - y);
        return d == 1 || d == 9;
    };
    switch (t) {
        case 0:  // ABB ABA BBA AAA ABC
            if (a == b && b == c) return 4;
            if (a == b) return 3;
            if (b == c) return 1;
            if (a == c) return 2;
            return 5;
        case 1: {  // 顺序三连 乱序三连 组三两连 百十两连 十个两连 百个两连 不连
            const bool f = near(a, b), h = near(b, c), o = near(a, c);
            const int u = int(f) + int(h) + int(o);
            if (u == 0) return 7;
            if (u == 1) return f ? 4 : h ? 5 : 6;
            int fd = std::abs(b - a), hd = std::abs(c - b), od = std::abs(c - a);
            if (fd == 9) fd = 1;
            if (hd == 9) hd = 1;
            if (od == 9) od = 1;
            // two numbers alone (1,2,1 or 1,2,2) are a pair run however they stand
            if (fd == 0 || hd == 0 || od == 0) return 3;
            return fd == hd ? 1 : 2;
        }
        case 2: {  // 不隔 两隔 三隔
            const int n = int(std::abs(b - a) == 2) + int(std::abs(c - b) == 2) + int(std::abs(c - a) == 2);
            return n == 0 ? 1 : n == 1 ? 2 : 3;
        }
        case 3:  // 升 降 凹 凸 平 偏
            if (a < b && b < c) return 1;
            if (a > b && b > c) return 2;
            if (a > b && b < c) return 3;
            if (a < b && b > c) return 4;
            if (a == b && b == c) return 5;
            return 6;
        default: {  // A区 B区 C区 D区
            const int v = 100 * a + 10 * b + c;
            return v < 250 ? 1 : v < 500 ? 2 : v < 750 ? 3 : 4;
        }
    }
}

struct walk_figures {
    int rows = 0;          // rows of the page
    int builders = 0;      // builders opened
    int not_offered = 0;   // rows left out with a word why
    int choices = 0;       // choices run and compared
    long long bets = 0;    // bets the runs kept, all compared
};

class PlayWayBuilders : public test::shipped_main_window_test {
protected:
    void SetUp() override {
        shipped_main_window_test::SetUp();
        // the rows the program ships, as its installed folder holds them
        write_bytes("database/funcpart.fp",
                    test::file_bytes(std::string(LUVARO_SOURCE_DIR) + "/data/program/database/funcpart.fp"));
        open_shipped(test::install_program_commands);
    }

    std::string site_;
    std::vector<std::string> names_;  // the play way's positions, named here
    std::map<std::string, walk_figures> figures_;

    int positions() const { return static_cast<int>(site_.size()); }

    std::vector<bet> every_bet() const {
        std::vector<bet> out;
        int total = 1;
        for (int k = 0; k < positions(); ++k) total *= 10;
        for (int v = 0; v < total; ++v) {
            bet b(static_cast<std::size_t>(positions()));
            int r = v;
            for (int k = positions() - 1; k >= 0; --k) {
                b[static_cast<std::size_t>(k)] = r % 10;
                r /= 10;
            }
            out.push_back(b);
        }
        return out;
    }
    static int number_of(const bet& b) {
        int v = 0;
        for (int d : b) v = v * 10 + d;
        return v;
    }

    // 常规过滤 of 单选 with the rows as set: the bets kept, as numbers.
    std::vector<int> run() {
        f_zh->rb_dx->click();
        notes_.messages.clear();
        EXPECT_EQ(f_zh->run_filter(false), run_status::completed);
        for (const auto& m : notes_.messages) ADD_FAILURE() << m.text;
        std::vector<int> out;
        for (std::int32_t i = 1; i <= combination_count; ++i) {
            const combination_entry& e = combination_table[static_cast<std::size_t>(i)];
            int v = 0;
            for (int k = 0; k < positions(); ++k) v = v * 10 + e[static_cast<std::size_t>(k)];
            out.push_back(v);
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    // The run against the plain loop's bets.
    void expect_run(const std::function<bool(const bet&)>& keep, const std::string& what, walk_figures& f) {
        std::vector<int> expected;
        for (const bet& b : every_bet())
            if (keep(b)) expected.push_back(number_of(b));
        const std::vector<int> kept = run();
        EXPECT_EQ(kept.size(), expected.size()) << what;
        EXPECT_EQ(kept, expected) << what;
        ++f.choices;
        f.bets += static_cast<long long>(kept.size());
    }

    static std::vector<std::string> items(const QListWidget* l) {
        std::vector<std::string> out;
        for (int i = 0; i < l->count(); ++i) out.push_back(l->item(i)->text().toStdString());
        return out;
    }
    static void tick(QListWidget* l, const std::set<std::string>& texts) {
        for (int i = 0; i < l->count(); ++i)
            l->item(i)->setCheckState(texts.contains(l->item(i)->text().toStdString()) ? Qt::Checked : Qt::Unchecked);
    }
    // 0 .. n as a list's items.
    static std::vector<std::string> up_to(int n) {
        std::vector<std::string> out;
        for (int i = 0; i <= n; ++i) out.push_back(std::to_string(i));
        return out;
    }

    // Opens row r's builder, empties its list, lets fill add lines and 确定s.
    template <typename D>
    void set_row(int r, const std::function<void(D&)>& fill) {
        bool ran = false;
        test::when_modal([&](QWidget* w) {
            auto* d = qobject_cast<D*>(w);
            ASSERT_NE(d, nullptr) << w->metaObject()->className();
            ran = true;
            d->b_clear->click();
            fill(*d);
            if (d->isVisible()) d->b_ok->click();
        });
        f_zh->TabSheet1->rows[static_cast<std::size_t>(r)].set->click();
        QApplication::processEvents();
        EXPECT_TRUE(ran);
    }

    void walk_datastyle(int r, walk_figures& f) {
        for (int t = 0; t < 5; ++t) {
            std::string line;
            set_row<Tf_adv_datastyle>(r, [&](Tf_adv_datastyle& d) {
                d.combo_style->setCurrentIndex(t);
                // the first and the last class
                d.clb_hm->item(0)->setCheckState(Qt::Checked);
                d.clb_hm->item(d.clb_hm->count() - 1)->setCheckState(Qt::Checked);
                d.b_add->click();
                line = d.ListBox1->item(0)->text().toStdString();
            });
            const int last = t == 0 ? 5 : t == 1 ? 7 : t == 2 ? 3 : t == 3 ? 6 : 4;
            expect_run([&](const bet& b) {
                const int c = data_type_class(t, b[0], b[1], b[2]);
                return c == 1 || c == last;
            }, "数据类型 " + line, f);
        }
    }

    void walk_dwpp(int r, walk_figures& f) {
        // per box: the digits it holds
        const std::vector<std::string> sets = {"05", "5", "09"};
        for (int count = 0; count <= positions(); ++count) {
            set_row<Tf_adv_dwpp>(r, [&](Tf_adv_dwpp& d) {
                std::vector<std::string> shown;
                for (QLabel* l : d.position_labels)
                    if (l->isVisibleTo(&d)) shown.push_back(l->text().toStdString());
                EXPECT_EQ(shown, names_);
                EXPECT_EQ(items(d.clb_gs), up_to(positions()));
                const std::array<QLineEdit*, 3> boxes{d.e_bai, d.e_shi, d.e_ge};
                for (int k = 0; k < positions(); ++k)
                    boxes[static_cast<std::size_t>(k)]->setText(QString::fromStdString(sets[static_cast<std::size_t>(k)]));
                tick(d.clb_gs, {std::to_string(count)});
                d.b_add->click();
            });
            expect_run([&](const bet& b) {
                int matched = 0;
                for (int k = 0; k < positions(); ++k)
                    matched += sets[static_cast<std::size_t>(k)].find(static_cast<char>('0' + b[static_cast<std::size_t>(k)])) != std::string::npos;
                return matched == count;
            }, "定位匹配 " + std::to_string(count), f);
        }
    }

    void walk_zypp(int r, walk_figures& f) {
        for (const bool once : {false, true})
            for (int count = 1; count <= positions(); ++count) {
                set_row<Tf_adv_zypp>(r, [&](Tf_adv_zypp& d) {
                    EXPECT_EQ(items(d.clb_gs), up_to(positions()));
                    tick(d.clb_hm, {"0", "5"});
                    tick(d.clb_gs, {std::to_string(count)});
                    (once ? d.rb_notlj : d.rb_lj)->click();
                    d.b_add->click();
                });
                expect_run([&](const bet& b) {
                    int hits = 0;
                    if (once) {
                        for (int g : {0, 5}) hits += std::ranges::find(b, g) != b.end();
                    } else {
                        for (int x : b) hits += x == 0 || x == 5;
                    }
                    return hits == count;
                }, std::string("自由匹配 ") + (once ? "不累加 " : "累加 ") + std::to_string(count), f);
            }
    }

    void walk_twomgl(int r, walk_figures& f) {
        // The types the play way can mean, worked here: each pair of its
        // positions (of the first three), then 组选二码.
        std::vector<std::string> expected_types;
        for (const auto& [a, b] : std::vector<std::pair<int, int>>{{0, 1}, {1, 2}, {0, 2}})
            if (b < positions()) {
                expected_types.push_back(names_[static_cast<std::size_t>(a)].substr(0, 3) + "、" +
                                         names_[static_cast<std::size_t>(b)] + "二码");
            }
        expected_types.push_back("组选二码");
        std::vector<std::string> types;
        set_row<Tf_adv_2mgl>(r, [&](Tf_adv_2mgl& d) {
            for (int i = 0; i < d.combo_style->count(); ++i) types.push_back(d.combo_style->itemText(i).toStdString());
        });
        EXPECT_EQ(types, expected_types);
        // Each positional type as the builder names it: "十、个位二码" reads
        // 十位 and 个位, whatever its place in the list.
        for (std::size_t i = 0; i < types.size(); ++i) {
            if (types[i] == "组选二码") continue;
            const std::size_t mark = types[i].find("、");
            const std::size_t tail = types[i].rfind("二码");
            std::string first = types[i].substr(0, mark);
            const std::string second = types[i].substr(mark + 3, tail - mark - 3);
            if (first.find("位") == std::string::npos) first += "位";
            const auto at = [&](const std::string& n) { return std::ranges::find(names_, n) - names_.begin(); };
            const auto a = static_cast<std::size_t>(at(first)), b = static_cast<std::size_t>(at(second));
            if (a >= names_.size() || b >= names_.size()) {
                ADD_FAILURE() << types[i] << " names a position the play way does not take";
                continue;
            }
            for (int hit : {1, 0}) {
                set_row<Tf_adv_2mgl>(r, [&](Tf_adv_2mgl& d) {
                    d.combo_style->setCurrentIndex(static_cast<int>(i));
                    EXPECT_EQ(items(d.clb_gs), up_to(1));
                    tick(d.clb_hm, {"05"});
                    tick(d.clb_gs, {std::to_string(hit)});
                    d.b_add->click();
                });
                expect_run([&](const bet& x) { return (x[a] * 10 + x[b] == 5) == (hit == 1); },
                           types[i] + " 05 命中" + std::to_string(hit), f);
            }
        }
        // 组选二码: the pairs of the bet's digits hold at most one value under
        // two positions, three under three.
        const int most = positions() == 2 ? 1 : 3;
        for (int hit = 0; hit <= most; ++hit) {
            set_row<Tf_adv_2mgl>(r, [&](Tf_adv_2mgl& d) {
                d.combo_style->setCurrentIndex(d.combo_style->count() - 1);
                EXPECT_EQ(items(d.clb_gs), up_to(most));
                tick(d.clb_hm, {"05", "55", "09"});
                tick(d.clb_gs, {std::to_string(hit)});
                d.b_add->click();
            });
            expect_run([&](const bet& x) {
                int hits = 0;
                const auto times = [&](int g) { return static_cast<int>(std::ranges::count(x, g)); };
                hits += times(0) > 0 && times(5) > 0;
                hits += times(5) >= 2;
                hits += times(0) > 0 && times(9) > 0;
                return hits == hit;
            }, "组选二码 命中" + std::to_string(hit), f);
        }
    }

    // Every row of 高级条件 under the game and play way in force.
    void walk(int game, const std::string& site) {
        if (current_game != game) {
            ASSERT_NO_FATAL_FAILURE(choose_game(game));
        }
        ASSERT_NO_FATAL_FAILURE(choose_play_way("玩法" + site, site));
        site_ = site;
        names_.clear();
        for (char c : site) names_.push_back(place_name(c));
        window_->run_command("n_zh");
        QApplication::processEvents();
        ASSERT_NE(f_zh, nullptr);
        f_zh->ensure_built();
        advanced_rows_page& page = *f_zh->TabSheet1;
        walk_figures& f = figures_[std::string(game == 0 ? "福彩3D" : "排列三") + " " + site];
        // nothing ticked: every bet of the play way
        expect_run([](const bet&) { return true; }, "no row", f);
        ASSERT_GT(page.rows.size(), 0u);
        for (std::size_t r = 0; r < page.rows.size(); ++r) {
            ++f.rows;
            const std::string caption = page.rows[r].select->text().toStdString();
            SCOPED_TRACE(caption);
            // what the builder reads, judged here: 数据类型 the shape of three
            // digits, 二码过滤 two positions
            const bool meant = caption == "数据类型" ? positions() == 3 : caption == "二码过滤" ? positions() >= 2 : true;
            EXPECT_EQ(page.rows[r].select->isVisibleTo(&page), meant);
            if (!meant) {
                ++f.not_offered;
                EXPECT_TRUE(page.l_adv_playway->isVisibleTo(&page));
                const std::string word = page.l_adv_playway->text().toStdString();
                EXPECT_NE(word.find("“" + caption + "”"), std::string::npos) << word;
                for (const std::string& n : names_) EXPECT_NE(word.find(n), std::string::npos) << word;
                continue;
            }
            page.rows[r].select->click();
            ASSERT_TRUE(page.rows[r].set->isEnabled());
            ++f.builders;
            if (caption == "数据类型") walk_datastyle(static_cast<int>(r), f);
            else if (caption == "定位匹配") walk_dwpp(static_cast<int>(r), f);
            else if (caption == "自由匹配") walk_zypp(static_cast<int>(r), f);
            else if (caption == "二码过滤") walk_twomgl(static_cast<int>(r), f);
            else ADD_FAILURE() << "a row the walk cannot judge: " << caption;
            page.rows[r].select->click();
        }
        f_zh->PageControl2->setCurrentWidget(f_zh->TabSheet1);
        QApplication::processEvents();
        test::save_png(window_.get(), std::string("advanced_rows_") + (game == 0 ? "fc3d_" : "pl3_") + site + ".png");
        if (f.not_offered == 0) {
            EXPECT_FALSE(page.l_adv_playway->isVisibleTo(&page));
        }
    }

    void report() {
        for (const auto& [where, f] : figures_)
            std::printf("%s: %d rows, %d builders walked, %d left out with a word, %d runs compared, %lld bets kept\n",
                        where.c_str(), f.rows, f.builders, f.not_offered, f.choices, f.bets);
    }
};

TEST_F(PlayWayBuilders, OnFc3dEveryBuilderFollowsThePlayWays23_13And123) {
    for (const char* site : {"23", "13", "123"}) {
        SCOPED_TRACE(site);
        ASSERT_NO_FATAL_FAILURE(walk(0, site));
    }
    report();
}

TEST_F(PlayWayBuilders, OnPailie3EveryBuilderFollowsThePlayWays23_13And123) {
    for (const char* site : {"23", "13", "123"}) {
        SCOPED_TRACE(site);
        ASSERT_NO_FATAL_FAILURE(walk(1, site));
    }
    report();
}

}  // namespace
