// The dialog 指标派生 offscreen: its controls, the three methods through the
// window, the lists kept between openings and the list commands.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QFileDialog>
#include <QHelpEvent>
#include <QScrollBar>
#include <QToolTip>
#include <cstdlib>
#include <deque>
#include <set>

#include "analysis/ui/tf_loadsyszb.h"
#include "analysis/ui/tf_zbps.h"
#include "data/data_globals.h"
#include "platform/file_io.h"
#include "support/fc3d_history.h"
#include "support/test_support.h"
#include "support/ui/modal_dialogs.h"

namespace luvaro {
namespace {

using lines_t = std::vector<std::string>;

// Each test gets a dialog built anew over an empty zbcollect on the three-digit game. TearDown
// deletes f_zbps because the dialog keeps its lists between openings: without that, one test's
// source and new lines would show up in the next, and the test of the starting controls would not
// find an empty source.
class zbps_dialog_test : public test::program_folder_test {
protected:
    void SetUp() override {
        program_folder_test::SetUp();
        test::use_fc3d_game();
        zbcollect.clear();
        dialog_ = &zbps_dialog();
        // The tester follows each change of the new list's model from here on. In Fatal mode a
        // breach of Qt's item model rules aborts the program, so no test has to check its result.
        tester_ = std::make_unique<QAbstractItemModelTester>(dialog_->fitcond_lines,
                                                             QAbstractItemModelTester::FailureReportingMode::Fatal);
    }
    void TearDown() override {
        // Let go before the dialog is deleted, so that the tester never watches a model that is
        // being taken down.
        tester_.reset();
        // Deleting a null pointer does nothing, so a dialog that was not opened in the test needs
        // no check here.
        delete f_zbps;
        delete f_loadsyszb;
        zbcollect.clear();
        program_folder_test::TearDown();
    }

    void set_source(const QString& text) { dialog_->m_searchcond->setPlainText(text); }
    // Looks the box up by object name. A wrong name gives null, which the test of the starting
    // controls asserts against; the other tests use the result directly.
    QCheckBox* box(const char* name) { return dialog_->findChild<QCheckBox*>(name); }

    // Writes a picture only when LUVARO_SCREENSHOT_DIR is set and not empty, so an ordinary run
    // leaves no files. The folder has to exist already, as saving does not create it. Pending
    // events are handled first, so that the grab shows the finished layout.
    static void save_screenshot(QWidget* w, const char* name) {
        const char* dir = std::getenv("LUVARO_SCREENSHOT_DIR");
        if (dir == nullptr || *dir == '\0') return;
        QApplication::processEvents();
        EXPECT_TRUE(w->grab().save(QString::fromStdString(std::string(dir) + "/" + name), "PNG"));
    }

    Tf_zbps* dialog_ = nullptr;
    std::unique_ptr<QAbstractItemModelTester> tester_;
};

TEST_F(zbps_dialog_test, controls_start_as_the_dialog_is_made) {
    EXPECT_EQ(dialog_->windowTitle(), "指标派生");
    ASSERT_EQ(dialog_->PageControl1->count(), 3);
    EXPECT_EQ(dialog_->PageControl1->tabText(0), "常规法");
    EXPECT_EQ(dialog_->PageControl1->tabText(1), "指标组合法");
    EXPECT_EQ(dialog_->PageControl1->tabText(2), "号码组法");
    EXPECT_EQ(dialog_->PageControl1->currentWidget(), dialog_->ts_cgf);
    const std::pair<const char*, const char*> boxes[] = {
        {"cb_zf", "振幅"},           {"cb_yl", "遗漏"},
        {"cb_ylzf", "遗漏振幅"},     {"cb_zfyl", "振幅遗漏"},
        {"cb_ws", "尾数"},           {"cb_zfws", "振幅的尾数"},
        {"cb_ylws", "遗漏的尾数"},   {"cb_ylzfws", "遗漏振幅的尾数"},
        {"cb_zfylws", "振幅遗漏的尾数"}, {"cb_wszf", "尾数的振幅"},
        {"cb_wsyl", "尾数的遗漏"},   {"cb_wsylzf", "尾数的遗漏振幅"},
        {"cb_wszfyl", "尾数的振幅遗漏"}, {"cb_codepc", "代码拼凑"},
    };
    for (const auto& [name, caption] : boxes) {
        QCheckBox* b = box(name);
        ASSERT_NE(b, nullptr) << name;
        EXPECT_EQ(b->text(), QString::fromUtf8(caption)) << name;
        // Only cb_zf starts checked. Later tests build on this: those that tick nothing else get
        // one 振幅 line for each source, and those that want other lines alone must untick it.
        EXPECT_EQ(b->isChecked(), std::string(name) == "cb_zf") << name;
    }
    EXPECT_EQ(dialog_->e_yllimitqs->value(), 30);
    EXPECT_EQ(dialog_->e_zhf_zbcount->value(), 3);
    EXPECT_EQ(dialog_->e_zhf_sczs->value(), 20);
    EXPECT_EQ(dialog_->e_zs->value(), 100);
    EXPECT_EQ(dialog_->e_hm_from->value(), 2);
    EXPECT_EQ(dialog_->e_hm_to->value(), 5);
    EXPECT_TRUE(dialog_->rb_zhf_zdtz->isChecked());
    // The 30 features have the indexes 0 to 29, and that index is what ends up as the last
    // argument of combine(): 尾和 at index 29 gives combine(...,29).
    ASSERT_EQ(dialog_->combo_zhf_zdtz->count(), 30);
    EXPECT_EQ(dialog_->combo_zhf_zdtz->currentText(), "奇数个数");
    EXPECT_EQ(dialog_->combo_zhf_zdtz->itemText(29), "尾和");
    EXPECT_EQ(dialog_->b_ok->text(), "确定追加");
    EXPECT_EQ(dialog_->b_sc->text(), "开始生成");
    EXPECT_TRUE(dialog_->source_lines().empty());
    // 特征随机 leaves the feature list out of play
    dialog_->rb_zhf_randtz->click();
    EXPECT_FALSE(dialog_->combo_zhf_zdtz->isEnabled());
    dialog_->rb_zhf_zdtz->click();
    EXPECT_TRUE(dialog_->combo_zhf_zdtz->isEnabled());
}

TEST_F(zbps_dialog_test, generating_drops_blank_source_lines_and_counts_both_lists_in_the_hints) {
    set_source("和值    z_hz\n\n   \nz_hz\n");
    // Before generating, the hint counts lines as they stand in the box: two with text, one empty,
    // one of blanks, and the empty one after the last line break make 5.
    EXPECT_EQ(dialog_->m_searchcond->toolTip(), "共5条");
    box("cb_ws")->setChecked(true);
    dialog_->b_sc->click();
    EXPECT_EQ(dialog_->source_lines(), (lines_t{"和值    z_hz", "z_hz"}));
    // Lines come out source by source, and for each source in the order of the boxes, so 2 sources
    // with 2 boxes give 4 lines. A source without a caption is named by its code, hence z_hz的振幅.
    EXPECT_EQ(dialog_->new_lines(), (lines_t{"和值的振幅    zf(z_hz)", "和值的尾数    z_hz%10", "z_hz的振幅    zf(z_hz)",
                                             "z_hz的尾数    z_hz%10"}));
    EXPECT_EQ(dialog_->m_searchcond->toolTip(), "共2条");
    EXPECT_EQ(dialog_->m_fitcond->toolTip(), "共4条");
    // the hint shows when the mouse rests over either list
    dialog_->show();
    // The two lists are different widget classes. Both are scroll areas, whose viewport is the
    // widget that receives the hover.
    for (QAbstractScrollArea* list : {static_cast<QAbstractScrollArea*>(dialog_->m_searchcond),
                                      static_cast<QAbstractScrollArea*>(dialog_->m_fitcond)}) {
        QWidget* area = list->viewport();
        const QPoint at(10, 10);
        // The event is made by hand because no real mouse rests there offscreen. sendEvent()
        // returns only after it was handled, so the tip can be read on the next line.
        QHelpEvent hover(QEvent::ToolTip, at, area->mapToGlobal(at));
        QApplication::sendEvent(area, &hover);
        EXPECT_EQ(QToolTip::text(), list == dialog_->m_fitcond ? "共4条" : "共2条");
        QToolTip::hideText();
    }
    dialog_->hide();
    // Emptying has to bring the hints down to 0 as well; they must not keep the counts of the last
    // run.
    dialog_->Button5->click();
    EXPECT_EQ(dialog_->m_fitcond->toolTip(), "共0条");
    dialog_->Button3->click();
    EXPECT_EQ(dialog_->m_searchcond->toolTip(), "共0条");
}

TEST_F(zbps_dialog_test, the_regular_method_takes_the_periods_and_the_code_pieces) {
    set_source("和值    z_hz");
    // cb_zf is checked from the start and would add a third line to the two expected.
    box("cb_zf")->setChecked(false);
    box("cb_yl")->setChecked(true);
    box("cb_codepc")->setChecked(true);
    dialog_->e_yllimitqs->setValue(12);
    // The blanks around the typed piece are dropped: " zf( " before z_hz and ")%4" after it give
    // zf(z_hz)%4. The period 12 set above appears both in the caption and as the second argument
    // of ylz_limit().
    dialog_->e_codefront->setText(" zf( ");
    dialog_->e_codeafter->setText(")%4");
    dialog_->b_sc->click();
    EXPECT_EQ(dialog_->new_lines(),
              (lines_t{"和值的12期遗漏    ylz_limit(z_hz,12)", "拼凑指标:zf(z_hz)%4    zf(z_hz)%4"}));
}

TEST_F(zbps_dialog_test, too_few_sources_for_a_combination_keep_the_new_list) {
    // An old line is put in first, so that a refused run that emptied the list would be noticed.
    dialog_->set_new_lines({"旧    z_hz"});
    // Four lines but only three indicators. Asking for 4 is refused only if the blank line is left
    // out of the count.
    set_source("和值    z_hz\n跨度    z_kd\n\n百位    z_num1");
    dialog_->PageControl1->setCurrentWidget(dialog_->ts_zhf);
    dialog_->e_zhf_zbcount->setValue(4);
    dialog_->b_sc->click();
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text, "组合中设定的指标个数不能大于可用指标个数。");
    EXPECT_EQ(dialog_->new_lines(), (lines_t{"旧    z_hz"}));
}

TEST_F(zbps_dialog_test, the_combination_method_uses_one_generator_for_the_run) {
    int generators = 0;
    // The scripted draws, three for each line: two source indexes and a feature. 1, 0, 12 gives
    // 跨度, 和值 and feature 12; 0, 1, 29 gives 和值, 跨度 and feature 29. An index refers to the whole
    // source list, not to what is left after the first pick.
    auto draws = std::make_shared<std::deque<std::int32_t>>(std::deque<std::int32_t>{1, 0, 12, 0, 1, 29});
    // The counter is held by reference, so nothing may generate after the test body ends. The
    // queue is shared instead: copies of the picker and the test use the same one, which lets the
    // test refill it later.
    dialog_->new_generator = [&generators, draws] {
        ++generators;
        return random_pick([draws](std::int32_t) {
            const std::int32_t v = draws->front();
            draws->pop_front();
            return v;
        });
    };
    set_source("和值    z_hz\n跨度    z_kd");
    dialog_->PageControl1->setCurrentWidget(dialog_->ts_zhf);
    dialog_->e_zhf_zbcount->setValue(2);
    dialog_->e_zhf_sczs->setValue(2);
    // With this box each code goes in as (code)%10 and each name gets 尾.
    dialog_->cb_zhf_ws->setChecked(true);
    dialog_->rb_zhf_randtz->click();
    dialog_->b_sc->click();
    // Two lines were made with one generator, so it is created once for a press of the button and
    // not once for a line.
    EXPECT_EQ(generators, 1);
    EXPECT_EQ(dialog_->new_lines(),
              (lines_t{"跨度的尾,和值的尾的组合的尾值三区大数个数    combine((z_kd)%10,(z_hz)%10,12)",
                       "和值的尾,跨度的尾的组合的尾和    combine((z_hz)%10,(z_kd)%10,29)"}));
    // 指定特征 takes the feature of the list
    dialog_->rb_zhf_zdtz->click();
    dialog_->combo_zhf_zdtz->setCurrentIndex(27);
    dialog_->e_zhf_sczs->setValue(1);
    // Two values are enough now, because the feature comes from the list and only the sources are
    // drawn. Too few would take from an empty queue, which is undefined.
    draws->assign({0, 1});
    dialog_->b_sc->click();
    EXPECT_EQ(dialog_->new_lines(), (lines_t{"和值的尾,跨度的尾的组合的和值    combine((z_hz)%10,(z_kd)%10,27)"}));
}

TEST_F(zbps_dialog_test, number_groups_of_one_size_hold_different_numbers_of_the_game) {
    dialog_->PageControl1->setCurrentWidget(dialog_->ts_hmz);
    dialog_->show();
    // The game has the ten digits 0 to 9, so a group of different numbers cannot be larger than
    // 10.
    EXPECT_EQ(dialog_->e_hm_to->maximum(), 10);
    dialog_->e_hm_from->setValue(3);
    dialog_->e_hm_to->setValue(3);
    dialog_->b_sc->click();
    const lines_t lines = dialog_->new_lines();
    // 100 is the starting value of e_zs, which this test leaves alone.
    ASSERT_EQ(lines.size(), 100u);
    for (const std::string& line : lines) {
        ASSERT_TRUE(line.starts_with("e_hmzh(0,") && line.ends_with(")")) << line;
        // three one-digit numbers: "e_hmzh(0,a,b,c)"
        ASSERT_EQ(line.size(), 15u) << line;
        // The prefix e_hmzh(0, takes the places 0 to 8, so the digits stand at 9, 11 and 13 with
        // commas between. A set drops equal digits, so a size of 3 proves them different.
        const std::set<char> digits{line[9], line[11], line[13]};
        EXPECT_EQ(digits.size(), 3u) << line;
    }
    EXPECT_EQ(dialog_->m_fitcond->toolTip(), "共100条");
    dialog_->hide();
}

TEST_F(zbps_dialog_test, ok_gives_the_new_list_and_both_lists_stay_for_the_next_opening) {
    set_source("和值    z_hz");
    dialog_->b_sc->click();
    // Set up before run_zbps(), which returns only once the dialog has been closed.
    test::when_modal([](QWidget* w) {
        ASSERT_EQ(w, f_zbps);
        f_zbps->b_ok->click();
    });
    EXPECT_EQ(run_zbps(nullptr), (lines_t{"和值的振幅    zf(z_hz)"}));
    test::when_modal([](QWidget* w) {
        ASSERT_EQ(w, f_zbps);
        EXPECT_EQ(f_zbps->source_lines(), (lines_t{"和值    z_hz"}));
        EXPECT_EQ(f_zbps->new_lines(), (lines_t{"和值的振幅    zf(z_hz)"}));
        f_zbps->b_cancel->click();
    });
    // Cancel gives no list at all, not an empty one, and the dialog still keeps its lines.
    EXPECT_FALSE(run_zbps(nullptr).has_value());
    EXPECT_EQ(dialog_->new_lines(), (lines_t{"和值的振幅    zf(z_hz)"}));
}

TEST_F(zbps_dialog_test, groups_and_list_files_append_to_the_source_and_the_new_list_is_saved) {
    zbcollect.system_groups.resize(1);
    zbcollect.system_groups[0].name = "常用指标";
    zbcollect.system_groups[0].add_entry("和值", "z_hz");
    zbcollect.user_groups.resize(1);
    zbcollect.user_groups[0].name = "自定一";
    zbcollect.user_groups[0].add_entry("我的跨", "z_kd%3");
    set_source("百位    z_num1");
    test::when_modal([](QWidget* w) {
        auto* d = qobject_cast<Tf_loadsyszb*>(w);
        ASSERT_NE(d, nullptr);
        // Row 0 is the system group and row 1 the user group, so only 我的跨 may arrive. It is added
        // after the line already in the source.
        d->CheckListBox1->item(1)->setCheckState(Qt::Checked);
        d->b_ok->click();
    });
    dialog_->Button1->click();
    EXPECT_EQ(dialog_->source_lines(), (lines_t{"百位    z_num1", "我的跨    z_kd%3"}));

    write_bytes("in.txt", "\xBA\xCD\xD6\xB5    z_hz\r\n\r\nz_kd\r\n");
    test::when_modal([this](QWidget* w) {
        auto* fd = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(fd, nullptr);
        EXPECT_EQ(fd->windowTitle(), "载入条件");
        fd->selectFile(QString::fromStdString(path("in.txt")));
        QMetaObject::invokeMethod(fd, "accept", Qt::QueuedConnection);
    });
    dialog_->Button2->click();
    // Loading keeps the empty line between the two indicators; blank lines are dropped only by
    // generating. The line break at the end of the file adds no further line.
    EXPECT_EQ(dialog_->source_lines(), (lines_t{"百位    z_num1", "我的跨    z_kd%3", "和值    z_hz", "", "z_kd"}));

    dialog_->set_new_lines({"和值的振幅    zf(z_hz)", "", "e_hmzh(0,3,7)"});
    test::when_modal([this](QWidget* w) {
        auto* fd = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(fd, nullptr);
        EXPECT_EQ(fd->windowTitle(), "保存条件");
        // The name has no ending; the file read back below is out.txt.
        fd->selectFile(QString::fromStdString(path("out")));
        QMetaObject::invokeMethod(fd, "accept", Qt::QueuedConnection);
    });
    dialog_->Button4->click();
    EXPECT_EQ(read_bytes("out.txt"), "\xBA\xCD\xD6\xB5\xB5\xC4\xD5\xF1\xB7\xF9    zf(z_hz)\r\n\r\ne_hmzh(0,3,7)\r\n");
}

TEST_F(zbps_dialog_test, screenshots_of_each_tab_on_the_three_digit_game) {
    // An ASSERT inside the helper ends only the helper. This wrapper ends the test too, so nothing
    // is generated without the history.
    ASSERT_NO_FATAL_FAILURE(test::open_fc3d_history());
    set_source("和值    z_hz\n跨度    z_kd\n百位    z_num1\n十位    z_num2\n个位    z_num3");
    box("cb_ws")->setChecked(true);
    box("cb_yl")->setChecked(true);
    dialog_->show();
    dialog_->b_sc->click();
    save_screenshot(dialog_, "tf_zbps_cgf.png");
    dialog_->PageControl1->setCurrentWidget(dialog_->ts_zhf);
    // A fixed seed repeats the same engine sequence in each run, so the pictures can be compared.
    // The engine is held by reference and lives only as long as this test.
    std::mt19937_64 generator(5);
    dialog_->new_generator = [&generator] { return uniform_pick(generator); };
    dialog_->b_sc->click();
    // 20 is the starting value of e_zhf_sczs, as 100 further down is that of e_zs.
    EXPECT_EQ(dialog_->new_lines().size(), 20u);
    // long formulas scroll sideways over a 2000-pixel extent rather than being cut
    QApplication::processEvents();
    EXPECT_GE(dialog_->m_fitcond->horizontalScrollBar()->maximum(), 2000 - dialog_->m_fitcond->viewport()->width());
    // On a viewport wider than 2000 pixels the check above would pass without any scrolling, so a
    // range above 0 is asked for as well.
    EXPECT_GT(dialog_->m_fitcond->horizontalScrollBar()->maximum(), 0);
    save_screenshot(dialog_, "tf_zbps_zhf.png");
    dialog_->PageControl1->setCurrentWidget(dialog_->ts_hmz);
    dialog_->b_sc->click();
    EXPECT_EQ(dialog_->new_lines().size(), 100u);
    save_screenshot(dialog_, "tf_zbps_hmz.png");
    dialog_->hide();
}

}  // namespace
}  // namespace luvaro
