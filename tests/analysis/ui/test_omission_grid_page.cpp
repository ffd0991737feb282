// The omission distribution grid (遗漏分布图表) of the indicator analysis view:
// its texts, statistics rows, column orders, zone colours, type filter, the
// picked value and the limit of 200 values, on the shipped 福彩3D history with
// chosen values on the newest draws and on z_hz of the whole history.
#include <QAbstractItemModelTester>
#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <map>

#include "analysis/omission_distribution.h"
#include "analysis/ui/omission_grid_page.h"
#include "platform/ui/tf_formwait.h"
#include "window_pages_fixture.h"

using namespace luvaro;

namespace {

class OmissionGrid : public test::analysis_view_test {
protected:
    void SetUp() override {
        analysis_view_test::SetUp();
        tester_ = std::make_unique<QAbstractItemModelTester>(view_->ylfbd->model,
                                                             QAbstractItemModelTester::FailureReportingMode::Fatal);
    }
    void TearDown() override {
        tester_.reset();
        analysis_view_test::TearDown();
    }
    QString text(int row, int col) const {
        return view_->ylfbd->model->data(view_->ylfbd->model->index(row, col)).toString();
    }
    QString header(int col) const {
        return view_->ylfbd->model->headerData(col, Qt::Horizontal).toString();
    }
    QImage grid_image() const { return view_->ylfbd->sg_ylfbd->viewport()->grab().toImage(); }
    QRect cell(int row, int col) const {
        return view_->ylfbd->sg_ylfbd->visualRect(view_->ylfbd->model->index(row, col));
    }
    // Whether every pixel inside the cell (its edge left out) is c.
    bool cell_is_plain(const QImage& image, int row, int col, QColor c) const {
        const QRect r = cell(row, col).adjusted(1, 1, -1, -1);
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (image.pixelColor(x, y) != c) return false;
        return true;
    }
    void click(int row, int col, Qt::MouseButton button) {
        QTest::mouseClick(view_->ylfbd->sg_ylfbd->viewport(), button, {}, cell(row, col).center());
    }
    std::unique_ptr<QAbstractItemModelTester> tester_;
};

// Twenty draws where 7 is drawn at the 3rd and 10th; the others are 0.
std::vector<std::int32_t> hits_at_3_and_10() {
    std::vector<std::int32_t> v(20, 0);
    v[2] = v[9] = 7;
    return v;
}

TEST_F(OmissionGrid, TheLastHundredDrawsOfTenValues) {
    load_tail(hits_at_3_and_10());
    show_page(Tf_zbpxz::ts_ylfbd);
    ylfbd_page* page = view_->ylfbd;
    const std::int32_t n = count();
    EXPECT_EQ(view_->status_panel0->text(), "测试的遗漏分布图表");
    EXPECT_EQ(page->cb_ylfbd_startfrom->currentText(), QString::number(issue_of(n - 99)));
    EXPECT_EQ(page->cb_ylfbd_to->currentText(), QString::number(issue_of(n)));
    // 3 + 10 + 2 hidden columns; 100 draws and six statistics rows
    EXPECT_EQ(page->model->columnCount(), 15);
    EXPECT_EQ(page->model->rowCount(), 106);
    EXPECT_EQ(header(0), "期号");
    EXPECT_EQ(header(2), "指标值");
    EXPECT_EQ(header(3), "0");
    EXPECT_EQ(header(12), "9");
    EXPECT_TRUE(page->sg_ylfbd->isColumnHidden(13));
    EXPECT_TRUE(page->sg_ylfbd->isColumnHidden(14));
    // at least the chosen 20 pixels, and room for the gap of 100 of a value never drawn
    EXPECT_GE(page->sg_ylfbd->columnWidth(5), 20);
    EXPECT_GE(page->sg_ylfbd->columnWidth(5), page->sg_ylfbd->fontMetrics().horizontalAdvance("100") + 2);
    // the grid shows its bottom
    EXPECT_EQ(page->sg_ylfbd->currentIndex().row(), 105);
    EXPECT_EQ(page->sg_ylfbd->currentIndex().column(), 3);
    EXPECT_EQ(page->sg_ylfbd->verticalScrollBar()->value(), page->sg_ylfbd->verticalScrollBar()->maximum());
    EXPECT_EQ(view_->ylfbd_row_count, 107);
    // row 1 (the draw 100 back holds 20, outside the range): "1" everywhere
    EXPECT_EQ(text(0, 0), QString::number(issue_of(n - 99)));
    EXPECT_EQ(text(0, 2), "20");
    for (int col = 3; col <= 12; ++col) EXPECT_EQ(text(0, col), "1") << col;
    EXPECT_EQ(text(0, 13), "");
    // the 3rd of the last twenty draws hit 7: the cell is 7, the next row 1
    EXPECT_EQ(text(82, 10), "7");
    EXPECT_EQ(text(82, 13), "10");  // the hit's column
    EXPECT_EQ(text(82, 14), "83");  // the row's number
    EXPECT_EQ(text(83, 10), "1");
    EXPECT_EQ(text(81, 10), "82");
    const draw_record& last = working_draw_data.Record(n);
    EXPECT_EQ(text(99, 1).toStdString(),
              std::to_string(last.fields[1]) + std::to_string(last.fields[2]) + std::to_string(last.fields[3]));
    // statistics over the hundred draws
    EXPECT_EQ(text(100, 0), "选号区");
    EXPECT_EQ(text(100, 2), "");
    EXPECT_EQ(text(100, 10), "7");
    EXPECT_EQ(text(101, 0), "出现次数");
    EXPECT_EQ(text(105, 0), "本次遗漏");
    EXPECT_EQ(text(101, 10), "2");
    EXPECT_EQ(text(102, 10), "82");  // 80 draws of 20 and the first two of the twenty
    EXPECT_EQ(text(105, 10), "10");
    EXPECT_EQ(text(101, 3), "18");
    EXPECT_EQ(text(105, 3), "0");   // the last draw hit 0
    EXPECT_EQ(text(101, 8), "0");   // 5 never hit: the area's length
    EXPECT_EQ(text(102, 8), "100");
    EXPECT_EQ(text(105, 8), "100");
}

TEST_F(OmissionGrid, AValueHitAtTheThirdAndTenthOfTwentyDraws) {
    load_tail(hits_at_3_and_10());
    show_page(Tf_zbpxz::ts_ylfbd);
    ylfbd_page* page = view_->ylfbd;
    page->cb_ylfbd_startfrom->setCurrentIndex(count() - 20);
    ASSERT_EQ(page->model->rowCount(), 26);
    // 出现次数 2, 最大遗漏 6, 平均遗漏 4, 上次遗漏 6, 本次遗漏 10
    EXPECT_EQ(text(21, 10), "2");
    EXPECT_EQ(text(22, 10), "6");
    EXPECT_EQ(text(23, 10), "4");
    EXPECT_EQ(text(24, 10), "6");
    EXPECT_EQ(text(25, 10), "10");
    // a value that never occurs
    EXPECT_EQ(text(21, 8), "0");
    EXPECT_EQ(text(22, 8), "20");
    EXPECT_EQ(text(23, 8), "0");
    EXPECT_EQ(text(24, 8), "0");
    // an area whose first issue comes after its last has no draws
    page->cb_ylfbd_to->setCurrentIndex(count() - 30);
    EXPECT_EQ(page->model->rowCount(), 6);
    EXPECT_EQ(text(2, 3), "0");  // 最大遗漏 of no draws
}

TEST_F(OmissionGrid, OddEvenOrderZonesAndTheTypeFilter) {
    load_tail({1, 0, 6});
    show_page(Tf_zbpxz::ts_ylfbd);
    ylfbd_page* page = view_->ylfbd;
    page->cb_sortaccofq->setCurrentIndex(2);  // 按奇偶
    QStringList headers;
    for (int col = 3; col <= 12; ++col) headers << header(col);
    EXPECT_EQ(headers, (QStringList{"0", "2", "4", "6", "8", "1", "3", "5", "7", "9"}));
    EXPECT_EQ(page->zones, (std::vector<std::int32_t>{0, 0, 0, 0, 0, 1, 1, 1, 1, 1}));
    const QColor pink(255, 219, 247), light_blue(231, 239, 255);
    const int last = page->model->data_rows() - 1;  // the draw of 6
    QImage image = grid_image();
    EXPECT_EQ(image.pixelColor(cell(last, 3).topLeft() + QPoint(1, 1)), pink);        // 0
    EXPECT_EQ(image.pixelColor(cell(last, 8).topLeft() + QPoint(1, 1)), light_blue);  // 1
    EXPECT_EQ(image.pixelColor(cell(last, 1).topLeft() + QPoint(1, 1)), QColor(Qt::white));

    // 常规顺序 in three zones: 0-2 pink, 3-5 light blue, 6-9 pink
    page->cb_sortaccofq->setCurrentIndex(0);
    page->cb_fq->setCurrentText("3");
    EXPECT_EQ(page->zones, (std::vector<std::int32_t>{0, 0, 0, 1, 1, 1, 2, 2, 2, 2}));
    image = grid_image();
    EXPECT_EQ(image.pixelColor(cell(last, 5).topLeft() + QPoint(1, 1)), pink);        // 2
    EXPECT_EQ(image.pixelColor(cell(last, 6).topLeft() + QPoint(1, 1)), light_blue);  // 3
    EXPECT_EQ(image.pixelColor(cell(last, 12).topLeft() + QPoint(1, 1)), pink);       // 9

    // 显示质数号: the omission of 4 is not shown, that of 3 is
    EXPECT_FALSE(cell_is_plain(image, last, 7, light_blue));
    page->cb_specshow->setCurrentIndex(3);
    image = grid_image();
    EXPECT_TRUE(cell_is_plain(image, last, 7, light_blue));   // 4
    EXPECT_FALSE(cell_is_plain(image, last, 6, light_blue));  // 3
    EXPECT_FALSE(cell_is_plain(image, last, 4, pink));        // 1 counts as prime
    EXPECT_TRUE(cell_is_plain(image, last, 3, pink));         // 0 does not
}

// A recount that takes a moment (another order, another zone width) shows
// no wait window: it would only blink. The runner's clock stands still here,
// so that a machine slow enough to pass the window's delay by the wall does
// not make it show.
TEST_F(OmissionGrid, AQuickRecountShowsNoWaitWindow) {
    set_wait_window_clock([] { return std::chrono::steady_clock::time_point(std::chrono::seconds(1000)); });
    struct clock_back {
        ~clock_back() { set_wait_window_clock({}); }
    } const at_end;
    load_tail({1, 0, 6});
    show_page(Tf_zbpxz::ts_ylfbd);
    ylfbd_page* page = view_->ylfbd;
    struct showings final : QObject {
        int count = 0;
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() == QEvent::Show && o == f_formwait) ++count;
            return false;
        }
    } shown;
    qApp->installEventFilter(&shown);
    page->cb_sortaccofq->setCurrentIndex(2);
    page->cb_fq->setCurrentText("3");
    QTest::mouseClick(page->cb_showzx, Qt::LeftButton);
    qApp->removeEventFilter(&shown);
    EXPECT_EQ(shown.count, 0);
    // counted again: the columns in odd-even order
    EXPECT_EQ(header(4), "2");
}

TEST_F(OmissionGrid, PickingAValueInTheBottomRow) {
    load_tail({1, 0, 6});
    show_page(Tf_zbpxz::ts_ylfbd);
    ylfbd_page* page = view_->ylfbd;
    const int pick = page->model->pick_row();
    const QColor white(Qt::white);
    EXPECT_TRUE(cell_is_plain(grid_image(), pick, 6, white));
    click(pick, 6, Qt::LeftButton);
    EXPECT_EQ(view_->state.picked_value, 3);
    EXPECT_FALSE(cell_is_plain(grid_image(), pick, 6, white));  // the mark with the value
    click(pick, 8, Qt::LeftButton);  // another value while 3 is picked: nothing
    EXPECT_EQ(view_->state.picked_value, 3);
    click(pick, 6, Qt::LeftButton);
    EXPECT_EQ(view_->state.picked_value, -1);
    EXPECT_TRUE(cell_is_plain(grid_image(), pick, 6, white));
    click(pick, 6, Qt::LeftButton);
    click(pick, 1, Qt::LeftButton);  // the first three columns do nothing
    EXPECT_EQ(view_->state.picked_value, 3);
    click(pick, 9, Qt::RightButton);
    EXPECT_EQ(view_->state.picked_value, -1);
    // a right click in a data row pops the display menu up
    click(pick - 1, 5, Qt::RightButton);
    EXPECT_TRUE(view_->pm1->isVisible());
    view_->pm1->hide();
    // a load forgets the pick
    click(pick, 6, Qt::LeftButton);
    view_->LoadIndicator();
    EXPECT_EQ(view_->state.picked_value, -1);
}

TEST_F(OmissionGrid, MoreThanTwoHundredValuesGiveTheMessageAndAnEmptyGrid) {
    load_tail({5}, 0, 199);
    show_page(Tf_zbpxz::ts_ylfbd);
    EXPECT_EQ(view_->ylfbd->model->columnCount(), 205);
    EXPECT_TRUE(notes_.messages.empty());
    view_->qz_to = 200;
    view_->LoadIndicator();
    ASSERT_FALSE(notes_.messages.empty());
    EXPECT_EQ(notes_.messages.back().text, "该指标取值范围太宽,不宜用图表显示，请选择取值范围小于200的指标");
    EXPECT_EQ(view_->ylfbd->model->rowCount(), 0);
    EXPECT_EQ(view_->ylfbd->model->columnCount(), 0);
}

TEST_F(OmissionGrid, TheTimerScrollsTheRowsUp) {
    load_tail({1, 0, 6});
    show_page(Tf_zbpxz::ts_ylfbd);
    QScrollBar* bar = view_->ylfbd->sg_ylfbd->verticalScrollBar();
    const int bottom = bar->value();
    ASSERT_GT(bottom, 1);
    EXPECT_EQ(view_->ylfbd_top_row, bottom + 1);
    view_->findChild<QAction*>("n_scroll_up")->trigger();
    view_->t_ylfbd_scroll->set_interval(5);
    view_->findChild<QAction*>("pm_item_startmove")->trigger();
    ASSERT_TRUE(wait_for([&] { return bar->value() < bottom; }));
    view_->findChild<QAction*>("N_stopmove")->trigger();
    EXPECT_EQ(view_->ylfbd_top_row, bar->value() + 1);
}

TEST_F(OmissionGrid, TheSumOverTheWholeHistoryEqualsAPlainCount) {
    load_sum();
    show_page(Tf_zbpxz::ts_ylfbd);
    ylfbd_page* page = view_->ylfbd;
    page->cb_showzx->click();
    save_screenshot(view_.get(), "zbpxz_ylfbd_fc3d_z_hz.png");
    page->cb_ylfbd_startfrom->setCurrentIndex(0);
    const std::int32_t n = count();
    ASSERT_EQ(page->model->rowCount(), n + 6);
    // gaps written out by value: the draws between two hits of it
    std::map<std::int32_t, std::vector<std::int32_t>> gaps;
    std::map<std::int32_t, std::int32_t> since;  // draws since the last hit (or the start)
    for (std::int32_t v = 0; v <= 27; ++v) since[v] = 0;
    for (std::int32_t r = 1; r <= n; ++r) {
        const draw_record& d = working_draw_data.Record(r);
        const std::int32_t sum = d.fields[1] + d.fields[2] + d.fields[3];
        for (auto& [v, s] : since) {
            if (v == sum) {
                gaps[v].push_back(s);
                s = 0;
            } else {
                ++s;
            }
        }
    }
    for (std::int32_t v = 0; v <= 27; ++v) {
        const std::vector<std::int32_t>& g = gaps[v];
        const int col = v + 3;
        std::int64_t total = 0;
        std::int32_t largest = g.empty() ? n : 0;
        for (const std::int32_t x : g) {
            total += x;
            largest = std::max(largest, x);
        }
        EXPECT_EQ(text(n + 1, col).toInt(), static_cast<int>(g.size())) << v;
        EXPECT_EQ(text(n + 2, col).toInt(), largest) << v;
        EXPECT_EQ(text(n + 3, col).toInt(), g.empty() ? 0 : static_cast<int>(total / static_cast<std::int64_t>(g.size()))) << v;
        EXPECT_EQ(text(n + 4, col).toInt(), g.empty() ? 0 : g.back()) << v;
        EXPECT_EQ(text(n + 5, col).toInt(), since[v]) << v;
    }
}

TEST_F(OmissionGrid, FourDigitGapsFitTheirCellsAtTheDefaultWidth) {
    load_sum();
    show_page(Tf_zbpxz::ts_ylfbd);
    ylfbd_page* page = view_->ylfbd;
    ASSERT_EQ(page->cb_ylfbd_cell_width->currentText(), "20");
    page->cb_ylfbd_startfrom->setCurrentIndex(0);  // the whole history: gaps in the thousands
    const std::int32_t n = count();
    const QFontMetrics fm(page->sg_ylfbd->font());
    int widest = 0;
    for (int col = 3; col < page->model->columnCount() - 2; ++col) {
        for (int row = n + 1; row <= n + 5; ++row) widest = std::max(widest, fm.horizontalAdvance(text(row, col)));
        EXPECT_GE(page->sg_ylfbd->columnWidth(col), widest + 2) << col;
    }
    EXPECT_GE(widest, fm.horizontalAdvance("1000"));  // some gap has four digits
    // a short area with two-digit gaps at most narrows the cells again
    const int whole_width = page->sg_ylfbd->columnWidth(3);
    page->cb_ylfbd_startfrom->setCurrentIndex(page->cb_ylfbd_startfrom->count() - 20);
    EXPECT_LT(page->sg_ylfbd->columnWidth(3), whole_width);
    EXPECT_GE(page->sg_ylfbd->columnWidth(3), 20);
}

}  // namespace
