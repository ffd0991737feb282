#include "forecast/ui/tf_jgcl.h"

#include <QFileDialog>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <expected>
#include <limits>

#include "data/data_globals.h"
#include "data/working_history.h"
#include "forecast/data_transform.h"
#include "forecast/ui/distribution_delegate.h"
#include "platform/file_io.h"
#include "platform/notifier.h"
#include "platform/typed_number.h"
#include "platform/ui/dialog_owner.h"
#include "platform/ui/typed_box.h"
#include "platform/program_folder.h"

namespace luvaro {

namespace {

int places() { return distribution_places(); }

QComboBox* value_box(QWidget* parent, const char* name, int first, int last, const char* text) {
    auto* b = new QComboBox(parent);
    b->setObjectName(name);
    b->setEditable(true);
    // Enter applies what was typed; it is not a new item of the list
    b->setInsertPolicy(QComboBox::NoInsert);
    keep_enter_in_box(b);
    for (int v = first; v <= last; ++v)
        b->addItem(QString::number(v));
    b->setEditText(text);
    return b;
}

// The box's number, marked and its message returned when it is none.
std::expected<int, std::string> box_value(QComboBox* b, const char* caption, int lowest, int highest) {
    const auto v = read_typed_number(caption, b->currentText().toStdString(), lowest, highest);
    mark_box(b, v ? QString() : QString::fromStdString(v.error()));
    return v;
}

}  // namespace

Tf_jgcl::Tf_jgcl(QWidget* parent) : QDialog(parent) {
    setObjectName("f_jgcl");
    setWindowTitle("隔期处理");
    auto* layout = new QVBoxLayout(this);
    sg_bhdb = make_distribution_table(this, new distribution_delegate<Tf_jgcl>(this));
    layout->addWidget(sg_bhdb, 1);

    auto* bottom = new QHBoxLayout;
    rb_nojg = new QRadioButton("无间隔", this);
    rb_nojg->setObjectName("rb_nojg");
    rb_nojg->setChecked(true);
    rb_jgqs = new QRadioButton("间隔期数", this);
    rb_jgqs->setObjectName("rb_jgqs");
    rb_qwh = new QRadioButton("期尾号", this);
    rb_qwh->setObjectName("rb_qwh");
    // a period of 0 takes every draw: that is 无间隔, chosen by its own button
    gb_jgqs = value_box(this, "gb_jgqs", 1, 100, "1");
    gb_jgqs_wy = value_box(this, "gb_jgqs_wy", 0, 100, "0");
    gb_qwh = value_box(this, "gb_qwh", 0, 9, "3");
    declare_number_box(gb_jgqs, 1, INT32_MAX);
    declare_number_box(gb_jgqs_wy, 0, INT32_MAX);
    declare_number_box(gb_qwh, 0, 9);
    gb_jgqs->setEnabled(false);
    gb_jgqs_wy->setEnabled(false);
    gb_qwh->setEnabled(false);
    bottom->addWidget(rb_nojg);
    bottom->addWidget(rb_jgqs);
    bottom->addWidget(gb_jgqs);
    bottom->addWidget(new QLabel("位移", this));
    bottom->addWidget(gb_jgqs_wy);
    bottom->addWidget(rb_qwh);
    bottom->addWidget(gb_qwh);
    bottom->addWidget(new QLabel("分区", this));
    cb_fq = new QComboBox(this);
    cb_fq->setObjectName("cb_fq");
    for (int z = 2; z <= 15; ++z)
        cb_fq->addItem(QString::number(z));
    cb_fq->setCurrentText("3");
    bottom->addWidget(cb_fq);
    // Enter belongs to the box being typed in (it applies the box), never to a button.
    b_dc = command_button(this, "b_dc", "导出");
    b_ok = command_button(this, "b_ok", "返回");
    bottom->addWidget(b_dc);
    bottom->addWidget(b_ok);
    layout->addLayout(bottom);

    pm2 = connect_selection_row(this, sg_bhdb);

    for (QRadioButton* rb : {rb_nojg, rb_jgqs, rb_qwh})
        connect(rb, &QRadioButton::toggled, this, [this](bool on) {
            if (on) changed();
        });
    // A value is read when it is complete: on Enter, when the box is left or
    // when it is picked from the list; never per keystroke (typing 99999 does
    // not apply 9, 99 and 999 on the way). Typing takes the old mark away.
    for (QComboBox* b : {gb_jgqs, gb_jgqs_wy, gb_qwh}) {
        connect(b, &QComboBox::editTextChanged, this, [this, b] {
            if (!loading_) mark_box(b, QString());
        });
        connect(b->lineEdit(), &QLineEdit::editingFinished, this, [this] { changed(true); });
        connect(b, &QComboBox::activated, this, [this] { changed(true); });
    }
    connect(cb_fq, &QComboBox::currentIndexChanged, this, [this] { sg_bhdb->viewport()->update(); });
    connect(b_ok, &QPushButton::clicked, this, [this] {
        if (leave_ready()) accept();
    });
    connect(b_dc, &QPushButton::clicked, this, &Tf_jgcl::b_dcClick);
    resize(900, 600);
}

void Tf_jgcl::load_settings() {
    const tcpdatainfotype& g = data_settings.games[current_game];
    loading_ = true;
    // a stored period below 1 is no interval (a fresh folder holds 0): the box
    // offers the least period it can use, so choosing 间隔期数 refuses nothing untyped
    gb_jgqs->setEditText(QString::number(std::max(g.interval_period, 1)));
    gb_jgqs_wy->setEditText(QString::number(g.interval_offset));
    gb_qwh->setEditText(QString::number(g.tail_digit));
    // a stored period of 0 or less keeps every draw: no interval, as the status bar says
    const bool every_draw = g.interval_style == 1 && g.interval_period <= 0;
    (every_draw ? rb_nojg : g.interval_style == 1 ? rb_jgqs : g.interval_style == 2 ? rb_qwh : rb_nojg)->setChecked(true);
    loading_ = false;
}

void Tf_jgcl::FormShow() {
    selection_.clear();
    tried_.clear();
    changed();
}

bool Tf_jgcl::changed(bool from_box) {
    if (loading_ || leaving_)
        return true;
    gb_jgqs->setEnabled(rb_jgqs->isChecked());
    gb_jgqs_wy->setEnabled(rb_jgqs->isChecked());
    gb_qwh->setEnabled(rb_qwh->isChecked());
    // Enter reports a box both as finished and, for a listed value, as
    // picked: the same choice is applied (or refused) once.
    const QString choice = QString::number(rb_jgqs->isChecked() ? 1 : rb_qwh->isChecked() ? 2 : 0) + "|" +
                           gb_jgqs->currentText() + "|" + gb_jgqs_wy->currentText() + "|" + gb_qwh->currentText();
    if (from_box && choice == tried_)
        return true;
    tried_ = choice;
    if (!StoreIntervalSetting())
        return false;
    FillGrid();
    return true;
}

bool Tf_jgcl::leave_ready() {
    // A value typed and not yet read is read now; a box left bad is told of
    // and the dialog stays. The setting in force is the last good one.
    if (!changed(true))
        return false;  // refused and told just now
    for (QComboBox* b : {gb_jgqs, gb_jgqs_wy, gb_qwh})
        if (!box_mark(b).isEmpty()) {
            notify(box_mark(b).toStdString());
            return false;
        }
    return true;
}

void Tf_jgcl::reject() {
    // Esc and the close box always leave: the setting in force is the last
    // one applied, and what the boxes hold now is not read, not even as the
    // box loses the focus on the way out.
    leaving_ = true;
    QDialog::reject();
    leaving_ = false;
}

bool Tf_jgcl::StoreIntervalSetting(bool quiet) {
    constexpr int most = std::numeric_limits<std::int32_t>::max();
    const auto refuse = [quiet](const std::string& message) {
        if (!quiet) notify(message);
        return false;
    };
    // Only the boxes of the chosen mode are used, and only they are marked.
    for (QComboBox* b : {gb_jgqs, gb_jgqs_wy, gb_qwh})
        mark_box(b, QString());
    interval_choice choice;
    QComboBox* used = gb_jgqs;
    std::string what;
    if (rb_jgqs->isChecked()) {
        const auto period = box_value(gb_jgqs, "间隔期数", 1, most);
        const auto offset = box_value(gb_jgqs_wy, "位移", 0, most);
        if (!period) return refuse(period.error());
        if (!offset) return refuse(offset.error());
        choice = {1, *period, *offset, 0};
        what = "间隔期数" + std::to_string(*period) + "、位移" + std::to_string(*offset);
    } else if (rb_qwh->isChecked()) {
        const auto tail = box_value(gb_qwh, "期尾号", 0, 9);
        if (!tail) return refuse(tail.error());
        choice = {2, 0, 0, *tail};
        used = gb_qwh;
        what = "期尾号" + std::to_string(*tail);
    }
    const interval_outcome done = apply_interval_choice(choice);
    if (done.applied) return true;
    const std::string message = what + "只留下" + std::to_string(done.kept) + "期开奖数据，至少要留下两期，没有采用。";
    mark_box(used, QString::fromStdString(message));
    return refuse(message);
}

int Tf_jgcl::zone_of(int column) const { return zone_of_column(column, places(), cb_fq->currentText().toInt()); }

void Tf_jgcl::FillGrid() {
    const int n = places();
    const std::int32_t records = working_draw_data.RecordCount();
    start_distribution_table(sg_bhdb, records);
    const auto put = [this](int row, int col, const QString& text) { put_distribution_cell(sg_bhdb, row, col, text); };
    for (std::int32_t r = 1; r <= records; ++r) {
        const draw_record& d = working_draw_data.Record(r);
        put(r, n + 1, distribution_draw_text(d, false));
        put(r, 0, distribution_issue_text(d.fields[0]));
        for (int k = 1; k <= n; ++k)
            for (std::int32_t i = 1; i <= position_count && i < draw_field_count; ++i)
                if (d.fields[static_cast<std::size_t>(i)] == main_min + k - 1) {
                    put(r, k, distribution_number_text(main_min + k - 1));
                    break;
                }
    }
    finish_distribution_table(sg_bhdb);
}

std::vector<int> Tf_jgcl::selected_values() const { return selection_.values(); }

void Tf_jgcl::toggle_selection(int value) {
    selection_.toggle(value);
    sg_bhdb->viewport()->update();
}

void Tf_jgcl::n_clearxhClick() {
    selection_.clear();
    sg_bhdb->viewport()->update();
}

void Tf_jgcl::n_xhtoycClick() {
    if (selection_to_forecast_row(selected_values()))
        FillGrid();
}

void Tf_jgcl::n_clearycClick() {
    if (remove_forecast_row())
        FillGrid();
}

bool Tf_jgcl::export_to(const std::string& path) {
    std::string text;
    for (std::int32_t r = 1; r <= working_draw_data.RecordCount(); ++r)
        text += interval_export_line(working_draw_data.Record(r), position_count) + "\r\n";
    try {
        write_file_atomic(path, text);
    } catch (const std::exception& e) {
        notify(std::string("无法写入文件：") + e.what());
        return false;
    }
    return true;
}

void Tf_jgcl::b_dcClick() {
    QString name = QFileDialog::getSaveFileName(this, "导出到文本文件", QString::fromStdString(program_folder),
                                                "文本文件(*.txt)");
    if (name.isEmpty())
        return;
    name = QString::fromStdString(name_with_extension(name.toStdString(), "txt"));
    export_to(name.toStdString());
}

}  // namespace luvaro
