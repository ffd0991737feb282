/*
 * Fills the result list with a limited number of randomly chosen bets. The candidates first go
 * into the shared combination_table, either as survivors of a filter run or by enumerating
 * combinations, and are then thinned out in place. Entries occupy indexes 1 to combination_count,
 * and that count must be set before the draw because the draw takes it as its total.
 */
#include "combination/random_bets.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "combination/condition_tests.h"
#include "platform/notifier.h"

namespace luvaro {

std::optional<std::int32_t> random_bet_count(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '_')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '_')) text.remove_suffix(1);
    // Four digits at most, so the value stays within 9999 and cannot overflow. Leading zeros count
    // towards the length: "0042" gives 42, "00010" is refused.
    if (text.empty() || text.size() > 4) return std::nullopt;
    std::int32_t n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    if (n < 1) return std::nullopt;
    return n;
}

// Asking for at least as many entries as there are returns without using the generator.
void keep_random_entries(std::int32_t count, std::mt19937_64& random) {
    const std::int32_t total = combination_count;
    if (count >= total) return;
    if (count <= 0) {
        combination_count = 0;
        return;
    }
    // Selection sampling: entry i is kept with the chance (still wanted) /
    // (still left), which keeps every subset of `count` equally likely and the
    // kept entries in their order.
    std::int32_t kept = 0;
    // With 5 entries and 2 wanted, entry 1 draws from 0..4 and is kept below 2, a chance of 2/5;
    // entry 2 then draws from 0..3 and is kept below 1. When as many are wanted as are left, every
    // draw succeeds, so exactly `count` are kept. kept never passes i, so writing forward
    // overwrites no unread entry.
    for (std::int32_t i = 1; i <= total && kept < count; ++i) {
        std::uniform_int_distribution<std::int32_t> left(0, total - i);
        if (left(random) < count - kept)
            combination_table[static_cast<std::size_t>(++kept)] = combination_table[static_cast<std::size_t>(i)];
    }
    combination_count = kept;
}

run_outcome random_bets_after_filter(combination_builder& builder, prepared_run& ready, std::int32_t count,
                                     std::mt19937_64& random, const run_observer& observer) {
    const auto started = std::chrono::steady_clock::now();
    run_outcome o = builder.execute_run(ready, observer);
    // An unfinished run is passed on as it is, without a draw from its list.
    if (o.status != run_status::completed) return o;
    keep_random_entries(count, random);
    // The run reported its survivors and its own time; both are replaced to cover the draw too.
    o.count = combination_count;
    o.elapsed = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
    return o;
}

run_outcome random_bets(combination_builder& builder, const filter_settings& settings, std::int32_t count,
                        bool after_filter, std::mt19937_64& random, const run_observer& observer) {
    const auto started = std::chrono::steady_clock::now();
    if (after_filter) {
        prepared_run ready = builder.prepare_run(settings, false);
        if (!ready) return run_outcome{ready.status()};
        return random_bets_after_filter(builder, ready, count, random, observer);
    }

    run_outcome outcome;
    const int P = position_count;
    std::vector<std::uint8_t> numbers;
    std::uint64_t bankers = 0;
    int banker_count = 0;
    // The bounds keep v a valid index into the flag arrays even if the game's range is wider.
    for (std::int32_t v = std::max(main_min, 0); v <= std::min(main_max, max_builder_number); ++v) {
        if (builder.candidate_flags[static_cast<std::size_t>(v)] != 0) numbers.push_back(static_cast<std::uint8_t>(v));
        if (builder.banker_flags[static_cast<std::size_t>(v)] != 0) {
            ++banker_count;
            bankers |= std::uint64_t{1} << v;
        }
    }
    if (banker_count > max_banker_count) {
        notify("胆码最多只能设置7个，请重新设置。");
        return outcome;
    }
    const std::int64_t total = builder.candidate_count(settings.type);
    // Checked before the first entry is written, so the refusal leaves the old list in place.
    if (total > combination_table_size) {
        notify("候选组合共" + std::to_string(total) + "注，超过组号表的容量" + std::to_string(combination_table_size) +
               "注，不能机选。");
        return outcome;
    }
    // Every combination that may be drawn goes into the list first (they fit,
    // as checked), then the draw keeps `count` of them.
    std::int32_t n = 0;
    enumerate_combinations(numbers, std::clamp(P, 0, 7), settings.type, {}, [&](const std::uint8_t* c) {
        // Bit v stands for number v. Bankers 3 and 8 give the mask 264; the combination 3 5 8
        // gives 296, and 296 & 264 is 264, so it is taken, while 3 5 9 lacks bit 8 and is passed
        // over.
        if (bankers != 0) {
            std::uint64_t present = 0;
            for (int p = 0; p < P; ++p) present |= std::uint64_t{1} << c[p];
            if ((present & bankers) != bankers) return true;
        }
        combination_entry e{};
        std::copy_n(c, P, e.begin());
        combination_table[static_cast<std::size_t>(++n)] = e;
        return true;
    });
    // Set before the draw, which reads it as the number of entries to choose from.
    combination_count = n;
    keep_random_entries(count, random);
    builder.prize_status_visible = 0;
    builder.result_page = 1;
    outcome.status = run_status::completed;
    outcome.count = combination_count;
    outcome.elapsed = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
    return outcome;
}

}  // namespace luvaro
