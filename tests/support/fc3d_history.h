#pragma once
// The shipped 福彩3D history as the working history, for the suites that run
// the indicators, the analysis and the combination code over real draws.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace luvaro::test {

// The indicator globals reset and set up for 福彩3D: the formula operators,
// three working positions of the digits 0..9 with no extra numbers, and the
// zone tables of that range.
void use_fc3d_game();

// The zone globals of 双色球 over what is set up already: six numbers 1..33
// in six working positions and one extra number 1..16, with the zone tables
// of those ranges.
void use_ssq_zones();

// count draws of 双色球 as the working history, issues 2024001 on: draw i
// has the reds (i + 5p) % 33 + 1 (p = 0..5) ascending, or last_reds for the
// last draw, and the blue i % 16 + 1.
void fill_ssq_draws(int count, const std::optional<std::array<int, 6>>& last_reds = std::nullopt);

// count draws of a digit game as the working history, issues 2024001 on:
// draw k is k % 10, 3k % 10, (7k + 1) % 10; the cursor on the last.
void fill_digit_draws(int count);

// Every 双色球 ticket (six distinct reds of 1..33, ascending) in turn, by a
// plain loop in lexicographic order: the independent count results are held
// against.
void for_each_ssq_ticket(const std::function<void(const std::array<int, 6>&)>& visit);

// How many 双色球 tickets pass `passes`, over that plain loop.
std::int64_t count_ssq_tickets(const std::function<bool(const std::array<int, 6>&)>& passes);

// The shipped 福彩3D history (database/basedata0.rec) read into
// working_draw_data; the cursor stands where opening leaves it. A fatal
// failure when the file cannot be read, so call it through
// ASSERT_NO_FATAL_FAILURE.
void open_fc3d_history();

}  // namespace luvaro::test
