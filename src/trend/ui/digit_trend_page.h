#pragma once
// The page 数字遗漏走势 of the trend window: the omission of one digit before
// each of its appearances and the omission amplitude, 36 appearances at a
// time with a scroll bar, and 指标剖析 for the series; and the hidden page
// 副号遗漏走势, the same chart for one extra number with paging buttons.
// The two pictures share one crosshair.
#include <QComboBox>
#include <QPushButton>
#include <QScrollBar>
#include <QWidget>

#include "analysis/picture_machinery.h"
#include "analysis/ui/crosshair_picture.h"
#include "trend/digit_omission.h"

namespace luvaro {

class digit_trend_page final : public QWidget {
    Q_OBJECT
public:
    digit_trend_page(picture_crosshair& cross, QWidget* parent);

    QComboBox* cb_dgqzylzs = nullptr;   // the game's numbers: 0..9, 01..33
    QPushButton* Button42 = nullptr;    // "指标剖析"
    QScrollBar* sb_dgqzylzs_h = nullptr;
    crosshair_picture* i_dgqzylzs = nullptr;

    const omission_series& series() const { return series_; }
    std::int32_t first_shown() const { return first_; }

    // Shown, or the number changed: the series again from the working
    // history. A game whose numbers are not those offered gets its own, the
    // page opening on the first number drawn.
    void on_show();
    // The number chosen (the item's number, whatever its text).
    std::int32_t chosen_number() const;
    // Hands the series to the indicator analysis view; the working history and
    // its cursor come back as they were.
    void dissect();

private:
    void offer_game_numbers();
    void paint();
    omission_series series_;
    std::int32_t first_ = 1;
};

class extra_trend_page final : public QWidget {
    Q_OBJECT
public:
    extra_trend_page(picture_crosshair& cross, QWidget* parent);

    crosshair_picture* i_fhylzs = nullptr;
    QComboBox* cb_fhylzs = nullptr;  // 1..12
    QPushButton* Button19 = nullptr;  // "上一页"
    QPushButton* Button20 = nullptr;  // "下一页"
    QPushButton* Button21 = nullptr;  // "上一条"
    QPushButton* Button43 = nullptr;  // "下一条"

    const omission_series& series() const { return series_; }
    std::int32_t first_shown() const { return first_; }
    void on_show();

private:
    void move_to(std::int32_t first);
    void paint();
    omission_series series_;
    std::int32_t first_ = 1;
};

}  // namespace luvaro
