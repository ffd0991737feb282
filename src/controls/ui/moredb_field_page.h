#pragma once
// The page 田野走势图 of the more-charts window.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <string>

#include "controls/ui/moredb_chart_page.h"

namespace luvaro {

// Each number drawn placed in the column of a number matrix (a "field"), draw after draw, under ten named styles.
class moredb_field_page final : public moredb_chart_page {
public:
    moredb_field_page(chart_page& parts, t_s_grid& grid, const chart_scroll_menu& menu, QTabWidget* tabs);

    QComboBox* cb_tyzsd_style = nullptr;
    QLineEdit* e_tyzsd_qm = nullptr;
    QComboBox* cb_tyzsd_jz_c = nullptr;
    QComboBox* cb_tyzsd_jz_r = nullptr;
    QCheckBox* cb_tyzsd_wh = nullptr;
    QPushButton* b_tyzsd_modify = nullptr;
    QPushButton* b_tyzsd_save = nullptr;
    QPushButton* b_tyzsd_load = nullptr;
    number_matrix matrix;

    void draw() override;
    // Reads the chosen style's matrix (writing the default when its file is
    // missing), empties the chart and shows it.
    void style_changed();
    // The first style, chosen without drawing (the window was opened).
    void choose_first_style();

private:
    void modify();
    // Writes m as the current style's matrix file and renames the style to
    // m's name in the box and in the style list.
    void store_style(const number_matrix& m, bool two_digits);

    bool filling_ = false;
};

}  // namespace luvaro
