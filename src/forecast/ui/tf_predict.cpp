/*
 * Runs three analyses of the draw history, one per tab, and turns the forecast row of each into
 * filter conditions, condition groups or charts. A run reads the start issue and the settings,
 * computes a grid with the forecast, hands the grid to the tab's model and keeps the result for
 * the commands that follow. The kill schemes live in mlszh_fa_list, with current_scheme as the
 * index of the one in use, or -1. A change of game reloads the schemes and drops all kept runs, so
 * no command works with another game's numbers. The flag filling_ silences signals while lists are
 * refilled, and following_change_ keeps repeated messages down.
 */
#include "forecast/ui/tf_predict.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "controls/ui/qt_canvas.h"
#include "analysis/ui/series_view.h"
#include "combination/combination_globals.h"
#include "combination/condition_door.h"
#include "combination/condition_tables.h"
#include "combination/ui/tf_tjfz.h"
#include "combination/ui/tf_zh.h"
#include "data/data_globals.h"
#include "data/draw_table.h"
#include "forecast/ui/tf_fwfs.h"
#include "forecast/ui/tf_mlszh_set.h"
#include "platform/errors.h"
#include "platform/notifier.h"
#include "platform/typed_number.h"
#include "platform/ui/typed_box.h"
#include "platform/ui/ui_job.h"
#include "shell/shell_globals.h"
#include "shell/user_data_stores.h"

namespace luvaro {

// Set by the constructor and emptied by the destructor, so other code has to test it for null.
Tf_predict* f_predict = nullptr;

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// The lowest byte is red and the third is blue: 0x0000FF becomes QColor(255, 0, 0).
QColor windows_to_qcolor(std::uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

QPushButton* button(QWidget* parent, const char* name, const char* text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

QComboBox* combo(QWidget* parent, const char* name, bool editable = true) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(editable);
    c->setMinimumContentsLength(9);
    return c;
}

// The headers are hidden because row 0 of the grid carries the captions. The minimum section size
// of 2 has to stay this low, or fit_columns could not narrow the separator columns to 2 pixels.
QTableView* grid_view(QWidget* parent, const char* name, prediction_grid_model* model) {
    auto* v = new QTableView(parent);
    v->setObjectName(name);
    v->setModel(model);
    v->horizontalHeader()->hide();
    v->horizontalHeader()->setMinimumSectionSize(2);
    v->verticalHeader()->hide();
    v->verticalHeader()->setDefaultSectionSize(24);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // With this policy the view emits customContextMenuRequested, which the window answers with
    // its own menus.
    v->setContextMenuPolicy(Qt::CustomContextMenu);
    return v;
}

// Dan group cells are drawn number by number, a number the row drew in red,
// each at 2 pixels plus its place times the width of "01" from the left edge.
class dan_group_delegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // A cell for which the model gives no glyphs is painted by the base class. The others are
    // painted wholly here, so background and font must be set by hand.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const auto* model = qobject_cast<const prediction_grid_model*>(index.model());
        const std::vector<dan_glyph> glyphs = model != nullptr ? model->glyphs(index) : std::vector<dan_glyph>{};
        if (glyphs.empty()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        painter->save();
        painter->fillRect(option.rect, index.data(Qt::BackgroundRole).value<QColor>());
        painter->setFont(option.font);
        const QFontMetrics fm(option.font);
        const int step = fm.horizontalAdvance("01");
        int x = option.rect.left() + 2;
        for (const dan_glyph& g : glyphs) {
            const QString text = q(g.text);
            painter->setPen(g.drawn ? qcolour(colour_text_red) : QColor(Qt::black));
            // The width is held at 1 or more, since numbers late in a long group may start beyond
            // the right edge.
            painter->drawText(QRect(x, option.rect.top() + 4, std::max(1, option.rect.right() - x), option.rect.height() - 4),
                              Qt::AlignLeft | Qt::AlignTop, text);
            // a number of two digits or more takes its own width and a blank
            x += std::max(step, fm.horizontalAdvance(text + " "));
        }
        painter->restore();
    }
};

// The buttons for a single condition build nothing; they show these hints, and the context menu
// does the work on the cell under the mouse.
constexpr const char* dtj_hint_mlszh =
    "在图表上右击鼠标弹出菜单，点击“当前魔力杀形成条件”可将当前鼠标所在位置的单个魔力杀形成过滤条件。";
constexpr const char* dtj_hint_groups =
    "在图表上右击鼠标弹出菜单，点击“当前方案形成条件”可将当前鼠标所在位置的单个方案形成过滤条件。";

}  // namespace

// ---------------------------------------------------------------- grid model

prediction_grid_model::prediction_grid_model(page p, QObject* parent) : QAbstractTableModel(parent), page_(p) {
    // Columns come first: the page shows a blank grid of 14 columns and 13 rows until a run fills
    // it.
    grid_.resize(14, 13);
}

// Takes over a run's grid. Row 0 holds captions, rows 1 to d the analysed draws, row d + 1 the
// forecast, and the rows after it the coloured closing lines. Record i of drawn belongs to row i +
// 1. The fields change together between the reset calls, so a view never sees a grid with a d that
// is not its own.
void prediction_grid_model::set_grid(prediction_grid g, std::int32_t d, std::vector<series_point> drawn) {
    beginResetModel();
    grid_ = std::move(g);
    d_ = d;
    drawn_ = std::move(drawn);
    endResetModel();
}

// Splits a number group cell into single numbers, each with a mark telling whether it was drawn;
// the delegate paints from this. An empty result means an ordinary cell.
std::vector<dan_glyph> prediction_grid_model::glyphs(const QModelIndex& index) const {
    if (page_ != page::dan || !index.isValid() || index.row() >= grid_.rows || index.column() >= grid_.columns)
        return {};
    const int c = index.column(), r = index.row();
    // From column 3 on, each scheme takes four columns, and its number group is the third: columns
    // 5, 9, 13 and so on. Captions and the rows after the forecast are left out.
    if (c < 3 || (c - 3) % 4 != 2 || r < 1 || r > d_ + 1) return {};
    // Static, because drawn below is a reference and may be bound to it. The forecast row has no
    // draw yet, so none of its numbers are marked.
    static const std::vector<std::int32_t> none;
    const std::vector<std::int32_t>& drawn =
        r <= d_ && static_cast<std::size_t>(r) <= drawn_.size() ? drawn_[static_cast<std::size_t>(r - 1)].numbers : none;
    return dan_cell_glyphs(grid_.at(c, r), drawn);
}

int prediction_grid_model::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : grid_.rows; }
int prediction_grid_model::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : grid_.columns;
}

QVariant prediction_grid_model::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= grid_.rows || index.column() >= grid_.columns) return {};
    const int c = index.column(), r = index.row();
    const std::string& text = grid_.at(c, r);
    // Rows 1 to d are history and row d + 1 is the forecast; d is 0 before the first run.
    const bool body = r >= 1 && r <= d_ + 1;
    switch (role) {
        case Qt::DisplayRole: return q(text);
        case Qt::TextAlignmentRole: return QVariant::fromValue(Qt::AlignHCenter | Qt::AlignVCenter);
        case Qt::BackgroundRole: {
            if (r == 0) return QColor(251, 183, 166);
            // The three rows after the forecast take the three colours in turn: with d = 30, rows
            // 32, 33 and 34 use entries 0, 1 and 2.
            if (r > d_ + 1 && r <= d_ + 4) return windows_to_qcolor(predict_colors[static_cast<std::size_t>(r - d_ - 2)]);
            if (!body || c < 3) return QColor(Qt::white);
            if (page_ == page::magic) {
                // A scheme item spans three columns, the first a white separator. Columns 4 and 5
                // get band 0, columns 7 and 8 band 1, and the fourth item starts again at band 0.
                const int i = (c - 3) / 3;
                if ((c - 3) % 3 == 0) return QColor(Qt::white);
                static const QColor bands[3] = {QColor(245, 254, 173), QColor(198, 249, 198), QColor(208, 208, 255)};
                return bands[i % 3];
            }
            if (page_ == page::dan) {
                // Here a scheme spans four columns with the separator first, and neighbouring
                // schemes alternate between two colours.
                const int j = (c - 3) / 4;
                if ((c - 3) % 4 == 0) return QColor(Qt::white);
                return j % 2 == 0 ? QColor(245, 254, 173) : QColor(198, 249, 198);
            }
            // break groups: a group holding a drawn digit is marked
            if ((c - 3) % 5 >= 2 && !text.empty() && r <= d_) {
                // One shared character is enough: the group 0479 with the draw 374 is marked
                // because of the 7, while with 385 it stays white. The forecast row is excluded
                // above, as it has no draw to compare with.
                const std::string& drawn = grid_.at(2, r);
                if (text.find_first_of(drawn) != std::string::npos) return QColor(242, 78, 60);
            }
            return QColor(Qt::white);
        }
        case Qt::ForegroundRole: {
            if (r == 0 || !body) return QColor(Qt::black);
            if (c == 0) return QColor(Qt::blue);
            if (c == 1) return QColor(142, 36, 170);
            if (c == 2) return qcolour(colour_text_red);
            if (page_ == page::magic) {
                if ((c - 3) % 3 == 1) return QColor(Qt::blue);
                // The result is recognised by the word in the cell text, so the wording written by
                // the run and this test have to agree.
                return text.find("正确") != std::string::npos ? qcolour(colour_text_red) : QColor(Qt::black);
            }
            if (page_ == page::dan) return (c - 3) % 4 == 1 ? QColor(Qt::blue) : QColor(Qt::black);
            return (c - 3) % 5 == 1 ? QColor(Qt::blue) : QColor(Qt::black);
        }
        default: return {};
    }
}

// ---------------------------------------------------------------- window

Tf_predict::Tf_predict(QWidget* parent) : module_window("预测集锦", {WM_DATACHANGED, WM_GAMECHANGED}, parent) {
    setObjectName("f_predict");
    f_predict = this;
    notice_label()->hide();
    // Missing or unreadable key formulas are reported and the window opens all the same.
    try {
        load_magic_key_formulas(program_file("save/usinggs.mug"));
    } catch (const error& e) {
        notify(e.what());
    }

    pc_predict = new QTabWidget(this);
    pc_predict->setObjectName("pc_predict");
    layout()->addWidget(pc_predict);
    pb_predict = new QProgressBar(this);
    pb_predict->setObjectName("pb_predict");
    pb_predict->setTextVisible(false);
    pb_predict->setMaximumHeight(12);
    layout()->addWidget(pb_predict);

    // 魔力定杀组合
    ts_mlszh = new QWidget(pc_predict);
    ts_mlszh->setObjectName("ts_mlszh");
    pc_predict->addTab(ts_mlszh, "魔力定杀组合");
    auto* ml = new QHBoxLayout(ts_mlszh);
    // The window owns the models and the views only refer to them, which lets runs and clear_runs
    // reach a model directly.
    mlszh_model = new prediction_grid_model(prediction_grid_model::page::magic, this);
    sg_mlszh = grid_view(ts_mlszh, "sg_mlszh", mlszh_model);
    l_mlszh_empty = new QLabel("还没有魔力定杀方案。单击右边“方案编辑”下的“增加”写一个方案，"
                               "在“方案分项及操作”中勾选分项，再单击“开始分析”，这里就列出每一期的结果。",
                               ts_mlszh);
    l_mlszh_empty->setObjectName("l_mlszh_empty");
    l_mlszh_empty->setWordWrap(true);
    l_mlszh_empty->setAlignment(Qt::AlignCenter);
    auto* grid_column = new QVBoxLayout;
    grid_column->addWidget(l_mlszh_empty);
    grid_column->addWidget(sg_mlszh, 1);
    ml->addLayout(grid_column, 1);
    auto* side = new QVBoxLayout;
    auto* left = new QGroupBox("方案编辑", ts_mlszh);
    left->setObjectName("gb_mlszh_left");
    auto* ll = new QGridLayout(left);
    lb_mlszh = new QListWidget(left);
    lb_mlszh->setObjectName("lb_mlszh");
    ll->addWidget(lb_mlszh, 0, 0, 1, 3);
    b_mlszh_addfa = button(left, "b_mlszh_addfa", "增加");
    b_mlszh_modifyfa = button(left, "b_mlszh_modifyfa", "修改");
    b_mlszh_delete = button(left, "b_mlszh_delete", "删除");
    b_mlszh_up = button(left, "b_mlszh_up", "上移");
    b_mlszh_down = button(left, "b_mlszh_down", "下移");
    b_gl = button(left, "b_gl", "更多操作");
    ll->addWidget(b_mlszh_addfa, 1, 0);
    ll->addWidget(b_mlszh_modifyfa, 1, 1);
    ll->addWidget(b_mlszh_delete, 1, 2);
    ll->addWidget(b_mlszh_up, 2, 0);
    ll->addWidget(b_mlszh_down, 2, 1);
    ll->addWidget(b_gl, 2, 2);
    // Opened by b_gl as a drop-down beneath the button, not by a right click on the list.
    pm_mlszh_fa = new QMenu(this);
    pm_mlszh_fa->setObjectName("pm_mlszh_fa");
    n_mlszh_clear = pm_mlszh_fa->addAction("清除");
    pm_mlszh_fa->addSeparator();
    N_mlszh_addaclone = pm_mlszh_fa->addAction("克隆当前选中方案");
    pm_mlszh_fa->addSeparator();
    n_mlszh_clone = pm_mlszh_fa->addAction("克隆方案系统至所有的彩种");
    side->addWidget(left, 1);

    auto* right = new QGroupBox("方案分项及操作", ts_mlszh);
    right->setObjectName("gb_mlszh_right");
    auto* rl = new QGridLayout(right);
    rl->addWidget(new QLabel("起始期", right), 0, 0);
    cb_mlszh_qsq = combo(right, "cb_mlszh_qsq");
    rl->addWidget(cb_mlszh_qsq, 0, 1);
    clb_mlszh = new QListWidget(right);
    clb_mlszh->setObjectName("clb_mlszh");
    b_mlszh_start = button(right, "b_mlszh_start", "开始分析");
    b_mlszh_history = button(right, "b_mlszh_history", "历史容错");
    b_mlszh_tjz = button(right, "b_mlszh_tjz", "形成条件组");
    b_mlszh_dtj = button(right, "b_mlszh_dtj", "形成单条件");
    b_mlszh_yhfa = button(right, "b_mlszh_yhfa", "优化魔力算法");
    b_mlsz_yhfa_gss = button(right, "b_mlsz_yhfa_gss", "优化公式算法 ");
    cb_mlszh_showzbz = new QCheckBox("显示指标值", right);
    cb_mlszh_showzbz->setObjectName("cb_mlszh_showzbz");
    // These three need the result of a run. The first successful one enables them and clear_runs
    // disables them again.
    for (QPushButton* b : {b_mlszh_history, b_mlszh_tjz, b_mlszh_dtj}) b->setEnabled(false);
    // The commands above the list of items: the page's hint names 开始分析,
    // and below two lists they fell out of a small window's view.
    rl->addWidget(b_mlszh_start, 1, 0);
    rl->addWidget(b_mlszh_history, 1, 1);
    rl->addWidget(b_mlszh_tjz, 2, 0);
    rl->addWidget(b_mlszh_dtj, 2, 1);
    rl->addWidget(b_mlszh_yhfa, 3, 0);
    rl->addWidget(b_mlsz_yhfa_gss, 3, 1);
    rl->addWidget(cb_mlszh_showzbz, 4, 0, 1, 2);
    rl->addWidget(clb_mlszh, 5, 0, 1, 2);
    side->addWidget(right, 2);
    pm_mlszh = new QMenu(this);
    pm_mlszh->setObjectName("pm_mlszh");
    n_mlszh_tj = pm_mlszh->addAction("当前魔力定杀形成条件");
    n_mlszh_tj->setEnabled(false);
    connect(sg_mlszh, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pm_mlszh->popup(sg_mlszh->viewport()->mapToGlobal(at)); });
    connect(n_mlszh_tj, &QAction::triggered, this, &Tf_predict::n_mlszh_tjClick);
    ml->addLayout(side);

    // 魔力胆组 and 魔力断组: a grid over a bottom row of settings.
    const auto group_page = [&](QWidget*& page, const char* name, const char* caption, QTableView*& view,
                                const char* view_name, prediction_grid_model*& model, prediction_grid_model::page kind,
                                QHBoxLayout*& row) {
        // Page, view, model and row are passed by reference, so one call creates them and stores
        // them in the caller's members.
        page = new QWidget(pc_predict);
        page->setObjectName(name);
        pc_predict->addTab(page, caption);
        auto* v = new QVBoxLayout(page);
        model = new prediction_grid_model(kind, this);
        view = grid_view(page, view_name, model);
        v->addWidget(view, 1);
        auto* box = new QGroupBox(page);
        auto* rows = new QVBoxLayout(box);
        row = new QHBoxLayout;
        rows->addLayout(row);
        v->addWidget(box);
    };
    QHBoxLayout* dz_row = nullptr;
    QHBoxLayout* mldz_row = nullptr;
    group_page(ts_mldz, "ts_mldz", "魔力胆组", sg_mldz, "sg_mldz", mldz_model, prediction_grid_model::page::dan,
               mldz_row);
    group_page(ts_dz, "ts_dz", "魔力断组", sg_dz, "sg_dz", dz_model, prediction_grid_model::page::brk, dz_row);

    const auto range_combo = [](QWidget* p, const char* name, int text) {
        QComboBox* c = combo(p, name);
        c->setMinimumContentsLength(3);
        for (int i = 1; i <= max_group_scheme; ++i) c->addItem(QString::number(i));
        // The parameter is the number to show, and the list starts at 1: a text of 6 selects index
        // 5. The bounds declared for typing are those scheme_range checks again at each run.
        c->setCurrentIndex(text - 1);
        declare_number_box(c, 1, max_group_scheme);
        return c;
    };
    QWidget* mp = mldz_row->parentWidget();
    cb_mldz_qsq = combo(mp, "cb_mldz_qsq");
    cb_mldz_faz_from = range_combo(mp, "cb_mldz_faz_from", 1);
    cb_mldz_faz_to = range_combo(mp, "cb_mldz_faz_to", 6);
    cb_mldz_dzgs = combo(mp, "cb_mldz_dzgs", false);
    cb_mldz_dzgs->setMinimumContentsLength(2);
    for (int i = 1; i <= 5; ++i) cb_mldz_dzgs->addItem(QString::number(i));
    // Index 2 is the entry 3. Runs use the index plus 1 as the count, so the entries have to stay
    // 1, 2, 3 without gaps.
    cb_mldz_dzgs->setCurrentIndex(2);
    cb_mldz_onlyone = new QCheckBox("重复号不累加", mp);
    cb_mldz_onlyone->setObjectName("cb_mldz_onlyone");
    b_mldz_start = button(mp, "b_mldz_start", "开始分析");
    b_mldz_history_rc = button(mp, "b_mldz_history_rc", "历史容错");
    b_mldz_tjz = button(mp, "b_mldz_tjz", "形成条件组");
    b_mldz_dtj = button(mp, "b_mldz_dtj", "形成单条件");
    for (QPushButton* b : {b_mldz_history_rc, b_mldz_tjz, b_mldz_dtj}) b->setEnabled(false);
    mldz_row->addWidget(new QLabel("起始期", mp));
    mldz_row->addWidget(cb_mldz_qsq);
    mldz_row->addWidget(new QLabel("方案组", mp));
    mldz_row->addWidget(cb_mldz_faz_from);
    mldz_row->addWidget(new QLabel("至", mp));
    mldz_row->addWidget(cb_mldz_faz_to);
    mldz_row->addWidget(new QLabel("胆组个数", mp));
    mldz_row->addWidget(cb_mldz_dzgs);
    mldz_row->addWidget(cb_mldz_onlyone);
    mldz_row->addStretch();
    // The commands on a row of their own: in one row the page is wider than
    // the least window and the grid's own scroll bar lies past its edge.
    auto* mldz_commands = new QHBoxLayout;
    for (QPushButton* b : {b_mldz_start, b_mldz_history_rc, b_mldz_tjz, b_mldz_dtj}) mldz_commands->addWidget(b);
    mldz_commands->addStretch();
    // The cast holds because group_page gave this box a QVBoxLayout; another layout there would
    // make it invalid.
    static_cast<QVBoxLayout*>(mp->layout())->addLayout(mldz_commands);

    QWidget* dp = dz_row->parentWidget();
    dp->setObjectName("gb_dz");
    cb_dz_qsq = combo(dp, "cb_dz_qsq");
    cb_faz_from = range_combo(dp, "cb_faz_from", 1);
    cb_faz_to = range_combo(dp, "cb_faz_to", 5);
    b_dz_start = button(dp, "b_dz_start", "开始分析");
    b_dz_history_rc = button(dp, "b_dz_history_rc", "历史容错");
    b_dz_tjz = button(dp, "b_dz_tjz", "形成条件组");
    b_dz_dtj = button(dp, "b_dz_dtj", "形成单条件");
    for (QPushButton* b : {b_dz_history_rc, b_dz_tjz, b_dz_dtj}) b->setEnabled(false);
    dz_row->addWidget(new QLabel("起始期", dp));
    dz_row->addWidget(cb_dz_qsq);
    dz_row->addWidget(new QLabel("方案组", dp));
    dz_row->addWidget(cb_faz_from);
    dz_row->addWidget(new QLabel("至", dp));
    dz_row->addWidget(cb_faz_to);
    for (QPushButton* b : {b_dz_start, b_dz_history_rc, b_dz_tjz, b_dz_dtj}) dz_row->addWidget(b);
    dz_row->addStretch();
    l_dz_refused = new QLabel(dp);
    l_dz_refused->setObjectName("l_dz_refused");
    l_dz_refused->setWordWrap(true);
    l_dz_refused->setStyleSheet("color: #c00000;");
    l_dz_refused->hide();
    static_cast<QVBoxLayout*>(dp->layout())->addWidget(l_dz_refused);

    // Kept in a std::function, as are show_fwfs, series_view, add_to_builder and show_editor, so
    // that each dialog can be replaced without touching the commands. No value means that the user
    // cancelled.
    group_dialog = [this](std::vector<group_member> members) -> std::optional<condition_group> {
        Tf_tjfz d(this);
        d.begin_new_group(std::move(members));
        if (d.exec() != QDialog::Accepted) return std::nullopt;
        return d.group();
    };
    connect(b_mlszh_tjz, &QPushButton::clicked, this, &Tf_predict::b_mlszh_tjzClick);
    connect(b_mldz_tjz, &QPushButton::clicked, this, &Tf_predict::b_mldz_tjzClick);
    connect(b_dz_tjz, &QPushButton::clicked, this, &Tf_predict::b_dz_tjzClick);
    pm_mldz = new QMenu(this);
    pm_mldz->setObjectName("pm_mldz");
    n_mldz_tj = pm_mldz->addAction("当前方案形成条件");
    n_mldz_tj->setEnabled(false);
    n_mldz_sjfx = pm_mldz->addAction("当前列数据分析");
    n_mldz_sjfx->setEnabled(false);
    connect(sg_mldz, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pm_mldz->popup(sg_mldz->viewport()->mapToGlobal(at)); });
    connect(n_mldz_tj, &QAction::triggered, this, &Tf_predict::n_mldz_tjClick);
    connect(n_mldz_sjfx, &QAction::triggered, this, &Tf_predict::n_mldz_sjfxClick);
    // Only this view has cells with marked numbers; the other two are drawn by the default
    // delegate.
    sg_mldz->setItemDelegate(new dan_group_delegate(sg_mldz));
    pm_dz = new QMenu(this);
    pm_dz->setObjectName("pm_dz");
    n_dz_tj = pm_dz->addAction("当前方案形成条件");
    n_dz_tj->setEnabled(false);
    connect(sg_dz, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pm_dz->popup(sg_dz->viewport()->mapToGlobal(at)); });
    connect(n_dz_tj, &QAction::triggered, this, &Tf_predict::n_dz_tjClick);
    // The dialog lives as long as the window and is reused, so n_dz_tjClick fills its edits afresh
    // for each group.
    f_fwfs = new Tf_fwfs(this);
    show_fwfs = [](Tf_fwfs& d) { return d.exec() == QDialog::Accepted; };
    series_view = chart_series_modally;
    connect(b_mlszh_history, &QPushButton::clicked, this, &Tf_predict::b_mlszh_historyClick);
    connect(b_mldz_history_rc, &QPushButton::clicked, this, &Tf_predict::b_mldz_history_rcClick);
    connect(b_dz_history_rc, &QPushButton::clicked, this, &Tf_predict::b_dz_history_rcClick);
    add_to_builder = [](const std::string& code, const std::string& name) {
        // The builder window may not have been opened yet, and then the user is asked to open it
        // instead.
        if (f_zh)
            f_zh->addforselfzb(code, name);
        else
            notify("请先打开rizu（组号）窗口。");
    };
    f_mlszh_set = new Tf_mlszh_set(this);
    show_editor = [](Tf_mlszh_set& d) { return d.exec() == QDialog::Accepted; };

    // Wiring: every change of a page's settings runs that page again.
    connect(lb_mlszh, &QListWidget::itemClicked, this, [this] { lb_mlszhClick(); });
    // Filling the list and setting its ticks raise itemChanged too; filling_ keeps those from
    // being taken for a click by the user.
    connect(clb_mlszh, &QListWidget::itemChanged, this, [this] {
        if (!filling_) clb_mlszhClickCheck();
    });
    connect(b_mlszh_addfa, &QPushButton::clicked, this, &Tf_predict::b_mlszh_addfaClick);
    connect(b_mlszh_modifyfa, &QPushButton::clicked, this, &Tf_predict::b_mlszh_modifyfaClick);
    connect(b_mlszh_delete, &QPushButton::clicked, this, &Tf_predict::b_mlszh_deleteClick);
    connect(b_mlszh_up, &QPushButton::clicked, this, &Tf_predict::b_mlszh_upClick);
    connect(b_mlszh_down, &QPushButton::clicked, this, &Tf_predict::b_mlszh_downClick);
    connect(b_gl, &QPushButton::clicked, this,
            [this] { pm_mlszh_fa->popup(b_gl->mapToGlobal(QPoint(0, b_gl->height()))); });
    connect(n_mlszh_clear, &QAction::triggered, this, &Tf_predict::n_mlszh_clearClick);
    connect(N_mlszh_addaclone, &QAction::triggered, this, &Tf_predict::N_mlszh_addacloneClick);
    connect(n_mlszh_clone, &QAction::triggered, this, &Tf_predict::n_mlszh_cloneClick);
    // A command the player gives says what it lacks; the runs of a change
    // (a page shown, a tick) stay quiet without a scheme.
    connect(b_mlszh_start, &QPushButton::clicked, this, [this] {
        if (scheme_chosen()) b_mlszh_startClick();
    });
    connect(b_mlszh_yhfa, &QPushButton::clicked, this, [this] {
        if (!scheme_chosen()) return;
        notify("此功能是通过修改魔力杀中的参数来优化当前方案，但仅针对方案中用到魔力杀的那部分项目（不修改公式杀）。"
               "优化后，将影响所有用到魔力杀的其他方案。");
        b_mlszh_startClick();
    });
    connect(b_mlsz_yhfa_gss, &QPushButton::clicked, this, [this] {
        if (scheme_chosen()) b_mlszh_startClick();
    });
    connect(b_mlszh_dtj, &QPushButton::clicked, this, [] { notify(dtj_hint_mlszh); });
    connect(b_mldz_dtj, &QPushButton::clicked, this, [this] {
        if (dan_run_current()) notify(dtj_hint_groups);
    });
    connect(b_dz_dtj, &QPushButton::clicked, this, [this] {
        if (break_run_current()) notify(dtj_hint_groups);
    });
    connect(cb_mlszh_showzbz, &QCheckBox::toggled, this, &Tf_predict::b_mlszh_startClick);
    connect(b_mldz_start, &QPushButton::clicked, this, &Tf_predict::b_mldz_startClick);
    connect(b_dz_start, &QPushButton::clicked, this, &Tf_predict::b_dz_startClick);
    connect(cb_mldz_onlyone, &QCheckBox::toggled, this, &Tf_predict::b_mldz_startClick);
    // Joins an editable box to a run in two ways: an entry picked from the list and typing
    // finished in the edit field. Both stay quiet while the boxes are being filled.
    const auto on_change = [this](QComboBox* c, void (Tf_predict::*run)()) {
        if (c->lineEdit() != nullptr) keep_enter_in_box(c);  // one run for one Enter
        connect(c, &QComboBox::activated, this, [this, run] {
            if (!filling_) (this->*run)();
        });
        connect(c->lineEdit() ? c->lineEdit() : nullptr, &QLineEdit::editingFinished, this, [this, run] {
            if (!filling_) (this->*run)();
        });
    };
    // The three start-issue boxes list every issue of the history: one list
    // serves them (thousands of items three times over slowed the start). A
    // typed issue is looked up, never added to it.
    start_issues_ = new QStringListModel(this);
    for (QComboBox* c : {cb_mlszh_qsq, cb_mldz_qsq, cb_dz_qsq}) {
        c->setModel(start_issues_);
        c->setInsertPolicy(QComboBox::NoInsert);
        declare_text_box(c, "期号");
    }
    on_change(cb_mlszh_qsq, &Tf_predict::b_mlszh_startClick);
    for (QComboBox* c : {cb_mldz_qsq, cb_mldz_faz_from, cb_mldz_faz_to}) on_change(c, &Tf_predict::b_mldz_startClick);
    // This box cannot be typed in, so on_change, which needs an edit field, does not serve it and
    // activated is enough.
    connect(cb_mldz_dzgs, &QComboBox::activated, this, &Tf_predict::b_mldz_startClick);
    for (QComboBox* c : {cb_dz_qsq, cb_faz_from, cb_faz_to}) on_change(c, &Tf_predict::b_dz_startClick);
    connect(pc_predict, &QTabWidget::currentChanged, this, [this] {
        if (!isVisible()) return;
        // Marks the run as caused by opening the tab, so a game without break groups is explained
        // on the page and not in a message box as well. The flag has to be dropped straight after
        // the refresh.
        opening_tab_ = true;
        refresh_active_page();
        opening_tab_ = false;
    });
    // Mouse presses in a table go to its viewport, so a filter on the view itself would not see
    // them.
    for (QTableView* v : {sg_mlszh, sg_mldz, sg_dz}) v->viewport()->installEventFilter(this);
}

Tf_predict::~Tf_predict() {
    // Cleared only if it still points here, so that a window created later keeps its entry.
    if (f_predict == this) f_predict = nullptr;
}

// Remembers the cell under a right press, which comes before the menu opens; the menu commands
// read popup_col from here. The event is passed on, so the view handles the press as usual.
bool Tf_predict::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() == Qt::RightButton)
            for (QTableView* v : {sg_mlszh, sg_mldz, sg_dz})
                if (watched == v->viewport()) {
                    const QModelIndex i = v->indexAt(me->position().toPoint());
                    if (i.isValid()) {
                        popup_col = i.column();
                        popup_row = i.row();
                    }
                }
    }
    return module_window::eventFilter(watched, event);
}

void Tf_predict::receive(change_message message) {
    // The schemes and issues are listed whether or not the page shows.
    if (message == WM_GAMECHANGED) WMGameChanged();
    // Lists are brought up to date before the base class handles the message, so a run started
    // from there would read the new issues and schemes.
    if (message == WM_DATACHANGED) WMDataChanged();
    module_window::receive(message);
}

// Runs the tab in front and no other; the rest catch up when they are opened, since a change of
// tab comes through here too. While it runs, following_change_ makes tell pass over a message
// already given.
void Tf_predict::refresh_active_page() {
    module_window::refresh_active_page();
    if (!isVisible()) return;
    QWidget* page = pc_predict->currentWidget();
    following_change_ = true;
    if (page == ts_mlszh) b_mlszh_startClick();
    if (page == ts_mldz) b_mldz_startClick();
    if (page == ts_dz) b_dz_startClick();
    following_change_ = false;
}

// A message raised while following a change is shown once until the game changes: switching tabs
// five times with the same bad setting tells it once. A run started by the user's own command is
// told each time.
void Tf_predict::tell(const std::string& text) {
    if (following_change_ && !told_since_change_.insert(text).second) return;
    notify(text);
}

// Refills the issue list shared by the three start boxes and sets each back to the default start,
// or to no entry when there is no history. Records count from 1, and field 0 is taken as the issue
// number.
void Tf_predict::WMDataChanged() {
    filling_ = true;
    QStringList issues;
    for (std::int32_t r = 1; r <= working_draw_data.RecordCount(); ++r)
        issues << QString::number(working_draw_data.Record(r).fields[0]);
    const int start = default_start_index(static_cast<std::int32_t>(issues.size()));
    start_issues_->setStringList(issues);
    for (QComboBox* c : {cb_dz_qsq, cb_mldz_qsq, cb_mlszh_qsq}) c->setCurrentIndex(issues.isEmpty() ? -1 : start);
    filling_ = false;
}

// The remembered messages go first, so the new game can report its own problems even in the same
// words. The first scheme becomes current, or none, and the results of the former game are dropped
// last.
void Tf_predict::WMGameChanged() {
    told_since_change_.clear();
    LoadPredictSchemes();
    current_scheme = mlszh_fa_list.empty() ? -1 : 0;
    relist_schemes();
    clear_runs();
}

void Tf_predict::clear_runs() {
    // The three grids and what their commands hand on were the game
    // before's: nothing until a page runs again.
    for (prediction_grid_model* m : {mlszh_model, mldz_model, dz_model}) m->set_grid({}, 0);
    // The kept results are emptied along with the grids. Empty box texts can never equal those of
    // dan_boxes or break_boxes, which contain separators, so the next group command has to run
    // again first.
    run_items_.clear();
    run_forecast_.clear();
    run_headers_.clear();
    dan_forecast_.clear();
    break_forecast_.clear();
    magic_run_.reset();
    dan_run_.reset();
    dan_run_boxes_.clear();
    break_run_boxes_.clear();
    break_run_.reset();
    for (QPushButton* b : {b_mlszh_history, b_mlszh_tjz, b_mlszh_dtj, b_mldz_history_rc, b_mldz_tjz, b_mldz_dtj,
                           b_dz_history_rc, b_dz_tjz, b_dz_dtj})
        b->setEnabled(false);
    for (QAction* a : {n_mlszh_tj, n_mldz_tj, n_mldz_sjfx, n_dz_tj}) a->setEnabled(false);
}

// Rebuilds the scheme list after any change to mlszh_fa_list and pulls current_scheme back to the
// last entry if it points past the end; with no schemes it ends at -1. The row is selected with
// filling_ set.
void Tf_predict::relist_schemes() {
    filling_ = true;
    lb_mlszh->clear();
    for (const tmlszh_fa& s : mlszh_fa_list) lb_mlszh->addItem(q(s.fa_name));
    if (current_scheme >= static_cast<std::int32_t>(mlszh_fa_list.size()))
        current_scheme = static_cast<std::int32_t>(mlszh_fa_list.size()) - 1;
    if (current_scheme >= 0) lb_mlszh->setCurrentRow(current_scheme);
    l_mlszh_empty->setVisible(mlszh_fa_list.empty());
    filling_ = false;
    // Called after the flag is dropped, because list_items sets and clears the same flag itself.
    list_items();
}

void Tf_predict::list_items() {
    filling_ = true;
    clb_mlszh->clear();
    if (current_scheme >= 0) {
        const tmlszh_fa& s = mlszh_fa_list[static_cast<std::size_t>(current_scheme)];
        for (int i = 0; i < s.count; ++i) {
            const tmlszh_fa_data& it = s.items[static_cast<std::size_t>(i)];
            // Giving the list as parent inserts the line at once, so the flag and tick set next
            // already raise itemChanged; filling_ has to be set by then.
            auto* line = new QListWidgetItem(q(scheme_item_line(it, i + 1)), clb_mlszh);
            line->setFlags(line->flags() | Qt::ItemIsUserCheckable);
            line->setCheckState(it.enabled ? Qt::Checked : Qt::Unchecked);
        }
    }
    filling_ = false;
}

void Tf_predict::lb_mlszhClick() {
    const int row = lb_mlszh->currentRow();
    if (row < 0) return;
    current_scheme = row;
    list_items();
    b_mlszh_startClick();
}

// Writes all ticks back into the stored scheme, not only the one clicked, and runs again. The
// double limit keeps the loop within both the list and the used slots.
void Tf_predict::clb_mlszhClickCheck() {
    if (current_scheme < 0) return;
    tmlszh_fa& s = mlszh_fa_list[static_cast<std::size_t>(current_scheme)];
    for (int i = 0; i < clb_mlszh->count() && i < s.count; ++i)
        s.items[static_cast<std::size_t>(i)].enabled = clb_mlszh->item(i)->checkState() == Qt::Checked;
    b_mlszh_startClick();
}

void Tf_predict::b_mlszh_addfaClick() {
    // Nothing enters the scheme list unless the editor is accepted, so a cancel needs no undoing.
    f_mlszh_set->prepare_new();
    if (!show_editor(*f_mlszh_set)) return;
    tmlszh_fa s = f_mlszh_set->scheme;
    // The editor leaves the name in its edit box and not in the scheme, so it has to be copied
    // over here; modifying does the same.
    s.fa_name = f_mlszh_set->e_fa_name->text().toStdString();
    mlszh_fa_list.push_back(std::move(s));
    current_scheme = static_cast<std::int32_t>(mlszh_fa_list.size()) - 1;
    relist_schemes();
    b_mlszh_startClick();
}

void Tf_predict::b_mlszh_modifyfaClick() {
    if (current_scheme < 0) {
        notify("请先在右边方案列表中选择要修改的方案，再点击修改。");
        return;
    }
    // The editor works on its own copy, and the entry is replaced as a whole after acceptance, at
    // the same place in the list.
    f_mlszh_set->prepare_edit(mlszh_fa_list[static_cast<std::size_t>(current_scheme)]);
    if (!show_editor(*f_mlszh_set)) return;
    tmlszh_fa s = f_mlszh_set->scheme;
    s.fa_name = f_mlszh_set->e_fa_name->text().toStdString();
    mlszh_fa_list[static_cast<std::size_t>(current_scheme)] = std::move(s);
    relist_schemes();
    b_mlszh_startClick();
}

void Tf_predict::b_mlszh_deleteClick() {
    if (mlszh_fa_list.empty() || current_scheme < 0) return;
    if (!confirm("是否真的要删除当前方案？", "确认")) return;
    mlszh_fa_list.erase(mlszh_fa_list.begin() + current_scheme);
    // After deleting the last entry the index steps back: with three schemes and index 2 it
    // becomes 1. With a single scheme it becomes -1, and no run follows.
    if (current_scheme >= static_cast<std::int32_t>(mlszh_fa_list.size())) --current_scheme;
    relist_schemes();
    if (current_scheme >= 0) b_mlszh_startClick();
}

// Swaps with the scheme above and lets current_scheme follow the moved one. The scheme itself is
// unchanged, so the shown result still fits and no run is needed.
void Tf_predict::b_mlszh_upClick() {
    if (current_scheme <= 0) return;
    std::swap(mlszh_fa_list[static_cast<std::size_t>(current_scheme)],
              mlszh_fa_list[static_cast<std::size_t>(current_scheme - 1)]);
    --current_scheme;
    relist_schemes();
}

void Tf_predict::b_mlszh_downClick() {
    // Refuses when nothing is chosen and when the chosen scheme is already last, where the swap
    // would reach past the end.
    if (current_scheme < 0 || current_scheme + 1 >= static_cast<std::int32_t>(mlszh_fa_list.size())) return;
    std::swap(mlszh_fa_list[static_cast<std::size_t>(current_scheme)],
              mlszh_fa_list[static_cast<std::size_t>(current_scheme + 1)]);
    ++current_scheme;
    relist_schemes();
}

void Tf_predict::n_mlszh_clearClick() {
    if (!confirm("是否真的要清除所有方案？", "确认")) return;
    mlszh_fa_list.clear();
    current_scheme = -1;
    relist_schemes();
}

void Tf_predict::N_mlszh_addacloneClick() {
    if (current_scheme < 0) {
        notify("请先在右边方案列表中选择要克隆的方案，再点击此处。");
        return;
    }
    // The copy goes to the end under the same name and becomes current. Passing an element of the
    // vector to its own push_back is allowed by the standard, even when the storage grows.
    mlszh_fa_list.push_back(mlszh_fa_list[static_cast<std::size_t>(current_scheme)]);
    current_scheme = static_cast<std::int32_t>(mlszh_fa_list.size()) - 1;
    relist_schemes();
    b_mlszh_startClick();
}

void Tf_predict::n_mlszh_cloneClick() {
    // Asks first, since the schemes of the other games are overwritten.
    if (!confirm("是否真的要将当前彩种的魔力定杀方案克隆到其它所有彩种（其他彩种原有魔力定杀方案将被覆盖）？", "确认"))
        return;
    try {
        SavePredictSchemesToAllGames();
    } catch (const error& e) {
        notify(e.what());
    }
}

// Reads the issue from the text and not from the index, so a typed issue counts as well. Only that
// it is a number is checked here. A bad box is marked and told, and the mark is removed as soon as
// the text reads.
std::optional<std::int32_t> Tf_predict::start_issue(QComboBox* c) {
    bool ok = false;
    const std::int32_t v = c->currentText().trimmed().toInt(&ok);
    if (!ok) {
        const char* message = "起始期有误，请从列表中选择起始期。";
        mark_box(c, message);
        tell(message);
        return std::nullopt;
    }
    mark_box(c, QString());
    return v;
}

// Reads the two ends of a scheme range, each from 1 to max_group_scheme. Both marks are cleared
// first, so a corrected box does not stay marked when the other one is refused. From 4 to 4 is one
// scheme; 6 to 3 is refused at the second box.
std::optional<std::pair<std::int32_t, std::int32_t>> Tf_predict::scheme_range(QComboBox* from, QComboBox* to) {
    mark_box(from, QString());
    mark_box(to, QString());
    const auto refuse = [this](QComboBox* at, const std::string& message) {
        mark_box(at, QString::fromStdString(message));
        tell(message);
        return std::nullopt;
    };
    const auto f = read_typed_number("方案组的起始方案", from->currentText().toStdString(), 1, max_group_scheme);
    if (!f) return refuse(from, f.error());
    const auto t = read_typed_number("方案组的结束方案", to->currentText().toStdString(), 1, max_group_scheme);
    if (!t) return refuse(to, t.error());
    if (*f > *t) return refuse(to, "方案组应在1至20之间，且起始方案不大于结束方案。");
    return std::pair{*f, *t};
}

// Used by the commands a user gives, and tells an empty list apart from a list with nothing
// chosen. b_mlszh_startClick itself just returns in both cases.
bool Tf_predict::scheme_chosen() const {
    if (mlszh_fa_list.empty()) {
        notify("方案编辑中还没有方案：请先单击“增加”建立一个方案，再开始分析。");
        return false;
    }
    if (current_scheme < 0) {
        notify("请先在方案编辑的列表中选择一个方案，再开始分析。");
        return false;
    }
    return true;
}

prediction_progress Tf_predict::progress() {
    return [this](std::int32_t done, std::int32_t total) {
        // The maximum comes first because the progress bar ignores a value beyond its range. The
        // callback returns true each time, as this bar offers no way to stop.
        pb_predict->setMaximum(total);
        pb_predict->setValue(done);
        return true;
    };
}

namespace {

// Sizes columns to their content plus 5 pixels. From column 3 on, an empty caption in row 0 marks
// a separator, which is narrowed to 2 pixels; the first three columns are never taken for one.
void fit_columns(QTableView* v) {
    v->resizeColumnsToContents();
    const QAbstractItemModel* m = v->model();
    for (int c = 0; c < m->columnCount(); ++c) {
        const QString header = m->index(0, c).data().toString();
        if (header.isEmpty() && c >= 3) v->setColumnWidth(c, 2);  // separators
        else v->setColumnWidth(c, v->columnWidth(c) + 5);
    }
}

}  // namespace

// Runs the current scheme from the chosen issue. Without a scheme or a history it returns
// silently, since it is also called when a tab is opened or the data changes.
void Tf_predict::b_mlszh_startClick() {
    if (current_scheme < 0 || cb_mlszh_qsq->count() == 0) return;
    const std::optional<std::int32_t> start = start_issue(cb_mlszh_qsq);
    if (!start) return;
    try {
        const tmlszh_fa& scheme = mlszh_fa_list[static_cast<std::size_t>(current_scheme)];
        // Comes before any member is changed: if the run is refused, the result of the last good
        // run stays whole and usable.
        magic_kill_result r = run_magic_kill(scheme, *start, cb_mlszh_showzbz->isChecked(), progress());
        run_items_.clear();
        run_headers_.clear();
        for (std::size_t i = 0; i < r.items.size(); ++i) {
            // r.items lists the places of the items that took part, so column group i need not be
            // item i of the scheme. Copies are kept, so later edits of the scheme cannot shift
            // what the shown columns mean.
            run_items_.push_back(scheme.items[static_cast<std::size_t>(r.items[i])]);
            // The caption stands in the second column of each group of three: item 0 in column 4,
            // item 2 in column 10.
            run_headers_.push_back(r.grid.at(4 + 3 * static_cast<std::int32_t>(i), 0));
        }
        // The last line of values belongs to the issue being forecast, one value per item in the
        // order of run_items_.
        run_forecast_ = r.values.back();
        n_mlszh_tj->setEnabled(true);
        // The grid is copied into the model here, because the whole result is moved into
        // magic_run_ on the next line.
        mlszh_model->set_grid(r.grid, r.d);
        magic_run_ = std::move(r);
        fit_columns(sg_mlszh);
        // Making a cell of the last row current scrolls a long grid down to its end.
        sg_mlszh->setCurrentIndex(mlszh_model->index(mlszh_model->rowCount() - 1, 1));
        for (QPushButton* b : {b_mlszh_history, b_mlszh_tjz, b_mlszh_dtj}) b->setEnabled(true);
    } catch (const prediction_error& e) {
        tell(e.what());
    }
}

// Turns the item under the last right click into one filter condition. All grounds for refusal are
// checked before the tolerance question, so the user is not asked in vain.
void Tf_predict::n_mlszh_tjClick() {
    if (popup_col < 3) return;
    // Columns 3 to 5 belong to item 0 and 6 to 8 to item 1. A click to the right of the last item
    // gives an index past run_items_ and is ignored.
    const auto k = static_cast<std::size_t>((popup_col - 3) / 3);
    if (k >= run_items_.size()) return;
    if (!magic_value_counts(run_items_[k], run_forecast_[k])) {
        notify("“" + run_headers_[k] + "”的预测值" + std::to_string(run_forecast_[k]) +
               "不是本彩种的号码（无效），没有可形成的过滤条件。");
        return;
    }
    prediction_condition c;
    try {
        c = magic_condition(run_items_[k], run_forecast_[k]);
    } catch (const prediction_error& e) {
        notify(e.what());
        return;
    }
    // told before the question: nothing can be handed over for such a row
    if (const std::string why = formula_condition_refusal(condition_list::main_formulas, {c.name, c.code, false, c.values});
        !why.empty()) {
        notify(why);
        return;
    }
    const bool tolerant = ask_tolerance();
    // The builder has to be complete before the condition arrives and before its tabs are searched
    // below.
    if (f_zh) f_zh->ensure_built();
    if (!take_formula_condition(condition_list::main_formulas, {c.name, c.code, tolerant, c.values})) return;
    if (f_zh) {
        // The tab is found by its caption; if no caption matches, the builder stays on the tab it
        // shows.
        for (int i = 0; i < f_zh->PageControl2->count(); ++i)
            if (f_zh->PageControl2->tabText(i) == "自定义指标") f_zh->PageControl2->setCurrentIndex(i);
    }
}

// Offers conditions to the user as one group and stores the group if the dialog is accepted. items
// gives, for each condition, its place in run_items_; the two group pages pass none, and their
// lines then stay without the addition below.
void Tf_predict::store_group(const std::vector<prediction_condition>& conditions, const std::vector<std::size_t>& items) {
    if (conditions.empty()) return;
    std::vector<group_member> members;
    for (std::size_t i = 0; i < conditions.size(); ++i) {
        const prediction_condition& c = conditions[i];
        std::string line = condition_line(c);
        // For category 1 the line also names the value that is filtered out: a forecast of 7 adds
        // （滤除：7）.
        if (i < items.size() && items[i] < run_items_.size() && run_items_[items[i]].category == 1)
            line += "（滤除：" + std::to_string(run_forecast_[items[i]]) + "）";
        members.push_back({c.name, c.code, c.values, line});
    }
    const std::optional<condition_group> g = group_dialog(std::move(members));
    if (g) take_condition_group(*g, false);
}

void Tf_predict::b_mlszh_tjzClick() {
    // Declared outside the job and filled by reference, so the result is at hand once the job has
    // ended.
    magic_group_outcome made;
    // On a lotto each indicator walks a million tickets: on the job runner.
    const bool finished = run_long_job(long_work::magic_group, "正在形成条件组，请稍候...", [&](wait_job_control& control) {
        made = magic_group_conditions(run_items_, run_forecast_, [&control](std::uint64_t done, std::uint64_t total) {
            // The answer of the wait control is passed back to the calculation, which is how a
            // stop by the user reaches it.
            return control.progress(done, total);
        });
    });
    // A job that was broken off may have made only some of the conditions, so nothing of it is
    // used.
    if (!finished || made.stopped) return;
    // an item that can make no condition here stays out, and the player is told which
    if (!made.left_out.empty()) notify("以下分项未形成条件：\n" + made.left_out);
    // The message above has already named the items left out, so a second one would add nothing.
    if (made.conditions.empty() && !made.left_out.empty()) return;
    if (made.conditions.empty() && !run_items_.empty()) {
        notify("预测期各分项的预测值都不是本彩种的号码（无效），没有可形成的条件组。");
        return;
    }
    store_group(made.conditions, made.items);
}

void Tf_predict::n_mldz_tjClick() {
    if (dan_forecast_.empty()) return;
    // Each scheme takes four columns: 3 to 6 give scheme 0, 7 to 10 scheme 1. The fixed columns 0
    // to 2 also come out as scheme 0.
    const auto s = static_cast<std::size_t>(std::max(0, (popup_col - 3) / 4));
    if (s >= dan_forecast_.size()) return;
    add_to_builder(dan_forecast_[s].code, dan_forecast_[s].name);
}

void Tf_predict::b_mldz_tjzClick() {
    // The group is stored only when the kept run matches the boxes; otherwise the user has already
    // been told why.
    if (dan_run_current()) store_group(dan_forecast_);
}
void Tf_predict::b_dz_tjzClick() {
    if (break_run_current()) store_group(break_forecast_);
}

// The run's commands use the boxes as they show: typed without Enter, they
// are read (a run, or a refusal naming the box) before the run is used.
QString Tf_predict::dan_boxes() const {
    // The separator keeps different settings apart: 1 and 12 must not read like 11 and 2. The
    // group count and the tick box are left out because a change of either starts a run at once.
    return cb_mldz_qsq->currentText() + "|" + cb_mldz_faz_from->currentText() + "|" + cb_mldz_faz_to->currentText();
}
QString Tf_predict::break_boxes() const {
    return cb_dz_qsq->currentText() + "|" + cb_faz_from->currentText() + "|" + cb_faz_to->currentText();
}
// Makes sure that the kept run fits what the boxes show. A 6 overtyped with 8 and not entered
// differs from the remembered text, so a run is made first. If that run is refused, the texts
// still differ and the answer is false.
bool Tf_predict::dan_run_current() {
    if (dan_boxes() != dan_run_boxes_) b_mldz_startClick();
    return dan_run_ && dan_boxes() == dan_run_boxes_;
}
bool Tf_predict::break_run_current() {
    if (break_boxes() != break_run_boxes_) b_dz_startClick();
    return break_run_ && break_boxes() == break_run_boxes_;
}

void Tf_predict::b_mldz_startClick() {
    if (cb_mldz_qsq->count() == 0) return;
    const std::optional<std::int32_t> start = start_issue(cb_mldz_qsq);
    // The range is read only after a good start issue, so one attempt never reports two bad boxes.
    const auto range = start ? scheme_range(cb_mldz_faz_from, cb_mldz_faz_to) : std::nullopt;
    if (!range) return;
    try {
        // The list of counts starts at 1, so its index plus 1 is the number of groups asked for.
        group_result r = run_dan_groups(*start, range->first, range->second, cb_mldz_dzgs->currentIndex() + 1,
                                        cb_mldz_onlyone->isChecked(), progress());
        // The last entry of groups is the forecast row, with one number group per scheme. The
        // conditions are built with the same count and tick as the run, and n_mldz_tjClick finds
        // them by scheme index.
        dan_forecast_.clear();
        for (const std::vector<std::int32_t>& dan : r.groups.back())
            dan_forecast_.push_back(dan_group_condition(dan, cb_mldz_dzgs->currentIndex() + 1, cb_mldz_onlyone->isChecked()));
        // The history goes along so that the model can mark in each row the numbers that were
        // drawn.
        mldz_model->set_grid(r.grid, r.d, r.history);
        fit_columns(sg_mldz);
        // The number groups are drawn by the delegate, so their width is reckoned here: r.n
        // numbers at the width of " 1 " plus 20. With 5 numbers and 15 pixels that makes 95. It
        // has to follow fit_columns, which would otherwise overwrite it.
        const int dan_width = r.n * sg_mldz->fontMetrics().horizontalAdvance(" 1 ") + 20;
        // Schemes r.from to r.to are both included, and scheme j has its number group in column 4j
        // + 5.
        for (int j = 0; j <= r.to - r.from; ++j) sg_mldz->setColumnWidth(4 * j + 5, dan_width);
        dan_run_ = std::move(r);
        // Remembered only after success, so a refused run leaves the old text and the next command
        // tries again.
        dan_run_boxes_ = dan_boxes();
        for (QPushButton* b : {b_mldz_history_rc, b_mldz_tjz, b_mldz_dtj}) b->setEnabled(true);
        n_mldz_tj->setEnabled(true);
        n_mldz_sjfx->setEnabled(true);
    } catch (const prediction_error& e) {
        tell(e.what());
    }
}

void Tf_predict::b_dz_startClick() {
    if (cb_dz_qsq->count() == 0) return;
    // The refusal concerns the game and not the boxes, so it is asked before they are read. The
    // label is set on each run, and an empty text hides it again after a change to a game that has
    // break groups.
    const std::string why = break_groups_refusal();
    l_dz_refused->setText(QString::fromStdString(why));
    l_dz_refused->setVisible(!why.empty());
    if (!why.empty()) {
        // A single blank row with the former number of columns replaces the old results, so
        // nothing stands under the refusal that could be taken for its outcome.
        prediction_grid g;
        g.resize(dz_model->columnCount(), 1);
        dz_model->set_grid(std::move(g), 0);
        // the page says it; a message answers a command or a change, not
        // the tab merely opened
        if (!opening_tab_) tell(why);
        return;
    }
    const std::optional<std::int32_t> start = start_issue(cb_dz_qsq);
    const auto range = start ? scheme_range(cb_faz_from, cb_faz_to) : std::nullopt;
    if (!range) return;
    try {
        group_result r = run_break_groups(*start, range->first, range->second, progress());
        // One condition per scheme is made from the forecast row, in the order of the schemes;
        // b_dz_tjzClick offers them as one group.
        break_forecast_.clear();
        for (const std::vector<std::int32_t>& ten : r.groups.back()) break_forecast_.push_back(break_group_condition(ten));
        dz_model->set_grid(r.grid, r.d);
        fit_columns(sg_dz);
        // The run is moved last, after grid and forecast have been read from it; the box text
        // stored next ties it to the settings that made it.
        break_run_ = std::move(r);
        break_run_boxes_ = break_boxes();
        for (QPushButton* b : {b_dz_history_rc, b_dz_tjz, b_dz_dtj}) b->setEnabled(true);
        n_dz_tj->setEnabled(true);
    } catch (const prediction_error& e) {
        tell(e.what());
    }
}

void Tf_predict::chart(const prediction_series& series) {
    // The test comes before the history is set aside, so an empty series changes nothing at all.
    if (series.points.empty()) return;
    // The series stands in the working history while the view charts it; the
    // history (and its cursor) waits in memory and comes back whole.
    const working_history_aside aside;
    // Loads the points as if they were draws and returns the lowest and highest value, which the
    // view gets as the limits of its scale.
    const auto [lo, hi] = load_series(series.points, position_count);
    // The cursor is left 36 records before the last one. This has to follow load_series, since it
    // moves within the newly loaded records.
    working_draw_data.Last();
    working_draw_data.MoveBy(-36);
    series_view(series.caption, lo, hi);
}

void Tf_predict::b_mlszh_historyClick() {
    // The kept result is charted as it stands, without comparing boxes as the two group pages do.
    // If no series can be made from it, no chart opens.
    if (!magic_run_) return;
    if (const std::optional<prediction_series> s = magic_wrong_series(*magic_run_)) chart(*s);
}

void Tf_predict::b_mldz_history_rcClick() {
    if (dan_run_current()) chart(group_wrong_series(*dan_run_));
}

void Tf_predict::b_dz_history_rcClick() {
    if (break_run_current()) chart(group_wrong_series(*break_run_));
}

void Tf_predict::n_mldz_sjfxClick() {
    if (!dan_run_) return;
    try {
        // The column under the last right click chooses the series; a column that has none is
        // reported by the exception.
        chart(dan_column_series(*dan_run_, popup_col));
    } catch (const prediction_error& e) {
        notify(e.what());
    }
}

void Tf_predict::n_dz_tjClick() {
    if (!break_run_) return;
    const group_result& r = *break_run_;
    // r.from and r.to are both included, so 1 to 5 makes five schemes. A column that belongs to
    // none of them ends the command quietly.
    const std::optional<std::int32_t> s = break_scheme_of_column(popup_col, r.to - r.from + 1);
    if (!s) return;
    // History fills rows 1 to d, so the forecast stands in row d + 1.
    const std::int32_t forecast = r.d + 1;
    // The three groups of scheme s stand in columns 5s + 5 to 5s + 7: for s = 1 these are 10, 11
    // and 12. They are filled in before the loop, so another round of the dialog does not
    // overwrite what the user typed.
    f_fwfs->Edit1->setText(q(r.grid.at(5 * *s + 5, forecast)));
    f_fwfs->Edit2->setText(q(r.grid.at(5 * *s + 6, forecast)));
    f_fwfs->Edit3->setText(q(r.grid.at(5 * *s + 7, forecast)));
    prediction_condition c;
    // A refused group brings the dialog back with the typing kept, until it is right or cancelled.
    for (bool typed = false; !typed;) {
        if (!show_fwfs(*f_fwfs)) return;
        try {
            c = typed_break_condition(f_fwfs->Edit1->text().toStdString(), f_fwfs->Edit2->text().toStdString(),
                                      f_fwfs->Edit3->text().toStdString(), f_fwfs->rb_retain->isChecked());
            // Reached only when the groups were accepted; an exception skips it, and the loop then
            // shows the dialog again.
            typed = true;
        } catch (const prediction_error& e) {
            notify(e.what());
        }
    }
    const bool tolerant = f_fwfs->cb_rc->isChecked();
    take_formula_condition(condition_list::main_formulas, {c.name, c.code, tolerant, c.values});
}

}  // namespace luvaro
