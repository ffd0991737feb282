// The chase-plan store (save/zhgl_xml_file.xml).
#include "fuzz_support.h"

#include "shell/user_data_stores.h"

// Resets the stores and their paths before each input is written and loaded; nothing is caught, so
// an exception ends the run.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& home = luvaro::fuzz::fuzz_home::get();
    luvaro::reset_user_data_stores();
    luvaro::set_default_store_paths();
    home.write("save/zhgl_xml_file.xml", luvaro::fuzz::as_text(data, size));
    (void)luvaro::LoadPlanItems();
    return 0;
}
