/*
 * Builds a tabbed page of three read-only grids and fills them one at a time from the working
 * history. A fill turns the draws into a table of texts, hands it to the model of the chosen tab
 * and then sizes the columns from what the model holds. The models keep the header in row 0 of
 * that table, so view row r is table row r + 1. Switching tabs on a visible page, the button and
 * refresh() all end in fill(), which takes the table number from 1 while tabs and models count
 * from 0.
 */
#include "trend/ui/data_tables_page.h"

#include <QBrush>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "controls/ui/column_room.h"
#include "controls/ui/qt_canvas.h"
#include "data/data_globals.h"
#include "platform/errors.h"
#include "platform/notifier.h"
#include "platform/step_point.h"
#include "platform/ui/tf_formwait.h"

namespace luvaro {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// The parent owns the view, but a Qt view does not take ownership of its model, so the caller has
// to give the model an owner of its own.
QTableView* new_grid(const char* name, data_table_model* model, QWidget* parent) {
    auto* v = new QTableView(parent);
    v->setObjectName(name);
    v->setModel(model);
    v->verticalHeader()->hide();
    v->verticalHeader()->setDefaultSectionSize(22);
    v->setSelectionMode(QAbstractItemView::SingleSelection);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->horizontalHeader()->setStyleSheet(
        "QHeaderView::section { background-color: rgb(255, 203, 179); color: black; border: 1px solid #c0c0c0; }");
    return v;
}

// The width of the widest text of a column's draws; only the longest texts
// are measured.
int widest_text(const QFontMetrics& fm, const text_table& table, int column) {
    const auto c = static_cast<std::size_t>(column);
    std::size_t longest = 0;
    for (std::size_t r = 1; r < table.size(); ++r) longest = std::max(longest, table[r][c].size());
    int widest = 0;
    for (std::size_t r = 1; r < table.size(); ++r)
        if (table[r][c].size() == longest) widest = std::max(widest, fm.horizontalAdvance(q(table[r][c])));
    return widest;
}

}  // namespace

// The reset makes attached views drop their indexes and ask for the counts again, as both rows and
// columns may differ from the previous table. All four fields change inside it, so no view sees
// new texts with old colour limits.
void data_table_model::set_table(text_table table, std::int32_t positions, std::int32_t extras,
                                 bool coloured_numbers) {
    beginResetModel();
    table_ = std::move(table);
    positions_ = positions;
    extras_ = extras;
    coloured_numbers_ = coloured_numbers;
    endResetModel();
}

int data_table_model::rowCount(const QModelIndex& parent) const {
    // An empty table has no header row either; without this test the count below would be -1.
    if (parent.isValid() || table_.empty()) return 0;
    return static_cast<int>(table_.size()) - 1;
}

int data_table_model::columnCount(const QModelIndex& parent) const {
    if (parent.isValid() || table_.empty()) return 0;
    return static_cast<int>(table_[0].size());
}

QVariant data_table_model::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() + 1 >= static_cast<int>(table_.size())) return {};
    const auto& row = table_[static_cast<std::size_t>(index.row() + 1)];
    // Column counts come from the header row, so a draw row shorter than the header gives blank
    // cells here instead of a read past its end.
    if (index.column() >= static_cast<int>(row.size())) return {};
    const int c = index.column();
    switch (role) {
    case Qt::DisplayRole:
        return q(row[static_cast<std::size_t>(c)]);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignHCenter | Qt::AlignTop);
    case Qt::BackgroundRole:
        return QBrush(c == 0 ? QColor(172, 253, 186) : QColor(Qt::white));
    case Qt::ForegroundRole:
        if (c == 0) return QBrush(QColor(Qt::blue));
        // With 6 positions and 1 extra, columns 1 to 6 are red, column 7 is violet and the columns
        // from 8 on are black.
        if (coloured_numbers_ && c >= 1 && c <= positions_) return QBrush(qcolour(colour_text_red));
        if (coloured_numbers_ && c > positions_ && c <= positions_ + extras_) return QBrush(qcolour(colour_text_violet));
        return QBrush(QColor(Qt::black));
    default:
        return {};
    }
}

QVariant data_table_model::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || table_.empty() || section < 0 ||
        section >= static_cast<int>(table_[0].size()))
        return {};
    if (role == Qt::DisplayRole) return q(table_[0][static_cast<std::size_t>(section)]);
    return {};
}

data_tables_page::data_tables_page(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pc_sjb = new QTabWidget(this);
    pc_sjb->setObjectName("pc_sjb");
    const char* sheets[] = {"ts_sjb1", "ts_sjb2", "ts_sjb3"};
    const char* grids[] = {"sg_cgsjb", "sg_cgsjb2", "sg_cgsjb3"};
    const char* captions[] = {"数据表1", "数据表2", "数据表3"};
    std::array<QWidget*, 3> pages{};
    std::array<QTableView*, 3> views{};
    for (std::size_t k = 0; k < 3; ++k) {
        pages[k] = new QWidget(pc_sjb);
        pages[k]->setObjectName(sheets[k]);
        auto* l = new QVBoxLayout(pages[k]);
        l->setContentsMargins(0, 0, 0, 0);
        models[k] = new data_table_model(this);
        views[k] = new_grid(grids[k], models[k], pages[k]);
        l->addWidget(views[k]);
        pc_sjb->addTab(pages[k], captions[k]);
    }
    ts_sjb1 = pages[0];
    ts_sjb2 = pages[1];
    ts_sjb3 = pages[2];
    sg_cgsjb = views[0];
    sg_cgsjb2 = views[1];
    sg_cgsjb3 = views[2];
    layout->addWidget(pc_sjb, 1);

    auto* gb_cgsjb = new QGroupBox(this);
    gb_cgsjb->setObjectName("gb_cgsjb");
    auto* row = new QHBoxLayout(gb_cgsjb);
    row->addWidget(new QLabel("注：数据表3中的冷温热计算，重复号不累加", gb_cgsjb));
    row->addStretch(1);
    Button1 = new QPushButton("刷新", gb_cgsjb);
    Button1->setObjectName("Button1");
    row->addWidget(Button1);
    layout->addWidget(gb_cgsjb);

    pc_sjb->setCurrentIndex(0);
    // Connected after the tabs are in place, because adding the first tab already changes the
    // current index. A hidden page skips the work, so whoever shows it has to call refresh().
    connect(pc_sjb, &QTabWidget::currentChanged, this, [this](int index) {
        if (isVisible()) fill(index + 1);
    });
    connect(Button1, &QPushButton::clicked, this, [this] {
        // the table worked out over the whole history and shown: a step,
        // looked in on between the two
        const wait_step wait{std::string("正在统计中，请稍候...")};
        // This is the one caller here that passes a step; tab changes and refresh() fill without
        // one.
        fill(pc_sjb->currentIndex() + 1, step_point);
    });
}

// Any k other than 1 or 2 gives the third grid, so the range has to be checked beforehand, as
// fill() does.
QTableView* data_tables_page::view_of(int k) const { return k == 1 ? sg_cgsjb : k == 2 ? sg_cgsjb2 : sg_cgsjb3; }

void data_tables_page::refresh() { fill(pc_sjb->currentIndex() + 1); }

void data_tables_page::fill(int k, const std::function<void()>& between) {
    // Also covers a tab index of -1, which Qt reports when no tab is current and which arrives
    // here as 0.
    if (k < 1 || k > 3) return;
    const data_table_game game = current_data_table_game();
    const std::span<const draw_record> draws = working_history_span();
    text_table t;
    try {
        t = k == 1 ? build_data_table_1(draws, game)
            : k == 2 ? build_data_table_2(draws, game)
                     : build_data_table_3(draws, game);
    } catch (const error& e) {
        // numbers beyond 0..49 have no place in the lists
        notify(e.what());
        // An empty table blanks the grid, so the previous draws do not stay on show as if they
        // were current. The column loop and the selection below then have nothing to do.
        t.clear();
    }
    // The new table is still local at this point, so the grid keeps showing the old one while the
    // step runs.
    if (between) between();
    data_table_model* model = models[static_cast<std::size_t>(k - 1)];
    // Table 3 has no number columns after column 0, so its cells stay black.
    model->set_table(std::move(t), game.positions, game.extras, k != 3);
    QTableView* view = view_of(k);
    const QFontMetrics fm(view->font());
    const auto width_of = [&](const QString& sample) { return fm.horizontalAdvance(sample) + 12; };
    const int n = model->columnCount();
    const int numbers = game.positions + game.extras;
    const QHeaderView* header = view->horizontalHeader();
    for (int c = 0; c < n; ++c) {
        int w = width_of(c == 0 ? "2009001000" : "00");
        if (k == 1) {
            // Position counted from the last number column: with 6 positions and 1 extra, numbers
            // is 7, so column 7 has rel 0 and column 9 has rel 2. This keeps the list columns
            // below right for games with other number counts.
            const int rel = c - numbers;
            if (rel == 2 || rel == 3 || rel == 5 || rel == 6 || rel == 9 || rel == 10)
                w = width_of("01 02 03 04 05 06 07");
            else if (rel >= 1) w = width_of(model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString() + "  ");
            // Six numbers in two digits ("01,02,03,04,05,06") run past the
            // header: no list is cut.
            if (rel >= 1) w = std::max(w, widest_text(fm, model->table(), c) + 12);
        } else if (k == 2) {
            if (c > numbers) w = width_of(model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString() + "    ");
        } else if (c == 1) {
            w = width_of("红码冷温热比");
        } else if (c >= 2 && c <= 4) {
            w = width_of("红码本期开奖冷号");
        } else if (c == 5) {
            // The sample grows with the game: a main_max of 6 repeats "01," six times before the
            // three labels. The lower bound of 1 keeps at least one number in it.
            w = width_of(QString("01,").repeated(std::max(main_max, 1)) + "冷号： 温号： 热号：   ");
        }
        // A column is never narrower than its caption ("红号一" over two digits).
        const QString caption = model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        // Measured with the header's own font, which may differ from the cell font used by
        // width_of, plus the style's margin on both sides.
        w = std::max(w, header->fontMetrics().horizontalAdvance(caption) + 2 * margin + 2);
        view->setColumnWidth(c, w);
    }
    widen_columns_with_room(view);
    // The newest draws in view, the first column after the numbers chosen.
    const int rows = model->rowCount();
    if (rows > 0) {
        // With 7 number columns this picks column 8, or column 1 in table 3. The clamp keeps the
        // index valid when the table has fewer columns than that.
        const int column = std::min(k == 3 ? 1 : numbers + 1, std::max(n - 1, 0));
        view->setCurrentIndex(model->index(rows - 1, column));
        view->scrollTo(model->index(rows - 1, column));
    }
}

}  // namespace luvaro
