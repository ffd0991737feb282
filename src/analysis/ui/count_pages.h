#pragma once
// The occurrence page (出现次数统计图) and the itemised page (分项统计) of the
// indicator analysis view: a window of draws counted by the core functions of
// occurrence_statistics.h and shown as a bar chart and a pie chart side by side
// (count_charts.h).
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QWidget>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "analysis/count_charts.h"
#include "analysis/number_counts.h"  // near_count_box
#include "analysis/occurrence_statistics.h"
#include "controls/canvas.h"
#include "controls/ui/image_view.h"

namespace luvaro {

class Tf_zbpxz;
struct analysis_view_state;

// The "近" counts of both pages; "所有" counts every draw.
QStringList near_count_items();
// The records counted by a "近" combo text over the working history: "所有"
// or a whole number of at least 1; else the message naming the box.
std::expected<record_window, std::string> near_window(const QString& text);

class count_page_base : public QWidget {
public:
    count_page_base(Tf_zbpxz* view, QWidget* parent);
    // The points the charts were last drawn with.
    const std::vector<count_point>& points() const { return points_; }
    std::vector<std::string> marks() const;
    // The points of the bars on screen.
    std::vector<count_point> shown_bars() const;
    image_view* chart = nullptr;
    QRadioButton* rb_nearqs = nullptr;  // "近"
    QComboBox* combo_nearqs = nullptr;
    QScrollBar* sb_nearqs = nullptr;
    QRadioButton* rb_self = nullptr;  // "自定义"
    QComboBox* cb_from = nullptr;
    QComboBox* cb_to = nullptr;
    QRadioButton* rb_xscs = nullptr;
    QRadioButton* rb_xsbfb = nullptr;
    QCheckBox* cb_3d = nullptr;
    QScrollBar* sb_bar = nullptr;
    QLabel* l_count = nullptr;
    // A load: every issue of the history in both issue combos, the from combo
    // on the 100th from the end, the to combo on the last (no command runs).
    void load_issues(const analysis_view_state& state);
    // The page was shown: the count scroll bar follows the history and the
    // count combo, then the page recounts.
    void show_page();
    // Recounts the window and draws.
    virtual void recompute() = 0;

protected:
    // A new size repaints the last counts at it.
    void resizeEvent(QResizeEvent* event) override;
    // Shows the new points with the bar scroll bar back at its start; first
    // is the index (value or class) of the first point.
    void show_points(std::vector<count_point> points, std::int32_t first, const std::string& bar_title,
                     const std::string& pie_title);
    void draw();
    virtual bool all_bars() const { return false; }
    // The values the window counts; nullopt while the 近 box does not read
    // (the box is marked).
    std::optional<std::vector<std::int32_t>> window_of_view();
    void window_choice_changed();
    Tf_zbpxz* view_;
    std::vector<count_point> points_;
    std::string bar_title_, pie_title_;
    QWidget* options_ = nullptr;
    // the line of the page's own choices under the display options
    QHBoxLayout* choice_row_ = nullptr;
    QWidget* window_row_ = nullptr;
};

// ts_tjt: occurrences per value qz_from..qz_to.
class tjt_page final : public count_page_base {
public:
    tjt_page(Tf_zbpxz* view, QWidget* parent);
    QRadioButton* rb_appcs_regular = nullptr;
    QRadioButton* rb_appcs_sx = nullptr;
    QRadioButton* rb_appcs_jx = nullptr;
    QCheckBox* cb_appcs_showall = nullptr;  // 柱形图整页显示
    void recompute() override;

protected:
    bool all_bars() const override;
};

// ts_fxtj: occurrences per class.
class fxtj_page final : public count_page_base {
public:
    fxtj_page(Tf_zbpxz* view, QWidget* parent);
    ~fxtj_page() override;
    QRadioButton* rb_jo = nullptr;
    QRadioButton* rb_zh = nullptr;
    QRadioButton* rb_fq = nullptr;
    QRadioButton* rb_ys = nullptr;
    QComboBox* combo_fq = nullptr;
    QComboBox* combo_ys = nullptr;
    QPushButton* b_fxtj_fqfw = nullptr;  // 分区及范围
    // The range dialog, made on first use and kept.
    void recompute() override;
    // 分区及范围: the range dialog; its last applied range becomes the view's.
    void b_fxtj_fqfwClick();
};

}  // namespace luvaro
