/*
 * Draws stacked charts of one value column's remainders and writes that column to a text file. The
 * combos, the scroll bar and a resize all lead to paint(), which reads the combos and the cursor
 * of working_draw_data, refills charts_ and x_labels_ and draws from them. The cursor is shared
 * state: showing the page or moving the bar moves it, while paint() only reads it. The export
 * walks the whole history by record number and needs neither the cursor nor the charts.
 */
#include "analysis/ui/remainder_page.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "analysis/occurrence_statistics.h"
#include "analysis/picture_machinery.h"
#include "analysis/ui/tf_zbpxz.h"
#include "analysis/value_column.h"
#include "analysis/value_trends.h"
#include "controls/chart_painters.h"
#include "controls/ui/qt_canvas.h"
#include "data/data_globals.h"
#include "data/text_routines.h"
#include "platform/errors.h"
#include "platform/file_io.h"
#include "platform/notifier.h"
#include "platform/ui/dialog_owner.h"
#include "platform/ui/scroll_bars.h"

namespace luvaro {

// ---------------------------------------------------------------- the page

yszsd_page::yszsd_page(Tf_zbpxz* view, QWidget* parent) : QWidget(parent), view_(view) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* row = new QHBoxLayout;
    cb_yszsd = new QComboBox(this);
    cb_yszsd->setObjectName("cb_yszsd");
    cb_yszsd->addItems({"显示36期", "显示45期", "显示54期", "显示60期", "显示66期"});
    cb_ysstyle = new QComboBox(this);
    cb_ysstyle->setObjectName("cb_ysstyle");
    cb_ysstyle->addItems({"除三、除四、除五余数", "除六、除七余数", "除八、除九余数", "除十、除十一余数",
                          "除十二、除十三余数", "除十四、除十五余数"});
    row->addWidget(cb_yszsd);
    row->addWidget(cb_ysstyle);
    row->addStretch(1);
    layout->addLayout(row);
    i_yszsd = new crosshair_picture(view->crosshair, this);
    i_yszsd->setObjectName("i_yszsd");
    i_yszsd->setMinimumSize(400, 300);
    layout->addWidget(i_yszsd, 1);
    sb_yszsd_h = new page_scroll_bar(Qt::Horizontal, this);
    sb_yszsd_h->setObjectName("sb_yszsd_h");
    sb_yszsd_h->setPageStep(paging_scroll_bar::large_change);
    sb_yszsd_h->setRange(1, 1);
    layout->addWidget(sb_yszsd_h);
    // The signals are connected only after the combos and the bar have their start values. Adding
    // the first items selects entry 0, and setRange(1, 1) lifts the bar from 0 to 1; with the
    // handlers in place either would paint during construction, and the bar would also move the
    // cursor.
    connect(cb_yszsd, &QComboBox::currentIndexChanged, this, [this] { paint(); });
    connect(cb_ysstyle, &QComboBox::currentIndexChanged, this, [this] { paint(); });
    // A bar position is a record number counted from 1, so it goes to the cursor unconverted.
    connect(sb_yszsd_h, &QScrollBar::valueChanged, this, [this](int position) {
        working_draw_data.SetRecNo(position);
        paint();
    });
    // charts_ stays empty until the first paint(), so a resize before the page was shown draws
    // nothing.
    connect(i_yszsd, &crosshair_picture::resized, this, [this] {
        if (!charts_.empty()) paint();
    });
}

// The cursor has to move first, since both the painted window and the bar position are taken from
// it.
void yszsd_page::ts_yszsdShow() {
    move_cursor_before_end();
    paint();
    // Without the blocker setRange and setValue could fire valueChanged, which would set the
    // cursor again and paint a second time. The range comes before the value because setValue
    // clamps to the current range.
    const QSignalBlocker quiet(sb_yszsd_h);
    sb_yszsd_h->setRange(1, std::max(working_draw_data.RecordCount(), 1));
    sb_yszsd_h->setValue(std::max(working_draw_data.RecNo(), 1));
}

void yszsd_page::paint() {
    const std::int32_t count = working_draw_data.RecordCount();
    // 36 is also the floor for a text that yields a smaller number.
    const std::int32_t c = std::max(period_count_from_text(cb_yszsd->currentText().toStdString()), 36);
    // A cursor below 1 counts as record 1, which keeps start - 1 below from going negative.
    const std::int32_t start = std::max(working_draw_data.RecNo(), 1);
    std::vector<std::int32_t> issues;
    issues.reserve(static_cast<std::size_t>(count));
    for (std::int32_t r = 1; r <= count; ++r) issues.push_back(working_draw_data.Record(r).fields[0]);
    // the draw under the cursor and up to c after it
    const record_window window{start, std::min(start + c, count)};
    const std::vector<std::int32_t> values = window_values(view_->value_column, window);
    const std::vector<std::int32_t> divisors = remainder_divisors(std::max(cb_ysstyle->currentIndex(), 0));
    const std::vector<std::vector<std::int32_t>> rows = remainder_rows(values, divisors);
    // Record numbers start at 1 but issues is indexed from 0, hence start - 1. The full issue list
    // is passed, not just the window.
    x_labels_ = third_issue_labels(issues, static_cast<std::size_t>(start - 1), c);
    charts_.clear();
    // rows runs parallel to divisors: rows[i] holds the remainders for divisors[i], one per draw
    // of the window.
    for (std::size_t i = 0; i < divisors.size(); ++i) charts_.push_back({divisors[i], rows[i]});

    // The painter captures start and c by reference, so it may only run while paint() is still
    // active.
    i_yszsd->paint_with([&](canvas& cv) {
        const std::int32_t w = cv.width(), h = cv.height();
        cv.font = {};
        cv.font.name = "SimSun";
        cv.font.size = 9;
        const auto n_charts = static_cast<std::int32_t>(charts_.size());
        static const colour_t colours[] = {rgb(255, 0, 0), rgb(0, 0, 255), rgb(0, 128, 0)};
        const std::int32_t zero_w = cv.text_width("0"), zero_h = cv.text_height("0");
        for (std::int32_t k = 0; k < n_charts; ++k) {
            const chart& ch = charts_[static_cast<std::size_t>(k)];
            tcoordinate t;
            t.origin_x = 30;
            t.plot_width = static_cast<float>(w - 60);
            t.origin_y = (k + 1) * (h / n_charts) - 30;
            if (k == n_charts - 1) t.origin_y = h - 30;
            // The 50 pixels are the 30 below the base line and 20 above the plot.
            t.plot_height = static_cast<float>(h / n_charts - 50);
            t.x_step1 = 1;
            // Has to agree with third_issue_labels: one label for every third draw.
            t.x_step2 = 3;
            t.y_step1 = 1;
            t.y_step2 = 1;
            t.tick_len1 = 5;
            t.tick_len2 = 10;
            for (std::int32_t v = 1; v <= ch.divisor && v <= 100; ++v)
                t.y_labels[static_cast<std::size_t>(v)] = std::to_string(v);
            t.y_label_count = static_cast<std::uint16_t>(std::min(ch.divisor, 100));
            t.value_min = 0;
            t.value_max = ch.divisor - 1;
            // Label slots are filled from 1, so x_labels_[0] goes to slot 1; the cap of 100
            // applies to the loop and to the count alike.
            for (std::size_t i = 0; i < x_labels_.size() && i < 100; ++i)
                t.x_labels[i + 1] = std::to_string(x_labels_[i]);
            t.x_label_count = static_cast<std::uint16_t>(std::min<std::size_t>(x_labels_.size(), 100));
            t.index_min = start;
            // Not cut at the last record: near the end of the history the curve stops short while
            // the spacing of the draws stays the same.
            t.index_max = start + c;
            t.x_label_width = cv.text_width("2006001");
            t.x_label_height = cv.text_height("2006001");
            t.y_label_width = zero_w;
            t.y_label_height = zero_h;
            // Set anew for each chart, because the loop below leaves the pen in the previous
            // chart's colour.
            cv.pen = {colour_black, 1, pen_solid};
            draw_chart_frame(t, cv, "除" + std::to_string(ch.divisor) + "余数");
            point_i previous{};
            std::vector<axis_label> marks;
            for (std::size_t i = 0; i < ch.remainders.size(); ++i) {
                const std::int32_t v = ch.remainders[i];
                const point_i p = draw_chart_point(t, cv, start + static_cast<std::int32_t>(i), v, 4, false);
                // The first point has no predecessor, so it gets neither a line nor a value label.
                if (i > 0) {
                    cv.pen = {colours[k % 3], 1, pen_solid};
                    cv.line(previous.x, previous.y, p.x, p.y);
                    marks.push_back({p.x - zero_w / 2, p.y - zero_h - 5, std::to_string(v)});
                }
                previous = p;
            }
            cv.brush.style = brush_clear;
            // The labels are collected in the loop and written after the last line, so no line of
            // this chart is drawn over them.
            draw_axis_labels(cv, marks);
            cv.brush.style = brush_solid;
        }
    });
}

// ---------------------------------------------------------------- 导出指标值

bool export_indicator_values(int value_column, const std::string& chosen) {
    // issues and values are filled in step, so entry i of both belongs to record i + 1.
    const std::int32_t count = working_draw_data.RecordCount();
    std::vector<std::int32_t> issues, values;
    issues.reserve(static_cast<std::size_t>(count));
    values.reserve(static_cast<std::size_t>(count));
    for (std::int32_t r = 1; r <= count; ++r) {
        const draw_record& d = working_draw_data.Record(r);
        issues.push_back(d.fields[0]);
        values.push_back(d.fields[value_column]);
    }
    try {
        // whole or not at all: a failed write leaves the file as it was
        write_file_atomic(export_file_name(chosen), value_export_text(issues, values));
    } catch (const error& e) {
        // The failure ends here: the user is told and the caller gets only false, no exception of
        // type error.
        notify(e.what());
        return false;
    }
    return true;
}

void b_dczbzClick(const Tf_zbpxz& view) {
    QFileDialog dialog(view.window(), "导出指标值", QString::fromStdString(program_folder), "指标值(*.txt)");
    dialog.setObjectName("SaveDialog1");
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // the name rule adds ".txt"; the dialog adds nothing
    dialog.setDefaultSuffix(QString());
    // Cancelling, or accepting without a file, writes nothing.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    export_indicator_values(view.value_column, dialog.selectedFiles().front().toStdString());
}

}  // namespace luvaro
