/*
 * Shows a tree of indicators beside an embedded analysis view and keeps the view on the selected
 * one. Each leaf carries its formula code, which is compiled, computed into the value column of
 * the view f_fxd_zbpxz and then loaded together with its value range and caption. Clicking a leaf
 * and showing the sheet both go through load_selected, while the button hands the same code and
 * name to the builder f_zh. The view and the builder are globals that may be null, in which case
 * nothing is handed over.
 */
#include "trend/ui/indicator_dissection_page.h"

#include <QScrollArea>
#include <QVBoxLayout>
#include <optional>
#include <string>

#include "analysis/ui/tf_zbpxz.h"
#include "analysis/value_column.h"
#include "combination/ui/tf_zh.h"
#include "data/data_globals.h"
#include "indicators/attribute_kinds.h"
#include "indicators/indicator_globals.h"
#include "platform/notifier.h"

namespace luvaro {

namespace {

// Column 0 of a leaf stores the indicator's formula code under this role; group nodes store
// nothing there, so callers test for a parent before reading it.
constexpr int code_role = Qt::UserRole;

}  // namespace

indicator_dissection_page::indicator_dissection_page(QWidget* parent) : QWidget(parent) {
    setObjectName("indicator_dissection_page");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Splitter1 = new QSplitter(Qt::Horizontal, this);
    Splitter1->setObjectName("Splitter1");
    Splitter1->setChildrenCollapsible(false);
    layout->addWidget(Splitter1);

    Panel3 = new QWidget(Splitter1);
    Panel3->setObjectName("Panel3");
    // The view beside it asks for all the room it can get: the tree keeps its width.
    Panel3->setMinimumWidth(193);
    auto* left = new QVBoxLayout(Panel3);
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(2);
    tv_zbpxz = new QTreeWidget(Panel3);
    tv_zbpxz->setObjectName("tv_zbpxz");
    tv_zbpxz->setHeaderHidden(true);
    tv_zbpxz->setEditTriggers(QAbstractItemView::NoEditTriggers);
    left->addWidget(tv_zbpxz);
    b_zbpxz_filter = new QPushButton("设置过滤条件", Panel3);
    b_zbpxz_filter->setObjectName("b_zbpxz_filter");
    left->addWidget(b_zbpxz_filter);

    // The analysis view asks for more width than a small screen leaves beside
    // the tree: its panel scrolls rather than cutting off the view's right side.
    auto* scroller = new QScrollArea(Splitter1);
    scroller->setObjectName("sc_zbpxz");
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    p_zbpxz = new QWidget;
    p_zbpxz->setObjectName("p_zbpxz");
    auto* right = new QVBoxLayout(p_zbpxz);
    right->setContentsMargins(0, 0, 0, 0);
    scroller->setWidget(p_zbpxz);

    Splitter1->addWidget(Panel3);
    Splitter1->addWidget(scroller);
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setSizes({193, 800});

    // Reacts to itemClicked rather than to a change of the current item: setCurrentItem in
    // load_selected does not emit it, so the default selection is loaded once and not a second
    // time from within itself.
    connect(tv_zbpxz, &QTreeWidget::itemClicked, this, [this] { load_selected(); });
    connect(b_zbpxz_filter, &QPushButton::clicked, this, [this] { b_zbpxz_filterClick(); });
}

void indicator_dissection_page::fill_tv_zbpxz() {
    tv_zbpxz->clear();
    auto add_groups = [this](const std::vector<tzbcollect_node>& groups) {
        for (const tzbcollect_node& g : groups) {
            auto* top = new QTreeWidgetItem(tv_zbpxz, {QString::fromStdString(g.name)});
            for (const tzbcollect_node_data_type& e : g.entries) {
                auto* leaf = new QTreeWidgetItem(top, {QString::fromStdString(e.caption)});
                leaf->setData(0, code_role, QString::fromStdString(e.code));
            }
        }
    };
    // The order matters: the default selection in load_selected looks at the first top-level node,
    // which is a system group whenever there is one.
    add_groups(zbcollect.system_groups);
    add_groups(zbcollect.user_groups);
}

void indicator_dissection_page::on_show() {
    if (tv_zbpxz->topLevelItemCount() == 0) fill_tv_zbpxz();
    load_selected();
}

bool indicator_dissection_page::load_selected() {
    QTreeWidgetItem* node = tv_zbpxz->currentItem();
    if (node == nullptr) {
        // The second node in tree order: the first indicator of the first group.
        if (tv_zbpxz->topLevelItemCount() == 0) return false;
        QTreeWidgetItem* first = tv_zbpxz->topLevelItem(0);
        // If the first group is empty, the next node in tree order is the second group. It gets
        // selected but is refused below as a group; with a single empty group topLevelItem(1) is
        // null.
        node = first->childCount() > 0 ? first->child(0) : tv_zbpxz->topLevelItem(1);
        if (node == nullptr) return false;
        tv_zbpxz->setCurrentItem(node);
    }
    if (node->parent() == nullptr) return false;
    const std::string code = node->data(0, code_role).toString().toStdString();
    // Compiled before the view is touched, so a faulty formula leaves its range, caption and
    // picture alone.
    if (!formula_compiler.Compile(code)) {
        notify("指标有误");
        return false;
    }
    Tf_zbpxz* view = f_fxd_zbpxz;
    if (view == nullptr) return false;
    // The range that comes back belongs to the values just computed, so it is stored along with
    // them before LoadIndicator runs.
    const std::optional<value_range> range = load_formula_column(code, view->value_column, std::nullopt, std::nullopt);
    if (!range) return false;
    view->qz_from = range->from;
    view->qz_to = range->to;
    // The view starts from where the walk over the history ended, the last draw.
    working_draw_data.Last();
    const QString caption = node->text(0);
    view->setWindowTitle(caption);
    view->zb_name = caption;
    view->status_panel0->setText(caption + "的信号图");
    view->LoadIndicator();
    view->show();
    return true;
}

void indicator_dissection_page::b_zbpxz_filterClick() {
    QTreeWidgetItem* node = tv_zbpxz->currentItem();
    if (node == nullptr || node->parent() == nullptr || f_zh == nullptr) return;
    const std::string code = node->data(0, code_role).toString().toStdString();
    const std::string name = node->text(0).toStdString();
    // Main-area and extra-area formulas enter the builder through different calls, chosen by the
    // code itself and not by the tree group.
    if (is_main_area_code(code))
        f_zh->addforselfzb(code, name);
    else
        f_zh->addforfqselfzb(code, name);
}

}  // namespace luvaro
