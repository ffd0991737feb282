#pragma once
// ts_zhxtdb "形态图表": per draw of a range its issue, numbers, the values of
// two or three indicators and its pattern under the eleven single kinds in
// coloured letters; a right-clicked pattern column exports its pattern with
// the codes the user ticks (过滤设置).
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "controls/canvas.h"

namespace luvaro {

class cell_grid_view;

class pattern_table_page final : public QWidget {
    Q_OBJECT
public:
    // styles: the window's list of save/zbzhxt.txt, shared with 形态走势;
    // letters: the window's tz_letters.
    pattern_table_page(std::vector<std::string>& styles, const std::string& letters, QWidget* parent);
    ~pattern_table_page() override;

    cell_grid_view* sg_zhxtdb = nullptr;
    QMenu* pm_zhxtdb = nullptr;
    QAction* n_xtdb_filter = nullptr;
    QComboBox* cb_zhxtdb_startfrom = nullptr;
    QComboBox* cb_zhxtdb_to = nullptr;
    QRadioButton* rb_zhxtdb_2zb = nullptr;
    QRadioButton* rb_zhxtdb_3zb = nullptr;
    std::array<QLineEdit*, 3> e_zhxtdb_zb{};
    QPushButton* b_zhxtdb_refresh = nullptr;
    QComboBox* cb_zhxtdb_style = nullptr;
    QPushButton* b_zhxtdb_set = nullptr;

    std::int32_t indicator_count() const { return rb_zhxtdb_2zb->isChecked() ? 2 : 3; }
    std::vector<std::string> codes() const;
    // ts_zhxtdbShow: the range combos refilled on the last 100 draws, the table built.
    void on_show();
    // fill_zhxtdb
    void fill();
    void edit_clicked(std::size_t k);
    void style_changed();
    void set_clicked();
    // The popup cell's column exported (nothing for a fixed column).
    void export_column();
    void refill_styles();
    std::function<void()> styles_changed;

    // What the table holds: cell (column, row), row 0 the header.
    std::string cell(std::int32_t column, std::int32_t row) const;
    std::pair<std::int32_t, std::int32_t> popup_cell{-1, -1};

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void paint_cell(canvas& c, std::int32_t column, std::int32_t row, rect_i r);
    std::vector<std::string>& styles_;
    const std::string& letters_;
    std::vector<std::string> headers_;
    std::vector<std::vector<std::string>> rows_;
};

}  // namespace luvaro
