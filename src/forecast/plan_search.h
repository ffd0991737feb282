#pragma once
// The formula search of 追号攻略 (智能搜索公式): random plan formulas are
// replayed as the plan run replays them and kept when their accuracy and
// runs are within the user's limits.
#include <array>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "forecast/chase_plans.h"

namespace luvaro {

// The indicator expressions formulas are drawn from, in order.
extern const std::array<std::string_view, 67> search_expressions;

// A uniform value in [0, 1); injected so that tests and benchmarks can fix it.
using uniform_source = std::function<double()>;

// A clock-seeded source for the window.
uniform_source clock_seeded_uniform();

// A random plan formula for a range of R candidates: ceil(R / 10) formulas a
// part joined by "$", parts joined by "~"; each formula
// "ref(((A)m r+(B)m r)o((C)p r),1)" with A, B, C drawn from
// search_expressions, m and o "*" or "/", p "+" or "-", r reals in [0, 1000).
std::string RandomFormula(std::int32_t range, std::int32_t parts, const uniform_source& uniform);

// Formula parts a plan type needs: 3 for 直选复式, 2 for the two-position
// compounds, 1 otherwise.
std::int32_t search_parts(plan_kind kind);

// The user's limits; an unticked limit is nothing.
struct search_limits {
    double accuracy_from = 90;
    double accuracy_to = 100;
    std::optional<std::int32_t> longest_miss_max;
    std::optional<std::pair<std::int32_t, std::int32_t>> miss_run;
    std::optional<std::pair<std::int32_t, std::int32_t>> hit_run;
    std::optional<std::pair<std::int32_t, std::int32_t>> remaining;
};

// The limit boxes of 搜索条件 as typed, and whether each limit is ticked.
struct search_limit_texts {
    std::string accuracy_from = "90", accuracy_to = "100";
    bool longest_miss = false;
    std::string longest_miss_max = "1";
    bool miss_run = false;
    std::string miss_from = "0", miss_to = "1";
    bool hit_run = false;
    std::string hit_from = "0", hit_to = "1";
    bool remaining = false;
    std::string remaining_from = "0", remaining_to = "1";
};

// The box a refused limit was typed into.
enum class search_limit_box : std::uint8_t {
    accuracy_from, accuracy_to, longest_miss, miss_from, miss_to, hit_from, hit_to, remaining_from, remaining_to,
};

struct search_limit_fault {
    search_limit_box box;
    std::string message;  // names the box
};

// The limits the boxes give. The accuracy is a percentage, a decimal of
// 0..100; runs and remaining issues are whole numbers of at least 0; a range
// that ends below its start is refused, since no formula can meet it and the
// search would never end.
std::expected<search_limits, search_limit_fault> read_search_limits(const search_limit_texts& t);

// One judged formula: the row the result grid shows.
struct search_row {
    std::string formula;
    double accuracy = 0;  // percent, from the three-decimal rate
    std::int32_t plans = 0;
    std::int32_t errors = 0;
    std::int32_t remaining = 0;
    std::int32_t longest_miss = 0;
    std::int32_t miss_run = 0;
    std::int32_t longest_hit = 0;
    std::int32_t hit_run = 0;
    std::string plan;  // 本期结果
};

// Replays settings with this formula (the long-line shortening off). Nothing
// when the formula does not run or no plan was completed (no accuracy).
std::optional<search_row> judge_formula(plan_run_settings settings, const std::string& formula);

bool within_limits(const search_row& row, const search_limits& limits);

// Tries formulas until `wanted` are accepted or should_stop says so (asked
// before every try); on_try reports tries and accepted rows so far.
struct plan_search_outcome {
    std::vector<search_row> rows;
    std::int64_t tries = 0;
    bool stopped = false;
    std::string message;  // the item's range refused
};
plan_search_outcome SearchFormulas(const plan_run_settings& settings, const search_limits& limits, std::int32_t wanted,
                              const uniform_source& uniform, const std::function<bool(std::int64_t tries, std::size_t found)>& go_on);

// The 统计结果 text: "统计结果：", each digit's count over the 本期结果 texts,
// an empty line, "输出公式结果：" and each row's 本期结果.
std::vector<std::string> search_statistics(const std::vector<search_row>& rows);

// A library history of an accepted row ("从" start "期到" last "期（共" n
// "期）的统计结果：当前共有..."); n counts the records from the start issue to
// the last, as the chase window's 保存公式.
std::string search_row_history(const search_row& row, std::string_view start_issue_text);

// A column's sort: rows by column k (1..9; 9 as text, the others as numbers),
// ascending or descending, stable.
void sort_search_rows(std::vector<search_row>& rows, int column, bool descending);

}  // namespace luvaro
