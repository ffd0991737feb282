#pragma once
// The dialogs of the grid and chart controls, created on first use (null
// before); each clears its own pointer when it is destroyed.
namespace luvaro {

class Tf_chart_set;
class Tf_jzset;
extern Tf_chart_set* f_chart_set;
extern Tf_jzset* f_jzset;

}  // namespace luvaro
