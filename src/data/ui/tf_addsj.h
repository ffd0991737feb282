#pragma once
// The add dialog "添加开奖数据": the user picks one draw's numbers on a pad of
// forty number tiles and types its issue; the draw is added to the raw
// history and saved (the rules are those of data/draw_entry.h).
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <array>

#include "data/draw_entry.h"

namespace luvaro {

// The dialog 添加开奖数据: one draw entered by hand.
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

// Created on first use (null before); clears itself when destroyed.
extern Tf_addsj* f_addsj;

}  // namespace luvaro
