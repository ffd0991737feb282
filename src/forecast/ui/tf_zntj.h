#pragma once
// 智能推荐: single bets and multiple-bet numbers recommended from stored
// lucky-number schemes, with the dialogs that set a scheme's lucky number and
// the range of the history check.
#include <QDialog>

#include <array>
#include <string>
#include <vector>

#include "forecast/recommendation.h"
#include "platform/ui/number_box.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QWidget;

namespace luvaro {

class Tf_dztj_yh;

// "幸运数字": the lucky number typed or stepped.
class Tf_luckyparam final : public QDialog {
    Q_OBJECT
public:
    explicit Tf_luckyparam(QWidget* parent = nullptr);
    number_box* e_lucky = nullptr;
    QPushButton* b_ok = nullptr;
    QPushButton* b_cancel = nullptr;
    QPushButton* b_hint = nullptr;

    // 确定 takes the number typed, or refuses it with the dialog open
    void accept() override;
};

// "幸运敲敲敲": every key but Enter and Esc knocks the value on.
class Tf_qqq final : public QDialog {
    Q_OBJECT
public:
    explicit Tf_qqq(QWidget* parent = nullptr);
    std::int32_t value() const { return value_; }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::int32_t value_ = 0;
    QLabel* l_value_ = nullptr;
};

// "历史验证范围（预测期）": the issues the history check runs over.
class Tf_history_check_fw final : public QDialog {
    Q_OBJECT
public:
    explicit Tf_history_check_fw(QWidget* parent = nullptr);
    QComboBox* cb_from = nullptr;
    QComboBox* cb_to = nullptr;
    QLabel* l_count = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void show_count();
};

class Tf_zntj final : public QDialog {
    Q_OBJECT
public:
    explicit Tf_zntj(QWidget* parent = nullptr);

    // Both scheme files of the current game; a missing one is created first.
    void LoadSchemes();
    void SaveSchemes();

    bool single_page_active() const;
    std::uint8_t result_flag() const { return result_flag_; }
    const std::vector<zntj_bet>& recommended_bets() const { return bets_; }
    const std::vector<std::int32_t>& recommended_numbers() const { return numbers_; }
    std::array<zntj_scheme, 2 * zntj_page_size>& schemes() { return schemes_; }

    void b_jsClick();
    void b_fstj_jsClick();
    void b_historyClick();
    void b_rewardClick();
    void b_dzzhClick();
    void b_fstj_dzzhClick();
    void Button1Click();
    void b_saveClick(bool multiple);
    void b_loadClick(bool multiple);
    void b_luckyparamClick(bool multiple);
    void b_qqqClick(bool multiple);
    // 优化: searches a seed for the chosen scheme; a seed taken becomes the
    // scheme's seed and the page computes again.
    void b_yhClick(bool multiple);

    QTabWidget* PageControl1 = nullptr;
    QWidget* ts_dztj = nullptr;
    QWidget* ts_fstj = nullptr;
    number_box* e_tjzs = nullptr;
    QComboBox* cb_fa = nullptr;
    QComboBox* cb_ycqh = nullptr;
    QListWidget* m_dztj = nullptr;
    QLabel* l_count = nullptr;
    QPushButton *b_js = nullptr, *b_reward = nullptr, *b_yh = nullptr, *b_dzzh = nullptr, *b_cancel = nullptr,
                *b_history = nullptr, *b_save = nullptr, *b_load = nullptr, *b_luckyparam = nullptr, *b_qqq = nullptr,
                *Button1 = nullptr;
    QComboBox* cb_fstj_qsq = nullptr;
    number_box* e_fstj_zh = nullptr;
    QComboBox* cb_fstj_fa = nullptr;
    QTableWidget* sg_fstj = nullptr;
    QPushButton *b_fstj_js = nullptr, *b_fstj_yh = nullptr, *b_fstj_dzzh = nullptr, *b_fstj_cancel = nullptr,
                *b_fstj_savefa = nullptr, *cb_fstj_loadfa = nullptr, *b_fstj_lucky = nullptr, *b_fstj_qqq = nullptr;

    Tf_luckyparam* f_luckyparam = nullptr;
    Tf_qqq* f_qqq = nullptr;
    Tf_history_check_fw* f_history_check_fw = nullptr;
    Tf_dztj_yh* f_dztj_yh = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    int scheme_index(bool multiple) const;
    zntj_scheme& chosen(bool multiple);
    void recompute(bool multiple);

    std::array<zntj_scheme, 2 * zntj_page_size> schemes_{};
    // each page's file bytes as last read or saved: an unchanged page is not written
    std::array<std::string, 2> saved_pages_;
    std::vector<zntj_bet> bets_;
    std::vector<std::int32_t> numbers_;
    std::uint8_t result_flag_ = 0;
    bool showing_ = false;  // the lists are being filled: their changes compute nothing
};

}  // namespace luvaro
