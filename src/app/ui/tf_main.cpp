#include "app/ui/tf_main.h"

#include <QApplication>
#include <filesystem>
#include <QComboBox>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCursor>
#include <QEnterEvent>
#include <QFontMetrics>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolTip>
#include <QHelpEvent>
#include <QVBoxLayout>

#include "data/data_globals.h"
#include "platform/step_point.h"
#include "platform/ui/tf_formwait.h"
#include "platform/ui/combo_sizing.h"
#include "data/working_history.h"
#include "platform/errors.h"
#include "platform/folder_lock.h"
#include "platform/notifier.h"
#include "platform/ui/ui_job.h"
#include "shell/shell_globals.h"
#include "shell/status_text.h"
#include "shell/alarms.h"
#include "shell/file_update.h"
#include "shell/game_switch.h"
#include "platform/refused_files.h"
#include "combination/condition_set_file.h"
#include "shell/user_config.h"
#include "shell/window_placement.h"
#include "app/ui/tf_alarm.h"
#include "app/ui/tf_set.h"
#include "app/ui/transform_commands.h"
#include "trend/ui/distribution_page.h"
#include "trend/ui/tf_fxd.h"
#include "shell/ui/desktop_tools.h"
#include "shell/ui/draw_notice_driver.h"
#include "analysis/ui/tf_zbpx.h"
#include "analysis/ui/tf_zbpxz.h"
#include "combination/combination_globals.h"
#include "combination/ui/extend_links_page.h"
#include "combination/ui/result_list_tools.h"
#include "combination/ui/tf_zh.h"
#include "app/ui/module_windows.h"
#include "dankill/ui/tdsh_handover.h"
#include "app/ui/skin_commands.h"
#include "controls/ui/tf_moredb.h"
#include "app/ui/more_charts_links.h"
#include "data/ui/sound_player.h"
#include "shell/ui/tf_inform.h"
#include "shell/ui/tf_updatefile.h"

namespace luvaro {

Tf_main* f_main = nullptr;

namespace {

const QColor blue(0, 0, 255);
const QColor red(255, 0, 0);
const QColor maroon(128, 0, 0);
const QColor fuchsia(255, 0, 255);

// A module's tab controls ask for the room of the page in front only: a page
// behind does not widen the one shown, so that a list or a chart on a narrow
// page keeps its own scroll bar inside the window. (Pages built at first use
// come later: each new tab control is taken up when the module lays out.)
// Used by the modules of grids and charts whose pages differ much in width.
class front_page_sizing : public QObject {
public:
    explicit front_page_sizing(QScrollArea* area) : QObject(area), area_(area) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show)
            if (auto* w = qobject_cast<QWidget*>(watched)) take_up(w);
        return false;
    }

private:
    void take_up(QWidget* module) {
        // (a tab control made empty gets its pages later: it is sized again when they come)
        for (QTabWidget* tabs : module->findChildren<QTabWidget*>()) {
            const QVariant sized = tabs->property("front_page_sizing");
            if (sized.isValid() && sized.toInt() == tabs->count()) continue;
            if (!sized.isValid())
                QObject::connect(tabs, &QTabWidget::currentChanged, this, [this, tabs](int) { size_to_front(tabs); });
            tabs->setProperty("front_page_sizing", tabs->count());
            size_to_front(tabs);
        }
    }
    void size_to_front(QTabWidget* tabs) {
        for (int i = 0; i < tabs->count(); ++i) {
            QWidget* page = tabs->widget(i);
            const bool front = i == tabs->currentIndex();
            page->setSizePolicy(front ? QSizePolicy::Preferred : QSizePolicy::Ignored,
                                front ? QSizePolicy::Preferred : QSizePolicy::Ignored);
        }
        // The module takes its new size now, not a few turns of the event
        // loop later: the page shows laid out for its own room at once.
        // (a scroll area on the way, the module's own included, sizes its page anew)
        for (QWidget* w = tabs; w != nullptr && w != area_; w = w->parentWidget()) {
            w->updateGeometry();
            QWidget* viewport = w->parentWidget();
            auto* area = viewport != nullptr ? qobject_cast<QScrollArea*>(viewport->parentWidget()) : nullptr;
            if (area != nullptr && area->widget() == w) {
                QEvent request(QEvent::LayoutRequest);
                QCoreApplication::sendEvent(area, &request);
            }
        }
        // A page opens at its top left, whatever the page before was scrolled to.
        area_->horizontalScrollBar()->setValue(area_->horizontalScrollBar()->minimum());
        area_->verticalScrollBar()->setValue(area_->verticalScrollBar()->minimum());
    }
    QScrollArea* area_;
};

struct menu_entry {
    const char* name;
    const char* caption;  // "-" is a separator
    bool visible = true;
};

const menu_entry functions_menu[] = {
    {"n_zh", "rizu"},           {"N4", "-"},         {"n_fxd", "综合分析"},
    {"n_moredb", "更多图表"},   {"N6", "-"},         {"n_tjq", "统计区"},
    {"N11", "-"},               {"n_tdsh", "定胆杀号"}, {"n_sjbh", "数据变换荐杀"},
    {"n_zntj", "智能推荐"},     {"n_predict", "预测集锦"}, {"n_zhgl", "追号攻略"},
    {"N10", "-"},               {"n_jzcondsearch", "极限条件搜索"},
};
const menu_entry data_menu[] = {
    {"n_cpstyle", "彩种选择"}, {"n_playway", "玩法设置"},   {"N5", "-"},          {"n_gxsjq", "数据更新"},
    {"N13", "-"},              {"n_set", "设置"},           {"N3", "-"},          {"n_zbpx", "指标管理"},
    {"N8", "-"},               {"n_gqcl", "隔期处理"},      {"n_perm_style", "排列方式"}, {"N12", "-"},
    {"n_saveset", "保存用户配置"}, {"n_loadset", "载入用户配置"},
};
const menu_entry tools_menu[] = {
    {"n_jsq", "计算器"},           {"n_jsb", "记事本"}, {"n_pltjq", "频率统计器"}, {"N14", "-"},
    {"n_ggroll", "允许广告滚动"},  {"N15", "-"},        {"n_changeskin", "改变皮肤"},  {"N16", "载入皮肤", false},
    {"n_forbiddenskin", "精简版皮肤"},
};
const menu_entry help_menu[] = {{"n_help", "帮助主题"}};

// The game status link's menu runs the main-menu commands of the same caption.
const std::pair<const char*, const char*> game_status_menu[] = {{"n_cpdatainfo_cpstyle", "n_cpstyle"},
                                                                {"n_cpdatainfo_playway", "n_playway"},
                                                                {"n_cpdatainfo_gqcl", "n_gqcl"},
                                                                {"n_cpdatainfo_perm", "n_perm_style"}};

// The items start-up enables (the form holds them disabled until then).
const char* const started_items[] = {"n_zh",    "n_tdsh",  "n_zbpx",         "n_fxd",      "n_moredb",   "n_gqcl",
                                     "n_sjbh",  "n_loadset", "n_jzcondsearch", "n_zntj",    "n_predict",  "n_zhgl",
                                     "n_tjq",   "n_cpstyle", "n_playway",      "n_gxsjq",   "n_set",      "n_perm_style",
                                     "n_saveset"};

// The first pages, in the order their tabs appear.
const char* const first_pages[] = {"n_zhgl", "n_predict", "n_tdsh", "n_fxd", "n_zh", "n_set", "n_tjq"};


bool started_item(std::string_view name) {
    for (const char* s : started_items)
        if (name == s) return true;
    return false;
}

QFont link_font(QFont f) {
    f.setBold(true);
    f.setUnderline(true);
    return f;
}

}  // namespace

// ---------------------------------------------------------------- link labels

link_label::link_label(const QColor& normal, const QColor& hover, QWidget* parent)
    : QLabel(parent), normal_(normal), hover_(hover) {
    paint_colour(normal_);
}

void link_label::set_normal_colour(const QColor& c) {
    normal_ = c;
    if (!underMouse()) paint_colour(c);
}

QColor link_label::colour() const { return palette().color(QPalette::WindowText); }

void link_label::paint_colour(const QColor& c) {
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, c);
    setPalette(pal);
}

void link_label::enterEvent(QEnterEvent* event) {
    paint_colour(hover_);
    setCursor(Qt::PointingHandCursor);
    QLabel::enterEvent(event);
}

void link_label::leaveEvent(QEvent* event) {
    paint_colour(normal_);
    unsetCursor();
    QLabel::leaveEvent(event);
}

void link_label::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
}

QString link_label::shown_text() const {
    return QFontMetrics(font()).elidedText(text(), Qt::ElideRight, contentsRect().width());
}

void link_label::paintEvent(QPaintEvent* event) {
    const QString shown = shown_text();
    if (shown == text()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter p(this);
    p.setFont(font());
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(contentsRect(), static_cast<int>(alignment()), shown);
}

bool link_label::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        // Only a text cut short offers the whole of itself.
        const auto* help = static_cast<QHelpEvent*>(event);
        if (shown_text() != text())
            QToolTip::showText(help->globalPos(), text(), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QLabel::event(event);
}

void ticker_label::draw(const ticker_draw& d) {
    drawn_ = d;
    update();
}

void ticker_label::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setFont(font());
    p.setPen(colour());
    const QString text = QString::fromStdString(drawn_.text);
    const int width = QFontMetrics(font()).horizontalAdvance(text) + 2;
    p.drawText(QRect(drawn_.x, drawn_.y, width, QFontMetrics(font()).height()), Qt::AlignLeft | Qt::AlignTop, text);
}

// ---------------------------------------------------------------- creation

Tf_main::Tf_main(QWidget* parent) : QMainWindow(parent) {
    setObjectName("f_main");
    setWindowTitle("Luvaro");
    build_menus();
    build_pages();
    build_status_bars();
    Timer_alarm = new QTimer(this);
    Timer_alarm->setObjectName("Timer_alarm");
    Timer_alarm->setInterval(10000);
    connect(Timer_alarm, &QTimer::timeout, this, &Tf_main::Timer_alarmTimer);
    FormCreate();
    // The game is known now: the title names it before any start-up message.
    if (!game_table[current_game].name.empty()) show_data_caption(0);
    size_saver_ = new QTimer(this);
    size_saver_->setSingleShot(true);
    size_saver_->setInterval(500);
    connect(size_saver_, &QTimer::timeout, this, &Tf_main::save_user_size);
    place_restored();
    alarm_ = new Tf_alarm(this);
    // Only a window whose shared state was built hears the change messages.
    f_main = this;
    // The lower windows reach the windows above them through these hooks.
    open_trend_analysis = [this] { run_command("n_fxd"); };
    show_combination_builder = [this] { run_command("n_zh"); };
    // The builder's conditions, to be restored by 载入上次退出前的过滤条件:
    // saved at exit with the other stores, so that its question names them
    // when they cannot be.
    save_exit_condition_set = [] {
        // a place the start could not read was told then, and is left as it is
        std::error_code ec;
        const std::string file = exit_set_file();
        if (file_refused(file) && !std::filesystem::is_regular_file(file, ec)) return;
        if (f_zh != nullptr && !read_only()) f_zh->SaveExitConditionSet();
    };
    hand_formula_conditions_to_builder();
    show_filter_charts_in_analysis_view();
    change_broadcast.attach(receiver_slot::main, this);
}

Tf_main::~Tf_main() {
    // A notice still on its way is dropped: nothing reaches a window going away.
    if (notice_job_) notice_job_->abandon();
    Timer1->stop();
    Timer_alarm->stop();
    // The module windows are children and go with this window; they leave
    // the broadcast first so that nothing reaches a window being destroyed.
    change_broadcast.clear();
    if (f_main == this) {
        f_main = nullptr;
        open_trend_analysis = nullptr;
        show_combination_builder = nullptr;
        save_exit_condition_set = nullptr;
    }
}

void Tf_main::build_menus() {
    auto add_menu = [this](const char* object_name, const char* caption, auto& entries) {
        QMenu* m = menuBar()->addMenu(QString::fromUtf8(caption));
        m->setObjectName(object_name);
        for (const menu_entry& e : entries) {
            QAction* a = nullptr;
            if (std::string_view(e.caption) == "-") {
                a = m->addSeparator();
            } else {
                a = m->addAction(QString::fromUtf8(e.caption));
                a->setEnabled(false);
                const std::string name = e.name;
                connect(a, &QAction::triggered, this, [this, name] { run_command(name); });
            }
            a->setObjectName(e.name);
            a->setVisible(e.visible);
            items_[e.name] = a;
        }
        return m;
    };
    N1 = add_menu("N1", "功能组件", functions_menu);
    N2 = add_menu("N2", "数据维护", data_menu);
    N7 = add_menu("N7", "工具", tools_menu);
    n9 = add_menu("n9", "帮助", help_menu);

    QAction* roll = items_.at("n_ggroll");
    roll->setCheckable(true);
    roll->setChecked(true);

    pm1 = new QMenu(this);
    pm1->setObjectName("pm1");
    QAction* close = pm1->addAction("关闭当前页");
    close->setObjectName("mi_close");
    items_["mi_close"] = close;
    connect(close, &QAction::triggered, this, &Tf_main::mi_closeClick);

    pm_cpdatainfo = new QMenu(this);
    pm_cpdatainfo->setObjectName("pm_cpdatainfo");
    for (const auto& [name, main_item] : game_status_menu) {
        QAction* a = pm_cpdatainfo->addAction(items_.at(main_item)->text());
        a->setObjectName(name);
        a->setEnabled(false);
        const std::string target = main_item;
        connect(a, &QAction::triggered, this, [this, target] { run_command(target); });
        items_[name] = a;
    }

    // The commands that exist. The others (dialogs still to be built) keep
    // their items disabled.
    for (const auto& s : tab_sheets()) {
        if (s.menu_item.empty()) continue;
        const module_page page = s.page;
        commands_[std::string(s.menu_item)] = [this, page] { show_module_page(page); };
    }
    commands_["n_jsq"] = [] {
        play_click_sound();
        open_calculator();
    };
    commands_["n_jsb"] = [] {
        play_click_sound();
        open_text_editor();
    };
    commands_["n_help"] = [] {
        play_click_sound();
        open_help();
    };
    commands_["n_ggroll"] = [this] {
        // The item's own click has already inverted the check mark.
        if (items_.at("n_ggroll")->isChecked())
            Timer1->start();
        else
            Timer1->stop();
    };
    // The tools menu is usable from the start.
    for (const menu_entry& e : tools_menu)
        if (commands_.contains(e.name)) items_.at(e.name)->setEnabled(true);
    for (const menu_entry& e : help_menu)
        if (commands_.contains(e.name)) items_.at(e.name)->setEnabled(true);
}

void Tf_main::build_pages() {
    pagecontrol1 = new QTabWidget(this);
    pagecontrol1->setObjectName("pagecontrol1");
    pagecontrol1->setDocumentMode(true);
    pagecontrol1->tabBar()->installEventFilter(this);
    for (const auto& s : tab_sheets()) {
        auto* sheet = new QWidget(pagecontrol1);
        sheet->setObjectName(QString::fromUtf8(s.sheet.data(), static_cast<int>(s.sheet.size())));
        auto* layout = new QVBoxLayout(sheet);
        layout->setContentsMargins(0, 0, 0, 0);
        sheet->hide();
        sheets_[s.page] = sheet;
    }
    connect(pagecontrol1, &QTabWidget::currentChanged, this, [this](int index) {
        if (syncing_tabs_ || index < 0) return;
        QWidget* w = pagecontrol1->widget(index);
        for (const auto& [page, sheet] : sheets_)
            if (sheet == w) road_.activate(page);
    });

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(pagecontrol1, 1);
    p_ad = new QFrame(central);
    p_ad->setObjectName("p_ad");
    p_ad->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    p_ad->setFixedHeight(19);
    p_ad->installEventFilter(this);
    layout->addWidget(p_ad);
    StatusBar2 = new QWidget(central);
    StatusBar2->setObjectName("StatusBar2");
    StatusBar2->setFixedHeight(22);
    StatusBar2->installEventFilter(this);
    layout->addWidget(StatusBar2);
    setCentralWidget(central);
    // The widest pages need more than a small screen has: they are cut off
    // at the window's edge rather than pushing the window, its caption
    // buttons with it, past the screen when they first show.
    QMainWindow::layout()->setSizeConstraint(QLayout::SetNoConstraint);
}

void Tf_main::build_status_bars() {
    l_status2_info1 = new link_label(blue, red, StatusBar2);
    l_status2_info1->setObjectName("l_status2_info1");
    l_status2_info2 = new link_label(maroon, fuchsia, StatusBar2);
    l_status2_info2->setObjectName("l_status2_info2");
    l_status_info1 = new ticker_label(blue, red, p_ad);
    l_status_info1->setObjectName("l_status_info1");
    l_status_info2 = new ticker_label(palette().color(QPalette::WindowText), fuchsia, p_ad);
    l_status_info2->setObjectName("l_status_info2");
    // Ticker B has no place of its own in the window's layout; it keeps
    // turning, unseen, so that its list behaves as in the notice.
    l_status_info2->hide();
    l_status_info2->installEventFilter(this);
    for (QLabel* l : {static_cast<QLabel*>(l_status2_info1), static_cast<QLabel*>(l_status2_info2),
                      static_cast<QLabel*>(l_status_info1), static_cast<QLabel*>(l_status_info2)})
        l->setFont(link_font(l->font()));

    connect(l_status2_info1, &link_label::clicked, this, &Tf_main::QuickOnlineUpdate);
    connect(l_status2_info2, &link_label::clicked, this, [this] { pm_cpdatainfo->popup(QCursor::pos()); });
    connect(l_status_info1, &link_label::clicked, this, [this] {
        if (!ticker.list_a.items.empty()) open_notice_link(ticker.list_a.current_item().link);
    });
    connect(l_status_info2, &link_label::clicked, this, [this] {
        if (!ticker.list_b.items.empty()) open_notice_link(ticker.list_b.current_item().link);
    });

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(30);
    connect(Timer1, &QTimer::timeout, this, &Tf_main::Timer1Timer);
}

void Tf_main::FormCreate() {
    road_.reset();
    startup_create_state();
    move(0, 0);
    if (const QScreen* s = QApplication::primaryScreen()) {
        screen_width = s->geometry().width();
        screen_height = s->geometry().height();
    }
}

void Tf_main::place_restored() {
    const QScreen* screen = QApplication::primaryScreen();
    if (screen == nullptr) return;
    const QRect free = screen->availableGeometry();
    const std::optional<window_extent> user = LoadMainWindowSize();
    if (user) saved_size_ = QSize(user->width, user->height);
    // The desktop's caption and borders are not known before the window
    // first shows: room is left for a usual frame.
    const screen_rect box = restored_main_window(user, {free.x(), free.y(), free.width(), free.height()}, {16, 40});
    // The least size holds at all times, whatever the user drags (the skin's
    // frame sizes the window within it too), as far as the free area has room.
    setMinimumSize(std::min(main_window_least.width, std::max(free.width() - 16, 1)),
                   std::min(main_window_least.height, std::max(free.height() - 40, 1)));
    resize(box.w, box.h);
    move(box.x, box.y);
}

void Tf_main::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (!form_shown_ || !isVisible() ||
        (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)))
        return;
    size_saver_->start();
}

void Tf_main::save_user_size() {
    size_saver_->stop();
    if (size() == saved_size_ || isMaximized() || isMinimized() || isFullScreen()) return;
    saved_size_ = size();
    SaveMainWindowSize({width(), height()});
}

void Tf_main::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!form_shown_) {
        form_shown_ = true;
        FormShow();
    }
}

void Tf_main::FormShow() { startup_show(*this); }

void Tf_main::closeEvent(QCloseEvent* event) {
    // The question saves what it can before it asks, so that what it names
    // is only what the player would lose.
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    exit_saved_ = true;
    event->accept();
    if (size_saver_->isActive()) save_user_size();
    if (end_application) end_application();
}

// ---------------------------------------------------------------- start-up steps

void Tf_main::reset_ticker() { ticker.reset(); }

void Tf_main::place_status_labels() {
    l_status_info1->set_normal_colour(blue);
    l_status_info1->show();
    l_status2_info1->set_normal_colour(blue);
    l_status2_info1->show();
    l_status2_info2->set_normal_colour(maroon);
    l_status2_info2->show();
    layout_status_bar();
}

void Tf_main::maximise() { setWindowState(windowState() | Qt::WindowMaximized); }

void Tf_main::create_module_windows() {
    // Setting a style on the application polishes and lays out again every
    // widget that exists (a combo box's list over all its items): the skin is
    // set before the module windows exist, so that they are built in it once.
    apply_skin();
    auto embed = [this](module_page page, module_window* w, receiver_slot slot, bool front_sized = false) {
        QWidget* sheet = sheets_.at(page);
        // A page that needs more room than the window has scrolls in its
        // sheet, rather than squeezing its captions and numbers or running
        // past the window's edge.
        auto* scroller = new QScrollArea(sheet);
        scroller->setObjectName(sheet->objectName() + "_scroll");
        scroller->setFrameShape(QFrame::NoFrame);
        scroller->setWidgetResizable(true);
        scroller->setWidget(w);
        if (front_sized) w->installEventFilter(new front_page_sizing(scroller));
        sheet->layout()->addWidget(scroller);
        modules_[page] = w;
        w->attach_to(slot);
    };
    embed(module_page::set, new Tf_set(nullptr), receiver_slot::set);
    embed(module_page::zbpx, new Tf_zbpx(nullptr), receiver_slot::zbpx);
    // The trend pages are not in front at start either: they wait until the
    // page first shows or a link of the builder opens one of them.
    auto* fxd = new Tf_fxd(nullptr, Tf_fxd::build_time::first_use);
    embed(module_page::fxd, fxd, receiver_slot::fxd, true);
    // 冷热设置 of 分布图 asks through the settings' dialog.
    fxd->when_built([](Tf_fxd& built) {
        built.fbd_page->ask_cold_hot = [](const cold_hot_triple& now) -> std::optional<cold_hot_triple> {
            Tf_coldhotset& d = coldhot_dialog();
            d.setWindowTitle(QStringLiteral("冷热号设置"));
            d.set_values(now, position_count);  // every position's number counts
            if (d.exec() != QDialog::Accepted) return std::nullopt;
            return d.values;
        };
    });
    if (f_zbpxz != nullptr) f_zbpxz->value_column = 10;
    auto* moredb = new Tf_moredb(nullptr, Tf_moredb::build_time::first_use);
    install_more_charts_links(*moredb);
    embed(module_page::moredb, moredb, receiver_slot::moredb, true);
    embed(module_page::tjq, new Tf_tjq(nullptr), receiver_slot::tjq);
    // rizu and 定胆杀号 are not in front at start: their pages wait until they first show.
    auto* zh = new Tf_zh(nullptr, Tf_zh::build_time::first_use);
    zh->when_built([](Tf_zh& built) { install_result_list_tools(built); });
    embed(module_page::zh, zh, receiver_slot::zh, true);
    embed(module_page::tdsh, new Tf_tdsh(nullptr, Tf_tdsh::build_time::first_use), receiver_slot::tdsh, true);
    embed(module_page::predict, new Tf_predict(nullptr), receiver_slot::predict, true);
    embed(module_page::zhgl, new Tf_zhgl(nullptr), receiver_slot::zhgl);
}

void Tf_main::apply_skin() {
    if (skin_applied_) return;
    skin_applied_ = true;
    skin_at_start_up();
}

void Tf_main::hide_tab_sheets() {
    road_.reset();
    sync_tabs();
}

void Tf_main::show_wait(const std::string& text) {
    startup_wait_.reset();
    if (!text.empty()) startup_wait_ = std::make_unique<wait_step>(text);
}

void Tf_main::start_notice_fetch(const std::string& address, long timeout_ms) {
    if (address.empty()) {
        notice_arrived(*this, std::nullopt);
        return;
    }
    notice_job_ = run_off_ui_thread<std::optional<notice_document>>(
        this, [address, timeout_ms] { return download_notice(address, timeout_ms); },
        [this](std::optional<notice_document> doc) {
            notice_job_.reset();
            notice_arrived(*this, std::move(doc));
        });
}

void Tf_main::notice_fetched() {
    auto copy = [](const tnoticeinfo& from, ticker_list& to) {
        to.items.clear();
        for (std::int32_t i = 1; i <= from.item_count && i <= notice_max_items; ++i)
            to.items.push_back({from.item(i).title, from.item(i).link});
        to.current = from.current_item;
    };
    copy(notice_news1, ticker.list_a);
    copy(notice_news2, ticker.list_b);
}

void Tf_main::offer_file_update() {
    // The update writes below the program folder, and fetches only from the
    // address this installation names.
    if (update_address.empty() || read_only() || update_dialog_ != nullptr) return;
    if (!UpdateAvailable(notice_update_list, proc_bbh)) return;
    Tf_updatefile dialog(notice_update_list, update_address, this);
    dialog.open_file = [](const std::string& path) { open_link(QString::fromStdString(path)); };
    dialog.save_user_files = [this] {
        exit_saved_ = true;
        try {
            save_game_on_exit();
        } catch (const error& e) {
            notify(e.what());
        }
    };
    dialog.end_application = [this] {
        if (end_application) end_application();
    };
    update_dialog_ = &dialog;
    dialog.exec();
    update_dialog_ = nullptr;
}

void Tf_main::enable_menu_items() {
    menus_started_ = true;
    enable_started_items();
}

void Tf_main::enable_started_items() {
    for (const char* name : started_items) {
        QAction* a = items_.at(name);
        a->setEnabled(commands_.contains(name) && data_kind_allows(name));
    }
    // the status bar's menu runs the same commands: it offers what the main menu offers
    for (const auto& [name, main_item] : game_status_menu) items_.at(name)->setEnabled(items_.at(main_item)->isEnabled());
}

bool Tf_main::data_kind_allows(std::string_view name) const {
    // a transformed history is neither updated nor thinned until it is untransformed again
    if (name == "n_gxsjq" || name == "n_gqcl") return data_style_ == 0;
    return true;
}

void Tf_main::update_game_status_text() { UpdateGameStatusText(); }

void Tf_main::apply_chart_settings() { ApplyChartSettings(); }
void Tf_main::load_panel_settings() {
    LoadPanelSettings();
    // The dan and kill window was built before the settings were read.
    if (f_tdsh != nullptr) f_tdsh->apply_panel_settings();
}

void Tf_main::open_first_pages() {
    // Each command would bring its page to the front in turn, so that every
    // page were laid out and shown once although only the chase page stays in
    // front: the tabs are put in place once, after the last command, and the
    // other pages are built on the screen when the user first turns to them.
    // The long lists of pages behind the front one are measured when each
    // first shows, not every time the tabs are laid out.
    for (const auto& [page, w] : modules_) size_long_combos_when_shown(w);
    tabs_deferred_ = true;
    for (const char* name : first_pages) run_command(name);
    tabs_deferred_ = false;
    road_.activate(module_page::zhgl);
    sync_tabs();
}

void Tf_main::start_draw_notice_timer(std::int32_t interval_ms) {
    if (draw_notice_ != nullptr) draw_notice_->apply_settings(true, interval_ms);
}

// The start page of the notice needs no window of its own here: the program
// uses no browser control, so there is nothing to open.
void Tf_main::open_start_page() {}

// ---------------------------------------------------------------- commands

QAction* Tf_main::item(std::string_view name) const {
    const auto it = items_.find(name);
    return it == items_.end() ? nullptr : it->second;
}

void Tf_main::set_command(const std::string& name, std::function<void()> fn) {
    commands_[name] = std::move(fn);
    QAction* a = item(name);
    if (a == nullptr) return;
    if (started_item(name)) {
        if (menus_started_) enable_started_items();
    } else {
        a->setEnabled(true);
    }
}

bool Tf_main::has_command(const std::string& name) const { return commands_.contains(name); }

void Tf_main::run_command(const std::string& name) {
    const auto it = commands_.find(name);
    if (it == commands_.end()) return;
    try {
        it->second();
    } catch (const std::exception& e) {
        notify(e.what());
    }
}

// ---------------------------------------------------------------- pages

QWidget* Tf_main::tab_sheet(module_page page) const {
    const auto it = sheets_.find(page);
    return it == sheets_.end() ? nullptr : it->second;
}

module_window* Tf_main::module(module_page page) const {
    const auto it = modules_.find(page);
    return it == modules_.end() ? nullptr : it->second;
}

void Tf_main::show_module_page(module_page page) {
    const tab_sheet_info& info = luvaro::tab_sheet(page);
    if (info.closes_update_dialog && close_update_dialog) close_update_dialog();
    const wait_step wait{std::string(configuring_text)};
    if (info.drops_forecast) drop_forecast_record(working_draw_data);
    if (module_window* w = module(page)) {
        // A window that left its pages for later builds them here, where its
        // step may look in between them, not in its show, where it may not.
        // The first pages at start stay behind and wait.
        if (!tabs_deferred_) {
            w->build_before_showing();
            step_point();
        }
        w->show();
    }
    if (info.sound_before_visible) play_click_sound();
    road_.show(page);
    if (!tabs_deferred_) sync_tabs();
    if (!info.sound_before_visible) play_click_sound();
    if (module_window* w = module(page); w != nullptr && !tabs_deferred_) lay_out_shown_page(*w);
}

void Tf_main::lay_out_shown_page(module_window& w) {
    // The long lists of the page just put in front measure their items
    // (thousands of issues) here, one list at a time, where its step may look
    // in between them, not all in the one layout pass after the step; each
    // keeps what it measured for that pass.
    step_point();
    for (QComboBox* box : w.findChildren<QComboBox*>()) {
        if (box->count() < long_combo_items || !box->isVisible()) continue;
        (void)box->sizeHint();
        step_point();
    }
}

void Tf_main::mi_closeClick() {
    if (road_.close_active()) sync_tabs();
}

void Tf_main::sync_tabs() {
    syncing_tabs_ = true;
    const auto& visible = road_.visible();
    bool same = pagecontrol1->count() == static_cast<int>(visible.size());
    for (std::size_t i = 0; same && i < visible.size(); ++i)
        same = pagecontrol1->widget(static_cast<int>(i)) == sheets_.at(visible[i]);
    if (!same) {
        // Only the page in front shows on the way: a sheet the page control
        // made current as the tabs changed would show its window, which
        // builds what it left for its first showing.
        const auto active = road_.active();
        QWidget* front = active ? sheets_.at(*active) : nullptr;
        const auto insert = [this](int at, module_page p) {
            const auto caption = luvaro::tab_sheet(p).caption;
            pagecontrol1->insertTab(at, sheets_.at(p),
                                    QString::fromUtf8(caption.data(), static_cast<int>(caption.size())));
        };
        if (front != nullptr) {
            if (pagecontrol1->indexOf(front) < 0) insert(pagecontrol1->count(), *active);
            pagecontrol1->setCurrentWidget(front);
        }
        // Tabs other than the current one come and go without a sheet
        // showing; the current one is never moved (moving it shows another).
        for (int i = pagecontrol1->count() - 1; i >= 0; --i)
            if (pagecontrol1->widget(i) != front) pagecontrol1->removeTab(i);
        for (std::size_t i = 0; i < visible.size(); ++i)
            if (sheets_.at(visible[i]) != front) insert(static_cast<int>(i), visible[i]);
        // A sheet taken off the page control stays alive, hidden.
        for (const auto& [page, sheet] : sheets_)
            if (!road_.is_visible(page)) sheet->hide();
    }
    if (const auto active = road_.active()) pagecontrol1->setCurrentWidget(sheets_.at(*active));
    syncing_tabs_ = false;
}

// ---------------------------------------------------------------- status bar and ticker

void Tf_main::layout_status_bar() {
    const int w = StatusBar2->width();
    const int h = StatusBar2->height();
    // The two links share the bar by what their texts need, not by halves:
    // a short game status leaves the newest draw room for its blue. Only
    // when both are long does each keep at least half.
    const int avail = std::max(0, w - 12);  // 4 before the first, 8 between
    const auto need = [](const link_label* l) {
        return QFontMetrics(l->font()).horizontalAdvance(l->text()) + l->margin() * 2 + 2;
    };
    const int need1 = need(l_status2_info1);
    const int need2 = need(l_status2_info2);
    const int half = avail / 2;
    const int width2 = need2 <= half ? need2 : need1 <= half ? avail - need1 : avail - half;
    l_status2_info1->setGeometry(4, 4, avail - width2, std::max(0, h - 2));
    l_status2_info2->setGeometry(w - width2, 4, width2, std::max(0, h - 2));
}

void Tf_main::layout_notice_panel() {
    Timer1->stop();
    l_status_info1->setGeometry(4, 4, std::max(0, p_ad->width() - 4), std::max(0, p_ad->height() - 2));
    ticker.layout_a(l_status_info1->height());
    l_status_info2->setGeometry(4, 4, std::max(0, p_ad->width() - 4), std::max(0, p_ad->height() - 2));
    // A new layout restarts the ticker, unless the user switched it off.
    if (items_.at("n_ggroll")->isChecked()) Timer1->start();
}

void Tf_main::Timer1Timer() {
    const QFontMetrics fm(l_status_info1->font());
    ticker_metrics a{l_status_info1->width(), l_status_info1->height(),
                     [&fm](const std::string& t) { return fm.horizontalAdvance(QString::fromStdString(t)); },
                     fm.height()};
    l_status_info1->draw(ticker.tick_a(a));
    const QFontMetrics fm2(l_status_info2->font());
    ticker_metrics b{l_status_info2->width(), l_status_info2->height(),
                     [&fm2](const std::string& t) { return fm2.horizontalAdvance(QString::fromStdString(t)); },
                     fm2.height()};
    l_status_info2->draw(ticker.tick_b(b));
}

bool Tf_main::eventFilter(QObject* watched, QEvent* event) {
    if (watched == StatusBar2 && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)) {
        // LayoutRequest: a link's text changed, and with it what it needs.
        layout_status_bar();
    } else if (watched == p_ad && event->type() == QEvent::Resize) {
        layout_notice_panel();
    } else if (watched == l_status_info2 && event->type() == QEvent::Leave) {
        l_status_info2->set_normal_colour(maroon);
    } else if (watched == pagecontrol1->tabBar() && event->type() == QEvent::MouseButtonPress) {
        // Only a tab offers to close its page: a right click inside a page
        // (a chart that leaves the press to its parent) opens the page's own
        // menu and must not be covered by this one.
        auto* me = static_cast<QMouseEvent*>(event);
        const QPoint at = me->position().toPoint();
        if (me->button() == Qt::RightButton && pagecontrol1->tabBar()->tabAt(at) >= 0) {
            pm1->popup(pagecontrol1->tabBar()->mapToGlobal(at) + QPoint(5, 0));
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------- messages

void Tf_main::BroadcastMessage(change_message message) { change_broadcast.BroadcastMessage(message); }

void Tf_main::SendToChartViews(change_message message) { change_broadcast.SendToChartViews(message); }

void Tf_main::receive(change_message message) {
    if (message == WM_DATACHANGED) OnDataChanged();
    if (message == WM_GAMECHANGED) {
        // A game, play-way or arrangement change rebuilt the working history untransformed.
        transformed_history_replaced(*this);
        // The caption names the game and its data from the start, and the
        // commands follow the data now in force (a switch ends a transformation).
        show_data_style(bh_style);
        // the alarm window shows the checks of the game in force
        if (alarm_ != nullptr) alarm_->follow_game();
    }
    // WM_SETTINGSLOADED needs nothing of the main window.
}

void Tf_main::show_data_caption(int style) {
    const QString game = QString::fromStdString(game_table[current_game].name);
    setWindowTitle(game + (style != 0 ? "(变换数据" + QString::number(style) + ")" : QString("(原始数据)")));
}

void Tf_main::show_data_style(int style) {
    show_data_caption(style);
    data_style_ = style;
    if (menus_started_) enable_started_items();
}

void Tf_main::OnDataChanged() {
    l_status2_info1->setText(QString::fromStdString(newest_draw_status_text()));
    layout_status_bar();
    if (raw_draw_data.RecordCount() == 0) return;
    EvaluateAlarms();
    arm_alarm_timer();
}

void Tf_main::EvaluateAlarms() {
    if (alarm_->isVisible()) alarm_->hide();
    const alarm_check_result r = evaluate_alarm_conditions(alarm_conditions, alarm_history);
    alarm_->take_check(r.found);
    if (!r.skipped.empty()) notify(skipped_alarms_text(r.skipped));
}

void Tf_main::arm_alarm_timer() { arm_one_shot(*Timer_alarm, data_settings.alarm_delay); }

void Tf_main::Timer_alarmTimer() {
    Timer_alarm->stop();
    if (data_settings.alarms_active != 1 || !alarm_->alarms_found()) return;
    alarm_->initData();
    alarm_->show();
    play_sound_async("sound\\reminder.wav");
}

void Tf_main::UpdateGameStatusText() {
    l_status2_info2->setText(QString::fromStdString(game_status_text()));
    layout_status_bar();
}

void Tf_main::QuickOnlineUpdate() {
    // A second click while the first one waits for the server adds nothing.
    if (quick_update_running_) return;
    // Like 数据更新, greyed while a transformation is in force: the transformed
    // history is not the draw file an update adds to.
    if (!data_kind_allows("n_gxsjq")) {
        notify(std::string(transformed_update_text));
        return;
    }
    if (!online_update) {
        finish_quick_update();
        return;
    }
    quick_update_running_ = true;
    try {
        online_update([self = QPointer<Tf_main>(this)] {
            if (!self) return;
            self->quick_update_running_ = false;
            self->finish_quick_update();
        });
    } catch (const std::exception& e) {
        quick_update_running_ = false;
        luvaro::show_wait(std::string());
        notify(e.what());
    }
}

void Tf_main::finish_quick_update() {
    const wait_step wait{std::string(configuring_text)};
    try {
        prepare_working_data();
        transformed_history_replaced(*this);
    } catch (const std::exception& e) {
        notify(e.what());
        return;
    }
    BroadcastMessage(WM_DATACHANGED);
}

void Tf_main::set_draw_notice(tf_inform* notice) {
    delete draw_notice_;
    draw_notice_ = nullptr;
    if (notice == nullptr) return;
    draw_notice_ = new draw_notice_driver(notice, this);
    connect(notice, &tf_inform::quick_update_requested, this, &Tf_main::QuickOnlineUpdate);
}

}  // namespace luvaro
