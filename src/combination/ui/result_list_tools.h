#pragma once
// The result list tools of the builder's popup menu pm_result: 单转组, 组转单,
// 加到预测区, 滤除组号, 交集运算, 打印投注结果, 对奖 and 滤除复式邻号, placed
// around the menu's list-file commands in the menu's order.
#include <QMenu>
#include <QObject>
#include <functional>
#include <optional>

#include "data/data_globals.h"

#include "combination/ui/result_tools_dialogs.h"

namespace luvaro {

class Tf_zh;

class result_list_tools final : public QObject {
    Q_OBJECT
public:
    explicit result_list_tools(Tf_zh& window);

    void n_dtozClick();
    void n_ztodClick();
    void N5Click();  // 加到预测区
    void N6Click();      // 添加组号
    void N7Click();      // 删除组号
    void n_xgzhClick();  // 修改组号
    void n_zq_lczhClick();
    void n_jqysClick();
    void N9Click();  // 打印投注结果
    void n_zqrewardClick();
    void N_lcfslhClick();

    Tf_zq_lczh* f_zq_lczh = nullptr;
    Tf_jqys* f_jqys = nullptr;
    Tf_lcfslh* f_lcfslh = nullptr;
    Tf_qh* f_qh = nullptr;
    Tf_printzh* f_printzh = nullptr;
    // Opens the printed list in the system text editor; tests replace it.
    std::function<void(const QString&)> open_text_file;

private:
    // The list changed: show the page again, the count label, the sound.
    void refresh(bool count_label);
    std::int32_t selected_bet() const;
    // Shows the draw-editing dialog for one typed bet; the bet after OK.
    // A bet already in the list (other than entry `replacing`) is refused there.
    std::optional<combination_entry> typed_bet(const QString& caption, const QString& text, std::int32_t replacing = 0);
    // A group play way of a digit game: a bet's order does not count.
    bool group_play() const;

    Tf_zh& window_;
};

// 单转组 and 组转单 of the menu offered only where the bets are digits by
// position: hidden and disabled elsewhere, so no key reaches them either.
void show_digit_commands(QMenu& menu);

// Adds the tools to the window's result menu (once per window).
result_list_tools* install_result_list_tools(Tf_zh& window);

}  // namespace luvaro
