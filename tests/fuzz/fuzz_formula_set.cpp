// Formula set files: any bytes read as lines (never more than line ends plus
// one, each applied to a scheme without leaving it), and lines that decoded
// cleanly written back read the same. The loader reads the input from the
// disk as 导入公式文件 does.
#include "fuzz_support.h"

#include <cstdlib>

#include "dankill/formula_collection.h"
#include "platform/errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = luvaro::fuzz::as_text(data, size);
    const std::vector<std::string> lines = luvaro::parse_formula_set(bytes);
    std::size_t ends = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        ends += bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n'));
    if (lines.size() > ends + 1) std::abort();
    // Into scheme 9 of a table of 15 slots a scheme, 10 used.
    std::vector<std::string> table(150, "x");
    const int n = luvaro::import_formula_set(table, 15, 9, 10, lines, size % 2 == 0);
    if (n < 0 || n > 10) std::abort();
    for (std::size_t i = 0; i < 135; ++i)
        if (table[i] != "x") std::abort();
    for (std::size_t i = 145; i < 150; ++i)
        if (table[i] != "x") std::abort();
    bool clean = true;
    for (const std::string& l : lines)
        if (l.find("\xEF\xBF\xBD") != std::string::npos || l.find('?') != std::string::npos) clean = false;
    if (clean && luvaro::parse_formula_set(luvaro::formula_set_bytes(lines)) != lines) std::abort();

    const std::string path = luvaro::fuzz::fuzz_home::get().write("save/set.txt", bytes);
    try {
        // What the loader takes, it takes as the parser reads it.
        if (luvaro::read_formula_set(path) != lines) std::abort();
    } catch (const luvaro::error&) {
    }
    return 0;
}
