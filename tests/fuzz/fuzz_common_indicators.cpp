// The common-indicator collection of a play way, read into the builder's
// tables.
#include "fuzz_support.h"

#include <memory>

#include "combination/common_indicators.h"
#include "combination/condition_tables.h"
#include "platform/errors.h"
#include "platform/text_codec.h"

// Decodes the input from GBK and parses it in memory; a luvaro::error counts as a normal refusal.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    luvaro::fuzz::fuzz_home::get();
    // Static, so both tables are allocated once and passed again for each input, still holding
    // whatever the last call left.
    static auto info = std::make_unique<luvaro::tloadzbinfo>();
    static auto all = std::make_unique<luvaro::tloadallinfo>();
    try {
        (void)luvaro::read_common_indicators(luvaro::gbk_to_utf8(luvaro::fuzz::as_text(data, size)), *info, *all);
    } catch (const luvaro::error&) {
    }
    return 0;
}
