// The bet files 载入组号 of the chase plans reads: any file from the disk is
// refused with a message or gives bets of exactly the position count in
// digits.
#include "fuzz_support.h"

#include "forecast/chase_plans.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& home = luvaro::fuzz::fuzz_home::get();
    const std::string path = home.write("save/bets.txt", luvaro::fuzz::as_text(data, size));
    const int positions = static_cast<int>(size % 5) + 1;
    const auto bets = luvaro::read_plan_bet_file(path, positions);
    if (!bets) {
        if (bets.error().empty()) __builtin_trap();
        return 0;
    }
    for (const std::string& b : bets->bets) {
        if (static_cast<int>(b.size()) != positions) __builtin_trap();
        for (char c : b)
            if (c < '0' || c > '9') __builtin_trap();
    }
    return 0;
}
