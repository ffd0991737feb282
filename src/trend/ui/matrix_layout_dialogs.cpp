/*
 * Two modal dialogs: one asks where an arrangement is to be stored, the other lets the user build
 * a cell layout by clicking numbers. Each registers itself in a global pointer, which its accessor
 * function hands to first_use_dialog. In the design dialog pick_order, the tile flags and the slot
 * texts form one state: a click fills the next slot, undo empties the last one, and a reset or a
 * change of type starts over. The slot texts alone hold the order of the picks, and write_layout
 * reads them back once complete() lets a save or apply through.
 */
#include "trend/ui/matrix_layout_dialogs.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QShowEvent>
#include <QVBoxLayout>

#include "data/data_globals.h"
#include "platform/errors.h"
#include "platform/file_io.h"
#include "platform/notifier.h"
#include "platform/ui/dialog_owner.h"
#include "platform/program_folder.h"

namespace luvaro {

Tf_hns_save* f_hns_save = nullptr;
Tf_selfhns* f_selfhns = nullptr;

// ---------------------------------------------------------------- 保存

Tf_hns_save::Tf_hns_save(QWidget* parent) : QDialog(parent) {
    setObjectName("f_hns_save");
    setWindowTitle("保存");
    auto* l = new QVBoxLayout(this);
    rb_1 = new QRadioButton("存储为内置行列式", this);
    rb_1->setObjectName("rb_1");
    cb_sort = new QComboBox(this);
    cb_sort->setObjectName("cb_sort");
    cb_sort->addItems({"内置行列式一", "内置行列式二", "内置行列式三", "内置行列式四", "内置行列式五", "内置行列式六",
                       "内置行列式七", "内置行列式八", "内置行列式九", "内置行列式十"});
    rb_2 = new QRadioButton("另存为", this);
    rb_2->setObjectName("rb_2");
    rb_3 = new QRadioButton("暂时不保存", this);
    rb_3->setObjectName("rb_3");
    auto* first = new QHBoxLayout;
    first->addWidget(rb_1);
    first->addWidget(cb_sort);
    l->addLayout(first);
    l->addWidget(rb_2);
    l->addWidget(rb_3);
    ok_cancel_options o;
    // Callers compare exec() with 1 to recognise OK, so both buttons have to end the dialog with a
    // result.
    o.ok_click = o.cancel_click = row_click::modal_result;
    const ok_cancel_buttons row = ok_cancel_row(this, o);
    b_ok = row.ok;
    b_cancel = row.cancel;
    l->addLayout(row.row);
    // The three radio buttons share this dialog as parent, so Qt keeps them exclusive and checking
    // one clears the others.
    rb_1->setChecked(true);
    f_hns_save = this;
}

Tf_hns_save::~Tf_hns_save() {
    // Cleared only while it still points here, so destroying one instance cannot unregister
    // another.
    if (f_hns_save == this) f_hns_save = nullptr;
}

void Tf_hns_save::showEvent(QShowEvent* e) {
    // A spontaneous show comes from the window system, for instance after minimising; the user's
    // choice must survive that, so only a show made by the program resets it.
    if (!e->spontaneous()) {
        cb_sort->setCurrentIndex(0);
        rb_1->setChecked(true);
    }
    QDialog::showEvent(e);
}

Tf_hns_save& hns_save_dialog() { return first_use_dialog(f_hns_save); }

// ---------------------------------------------------------------- 设计行列式

namespace {

constexpr const char* unpicked_colour = "rgb(53,191,202)";
constexpr const char* picked_colour = "rgb(227,28,199)";
constexpr const char* hover_colour = "rgb(2,253,108)";
constexpr const char* target_colour = "rgb(252,165,3)";
// The step from one square to the next: a 30 pixel tile leaves a gap of 5.
constexpr int pitch = 35;
constexpr int tile_size = 30;

QLabel* square(QWidget* parent, const QString& name) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignCenter);
    l->setFixedSize(tile_size, tile_size);
    return l;
}

void colour(QLabel* l, const char* c) { l->setStyleSheet(QString("background-color: %1;").arg(c)); }

}  // namespace

Tf_selfhns::Tf_selfhns(QWidget* parent) : QDialog(parent) {
    setObjectName("f_selfhns");
    setWindowTitle("设计行列式");
    auto* l = new QVBoxLayout(this);
    auto* kind = new QHBoxLayout;
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName("ComboBox1");
    ComboBox1->addItems({"6X6", "5X7", "7X5", "4X9", "9X4"});
    kind->addWidget(new QLabel("行列式类型：", this));
    kind->addWidget(ComboBox1);
    kind->addStretch();
    l->addLayout(kind);

    auto* GroupBox1 = new QGroupBox(this);
    auto* gl = new QHBoxLayout(GroupBox1);
    Panel1 = new QWidget(GroupBox1);
    Panel1->setObjectName("Panel1");
    // Holds 10 columns and 4 rows of tiles without the last pixel: 10 * 35 - 1 = 349 and 4 * 35 -
    // 1 = 139.
    Panel1->setFixedSize(349, 139);
    gl->addStretch();
    gl->addWidget(Panel1);
    gl->addStretch();
    l->addWidget(GroupBox1);
    for (std::int32_t n = 1; n <= 40; ++n) {
        QLabel* t = square(Panel1, QString("tile%1").arg(n));
        t->setText(QString::number(n));
        // Ten tiles to a row. Tile 23 gives column 22 % 10 = 2 and row 22 / 10 = 2, so it stands
        // at (72, 72).
        t->move(pitch * ((n - 1) % 10) + 2, pitch * ((n - 1) / 10) + 2);
        // A QLabel has no clicked signal, so clicks and hovering reach the dialog through
        // eventFilter.
        t->installEventFilter(this);
        tiles[static_cast<std::size_t>(n - 1)] = t;
    }
    auto* targets_row = new QHBoxLayout;
    Panel2 = new QWidget(this);
    Panel2->setObjectName("Panel2");
    targets_row->addStretch();
    targets_row->addWidget(Panel2);
    targets_row->addStretch();
    l->addLayout(targets_row, 1);
    // All 40 slots are made once, although the offered types need 35 or 36; b_resetClick places
    // them and hides the surplus.
    for (std::int32_t s = 1; s <= 40; ++s) {
        QLabel* t = square(Panel2, QString("target%1").arg(s));
        colour(t, target_colour);
        targets[static_cast<std::size_t>(s - 1)] = t;
    }

    auto* buttons = new QHBoxLayout;
    b_reset = command_button(this, "b_reset", "重置");
    b_cancel = command_button(this, "b_cancel", "撤消");
    b_save = command_button(this, "b_save", "保存");
    b_apply = command_button(this, "b_apply", "应用");
    Button1 = command_button(this, "Button1", "设为自定义行列式一");
    Button2 = command_button(this, "Button2", "设为自定义行列式二");
    Button3 = command_button(this, "Button3", "设为自定义行列式三");
    b_return = command_button(this, "b_return", "返回");
    // two rows: together they would be wider than a small screen
    for (QPushButton* b : {b_reset, b_cancel, b_save, b_apply}) buttons->addWidget(b);
    buttons->addStretch();
    auto* custom = new QHBoxLayout;
    for (QPushButton* b : {Button1, Button2, Button3, b_return}) custom->addWidget(b);
    l->addLayout(buttons);
    l->addLayout(custom);

    // Connected after the items are added, because b_resetClick touches tiles and slots that did
    // not exist at that point. Changing the type therefore discards the picks.
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { b_resetClick(); });
    connect(b_reset, &QPushButton::clicked, this, &Tf_selfhns::b_resetClick);
    connect(b_cancel, &QPushButton::clicked, this, &Tf_selfhns::b_cancelClick);
    connect(b_save, &QPushButton::clicked, this, &Tf_selfhns::b_saveClick);
    connect(b_apply, &QPushButton::clicked, this, &Tf_selfhns::b_applyClick);
    connect(Button1, &QPushButton::clicked, this, [this] { custom_click(1); });
    connect(Button2, &QPushButton::clicked, this, [this] { custom_click(2); });
    connect(Button3, &QPushButton::clicked, this, [this] { custom_click(3); });
    // 2 tells a return apart from the 1 of a successful apply and the 0 of a rejected dialog.
    connect(b_return, &QPushButton::clicked, this, [this] { done(2); });
    b_resetClick();
    f_selfhns = this;
}

Tf_selfhns::~Tf_selfhns() {
    if (f_selfhns == this) f_selfhns = nullptr;
}

matrix_shape Tf_selfhns::shape() const {
    // The item text is the data: "5X7" becomes 5 columns and 7 rows. A new item has to keep the
    // capital X, or the 6 by 6 fallback applies.
    const QStringList parts = ComboBox1->currentText().split('X');
    if (parts.size() != 2) return {6, 6};
    return {parts[0].toInt(), parts[1].toInt()};
}

// Reads slots 1 to pick_order - 1 in order; with pick_order at 1 the result is empty.
std::vector<std::int32_t> Tf_selfhns::picks() const {
    std::vector<std::int32_t> out;
    for (std::int32_t s = 1; s < pick_order && s <= 40; ++s)
        out.push_back(targets[static_cast<std::size_t>(s - 1)]->text().toInt());
    return out;
}

void Tf_selfhns::paint_tile(std::int32_t n, const char* c) { colour(tiles[static_cast<std::size_t>(n - 1)], c); }

void Tf_selfhns::showEvent(QShowEvent* e) {
    if (!e->spontaneous()) b_resetClick();
    QDialog::showEvent(e);
}

// Brings the counter, both flag arrays, the tile colours and the slots back together; resetting
// only some of them would let tiles and slots disagree.
void Tf_selfhns::b_resetClick() {
    pick_order = 1;
    picked_.fill(false);
    hovered_.fill(false);
    for (std::int32_t n = 1; n <= 40; ++n) paint_tile(n, unpicked_colour);
    const matrix_shape s = shape();
    for (std::int32_t k = 1; k <= 40; ++k) {
        QLabel* t = targets[static_cast<std::size_t>(k - 1)];
        t->clear();
        // Slots run row by row. With 5X7, slot 8 has column 7 % 5 = 2 and row 7 / 5 = 1, so it
        // moves to (70, 35).
        t->move(pitch * ((k - 1) % s.cols), pitch * ((k - 1) / s.cols));
        t->setVisible(k <= s.cells());
    }
    Panel2->setFixedSize(s.cols * pitch - 1, s.rows * pitch - 1);
}

// The flag arrays are indexed by the number itself and leave entry 0 unused, while tiles and
// targets use the number less one. A number already picked is ignored, so no number appears twice.
void Tf_selfhns::tile_click(std::int32_t n) {
    if (n < 1 || n > 40 || picked_[static_cast<std::size_t>(n)] || pick_order > 40) return;
    picked_[static_cast<std::size_t>(n)] = true;
    // Without this, the Leave event that follows would paint the picked tile as unpicked.
    hovered_[static_cast<std::size_t>(n)] = false;
    paint_tile(n, picked_colour);
    targets[static_cast<std::size_t>(pick_order - 1)]->setText(QString::number(n));
    ++pick_order;
}

void Tf_selfhns::b_cancelClick() {
    // Nothing picked: nothing to take back.
    if (pick_order <= 1) return;
    // pick_order names the next free slot, so it steps back first: after three picks it goes from
    // 4 to 3 and targets[2] is emptied.
    --pick_order;
    QLabel* t = targets[static_cast<std::size_t>(pick_order - 1)];
    const std::int32_t n = t->text().toInt();
    if (n >= 1 && n <= 40) {
        picked_[static_cast<std::size_t>(n)] = false;
        paint_tile(n, unpicked_colour);
    }
    t->clear();
}

// Reports a failure itself and returns false, so callers need no message of their own.
bool Tf_selfhns::write_layout(const std::string& path) {
    try {
        write_file_atomic(path, layout_file_text(picks(), shape()));
        return true;
    } catch (const error& e) {
        notify(e.what());
        return false;
    }
}

void Tf_selfhns::b_saveClick() {
    // complete() needs every cell filled: for 6X6 pick_order must have reached 37.
    if (!complete()) {
        notify("请先将行列式设计完，再保存.");
        return;
    }
    const auto file = ask_file_name(this, "保存行列式排列顺序", "行列式排列顺序格式文件(*.hls)", file_pick::save);
    if (!file) return;
    std::string path = *file;
    path = name_with_extension(path, "hls");
    write_layout(path);
}

void Tf_selfhns::b_applyClick() {
    if (!complete()) {
        notify("请先将行列式设计完，再应用.");
        return;
    }
    // The dialog closes only after the file is written; after a failure it stays open with the
    // picks intact.
    if (write_layout(program_file("temppadnote.hls"))) done(1);
}

void Tf_selfhns::custom_click(int k) {
    if (!complete()) {
        notify("请先将行列式设计完，再保存.");
        return;
    }
    try {
        // The folder has to exist before write_layout puts selfhls1.hls to selfhls3.hls into it.
        make_folders(program_file("database"));
    } catch (const error& e) {
        notify(e.what());
        return;
    }
    write_layout(program_file("database/selfhls" + std::to_string(k) + ".hls"));
}

// Finds the tile by comparing pointers. A press is consumed here, whichever mouse button it was,
// while Enter and Leave only recolour and go on to the base class.
bool Tf_selfhns::eventFilter(QObject* watched, QEvent* event) {
    for (std::int32_t n = 1; n <= 40; ++n) {
        if (watched != tiles[static_cast<std::size_t>(n - 1)]) continue;
        const auto i = static_cast<std::size_t>(n);
        switch (event->type()) {
            case QEvent::MouseButtonPress: tile_click(n); return true;
            case QEvent::Enter:
                if (!picked_[i]) {
                    hovered_[i] = true;
                    paint_tile(n, hover_colour);
                }
                break;
            case QEvent::Leave:
                // Only a tile coloured by hovering is restored, so picked tiles keep their colour.
                if (hovered_[i]) {
                    hovered_[i] = false;
                    paint_tile(n, unpicked_colour);
                }
                break;
            default: break;
        }
        break;
    }
    return QDialog::eventFilter(watched, event);
}

Tf_selfhns& selfhns_dialog() { return first_use_dialog(f_selfhns); }

}  // namespace luvaro
