// The text codec: GBK bytes to UTF-8 and back, and cutting GBK on a
// character boundary.
#include "fuzz_support.h"

#include <cstdlib>

#include "platform/text_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = luvaro::fuzz::as_text(data, size);
    const std::string utf8 = luvaro::gbk_to_utf8(bytes);
    // Text that decoded without a replacement character encodes back as it was.
    if (utf8.find("\xEF\xBF\xBD") == std::string::npos && luvaro::utf8_to_gbk(utf8) != bytes) std::abort();
    (void)luvaro::utf8_to_gbk(bytes);  // the bytes taken as UTF-8, valid or not
    const std::size_t cut = size == 0 ? 0 : data[0] % (size + 1);
    if (luvaro::gbk_prefix_length(bytes, cut) > cut) std::abort();
    if (luvaro::gbk_truncate(bytes, cut).size() > cut) std::abort();
    if (luvaro::utf8_to_gbk_limited(bytes, cut).size() > cut) std::abort();
    (void)luvaro::gbk_byte_length(utf8);
    return 0;
}
