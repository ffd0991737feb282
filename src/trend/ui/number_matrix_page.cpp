/*
 * Shows drawn records as a page of number matrices, lets the user pick numbers in the last one,
 * and turns rows and columns into filter conditions. The state that matters is shape_, order_ and
 * the rule read from the widgets: the handlers change these and then call draw_hns, which plans
 * the page, computes the geometry and paints. Most changes of arrangement pass through
 * cb_sortChange, whose branch depends on the text in cb_sort, so handlers set that text quietly
 * before calling it. The paging position is kept in working_draw_data, not in the page. The filter
 * tabs take their size from shape_ through filter_pages_show.
 */
#include "trend/ui/number_matrix_page.h"

#include <QButtonGroup>
#include <QDateTime>
#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

#include "analysis/ui/tf_zbpx.h"
#include "combination/combination_globals.h"
#include "combination/condition_door.h"
#include "combination/condition_reports.h"
#include "combination/condition_tables.h"
#include "combination/ui/filter_assistant_view.h"
#include "combination/ui/tail_group_page.h"
#include "combination/ui/tf_zh.h"
#include "controls/more_charts_views.h"
#include "controls/ui/image_view.h"
#include "controls/ui/tf_jzset.h"
#include "data/data_globals.h"
#include "platform/errors.h"
#include "platform/file_io.h"
#include "platform/notifier.h"
#include "platform/ui/dialog_owner.h"
#include "platform/ui/number_box.h"
#include "trend/trend_frame.h"
#include "trend/ui/matrix_layout_dialogs.h"
#include "trend/ui/page_widgets.h"
#include "platform/program_folder.h"

namespace luvaro {

using page_widgets::button;
using page_widgets::q;
using page_widgets::s;

namespace {

// These two texts are also state: cb_sortChange compares the combo's text with them to choose its
// branch, and regular_name is written as the first line of the stored name list. Changing either
// affects both uses.
const char* const regular_name = "常规行列式";
const char* const custom_name = "自定义行列式";

QComboBox* combo(const char* name, QWidget* parent) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    return c;
}

// For boxes that only display a value; the code writes them and the user cannot.
QLineEdit* read_only(const char* name, QWidget* parent, int width = 40) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    e->setFixedWidth(width);
    return e;
}

QRadioButton* radio(const char* name, const char* caption, QWidget* parent) {
    auto* r = new QRadioButton(caption, parent);
    r->setObjectName(name);
    return r;
}

}  // namespace

// The clock seeds random_source, so the random arrangements differ from one run to the next.
number_matrix_page::number_matrix_page(std::array<std::int32_t, 100>& selected, std::vector<std::string>& list,
                                       QWidget* parent)
    : QWidget(parent),
      random_source(static_cast<std::uint64_t>(QDateTime::currentMSecsSinceEpoch())),
      selected_(selected),
      list_(list) {
    setObjectName("hns_page");
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    Panel1 = new QWidget(this);
    Panel1->setObjectName("Panel1");
    auto* pl = new QVBoxLayout(Panel1);
    pl->setContentsMargins(0, 0, 0, 0);
    i_hns = new image_view(Panel1);
    i_hns->setObjectName("i_hns");
    i_hns->setMinimumSize(200, 150);
    // The picture's size decides the geometry, so eventFilter has to see its resize events.
    i_hns->installEventFilter(this);
    pl->addWidget(i_hns);
    l->addWidget(Panel1, 1);
    pc_hns = new QTabWidget(this);
    pc_hns->setObjectName("pc_hns");
    pc_hns->setDocumentMode(true);
    l->addWidget(pc_hns);
    build_oper_page();
    build_filter_pages();
    pc_hns->setCurrentWidget(ts_hns_oper);
    // Connected after the tabs are added, because adding the first tab already emits
    // currentChanged and filter_pages_show would then write to boxes that do not exist yet.
    connect(pc_hns, &QTabWidget::currentChanged, this, [this] { filter_pages_show(); });
    connect(i_hns, &image_view::mouse_pressed, this, [this](point_i at, Qt::MouseButton b) { press(at, b); });
    // Needs both build functions to have run: it writes the size boxes of the first tab and those
    // of the two later filter tabs.
    show_shape();
    e_hns_qm->setText(regular_name);
}

// ---------------------------------------------------------------- building

void number_matrix_page::build_oper_page() {
    ts_hns_oper = new QWidget(pc_hns);
    ts_hns_oper->setObjectName("ts_hns_oper");
    pc_hns->addTab(ts_hns_oper, "行列式操作");
    auto* grid = new QGridLayout(ts_hns_oper);
    grid->setContentsMargins(4, 2, 4, 2);

    // paging
    auto* paging = new QGroupBox(ts_hns_oper);
    auto* pg = new QGridLayout(paging);
    cb_hns_showqs = combo("cb_hns_showqs", paging);
    for (int n : {2, 4, 6, 8, 9, 10, 12, 14, 15, 16, 18, 20, 21, 22, 24, 25, 26, 27, 28, 30, 32, 33, 34, 35, 36, 38, 40,
                  42, 44, 45, 46, 48, 49, 50})
        cb_hns_showqs->addItem(QString::number(n));
    cb_hns_showqs->setCurrentText("30");
    cb_hns_x_count = combo("cb_hns_x_count", paging);
    for (int n = 1; n <= 12; ++n) cb_hns_x_count->addItem(QString::number(n));
    cb_hns_x_count->setCurrentText("10");
    e_hnsqs = new QLineEdit(paging);
    e_hnsqs->setObjectName("e_hnsqs");
    e_hnsqs->setFixedWidth(80);
    declare_text_box(e_hnsqs, "期号");
    Button3 = button("Button3", "跳转", paging);
    Button4 = button("Button4", "上一页", paging);
    Button5 = button("Button5", "下一页", paging);
    Button13 = button("Button13", "上一条", paging);
    Button14 = button("Button14", "下一条", paging);
    // The two counts with the paging buttons beside them, 转到 under: the
    // three groups of settings stand in one row at the least window.
    pg->addWidget(new QLabel("每页个数", paging), 0, 0);
    pg->addWidget(cb_hns_showqs, 0, 1);
    pg->addWidget(Button4, 0, 2);
    pg->addWidget(Button5, 0, 3);
    pg->addWidget(new QLabel("每排个数", paging), 1, 0);
    pg->addWidget(cb_hns_x_count, 1, 1);
    pg->addWidget(Button13, 1, 2);
    pg->addWidget(Button14, 1, 3);
    auto* go = new QHBoxLayout;
    go->addWidget(new QLabel("转到", paging));
    go->addWidget(e_hnsqs);
    go->addWidget(new QLabel("期", paging));
    go->addWidget(Button3);
    go->addStretch();
    pg->addLayout(go, 2, 0, 1, 4);
    grid->addWidget(paging, 0, 0);

    // size
    auto* size = new QGroupBox("行X列", ts_hns_oper);
    auto* sg = new QGridLayout(size);
    rb_43 = radio("rb_43", "4 X 3", size);
    rb_34 = radio("rb_34", "3 X 4", size);
    rb_52 = radio("rb_52", "5 X 2", size);
    rb_25 = radio("rb_25", "2 X 5", size);
    rb_selfsize = radio("rb_selfsize", "自定义", size);
    cb_selfsize_col = combo("cb_selfsize_col", size);
    cb_selfsize_row = combo("cb_selfsize_row", size);
    for (int n = 1; n <= 33; ++n) {
        cb_selfsize_col->addItem(QString::number(n));
        cb_selfsize_row->addItem(QString::number(n));
    }
    cb_selfsize_col->setCurrentText("4");
    cb_selfsize_row->setCurrentText("4");
    rb_43->setChecked(true);
    sg->addWidget(rb_43, 0, 0);
    sg->addWidget(rb_34, 0, 1);
    sg->addWidget(rb_52, 1, 0);
    sg->addWidget(rb_25, 1, 1);
    auto* self = new QHBoxLayout;
    self->addWidget(rb_selfsize);
    self->addWidget(cb_selfsize_col);
    self->addWidget(new QLabel("X", size));
    self->addWidget(cb_selfsize_row);
    sg->addLayout(self, 2, 0, 1, 2);
    grid->addWidget(size, 0, 1);

    // arrangement
    auto* kind = new QGroupBox(ts_hns_oper);
    auto* kg = new QGridLayout(kind);
    rb_hns_static = radio("rb_hns_static", "静态类型", kind);
    rb_hns_dynamic = radio("rb_hns_dynamic", "动态类型", kind);
    rb_hns_static->setChecked(true);
    cb_sort = combo("cb_sort", kind);
    cb_sort->setEditable(true);
    declare_text_box(cb_sort, "排列方式的名称");
    // An item's position is its link to a file: item 0 is the regular arrangement and item k
    // belongs to save/inthns<k>.jz. Sorting or inserting items would break that link.
    for (const std::string& name : list_) cb_sort->addItem(q(name));
    cb_sort->setCurrentIndex(0);
    // The fallback text to which cb_sort returns when a chosen arrangement cannot be loaded.
    shown_sort_ = cb_sort->currentText();
    combo_hns_dynamic = combo("combo_hns_dynamic", kind);
    combo_hns_dynamic->setEditable(true);
    combo_hns_dynamic->addItems({"按遗漏值排序", "按出现次数排序"});
    // With no item chosen, rule() sees an index other than 1 and sorts by omission, which is what
    // the text set next says.
    combo_hns_dynamic->setCurrentIndex(-1);
    combo_hns_dynamic->setEditText("按遗漏排序");
    // the rule goes by the chosen item; typed words only label the result
    declare_text_box(combo_hns_dynamic, "自由文本：动态排序的说明");
    e_hns_dynamic_qs = new number_box(kind);
    e_hns_dynamic_qs->setObjectName("e_hns_dynamic_qs");
    declare_number_box(e_hns_dynamic_qs, 1, 1000, "动态排序期数");
    e_hns_dynamic_qs->setValue(5);
    // The period count can be edited only for sorting by count; rb_hns_dynamicClick switches it on
    // when item 1 is chosen.
    e_hns_dynamic_qs->setEnabled(false);
    combo_hns_sort_sx = combo("combo_hns_sort_sx", kind);
    combo_hns_sort_sx->addItems({"升序", "降序"});
    combo_hns_sort_sx->setCurrentText("降序");
    // the dynamic rule's period count and direction on a row of their own, under its name
    kg->addWidget(rb_hns_static, 0, 0);
    kg->addWidget(cb_sort, 0, 1, 1, 2);
    kg->addWidget(rb_hns_dynamic, 1, 0);
    kg->addWidget(combo_hns_dynamic, 1, 1, 1, 2);
    kg->addWidget(e_hns_dynamic_qs, 2, 1);
    kg->addWidget(combo_hns_sort_sx, 2, 2);
    grid->addWidget(kind, 0, 2);

    // in use and the commands
    auto* use = new QGroupBox(ts_hns_oper);
    auto* ug = new QGridLayout(use);
    e_hns_qm = read_only("e_hns_qm", use, 110);
    e_hns_qm->setStyleSheet("color: #c00000;");
    e_hns_c = read_only("e_hns_c", use);
    e_hns_r = read_only("e_hns_r", use);
    e_hns_c->setStyleSheet("color: blue;");
    e_hns_r->setStyleSheet("color: blue;");
    b_genrandsx = button("b_genrandsx", "随机顺序", use);
    b_saverandsx = button("b_saverandsx", "保存行列式", use);
    b_loadrandsx = button("b_loadrandsx", "载入行列式", use);
    b_modrandsx = new QToolButton(use);
    b_modrandsx->setObjectName("b_modrandsx");
    b_modrandsx->setText("设置行列式");
    b_modrandsx->setPopupMode(QToolButton::MenuButtonPopup);
    auto* menu = new QMenu(b_modrandsx);
    menu->addAction("设置行列式", this, [this] { b_modrandsxClick(); });
    menu->addAction("设计行列式", this, [this] { design_click(); })->setObjectName("n_selfhns");
    b_modrandsx->setMenu(menu);
    // the arrangement in use and its commands in one row under the settings
    ug->addWidget(e_hns_qm, 0, 0);
    ug->addWidget(e_hns_c, 0, 1);
    ug->addWidget(new QLabel("X", use), 0, 2);
    ug->addWidget(e_hns_r, 0, 3);
    ug->addWidget(b_genrandsx, 0, 4);
    ug->addWidget(b_saverandsx, 0, 5);
    ug->addWidget(b_loadrandsx, 0, 6);
    ug->addWidget(b_modrandsx, 0, 7);
    ug->setColumnStretch(8, 1);
    grid->addWidget(use, 1, 0, 1, 3);
    grid->setColumnStretch(3, 1);

    // The signals are connected after all starting values are set. Otherwise filling the combos
    // would already run draw_hns or cb_sortChange, while the filter tabs are still unbuilt.
    connect(cb_hns_showqs, &QComboBox::currentIndexChanged, this, [this] { draw_hns(); });
    connect(cb_hns_x_count, &QComboBox::currentIndexChanged, this, [this] { draw_hns(); });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connect(e_hnsqs, &QLineEdit::returnPressed, this, [this] { Button3Click(); });
    connect(Button4, &QPushButton::clicked, this, [this] { page_back(); });
    connect(Button5, &QPushButton::clicked, this, [this] { page_forward(); });
    connect(Button13, &QPushButton::clicked, this, [this] { step_back(); });
    connect(Button14, &QPushButton::clicked, this, [this] { step_forward(); });
    // clicked is used rather than toggled: it also fires when the button is already checked, so
    // clicking 4 X 3 again returns from a loaded matrix to the regular arrangement of that size.
    connect(rb_43, &QRadioButton::clicked, this, [this] { size_click({4, 3}); });
    connect(rb_34, &QRadioButton::clicked, this, [this] { size_click({3, 4}); });
    connect(rb_52, &QRadioButton::clicked, this, [this] { size_click({5, 2}); });
    connect(rb_25, &QRadioButton::clicked, this, [this] { size_click({2, 5}); });
    connect(rb_selfsize, &QRadioButton::clicked, this, [this] { rb_selfsizeClick(); });
    connect(cb_selfsize_col, &QComboBox::currentIndexChanged, this, [this] { custom_size_change(); });
    connect(cb_selfsize_row, &QComboBox::currentIndexChanged, this, [this] { custom_size_change(); });
    // cb_sort is editable, so this runs for typed text as well as for a chosen item.
    connect(cb_sort, &QComboBox::currentTextChanged, this, [this] { cb_sortChange(); });
    connect(rb_hns_static, &QRadioButton::clicked, this, [this] { rb_hns_staticClick(); });
    connect(rb_hns_dynamic, &QRadioButton::clicked, this, [this] { rb_hns_dynamicClick(); });
    // While the static type is in use, a change to the dynamic settings needs no redraw; rule()
    // reads them afresh once the dynamic type is chosen.
    const auto dynamic_change = [this] {
        if (rb_hns_dynamic->isChecked()) rb_hns_dynamicClick();
    };
    connect(combo_hns_dynamic, &QComboBox::currentIndexChanged, this, dynamic_change);
    connect(e_hns_dynamic_qs, &number_box::valueChanged, this, dynamic_change);
    connect(combo_hns_sort_sx, &QComboBox::currentIndexChanged, this, dynamic_change);
    connect(b_genrandsx, &QPushButton::clicked, this, [this] { b_genrandsxClick(); });
    connect(b_saverandsx, &QPushButton::clicked, this, [this] { b_saverandsxClick(); });
    connect(b_loadrandsx, &QPushButton::clicked, this, [this] { b_loadrandsxClick(); });
    connect(b_modrandsx, &QToolButton::clicked, this, [this] { b_modrandsxClick(); });
}

void number_matrix_page::build_filter_pages() {
    ts_hns_filter1 = new QWidget(pc_hns);
    ts_hns_filter1->setObjectName("ts_hns_filter1");
    pc_hns->addTab(ts_hns_filter1, "行列式出号个数过滤设置");
    auto* g1 = new QGridLayout(ts_hns_filter1);
    g1->setContentsMargins(4, 2, 4, 2);
    static const char* const row_names[] = {"一", "二", "三", "四", "五", "六", "七", "八", "九", "十", "十一"};
    g1->addWidget(new QLabel("选择行号：", ts_hns_filter1), 0, 0);
    g1->addWidget(new QLabel("选择列号：", ts_hns_filter1), 1, 0);
    // There are eleven boxes each for rows and columns whatever the shape; any_chosen leaves out
    // those beyond the current size.
    for (int k = 0; k < 11; ++k) {
        const auto i = static_cast<std::size_t>(k);
        cb_r[i] = new QCheckBox(row_names[k], ts_hns_filter1);
        cb_r[i]->setObjectName(QString("cb_r%1").arg(k + 1));
        cb_c[i] = new QCheckBox(QString::number(k + 1), ts_hns_filter1);
        cb_c[i]->setObjectName(QString("cb_c%1").arg(k + 1));
        g1->addWidget(cb_r[i], 0, k + 1);
        g1->addWidget(cb_c[i], 1, k + 1);
    }
    auto* row = new QHBoxLayout;
    e_chgs = new QLineEdit(ts_hns_filter1);
    e_chgs->setObjectName("e_chgs");
    e_chgs->setFixedWidth(100);
    declare_text_box(e_chgs, "出号个数列表");
    cb_hns_rc = new QCheckBox("容错", ts_hns_filter1);
    cb_hns_rc->setObjectName("cb_hns_rc");
    cb_onlyone = new QCheckBox("相同尾数仅计算一次", ts_hns_filter1);
    cb_onlyone->setObjectName("cb_onlyone");
    cb_onlyone->setChecked(true);
    cb_onlyone->hide();  // tail mode is fixed on
    b_dcfilter = button("b_dcfilter", "导出到过滤系统", ts_hns_filter1);
    b_reset = button("b_reset", "重置", ts_hns_filter1);
    b_hns_glzs = button("b_hns_glzs", "过滤助手", ts_hns_filter1);
    row->addWidget(new QLabel("出号个数：", ts_hns_filter1));
    row->addWidget(e_chgs);
    row->addWidget(new QLabel("(比如：填入1 2 4，则代表出1个或2个或4个)", ts_hns_filter1));
    row->addWidget(cb_hns_rc);
    row->addWidget(cb_onlyone);
    row->addWidget(b_dcfilter);
    row->addWidget(b_reset);
    row->addWidget(b_hns_glzs);
    row->addStretch();
    g1->addLayout(row, 2, 0, 1, 12);
    g1->setColumnStretch(12, 1);
    connect(b_dcfilter, &QPushButton::clicked, this, [this] { b_dcfilterClick(); });
    connect(b_reset, &QPushButton::clicked, this, [this] { b_resetClick(); });
    connect(b_hns_glzs, &QPushButton::clicked, this, [this] { b_hns_glzsClick(); });

    // pages 2 and 3: three kinds, the size shown, 过滤助手 and 转至过滤设置
    const auto measure_page = [this](const char* name, const char* caption, std::array<QRadioButton*, 3> kinds,
                                     QLineEdit*& cols, QLineEdit*& rows, QPushButton*& helper, const char* helper_name,
                                     QPushButton*& to_filter, const char* filter_name) {
        // Builds one tab and hands its widgets back through the reference parameters, so the
        // members passed in are set only after the call.
        auto* sheet = new QWidget(pc_hns);
        sheet->setObjectName(name);
        pc_hns->addTab(sheet, caption);
        auto* h = new QHBoxLayout(sheet);
        h->setContentsMargins(4, 2, 4, 2);
        auto* group = new QButtonGroup(sheet);
        for (QRadioButton* r : kinds) {
            // The radio buttons are created without a parent; from here on the tab owns and
            // deletes them.
            r->setParent(sheet);
            group->addButton(r);
            h->addWidget(r);
        }
        // The first kind is the default and corresponds to kind 0 in export_of.
        kinds[0]->setChecked(true);
        auto* size = new QGroupBox("列X行", sheet);
        size->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
        auto* sl = new QHBoxLayout(size);
        // The std::string makes this a comparison of the text; comparing two char pointers would
        // compare addresses.
        cols = read_only(name == std::string("ts_hns_filter2") ? "e_hns_filter2_n" : "e_hns_filter3_n", size);
        rows = read_only(name == std::string("ts_hns_filter2") ? "e_hns_filter2_h" : "e_hns_filter3_h", size);
        sl->addWidget(new QLabel("列：", size));
        sl->addWidget(cols);
        sl->addWidget(new QLabel("行：", size));
        sl->addWidget(rows);
        h->addWidget(size);
        helper = button(helper_name, "过滤助手", sheet);
        to_filter = button(filter_name, "转至过滤设置", sheet);
        h->addWidget(helper);
        h->addWidget(to_filter);
        h->addStretch();
        return sheet;
    };
    rb_khgs = radio("rb_khgs", "空行个数", nullptr);
    rb_kngs = radio("rb_kngs", "空列个数", nullptr);
    rb_khkngs = radio("rb_khkngs", "空行+空列个数", nullptr);
    ts_hns_filter2 = measure_page("ts_hns_filter2", "空行空列过滤设置", {rb_khgs, rb_kngs, rb_khkngs}, e_hns_filter2_n,
                                  e_hns_filter2_h, b_hns_filter2_history, "b_hns_filter2_history", b_hns_filter2_dc,
                                  "b_hns_filter2_dc");
    rb_hzhxt = radio("rb_hzhxt", "行组合形态", nullptr);
    rb_nzhxt = radio("rb_nzhxt", "列组合形态", nullptr);
    rb_hnzhxt = radio("rb_hnzhxt", "行列组合形态", nullptr);
    ts_hns_filter3 = measure_page("ts_hns_filter3", "行列形态过滤设置", {rb_hzhxt, rb_nzhxt, rb_hnzhxt}, e_hns_filter3_n,
                                  e_hns_filter3_h, b_hns_filter3_glzs, "b_hns_filter3_glzs", b_hns_filter3_tofilter,
                                  "b_hns_filter3_tofilter");
    rb_hnzhxt->hide();
    connect(b_hns_filter2_dc, &QPushButton::clicked, this, [this] { b_hns_filter2_dcClick(); });
    connect(b_hns_filter2_history, &QPushButton::clicked, this, [this] { b_hns_filter2_historyClick(); });
    connect(b_hns_filter3_tofilter, &QPushButton::clicked, this, [this] { b_hns_filter3_tofilterClick(); });
    connect(b_hns_filter3_glzs, &QPushButton::clicked, this, [this] { b_hns_filter3_glzsClick(); });
}

// ---------------------------------------------------------------- state

matrix_rule number_matrix_page::rule() const {
    // Built from the widgets at each call and not stored, so planning, exporting and the assistant
    // see the current settings.
    matrix_rule r;
    r.dynamic = rb_hns_dynamic->isChecked();
    // Item 1 sorts by number of appearances. Item 0 and no item at all (-1) both mean sorting by
    // omission.
    r.by_count = combo_hns_dynamic->currentIndex() == 1;
    r.descending = combo_hns_sort_sx->currentText() == "降序";
    r.window = e_hns_dynamic_qs->value();
    return r;
}

matrix_order number_matrix_page::selection_order() const {
    // One past the last record stands for the coming issue, so a dynamic rule can take in the
    // whole history.
    return matrix_order_at(rule(), order_, true, working_draw_data.RecordCount() + 1);
}

// toInt gives 0 for text that is no number; the lower bound of 1 keeps a zero count out of paging
// and geometry.
std::int32_t number_matrix_page::blocks() const { return std::max(cb_hns_showqs->currentText().toInt(), 1); }
std::int32_t number_matrix_page::per_line() const { return std::max(cb_hns_x_count->currentText().toInt(), 1); }

// To be called after each change of shape_: export_of reads the size back from the boxes filled
// here, not from shape_.
void number_matrix_page::show_shape() {
    e_hns_c->setText(QString::number(shape_.cols));
    e_hns_r->setText(QString::number(shape_.rows));
    filter_pages_show();
}

void number_matrix_page::set_sort_text(const QString& text) {
    // Without the blocker, setting the text would run cb_sortChange at once, perhaps before the
    // caller has updated order_ or shape_.
    const QSignalBlocker quiet(cb_sort);
    cb_sort->setCurrentText(text);
    shown_sort_ = text;
}

bool number_matrix_page::eventFilter(QObject* watched, QEvent* event) {
    // A hidden page is not redrawn on resize. The event still goes on to the base class, so the
    // picture handles it as usual.
    if (watched == i_hns && event->type() == QEvent::Resize && isVisible()) draw_hns();
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------- drawing and paging

void number_matrix_page::ts_hnsShow() {
    // Each showing moves to the position worked out from the record count and page size. It has to
    // be set before cb_sortChange, which draws from RecNo().
    working_draw_data.SetRecNo(matrix_show_first(working_draw_data.RecordCount(), blocks()));
    cb_sortChange();
}

// Plans first, then computes the geometry, then paints. Paging, picking and changes of arrangement
// end here, so it must be able to run with any state they leave behind.
void number_matrix_page::draw_hns() {
    number_flags picked{};
    // selected_ holds 0 or -1 for each number, while the planner takes plain flags.
    for (std::size_t n = 0; n < 100; ++n) picked[n] = selected_[n] != 0;
    try {
        page_ = plan_matrix_page(working_draw_data.RecNo(), blocks(), shape_, rule(), order_, true, picked);
    } catch (const error& e) {
        // An empty page is still painted below, so no stale matrices remain, and press ignores
        // clicks while page_ is empty.
        page_.clear();
        notify(e.what());
    }
    geometry_ = matrix_geometry(i_hns->width(), i_hns->height(), shape_, blocks(), per_line());
    // Painting also yields select_rect_, the area that press tests clicks against. The callback
    // reads page_, geometry_ and shape_ from this object, so they are set before it is handed
    // over.
    i_hns->paint_with([this](canvas& c) { select_rect_ = paint_matrix_page(c, page_, geometry_, shape_, true); });
}

void number_matrix_page::Button3Click() {
    // A text that is no drawn issue leaves the page where it was and says why.
    const auto record = typed_history_issue(e_hnsqs->text().toStdString());
    // Runs on success too: the empty text then takes the place of an error left by an earlier try.
    mark_box(e_hnsqs, record ? QString() : QString::fromStdString(record.error()));
    if (!record) {
        notify(record.error());
        return;
    }
    working_draw_data.SetRecNo(*record);
    draw_hns();
}

void number_matrix_page::page_back() {
    // Only the record number moves; draw_hns reads it back from working_draw_data. The other three
    // paging handlers work the same way.
    working_draw_data.SetRecNo(matrix_page_back(working_draw_data.RecNo(), blocks()));
    draw_hns();
}

void number_matrix_page::page_forward() {
    working_draw_data.SetRecNo(matrix_page_forward(working_draw_data.RecNo(), blocks(), working_draw_data.RecordCount()));
    draw_hns();
}

void number_matrix_page::step_back() {
    working_draw_data.SetRecNo(matrix_step_back(working_draw_data.RecNo()));
    draw_hns();
}

void number_matrix_page::step_forward() {
    working_draw_data.SetRecNo(matrix_step_forward(working_draw_data.RecNo(), working_draw_data.RecordCount()));
    draw_hns();
}

void number_matrix_page::press(point_i at, Qt::MouseButton b) {
    const auto p = matrix_position_at(select_rect_, geometry_.cell, shape_, at);
    // Clicks count only inside the picking matrix, which is the last block and carries record 0.
    // If the page ends with a drawn record there is nothing to pick.
    if (!p || page_.empty() || page_.back().record != 0) return;
    if (b == Qt::LeftButton) {
        // Positions count from 1 and the order array from 0: position 1 reads order[0].
        const std::int32_t n = page_.back().order[static_cast<std::size_t>(*p - 1)];
        // A cell may hold no number, and the range check keeps the index inside the 100 flags.
        if (n >= 0 && n < 100 && n != matrix_no_number) {
            std::int32_t& flag = selected_[static_cast<std::size_t>(n)];
            // Toggles between 0 and -1; draw_hns treats any nonzero value as picked.
            flag = flag == 0 ? -1 : 0;
        }
    } else if (b == Qt::RightButton) {
        // A right click on any cell of the picking matrix clears all numbers, not just the one
        // under the pointer.
        selected_.fill(0);
    }
    draw_hns();
}

// ---------------------------------------------------------------- arrangement and size

void number_matrix_page::cb_sortChange() {
    // The text selects one of three paths: the regular name rebuilds order and size, the custom
    // name redraws what is already in order_ and shape_, and another listed name loads its stored
    // file.
    const QString text = cb_sort->currentText();
    if (text == regular_name || text == custom_name) shown_sort_ = text;
    if (text == regular_name) {
        order_ = regular_matrix_order(true);
        e_hns_qm->setText(regular_name);
        // A loaded matrix may have changed shape_ without touching the radio buttons, so the
        // regular arrangement takes its size from whichever button is checked.
        if (rb_43->isChecked()) shape_ = {4, 3};
        if (rb_34->isChecked()) shape_ = {3, 4};
        if (rb_52->isChecked()) shape_ = {5, 2};
        if (rb_25->isChecked()) shape_ = {2, 5};
        if (rb_selfsize->isChecked())
            shape_ = check_custom_size(cb_selfsize_col->currentText().toInt(), cb_selfsize_row->currentText().toInt()).shape;
        show_shape();
        draw_hns();
        return;
    }
    if (text == custom_name) {
        // The caller has already put the arrangement in place, so nothing is recomputed here; a
        // random or loaded order would otherwise be lost.
        draw_hns();
        return;
    }
    const int k = cb_sort->findText(text);
    // -1 is text that matches no item, such as a half-typed name, and 0 is the first item, which
    // has no file. Both leave the page as it is.
    if (k < 1) return;
    const std::string path = program_file("save/inthns" + std::to_string(k) + ".jz");
    if (!file_exists(path)) {
        // none ships: the user stores one first
        notify("“" + s(text) + "”还没有保存过行列式，无法显示。请先用“保存行列式”将行列式存储为内置行列式。");
        // Goes back to the last arrangement that could be shown, so the combo does not name one
        // that is not on screen.
        set_sort_text(shown_sort_);
        return;
    }
    try {
        const auto m = read_number_matrix_file(path, matrix_wide_side_max);
        if (!m) {
            notify(path + "：" + m.error());
            set_sort_text(shown_sort_);
            return;
        }
        e_hns_qm->setText(q(m->name));
        // The file decides the size as well as the order; the size boxes follow in show_shape.
        shape_ = {m->cols, m->rows};
        order_ = order_of_matrix(*m, order_);
    } catch (const error& e) {
        notify(e.what());
        set_sort_text(shown_sort_);
        return;
    }
    // Set only after a successful load, since the failure paths above rely on it to name the
    // previous arrangement.
    shown_sort_ = text;
    show_shape();
    draw_hns();
}

// A preset size always goes with the regular arrangement. The clicked radio button is already
// checked, so cb_sortChange arrives at the same shape from it.
void number_matrix_page::size_click(matrix_shape shape) {
    shape_ = shape;
    show_shape();
    set_sort_text(regular_name);
    cb_sortChange();
}

void number_matrix_page::rb_selfsizeClick() {
    const custom_size c = check_custom_size(cb_selfsize_col->currentText().toInt(), cb_selfsize_row->currentText().toInt());
    if (c.refused) {
        notify(matrix_size_message);
        // The accepted column count is put into the box before size_click, because cb_sortChange
        // reads the boxes again. The blocker stops custom_size_change from running in between.
        const QSignalBlocker quiet(cb_selfsize_col);
        cb_selfsize_col->setCurrentText(QString::number(c.shape.cols));
    }
    size_click(c.shape);
}

void number_matrix_page::custom_size_change() {
    // The two size boxes have no effect until the custom size is selected.
    if (!rb_selfsize->isChecked()) return;
    const custom_size c = check_custom_size(cb_selfsize_col->currentText().toInt(), cb_selfsize_row->currentText().toInt());
    if (c.refused) {
        notify(matrix_size_message);
        const QSignalBlocker quiet(cb_selfsize_col);
        cb_selfsize_col->setCurrentText(QString::number(c.shape.cols));
    }
    // Unlike rb_selfsizeClick, this keeps order_ and the name in cb_sort: the same arrangement is
    // laid out in the new size.
    shape_ = c.shape;
    show_shape();
    draw_hns();
}

void number_matrix_page::rb_hns_staticClick() {
    // A random order makes sense only for the static type; the dynamic handler disables the
    // button.
    b_genrandsx->setEnabled(true);
    cb_sortChange();
}

void number_matrix_page::rb_hns_dynamicClick() {
    // Sorting by omission uses no period count, so the box is open only for item 1.
    e_hns_dynamic_qs->setEnabled(combo_hns_dynamic->currentIndex() == 1);
    b_genrandsx->setEnabled(false);
    cb_sortChange();
}

void number_matrix_page::b_genrandsxClick() {
    // The custom name has to be set first: with the regular name still in the combo, cb_sortChange
    // would replace the random order with the regular one.
    set_sort_text(custom_name);
    e_hns_qm->setText("随机行列式");
    order_ = random_matrix_order(shape_.cells(), true, random_source);
    cb_sortChange();
}

// ---------------------------------------------------------------- arrangement files

std::string number_matrix_page::ask_matrix_file(bool save) {
    // Serves both saving and loading. An empty result means the user cancelled, and callers must
    // stop on it.
    QFileDialog dialog(this, "保存矩阵文件", q(program_file("")), "矩阵文件(*.jz)");
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (save)
        dialog.setAcceptMode(QFileDialog::AcceptSave);
    else
        dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    std::string path = s(dialog.selectedFiles().front());
    if (save) path = name_with_extension(path, "jz");
    return path;
}

// Built-in entries count from 0 and their files from 1, so entry 2 is written to save/inthns3.jz,
// the file cb_sortChange reads for item 3. False means that no path was chosen; a write error is
// reported here and still returns true.
bool number_matrix_page::store_matrix(const number_matrix& m, bool two_digits, bool built_in, int entry) {
    const std::string path = built_in ? program_file("save/inthns" + std::to_string(entry + 1) + ".jz")
                                      : ask_matrix_file(true);
    if (path.empty()) return false;
    try {
        write_number_matrix_file(path, m, two_digits);
    } catch (const error& e) {
        notify(e.what());
    }
    return true;
}

void number_matrix_page::b_saverandsxClick() {
    Tf_hns_save& d = hns_save_dialog();
    // The choices are read after exec(), because showing the dialog resets them to the first
    // built-in entry.
    if (d.exec() != 1 || d.rb_3->isChecked()) return;
    number_matrix m = matrix_of_order(s(e_hns_qm->text()), shape_, order_);
    store_matrix(m, false, d.rb_1->isChecked(), d.cb_sort->currentIndex());
}

void number_matrix_page::b_loadrandsxClick() {
    const std::string path = ask_matrix_file(false);
    if (path.empty()) return;
    try {
        const auto m = read_number_matrix_file(path, matrix_wide_side_max);
        // A file that cannot be read as a matrix is reported before shape_ and order_ are touched,
        // so the page keeps its arrangement.
        if (!m) {
            notify(path + "：" + m.error());
            return;
        }
        e_hns_qm->setText(q(m->name));
        shape_ = {m->cols, m->rows};
        order_ = order_of_matrix(*m, order_);
    } catch (const error& e) {
        notify(e.what());
        return;
    }
    show_shape();
    // Chooses the branch of cb_sortChange that only redraws, so the order just loaded is kept.
    set_sort_text(custom_name);
    cb_sortChange();
}

void number_matrix_page::b_modrandsxClick() {
    Tf_jzset& j = jzset_dialog();
    // The editor is shared between calls, so size, name and cells are set back before each
    // showing.
    j.cb_jz_c->setCurrentText("6");
    j.cb_jz_r->setCurrentText("6");
    j.e_qm->clear();
    j.b_resetClick();
    if (j.exec() != QDialog::Accepted) return;
    number_matrix m;
    m.name = s(j.e_qm->text());
    m.cols = j.columns();
    m.rows = j.rows();
    // Every cell starts as empty because the loops below fill only the chosen columns and rows.
    m.cells.fill(matrix_empty);
    for (std::int32_t c = 0; c < m.cols; ++c)
        for (std::int32_t r = 0; r < m.rows; ++r)
            m.set(c, r,
                  matrix_box_value(s(j.matrix_boxes[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)]->currentText())));

    Tf_hns_save& d = hns_save_dialog();
    // The page's list begins with the regular arrangement and the dialog's does not, hence the
    // shift by one: item 3 here is entry 2 there.
    for (int i = 1; i < cb_sort->count() && i <= d.cb_sort->count(); ++i)
        d.cb_sort->setItemText(i - 1, cb_sort->itemText(i));
    // Cancelling this dialog or choosing 暂时不保存 skips the storing, but the edited matrix is still
    // put into use below.
    if (d.exec() == 1 && !d.rb_3->isChecked()) {
        const int entry = d.cb_sort->currentIndex();
        if (d.rb_1->isChecked()) {
            d.cb_sort->setItemText(entry, q(m.name));
            if (entry + 1 < cb_sort->count()) {
                // Renaming the current item changes the combo's text, which would run
                // cb_sortChange and read the entry's file before store_matrix has written it.
                const QSignalBlocker quiet(cb_sort);
                cb_sort->setItemText(entry + 1, q(m.name));
            }
            // The regular name goes first so that line positions match the items of cb_sort:
            // dialog entry 2 becomes item 3.
            std::vector<std::string> lines{regular_name};
            for (int i = 0; i < d.cb_sort->count(); ++i) lines.push_back(s(d.cb_sort->itemText(i)));
            list_ = lines;
            try {
                write_list_file(program_file("save/hnssort.txt"), lines);
            } catch (const error& e) {
                notify(e.what());
            }
        }
        // A cancelled save dialog drops the edited matrix.
        if (!store_matrix(m, true, d.rb_1->isChecked(), entry)) return;
    }
    // From here on it works as after loading a file: name, shape and order are set first, then the
    // custom name, then the redraw.
    e_hns_qm->setText(q(m.name));
    shape_ = {m.cols, m.rows};
    order_ = order_of_matrix(m, order_);
    show_shape();
    set_sort_text(custom_name);
    cb_sortChange();
}

// The result code is not used; the dialog writes its layouts to .hls files itself.
void number_matrix_page::design_click() { owned_by(selfhns_dialog(), window()).exec(); }

// ---------------------------------------------------------------- filter page 1

std::array<bool, 11> number_matrix_page::chosen_rows() const {
    // Returns all eleven boxes, including those beyond the shape; the shape is passed along with
    // them wherever they are used.
    std::array<bool, 11> out{};
    for (std::size_t k = 0; k < 11; ++k) out[k] = cb_r[k]->isChecked();
    return out;
}

std::array<bool, 11> number_matrix_page::chosen_cols() const {
    std::array<bool, 11> out{};
    for (std::size_t k = 0; k < 11; ++k) out[k] = cb_c[k]->isChecked();
    return out;
}

// Only boxes inside the current shape count. With 4 columns and 3 rows, a tick on column 5 alone
// gives false.
bool number_matrix_page::any_chosen() const {
    for (std::int32_t k = 0; k < 11; ++k) {
        if (k < shape_.rows && cb_r[static_cast<std::size_t>(k)]->isChecked()) return true;
        if (k < shape_.cols && cb_c[static_cast<std::size_t>(k)]->isChecked()) return true;
    }
    return false;
}

void number_matrix_page::b_dcfilterClick() {
    if (!any_chosen()) {
        notify("请选择好行号或列号");
        return;
    }
    const std::string counts = s(e_chgs->text().trimmed());
    // The typed list is turned into the permitted hit counts, with position_count as the limit;
    // text that yields none is refused together with an empty box.
    const std::vector<std::int32_t> hits = allowed_hit_counts(counts, position_count);
    if (counts.empty() || hits.empty()) {
        notify("请设置好出号个数。");
        return;
    }
    std::vector<std::uint8_t> digits;
    try {
        // Uses the arrangement for the coming issue, so under a dynamic rule the exported digits
        // are those of the present moment and do not follow later draws.
        digits = chosen_digits(chosen_cell_numbers(selection_order(), shape_, chosen_rows(), chosen_cols()));
    } catch (const error& e) {
        notify(e.what());
        return;
    }
    if (digits.empty()) {
        notify("所选的行列中没有0到9的尾号，没有可导出的条件。");
        return;
    }
    const bool tolerant = cb_hns_rc->isChecked(), once = cb_onlyone->isChecked();
    take_group_condition(condition_list::tail_groups, {digits, tolerant, once, hits});
}

// cb_onlyone is left out on purpose of the rule that keeps it checked and hidden; clearing it
// would change how hits are counted with no way for the user to set it back.
void number_matrix_page::b_resetClick() {
    for (std::size_t k = 0; k < 11; ++k) {
        cb_r[k]->setChecked(false);
        cb_c[k]->setChecked(false);
    }
    cb_hns_rc->setChecked(false);
    e_chgs->clear();
}

void number_matrix_page::b_hns_glzsClick() {
    if (!any_chosen()) {
        notify("请选择好行号或列号");
        return;
    }
    const auto rows = chosen_rows(), cols = chosen_cols();
    const bool once = cb_onlyone->isChecked();
    const matrix_rule r = rule();
    const matrix_shape shape = shape_;
    const matrix_order fixed = order_;
    // In a static arrangement the chosen cells hold the same digits for every record, so they are
    // worked out once, outside the callback.
    const std::vector<std::uint8_t> static_digits = chosen_digits(chosen_cell_numbers(fixed, shape, rows, cols));
    // The callback borrows this function's locals by reference, so it must not be called after the
    // handler has returned.
    count_filter_assistant_by_record(
        [&](std::int32_t record, std::span<const std::int32_t> numbers) {
            if (!r.dynamic) return chosen_hit_value(numbers, static_digits, once);
            // A dynamic arrangement differs from record to record, so order and digits are worked
            // out anew for the record being tested.
            const auto digits = chosen_digits(chosen_cell_numbers(matrix_order_at(r, fixed, true, record), shape, rows, cols));
            return chosen_hit_value(numbers, digits, once);
        },
        q(matrix_hit_title(rows, cols, shape.rows, shape.cols, once)));
}

// ---------------------------------------------------------------- filter pages 2 and 3

void number_matrix_page::filter_pages_show() {
    // Copies shape_ into the read-only boxes of both tabs; columns go into the _n boxes and rows
    // into the _h boxes.
    for (QLineEdit* e : {e_hns_filter2_n, e_hns_filter3_n}) e->setText(QString::number(shape_.cols));
    for (QLineEdit* e : {e_hns_filter2_h, e_hns_filter3_h}) e->setText(QString::number(shape_.rows));
}

// Gathers all that the formula and caption are made from. The kind follows the radio buttons of
// the tab concerned: 0 for rows, 1 for columns, 2 for both together.
matrix_export number_matrix_page::export_of(matrix_measure measure) const {
    matrix_export e;
    e.measure = measure;
    if (measure == matrix_measure::empty_lines)
        e.kind = rb_kngs->isChecked() ? 1 : rb_khkngs->isChecked() ? 2 : 0;
    else
        e.kind = rb_nzhxt->isChecked() ? 1 : rb_hnzhxt->isChecked() ? 2 : 0;
    QLineEdit* cols = measure == matrix_measure::empty_lines ? e_hns_filter2_n : e_hns_filter3_n;
    QLineEdit* rows = measure == matrix_measure::empty_lines ? e_hns_filter2_h : e_hns_filter3_h;
    // Read from the boxes, which equal shape_ as long as show_shape follows each change of it.
    e.shape = {cols->text().trimmed().toInt(), rows->text().trimmed().toInt()};
    e.tail = true;
    e.rule = rule();
    // The current order goes along with the rule, so the export describes a static arrangement as
    // well as a dynamic one.
    e.order = order_;
    e.dynamic_text = s(combo_hns_dynamic->currentText());
    e.direction_text = s(combo_hns_sort_sx->currentText());
    return e;
}

// Fills in the analysis window as a user would and starts it. Does nothing while that window does
// not exist.
void number_matrix_page::analyse(const matrix_export& e) {
    if (f_zbpx == nullptr) return;
    f_zbpx->e_yyzb->setText(q(matrix_formula(e)));
    f_zbpx->e_zbmm->setText(q(matrix_caption(e)));
    // Both range boxes are emptied so that limits from an earlier analysis do not carry over.
    f_zbpx->me_zbqzfrom->clear();
    f_zbpx->me_zbqzto->clear();
    f_zbpx->rb_yyzb->setChecked(true);
    // setChecked does not emit clicked, so the handler is called by hand; it has to run before
    // b_okClick starts the analysis.
    f_zbpx->rb_yyzbClick();
    f_zbpx->b_okClick();
}

void number_matrix_page::b_hns_filter2_dcClick() {
    // Without the filter window there is nowhere to put the condition, so the click has no effect.
    if (f_zh == nullptr) return;
    const matrix_export e = export_of(matrix_measure::empty_lines);
    f_zh->addforselfzb(matrix_formula(e), matrix_caption(e));
}

void number_matrix_page::b_hns_filter2_historyClick() { analyse(export_of(matrix_measure::empty_lines)); }

void number_matrix_page::b_hns_filter3_tofilterClick() {
    if (f_zh == nullptr) return;
    // Differs from the second tab only in the measure, which makes export_of read the third tab's
    // radio buttons and size boxes.
    const matrix_export e = export_of(matrix_measure::hit_pattern);
    f_zh->addforselfzb(matrix_formula(e), matrix_caption(e));
}

void number_matrix_page::b_hns_filter3_glzsClick() { analyse(export_of(matrix_measure::hit_pattern)); }

}  // namespace luvaro
