#pragma once
// The main menu's data commands that exist: the game, the play way, the
// arrangement of the drawn numbers and the data update; with the main
// window's two hooks into the data-update dialog (closing it before a page
// command, its online update for the quick update).
namespace luvaro {

class Tf_main;

// Makes the commands of n_cpstyle, n_playway, n_perm_style, n_gxsjq (and
// of their twins in the game status menu), n_saveset, n_loadset, n_pltjq and
// n_jzcondsearch (极限条件搜索)
// and sets the hooks.
void install_data_commands(Tf_main& main);

// 保存用户配置: saves the current game's user files and the panel settings,
// then asks for a file (SaveDialog1) and packs the save folder into it.
void n_savesetClick();
// 载入用户配置: asks for a file (OpenDialog1), says what the pack replaces
// and what it leaves and asks to go on; saves what memory holds first, then
// restores the save folder from it, takes the game and the skin its settings
// name and reloads; a damaged or foreign file is reported and changes
// nothing.
void n_loadsetClick(Tf_main& main);
// 频率统计器: the number frequency counter, modal.
void n_pltjqClick();

// 彩种选择: saves the raw history (with the forecast record when it is empty),
// shows the game dialog and switches to the game chosen there; a cancelled
// dialog puts the game before back.
void n_cpstyleClick(Tf_main& main);
// 玩法设置: shows the play-way dialog on the current play way and, on OK,
// applies the play way chosen.
void n_playwayClick(Tf_main& main);
// 排列方式: shows the arrangement dialog and, on OK, applies the arrangement.
void n_perm_styleClick(Tf_main& main);
// 数据更新: shows the data-update dialog; when it closes the working history
// has been rebuilt and the module windows hear WM_DATACHANGED.
void n_gxsjqClick(Tf_main& main);

}  // namespace luvaro
