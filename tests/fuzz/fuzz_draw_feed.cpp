// The drawsync feed answer: the list's newest entry made into the result line.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fetcher/draw_feed.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto entry = luvaro::drawsync::newest_entry(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!entry) return 0;
    (void)luvaro::drawsync::digits_of(entry->opencode);
    if (const auto issue = luvaro::drawsync::normalise_issue(entry->expect)) {
        (void)luvaro::drawsync::answer_for(*entry, 2024001, 255);
        (void)luvaro::drawsync::answer_for(*entry, 0, 8);
    }
    return 0;
}
