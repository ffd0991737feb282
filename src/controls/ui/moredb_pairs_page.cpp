/*
 * Counts number pairs over a stretch of working_draw_data and lists those above one limit and
 * below another. The stretch is either the latest draws, set by a text box and a scroll bar kept
 * in step, or a range between two issues; the two radio buttons switch between them. Changes end
 * in calc, which reads the boxes, asks pair_page for the result and shows it. Code that sets
 * several boxes raises filling_ so that their handlers stay quiet, and show_page then calculates
 * once.
 */
#include "controls/ui/moredb_pairs_page.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

#include "controls/more_charts.h"
#include "controls/more_charts_views.h"
#include "controls/ui/moredb_widgets.h"
#include "data/data_globals.h"
#include "platform/notifier.h"
#include "platform/ui/scroll_bars.h"
#include "platform/ui/typed_box.h"
#include "platform/ui/text_list_model.h"

namespace luvaro {

moredb_pairs_page::moredb_pairs_page(std::function<void()> add_group_condition, QWidget* parent) : QWidget(parent) {
    setObjectName("ts_xsxk");
    auto* v = new QVBoxLayout(this);
    auto* box = new QGroupBox("生克条件", this);
    auto* rows = new QVBoxLayout(box);
    auto* row = new QHBoxLayout;
    rows->addLayout(row);
    rb_xsxk_nearqs = new QRadioButton("近", box);
    rb_xsxk_nearqs->setObjectName("rb_xsxk_nearqs");
    rb_xsxk_nearqs->setChecked(true);
    row->addWidget(rb_xsxk_nearqs);
    combo_xsxk_nearqs = combo(box, "combo_xsxk_nearqs",
                              {"5", "10", "15", "20", "25", "30", "40", "50", "60", "70", "80", "90", "100", "150",
                               "200", "250", "300", "所有"},
                              "30");
    // Editable, so a count outside the list can be typed; calc checks the text.
    combo_xsxk_nearqs->setEditable(true);
    declare_text_box(combo_xsxk_nearqs, "近几期：1以上的整数或“所有”");
    row->addWidget(combo_xsxk_nearqs);
    Label26 = new QLabel("期统计", box);
    Label26->setObjectName("Label26");
    row->addWidget(Label26);
    sb_xsxk = new page_scroll_bar(Qt::Horizontal, box);
    sb_xsxk->setObjectName("sb_xsxk");
    sb_xsxk->setMinimum(1);
    sb_xsxk->setPageStep(10);
    sb_xsxk->setMinimumWidth(150);
    row->addWidget(sb_xsxk);
    rb_xsxk_self = new QRadioButton("自定义", box);
    rb_xsxk_self->setObjectName("rb_xsxk_self");
    row->addWidget(rb_xsxk_self);
    cb_xsxk_from = combo(box, "cb_xsxk_from", {}, {});
    cb_xsxk_to = combo(box, "cb_xsxk_to", {}, {});
    // fill_issue_lists casts these models to text_list_model to append all issues in one call, so
    // the boxes must not be given another kind of model.
    for (QComboBox* c : {cb_xsxk_from, cb_xsxk_to}) c->setModel(new text_list_model(c));
    cb_xsxk_from->setEnabled(false);
    cb_xsxk_to->setEnabled(false);
    row->addWidget(cb_xsxk_from);
    row->addWidget(new QLabel("<=统计区域<=", box));
    row->addWidget(cb_xsxk_to);
    l_xsxk = new QLabel(box);
    l_xsxk->setObjectName("l_xsxk");
    // Keeps room for a six-digit count, so the row doesn't shift as the label fills and clears.
    l_xsxk->setMinimumWidth(text_width(l_xsxk, "共100000期"));
    row->addWidget(l_xsxk);
    row->addStretch();
    row = new QHBoxLayout;
    rows->addLayout(row);
    row->addWidget(new QLabel("相生：次数大于", box));
    cb_xsxk_xs = combo(box, "cb_xsxk_xs", number_items(0, 1000), "2");
    row->addWidget(cb_xsxk_xs);
    row->addWidget(new QLabel("相克：次数小于", box));
    cb_xsxk_xk = combo(box, "cb_xsxk_xk", number_items(0, 1000), "1");
    row->addWidget(cb_xsxk_xk);
    b_moredb_xsxk = new QPushButton("过滤条件", box);
    b_moredb_xsxk->setObjectName("b_moredb_xsxk");
    row->addWidget(b_moredb_xsxk);
    connect(b_moredb_xsxk, &QPushButton::clicked, this, [add = std::move(add_group_condition)] {
        // An empty function is allowed; the button then does nothing.
        if (add) add();
    });
    row->addStretch();
    v->addWidget(box);
    auto* lists = new QGroupBox("生克列表", this);
    auto* h = new QHBoxLayout(lists);
    sg_xsxk = make_table(lists, "sg_xsxk");
    h->addWidget(sg_xsxk, 1);
    auto* side = new QGridLayout;
    l_xsxk_xs = new QLabel("相生[0]", lists);
    l_xsxk_xs->setObjectName("l_xsxk_xs");
    l_xsxk_xs->setStyleSheet("color: black; background: rgb(255,0,0)");
    l_xsxk_xk = new QLabel("相克[0]", lists);
    l_xsxk_xk->setObjectName("l_xsxk_xk");
    l_xsxk_xk->setStyleSheet("color: white; background: rgb(0,128,0)");
    lb_xsxk_xs = new QListWidget(lists);
    lb_xsxk_xs->setObjectName("lb_xsxk_xs");
    lb_xsxk_xk = new QListWidget(lists);
    lb_xsxk_xk->setObjectName("lb_xsxk_xk");
    side->addWidget(l_xsxk_xs, 0, 0);
    side->addWidget(l_xsxk_xk, 0, 1);
    side->addWidget(lb_xsxk_xs, 1, 0);
    side->addWidget(lb_xsxk_xk, 1, 1);
    h->addLayout(side);
    v->addWidget(lists, 1);

    // The count of the range belongs to the other choice, so it is cleared, and only the boxes of
    // the chosen way stay enabled.
    connect(rb_xsxk_nearqs, &QRadioButton::clicked, this, [this] {
        l_xsxk->clear();
        cb_xsxk_from->setEnabled(false);
        cb_xsxk_to->setEnabled(false);
        combo_xsxk_nearqs->setEnabled(true);
        sb_xsxk->setEnabled(true);
        calc();
    });
    connect(rb_xsxk_self, &QRadioButton::clicked, this, [this] {
        cb_xsxk_from->setEnabled(true);
        cb_xsxk_to->setEnabled(true);
        combo_xsxk_nearqs->setEnabled(false);
        sb_xsxk->setEnabled(false);
        range_label();
        calc();
    });
    connect(combo_xsxk_nearqs, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        if (filling_) return;
        {
            // The bar follows the text with its signals blocked; otherwise its handler would write
            // its number back into the box while the user types, and calculate a second time.
            const QSignalBlocker block(sb_xsxk);
            sb_xsxk->setValue(recent_count(us(text), sb_xsxk->maximum()));
        }
        // Quiet, because half-typed text such as an empty box is normal here and must not raise a
        // notice.
        calc(true);
    });
    connect(sb_xsxk, &QScrollBar::valueChanged, this, [this](int value) {
        if (filling_) return;
        // With the flag up the text handler returns at once: moving the bar to 45 puts "45" in the
        // box and calculates only once, below.
        filling_ = true;
        combo_xsxk_nearqs->setCurrentText(QString::number(value));
        filling_ = false;
        calc();
    });
    for (QComboBox* c : {cb_xsxk_from, cb_xsxk_to})
        connect(c, &QComboBox::currentIndexChanged, this, [this] {
            if (filling_) return;
            range_label();
            calc();
        });
    for (QComboBox* c : {cb_xsxk_xs, cb_xsxk_xk})
        connect(c, &QComboBox::currentIndexChanged, this, [this] {
            if (!filling_) calc();
        });
}

// Shows how many draws the chosen range holds, or nothing when no count can be made from the two
// issues.
void moredb_pairs_page::range_label() {
    const auto text =
        range_count_text(working_draw_data, us(cb_xsxk_from->currentText()), us(cb_xsxk_to->currentText()));
    if (text)
        l_xsxk->setText(qs(*text));
    else
        l_xsxk->clear();
}

// Reads the boxes, marks the one at fault and fills the table, the two lists and their labels.
// With quiet set, a faulty count of recent draws is only marked and the last result stays; without
// it, the fault goes on to pair_page.
void moredb_pairs_page::calc(bool quiet) {
    const QString near_text = combo_xsxk_nearqs->currentText();
    // The count is checked only while it is in use; under 自定义 its mark gets an empty text.
    const auto near_fault = rb_xsxk_nearqs->isChecked() ? recent_count_fault(us(near_text)) : std::nullopt;
    const bool near_bad = near_fault.has_value();
    mark_box(combo_xsxk_nearqs, near_bad ? qs(*near_fault) : QString());
    // A count being typed is used once it is a number; the lists stay till then.
    if (quiet && near_bad) return;
    // Cleared before the request is known to succeed, so after a failure both lists are empty.
    lb_xsxk_xs->clear();
    lb_xsxk_xk->clear();
    pair_request q;
    q.recent = rb_xsxk_nearqs->isChecked();
    q.recent_text = us(combo_xsxk_nearqs->currentText());
    q.from_issue = us(cb_xsxk_from->currentText());
    q.to_issue = us(cb_xsxk_to->currentText());
    q.xs = us(cb_xsxk_xs->currentText());
    q.xk = us(cb_xsxk_xk->currentText());
    const auto page = pair_page(working_draw_data, q, position_count, main_min, main_max);
    // a range that reads but ends before it starts: the end is at fault
    const auto records = q.recent ? std::nullopt
                                  : std::optional(issue_range(working_draw_data, parse_box_number(q.from_issue).value_or(0),
                                                              parse_box_number(q.to_issue).value_or(0)));
    // Both layers must hold a value before the ends are compared. A range of (120, 80) is
    // reversed, as 80 < 120; equal ends are a range of one draw and pass.
    const bool reversed = records && records->has_value() && (*records)->second < (*records)->first;
    // The error text is read only when page failed, as page.error() has no meaning otherwise.
    mark_box(cb_xsxk_to, reversed && !page ? qs(page.error()) : QString());
    if (!page) {
        notify(page.error());
        return;
    }
    show_table(sg_xsxk, page->table);
    for (const std::string& s : page->lists.xs) lb_xsxk_xs->addItem(qs(s));
    for (const std::string& s : page->lists.xk) lb_xsxk_xk->addItem(qs(s));
    l_xsxk_xs->setText(qs(page->xs_label));
    l_xsxk_xk->setText(qs(page->xk_label));
}

// Brings the page up to date with working_draw_data. The issue lists come first, since calc reads
// them, and the single calc at the end replaces those the muted handlers would have started.
void moredb_pairs_page::show_page() {
    update_issue_lists(false);
    const std::int32_t records = working_draw_data.RecordCount();
    filling_ = true;
    // The maximum must be set before the value, which the bar would otherwise clamp to the old
    // one. With no records it stays at 1, the bar's minimum.
    sb_xsxk->setMaximum(std::max(1, records));
    sb_xsxk->setValue(recent_count(us(combo_xsxk_nearqs->currentText()), records));
    filling_ = false;
    calc();
}

// Refills both boxes from the working history and keeps the texts in issues_, so that
// update_issue_lists can tell later whether they still match. It doesn't calculate; that is left
// to the caller.
void moredb_pairs_page::fill_issue_lists() {
    issues_ = issue_texts(working_draw_data);
    issues_filled_ = true;
    filling_ = true;
    const QStringList issues = qs_list(issues_);
    for (QComboBox* c : {cb_xsxk_from, cb_xsxk_to}) {
        c->clear();
        static_cast<text_list_model*>(c->model())->append(issues);
    }
    // Lowered before the call below, which raises and lowers the same flag itself; the flag
    // doesn't count, so nested use would end the muting early.
    filling_ = false;
    choose_last_issues();
}

void moredb_pairs_page::choose_last_issues() {
    filling_ = true;
    const int count = cb_xsxk_to->count();
    // Chooses the last 100 issues: with 250 items, from index 150 to 249. With 40 items, 40 - 100
    // is negative and is raised to 0, so the range is the whole list.
    cb_xsxk_from->setCurrentIndex(std::max(0, count - 100));
    cb_xsxk_to->setCurrentIndex(count - 1);
    filling_ = false;
}

// The texts themselves are compared, so a history of the same length but with other issues is
// noticed too. A refill chooses the last issues in any case; reset_choice matters only when the
// lists still match, and without it the user's range is kept.
void moredb_pairs_page::update_issue_lists(bool reset_choice) {
    if (!issues_filled_ || issues_ != issue_texts(working_draw_data))
        fill_issue_lists();
    else if (reset_choice)
        choose_last_issues();
}

}  // namespace luvaro
