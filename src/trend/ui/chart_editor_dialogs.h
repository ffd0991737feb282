#pragma once
// The chart editor "走势图编辑器" and its helpers: the class editor
// "走势图分类编辑", "指标加工" and "替换文字编辑". One instance each, made on
// first use. The openers set the fields named below, show the dialog modally
// (确定 ends with 1, 取消 with 2) and read back what it says.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <cstdint>
#include <memory>
#include <string>

#include "shell/chart_system.h"
#include "trend/chart_editor.h"

namespace luvaro {

// 指标加工: the formula in zb_text turned into a processed one.
class Tf_zbcook final : public QDialog {
    Q_OBJECT
public:
    explicit Tf_zbcook(QWidget* parent = nullptr);
    std::string zb_text;  // in: the formula; after 确定: the processed formula
    QComboBox* cb_style;
    QPushButton* b_ok;
    QPushButton* b_cancel;
    void b_okClick();

protected:
    void showEvent(QShowEvent* e) override;
};

// 替换文字编辑: a text list file and the entry in use.
class Tf_wz_replace final : public QDialog {
    Q_OBJECT
public:
    explicit Tf_wz_replace(QWidget* parent = nullptr);
    std::string list_file_path;
    QLineEdit* Edit1;
    QListWidget* ListBox1;
    QPushButton* Button1;  // 添加
    QPushButton* Button2;  // 删除
    QPushButton* Button3;  // 清空
    QPushButton* Button4;  // 确定
    QPushButton* Button5;  // 取消
    void Button1Click();
    void Button2Click();
    void Button3Click();
    // Writes the file; a failed write is told and the dialog stays open.
    void Button4Click();

protected:
    void showEvent(QShowEvent* e) override;
};

// 走势图分类编辑: the class names of the chart system.
class Tf_ver_zsd_style_editor final : public QDialog {
    Q_OBJECT
public:
    explicit Tf_ver_zsd_style_editor(QWidget* parent = nullptr);
    QTableWidget* sg_grid_class;
    QPushButton* b_ok;
    QPushButton* b_cancel;
    // Rewrites the class names; refused with a message (dialog open) when a
    // dropped class still holds charts.
    void b_okClick();

protected:
    void showEvent(QShowEvent* e) override;
};

// 走势图编辑器: one chart of the chart system, edited on a copy.
class Tf_grid_editor final : public QDialog {
    Q_OBJECT
public:
    explicit Tf_grid_editor(QWidget* parent = nullptr);

    std::int32_t edit_mode = 0;      // 0 add, 1 modify
    std::int32_t grid_index = 0;     // the chart slot
    std::int32_t default_class = 0;  // class chosen when adding
    std::unique_ptr<tgrid_item> work_grid = std::make_unique<tgrid_item>();
    std::string cur_formula;

    QLineEdit* e_grid_mm;
    QComboBox* cb_grid_class;
    QTreeWidget* tv_zb;
    QListWidget* lb_grid;
    QPushButton *b_up, *b_down, *b_add, *b_delete, *b_clear, *b_modify;
    QRadioButton *rb_grid_zsd, *rb_grid_sjd, *rb_grid_fbd, *rb_grid_lb;
    QCheckBox* cb_tz_style;
    QComboBox* combo_tz_style;
    QCheckBox* cb_wz_replace;
    QLineEdit* e_wz_replace;
    QPushButton* b_wz_replace;
    QCheckBox* cb_vari_bgcolor;
    QCheckBox* cb_szws;
    QComboBox* combo_szws;
    QLineEdit* e_fbd_param;
    QLineEdit* me_zbqzfrom;
    QLineEdit* me_zbqzto;
    QCheckBox* cb_showcyli;
    QLineEdit* e_zb_mm;
    QPushButton* b_zbjg;
    QPushButton* b_nxzb;
    QPlainTextEdit* m_zb_note;
    QPushButton* b_ok;
    QPushButton* b_cancel;

    void tv_zbClick();
    void lb_gridClick();
    void b_addClick();
    void b_modifyClick();
    void b_deleteClick();
    void b_clearClick();
    void move_item(int by);
    void b_zbjgClick();
    void b_nxzbClick();
    void b_wz_replaceClick();
    // Closes on a chart with a name; a blank name is marked and refused.
    void b_okClick();

    // The dependent controls as the rules see them, and back.
    editor_controls read_controls() const;
    void write_controls(const editor_controls& c);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void run_rule(void (*rule)(editor_controls&));
    void kind_chosen(column_kind k);
    item_texts read_texts() const;
    void set_range_of(const std::string& formula);
    // The indicator of the tree whose name and code were last taken; the
    // tree goes back to it when a clicked one does not compile.
    QTreeWidgetItem* taken_node_ = nullptr;
    // Marks the box a refused item's message names; an empty message takes every mark away.
    void mark_item_boxes(const std::string& message);
};

Tf_grid_editor& grid_editor_dialog();
Tf_ver_zsd_style_editor& class_editor_dialog();
Tf_zbcook& zbcook_dialog();
Tf_wz_replace& wz_replace_dialog();

}  // namespace luvaro
