#pragma once
// "图表设置": the look shared by the program's line, bar and pie charts. It
// edits the chart-look values of data_settings and nothing else; the window
// that opened it applies them to its charts after OK.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

#include "controls/ui/colour_box.h"

namespace luvaro {

// The dialog 图表设置: colours, lines and marks of a trend chart.
class Tf_chart_set final : public QDialog {
    Q_OBJECT
public:
    explicit Tf_chart_set(QWidget* parent = nullptr);
    ~Tf_chart_set() override;

    QCheckBox* cb_show3d = nullptr;
    QCheckBox* cb_shownet = nullptr;
    QCheckBox* cb_showmark = nullptr;
    QCheckBox* cb_showpoint = nullptr;
    QCheckBox* cb_showpointborder = nullptr;
    QLineEdit* e_point_width = nullptr;
    QLineEdit* e_point_height = nullptr;
    QLineEdit* e_pointborder_width = nullptr;
    QLineEdit* e_line_width = nullptr;
    QComboBox* combo_point_style = nullptr;
    colour_box* ColorBox_point = nullptr;
    colour_box* colorbox_pointborder = nullptr;
    colour_box* ColorBox_line = nullptr;
    QLineEdit* e_mark_font_size = nullptr;
    colour_box* colorbox_mark_font = nullptr;
    QPushButton* Button1 = nullptr;  // 确定
    QPushButton* Button2 = nullptr;  // 取消

    // Every control takes the current value of its setting.
    void FormShow();
    // Checks every size field first; a bad one is reported and focused and
    // nothing is taken over. Otherwise every value is written back and the
    // dialog closes with OK.
    void Button1Click();

protected:
    void showEvent(QShowEvent* e) override;
};

// The one chart-look dialog, created on first use.
Tf_chart_set& chart_set_dialog();

// Created on first use (null before); it clears its own pointer when it is destroyed.
extern Tf_chart_set* f_chart_set;

}  // namespace luvaro
