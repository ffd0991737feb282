#pragma once
// The page 综合形态 of the more-charts window.
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QTableWidget>
#include <QWidget>
#include <array>
#include <functional>

#include "controls/more_charts.h"

namespace luvaro {

// Every draw with the pattern (大小, 奇偶, remainders ...) of each of its numbers.
class moredb_pattern_page final : public QWidget {
public:
    explicit moredb_pattern_page(QWidget* parent);

    std::array<QRadioButton*, 8> zhxt_radios{};  // rb_zhxt_dx .. rb_zhxt_cnys
    QComboBox* cb_zhxt_cnys = nullptr;
    QTableWidget* sg_zhxt = nullptr;
    QLabel* Label14 = nullptr;  // the legend of the codes

    // Fills the table from the working history for the chosen pattern.
    // between_rows: as show_table's (a step's point while the page is not
    // on the screen).
    void rebuild(const std::function<void()>& between_rows = {});

private:
    zhxt_pattern choice() const;
};

}  // namespace luvaro
