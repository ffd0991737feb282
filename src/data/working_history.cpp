#include "data/working_history.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

#include "data/data_globals.h"
#include "platform/checked_int.h"
#include "platform/errors.h"

namespace luvaro {

namespace {

constexpr int max_positions = 7;
constexpr int last_field = draw_field_count - 1;

const tcpdatainfotype& current_settings() {
    check_index(current_game, 0, game_slot_count - 1);
    return data_settings.games[current_game];
}

struct position_list {
    std::array<int, max_positions> raw_field{};
    int count = 0;
};

// The play way's positions, checked before anything is changed.
position_list read_positions(std::string_view site) {
    position_list p;
    for (char c : site) {
        if (c < '0' || c > '9') throw convert_error("玩法位置设置中含有非数字字符");
        if (p.count >= max_positions) throw range_error("玩法位置超过7个");
        p.raw_field[static_cast<std::size_t>(p.count)] = c - '0';
        ++p.count;
    }
    return p;
}

// Last field carried from record to record: the positions, then the extra numbers.
int carried_fields() { return std::min(position_count + std::max(extra_count, 0), last_field); }

// Fields 0..last of r; the rest and the text are zero.
draw_record leading_fields(const draw_record& r, int last) {
    draw_record out;
    std::copy_n(r.fields.begin(), last + 1, out.fields.begin());
    return out;
}

// Copies every record of w into the scratch table (fields only) and empties w.
void move_to_scratch(t_s_dm& w, t_s_dm& t, int last) {
    t.Clear(false);
    std::vector<draw_record> copied;
    copied.reserve(static_cast<std::size_t>(w.RecordCount()));
    for (std::int32_t r = 1; r <= w.RecordCount(); ++r) copied.push_back(leading_fields(w.Record(r), last));
    t.AppendRecords(copied);
    w.Clear(false);
}

}  // namespace

void build_working_from_raw() {
    check_index(current_game, 0, game_slot_count - 1);
    const position_list pos = read_positions(playway_site_of(current_game));
    t_s_dm& raw = raw_draw_data;
    t_s_dm& w = working_draw_data;

    raw.First();
    w.Clear(false);
    const int extras = std::clamp(extra_count, 0, last_field - pos.count);
    const std::int32_t count = raw.RecordCount();
    // Built aside and appended in one go: one change for the caches, not one
    // per field of every record.
    std::vector<draw_record> built(static_cast<std::size_t>(count));  // all zeros: a position the game lacks reads 0
    for (std::int32_t k = 1; k <= count; ++k) {
        const draw_record& r = raw.Record(k);
        draw_record& out = built[static_cast<std::size_t>(k - 1)];
        out.fields[0] = r.fields[0];
        for (int i = 1; i <= pos.count; ++i) {
            const int p = pos.raw_field[static_cast<std::size_t>(i - 1)];
            // Field 0 is the issue, not a number; positions above the game's
            // main count do not exist in the raw record.
            if (p >= 1 && p <= main_count) out.fields[static_cast<std::size_t>(i)] = r.fields[static_cast<std::size_t>(p)];
        }
        // The extra numbers follow the positions, where the extra-number
        // indicators read them.
        for (int e = 1; e <= extras; ++e) {
            const int from = main_count + e;
            if (from >= 1 && from <= last_field)
                out.fields[static_cast<std::size_t>(pos.count + e)] = r.fields[static_cast<std::size_t>(from)];
        }
        out.text = r.text;
    }
    w.AppendRecords(built);
    position_count = pos.count;
}

void apply_interval_processing() {
    t_s_dm& w = working_draw_data;
    t_s_dm& t = interval_draw_data;
    const tcpdatainfotype& s = current_settings();
    const int last = carried_fields();

    w.First();
    t.Clear(false);

    if (s.interval_style == 1) {
        const std::int32_t n = s.interval_period;
        if (n <= 0) return;
        move_to_scratch(w, t, last);
        const std::int64_t step = static_cast<std::int64_t>(n) + 1;
        const std::int64_t c = t.RecordCount();
        const std::int64_t start = (c % step) + 1 + s.interval_offset;
        // A start below 1 is refused by SetRecNo: the cursor stays on the last
        // record copied.
        t.SetRecNo(start > c ? 1 : static_cast<std::int32_t>(std::max<std::int64_t>(start, 0)));
        // Any step past the end ends the walk, so a step too large for 32 bits
        // can be cut to one that is just as large for this table.
        const auto move = static_cast<std::int32_t>(std::min<std::int64_t>(step, std::numeric_limits<std::int32_t>::max()));
        std::vector<draw_record> kept;
        while (!t.Eof()) {
            kept.push_back(leading_fields(t.Record(t.RecNo()), last));
            t.MoveBy(move);
        }
        w.AppendRecords(kept);
    } else if (s.interval_style == 2) {
        move_to_scratch(w, t, last);
        std::vector<draw_record> kept;
        for (std::int32_t r = 1; r <= t.RecordCount(); ++r) {
            const draw_record& rec = t.Record(r);
            if (rec.fields[0] % 10 == s.tail_digit) kept.push_back(leading_fields(rec, last));
        }
        w.AppendRecords(kept);
        t.First();
    }
}

interval_outcome apply_interval_choice(const interval_choice& choice) {
    tcpdatainfotype& g = data_settings.games[current_game];
    const tcpdatainfotype before = g;
    g.interval_style = choice.style;
    if (choice.style == 1) {
        g.interval_period = choice.period;
        g.interval_offset = choice.offset;
    } else if (choice.style == 2) {
        g.tail_digit = choice.tail;
    }
    prepare_working_data();
    const int kept = working_draw_data.RecordCount();
    // interval_draw_data holds the whole history whenever a style thinned it
    if (choice.style != 0 && kept < 2 && !raw_draw_data.IsEmpty() && interval_draw_data.RecordCount() >= 2) {
        g = before;
        prepare_working_data();
        return {false, kept};
    }
    return {true, kept};
}

void sort_working_digits() {
    if (current_settings().arrangement_style != 1) return;
    t_s_dm& w = working_draw_data;
    const int p = std::clamp(position_count, 0, max_positions);
    std::array<std::int32_t, max_positions> digits{};
    for (std::int32_t r = 1; r <= w.RecordCount(); ++r) {
        w.SetRecNo(r);
        const draw_record& rec = w.Record(r);
        for (int i = 0; i < p; ++i) digits[static_cast<std::size_t>(i)] = rec.fields[static_cast<std::size_t>(i + 1)];
        // At most seven values: an insertion sort.
        for (int i = 1; i < p; ++i) {
            const std::int32_t v = digits[static_cast<std::size_t>(i)];
            int j = i - 1;
            for (; j >= 0 && digits[static_cast<std::size_t>(j)] > v; --j)
                digits[static_cast<std::size_t>(j + 1)] = digits[static_cast<std::size_t>(j)];
            digits[static_cast<std::size_t>(j + 1)] = v;
        }
        w.Edit();
        for (int i = 0; i < p; ++i) w.SetFieldValue(i + 1, digits[static_cast<std::size_t>(i)]);
    }
}

void prepare_working_data() {
    t_s_dm& raw = raw_draw_data;
    t_s_dm& w = working_draw_data;

    raw.Last();
    if (!raw.IsEmpty() && raw.FieldValue(0) == forecast_issue) raw.Delete(false);

    if (raw.IsEmpty()) {
        w.Clear(false);
        w.Append();
        w.SetFieldValue(0, 1);
        const int numbers = std::clamp(main_count, 0, last_field);
        for (int i = 1; i <= numbers; ++i) w.SetFieldValue(i, i);
        position_count = main_count;
        return;
    }

    build_working_from_raw();
    apply_interval_processing();
    sort_working_digits();
    raw.Last();
    w.Last();
}

}  // namespace luvaro
