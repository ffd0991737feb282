#include "trend/indicator_trend.h"

namespace luvaro {}  // namespace luvaro
