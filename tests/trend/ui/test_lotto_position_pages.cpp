// The trend window's pages that were laid out for three digits, on the
// shipped 双色球 and 福彩3D histories: 数字遗漏走势 offers the game's numbers
// and opens on one that was drawn, 遗漏图表 says that it reads last digits,
// 形态走势 and 转换法杀值 name the game's positions and offer only the
// pattern kinds the game has, and 常规数据表 is wide enough for its lists.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QTest>
#include <QRegularExpression>
#include <QWheelEvent>
#include <algorithm>
#include <set>

#include "data/data_globals.h"
#include "platform/change_messages.h"
#include "support/fc3d_history.h"
#include "support/test_support.h"
#include "trend/ui/conversion_page.h"
#include "trend/ui/data_tables_page.h"
#include "trend/ui/digit_trend_page.h"
#include "trend/ui/omission_pages.h"
#include "trend/ui/pattern_table_page.h"
#include "trend/ui/pattern_trend_page.h"
#include "trend/ui/trend_window_fixture.h"

namespace luvaro {
namespace {

struct game_case {
    const char* name;
    bool lotto;
};
const game_case both_games[] = {{"福彩3D", false}, {"双色球", true}};

class LottoPositionPages : public test::trend_window_fixture {
protected:
    // The shipped history of the game as the working history, its figures in force.
    static void use_game(bool lotto) {
        test::use_fc3d_game();
        if (lotto) test::use_ssq_zones();
        working_draw_data.SetFileName(test::shipped_file(lotto ? "database/basedata2.rec" : "database/basedata0.rec"));
        ASSERT_TRUE(working_draw_data.Open());
        working_draw_data.Last();
        ASSERT_GT(working_draw_data.RecordCount(), 1000);
    }
    // What the program sends on a switch to another game.
    void switch_game(bool lotto) {
        ASSERT_NO_FATAL_FAILURE(use_game(lotto));
        window->receive(WM_GAMECHANGED);
        window->receive(WM_DATACHANGED);
        QApplication::processEvents();
    }
    void show_sheet(QWidget* sheet) {
        window->pc_redfxd->setCurrentWidget(sheet);
        QApplication::processEvents();
    }
    QString tab_caption(QWidget* sheet) const { return window->pc_redfxd->tabText(window->pc_redfxd->indexOf(sheet)); }
    static QStringList items(const QComboBox* cb) {
        QStringList out;
        for (int k = 0; k < cb->count(); ++k) out << cb->itemText(k);
        return out;
    }
    // The game's numbers as the page should offer them, written here.
    static QStringList numbers_of(bool lotto) {
        QStringList out;
        if (lotto)
            for (int n = 1; n <= 33; ++n) out << QString("%1").arg(n, 2, 10, QChar('0'));
        else
            for (int n = 0; n <= 9; ++n) out << QString::number(n);
        return out;
    }
    // Points of the omission series of number among the main numbers: one per
    // draw holding it, one more for the newest draw when it lacks it.
    static std::size_t points_of(std::int32_t number) {
        const std::int32_t n = working_draw_data.RecordCount();
        std::size_t hits = 0;
        bool newest = false;
        for (std::int32_t r = 1; r <= n; ++r) {
            bool has = false;
            for (int p = 1; p <= position_count; ++p) has = has || working_draw_data.Record(r).fields[p] == number;
            if (has) ++hits;
            if (r == n) newest = has;
        }
        return hits == 0 ? 0 : hits + (newest ? 0 : 1);
    }
    // The position captions of the three indicator edits of a page.
    template <class Edits>
    static QStringList edit_texts(const Edits& edits) {
        QStringList out;
        for (QLineEdit* e : edits) out << e->text();
        return out;
    }
    static QStringList position_edits(bool lotto) {
        return lotto ? QStringList{"红号一 z_num1", "红号二 z_num2", "红号三 z_num3"}
                     : QStringList{"百位 z_num1", "十位 z_num2", "个位 z_num3"};
    }
    // Every kind 更多组合指标 reaches by the keys and the wheel from its first item.
    static std::set<std::int32_t> kinds_reached(pattern_trend_page* page) {
        std::set<std::int32_t> seen;
        page->cb_morezhzb->setCurrentIndex(0);
        page->cb_morezhzb->setFocus();
        for (int k = 0; k < 40; ++k) {
            seen.insert(page->kind());
            QTest::keyClick(page->cb_morezhzb, Qt::Key_Down);
        }
        for (int k = 0; k < 40; ++k) {
            seen.insert(page->kind());
            QTest::keyClick(page->cb_morezhzb, Qt::Key_End);
            seen.insert(page->kind());
            QTest::keyClick(page->cb_morezhzb, Qt::Key_Up);
        }
        const QPointF at(page->cb_morezhzb->width() / 2.0, page->cb_morezhzb->height() / 2.0);
        for (int k = 0; k < 40; ++k) {
            QWheelEvent wheel(at, page->cb_morezhzb->mapToGlobal(at), {}, {0, k < 20 ? -120 : 120}, Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(page->cb_morezhzb, &wheel);
            seen.insert(page->kind());
        }
        return seen;
    }
};

// 数字遗漏走势 offers the game's numbers as they are written and opens on the
// first number drawn, whose series has its points; 遗漏图表's tab says on
// 双色球 that it reads last digits.
TEST_F(LottoPositionPages, TheDigitOmissionPageOffersTheGamesNumbers) {
    for (const game_case& g : both_games) {
        SCOPED_TRACE(g.name);
        ASSERT_NO_FATAL_FAILURE(use_game(g.lotto));
        make_window();
        show_window();
        show_sheet(window->ts_dgqzylzs);
        digit_trend_page& page = *window->dgqzylzs_page;
        EXPECT_EQ(items(page.cb_dgqzylzs), numbers_of(g.lotto));
        EXPECT_EQ(page.cb_dgqzylzs->currentText(), g.lotto ? "01" : "0");
        EXPECT_EQ(page.chosen_number(), g.lotto ? 1 : 0);
        const std::size_t first = points_of(page.chosen_number());
        ASSERT_GT(first, 36u);
        EXPECT_EQ(page.series().points.size(), first);
        // the last number of the game: its own series
        page.cb_dgqzylzs->setCurrentIndex(page.cb_dgqzylzs->count() - 1);
        QApplication::processEvents();
        EXPECT_EQ(page.chosen_number(), g.lotto ? 33 : 9);
        EXPECT_EQ(page.series().points.size(), points_of(g.lotto ? 33 : 9));
        EXPECT_EQ(tab_caption(window->yltb_pages->ts_ws_zqyltb), g.lotto ? "尾数遗漏图表" : "遗漏图表");
        if (g.lotto) screenshot("digit_omission_ssq.png");
        window.reset();
    }
}

// A switch of game offers the new game's numbers on the page in front, and
// the pages out of sight name the new game's positions; a data change of the
// same game keeps the number chosen.
TEST_F(LottoPositionPages, AGameSwitchGivesEachPageTheNewGame) {
    ASSERT_NO_FATAL_FAILURE(use_game(false));
    make_window();
    show_window();
    show_sheet(window->ts_dgqzylzs);
    digit_trend_page& page = *window->dgqzylzs_page;
    page.cb_dgqzylzs->setCurrentIndex(7);
    window->receive(WM_DATACHANGED);
    EXPECT_EQ(page.chosen_number(), 7);
    for (const bool lotto : {true, false}) {
        SCOPED_TRACE(lotto ? "双色球" : "福彩3D");
        ASSERT_NO_FATAL_FAILURE(switch_game(lotto));
        EXPECT_EQ(items(page.cb_dgqzylzs), numbers_of(lotto));
        EXPECT_EQ(page.chosen_number(), lotto ? 1 : 0);
        EXPECT_EQ(page.series().points.size(), points_of(lotto ? 1 : 0));
        EXPECT_EQ(tab_caption(window->yltb_pages->ts_ws_zqyltb), lotto ? "尾数遗漏图表" : "遗漏图表");
        // 形态走势 and 形态图表 share their edits
        EXPECT_EQ(edit_texts(window->zbzhxt_page->e_zbzhxt_zb), position_edits(lotto));
        EXPECT_EQ(edit_texts(window->zhxtdb_page->e_zhxtdb_zb), position_edits(lotto));
        EXPECT_EQ(items(window->zbzhxt_page->cb_morezhzb).contains("码距值"), !lotto);
        const QString first = lotto ? "红号一    z_num1" : "百位    z_num1";
        EXPECT_EQ(window->zhb_page->cb_zhb1_zb->text().trimmed(), first);
        EXPECT_EQ(window->zhb_page->cb_zhb1sh_zb->text(), first);
    }
}

// A window built while 双色球 is the game names its positions from the
// start; 码距值 (a gap round the circle of the digits) is out of reach of the
// keys and the wheel there, and the patterns still read the first three
// positions.
TEST_F(LottoPositionPages, AWindowBuiltOnAGameNamesItsPositionsAndKinds) {
    for (const game_case& g : both_games) {
        SCOPED_TRACE(g.name);
        ASSERT_NO_FATAL_FAILURE(use_game(g.lotto));
        make_window();
        EXPECT_EQ(window->zhb_page->cb_zhb1_zb->text(), g.lotto ? "红号一    z_num1 " : "百位    z_num1 ");
        EXPECT_EQ(window->zhb_page->cb_zhb1sh_zb->text(), g.lotto ? "红号一    z_num1" : "百位    z_num1");
        show_window();
        show_sheet(window->ts_zbzhxt);
        pattern_trend_page* page = window->zbzhxt_page;
        EXPECT_EQ(edit_texts(page->e_zbzhxt_zb), position_edits(g.lotto));
        EXPECT_EQ(page->formula(), "e_3zbxt(z_num1,z_num2,z_num3,0)");
        QTest::mouseClick(page->rb_morezhzb, Qt::LeftButton, {}, QPoint(6, page->rb_morezhzb->height() / 2));
        ASSERT_TRUE(page->rb_morezhzb->isChecked());
        const std::set<std::int32_t> reached = kinds_reached(page);
        std::set<std::int32_t> expected;
        for (std::int32_t k = 22; k <= 38; ++k)
            if (!g.lotto || k != 26) expected.insert(k);
        EXPECT_EQ(reached, expected);
        // the chosen kind goes into the formula
        page->cb_morezhzb->setCurrentIndex(page->cb_morezhzb->findText("跨度值"));
        EXPECT_EQ(page->formula(), "e_3zbxt(z_num1,z_num2,z_num3,27)");
        if (g.lotto) {
            show_sheet(window->ts_zhb);
            screenshot("conversion_ssq.png");
            show_sheet(window->ts_zbzhxt);
            screenshot("pattern_trend_ssq.png");
        }
        window.reset();
    }
}

// 常规数据表's columns after the numbers hold their widest text: 双色球's
// runs of six numbers in two digits are not cut; 福彩3D's widths stay those
// of the headers.
TEST_F(LottoPositionPages, TheDataTableColumnsHoldTheirLists) {
    for (const game_case& g : both_games) {
        SCOPED_TRACE(g.name);
        ASSERT_NO_FATAL_FAILURE(use_game(g.lotto));
        make_window();
        show_window();
        show_sheet(window->ts_cgd);
        data_tables_page& page = *window->cgd_page;
        data_table_model* m = page.models[0];
        ASSERT_EQ(m->rowCount(), working_draw_data.RecordCount());
        const int numbers = position_count + extra_count;
        const QFontMetrics fm(page.sg_cgsjb->font());
        const int ascending = numbers + 7, same = numbers + 9;
        ASSERT_EQ(m->headerData(ascending, Qt::Horizontal, Qt::DisplayRole).toString(), "升序连续号");
        ASSERT_EQ(m->headerData(same, Qt::Horizontal, Qt::DisplayRole).toString(), "相同号");
        for (int c = numbers + 1; c < m->columnCount(); ++c) {
            int widest = 0;
            for (int r = 0; r < m->rowCount(); ++r)
                widest = std::max(widest, fm.horizontalAdvance(m->index(r, c).data().toString()));
            EXPECT_GE(page.sg_cgsjb->columnWidth(c), widest) << c;
        }
        // every number of the runs and tail groups as the game writes it
        std::size_t four_runs = 0;
        for (int r = 0; r < m->rowCount(); ++r)
            for (const int c : {ascending, same}) {
                const QString text = m->index(r, c).data().toString();
                const QStringList words = text.split(QRegularExpression("( \\| |,)"), Qt::SkipEmptyParts);
                for (const QString& w : words) ASSERT_EQ(w.size(), g.lotto ? 2 : 1) << text.toStdString();
                if (c == ascending && words.size() >= 4) ++four_runs;
            }
        if (g.lotto) {
            // runs of four reds and more are there to be cut
            EXPECT_GT(four_runs, 0u);
            page.sg_cgsjb->scrollTo(m->index(m->rowCount() - 1, ascending));
            screenshot("data_table_ssq.png");
        } else {
            EXPECT_EQ(page.sg_cgsjb->columnWidth(ascending), fm.horizontalAdvance("升序连续号  ") + 12);
        }
        window.reset();
    }
}

}  // namespace
}  // namespace luvaro
