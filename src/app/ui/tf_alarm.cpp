/*
 * Shows the alarms of a check in a small frameless window and lets the user page through the
 * checks kept in alarm_history. take_check fills the list, while initData either puts the window
 * at its remembered spot or starts a slide in which Timer1 raises slide_step_ and place_slide
 * turns that count into a geometry. The slot number in shown_ ties the list rows to
 * alarm_history.lists, so paging starts from it and b_condClick can turn ticked rows back into
 * conditions. Moves by the user are saved, those of the slide are not, and the two move flags keep
 * them apart.
 */
#include "app/ui/tf_alarm.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#include "combination/combination_globals.h"
#include "combination/condition_door.h"
#include "combination/condition_groups.h"
#include "combination/ui/tf_tjfz.h"
#include "combination/ui/tf_zh.h"
#include "platform/notifier.h"
#include "platform/window_placement.h"
#include "data/data_globals.h"
#include "shell/alarms.h"
#include "shell/shell_globals.h"
#include "shell/window_placement.h"

namespace luvaro {

namespace {

constexpr int client_width = 273;
constexpr int client_height = 185;
// Pixels gained per tick: a height of 185 needs 62 steps, as 61 steps reach only 183.
constexpr int slide_step = 3;

QString qs(const std::string& utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

}  // namespace

// start() leaves the single-shot flag alone, so the caller must have set it on the timer. Calling
// this again with an unchanged interval does not push the deadline back; a different interval
// starts the count anew.
void arm_one_shot(QTimer& timer, int interval_ms) {
    if (interval_ms <= 0) {
        timer.stop();
        return;
    }
    if (timer.isActive() && timer.interval() == interval_ms) return;
    timer.start(interval_ms);
}

Tf_alarm::Tf_alarm(QWidget* parent)
    // Above the main window, whose tool it is, not above every program.
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus) {
    setObjectName("tf_alarm");
    // Together with the no-focus flags this lets an alarm appear while the user types elsewhere
    // without taking the keyboard away.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    resize(client_width, client_height);
    setAutoFillBackground(true);

    title = new QLabel(this);
    title->setObjectName("title");
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    title->setGeometry(8, 6, 236, 18);

    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName("SpeedButton1");
    SpeedButton1->setText(QStringLiteral("×"));
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->setGeometry(client_width - 24, 3, 20, 20);
    // Closing only hides the window, so the list, the shown slot and the timers live on for the
    // next alarm.
    connect(SpeedButton1, &QToolButton::clicked, this, &QWidget::hide);

    clb_alarm = new QListWidget(this);
    clb_alarm->setObjectName("clb_alarm");
    clb_alarm->setGeometry(6, 28, client_width - 12, 120);

    // Places one button of the bottom row: top 154 plus height 24 ends at 178, inside the 185 of
    // the window. The list above ends at 28 + 120 = 148.
    auto button = [this](const char* name, const QString& text, const QString& hint, int x, int w) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setToolTip(hint);
        b->setGeometry(x, 154, w, 24);
        return b;
    };
    b_top = button("b_top", "<<", QStringLiteral("最早记录"), 6, 28);
    b_prior = button("b_prior", "<", QStringLiteral("上一次记录"), 36, 28);
    b_next = button("b_next", ">", QStringLiteral("下一次记录"), 66, 28);
    b_bottom = button("b_bottom", ">>", QStringLiteral("最后记录"), 96, 28);
    // Starts at 128 and is 273 - 134 = 139 wide, so it ends at 267, flush with the right edge of
    // the list (6 + 261).
    b_cond = button("b_cond", QStringLiteral("形成条件组消除警报"), QString(), 128, client_width - 134);
    b_gl = button("b_gl", QStringLiteral("暂不用"), QString(), 0, 10);
    b_gl->hide();
    connect(b_top, &QPushButton::clicked, this, &Tf_alarm::b_topClick);
    connect(b_prior, &QPushButton::clicked, this, &Tf_alarm::b_priorClick);
    connect(b_next, &QPushButton::clicked, this, &Tf_alarm::b_nextClick);
    connect(b_bottom, &QPushButton::clicked, this, &Tf_alarm::b_bottomClick);
    connect(b_cond, &QPushButton::clicked, this, &Tf_alarm::b_condClick);

    pm_gl = new QMenu(this);
    n_all = pm_gl->addAction(QStringLiteral("全选"));
    n_all->setObjectName("n_all");
    n_allnot = pm_gl->addAction(QStringLiteral("全不选"));
    n_allnot->setObjectName("n_allnot");
    connect(n_all, &QAction::triggered, this, &Tf_alarm::n_allClick);
    connect(n_allnot, &QAction::triggered, this, &Tf_alarm::n_allnotClick);
    connect(b_gl, &QPushButton::clicked, this, [this] { pm_gl->popup(b_gl->mapToGlobal(QPoint(0, b_gl->height()))); });

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(1);
    connect(Timer1, &QTimer::timeout, this, &Tf_alarm::Timer1Timer);

    // Every moveEvent of a system move restarts these 500 ms, so a drag is saved once, after its
    // last movement, and not for each pixel.
    spot_saver_ = new QTimer(this);
    spot_saver_->setSingleShot(true);
    spot_saver_->setInterval(500);
    connect(spot_saver_, &QTimer::timeout, this, &Tf_alarm::remember_spot);

    // Must be set before initData, which computes the geometry from it.
    full_height_ = client_height;
    initData();
    Timer1->stop();  // nothing slides while the window is hidden
}

// Without any screen a fixed 1024 by 768 area stands in, so the geometry code always has a
// rectangle to work with.
QRect Tf_alarm::work_area() const {
    if (const QScreen* s = QGuiApplication::primaryScreen()) return s->availableGeometry();
    return QRect(0, 0, 1024, 768);
}

void Tf_alarm::initData() {
    setWindowOpacity(1.0);
    // Both flags are cleared before any setGeometry below; with system_move_ still set, moveEvent
    // would take the program's own placing for the user's and save it.
    system_move_ = false;
    hand_move_ = false;
    // Moved away by the user once, the window shows there from then on, whole.
    if (const std::optional<window_spot> spot = LoadAlarmWindowSpot()) {
        Timer1->stop();
        // Rounded up to the step count of a finished slide, (185 + 2) / 3 = 62, so slide_steps()
        // reads as complete though nothing slid.
        slide_step_ = (full_height_ + slide_step - 1) / slide_step;
        const QRect area = work_area();
        const screen_rect r =
            window_at_spot(*spot, width(), full_height_, {area.x(), area.y(), area.width(), area.height()});
        setGeometry(r.x, r.y, r.w, r.h);
        raise();
        update();
        return;
    }
    // Step 0 is placed before the timer starts, so the window is already at its starting position
    // when the first tick comes.
    slide_step_ = 0;
    place_slide();
    raise();
    Timer1->start();
}

// The geometry is worked out afresh from slide_step_ and the current work area, not from the
// previous geometry, so rounding cannot add up and a changed work area counts from the next tick
// on.
void Tf_alarm::place_slide() {
    const QRect area = work_area();
    const screen_rect r = alarm_slide_rect({area.x(), area.y(), area.width(), area.height()}, width(), full_height_,
                                           slide_step_, slide_step);
    setGeometry(r.x, r.y, r.w, r.h);
}

void Tf_alarm::Timer1Timer() {
    ++slide_step_;
    place_slide();
    // The timer is stopped before update(), because paintEvent draws the bottom border only when
    // Timer1 is inactive.
    if (alarm_slide_done(full_height_, slide_step_, slide_step)) {
        Timer1->stop();
        update();
    }
}

void Tf_alarm::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(Qt::black);
    // The last pixel column is width() - 1, so a 273 wide window has its right border at x = 272.
    const int r = width() - 1;
    const int b = height() - 1;
    p.drawLine(0, 0, r, 0);
    p.drawLine(0, 0, 0, b);
    p.drawLine(r, 0, r, b);
    // While sliding the window is cut by the bottom of the work area.
    if (!Timer1->isActive()) p.drawLine(0, b, r, b);
}

void Tf_alarm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    update();
}

void Tf_alarm::mousePressEvent(QMouseEvent* event) {
    // No drag starts during the slide, as the next tick would set the geometry again.
    if (event->button() == Qt::LeftButton && !Timer1->isActive()) {
        // startSystemMove returns false where the platform cannot do it. On success the flag stays
        // set until the next initData, and moveEvent does the saving.
        if (windowHandle() != nullptr && windowHandle()->startSystemMove()) {
            system_move_ = true;
        } else {
            // no window manager to move it: the window follows the mouse itself
            hand_move_ = true;
            // The pointer's distance from the window corner, kept constant while dragging: pressed
            // at (510, 420) with the window at (500, 400) gives (10, 20), so a pointer at (610,
            // 520) moves the window to (600, 500).
            grab_offset_ = event->globalPosition().toPoint() - pos();
        }
    }
    QWidget::mousePressEvent(event);
}

void Tf_alarm::mouseMoveEvent(QMouseEvent* event) {
    if (hand_move_) move(event->globalPosition().toPoint() - grab_offset_);
    QWidget::mouseMoveEvent(event);
}

void Tf_alarm::mouseReleaseEvent(QMouseEvent* event) {
    // A move by hand ends with this release, so its spot is saved at once without the delay of
    // spot_saver_.
    if (hand_move_) {
        hand_move_ = false;
        remember_spot();
    }
    QWidget::mouseReleaseEvent(event);
}

void Tf_alarm::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // only the user's move is kept, once it has settled; the slide and the
    // window manager's own placing are not
    if (system_move_) spot_saver_->start();
}

// Only the corner is kept; initData supplies the size again from width() and full_height_.
void Tf_alarm::remember_spot() { SaveAlarmWindowSpot({x(), y()}); }

// When nothing was found the list is emptied, but the heading and shown_ stay as they were.
void Tf_alarm::take_check(bool found) {
    clb_alarm->clear();
    alarms_found_ = found;
    if (found) show_slot(alarm_history.b_cur);
}

void Tf_alarm::show_slot(std::uint8_t slot) {
    // Row i of the list is entry i of lists[slot]; b_condClick relies on this order, so the rows
    // must not be sorted or filtered.
    shown_ = slot;
    clb_alarm->clear();
    for (const talarminfodata& c : alarm_history.lists[slot]) {
        auto* item = new QListWidgetItem(qs(c.str_caption), clb_alarm);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // An item shows its tick box only once a check state has been set.
        item->setCheckState(Qt::Checked);
    }
    title->setText(qs(alarm_heading(alarm_history.captions[slot])));
}

// The browsing buttons walk the checks of the game in force; a game without
// any shows none and says so in the heading.
void Tf_alarm::b_topClick() {
    if (const auto slot = alarm_slot_top(alarm_history, current_game)) show_slot(*slot);
    else show_none();
}
void Tf_alarm::b_priorClick() {
    // The prior and next lookups return a plain slot, not an optional, so whether the game has any
    // check is asked first.
    if (has_history()) show_slot(alarm_slot_prior(alarm_history, shown_, current_game));
    else show_none();
}
void Tf_alarm::b_nextClick() {
    if (has_history()) show_slot(alarm_slot_next(alarm_history, shown_, current_game));
    else show_none();
}
void Tf_alarm::b_bottomClick() {
    if (const auto slot = alarm_slot_newest(alarm_history, current_game)) show_slot(*slot);
    else show_none();
}

bool Tf_alarm::has_history() const { return alarm_slot_newest(alarm_history, current_game).has_value(); }

void Tf_alarm::show_none() {
    // shown_ keeps its old slot, but with no rows in the list b_condClick collects nothing from
    // it.
    clb_alarm->clear();
    title->setText(qs("警报信息（" + game_table[current_game].name + "没有记录）"));
}

void Tf_alarm::follow_game() {
    if (!isVisible()) return;
    if (has_history())
        b_bottomClick();
    else
        hide();
}

void Tf_alarm::n_allClick() {
    for (int i = 0; i < clb_alarm->count(); ++i) clb_alarm->item(i)->setCheckState(Qt::Checked);
}
void Tf_alarm::n_allnotClick() {
    for (int i = 0; i < clb_alarm->count(); ++i) clb_alarm->item(i)->setCheckState(Qt::Unchecked);
}

void Tf_alarm::b_condClick() {
    if (f_zh == nullptr || f_zh->f_tjfz == nullptr) return;
    const std::vector<talarminfodata>& slot = alarm_history.lists[shown_];
    std::vector<talarminfodata> ticked;
    // The second bound keeps the index inside the slot even if the list had more rows than the
    // slot has entries.
    for (int i = 0; i < clb_alarm->count() && static_cast<std::size_t>(i) < slot.size(); ++i)
        if (clb_alarm->item(i)->checkState() == Qt::Checked) ticked.push_back(slot[static_cast<std::size_t>(i)]);
    // a group holds at most as many members as the condition table has rows
    if (ticked.size() > static_cast<std::size_t>(tselfzb::capacity)) {
        notify("一个条件分组最多只能有1000个条件");
        return;
    }
    // Asked before the dialog opens, so the user does not edit a group the full table could not
    // take.
    if (selfzb_conds.full()) {
        notify("最多可添加1000个自定义指标条件，条件表已满。");
        return;
    }
    Tf_tjfz& dialog = *f_zh->f_tjfz;
    dialog.begin_new_group(alarm_clearing_members(ticked));
    dialog.setWindowTitle("条件分组（警报条件取值为0，代表使警报条件不成立，即消除警报）");
    const int result = dialog.exec();
    // The dialog belongs to f_zh and is shared, so its usual title is put back whether the user
    // accepted or cancelled. The result 1 tested next is QDialog::Accepted.
    dialog.setWindowTitle("条件分组");
    if (result != 1) return;
    take_condition_group(dialog.group(), false);
}

}  // namespace luvaro
