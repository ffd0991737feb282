#pragma once
// The hidden pages 间隔分析 and 离中量 of the trend window: the draws after
// the working history's cursor as stacked bars with their gaps, or as one of
// three statistics of their numbers; the scroll bar moves the shared cursor.
#include <QComboBox>
#include <QRadioButton>
#include <QScrollBar>
#include <QWidget>

#include "analysis/picture_machinery.h"
#include "analysis/ui/crosshair_picture.h"
#include "trend/interval_deviation.h"

namespace luvaro {

class interval_page final : public QWidget {
    Q_OBJECT
public:
    interval_page(picture_crosshair& cross, QWidget* parent);

    crosshair_picture* i_jgd = nullptr;
    QScrollBar* sb_jgd_h = nullptr;
    QComboBox* cb_jgfxqs = nullptr;
    QRadioButton* rb_hmjgd = nullptr;   // "间距标识"
    QRadioButton* rb_zhflag = nullptr;  // "主号标识"
    QComboBox* cb_jjfx_showstyle = nullptr;

    void on_show();
    void paint();
};

class deviation_page final : public QWidget {
    Q_OBJECT
public:
    deviation_page(picture_crosshair& cross, QWidget* parent);

    crosshair_picture* i_average = nullptr;
    QScrollBar* sb_average_h = nullptr;
    QRadioButton* rb_average = nullptr;  // "平均量"
    QRadioButton* rb_bzc = nullptr;      // "标准差"
    QRadioButton* rb_lsxs = nullptr;     // "离散系数"
    QComboBox* cb_averageqs = nullptr;

    deviation_kind kind() const;
    // The values plotted by the last painting: the cursor's draw first.
    const std::vector<std::int32_t>& plotted() const { return plotted_; }

    void on_show();
    void paint();

private:
    std::vector<std::int32_t> plotted_;
};

}  // namespace luvaro
