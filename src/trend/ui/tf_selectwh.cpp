/*
 * Shows a check list of numbers and hands the ticked ones back as integers. Each row carries its
 * number in Qt::UserRole, so ticks are read and set by that value and not by caption or row
 * position. A caller that wants the range of the game in force calls offer_game_numbers() before
 * it sets ticks, because a refill replaces the rows. The array forms for the digits 0..9 are built
 * on the vector forms.
 */
#include "trend/ui/tf_selectwh.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>

#include "combination/ui/check_lists.h"
#include "data/data_globals.h"
#include "trend/extended_series.h"
#include "platform/notifier.h"
#include "platform/ui/dialog_owner.h"

namespace luvaro {

Tf_selectwh* f_selectwh = nullptr;

Tf_selectwh::Tf_selectwh(QWidget* parent) : QDialog(parent) {
    setObjectName("f_selectwh");
    setWindowTitle("号码选择");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(166, 202, 240));  // sky blue
    setPalette(pal);
    setAutoFillBackground(true);

    cb1 = new QListWidget(this);
    cb1->setObjectName("cb1");
    QStringList digits;
    for (int d = 0; d <= 9; ++d) digits << QString::number(d);
    fill_check_list(cb1, digits);
    for (int d = 0; d <= 9; ++d) cb1->item(d)->setData(Qt::UserRole, d);

    b_selall = command_button(this, "b_selall", "全选");
    b_reset = command_button(this, "b_reset", "复位");
    Button2 = command_button(this, "Button2", "反选");
    // 确定 is left to the caller, which is b_okClick() below, so an empty choice can be refused
    // while the dialog stays open.
    const ok_cancel_buttons row = ok_cancel_row(this, {.ok_name = "b_ok",
                                                       .cancel_name = "Button1",
                                                       .ok_click = row_click::caller,
                                                       .cancel_click = row_click::modal_result});
    b_ok = row.ok;
    Button1 = row.cancel;
    connect(b_selall, &QPushButton::clicked, this, &Tf_selectwh::b_selallClick);
    connect(b_reset, &QPushButton::clicked, this, &Tf_selectwh::b_resetClick);
    connect(Button2, &QPushButton::clicked, this, &Tf_selectwh::Button2Click);
    connect(b_ok, &QPushButton::clicked, this, &Tf_selectwh::b_okClick);

    auto* l = new QVBoxLayout(this);
    auto* middle = new QHBoxLayout;
    middle->addWidget(cb1, 1);
    auto* side = new QVBoxLayout;
    side->addWidget(b_selall);
    side->addWidget(b_reset);
    side->addWidget(Button2);
    side->addStretch();
    middle->addLayout(side);
    l->addLayout(middle, 1);
    l->addLayout(row.row);
    setFixedSize(240, 300);
    f_selectwh = this;
}

Tf_selectwh::~Tf_selectwh() {
    // Only the instance the pointer names may clear it; destroying another one leaves the pointer
    // alone.
    if (f_selectwh == this) f_selectwh = nullptr;
}

// The second argument of tick_all() is the mode: 1 ticks every row, 0 clears them, 2 inverts them.
void Tf_selectwh::b_selallClick() { tick_all(cb1, 1); }
void Tf_selectwh::b_resetClick() { tick_all(cb1, 0); }
void Tf_selectwh::Button2Click() { tick_all(cb1, 2); }

void Tf_selectwh::b_okClick() {
    if (ticked_rows(cb1).empty()) {
        notify(no_digit_message);
        return;
    }
    done(1);
}

std::array<bool, 10> Tf_selectwh::ticked() const {
    std::array<bool, 10> digits{};
    // On a lotto list the ticked numbers above 9 have no place in the array and are dropped here.
    for (int n : ticked_numbers())
        if (n >= 0 && n <= 9) digits[static_cast<std::size_t>(n)] = true;
    return digits;
}

void Tf_selectwh::set_ticked(const std::array<bool, 10>& digits) {
    std::vector<int> numbers;
    for (int d = 0; d <= 9; ++d)
        if (digits[static_cast<std::size_t>(d)]) numbers.push_back(d);
    set_ticked_numbers(numbers);
}

void Tf_selectwh::offer_game_numbers() {
    const bool lotto = main_max >= 10;
    const int low = lotto ? main_min : 0, high = lotto ? main_max : 9;
    // With the range unchanged the rows are left alone, and with them the user's ticks from the
    // last opening.
    if (low == offered_low_ && high == offered_high_) return;
    QStringList items;
    for (int n = low; n <= high; ++n) items << QString::fromStdString(group_numbers_text({n}));
    fill_check_list(cb1, items);
    // Rows count from 0 and numbers from low: with a range of 1..33, number 33 sits in row 32.
    for (int n = low; n <= high; ++n) cb1->item(n - low)->setData(Qt::UserRole, n);
    offered_low_ = low;
    offered_high_ = high;
}

std::vector<int> Tf_selectwh::ticked_numbers() const {
    std::vector<int> out;
    for (int row : ticked_rows(cb1)) out.push_back(cb1->item(row)->data(Qt::UserRole).toInt());
    return out;
}

void Tf_selectwh::set_ticked_numbers(const std::vector<int>& numbers) {
    // Every row is set one way or the other, so earlier ticks go; numbers that have no row are
    // ignored.
    for (int row = 0; row < cb1->count(); ++row) {
        const int n = cb1->item(row)->data(Qt::UserRole).toInt();
        const bool on = std::find(numbers.begin(), numbers.end(), n) != numbers.end();
        cb1->item(row)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
}

Tf_selectwh& selectwh_dialog() { return first_use_dialog(f_selectwh); }

}  // namespace luvaro
