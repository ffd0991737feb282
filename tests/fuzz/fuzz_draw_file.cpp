// The draw file reader (database/basedata<n>.rec): whole 248-byte records,
// a damaged tail kept aside, then the draws that do not fit the game set aside.
#include "fuzz_support.h"

#include "data/draw_file_check.h"
#include "data/draw_table.h"
#include "data/game_table.h"
#include "platform/errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& home = luvaro::fuzz::fuzz_home::get();
    home.clear();
    const std::string path = home.write("database/basedata0.rec", luvaro::fuzz::as_text(data, size));
    luvaro::t_s_dm table;
    table.SetFileName(path);
    try {
        if (!table.Open()) return 0;
        for (std::int32_t r = 1; r <= table.RecordCount(); ++r) {
            table.SetRecNo(r);
            (void)table.GetText();
        }
        luvaro::set_aside_foreign_draws(table, luvaro::digit_game("福彩3D"));
    } catch (const luvaro::error&) {
    }
    return 0;
}
