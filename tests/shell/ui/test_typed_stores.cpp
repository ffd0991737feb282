// What the player types into the boxes that feed the draw history, the play
// ways, the cold/hot settings, rizu's judging issue and the indicator
// collections never reaches them unchecked: on 福彩3D and on 双色球 a
// refusal names the box, marks it, keeps what was typed (the dialog stays
// open) and writes nothing. Runs on a copy of the shipped folder.
#include <gtest/gtest.h>

#include <map>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QPushButton>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "analysis/ui/tf_zbpx.h"
#include "app/ui/data_commands.h"
#include "app/ui/tf_main.h"
#include "app/ui/tf_set.h"
#include "combination/ui/tf_zh.h"
#include "data/data_globals.h"
#include "data/ui/tf_addsj.h"
#include "data/ui/tf_cpstyle.h"
#include "data/ui/tf_gxsjq.h"
#include "data/ui/tf_xgzh.h"
#include "platform/text_codec.h"
#include "platform/ui/typed_box.h"
#include "shell/shell_fixture.h"
#include "shell/ui/tf_playway.h"
#include "shipped_main_window.h"
#include "shell/playway_list.h"
#include "data/collections.h"
#include "support/ui/modal_dialogs.h"
#include "support/ui/paste_paths.h"

using namespace luvaro;

namespace {

using test::when_modal;

constexpr const char* issue_rule = "期数必须是七位：四位年份（1987-2099）加三位期次（001起），比如2009001";

// The refusal of an issue the history holds: it names the issue.
const char* held(const char* issue) {
    static std::map<std::string, std::string> texts;
    return texts
        .emplace(issue, "开奖数据中已经有第" + std::string(issue) +
                            "期：一期只能有一条开奖记录。请核对期号；要改这一期的号码，请在列表中选中它后修改。")
        .first->second.c_str();
}

class TypedStores : public test::shipped_main_window_test {
protected:
    void SetUp() override {
        shipped_main_window_test::SetUp();
        open_shipped([](Tf_main& m) { install_data_commands(m); });
        notes_.messages.clear();
    }
    void switch_to(int game) {
        if (game != current_game) choose_game(game);
        notes_.messages.clear();
    }
    std::vector<std::string> messages() const { return message_texts(); }
    std::string draw_file() const { return "database/basedata" + std::to_string(current_game) + ".rec"; }
};

ino_t inode_of(const std::string& file) {
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 ? st.st_ino : 0;
}

// The newest shipped draws of each game, and numbers that read on it.
struct game_case {
    int game;
    const char* newest;
    const char* before_newest;
    const char* numbers;
    const char* extra;
    std::vector<int> tiles;  // a whole draw on the pad of 图形化添加
};
const game_case games[] = {
    {0, "2026221", "2026220", "123", "", {1, 2, 3}},
    {2, "2026095", "2026094", "01-02-03-04-05-06", "07", {1, 2, 3, 4, 5, 6, 7}},
};

// Issues no draw has: the draw number 0, a year before the first lottery, a
// year no one will reach with this program, and the all-zero issue that once
// became the first record of the history.
const char* const issues_of_no_draw[] = {"0000000", "2009000", "1986001", "2100001"};

}  // namespace

TEST_F(TypedStores, AnIssueOfNoDrawIsRefusedWhereverADrawIsTyped) {
    for (const game_case& g : games) {
        SCOPED_TRACE(g.game);
        ASSERT_NO_FATAL_FAILURE(switch_to(g.game));
        const std::string file = draw_file();
        const std::string bytes_before = read_bytes(file);
        const std::int32_t records_before = raw_draw_data.RecordCount();
        when_modal([&](QWidget* w) {
            auto* d = qobject_cast<Tf_gxsjq*>(w);
            ASSERT_NE(d, nullptr);
            // 添加
            for (const char* issue : issues_of_no_draw) {
                SCOPED_TRACE(issue);
                notes_.messages.clear();
                d->e_qs->setText(issue);
                d->e_zh->setText(g.numbers);
                d->e_spec->setText(g.extra);
                d->Button2->click();
                EXPECT_EQ(messages(), std::vector<std::string>{issue_rule});
                EXPECT_EQ(box_mark(d->e_qs).toStdString(), issue_rule);
                EXPECT_EQ(d->e_qs->text().toStdString(), issue);
                EXPECT_EQ(raw_draw_data.RecordCount(), records_before);
            }
            // 修改 of the newest draw: an issue of no draw, then the issue of the draw before it
            d->select_record(records_before);
            when_modal([&](QWidget* m) {
                auto* x = qobject_cast<Tf_xgzh*>(m);
                ASSERT_NE(x, nullptr);
                for (const auto& [issue, message] :
                     {std::pair<const char*, const char*>{"0000000", issue_rule},
                      std::pair<const char*, const char*>{"2009000", issue_rule},
                      std::pair<const char*, const char*>{g.before_newest, held(g.before_newest)}}) {
                    SCOPED_TRACE(issue);
                    notes_.messages.clear();
                    x->e_qs->setText(issue);
                    x->b_ok->click();
                    EXPECT_TRUE(x->isVisible());
                    EXPECT_EQ(messages(), std::vector<std::string>{message});
                    EXPECT_EQ(box_mark(x->e_qs).toStdString(), message);
                    EXPECT_EQ(x->e_qs->text().toStdString(), issue);
                }
                x->b_cancel->click();
            });
            d->b_modifyClick();
            EXPECT_EQ(std::to_string(raw_draw_data.Record(records_before).fields[0]), g.newest);
            // 图形化添加: an issue of no draw, then the newest issue
            when_modal([&](QWidget* m) {
                auto* a = qobject_cast<Tf_addsj*>(m);
                ASSERT_NE(a, nullptr);
                for (int t : g.tiles) a->label1Click(t);
                ASSERT_TRUE(a->pad().complete());
                for (const auto& [issue, message] :
                     {std::pair<const char*, const char*>{"0000000", issue_rule},
                      std::pair<const char*, const char*>{"1986001", issue_rule},
                      std::pair<const char*, const char*>{g.newest, held(g.newest)}}) {
                    SCOPED_TRACE(issue);
                    notes_.messages.clear();
                    a->e_qs->setText(issue);
                    a->b_add->click();
                    EXPECT_TRUE(a->isVisible());
                    EXPECT_EQ(messages(), std::vector<std::string>{message});
                    EXPECT_EQ(box_mark(a->e_qs).toStdString(), message);
                    EXPECT_EQ(a->e_qs->text().toStdString(), issue);
                }
                a->b_cancel->click();
            });
            d->b_picaddClick();
            EXPECT_EQ(raw_draw_data.RecordCount(), records_before);
            d->b_return->click();
        });
        window_->run_command("n_gxsjq");
        EXPECT_EQ(read_bytes(file), bytes_before);
    }
}

// A draw of a real issue still goes in, and 修改 to its own issue stays
// possible (the issue it has is no other draw's).
TEST_F(TypedStores, AProperIssueIsStillTakenAndADrawKeepsItsOwnIssue) {
    for (const game_case& g : games) {
        SCOPED_TRACE(g.game);
        ASSERT_NO_FATAL_FAILURE(switch_to(g.game));
        const std::int32_t records_before = raw_draw_data.RecordCount();
        when_modal([&](QWidget* w) {
            auto* d = qobject_cast<Tf_gxsjq*>(w);
            ASSERT_NE(d, nullptr);
            d->select_record(records_before);
            when_modal([&](QWidget* m) {
                auto* x = qobject_cast<Tf_xgzh*>(m);
                ASSERT_NE(x, nullptr);
                x->b_ok->click();  // the draw as it stands
            });
            d->b_modifyClick();
            d->e_qs->setText("2026301");
            d->e_zh->setText(g.numbers);
            d->e_spec->setText(g.extra);
            d->Button2->click();
            d->b_return->click();
        });
        window_->run_command("n_gxsjq");
        EXPECT_TRUE(messages().empty()) << (messages().empty() ? "" : messages()[0]);
        ASSERT_EQ(raw_draw_data.RecordCount(), records_before + 1);
        EXPECT_EQ(raw_draw_data.Record(records_before + 1).fields[0], 2026301);
        EXPECT_EQ(std::to_string(raw_draw_data.Record(records_before).fields[0]), g.newest);
    }
}

// 添加 and 修改 of 玩法设置 check the name and the positions as 确定 does;
// 取消 writes nothing and puts the list back, and an unchanged list is not
// written again.
TEST_F(TypedStores, ThePlayWayListTakesOnlyWhatItsOkTakesAndCancelWritesNothing) {
    struct typed_case {
        const char* name;
        const char* site;
        bool site_at_fault;
        std::string message;
    };
    for (int game : {0, 2}) {
        SCOPED_TRACE(game);
        ASSERT_NO_FATAL_FAILURE(switch_to(game));
        // a first use writes the list when it is missing
        when_modal([](QWidget* w) { qobject_cast<Tf_playway*>(w)->b_cancel->click(); });
        window_->run_command("n_playway");
        const std::string file = path("save/cpplaywayset.cps");
        const std::string bytes_before = read_bytes("save/cpplaywayset.cps");
        const ino_t inode_before = inode_of(file);
        const std::string own = game == 0 ? "1到3" : "1到6";
        const auto refused_site = [&](const char* site) {
            return "数据位置只能由本彩种的位置" + own + "组成，每个位置至多一次，“" + site + "”不行。";
        };
        const std::vector<typed_case> cases = {
            {"坏的", "49", true, refused_site("49")},
            {"坏的", "0", true, refused_site("0")},
            {"坏的", "-3", true, refused_site("-3")},
            {"坏的", "", true, "数据位置文本框内不能为空!"},
            {"", "12", false, "玩法名称不能为空！"},
            {"  ", "12", false, "玩法名称不能为空！"},
            {"前 二", "12", false, "玩法名称不能含空格，“前 二”不行。"},
        };
        std::vector<std::string> lines_before;
        when_modal([&](QWidget* w) {
            auto* d = qobject_cast<Tf_playway*>(w);
            ASSERT_NE(d, nullptr);
            lines_before = d->lines();
            d->ListBox1->setCurrentRow(0);
            for (QPushButton* command : {d->b_add, d->b_modify}) {
                for (const typed_case& c : cases) {
                    SCOPED_TRACE(std::string(c.name) + "|" + c.site);
                    notes_.messages.clear();
                    d->e_name->setText(QString::fromUtf8(c.name));
                    d->e_site->setText(QString::fromUtf8(c.site));
                    command->click();
                    EXPECT_EQ(messages(), std::vector<std::string>{c.message});
                    QLineEdit* box = c.site_at_fault ? d->e_site : d->e_name;
                    EXPECT_EQ(box_mark(box).toStdString(), c.message);
                    EXPECT_EQ(box->text().toStdString(), c.site_at_fault ? c.site : c.name);
                    EXPECT_EQ(d->lines(), lines_before);
                    EXPECT_TRUE(d->isVisible());
                }
            }
            // a line that reads is added; 取消 then throws it away
            d->e_name->setText("前二");
            d->e_site->setText("12");
            d->b_add->click();
            EXPECT_EQ(d->lines().size(), lines_before.size() + 1);
            d->b_cancel->click();
        });
        window_->run_command("n_playway");
        EXPECT_EQ(read_bytes("save/cpplaywayset.cps"), bytes_before);
        EXPECT_EQ(inode_of(file), inode_before);
        // the next opening shows the list as the file holds it; 确定 on it writes nothing
        std::vector<std::string> shown;
        when_modal([&](QWidget* w) {
            auto* d = qobject_cast<Tf_playway*>(w);
            ASSERT_NE(d, nullptr);
            shown = d->lines();
            d->b_ok->click();
        });
        window_->run_command("n_playway");
        EXPECT_EQ(shown, lines_before);
        EXPECT_EQ(inode_of(file), inode_before);
        EXPECT_EQ(read_bytes("save/cpplaywayset.cps"), bytes_before);
    }
}

// 冷温热设置 refuses a negative count, a cold bound that is not below the hot
// one and a hot bound no value can reach: a value is counted at most once a
// position a period (three positions on 福彩3D, six reds on 双色球; one value
// a period for the tails of an indicator). A refusal names both bounds;
// save/lwrset.lwr stays as it was.
TEST_F(TypedStores, TheColdWarmHotSettingsRefuseContradictions) {
    enum box { periods_box, cold_box, hot_box };
    struct typed_case {
        const char* periods;
        const char* cold;
        const char* hot;
        box at_fault;
    };
    const typed_case cases[] = {
        {"30", "-3", "8", cold_box},  {"30", "1", "-2", hot_box},  {"30", "6", "2", cold_box},
        {"30", "4", "4", cold_box},   {"5", "2", "100", hot_box},  {"99999999999", "2", "9", periods_box},
    };
    // the most times one value is counted in a period, by row and game
    const auto per_period = [](bool tails_of_numbers, int game) { return tails_of_numbers ? (game == 0 ? 3 : 6) : 1; };
    const auto message = [](const typed_case& c, int per) -> std::string {
        const int periods = std::atoi(c.periods);
        const std::string most = std::to_string(periods * per);
        const std::string why = "（" + std::string(c.periods) + "期中一个值最多出现" + most + "次），“";
        switch (c.at_fault) {
            case periods_box: return std::string("统计期数必须是1到100000之间的整数，“") + c.periods + "”不行。";
            case hot_box: return "热号的出现次数必须是0到" + most + "之间的整数" + why + c.hot + "”不行。";
            case cold_box:
                if (std::atoi(c.cold) >= 0)
                    return std::string("冷号的出现次数必须小于热号的出现次数") + c.hot + "，“" + c.cold + "”不行。";
                return "冷号的出现次数必须是0到" + std::to_string(periods * per - 1) + "之间的整数" + why + c.cold + "”不行。";
        }
        return {};
    };
    for (int game : {0, 2}) {
        SCOPED_TRACE(game);
        ASSERT_NO_FATAL_FAILURE(switch_to(game));
        window_->run_command("n_set");
        QApplication::processEvents();
        ASSERT_NE(f_set, nullptr);
        f_set->pc_set->setCurrentWidget(f_set->ts_lwrset);
        const std::string bytes_before = read_bytes("save/lwrset.lwr");
        const auto settings_before = lwr_settings;
        for (QPushButton* row : {f_set->b_whlwr, f_set->b_zbwlwr}) {
            const int per = per_period(row == f_set->b_whlwr, game);
            for (const typed_case& c : cases) {
                const std::string told = message(c, per);
                SCOPED_TRACE(std::string(c.periods) + " " + c.cold + " " + c.hot);
                notes_.messages.clear();
                bool open = false;
                std::string mark, kept;
                when_modal([&](QWidget* w) {
                    auto* d = qobject_cast<Tf_coldhotset*>(w);
                    ASSERT_NE(d, nullptr);
                    d->e_qsfield->setText(c.periods);
                    d->e_cold->setText(c.cold);
                    d->e_hot->setText(c.hot);
                    d->b_ok->click();
                    open = d->isVisible();
                    QLineEdit* boxes[3] = {d->e_qsfield, d->e_cold, d->e_hot};
                    mark = box_mark(boxes[c.at_fault]).toStdString();
                    kept = d->e_qsfield->text().toStdString() + "|" + d->e_cold->text().toStdString() + "|" +
                           d->e_hot->text().toStdString();
                    d->b_cancel->click();
                });
                row->click();
                EXPECT_TRUE(open);
                EXPECT_EQ(mark, told);
                EXPECT_EQ(kept, std::string(c.periods) + "|" + c.cold + "|" + c.hot);
                EXPECT_EQ(messages(), std::vector<std::string>{told});
                EXPECT_EQ(lwr_settings, settings_before);
                EXPECT_EQ(read_bytes("save/lwrset.lwr"), bytes_before);
            }
        }
        // 0 times is a cold bound that reads; a hot bound every period reaches too
        when_modal([](QWidget* w) {
            auto* d = qobject_cast<Tf_coldhotset*>(w);
            ASSERT_NE(d, nullptr);
            d->e_qsfield->setText("12");
            d->e_cold->setText("0");
            d->e_hot->setText("12");
            d->b_ok->click();
        });
        f_set->b_zbwlwr->click();
        EXPECT_EQ(lwr_settings[9], 12);
        EXPECT_EQ(lwr_settings[10], 0);
        EXPECT_EQ(lwr_settings[11], 12);
        lwr_settings = settings_before;
        f_set->hide();
    }
}

// rizu's 设置过滤期号 takes 未开奖期 or an issue of the history; "-3" or a
// typo is refused naming the box, and the result list stays.
TEST_F(TypedStores, RizuRefusesAJudgingIssueTheHistoryDoesNotHave) {
    for (const game_case& g : games) {
        SCOPED_TRACE(g.game);
        ASSERT_NO_FATAL_FAILURE(switch_to(g.game));
        window_->run_command("n_zh");
        QApplication::processEvents();
        ASSERT_NE(f_zh, nullptr);
        const int rows_before = f_zh->result_model->rowCount();
        // a typo of the newest issue: one digit too many, and a year that has no draws yet
        for (const std::string& issue : {std::string("-3"), std::string(g.newest) + "1", std::string("2026999")}) {
            SCOPED_TRACE(issue);
            notes_.messages.clear();
            f_zh->cb_glqh->setCurrentText(QString::fromStdString(issue));
            f_zh->b_filter->click();
            const std::string message = "过滤期号必须是历史数据中的一期或者“未开奖期”，“" + issue + "”不行。";
            EXPECT_EQ(messages(), std::vector<std::string>{message});
            EXPECT_EQ(box_mark(f_zh->cb_glqh).toStdString(), message);
            EXPECT_EQ(f_zh->cb_glqh->currentText().toStdString(), issue);
            EXPECT_EQ(f_zh->result_model->rowCount(), rows_before);
        }
        f_zh->cb_glqh->setCurrentText("未开奖期");
        f_zh->hide();
    }
}

// 添加自定义指标 stays open on a formula that does not compile or a blank
// name, the box marked; nothing is added or written.
TEST_F(TypedStores, AddingACustomIndicatorKeepsTheDialogOpenOnARefusal) {
    for (int game : {0, 2}) {
        SCOPED_TRACE(game);
        ASSERT_NO_FATAL_FAILURE(switch_to(game));
        window_->run_command("n_zbpx");
        QApplication::processEvents();
        ASSERT_NE(f_zbpx, nullptr);
        ASSERT_NE(f_zbpx->selected_group(), nullptr);
        const std::int32_t entries_before = f_zbpx->selected_group()->count();
        const auto files_before = test::files_below(home_);
        struct typed_case {
            const char* code;
            const char* name;
            bool name_at_fault;
        };
        const typed_case cases[] = {{"z_hz", "", true}, {"z_hz", "   ", true}, {"abc(", "坏的", false}};
        for (const typed_case& c : cases) {
            SCOPED_TRACE(std::string(c.code) + "|" + c.name);
            notes_.messages.clear();
            bool open = false;
            std::string mark, kept;
            when_modal([&](QWidget* w) {
                ASSERT_EQ(w->objectName(), "f_addselfzb");
                auto* code = w->findChild<QLineEdit*>("e_gs");
                auto* name = w->findChild<QLineEdit*>("e_name");
                code->setText(c.code);
                name->setText(QString::fromUtf8(c.name));
                w->findChild<QPushButton*>("b_ok")->click();
                open = w->isVisible();
                mark = box_mark(c.name_at_fault ? name : code).toStdString();
                kept = code->text().toStdString() + "|" + name->text().toStdString();
                w->findChild<QPushButton*>("b_cancel")->click();
            });
            f_zbpx->b_addClick();
            EXPECT_TRUE(open);
            ASSERT_EQ(messages().size(), 1u);
            EXPECT_EQ(mark, messages()[0]);
            if (c.name_at_fault) {
                EXPECT_EQ(messages()[0], "请输入指标名称。");
            }
            EXPECT_EQ(kept, std::string(c.code) + "|" + c.name);
            EXPECT_EQ(f_zbpx->selected_group()->count(), entries_before);
        }
        EXPECT_EQ(test::files_below(home_), files_before);
        f_zbpx->hide();
    }
}

// 彩种命名 keeps nothing: it cannot be typed into.
TEST_F(TypedStores, TheGameNameOfTheGameDialogIsReadOnly) {
    bool read_only = false;
    when_modal([&](QWidget* w) {
        auto* d = qobject_cast<Tf_cpstyle*>(w);
        ASSERT_NE(d, nullptr);
        read_only = d->e_cpmm->isReadOnly();
        d->reject();
    });
    window_->run_command("n_cpstyle");
    EXPECT_TRUE(read_only);
}

namespace {

// Texts a GBK store cannot write and read back, and how the refusal names
// the character.
struct unstorable_text {
    QString text;
    const char* character;
};
std::vector<unstorable_text> unstorable_texts(const QString& before, const QString& after) {
    return {
        {before + QChar(0) + after, "控制字符 U+0000"},
        {before + QChar(0x1B) + after, "控制字符 U+001B"},
        {before + QStringLiteral("😀") + after, "字符“😀”"},
        {before + QChar(0xD83D) + after, "不完整的字符 U+D83D"},
    };
}

// Pastes each text into box: refused naming the box and the character, the
// box keeping what it held.
void expect_refused_at_the_box(QWidget* box, const char* caption, const std::vector<unstorable_text>& texts,
                               test::recording_notifier& notes) {
    for (const unstorable_text& t : texts) {
        SCOPED_TRACE(t.character);
        const QString held = box->property("text").isValid() ? box->property("text").toString()
                                                              : qobject_cast<QPlainTextEdit*>(box)->toPlainText();
        notes.messages.clear();
        ASSERT_TRUE(test::paste_by(box, t.text, test::paste_path::ctrl_v));
        const QString now = box->property("text").isValid() ? box->property("text").toString()
                                                             : qobject_cast<QPlainTextEdit*>(box)->toPlainText();
        EXPECT_EQ(now, held);
        ASSERT_EQ(notes.messages.size(), 1u);
        EXPECT_TRUE(notes.messages[0].text.starts_with(std::string(caption) + "中的" + t.character + " 不能保存（") ||
                    notes.messages[0].text.starts_with(std::string(caption) + "中的" + t.character + "不能保存（"))
            << notes.messages[0].text;
    }
}

}  // namespace

// 玩法设置's 玩法名称 and 编辑分组's group names go into GBK text files: a NUL,
// an escape, an emoji or half a surrogate pair is refused at the box, naming
// it and the character; what the box then holds is written, and the next
// opening (or start) reads the file whole, with no message, as it was shown.
TEST_F(TypedStores, TextsTheStoreCannotHoldAreRefusedAtTheBoxAndTheStoreReadsBackWhole) {
    for (int game : {0, 2}) {
        SCOPED_TRACE(game);
        ASSERT_NO_FATAL_FAILURE(switch_to(game));
        std::vector<std::string> shown;
        when_modal([&](QWidget* w) {
            auto* d = qobject_cast<Tf_playway*>(w);
            ASSERT_NE(d, nullptr);
            d->e_name->setText("玩法");
            d->e_name->setFocus();
            d->e_name->end(false);
            expect_refused_at_the_box(d->e_name, "玩法名称", unstorable_texts("", "X"), notes_);
            ASSERT_TRUE(test::paste_by(d->e_name, "X", test::paste_path::ctrl_v));
            d->e_site->setText("12");
            d->b_add->click();
            shown = d->lines();
            d->b_ok->click();
        });
        window_->run_command("n_playway");
        notes_.messages.clear();
        EXPECT_EQ(load_playway_list(game_table[current_game].main_count), shown);
        EXPECT_NE(std::find(shown.begin(), shown.end(), make_playway_line("玩法X", "12")), shown.end());

        window_->run_command("n_zbpx");
        QApplication::processEvents();
        ASSERT_NE(f_zbpx, nullptr);
        std::vector<std::string> names;
        when_modal([&](QWidget* w) {
            auto* memo = w->findChild<QPlainTextEdit*>("memo");
            ASSERT_NE(memo, nullptr);
            memo->setFocus();
            memo->moveCursor(QTextCursor::End);
            expect_refused_at_the_box(memo, "编辑分组", unstorable_texts("\n组", "B"), notes_);
            ASSERT_TRUE(test::paste_by(memo, "\n组B", test::paste_path::ctrl_v));
            for (const QString& line : memo->toPlainText().split('\n')) names.push_back(line.toStdString());
            w->findChild<QPushButton*>("b_ok")->click();
        });
        f_zbpx->b_editfzClick();
        save_user_collection();
        notes_.messages.clear();
        load_user_collection();
        EXPECT_TRUE(messages().empty()) << messages()[0];
        std::vector<std::string> read;
        for (const tzbcollect_node& g : zbcollect.user_groups) read.push_back(g.name);
        EXPECT_EQ(read, names);
        EXPECT_EQ(read.back(), "组B");
        f_zbpx->hide();
    }
}
