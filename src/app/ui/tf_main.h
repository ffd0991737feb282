#pragma once
// Tf_main: the one main window. A main menu, a page control whose tabs host
// the module windows, a status bar with two links and a notice panel with a
// scrolling news ticker. Creating it builds the shared state of the program;
// showing it the first time embeds the module windows, broadcasts the first
// change messages and opens the first pages.
#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QTabWidget>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/background_job.h"
#include "platform/change_messages.h"
#include "platform/ui/tf_formwait.h"
#include "shell/page_road.h"
#include "shell/startup.h"
#include "shell/ticker.h"

namespace luvaro {

class module_window;
class draw_notice_driver;
class tf_inform;
class Tf_alarm;

// A label that works as a link: its colour changes and the cursor becomes a
// hand while the mouse is over it; a click emits clicked().
class link_label : public QLabel {
    Q_OBJECT
public:
    link_label(const QColor& normal, const QColor& hover, QWidget* parent);
    void set_normal_colour(const QColor& c);
    QColor colour() const;
    // The text as painted: whole when it fits, else cut with an ellipsis
    // (the whole text is then the label's tooltip).
    QString shown_text() const;

signals:
    void clicked();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    void paint_colour(const QColor& c);
    QColor normal_;
    QColor hover_;
};

// A ticker label: it paints one text at an offset that the ticker moves on
// every tick; a click opens the link of the item shown.
class ticker_label : public link_label {
    Q_OBJECT
public:
    using link_label::link_label;
    void draw(const ticker_draw& d);
    const ticker_draw& drawn() const { return drawn_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ticker_draw drawn_;
};

// What the status bar's quick update says while a transformation is in force.
inline constexpr const char* transformed_update_text =
    "当前是变换后的数据，不能更新开奖数据。请先在“数据变换荐杀”中把变换方式选回“原始数据”，再更新。";

// The main window: menus, tool bar, the module pages and the status bar with the newest draw.
class Tf_main final : public QMainWindow, public change_receiver, private start_up_window {
    Q_OBJECT
public:
    // Runs FormCreate: the shared state of the program is built when this
    // returns. Errors of the shared files propagate to the caller.
    explicit Tf_main(QWidget* parent = nullptr);
    ~Tf_main() override;

    // ---- menu
    QMenu* N1 = nullptr;  // 功能组件
    QMenu* N2 = nullptr;  // 数据维护
    QMenu* N7 = nullptr;  // 工具
    QMenu* n9 = nullptr;  // 帮助
    QMenu* pm1 = nullptr;            // 关闭当前页
    QMenu* pm_cpdatainfo = nullptr;  // the game status link's menu
    // The menu item named name (n_zh, N4, mi_close, n_cpdatainfo_playway ...);
    // null when there is none.
    QAction* item(std::string_view name) const;

    // Makes fn the command of menu item name (the whole command, its click
    // sound included) and enables the item once start-up has enabled its menu.
    // Items without a command stay disabled.
    void set_command(const std::string& name, std::function<void()> fn);
    bool has_command(const std::string& name) const;
    // Runs the command of item name, if it has one.
    void run_command(const std::string& name);

    // ---- pages
    QTabWidget* pagecontrol1 = nullptr;
    QWidget* tab_sheet(module_page page) const;
    module_window* module(module_page page) const;
    const page_road& pages() const { return road_; }
    // The common road of the module page commands.
    void show_module_page(module_page page);
    // The page show_module_page put in front, laid out with points between its long lists.
    void lay_out_shown_page(module_window& w);
    void mi_closeClick();

    // ---- status bar and notice panel
    QWidget* StatusBar2 = nullptr;
    link_label* l_status2_info1 = nullptr;  // the newest draw
    link_label* l_status2_info2 = nullptr;  // the game status
    QFrame* p_ad = nullptr;
    ticker_label* l_status_info1 = nullptr;  // ticker A
    ticker_label* l_status_info2 = nullptr;  // ticker B
    QTimer* Timer1 = nullptr;                // the ticker, 30 ms
    news_ticker ticker;
    void Timer1Timer();

    // ---- messages
    void BroadcastMessage(change_message message);
    void SendToChartViews(change_message message);
    void receive(change_message message) override;
    void OnDataChanged();
    void UpdateGameStatusText();
    // The caption names the game and whether its history is transformed, from
    // the start (the game-change message of the start-up) on.
    void show_data_caption(int style);
    // The caption, and a transformed history is neither updated nor thinned.
    void show_data_style(int style);
    // Whether the data in force lets the command of item name run.
    bool data_kind_allows(std::string_view name) const;

    // ---- alarms
    // The check at the newest period: fills the next slot of the alarm
    // history and the alarm window's list; the conditions that cannot be
    // computed are named in one message.
    void EvaluateAlarms();
    // Arms Timer_alarm with the alarm delay, as after every check.
    void arm_alarm_timer();
    void Timer_alarmTimer();
    QTimer* Timer_alarm = nullptr;  // one shot; off until a check arms it
    Tf_alarm* alarm_window() const { return alarm_; }
    void QuickOnlineUpdate();

    // Steps that belong to windows built elsewhere; empty until they exist.
    // close_update_dialog: the page commands first close the data-update
    // dialog when it is showing. online_update: the quick update first runs
    // the data-update dialog's online update, which calls its argument once
    // the update has ended (on the user-interface thread, without waiting).
    std::function<void()> close_update_dialog;
    std::function<void(std::function<void()>)> online_update;

    // True while the start-up notice fetch waits for the server.
    bool notice_fetch_pending() const { return notice_job_ != nullptr; }
    // True while a quick update waits for its online update.
    bool quick_update_running() const { return quick_update_running_; }

    // The draw notice, when the program has its notice window.
    void set_draw_notice(tf_inform* notice);
    draw_notice_driver* draw_notice() const { return draw_notice_; }

    bool form_shown() const { return form_shown_; }

    // Ends the run once the close was confirmed or an update installed; the
    // main block sets it (other top-level windows, such as the draw notice,
    // must not keep the run alive).
    std::function<void()> end_application;
    // True once the user files were saved for the end of the run (by the
    // online file update before it replaced files): the exit saves no more.
    bool exit_saved() const { return exit_saved_; }
    // The online file update dialog while it shows.
    class Tf_updatefile* update_dialog() const { return update_dialog_; }

protected:
    void showEvent(QShowEvent* event) override;
    // FormCloseQuery: the close goes on only when the user confirms.
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Remembers the size the user gives the window while it is not maximised.
    void resizeEvent(QResizeEvent* event) override;

private:
    // The start's 正在配置中, held between its two show_wait calls.
    std::unique_ptr<wait_step> startup_wait_;
    void FormCreate();
    void FormShow();
    void build_menus();
    void build_pages();
    void build_status_bars();
    void sync_tabs();
    void layout_status_bar();
    void layout_notice_panel();
    void enable_started_items();
    void finish_quick_update();
    // Gives the window its restored size and place (the user's size when
    // one was saved), which un-maximising returns to.
    void place_restored();
    void save_user_size();

    // start_up_window
    void reset_ticker() override;
    void place_status_labels() override;
    void maximise() override;
    void create_module_windows() override;
    void apply_skin() override;
    void hide_tab_sheets() override;
    void show_wait(const std::string& text) override;
    void start_notice_fetch(const std::string& address, long timeout_ms) override;
    void notice_fetched() override;
    void offer_file_update() override;
    void enable_menu_items() override;
    void update_game_status_text() override;
    void apply_chart_settings() override;
    void load_panel_settings() override;
    void open_first_pages() override;
    void start_draw_notice_timer(std::int32_t interval_ms) override;
    void open_start_page() override;

    std::map<std::string, QAction*, std::less<>> items_;
    std::map<std::string, std::function<void()>, std::less<>> commands_;
    std::map<module_page, QWidget*> sheets_;
    std::map<module_page, module_window*> modules_;
    page_road road_;
    bool menus_started_ = false;
    int data_style_ = 0;  // the transformation in force, as the caption shows it
    bool form_shown_ = false;
    bool syncing_tabs_ = false;
    bool tabs_deferred_ = false;  // open_first_pages: the tabs follow after the last page
    bool skin_applied_ = false;   // start-up sets the skin once, before the module windows
    draw_notice_driver* draw_notice_ = nullptr;
    Tf_alarm* alarm_ = nullptr;
    std::shared_ptr<job_ticket> notice_job_;
    bool quick_update_running_ = false;
    bool exit_saved_ = false;
    class Tf_updatefile* update_dialog_ = nullptr;
    // A drag on the border resizes many times: the size is saved once it rests.
    QTimer* size_saver_ = nullptr;
    QSize saved_size_;
};

// The main window; null while it does not exist. It clears the pointer when it is destroyed.
extern Tf_main* f_main;

}  // namespace luvaro
