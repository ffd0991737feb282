#pragma once
// The keys that page the charts of the analysis view: Home, End, the arrows
// and PgUp/PgDn.
#include <optional>

#include "analysis/picture_machinery.h"

namespace luvaro {

// The paging key of a Qt key code, or nothing for any other key.
std::optional<paging_key> paging_key_of(int qt_key);

}  // namespace luvaro
