// The chart system (save/vergrid_p<nn>.vg), loaded whole and imported as a
// class file.
#include "fuzz_support.h"

#include "shell/chart_system.h"
#include "shell/user_data_stores.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& home = luvaro::fuzz::fuzz_home::get();
    luvaro::reset_user_data_stores();
    if (!luvaro::chart_system) luvaro::reset_chart_system();
    const std::string path = home.write("save/vergrid_p30.vg", luvaro::fuzz::as_text(data, size));
    (void)luvaro::LoadChartSystem(path);
    (void)luvaro::ImportChartClass(path);
    return 0;
}
