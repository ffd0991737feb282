/*
 * Lets the user enter one draw by clicking number tiles and hands it, with the typed issue, to
 * add_draw. Each show lays out the tiles and calls b_resetClick, which takes a fresh pad_ for the
 * current game. eventFilter turns a left release on a tile into label1Click, which offers the
 * number to pad_ and rewrites the slots from it. The tile backgrounds also serve as state:
 * eventFilter reads them back, so the plain, hover and picked colours must differ.
 */
#include "data/ui/tf_addsj.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <algorithm>

#include "data/data_globals.h"
#include "data/draw_import.h"
#include "platform/notifier.h"
#include "platform/ui/dialog_owner.h"
#include "platform/ui/typed_box.h"

namespace luvaro {

Tf_addsj* f_addsj = nullptr;

// ---------------------------------------------------------------- labels

QColor label_colour(const QLabel* label) { return label->palette().color(QPalette::Window); }

// Only the Window role changes, on a copy of the palette, so the text colour stays. It shows as
// the background because make_cell turns on autoFillBackground.
void set_label_colour(QLabel* label, const QColor& colour) {
    QPalette pal = label->palette();
    pal.setColor(QPalette::Window, colour);
    label->setPalette(pal);
}

namespace {

QLabel* make_cell(QWidget* parent, const QString& text, const QColor& colour) {
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignCenter);
    l->setAutoFillBackground(true);
    l->setFixedSize(30, 30);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    set_label_colour(l, colour);
    l->hide();
    return l;
}

QString two_digits(std::int32_t n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

}  // namespace

// ---------------------------------------------------------------- dialog

Tf_addsj::Tf_addsj(QWidget* parent) : QDialog(parent) {
    setObjectName("f_addsj");
    setWindowTitle("添加开奖数据");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("请在下面的数字中选择开奖号", this));
    Panel1 = new QWidget(this);
    Panel1->setObjectName("Panel1");
    layout->addWidget(Panel1);
    layout->addWidget(new QLabel("已选择好的号码", this));
    Panel2 = new QWidget(this);
    Panel2->setObjectName("Panel2");
    layout->addWidget(Panel2);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel("期数:", this));
    e_qs = new QLineEdit(this);
    e_qs->setObjectName("e_qs");
    declare_text_box(e_qs, "期号");
    row->addWidget(e_qs);
    row->addStretch();
    b_add = new QPushButton("添加", this);
    b_add->setObjectName("b_add");
    b_reset = new QPushButton("重置", this);
    b_reset->setObjectName("b_reset");
    b_cancel = new QPushButton("取消", this);
    b_cancel->setObjectName("b_cancel");
    row->addWidget(b_add);
    row->addWidget(b_reset);
    row->addWidget(b_cancel);
    layout->addLayout(row);
    // Push buttons in a QDialog are auto-default, so Enter in the issue box could press one of
    // them; with this off it presses none of the three.
    b_add->setAutoDefault(false);
    b_reset->setAutoDefault(false);
    b_cancel->setAutoDefault(false);

    for (int i = 0; i < tile_count; ++i) {
        tiles[static_cast<std::size_t>(i)] = make_cell(Panel1, two_digits(i + 1), tile_colour());
        tiles[static_cast<std::size_t>(i)]->setObjectName(QStringLiteral("tile%1").arg(i + 1));
        // Without tracking, moves arrive only while a button is held; the filter uses them to
        // light a tile again when the pointer still rests on it after a click or reset.
        tiles[static_cast<std::size_t>(i)]->setMouseTracking(true);
        tiles[static_cast<std::size_t>(i)]->installEventFilter(this);
        picked[static_cast<std::size_t>(i)] = make_cell(Panel2, QString(), main_slot_colour());
        picked[static_cast<std::size_t>(i)]->setObjectName(QStringLiteral("picked%1").arg(i + 1));
    }
    connect(b_add, &QPushButton::clicked, this, &Tf_addsj::b_addClick);
    connect(b_reset, &QPushButton::clicked, this, &Tf_addsj::b_resetClick);
    connect(b_cancel, &QPushButton::clicked, this, &QDialog::reject);
    f_addsj = this;
}

Tf_addsj::~Tf_addsj() {
    // Only the instance that f_addsj names clears it, so a dialog created later keeps its pointer.
    if (f_addsj == this) f_addsj = nullptr;
}

void Tf_addsj::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    LayoutPad(4, 10);
    b_resetClick();
}

void Tf_addsj::LayoutPad(int rows, int columns) {
    for (QLabel* t : tiles) t->hide();
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= columns; ++c) {
            // Cells count row by row from 1: with ten columns, row 2, column 3 is tile 13 at index
            // 12. Cells past tile_count are passed over.
            const int i = (r - 1) * columns + c;
            if (i > tile_count) continue;
            QLabel* t = tiles[static_cast<std::size_t>(i - 1)];
            t->move(35 * c - 33, 35 * r - 33);
            t->show();
        }
    }
    // Cells are 35 apart and 30 wide, starting at 2: the tenth column covers 317 to 346, and the
    // width of 349 leaves 2 pixels at the right as well.
    Panel1->setFixedSize(35 * columns - 1, 35 * rows - 1);
}

void Tf_addsj::LayoutPicked(int rows, int columns) {
    // All of them: after a change of game fewer slots may be in use than before.
    for (QLabel* l : picked) l->hide();
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= columns; ++c) {
            const int i = (r - 1) * columns + c;
            if (i > tile_count) continue;
            QLabel* l = picked[static_cast<std::size_t>(i - 1)];
            l->move(35 * c - 33, 35 * r - 33);
            l->show();
        }
    }
    Panel2->setFixedSize(35 * columns - 1, 35 * rows - 1);
}

void Tf_addsj::b_resetClick() {
    // The pad is replaced first because the slot counts below come from it. e_qs is not touched,
    // so a typed issue survives a reset.
    pad_ = current_game_pad();
    for (QLabel* t : tiles) set_label_colour(t, tile_colour());
    const int used = std::min(tile_count, pad_.slot_count());
    for (int i = 0; i < tile_count; ++i) {
        QLabel* l = picked[static_cast<std::size_t>(i)];
        if (i < used) l->clear();
        set_label_colour(l, i < pad_.main_slots() ? main_slot_colour() : extra_slot_colour());
    }
    LayoutPicked(1, std::min(tile_count, pad_.slot_count()));
}

void Tf_addsj::rewrite_picked() {
    // A zero stands for a slot not yet filled and shows as blank.
    const auto slots_now = pad_.numbers();
    for (std::size_t i = 0; i < slots_now.size() && i < picked.size(); ++i)
        picked[i]->setText(slots_now[i] == 0 ? QString() : two_digits(slots_now[i]));
}

void Tf_addsj::label1Click(int n) {
    if (n < 1 || n > tile_count || pad_.complete()) return;
    QLabel* tile = tiles[static_cast<std::size_t>(n - 1)];
    // Kept because the tile is coloured before the pad is asked: when pick refuses the number, the
    // tile returns to whatever it showed.
    const QColor before = label_colour(tile);
    set_label_colour(tile, picked_colour());
    if (!pad_.pick(n)) {
        set_label_colour(tile, before);
        return;
    }
    rewrite_picked();
}

void Tf_addsj::b_addClick() {
    // An empty message means success. Otherwise its wording decides whether e_qs is marked, so
    // rewording the issue messages means adapting the test below.
    const std::string message = add_draw(raw_draw_data, e_qs->text().toStdString(), pad_);
    // the issue box is marked when the issue is at fault; the pad shows its own slots
    const bool issue_fault = message.rfind("期数", 0) == 0 || is_issue_held_text(message);
    mark_box(e_qs, issue_fault ? QString::fromStdString(message) : QString());
    if (!message.empty()) {
        if (issue_fault) e_qs->setFocus();
        notify(message);
        return;
    }
    accept();
}

bool Tf_addsj::eventFilter(QObject* watched, QEvent* event) {
    auto* tile = qobject_cast<QLabel*>(watched);
    const auto it = tile ? std::find(tiles.begin(), tiles.end(), tile) : tiles.end();
    if (it == tiles.end()) return QDialog::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::Enter:
        case QEvent::MouseMove:
            // Only a plain tile lights up, so a picked one keeps its colour under the pointer.
            if (label_colour(tile) == tile_colour()) set_label_colour(tile, hover_colour());
            break;
        case QEvent::Leave:
            if (label_colour(tile) == hover_colour()) set_label_colour(tile, tile_colour());
            break;
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                // a hovered tile counts as not picked
                if (label_colour(tile) == hover_colour()) set_label_colour(tile, tile_colour());
                // The hover colour is gone by now, so label1Click cannot take it for the colour to
                // restore.
                label1Click(static_cast<int>(it - tiles.begin()) + 1);
            }
            return true;
        default: break;
    }
    return QDialog::eventFilter(watched, event);
}

Tf_addsj& add_dialog() { return first_use_dialog(f_addsj); }

}  // namespace luvaro
