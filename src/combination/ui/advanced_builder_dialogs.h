#pragma once
// The advanced filter builders of the rows "数据类型", "定位匹配", "自由匹配"
// and "二码过滤": a fixed-size dialog with the choices on the tab
// "高级条件设置", the list of lines on the right and the tolerance range at the foot. The opener sets
// cond_text and cond_formula, runs exec() and, on 1, reads them back. The
// list, the texts and the files are advanced_builders' functions.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "combination/advanced_builders.h"

namespace luvaro {

class Tf_adv_frame : public QDialog {
    Q_OBJECT
public:
    std::string cond_text;
    std::string cond_formula;

    // The list as the dialog holds it (lines, sub-formulas, tolerance).
    const advanced_list& list() const { return list_; }

    QTabWidget* PageControl1 = nullptr;
    QWidget* choices = nullptr;  // the tab "高级条件设置"
    QListWidget* ListBox1 = nullptr;
    QLabel* l_total = nullptr;
    QRadioButton* rb_retain = nullptr;
    QRadioButton* rb_delete = nullptr;
    QCheckBox* cb_rc = nullptr;
    QLineEdit* e_rc_from = nullptr;
    QLineEdit* e_rc_to = nullptr;
    QWidget* UpDown1 = nullptr;  // two arrow buttons stepping e_rc_from by 1
    QWidget* UpDown2 = nullptr;
    QPushButton* b_add = nullptr;
    QPushButton* b_replace = nullptr;
    QPushButton* b_delete = nullptr;
    QPushButton* b_clear = nullptr;
    QToolButton* b_advance = nullptr;
    QMenu* pm1 = nullptr;
    QAction* N1 = nullptr;  // "过滤助手"
    QPushButton* b_save = nullptr;
    QPushButton* b_load = nullptr;
    QPushButton* b_ok = nullptr;
    QPushButton* b_cancel = nullptr;

    void b_addClick();
    void b_replaceClick();
    void b_deleteClick();
    void b_clearClick();
    void b_okClick();
    void b_saveClick();
    void b_loadClick();
    void ListBox1Click();
    virtual void N1Click() = 0;

    // Where 保存 and 调出 ask for a file; the tests set them. Empty: cancelled.
    std::function<QString(const QString& proposed)> choose_save_file;
    std::function<QString()> choose_open_file;

protected:
    Tf_adv_frame(const QString& caption, QWidget* parent);
    // Lays the dialog out once the builder has filled `choices`.
    void finish_layout();

    // The builder's part: the line and sub-formula of the choices (nullopt
    // after telling what is missing), reading a line back into the controls,
    // resetting them on show, and making a line's sub-formula from the line.
    virtual std::optional<advanced_line> choice_line(bool replace) = 0;
    virtual void show_line(const std::string& line) = 0;
    virtual void reset_choices() = 0;
    virtual std::optional<std::string> line_formula(std::string_view line) const = 0;
    // 替换>= of the match builders shows count "/" count; 数据类型 leaves it.
    virtual bool replace_shows_count() const { return true; }

    // Reads a number box (a line edit, or the ticked items of a check list)
    // through read_number_box, the reading every builder's number boxes go
    // through; a refusal is told and marks the box, which keeps its input.
    std::optional<std::vector<int>> read_numbers(QWidget* box, const std::string& caption, int lowest, int highest);
    // The list now, with the tolerance controls read in.
    advanced_list& current_list();
    void show_list();
    // 导入文件 of the match builders: the imported lines appended and shown.
    void add_imported_lines(const std::vector<advanced_line>& lines);
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

    advanced_list list_;

private:
    void FormShow();
    void step(QLineEdit* edit, int by);
    bool filling_ = false;
};

class Tf_adv_datastyle final : public Tf_adv_frame {
    Q_OBJECT
public:
    explicit Tf_adv_datastyle(QWidget* parent = nullptr);

    QComboBox* combo_style = nullptr;
    QListWidget* clb_hm = nullptr;
    QPushButton* Button1 = nullptr;  // 全选
    QPushButton* Button2 = nullptr;  // 全清
    QPushButton* Button3 = nullptr;  // 反选

    void combo_styleChange();
    void N1Click() override;

protected:
    std::optional<advanced_line> choice_line(bool replace) override;
    void show_line(const std::string& line) override;
    void reset_choices() override;
    std::optional<std::string> line_formula(std::string_view line) const override;
    bool replace_shows_count() const override { return false; }

private:
    void set_all(int how);  // 0 none, 1 all, 2 invert
};

class Tf_adv_dwpp final : public Tf_adv_frame {
    Q_OBJECT
public:
    explicit Tf_adv_dwpp(QWidget* parent = nullptr);

    QLineEdit* e_bai = nullptr;
    QLineEdit* e_shi = nullptr;
    QLineEdit* e_ge = nullptr;
    QPushButton* Button4 = nullptr;  // 选号 百位
    QPushButton* Button5 = nullptr;
    QPushButton* Button6 = nullptr;
    QPushButton* Button1 = nullptr;  // 全选
    QPushButton* Button2 = nullptr;  // 全清
    QPushButton* Button3 = nullptr;  // 反选
    QListWidget* clb_gs = nullptr;
    QPushButton* b_dr = nullptr;

    // The caption of each position box: the play way's first three positions
    // (百位 十位 个位 on 福彩3D, 十位 个位 under "23"); a box past them hides.
    std::array<QLabel*, 3> position_labels{};

    void pick_digits(int position);  // the box: 0 first, 1 second, 2 third
    void b_drClick();
    void N1Click() override;

    std::function<QString()> choose_import_file;

protected:
    void showEvent(QShowEvent* e) override;
    void name_boxes();
    std::optional<advanced_line> choice_line(bool replace) override;
    void show_line(const std::string& line) override;
    void reset_choices() override;
    std::optional<std::string> line_formula(std::string_view line) const override;

private:
    dwpp_choice choice() const;
    std::array<bool, 4> counts() const;
};


class Tf_adv_zypp final : public Tf_adv_frame {
    Q_OBJECT
public:
    explicit Tf_adv_zypp(QWidget* parent = nullptr);

    QListWidget* clb_hm = nullptr;  // the digits 0..9
    QPushButton* Button1 = nullptr;  // 全选
    QPushButton* Button2 = nullptr;  // 全清
    QPushButton* Button3 = nullptr;  // 反选
    QListWidget* clb_gs = nullptr;   // match counts 0..3
    QRadioButton* rb_lj = nullptr;     // 累加
    QRadioButton* rb_notlj = nullptr;  // 不累加
    QPushButton* b_dr = nullptr;

    void b_drClick();
    void N1Click() override;

    std::function<QString()> choose_import_file;

protected:
    void showEvent(QShowEvent* e) override;
    std::optional<advanced_line> choice_line(bool replace) override;
    void show_line(const std::string& line) override;
    void reset_choices() override;
    std::optional<std::string> line_formula(std::string_view line) const override;

private:
    zypp_choice choice() const;
};

class Tf_adv_2mgl final : public Tf_adv_frame {
    Q_OBJECT
public:
    explicit Tf_adv_2mgl(QWidget* parent = nullptr);

    // The types the play way can mean, named by its positions; each item's
    // data is the type index its lines keep.
    QComboBox* combo_style = nullptr;
    QListWidget* clb_hm = nullptr;  // the two-digit values of the type
    QPushButton* b_hm_all = nullptr;
    QPushButton* b_hm_clear = nullptr;
    QPushButton* b_hm_reverse = nullptr;
    QComboBox* combo_pp = nullptr;      // ［匹配选择］ "*", "0".."9"
    QComboBox* combo_ws_sel = nullptr;  // 尾数
    QListWidget* clb_gs = nullptr;      // hit counts

    void combo_styleChange();
    void combo_ppChange();
    void combo_ws_selChange();
    void N1Click() override;
    // The values ticked, as numbers in list order.
    std::vector<int> ticked_values() const;
    // The type index chosen in combo_style; -1 for none.
    int current_type() const;

protected:
    void showEvent(QShowEvent* e) override;
    std::optional<advanced_line> choice_line(bool replace) override;
    void show_line(const std::string& line) override;
    void reset_choices() override;
    std::optional<std::string> line_formula(std::string_view line) const override;

private:
    twomgl_choice choice() const;
    void fill_types();
    void set_all(int how);  // 0 none, 1 all, 2 invert
};

}  // namespace luvaro
