// Apart from main_block.cpp: the skin engine's headers and the main window's
// share colour names.
#include "app/ui/main_block.h"
#include "indicators/candidate_values.h"
#include "skin/ui/skin_ui.h"

namespace luvaro {

void end_run_objects() {
    remove_skin_engine();
    // the walk's runner shows windows of this run
    set_candidate_values_walker({});
}

}  // namespace luvaro
