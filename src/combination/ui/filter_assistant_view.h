#pragma once
// 过滤助手, the window side: the dialogs that offer it chart their value over
// the whole history in the stand-alone indicator analysis view f_zbpxz. The
// value goes into the view's value column, the view gets the range, name and
// caption, the cursor stands 36 records before the end while the view is
// loaded and shown modally, and it is put back on its record when the view
// closes. Failures are told through the notifier; nothing is shown then.
#include <QString>
#include <string_view>

#include "combination/filter_assistant.h"

namespace luvaro {

// A formula's value (Tf_quickqz, Tf_xtqz): caption is the view's title, name
// the charted value's name in its status line; cur_zb_code and cur_zb_gs are
// left as they are. False when nothing is shown ("公式有误", an evaluation
// error, no view).
bool formula_filter_assistant(std::string_view code, const QString& name, const QString& caption);

// A count per draw (Tf_wsset, Tf_selfcond): range 0..position_count;
// cur_zb_code and cur_zb_gs are emptied, since the value is no indicator.
bool count_filter_assistant(const draw_numbers_value& value_of, const QString& caption);
// The same for a count that depends on the record as well.
bool count_filter_assistant_by_record(const record_numbers_value& value_of, const QString& caption);

}  // namespace luvaro
