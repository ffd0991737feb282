#pragma once
// 单注推荐方案优化: hit conditions over ranges of past issues, kept in *.dyt
// files, and the search for a seed of the chosen scheme that meets them.
#include <QDialog>

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "forecast/recommendation_search.h"
#include "platform/ui/number_box.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace luvaro {

// "条件设置": one condition's range, hits, comparison and bet count.
class Tf_dztj_set final : public QDialog {
    Q_OBJECT
public:
    explicit Tf_dztj_set(QWidget* parent = nullptr);

    QComboBox* cb_from = nullptr;
    QComboBox* cb_to = nullptr;
    QLabel* l_qs = nullptr;
    QLabel* l_hm = nullptr;  // the main-number label and "中出"
    QComboBox* cb_hmzc = nullptr;
    QLabel* l_lm = nullptr;  // the extra-number label and "中出"
    QComboBox* cb_lmzc = nullptr;
    QComboBox* cb_tj_sign = nullptr;
    number_box* e_tj_zs = nullptr;
    QPushButton* b_add = nullptr;
    QPushButton* b_delete = nullptr;

    // The condition the dialog's values make (after OK).
    dztj_condition condition() const;

    void b_addClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void show_count();
    std::int32_t remembered_from_ = -1;
    std::int32_t remembered_to_ = -1;
};

class Tf_dztj_yh final : public QDialog {
    Q_OBJECT
public:
    explicit Tf_dztj_yh(QWidget* parent = nullptr);

    // What the caller sets before showing it.
    std::uint8_t mode = 0;  // 0 single bets, 1 multiple-bet numbers
    std::int32_t lucky = 8;
    std::int32_t bets = 100;
    std::int32_t main_numbers = 5;
    std::int32_t extra_numbers = 0;
    // The first seed of a search, from 1 .. count; clock-seeded unless a test sets it.
    std::function<std::int32_t(std::int32_t lo, std::int32_t hi)> draw_seed;

    // The seed found by the last search; -1 none (set on every showing).
    std::int32_t result_seed() const { return result_seed_; }
    const std::vector<dztj_condition>& conditions() const { return conditions_; }

    void b_addClick();
    void b_deleteClick();
    void b_clearClick();
    void Button1Click();  // 保存条件
    void Button2Click();  // 载入条件
    void b_yhClick();
    void b_stopyhClick();

    QLabel* l_scheme = nullptr;
    QListWidget* lb_tj = nullptr;
    QPushButton *b_add = nullptr, *b_delete = nullptr, *b_clear = nullptr, *Button1 = nullptr, *Button2 = nullptr,
                *b_yh = nullptr, *b_stopyh = nullptr, *b_ok = nullptr, *b_cancel = nullptr;
    Tf_dztj_set* f_dztj_set = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void show_conditions();
    bool extras() const;

    std::vector<dztj_condition> conditions_;
    std::int32_t result_seed_ = -1;
    std::atomic<bool> stop_{false};  // read by the search on the runner's worker
};

}  // namespace luvaro
