#include "dankill/ui/tf_tdsh.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSplitter>
#include <QStringListModel>
#include <QMenu>
#include <QMessageBox>
#include <QStyledItemDelegate>
#include <QTextCursor>
#include <QTimer>
#include <QPainter>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <limits>

#include "analysis/ui/tf_fzsr.h"
#include "controls/ui/qt_canvas.h"
#include "dankill/dankill_order.h"
#include "dankill/dankill_paint.h"
#include "dankill/ui/tdsh_handover.h"
#include "dankill/ui/tf_fazh.h"
#include "dankill/dankill_stats.h"
#include "dankill/kill_value_sets.h"
#include "dankill/ui/tf_tdsh_tj.h"
#include "data/data_globals.h"
#include "indicators/formula_check.h"
#include "platform/errors.h"
#include "platform/fault_notice.h"
#include "platform/notifier.h"
#include "platform/ui/tf_formwait.h"
#include "platform/ui/page_tabs.h"
#include "platform/ui/typed_box.h"
#include "shell/shell_globals.h"
#include "shell/user_config.h"

namespace luvaro {

Tf_tdsh* f_tdsh = nullptr;

// ---------------------------------------------------------------- grid model

namespace {

// Paints every cell through the panel's painter on an image the cell's size.
class dankill_cell_delegate final : public QStyledItemDelegate {
public:
    dankill_cell_delegate(panel_kind p, std::function<bool()> pair_mode, QObject* parent)
        : QStyledItemDelegate(parent), kind_(p), pair_mode_(std::move(pair_mode)) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const auto* model = qobject_cast<const dankill_grid_model*>(index.model());
        const QRect r = option.rect;
        if (model == nullptr || r.width() <= 0 || r.height() <= 0) return;
        qt_canvas c(r.width(), r.height());
        paint_dankill_cell(c, rect_i{0, 0, r.width(), r.height()}, kind_, model->grid(), index.row(), index.column(),
                           pair_mode_ && pair_mode_());
        painter->drawImage(r.topLeft(), c.image());
    }

private:
    panel_kind kind_;
    std::function<bool()> pair_mode_;
};

}  // namespace

void dankill_grid_model::show_grid(grid_model grid) {
    beginResetModel();
    grid_ = std::move(grid);
    endResetModel();
}

int dankill_grid_model::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : grid_.rows; }
int dankill_grid_model::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : grid_.cols; }

QVariant dankill_grid_model::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= grid_.rows || index.column() >= grid_.cols) return {};
    if (role == Qt::DisplayRole) return QString::fromStdString(grid_.at(index.row(), index.column()));
    return {};
}

namespace {

struct panel_look {
    const char* caption;
    const char* count_label;
    int max_count;  // ddtj: by the base type
    const char* initial_count;
    const char* selector_label;
    const char* list_label;  // empty for ddtj
    const char* hint_word;
    const char* save_caption;
    int settings_at;  // the first of the panel's boxes in tdsh_panel_settings
};

constexpr std::array<panel_look, panel_count> looks{{
    {"不定位杀号", "可用杀号公式个数", 60, "5", "杀号公式序号", "杀号列表", "杀号", "导出杀号数据", 0},
    {"蓝码杀号", "可用杀号公式个数", 60, "10", "杀号公式序号", "杀号列表", "杀号", "导出杀号数据", 6},
    {"不定位定胆", "可用定胆公式个数", 15, "5", "定胆公式序号", "定胆列表", "定胆", "导出定胆数据", 3},
    {"副区定胆", "可用提胆公式个数", 10, "2", "提胆公式序号", "提胆列表", "定胆", "导出定胆数据", 9},
    {"红码杀尾", "可用杀尾公式个数", 30, "5", "杀尾公式序号", "提胆列表", "杀尾", "导出杀号数据", 12},
    {"大底推荐", "可用公式个数", 1000, "50", "大底公式序号", "", "大底数据", "导出大底数据", 18},
    {"形态及常用指标荐杀", "公式个数", 100, "10", "杀号公式序号", "杀号列表", "杀号", "导出杀号数据", 15},
    {"自定义杀", "可用杀值公式个数", 100, "5", "杀值公式序号", "杀值列表", "杀值", "导出杀值数据", 20},
}};

// What the memo says while no row of a run is chosen.
QString memo_hint(const panel_look& lk) {
    return QString::fromUtf8("单击上面表格中的某一行，在这里便可显示相\n应期的%1列表。单击预测期一行，便可显示\n对未来的%1情况。")
        .arg(QString::fromUtf8(lk.hint_word));
}


const panel_look& look_of(panel_kind p) { return looks[static_cast<std::size_t>(p)]; }

QString name_of(panel_kind p, const char* suffix) {
    return QString("%1_%2").arg(QString::fromLatin1(panel_name(p)), QString::fromLatin1(suffix));
}

void fill_numbers(QComboBox* box, int from, int to) {
    QStringList items;
    items.reserve(to - from + 1);
    for (int i = from; i <= to; ++i) items << QString::number(i);
    box->clear();
    box->addItems(items);
}

int max_count_of(const dankill_panel& pn) {
    if (pn.kind == panel_kind::ddtj) return ddtj_base(pn.cb_ddtj_style->currentIndex()).count;
    return look_of(pn.kind).max_count;
}


}  // namespace

// ---------------------------------------------------------------- the window

Tf_tdsh::Tf_tdsh(QWidget* parent, build_time when)
    : module_window("定胆杀号", {WM_DATACHANGED, WM_GAMECHANGED, WM_SETTINGSLOADED}, parent) {
    setObjectName("f_tdsh");
    setWindowTitle("提胆与杀号");
    f_tdsh = this;
    notice_label()->hide();
    if (when == build_time::now) build_content();
    // Panels not built yet read the schemes when they are.
    reload_dan_kill_schemes = [this] {
        if (built_) LoadSchemes();
    };
}

Tf_tdsh::~Tf_tdsh() {
    reload_dan_kill_schemes = nullptr;
    if (f_tdsh == this) f_tdsh = nullptr;
}

void Tf_tdsh::build_content() {
    built_ = true;
    loading_ = true;
    pc_tdsh = new QTabWidget(this);
    pc_tdsh->setObjectName("pc_tdsh");
    layout()->addWidget(pc_tdsh);
    for (int i = 0; i < panel_count; ++i) {
        build_panel(static_cast<panel_kind>(i));
        page_built();
    }
    // 红码杀尾 and 大底推荐 are whole panels that no command shows.
    show_page_tab(*pc_tdsh, static_cast<int>(panel_kind::hmsw), false);
    show_page_tab(*pc_tdsh, static_cast<int>(panel_kind::ddtj), false);
    apply_game_rule();
    apply_game_shapes();
    LoadSchemes();
    page_built();
    // The boxes as the user left them; the base recommendation's count is 50 after a load.
    apply_panel_settings();
    loading_ = true;
    fill_start_issues();
    page_built();
    pc_tdsh->setCurrentIndex(static_cast<int>(panel_kind::hmsh));
    connect(pc_tdsh, &QTabWidget::currentChanged, this, [this](int index) {
        if (index >= 0 && isVisible()) request_run(static_cast<panel_kind>(index));
    });
    loading_ = false;
    // Built while the page shows: the panels show with it.
    if (isVisible()) pc_tdsh->show();
    settle_built_pages();
}

void Tf_tdsh::build_before_showing() {
    build_with_points([this] { ensure_built(); });
}

void Tf_tdsh::build_panel(panel_kind p) {
    dankill_panel& pn = panel(p);
    const panel_look& lk = look_of(p);
    pn.kind = p;
    pn.sheet = new QWidget;
    pn.sheet->setObjectName(QString("ts_%1").arg(QString::fromLatin1(panel_name(p))));
    pc_tdsh->addTab(pn.sheet, QString::fromUtf8(lk.caption));

    auto* outer = new QVBoxLayout(pn.sheet);
    auto* controls = new QGridLayout;
    outer->addLayout(controls);
    pn.command_row = new QHBoxLayout;
    pn.command_row->addStretch(1);
    outer->addLayout(pn.command_row);
    auto label = [&](const char* text) { return new QLabel(QString::fromUtf8(text), pn.sheet); };
    auto combo = [&](const char* suffix, bool editable) {
        auto* c = new QComboBox(pn.sheet);
        c->setObjectName("cb_" + name_of(p, suffix));
        c->setEditable(editable);
        c->setMaxVisibleItems(20);
        return c;
    };

    pn.cb_fa = combo("fa", false);
    for (const char* s : {"方案一", "方案二", "方案三", "方案四", "方案五", "方案六", "方案七", "方案八", "方案九", "方案十"})
        pn.cb_fa->addItem(QString::fromUtf8(s));
    pn.cb_gsgs = combo("gsgs", true);
    pn.cb_shgs = combo(p == panel_kind::hmtd || p == panel_kind::fqtd ? "tdgs" : p == panel_kind::ddtj ? "ddgs" : "shgs", true);
    pn.cb_qsq = combo("qsq", true);
    pn.cb_qsq->setMinimumContentsLength(10);
    // A typed issue is looked up, never added to the shared list.
    pn.cb_qsq->setInsertPolicy(QComboBox::NoInsert);
    if (start_issues_ == nullptr) start_issues_ = new QStringListModel(this);
    pn.cb_qsq->setModel(start_issues_);
    // the bounds of the two counts follow the page (and the base of 定胆统计)
    declare_text_box(pn.cb_gsgs, "公式个数：1到本页上限的整数");
    declare_text_box(pn.cb_shgs, "公式序号：1到本页上限的整数");
    declare_text_box(pn.cb_qsq, "期号");
    if (p != panel_kind::ddtj) {
        pn.cb_lbxs = combo("lbxs", false);
        pn.cb_lbxs->addItems({"常规显示", "按频率从低到高", "按频率从高到低"});
    } else {
        pn.cb_ddtj_style = new QComboBox(pn.sheet);
        pn.cb_ddtj_style->setObjectName("cb_ddtj_style");
        for (int t = 0; t < ddtj_base_type_count; ++t) pn.cb_ddtj_style->addItem(QString::fromUtf8(ddtj_base(t).text));
    }
    if (p == panel_kind::ddtj) fill_numbers(pn.cb_gsgs, 1, ddtj_base(0).count);
    else fill_numbers(pn.cb_gsgs, 1, lk.max_count);
    pn.cb_gsgs->setEditText(QString::fromLatin1(lk.initial_count));
    refill_selector(pn);

    pn.e_formula = new QLineEdit(pn.sheet);
    pn.e_formula->setObjectName("e_" + QString::fromLatin1(panel_name(p)));
    declare_text_box(pn.e_formula, "公式");
    auto button = [&](const char* suffix, const char* text) {
        auto* b = new QPushButton(QString::fromUtf8(text), pn.sheet);
        b->setObjectName("b_" + name_of(p, suffix));
        return b;
    };
    pn.b_start = button("start", "开始分析");
    pn.b_save = button("save", "确认修改");
    pn.b_fzsr = button("fzsr", "辅助输入");
    pn.b_more = button("more", "更多操作");
    if (p != panel_kind::xtjs) {
        pn.b_gsss = button("gsss", "单个公式搜索");
        pn.b_rebuildfa = button("rebuildfa", "优化当前方案");
    }
    // The panels whose menus work on their own grid wait for a first run;
    // the extra-number and tail panels offer theirs from the start.
    pn.b_more->setEnabled(p == panel_kind::lmsh || p == panel_kind::fqtd || p == panel_kind::hmsw);
    if (p == panel_kind::selfsh) pn.b_start->hide();  // the selfsh panel runs once a kill set is loaded

    int col = 0;
    controls->addWidget(label("当前方案"), 0, col++);
    controls->addWidget(pn.cb_fa, 0, col++);
    controls->addWidget(label(lk.count_label), 0, col++);
    controls->addWidget(pn.cb_gsgs, 0, col++);
    controls->addWidget(label("起始期"), 0, col++);
    controls->addWidget(pn.cb_qsq, 0, col++);
    controls->addWidget(label(p == panel_kind::ddtj ? "大底类型" : lk.list_label), 0, col++);
    controls->addWidget(p == panel_kind::ddtj ? pn.cb_ddtj_style : pn.cb_lbxs, 0, col++);
    controls->addWidget(pn.b_start, 0, col++);
    controls->setColumnStretch(col, 1);
    // The formula's row is a row of its own, not on the columns of the one
    // above: on them its five buttons made the page wider than the least
    // window, and the grid's bar and the hint beside it lay past its edge.
    auto* formula_row = new QHBoxLayout;
    formula_row->addWidget(label(lk.selector_label));
    formula_row->addWidget(pn.cb_shgs);
    formula_row->addWidget(pn.e_formula, 1);
    for (QPushButton* b : {pn.b_save, pn.b_fzsr, pn.b_more, pn.b_gsss, pn.b_rebuildfa})
        if (b != nullptr) formula_row->addWidget(b);
    controls->addLayout(formula_row, 1, 0, 1, col + 1);

    if (p == panel_kind::xtjs) {
        auto* box = new QGroupBox(QString::fromUtf8("形态选择"), pn.sheet);
        auto* grid = new QGridLayout(box);
        pn.shapes = new QButtonGroup(box);
        for (int i = 0; i < xtjs_shape_count; ++i) {
            auto* rb = new QRadioButton(QString::fromUtf8(xtjs_shape(i).caption), box);
            rb->setObjectName(QString::fromLatin1(xtjs_shape(i).radio));
            pn.shapes->addButton(rb, i);
            grid->addWidget(rb, i / 8, i % 8);
        }
        auto* zb = new QRadioButton(QString::fromUtf8("常用指标及定位杀"), box);
        zb->setObjectName("rb_xtjs_zb");
        pn.shapes->addButton(zb, xtjs_zb_mode);
        pn.combo_xtjs_zb = new QComboBox(box);
        pn.combo_xtjs_zb->setObjectName("combo_xtjs_zb");
        pn.b_xtjs_zbchoose = new QPushButton(QString::fromUtf8("编辑"), box);
        pn.b_xtjs_zbchoose->setObjectName("b_xtjs_zbchoose");
        auto* two = new QRadioButton(QString::fromUtf8("二码"), box);
        two->setObjectName("rb_xtjs_2m");
        pn.shapes->addButton(two, xtjs_2m_mode);
        pn.combo_xtjs_2m = new QComboBox(box);
        pn.combo_xtjs_2m->setObjectName("combo_xtjs_2m");
        for (const char* t : two_code_texts) pn.combo_xtjs_2m->addItem(QString::fromUtf8(t));
        // the shapes in three rows of eight: in two of twelve the page was wider than the least window
        grid->addWidget(zb, 3, 0, 1, 2);
        grid->addWidget(pn.combo_xtjs_zb, 3, 2, 1, 3);
        grid->addWidget(pn.b_xtjs_zbchoose, 3, 5);
        grid->addWidget(two, 3, 6);
        grid->addWidget(pn.combo_xtjs_2m, 3, 7, 1, 1);
        pn.shapes->button(0)->setChecked(true);
        outer->addWidget(box);
        try {
            fill_common_indicators(load_xtjs_zb_list());
        } catch (const error& e) {
            notify(e.what());
        }
        auto shape_changed = [this] {
            if (loading_) return;
            LoadShapeSchemes();
            request_run(panel_kind::xtjs);
        };
        // Each combo serves only its own choice.
        auto enable_combos = [this] {
            dankill_panel& q = panel(panel_kind::xtjs);
            q.combo_xtjs_zb->setEnabled(q.shapes->checkedId() == xtjs_zb_mode);
            q.combo_xtjs_2m->setEnabled(q.shapes->checkedId() == xtjs_2m_mode);
        };
        enable_combos();
        connect(pn.shapes, &QButtonGroup::idToggled, this, [shape_changed, enable_combos](int, bool on) {
            if (!on) return;
            enable_combos();
            shape_changed();
        });
        connect(pn.b_xtjs_zbchoose, &QPushButton::clicked, this, [this] { edit_common_indicators(); });
        connect(pn.combo_xtjs_zb, &QComboBox::activated, this, [this, shape_changed] {
            if (panel(panel_kind::xtjs).shapes->checkedId() == xtjs_zb_mode) shape_changed();
        });
        connect(pn.combo_xtjs_2m, &QComboBox::activated, this, [this, shape_changed] {
            if (panel(panel_kind::xtjs).shapes->checkedId() == xtjs_2m_mode) shape_changed();
        });
    }
    if (p == panel_kind::selfsh) {
        auto* row = new QHBoxLayout;
        auto edit = [&](const char* object) {
            auto* e = new QLineEdit(pn.sheet);
            e->setObjectName(QString::fromLatin1(object));
            e->setReadOnly(true);
            return e;
        };
        pn.e_selfsh_zb = edit("e_selfsh_zb");
        pn.e_selfsh_zb_caption = edit("e_selfsh_zb_caption");
        pn.e_qzfrom = edit("e_qzfrom");
        pn.e_qzto = edit("e_qzto");
        row->addWidget(label("指标代码"));
        row->addWidget(pn.e_selfsh_zb);
        row->addWidget(label("指标名称"));
        row->addWidget(pn.e_selfsh_zb_caption);
        outer->addLayout(row);
        // the range and the commands below the indicator: in one row the page
        // was wider than the least window
        row = new QHBoxLayout;
        row->addWidget(pn.e_qzfrom);
        row->addWidget(label("<=指标取值范围<="));
        row->addWidget(pn.e_qzto);
        pn.e_qzfrom->setMaximumWidth(80);
        pn.e_qzto->setMaximumWidth(80);
        // Nothing to store, run or sort before a kill set is loaded.
        pn.b_selfsh_load = new QPushButton(QString::fromUtf8("载入指标杀值"), pn.sheet);
        pn.b_selfsh_load->setObjectName("b_selfsh_load");
        pn.b_selfgs_gene = new QPushButton(QString::fromUtf8("产生指标杀值"), pn.sheet);
        pn.b_selfgs_gene->setObjectName("b_selfgs_gene");
        pn.b_selfgs_gene->setEnabled(false);
        pn.b_save->setEnabled(false);
        row->addWidget(pn.b_selfsh_load);
        row->addWidget(pn.b_selfgs_gene);
        row->addStretch(1);
        outer->addLayout(row);
        connect(pn.b_selfsh_load, &QPushButton::clicked, this, [this] {
            QFileDialog dialog(this, QString::fromUtf8("打开自定义杀号存储文件"),
                               QString::fromStdString(program_file("save\\tdsh")), QString::fromUtf8("自定义杀号(*.scs)"));
            dialog.setFileMode(QFileDialog::ExistingFile);
            dialog.setOption(QFileDialog::DontUseNativeDialog);
            if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
                load_kill_set(dialog.selectedFiles().first().toStdString());
        });
        connect(pn.b_selfgs_gene, &QPushButton::clicked, this, [this] {
            dankill_panel& q = panel(panel_kind::selfsh);
            q.cb_shgs->setEditText("1");
            show_formula(q);
            request_run(panel_kind::selfsh);
        });
    }
    if (p == panel_kind::hmsh) {
        pn.b_hmsh_tj = button("tj", "多期统计");
        pn.b_hmsh_dctj = button("dctj", "随机统计演绎");
        add_panel_command(pn, pn.b_hmsh_tj);
        add_panel_command(pn, pn.b_hmsh_dctj);
        connect(pn.b_hmsh_tj, &QPushButton::clicked, this, [this] { open_statistics(); });
        connect(pn.b_hmsh_dctj, &QPushButton::clicked, this, [this] { open_random_statistics(); });
    }

    auto* split = new QSplitter(Qt::Horizontal, pn.sheet);
    pn.sg = new QTableView(split);
    pn.sg->setObjectName("sg_" + QString::fromLatin1(panel_name(p)));
    pn.model = new dankill_grid_model(pn.sg);
    pn.sg->setModel(pn.model);
    pn.sg->setItemDelegate(new dankill_cell_delegate(
        p,
        [this] {
            const shape_choice c = current_shape();
            return c.mode == xtjs_2m_mode && c.two_code == 0;
        },
        pn.sg));
    pn.sg->horizontalHeader()->hide();
    pn.sg->verticalHeader()->hide();
    pn.sg->verticalHeader()->setDefaultSectionSize(QFontMetrics(pn.sg->font()).height() + 6);
    pn.sg->setEditTriggers(QAbstractItemView::NoEditTriggers);
    pn.m_hm = new QPlainTextEdit(split);
    pn.m_hm->setObjectName("m_" + name_of(p, "hm"));
    pn.m_hm->setReadOnly(true);
    pn.m_hm->setPlainText(memo_hint(lk));
    // The hint's three lines fit the memo unbroken.
    pn.m_hm->setMinimumWidth(QFontMetrics(pn.m_hm->font()).horizontalAdvance(QString::fromUtf8("应期的大底数据列表。单击预测期一行，便可显示")) + 24);
    split->addWidget(pn.sg);
    split->addWidget(pn.m_hm);
    split->setStretchFactor(0, 5);
    split->setStretchFactor(1, 1);
    outer->addWidget(split, 1);
    pn.pb = new QProgressBar(pn.sheet);
    pn.pb->setObjectName("pb_" + QString::fromLatin1(panel_name(p)));
    pn.pb->setTextVisible(false);
    pn.pb->setMaximumHeight(12);
    outer->addWidget(pn.pb);

    connect(pn.b_start, &QPushButton::clicked, this, [this, p] { request_run(p, true); });
    connect(pn.cb_fa, &QComboBox::activated, this, [this, p] {
        write_back_settings(p);
        show_formula(panel(p));
        request_run(p);
    });
    connect(pn.cb_gsgs, &QComboBox::textActivated, this, [this, p] { gsgs_changed(panel(p)); });
    connect(pn.cb_shgs, &QComboBox::textActivated, this, [this, p] { shgs_changed(panel(p)); });
    connect(pn.cb_qsq, &QComboBox::textActivated, this, [this, p] { request_run(p); });
    // An issue typed that the list lacks activates nothing: Enter runs it
    // anyway, so that the run says it is not in the history. The line edit
    // and the box both pass the key on; one run answers both.
    connect(pn.cb_qsq->lineEdit(), &QLineEdit::returnPressed, this, [this, p] {
        dankill_panel& q = panel(p);
        if (q.cb_qsq->findText(q.cb_qsq->currentText()) >= 0 || typed_issue_pending_) return;
        typed_issue_pending_ = true;
        QTimer::singleShot(0, this, [this, p] {
            typed_issue_pending_ = false;
            request_run(p);
        });
    });
    if (pn.cb_lbxs != nullptr)
        connect(pn.cb_lbxs, &QComboBox::activated, this, [this, p] {
            write_back_settings(p);
            show_formula(panel(p));
            request_run(p);
        });
    if (pn.cb_ddtj_style != nullptr)
        connect(pn.cb_ddtj_style, &QComboBox::activated, this, [this] {
            LoadDdtjSchemes();
            write_back_settings(panel_kind::ddtj);
            request_run(panel_kind::ddtj);
        });
    connect(pn.b_save, &QPushButton::clicked, this, [this, p] { store_formula(panel(p)); });
    build_menu(pn);
    wire_search_buttons(pn);
    build_collect_commands(pn);
    build_handover_commands(*this, pn);
    // Any button: a right click that opens the menu lists the row too.
    connect(pn.sg, &QAbstractItemView::pressed, this, [this, p](const QModelIndex& at) { list_row(panel(p), at.row()); });
    connect(pn.b_fzsr, &QPushButton::clicked, this, [this, p] { assist_input(panel(p)); });
}

void Tf_tdsh::build_menu(dankill_panel& pn) {
    const panel_kind p = pn.kind;
    pn.pm = new QMenu(pn.sheet);
    pn.pm->setObjectName(p == panel_kind::xtjs ? "pm1" : "pm");
    // The entries of the commands still to come stay visible but disabled.
    auto later = [&](const char* text) { pn.pm->addAction(QString::fromUtf8(text))->setEnabled(false); };
    if (p == panel_kind::xtjs) {
        connect(pn.pm->addAction(QString::fromUtf8("单个公式搜索")), &QAction::triggered, this, [this] { search_formulas(panel_kind::xtjs, false); });
        connect(pn.pm->addAction(QString::fromUtf8("优化当前方案")), &QAction::triggered, this, [this] { search_formulas(panel_kind::xtjs, true); });
        for (const char* t : {"导出杀号数据", "收集当前公式", "保存公式组", "导入公式文件",
                              "预测转至过滤", "过滤条件", "当前行频率统计"})
            later(t);
    } else {
        later("方案综合");
        later("当前行频率统计");
    }
    connect(pn.pm->addAction(QString::fromUtf8("公式按准确率排序")), &QAction::triggered, this,
            [this, p] { sort_formulas(p, false); });
    connect(pn.pm->addAction(QString::fromUtf8("公式按频率排序")), &QAction::triggered, this,
            [this, p] { sort_formulas(p, true); });
    connect(pn.pm->addAction(QString::fromUtf8("随机所有方案")), &QAction::triggered, this,
            [this, p] { randomise_all(p); });
    connect(pn.b_more, &QPushButton::pressed, this, [this, p] {
        dankill_panel& q = panel(p);
        q.pm->popup(q.b_more->mapToGlobal(QPoint(0, q.b_more->height())));
    });
    pn.sg->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(pn.sg, &QWidget::customContextMenuRequested, this, [this, p](const QPoint& at) {
        dankill_panel& q = panel(p);
        q.pm->popup(q.sg->viewport()->mapToGlobal(at));
    });
}

std::pair<std::int32_t, std::int32_t> Tf_tdsh::value_range(panel_kind p) const {
    const dankill_panel& pn = panels_[static_cast<std::size_t>(p)];
    switch (p) {
    case panel_kind::ddtj: {
        const int type = std::max(pn.cb_ddtj_style->currentIndex(), 0);
        return type == 0 ? std::pair{0, 999} : std::pair{1, ddtj_base(type).count};
    }
    case panel_kind::selfsh: return {selfsh_from, selfsh_to};
    case panel_kind::xtjs: {
        const shape_info info = ShapeInfo(current_shape(), current_game);
        return {info.lo, info.hi};
    }
    default: return dankill_value_range(p);
    }
}

void Tf_tdsh::sort_formulas(panel_kind p, bool by_frequency) {
    dankill_panel& pn = panel(p);
    const int row = pn.sg->currentIndex().isValid() ? pn.sg->currentIndex().row() : -1;
    const std::string refuse = "请先在上面图表中选中排序要依据的那一期所在行。";
    if (by_frequency && (row < 1 || row > pn.model->grid().rows - 3)) {
        notify(refuse);
        return;
    }
    const char* by = by_frequency ? "频率" : "准确率";
    QMessageBox ask(QMessageBox::Question, QString::fromUtf8("选择"),
                    QString::fromUtf8("选择\"是\"则按%1从高到低的顺序排列，选择\"否\"则按%1从低到高的顺序排列")
                        .arg(QString::fromUtf8(by)),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
    const int answer = ask.exec();
    if (answer != QMessageBox::Yes && answer != QMessageBox::No) return;
    // The order reads a fresh run; selfsh sorts by the grid its last run left.
    if (p != panel_kind::selfsh && !analyse(p, true)) return;
    const int per = formulas_per_scheme(p);
    // A count box that does not read is refused, though the order reads the
    // formulas of the grid (the box may name blank slots after them).
    if (!parse_box_integer(pn.cb_gsgs->currentText().toStdString(), 1, max_count_of(pn))) {
        refuse_count(pn);
        return;
    }
    const std::optional<std::int32_t> k =
        pn.result ? std::optional<std::int32_t>(static_cast<std::int32_t>(pn.result->values.size())) : std::nullopt;
    if (!k || *k < 1) return;
    std::vector<double> scores;
    try {
        if (by_frequency) {
            pn.sg->selectRow(row);
            // The base panel's cells hold the named numbers 000..999, whatever the base type.
            const auto [lo, hi] = p == panel_kind::ddtj ? std::pair{0, 999} : value_range(p);
            std::vector<std::string> names;
            if (p == panel_kind::xtjs && current_shape().mode < 24) names = ShapeValueNames(current_shape().mode);
            scores = frequency_scores(p, pn.model->grid(), row, *k, lo, hi, names);
        } else {
            scores = accuracy_scores(p, pn.model->grid(), *k);
        }
    } catch (const error& e) {
        notify(e.what());
        return;
    }
    reorder_scheme(formula_table(p), std::max(pn.cb_fa->currentIndex(), 0), per,
                   order_by_scores(scores, answer == QMessageBox::Yes));
    show_formula(pn);
    save_and_rerun(pn);
}

void Tf_tdsh::randomise_all(panel_kind p) {
    dankill_panel& pn = panel(p);
    const std::string caption = pc_tdsh->tabText(pc_tdsh->indexOf(pn.sheet)).toStdString();
    if (!confirm("此项操作会将" + caption + "中的10个方案都随机化，原有方案公式将被替换。是否继续？", "操作提示")) return;
    if (p == panel_kind::selfsh && !kill_set_loaded()) {
        notify("请先载入指标杀值!");
        return;
    }
    try {
        const auto [lo, hi] = value_range(p);
        randomise_schemes(formula_table(p), formulas_per_scheme(p), lo, hi, random_formula_generator());
    } catch (const error& e) {
        notify(e.what());
        return;
    }
    show_formula(pn);
    save_and_rerun(pn);
}

bool Tf_tdsh::list_row(dankill_panel& pn, int row) {
    // A count that does not read is refused rather than listing nothing.
    if (!parse_box_integer(pn.cb_gsgs->currentText().toStdString(), 1, max_count_of(pn))) {
        refuse_count(pn);
        return false;
    }
    // the formulas of the grid shown (the count box may name blank slots after them)
    const std::optional<std::int32_t> n =
        pn.result ? std::optional<std::int32_t>(static_cast<std::int32_t>(pn.result->values.size())) : std::nullopt;
    if (!n) return false;
    const auto [lo, hi] = dankill_value_range(pn.kind);
    const std::optional<std::string> line =
        dankill_row_line(pn.kind, pn.model->grid(), row, *n, lo, hi, position_count);
    if (!line) return false;
    pn.m_hm->setPlainText(QString::fromStdString(*line));
    pn.m_hm->moveCursor(QTextCursor::Start);
    pn.listed_from_end = pn.model->rowCount() - 1 - row;
    base_row_listed(pn);
    return true;
}

void Tf_tdsh::relist(dankill_panel& pn) {
    // The memo lists the same row of the new grid (预测期 stays 预测期), or
    // says again how to fill it.
    const int row = pn.model->rowCount() - 1 - pn.listed_from_end;
    if (pn.listed_from_end >= 0 && row >= 0 && list_row(pn, row)) return;
    pn.listed_from_end = -1;
    pn.m_hm->setPlainText(memo_hint(look_of(pn.kind)));
}

void Tf_tdsh::clear_run(dankill_panel& pn) {
    pn.model->show_grid({});
    pn.result.reset();
    pn.listed_from_end = -1;
    pn.m_hm->setPlainText(memo_hint(look_of(pn.kind)));
}

void Tf_tdsh::refill_selector(dankill_panel& pn) {
    const std::optional<std::int32_t> k = parse_box_integer(pn.cb_gsgs->currentText().toStdString(), 1, max_count_of(pn));
    fill_numbers(pn.cb_shgs, 1, k.value_or(1));
    pn.cb_shgs->setEditText("1");
}

void Tf_tdsh::show_formula(dankill_panel& pn) {
    const int per = formulas_per_scheme(pn.kind);
    const int scheme = std::max(pn.cb_fa->currentIndex(), 0);
    const std::optional<std::int32_t> i = parse_box_integer(pn.cb_shgs->currentText().toStdString(), 1, per);
    if (!i) return;
    const std::vector<std::string>& table = formula_table(pn.kind);
    const auto at = static_cast<std::size_t>(scheme * per + *i - 1);
    pn.e_formula->setText(at < table.size() ? QString::fromStdString(table[at]) : QString());
    pn.e_formula->setCursorPosition(0);
    pn.shown_scheme = scheme;
    pn.shown_slot = *i;
    mark_box(pn.e_formula, QString());
}

void Tf_tdsh::refuse_count(dankill_panel& pn) {
    const std::string message = "公式个数应为1到" + std::to_string(max_count_of(pn)) + "之间的整数!";
    mark_box(pn.cb_gsgs, QString::fromStdString(message));
    notify(message);
}

int Tf_tdsh::formula_slots(const dankill_panel& pn) const {
    return pn.kind == panel_kind::ddtj ? ddtj_base(pn.cb_ddtj_style->currentIndex()).count : formulas_per_scheme(pn.kind);
}

void Tf_tdsh::shgs_changed(dankill_panel& pn) {
    // A number that does not read would leave the editor on the formula before.
    const int max = formula_slots(pn);
    const bool good = parse_box_integer(pn.cb_shgs->currentText().toStdString(), 1, max).has_value();
    const std::string message = "公式序号应为1到" + std::to_string(max) + "之间的整数!";
    mark_box(pn.cb_shgs, good ? QString() : QString::fromStdString(message));
    if (!good) {
        notify(message);
        return;
    }
    show_formula(pn);
}

void Tf_tdsh::gsgs_changed(dankill_panel& pn) {
    const int max = max_count_of(pn);
    if (!parse_box_integer(pn.cb_gsgs->currentText().toStdString(), 1, max)) {
        refuse_count(pn);
        return;
    }
    mark_box(pn.cb_gsgs, QString());
    refill_selector(pn);
    // The selector reads 1 again, and the editor shows formula 1: a formula
    // left in it would be stored over formula 1 by the next 确认修改.
    mark_box(pn.cb_shgs, QString());
    show_formula(pn);
    write_back_settings(pn.kind);
    request_run(pn.kind);
}

void Tf_tdsh::store_formula(dankill_panel& pn) {
    if (pn.kind == panel_kind::selfsh && !kill_set_loaded()) {
        notify("请先载入指标杀值!");
        return;
    }
    const int per = formulas_per_scheme(pn.kind);
    const int max = formula_slots(pn);
    const std::optional<std::int32_t> i = parse_box_integer(pn.cb_shgs->currentText().toStdString(), 1, max);
    mark_box(pn.cb_shgs, i ? QString() : QString::fromStdString("公式序号应为1到" + std::to_string(max) + "之间的整数!"));
    if (!i) {
        notify("公式序号应为1到" + std::to_string(max) + "之间的整数!");
        return;
    }
    const int scheme = std::max(pn.cb_fa->currentIndex(), 0);
    if (pn.shown_slot != *i || pn.shown_scheme != scheme) {
        // The editor holds another slot's formula: stored here it would
        // overwrite formula i with it.
        const std::string message =
            pn.shown_slot < 1
                ? "公式框中还没有显示任何一条公式，请先在公式序号中选择要修改的公式。"
                : "公式框中显示的是" + std::string(pn.shown_scheme == scheme ? "" : "另一方案的") + "第" +
                      std::to_string(pn.shown_slot) + "条公式，公式序号却是" + std::to_string(*i) +
                      "：请在公式序号中选择（或输入后按回车）要修改的公式，再点“确认修改”。";
        mark_box(pn.cb_shgs, QString::fromStdString(message));
        notify(message);
        return;
    }
    const std::string text = pn.e_formula->text().toStdString();
    // A formula that does not read is refused; a blank slot may be kept blank.
    if (!is_blank_formula_text(text))
        if (const std::optional<formula_fault> fault = user_formula_fault(text)) {
            const std::string message = "第" + std::to_string(*i) + "条" + formula_fault_text(text, *fault) +
                                        "\n方案中的公式未作改动。";
            mark_box(pn.e_formula, QString::fromStdString(message));
            notify(message);
            return;
        }
    mark_box(pn.e_formula, QString());
    std::vector<std::string>& table = formula_table(pn.kind);
    const auto at = static_cast<std::size_t>(scheme * per + *i - 1);
    const std::string old = table[at];
    table[at] = text;
    try {
        save_formula_table(pn.kind);
    } catch (const error& e) {
        table[at] = old;
        notify(e.what());
        return;
    }
    request_run(pn.kind);
}

void Tf_tdsh::save_and_rerun(dankill_panel& pn) {
    if (pn.kind == panel_kind::selfsh && !kill_set_loaded()) {
        notify("请先载入指标杀值!");
        return;
    }
    try {
        save_formula_table(pn.kind);
    } catch (const error& e) {
        notify(e.what());
        return;
    }
    request_run(pn.kind);
}

void Tf_tdsh::save_formula_table(panel_kind p) {
    // 自定义杀's formulas live in the loaded kill set, the others in the
    // panel's scheme file.
    if (p != panel_kind::selfsh) {
        save_panel_schemes(p, current_selection());
        return;
    }
    const dankill_panel& pn = panel(p);
    kill_value_set set;
    set.code = pn.e_selfsh_zb->text().toStdString();
    set.name = pn.e_selfsh_zb_caption->text().toStdString();
    set.from = selfsh_from;
    set.to = selfsh_to;
    set.formulas = selfsh_formulas;
    save_kill_value_set(selfsh_file, set);
}

bool Tf_tdsh::load_kill_set(const std::string& path) {
    kill_value_set set;
    try {
        set = load_kill_value_set(path);
    } catch (const error& e) {
        notify(e.what());
        return false;
    }
    dankill_panel& pn = panel(panel_kind::selfsh);
    selfsh_file = path;
    selfsh_code = set.code;
    selfsh_from = set.from;
    selfsh_to = set.to;
    selfsh_formulas = std::move(set.formulas);
    pn.e_selfsh_zb->setText(QString::fromStdString(set.code));
    pn.e_selfsh_zb_caption->setText(QString::fromStdString(set.name));
    pn.e_qzfrom->setText(QString::number(set.from));
    pn.e_qzto->setText(QString::number(set.to));
    for (QPushButton* b : {pn.b_save, pn.b_more, pn.b_selfgs_gene}) b->setEnabled(true);
    pn.cb_shgs->setEditText("1");
    show_formula(pn);
    request_run(panel_kind::selfsh);
    return true;
}

void Tf_tdsh::open_statistics() {
    dankill_panel& pn = panel(panel_kind::hmsh);
    // The statistics read the panel's last run; before any, one is made.
    if (!pn.result && !analyse(panel_kind::hmsh, true)) return;
    const auto [lo, hi] = dankill_value_range(panel_kind::hmsh);
    Tf_tdsh_tj dialog(this, pn.result->values, stats_rows_of_grid(pn.model->grid(), pn.result->issues), lo, hi);
    dialog.exec();
}

void Tf_tdsh::open_random_statistics() {
    dankill_panel& pn = panel(panel_kind::hmsh);
    const auto [lo, hi] = dankill_value_range(panel_kind::hmsh);
    Tf_tdsh_dctj dialog(this, lo, hi, hmsh_formulas);
    dialog.exec();
    // The random schemes are kept: written to the file, the panel rerun.
    if (dialog.changed()) {
        show_formula(pn);
        save_and_rerun(pn);
    }
}

void Tf_tdsh::assist_input(dankill_panel& pn) {
    Tf_fzsr& dialog = fzsr_dialog();
    dialog.e_fzsr->clear();
    if (dialog.exec() == 1) pn.e_formula->setText(dialog.e_fzsr->text());
}

void Tf_tdsh::write_back_settings(panel_kind p) {
    if (loading_) return;
    const dankill_panel& pn = panel(p);
    const auto at = static_cast<std::size_t>(look_of(p).settings_at);
    tdsh_panel_settings[at] = std::max(pn.cb_fa->currentIndex(), 0);
    if (const auto k = parse_box_integer(pn.cb_gsgs->currentText().toStdString(), 1, max_count_of(pn)))
        tdsh_panel_settings[at + 1] = *k;
    if (pn.cb_lbxs != nullptr) tdsh_panel_settings[at + 2] = std::max(pn.cb_lbxs->currentIndex(), 0);
}

void Tf_tdsh::apply_panel_settings() {
    if (!built_) return;  // the panels take them when they are built
    const bool was_loading = loading_;
    loading_ = true;
    for (dankill_panel& pn : panels_) {
        const auto at = static_cast<std::size_t>(look_of(pn.kind).settings_at);
        const std::int32_t fa = tdsh_panel_settings[at];
        pn.cb_fa->setCurrentIndex(fa >= 0 && fa < schemes_per_panel ? fa : 0);
        const std::int32_t k = tdsh_panel_settings[at + 1];
        if (k >= 1 && k <= max_count_of(pn)) pn.cb_gsgs->setEditText(QString::number(k));
        refill_selector(pn);
        if (pn.cb_lbxs != nullptr) {
            const std::int32_t mode = tdsh_panel_settings[at + 2];
            pn.cb_lbxs->setCurrentIndex(mode >= 0 && mode <= 2 ? mode : 0);
        }
        show_formula(pn);
    }
    loading_ = was_loading;
}

shape_choice Tf_tdsh::current_shape() const {
    const dankill_panel& pn = panels_[static_cast<std::size_t>(panel_kind::xtjs)];
    shape_choice c;
    c.mode = pn.shapes->checkedId() < 0 ? 0 : pn.shapes->checkedId();
    // the line as written: the box shows it in the game's words
    const QVariant line = pn.combo_xtjs_zb->currentData();
    c.zb_item = (line.isValid() ? line.toString() : pn.combo_xtjs_zb->currentText()).toStdString();
    c.two_code = std::max(pn.combo_xtjs_2m->currentIndex(), 0);
    return c;
}

void Tf_tdsh::fill_common_indicators(const std::vector<std::string>& lines, bool keep_choice) {
    QComboBox* box = panel(panel_kind::xtjs).combo_xtjs_zb;
    zb_lines_ = lines;
    const QVariant before = box->currentData();
    box->clear();
    for (const std::string& line : offered_zb_items(lines))
        box->addItem(QString::fromStdString(shown_zb_item(line)), QString::fromStdString(line));
    const int kept = keep_choice && before.isValid() ? box->findData(before) : -1;
    box->setCurrentIndex(kept >= 0 ? kept : box->count() > 0 ? 0 : -1);
}

void Tf_tdsh::apply_game_shapes() {
    dankill_panel& pn = panel(panel_kind::xtjs);
    const bool digits = digit_shapes_apply();
    const bool was_loading = loading_;
    loading_ = true;
    // On a lotto the patterns of three digits are not there to be chosen.
    if (!digits) pn.shapes->button(xtjs_zb_mode)->setChecked(true);
    for (QAbstractButton* b : pn.shapes->buttons()) {
        if (pn.shapes->id(b) == xtjs_zb_mode) continue;
        b->setVisible(digits);
        b->setEnabled(digits);
    }
    pn.combo_xtjs_2m->setVisible(digits);
    // the positions of the play way now in force, named as it names them
    fill_common_indicators(zb_lines_, true);
    loading_ = was_loading;
}

scheme_selection Tf_tdsh::current_selection() const {
    scheme_selection s;
    s.game = current_game;
    s.ddtj_type = std::max(panels_[static_cast<std::size_t>(panel_kind::ddtj)].cb_ddtj_style->currentIndex(), 0);
    s.shape = current_shape();
    return s;
}

void Tf_tdsh::LoadSchemes() {
    const std::string messages = load_main_schemes(current_game);
    for (panel_kind p : {panel_kind::hmsh, panel_kind::hmtd, panel_kind::lmsh, panel_kind::fqtd, panel_kind::hmsw})
        show_formula(panel(p));
    // read again at every game switch: a damaged file is told once
    if (!messages.empty()) notify_fault(messages);
    LoadDdtjSchemes();
    LoadShapeSchemes();
}

void Tf_tdsh::LoadDdtjSchemes() {
    dankill_panel& pn = panel(panel_kind::ddtj);
    const int type = std::max(pn.cb_ddtj_style->currentIndex(), 0);
    const bool was_loading = loading_;
    loading_ = true;
    fill_numbers(pn.cb_gsgs, 1, ddtj_base(type).count);
    pn.cb_gsgs->setEditText("50");
    fill_numbers(pn.cb_shgs, 1, 50);
    pn.cb_shgs->setEditText("1");
    loading_ = was_loading;
    const std::string messages = load_ddtj_schemes(current_game, type);
    show_formula(pn);
    if (!messages.empty()) notify_fault(messages);
}

void Tf_tdsh::LoadShapeSchemes() {
    dankill_panel& pn = panel(panel_kind::xtjs);
    const std::optional<std::int32_t> k = parse_box_integer(pn.cb_gsgs->currentText().toStdString(), 1, INT32_MAX);
    const bool was_loading = loading_;
    loading_ = true;
    fill_numbers(pn.cb_gsgs, 1, 100);
    pn.cb_gsgs->setEditText(k && *k <= 100 ? QString::number(*k) : QString("10"));
    refill_selector(pn);
    loading_ = was_loading;
    const std::string messages = load_shape_schemes(current_shape(), current_game, random_formula_generator());
    show_formula(pn);
    // A shape that does not compile is said by the panel's run, once, when it runs.
    if (!messages.empty() && messages != shape_error_text) notify(messages);
}

void Tf_tdsh::fill_start_issues() {
    // Every box lists every issue of the history; the default start covers the last 50.
    QStringList issues;
    const std::int32_t count = working_draw_data.RecordCount();
    issues.reserve(count);
    std::int32_t real = 0;
    for (std::int32_t r = 1; r <= count; ++r) {
        const std::int32_t issue = working_draw_data.Record(r).fields[0];
        if (issue == forecast_issue) continue;
        issues << QString::number(issue);
        ++real;
    }
    const bool was_loading = loading_;
    loading_ = true;
    start_issues_->setStringList(issues);
    for (dankill_panel& pn : panels_) {
        pn.cb_qsq->setCurrentIndex(real == 0 ? -1 : std::max(real - 50, 0));
        mark_box(pn.cb_qsq, QString());
    }
    loading_ = was_loading;
}

void Tf_tdsh::apply_game_rule() {
    const int e = game_table[current_game].extra_count;
    show_page_tab(*pc_tdsh, static_cast<int>(panel_kind::fqtd), e >= 2);
    show_page_tab(*pc_tdsh, static_cast<int>(panel_kind::lmsh), e >= 1);
}

void Tf_tdsh::receive(change_message message) {
    // Panels not built yet read the history, the game and the settings when
    // they are; the page is built before it first shows.
    if (!handles(message) || !built_) return;
    if (message == WM_DATACHANGED) {
        // The start issues follow the history whether the window shows or not;
        // only a showing window reruns its panel.
        fill_start_issues();
        if (f_fazh != nullptr) f_fazh->data_replaced();
        module_window::receive(message);
        return;
    }
    const bool was_loading = loading_;
    loading_ = true;
    if (message == WM_GAMECHANGED) {
        // The runs were the game before's: every grid and memo empty until
        // its panel runs again.
        for (dankill_panel& pn : panels_) clear_run(pn);
        if (f_fazh != nullptr) f_fazh->data_replaced();
        apply_game_shapes();
        // The scheme files are per game: the new game's schemes, not the old ones.
        LoadSchemes();
        if (isVisible()) apply_game_rule();
    } else if (message == WM_SETTINGSLOADED) {
        apply_panel_settings();
    }
    // Counted as acted on while showing; the WM_DATACHANGED that follows reruns.
    no_rerun_ = true;
    module_window::receive(message);
    no_rerun_ = false;
    loading_ = was_loading;
}

void Tf_tdsh::showEvent(QShowEvent* event) {
    ensure_built();
    if (!event->spontaneous()) apply_game_rule();
    module_window::showEvent(event);
}

void Tf_tdsh::refresh_active_page() {
    module_window::refresh_active_page();
    if (no_rerun_) return;
    const int index = pc_tdsh->currentIndex();
    if (index >= 0) request_run(static_cast<panel_kind>(index));
}

void Tf_tdsh::request_run(panel_kind p, bool asked) {
    if (loading_) return;
    if (running_) {
        // A new request replaces the running one.
        stop_running_ = true;
        pending_ = p;
        return;
    }
    analyse(p, asked);
}

bool Tf_tdsh::analyse(panel_kind p, bool asked) {
    dankill_panel& pn = panel(p);
    if (p == panel_kind::selfsh && !kill_set_loaded()) return false;
    const int max = max_count_of(pn);
    const std::optional<std::int32_t> k = parse_box_integer(pn.cb_gsgs->currentText().toStdString(), 1, max);
    // A refused box keeps the run shown: it is still the run of the data in force.
    if (!k) {
        refuse_count(pn);
        return false;
    }
    mark_box(pn.cb_gsgs, QString());
    if (!start_issue_reads(pn)) return false;
    const int scheme = std::max(pn.cb_fa->currentIndex(), 0);
    if (scheme_is_empty(formula_table(p), formulas_per_scheme(p), scheme)) {
        // Nothing to run: an empty grid and the way to formulas on the page;
        // a message only answers a command, never the page merely opened.
        clear_run(pn);
        pn.pb->setValue(0);
        const std::string text = empty_scheme_text(look_of(p).caption, scheme);
        pn.m_hm->setPlainText(QString::fromStdString(text));
        if (asked) notify(text);
        return false;
    }
    panel_run_input in;
    in.kind = p;
    in.formulas = written_formulas(formula_table(p), formulas_per_scheme(p), scheme, *k);
    if (in.formulas.empty()) {
        notify("前" + std::to_string(*k) + "条公式都是空的，请在公式框中输入公式后点“确认修改”，或增大公式个数。");
        return false;
    }
    in.start_issue = pn.cb_qsq->currentText().toStdString();
    in.list_mode = pn.cb_lbxs != nullptr ? std::max(pn.cb_lbxs->currentIndex(), 0) : 0;
    in.selfsh_code = selfsh_code;
    if (p == panel_kind::ddtj) in.ddtj_type = std::max(pn.cb_ddtj_style->currentIndex(), 0);
    if (p == panel_kind::xtjs) {
        const shape_choice choice = current_shape();
        try {
            in.shape = ShapeInfo(choice, current_game);
        } catch (const error& e) {
            notify(e.what());
            return false;
        }
        in.names = ShapeValueNames(choice.mode);
    }
    return run_with_wait(pn, in);
}

bool Tf_tdsh::start_issue_reads(dankill_panel& pn) {
    const std::int32_t real = real_record_count();
    const std::string typed = pn.cb_qsq->currentText().toStdString();
    const std::int32_t at = real == 0 ? 0 : find_issue_record(typed);
    if (real == 0 || (at >= 1 && at <= real)) {
        mark_box(pn.cb_qsq, QString());
        return true;
    }
    // an empty box is no issue missing from the history: it asks for one
    const std::string message = QString::fromStdString(typed).trimmed().isEmpty()
                                    ? std::string("请输入起始期（开奖数据中的一期）。")
                                    : "起始期" + typed + "不在开奖数据中!";
    mark_box(pn.cb_qsq, QString::fromStdString(message));
    notify(message);
    return false;
}

bool Tf_tdsh::run_with_wait(dankill_panel& pn, const panel_run_input& in) {
    running_ = true;
    stop_running_ = false;
    // Modal: while the run pumps events only its stop button reaches the
    // program, so nothing else moves the history it holds the forecast row in.
    QProgressDialog wait("正在分析中，请稍候...", "停止", 0, 1000, this);
    wait.setWindowModality(Qt::ApplicationModal);
    wait.setMinimumDuration(std::numeric_limits<int>::max());
    wait.setAutoClose(false);
    wait.setAutoReset(false);
    pn.pb->setRange(0, 1000);
    pn.pb->setValue(0);
    const auto started = wait_window_now();
    run_observer observer;
    observer.progress = [&](std::int64_t done, std::int64_t total) {
        const int permille = total > 0 ? static_cast<int>(done * 1000 / total) : 0;
        pn.pb->setValue(permille);
        // stopped, it does not come back
        if (!wait.isVisible() && !wait.wasCanceled() &&
            wait_window_now() - started >= std::chrono::milliseconds(wait_window_delay_ms))
            wait.show();
        if (wait.isVisible()) wait.setValue(permille);
        // Before the wait window shows, no click or key may start anything.
        QApplication::processEvents(wait.isVisible() ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    };
    observer.stop_requested = [&] { return stop_running_ || wait.wasCanceled(); };
    std::optional<panel_run_result> result;
    std::string failure;
    try {
        result = run_panel(in, observer);
    } catch (const error& e) {
        failure = e.what();
    }
    wait.close();
    running_ = false;
    // the bar shows a run at work; with none running it stands empty
    pn.pb->setValue(0);
    bool shown = false;
    if (!failure.empty()) {
        clear_run(pn);
        notify(failure);
    } else if (result && result->grid.rows > 0) {
        pn.model->show_grid(std::move(result->grid));
        result->grid = {};
        pn.result = std::move(result);
        // Measured in the font the cells are painted in.
        qt_canvas measure(1, 1);
        const std::vector<int> widths = dankill_column_widths(
            in.kind, pn.model->grid(), static_cast<int>(in.formulas.size()), in.shape.caption, in.shape.lo, in.shape.hi,
            [&measure](std::string_view t) { return measure.text_width(t); });
        for (std::size_t c = 0; c < widths.size(); ++c) pn.sg->setColumnWidth(static_cast<int>(c), widths[c]);
        // the list column lays its values out in slots, one per value, not as
        // one text: the fit walks read its width from here, not from its text
        pn.sg->setProperty("painted_column", dankill_list_column(in.kind, pn.model->grid().cols));
        pn.sg->setCurrentIndex(pn.model->index(pn.model->rowCount() - 1, 2));
        // The forecast and accuracy rows in view, once the new widths have
        // laid out the scroll bars (a bar that appears later would cover them).
        pn.sg->scrollToBottom();
        QTimer::singleShot(0, pn.sg, [sg = pn.sg] { sg->scrollToBottom(); });
        pn.b_more->setEnabled(true);
        enable_handover_commands(pn);
        ++completed_runs_;
        shown = true;
        relist(pn);
        if (!pn.result->message.empty()) notify(pn.result->message);
    } else {
        // A grid of the history before would stand beside today's issues.
        clear_run(pn);
    }
    if (pending_) {
        const panel_kind next = *pending_;
        pending_.reset();
        analyse(next);
    }
    return shown;
}

}  // namespace luvaro
