// The optimisation condition files: any bytes are either refused with a
// message and nothing, or give one condition for each 32 bytes (at most 20),
// which written back give the same bytes but the three unused ones.
#include "fuzz_support.h"

#include <cstdlib>

#include "forecast/recommendation_search.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = luvaro::fuzz::as_text(data, size);
    const luvaro::dztj_read r = luvaro::decode_dztj_conditions(bytes);
    if (!r.message.empty()) {
        if (!r.conditions.empty()) std::abort();
        return 0;
    }
    if (r.conditions.size() * luvaro::dztj_record_size != size || r.conditions.size() > luvaro::dztj_max_conditions) std::abort();
    std::string back = luvaro::encode_dztj_conditions(r.conditions, true);
    std::string expected(bytes);
    for (std::size_t at = 0; at < expected.size(); at += luvaro::dztj_record_size) expected.replace(at + 21, 3, 3, '\0');
    if (back != expected) std::abort();
    return 0;
}
