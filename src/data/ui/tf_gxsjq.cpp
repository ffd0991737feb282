/*
 * Shows the draws of the current game as a table and turns the user's commands into edits of the
 * shared raw_draw_data. Records count from 1 and grid rows from 0, and the grid holds its own text
 * rows, so an edit reaches the screen only through RefreshGrid. Showing the dialog takes the
 * history's stamps and loads the game's settings into the boxes; closing compares the stamps to
 * decide whether to save, then prepares the working data. The online fetch runs off the UI thread,
 * and its start, stop and end share one ticket, one continuation and one wait-window flag.
 */
#include "data/ui/tf_gxsjq.h"

#include <QDir>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>
#include <utility>

#include "data/data_globals.h"
#include "data/draw_import.h"
#include "data/notice.h"
#include "platform/ui/dialog_owner.h"
#include "data/ui/tf_addsj.h"
#include "platform/ui/tf_formwait.h"
#include "data/ui/tf_xgzh.h"
#include "data/working_history.h"
#include "platform/errors.h"
#include "platform/file_io.h"
#include "platform/notifier.h"
#include "platform/text_codec.h"
#include "platform/ui/number_box.h"
#include "platform/ui/ui_job.h"
#include "platform/program_folder.h"

namespace luvaro {

Tf_gxsjq* f_gxsjq = nullptr;

namespace {

// The titles, the samples and the switch in data() share one column order. RefreshGrid relies on
// it too: it widens column 2 for the numbers and selects in column 1, the issue.
constexpr int column_count = 4;
const char* const column_titles[column_count] = {"序号", "开奖期号", "开奖号", "开奖日期"};
// Each column is as wide as its sample text.
const char* const column_samples[column_count] = {"  1111111   ", "  101116140  ", "  1111111   ",
                                                  " 2010年11月16日 14:10 "};

constexpr int default_time_limit_s = 60;

QString q(const std::string& s) { return QString::fromStdString(s); }

// The box a refusal of the draw's three boxes speaks of: the issue, the
// numbers or the extra numbers (a draw already held is its issue's fault).
QLineEdit* refused_box(const std::string& message, QLineEdit* issue, QLineEdit* numbers, QLineEdit* extras) {
    // The box is found from the wording alone: rfind with position 0 matches only a prefix.
    // Rewording a refusal where it is made therefore moves the mark to another box, and a text
    // that matches neither prefix nor the held-issue test lands on the extras.
    if (message.rfind("开奖号", 0) == 0) return numbers;
    if (message.rfind("期数", 0) == 0 || is_issue_held_text(message)) return issue;
    return extras;
}

// The width is a minimum and nothing is cut: 7 at width 2 gives "07", 123 at width 2 stays "123".
QString padded(std::int32_t v, int width) { return QStringLiteral("%1").arg(v, width, 10, QLatin1Char('0')); }

// Fields first..first+count-1 of the current raw record, each padded to width
// digits, joined by "-".
QString joined_fields(int first, int count, int width) {
    // Reads whichever record is current, so SetRecNo must come first. Values 3, 12 and 25 at width
    // 2 give "03-12-25"; fields past draw_field_count are left out.
    QStringList parts;
    for (int i = first; i < first + count && i < draw_field_count; ++i) parts << padded(raw_draw_data.FieldValue(i), width);
    return parts.join('-');
}

// Changes whenever a record of the raw history is added, removed, reordered
// or written.
std::vector<std::uint64_t> history_stamps() {
    // One stamp per field, so comparing two of these vectors finds a change in any field without
    // keeping a copy of the draws.
    std::vector<std::uint64_t> stamps;
    for (int i = 0; i < draw_field_count; ++i) stamps.push_back(raw_draw_data.FieldStamp(i));
    return stamps;
}

// Looks at the current record only. The search starts from 0, so a count of 0 still yields a width
// of one digit.
int widest_field(int first, int count) {
    std::int32_t widest = 0;
    for (int i = first; i < first + count && i < draw_field_count; ++i) widest = std::max(widest, raw_draw_data.FieldValue(i));
    return number_width({widest});
}

// A button's handler: an error it raises is shown, never let into the event
// loop.
template <class F>
auto guarded(F f) {
    // The handler is captured by value because the connection outlives the constructor that built
    // it.
    return [f] {
        try {
            f();
        } catch (const std::exception& e) {
            notify(e.what());
        }
    };
}

}  // namespace

std::string joined_number_room(int count, int width) {
    std::string room;
    for (int k = 0; k < count; ++k) {
        if (k > 0) room += '-';
        // The width is raised to 1 before the cast, since a negative int turned into size_t would
        // ask for an enormous string.
        room.append(static_cast<std::size_t>(std::max(width, 1)), '8');
    }
    return room;
}

int number_width(std::initializer_list<std::int32_t> values) {
    // Starting from 1 makes an empty list, zero or negative values count as one digit; {33} gives
    // 2 and {9, 105} gives 3.
    std::int32_t largest = 1;
    for (std::int32_t v : values) largest = std::max(largest, v);
    return static_cast<int>(std::to_string(largest).size());
}

// ---------------------------------------------------------------- grid

void draw_grid_model::set_rows(std::vector<draw_row> rows) {
    // The reset makes attached views forget their current cell and selection, which is why
    // RefreshGrid selects a row again after calling this. The rows may change only between the
    // begin and end calls.
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

int draw_grid_model::rowCount(const QModelIndex& parent) const {
    // A valid parent means a cell is being asked for children; a flat table has none, so both
    // counts answer 0.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int draw_grid_model::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : column_count; }

QVariant draw_grid_model::data(const QModelIndex& index, int role) const {
    // A view may ask with an index that no longer fits the rows, so the row is checked before it
    // is used as a subscript.
    if (!index.isValid() || index.row() >= static_cast<int>(rows_.size())) return {};
    const draw_row& r = rows_[static_cast<std::size_t>(index.row())];
    switch (role) {
        case Qt::DisplayRole:
            switch (index.column()) {
                case 0: return q(r.number);
                case 1: return q(r.issue);
                case 2: return q(r.numbers);
                default: return q(r.time);
            }
        // These two colour roles are what the delegate's paint reads back; changing them here
        // changes the painted cell, except for a selected one.
        case Qt::BackgroundRole: return index.column() == 0 ? first_column_colour() : cell_colour();
        case Qt::ForegroundRole: return index.column() == 0 ? QColor(Qt::blue) : QColor(Qt::black);
        case Qt::TextAlignmentRole: return QVariant::fromValue(Qt::AlignHCenter | Qt::AlignTop);
        default: return {};
    }
}

QVariant draw_grid_model::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= column_count) return {};
    if (role == Qt::DisplayRole) return QString::fromUtf8(column_titles[section]);
    return {};
}

void draw_grid_delegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // The whole cell is painted here without calling the base class, so no style or focus
    // decoration is drawn unless it is added in this method.
    const bool selected = (option.state & QStyle::State_Selected) != 0;
    QColor background = index.data(Qt::BackgroundRole).value<QColor>();
    QColor text = index.data(Qt::ForegroundRole).value<QColor>();
    // The selected cell stays visible in the program's own colours.
    if (selected) {
        background = option.palette.color(QPalette::Highlight);
        text = option.palette.color(QPalette::HighlightedText);
    }
    // The view uses one painter for many cells; without save and restore this cell's pen and font
    // would carry over to the next.
    painter->save();
    painter->fillRect(option.rect, background);
    painter->setPen(text);
    painter->setFont(option.font);
    // Only the text rectangle is moved down; the background above has already filled the full
    // cell, so no unpainted strip is left.
    painter->drawText(option.rect.adjusted(0, 4, 0, 0), Qt::AlignHCenter | Qt::AlignTop, index.data().toString());
    painter->restore();
}

// ---------------------------------------------------------------- dialog

Tf_gxsjq::Tf_gxsjq(QWidget* parent) : QDialog(parent) {
    setObjectName("f_gxsjq");
    setWindowTitle("更新数据库（本数据仅供参考，请以福彩、体彩官方网站的开奖数据为准）");
    auto* main = new QVBoxLayout(this);

    grid_rows = new draw_grid_model(this);
    sg_sjk = new QTableView(this);
    sg_sjk->setObjectName("sg_sjk");
    sg_sjk->setModel(grid_rows);
    // The view does not take ownership of a delegate, so the view is also passed as its parent to
    // have it deleted along with the table.
    sg_sjk->setItemDelegate(new draw_grid_delegate(sg_sjk));
    sg_sjk->setSelectionMode(QAbstractItemView::SingleSelection);
    sg_sjk->setSelectionBehavior(QAbstractItemView::SelectItems);
    sg_sjk->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sg_sjk->verticalHeader()->hide();
    sg_sjk->verticalHeader()->setDefaultSectionSize(22);
    sg_sjk->horizontalHeader()->setStyleSheet(
        "QHeaderView::section { background-color: rgb(255,203,179); color: black; border: 1px solid #c0c0c0; }");
    sg_sjk->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // the draw time, the last column, takes the room the narrow columns leave
    sg_sjk->horizontalHeader()->setStretchLastSection(true);
    main->addWidget(sg_sjk, 1);

    auto button = [this](const char* name, const char* caption) { return command_button(this, name, caption); };
    b_modify = button("b_modify", "修改");
    b_delete = button("b_delete", "删除");
    Button4 = button("Button4", "清空");
    b_adddr = button("b_adddr", "追加导入");
    b_overlapdr = button("b_overlapdr", "覆盖导入");
    b_dc = button("b_dc", "导出");
    Button1 = button("Button1", "在线更新");
    b_server1 = button("b_server1", "在线更新");
    b_return = button("b_return", "返回");
    e_timelimit = new QLineEdit(QString::number(default_time_limit_s), this);
    e_timelimit->setObjectName("e_timelimit");
    auto* l_timelimit = new QLabel("更新超时限制：", this);
    auto* l_timelimit_unit = new QLabel("秒", this);

    auto* commands = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{b_modify, b_delete, Button4, b_adddr, b_overlapdr, b_dc,
                                                      l_timelimit, e_timelimit, l_timelimit_unit, Button1, b_server1})
        commands->addWidget(w);
    commands->addStretch();
    commands->addWidget(b_return);
    main->addLayout(commands);
    // The timed notice fetch stays out of sight: it brings no draws.
    for (QWidget* w : std::initializer_list<QWidget*>{l_timelimit, e_timelimit, l_timelimit_unit, Button1}) w->hide();

    auto* limits = new QHBoxLayout;
    cb_gxsjq_limit = new QCheckBox("当超过", this);
    cb_gxsjq_limit->setObjectName("cb_gxsjq_limit");
    e_over_qs = new number_box(this);
    e_over_qs->setObjectName("e_over_qs");
    declare_number_box(e_over_qs, 0, 99999, "超过期数");
    // The starting values 5000 and 500 last only until the dialog is shown, when FormShow loads
    // the current game's own figures.
    e_over_qs->setValue(5000);
    e_retain_qs = new number_box(this);
    e_retain_qs->setObjectName("e_retain_qs");
    declare_number_box(e_retain_qs, 0, 99999, "保留期数");
    e_retain_qs->setValue(500);
    limits->addWidget(cb_gxsjq_limit);
    limits->addWidget(e_over_qs);
    limits->addWidget(new QLabel("期，只保留", this));
    limits->addWidget(e_retain_qs);
    limits->addWidget(new QLabel("期", this));
    limits->addSpacing(20);
    cb_gxsjq_overjq = new QCheckBox("与原有数据发生交集时，用下载数据进行覆盖", this);
    cb_gxsjq_overjq->setObjectName("cb_gxsjq_overjq");
    limits->addWidget(cb_gxsjq_overjq);
    limits->addStretch();
    main->addLayout(limits);

    GroupBox2 = new QGroupBox("数据添加", this);
    GroupBox2->setObjectName("GroupBox2");
    // A group box and a label have no double-click signal, so eventFilter watches their mouse
    // events instead.
    GroupBox2->installEventFilter(this);
    auto* entry = new QGridLayout(GroupBox2);
    e_qs = new QLineEdit(GroupBox2);
    e_qs->setObjectName("e_qs");
    e_zh = new QLineEdit(GroupBox2);
    e_zh->setObjectName("e_zh");
    e_spec = new QLineEdit(GroupBox2);
    e_spec->setObjectName("e_spec");
    declare_text_box(e_qs, "期号");
    declare_text_box(e_zh, "开奖号码");
    declare_text_box(e_spec, "特别号码");
    l_zh = new QLabel("开奖号", GroupBox2);
    l_zh->setObjectName("l_zh");
    l_zh_hint = new QLabel(GroupBox2);
    l_spec = new QLabel(GroupBox2);
    l_spec->setObjectName("l_spec");
    Button2 = new QPushButton("添加", GroupBox2);
    Button2->setObjectName("Button2");
    // Push buttons in a QDialog are auto-default, so Enter in a line edit could press one;
    // switching that off keeps a draw from being added by Enter through this button.
    Button2->setAutoDefault(false);
    b_picadd = new QPushButton("图形化添加", GroupBox2);
    b_picadd->setObjectName("b_picadd");
    b_picadd->setAutoDefault(false);
    b_picadd->hide();
    Label4 = new QLabel("日期", GroupBox2);
    Label4->setObjectName("Label4");
    Label4->installEventFilter(this);
    // the caption of a field that is hidden: it shows with its field
    Label4->hide();
    m_data = new QPlainTextEdit(GroupBox2);
    m_data->setObjectName("m_data");
    m_data->setMaximumHeight(60);
    m_data->hide();
    entry->addWidget(new QLabel("期号", GroupBox2), 0, 0);
    entry->addWidget(e_qs, 0, 1);
    entry->addWidget(new QLabel("（年份加期次，如2009001）", GroupBox2), 0, 2);
    entry->addWidget(l_zh, 0, 3);
    entry->addWidget(e_zh, 0, 4);
    entry->addWidget(Button2, 0, 7);
    entry->addWidget(b_picadd, 0, 8);
    entry->addWidget(Label4, 1, 0);
    entry->addWidget(m_data, 1, 1, 1, 8);
    // the lotto's extra number under the main ones, and what the numbers box
    // takes under that: on one row with the rest they are squeezed to nothing
    // on a small screen
    entry->addWidget(l_spec, 2, 3);
    entry->addWidget(e_spec, 2, 4);
    entry->addWidget(l_zh_hint, 3, 3, 1, 6);
    main->addWidget(GroupBox2);

    connect(b_modify, &QPushButton::clicked, this, guarded([this] { b_modifyClick(); }));
    connect(b_delete, &QPushButton::clicked, this, guarded([this] { b_deleteClick(); }));
    connect(Button4, &QPushButton::clicked, this, guarded([this] { Button4Click(); }));
    connect(b_adddr, &QPushButton::clicked, this, guarded([this] { b_adddrClick(); }));
    connect(b_overlapdr, &QPushButton::clicked, this, guarded([this] { b_overlapdrClick(); }));
    connect(b_dc, &QPushButton::clicked, this, guarded([this] { b_dcClick(); }));
    connect(Button1, &QPushButton::clicked, this, guarded([this] { Button1Click(); }));
    connect(b_server1, &QPushButton::clicked, this, guarded([this] { b_server1Click(); }));
    connect(Button2, &QPushButton::clicked, this, guarded([this] { Button2Click(); }));
    connect(b_picadd, &QPushButton::clicked, this, guarded([this] { b_picaddClick(); }));
    // Accepting ends in done(), where the history is saved, so the button needs no save of its
    // own.
    connect(b_return, &QPushButton::clicked, this, &QDialog::accept);
    // The signal is clicked, not toggled: setChecked in FormShow does not emit it, so loading a
    // game's settings does not run these handlers by accident.
    connect(cb_gxsjq_limit, &QCheckBox::clicked, this, &Tf_gxsjq::cb_gxsjq_limitClick);
    connect(cb_gxsjq_overjq, &QCheckBox::clicked, this, &Tf_gxsjq::cb_gxsjq_overjqClick);

    // Only an explicit Yes counts as consent; dismissing the box any other way is a No.
    ask_yes_no = [this](const QString& text, const QString& caption) {
        return QMessageBox::question(this, caption, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    };
    choose_open_file = [this](const QString& title, const QString& filter) {
        return QFileDialog::getOpenFileName(this, title, QDir::currentPath(), filter);
    };
    choose_save_file = [this](const QString& title, const QString& filter) {
        return QFileDialog::getSaveFileName(this, title, QDir::currentPath(), filter);
    };

    const QFontMetrics fm(sg_sjk->font());
    for (int c = 0; c < column_count; ++c)
        sg_sjk->setColumnWidth(c, fm.horizontalAdvance(QString::fromUtf8(column_samples[c])));
    resize(760, 600);
    f_gxsjq = this;
}

Tf_gxsjq::~Tf_gxsjq() {
    // The fetch's completion callback uses this dialog, so its result has to be dropped before the
    // object goes away.
    if (online_job_) online_job_->abandon();
    // The comparison keeps an older dialog from clearing the pointer after a newer one has put
    // itself there.
    if (f_gxsjq == this) f_gxsjq = nullptr;
}

void Tf_gxsjq::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void Tf_gxsjq::FormShow() {
    // Taken before the user can edit anything, so that done() sees every later change as a
    // difference.
    stamps_at_show_ = history_stamps();
    const tcpdatainfotype& g = data_settings.games[current_game];
    cb_gxsjq_limit->setChecked(g.history_limit_on == 1);
    e_over_qs->setValue(g.limit_threshold);
    e_retain_qs->setValue(g.retained_periods);
    // Called by hand because setChecked emits no clicked signal; it enables or greys the two count
    // boxes. It must follow the two setValue calls: with the limit on it writes the boxes back to
    // the settings, and run earlier it would store the previously shown figures into this game.
    cb_gxsjq_limitClick();
    cb_gxsjq_overjq->setChecked(g.overwrite_on_overlap == 1);

    // The boxes take whatever is typed and read it whole at 添加; each is as
    // wide as what it takes: an issue, the numbers joined by "-".
    l_zh->setText("开奖号");
    // the label says the one rule the message of a refused entry says
    l_zh_hint->setText(QStringLiteral("（%1）").arg(q(draw_numbers_rule())));
    // The issue gets seven digits, as in 2009001. With main_count 6 and main_max 33 the numbers
    // box is measured on "88-88-88-88-88-88". The extra count is raised to 1 so that the measured
    // text is not empty for a game without extras, whose box is hidden below.
    const std::pair<QLineEdit*, std::string> rooms[] = {
        {e_qs, joined_number_room(1, 7)},
        {e_zh, joined_number_room(main_count, number_width({main_max}))},
        {e_spec, joined_number_room(std::max(extra_count, 1), number_width({extra_max}))}};
    for (const auto& [box, room] : rooms) {
        const QFontMetrics fm(box->font());
        // Two more digits and 12 pixels are slack beyond the sample text. This is a minimum only,
        // so the layout may still make the box wider.
        box->setMinimumWidth(fm.horizontalAdvance(q(room) + QStringLiteral("88")) + 12);
    }
    l_spec->setText(q(game_table[current_game].extra_label));
    l_spec->setVisible(extra_count > 0);
    e_spec->setVisible(extra_count > 0);
    RefreshGrid();
}

void Tf_gxsjq::RefreshGrid() {
    std::vector<draw_row> grid = draw_grid_rows(raw_draw_data);
    // The numbers column is as wide as its sample, or as its longest text when
    // a game's numbers need more room, so that no draw is cut off.
    std::size_t longest = 0;
    // The length is counted in bytes, which matches characters for plain digits and separators. A
    // longest text of 20 is measured as 24 eights, four of them as margin.
    for (const draw_row& r : grid) longest = std::max(longest, r.numbers.size());
    const QFontMetrics fm(sg_sjk->font());
    const int sample = fm.horizontalAdvance(QString::fromUtf8(column_samples[2]));
    const int needed = fm.horizontalAdvance(QString(static_cast<qsizetype>(longest) + 4, QLatin1Char('8')));
    sg_sjk->setColumnWidth(2, std::max(sample, needed));
    // The rows are moved away here, so anything computed from grid has to come before this line.
    grid_rows->set_rows(std::move(grid));
    const int rows = grid_rows->rowCount();
    // An empty history has no last row, and the reset has already cleared the selection, so
    // nothing is selected then.
    if (rows > 0) {
        const QModelIndex last = grid_rows->index(rows - 1, 1);
        sg_sjk->setCurrentIndex(last);
        sg_sjk->scrollTo(last);
    }
}

std::int32_t Tf_gxsjq::selected_record() const {
    const QModelIndex i = sg_sjk->currentIndex();
    // A current cell can remain after its selection was removed, so both are checked; otherwise a
    // command could act on a row the user does not see highlighted.
    if (!i.isValid() || !sg_sjk->selectionModel()->isSelected(i)) return 0;
    const std::int32_t r = i.row() + 1;
    // Row 0 is record 1. The bound covers a grid that still shows more rows than the history now
    // holds.
    return r <= raw_draw_data.RecordCount() ? r : 0;
}

void Tf_gxsjq::select_record(std::int32_t recno) {
    if (recno < 1 || recno > grid_rows->rowCount()) {
        // Clears the current cell as well as the selection, so selected_record answers 0
        // afterwards.
        sg_sjk->selectionModel()->clear();
        return;
    }
    sg_sjk->setCurrentIndex(grid_rows->index(recno - 1, 1));
}

void Tf_gxsjq::b_modifyClick() {
    const std::int32_t r = selected_record();
    if (r == 0) {
        notify("请先在上边的列表中选择一期需要修改的号码");
        return;
    }
    // FieldValue reads the current record, so the position is set before any width or text is
    // taken from the draw.
    raw_draw_data.SetRecNo(r);
    Tf_xgzh& d = modify_dialog();
    // Every number of the draw is shown whole, whatever its number of digits.
    const int main_width = std::max(number_width({main_max}), widest_field(1, main_count));
    d.e_qs->setText(QString::number(raw_draw_data.FieldValue(0)));
    // Field 0 is the issue, the main numbers follow from field 1 and the extras after them; with 6
    // main numbers the extras start at field 7. The width is the larger of the game's and the
    // draw's own, so a stored 105 in a game up to 33 pads all main numbers to three digits.
    d.e_zh->setText(joined_fields(1, main_count, main_width));
    if (extra_count > 0) {
        const int extra_width = std::max(number_width({extra_max}), widest_field(main_count + 1, extra_count));
        d.e_spec->setText(joined_fields(main_count + 1, extra_count, extra_width));
    } else {
        d.e_spec->clear();
    }
    d.setWindowTitle("修改开奖号");
    d.l_qs->setVisible(true);
    d.e_qs->setVisible(true);
    d.l_spec->setText(q(game_table[current_game].extra_label));
    d.l_spec->setVisible(extra_count > 0);
    d.e_spec->setVisible(extra_count > 0);
    // The draw is changed only when all three boxes read; else the dialog
    // stays open on what was typed.
    d.take = [this, &d, r]() -> Tf_xgzh::refusal {
        const std::string message = modify_draw(raw_draw_data, r, d.e_qs->text().toStdString(),
                                                d.e_zh->text().toStdString(), d.e_spec->text().toStdString());
        // An empty message means the draw was changed and no box is at fault; otherwise the box to
        // correct goes back together with the reason.
        return {message.empty() ? nullptr : refused_box(message, d.e_qs, d.e_zh, d.e_spec), message};
    };
    const int result = d.exec();
    // The function is bound to this dialog and to record r, so it is removed whatever the result;
    // left in place it could change this record from a later use of the same dialog.
    d.take = nullptr;
    if (result != QDialog::Accepted) return;
    d.e_qs->clear();
    d.e_zh->clear();
    d.e_spec->clear();
    RefreshGrid();
}

void Tf_gxsjq::b_deleteClick() {
    const std::int32_t r = selected_record();
    if (r == 0) {
        notify("请先在上边的列表中选择一期需要删除的号码");
        return;
    }
    if (!ask_yes_no("是否删除当前记录？", "删除")) return;
    // Delete takes no record number, so the chosen record has to be made current first.
    raw_draw_data.SetRecNo(r);
    raw_draw_data.Delete(false);
    RefreshGrid();
}

void Tf_gxsjq::Button4Click() {
    if (!ask_yes_no("清空数据库后，数据库里的数据都将被删除，是否继续?", "确认")) return;
    raw_draw_data.Clear(false);
    RefreshGrid();
}

void Tf_gxsjq::b_adddrClick() { import_with_mode(import_mode::append); }

void Tf_gxsjq::b_overlapdrClick() { import_with_mode(import_mode::replace); }

void Tf_gxsjq::import_with_mode(import_mode mode) {
    const QString title = mode == import_mode::append ? "追加方式导入文件" : "覆盖方式导入文件";
    const QString path = choose_open_file(title, "所要导入的文件 (*.txt)");
    // An empty path is a cancelled file dialog, and the history is left as it was.
    if (path.isEmpty()) return;
    // Replacing throws away every draw held: the user says so first.
    if (mode == import_mode::replace && raw_draw_data.RecordCount() > 0 &&
        !ask_yes_no("覆盖导入将删除数据库中现有的全部开奖数据，是否继续?", "确认"))
        return;
    // Reached by every append, and by a replace once the user agreed or when there was no draw to
    // lose.
    import_file(path, mode);
}

void Tf_gxsjq::import_file(const QString& path, import_mode mode) {
    try {
        // The file is read, up to a size limit, and converted from GBK in full before import_draws
        // is called, so an unreadable file fails while the history is still untouched.
        const std::string text = gbk_to_utf8(read_file(path.toStdString(), max_draw_import_bytes));
        import_draws(raw_draw_data, text, mode);
    } catch (const error& e) {
        notify(e.what());
    }
    RefreshGrid();
}

void Tf_gxsjq::b_dcClick() {
    QString path = choose_save_file("导出到文本文件", "文本文件 (*.txt)");
    if (path.isEmpty()) return;
    path = QString::fromStdString(name_with_extension(path.toStdString(), "txt"));
    export_file(path);
}

void Tf_gxsjq::export_file(const QString& path) {
    try {
        // The export text is built before the write begins, so an error while building it does not
        // touch the target file.
        write_file_atomic(path.toStdString(), export_draws(raw_draw_data));
    } catch (const error& e) {
        notify(e.what());
    }
}

void Tf_gxsjq::Button1Click(std::function<void()> then) {
    // The ticket doubles as the running flag. The continuation of an ignored click is dropped, not
    // queued.
    if (online_job_) return;
    bool ok = false;
    const int seconds = e_timelimit->text().trimmed().toInt(&ok);
    // Blank, non-numeric, zero or negative input falls back to 60 seconds; "90" gives 90000 ms.
    const long timeout_ms = static_cast<long>(ok && seconds > 0 ? seconds : default_time_limit_s) * 1000;
    online_then_ = std::move(then);
    // The work function holds copies of the address and the limit and does not capture the dialog.
    // The dialog is used only in the completion callback, which ends the update whether or not a
    // document arrived.
    online_job_ = run_off_ui_thread<std::optional<notice_document>>(
        this, [address = notice_address, timeout_ms] { return download_notice(address, timeout_ms); },
        [this](std::optional<notice_document> doc) {
            if (doc) store_notice(std::move(*doc));
            end_online_update();
        });
    // A server that answers at once flashes no window.
    online_started_ = wait_window_now();
    // The timer is created and connected once and then reused; connecting on each update would run
    // the check several times per tick.
    if (online_delay_ == nullptr) {
        online_delay_ = new QTimer(this);
        online_delay_->setInterval(20);
        connect(online_delay_, &QTimer::timeout, this, [this] {
            // The fetch may have ended between two ticks; the timer then stops itself without
            // opening a window nobody would close.
            if (online_job_ == nullptr || online_wait_shown_) {
                online_delay_->stop();
                return;
            }
            if (wait_window_now() - online_started_ < std::chrono::milliseconds(wait_window_delay_ms)) return;
            online_delay_->stop();
            // Set before the window opens so that an end reached through the window's cancel
            // action already knows there is a window to close.
            online_wait_shown_ = true;
            show_wait(QStringLiteral("在线更新中，请稍候..."), [this] { stop_online_update(); });
        });
    }
    online_delay_->start();
}

void Tf_gxsjq::stop_online_update() {
    if (!online_job_) return;
    // Abandoning comes first so that a late result does not end the update a second time.
    online_job_->abandon();
    end_online_update();
}

void Tf_gxsjq::end_online_update() {
    // The ticket goes first, so that the continuation at the end already sees no update running
    // and may start another.
    online_job_.reset();
    // The exchange reads and clears the flag in one step, so the window is taken down only if this
    // update had opened it.
    if (std::exchange(online_wait_shown_, false)) show_wait(QString());
    RefreshGrid();
    // The continuation is moved out of the member before it runs: it is called once, and one that
    // starts a new update can store its own without being overwritten.
    if (std::function<void()> then = std::exchange(online_then_, {})) then();
}

void Tf_gxsjq::b_server1Click(std::function<void()> then) {
    if (notice_address.empty()) {
        notify("没有设置在线更新的数据源，无法在线更新开奖数据；请用“添加”或“导入”更新数据。");
        RefreshGrid();
        // The continuation runs here too, so a caller waiting for the update to finish goes on
        // even when there is nothing to fetch.
        if (then) then();
        return;
    }
    Button1Click(std::move(then));
}

void Tf_gxsjq::Button2Click() {
    const std::string message = add_draw(raw_draw_data, e_qs->text().toStdString(),
                                         e_zh->text().toStdString(), e_spec->text().toStdString());
    QLineEdit* bad = message.empty() ? nullptr : refused_box(message, e_qs, e_zh, e_spec);
    // Every box is visited, not just the refused one, so a mark left by an earlier attempt is
    // cleared; after success bad is null and all three are cleared.
    for (QLineEdit* e : {e_qs, e_zh, e_spec}) mark_box(e, e == bad ? q(message) : QString());
    if (!message.empty()) {
        notify(message);
        return;
    }
    // Reached only when the draw was added; a refusal returns earlier and leaves the typed text
    // for correction.
    e_qs->clear();
    e_zh->clear();
    e_spec->clear();
    RefreshGrid();
}

void Tf_gxsjq::b_picaddClick() {
    Tf_addsj& d = add_dialog();
    d.e_qs->clear();
    d.setWindowTitle("添加开奖数据");
    d.exec();
    // The dialog's result is not looked at; refreshing after a cancel merely reloads the same rows
    // and selects the last one.
    RefreshGrid();
}

void Tf_gxsjq::cb_gxsjq_limitClick() {
    tcpdatainfotype& g = data_settings.games[current_game];
    const bool on = cb_gxsjq_limit->isChecked();
    g.history_limit_on = on ? 1 : 0;
    e_over_qs->setEnabled(on);
    e_retain_qs->setEnabled(on);
    // With the limit switched off the stored counts are left alone, so they are not lost and
    // FormShow can load them again.
    if (on) {
        g.limit_threshold = e_over_qs->value();
        g.retained_periods = e_retain_qs->value();
    }
}

void Tf_gxsjq::cb_gxsjq_overjqClick() {
    data_settings.games[current_game].overwrite_on_overlap = cb_gxsjq_overjq->isChecked() ? 1 : 0;
}

void Tf_gxsjq::GroupBox2DblClick() { b_picadd->show(); }

void Tf_gxsjq::Label4DblClick() {
    m_data->show();
    Label4->show();
}

bool Tf_gxsjq::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == GroupBox2) GroupBox2DblClick();
        if (watched == Label4) Label4DblClick();
    }
    // The double-click is passed on, not swallowed, so the watched widget still handles it in its
    // own way.
    return QDialog::eventFilter(watched, event);
}

void Tf_gxsjq::done(int result) {
    QDialog::done(result);
    // Saves only if the dialog has been shown, the history has a file name and some stamp moved
    // since. Closing without an edit therefore writes nothing.
    if (!stamps_at_show_.empty() && !raw_draw_data.GetFileName().empty() && history_stamps() != stamps_at_show_) {
        try {
            if (!raw_draw_data.Save()) notify(changes_dropped_text(raw_draw_data));
            // Retaken after Save returns, so closing again without edits does not save twice. When
            // Save throws, this line is skipped and the difference remains.
            stamps_at_show_ = history_stamps();
        } catch (const error& e) {
            if (!raw_draw_data.FailureTold(e.what())) notify(std::string("开奖数据未能保存：\n") + e.what());
        }
    }
    // A separate try, so that a failed save does not keep the working data from being prepared
    // from the draws in memory.
    try {
        prepare_working_data();
    } catch (const error& e) {
        notify(e.what());
    }
}

Tf_gxsjq& data_update_dialog() { return first_use_dialog(f_gxsjq); }

}  // namespace luvaro
