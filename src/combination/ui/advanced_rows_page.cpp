/*
 * Shows the table of advanced conditions as rows of controls and writes edits straight back into
 * the builder's tfuncpart. LoadAdvancedParts fills the table and makes the controls, reload copies
 * the table into them, and lay_rows places the ones in sight. Row i of `rows` stands for row i of
 * the table, so one index serves both sides. While filling_ is set, ticks made by reload are not
 * taken for the user's. 设置 passes a row's text and formula through run_builder, and the table
 * changes only if a result comes back.
 */
#include "combination/ui/advanced_rows_page.h"

#include <QFontDatabase>
#include <QEvent>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

#include "data/data_globals.h"
#include "platform/file_io.h"
#include "platform/ui/dialog_owner.h"

namespace luvaro {

// ---------------------------------------------------------------- the page

namespace {
// The rows start below this strip: lay_rows puts the first one at 22 + 10 = 32.
constexpr int header_height = 22;
// a row without its text: caption, 设置, 容错 and the gaps between
constexpr int row_fixed = 10 + 80 + 10 + 10 + 50 + 10 + 25 + 10;
// the text at its narrowest and as it was laid before the page could widen it
constexpr int least_text = 80;
constexpr int usual_text = 190;
}  // namespace

advanced_rows_page::advanced_rows_page(combination_builder& builder, QWidget* parent)
    : QWidget(parent), builder_(builder) {
    setObjectName("TabSheet1");
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(2, 2, 2, 2);
    sb_advance = new QScrollArea(this);
    sb_advance->setObjectName("sb_advance");
    inner_ = new QWidget(sb_advance);
    // The captions stand over the rows' columns and scroll with them: a page
    // narrower than the rows scrolls sideways in itself, captions and all.
    header_ = new QWidget(inner_);
    header_->setObjectName("Panel12");
    header_->setGeometry(0, 0, row_fixed + usual_text, header_height);
    auto* select_caption = new QLabel("选择", header_);
    select_caption->move(10, 3);
    tolerant_caption_ = new QLabel("容错", header_);
    tolerant_caption_->move(10 + 80 + 10 + usual_text + 10 + 50 + 10 - 4, 3);
    missing_ = new QLabel("缺少高级条件的相关文件。", this);
    missing_->setObjectName("l_adv_missing");
    missing_->hide();
    l->addWidget(missing_);
    l_adv_digits_only = new QLabel("高级条件按数字的位置和尾数判断，只用于数字型彩种；乐透型彩种的号码组请在“出号设置”中设置。", this);
    l_adv_digits_only->setObjectName("l_adv_digits_only");
    l_adv_digits_only->setWordWrap(true);
    l_adv_digits_only->hide();
    l->addWidget(l_adv_digits_only);
    l_adv_playway = new QLabel(this);
    l_adv_playway->setObjectName("l_adv_playway");
    l_adv_playway->setWordWrap(true);
    l_adv_playway->hide();
    l->addWidget(l_adv_playway);
    // The scroll area is not told to resize its widget, so inner_ keeps the size lay_rows gives
    // it, and that size decides when scroll bars appear.
    sb_advance->setWidget(inner_);
    // The rows fit the view down to the text's least width: 设置 and 容错 are
    // in sight without scrolling sideways.
    sb_advance->setMinimumWidth(row_fixed + least_text + sb_advance->verticalScrollBar()->sizeHint().width() +
                                2 * sb_advance->frameWidth());
    // The viewport is watched rather than the page, because its width also changes when the
    // vertical scroll bar comes or goes.
    sb_advance->viewport()->installEventFilter(this);
    l->addWidget(sb_advance, 1);
    // Each dialog is made on first use, kept as a child of the page and reused, so a later opening
    // finds the same object. A kind without a dialog gives nullopt, the same answer as a cancel.
    run_builder = [this](advanced_builder kind, const std::string& /*caption*/, const advanced_row_setting& current)
        -> std::optional<advanced_row_setting> {
        Tf_adv_frame* frame = nullptr;
        if (kind == advanced_builder::datastyle) {
            if (f_adv_datastyle == nullptr) f_adv_datastyle = new Tf_adv_datastyle(this);
            frame = f_adv_datastyle;
        } else if (kind == advanced_builder::dwpp) {
            if (f_adv_dwpp == nullptr) f_adv_dwpp = new Tf_adv_dwpp(this);
            frame = f_adv_dwpp;
        } else if (kind == advanced_builder::zypp) {
            if (f_adv_zypp == nullptr) f_adv_zypp = new Tf_adv_zypp(this);
            frame = f_adv_zypp;
        } else if (kind == advanced_builder::twomgl) {
            if (f_adv_2mgl == nullptr) f_adv_2mgl = new Tf_adv_2mgl(this);
            frame = f_adv_2mgl;
        }
        if (frame == nullptr) return std::nullopt;
        frame->cond_text = current.text;
        frame->cond_formula = current.formula;
        if (frame->exec() != 1) return std::nullopt;
        return advanced_row_setting{frame->cond_text, frame->cond_formula};
    };
    // Comes last because it ends in reload and lay_rows, which use the labels, the header and the
    // scroll area made above.
    LoadAdvancedParts();
}

void advanced_rows_page::LoadAdvancedParts() {
    tfuncpart& parts = builder_.funcpart();
    // The window is made while the main window starts: a missing file is
    // said on the page rather than in a message box before anything shows.
    const bool present = file_exists(program_file("database\\funcpart.fp"));
    // Without the file the count is set to 0, so the loops below make no rows and the page shows
    // only the missing_ label.
    if (present)
        load_advanced_parts(parts);
    else
        parts.count = 0;
    missing_->setVisible(!present);
    // `rows` holds plain pointers to children of inner_. Dropping the entries without deleting the
    // widgets would leave the old controls on the page under the new ones.
    for (row_controls& r : rows) {
        delete r.select;
        delete r.text;
        delete r.set;
        delete r.tolerant;
    }
    rows.assign(static_cast<std::size_t>(parts.count), {});
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPointSize(8);
    for (int i = 0; i < parts.count; ++i) {
        row_controls& r = rows[static_cast<std::size_t>(i)];
        r.select = new QCheckBox(QString::fromStdString(parts.rows[static_cast<std::size_t>(i)].caption), inner_);
        r.select->setObjectName(QString("cb_adv_sel_%1").arg(i));
        r.text = new QLineEdit(inner_);
        r.text->setObjectName(QString("e_adv_%1").arg(i));
        r.text->setFont(fixed);
        r.text->setReadOnly(true);
        r.set = new QPushButton("设置", inner_);
        r.set->setObjectName(QString("b_adv_set_%1").arg(i));
        r.tolerant = new QCheckBox(inner_);
        r.tolerant->setObjectName(QString("cb_adv_rc_%1").arg(i));
        // The handlers capture the index, not a reference to the row, so they do not depend on
        // where the vector keeps its entries.
        connect(r.select, &QCheckBox::toggled, this, [this, i] {
            if (!filling_) cb_adv_sel_testClick(i);
        });
        connect(r.set, &QPushButton::clicked, this, [this, i] { b_adv_set_testClick(i); });
        connect(r.tolerant, &QCheckBox::toggled, this, [this, i](bool on) {
            if (!filling_) builder_.funcpart().rows[static_cast<std::size_t>(i)].tolerant = on ? 1 : 0;
        });
    }
    // The signals are already connected here, so reload has to hold filling_ while it sets the
    // ticks.
    reload();
}

// Leaves the tick box itself enabled, since it is the way to switch the row on again.
void advanced_rows_page::enable_row(int row, bool on) {
    const row_controls& r = rows[static_cast<std::size_t>(row)];
    r.set->setEnabled(on);
    r.tolerant->setEnabled(on);
    r.text->setEnabled(on);
}

// Rows that are not offered are filled as well as hidden, so their controls still agree with the
// table. The refusal texts are gathered in table order and shown one to a line.
void advanced_rows_page::reload() {
    filling_ = true;
    const tfuncpart& parts = builder_.funcpart();
    // The rows the game offers, one under the other; the others are out of
    // reach (hidden, and their builders refuse to open).
    int shown = 0;
    QStringList refusals;
    for (int i = 0; i < static_cast<int>(rows.size()) && i < parts.count; ++i) {
        const tfuncpart_data& d = parts.rows[static_cast<std::size_t>(i)];
        const row_controls& r = rows[static_cast<std::size_t>(i)];
        const bool offered = advanced_builder_offered(advanced_builder_of(d.caption));
        if (const std::string why = advanced_builder_refusal(advanced_builder_of(d.caption)); !why.empty())
            refusals << QString::fromStdString(why);
        for (QWidget* w : {static_cast<QWidget*>(r.select), static_cast<QWidget*>(r.text),
                           static_cast<QWidget*>(r.set), static_cast<QWidget*>(r.tolerant)})
            w->setVisible(offered);
        if (offered) ++shown;
        r.select->setChecked(d.selected != 0);
        r.text->setText(QString::fromStdString(d.text));
        r.tolerant->setChecked(d.tolerant != 0);
        // Called directly, because the toggled handler is muted by filling_ and setChecked sends
        // no signal when the state stays the same.
        enable_row(i, d.selected != 0);
    }
    // Needs a table with rows, none of them offered, and main_max of at least 10. An empty table
    // is left to the missing_ label.
    l_adv_digits_only->setVisible(shown == 0 && parts.count > 0 && main_max >= 10);
    l_adv_playway->setText(refusals.join("\n"));
    l_adv_playway->setVisible(!refusals.isEmpty());
    // Must follow the setVisible calls above, since lay_rows skips rows by their hidden flag.
    lay_rows();
    filling_ = false;
}

// row_fixed is 205. In a view 500 wide the text gets 295, 设置 starts at 405 and 容错 at 465, ending
// at 490 with a margin of 10. In a view 250 wide the text stays at 80, the content is 285 wide and
// scrolls sideways.
void advanced_rows_page::lay_rows() {
    const int text = std::max(least_text, sb_advance->viewport()->width() - row_fixed);
    int shown = 0;
    for (const row_controls& r : rows) {
        // isHidden looks at the row's own flag. isVisible would also be false while the page is
        // not yet on screen, and the first layout would place nothing.
        if (r.select->isHidden()) continue;
        // `shown` counts placed rows only, so a hidden row leaves no gap: tops run 32, 57, 82.
        const int top = header_height + 25 * shown + 10;
        r.select->setGeometry(10, top, 80, 25);
        r.text->setGeometry(10 + 80 + 10, top + 2, text, 25);
        r.set->setGeometry(10 + 80 + 10 + text + 10, top, 50, 25);
        r.tolerant->setGeometry(10 + 80 + 10 + text + 10 + 50 + 10, top, 25, 25);
        ++shown;
    }
    header_->resize(row_fixed + text, header_height);
    tolerant_caption_->move(10 + 80 + 10 + text + 10 + 50 + 10 - 4, 3);
    // With three rows the height is 22 + 75 + 20 = 117, which leaves 10 below the last row's end
    // at 107.
    inner_->resize(row_fixed + text, header_height + 25 * shown + 20);
}

// Passes the base class's answer on, so the viewport still handles its own resize.
bool advanced_rows_page::eventFilter(QObject* watched, QEvent* event) {
    if (watched == sb_advance->viewport() && event->type() == QEvent::Resize) lay_rows();
    return QWidget::eventFilter(watched, event);
}

// Changes only the selected flag and the enabled state. Text, formula and tolerance stay in the
// table, so ticking the row again brings them back into use.
void advanced_rows_page::cb_adv_sel_testClick(int row) {
    if (row < 0 || row >= static_cast<int>(rows.size())) return;
    if (!advanced_builder_offered(advanced_builder_of(builder_.funcpart().rows[static_cast<std::size_t>(row)].caption))) return;
    const bool on = rows[static_cast<std::size_t>(row)].select->isChecked();
    builder_.funcpart().rows[static_cast<std::size_t>(row)].selected = on ? 1 : 0;
    enable_row(row, on);
}

void advanced_rows_page::b_adv_set_testClick(int row) {
    if (row < 0 || row >= static_cast<int>(rows.size())) return;
    tfuncpart_data& d = builder_.funcpart().rows[static_cast<std::size_t>(row)];
    const advanced_builder kind = advanced_builder_of(d.caption);
    if (kind == advanced_builder::none || !advanced_builder_offered(kind) || !run_builder) return;
    // d refers into the table while the dialog runs and is written afterwards, so the table's rows
    // must stay in place until run_builder returns.
    const std::optional<advanced_row_setting> s = run_builder(kind, d.caption, {d.text, d.formula});
    if (!s) return;
    // Text and formula come from the same result and are stored together, so that the shown text
    // keeps matching its formula.
    d.text = s->text;
    d.formula = s->formula;
    rows[static_cast<std::size_t>(row)].text->setText(QString::fromStdString(d.text));
}

}  // namespace luvaro
