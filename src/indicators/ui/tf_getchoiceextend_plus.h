#pragma once
// The shared value-choice dialog "取值选择": the caller gives it a code, a name
// and a range of values; the user ticks values by hand or by conditions; on OK
// the caller reads the ticked values over value_lo()..value_hi() (which
// "扩展可选范围" may have widened), the name and the tolerance box. The logic
// is value_choice_model; this window shows it and reads the controls.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <array>
#include <functional>
#include <string>

#include "indicators/value_choice.h"

namespace luvaro {

// The dialog 取值选择: ticks values of an indicator by hand or by conditions such as 奇数 or 除3余0.
class Tf_getchoiceextend_plus final : public QDialog {
    Q_OBJECT
public:
    explicit Tf_getchoiceextend_plus(QWidget* parent = nullptr);
    ~Tf_getchoiceextend_plus() override;

    // The code of the indicator or formula chosen for (may be empty).
    std::string zb_code;

    // Lists lo..hi unticked, with the type size for the range, and shows lo and
    // hi as the bounds of "取值范围".
    void SetValueRange(std::int32_t lo, std::int32_t hi);
    std::int32_t value_lo() const { return model_.value_lo(); }
    std::int32_t value_hi() const { return model_.value_hi(); }
    bool ticked(std::int32_t v) const { return model_.ticked(v); }
    void set_ticked(std::int32_t v, bool on);
    std::vector<std::int32_t> ticked_values() const { return model_.ticked_values(); }
    // The ticked values joined by "," (empty when none).
    std::string ticked_values_text() const { return model_.ticked_values_text(); }

    QListWidget* CheckListBox1 = nullptr;
    QGroupBox* gb_result = nullptr;  // "取值结果"
    QLineEdit* e_zbmm = nullptr;
    QCheckBox* cb_jo = nullptr;
    QRadioButton* rb_js = nullptr;
    QRadioButton* rb_os = nullptr;
    QCheckBox* cb_zh = nullptr;
    QRadioButton* rb_zs = nullptr;
    QRadioButton* rb_hs = nullptr;
    QCheckBox* cb_ws = nullptr;
    QLineEdit* e_ws = nullptr;
    std::array<QCheckBox*, 10> cb_cmys{};                 // cb_c3ys .. cb_c9ys at 3..9
    std::array<std::array<QCheckBox*, 9>, 10> cb_cmyr{};  // cb_c3y0 .. cb_c9y8
    QCheckBox* cb_change = nullptr;
    QLineEdit* me_changefrom = nullptr;
    QLineEdit* me_changeto = nullptr;
    QCheckBox* cb_sj = nullptr;
    QRadioButton* rb_sj_s = nullptr;
    QRadioButton* rb_sj_j = nullptr;
    QCheckBox* cb_qzfw = nullptr;
    QComboBox* me_qzfwfrom = nullptr;
    QComboBox* me_qzfwto = nullptr;
    QCheckBox* cb_textsr = nullptr;
    QLineEdit* e_textsr = nullptr;
    QPushButton* b_textsr_load = nullptr;
    QPushButton* b_textsr_save = nullptr;
    QPushButton* b_tjxz = nullptr;
    QPushButton* b_reset = nullptr;
    QPushButton* b_allnotsel = nullptr;
    QPushButton* b_allsel = nullptr;
    QPushButton* b_reverse = nullptr;
    QPushButton* b_filterzs = nullptr;
    QPushButton* b_extend_field = nullptr;
    QCheckBox* cb_selfzbrc = nullptr;
    QPushButton* b_ok = nullptr;
    QPushButton* b_cancel = nullptr;

    void b_tjxzClick();
    void b_resetClick();
    void b_allnotselClick();
    void b_allselClick();
    void b_reverseClick();
    void b_okClick();
    void b_cancelClick();
    void b_filterzsClick();
    void b_extend_fieldClick();
    void b_textsr_loadClick();
    void b_textsr_saveClick();
    void ResetConditions();

    // The enabling handlers of the condition boxes.
    void cb_joClick();
    void cb_zhClick();
    void cb_sjClick();
    void cb_wsClick();
    void cb_cmysClick(int m);
    void cb_changeClick();
    void cb_qzfwClick();
    void cb_textsrClick();

    // What the condition controls say now.
    value_choice_conditions conditions() const;
    // Whether some condition box is ticked.
    bool any_condition_ticked() const;

    // Ticks by the ticked conditions (按以上条件设置取值); false, the ticks as
    // they were, when a condition cannot be read (told).
    bool apply_conditions();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void show_ticks();
    value_choice_model model_;
    bool filling_ = false;
    // The conditions as they were last applied or when the dialog was shown:
    // 确定 applies ticked conditions that differ, so what is shown is taken.
    value_choice_conditions applied_;
};

// The one value-choice dialog, created on first use.
Tf_getchoiceextend_plus& value_choice_dialog();

// The shared value-choice dialog "取值选择", created on first use (null before).
extern Tf_getchoiceextend_plus* f_getchoiceextend_plus;

// The chart the button 过滤助手 shows the written value column in: the
// stand-alone indicator analysis view, which lies above indicators and is
// reached through this.
class filter_chart_view {
public:
    virtual ~filter_chart_view() = default;
    // The column of the working draws the view plots.
    virtual int filter_chart_column() const = 0;
    // Opens the view, application-modal, over the values lo..hi of that column
    // and the draws before the last one, under title; the cursor of the working
    // draws is back where it was once the view closes.
    virtual void show_filter_chart(std::int32_t lo, std::int32_t hi, const QString& title) = 0;
};
// The view to show, or null while there is none; unset, the button only
// writes the column (10). Set by the analysis windows
// (show_filter_charts_in_analysis_view).
extern std::function<filter_chart_view*()> filter_chart;

}  // namespace luvaro
