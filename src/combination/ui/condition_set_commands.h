#pragma once
// The commands of the builder's menu "过滤操作" beyond 重置: condition sets
// saved and loaded (保存条件, 载入条件 and the four of 恢复操作), the reports
// 显示条件, 条件对错 and 滤除详单, and the batch run 批量过滤.
#include <QAction>
#include <QMenu>
#include <QObject>
#include <functional>
#include <string_view>

#include "combination/combination_builder.h"
#include "combination/ui/condition_set_dialogs.h"
#include "combination/ui/result_tools_dialogs.h"

namespace luvaro {

class Tf_zh;

class condition_set_commands final : public QObject {
    Q_OBJECT
public:
    explicit condition_set_commands(Tf_zh& window);

    void N8Click();    // 保存条件
    void N10Click();   // 载入条件
    void N11Click();   // 显示条件
    void N13Click();   // 条件对错
    void N14Click();   // 载入常规过滤条件
    void N15Click();   // 覆盖常规过滤条件
    void N17Click();   // 载入上次退出前的过滤条件
    void N18Click();   // 恢复上一次过滤条件
    void n_lcxdClick();  // 滤除详单
    void N3Click();    // 批量过滤
    void N27Click();   // 按滤除注数排序 of the custom-condition page

    QMenu* N12 = nullptr;  // 恢复操作
    Tf_groupfilter* f_groupfilter = nullptr;
    Tf_condchoice* f_condchoice = nullptr;
    Tf_qh* f_qh = nullptr;
    // Opens a report in the system text editor; tests replace it.
    std::function<void(const QString&)> open_text_file;

private:
    void load_if_present(const std::string& file, const char* missing_message);
    // A command that counts eliminations with the wait window's text,
    // progress and 取消 (the observer): a prediction row it removed is
    // announced, an error told; its own answer, false on error.
    bool run_counting(std::string_view command, const char* wait_text,
                      const std::function<bool(bool& removed, const run_observer&)>& job);

    Tf_zh& window_;
};

}  // namespace luvaro
