/*
 * Shows the working draw history as a grid of numbers, rewrites that history under a chosen
 * transform and runs the kill searches over it. A change of style or parameter goes through
 * cb_bhstyleChange, which applies the transform to the draws source returns, carries the selection
 * over and refills the grid from working_draw_data. The constructor builds the widgets without
 * data, so FormShow has to run before the window is shown. The history and bh_style live outside
 * the window, which is why a change made here is followed by a call to history_changed. Tf_dyz
 * works from transform_map_data and lists the values behind one chosen draw.
 */
#include "forecast/ui/tf_bh.h"

#include "forecast/ui/distribution_delegate.h"

#include <QFileDialog>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <optional>

#include "controls/chart_painters.h"
#include "controls/ui/qt_canvas.h"
#include "data/data_globals.h"
#include "data/draw_file_check.h"
#include "forecast/data_transform.h"
#include "forecast/ui/tf_bh_search_set.h"
#include "platform/file_io.h"
#include "platform/notifier.h"
#include "platform/step_point.h"
#include "platform/ui/desktop_open.h"
#include "platform/ui/dialog_owner.h"
#include "platform/ui/tf_formwait.h"
#include "platform/ui/ui_job.h"
#include "platform/ui/number_box.h"
#include "shell/shell_globals.h"
#include "shell/startup.h"
#include "platform/program_folder.h"

namespace luvaro {

namespace {

QString utf8(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }

int places() { return distribution_places(); }

}  // namespace

// Reads the whole file into memory, in file order. A file that does not open gives an empty vector
// and no message, so callers have to cope with zero draws.
std::vector<draw_record> current_game_draws() {
    t_s_dm file;
    file.SetFileName(game_history_file(current_game));
    // the draws of the game only, as every read of its file takes them
    file.SetReadCheck(game_history_check(current_game));
    std::vector<draw_record> out;
    if (!file.Open())
        return out;
    out.reserve(static_cast<std::size_t>(file.RecordCount()));
    // Records count from 1 and the vector from 0: record 1 becomes out[0], and the last record is
    // RecordCount() itself, hence the <=.
    for (std::int32_t r = 1; r <= file.RecordCount(); ++r)
        out.push_back(file.Record(r));
    return out;
}

// The starting values are set before the signals are connected, so building the window neither
// applies a transform nor fills the grid.
Tf_bh::Tf_bh(QWidget* parent) : QDialog(parent), source(current_game_draws) {
    setObjectName("f_bh");
    setWindowTitle("数据变换及荐杀");
    auto* layout = new QVBoxLayout(this);
    sg_bhdb = make_distribution_table(this, new distribution_delegate<Tf_bh>(this));
    layout->addWidget(sg_bhdb, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel("变换方式", this));
    cb_bhstyle = new QComboBox(this);
    cb_bhstyle->setObjectName("cb_bhstyle");
    bottom->addWidget(cb_bhstyle);
    bottom->addWidget(new QLabel("变换参数", this));
    cb_bh_accord = new number_box(this);
    cb_bh_accord->setObjectName("cb_bh_accord");
    declare_number_box(cb_bh_accord, 1, 1000, "变换参数");
    cb_bh_accord->setValue(1);
    // a parameter is applied once its typing is finished and taken (Enter, leaving the box)
    bottom->addWidget(cb_bh_accord);
    bottom->addWidget(new QLabel("分区", this));
    cb_fq = new QComboBox(this);
    cb_fq->setObjectName("cb_fq");
    // The items are bare numbers because zone_of reads the current text back with toInt.
    for (int z = 2; z <= 15; ++z)
        cb_fq->addItem(QString::number(z));
    cb_fq->setCurrentText("3");
    bottom->addWidget(cb_fq);
    rb_show_zh = new QRadioButton("红号", this);
    rb_show_zh->setObjectName("rb_show_zh");
    rb_show_zh->setChecked(true);
    rb_show_zhspec = new QRadioButton("红号和蓝号", this);
    rb_show_zhspec->setObjectName("rb_show_zhspec");
    bottom->addWidget(rb_show_zh);
    bottom->addWidget(rb_show_zhspec);
    bottom->addStretch();
    layout->addLayout(bottom);
    // The commands on a row of their own: both rows fit a small screen.
    auto* commands = new QHBoxLayout;
    commands->addStretch();
    // Enter belongs to the box being typed in (变换参数 applies on it), never to a button.
    const auto button = [&](QPushButton*& b, const char* name, const char* caption) {
        b = command_button(this, name, caption);
        commands->addWidget(b);
    };
    button(b_dc, "b_dc", "导出");
    button(b_dyz, "b_dyz", "对应值");
    button(Button1, "Button1", "复原");
    button(b_zntj, "b_zntj", "变换荐杀");
    button(b_wjjs, "b_wjjs", "胆变荐杀");
    button(b_ok, "b_ok", "返回");
    layout->addLayout(commands);

    pm2 = connect_selection_row(this, sg_bhdb);

    // activated comes from a choice by the user and not from setCurrentIndex. FormShow and the
    // failure path of cb_bhstyleChange rely on this to set the box without starting another apply.
    connect(cb_bhstyle, &QComboBox::activated, this, [this] { cb_bhstyleChange(); });
    connect(cb_bh_accord, &number_box::valueChanged, this, [this] { cb_bhstyleChange(); });
    // The zones are stored nowhere: zone_of works them out from this box at each call, so a
    // repaint is enough and the cells stay as they are.
    connect(cb_fq, &QComboBox::currentIndexChanged, this, [this] { sg_bhdb->viewport()->update(); });
    // The two radio buttons exclude each other, so rb_show_zh toggles whichever of them is clicked
    // and one connection serves both.
    connect(rb_show_zh, &QRadioButton::toggled, this, [this] { FillGrid(); });
    connect(Button1, &QPushButton::clicked, this, &Tf_bh::Button1Click);
    connect(b_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(b_dc, &QPushButton::clicked, this, &Tf_bh::b_dcClick);
    connect(b_dyz, &QPushButton::clicked, this, &Tf_bh::b_dyzClick);
    connect(b_zntj, &QPushButton::clicked, this, &Tf_bh::b_zntjClick);
    connect(b_wjjs, &QPushButton::clicked, this, &Tf_bh::b_wjjsClick);
    resize(900, 600);
}

void Tf_bh::FormShow() {
    selection_.clear();
    // a game without extra numbers has only its main numbers to show
    const bool extras = extra_count > 0;
    // If the extras were showing, this toggles rb_show_zh and so already fills the grid once
    // through its signal.
    if (!extras) rb_show_zh->setChecked(true);
    rb_show_zh->setVisible(extras);
    rb_show_zhspec->setVisible(extras);
    // only the styles the game can use
    cb_bhstyle->clear();
    cb_bhstyle->addItem("原始数据");
    for (int k = 1; k <= max_transform_style(); ++k)
        cb_bhstyle->addItem("变换" + QString::number(k));
    // The index in this box is the style number: 原始数据 is item 0 and 变换k is item k. A bh_style the
    // current game does not offer is shown as item 0, while bh_style itself is left alone.
    cb_bhstyle->setCurrentIndex(bh_style >= 0 && bh_style < cb_bhstyle->count() ? bh_style : 0);
    FillGrid();
}

// The && binds before the ?:, so an extra number gives 1 while extras are shown and 0 otherwise,
// as does a main number or one not in the text.
std::uint8_t Tf_bh::ball_picture(const std::string& draw_text, int number) const {
    return mark_in_draw_text(draw_text, number).extra && showing_extras() ? 1 : 0;
}

int Tf_bh::zone_of(int column) const { return zone_of_column(column, places(), cb_fq->currentText().toInt()); }

// Row r holds record r. Column 0 is the issue, columns 1 to n are the numbers from main_min
// upwards, and column n + 1 is the draw as text. With main_min 1, number 7 stands in column 7;
// with main_min 0 it stands in column 8.
void Tf_bh::FillGrid() {
    const int n = places();
    const std::int32_t records = working_draw_data.RecordCount();
    start_distribution_table(sg_bhdb, records);
    const auto put = [this](int row, int col, const QString& text) { put_distribution_cell(sg_bhdb, row, col, text); };
    const bool extras = showing_extras();
    for (std::int32_t r = 1; r <= records; ++r) {
        const draw_record& d = working_draw_data.Record(r);
        const std::string text = bh_draw_text(d, position_count, extra_count, extras);
        put(r, n + 1, distribution_draw_text(d, extras));
        // The marks are kept on the item of the draw text cell, so the put above must come first:
        // item() gives null for a cell that has no item. They are a separate text from the one
        // displayed there.
        sg_bhdb->item(r, n + 1)->setData(distribution_marks_role, utf8(text));
        put(r, 0, distribution_issue_text(d.fields[0]));
        // Only numbers found in the marks text get a cell text here. The text is built with the
        // same extras flag as the display, so extra numbers follow the radio buttons.
        for (int k = 1; k <= n; ++k)
            if (mark_in_draw_text(text, main_min + k - 1).marked)
                put(r, k, distribution_number_text(main_min + k - 1));
        // between whole rows: a step filling the table (its opening, a style
        // change) is looked in on now and then
        if (r % 500 == 0) step_point();
    }
    finish_distribution_table(sg_bhdb);
}

std::vector<int> Tf_bh::selected_values() const { return selection_.values(); }

void Tf_bh::set_selection(const std::vector<std::int32_t>& values) { selection_.set(values); }

// The selection lives in selection_ and not in the cells, so a repaint shows the change without a
// refill.
void Tf_bh::toggle_selection(int value) {
    selection_.toggle(value);
    sg_bhdb->viewport()->update();
}

// The selection is held as values of the style in force, so it is turned into real numbers, the
// transform is applied, and the real numbers are turned back into values of the new style. A
// failed apply still runs the rest with style 0, so the selection, the grid and the other windows
// follow the history in that case too.
bool Tf_bh::cb_bhstyleChange() {
    // The history transformed, the table refilled and the windows behind
    // following it: a step, with points between (the windows' own between them).
    std::optional<wait_step> wait(std::in_place, std::string("请稍候，正在配置中..."));
    // currentIndex is -1 when nothing is chosen, which counts as the untransformed style 0.
    const int style = std::max(cb_bhstyle->currentIndex(), 0);
    const int p = cb_bh_accord->value();
    // This must come before apply_transform: the selected values can be read back only while the
    // history and bh_style still belong to the old style.
    const std::vector<std::int32_t> real = real_numbers_of_selection(selected_values(), bh_style);
    const std::optional<std::string> failure = apply_transform(source(), style, p, bh_style);
    bh_style = failure ? 0 : style;
    if (failure) {
        cb_bhstyle->setCurrentIndex(0);
        // The wait step is ended before the message, which may stay open as long as the user
        // likes, and a new one is begun for the refill that follows.
        wait.reset();
        notify(*failure);
        wait.emplace(std::string("请稍候，正在配置中..."));
    }
    step_point();
    set_selection(selection_of_real_numbers(real, bh_style));
    // Called after a failure as well, then with style 0, so the listener always hears the style
    // now in force.
    if (style_applied)
        style_applied(bh_style);
    FillGrid();
    step_point();
    if (history_changed) history_changed();
    return !failure;
}

// Setting the index does not emit activated, so the apply is called directly. The parameter box
// keeps its number for the next style.
void Tf_bh::Button1Click() {
    cb_bhstyle->setCurrentIndex(0);
    cb_bhstyleChange();
}

void Tf_bh::n_clearxhClick() {
    selection_.clear();
    sg_bhdb->viewport()->update();
}

// The selected values become the forecast row of the working history. When
// selection_to_forecast_row returns false, neither the grid nor the other windows are touched.
void Tf_bh::n_xhtoycClick() {
    if (!selection_to_forecast_row(selected_values())) return;
    FillGrid();
    if (history_changed) history_changed();
}

void Tf_bh::n_clearycClick() {
    if (!remove_forecast_row()) return;
    FillGrid();
    if (history_changed) history_changed();
}

// Builds the whole text first, one line per working record with CR LF after each, and then writes
// it in one go. The records are those of the style in force, not the original draws. An empty
// history gives an empty file and still returns true.
bool Tf_bh::export_to(const std::string& path, bool with_extras) {
    std::string text;
    for (std::int32_t r = 1; r <= working_draw_data.RecordCount(); ++r)
        text += bh_export_line(working_draw_data.Record(r), position_count, extra_count, with_extras) + "\r\n";
    try {
        write_file_atomic(path, text);
    } catch (const std::exception& e) {
        notify(std::string("无法写入文件：") + e.what());
        return false;
    }
    return true;
}

void Tf_bh::b_dcClick() {
    QString name = QFileDialog::getSaveFileName(this, "导出到文本文件", utf8(program_folder), "文本文件(*.txt)");
    // A cancelled file dialog returns an empty name.
    if (name.isEmpty())
        return;
    name = QString::fromStdString(name_with_extension(name.toStdString(), "txt"));
    // The answer to this question decides whether the extra numbers are exported; the radio
    // buttons of the grid have no say. The result of export_to can be dropped because it has
    // already told the user of a failure.
    const bool extras = confirm("是否有" + game_table[current_game].extra_label + "？", "选择");
    export_to(name.toStdString(), extras);
}

void Tf_bh::b_dyzClick() {
    if (cb_bhstyle->currentIndex() == 0) {
        notify("现在开奖数据类型仍旧是“原始数据”，无需查看对应值。");
        return;
    }
    Tf_dyz d(this);
    // FormShow fills the issue list, so it has to run before exec opens the window.
    d.FormShow();
    d.exec();
}

Tf_bh_search_set* Tf_bh::search_settings_dialog() {
    // Built once and kept as a child of this window, which deletes it. The ticks and numbers the
    // user set therefore last from one search to the next, while the issue lists are filled anew
    // each time.
    if (search_set_ == nullptr) search_set_ = new Tf_bh_search_set(this);
    return search_set_;
}

void Tf_bh::b_zntjClick() { run_kill_search_command(kill_search_kind::transform); }

void Tf_bh::b_wjjsClick() { run_kill_search_command(kill_search_kind::dan); }

namespace {

QString progress_text(std::int32_t parameter, std::int32_t parameters, std::int32_t style, std::int32_t styles) {
    return QString("正在计算中，请耐心等候...  总进度：%1 / %2，子进度：%3 / %4")
        .arg(parameter)
        .arg(parameters)
        .arg(style)
        .arg(styles);
}

}  // namespace

// Asks for the settings, writes the draws file, runs the search on the worker, refills the grid,
// then writes and opens the report. Each stage returns early when it is cancelled or fails, so a
// report is opened only after a completed search.
void Tf_bh::run_kill_search_command(kill_search_kind kind) {
    // The settings dialog built on first use and its issue lists filled and
    // measured (each holds every issue, which its first show would measure in
    // one piece), as a step with points between, ended before it waits.
    std::optional<wait_step> wait(std::in_place, std::string("请稍候，正在配置中..."));
    Tf_bh_search_set& set = *search_settings_dialog();
    step_point();
    // the dan search follows formulas, not diagonals
    set.cb_zx->setVisible(kind == kill_search_kind::transform);
    set.cb_yx->setVisible(kind == kill_search_kind::transform);
    // Read once and used for the issue lists, the draws file and the search alike: from_index and
    // to_index are positions in this very list and would point to other draws if it were read
    // again.
    const std::vector<draw_record> draws = source();
    std::vector<std::int32_t> issues;
    issues.reserve(draws.size());
    for (const draw_record& d : draws) issues.push_back(d.fields[0]);
    set.FormShow(issues);
    step_point();
    for (const QComboBox* c : {set.combo_qsfrom, set.combo_qsto}) {
        (void)c->sizeHint();
        step_point();
    }
    wait.reset();
    if (set.exec() != QDialog::Accepted) return;
    const std::optional<transform_search_settings> s = set.settings();
    // The dialog was accepted only after its OK handler had checked the same boxes, so there is no
    // message to give here.
    if (!s) return;

    const auto count = static_cast<std::int32_t>(draws.size());
    try {
        write_search_draws(program_file("database/temp.rec"),
                           search_draws(draws, search_range(count, s->from_index), position_count, extra_count));
    } catch (const std::exception& e) {
        notify(e.what());
        return;
    }
    // Formulas are fetched for the dan search alone; without a dan_formulas callback it gets an
    // empty list.
    const std::vector<std::string> formulas =
        kind == kill_search_kind::dan && dan_formulas ? dan_formulas() : std::vector<std::string>{};

    const auto started = std::chrono::steady_clock::now();
    kill_search_outcome out;
    // The applies rewrite the one working history (put back as the search
    // ends): on the job runner's worker, the rest of the program taking no
    // input meanwhile. The wait window says which parameter and style it is at.
    const std::int32_t parameters = s->parameter_to - s->parameter_from + 1;
    const std::int32_t styles = max_transform_style();
    // The progress callback writes these two while the text function of the wait window reads
    // them, so they are atomic.
    std::atomic<std::int32_t> parameter_at{1}, style_at{1};
    const bool finished = run_long_job(
        kind == kill_search_kind::transform ? long_work::transform_kill : long_work::dan_kill,
        progress_text(parameters, parameters, styles, styles),
        [&](wait_job_control& control) {
            // The position counts the steps before the current one. With 10 styles and 20
            // parameters, parameter 3 at style 4 is (3 - 1) * 10 + 4 - 1 = 23 of 200. The callback
            // hands the result of control.progress back to the search. The captures are references
            // to locals of this method, which wait here until run_long_job returns.
            out = run_kill_search(kind, draws, *s, formulas, [&](const kill_search_step& at) {
                parameter_at = at.parameter_done;
                style_at = at.style_done;
                return control.progress(
                    static_cast<std::uint64_t>((at.parameter_done - 1) * at.style_total + at.style_done - 1),
                    static_cast<std::uint64_t>(at.parameter_total) * static_cast<std::uint64_t>(at.style_total));
            });
        },
        [&] { return progress_text(parameter_at, parameters, style_at, styles); });
    if (!finished || out.status == kill_search_status::stopped) return;
    // A failed search gets here as well as a completed one, so the grid and the other windows are
    // brought up to date before any message is shown.
    FillGrid();
    if (history_changed) history_changed();
    if (out.status == kill_search_status::failed) {
        notify(out.message);
        return;
    }
    if (out.status != kill_search_status::completed) return;
    // The clock started after the settings dialog, so the user's time there is not counted, but
    // the refill above is. The cast drops fractions: 59.9 seconds are reported as 59.
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started).count();
    const std::string path = kill_search_report_file(kind);
    try {
        write_file_atomic(path, kill_search_report_bytes(kind, *s, out.issues, seconds));
    } catch (const std::exception& e) {
        notify(e.what());
        return;
    }
    open_written_file(utf8(path));
}

Tf_dyz::Tf_dyz(QWidget* parent) : QDialog(parent) {
    setObjectName("f_dyz");
    setWindowTitle("数据变换对应原始值");
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel("要计算对应原始值的期数：", this));
    cb_qh = new QComboBox(this);
    cb_qh->setObjectName("cb_qh");
    top->addWidget(cb_qh, 1);
    layout->addLayout(top);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName("Memo1");
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(Memo1, 1);
    b_ok = new QPushButton("返回", this);
    b_ok->setObjectName("b_ok");
    layout->addWidget(b_ok, 0, Qt::AlignRight);
    connect(b_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cb_qh, &QComboBox::currentIndexChanged, this, [this] { cb_qhChange(); });
    resize(620, 200);
}

// Item i stands for working record i + 1, and one last item stands for the issue not yet drawn.
// The forecast row, if there is one, is listed under its own label instead of its number.
void Tf_dyz::FormShow() {
    // The first addItem and the final setCurrentIndex would each emit currentIndexChanged. They
    // are blocked to the end of this method, and the text is filled by the one direct call below.
    const QSignalBlocker block(cb_qh);
    cb_qh->clear();
    for (std::int32_t r = 1; r <= working_draw_data.RecordCount(); ++r) {
        const std::int32_t issue = working_draw_data.Record(r).fields[0];
        cb_qh->addItem(issue == forecast_issue ? QString("预测区") : QString::number(issue));
    }
    cb_qh->addItem("未开奖期");
    cb_qh->setCurrentIndex(cb_qh->count() - 1);
    cb_qhChange();
}

void Tf_dyz::cb_qhChange() {
    Memo1->clear();
    // Without maps the text stays empty, and Record is never asked for a map that is not there.
    const std::int32_t maps = transform_map_data.RecordCount();
    if (maps == 0)
        return;
    const int item = cb_qh->currentIndex();
    // the first draw keeps its real numbers: it shows the first map, the
    // numbers in order
    std::int32_t m = maps;
    // The last item, and an index of -1, keep the newest map. Any other item is changed to its
    // record number, so item 3 asks for the map of record 4; no answer, or one below 1, falls back
    // to map 1.
    if (item >= 0 && item < cb_qh->count() - 1)
        m = std::max(map_record_for(item + 1).value_or(1), 1);
    for (const std::string& line : map_value_lines(transform_map_data.Record(m)))
        Memo1->appendPlainText(utf8(line));
}

}  // namespace luvaro
