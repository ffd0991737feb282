#pragma once
// A series of another window charted in the stand-alone indicator analysis
// view: the caller puts the series in the working history's value column
// (field 10), with the history set aside, and gets control back once the
// view is closed.
#include <cstdint>
#include <string>

namespace luvaro {

// Shows the stand-alone view modally on the series now in its value column
// (the working history's field 10), with the caption and value range given,
// and returns when the view is closed. Without the view the user is told it
// is not available.
void chart_series_modally(const std::string& caption, std::int32_t lo, std::int32_t hi);

}  // namespace luvaro
