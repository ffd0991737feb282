/*
 * Searches for formulas that meet typed limits, lists what is found and lets the user sort,
 * summarise, store or apply it. b_okClick checks the inputs, locks them and runs SearchFormulas on
 * the window's own thread; the callback handles pending events at each step, which is how a stop
 * request gets through. The finds are kept in rows_, and show_rows writes table row r from
 * rows_[r], so a change to rows_ has to be followed by show_rows. The settings and the plan texts
 * are read but not set here, so they must be in place before a search or a save.
 */
#include "forecast/ui/plan_search_dialog.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "combination/ui/result_tools_dialogs.h"
#include "data/data_globals.h"
#include "forecast/chase_plans.h"
#include "platform/notifier.h"
#include "platform/typed_number.h"
#include "platform/ui/typed_box.h"
#include "platform/ui/dialog_owner.h"

namespace luvaro {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

QLineEdit* edit(QWidget* parent, const char* name, const char* text) {
    auto* e = new QLineEdit(text, parent);
    e->setObjectName(name);
    e->setMaximumWidth(60);
    return e;
}

QPushButton* button(QWidget* parent, const char* name, const char* caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // A push button in a QDialog is otherwise a candidate for the Enter key, and Enter in a limit
    // box could start a search or close the dialog.
    b->setAutoDefault(false);
    return b;
}

// The order is shared with the cells in show_rows and with the column number handed to
// sort_search_rows. The count of 10 is repeated in the table's constructor and in the loop of
// show_rows.
const char* const headers[] = {"公式", "准确率", "计划数", "错误数", "剩余期数", "最大连错", "当前连错", "最大连对", "当前连对", "本期结果"};

}  // namespace

Tf_zhgl_searchgs::Tf_zhgl_searchgs(QWidget* parent) : QDialog(parent) {
    setObjectName("f_zhgl_searchgs");
    setWindowTitle("智能搜索公式");
    resize(900, 560);
    limits_box = new QGroupBox("搜索条件", this);
    auto* g = new QGridLayout(limits_box);
    e_zql_from = edit(limits_box, "e_zql_from", "90");
    e_zql_to = edit(limits_box, "e_zql_to", "100");
    cb_maxwrong = new QCheckBox("计划的最大连错<=", limits_box);
    e_maxwrong = edit(limits_box, "e_maxwrong", "1");
    cb_curwrong = new QCheckBox("计划的当前连错", limits_box);
    e_curwrong_from = edit(limits_box, "e_curwrong_from", "0");
    e_curwrong_to = edit(limits_box, "e_curwrong_to", "1");
    cb_curright = new QCheckBox("计划的当前连对", limits_box);
    e_curright_from = edit(limits_box, "e_curright_from", "0");
    e_curright_to = edit(limits_box, "e_curright_to", "1");
    cb_left = new QCheckBox("计划的剩余期数", limits_box);
    e_left_from = edit(limits_box, "e_left_from", "0");
    e_left_to = edit(limits_box, "e_left_to", "1");
    e_gs_count = edit(limits_box, "e_gs_count", "1");
    cb_maxwrong->setObjectName("cb_maxwrong");
    cb_curwrong->setObjectName("cb_curwrong");
    cb_curright->setObjectName("cb_curright");
    cb_left->setObjectName("cb_left");
    g->addWidget(e_zql_from, 0, 0);
    g->addWidget(new QLabel("% <=计划的正确率<=", limits_box), 0, 1);
    g->addWidget(e_zql_to, 0, 2);
    g->addWidget(new QLabel("%", limits_box), 0, 3);
    g->addWidget(cb_maxwrong, 0, 4);
    g->addWidget(e_maxwrong, 0, 5);
    g->addWidget(new QLabel("公式数量", limits_box), 0, 6);
    g->addWidget(e_gs_count, 0, 7);
    int col = 0;
    // Each group takes a check box and its two bounds, so the groups start at columns 0, 3 and 6
    // of the second line.
    for (auto [cb, from, to] : {std::tuple{cb_curwrong, e_curwrong_from, e_curwrong_to}, std::tuple{cb_curright, e_curright_from, e_curright_to},
                                std::tuple{cb_left, e_left_from, e_left_to}}) {
        g->addWidget(cb, 1, col);
        g->addWidget(from, 1, col + 1);
        g->addWidget(to, 1, col + 2);
        col += 3;
    }

    sg_result = new QTableWidget(0, 10, this);
    sg_result->setObjectName("sg_result");
    QStringList labels;
    for (const char* h : headers) labels << h;
    sg_result->setHorizontalHeaderLabels(labels);
    sg_result->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sg_result->setSelectionBehavior(QAbstractItemView::SelectRows);
    sg_result->setSelectionMode(QAbstractItemView::SingleSelection);
    sg_result->setWordWrap(false);
    sg_result->horizontalHeader()->setStyleSheet("QHeaderView::section { background-color: rgb(255,203,179); }");
    sg_result->setColumnWidth(0, 260);
    sg_result->setColumnWidth(9, fontMetrics().horizontalAdvance("    012345-67890-67890   "));
    m_state = new QPlainTextEdit(this);
    m_state->setObjectName("m_state");
    m_state->setReadOnly(true);
    m_state->setMaximumHeight(70);

    b_ok = button(this, "b_ok", "开始生成");
    b_stop = button(this, "b_stop", "停止生成");
    // Enabled only while a search runs; b_okClick switches it against the other buttons.
    b_stop->setEnabled(false);
    b_saveall = button(this, "b_saveall", "保存上面所有公式到公式库");
    b_tj = button(this, "b_tj", "统计结果");
    b_apply = button(this, "b_apply", "应用");
    b_cancel = button(this, "b_cancel", "取消");
    auto* row = new QHBoxLayout;
    for (QPushButton* b : {b_ok, b_stop, b_saveall, b_tj}) row->addWidget(b);
    row->addStretch(1);
    row->addWidget(b_apply);
    row->addWidget(b_cancel);
    auto* page = new QVBoxLayout(this);
    page->addWidget(limits_box);
    page->addWidget(sg_result, 1);
    page->addWidget(m_state);
    page->addLayout(row);

    connect(b_ok, &QPushButton::clicked, this, [this] { b_okClick(); });
    // a marked box loses its mark once it is changed
    for (QLineEdit* e : limits_box->findChildren<QLineEdit*>())
        connect(e, &QLineEdit::textChanged, e, [e] { mark_box(e, {}); });
    // Only raises the flag. The search sees it when its callback next returns.
    connect(b_stop, &QPushButton::clicked, this, [this] { stop_ = true; });
    connect(b_saveall, &QPushButton::clicked, this, [this] { b_saveallClick(); });
    connect(b_tj, &QPushButton::clicked, this, [this] { b_tjClick(); });
    // Closes with 1 for applying and 2 for cancelling; the formula itself is read through
    // chosen_formula.
    connect(b_apply, &QPushButton::clicked, this, [this] { done(1); });
    connect(b_cancel, &QPushButton::clicked, this, [this] { done(2); });
    connect(sg_result, &QTableWidget::cellDoubleClicked, this, [this](int r, int) {
        // chosen_formula goes by the current row, so the clicked row is selected before the dialog
        // closes.
        sg_result->selectRow(r);
        done(1);
    });
    connect(sg_result->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
        // The formula column is not sortable.
        if (c > 0) SortGrid(c);
    });
}

Tf_zhgl_searchgs::~Tf_zhgl_searchgs() = default;

// Hands over the texts as typed, together with the state of the check boxes, and leaves parsing
// and range checks to read_search_limits. A bound is passed on even when its check box is off.
std::optional<search_limits> Tf_zhgl_searchgs::limits() const {
    const auto text = [](const QLineEdit* e) { return e->text().toStdString(); };
    search_limit_texts t;
    t.accuracy_from = text(e_zql_from);
    t.accuracy_to = text(e_zql_to);
    t.longest_miss = cb_maxwrong->isChecked();
    t.longest_miss_max = text(e_maxwrong);
    t.miss_run = cb_curwrong->isChecked();
    t.miss_from = text(e_curwrong_from);
    t.miss_to = text(e_curwrong_to);
    t.hit_run = cb_curright->isChecked();
    t.hit_from = text(e_curright_from);
    t.hit_to = text(e_curright_to);
    t.remaining = cb_left->isChecked();
    t.remaining_from = text(e_left_from);
    t.remaining_to = text(e_left_to);
    // The error names its box by position in this array, so the order must match the numbering of
    // read_search_limits: box 2 marks e_maxwrong and box 5 marks e_curright_from.
    QLineEdit* const boxes[] = {e_zql_from,    e_zql_to,        e_maxwrong,   e_curwrong_from, e_curwrong_to,
                                e_curright_from, e_curright_to, e_left_from, e_left_to};
    // Marks of an earlier attempt go first, so only the problem reported now stays marked.
    for (QLineEdit* e : boxes) mark_box(e, {});
    const auto l = read_search_limits(t);
    if (!l) {
        QLineEdit* box = boxes[static_cast<std::size_t>(l.error().box)];
        mark_box(box, q(l.error().message));
        notify("搜索条件有误：" + l.error().message);
        return std::nullopt;
    }
    return *l;
}

void Tf_zhgl_searchgs::b_okClick() {
    // Limits and count are both checked before anything is cleared, so refused input leaves the
    // previous results in the table.
    const std::optional<search_limits> l = limits();
    if (!l) return;
    const auto count = read_typed_number("公式数量", e_gs_count->text().toStdString(), 1);
    mark_box(e_gs_count, count ? QString() : q(count.error()));
    if (!count) {
        notify(count.error());
        return;
    }
    const int wanted = *count;
    // Seeded once only; a source that is already set, as after an earlier search, is kept.
    if (!uniform) uniform = clock_seeded_uniform();
    setWindowTitle("智能搜索公式 正在搜索中，请稍候...");
    rows_.clear();
    show_rows();
    // The callback below handles events while the search runs, so a click on these buttons would
    // be carried out in the middle of it, and 开始生成 would start a second search inside the first.
    for (QPushButton* b : {b_ok, b_apply, b_cancel, b_tj, b_saveall}) b->setEnabled(false);
    limits_box->setEnabled(false);
    b_stop->setEnabled(true);
    // A flag left over from a stopped search would end the new one at its first step.
    stop_ = false;
    searching_ = true;
    plan_search_outcome out;
    // The replays read the one working history: they run here, one formula a
    // step. This modal dialog is the search's window: between steps its
    // 停止生成 takes the user's click, and 搜索进度 says how many were accepted.
    std::size_t shown = 0;
    const auto show_progress = [&](std::size_t found) {
        m_state->appendPlainText(QString("搜索进度：%1 / %2").arg(found).arg(wanted));
        shown = found;
    };
    out = SearchFormulas(settings, *l, wanted, uniform, [&](std::int64_t, std::size_t found) {
        // The callback comes at each step, but a line is written only when the count has changed,
        // so steps without a find do not fill the log.
        if (found != shown) show_progress(found);
        // Comes before stop_ is read, so a click on 停止生成 or an Esc handled here ends the search at
        // this very step.
        QApplication::processEvents();
        return !stop_;
    });
    searching_ = false;
    // out.rows is moved from here, so the lines below have to use rows_.
    rows_ = std::move(out.rows);
    show_rows();
    // Adds a closing line when the last reported count differs from the result. With nothing found
    // out of 5 the callback wrote no line, as shown starts at 0, so 0 / 5 is written here.
    if (shown != rows_.size() || rows_.empty()) show_progress(rows_.size());
    if (!out.message.empty()) notify(out.message);
    // Gives 应用 a formula to work with even if the user picks no row.
    if (!rows_.empty()) sg_result->selectRow(0);
    for (QPushButton* b : {b_ok, b_apply, b_cancel, b_tj, b_saveall}) b->setEnabled(true);
    limits_box->setEnabled(true);
    b_stop->setEnabled(false);
    setWindowTitle("智能搜索公式");
}

void Tf_zhgl_searchgs::reject() {
    // Esc or the close box during a search stops it; the dialog stays open on
    // what was found.
    if (searching_) {
        stop_ = true;
        return;
    }
    // Reached by Esc and the close box. The cancel button ends through done(2) instead and needs
    // no such test, being disabled during a search.
    QDialog::reject();
}

void Tf_zhgl_searchgs::show_rows() {
    // Shrinking the count removes surplus rows with their items, and zero rows empty the table; in
    // the rows that remain, setItem replaces the old items.
    sg_result->setRowCount(static_cast<int>(rows_.size()));
    for (int r = 0; r < static_cast<int>(rows_.size()); ++r) {
        const search_row& x = rows_[static_cast<std::size_t>(r)];
        const QString cells[] = {q(x.formula), q(general_format(x.accuracy)), QString::number(x.plans), QString::number(x.errors),
                                 QString::number(x.remaining), QString::number(x.longest_miss), QString::number(x.miss_run),
                                 QString::number(x.longest_hit), QString::number(x.hit_run), q(x.plan)};
        for (int c = 0; c < 10; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            item->setTextAlignment(Qt::AlignCenter);
            item->setBackground(c == 0 ? QColor(251, 232, 210) : QColor(206, 255, 255));
            if (c == 0) item->setForeground(Qt::blue);
            sg_result->setItem(r, c, item);
        }
    }
}

void Tf_zhgl_searchgs::SortGrid(int column) {
    // A repeated click on a column turns its direction, another column starts ascending. After
    // column 3 was sorted upwards, a second click on 3 sorts it downwards, and a click on 5 then
    // sorts 5 upwards.
    descending_ = column == sorted_column_ ? !descending_ : false;
    sorted_column_ = column;
    // The rows are sorted and the table rewritten from them. Sorting the table alone would break
    // the match of row numbers that chosen_formula relies on.
    sort_search_rows(rows_, column, descending_);
    show_rows();
}

std::string Tf_zhgl_searchgs::chosen_formula() const {
    const int r = sg_result->currentRow();
    // No current row gives -1, and the result is then an empty string, which the caller has to
    // expect after applying with an empty table.
    if (r < 0 || r >= static_cast<int>(rows_.size())) return {};
    return rows_[static_cast<std::size_t>(r)].formula;
}

void Tf_zhgl_searchgs::b_saveallClick() {
    // Stores all rows in their present sort order, not just the selected one. Plan type, style,
    // game, number count and cycle come from the dialog's fields as they stand now, since the rows
    // do not supply them; the fields must not change between the search and this call.
    for (const search_row& r : rows_) {
        tzhgl_ssjh_gs_library e;
        e.formula = r.formula;
        e.value = 100;
        e.plan_type = plan_name;
        e.plan_style = style_text;
        e.game_name = settings.game_name;
        e.number_count = settings.number_count;
        e.plan_cycle = settings.cycle;
        e.history = search_row_history(r, start_issue_text);
        ssjh_gs_library.push_back(std::move(e));
    }
    // Without rows the loop added nothing, so there is nothing to write or to announce.
    if (rows_.empty()) return;
    // Written now, as 保存公式 writes its one formula, and the user is told where.
    notify(store_added_library_entries(std::to_string(rows_.size()) + " 个公式"));
}

void Tf_zhgl_searchgs::b_tjClick() {
    Tf_memo memo(this);
    memo.setWindowTitle("统计结果");
    memo.l_hint->hide();
    QString text;
    for (const std::string& line : search_statistics(rows_)) text += q(line) + "\n";
    // Takes off the line break after the last line; with no lines the text is empty and stays so.
    text.chop(1);
    memo.m_content->setPlainText(text);
    memo.exec();
}

}  // namespace luvaro
