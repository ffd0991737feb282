#pragma once
// The alarm condition editor "警报设置（统计期包含当前分析期在内）" and the small
// compound dialog "条件复合". The editor reads its controls into
// alarm_editor_input and builds the conditions with build_alarm_conditions;
// its controls keep their contents from one use to the next.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <map>
#include <vector>

#include "shell/alarm_editor.h"

namespace luvaro {

// The dialog 警报设置: the alarm conditions with their periods and bounds.
class Tf_alarm_set final : public QDialog {
    Q_OBJECT

public:
    explicit Tf_alarm_set(QWidget* parent = nullptr);
    ~Tf_alarm_set() override;

    QRadioButton* rb_dm = nullptr;
    QComboBox* combo_dm_hm = nullptr;
    QComboBox* combo_dm_style = nullptr;
    QLineEdit* e_dm_qs = nullptr;
    QComboBox* combo_dm_compare = nullptr;
    QLabel* l_dm_cs = nullptr;
    QLineEdit* e_dm_cs = nullptr;
    QCheckBox* cb_dm_onlyone = nullptr;

    QRadioButton* rb_fs = nullptr;
    QLineEdit* e_fs_hm = nullptr;
    QComboBox* combo_fs_style = nullptr;
    QLineEdit* e_fs_qs = nullptr;
    QComboBox* combo_fs_compare = nullptr;
    QLabel* l_fs_cs = nullptr;
    QLineEdit* e_fs_cs = nullptr;

    QRadioButton* rb_xt = nullptr;
    QComboBox* combo_xt_w = nullptr;
    QComboBox* combo_xt_xt = nullptr;
    QLineEdit* e_xt_qs = nullptr;

    QRadioButton* rb_zb = nullptr;
    QLineEdit* e_zb_sel = nullptr;
    QPushButton* b_zb_sel = nullptr;
    QRadioButton* rb_zb_yl = nullptr;
    QRadioButton* rb_zb_yc = nullptr;
    QRadioButton* rb_zb_cs = nullptr;
    QLineEdit* e_zb_yl_z = nullptr;
    QLineEdit* e_zb_yl_qs = nullptr;
    QLineEdit* e_zb_yc_qs = nullptr;
    QLineEdit* e_zb_cs_z = nullptr;
    QLineEdit* e_zb_cs_qs = nullptr;
    QComboBox* combo_zb_cs_compare = nullptr;
    QLineEdit* e_zb_cs_cs = nullptr;

    QRadioButton* rb_dd = nullptr;
    QComboBox* combo_dd_style = nullptr;
    QLineEdit* e_dd_qs = nullptr;
    QComboBox* combo_dd_compare = nullptr;
    QLineEdit* e_dd_cs = nullptr;
    QPlainTextEdit* m_dd_content = nullptr;
    QPushButton* b_dd_load = nullptr;
    QPushButton* b_dd_save = nullptr;

    QPushButton* Button1 = nullptr;  // 确定
    QPushButton* Button2 = nullptr;  // 取消

    // What the controls say now, and the controls set from settings.
    alarm_editor_input input() const;
    void set_input(const alarm_editor_input& in);
    // The lists offer the numbers, positions and shapes of the game in force.
    void fit_game();

    // The conditions of the last OK.
    const std::vector<talarminfodata>& results() const { return results_; }

    void Button1Click();
    void combo_dm_styleChange();
    void combo_fs_styleChange();
    void e_zb_yl_zClick();
    void e_zb_cs_zClick();
    void b_zb_selClick();
    void b_dd_saveClick();
    void b_dd_loadClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The control a refused setting was typed into.
    QWidget* box_of(alarm_box box) const;
    std::vector<QWidget*> marked_;
    void pick_values(QLineEdit* edit);
    std::vector<talarminfodata> results_;
    std::map<QLineEdit*, QWidget*> up_downs_;  // the count edits' arrows, shown with them
};

// The dialog 条件复合: joins alarm conditions into one.
class Tf_tjfh final : public QDialog {
    Q_OBJECT

public:
    explicit Tf_tjfh(QWidget* parent = nullptr);
    ~Tf_tjfh() override;

    QListWidget* lb_alarm_set = nullptr;
    QRadioButton* rb_and = nullptr;
    QRadioButton* rb_or = nullptr;
    QRadioButton* rb_xor = nullptr;
    QLineEdit* e_caption = nullptr;
    QPushButton* b_ok = nullptr;
    QPushButton* b_cancel = nullptr;

    // 0 与, 1 或, 2 异或
    int relation() const;
};

// The numbers of the game in force, as the editor reads and writes them.
alarm_number_range game_alarm_numbers();

// The editor and the compound dialog, created on first use.
Tf_alarm_set& alarm_editor_dialog();
Tf_tjfh& compound_dialog();

// The dialogs of the alarms, created on first use.
extern Tf_alarm_set* f_alarm_set;
extern Tf_tjfh* f_tjfh;

}  // namespace luvaro
