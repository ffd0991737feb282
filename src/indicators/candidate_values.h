#pragma once
// The values an indicator takes over every ticket the builder can make on the
// current game: what a condition made from a kill or a forecast lists, so that
// it removes exactly the tickets the kill names. The history's lowest to
// highest value is not enough: on a lotto the history never reaches every
// value a ticket can have (the smallest red 25..28, a red sum of 21).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace luvaro {

// The most values a condition lists (the builder's tables hold as many).
inline constexpr std::size_t most_candidate_values = 2001;

// The distinct values of code, ascending, over the game's tickets as each
// would be drawn after the working history: every tuple of
// main_min..main_max over the positions on a game of digits, every set of
// distinct numbers in ascending order where the numbers reach 10. A code that
// does not compile, an evaluation fault, no history or more distinct values
// than a condition holds raise error with the message the user sees.
//
// The values are kept per game, working history and code: asked again while
// neither the game nor the history changed, a code costs a look-up (on 双色球
// its first time walks 1,107,568 tickets). So is the fault a walk met: it is
// raised again without a walk.
std::vector<std::int32_t> candidate_values(std::string_view code);

// Asked with the tickets walked so far and how many there are; false stops.
using candidate_progress = std::function<bool(std::uint64_t done, std::uint64_t total)>;

// Computes and keeps the values of every code not kept yet, in one walk over
// the tickets, so that candidate_values of them is a look-up (what a
// command does on the job runner's worker before it asks code by code). A code
// with a fault is left to candidate_values to tell. False when go_on said
// stop: nothing is kept then.
bool prepare_candidate_values(std::span<const std::string> codes, const candidate_progress& go_on = {});

// Where the codes candidate_values is asked for and does not keep yet are
// computed: set by the window layer, which walks the tickets on the job
// runner when asked on the window thread (on 双色球 the walk of one code
// takes longer than a frame) and where it is asked otherwise. It returns
// false when the user stopped the walk; nothing is kept then and
// candidate_values raises. Empty (the default): computed where asked.
using candidate_values_walker = std::function<bool(std::span<const std::string> codes)>;
void set_candidate_values_walker(candidate_values_walker walker);

// Keeps the values of every code not kept yet, in one walk through the
// walker (or here without one), so that a command asking for several codes
// waits once. A code with a fault is left to candidate_values to tell.
// False when the user stopped the walk: nothing is kept then.
bool keep_candidate_values(std::span<const std::string> codes);

// The values of all that are not killed, in their order.
std::vector<std::int32_t> values_without(std::span<const std::int32_t> all, std::span<const std::int32_t> killed);

// The values of candidate_values(code) that are not killed: the allowed
// values of a condition that removes the killed values and nothing else.
// Killed values no ticket takes are left out; the caller learns that from
// candidate_values when it must say so.
std::vector<std::int32_t> values_but_killed(std::string_view code, std::span<const std::int32_t> killed);

}  // namespace luvaro
