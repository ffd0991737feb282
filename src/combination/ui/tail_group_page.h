#pragma once
// The builder page "出号设置" of tail groups (tail_group_conds): one line per
// row in lb_wsset, rows made and edited through the number-group dialog
// Tf_wsset, saved and loaded as tail group files (*.whs), packed into
// condition groups. Every edit goes into the table at once; reload() rebuilds
// the list from the table.
#include <QEvent>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>

#include "combination/condition_tables.h"
#include "combination/group_condition_files.h"

namespace luvaro {

class Tf_wsset;
class Tf_tjfz;

class tail_group_page final : public QWidget {
    Q_OBJECT
public:
    // groups: the condition-group dialog the packing commands open.
    tail_group_page(Tf_tjfz* groups, QWidget* parent);

    void reload();
    void RefreshTailGroupList();
    void RefreshTailGroupListByKind();

    void b_wsset_addClick();
    void b_wsset_modifyClick();
    void b_wsset_deleteClick();
    void Button1Click();  // 保存
    void Button2Click();  // 载入
    // Published: a tail group from Tf_wsset, with the message that says so.
    void addforselfcond();
    void addforselfcond_ws();

    // The file commands once a file was chosen.
    void save_to(const std::string& file);
    void load_from(const std::string& file, bool overwrite);

    void n_chset_seltofzClick();
    void n_chset_alltofzClick();
    void set_tolerant(bool selected_only, bool on);
    void n_chset_clearClick();

    QListWidget* lb_wsset = nullptr;
    QPushButton* b_wsset_add = nullptr;
    QPushButton* b_wsset_modify = nullptr;
    QPushButton* b_wsset_delete = nullptr;
    QPushButton* Button1 = nullptr;  // 保存
    QPushButton* Button2 = nullptr;  // 载入
    QPushButton* b_chset_moreoper = nullptr;
    QMenu* pm_chset = nullptr;
    Tf_wsset* wsset = nullptr;
    // Where the game's numbers reach 10 a group is of whole numbers, not of
    // last digits: 增加 and addforselfcond make it through this (the
    // builder's number groups) and tell its line; nullopt when none was made.
    std::function<std::optional<std::string>()> add_whole_number_group;

signals:
    // Tail groups went into a new condition group of selfzb_conds.
    void packed_into_group();
    // 记事版: the number groups' notepad editor was asked for.
    void notepad_requested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Shows Tf_wsset for a new row (nullptr) or to modify row; the row's
    // content after OK.
    std::optional<tselfcondnode> fill_from_dialog(const tselfcondnode* row);
    // handed_over: another window asked for it, and the message says where it landed.
    void add_row(tail_line_kind kind, bool handed_over);
    std::vector<std::int32_t> selected_rows() const;

    Tf_tjfz* groups_ = nullptr;
};

// Writes what the dialog says into a row: ticked digits and hit counts
// ascending, 容错 and 重复号码不累加.
tselfcondnode row_from_wsset(const Tf_wsset& dialog);

}  // namespace luvaro
