#pragma once
// 公式搜索: a random search for a formula that predicts well on one panel of
// the dan and kill window. A candidate is a weighted sum of one indicator's
// values in the n preceding draws plus a constant, folded into lo..hi:
//   ((r1*[-1]z)+(r2*[-2]z)+...+r0)%(hi-lo+1)+lo
// with every r drawn from 0..99. Each candidate is judged draw by draw over a
// range of the working history by the panel's rule; the first candidate whose
// accuracy lies within the target range is the answer.
//
// The search reads the working history and never changes it: the forecast row
// and the builder's temporary record are neither offered as issues nor judged.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/draw_table.h"

namespace luvaro {

// ---------------------------------------------------------------- indicators

struct search_indicator {
    std::string code;
    std::string caption;
};

// The indicators a formula can be built on, in the order the dialog lists
// them: of 78 codes those the play way in force has a value for, captioned as
// the game names them (catalogue_caption; the extra number as 蓝码).
std::vector<search_indicator> formula_search_indicators();

// The combo text of an indicator: the code, blanks up to a column of 21
// characters, then the caption ("z_hw" + 17 blanks + "主区和尾").
std::string indicator_item_text(const search_indicator& indicator);

// The code of a combo text: what stands before the first blank (leading
// blanks ignored).
std::string item_code(std::string_view item_text);

// ---------------------------------------------------------------- panels

// The panel of the dan and kill window whose rule judges a draw.
enum class judging_panel : std::uint8_t {
    number_kill,  // 不定位杀号: right when the value is none of the main numbers
    extra_kill,   // 蓝码杀号: right when the value is none of the extra numbers
    number_dan,   // 不定位定胆: right when the value is one of the main numbers
    extra_dan,    // 副区定胆: right when the value is one of the extra numbers
    custom_kill,  // 自定义杀: right when the value differs from the custom indicator's
    none,         // any other panel: no draw is judged
    own_rule,     // a panel that judges in its own way: judging_rule::judge
};

struct judging_rule {
    judging_panel panel = judging_panel::none;
    // The custom indicator of 自定义杀: a code or formula of either dialect
    // ("[q]" before an interpreter formula).
    std::string custom_code;
    // own_rule: whether the value is right at the record of the working history.
    std::function<bool(std::int32_t value, std::int32_t record)> judge = nullptr;
};

// The caption of a panel ("不定位杀号" ...; "" for none).
std::string_view panel_caption(judging_panel panel);

// The draw text a number panel judges a record by: its zone's text
// (zone_draw_text, data/drawn_values.h); empty for the other panels.
std::string judged_draw_text(judging_panel panel, const draw_record& rec);

// Whether value judges a draw right under the panel, exactly as the panel
// itself judges: the number panels look the value up in their zone's draw
// text (value_in_zone_text: by the drawn numbers where the zone's numbers
// reach 10, else by its decimal text); 自定义杀 compares with custom_value.
// Panel none judges nothing and answers false.
bool judge_draw(judging_panel panel, std::int32_t value, std::string_view draw_text, std::int32_t custom_value);

// ---------------------------------------------------------------- candidates

// The coefficients of the candidates: each call gives the next one, 0..99.
using coefficient_source = std::function<std::int32_t()>;

// A source drawing uniformly from 0..99 with its own generator seeded once.
coefficient_source seeded_coefficients(std::uint64_t seed);

struct formula_candidate {
    // r1..rn, then r0, in the order they were drawn.
    std::vector<std::int32_t> coefficients;
    std::string text;
};

// Draws n + 1 coefficients (r1..rn, then r0) and writes the formula on code,
// folded into lo..hi. n >= 0 and lo <= hi.
formula_candidate MakeFormula(std::string_view code, std::int32_t n, std::int32_t lo, std::int32_t hi,
                              const coefficient_source& next);

// ---------------------------------------------------------------- the search

// The issues the dialog offers, oldest first: every draw of the working
// history but the forecast row and the builder's temporary record.
std::vector<std::int32_t> searchable_issues();

// Whether an issue is a real draw (not the forecast row or a temporary record).
bool is_searchable_issue(std::int32_t issue);

struct formula_search_settings {
    std::string code = "z_hw";
    std::int32_t lookback = 6;  // n
    std::int32_t low = 1;
    std::int32_t high = 10;
    double target_low = 80;  // percent
    double target_high = 100;
    std::int32_t first_issue = 0;
    std::int32_t last_issue = 0;
    // 允许最大连错: a candidate with a longer run of wrong draws is dropped.
    std::optional<std::int32_t> wrong_run_limit;
    // 加速: the weighted sum computed directly from the indicator's column
    // instead of the interpreter reading the formula at every draw.
    bool quick = true;
    judging_rule rule;
};

// The texts of the dialog's controls, as the search reads them at its start.
struct formula_search_texts {
    std::string indicator_item;
    std::string lookback;
    std::string low;
    std::string high;
    std::string target_low;
    std::string target_high;
    std::string first_issue;
    std::string last_issue;
    bool limit_wrong_runs = false;
    std::string wrong_run_limit;
    bool quick = true;
};

// The text of formula_search_texts a refusal lays to: the box to mark.
enum class search_text : std::uint8_t {
    none,
    indicator_item,
    lookback,
    low,
    high,
    target_low,
    target_high,
    first_issue,
    last_issue,
    wrong_run_limit,
};

// The settings the texts give (numbers with their blanks trimmed), or the
// message that tells the user what is wrong and the text at fault (of a
// pair, the one that does not read, else the upper one).
struct settings_reading {
    std::optional<formula_search_settings> settings;
    std::string message;
    search_text fault = search_text::none;
};
settings_reading read_search_settings(const formula_search_texts& texts, const judging_rule& rule);

// The largest n the search takes: the formula stays short enough to read,
// and its sums far from the 32-bit limit for any indicator.
inline constexpr std::int32_t max_lookback = 1000;

// What testing one candidate gave.
struct candidate_outcome {
    enum class kind : std::uint8_t {
        found,          // the accuracy lies within the target range
        missed,         // judged, outside the target range
        dropped,        // a run of wrong draws longer than the limit
        formula_error,  // the formula could not be evaluated at some draw; the search goes on
        stopped,        // nothing can be judged, or the indicator fails: the search stops
    };
    kind result = kind::stopped;
    std::string formula;
    std::int32_t right = 0;
    std::int32_t total = 0;
    std::int32_t longest_wrong_run = 0;
    // Only when at least one draw was judged.
    std::optional<double> accuracy;
    // The message of formula_error and stopped.
    std::string message;
};

// One search: the settings fixed at its start and one generator for all its
// candidates. Reads working_draw_data, whose cursor it puts back after every
// candidate; the columns it needs are evaluated at the first candidate and
// kept while the history stays as it was.
class formula_search {
public:
    formula_search(formula_search_settings settings, coefficient_source next);

    // Makes one candidate and tests it over the range.
    candidate_outcome test_next_candidate();
    // Tests a given candidate over the range.
    candidate_outcome test_candidate(const formula_candidate& candidate);

    // The candidate's value at each record first..last of the range, as the
    // search computes it (加速 or the interpreter); for tests and the bench.
    std::vector<std::int32_t> candidate_values(const formula_candidate& candidate);

    const formula_search_settings& settings() const { return settings_; }
    // 加速 on or off for the candidates to come; both ways give the same values.
    void set_quick(bool quick);

    // Records of the range: the record of the first issue and the last
    // record whose issue is not after the last issue (first > last: no
    // draw). Nothing when the first issue is not in the history.
    struct record_range {
        std::int32_t first = 0;
        std::int32_t last = 0;
    };
    std::optional<record_range> locate_range() const;

private:
    // Evaluates the columns; the message when the search cannot go on.
    std::optional<std::string> prepare();
    std::int32_t quick_value(const formula_candidate& candidate, std::int32_t record) const;

    formula_search_settings settings_;
    coefficient_source next_;
    bool prepared_ = false;
    std::int32_t prepared_count_ = -1;
    std::int32_t prepared_last_issue_ = 0;
    std::optional<record_range> range_;
    // The indicator at records column_first_.. (加速), the custom indicator
    // at records range_->first.. (自定义杀).
    std::int32_t column_first_ = 1;
    std::vector<std::int32_t> indicator_column_;
    std::vector<std::int32_t> custom_column_;
    // The draw texts of records range_->first.. (the number panels).
    std::vector<std::string> draw_texts_;
};

// The accuracy as the dialog shows it: rounded to two decimals, no trailing
// zeros ("80", "12.5", "83.33").
std::string accuracy_text(double accuracy);

}  // namespace luvaro
