// Condition sets (*.zh) as the filter page loads them: the file's bytes checked
// and parsed into a set.
#include "fuzz_support.h"

#include "combination/condition_set_file.h"
#include "platform/errors.h"
#include "platform/text_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    luvaro::fuzz::fuzz_home::get();
    try {
        const std::string_view bytes = luvaro::fuzz::as_text(data, size);
        (void)luvaro::parse_condition_set_bytes(bytes);
        // and the line parser on whatever the bytes decode to, GBK or not
        (void)luvaro::parse_condition_set(luvaro::gbk_to_utf8(bytes));
    } catch (const luvaro::error&) {
    }
    return 0;
}
