#pragma once
// Global state of the indicators and the formula language. Only the
// user-interface thread touches it.

namespace luvaro {

// Back to the state before start-up. For tests.
void reset_indicator_globals();

}  // namespace luvaro
