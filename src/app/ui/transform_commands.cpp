#include "app/ui/transform_commands.h"

#include <QAction>
#include <QDialog>
#include <QPointer>
#include <optional>

#include "analysis/ui/tf_zbpxz.h"
#include "app/ui/tf_main.h"
#include "dankill/dankill_schemes.h"
#include "dankill/ui/tf_tdsh.h"
#include "data/data_globals.h"
#include "data/ui/sound_player.h"
#include "data/working_history.h"
#include "forecast/ui/tf_bh.h"
#include "forecast/ui/tf_jgcl.h"
#include "platform/notifier.h"
#include "platform/step_point.h"
#include "platform/ui/tf_formwait.h"
#include "platform/ui/dialog_owner.h"
#include "shell/shell_globals.h"

namespace luvaro {

void install_transform_commands(Tf_main& main) {
    main.set_command("n_sjbh", [&main] { n_sjbhClick(main); });
    main.set_command("n_gqcl", [&main] { n_gqclClick(main); });
}

void close_indicator_view() {
    // the view reads the history these windows thin or transform
    if (f_zbpxz != nullptr) f_zbpxz->close();
}

void n_gqclClick(Tf_main& main) {
    // greyed while a transformation is in force, however the command is reached
    if (!main.data_kind_allows("n_gqcl")) return;
    close_indicator_view();
    play_click_sound();
    // (cleared when its owner, the main window, takes it along)
    static QPointer<Tf_jgcl> window;
    if (window == nullptr) window = new Tf_jgcl(dialog_owner());
    window->load_settings();
    window->FormShow();
    // 返回 opens the trend analysis on the thinned history; Esc and the close
    // box leave the page in front as it is.
    const bool returned = window->exec() == QDialog::Accepted;
    const wait_step wait{std::string("请稍候，正在配置中...")};
    main.BroadcastMessage(WM_DATACHANGED);
    if (returned) main.run_command("n_fxd");
    main.UpdateGameStatusText();
}

void transformed_history_replaced(Tf_main& main) {
    if (bh_style == 0) return;
    bh_style = 0;
    main.show_data_style(0);
}

void n_sjbhClick(Tf_main& main) {
    play_click_sound();
    close_indicator_view();
    // With a style in force the working history is the one it made (the whole
    // draw file, no interval processing, the forecast row kept): the window
    // opens on it. Otherwise the transformation starts from the whole history.
    if (bh_style == 0) {
        tcpdatainfotype& game = data_settings.games[current_game];
        const bool thinned = game.interval_style != 0;
        game.interval_style = 0;
        game.interval_period = 0;
        game.interval_offset = 0;
        prepare_working_data();
        // The windows behind the dialog show the whole history it starts from.
        if (thinned) {
            main.BroadcastMessage(WM_DATACHANGED);
            main.UpdateGameStatusText();
        }
    }

    // The window built on first use and its table filled as a step with
    // points between, ended before the window waits for the player.
    std::optional<wait_step> filling(std::in_place, std::string("请稍候，正在配置中..."));
    // (cleared when its owner, the main window, takes it along)
    static QPointer<Tf_bh> window;
    if (window == nullptr) window = new Tf_bh(dialog_owner());
    step_point();
    Tf_bh& d = *window;
    d.style_applied = [&main](int style) { main.show_data_style(style); };
    d.history_changed = [&main] { main.BroadcastMessage(WM_DATACHANGED); };
    // the dan search follows the formulas of the dan window's positionless dan panel
    // (the dan window reads its schemes when its page is first built: before
    // that, the table is read from the scheme files here)
    d.dan_formulas = [] {
        if (f_tdsh == nullptr || !f_tdsh->content_built()) {
            const std::string messages = load_main_schemes(current_game);
            if (!messages.empty()) notify(messages);
        }
        return hmtd_formulas;
    };
    d.FormShow();
    step_point();
    filling.reset();
    d.exec();
    const wait_step wait{std::string("请稍候，正在配置中...")};
    main.show_data_style(bh_style);
    main.BroadcastMessage(WM_DATACHANGED);
    main.run_command("n_fxd");
    main.UpdateGameStatusText();
}

}  // namespace luvaro
