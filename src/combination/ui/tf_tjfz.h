#pragma once
// Tf_tjfz "条件分组": edits one condition group (its member conditions, the
// range "<=本级容错<=", 保留 or 滤除, the caption and 是否参与总容错), saves and
// loads it as a condition group file and charts it in the indicator analysis
// view. The builder's commands that make or edit a group open it and store
// what it holds as one row of selfzb_conds.
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "combination/condition_groups.h"
#include "platform/ui/number_box.h"

namespace luvaro {

class Tf_hint;

// The dialog 条件分组: conditions gathered into a group under one caption.
class Tf_tjfz final : public QDialog {
    Q_OBJECT
public:
    explicit Tf_tjfz(QWidget* parent = nullptr);

    // Starts a new group: the list, the caption and 是否参与总容错 cleared;
    // the range and the sense stay as last used; then the members given.
    void begin_new_group(std::vector<group_member> given);
    // Shows a stored group for editing.
    void show_group(const condition_group& g);
    // What the dialog holds now.
    condition_group group() const;
    const std::vector<group_member>& group_members() const { return members_; }

    // Picks the indicator of "添加条件": code and name, false on cancel.
    // Set by whoever offers a chooser; by default the formula dialog asks for
    // a formula and its name.
    std::function<bool(std::string& code, std::string& name)> choose_indicator;

    void b_addClick();
    void b_deleteClick();
    void b_modifyClick();
    void b_clearClick();
    void b_saveClick();
    void b_loadClick();
    void b_historyrorwClick();
    void n_zbpxClick();
    void n_selectrczsClick();
    void n_allrczsClick();
    void Button1Click();
    void b_okClick();

    // Loads a condition group file into the dialog; a faulty file changes
    // nothing (message). Saving writes the dialog's group; false when refused.
    bool load_file(const std::string& path);
    bool save_file(const std::string& path);

    QListWidget* lb_tjfz = nullptr;
    QLabel* l_count = nullptr;
    QLineEdit* e_fzcaption = nullptr;
    number_box* e_rcfrom = nullptr;
    number_box* e_rcto = nullptr;
    QRadioButton* rb_retain = nullptr;
    QRadioButton* rb_exclude = nullptr;
    QCheckBox* cb_rc = nullptr;
    QPushButton* b_add = nullptr;
    QPushButton* b_delete = nullptr;
    QPushButton* b_modify = nullptr;
    QPushButton* b_clear = nullptr;
    QPushButton* b_allrc = nullptr;
    QPushButton* b_allnorc = nullptr;
    QPushButton* b_save = nullptr;
    QPushButton* b_load = nullptr;
    QPushButton* b_advance = nullptr;
    QMenu* pm1 = nullptr;
    QAction* n_zbpx = nullptr;
    QAction* n_selectrczs = nullptr;
    QAction* n_allrczs = nullptr;
    QPushButton* b_historyrorw = nullptr;
    QPushButton* Button1 = nullptr;  // 提示
    QPushButton* b_ok = nullptr;
    QPushButton* b_cancel = nullptr;
    Tf_hint* hint = nullptr;

private:
    void refill_list();
    std::vector<int> selected_rows() const;
    // Picks the values of a member; false on cancel or a faulty code.
    bool pick_member_values(const std::string& code, const std::string& name,
                            const std::vector<std::int32_t>& current, std::vector<std::int32_t>& values,
                            std::string& shown_name);
    void chart(const std::string& formula, const std::string& title, bool right_wrong);

    std::vector<group_member> members_;
};

// The builder's commands that open the dialog. Each returns true when it
// changed selfzb_conds (the caller then rebuilds its list).
// "添加分组": a new group without members, appended after OK.
bool add_condition_group(Tf_tjfz& dialog);
// "所选条件打包到条件分组" / "全部条件打包到条件分组": rows (1-based) of
// selfzb_conds; groups among them stay where they are.
bool pack_formula_conditions(Tf_tjfz& dialog, std::span<const std::int32_t> rows, bool all);
// Editing the group stored in row n of selfzb_conds; it stays in its row.
bool edit_condition_group(Tf_tjfz& dialog, std::int32_t n);
// Packing rows (1-based) of tail_group_conds into a new group; packed rows
// leave the tail-group table.
bool pack_tail_groups(Tf_tjfz& dialog, std::span<const std::int32_t> rows, bool all);

}  // namespace luvaro
