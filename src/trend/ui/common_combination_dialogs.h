#pragma once
// "常用指标组合设置": the editor of a list of common indicator combinations
// (Tf_regularzbzhset) and the dialog of one line, a name and its codes
// (Tf_regularzbzh). The opener fills the list, and takes it back only when
// the editor closes with 确定.
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <string>
#include <vector>

namespace luvaro {

class Tf_regularzbzh final : public QDialog {
    Q_OBJECT
public:
    explicit Tf_regularzbzh(QWidget* parent = nullptr);
    ~Tf_regularzbzh() override;

    QLineEdit* Edit1 = nullptr;  // the name
    QLineEdit* Edit2 = nullptr;  // the codes
    QPushButton* b_fzsr = nullptr;
    QPushButton* b_ok = nullptr;
    QPushButton* b_cancel = nullptr;

    // 辅助输入: the assistant's formula replaces the codes.
    void b_fzsrClick();
    // 确定: a name holding a blank is refused (it would not read back as one name).
    void b_okClick();

protected:
    void showEvent(QShowEvent* event) override;
};

class Tf_regularzbzhset final : public QDialog {
    Q_OBJECT
public:
    explicit Tf_regularzbzhset(QWidget* parent = nullptr);
    ~Tf_regularzbzhset() override;

    QListWidget* lb_zbzhfx_style = nullptr;
    QPushButton* b_zbzhfx_add = nullptr;
    QPushButton* b_zbzhfx_delete = nullptr;
    QPushButton* b_zbzhfx_modify = nullptr;
    QPushButton* Button3 = nullptr;  // 上移
    QPushButton* Button4 = nullptr;  // 下移
    QPushButton* Button1 = nullptr;  // 确定
    QPushButton* Button2 = nullptr;  // 取消

    void set_lines(const std::vector<std::string>& lines);
    std::vector<std::string> lines() const;

    void b_zbzhfx_addClick();
    void b_zbzhfx_modifyClick();
    void b_zbzhfx_deleteClick();
    void Button3Click();
    void Button4Click();
};

// The one instance of each, created on first use (and again after its owner took it away).
extern Tf_regularzbzh* f_regularzbzh;
extern Tf_regularzbzhset* f_regularzbzhset;
Tf_regularzbzh& regularzbzh_dialog();
Tf_regularzbzhset& regularzbzhset_dialog();

// Lets the user edit lines in the list editor; on 确定 lines become the
// editor's and file is written anew (a failed write is told and the lines
// stay changed in memory). True when the user confirmed.
bool edit_common_list(std::vector<std::string>& lines, const std::string& file, QWidget* owner);

}  // namespace luvaro
