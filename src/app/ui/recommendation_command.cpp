#include "app/ui/recommendation_command.h"

#include <QPointer>
#include <algorithm>
#include <vector>

#include "app/ui/tf_main.h"
#include "combination/combination_globals.h"
#include "combination/condition_door.h"
#include "combination/condition_tables.h"
#include "combination/result_list.h"
#include "combination/ui/tf_zh.h"
#include "data/data_globals.h"
#include "forecast/ui/tf_zntj.h"
#include "platform/notifier.h"

namespace luvaro {

void install_recommendation_command(Tf_main& main) {
    main.set_command("n_zntj", [&main] { n_zntjClick(main); });
}

void n_zntjClick(Tf_main& main) {
    if (combination_count != 0 && !confirm("进入智能推荐将清空rizu中的组号结果，现在是否进入智能推荐？", "选择")) return;
    // (cleared when its owner, the main window, takes it along)
    static QPointer<Tf_zntj> window;
    if (window == nullptr) window = new Tf_zntj(&main);
    window->exec();
    hand_recommendation_to_builder(*window);
    window->SaveSchemes();
}

void hand_recommendation_to_builder(const Tf_zntj& window) {
    if (f_zh == nullptr) return;
    f_zh->ensure_built();
    if (window.result_flag() == 1 && window.single_page_active()) {
        std::vector<combination_entry> bets;
        for (const zntj_bet& b : window.recommended_bets()) {
            combination_entry e{};
            for (int i = 0; i < position_count && i < 8; ++i) e[static_cast<std::size_t>(i)] = b.numbers[static_cast<std::size_t>(i)];
            bets.push_back(e);
        }
        if (publish_result_list(f_zh->builder(), bets)) {
            f_zh->show_new_result_list();
            notify("推荐结果已导出到超级组号的投注结果列表中。");
        }
        return;
    }
    // The rebuilt tables are not rizu's result.
    f_zh->n_zq_clearzhClick();
    if (window.result_flag() != 1) return;
    std::vector<std::uint8_t> numbers;
    for (std::int32_t v : window.recommended_numbers()) numbers.push_back(static_cast<std::uint8_t>(v));
    const std::int32_t hits[1] = {position_count};
    // Every bet inside the recommended numbers. A tail group compares last
    // digits, which on a game whose numbers reach 10 would also take 14 for
    // 04: there the numbers go over as a group of whole numbers.
    const bool whole_numbers = main_max > 9;
    if (whole_numbers) std::sort(numbers.begin(), numbers.end());
    const group_condition_input row{numbers, false, false, hits};
    take_group_condition(whole_numbers ? condition_list::number_groups : condition_list::tail_groups, row);
}

}  // namespace luvaro
