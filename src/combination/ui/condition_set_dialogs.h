#pragma once
// Two small dialogs of the builder's command menu: the list of condition-set
// files of a batch run, Tf_groupfilter "批量过滤", and the display mode of the
// verdict report, Tf_condchoice "选择". Both keep their state between uses.
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <cstdint>
#include <string>
#include <vector>

namespace luvaro {

// The dialog 批量过滤: condition-set files run one after another.
class Tf_groupfilter final : public QDialog {
    Q_OBJECT
public:
    explicit Tf_groupfilter(QWidget* parent = nullptr);

    void b_addClick();    // 添加条件
    void Button1Click();  // 删除条件
    void Button4Click();  // 清除

    // The full paths of the list in order.
    std::vector<std::string> files() const;

    QListWidget* lb_cond = nullptr;
    QPushButton* b_add = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button4 = nullptr;
    QPushButton* Button2 = nullptr;  // 开始过滤
    QPushButton* Button3 = nullptr;  // 返回
};

// The dialog 选择: the conditions that 条件对错 checks.
class Tf_condchoice final : public QDialog {
    Q_OBJECT
public:
    explicit Tf_condchoice(QWidget* parent = nullptr);

    // 1 全部显示, 2 只显示对, 3 只显示错.
    std::int32_t mode() const;

    QRadioButton* rb_1 = nullptr;
    QRadioButton* rb_2 = nullptr;
    QRadioButton* rb_3 = nullptr;
    QPushButton* b_ok = nullptr;
};

}  // namespace luvaro
