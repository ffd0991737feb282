/*
 * Shows a table with one row per draw in a chosen issue range, where two or three indicators are
 * read together as pattern columns. Nearly every control ends in fill(), which reads the range and
 * the indicator boxes, rebuilds headers_ and rows_ and reshapes the grid; the grid then calls back
 * through paint_cell() and cell() to draw them. on_show() has to run first, since it loads the
 * issue boxes that fill() depends on. A right click remembers its cell so that the menu can later
 * turn that column into a filter condition.
 */
#include "trend/ui/pattern_table_page.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <cstdlib>

#include "analysis/ui/cell_grid_view.h"
#include "combination/ui/tf_zbchoose.h"
#include "data/data_globals.h"
#include "platform/notifier.h"
#include "trend/indicator_combination.h"
#include "trend/pattern_grid.h"
#include "trend/pattern_trend.h"
#include "trend/trend_frame.h"
#include "trend/ui/common_combination_dialogs.h"
#include "trend/ui/pattern_trend_page.h"

namespace luvaro {

namespace {

// Both conversions go through UTF-8, so Chinese captions and indicator names survive the round
// trip between the boxes and the std::string helpers.
QString q(const std::string& s) { return QString::fromStdString(s); }
std::string s(const QString& t) { return t.toStdString(); }

}  // namespace

pattern_table_page::pattern_table_page(std::vector<std::string>& styles, const std::string& letters, QWidget* parent)
    : QWidget(parent), styles_(styles), letters_(letters) {
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(2, 2, 2, 2);
    sg_zhxtdb = new cell_grid_view(this);
    sg_zhxtdb->setObjectName("sg_zhxtdb");
    sg_zhxtdb->set_painter([this](canvas& c, std::int32_t column, std::int32_t row, rect_i r) { paint_cell(c, column, row, r); });
    page->addWidget(sg_zhxtdb, 1);
    pm_zhxtdb = new QMenu(this);
    pm_zhxtdb->setObjectName("pm_zhxtdb");
    n_xtdb_filter = pm_zhxtdb->addAction("过滤设置");
    n_xtdb_filter->setObjectName("n_xtdb_filter");
    page->addWidget(new QLabel("如需转至过滤，请在要过滤的形态所在列上右击鼠标弹出菜单，进入过滤设置", this));

    auto* box = new QGroupBox(this);
    box->setObjectName("gb_zhxtdb");
    auto* bl = new QGridLayout(box);
    cb_zhxtdb_startfrom = new QComboBox(box);
    cb_zhxtdb_startfrom->setObjectName("cb_zhxtdb_startfrom");
    cb_zhxtdb_to = new QComboBox(box);
    cb_zhxtdb_to->setObjectName("cb_zhxtdb_to");
    bl->addWidget(cb_zhxtdb_startfrom, 0, 0);
    bl->addWidget(new QLabel("<=分析区域<=", box), 0, 1);
    bl->addWidget(cb_zhxtdb_to, 0, 2);
    rb_zhxtdb_2zb = new QRadioButton("两个指标组合", box);
    rb_zhxtdb_2zb->setObjectName("rb_zhxtdb_2zb");
    rb_zhxtdb_3zb = new QRadioButton("三个指标组合", box);
    rb_zhxtdb_3zb->setObjectName("rb_zhxtdb_3zb");
    // Checked before the connections below exist; clicked would not fire for setChecked() anyway,
    // so building the page does not run fill().
    rb_zhxtdb_3zb->setChecked(true);
    bl->addWidget(rb_zhxtdb_2zb, 0, 3);
    bl->addWidget(rb_zhxtdb_3zb, 0, 4);
    const std::array<const char*, 3> start = {"z_num1", "z_num2", "z_num3"};
    for (std::size_t k = 0; k < 3; ++k) {
        auto* e = new QLineEdit(start[k], box);
        e->setObjectName(QString("e_zhxtdb_zb%1").arg(k + 1));
        e->setReadOnly(true);
        e->setCursor(Qt::PointingHandCursor);
        // The boxes are read-only and work as buttons: eventFilter() catches the mouse release on
        // them and opens the indicator chooser.
        e->installEventFilter(this);
        e_zhxtdb_zb[k] = e;
        bl->addWidget(e, 1, static_cast<int>(k));
    }
    b_zhxtdb_refresh = new QPushButton("更新", box);
    b_zhxtdb_refresh->setObjectName("b_zhxtdb_refresh");
    bl->addWidget(b_zhxtdb_refresh, 1, 3);
    auto* common = new QGroupBox("常用指标组合", box);
    auto* cl = new QHBoxLayout(common);
    cb_zhxtdb_style = new QComboBox(common);
    cb_zhxtdb_style->setObjectName("cb_zhxtdb_style");
    cb_zhxtdb_style->setMinimumWidth(160);
    b_zhxtdb_set = new QPushButton("设置", common);
    b_zhxtdb_set->setObjectName("b_zhxtdb_set");
    cl->addWidget(cb_zhxtdb_style, 1);
    cl->addWidget(b_zhxtdb_set);
    bl->addWidget(common, 0, 5, 2, 1);
    page->addWidget(box);
    refill_styles();

    connect(b_zhxtdb_refresh, &QPushButton::clicked, this, [this] { fill(); });
    // currentIndexChanged also fires when code changes the box, so anything that loads the issue
    // boxes must block their signals or fill() runs on half-loaded lists.
    connect(cb_zhxtdb_startfrom, &QComboBox::currentIndexChanged, this, [this] { fill(); });
    connect(cb_zhxtdb_to, &QComboBox::currentIndexChanged, this, [this] { fill(); });
    // With two indicators the third box is only disabled. Its text stays and comes back into use
    // when three are chosen again.
    connect(rb_zhxtdb_2zb, &QRadioButton::clicked, this, [this] {
        e_zhxtdb_zb[2]->setEnabled(false);
        fill();
    });
    connect(rb_zhxtdb_3zb, &QRadioButton::clicked, this, [this] {
        e_zhxtdb_zb[2]->setEnabled(true);
        fill();
    });
    // activated fires only for a choice by the user, even of the line already selected, so picking
    // the same line again restores its indicators after the boxes were edited one by one.
    connect(cb_zhxtdb_style, &QComboBox::activated, this, [this] { style_changed(); });
    connect(b_zhxtdb_set, &QPushButton::clicked, this, [this] { set_clicked(); });
    connect(sg_zhxtdb, &cell_grid_view::cell_pressed, this, [this](int column, int row, Qt::MouseButton button, QPoint at) {
        if (button != Qt::RightButton) return;
        // popup() returns at once, so the cell is stored here for export_column(), which runs
        // later when the menu item is triggered.
        popup_cell = {column, row};
        pm_zhxtdb->popup(at);
    });
    connect(n_xtdb_filter, &QAction::triggered, this, [this] { export_column(); });
}

pattern_table_page::~pattern_table_page() = default;

// Acts on a left button release over an enabled indicator box and swallows that event; everything
// else goes on to QWidget. The isEnabled() test keeps the third box inert while two indicators are
// in use.
bool pattern_table_page::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        for (std::size_t k = 0; k < e_zhxtdb_zb.size(); ++k)
            if (watched == e_zhxtdb_zb[k] && e_zhxtdb_zb[k]->isEnabled()) {
                edit_clicked(k);
                return true;
            }
    return QWidget::eventFilter(watched, event);
}

void pattern_table_page::refill_styles() {
    const QSignalBlocker quiet(cb_zhxtdb_style);
    cb_zhxtdb_style->clear();
    for (const std::string& line : styles_) cb_zhxtdb_style->addItem(q(line));
    if (cb_zhxtdb_style->count() > 0) cb_zhxtdb_style->setCurrentIndex(0);
}

// Reads only the first indicator_count() boxes, so a leftover text in the disabled third box never
// reaches the grid or the exported formula.
std::vector<std::string> pattern_table_page::codes() const {
    std::vector<std::string> c;
    for (std::int32_t k = 0; k < indicator_count(); ++k) c.push_back(box_code(s(e_zhxtdb_zb[static_cast<std::size_t>(k)]->text())));
    return c;
}

void pattern_table_page::on_show() {
    QStringList issues;
    {
        // The loop moves the record cursor of the shared working history, so the guard is confined
        // to this block and is gone before fill() runs. Record numbers start at 1.
        cursor_guard keep(working_draw_data);
        for (std::int32_t r = 1; r <= working_draw_data.RecordCount(); ++r) {
            working_draw_data.SetRecNo(r);
            issues << QString::number(working_draw_data.FieldValue(0));
        }
    }
    {
        // Both boxes get the same list, so the difference of their indexes counts draws. The
        // blockers end with this block, which leaves one fill() for the whole reload instead of
        // one per index change. A range picked earlier is replaced by the default one.
        const QSignalBlocker a(cb_zhxtdb_startfrom), b(cb_zhxtdb_to);
        cb_zhxtdb_startfrom->clear();
        cb_zhxtdb_to->clear();
        cb_zhxtdb_startfrom->addItems(issues);
        cb_zhxtdb_to->addItems(issues);
        const auto n = static_cast<std::int32_t>(issues.size());
        cb_zhxtdb_startfrom->setCurrentIndex(issue_from_index(n));
        cb_zhxtdb_to->setCurrentIndex(issue_to_index(n));
    }
    fill();
}

void pattern_table_page::fill() {
    const std::int32_t k = indicator_count();
    const std::int32_t f = pattern_fixed_columns(k);
    // One for the inclusive range and one for the header row: indexes 10 and 14 give 4 + 1 + 1 = 6
    // rows, of which 5 are draws. With both boxes empty the indexes are -1, giving 2 rows, and the
    // start issue passed below is -1.
    const std::int32_t row_count = std::abs(cb_zhxtdb_to->currentIndex() - cb_zhxtdb_startfrom->currentIndex()) + 1 + 1;
    headers_ = pattern_grid_headers(k);
    bool start_ok = false;
    const std::int32_t start = cb_zhxtdb_startfrom->currentText().toInt(&start_ok);
    const pattern_grid_rows built = build_pattern_grid(codes(), start_ok ? start : -1, row_count - 1);
    // On an error the message is shown and rows_ keeps its earlier content, while the grid is
    // still reshaped; cell() copes with the difference in size by its range checks.
    if (!built.error.empty()) {
        notify(built.error);
    } else {
        rows_ = built.rows;
    }
    sg_zhxtdb->set_shape(f + 11, row_count, f, 1, 64, 22);
    const QFontMetrics m(sg_zhxtdb->font());
    sg_zhxtdb->set_column_width(1, m.horizontalAdvance(" 01 02 03 04 05 06 07 | 08 "));
    // The indicator columns follow the issue and number columns: 2 to 4 for three indicators, 2 to
    // 3 for two.
    for (std::int32_t c = 2; c <= k + 1; ++c) sg_zhxtdb->set_column_width(c, m.horizontalAdvance(" 指标一 "));
    for (std::int32_t c = f; c <= f + 6; ++c) sg_zhxtdb->set_column_width(c, m.horizontalAdvance(" 尾数大中小 "));
    sg_zhxtdb->refresh();
    // Brings the last draw and the first pattern column into view, but only when new rows were
    // built.
    if (built.error.empty()) sg_zhxtdb->scroll_to_cell(f, row_count - 1);
}

// Grid row 0 is the header, so grid row n reads rows_[n - 1]. A position outside the headers or
// rows yields an empty text, which lets the painter ask for cells that have no data.
std::string pattern_table_page::cell(std::int32_t column, std::int32_t row) const {
    if (row == 0) return column >= 0 && static_cast<std::size_t>(column) < headers_.size() ? headers_[static_cast<std::size_t>(column)] : std::string();
    if (row < 1 || static_cast<std::size_t>(row) > rows_.size()) return {};
    const std::vector<std::string>& r = rows_[static_cast<std::size_t>(row - 1)];
    return column >= 0 && static_cast<std::size_t>(column) < r.size() ? r[static_cast<std::size_t>(column)] : std::string();
}

void pattern_table_page::paint_cell(canvas& c, std::int32_t column, std::int32_t row, rect_i r) {
    const std::int32_t k = indicator_count();
    const std::string text = cell(column, row);
    c.fill_rect(r, row == 0 ? rgb(255, 203, 179) : colour_white);
    // A clear brush keeps text_out() from painting a background over the fill just made.
    c.brush = {colour_white, brush_clear};
    // Centres the whole text: a cell at left 100, 64 wide, with a text 40 wide starts at 100 + 24
    // / 2 = 112.
    const std::int32_t x0 = r.left + (r.width() - c.text_width(text)) / 2;
    if (row == 0 || column < pattern_fixed_columns(k)) {
        c.font.colour = row == 0 ? colour_black : column == 0 ? rgb(0, 0, 255) : column == 1 ? colour_text_red : colour_black;
        c.text_out(x0, r.top + 4, text);
        return;
    }
    // Pattern cells are drawn character by character because each has its own colour. The step is
    // the width of one Chinese character, so from 112 with a step of 14 the characters start at
    // 112, 126 and 140.
    const std::vector<std::string> letters = text_characters(text);
    const std::int32_t step = c.text_width("邻");
    for (std::size_t i = 0; i < letters.size(); ++i) {
        c.font.colour = pattern_letter_colour(letters[i], letters_);
        c.text_out(x0 + static_cast<std::int32_t>(i) * step, r.top + 4, letters[i]);
    }
    c.font.colour = colour_black;
}

// The chooser starts from the box's present name and code. If it returns false the box keeps its
// text, though the table is rebuilt either way.
void pattern_table_page::edit_clicked(std::size_t k) {
    auto [name, code] = split_box_text(s(e_zhxtdb_zb[k]->text()));
    if (choose_any_indicator(code, name)) e_zhxtdb_zb[k]->setText(q(chosen_box_text(name, code)));
    fill();
}

// Writes all three boxes whatever the indicator count, so a line also sets the disabled third box.
// A line that had to be cut is still applied, after which the user is told.
void pattern_table_page::style_changed() {
    const common_boxes b = boxes_of_common_line(s(cb_zhxtdb_style->currentText()));
    for (std::size_t k = 0; k < 3; ++k) e_zhxtdb_zb[k]->setText(q(b.boxes[k]));
    if (b.cut) notify(too_many_codes_message);
    fill();
}

void pattern_table_page::set_clicked() {
    if (!edit_common_list(styles_, program_file("save/zbzhxt.txt"), window())) return;
    // When styles_changed is set, reloading the list, this page's box included, is left to that
    // callback; otherwise the page refills its own box.
    if (styles_changed)
        styles_changed();
    else
        refill_styles();
}

// The column of the last right click decides the pattern kind; a column without one, such as those
// that pattern_column_kind() rejects, exports nothing. The formula is built from the boxes as they
// are now, not from the painted cells.
void pattern_table_page::export_column() {
    const std::int32_t k = indicator_count();
    const std::optional<std::int32_t> kind = pattern_column_kind(popup_cell.first, k);
    if (!kind) return;
    export_pattern_condition(pattern_formula(codes(), *kind), *kind, k);
}

}  // namespace luvaro
