/*
 * Charts a formula's value or a count per draw in the shared view f_zbpxz. Both entry paths note
 * the record of working_draw_data, fill the view's value column and pass the resulting range to
 * show_view. The record is put back when the view closes, or at once when an error is caught.
 */
#include "combination/ui/filter_assistant_view.h"

#include "analysis/analysis_globals.h"
#include "analysis/ui/tf_zbpxz.h"
#include "data/data_globals.h"
#include "platform/errors.h"
#include "platform/notifier.h"
#include "shell/shell_globals.h"

namespace luvaro {

namespace {

// Loads and shows the view for the series already in its value column.
void show_view(const value_range& range, const QString& name, const QString& caption, std::int32_t keep) {
    f_zbpxz->qz_from = range.from;
    f_zbpxz->qz_to = range.to;
    f_zbpxz->zb_name = name;
    move_cursor_before_end();
    f_zbpxz->setWindowTitle(caption);
    f_zbpxz->load_and_show_modal();
    // Connected only after loading, so a load that throws leaves no handler behind and the
    // caller's catch restores the cursor instead. The single shot keeps a later closing from
    // jumping to this old record.
    QObject::connect(
        f_zbpxz, &Tf_zbpxz::closed, f_zbpxz,
        [keep] {
            // The table may have changed while the view was open; a record outside
            // 1..RecordCount() is not restored.
            if (keep >= 1 && keep <= working_draw_data.RecordCount()) working_draw_data.SetRecNo(keep);
        },
        Qt::SingleShotConnection);
}

}  // namespace

bool formula_filter_assistant(std::string_view code, const QString& name, const QString& caption) {
    if (standalone_zbpxz() == nullptr) return false;
    const std::int32_t keep = working_draw_data.RecNo();
    try {
        const std::optional<value_range> range = formula_assistant_column(code, f_zbpxz->value_column);
        if (!range) return false;
        show_view(*range, name, caption, keep);
    } catch (const error& e) {
        working_draw_data.SetRecNo(keep);
        notify(e.what());
        return false;
    }
    return true;
}

bool count_filter_assistant(const draw_numbers_value& value_of, const QString& caption) {
    return count_filter_assistant_by_record(
        [&value_of](std::int32_t, std::span<const std::int32_t> numbers) { return value_of(numbers); }, caption);
}

bool count_filter_assistant_by_record(const record_numbers_value& value_of, const QString& caption) {
    if (standalone_zbpxz() == nullptr) return false;
    const std::int32_t keep = working_draw_data.RecNo();
    try {
        const value_range range = count_assistant_column_by_record(value_of, f_zbpxz->value_column);
        // Emptied only once the column is filled, so a count that throws leaves both as they were,
        // and before the view loads.
        cur_zb_code.clear();
        cur_zb_gs.clear();
        show_view(range, caption, caption, keep);
    } catch (const error& e) {
        working_draw_data.SetRecNo(keep);
        notify(e.what());
        return false;
    }
    return true;
}

}  // namespace luvaro
