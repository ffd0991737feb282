#pragma once
// Tf_fxd "走势分析", the page 综合分析 of the main window: the page control
// pc_redfxd with the trend-analysis pages, the fields those pages share, the
// mouse wheel, the auto-scroll rule of the pages' timers and the change
// messages, which refill the issue combos always and refresh the active page
// only while the window shows.
#include <QComboBox>
#include <QTabWidget>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/picture_machinery.h"
#include "controls/canvas.h"
#include "controls/s_grid.h"
#include "controls/s_zsd.h"
#include "platform/ui/module_window.h"
#include "trend/trend_frame.h"

namespace luvaro {

class indicator_trend_page;
class indicator_dissection_page;
class vertical_chart_page;
class conversion_page;
class omission_pages;
class indicator_combination_page;
class pattern_trend_page;
class pattern_table_page;
class data_tables_page;
class digit_trend_page;
class extra_trend_page;
class interval_page;
class deviation_page;
class distribution_page;
class extended_series_one;
class extended_series_two;
class number_matrix_page;

class Tf_fxd final : public module_window {
    Q_OBJECT
public:
    // now: the pages are built with the window (what a test that reaches into
    // them wants); first_use: the program's start-up leaves them until the
    // window first shows or another window first needs them.
    enum class build_time { now, first_use };
    explicit Tf_fxd(QWidget* parent, build_time when = build_time::now);
    ~Tf_fxd() override;

    // Builds the pages if they are not built yet, and fills the issue combos
    // from the data. Until then the members below other than pc_redfxd are
    // null and the change messages only count.
    void ensure_built();
    bool content_built() const { return built_; }
    // The pages, the grids and the embedded view, with points between them.
    void build_before_showing() override;
    // Runs step once the pages are built (at once if they are).
    void when_built(std::function<void(Tf_fxd&)> step);

    // ---- pages
    QTabWidget* pc_redfxd = nullptr;
    QWidget* ts_zbzs = nullptr;   // "指标走势"
    QWidget* ts_zbpxz = nullptr;  // "指标剖析"
    indicator_trend_page* zbzs_page = nullptr;
    indicator_dissection_page* zbpxz_page = nullptr;
    QWidget* ts_ver_zsd = nullptr;  // "纵向走势"
    vertical_chart_page* ver_zsd_page = nullptr;
    QWidget* ts_hns = nullptr;  // "行列式"
    number_matrix_page* hns_page = nullptr;
    QWidget* ts_zhb = nullptr;  // "转换法杀值"
    conversion_page* zhb_page = nullptr;
    QWidget* ts_extend = nullptr;   // "扩展系列一"
    extended_series_one* extend_page = nullptr;
    QWidget* ts_extend2 = nullptr;  // "扩展系列二"
    extended_series_two* extend2_page = nullptr;
    // The panel of 指标剖析 that hosts the embedded indicator analysis view.
    QWidget* p_zbpxz = nullptr;
    QWidget* ts_fbd = nullptr;  // "分布图"
    distribution_page* fbd_page = nullptr;
    // 红号遗漏图表, 蓝号遗漏图表 (tabs hidden), 遗漏图表 and their popup pm1.
    omission_pages* yltb_pages = nullptr;
    QWidget* ts_zbzhfx = nullptr;  // "指标组合"
    indicator_combination_page* zbzhfx_page = nullptr;
    QWidget* ts_zbzhxt = nullptr;  // "形态走势"
    pattern_trend_page* zbzhxt_page = nullptr;
    QWidget* ts_zhxtdb = nullptr;  // "形态图表"
    pattern_table_page* zhxtdb_page = nullptr;
    QWidget* ts_cgd = nullptr;  // "常规数据表"
    data_tables_page* cgd_page = nullptr;
    QWidget* ts_jgd = nullptr;  // "间隔分析" (tab hidden)
    interval_page* jgd_page = nullptr;
    QWidget* ts_dgqzylzs = nullptr;  // "数字遗漏走势"
    digit_trend_page* dgqzylzs_page = nullptr;
    QWidget* ts_fhylzs = nullptr;  // "副号遗漏走势" (tab hidden)
    extra_trend_page* fhylzs_page = nullptr;
    QWidget* ts_average = nullptr;  // "离中量" (tab hidden)
    deviation_page* average_page = nullptr;
    // The crosshair shared by the hand-drawn chart pictures of the window.
    picture_crosshair chart_cross;

    // A page joins the window: its sheet with the caption, what its sheet's
    // showing runs, and the window's refresh of it after a data change (by
    // default the same as its showing).
    void add_sheet(QWidget* sheet, const QString& caption, std::function<void()> on_show,
                   std::function<void()> refresh = {});
    // Runs the showing of the page of sheet (nothing for a sheet without one).
    void run_sheet_show(QWidget* sheet);

    // ---- fields the pages share
    // The two grids take megabytes of cells: they are built at the window's
    // first showing (build_grids), not with the window at start-up. The
    // vertical trend grid is 300 x 80 with its colour sets 1..3, fbd_grid 52 x 40.
    std::unique_ptr<t_s_grid> ver_zsd_grid;
    std::unique_ptr<t_s_grid> fbd_grid;
    void build_grids();
    std::int32_t ver_zsd_cell_size = 20;
    t_s_zsd& zbzs_chart();
    t_s_zsd& zbzs_feature_chart();
    feature_tables tz_tables;
    std::string tz_letters;
    point_i last_mouse_point{-1, -1};
    point_i tee_cross_point{-1, 0};
    std::vector<std::array<std::int32_t, 201>> kill_table;
    std::array<std::int32_t, 100> hns_selected{};  // numbers 0..99
    std::array<std::uint8_t, 50> number_marks{};   // 0..49
    std::array<std::uint8_t, 10> digit_marks{};    // 0..9
    // The lists of save/ read at creation, for the pages that offer them:
    // zbzhfx.txt, zbzhxt.txt and hnssort.txt.
    std::vector<std::string> zbzhfx_styles;
    std::vector<std::string> zbzhxt_styles;
    std::vector<std::string> matrix_list;

    // The issue combos the window refills on every data change; their pages
    // place them.
    QComboBox* cb_ver_zsd_from = nullptr;
    QComboBox* cb_ver_zsd_to = nullptr;
    QComboBox* cb_fqyltb_startfrom = nullptr;
    QComboBox* cb_fqyltb_to = nullptr;
    QComboBox* combo_zhb_dyz_qs = nullptr;
    QComboBox* cb_zhs_qs = nullptr;

    // ---- change messages
    // Acts on WM_DATACHANGED (the combos) and WM_GAMECHANGED (what the pages
    // kept of the game before) whether or not the window shows; the rest
    // only while it shows.
    void receive(change_message message) override;
    void WMDataChanged();
    void WMGameChanged();
    void WMIndicatorsChanged();
    void WMSettingsLoaded();
    void fill_tv_zbzs();
    void fill_tv_zbpxz();
    void fill_tv_grid();

    // ---- mouse wheel: the fifth notification scrolls the active page's chart.
    void wheel(int delta);

    // ---- auto-scroll of the pages' timers
    // Whether sheet is the page the user sees: the window shows and sheet is active.
    bool page_active(const QWidget* sheet) const;
    // The menu's start, stop and speed items: their marks move at once, the
    // timer changes only while its page is active.
    void scroll_start(scroll_menu& menu, scroll_timer& timer, const QWidget* sheet);
    void scroll_stop(scroll_menu& menu, scroll_timer& timer, const QWidget* sheet);
    void scroll_speed_set(scroll_menu& menu, scroll_speed speed, scroll_timer& timer, const QWidget* sheet);
    // A tick of the timer: true when its page is active and moves one step;
    // otherwise the timer stops and the menu shows 停止滚动.
    bool scroll_tick(scroll_menu& menu, scroll_timer& timer, const QWidget* sheet);

protected:
    void refresh_active_page() override;
    void showEvent(QShowEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    struct sheet_actions {
        QWidget* sheet;
        std::function<void()> on_show;
        std::function<void()> refresh;
    };
    const sheet_actions* actions_of(const QWidget* sheet) const;
    void refill_issue_combos();
    void build_content();
    void link_pattern_pages();
    bool built_ = false;
    std::vector<std::function<void(Tf_fxd&)>> on_built_;
    std::vector<sheet_actions> sheets_;
    std::optional<change_message> hearing_;
};

// The window; null while it does not exist (it clears the pointer when it is destroyed).
extern Tf_fxd* f_fxd;

}  // namespace luvaro
