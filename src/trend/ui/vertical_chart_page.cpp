/*
 * Lets the user pick a chart in a tree, draws it over a range of issues and edits the chart system
 * behind it. Picking a chart node sets cur_grid_index and calls refresh(), which fills chart_ and
 * the grid; draw() then paints both into the image the picture widget shows. Scrolling and
 * resizing repaint through draw() without evaluating the chart again. Menu actions turn the stored
 * click point into an item through the grid and chart_. nodes_ and node_items_ run in parallel and
 * are rebuilt together by fill_tv_grid(), so a node number taken before a refill may name another
 * node after it.
 */
#include "trend/ui/vertical_chart_page.h"

#include <QActionGroup>
#include <QApplication>
#include <QDateTime>
#include <QStandardPaths>
#include <QClipboard>
#include <QGuiApplication>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

#include "analysis/ui/tf_zbpx.h"
#include "analysis/ui/tf_zbpxz.h"
#include "combination/combination_globals.h"
#include "combination/condition_door.h"
#include "combination/condition_tables.h"
#include "combination/ui/check_lists.h"
#include "combination/ui/custom_conditions_page.h"
#include "combination/ui/result_tools_dialogs.h"
#include "combination/ui/tf_zh.h"
#include "combination/ui/value_pickers.h"
#include "platform/ui/scroll_bars.h"
#include "trend/chart_picks.h"
#include "trend/indicator_trend.h"
#include "combination/ui/tf_text.h"
#include "combination/combination_builder.h"
#include "trend/chart_selection.h"
#include "trend/ui/chart_selection_dialogs.h"
#include "controls/ui/qt_canvas.h"
#include "data/data_globals.h"
#include "trend/ui/chart_editor_dialogs.h"
#include "platform/errors.h"
#include "platform/notifier.h"
#include "platform/ui/text_list_model.h"
#include "platform/ui/typed_box.h"
#include "platform/ui/workbook_export.h"
#include "shell/chart_system.h"
#include "trend/chart_export.h"

namespace luvaro {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// ---------------------------------------------------------------- picture

vertical_chart_picture::vertical_chart_picture(QWidget* parent) : QWidget(parent) {
    setObjectName("i_ver_zsd");
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(100, 100);
    // Without tracking, Qt sends move events only while a button is held, and the help text would
    // not follow the pointer.
    setMouseTracking(true);
}

void vertical_chart_picture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The image can be null before the first drawing or smaller than the widget during a resize,
    // so the whole area is painted white first.
    p.fillRect(rect(), Qt::white);
    if (!image.isNull()) p.drawImage(0, 0, image);
}

void vertical_chart_picture::mousePressEvent(QMouseEvent* e) {
    // The right button is reported on the press, which opens the menu. Its release is emitted too,
    // and picture_release() ignores it.
    if (e->button() == Qt::RightButton) emit right_clicked(e->position().toPoint(), e->globalPosition().toPoint());
    QWidget::mousePressEvent(e);
}

void vertical_chart_picture::mouseReleaseEvent(QMouseEvent* e) {
    emit released(e->position().toPoint(), e->button());
    QWidget::mouseReleaseEvent(e);
}

void vertical_chart_picture::mouseMoveEvent(QMouseEvent* e) {
    emit moved(e->position().toPoint());
    QWidget::mouseMoveEvent(e);
}

void vertical_chart_picture::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    emit resized();
}

// ---------------------------------------------------------------- page

vertical_chart_page::vertical_chart_page(vertical_chart_frame frame, QWidget* parent)
    : QWidget(parent),
      p_ver_zsd_ifshow(new QPushButton(QStringLiteral("<<"), this)),
      p_ver_zsd_control(new QWidget(this)),
      b_ver_zsd_larger(new QPushButton(QStringLiteral("放大"), p_ver_zsd_control)),
      b_ver_zsd_smaller(new QPushButton(QStringLiteral("缩小"), p_ver_zsd_control)),
      b_ver_zsd_refresh(new QPushButton(QStringLiteral("刷新"), p_ver_zsd_control)),
      gb_ver_zsd(new QGroupBox(p_ver_zsd_control)),
      m_ver_zsd_help(new QPlainTextEdit(gb_ver_zsd)),
      i_ver_zsd(new vertical_chart_picture(this)),
      l_ver_zsd_empty(new QLabel(QStringLiteral("还没有图表。单击左边的“设置”按钮（或在图表列表上单击右键），"
                                                "选择“添加图表”，就可以在这里看到它的走势。"),
                                 i_ver_zsd)),
      sb_ver_zsd_v(new page_scroll_bar(Qt::Vertical, this)),
      sb_ver_zsd_h(new page_scroll_bar(Qt::Horizontal, this)),
      gb_tv_grid(new QGroupBox(p_ver_zsd_control)),
      tv_grid(new QTreeWidget(gb_tv_grid)),
      b_ver_zsd_set(new QPushButton(QStringLiteral("设置"), gb_tv_grid)),
      b_tv_grid_gx(new QPushButton(QStringLiteral("更新"), gb_tv_grid)),
      frame_(std::move(frame)) {
    setObjectName("ver_zsd_page");
    p_ver_zsd_ifshow->setObjectName("p_ver_zsd_ifshow");
    // the arrows inside the button's bevel, whichever way they point
    p_ver_zsd_ifshow->setFixedWidth(std::max(17, p_ver_zsd_ifshow->fontMetrics().horizontalAdvance(">>") + 10));
    p_ver_zsd_ifshow->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    p_ver_zsd_control->setObjectName("p_ver_zsd_control");
    p_ver_zsd_control->setFixedWidth(216);
    b_ver_zsd_larger->setObjectName("b_ver_zsd_larger");
    b_ver_zsd_smaller->setObjectName("b_ver_zsd_smaller");
    b_ver_zsd_refresh->setObjectName("b_ver_zsd_refresh");
    b_ver_zsd_refresh->hide();
    gb_ver_zsd->setObjectName("gb_ver_zsd");
    m_ver_zsd_help->setObjectName("m_ver_zsd_help");
    m_ver_zsd_help->setReadOnly(true);
    l_ver_zsd_empty->setObjectName("l_ver_zsd_empty");
    l_ver_zsd_empty->setWordWrap(true);
    l_ver_zsd_empty->setAlignment(Qt::AlignCenter);
    // Hidden until refresh() finds a chart system without charts and shows it.
    l_ver_zsd_empty->hide();
    {
        auto* l = new QVBoxLayout(i_ver_zsd);
        l->setContentsMargins(24, 24, 24, 24);
        l->addWidget(l_ver_zsd_empty);
    }
    sb_ver_zsd_v->setObjectName("sb_ver_zsd_v");
    sb_ver_zsd_h->setObjectName("sb_ver_zsd_h");
    // The horizontal bar counts pixels, since draw() hands its value to the grid as scroll_x. The
    // vertical bar counts draw records, which is why their steps differ.
    sb_ver_zsd_h->setSingleStep(10);
    sb_ver_zsd_h->setPageStep(30);
    sb_ver_zsd_v->setPageStep(10);
    sb_ver_zsd_v->setRange(0, 0);
    sb_ver_zsd_h->setRange(0, 0);

    // The window's issue combos sit in the range box; an issue may be typed.
    for (QComboBox* c : {frame_.from, frame_.to}) {
        // The box becomes the Qt parent of the combos and deletes them with itself, so the
        // pointers in frame_ must not be used once this page is gone.
        c->setParent(gb_ver_zsd);
        c->setEditable(true);
        // Typed text must not become a new row: row r - 1 stands for record r, and
        // check_typed_issue() counts on that.
        c->setInsertPolicy(QComboBox::NoInsert);
        declare_text_box(c, "期号");
        // setParent() hides a widget, so each combo has to be shown again.
        c->show();
    }
    {
        auto* l = new QVBoxLayout(gb_ver_zsd);
        // one above the other: an issue needs the box's whole width
        l->addWidget(frame_.from);
        l->addWidget(new QLabel(QStringLiteral("<=区域<="), gb_ver_zsd), 0, Qt::AlignHCenter);
        l->addWidget(frame_.to);
        l->addWidget(m_ver_zsd_help, 1);
    }
    {
        auto* l = new QVBoxLayout(p_ver_zsd_control);
        l->setContentsMargins(2, 2, 2, 2);
        auto* zoom = new QHBoxLayout;
        zoom->addWidget(b_ver_zsd_larger);
        zoom->addWidget(b_ver_zsd_smaller);
        l->addLayout(zoom);
        l->addWidget(b_ver_zsd_refresh);
        l->addWidget(gb_tv_grid, 3);
        l->addWidget(gb_ver_zsd, 2);
    }
    gb_tv_grid->setObjectName("gb_tv_grid");
    tv_grid->setObjectName("tv_grid");
    tv_grid->setHeaderHidden(true);
    tv_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tv_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    b_ver_zsd_set->setObjectName("b_ver_zsd_set");
    b_tv_grid_gx->setObjectName("b_tv_grid_gx");
    {
        auto* l = new QVBoxLayout(gb_tv_grid);
        l->setContentsMargins(2, 2, 2, 2);
        l->addWidget(tv_grid, 1);
        auto* row = new QHBoxLayout;
        row->addWidget(b_ver_zsd_set);
        row->addWidget(b_tv_grid_gx);
        l->addLayout(row);
    }
    auto* main = new QWidget(this);
    {
        auto* g = new QGridLayout(main);
        g->setContentsMargins(0, 0, 0, 0);
        g->setSpacing(0);
        g->addWidget(i_ver_zsd, 0, 0);
        g->addWidget(sb_ver_zsd_v, 0, 1);
        g->addWidget(sb_ver_zsd_h, 1, 0);
    }
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The arrow button lies beside the panel and not in it, so it can still be clicked to bring
    // the panel back after ifshow_click() has hidden it.
    layout->addWidget(p_ver_zsd_ifshow);
    layout->addWidget(p_ver_zsd_control);
    layout->addWidget(main, 1);

    scroll_timer_ = new qt_scroll_timer(this);
    t_ver_zsd = scroll_timer_->timer;
    t_ver_zsd->setObjectName("t_ver_zsd");
    build_menu();
    // A function and not a fixed path: excel1Click() calls it at each export, so the name carries
    // the time of that export to the second. A missing documents folder falls back to the home
    // folder.
    workbook_path = [] {
        QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();
        const QString name = "指标数据-" + QDateTime::currentDateTime().toString("yyyyMMdd-hhmmss") + ".xlsx";
        return QDir(folder).filePath(name).toStdString();
    };
    build_tree_menu();
    hint = new Tf_hint(this);

    connect(b_ver_zsd_refresh, &QPushButton::clicked, this, &vertical_chart_page::refresh);
    connect(b_ver_zsd_larger, &QPushButton::clicked, this, &vertical_chart_page::larger_click);
    connect(b_ver_zsd_smaller, &QPushButton::clicked, this, &vertical_chart_page::smaller_click);
    connect(p_ver_zsd_ifshow, &QPushButton::clicked, this, &vertical_chart_page::ifshow_click);
    // The bar's position is the number of the first record shown. The working data's current
    // record follows it, except at position 0, the value of an empty range, which is no record.
    connect(sb_ver_zsd_v, &QScrollBar::valueChanged, this, [this](int position) {
        grid().top_record = position;
        draw();
        if (position >= 1 && position <= working_draw_data.RecordCount()) working_draw_data.SetRecNo(position);
    });
    connect(sb_ver_zsd_h, &QScrollBar::valueChanged, this, [this] { draw(); });
    connect(i_ver_zsd, &vertical_chart_picture::resized, this, [this] { draw(); });
    connect(i_ver_zsd, &vertical_chart_picture::released, this,
            [this](QPoint local, Qt::MouseButton button) {
                picture_release({local.x(), local.y()}, button, i_ver_zsd->mapToGlobal(local));
            });
    connect(i_ver_zsd, &vertical_chart_picture::moved, this,
            [this](QPoint local) { picture_move({local.x(), local.y()}); });
    // Stores the click point before the menu opens, because the menu's handlers ask clicked_item()
    // for the item under it. The three display items take their ticks from that item, or are
    // cleared when the click hit none.
    connect(i_ver_zsd, &vertical_chart_picture::right_clicked, this, [this](QPoint local, QPoint global) {
        ver_zsd_click_point = {local.x(), local.y()};
        const std::int32_t m = clicked_item();
        const titem_data_info* it =
            m >= 0 && static_cast<std::size_t>(m) < grid().items.size() ? &grid().items[static_cast<std::size_t>(m)] : nullptr;
        n_ver_zsd_ylz->setChecked(it != nullptr && it->bln_ylz);
        n_ver_zsd_zx->setChecked(it != nullptr && it->bln_zx);
        n_ver_zsd_cyli->setChecked(it != nullptr && it->bln_cyli);
        pm_ver_zsd->popup(global);
    });
    for (QComboBox* c : {frame_.from, frame_.to}) {
        // Only the user's choice acts: the window's refills set the index too.
        connect(c, &QComboBox::activated, this, [this, c] {
            mark_box(c, QString());  // a listed issue is always one of the history
            range_change();
        });
        // editingFinished comes on Enter and again when the box loses focus, so
        // check_typed_issue() has to cope with being called twice for the same text.
        connect(c->lineEdit(), &QLineEdit::editingFinished, this, [this, c] { check_typed_issue(c); });
    }
    connect(t_ver_zsd, &QTimer::timeout, this, &vertical_chart_page::scroll_tick);
    // While the tree is being refilled, nodes_ and node_items_ do not match its rows, so changes
    // of the current item are ignored until fill_tv_grid() is done.
    connect(tv_grid, &QTreeWidget::currentItemChanged, this, [this] {
        if (!filling_tree_) tv_gridChange();
    });
    connect(tv_grid, &QWidget::customContextMenuRequested, this,
            [this](QPoint at) { pm_ver_zsd_set->popup(tv_grid->viewport()->mapToGlobal(at)); });
    connect(b_ver_zsd_set, &QPushButton::clicked, this,
            [this] { pm_ver_zsd_set->popup(b_ver_zsd_set->mapToGlobal(QPoint(0, b_ver_zsd_set->height()))); });
    connect(b_tv_grid_gx, &QPushButton::clicked, this, &vertical_chart_page::b_tv_grid_gxClick);
}

vertical_chart_page::~vertical_chart_page() = default;

void vertical_chart_page::build_menu() {
    pm_ver_zsd = new QMenu(this);
    pm_ver_zsd->setObjectName("pm_ver_zsd");
    const auto item = [](QMenu* m, const char* name, const char* caption) {
        QAction* a = m->addAction(caption);
        a->setObjectName(name);
        return a;
    };
    mi_ver_zsd_start = item(pm_ver_zsd, "mi_ver_zsd_start", "开始滚动");
    mi_ver_zsd_stop = item(pm_ver_zsd, "mi_ver_zsd_stop", "停止滚动");
    // These two are in no action group, so a click toggles only the clicked item, even one that
    // was already ticked. sync_scroll_marks() puts both right from the scroll state.
    for (QAction* a : {mi_ver_zsd_start, mi_ver_zsd_stop}) a->setCheckable(true);
    mi_ver_zsd_stop->setChecked(true);
    QMenu* direction = pm_ver_zsd->addMenu("滚动方向");
    // An action group is exclusive by default, so choosing one direction unticks the other without
    // further code.
    auto* direction_group = new QActionGroup(direction);
    mi_ver_zsd_down = item(direction, "mi_ver_zsd_down", "向下滚动");
    mi_ver_zsd_up = item(direction, "mi_ver_zsd_up", "向上滚动");
    for (QAction* a : {mi_ver_zsd_down, mi_ver_zsd_up}) {
        a->setCheckable(true);
        direction_group->addAction(a);
    }
    mi_ver_zsd_down->setChecked(true);
    QMenu* speed = pm_ver_zsd->addMenu("滚动速度");
    auto* speed_group = new QActionGroup(speed);
    const char* const names[4] = {"mi_ver_zsd_slow", "mi_ver_zsd_mid", "mi_ver_zsd_quick", "mi_ver_zsd_veryquick"};
    const char* const captions[4] = {"慢速", "中速", "快速", "特快"};
    for (int i = 0; i < 4; ++i) {
        mi_ver_zsd_speed[i] = item(speed, names[i], captions[i]);
        mi_ver_zsd_speed[i]->setCheckable(true);
        speed_group->addAction(mi_ver_zsd_speed[i]);
        connect(mi_ver_zsd_speed[i], &QAction::triggered, this, [this, i] {
            // The menu index is cast to scroll_speed, so the order of the names above has to
            // follow that enum. The timer is handed over only while the page is active; otherwise
            // null is passed and the timer is not touched.
            scroll_.set_speed(static_cast<scroll_speed>(i), frame_.page_active() ? scroll_timer_ : nullptr);
        });
    }
    mi_ver_zsd_speed[0]->setChecked(true);
    pm_ver_zsd->addSeparator();
    mi_ver_zsd_larger = item(pm_ver_zsd, "mi_ver_zsd_larger", "放大");
    mi_ver_zsd_smaller = item(pm_ver_zsd, "mi_ver_zsd_smaller", "缩小");
    pm_ver_zsd->addSeparator();
    n_verzsd_hint = item(pm_ver_zsd, "n_verzsd_hint", "查看提示");
    n_verzsd_zbcode = item(pm_ver_zsd, "n_verzsd_zbcode", "查看指标代码");
    excel1 = item(pm_ver_zsd, "excel1", "导出数据至Excel");
    pm_ver_zsd->addSeparator();
    n_ver_zsd_zq = item(pm_ver_zsd, "n_ver_zsd_zq", "转至过滤");
    mi_ver_zsd_zbpx = item(pm_ver_zsd, "mi_ver_zsd_zbpx", "指标剖析");
    n_ver_zsd_addpredict = item(pm_ver_zsd, "n_ver_zsd_addpredict", "添加预测区");
    n_ver_zsd_clearpredict = item(pm_ver_zsd, "n_ver_zsd_clearpredict", "清除预测区");
    n_xhq_gl_hint = item(pm_ver_zsd, "n_xhq_gl_hint", "选号区过滤提示");
    n_xhq_gl_hint->setCheckable(true);
    n_xhq_gl_hint->setChecked(true);
    pm_ver_zsd->addSeparator();
    n_ver_zsd_ylz = item(pm_ver_zsd, "n_ver_zsd_ylz", "显示遗漏值");
    n_ver_zsd_zx = item(pm_ver_zsd, "n_ver_zsd_zx", "显示折线");
    n_ver_zsd_cyli = item(pm_ver_zsd, "n_ver_zsd_cyli", "显示遗漏柱形条");
    for (QAction* a : {n_ver_zsd_ylz, n_ver_zsd_zx, n_ver_zsd_cyli}) {
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, a] { toggle_click(a); });
    }
    connect(mi_ver_zsd_start, &QAction::triggered, this, [this] {
        scroll_.start(frame_.page_active() ? scroll_timer_ : nullptr);
        sync_scroll_marks();
    });
    connect(mi_ver_zsd_stop, &QAction::triggered, this, [this] {
        scroll_.stop(frame_.page_active() ? scroll_timer_ : nullptr);
        sync_scroll_marks();
    });
    connect(mi_ver_zsd_down, &QAction::triggered, this, [this] { scroll_.set_forward(true); });
    connect(mi_ver_zsd_up, &QAction::triggered, this, [this] { scroll_.set_forward(false); });
    // The zoom items click the panel's buttons, so menu and button share one path.
    connect(mi_ver_zsd_larger, &QAction::triggered, b_ver_zsd_larger, &QPushButton::click);
    connect(mi_ver_zsd_smaller, &QAction::triggered, b_ver_zsd_smaller, &QPushButton::click);
    connect(n_verzsd_hint, &QAction::triggered, this, &vertical_chart_page::hint_click);
    connect(n_verzsd_zbcode, &QAction::triggered, this, &vertical_chart_page::n_verzsd_zbcodeClick);
    connect(excel1, &QAction::triggered, this, &vertical_chart_page::excel1Click);
    connect(mi_ver_zsd_zbpx, &QAction::triggered, this, &vertical_chart_page::mi_ver_zsd_zbpxClick);
    connect(n_ver_zsd_addpredict, &QAction::triggered, this, &vertical_chart_page::n_ver_zsd_addpredictClick);
    connect(n_ver_zsd_clearpredict, &QAction::triggered, this, &vertical_chart_page::n_ver_zsd_clearpredictClick);
    connect(n_ver_zsd_zq, &QAction::triggered, this, &vertical_chart_page::n_ver_zsd_zqClick);
    connect(n_xhq_gl_hint, &QAction::triggered, this, &vertical_chart_page::n_xhq_gl_hintClick);
}

// Handles a left or middle click in the chart. A click on a row that shows a draw moves the
// highlight there and ends. On other rows only the left button goes on, to the selection row,
// where a pick may open the filter window and a dropped pick may close it.
void vertical_chart_page::picture_release(point_i at, Qt::MouseButton button, QPoint global) {
    if (button != Qt::LeftButton && button != Qt::MiddleButton) return;
    // the arrow keys scroll the chart sideways after a click into it
    if (button == Qt::LeftButton && isVisible()) sb_ver_zsd_h->setFocus();
    // grid(false) returns null while the grid has not been built, whereas grid() is used as a
    // reference. The test therefore has to come before the first call of grid().
    if (frame_.grid(false) == nullptr) return;
    t_s_grid& g = grid();
    const auto [col, row] = g.CellAt(at);
    if (col < 0 || row < 0) return;
    const std::string first_cell = g.GetCellText(0, row);
    if (const std::optional<std::int32_t> record = vertical_clicked_draw(first_cell, row, g.fixed_rows, g.top_record)) {
        g.highlight_record = *record;
        draw();
        return;
    }
    if (button != Qt::LeftButton) return;
    const selection_click done = click_selection_row(g, chart_, col, row, frame_.tz, selected_chart_name());
    Tf_xhq_to_gl& hint_window = xhq_to_gl_window();
    if (done.what == selection_click::effect::dropped && n_xhq_gl_hint->isChecked()) hint_window.close();
    if (!done.message.empty()) notify(done.message);
    if (done.what == selection_click::effect::picked) {
        // another indicator: the values typed for the last one do not fit it
        if (done.formula != hint_window.formula) hint_window.e_qz->clear();
        // The pick is stored in the window even when 选号区过滤提示 is unticked; the tick decides only
        // whether the window is shown.
        hint_window.formula = done.formula;
        hint_window.cond_name = done.cond_name;
        hint_window.clicked_value = done.clicked_value;
    }
    if (done.redraw) draw();
    if (done.what == selection_click::effect::picked && n_xhq_gl_hint->isChecked()) {
        // The offset keeps the window from opening right under the pointer and covering the
        // clicked cell.
        hint_window.move(global + QPoint(10, 18));
        hint_window.e_zb->setText(q(hint_window.cond_name + "  " + hint_window.formula));
        // With the cursor at the start, a text longer than the box shows its beginning, which is
        // the condition's name.
        hint_window.e_zb->setCursorPosition(0);
        hint_window.show();
        hint_window.raise();
    }
}

void vertical_chart_page::n_xhq_gl_hintClick() {
    if (!n_xhq_gl_hint->isChecked()) xhq_to_gl_window().close();
}

// Returns null when nothing or a class heading is selected. Otherwise the pointer leads into
// chart_system itself, so use it at once and do not keep it across a change of the charts.
const std::string* vertical_chart_page::selected_chart_name() const {
    const std::int32_t k = selected_node();
    if (k < 0 || static_cast<std::size_t>(k) >= nodes_.size() || !nodes_[static_cast<std::size_t>(k)].is_chart())
        return nullptr;
    return &chart_system->grids[static_cast<std::size_t>(nodes_[static_cast<std::size_t>(k)].chart_index)].str_grid_mm;
}

// Passes the clicked item to the filter conditions. filter_plan_of() decides the way: nothing, a
// refusal with its message, the whole formula at once, or one of two dialogs that ask for details
// first. Both dialogs must end with 1, or no condition is added.
void vertical_chart_page::n_ver_zsd_zqClick() {
    const std::int32_t m = clicked_item();
    if (m < 0 || static_cast<std::size_t>(m) >= grid().items.size()) return;
    const item_filter_plan plan = filter_plan_of(grid().items[static_cast<std::size_t>(m)], selected_chart_name());
    using route = item_filter_plan::route;
    switch (plan.how) {
        case route::none: return;
        case route::refused: notify(plan.message); return;
        case route::whole_formula:
            if (f_zh != nullptr) f_zh->addforselfzb(plan.code, plan.name);
            return;
        case route::number_group: {
            Tf_sjq_selfcond& d = sjq_selfcond_dialog();
            QStringList numbers, counts;
            for (const std::string& n : plan.numbers) numbers << q(n);
            for (const std::string& c : plan.hit_counts) counts << q(c);
            fill_check_list(d.clb_hm, numbers);
            fill_check_list(d.clb_gs, counts);
            d.parts = plan.parts;
            d.e_caption->setText(q(plan.name));
            if (d.exec() != 1) return;
            std::vector<std::int32_t> ticked;
            // The row index itself goes into the condition, not the caption shown in that row, so
            // the order of plan.hit_counts matters.
            for (int r : ticked_rows(d.clb_gs)) ticked.push_back(r);
            const bool tolerant = d.cb_selfcondrc->isChecked();
            take_formula_condition(condition_list::main_formulas, {d.cond_name, d.cond_code, tolerant, ticked});
            return;
        }
        case route::value_list: {
            Tf_xtqz& picker = xtqz_dialog();
            picker.e_zbmm->setText(q(plan.name));
            QStringList entries;
            for (const std::string& e : plan.entries) entries << q(e);
            picker.fill(entries);
            if (f_zbpxz != nullptr) f_zbpxz->close();
            picker.zb_code = plan.code;
            if (picker.exec() != 1) return;
            const std::string name = picker.e_zbmm->text().toStdString();
            const std::vector<int> rows = ticked_rows(picker.cb_xtqz);
            // The ticked rows are positions in plan.entries. plan_allowed_values() turns them into
            // values, so the picker has to list the entries in the plan's order.
            const std::vector<std::int32_t> values = plan_allowed_values(plan, rows);
            const bool tolerant = picker.cb_xtqz_rc->isChecked();
            take_formula_condition(condition_list::main_formulas, {name, plan.code, tolerant, values});
            return;
        }
    }
}

// Shows the note of the item under the pointer in the help box. A pointer outside the cells, or in
// a column of no item, leaves the last text standing.
void vertical_chart_page::picture_move(point_i at) {
    if (frame_.grid(false) == nullptr) return;
    const auto [col, row] = grid().CellAt(at);
    if (col < 0 || row < 0) return;
    const std::int32_t m = vertical_item_at_column(chart_, col);
    if (m < 0 || m >= static_cast<std::int32_t>(chart_item_slots) || cur_grid_index < 0 ||
        cur_grid_index >= static_cast<std::int32_t>(chart_slots))
        return;
    // The item's position in chart_ is used as its slot in the chart system, so both have to keep
    // the items in the same order.
    const std::string& note =
        chart_system->grids[static_cast<std::size_t>(cur_grid_index)].items[static_cast<std::size_t>(m)].str_note;
    m_ver_zsd_help->setPlainText(q(vertical_item_help(note)));
    QTextCursor caret = m_ver_zsd_help->textCursor();
    // characterCount() includes the closing paragraph mark, so the caret stays within the text: an
    // empty document counts 1 and gives min(1, 0) = 0, while two characters count 3 and give
    // min(1, 2) = 1.
    caret.setPosition(std::min(1, static_cast<int>(m_ver_zsd_help->document()->characterCount()) - 1));
    m_ver_zsd_help->setTextCursor(caret);
}

// Fills the analysis window's boxes with the clicked item's code and name and runs its handlers as
// if the user had pressed them. An item without an indicator code gets only a message.
void vertical_chart_page::mi_ver_zsd_zbpxClick() {
    const std::int32_t m = clicked_item();
    if (m < 0 || static_cast<std::size_t>(m) >= grid().items.size()) return;
    const titem_data_info& it = grid().items[static_cast<std::size_t>(m)];
    const std::optional<chart_item_code> c = item_code_of(it);
    if (!c) {
        notify(not_an_indicator_text);
        return;
    }
    if (f_zbpx == nullptr) return;
    const std::int32_t k = selected_node();
    const bool chart_node = k >= 0 && static_cast<std::size_t>(k) < nodes_.size() && nodes_[static_cast<std::size_t>(k)].is_chart();
    const std::string* chart_name =
        chart_node ? &chart_system->grids[static_cast<std::size_t>(nodes_[static_cast<std::size_t>(k)].chart_index)].str_grid_mm
                   : nullptr;
    f_zbpx->e_yyzb->setText(q(c->code));
    f_zbpx->e_zbmm->setText(q(item_indicator_name(it, chart_name)));
    f_zbpx->me_zbqzfrom->clear();
    f_zbpx->me_zbqzto->clear();
    f_zbpx->rb_yyzb->setChecked(true);
    // setChecked() from code does not emit clicked, so the radio button's handler is called by
    // hand, before the 确定 handler.
    f_zbpx->rb_yyzbClick();
    f_zbpx->b_okClick();
}

void vertical_chart_page::n_ver_zsd_addpredictClick() {
    Tf_addpredict& d = addpredict_dialog();
    d.e_zh->clear();
    if (d.exec() == 1) {
        d.write_prediction();
        if (send_data_changed) send_data_changed();
    }
    // Runs after a cancelled dialog as well. It rebuilds the issue lists from the records, so a
    // written prediction row finds its place in them.
    reset_range();
}

void vertical_chart_page::n_ver_zsd_clearpredictClick() {
    // False ends the handler before anything else is told of a change or the range is reset.
    if (!clear_prediction_row()) return;
    if (send_data_changed) send_data_changed();
    reset_range();
}

void vertical_chart_page::build_tree_menu() {
    pm_ver_zsd_set = new QMenu(this);
    pm_ver_zsd_set->setObjectName("pm_ver_zsd_set");
    // slot is a template parameter, so the helper takes both a member function of the page and a
    // lambda. The lambdas are used where one handler serves two directions.
    const auto item = [this](const char* name, const char* caption, auto slot) {
        QAction* a = pm_ver_zsd_set->addAction(caption);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    using P = vertical_chart_page;
    mi_addgrid = item("mi_addgrid", "添加图表", &P::mi_addgridClick);
    mi_modifygrid = item("mi_modifygrid", "修改图表", &P::mi_modifygridClick);
    mi_deletegrid = item("mi_deletegrid", "删除图表", &P::mi_deletegridClick);
    pm_ver_zsd_set->addSeparator();
    n_tv_grid_up = item("n_tv_grid_up", "上移", [this] { move_chart_click(true); });
    n_tv_grid_down = item("n_tv_grid_down", "下移", [this] { move_chart_click(false); });
    pm_ver_zsd_set->addSeparator();
    mi_modifygridclass = item("mi_modifygridclass", "编辑图表类别", &P::mi_modifygridclassClick);
    pm_ver_zsd_set->addSeparator();
    n_savecurclass = item("n_savecurclass", "保存当前分类图表", &P::n_savecurclassClick);
    n_loadtbclass = item("n_loadtbclass", "加载分类图表", &P::n_loadtbclassClick);
    n_deleteltb = item("n_deleteltb", "删除当前分类图表", &P::n_deleteltbClick);
    n_ltbup = item("n_ltbup", "当前分类图表上移", [this] { move_class_click(true); });
    n_ltbdown = item("n_ltbdown", "当前分类图表下移", [this] { move_class_click(false); });
    pm_ver_zsd_set->addSeparator();
    n_savetbsys = item("n_savetbsys", "保存图表系统", &P::n_savetbsysClick);
    n_loadtbsys = item("n_loadtbsys", "载入图表系统", &P::n_loadtbsysClick);
    pm_ver_zsd_set->addSeparator();
    mi_writegridback = item("mi_writegridback", "保存修改并写回文件", &P::mi_writegridbackClick);
}

// A click on a checkable item has already flipped its own mark, and a tick can stop the scrolling
// without any click. Both marks are therefore set from scroll_ and not from each other.
void vertical_chart_page::sync_scroll_marks() {
    mi_ver_zsd_start->setChecked(scroll_.started());
    mi_ver_zsd_stop->setChecked(!scroll_.started());
}

void vertical_chart_page::scroll_tick() {
    // The bar limits the value to its range. At either end the value stays the same, no
    // valueChanged is emitted and nothing is redrawn.
    if (scroll_.tick(*scroll_timer_, frame_.page_active()))
        sb_ver_zsd_v->setValue(sb_ver_zsd_v->value() + (scroll_.forward() ? 1 : -1));
    sync_scroll_marks();
}

void vertical_chart_page::wheel_step(int delta) {
    if (delta == 0) return;
    // Only the sign of delta counts: -120 and -360 both move one record forward, and a positive
    // delta moves one back.
    sb_ver_zsd_v->setValue(sb_ver_zsd_v->value() + (delta < 0 ? 1 : -1));
}

// ---------------------------------------------------------------- refresh and drawing

void vertical_chart_page::on_show() {
    // the first chart of the tree until one is picked (selecting refreshes)
    if (selected_node() < 0 && node_items_.size() > 1) select_node(1);
    // Has to come before the bar is set: it fills chart_.items, which decides whether there is a
    // range at all, and the bar then takes top_record as it stands afterwards.
    refresh();
    const std::int32_t F = vertical_issue_record(frame_.from->currentText().toStdString());
    const std::int32_t T = vertical_issue_record(frame_.to->currentText().toStdString());
    {
        // Unblocked, setRange() could overwrite top_record before it is read below. Going from
        // 0..0 to 50..80, for example, lifts the value to 50, and the valueChanged handler would
        // store that 50 as the first record.
        const QSignalBlocker quiet(sb_ver_zsd_v);
        if (chart_.items.empty())
            sb_ver_zsd_v->setRange(0, 0);
        else
            sb_ver_zsd_v->setRange(std::min(F, T), std::max(F, T));
        sb_ver_zsd_v->setValue(grid().top_record);
    }
    if (isVisible()) sb_ver_zsd_v->setFocus();
}

// Evaluates the current chart over the issues in the two boxes, then draws it. It reads the boxes'
// text and not their index, and does not set the vertical bar's range for a filled chart;
// on_show() does that.
void vertical_chart_page::refresh() {
    const std::int32_t F = vertical_issue_record(frame_.from->currentText().toStdString());
    const std::int32_t T = vertical_issue_record(frame_.to->currentText().toStdString());
    static const tgrid_item no_chart{};
    // An index outside the charts in use stands for no chart. The empty item is static, so the
    // reference below stays valid without copying a whole chart.
    const bool charted = cur_grid_index >= 0 && cur_grid_index < std::min(chart_system->grid_count, chart_slots);
    const tgrid_item& shown = charted ? chart_system->grids[static_cast<std::size_t>(cur_grid_index)] : no_chart;
    l_ver_zsd_empty->setVisible(chart_system->grid_count <= 0);
    std::string message;
    chart_ = refresh_vertical_chart(grid(), shown, F > 0 ? F : 0, T > 0 ? T : 0, message);
    // Record 0 means that the issue was not found. Without both ends there is no range, so the
    // items go and the code below treats the page as having no chart.
    if (F == 0 || T == 0) chart_.items.clear();
    if (!message.empty()) notify(message);
    // With no chart nothing scrolls: no bar offers to (they keep their room,
    // so the picture's size does not change with the chart).
    sb_ver_zsd_v->setEnabled(!chart_.items.empty());
    if (chart_.items.empty()) {
        const QSignalBlocker quiet(sb_ver_zsd_v);
        sb_ver_zsd_v->setRange(0, 0);
    }
    draw();
    // An item with no columns is one that is not shown. The message gives the number that is: of 5
    // items with 2 dropped, it says 3.
    std::int32_t dropped = 0;
    for (const vertical_item& v : chart_.items) dropped += v.column_count == 0 ? 1 : 0;
    if (dropped > 0 && !chart_.items.empty())
        notify(QString::fromUtf8(vertical_too_wide_text)
                   .arg(static_cast<int>(chart_.items.size()) - dropped)
                   .toStdString());
}

void vertical_chart_page::draw() {
    // resizes before the window's first showing find no grid: nothing to draw yet
    if (drawing_ || frame_.grid(false) == nullptr) return;
    // Set for the whole drawing, so that a draw() started from within it returns at once and does
    // not replace the image being painted.
    drawing_ = true;
    const QSize size = i_ver_zsd->size();
    // A QImage of zero width or height is null and cannot be painted on, so each side is at least
    // 1.
    i_ver_zsd->image = QImage(std::max(size.width(), 1), std::max(size.height(), 1), QImage::Format_RGB32);
    i_ver_zsd->image.fill(Qt::white);
    grid().scroll_x = sb_ver_zsd_h->value();
    {
        qt_canvas canvas(i_ver_zsd->image);
        const vertical_draw_result r = draw_vertical_chart(grid(), chart_, canvas, frame_.cell_size, frame_.tz);
        (void)r;
        keep_painted_grids(i_ver_zsd, canvas);
    }
    // Computed after the drawing, from the grid's width at that point. With a total width of 1000
    // and a picture 620 wide, 1000 - 600 leaves 400 pixels to scroll; with a total of 500 the
    // negative result becomes 0.
    const int room = std::max(0, grid().total_width - (size.width() - 20));
    {
        const QSignalBlocker quiet(sb_ver_zsd_h);
        sb_ver_zsd_h->setRange(0, chart_.items.empty() ? 0 : room);
    }
    // enabled with a chart, even one that fits: a pick hands the keys to it
    sb_ver_zsd_h->setEnabled(!chart_.items.empty());
    i_ver_zsd->update();
    drawing_ = false;
}

void vertical_chart_page::larger_click() {
    frame_.cell_size = vertical_larger(frame_.cell_size);
    refresh();
}

void vertical_chart_page::smaller_click() {
    frame_.cell_size = vertical_smaller(frame_.cell_size);
    refresh();
}

void vertical_chart_page::ifshow_click() {
    // Read before the change: true means the panel is being hidden now, so the arrow turns to >>
    // to offer it again.
    const bool shown = p_ver_zsd_control->isVisible();
    p_ver_zsd_control->setVisible(!shown);
    p_ver_zsd_ifshow->setText(shown ? ">>" : "<<");
    draw();
}

// ---------------------------------------------------------------- the range

void vertical_chart_page::range_change() {
    // An end before the start sends the start back to the first issue. With the start at row 40
    // and the end set to row 25, the range becomes rows 0..25. The end is left as chosen.
    if (frame_.to->currentIndex() < frame_.from->currentIndex()) {
        const QSignalBlocker quiet(frame_.from);
        frame_.from->setCurrentIndex(0);
    }
    // Records count from 1, so 0 names none: the scroll position of the former range is not
    // carried into the new one.
    grid().top_record = 0;
    // The window refills the combos on every data change; a page not in
    // view waits for its showing.
    if (frame_.page_active()) on_show();
}

// Checks an issue typed into a combo and applies it. False means it was refused, and
// b_tv_grid_gxClick() stops on that.
bool vertical_chart_page::check_typed_issue(QComboBox* combo) {
    const std::string text = combo->currentText().toStdString();
    const std::int32_t r = vertical_issue_record(text);
    if (r == 0) {
        // refused where it was typed: the text stays, marked, told once;
        // the chart keeps the range in force
        const QString message = QString::fromUtf8(vertical_issue_missing_text).arg(combo->currentText());
        // The same refusal is already marked on the box, so the second editingFinished for one
        // typed text brings no second message.
        if (box_mark(combo) == message) return false;
        mark_box(combo, message);
        notify(message.toStdString());
        return false;
    }
    mark_box(combo, QString());
    // Record r sits in row r - 1, so record 57 is row 56. When that row is already current nothing
    // is recomputed, and merely leaving the box costs no redraw.
    if (combo->currentIndex() != r - 1) {
        combo->setCurrentIndex(r - 1);
        range_change();
    }
    return true;
}

// ---------------------------------------------------------------- the items

std::int32_t vertical_chart_page::clicked_item() const {
    // Gives the item at the last right click, or -1. An item owns whole columns, so the row plays
    // no part and a click on a heading serves as well as one on a draw.
    if (frame_.grid(false) == nullptr) return -1;
    const auto [col, row] = grid().CellAt(ver_zsd_click_point);
    (void)row;
    if (col < 0) return -1;
    return vertical_item_at_column(chart_, col);
}

void vertical_chart_page::toggle_click(QAction* which) {
    if (frame_.grid(false) == nullptr) return;
    const auto [col, row] = grid().CellAt(ver_zsd_click_point);
    (void)row;
    if (col < 0) return;
    const std::int32_t m = vertical_item_at_column(chart_, col);
    if (m >= 0 && cur_grid_index >= 0 && cur_grid_index < chart_slots) {
        // The flag is changed in the chart system, because refresh() evaluates from there.
        titem_data_info& it = chart_system->grids[static_cast<std::size_t>(cur_grid_index)].items[static_cast<std::size_t>(m)];
        bool& flag = which == n_ver_zsd_ylz ? it.bln_ylz : which == n_ver_zsd_zx ? it.bln_zx : it.bln_cyli;
        flag = !flag;
        // The action has toggled its own tick on the click; setting it from the stored flag keeps
        // the two from drifting apart.
        which->setChecked(flag);
        SaveGameChartSystem();
    }
    refresh();
}

void vertical_chart_page::hint_click() {
    const std::int32_t m = clicked_item();
    if (m < 0 || static_cast<std::size_t>(m) >= grid().items.size()) return;
    hint->m_hint->clear();
    hint->m_hint->appendPlainText(q(grid().items[static_cast<std::size_t>(m)].str_note));
    hint->exec();
}

void vertical_chart_page::n_verzsd_zbcodeClick() {
    const std::int32_t m = clicked_item();
    if (m < 0 || static_cast<std::size_t>(m) >= grid().items.size()) return;
    const std::optional<chart_item_code> c = item_code_of(grid().items[static_cast<std::size_t>(m)]);
    if (!c) {
        notify(not_an_indicator_text);
        return;
    }
    // The dialog is shared, so its captions are set before each use and its button caption is set
    // back after it.
    Tf_text& d = text_dialog();
    d.show_request({"指标代码显示", c->label, c->code, "复制代码"});
    const int result = d.exec();
    // What is copied is the text as it stands in the box when the dialog closes, including edits,
    // with blanks at both ends removed.
    if (const std::optional<std::string> typed = text_entry_answer(result, d.e_text->text().toStdString()))
        QGuiApplication::clipboard()->setText(QString::fromStdString(*typed).trimmed());
    // the dialog serves other callers with its usual caption
    d.show_request({d.windowTitle().toStdString(), d.l_text->text().toStdString(), d.e_text->text().toStdString(), "确定"});
}

void vertical_chart_page::excel1Click() {
    // Answering 否 does not cancel: it exports the one item under the last right click, and ends
    // quietly if there was none.
    const bool all = confirm("如果想导出当前图表中所有的子图数据，请选“是”;如果只导出当前子图，请选“否”？", "选择");
    std::vector<titem_data_info> items;
    if (all) {
        // the chart itself: a drawing that stopped at a faulty item keeps none
        if (cur_grid_index >= 0 && cur_grid_index < chart_system->grid_count) {
            const tgrid_item& chart = chart_system->grids[static_cast<std::size_t>(cur_grid_index)];
            // The stored count is limited before it becomes an iterator offset: a negative count
            // exports nothing, and one above the slots stops at the last slot.
            const auto count = static_cast<std::ptrdiff_t>(std::clamp(chart.chart_item_count, 0, chart_item_slots));
            items.assign(chart.items.begin(), chart.items.begin() + count);
        }
    } else {
        const std::int32_t m = clicked_item();
        if (m < 0 || static_cast<std::size_t>(m) >= grid().items.size()) return;
        items.push_back(grid().items[static_cast<std::size_t>(m)]);
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto rows = chart_export_rows(items, frame_.tz);
    // Override cursors stack, so this has to match the call above. It comes before the error
    // message so that the message does not appear under a wait cursor.
    QApplication::restoreOverrideCursor();
    if (!rows) {
        notify(rows.error());
        return;
    }
    export_workbook(long_work::chart_export, workbook_path(), chart_export_sheet, *rows);
}

// ---------------------------------------------------------------- the chart tree

void vertical_chart_page::fill_tv_grid() {
    // clear() deletes the tree items while node_items_ still points at them, so no handler may
    // look at the lists until they are rebuilt.
    filling_tree_ = true;
    tv_grid->clear();
    nodes_ = chart_tree_nodes(*chart_system);
    node_items_.clear();
    QTreeWidgetItem* top = nullptr;
    for (const chart_tree_node& n : nodes_) {
        // A chart goes under the class heading that came last before it, so nodes_ has to list
        // each class directly ahead of its charts. For classes A and B with charts a1, a2 and b1
        // the nodes are A 0, a1 1, a2 2, B 3, b1 4.
        QTreeWidgetItem* it = n.is_chart() && top != nullptr ? new QTreeWidgetItem(top, {q(n.text)})
                                                             : new QTreeWidgetItem(tv_grid, {q(n.text)});
        if (!n.is_chart()) top = it;
        node_items_.push_back(it);
    }
    tv_grid->expandAll();
    // A refill ends with no selection, and the guard keeps the handler from hearing of it. Callers
    // that want a node selected have to do so afterwards.
    tv_grid->setCurrentItem(nullptr);
    filling_tree_ = false;
}

std::int32_t vertical_chart_page::selected_node() const {
    QTreeWidgetItem* current = tv_grid->currentItem();
    // In Qt an item can be current without being selected; that counts as no selection here. The
    // result is an index into nodes_, or -1.
    if (current == nullptr || !current->isSelected()) return -1;
    const auto at = std::find(node_items_.begin(), node_items_.end(), current);
    return at == node_items_.end() ? -1 : static_cast<std::int32_t>(at - node_items_.begin());
}

void vertical_chart_page::select_node(std::int32_t k) {
    // An index outside the tree is ignored, so the -1 of selected_node() can be passed straight
    // in.
    if (k < 0 || k >= static_cast<std::int32_t>(node_items_.size())) return;
    tv_grid->setCurrentItem(node_items_[static_cast<std::size_t>(k)]);
}

void vertical_chart_page::tv_gridChange() {
    // With nothing selected the choice falls on node 1, because node 0 is a class heading when the
    // charts are listed under classes. A tree of one node has nothing to fall back on.
    if (selected_node() < 0 && node_items_.size() > 1) {
        // selecting runs this handler again
        select_node(1);
        return;
    }
    const std::int32_t k = selected_node();
    // Selecting a class heading leaves the chart drawn before in place.
    if (k < 0 || !nodes_[static_cast<std::size_t>(k)].is_chart()) return;
    cur_grid_index = nodes_[static_cast<std::size_t>(k)].chart_index;
    // another chart: the picks of the last one's selection row are not kept
    grid().spare_dirty = true;
    refresh();
    {
        // refresh() has drawn with the old sideways position. The bar goes back to the left edge
        // without its signal, and the single draw() below shows the result.
        const QSignalBlocker quiet(sb_ver_zsd_h);
        sb_ver_zsd_h->setValue(0);
    }
    draw();
}

// Rebuilds the tree and selects node k again by its number, which fits only where the change left
// the nodes above it in place. The refresh() at the end covers the cases in which selecting draws
// nothing: a class heading, or a k of -1.
void vertical_chart_page::refill_and_select(std::int32_t k) {
    fill_tv_grid();
    select_node(k);
    refresh();
}

void vertical_chart_page::mi_addgridClick() {
    tgrid_admin& charts = *chart_system;
    const std::int32_t k = selected_node();
    // The slot is taken before the editor opens, because the editor works on it by index. A
    // cancelled editor therefore has to give it back below.
    const std::int32_t slot = take_chart_slot(charts);
    if (slot < 0) {
        notify(chart_slots_full_text);
        return;
    }
    // Without a class the chart would be drawn but never listed, saved or
    // found again: the first chart brings the first class with it.
    const bool made_class = ensure_chart_class(charts);
    Tf_grid_editor& editor = grid_editor_dialog();
    editor.edit_mode = 0;
    editor.grid_index = slot;
    editor.default_class = chart_tree_default_class(charts, nodes_, k);
    const bool added = editor.exec() == 1;
    if (added) {
        tgrid_item& g = chart_system->grids[static_cast<std::size_t>(slot)];
        g.grid_class = chosen_chart_class(*chart_system, editor.cb_grid_class->currentIndex());
        g.str_grid_mm = editor.e_grid_mm->text().trimmed().toStdString();
        g.bln_tjq = true;
        // A failed save is only reported. The new chart stays in memory and in the tree, and can
        // be written later from the menu.
        try {
            SaveGameChartSystem();
        } catch (const std::exception& e) {
            notify(e.what());
        }
    } else {
        // Undoes the reservation: the slot is emptied and the count drops to its index. With 7
        // charts the new one had slot 7, and the count returns to 7.
        chart_system->grids[static_cast<std::size_t>(slot)] = tgrid_item{};
        chart_system->grid_count = slot;
        // The class is taken back only if this call made it, as the first one in slot 0. A class
        // that was there before stays.
        if (made_class) {
            chart_system->class_names[0].clear();
            chart_system->class_count = 0;
        }
    }
    if (added && k < 0) {
        // Nothing was selected: the new chart is shown, with a selection row
        // of its own rather than the picks of the chart drawn before.
        fill_tv_grid();
        // The tree is ordered by class and not by slot, so the new chart is looked up by its slot
        // number. Selecting it runs tv_gridChange(), which makes it the current chart.
        for (std::size_t i = 0; i < nodes_.size(); ++i)
            if (nodes_[i].chart_index == slot) select_node(static_cast<std::int32_t>(i));
        return;
    }
    refill_and_select(k);
}

// Changes the selected chart through the editor. This handler writes no file of its own accord;
// the menu's 保存修改并写回文件 does that. The tree is rebuilt after a cancel too.
void vertical_chart_page::mi_modifygridClick() {
    const std::int32_t k = selected_node();
    if (k < 0 || !nodes_[static_cast<std::size_t>(k)].is_chart()) {
        notify("请先选择要修改的图表");
        return;
    }
    const std::int32_t slot = nodes_[static_cast<std::size_t>(k)].chart_index;
    Tf_grid_editor& editor = grid_editor_dialog();
    editor.edit_mode = 1;
    editor.grid_index = slot;
    if (editor.exec() == 1) {
        tgrid_item& g = chart_system->grids[static_cast<std::size_t>(slot)];
        g.grid_class = chosen_chart_class(*chart_system, editor.cb_grid_class->currentIndex());
        g.str_grid_mm = editor.e_grid_mm->text().trimmed().toStdString();
        g.bln_tjq = true;
    }
    refill_and_select(k);
}

void vertical_chart_page::mi_deletegridClick() {
    const std::int32_t k = selected_node();
    if (k < 0 || !nodes_[static_cast<std::size_t>(k)].is_chart()) {
        notify("请先选择要删除的图表");
        return;
    }
    if (!confirm("是否删除图表：" + nodes_[static_cast<std::size_t>(k)].text, "退出提示")) return;
    delete_chart(*chart_system, nodes_[static_cast<std::size_t>(k)].chart_index);
    fill_tv_grid();
    // nodes_ has been rebuilt by now, so its size is the count after the deletion, while k is
    // still the number from before it.
    select_node(selection_after_delete(k, static_cast<std::int32_t>(nodes_.size())));
    // Called directly because select_node() does nothing for a number outside the tree; with no
    // selection this falls back to node 1 if there is one.
    tv_gridChange();
}

void vertical_chart_page::move_chart_click(bool up) {
    const std::int32_t k = selected_node();
    if (k < 0) return;
    if (!nodes_[static_cast<std::size_t>(k)].is_chart()) {
        notify("请先选择要修改的图表");
        return;
    }
    // Returns the node number the chart has after the move, or a negative one when it did not
    // move; then the tree and its selection are left as they are.
    const std::int32_t moved = move_chart(*chart_system, nodes_, k, up);
    if (moved < 0) return;
    fill_tv_grid();
    select_node(moved);
}

void vertical_chart_page::mi_modifygridclassClick() {
    // The dialog's result is not looked at: the tree is rebuilt however it was closed, and no node
    // is selected afterwards.
    class_editor_dialog().exec();
    fill_tv_grid();
    refresh();
}

// Asks for a chart file, starting in the given folder of the program. An empty string means the
// user cancelled, and the callers test for that. Loading accepts only a file that exists; saving
// accepts a new name.
std::string vertical_chart_page::ask_chart_file(const char* title, const char* filter, const char* folder, bool save) {
    QFileDialog dialog(this, QString::fromUtf8(title), q(program_file(folder)), QString::fromUtf8(filter));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (save)
        dialog.setAcceptMode(QFileDialog::AcceptSave);
    else
        dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().front().toStdString();
}

void vertical_chart_page::n_savecurclassClick() {
    // Gives the class of the selected node, whether that is the heading or one of its charts, and
    // a negative number without a selection.
    const std::int32_t c = chart_tree_class(nodes_, selected_node());
    if (c < 0) {
        notify("请先选中要保存的分类或该分类的某个图，再进行保存．");
        return;
    }
    const std::string file = ask_chart_file("保存分类图表", "分类图表文件(*.ltb)", "save", true);
    if (file.empty()) return;
    try {
        // The extension goes through the same function on saving and on loading, so a name typed
        // without it leads to the same file both times.
        SaveChartClass(with_chart_extension(file, ".ltb"), c);
    } catch (const std::exception& e) {
        notify(e.what());
    }
}

void vertical_chart_page::n_loadtbclassClick() {
    // Taken before the import, because the refill drops the selection. The refill also runs when
    // no file was chosen, and then just restores what was there.
    const std::int32_t k = selected_node();
    const std::string file = ask_chart_file("加载分类图表文件", "分类图表文件(*.ltb)", "save", false);
    if (!file.empty()) ImportChartClass(with_chart_extension(file, ".ltb"));
    refill_and_select(k);
}

void vertical_chart_page::n_deleteltbClick() {
    const std::int32_t c = chart_tree_class(nodes_, selected_node());
    if (c < 0) {
        notify("请先选中要删除的分类或该分类的某个图，再进行删除．");
        return;
    }
    if (!confirm("是否删除当前分类的所有图表？", "退出提示")) return;
    delete_chart_class(*chart_system, c);
    fill_tv_grid();
    refresh();
}

void vertical_chart_page::move_class_click(bool up) {
    const std::int32_t c = chart_tree_class(nodes_, selected_node());
    if (c < 0) {
        notify(up ? "请先选中要上移的分类或该分类的某个图，再进行上移．" : "请先选中要下移的分类或该分类的某个图，再进行下移．");
        return;
    }
    // False means the class did not move, so the tree keeps its rows and its selection.
    if (!move_chart_class(*chart_system, c, up)) return;
    fill_tv_grid();
    refresh();
}

void vertical_chart_page::n_savetbsysClick() {
    const std::string file = ask_chart_file("保存图表系统", "图表系统文件(*.tbx)", "save", true);
    if (file.empty()) return;
    try {
        SaveChartSystem(with_chart_extension(file, ".tbx"));
    } catch (const std::exception& e) {
        notify(e.what());
    }
}

void vertical_chart_page::n_loadtbsysClick() {
    const std::string file = ask_chart_file("载入图表系统", "图表系统文件(*.tbx)", "open", false);
    if (file.empty()) return;
    if (!load_chart_system_file(with_chart_extension(file, ".tbx"))) return;
    fill_tv_grid();
    // The refill has left nothing selected and told no handler. This call picks node 1, so that
    // cur_grid_index comes from the loaded charts and not from the ones before.
    tv_gridChange();
}

void vertical_chart_page::mi_writegridbackClick() {
    try {
        SaveGameChartSystem();
    } catch (const std::exception& e) {
        notify(e.what());
    }
}

// Reads the issues anew and puts both boxes back to the default range. A box holding an unknown
// issue stops this first, so the refill does not wipe what the user typed.
void vertical_chart_page::b_tv_grid_gxClick() {
    // an emptied box has nothing typed to lose
    for (QComboBox* c : {frame_.from, frame_.to})
        if (!c->currentText().trimmed().isEmpty() && !check_typed_issue(c)) return;
    reset_range();
}

void vertical_chart_page::reset_range() {
    const std::int32_t count = working_draw_data.RecordCount();
    QStringList issues;
    issues.reserve(count);
    // Field 0 of a record is its issue number. Adding the records in order from 1 is what makes
    // row r - 1 stand for record r.
    for (std::int32_t r = 1; r <= count; ++r) issues.push_back(QString::number(working_draw_data.Record(r).fields[0]));
    for (QComboBox* c : {frame_.from, frame_.to}) {
        const QSignalBlocker quiet(c);
        c->clear();
        // The cast is unchecked, so both combos must have been given a text_list_model. Appending
        // the whole list in one call spares a model update for each issue.
        static_cast<text_list_model*>(c->model())->append(issues);
    }
    // The page listens to activated, which setCurrentIndex() does not emit. Setting both ends
    // therefore starts no range_change(), and on_show() below draws the new range once.
    frame_.from->setCurrentIndex(issue_from_index(count));
    frame_.to->setCurrentIndex(issue_to_index(count));
    grid().top_record = 0;
    on_show();
}

}  // namespace luvaro
