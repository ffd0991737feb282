/*
 * Holds the two shared formula texts and empties both together.
 */
#include "analysis/analysis_globals.h"

namespace luvaro {

std::string cur_zb_code;
std::string cur_zb_gs;

void reset_analysis_globals() {
    cur_zb_code.clear();
    cur_zb_gs.clear();
}

}  // namespace luvaro
