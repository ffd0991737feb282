#pragma once
// The settings page 设置: the alarm list, the zone and shape reference pages,
// the cold/warm/hot settings and the draw-notice settings, in five tabs; and
// the small dialog 冷热号设置 that edits one cold/warm/hot triple.
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <array>
#include <cstdint>

#include "app/ui/module_windows.h"

class QGroupBox;

namespace luvaro {

// The dialog 冷热号设置: the periods and bounds that make a number hot, warm or cold.
class Tf_coldhotset final : public QDialog {
    Q_OBJECT

public:
    explicit Tf_coldhotset(QWidget* parent = nullptr);
    ~Tf_coldhotset() override;

    QLineEdit* e_qsfield = nullptr;  // periods
    QLineEdit* e_cold = nullptr;
    QLineEdit* e_hot = nullptr;
    QPushButton* b_ok = nullptr;
    QPushButton* b_cancel = nullptr;
    // What 确定 took: periods, cold bound, hot bound. 确定 closes the dialog
    // only when all three boxes read; else it marks the first bad box, says
    // why and keeps what was typed.
    std::array<std::int32_t, 3> values{};

    // Fills the three boxes and takes their marks away. per_period: the most
    // times one value is counted in a period (a number at each position),
    // which bounds what a hot or cold bound can ask over the periods.
    void set_values(const std::array<std::int32_t, 3>& now, std::int32_t per_period);

private:
    void b_okClick();
    std::int32_t per_period_ = 1;
};

// The dialog, created on first use.
Tf_coldhotset& coldhot_dialog();

// A line edit for a whole number with a pair of arrow buttons that step it
// within lo..hi; the text itself is checked by whoever takes it over.
class up_down final : public QWidget {
    Q_OBJECT

public:
    up_down(QLineEdit* buddy, int lo, int hi, int step, QWidget* parent);
    QToolButton* up = nullptr;
    QToolButton* down = nullptr;

private:
    void move_by(int delta);
    QLineEdit* buddy_;
    int lo_, hi_, step_;
};

// The page 设置: program options, the alarms, skins and packed user configurations.
class Tf_set final : public module_window {
    Q_OBJECT

public:
    explicit Tf_set(QWidget* parent);
    ~Tf_set() override;

    QTabWidget* pc_set = nullptr;
    QWidget* ts_alarm = nullptr;
    QWidget* ts_fqsm = nullptr;
    QWidget* TabSheet1 = nullptr;
    QWidget* ts_lwrset = nullptr;
    QWidget* ts_other_set = nullptr;

    // 警报设置
    QListWidget* lb_alarm_set = nullptr;
    QPushButton* b_alarm_add = nullptr;
    QPushButton* b_alarm_modify = nullptr;
    QPushButton* b_alarm_tjfh = nullptr;
    QPushButton* b_alarm_delete = nullptr;
    QPushButton* b_alarm_clear = nullptr;
    QPushButton* b_alarm_refresh = nullptr;
    QPushButton* b_alarm_history = nullptr;
    QPushButton* b_alarm_save = nullptr;
    QPushButton* b_alarm_load = nullptr;
    QCheckBox* cb_alarm_active = nullptr;
    QLineEdit* e_alarm_delay = nullptr;
    up_down* up_alarm_delay = nullptr;
    QPushButton* Button2 = nullptr;  // 确认

    // 分区说明, 形态取值说明
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* Button1 = nullptr;  // 刷新
    QPlainTextEdit* m_xtsm = nullptr;

    // 冷温热设置
    QPushButton* b_redlwr = nullptr;
    QLineEdit* e_redlwr = nullptr;
    QPushButton* b_bluelwr = nullptr;
    QLineEdit* e_bluelwr = nullptr;
    QPushButton* b_whlwr = nullptr;
    QLineEdit* e_whlwr = nullptr;
    QPushButton* b_zbwlwr = nullptr;
    QLineEdit* e_zbwlwr = nullptr;

    // 其它设置
    QGroupBox* gb_drawsync = nullptr;
    QCheckBox* cb_drawsync_allow = nullptr;
    QLineEdit* e_drawsync_interval = nullptr;
    up_down* ud_drawsync_interval = nullptr;
    QPushButton* b_modify_ok = nullptr;

    void ReadLwrSettings();
    void FormShow();
    void OnGameChanged();

    void ts_alarmShow();
    void ts_fqsmShow();
    void Button1Click() { ts_fqsmShow(); }
    void TabSheet1Show();
    void ts_lwrsetShow();
    void ts_other_setShow();

    void b_alarm_addClick();
    void b_alarm_modifyClick();
    void b_alarm_tjfhClick();
    void b_alarm_deleteClick();
    void b_alarm_clearClick();
    void b_alarm_refreshClick();
    void b_alarm_historyClick();
    void b_alarm_saveClick();
    void b_alarm_loadClick();
    void Button2Click();

    void b_redlwrClick() { edit_lwr_triple(0); }
    void b_bluelwrClick() { edit_lwr_triple(1); }
    void b_whlwrClick() { edit_lwr_triple(2); }
    void b_zbwlwrClick() { edit_lwr_triple(3); }

    void cb_drawsync_allowClick();
    void b_modify_okClick();

protected:
    void refresh_active_page() override;
    void showEvent(QShowEvent* event) override;

private:
    void build_alarm_tab();
    void build_reference_tabs();
    void build_lwr_tab();
    void build_other_tab();
    void run_tab_show(int index);
    void edit_lwr_triple(int triple);
    void refill_alarm_list();
    std::vector<int> selected_rows() const;
    std::string alarm_file_filter() const;
};

// The settings page; null while it does not exist.
extern Tf_set* f_set;

// The dialog of the settings page, created on first use.
extern Tf_coldhotset* f_coldhotset;

}  // namespace luvaro
