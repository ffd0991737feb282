#include "controls/ui/tf_moredb.h"

#include <QButtonGroup>
#include <QDir>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>

#include "controls/controls_globals.h"
#include "controls/ui/tf_jzset.h"
#include "data/data_globals.h"
#include "indicators/formula_columns.h"
#include "indicators/indicator_globals.h"
#include "indicators/ui/tf_getchoiceextend_plus.h"
#include "platform/errors.h"
#include "platform/file_io.h"
#include "platform/notifier.h"
#include "platform/text_codec.h"
#include "platform/ui/dialog_owner.h"

namespace luvaro {

Tf_moredb* f_moredb = nullptr;

namespace {

// The issues of the working history in record order, for the range boxes.
QStringList working_issue_texts() {
    QStringList issues;
    for (std::int32_t r = 1; r <= working_draw_data.RecordCount(); ++r)
        issues << QString::number(working_draw_data.Record(r).fields[0]);
    return issues;
}

QString qs(const std::string& utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }
std::string us(const QString& s) { return s.toStdString(); }

QColor qcolour(colour_t c) { return QColor(red_of(c), green_of(c), blue_of(c)); }

const colour_t header_fill = rgb(255, 203, 179);

// A table whose row 0 holds the headers; cells are filled as items.
QTableWidget* make_table(QWidget* parent, const char* name) {
    auto* t = new QTableWidget(parent);
    t->setObjectName(name);
    t->horizontalHeader()->hide();
    t->verticalHeader()->hide();
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->verticalHeader()->setDefaultSectionSize(20);
    return t;
}

void set_cell(QTableWidget* t, int row, int col, const QString& text, colour_t fill, colour_t ink) {
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
    item->setBackground(qcolour(fill));
    item->setForeground(qcolour(ink));
    t->setItem(row, col, item);
}

// Row 0 holds the headers; the table's own header repeats them so that they
// stay in view while the rows scroll.
void freeze_header_row(QTableWidget* t) {
    t->setStyleSheet("QHeaderView::section { background-color: rgb(255,203,179); color: black; }");
    for (int c = 0; c < t->columnCount(); ++c) {
        const QTableWidgetItem* it = t->item(0, c);
        t->setHorizontalHeaderItem(c, new QTableWidgetItem(it != nullptr ? it->text() : QString()));
    }
    t->setRowHidden(0, true);
    t->horizontalHeader()->show();
}

QString cell_text(const QTableWidget* t, int row, int col) {
    const QTableWidgetItem* it = t->item(row, col);
    return it != nullptr ? it->text() : QString();
}

QComboBox* combo(QWidget* parent, const char* name, const QStringList& items, const QString& text) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->addItems(items);
    c->setCurrentIndex(std::max(0, c->findText(text)));
    return c;
}

QStringList number_items(int lo, int hi) {
    QStringList l;
    for (int k = lo; k <= hi; ++k) l << QString::number(k);
    return l;
}

int text_width(const QWidget* w, const QString& s) { return QFontMetrics(w->font()).horizontalAdvance(s); }

}  // namespace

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
            if (!filling_) compute();
        });
    connect(cb_sort, &QCheckBox::clicked, this, [this] { compute(); });
    resize(640, 360);
}

Tf_gltj::~Tf_gltj() = default;

Tf_gltj& gltj_dialog() {
    static Tf_gltj* d = nullptr;
    if (d == nullptr) d = new Tf_gltj(dialog_owner());
    return *d;
}

void Tf_gltj::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!e->spontaneous()) FormShow();
}

void Tf_gltj::FormShow() {
    filling_ = true;
    const QStringList issues = working_issue_texts();
    cb_qsfrom->clear();
    cb_qsfrom->addItems(issues);
    cb_qsto->clear();
    cb_qsto->addItems(issues);
    cb_qsfrom->setCurrentIndex(0);
    cb_qsto->setCurrentIndex(static_cast<int>(issues.size()) - 1);
    filling_ = false;
    compute();
}

void Tf_gltj::compute() {
    bool ok_from = false, ok_to = false;
    const std::int32_t from_issue = cb_qsfrom->currentText().toInt(&ok_from);
    const std::int32_t to_issue = cb_qsto->currentText().toInt(&ok_to);
    if (!ok_from || !ok_to) return;
    association_filter f;
    f.numbers = pos_filter;
    f.any_position = any_position != 0;
    f.issue_tail = issue_tail;
    const auto counts = association_counts(working_draw_data, f, position_count, from_issue, to_issue,
                                           cb_next->currentText().toInt(), cb_from->currentText().toInt());
    if (!counts) return;  // an end issue not in the history leaves the text
    Memo1->setPlainText(qs(association_report(*counts, f, position_count, main_min, main_max,
                                              game_table[current_game].kind == 1, cb_sort->isChecked())));
}

// ---------------------------------------------------------------- Tf_moredb

Tf_moredb::Tf_moredb(QWidget* parent) : module_window("更多图表", {WM_DATACHANGED}, parent) {
    setObjectName("f_moredb");
    notice_label()->hide();
    pc_moredb = new QTabWidget(this);
    pc_moredb->setObjectName("pc_moredb");
    layout()->addWidget(pc_moredb);
    grid_whfb = std::make_unique<t_s_grid>(92, 40);
    grid_extend = std::make_unique<t_s_grid>(92, 40);
    grid_tyzsd = std::make_unique<t_s_grid>(92, 40);

    pm_zsd = new QMenu(this);
    pm_zsd->setObjectName("pm_zsd");
    mi_zsd_start = pm_zsd->addAction("开始滚动");
    mi_zsd_stop = pm_zsd->addAction("停止滚动");
    QMenu* direction = pm_zsd->addMenu("滚动方向");
    n_scroll_down = direction->addAction("向下滚动");
    n_scroll_up = direction->addAction("向上滚动");
    QMenu* speed = pm_zsd->addMenu("滚动速度");
    const char* speeds[] = {"慢速", "中速", "快速", "特快"};
    for (std::size_t k = 0; k < speed_items.size(); ++k) speed_items[k] = speed->addAction(speeds[k]);
    n_clear = pm_zsd->addAction("清除选号区");
    for (QAction* a : {mi_zsd_start, mi_zsd_stop, n_scroll_down, n_scroll_up}) a->setCheckable(true);
    for (QAction* a : speed_items) a->setCheckable(true);
    mi_zsd_stop->setChecked(true);
    n_scroll_down->setChecked(true);
    speed_items[0]->setChecked(true);
    connect(mi_zsd_start, &QAction::triggered, this, [this] {
        mi_zsd_start->setChecked(true);
        mi_zsd_stop->setChecked(false);
        if (chart_page* p = active_chart()) p->timer->start();
    });
    connect(mi_zsd_stop, &QAction::triggered, this, [this] {
        mi_zsd_stop->setChecked(true);
        mi_zsd_start->setChecked(false);
        if (chart_page* p = active_chart()) p->timer->stop();
    });
    connect(n_scroll_down, &QAction::triggered, this, [this] {
        n_scroll_down->setChecked(true);
        n_scroll_up->setChecked(false);
    });
    connect(n_scroll_up, &QAction::triggered, this, [this] {
        n_scroll_up->setChecked(true);
        n_scroll_down->setChecked(false);
    });
    const int intervals[] = {1000, 800, 500, 300};
    for (std::size_t k = 0; k < speed_items.size(); ++k)
        connect(speed_items[k], &QAction::triggered, this, [this, k, ms = intervals[k]] {
            for (std::size_t j = 0; j < speed_items.size(); ++j) speed_items[j]->setChecked(j == k);
            if (chart_page* p = active_chart()) p->timer->setInterval(ms);
        });
    connect(n_clear, &QAction::triggered, this, [this] {
        chart_page* p = active_chart();
        if (p == nullptr) return;
        t_s_grid& g = *p->grid;
        for (std::int32_t c = g.fixed_cols; c < g.painted_cols; ++c) {
            t_s_cell& s = g.spare_row(c);
            s.text.clear();
            s.tag = 0;
            s.shape = 0;
        }
        chart_refresh(*p);
    });

    build_zhxt();
    build_glfx();
    build_xsxk();
    build_whfb();
    build_extend();
    build_tyzsd();
    pc_moredb->setTabVisible(pc_moredb->indexOf(ts_extend), false);
    pc_moredb->setCurrentWidget(ts_zhxt);
    connect(pc_moredb, &QTabWidget::currentChanged, this, [this](int index) {
        if (isVisible()) run_tab_show(index);
    });
    fill_issue_lists();
    fill_glfx_positions();
    f_moredb = this;
}

Tf_moredb::~Tf_moredb() {
    if (f_moredb == this) f_moredb = nullptr;
}

// ---------------------------------------------------------------- 综合形态

void Tf_moredb::build_zhxt() {
    ts_zhxt = new QWidget(pc_moredb);
    ts_zhxt->setObjectName("ts_zhxt");
    pc_moredb->addTab(ts_zhxt, "综合形态");
    auto* v = new QVBoxLayout(ts_zhxt);
    auto* row = new QHBoxLayout;
    const char* names[] = {"rb_zhxt_dx",   "rb_zhxt_dzx",  "rb_zhxt_jo",   "rb_zhxt_zh",
                           "rb_zhxt_c3ys", "rb_zhxt_c4ys", "rb_zhxt_c5ys", "rb_zhxt_cnys"};
    const char* captions[] = {"大小", "大中小", "奇偶", "质合", "除三余数", "除四余数", "除五余数", "除"};
    auto* group = new QButtonGroup(ts_zhxt);
    for (std::size_t k = 0; k < zhxt_radios.size(); ++k) {
        zhxt_radios[k] = new QRadioButton(captions[k], ts_zhxt);
        zhxt_radios[k]->setObjectName(names[k]);
        group->addButton(zhxt_radios[k]);
        row->addWidget(zhxt_radios[k]);
        connect(zhxt_radios[k], &QRadioButton::clicked, this, [this] { zhxt_rebuild(); });
    }
    zhxt_radios[0]->setChecked(true);
    cb_zhxt_cnys = combo(ts_zhxt, "cb_zhxt_cnys", number_items(6, 10), "6");
    row->addWidget(cb_zhxt_cnys);
    row->addWidget(new QLabel("余数", ts_zhxt));
    row->addStretch();
    connect(cb_zhxt_cnys, &QComboBox::currentIndexChanged, this, [this] {
        if (zhxt_radios[7]->isChecked()) zhxt_rebuild();
    });
    v->addLayout(row);
    auto* Label14 = new QLabel(
        "形态对应数字：（大小形态：大=1，小=0）；（大中小形态：大=2，中=1，小=0）；（奇偶形态：奇=0，偶=1）；"
        "（质合形态：质=0，合=1）",
        ts_zhxt);
    Label14->setObjectName("Label14");
    v->addWidget(Label14);
    sg_zhxt = make_table(ts_zhxt, "sg_zhxt");
    v->addWidget(sg_zhxt);
}

zhxt_pattern Tf_moredb::zhxt_choice() const {
    for (std::size_t k = 0; k < zhxt_radios.size(); ++k)
        if (zhxt_radios[k]->isChecked()) return static_cast<zhxt_pattern>(k);
    return zhxt_pattern::dx;
}

void Tf_moredb::zhxt_rebuild() {
    const t_s_dm& t = working_draw_data;
    const tcpstyle& game = game_table[current_game];
    const int P = position_count, E = extra_count, N = P + E;
    const zhxt_pattern pattern = zhxt_choice();
    const std::int32_t divisor = cb_zhxt_cnys->currentText().toInt();
    sg_zhxt->setUpdatesEnabled(false);
    sg_zhxt->clearContents();
    sg_zhxt->setRowCount(t.RecordCount() + 1);
    sg_zhxt->setColumnCount(N + 2);
    set_cell(sg_zhxt, 0, 0, "期号", header_fill, colour_black);
    set_cell(sg_zhxt, 0, 1, "开奖号码", header_fill, colour_black);
    const auto captions = band_captions(P, E, game.main_label, game.extra_label);
    for (int k = 0; k < N; ++k) set_cell(sg_zhxt, 0, k + 2, qs(captions[static_cast<std::size_t>(k)]), header_fill, colour_black);
    for (std::int32_t r = 1; r <= t.RecordCount(); ++r) {
        const draw_record& d = t.Record(r);
        set_cell(sg_zhxt, r, 0, qs(issue_text(d.fields[0])), colour_white, rgb(0, 0, 255));
        set_cell(sg_zhxt, r, 1, qs(draw_numbers_text(d, P, E, "-")), colour_white, colour_black);
        for (int k = 1; k <= N; ++k) {
            const std::string code = std::to_string(pattern_code(pattern, d.fields[static_cast<std::size_t>(k)], divisor));
            set_cell(sg_zhxt, r, k + 1, qs(code), zhxt_cell_colour(code).value_or(colour_white), colour_black);
        }
    }
    sg_zhxt->setColumnWidth(0, text_width(sg_zhxt, "  2008001  "));
    sg_zhxt->setColumnWidth(1, text_width(sg_zhxt, " 00 00 00 00 00 00 00 00 "));
    for (int k = 2; k < N + 2; ++k) sg_zhxt->setColumnWidth(k, text_width(sg_zhxt, " 红号间1 "));
    freeze_header_row(sg_zhxt);
    sg_zhxt->setUpdatesEnabled(true);
    if (t.RecordCount() > 0) sg_zhxt->setCurrentCell(t.RecordCount(), 1);
}

// ---------------------------------------------------------------- 关联分析

void Tf_moredb::build_glfx() {
    ts_glfx = new QWidget(pc_moredb);
    ts_glfx->setObjectName("ts_glfx");
    pc_moredb->addTab(ts_glfx, "关联分析");
    auto* v = new QVBoxLayout(ts_glfx);
    auto* box = new QGroupBox("本期系列的关联条件", ts_glfx);
    auto* g = new QGridLayout(box);
    auto* row = new QHBoxLayout;
    for (std::size_t k = 0; k < cb_glfx.size(); ++k) {
        const std::string name = "cb_glfx_" + std::to_string(k + 1);
        cb_glfx[k] = combo(box, name.c_str(), QStringList{"all"}, "all");
        cb_glfx[k]->setVisible(k < 3);
        row->addWidget(cb_glfx[k]);
        connect(cb_glfx[k], &QComboBox::currentIndexChanged, this, [this] { glfx_rebuild(); });
    }
    cb_glfx_bdw = new QCheckBox("号码不对位", box);
    cb_glfx_bdw->setObjectName("cb_glfx_bdw");
    row->addWidget(cb_glfx_bdw);
    connect(cb_glfx_bdw, &QCheckBox::clicked, this, [this] { glfx_rebuild(); });
    row->addWidget(new QLabel("期号尾", box));
    QStringList tails{"all"};
    tails << number_items(0, 9);
    cb_glfx_qhw = combo(box, "cb_glfx_qhw", tails, "all");
    row->addWidget(cb_glfx_qhw);
    connect(cb_glfx_qhw, &QComboBox::currentIndexChanged, this, [this] { glfx_rebuild(); });
    row->addStretch();
    g->addLayout(row, 0, 0, 1, 5);
    const char* captions[] = {"指标一", "指标二", "指标三"};
    for (int k = 0; k < 3; ++k) {
        const std::string n = std::to_string(k + 1);
        cb_glfx_zb[static_cast<std::size_t>(k)] = new QCheckBox(captions[k], box);
        cb_glfx_zb[static_cast<std::size_t>(k)]->setObjectName(qs("cb_glfx_zb" + n));
        e_glfx_choice[static_cast<std::size_t>(k)] = new QLineEdit(box);
        e_glfx_choice[static_cast<std::size_t>(k)]->setObjectName(qs("e_glfx_zb" + n + "_choice"));
        b_glfx_choice[static_cast<std::size_t>(k)] = new QPushButton("选择", box);
        b_glfx_choice[static_cast<std::size_t>(k)]->setObjectName(qs("b_glfx_zb" + n + "_choice"));
        b_glfx_qz[static_cast<std::size_t>(k)] = new QPushButton("取值", box);
        b_glfx_qz[static_cast<std::size_t>(k)]->setObjectName(qs("b_glfx_zb" + n + "_qz"));
        e_glfx_qz[static_cast<std::size_t>(k)] = new QLineEdit(box);
        e_glfx_qz[static_cast<std::size_t>(k)]->setObjectName(qs("e_glfx_zb" + n + "_qz"));
        e_glfx_qz[static_cast<std::size_t>(k)]->setReadOnly(true);
        g->addWidget(cb_glfx_zb[static_cast<std::size_t>(k)], k + 1, 0);
        g->addWidget(e_glfx_choice[static_cast<std::size_t>(k)], k + 1, 1);
        g->addWidget(b_glfx_choice[static_cast<std::size_t>(k)], k + 1, 2);
        g->addWidget(b_glfx_qz[static_cast<std::size_t>(k)], k + 1, 3);
        g->addWidget(e_glfx_qz[static_cast<std::size_t>(k)], k + 1, 4);
        const auto enable = [this, k](bool on) {
            e_glfx_choice[static_cast<std::size_t>(k)]->setEnabled(on);
            b_glfx_choice[static_cast<std::size_t>(k)]->setEnabled(on);
            b_glfx_qz[static_cast<std::size_t>(k)]->setEnabled(on);
        };
        enable(false);
        connect(cb_glfx_zb[static_cast<std::size_t>(k)], &QCheckBox::toggled, this, enable);
        connect(b_glfx_choice[static_cast<std::size_t>(k)], &QPushButton::clicked, this,
                [this, k] { glfx_choose_indicator(k); });
        connect(b_glfx_qz[static_cast<std::size_t>(k)], &QPushButton::clicked, this, [this, k] { glfx_pick_values(k); });
    }
    b_glfx_ok = new QPushButton("确定", box);
    b_glfx_ok->setObjectName("b_glfx_ok");
    g->addWidget(b_glfx_ok, 4, 4, Qt::AlignRight);
    connect(b_glfx_ok, &QPushButton::clicked, this, [this] {
        glfx_use1 = cb_glfx_zb[0]->isChecked();
        glfx_use2 = cb_glfx_zb[1]->isChecked();
        glfx_use3 = cb_glfx_zb[2]->isChecked();
        glfx_rebuild();
    });
    v->addWidget(box);
    auto* bottom = new QHBoxLayout;
    l_glfx = new QLabel(ts_glfx);
    l_glfx->setObjectName("l_glfx");
    bottom->addWidget(l_glfx);
    bottom->addStretch();
    b_glfx_tj = new QPushButton("关联统计", ts_glfx);
    b_glfx_tj->setObjectName("b_glfx_tj");
    b_glfx_tj->hide();
    bottom->addWidget(b_glfx_tj);
    b_glfx_next_dc = new QPushButton("导出下期系列开奖数据", ts_glfx);
    b_glfx_next_dc->setObjectName("b_glfx_next_dc");
    bottom->addWidget(b_glfx_next_dc);
    v->addLayout(bottom);
    sg_glfx = make_table(ts_glfx, "sg_glfx");
    v->addWidget(sg_glfx);
    connect(sg_glfx, &QTableWidget::cellDoubleClicked, this, [this](int, int c) { glfx_chart_column(c); });
    connect(b_glfx_tj, &QPushButton::clicked, this, [this] {
        Tf_gltj& d = gltj_dialog();
        for (std::size_t k = 0; k < 7; ++k)
            d.pos_filter[k] = cb_glfx[k]->currentIndex() <= 0 ? -1 : cb_glfx[k]->currentText().toInt();
        d.any_position = cb_glfx_bdw->isChecked() ? 1 : 0;
        d.issue_tail = cb_glfx_qhw->currentIndex() <= 0 ? -1 : cb_glfx_qhw->currentText().toInt();
        d.exec();
    });
    connect(b_glfx_next_dc, &QPushButton::clicked, this, [this] {
        QFileDialog dialog(this, "导出到文本文件", QDir::currentPath(), "文本文件(*.txt)");
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
        std::string file = us(dialog.selectedFiles().front());
        if (file.find(".txt") == std::string::npos) file += ".txt";
        const int c = confirm("是否有蓝号，如果有蓝号请选yes,如果没有请选no.") ? 7 : 6;
        std::string text;
        for (int r = 1; r < sg_glfx->rowCount() && !cell_text(sg_glfx, r, glfx_h_).isEmpty(); ++r) {
            for (int k = glfx_h_; k <= glfx_h_ + c; ++k) text += us(cell_text(sg_glfx, r, k)) + " ";
            text += "\r\n";
        }
        try {
            write_file_atomic(file, utf8_to_gbk(text));
        } catch (const error& e) {
            notify(e.what());
        }
    });
}

void Tf_moredb::glfx_choose_indicator(int n) {
    if (!choose_indicator) return;
    std::string code, name;
    if (choose_indicator(code, name)) e_glfx_choice[static_cast<std::size_t>(n)]->setText(qs(code));
}

void Tf_moredb::glfx_pick_values(int n) {
    std::string code = us(e_glfx_choice[static_cast<std::size_t>(n)]->text());
    std::erase(code, ' ');
    if (code.empty()) {
        notify("请先选择指标");
        return;
    }
    working_draw_data.Last();
    Tf_getchoiceextend_plus& d = value_choice_dialog();
    d.zb_code = code;
    d.e_zbmm->setText(qs(code));
    d.setWindowTitle(qs(code + "(取值选择)"));
    const formula_handle f = formula_compiler.Compile(code);
    if (!f || working_draw_data.RecordCount() == 0) {
        notify("公式有误");
        return;
    }
    std::vector<std::int32_t> values;
    try {
        values = evaluate_column(*f, 1, working_draw_data.RecordCount());
    } catch (const error& e) {
        notify(e.what());
        return;
    }
    const auto [lo, hi] = std::ranges::minmax(values);
    d.SetValueRange(lo, hi);
    d.cb_selfzbrc->setChecked(false);
    d.cb_selfzbrc->hide();
    if (d.exec() == QDialog::Accepted) {
        tseqlist& list = n == 0 ? glfx_values1 : (n == 1 ? glfx_values2 : glfx_values3);
        list.Clear();
        std::string text;
        for (std::int32_t v : d.ticked_values()) {
            list.Add(v);
            text += std::to_string(v) + "  ";
        }
        e_glfx_qz[static_cast<std::size_t>(n)]->setText(qs(text));
    }
    d.cb_selfzbrc->show();
}

void Tf_moredb::fill_glfx_positions() {
    for (std::size_t k = 0; k < cb_glfx.size(); ++k) {
        const number_span span = position_numbers(static_cast<int>(k) + 1, position_count, extra_count, main_min,
                                                   main_max, extra_min, extra_max);
        QStringList items{"all"};
        if (span.low <= span.high) items << number_items(span.low, span.high);
        QComboBox* c = cb_glfx[k];
        const QSignalBlocker block(c);
        const QString keep = c->currentText();
        c->clear();
        c->addItems(items);
        const int at = c->findText(keep);
        c->setCurrentIndex(at >= 0 ? at : 0);
    }
}

void Tf_moredb::glfx_rebuild() {
    t_s_dm& t = working_draw_data;
    const tcpstyle& game = game_table[current_game];
    const int P = position_count, E = extra_count;
    const std::array<std::uint8_t, 3> use = {glfx_use1, glfx_use2, glfx_use3};
    const tseqlist* lists[] = {&glfx_values1, &glfx_values2, &glfx_values3};
    const char* faults[] = {"指标一输入有误或为空", "指标二输入有误或为空", "指标三输入有误或为空"};
    glfx_indicators_.clear();
    for (int k = 0; k < 3; ++k) {
        if (!cb_glfx_zb[static_cast<std::size_t>(k)]->isChecked()) continue;
        std::string code = us(e_glfx_choice[static_cast<std::size_t>(k)]->text());
        std::erase(code, ' ');
        const formula_handle f = formula_compiler.Compile(code);
        if (!f) {
            notify(faults[k]);
            return;
        }
        // an indicator takes part once 确定 took it over and while it is ticked
        if (use[static_cast<std::size_t>(k)] == 0) continue;
        association_indicator ind;
        try {
            if (t.RecordCount() > 0) ind.values = evaluate_column(*f, 1, t.RecordCount());
        } catch (const error& e) {
            notify(e.what());
            return;
        }
        if (!e_glfx_qz[static_cast<std::size_t>(k)]->text().isEmpty())
            for (std::int32_t i = 1; i <= lists[k]->Count(); ++i) ind.allowed.push_back(lists[k]->Get(i));
        glfx_indicators_.push_back(std::move(ind));
    }
    const int m = static_cast<int>(glfx_indicators_.size());
    const int h = P + E + m + 1;
    glfx_h_ = h;
    association_filter f;
    for (std::size_t k = 0; k < 7; ++k)
        f.numbers[k] = cb_glfx[k]->currentIndex() <= 0 ? -1 : cb_glfx[k]->currentText().toInt();
    f.any_position = cb_glfx_bdw->isChecked();
    f.issue_tail = cb_glfx_qhw->currentIndex() <= 0 ? -1 : cb_glfx_qhw->currentText().toInt();
    const std::vector<std::int32_t> rows = association_records(t, f, P, glfx_indicators_);

    sg_glfx->setUpdatesEnabled(false);
    sg_glfx->clearContents();
    sg_glfx->setRowCount(static_cast<int>(rows.size()) + 1);
    sg_glfx->setColumnCount(2 * h);
    const auto captions = band_captions(P, E, game.main_label, game.extra_label);
    const auto fill_of = [h](int c) {
        const int d = c < h ? c : c - h;
        return d % 2 != 0 ? rgb(138, 237, 156) : rgb(162, 222, 223);
    };
    for (int side = 0; side < 2; ++side) {
        const int base = side * h;
        set_cell(sg_glfx, 0, base, side == 0 ? "本期期号" : "下期期号", header_fill, colour_black);
        for (int k = 0; k < P + E; ++k)
            set_cell(sg_glfx, 0, base + 1 + k, qs(captions[static_cast<std::size_t>(k)]), header_fill, colour_black);
        for (int k = 0; k < m; ++k)
            set_cell(sg_glfx, 0, base + P + E + 1 + k, qs("指标" + std::to_string(k + 1)), header_fill, colour_black);
    }
    int next_rows = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        const std::int32_t rec = rows[i];
        for (int side = 0; side < 2; ++side) {
            const std::int32_t at = rec + side;
            if (at > t.RecordCount()) break;
            if (side == 1) ++next_rows;
            const draw_record& d = t.Record(at);
            const int base = side * h;
            set_cell(sg_glfx, row, base,
                     qs(side == 0 ? issue_text(d.fields[0]) : std::to_string(d.fields[0])), rgb(210, 250, 186),
                     rgb(255, 0, 0));
            for (int k = 1; k <= P + E; ++k)
                set_cell(sg_glfx, row, base + k, QString::number(d.fields[static_cast<std::size_t>(k)]),
                         fill_of(base + k), colour_black);
            for (int k = 0; k < m; ++k)
                set_cell(sg_glfx, row, base + P + E + 1 + k,
                         QString::number(glfx_indicators_[static_cast<std::size_t>(k)].values[static_cast<std::size_t>(at - 1)]),
                         fill_of(base + P + E + 1 + k), colour_black);
        }
    }
    sg_glfx->setColumnWidth(0, text_width(sg_glfx, "  2008001  "));
    sg_glfx->setColumnWidth(h, text_width(sg_glfx, "  2008001  "));
    for (int c = 1; c < 2 * h; ++c)
        if (c != h) sg_glfx->setColumnWidth(c, text_width(sg_glfx, " 红号一 "));
    freeze_header_row(sg_glfx);
    sg_glfx->setUpdatesEnabled(true);
    l_glfx->setText(qs("本期系列一共有" + std::to_string(rows.size()) + "条;" + "下期系列一共有" +
                       std::to_string(next_rows) + "条"));
    if (!rows.empty()) sg_glfx->setCurrentCell(static_cast<int>(rows.size()), 1);
    if (t.RecordCount() > 0) t.Last();
}

void Tf_moredb::glfx_chart_column(int c) {
    const int h = glfx_h_;
    if (c <= 0 || c == h || c >= sg_glfx->columnCount()) return;
    const int key = c < h ? 0 : h;
    const int numbers = position_count + extra_count;
    std::vector<series_point> series;
    for (int r = 1; r < sg_glfx->rowCount() && !cell_text(sg_glfx, r, key).isEmpty(); ++r) {
        series_point p;
        const QString issue = cell_text(sg_glfx, r, key);
        p.issue = issue == "预测区" ? prediction_issue : issue.toInt();
        for (int k = 1; k <= numbers; ++k) p.numbers.push_back(cell_text(sg_glfx, r, key + k).toInt());
        p.value = cell_text(sg_glfx, r, c).toInt();
        series.push_back(std::move(p));
    }
    if (series.empty()) return;
    // the series stands in the working history while the view charts it; the
    // history itself (prediction row, value columns, transformations) waits
    // in memory and comes back whole
    working_history_aside aside;
    const auto [lo, hi] = load_series(series, position_count);
    working_draw_data.Last();
    working_draw_data.MoveBy(-36);
    const std::string caption = us(cell_text(sg_glfx, 0, c));
    if (series_view)
        series_view(caption, lo, hi);
    else
        notify(us(not_available_text("指标剖析")));
}

// ---------------------------------------------------------------- 相生相克

void Tf_moredb::build_xsxk() {
    ts_xsxk = new QWidget(pc_moredb);
    ts_xsxk->setObjectName("ts_xsxk");
    pc_moredb->addTab(ts_xsxk, "相生相克");
    auto* v = new QVBoxLayout(ts_xsxk);
    auto* box = new QGroupBox("生克条件", ts_xsxk);
    auto* rows = new QVBoxLayout(box);
    auto* row = new QHBoxLayout;
    rows->addLayout(row);
    rb_xsxk_nearqs = new QRadioButton("近", box);
    rb_xsxk_nearqs->setObjectName("rb_xsxk_nearqs");
    rb_xsxk_nearqs->setChecked(true);
    row->addWidget(rb_xsxk_nearqs);
    combo_xsxk_nearqs = combo(box, "combo_xsxk_nearqs",
                              {"5", "10", "15", "20", "25", "30", "40", "50", "60", "70", "80", "90", "100", "150",
                               "200", "250", "300", "所有"},
                              "30");
    combo_xsxk_nearqs->setEditable(true);
    row->addWidget(combo_xsxk_nearqs);
    Label26 = new QLabel("期统计", box);
    Label26->setObjectName("Label26");
    Label26->installEventFilter(this);
    row->addWidget(Label26);
    sb_xsxk = new QScrollBar(Qt::Horizontal, box);
    sb_xsxk->setObjectName("sb_xsxk");
    sb_xsxk->setMinimum(1);
    sb_xsxk->setPageStep(10);
    sb_xsxk->setMinimumWidth(150);
    row->addWidget(sb_xsxk);
    rb_xsxk_self = new QRadioButton("自定义", box);
    rb_xsxk_self->setObjectName("rb_xsxk_self");
    row->addWidget(rb_xsxk_self);
    cb_xsxk_from = combo(box, "cb_xsxk_from", {}, {});
    cb_xsxk_to = combo(box, "cb_xsxk_to", {}, {});
    cb_xsxk_from->setEnabled(false);
    cb_xsxk_to->setEnabled(false);
    row->addWidget(cb_xsxk_from);
    row->addWidget(new QLabel("<=统计区域<=", box));
    row->addWidget(cb_xsxk_to);
    l_xsxk = new QLabel(box);
    l_xsxk->setObjectName("l_xsxk");
    l_xsxk->setMinimumWidth(text_width(l_xsxk, "共100000期"));
    row->addWidget(l_xsxk);
    row->addStretch();
    row = new QHBoxLayout;
    rows->addLayout(row);
    row->addWidget(new QLabel("相生：次数大于", box));
    cb_xsxk_xs = combo(box, "cb_xsxk_xs", number_items(0, 1000), "2");
    row->addWidget(cb_xsxk_xs);
    row->addWidget(new QLabel("相克：次数小于", box));
    cb_xsxk_xk = combo(box, "cb_xsxk_xk", number_items(0, 1000), "1");
    row->addWidget(cb_xsxk_xk);
    b_moredb_xsxk = new QPushButton("过滤条件", box);
    b_moredb_xsxk->setObjectName("b_moredb_xsxk");
    row->addWidget(b_moredb_xsxk);
    connect(b_moredb_xsxk, &QPushButton::clicked, this, [this] {
        if (add_group_condition) add_group_condition();
    });
    row->addStretch();
    v->addWidget(box);
    auto* lists = new QGroupBox("生克列表", ts_xsxk);
    auto* h = new QHBoxLayout(lists);
    sg_xsxk = make_table(lists, "sg_xsxk");
    h->addWidget(sg_xsxk, 1);
    auto* side = new QGridLayout;
    l_xsxk_xs = new QLabel("相生[0]", lists);
    l_xsxk_xs->setObjectName("l_xsxk_xs");
    l_xsxk_xs->setStyleSheet("color: white; background: rgb(255,0,0)");
    l_xsxk_xk = new QLabel("相克[0]", lists);
    l_xsxk_xk->setObjectName("l_xsxk_xk");
    l_xsxk_xk->setStyleSheet("color: white; background: rgb(0,128,0)");
    lb_xsxk_xs = new QListWidget(lists);
    lb_xsxk_xs->setObjectName("lb_xsxk_xs");
    lb_xsxk_xk = new QListWidget(lists);
    lb_xsxk_xk->setObjectName("lb_xsxk_xk");
    side->addWidget(l_xsxk_xs, 0, 0);
    side->addWidget(l_xsxk_xk, 0, 1);
    side->addWidget(lb_xsxk_xs, 1, 0);
    side->addWidget(lb_xsxk_xk, 1, 1);
    h->addLayout(side);
    v->addWidget(lists, 1);

    connect(rb_xsxk_nearqs, &QRadioButton::clicked, this, [this] {
        l_xsxk->clear();
        cb_xsxk_from->setEnabled(false);
        cb_xsxk_to->setEnabled(false);
        combo_xsxk_nearqs->setEnabled(true);
        sb_xsxk->setEnabled(true);
        calc_xsxk();
    });
    connect(rb_xsxk_self, &QRadioButton::clicked, this, [this] {
        cb_xsxk_from->setEnabled(true);
        cb_xsxk_to->setEnabled(true);
        combo_xsxk_nearqs->setEnabled(false);
        sb_xsxk->setEnabled(false);
        xsxk_range_label();
        calc_xsxk();
    });
    connect(combo_xsxk_nearqs, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        if (filling_) return;
        {
            const QSignalBlocker block(sb_xsxk);
            sb_xsxk->setValue(text == "所有" ? sb_xsxk->maximum() : text.toInt());
        }
        calc_xsxk();
    });
    connect(sb_xsxk, &QScrollBar::valueChanged, this, [this](int value) {
        if (filling_) return;
        filling_ = true;
        combo_xsxk_nearqs->setCurrentText(QString::number(value));
        filling_ = false;
        calc_xsxk();
    });
    for (QComboBox* c : {cb_xsxk_from, cb_xsxk_to})
        connect(c, &QComboBox::currentIndexChanged, this, [this] {
            if (filling_) return;
            xsxk_range_label();
            calc_xsxk();
        });
    for (QComboBox* c : {cb_xsxk_xs, cb_xsxk_xk})
        connect(c, &QComboBox::currentIndexChanged, this, [this] {
            if (!filling_) calc_xsxk();
        });
}

bool Tf_moredb::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Label26 && event->type() == QEvent::MouseButtonDblClick) b_glfx_tj->show();
    return module_window::eventFilter(watched, event);
}

void Tf_moredb::xsxk_range_label() {
    const auto range = issue_range(working_draw_data, cb_xsxk_from->currentText().toInt(),
                                   cb_xsxk_to->currentText().toInt());
    if (range) l_xsxk->setText(qs("共" + std::to_string(range->second - range->first + 1) + "期"));
}

void Tf_moredb::calc_xsxk() {
    lb_xsxk_xs->clear();
    lb_xsxk_xk->clear();
    bool ok_xs = false, ok_xk = false;
    const std::int32_t xs = cb_xsxk_xs->currentText().toInt(&ok_xs);
    const std::int32_t xk = cb_xsxk_xk->currentText().toInt(&ok_xk);
    if (!ok_xs || !ok_xk) {
        notify("相生、相克的次数必须是整数");
        return;
    }
    const t_s_dm& t = working_draw_data;
    std::int32_t first = 1, last = t.RecordCount();
    if (rb_xsxk_nearqs->isChecked()) {
        const QString text = combo_xsxk_nearqs->currentText();
        bool ok = false;
        const std::int32_t n = text == "所有" ? t.RecordCount() : text.toInt(&ok);
        if (text != "所有" && !ok) {
            notify("统计期数必须是整数");
            return;
        }
        first = std::max(1, t.RecordCount() - n + 1);
        if (n <= 0) first = last + 1;
    } else {
        const auto range = issue_range(t, cb_xsxk_from->currentText().toInt(), cb_xsxk_to->currentText().toInt());
        if (!range) {
            notify(range.error());
            return;
        }
        std::tie(first, last) = *range;
    }
    const auto counts = count_pairs(t, first, last, position_count);
    if (!counts) {
        notify(counts.error());
        return;
    }
    const std::int32_t lo = main_min, hi = std::min(main_max, pair_number_limit - 1);
    const int size = hi - lo + 2;
    sg_xsxk->setUpdatesEnabled(false);
    sg_xsxk->clearContents();
    sg_xsxk->setRowCount(size);
    sg_xsxk->setColumnCount(size);
    set_cell(sg_xsxk, 0, 0, "", header_fill, colour_black);
    for (std::int32_t k = lo; k <= hi; ++k) {
        set_cell(sg_xsxk, 0, k - lo + 1, QString::number(k), header_fill, colour_black);
        set_cell(sg_xsxk, k - lo + 1, 0, QString::number(k), header_fill, colour_black);
    }
    const auto fill = [xs, xk](std::int32_t v) {
        return v > xs ? rgb(255, 0, 0) : (v < xk ? rgb(0, 128, 0) : rgb(209, 254, 254));
    };
    for (std::int32_t e = lo; e <= hi; ++e) {
        set_cell(sg_xsxk, e - lo + 1, e - lo + 1, "", rgb(209, 254, 254), colour_black);
        for (std::int32_t h = lo; h < e; ++h) {
            const std::int32_t c = (*counts)[static_cast<std::size_t>(e)][static_cast<std::size_t>(h)];
            set_cell(sg_xsxk, h - lo + 1, e - lo + 1, QString::number(c), fill(c), colour_black);
            set_cell(sg_xsxk, e - lo + 1, h - lo + 1, QString::number(c), fill(c), colour_black);
        }
    }
    const int w = text_width(sg_xsxk, " 01 ") + 4;
    for (int c = 0; c < size; ++c) {
        sg_xsxk->setColumnWidth(c, w);
        sg_xsxk->setRowHeight(c, w);
    }
    sg_xsxk->setUpdatesEnabled(true);
    const pair_lists lists = list_pairs(*counts, lo, hi, xs, xk);
    for (const std::string& s : lists.xs) lb_xsxk_xs->addItem(qs(s));
    for (const std::string& s : lists.xk) lb_xsxk_xk->addItem(qs(s));
    l_xsxk_xs->setText(qs("相生[" + std::to_string(lists.xs.size()) + "]"));
    l_xsxk_xk->setText(qs("相克[" + std::to_string(lists.xk.size()) + "]"));
    sg_xsxk->setCurrentCell(1, 1);
}

// ---------------------------------------------------------------- chart pages

void Tf_moredb::build_chart_page(chart_page& p, const char* suffix) {
    const std::string s = suffix;
    p.image = new image_view(p.sheet);
    p.image->setObjectName(qs("i_" + s));
    p.image->setContextMenuPolicy(Qt::CustomContextMenu);
    p.v = new QScrollBar(Qt::Vertical, p.sheet);
    p.v->setObjectName(qs("sb_" + s + "_v"));
    p.h = new QScrollBar(Qt::Horizontal, p.sheet);
    p.h->setObjectName(qs("sb_" + s + "_h"));
    p.v->setPageStep(10);
    p.h->setSingleStep(10);
    p.h->setPageStep(50);
    auto* g = new QGridLayout;
    g->addWidget(p.image, 0, 0);
    g->addWidget(p.v, 0, 1);
    g->addWidget(p.h, 1, 0);
    static_cast<QVBoxLayout*>(p.sheet->layout())->addLayout(g, 1);
    p.timer = new QTimer(p.sheet);
    p.timer->setInterval(1000);
    chart_page* page = &p;
    connect(p.timer, &QTimer::timeout, this, [this, page] { chart_tick(*page); });
    connect(p.refresh, &QPushButton::clicked, this, [this, page] { chart_refresh(*page); });
    connect(p.h, &QScrollBar::valueChanged, this, [this, page](int value) {
        if (filling_) return;
        page->grid->scroll_x = value;
        chart_refresh(*page);
    });
    connect(p.v, &QScrollBar::valueChanged, this, [this, page](int value) {
        if (filling_) return;
        if (value >= 1 && value <= working_draw_data.RecordCount()) working_draw_data.SetRecNo(value);
        page->grid->top_record = working_draw_data.RecNo();
        chart_refresh(*page);
    });
    connect(p.image, &image_view::mouse_pressed, this,
            [this, page](point_i at, Qt::MouseButton button) { chart_click(*page, at, button); });
    connect(p.image, &QWidget::customContextMenuRequested, this,
            [this, page](const QPoint& at) { pm_zsd->popup(page->image->mapToGlobal(at)); });
}

chart_page* Tf_moredb::active_chart() {
    QWidget* w = pc_moredb->currentWidget();
    if (w == whfb.sheet) return &whfb;
    if (w == extend.sheet) return &extend;
    if (w == tyzsd.sheet) return &tyzsd;
    return nullptr;
}

void Tf_moredb::chart_refresh(chart_page& p) {
    if (&p == &whfb) draw_whfb();
    if (&p == &extend) draw_extend();
    if (&p == &tyzsd) draw_tyzsd();
}

void Tf_moredb::chart_show(chart_page& p) {
    chart_refresh(p);
    filling_ = true;
    p.v->setRange(1, std::max(1, working_draw_data.RecordCount()));
    p.v->setValue(std::max(1, p.grid->top_record));
    const std::int32_t over = p.grid->total_width - p.image->width() + 30;
    p.h->setRange(1, over > 0 ? over : 1);
    p.h->setValue(1);
    filling_ = false;
}

void Tf_moredb::chart_reset(chart_page& p) {
    p.grid->Reset();
    chart_show(p);
}

void Tf_moredb::chart_click(chart_page& p, point_i at, Qt::MouseButton button) {
    t_s_grid& g = *p.grid;
    const auto [c, r] = g.CellAt(at);
    if (c < 0 || r < 0) return;
    if (g.GetCellText(0, r).find("选号区") == std::string::npos) {
        if (r >= g.fixed_rows) g.highlight_record = r - g.fixed_rows + g.top_record;
        chart_refresh(p);
        return;
    }
    if (button != Qt::LeftButton) return;
    std::string text;
    const std::int32_t band = p.layout.band_of(c);
    if (band < 0) return;
    const std::int32_t offset = c - p.layout.bands[static_cast<std::size_t>(band)].first;
    if (&p == &whfb) {
        const whfb_mode mode = whfb_choice();
        text = (mode == whfb_mode::jo || mode == whfb_mode::zh) ? whfb_labels(mode)[static_cast<std::size_t>(offset)]
                                                                  : std::to_string(offset);
    } else if (&p == &extend && !rb_extend_hz->isChecked()) {
        text = std::to_string(offset);
    }
    toggle_pick(g, p.layout, c, r, text);
    chart_refresh(p);
}

void Tf_moredb::chart_tick(chart_page& p) {
    if (pc_moredb->currentWidget() != p.sheet) {
        p.timer->stop();
        mi_zsd_stop->setChecked(true);
        mi_zsd_start->setChecked(false);
        return;
    }
    p.v->setValue(p.v->value() + (n_scroll_down->isChecked() ? 1 : -1));
}

namespace {

void paint_message(image_view* image, const std::string& text) {
    image->paint_with([&](canvas& c) { c.text_out(20, 20, text); });
}

}  // namespace

void Tf_moredb::build_whfb() {
    ts_whfb = new QWidget(pc_moredb);
    ts_whfb->setObjectName("ts_whfb");
    pc_moredb->addTab(ts_whfb, "特性分布");
    auto* v = new QVBoxLayout(ts_whfb);
    auto* gb_whfb = new QGroupBox(ts_whfb);
    gb_whfb->setObjectName("gb_whfb");
    auto* row = new QHBoxLayout(gb_whfb);
    const char* names[] = {"rb_txfb_wh",   "rb_txfb_jo",   "rb_txfb_zh",   "rb_txfb_c3ys", "rb_txfb_c4ys",
                           "rb_txfb_c5ys", "rb_txfb_c6ys", "rb_txfb_c7ys", "rb_txfb_c8ys", "rb_txfb_c9ys"};
    const char* captions[] = {"分位图",   "奇偶",     "质合",     "除三余数", "除四余数",
                              "除五余数", "除六余数", "除七余数", "除八余数", "除九余数"};
    for (std::size_t k = 0; k < txfb_radios.size(); ++k) {
        txfb_radios[k] = new QRadioButton(captions[k], gb_whfb);
        txfb_radios[k]->setObjectName(names[k]);
        row->addWidget(txfb_radios[k]);
        connect(txfb_radios[k], &QRadioButton::clicked, this, [this] { chart_reset(whfb); });
    }
    txfb_radios[0]->setChecked(true);
    whfb.refresh = new QPushButton("刷新", gb_whfb);
    whfb.refresh->setObjectName("b_txfb_refresh");
    row->addWidget(whfb.refresh);
    row->addStretch();
    v->addWidget(gb_whfb);
    whfb.sheet = ts_whfb;
    whfb.grid = grid_whfb.get();
    build_chart_page(whfb, "whfb");
    whfb.timer->setObjectName("T_whfb");
}

whfb_mode Tf_moredb::whfb_choice() const {
    for (std::size_t k = 0; k < txfb_radios.size(); ++k)
        if (txfb_radios[k]->isChecked()) return static_cast<whfb_mode>(k);
    return whfb_mode::wh;
}

void Tf_moredb::draw_whfb() {
    const tcpstyle& game = game_table[current_game];
    const whfb_mode mode = whfb_choice();
    const int bands = position_count + extra_count;
    const auto layout =
        whfb_layout(mode, band_captions(position_count, extra_count, game.main_label, game.extra_label),
                    grid_whfb->colour_sets[1], grid_whfb->col_count);
    if (!layout) {
        paint_message(whfb.image, "本玩法的号码位置太多，图表放不下");
        return;
    }
    whfb.layout = *layout;
    whfb.image->paint_with([&](canvas& c) {
        fill_chart_page(*grid_whfb, whfb.layout, working_draw_data, c.width(), c.height(),
                        [&](std::int32_t rec) { return whfb_row(mode, working_draw_data.Record(rec), bands); });
        grid_whfb->Paint(c);
    });
}

void Tf_moredb::build_extend() {
    ts_extend = new QWidget(pc_moredb);
    ts_extend->setObjectName("ts_extend");
    pc_moredb->addTab(ts_extend, "扩展图表");
    auto* v = new QVBoxLayout(ts_extend);
    auto* gb_extend = new QGroupBox(ts_extend);
    gb_extend->setObjectName("gb_extend");
    auto* row = new QHBoxLayout(gb_extend);
    rb_extend_gsd = new QRadioButton("个数图", gb_extend);
    rb_extend_gsd->setObjectName("rb_extend_gsd");
    rb_extend_gsd->setChecked(true);
    rb_extend_fq = new QRadioButton("分区出号个数", gb_extend);
    rb_extend_fq->setObjectName("rb_extend_fq");
    cb_extend_fq = combo(gb_extend, "cb_extend_fq", number_items(2, 11), "3");
    rb_extend_hz = new QRadioButton("和值分布", gb_extend);
    rb_extend_hz->setObjectName("rb_extend_hz");
    rb_extend_hz->hide();
    row->addWidget(rb_extend_gsd);
    row->addWidget(rb_extend_fq);
    row->addWidget(cb_extend_fq);
    row->addWidget(new QLabel("区", gb_extend));
    row->addWidget(rb_extend_hz);
    extend.refresh = new QPushButton("刷新", gb_extend);
    extend.refresh->setObjectName("b_extend_refresh");
    row->addWidget(extend.refresh);
    row->addStretch();
    v->addWidget(gb_extend);
    for (QRadioButton* r : {rb_extend_gsd, rb_extend_fq, rb_extend_hz})
        connect(r, &QRadioButton::clicked, this, [this] { chart_reset(extend); });
    connect(cb_extend_fq, &QComboBox::currentIndexChanged, this, [this] {
        if (rb_extend_fq->isChecked()) chart_reset(extend);
    });
    extend.sheet = ts_extend;
    extend.grid = grid_extend.get();
    build_chart_page(extend, "extend");
    extend.timer->setObjectName("t_extend");
}

void Tf_moredb::draw_extend() {
    t_s_grid& g = *grid_extend;
    chart_page_layout L;
    L.fixed_cols = 2;
    L.pen_width = 2;
    const bool hz = rb_extend_hz->isChecked();
    const bool fq = rb_extend_fq->isChecked();
    const std::int32_t zones = cb_extend_fq->currentText().toInt();
    std::vector<std::string> codes;
    if (hz) {
        L.widths = {60, 0, 40, 60, 60, 60, 60, 60, 60, 60, 60};
        L.column_fills.assign(11, colour_white);
        L.column_fills[2] = rgb(2, 122, 185);
        L.header_texts.assign(1, std::vector<std::string>(11));
        for (std::size_t b = 0; b < 8; ++b) L.header_texts[0][b + 3] = sum_band_labels[b];
        L.bands.push_back({3, 10, "红球和值分布"});
        codes = {"z_hz"};
    } else {
        const std::int32_t groups = fq ? zones : 7;
        const std::int32_t painted = 7 * groups + 2;
        if (painted > g.col_count) {
            paint_message(extend.image, "分区太多，图表放不下");
            return;
        }
        L.widths.assign(static_cast<std::size_t>(painted), 20);
        L.widths[0] = 60;
        L.column_fills.assign(static_cast<std::size_t>(painted), colour_white);
        L.header_texts.assign(1, std::vector<std::string>(static_cast<std::size_t>(painted)));
        const t_s_colorset& set = g.colour_sets[1];
        for (std::int32_t k = 0; k < groups; ++k) {
            const std::int32_t first = 7 * k + 2;
            const std::string caption = fq ? std::to_string(zones) + "-" + std::to_string(k + 1) + "分区个数"
                                           : std::string(extend_count_captions[static_cast<std::size_t>(k)]);
            L.bands.push_back({first, first + 6, caption});
            for (std::int32_t c = 0; c < 7; ++c) {
                L.column_fills[static_cast<std::size_t>(first + c)] =
                    set.count > 0 ? set.colours[static_cast<std::size_t>(k % set.count)] : colour_white;
                L.header_texts[0][static_cast<std::size_t>(first + c)] = std::to_string(c);
            }
            codes.push_back(fq ? "c_fq_0_" + std::to_string(zones) + "_" + std::to_string(k + 1)
                               : std::string(extend_count_codes[static_cast<std::size_t>(k)]));
        }
    }
    L.widths[1] = text_width(extend.image, "   01 02 03 04 05 06 | 07   ");
    extend.layout = L;
    // the values of the rows in view, computed column by column on first use
    std::int32_t from = 0;
    std::vector<std::vector<std::int32_t>> values;
    const auto row = [&](std::int32_t rec) {
        if (values.empty()) {
            from = rec;
            const std::int32_t to = std::min(working_draw_data.RecordCount(), rec + g.visible_rows);
            for (const std::string& code : codes) values.push_back(code_column(code, from, to));
        }
        const draw_record& d = working_draw_data.Record(rec);
        chart_row out;
        out.fixed_texts.push_back(draw_numbers_text(d, position_count, extra_count, "- "));
        const std::size_t i = static_cast<std::size_t>(rec - from);
        if (hz) {
            const std::int32_t s = values[0][i];
            out.fixed_texts.push_back(std::to_string(s));
            const std::int32_t b = sum_band(s);
            out.marks.push_back({3 + b, "", static_cast<std::uint8_t>(b)});
        } else {
            for (std::size_t k = 0; k < values.size(); ++k) {
                const std::int32_t v = count_offset(values[k][i]);
                out.marks.push_back({7 * static_cast<std::int32_t>(k) + 2 + v, std::to_string(values[k][i]),
                                     static_cast<std::uint8_t>(k % 9)});
            }
        }
        return out;
    };
    try {
        extend.image->paint_with([&](canvas& c) {
            fill_chart_page(g, extend.layout, working_draw_data, c.width(), c.height(), row);
            g.SetCellText(1, 0, "开奖号");
            for (std::int32_t r = g.fixed_rows; r < g.row_count; ++r) g.cells(1, r).font.colour = rgb(255, 0, 0);
            if (hz)
                for (std::int32_t r = g.fixed_rows; r < g.row_count; ++r) g.cells(2, r).font.colour = colour_white;
            g.Paint(c);
        });
    } catch (const error& e) {
        paint_message(extend.image, e.what());
    }
}

// ---------------------------------------------------------------- 田野走势图

void Tf_moredb::build_tyzsd() {
    ts_tyzsd = new QWidget(pc_moredb);
    ts_tyzsd->setObjectName("ts_tyzsd");
    pc_moredb->addTab(ts_tyzsd, "田野走势图");
    auto* v = new QVBoxLayout(ts_tyzsd);
    auto* row = new QHBoxLayout;
    cb_tyzsd_style = combo(ts_tyzsd, "cb_tyzsd_style", {}, {});
    row->addWidget(cb_tyzsd_style);
    row->addWidget(new QLabel("名称：", ts_tyzsd));
    e_tyzsd_qm = new QLineEdit(ts_tyzsd);
    e_tyzsd_qm->setObjectName("e_tyzsd_qm");
    e_tyzsd_qm->setReadOnly(true);
    row->addWidget(e_tyzsd_qm);
    row->addWidget(new QLabel("矩阵比例：", ts_tyzsd));
    cb_tyzsd_jz_c = combo(ts_tyzsd, "cb_tyzsd_jz_c", number_items(1, 10), "6");
    cb_tyzsd_jz_c->setEnabled(false);
    row->addWidget(cb_tyzsd_jz_c);
    row->addWidget(new QLabel("列    X", ts_tyzsd));
    cb_tyzsd_jz_r = combo(ts_tyzsd, "cb_tyzsd_jz_r", number_items(1, 10), "6");
    cb_tyzsd_jz_r->setEnabled(false);
    row->addWidget(cb_tyzsd_jz_r);
    row->addWidget(new QLabel("行", ts_tyzsd));
    cb_tyzsd_wh = new QCheckBox("尾号分析", ts_tyzsd);
    cb_tyzsd_wh->setObjectName("cb_tyzsd_wh");
    row->addWidget(cb_tyzsd_wh);
    tyzsd.refresh = new QPushButton("刷新", ts_tyzsd);
    tyzsd.refresh->setObjectName("b_tyzsd_refresh");
    row->addWidget(tyzsd.refresh);
    b_tyzsd_modify = new QPushButton("修改", ts_tyzsd);
    b_tyzsd_modify->setObjectName("b_tyzsd_modify");
    b_tyzsd_save = new QPushButton("另存为", ts_tyzsd);
    b_tyzsd_save->setObjectName("b_tyzsd_save");
    b_tyzsd_load = new QPushButton("载入", ts_tyzsd);
    b_tyzsd_load->setObjectName("b_tyzsd_load");
    row->addWidget(b_tyzsd_modify);
    row->addWidget(b_tyzsd_save);
    row->addWidget(b_tyzsd_load);
    row->addStretch();
    v->addLayout(row);
    tyzsd.sheet = ts_tyzsd;
    tyzsd.grid = grid_tyzsd.get();
    build_chart_page(tyzsd, "tyzsd");
    tyzsd.timer->setObjectName("t_tyzsd");
    tyzsd_matrix = default_number_matrix("", main_min, main_max);

    try {
        make_folders(program_file("save"));
        const auto names = load_style_list(program_file("save/tyzsdstyle.txt"));
        for (const std::string& n : names) cb_tyzsd_style->addItem(qs(n));
    } catch (const error& e) {
        notify(e.what());
    }
    cb_tyzsd_style->setCurrentIndex(0);
    connect(cb_tyzsd_style, &QComboBox::currentIndexChanged, this, [this] {
        if (!filling_) tyzsd_style_changed();
    });
    connect(cb_tyzsd_wh, &QCheckBox::clicked, this, [this] { draw_tyzsd(); });
    connect(b_tyzsd_modify, &QPushButton::clicked, this, [this] {
        Tf_jzset& d = jzset_dialog();
        d.cb_jz_c->setCurrentText(cb_tyzsd_jz_c->currentText());
        d.cb_jz_r->setCurrentText(cb_tyzsd_jz_r->currentText());
        d.e_qm->setText(e_tyzsd_qm->text());
        for (std::int32_t c = 0; c < tyzsd_matrix.cols; ++c)
            for (std::int32_t r = 0; r < tyzsd_matrix.rows; ++r) {
                const std::uint8_t cell = tyzsd_matrix.at(c, r);
                d.matrix_boxes[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)]->setCurrentText(
                    cell == matrix_empty ? QString("空") : QString::number(cell));
            }
        if (d.exec() == QDialog::Accepted) {
            number_matrix m;
            m.cells.fill(matrix_empty);
            m.name = us(d.e_qm->text());
            m.cols = d.columns();
            m.rows = d.rows();
            for (std::int32_t c = 0; c < m.cols; ++c)
                for (std::int32_t r = 0; r < m.rows; ++r) {
                    const QString t = d.matrix_boxes[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)]->currentText();
                    bool ok = false;
                    const int n = t.toInt(&ok);
                    m.cells[static_cast<std::size_t>(c * 10 + r)] =
                        static_cast<std::uint8_t>(ok && n >= 0 && n <= 99 ? n : matrix_empty);
                }
            store_tyzsd_style(m, true);
        }
        tyzsd_style_changed();
    });
    connect(b_tyzsd_save, &QPushButton::clicked, this, [this] {
        QFileDialog dialog(this, "保存矩阵文件", qs(program_folder), "矩阵文件(*.jz)");
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
        std::string file = us(dialog.selectedFiles().front());
        if (file.find(".jz") == std::string::npos) file += ".jz";
        try {
            write_number_matrix_file(file, tyzsd_matrix, false);
        } catch (const error& e) {
            notify(e.what());
        }
    });
    connect(b_tyzsd_load, &QPushButton::clicked, this, [this] {
        QFileDialog dialog(this, "载入矩阵文件", qs(program_folder), "矩阵文件(*.jz)");
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
        const auto m = read_number_matrix_file(us(dialog.selectedFiles().front()));
        if (!m) {
            notify(m.error());  // a bad file changes nothing
            return;
        }
        store_tyzsd_style(*m, false);
        tyzsd_style_changed();
    });
}

std::string Tf_moredb::tyzsd_file(int index) const {
    return program_file("save/mb_tyd" + std::to_string(index) + ".jz");
}

void Tf_moredb::store_tyzsd_style(const number_matrix& m, bool two_digits) {
    const int index = cb_tyzsd_style->currentIndex();
    try {
        write_number_matrix_file(tyzsd_file(index), m, two_digits);
        filling_ = true;
        cb_tyzsd_style->setItemText(index, qs(m.name));
        filling_ = false;
        std::vector<std::string> names;
        for (int k = 0; k < cb_tyzsd_style->count(); ++k) names.push_back(us(cb_tyzsd_style->itemText(k)));
        write_style_list(program_file("save/tyzsdstyle.txt"), names);
    } catch (const error& e) {
        notify(e.what());
    }
}

void Tf_moredb::tyzsd_style_changed() {
    grid_tyzsd->Reset();
    const int index = std::max(0, cb_tyzsd_style->currentIndex());
    const std::string file = tyzsd_file(index);
    try {
        if (!file_exists(file))
            write_number_matrix_file(file,
                                     default_number_matrix(us(cb_tyzsd_style->currentText()), main_min, main_max),
                                     true);
        const auto m = read_number_matrix_file(file);
        if (m)
            tyzsd_matrix = *m;
        else
            notify(m.error());
    } catch (const error& e) {
        notify(e.what());
    }
    e_tyzsd_qm->setText(qs(tyzsd_matrix.name));
    cb_tyzsd_jz_c->setCurrentText(QString::number(tyzsd_matrix.cols));
    cb_tyzsd_jz_r->setCurrentText(QString::number(tyzsd_matrix.rows));
    chart_show(tyzsd);
}

void Tf_moredb::draw_tyzsd() {
    const tcpstyle& game = game_table[current_game];
    const std::int32_t C = cb_tyzsd_jz_c->currentText().toInt(), R = cb_tyzsd_jz_r->currentText().toInt();
    const int G = position_count + extra_count;
    if (C < 1 || R < 1 || C > 10 || R > 10 || (C + 1) * G > grid_tyzsd->col_count || R + 2 > grid_tyzsd->row_count) {
        paint_message(tyzsd.image, "矩阵太大，图表放不下");
        return;
    }
    const bool wh = cb_tyzsd_wh->isChecked();
    chart_page_layout L;
    L.fixed_rows = R + 1;
    L.pen_width = 2;
    const std::int32_t painted = (C + 1) * G;
    L.widths.assign(static_cast<std::size_t>(painted), 0);
    L.widths[0] = 60;
    L.column_fills.assign(static_cast<std::size_t>(painted), colour_white);
    L.header_texts.assign(static_cast<std::size_t>(R), std::vector<std::string>(static_cast<std::size_t>(painted)));
    const auto captions = band_captions(position_count, extra_count, game.main_label, game.extra_label);
    const t_s_colorset& set = grid_tyzsd->colour_sets[1];
    for (int g = 0; g < G; ++g) {
        const std::int32_t first = (C + 1) * g + 1;
        L.bands.push_back({first, first + C - 1, captions[static_cast<std::size_t>(g)] + (wh ? "尾" : "")});
        for (std::int32_t c = 0; c < C; ++c) {
            L.widths[static_cast<std::size_t>(first + c)] = 20;
            L.column_fills[static_cast<std::size_t>(first + c)] =
                set.count > 0 ? set.colours[static_cast<std::size_t>(g % set.count)] : colour_white;
            for (std::int32_t r = 0; r < R; ++r)
                L.header_texts[static_cast<std::size_t>(r)][static_cast<std::size_t>(first + c)] =
                    matrix_cell_text(tyzsd_matrix.at(c, r));
        }
    }
    tyzsd.layout = L;
    number_matrix m = tyzsd_matrix;
    m.cols = C;
    m.rows = R;
    tyzsd.image->paint_with([&](canvas& c) {
        fill_chart_page(*grid_tyzsd, tyzsd.layout, working_draw_data, c.width(), c.height(), [&](std::int32_t rec) {
            const draw_record& d = working_draw_data.Record(rec);
            chart_row out;
            for (int g = 0; g < G; ++g) {
                std::int32_t n = d.fields[static_cast<std::size_t>(g + 1)];
                if (wh) n %= 10;
                out.marks.push_back({(C + 1) * g + 1 + matrix_column_of(m, n), std::to_string(n),
                                     static_cast<std::uint8_t>(g % 9)});
            }
            return out;
        });
        grid_tyzsd->Paint(c);
    });
}

// ---------------------------------------------------------------- the window

void Tf_moredb::fill_issue_lists() {
    filling_ = true;
    const QStringList issues = working_issue_texts();
    cb_xsxk_from->clear();
    cb_xsxk_from->addItems(issues);
    cb_xsxk_to->clear();
    cb_xsxk_to->addItems(issues);
    cb_xsxk_from->setCurrentIndex(std::max(0, static_cast<int>(issues.size()) - 100));
    cb_xsxk_to->setCurrentIndex(static_cast<int>(issues.size()) - 1);
    filling_ = false;
}

void Tf_moredb::receive(change_message message) {
    if (message == WM_DATACHANGED) {
        // also while hidden
        fill_issue_lists();
        fill_glfx_positions();
    }
    module_window::receive(message);
}

void Tf_moredb::refresh_active_page() {
    module_window::refresh_active_page();
    if (isVisible()) run_tab_show(pc_moredb->currentIndex());
}

void Tf_moredb::run_tab_show(int index) {
    QWidget* w = pc_moredb->widget(index);
    if (w == ts_zhxt) zhxt_rebuild();
    if (w == ts_glfx) {
        fill_glfx_positions();
        glfx_rebuild();
    }
    if (w == ts_xsxk) {
        filling_ = true;
        sb_xsxk->setMaximum(std::max(1, working_draw_data.RecordCount()));
        const QString text = combo_xsxk_nearqs->currentText();
        sb_xsxk->setValue(text == "所有" ? working_draw_data.RecordCount() : text.toInt());
        filling_ = false;
        calc_xsxk();
    }
    if (w == ts_whfb) chart_show(whfb);
    if (w == ts_extend) chart_show(extend);
    // the style's matrix is read again, the grid reset and the page drawn once
    if (w == ts_tyzsd) tyzsd_style_changed();
}

void Tf_moredb::showEvent(QShowEvent* event) {
    if (!event->spontaneous()) {
        filling_ = true;
        cb_tyzsd_style->setCurrentIndex(0);
        filling_ = false;
        const QSignalBlocker block(pc_moredb);
        pc_moredb->setCurrentWidget(ts_zhxt);
    }
    module_window::showEvent(event);
}

void Tf_moredb::wheelEvent(QWheelEvent* event) {
    wheel(event->angleDelta().y());
    event->accept();
}

void Tf_moredb::wheel(int delta) {
    if (wheel_step_count < 0) wheel_step_count = 0;
    if (++wheel_step_count < 5) return;
    wheel_step_count = 0;
    chart_page* p = active_chart();
    if (p == nullptr || delta == 0) return;
    p->v->setValue(p->v->value() + (delta > 0 ? -1 : 1));
}

}  // namespace luvaro
