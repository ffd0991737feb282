#pragma once
// The dialog 指标派生: new indicator lines from source indicator lines by the
// regular, the combination or the number-group method. The condition search
// window opens it (追加派生指标) and appends the new lines after OK.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringListModel>
#include <QTabWidget>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "analysis/derived_indicators.h"
#include "platform/ui/number_box.h"

namespace luvaro {

class Tf_zbps final : public QDialog {
    Q_OBJECT
public:
    explicit Tf_zbps(QWidget* parent = nullptr);
    ~Tf_zbps() override;

    QPlainTextEdit* m_searchcond = nullptr;  // 源指标
    QListView* m_fitcond = nullptr;          // 新产生指标
    QStringListModel* fitcond_lines = nullptr;
    QPushButton* Button1 = nullptr;  // 追加系统指标
    QPushButton* Button2 = nullptr;  // 追加载入
    QPushButton* Button3 = nullptr;  // 清除 (source)
    QPushButton* Button4 = nullptr;  // 保存 (new list)
    QPushButton* Button5 = nullptr;  // 清除 (new list)
    QPushButton* b_sc = nullptr;     // 开始生成
    QPushButton* b_ok = nullptr;     // 确定追加
    QPushButton* b_cancel = nullptr;

    QTabWidget* PageControl1 = nullptr;
    QWidget* ts_cgf = nullptr;  // 常规法
    QWidget* ts_zhf = nullptr;  // 指标组合法
    QWidget* ts_hmz = nullptr;  // 号码组法

    // 常规法: the boxes in the order of regular_boxes
    std::array<QCheckBox*, regular_box_count> regular_checks{};
    number_box* e_yllimitqs = nullptr;
    QLineEdit* e_codefront = nullptr;
    QLineEdit* e_codeafter = nullptr;

    // 指标组合法
    number_box* e_zhf_zbcount = nullptr;
    number_box* e_zhf_sczs = nullptr;
    QCheckBox* cb_zhf_ws = nullptr;
    QRadioButton* rb_zhf_zdtz = nullptr;
    QComboBox* combo_zhf_zdtz = nullptr;
    QRadioButton* rb_zhf_randtz = nullptr;

    // 号码组法
    number_box* e_zs = nullptr;
    number_box* e_hm_from = nullptr;
    number_box* e_hm_to = nullptr;

    // A new generator for one run, seeded once (from the clock unless a test
    // puts its own here).
    std::function<random_pick()> new_generator;

    // The lines of either list.
    std::vector<std::string> source_lines() const;
    std::vector<std::string> new_lines() const;
    void set_new_lines(const std::vector<std::string>& lines);

    // 开始生成: drops the blank source lines, then runs the method of the
    // active tab into the new list (a refused run leaves it as it was).
    void b_scClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void update_hints();
};

// The one instance, created on first use.
extern Tf_zbps* f_zbps;
Tf_zbps& zbps_dialog();

// 追加派生指标: shows 指标派生 modally over owner; the new list after 确定追加,
// nothing after 取消. The lists keep their content between openings.
std::optional<std::vector<std::string>> run_zbps(QWidget* owner);

}  // namespace luvaro
