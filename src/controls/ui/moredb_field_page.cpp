/*
 * Charts drawn numbers by their place in a number matrix that belongs to a named style. The style
 * box is the centre: choosing, editing or loading a style ends in style_changed, which reads the
 * matrix from the style's file, shows its name and size in the boxes and draws. Editing and
 * loading therefore first write the file through store_style and then read it back. The page's own
 * filling_ mutes the style box while code changes it; it is separate from the base's flag for the
 * scroll bars.
 */
#include "controls/ui/moredb_field_page.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

#include "controls/more_charts_views.h"
#include "controls/ui/moredb_widgets.h"
#include "controls/ui/tf_jzset.h"
#include "data/data_globals.h"
#include "platform/fault_notice.h"
#include "platform/errors.h"
#include "platform/file_io.h"
#include "platform/notifier.h"
#include "platform/program_folder.h"

namespace luvaro {

moredb_field_page::moredb_field_page(chart_page& p, t_s_grid& grid, const chart_scroll_menu& menu, QTabWidget* tabs)
    : moredb_chart_page(p, grid, menu, tabs) {
    setObjectName("ts_tyzsd");
    auto* row = new QHBoxLayout;
    cb_tyzsd_style = combo(this, "cb_tyzsd_style", {}, {});
    row->addWidget(cb_tyzsd_style);
    row->addWidget(new QLabel("名称：", this));
    e_tyzsd_qm = new QLineEdit(this);
    e_tyzsd_qm->setObjectName("e_tyzsd_qm");
    e_tyzsd_qm->setReadOnly(true);
    row->addWidget(e_tyzsd_qm);
    row->addWidget(new QLabel("矩阵比例：", this));
    cb_tyzsd_jz_c = combo(this, "cb_tyzsd_jz_c", number_items(1, 10), "6");
    // The two size boxes only show the matrix's size; style_changed sets them, and the user
    // changes the size in the dialog that modify opens.
    cb_tyzsd_jz_c->setEnabled(false);
    row->addWidget(cb_tyzsd_jz_c);
    row->addWidget(new QLabel("列    X", this));
    cb_tyzsd_jz_r = combo(this, "cb_tyzsd_jz_r", number_items(1, 10), "6");
    cb_tyzsd_jz_r->setEnabled(false);
    row->addWidget(cb_tyzsd_jz_r);
    row->addWidget(new QLabel("行", this));
    row->addStretch();
    static_cast<QVBoxLayout*>(layout())->addLayout(row);
    // the commands in a second row under the matrix: in one row with it they
    // made the page wider than the least window
    row = new QHBoxLayout;
    cb_tyzsd_wh = new QCheckBox("尾号分析", this);
    cb_tyzsd_wh->setObjectName("cb_tyzsd_wh");
    row->addWidget(cb_tyzsd_wh);
    parts.refresh = new QPushButton("刷新", this);
    parts.refresh->setObjectName("b_tyzsd_refresh");
    row->addWidget(parts.refresh);
    b_tyzsd_modify = new QPushButton("修改", this);
    b_tyzsd_modify->setObjectName("b_tyzsd_modify");
    b_tyzsd_save = new QPushButton("另存为", this);
    b_tyzsd_save->setObjectName("b_tyzsd_save");
    b_tyzsd_load = new QPushButton("载入", this);
    b_tyzsd_load->setObjectName("b_tyzsd_load");
    row->addWidget(b_tyzsd_modify);
    row->addWidget(b_tyzsd_save);
    row->addWidget(b_tyzsd_load);
    row->addStretch();
    static_cast<QVBoxLayout*>(layout())->addLayout(row);
    build_chart("tyzsd");
    parts.timer->setObjectName("t_tyzsd");
    // Gives matrix a usable value before any style has been read, since draw and the save button
    // use it directly.
    matrix = default_number_matrix("", main_min, main_max);

    // A fault here must not stop the page from being made; when the style list can't be read, the
    // style box simply stays empty.
    try {
        make_folders(program_file("save"));
        for (const std::string& n : load_style_list(style_list_file())) cb_tyzsd_style->addItem(qs(n));
    } catch (const error& e) {
        // the page is made for each game: its files' faults are told once in a run
        notify_fault(e.what());
    }
    // Done before the connection below, so making the page reads no matrix file and draws nothing.
    cb_tyzsd_style->setCurrentIndex(0);
    connect(cb_tyzsd_style, &QComboBox::currentIndexChanged, this, [this] {
        if (!filling_) style_changed();
    });
    connect(cb_tyzsd_wh, &QCheckBox::clicked, this, [this] { draw(); });
    connect(b_tyzsd_modify, &QPushButton::clicked, this, [this] { modify(); });
    // Saves a copy of the matrix under a file of the user's choice; the current style and its own
    // file aren't touched.
    connect(b_tyzsd_save, &QPushButton::clicked, this, [this] {
        QFileDialog dialog(this, "保存矩阵文件", qs(program_folder), "矩阵文件(*.jz)");
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
        std::string file = us(dialog.selectedFiles().front());
        file = name_with_extension(file, "jz");
        try {
            write_number_matrix_file(file, matrix, false);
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
        // The loaded matrix replaces the current style's file, and style_changed then reads it
        // from there, so the chart shows what was stored.
        store_style(*m, false);
        style_changed();
    });
}

// Copies the current matrix into the dialog, and on acceptance builds a new matrix from its boxes
// and stores it as the current style. The member matrix isn't changed here: style_changed reloads
// it from the file.
void moredb_field_page::modify() {
    Tf_jzset& d = jzset_dialog();
    d.cb_jz_c->setCurrentText(cb_tyzsd_jz_c->currentText());
    d.cb_jz_r->setCurrentText(cb_tyzsd_jz_r->currentText());
    d.e_qm->setText(e_tyzsd_qm->text());
    for (std::int32_t c = 0; c < matrix.cols; ++c)
        for (std::int32_t r = 0; r < matrix.rows; ++r)
            d.matrix_boxes[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)]->setCurrentText(
                qs(matrix_box_text(matrix.at(c, r))));
    if (d.exec() == QDialog::Accepted) {
        number_matrix m;
        // The cells array is larger than the chosen size may need, so all of it is emptied first;
        // the loops below set only the cells within cols and rows.
        m.cells.fill(matrix_empty);
        m.name = us(d.e_qm->text());
        m.cols = d.columns();
        m.rows = d.rows();
        for (std::int32_t c = 0; c < m.cols; ++c)
            for (std::int32_t r = 0; r < m.rows; ++r)
                m.set(c, r, matrix_box_value(
                    us(d.matrix_boxes[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)]->currentText())));
        store_style(m, true);
    }
    // Runs after a cancel too, which reloads the stored style and empties and redraws the chart.
    style_changed();
}

// The matrix file is written before the name is changed, so when that write throws, the box and
// the style list keep the old name. A fault in writing the list comes later, when the matrix file
// and the name in the box are already new.
void moredb_field_page::store_style(const number_matrix& m, bool two_digits) {
    const int index = cb_tyzsd_style->currentIndex();
    try {
        write_number_matrix_file(style_matrix_file(index), m, two_digits);
        // Keeps a signal from the renamed item from starting style_changed before the style list
        // is written.
        filling_ = true;
        cb_tyzsd_style->setItemText(index, qs(m.name));
        filling_ = false;
        std::vector<std::string> names;
        // The list file is rewritten whole from the box, so the order of the items there is the
        // order of the styles, and an item's index also picks its matrix file.
        for (int k = 0; k < cb_tyzsd_style->count(); ++k) names.push_back(us(cb_tyzsd_style->itemText(k)));
        write_style_list(style_list_file(), names);
    } catch (const error& e) {
        notify(e.what());
    }
}

void moredb_field_page::style_changed() {
    parts.grid->Reset();
    // An empty box has index -1, which is raised to 0 to give a valid style number.
    const auto m = load_style_matrix(std::max(0, cb_tyzsd_style->currentIndex()), us(cb_tyzsd_style->currentText()),
                                     main_min, main_max);
    if (m)
        matrix = *m;
    else
        notify_fault(m.error());
    e_tyzsd_qm->setText(qs(matrix.name));
    cb_tyzsd_jz_c->setCurrentText(QString::number(matrix.cols));
    cb_tyzsd_jz_r->setCurrentText(QString::number(matrix.rows));
    // Comes last because draw reads the matrix size from the two boxes, not from matrix.cols and
    // matrix.rows.
    show_chart();
}

// Only the box changes: matrix and the grid keep the earlier style until style_changed is called.
void moredb_field_page::choose_first_style() {
    filling_ = true;
    cb_tyzsd_style->setCurrentIndex(0);
    filling_ = false;
}

void moredb_field_page::draw() {
    const tcpstyle& game = game_table[current_game];
    t_s_grid& g = *parts.grid;
    // The layout is worked out anew for each drawing from the matrix, the size boxes and the 尾号分析
    // box, so ticking that box needs only a draw and no reset.
    const auto chart = tyzsd_layout(matrix, us(cb_tyzsd_jz_c->currentText()), us(cb_tyzsd_jz_r->currentText()),
                                    band_captions(game_position_names(), extra_count, game.extra_label),
                                    cb_tyzsd_wh->isChecked(), g.colour_sets[1], g.col_count, g.row_count,
                                    game_tyzsd_zones());
    if (!chart) {
        paint_message(parts.image, "矩阵太大，图表放不下");
        return;
    }
    parts.layout = chart->layout;
    parts.image->paint_with([&](canvas& c) {
        fill_chart_page(g, parts.layout, working_draw_data, c.width(), c.height(),
                        [&](std::int32_t rec) { return tyzsd_row(*chart, working_draw_data.Record(rec)); });
        g.Paint(c);
    });
}

}  // namespace luvaro
