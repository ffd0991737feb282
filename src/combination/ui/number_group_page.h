#pragma once
// The builder page "出号设置(记事版)" of number groups (number_group_conds): one line
// per row in lb_selfcond, rows made and edited through Tf_selfcond (the numbers
// of the game and their allowed hit counts), saved and loaded as number group
// files (*.chs). Every edit goes into the table at once; reload() rebuilds the
// list from the table.
#include <QCheckBox>
#include <QDialog>
#include <QEvent>
#include <QListWidget>
#include <QPushButton>
#include <QWidget>
#include <optional>
#include <string>

#include "combination/condition_tables.h"

namespace luvaro {

class Tf_chset_jsb;

// Tf_selfcond "出号设置": the numbers main_min..main_max and the allowed hit
// counts 0..position_count of one number group.
class Tf_selfcond final : public QDialog {
    Q_OBJECT
public:
    explicit Tf_selfcond(QWidget* parent = nullptr);
    // Lists the game's numbers and hit counts, nothing ticked.
    void refill();
    // Ticks what a row holds (numbers outside the game are dropped).
    void show_row(const tselfcondnode& row);
    // The row the ticks make.
    tselfcondnode row() const;
    void b_okClick();

    QListWidget* cb1 = nullptr;     // the numbers
    QListWidget* clb_gs = nullptr;  // the allowed hit counts
    QCheckBox* cb_selfcond_rc = nullptr;
    QPushButton* b_selall = nullptr;
    QPushButton* b_allnot = nullptr;
    QPushButton* b_reverse = nullptr;
    QPushButton* b_filterzs = nullptr;  // 过滤助手
    QPushButton* b_ok = nullptr;
    QPushButton* Button1 = nullptr;  // 取消

private:
    int first_number_ = 0;
};

class number_group_page final : public QWidget {
    Q_OBJECT
public:
    explicit number_group_page(QWidget* parent);

    void reload();
    void RefreshNumberGroupList();

    void b_addanyzhClick();
    // 增加: a row from Tf_selfcond appended and listed; its line, nullopt
    // when none was made (cancelled, or the table full, which is told).
    std::optional<std::string> add_row();
    void b_selfcond_modifyClick();
    void b_selfcondsubClick();
    void b_chset_dcClick();  // 保存
    void b_chset_drClick();  // 载入
    void b_selfcond_clearClick();
    // 记事版: the rows as text lines in the notepad editor.
    void b_chset_jsbClick();

    void save_to(const std::string& file);
    void load_from(const std::string& file, bool overwrite);

    QListWidget* lb_selfcond = nullptr;
    QPushButton* b_addanyzh = nullptr;
    QPushButton* b_selfcond_modify = nullptr;
    QPushButton* b_selfcondsub = nullptr;
    QPushButton* b_chset_dc = nullptr;
    QPushButton* b_chset_dr = nullptr;
    QPushButton* b_selfcond_clear = nullptr;
    QPushButton* b_chset_jsb = nullptr;
    Tf_selfcond* selfcond = nullptr;
    Tf_chset_jsb* f_chset_jsb = nullptr;  // made on first use

signals:
    // 写回 of the notepad editor replaced the rows (the list shows them).
    void rows_written();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::optional<tselfcondnode> fill_from_dialog(const tselfcondnode* row);
};

}  // namespace luvaro
