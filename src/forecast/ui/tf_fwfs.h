#pragma once
// The dialog 分位不定位复式条件 (Tf_fwfs): the three break groups of one scheme
// of 魔力断组, as the user may correct them, whether the condition keeps
// (保留) or filters (滤除) the draws it matches, and its tolerance (容错).
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace luvaro {

class Tf_fwfs final : public QDialog {
    Q_OBJECT
public:
    explicit Tf_fwfs(QWidget* parent = nullptr);

    QLineEdit *Edit1 = nullptr, *Edit2 = nullptr, *Edit3 = nullptr;
    QRadioButton* rb_retain = nullptr;
    QRadioButton* rb_delete = nullptr;
    QCheckBox* cb_rc = nullptr;
    QPushButton* b_ok = nullptr;
    QPushButton* b_cancel = nullptr;
};

}  // namespace luvaro
