// The JPEG decoder (pic/runpic.jpg, start-up pictures).
#include "fuzz_support.h"

#include "platform/errors.h"
#include "platform/pictures.h"

// Reads the size from the header, then decodes the same bytes; a luvaro::error from the header
// skips the decoding.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        (void)luvaro::jpeg_header_size(luvaro::fuzz::as_text(data, size));
        (void)luvaro::decode_jpeg(luvaro::fuzz::as_text(data, size));
    } catch (const luvaro::error&) {
    }
    return 0;
}
