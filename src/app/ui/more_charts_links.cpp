/*
 * Plugs three callbacks into the window it is given; each runs later, when that window calls it.
 */
#include "app/ui/more_charts_links.h"

#include "analysis/analysis_globals.h"
#include "analysis/ui/series_view.h"
#include "analysis/ui/tf_zbpxz.h"
#include "combination/ui/tf_zbchoose.h"
#include "combination/ui/tf_zh.h"
#include "controls/ui/tf_moredb.h"
#include "platform/notifier.h"
#include "shell/shell_globals.h"

namespace luvaro {

void install_more_charts_links(Tf_moredb& window) {
    window.series_view = chart_series_modally;
    window.choose_indicator = [](std::string& code, std::string& name) {
        // Emptied first, so the caller's previous choice cannot survive a chooser that sets
        // nothing.
        code.clear();
        name.clear();
        return choose_any_indicator(code, name);
    };
    window.add_group_condition = [] {
        // Tested at call time, not at installation: without a builder the request does nothing.
        if (f_zh != nullptr) f_zh->addforselfcond();
    };
}

}  // namespace luvaro
