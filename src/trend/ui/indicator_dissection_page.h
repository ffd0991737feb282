#pragma once
// The sheet 指标剖析 of the trend-analysis window: the indicator tree on the
// left and, in p_zbpxz, the embedded indicator analysis view f_fxd_zbpxz
// (value column 9). A click on an indicator computes it over the working
// history and loads it into the view; 设置过滤条件 hands it to the
// combination builder.
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QWidget>

namespace luvaro {

class indicator_dissection_page final : public QWidget {
    Q_OBJECT
public:
    explicit indicator_dissection_page(QWidget* parent);

    QWidget* Panel3 = nullptr;
    QTreeWidget* tv_zbpxz = nullptr;
    QPushButton* b_zbpxz_filter = nullptr;  // "设置过滤条件"
    QSplitter* Splitter1 = nullptr;
    QWidget* p_zbpxz = nullptr;  // holds the analysis view

    // The indicator collection as a tree: a node per group (system groups
    // first), under it a node per indicator with its code.
    void fill_tv_zbpxz();
    // The sheet shows: the tree is filled when empty, then the selected
    // indicator is loaded.
    void on_show();
    // Loads the selected indicator into the view; with nothing selected the
    // first indicator of the first group is selected first. A group node, an
    // empty tree or a formula that does not compile ("指标有误") leave the
    // view as it was. False when nothing was loaded.
    bool load_selected();
    // "设置过滤条件": the selected indicator as a condition of the builder.
    void b_zbpxz_filterClick();
};

}  // namespace luvaro
