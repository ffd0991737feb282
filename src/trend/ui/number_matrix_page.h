#pragma once
// The page 行列式 of the trend window: a page of draws as small matrices of
// the arrangement in use with the selection block 选号区 last, the operation
// page under it (page size, paging, matrix size, static or dynamic
// arrangement and the arrangement commands) and the three filter pages that
// export the matrix as a tail-group row or a formula condition.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QWidget>
#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "trend/number_matrix.h"
#include "platform/ui/number_box.h"

namespace luvaro {

class image_view;

class number_matrix_page final : public QWidget {
    Q_OBJECT
public:
    // selected: the window's hns_selected (0 not chosen, -1 chosen); list:
    // the matrix list of save/hnssort.txt, which 设置行列式 renames.
    number_matrix_page(std::array<std::int32_t, 100>& selected, std::vector<std::string>& list, QWidget* parent);

    QWidget* Panel1 = nullptr;
    image_view* i_hns = nullptr;
    QTabWidget* pc_hns = nullptr;
    QWidget* ts_hns_oper = nullptr;
    QWidget* ts_hns_filter1 = nullptr;
    QWidget* ts_hns_filter2 = nullptr;
    QWidget* ts_hns_filter3 = nullptr;

    // ---- 行列式操作
    QComboBox* cb_hns_showqs = nullptr;  // 每页个数
    QComboBox* cb_hns_x_count = nullptr;  // 每排个数
    QLineEdit* e_hnsqs = nullptr;
    QPushButton* Button3 = nullptr;   // 跳转
    QPushButton* Button4 = nullptr;   // 上一页
    QPushButton* Button5 = nullptr;   // 下一页
    QPushButton* Button13 = nullptr;  // 上一条
    QPushButton* Button14 = nullptr;  // 下一条
    QRadioButton* rb_43 = nullptr;
    QRadioButton* rb_34 = nullptr;
    QRadioButton* rb_52 = nullptr;
    QRadioButton* rb_25 = nullptr;
    QRadioButton* rb_selfsize = nullptr;
    QComboBox* cb_selfsize_col = nullptr;
    QComboBox* cb_selfsize_row = nullptr;
    QRadioButton* rb_hns_static = nullptr;
    QComboBox* cb_sort = nullptr;
    QRadioButton* rb_hns_dynamic = nullptr;
    QComboBox* combo_hns_dynamic = nullptr;
    number_box* e_hns_dynamic_qs = nullptr;
    QComboBox* combo_hns_sort_sx = nullptr;
    QLineEdit* e_hns_qm = nullptr;
    QLineEdit* e_hns_c = nullptr;
    QLineEdit* e_hns_r = nullptr;
    QPushButton* b_genrandsx = nullptr;   // 随机顺序
    QPushButton* b_saverandsx = nullptr;  // 保存行列式
    QPushButton* b_loadrandsx = nullptr;  // 载入行列式
    QToolButton* b_modrandsx = nullptr;   // 设置行列式, its menu also 设计行列式

    // ---- 行列式出号个数过滤设置
    std::array<QCheckBox*, 11> cb_r{};
    std::array<QCheckBox*, 11> cb_c{};
    QLineEdit* e_chgs = nullptr;
    QCheckBox* cb_hns_rc = nullptr;
    QCheckBox* cb_onlyone = nullptr;
    QPushButton* b_dcfilter = nullptr;
    QPushButton* b_reset = nullptr;
    QPushButton* b_hns_glzs = nullptr;

    // ---- 空行空列过滤设置 and 行列形态过滤设置
    QRadioButton* rb_khgs = nullptr;
    QRadioButton* rb_kngs = nullptr;
    QRadioButton* rb_khkngs = nullptr;
    QLineEdit* e_hns_filter2_n = nullptr;
    QLineEdit* e_hns_filter2_h = nullptr;
    QPushButton* b_hns_filter2_history = nullptr;
    QPushButton* b_hns_filter2_dc = nullptr;
    QRadioButton* rb_hzhxt = nullptr;
    QRadioButton* rb_nzhxt = nullptr;
    QRadioButton* rb_hnzhxt = nullptr;
    QLineEdit* e_hns_filter3_n = nullptr;
    QLineEdit* e_hns_filter3_h = nullptr;
    QPushButton* b_hns_filter3_glzs = nullptr;
    QPushButton* b_hns_filter3_tofilter = nullptr;

    // Seeded from the clock; tests seed it.
    std::mt19937_64 random_source;

    // The state the page draws from.
    matrix_shape shape() const { return shape_; }
    const matrix_order& order() const { return order_; }
    matrix_rule rule() const;
    // The order of the selection block: for the period after the newest draw.
    matrix_order selection_order() const;
    const std::vector<matrix_block>& page() const { return page_; }
    rect_i select_rect() const { return select_rect_; }
    std::int32_t cell_size() const { return geometry_.cell; }

    // The page is shown: the newest draws and 选号区, the arrangement applied.
    void ts_hnsShow();
    // Draws the page from the draw under the cursor.
    void draw_hns();
    void cb_sortChange();
    void size_click(matrix_shape shape);
    void rb_selfsizeClick();
    void custom_size_change();
    void rb_hns_staticClick();
    void rb_hns_dynamicClick();
    void Button3Click();
    void page_back();
    void page_forward();
    void step_back();
    void step_forward();
    void press(point_i at, Qt::MouseButton button);
    void b_genrandsxClick();
    void b_saverandsxClick();
    void b_loadrandsxClick();
    void b_modrandsxClick();
    void design_click();

    void b_dcfilterClick();
    void b_resetClick();
    void b_hns_glzsClick();
    void filter_pages_show();
    matrix_export export_of(matrix_measure measure) const;
    void b_hns_filter2_dcClick();
    void b_hns_filter2_historyClick();
    void b_hns_filter3_tofilterClick();
    void b_hns_filter3_glzsClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build_oper_page();
    void build_filter_pages();
    void set_sort_text(const QString& text);
    void show_shape();
    std::int32_t blocks() const;
    std::int32_t per_line() const;
    std::array<bool, 11> chosen_rows() const;
    std::array<bool, 11> chosen_cols() const;
    bool any_chosen() const;
    std::string ask_matrix_file(bool save);
    bool store_matrix(const number_matrix& m, bool two_digits, bool built_in, int entry);
    void analyse(const matrix_export& e);

    std::array<std::int32_t, 100>& selected_;
    std::vector<std::string>& list_;
    matrix_shape shape_{4, 3};
    matrix_order order_ = regular_matrix_order(true);
    std::vector<matrix_block> page_;
    matrix_page_geometry geometry_;
    rect_i select_rect_{};
    // The arrangement's name in cb_sort that the page shows: a built-in one
    // that cannot be shown puts it back.
    QString shown_sort_;
};

}  // namespace luvaro
