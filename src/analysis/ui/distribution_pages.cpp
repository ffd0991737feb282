/*
 * Draws two charts that place the values of a window of draws on rows. The first page takes the
 * row from order_, built from a range and a style; the second from the text rows in rows_, loaded
 * per row count and open to editing. On both, shown() syncs the scroll bar, refreshes that state
 * and ends in repaint_chart(). Each paint() must reset and fill chart_coord before it draws the
 * frame, the separators and the chain, which work from it.
 */
#include "analysis/ui/distribution_pages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>

#include "analysis/ui/tf_tyzsd_modify.h"
#include "analysis/ui/tf_zbpxz.h"
#include "data/data_globals.h"
#include "data/text_routines.h"
#include "platform/errors.h"
#include "platform/notifier.h"
#include "platform/typed_number.h"
#include "platform/ui/typed_box.h"

namespace luvaro {

namespace {

// Leaves 40 pixels under the plot and 20 above: a picture 400 high puts the origin at y 360 with a
// plot 340 high. The callers clear chart_coord first, as the label fields are not reset here.
void fill_plot(tcoordinate& t, const canvas& c, std::int32_t origin_x, std::int32_t plot_width) {
    t.origin_x = origin_x;
    t.origin_y = c.height() - 40;
    t.plot_width = static_cast<float>(plot_width);
    t.plot_height = static_cast<float>(c.height() - 60);
    t.x_step1 = 1;
    t.x_step2 = 3;
    t.y_step1 = 1;
    t.y_step2 = 1;
    t.tick_len1 = 5;
    t.tick_len2 = 10;
}

}  // namespace

// ---------------------------------------------------------------- 数据分布图

mlsjfbd_page::mlsjfbd_page(Tf_zbpxz* view, QWidget* parent) : window_chart_page(view, Tf_zbpxz::ts_mlsjfbd, parent) {
    options->setObjectName("gb_mlsjfbd");
    picture->setObjectName("i_mlsjfbd");
    scroll_bar->setObjectName("sb_mlsjfbd_h");
    cb_sysjfbdqs = window_combo;
    cb_sysjfbdqs->setObjectName("cb_sysjfbdqs");
    auto* row = new QHBoxLayout(options);
    row->setContentsMargins(4, 2, 4, 2);
    cb_fbd_style = new QComboBox(options);
    cb_fbd_style->setObjectName("cb_fbd_style");
    cb_fbd_style->addItems({"图一", "图二", "图三", "图四", "图五", "图六", "图七", "图八", "图九", "图十", "图十一",
                            "图十二", "图十三", "图十四", "图十五"});
    // Set before the handler is connected. Index 1 plus the 2 added in b_fbd_gxClick() gives the 3
    // used for the first order_ below.
    cb_fbd_style->setCurrentIndex(1);
    e_fbd_min = new QLineEdit("0", options);
    e_fbd_min->setObjectName("e_fbd_min");
    e_fbd_max = new QLineEdit("35", options);
    e_fbd_max->setObjectName("e_fbd_max");
    for (QLineEdit* e : {e_fbd_min, e_fbd_max}) {
        e->setMaximumWidth(60);
        declare_number_box(e, INT32_MIN, INT32_MAX);
    }
    b_fbd_gx = new QPushButton("更新", options);
    b_fbd_gx->setObjectName("b_fbd_gx");
    row->addWidget(cb_fbd_style);
    row->addWidget(new QLabel("最小值：", options));
    row->addWidget(e_fbd_min);
    row->addWidget(new QLabel("最大值：", options));
    row->addWidget(e_fbd_max);
    row->addWidget(b_fbd_gx);
    row->addWidget(cb_sysjfbdqs);
    row->addStretch(1);
    order_ = build_group_order(0, 35, 3);
    connect(b_fbd_gx, &QPushButton::clicked, this, [this] { b_fbd_gxClick(); });
    // A new style goes through the same check, so it also applies the minimum and maximum typed by
    // then.
    connect(cb_fbd_style, &QComboBox::currentIndexChanged, this, [this] { b_fbd_gxClick(); });
}

void mlsjfbd_page::shown() {
    sync_bar();
    // A new indicator starts from its own range; edits made for the one in
    // hand stay.
    const distribution_range fresh = default_distribution_range(view_->qz_from, view_->qz_to);
    if (fresh != indicator_range_) {
        // This keeps the range derived from the view, not the typed one. Typing 5 to 20 for an
        // indicator therefore does not look like a change on the next visit, and the boxes keep
        // it.
        indicator_range_ = fresh;
        e_fbd_min->setText(QString::number(fresh.min));
        e_fbd_max->setText(QString::number(fresh.max));
    }
    b_fbd_gxClick();
}

// Reports one fault at most, in the order minimum unreadable, maximum unreadable, range too wide,
// range reversed, so the comparisons run only once both numbers read. Without a fault the order
// and its limits are replaced together, which keeps the scale in paint() in step with the rows.
void mlsjfbd_page::b_fbd_gxClick() {
    // each box read whole and named; what was typed stays, marked, and the
    // chart keeps the order it had
    const auto min = read_typed_number("数据分布图的最小值", e_fbd_min->text().toStdString());
    const auto max = read_typed_number("数据分布图的最大值", e_fbd_max->text().toStdString());
    std::string refused;
    QLineEdit* at_fault = nullptr;
    if (!min) {
        refused = min.error();
        at_fault = e_fbd_min;
    } else if (!max) {
        refused = max.error();
        at_fault = e_fbd_max;
    } else if (!distribution_range_fits(*min, *max)) {
        refused = std::string(distribution_too_wide);
        at_fault = e_fbd_max;
    } else if (*max < *min) {
        refused = "数据分布图中，最小值（" + std::to_string(*min) + "）不能大于最大值（" + std::to_string(*max) + "）。";
        at_fault = e_fbd_min;
    }
    mark_box(e_fbd_min, QString());
    mark_box(e_fbd_max, QString());
    if (refused.empty()) {
        // The combo index starts at 0, so the styles pass 2 for the first up to 16 for the
        // fifteenth.
        order_ = build_group_order(*min, *max, cb_fbd_style->currentIndex() + 2);
        order_min_ = *min;
        order_max_ = *max;
    } else {
        mark_box(at_fault, QString::fromStdString(refused));
        // A reversed range is a matter of both boxes, so the second is marked as well.
        if (min && max && *max < *min) mark_box(e_fbd_max, QString::fromStdString(refused));
        notify(refused);
    }
    repaint_chart();
}

void mlsjfbd_page::paint(canvas& c) {
    const std::int32_t n = period_count_from_text(cb_sysjfbdqs->currentText().toStdString());
    chart_coord = {};
    fill_plot(chart_coord, c, 30, c.width() - 60);
    const std::vector<std::string> labels = distribution_axis_labels(order_);
    chart_coord.y_label_count = static_cast<std::uint16_t>(std::min<std::size_t>(labels.size(), 100));
    for (std::size_t k = 1; k < labels.size() && k <= 100; ++k) chart_coord.y_labels[k] = labels[k];
    const chart_draw_window w = draw_window();
    set_x_axis(w, n);
    chart_coord.x_label_width = c.text_width("2006001");
    chart_coord.x_label_height = c.text_height("2006001");
    chart_coord.y_label_width = c.text_width("160");
    chart_coord.y_label_height = c.text_height("160");
    // the scale follows the order the chart uses, not edits not yet applied
    chart_coord.value_min = 1;
    // Rows are numbered from 1: a range of 0 to 35 gives 36 positions.
    chart_coord.value_max = order_max_ - order_min_ + 1;
    c.pen = {colour_black, 1, pen_solid};
    draw_chart_frame(chart_coord, c, "");
    for (const double h : run_separator_heights(order_)) paint_separator(c, h);
    paint_ball_chain(c, w, [this](std::int32_t v) { return order_.position(v); });
}

// ---------------------------------------------------------------- 田野走势图

mlsjtyzsd_page::mlsjtyzsd_page(Tf_zbpxz* view, QWidget* parent)
    : window_chart_page(view, Tf_zbpxz::ts_mlsjtyzsd, parent) {
    options->setObjectName("gb_mlsjtyzsd");
    picture->setObjectName("i_mlsjtyzsd");
    scroll_bar->setObjectName("sb_mlsjtyzsd_h");
    cb_sysjtyzsdqs = window_combo;
    cb_sysjtyzsdqs->setObjectName("cb_sysjtyzsdqs");
    auto* row = new QHBoxLayout(options);
    row->setContentsMargins(4, 2, 4, 2);
    cb_mlsjtyzsd = new QComboBox(options);
    cb_mlsjtyzsd->setObjectName("cb_mlsjtyzsd");
    cb_mlsjtyzsd->addItems({"田野走势图一", "田野走势图二", "田野走势图三", "田野走势图四", "田野走势图五",
                            "田野走势图六", "田野走势图七", "田野走势图八", "田野走势图九", "田野走势图十"});
    cb_tyd_zhs = new QComboBox(options);
    cb_tyd_zhs->setObjectName("cb_tyd_zhs");
    for (int k = 2; k <= 10; ++k) cb_tyd_zhs->addItem(QString::number(k));
    cb_tyd_zhs->setCurrentText("4");
    b_tyd_modify = new QPushButton("修改田野图", options);
    b_tyd_modify->setObjectName("b_tyd_modify");
    row->addWidget(cb_mlsjtyzsd);
    row->addWidget(new QLabel("总行数：", options));
    row->addWidget(cb_tyd_zhs);
    row->addWidget(cb_sysjtyzsdqs);
    row->addWidget(b_tyd_modify);
    row->addStretch(1);
    // Another row count needs its own rows loaded; another chart, connected below, is already in
    // rows_ and needs a repaint only.
    connect(cb_tyd_zhs, &QComboBox::currentTextChanged, this, [this] { load_rows(); });
    connect(cb_mlsjtyzsd, &QComboBox::currentIndexChanged, this, [this] { repaint_chart(); });
    connect(b_tyd_modify, &QPushButton::clicked, this, [this] { b_tyd_modifyClick(); });
}

// The combo offers 2 to 10 and is not editable, so the text converts without a check.
std::int32_t mlsjtyzsd_page::row_count() const { return cb_tyd_zhs->currentText().trimmed().toInt(); }

void mlsjtyzsd_page::shown() {
    sync_bar();
    load_rows();
}

// On a failed load rows_ is emptied, so rows loaded for a different count are not drawn under the
// new one; the chart is repainted either way.
void mlsjtyzsd_page::load_rows() {
    try {
        rows_ = load_field_rows(row_count(), view_->qz_from, view_->qz_to);
    } catch (const error& e) {
        rows_ = {};
        notify(e.what());
    }
    repaint_chart();
}

// The dialog works on copies: its ten boxes are filled from rows_ and read back on acceptance, so
// a cancel changes nothing.
void mlsjtyzsd_page::b_tyd_modifyClick() {
    const std::size_t k = static_cast<std::size_t>(std::max(cb_mlsjtyzsd->currentIndex(), 0));
    Tf_tyzsd_modify& d = tyzsd_modify_dialog();
    for (std::size_t r = 0; r < 10; ++r) d.e_tyd[r]->setText(QString::fromStdString(rows_[k][r]));
    if (d.exec() != QDialog::Accepted) return;
    // rows_ changes before the save. If saving fails, the edit still shows on the chart until the
    // next load_rows() replaces it.
    for (std::size_t r = 0; r < 10; ++r) rows_[k][r] = d.e_tyd[r]->text().toStdString();
    try {
        save_field_rows(row_count(), rows_);
    } catch (const error& e) {
        notify(e.what());
    }
    repaint_chart();
}

void mlsjtyzsd_page::paint(canvas& c) {
    const std::int32_t rows = row_count();
    const std::size_t k = static_cast<std::size_t>(std::max(cb_mlsjtyzsd->currentIndex(), 0));
    const std::int32_t n = period_count_from_text(cb_sysjtyzsdqs->currentText().toStdString());
    const std::array<std::string, 10>& chart = rows_[k];
    c.brush = {colour_white, brush_solid};
    chart_coord = {};
    const std::int32_t row1_width = c.text_width(chart[0]);
    // The left margin follows the first row's text while the plot width does not: text 60 wide in
    // a picture 800 wide gives an origin at 80 and a plot of 580.
    fill_plot(chart_coord, c, row1_width + 20, c.width() - 220);
    for (std::int32_t r = 1; r <= rows && r <= 10; ++r) chart_coord.y_labels[static_cast<std::size_t>(r)] = chart[static_cast<std::size_t>(r - 1)];
    chart_coord.y_label_count = static_cast<std::uint16_t>(std::clamp(rows, 0, 10));
    const chart_draw_window w = draw_window();
    set_x_axis(w, n);
    chart_coord.x_label_width = c.text_width("2007001");
    chart_coord.x_label_height = c.text_height("2006001");
    chart_coord.y_label_width = row1_width;
    chart_coord.y_label_height = c.text_height("160");
    chart_coord.value_min = 0;
    // One step is left free beyond the first and last row: 4 rows lie at 1 to 4 on a scale of 0 to
    // 5.
    chart_coord.value_max = rows + 1;
    c.pen = {colour_black, 1, pen_solid};
    draw_chart_frame(chart_coord, c, "");
    for (int i = 1; i <= 9; ++i) paint_separator(c, i + 0.5);
    // field_row_of() turns a value into its row, the part order_.position() plays on the other
    // page.
    paint_ball_chain(c, w, [&](std::int32_t v) { return field_row_of(chart, rows, v); });
}

}  // namespace luvaro
