#pragma once
// The splash window: a borderless 400 x 295 picture centred on the screen
// while the program starts; a click closes it.
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <string>

#include "platform/notifier.h"

namespace luvaro {

inline constexpr const char* splash_picture_file = "pic\\runpic.jpg";

// The splash picture decoded from its JPEG file; a null image when the file
// is missing, damaged or too large. Why a present file could not be used goes
// to problem when given.
QImage load_splash_picture(const std::string& path, std::string* problem = nullptr);

// The splash picture shown while the program starts.
class Tf_runpic final : public QWidget {
    Q_OBJECT
public:
    explicit Tf_runpic(QWidget* parent = nullptr);

    const QImage& picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QImage picture_;
};

// While it lives, every message goes to the notifier installed before it, but
// only after the splash is closed: the splash stays on top of other windows and
// would hide a start-up message (a missing picture) and the box waiting for its
// answer.
class splash_guard final : public notifier {
public:
    explicit splash_guard(Tf_runpic* splash);
    ~splash_guard() override;
    splash_guard(const splash_guard&) = delete;
    splash_guard& operator=(const splash_guard&) = delete;

    void show_message(const std::string& text, const std::string& caption) override;

private:
    QPointer<Tf_runpic> splash_;
    notifier* next_;
};

}  // namespace luvaro
