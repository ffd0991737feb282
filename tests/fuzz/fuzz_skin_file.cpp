// A packed skin file (skins/*.skn) as the skin source loads it: unpacked, the
// package's members listed, its description read with the bitmaps it names.
#include "fuzz_support.h"

#include "platform/errors.h"
#include "skin/lzh.h"
#include "skin/quick_ini.h"
#include "skin/skin_package.h"
#include "skin/skin_source.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    luvaro::fuzz::fuzz_home::get();
    try {
        luvaro::TSkinReader reader;
        std::string message;
        if (!reader.ReadPackage(luvaro::fuzz::as_text(data, size), message)) return 0;
        for (const std::string& name : reader.member_names()) (void)reader.GetFile(name);
        std::string ini_name;
        luvaro::TQuickIni ini;
        ini.LoadFromStream(reader.FindFile(".ini", ini_name));
        (void)luvaro::read_skin_description(ini, reader, luvaro::skin_data{});
    } catch (const luvaro::error&) {
    } catch (const luvaro::ElzhException&) {
    }
    return 0;
}
