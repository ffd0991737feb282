/*
 * Shows, for a chosen range of draws, how long each number has gone undrawn, with a row for
 * marking numbers and five rows of statistics. A page's fill turns the combo choices into a column
 * order, figures and bands, then lays out the grid; painting and cell_text only read those
 * results. omission_page_base supplies the layout, the texts and the common cells, and the digit
 * and number pages paint the rest. omission_pages creates the three pages and shares one context
 * menu, ball mode and scroll state among them. Marks live in the window, so a click on one
 * repaints without a new fill.
 */
#include "trend/ui/omission_pages.h"

#include <QActionGroup>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

#include "analysis/omission_distribution.h"
#include "combination/combination_builder.h"
#include "combination/ui/tf_zh.h"
#include "controls/chart_painters.h"
#include "data/data_globals.h"
#include "indicators/zones.h"
#include "platform/notifier.h"
#include "platform/ui/page_tabs.h"
#include "platform/ui/text_list_model.h"
#include "trend/distribution_chart.h"
#include "trend/trend_frame.h"
#include "trend/ui/tf_fxd.h"

namespace luvaro {

namespace {

constexpr colour_t header_colour = rgb(255, 203, 179);
// The statistic rows alternate between these two by the parity of the grid row, so the colour of
// the first one depends on how many draws are shown.
constexpr colour_t stats_even = rgb(236, 176, 240);
constexpr colour_t stats_odd = rgb(176, 240, 182);
constexpr colour_t band_odd = rgb(255, 219, 247);
constexpr colour_t band_even = rgb(231, 239, 255);
constexpr colour_t drawn_text = rgb(252, 254, 216);
constexpr colour_t omission_text = rgb(53, 96, 142);
constexpr colour_t issue_text = rgb(0, 0, 255);
constexpr colour_t number_text = rgb(0, 128, 0);
constexpr std::int32_t row_height = 24;

// The position in this list is what passes_type_filter receives, so inserting or moving an entry
// changes which numbers a page hides.
const QStringList filter_items{"显示全部", "显示奇数号", "显示偶数号", "显示质数号",
                               "显示合数号", "显示0路号",  "显示1路号",  "显示2路号"};

// The combo's index, not its text, goes to omission_order and omission_bands. Three entries come
// before the loop, so from 3 on the index equals the divisor: index 7 reads 按除7余数. An entry added
// in front would break that match.
QStringList order_items() {
    QStringList items{"常规顺序", "按质合", "按奇偶"};
    for (int k = 3; k <= 20; ++k) items.push_back(QString("按除%1余数").arg(k));
    return items;
}

// Here the text counts: fill parses the chosen entry with partition_count, so the entries must
// stay plain numbers.
QStringList partition_items() {
    QStringList items;
    for (int n = min_zone_count; n <= max_zone_count; ++n) items.push_back(QString::number(n));
    return items;
}

QComboBox* list_combo(const char* name, const QStringList& items, QWidget* parent) {
    auto* cb = new QComboBox(parent);
    cb->setObjectName(name);
    cb->addItems(items);
    return cb;
}

// The box starts empty with nothing selected. Later code casts its model to text_list_model to
// append issues, so no other kind of model may be set here.
QComboBox* issue_box(const char* name, QWidget* parent) {
    auto* cb = new QComboBox(parent);
    cb->setObjectName(name);
    cb->setModel(new text_list_model(cb));
    cb->setMinimumContentsLength(10);
    return cb;
}

// Centres sideways only; the text starts 4 pixels below the top of the cell. In a cell 24 wide, a
// text 14 wide starts 5 pixels in.
void centred_text(canvas& c, rect_i r, const std::string& text, colour_t colour) {
    // A clear brush keeps the text from painting a background over the ball or band beneath it.
    // The solid style is put back because later fills use the same canvas.
    c.brush.style = brush_clear;
    c.font.colour = colour;
    c.text_out(r.left + (r.width() - c.text_width(text)) / 2, r.top + 4, text);
    c.brush.style = brush_solid;
}

}  // namespace

// ---------------------------------------------------------------- shared page

omission_page_base::omission_page_base(omission_pages& owner, QWidget* parent) : QWidget(parent), owner_(owner) {
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    grid = new cell_grid_view(this);
    l->addWidget(grid, 1);
    box = new QGroupBox(this);
    // The parent argument installs this as the layout of box; add_box_row fetches it from there
    // and casts it back to QVBoxLayout.
    new QVBoxLayout(box);
    l->addWidget(box, 0, Qt::AlignHCenter);
    // What paint_common leaves over is a number column in a draw row or in the pick row, and
    // paint_cell relies on that when it turns column and row into indexes.
    grid->set_painter([this](canvas& c, std::int32_t column, std::int32_t row, rect_i r) {
        if (!paint_common(c, column, row, r)) paint_cell(c, column, row, r);
    });
    connect(grid, &cell_grid_view::cell_pressed, this,
            [this](int column, int row, Qt::MouseButton button, QPoint global) { press(column, row, button, global); });
}

void omission_page_base::add_box_row(std::initializer_list<QWidget*> widgets) {
    auto* row = new QHBoxLayout;
    for (QWidget* w : widgets) {
        w->setParent(box);
        // setParent leaves a widget hidden, so it must be shown again. This matters for the two
        // window combos that the 蓝号 page takes over.
        w->show();
        row->addWidget(w);
    }
    static_cast<QVBoxLayout*>(box->layout())->addLayout(row);
}

// Rebuilds the issue lists from the records, then computes the table. A range chosen earlier gives
// way to the default one on each show, except where the boxes belong to the window.
void omission_page_base::on_show() {
    if (issue_boxes_owned_) {
        const std::int32_t count = working_draw_data.RecordCount();
        QStringList issues;
        issues.reserve(count);
        // Records count from 1 and combo entries from 0, so entry r - 1 holds record r.
        for (std::int32_t r = 1; r <= count; ++r)
            issues.push_back(QString::number(working_draw_data.Record(r).fields[0]));
        // Clearing and selecting would otherwise emit currentIndexChanged and run fill on
        // half-built lists. One fill follows at the end instead.
        const QSignalBlocker quiet_from(startfrom), quiet_to(to);
        for (QComboBox* cb : {startfrom, to}) {
            cb->clear();
            static_cast<text_list_model*>(cb->model())->append(issues);
        }
        startfrom->setCurrentIndex(issue_from_index(count));
        to->setCurrentIndex(issue_to_index(count));
    }
    fill();
}

// Returns no draws while either box has nothing selected, so fill can run before the lists are
// filled.
std::vector<omission_draw> omission_page_base::chosen_draws() const {
    if (startfrom->currentIndex() < 0 || to->currentIndex() < 0) return {};
    const omission_records range = omission_record_range(startfrom->currentIndex(), to->currentIndex());
    return working_omission_draws(range.first, range.last);
}

// widths needs an entry for the issue column, one per number and one for the drawn numbers; its
// size becomes the column count. Call this after figures is set, because the grid paints from it.
void omission_page_base::lay_out_grid(const std::vector<std::int32_t>& widths) {
    grid->set_shape(static_cast<std::int32_t>(widths.size()), grid_rows(), 1, 1, 64, row_height);
    for (std::size_t c = 0; c < widths.size(); ++c) grid->set_column_width(static_cast<std::int32_t>(c), widths[c]);
    // Brings the end of the table into view after a fill, with the pick row and the statistics,
    // wherever the user had scrolled to.
    grid->scroll_to_cell(1, grid_rows() - 1);
    grid->refresh();
}

// Rows run: header, the draws, the pick row, five statistics. Columns run: caption, n numbers, the
// drawn numbers as text. With 100 draws the pick row is 101 and the statistics are 102 to 106. A
// position outside the table gives an empty text.
QString omission_page_base::cell_text(std::int32_t column, std::int32_t row) const {
    const std::int32_t n = number_columns();
    const std::int32_t data = data_rows();
    if (row < 0 || row >= grid_rows() || column < 0 || column > n + 1) return {};
    // For column 0 this wraps to a huge value, so it may serve as an index only after the column 0
    // case has returned.
    const auto c = static_cast<std::size_t>(column - 1);
    if (row == 0) {
        if (column == 0) return "期号";
        return column <= n ? QString::number(figures.columns[c]) : QString();
    }
    if (row <= data) {
        const auto r = static_cast<std::size_t>(row - 1);
        if (column == 0) {
            const std::int32_t issue = figures.issues[r];
            // 蓝号遗漏图表 shows the prediction row's issue as it is.
            return issue == forecast_issue && pick_row_caption() != "期号" ? QString("预测区") : QString::number(issue);
        }
        if (column == n + 1) return QString::fromStdString(figures.texts[r]);
        const omission_cell& cell = figures.cells[r][c];
        // An omission of 0 means the number came up in this draw, so the number itself stands
        // there; otherwise the length of the gap does.
        return QString::number(cell.omission == 0 ? figures.columns[c] : cell.omission);
    }
    if (row == data + 1) {
        if (column == 0) return pick_row_caption();
        return column <= n ? QString::number(figures.columns[c]) : QString();
    }
    static const char* const captions[] = {"出现次数", "最大遗漏", "平均遗漏", "上次遗漏", "本次遗漏"};
    // Turns the grid row into an index into captions and values, which must keep the same order.
    // With 100 draws, row 104 gives 2, 平均遗漏.
    const int k = row - data - 2;
    if (column == 0) return captions[k];
    if (column > n) return {};
    // Asks shown_stat rather than figures.stats, because the 蓝号 page converts its statistics
    // before they are shown.
    const omission_stat s = shown_stat(c);
    const std::int32_t values[] = {s.appearances, s.longest, s.average, s.last, s.current};
    return QString::number(values[k]);
}

// Returns true when the cell is finished. On false the cell has only its white ground and the
// caller must paint the contents.
bool omission_page_base::paint_common(canvas& c, std::int32_t column, std::int32_t row, rect_i r) {
    const std::int32_t n = number_columns();
    const std::string text = cell_text(column, row).toStdString();
    if (row == 0) {
        c.fill_rect(r, header_colour);
        centred_text(c, r, text, colour_black);
        return true;
    }
    // Picks out the last five rows: of 107 rows, 102 to 106. The count must match the captions in
    // cell_text.
    if (row > grid_rows() - 6) {
        c.fill_rect(r, row % 2 == 0 ? stats_even : stats_odd);
        centred_text(c, r, text, colour_black);
        return true;
    }
    c.fill_rect(r, colour_white);
    if (column == 0) {
        centred_text(c, r, text, issue_text);
        return true;
    }
    if (column > n) {
        centred_text(c, r, text, number_text);
        return true;
    }
    return false;
}

// Modes 0 and 1 draw a ball, 2 and 3 a square, and 0 and 2 add the number. With the other modes
// number and text_colour have no effect.
void omission_page_base::paint_ball(canvas& c, rect_i r, int sprite, std::int32_t number, colour_t text_colour) {
    const std::uint8_t mode = owner_.ball_display_mode;
    draw_ball(c, r, mode <= 1 ? 2 : 1, static_cast<std::uint8_t>(sprite));
    if (mode == 0 || mode == 2) centred_text(c, r, std::to_string(number), text_colour);
}

// Needs a column from 1 to n and a row that holds a draw, since both index figures directly. The
// pick row must be dealt with before the call.
void omission_page_base::paint_draw_cell(canvas& c, std::int32_t column, std::int32_t row, rect_i r,
                                         int sprite_of_drawn) {
    const auto k = static_cast<std::size_t>(column - 1);
    c.fill_rect(r, bands[k] % 2 == 1 ? band_odd : band_even);
    // A filtered number keeps its column and band colour and only its contents stay blank, so the
    // columns do not shift.
    if (!passes_type_filter(specshow->currentIndex(), figures.columns[k])) return;
    const omission_cell& cell = figures.cells[static_cast<std::size_t>(row - 1)][k];
    if (cell.omission == 0)
        paint_ball(c, r, sprite_of_drawn, figures.columns[k], drawn_text);
    else
        centred_text(c, r, std::to_string(cell.omission), omission_text);
}

// ---------------------------------------------------------------- 遗漏图表

digit_omission_page::digit_omission_page(omission_pages& owner, QWidget* parent) : omission_page_base(owner, parent) {
    setObjectName("ws_zqyltb_page");
    grid->setObjectName("sg_ws_zqyltb");
    box->setObjectName("gb_ws_zqyltb");
    specshow = list_combo("cb_ws_specshow", filter_items, box);
    sortaccofq = list_combo("cb_ws_sortaccofq", order_items(), box);
    fq = list_combo("cb_ws_fq", partition_items(), box);
    startfrom = issue_box("cb_ws_startfrom", box);
    to = issue_box("cb_ws_to", box);
    refresh_button = new QPushButton("刷新", box);
    refresh_button->setObjectName("b_ws_zqyltb");
    rb_ws_show_zh = new QRadioButton("主号", box);
    rb_ws_show_zh->setObjectName("rb_ws_show_zh");
    rb_ws_show_zh->setChecked(true);
    rb_ws_show_zhspec = new QRadioButton("主号和特别号", box);
    rb_ws_show_zhspec->setObjectName("rb_ws_show_zhspec");
    // Two rows: in one the page is wider than the least window and the
    // chart's own scroll bar lies past its edge.
    add_box_row({new QLabel("按类型显示"), specshow, new QLabel("按类型排序"), sortaccofq, new QLabel("常规顺序分区"), fq});
    add_box_row({startfrom, new QLabel("<=分析区域<="), to, refresh_button});
    // Hidden but still read: fill asks rb_ws_show_zhspec which figures to compute, and with 主号
    // checked above it takes the main digits alone.
    rb_ws_show_zh->hide();
    rb_ws_show_zhspec->hide();
    // Connected only after the combos have their items, so building the page starts no fill.
    for (QComboBox* cb : {specshow, sortaccofq, fq, startfrom, to})
        connect(cb, &QComboBox::currentIndexChanged, this, [this] { fill(); });
    connect(refresh_button, &QPushButton::clicked, this, [this] { fill(); });
    for (QRadioButton* rb : {rb_ws_show_zh, rb_ws_show_zhspec})
        connect(rb, &QRadioButton::clicked, this, [this] { fill(); });
    scroll = new qt_scroll_timer(this);
    scroll->timer->setObjectName("t_ws_zqyltb_scroll");
}

// figures and bands are built from the same order, so entry k of either one describes grid column
// k + 1.
void digit_omission_page::fill() {
    const std::vector<std::int32_t> order = omission_order(sortaccofq->currentIndex(), 0, 9);
    const std::vector<omission_draw> draws = chosen_draws();
    figures = compute_omission_figures(
        draws, order, rb_ws_show_zhspec->isChecked() ? omission_numbers::digits_with_extras : omission_numbers::digits);
    bands = omission_bands(sortaccofq->currentIndex(), order, partition_count(fq->currentText().toStdString()));
    const QFontMetrics fm(grid->font());
    // Twelve columns: the issue, ten digits and the drawn digits. The last is sized below from a
    // text with all ten digits in the grid's font, plus 20 pixels.
    std::vector<std::int32_t> widths(12, 60);
    widths[0] = 64;
    widths[11] = fm.horizontalAdvance("0 1 2 3 4 5 6 7 8 9") + 20;
    lay_out_grid(widths);
}

// In the pick row a digit without a mark stays white. Marks count from 1 and sprites from 0, so
// mark 1 draws sprite 0.
void digit_omission_page::paint_cell(canvas& c, std::int32_t column, std::int32_t row, rect_i r) {
    if (row == pick_row()) {
        const std::int32_t d = figures.columns[static_cast<std::size_t>(column - 1)];
        const std::uint8_t mark = owner_.window.digit_marks[static_cast<std::size_t>(d)];
        if (mark > 0) paint_ball(c, r, mark - 1, d, colour_white);
        return;
    }
    const omission_cell& cell = figures.cells[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
    paint_draw_cell(c, column, row, r, copies_sprite(cell.copies));
}

// In the pick row a left click moves one digit to its next mark and a right click clears all
// marks. Marks are indexed by the digit and not by the column, so they stay with their digit when
// the order changes.
void digit_omission_page::press(std::int32_t column, std::int32_t row, Qt::MouseButton button, QPoint global) {
    if (row == pick_row() && column >= 1 && column <= number_columns()) {
        auto& marks = owner_.window.digit_marks;
        if (button == Qt::LeftButton) {
            std::uint8_t& m = marks[static_cast<std::size_t>(figures.columns[static_cast<std::size_t>(column - 1)])];
            m = next_digit_mark(m);
        } else if (button == Qt::RightButton) {
            marks.fill(0);
        }
        grid->refresh();
        return;
    }
    // Also reached from the pick row's first and last columns, which hold no digit to mark.
    if (row >= 0 && button == Qt::RightButton) owner_.pm1->popup(global + QPoint(5, 0));
}

// ---------------------------------------------------------------- 红号 / 蓝号遗漏图表

number_omission_page::number_omission_page(omission_pages& owner, bool extra, QWidget* parent)
    : omission_page_base(owner, parent), extra_numbers(extra) {
    // The 蓝号 page skips this branch, so it gets no sort combo, radio buttons, scroll timer or pm2.
    // Code that uses them must first test extra_numbers or the pointer.
    if (!extra_numbers) {
        setObjectName("zhyltb_page");
        grid->setObjectName("sg_zhyltb");
        box->setObjectName("gb_zhyltb");
        specshow = list_combo("cb_specshow", filter_items, box);
        sortaccofq = list_combo("cb_sortaccofq", order_items(), box);
        fq = list_combo("cb_fq", partition_items(), box);
        // Set before the signal is connected below, so it starts no fill.
        fq->setCurrentText("3");
        startfrom = issue_box("cb_zhyltb_startfrom", box);
        to = issue_box("cb_zhyltb_to", box);
        refresh_button = new QPushButton("刷新", box);
        refresh_button->setObjectName("b_zhyltb");
        rb_show_zh = new QRadioButton("红号", box);
        rb_show_zh->setObjectName("rb_show_zh");
        rb_show_zh->setChecked(true);
        rb_show_spec = new QRadioButton("蓝号", box);
        rb_show_spec->setObjectName("rb_show_spec");
        rb_show_zhspec = new QRadioButton("红号和蓝号", box);
        rb_show_zhspec->setObjectName("rb_show_zhspec");
        add_box_row({new QLabel("按类型显示"), specshow, new QLabel("按类型排序"), sortaccofq, new QLabel("常规顺序分区"),
                     fq, startfrom, new QLabel("<=分析区域<="), to, refresh_button, rb_show_zh, rb_show_spec,
                     rb_show_zhspec});
        for (QRadioButton* rb : {rb_show_zh, rb_show_spec, rb_show_zhspec})
            connect(rb, &QRadioButton::clicked, this, [this] { fill(); });
        scroll = new qt_scroll_timer(this);
        scroll->timer->setObjectName("t_zhyltb_scroll");
        pm2 = new QMenu(this);
        pm2->setObjectName("pm2");
        connect(pm2->addAction("清除选号区"), &QAction::triggered, this, [this] { clear_marks(); });
        QAction* to_prediction = pm2->addAction("将选号导入到预测区");
        to_prediction->setObjectName("n_xhtoyc");
        connect(to_prediction, &QAction::triggered, this, [this] { import_marks(); });
        QAction* clear_row = pm2->addAction("清除预测区");
        clear_row->setObjectName("n_clearyc");
        connect(clear_row, &QAction::triggered, this, [this] { clear_prediction(); });
    } else {
        setObjectName("fqyltb_page");
        grid->setObjectName("sg_fqyltb");
        box->setObjectName("gb_fqyltb");
        specshow = list_combo("cb_f_specshow", filter_items, box);
        fq = list_combo("cb_f_fq", partition_items(), box);
        // The window refills these two on every data change.
        startfrom = owner.window.cb_fqyltb_startfrom;
        to = owner.window.cb_fqyltb_to;
        // Keeps on_show from clearing and refilling boxes that the window looks after.
        issue_boxes_owned_ = false;
        refresh_button = new QPushButton("刷新", box);
        refresh_button->setObjectName("b_fqyltb");
        add_box_row({new QLabel("按类型显示"), specshow, new QLabel("分区"), fq, startfrom, new QLabel("<=分析区域<="), to,
                     refresh_button});
    }
    // sortaccofq is not created on the 蓝号 page, hence the test. When the window refills its two
    // boxes, the change of index runs fill here as well.
    for (QComboBox* cb : {specshow, sortaccofq, fq, startfrom, to})
        if (cb != nullptr) connect(cb, &QComboBox::currentIndexChanged, this, [this] { fill(); });
    connect(refresh_button, &QPushButton::clicked, this, [this] { fill(); });
}

void number_omission_page::fill() {
    const int order_item = sortaccofq != nullptr ? sortaccofq->currentIndex() : 0;
    const std::int32_t lo = extra_numbers ? extra_min : main_min;
    const std::int32_t hi = extra_numbers ? extra_max : main_max;
    std::vector<std::int32_t> order;
    // A reversed range, or one with more numbers than value_order_group_capacity, leaves order
    // empty, and only the issue and text columns remain. hi - lo is one less than the count: a
    // capacity of 40 admits 1 to 40 but not 1 to 41.
    if (hi >= lo && hi - lo < value_order_group_capacity) order = omission_order(order_item, lo, hi);
    omission_numbers what = omission_numbers::extras;
    if (!extra_numbers)
        what = rb_show_spec->isChecked()     ? omission_numbers::extras
               : rb_show_zhspec->isChecked() ? omission_numbers::mains_with_extras
                                             : omission_numbers::mains;
    figures = compute_omission_figures(chosen_draws(), order, what);
    bands = omission_bands(order_item, order, partition_count(fq->currentText().toStdString()));
    const QFontMetrics fm(grid->font());
    const auto count = static_cast<std::int32_t>(order.size());
    std::vector<std::int32_t> widths(static_cast<std::size_t>(count) + 2, row_height);
    widths[0] = 64;
    // The viewport can still be very narrow before the page is laid out, so at least 400 pixels
    // are assumed.
    const std::int32_t client = std::max(grid->viewport()->width(), 400);
    if (!extra_numbers) {
        widths.back() = fm.horizontalAdvance("01 02 03 04 05 06 07 08") + 20;
        // Shares out the width that the issue and text columns leave. With client 900, a text
        // column of 180 and 33 numbers, 656 / 33 gives 19, less 1 is 18. Below 16 the columns stop
        // shrinking and the table grows wider than the view. The test on count avoids a division
        // by zero.
        const std::int32_t each = count > 0 ? std::max((client - widths[0] - widths.back()) / count - 1, 16) : 16;
        std::fill(widths.begin() + 1, widths.end() - 1, each);
    } else {
        widths.back() = fm.horizontalAdvance("01 02 03 04 05 06") + 20;
        // Numbers from 1 up get columns of 24. A range that starts lower takes its width from the
        // view: client 900 gives 836 / 34 = 24, and again 16 is the least.
        const std::int32_t each = extra_min >= 1 ? row_height : std::max((client - widths[0]) / 34, 16);
        std::fill(widths.begin() + 1, widths.end() - 1, each);
    }
    lay_out_grid(widths);
}

// Converts a copy for display; figures.stats keeps the computed values.
omission_stat number_omission_page::shown_stat(std::size_t column) const {
    return extra_numbers ? extra_table_stat(figures.stats[column]) : figures.stats[column];
}

void number_omission_page::paint_cell(canvas& c, std::int32_t column, std::int32_t row, rect_i r) {
    const auto k = static_cast<std::size_t>(column - 1);
    if (row == pick_row()) {
        // The 蓝号 page keeps no marks, so its pick row just repeats the numbers.
        if (extra_numbers) {
            centred_text(c, r, std::to_string(figures.columns[k]), colour_black);
            return;
        }
        const std::int32_t n = figures.columns[k];
        // The size of number_marks does not follow main_min and main_max, so n is checked before
        // it is used as an index.
        if (n >= 0 && n < static_cast<std::int32_t>(owner_.window.number_marks.size()) &&
            owner_.window.number_marks[static_cast<std::size_t>(n)] != 0)
            paint_ball(c, r, rb_show_spec->isChecked() ? 1 : 0, n, colour_white);
        return;
    }
    const omission_cell& cell = figures.cells[static_cast<std::size_t>(row - 1)][k];
    // Sprite 1 stands for an extra number: any drawn number on the 蓝号 page, and on the other page
    // those whose cell is flagged extra.
    paint_draw_cell(c, column, row, r, extra_numbers || cell.extra ? 1 : 0);
}

// A left click in the 红号 pick row switches a mark on or off, and a right click there opens pm2. On
// the 蓝号 page a right click in that row goes on to pm1 like any other.
void number_omission_page::press(std::int32_t column, std::int32_t row, Qt::MouseButton button, QPoint global) {
    if (!extra_numbers && row == pick_row() && column >= 1 && column <= number_columns()) {
        const std::int32_t n = figures.columns[static_cast<std::size_t>(column - 1)];
        if (button == Qt::LeftButton) {
            // Numbers outside the marks' range cannot be marked.
            if (n >= 0 && n < static_cast<std::int32_t>(owner_.window.number_marks.size())) {
                std::uint8_t& m = owner_.window.number_marks[static_cast<std::size_t>(n)];
                m = m == 0 ? 1 : 0;
                grid->refresh();
            }
        } else if (button == Qt::RightButton) {
            pm2->popup(global + QPoint(5, 0));
        }
        return;
    }
    if (row >= 0 && button == Qt::RightButton) owner_.pm1->popup(global + QPoint(5, 0));
}

// Touches the marks only; numbers already imported into the prediction row stay until
// clear_prediction.
void number_omission_page::clear_marks() {
    owner_.window.number_marks.fill(0);
    grid->refresh();
}

// Turns the marked numbers into the prediction draw. If import_prediction_numbers returns a
// message, the user sees it and the boxes and the table are left as they were.
void number_omission_page::import_marks() {
    // One more than a row holds is enough to tell too many.
    const std::vector<std::int32_t> numbers = marked_numbers(owner_.window.number_marks, main_min, main_max,
                                                             static_cast<std::size_t>(position_count) + 1);
    if (const auto message = import_prediction_numbers(numbers)) {
        notify(*message);
    } else {
        const QString forecast = QString::number(forecast_issue);
        // Both pages get the forecast issue as the end of their range. It is appended only when it
        // is not already the last entry, so a second import adds no duplicate.
        for (QComboBox* cb : {owner_.zhyltb->to, owner_.ws_zqyltb->to}) {
            // Keeps the change of index from filling either page. The fill below updates this one,
            // and the digit page computes its table when it is next shown.
            const QSignalBlocker quiet(cb);
            if (cb->count() == 0 || cb->itemText(cb->count() - 1) != forecast)
                static_cast<text_list_model*>(cb->model())->append({forecast});
            cb->setCurrentIndex(cb->count() - 1);
        }
        fill();
    }
    if (owner_.send_data_changed) owner_.send_data_changed();
}

void number_omission_page::clear_prediction() {
    // On false the boxes must keep their entries, because drop_prediction_issue removes the last
    // one without looking at what it is.
    if (!clear_prediction_row()) return;
    // Comes before fill, which reads the end of the range from the box.
    owner_.drop_prediction_issue();
    fill();
    if (owner_.send_data_changed) owner_.send_data_changed();
}

// ---------------------------------------------------------------- the sheets and pm1

namespace {
// The sheet becomes the page's parent, so it owns the page and is the widget the tab holds.
// Comparisons with the current tab must therefore use the sheet, not the page.
QWidget* sheet_of(const char* name, QWidget* page, QWidget* parent) {
    auto* sheet = new QWidget(parent);
    sheet->setObjectName(name);
    auto* l = new QVBoxLayout(sheet);
    l->setContentsMargins(0, 0, 0, 0);
    page->setParent(sheet);
    l->addWidget(page);
    return sheet;
}
}  // namespace

omission_pages::omission_pages(Tf_fxd& w) : QObject(&w), window(w) {
    // f_zh is looked up when the menu item is used, so this object can be built while it is still
    // null.
    open_selfcond = [] {
        if (f_zh != nullptr) f_zh->addforselfcond();
    };
    build_pm1();
    zhyltb = new number_omission_page(*this, false, nullptr);
    ts_zhyltb = sheet_of("ts_zhyltb", zhyltb, window.pc_redfxd);
    window.add_sheet(ts_zhyltb, "红号遗漏图表", [this] { zhyltb->on_show(); });
    fqyltb = new number_omission_page(*this, true, nullptr);
    ts_fqyltb = sheet_of("ts_fqyltb", fqyltb, window.pc_redfxd);
    window.add_sheet(ts_fqyltb, "蓝号遗漏图表", [this] { fqyltb->on_show(); });
    // Part of the window, but no command shows them.
    show_page_tab(*window.pc_redfxd, ts_zhyltb, false);
    show_page_tab(*window.pc_redfxd, ts_fqyltb, false);
    ws_zqyltb = new digit_omission_page(*this, nullptr);
    ts_ws_zqyltb = sheet_of("ts_ws_zqyltb", ws_zqyltb, window.pc_redfxd);
    window.add_sheet(ts_ws_zqyltb, "遗漏图表", [this] { ws_zqyltb->on_show(); });
    caption_digit_sheet();
    // The 蓝号 page creates no scroll object, so only these two have a timer to connect.
    connect(ws_zqyltb->scroll->timer, &QTimer::timeout, this, [this] { tick(*ws_zqyltb, ts_ws_zqyltb); });
    connect(zhyltb->scroll->timer, &QTimer::timeout, this, [this] { tick(*zhyltb, ts_zhyltb); });
}

// The caption depends on main_max and has to be set again when that limit changes. The tab is
// found by its sheet, so its position does not matter.
void omission_pages::caption_digit_sheet() {
    QTabWidget& tabs = *window.pc_redfxd;
    tabs.setTabText(tabs.indexOf(ts_ws_zqyltb), QString::fromStdString(digit_omission_caption(main_max)));
}

void omission_pages::build_pm1() {
    pm1 = new QMenu(&window);
    pm1->setObjectName("pm1");
    // Actions in one QActionGroup exclude one another, so checking one clears the others.
    const auto item = [](QMenu* m, const char* name, const char* caption, QActionGroup* group) {
        QAction* a = m->addAction(caption);
        a->setObjectName(name);
        a->setCheckable(true);
        if (group != nullptr) group->addAction(a);
        return a;
    };
    QMenu* modes = pm1->addMenu("显示模式");
    auto* mode_group = new QActionGroup(pm1);
    pm_item_ballnum = item(modes, "pm_item_ballnum", "球+数字", mode_group);
    pm_item_ball = item(modes, "pm_item_ball", "球", mode_group);
    pm_item_squarenum = item(modes, "pm_item_squarenum", "方块+数字", mode_group);
    pm_item_square = item(modes, "pm_item_square", "方块", mode_group);
    auto* move_group = new QActionGroup(pm1);
    pm_item_startmove = item(pm1, "pm_item_startmove", "开始滚动", move_group);
    N_stopmove = item(pm1, "N_stopmove", "停止滚动", move_group);
    QMenu* direction = pm1->addMenu("滚动方向");
    auto* direction_group = new QActionGroup(pm1);
    N_scroll_down = item(direction, "N_scroll_down", "向下滚动", direction_group);
    n_scroll_up = item(direction, "n_scroll_up", "向上滚动", direction_group);
    QMenu* speeds = pm1->addMenu("滚动速度");
    auto* speed_group = new QActionGroup(pm1);
    pm_item_slow = item(speeds, "pm_item_slow", "慢速", speed_group);
    pm_item_mid = item(speeds, "pm_item_mid", "中速", speed_group);
    pm_item_quick = item(speeds, "pm_item_quick", "快速", speed_group);
    pm_item_veryquick = item(speeds, "pm_item_veryquick", "特快", speed_group);
    n_selfcond = pm1->addAction("过滤条件");
    n_selfcond->setObjectName("n_selfcond");

    // paint_ball tests these same numbers and sync_checks uses them as an index, so the three
    // places must agree.
    const std::pair<QAction*, std::uint8_t> modes_of[] = {
        {pm_item_ballnum, 0}, {pm_item_ball, 1}, {pm_item_squarenum, 2}, {pm_item_square, 3}};
    for (const auto& [a, mode] : modes_of)
        connect(a, &QAction::triggered, this, [this, mode] {
            ball_display_mode = mode;
            sync_checks();
            refresh_yltb_page();
        });
    // active_timer can give a null timer, for example while the 蓝号 page is in front, and it is
    // passed on unchanged here, in the stop item and in the speed items.
    connect(pm_item_startmove, &QAction::triggered, this, [this] {
        pm1_menu.start(active_timer().first);
        sync_checks();
    });
    connect(N_stopmove, &QAction::triggered, this, [this] {
        pm1_menu.stop(active_timer().first);
        sync_checks();
    });
    connect(N_scroll_down, &QAction::triggered, this, [this] {
        pm1_menu.set_forward(true);
        sync_checks();
    });
    connect(n_scroll_up, &QAction::triggered, this, [this] {
        pm1_menu.set_forward(false);
        sync_checks();
    });
    const std::pair<QAction*, scroll_speed> speeds_of[] = {{pm_item_slow, scroll_speed::slow},
                                                           {pm_item_mid, scroll_speed::mid},
                                                           {pm_item_quick, scroll_speed::quick},
                                                           {pm_item_veryquick, scroll_speed::very_quick}};
    for (const auto& [a, speed] : speeds_of)
        connect(a, &QAction::triggered, this, [this, speed] {
            pm1_menu.set_speed(speed, active_timer().first);
            sync_checks();
        });
    connect(n_selfcond, &QAction::triggered, this, [this] {
        if (open_selfcond) open_selfcond();
    });
    sync_checks();
}

// Brings the menu's checks in line with the stored state. setChecked does not emit triggered, so
// the handlers that call this are not run again.
void omission_pages::sync_checks() {
    QAction* const mode_items[] = {pm_item_ballnum, pm_item_ball, pm_item_squarenum, pm_item_square};
    // A mode above 3 counts as 3, which keeps the index inside the array and matches how
    // paint_ball draws it.
    mode_items[std::min<std::uint8_t>(ball_display_mode, 3)]->setChecked(true);
    (pm1_menu.started() ? pm_item_startmove : N_stopmove)->setChecked(true);
    (pm1_menu.forward() ? N_scroll_down : n_scroll_up)->setChecked(true);
    QAction* const speed_items[] = {pm_item_slow, pm_item_mid, pm_item_quick, pm_item_veryquick};
    // Relies on scroll_speed counting from 0 in the order slow, mid, quick, very_quick.
    speed_items[static_cast<int>(pm1_menu.speed())]->setChecked(true);
}

// Gives the timer and sheet of the active page, or two nulls when none of these three is active.
std::pair<scroll_timer*, QWidget*> omission_pages::active_timer() const {
    if (window.page_active(ts_ws_zqyltb)) return {ws_zqyltb->scroll, ts_ws_zqyltb};
    if (window.page_active(ts_zhyltb)) return {zhyltb->scroll, ts_zhyltb};
    if (window.page_active(ts_fbd)) return {fbd_scroll, ts_fbd};
    return {nullptr, nullptr};
}

void omission_pages::refresh_yltb_page() {
    // This and ts_fbd can both be null and would then compare equal; the null test in the last
    // branch keeps refresh_fbd from running in that case.
    QWidget* active = window.pc_redfxd->currentWidget();
    if (active == ts_zhyltb) zhyltb->fill();
    else if (active == ts_fqyltb) fqyltb->fill();
    else if (active == ts_ws_zqyltb) ws_zqyltb->fill();
    else if (active == ts_fbd && active != nullptr && refresh_fbd) refresh_fbd();
}

// Call it only once the prediction row has been cleared. Signals are not blocked, so a changed
// index fills the page concerned. An emptied box ends with index -1, nothing selected.
void omission_pages::drop_prediction_issue() {
    for (QComboBox* cb : {zhyltb->to, ws_zqyltb->to}) {
        if (cb->count() > 0) cb->removeItem(cb->count() - 1);
        cb->setCurrentIndex(cb->count() - 1);
    }
}

void omission_pages::tick(omission_page_base& page, QWidget* sheet) {
    // The tick gets the first visible row by way of top, and the grid moves to the value left
    // there only when the tick returns true.
    std::int32_t top = page.grid->top_row();
    if (grid_scroll_tick(pm1_menu, *page.scroll, window.page_active(sheet), top, page.grid_rows()))
        page.grid->set_top_row(top);
    // Run after each tick, moved or not, so the menu shows the state that pm1_menu is in
    // afterwards.
    sync_checks();
}

}  // namespace luvaro
