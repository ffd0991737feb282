#pragma once
// 数据变换及荐杀 (Tf_bh): the working history as a distribution grid, one
// column per number, under a transform style and parameter; a selection row
// that becomes the forecast row, the real values behind the places (Tf_dyz)
// and a text export.
#include <QComboBox>
#include <QDialog>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "data/draw_table.h"
#include "forecast/transform_search.h"
#include "forecast/ui/distribution_grid.h"
#include "platform/ui/number_box.h"

namespace luvaro {

class Tf_bh_search_set;

class Tf_bh final : public QDialog {
    Q_OBJECT
public:
    explicit Tf_bh(QWidget* parent = nullptr);

    QComboBox* cb_bhstyle = nullptr;
    // 变换参数 with its up-down (1..1000): a step of the up-down, or Enter
    // after typing, applies it.
    number_box* cb_bh_accord = nullptr;
    QComboBox* cb_fq = nullptr;
    QRadioButton* rb_show_zh = nullptr;
    QRadioButton* rb_show_zhspec = nullptr;
    QPushButton* b_dc = nullptr;
    QPushButton* b_ok = nullptr;
    QPushButton* b_dyz = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* b_zntj = nullptr;  // 变换荐杀
    QPushButton* b_wjjs = nullptr;  // 胆变荐杀
    QTableWidget* sg_bhdb = nullptr;
    QMenu* pm2 = nullptr;

    // The untransformed draws an apply starts from; by default the current
    // game's draw file.
    std::function<std::vector<draw_record>()> source;
    // Told the style now in force after every successful apply (the shell's
    // caption and its data-update item follow it).
    std::function<void(int style)> style_applied;
    // Told after each change of the working history this window made (an
    // apply, the forecast row, a kill search), so that every open window
    // follows it at once and not only when this one closes.
    std::function<void()> history_changed;
    // The 150 formulas of the positionless dan panel (scheme s formula f at
    // s * 15 + f), which the dan search follows; none without it.
    std::function<std::vector<std::string>()> dan_formulas;

    // Before each showing: empty selection, the style box set to the style in
    // force (nothing applied: the working history is the one that style made),
    // the grid filled.
    void FormShow();
    void FillGrid();
    // Applies the style and parameter in the boxes; false (with a message to
    // the user) when they cannot be used: the history is then untransformed
    // and the style box says so.
    bool cb_bhstyleChange();
    void Button1Click();
    void toggle_selection(int value);
    std::vector<int> selected_values() const;
    void n_clearxhClick();
    void n_xhtoycClick();
    void n_clearycClick();
    void b_dcClick();
    // The export of the working history to path; false when it cannot be written.
    bool export_to(const std::string& path, bool with_extras);
    void b_dyzClick();
    // The kill searches: their settings asked first, the report written to
    // the program folder and opened. The history comes back as it was.
    void b_zntjClick();
    void b_wjjsClick();
    Tf_bh_search_set* search_settings_dialog();

    // The zone a number column lies in, as the shading paints it.
    int zone_of(int column) const;
    bool showing_extras() const { return rb_show_zhspec->isChecked(); }
    // The balls of the grid: a selected number's kind, a drawn number's picture
    // (1 for an extra number while extras are shown).
    std::uint8_t selected_ball_kind() const { return 2; }
    std::uint8_t ball_picture(const std::string& draw_text, int number) const;

private:
    void set_selection(const std::vector<std::int32_t>& values);
    void run_kill_search_command(kill_search_kind kind);
    number_selection selection_;
    Tf_bh_search_set* search_set_ = nullptr;
    bool filling_ = false;
};

// 数据变换对应原始值 (Tf_dyz): the real number behind each transformed value
// under the map a chosen draw is expressed with.
class Tf_dyz final : public QDialog {
    Q_OBJECT
public:
    explicit Tf_dyz(QWidget* parent = nullptr);
    QComboBox* cb_qh = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* b_ok = nullptr;
    // Fills the issue list from the working history and shows the last item.
    void FormShow();
    void cb_qhChange();
};

// The current game's draw file as records (empty when it cannot be read).
std::vector<draw_record> current_game_draws();

}  // namespace luvaro
