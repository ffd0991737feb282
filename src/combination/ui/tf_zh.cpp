#include "combination/tolerance_bounds.h"
#include "combination/ui/tf_zh.h"

#include <QApplication>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QSignalBlocker>
#include <QStringListModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QStyle>
#include <QVBoxLayout>
#include <QEvent>
#include <algorithm>
#include <chrono>
#include <limits>

#include "analysis/ui/tf_zbpxz.h"
#include "combination/combination_globals.h"
#include "combination/condition_door.h"
#include "combination/ui/result_list_tools.h"
#include "combination/ui/condition_set_commands.h"
#include "combination/common_indicators.h"
#include "combination/result_tools.h"
#include "combination/ui/number_group_page.h"
#include "combination/ui/observed_job.h"
#include "combination/ui/tail_group_page.h"
#include "combination/ui/tf_tjfz.h"
#include "combination/ui/advanced_rows_page.h"
#include "combination/ui/button_rows.h"
#include "combination/ui/common_indicator_page.h"
#include "combination/ui/custom_conditions_page.h"
#include "combination/ui/extend_links_page.h"
#include "combination/ui/two_zone_pages.h"
#include "data/collections.h"
#include "indicators/ui/tf_getchoiceextend_plus.h"
#include "data/data_globals.h"
#include "data/data_settings.h"
#include "data/game_table.h"
#include "data/text_routines.h"
#include "platform/step_point.h"
#include "platform/ui/tf_formwait.h"
#include "platform/ui/ui_job.h"
#include "platform/background_job.h"
#include "platform/errors.h"
#include "platform/file_io.h"
#include "platform/folder_lock.h"
#include "platform/notifier.h"
#include "platform/refused_files.h"
#include "platform/ui/page_tabs.h"
#include "platform/ui/scroll_bars.h"
#include "shell/shell_globals.h"
#include "data/ui/sound_player.h"
#include "platform/ui/number_box.h"
#include "platform/ui/dialog_scroll.h"
#include "platform/ui/typed_box.h"

namespace luvaro {

Tf_zh* f_zh = nullptr;

// ---------------------------------------------------------------- result list model

result_list_model::result_list_model(combination_builder& builder, QObject* parent)
    : QAbstractTableModel(parent), builder_(builder) {}

void result_list_model::show_page(const result_page_view& view) {
    beginResetModel();
    view_ = view;
    positions_ = std::clamp(position_count, 0, 7);
    positions_named_ = game_positions();
    status_ = builder_.prize_status_visible != 0;
    endResetModel();
}

int result_list_model::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || view_.last < view_.first) return 0;
    return view_.last - view_.first + 1;
}

int result_list_model::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : positions_ + 1 + (status_ ? 1 : 0);
}

QVariant result_list_model::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return {};
    const std::int32_t n = view_.first + index.row();
    if (role == Qt::TextAlignmentRole) return static_cast<int>(Qt::AlignCenter);
    if (role != Qt::DisplayRole) return {};
    if (n > combination_count) return {};  // the list shrank below the page
    const combination_entry& e = combination_table[static_cast<std::size_t>(n)];
    if (index.column() == 0) return QString("第%1条").arg(n);
    if (index.column() <= positions_) {
        // two digits each where the numbers reach 10, as every other list writes them
        const std::uint8_t v = e[static_cast<std::size_t>(index.column() - 1)];
        return main_max > 9 ? QString::fromStdString(format_two_digits(v)) : QString::number(v);
    }
    return QString::fromStdString(prize_status_text(e[static_cast<std::size_t>(positions_)]));
}

QVariant result_list_model::headerData(int section, Qt::Orientation orientation, int role) const {
    if ((role != Qt::DisplayRole && role != Qt::ToolTipRole) || orientation != Qt::Horizontal || section < 0 ||
        section >= columnCount())
        return {};
    if (section == 0) return role == Qt::DisplayRole ? QString("序号") : QVariant();
    if (section <= positions_) {
        // the play way's own names: 十位, 个位 under "23", never 位1 and 位2.
        // Six columns of 红号一 do not fit the list beside the condition
        // pages: a lotto's columns show the short form, the name as a tip.
        const auto k = static_cast<std::size_t>(section - 1);
        if (k >= positions_named_.size()) return role == Qt::DisplayRole ? QString("位%1").arg(section) : QVariant();
        const game_position& p = positions_named_[k];
        return QString::fromStdString(role == Qt::ToolTipRole ? p.name : main_max > 9 ? p.short_name : p.name);
    }
    return role == Qt::DisplayRole ? QString("中奖情况") : QVariant();
}

// ---------------------------------------------------------------- the window

Tf_zh::Tf_zh(QWidget* parent, build_time when)
    : module_window("rizu", {WM_DATACHANGED, WM_GAMECHANGED, WM_SETTINGSLOADED}, parent),
      builder_(std::make_unique<combination_builder>(
          static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()))) {
    setObjectName("f_zh");
    f_zh = this;
    notice_label()->hide();
    // The dialog 条件分组 serves other windows (the alarms) before the pages exist.
    f_tjfz = new Tf_tjfz(this);
    f_tjfz->choose_indicator = choose_main_indicator;
    // The tables are cleared now even when the pages wait: what other windows
    // add to them before the pages are built stays.
    builder_->ResetConditions();
    remember_game_settings();
    if (when == build_time::now) build_content();
}

void Tf_zh::ensure_built() {
    if (!built_) build_content();
}

void Tf_zh::build_before_showing() {
    build_with_points([this] { ensure_built(); });
}

void Tf_zh::list_appended_self_condition(const QString& line) {
    if (!built_) {
        ensure_built();
        return;
    }
    ts_zh_selfzb->lb_selfzb->addItem(line);
}

bool Tf_zh::total_tolerance_on() const { return built_ && cb_rcnumlimit != nullptr && cb_rcnumlimit->isChecked(); }

bool ask_tolerance() {
    return confirm(tolerance_question_text(f_zh != nullptr && f_zh->total_tolerance_on()), "容错选择");
}

void Tf_zh::when_built(std::function<void(Tf_zh&)> step) {
    if (built_) {
        step(*this);
        return;
    }
    on_built_.push_back(std::move(step));
}

void Tf_zh::build_content() {
    built_ = true;
    auto* body = new QWidget(this);
    auto* row = new QHBoxLayout(body);
    layout()->addWidget(body);
    body->installEventFilter(this);  // the result list's width follows the page's
    // and the room the window shows of it (a scroll area's view narrows when its bar comes)
    if (parentWidget() != nullptr) parentWidget()->installEventFilter(this);

    // Left: the condition pages and the command button with its menu.
    auto* left = new QVBoxLayout;
    PageControl2 = new QTabWidget(body);
    PageControl2->setObjectName("PageControl2");
    ts_loadzb = new QWidget(PageControl2);
    ts_loadzb->setObjectName("ts_loadzb");
    auto* page = new QVBoxLayout(ts_loadzb);
    page->setContentsMargins(2, 2, 2, 2);
    page->setSpacing(0);
    auto* table_row = new QHBoxLayout;
    table_row->setSpacing(0);
    tc_regular = new QTabBar(ts_loadzb);
    tc_regular->setObjectName("tc_regular");
    tc_regular->setExpanding(false);
    tc_regular->setUsesScrollButtons(true);
    page->addWidget(tc_regular);
    i_loadzb = new image_view(ts_loadzb);
    i_loadzb->setObjectName("i_loadzb");
    i_loadzb->setMinimumSize(200, 200);
    i_loadzb->installEventFilter(this);
    table_row->addWidget(i_loadzb, 1);
    sb_loadzb_v = new page_scroll_bar(Qt::Vertical, ts_loadzb);
    sb_loadzb_v->setObjectName("sb_loadzb_v");
    table_row->addWidget(sb_loadzb_v);
    page->addLayout(table_row, 1);
    sb_loadzb_h = new page_scroll_bar(Qt::Horizontal, ts_loadzb);
    sb_loadzb_h->setObjectName("sb_loadzb_h");
    page->addWidget(sb_loadzb_h);
    PageControl2->addTab(ts_loadzb, "常用指标");
    ts_zh_selfcond = new number_group_page(PageControl2);
    ts_zh_selfcond_ws = new tail_group_page(f_tjfz, PageControl2);
    sg_loadzb = std::make_unique<t_s_grid>(10, 40);
    connect(i_loadzb, &image_view::mouse_pressed, this, [this](point_i at, Qt::MouseButton button) {
        if (button == Qt::LeftButton) i_loadzbMouseDown(at);
    });
    connect(tc_regular, &QTabBar::currentChanged, this, [this](int index) { tc_regularChange(index); });
    connect(sb_loadzb_v, &QScrollBar::valueChanged, this, [this](int v) { sb_loadzb_vChange(v); });
    connect(sb_loadzb_h, &QScrollBar::valueChanged, this, [this](int v) { sb_loadzb_hChange(v); });
    common_page = new common_indicator_page(*builder_, i_loadzb, tc_regular, *sg_loadzb,
                                            [this] { DrawIndicatorTable(); }, this);
    ts_zh_selfzb = new custom_conditions_page(PageControl2);
    PageControl2->addTab(ts_zh_selfzb, "自定义指标");
    PageControl2->addTab(ts_zh_selfcond_ws, "出号设置");
    // The number groups are tested by every filter, so they are listed where
    // they can be seen and deleted; named after the notepad editor that
    // writes them, so that the tab is not a second "出号设置".
    PageControl2->addTab(ts_zh_selfcond, "出号设置(记事版)");
    ts_zh_selfcond_ws->add_whole_number_group = [this]() -> std::optional<std::string> {
        const std::optional<std::string> line = ts_zh_selfcond->add_row();
        if (line) PageControl2->setCurrentWidget(ts_zh_selfcond);
        return line;
    };
    connect(ts_zh_selfcond_ws, &tail_group_page::notepad_requested, ts_zh_selfcond,
            &number_group_page::b_chset_jsbClick);
    connect(ts_zh_selfcond, &number_group_page::rows_written, this,
            [this] { PageControl2->setCurrentWidget(ts_zh_selfcond); });
    connect(ts_zh_selfcond_ws, &tail_group_page::packed_into_group, this, [this] {
        PageControl2->setCurrentWidget(ts_zh_selfzb);
        reload_condition_pages();
    });
    // condition groups are rows of the custom conditions: their commands open 条件分组
    ts_zh_selfzb->edit_condition_group = [this](std::int32_t row) {
        if (edit_condition_group(*f_tjfz, row)) ts_zh_selfzb->reload();
    };
    connect(ts_zh_selfzb->b_addfz, &QPushButton::clicked, this, [this] {
        if (add_condition_group(*f_tjfz)) ts_zh_selfzb->reload();
    });
    connect(ts_zh_selfzb->n_selfzb_selectto, &QAction::triggered, this, [this] {
        if (pack_formula_conditions(*f_tjfz, ts_zh_selfzb->selected_rows(), false)) ts_zh_selfzb->reload();
    });
    connect(ts_zh_selfzb->n_selfzb_allto, &QAction::triggered, this, [this] {
        if (pack_formula_conditions(*f_tjfz, {}, true)) ts_zh_selfzb->reload();
    });
    TabSheet1 = new advanced_rows_page(*builder_, PageControl2);
    PageControl2->addTab(TabSheet1, "高级条件");
    page_built();
    // the condition pages' tabs scroll rather than widen the page past a small screen
    PageControl2->setUsesScrollButtons(true);
    left->addWidget(PageControl2, 1);
    b_gl = new QPushButton("过滤操作", body);
    b_gl->setObjectName("b_gl");
    pm_gl = new QMenu(b_gl);
    N4 = pm_gl->addAction("重置");
    N4->setObjectName("N4");
    connect(N4, &QAction::triggered, this, [this] { ResetConditions(); });
    connect(b_gl, &QPushButton::pressed, this, [this] { pm_gl->popup(b_gl->mapToGlobal(QPoint(0, b_gl->height()))); });
    // above the pages: in sight however short the window is
    left->insertWidget(0, b_gl, 0, Qt::AlignLeft);
    row->addLayout(left, 2);

    // Middle: the settings group of a run.
    auto* group = new QGroupBox(body);
    group->setObjectName("GroupBox30");
    auto* g = new QVBoxLayout(group);
    rb_dx = new QRadioButton("单选", group);
    rb_zx = new QRadioButton("组选", group);
    rb_z6 = new QRadioButton("组六", group);
    rb_z3 = new QRadioButton("组三", group);
    auto* types = new QButtonGroup(group);
    int id = 0;
    for (QRadioButton* b : {rb_dx, rb_zx, rb_z6, rb_z3}) {
        types->addButton(b, id++);
        g->addWidget(b);
    }
    rb_dx->setObjectName("rb_dx");
    rb_zx->setObjectName("rb_zx");
    rb_z6->setObjectName("rb_z6");
    rb_z3->setObjectName("rb_z3");
    rb_dx->setChecked(true);
    auto* tolerance = new QGridLayout;
    tolerance_ = tolerance;
    cb_rcnumlimit = new QCheckBox(group);
    cb_rcnumlimit->setObjectName("cb_rcnumlimit");
    combo_rcnum_from = new QComboBox(group);
    combo_rcnum_to = new QComboBox(group);
    combo_rcnum_from->setObjectName("combo_rcnum_from");
    combo_rcnum_to->setObjectName("combo_rcnum_to");
    for (QComboBox* c : {combo_rcnum_from, combo_rcnum_to}) {
        c->setEditable(true);
        for (int v = 0; v <= 100; ++v) c->addItem(QString::number(v));
        c->setEnabled(false);
        declare_number_box(c, 0, std::numeric_limits<std::int32_t>::max(),
                           c == combo_rcnum_from ? tolerance_from_name : tolerance_to_name);
    }
    combo_rcnum_from->setCurrentText("0");
    combo_rcnum_to->setCurrentText("3");
    connect(cb_rcnumlimit, &QCheckBox::toggled, this, [this](bool on) {
        combo_rcnum_from->setEnabled(on);
        combo_rcnum_to->setEnabled(on);
    });
    // The range on one line where the window has room (lay_rows_for), else
    // the bounds one under the other, the caption between them: on one line
    // the column would take the room of a ticket and the condition pages.
    tolerance_label_ = new QLabel("<=总容错<=", group);
    tolerance->addWidget(cb_rcnumlimit, 0, 0);
    tolerance->addWidget(combo_rcnum_from, 0, 1);
    tolerance->addWidget(tolerance_label_, 1, 1);
    tolerance->addWidget(combo_rcnum_to, 2, 1);
    tolerance->setColumnStretch(2, 1);
    g->addLayout(tolerance);
    cb_nothistory = new QCheckBox("不允许所有主号与历史完全相同", group);
    cb_notequaldist = new QCheckBox("去除等间距组合", group);
    cb_specnext = new QCheckBox("去除特殊连号(两组三连号;三组二连号;四连号以上)", group);
    cb_nothistory->setObjectName("cb_nothistory");
    cb_notequaldist->setObjectName("cb_notequaldist");
    cb_specnext->setObjectName("cb_specnext");
    for (QCheckBox* c : {cb_nothistory, cb_notequaldist, cb_specnext}) {
        g->addWidget(c);
        c->hide();
    }
    b_filter = new QPushButton("常规过滤 ", group);
    b_contfilter = new QPushButton("继续过滤", group);
    b_filter->setObjectName("b_filter");
    b_contfilter->setObjectName("b_contfilter");
    b_contfilter->setEnabled(false);
    connect(b_filter, &QPushButton::clicked, this, [this] { b_filterClick(); });
    connect(b_contfilter, &QPushButton::clicked, this, [this] { b_contfilterClick(); });
    g->addWidget(b_filter);
    g->addWidget(b_contfilter);
    g->addWidget(new QLabel("设置过滤期号：", group));
    cb_glqh = new QComboBox(group);
    cb_glqh->setObjectName("cb_glqh");
    cb_glqh->setEditable(true);
    declare_text_box(cb_glqh, "期号或“未开奖期”");
    // The box lists every drawn issue: measured item by item, each layout
    // pass would shape thousands of texts. Its width comes from the group
    // around it; an issue or "未开奖期" needs eight characters. Its items have
    // no icons: no room for one (which would make the box taller).
    cb_glqh->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cb_glqh->setMinimumContentsLength(8);
    cb_glqh->setIconSize(QSize(0, 0));
    // Plain strings: a standard item per issue costs more than the list itself.
    cb_glqh->setModel(new QStringListModel(cb_glqh));
    g->addWidget(cb_glqh);
    build_random_controls(group, g, types);
    m_zqkxhm = new QLabel(group);
    m_zqkxhm->setObjectName("m_zqkxhm");
    m_zqkxhm->hide();
    g->addWidget(m_zqkxhm);
    g->addStretch();
    // The settings scroll on their own where the window is short, so that the
    // page needs no vertical bar: 过滤操作 and the list's page buttons stay
    // in sight at the least size.
    QScrollArea* settings = scrolling_content(group, body);
    settings->setObjectName("sa_settings");
    settings->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    settings_ = settings;
    fit_settings_width();
    group->installEventFilter(this);  // a skin's frames and fonts change what the group needs
    settings->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    settings->setMinimumHeight(0);
    row->addWidget(settings, 0);
    page_built();

    // Right: the result list.
    auto* right = new QVBoxLayout;
    l_zhgl_tzresult = new QLabel("投注结果：", body);
    l_zhgl_tzresult->setObjectName("l_zhgl_tzresult");
    right->addWidget(l_zhgl_tzresult);
    sg_zqresult = new QTableView(body);
    sg_zqresult->setObjectName("sg_zqresult");
    result_model = new result_list_model(*builder_, sg_zqresult);
    sg_zqresult->setModel(result_model);
    sg_zqresult->verticalHeader()->hide();
    sg_zqresult->verticalHeader()->setDefaultSectionSize(24);
    sg_zqresult->setContextMenuPolicy(Qt::CustomContextMenu);
    pm_result = new QMenu(sg_zqresult);
    pm_result->addAction("清除组号", this, [this] { n_zq_clearzhClick(); })->setObjectName("n_zq_clearzh");
    pm_result->addAction("保存组号", this, [this] { N1Click(); })->setObjectName("N1");
    pm_result->addAction("载入组号", this, [this] { N2Click(); })->setObjectName("N2");
    pm_result->addAction("清除预测区", this, [this] { n_clearpredictClick(); })->setObjectName("n_clearpredict");
    connect(sg_zqresult, &QTableView::customContextMenuRequested, this,
            [this](const QPoint& at) { pm_result->popup(sg_zqresult->viewport()->mapToGlobal(at)); });
    auto* pages = new QGridLayout;
    page_buttons_ = pages;
    l_zh_pageinfo = new QLabel("第0页/共0页", body);
    l_zh_pageinfo->setObjectName("l_zh_pageinfo");
    b_zh_firstpage = new QPushButton("首页", body);
    b_zh_priorpage = new QPushButton("上页", body);
    b_zh_nextpage = new QPushButton("下页", body);
    b_zh_lastpage = new QPushButton("尾页", body);
    b_zh_firstpage->setObjectName("b_zh_firstpage");
    b_zh_priorpage->setObjectName("b_zh_priorpage");
    b_zh_nextpage->setObjectName("b_zh_nextpage");
    b_zh_lastpage->setObjectName("b_zh_lastpage");
    connect(b_zh_firstpage, &QPushButton::clicked, this, [this] { show_page(first_page(*builder_)); });
    connect(b_zh_priorpage, &QPushButton::clicked, this, [this] { show_page(prior_page(*builder_)); });
    connect(b_zh_nextpage, &QPushButton::clicked, this, [this] { show_page(next_page(*builder_)); });
    connect(b_zh_lastpage, &QPushButton::clicked, this, [this] { show_page(last_page(*builder_)); });
    int at = 0;
    for (QPushButton* b : {b_zh_firstpage, b_zh_priorpage, b_zh_nextpage, b_zh_lastpage}) {
        // may narrow to their captions, so that the page fits a screen
        // 1,280 pixels wide
        b->setMinimumWidth(b->fontMetrics().horizontalAdvance(b->text()) + 16);
        pages->addWidget(b, at / 2, at % 2);
        ++at;
    }
    // the page buttons above the list: in sight however short the window is;
    // the page's number on a line of its own and the buttons two by two, so
    // that the list may narrow and leave the condition pages their room
    pages->setColumnStretch(2, 1);
    right->addWidget(l_zh_pageinfo);
    right->addLayout(pages);
    right->addWidget(sg_zqresult, 1);
    row->addLayout(right, 1);
    page_built();

    set_commands = new condition_set_commands(*this);
    connect(ts_zh_selfzb->N27, &QAction::triggered, set_commands, &condition_set_commands::N27Click);
    ts_extend = new extend_links_page(PageControl2);
    PageControl2->addTab(ts_extend, "扩展条件");
    p_hmzh = new two_zone_pages(PageControl2);
    p_hmzh->data_changed = [] { change_broadcast.BroadcastMessage(WM_DATACHANGED); };
    p_hmzh->caption_changed = [this](const QString& caption) { setWindowTitle(caption); };
    PageControl2->addTab(p_hmzh, "双区号码");
    page_built();

    // A mark says why the run refused the text: a new text is judged by the next run.
    for (QComboBox* box : {combo_rcnum_from, combo_rcnum_to, cb_glqh})
        connect(box, &QComboBox::editTextChanged, box, [box] { mark_box(box, {}); });
    connect(me_jxzh, &QLineEdit::textEdited, me_jxzh, [this] { mark_box(me_jxzh, {}); });
    // Every row made or changed from now on is judged against the history the run will cut here.
    connect(cb_glqh, &QComboBox::currentTextChanged, this,
            [](const QString& text) { set_condition_judging_issue(text.toStdString()); });
    // A choice from the list, or a text taken whole (Enter, leaving the box):
    // the rows it leaves no ticket are named then, not at every key.
    connect(cb_glqh, &QComboBox::textActivated, this, [this] { filter_issue_chosen(); });
    connect(cb_glqh->lineEdit(), &QLineEdit::editingFinished, this, [this] { filter_issue_chosen(); });
    reset_condition_widgets();
    show_game_choices();
    if (game_changed_unbuilt_) {
        show_game_choices();
        n_zq_clearzhClick();
    }
    OnDataChanged();
    page_built();
    // The collections are read before the window exists; a missing file is
    // told when they are loaded again.
    if (file_exists(system_collection_file())) LoadCommonIndicators();
    page_built();
    // A page built while it shows: its new widgets show with it.
    if (isVisible()) body->show();
    settle_built_pages();
    // Every row the door takes shows on its list at once.
    on_condition_taken([this](condition_list list) {
        switch (list) {
        case condition_list::main_formulas: ts_zh_selfzb->reload(); break;
        case condition_list::number_groups: ts_zh_selfcond->reload(); break;
        case condition_list::tail_groups: ts_zh_selfcond_ws->reload(); break;
        case condition_list::extra_formulas: p_hmzh->reload_custom_lists(); break;
        }
    });
    std::vector<std::function<void(Tf_zh&)>> steps = std::move(on_built_);
    on_built_.clear();
    for (auto& step : steps) step(*this);
}

Tf_zh::~Tf_zh() {
    if (built_) on_condition_taken({});
    if (f_zh == this) f_zh = nullptr;
}

void Tf_zh::receive(change_message message) {
    module_window::receive(message);  // counts what the window heard while showing
    if (message == WM_GAMECHANGED && current_game != tjlq_game) {
        tjlq = condition_set_ring{};
        tjlq_game = current_game;
    }
    if (running_) return;
    if (message == WM_GAMECHANGED) {
        // The reset may stay; the player learns what it took and how to keep
        // it another time.
        const bool other_game = conditions_game_ >= 0 && conditions_game_ != current_game;
        const std::int32_t rows = listed_condition_rows(builder_->loadzbinfo(), builder_->funcpart(), other_game && built_);
        const std::string what = what_game_change_was();
        if (!built_) {
            // The pages read the data and the collections when they are built;
            // a game change clears the tables and the result list now.
            builder_->ResetConditions();
            clear_result_list(*builder_);
            game_changed_unbuilt_ = true;
        } else {
            OnGameChanged();
        }
        remember_game_settings();
        judged_issue_.clear();
        told_rows_.clear();
        if (rows > 0) notify(conditions_cleared_message(rows, what));
        return;
    }
    if (!built_) return;
    if (message == WM_DATACHANGED) OnDataChanged();
    if (message == WM_SETTINGSLOADED) OnSettingsLoaded();
}

std::string Tf_zh::what_game_change_was() const {
    if (conditions_game_ >= 0 && conditions_game_ != current_game)
        return "彩种改为“" + game_table[current_game].name + "”";
    const tcpdatainfotype& g = data_settings.games[static_cast<std::size_t>(current_game)];
    if (g.playway_site != conditions_site_)
        return "玩法改为“" + g.playway_name + "”（数据位置" + playway_site_of(current_game) + "）";
    if (g.arrangement_style != conditions_arrangement_)
        return std::string("开奖号码排列方式改为") + (g.arrangement_style != 0 ? "组选排列" : "单选排列");
    return "彩种设置重新载入";
}

void Tf_zh::remember_game_settings() {
    conditions_game_ = current_game;
    const tcpdatainfotype& g = data_settings.games[static_cast<std::size_t>(current_game)];
    conditions_site_ = g.playway_site;
    conditions_arrangement_ = g.arrangement_style;
}

void Tf_zh::filter_issue_chosen() {
    const std::string issue = cb_glqh->currentText().toStdString();
    set_condition_judging_issue(issue);
    if (issue == judged_issue_) return;
    // a text the run refuses is marked and told by the run
    if (!judging_issue_refusal(issue).empty()) return;
    name_unmeetable_rows(setting_change::issue_chosen);
}

void Tf_zh::name_unmeetable_rows(setting_change why, const std::string& also_said) {
    const std::string issue = condition_judging_issue();
    std::string items = unmeetable_listed_rows(builder_->loadzbinfo());
    // Where the door cannot know what a code takes (the first draw leaves no
    // draw before it), the run's own count finds the rows that keep nothing.
    const bool no_draw_before = working_draw_data.RecordCount() > 0 &&
                                std::to_string(working_draw_data.Record(1).fields[0]) == issue;
    if (items.empty() && (no_draw_before || why == setting_change::run_found_none)) {
        // a walk over every ticket a row: on the runner, a stop names nothing
        const bool finished = run_long_job(long_work::rows_keeping_nothing, "正在计算中，请稍候...", [&](wait_job_control& control) {
            items = rows_removing_every_ticket(*builder_, issue, [&control](std::uint64_t done, std::uint64_t total) {
                return control.progress(done, total);
            });
        });
        if (!finished) items.clear();
    }
    // the same rows named under the same issue are not named again at each data change
    const bool told = why != setting_change::run_found_none && items == told_rows_ && issue == judged_issue_;
    judged_issue_ = issue;
    told_rows_ = items;
    std::string message = also_said;
    if (!items.empty() && !told) {
        if (!message.empty()) message += '\n';
        message += unmeetable_rows_message(why, issue, items);
    }
    if (!message.empty()) notify(message);
}

void Tf_zh::OnSettingsLoaded() {
    ensure_built();
    LoadCommonIndicators();
}

void Tf_zh::OnDataChanged() {
    ensure_built();
    // A 中奖情况 judged against a draw that was deleted or changed no longer holds.
    if (forget_stale_prizes(*builder_)) show_page(ShowResultPage(*builder_));
    // The whole list in one go: thousands of issues item by item would redo
    // the combo box's bookkeeping each time.
    const std::string before = cb_glqh->currentText().toStdString();
    std::vector<std::string> items = judging_issue_items();
    auto* model = static_cast<QStringListModel*>(cb_glqh->model());
    // At start the window is built and then told of the data: the list is
    // the same, and only the choice below is made again.
    if (items != glqh_items_ || model->rowCount() != static_cast<int>(items.size())) {
        QStringList texts;
        texts.reserve(static_cast<qsizetype>(items.size()));
        for (const std::string& item : items) texts.append(QString::fromStdString(item));
        model->setStringList(texts);
        glqh_items_ = std::move(items);
    }
    // The issue the rows were set under stays while the history holds it (a
    // prediction row, a draw added or changed); one it no longer holds gives
    // way to "未开奖期", after the newest issue, and the player is told.
    const std::string now = issue_kept_in(before, glqh_items_);
    const int at = cb_glqh->findText(QString::fromStdString(now));
    cb_glqh->setCurrentIndex(at >= 0 ? at : cb_glqh->count() - 1);
    cb_glqh->setCurrentText(QString::fromStdString(now));
    set_condition_judging_issue(now);
    const bool moved = now != before && !before.empty() && before != undrawn_issue_text;
    name_unmeetable_rows(setting_change::data_changed, moved ? issue_moved_message(before, now) : std::string());
}

void Tf_zh::OnGameChanged() {
    ensure_built();
    show_game_choices();
    ResetConditions();
    n_zq_clearzhClick();
}

void Tf_zh::show_game_choices() {
    // A lotto game's bets are sets of distinct numbers: 组六 only (单选 of
    // 33^6 would not fit the table, 组三 and 组选 are digit-game bets), so
    // the kinds of bet are not shown there at all.
    const bool lotto = game_table[current_game].kind == 1;
    // Each game keeps the bet type it had: a trip through 双色球 (组六 only)
    // does not leave 福彩3D filtering 组六 unnoticed.
    if (bet_game_ >= 0)
        for (QRadioButton* b : {rb_dx, rb_zx, rb_z6, rb_z3})
            if (b->isChecked()) bet_of_game_[bet_game_] = b;
    bet_game_ = current_game;
    rb_dx->setEnabled(!lotto);
    rb_z3->setEnabled(!lotto);
    rb_zx->setEnabled(!lotto && position_count == 3);
    rb_z6->setEnabled(true);
    for (QRadioButton* b : {rb_dx, rb_zx, rb_z6, rb_z3}) b->setVisible(!lotto);
    if (lotto) {
        rb_z6->setChecked(true);
    } else {
        const auto kept = bet_of_game_.find(current_game);
        QRadioButton* bet = kept != bet_of_game_.end() ? kept->second : rb_dx;
        (bet->isEnabled() ? bet : rb_dx)->setChecked(true);
    }
    if (p_hmzh != nullptr) {
        p_hmzh->OnGameChanged();
        show_page_tab(*PageControl2, p_hmzh, extra_count > 0);
    }
    Memo1->setPlainText(QString::fromStdString(builder_hint_text()));
    fit_hint_height();
    show_digit_commands(*pm_result);
    // the advanced rows the game offers
    if (TabSheet1 != nullptr) TabSheet1->reload();
}

void Tf_zh::show_handed_over(QWidget* page) {
    ensure_built();
    if (page == nullptr) return;
    PageControl2->setCurrentWidget(page);
    QListWidget* list = nullptr;
    if (page == ts_zh_selfcond_ws) list = ts_zh_selfcond_ws->lb_wsset;
    else if (page == ts_zh_selfcond) list = ts_zh_selfcond->lb_selfcond;
    else if (page == ts_zh_selfzb) list = ts_zh_selfzb->lb_selfzb;
    // the page's new size and place before anything is scrolled to
    for (QWidget* w = page; w != nullptr; w = w->parentWidget())
        if (w->layout() != nullptr) w->layout()->activate();
    if (list != nullptr && list->count() > 0) {
        QListWidgetItem* newest = list->item(list->count() - 1);
        list->setCurrentItem(newest);
        // at the list's top: as near the tab bar as the list allows
        list->scrollToItem(newest, QAbstractItemView::PositionAtTop);
    }
    for (QWidget* w = parentWidget(); w != nullptr; w = w->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(w);
        if (area == nullptr) continue;
        if (list != nullptr && list->count() > 0) {
            const QRect line = list->visualItemRect(list->currentItem());
            const QPoint at = list->viewport()->mapTo(area->widget(), line.center());
            area->ensureVisible(at.x(), at.y(), line.width() / 2, line.height());
        }
        // the tab bar last: it wins when the two do not fit together
        QTabBar* bar = PageControl2->tabBar();
        const QPoint top = bar->mapTo(area->widget(), QPoint(0, 0));
        area->ensureVisible(top.x(), top.y() + bar->height() / 2, 0, bar->height() / 2 + 1);
        break;
    }
}

void Tf_zh::ResetBluePanel() {
    ensure_built();
    p_hmzh->ResetBluePanel();
}

void Tf_zh::ResetSecondaryPanel() {
    ensure_built();
    p_hmzh->ResetSecondaryPanel();
}

void Tf_zh::ResetConditions() {
    ensure_built();
    builder_->ResetConditions();
    reset_condition_widgets();
}

void Tf_zh::reset_condition_widgets() {
    m_zqkxhm->setText(QString::fromStdString(candidate_numbers_text()));
    m_zqdm->clear();
    combo_rcnum_from->setEnabled(false);
    combo_rcnum_to->setEnabled(false);
    cb_rcnumlimit->setChecked(false);
    cb_nothistory->setChecked(false);
    reload_condition_pages();
}

void Tf_zh::reload_condition_pages() {
    ensure_built();
    // Each condition page rebuilds itself from the tables here, one line each.
    DrawIndicatorTable();
    step_point();
    ts_zh_selfzb->reload();
    step_point();
    TabSheet1->reload();
    step_point();
    ts_zh_selfcond->reload();
    step_point();
    ts_zh_selfcond_ws->reload();
}

bool Tf_zh::SaveConditionSet(const std::string& name) {
    // The options are the widgets' own: a window never shown saves what a
    // built one would.
    ensure_built();
    return save_condition_set(*builder_, current_settings(), name);
}

bool Tf_zh::SaveExitConditionSet() {
    const std::string file = exit_set_file();
    std::error_code ec;
    // the set a load refused is this program's own record of an exit, not
    // the user's work: the exit replaces it
    if (std::filesystem::is_regular_file(file, ec)) mark_file_refused(file, false);
    return SaveConditionSet(file);
}

bool Tf_zh::LoadConditionSet(const std::string& name) {
    // its job shows its own window; what follows it on this thread keeps it up
    const wait_step wait{std::string("请稍候，正在配置中...")};
    ensure_built();
    filter_settings options = current_settings();
    if (!load_condition_set(*builder_, name, options)) return false;
    m_zqkxhm->setText(QString::fromStdString(candidate_numbers_text()));
    cb_nothistory->setChecked(options.no_history);
    cb_notequaldist->setChecked(options.not_equal_distance);
    cb_specnext->setChecked(options.no_special_consecutive);
    cb_rcnumlimit->setChecked(options.tolerance_limit);
    combo_rcnum_from->setEnabled(options.tolerance_limit);
    combo_rcnum_to->setEnabled(options.tolerance_limit);
    combo_rcnum_from->setCurrentText(QString::fromStdString(options.tolerance_from));
    combo_rcnum_to->setCurrentText(QString::fromStdString(options.tolerance_to));
    reload_condition_pages();
    return true;
}

void Tf_zh::addforselfcond() {
    ensure_built();
    ts_zh_selfcond_ws->addforselfcond();
}
void Tf_zh::addforselfcond_ws() {
    ensure_built();
    ts_zh_selfcond_ws->addforselfcond_ws();
}

// ---------------------------------------------------------------- 常用指标

void Tf_zh::LoadCommonIndicators() {
    ensure_built();
    std::vector<std::string> series;
    if (!load_common_indicators(builder_->loadzbinfo(), builder_->loadallinfo(), series)) return;
    const QSignalBlocker quiet(tc_regular);
    while (tc_regular->count() > 0) tc_regular->removeTab(0);
    for (const std::string& name : series) tc_regular->addTab(QString::fromStdString(name));
    tc_regular->addTab("取值汇总");
    tc_regular->setCurrentIndex(0);
    tc_regular->updateGeometry();  // a tab bar not yet shown does not ask for its new height itself
    sg_loadzb->top_record = 1;
    sg_loadzb->scroll_x = 0;
    set_scroll_ranges();
    DrawIndicatorTable();
}

void Tf_zh::set_scroll_ranges() {
    const QSignalBlocker quiet_v(sb_loadzb_v);
    const QSignalBlocker quiet_h(sb_loadzb_h);
    sb_loadzb_v->setRange(1, std::max(1, builder_->loadallinfo().count));
    sb_loadzb_v->setPageStep(10);
    sb_loadzb_v->setValue(std::max(1, sg_loadzb->top_record));
    // A table that fits its place (10 pixels free on each side) has nothing
    // to scroll sideways: no bar that scrolls nothing (取值显示 takes the
    // room, so a table that fits fills its place).
    const bool wider = sg_loadzb->total_width > i_loadzb->width() - 20;
    sb_loadzb_h->setRange(1, wider ? std::max(1, sg_loadzb->total_width - i_loadzb->width() + 30) : 1);
    sb_loadzb_h->setSingleStep(10);
    sb_loadzb_h->setPageStep(50);
    if (!wider && sg_loadzb->scroll_x != 0) {
        sg_loadzb->scroll_x = 0;
        DrawIndicatorTable();
    }
    if (sb_loadzb_h->isVisibleTo(sb_loadzb_h->parentWidget()) != wider) sb_loadzb_h->setVisible(wider);
}

void Tf_zh::DrawIndicatorTable() {
    // A table out of sight is drawn when it shows (eventFilter): start-up's
    // messages would otherwise draw it four times for nobody.
    if (!i_loadzb->isVisible()) return;
    const int w = i_loadzb->width(), h = i_loadzb->height();
    int least = 0;
    i_loadzb->paint_with([&](canvas& c) {
        draw_indicator_table(*sg_loadzb, builder_->loadzbinfo(), builder_->loadallinfo(), c,
                             {10, 10, std::max(10, w - 10), std::max(10, h - 10)});
        std::vector<std::string> names;
        for (std::int32_t k = 0; k < builder_->loadzbinfo().count; ++k)
            names.push_back(builder_->loadzbinfo().entries[static_cast<std::size_t>(k)].name);
        for (const std::int32_t width : indicator_table_widths(0, names, [&](std::string_view t) { return c.text_width(t); }, 0))
            least += width;
    });
    // The table at its least, 取值显示 and 容错 included, in view with its
    // margins: the row gives the condition pages that much.
    if (const int wanted = least + 20 + 2; i_loadzb->minimumWidth() != wanted) i_loadzb->setMinimumWidth(wanted);
}

void Tf_zh::fit_settings_width() {
    // As wide as the group needs, its bar and the area's frame, and no wider:
    // nothing of the group is cut sideways (the area scrolls only up and
    // down), and the rest of the row is the condition pages' and the list's.
    QWidget* group = settings_->widget();
    const int wanted = group->minimumSizeHint().width() + settings_->verticalScrollBar()->sizeHint().width() +
                       2 * settings_->frameWidth();
    if (settings_->minimumWidth() != wanted || settings_->maximumWidth() != wanted) settings_->setFixedWidth(wanted);
}

bool Tf_zh::eventFilter(QObject* watched, QEvent* event) {
    if (settings_ != nullptr && watched == settings_->widget() &&
        (event->type() == QEvent::LayoutRequest || event->type() == QEvent::FontChange ||
         event->type() == QEvent::StyleChange))
        fit_settings_width();
    if (Memo1 != nullptr && watched == Memo1->viewport() && event->type() == QEvent::Resize) fit_hint_height();
    if (sg_zqresult != nullptr && event->type() == QEvent::Resize &&
        (watched == sg_zqresult->parentWidget() || watched == parentWidget()))
        fit_result_list_width();
    if (watched == i_loadzb && (event->type() == QEvent::Resize || event->type() == QEvent::Show)) {
        DrawIndicatorTable();
        set_scroll_ranges();
    }
    return module_window::eventFilter(watched, event);
}

void Tf_zh::i_loadzbMouseDown(point_i at) {
    const indicator_table_hit hit = indicator_table_cell(*sg_loadzb, builder_->loadallinfo(), at);
    if (hit.entry < 0) return;
    play_sound_async("sound\\start.wav");
    tloadzbinfo_data& e = builder_->loadzbinfo().entries[static_cast<std::size_t>(hit.entry)];
    switch (hit.column) {
        case column_selected: e.selected = static_cast<std::uint8_t>(e.selected != 0 ? 0 : 1); break;
        case column_name: common_page->analyse_indicator(hit.entry); break;
        case column_pick: pick_values(hit.entry); break;
        case column_values: common_page->type_values(hit.entry); break;
        case column_tolerant: e.tolerant = static_cast<std::uint8_t>(e.tolerant != 0 ? 0 : 1); break;
        default: break;
    }
    DrawIndicatorTable();
}

void Tf_zh::pick_values(std::int32_t entry) {
    tloadzbinfo_data& e = builder_->loadzbinfo().entries[static_cast<std::size_t>(entry)];
    if (working_draw_data.RecordCount() > 0) working_draw_data.Last();
    std::int32_t lowest = 0, highest = 0;
    try {
        if (!indicator_history_range(e.code, lowest, highest)) {
            notify("指标(" + e.name + ")有误，不能取值。");
            return;
        }
    } catch (const error& failure) {
        notify("指标(" + e.name + ")有误，不能取值：" + failure.what());
        return;
    }
    if (f_zbpxz != nullptr && f_zbpxz->isVisible()) f_zbpxz->close();
    if (e.value_count > 0 && (e.values[0] < lowest || e.values[static_cast<std::size_t>(e.value_count - 1)] > highest)) {
        lowest = 0;
        highest = 2000;
    }
    Tf_getchoiceextend_plus& dialog = value_choice_dialog();
    dialog.zb_code = e.code;
    dialog.e_zbmm->setText(QString::fromStdString(e.name));
    dialog.setWindowTitle(QString::fromStdString(e.name + "(取值选择)"));
    dialog.SetValueRange(lowest, highest);
    for (std::int32_t k = 0; k < e.value_count; ++k) dialog.set_ticked(e.values[static_cast<std::size_t>(k)], true);
    dialog.cb_selfzbrc->hide();
    const int result = dialog.exec();
    dialog.cb_selfzbrc->show();
    if (result != 1) return;
    std::vector<std::int32_t> values = dialog.ticked_values();
    std::sort(values.begin(), values.end());
    values.resize(std::min<std::size_t>(values.size(), max_condition_values));
    // judged as the same row of 自定义指标 would be: a refusal leaves the values as they were
    if (!common_values_accepted_told(e.name, e.code, values)) return;
    std::fill(e.values.begin(), e.values.end(), 0);
    std::copy(values.begin(), values.end(), e.values.begin());
    e.value_count = static_cast<std::int32_t>(values.size());
}

void Tf_zh::tc_regularChange(int index) {
    const QString caption = tc_regular->tabText(index);
    const tloadallinfo& all = builder_->loadallinfo();
    for (std::int32_t r = 0; r < all.count; ++r) {
        const tloadallinfo_data& row = all.rows[static_cast<std::size_t>(r)];
        if (row.kind < 0 && QString::fromStdString(row.name) == caption) {
            sb_loadzb_v->setValue(r + 1);
            return;
        }
    }
}

void Tf_zh::sb_loadzb_vChange(int position) {
    sg_loadzb->top_record = position;
    DrawIndicatorTable();
}

void Tf_zh::sb_loadzb_hChange(int position) {
    sg_loadzb->scroll_x = position;
    DrawIndicatorTable();
}

void Tf_zh::RefreshSelfzbList() {
    ensure_built();
    ts_zh_selfzb->reload();
}

bool Tf_zh::addforselfzb(const std::string& code, const std::string& caption) {
    ensure_built();
    return ts_zh_selfzb->addforselfzb(code, caption);
}

bool Tf_zh::addforfqselfzb(const std::string& code, const std::string& caption) {
    ensure_built();
    return ts_zh_selfzb->addforfqselfzb(code, caption);
}

filter_settings Tf_zh::current_settings() const {
    filter_settings s;
    s.type = rb_zx->isChecked() ? bet_type::zx : rb_z6->isChecked() ? bet_type::z6 : rb_z3->isChecked() ? bet_type::z3 : bet_type::dx;
    s.tolerance_limit = cb_rcnumlimit->isChecked();
    s.tolerance_from = combo_rcnum_from->currentText().toStdString();
    s.tolerance_to = combo_rcnum_to->currentText().toStdString();
    s.issue = cb_glqh->currentText().toStdString();
    s.no_history = cb_nothistory->isChecked();
    s.not_equal_distance = cb_notequaldist->isChecked();
    s.no_special_consecutive = cb_specnext->isChecked();
    return s;
}

void Tf_zh::b_filterClick() {
    if (cb_jxzh->isChecked())
        run_random_bets();
    else
        run_filter(false);
}
void Tf_zh::b_contfilterClick() { run_filter(true); }

run_status Tf_zh::run_filter(bool from_list) {
    if (running_) return run_status::refused;
    // Every check and question of the run is answered before the wait window
    // exists: a message never opens under it.
    mark_run_settings();
    prepared_run ready = builder_->prepare_run(current_settings(), from_list);
    if (!ready) return run_not_done(ready.status());
    return run_with_wait([&](const run_observer& observer) { return builder_->execute_run(ready, observer); }, true);
}

void Tf_zh::mark_run_settings() {
    // The run refuses these texts with its own message; the box is marked too.
    const std::optional<tolerance_fault> fault = tolerance_refusal(current_settings());
    mark_box(combo_rcnum_from, fault && fault->from ? QString::fromStdString(fault->message) : QString());
    mark_box(combo_rcnum_to, fault && fault->to ? QString::fromStdString(fault->message) : QString());
    mark_box(cb_glqh, QString::fromStdString(judging_issue_refusal(cb_glqh->currentText().toStdString())));
}

run_status Tf_zh::run_not_done(run_status status) {
    if (status == run_status::prediction_removed) change_broadcast.BroadcastMessage(WM_DATACHANGED);
    // The list below stays as it was; the caption says it is not this run's.
    const std::string count = std::to_string(combination_count);
    const std::string earlier = combination_count > 0 ? "，列表仍是上次的结果（共" + count + "注）" : "";
    const std::string what = status == run_status::stopped ? "过滤已停止" : "本次过滤未进行";
    l_zhgl_tzresult->setText(QString::fromStdString("投注结果：" + what + earlier));
    return status;
}

run_status Tf_zh::run_with_wait(const std::function<run_outcome(const run_observer&)>& job, bool judged_conditions) {
    if (running_) return run_status::refused;
    running_ = true;
    // On the runner's worker: the wait window with its 停止 shows at once and
    // is the only window taking input, so nothing reads the cut history.
    run_outcome o;
    try {
        o = run_observed_job(long_work::regular_filter, "正在过滤中，请稍候...", job).value_or(run_outcome{run_status::stopped});
    } catch (const error& e) {
        running_ = false;
        notify(e.what());
        return run_not_done(run_status::refused);
    }
    running_ = false;
    if (o.status != run_status::completed) return run_not_done(o.status);
    show_page(ShowResultPage(*builder_));
    play_sound_async("sound\\chimes.wav");
    l_zhgl_tzresult->setText(QString::fromStdString(run_count_message(o.count, o.elapsed)));
    if (!judged_conditions) return o.status;
    // 共0注 never without the rows that left no ticket named
    if (combination_count == 0) name_unmeetable_rows(setting_change::run_found_none);
    tjlq.Advance();
    tjlq_game = current_game;
    try {
        // A read-only run writes nothing below the program folder.
        if (!read_only()) SaveConditionSet(history_set_file(tjlq.current()));
    } catch (const error& e) {
        notify(e.what());
    }
    return o.status;
}

void Tf_zh::show_page(const result_page_view& view) {
    result_model->show_page(view);
    // 继续过滤 filters the list: an empty one (cleared, after a game change or
    // a run that left nothing) gives it nothing to take.
    b_contfilter->setEnabled(combination_count > 0);
    // Each column as wide as its caption or the widest text it shows, no
    // wider: 序号 as the page's last "第N条", a number as "0" or "00", so
    // that a ticket shows whole in the least window.
    const QFontMetrics metrics(sg_zqresult->font());
    QHeaderView* header = sg_zqresult->horizontalHeader();
    const int positions = std::clamp(position_count, 0, 7);
    const int margin = 2 * sg_zqresult->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, sg_zqresult) + 10;
    const auto fit = [&](int column, const QString& widest) {
        // (the caption with a little air, as the header's own hint has none)
        sg_zqresult->setColumnWidth(column, std::max(header->sectionSizeHint(column) + 4, metrics.horizontalAdvance(widest) + margin));
    };
    fit(0, QString("第%1条").arg(std::max(view.last, 1)));
    for (int c = 1; c <= positions; ++c) fit(c, main_max > 9 ? "00" : "0");
    // The prize column follows the numbers: after a game with more numbers
    // it would keep a number column's width and cut its caption.
    const QString prize = QString::fromStdString(prize_status_text(hit_status_base + 9));
    fit(positions + 1, metrics.horizontalAdvance(prize) > metrics.horizontalAdvance("单选中奖") ? prize : QString("单选中奖"));
    l_zh_pageinfo->setText(QString::fromStdString(view.page_label));
    fit_result_list_width();
}

void Tf_zh::fit_result_list_width() {
    // The list as wide as its columns (中奖情况 after 对奖 included), taken
    // from what the condition pages can spare beyond a width they can be used
    // in; in a window without such room it keeps a small width of its own,
    // grows with the window and scrolls inside itself.
    QWidget* body = sg_zqresult->parentWidget();
    auto* row = body != nullptr ? qobject_cast<QBoxLayout*>(body->layout()) : nullptr;
    if (row == nullptr || row->count() < 3) return;
    if (settings_ != nullptr) fit_settings_width();
    int columns = 0;
    for (int c = 0; c < result_model->columnCount(); ++c)
        if (!sg_zqresult->isColumnHidden(c)) columns += sg_zqresult->columnWidth(c);
    const int wanted = columns + 2 * sg_zqresult->frameWidth() + sg_zqresult->verticalScrollBar()->sizeHint().width();
    const QMargins m = row->contentsMargins();
    // The room is what the window shows of the page, not the page's own width:
    // a list once widened would otherwise hold the page wide after a narrower
    // condition page came in front, and the window would scroll sideways.
    int shown = body->width();
    auto* viewport = parentWidget();
    auto* area = viewport != nullptr ? qobject_cast<QScrollArea*>(viewport->parentWidget()) : nullptr;
    // (less room for the area's vertical bar, shown or not: the room does not
    // then swing as the bar comes and goes)
    if (area != nullptr && area->widget() == this)
        shown = std::min(shown, area->maximumViewportSize().width() - area->verticalScrollBar()->sizeHint().width() -
                                    (width() - body->width()));
    // The settings column as the rows stand (the range on one line or two):
    // one line only where it leaves the list its columns, as the settings
    // have what the list and the condition pages leave.
    const auto settle = [&](bool one_line) {
        lay_rows_for(shown, one_line);
        if (settings_ != nullptr && settings_->widget()->layout() != nullptr) {
            settings_->widget()->layout()->invalidate();
            fit_settings_width();
        }
        return shown - m.left() - m.right() - 2 * row->spacing() - row->itemAt(1)->minimumSize().width();
    };
    const int glyph = fontMetrics().horizontalAdvance(QStringLiteral("字"));
    const auto pages_least = [&] { return std::max(row->itemAt(0)->minimumSize().width(), 28 * glyph); };
    int available = settle(true);
    if (available - pages_least() < wanted) available = settle(false);
    // A ticket first: 序号 and every number of it in view, its own bar beside
    // it. The condition pages keep the width they need; what they can spare
    // beyond room for a condition's line goes to the rest of the list
    // (中奖情况 after 对奖).
    int ticket = 2 * sg_zqresult->frameWidth() + sg_zqresult->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c <= std::clamp(position_count, 0, 7) && c < result_model->columnCount(); ++c)
        if (!sg_zqresult->isColumnHidden(c)) ticket += sg_zqresult->columnWidth(c);
    const int pages = pages_least();
    sg_zqresult->setMinimumWidth(std::max(ticket, std::min(wanted, available - pages)));
}

void Tf_zh::lay_rows_for(int shown, bool one_line_allowed) {
    // Where the window shows room for them (a screen of 1280x800 and more),
    // the tolerance range, the page buttons and 自定义指标's commands stand
    // in one line each; in a smaller one they stack so that the row leaves
    // the condition pages and a whole ticket their room.
    const bool roomy = one_line_allowed && shown >= 80 * fontMetrics().horizontalAdvance(QStringLiteral("字"));
    lay_in_rows(page_buttons_, {b_zh_firstpage, b_zh_priorpage, b_zh_nextpage, b_zh_lastpage}, roomy ? 4 : 2);
    ts_zh_selfzb->lay_buttons(roomy);
    const int index = tolerance_->indexOf(combo_rcnum_to);
    int row = 0, column = 0, rows = 0, columns = 0;
    tolerance_->getItemPosition(index, &row, &column, &rows, &columns);
    if ((row == 0) != roomy) {
        tolerance_->removeWidget(tolerance_label_);
        tolerance_->removeWidget(combo_rcnum_to);
        tolerance_->addWidget(tolerance_label_, roomy ? 0 : 1, roomy ? 2 : 1);
        tolerance_->addWidget(combo_rcnum_to, roomy ? 0 : 2, roomy ? 3 : 1);
        tolerance_->setColumnStretch(2, roomy ? 0 : 1);
        tolerance_->setColumnStretch(4, roomy ? 1 : 0);
        for (QWidget* w : {static_cast<QWidget*>(cb_jxzh), static_cast<QWidget*>(me_jxzh), static_cast<QWidget*>(random_unit_)})
            random_row_->removeWidget(w);
        random_row_->addWidget(cb_jxzh, 0, 0, 1, roomy ? 1 : 3);
        random_row_->addWidget(me_jxzh, roomy ? 0 : 1, roomy ? 1 : 0);
        random_row_->addWidget(random_unit_, roomy ? 0 : 1, roomy ? 2 : 1);
    }
}

void Tf_zh::n_clearpredictClick() {
    if (clear_prediction_row()) change_broadcast.BroadcastMessage(WM_DATACHANGED);
}

void Tf_zh::n_zq_clearzhClick() {
    show_page(clear_result_list(*builder_));
    l_zhgl_tzresult->setText(QString::fromStdString(result_count_label(0)));
}

void Tf_zh::N1Click() {
    const QString name = QFileDialog::getSaveFileName(this, "保存组号结果", QDir::currentPath(), "组号结果文件(*.txt)");
    if (name.isEmpty()) return;
    try {
        save_bet_list(name.toStdString());
    } catch (const error& e) {
        notify(e.what());
    }
}

void Tf_zh::N2Click() {
    const QString name = QFileDialog::getOpenFileName(this, "打开组号结果存储文件", QDir::currentPath(), "组号结果文件(*.txt)");
    if (name.isEmpty()) return;
    try {
        if (!load_bet_list(*builder_, name.toStdString())) return;
    } catch (const error& e) {
        notify(e.what());
        return;
    }
    show_new_result_list();
}

void Tf_zh::show_new_result_list() {
    l_zhgl_tzresult->setText(QString::fromStdString(result_count_label(combination_count)));
    show_page(ShowResultPage(*builder_));
    play_sound_async("sound\\chimes.wav");
}

}  // namespace luvaro
