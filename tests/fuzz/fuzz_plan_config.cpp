// The chase-plan configuration file (*.ini) and the plan item list file: the
// item count is checked before items are made, every field is bounded.
#include "fuzz_support.h"

#include <cstdlib>

#include "forecast/chase_plans.h"
#include "platform/errors.h"
#include "platform/ini_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& home = luvaro::fuzz::fuzz_home::get();
    const std::string_view bytes = luvaro::fuzz::as_text(data, size);
    const std::string path = home.write("save/fuzz_plan.ini", bytes);
    try {
        const std::vector<luvaro::tzhgl_ssjh_item_data> items = luvaro::read_plan_config(luvaro::ini_file::load(path));
        if (items.size() > static_cast<std::size_t>(luvaro::ssjh_item_slots)) std::abort();
        // What was read writes and reads back to as many items.
        luvaro::ini_file again;
        luvaro::write_plan_config(again, items);
        if (luvaro::read_plan_config(luvaro::ini_file::from_text(again.text())).size() != items.size()) std::abort();
    } catch (const luvaro::error&) {
    }
    // The loader of 载入玩法计划配置: whole or refused.
    try {
        if (luvaro::load_plan_config_file(path).size() > static_cast<std::size_t>(luvaro::ssjh_item_slots)) std::abort();
    } catch (const luvaro::error&) {
    }
    const std::string list = home.write("save/fuzz_items.txt", bytes);
    if (const auto lines = luvaro::read_item_list_file(list))
        if (lines->size() > static_cast<std::size_t>(luvaro::ssjh_item_slots)) std::abort();
    return 0;
}
