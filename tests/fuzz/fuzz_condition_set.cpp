// Condition sets (*.zh) as the filter page loads them: GBK text parsed into a
// set. Inputs stay small in CI: line counts in the header are not bounded yet.
#include "fuzz_support.h"

#include "combination/condition_set_file.h"
#include "platform/errors.h"
#include "platform/text_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    luvaro::fuzz::fuzz_home::get();
    try {
        (void)luvaro::parse_condition_set(luvaro::gbk_to_utf8(luvaro::fuzz::as_text(data, size)));
    } catch (const luvaro::error&) {
    }
    return 0;
}
