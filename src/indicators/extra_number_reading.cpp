#include "indicators/extra_number_reading.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "data/data_globals.h"
#include "data/draw_table.h"
#include "indicators/formula_columns.h"
#include "indicators/indicator_globals.h"
#include "platform/errors.h"

namespace luvaro {

namespace {

constexpr std::string_view interpreter_marker = "[q]";

// Two records after the history that the probes stand in: a draw before
// the probe with the lowest extra number, then the probe itself, so that an
// indicator of the extra number's omission or swing has a draw to look back
// to even on an empty history. Removed again on every path, the cursor put
// back.
class probe_records {
public:
    probe_records() : count_(working_draw_data.RecordCount()), cursor_(working_draw_data.RecNo()) {
        for (int r = 0; r < 2; ++r) {
            working_draw_data.Append();
            working_draw_data.SetFieldValue(0, candidate_issue - 1 + r);
        }
    }
    ~probe_records() {
        working_draw_data.SetRecordCount(count_);
        working_draw_data.SetRecNo(cursor_);
    }
    probe_records(const probe_records&) = delete;
    probe_records& operator=(const probe_records&) = delete;

    void hold(const std::vector<std::int32_t>& mains, std::int32_t extra) { hold_after(mains, mains, extra); }
    // The draw before the probe holds before: an indicator that looks back
    // (an omission, a swing) then sees the probe's main numbers differ.
    void hold_after(const std::vector<std::int32_t>& before, const std::vector<std::int32_t>& mains, std::int32_t extra) {
        put(count_ + 1, before, extra_min);
        put(count_ + 2, mains, extra);
    }

private:
    static void put(std::int32_t record, const std::vector<std::int32_t>& mains, std::int32_t extra) {
        working_draw_data.SetRecNo(record);
        working_draw_data.Edit();
        const int P = static_cast<int>(mains.size());
        for (int p = 0; p < P; ++p) working_draw_data.SetFieldValue(p + 1, mains[static_cast<std::size_t>(p)]);
        for (int k = 1; k <= extra_count && P + k < draw_field_count; ++k) working_draw_data.SetFieldValue(P + k, extra);
    }

    std::int32_t count_;
    std::int32_t cursor_;
};

// Tickets of main numbers to probe with: the lowest numbers, the highest and
// the last draw's (ascending, distinct where the game's numbers are).
std::vector<std::vector<std::int32_t>> probe_tickets() {
    const int P = std::clamp(position_count, 0, 7);
    std::vector<std::vector<std::int32_t>> tickets;
    if (P == 0) return tickets;
    std::vector<std::int32_t> low, high;
    for (int p = 0; p < P; ++p) {
        low.push_back(std::min(main_min + p, main_max));
        high.push_back(std::max(main_max - (P - 1 - p), main_min));
    }
    tickets.push_back(low);
    tickets.push_back(high);
    if (working_draw_data.RecordCount() > 0) {
        const draw_record& last = working_draw_data.Record(working_draw_data.RecordCount());
        std::vector<std::int32_t> drawn;
        for (int p = 1; p <= P; ++p) drawn.push_back(last.fields[static_cast<std::size_t>(p)]);
        tickets.push_back(drawn);
    }
    return tickets;
}

// A code as both probes evaluate it: compiled, or read by the interpreter
// ("[q]" codes); its value on the probe record, or nothing where it raised.
class probe_formula {
public:
    static std::optional<probe_formula> of(std::string_view code) {
        probe_formula f;
        if (code.starts_with(interpreter_marker)) {
            f.text_ = code.substr(interpreter_marker.size());
            if (f.text_.empty()) return std::nullopt;
        } else {
            f.compiled_ = formula_compiler.Compile(code);
            if (!f.compiled_) return std::nullopt;
        }
        return f;
    }
    std::optional<std::int32_t> operator()() const {
        try {
            if (compiled_) return evaluate_formula(*compiled_);
            std::int32_t v = 0;
            if (!formula_interpreter.Evaluate(text_, v)) return std::nullopt;
            return v;
        } catch (const error&) {
            return std::nullopt;
        }
    }

private:
    formula_handle compiled_;
    std::string_view text_;
};

}  // namespace

bool indicator_reads_extra_number(std::string_view code) {
    if (extra_count <= 0 || extra_max < extra_min) return false;
    const std::optional<probe_formula> value = probe_formula::of(code);
    if (!value) return false;
    const std::vector<std::vector<std::int32_t>> tickets = probe_tickets();
    probe_records record;
    for (const std::vector<std::int32_t>& mains : tickets) {
        record.hold(mains, extra_min);
        const std::optional<std::int32_t> first = (*value)();
        for (std::int32_t extra = extra_min + 1; extra <= extra_max; ++extra) {
            record.hold(mains, extra);
            if ((*value)() != first) return true;
        }
    }
    return false;
}

bool indicator_reads_main_numbers(std::string_view code) {
    if (extra_count <= 0 || extra_max < extra_min) return false;
    const std::optional<probe_formula> value = probe_formula::of(code);
    if (!value) return false;
    const std::vector<std::vector<std::int32_t>> tickets = probe_tickets();
    if (tickets.size() < 2) return false;
    probe_records record;
    for (std::int32_t extra = extra_min; extra <= extra_max; ++extra) {
        record.hold_after(tickets.front(), tickets.front(), extra);
        const std::optional<std::int32_t> first = (*value)();
        for (std::size_t t = 1; t < tickets.size(); ++t) {
            record.hold_after(tickets.front(), tickets[t], extra);
            if ((*value)() != first) return true;
        }
    }
    return false;
}

}  // namespace luvaro
