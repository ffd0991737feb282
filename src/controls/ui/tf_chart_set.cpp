/*
 * Edits the chart look held in data_settings through a modal-style round trip: showing the dialog
 * copies the settings into the controls, and OK copies them back once the typed sizes have passed
 * their check. Between the two the controls alone hold the changes, so closing by any other way
 * leaves the settings untouched. One shared instance is reached through chart_set_dialog and
 * f_chart_set.
 */
#include "controls/ui/tf_chart_set.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>
#include <optional>
#include <string>

#include "controls/controls_globals.h"
#include "controls/dialog_rules.h"
#include "data/data_globals.h"
#include "platform/notifier.h"
#include "platform/ui/dialog_owner.h"
#include "platform/ui/typed_box.h"

namespace luvaro {

// Set at the end of the constructor and cleared by the destructor; first_use_dialog gets it by
// name to find the shared dialog.
Tf_chart_set* f_chart_set = nullptr;

namespace {

QCheckBox* check(QWidget* parent, const char* name, const char* caption) {
    auto* c = new QCheckBox(QString::fromUtf8(caption), parent);
    c->setObjectName(name);
    return c;
}

QLineEdit* edit(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaximumWidth(60);
    // The bounds are those of the byte each size is stored in.
    declare_number_box(e, 0, 255);  // parse_chart_size
    return e;
}

colour_box* colours(QWidget* parent, const char* name) {
    auto* c = new colour_box(parent);
    c->setObjectName(name);
    return c;
}

}  // namespace

// Only builds and connects the controls. They hold no settings until FormShow runs, which happens
// at each showing.
Tf_chart_set::Tf_chart_set(QWidget* parent) : QDialog(parent) {
    setObjectName("f_chart_set");
    setWindowTitle("图表设置");
    auto* main = new QVBoxLayout(this);

    auto* shows = new QGroupBox(this);
    auto* shows_layout = new QGridLayout(shows);
    cb_show3d = check(shows, "cb_show3d", "显示三维");
    cb_shownet = check(shows, "cb_shownet", "显示网格");
    cb_showmark = check(shows, "cb_showmark", "显示标识");
    cb_showpoint = check(shows, "cb_showpoint", "显示节点");
    cb_showpointborder = check(shows, "cb_showpointborder", "显示节点边框");
    shows_layout->addWidget(cb_show3d, 0, 0);
    shows_layout->addWidget(cb_shownet, 0, 1);
    shows_layout->addWidget(cb_showmark, 0, 2);
    shows_layout->addWidget(cb_showpoint, 1, 0);
    shows_layout->addWidget(cb_showpointborder, 1, 1);
    main->addWidget(shows);

    auto* fields = new QGroupBox(this);
    auto* form = new QFormLayout(fields);
    e_point_width = edit(fields, "e_point_width");
    e_point_height = edit(fields, "e_point_height");
    e_pointborder_width = edit(fields, "e_pointborder_width");
    e_line_width = edit(fields, "e_line_width");
    combo_point_style = new QComboBox(fields);
    combo_point_style->setObjectName("combo_point_style");
    // The position in this list is the number stored as chart_point_style, 方形 being 0 and 菱形 7, so
    // a new style belongs at the end; inserting one earlier would give stored numbers another
    // shape.
    for (const char* s : {"方形", "圆形", "三角", "倒三角", "十字", "叉形", "星形", "菱形"})
        combo_point_style->addItem(QString::fromUtf8(s));
    ColorBox_point = colours(fields, "ColorBox_point");
    colorbox_pointborder = colours(fields, "colorbox_pointborder");
    ColorBox_line = colours(fields, "ColorBox_line");
    e_mark_font_size = edit(fields, "e_mark_font_size");
    colorbox_mark_font = colours(fields, "colorbox_mark_font");
    form->addRow("节点宽", e_point_width);
    form->addRow("节点高", e_point_height);
    form->addRow("节点样式", combo_point_style);
    form->addRow("节点颜色", ColorBox_point);
    form->addRow("节点边框宽度：", e_pointborder_width);
    form->addRow("节点边框颜色", colorbox_pointborder);
    form->addRow("线宽", e_line_width);
    form->addRow("线条颜色", ColorBox_line);
    form->addRow("字体大小", e_mark_font_size);
    form->addRow("字体颜色", colorbox_mark_font);
    main->addWidget(fields);

    // The click of OK is left to this class, because Button1Click must be able to keep the dialog
    // open when a size is bad.
    const ok_cancel_buttons buttons =
        ok_cancel_row(this, {.ok_name = "Button1", .cancel_name = "Button2", .ok_click = row_click::caller});
    Button1 = buttons.ok;
    Button2 = buttons.cancel;
    main->addLayout(buttons.row);
    connect(Button1, &QPushButton::clicked, this, &Tf_chart_set::Button1Click);
    f_chart_set = this;
}

Tf_chart_set::~Tf_chart_set() {
    // Were a second dialog made, the pointer would name the newer one, and destroying the older
    // must not clear it.
    if (f_chart_set == this) f_chart_set = nullptr;
}

void Tf_chart_set::showEvent(QShowEvent* e) {
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Loading the settings then would throw away what the user has typed but not yet
    // confirmed.
    if (!e->spontaneous()) FormShow();
    QDialog::showEvent(e);
}

// Reads the settings afresh, so entries left from a cancelled showing are overwritten.
void Tf_chart_set::FormShow() {
    const tcpdatainfo& s = data_settings;
    cb_show3d->setChecked(s.chart_show3d != 0);
    cb_shownet->setChecked(s.chart_show_grid != 0);
    cb_showmark->setChecked(s.chart_show_marks != 0);
    cb_showpoint->setChecked(s.chart_show_points != 0);
    cb_showpointborder->setChecked(s.chart_show_point_border != 0);
    e_point_width->setText(QString::number(s.chart_point_width));
    e_point_height->setText(QString::number(s.chart_point_height));
    e_pointborder_width->setText(QString::number(s.chart_point_border_width));
    e_line_width->setText(QString::number(s.chart_line_width));
    // A stored style past the end of the list selects nothing: with 8 entries, 7 picks the last
    // and 8 gives -1. Button1Click then leaves the stored number alone.
    combo_point_style->setCurrentIndex(s.chart_point_style < combo_point_style->count() ? s.chart_point_style : -1);
    ColorBox_point->set_colour(s.chart_point_colour);
    colorbox_pointborder->set_colour(s.chart_point_border_colour);
    ColorBox_line->set_colour(s.chart_line_colour);
    e_mark_font_size->setText(QString::number(s.chart_mark_font_size));
    colorbox_mark_font->set_colour(s.chart_mark_font_colour);
}

// Works in two passes, first parsing all the size boxes into sizes and then writing to
// data_settings, so the early return below comes before the first write.
void Tf_chart_set::Button1Click() {
    struct size_field {
        QLineEdit* edit;
        const char* caption;
        std::optional<std::uint8_t> value;
    };
    // The second pass picks the results by position, so the order here must match the indexes 0 to
    // 4 used there.
    size_field sizes[] = {{e_point_width, "节点宽", {}},
                          {e_point_height, "节点高", {}},
                          {e_pointborder_width, "节点边框宽度", {}},
                          {e_line_width, "线宽", {}},
                          {e_mark_font_size, "字体大小", {}}};
    // every field is checked before any value is taken over, so a bad entry
    // leaves the whole look as it was
    for (auto& f : sizes) {
        f.value = parse_chart_size(f.edit->text().toStdString());
        // Stops at the first bad box in the order above; the message names it by its caption, and
        // selecting its text lets the next key typed replace the entry.
        if (!f.value) {
            notify(std::string("“") + f.caption + "”必须是0到255之间的整数。");
            f.edit->setFocus();
            f.edit->selectAll();
            return;
        }
    }
    // From here on each value is present, which is what makes the dereferences below valid.
    tcpdatainfo& s = data_settings;
    s.chart_show3d = cb_show3d->isChecked() ? 1 : 0;
    s.chart_show_grid = cb_shownet->isChecked() ? 1 : 0;
    s.chart_show_points = cb_showpoint->isChecked() ? 1 : 0;
    s.chart_show_point_border = cb_showpointborder->isChecked() ? 1 : 0;
    s.chart_show_marks = cb_showmark->isChecked() ? 1 : 0;
    s.chart_point_width = *sizes[0].value;
    s.chart_point_height = *sizes[1].value;
    // No selection means the stored style was not in the list and the user chose none, so it is
    // kept rather than cast from -1.
    if (combo_point_style->currentIndex() >= 0)
        s.chart_point_style = static_cast<std::uint8_t>(combo_point_style->currentIndex());
    s.chart_point_border_width = *sizes[2].value;
    s.chart_line_width = *sizes[3].value;
    s.chart_point_colour = ColorBox_point->colour();
    s.chart_point_border_colour = colorbox_pointborder->colour();
    s.chart_line_colour = ColorBox_line->colour();
    s.chart_mark_font_size = *sizes[4].value;
    s.chart_mark_font_colour = colorbox_mark_font->colour();
    // Ends the dialog with the accepted result, by which the opener can tell that the settings
    // were written.
    accept();
}

Tf_chart_set& chart_set_dialog() { return first_use_dialog(f_chart_set); }

}  // namespace luvaro
