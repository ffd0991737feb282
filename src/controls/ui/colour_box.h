#pragma once
// A drop-down of the standard colours with the selected colour's swatch; a
// colour outside the list is added as "自定义".
#include <QComboBox>

#include "controls/canvas.h"

namespace luvaro {

class colour_box final : public QComboBox {
    Q_OBJECT
public:
    explicit colour_box(QWidget* parent = nullptr);
    void set_colour(colour_t c);
    colour_t colour() const;
};

}  // namespace luvaro
