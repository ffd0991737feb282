// The alarms on the shipped history of 福彩3D and 双色球, through the real
// settings page and its editor: on 双色球 every kind takes, writes and judges
// whole numbers 01..33 (a ticket as six reds); a condition the check could
// not compute, or a group no draw can meet, is refused in the editor with
// nothing written; the history window shows the game in force.
//
// The newest shipped 双色球 draws (issue: reds):
//   2026091: 02 13 14 16 20 24      2026094: 06 13 15 17 24 25
//   2026092: 09 11 12 25 30 33      2026095: 04 06 14 21 22 33
//   2026093: 05 08 15 20 21 24
// and before them 2026086: 02 05 14 25 30 32, 2026087: 04 06 10 18 23 31,
// 2026088: 06 07 11 18 22 33, 2026089: 05 18 23 24 27 33,
// 2026090: 02 04 15 23 25 27.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QTextCursor>
#include <QColor>
#include <QFileDialog>
#include <QPalette>
#include <QScrollArea>
#include <QLineEdit>
#include <algorithm>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "app/ui/tf_alarm.h"
#include "app/ui/tf_alarm_set.h"
#include "app/ui/tf_main.h"
#include "app/ui/tf_set.h"
#include "data/data_globals.h"
#include "platform/ui/typed_box.h"
#include "shell/alarm_editor.h"
#include "shell/alarms.h"
#include "platform/text_codec.h"
#include "shell/shell_globals.h"
#include "shipped_main_window.h"
#include "support/ui/modal_dialogs.h"

using namespace luvaro;

namespace {

using test::when_modal;

class AlarmsOfTheGame : public test::shipped_main_window_test {
protected:
    void SetUp() override {
        shipped_main_window_test::SetUp();
        open_shipped([](Tf_main& m) { install_data_commands(m); });
        notes_.messages.clear();
    }
    void go_to(int game) {
        if (game != current_game) {
            ASSERT_NO_FATAL_FAILURE(choose_game(game));
        }
        window_->run_command("n_set");
        QApplication::processEvents();
        ASSERT_NE(f_set, nullptr);
        notes_.messages.clear();
    }
    // The editor of 添加, set up by fill and confirmed; true when it closed.
    bool add(const std::function<void(Tf_alarm_set*)>& fill) {
        bool closed = false;
        when_modal([&](QWidget* w) {
            auto* e = qobject_cast<Tf_alarm_set*>(w);
            ASSERT_NE(e, nullptr);
            fill(e);
            e->Button1->click();
            closed = !e->isVisible();
            if (!closed) e->reject();
        });
        f_set->b_alarm_add->click();
        return closed;
    }
    // The captions of what fired at a 刷新 with the conditions of the list.
    std::set<std::string> fired() {
        notes_.messages.clear();
        f_set->b_alarm_refresh->click();
        EXPECT_TRUE(message_texts().empty()) << message_texts().front();
        std::set<std::string> out;
        Tf_alarm* a = window_->alarm_window();
        for (int i = 0; i < a->clb_alarm->count(); ++i) out.insert(a->clb_alarm->item(i)->text().toStdString());
        return out;
    }
    std::string newest_issue_caption() {
        raw_draw_data.Last();
        return std::to_string(raw_draw_data.FieldValue(0)) + "期";
    }
};

// Selects the entry of that text; a fatal failure when the list has none.
void pick(QComboBox* c, const char* text) {
    const int i = c->findText(QString::fromUtf8(text));
    ASSERT_GE(i, 0) << c->objectName().toStdString() << " offers no " << text;
    c->setCurrentIndex(i);
}

std::vector<std::string> items(QComboBox* c) {
    std::vector<std::string> out;
    for (int i = 0; i < c->count(); ++i) out.push_back(c->itemText(i).toStdString());
    return out;
}

TEST_F(AlarmsOfTheGame, OnALottoEveryKindOffersAndJudgesWholeNumbers) {
    ASSERT_NO_FATAL_FAILURE(go_to(2));
    ASSERT_EQ(newest_issue_caption(), "2026095期");
    alarm_conditions.clear();
    f_set->ts_alarmShow();

    struct row {
        const char* what;
        std::function<void(Tf_alarm_set*)> fill;
        const char* caption;
        bool fires;
    };
    auto single = [](const char* number, int style, const char* periods, const char* compare, const char* count) {
        return [=](Tf_alarm_set* e) {
            e->rb_dm->setChecked(true);
            ASSERT_NO_FATAL_FAILURE(pick(e->combo_dm_hm, number));
            e->combo_dm_style->setCurrentIndex(style);
            e->e_dm_qs->setText(periods);
            ASSERT_NO_FATAL_FAILURE(pick(e->combo_dm_compare, compare));
            e->e_dm_cs->setText(count);
        };
    };
    auto group = [](const char* numbers, int style, const char* periods, const char* compare, const char* count) {
        return [=](Tf_alarm_set* e) {
            e->rb_fs->setChecked(true);
            e->e_fs_hm->setText(QString::fromUtf8(numbers));
            e->combo_fs_style->setCurrentIndex(style);
            e->e_fs_qs->setText(periods);
            ASSERT_NO_FATAL_FAILURE(pick(e->combo_fs_compare, compare));
            e->e_fs_cs->setText(count);
        };
    };
    auto shape = [](const char* position, const char* name, const char* periods) {
        return [=](Tf_alarm_set* e) {
            e->rb_xt->setChecked(true);
            ASSERT_NO_FATAL_FAILURE(pick(e->combo_xt_w, position));
            ASSERT_NO_FATAL_FAILURE(pick(e->combo_xt_xt, name));
            e->e_xt_qs->setText(periods);
        };
    };
    auto indicator = [](const char* values, const char* count) {
        return [=](Tf_alarm_set* e) {
            e->rb_zb->setChecked(true);
            e->rb_zb_cs->setChecked(true);
            e->e_zb_sel->setText(QStringLiteral("主区和值 z_hz"));
            e->e_zb_cs_z->setText(values);
            e->e_zb_cs_qs->setText("1");
            ASSERT_NO_FATAL_FAILURE(pick(e->combo_zb_cs_compare, "="));
            e->e_zb_cs_cs->setText(count);
        };
    };
    auto pool = [](const char* content, const char* periods, const char* count) {
        return [=](Tf_alarm_set* e) {
            e->rb_dd->setChecked(true);
            e->m_dd_content->setPlainText(QString::fromUtf8(content));
            e->e_dd_qs->setText(periods);
            ASSERT_NO_FATAL_FAILURE(pick(e->combo_dd_compare, "="));
            e->e_dd_cs->setText(count);
        };
    };
    const std::vector<row> rows = {
        // 10 last drawn in 2026087: eight draws since
        {"10 missing 8", single("10", 0, "8", ">", "3"), "单码报警：10遗漏8期以上", true},
        {"10 missing 9", single("10", 0, "9", ">", "3"), "单码报警：10遗漏9期以上", false},
        {"33 missing 1", single("33", 0, "1", ">", "3"), "单码报警：33遗漏1期以上", false},
        // 24 in 2026091, 2026093 and 2026094
        {"24 thrice", single("24", 1, "5", "=", "3"), "单码报警：24在近5期内出现次数=3", true},
        {"24 over 3", single("24", 1, "5", ">", "3"), "单码报警：24在近5期内出现次数>3", false},
        // 06 and 24 together only in 2026094
        {"06 24 once", group("24,06", 1, "5", "=", "1"), "复式报警：号码组：06 24在近5期内出现次数=1", true},
        {"the newest draw", group("04 06 14 21 22 33", 0, "1", ">", "3"),
         "复式报警：号码组：04 06 14 21 22 33遗漏1期以上", false},
        // the smallest red of the last ten draws is at most 09, the largest
        // at least 24: a red is big above 16
        {"红号一 big", shape("红号一", "大", "10"), "形态报警：红号一的形态（大）遗漏10期以上", true},
        {"红号六 small", shape("红号六", "小", "10"), "形态报警：红号六的形态（小）遗漏10期以上", true},
        {"红号六 big", shape("红号六", "大", "1"), "形态报警：红号六的形态（大）遗漏1期以上", false},
        // 红号二 is 06 (even) in 2026095 and 13 (odd) in 2026094
        {"红号二 odd", shape("红号二", "奇", "1"), "形态报警：红号二的形态（奇）遗漏1期以上", true},
        {"红号二 odd 2", shape("红号二", "奇", "2"), "形态报警：红号二的形态（奇）遗漏2期以上", false},
        // the reds of 2026095 add up to 100
        {"sum 100", indicator("100", "1"), "指标值出现次数报警：主区和值的值（100）在近1期内出现次数=1", true},
        {"sum 99", indicator("99", "1"), "指标值出现次数报警：主区和值的值（99）在近1期内出现次数=1", false},
        {"the newest ticket", pool("04 06 14 21 22 33", "5", "1"), "大底警报：5期内出现次数=1（号码：04 06 14 21 22 33）",
         true},
        {"unordered", pool("33 22 21 14 6 4", "1", "1"), "大底警报：1期内出现次数=1（号码：04 06 14 21 22 33）", true},
        // 2026093 is the third newest
        {"two tickets, 2", pool("01 02 03 04 05 06\n05,08,15,20,21,24", "2", "0"),
         "大底警报：2期内出现次数=0（号码：01 02 03 04 05 06,05 08 15 20 21 24）", true},
        {"two tickets, 3", pool("01 02 03 04 05 06\n05,08,15,20,21,24", "3", "0"),
         "大底警报：3期内出现次数=0（号码：01 02 03 04 05 06,05 08 15 20 21 24）", false},
    };
    std::set<std::string> expected;
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        notes_.messages.clear();
        ASSERT_TRUE(add(r.fill)) << (message_texts().empty() ? "" : message_texts().front());
        ASSERT_FALSE(alarm_conditions.empty());
        EXPECT_EQ(alarm_conditions.back().str_caption, r.caption);
        if (r.fires) expected.insert(r.caption);
    }
    EXPECT_EQ(fired(), expected);
    EXPECT_EQ(window_->alarm_window()->title->text().toStdString(), "警报信息（截至2026095期）");

    // What the editor offers on 双色球: the reds, six positions, no shape of tails.
    Tf_alarm_set& e = alarm_editor_dialog();
    std::vector<std::string> numbers = {"任意码"};
    for (int n = 1; n <= 33; ++n) {
        std::string two = std::to_string(n);
        if (two.size() < 2) two.insert(two.begin(), '0');
        numbers.push_back(two);
    }
    EXPECT_EQ(items(e.combo_dm_hm), numbers);
    EXPECT_EQ(items(e.combo_xt_w),
              (std::vector<std::string>{"红号一", "红号二", "红号三", "红号四", "红号五", "红号六"}));
    EXPECT_EQ(items(e.combo_xt_xt), (std::vector<std::string>{"大", "小", "奇", "偶", "质", "合"}));

    // A condition modified keeps its red.
    f_set->lb_alarm_set->setCurrentRow(0);
    when_modal([](QWidget* w) {
        auto* d = qobject_cast<Tf_alarm_set*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->combo_dm_hm->currentText().toStdString(), "10");
        d->e_dm_qs->setText("7");
        d->Button1->click();
        if (d->isVisible()) d->reject();
    });
    f_set->b_alarm_modify->click();
    EXPECT_EQ(alarm_conditions[0].str_caption, "单码报警：10遗漏7期以上");

    // Back on 福彩3D the editor offers the digits and the three places of the play way.
    ASSERT_NO_FATAL_FAILURE(go_to(0));
    add([](Tf_alarm_set* d) {
        EXPECT_EQ(items(d->combo_dm_hm),
                  (std::vector<std::string>{"任意码", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}));
        EXPECT_EQ(items(d->combo_xt_w), (std::vector<std::string>{"百位", "十位", "个位"}));
        EXPECT_EQ(d->combo_xt_xt->count(), 8);
        d->rb_dm->setChecked(true);
        d->combo_dm_hm->setCurrentIndex(6);
        d->combo_dm_style->setCurrentIndex(0);
        d->e_dm_qs->setText("10");
    });
    ASSERT_FALSE(alarm_conditions.empty());
    EXPECT_EQ(alarm_conditions.back().str_zb, "combine_num_ylz(z_num1,z_num2,z_num3,5)>9");
    EXPECT_EQ(alarm_conditions.back().str_caption, "单码报警：5遗漏10期以上");
}

// 任意码 on 双色球 is every red: the ones missing from the last five draws
// fire, and no 0.
TEST_F(AlarmsOfTheGame, AnyNumberOnALottoWatchesEveryRed) {
    ASSERT_NO_FATAL_FAILURE(go_to(2));
    alarm_conditions.clear();
    f_set->ts_alarmShow();
    ASSERT_TRUE(add([](Tf_alarm_set* e) {
        e->rb_dm->setChecked(true);
        e->combo_dm_hm->setCurrentIndex(0);
        e->combo_dm_style->setCurrentIndex(0);
        e->e_dm_qs->setText("5");
    }));
    ASSERT_EQ(alarm_conditions.size(), 33u);
    EXPECT_EQ(alarm_conditions.front().str_caption, "单码01遗漏5期以上");
    EXPECT_EQ(alarm_conditions.back().str_caption, "单码33遗漏5期以上");
    EXPECT_EQ(message_texts(), std::vector<std::string>{"任意码条件已转换成33个具体的警报条件。"});
    // drawn in 2026091..2026095: 02 04 05 06 08 09 11 12 13 14 15 16 17 20 21 22 24 25 30 33
    std::set<std::string> expected;
    for (const char* n : {"01", "03", "07", "10", "18", "19", "23", "26", "27", "28", "29", "31", "32"})
        expected.insert(std::string("单码") + n + "遗漏5期以上");
    EXPECT_EQ(fired(), expected);
}

// An alarm file an older version wrote on 双色球 may watch digits: 单码0 and
// a pool of digit strings watch no red, alone or in a compound, so they never
// fire. Going to 双色球 names the file and each of them once in the run; the
// rest fires as it says, and the file stays as it was.
TEST_F(AlarmsOfTheGame, OldLottoConditionsOnDigitsNeverFireAndAreToldOnce) {
    const std::string reds = "z_num1,z_num2,z_num3,z_num4,z_num5,z_num6,";
    const struct {
        const char* caption;
        std::string formula;
        const char* param;
    } written[] = {
        {"单码报警：0遗漏5期以上", "combine_num_ylz(" + reds + "0)>4", "0@1@0@5@>@3@0"},
        // 10 last drawn in 2026087: eight draws since
        {"单码报警：10遗漏8期以上", "combine_num_ylz(" + reds + "10)>7", "0@10@0@8@>@3@0"},
        {"单码报警：0在近5期内出现次数<1", "combine_num_cs(" + reds + "0,5,1)<1", "0@1@1@5@<@1@0"},
        {"大底警报：5期内出现次数=0（单选号码：000004,000006,000014,000021,000022,000033）",
         "count(in(z_dxhm,000004,000006,000014,000021,000022,000033),5)=0",
         "4@0@000004,000006,000014,000021,000022,000033@5@=@0"},
        {"条件复合：单码0、和值的与关系复合", "(combine_num_ylz(" + reds + "0)>4)&(z_hz>0)", ""},
    };
    std::string text = "[basic]\r\ni_count=5\r\n";
    for (std::size_t i = 0; i < std::size(written); ++i)
        text += "[data" + std::to_string(i) + "]\r\nstr_caption=" + written[i].caption + "\r\nstr_zb=" +
                written[i].formula + "\r\nstr_param=" + written[i].param + "\r\nbln_addition=0\r\n";
    const std::string bytes = utf8_to_gbk(text);
    write_bytes("save/alarm_set_p61.ini", bytes);

    const std::string told = "警报条件文件" + path("save/alarm_set_p61.ini") +
                             "中的以下条件针对的不是本彩种的号码（01-33），不会报警，可在警报设置中修改或删除："
                             "\n单码报警：0遗漏5期以上\n单码报警：0在近5期内出现次数<1\n" +
                             written[3].caption + "\n条件复合：单码0、和值的与关系复合";
    ASSERT_NO_FATAL_FAILURE(choose_game(2));
    EXPECT_EQ(std::ranges::count(message_texts(), told), 1) << testing::PrintToString(message_texts());
    ASSERT_NO_FATAL_FAILURE(go_to(2));
    ASSERT_EQ(alarm_conditions.size(), 5u);
    f_set->ts_alarmShow();
    EXPECT_EQ(fired(), std::set<std::string>{"单码报警：10遗漏8期以上"});
    EXPECT_EQ(read_bytes("save/alarm_set_p61.ini"), bytes);

    // told once in the run: back from 福彩3D, the list read again says nothing
    ASSERT_NO_FATAL_FAILURE(choose_game(0));
    EXPECT_EQ(read_bytes("save/alarm_set_p61.ini"), bytes);
    notes_.messages.clear();
    ASSERT_NO_FATAL_FAILURE(choose_game(2));
    EXPECT_EQ(std::ranges::count(message_texts(), told), 0);
    EXPECT_EQ(alarm_conditions.size(), 5u);
}

// A pool stored before the limit (a 2 MB paste made a file of megabytes):
// checking it stalled every start. Going to 双色球 names the file and the
// condition once, the check passes it over, the rest fires as it says, and
// the file stays as it was.
TEST_F(AlarmsOfTheGame, AStoredPoolBeyondTheLimitIsToldOnceAndNeverChecked) {
    const std::string reds = "z_num1,z_num2,z_num3,z_num4,z_num5,z_num6,";
    std::string drawn = "0";
    std::string listed;
    int ticket[6] = {1, 2, 3, 4, 5, 6};
    for (std::size_t t = 0; t <= max_lotto_pool_tickets; ++t) {
        for (int v : ticket) listed += std::to_string(v) + (v == ticket[5] ? "," : " ");
        drawn += "+(e_hmzh(0";
        for (int v : ticket) {
            drawn += ',';
            drawn += std::to_string(v);
        }
        drawn += ")=6)";
        int k = 5;
        while (ticket[k] == 33 - (5 - k)) --k;
        ++ticket[k];
        for (int j = k + 1; j < 6; ++j) ticket[j] = ticket[j - 1] + 1;
    }
    // the caption lists the tickets (one more than the limit), as the editor wrote it
    const std::string big = "大底警报：10000期内出现次数>0（号码：" + listed + "）";
    std::string text = "[basic]\r\ni_count=2\r\n";
    // its settings list the pool thirty times over: more than 大底内容 takes
    std::string param_pool;
    for (int k = 0; k < 30; ++k) param_pool += listed;
    text += "[data0]\r\nstr_caption=" + big + "\r\nstr_zb=count(" + drawn + ",10000)>0\r\nstr_param=4@0@" +
            param_pool + "@10000@>@0\r\nbln_addition=0\r\n";
    // 10 last drawn in 2026087: eight draws since
    text += "[data1]\r\nstr_caption=单码报警：10遗漏8期以上\r\nstr_zb=combine_num_ylz(" + reds +
            "10)>7\r\nstr_param=0@10@0@8@>@3@0\r\nbln_addition=0\r\n";
    const std::string bytes = utf8_to_gbk(text);
    write_bytes("save/alarm_set_p61.ini", bytes);

    // the message quotes the caption, shortened as every long quote is
    const std::string told = "警报条件文件" + path("save/alarm_set_p61.ini") +
                             "中的以下大底报警的大底超过大底报警能检查的注数（双色球200注，三位数的彩种1000个号码），检查它会让程序停顿，不会报警，可在警报设置中修改或删除："
                             "\n“大底警报：10000期内出现次数>0（号码：1 2 3 4 ";
    const auto times_told = [&] {
        return std::ranges::count_if(message_texts(), [&](const std::string& m) { return m.starts_with(told); });
    };
    ASSERT_NO_FATAL_FAILURE(choose_game(2));
    EXPECT_EQ(times_told(), 1) << testing::PrintToString(message_texts());
    ASSERT_NO_FATAL_FAILURE(go_to(2));
    ASSERT_EQ(alarm_conditions.size(), 2u);
    f_set->ts_alarmShow();
    // its row shows the caption's first 300 characters and its length
    ASSERT_EQ(f_set->lb_alarm_set->count(), 2);
    const QString row = f_set->lb_alarm_set->item(0)->text();
    EXPECT_EQ(row, QString::fromStdString(big).left(300) + "…（共" + QString::number(QString::fromStdString(big).size()) + "字）");
    EXPECT_EQ(fired(), std::set<std::string>{"单码报警：10遗漏8期以上"});
    EXPECT_EQ(read_bytes("save/alarm_set_p61.ini"), bytes);
    // 修改 tells the pool is more than 大底内容 takes and does not lay it out;
    // 取消 changes nothing
    f_set->lb_alarm_set->setCurrentRow(0);
    notes_.messages.clear();
    bool opened = false;
    when_modal([&](QWidget* w) {
        auto* e = qobject_cast<Tf_alarm_set*>(w);
        ASSERT_NE(e, nullptr);
        opened = true;
        EXPECT_TRUE(e->m_dd_content->toPlainText().isEmpty());
        ASSERT_EQ(message_texts().size(), 1u);
        EXPECT_TRUE(message_texts()[0].starts_with("大底内容最多能放65536个字符")) << message_texts()[0];
        e->Button2->click();
    });
    f_set->b_alarm_modify->click();
    EXPECT_TRUE(opened);
    ASSERT_EQ(alarm_conditions.size(), 2u);
    EXPECT_EQ(alarm_conditions[0].str_caption, big);
    EXPECT_EQ(read_bytes("save/alarm_set_p61.ini"), bytes);
    notes_.messages.clear();
    ASSERT_NO_FATAL_FAILURE(choose_game(0));
    ASSERT_NO_FATAL_FAILURE(choose_game(2));
    EXPECT_EQ(times_told(), 0);
    EXPECT_EQ(read_bytes("save/alarm_set_p61.ini"), bytes);
}

// An older editor offered 位1..位7 on 福彩3D: a shape alarm on 位5 reads a
// position the draws do not have (0 in every draw, so 大 is missing in every
// period) and fired at every check. It never fires now and loading tells it
// once with the file, which stays as it is; the shape alarm on a real place
// still fires. The same holds under the play way "23" for 位3.
TEST_F(AlarmsOfTheGame, AnOldShapeAlarmOnAPositionOutsideThePlayWayNeverFiresAndIsToldOnce) {
    const struct {
        const char* caption;
        const char* formula;
        const char* param;
    } written[] = {
        {"形态报警：位5的形态（大）遗漏1期以上", "combine_num_ylz(dx(z_num5),0)>0", "2@4@0@1"},
        {"形态报警：位7的形态（奇）遗漏1期以上", "combine_num_ylz(jo(z_num7),0)>0", "2@6@2@1"},
        // a place of the game: 大 missed for at least one period, or not; judged by the draws
        {"形态报警：位1的形态（大）遗漏1000期以上", "combine_num_ylz(dx(z_num1),0)>999", "2@0@0@1000"},
    };
    std::string text = "[basic]\r\ni_count=3\r\n";
    for (std::size_t i = 0; i < std::size(written); ++i)
        text += "[data" + std::to_string(i) + "]\r\nstr_caption=" + written[i].caption + "\r\nstr_zb=" +
                written[i].formula + "\r\nstr_param=" + written[i].param + "\r\nbln_addition=0\r\n";
    const std::string bytes = utf8_to_gbk(text);
    // written while 双色球 is in force (leaving 福彩3D saves its own list)
    ASSERT_NO_FATAL_FAILURE(choose_game(2));
    write_bytes("save/alarm_set_p30.ini", bytes);
    const std::string told = "警报条件文件" + path("save/alarm_set_p30.ini") +
                             "中的以下形态报警针对的位置不在本玩法中（本玩法共3个位置），不会报警，可在警报设置中修改或删除："
                             "\n形态报警：位5的形态（大）遗漏1期以上\n形态报警：位7的形态（奇）遗漏1期以上";
    // read again as 双色球 is left for 福彩3D
    notes_.messages.clear();
    ASSERT_NO_FATAL_FAILURE(choose_game(0));
    EXPECT_EQ(std::ranges::count(message_texts(), told), 1) << testing::PrintToString(message_texts());
    ASSERT_NO_FATAL_FAILURE(go_to(0));
    ASSERT_EQ(alarm_conditions.size(), 3u);
    EXPECT_EQ(fired(), std::set<std::string>{});
    EXPECT_EQ(fired(), std::set<std::string>{});
    EXPECT_EQ(read_bytes("save/alarm_set_p30.ini"), bytes);
    // told once in the run
    ASSERT_NO_FATAL_FAILURE(choose_game(2));
    notes_.messages.clear();
    ASSERT_NO_FATAL_FAILURE(choose_game(0));
    EXPECT_EQ(std::ranges::count(message_texts(), told), 0);
}

// On 福彩3D 0 is a number: the same kind of condition watches it and fires.
TEST_F(AlarmsOfTheGame, OnADigitGameZeroIsANumberToWatch) {
    ASSERT_NO_FATAL_FAILURE(go_to(0));
    alarm_conditions = {{"单码报警：0在近100期内出现次数>0", "combine_num_cs(z_num1,z_num2,z_num3,0,100,1)>0",
                         "0@1@1@100@>@0@0", false}};
    f_set->ts_alarmShow();
    EXPECT_EQ(fired(), std::set<std::string>{"单码报警：0在近100期内出现次数>0"});
}

// On 双色球 the pool is saved a ticket a line and read back as the same tickets.
TEST_F(AlarmsOfTheGame, ALottoPoolSavedIsReadBackAsTheSameTickets) {
    ASSERT_NO_FATAL_FAILURE(go_to(2));
    Tf_alarm_set& e = alarm_editor_dialog();
    e.fit_game();
    e.m_dd_content->setPlainText("33 22 21 14 6 4  1 2 3 4 5 6");
    const std::string base = path("pool");
    auto answer = [](const std::string& name) {
        when_modal([name](QWidget* w) {
            auto* d = qobject_cast<QFileDialog*>(w);
            ASSERT_NE(d, nullptr);
            d->selectFile(QString::fromStdString(name));
            QMetaObject::invokeMethod(d, "accept");
        });
    };
    answer(base);
    e.b_dd_saveClick();
    EXPECT_EQ(test::file_bytes(base + ".txt"), "04 06 14 21 22 33\r\n01 02 03 04 05 06\r\n");
    e.m_dd_content->clear();
    answer(base + ".txt");
    e.b_dd_loadClick();
    EXPECT_EQ(read_alarm_pool(e.m_dd_content->toPlainText().toStdString(), 6, game_alarm_numbers()),
              (std::vector<std::string>{"04 06 14 21 22 33", "01 02 03 04 05 06"}));

    // a pool that is no tickets is not saved: the memo is marked
    const auto files_before = test::files_below(home_);
    e.m_dd_content->setPlainText("04 06 14");
    notes_.messages.clear();
    e.b_dd_saveClick();
    EXPECT_EQ(message_texts(), std::vector<std::string>{"大底的第1注“04 06 14”只有3个号码，一注是6个号码，请重新输入。"});
    EXPECT_EQ(box_mark(e.m_dd_content).toStdString(), message_texts()[0]);
    EXPECT_EQ(test::files_below(home_), files_before);
}

// What the check could not compute, or what no draw can meet, is refused in
// the editor: the dialog stays open on it, the box is marked, nothing is
// added and no file changes.
TEST_F(AlarmsOfTheGame, AConditionThatCannotWorkIsRefusedWhereItWasTyped) {
    struct typed_case {
        int game;
        const char* what;
        std::function<void(Tf_alarm_set*)> fill;
        std::function<QWidget*(Tf_alarm_set*)> box;
        const char* message;
    };
    auto indicator = [](const char* text) {
        return [=](Tf_alarm_set* e) {
            e->rb_zb->setChecked(true);
            e->rb_zb_yc->setChecked(true);
            e->e_zb_sel->setText(QString::fromUtf8(text));
            e->e_zb_yc_qs->setText("2");
        };
    };
    auto group = [](const char* numbers) {
        return [=](Tf_alarm_set* e) {
            e->rb_fs->setChecked(true);
            e->e_fs_hm->setText(QString::fromUtf8(numbers));
            e->e_fs_qs->setText("5");
        };
    };
    auto pool = [](const char* content) {
        return [=](Tf_alarm_set* e) {
            e->rb_dd->setChecked(true);
            e->m_dd_content->setPlainText(QString::fromUtf8(content));
            e->e_dd_qs->setText("5");
        };
    };
    auto sel = [](Tf_alarm_set* e) -> QWidget* { return e->e_zb_sel; };
    auto fs = [](Tf_alarm_set* e) -> QWidget* { return e->e_fs_hm; };
    auto dd = [](Tf_alarm_set* e) -> QWidget* { return e->m_dd_content; };
    const std::vector<typed_case> cases = {
        {0, "no indicator", indicator("abc"), sel, "指标代码“abc”不能计算：公式“abc”有误："},
        {0, "eleven digits", group("99999999999"), fs, "号码组“99999999999”有11个号码，一注只有3个号码，"},
        {0, "a digit twice", group("99"), fs, "号码组“99”中的9写了不止一次，"},
        {2, "no indicator", indicator("和值 z_hz+"), sel, "指标代码“z_hz+”不能计算：公式“z_hz+”有误："},
        {2, "seven reds", group("01 02 03 04 05 06 07"), fs, "号码组“01 02 03 04 05 06 07”有7个号码，一注只有6个号码，"},
        {2, "a red twice", group("01 12 01"), fs, "号码组“01 12 01”中的01写了不止一次，"},
        {2, "five reds", pool("04 06 14 21 22 33\n01 02 03 04 05"), dd, "大底的第2注“01 02 03 04 05”只有5个号码，"},
        {2, "a red twice in a ticket", pool("04 04 14 21 22 33"), dd, "大底的第1注“04 04 14 21 22 33”中的04写了不止一次，"},
        {2, "no red", pool("04 06 14 21 22 34"), dd, "大底中的“34”不是本彩种的号码（01-33）"},
        {2, "full-width reds", pool("０４ 06 14 21 22 33"), dd, "大底中的“０４”是全角数字，"},
        {0, "five digits", pool("12345 1a2"), dd, "大底中的“12345”超过3位数字，不是本彩种的号码，"},
        {0, "full-width digits", pool("１２３ 456"), dd, "大底中的“１２３”是全角数字，"},
    };
    for (const typed_case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " on game " + std::to_string(c.game));
        ASSERT_NO_FATAL_FAILURE(go_to(c.game));
        const auto conditions_before = alarm_conditions;
        const auto files_before = test::files_below(home_);
        bool checked = false;
        when_modal([&](QWidget* w) {
            auto* e = qobject_cast<Tf_alarm_set*>(w);
            ASSERT_NE(e, nullptr);
            c.fill(e);
            e->Button1->click();
            EXPECT_TRUE(e->isVisible());
            ASSERT_EQ(message_texts().size(), 1u);
            EXPECT_TRUE(message_texts()[0].starts_with(c.message)) << message_texts()[0];
            EXPECT_EQ(box_mark(c.box(e)).toStdString(), message_texts()[0]);
            if (const QByteArray dir = qgetenv("LUVARO_SCREENSHOT_DIR"); !dir.isEmpty()) {
                if (auto* area = e->findChild<QScrollArea*>()) area->ensureWidgetVisible(c.box(e));
                e->grab().save(QString::fromLocal8Bit(dir) + QString("/alarm_editor_game%1_%2.png").arg(c.game).arg(QString::fromUtf8(c.what).replace(' ', '_')));
            }
            checked = true;
            e->Button2->click();
        });
        f_set->b_alarm_add->click();
        ASSERT_TRUE(checked);
        EXPECT_EQ(alarm_conditions, conditions_before);
        EXPECT_EQ(test::files_below(home_), files_before);
    }
}

// A 2 MB paste into 大底内容: on 双色球 more tickets than the alarm checks
// are refused naming the limit, the dialog stays open and nothing is added;
// on 福彩3D the pool is the numbers it names, each once (never more than
// the 1000 numbers of three digits).
TEST_F(AlarmsOfTheGame, APastedMegabytePoolIsHeldToWhatItsAlarmChecks) {
    std::string tickets;
    int ticket[6] = {1, 2, 3, 4, 5, 6};
    while (tickets.size() < (std::size_t{2} << 20)) {
        for (int v : ticket) tickets += std::to_string(v) + " ";
        tickets += "\n";
        int k = 5;
        while (ticket[k] == 33 - (5 - k)) --k;
        ++ticket[k];
        for (int j = k + 1; j < 6; ++j) ticket[j] = ticket[j - 1] + 1;
    }
    ASSERT_NO_FATAL_FAILURE(go_to(2));
    const auto files_before = test::files_below(home_);
    // pasted, it is refused as it comes, naming the box, before the memo lays it out
    EXPECT_FALSE(add([&](Tf_alarm_set* e) {
        e->rb_dd->setChecked(true);
        e->m_dd_content->setPlainText("01 02 03 04 05 06");
        e->m_dd_content->moveCursor(QTextCursor::End);
        QApplication::clipboard()->setText(QString::fromStdString(tickets));
        QTest::keyClick(e->m_dd_content, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(e->m_dd_content->toPlainText(), "01 02 03 04 05 06");
        ASSERT_EQ(message_texts().size(), 1u);
        EXPECT_TRUE(message_texts()[0].starts_with("大底内容最多能放65536个字符（大底报警最多检查200注），放入的文字有"))
            << message_texts()[0];
        notes_.messages.clear();
        e->m_dd_content->clear();
    }));
    notes_.messages.clear();
    // put in by other means, more tickets than the alarm checks are refused at 确定
    EXPECT_FALSE(add([&](Tf_alarm_set* e) {
        e->rb_dd->setChecked(true);
        e->m_dd_content->setPlainText(QString::fromStdString(tickets));
    }));
    EXPECT_EQ(message_texts(), std::vector<std::string>{"大底超过200注，大底报警最多检查200注，请减少大底中的号码。"});
    EXPECT_TRUE(alarm_conditions.empty());
    EXPECT_EQ(test::files_below(home_), files_before);

    std::string digits;
    while (digits.size() < (std::size_t{2} << 20))
        for (int n = 999; n >= 0; --n) digits += std::to_string(n) + "\n";
    ASSERT_NO_FATAL_FAILURE(go_to(0));
    notes_.messages.clear();
    EXPECT_TRUE(add([&](Tf_alarm_set* e) {
        e->rb_dd->setChecked(true);
        e->m_dd_content->setPlainText(QString::fromStdString(digits));
    }));
    ASSERT_EQ(alarm_conditions.size(), 1u);
    const std::string& formula = alarm_conditions[0].str_zb;
    EXPECT_TRUE(formula.starts_with("count(in(z_dxhm,999,998,")) << formula.substr(0, 40);
    EXPECT_EQ(std::ranges::count(formula, ','), 1000 + 1) << "the 1000 numbers once each, and the periods";
    EXPECT_FALSE(alarm_pool_beyond_limit(alarm_conditions[0]));
}

// 警报 延迟 refused is marked; choosing a good number with its arrows takes the mark away.
TEST_F(AlarmsOfTheGame, TheDelayLosesItsMarkWhenItsArrowsChooseANumber) {
    ASSERT_NO_FATAL_FAILURE(go_to(0));
    f_set->e_alarm_delay->setText("x");
    f_set->Button2->click();
    ASSERT_FALSE(box_mark(f_set->e_alarm_delay).isEmpty());
    f_set->up_alarm_delay->up->click();
    EXPECT_EQ(f_set->e_alarm_delay->text().toStdString(), "1");
    EXPECT_TRUE(box_mark(f_set->e_alarm_delay).isEmpty());
    EXPECT_NE(f_set->e_alarm_delay->palette().color(QPalette::Base), QColor(255, 214, 214));
}

// 历史信息 shows the checks of the game in force: none on a game that has
// none, said so; the other game's alarms come back with it.
TEST_F(AlarmsOfTheGame, TheHistoryFollowsTheGameInForce) {
    ASSERT_NO_FATAL_FAILURE(go_to(0));
    Tf_alarm* a = window_->alarm_window();
    alarm_conditions = {{"always", "1", "", false}};
    f_set->ts_alarmShow();
    f_set->b_alarm_refresh->click();
    const std::string fc3d_heading = "警报信息（截至" + newest_issue_caption() + "）";
    ASSERT_EQ(a->title->text().toStdString(), fc3d_heading);

    ASSERT_NO_FATAL_FAILURE(go_to(2));
    a->hide();
    notes_.messages.clear();
    f_set->b_alarm_history->click();
    EXPECT_FALSE(a->isVisible());
    EXPECT_EQ(message_texts(), std::vector<std::string>{"双色球还没有警报记录：警报条件在最新一期成立时，这里才有记录。"});

    ASSERT_NO_FATAL_FAILURE(go_to(0));
    a->hide();
    f_set->b_alarm_history->click();
    EXPECT_TRUE(message_texts().empty());
    EXPECT_TRUE(a->isVisible());
    EXPECT_EQ(a->title->text().toStdString(), fc3d_heading);
    ASSERT_EQ(a->clb_alarm->count(), 1);
    EXPECT_EQ(a->clb_alarm->item(0)->text().toStdString(), "always");

    // Showing at a switch, the window follows: 双色球 has nothing to show.
    ASSERT_NO_FATAL_FAILURE(go_to(2));
    EXPECT_FALSE(a->isVisible());
    EXPECT_EQ(a->clb_alarm->count(), 0);
}

}  // namespace
