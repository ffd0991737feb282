/*
 * Two statistics dialogs that count how often formulas extract each number. The first works on
 * values and rows handed to it and fills its memo in one pass. The second fills schemes of a
 * formula table with random formulas and runs them step by step on the window's own thread,
 * handling events between steps so that a stop flag can end the loop. Both read their boxes
 * through the helpers below, which report a bad entry and return nullopt, so a start gives up
 * before it has changed anything.
 */
#include "dankill/ui/tf_tdsh_tj.h"

#include "dankill/formula_collection.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QTextCursor>
#include <QVBoxLayout>
#include <array>
#include <optional>

#include "dankill/formula_collection.h"
#include "platform/errors.h"
#include "platform/file_io.h"
#include "platform/notifier.h"
#include "platform/text_codec.h"
#include "platform/ui/dialog_owner.h"
#include "platform/ui/number_box.h"

namespace luvaro {

namespace {

QLabel* label(QWidget* parent, const char* text) { return new QLabel(QString::fromUtf8(text), parent); }

// An edit of a whole number, read by integer_of (lo..hi as said here).
QLineEdit* number_edit(QWidget* parent, const char* name, const char* text, std::int32_t lo = 0,
                       std::int32_t hi = INT32_MAX) {
    auto* e = new QLineEdit(QString::fromUtf8(text), parent);
    e->setObjectName(QString::fromLatin1(name));
    declare_number_box(e, lo, hi);
    e->setMaximumWidth(60);
    return e;
}

// Shared by both dialogs, which open it at 5 and at 1 issues. They take its value through read(),
// which can refuse, so the result has to be tested before use.
number_box* issue_box(QWidget* parent, int value) {
    auto* s = new number_box(parent);
    s->setObjectName("e_tjqs");
    declare_number_box(s, 1, 100000, "统计期数");
    s->setValue(value);
    return s;
}

QPushButton* button(QWidget* parent, const char* name, const char* caption) {
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

QPlainTextEdit* result_memo(QWidget* parent) {
    auto* m = new QPlainTextEdit(parent);
    m->setObjectName("m_tj");
    m->setReadOnly(true);
    m->setLineWrapMode(QPlainTextEdit::NoWrap);
    return m;
}

// The integer of an edit; nullopt after a message naming what it is.
std::optional<std::int32_t> integer_of(const QLineEdit* e, const char* what) {
    // The limits are fixed here and do not follow those given to number_edit; a box with a
    // narrower range, such as the repetitions, has to be parsed by its own reader.
    const std::optional<std::int32_t> v = parse_box_integer(e->text().toStdString(), 0, INT32_MAX);
    if (!v) notify(std::string(what) + "应为不小于0的整数!");
    return v;
}

// The count range of two edits; nullopt after a message when either is no
// number or the range is reversed (it would select nothing, silently).
std::optional<count_range> range_of(const QLineEdit* from, const QLineEdit* to, const char* what) {
    // The lower bound is read first and a failure ends the check, so two bad boxes produce one
    // message, not two. Equal bounds are allowed: 2 to 2 selects exactly the count 2, while 5 to 3
    // is refused.
    const std::optional<std::int32_t> low = integer_of(from, what);
    if (!low) return std::nullopt;
    const std::optional<std::int32_t> high = integer_of(to, what);
    if (!high) return std::nullopt;
    if (*low > *high) {
        notify(std::string(what) + "的下限不能大于上限!");
        return std::nullopt;
    }
    return count_range{*low, *high};
}

QString joined(const std::vector<std::string>& lines) {
    QStringList out;
    for (const std::string& l : lines) out << QString::fromStdString(l);
    return out.join('\n');
}

}  // namespace

// ---------------------------------------------------------------- 统计

Tf_tdsh_tj::Tf_tdsh_tj(QWidget* parent, std::vector<std::vector<std::int32_t>> values, std::vector<stats_row> rows,
                       std::int32_t lo, std::int32_t hi)
    : QDialog(parent), values_(std::move(values)), rows_(std::move(rows)), lo_(lo), hi_(hi) {
    // The values and rows arrive by value and are moved into the dialog, so a later run of the
    // panel does not change what is being counted here.
    setObjectName("f_tdsh_tj");
    setWindowTitle(QString::fromUtf8("统计"));
    auto* outer = new QVBoxLayout(this);
    auto* box = new QGroupBox(QString::fromUtf8("统计范围"), this);
    auto* grid = new QGridLayout(box);
    e_tjqs = issue_box(box, 5);
    e_tjcs_from = number_edit(box, "e_tjcs_from", "2");
    e_tjcs_to = number_edit(box, "e_tjcs_to", "100");
    b_starttj = button(box, "b_starttj", "开始统计");
    grid->addWidget(label(box, "最后"), 0, 0);
    grid->addWidget(e_tjqs, 0, 1);
    grid->addWidget(label(box, "期（包括预测期）"), 0, 2, 1, 2);
    grid->addWidget(e_tjcs_from, 1, 0);
    grid->addWidget(label(box, "<=每一期统计提取号码要求次数<="), 1, 1, 1, 2);
    grid->addWidget(e_tjcs_to, 1, 3);
    grid->addWidget(b_starttj, 0, 4, 2, 1);
    outer->addWidget(box);
    m_tj = result_memo(this);
    outer->addWidget(m_tj, 1);
    resize(560, 420);
    connect(b_starttj, &QPushButton::clicked, this, [this] { start(); });
}

void Tf_tdsh_tj::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only the first show made by the program starts a count. Spontaneous show events come from
    // the window system, for example when a minimised window is restored, and must not replace the
    // result. The flag is set before start() so that a show event arriving during it cannot start
    // a second count.
    if (!shown_once_ && !event->spontaneous()) {
        shown_once_ = true;
        start();
    }
}

// Both inputs are read before the memo is touched, so a refused entry leaves the previous result
// on display.
void Tf_tdsh_tj::start() {
    const std::optional<count_range> counts = range_of(e_tjcs_from, e_tjcs_to, "统计提取号码要求次数");
    if (!counts) return;
    // the issues as the box shows them, typed without Enter too
    const std::optional<int> issues = e_tjqs->read();
    if (!issues) return;
    const stats_source src = last_rows(values_, rows_, *issues);
    std::vector<std::string> lines;
    // The heading gives the number of rows actually taken, not the number typed, so it stays true
    // if the two differ.
    lines.push_back("统计最后" + std::to_string(src.rows.size()) + "期（包括预测期），每一期被" + std::to_string(counts->from) +
                    "至" + std::to_string(counts->to) + "个公式提取的号码：");
    std::int32_t numbers = 0;
    std::int32_t drawn = 0;
    for (const stats_line& line : multi_issue_stats(src.values, src.rows, lo_, hi_, *counts)) {
        lines.push_back(stats_line_text(line));
        // The forecast issue has no draw yet, so its numbers are listed but kept out of the
        // totals. Lines of 8 numbers with 3 drawn and 6 with 2 drawn, plus a forecast of 10, sum
        // to 14 numbers and 5 drawn.
        if (!line.forecast) {
            numbers += static_cast<std::int32_t>(line.numbers.size());
            drawn += line.drawn;
        }
    }
    lines.push_back("已开奖各期共提取" + std::to_string(numbers) + "个号码，开出" + std::to_string(drawn) + "个。");
    m_tj->setPlainText(joined(lines));
}

// ---------------------------------------------------------------- 随机统计演绎

Tf_tdsh_dctj::Tf_tdsh_dctj(QWidget* parent, std::int32_t lo, std::int32_t hi, std::vector<std::string>& table)
    : QDialog(parent), lo_(lo), hi_(hi), table_(table) {
    // The formula table is taken by non-const reference and passed on to each run, whose steps
    // write into it; the window title warns the player that the schemes will change.
    setObjectName("f_tdsh_dctj");
    setWindowTitle(QString::fromUtf8("随机统计演绎（由于涉及对方案的随机化操作，原有方案将会发生改变）"));
    auto* outer = new QVBoxLayout(this);
    auto* box = new QGroupBox(QString::fromUtf8("统计方式"), this);
    auto* grid = new QGridLayout(box);
    // The index is zero-based while the items count from 1, so the defaults 0 and 4 select schemes
    // 1 to 5. settings() adds the 1 back.
    auto scheme_box = [box](const char* name, int index) {
        auto* c = new QComboBox(box);
        c->setObjectName(QString::fromLatin1(name));
        for (int i = 1; i <= 10; ++i) c->addItem(QString::number(i));
        c->setCurrentIndex(index);
        return c;
    };
    combo_fa_from = scheme_box("combo_fa_from", 0);
    combo_fa_to = scheme_box("combo_fa_to", 4);
    e_cs = number_edit(box, "e_cs", "5", 1, 1000);
    cb_gsgs = new QComboBox(box);
    cb_gsgs->setObjectName("cb_gsgs");
    for (int i = 1; i <= 60; ++i) cb_gsgs->addItem(QString::number(i));
    // Index 59 is the item 60, so a run uses the largest offered number of formulas unless the
    // player lowers it.
    cb_gsgs->setCurrentIndex(59);
    e_tjqs = issue_box(box, 1);
    e_1_csfrom = number_edit(box, "e_1_csfrom", "8");
    e_1_csto = number_edit(box, "e_1_csto", "100");
    e_2_csfrom = number_edit(box, "e_2_csfrom", "1");
    e_2_csto = number_edit(box, "e_2_csto", "100");
    e_3_csfrom = number_edit(box, "e_3_csfrom", "2");
    e_3_csto = number_edit(box, "e_3_csto", "100");

    auto* row0 = new QHBoxLayout;
    row0->addWidget(label(box, "方案"));
    row0->addWidget(combo_fa_from);
    row0->addWidget(label(box, "至"));
    row0->addWidget(combo_fa_to);
    row0->addSpacing(12);
    row0->addWidget(label(box, "随机次数"));
    row0->addWidget(e_cs);
    row0->addSpacing(12);
    row0->addWidget(label(box, "使用公式个数"));
    row0->addWidget(cb_gsgs);
    row0->addSpacing(12);
    row0->addWidget(label(box, "统计最后"));
    row0->addWidget(e_tjqs);
    row0->addWidget(label(box, "期（包括预测期）"));
    row0->addStretch(1);
    grid->addLayout(row0, 0, 0, 1, 3);
    // The bounds and the texts of the three passes are matched by index, so a change of order in
    // one array must be made in the other. Pass i goes to grid row i + 1, below the row of general
    // options.
    const std::array<std::pair<QLineEdit*, QLineEdit*>, 3> passes{
        {{e_1_csfrom, e_1_csto}, {e_2_csfrom, e_2_csto}, {e_3_csfrom, e_3_csto}}};
    const std::array<const char*, 3> pass_texts{"<=第一轮统计提取号码要求次数<=", "<=第二轮统计提取号码要求次数<=",
                                                "<=第三轮统计提取号码要求次数<="};
    for (int i = 0; i < 3; ++i) {
        grid->addWidget(passes[static_cast<std::size_t>(i)].first, i + 1, 0);
        grid->addWidget(label(box, pass_texts[static_cast<std::size_t>(i)]), i + 1, 1);
        grid->addWidget(passes[static_cast<std::size_t>(i)].second, i + 1, 2, Qt::AlignLeft);
    }
    outer->addWidget(box);

    auto* buttons = new QHBoxLayout;
    b_starttj = button(this, "b_starttj", "开始统计");
    b_save = button(this, "b_save", "保存结果");
    b_stop = button(this, "b_stop", "停止统计");
    // Stopping is possible only during a run; start() swaps the state of the three buttons and
    // swaps it back at the end.
    b_stop->setEnabled(false);
    pb = new QProgressBar(this);
    pb->setObjectName("pb");
    pb->setValue(0);
    buttons->addWidget(pb, 1);
    buttons->addWidget(b_starttj);
    buttons->addWidget(b_stop);
    buttons->addWidget(b_save);
    outer->addLayout(buttons);
    m_tj = result_memo(this);
    outer->addWidget(m_tj, 1);
    resize(680, 480);

    connect(b_starttj, &QPushButton::clicked, this, [this] { start(); });
    // The click only raises a flag that the loop in start() tests between steps, so the step in
    // progress always finishes or fails first.
    connect(b_stop, &QPushButton::clicked, this, [this] { dctj_stop_ = true; });
    connect(b_save, &QPushButton::clicked, this, [this] {
        // Cancelling the file dialog gives no name, and nothing is written.
        if (const auto name = ask_file_name(this, "保存结果", "结果文件(*.txt)", file_pick::save)) save_result(*name);
    });
}

Tf_tdsh_dctj::~Tf_tdsh_dctj() = default;

std::optional<dctj_settings> Tf_tdsh_dctj::settings() const {
    dctj_settings s;
    // Schemes and formula counts are 1-based in the settings, hence the 1 added to each box index.
    s.fa_from = combo_fa_from->currentIndex() + 1;
    s.fa_to = combo_fa_to->currentIndex() + 1;
    s.formulas = cb_gsgs->currentIndex() + 1;
    // the issues as the box shows them, typed without Enter too
    const std::optional<int> issues = e_tjqs->read();
    if (!issues) return std::nullopt;
    s.issues = *issues;
    // The same limits as those declared when the box was built; the two places and the message
    // have to be changed together.
    const auto cs = parse_box_integer(e_cs->text().toStdString(), 1, 1000);
    if (!cs) {
        notify("随机次数应为1到1000之间的整数!");
        return std::nullopt;
    }
    s.repetitions = *cs;
    const std::array<std::pair<const QLineEdit*, const QLineEdit*>, 3> passes{
        {{e_1_csfrom, e_1_csto}, {e_2_csfrom, e_2_csto}, {e_3_csfrom, e_3_csto}}};
    const std::array<const char*, 3> names{"第一轮统计提取号码要求次数", "第二轮统计提取号码要求次数",
                                           "第三轮统计提取号码要求次数"};
    std::array<count_range, 3> ranges{};
    // Stops at the first pass that does not read, so the player is told about one range at a time.
    for (std::size_t i = 0; i < 3; ++i) {
        const std::optional<count_range> r = range_of(passes[i].first, passes[i].second, names[i]);
        if (!r) return std::nullopt;
        ranges[i] = *r;
    }
    s.first = ranges[0];
    s.second = ranges[1];
    s.third = ranges[2];
    // This check takes the complete settings, so it comes after every box has been read. An empty
    // text means that there is no problem.
    if (const std::string problem = dctj_settings_problem(s); !problem.empty()) {
        notify(problem);
        return std::nullopt;
    }
    return s;
}

void Tf_tdsh_dctj::start() {
    // The loop below handles events, so this method can be entered again while a run is still on
    // the stack; a second run would work on the same table.
    if (running_) return;
    const std::optional<dctj_settings> s = settings();
    if (!s) return;
    std::unique_ptr<dctj_run> run;
    try {
        // A generator set on the dialog takes the place of the random one. The run is built before
        // any flag or button changes, so when the constructor raises there is nothing to restore.
        run = std::make_unique<dctj_run>(*s, lo_, hi_, table_, generator != nullptr ? *generator : random_formula_generator());
    } catch (const error& e) {
        notify(e.what());
        return;
    }
    // The stop button and closing the dialog both leave this flag raised, even when no run is
    // going on. Without the reset the next run would end before its first step.
    dctj_stop_ = false;
    running_ = true;
    b_starttj->setEnabled(false);
    b_save->setEnabled(false);
    b_stop->setEnabled(true);
    pb->setRange(0, run->steps_total());
    pb->setValue(0);
    // Number of report lines already in the memo. The memo is rewritten only when that number
    // changes, which saves a full redraw at each step; a line that changes in place appears with
    // the final write after the loop.
    std::size_t shown = 0;
    std::string failure;
    // One scheme a step, on this thread: the kernel reads the one working
    // history, and between steps the stop button and the window stay live.
    while (!run->done() && !dctj_stop_) {
        // a step writes its random formulas into the scheme before it runs:
        // even one that fails has changed it
        changed_ = true;
        try {
            run->step();
        } catch (const error& e) {
            // The message is kept until the end so that the partial report is shown and the
            // buttons work again before the player is told.
            failure = e.what();
            break;
        }
        pb->setValue(run->steps_done());
        const std::vector<std::string> lines = run->report();
        if (lines.size() != shown) {
            m_tj->setPlainText(joined(lines));
            shown = lines.size();
        }
        // Clicks and close requests arrive here; without this call the stop flag could not change
        // and the window would freeze. The dialog may be closed during the call while this method
        // is still running, so the object must stay alive until the method returns: the code after
        // the loop uses its members.
        QApplication::processEvents();
    }
    const std::vector<std::string> lines = run->report();
    QString text = joined(lines);
    // Added after a stop or a failure, with the steps completed: ending after 12 of 50 shows
    // 12/50. A stop pressed during the last step adds nothing, because the run is already done.
    if (!run->done()) text += QString::fromUtf8("\n统计已停止（完成%1/%2步）。").arg(run->steps_done()).arg(run->steps_total());
    m_tj->setPlainText(text);
    // The result stands at the end.
    m_tj->moveCursor(QTextCursor::End);
    m_tj->ensureCursorVisible();
    running_ = false;
    b_starttj->setEnabled(true);
    b_save->setEnabled(true);
    b_stop->setEnabled(false);
    if (!failure.empty()) notify(failure);
}

bool Tf_tdsh_dctj::save_result(std::string path) {
    path = with_txt_extension(std::move(path));
    std::string bytes;
    // The file holds the memo as it stands, including the line about a stopped run. The text is
    // converted to GBK line by line, and each line, the last one too, ends in CR LF: two lines
    // give two line ends.
    for (const QString& line : m_tj->toPlainText().split('\n')) {
        bytes += utf8_to_gbk(line.toStdString());
        bytes += "\r\n";
    }
    try {
        // A failed write is reported and returned as false; the memo is not changed, so saving can
        // be tried again under another name.
        write_file_atomic(path, bytes);
    } catch (const error& e) {
        notify(e.what());
        return false;
    }
    return true;
}

void Tf_tdsh_dctj::reject() {
    // Closing while a run goes on stops it first; the run's loop ends the dialog.
    dctj_stop_ = true;
    // The base class ends the dialog at once, while a run in progress leaves its loop only at the
    // next test of the flag.
    QDialog::reject();
}

void Tf_tdsh_dctj::closeEvent(QCloseEvent* event) {
    // Closing from the window frame arrives as a close event, so the flag is raised here too,
    // before the base class handles it. With no run going on this has no effect, since start()
    // clears the flag.
    dctj_stop_ = true;
    QDialog::closeEvent(event);
}

}  // namespace luvaro
