#include "indicators/indicator_codes.h"

namespace luvaro {

// The combined codes with parameters (c_cz, c_fq_0_3_1 ...) are looked up
// here once they exist; until then no text is a combined code.
std::int32_t combined_code_value(std::string_view /*code*/) { return unknown_code_value; }

}  // namespace luvaro
