#pragma once
// "极限条件搜索": gathers indicator lines, searches the conditions that fit
// the history of a range, and checks, tidies, charts, exports and verifies
// them. The search and the verification are analysis/condition_search.h; the
// found rows live in search_conds, one line of m_fitcond per row.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "analysis/condition_search.h"
#include "platform/ui/number_box.h"

namespace luvaro {

class Tf_qh;

// "优化整理": the threshold of the even spread.
class Tf_yhzl final : public QDialog {
    Q_OBJECT
public:
    explicit Tf_yhzl(QWidget* parent = nullptr);
    number_box* e_uplimit = nullptr;   // 0..100, 30 at start
    QPushButton* Button1 = nullptr;  // 确定: result 1
    QPushButton* Button2 = nullptr;  // 取消: result 2
};

// "历史验证": the draws to verify. Showing it fills both issue combos with
// every issue but the newest and selects the last five.
class Tf_history_param final : public QDialog {
    Q_OBJECT
public:
    explicit Tf_history_param(QWidget* parent = nullptr);
    QComboBox* cb_startfrom = nullptr;
    QComboBox* cb_to = nullptr;
    QLabel* Label1 = nullptr;  // "共验证" + n + "期"
    QCheckBox* cb_yhzl = nullptr;
    QPushButton* b_ok = nullptr;      // result 1
    QPushButton* b_cancel = nullptr;  // result 2

    void refresh_count();

protected:
    void showEvent(QShowEvent* event) override;
};

class Tf_searchcond final : public QDialog {
    Q_OBJECT
public:
    explicit Tf_searchcond(QWidget* parent = nullptr);
    ~Tf_searchcond() override;

    QPlainTextEdit* m_searchcond = nullptr;  // 要搜索的指标
    QListWidget* m_fitcond = nullptr;        // 符合条件的指标

    QPushButton* b_syszb = nullptr;
    QPushButton* b_zbps = nullptr;
    QPushButton* b_load = nullptr;
    QPushButton* b_save = nullptr;
    QPushButton* b_clear = nullptr;
    QPushButton* b_check = nullptr;
    QPushButton* b_fitcond_clear = nullptr;
    QPushButton* b_fitcond_zbpx = nullptr;
    QPushButton* b_yhzl = nullptr;
    QPushButton* Button1 = nullptr;  // 全选
    QPushButton* Button2 = nullptr;  // 默认
    QPushButton* b_search = nullptr;
    QPushButton* b_gencond = nullptr;
    QPushButton* b_hitory = nullptr;
    QPushButton* b_return = nullptr;

    // 依据的特性, in the order of search_feature
    QCheckBox* cb_tx_zb = nullptr;
    QCheckBox* cb_tx_sj = nullptr;
    QCheckBox* cb_tx_jo = nullptr;
    QCheckBox* cb_tx_zh = nullptr;
    QCheckBox* cb_tx_wdzh = nullptr;
    QCheckBox* cb_tx_wddx = nullptr;
    QCheckBox* cb_tx_wddzx = nullptr;
    QCheckBox* cb_tx_012 = nullptr;
    QCheckBox* cb_tx_c4ys = nullptr;
    QCheckBox* cb_tx_c5ys = nullptr;
    QCheckBox* cb_tx_c6ys = nullptr;
    QCheckBox* cb_tx_ys = nullptr;
    QComboBox* combo_tx_ys = nullptr;
    QCheckBox* cb_tx_wdyy = nullptr;
    QCheckBox* cb_tx_wdlwr = nullptr;
    QCheckBox* cb_tx_lgc = nullptr;
    QCheckBox* cb_tx_fgz = nullptr;
    QCheckBox* cb_tx_spj = nullptr;

    // 排除依据的理论
    QCheckBox* cb_ll_xl = nullptr;
    QComboBox* combo_ll_xl_from = nullptr;
    QComboBox* combo_ll_xl_to = nullptr;
    QCheckBox* cb_ll_yclimit = nullptr;

    QCheckBox* cb_rc = nullptr;  // 条件是否都容错

    QRadioButton* rb_allqs = nullptr;
    QRadioButton* rb_nearqs = nullptr;
    QLineEdit* e_nearqs = nullptr;
    QSpinBox* UpDown1 = nullptr;  // the up-down of e_nearqs, by 10
    QRadioButton* rb_selfqs = nullptr;
    QComboBox* cb_startfrom = nullptr;
    QComboBox* cb_to = nullptr;

    Tf_yhzl* f_yhzl = nullptr;
    Tf_history_param* f_history_param = nullptr;
    Tf_qh* f_qh = nullptr;

    // Opens a written report; the desktop's opener unless a test sets another.
    std::function<void(const QString&)> open_text_file;
    // 追加派生指标: the new lines of the derived-indicator dialog, nothing when
    // it was cancelled.
    std::function<std::optional<std::vector<std::string>>(QWidget*)> derive_indicators;

    // The remembered custom range (issue texts).
    QString custom_from;
    QString custom_to;

    std::array<QCheckBox*, search_feature_count> feature_boxes() const;
    // The settings of the boxes; a number field that is no whole number is
    // told and gives nothing.
    std::optional<condition_search_settings> search_settings() const;
    // The lines of m_fitcond, in order.
    std::vector<std::string> fitting_lines() const;

    void b_syszbClick();
    void b_zbpsClick();
    void b_loadClick();
    void b_saveClick();
    void b_checkClick();
    void b_fitcond_clearClick();
    void b_fitcond_zbpxClick();
    void b_yhzlClick();
    void Button1Click();
    void Button2Click();
    void b_searchClick();
    void b_gencondClick();
    void b_hitoryClick();

    // Both issue combos from the working history, then the range option again.
    void refill_issue_combos();
    void apply_range_option();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Replaces search_conds and m_fitcond by the rows (marks: one per row, or none).
    void show_rows(const std::vector<found_condition>& rows, const std::vector<bool>* marks = nullptr);
    void apply_near();
    void select_issue_range(int from_index, int to_index);
    void update_commands();
    // The search range as records, from the items selected; nothing (told)
    // when either issue is not in the history.
    std::optional<std::pair<std::int32_t, std::int32_t>> search_range() const;
    void remove_blank_indicator_lines();

    bool filling_ = false;  // the combos change by program, not by the user
};

// The one window, created on first use over owner.
extern Tf_searchcond* f_searchcond;
Tf_searchcond& searchcond_window(QWidget* owner);

// The main menu's 极限条件搜索: shows the window modally, then the builder
// shows the custom conditions exported to it.
void n_jzcondsearchClick(QWidget* owner);

}  // namespace luvaro
