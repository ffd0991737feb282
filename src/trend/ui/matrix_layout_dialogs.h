#pragma once
// The two small dialogs of the number matrix page: 保存 (where an
// arrangement is kept: a built-in entry, a file of the user's, or nowhere)
// and 设计行列式 (a layout of 6X6 .. 9X4 cells built by clicking the numbers
// 1..40 in order, written as a .hls file).
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>
#include <array>
#include <cstdint>

#include "trend/number_matrix.h"

namespace luvaro {

class Tf_hns_save final : public QDialog {
    Q_OBJECT
public:
    explicit Tf_hns_save(QWidget* parent = nullptr);
    ~Tf_hns_save() override;

    QRadioButton* rb_1 = nullptr;  // "存储为内置行列式"
    QComboBox* cb_sort = nullptr;  // 内置行列式一 .. 十
    QRadioButton* rb_2 = nullptr;  // "另存为"
    QRadioButton* rb_3 = nullptr;  // "暂时不保存"
    QPushButton* b_ok = nullptr;
    QPushButton* b_cancel = nullptr;

protected:
    // Every showing starts on the first built-in entry.
    void showEvent(QShowEvent* e) override;
};

Tf_hns_save& hns_save_dialog();
extern Tf_hns_save* f_hns_save;

class Tf_selfhns final : public QDialog {
    Q_OBJECT
public:
    explicit Tf_selfhns(QWidget* parent = nullptr);
    ~Tf_selfhns() override;

    QComboBox* ComboBox1 = nullptr;  // 6X6, 5X7, 7X5, 4X9, 9X4
    QWidget* Panel1 = nullptr;       // the 40 tiles
    QWidget* Panel2 = nullptr;       // the target slots
    std::array<QLabel*, 40> tiles{};
    std::array<QLabel*, 40> targets{};
    QPushButton* b_reset = nullptr;   // "重置"
    QPushButton* b_cancel = nullptr;  // "撤消"
    QPushButton* b_save = nullptr;    // "保存"
    QPushButton* b_apply = nullptr;   // "应用"
    QPushButton* Button1 = nullptr;   // "设为自定义行列式一"
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* b_return = nullptr;  // "返回"

    // The next free slot, 1..41.
    std::int32_t pick_order = 1;
    matrix_shape shape() const;
    bool complete() const { return shape().cells() < pick_order; }
    // The numbers picked so far, slot by slot.
    std::vector<std::int32_t> picks() const;

    void b_resetClick();
    void tile_click(std::int32_t n);  // 1..40
    void b_cancelClick();
    void b_saveClick();
    void b_applyClick();
    void custom_click(int k);  // 1..3

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void paint_tile(std::int32_t n, const char* colour);
    bool write_layout(const std::string& path);
    std::array<bool, 41> picked_{};
    std::array<bool, 41> hovered_{};
};

Tf_selfhns& selfhns_dialog();
extern Tf_selfhns* f_selfhns;

}  // namespace luvaro
