// The sheet 转换法杀值 of the trend-analysis window over the shipped 福彩3D
// history: the conversion table and its tools, the kill sheet after the
// criteria dialog, the refusals, and the window's refresh of the sheet.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include "analysis/ui/tf_zbpxz.h"
#include "combination/combination_globals.h"
#include "combination/ui/custom_conditions_page.h"
#include "combination/ui/tf_zbchoose.h"
#include "combination/ui/tf_zh.h"
#include "indicators/ui/tf_getchoiceextend_plus.h"
#include "platform/text_codec.h"
#include "platform/background_job.h"
#include "platform/ui/typed_box.h"
#include "platform/ui/ui_job.h"
#include "trend/ui/chart_display_dialogs.h"
#include "trend/ui/conversion_page.h"
#include "trend/ui/trend_window_fixture.h"

namespace luvaro {
namespace {

// With LUVARO_SCREENSHOT_DIR set, the window is saved there.
void save_if_asked(QWidget* w, const char* name) {
    // An empty variable counts as unset; otherwise the path would become "/" plus the name and
    // point to the root directory.
    const char* dir = std::getenv("LUVARO_SCREENSHOT_DIR");
    if (dir == nullptr || *dir == '\0') return;
    // Lets pending layout and paint events run first, so the picture shows the finished window.
    QApplication::processEvents();
    EXPECT_TRUE(w->grab().save(QString(dir) + "/" + name, "PNG")) << name;
}

// Fixture for the conversion sheet over real draws. SetUp loads the history and keeps its issues
// and hundreds in plain vectors, and the tests recompute from these what the sheet ought to show,
// first_conversion being the independent yardstick. The sheet has two inner pages, the conversion
// table and the kill sheet; both are driven by clicks on their buttons, with the dialogs answered
// by handlers registered beforehand. Vectors and model rows count from 0, the records of
// working_draw_data from 1.
class ConversionPage : public test::trend_window_fixture {
protected:
    void SetUp() override {
        trend_window_fixture::SetUp();
        // A failure to load must end SetUp here, since all that follows reads the records.
        ASSERT_NO_FATAL_FAILURE(open_shipped_history());
        n = working_draw_data.RecordCount();
        for (std::int32_t r = 1; r <= n; ++r) {
            // Field 0 is the issue and field 1 the hundreds digit. issues[i] belongs to Record(i +
            // 1), and the same shift returns wherever a test compares the two.
            issues.push_back(working_draw_data.Record(r).fields[0]);
            hundreds.push_back(working_draw_data.Record(r).fields[1]);
        }
        make_window();
        // The sheet is not on display yet, so this fills the period lists but converts nothing:
        // controls_at_creation still finds the buttons disabled.
        window->WMDataChanged();
        page = window->zhb_page;
    }
    void show_sheet() {
        show_window();
        window->pc_redfxd->setCurrentWidget(window->ts_zhb);
        QApplication::processEvents();
    }
    // 转换1 of draw i (0-based) by walking back over the hundreds.
    std::int32_t first_conversion(std::size_t i) const {
        // Counts the distinct other digits met between draw i and the last earlier draw with the
        // same digit. For hundreds 4 7 2 7 5 4 and i = 5 the walk meets 5, 7, 2, passes over the
        // second 7 and stops at the 4: the result is 3. If the digit never came before, the walk
        // runs to the first draw. For i = 0 the loop has no pass and the result is 0.
        std::vector<std::int32_t> met;
        for (std::size_t j = i; j-- > 0;) {
            if (hundreds[j] == hundreds[i]) break;
            if (std::find(met.begin(), met.end(), hundreds[j]) == met.end()) met.push_back(hundreds[j]);
        }
        return static_cast<std::int32_t>(met.size());
    }
    QString cell(QAbstractItemModel* m, int row, int column) const { return m->index(row, column).data().toString(); }
    // Answers the criteria dialog with the repeat criterion at count and OK.
    static void answer_criteria(bool repeat, int count, bool* seen = nullptr) {
        // Captures by value because the handler runs after this function has returned. What seen
        // points to must live until the dialog has been answered.
        test::when_modal([=](QWidget* w) {
            auto* d = qobject_cast<Tf_zhfsz_set*>(w);
            ASSERT_NE(d, nullptr);
            if (seen != nullptr) *seen = true;
            d->cb_repeat->setChecked(repeat);
            d->combo_repeat_cs->setCurrentText(QString::number(count));
            // The other criterion is switched off, so with repeat false neither applies. The sheet
            // is filled even then, which the tests use to get rows without caring about the kills.
            d->cb_dj->setChecked(false);
            QTest::mouseClick(d->Button1, Qt::LeftButton);
        });
    }

    conversion_page* page = nullptr;
    std::int32_t n = 0;
    // Copies taken in SetUp. They do not follow later changes of working_draw_data, such as the
    // deleted record in analysing_a_column_writes_field_10.
    std::vector<std::int32_t> issues;
    std::vector<std::int32_t> hundreds;
};

TEST_F(ConversionPage, controls_at_creation) {
    EXPECT_EQ(window->pc_redfxd->tabText(window->pc_redfxd->indexOf(window->ts_zhb)), "转换法杀值");
    // Entry 0 is the indicator itself and entry k is 转换k, hence 201 entries for 200 conversions.
    ASSERT_EQ(page->cb_zhb1_dc->count(), 201);
    EXPECT_EQ(page->cb_zhb1_dc->itemText(0), "指标值");
    EXPECT_EQ(page->cb_zhb1_dc->itemText(200), "转换200");
    EXPECT_EQ(page->cb_zhb1_dc->currentText(), "转换1");
    EXPECT_EQ(page->cb_zhb1sh_param1->count(), 200);
    EXPECT_EQ(page->cb_zhb1sh_param1->currentText(), "1");
    EXPECT_EQ(page->cb_zhb1sh_param2->currentText(), "100");
    EXPECT_EQ(page->cb_zhb1sh_shwidth->itemText(0), "500");
    EXPECT_EQ(page->cb_zhb1sh_shwidth->itemText(7), "1200");
    // One edit holds both the name and the code of the indicator, with blanks between them.
    EXPECT_EQ(page->cb_zhb1_zb->text(), "百位    z_num1 ");
    EXPECT_EQ(page->pc_zhb->tabText(0), "转换表");
    EXPECT_EQ(page->pc_zhb->tabText(1), "转换法杀值");
    // These need a converted table, and none exists before the first conversion.
    for (QWidget* w : std::initializer_list<QWidget*>{page->cb_zhb1_dc, page->b_zhb1_dc, page->b_zhb1_zbpx,
                                                      page->b_zhb1_filter, page->b_zhb1_js, page->combo_zhb_dyz_qs})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    // The window's combos live on the page, filled by the data change.
    EXPECT_EQ(page->combo_zhb_dyz_qs, window->combo_zhb_dyz_qs);
    EXPECT_EQ(page->combo_zhb_dyz_qs->currentText(), "未开奖期");
    EXPECT_EQ(page->cb_zhs_qs->currentText(), "50");
}

TEST_F(ConversionPage, showing_returns_to_the_table_and_a_data_change_converts) {
    show_sheet();
    EXPECT_EQ(page->pc_zhb->currentWidget(), page->ts_zhb1);
    EXPECT_EQ(page->zhb1_model->rowCount(), 0);  // showing alone computes nothing
    // The sheet is left while the kill page is in front. Coming back must bring the table to the
    // front again.
    page->pc_zhb->setCurrentWidget(page->ts_zhbsz);
    window->pc_redfxd->setCurrentWidget(window->ts_zbzs);
    window->pc_redfxd->setCurrentWidget(window->ts_zhb);
    EXPECT_EQ(page->pc_zhb->currentWidget(), page->ts_zhb1);
    // Now the sheet is on display with its table in front, so the same notice that converted
    // nothing in SetUp fills a row for each draw.
    window->receive(WM_DATACHANGED);
    EXPECT_EQ(page->zhb1_model->rowCount(), n);
    EXPECT_TRUE(page->b_zhb1_js->isEnabled());
}

TEST_F(ConversionPage, the_table_of_the_hundreds) {
    show_sheet();
    conversion_table_model* m = page->zhb1_model;
    // Attached while the model is still empty, so it also watches the filling. With Fatal, a
    // breach of the model rules ends the program on the spot.
    QAbstractItemModelTester tester(m, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QTest::mouseClick(page->b_zhb1_refresh, Qt::LeftButton);
    ASSERT_EQ(m->rowCount(), n);
    // Three leading columns, 200 conversions and six more; the first of those, 203, is checked to
    // have no title. 转换k stands in column k + 2, so 转换1 is column 3 and 转换200 column 202.
    EXPECT_EQ(m->columnCount(), 209);
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), "期数");
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), "开奖号");
    EXPECT_EQ(m->headerData(2, Qt::Horizontal).toString(), "百位");
    EXPECT_EQ(m->headerData(3, Qt::Horizontal).toString(), "转换1");
    EXPECT_EQ(m->headerData(202, Qt::Horizontal).toString(), "转换200");
    EXPECT_EQ(m->headerData(203, Qt::Horizontal).toString(), "");
    // The first rows, where little or no history lies before the draw, then one from the middle
    // and the last.
    for (const std::int32_t r : {0, 1, 2, n / 2, n - 1}) {
        const auto i = static_cast<std::size_t>(r);
        const draw_record& rec = working_draw_data.Record(r + 1);
        EXPECT_EQ(cell(m, r, 0), QString::number(issues[i]));
        EXPECT_EQ(cell(m, r, 1), QString("%1 %2 %3 ").arg(rec.fields[1]).arg(rec.fields[2]).arg(rec.fields[3]));
        EXPECT_EQ(cell(m, r, 2), QString::number(hundreds[i]));
        EXPECT_EQ(cell(m, r, 3), QString::number(first_conversion(i))) << r;
    }
    // Nothing lies before the first draw, so its conversion is 0.
    EXPECT_EQ(cell(m, 0, 3), "0");
    EXPECT_EQ(m->index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(172, 253, 186));
    EXPECT_EQ(m->index(0, 1).data(Qt::ForegroundRole).value<QColor>(), QColor(192, 0, 0));
    // The table opens at the newest draw, not at the top.
    EXPECT_EQ(page->sg_zhb1->currentIndex().row(), n - 1);
    page->cb_zhb1_dc->setCurrentIndex(0);
    QTest::mouseClick(page->b_zhb1_js, Qt::LeftButton);
    save_if_asked(window.get(), "zhb_table.png");
}

TEST_F(ConversionPage, export_a_column) {
    show_sheet();
    QTest::mouseClick(page->b_zhb1_refresh, Qt::LeftButton);
    bool answered = false;
    test::when_modal([&](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), "导出转换结果");
        d->selectFile(QString::fromStdString(path("col")));
        answered = true;
        // Queued, so the dialog closes once this handler has returned.
        QMetaObject::invokeMethod(d, "accept", Qt::QueuedConnection);
    });
    QTest::mouseClick(page->b_zhb1_dc, Qt::LeftButton);
    // The file is read next; without an answered dialog there would be none.
    ASSERT_TRUE(answered);
    // A name without .txt gets it.
    const std::string text = gbk_to_utf8(read_bytes("col.txt"));
    // Each line holds the issue, four blanks and the value, and ends in CR LF. The file is GBK and
    // was converted above.
    const std::string first = "期数    转换1\r\n" + std::to_string(issues[0]) + "    0\r\n";
    EXPECT_EQ(text.substr(0, first.size()), first);
    const std::string last = std::to_string(issues.back()) + "    " +
                             std::to_string(first_conversion(static_cast<std::size_t>(n - 1))) + "\r\n";
    // Compared at the very end of the text, so nothing may follow the last draw.
    EXPECT_EQ(text.substr(text.size() - last.size()), last);
    // The indicator column.
    page->cb_zhb1_dc->setCurrentIndex(0);
    // Called directly, without the dialog. Entry 0 exports the indicator column, which is titled
    // with the indicator's name instead of 转换k.
    ASSERT_TRUE(page->export_column(path("ind.txt")));
    const std::string ind = gbk_to_utf8(read_bytes("ind.txt"));
    EXPECT_EQ(ind.substr(0, ind.find("\r\n")), "期数    百位");
}

TEST_F(ConversionPage, corresponding_values_of_the_indicator_column) {
    show_sheet();
    QTest::mouseClick(page->b_zhb1_refresh, Qt::LeftButton);
    page->cb_zhb1_dc->setCurrentIndex(0);
    QTest::mouseClick(page->b_zhb1_js, Qt::LeftButton);
    // For the indicator column the answer is trivial: each value comes from itself, so 0 to 9 are
    // listed with the same digit in brackets. The first line names the indicator and the period.
    EXPECT_EQ(page->m_zhb_dyz->toPlainText(),
              "转换0与原始值对应情况（分析指标：百位  分析期数：未开奖期）\n"
              "0（0）  1（1）  2（2）  3（3）  4（4）  5（5）  6（6）  7（7）  8（8）  9（9）  ");
    // 转换1 = 0 at the coming draw needs the last draw's hundreds again.
    page->cb_zhb1_dc->setCurrentIndex(1);
    QTest::mouseClick(page->b_zhb1_js, Qt::LeftButton);
    const QStringList lines = page->m_zhb_dyz->toPlainText().split('\n');
    // One heading line and one line of values; the second is indexed below, hence the ASSERT.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[1].startsWith(QString("0（%1）  ").arg(hundreds.back()))) << lines[1].toStdString();
    // At the second draw only the first lies before it: 0 needs its value.
    page->combo_zhb_dyz_qs->setCurrentIndex(1);
    QTest::mouseClick(page->b_zhb1_js, Qt::LeftButton);
    EXPECT_TRUE(page->m_zhb_dyz->toPlainText().split('\n')[1].startsWith(QString("0（%1）  ").arg(hundreds[0])));
}

TEST_F(ConversionPage, chooser_refuses_a_wide_indicator_and_takes_a_good_one) {
    show_sheet();
    test::when_modal([](QWidget* w) {
        auto* d = qobject_cast<Tf_zbchoose*>(w);
        ASSERT_NE(d, nullptr);
        // A hundreds digit of 9 gives 9 * 200 = 1800, beyond the limit of 1000 named in the
        // message.
        d->e_zbcode->setText("z_num1*200");
        d->e_zbname->setText("大数");
        d->b_okClick();
    });
    QTest::mouseClick(page->b_zhb_select, Qt::LeftButton);
    ASSERT_FALSE(notes_.messages.empty());
    EXPECT_EQ(notes_.messages.back().text, "转换指标最大取值是1000,该指标范围太大,不适合转换");
    EXPECT_EQ(page->cb_zhb1_zb->text(), "百位    z_num1 ");
    // The table had no rows before this. The refusal keeps the former indicator, and the table is
    // then made from that one.
    EXPECT_EQ(page->zhb1_model->rowCount(), n);  // converted again
    test::when_modal([](QWidget* w) {
        auto* d = qobject_cast<Tf_zbchoose*>(w);
        ASSERT_NE(d, nullptr);
        d->e_zbcode->setText("z_num3");
        // The blank inside the name is dropped when it is taken over. Name and code share one edit
        // with blanks between them, so a blank within the name would blur where it ends.
        d->e_zbname->setText("个 位");
        d->b_okClick();
    });
    QTest::mouseClick(page->b_zhb_select, Qt::LeftButton);
    EXPECT_EQ(page->cb_zhb1_zb->text(), "个位      z_num3");
    EXPECT_EQ(page->zhb1_model->headerData(2, Qt::Horizontal).toString(), "个位");
    EXPECT_EQ(cell(page->zhb1_model, n - 1, 2), QString::number(working_draw_data.Record(n).fields[3]));
    // The kill page's chooser only sets its edit.
    test::when_modal([](QWidget* w) {
        auto* d = qobject_cast<Tf_zbchoose*>(w);
        ASSERT_NE(d, nullptr);
        // A hundreds digit of 0 gives -5, and a conversion needs values from 0 up.
        d->e_zbcode->setText("z_num1-5");
        d->b_okClick();
    });
    QTest::mouseClick(page->Button2, Qt::LeftButton);
    EXPECT_EQ(notes_.messages.back().text, "转换指标取值不能小于0,该指标不适合转换");
    EXPECT_EQ(page->cb_zhb1sh_zb->text(), "百位    z_num1");
}

TEST_F(ConversionPage, filter_condition_turns_conversion_values_into_indicator_values) {
    // The builder is created first because the finished condition is read back from its list of
    // own indicators.
    auto builder = std::make_unique<Tf_zh>(nullptr);
    show_sheet();
    QTest::mouseClick(page->b_zhb1_refresh, Qt::LeftButton);
    bool answered = false;
    test::when_modal([&](QWidget* w) {
        auto* d = qobject_cast<Tf_getchoiceextend_plus*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), "转换1(取值选择)");
        EXPECT_EQ(d->e_zbmm->text(), "百位的转换1");
        // These two are switched off while the picker serves the conversion. The picker is shared,
        // so the end of the test checks that b_filterzs is usable again.
        EXPECT_FALSE(d->b_filterzs->isEnabled());
        EXPECT_FALSE(d->cb_sj->isEnabled());
        EXPECT_EQ(d->value_lo(), 0);
        d->set_ticked(0, true);
        answered = true;
        d->b_okClick();
    });
    QTest::mouseClick(page->b_zhb1_filter, Qt::LeftButton);
    ASSERT_TRUE(answered);
    // What arrives is a condition on the indicator, not on the conversion: name 百位, code z_num1
    // and the digits that would give 转换1 the ticked value. Rows of selfzb_conds count from 1.
    ASSERT_EQ(selfzb_conds.count, 1);
    const tselfzbnode& row = selfzb_conds.row(1);
    EXPECT_EQ(row.name, "百位");
    EXPECT_EQ(row.code, "z_num1");
    ASSERT_EQ(row.value_count, 1);
    // 转换1 = 0 at the coming draw: the last draw's hundreds repeated.
    EXPECT_EQ(row.values[0], hundreds.back());
    QListWidget* list = builder->ts_zh_selfzb->lb_selfzb;
    ASSERT_GT(list->count(), 0);
    EXPECT_EQ(list->item(list->count() - 1)->text(), QString("百位 取值: %1 ").arg(hundreds.back()));
    EXPECT_EQ(notes_.messages.back().text,
              QString("过滤条件设置结果是：百位 取值: %1 。现已添加到rizu的自定义指标中。").arg(hundreds.back()).toStdString());
    // The picker's controls are usable again for others.
    EXPECT_TRUE(value_choice_dialog().b_filterzs->isEnabled());
}

// 取消 once the first chosen value is converted: the values converted so far
// go nowhere; the filter's lists and its message stay as they were.
TEST_F(ConversionPage, a_stopped_filter_conversion_hands_nothing_to_the_filter) {
    auto builder = std::make_unique<Tf_zh>(nullptr);
    show_sheet();
    QTest::mouseClick(page->b_zhb1_refresh, Qt::LeftButton);
    test::when_modal([](QWidget* w) {
        auto* d = qobject_cast<Tf_getchoiceextend_plus*>(w);
        ASSERT_NE(d, nullptr);
        // Four values are ticked, so work is left over when the job is stopped after the first.
        for (int v = 0; v <= 3; ++v) d->set_ticked(v, true);
        d->b_okClick();
    });
    std::uint64_t stopped_at = 0;
    // Reacts to the filter conversion alone and waits until one value is done. stopped_at keeps
    // that number and, once it is no longer 0, prevents a second reaction.
    long_job_watcher.progressed = [&](std::string_view command, wait_job_control& c) {
        if (command != long_work::conversion_filter || c.done < 1 || stopped_at != 0) return;
        stopped_at = c.done;
        c.stop = true;
    };
    // The watcher is a global holding references to locals of this test. The destructor clears it
    // on each way out, a failed ASSERT included, and runs before stopped_at is gone.
    struct unwatch {
        ~unwatch() { long_job_watcher = {}; }
    } unwatch_at_the_end;
    // Counted here because showing and converting may already have left messages; the check is
    // that the stopped job adds none.
    const std::size_t messages = notes_.messages.size();
    QTest::mouseClick(page->b_zhb1_filter, Qt::LeftButton);
    test::settle_modal_waiters();
    // Shows that the stop came after exactly one converted value. Without this, empty lists at the
    // end could also mean that nothing had been converted at all.
    ASSERT_EQ(stopped_at, 1u) << "the conversion was not stopped after its first value";
    EXPECT_EQ(selfzb_conds.count, 0);
    EXPECT_EQ(builder->ts_zh_selfzb->lb_selfzb->count(), 0);
    EXPECT_EQ(notes_.messages.size(), messages);
}

TEST_F(ConversionPage, with_extra_numbers_the_user_picks_the_zone) {
    // The game is put back however the test ends.
    struct keep_game {
        // Keeps a copy of the whole entry and writes it back on leaving, also after a failed
        // ASSERT. It is written to game_table[current_game], so current_game must not change
        // during the test.
        tcpstyle kept = game_table[current_game];
        ~keep_game() { game_table[current_game] = kept; }
    } keep;
    game_table[current_game].has_extra = 1;
    game_table[current_game].main_label = "红球";
    game_table[current_game].extra_label = "蓝球";
    // Created after the game entry was changed, so that the builder sees a game with extra
    // numbers.
    auto builder = std::make_unique<Tf_zh>(nullptr);
    show_sheet();
    QTest::mouseClick(page->b_zhb1_refresh, Qt::LeftButton);
    test::when_modal([](QWidget* w) {
        auto* d = qobject_cast<Tf_getchoiceextend_plus*>(w);
        ASSERT_NE(d, nullptr);
        d->set_ticked(0, true);
        d->b_okClick();
    });
    notes_.answer = false;  // 否: the extra numbers
    QTest::mouseClick(page->b_zhb1_filter, Qt::LeftButton);
    ASSERT_EQ(notes_.questions.size(), 1u);
    EXPECT_EQ(notes_.questions[0].caption, "选择");
    EXPECT_EQ(notes_.questions[0].text, "选择\"是\"则导至红球过滤，选择\"否\"则导至蓝球过滤");
    // 百位 reads the main numbers: the extra numbers' filter has no value of it
    EXPECT_EQ(selfzb_conds.count, 0);
    EXPECT_EQ(fqgl_selfzb2.count, 0);
    // The user is told instead of being left with an empty filter and no word.
    EXPECT_NE(notes_.messages.back().text.find("条件"), std::string::npos);
    // 过滤条件 of the kill page asks too; 是 goes to the main numbers' picker.
    notes_.answer = true;
    QString title;
    test::when_modal([&](QWidget* w) {
        auto* d = qobject_cast<Tf_getchoiceextend_plus*>(w);
        ASSERT_NE(d, nullptr);
        title = d->windowTitle();
        // Ends the dialog with a code that is neither Accepted (1) nor Rejected (0); the title is
        // all this part needs.
        d->done(2);
    });
    QTest::mouseClick(page->Button7, Qt::LeftButton);
    // The questions add up over the test: the first came from the table's filter, this one from
    // the kill page.
    ASSERT_EQ(notes_.questions.size(), 2u);
    EXPECT_EQ(notes_.questions[1].text, "选择\"是\"则设置红球过滤条件，选择\"否\"则设置蓝球过滤条件");
    EXPECT_EQ(title, "百位(取值选择)");
}

TEST_F(ConversionPage, kill_page_indicator_goes_to_the_builders_picker) {
    auto builder = std::make_unique<Tf_zh>(nullptr);
    show_sheet();
    QString title;
    test::when_modal([&](QWidget* w) {
        auto* d = qobject_cast<Tf_getchoiceextend_plus*>(w);
        ASSERT_NE(d, nullptr);
        title = d->windowTitle();
        d->done(2);
    });
    QTest::mouseClick(page->Button7, Qt::LeftButton);
    EXPECT_EQ(title, "百位(取值选择)");
    // The code is the second part of the kill page's edit, split from the name before it.
    EXPECT_EQ(cur_zb_code, "z_num1");
    EXPECT_TRUE(notes_.questions.empty());  // no extra numbers: nothing asked
}

TEST_F(ConversionPage, analysing_a_column_writes_field_10) {
    auto view = std::make_unique<Tf_zbpxz>(nullptr);
    // The page reaches the view through this global, which merely borrows it. It is set back to
    // null at the end, before the view is destroyed.
    f_zbpxz = view.get();
    show_sheet();
    QTest::mouseClick(page->b_zhb1_refresh, Qt::LeftButton);
    // A double click on a conversion column picks it and analyses it.
    page->sg_zhb1DblClick(4);
    EXPECT_EQ(page->cb_zhb1_dc->currentText(), "转换2");
    EXPECT_EQ(view->windowTitle(), "转换2");
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(working_draw_data.RecNo(), n - 36);
    std::vector<std::int32_t> second;
    // Taken from the table as shown, so that the loop below can tell whether each value went into
    // the record of its own draw: model row r belongs to record r + 1.
    for (std::int32_t r = 0; r < n; ++r) second.push_back(page->zhb1_model->index(r, 4).data().toInt());
    for (std::int32_t r = 1; r <= n; ++r)
        ASSERT_EQ(working_draw_data.Record(r).fields[10], second[static_cast<std::size_t>(r - 1)]) << r;
    // The range given to the view is the smallest and the largest value that occur in the column.
    EXPECT_EQ(view->qz_from, *std::min_element(second.begin(), second.end()));
    EXPECT_EQ(view->qz_to, *std::max_element(second.begin(), second.end()));
    // A conversion column has no indicator code of its own, so none may be left over from an
    // earlier analysis.
    EXPECT_TRUE(cur_zb_code.empty());
    view->hide();
    // Columns 0..2 do nothing.
    page->sg_zhb1DblClick(2);
    EXPECT_FALSE(view->isVisible());
    EXPECT_EQ(page->cb_zhb1_dc->currentText(), "转换2");
    // A table made for another history is not written into this one.
    working_draw_data.Last();
    // The history is now one draw shorter than the table, which still has n rows. Writing the
    // column would put values beside draws they were not computed for.
    working_draw_data.Delete(false);
    working_draw_data.SetRecNo(1);
    working_draw_data.Edit();
    // A conversion is a count and cannot be negative, so -7 is recognisable as untouched.
    working_draw_data.SetFieldValue(10, -7);
    QTest::mouseClick(page->b_zhb1_zbpx, Qt::LeftButton);
    EXPECT_FALSE(view->isVisible());
    EXPECT_EQ(working_draw_data.Record(1).fields[10], -7);
    EXPECT_EQ(notes_.messages.back().text, "开奖数据已改变，请先点击\"开始转换\"重新转换。");
    f_zbpxz = nullptr;
}

TEST_F(ConversionPage, kills_with_an_empty_range_mark_every_row) {
    show_sheet();
    page->pc_zhb->setCurrentWidget(page->ts_zhbsz);
    page->cb_zhs_qs->setCurrentText("20");
    // From 5 to 3 is an empty range: no conversion takes part, so nothing is killed and no row can
    // be wrong.
    page->cb_zhb1sh_param1->setCurrentText("5");
    page->cb_zhb1sh_param2->setCurrentText("3");
    answer_criteria(true, 2);
    kill_sheet_model* m = page->kill_model;
    QAbstractItemModelTester tester(m, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QTest::mouseClick(page->b_zhbsz_start, Qt::LeftButton);
    // The draws shown start at index n - 20, then come the row for the coming draw and the row
    // with the rate.
    ASSERT_EQ(m->rowCount(), 22);  // 20 draws, 预测期, 正确率
    EXPECT_EQ(m->headerData(3, Qt::Horizontal).toString(), "百位");
    EXPECT_EQ(m->headerData(5, Qt::Horizontal).toString(), "是否正确");
    EXPECT_EQ(cell(m, 0, 0), QString::number(issues[static_cast<std::size_t>(n - 20)]));
    EXPECT_EQ(cell(m, 19, 0), QString::number(issues.back()));
    const draw_record& last = working_draw_data.Record(n);
    EXPECT_EQ(cell(m, 19, 1), QString("%1  %2  %3").arg(last.fields[1]).arg(last.fields[2]).arg(last.fields[3]));
    // The first row carries no mark, and neither does the row of the coming draw, whose result is
    // not known yet.
    EXPECT_EQ(cell(m, 0, 5), "");
    for (int r = 1; r < 20; ++r) EXPECT_EQ(cell(m, r, 5), "正确") << r;
    EXPECT_EQ(m->index(1, 2).data(Qt::BackgroundRole).value<QColor>(), QColor(139, 248, 145));
    EXPECT_EQ(cell(m, 20, 0), "预测期");
    EXPECT_EQ(cell(m, 20, 5), "");
    EXPECT_EQ(cell(m, 21, 0), "正确率");
    // The unmarked first row counts as correct: 19 marks plus 1 make 20 of 20.
    EXPECT_EQ(cell(m, 21, 5), "100%");
    EXPECT_EQ(page->sg_shaccozhb1->columnWidth(4), 500);
    EXPECT_TRUE(page->sg_shaccozhb1->isColumnHidden(2));  // no extra numbers
    page->cb_zhb1sh_shwidth->setCurrentText("800");
    // The handler is called directly; setting the text does not stand for the user's choice here.
    page->cb_zhb1sh_shwidthChange();
    EXPECT_EQ(page->sg_shaccozhb1->columnWidth(4), 800);
}

TEST_F(ConversionPage, kills_of_the_hundreds_by_repeats) {
    show_sheet();
    page->cb_zhs_qs->setCurrentText("100");
    page->cb_zhb1sh_param2->setCurrentText("1");  // 转换1 alone
    answer_criteria(true, 1);
    QTest::mouseClick(page->b_zhbsz_start, Qt::LeftButton);
    kill_sheet_model* m = page->kill_model;
    ASSERT_EQ(m->rowCount(), 102);
    // With 转换1 alone and a repeat of one, each draw kills the one value that
    // gives 转换1 its value again; a row is 正确 unless the next draw is it.
    // 转换1 repeats exactly when the kill hit, so the marks follow the column.
    int correct = 0;
    for (int r = 1; r < 100; ++r) {
        // Row r shows draw n - 100 + r. Its kills were made after the draw before it, hence the
        // steps back to i - 1 and i - 2 below.
        const auto i = static_cast<std::size_t>(n - 100 + r);
        const bool repeated = first_conversion(i) == first_conversion(i - 1);
        EXPECT_EQ(cell(m, r, 5), repeated ? "" : "正确") << r;
        // The value killed after draw i - 1: the digit whose walk back from
        // there meets as many distinct digits as 转换1 had at i - 1.
        std::int32_t killed = -1;
        // Tries each digit as the next draw and keeps the one that would give 转换1 its former
        // value. After 8 3 5 the digit 5 meets no other, 3 meets one and 8 meets two; if 转换1 was
        // 2, then 8 is killed. Going from 9 down, the smallest digit would win if several fitted.
        for (std::int32_t x = 9; x >= 0; --x) {
            std::vector<std::int32_t> met;
            for (std::size_t j = i; j-- > 0;) {
                if (hundreds[j] == x) break;
                if (std::find(met.begin(), met.end(), hundreds[j]) == met.end()) met.push_back(hundreds[j]);
            }
            if (static_cast<std::int32_t>(met.size()) == first_conversion(i - 1)) killed = x;
        }
        // Some digit has to fit, for otherwise the texts below would be compared with a kill of
        // -1.
        ASSERT_GE(killed, 0);
        // If 转换1 already had the same value at the last two draws, the kill is listed under 绝杀,
        // otherwise under 普杀. Both headings are printed in either case, and the one without a kill
        // stays empty.
        const bool absolute = first_conversion(i - 1) == first_conversion(i - 2);
        const QString kill = QString("%1<1>，").arg(killed);
        EXPECT_EQ(cell(m, r, 4), absolute ? "绝杀：" + kill + "普杀：" : "绝杀：普杀：" + kill) << r;
        EXPECT_EQ(cell(m, r, 6), absolute ? "绝杀位置：1,普杀位置：" : "绝杀位置：普杀位置：1,") << r;
        if (!repeated) ++correct;
    }
    // The 1 added is the first row, which has no mark; the divisor is the number of draws shown.
    // With 89 marks this is (89 + 1) * 100 / 100 = 90%.
    EXPECT_EQ(cell(m, 101, 5), QString::number((correct + 1) * 100 / 100) + "%");
}

TEST_F(ConversionPage, kills_by_repeats_and_steps_over_50_draws) {
    show_sheet();
    page->pc_zhb->setCurrentWidget(page->ts_zhbsz);
    test::when_modal([](QWidget* w) {
        auto* d = qobject_cast<Tf_zhfsz_set*>(w);
        ASSERT_NE(d, nullptr);
        // Both criteria are on here, so the kills cannot be worked out by hand as simply as
        // before. The test checks instead that marks, kills and rate agree with each other.
        d->cb_repeat->setChecked(true);
        d->combo_repeat_cs->setCurrentText("2");
        d->cb_dj->setChecked(true);
        d->combo_dj_cs->setCurrentText("2");
        QTest::mouseClick(d->Button1, Qt::LeftButton);
    });
    QTest::mouseClick(page->b_zhbsz_start, Qt::LeftButton);
    kill_sheet_model* m = page->kill_model;
    ASSERT_EQ(m->rowCount(), 52);
    // The rate follows the marks of rows 2..50.
    int correct = 0;
    for (int r = 1; r < 50; ++r) {
        const QString mark = cell(m, r, 5);
        EXPECT_TRUE(mark.isEmpty() || mark == "正确") << r;
        // A row is wrong only when its draw's hundreds is among the kills.
        const QString kills = cell(m, r, 4);
        const QString value = cell(m, r, 3);
        // An entry follows either the colon of its heading or the comma of the entry before, and
        // its value ends at "<". Searching for the bare digit would also find counts, such as the
        // 1 in "7<1>，".
        const bool hit = kills.contains("：" + value + "<") || kills.contains("，" + value + "<");
        EXPECT_EQ(mark.isEmpty(), hit) << r;
        if (!mark.isEmpty()) ++correct;
    }
    // Same rule as with 100 draws, now in integer division by 50: 44 marks give (44 + 1) * 100 /
    // 50 = 90%.
    EXPECT_EQ(cell(m, 51, 5), QString::number((correct + 1) * 100 / 50) + "%");
    // Row 50 is the coming draw. It has kills but no result to check them against, so the loop
    // above stops before it.
    EXPECT_TRUE(cell(m, 50, 4).startsWith("绝杀："));
    save_if_asked(window.get(), "zhb_kills.png");
}

// Enter in a number combo reads its text; "abc" typed and entered does not
// become an item of its list.
TEST_F(ConversionPage, an_entered_text_never_joins_a_number_list) {
    show_sheet();
    for (QComboBox* c : {page->cb_zhb1sh_param1, page->cb_zhb1sh_param2, page->cb_zhb1sh_shwidth}) {
        const int count = c->count();
        // With the text selected, typing replaces it. An editable QComboBox by default adds an
        // entered text to its list, which would leave "abc" among the numbers; the text itself may
        // stay in the edit.
        c->lineEdit()->selectAll();
        QTest::keyClicks(c->lineEdit(), "abc");
        QTest::keyClick(c->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(c->count(), count) << c->objectName().toStdString();
        EXPECT_EQ(c->findText("abc"), -1) << c->objectName().toStdString();
        EXPECT_EQ(c->currentText(), "abc") << c->objectName().toStdString();
    }
}

TEST_F(ConversionPage, criteria_cancelled_or_bad_texts_leave_the_sheet) {
    show_sheet();
    page->cb_zhs_qs->setCurrentText("10");
    // Gives the sheet a known state first: 10 draws and two closing rows. Each later attempt has
    // to leave these 12 rows alone.
    answer_criteria(false, 1);
    QTest::mouseClick(page->b_zhbsz_start, Qt::LeftButton);
    ASSERT_EQ(page->kill_model->rowCount(), 12);
    test::when_modal([](QWidget* w) {
        auto* d = qobject_cast<Tf_zhfsz_set*>(w);
        ASSERT_NE(d, nullptr);
        QTest::mouseClick(d->Button2, Qt::LeftButton);
    });
    // A different count, so that a calculation that went ahead in spite of the cancel would show
    // up as 32 rows.
    page->cb_zhs_qs->setCurrentText("30");
    QTest::mouseClick(page->b_zhbsz_start, Qt::LeftButton);
    EXPECT_EQ(page->kill_model->rowCount(), 12);
    // Texts that are no numbers are refused before the dialog opens.
    const std::size_t before = notes_.messages.size();
    // No dialog handler is registered from here on, because the texts are checked before the
    // dialog would open. "3x" begins like a number and must be refused all the same.
    page->cb_zhs_qs->setCurrentText("3x");
    QTest::mouseClick(page->b_zhbsz_start, Qt::LeftButton);
    EXPECT_FALSE(box_mark(page->cb_zhs_qs).isEmpty());
    page->cb_zhs_qs->setCurrentText("30");
    page->cb_zhb1sh_param1->setCurrentText("abc");
    QTest::mouseClick(page->b_zhbsz_start, Qt::LeftButton);
    // each refusal marks the box at fault, and only it
    EXPECT_TRUE(box_mark(page->cb_zhs_qs).isEmpty());
    EXPECT_EQ(box_mark(page->cb_zhb1sh_param1), "转换表使用范围下限必须是1到200之间的整数，“abc”不行。");
    page->cb_zhb1sh_param1->setCurrentText("1");
    // One more than the 200 conversions there are. The lower bound is valid again, so its mark has
    // to disappear while this box gets one.
    page->cb_zhb1sh_param2->setCurrentText("201");
    QTest::mouseClick(page->b_zhbsz_start, Qt::LeftButton);
    EXPECT_TRUE(box_mark(page->cb_zhb1sh_param1).isEmpty());
    EXPECT_FALSE(box_mark(page->cb_zhb1sh_param2).isEmpty());
    EXPECT_EQ(notes_.messages.size(), before + 3);
    EXPECT_EQ(page->kill_model->rowCount(), 12);
    page->cb_zhb1sh_shwidth->setCurrentText("wide");
    page->cb_zhb1sh_shwidthChange();
    // A width that is no number is told as well, and the column keeps the width it had.
    EXPECT_EQ(notes_.messages.size(), before + 4);
    EXPECT_EQ(page->sg_shaccozhb1->columnWidth(4), 500);
}

TEST_F(ConversionPage, data_change_on_the_kill_page_opens_the_criteria_dialog) {
    show_sheet();
    page->pc_zhb->setCurrentWidget(page->ts_zhbsz);
    bool seen = false;
    // The handler must be in place before the message: with the kill page in front, the data
    // change itself opens the criteria dialog.
    answer_criteria(false, 1, &seen);
    window->receive(WM_DATACHANGED);
    EXPECT_TRUE(seen);
    EXPECT_EQ(page->kill_model->rowCount(), 52);
    // The inner page in front decides what a data change computes. The kill sheet gets its 50
    // draws and two closing rows, while the table stays empty.
    EXPECT_EQ(page->zhb1_model->rowCount(), 0);
}

}  // namespace
// 显示期数 keeps what was typed: Enter neither empties it nor puts the text
// into its list, and 开始计算 reads the whole text, refusing it by the box's
// name with the text quoted.
TEST_F(ConversionPage, a_typed_count_stays_as_typed_and_is_refused_whole) {
    show_sheet();
    const int listed = page->cb_zhs_qs->count();
    // A negative number, a fraction and a number beyond both the allowed range and 32 bits. Each
    // contains digits that a lenient reading could take for a valid count.
    for (const char* typed : {"-3", "1.5", "99999999999"}) {
        SCOPED_TRACE(typed);
        page->cb_zhs_qs->setFocus();
        page->cb_zhs_qs->lineEdit()->selectAll();
        QTest::keyClicks(page->cb_zhs_qs->lineEdit(), typed);
        QTest::keyClick(page->cb_zhs_qs->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(page->cb_zhs_qs->currentText().toStdString(), typed);
        EXPECT_EQ(page->cb_zhs_qs->count(), listed);
        // Cleared in each pass, so that exactly one refusal is counted for each text.
        notes_.messages.clear();
        QTest::mouseClick(page->b_zhbsz_start, Qt::LeftButton);
        const std::string told = std::string("显示期数必须是0到99999999之间的整数，“") + typed + "”不行。";
        ASSERT_EQ(notes_.messages.size(), 1u);
        EXPECT_EQ(notes_.messages[0].text, told);
        // The message and the mark on the box carry the same words, and the typed text is still in
        // the box for the user to correct.
        EXPECT_EQ(box_mark(page->cb_zhs_qs).toStdString(), told);
        EXPECT_EQ(page->cb_zhs_qs->currentText().toStdString(), typed);
    }
}

}  // namespace luvaro
