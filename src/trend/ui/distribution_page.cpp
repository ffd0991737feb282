/*
 * Renders the distribution chart of the window's grid into an image and turns scrolling, presses
 * and menu commands into changes of that grid. Nearly all paths end in refresh_fbd, which draws
 * the grid anew for the checked kind and hands the image to the picture widget. The grid belongs
 * to the window and is reached through frame_: handlers that may run before the first showing ask
 * for it without building it and do nothing when it is missing. The scroll position lives in the
 * grid's top_record and scroll_x and in the cursor of working_draw_data, with the bars following
 * them.
 */
#include "trend/ui/distribution_page.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

#include "analysis/ui/tf_zbpxz.h"
#include "combination/combination_builder.h"
#include "controls/ui/qt_canvas.h"
#include "data/data_globals.h"
#include "platform/errors.h"
#include "platform/notifier.h"
#include "platform/ui/scroll_bars.h"
#include "shell/settings_page.h"
#include "trend/distribution_chart.h"

namespace luvaro {

// ---------------------------------------------------------------- picture

distribution_picture::distribution_picture(QWidget* parent) : QWidget(parent) {
    setObjectName("i_fbd");
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(100, 100);
}

void distribution_picture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The white ground covers what the image leaves free: all of the widget when the game was
    // refused, or a margin while the image is older than the last resize.
    p.fillRect(rect(), Qt::white);
    if (!image.isNull()) p.drawImage(0, 0, image);
}

void distribution_picture::mousePressEvent(QMouseEvent* e) {
    emit pressed(e->position().toPoint(), e->globalPosition().toPoint(), e->button());
    QWidget::mousePressEvent(e);
}

void distribution_picture::resizeEvent(QResizeEvent* e) {
    // The widget already has its new size when resized is emitted, so the page's handler can make
    // an image of that size at once.
    QWidget::resizeEvent(e);
    emit resized();
}

// ---------------------------------------------------------------- page

distribution_page::distribution_page(distribution_frame frame, QWidget* parent)
    : QWidget(parent),
      i_fbd(new distribution_picture(this)),
      sb_fbd_v(new page_scroll_bar(Qt::Vertical, this)),
      sb_fbd_h(new page_scroll_bar(Qt::Horizontal, this)),
      gb_fbd(new QGroupBox(this)),
      rb_fbd_gl(new QRadioButton(QStringLiteral("关联分布"), gb_fbd)),
      cb_fbd(new QComboBox(gb_fbd)),
      rb_fbd_lwr(new QRadioButton(QStringLiteral("冷温热分布"), gb_fbd)),
      b_fbd_lwr(new QPushButton(QStringLiteral("冷热设置   "), gb_fbd)),
      b_fbd_refresh(new QPushButton(QStringLiteral("更新"), gb_fbd)),
      frame_(std::move(frame)) {
    // The initialiser list depends on the members' order in the header: gb_fbd has to be declared
    // before the buttons and the combo that take it as parent.
    setObjectName("fbd_page");
    sb_fbd_v->setObjectName("sb_fbd_v");
    sb_fbd_h->setObjectName("sb_fbd_h");
    gb_fbd->setObjectName("gb_fbd");
    rb_fbd_gl->setObjectName("rb_fbd_gl");
    cb_fbd->setObjectName("cb_fbd");
    rb_fbd_lwr->setObjectName("rb_fbd_lwr");
    b_fbd_lwr->setObjectName("b_fbd_lwr");
    b_fbd_refresh->setObjectName("b_fbd_refresh");
    // The item's index is passed to the chart as it is, so the order of these texts is part of the
    // meaning. Filling the combo before its signal is connected keeps construction from drawing.
    cb_fbd->addItems({"标识二个以上连号,重号,斜连号", "标识三个以上连号,重号,斜连号", "左斜连号", "右斜连号", "斜连号",
                      "连号", "重号", "左上三角", "右上三角", "左下三角", "右下三角", "三角", "取消标识"});
    // Both radio buttons are children of gb_fbd and so exclude each other. This start matches
    // set_kind(true), where the cold and hot settings are disabled.
    rb_fbd_gl->setChecked(true);
    b_fbd_lwr->setEnabled(false);
    sb_fbd_v->setPageStep(10);
    sb_fbd_v->setRange(1, 1);
    sb_fbd_h->setSingleStep(10);
    sb_fbd_h->setPageStep(50);
    sb_fbd_h->setRange(1, 1);
    {
        auto* l = new QHBoxLayout(gb_fbd);
        for (QWidget* w : std::initializer_list<QWidget*>{rb_fbd_gl, cb_fbd, rb_fbd_lwr, b_fbd_lwr, b_fbd_refresh})
            l->addWidget(w);
    }
    auto* g = new QGridLayout(this);
    g->setContentsMargins(0, 0, 0, 0);
    g->setSpacing(0);
    g->addWidget(i_fbd, 0, 0);
    g->addWidget(sb_fbd_v, 0, 1);
    g->addWidget(sb_fbd_h, 1, 0);
    g->addWidget(gb_fbd, 2, 0, 1, 2, Qt::AlignHCenter);

    pm2 = new QMenu(this);
    pm2->setObjectName("pm2");
    n_clearxh = pm2->addAction("清除选号区");
    n_clearxh->setObjectName("n_clearxh");
    n_xhtoyc = pm2->addAction("将选号导入到预测区");
    n_xhtoyc->setObjectName("n_xhtoyc");
    n_clearyc = pm2->addAction("清除预测区");
    n_clearyc->setObjectName("n_clearyc");
    t_redfbd_scroll = new qt_scroll_timer(this);
    t_redfbd_scroll->timer->setObjectName("t_redfbd_scroll");

    connect(n_clearxh, &QAction::triggered, this, &distribution_page::clear_selection);
    connect(n_xhtoyc, &QAction::triggered, this, &distribution_page::import_selection);
    connect(n_clearyc, &QAction::triggered, this, &distribution_page::clear_prediction);
    connect(b_fbd_refresh, &QPushButton::clicked, this, [this] { refresh_fbd(); });
    connect(b_fbd_lwr, &QPushButton::clicked, this, &distribution_page::cold_hot_click);
    connect(cb_fbd, &QComboBox::currentIndexChanged, this, [this] { refresh_fbd(); });
    connect(rb_fbd_gl, &QRadioButton::clicked, this, [this] { set_kind(true); });
    connect(rb_fbd_lwr, &QRadioButton::clicked, this, [this] { set_kind(false); });
    connect(sb_fbd_v, &QScrollBar::valueChanged, this, [this](int position) {
        if (frame_.grid(false) == nullptr) return;
        // The position is a record number from 1. The top record is read back from the cursor
        // after the move, so grid and data agree on the record.
        if (position >= 1 && position <= working_draw_data.RecordCount()) {
            working_draw_data.SetRecNo(position);
            grid().top_record = working_draw_data.RecNo();
        }
        refresh_fbd();
    });
    connect(sb_fbd_h, &QScrollBar::valueChanged, this, [this](int position) {
        if (frame_.grid(false) == nullptr) return;
        grid().scroll_x = position;
        refresh_fbd();
    });
    connect(i_fbd, &distribution_picture::resized, this, [this] {
        // Layout resizes the picture before the page is first shown; without this test such a
        // resize would build the grid and draw too early.
        if (frame_.grid(false) != nullptr && grid().top_record > 0) refresh_fbd();
    });
    connect(i_fbd, &distribution_picture::pressed, this, &distribution_page::press);
    connect(t_redfbd_scroll->timer, &QTimer::timeout, this, &distribution_page::scroll_tick);
}

distribution_page::~distribution_page() = default;

// Reached from clicks alone, since a setChecked in code emits no clicked. The pattern combo serves
// the association chart and the settings button the cold and hot one.
void distribution_page::set_kind(bool association) {
    b_fbd_lwr->setEnabled(!association);
    cb_fbd->setEnabled(association);
    refresh_fbd();
}

// Draws first, because a refused game must be reported before the bars are set, and because both
// ranges read the grid that the drawing has used.
void distribution_page::on_show() {
    if (!refresh_fbd()) {
        notify(distribution_refused_text);
        return;
    }
    {
        // Without the blocker the new range and value would reach the scroll handler, which moves
        // the data cursor and draws the chart again.
        const QSignalBlocker quiet(sb_fbd_v);
        sb_fbd_v->setRange(1, std::max(1, working_draw_data.RecordCount()));
        sb_fbd_v->setValue(grid().top_record);
    }
    update_horizontal_range();
    if (isVisible()) sb_fbd_h->setFocus();
}

void distribution_page::update_horizontal_range() {
    // The bar covers the part of the grid that does not fit, plus 30: a grid 900 wide in a picture
    // 640 wide gives 1..290. A grid of 500 gives -110, and the bar stays at 1..1.
    const int room = grid().total_width - i_fbd->width() + 30;
    const QSignalBlocker quiet(sb_fbd_h);
    sb_fbd_h->setRange(1, std::max(1, room));
}

bool distribution_page::refresh_fbd() {
    // A call that arrives while a drawing is under way returns at once and reports success; the
    // outer call finishes the image.
    if (drawing_) return true;
    if (!distribution_chart_fits(main_min, main_max)) {
        // A refused game also loses the old image, so the chart of the previous game does not stay
        // on the page.
        i_fbd->image = QImage();
        i_fbd->update();
        return false;
    }
    drawing_ = true;
    const QSize size = i_fbd->size();
    // At least one pixel each way, because Qt cannot paint on a null image, which a zero size
    // would give.
    i_fbd->image = QImage(std::max(size.width(), 1), std::max(size.height(), 1), QImage::Format_RGB32);
    i_fbd->image.fill(Qt::white);
    {
        // The canvas lives in this inner block, so it is finished with the image before the
        // picture is told to repaint.
        qt_canvas canvas(i_fbd->image);
        const distribution_view view{rb_fbd_lwr->isChecked() ? distribution_kind::heat : distribution_kind::association,
                                     cb_fbd->currentIndex(), frame_.display_mode(), size.width(), size.height()};
        draw_distribution_chart(grid(), canvas, view);
        keep_painted_grids(i_fbd, canvas);
    }
    i_fbd->update();
    drawing_ = false;
    return true;
}

// Asks for new limits starting from the current ones, checks them, puts them in force and then
// stores them. Cancelling or a fault in the triple leaves everything as it was.
void distribution_page::cold_hot_click() {
    if (!ask_cold_hot) return;
    const cold_hot_triple now{lwr_settings[0], lwr_settings[1], lwr_settings[2]};
    const std::optional<cold_hot_triple> values = ask_cold_hot(now);
    if (!values) return;
    // The dialog refuses these already; a caller that did not is refused here.
    if (const std::string fault = lwr_triple_fault(*values); !fault.empty()) {
        notify(fault);
        return;
    }
    for (std::size_t k = 0; k < 3; ++k) lwr_settings[k] = (*values)[k];
    try {
        // A failed write is reported but not undone: the new limits are already in lwr_settings
        // and count for the redraw below.
        write_cold_hot_registry(registry_path.empty() ? user_registry_path() : registry_path, *values);
    } catch (const error& e) {
        notify(e.what());
    }
    refresh_fbd();
}

void distribution_page::press(QPoint local, QPoint global, Qt::MouseButton button) {
    if (frame_.grid(false) == nullptr || !distribution_chart_fits(main_min, main_max)) return;
    t_s_grid& g = grid();
    const auto [col, row] = g.CellAt({local.x(), local.y()});
    // A negative column or row means the press hit no cell.
    if (col < 0 || row < 0) return;
    const QPoint at = global + QPoint(5, 0);
    // The marking row is recognised by the text in its first column, not by its position, so a
    // change of that text has to be made here too.
    if (g.GetCellText(0, row) == "选号区") {
        if (button == Qt::RightButton) {
            pm2->popup(at);
            return;
        }
        // Two columns stand before the numbers, so column 2 is main_min; with main_min 1, column 7
        // marks number 6. A press in the first two columns changes no mark.
        if (col >= 2) distribution_toggle_mark(g, col - 2 + main_min);
        refresh_fbd();
        return;
    }
    if (button == Qt::LeftButton) {
        // Turns a grid row into a record number: with 2 fixed rows and top record 101, row 5 is
        // record 104.
        g.highlight_record = row - g.fixed_rows + g.top_record;
        refresh_fbd();
    } else if (button == Qt::RightButton && frame_.open_pm1) {
        frame_.open_pm1(at);
    }
}

void distribution_page::clear_selection() {
    if (frame_.grid(false) == nullptr) return;
    distribution_clear_marks(grid());
    refresh_fbd();
}

void distribution_page::import_selection() {
    if (frame_.grid(false) != nullptr && distribution_chart_fits(main_min, main_max)) {
        // A returned message means there is something to tell the user, and the chart is not
        // redrawn; no message means the chart has to show the new prediction row.
        if (const auto message = import_distribution_selection(grid()))
            notify(*message);
        else
            refresh_fbd();
    }
    if (send_data_changed) send_data_changed();
}

void distribution_page::clear_prediction() {
    // Nothing follows when no prediction row was deleted. Otherwise the omission pages are told
    // before the chart is redrawn and the views are notified.
    if (!clear_prediction_row()) return;
    if (prediction_cleared) prediction_cleared();
    refresh_fbd();
    if (send_data_changed) send_data_changed();
}

void distribution_page::wheel_step(int delta) {
    if (delta == 0) return;
    // One record per call whatever the size of delta, so 240 moves as far as 120. Setting the
    // bar's value runs the scroll handler, which moves the cursor and redraws; at either end the
    // value stays and nothing is drawn.
    sb_fbd_v->setValue(sb_fbd_v->value() + (delta < 0 ? 1 : -1));
}

void distribution_page::scroll_tick() {
    // The shared scroll state decides whether this tick moves and in which direction; the step
    // goes through the bar, so its limits hold here too.
    if (frame_.scrolling().tick(*t_redfbd_scroll, frame_.page_active()))
        sb_fbd_v->setValue(sb_fbd_v->value() + (frame_.scrolling().forward() ? 1 : -1));
    if (frame_.scroll_marks_changed) frame_.scroll_marks_changed();
}

}  // namespace luvaro
