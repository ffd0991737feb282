/*
 * Shows the game slots of game_table as radio buttons, with the settings of the chosen slot beside
 * them. FormShow runs on each show, reloads the names and selects the current game; after that a
 * click on a radio button calls ShowSlot, which copies the slot into the widgets and keeps its
 * number in chosen_. Button1Click writes the two counts back to that slot. The constructor hides
 * the count and range boxes, but they still carry the values, and Button1Click reads the counts
 * from them.
 */
#include "data/ui/tf_cpstyle.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "data/data_globals.h"
#include "platform/checked_int.h"
#include "platform/errors.h"
#include "platform/notifier.h"
#include "platform/ui/dialog_owner.h"
#include "platform/ui/typed_box.h"

namespace luvaro {

Tf_cpstyle* f_cpstyle = nullptr;

namespace {

// Slots from this number on still get a button, which is hidden, so that rb can be indexed by slot
// throughout.
constexpr int visible_slots = 7;  // rb0 .. rb6

void fill_numbers(QComboBox* box, int from, int to) {
    for (int v = from; v <= to; ++v) box->addItem(QString::number(v));
}

// The boxes are editable, so a value missing from the list still shows as text.
void show_number(QComboBox* box, int v) { box->setCurrentText(QString::number(v)); }

// The number a count box shows, which must fit a byte.
std::uint8_t count_of(const QComboBox* box) {
    bool ok = false;
    const int v = box->currentText().trimmed().toInt(&ok);
    if (!ok) throw convert_error("“" + box->currentText().toStdString() + "”不是有效的整数");
    // Tested before the cast, which would turn 256 into 0. An empty box has already failed above
    // as not a number.
    if (v < 0 || v > 255) throw range_error("数值 " + std::to_string(v) + " 超出范围 0..255");
    return static_cast<std::uint8_t>(v);
}

}  // namespace

Tf_cpstyle::Tf_cpstyle(QWidget* parent) : QDialog(parent) {
    setObjectName("f_cpstyle");
    setWindowTitle("彩种");
    auto* main = new QHBoxLayout(this);

    auto* games = new QGroupBox("彩种", this);
    auto* games_layout = new QVBoxLayout(games);
    for (int k = 0; k < game_slot_count; ++k) {
        auto* b = new QRadioButton(k == 0 ? QString("双色球") : QStringLiteral("自定义彩种%1").arg(k), games);
        b->setObjectName(QStringLiteral("rb%1").arg(k));
        games_layout->addWidget(b);
        if (k >= visible_slots) b->hide();
        // setChecked does not emit clicked, so FormShow has to call ShowSlot itself.
        connect(b, &QRadioButton::clicked, this, [this, k] { ShowSlot(k); });
        rb[static_cast<std::size_t>(k)] = b;
    }
    games_layout->addStretch();
    main->addWidget(games);

    auto* right = new QVBoxLayout;
    auto* slot = new QGroupBox("当前选中的彩种设置", this);
    auto* grid = new QGridLayout(slot);
    e_cpmm = new QLineEdit(slot);
    e_cpmm->setObjectName("e_cpmm");
    // no game can be defined: the name is shown, never taken
    e_cpmm->setReadOnly(true);
    Button1 = new QPushButton("确定修改", slot);
    Button1->setObjectName("Button1");
    // Auto-default is off so that Enter does not press the button that writes to the table.
    Button1->setAutoDefault(false);
    grid->addWidget(new QLabel("彩种命名", slot), 0, 0);
    grid->addWidget(e_cpmm, 0, 1);
    grid->addWidget(Button1, 0, 2);

    auto combo = [slot](const char* name) {
        auto* c = new QComboBox(slot);
        c->setObjectName(name);
        c->setEditable(true);  // shows any stored value, listed or not
        c->hide();
        return c;
    };
    combo_zhgs = combo("combo_zhgs");
    fill_numbers(combo_zhgs, 1, 7);
    combo_fhgs = combo("combo_fhgs");
    fill_numbers(combo_fhgs, 0, 7);
    combo_zh_from = combo("combo_zh_from");
    combo_zh_to = combo("combo_zh_to");
    combo_spec_from = combo("combo_spec_from");
    combo_spec_to = combo("combo_spec_to");
    for (QComboBox* c : {combo_zh_from, combo_zh_to, combo_spec_from, combo_spec_to}) fill_numbers(c, 0, 49);
    combo_ltorsz = combo("combo_ltorsz");
    combo_ltorsz->addItems({"乐透型", "数字型"});
    cb_hasspec = new QCheckBox("是否有特别号码", slot);
    cb_hasspec->setObjectName("cb_hasspec");
    cb_hasspec->hide();
    cb_run = new QCheckBox("每次软件运行时启动该彩种", slot);
    cb_run->setObjectName("cb_run");
    cb_run->hide();
    grid->addWidget(combo_zhgs, 1, 0);
    grid->addWidget(combo_fhgs, 1, 1);
    grid->addWidget(combo_zh_from, 2, 0);
    grid->addWidget(combo_zh_to, 2, 1);
    grid->addWidget(combo_spec_from, 3, 0);
    grid->addWidget(combo_spec_to, 3, 1);
    grid->addWidget(cb_hasspec, 4, 0);
    grid->addWidget(combo_ltorsz, 4, 1);
    grid->addWidget(cb_run, 5, 0, 1, 2);
    right->addWidget(slot);
    right->addStretch();

    const ok_cancel_buttons buttons =
        ok_cancel_row(this, {.cancel_name = "Button3", .cancel_click = row_click::caller, .auto_default = true});
    b_ok = buttons.ok;
    Button3 = buttons.cancel;
    Button3->setAutoDefault(false);
    Button3->hide();
    right->addLayout(buttons.row);
    main->addLayout(right, 1);

    connect(cb_hasspec, &QCheckBox::clicked, this, &Tf_cpstyle::cb_hasspecClick);
    connect(Button1, &QPushButton::clicked, this, &Tf_cpstyle::Button1Click);
    connect(Button3, &QPushButton::clicked, this, &Tf_cpstyle::Button3Click);
    f_cpstyle = this;
}

Tf_cpstyle::~Tf_cpstyle() {
    if (f_cpstyle == this) f_cpstyle = nullptr;
}

void Tf_cpstyle::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void Tf_cpstyle::FormShow() {
    for (int k = 0; k < game_slot_count; ++k)
        rb[static_cast<std::size_t>(k)]->setText(QString::fromStdString(game_table[static_cast<std::size_t>(k)].name));
    // A current game past the last slot shows slot 0 instead.
    const int k = current_game < game_slot_count ? current_game : 0;
    rb[static_cast<std::size_t>(k)]->setChecked(true);
    ShowSlot(k);
}

void Tf_cpstyle::ShowSlot(int k) {
    check_index(k, 0, game_slot_count - 1);
    const tcpstyle& g = game_table[static_cast<std::size_t>(k)];
    e_cpmm->setText(QString::fromStdString(g.name));
    show_number(combo_zhgs, g.main_count);
    show_number(combo_fhgs, g.extra_count);
    show_number(combo_zh_from, g.main_min);
    show_number(combo_zh_to, g.main_max);
    show_number(combo_spec_from, g.extra_min);
    show_number(combo_spec_to, g.extra_max);
    // Setting the box by code emits no clicked, so the handler is called directly to bring the
    // enabled state up to date. A has_extra other than 1 counts as unchecked.
    cb_hasspec->setChecked(g.has_extra == 1);
    cb_hasspecClick();
    combo_ltorsz->setCurrentText(g.kind == 1 ? "乐透型" : "数字型");
    // Set last, once the widgets hold this slot, because Button1Click writes what they show to the
    // slot named here.
    chosen_ = k;
}

void Tf_cpstyle::cb_hasspecClick() {
    // Disabling does not clear a box: the extra count keeps its text, and Button1Click still
    // stores it.
    const bool on = cb_hasspec->isChecked();
    combo_spec_from->setEnabled(on);
    combo_spec_to->setEnabled(on);
    combo_fhgs->setEnabled(on);
}

void Tf_cpstyle::Button1Click() {
    try {
        // Both counts are read before either is written.
        const std::uint8_t mains = count_of(combo_zhgs);
        const std::uint8_t extras = count_of(combo_fhgs);
        // Reached only when both counts are valid: with "6" and "x" the second read throws and the
        // slot keeps both old counts.
        tcpstyle& g = game_table[static_cast<std::size_t>(chosen_)];
        g.main_count = mains;
        g.extra_count = extras;
    } catch (const error& e) {
        notify(e.what());
    }
}

// Calls done directly because reject is overridden to accept; this way the dialog ends with the
// rejected result.
void Tf_cpstyle::Button3Click() { done(QDialog::Rejected); }

// Qt calls reject for Escape and for closing the window, so both end with the accepted result.
// Counts already stored by Button1Click stay in the table.
void Tf_cpstyle::reject() { accept(); }

Tf_cpstyle& game_dialog() { return first_use_dialog(f_cpstyle); }

}  // namespace luvaro
