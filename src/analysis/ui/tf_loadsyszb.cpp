/*
 * Gathers indicator lines from ticked groups or from a file, and moves lines in and out of text
 * boxes. For groups, the dialog is filled with the names, run modally, and its ticks are turned
 * into lines by position. The file functions ask for a path first and touch no file when that is
 * cancelled. The text box functions treat a box as lines parted by line breaks, and appending
 * reads the whole box and writes it back.
 */
#include "analysis/ui/tf_loadsyszb.h"

#include <QResizeEvent>
#include <QVBoxLayout>

#include "analysis/indicator_lines.h"
#include "data/data_globals.h"
#include "platform/ui/dialog_owner.h"

namespace luvaro {

Tf_loadsyszb* f_loadsyszb = nullptr;

namespace {

// A check list whose items run down three columns of a third of its width
// each, further items continuing in columns to the right.
class three_column_list final : public QListWidget {
public:
    explicit three_column_list(QWidget* parent) : QListWidget(parent) {
        // Items fill a column downwards and wrap into a new one on its right, so overflow is
        // always sideways and only the horizontal bar is needed.
        setFlow(QListView::TopToBottom);
        setWrapping(true);
        setResizeMode(QListView::Adjust);
        setUniformItemSizes(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QListWidget::resizeEvent(event);
        const int row = fontMetrics().height() + 6;
        // Recomputed on every resize to keep three columns in view: a viewport 480 wide gives
        // cells of 160. The floor of 40 holds below 120, where fewer than three fit.
        setGridSize(QSize(std::max(viewport()->width() / 3, 40), row));
    }
};

}  // namespace

Tf_loadsyszb::Tf_loadsyszb(QWidget* parent) : QDialog(parent) {
    setObjectName("f_loadsyszb");
    // Registered by the constructor, so a dialog created directly also becomes the one that
    // f_loadsyszb names.
    f_loadsyszb = this;
    setWindowTitle("追加系统指标");
    auto* layout = new QVBoxLayout(this);
    CheckListBox1 = new three_column_list(this);
    CheckListBox1->setObjectName("CheckListBox1");
    CheckListBox1->setMinimumSize(480, 300);
    layout->addWidget(CheckListBox1, 1);
    const ok_cancel_buttons buttons = ok_cancel_row(this, {.auto_default = true});
    b_ok = buttons.ok;
    b_cancel = buttons.cancel;
    layout->addLayout(buttons.row);
    resize(560, 380);
}

Tf_loadsyszb::~Tf_loadsyszb() {
    // A later dialog may have taken the pointer over; only the one still registered may clear it.
    if (f_loadsyszb == this) f_loadsyszb = nullptr;
}

void Tf_loadsyszb::fill(const std::vector<std::string>& names) {
    CheckListBox1->clear();
    for (const std::string& name : names) {
        auto* item = new QListWidgetItem(QString::fromStdString(name), CheckListBox1);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        // Qt draws a check box only for an item that has a check state, so the flag alone would
        // not show one.
        item->setCheckState(Qt::Unchecked);
    }
}

std::vector<bool> Tf_loadsyszb::ticked() const {
    std::vector<bool> ticks;
    ticks.reserve(static_cast<std::size_t>(CheckListBox1->count()));
    for (int i = 0; i < CheckListBox1->count(); ++i)
        ticks.push_back(CheckListBox1->item(i)->checkState() == Qt::Checked);
    return ticks;
}

Tf_loadsyszb& loadsyszb_dialog() { return first_use_dialog(f_loadsyszb); }

std::vector<std::string> ask_group_indicator_lines(QWidget* owner) {
    Tf_loadsyszb& d = owned_by(loadsyszb_dialog(), owner);
    // The ticks carry no names, only positions: with three groups and the second ticked, the
    // result is false, true, false. zbcollect must therefore keep its groups and their order while
    // the dialog is open.
    d.fill(group_list_names(zbcollect));
    if (d.exec() != QDialog::Accepted) return {};
    return chosen_group_lines(zbcollect, d.ticked());
}

std::optional<std::string> ask_condition_list_to_load(QWidget* parent) {
    return ask_file_name(parent, "载入条件", "载入条件(*.txt)", file_pick::open);
}

std::optional<std::string> ask_condition_list_to_save(QWidget* parent) {
    auto name = ask_file_name(parent, "保存条件", "保存条件(*.txt)", file_pick::save);
    if (name) *name = condition_list_file_name(std::move(*name));
    return name;
}

std::optional<std::vector<std::string>> load_condition_list(QWidget* parent) {
    const auto path = ask_condition_list_to_load(parent);
    if (!path) return std::nullopt;
    return read_condition_list(*path);
}

bool save_condition_list(QWidget* parent, const std::vector<std::string>& lines) {
    const auto path = ask_condition_list_to_save(parent);
    // False covers both a cancelled dialog and a failed write, so a caller cannot tell the two
    // apart by the result.
    if (!path) return false;
    return write_condition_list(*path, lines);
}

std::vector<std::string> text_box_lines(const QPlainTextEdit& box) {
    std::vector<std::string> lines;
    const QString text = box.toPlainText();
    // Splitting an empty text yields one empty string, which would count as a line.
    if (text.isEmpty()) return lines;
    for (const QString& line : text.split(QChar('\n'))) lines.push_back(line.toStdString());
    return lines;
}

namespace {

QString joined(const std::vector<std::string>& lines) {
    QStringList list;
    list.reserve(static_cast<qsizetype>(lines.size()));
    for (const std::string& line : lines) list.push_back(QString::fromStdString(line));
    // Breaks go only between lines. The lines "a" and "" become "a" with a break after it and read
    // back as two, while a single empty line becomes an empty text and reads back as none.
    return list.join(QChar('\n'));
}

}  // namespace

void set_text_box_lines(QPlainTextEdit& box, const std::vector<std::string>& lines) {
    box.setPlainText(joined(lines));
}

void append_text_box_lines(QPlainTextEdit& box, const std::vector<std::string>& lines) {
    // Returning early leaves the box untouched; setPlainText would reset its cursor and undo
    // history even for the same text.
    if (lines.empty()) return;
    // An empty box gives no lines, so the first appended line becomes its first line, with no
    // blank one ahead of it.
    std::vector<std::string> all = text_box_lines(box);
    all.insert(all.end(), lines.begin(), lines.end());
    set_text_box_lines(box, all);
}

}  // namespace luvaro
