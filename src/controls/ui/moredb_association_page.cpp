/*
 * Lists the draws that meet the chosen conditions and, in a separate dialog, reports counts for
 * them. The page's boxes feed rebuild, which turns them into a filter and a list of indicators and
 * keeps the result in view_. The export and the column chart read view_, so they work on the last
 * successful rebuild and not on the boxes as they stand. Both classes read the global
 * working_draw_data, and the page also moves its current record. The page passes its filter to the
 * dialog through public fields before opening it.
 */
#include "controls/ui/moredb_association_page.h"

#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "controls/ui/moredb_widgets.h"
#include "data/data_globals.h"
#include "indicators/indicator_globals.h"
#include "indicators/ui/tf_getchoiceextend_plus.h"
#include "platform/errors.h"
#include "platform/file_io.h"
#include "platform/notifier.h"
#include "platform/step_point.h"
#include "platform/text_codec.h"
#include "platform/ui/dialog_owner.h"
#include "platform/ui/tf_formwait.h"
#include "platform/ui/typed_box.h"
#include "platform/program_folder.h"

namespace luvaro {

// ---------------------------------------------------------------- Tf_gltj

Tf_gltj::Tf_gltj(QWidget* parent) : QDialog(parent) {
    setObjectName("f_gltj");
    setWindowTitle("关联统计");
    auto* v = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel("分析范围：从", this));
    cb_qsfrom = combo(this, "cb_qsfrom", {}, {});
    row->addWidget(cb_qsfrom);
    row->addWidget(new QLabel("期至", this));
    cb_qsto = combo(this, "cb_qsto", {}, {});
    row->addWidget(cb_qsto);
    v->addLayout(row);
    row = new QHBoxLayout;
    row->addWidget(new QLabel("统计期数", this));
    cb_next = combo(this, "cb_next", number_items(1, 50), "1");
    row->addWidget(cb_next);
    row->addWidget(new QLabel("从第", this));
    cb_from = combo(this, "cb_from", number_items(0, 50), "1");
    row->addWidget(cb_from);
    row->addWidget(new QLabel("期开始（注：第0期代表关联期）", this));
    cb_sort = new QCheckBox("按次数排序", this);
    cb_sort->setObjectName("cb_sort");
    row->addWidget(cb_sort);
    v->addLayout(row);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName("Memo1");
    Memo1->setReadOnly(true);
    v->addWidget(Memo1);
    Button1 = command_button(this, "Button1", "返回");
    v->addWidget(Button1, 0, Qt::AlignRight);
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);
    for (QComboBox* c : {cb_qsfrom, cb_qsto, cb_next, cb_from})
        connect(c, &QComboBox::currentIndexChanged, this, [this] {
            // Refilling the issue boxes changes their index several times; filling_ keeps those
            // changes from computing on half-filled boxes.
            if (!filling_) compute();
        });
    connect(cb_sort, &QCheckBox::clicked, this, [this] { compute(); });
    resize(640, 360);
}

Tf_gltj::~Tf_gltj() = default;

// Creates the dialog on the first call and returns the same one afterwards, so the period boxes
// and the sort tick keep their state between openings, while the filter fields are set anew by the
// page.
Tf_gltj& gltj_dialog() {
    static Tf_gltj* d = nullptr;
    if (d == nullptr) d = new Tf_gltj(dialog_owner());
    return *d;
}

void Tf_gltj::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Spontaneous show events come from the window system, for instance on restoring a minimized
    // window. Skipping them keeps the range the user chose from being reset.
    if (!e->spontaneous()) FormShow();
}

void Tf_gltj::FormShow() {
    filling_ = true;
    const QStringList issues = qs_list(issue_texts(working_draw_data));
    cb_qsfrom->clear();
    cb_qsfrom->addItems(issues);
    cb_qsto->clear();
    cb_qsto->addItems(issues);
    cb_qsfrom->setCurrentIndex(0);
    // Selects the whole history, first issue to last. With no issues the index is -1, which means
    // no selection.
    cb_qsto->setCurrentIndex(static_cast<int>(issues.size()) - 1);
    filling_ = false;
    // Called once by hand, since the index changes above were ignored.
    compute();
}

// Reads the pos_filter, any_position and issue_tail fields, which must be set before the dialog is
// shown, together with its own boxes. An issue text that gives no number leaves the previous
// report standing.
void Tf_gltj::compute() {
    const auto from_issue = parse_box_number(us(cb_qsfrom->currentText()));
    const auto to_issue = parse_box_number(us(cb_qsto->currentText()));
    if (!from_issue || !to_issue) return;
    association_filter f;
    f.numbers = pos_filter;
    f.any_position = any_position != 0;
    f.issue_tail = issue_tail;
    const auto counts = association_counts(working_draw_data, f, position_count, *from_issue, *to_issue,
                                           cb_next->currentText().toInt(), cb_from->currentText().toInt());
    if (!counts) return;  // an end issue not in the history leaves the text
    Memo1->setPlainText(qs(association_report(*counts, f, position_count, main_min, main_max,
                                              game_table[current_game].kind == 1, cb_sort->isChecked())));
}

// ---------------------------------------------------------------- the page

moredb_association_page::moredb_association_page(series_viewer viewer, indicator_chooser chooser, QWidget* parent)
    : QWidget(parent), series_view_(std::move(viewer)), choose_indicator_(std::move(chooser)) {
    setObjectName("ts_glfx");
    auto* v = new QVBoxLayout(this);
    auto* box = new QGroupBox("本期系列的关联条件", this);
    auto* g = new QGridLayout(box);
    auto* row = new QHBoxLayout;
    for (std::size_t k = 0; k < cb_glfx.size(); ++k) {
        const std::string name = "cb_glfx_" + std::to_string(k + 1);
        // Holds only "all" until fill_positions is called, which the constructor does not do.
        cb_glfx[k] = combo(box, name.c_str(), QStringList{"all"}, "all");
        // Boxes four to seven are created but hidden; filter and fill_positions still go through
        // all seven.
        cb_glfx[k]->setVisible(k < 3);
        row->addWidget(cb_glfx[k]);
        // Connected after combo has filled the box, so the filling cannot call rebuild before the
        // label and the table below exist.
        connect(cb_glfx[k], &QComboBox::currentIndexChanged, this, [this] { rebuild(); });
    }
    cb_glfx_bdw = new QCheckBox("号码不对位", box);
    cb_glfx_bdw->setObjectName("cb_glfx_bdw");
    row->addWidget(cb_glfx_bdw);
    connect(cb_glfx_bdw, &QCheckBox::clicked, this, [this] { rebuild(); });
    row->addWidget(new QLabel("期号尾", box));
    QStringList tails{"all"};
    tails << number_items(0, 9);
    cb_glfx_qhw = combo(box, "cb_glfx_qhw", tails, "all");
    row->addWidget(cb_glfx_qhw);
    connect(cb_glfx_qhw, &QComboBox::currentIndexChanged, this, [this] { rebuild(); });
    row->addStretch();
    g->addLayout(row, 0, 0, 1, 5);
    const char* captions[] = {"指标一", "指标二", "指标三"};
    for (int k = 0; k < 3; ++k) {
        const std::size_t i = static_cast<std::size_t>(k);
        const std::string n = std::to_string(k + 1);
        cb_glfx_zb[i] = new QCheckBox(captions[k], box);
        cb_glfx_zb[i]->setObjectName(qs("cb_glfx_zb" + n));
        e_glfx_choice[i] = new QLineEdit(box);
        e_glfx_choice[i]->setObjectName(qs("e_glfx_zb" + n + "_choice"));
        declare_text_box(e_glfx_choice[i], "指标名称与代码");
        b_glfx_choice[i] = new QPushButton("选择", box);
        b_glfx_choice[i]->setObjectName(qs("b_glfx_zb" + n + "_choice"));
        b_glfx_qz[i] = new QPushButton("取值", box);
        b_glfx_qz[i]->setObjectName(qs("b_glfx_zb" + n + "_qz"));
        e_glfx_qz[i] = new QLineEdit(box);
        e_glfx_qz[i]->setObjectName(qs("e_glfx_zb" + n + "_qz"));
        e_glfx_qz[i]->setReadOnly(true);
        g->addWidget(cb_glfx_zb[i], k + 1, 0);
        g->addWidget(e_glfx_choice[i], k + 1, 1);
        g->addWidget(b_glfx_choice[i], k + 1, 2);
        g->addWidget(b_glfx_qz[i], k + 1, 3);
        g->addWidget(e_glfx_qz[i], k + 1, 4);
        const auto enable = [this, i](bool on) {
            e_glfx_choice[i]->setEnabled(on);
            b_glfx_choice[i]->setEnabled(on);
            b_glfx_qz[i]->setEnabled(on);
        };
        // The check box starts unticked and toggled reports only changes, so the starting state
        // has to be set by hand.
        enable(false);
        connect(cb_glfx_zb[i], &QCheckBox::toggled, this, enable);
        // k is captured by value, as the loop variable is gone when the click comes.
        connect(b_glfx_choice[i], &QPushButton::clicked, this, [this, k] { choose_indicator(k); });
        connect(b_glfx_qz[i], &QPushButton::clicked, this, [this, k] { pick_values(k); });
    }
    b_glfx_ok = new QPushButton("确定", box);
    b_glfx_ok->setObjectName("b_glfx_ok");
    g->addWidget(b_glfx_ok, 4, 4, Qt::AlignRight);
    connect(b_glfx_ok, &QPushButton::clicked, this, [this] {
        // the table worked out over the whole history and shown: a step,
        // looked in on between the two
        const wait_step wait{std::string("正在统计中，请稍候...")};
        // The ticks are copied to taken_ only here. A rebuild started by a position box or the
        // issue tail passes the live tick and this older copy side by side, so a box ticked since
        // the last press arrives as ticked but not taken.
        for (std::size_t k = 0; k < taken_.size(); ++k) taken_[k] = cb_glfx_zb[k]->isChecked();
        rebuild(step_point);
    });
    v->addWidget(box);
    auto* bottom = new QHBoxLayout;
    l_glfx = new QLabel(this);
    l_glfx->setObjectName("l_glfx");
    bottom->addWidget(l_glfx);
    bottom->addStretch();
    b_glfx_tj = new QPushButton("关联统计", this);
    b_glfx_tj->setObjectName("b_glfx_tj");
    b_glfx_tj->hide();
    bottom->addWidget(b_glfx_tj);
    b_glfx_next_dc = new QPushButton("导出下期系列开奖数据", this);
    b_glfx_next_dc->setObjectName("b_glfx_next_dc");
    bottom->addWidget(b_glfx_next_dc);
    v->addLayout(bottom);
    sg_glfx = make_table(this, "sg_glfx");
    v->addWidget(sg_glfx);
    // The row is ignored: a double click on any cell charts its whole column.
    connect(sg_glfx, &QTableWidget::cellDoubleClicked, this, [this](int, int c) { chart_column(c); });
    connect(b_glfx_tj, &QPushButton::clicked, this, [this] { run_statistics(); });
    connect(b_glfx_next_dc, &QPushButton::clicked, this, [this] { export_next_series(); });
}

// Collects the current texts of the boxes, in box order, for association_filter_of to interpret;
// rebuild and run_statistics both get their filter here.
association_filter moredb_association_page::filter() const {
    std::array<std::string, 7> numbers;
    for (std::size_t k = 0; k < numbers.size(); ++k) numbers[k] = us(cb_glfx[k]->currentText());
    return association_filter_of(numbers, cb_glfx_bdw->isChecked(), us(cb_glfx_qhw->currentText()));
}

void moredb_association_page::run_statistics() {
    Tf_gltj& d = gltj_dialog();
    const association_filter f = filter();
    // The fields must be filled before exec, because showing the dialog runs FormShow and with it
    // compute, which reads them.
    d.pos_filter = f.numbers;
    d.any_position = f.any_position ? 1 : 0;
    d.issue_tail = f.issue_tail;
    d.exec();
}

void moredb_association_page::export_next_series() {
    QFileDialog dialog(this, "导出到文本文件", QDir::currentPath(), "文本文件(*.txt)");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    std::string file = us(dialog.selectedFiles().front());
    file = name_with_extension(file, "txt");
    // Asked after a file was chosen, so cancelling the file dialog ends the export without this
    // question.
    const bool with_extra = confirm("是否有蓝号，如果有蓝号请选yes,如果没有请选no.");
    try {
        // The text is converted from UTF-8 to GBK before it is written. A failure thrown as error
        // becomes a notice and leaves the page usable.
        write_file_atomic(file, utf8_to_gbk(next_series_export(view_, with_extra)));
    } catch (const error& e) {
        notify(e.what());
    }
}

void moredb_association_page::choose_indicator(int n) {
    std::string code, name;
    // An unset chooser or a cancelled choice leaves the box as it was. Only the code goes into the
    // box; the name is not used.
    if (choose_indicator_ && choose_indicator_(code, name)) e_glfx_choice[static_cast<std::size_t>(n)]->setText(qs(code));
}

// Opens the value dialog for the indicator named in row n, counted from 0. The steps run from the
// code to its value range to the dialog, and a missing code or a failed range ends the call with a
// notice before the dialog opens.
void moredb_association_page::pick_values(int n) {
    const std::size_t i = static_cast<std::size_t>(n);
    const std::string code = indicator_code(us(e_glfx_choice[i]->text()));
    if (code.empty()) {
        notify("请先选择指标");
        return;
    }
    working_draw_data.Last();
    Tf_getchoiceextend_plus& d = value_choice_dialog();
    d.zb_code = code;
    d.e_zbmm->setText(qs(code));
    d.setWindowTitle(qs(code + "(取值选择)"));
    const auto range = formula_value_range(code);
    if (!range) {
        notify(range.error());
        return;
    }
    d.SetValueRange(range->first, range->second);
    // The value dialog is a shared object, so its check box is cleared before being hidden, lest
    // an earlier tick stay in force unseen, and is shown again after exec. The early returns above
    // come before the hiding and need no restoring.
    d.cb_selfzbrc->setChecked(false);
    d.cb_selfzbrc->hide();
    if (d.exec() == QDialog::Accepted) {
        // Cancel keeps the earlier values. The list and its text are set together because rebuild
        // takes a non-empty text as the sign that values were picked.
        values_[i] = d.ticked_values();
        e_glfx_qz[i]->setText(qs(value_list_text(values_[i])));
    }
    d.cb_selfzbrc->show();
}

void moredb_association_page::fill_positions() {
    for (std::size_t k = 0; k < cb_glfx.size(); ++k) {
        const QStringList items = qs_list(position_choices(static_cast<int>(k) + 1, position_count, extra_count,
                                                           main_min, main_max, extra_min, extra_max));
        QComboBox* c = cb_glfx[k];
        // Without the blocker, clearing and refilling would call rebuild for each box while the
        // later boxes still hold their old lists. So the table does not follow by itself, and the
        // caller has to rebuild.
        const QSignalBlocker block(c);
        const QString keep = c->currentText();
        c->clear();
        c->addItems(items);
        // A choice missing from the new list falls back to the first entry: a box on "33" returns
        // to index 0 when the new list ends at 16.
        const int at = c->findText(keep);
        c->setCurrentIndex(at >= 0 ? at : 0);
    }
}

void moredb_association_page::rebuild(const std::function<void()>& between) {
    std::array<association_indicator_input, 3> rows;
    for (std::size_t k = 0; k < rows.size(); ++k)
        rows[k] = {cb_glfx_zb[k]->isChecked(), taken_[k], us(e_glfx_choice[k]->text()),
                   !e_glfx_qz[k]->text().isEmpty(), values_[k]};
    // Checked before view_ is touched, so on an error the old table stays and the chart and export
    // still match what is shown.
    auto indicators = association_indicators(rows);
    if (!indicators) {
        notify(indicators.error());
        return;
    }
    const tcpstyle& game = game_table[current_game];
    view_ = association_table(working_draw_data, filter(), position_count, extra_count,
                              band_captions(game_position_names(), extra_count, game.extra_label),
                              std::move(*indicators));
    // An empty function tests false, so the filter boxes' rebuilds skip this call. show_table
    // receives between as well.
    if (between) between();
    show_table(sg_glfx, view_.table, between);
    l_glfx->setText(qs(view_.label));
    // Leaves the history on its last record; an empty history has none to move to.
    if (working_draw_data.RecordCount() > 0) working_draw_data.Last();
}

void moredb_association_page::chart_column(int c) {
    // The series is worked out while working_draw_data still holds the real history, so this must
    // come before the history is set aside. A column that yields no series opens nothing.
    const std::vector<series_point> series = association_column_series(working_draw_data, view_, c);
    if (series.empty()) return;
    // the series stands in the working history while the view charts it; the
    // history itself (prediction row, value columns, transformations) waits
    // in memory and comes back whole
    working_history_aside aside;
    // Puts the series into the working history and returns the two values handed to the viewer as
    // its range.
    const auto [lo, hi] = load_series(series, position_count);
    working_draw_data.Last();
    // The viewer starts with the current record moved back 36 from the last one.
    working_draw_data.MoveBy(-36);
    // The viewer has to block until its chart is closed, because aside ends with this function and
    // brings the real history back.
    if (series_view_) series_view_(view_.table.text(0, c), lo, hi);
}

}  // namespace luvaro
