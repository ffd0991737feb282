#pragma once
// The module page 统计区: appearances and omissions of every main number over
// "近" N draws or a "自定义" range of issues, as two bars per number.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <vector>

#include "analysis/number_counts.h"
#include "controls/ui/image_view.h"
#include "platform/ui/module_window.h"

namespace luvaro {

class Tf_tjq final : public module_window {
    Q_OBJECT
public:
    explicit Tf_tjq(QWidget* parent);
    ~Tf_tjq() override;

    // ---- range controls
    QRadioButton* rb_fxtj_nearqs = nullptr;  // 近
    QComboBox* combo_fxtj_nearqs = nullptr;
    QScrollBar* sb_fxtj = nullptr;
    QRadioButton* rb_fxtj_self = nullptr;  // 自定义
    QComboBox* cb_fxtj_from = nullptr;
    QComboBox* cb_fxtj_to = nullptr;
    QLabel* l_tjq = nullptr;
    QPushButton* b_kstj = nullptr;  // 开始统计
    // ---- the tab and its chart
    QTabWidget* pc_tjq = nullptr;
    QWidget* ts_jzd = nullptr;  // 号码统计柱状图
    image_view* chart_hmtj = nullptr;
    // ---- display options
    QRadioButton* rb_ahm = nullptr;       // 按号码显示
    QRadioButton* rb_aappcs = nullptr;    // 按出现次数顺序
    QRadioButton* rb_aconccs = nullptr;   // 按遗漏次数顺序
    QCheckBox* cb_appcs = nullptr;        // 出现次数
    QCheckBox* cb_conccs = nullptr;       // 遗漏次数
    QCheckBox* cb_hmtj_3d = nullptr;      // 三维图
    QRadioButton* rb_hmtj_xscs = nullptr;   // 显示次数
    QRadioButton* rb_hmtj_xsbfb = nullptr;  // 显示百分比例

    // Counts the chosen range and draws it; a bad count or issue leaves the
    // chart as it was and says why. quiet: the run follows a box being typed
    // into, new data or the page coming forward, so a bad box is only marked;
    // the message waits for a command that uses the box.
    void ShowNumberChart(bool quiet = false);
    // The bars last drawn, in the order shown (empty before the first count
    // and for an empty history).
    const std::vector<number_bar>& bars() const { return bars_; }
    number_chart_look look() const;

    void receive(change_message message) override;

protected:
    // The page shows the counts of the current history when it is brought forward.
    void refresh_active_page() override;

private:
    void data_changed();
    void show_range_length();
    // Takes the count typed into 近 (once for one text) and counts it.
    void take_near_count();
    void draw();
    std::vector<number_bar> bars_;
    QString taken_near_;  // the 近 text last taken or refused
    bool stale_ = true;
};

// The statistics page; null while it does not exist.
extern Tf_tjq* f_tjq;

}  // namespace luvaro
