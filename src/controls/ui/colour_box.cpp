/*
 * Offers sixteen preset colours plus whatever colour a caller sets. Each item carries its colour
 * as item data, which is what lookup and reading back work on; the names are for display alone.
 */
#include "controls/ui/colour_box.h"

#include <QPixmap>

#include "controls/ui/qt_canvas.h"

namespace luvaro {

namespace {

struct named_colour {
    const char* name;
    colour_t colour;
};

const named_colour standard_colours[] = {
    {"黑色", rgb(0, 0, 0)},         {"褐红", rgb(128, 0, 0)},     {"绿色", rgb(0, 128, 0)},
    {"橄榄", rgb(128, 128, 0)},     {"藏青", rgb(0, 0, 128)},     {"紫色", rgb(128, 0, 128)},
    {"蓝绿", rgb(0, 128, 128)},     {"灰色", rgb(128, 128, 128)}, {"银色", rgb(192, 192, 192)},
    {"红色", rgb(255, 0, 0)},       {"青绿", rgb(0, 255, 0)},     {"黄色", rgb(255, 255, 0)},
    {"蓝色", rgb(0, 0, 255)},       {"紫红", rgb(255, 0, 255)},   {"浅蓝", rgb(0, 255, 255)},
    {"白色", rgb(255, 255, 255)},
};

QIcon swatch(colour_t c) {
    QPixmap p(16, 12);
    p.fill(qcolour(c));
    return QIcon(p);
}

}  // namespace

colour_box::colour_box(QWidget* parent) : QComboBox(parent) {
    for (const auto& n : standard_colours) addItem(swatch(n.colour), QString::fromUtf8(n.name), n.colour);
}

void colour_box::set_colour(colour_t c) {
    // The top byte is dropped first, so a value differing only there finds the same entry. A
    // custom colour set twice is found the second time and adds no second item.
    c &= 0x00FFFFFF;
    int i = findData(c);
    if (i < 0) {
        addItem(swatch(c), QStringLiteral("自定义"), c);
        i = count() - 1;
    }
    setCurrentIndex(i);
}

// With nothing selected the result is 0.
colour_t colour_box::colour() const { return currentIndex() < 0 ? 0 : currentData().toInt(); }

}  // namespace luvaro
