#include "trend/ui/vertical_chart_page.h"

#include <QActionGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

#include "analysis/ui/tf_zbpxz.h"
#include "combination/ui/result_tools_dialogs.h"
#include "controls/ui/qt_canvas.h"
#include "data/data_globals.h"
#include "platform/notifier.h"
#include "shell/chart_system.h"

namespace luvaro {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// ---------------------------------------------------------------- picture

vertical_chart_picture::vertical_chart_picture(QWidget* parent) : QWidget(parent) {
    setObjectName("i_ver_zsd");
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(100, 100);
}

void vertical_chart_picture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (!image.isNull()) p.drawImage(0, 0, image);
}

void vertical_chart_picture::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::RightButton) emit right_clicked(e->position().toPoint(), e->globalPosition().toPoint());
    QWidget::mousePressEvent(e);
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
      sb_ver_zsd_v(new QScrollBar(Qt::Vertical, this)),
      sb_ver_zsd_h(new QScrollBar(Qt::Horizontal, this)),
      frame_(std::move(frame)) {
    setObjectName("ver_zsd_page");
    p_ver_zsd_ifshow->setObjectName("p_ver_zsd_ifshow");
    p_ver_zsd_ifshow->setFixedWidth(17);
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
    sb_ver_zsd_v->setObjectName("sb_ver_zsd_v");
    sb_ver_zsd_h->setObjectName("sb_ver_zsd_h");
    sb_ver_zsd_h->setSingleStep(10);
    sb_ver_zsd_h->setPageStep(30);
    sb_ver_zsd_v->setPageStep(10);
    sb_ver_zsd_v->setRange(0, 0);
    sb_ver_zsd_h->setRange(0, 0);

    // The window's issue combos sit in the range box; an issue may be typed.
    for (QComboBox* c : {frame_.from, frame_.to}) {
        c->setParent(gb_ver_zsd);
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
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
        l->addWidget(gb_ver_zsd, 1);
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
    layout->addWidget(p_ver_zsd_ifshow);
    layout->addWidget(p_ver_zsd_control);
    layout->addWidget(main, 1);

    scroll_timer_ = new qt_scroll_timer(this);
    t_ver_zsd = scroll_timer_->timer;
    t_ver_zsd->setObjectName("t_ver_zsd");
    build_menu();
    hint = new Tf_hint(this);

    connect(b_ver_zsd_refresh, &QPushButton::clicked, this, &vertical_chart_page::refresh);
    connect(b_ver_zsd_larger, &QPushButton::clicked, this, &vertical_chart_page::larger_click);
    connect(b_ver_zsd_smaller, &QPushButton::clicked, this, &vertical_chart_page::smaller_click);
    connect(p_ver_zsd_ifshow, &QPushButton::clicked, this, &vertical_chart_page::ifshow_click);
    connect(sb_ver_zsd_v, &QScrollBar::valueChanged, this, [this](int position) {
        grid().top_record = position;
        draw();
        if (position >= 1 && position <= working_draw_data.RecordCount()) working_draw_data.SetRecNo(position);
    });
    connect(sb_ver_zsd_h, &QScrollBar::valueChanged, this, [this] { draw(); });
    connect(i_ver_zsd, &vertical_chart_picture::resized, this, [this] { draw(); });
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
        connect(c, &QComboBox::activated, this, [this] { range_change(); });
        connect(c->lineEdit(), &QLineEdit::editingFinished, this, [this, c] { check_typed_issue(c); });
    }
    connect(t_ver_zsd, &QTimer::timeout, this, &vertical_chart_page::scroll_tick);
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
    for (QAction* a : {mi_ver_zsd_start, mi_ver_zsd_stop}) a->setCheckable(true);
    mi_ver_zsd_stop->setChecked(true);
    QMenu* direction = pm_ver_zsd->addMenu("滚动方向");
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
            scroll_.set_speed(static_cast<scroll_speed>(i), frame_.page_active() ? scroll_timer_ : nullptr);
        });
    }
    mi_ver_zsd_speed[0]->setChecked(true);
    pm_ver_zsd->addSeparator();
    mi_ver_zsd_larger = item(pm_ver_zsd, "mi_ver_zsd_larger", "放大");
    mi_ver_zsd_smaller = item(pm_ver_zsd, "mi_ver_zsd_smaller", "缩小");
    pm_ver_zsd->addSeparator();
    n_verzsd_hint = item(pm_ver_zsd, "n_verzsd_hint", "查看提示");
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
    connect(mi_ver_zsd_larger, &QAction::triggered, b_ver_zsd_larger, &QPushButton::click);
    connect(mi_ver_zsd_smaller, &QAction::triggered, b_ver_zsd_smaller, &QPushButton::click);
    connect(n_verzsd_hint, &QAction::triggered, this, &vertical_chart_page::hint_click);
}

void vertical_chart_page::sync_scroll_marks() {
    mi_ver_zsd_start->setChecked(scroll_.started());
    mi_ver_zsd_stop->setChecked(!scroll_.started());
}

void vertical_chart_page::scroll_tick() {
    if (scroll_.tick(*scroll_timer_, frame_.page_active()))
        sb_ver_zsd_v->setValue(sb_ver_zsd_v->value() + (scroll_.forward() ? 1 : -1));
    sync_scroll_marks();
}

void vertical_chart_page::wheel_step(int delta) {
    if (delta == 0) return;
    sb_ver_zsd_v->setValue(sb_ver_zsd_v->value() + (delta < 0 ? 1 : -1));
}

// ---------------------------------------------------------------- refresh and drawing

void vertical_chart_page::on_show() {
    refresh();
    const std::int32_t F = vertical_issue_record(frame_.from->currentText().toStdString());
    const std::int32_t T = vertical_issue_record(frame_.to->currentText().toStdString());
    {
        const QSignalBlocker quiet(sb_ver_zsd_v);
        sb_ver_zsd_v->setRange(std::min(F, T), std::max(F, T));
        sb_ver_zsd_v->setValue(grid().top_record);
    }
    if (isVisible()) sb_ver_zsd_v->setFocus();
}

void vertical_chart_page::refresh() {
    const std::int32_t F = vertical_issue_record(frame_.from->currentText().toStdString());
    const std::int32_t T = vertical_issue_record(frame_.to->currentText().toStdString());
    static const tgrid_item no_chart{};
    const tgrid_item& shown = cur_grid_index >= 0 && cur_grid_index < std::min(chart_system->grid_count, chart_slots)
                                  ? chart_system->grids[static_cast<std::size_t>(cur_grid_index)]
                                  : no_chart;
    std::string message;
    chart_ = refresh_vertical_chart(grid(), shown, F > 0 ? F : 0, T > 0 ? T : 0, message);
    if (F == 0 || T == 0) chart_.items.clear();
    if (!message.empty()) notify(message);
    draw();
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
    drawing_ = true;
    const QSize size = i_ver_zsd->size();
    i_ver_zsd->image = QImage(std::max(size.width(), 1), std::max(size.height(), 1), QImage::Format_RGB32);
    i_ver_zsd->image.fill(Qt::white);
    grid().scroll_x = sb_ver_zsd_h->value();
    {
        qt_canvas canvas(i_ver_zsd->image);
        const vertical_draw_result r = draw_vertical_chart(grid(), chart_, canvas, frame_.cell_size, frame_.tz);
        (void)r;
    }
    const int room = std::max(0, grid().total_width - (size.width() - 20));
    {
        const QSignalBlocker quiet(sb_ver_zsd_h);
        sb_ver_zsd_h->setRange(0, chart_.items.empty() ? 0 : room);
    }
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
    const bool shown = p_ver_zsd_control->isVisible();
    p_ver_zsd_control->setVisible(!shown);
    p_ver_zsd_ifshow->setText(shown ? ">>" : "<<");
    draw();
}

// ---------------------------------------------------------------- the range

void vertical_chart_page::range_change() {
    if (frame_.to->currentIndex() < frame_.from->currentIndex()) {
        const QSignalBlocker quiet(frame_.from);
        frame_.from->setCurrentIndex(0);
    }
    grid().top_record = 0;
    // The window refills the combos on every data change; a page not in
    // view waits for its showing.
    if (frame_.page_active()) on_show();
}

bool vertical_chart_page::check_typed_issue(QComboBox* combo) {
    const std::string text = combo->currentText().toStdString();
    const std::int32_t r = vertical_issue_record(text);
    if (r == 0) {
        notify(QString::fromUtf8(vertical_issue_missing_text).arg(combo->currentText()).toStdString());
        combo->setEditText(combo->itemText(combo->currentIndex()));
        return false;
    }
    if (combo->currentIndex() != r - 1) {
        combo->setCurrentIndex(r - 1);
        range_change();
    }
    return true;
}

// ---------------------------------------------------------------- the items

std::int32_t vertical_chart_page::clicked_item() const {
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
        titem_data_info& it = chart_system->grids[static_cast<std::size_t>(cur_grid_index)].items[static_cast<std::size_t>(m)];
        bool& flag = which == n_ver_zsd_ylz ? it.bln_ylz : which == n_ver_zsd_zx ? it.bln_zx : it.bln_cyli;
        flag = !flag;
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

}  // namespace luvaro
