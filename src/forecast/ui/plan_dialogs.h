#pragma once
// The two dialogs of the chase plans: the item editor (编辑计划项目) and the
// formula library browser (计划公式收集库). The chase window fills them
// before showing them and reads them after OK (result 1).
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <optional>
#include <string>
#include <vector>

namespace luvaro {

class Tf_zhgl_ssjh_editor final : public QDialog {
    Q_OBJECT
public:
    explicit Tf_zhgl_ssjh_editor(QWidget* parent = nullptr);
    ~Tf_zhgl_ssjh_editor() override;

    QListWidget* lb_jhxm = nullptr;
    QLineEdit* e_jhmm = nullptr;
    QComboBox* combo_jhlx = nullptr;
    QGroupBox* gb_zb = nullptr;
    QLineEdit* e_zb_caption = nullptr;
    QLineEdit* e_zb_code = nullptr;
    QPushButton* b_sel = nullptr;
    QPushButton* b_add = nullptr;
    QPushButton* b_modify = nullptr;
    QPushButton* b_up = nullptr;
    QPushButton* b_down = nullptr;
    QPushButton* b_delete = nullptr;
    QPushButton* b_clear = nullptr;
    QPushButton* b_save = nullptr;
    QPushButton* b_load = nullptr;
    QPushButton* b_ok = nullptr;
    QPushButton* b_cancel = nullptr;

    std::vector<std::string> lines() const;
    void set_lines(const std::vector<std::string>& lines);
    // 计划类型 offers the types that mean something for the current game
    // (offered_plan_types), then 指标; the first is chosen.
    void offer_plan_types();

    void combo_jhlxChange();
    void b_selClick();
    void b_addClick();
    void lb_jhxmClick();
    void b_modifyClick();
    void b_deleteClick();
    void b_upClick();
    void b_downClick();
    // The list written to path, or the list replaced by path's lines.
    bool save_list(const std::string& path);
    bool load_list(const std::string& path);

private:
    // The item line of the inputs, or nothing (with a message).
    std::optional<std::string> input_line();
    // A list row for line: it shows the item's name and type, the line
    // itself stays with the row.
    void add_row(const std::string& line, int at = -1);
    // Puts name into 计划命名 unless the player typed a name of their own
    // there (one the editor did not fill in).
    void offer_name(const QString& name);
    QString offered_name_;  // what the editor last put into 计划命名
};

class Tf_zhgl_ssjh_gs_library final : public QDialog {
    Q_OBJECT
public:
    explicit Tf_zhgl_ssjh_gs_library(QWidget* parent = nullptr);
    ~Tf_zhgl_ssjh_gs_library() override;

    QTableWidget* sg_library = nullptr;
    QComboBox* combo_jhmm = nullptr;
    QLineEdit* e_gs = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* Button1 = nullptr;  // 载入公式
    QPushButton* Button2 = nullptr;  // 退出
    QPushButton* Button3 = nullptr;  // 清空当前类型所有公式
    QPushButton* Button4 = nullptr;  // 删除选中公式

    void combo_jhmmChange();
    void sg_libraryClick();
    void Button3Click();
    void Button4Click();

protected:
    void showEvent(QShowEvent* event) override;
};

// Created on first use under the main window; each clears its pointer when
// it is destroyed.
extern Tf_zhgl_ssjh_editor* f_zhgl_ssjh_editor;
extern Tf_zhgl_ssjh_gs_library* f_zhgl_ssjh_gs_library;

}  // namespace luvaro
