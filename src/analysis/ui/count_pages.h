#pragma once
// The occurrence page (出现次数统计图) and the itemised page (分项统计) of the
// indicator analysis view: a window of draws counted by the core functions of
// occurrence_statistics.h and shown as a bar chart and a pie chart side by side.
#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QWidget>
#include <string>
#include <vector>

#include "analysis/occurrence_statistics.h"
#include "controls/canvas.h"
#include "controls/ui/image_view.h"

namespace luvaro {

class Tf_zbpxz;

// One bar and one slice: its label and count.
struct count_point {
    std::string label;
    std::int32_t count = 0;
    bool operator==(const count_point&) const = default;
};

// The mark over a bar and beside a slice: the count, or its share of the total
// of all points with one decimal ("25.0%"); an empty total gives "0.0%".
std::string count_mark(std::int32_t count, std::int32_t total, bool percent);

// Bars on the left half of area, the pie on the right half, both in red tones.
void paint_count_charts(canvas& c, rect_i area, const std::vector<count_point>& points, bool percent,
                        const std::string& bar_title, const std::string& pie_title);

// The "近" counts of both pages; "所有" counts every draw.
QStringList near_count_items();
// The records counted by a "近" combo text over the working history.
record_window near_window(const QString& text);

class count_page_base : public QWidget {
public:
    count_page_base(Tf_zbpxz* view, QWidget* parent);
    // The points the charts were last drawn with.
    const std::vector<count_point>& points() const { return points_; }
    std::vector<std::string> marks() const;
    image_view* chart = nullptr;
    QComboBox* combo_nearqs = nullptr;
    QRadioButton* rb_xscs = nullptr;
    QRadioButton* rb_xsbfb = nullptr;
    QLabel* l_count = nullptr;
    // Recounts the window and draws.
    virtual void recompute() = 0;

protected:
    // A new size repaints the last counts at it.
    void resizeEvent(QResizeEvent* event) override;
    void draw(const std::string& bar_title, const std::string& pie_title);
    std::string bar_title_, pie_title_;
    std::vector<std::int32_t> window_of_view() const;
    Tf_zbpxz* view_;
    std::vector<count_point> points_;
    QWidget* options_ = nullptr;
};

// ts_tjt: occurrences per value qz_from..qz_to.
class tjt_page final : public count_page_base {
public:
    tjt_page(Tf_zbpxz* view, QWidget* parent);
    QRadioButton* rb_appcs_regular = nullptr;
    QRadioButton* rb_appcs_sx = nullptr;
    QRadioButton* rb_appcs_jx = nullptr;
    void recompute() override;
};

// ts_fxtj: occurrences per class.
class fxtj_page final : public count_page_base {
public:
    fxtj_page(Tf_zbpxz* view, QWidget* parent);
    QRadioButton* rb_jo = nullptr;
    QRadioButton* rb_zh = nullptr;
    QRadioButton* rb_fq = nullptr;
    QRadioButton* rb_ys = nullptr;
    QComboBox* combo_fq = nullptr;
    QComboBox* combo_ys = nullptr;
    void recompute() override;
};

}  // namespace luvaro
