#pragma once
// The alarm window: a small borderless window that slides up at the bottom
// right of the screen after a check found alarms (or shows where the user
// last moved it), lists them and browses the last ten checks. It never takes
// the focus.
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QWidget>
#include <cstdint>

namespace luvaro {

// The alarm window: slides in at the bottom right with the alarms that hold on the newest draw.
class Tf_alarm : public QWidget {
    Q_OBJECT

public:
    explicit Tf_alarm(QWidget* parent = nullptr);

    QLabel* title = nullptr;
    QListWidget* clb_alarm = nullptr;
    QPushButton* b_top = nullptr;
    QPushButton* b_prior = nullptr;
    QPushButton* b_next = nullptr;
    QPushButton* b_bottom = nullptr;
    QPushButton* b_cond = nullptr;
    QPushButton* b_gl = nullptr;  // "暂不用", hidden; opens pm_gl
    QToolButton* SpeedButton1 = nullptr;
    QMenu* pm_gl = nullptr;
    QAction* n_all = nullptr;
    QAction* n_allnot = nullptr;
    QTimer* Timer1 = nullptr;  // the slide, 1 ms a step

    // What a check leaves in the window: the list is cleared; when it found
    // alarms, the newest slot is shown, every line ticked and the heading set.
    void take_check(bool found);
    bool alarms_found() const { return alarms_found_; }
    std::uint8_t shown_slot() const { return shown_; }
    int full_height() const { return full_height_; }

    // Starts the slide-in from below the work area.
    void initData();

    // Whether the game in force has checks to show.
    bool has_history() const;
    // After a game switch: showing, the window shows the newest check of the
    // game in force, or goes when that game has none.
    void follow_game();

    void b_topClick();
    void b_priorClick();
    void b_nextClick();
    void b_bottomClick();
    void n_allClick();
    void n_allnotClick();
    // A condition group of the builder from the ticked alarms of the shown
    // slot, each of which must not fire.
    void b_condClick();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void show_slot(std::uint8_t slot);
    void show_none();
public:
    // One step of the slide (Timer1's tick).
    void Timer1Timer();
    // The slide's steps so far.
    int slide_steps() const { return slide_step_; }

private:
    // The geometry of the slide's current step.
    void place_slide();
    QRect work_area() const;
    int slide_step_ = 0;
    // Keeps where the user moved the window, for every later alarm.
    void remember_spot();
    QTimer* spot_saver_ = nullptr;
    bool system_move_ = false;  // the window manager is moving it for the user
    bool hand_move_ = false;    // the window follows the mouse itself
    QPoint grab_offset_;

    std::uint8_t shown_ = 0;
    bool alarms_found_ = false;
    int full_height_ = 185;
};

// Arms a one-shot timer with interval ms: an interval of 0 or less stops it
// (nothing fires); an active timer with the same interval keeps its count.
void arm_one_shot(QTimer& timer, int interval_ms);

}  // namespace luvaro
