// The trend window's text lists of save/ (zbzhfx.txt, zbzhxt.txt) and what
// the 指标组合 page reads from each of their lines.
#include "fuzz_support.h"

#include "platform/errors.h"
#include "trend/indicator_combination.h"
#include "trend/trend_frame.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& home = luvaro::fuzz::fuzz_home::get();
    home.write("save/zbzhfx.txt", luvaro::fuzz::as_text(data, size));
    try {
        const std::vector<std::string> lines = luvaro::open_list_file(home.path("save/zbzhfx.txt"), {});
        for (const std::string& line : lines) {
            const luvaro::common_codes c = luvaro::common_line_codes(line);
            if (c.codes.size() > luvaro::common_code_limit) __builtin_trap();
            (void)luvaro::split_common_line(line);
        }
    } catch (const luvaro::error&) {
    }
    return 0;
}
