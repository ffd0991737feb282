#pragma once
// The splash window: a borderless 400 x 295 picture centred on the screen
// while the program starts; a click closes it.
#include <QImage>
#include <QWidget>
#include <string>

namespace luvaro {

inline constexpr const char* splash_picture_file = "pic\\runpic.jpg";

// The splash picture decoded from its JPEG file; a null image when the file
// is missing, damaged or too large. Why a present file could not be used goes
// to problem when given.
QImage load_splash_picture(const std::string& path, std::string* problem = nullptr);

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

}  // namespace luvaro
