// The user kill sets of the 自定义杀 panel: any bytes either give a whole set
// (1,000 formulas, a range whose lowest is not above its highest) or raise
// the library's error; a set whose texts decoded cleanly, written back, reads
// the same.
#include "fuzz_support.h"

#include <cstdlib>

#include "dankill/kill_value_sets.h"
#include "platform/errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = luvaro::fuzz::as_text(data, size);
    luvaro::kill_value_set set;
    try {
        set = luvaro::parse_kill_value_set(bytes);
    } catch (const luvaro::error&) {
        return 0;
    }
    if (set.formulas.size() != luvaro::kill_set_formula_count || set.to < set.from) std::abort();
    bool clean = true;
    auto check = [&clean](const std::string& l) {
        if (l.find("\xEF\xBF\xBD") != std::string::npos || l.find('?') != std::string::npos ||
            l.find_first_of("\r\n") != std::string::npos)
            clean = false;
    };
    check(set.code);
    check(set.name);
    for (const std::string& f : set.formulas) check(f);
    if (clean && luvaro::parse_kill_value_set(luvaro::kill_value_set_bytes(set)) != set) std::abort();
    return 0;
}
