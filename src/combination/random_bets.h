#pragma once
// 机选组号: random bets of the bet type into the result list. Without
// 过滤后机选 the bets are drawn from every combination of the bet type made of
// candidate numbers and holding every banker; with it, a regular filter run
// goes first and the bets are drawn from its survivors. Bets are different
// from each other and stand in the list in the order the combinations are
// enumerated; when fewer combinations exist than bets asked for, all of them
// are taken. The generator is the caller's, so a seed fixes the draw.
#include <cstdint>
#include <optional>
#include <random>
#include <string_view>

#include "combination/combination_builder.h"

namespace luvaro {

inline constexpr std::int32_t default_random_bet_count = 10;

// The count typed into me_jxzh: blanks trimmed. nullopt for a text that is
// no whole number from 1 to 9999 (an empty box among them: it deals nothing
// the user asked for).
std::optional<std::int32_t> random_bet_count(std::string_view text);

// Keeps `count` entries of the result list chosen uniformly at random (all of
// them when it holds no more), in their order; the others are dropped.
void keep_random_entries(std::int32_t count, std::mt19937_64& random);

// The whole command. Refusals (more than 7 bankers, more combinations than
// the table holds, a bad setting of the filter run) leave the list as it was
// and give run_status::refused; a filter run that removes the prediction row
// or is stopped gives its own status. On completion the list holds the bets,
// prize_status_visible is cleared and result_page is 1.
run_outcome random_bets(combination_builder& builder, const filter_settings& settings, std::int32_t count,
                        bool after_filter, std::mt19937_64& random, const run_observer& observer = {});
// The command after a filter run whose checks and questions were done
// (combination_builder::prepare_run): the window asks them before its wait
// window shows.
run_outcome random_bets_after_filter(combination_builder& builder, prepared_run& ready, std::int32_t count,
                                     std::mt19937_64& random, const run_observer& observer = {});

}  // namespace luvaro
