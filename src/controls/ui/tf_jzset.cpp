/*
 * Lets the user fill a matrix of number boxes, choose how many columns and rows of it are in use
 * and give it a name. All boxes are created once; a change of the counts only shows, hides and
 * empties them, and RebuildLayout then places everything by hand and fixes the dialog's size. The
 * dialog writes nothing elsewhere: the answers stay in its widgets, with columns and rows giving
 * the counts in force. One shared instance is reached through jzset_dialog and f_jzset.
 */
#include "controls/ui/tf_jzset.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <algorithm>

#include "controls/controls_globals.h"
#include "controls/dialog_rules.h"
#include "platform/ui/dialog_owner.h"
#include "platform/ui/typed_box.h"

namespace luvaro {

Tf_jzset* f_jzset = nullptr;

namespace {

const QString empty_cell = QStringLiteral("空");
// Wide enough for a full row of matrix_side boxes with the gaps between them, the panel's margins
// and 10 pixels on either side.
constexpr int dialog_width = 2 * 10 + 2 * matrix_margin + matrix_side * matrix_box_width + (matrix_side - 1) * matrix_box_gap;

QComboBox* count_box(QWidget* parent, const char* name) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    for (int k = 1; k <= 10; ++k) c->addItem(QString::number(k));
    // Chosen before the constructor connects the box, so it starts no layout.
    c->setCurrentText("6");
    return c;
}

}  // namespace

Tf_jzset::Tf_jzset(QWidget* parent) : QDialog(parent) {
    setObjectName("f_jzset");
    setWindowTitle("矩阵设置");
    Panel = new QWidget(this);
    Panel->setObjectName("Panel");
    // The empty entry takes index 0, so number n stands at index n + 1: 0 is at 1 and 99 at 100.
    // Setting index 0 therefore empties a box wherever that is done here.
    QStringList items{empty_cell};
    for (int n = 0; n <= 99; ++n) items << QString::number(n);
    for (int i = 0; i < matrix_side; ++i)
        for (int j = 0; j < matrix_side; ++j) {
            auto* box = new QComboBox(Panel);
            box->setObjectName(QString("matrix_box_%1_%2").arg(i).arg(j));
            box->addItems(items);
            box->setCurrentIndex(0);
            const rect_i r = matrix_box_rect(i, j);
            box->setGeometry(r.left, r.top, r.width(), r.height());
            // The first index is the column and the second the row, here and in all the loops
            // below.
            matrix_boxes[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = box;
        }

    gb_jzset = new QGroupBox(this);
    gb_jzset->setObjectName("gb_jzset");
    auto* row = new QHBoxLayout(gb_jzset);
    cb_jz_c = count_box(gb_jzset, "cb_jz_c");
    cb_jz_r = count_box(gb_jzset, "cb_jz_r");
    e_qm = new QLineEdit(gb_jzset);
    e_qm->setObjectName("e_qm");
    declare_text_box(e_qm, "自由文本：自定义走势图的名称");
    b_reset = command_button(gb_jzset, "b_reset", "重置");
    b_ok = command_button(gb_jzset, "b_ok", "确定");
    b_cancel = command_button(gb_jzset, "b_cancel", "取消");
    row->addWidget(new QLabel("列数：", gb_jzset));
    row->addWidget(cb_jz_c);
    row->addWidget(new QLabel("行数：", gb_jzset));
    row->addWidget(cb_jz_r);
    row->addWidget(new QLabel("名称：", gb_jzset));
    row->addWidget(e_qm);
    row->addWidget(b_reset);
    row->addWidget(b_ok);
    row->addWidget(b_cancel);
    gb_jzset->adjustSize();

    connect(cb_jz_c, &QComboBox::currentIndexChanged, this, [this] { RebuildLayout(); });
    connect(cb_jz_r, &QComboBox::currentIndexChanged, this, [this] { RebuildLayout(); });
    connect(b_reset, &QPushButton::clicked, this, &Tf_jzset::b_resetClick);
    connect(b_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(b_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The counts were set before the connections existed, so the first layout has to be asked for.
    RebuildLayout();
    f_jzset = this;
}

Tf_jzset::~Tf_jzset() {
    if (f_jzset == this) f_jzset = nullptr;
}

// The clamp keeps the count within matrix_boxes whatever the list offers; a text that is no number
// reads as 0 and becomes 1.
int Tf_jzset::columns() const { return std::clamp(cb_jz_c->currentText().toInt(), 1, matrix_side); }
int Tf_jzset::rows() const { return std::clamp(cb_jz_r->currentText().toInt(), 1, matrix_side); }

void Tf_jzset::showEvent(QShowEvent* e) {
    // Runs when the program shows the dialog, not when the window system brings it back.
    if (!e->spontaneous()) FormShow();
    QDialog::showEvent(e);
}

// Numbers in the used part survive from one showing to the next; the boxes outside it are emptied.
void Tf_jzset::FormShow() {
    const int c = columns(), r = rows();
    for (int i = 0; i < matrix_side; ++i)
        for (int j = 0; j < matrix_side; ++j)
            if (i >= c || j >= r) matrix_boxes[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)]->setCurrentIndex(0);
    RebuildLayout();
}

// With 4 columns and 3 rows, box [3][2] is shown while [4][0] and [0][3] are hidden. Hiding also
// empties, so going from 6 columns to 4 and back brings columns 4 and 5 back without their
// numbers.
void Tf_jzset::RebuildLayout() {
    const int c = columns(), r = rows();
    for (int i = 0; i < matrix_side; ++i)
        for (int j = 0; j < matrix_side; ++j) {
            QComboBox* box = matrix_boxes[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
            const bool shown = i < c && j < r;
            if (!shown) box->setCurrentIndex(0);
            box->setVisible(shown);
        }
    // Placed in the client area: a skin's caption and borders lie around it.
    const QMargins m = contentsMargins();
    const point_i panel = matrix_panel_size(c, r);
    // The wider of the full matrix and the row of controls decides, so the width stays the same
    // for small matrices and both parts are centred in it.
    const int width = std::max(dialog_width, gb_jzset->sizeHint().width() + 20);
    Panel->setGeometry(m.left() + (width - panel.x) / 2, m.top() + 10, panel.x, panel.y);
    const QSize group = gb_jzset->sizeHint();
    // QRect's bottom is the last row inside it, hence the + 1: a panel at 10 with height 100 has
    // bottom 109, ends at 110, and the group starts at 120.
    gb_jzset->setGeometry(m.left() + (width - group.width()) / 2, Panel->geometry().bottom() + 1 + 10, group.width(),
                          group.height());
    setFixedSize(width + m.left() + m.right(), gb_jzset->geometry().bottom() + 1 + 20 + m.bottom());
}

void Tf_jzset::changeEvent(QEvent* e) {
    QDialog::changeEvent(e);
    // The positions are worked out from the contents margins, so a change of these needs a new
    // layout. RebuildLayout only reads the margins and so does not set off this event again.
    if (e->type() == QEvent::ContentsRectChange) RebuildLayout();
}

// Empties the hidden boxes as well, and leaves the counts and the name as they are.
void Tf_jzset::b_resetClick() {
    for (auto& column : matrix_boxes)
        for (QComboBox* box : column) box->setCurrentIndex(0);
}

Tf_jzset& jzset_dialog() { return first_use_dialog(f_jzset); }

}  // namespace luvaro
