#pragma once
// Work that must not hold up the user-interface thread (a request to a
// server) runs on a thread of its own; its result is handed back only if the
// owner still wants it. The owner keeps the job's ticket: abandoning it never
// waits for the work, which may go on in the background and whose result is
// then dropped.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace luvaro {

class job_ticket {
public:
    // The result will not be handed on. Once this returns, hand_on of finish()
    // does not run any more; never waits for the work itself.
    void abandon();
    bool abandoned() const;

    // True once the work has returned (its result handed on or dropped).
    bool finished() const;
    // Blocks until the work returned or the time passed; true when it returned.
    bool wait_finished(std::chrono::milliseconds limit) const;

    // Worker side: runs hand_on unless the job was abandoned, under the
    // ticket's lock (so abandon() cannot interleave), then marks the job
    // finished. hand_on must only pass the result on (post it to the
    // user-interface thread), never wait.
    void finish(const std::function<void()>& hand_on);

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable done_;
    bool abandoned_ = false;
    bool finished_ = false;
};

// Runs work on a new, detached thread with its ticket. Returns false (and runs
// nothing) when no thread could be started.
bool start_job_thread(std::function<void()> work);

// Waits until every thread start_job_thread started has ended, or the time has
// passed; true when none runs. Called before the program ends, so that a job
// finishing late does not run into the libraries' end-of-program cleanup.
bool wait_for_job_threads(std::chrono::milliseconds limit);

// Long work: the commands that can take longer than 0.3 s on the shipped
// histories. Each runs its work through the one job runner
// (platform/ui/ui_job.h run_long_job), on a worker thread while the window
// thread goes on painting and answering the wait window's stop.
namespace long_work {
inline constexpr std::string_view magic_group = "预测集锦·魔力定杀·形成条件组";
inline constexpr std::string_view history_check = "智能推荐·历史验证";
inline constexpr std::string_view scheme_search = "智能推荐·优化";
inline constexpr std::string_view kill_data_export = "杀号分析·导出杀号数据";
inline constexpr std::string_view regular_filter = "组号过滤·常规过滤";
inline constexpr std::string_view elimination_report = "组号过滤·滤除详单";
inline constexpr std::string_view custom_sort = "组号过滤·自定义指标排序";
inline constexpr std::string_view chase_plan = "追号攻略·运行计划";
inline constexpr std::string_view transform_kill = "数据变换荐杀·变换荐杀";
inline constexpr std::string_view dan_kill = "数据变换荐杀·胆变荐杀";
inline constexpr std::string_view condition_search = "极限条件搜索·开始搜索";
inline constexpr std::string_view condition_tidy = "极限条件搜索·优化整理";
inline constexpr std::string_view condition_verification = "极限条件搜索·历史验证";
// the values an indicator takes over every ticket, asked by a hand-over to
// the filter (on 双色球 a walk over 1,107,568 tickets)
inline constexpr std::string_view ticket_values = "转至过滤·指标在各注上的取值";
// the trend window's sheet 转换法杀值: the 200 conversions of an indicator
// over the whole history, and the kills they give over the chosen periods
inline constexpr std::string_view conversion_table = "转换法杀值·开始转换";
inline constexpr std::string_view conversion_kills = "转换法杀值·开始计算";
// the same sheet's 计算对应值 and 过滤条件 (导至过滤): each target looked up
// back through the conversions
inline constexpr std::string_view conversion_targets = "转换法杀值·计算对应值";
inline constexpr std::string_view conversion_filter = "转换法杀值·导至过滤";
// rizu's count of the rows that keep no ticket, where the door cannot judge
// them (a filter issue at the first draw, a run that kept nothing)
inline constexpr std::string_view rows_keeping_nothing = "组号过滤·无注可满足的条件";
// workbooks of rows already made: 纵向走势's and 方案综合's 导出数据至Excel
inline constexpr std::string_view chart_export = "纵向走势·导出数据至Excel";
inline constexpr std::string_view scheme_export = "方案综合·导出数据至Excel";
}  // namespace long_work
inline constexpr std::string_view long_work_commands[] = {
    long_work::magic_group,      long_work::history_check,    long_work::scheme_search,
    long_work::kill_data_export, long_work::regular_filter,   long_work::elimination_report,
    long_work::custom_sort,      long_work::chase_plan,       long_work::transform_kill,
    long_work::dan_kill,         long_work::condition_search, long_work::condition_tidy,
    long_work::condition_verification, long_work::ticket_values,    long_work::conversion_table,
    long_work::conversion_kills};

// What the runner noted of one run of a long command: which command, and
// whether its work ran on a worker thread the runner started.
struct long_work_run {
    std::string command;
    bool on_runner_worker = false;
};

// Notes that the work of command runs now on the calling thread. The runner
// calls it on its worker as the work starts; a command's work may call it too.
void note_long_work(std::string_view command);
// The runs noted since the last clear, oldest first (for the check that every
// long command goes through the runner).
std::vector<long_work_run> long_work_runs();
void clear_long_work_runs();

// Marks the calling thread as one of the runner's workers while it lives.
class runner_worker_scope {
public:
    runner_worker_scope();
    ~runner_worker_scope();
    runner_worker_scope(const runner_worker_scope&) = delete;
    runner_worker_scope& operator=(const runner_worker_scope&) = delete;

private:
    bool was_ = false;
};
bool on_runner_worker();

}  // namespace luvaro
