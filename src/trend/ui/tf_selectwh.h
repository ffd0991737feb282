#pragma once
// Tf_selectwh "号码选择": the user ticks any of the numbers of the game: the
// digits 0..9, or a lotto's whole numbers (01..33 on 双色球). The caller sets
// the ticks before showing it and reads them after 确定 (modal result 1);
// 取消 ends with 2. The ticks stay between openings of the same game.
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <array>
#include <vector>

namespace luvaro {

class Tf_selectwh final : public QDialog {
    Q_OBJECT
public:
    explicit Tf_selectwh(QWidget* parent = nullptr);
    ~Tf_selectwh() override;

    QListWidget* cb1 = nullptr;  // the numbers, each item's number in Qt::UserRole
    QPushButton* b_selall = nullptr;  // 全选
    QPushButton* b_reset = nullptr;   // 复位
    QPushButton* Button2 = nullptr;   // 反选
    QPushButton* b_ok = nullptr;      // 确定
    QPushButton* Button1 = nullptr;   // 取消

    void b_selallClick();
    void b_resetClick();
    void Button2Click();
    // Refuses an empty choice with a message and stays open.
    void b_okClick();

    std::array<bool, 10> ticked() const;
    void set_ticked(const std::array<bool, 10>& digits);

    // The list holds the numbers of the game in force (made again when the
    // game's range changed since the last call).
    void offer_game_numbers();
    std::vector<int> ticked_numbers() const;
    void set_ticked_numbers(const std::vector<int>& numbers);

private:
    int offered_low_ = 0, offered_high_ = 9;
};

inline constexpr const char* no_digit_message = "请选择号码！";

// The one instance, made on first use (null before).
extern Tf_selectwh* f_selectwh;
Tf_selectwh& selectwh_dialog();

}  // namespace luvaro
