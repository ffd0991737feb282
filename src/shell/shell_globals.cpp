#include "shell/shell_globals.h"

namespace luvaro {

void reset_shell_globals() {}

}  // namespace luvaro
