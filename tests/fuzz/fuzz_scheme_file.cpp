// The scheme files of the dan and kill window: any bytes give exactly the
// number of lines asked for, and lines that decoded cleanly, written back,
// read the same.
#include "fuzz_support.h"

#include <cstdlib>

#include "dankill/dankill_schemes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = luvaro::fuzz::as_text(data, size);
    const std::size_t count = size % 7 == 0 ? 150 : 10 * (size % 5 + 1);
    const std::vector<std::string> lines = luvaro::parse_scheme_file(bytes, count);
    if (lines.size() != count) std::abort();
    bool clean = true;
    for (const std::string& l : lines)
        if (l.find("\xEF\xBF\xBD") != std::string::npos || l.find('?') != std::string::npos) clean = false;
    if (clean && luvaro::parse_scheme_file(luvaro::scheme_file_bytes(lines), count) != lines) std::abort();
    return 0;
}
