#pragma once
// Global state of the application shell. Only the user-interface thread
// touches it, but for what the draw-notice worker is handed when it starts.

namespace luvaro {

// Back to the state before start-up. For tests.
void reset_shell_globals();

}  // namespace luvaro
