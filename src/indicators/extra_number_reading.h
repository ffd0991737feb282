#pragma once
// Whether an indicator reads the extra number of a draw (双色球's blue). The
// candidates of the main filter are main numbers only: a condition on such an
// indicator would judge every candidate by a blue it does not have, so the
// places that make conditions for the main numbers leave these indicators out.
#include <string_view>

namespace luvaro {

// True when the game has extra numbers and the value of code (a formula, or a
// "[q]" formula of the interpreter) at a draw after the history changes when
// only that draw's extra numbers change: it is evaluated on a few tickets of
// main numbers, each with every extra number of the game. A code that does not
// compile, or raises for every extra number alike, reads nothing this can see
// (false). Decided by what the code computes, so a formula that mixes in an
// extra-number indicator is caught as well as the indicator itself. The
// history and its cursor are as they were afterwards.
bool indicator_reads_extra_number(std::string_view code);

// The other way round: true when the game has extra numbers and the value of
// code changes with the main numbers of the draw while its extra number stays
// (the same tickets, each extra number in turn). The extra-number filter
// judges an extra number alone, so such a code has no value there.
bool indicator_reads_main_numbers(std::string_view code);

}  // namespace luvaro
