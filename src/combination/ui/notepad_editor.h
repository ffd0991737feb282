#pragma once
// "出号设置(记事版)": the number groups as editable text lines, one per row
// ("01 02=1 2 容错"); 写回 replaces the whole table by the lines once every
// line reads, 取消 changes nothing. Shown without being modal, on top. The
// line rules are notepad_groups' functions.
#include <QDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <functional>
#include <string>
#include <vector>

#include "combination/condition_tables.h"

namespace luvaro {

class Tf_chset_jsb final : public QDialog {
    Q_OBJECT
public:
    explicit Tf_chset_jsb(QWidget* parent = nullptr);

    QPlainTextEdit* m_chset = nullptr;
    QPushButton* b_ok = nullptr;     // 写回
    QPushButton* b_cancel = nullptr; // 取消
    QPushButton* Button1 = nullptr;  // 保存记事本
    QPushButton* Button2 = nullptr;  // 载入记事本
    QPushButton* Button3 = nullptr;  // 前后倒置
    QPushButton* Button4 = nullptr;  // 全部不容错
    QPushButton* Button5 = nullptr;  // 全部容错
    QPushButton* Button6 = nullptr;  // 统一出号个数

    // Fills the memo with the rows of the table and shows the editor.
    void open_with(const number_group_table& table);

    void b_okClick();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    // Drops the lines that are blank after trimming.
    void RemoveBlankLines();

    std::vector<std::string> lines() const;
    void set_lines(const std::vector<std::string>& lines);

    // Where 写回 puts the table (number_group_conds) and what it refreshes.
    std::function<void(number_group_table&&)> write_table;
    // Where the notepad files are asked for; the tests set them. Empty: cancelled.
    std::function<QString(bool& chs)> choose_save_file;
    std::function<QString()> choose_open_file;
};

}  // namespace luvaro
