// The play-way list (save/cpplaywayset.cps).
#include "fuzz_support.h"

#include "platform/errors.h"
#include "shell/playway_list.h"

// Stores the input as the play-way list and loads it with argument 3; luvaro::error counts as a
// refusal, other exceptions escape.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& home = luvaro::fuzz::fuzz_home::get();
    home.write("save/cpplaywayset.cps", luvaro::fuzz::as_text(data, size));
    try {
        (void)luvaro::load_playway_list(3);
    } catch (const luvaro::error&) {
    }
    return 0;
}
