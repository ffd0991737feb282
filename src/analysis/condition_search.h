#pragma once
// The condition search of "极限条件搜索": from indicator lines and the
// characteristics ticked, the conditions whose values fit the draw history
// of a range; checking such conditions against one draw; verifying the search
// over past draws and the text of its report.
//
// The search reads working_draw_data (its cursor put back); it reports
// progress and asks whether to stop through search_progress, so a window can
// run it on the job runner while the rest of the program takes no input.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace luvaro {

// The characteristics a search can look at, in the order of their boxes.
enum class search_feature : std::uint8_t {
    itself,           // 指标本身
    rise_fall,        // 升降
    odd_even,         // 奇偶
    prime,            // 质合
    tail_prime,       // 尾的质合
    tail_size,        // 尾的大小
    tail_three_size,  // 尾的大中小
    road_012,         // 012路
    mod4,             // 除4余数
    mod5,             // 除5余数
    mod6,             // 除6余数
    mod_k,            // 除 k 余数
    tail_yin_yang,    // 尾的阴阳
    tail_lwr,         // 尾的冷温热
    lgc,              // 邻孤传
    fgz,              // 复隔中
    spj,              // 升平降
};
inline constexpr std::size_t search_feature_count = 17;

// The caption of a characteristic's box ("升降"); for mod_k the whole
// "除" + k + "余数".
std::string feature_caption(search_feature f, std::int32_t k);

// The formula of a characteristic of formula x: x itself, "zh((x)%10)",
// "(x)%k" for the remainders, else the attribute formula named like the box.
std::string feature_formula(search_feature f, std::string_view x, std::int32_t k);

// The code of the rows of a characteristic of an indicator code: the
// characteristic's formula of a compiled code; for an interpreter code
// ("[q]" ...) the code itself for 指标本身, "[q](" text ")%" k for the
// remainders (012路 is the remainder by 3), and nothing for the other
// characteristics, which the interpreter cannot write.
std::optional<std::string> feature_code(search_feature f, std::string_view code, std::int32_t k);

// The name of a found row: the indicator's caption for 指标本身, else
// caption + "的" + the characteristic's caption ("和值的升降").
std::string feature_row_name(std::string_view caption, search_feature f, std::int32_t k);

struct condition_search_settings {
    std::array<bool, search_feature_count> features{};
    std::int32_t remainder = 7;  // k of "除 k 余数"
    bool sequence = false;       // 序列
    std::int32_t sequence_from = 5;
    std::int32_t sequence_to = 15;
    bool inheritance_limit = true;  // 遗传极限

    bool ticked(search_feature f) const { return features[static_cast<std::size_t>(f)]; }
    void tick(search_feature f, bool on = true) { features[static_cast<std::size_t>(f)] = on; }
};

// A settings problem in the user's words, or empty when the search can run
// with them.
std::string check_search_settings(const condition_search_settings& s);

// The two rules on the values of a characteristic over the search range, in
// draw order. Each gives the allowed values of a row, ascending, or nothing
// when it finds no row.
//
// 遗传极限: when the run of equal values that ends at the last draw is at
// least as long as every earlier run, the next value is expected to differ:
// every value seen except the last one.
std::vector<std::int32_t> inheritance_limit_values(std::span<const std::int32_t> column);
// 序列: for the first length L of from..to whose last L values occurred at
// least twice before and whose followers there are fewer than the values
// seen, those followers.
std::vector<std::int32_t> sequence_values(std::span<const std::int32_t> column, std::int32_t from, std::int32_t to);

// At most this many values in a row and this many rows in a search.
inline constexpr std::size_t max_found_values = 2001;
inline constexpr std::size_t max_found_rows = 1000;

struct found_condition {
    std::string name;
    std::string code;
    std::vector<std::int32_t> values;

    bool operator==(const found_condition&) const = default;
};

// name + four blanks + code + four blanks + "取值:" + values joined by ",".
std::string fitting_line(const found_condition& row);

// Progress of a long job: step(done, total) is called as it goes; it answers
// false to stop the job. An empty step never stops.
struct search_progress {
    std::function<bool(std::int64_t done, std::int64_t total)> step;

    bool go_on(std::int64_t done, std::int64_t total) const { return !step || step(done, total); }
};

enum class search_status : std::uint8_t {
    completed,
    full,     // max_found_rows were found; the rest was not searched
    faulty,   // an indicator's formula does not compile or cannot be evaluated
    stopped,  // the user stopped it
    refused,  // bad settings or range; nothing was searched
};

struct search_outcome {
    search_status status = search_status::refused;
    std::vector<found_condition> rows;  // what was found (before the fault or stop)
    std::string message;                // for the user: refused, faulty, full
};

// Searches every indicator line (caption, blanks, code; lines empty after
// trimming are skipped) under every ticked characteristic over records
// first..last (1-based) of working_draw_data: one column per line and
// characteristic (feature_code; a "[q]" code is read by the interpreter over
// the whole column), each theory ticked giving a row when it finds one. The
// cursor is back where it stood on every path.
search_outcome search_conditions(std::span<const std::string> lines, const condition_search_settings& settings,
                                 std::int32_t first, std::int32_t last, const search_progress& progress = {});

// The indexes of the rows whose code's values over the whole history pass
// values_evenly_distributed(values, tolerance), ascending; a code that cannot
// be read or raises fails. A "[q]" code is read by the interpreter. Nothing when
// the progress asked to stop.
std::optional<std::vector<std::size_t>> evenly_distributed_indexes(std::span<const found_condition> rows,
                                                                   double tolerance,
                                                                   const search_progress& progress = {});
// Those rows, in order.
std::vector<found_condition> evenly_distributed_rows(std::span<const found_condition> rows, double tolerance);

// ------------------------------------------------------------------ checking

// The line without its check mark: the exact suffix "---正确" or "---错误"
// removed, any other line as it is.
std::string strip_check_mark(std::string_view line);
// The line (stripped first) with its mark.
std::string with_check_mark(std::string_view line, bool right);

struct check_outcome {
    std::vector<bool> right;  // per row checked, in order
    std::int32_t right_count = 0;
    std::int32_t wrong_count = 0;
    // The first row whose code does not compile or cannot be evaluated at the
    // draw; the rows before it are checked, the rest are not.
    std::optional<std::size_t> faulty;
};

// Every row's value at record `record` of working_draw_data (a "[q]" code
// read by the interpreter) against its allowed values. The cursor is back where it stood.
check_outcome check_conditions(std::span<const found_condition> rows, std::int32_t record);

// "一共" + n + "个条件,其中错误的条件" + wrong + "个,正确的条件" + right + "个".
std::string check_summary(const check_outcome& c);
// The message of a row that cannot be checked.
std::string faulty_condition_message(const found_condition& row);

// --------------------------------------------------------------- verification

// How a verification runs: search P times, the k-th search over records
// first(k)..last(k), each time checking the draw after it.
struct verification_plan {
    std::int32_t first_record = 1;  // of the first search
    std::int32_t last_record = 1;   // of the first search; it moves on by one each time
    std::int32_t count = 0;         // P
    bool growing = true;            // else the range slides with length width
    std::int32_t width = 0;         // W

    struct range {
        std::int32_t first, last;
    };
    // The search range of step k = 1..count; the verified draw is last + 1.
    range step(std::int32_t k) const;
};

struct plan_outcome {
    std::optional<verification_plan> plan;
    std::string message;  // empty: the command ends silently
};

// The plan from the search range (the indexes, 0-based, of the first and the
// last draw selected in the window) and the records (1-based, 0 when the
// issue is not in the history) of the first and the last draw the user wants
// to verify from; the draw after each is verified. The range grows when it
// starts at the first draw, else it slides with its length. The newest draw
// cannot be verified from: "最后一期不能验证".
plan_outcome plan_verification(std::int32_t record_count, std::int32_t search_from_index, std::int32_t search_to_index,
                               std::int32_t verify_from_record, std::int32_t verify_to_record);

// "预测" + issue + "期 共" + n + "个条件,其中错误条件" + wrong + "个,正确条件" +
// right + "个", the three numbers right-aligned in 4 characters.
std::string verification_report_line(std::int32_t issue, std::int32_t conditions, std::int32_t wrong,
                                     std::int32_t right);

struct verification_outcome {
    search_status status = search_status::completed;  // completed, faulty or stopped
    std::vector<std::string> report_lines;            // one per verified draw done
    std::int32_t steps_done = 0;
    verification_plan::range last_range{0, 0};  // of the last search run
    std::vector<found_condition> rows;          // of the last search (optimised)
    check_outcome last_check;                   // of those rows
};

// Runs the plan: every step searches, optimises when a tolerance is given,
// and checks the draw after the range. A faulty formula or a stop ends it
// with the report lines of the steps done. after_step(k, count) is told of
// every finished step.
verification_outcome verify_history(std::span<const std::string> lines, const condition_search_settings& settings,
                                    const verification_plan& plan, std::optional<double> tolerance,
                                    const search_progress& progress = {},
                                    const std::function<void(std::int32_t k, std::int32_t count)>& after_step = {});

// The report: the report lines, and when complete an empty line,
// "上述结果依据以下指标搜索得出:" and the indicator lines; GBK, every line
// ending in CR LF.
std::string verification_report_bytes(std::span<const std::string> report_lines,
                                      std::span<const std::string> indicator_lines, bool complete);

// The report's file name in the program folder.
inline constexpr std::string_view verification_report_name = "特殊条件搜索历史验证结果.txt";

}  // namespace luvaro
