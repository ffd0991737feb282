#pragma once
// The page "自定义指标" of the builder: the custom formula conditions of
// selfzb_conds in lb_selfzb (line i shows row i + 1), with 添加 through the
// indicator chooser and the value picker, 删除, 修改 and the tolerance and
// clearing commands of the menu "更多". Every edit goes into selfzb_conds at
// once; reload() rebuilds the list from the table.
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "combination/condition_tables.h"

namespace luvaro {

// What the value picker gave for one formula condition.
struct picked_condition {
    std::vector<std::int32_t> values;  // ascending
    std::string name;                  // the picker's name box
    bool tolerant = false;
};

// The value-picking steps shared by the commands that make or modify a formula
// condition: the picker gets the code, the name and the indicator's range over
// the history (0..2000 when a value of existing lies outside it), the
// tolerance box from existing (unticked for a new condition). A code that
// cannot be evaluated is told and gives nullopt, as does cancel.
std::optional<picked_condition> pick_condition_values(const std::string& code, const std::string& name,
                                                      const tselfzbnode* existing);

class custom_conditions_page final : public QWidget {
    Q_OBJECT
public:
    explicit custom_conditions_page(QWidget* parent);

    // RefreshSelfzbList: one line per row of selfzb_conds.
    void reload();

    void b_addselfzbClick();
    void b_deleteselfzbClick();
    void b_selfzb_modifyClick();
    // Exports a formula condition from another window; true when a row was added.
    bool addforselfzb(const std::string& code, const std::string& caption);
    // The same for the extra-number tables of games with extra numbers.
    bool addforfqselfzb(const std::string& code, const std::string& caption);

    // The selected lines as flags, line by line.
    std::vector<bool> selected_lines() const;

    // Modify on a condition group hands its code and name here (the group
    // editor); unset, nothing happens.
    std::function<void(const std::string& code, const std::string& name)> edit_condition_group;

    QListWidget* lb_selfzb = nullptr;
    QPushButton* b_addselfzb = nullptr;
    QPushButton* b_deleteselfzb = nullptr;
    QPushButton* b_selfzb_modify = nullptr;
    QPushButton* b_selfzb_moreoper = nullptr;
    QMenu* pm_selfzb = nullptr;
    QAction* n_selfzb_selrc = nullptr;
    QAction* n_selfzb_selnorc = nullptr;
    QAction* n_selfzb_allrc = nullptr;
    QAction* n_selfzb_allnorc = nullptr;
    QAction* N30 = nullptr;  // 清除

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace luvaro
