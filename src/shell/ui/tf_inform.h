#pragma once
// tf_inform: the small notice of a newer draw at the bottom right of the
// screen. Borderless, above other windows, never takes the focus; its face is
// pic/inform_form.bmp with pure blue cut out of the window's shape.
#include <QImage>
#include <QWidget>

#include "shell/drawsync_worker.h"

class QLabel;
class QToolButton;

namespace luvaro {

// The draw notice: a small window telling of a newer draw found by the results feed.
class tf_inform : public QWidget {
    Q_OBJECT

public:
    explicit tf_inform(QWidget* parent = nullptr);

    // Sets the notice line, plays sound/dingdong.wav and shows the window.
    void show_notice(const draw_notice& notice);

    // The window face; null when pic/inform_form.bmp was missing (a plain rectangle).
    const QImage& face() const { return face_; }

    QLabel* Label1 = nullptr;          // "最新开奖信息："
    QLabel* l_info = nullptr;          // the notice line
    QLabel* l_status_info1 = nullptr;  // "快速更新", the quick-update link
    QToolButton* SpeedButton1 = nullptr;  // "×"

signals:
    // The link was clicked: the main window runs its quick online update. The
    // window hides itself right after.
    void quick_update_requested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build_face();
    void set_link_hot(bool hot);

    QImage face_;
};

}  // namespace luvaro
