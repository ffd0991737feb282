/*
 * Shows how several formula schemes compare for one issue and how they combine over a run of
 * issues, on two tabs built by the same routine. A change in a box leads to RefreshComparison or
 * RefreshCombination, which read the settings, run the calculation under run_with_wait and put the
 * grid into the tab's model. loading_ suppresses these refreshes while boxes are being filled, and
 * running_ keeps a second calculation from starting inside the first. The cell delegates colour
 * the hits from the current grid or from the stored draw. show_scheme_window creates the single
 * window, places it and starts the first calculation.
 */
#include "dankill/ui/tf_fazh.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QProgressDialog>
#include <QScreen>
#include <QPushButton>
#include <QShowEvent>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <limits>

#include "controls/ui/qt_canvas.h"
#include "combination/ui/tf_zh.h"
#include "dankill/ui/tf_tdsh.h"
#include "data/data_globals.h"
#include "data/draw_text.h"
#include "data/drawn_values.h"
#include "platform/errors.h"
#include "platform/notifier.h"
#include "platform/ui/dialog_owner.h"
#include "platform/ui/tf_formwait.h"
#include "platform/ui/workbook_export.h"
#include "platform/window_placement.h"

namespace luvaro {

// Set by the constructor and reset by the destructor; show_scheme_window creates a window only
// when this is null.
Tf_fazh* f_fazh = nullptr;

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

const QColor header_back(251, 183, 166);

// Both grids: the header row coloured, list cells item by item with the
// items the reference holds in red.
class scheme_cell_delegate final : public QStyledItemDelegate {
public:
    // hit: whether a list item of a row is drawn red.
    scheme_cell_delegate(bool combination, std::function<bool(int row, std::string_view item)> hit, QObject* parent)
        : QStyledItemDelegate(parent), combination_(combination), hit_(std::move(hit)) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QRect r = option.rect;
        const QString text = index.data().toString();
        painter->save();
        // Both views hide their headers, so row 0 of the model serves as the heading and gets the
        // header colour.
        painter->fillRect(r, index.row() == 0 ? header_back : QColor(Qt::white));
        painter->setFont(option.font);
        const QFontMetrics fm(option.font);
        const int col = index.column();
        // First column that holds a list of items: the combination has three plain columns before
        // it, the comparison one.
        const int list_from = combination_ ? 3 : 1;
        if (index.row() > 0 && col >= list_from) {
            // The items are string views into this string, so it has to live as long as the loop.
            const std::string list = text.toStdString();
            int x = r.left() + 2;
            for (std::string_view item : list_items(list)) {
                const QString t = QString::fromUtf8(item.data(), static_cast<int>(item.size()));
                painter->setPen(hit_ && hit_(index.row(), item) ? qcolour(colour_text_red) : QColor(Qt::black));
                painter->drawText(QRect(x, r.top(), r.right() - x, r.height()), Qt::AlignVCenter | Qt::AlignLeft, t);
                // Each item starts after the width of the one before plus two spaces, measured
                // with the font that draws it.
                x += fm.horizontalAdvance(t + "  ");
            }
        } else {
            QColor pen(Qt::black);
            // Blue marks the scheme column of the comparison and the draw column of the
            // combination.
            if (index.row() > 0 && ((!combination_ && col == 0) || (combination_ && col == 2))) pen = QColor(0, 0, 255);
            painter->setPen(pen);
            painter->drawText(r, Qt::AlignCenter, text);
        }
        painter->restore();
    }

private:
    bool combination_;
    std::function<bool(int, std::string_view)> hit_;
};

// Entry k stands at index k - from. Lists starting at 1 therefore hold count n at index n - 1,
// which style_changed relies on.
void fill_numbers(QComboBox* box, int from, int to) {
    QStringList items;
    for (int i = from; i <= to; ++i) items << QString::number(i);
    box->clear();
    box->addItems(items);
}

QStringList width_items() {
    // Must stay the first entry: apply_widths takes index 0 as the wish for its own default and
    // reads the other entries as numbers.
    QStringList items{"默认"};
    for (int w : {50, 60, 70, 80, 90, 100, 110, 150}) items << QString::number(w);
    for (int w = 200; w <= 1000; w += 50) items << QString::number(w);
    return items;
}

// Returns the view and hands its model out through the reference. The model is a child of the view
// and is destroyed with it.
QTableView* make_grid(QWidget* parent, const char* name, dankill_grid_model*& model) {
    auto* g = new QTableView(parent);
    g->setObjectName(name);
    model = new dankill_grid_model(g);
    g->setModel(model);
    g->horizontalHeader()->hide();
    g->verticalHeader()->hide();
    g->verticalHeader()->setDefaultSectionSize(QFontMetrics(g->font()).height() + 6);
    // Selecting a cell of a data row past column 0 lets the user edit (copy) it.
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return g;
}

}  // namespace

// ---------------------------------------------------------------- Tf_fazh_set

Tf_fazh_set::Tf_fazh_set(QWidget* parent) : QDialog(parent) {
    setObjectName("f_fazh_set");
    setWindowTitle("方案组合设置");
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel("组合中的方案:", this));
    lb_using = new QListWidget(this);
    lb_using->setObjectName("lb_using");
    for (int s = 1; s <= schemes_per_panel; ++s) lb_using->addItem(QString("方案%1").arg(s));
    left->addWidget(lb_using);
    auto* middle = new QVBoxLayout;
    b_left = new QPushButton("<<", this);
    b_left->setObjectName("b_left");
    b_right = new QPushButton(">>", this);
    b_right->setObjectName("b_right");
    b_close = new QPushButton("关闭", this);
    b_close->setObjectName("b_close");
    middle->addStretch(1);
    middle->addWidget(b_left);
    middle->addWidget(b_right);
    middle->addStretch(1);
    middle->addWidget(b_close);
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel("可加入的方案:", this));
    lb_usable = new QListWidget(this);
    lb_usable->setObjectName("lb_usable");
    right->addWidget(lb_usable);
    layout->addLayout(left);
    layout->addLayout(middle);
    layout->addLayout(right);
    connect(b_left, &QPushButton::clicked, this, &Tf_fazh_set::b_leftClick);
    connect(b_right, &QPushButton::clicked, this, &Tf_fazh_set::b_rightClick);
    connect(b_close, &QPushButton::clicked, this, [this] { done(1); });
}

// takeItem gives up ownership and addItem takes it over, so the item moves without a copy. It goes
// to the end, which makes the order of clicking the order that schemes returns.
void Tf_fazh_set::b_leftClick() {
    const int i = lb_usable->currentRow();
    if (i < 0) return;
    lb_using->addItem(lb_usable->takeItem(i));
    // Selects the first remaining row, so repeated clicks go on moving schemes.
    if (lb_usable->count() > 0) lb_usable->setCurrentRow(0);
}

void Tf_fazh_set::b_rightClick() {
    const int i = lb_using->currentRow();
    // The last scheme cannot be taken out, so a combination has at least one.
    if (i < 0 || lb_using->count() <= 1) return;
    lb_usable->addItem(lb_using->takeItem(i));
    lb_using->setCurrentRow(0);
}

// Reads the numbers back from the item texts, in list order. A text from which
// scheme_number_of_item gets no positive number is left out, so the wording of the items and that
// parser belong together.
std::vector<int> Tf_fazh_set::schemes() const {
    std::vector<int> out;
    for (int i = 0; i < lb_using->count(); ++i)
        if (const int s = scheme_number_of_item(lb_using->item(i)->text().toStdString()); s > 0) out.push_back(s);
    return out;
}

// Whatever way the dialog is closed, including Escape, it ends with 1. There is no cancel:
// choose_schemes uses the lists as they stand.
void Tf_fazh_set::done(int) { QDialog::done(1); }

// Preselects the first row of each list, because the arrow buttons do nothing without a current
// row.
void Tf_fazh_set::showEvent(QShowEvent* event) {
    if (lb_using->count() > 0) lb_using->setCurrentRow(0);
    if (lb_usable->count() > 0) lb_usable->setCurrentRow(0);
    QDialog::showEvent(event);
}

// ---------------------------------------------------------------- Tf_fazh

// A modeless dialog of its owner: it stays above the main window and opens
// centred on it.
Tf_fazh::Tf_fazh(QWidget* parent) : QWidget(parent, Qt::Dialog) {
    setObjectName("f_fazh");
    setWindowTitle("方案综合");
    f_fazh = this;
    reset_fazh_schemes();
    auto* layout = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    layout->addWidget(PageControl1);
    // Keeps refreshes from running until both pages and the scheme dialog exist.
    loading_ = true;
    ts_fabj = build_page(false);
    ts_fazh = build_page(true);
    PageControl1->addTab(ts_fabj, "方案比较");
    PageControl1->addTab(ts_fazh, "方案组合");
    f_fazh_set = new Tf_fazh_set(this);
    loading_ = false;
    // Kept as a function, so the path is worked out at each export and not once when the window is
    // made.
    workbook_path = [] { return dankill_workbook_path("方案综合"); };
    // A tab change recalculates the page that comes up. A hidden window is skipped, since FormShow
    // runs the calculation when it is shown.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int index) {
        if (!loading_ && isVisible()) style_changed(index == 1);
    });
    resize(1100, 650);
}

// Builds either page from the same steps and stores the widgets in the members of that page near
// the end. The lambdas read those members only when they run, so they may be created before the
// members are set.
QWidget* Tf_fazh::build_page(bool combination) {
    auto* page = new QWidget;
    page->setObjectName(combination ? "ts_fazh" : "ts_fabj");
    auto* outer = new QVBoxLayout(page);
    auto* box = new QGroupBox(page);
    // Fields in two rows above the commands: in one row the page was wider
    // than an 800-pixel screen.
    auto* rows = new QVBoxLayout(box);
    auto* first_row = new QHBoxLayout;
    auto* row = new QHBoxLayout;
    auto* commands = new QHBoxLayout;
    rows->addLayout(first_row);
    rows->addLayout(row);
    rows->addLayout(commands);
    const QString stem = combination ? "fazh" : "fabj";
    // Stem and suffix make the object name: "fabj" with "style" gives "cb_fabj_style".
    auto combo = [&](const char* suffix) {
        auto* c = new QComboBox(box);
        c->setObjectName("cb_" + stem + "_" + suffix);
        return c;
    };
    auto button = [&](const QString& name, const char* text) {
        auto* b = new QPushButton(QString::fromUtf8(text), box);
        b->setObjectName(name);
        return b;
    };
    auto label = [&](const char* text) { return new QLabel(QString::fromUtf8(text), box); };
    QComboBox* style = combo("style");
    // The items follow the numeric order of scheme_type, because settings casts the box's index
    // straight back to that type.
    for (int t = 0; t < scheme_type_count; ++t) style->addItem(scheme_type_text(static_cast<scheme_type>(t)));
    QComboBox* gsgs = combo("gsgs");
    fill_numbers(gsgs, 1, scheme_formula_limit(scheme_type::kill));
    // The list starts at 1, so index 4 selects five formulas.
    gsgs->setCurrentIndex(4);
    QComboBox* lbxs = combo("lbxs");
    lbxs->addItems({"常规显示", "按频率从低到高", "按频率从高到低"});
    auto* zbm = new QLineEdit(box);
    zbm->setObjectName("e_" + stem + "_zbm");
    zbm->setReadOnly(true);
    auto* zbm_label = label("指标名称：");
    if (!combination) {
        cb_fabj_ycq = combo("ycq");
        cb_fabj_ycq->setMinimumContentsLength(10);
        e_fabj_ycq = new QLineEdit(box);
        e_fabj_ycq->setObjectName("e_fabj_ycq");
        e_fabj_ycq->setReadOnly(true);
        first_row->addWidget(label("分析期号"));
        first_row->addWidget(cb_fabj_ycq);
        first_row->addWidget(e_fabj_ycq);
    } else {
        cb_fazh_qsq = combo("qsq");
        cb_fazh_qsq->setMinimumContentsLength(10);
        first_row->addWidget(label("起始期"));
        first_row->addWidget(cb_fazh_qsq);
    }
    first_row->addWidget(label("方案类型"));
    first_row->addWidget(style);
    first_row->addWidget(label("公式个数"));
    first_row->addWidget(gsgs);
    first_row->addStretch(1);
    row->addWidget(label("列表显示"));
    row->addWidget(lbxs);
    row->addWidget(zbm_label);
    row->addWidget(zbm);
    // Name and label stay hidden until style_changed meets the custom type, the one type that uses
    // an indicator.
    zbm_label->hide();
    zbm->hide();
    QPushButton* refresh = button("b_" + stem + "_refresh", "更新");
    QPushButton* set = button("b_" + stem + "_fazhset", "方案组合设置");
    QPushButton* filter = button("b_" + stem + "_filtercond", combination ? "自设条件过滤" : "过滤条件");
    QPushButton* selfzb = button("b_" + stem + "_selfzb_filter", "自定义指标过滤");
    QPushButton* excel = button(combination ? "Button2" : "Button1", "导出数据至Excel");
    if (!combination) {
        auto* zbz_label = label("当前指标值：");
        e_fabj_zbz = new QLineEdit(box);
        e_fabj_zbz->setObjectName("e_fabj_zbz");
        e_fabj_zbz->setReadOnly(true);
        row->addWidget(zbz_label);
        row->addWidget(e_fabj_zbz);
        zbz_label->hide();
        e_fabj_zbz->hide();
        // Shown with the indicator name.
        zbm->setProperty("partner", QVariant::fromValue<QObject*>(zbz_label));
    } else {
        cb_fazh_width = combo("width");
        cb_fazh_width->addItems(width_items());
        cb_fazh_lastwidth = combo("lastwidth");
        cb_fazh_lastwidth->addItems(width_items());
        row->addWidget(label("列宽"));
        row->addWidget(cb_fazh_width);
        row->addWidget(label("组合列宽"));
        row->addWidget(cb_fazh_lastwidth);
        connect(cb_fazh_width, &QComboBox::activated, this, [this] { apply_widths(); });
        connect(cb_fazh_lastwidth, &QComboBox::activated, this, [this] { apply_widths(); });
    }
    row->addStretch(1);
    commands->addWidget(refresh);
    commands->addWidget(set);
    commands->addWidget(filter);
    commands->addWidget(selfzb);
    commands->addWidget(excel);
    commands->addStretch(1);
    // The label is a local widget without a member of its own. Storing it as a property of the
    // line edit lets style_changed show and hide the two together.
    zbm->setProperty("label", QVariant::fromValue<QObject*>(zbm_label));

    dankill_grid_model* model = nullptr;
    QTableView* grid = make_grid(page, combination ? "sg_fazh" : "sg_fabj", model);
    if (combination) {
        grid->setItemDelegate(new scheme_cell_delegate(
            true,
            [this](int row, std::string_view item) {
                const grid_model& g = fazh_model->grid();
                // A row without a draw in column 2 has nothing to compare with, so none of its
                // items turn red. The size tests come first to keep the cell access inside the
                // grid.
                if (row >= g.rows || g.cols <= 2 || g.at(row, 2).empty()) return false;
                // 自定义杀号 marks the indicator's value, the others the drawn numbers.
                if (cb_fazh_style->currentIndex() == static_cast<int>(scheme_type::custom)) return list_item_hit(item, g.at(row, 2));
                return value_in_draw_cell(item, g.at(row, 2));
            },
            grid));
    } else {
        grid->setItemDelegate(new scheme_cell_delegate(
            false,
            [this](int, std::string_view item) {
                // The forecast issue has no draw yet, so no item can be a hit.
                if (cb_fabj_ycq->currentText() == forecast_issue_text) return false;
                if (cb_fabj_style->currentIndex() == static_cast<int>(scheme_type::custom)) {
                    // The box holds the indicator value stored by the last completed comparison;
                    // while it is empty nothing is marked.
                    const std::string value = e_fabj_zbz->text().toStdString();
                    return !value.empty() && list_item_hit(item, value);
                }
                // fabj_drawn_ is filled by ycq_changed for the issue chosen in the box.
                return !fabj_drawn_.empty() && value_in_draw_cell(item, fabj_drawn_);
            },
            grid));
    }
    outer->addWidget(grid, 1);
    outer->addWidget(box);

    if (combination) {
        cb_fazh_style = style;
        cb_fazh_gsgs = gsgs;
        cb_fazh_lbxs = lbxs;
        e_fazh_zbm = zbm;
        b_fazh_refresh = refresh;
        b_fazh_fazhset = set;
        b_fazh_filtercond = filter;
        b_fazh_selfzb_filter = selfzb;
        Button2 = excel;
        connect(excel, &QPushButton::clicked, this, [this] { Button2Click(); });
        sg_fazh = grid;
        fazh_model = model;
        connect(cb_fazh_qsq, &QComboBox::activated, this, [this] { RefreshCombination(); });
    } else {
        cb_fabj_style = style;
        cb_fabj_gsgs = gsgs;
        cb_fabj_lbxs = lbxs;
        e_fabj_zbm = zbm;
        b_fabj_refresh = refresh;
        b_fabj_fazhset = set;
        b_fabj_filtercond = filter;
        b_fabj_selfzb_filter = selfzb;
        Button1 = excel;
        connect(excel, &QPushButton::clicked, this, [this] { Button1Click(); });
        sg_fabj = grid;
        fabj_model = model;
        connect(cb_fabj_ycq, &QComboBox::activated, this, [this] { ycq_changed(); });
    }
    // activated fires only on a choice by the user, not on setCurrentIndex, so the code can set
    // these boxes without starting their handlers.
    connect(style, &QComboBox::activated, this, [this, combination] { style_changed(combination); });
    connect(gsgs, &QComboBox::activated, this, [this, combination] { count_changed(combination); });
    connect(lbxs, &QComboBox::activated, this, [this, combination] { order_changed(combination); });
    connect(refresh, &QPushButton::clicked, this, [this, combination] {
        if (combination) RefreshCombination();
        else RefreshComparison();
    });
    connect(set, &QPushButton::clicked, this, [this] { choose_schemes(); });
    connect(filter, &QPushButton::clicked, this, [] {
        if (f_zh != nullptr) f_zh->addforselfcond();
    });
    connect(selfzb, &QPushButton::clicked, this, [this, combination] { custom_filter(combination); });
    return page;
}

Tf_fazh::~Tf_fazh() {
    if (f_fazh == this) f_fazh = nullptr;
}

// Refills the issue boxes of both pages from the draw history and puts the comparison on the
// forecast issue. Callers hold loading_ while it runs.
void Tf_fazh::fill_issues() {
    QStringList issues;
    const std::int32_t count = working_draw_data.RecordCount();
    // Records are numbered from 1, and the first field of each is its issue.
    for (std::int32_t r = 1; r <= count; ++r) {
        const std::int32_t issue = working_draw_data.Record(r).fields[0];
        if (issue != forecast_issue) issues << QString::number(issue);
    }
    // With 120 issues the start box is set to index 70, leaving entries 70 to 119; with 30 issues
    // it starts at 0, and with none nothing is selected.
    cb_fazh_qsq->clear();
    cb_fazh_qsq->addItems(issues);
    // As on the panels: the last 50 issues.
    cb_fazh_qsq->setCurrentIndex(issues.isEmpty() ? -1 : std::max(static_cast<int>(issues.size()) - 50, 0));
    // Appended only after the start box was filled, so the forecast issue can be chosen in the
    // comparison but not as the start of a combination.
    issues << forecast_issue_text;
    cb_fabj_ycq->clear();
    cb_fabj_ycq->addItems(issues);
    cb_fabj_ycq->setCurrentIndex(static_cast<int>(issues.size()) - 1);
    e_fabj_ycq->setText("尚未开奖");
    // The indicator comes from the dan-and-kill window. Without that window the code is empty, and
    // style_changed then refuses the custom type.
    const QString code = f_tdsh != nullptr ? qs(f_tdsh->selfsh_code) : QString();
    e_fabj_zbm->setText(code);
    e_fazh_zbm->setText(code);
}

// The boxes are refilled with refreshes held back; the single style_changed afterwards runs one
// calculation, for the tab in view.
void Tf_fazh::FormShow() {
    loading_ = true;
    fill_issues();
    loading_ = false;
    style_changed(PageControl1->currentIndex() == 1);
}

// Empties both grids along with the drawn numbers and the indicator value that colour the
// comparison, so nothing from the former history is marked in the new one. The earlier state of
// loading_ is put back, since the call may come while it is already set.
void Tf_fazh::data_replaced() {
    // The grids were computed on the history before: empty until 更新, the
    // issue boxes those of the history in force.
    const bool was = loading_;
    loading_ = true;
    fill_issues();
    fabj_drawn_.clear();
    e_fabj_zbz->clear();
    fabj_model->show_grid(grid_model{});
    fazh_model->show_grid(grid_model{});
    loading_ = was;
}

// Reads one page's boxes into a value that the calculation can keep. A box without a selection has
// index -1, which max turns into the first entry.
scheme_settings Tf_fazh::settings(bool combination) const {
    scheme_settings s;
    s.type = static_cast<scheme_type>(std::max((combination ? cb_fazh_style : cb_fabj_style)->currentIndex(), 0));
    s.count = (combination ? cb_fazh_gsgs : cb_fabj_gsgs)->currentText().toInt();
    s.list_mode = std::max((combination ? cb_fazh_lbxs : cb_fabj_lbxs)->currentIndex(), 0);
    s.selfsh_code = (combination ? e_fazh_zbm : e_fabj_zbm)->text().toStdString();
    return s;
}

// Applies a changed scheme type: falls back to the kill type when no indicator is loaded, shows or
// hides the indicator fields, limits the formula count to what the type allows and recalculates
// the page.
void Tf_fazh::style_changed(bool combination) {
    QComboBox* style = combination ? cb_fazh_style : cb_fabj_style;
    QComboBox* gsgs = combination ? cb_fazh_gsgs : cb_fabj_gsgs;
    QLineEdit* zbm = combination ? e_fazh_zbm : e_fabj_zbm;
    auto type = static_cast<scheme_type>(std::max(style->currentIndex(), 0));
    if (type == scheme_type::custom && zbm->text().isEmpty()) {
        notify("请返回到提胆杀号中的自定义杀号面版中载入自定义杀号，才能使用些功能。");
        // Setting the index does not emit activated, so the handler is not entered again, and type
        // has to be corrected by hand.
        style->setCurrentIndex(0);
        type = scheme_type::kill;
    }
    const bool custom = type == scheme_type::custom;
    zbm->setVisible(custom);
    if (auto* l = qobject_cast<QWidget*>(zbm->property("label").value<QObject*>())) l->setVisible(custom);
    if (!combination) {
        e_fabj_zbz->setVisible(custom);
        if (auto* l = qobject_cast<QWidget*>(zbm->property("partner").value<QObject*>())) l->setVisible(custom);
    }
    const int n = scheme_formula_limit(type);
    // Keeps the present count where the type allows it. With a limit of 10, a count of 15 becomes
    // 10 at index 9; an empty box reads as 0 and becomes 1.
    const int count = std::clamp(gsgs->currentText().toInt(), 1, n);
    const bool was = loading_;
    loading_ = true;
    fill_numbers(gsgs, 1, n);
    gsgs->setCurrentIndex(count - 1);
    loading_ = was;
    if (combination) RefreshCombination();
    else RefreshComparison();
}

// Both pages follow one formula count, but their types may have different limits. If the other box
// does not offer the number, it keeps its own.
void Tf_fazh::count_changed(bool combination) {
    QComboBox* from = combination ? cb_fazh_gsgs : cb_fabj_gsgs;
    QComboBox* other = combination ? cb_fabj_gsgs : cb_fazh_gsgs;
    const int i = other->findText(from->currentText());
    if (i >= 0) other->setCurrentIndex(i);
    if (combination) RefreshCombination();
    else RefreshComparison();
}

// Both order boxes hold the same entries, so the index can be copied over. The other page is
// recalculated when its tab is opened.
void Tf_fazh::order_changed(bool combination) {
    QComboBox* from = combination ? cb_fazh_lbxs : cb_fabj_lbxs;
    (combination ? cb_fabj_lbxs : cb_fazh_lbxs)->setCurrentIndex(from->currentIndex());
    if (combination) RefreshCombination();
    else RefreshComparison();
}

// Looks up the chosen issue and stores its drawn numbers before refreshing, because the delegate
// needs them to colour the new grid.
void Tf_fazh::ycq_changed() {
    const QString issue = cb_fabj_ycq->currentText();
    if (issue == forecast_issue_text) {
        fabj_drawn_.clear();
        e_fabj_ycq->setText("尚未开奖");
    } else {
        const std::int32_t at = find_issue_record(issue.toStdString());
        QString text;
        fabj_drawn_.clear();
        // An issue that is not found leaves both the box and the drawn numbers empty, and the
        // comparison still runs.
        if (at > 0) {
            const draw_record& rec = working_draw_data.Record(at);
            const int extras = std::max(extra_count, 0);
            // Field 0 is the issue, so the numbers start at 1 and at most size - 1 of them exist.
            // With 6 positions, 1 extra and 8 fields the span covers 7; with only 7 fields it
            // stops at 6.
            const auto n = std::min(static_cast<std::size_t>(std::max(position_count, 0) + extras), rec.fields.size() - 1);
            text = qs(format_draw(std::span(rec.fields).subspan(1, n), position_count, extras));
            // Only the main zone is kept for marking hits, while the text above shows the extra
            // numbers as well.
            fabj_drawn_ = zone_draw_text(number_zone::main, rec);
        }
        e_fabj_ycq->setText(text);
    }
    RefreshComparison();
}

// Takes over the scheme list whichever way the dialog was closed and recalculates only the visible
// page; the other one follows when its tab is opened.
void Tf_fazh::choose_schemes() {
    f_fazh_set->exec();
    fazh_schemes = f_fazh_set->schemes();
    if (PageControl1->currentIndex() == 1) RefreshCombination();
    else RefreshComparison();
}

void Tf_fazh::custom_filter(bool combination) {
    const scheme_settings s = settings(combination);
    // The type is tested first, as an indicator name may be loaded while another type is in use.
    if (s.type != scheme_type::custom) {
        notify("请先在方案类型中选择自定义杀号");
        return;
    }
    if (f_zh != nullptr) f_zh->addforselfzb(s.selfsh_code, s.selfsh_code);
}

// Runs a calculation on this thread with a progress window. The result is false if another run is
// active, if the job was stopped or if it failed; callers then leave their grid unchanged.
bool Tf_fazh::run_with_wait(const std::function<bool(const run_observer&)>& job) {
    // The observer processes events during a run, so a click or a call from outside can arrive
    // here again; it is turned away.
    if (running_) return false;
    running_ = true;
    QProgressDialog wait("正在计算中，请稍候...", "停止", 0, 1000, this);
    wait.setWindowModality(Qt::ApplicationModal);
    // Keeps the dialog from appearing by its own timer. The observer shows it once
    // wait_window_delay_ms has passed, so short runs show no window.
    wait.setMinimumDuration(std::numeric_limits<int>::max());
    // Without these two settings the dialog would reset and close itself on reaching 1000 while
    // the job may still be working.
    wait.setAutoClose(false);
    wait.setAutoReset(false);
    const auto started = wait_window_now();
    run_observer observer;
    observer.progress = [&](std::int64_t done, std::int64_t total) {
        // Progress in thousandths: 250 of 2000 gives 125. A total of 0 counts as no progress and
        // avoids the division.
        const int permille = total > 0 ? static_cast<int>(done * 1000 / total) : 0;
        // stopped, it does not come back
        if (!wait.isVisible() && !wait.wasCanceled() &&
            wait_window_now() - started >= std::chrono::milliseconds(wait_window_delay_ms))
            wait.show();
        if (wait.isVisible()) wait.setValue(permille);
        // Until the wait window is up, nothing blocks the other windows, so user input is held
        // back. Once it is visible its modality blocks them, and input must get through for 停止 to
        // work.
        QApplication::processEvents(wait.isVisible() ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    };
    observer.stop_requested = [&] { return wait.wasCanceled(); };
    bool done = false;
    std::string failure;
    try {
        done = job(observer);
    } catch (const error& e) {
        // Kept until the wait window is closed and running_ is reset, so the message does not have
        // to compete with a modal progress window.
        failure = e.what();
    }
    wait.close();
    running_ = false;
    if (!failure.empty()) notify(failure);
    return done;
}

// Nothing is changed until the run has finished, so a stopped or failed run keeps the grid already
// shown.
void Tf_fazh::RefreshComparison() {
    if (loading_) return;
    const scheme_settings s = settings(false);
    const std::string issue = cb_fabj_ycq->currentText().toStdString();
    std::optional<comparison_result> result;
    if (!run_with_wait([&](const run_observer& o) {
            result = compare_schemes(s, issue, o);
            return result.has_value();
        }))
        return;
    e_fabj_zbz->setText(qs(result->indicator_value));
    fabj_model->show_grid(std::move(result->grid));
    const QFontMetrics fm(sg_fabj->font());
    sg_fabj->setColumnWidth(0, fm.horizontalAdvance("方案组合") + 24);
    // The list column takes the rest of the view: a viewport of 900 and a first column of 100 give
    // 796. Below 300 it does not shrink, and the view scrolls instead.
    sg_fabj->setColumnWidth(1, std::max(sg_fabj->viewport()->width() - sg_fabj->columnWidth(0) - 4, 300));
    // Counts finished comparisons and combinations. Button1Click compares it before and after a
    // run to see whether a new grid really arrived.
    ++completed_;
    if (!result->message.empty()) notify(result->message);
}

void Tf_fazh::RefreshCombination() {
    if (loading_) return;
    const scheme_settings s = settings(true);
    const std::string start = cb_fazh_qsq->currentText().toStdString();
    // A copy, because events are processed during the run and the job should work on one
    // unchanging list.
    const std::vector<int> schemes = fazh_schemes;
    std::optional<combination_result> result;
    if (!run_with_wait([&](const run_observer& o) {
            result = combine_schemes(s, schemes, start, o);
            return result.has_value();
        }))
        return;
    fazh_model->show_grid(std::move(result->grid));
    const QFontMetrics fm(sg_fazh->font());
    sg_fazh->setColumnWidth(0, fm.horizontalAdvance("00000") + 10);
    sg_fazh->setColumnWidth(1, fm.horizontalAdvance("0000000000") + 10);
    // As wide as its widest draw: six red numbers of 双色球 are wider than the sample.
    int drawn = fm.horizontalAdvance("00 00 00 00 00");
    const grid_model& g = fazh_model->grid();
    // The column test stands in the loop condition, so a grid without a third column is never read
    // there.
    for (int r = 0; r < g.rows && g.cols > 2; ++r)
        drawn = std::max(drawn, fm.horizontalAdvance(QString::fromStdString(g.at(r, 2))));
    sg_fazh->setColumnWidth(2, drawn + 10);
    // A new grid may have another number of columns, so the chosen widths are applied again.
    apply_widths();
    ++completed_;
    if (!result->message.empty()) notify(result->message);
}

// Sets the scheme columns, which start at 3, and then the last one, which holds the combined list.
// With three columns or fewer there is nothing to set.
void Tf_fazh::apply_widths() {
    const int cols = fazh_model->columnCount();
    if (cols <= 3) return;
    const QFontMetrics fm(sg_fazh->font());
    const int width = cb_fazh_width->currentIndex() <= 0 ? 150 : cb_fazh_width->currentText().toInt();
    for (int c = 3; c < cols; ++c) sg_fazh->setColumnWidth(c, width);
    // The default makes room for each main number once: with main_max at 33 it is 33 times the
    // width of one sample number. max keeps it above zero when no range is set.
    const int last = cb_fazh_lastwidth->currentIndex() <= 0 ? fm.horizontalAdvance(" 00  ") * std::max(main_max, 1)
                                                             : cb_fazh_lastwidth->currentText().toInt();
    // The loop has also set this column, so its own width must come after it.
    sg_fazh->setColumnWidth(cols - 1, last);
}

void Tf_fazh::export_rows(const std::vector<std::vector<std::string>>& rows) {
    export_workbook(long_work::scheme_export, workbook_path(), "方案综合", rows, workbook_numbers::decimals);
}

void Tf_fazh::Button1Click() {
    // One block per type of the numbers (自定义杀号 has its own indicator).
    const int kept = cb_fabj_style->currentIndex();
    std::vector<grid_model> blocks;
    // Stops one short of the end to leave out the last type, the custom one.
    for (int t = 0; t + 1 < cb_fabj_style->count(); ++t) {
        cb_fabj_style->setCurrentIndex(t);
        // Taken before the run: the same value afterwards means that no comparison was completed,
        // and the grid in the model would belong to an earlier type.
        const int runs = completed_;
        style_changed(false);
        // a type refused, a run stopped or failed: its block is not there,
        // and nothing is written
        if (cb_fabj_style->currentIndex() != t || completed_ == runs) {
            cb_fabj_style->setCurrentIndex(kept);
            return;
        }
        // Copied, because the next pass replaces the grid in the model.
        blocks.push_back(fabj_model->grid());
    }
    // The user's own type is put back and calculated again before the file is written, so the page
    // shows it once more.
    cb_fabj_style->setCurrentIndex(kept);
    style_changed(false);
    export_rows(comparison_export_rows(blocks));
}

void Tf_fazh::Button2Click() {
    // Either answer leads to an export; it only decides the all flag handed to
    // combination_export_rows.
    const bool all = confirm(combination_export_question, "提示");
    export_rows(combination_export_rows(fazh_model->grid(), all));
}

void show_scheme_window(Tf_tdsh& w) {
    QWidget* owner = dialog_owner() != nullptr ? dialog_owner() : w.window();
    if (f_fazh == nullptr) f_fazh = new Tf_fazh(owner);
    // As large as the dan and kill window but never larger than the
    // desktop's free area, centred on its owner.
    const QScreen* screen = owner->screen() != nullptr ? owner->screen() : QGuiApplication::primaryScreen();
    // A window that is already open keeps the place and size the user gave it; only a hidden one
    // is placed.
    if (screen != nullptr && !f_fazh->isVisible()) {
        const QRect area = screen->availableGeometry();
        const QRect f = owner->frameGeometry(), g = owner->geometry();
        // The owner's frame stands in for that of the new window. It is the gap between frame and
        // client area: a frame top of 100 and a client top of 130 give 30. max keeps a gap from
        // going negative.
        const frame_margins frame{std::max(g.left() - f.left(), 0), std::max(g.top() - f.top(), 0),
                                  std::max(f.right() - g.right(), 0), std::max(f.bottom() - g.bottom(), 0)};
        const screen_rect fitted = fit_in_area({area.x(), area.y(), area.width(), area.height()},
                                               std::max(w.width(), 900), std::max(w.height(), 500), frame);
        // The layout's minimum takes precedence over the fitted size, as the page cannot be laid
        // out smaller.
        const int width = std::max(fitted.w, f_fazh->minimumSizeHint().width());
        const int height = std::max(fitted.h, f_fazh->minimumSizeHint().height());
        // the client area inside the area less the frame
        const screen_rect inner{area.x() + frame.left, area.y() + frame.top, area.width() - frame.left - frame.right,
                                area.height() - frame.top - frame.bottom};
        const screen_rect at = centre_on_owner({g.x(), g.y(), g.width(), g.height()}, width, height, inner);
        // setGeometry places the client area without the frame, which is why the centring above
        // used the screen area less the frame.
        f_fazh->setGeometry(at.x, at.y, width, height);
    }
    f_fazh->show();
    f_fazh->raise();
    // Comes after show, because the comparison sizes its list column from the width of the
    // viewport. It also runs when the window was already open, refilling the issues and
    // recalculating.
    f_fazh->FormShow();
}

}  // namespace luvaro
