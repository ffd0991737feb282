// The draw import text (the data update dialog's 导入): GBK lines of an issue
// and numbers, appended to a history and replacing it.
#include "fuzz_support.h"

#include "data/draw_import.h"
#include "data/draw_table.h"
#include "platform/errors.h"
#include "platform/text_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& home = luvaro::fuzz::fuzz_home::get();
    const std::string text = luvaro::gbk_to_utf8(luvaro::fuzz::as_text(data, size));
    for (const auto mode : {luvaro::import_mode::append, luvaro::import_mode::replace}) {
        luvaro::t_s_dm raw;
        raw.SetFileName(home.path("database/import.rec"));
        raw.Edit();
        for (std::int32_t issue : {2024001, 2024002}) {
            raw.Append();
            raw.SetFieldValue(0, issue);
            for (int k = 1; k <= 3; ++k) raw.SetFieldValue(k, k + issue % 7);
        }
        try {
            (void)luvaro::import_draws(raw, text, mode);
            (void)luvaro::export_draws(raw);
        } catch (const luvaro::error&) {
        }
    }
    return 0;
}
