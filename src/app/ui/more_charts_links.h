#pragma once
// What the more-charts window hands to other windows: a series charted in the
// stand-alone indicator analysis view, the indicator chooser of its 选择
// buttons and the builder's group dialog behind 过滤条件. The shell sets these
// when it creates the window, so the window itself knows none of them.
#include <cstdint>
#include <string>

namespace luvaro {

class Tf_moredb;

// Shows the stand-alone view modally on the series now in its value column
// (the working history's field 10), with the caption and value range given,
// and returns when the view is closed. Without the view the user is told it
// is not available.
void chart_series_modally(const std::string& caption, std::int32_t lo, std::int32_t hi);

void install_more_charts_links(Tf_moredb& window);

}  // namespace luvaro
