#include "trend/ui/tf_fxd.h"

#include <QScrollBar>
#include <QShowEvent>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>

#include "analysis/ui/tf_zbpxz.h"
#include "combination/ui/extend_links_page.h"
#include "controls/controls_globals.h"
#include "controls/more_charts_views.h"
#include "data/data_globals.h"
#include "platform/ui/tf_formwait.h"
#include "platform/change_messages.h"
#include "platform/errors.h"
#include "platform/notifier.h"
#include "platform/ui/page_tabs.h"
#include "platform/ui/text_list_model.h"
#include "indicators/indicator_catalogue.h"
#include "platform/ui/typed_box.h"
#include "trend/distribution_chart.h"
#include "trend/ui/conversion_page.h"
#include "trend/ui/data_tables_page.h"
#include "trend/ui/digit_trend_page.h"
#include "trend/ui/distribution_page.h"
#include "trend/ui/extended_series_pages.h"
#include "trend/ui/indicator_combination_page.h"
#include "trend/ui/interval_pages.h"
#include "trend/ui/number_matrix_page.h"
#include "trend/ui/indicator_dissection_page.h"
#include "trend/ui/indicator_trend_page.h"
#include "trend/ui/omission_pages.h"
#include "trend/ui/pattern_table_page.h"
#include "trend/ui/pattern_trend_page.h"
#include "trend/ui/vertical_chart_page.h"

namespace luvaro {

Tf_fxd* f_fxd = nullptr;

namespace {

QWidget* new_sheet(const char* name, QWidget* content, QWidget* parent) {
    auto* sheet = new QWidget(parent);
    sheet->setObjectName(name);
    auto* l = new QVBoxLayout(sheet);
    l->setContentsMargins(0, 0, 0, 0);
    content->setParent(sheet);
    l->addWidget(content);
    return sheet;
}

// A combo of thousands of issues, filled in one insertion; its page places it.
QComboBox* issue_combo(const char* name, QWidget* parent) {
    auto* cb = new QComboBox(parent);
    cb->setObjectName(name);
    cb->setModel(new text_list_model(cb));
    cb->hide();
    return cb;
}

void fill_issue_combo(QComboBox* cb, const QStringList& issues) {
    cb->clear();
    static_cast<text_list_model*>(cb->model())->append(issues);
}

}  // namespace

Tf_fxd::Tf_fxd(QWidget* parent, build_time when)
    : module_window("综合分析", {WM_DATACHANGED, WM_SETTINGSLOADED, WM_INDICATORSCHANGED}, parent) {
    setObjectName("f_fxd");
    setWindowTitle("走势分析");
    notice_label()->hide();
    pc_redfxd = new QTabWidget(this);
    pc_redfxd->setObjectName("pc_redfxd");
    layout()->setContentsMargins(0, 0, 0, 0);
    layout()->addWidget(pc_redfxd);

    f_fxd = this;
    trend_analysis_window = this;
    // set while the pages wait for their first use
    build_trend_analysis_pages = nullptr;
    if (when == build_time::first_use) build_trend_analysis_pages = [this] { ensure_built(); };
    // The embedded indicator analysis view waits for the first showing of
    // this window (or the first reader of f_fxd_zbpxz).
    f_fxd_zbpxz = nullptr;
    f_fxd_zbpxz.maker = [this] {
        ensure_built();
        auto* view = new Tf_zbpxz(p_zbpxz);
        p_zbpxz->layout()->addWidget(view);
        view->value_column = 9;
        return view;
    };
    if (when == build_time::now) build_content();
}

void Tf_fxd::ensure_built() {
    if (built_) return;
    build_content();
    if (trend_analysis_window == this) build_trend_analysis_pages = nullptr;
    page_built();
    // The window heard no change while it waited: its combos learn the data now.
    WMDataChanged();
    page_built();
    settle_built_pages();
    std::vector<std::function<void(Tf_fxd&)>> steps = std::move(on_built_);
    on_built_.clear();
    for (auto& step : steps) step(*this);
}

void Tf_fxd::build_before_showing() {
    build_with_points([this] {
        ensure_built();
        build_grids();
        page_built();
        // the embedded indicator analysis view its first showing reads
        f_fxd_zbpxz.get();
        page_built();
    });
}

void Tf_fxd::when_built(std::function<void(Tf_fxd&)> step) {
    if (built_) {
        step(*this);
        return;
    }
    on_built_.push_back(std::move(step));
}

void Tf_fxd::build_content() {
    built_ = true;
    tee_cross_point = {-1, 0};
    ver_zsd_cell_size = 20;
    tz_tables = make_feature_tables();
    tz_letters = std::string(pattern_letters);
    last_mouse_point = {-1, -1};
    // The lists of save/ the pages offer; a missing one is written (the
    // matrix list with its eleven built-in names). A list that cannot be
    // read is told, left as it is and offered empty; the others still load.
    auto open_list = [](const char* name, const std::vector<std::string>& defaults) {
        try {
            return open_list_file(program_file(name), defaults);
        } catch (const error& e) {
            notify(e.what());
            return std::vector<std::string>{};
        }
    };
    zbzhfx_styles = open_list("save/zbzhfx.txt", {});
    zbzhxt_styles = open_list("save/zbzhxt.txt", {});
    matrix_list = open_list("save/hnssort.txt", default_matrix_list());

    zbzs_page = new indicator_trend_page(nullptr);
    ts_zbzs = new_sheet("ts_zbzs", zbzs_page, pc_redfxd);
    add_sheet(ts_zbzs, "指标走势", [this] { zbzs_page->on_show(); }, [this] { zbzs_page->refresh(); });
    zbzs_page->page_active = [this] { return page_active(ts_zbzs); };
    zbpxz_page = new indicator_dissection_page(nullptr);
    ts_zbpxz = new_sheet("ts_zbpxz", zbpxz_page, pc_redfxd);
    p_zbpxz = zbpxz_page->p_zbpxz;
    add_sheet(ts_zbpxz, "指标剖析", [this] { zbpxz_page->on_show(); });
    pc_redfxd->setCurrentWidget(ts_zbzs);
    page_built();

    cb_ver_zsd_from = issue_combo("cb_ver_zsd_from", this);
    cb_ver_zsd_to = issue_combo("cb_ver_zsd_to", this);
    cb_fqyltb_startfrom = issue_combo("cb_fqyltb_startfrom", this);
    cb_fqyltb_to = issue_combo("cb_fqyltb_to", this);
    combo_zhb_dyz_qs = issue_combo("combo_zhb_dyz_qs", this);
    cb_zhs_qs = issue_combo("cb_zhs_qs", this);
    cb_zhs_qs->setEditable(true);
    // a count typed stays as typed: Enter puts no item into the list (which
    // cannot take one, and so emptied the box)
    cb_zhs_qs->setInsertPolicy(QComboBox::NoInsert);
    declare_number_box(cb_zhs_qs, 0, 99999999, "显示期数");  // the conversion page reads it as a count of periods
    // 纵向走势 with the vertical trend chart of ver_zsd_grid.
    ver_zsd_page = new vertical_chart_page(
        {[this](bool build) {
             if (build) build_grids();
             return ver_zsd_grid.get();
         },
         ver_zsd_cell_size, cb_ver_zsd_from, cb_ver_zsd_to, tz_tables,
         [this] { return page_active(ts_ver_zsd); }},
        nullptr);
    ts_ver_zsd = new_sheet("ts_ver_zsd", ver_zsd_page, pc_redfxd);
    add_sheet(ts_ver_zsd, "纵向走势", [this] { ver_zsd_page->on_show(); });
    ver_zsd_page->send_data_changed = [] { change_broadcast.SendToChartViews(WM_DATACHANGED); };
    page_built();

    hns_page = new number_matrix_page(hns_selected, matrix_list, nullptr);
    ts_hns = new_sheet("ts_hns", hns_page, pc_redfxd);
    add_sheet(ts_hns, "行列式", [this] { hns_page->ts_hnsShow(); });
    page_built();

    cgd_page = new data_tables_page(nullptr);
    ts_cgd = new_sheet("ts_cgd", cgd_page, pc_redfxd);
    add_sheet(ts_cgd, "常规数据表", [this] { cgd_page->refresh(); });
    page_built();
    // 分布图 shares pm1, its display mode and auto-scroll with the omission pages.
    fbd_page = new distribution_page(
        {[this](bool build) {
             if (build) build_grids();
             return fbd_grid.get();
         },
         [this] { return yltb_pages->ball_display_mode; },
         [this](QPoint at) { yltb_pages->pm1->popup(at); },
         [this]() -> scroll_menu& { return yltb_pages->pm1_menu; },
         [this] { yltb_pages->sync_checks(); },
         [this] { return page_active(ts_fbd); }},
        nullptr);
    ts_fbd = new_sheet("ts_fbd", fbd_page, pc_redfxd);
    add_sheet(ts_fbd, "分布图", [this] { fbd_page->on_show(); });
    fbd_page->send_data_changed = [] { change_broadcast.SendToChartViews(WM_DATACHANGED); };
    page_built();

    // 红号遗漏图表 and 蓝号遗漏图表 (tabs hidden), then 遗漏图表.
    yltb_pages = new omission_pages(*this);
    yltb_pages->send_data_changed = [] { change_broadcast.SendToChartViews(WM_DATACHANGED); };
    yltb_pages->ts_fbd = ts_fbd;
    yltb_pages->fbd_scroll = fbd_page->t_redfbd_scroll;
    yltb_pages->refresh_fbd = [this] { fbd_page->refresh_fbd(); };
    fbd_page->prediction_cleared = [this] { yltb_pages->drop_prediction_issue(); };
    page_built();

    // 转换法杀值 with its column and range combos; it places the two combos
    // above, which the data change fills.
    zhb_page = new conversion_page(combo_zhb_dyz_qs, cb_zhs_qs, nullptr);
    ts_zhb = new_sheet("ts_zhb", zhb_page, pc_redfxd);
    add_sheet(ts_zhb, "转换法杀值", [this] { zhb_page->on_show(); }, [this] { zhb_page->refresh(); });
    page_built();

    // 扩展系列一 and 扩展系列二: their showing draws them.
    extend_page = new extended_series_one(nullptr);
    ts_extend = new_sheet("ts_extend", extend_page, pc_redfxd);
    add_sheet(ts_extend, "扩展系列一", [this] { extend_page->draw(); });
    page_built();
    extend2_page = new extended_series_two(nullptr);
    ts_extend2 = new_sheet("ts_extend2", extend2_page, pc_redfxd);
    add_sheet(ts_extend2, "扩展系列二", [this] { extend2_page->draw(); });
    page_built();

    // 指标组合, 形态走势 and 形态图表; the two pattern pages share their list.
    zbzhfx_page = new indicator_combination_page(zbzhfx_styles, nullptr);
    ts_zbzhfx = new_sheet("ts_zbzhfx", zbzhfx_page, pc_redfxd);
    add_sheet(ts_zbzhfx, "指标组合", [this] { zbzhfx_page->draw_chart(); });
    page_built();
    zbzhxt_page = new pattern_trend_page(zbzhxt_styles, nullptr);
    ts_zbzhxt = new_sheet("ts_zbzhxt", zbzhxt_page, pc_redfxd);
    add_sheet(ts_zbzhxt, "形态走势", [this] { zbzhxt_page->draw(); });
    page_built();
    zhxtdb_page = new pattern_table_page(zbzhxt_styles, tz_letters, nullptr);
    ts_zhxtdb = new_sheet("ts_zhxtdb", zhxtdb_page, pc_redfxd);
    add_sheet(ts_zhxtdb, "形态图表", [this] { zhxtdb_page->on_show(); });
    link_pattern_pages();
    page_built();

    jgd_page = new interval_page(chart_cross, nullptr);
    ts_jgd = new_sheet("ts_jgd", jgd_page, pc_redfxd);
    add_sheet(ts_jgd, "间隔分析", [this] { jgd_page->on_show(); });
    show_page_tab(*pc_redfxd, ts_jgd, false);
    page_built();
    dgqzylzs_page = new digit_trend_page(chart_cross, nullptr);
    ts_dgqzylzs = new_sheet("ts_dgqzylzs", dgqzylzs_page, pc_redfxd);
    add_sheet(ts_dgqzylzs, "数字遗漏走势", [this] { dgqzylzs_page->on_show(); });
    page_built();
    fhylzs_page = new extra_trend_page(chart_cross, nullptr);
    ts_fhylzs = new_sheet("ts_fhylzs", fhylzs_page, pc_redfxd);
    add_sheet(ts_fhylzs, "副号遗漏走势", [this] { fhylzs_page->on_show(); });
    show_page_tab(*pc_redfxd, ts_fhylzs, false);
    page_built();
    average_page = new deviation_page(chart_cross, nullptr);
    ts_average = new_sheet("ts_average", average_page, pc_redfxd);
    add_sheet(ts_average, "离中量", [this] { average_page->on_show(); });
    show_page_tab(*pc_redfxd, ts_average, false);

    // a page turned to works its chart out as a step, looked in on between its pieces
    connect(pc_redfxd, &QTabWidget::currentChanged, this, [this](int index) {
        if (!isVisible()) return;
        const wait_step wait{std::string("请稍候，正在配置中...")};
        run_sheet_show(pc_redfxd->widget(index));
    });
}

Tf_fxd::~Tf_fxd() {
    if (f_fxd == this) {
        f_fxd = nullptr;
        f_fxd_zbpxz.maker = nullptr;
    }
    if (trend_analysis_window == this) {
        trend_analysis_window = nullptr;
        build_trend_analysis_pages = nullptr;
    }
}

void Tf_fxd::link_pattern_pages() {
    // Both pattern pages offer one list and the same indicators: an edit
    // copies its text to its twin (an equal text changes nothing, which ends
    // the exchange), and the list editor of either refills both combos.
    for (std::size_t k = 0; k < 3; ++k) {
        QLineEdit* a = zbzhxt_page->e_zbzhxt_zb[k];
        QLineEdit* b = zhxtdb_page->e_zhxtdb_zb[k];
        connect(a, &QLineEdit::textChanged, b, [b](const QString& t) {
            if (b->text() != t) b->setText(t);
        });
        connect(b, &QLineEdit::textChanged, a, [a](const QString& t) {
            if (a->text() != t) a->setText(t);
        });
    }
    const auto refill = [this] {
        zbzhxt_page->refill_styles();
        zhxtdb_page->refill_styles();
    };
    zbzhxt_page->styles_changed = refill;
    zhxtdb_page->styles_changed = refill;
}

t_s_zsd& Tf_fxd::zbzs_chart() { return zbzs_page->zbzs_chart(); }
t_s_zsd& Tf_fxd::zbzs_feature_chart() { return zbzs_page->zbzs_feature_chart(); }

void Tf_fxd::add_sheet(QWidget* sheet, const QString& caption, std::function<void()> on_show,
                       std::function<void()> refresh) {
    if (!refresh) refresh = on_show;
    sheets_.push_back({sheet, std::move(on_show), std::move(refresh)});
    const QSignalBlocker quiet(pc_redfxd);  // adding the first sheet makes it current
    pc_redfxd->addTab(sheet, caption);
}

const Tf_fxd::sheet_actions* Tf_fxd::actions_of(const QWidget* sheet) const {
    for (const sheet_actions& a : sheets_)
        if (a.sheet == sheet) return &a;
    return nullptr;
}

void Tf_fxd::run_sheet_show(QWidget* sheet) {
    if (const sheet_actions* a = actions_of(sheet); a != nullptr && a->on_show) a->on_show();
}

// ---------------------------------------------------------------- change messages

void Tf_fxd::receive(change_message message) {
    if (!built_) {
        // The pages read the data and the settings when they are built.
        module_window::receive(message);
        return;
    }
    if (message == WM_GAMECHANGED) WMGameChanged();
    if (message == WM_DATACHANGED) WMDataChanged();
    // A window out of sight forgets the indicator lists it showed: its next
    // showing fills them from the lists in force and draws their first
    // indicator, not one of the lists before.
    if ((message == WM_SETTINGSLOADED || message == WM_INDICATORSCHANGED) && !isVisible()) {
        zbzs_page->tv_zbzs->clear();
        zbpxz_page->tv_zbpxz->clear();
    }
    // The base counts what the window heard while showing and then refreshes.
    hearing_ = message;
    module_window::receive(message);
    hearing_.reset();
}

void Tf_fxd::refresh_active_page() {
    module_window::refresh_active_page();
    if (!isVisible() || !built_) return;
    QWidget* active = pc_redfxd->currentWidget();
    if (!hearing_) {
        // The window was shown: its active sheet shows with it.
        run_sheet_show(active);
        return;
    }
    switch (*hearing_) {
        case WM_DATACHANGED:
            if (const sheet_actions* a = actions_of(active); a != nullptr && a->refresh) a->refresh();
            break;
        case WM_INDICATORSCHANGED:
        case WM_SETTINGSLOADED:
            // The refill loses the selection: the page shows its first indicator.
            fill_tv_zbzs();
            fill_tv_zbpxz();
            fill_tv_grid();
            // the chart system comes with the settings: 纵向走势 draws it anew
            if (active == ts_zbzs || active == ts_zbpxz || active == ts_ver_zsd) run_sheet_show(active);
            break;
        default: break;
    }
}

void Tf_fxd::WMDataChanged() {
    // The walk below reads records by number: the cursor does not move.
    const std::int32_t count = working_draw_data.RecordCount();
    QStringList issues;
    issues.reserve(count);
    for (std::int32_t r = 1; r <= count; ++r) issues.push_back(QString::number(working_draw_data.Record(r).fields[0]));
    const int from = issue_from_index(count);
    const int to = issue_to_index(count);
    for (QComboBox* cb : {cb_ver_zsd_from, cb_ver_zsd_to}) fill_issue_combo(cb, issues);
    cb_ver_zsd_from->setCurrentIndex(from);
    cb_ver_zsd_to->setCurrentIndex(to);
    zbzs_page->reset_first_shown();
    if (ver_zsd_grid) ver_zsd_grid->top_record = 0;

    combo_zhb_dyz_qs->clear();
    cb_zhs_qs->clear();
    QStringList periods;
    periods.reserve(1000);
    for (int k = 1; k <= 1000; ++k) periods.push_back(QString::number(k));
    static_cast<text_list_model*>(cb_zhs_qs->model())->append(periods);
    cb_zhs_qs->setCurrentText("50");

    for (QComboBox* cb : {cb_fqyltb_startfrom, cb_fqyltb_to}) fill_issue_combo(cb, issues);
    cb_fqyltb_startfrom->setCurrentIndex(from);
    cb_fqyltb_to->setCurrentIndex(to);
    issues.push_back("未开奖期");
    fill_issue_combo(combo_zhb_dyz_qs, issues);
    combo_zhb_dyz_qs->setCurrentIndex(static_cast<int>(issues.size()) - 1);
}

void Tf_fxd::WMGameChanged() {
    // What the pages hold of the game before goes, whether or not the window
    // shows: the picks and the scroll positions (the newest draws of the new
    // history show next), the tables that only a run fills, and the names
    // the indicator boxes give the positions.
    hns_selected.fill(0);
    number_marks.fill(0);
    digit_marks.fill(0);
    // (纵向走势's picks are restored by its next drawing unless dropped)
    if (ver_zsd_grid) ver_zsd_grid->spare_dirty = true;
    if (fbd_grid) {
        distribution_clear_marks(*fbd_grid);
        fbd_grid->top_record = 0;
        fbd_grid->highlight_record = 0;
        fbd_grid->scroll_x = 0;
        const QSignalBlocker quiet(fbd_page->sb_fbd_h);
        fbd_page->sb_fbd_h->setValue(fbd_page->sb_fbd_h->minimum());
    }
    zbzs_page->game_changed();
    zhb_page->game_changed();
    zbzhfx_page->game_changed();
    zbzhxt_page->game_changed();
    yltb_pages->caption_digit_sheet();
    extend2_page->e_zbfq_zb->setText(
        QString::fromStdString(recaptioned_indicator_text(extend2_page->e_zbfq_zb->text().toStdString())));
}

void Tf_fxd::WMIndicatorsChanged() { receive(WM_INDICATORSCHANGED); }
void Tf_fxd::WMSettingsLoaded() { receive(WM_SETTINGSLOADED); }

void Tf_fxd::fill_tv_zbzs() { zbzs_page->fill_tv_zbzs(); }
void Tf_fxd::fill_tv_zbpxz() { zbpxz_page->fill_tv_zbpxz(); }
void Tf_fxd::fill_tv_grid() { ver_zsd_page->fill_tv_grid(); }

void Tf_fxd::build_grids() {
    if (ver_zsd_grid) return;
    ver_zsd_grid = std::make_unique<t_s_grid>(300, 80);
    set_vertical_grid_colours(*ver_zsd_grid);
    fbd_grid = std::make_unique<t_s_grid>(52, 40);
}

void Tf_fxd::showEvent(QShowEvent* event) {
    if (!event->spontaneous()) {
        ensure_built();
        build_grids();
        hns_selected.fill(0);
        std::fill(number_marks.begin(), number_marks.end(), std::uint8_t{0});
        digit_marks.fill(0);
        f_fxd_zbpxz.get();
        fill_tv_grid();
    }
    module_window::showEvent(event);
}

// ---------------------------------------------------------------- mouse wheel

void Tf_fxd::wheelEvent(QWheelEvent* event) {
    wheel(event->angleDelta().y());
    event->accept();
}

void Tf_fxd::wheel(int delta) {
    if (!built_ || !wheel_notch(wheel_step_count)) return;
    if (wheel_scroll_step(delta) == 0) return;
    QWidget* active = pc_redfxd->currentWidget();
    if (active == ts_zbzs && !zbzs_page->tv_zbzs->hasFocus()) zbzs_page->wheel_step(delta);
    if (active == ts_ver_zsd) ver_zsd_page->wheel_step(delta);
    if (active == ts_fbd) fbd_page->wheel_step(delta);
}

// ---------------------------------------------------------------- auto-scroll

bool Tf_fxd::page_active(const QWidget* sheet) const {
    return sheet != nullptr && isVisible() && pc_redfxd->currentWidget() == sheet;
}

void Tf_fxd::scroll_start(scroll_menu& menu, scroll_timer& timer, const QWidget* sheet) {
    menu.start(page_active(sheet) ? &timer : nullptr);
}

void Tf_fxd::scroll_stop(scroll_menu& menu, scroll_timer& timer, const QWidget* sheet) {
    menu.stop(page_active(sheet) ? &timer : nullptr);
}

void Tf_fxd::scroll_speed_set(scroll_menu& menu, scroll_speed speed, scroll_timer& timer, const QWidget* sheet) {
    menu.set_speed(speed, page_active(sheet) ? &timer : nullptr);
}

bool Tf_fxd::scroll_tick(scroll_menu& menu, scroll_timer& timer, const QWidget* sheet) {
    return menu.tick(timer, page_active(sheet));
}

}  // namespace luvaro
