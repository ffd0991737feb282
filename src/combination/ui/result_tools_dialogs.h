#pragma once
// The small dialogs of the builder's result list tools: bet removal
// (Tf_zq_lczh), the set operations over bet list files (Tf_jqys), the
// compound removal (Tf_lcfslh), the issue picker (Tf_qh) and the hint
// (Tf_hint). Each keeps its contents between uses; callers read its fields
// after it closed with OK.
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace luvaro {

// The dialog 提示: a text to read.
class Tf_hint final : public QDialog {
    Q_OBJECT
public:
    explicit Tf_hint(QWidget* parent = nullptr);
    QPlainTextEdit* m_hint = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};

// The dialog 滤除组号: bets typed in a list, removed from the result.
class Tf_zq_lczh final : public QDialog {
    Q_OBJECT
public:
    explicit Tf_zq_lczh(QWidget* parent = nullptr);
    std::vector<std::string> lines() const;
    void load_file(const QString& path);
    void save_file(const QString& chosen);
    // Run by 确定 when set: a reason keeps the dialog open with the lines,
    // the list marked.
    std::function<std::optional<std::string>()> check;

    QPlainTextEdit* m_delete = nullptr;
    QPushButton* b_load = nullptr;
    QPushButton* b_save = nullptr;
    QPushButton* Button1 = nullptr;  // 清空
    QPushButton* Button2 = nullptr;  // 提示
    QPushButton* b_ok = nullptr;
    QPushButton* b_cancel = nullptr;
    Tf_hint* hint = nullptr;
};

// The dialog 交集运算: the result intersected with the bets of a file.
class Tf_jqys final : public QDialog {
    Q_OBJECT
public:
    explicit Tf_jqys(QWidget* parent = nullptr);
    void b_startClick();
    std::vector<std::string> result_lines() const;

    QListWidget* ListBox1 = nullptr;
    QRadioButton* rb_jq = nullptr;
    QRadioButton* rb_pq = nullptr;
    QRadioButton* rb_cq = nullptr;
    QRadioButton* rb_ja = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QLabel* l_result_count = nullptr;
    QPushButton* b_add = nullptr;
    QPushButton* b_modify = nullptr;
    QPushButton* b_delete = nullptr;
    QPushButton* b_clear = nullptr;
    QPushButton* b_up = nullptr;
    QPushButton* b_down = nullptr;
    QPushButton* b_start = nullptr;
    QPushButton* b_ok = nullptr;
    QPushButton* b_cancel = nullptr;

private:
    QString choose_file();
    void move_focused(int by);
};

// One compound per line, for 滤除复式邻号.
class Tf_lcfslh final : public QDialog {
    Q_OBJECT
public:
    explicit Tf_lcfslh(QWidget* parent = nullptr);
    // 确定: lines that do not read (compound_lines_problem) are refused with
    // the message, the memo marked and the dialog open with the input.
    void Button1Click();
    std::vector<std::string> lines() const;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* Button1 = nullptr;  // 确定
    QPushButton* Button2 = nullptr;  // 取消
    QPushButton* Button3 = nullptr;  // 清空
};

// "选择期号": the issues of the working history, the last selected.
class Tf_qh final : public QDialog {
    Q_OBJECT
public:
    explicit Tf_qh(QWidget* parent = nullptr);
    QComboBox* cb_qh = nullptr;
    QPushButton* b_ok = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};

// "输出组号": the separators for printing bets.
class Tf_printzh final : public QDialog {
    Q_OBJECT
public:
    explicit Tf_printzh(QWidget* parent = nullptr);
    QComboBox* cb_redandred = nullptr;   // between numbers, "无" at start
    QComboBox* cb_redandblue = nullptr;  // between main and extra numbers, ":" at start
    QLabel* l_redandblue = nullptr;
    // A list without extra numbers has no zone to part: the row is hidden.
    void show_zone_separator(bool shown);
    QPushButton* b_ok = nullptr;
    QPushButton* b_cancel = nullptr;
};

// "编辑": an editable list, one item per line.
class Tf_memo final : public QDialog {
    Q_OBJECT
public:
    explicit Tf_memo(QWidget* parent = nullptr);
    QPlainTextEdit* m_content = nullptr;
    QLabel* l_hint = nullptr;
    QPushButton* b_ok = nullptr;
    QPushButton* b_cancel = nullptr;
};

// "组号格式": bets per row. 确定 takes a whole number of 1..most_per_row
// (a three-digit game has 1000 bets in all: a longer row holds no more);
// otherwise the box is marked, the refusal told and the dialog stays open.
class Tf_zh_gs final : public QDialog {
    Q_OBJECT
public:
    explicit Tf_zh_gs(QWidget* parent = nullptr);
    static constexpr int most_per_row = 1000;
    // The number 确定 took.
    int per_row() const { return per_row_; }
    QLineEdit* Edit1 = nullptr;
    QPushButton* Button1 = nullptr;  // 确定
    QPushButton* Button2 = nullptr;  // 取消

private:
    int per_row_ = 0;
};

}  // namespace luvaro
