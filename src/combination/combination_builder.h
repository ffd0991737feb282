#pragma once
// The logic of the combination builder window: its number flags, candidate,
// tables of common indicators and advanced rows, the collection, compiling and
// testing of conditions, the history cut and history hash of a filter run, the
// filter runs themselves and the result pages. The window (Tf_zh) reads the
// user's choices into it, calls it and shows what it gives.
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "combination/condition_tables.h"
#include "data/data_globals.h"

namespace luvaro {

inline constexpr std::int32_t max_builder_number = 49;
inline constexpr std::int32_t max_banker_count = 7;
inline constexpr std::int32_t history_hash_slots = 65536;
inline constexpr std::uint8_t history_hash_used = 200;
inline constexpr const char* undrawn_issue_text = "未开奖期";

enum class bet_type : std::uint8_t { dx, zx, z6, z3 };  // 单选, 组选, 组六, 组三

// The settings of a filter run as the window's controls hold them.
struct filter_settings {
    bet_type type = bet_type::dx;
    bool tolerance_limit = false;       // cb_rcnumlimit
    std::string tolerance_from = "0";   // combo_rcnum_from
    std::string tolerance_to = "3";     // combo_rcnum_to
    std::string issue = undrawn_issue_text;  // cb_glqh
    bool no_history = false;            // cb_nothistory
    bool not_equal_distance = false;    // cb_notequaldist
    bool no_special_consecutive = false;  // cb_specnext
};

// The question a hand-over asks before it writes a condition: whether the
// condition is tolerant. A tolerant condition counts only against 总容错; with
// 总容错 unticked it has no effect at all, so then the question says what 是
// does instead of leaving the condition silently without effect.
std::string tolerance_question_text(bool total_tolerance_on);

// What the window wants to hear during a run. Both are called on the thread
// that runs the filter, never on a worker: progress with the work done and
// the work known so far (the second pass adds to the total), stop_requested
// to ask whether the user pressed the stop button.
struct run_observer {
    std::function<void(std::int64_t done, std::int64_t total)> progress;
    std::function<bool()> stop_requested;
};

enum class run_status : std::uint8_t {
    completed,           // the result list holds the survivors
    refused,             // a setting or condition was refused with a message; nothing changed
    prediction_removed,  // the prediction row was removed with the message; the caller broadcasts
    stopped,             // the user stopped the run; the result list is as it was
};

struct run_outcome {
    run_status status = run_status::refused;
    std::int32_t count = 0;
    std::chrono::microseconds elapsed{0};
};

class combination_builder;

// A run whose settings were read, whose conditions were collected and
// compiled and whose questions were asked and answered, before anything is
// cut or a wait window shows. It frees the compiled conditions when it ends,
// run or not.
class prepared_run {
public:
    prepared_run() = default;
    prepared_run(prepared_run&& other) noexcept;
    prepared_run& operator=(prepared_run&& other) noexcept;
    prepared_run(const prepared_run&) = delete;
    prepared_run& operator=(const prepared_run&) = delete;
    ~prepared_run();

    // completed: ready to run; refused or prediction_removed: why not.
    run_status status() const { return status_; }
    explicit operator bool() const { return status_ == run_status::completed && builder_ != nullptr; }

private:
    friend class combination_builder;
    combination_builder* builder_ = nullptr;  // set while compiled conditions are held
    run_status status_ = run_status::refused;
    filter_settings settings_;
    bool from_list_ = false;
    std::int32_t from_ = 0;
    std::int32_t to_ = 0;
    std::vector<std::uint8_t> numbers_;
    std::uint64_t bankers_ = 0;
};

// The key of a draw or combination in the history hash: order does not
// matter, only which numbers and how often.
struct history_key {
    std::int32_t slot = 0;
    std::int32_t check = 0;
};

// The numbers of a draw ascending, unused places 0: what two draws with equal
// keys are compared on.
using sorted_numbers = std::array<std::uint8_t, 7>;

class combination_builder {
public:
    // seed draws the two weight tables of the history hash.
    explicit combination_builder(std::uint64_t seed);
    combination_builder(const combination_builder&) = delete;
    combination_builder& operator=(const combination_builder&) = delete;

    // Per number: -1 may occur in a combination, 0 excluded; and non-zero for
    // a banker number.
    std::array<std::int32_t, max_builder_number + 1> candidate_flags{};
    std::array<std::int32_t, max_builder_number + 1> banker_flags{};

    // The candidate that TestCondition judges: positions 1..7.
    std::array<std::uint8_t, 8> candidate{};

    tloadzbinfo& loadzbinfo() { return *loadzbinfo_; }
    tloadallinfo& loadallinfo() { return *loadallinfo_; }
    tfuncpart& funcpart() { return *funcpart_; }
    tfuncpart_collect& funcpart_collect() { return *funcpart_collect_; }

    // ---------------------------------------------------------- conditions

    // Flags of every number of the game back to "candidate, no banker"; every
    // condition table, choice and advanced row emptied.
    void ResetConditions();

    // Copies the selected indicators of the common table into
    // regularzb_conds. False, with index and name of the last selected one
    // without values, when some selected indicator has none. More than 1000
    // selected indicators are refused with a message: the first 1000 are kept.
    bool CollectCommonConditions(std::int32_t& index, std::string& name);

    // Compiles regularzb_conds, selfzb_conds and the selected advanced rows,
    // stopping with the message of the first that does not compile (false);
    // on success collects the advanced rows.
    bool CheckConditions();
    void CollectAdvancedConditions();
    void FreeCompiledConditions();

    // R+S+N+T+A.
    std::int32_t condition_total() const;

    // -1 when the candidate passes condition n (numbered over the five
    // tables), 0 when it is eliminated. A formula condition is evaluated at a
    // cleared record appended after the history and removed again, also when
    // the formula raises; the cursor stays where it was.
    std::int32_t TestCondition(std::int32_t n);

    // Adds to count the combinations of the game that condition n
    // eliminates (every tuple of main_min..main_max over position_count
    // positions; nothing for another position count).
    void CountEliminated(std::int32_t n, std::int64_t& count);

    // ---------------------------------------------------------- history

    // Empties saved_draw_data and, unless issue is "未开奖期", moves the
    // records from that issue on into it. False when the issue text is not
    // an integer (nothing moved); an issue not in the history moves nothing.
    bool CutHistoryAtIssue(const std::string& issue);
    // Appends saved_draw_data back after the history.
    void RestoreWorkingHistory();

    history_key key_of(std::span<const std::uint8_t> numbers) const;
    // Stores a key with the draw's numbers; a repeated draw takes a further
    // slot. False when 65,535 probes found no free slot.
    bool AddHistoryKey(std::int32_t slot, std::int32_t check, const sorted_numbers& numbers);
    // Whether a draw with these numbers (any order) is stored.
    bool history_contains(std::span<const std::uint8_t> numbers) const;
    void clear_history_hash();
    std::int32_t used_history_slots() const;
    // Adds every record of the working history to the hash; a draw the full
    // hash cannot take is kept aside, so it is still found.
    void add_history_keys();

    // ---------------------------------------------------------- runs

    // "常规过滤": every combination of the bet type made of candidate numbers
    // and holding every banker. "继续过滤": the entries of the result list.
    // Conditions are collected, checked and freed here; the history is cut
    // and made whole again, the cursor restored, on every path (a formula
    // that raises for a candidate still in play ends the run with its error,
    // the result list as it was).
    run_outcome regular_filter(const filter_settings& settings, const run_observer& observer = {});
    run_outcome continue_filter(const filter_settings& settings, const run_observer& observer = {});
    // The two halves of a run, for a window that shows a wait window: every
    // check and message of the run comes from prepare_run, which never calls
    // the observer; execute_run only judges (its one message-free failure is
    // a formula that raises, thrown to the caller) and ends the preparation.
    prepared_run prepare_run(const filter_settings& settings, bool from_list);
    run_outcome execute_run(prepared_run& ready, const run_observer& observer = {});

    // The number of combinations of a bet type made of the candidate numbers
    // (before bankers are asked for).
    std::int64_t candidate_count(bet_type type) const;

    // ---------------------------------------------------------- result list

    std::int32_t result_page = 0;
    std::int32_t result_page_count = 0;
    std::uint8_t prize_status_visible = 0;
    // The draw the statuses were judged against (对奖): its issue and numbers.
    std::int32_t judged_issue = 0;
    std::vector<std::int32_t> judged_draw;

private:
    run_outcome run(const filter_settings& settings, const run_observer& observer, bool from_list);

    std::unique_ptr<tloadzbinfo> loadzbinfo_;
    std::unique_ptr<tloadallinfo> loadallinfo_;
    std::unique_ptr<tfuncpart> funcpart_;
    std::unique_ptr<tfuncpart_collect> funcpart_collect_;

    std::array<std::int32_t, max_builder_number + 1> weight1_{};
    std::array<std::int32_t, max_builder_number + 1> weight2_{};
    struct hash_slot {
        std::uint8_t mark = 0;
        std::int32_t check = 0;
        sorted_numbers numbers{};
    };
    std::vector<hash_slot> hash_;
    std::vector<sorted_numbers> hash_overflow_;  // sorted
};

// What a run says of an indicator of the common table ticked without values
// (CollectCommonConditions): its caption, that the run leaves it out ("过滤"
// or "计算" for when), and how to give it values on the table.
std::string valueless_common_indicator_message(const std::string& name, const std::string& when);

// The count message of a run: "投注结果：共" n "注  耗时" t "微秒".
std::string run_count_message(std::int32_t count, std::chrono::microseconds elapsed);

// A text as the integer it writes (blanks around allowed); false otherwise.
bool parse_integer_text(const std::string& text, std::int32_t& value);

// Judgements of the options 去除等间距组合 and 去除特殊连号 on numbers by
// position (numbers[0] is position 1).
bool is_evenly_spaced(std::span<const std::uint8_t> numbers);
bool is_special_consecutive(std::span<const std::uint8_t> numbers);

// The items of the judging-issue box cb_glqh: the issue of every record from
// the first on, up to the first whose issue is 2111111110 or more (the
// prediction row and the builder's temporary record are never offered), then
// "未开奖期".
std::vector<std::string> judging_issue_items();
// Why an issue text cannot judge conditions: it is neither "未开奖期" nor an
// issue of the working history below the prediction row; empty when it can.
std::string judging_issue_refusal(const std::string& issue);
// Whether judging_issue_refusal takes the issue; its message is shown otherwise.
bool judging_issue_accepted(const std::string& issue);

// "清除预测区": removes the prediction row (issue 2111111111) from the working
// history; false when there is none. The caller then broadcasts the change.
bool clear_prediction_row();

// The builder's 小提示 for the current game: the bet types of a digit game,
// or what a bet of a lotto is (its count of distinct numbers and their range).
std::string builder_hint_text();

// The number panel "可选号码" after a reset: every number of the game with two
// digits, each followed by a blank ("00 01 02 ... 09 ").
std::string candidate_numbers_text();

// "批量过滤": for every file in order that exists, load it, then run 常规过滤
// for the first file that exists and 继续过滤 for every later one. A run that
// does not complete ends the batch. Shows "批量过滤完毕" when all ran.
struct batch_steps {
    std::function<bool(const std::string&)> exists;
    std::function<bool(const std::string&)> load;
    std::function<run_status()> regular;
    std::function<run_status()> continued;
};
void batch_filter(std::span<const std::string> files, const batch_steps& steps);

}  // namespace luvaro
