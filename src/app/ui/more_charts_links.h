#pragma once
// What the more-charts window hands to other windows: a series charted in the
// stand-alone indicator analysis view, the indicator chooser of its 选择
// buttons and the builder's group dialog behind 过滤条件. The shell sets these
// when it creates the window, so the window itself knows none of them.
namespace luvaro {

class Tf_moredb;

void install_more_charts_links(Tf_moredb& window);

}  // namespace luvaro
