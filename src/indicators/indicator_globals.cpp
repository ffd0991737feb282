#include "indicators/indicator_globals.h"

namespace luvaro {

void reset_indicator_globals() {}

}  // namespace luvaro
