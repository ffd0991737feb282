/*
 * Decides whether a value counts as drawn in the main or extra numbers of a draw, and writes the
 * text that decision reads. The zone's maximum in the current game picks the rule: from 10 up,
 * whole numbers are compared; below that, decimal text is searched. Writer and test each look up
 * the rule themselves, so a text must be tested under the same game and zone it was written for.
 */
#include "data/drawn_values.h"

#include <charconv>
#include <span>
#include <system_error>

#include "data/data_globals.h"
#include "data/draw_text.h"

namespace luvaro {

namespace {

// Whether v is one of the blank-separated numbers of the text.
bool number_among(std::int32_t v, std::string_view numbers) {
    std::size_t i = 0;
    while (i < numbers.size()) {
        while (i < numbers.size() && numbers[i] == ' ') ++i;
        std::size_t e = i;
        while (e < numbers.size() && numbers[e] != ' ') ++e;
        if (e > i) {
            std::int32_t x = 0;
            // The whole token must parse: "04" equals 4, while a token such as "+" or "4x" is
            // passed over.
            const auto [end, ec] = std::from_chars(numbers.data() + i, numbers.data() + e, x);
            if (ec == std::errc() && end == numbers.data() + e && x == v) return true;
        }
        i = e;
    }
    return false;
}

}  // namespace

bool zone_judged_by_numbers(number_zone zone) { return (zone == number_zone::main ? main_max : extra_max) >= 10; }

std::pair<std::int32_t, std::int32_t> zone_number_range(number_zone zone) {
    return zone == number_zone::main ? std::pair{main_min, main_max} : std::pair{extra_min, extra_max};
}

bool value_judged_in_zone(number_zone zone, std::int32_t v) {
    if (!zone_judged_by_numbers(zone)) return true;
    const auto [lo, hi] = zone_number_range(zone);
    return v >= lo && v <= hi;
}

std::string zone_number_text(number_zone zone, std::int32_t v) {
    std::string s = std::to_string(v);
    if (zone_judged_by_numbers(zone) && v >= 0 && v <= 9) s.insert(0, 1, '0');
    return s;
}

std::string zone_draw_text(number_zone zone, const draw_record& rec) {
    std::string s;
    if (zone == number_zone::extra) {
        // Extras follow the mains in the record: with position_count 6, the first one is field 7.
        for (int e = 1; e <= extra_count; ++e)
            s += zone_number_text(zone, rec.fields[static_cast<std::size_t>(position_count + e)]) + " ";
        return s;
    }
    // Apart and in two digits, as the status bar writes a draw.
    if (zone_judged_by_numbers(zone))
        return format_draw(std::span(rec.fields).subspan(1, static_cast<std::size_t>(position_count)), position_count, 0);
    for (int p = 1; p <= position_count; ++p) s += std::to_string(rec.fields[static_cast<std::size_t>(p)]);
    return s;
}

bool value_in_zone_text(number_zone zone, std::int32_t v, std::string_view draw_text) {
    if (zone_judged_by_numbers(zone)) return number_among(v, draw_text);
    // The digits must stand side by side in this order: "123" contains 12 and 23 but not 13.
    return draw_text.find(std::to_string(v)) != std::string_view::npos;
}

bool value_in_draw_cell(std::string_view item, std::string_view draw_text) {
    // An empty item would otherwise be found in every cell without blanks, since find returns 0
    // for it.
    if (item.empty()) return false;
    if (draw_text.find(' ') == std::string_view::npos) return draw_text.find(item) != std::string_view::npos;
    std::int32_t v = 0;
    const auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), v);
    return ec == std::errc() && end == item.data() + item.size() && number_among(v, draw_text);
}

}  // namespace luvaro
