#pragma once
// The wait window: a small borderless window that long jobs show while they
// run ("正在计算中，请稍候..."), modeless, centred on the main window.
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QWidget>
#include <string>

namespace luvaro {

class Tf_formwait final : public QWidget {
    Q_OBJECT
public:
    explicit Tf_formwait(QWidget* owner);
    ~Tf_formwait() override;

    QLabel* Label1 = nullptr;
    QProgressBar* Animate1 = nullptr;  // a busy indicator
    QTimer* Timer1 = nullptr;          // repaints the window once a second while it shows

    bool animating() const { return animating_; }
    void start_animation();
    void stop_animation();

private:
    bool animating_ = false;
};

// Shows the wait window with text (creating it on first use); an empty text
// hides it.
void show_wait(const QString& text);
void show_wait(const std::string& text);

}  // namespace luvaro
