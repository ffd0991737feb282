#pragma once
// The page 分布图 of the trend window: the chart picture i_fbd with its two
// scroll bars, the box gb_fbd (关联分布 with its pattern items, 冷温热分布 with
// 冷热设置, 更新), the marks of 选号区 and the popup pm2 that turns them into
// the prediction row. The drawing is the core's (trend/distribution_chart.h).
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "analysis/picture_machinery.h"
#include "controls/s_grid.h"
#include "trend/cold_hot_settings.h"

namespace luvaro {

class qt_scroll_timer;

// The picture of the chart: shows its image, tells its presses and resizes.
class distribution_picture final : public QWidget {
    Q_OBJECT
public:
    explicit distribution_picture(QWidget* parent);
    QImage image;

signals:
    void pressed(QPoint local, QPoint global, Qt::MouseButton button);
    void resized();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
};

// What the page uses of its window.
struct distribution_frame {
    // The window's grid; with build true it is made first when missing.
    std::function<t_s_grid*(bool build)> grid;
    // The display mode of pm1 (0 球+数字 .. 3 方块).
    std::function<std::uint8_t()> display_mode;
    // Opens pm1 at a point of the screen.
    std::function<void(QPoint)> open_pm1;
    // pm1's auto-scroll, shared with the omission pages.
    std::function<scroll_menu&()> scrolling;
    std::function<void()> scroll_marks_changed;
    std::function<bool()> page_active;
};

class distribution_page final : public QWidget {
    Q_OBJECT
public:
    distribution_page(distribution_frame frame, QWidget* parent);
    ~distribution_page() override;

    distribution_picture* i_fbd;
    QScrollBar* sb_fbd_v;
    QScrollBar* sb_fbd_h;
    QGroupBox* gb_fbd;
    QRadioButton* rb_fbd_gl;
    QComboBox* cb_fbd;
    QRadioButton* rb_fbd_lwr;
    QPushButton* b_fbd_lwr;
    QPushButton* b_fbd_refresh;
    QMenu* pm2;
    QAction* n_clearxh;  // 清除选号区
    QAction* n_xhtoyc;   // 将选号导入到预测区
    QAction* n_clearyc;  // 清除预测区
    qt_scroll_timer* t_redfbd_scroll;

    // 冷热设置's dialog: shows the triple and gives the one typed, already
    // read whole (it stays open on a box that does not read), or nothing when
    // cancelled. The window above wires it; without it the button does nothing.
    std::function<std::optional<cold_hot_triple>(const cold_hot_triple&)> ask_cold_hot;
    // Where "qs", "coldcs" and "hotcs" go.
    std::string registry_path;
    // After the prediction row was deleted: the omission pages drop their last issue.
    std::function<void()> prediction_cleared;
    // Sends the data change to the chart views.
    std::function<void()> send_data_changed;

    void on_show();
    // 更新: draws the chart of the checked kind; false when the game is refused.
    bool refresh_fbd();
    void cold_hot_click();
    // A press on the picture at a point of it.
    void press(QPoint local, QPoint global, Qt::MouseButton button);
    void clear_selection();
    void import_selection();
    void clear_prediction();
    void wheel_step(int delta);
    void scroll_tick();

private:
    t_s_grid& grid() const { return *frame_.grid(true); }
    void set_kind(bool association);
    void update_horizontal_range();
    distribution_frame frame_;
    bool drawing_ = false;
    bool refused_told_ = false;
};

}  // namespace luvaro
