// Apart from main_block.cpp: the skin engine's headers and the main window's
// share colour names.
#include "app/ui/main_block.h"
#include "skin/ui/skin_ui.h"

namespace luvaro {

void end_run_objects() { remove_skin_engine(); }

}  // namespace luvaro
