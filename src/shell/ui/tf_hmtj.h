#pragma once
// The number frequency counter "频率统计器": numbers typed or pasted into a
// text box are counted and listed by how often each value of a range occurs.
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace luvaro {

// The dialog 频率统计器: how often each number occurs in a typed list.
class Tf_hmtj final : public QDialog {
    Q_OBJECT
public:
    explicit Tf_hmtj(QWidget* parent = nullptr);
    ~Tf_hmtj() override;

    QLineEdit* e_qzfrom = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* e_qzto = nullptr;
    QLabel* Label1 = nullptr;
    QPlainTextEdit* memo1 = nullptr;
    QLabel* Label2 = nullptr;
    QPlainTextEdit* Memo2 = nullptr;
    QPushButton* Button1 = nullptr;  // 开始统计
    QPushButton* Button2 = nullptr;  // 关闭

    // The range edits take the current game's number range.
    void FormShow();
    // Counts memo1 into Memo2; a bad number or range is shown and Memo2
    // keeps what it showed.
    void Button1Click();
    void Button2Click();

protected:
    void showEvent(QShowEvent* event) override;
};

// The one counter, created on first use.
Tf_hmtj& frequency_counter_dialog();

// Created on first use (its text stays from one opening to the next).
extern Tf_hmtj* f_hmtj;

}  // namespace luvaro
