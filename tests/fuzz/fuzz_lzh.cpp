// The LZHUF decoder of packed skins: a size word and the stream.
#include "fuzz_support.h"

#include <span>

#include "platform/errors.h"
#include "skin/lzh.h"
#include "skin/skin_package.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        (void)luvaro::TSkinReader::Decompress(std::span<const std::uint8_t>(data, size));
    } catch (const luvaro::error&) {
    } catch (const luvaro::ElzhException&) {
    }
    return 0;
}
