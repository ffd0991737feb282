#pragma once
// The indicator chooser "指标选择": the indicator collections as a tree whose
// leaves carry codes, narrowed by mode; the chosen code and name come back in
// e_zbcode (no blanks, lower case) and e_zbname (no blanks) after OK.
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <cstdint>
#include <string>

namespace luvaro {

// The dialog 指标选择: an indicator picked from the system and custom groups.
class Tf_zbchoose final : public QDialog {
    Q_OBJECT
public:
    explicit Tf_zbchoose(QWidget* parent = nullptr);
    ~Tf_zbchoose() override;

    // 0 every indicator, 1 those of the main numbers, 2 those of the extra
    // numbers (set by the caller before showing).
    std::uint8_t mode = 0;

    QLineEdit* e_zbcode = nullptr;
    QLineEdit* e_zbname = nullptr;
    QTreeWidget* tv_zbzs = nullptr;
    QPushButton* b_fzsr = nullptr;
    QPushButton* b_ok = nullptr;
    QPushButton* b_cancel = nullptr;

    // Rebuilds the tree from the collections (also when shown).
    void fill_tree();
    void b_okClick();
    void b_fzsrClick();

protected:
    void showEvent(QShowEvent* event) override;
};

// The one indicator chooser, created on first use.
Tf_zbchoose& indicator_choice_dialog();

// Picks any indicator (every group, every custom indicator) with the chooser
// captioned "指标选择", its fields preset to code and name; on OK they hold the
// choice and the result is true.
bool choose_any_indicator(std::string& code, std::string& name);

// Created on first use (null before); it clears its pointer when it is destroyed.
extern Tf_zbchoose* f_zbchoose;

}  // namespace luvaro
