#pragma once
// The add dialog "添加开奖数据": the user picks one draw's numbers on a pad of
// forty number tiles and types its issue; the draw is added to the raw
// history and saved.
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <array>
#include <cstdint>
#include <vector>

namespace luvaro {

// The picking rules of the pad, without any window. Main numbers are picked
// first, then extra numbers; the picked numbers of each kind are always shown
// in ascending order, whatever the order of the clicks.
class draw_pick_pad {
public:
    // main and extra: how many numbers of each kind a draw has; main_max and
    // extra_max: the largest number of each kind.
    void reset(std::int32_t main, std::int32_t extra, std::int32_t main_max, std::int32_t extra_max);

    // A click on the tile of number n. Returns false when the tile is refused
    // (every slot is filled, or n is above the largest number of the kind
    // being picked); picking a number already picked changes nothing.
    bool pick(std::int32_t n);

    // The next free slot (1-based); main slots are 1..main, extra slots follow.
    std::int32_t next_slot() const { return next_slot_; }
    bool complete() const { return next_slot_ > main_ + extra_; }
    std::int32_t slot_count() const { return main_ + extra_; }
    std::int32_t main_slots() const { return main_; }
    // The numbers in the slots (0 for an empty slot), main slots first.
    std::vector<std::int32_t> numbers() const;

private:
    std::int32_t main_ = 0;
    std::int32_t extra_ = 0;
    std::int32_t main_max_ = 0;
    std::int32_t extra_max_ = 0;
    std::int32_t next_slot_ = 1;
    std::vector<bool> main_flags_;
    std::vector<bool> extra_flags_;
};

class Tf_addsj final : public QDialog {
    Q_OBJECT
public:
    static constexpr int tile_count = 40;

    explicit Tf_addsj(QWidget* parent = nullptr);
    ~Tf_addsj() override;

    QWidget* Panel1 = nullptr;  // the pad
    QWidget* Panel2 = nullptr;  // the picked numbers
    std::array<QLabel*, tile_count> tiles{};
    std::array<QLabel*, tile_count> picked{};
    QLineEdit* e_qs = nullptr;
    QPushButton* b_add = nullptr;
    QPushButton* b_reset = nullptr;
    QPushButton* b_cancel = nullptr;

    static QColor tile_colour() { return {53, 191, 202}; }
    static QColor picked_colour() { return {227, 28, 199}; }
    static QColor hover_colour() { return {2, 253, 108}; }
    static QColor main_slot_colour() { return {255, 219, 247}; }
    static QColor extra_slot_colour() { return {231, 239, 255}; }

    const draw_pick_pad& pad() const { return pad_; }

    void LayoutPad(int rows, int columns);
    void LayoutPicked(int rows, int columns);
    void b_resetClick();
    void b_addClick();
    // A click on tile number n (1..40).
    void label1Click(int n);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rewrite_picked();

    draw_pick_pad pad_;
};

// The one add dialog, created on first use.
Tf_addsj& add_dialog();

// The background colour a tile or slot label shows.
QColor label_colour(const QLabel* label);
void set_label_colour(QLabel* label, const QColor& colour);

}  // namespace luvaro
