// rizu's result list in the shipped main window: maximised at 1280x800 and
// at the least size every number of a bet shows without a sideways scroll,
// no caption of it cut.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <array>

#include "app/ui/data_commands.h"
#include "combination/combination_builder.h"
#include "combination/ui/tf_zh.h"
#include "data/data_globals.h"
#include "shipped_main_window.h"

using namespace luvaro;

namespace {

class ResultListWidth : public test::shipped_main_window_test {
protected:
    void SetUp() override {
        shipped_main_window_test::SetUp();
        open_shipped(install_data_commands);
    }
    void TearDown() override {
        combination_count = 0;
        shipped_main_window_test::TearDown();
    }
    void screenshot(const char* name) const {
        const QByteArray dir = qgetenv("LUVARO_SCREENSHOT_DIR");
        if (!dir.isEmpty()) window_->grab().save(QString::fromLocal8Bit(dir) + "/" + name);
    }
    // 序号 and the ticket's numbers inside the list's view, nothing to scroll sideways
    static void expect_ticket_whole(const QTableView* t, int numbers) {
        EXPECT_FALSE(t->horizontalScrollBar()->isVisible() &&
                     t->horizontalScrollBar()->maximum() > t->horizontalScrollBar()->minimum())
            << "the list scrolls sideways by " << t->horizontalScrollBar()->maximum();
        for (int c = 0; c <= numbers; ++c) {
            const QString caption = t->model()->headerData(c, Qt::Horizontal).toString();
            EXPECT_GE(t->columnViewportPosition(c), 0) << caption.toStdString();
            EXPECT_LE(t->columnViewportPosition(c) + t->columnWidth(c), t->viewport()->width())
                << caption.toStdString() << " ends past the list's view";
        }
    }
    static void expect_captions_whole(const QTableView* t) {
        const QHeaderView* h = t->horizontalHeader();
        const QFontMetrics header(h->font());
        for (int c = 0; c < t->model()->columnCount(); ++c) {
            const QString caption = t->model()->headerData(c, Qt::Horizontal).toString();
            EXPECT_GE(t->columnWidth(c), header.horizontalAdvance(caption) + 8) << caption.toStdString();
        }
    }
};

TEST_F(ResultListWidth, EveryNumberShowsAt1280x800AndNoCaptionIsCutAt800x560) {
    ASSERT_NO_FATAL_FAILURE(choose_game(2));
    ASSERT_EQ(main_max, 33);
    // Offscreen the window takes the size given; on a desktop maximised is 1280x800 less the frame.
    if (QGuiApplication::platformName() == "offscreen") {
        window_->showNormal();
        window_->resize(1280, 800);
    } else {
        window_->showMaximized();
    }
    window_->run_command("n_zh");
    QApplication::processEvents();
    ASSERT_NE(f_zh, nullptr);
    // A page of 10,000 bets, as 常规过滤 leaves it: the first sets of six in order.
    combination_count = 0;
    std::array<int, 6> n{1, 2, 3, 4, 5, 6};
    while (combination_count < 10000) {
        combination_entry e{};
        for (int p = 0; p < 6; ++p) e[static_cast<std::size_t>(p)] = static_cast<std::uint8_t>(n[static_cast<std::size_t>(p)]);
        combination_table[static_cast<std::size_t>(++combination_count)] = e;
        int p = 5;  // the next set: raise the last number that can rise, the rest follow it
        while (n[static_cast<std::size_t>(p)] == 33 - (5 - p)) --p;
        ++n[static_cast<std::size_t>(p)];
        for (int q = p + 1; q < 6; ++q) n[static_cast<std::size_t>(q)] = n[static_cast<std::size_t>(q - 1)] + 1;
    }
    f_zh->show_new_result_list();
    QApplication::processEvents();
    const QTableView* t = f_zh->sg_zqresult;
    ASSERT_EQ(t->model()->rowCount(), 10000);
    // the game's positions, in the short form a narrow column takes, the
    // name as the caption's tip
    const char* names[] = {"红号一", "红号二", "红号三", "红号四", "红号五", "红号六"};
    for (int c = 1; c <= 6; ++c) {
        EXPECT_EQ(t->model()->headerData(c, Qt::Horizontal).toString(), QString("红%1").arg(c));
        EXPECT_EQ(t->model()->headerData(c, Qt::Horizontal, Qt::ToolTipRole).toString(), QString(names[c - 1]));
    }
    // 序号 and 红1..红6 lie inside the list's viewport, nothing scrolled.
    EXPECT_EQ(t->horizontalScrollBar()->value(), 0);
    for (int c = 0; c <= 6; ++c) {
        SCOPED_TRACE(c);
        EXPECT_GE(t->columnViewportPosition(c), 0);
        EXPECT_LE(t->columnViewportPosition(c) + t->columnWidth(c), t->viewport()->width());
    }
    // the widest number fits its column
    EXPECT_GE(t->columnWidth(6), QFontMetrics(t->font()).horizontalAdvance("33") + 4);
    EXPECT_GE(t->columnWidth(0), QFontMetrics(t->font()).horizontalAdvance("第10000条") + 4);
    expect_captions_whole(t);
    screenshot("ssq_result_list_1280x800.png");

    window_->resize(800, 560);
    QApplication::processEvents();
    screenshot("ssq_result_list_800x560.png");
    EXPECT_LE(window_->width(), 800);
    // the page keeps the room its controls need; the tab's scroll area reaches the rest
    EXPECT_GE(f_zh->width(), f_zh->minimumSizeHint().width());
    expect_captions_whole(t);
    // and a ticket stays whole: 序号 and 红1..红6 in the list's view, no sideways bar of its own
    expect_ticket_whole(t, 6);
}

// 福彩3D at the least size after a run that leaves 560 bets: 序号 is as wide
// as "第560条" needs, and 百位, 十位 and 个位 all stand in the list's view.
TEST_F(ResultListWidth, ADigitTicketShowsWholeAtTheLeastSize) {
    window_->showNormal();
    window_->resize(800, 560);
    window_->run_command("n_zh");
    QApplication::processEvents();
    ASSERT_NE(f_zh, nullptr);
    combination_count = 0;
    for (int n = 0; n < 1000 && combination_count < 560; ++n) {
        combination_entry e{};
        e[0] = static_cast<std::uint8_t>(n / 100);
        e[1] = static_cast<std::uint8_t>(n / 10 % 10);
        e[2] = static_cast<std::uint8_t>(n % 10);
        combination_table[static_cast<std::size_t>(++combination_count)] = e;
    }
    f_zh->show_new_result_list();
    QApplication::processEvents();
    screenshot("fc3d_result_list_800x560.png");
    const QTableView* t = f_zh->sg_zqresult;
    EXPECT_EQ(t->model()->headerData(3, Qt::Horizontal).toString(), QString("个位"));
    // "第560条" and a little margin, not room for eight digits
    const QFontMetrics fm(t->font());
    EXPECT_LE(t->columnWidth(0), std::max(t->horizontalHeader()->sectionSizeHint(0), fm.horizontalAdvance("第560条") + 24));
    expect_captions_whole(t);
    expect_ticket_whole(t, 3);
}

}  // namespace
