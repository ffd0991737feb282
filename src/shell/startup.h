#pragma once
// Start-up of the shared state, in its fixed order. The main window's create
// and show handlers run these; the steps that need a window are handed back to
// the window through start_up_window, so the order itself can be run and
// checked without one.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/notice.h"
#include "platform/folder_lock.h"
#include "platform/platform_globals.h"

namespace luvaro {

// The pictures read at start-up, relative to the program folder.
inline constexpr const char* ball_strip_files[5] = {"pic\\pic1.bmp", "pic\\pic2.bmp", "pic\\pic3.bmp", "pic\\pic4.bmp",
                                                    "pic\\pic5.bmp"};
inline constexpr const char* zbzs_bg_file = "pic\\zbzs_bg.bmp";
// Their cell sizes are in platform/platform_globals.h.

// Reads the five ball strips and the chart background. A picture that is
// missing or cannot be decoded becomes a white picture of its usual size, and
// all such pictures are reported together in one message; start-up goes on.
// Returns the relative names of the pictures that could not be read.
std::vector<std::string> load_start_up_pictures();

// Takes the program folder for this run. Holding its lock, the leftovers of
// an interrupted save are removed. When another program holds the lock, or a
// folder saves write into takes no new file, the run is read-only (nothing is
// written below the folder, the exit save is skipped); the user is told once.
folder_access take_program_folder();

inline constexpr const char* folder_in_use_text =
    "程序文件夹 %1 正被另一个 Luvaro 使用。\n本次以只读方式运行：可以查看和分析，但所做的改动不会保存。";
inline constexpr const char* lock_file_unusable_text =
    "锁文件 %1 不能使用：%2。程序文件夹本身可以写入；请退出本程序后删除或修好这个锁文件。\n本次以只读方式运行：可以查看和分析，但所做的改动不会保存。";
inline constexpr const char* folder_not_writable_text =
    "程序文件夹 %1 不能写入。\n本次以只读方式运行：可以查看和分析，但所做的改动不会保存。";

// The files the start reads and whether the program can run without them:
// only a needed file's damage stops the start. Every other file is told once
// (naming it and why) and the start goes on with its defaults. README's table
// of damaged stores says the same.
struct start_up_file {
    const char* file;  // below the program folder
    bool needed;
    const char* why;   // what it holds, and what the run does without it
};
inline constexpr start_up_file start_up_files[] = {
    {"database/cps.typ", true, "彩种表：没有它不知道有哪些彩种、每期开几个号；缺失时按程序自带的彩种表重建，损坏时不启动"},
    {"database/notice.ini", false, "公告与在线更新的地址：读不出时本次运行不取公告、不查更新"},
    {"save/datainfo.ini", false, "数据设置：读不出时用默认设置"},
    {"database/procinfo.ini", false, "程序版本号：读不出时用默认版本号"},
    {"database/basedata<N>.rec", false, "开奖数据：读不出时该彩种本次运行开奖历史为空，文件保持原样"},
};
// Runs read, the start's reading of file (a name of start_up_files): a
// needed file's fault goes on to stop the start; an optional one's is told
// once with what the run does, and the start goes on.
void start_up_read(const char* file, const std::function<void()>& read);

// The draw file of game index, database/basedata<index>.rec.
std::string game_history_file(int index);

// The current game's own state after its raw history was read, built at
// start-up and again by a game switch, in order: the working history (a
// damaged play-way setting is reported and the history stays as it stands),
// the game's alarm and chart files once they exist, the zone tables.
void build_current_game_state();

// The create handler's part without windows, in order: prediction colours;
// program folder and its lock; data settings and the installed version; operator
// dictionary; start values and the indicator view's default components;
// pictures; game table and the current game; the six draw tables with the raw
// history of the current game; the working history; the plan formula library,
// the zone tables and the cold/warm/hot settings.
void startup_create_state();

// What the show handler asks of the main window, in the order it asks.
class start_up_window {
public:
    virtual ~start_up_window() = default;
    virtual void reset_ticker() {}
    virtual void place_status_labels() {}
    virtual void maximise() {}
    virtual void create_module_windows() {}
    virtual void apply_skin() {}
    virtual void hide_tab_sheets() {}
    virtual void show_wait(const std::string& text) { (void)text; }
    // Fetches the notice text at address and hands the outcome to
    // notice_arrived. The main window does it on a worker thread and start-up
    // goes on meanwhile; this default fetches on the calling thread.
    virtual void start_notice_fetch(const std::string& address, long timeout_ms);
    virtual void notice_fetched() {}
    virtual void offer_file_update() {}
    virtual void enable_menu_items() {}
    virtual void update_game_status_text() {}
    virtual void apply_chart_settings() {}
    virtual void load_panel_settings() {}
    virtual void open_first_pages() {}
    virtual void start_draw_notice_timer(std::int32_t interval_ms) { (void)interval_ms; }
    virtual void open_start_page() {}
};

inline constexpr const char* configuring_text = "请稍候，正在配置中...";
// On two lines, broken at its comma: on such a screen the message box would
// break it itself just before its last character.
inline constexpr const char* low_resolution_text = "请将分辨率调至1024*768以上，\n否则某些页面不能完全显示";

// The start-up notice fetch has ended: a document (nothing when there was no
// address or the fetch failed) replaces the notice results; then the window
// takes them for its ticker and, with an update list, offers the file update.
void notice_arrived(start_up_window& window, std::optional<notice_document> doc);

// The show handler, in order: window steps, the start of the notice fetch
// between the two wait-window calls (its outcome arrives through
// notice_arrived, whenever the server answers), the working cursor on the
// newest period, menus and status,
// the working cursor 12 periods back, the resolution warning, the indicator
// collections, the broadcasts of WM_GAMECHANGED, WM_DATACHANGED and
// WM_SETTINGSLOADED, the first pages and the draw-notice timer.
void startup_show(start_up_window& window);

}  // namespace luvaro
