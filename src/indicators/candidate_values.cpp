#include "indicators/candidate_values.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "data/data_globals.h"
#include "indicators/formula_columns.h"
#include "indicators/indicator_globals.h"
#include "platform/errors.h"

namespace luvaro {

namespace {

// Every ticket of the game, a batch at a time: sink(batch) for each.
template <class Sink>
void each_ticket_batch(Sink&& sink) {
    const int positions = std::clamp(position_count, 0, 7);
    if (positions == 0 || main_max < main_min) return;
    // a lotto bet is a set of distinct numbers, as is every bet where the numbers reach 10
    const bool whole_numbers = game_table[current_game].kind == 1 || main_max > 9;
    constexpr std::size_t batch_size = 1 << 16;
    std::vector<combination_entry> batch;
    batch.reserve(batch_size);
    std::array<std::int32_t, 7> at{};
    // The first ticket: the lowest numbers (ascending and distinct on a lotto).
    for (int p = 0; p < positions; ++p) at[static_cast<std::size_t>(p)] = whole_numbers ? main_min + p : main_min;
    if (whole_numbers && at[static_cast<std::size_t>(positions - 1)] > main_max) return;
    for (;;) {
        combination_entry e{};
        for (int p = 0; p < positions; ++p) e[static_cast<std::size_t>(p)] = static_cast<std::uint8_t>(at[static_cast<std::size_t>(p)]);
        batch.push_back(e);
        if (batch.size() == batch_size) {
            sink(batch);
            batch.clear();
        }
        // The next ticket in order; position p at most its highest.
        int p = positions - 1;
        for (; p >= 0; --p) {
            const std::int32_t highest = whole_numbers ? main_max - (positions - 1 - p) : main_max;
            if (at[static_cast<std::size_t>(p)] < highest) break;
        }
        if (p < 0) break;
        ++at[static_cast<std::size_t>(p)];
        for (int q = p + 1; q < positions; ++q)
            at[static_cast<std::size_t>(q)] = whole_numbers ? at[static_cast<std::size_t>(q - 1)] + 1 : main_min;
    }
    if (!batch.empty()) sink(batch);
}

}  // namespace

std::vector<std::int32_t> candidate_values(std::string_view code) {
    const formula_handle f = formula_compiler.Compile(code);
    if (!f || working_draw_data.RecordCount() == 0) throw error("公式有误：" + std::string(code));
    std::vector<std::int32_t> values, merged;
    each_ticket_batch([&](const std::vector<combination_entry>& batch) {
        candidate_results r = evaluate_candidates(*f, batch);
        r.rethrow_first();
        std::sort(r.values.begin(), r.values.end());
        r.values.erase(std::unique(r.values.begin(), r.values.end()), r.values.end());
        merged.clear();
        std::set_union(values.begin(), values.end(), r.values.begin(), r.values.end(), std::back_inserter(merged));
        values.swap(merged);
        if (values.size() > most_candidate_values)
            throw range_error(std::string(code) + "的取值超过" + std::to_string(most_candidate_values) +
                              "个，不能形成过滤条件。");
    });
    return values;
}

std::vector<std::int32_t> values_without(std::span<const std::int32_t> all, std::span<const std::int32_t> killed) {
    std::vector<std::int32_t> out;
    for (std::int32_t v : all)
        if (std::find(killed.begin(), killed.end(), v) == killed.end()) out.push_back(v);
    return out;
}

std::vector<std::int32_t> values_but_killed(std::string_view code, std::span<const std::int32_t> killed) {
    return values_without(candidate_values(code), killed);
}

}  // namespace luvaro
