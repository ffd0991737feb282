/*
 * Runs the chase-plan page: a list of plan items, input boxes for the chosen one, the report its
 * replay gives, and the bets drawn from that report. Choosing an item fills the boxes through
 * ShowItem; RunPlan then copies the boxes back into the item by way of item_settings, replays the
 * history, keeps the outcome in last_run_ and lets b_yctozhClick derive the bets. The items live
 * in the shared ssjh_items, addressed by list row. While code fills boxes, showing_item_ must be
 * true, or their signals would start runs on half-filled settings. The bet commands read the
 * panel's text back, so that text is the only store of the bets.
 */
#include "forecast/ui/tf_zhgl.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTextCursor>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

#include "analysis/indicator_lines.h"  // format_condition_list
#include "combination/combination_globals.h"
#include "combination/condition_door.h"
#include "combination/condition_tables.h"
#include "combination/result_tools.h"
#include "combination/two_zone.h"
#include "combination/ui/custom_conditions_page.h"
#include "combination/ui/number_group_page.h"
#include "combination/ui/result_tools_dialogs.h"
#include "combination/ui/tail_group_page.h"
#include "combination/ui/tf_zh.h"
#include "data/collections.h"
#include "data/data_settings.h"
#include "data/game_table.h"
#include "data/data_globals.h"
#include "forecast/ui/plan_dialogs.h"
#include "forecast/ui/plan_search_dialog.h"
#include "indicators/period_statistics.h"  // strip_blanks
#include "platform/errors.h"
#include "platform/file_io.h"
#include "platform/ini_file.h"
#include "platform/notifier.h"
#include "platform/refused_files.h"
#include "platform/ui/desktop_open.h"
#include "platform/ui/dialog_owner.h"
#include "platform/ui/ui_job.h"
#include "platform/ui/typed_box.h"
#include "platform/program_folder.h"
#include "platform/ui/number_box.h"

namespace luvaro {

// Points at the page constructed last and is null before the first one. The destructor resets it
// only if it still names the window being destroyed, so a newer page is not forgotten.
Tf_zhgl* f_zhgl = nullptr;

namespace {

// The most 号码个数 takes before an item tells its candidates, and for an
// item whose candidates cannot be told.
constexpr std::int32_t number_count_max = 10000;

// The widgets hold QString and the plan code std::string. Both directions go through UTF-8, so the
// Chinese item names compare equal after a round trip.
QString q(const std::string& s) { return QString::fromStdString(s); }
std::string s(const QString& q) { return q.toStdString(); }

// The item list's rounded cards: white behind, a pale card, the selected one
// darker with blue text, the name centred.
class item_card_delegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // The view draws its rows with one painter, so the hint, pen and brush set here must be
        // put back by the restore at the end, or they would leak into what is painted next.
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        const QRect r = option.rect;
        p->fillRect(r, Qt::white);
        const bool selected = option.state & QStyle::State_Selected;
        p->setPen(QColor(21, 19, 19));
        p->setBrush(QColor(247, 247, 255));
        // The card is drawn twice from the same corner, the second time one pixel smaller each
        // way. For a row of 150 by 25 the first is 145 by 20 and the second 144 by 19, which
        // leaves a thin rim at the right and bottom.
        p->drawRoundedRect(QRect(r.left() + 3, r.top() + 3, r.width() - 5, r.height() - 5), 4, 4);
        p->setBrush(selected ? QColor(181, 178, 255) : QColor(247, 247, 255));
        p->drawRoundedRect(QRect(r.left() + 3, r.top() + 3, r.width() - 6, r.height() - 6), 2.5, 2.5);
        p->setPen(selected ? QColor(Qt::blue) : QColor(Qt::black));
        p->drawText(r, Qt::AlignCenter, index.data().toString());
        p->restore();
    }
    // The width follows the text as the base class measures it, while the height is fixed at 25 so
    // that the cards line up whatever the font.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), 25};
    }
};

// a typed number runs the plan once it is whole and taken (Enter, leaving the box)
number_box* spin(QWidget* parent, const char* name, const char* caption, int lo, int hi, int value) {
    auto* b = new number_box(parent);
    b->setObjectName(name);
    declare_number_box(b, lo, hi, QString::fromUtf8(caption));
    b->setValue(value);
    return b;
}

QPushButton* button(QWidget* parent, const char* name, const char* caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

}  // namespace

// Builds the widgets in code and calls wire() last, so the starting values and ticks set on the
// way reach no handler. The numbers given here are placeholders until ShowItem puts in those of an
// item.
Tf_zhgl::Tf_zhgl(QWidget* parent) : module_window("追号攻略", {WM_DATACHANGED, WM_GAMECHANGED}, parent) {
    setObjectName("f_zhgl");
    f_zhgl = this;
    notice_label()->hide();

    pc_zhgl = new QTabWidget(this);
    pc_zhgl->setObjectName("pc_zhgl");
    layout()->addWidget(pc_zhgl);
    ts_ssjh = new QWidget(pc_zhgl);
    ts_ssjh->setObjectName("ts_ssjh");
    pc_zhgl->addTab(ts_ssjh, "搜索计划");

    // The item's inputs and the commands.
    GroupBox1 = new QGroupBox(ts_ssjh);
    GroupBox1->setObjectName("GroupBox1");
    auto* g = new QGridLayout(GroupBox1);
    e_ssjh_qs = spin(GroupBox1, "e_ssjh_qs", "初始时运算期数", 2, 10000, 20);
    combo_ssjh_fa = new QComboBox(GroupBox1);
    combo_ssjh_fa->setObjectName("combo_ssjh_fa");
    // The captions count from 1 but the combo index counts from 0, and that index is used directly
    // in a_str_ssjh_gs: 方案1 is slot 0. The entries must therefore stay in slot order.
    for (int k = 1; k <= ssjh_formula_slots; ++k) combo_ssjh_fa->addItem(QString("方案%1").arg(k));
    e_ssjh_gs = new QLineEdit(GroupBox1);
    e_ssjh_gs->setObjectName("e_ssjh_gs");
    declare_text_box(e_ssjh_gs, "公式");
    e_ssjh_hmgs = spin(GroupBox1, "e_ssjh_hmgs", "号码个数", 1, number_count_max, 1);
    e_ssjh_zq = spin(GroupBox1, "e_ssjh_zq", "计划周期", 1, 10000, 1);
    combo_ssjh_style = new QComboBox(GroupBox1);
    combo_ssjh_style->setObjectName("combo_ssjh_style");
    combo_ssjh_style->addItems({"定码", "杀码"});
    cb_ssjh_sort = new QCheckBox("将计算结果排序", GroupBox1);
    cb_ssjh_sort->setObjectName("cb_ssjh_sort");
    cb_ssjh_sort->setChecked(true);
    cb_ssjh_fix_qsq = new QCheckBox("固定起始期", GroupBox1);
    cb_ssjh_fix_qsq->setObjectName("cb_ssjh_fix_qsq");
    cb_ssjh_fix_qsq->setChecked(true);
    e_ssjh_fix_qsq = new QLineEdit(GroupBox1);
    e_ssjh_fix_qsq->setObjectName("e_ssjh_fix_qsq");
    e_ssjh_fix_qsq->setReadOnly(true);
    // A line edit has no clicked signal, so eventFilter watches for the mouse release and opens
    // the issue picker. The box is read-only, which leaves the picker and the issue count as its
    // sources.
    e_ssjh_fix_qsq->installEventFilter(this);
    cb_ssjh_nolong = new QCheckBox("省略显示超长结果", GroupBox1);
    cb_ssjh_nolong->setObjectName("cb_ssjh_nolong");
    cb_ssjh_nolong->setChecked(true);
    cb_ssjh_getzh = new QCheckBox("显示组号结果", GroupBox1);
    cb_ssjh_getzh->setObjectName("cb_ssjh_getzh");
    cb_ssjh_getzh->setChecked(true);
    cb_ssjh_getzh->hide();
    b_ssjh_apply = button(GroupBox1, "b_ssjh_apply", "应用当前公式");
    b_ssjh_savegs = button(GroupBox1, "b_ssjh_savegs", "保存公式");
    b_ssjh_loadgs = button(GroupBox1, "b_ssjh_loadgs", "导入公式");
    b_ssjh_search = button(GroupBox1, "b_ssjh_search", "智能搜索公式");
    b_ssjh_rand = button(GroupBox1, "b_ssjh_rand", "随机生成公式");
    b_ssjh_scwz = button(GroupBox1, "b_ssjh_scwz", "输出文字");
    b_ssjh_editor = button(GroupBox1, "b_ssjh_editor", "编辑项目");
    b_cond = button(GroupBox1, "b_cond", "预测转至过滤");
    b_ssjh_more = button(GroupBox1, "b_ssjh_more", "更多操作");
    pm = new QMenu(this);
    n_ssjh_save_set = pm->addAction("保存玩法计划配置");
    n_ssjh_save_set->setObjectName("n_ssjh_save_set");
    n_ssjh_load_set = pm->addAction("载入玩法计划配置");
    n_ssjh_load_set->setObjectName("n_ssjh_load_set");

    g->addWidget(new QLabel("初始时运算期数", GroupBox1), 0, 0);
    g->addWidget(e_ssjh_qs, 0, 1);
    g->addWidget(new QLabel("方案", GroupBox1), 0, 2);
    g->addWidget(combo_ssjh_fa, 0, 3);
    g->addWidget(new QLabel("号码个数", GroupBox1), 0, 4);
    g->addWidget(e_ssjh_hmgs, 0, 5);
    g->addWidget(new QLabel("计划周期", GroupBox1), 0, 6);
    g->addWidget(e_ssjh_zq, 0, 7);
    g->addWidget(new QLabel("计划方式", GroupBox1), 0, 8);
    g->addWidget(combo_ssjh_style, 0, 9);
    g->addWidget(new QLabel("当前公式", GroupBox1), 1, 0);
    // The room of a wide page goes to the formula, the one box with more to
    // show; the settings keep the widths of their numbers.
    g->addWidget(e_ssjh_gs, 1, 1, 1, 10);
    g->setColumnStretch(10, 1);
    // The start issue and the report's options on a row of their own: beside
    // the settings they made the page wider than the least window, and the
    // report's own scroll bar lay past its right edge.
    auto* options = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{cb_ssjh_fix_qsq, e_ssjh_fix_qsq, cb_ssjh_sort, cb_ssjh_nolong})
        options->addWidget(w);
    options->addStretch(1);
    g->addLayout(options, 2, 0, 1, 11);
    // The commands in two rows, for the same reason: the formula's, then the
    // report's and the item's.
    auto* commands = new QHBoxLayout;
    for (QPushButton* b : {b_ssjh_apply, b_ssjh_savegs, b_ssjh_loadgs, b_ssjh_search, b_ssjh_rand})
        commands->addWidget(b);
    commands->addStretch(1);
    g->addLayout(commands, 3, 0, 1, 11);
    auto* more_commands = new QHBoxLayout;
    for (QPushButton* b : {b_ssjh_scwz, b_ssjh_editor, b_cond, b_ssjh_more}) more_commands->addWidget(b);
    more_commands->addStretch(1);
    g->addLayout(more_commands, 4, 0, 1, 11);

    // Items | report | bets.
    Splitter1 = new QSplitter(Qt::Horizontal, ts_ssjh);
    Splitter1->setObjectName("Splitter1");
    lb_ssjh_item_style = new QListWidget(Splitter1);
    lb_ssjh_item_style->setObjectName("lb_ssjh_item_style");
    // The list does not take ownership of a delegate, so the list is also made its parent and
    // deletes it.
    lb_ssjh_item_style->setItemDelegate(new item_card_delegate(lb_ssjh_item_style));
    m_ssjh = new QPlainTextEdit(Splitter1);
    m_ssjh->setObjectName("m_ssjh");
    m_ssjh->setReadOnly(true);
    m_ssjh->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont fixed("monospace");
    // The hint makes Qt fall back to another fixed-width font where no family has the name
    // "monospace", so the report's columns still line up.
    fixed.setStyleHint(QFont::TypeWriter);
    m_ssjh->setFont(fixed);
    p_zh_result = new QWidget(Splitter1);
    p_zh_result->setObjectName("p_zh_result");
    auto* bets = new QVBoxLayout(p_zh_result);
    bets->setContentsMargins(0, 0, 0, 0);
    m_zh_result = new QPlainTextEdit(p_zh_result);
    m_zh_result->setObjectName("m_zh_result");
    m_zh_result->setReadOnly(true);
    l_zh_count = new QLabel("计划组号：", p_zh_result);
    l_zh_count->setObjectName("l_zh_count");
    BitBtn1 = button(p_zh_result, "BitBtn1", "计划组号结果处理");
    pm_result = new QMenu(this);
    pm_result->setObjectName("pm_result");
    // Takes the member pointer by reference, so that one call adds the entry to pm_result, stores
    // it in its field and names it. The order of the calls below is the order of the menu.
    auto action = [this](QAction*& a, const char* name, const char* caption) {
        a = pm_result->addAction(caption);
        a->setObjectName(name);
    };
    action(n_dtoz, "n_dtoz", "单转组");
    action(n_ztod, "n_ztod", "组转单");
    pm_result->addSeparator();
    action(n_copyzh, "n_copyzh", "复制组号");
    action(n_savezh, "n_savezh", "保存组号");
    action(n_loadzh, "n_loadzh", "载入组号");
    action(n_printzh, "n_printzh", "打印组号");
    action(n_zh_gs, "n_zh_gs", "组号格式");
    pm_result->addSeparator();
    action(n_zq_lczh, "n_zq_lczh", "滤除组号");
    action(n_zq_clearzh, "n_zq_clearzh", "清空组号");
    pm_result->addSeparator();
    action(n_jqys, "n_jqys", "交集运算");
    bets->addWidget(m_zh_result, 1);
    bets->addWidget(l_zh_count);
    bets->addWidget(BitBtn1);
    // With factors 0, 1 and 0 a wider window gives its extra room to the report, while the item
    // list and the bets stay near the 150 and 200 set below.
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setStretchFactor(2, 0);
    Splitter1->setSizes({150, 800, 200});

    auto* page = new QVBoxLayout(ts_ssjh);
    page->addWidget(GroupBox1);
    page->addWidget(Splitter1, 1);
    wire();
}

Tf_zhgl::~Tf_zhgl() {
    // Another page may have taken the pointer over since, so it is cleared only while it still
    // means this one.
    if (f_zhgl == this) f_zhgl = nullptr;
}

// Two kinds of signal meet here. clicked, activated and triggered come from the user, but
// currentRowChanged, currentIndexChanged and valueChanged also fire when code sets a value, so
// their handlers look at showing_item_ first. A new connection of the second kind needs the same
// test.
void Tf_zhgl::wire() {
    connect(lb_ssjh_item_style, &QListWidget::currentRowChanged, this, [this](int row) {
        // Row -1 is what the list reports when it is emptied, and there is no item to show for it.
        if (!showing_item_ && row >= 0) lb_ssjh_item_styleClick();
    });
    auto run = [this] {
        if (!showing_item_) RunPlan();
    };
    connect(combo_ssjh_style, &QComboBox::currentIndexChanged, this, run);
    connect(cb_ssjh_sort, &QCheckBox::clicked, this, run);
    connect(cb_ssjh_nolong, &QCheckBox::clicked, this, run);
    connect(cb_ssjh_fix_qsq, &QCheckBox::clicked, this, run);
    connect(e_ssjh_hmgs, &number_box::valueChanged, this, run);
    connect(e_ssjh_zq, &number_box::valueChanged, this, run);
    connect(e_ssjh_qs, &number_box::valueChanged, this, [this] {
        if (!showing_item_) qs_changed();
    });
    connect(combo_ssjh_fa, &QComboBox::activated, this, [this] {
        const std::optional<int> i = selected_item();
        if (!i) return;
        // The slot's stored formula replaces whatever stands in the box, including text typed but
        // not applied. The run that follows records the chosen slot in the item.
        e_ssjh_gs->setText(q(ssjh_items.items[static_cast<std::size_t>(*i)]
                                 .a_str_ssjh_gs[static_cast<std::size_t>(combo_ssjh_fa->currentIndex())]));
        RunPlan();
    });
    connect(cb_ssjh_getzh, &QCheckBox::clicked, this, [this] {
        // The panel is shown or hidden before the run, which refills the bets either way.
        p_zh_result->setVisible(cb_ssjh_getzh->isChecked());
        RunPlan();
    });
    connect(e_ssjh_gs, &QLineEdit::returnPressed, this, [this] { b_ssjh_applyClick(); });
    connect(b_ssjh_apply, &QPushButton::clicked, this, [this] { b_ssjh_applyClick(); });
    connect(b_ssjh_search, &QPushButton::clicked, this, [this] { b_ssjh_searchClick(); });
    connect(b_ssjh_savegs, &QPushButton::clicked, this, [this] { b_ssjh_savegsClick(); });
    connect(b_ssjh_loadgs, &QPushButton::clicked, this, [this] { b_ssjh_loadgsClick(); });
    connect(b_ssjh_editor, &QPushButton::clicked, this, [this] { b_ssjh_editorClick(); });
    connect(b_ssjh_rand, &QPushButton::clicked, this, [this] { b_ssjh_randClick(); });
    connect(b_ssjh_scwz, &QPushButton::clicked, this, [this] { b_ssjh_scwzClick(); });
    connect(b_ssjh_more, &QPushButton::clicked, this, [this] { pm->popup(b_ssjh_more->mapToGlobal(QPoint(0, b_ssjh_more->height()))); });
    connect(n_ssjh_save_set, &QAction::triggered, this, [this] { n_ssjh_save_setClick(); });
    connect(n_ssjh_load_set, &QAction::triggered, this, [this] { n_ssjh_load_setClick(); });
    connect(b_cond, &QPushButton::clicked, this, [this] { b_condClick(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { pm_result->popup(BitBtn1->mapToGlobal(QPoint(0, BitBtn1->height()))); });
    connect(n_dtoz, &QAction::triggered, this, [this] { n_dtozClick(); });
    connect(n_ztod, &QAction::triggered, this, [this] { n_ztodClick(); });
    connect(n_copyzh, &QAction::triggered, this, [this] { n_copyzhClick(); });
    connect(n_savezh, &QAction::triggered, this, [this] { n_savezhClick(); });
    connect(n_loadzh, &QAction::triggered, this, [this] { n_loadzhClick(); });
    connect(n_printzh, &QAction::triggered, this, [this] { n_printzhClick(); });
    connect(n_zh_gs, &QAction::triggered, this, [this] { n_zh_gsClick(); });
    connect(n_zq_lczh, &QAction::triggered, this, [this] { n_zq_lczhClick(); });
    connect(n_zq_clearzh, &QAction::triggered, this, [this] { n_zq_clearzhClick(); });
    connect(n_jqys, &QAction::triggered, this, [this] { n_jqysClick(); });
}

bool Tf_zhgl::eventFilter(QObject* watched, QEvent* event) {
    // A disabled box does not open the picker. Returning true ends the event here, so the line
    // edit itself does not see this release; everything else goes on to the base class.
    if (watched == e_ssjh_fix_qsq && event->type() == QEvent::MouseButtonRelease && e_ssjh_fix_qsq->isEnabled()) {
        e_ssjh_fix_qsqClick();
        return true;
    }
    return module_window::eventFilter(watched, event);
}

// ---------------------------------------------------------------- messages

void Tf_zhgl::receive(change_message message) {
    // The items of the new game are listed whether or not the page shows.
    if (message == WM_GAMECHANGED) WMGameChanged();
    // Passed on after the items are relisted, so that a refresh started by the base class finds
    // the new game's items and not the old ones.
    module_window::receive(message);
}

void Tf_zhgl::refresh_active_page() {
    module_window::refresh_active_page();
    // A page that is not showing stops here, which spares a replay nobody would see.
    if (!isVisible()) return;
    // The one tab: its show handler.
    ShowItem();
    RunPlan();
}

void Tf_zhgl::WMGameChanged() {
    const bool lotto = game_table[current_game].kind == 1;
    // The limit on the number of positions depends on the game's kind. With position_count 5 the
    // bet panel shows for a game of kind 1 and is hidden for another; with 3 it shows for both.
    p_zh_result->setVisible(lotto ? position_count < 6 : position_count < 4);
    // Needed when the new game lists no item: ShowItem then returns at once, and the old game's
    // issue would stay in the box.
    e_ssjh_fix_qsq->clear();
    relist_items();
    // The report, its bets and the formula shown were the game before's: the
    // new game's item shows, its report waits for the next run.
    last_run_ = plan_run_result{};
    m_ssjh->clear();
    m_zh_result->clear();
    l_zh_count->setText("计划组号：");
    e_ssjh_gs->clear();
    // (the item's first issue is looked up in the history: the cursor stays)
    const cursor_guard keep(working_draw_data);
    ShowItem();
}

// Rebuilds the list under showing_item_, because clearing it and choosing row 0 both change the
// current row and would each run a plan. The boxes still show the earlier item afterwards, so a
// caller has to follow with ShowItem or select_item.
void Tf_zhgl::relist_items() {
    showing_item_ = true;
    lb_ssjh_item_style->clear();
    for (const tzhgl_ssjh_item_data& it : listed_plan_items()) lb_ssjh_item_style->addItem(q(it.str_ssjh_mm));
    if (lb_ssjh_item_style->count() > 0) lb_ssjh_item_style->setCurrentRow(0);
    showing_item_ = false;
}

// The row doubles as the index into ssjh_items.items, so the list must show the items in slot
// order without gaps. A row outside the slots gives nothing, which callers take as no item chosen.
std::optional<int> Tf_zhgl::selected_item() const {
    const int row = lb_ssjh_item_style->currentRow();
    if (row < 0 || row >= ssjh_item_slots) return std::nullopt;
    return row;
}

// Sets the row silently and then calls the handler itself, so the plan runs exactly once. After
// relist_items row 0 is already current; setting it again would emit no signal and, without the
// direct call, show nothing.
void Tf_zhgl::select_item(int index) {
    showing_item_ = true;
    lb_ssjh_item_style->setCurrentRow(index);
    showing_item_ = false;
    lb_ssjh_item_styleClick();
}

void Tf_zhgl::lb_ssjh_item_styleClick() {
    ShowItem();
    RunPlan();
}

// ---------------------------------------------------------------- the item

void Tf_zhgl::ShowItem() {
    const std::optional<int> i = selected_item();
    if (!i) return;
    // A reference and not a copy: the defaults filled in below are written to the shared item.
    tzhgl_ssjh_item_data& it = ssjh_items.items[static_cast<std::size_t>(*i)];
    // From here to the end the boxes change one by one. Their handlers must stay quiet, or the
    // first change would run the plan and write the other boxes, still holding the previous item's
    // values, into this item.
    showing_item_ = true;
    combo_ssjh_style->setCurrentIndex(it.b_ssjh_style == 1 ? 1 : 0);
    // A stored slot number beyond the last one falls back to the last, since it indexes both the
    // combo and the formula array below.
    const int scheme = std::min<int>(it.b_ssjh_fa, ssjh_formula_slots - 1);
    combo_ssjh_fa->setCurrentIndex(scheme);
    // An item that was never filled in holds zeros. It gets 20 issues, 3 numbers and a cycle of 3;
    // an issue count of 1 is replaced as well, because the box starts at 2.
    if (it.i_ssjh_qs < 2) it.i_ssjh_qs = 20;
    if (it.i_ssjh_hmgs == 0) it.i_ssjh_hmgs = 3;
    if (it.i_ssjh_zq == 0) it.i_ssjh_zq = 3;
    // a plan names at most the candidates there are; an item that cannot
    // say how many it has tells why when it runs
    std::int32_t candidates = number_count_max;
    try {
        candidates = std::min(CandidateRange(it.str_ssjh_item_type).count(), number_count_max);
    } catch (const error&) {
    }
    // The box still carries the range of the item shown before, so the new one is declared before
    // the count is set. An item with 10 candidates gets 1 to 10; one whose candidates cannot be
    // told gets 1 to 10000.
    declare_number_box(e_ssjh_hmgs, 1, candidates);
    e_ssjh_qs->setValue(it.i_ssjh_qs);
    e_ssjh_hmgs->setValue(it.i_ssjh_hmgs);
    e_ssjh_zq->setValue(it.i_ssjh_zq);
    cb_ssjh_fix_qsq->setChecked(it.b_ssjh_fix_qsq == 1);
    e_ssjh_fix_qsq->setText(it.i_ssjh_fix_qsq != 0 ? QString::number(it.i_ssjh_fix_qsq) : QString());
    cb_ssjh_sort->setChecked(ssjh_items.bln_ssjh_sort);
    cb_ssjh_nolong->setChecked(ssjh_items.bln_ssjh_nolong);
    cb_ssjh_getzh->setChecked(ssjh_items.bln_ssjh_getzh);
    // Fewer than seven characters count as no start issue, which covers the blank that a stored 0
    // gives. The issue is then worked out from the issue count, so e_ssjh_qs must have been set
    // already.
    if (e_ssjh_fix_qsq->text().size() < 7 && working_draw_data.RecordCount() > 0) {
        // The issue count's first draw, the cursor left where it was.
        cursor_guard keep(working_draw_data);
        working_draw_data.Last();
        // The last draw counts as one of the issues, hence the minus one. With a count of 20 the
        // cursor goes back 19 draws from the last, and those 20 draws run from there to the end.
        working_draw_data.MoveBy(-(e_ssjh_qs->value() - 1));
        e_ssjh_fix_qsq->setText(QString::number(working_draw_data.FieldValue(0)));
    }
    e_ssjh_gs->setText(q(it.a_str_ssjh_gs[static_cast<std::size_t>(scheme)]));
    // Some item types allow one style only. For them the style just taken from the item is
    // overruled and the combo locked; the next item_settings stores the forced style in the item.
    // This happens before showing_item_ falls, so the index change runs nothing.
    const plan_kind kind = plan_kind_of(it.str_ssjh_item_type);
    if (kind == plan_kind::unplaced_dan || it.str_ssjh_item_type == "尾胆") {
        combo_ssjh_style->setCurrentIndex(0);
        combo_ssjh_style->setEnabled(false);
    } else if (kind == plan_kind::unplaced_kill || it.str_ssjh_item_type == "杀尾") {
        combo_ssjh_style->setCurrentIndex(1);
        combo_ssjh_style->setEnabled(false);
    } else {
        combo_ssjh_style->setEnabled(true);
    }
    showing_item_ = false;
}

bool Tf_zhgl::read_counts() {
    // A command uses the counts the boxes show, typed without Enter too: each
    // taken or refused naming its box (a number taken here runs nothing of its own).
    const int issue_count_before = e_ssjh_qs->value();
    {
        const QSignalBlocker qs(e_ssjh_qs), hmgs(e_ssjh_hmgs), zq(e_ssjh_zq);
        // Stops at the first box whose text is refused, and the caller then does nothing.
        for (number_box* box : {e_ssjh_qs, e_ssjh_hmgs, e_ssjh_zq})
            if (!box->read()) return false;
    }
    // The blocked valueChanged would have moved the start issue through qs_changed, so the same
    // step is done here. If the count went from 20 to 30, the start moves to the draw 29 before
    // the last.
    if (e_ssjh_qs->value() != issue_count_before && working_draw_data.RecordCount() > 0) {
        cursor_guard keep(working_draw_data);
        working_draw_data.Last();
        working_draw_data.MoveBy(-(e_ssjh_qs->value() - 1));
        e_ssjh_fix_qsq->setText(QString::number(working_draw_data.FieldValue(0)));
    }
    return true;
}

// A new issue count moves the start issue along, replacing one picked by hand.
void Tf_zhgl::qs_changed() {
    if (working_draw_data.RecordCount() > 0) {
        // The working history's cursor is shared, so the guard puts it back. Its block closes
        // before RunPlan, and the replay starts with the cursor where it stood.
        cursor_guard keep(working_draw_data);
        working_draw_data.Last();
        working_draw_data.MoveBy(-(e_ssjh_qs->value() - 1));
        e_ssjh_fix_qsq->setText(QString::number(working_draw_data.FieldValue(0)));
    }
    RunPlan();
}

void Tf_zhgl::e_ssjh_fix_qsqClick() {
    // The picker is a shared window made on first use and kept for later ones.
    if (f_qh == nullptr) f_qh = new Tf_qh(this);
    Tf_qh& picker = *f_qh;
    if (picker.exec() == 1) {
        bool ok = false;
        const int issue = picker.cb_qh->currentText().trimmed().toInt(&ok);
        // Text that is not a number leaves the box as it was. The plan is run after a cancelled
        // picker too.
        if (ok) e_ssjh_fix_qsq->setText(QString::number(issue));
    }
    RunPlan();
}

// ---------------------------------------------------------------- the replay

std::optional<plan_run_settings> Tf_zhgl::item_settings() {
    const std::optional<int> i = selected_item();
    if (!i) return std::nullopt;
    // Both early returns come before the item is touched, so a refused count leaves its stored
    // settings as they were.
    if (!read_counts()) return std::nullopt;
    tzhgl_ssjh_item_data& it = ssjh_items.items[static_cast<std::size_t>(*i)];
    // The tab's inputs into the item.
    const int scheme = std::max(0, combo_ssjh_fa->currentIndex());
    it.b_ssjh_style = static_cast<std::uint8_t>(combo_ssjh_style->currentIndex() == 1 ? 1 : 0);
    it.b_ssjh_fa = static_cast<std::uint8_t>(scheme);
    it.i_ssjh_qs = e_ssjh_qs->value();
    it.i_ssjh_hmgs = e_ssjh_hmgs->value();
    it.i_ssjh_zq = e_ssjh_zq->value();
    it.b_ssjh_fix_qsq = cb_ssjh_fix_qsq->isChecked() ? 1 : 0;
    // An empty or non-numeric text turns into 0, the value ShowItem reads as no start issue.
    it.i_ssjh_fix_qsq = e_ssjh_fix_qsq->text().trimmed().toInt();

    plan_run_settings settings;
    settings.type = it.str_ssjh_item_type;
    settings.style = it.b_ssjh_style;
    settings.number_count = it.i_ssjh_hmgs;
    settings.cycle = it.i_ssjh_zq;
    settings.issue_count = it.i_ssjh_qs;
    settings.fixed_start = it.b_ssjh_fix_qsq == 1;
    settings.fixed_start_issue = it.i_ssjh_fix_qsq;
    // The formula comes from the item and not from the box, so text that was typed but not applied
    // has no part in the run. b_ssjh_applyClick has to store it first.
    settings.formula = it.a_str_ssjh_gs[static_cast<std::size_t>(scheme)];
    settings.sort = cb_ssjh_sort->isChecked();
    settings.shorten = cb_ssjh_nolong->isChecked();
    settings.game_name = game_table[current_game].name;
    return settings;
}

void Tf_zhgl::RunPlan() {
    // Does nothing without a chosen item or when a count is refused. Otherwise the item has
    // already taken over the boxes by this point, even if the replay is stopped later.
    const std::optional<plan_run_settings> chosen = item_settings();
    if (!chosen) return;
    const plan_run_settings& settings = *chosen;

    // A long replay (many issues, many formulas) runs on the job runner; a
    // stop keeps the report and the bets of the run before.
    plan_run_result run;
    const bool finished = run_long_job(long_work::chase_plan, "正在计算计划，请稍候...", [&](wait_job_control& control) {
        // The namespace is needed: inside this class the plain name would find this method and not
        // the free function that does the replay.
        run = luvaro::RunPlan(settings, [&control](std::int64_t done, std::int64_t total) {
            // The counts are cast to unsigned, so they are forced into 0 to total first. A done of
            // 120 out of 100 is reported as 100, and a negative total makes both 0. The answer of
            // progress is handed back to the replay.
            const std::int64_t all = std::max<std::int64_t>(total, 0);
            return control.progress(static_cast<std::uint64_t>(std::clamp<std::int64_t>(done, 0, all)),
                                    static_cast<std::uint64_t>(all));
        });
    });
    if (!finished || run.stopped) return;
    last_run_ = std::move(run);
    // Cleared before computed is looked at, so a run that computed nothing leaves an empty report
    // and not the one of an earlier run.
    m_ssjh->clear();
    if (last_run_.computed) {
        if (!last_run_.message.empty()) notify(last_run_.message);
        QString text;
        for (const std::string& line : last_run_.lines) text += q(line) + "\n";
        // Drops the newline after the last line, so that splitting the report again for saving
        // gives no extra empty line. On an empty text it does nothing.
        text.chop(1);
        m_ssjh->setPlainText(text);
    }
    // Comes after last_run_ is replaced, since the bets are derived from it.
    b_yctozhClick();
}

// ---------------------------------------------------------------- commands

void Tf_zhgl::b_ssjh_applyClick() {
    const std::optional<int> i = selected_item();
    if (!i) {
        // the formula belongs to a plan item: say which one is missing
        notify(lb_ssjh_item_style->count() == 0
                   ? "还没有计划项目：请先单击“编辑项目”添加一个计划项目，在左边的列表中选中它，再应用公式。"
                   : "请先在左边的计划项目列表中选中一个项目，再应用公式。");
        return;
    }
    // Blanks would split the formula into two.
    e_ssjh_gs->setText(q(strip_blanks(s(e_ssjh_gs->text()))));
    if (e_ssjh_gs->text().isEmpty()) {
        // the item keeps its formula: an empty one would plan nothing
        const char* message = "公式框是空的：请先写出公式（或单击“随机生成公式”“智能搜索公式”“导入公式”），再应用。";
        mark_box(e_ssjh_gs, message);
        notify(message);
        return;
    }
    // a formula that cannot be computed is refused where it was typed, saying where it fails
    if (const std::optional<std::string> fault = plan_formula_fault(s(e_ssjh_gs->text()))) {
        mark_box(e_ssjh_gs, q(*fault));
        notify(*fault);
        return;
    }
    mark_box(e_ssjh_gs, QString());
    const int scheme = std::max(0, combo_ssjh_fa->currentIndex());
    // The place where a command's formula enters the item. The random, search and load commands
    // put theirs in the box and call this method, so each passes the same blank, empty and fault
    // checks before it is stored in the chosen slot.
    ssjh_items.items[static_cast<std::size_t>(*i)].a_str_ssjh_gs[static_cast<std::size_t>(scheme)] = s(e_ssjh_gs->text());
    RunPlan();
}

void Tf_zhgl::b_ssjh_randClick() {
    const std::optional<plan_run_settings> settings = item_settings();
    if (!settings) return;
    candidate_range range;
    try {
        // The number of candidates bounds the formula made below. A type whose candidates cannot
        // be told throws, and its message goes to the user with the formula unchanged.
        range = CandidateRange(settings->type);
    } catch (const error& e) {
        notify(e.what());
        return;
    }
    // Made at the first need and kept, so repeated clicks continue one sequence. A source that was
    // set beforehand is used as it is.
    if (!random_source) random_source = clock_seeded_uniform();
    e_ssjh_gs->setText(q(RandomFormula(range.count(), search_parts(plan_kind_of(settings->type)), random_source)));
    b_ssjh_applyClick();
}

void Tf_zhgl::b_ssjh_searchClick() {
    const std::optional<int> i = selected_item();
    const std::optional<plan_run_settings> settings = item_settings();
    if (!i || !settings) return;
    if (searchgs_ == nullptr) searchgs_ = new Tf_zhgl_searchgs(this);
    // The dialog is kept between uses, so its settings and captions are handed over anew at each
    // opening; otherwise it would search for the item it was opened on before.
    searchgs_->settings = *settings;
    searchgs_->plan_name = ssjh_items.items[static_cast<std::size_t>(*i)].str_ssjh_mm;
    searchgs_->style_text = s(combo_ssjh_style->currentText());
    searchgs_->start_issue_text = s(e_ssjh_fix_qsq->text().trimmed());
    if (random_source) searchgs_->uniform = random_source;
    if (searchgs_->exec() != 1) return;
    const std::string formula = searchgs_->chosen_formula();
    if (formula.empty()) return;
    e_ssjh_gs->setText(q(formula));
    b_ssjh_applyClick();
}

void Tf_zhgl::b_ssjh_savegsClick() {
    const std::optional<int> i = selected_item();
    if (!i) return;
    std::vector<std::string> report;
    for (const QString& line : m_ssjh->toPlainText().split('\n')) report.push_back(s(line));
    // The statistics are taken from the report's text as it stands in the panel. A report without
    // them, such as an empty one, ends the command before an entry is made.
    const std::optional<std::string> history = library_history(report, s(e_ssjh_fix_qsq->text().trimmed()));
    if (!history) {
        notify("当前结果中没有计划的统计数据，请先运行计划再保存公式。");
        return;
    }
    tzhgl_ssjh_gs_library e;
    e.formula = s(e_ssjh_gs->text());
    e.value = 100;
    e.plan_type = ssjh_items.items[static_cast<std::size_t>(*i)].str_ssjh_mm;
    e.plan_style = s(combo_ssjh_style->currentText());
    e.game_name = game_table[current_game].name;
    e.number_count = e_ssjh_hmgs->value();
    e.plan_cycle = e_ssjh_zq->value();
    e.history = *history;
    // Copied before the entry is moved into the library, because the message below still needs it.
    const std::string formula = e.formula;
    ssjh_gs_library.push_back(std::move(e));
    // Written now, like every command's change, and the user is told where.
    notify(store_added_library_entries("公式“" + formula + "”"));
}

void Tf_zhgl::b_ssjh_loadgsClick() {
    Tf_zhgl_ssjh_gs_library& dialog = first_use_dialog(f_zhgl_ssjh_gs_library);
    {
        // Refilled at each opening, since the items may have changed, and with signals blocked so
        // that the dialog does not react to a half-filled list. The entries keep the order of the
        // item list, so its current row fits as the index.
        const QSignalBlocker quiet(dialog.combo_jhmm);
        dialog.combo_jhmm->clear();
        for (int k = 0; k < lb_ssjh_item_style->count(); ++k) dialog.combo_jhmm->addItem(lb_ssjh_item_style->item(k)->text());
        dialog.combo_jhmm->setCurrentIndex(lb_ssjh_item_style->currentRow());
    }
    dialog.Memo1->clear();
    if (dialog.exec() != 1) return;
    e_ssjh_gs->setText(q(strip_blanks(s(dialog.e_gs->text()))));
    b_ssjh_applyClick();
}

void Tf_zhgl::b_ssjh_editorClick() {
    Tf_zhgl_ssjh_editor& editor = first_use_dialog(f_zhgl_ssjh_editor);
    std::vector<std::string> lines;
    for (const tzhgl_ssjh_item_data& it : listed_plan_items()) lines.push_back(item_line(it.str_ssjh_mm, it.str_ssjh_item_type));
    editor.set_lines(lines);
    editor.offer_plan_types();  // the game may have changed since it last opened
    if (editor.exec() != 1) return;
    try {
        // If the lines are refused the method leaves here, and neither the list nor the report on
        // the page is rebuilt.
        apply_item_lines(editor.lines());
    } catch (const error& e) {
        notify(e.what());
        return;
    }
    relist_items();
    // With items left, the first is shown and run. With none there is no run to replace the
    // report, so it is emptied by hand.
    if (lb_ssjh_item_style->count() > 0) select_item(0);
    else m_ssjh->clear();
}

bool Tf_zhgl::write_report(const std::string& path) {
    // Writes the report as the panel shows it, shortened results included, because the lines are
    // read from the widget and not from last_run_.
    std::vector<std::string> lines;
    for (const QString& line : m_ssjh->toPlainText().split('\n')) lines.push_back(s(line));
    try {
        write_file_atomic(path, format_condition_list(lines));
    } catch (const error& e) {
        notify(e.what());
        return false;
    }
    // Opened only after the write succeeded; a failed one has returned false with its message
    // told.
    open_written_file(q(path));
    return true;
}

void Tf_zhgl::b_ssjh_scwzClick() {
    std::optional<std::string> path = ask_file_name(this, "保存结果", "计划结果文件(*.txt)", file_pick::save);
    if (!path) return;
    *path = name_with_extension(*path, "txt");
    write_report(*path);
}

bool Tf_zhgl::save_plan_config(const std::string& path) {
    ini_file file;
    file.set_path(path);
    // This fills the ini object in memory; the file is written by save, which is why that call
    // stands in the try block.
    write_plan_config(file, listed_plan_items());
    try {
        file.save();
    } catch (const error& e) {
        notify(e.what());
        return false;
    }
    return true;
}

bool Tf_zhgl::load_plan_config(const std::string& path) {
    try {
        // The file is read in full before put_plan_items is called, so one that fails to load
        // leaves the present items alone.
        put_plan_items(load_plan_config_file(path));
    } catch (const error& e) {
        notify(e.what());
        return false;
    }
    relist_items();
    if (lb_ssjh_item_style->count() > 0) select_item(0);
    return true;
}

void Tf_zhgl::n_ssjh_save_setClick() {
    std::optional<std::string> path = ask_file_name(this, "保存文件", "计划配置文件(*.ini)", file_pick::save);
    if (!path) return;
    *path = name_with_extension(*path, "ini");
    save_plan_config(*path);
}

void Tf_zhgl::n_ssjh_load_setClick() {
    const std::optional<std::string> path = ask_file_name(this, "打开文件", "计划配置文件(*.ini)", file_pick::open);
    if (path) load_plan_config(*path);
}

}  // namespace luvaro

namespace luvaro {

// ---------------------------------------------------------------- the forecast as conditions and bets

std::optional<plan_forecast> Tf_zhgl::current_forecast() const {
    // Gives a forecast only for a chosen item whose last run was computed, was not stopped and
    // left no message. The number lists come from last_run_, while type, style and count are read
    // from the item and the boxes, so it belongs right after a run or to boxes unchanged since.
    const std::optional<int> i = selected_item();
    if (!i || !last_run_.computed || last_run_.stopped || !last_run_.message.empty()) return std::nullopt;
    plan_forecast f;
    f.type = ssjh_items.items[static_cast<std::size_t>(*i)].str_ssjh_item_type;
    f.style = static_cast<std::uint8_t>(combo_ssjh_style->currentIndex() == 1 ? 1 : 0);
    f.number_count = e_ssjh_hmgs->value();
    f.lists = last_run_.lists;
    return f;
}

void Tf_zhgl::b_condClick() {
    const std::optional<plan_forecast> f = current_forecast();
    if (!f) return;
    const auto c = plan_filter_condition_of(*f);
    // There are three outcomes: a refusal is told, a condition goes on to the builder, and
    // anything else ends the command silently.
    if (const auto* refused = std::get_if<plan_condition_refusal>(&c)) {
        notify(refused->message);
        return;
    }
    const auto* row = std::get_if<plan_filter_condition>(&c);
    if (row == nullptr) return;
    const condition_list list = row->table == plan_condition_table::tail_groups     ? condition_list::tail_groups
                                : row->table == plan_condition_table::number_groups ? condition_list::number_groups
                                : row->table == plan_condition_table::formulas      ? condition_list::main_formulas
                                                                                    : condition_list::extra_formulas;
    // The two group lists take a row's numbers, the two formula lists its name and code. This flag
    // picks the matching pair of functions for the check and for the handover.
    const bool group = list == condition_list::tail_groups || list == condition_list::number_groups;
    // told before the question: nothing can be handed over for such a row
    const std::string why = group ? group_condition_refusal(list, {row->numbers, false, false, row->values})
                                  : formula_condition_refusal(list, {row->name, row->code, false, row->values});
    if (!why.empty()) {
        notify(why);
        return;
    }
    const bool tolerant = ask_tolerance();
    if (f_zh != nullptr) f_zh->ensure_built();
    const bool added = group ? take_group_condition(list, {row->numbers, tolerant, false, row->values})
                             : take_formula_condition(list, {row->name, row->code, tolerant, row->values});
    // Without a builder window the condition is still added and only the showing is left out. A
    // row for extra_formulas is added as well, but no tab is turned to for it.
    if (!added || f_zh == nullptr) return;
    if (list == condition_list::tail_groups) f_zh->show_handed_over(f_zh->ts_zh_selfcond_ws);
    else if (list == condition_list::number_groups) f_zh->show_handed_over(f_zh->ts_zh_selfcond);
    else if (list == condition_list::main_formulas) f_zh->show_handed_over(f_zh->ts_zh_selfzb);
}

void Tf_zhgl::b_yctozhClick() {
    // Bets of an earlier item must not stand beside this item's report.
    m_zh_result->clear();
    l_zh_count->setText("计划组号：");
    const std::optional<plan_forecast> f = current_forecast();
    if (!f) return;
    // A message means the bets were refused and is told. A result that is not computed and has no
    // message just leaves the panel empty, as cleared above.
    const plan_bets_result r = PlanBets(*f);
    if (!r.message.empty()) {
        notify(r.message);
        return;
    }
    if (!r.computed) return;
    ShowBets(r.bets);
}

// Text and count label are set together here, so commands that change the bets hand in the whole
// new list and do not write to the panel themselves.
void Tf_zhgl::ShowBets(const std::vector<std::string>& bets) {
    m_zh_result->setPlainText(q(bet_panel_text(bets, data_settings.chase_combinations_per_row)));
    m_zh_result->moveCursor(QTextCursor::Start);
    l_zh_count->setText(q(bet_count_label(bets.size())));
}

// The bets are parsed back out of the panel's text, because conversions, loads and removals leave
// their result there and nowhere else.
std::vector<std::string> Tf_zhgl::CollectResultBets() const {
    return CollectBets(split_lines(s(m_zh_result->toPlainText())), position_count);
}

std::optional<std::vector<std::string>> Tf_zhgl::bets_for_command() {
    std::vector<std::string> bets = CollectResultBets();
    // Tells an empty panel from one whose text holds no bet of position_count digits. The first
    // gives an empty list and the command goes on; the second gives a message and nothing, so the
    // text is not overwritten.
    if (bets.empty() && !m_zh_result->toPlainText().trimmed().isEmpty()) {
        notify("组号区中没有" + std::to_string(position_count) + "位数字的组号，本命令只处理数字型玩法的组号。");
        return std::nullopt;
    }
    return bets;
}

void Tf_zhgl::n_dtozClick() {
    // The result replaces the panel's bets, so the next command works on the converted ones.
    if (auto bets = bets_for_command()) ShowBets(single_to_group(*bets, position_count));
}

void Tf_zhgl::n_ztodClick() {
    if (auto bets = bets_for_command()) ShowBets(group_to_single(*bets, position_count));
}

void Tf_zhgl::n_copyzhClick() {
    QString text;
    // Copies the text as shown, bets per row included, without parsing it, so bets that are not
    // digits are copied too. Each line ends in CR LF, the last one as well.
    for (const QString& line : m_zh_result->toPlainText().split('\n')) text += line + "\r\n";
    QGuiApplication::clipboard()->setText(text);
}

bool Tf_zhgl::save_bets(const std::string& path) {
    std::string bytes;
    // The same line endings as for the clipboard. Saving and printing both go through here, and
    // the result tells printing whether there is a file to open.
    for (const QString& line : m_zh_result->toPlainText().split('\n')) bytes += s(line) + "\r\n";
    try {
        write_file_atomic(path, bytes);
    } catch (const error& e) {
        notify(e.what());
        return false;
    }
    return true;
}

bool Tf_zhgl::load_bets(const std::string& path) {
    const auto read = read_plan_bet_file(path, position_count);
    if (!read) {
        notify(read.error());
        return false;
    }
    ShowBets(read->bets);
    // A file can be taken in part: its bets are shown first, then the user is told what was left
    // out. A file that cannot be read at all leaves the panel as it was.
    if (!read->left_out.empty()) notify(read->left_out);
    return true;
}

void Tf_zhgl::n_savezhClick() {
    std::optional<std::string> path = ask_file_name(this, "保存组号结果", "组号结果文件(*.txt)", file_pick::save);
    if (!path) return;
    *path = name_with_extension(*path, "txt");
    save_bets(*path);
}

void Tf_zhgl::n_loadzhClick() {
    const std::optional<std::string> path = ask_file_name(this, "打开组号结果存储文件", "组号结果文件(*.txt)", file_pick::open);
    if (path) load_bets(*path);
}

void Tf_zhgl::n_printzhClick() {
    // the run's own print file, as the result list prints: the folder the
    // program was started from may be anyone's
    const std::string path = print_file_path();
    if (save_bets(path)) open_written_file(QString::fromStdString(path));
}

void Tf_zhgl::n_zh_gsClick() {
    if (zh_gs_ == nullptr) zh_gs_ = new Tf_zh_gs(this);
    // The dialog is reused, so the count in force is put back in its box and the mark of an
    // earlier refusal removed before it opens.
    zh_gs_->Edit1->setText(QString::number(data_settings.chase_combinations_per_row));
    mark_box(zh_gs_->Edit1, QString());
    // 确定 closes it only on a count it takes
    if (zh_gs_->exec() == 1) {
        const int per_row = zh_gs_->per_row();
        if (per_row != data_settings.chase_combinations_per_row) {
            // The new count holds in memory even if saving it fails; the user is told of the
            // failure and the bets below are still laid out with it.
            data_settings.chase_combinations_per_row = per_row;
            try {
                save_data_info();
            } catch (const error& e) {
                notify(e.what());
            }
        }
    }
    // Laying the bets out again means running the plan, also when the dialog was cancelled. The
    // panel is refilled from the forecast, so bets that were converted, loaded or removed by hand
    // are replaced.
    RunPlan();
}

void Tf_zhgl::n_zq_lczhClick() {
    if (zq_lczh_ == nullptr) {
        zq_lczh_ = new Tf_zq_lczh(this);
        // The builder's rule: a line that gives no bet keeps the dialog open.
        zq_lczh_->check = [this]() -> std::optional<std::string> {
            const auto typed = read_removal_bets(zq_lczh_->lines());
            if (!typed) return typed.error();
            return std::nullopt;
        };
    }
    if (zq_lczh_->exec() != 1) return;
    const auto bets = bets_for_command();
    if (!bets) return;
    // The check only gave a verdict and kept no bets, so the lines are read once more here.
    const auto typed = read_removal_bets(zq_lczh_->lines());
    // The panel's bets are digit bets here (bets_for_command refuses others).
    if (!typed || !bets_are_digits_by_position()) return;
    std::vector<std::string> removed;
    for (const combination_entry& e : *typed) {
        std::string bet;
        // An entry holds its digits as numbers, one per position, while the panel's bets are
        // strings. With position_count 3 the entry 0, 4, 7 becomes "047", leading zero kept, and
        // can then be compared with them.
        for (int p = 0; p < position_count; ++p) bet += static_cast<char>('0' + e[static_cast<std::size_t>(p)]);
        removed.push_back(std::move(bet));
    }
    ShowBets(without_bets(*bets, removed));
}

void Tf_zhgl::n_zq_clearzhClick() {
    // An empty list goes through ShowBets so that the count label is reset along with the text.
    ShowBets({});
}

void Tf_zhgl::n_jqysClick() {
    if (jqys_ == nullptr) jqys_ = new Tf_jqys(this);
    if (jqys_->exec() != 1) return;
    std::vector<std::string> bets;
    // Takes the dialog's lines as they are, trimmed and without blank ones: "123", an empty line
    // and " 456 " give two bets. They are not measured against position_count here;
    // bets_for_command does that when a later command reads them.
    for (const QString& line : jqys_->Memo1->toPlainText().split('\n'))
        if (!line.trimmed().isEmpty()) bets.push_back(s(line.trimmed()));
    ShowBets(bets);
}

}  // namespace luvaro
