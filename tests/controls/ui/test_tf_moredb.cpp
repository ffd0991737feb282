// The more-charts window on the shipped 福彩3D history, offscreen: each view
// computes when its tab is shown, the association run leaves the working
// history as it was, the number-field page creates its style files, the wheel
// acts on every fifth notification, and a data change while hidden refills
// the issue lists only. With LUVARO_SCREENSHOT_DIR set, each of the six views
// is written there as PNG.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QHeaderView>
#include <QTableWidget>
#include <QMouseEvent>
#include <QPixmap>
#include <cstdlib>
#include <string>
#include <vector>

#include "controls/controls_globals.h"
#include "controls/ui/tf_jzset.h"
#include "controls/ui/tf_moredb.h"
#include "data/data_globals.h"
#include "indicators/indicator_globals.h"
#include "indicators/zones.h"
#include "platform/file_io.h"
#include "platform/text_codec.h"
#include "platform/change_messages.h"
#include "platform/pictures.h"
#include "platform/ui/typed_box.h"
#include "shell/shell_globals.h"
#include "shell/startup.h"
#include "support/fc3d_history.h"
#include "support/test_support.h"
#include "support/ui/modal_dialogs.h"

namespace luvaro {
namespace {

void save_if_asked(QWidget* w, const char* name) {
    const char* dir = std::getenv("LUVARO_SCREENSHOT_DIR");
    if (dir == nullptr || *dir == '\0') return;
    const std::string path = std::string(dir) + "/" + name;
    EXPECT_TRUE(w->grab().save(QString::fromStdString(path), "PNG")) << path;
}

class more_charts_window : public test::program_folder_test {
protected:
    void SetUp() override {
        program_folder_test::SetUp();
        test::use_fc3d_game();
        game_table[0] = digit_game("福彩3D");
        current_game = 0;
        set_number_labels();
        ASSERT_NO_FATAL_FAILURE(test::open_fc3d_history());
        ASSERT_GT(working_draw_data.RecordCount(), 1000);
        working_draw_data.Last();
        for (std::size_t k = 0; k < 5; ++k) {
            std::string name = ball_strip_files[k];
            for (char& c : name)
                if (c == '\\') c = '/';
            ball_strips[k] = load_picture_file(test::shipped_file(name));
        }
        wheel_step_count = 0;
        w_ = std::make_unique<Tf_moredb>(nullptr);
        w_->resize(1200, 700);
    }
    void TearDown() override {
        w_.reset();
        reset_shell_globals();
        program_folder_test::TearDown();
    }
    std::int32_t field(std::int32_t r, int i) const {
        return working_draw_data.Record(r).fields[static_cast<std::size_t>(i)];
    }
    void show_tab(QWidget* sheet) {
        w_->pc_moredb->setCurrentWidget(sheet);
        QApplication::processEvents();
    }
    std::unique_ptr<Tf_moredb> w_;
};

TEST_F(more_charts_window, PatternOverviewListsEveryDrawWithItsCodeColours) {
    w_->show();
    QApplication::processEvents();
    ASSERT_EQ(w_->pc_moredb->currentWidget(), w_->ts_zhxt);
    const std::int32_t n = working_draw_data.RecordCount();
    ASSERT_EQ(w_->zhxt_page->sg_zhxt->rowCount(), n + 1);
    ASSERT_EQ(w_->zhxt_page->sg_zhxt->columnCount(), 5);
    // the first position named as the play way names it
    EXPECT_EQ(w_->zhxt_page->sg_zhxt->item(0, 2)->text(), QString::fromUtf8("百位"));
    EXPECT_EQ(w_->zhxt_page->sg_zhxt->item(n, 0)->text(), QString::number(field(n, 0)));
    EXPECT_EQ(w_->zhxt_page->sg_zhxt->currentRow(), n);
    // 大小 of the last draw: 1 for 5..9, else 0, and the code's colour
    for (int p = 1; p <= 3; ++p) {
        const std::int32_t d = field(n, p);
        EXPECT_EQ(w_->zhxt_page->sg_zhxt->item(n, p + 1)->text(), d > 4 ? "1" : "0");
        EXPECT_EQ(w_->zhxt_page->sg_zhxt->item(n, p + 1)->background().color(), d > 4 ? QColor(255, 255, 0) : QColor(166, 202, 240));
    }
    w_->zhxt_page->zhxt_radios[1]->click();  // 大中小
    const std::int32_t d = field(n, 1);
    EXPECT_EQ(w_->zhxt_page->sg_zhxt->item(n, 2)->text(), QString::number(d <= 2 ? 0 : (d <= 5 ? 1 : 2)));
    w_->zhxt_page->zhxt_radios[0]->click();
    save_if_asked(w_.get(), "moredb_1_zhxt.png");
}

TEST_F(more_charts_window, AssociationPositionsOfferTheGamesNumbersAndFollowAGameChange) {
    auto items = [](QComboBox* c) {
        QStringList l;
        for (int i = 0; i < c->count(); ++i) l << c->itemText(i);
        return l;
    };
    const QStringList digits{"all", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    EXPECT_EQ(items(w_->glfx_page->cb_glfx[0]), digits);
    EXPECT_EQ(items(w_->glfx_page->cb_glfx[2]), digits);
    EXPECT_EQ(items(w_->glfx_page->cb_glfx[3]), QStringList{"all"});  // no fourth position
    w_->glfx_page->cb_glfx[1]->setCurrentText("7");
    // a game of 1..33 with a blue 1..16: the choice 7 stays, position 4 gets numbers
    main_count = position_count = 6;
    main_min = 1;
    main_max = 33;
    extra_count = 1;
    extra_min = 1;
    extra_max = 16;
    w_->receive(WM_DATACHANGED);
    EXPECT_EQ(w_->glfx_page->cb_glfx[0]->count(), 34);
    EXPECT_EQ(w_->glfx_page->cb_glfx[0]->itemText(1), "1");
    EXPECT_EQ(w_->glfx_page->cb_glfx[1]->currentText(), "7");
    EXPECT_EQ(w_->glfx_page->cb_glfx[6]->itemText(w_->glfx_page->cb_glfx[6]->count() - 1), "16");
}

TEST_F(more_charts_window, AssociationTableAndAnAssociationRunLeaveTheHistoryAsItWas) {
    w_->show();
    show_tab(w_->ts_glfx);
    const std::int32_t n = working_draw_data.RecordCount();
    EXPECT_EQ(w_->glfx_page->sg_glfx->rowCount(), n + 1);
    EXPECT_EQ(w_->glfx_page->l_glfx->text(), QString("本期系列一共有%1条;下期系列一共有%2条").arg(n).arg(n - 1));
    // 号码不对位 with 3 and 3: every row holds 3 at two positions
    w_->glfx_page->cb_glfx[0]->setCurrentText("3");
    w_->glfx_page->cb_glfx[1]->setCurrentText("3");
    w_->glfx_page->cb_glfx_bdw->click();
    std::int32_t want = 0;
    for (std::int32_t r = 1; r <= n; ++r) {
        int threes = 0;
        for (int p = 1; p <= 3; ++p) threes += field(r, p) == 3 ? 1 : 0;
        want += threes >= 2 ? 1 : 0;
    }
    ASSERT_GT(want, 0);
    ASSERT_EQ(w_->glfx_page->sg_glfx->rowCount(), want + 1);
    for (int r = 1; r <= want; ++r) {
        int threes = 0;
        for (int c = 1; c <= 3; ++c) threes += w_->glfx_page->sg_glfx->item(r, c)->text() == "3" ? 1 : 0;
        EXPECT_GE(threes, 2) << r;
    }
    // an indicator in use: its values under 指标1
    w_->glfx_page->cb_glfx_zb[1]->setChecked(true);
    w_->glfx_page->e_glfx_choice[1]->setText("z_hz");
    w_->glfx_page->b_glfx_ok->click();
    ASSERT_EQ(w_->glfx_page->sg_glfx->columnCount(), 10);
    EXPECT_EQ(w_->glfx_page->sg_glfx->item(0, 4)->text(), "指标1");
    const std::int32_t first_issue = w_->glfx_page->sg_glfx->item(1, 0)->text().toInt();
    std::int32_t r1 = 1;
    while (field(r1, 0) != first_issue) ++r1;
    EXPECT_EQ(w_->glfx_page->sg_glfx->item(1, 4)->text().toInt(), field(r1, 1) + field(r1, 2) + field(r1, 3));
    EXPECT_EQ(w_->glfx_page->sg_glfx->item(1, 9)->text().toInt(), field(r1 + 1, 1) + field(r1 + 1, 2) + field(r1 + 1, 3));

    // a prediction row and value columns in the working history survive the run
    working_draw_data.Append();
    working_draw_data.Edit();
    working_draw_data.SetFieldValue(0, prediction_issue);
    for (std::int32_t r = 1; r <= working_draw_data.RecordCount(); r += 97) {
        working_draw_data.SetRecNo(r);
        working_draw_data.Edit();
        working_draw_data.SetFieldValue(9, r * 3);
        working_draw_data.SetFieldValue(10, r * 7);
    }
    working_draw_data.SetRecNo(1234);
    std::vector<draw_record> before;
    for (std::int32_t r = 1; r <= working_draw_data.RecordCount(); ++r) before.push_back(working_draw_data.Record(r));
    int charted = 0;
    w_->series_view = [&](const std::string& caption, std::int32_t lo, std::int32_t hi) {
        ++charted;
        EXPECT_EQ(caption, "指标1");
        EXPECT_EQ(working_draw_data.RecordCount(), want);
        EXPECT_LE(lo, hi);
        EXPECT_EQ(working_draw_data.Record(1).fields[10], w_->glfx_page->sg_glfx->item(1, 9)->text().toInt());
    };
    w_->glfx_chart_column(0);  // the issue columns chart nothing
    w_->glfx_chart_column(5);
    EXPECT_EQ(charted, 0);
    w_->glfx_chart_column(9);
    EXPECT_EQ(charted, 1);
    ASSERT_EQ(working_draw_data.RecordCount(), static_cast<std::int32_t>(before.size()));
    for (std::int32_t r = 1; r <= working_draw_data.RecordCount(); ++r) {
        EXPECT_EQ(working_draw_data.Record(r).fields, before[static_cast<std::size_t>(r - 1)].fields) << r;
        EXPECT_EQ(working_draw_data.Record(r).text, before[static_cast<std::size_t>(r - 1)].text) << r;
    }
    EXPECT_EQ(working_draw_data.RecNo(), 1234);
    EXPECT_EQ(working_draw_data.GetFileName(), test::shipped_file("database/basedata0.rec"));
    save_if_asked(w_.get(), "moredb_2_glfx.png");
}

TEST_F(more_charts_window, PairPageCountsTheRecentDrawsLikeAPlainLoop) {
    w_->show();
    show_tab(w_->ts_xsxk);
    const std::int32_t n = working_draw_data.RecordCount();
    ASSERT_EQ(w_->xsxk_page->sg_xsxk->rowCount(), 11);
    EXPECT_EQ(w_->xsxk_page->sb_xsxk->value(), 30);
    EXPECT_TRUE(w_->xsxk_page->sg_xsxk->item(1, 1)->text().isEmpty());
    for (int a = 0; a <= 9; ++a)
        for (int b = a + 1; b <= 9; ++b) {
            int together = 0;
            for (std::int32_t r = n - 29; r <= n; ++r) {
                bool has_a = false, has_b = false;
                for (int p = 1; p <= 3; ++p) {
                    has_a = has_a || field(r, p) == a;
                    has_b = has_b || field(r, p) == b;
                }
                together += has_a && has_b ? 1 : 0;
            }
            EXPECT_EQ(w_->xsxk_page->sg_xsxk->item(a + 1, b + 1)->text().toInt(), together) << a << ":" << b;
            const QColor fill = w_->xsxk_page->sg_xsxk->item(a + 1, b + 1)->background().color();
            if (together > 2) {
                EXPECT_EQ(fill, QColor(255, 0, 0));
            }
            if (together < 1) {
                EXPECT_EQ(fill, QColor(0, 128, 0));
            }
        }
    EXPECT_EQ(w_->xsxk_page->l_xsxk_xs->text(), QString("相生[%1]").arg(w_->xsxk_page->lb_xsxk_xs->count()));
    // a custom range of the last 100 draws
    EXPECT_EQ(w_->xsxk_page->cb_xsxk_from->currentText().toInt(), field(n - 99, 0));
    w_->xsxk_page->rb_xsxk_self->click();
    EXPECT_EQ(w_->xsxk_page->l_xsxk->text(), "共100期");
    save_if_asked(w_.get(), "moredb_3_xsxk.png");
}

// Clearing the 近 box to type a new count pops no message at each key: the
// box is marked and the table keeps the last count until a number stands.
TEST_F(more_charts_window, PairPageCountTypedKeyByKeyMarksTheBoxInsteadOfAMessage) {
    w_->show();
    show_tab(w_->ts_xsxk);
    moredb_pairs_page& page = *w_->xsxk_page;
    const std::int32_t n = working_draw_data.RecordCount();
    const auto together = [&](int a, int b, std::int32_t draws) {
        int count = 0;
        for (std::int32_t r = n - draws + 1; r <= n; ++r) {
            bool has_a = false, has_b = false;
            for (int p = 1; p <= 3; ++p) {
                has_a = has_a || field(r, p) == a;
                has_b = has_b || field(r, p) == b;
            }
            count += has_a && has_b ? 1 : 0;
        }
        return count;
    };
    const auto table = [&] {
        std::vector<int> cells;
        for (int a = 0; a <= 9; ++a)
            for (int b = a + 1; b <= 9; ++b) cells.push_back(page.sg_xsxk->item(a + 1, b + 1)->text().toInt());
        return cells;
    };
    const auto loop = [&](std::int32_t draws) {
        std::vector<int> cells;
        for (int a = 0; a <= 9; ++a)
            for (int b = a + 1; b <= 9; ++b) cells.push_back(together(a, b, draws));
        return cells;
    };
    ASSERT_EQ(table(), loop(30));
    notes_.messages.clear();
    page.combo_xsxk_nearqs->setEditText("");
    EXPECT_EQ(box_mark(page.combo_xsxk_nearqs), "请输入近N期的期数。");
    EXPECT_EQ(table(), loop(30));
    page.combo_xsxk_nearqs->setEditText("8");
    EXPECT_TRUE(box_mark(page.combo_xsxk_nearqs).isEmpty());
    EXPECT_EQ(table(), loop(8));
    page.combo_xsxk_nearqs->setEditText("8x");
    EXPECT_FALSE(box_mark(page.combo_xsxk_nearqs).isEmpty());
    EXPECT_EQ(table(), loop(8));
    page.combo_xsxk_nearqs->setEditText("80");
    EXPECT_EQ(table(), loop(80));
    EXPECT_TRUE(notes_.messages.empty());
    // No draw counted is no count: every pair would read 0次.
    for (const char* none : {"0", "-3"}) {
        page.combo_xsxk_nearqs->setEditText(none);
        EXPECT_EQ(box_mark(page.combo_xsxk_nearqs).toStdString(),
                  std::string("近N期的期数必须是不小于1的整数，“") + none + "”不行。");
        EXPECT_EQ(table(), loop(80));
    }
    EXPECT_TRUE(notes_.messages.empty());
}

TEST_F(more_charts_window, FeatureChartShowsTheLastDrawsAndTakesAPick) {
    w_->show();
    show_tab(w_->ts_whfb);
    t_s_grid& g = *w_->grid_whfb;
    const std::int32_t n = working_draw_data.RecordCount();
    ASSERT_GT(g.visible_rows, 5);
    const std::int32_t sel = g.fixed_rows + (n - g.top_record) + 1;
    ASSERT_EQ(g.GetCellText(0, sel), "选号区");
    EXPECT_EQ(g.GetCellText(0, sel - 1), std::to_string(field(n, 0)));
    // the last draw's balls stand in the columns of its digits
    for (int p = 0; p < 3; ++p) EXPECT_EQ(g.cells(11 * p + 1 + field(n, p + 1), sel - 1).tag, 1);
    // a left click on the selection row picks; the vertical bar stands at the top record
    point_i at{-1, -1};
    for (int x = 0; x < w_->whfb.image->width() && at.x < 0; ++x)
        for (int y = 0; y < w_->whfb.image->height() && at.x < 0; y += 5)
            if (g.CellAt({x, y}) == std::pair<std::int32_t, std::int32_t>{5, sel}) at = {x + 3, y};
    ASSERT_GE(at.x, 0);
    emit w_->whfb.image->mouse_pressed(at, Qt::LeftButton);
    EXPECT_EQ(g.cells(5, sel).tag, 1);
    EXPECT_EQ(g.cells(5, sel).text, "4");
    EXPECT_EQ(w_->whfb.v->value(), g.top_record);
    // every fifth wheel notification moves the bar up by one
    const int top = w_->whfb.v->value();
    for (int k = 0; k < 4; ++k) w_->wheel(120);
    EXPECT_EQ(w_->whfb.v->value(), top);
    w_->wheel(120);
    EXPECT_EQ(w_->whfb.v->value(), top - 1);
    EXPECT_EQ(g.top_record, top - 1);
    w_->wheel(-120);  // the count goes on across directions
    EXPECT_EQ(wheel_step_count, 1);
    w_->whfb.v->setValue(top);
    save_if_asked(w_.get(), "moredb_4_whfb.png");
    // another mode empties the selection and returns to the end of the history
    w_->whfb_page->txfb_radios[1]->click();  // 奇偶
    EXPECT_EQ(g.top_record, n - (g.visible_rows - 2));
    EXPECT_EQ(g.GetCellText(0, sel), "选号区");
    for (std::int32_t c = 1; c < g.painted_cols; ++c) EXPECT_EQ(g.cells(c, sel).tag, 0) << c;
    // 0 goes to the 偶 column
    for (int p = 0; p < 3; ++p) {
        const std::int32_t d = field(n, p + 1);
        EXPECT_EQ(g.cells(3 * p + 1 + (d % 2 == 0 ? 1 : 0), sel - 1).text, d % 2 == 0 ? "偶" : "奇");
    }
}

// On a 1904 px wide window 特性分布 widens its digits' columns, and the
// chart, the hidden gaps between its bands included, ends inside the picture
// (its client rectangle, 10 px in): 个位's "9" and its balls are in sight
// with no sideways bar. No column grows past 80 px.
TEST_F(more_charts_window, AWideFeatureChartEndsInsideItsViewAndNeedsNoSidewaysBar) {
    w_->resize(1904, 1000);
    w_->show();
    show_tab(w_->ts_whfb);
    t_s_grid& g = *w_->grid_whfb;
    const int image = w_->whfb.image->width();
    ASSERT_GT(image, 1500);
    EXPECT_TRUE(g.widened);
    // (30 px: the page's sideways bar takes a range from there)
    EXPECT_LE(g.total_width, image - 30) << "the chart runs past its view";
    EXPECT_EQ(w_->whfb.h->maximum(), w_->whfb.h->minimum()) << "a sideways bar for a chart widened to its page";
    for (std::int32_t c = 1; c < g.painted_cols; ++c) EXPECT_LE(g.GetColWidth(c), 80) << "column " << c;
    // 个位's last column, the "9", is painted whole in the picture
    const chart_band& last = w_->whfb.layout.bands.back();
    EXPECT_LE(10 + g.cells(last.last, 0).x + g.GetColWidth(last.last), image - 10);
}

// On a wide window 综合形态's columns keep to their content: 开奖号码 ("6 6
// 2") and each position's one-digit code at most four times their widest
// text or 80 px; the rest of the page stays free.
TEST_F(more_charts_window, AWidePatternTableStretchesNoColumn) {
    w_->resize(1904, 1000);
    w_->show();
    QApplication::processEvents();
    QTableWidget* t = w_->zhxt_page->sg_zhxt;
    ASSERT_GT(t->viewport()->width(), 1500);
    const QFontMetrics cells(t->font());
    for (int c = 0; c < t->columnCount(); ++c) {
        int widest = 0;
        for (int r = 0; r < t->rowCount(); ++r)
            if (t->item(r, c) != nullptr) widest = std::max(widest, cells.horizontalAdvance(t->item(r, c)->text()));
        if (t->horizontalHeaderItem(c) != nullptr)
            widest = std::max(widest, t->horizontalHeader()->fontMetrics().horizontalAdvance(t->horizontalHeaderItem(c)->text()));
        EXPECT_LE(t->columnWidth(c), std::max(80, 4 * widest)) << "column " << c << ", widest text " << widest;
    }
}

TEST_F(more_charts_window, CountChartsOfTheHiddenExtendedTab) {
    w_->show();
    const int index = w_->pc_moredb->indexOf(w_->ts_extend);
    EXPECT_FALSE(w_->pc_moredb->isTabVisible(index));
    w_->pc_moredb->setTabVisible(index, true);  // the tab is hidden; shown here for the picture
    show_tab(w_->ts_extend);
    t_s_grid& g = *w_->grid_extend;
    const std::int32_t n = working_draw_data.RecordCount();
    const std::int32_t last = g.fixed_rows + (n - g.top_record);
    ASSERT_EQ(g.GetCellText(0, last), std::to_string(field(n, 0)));
    EXPECT_EQ(g.GetCellText(2, 0), "大数个数");
    EXPECT_EQ(g.GetCellText(1, 0), "开奖号");
    int odd = 0;
    for (int p = 1; p <= 3; ++p) odd += field(n, p) % 2;
    EXPECT_EQ(g.cells(7 + 2 + odd, last).tag, 1);  // 奇数个数
    EXPECT_EQ(g.cells(7 + 2 + odd, last).text, std::to_string(odd));
    save_if_asked(w_.get(), "moredb_5_extend.png");
    // the zone count acts only once 分区出号个数 is chosen
    w_->extend_page->cb_extend_fq->setCurrentText("2");
    EXPECT_EQ(g.GetCellText(2, 0), "大数个数");
    w_->extend_page->rb_extend_fq->click();
    EXPECT_EQ(g.painted_cols, 16);
    EXPECT_EQ(g.GetCellText(2, 0), "2-1分区个数");
    EXPECT_EQ(g.GetCellText(9, 0), "2-2分区个数");
    const std::int32_t row = g.fixed_rows + (n - g.top_record);
    int marked = 0;
    for (std::int32_t c = 2; c < 16; ++c) marked += g.cells(c, row).tag;
    EXPECT_EQ(marked, 2);
}

TEST_F(more_charts_window, NumberFieldChartCreatesItsStyleFilesAndChartsTheDefaultMatrix) {
    w_->show();
    EXPECT_EQ(w_->tyzsd_page->cb_tyzsd_style->count(), 10);
    EXPECT_EQ(w_->tyzsd_page->cb_tyzsd_style->currentText(), "田野走势图1");
    EXPECT_TRUE(file_exists(path("save/tyzsdstyle.txt")));
    show_tab(w_->ts_tyzsd);
    ASSERT_TRUE(file_exists(path("save/mb_tyd0.jz")));
    // the digits of the game, 0 included, four to a row
    EXPECT_EQ(gbk_to_utf8(read_bytes("save/mb_tyd0.jz")),
              "田野走势图1\r\n4\r\n3\r\n00 01 02 03 \r\n04 05 06 07 \r\n08 09 99 99 \r\n");
    EXPECT_EQ(w_->tyzsd_page->e_tyzsd_qm->text(), "田野走势图1");
    t_s_grid& g = *w_->grid_tyzsd;
    EXPECT_EQ(g.fixed_rows, 4);
    EXPECT_EQ(g.GetCellText(2, 3), "9");  // row 3 of the matrix, second column
    EXPECT_EQ(g.GetCellText(1, 1), "0");
    const std::int32_t n = working_draw_data.RecordCount();
    const std::int32_t last = g.fixed_rows + (n - g.top_record);
    ASSERT_EQ(g.GetCellText(0, last), std::to_string(field(n, 0)));
    for (int p = 0; p < 3; ++p) {
        const std::int32_t d = field(n, p + 1);
        // every digit is held: column d mod 4 of its band of 4 + 1 columns
        const int column = d % 4;
        EXPECT_EQ(g.cells(5 * p + 1 + column, last).tag, 1) << p;
    }
    // a bad matrix file is refused by 载入 and changes nothing
    write_bytes("bad.jz", "x\r\n11\r\n1\r\n1 \r\n");
    test::when_modal([this](QWidget* d) {
        auto* fd = qobject_cast<QFileDialog*>(d);
        ASSERT_NE(fd, nullptr);
        fd->selectFile(QString::fromStdString(path("bad.jz")));
        QMetaObject::invokeMethod(fd, "accept", Qt::QueuedConnection);
    });
    w_->tyzsd_page->b_tyzsd_load->click();
    EXPECT_EQ(w_->tyzsd_page->cb_tyzsd_style->currentText(), "田野走势图1");
    EXPECT_EQ(gbk_to_utf8(read_bytes("save/mb_tyd0.jz")).substr(0, 19), "田野走势图1\r\n4");
    EXPECT_FALSE(notes_.messages.empty());
    save_if_asked(w_.get(), "moredb_6_tyzsd.png");
}

// On 双色球 the field chart's default matrix holds 01..33 six to a row; the
// blue's band shows 01..16 only and every number has two digits.
TEST_F(more_charts_window, NumberFieldChartOfALottoDrawsTheBlueZoneInTwoDigits) {
    test::use_ssq_zones();
    game_table[0].main_label = "红号";
    game_table[0].extra_label = "蓝号";
    working_draw_data.SetFileName(test::shipped_file("database/basedata2.rec"));
    ASSERT_TRUE(working_draw_data.Open());
    working_draw_data.Last();
    w_->receive(WM_GAMECHANGED);
    w_->receive(WM_DATACHANGED);
    w_->show();
    show_tab(w_->ts_tyzsd);
    t_s_grid& g = *w_->grid_tyzsd;
    ASSERT_EQ(g.fixed_rows, 7);
    // header row r + 1 is matrix row r; band k starts at column 7k + 1
    EXPECT_EQ(g.GetCellText(1, 1), "01");
    EXPECT_EQ(g.GetCellText(36 + 4, 3), "17");
    EXPECT_EQ(g.GetCellText(43, 1), "01");
    EXPECT_EQ(g.GetCellText(43 + 3, 3), "16");
    EXPECT_EQ(g.GetCellText(43 + 4, 3), "");
    EXPECT_EQ(g.GetCellText(43 + 2, 6), "");
    const std::int32_t n = working_draw_data.RecordCount();
    const std::int32_t last = g.fixed_rows + (n - g.top_record);
    for (int p = 0; p < 7; ++p) {
        const std::int32_t v = field(n, p + 1);
        const std::int32_t column = 7 * p + 1 + (v - 1) % 6;
        EXPECT_EQ(g.cells(column, last).tag, 1) << p;
        EXPECT_EQ(g.GetCellText(column, last), QString("%1").arg(v, 2, 10, QChar('0')).toStdString()) << p;
    }
    save_if_asked(w_.get(), "ssq_moredb_tyzsd.png");
}

TEST_F(more_charts_window, ModifyRenamesTheStyleAndSaveAsWritesPlainNumbers) {
    w_->show();
    show_tab(w_->ts_tyzsd);
    test::when_modal([](QWidget* d) {
        auto* m = qobject_cast<Tf_jzset*>(d);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->matrix_boxes[1][2]->currentText(), "9");
        m->cb_jz_c->setCurrentText("2");
        m->cb_jz_r->setCurrentText("1");
        m->e_qm->setText("三区");
        m->matrix_boxes[0][0]->setCurrentText("5");
        m->matrix_boxes[1][0]->setCurrentText("空");
        m->b_ok->click();
    });
    w_->tyzsd_page->b_tyzsd_modify->click();
    EXPECT_EQ(w_->tyzsd_page->cb_tyzsd_style->currentText(), "三区");
    EXPECT_EQ(w_->tyzsd_page->cb_tyzsd_style->currentIndex(), 0);
    EXPECT_EQ(gbk_to_utf8(read_bytes("save/mb_tyd0.jz")), "三区\r\n2\r\n1\r\n05 99 \r\n");
    const std::string list = gbk_to_utf8(read_bytes("save/tyzsdstyle.txt"));
    EXPECT_EQ(list.substr(0, 8), "三区\r\n");
    EXPECT_NE(list.find("田野走势图10\r\n"), std::string::npos);
    EXPECT_EQ(w_->tyzsd_page->e_tyzsd_qm->text(), "三区");
    EXPECT_EQ(w_->grid_tyzsd->fixed_rows, 2);
    EXPECT_EQ(w_->grid_tyzsd->GetCellText(2, 1), "");  // the empty cell's header is blank

    test::when_modal([this](QWidget* d) {
        auto* fd = qobject_cast<QFileDialog*>(d);
        ASSERT_NE(fd, nullptr);
        fd->selectFile(QString::fromStdString(path("abc")));
        QMetaObject::invokeMethod(fd, "accept", Qt::QueuedConnection);
    });
    w_->tyzsd_page->b_tyzsd_save->click();
    ASSERT_TRUE(file_exists(path("abc.jz")));
    EXPECT_EQ(gbk_to_utf8(read_bytes("abc.jz")), "三区\r\n2\r\n1\r\n5 99 \r\n");
    EXPECT_EQ(parse_number_matrix(gbk_to_utf8(read_bytes("abc.jz"))),
              parse_number_matrix(gbk_to_utf8(read_bytes("save/mb_tyd0.jz"))));
}

TEST_F(more_charts_window, AutoScrollRunsOnlyOnThePageInFront) {
    w_->show();
    show_tab(w_->ts_whfb);
    EXPECT_FALSE(w_->whfb.timer->isActive());  // 停止滚动 is checked at start
    w_->mi_zsd_start->trigger();
    EXPECT_TRUE(w_->whfb.timer->isActive());
    EXPECT_FALSE(w_->mi_zsd_stop->isChecked());
    w_->n_scroll_up->trigger();
    const int value = w_->whfb.v->value();
    ASSERT_TRUE(QMetaObject::invokeMethod(w_->whfb.timer, "timeout", Qt::DirectConnection));
    EXPECT_EQ(w_->whfb.v->value(), value - 1);
    show_tab(w_->ts_zhxt);
    ASSERT_TRUE(QMetaObject::invokeMethod(w_->whfb.timer, "timeout", Qt::DirectConnection));
    EXPECT_FALSE(w_->whfb.timer->isActive());
    EXPECT_TRUE(w_->mi_zsd_stop->isChecked());
    EXPECT_FALSE(w_->mi_zsd_start->isChecked());
}

TEST_F(more_charts_window, TheHiddenStatisticsButtonAndABadIndicatorFormula) {
    w_->show();
    show_tab(w_->ts_glfx);
    EXPECT_FALSE(w_->glfx_page->b_glfx_tj->isVisibleTo(w_.get()));
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w_->xsxk_page->Label26, &dbl);
    EXPECT_TRUE(w_->glfx_page->b_glfx_tj->isVisibleTo(w_.get()));
    w_->glfx_page->cb_glfx[0]->setCurrentText("3");
    QString text;
    test::when_modal([&](QWidget* d) {
        auto* g = qobject_cast<Tf_gltj*>(d);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->pos_filter[0], 3);
        EXPECT_EQ(g->pos_filter[1], -1);
        text = g->Memo1->toPlainText();
        g->Button1->click();
    });
    w_->glfx_page->b_glfx_tj->click();
    EXPECT_TRUE(text.startsWith("号码组3，all，all，定位，期号尾：all\n")) << text.toStdString();
    // the draws after those with 3 first, counted by a plain loop
    int after = 0;
    for (std::int32_t r = 1; r < working_draw_data.RecordCount(); ++r)
        if (field(r, 1) == 3)
            for (int p = 1; p <= 3; ++p) after += field(r + 1, p) == 0 ? 1 : 0;
    EXPECT_TRUE(text.contains(QString("0（%1），").arg(after))) << text.toStdString();

    // the next series of the draws with 3 first, exported without extra numbers
    test::when_modal([this](QWidget* d) {
        auto* fd = qobject_cast<QFileDialog*>(d);
        ASSERT_NE(fd, nullptr);
        fd->selectFile(QString::fromStdString(path("next")));
        QMetaObject::invokeMethod(fd, "accept", Qt::QueuedConnection);
    });
    w_->glfx_page->b_glfx_next_dc->click();
    ASSERT_TRUE(file_exists(path("next.txt")));
    ASSERT_FALSE(notes_.questions.empty());
    EXPECT_EQ(notes_.questions.back().text, "是否有蓝号，如果有蓝号请选yes,如果没有请选no.");
    const std::string exported = read_bytes("next.txt");
    std::int32_t first = 1;
    while (field(first, 1) != 3) ++first;
    const std::string line = std::to_string(field(first + 1, 0)) + " " + std::to_string(field(first + 1, 1)) + " " +
                             std::to_string(field(first + 1, 2)) + " " + std::to_string(field(first + 1, 3)) +
                             "    \r\n";
    EXPECT_EQ(exported.substr(0, line.size()), line);

    w_->glfx_page->cb_glfx_zb[0]->setChecked(true);
    w_->glfx_page->e_glfx_choice[0]->setText("z_hz+(");
    const int rows = w_->glfx_page->sg_glfx->rowCount();
    w_->glfx_page->b_glfx_ok->click();
    ASSERT_FALSE(notes_.messages.empty());
    EXPECT_EQ(notes_.messages.back().text, "指标一输入有误或为空");
    EXPECT_EQ(w_->glfx_page->sg_glfx->rowCount(), rows);
}

TEST_F(more_charts_window, ADataChangeWhileHiddenRefillsTheIssueListsOnly) {
    const int before = w_->refresh_count();
    working_draw_data.SetRecordCount(60);
    w_->receive(WM_DATACHANGED);
    EXPECT_EQ(w_->refresh_count(), before);
    EXPECT_EQ(w_->xsxk_page->cb_xsxk_from->count(), 60);
    EXPECT_EQ(w_->xsxk_page->cb_xsxk_from->currentIndex(), 0);  // 60 - 100 is negative
    EXPECT_EQ(w_->xsxk_page->cb_xsxk_to->currentIndex(), 59);
}

// Filling the range boxes of 相生相克 costs much on a long history: a new
// window leaves them empty, a data change fills them once and again only
// when the issues differ, and the page fills them when it is first shown.
TEST_F(more_charts_window, TheIssueListsAreFilledOnlyWhenTheIssuesChangeOrThePageIsShown) {
    EXPECT_EQ(w_->xsxk_page->cb_xsxk_from->count(), 0);
    int inserts = 0;
    QObject::connect(w_->xsxk_page->cb_xsxk_from->model(), &QAbstractItemModel::rowsInserted, [&] { ++inserts; });
    const int n = working_draw_data.RecordCount();
    w_->receive(WM_DATACHANGED);  // as at program start
    EXPECT_EQ(w_->xsxk_page->cb_xsxk_from->count(), n);
    EXPECT_GT(inserts, 0);
    inserts = 0;
    // the same issues again: nothing is refilled, the last 100 are chosen again as before
    w_->xsxk_page->cb_xsxk_from->setCurrentIndex(0);
    w_->receive(WM_DATACHANGED);
    EXPECT_EQ(inserts, 0);
    EXPECT_EQ(w_->xsxk_page->cb_xsxk_from->currentIndex(), n - 100);
    EXPECT_EQ(w_->xsxk_page->cb_xsxk_to->currentIndex(), n - 1);
    w_->show();
    show_tab(w_->ts_xsxk);
    EXPECT_EQ(inserts, 0);
    // fewer draws: filled again
    working_draw_data.SetRecordCount(n - 1);
    w_->receive(WM_DATACHANGED);
    EXPECT_GT(inserts, 0);
    EXPECT_EQ(w_->xsxk_page->cb_xsxk_to->count(), n - 1);

    // a window shown before any data change fills them with its page
    w_.reset();
    w_ = std::make_unique<Tf_moredb>(nullptr);
    w_->show();
    QApplication::processEvents();
    EXPECT_EQ(w_->xsxk_page->cb_xsxk_from->count(), 0);
    show_tab(w_->ts_xsxk);
    EXPECT_EQ(w_->xsxk_page->cb_xsxk_from->count(), n - 1);
    EXPECT_EQ(w_->xsxk_page->cb_xsxk_from->currentIndex(), n - 1 - 100);
}

}  // namespace
}  // namespace luvaro
