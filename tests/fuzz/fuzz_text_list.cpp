// The text list files (word replacement lists, partitions): any bytes read
// as lines, and lines that decoded cleanly written back read the same.
#include "fuzz_support.h"

#include <cstdlib>

#include "trend/chart_editor.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = luvaro::fuzz::as_text(data, size);
    const std::vector<std::string> entries = luvaro::parse_text_list(bytes);
    // Never more entries than line ends (LF, CR LF or a lone CR) plus one.
    std::size_t ends = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        ends += bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n'));
    if (entries.size() > ends + 1) std::abort();
    bool clean = true;
    for (const std::string& e : entries)
        if (e.find("\xEF\xBF\xBD") != std::string::npos || e.find('\r') != std::string::npos) clean = false;
    if (clean && luvaro::parse_text_list(luvaro::text_list_bytes(entries)) != entries) std::abort();
    return 0;
}
