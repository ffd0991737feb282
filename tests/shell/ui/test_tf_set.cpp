/*
 * Drives the settings page inside a real main window, with a program folder on disk and the modal
 * dialogs answered by handlers. A test opens the page, types into its boxes or edits
 * alarm_conditions, presses a button, and then compares the widgets with the shared state behind
 * them: alarm_conditions, lwr_settings, data_settings, the timers and the saved files. Since that
 * state is global, code that changes it directly must call ts_alarmShow before it relies on the
 * list. The last test runs the whole path on the shipped history, from adding conditions to the
 * alarm window that a new draw brings up.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QImage>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/collections.h"
#include "data/data_globals.h"
#include "data/ui/tf_gxsjq.h"
#include "platform/file_io.h"
#include "platform/text_codec.h"
#include "shell/alarm_editor.h"
#include "shell/alarm_list.h"
#include "shell/alarms.h"
#include "shell/settings_page.h"
#include "shell/shell_fixture.h"
#include "shell/shell_globals.h"
#include "app/ui/data_commands.h"
#include "shell/ui/draw_notice_driver.h"
#include "app/ui/tf_alarm.h"
#include "app/ui/tf_alarm_set.h"
#include "shell/ui/tf_inform.h"
#include "app/ui/tf_main.h"
#include "app/ui/tf_set.h"
#include "platform/ui/typed_box.h"
#include "indicators/ui/tf_getchoiceextend_plus.h"
#include "support/ui/modal_dialogs.h"

using namespace luvaro;

namespace {

using test::when_modal;

// The main window on a program folder, its settings page shown.
class SettingsPage : public test::shell_folder_test {
protected:
    // Starts the program on a full copy of the shipped folder or on a small generated one, then
    // reaches the page through the n_set command as a user would. Events are processed after each
    // step so that showing and layout are finished before the page is checked.
    void open(bool shipped) {
        if (shipped)
            std::filesystem::copy(test::shipped_file(""), home_, std::filesystem::copy_options::recursive);
        else
            write_program_folder(20);
        notice_address.clear();
        window_ = std::make_unique<Tf_main>();
        install_data_commands(*window_);
        window_->set_draw_notice(new tf_inform(window_.get()));
        window_->resize(1024, 700);
        window_->show();
        QApplication::processEvents();
        window_->run_command("n_set");
        QApplication::processEvents();
        ASSERT_NE(f_set, nullptr);
        ASSERT_TRUE(f_set->isVisible());
        // Messages raised during start-up are dropped, so that a test can assert exact counts and
        // positions from here on.
        notes_.messages.clear();
    }
    void TearDown() override {
        // The window is destroyed before the fixture takes down what the window was built on.
        window_.reset();
        shell_folder_test::TearDown();
    }
    // Reads the captions from the widget, while captions() reads them from alarm_conditions;
    // comparing the two shows that the list on the screen follows the data.
    std::vector<std::string> list_lines() const {
        std::vector<std::string> out;
        for (int i = 0; i < f_set->lb_alarm_set->count(); ++i) out.push_back(f_set->lb_alarm_set->item(i)->text().toStdString());
        return out;
    }
    std::vector<std::string> captions() const {
        std::vector<std::string> out;
        for (const auto& c : alarm_conditions) out.push_back(c.str_caption);
        return out;
    }
    // Sets the selection without moving the current row. A test that needs both calls
    // setCurrentRow first, because that call can change the selection as well.
    static void select_rows(std::initializer_list<int> rows) {
        f_set->lb_alarm_set->clearSelection();
        for (int r : rows) f_set->lb_alarm_set->item(r)->setSelected(true);
    }
    // Adds conditions through the editor, set up by fill.
    void add_through_editor(const std::function<void(Tf_alarm_set*)>& fill) {
        // The handler is registered before the click, since the click does not return until the
        // dialog has been closed. For the same reason a dialog that refuses its input must be
        // rejected here, or the test would hang.
        when_modal([fill](QWidget* w) {
            auto* e = qobject_cast<Tf_alarm_set*>(w);
            ASSERT_NE(e, nullptr);
            fill(e);
            e->Button1->click();
            if (e->isVisible()) e->reject();  // a validation message kept it open
        });
        f_set->b_alarm_add->click();
    }
    // Does nothing unless LUVARO_SCREENSHOT_DIR is set, so an ordinary run leaves no pictures
    // behind.
    static void save_png(const QImage& image, const char* name) {
        if (const char* dir = std::getenv("LUVARO_SCREENSHOT_DIR")) {
            std::filesystem::create_directories(dir);
            image.save(QString::fromUtf8((std::string(dir) + "/" + name).c_str()));
        }
    }

    std::unique_ptr<Tf_main> window_;
};

// param holds the editor's entries joined by @, from which the editor is filled again:
// 3@和值@z_hz@1@4 brings back the indicator z_hz and 4 periods. A compound condition has an empty
// param.
talarminfodata cond(const std::string& caption, const std::string& formula, const std::string& param) {
    return {caption, formula, param, false};
}

TEST_F(SettingsPage, FiveTabsAndTheReferencePagesOfAZeroToNineGame) {
    open(false);
    ASSERT_EQ(f_set->pc_set->count(), 5);
    const char* tabs[] = {"警报设置", "分区说明", "形态取值说明", "冷温热设置", "其它设置"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(f_set->pc_set->tabText(i).toStdString(), tabs[i]);
    EXPECT_EQ(f_set->pc_set->currentWidget(), f_set->ts_alarm);
    EXPECT_FALSE(f_set->notice_label()->isVisible());

    f_set->pc_set->setCurrentWidget(f_set->ts_fqsm);
    const QStringList zones = f_set->Memo1->toPlainText().split('\n');
    // Stops the test here if the text is too short, because the lines below index up to zones[4].
    ASSERT_GE(zones.size(), 5);
    EXPECT_EQ(zones[0].toStdString(), "(二区的分区设定)");
    EXPECT_EQ(zones[1].toStdString(), "小区<0..4>          大区<5..9>");
    // Ten values do not divide evenly by three, so the last zone takes the extra one: 3, 3 and 4
    // values.
    EXPECT_EQ(zones[4].toStdString(), "一区<0..2>          二区<3..5>          三区<6..9>");
    // A cursor at position 0 means that the reader starts at the top of the text and not at its
    // end.
    EXPECT_EQ(f_set->Memo1->textCursor().position(), 0);

    f_set->pc_set->setCurrentWidget(f_set->TabSheet1);
    const QStringList shapes = f_set->m_xtsm->toPlainText().split('\n');
    EXPECT_EQ(shapes[0].toStdString(), "两个指标组合的单选形态");
    EXPECT_EQ(shapes[1].toStdString(), "      0=  奇奇      1=  奇偶      2=  偶奇      3=  偶偶");
}

TEST_F(SettingsPage, TheActiveTabFollowsAGameChange) {
    open(false);
    f_set->pc_set->setCurrentWidget(f_set->ts_fqsm);
    // The marker text can disappear only if the broadcast makes the tab that is already open fill
    // itself again.
    f_set->Memo1->setPlainText("old");
    window_->BroadcastMessage(WM_GAMECHANGED);
    EXPECT_EQ(f_set->Memo1->toPlainText().split('\n')[0].toStdString(), "(二区的分区设定)");
}

TEST_F(SettingsPage, AGameWithoutExtrasShowsOnlyTheTailAndIndicatorRows) {
    open(false);
    f_set->pc_set->setCurrentWidget(f_set->ts_lwrset);
    EXPECT_FALSE(f_set->b_redlwr->isVisible());
    EXPECT_FALSE(f_set->b_bluelwr->isVisible());
    EXPECT_TRUE(f_set->b_whlwr->isVisible());
    EXPECT_TRUE(f_set->b_zbwlwr->isVisible());
    // lwr_settings holds triples of periods, cold limit and hot limit. The indicators' triple
    // starts at index 9, so its cold limit is at 10 and its hot limit at 11.
    EXPECT_EQ(f_set->e_zbwlwr->text().toStdString(), lwr_summary_text(lwr_settings[9], lwr_settings[10], lwr_settings[11]));
}

TEST_F(SettingsPage, EditingTheTailsSetsTheMainTripleTooAndSaves) {
    open(false);
    f_set->pc_set->setCurrentWidget(f_set->ts_lwrset);
    when_modal([](QWidget* w) {
        auto* d = qobject_cast<Tf_coldhotset*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle().toStdString(), "尾号冷温热设置");
        d->e_qsfield->setText("10");
        // The spaces around the numbers check that a box is read without them.
        d->e_cold->setText(" 1");
        d->e_hot->setText("4 ");
        d->b_ok->click();
    });
    f_set->b_whlwr->click();
    // The tails' dialog writes two triples, the one at index 0 and the one at index 6, and both
    // must hold 10, 1 and 4 afterwards.
    for (std::size_t i : {0u, 6u}) {
        EXPECT_EQ(lwr_settings[i], 10);
        EXPECT_EQ(lwr_settings[i + 1], 1);
        EXPECT_EQ(lwr_settings[i + 2], 4);
    }
    // With these limits a number drawn 2 or 3 times in 10 periods is warm.
    EXPECT_EQ(f_set->e_whlwr->text().toStdString(),
              "统计期数:10期;    冷号定义:出现次数<=1;    热号定义:出现次数>=4;    温号出现次数介于冷号与热号之间");
    const std::string file = read_bytes("save/lwrset.lwr");
    // rfind with position 0 tests how the file begins: the triple at index 0 comes first, one
    // number a line with CR LF. What follows it is left open.
    EXPECT_EQ(file.rfind("10\r\n1\r\n4\r\n", 0), 0u) << file;
}

TEST_F(SettingsPage, ABadNumberOrCancelChangesNothing) {
    open(false);
    f_set->pc_set->setCurrentWidget(f_set->ts_lwrset);
    const auto before = lwr_settings;
    // The file is compared as well as the values in memory, so a refused entry that was saved all
    // the same would be noticed.
    const std::string file_before = read_bytes("save/lwrset.lwr");
    // a box that does not read keeps the dialog open on what was typed;
    // cancel then takes nothing
    when_modal([this](QWidget* w) {
        auto* d = qobject_cast<Tf_coldhotset*>(w);
        ASSERT_NE(d, nullptr);
        d->e_qsfield->setText("77");
        d->e_cold->setText("x");
        d->b_ok->click();
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(d->e_qsfield->text(), "77");
        EXPECT_EQ(d->e_cold->text(), "x");
        EXPECT_FALSE(box_mark(d->e_cold).isEmpty());
        // The limit in the message follows the periods typed in the same dialog, not those in
        // force: 77 in the first box gives 0 to 76 for the cold one.
        ASSERT_EQ(message_texts().size(), 1u);
        // an indicator's tail is counted once a period: at most 77 times in 77
        EXPECT_EQ(message_texts()[0], "冷号的出现次数必须是0到76之间的整数（77期中一个值最多出现77次），“x”不行。");
        d->b_cancel->click();
    });
    f_set->b_zbwlwr->click();
    EXPECT_EQ(lwr_settings, before);  // 77 was not taken either
    EXPECT_EQ(read_bytes("save/lwrset.lwr"), file_before);

    when_modal([](QWidget* w) {
        auto* d = qobject_cast<Tf_coldhotset*>(w);
        ASSERT_NE(d, nullptr);
        // the dialog opens on the triple in force, unmarked
        EXPECT_EQ(d->e_cold->text().toStdString(), std::to_string(lwr_settings[1 + 9]));
        EXPECT_TRUE(box_mark(d->e_cold).isEmpty());
        // 77 is a valid number of periods, so here it is the cancel and not a refusal that keeps
        // the old settings.
        d->e_qsfield->setText("77");
        d->b_cancel->click();
    });
    f_set->b_zbwlwr->click();
    EXPECT_EQ(lwr_settings, before);

    // a window of no periods would call every number cold: refused
    for (const char* periods : {"0", "-5"}) {
        when_modal([this, periods](QWidget* w) {
            auto* d = qobject_cast<Tf_coldhotset*>(w);
            ASSERT_NE(d, nullptr);
            d->e_qsfield->setText(periods);
            // The cold and hot limits are good numbers, which leaves the periods as the one reason
            // to refuse. Both 0 and -5 read as integers, so it is the range that stops them.
            d->e_cold->setText("1");
            d->e_hot->setText("3");
            d->b_ok->click();
            EXPECT_TRUE(d->isVisible());
            EXPECT_EQ(message_texts().back(), "统计期数必须是1到100000之间的整数，“" + std::string(periods) + "”不行。");
            d->b_cancel->click();
        });
        // This button is hidden for the game in use, but click() works on any enabled button,
        // shown or not, so its dialog can be tested here too.
        f_set->b_redlwr->click();
        EXPECT_EQ(lwr_settings, before) << periods;
        EXPECT_EQ(read_bytes("save/lwrset.lwr"), file_before) << periods;
    }
}

TEST_F(SettingsPage, TheDrawNoticeSettingsTakeEffectAtOnce) {
    open(false);
    f_set->pc_set->setCurrentWidget(f_set->ts_other_set);
    // The window's own timer is watched, so the checks see the effect on the running program and
    // not just the stored setting.
    QTimer& timer = window_->draw_notice()->timer_drawsync;
    EXPECT_TRUE(f_set->cb_drawsync_allow->isChecked());
    EXPECT_EQ(f_set->e_drawsync_interval->text().toStdString(), "60");

    // Unticking the switch disables the interval box at once, but the timer and data_settings are
    // checked after the confirm button has been pressed.
    f_set->cb_drawsync_allow->click();
    EXPECT_FALSE(f_set->e_drawsync_interval->isEnabled());
    f_set->b_modify_ok->click();
    EXPECT_FALSE(timer.isActive());
    EXPECT_EQ(data_settings.notice_on, 0);

    f_set->cb_drawsync_allow->click();
    f_set->e_drawsync_interval->setText("30");
    f_set->b_modify_ok->click();
    EXPECT_TRUE(timer.isActive());
    // The box takes seconds, while the timer and data_settings count milliseconds: 30 becomes
    // 30000.
    EXPECT_EQ(timer.interval(), 30000);
    EXPECT_EQ(data_settings.notice_on, 1);
    EXPECT_EQ(data_settings.notice_interval, 30000);

    // A bad number leaves the running timer and the settings as they were.
    f_set->e_drawsync_interval->setText("3a");
    f_set->b_modify_ok->click();
    EXPECT_TRUE(timer.isActive());
    EXPECT_EQ(timer.interval(), 30000);
    EXPECT_EQ(data_settings.notice_interval, 30000);
    ASSERT_EQ(message_texts().size(), 1u);
    // the message names the box, which is marked and keeps what was typed
    EXPECT_EQ(message_texts()[0], "更新间隔的秒数必须是1到2147483之间的整数，“3a”不行。");
    EXPECT_FALSE(box_mark(f_set->e_drawsync_interval).isEmpty());
    EXPECT_EQ(f_set->e_drawsync_interval->text(), "3a");
    // The upper limit of 2147483 seconds is the largest that still fits a signed 32-bit count of
    // milliseconds, 2147483647. 99999999 seconds would need 99999999000.
    for (const char* typed : {"99999999" /* beyond 32 bits in milliseconds */, "0", "-5", ""}) {
        f_set->e_drawsync_interval->setText(typed);
        f_set->b_modify_ok->click();
        EXPECT_EQ(data_settings.notice_interval, 30000) << typed;
        EXPECT_EQ(timer.interval(), 30000) << typed;
    }
    // One message for 3a and one for each of the four entries in the loop. The empty box comes
    // last and has a wording of its own.
    EXPECT_EQ(message_texts().size(), 5u);
    EXPECT_EQ(message_texts().back(), "请输入更新间隔的秒数。");
    f_set->e_drawsync_interval->setText("45");
    f_set->b_modify_ok->click();
    EXPECT_EQ(data_settings.notice_interval, 45000);
    EXPECT_TRUE(box_mark(f_set->e_drawsync_interval).isEmpty());

    // The arrows step by 10 within 1..10000.
    f_set->e_drawsync_interval->setText("9995");
    // 9995 plus the step of 10 would be 10005, which is cut to the upper end of 10000.
    f_set->ud_drawsync_interval->up->click();
    EXPECT_EQ(f_set->e_drawsync_interval->text().toStdString(), "10000");
}

TEST_F(SettingsPage, ArmingWithTheSameIntervalKeepsTheCountAndZeroNeverFires) {
    // This test works on a bare timer and needs no window, so it does not call open.
    QTimer t;
    t.setSingleShot(true);
    int fired = 0;
    QObject::connect(&t, &QTimer::timeout, [&fired] { ++fired; });
    arm_one_shot(t, 300);
    QTest::qWait(150);
    arm_one_shot(t, 300);  // the same interval: not restarted
    // About 150 ms should be left of the first 300. A restarted timer would show nearly 300, so
    // 250 tells the two cases apart.
    EXPECT_LT(t.remainingTime(), 250);
    arm_one_shot(t, 400);  // a new interval restarts the count
    // More than 300 ms left cannot come from the earlier interval, so the count must have begun
    // anew at 400.
    EXPECT_GT(t.remainingTime(), 300);
    // A Qt timer with an interval of 0 would fire as soon as the event loop runs. Here 0 means
    // off, so the timer has to be stopped instead.
    arm_one_shot(t, 0);
    EXPECT_FALSE(t.isActive());
    // Waiting longer than the 400 ms armed last gives a timer that was not stopped the time to
    // fire and be counted.
    QTest::qWait(500);
    EXPECT_EQ(fired, 0);
}

TEST_F(SettingsPage, ConfirmTakesTheSwitchAndTheDelay) {
    open(false);
    EXPECT_TRUE(f_set->cb_alarm_active->isChecked());
    EXPECT_EQ(f_set->e_alarm_delay->text().toStdString(), "5");
    f_set->e_alarm_delay->setText("x");
    // The switch is changed together with the bad delay to show that one press takes both entries
    // or neither.
    f_set->cb_alarm_active->setChecked(false);
    f_set->Button2->click();
    EXPECT_EQ(data_settings.alarms_active, 1);
    EXPECT_EQ(data_settings.alarm_delay, 5000);
    ASSERT_EQ(message_texts().size(), 1u);
    EXPECT_EQ(message_texts()[0], "警报的延迟秒数必须是0到2147483之间的整数，“x”不行。");
    EXPECT_FALSE(box_mark(f_set->e_alarm_delay).isEmpty());

    // Unlike the notice interval, which starts at 1, the delay may be 0.
    f_set->e_alarm_delay->setText("0");
    f_set->Button2->click();
    EXPECT_EQ(data_settings.alarms_active, 0);
    EXPECT_EQ(data_settings.alarm_delay, 0);
    // The formula 1 is true for whatever draw is checked, so the alarm is certain to be found.
    alarm_conditions = {cond("always", "1", "")};
    // The refresh button checks the conditions even though the switch is now off; the alarm is
    // found, and it is the pop-up that stays away.
    f_set->b_alarm_refresh->click();
    EXPECT_TRUE(window_->alarm_window()->alarms_found());
    EXPECT_FALSE(window_->Timer_alarm->isActive());  // a delay of 0 gives no pop-up
}

TEST_F(SettingsPage, AddingAnyNumberGivesTenConditionsAndSaysSo) {
    open(false);
    // One condition is there beforehand, so the ten new ones take the indexes 1 to 10 and the
    // total comes to 11.
    alarm_conditions = {cond("first", "1", "2@0@0@10")};
    // The vector was filled behind the page's back, so the page is told to build its list again.
    f_set->ts_alarmShow();
    add_through_editor([](Tf_alarm_set* e) {
        e->rb_dm->setChecked(true);
        // Index 0 stands for any number, so the digits follow one place later: digit 0 is at index
        // 1 and digit 7 at index 8.
        e->combo_dm_hm->setCurrentIndex(0);
        e->combo_dm_style->setCurrentIndex(0);
        e->e_dm_qs->setText(" 10 ");
    });
    ASSERT_EQ(alarm_conditions.size(), 11u);
    EXPECT_EQ(alarm_conditions[1].str_caption, "单码0遗漏10期以上");
    // The last of the ten is for digit 9. A gap of 10 periods or more is written as greater than
    // 9.
    EXPECT_EQ(alarm_conditions[10].str_zb, "combine_num_ylz(z_num1,z_num2,z_num3,9)>9");
    EXPECT_EQ(list_lines(), captions());
    EXPECT_EQ(message_texts(), std::vector<std::string>{"任意码条件已转换成10个具体的警报条件。"});
}

TEST_F(SettingsPage, TheEditorStaysOpenOnABadEntry) {
    open(false);
    // The result is carried out of the handler by reference. That works because the click below
    // returns after the handler has run, while this variable is still alive.
    bool still_open = false;
    when_modal([&still_open](QWidget* w) {
        auto* e = qobject_cast<Tf_alarm_set*>(w);
        ASSERT_NE(e, nullptr);
        e->rb_fs->setChecked(true);
        e->e_fs_hm->setText("   ");
        e->Button1->click();
        // Read before reject(), which closes the dialog in any case and would hide the answer.
        still_open = e->isVisible();
        EXPECT_EQ(e->e_fs_hm->text().toStdString(), "");  // trimmed and written back
        e->reject();
    });
    f_set->b_alarm_add->click();
    EXPECT_TRUE(still_open);
    EXPECT_TRUE(alarm_conditions.empty());
    EXPECT_EQ(message_texts(), std::vector<std::string>{empty_group_text});
}

TEST_F(SettingsPage, ModifyFillsTheEditorAndRefusesWhatItCannotEdit) {
    open(false);
    alarm_conditions = {cond("compound", "(a)&(b)", ""), cond("short", "x", "0@6@0"),
                        cond("指标遗传警报：和值的当前遗传>=4期", "combine_ycz(z_hz,z_hz)>3", "3@和值@z_hz@1@4"),
                        cond("单码报警：5遗漏10期以上", "combine_num_ylz(z_num1,z_num2,z_num3,5)>9", "0@6@0@10@>@3@0")};
    f_set->ts_alarmShow();
    const auto before = alarm_conditions;

    // Rows 0 and 1 are refused before an editor opens, so no handler is registered for them: one
    // is a compound, the other has too few parameters to fill the editor.
    f_set->lb_alarm_set->setCurrentRow(0);
    f_set->b_alarm_modify->click();
    f_set->lb_alarm_set->setCurrentRow(1);
    f_set->b_alarm_modify->click();
    EXPECT_EQ(message_texts(), (std::vector<std::string>{compound_cannot_modify_text, bad_param_text}));
    EXPECT_EQ(alarm_conditions, before);

    f_set->lb_alarm_set->setCurrentRow(2);
    when_modal([](QWidget* w) {
        auto* e = qobject_cast<Tf_alarm_set*>(w);
        ASSERT_NE(e, nullptr);
        EXPECT_TRUE(e->rb_zb->isChecked());
        EXPECT_TRUE(e->rb_zb_yc->isChecked());
        EXPECT_EQ(e->e_zb_yc_qs->text().toStdString(), "4");
        EXPECT_EQ(e->e_zb_sel->text().toStdString(), "和值 z_hz");
        e->e_zb_yc_qs->setText("6");
        e->Button1->click();
    });
    f_set->b_alarm_modify->click();
    // 6 periods or more becomes greater than 5, just as the 4 shown in the editor stood for
    // greater than 3 in the old formula.
    EXPECT_EQ(alarm_conditions[2].str_zb, "combine_ycz(z_hz,z_hz)>5");
    EXPECT_EQ(list_lines()[2], "指标遗传警报：和值的当前遗传>=6期");

    f_set->lb_alarm_set->setCurrentRow(3);
    when_modal([](QWidget* w) {
        auto* e = qobject_cast<Tf_alarm_set*>(w);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->combo_dm_hm->currentText().toStdString(), "5");
        e->combo_dm_hm->setCurrentIndex(0);  // 任意码
        e->Button1->click();
    });
    f_set->b_alarm_modify->click();
    // Any number would turn into ten conditions, which cannot take the place of a single one, so
    // the change is refused and row 3 stays as it was.
    EXPECT_EQ(message_texts().back(), modify_any_number_text);
    EXPECT_EQ(alarm_conditions[3], before[3]);
    EXPECT_EQ(list_lines(), captions());
}

TEST_F(SettingsPage, CompoundDeleteAndClear) {
    open(false);
    const char* names[6][2] = {{"A", "f0"}, {"B", "f1"}, {"C", "f2"}, {"D", "f3"}, {"E", "f4"}, {"F", "f5"}};
    for (const auto& n : names) alarm_conditions.push_back(cond(n[0], n[1], "2@0@0@10"));
    f_set->ts_alarmShow();

    select_rows({1});
    f_set->b_alarm_tjfh->click();
    EXPECT_EQ(message_texts(), std::vector<std::string>{compound_needs_two_text});

    select_rows({0, 1});
    when_modal([](QWidget* w) {
        auto* d = qobject_cast<Tf_tjfh*>(w);
        ASSERT_NE(d, nullptr);
        ASSERT_EQ(d->lb_alarm_set->count(), 2);
        EXPECT_EQ(d->lb_alarm_set->item(1)->text().toStdString(), "B");
        d->rb_and->setChecked(true);
        d->b_ok->click();
    });
    f_set->b_alarm_tjfh->click();
    // The two parts give way to the compound made from them, which goes to the end: 6 - 2 + 1 = 5.
    ASSERT_EQ(alarm_conditions.size(), 5u);
    // Each formula is put in parentheses before they are joined, so that operators inside one part
    // cannot bind across the &.
    EXPECT_EQ(alarm_conditions.back(), cond("条件复合：A、B的与关系复合", "(f0)&(f1)", ""));
    EXPECT_EQ(list_lines(), captions());

    // lines 2 and 4 of six
    alarm_conditions.clear();
    for (const char* n : {"0", "1", "2", "3", "4", "5"}) alarm_conditions.push_back(cond(n, "x", ""));
    f_set->ts_alarmShow();
    f_set->lb_alarm_set->setCurrentRow(2);
    select_rows({2, 4});
    f_set->b_alarm_delete->click();
    // Removing row 2 moves the line called 4 up to row 3. A second removal that still used row 4
    // would take the line called 5, so the lines that remain show whether the shift was allowed
    // for.
    EXPECT_EQ(captions(), (std::vector<std::string>{"0", "1", "3", "5"}));
    EXPECT_EQ(list_lines(), captions());
    // The current row keeps its number and now stands on the line called 3, which moved up.
    EXPECT_EQ(f_set->lb_alarm_set->currentRow(), 2);

    // The fixture's notifier answers the question with this value: first no, which must keep the
    // four conditions, then yes.
    notes_.answer = false;
    f_set->b_alarm_clear->click();
    EXPECT_EQ(alarm_conditions.size(), 4u);
    ASSERT_EQ(notes_.questions.size(), 1u);
    EXPECT_EQ(notes_.questions[0].text, "是否清除已有警报设置？");
    EXPECT_EQ(notes_.questions[0].caption, "确认");
    notes_.answer = true;
    f_set->b_alarm_clear->click();
    EXPECT_TRUE(alarm_conditions.empty());
    EXPECT_EQ(f_set->lb_alarm_set->count(), 0);
}

TEST_F(SettingsPage, ADataChangeChecksTheAlarmsAndArmsTheDelayedWindow) {
    open(false);
    // Draw 20 holds 0, 3, 7.
    alarm_conditions = {cond("zero first", "z_num1=0", "2@0@0@10"), cond("not", "z_num1=5", "2@0@0@10"),
                        cond("broken", "z_num1+", "2@0@0@10")};
    // The record position is moved off the newest draw on purpose. Checking the alarms reads that
    // draw, and afterwards the position must be back at 7.
    working_draw_data.SetRecNo(7);
    window_->BroadcastMessage(WM_DATACHANGED);
    EXPECT_EQ(working_draw_data.RecNo(), 7);
    Tf_alarm* a = window_->alarm_window();
    ASSERT_TRUE(a->alarms_found());
    // The newest draw begins with 0, so z_num1=0 holds and z_num1=5 does not, while the unfinished
    // formula z_num1+ cannot be worked out. That leaves one line.
    ASSERT_EQ(a->clb_alarm->count(), 1);
    EXPECT_EQ(a->clb_alarm->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(a->title->text().toStdString(), "警报信息（截至2009020期）");
    EXPECT_EQ(message_texts().size(), 1u);  // the broken one, named once
    EXPECT_TRUE(window_->Timer_alarm->isActive());
    EXPECT_EQ(window_->Timer_alarm->interval(), 5000);

    data_settings.alarms_active = 0;
    // The timer's handler is called directly, which spares the test the five seconds of waiting.
    window_->Timer_alarmTimer();
    EXPECT_FALSE(a->isVisible());
    EXPECT_FALSE(window_->Timer_alarm->isActive());
    data_settings.alarms_active = 1;
    // The handler has stopped the timer, so it is armed again before the second try with the
    // switch on.
    window_->arm_alarm_timer();
    window_->Timer_alarmTimer();
    EXPECT_TRUE(a->isVisible());
    // Timer1 runs while the window slides in, so its stopping marks the point at which the height
    // can be compared with the full one.
    EXPECT_TRUE(QTest::qWaitFor([a] { return !a->Timer1->isActive(); }, 3000));
    EXPECT_EQ(a->height(), a->full_height());

    // A check that finds nothing clears the list; >> shows the earlier alarms again.
    alarm_conditions = {cond("not", "z_num1=5", "")};
    f_set->b_alarm_refresh->click();
    EXPECT_FALSE(a->isVisible());
    EXPECT_EQ(a->clb_alarm->count(), 0);
    f_set->b_alarm_history->click();
    EXPECT_TRUE(a->isVisible());
    EXPECT_EQ(a->clb_alarm->count(), 1);
    // the game's only check: < and << stay on it, no slot without a check is shown
    a->b_priorClick();
    EXPECT_EQ(a->title->text().toStdString(), "警报信息（截至2009020期）");
    a->b_topClick();
    EXPECT_EQ(a->clb_alarm->count(), 1);
    a->b_nextClick();
    EXPECT_EQ(a->clb_alarm->count(), 1);
    a->b_nextClick();  // stays at the newest
    EXPECT_EQ(a->shown_slot(), alarm_history.b_cur);
}

// 历史信息 with an alarm checked but not shown: the window slides in and ends
// whole at the bottom right of the screen's free area (273 x 185, its right
// edge one pixel inside the area's, its bottom on the area's bottom).
TEST_F(SettingsPage, TheAlarmHistorySlidesInAndEndsWholeOnTheScreen) {
    open(false);
    Tf_alarm* a = window_->alarm_window();
    alarm_conditions = {cond("always", "1", "")};
    f_set->b_alarm_refresh->click();
    ASSERT_FALSE(a->isVisible());
    f_set->b_alarm_history->click();
    ASSERT_TRUE(a->isVisible());
    EXPECT_TRUE(a->Timer1->isActive());
    EXPECT_TRUE(QTest::qWaitFor([a] { return !a->Timer1->isActive(); }, 3000));
    // QRect::right() and bottom() name the last pixel inside. In an area of 1920 x 1040 at the
    // origin they are 1919 and 1039, so the window runs from 1646 to 1918 across and from 855 to
    // 1039 down.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(a->geometry(), QRect(area.right() - 273, area.bottom() - 184, 273, 185));
}

TEST_F(SettingsPage, SaveAddsTheExtensionOfThePositionCountAndLoadReplacesTheList) {
    open(false);
    alarm_conditions = {cond("甲", "z_num1=1", "2@0@0@10"), cond("乙", "z_num2=1", "2@1@0@10")};
    f_set->ts_alarmShow();
    const std::string base = path("mine");
    when_modal([base](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle().toStdString(), "保存警报设置");
        EXPECT_EQ(d->nameFilters().join(";").toStdString(), "警报设置文件(*.3ini)");
        d->selectFile(QString::fromStdString(base));
        // accept() is protected in QFileDialog, so it is called by name through the meta-object.
        QMetaObject::invokeMethod(d, "accept");
    });
    f_set->b_alarm_saveClick();
    ASSERT_TRUE(file_exists(base + ".3ini"));
    // A name that already has some extension is returned unchanged, even if it is a different one
    // from the extension asked for.
    EXPECT_EQ(file_name_with_extension(base + ".3ini.bak", "3ini"), base + ".3ini.bak");
    // a name typed with an extension of its own keeps it
    const std::string typed = path("al2.ini");
    when_modal([typed](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(d, nullptr);
        d->selectFile(QString::fromStdString(typed));
        QMetaObject::invokeMethod(d, "accept");
    });
    f_set->b_alarm_saveClick();
    EXPECT_TRUE(file_exists(typed));
    EXPECT_FALSE(file_exists(typed + ".3ini"));

    // The list is emptied first, so the two captions found after loading can have come only from
    // the file.
    alarm_conditions.clear();
    f_set->ts_alarmShow();
    when_modal([base](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle().toStdString(), "载入警报设置");
        d->selectFile(QString::fromStdString(base + ".3ini"));
        QMetaObject::invokeMethod(d, "accept");
    });
    f_set->b_alarm_loadClick();
    EXPECT_EQ(captions(), (std::vector<std::string>{"甲", "乙"}));
    EXPECT_EQ(list_lines(), captions());
}

TEST_F(SettingsPage, TheEditorsPoolIsSavedAsOneNumberALineAndLoadedAsOneLine) {
    open(false);
    // The dialog is used without being opened: its click handlers are called directly, and the
    // modal dialogs that appear are the file dialogs they start.
    Tf_alarm_set& e = alarm_editor_dialog();
    // 12 is given without its leading zero, so that the saved file shows whether it was padded to
    // 012.
    e.m_dd_content->setPlainText("707\n12");
    const std::string base = path("pool");
    when_modal([base](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle().toStdString(), "保存组号结果");
        EXPECT_EQ(d->acceptMode(), QFileDialog::AcceptSave);
        d->selectFile(QString::fromStdString(base));
        QMetaObject::invokeMethod(d, "accept");
    });
    e.b_dd_saveClick();
    // Padded to three places, CR LF after every number.
    EXPECT_EQ(test::file_bytes(base + ".txt"), "707\r\n012\r\n");

    e.m_dd_content->clear();
    when_modal([base](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->fileMode(), QFileDialog::ExistingFile);
        d->selectFile(QString::fromStdString(base + ".txt"));
        QMetaObject::invokeMethod(d, "accept");
    });
    e.b_dd_loadClick();
    // Loading joins the lines of the file with commas, and the padding added by saving stays.
    EXPECT_EQ(e.m_dd_content->toPlainText().toStdString(), "707,012");

    // Cancelling the dialog leaves the pool as it is.
    when_modal([](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(d, nullptr);
        d->reject();
    });
    e.b_dd_loadClick();
    EXPECT_EQ(e.m_dd_content->toPlainText().toStdString(), "707,012");
}

TEST_F(SettingsPage, TheEditorPicksIndicatorValuesWithTheValueChoiceDialog) {
    open(false);
    Tf_alarm_set& e = alarm_editor_dialog();
    // The box starts with other values, so 3,150 afterwards shows that the choice replaces them
    // and is not added to them.
    e.e_zb_cs_z->setText("1,2");
    when_modal([](QWidget* w) {
        auto* d = qobject_cast<Tf_getchoiceextend_plus*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->value_lo(), 0);
        EXPECT_EQ(d->value_hi(), 200);
        EXPECT_TRUE(d->zb_code.empty());
        EXPECT_FALSE(d->cb_selfzbrc->isVisible());
        EXPECT_FALSE(d->b_filterzs->isVisible());
        d->set_ticked(3, true);
        d->set_ticked(150, true);
        d->b_ok->click();
    });
    e.e_zb_cs_zClick();
    EXPECT_EQ(e.e_zb_cs_z->text().toStdString(), "3,150");
    // The same dialog serves other callers, so what was hidden for this use must be given back.
    // isHidden() is asked because the dialog is closed by now, and isVisible() would be false for
    // its children either way.
    EXPECT_FALSE(value_choice_dialog().cb_selfzbrc->isHidden());
    EXPECT_FALSE(value_choice_dialog().b_filterzs->isHidden());
}

TEST_F(SettingsPage, AlarmsOnTheShippedHistoryAfterADrawIsAdded) {
    open(true);
    ASSERT_EQ(game_table[current_game].name, "福彩3D");
    // Counted before the draw is entered, so that the test can show that exactly one record was
    // added.
    const std::int32_t newest = raw_draw_data.RecordCount();
    // 位2 not 大 now; 7 twice in the newest draw; the pool 707 drawn now.
    add_through_editor([](Tf_alarm_set* e) {
        e->rb_xt->setChecked(true);
        e->combo_xt_w->setCurrentIndex(1);
        e->combo_xt_xt->setCurrentIndex(0);
        e->e_xt_qs->setText("1");
        // The picture is taken inside the handler, while the editor is still open and filled in.
        save_png(e->grab().toImage(), "alarm_editor.png");
    });
    add_through_editor([](Tf_alarm_set* e) {
        e->rb_dm->setChecked(true);
        // Index 8 is digit 7, since index 0 is taken by the entry for any number.
        e->combo_dm_hm->setCurrentIndex(8);  // 7
        e->combo_dm_style->setCurrentIndex(1);
        e->e_dm_qs->setText("1");
        e->combo_dm_compare->setCurrentIndex(0);
        e->e_dm_cs->setText("1");
        e->cb_dm_onlyone->setChecked(false);
    });
    add_through_editor([](Tf_alarm_set* e) {
        e->rb_dd->setChecked(true);
        e->combo_dd_style->setCurrentIndex(0);
        e->e_dd_qs->setText("1");
        e->combo_dd_compare->setCurrentIndex(2);
        e->e_dd_cs->setText("1");
        e->m_dd_content->setPlainText("707\n123");
    });
    ASSERT_EQ(alarm_conditions.size(), 3u);
    // The draw entered below, 7-0-7, meets the three conditions: its second digit 0 is not 大, 7
    // occurs twice, which is greater than 1, and 707 is in the pool.
    EXPECT_EQ(alarm_conditions[0].str_zb, "combine_num_ylz(dx(z_num2),0)>0");
    EXPECT_EQ(alarm_conditions[1].str_zb, "combine_num_cs(z_num1,z_num2,z_num3,7,1,1)>1");
    EXPECT_EQ(alarm_conditions[2].str_zb, "count(in(z_dxhm,707,123),1)=1");

    std::int32_t issue = 0;
    when_modal([&issue](QWidget* w) {
        auto* g = qobject_cast<Tf_gxsjq*>(w);
        ASSERT_NE(g, nullptr);
        raw_draw_data.Last();
        // The next issue is worked out from the newest record, so the test does not depend on how
        // far the shipped history reaches.
        issue = raw_draw_data.FieldValue(0) + 1;
        g->e_qs->setText(QString::number(issue));
        g->e_zh->setText("7-0-7");
        g->Button2->click();
        g->b_return->click();
    });
    // Entering the draw goes through the program's own command, so the alarm check that follows is
    // started by the data change and not by the test.
    window_->run_command("n_gxsjq");
    ASSERT_EQ(raw_draw_data.RecordCount(), newest + 1);
    Tf_alarm* a = window_->alarm_window();
    ASSERT_TRUE(a->alarms_found());
    EXPECT_EQ(a->clb_alarm->count(), 3);
    EXPECT_EQ(a->title->text().toStdString(), "警报信息（截至" + std::to_string(issue) + "期）");
    EXPECT_TRUE(window_->Timer_alarm->isActive());
    window_->Timer_alarmTimer();
    // The window must have finished sliding in before it is grabbed, or the picture would be
    // smaller than 273 x 185.
    ASSERT_TRUE(QTest::qWaitFor([a] { return !a->Timer1->isActive(); }, 3000));
    QApplication::processEvents();
    const QImage shot = a->grab().toImage();
    EXPECT_EQ(shot.size(), QSize(273, 185));
    save_png(shot, "alarm_window.png");

    // Each tab of the page, on the real history.
    const char* names[] = {"set_alarm.png", "set_zones.png", "set_shapes.png", "set_lwr.png", "set_other.png"};
    // names follows the order of the tabs, so index i must mean the same page in both.
    for (int i = 0; i < 5; ++i) {
        f_set->pc_set->setCurrentIndex(i);
        QApplication::processEvents();
        const QImage tab = f_set->grab().toImage();
        EXPECT_FALSE(tab.isNull());
        save_png(tab, names[i]);
    }
}

}  // namespace
