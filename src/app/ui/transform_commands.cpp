#include "app/ui/transform_commands.h"

#include <QAction>
#include <QPointer>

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
    close_indicator_view();
    play_click_sound();
    // (cleared when its owner, the main window, takes it along)
    static QPointer<Tf_jgcl> window;
    if (window == nullptr) window = new Tf_jgcl(dialog_owner());
    window->load_settings();
    window->FormShow();
    window->exec();
    show_wait(std::string("请稍候，正在配置中..."));
    main.BroadcastMessage(WM_DATACHANGED);
    main.run_command("n_fxd");
    main.UpdateGameStatusText();
    show_wait(std::string());
}

void n_sjbhClick(Tf_main& main) {
    play_click_sound();
    close_indicator_view();
    // the transformation works on the whole history: no interval processing
    tcpdatainfotype& game = data_settings.games[current_game];
    game.interval_style = 0;
    game.interval_period = 0;
    game.interval_offset = 0;
    prepare_working_data();

    // (cleared when its owner, the main window, takes it along)
    static QPointer<Tf_bh> window;
    if (window == nullptr) window = new Tf_bh(dialog_owner());
    Tf_bh& d = *window;
    d.style_applied = [&main](int style) { main.show_data_style(style); };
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
    d.exec();
    main.show_data_style(bh_style);
    main.BroadcastMessage(WM_DATACHANGED);
    main.run_command("n_fxd");
    main.UpdateGameStatusText();
}

}  // namespace luvaro
