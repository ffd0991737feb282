#pragma once
// The page 按期数分段走势 of the indicator analysis view: the history cut from
// the newest draw back into segments of a chosen length, one statistic of
// each segment charted for 20 segments at a time.
#include <QComboBox>
#include <QScrollBar>
#include <QWidget>
#include <optional>
#include <vector>

#include "analysis/segment_charts.h"
#include "analysis/ui/crosshair_picture.h"

namespace luvaro {

class Tf_zbpxz;

// The statistic a 显示内容 text names ("区段总和" ... "相同个数").
std::optional<segment_statistic> segment_statistic_named(const QString& text);

// Paints the segments f, f - 1, ... (1-based, segment 1 the newest) from left
// to right, at most 20, each with its statistic over its point and its issues
// and length under it.
void paint_segment_chart(canvas& c, const std::vector<segment>& segments, std::int32_t f);

class segment_page final : public QWidget {
public:
    segment_page(Tf_zbpxz* view, QWidget* parent);

    QComboBox* cb_qdcd = nullptr;  // 区段长度
    QComboBox* cb_wztj = nullptr;  // 位置调节
    QComboBox* cb_xslr = nullptr;  // 显示内容
    crosshair_picture* i_sjzfdzs = nullptr;
    QScrollBar* sb_sjzfdzs_h = nullptr;

    const std::vector<segment>& segments() const { return segments_; }
    // The oldest segment on screen (1 = the newest segment; 0 when none).
    std::int32_t first_shown() const { return first_; }

    // The page was shown: build, show the 20 newest segments, paint.
    void show_page();

private:
    void build();
    void paint();
    // The scroll bar's range 1..count and its position for the first shown
    // segment, without running its change handler.
    void sync_bar();
    Tf_zbpxz* view_;
    std::vector<segment> segments_;
    std::int32_t first_ = 0;
};

}  // namespace luvaro
