#pragma once
// The page 相生相克 of the more-charts window.
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

namespace luvaro {

// How often each two numbers were drawn together, and the pairs drawn together often (相生) or seldom (相克).
class moredb_pairs_page final : public QWidget {
public:
    // add_group_condition runs the builder's dialog behind 过滤条件.
    moredb_pairs_page(std::function<void()> add_group_condition, QWidget* parent);

    QRadioButton* rb_xsxk_nearqs = nullptr;
    QRadioButton* rb_xsxk_self = nullptr;
    QComboBox* combo_xsxk_nearqs = nullptr;
    QScrollBar* sb_xsxk = nullptr;
    QComboBox* cb_xsxk_from = nullptr;
    QComboBox* cb_xsxk_to = nullptr;
    QLabel* l_xsxk = nullptr;
    QComboBox* cb_xsxk_xs = nullptr;
    QComboBox* cb_xsxk_xk = nullptr;
    QTableWidget* sg_xsxk = nullptr;
    QListWidget* lb_xsxk_xs = nullptr;
    QListWidget* lb_xsxk_xk = nullptr;
    QLabel* l_xsxk_xs = nullptr;
    QLabel* l_xsxk_xk = nullptr;
    QPushButton* b_moredb_xsxk = nullptr;
    QLabel* Label26 = nullptr;

    // Counts the pairs of the chosen draws and shows them.
    // quiet: the 近 box is being typed into, so a bad count only marks it.
    void calc(bool quiet = false);
    // The page was shown: the bar follows the history, then calc.
    void show_page();
    // Puts the history's issues into the range boxes, the last 100 chosen.
    void fill_issue_lists();
    // Fills the range boxes when the history's issues are not those they
    // hold (or they were never filled): filling them costs much on a long
    // history. With the same issues, reset_choice chooses the last 100 again
    // as a fill would.
    void update_issue_lists(bool reset_choice);

private:
    void range_label();
    void choose_last_issues();

    bool filling_ = false;
    bool issues_filled_ = false;
    std::vector<std::string> issues_;  // what the range boxes hold
};

}  // namespace luvaro
