#pragma once
// The small dialogs of the trend pages: 设置 (how many draws a chart page
// shows), 图表属性设置 (the two trend charts' switches, statistics range and
// value axis) and 转换法杀值标准设置 (the criteria of the conversion kill
// method). One instance each, made on first use; they keep their controls
// between openings. The opener fills what it needs, shows the dialog modally
// (OK ends with 1, Cancel with 2) and reads the controls back after OK. A
// typed text the opener would read as a number is checked before OK closes.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <cstdint>

namespace luvaro {

// 设置: the number of draws one chart page shows.
class Tf_largerset final : public QDialog {
    Q_OBJECT
public:
    explicit Tf_largerset(QWidget* parent = nullptr);

    QLabel* Label1;
    QComboBox* ComboBox1;  // 1..500, typed text allowed
    QPushButton* b_ok;
    QPushButton* b_cancel;

    // The count in ComboBox1 (checked by OK).
    std::int32_t page_size() const;
    void b_okClick();
};

// 图表属性设置: switches, statistics range and display mode of the trend charts.
class Tf_zsdset final : public QDialog {
    Q_OBJECT
public:
    explicit Tf_zsdset(QWidget* parent = nullptr);

    QCheckBox* cb_web;
    QCheckBox* cb_signal;
    QCheckBox* cb_mousecatch;  // not shown; loaded and read back like the others
    QRadioButton* rb_all;
    QRadioButton* rb_show;
    QRadioButton* rb_setfw;
    QComboBox* cb_fxtj_from;
    QComboBox* cb_fxtj_to;
    QRadioButton* rb_cgxs;
    QRadioButton* rb_jcxs;
    QRadioButton* rb_y_max;
    QComboBox* cb_y_max;
    QPushButton* b_ok;
    QPushButton* b_cancel;

    // The limit in cb_y_max (checked by OK when 限制y轴最大值 is chosen).
    std::int32_t y_limit() const;
    // OK refuses a 设定范围 whose from-issue follows its to-issue and a limit
    // that is no number, each with a message, and stays open.
    void b_okClick();
};

// 转换法杀值标准设置: which value properties the conversion kill method counts.
class Tf_zhfsz_set final : public QDialog {
    Q_OBJECT
public:
    explicit Tf_zhfsz_set(QWidget* parent = nullptr);

    QCheckBox* cb_repeat;          // 重复次数>=
    QComboBox* combo_repeat_cs;    // 1..20
    QCheckBox* cb_dj;              // 等距递增或递减次数>=
    QComboBox* combo_dj_cs;        // 1..20
    QCheckBox* cb_dj1;             // 仅限等距为1的情况, disabled
    QPushButton* Button1;          // 确定
    QPushButton* Button2;          // 取消

    // The counts in the two combos (checked by OK).
    std::int32_t repeat_count() const;
    std::int32_t equal_step_count() const;
    void Button1Click();
};

Tf_largerset& largerset_dialog();
Tf_zsdset& zsdset_dialog();
Tf_zhfsz_set& zhfsz_set_dialog();

}  // namespace luvaro
