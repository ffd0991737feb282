#pragma once
// The formula input assistant "辅助输入": clicking a system indicator or an
// operator appends its code to the formula being composed; "确定" returns it
// without blanks and in lower case, once it compiles (a formula that does not
// is told with the place where it fails, and the dialog stays open). Modal,
// one instance, kept on top.
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

namespace luvaro {

// The dialog 辅助输入: a formula put together from indicators, functions and operators.
class Tf_fzsr final : public QDialog {
    Q_OBJECT
public:
    explicit Tf_fzsr(QWidget* parent = nullptr);
    ~Tf_fzsr() override;

    QLineEdit* e_fzsr = nullptr;
    QTreeWidget* tv_zbzs = nullptr;
    QListWidget* lb_computor = nullptr;
    QPushButton* b_ok = nullptr;
    QPushButton* b_cancel = nullptr;

    // Rebuilds the tree from the system groups of zbcollect.
    void fill_tree();
    void tv_zbzsChange(QTreeWidgetItem* item);
    void lb_computorClick(QListWidgetItem* item);
    void b_okClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void append(const QString& piece);
};

// The one assistant, created on first use.
Tf_fzsr& fzsr_dialog();

}  // namespace luvaro
