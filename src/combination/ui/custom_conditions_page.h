#pragma once
// The page "自定义指标" of the builder: the custom formula conditions of
// selfzb_conds in lb_selfzb (line i shows row i + 1), with 添加 through the
// indicator chooser and the value picker, 删除, 修改 and the tolerance and
// clearing commands of the menu "更多". Every edit goes into selfzb_conds at
// once; reload() rebuilds the list from the table.
#include <QGridLayout>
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

// The indicator chooser over the main numbers' indicators: code without
// blanks in lower case, name trimmed (the code when empty); false on cancel.
bool choose_main_indicator(std::string& code, std::string& name);

// Which tables a formula condition from another window goes to.
enum class selfzb_zone : std::uint8_t { main, extra };

class custom_conditions_page final : public QWidget {
    Q_OBJECT
public:
    explicit custom_conditions_page(QWidget* parent);

    // RefreshSelfzbList: one line per row of selfzb_conds.
    void reload();

    void b_addselfzbClick();
    void b_deleteselfzbClick();
    void b_selfzb_modifyClick();
    // Exports a formula condition from another window; true when a row was
    // added. The extra zone's rows go to the extra-number table of a game
    // with extra numbers, named by the caption, and are not listed here.
    bool addforselfzb(const std::string& code, const std::string& caption, selfzb_zone zone = selfzb_zone::main);
    bool addforfqselfzb(const std::string& code, const std::string& caption) {
        return addforselfzb(code, caption, selfzb_zone::extra);
    }

    // The commands in one line, or three to a row where the page is narrow.
    void lay_buttons(bool one_line);

    // The selected lines as flags, line by line.
    std::vector<bool> selected_lines() const;

    // Modify on a condition group hands its row (1-based) here (the group
    // editor); unset, nothing happens.
    std::function<void(std::int32_t row)> edit_condition_group;
    // The selected lines as rows of selfzb_conds (1-based).
    std::vector<std::int32_t> selected_rows() const;

    QListWidget* lb_selfzb = nullptr;
    QPushButton* b_addselfzb = nullptr;
    QPushButton* b_deleteselfzb = nullptr;
    QPushButton* b_selfzb_modify = nullptr;
    QPushButton* b_selfzb_moreoper = nullptr;
    QPushButton* b_addfz = nullptr;  // 添加分组: the window opens the group dialog
    QMenu* pm_selfzb = nullptr;
    // Packing into a condition group and sorting: the window acts on them.
    QAction* n_selfzb_selectto = nullptr;
    QAction* n_selfzb_allto = nullptr;
    QAction* N27 = nullptr;  // 按滤除注数排序
    QAction* n_selfzb_selrc = nullptr;
    QAction* n_selfzb_selnorc = nullptr;
    QAction* n_selfzb_allrc = nullptr;
    QAction* n_selfzb_allnorc = nullptr;
    QAction* N30 = nullptr;  // 清除

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QGridLayout* buttons_ = nullptr;
};

}  // namespace luvaro
