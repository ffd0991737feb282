#pragma once
// 隔期处理 (Tf_jgcl): the interval processing of the current game (none, every
// (N+1)-th issue with an offset, or an issue tail digit), stored and applied
// at every change, over the thinned history in the distribution grid.
#include <QComboBox>
#include <QDialog>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <array>
#include <string>
#include <vector>

#include "forecast/ui/distribution_grid.h"

namespace luvaro {

class Tf_jgcl final : public QDialog {
    Q_OBJECT
public:
    explicit Tf_jgcl(QWidget* parent = nullptr);

    QRadioButton* rb_nojg = nullptr;
    QRadioButton* rb_jgqs = nullptr;
    QRadioButton* rb_qwh = nullptr;
    QComboBox* gb_jgqs = nullptr;
    QComboBox* gb_jgqs_wy = nullptr;
    QComboBox* gb_qwh = nullptr;
    QComboBox* cb_fq = nullptr;
    QPushButton* b_ok = nullptr;
    QPushButton* b_dc = nullptr;
    QTableWidget* sg_bhdb = nullptr;
    QMenu* pm2 = nullptr;

    // The boxes and the mode from the current game's settings.
    void load_settings();
    void FormShow();
    // Stores the mode and values and rebuilds the working history; false
    // (nothing stored, the box marked and, unless quiet, a message naming it)
    // when a box of the chosen mode does not read (间隔期数 >= 1, 位移 >= 0,
    // 期尾号 0-9) or the choice would leave fewer than two draws.
    bool StoreIntervalSetting(bool quiet = false);
    void FillGrid();
    void toggle_selection(int value);
    std::vector<int> selected_values() const;
    void n_clearxhClick();
    void n_xhtoycClick();
    void n_clearycClick();
    void b_dcClick();
    bool export_to(const std::string& path);

    int zone_of(int column) const;
    bool showing_extras() const { return false; }
    std::uint8_t selected_ball_kind() const { return 1; }
    std::uint8_t ball_picture(const std::string&, int) const { return 0; }

    // Esc and the close box: the dialog ends rejected, keeping the setting in
    // force; a value typed and not applied is dropped.
    void reject() override;

private:
    // Stores and shows the choice of the radio buttons and boxes; from_box:
    // a box finished or picked a value, applied unless it was just tried.
    // False when the choice was refused (and told) now.
    bool changed(bool from_box = false);
    // Reads a value still pending; false (told, the dialog stays) when a box is bad.
    bool leave_ready();
    QString tried_;
    number_selection selection_;
    bool loading_ = false;
    bool leaving_ = false;  // Esc or the close box: the boxes are not read
};

}  // namespace luvaro
