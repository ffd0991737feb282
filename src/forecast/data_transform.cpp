/*
 * Recodes the draw history into relative values: each record gets a map, an ordering of the game's
 * main numbers, and a number is replaced by its place in that map, counted from main_min.
 * apply_transform drives it: it saves the forecast row's numbers, reloads working_draw_data, has
 * transform_history fill transform_map_data, permutes the maps for higher styles, then rewrites
 * the draws. The helpers after it convert selections between real and transformed numbers, add or
 * remove the forecast row, and build the texts for display and export. They all share the global
 * tables, so the lookups are only right while the maps belong to the loaded history.
 */
#include "forecast/data_transform.h"

#include <algorithm>
#include <exception>

#include "data/data_globals.h"
#include "data/draw_text.h"
#include "indicators/formula_columns.h"
#include "indicators/formula_compiler.h"
#include "indicators/indicator_globals.h"
#include "indicators/tgs.h"

namespace luvaro {

// Reorders a in place, by the values it holds, so the same input and e always give the same order.
// An e outside 1..d leaves the row as it is. With 4 7 2 and e = 3, the first swap gives 2 7 4;
// then i = 2 has j = ((2 - 1) mod 2) + 2 = 3, giving 2 4 7. Values must not be negative: 0 still
// works, since -1 mod (d - 1) is -1 in C++ and j becomes 1.
void permute_positions(std::span<std::int32_t> a, std::int32_t e) {
    const auto d = static_cast<std::int32_t>(a.size());
    if (e < 1 || e > d)
        return;
    std::swap(a[0], a[static_cast<std::size_t>(e - 1)]);
    // 1-based i = 2 .. d - 1, partner j = ((a[i-1] - 1) mod (d - 1)) + 2
    for (std::int32_t i = 2; i <= d - 1; ++i) {
        // Reads the element before i after the earlier swaps, so the steps depend on each other
        // and cannot be reordered.
        const std::int32_t j = ((a[static_cast<std::size_t>(i - 2)] - 1) % (d - 1)) + 2;
        std::swap(a[static_cast<std::size_t>(i - 1)], a[static_cast<std::size_t>(j - 1)]);
    }
}

// A map keeps one place per main number in fields 1 and up, which is why field 0 is taken off the
// limit. Numbers 0..9 give 10 places; an inverted range gives 0.
std::int32_t transform_place_count() {
    return std::clamp(main_max - main_min + 1, 0, draw_field_count - 1);
}

// Styles from 2 up permute the map with e = style - 1, so keeping the style within the place count
// keeps e valid.
std::int32_t max_transform_style() {
    return std::min(transform_place_count(), 50);
}

// From transformed value to real number: the value is itself a place, so this is a direct lookup.
// With main_min 0, value 3 reads field 4. Values outside the game give nothing.
std::optional<std::int32_t> real_number_of(const draw_record& map, std::int32_t v) {
    const std::int32_t place = v - main_min + 1;
    if (place < 1 || place > transform_place_count())
        return std::nullopt;
    return map.fields[static_cast<std::size_t>(place)];
}

// The inverse of real_number_of, by searching the places for n. It relies on a map holding each
// number once.
std::optional<std::int32_t> transformed_value_of(const draw_record& map, std::int32_t n) {
    const std::int32_t places = transform_place_count();
    for (std::int32_t j = 1; j <= places; ++j)
        if (map.fields[static_cast<std::size_t>(j)] == n)
            return main_min + j - 1;
    return std::nullopt;
}

// Numbers p through the plain positions first, then through the entries of all system groups laid
// end to end. With 3 positions and groups of 4 and 5 entries, p = 9 leaves 6, passes the first
// group with 2 left and takes entry 2 of the second. A p beyond the last entry falls back to
// formula "1".
std::string transform_formula_text(std::int32_t p, std::int32_t positions, const tzbcollect& collection) {
    if (p <= positions)
        return std::to_string(p);
    std::int64_t left = static_cast<std::int64_t>(p) - positions;
    for (const tzbcollect_node& group : collection.system_groups) {
        if (left <= group.count())
            return group.entry(static_cast<std::int32_t>(left)).code;
        left -= group.count();
    }
    return "1";
}

namespace {

std::string formula_error_message(const std::string& text) {
    std::string m = "变换公式有误：";
    m += text;
    return m;
}

}  // namespace

// Builds one map per record of working_draw_data; the formula for p gives each record the key that
// steers its permutation. Returns the message on failure, and then transform_map_data stays empty,
// because it is cleared first and filled only at the end.
std::optional<std::string> transform_history(std::int32_t p) {
    transform_map_data.Clear(false);
    const std::string text = transform_formula_text(p, position_count, zbcollect);
    const std::int32_t count = working_draw_data.RecordCount();
    std::vector<std::int32_t> keys;
    if (text.starts_with("[q]")) {
        // The system indicators are partly interpreter formulas.
        const std::string body = text.substr(3);
        try {
            tgs_column column = evaluate_tgs_column(body, 1, count);
            if (column.failed) {
                // the interpreter's own words, at the record that failed
                const cursor_guard keep(working_draw_data);
                // The column holds the values computed before the failure, so size + 1 is the
                // failing record. The formula is evaluated there once more just to obtain
                // error_text.
                working_draw_data.SetRecNo(static_cast<std::int32_t>(column.values.size()) + 1);
                std::int32_t v = 0;
                formula_interpreter.Evaluate(body, v);
                return formula_error_message(text) + "（" + formula_interpreter.error_text() + "）";
            }
            keys = std::move(column.values);
        } catch (const std::exception& e) {
            return formula_error_message(text) + "（" + e.what() + "）";
        }
    } else {
        const formula_handle root = formula_compiler.Compile(text);
        if (!root)
            return formula_error_message(text);
        try {
            keys = evaluate_column(*root, 1, count);
        } catch (const std::exception& e) {
            return formula_error_message(text) + "（" + e.what() + "）";
        }
    }

    const std::int32_t places = transform_place_count();
    const std::int32_t positions = std::clamp(position_count, 0, draw_field_count - 1);
    std::vector<draw_record> maps(static_cast<std::size_t>(count));
    // One forward pass: the map of record r is the permuted row of record r - 1
    // (each number once) followed by the rest of map r - 1 in its order; the
    // first map is the numbers ascending. This is the recency order before r.
    std::vector<std::int32_t> order(static_cast<std::size_t>(places));
    for (std::int32_t j = 0; j < places; ++j)
        order[static_cast<std::size_t>(j)] = main_min + j;
    std::vector<std::int32_t> row(static_cast<std::size_t>(positions));
    std::vector<std::int32_t> next;
    next.reserve(static_cast<std::size_t>(places));
    std::vector<char> listed(static_cast<std::size_t>(places), 0);
    for (std::int32_t r = 1; r <= count; ++r) {
        draw_record& map = maps[static_cast<std::size_t>(r - 1)];
        for (std::int32_t j = 0; j < places; ++j)
            map.fields[static_cast<std::size_t>(j + 1)] = order[static_cast<std::size_t>(j)];

        const draw_record& draw = working_draw_data.Record(r);
        for (std::int32_t i = 0; i < positions; ++i)
            row[static_cast<std::size_t>(i)] = draw.fields[static_cast<std::size_t>(i + 1)];
        // The key of record r shapes the order that record r + 1 receives, since map r is already
        // stored. Keys below 1 count as the last position and larger ones wrap round: with 3
        // positions, 5 becomes 2 and 6 stays at 3.
        std::int32_t v = keys[static_cast<std::size_t>(r - 1)];
        if (v < 1)
            v = positions;
        if (positions > 0)
            permute_positions(row, ((v - 1) % positions) + 1);

        // Moves the drawn numbers to the front. In a 0..9 game, draw 3 1 5 with key 2 is permuted
        // to 1 3 5, so the next order is 1 3 5 0 2 4 6 7 8 9. The listed flags keep a repeated
        // number from entering twice, so order stays a permutation of all numbers.
        next.clear();
        std::fill(listed.begin(), listed.end(), 0);
        for (const std::int32_t n : row) {
            const std::int32_t k = n - main_min;
            if (k < 0 || k >= places || listed[static_cast<std::size_t>(k)])
                continue;  // a number outside the game moves nothing
            listed[static_cast<std::size_t>(k)] = 1;
            next.push_back(n);
        }
        for (const std::int32_t n : order)
            if (!listed[static_cast<std::size_t>(n - main_min)])
                next.push_back(n);
        order.swap(next);
    }
    transform_map_data.AppendRecords(maps);
    return std::nullopt;
}

// A record is read through the map of the record before it, so the first record has none.
// apply_transform follows the same offset with maps[r - 2]; both must change together.
std::optional<std::int32_t> map_record_for(std::int32_t r) {
    if (r <= 1)
        return std::nullopt;
    return r - 1;
}

// The real numbers of a forecast row standing last in the table, or nothing when the last record
// is not one. With a style in force they are decoded through the row's map, and values the map
// cannot decode are dropped; without a usable map the fields are returned as they stand.
std::optional<std::vector<std::int32_t>> forecast_row_numbers(std::int32_t style) {
    const std::int32_t count = working_draw_data.RecordCount();
    if (count < 1 || working_draw_data.Record(count).fields[0] != forecast_issue)
        return std::nullopt;
    const draw_record& row = working_draw_data.Record(count);
    std::vector<std::int32_t> numbers;
    const std::optional<std::int32_t> m = map_record_for(count);
    const bool mapped = style != 0 && m && *m <= transform_map_data.RecordCount();
    for (std::int32_t i = 1; i <= position_count && i < draw_field_count; ++i) {
        const std::int32_t v = row.fields[static_cast<std::size_t>(i)];
        if (!mapped) {
            numbers.push_back(v);
            continue;
        }
        if (const auto n = real_number_of(transform_map_data.Record(*m), v))
            numbers.push_back(*n);
    }
    return numbers;
}

namespace {

// Replaces the working draws by source and puts the forecast row back after them. source must not
// view working_draw_data itself, which is cleared before the copy. Repeated forecast numbers
// collapse: 5 2 5 fills two fields with 2 and 5.
void load_source(std::span<const draw_record> source, const std::optional<std::vector<std::int32_t>>& forecast) {
    working_draw_data.Clear(false);
    working_draw_data.AppendRecords(source);
    if (!forecast)
        return;
    std::vector<std::int32_t> numbers = *forecast;
    std::ranges::sort(numbers);
    const auto [first, last] = std::ranges::unique(numbers);
    numbers.erase(first, last);
    draw_record row;
    row.fields[0] = forecast_issue;
    for (std::size_t i = 0; i < numbers.size() && i + 1 < row.fields.size(); ++i)
        row.fields[i + 1] = numbers[i];
    working_draw_data.AppendRecords(std::span<const draw_record>(&row, 1));
}

// The reloaded table may be shorter than before, so the old position is clamped; an empty table
// has no record to stand on.
void restore_cursor(std::int32_t recno) {
    const std::int32_t count = working_draw_data.RecordCount();
    if (count > 0)
        working_draw_data.SetRecNo(std::clamp(recno, 1, count));
}

}  // namespace

// Reloads the draws from source and applies the style, returning a message on failure. Style 0
// builds the maps but leaves the draws as loaded, style 1 uses the maps as built, and higher
// styles permute them first. current_style is the style the table is in on entry, needed to decode
// its forecast row.
std::optional<std::string> apply_transform(std::span<const draw_record> source, std::int32_t style, std::int32_t p,
                                           std::int32_t current_style) {
    const std::int32_t recno = working_draw_data.RecNo();
    // Must come before load_source, which clears the row, and before transform_history, which
    // clears the maps that decode it.
    const std::optional<std::vector<std::int32_t>> forecast = forecast_row_numbers(current_style);
    load_source(source, forecast);

    std::optional<std::string> failure;
    if (style < 0 || style > max_transform_style())
    {
        std::string m = "变换方式";
        m += std::to_string(style);
        m += "不适用于当前彩种（可用1-";
        m += std::to_string(max_transform_style());
        m += "）";
        failure = m;
    }
    else if (p < 1)
        failure = "变换参数必须是正整数";
    else
        failure = transform_history(p);
    // The source is already loaded here, so a failure leaves the untransformed draws with no maps.
    if (failure) {
        transform_map_data.Clear(false);
        restore_cursor(recno);
        return failure;
    }

    const std::int32_t places = transform_place_count();
    const std::int32_t count = working_draw_data.RecordCount();
    std::vector<draw_record> maps(static_cast<std::size_t>(count));
    for (std::int32_t r = 1; r <= count; ++r)
        maps[static_cast<std::size_t>(r - 1)] = transform_map_data.Record(r);
    // Only the places are permuted, not field 0. The changed maps are stored back so that later
    // lookups decode with the same order as the draws.
    if (style >= 2) {
        for (draw_record& map : maps)
            permute_positions(std::span<std::int32_t>(map.fields).subspan(1, static_cast<std::size_t>(places)),
                              style - 1);
        transform_map_data.Clear(false);
        transform_map_data.AppendRecords(maps);
    }

    if (style >= 1 && count > 0) {
        const std::int32_t positions = std::clamp(position_count, 0, draw_field_count - 1);
        std::vector<draw_record> out(static_cast<std::size_t>(count));
        for (std::int32_t r = 1; r <= count; ++r)
            out[static_cast<std::size_t>(r - 1)] = working_draw_data.Record(r);
        // Starts at 2 because no map precedes the first record, which keeps its real numbers.
        for (std::int32_t r = 2; r <= count; ++r) {
            draw_record& rec = out[static_cast<std::size_t>(r - 1)];
            const draw_record& map = maps[static_cast<std::size_t>(r - 2)];
            std::vector<std::int32_t> values;
            for (std::int32_t i = 1; i <= positions; ++i) {
                // A number the map does not hold (a short forecast row's empty
                // field in a game from 1) keeps what it holds.
                const std::int32_t n = rec.fields[static_cast<std::size_t>(i)];
                values.push_back(transformed_value_of(map, n).value_or(n));
            }
            // Transformed draws are stored ascending, so a field no longer tells which position
            // the number came from. With map 1 3 5 0 2 4 6 7 8 9 from 0, draw 5 0 9 becomes 2 3 9.
            // Fields after the main positions are untouched.
            std::ranges::stable_sort(values);
            for (std::int32_t i = 1; i <= positions; ++i)
                rec.fields[static_cast<std::size_t>(i)] = values[static_cast<std::size_t>(i - 1)];
        }
        transformed_draw_data.Clear(false);
        transformed_draw_data.AppendRecords(out);
        working_draw_data.Clear(false);
        working_draw_data.AppendRecords(out);
    }
    restore_cursor(recno);
    return std::nullopt;
}

// The 0-based zone of 1-based column k when n columns are split into zones, the last ones taking
// the remainder. For n = 10 and 3 zones the widths are 3, 3 and 4: column 6 is in zone 1, column 7
// in zone 2. k must not exceed n, as column 11 would give zone 3.
std::int32_t zone_of_column(std::int32_t k, std::int32_t n, std::int32_t zones) {
    if (zones < 1 || n < 1 || k < 1)
        return 0;
    const std::int32_t width = n / zones;
    const std::int32_t wider = n % zones;             // the last `wider` zones hold width + 1
    const std::int32_t narrow_columns = width * (zones - wider);
    if (k <= narrow_columns)
        return width == 0 ? 0 : (k - 1) / width;
    return (zones - wider) + (k - narrow_columns - 1) / (width + 1);
}

namespace {

// Pads 0..9 to two characters; other values are written as they are.
std::string two_digits(std::int32_t v) {
    std::string s = std::to_string(v);
    if (v >= 0 && v < 10)
        s.insert(s.begin(), '0');
    return s;
}

}  // namespace

// Main numbers each end with a blank and extras, after the bar, with a comma, as in "03 07 | 05,".
// mark_in_draw_text depends on these separators.
std::string bh_draw_text(const draw_record& r, std::int32_t positions, std::int32_t extras, bool with_extras) {
    std::string text;
    positions = std::clamp(positions, 0, draw_field_count - 1);
    for (std::int32_t i = 1; i <= positions; ++i)
        text += two_digits(r.fields[static_cast<std::size_t>(i)]) + " ";
    if (with_extras) {
        text += "| ";
        for (std::int32_t i = positions + 1; i <= positions + extras && i < draw_field_count; ++i)
            text += two_digits(r.fields[static_cast<std::size_t>(i)]) + ",";
    }
    return text;
}

// Searches for n in its two-digit form. In "101 07", the "01" inside 101 is skipped because it
// follows a digit. A number found on both sides of the bar gets both flags.
draw_text_mark mark_in_draw_text(std::string_view text, std::int32_t n) {
    const std::string t = two_digits(n);
    draw_text_mark m;
    const std::size_t bar = text.find('|');
    for (std::size_t at = text.find(t); at != std::string_view::npos; at = text.find(t, at + 1)) {
        // whole values only: a value starts the text or follows a blank or ","
        if (at != 0 && text[at - 1] != ' ' && text[at - 1] != ',')
            continue;
        m.marked = true;
        if (bar != std::string_view::npos && at > bar)
            m.extra = true;
    }
    return m;
}

// Needs exactly as many numbers as positions, and room for two more fields after them, which are
// filled with 1 and 2. Otherwise only the message is set.
forecast_from_selection forecast_row_of(const std::vector<std::int32_t>& selected, std::int32_t positions) {
    forecast_from_selection out;
    std::vector<std::int32_t> values = selected;
    std::ranges::sort(values);
    if (static_cast<std::int32_t>(values.size()) != positions || positions + 2 >= draw_field_count) {
        out.message = "选号区红号个数应为";
        out.message += std::to_string(positions);
        out.message += "个";
        return out;
    }
    draw_record row;
    row.fields[0] = forecast_issue;
    for (std::size_t i = 0; i < values.size(); ++i)
        row.fields[i + 1] = values[i];
    row.fields[static_cast<std::size_t>(positions + 1)] = 1;
    row.fields[static_cast<std::size_t>(positions + 2)] = 2;
    out.row = row;
    return out;
}

// Keeps at most one forecast row at the end by deleting one already there before appending. The
// maps are not rebuilt, and the cursor returns to its record, or to the last one if the table got
// shorter.
void put_forecast_row(const draw_record& row) {
    const std::int32_t recno = working_draw_data.RecNo();
    const std::int32_t count = working_draw_data.RecordCount();
    if (count > 0 && working_draw_data.Record(count).fields[0] == forecast_issue) {
        working_draw_data.SetRecNo(count);
        working_draw_data.Delete(false);
    }
    working_draw_data.AppendRecords(std::span<const draw_record>(&row, 1));
    if (recno > 0)
        working_draw_data.SetRecNo(std::min(recno, working_draw_data.RecordCount()));
}

// Searches from the end and removes the first forecast row it meets, wherever it stands. The
// cursor must be moved to that row for Delete, then goes back to its old position within the
// shortened table.
bool remove_forecast_row() {
    const std::int32_t count = working_draw_data.RecordCount();
    for (std::int32_t r = count; r >= 1; --r) {
        if (working_draw_data.Record(r).fields[0] != forecast_issue)
            continue;
        const std::int32_t recno = working_draw_data.RecNo();
        working_draw_data.SetRecNo(r);
        working_draw_data.Delete(false);
        if (working_draw_data.RecordCount() > 0)
            working_draw_data.SetRecNo(std::clamp(recno, 1, working_draw_data.RecordCount()));
        return true;
    }
    return false;
}

// The issue, then the numbers in two digits, each followed by a blank: "15 03 07 ". Extras follow
// without a bar, unlike in bh_draw_text.
std::string bh_export_line(const draw_record& r, std::int32_t positions, std::int32_t extras, bool with_extras) {
    std::string line = std::to_string(r.fields[0]) + " ";
    const std::int32_t last = std::min(positions + (with_extras ? extras : 0), draw_field_count - 1);
    for (std::int32_t i = 1; i <= last; ++i)
        line += two_digits(r.fields[static_cast<std::size_t>(i)]) + " ";
    return line;
}

// Writes the numbers unpadded and unseparated, so 3 7 0 becomes "370"; a number of two digits runs
// into its neighbours.
std::string interval_export_line(const draw_record& r, std::int32_t positions) {
    std::string line = std::to_string(r.fields[0]);
    line += ' ';
    for (std::int32_t i = 1; i <= std::min(positions, draw_field_count - 1); ++i)
        line += std::to_string(r.fields[static_cast<std::size_t>(i)]);
    return line;
}

// Two lines with the same column width, so each transformed value stands above the real number it
// means.
std::vector<std::string> map_value_lines(const draw_record& map) {
    std::string values = "变值：";
    std::string reals = "原值：";
    const std::int32_t places = transform_place_count();
    for (std::int32_t j = 1; j <= places; ++j) {
        values += two_digits(main_min + j - 1) + "  ";
        reals += two_digits(map.fields[static_cast<std::size_t>(j)]) + "  ";
    }
    return {values, reals};
}

namespace {

// The map of the last mapped record, which by map_record_for is the one that decodes the record
// after it. The pointer refers into the table, so use it before the maps change.
const draw_record* last_map() {
    const std::int32_t n = transform_map_data.RecordCount();
    return n > 0 ? &transform_map_data.Record(n) : nullptr;
}

}  // namespace

// Keeps the order of the selection and drops values the map does not cover. With a style set but
// no maps, the result is empty.
std::vector<std::int32_t> real_numbers_of_selection(const std::vector<std::int32_t>& selected, std::int32_t style) {
    if (style == 0)
        return selected;
    std::vector<std::int32_t> out;
    if (const draw_record* map = last_map())
        for (const std::int32_t v : selected)
            if (const auto n = real_number_of(*map, v))
                out.push_back(*n);
    return out;
}

// The way back from real numbers to selection values. Mapping breaks the ascending order, so the
// result is sorted; under style 0 the input is returned in its own order.
std::vector<std::int32_t> selection_of_real_numbers(const std::vector<std::int32_t>& numbers, std::int32_t style) {
    if (style == 0)
        return numbers;
    std::vector<std::int32_t> out;
    if (const draw_record* map = last_map())
        for (const std::int32_t n : numbers)
            if (const auto v = transformed_value_of(*map, n))
                out.push_back(*v);
    std::ranges::sort(out);
    return out;
}

}  // namespace luvaro
