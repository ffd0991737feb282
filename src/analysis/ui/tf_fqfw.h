#pragma once
// The dialog 取值范围及分区: how the value range splits into 2..15 zones (or
// one chosen zone count), and a new value range for the analysis view.
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cstdint>

namespace luvaro {

// The dialog 取值范围及分区: the value range and its zones for 分项统计 and 特性图表.
class Tf_fqfw final : public QDialog {
    Q_OBJECT
public:
    explicit Tf_fqfw(QWidget* parent);

    QLineEdit* me_zbqzfrom = nullptr;
    QLineEdit* me_zbqzto = nullptr;
    QPushButton* b_apply = nullptr;  // 应用
    QRadioButton* rb_regu_fq = nullptr;  // 显示常用分区
    QRadioButton* rb_zd_fq = nullptr;    // 显示指定分区
    QComboBox* cb_zd_fq = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* b_close = nullptr;  // 关闭

    // The range last applied; the view takes it when the dialog closes.
    std::int32_t applied_from = 0;
    std::int32_t applied_to = 0;

    // Puts the range into the edits (and takes it as applied), then shows
    // the dialog modally.
    void run(std::int32_t from, std::int32_t to);
    // 应用: the zone lines of the range in the edits, which becomes the
    // applied range. A bound that is no number, or a to below the from, is
    // told in the text box and the last applied range stays.
    void apply();

protected:
    void showEvent(QShowEvent* event) override;
};

}  // namespace luvaro
