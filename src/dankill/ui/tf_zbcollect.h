#pragma once
// The dialog "指标收集": the common indicators of the shape panel (name, four
// blanks, code) added from the indicator chooser, deleted and moved. The
// caller fills it, and on OK writes the list and drops the scheme files of the
// indicators taken out.
#include <QDialog>
#include <string>
#include <vector>

class QListWidget;
class QPushButton;

namespace luvaro {

class Tf_zbcollect final : public QDialog {
    Q_OBJECT
public:
    explicit Tf_zbcollect(QWidget* parent = nullptr);
    ~Tf_zbcollect() override;

    QListWidget* lb_zb = nullptr;
    QPushButton* Button1 = nullptr;  // 添加
    QPushButton* Button2 = nullptr;  // 删除
    QPushButton* Button3 = nullptr;  // 上移
    QPushButton* Button4 = nullptr;  // 下移
    QPushButton* Button5 = nullptr;  // 确定
    QPushButton* Button6 = nullptr;  // 取消

    void set_entries(const std::vector<std::string>& entries);
    std::vector<std::string> entries() const;

    void Button1Click();
    void Button2Click();
    void move_selected(int by);
    void Button5Click();
};

Tf_zbcollect& zbcollect_dialog();
extern Tf_zbcollect* f_zbcollect;

}  // namespace luvaro
