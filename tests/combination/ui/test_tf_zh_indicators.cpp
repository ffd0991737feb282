// The page "常用指标" of the builder window: the table drawn from the play
// way's collection, ticks, tolerance and values picked in the value-choice
// dialog, and 常规过滤 judging with them. On the real 福彩3D history the
// window after a run is written as a PNG when LUVARO_SCREENSHOT_DIR is set.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QMessageBox>
#include <string_view>
#include <QTest>
#include <QTimer>
#include <cstdlib>

#include "combination/builder_fixture.h"
#include "combination/common_indicators.h"
#include "combination/ui/picker_dialogs.h"
#include "combination/ui/tf_zh.h"
#include "indicators/ui/tf_getchoiceextend_plus.h"
#include "platform/file_io.h"
#include "platform/text_codec.h"
#include "platform/pictures.h"
#include "platform/ui/tf_formwait.h"
#include "platform/ui/ui_job.h"
#include "platform/ui/typed_box.h"
#include "shell/shell_globals.h"
#include "shell/startup.h"
#include "support/fc3d_history.h"
#include "support/ui/modal_dialogs.h"
#include "support/ui/real_message_boxes.h"
#include "support/test_support.h"

namespace luvaro {
namespace {

// With LUVARO_SCREENSHOT_DIR set, the widget as it shows now, for a look under Xvfb.
void shoot(QWidget* w, const char* name) {
    // getenv gives null when the variable is unset; an empty value is treated the same way, so an
    // ordinary run writes no picture.
    const char* dir = std::getenv("LUVARO_SCREENSHOT_DIR");
    if (dir != nullptr && *dir != '\0') w->grab().save(QString::fromUtf8(dir) + "/" + name);
}

// Each test writes its own database/syszbcollect_p30.zbc and only then calls open_window, because
// the table, the tabs and loadzbinfo are expected to be filled as soon as the window stands. Tests
// then click points that cell_point finds in the drawn table and read the result from the builder.
class tf_zh_indicators_test : public test::builder_test {
protected:
    // The window goes first, while the globals and the fixture's data it was built on still stand;
    // the base class cleans up last.
    void TearDown() override {
        window.reset();
        reset_shell_globals();
        builder_test::TearDown();
    }

    // The fixed size gives the table the same room in every test, and the events are worked off so
    // that the table image is ready before cell_point reads it.
    void open_window() {
        window = std::make_unique<Tf_zh>(nullptr);
        window->resize(1200, 700);
        window->show();
        QApplication::processEvents();
    }

    // A point of the table image that hits the indicator's cell in column.
    point_i cell_point(std::int32_t entry, std::int32_t column) {
        // The point is found by trying: every third pixel across and down is put to the table's
        // own hit test, and the first one that lands in the wanted cell is returned. No column
        // width or row height is written into the tests, but the cell must show in the image as it
        // is now scrolled.
        const QImage& image = window->i_loadzb->image();
        for (int y = 0; y < image.height(); y += 3)
            for (int x = 0; x < image.width(); x += 3) {
                // Both the grid and the load info are read afresh here, so a point is only good
                // until the table scrolls or is filled anew; look it up again for each click.
                const indicator_table_hit hit =
                    indicator_table_cell(*window->sg_loadzb, window->builder().loadallinfo(), {x, y});
                if (hit.entry == entry && hit.column == column) return {x, y};
            }
        // ADD_FAILURE records the failure without leaving the test, so the caller still clicks, at
        // a point outside the image.
        ADD_FAILURE() << "no cell for indicator " << entry << " column " << column;
        return {-1, -1};
    }

    // Picks values in the value-choice dialog that the click opens.
    void pick(std::int32_t entry, std::vector<std::int32_t> values, std::int32_t* lo = nullptr,
              std::int32_t* hi = nullptr) {
        bool answered = false;
        // The answer must be arranged before the click: the click opens a modal dialog and is
        // expected to return only after it was closed, which is why answered can be tested right
        // behind it.
        test::when_modal([&](QWidget* w) {
            auto* d = qobject_cast<Tf_getchoiceextend_plus*>(w);
            // An ASSERT inside a lambda leaves only the lambda. A wrong dialog therefore also
            // shows up as answered still being false at the end of pick.
            ASSERT_NE(d, nullptr);
            EXPECT_FALSE(d->cb_selfzbrc->isVisible());
            // The range offered is read before anything is ticked, so lo and hi describe what the
            // history gave and not what the test chose.
            if (lo != nullptr) *lo = d->value_lo();
            if (hi != nullptr) *hi = d->value_hi();
            for (std::int32_t v : values) d->set_ticked(v, true);
            answered = true;
            // 1 is the value of QDialog::Accepted, so the ticked values are taken over as with a
            // confirming button.
            d->done(1);
        });
        window->i_loadzbMouseDown(cell_point(entry, column_pick));
        EXPECT_TRUE(answered);
    }

    std::unique_ptr<Tf_zh> window;
};

TEST_F(tf_zh_indicators_test, ticked_indicators_with_picked_values_filter_the_run) {
    set_draws({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    // A line starting with <<< opens a series, the others hold an indicator's caption and its
    // code. Two series and three indicators give info.count 3, and the two series with 取值汇总 behind
    // them give three tabs. The text is GBK with CRLF line ends.
    write_bytes("database/syszbcollect_p30.zbc",
                utf8_to_gbk("<<<号码\r\n百位    z_num1\r\n<<<线和\r\n前二和    [q]z_num1+z_num2*10\r\n跨度    z_kd\r\n"));
    open_window();
    ASSERT_EQ(window->tc_regular->count(), 3);
    EXPECT_EQ(window->tc_regular->tabText(0), "号码");
    EXPECT_EQ(window->tc_regular->tabText(2), "取值汇总");
    // This is a reference into the builder, so the expectations below see what each click changed
    // without fetching it again.
    tloadzbinfo& info = window->builder().loadzbinfo();
    ASSERT_EQ(info.count, 3);

    // Indicators are numbered from 0 across the series, without the series rows: 0 is 百位, 1 is 前二和
    // and 2 is 跨度.
    window->i_loadzbMouseDown(cell_point(0, column_selected));
    window->i_loadzbMouseDown(cell_point(1, column_selected));
    EXPECT_EQ(info.entries[0].selected, 1);
    EXPECT_EQ(info.entries[1].selected, 1);
    EXPECT_EQ(info.entries[2].selected, 0);
    std::int32_t lo = 0, hi = 0;
    pick(0, {4, 7}, &lo, &hi);
    EXPECT_EQ(lo, 1);  // 百位 over the history: 1, 4, 7
    EXPECT_EQ(hi, 7);
    pick(1, {60, 90}, &lo, &hi);
    EXPECT_EQ(lo, 30);  // read left to right: (1+2)*10, (4+5)*10, (7+8)*10
    EXPECT_EQ(hi, 150);
    ASSERT_EQ(info.entries[0].value_count, 2);
    EXPECT_EQ(info.entries[0].values[1], 7);
    // GetCellText takes the column first, then the row. Row 0 is the header and row 1 the series
    // 号码, so indicator 0 stands in row 2.
    EXPECT_EQ(window->sg_loadzb->GetCellText(column_values, 2), "4 7");

    QTest::mouseClick(window->b_filter, Qt::LeftButton);
    // The expected list is worked out independently by trying all 1000 numbers. With a of 4 or 7
    // and a+b of 6 or 9, only the beginnings 42, 45 and 72 are left, which makes 30 bets.
    std::vector<int> expected;
    for (int v = 0; v < 1000; ++v) {
        const int a = v / 100, b = v / 10 % 10;
        if ((a == 4 || a == 7) && ((a + b) * 10 == 60 || (a + b) * 10 == 90)) expected.push_back(v);
    }
    // Whole vectors are compared, so the ascending order of the list is checked together with its
    // content.
    EXPECT_EQ(result_numbers(), expected);

    // Marked tolerant, the interpreter row is forgiven without the total range.
    window->i_loadzbMouseDown(cell_point(1, column_tolerant));
    EXPECT_EQ(info.entries[1].tolerant, 1);
    QTest::mouseClick(window->b_filter, Qt::LeftButton);
    // Only 百位 still decides: two first digits with 100 endings each give 200. Were 前二和 still
    // strict, 30 would be left.
    EXPECT_EQ(combination_count, 200);
    EXPECT_TRUE(notes_.messages.empty());

    // 重置 clears the ticks and the values.
    window->ResetConditions();
    EXPECT_EQ(info.entries[1].selected, 0);
    EXPECT_EQ(info.entries[1].tolerant, 0);
    EXPECT_EQ(info.entries[0].value_count, 0);
}

TEST_F(tf_zh_indicators_test, typed_values_that_do_not_read_keep_the_quick_dialog_open_with_them) {
    set_draws({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    write_bytes("database/syszbcollect_p30.zbc",
                utf8_to_gbk("<<<和值\r\n主区和值    z_num1+z_num2+z_num3\r\n百位    z_num1\r\n"));
    open_window();
    tloadzbinfo& info = window->builder().loadzbinfo();
    // The indicator is ticked beforehand so that the loop can show a refused and cancelled entry
    // leaving the tick as it was.
    window->i_loadzbMouseDown(cell_point(0, column_selected));
    // One refused entry: what is typed, which box has to carry the mark, and the text expected
    // both in the message and on the mark.
    struct row {
        bool range;
        const char* text;    // e_qz, or "from to" of the range boxes
        const char* marked;  // the object name of the box marked
        const char* message;
    };
    // The message names the first word that does not read, so “6 1a 9” complains of 1a. Commas
    // only separate, hence “  ,, ” counts as no value at all. 99999999999 consists of digits but
    // lies past 2147483647, the largest 32-bit integer. Rows 0 and 5 are picked out by position
    // for the pictures below.
    const row rows[] = {
        {false, "abc", "e_qz", "取值中的“abc”不是数值，请重新输入。"},
        {false, "6 1a 9", "e_qz", "取值中的“1a”不是数值，请重新输入。"},
        {false, "  ,, ", "e_qz", "取值中没有数值，请输入要取的值。"},
        {false, "6 99999999999", "e_qz", "取值中的“99999999999”不是有效的整数，请重新输入。"},
        {true, "x 9", "gb_from", "范围的起点“x”不是整数，请重新输入。"},
        {true, "12 9", "gb_to", "范围的终点9小于起点12，没有取值，请重新输入。"},
    };
    for (const row& r : rows) {
        // Messages pile up in the fixture; clearing them lets the size of 1 below speak for this
        // row alone.
        notes_.messages.clear();
        bool answered = false;
        test::when_modal([&](QWidget* w) {
            auto* d = qobject_cast<Tf_quickqz*>(w);
            ASSERT_NE(d, nullptr);
            answered = true;
            EXPECT_TRUE(d->rb_qz->isChecked());  // every opening starts with typed values
            if (r.range) {
                d->rb_setfw->setChecked(true);
                // A range row must hold exactly one blank, since its two halves go into the two
                // boxes: “12 9” becomes from 12 and to 9.
                const QStringList ends = QString(r.text).split(' ');
                d->gb_from->setCurrentText(ends[0]);
                d->gb_to->setCurrentText(ends[1]);
            } else {
                d->e_qz->setText(r.text);
            }
            // The refusal is over when click returns: the message is recorded, the dialog is still
            // open, and its boxes can be examined at once.
            d->b_ok->click();
            ASSERT_EQ(notes_.messages.size(), 1u) << r.text;
            EXPECT_EQ(notes_.messages[0].text, r.message);
            EXPECT_TRUE(d->isVisible()) << r.text;
            auto* box = d->findChild<QWidget*>(r.marked);
            EXPECT_EQ(box_mark(box).toStdString(), r.message);
            // What was typed must stay as it was, so that the user can correct one word instead of
            // typing everything again.
            if (!r.range) {
                EXPECT_EQ(d->e_qz->text(), r.text);
            }
            if (&r == &rows[0]) shoot(d, "quickqz_refused.png");
            if (&r == &rows[5]) shoot(d, "quickqz_range_refused.png");
            // The refused dialog stays open until it is cancelled; without this the mouse click
            // below that opened it would not come back.
            d->b_cancel->click();
        });
        window->i_loadzbMouseDown(cell_point(0, column_values));
        EXPECT_TRUE(answered);
        EXPECT_EQ(info.entries[0].selected, 1);
        EXPECT_EQ(info.entries[0].value_count, 0) << r.text;
    }
    // Values that read are taken; a range chosen for one indicator does not
    // take the typing for the next.
    test::when_modal([&](QWidget* w) {
        auto* d = qobject_cast<Tf_quickqz*>(w);
        ASSERT_NE(d, nullptr);
        d->rb_setfw->setChecked(true);
        d->gb_from->setCurrentText("6");
        d->gb_to->setCurrentText("8");
        d->b_ok->click();
    });
    window->i_loadzbMouseDown(cell_point(0, column_values));
    // Both ends belong to the range: from 6 to 8 gives 6, 7 and 8, so the last value sits at index
    // 2.
    ASSERT_EQ(info.entries[0].value_count, 3);
    EXPECT_EQ(info.entries[0].values[2], 8);
    test::when_modal([&](QWidget* w) {
        auto* d = qobject_cast<Tf_quickqz*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(d->rb_qz->isChecked());
        EXPECT_TRUE(d->e_qz->isEnabled());
        // Neither the mark of the refused range nor the range choice may reach the next opening,
        // even though it is for another indicator.
        EXPECT_TRUE(box_mark(d->gb_to).isEmpty());
        d->e_qz->setText("4 7");
        d->b_ok->click();
    });
    window->i_loadzbMouseDown(cell_point(1, column_values));
    ASSERT_EQ(info.entries[1].value_count, 2);
    EXPECT_EQ(info.entries[1].values[1], 7);
    // The second answer went to indicator 1 alone; indicator 0 keeps its three values from the
    // range.
    EXPECT_EQ(info.entries[0].value_count, 3);
}

namespace {
// The pointer is tested first because the wait window need not exist yet when a run asks its
// question.
bool wait_window_showing() { return f_formwait != nullptr && f_formwait->isVisible(); }
}  // namespace

TEST_F(tf_zh_indicators_test, a_question_of_the_run_is_answered_before_the_wait_window_shows) {
    set_draws({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    write_bytes("database/syszbcollect_p30.zbc", utf8_to_gbk("<<<和值\r\n主区和值    z_num1+z_num2+z_num3\r\n"));
    open_window();
    // Ticked without values: the run says it ignores it, and goes on.
    window->i_loadzbMouseDown(cell_point(0, column_selected));
    // While this object lives the question comes as a real QMessageBox, which the waiter below
    // needs to catch; the other tests read notes_.messages instead.
    const test::real_message_boxes boxes;
    for (QPushButton* command : {window->b_filter, window->b_contfilter}) {
        std::string asked;
        bool covered = false;
        // The lambda and the timer inside it write to locals of this loop turn by reference. That
        // holds because the click further down does not return before the box is answered.
        test::when_modal([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(box, nullptr);
            asked = box->text().toStdString();
            // Looked at twice: as the box appears, and again after 4.5 seconds just before it is
            // accepted. Either sighting of the wait window, or another modal window in front,
            // counts as covered.
            covered = wait_window_showing();
            // A reader who takes longer than any timer of the wait window.
            QTimer::singleShot(4500, box, [box, &covered] {
                covered = covered || wait_window_showing() || QApplication::activeModalWidget() != box;
                box->accept();
            });
        }, 2000);
        QTest::mouseClick(command, Qt::LeftButton);
        test::settle_modal_waiters();
        // named by its caption, with the way to give it values the table offers
        EXPECT_EQ(asked, "常用指标“主区和值”选中后尚未取值，过滤时将被忽略：请单击它的“取”勾选取值，"
                         "或单击它的“取值显示”直接写出取值。");
        EXPECT_FALSE(covered);
        // The only ticked indicator has no values and is ignored, so all numbers from 000 to 999
        // remain.
        EXPECT_EQ(combination_count, 1000);
        EXPECT_TRUE(window->l_zhgl_tzresult->text().startsWith("投注结果：共1000注"));
    }
}

TEST_F(tf_zh_indicators_test, a_stopped_or_refused_run_does_not_present_the_list_as_its_result) {
    set_draws({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    write_bytes("database/syszbcollect_p30.zbc", utf8_to_gbk("<<<和值\r\n百位    z_num1\r\n"));
    open_window();
    // With nothing ticked this run fills the list with all 1000 bets; that is the earlier result
    // which every refused or stopped run below has to keep.
    QTest::mouseClick(window->b_filter, Qt::LeftButton);
    ASSERT_EQ(combination_count, 1000);
    // Refused at its settings: the list stays, its caption says whose it is.
    window->combo_rcnum_to->setCurrentText("x");
    QTest::mouseClick(window->b_filter, Qt::LeftButton);
    // Messages are not cleared in this test, so the latest one is read with back().
    EXPECT_EQ(notes_.messages.back().text, "总容错上限必须是不小于0的整数，“x”不行。");
    EXPECT_EQ(window->l_zhgl_tzresult->text(), "投注结果：本次过滤未进行，列表仍是上次的结果（共1000注）");
    EXPECT_EQ(combination_count, 1000);
    EXPECT_EQ(box_mark(window->combo_rcnum_to).toStdString(), "总容错上限必须是不小于0的整数，“x”不行。");
    EXPECT_TRUE(box_mark(window->combo_rcnum_from).isEmpty());
    window->combo_rcnum_to->setCurrentText("3");
    // Changing the text is enough to remove the mark; no new run is needed.
    EXPECT_TRUE(box_mark(window->combo_rcnum_to).isEmpty());
    // 5 <= 总容错 <= 2, ticked: refused naming both boxes, both marked, the list kept
    window->cb_rcnumlimit->setChecked(true);
    window->combo_rcnum_from->setCurrentText("5");
    window->combo_rcnum_to->setCurrentText("2");
    QTest::mouseClick(window->b_filter, Qt::LeftButton);
    EXPECT_EQ(notes_.messages.back().text, "总容错下限（5）大于总容错上限（2），这个范围里没有值，请改其中一个。");
    EXPECT_FALSE(box_mark(window->combo_rcnum_from).isEmpty());
    EXPECT_FALSE(box_mark(window->combo_rcnum_to).isEmpty());
    EXPECT_EQ(combination_count, 1000);
    // The contradictory limits are taken back, otherwise the completing run at the end of the test
    // would be refused too.
    window->cb_rcnumlimit->setChecked(false);
    window->combo_rcnum_from->setCurrentText("0");
    window->combo_rcnum_to->setCurrentText("3");
    // Stopped with the wait window's 停止, pressed as the work starts.
    long_job_watcher.started = [](std::string_view, wait_job_control& c) { c.stop = true; };
    // The job only passes time and asks for the stop on each turn. If the stop never came through,
    // it would end after 5 seconds as completed and fail the status check instead of hanging.
    const run_status status = window->run_with_wait(
        [](const run_observer& observer) {
            QElapsedTimer t;
            t.start();
            while (t.elapsed() < 5000) {
                observer.progress(t.elapsed(), 5000);
                if (observer.stop_requested()) return run_outcome{run_status::stopped};
            }
            return run_outcome{run_status::completed, 1};
        },
        true);
    // The hook is global; left in place it would also stop the run started by b_contfilter below.
    long_job_watcher = {};
    EXPECT_EQ(status, run_status::stopped);
    EXPECT_EQ(window->l_zhgl_tzresult->text(), "投注结果：过滤已停止，列表仍是上次的结果（共1000注）");
    shoot(window.get(), "rizu_stopped.png");
    EXPECT_EQ(combination_count, 1000);
    // A run that completes says its own count again.
    QTest::mouseClick(window->b_contfilter, Qt::LeftButton);
    EXPECT_TRUE(window->l_zhgl_tzresult->text().startsWith("投注结果：共1000注  耗时"));
}

TEST_F(tf_zh_indicators_test, series_rows_and_headers_do_nothing_and_tabs_scroll_to_their_series) {
    set_draws({{1, 2, 3}});
    std::string text = "<<<号码\r\n";
    // The 40 indicators take rows 2 to 41, below the header in row 0 and the series 号码 in row 1.
    // That puts the series 最后 in row 42.
    for (int i = 0; i < 40; ++i) text += "指标" + std::to_string(i) + "    z_num1\r\n";
    text += "<<<最后\r\n跨度    z_kd\r\n";
    write_bytes("database/syszbcollect_p30.zbc", utf8_to_gbk(text));
    open_window();
    const tloadzbinfo& info = window->builder().loadzbinfo();
    window->i_loadzbMouseDown({15, 15});  // the header row
    for (std::int32_t i = 0; i < info.count; ++i) EXPECT_EQ(info.entries[static_cast<std::size_t>(i)].selected, 0);
    window->tc_regular->setCurrentIndex(1);
    EXPECT_EQ(window->sb_loadzb_v->value(), 42);  // the series row "最后" is row 42
    // The grid text follows the scrolling: the row scrolled to is found in grid row 1, directly
    // under the header.
    EXPECT_EQ(window->sg_loadzb->GetCellText(0, 1), "最后");
    // Indicator 40 is 跨度, the first one after 0 to 39 of the series before. cell_point searches
    // the image as the tab change left it.
    window->i_loadzbMouseDown(cell_point(40, column_selected));
    EXPECT_EQ(info.entries[40].selected, 1);
}

TEST_F(tf_zh_indicators_test, the_builder_after_a_run_on_the_real_history) {
    // A failed ASSERT in a helper leaves only that helper; this wrapper ends the test as well when
    // the history could not be opened.
    ASSERT_NO_FATAL_FAILURE(test::open_fc3d_history());
    write_bytes("database/syszbcollect_p30.zbc", test::file_bytes(test::shipped_file("database/syszbcollect_p30.zbc")));
    for (std::size_t k = 0; k < 5; ++k) {
        std::string name = ball_strip_files[k];
        // The file names are kept with backslashes, which are not separators outside Windows, so
        // they are turned before the path is looked up.
        for (char& c : name)
            if (c == '\\') c = '/';
        ball_strips[k] = load_picture_file(test::shipped_file(name));
    }
    open_window();
    tloadzbinfo& info = window->builder().loadzbinfo();
    ASSERT_GT(info.count, 20);
    // The picks below go by position in the shipped collection. This stops the test if entry 1 is
    // no longer the interpreter text they count on.
    ASSERT_EQ(info.entries[1].code, "[q]z_num1_w");
    // 红号一 3..7, 红号一尾数 (an interpreter text) 3..7, 红号三 by a click
    // with values 0..5 tolerant; the total range 0..0 keeps it strict.
    window->i_loadzbMouseDown(cell_point(0, column_selected));
    pick(0, {3, 4, 5, 6, 7});
    window->i_loadzbMouseDown(cell_point(1, column_selected));
    pick(1, {3, 4, 5, 6, 7});
    window->i_loadzbMouseDown(cell_point(4, column_selected));
    pick(4, {0, 1, 2, 3, 4, 5});
    window->i_loadzbMouseDown(cell_point(4, column_tolerant));
    window->cb_rcnumlimit->setChecked(true);
    window->combo_rcnum_from->setCurrentText("0");
    window->combo_rcnum_to->setCurrentText("0");
    QTest::mouseClick(window->b_filter, Qt::LeftButton);
    // Five first digits, ten free second digits and six third digits make 300. The last digit of a
    // one-digit number is the number itself, so indicator 1 removes nothing more. Were the
    // tolerant indicator 4 forgiven, 500 would remain.
    EXPECT_EQ(combination_count, 5 * 10 * 6);
    EXPECT_TRUE(notes_.messages.empty());
    QApplication::processEvents();

    const char* dir = std::getenv("LUVARO_SCREENSHOT_DIR");
    // The checks are all done here; without a directory the test ends as passed. Unlike shoot, the
    // code below also tests that the picture was written.
    if (dir == nullptr || *dir == '\0') return;
    const QString path = QString::fromUtf8(dir) + "/builder_common_indicators.png";
    EXPECT_TRUE(window->grab().save(path, "PNG")) << path.toStdString();
}

}  // namespace
}  // namespace luvaro
