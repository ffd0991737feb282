/*
 * Filters the extra numbers of a game, joins them with main-zone results into two-zone bets,
 * checks bets against a typed draw, and stores the filter conditions as fixed-size records. The
 * filters judge a candidate by writing it into a temporary record behind the history in the shared
 * working_draw_data and evaluating compiled formulas there. They therefore compile first, then
 * remove a prediction row, and append the test record last. The encoders and decoders depend on
 * one record order and one set of byte offsets, so a change on one side needs the same change on
 * the other. Decoders fill local copies and hand them over only after the last check.
 */
#include "combination/two_zone.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <set>

#include <unistd.h>

#include "combination/combination_builder.h"
#include "combination/custom_conditions.h"
#include "data/data_globals.h"
#include "data/text_routines.h"
#include "indicators/builtin_indicators.h"
#include "indicators/formula_columns.h"
#include "indicators/indicator_globals.h"
#include "platform/program_folder.h"
#include "platform/errors.h"
#include "platform/notifier.h"
#include "platform/text_codec.h"

namespace luvaro {

namespace {

// Appends the test record after the history and takes it away again, with
// the cursor, on every path out.
class test_record {
public:
    // The count and the cursor are taken in the initializers, before Append changes them; the
    // destructor needs the old values. Field 0 gets the issue, and the number fields are left to
    // the caller.
    explicit test_record(std::int32_t issue)
        : count_(working_draw_data.RecordCount()), cursor_(working_draw_data.RecNo()) {
        working_draw_data.Append();
        working_draw_data.Edit();
        working_draw_data.SetFieldValue(0, issue);
    }
    // Setting the old count drops the appended record. The cursor comes second, when the table has
    // its former length again.
    ~test_record() {
        working_draw_data.SetRecordCount(count_);
        working_draw_data.SetRecNo(cursor_);
    }
    // A copy would run the destructor twice and cut the table a second time.
    test_record(const test_record&) = delete;
    test_record& operator=(const test_record&) = delete;
    // Record numbers start at 1, so behind 100 draws the test record is number 101. The filters
    // call this again before each evaluation, so nothing depends on where the previous one left
    // the cursor.
    void stand() const { working_draw_data.SetRecNo(count_ + 1); }
    std::int32_t history() const { return count_; }

private:
    std::int32_t count_;
    std::int32_t cursor_;
};

// The record number of the prediction row, 0 when there is none.
std::int32_t prediction_row() {
    cursor_guard keep(working_draw_data);
    // The walk starts at the end, so the last match wins if several records carry the issue. A
    // test_record made with test_draw_issue would match as well, which is why the filters ask for
    // the prediction row before they append theirs.
    for (std::int32_t r = working_draw_data.RecordCount(); r >= 1; --r) {
        working_draw_data.SetRecNo(r);
        if (working_draw_data.FieldValue(0) == test_draw_issue) return r;
    }
    return 0;
}

// A custom row made ready for the candidate loop: the formula is compiled once and then evaluated
// for one candidate after another. An empty value list makes the filters skip the row.
struct compiled_row {
    formula_handle handle;
    std::vector<std::int32_t> values;  // sorted
    bool tolerant = false;
};

// Compiles every custom row once; false with the message of the first that
// does not compile.
bool compile_custom(const tfqgl_selfzb& custom, std::vector<compiled_row>& out) {
    // On failure the rows compiled so far stay in out; both filters then return without using
    // them. The row number in the message starts at 1, like the table's.
    for (std::int32_t i = 1; i <= custom.count; ++i) {
        const tselfzbnode& r = custom.row(i);
        compiled_row c;
        c.handle = formula_compiler.Compile(r.code);
        if (!c.handle) {
            notify("第" + std::to_string(i) + "条自定义指标有误,请修正好");
            return false;
        }
        // The values are copied and sorted here because listed() does a binary search; the table
        // keeps its own order.
        c.values.assign(r.allowed().begin(), r.allowed().end());
        std::sort(c.values.begin(), c.values.end());
        c.tolerant = r.tolerant != 0;
        out.push_back(std::move(c));
    }
    return true;
}

// Needs ascending values; on an unsorted list the search could miss a value that is there.
bool listed(const std::vector<std::int32_t>& sorted, std::int32_t v) {
    return std::binary_search(sorted.begin(), sorted.end(), v);
}

// Reads a whole text as one finite number. Surrounding blanks are trimmed, but “3.5a” is refused
// because the reading stops before the end, and “inf” and “nan”, which from_chars accepts, fail
// the isfinite test.
std::optional<double> parse_double(std::string_view text) {
    const std::string t = trimmed_text(text);
    if (t.empty()) return std::nullopt;
    double v = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (ec != std::errc{} || end != t.data() + t.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Pads one digit to two: 7 becomes “07”, while 12 and negative numbers stay as they are.
std::string two_digits(std::int32_t v) {
    std::string s = std::to_string(v);
    if (v >= 0 && v < 10) s.insert(s.begin(), '0');
    return s;
}

}  // namespace

// The filters judge a record appended behind the whole history, which is the place of a draw not
// yet made.
std::string extra_filter_run_issue() { return undrawn_issue_text; }

// The total tolerance counts as a condition by itself. Custom rows are not looked at, so a caller
// that has some must test them separately.
bool any_condition_ticked(const blue_conditions& c) {
    const auto on = [](const zone_condition& z) { return z.on; };
    return c.odd_even.on || c.prime.on || c.half.on || c.total_on || std::ranges::any_of(c.listed, on) ||
           std::ranges::any_of(c.means, on);
}

// Picking candidates or dan numbers does not count as a ticked condition here.
bool any_condition_ticked(const secondary_conditions& c) {
    const auto on = [](const zone_condition& z) { return z.on; };
    return c.total_on || std::ranges::any_of(c.listed, on);
}

std::string extra_filter_evaluation_fault(std::string_view code) {
    // The filter compiles its rows (no interpreter text) and evaluates them
    // on a record of reds 1..P with each extra number in turn.
    const std::string& label = game_table[current_game].extra_label;
    // This prefix is refused before the compiler sees the code, so the player reads the real
    // reason and not a complaint about the formula's syntax.
    if (code.starts_with("[q]"))
        return "它只能按开奖历史逐期算出，不能按一个待选的" + label + "算出";
    const formula_handle f = formula_compiler.Compile(code);
    if (!f) return "它的公式写法有误";
    // The record is removed on every return below, also when the evaluation throws.
    test_record record(test_draw_issue);
    record.stand();
    for (int p = 1; p <= position_count; ++p) working_draw_data.SetFieldValue(p, p);
    try {
        record.stand();
        // One trial with the smallest extra number; an error thrown by the evaluation becomes the
        // returned text. An empty result means that the code compiled and this trial went through.
        working_draw_data.SetFieldValue(position_count + 1, extra_min);
        evaluate_formula(*f);
    } catch (const error& e) {
        return "算它时出错：" + std::string(e.what());
    }
    return {};
}

std::vector<std::int32_t> extra_filter_values(std::string_view code) {
    const formula_handle f = formula_compiler.Compile(code);
    if (!f) throw error("公式有误：" + std::string(code));
    // The set drops repeated results and sorts them: a formula giving the remainder by 3 yields 0,
    // 1, 2 however many extra numbers there are.
    std::set<std::int32_t> out;
    test_record record(test_draw_issue);
    record.stand();
    for (int p = 1; p <= position_count; ++p) working_draw_data.SetFieldValue(p, p);
    for (std::int32_t n = 1; n <= extra_max; ++n) {
        record.stand();
        working_draw_data.SetFieldValue(position_count + 1, n);
        out.insert(evaluate_formula(*f));
    }
    return {out.begin(), out.end()};
}

// Averages the candidate with the latest k - 1 extras, taken from the end of the list. With
// previous extras 5, 8, 2, candidate 4 and k = 3 the sum is 4 + 2 + 8 = 14, and 14 / 3 is rounded
// to 4.7. A shorter history divides by the numbers really summed, and k of 1 or less gives the
// candidate itself.
double extra_mean(std::span<const std::int32_t> previous_extras, std::int32_t candidate, std::int32_t k) {
    std::int64_t sum = candidate;
    std::int32_t summed = 1;
    for (std::size_t i = previous_extras.size(); i > 0 && summed < k; --i, ++summed) sum += previous_extras[i - 1];
    // Rounds to whole tenths. In the default rounding mode a tie goes to the even tenth: 5 / 4 =
    // 1.25 gives 12.5 tenths, then 12, so 1.2.
    const double tenths = std::nearbyint(static_cast<double>(sum) * 10.0 / summed);
    return tenths / 10.0;
}

// ---------------------------------------------------------------- 蓝号过滤

std::optional<mean_refusal> blue_mean_refusal(const blue_conditions& c) {
    // Returns the first fault found. Bounds of an unticked mean are not read, so their text may be
    // anything.
    for (std::size_t m = 0; m < 5; ++m) {
        if (!c.means[m].on) continue;
        const std::string name = blue_mean_names[m];
        const auto f = parse_double(c.mean_from[m]);
        const auto t = parse_double(c.mean_to[m]);
        // The flag is true when the lower bound could be read, so the upper one is at fault. If
        // both are unreadable, the lower one is named.
        if (!f || !t)
            return mean_refusal{m, f.has_value(), name + "的范围必须是数字，“" +
                                                      trimmed_text(f ? c.mean_to[m] : c.mean_from[m]) + "”不行。"};
        // Equal bounds are accepted and leave one permitted mean.
        if (*f > *t)
            return mean_refusal{m, false, name + "的下限" + trimmed_text(c.mean_from[m]) + "大于上限" +
                                              trimmed_text(c.mean_to[m]) + "，没有蓝号能通过，请重新设置。"};
    }
    return std::nullopt;
}

std::string valueless_blue_conditions_text(const blue_conditions& c, const tfqgl_selfzb& custom) {
    std::string named;
    const auto add = [&named](const std::string& what) { named += (named.empty() ? "" : "、") + what; };
    // Ticked lists are named when empty. Custom rows have no tick, so being listed without values
    // is enough.
    for (std::size_t l = 0; l < c.listed.size(); ++l)
        if (c.listed[l].on && c.lists[l].empty()) add(blue_list_captions[l]);
    for (std::int32_t i = 1; i <= custom.count; ++i)
        if (custom.row(i).value_count == 0)
            add("自定义指标条件第" + std::to_string(i) + "条(" + custom.row(i).name + ")");
    if (named.empty()) return {};
    return "以下蓝号条件已勾选但尚未取值，过滤时将被忽略：" + named;
}

// Judges the extra numbers from 1 to extra_max one by one. Bad bounds, a formula that does not
// compile or a prediction row end the run before the first candidate; the completed status is set
// only after the loop. An empty passing list is thus a result only together with that status.
blue_outcome run_blue_filter(const blue_conditions& c, const tfqgl_selfzb& custom) {
    blue_outcome out;
    if (const auto refused = blue_mean_refusal(c)) {
        notify(refused->message);
        return out;
    }
    std::array<double, 5> from{}, to{};
    for (std::size_t m = 0; m < 5; ++m) {
        if (!c.means[m].on) continue;
        // The dereference relies on blue_mean_refusal having read the same texts above; unticked
        // means stay at zero and are not used.
        from[m] = *parse_double(c.mean_from[m]);
        to[m] = *parse_double(c.mean_to[m]);
    }
    std::vector<compiled_row> rows;
    if (!compile_custom(custom, rows)) return out;
    if (const std::string valueless = valueless_blue_conditions_text(c, custom); !valueless.empty()) notify(valueless);
    // This has to come before the history is collected and the test record appended: the
    // prediction row would otherwise enter the means as if it were a draw. The run stops here, and
    // the player has to start it again.
    if (prediction_row() != 0) {
        clear_prediction_row();
        notify("由于你未清除预测区，可能导至条件设置不对，现已将预测区清除，请重新设置条件，然后开始筛选。");
        out.status = zone_run_status::prediction_removed;
        return out;
    }
    const std::int32_t P = position_count;
    const int extra_field = P + 1;
    formula_handle amplitude = formula_compiler.Compile(blue_list_formulas[3]);
    formula_handle omission = formula_compiler.Compile(blue_list_formulas[4]);
    // The extra numbers of the history, for the means.
    std::vector<std::int32_t> history;
    {
        // Collected before the test record exists, so the list holds drawn extras alone;
        // extra_mean adds the candidate itself.
        cursor_guard keep(working_draw_data);
        for (std::int32_t r = 1; r <= working_draw_data.RecordCount(); ++r) {
            working_draw_data.SetRecNo(r);
            history.push_back(working_draw_data.FieldValue(extra_field));
        }
    }
    test_record record(test_draw_issue);
    record.stand();
    for (int p = 1; p <= P; ++p) working_draw_data.SetFieldValue(p, p);
    // Integer division puts the odd number out into the upper half: with extra_max 16 the lower
    // half is 1 to 8, with 11 it is 1 to 5.
    const std::int32_t half = extra_max / 2;
    for (std::int32_t n = 1; n <= extra_max; ++n) {
        record.stand();
        working_draw_data.SetFieldValue(extra_field, n);
        std::int32_t faults = 0;
        bool failed = false;
        // A missed tolerant condition adds one fault and the candidate goes on; a missed strict
        // one fails it at once. Faults are weighed only at the end, against the total bounds.
        auto judge = [&](bool passes, const zone_condition& cond) {
            if (passes) return;
            if (cond.tolerant) ++faults;
            else failed = true;
        };
        // Item 0 asks for odd, item 1 for even, and another index passes every number.
        if (c.odd_even.on) judge(c.odd_even_item == 0 ? n % 2 == 1 : c.odd_even_item == 1 ? n % 2 == 0 : true, c.odd_even);
        if (!failed && c.prime.on)
            judge(c.prime_item == 0 ? is_prime(n) : c.prime_item == 1 ? !is_prime(n) : true, c.prime);
        if (!failed && c.half.on) judge(c.half_item == 0 ? n <= half : c.half_item == 1 ? n > half : true, c.half);
        for (std::size_t l = 0; l < 5 && !failed; ++l) {
            // A ticked list without values is ignored, as the notice sent before the run says.
            if (!c.listed[l].on || c.lists[l].empty()) continue;
            // The conditions are const and the list may stand in the order it was entered, so a
            // copy is sorted for listed().
            std::vector<std::int32_t> values = c.lists[l];
            std::sort(values.begin(), values.end());
            std::int32_t v = 0;
            // Lists 0, 1 and 2 are remainders by 3, 4 and 5: for n = 11 they give 2, 3 and 1. No
            // formula is needed for them.
            if (l < 3) v = n % static_cast<std::int32_t>(l + 3);
            else {
                const formula_handle& f = l == 3 ? amplitude : omission;
                // A built-in formula that did not compile leaves its condition out instead of
                // ending the run.
                if (!f) continue;
                record.stand();
                v = evaluate_formula(*f);
            }
            judge(listed(values, v), c.listed[l]);
        }
        for (std::size_t m = 0; m < 5 && !failed; ++m) {
            if (!c.means[m].on) continue;
            const double mean = extra_mean(history, n, blue_mean_draws[m]);
            // Both bounds are included. The mean is a whole number of tenths divided by 10, so it
            // equals a bound typed with one decimal: a mean of 4.7 passes from 4.7 on.
            judge(from[m] <= mean && mean <= to[m], c.means[m]);
        }
        if (!failed) {
            for (const compiled_row& r : rows) {
                if (r.values.empty()) continue;
                record.stand();
                const std::int32_t v = evaluate_formula(*r.handle);
                if (!listed(r.values, v)) {
                    if (r.tolerant) ++faults;
                    else failed = true;
                }
            }
        }
        // The number of faults itself must lie within the bounds. With 1 to 2, a candidate that
        // misses nothing is rejected, one with 2 faults passes and one with 3 does not. Without
        // the total condition, tolerated misses never remove a candidate.
        if (!failed && c.total_on && (faults < c.total_from || faults > c.total_to)) failed = true;
        if (!failed) out.passing.push_back(n);
    }
    out.status = zone_run_status::completed;
    return out;
}

// ---------------------------------------------------------------- 副区过滤

std::vector<extra_entry> secondary_pairs(const secondary_conditions& c, std::int32_t extra_max_number) {
    std::vector<extra_entry> out;
    // The tables are indexed by number up to max_extra_number, so a larger game limit is cut to
    // it.
    const std::int32_t top = std::min(extra_max_number, max_extra_number);
    std::vector<std::uint8_t> dan, free;
    for (std::int32_t n = 1; n <= top; ++n) {
        // A dan number goes to dan alone even if it is also a candidate; otherwise it could be
        // paired with itself.
        if (c.dan[static_cast<std::size_t>(n)]) dan.push_back(static_cast<std::uint8_t>(n));
        else if (c.candidates[static_cast<std::size_t>(n)]) free.push_back(static_cast<std::uint8_t>(n));
    }
    // Two dan numbers form the only pair, and more than two leave the result empty. With dan 5 and
    // candidates 2 and 9 the pairs are 2-5 and 5-9; the smaller number always stands first.
    if (dan.size() == 2) out.push_back({dan[0], dan[1]});
    else if (dan.size() == 1) {
        // Dan numbers that are not candidates still stand in every pair.
        for (std::uint8_t x : free) out.push_back({std::min(x, dan[0]), std::max(x, dan[0])});
    } else if (dan.empty()) {
        // j starts behind i, so a pair appears once and in ascending order: 2, 5, 9 give 2-5, 2-9
        // and 5-9.
        for (std::size_t i = 0; i < free.size(); ++i)
            for (std::size_t j = i + 1; j < free.size(); ++j) out.push_back({free[i], free[j]});
    }
    return out;
}

// Works as run_blue_filter does, but on pairs written into the two extra fields. Returning early
// leaves the status as it was created, except for the removed prediction row, which has a status
// of its own.
secondary_outcome run_secondary_filter(const secondary_conditions& c, const tfqgl_selfzb& custom) {
    secondary_outcome out;
    std::vector<compiled_row> rows;
    if (!compile_custom(custom, rows)) return out;
    if (prediction_row() != 0) {
        notify("在过滤前，如果预测区存在，必须先清除预测区，否则条件设置可能存在错误。预测区已清除，请你重新设置条件。");
        clear_prediction_row();
        out.status = zone_run_status::prediction_removed;
        return out;
    }
    std::array<formula_handle, 5> fixed;
    std::array<std::vector<std::int32_t>, 5> values;
    for (std::size_t l = 0; l < 5; ++l) {
        // A list that is unticked or empty keeps a null handle, and the candidate loop takes that
        // null as the sign to skip it.
        if (!c.listed[l].on || c.lists[l].empty()) continue;
        fixed[l] = formula_compiler.Compile(secondary_formulas[l]);
        if (!fixed[l]) {
            notify(std::string(secondary_names[l]) + "的指标有误");
            return out;
        }
        values[l] = c.lists[l];
        std::sort(values[l].begin(), values[l].end());
    }
    // The pairs are settled before the test record is appended; with no pair the run still
    // completes, with an empty result.
    const std::vector<extra_entry> pairs = secondary_pairs(c, extra_max);
    const int first = position_count + 1;
    test_record record(candidate_issue);
    for (const extra_entry& pair : pairs) {
        record.stand();
        working_draw_data.SetFieldValue(first, pair[0]);
        working_draw_data.SetFieldValue(first + 1, pair[1]);
        std::int32_t faults = 0;
        bool failed = false;
        for (std::size_t l = 0; l < 5 && !failed; ++l) {
            if (!fixed[l]) continue;
            record.stand();
            // A listed value needs nothing further; only a miss reaches the tolerance test below.
            if (listed(values[l], evaluate_formula(*fixed[l]))) continue;
            if (c.listed[l].tolerant) ++faults;
            else failed = true;
        }
        for (std::size_t i = 0; i < rows.size() && !failed; ++i) {
            if (rows[i].values.empty()) continue;
            record.stand();
            if (listed(rows[i].values, evaluate_formula(*rows[i].handle))) continue;
            if (rows[i].tolerant) ++faults;
            else failed = true;
        }
        // The same rule as for single extra numbers: the count of tolerated misses has to lie
        // within both bounds.
        if (!failed && c.total_on && (faults < c.total_from || faults > c.total_to)) failed = true;
        if (!failed) out.passing.push_back(pair);
    }
    out.status = zone_run_status::completed;
    return out;
}

// ---------------------------------------------------------------- 双区匹配

bool match_two_zone(std::span<const std::array<std::uint8_t, 8>> main_results, std::span<const extra_entry> extras,
                    match_style style, std::int32_t p, std::int32_t e, std::mt19937_64& rng,
                    std::vector<two_zone_row>& out, const std::string& extra_label) {
    // Counted in 64 bits so that the product of both sizes cannot overflow in the limit test
    // below.
    const std::int64_t M = static_cast<std::int64_t>(main_results.size());
    const std::int64_t E = static_cast<std::int64_t>(extras.size());
    // Pairing in turn or at random gives one row per main result, so only M is limited there;
    // every_pair gives M * E rows. A refusal returns before out is cleared, so the caller's
    // earlier rows survive.
    if (M > max_two_zone_rows || (style == match_style::every_pair && M * E > max_two_zone_rows)) {
        notify("双区组合后得到的注数不能超过50000条，请缩小过滤范围");
        return false;
    }
    if (M <= 0) {
        notify("主区没有过滤结果，请先在主区号码中得出过滤结果");
        return false;
    }
    if (E <= 0) {
        notify(extra_label + "没有过滤结果，请先得出" + extra_label + "过滤结果");
        return false;
    }
    // The clamps keep the copying within at most 7 main and 2 extra numbers, the widths of the
    // sources being read.
    const auto P = static_cast<std::size_t>(std::clamp(p, 0, 7));
    const auto X = static_cast<std::size_t>(std::clamp(e, 0, 2));
    // Main numbers fill the row from index 0 and extras follow directly: with p = 5 and e = 2 the
    // extras are at 5 and 6. The readers of a row must use the same p to find them.
    auto make = [&](std::size_t i, std::size_t j) {
        two_zone_row row;
        for (std::size_t k = 0; k < P; ++k) row.numbers[k] = main_results[i][k];
        for (std::size_t k = 0; k < X; ++k) row.numbers[P + k] = extras[j][k];
        return row;
    };
    out.clear();
    const auto m = static_cast<std::size_t>(M), x = static_cast<std::size_t>(E);
    if (style == match_style::in_turn) {
        // The extras repeat in a cycle: 5 main results and 3 extras take the extras 0, 1, 2, 0, 1.
        for (std::size_t i = 0; i < m; ++i) out.push_back(make(i, i % x));
    } else if (style == match_style::random) {
        // The bounds are inclusive, hence x - 1; the refusal of an empty extras list above keeps x
        // at 1 or more.
        std::uniform_int_distribution<std::size_t> pick(0, x - 1);
        for (std::size_t i = 0; i < m; ++i) out.push_back(make(i, pick(rng)));
    } else {
        // The limit above was tested against this same product. Rows of one main result stay
        // together, in the order of the extras.
        out.reserve(m * x);
        for (std::size_t i = 0; i < m; ++i)
            for (std::size_t j = 0; j < x; ++j) out.push_back(make(i, j));
    }
    return true;
}

std::vector<two_zone_row> random_two_zone_bets(std::int32_t count, std::int32_t p, std::int32_t e,
                                               std::int32_t main_max_number, std::int32_t extra_max_number,
                                               std::mt19937_64& rng) {
    std::vector<two_zone_row> out;
    const std::int32_t P = std::clamp(p, 0, 7);
    // Impossible requests give an empty list. The pool must hold at least P numbers for the copy
    // from its end, and a pair needs two different extras, or the redraw loop below would never
    // finish.
    if (main_max_number < P || main_max_number > 49 || extra_max_number < (e == 2 ? 2 : 1) || count <= 0) return out;
    std::vector<std::uint8_t> pool;
    for (std::int32_t n = 1; n <= main_max_number; ++n) pool.push_back(static_cast<std::uint8_t>(n));
    std::uniform_int_distribution<std::int32_t> extra(1, extra_max_number);
    for (std::int32_t r = 0; r < count; ++r) {
        // After a shuffle of the whole pool its last P numbers are a random choice without
        // repeats. Bets are drawn independently, so two of them can be the same.
        std::shuffle(pool.begin(), pool.end(), rng);
        two_zone_row row;
        std::copy_n(pool.end() - P, P, row.numbers.begin());
        std::sort(row.numbers.begin(), row.numbers.begin() + P);
        if (e == 2) {
            // The second number is drawn again until it differs from the first, and the pair is
            // stored in ascending order.
            const std::int32_t a = extra(rng);
            std::int32_t b = extra(rng);
            while (b == a) b = extra(rng);
            row.numbers[static_cast<std::size_t>(P)] = static_cast<std::uint8_t>(std::min(a, b));
            row.numbers[static_cast<std::size_t>(P) + 1] = static_cast<std::uint8_t>(std::max(a, b));
        } else if (e == 1) {
            row.numbers[static_cast<std::size_t>(P)] = static_cast<std::uint8_t>(extra(rng));
        }
        out.push_back(row);
    }
    return out;
}

// Takes the hits in the main zone and in the extra zone, with 1 as the highest prize and 0 for
// none. The order of the tests matters, since each relies on the earlier ones having returned: 5
// hits with the extra give 3, 5 without give 4, 3 without give 0, and 2 with the extra give 6.
std::uint8_t prize_level(std::int32_t m, std::int32_t x) {
    if (m == 6 && x == 1) return 1;
    if (m == 6) return 2;
    if (m == 5 && x == 1) return 3;
    if (m == 5 || (m == 4 && x == 1)) return 4;
    if (m == 4 || (m == 3 && x == 1)) return 5;
    if (x == 1) return 6;
    return 0;
}

// Reads numbers parted by dashes, with blanks allowed around them: “03-12- 25” gives 3, 12, 25. An
// empty part is refused, so a leading, trailing or doubled dash fails. On false, out may hold the
// numbers read up to that point. Repeats are left to read_zone.
bool parse_dashed_numbers(std::string_view text, std::int32_t count, std::int32_t lo, std::int32_t hi,
                          std::vector<std::int32_t>& out) {
    out.clear();
    std::size_t start = 0;
    while (true) {
        const std::size_t dash = text.find('-', start);
        const std::string part = trimmed_text(text.substr(start, dash == std::string_view::npos ? text.npos : dash - start));
        std::int32_t v = 0;
        const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), v);
        if (part.empty() || ec != std::errc{} || end != part.data() + part.size() || v < lo || v > hi) return false;
        out.push_back(v);
        if (dash == std::string_view::npos) break;
        start = dash + 1;
    }
    // The count is compared at the end, so too many numbers fail just like too few.
    return static_cast<std::int32_t>(out.size()) == count;
}

namespace {

// One zone of a typed bet or draw: count numbers of lo..hi parted by "-",
// in out as typed. A draw or a bet is a set of numbers: one listed twice
// would be judged by hits that no draw can give.
enum class zone_reading : std::uint8_t { read, unreadable, repeated };
zone_reading read_zone(std::string_view text, std::int32_t count, std::int32_t lo, std::int32_t hi,
                       std::vector<std::int32_t>& out) {
    // Unreadable goes before repeated: a text with a repeated number and another one out of range
    // is reported as unreadable.
    if (!parse_dashed_numbers(text, count, lo, hi, out)) return zone_reading::unreadable;
    // A sorted copy brings equal numbers together for adjacent_find, while out keeps the typed
    // order.
    std::vector<std::int32_t> sorted = out;
    std::sort(sorted.begin(), sorted.end());
    if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) return zone_reading::repeated;
    return zone_reading::read;
}

}  // namespace

typed_bet read_typed_bet(std::string_view main_text, std::string_view extra_text, std::int32_t p, std::int32_t e,
                         std::int32_t main_lo, std::int32_t main_hi, std::int32_t extra_lo, std::int32_t extra_hi,
                         const std::string& main_caption, const std::string& extra_caption) {
    typed_bet out;
    struct zone {
        drawn_box box;
        std::string_view text;
        std::int32_t count, lo, hi;
        const std::string& caption;
        std::size_t first;
    };
    // The extra numbers begin right behind the p main ones, the layout that match_two_zone gives
    // its rows. The main zone comes first, so its fault is the one reported when both are wrong.
    const zone zones[] = {{drawn_box::main, main_text, p, main_lo, main_hi, main_caption, 0},
                          {drawn_box::extra, extra_text, e, extra_lo, extra_hi, extra_caption, static_cast<std::size_t>(std::max(p, 0))}};
    for (const zone& z : zones) {
        // A zone the game does not have is skipped, and its text is not read.
        if (z.count <= 0) continue;
        std::vector<std::int32_t> numbers;
        const zone_reading r = read_zone(z.text, z.count, z.lo, z.hi, numbers);
        // The box tells the caller which input to mark. The main numbers may already be in out.row
        // when the extra zone is refused, so the row counts only when the message is empty.
        if (r != zone_reading::read) {
            out.box = z.box;
            out.message = r == zone_reading::repeated
                              ? z.caption + "：号码不能重复，请重新输入。"
                              : z.caption + "：必须是" + std::to_string(z.count) + "个" + format_two_digits(z.lo) + "到" +
                                    format_two_digits(z.hi) + "之间的号码，用“-”分隔，请重新输入。";
            return out;
        }
        // Sorted before storing, so the same bet typed in another order gives the same row.
        std::sort(numbers.begin(), numbers.end());
        for (std::size_t k = 0; k < numbers.size() && z.first + k < out.row.numbers.size(); ++k)
            out.row.numbers[z.first + k] = static_cast<std::uint8_t>(numbers[k]);
    }
    return out;
}

drawn_refusal read_drawn_numbers(std::string_view main_text, std::string_view extra_text, std::int32_t p,
                                 std::int32_t e, std::int32_t main_lo, std::int32_t main_hi, std::int32_t extra_lo,
                                 std::int32_t extra_hi, drawn_numbers& out) {
    // prize_level knows only the rule of 6 main numbers and 1 extra, so any other game is refused
    // before its texts are read, with no box to mark.
    if (p != 6 || e != 1) return {drawn_box::none, "对奖只按6个主区号码加1个特别号码的规则判定，本彩种不能对奖。"};
    const auto refusal = [](drawn_box box, zone_reading r) -> drawn_refusal {
        if (r == zone_reading::read) return {};
        return {box, r == zone_reading::repeated ? "开奖号码不能重复，请重新输入。"
                                                 : "开奖号码必须是本彩种范围内的数字，请重新输入。"};
    };
    // An empty message means the zone was read. The extra text is looked at only when the main
    // zone is fine.
    if (drawn_refusal r = refusal(drawn_box::main, read_zone(main_text, p, main_lo, main_hi, out.main)); !r.message.empty())
        return r;
    return refusal(drawn_box::extra, read_zone(extra_text, e, extra_lo, extra_hi, out.extra));
}

// The same reading as read_drawn_numbers, with the refusal shown to the player at once.
bool parse_drawn_numbers(std::string_view main_text, std::string_view extra_text, std::int32_t p, std::int32_t e,
                         std::int32_t main_lo, std::int32_t main_hi, std::int32_t extra_lo, std::int32_t extra_hi,
                         drawn_numbers& out) {
    const drawn_refusal r = read_drawn_numbers(main_text, extra_text, p, e, main_lo, main_hi, extra_lo, extra_hi, out);
    if (r.message.empty()) return true;
    notify(r.message);
    return false;
}

// Grades the rows in place and then reorders them, so a row index held by the caller no longer
// fits afterwards. The returned array is indexed by prize level, with the bets that won nothing at
// 0.
std::array<std::int32_t, 7> check_prizes(std::vector<two_zone_row>& rows, const drawn_numbers& drawn,
                                         std::int32_t p, std::int32_t e) {
    std::array<std::int32_t, 7> counts{};
    const auto P = static_cast<std::size_t>(std::clamp(p, 0, 7));
    const auto X = static_cast<std::size_t>(std::clamp(e, 0, 2));
    for (two_zone_row& row : rows) {
        std::int32_t m = 0, x = 0;
        // Adds 1 for each number of the row that was drawn. The sum is a true hit count only when
        // the draw has no repeats, which read_drawn_numbers makes sure of.
        for (std::size_t k = 0; k < P; ++k)
            m += static_cast<std::int32_t>(std::count(drawn.main.begin(), drawn.main.end(), row.numbers[k]));
        for (std::size_t k = 0; k < X; ++k)
            x += static_cast<std::int32_t>(std::count(drawn.extra.begin(), drawn.extra.end(), row.numbers[P + k]));
        row.status = prize_level(m, x);
        ++counts[row.status];
    }
    // Level 0 is sorted as 999 and so goes behind the sixth prize. The sort is stable: rows of
    // equal level keep their former order.
    std::stable_sort(rows.begin(), rows.end(), [](const two_zone_row& a, const two_zone_row& b) {
        const int ka = a.status == 0 ? 999 : a.status, kb = b.status == 0 ? 999 : b.status;
        return ka < kb;
    });
    return counts;
}

// A status above 6 reads as no prize, so the table is not indexed past its end.
std::string prize_text(std::uint8_t status) {
    static constexpr std::array<const char*, 7> texts{"未中奖", "一等奖", "二等奖", "三等奖", "四等奖", "五等奖", "六等奖"};
    return status <= 6 ? texts[status] : texts[0];
}

std::string prize_summary(const std::array<std::int32_t, 7>& n) {
    std::string s;
    for (std::uint8_t k = 1; k <= 6; ++k) s += prize_text(k) + ":" + std::to_string(n[k]) + "个;";
    return s + "未中奖:" + std::to_string(n[0]) + "个";
}

// With p = 2, e = 1, the numbers 3, 11, 7, a blank as number separator and “+” between the zones
// the line is “03 11+07”. The zone separator replaces the number separator after the last main
// number, and nothing follows the last number.
std::string two_zone_print_line(const two_zone_row& row, std::int32_t p, std::int32_t e, std::string_view number_sep,
                                std::string_view zone_sep) {
    std::string s;
    const std::int32_t total = p + e;
    for (std::int32_t k = 0; k < total; ++k) {
        s += two_digits(row.numbers[static_cast<std::size_t>(k)]);
        if (k == p - 1 && e > 0) s += zone_sep;
        else if (k + 1 < total) s += number_sep;
    }
    return s;
}

// Leaves a blank behind the last number too; decode_number_lines ignores it when reading.
std::string two_digit_line(std::span<const std::uint8_t> numbers) {
    std::string s;
    for (std::uint8_t n : numbers) s += two_digits(n) + " ";
    return s;
}

// Updates the prediction row, or appends one when there is none, and leaves the cursor where it
// was. Unless mains is empty it must hold at least one number for each main position, as it is
// read without a length check.
void write_prediction_row(std::span<const std::int32_t> mains, std::span<const std::int32_t> extras, bool keep_mains) {
    cursor_guard keep(working_draw_data);
    const std::int32_t at = prediction_row();
    const bool existing = at != 0;
    if (existing) {
        working_draw_data.SetRecNo(at);
    } else {
        working_draw_data.Append();
        working_draw_data.SetFieldValue(0, test_draw_issue);
    }
    working_draw_data.Edit();
    const std::int32_t P = std::clamp(position_count, 0, 7);
    // keep_mains matters only for a row that already exists; a new row always gets main numbers,
    // and with none given position p gets the number p.
    if (!(existing && keep_mains))
        for (std::int32_t p = 1; p <= P; ++p)
            working_draw_data.SetFieldValue(p, mains.empty() ? p : mains[static_cast<std::size_t>(p - 1)]);
    // Extras beyond the second are ignored, and an empty span leaves the extra fields alone.
    for (std::size_t k = 0; k < extras.size() && k < 2; ++k)
        working_draw_data.SetFieldValue(P + 1 + static_cast<int>(k), extras[k]);
}

// ---------------------------------------------------------------- files

namespace {

// Byte offsets within one record. A text takes 200 bytes and a closing zero, so the second starts
// at 201. The 8008 bytes from 615 to 8623 hold 2001 four-byte values and then their count. Kinds
// of record overlap: slot n of the number table is at 415 + 4n, so slot 1 shares its bytes with
// off_item and slot 2 with off_to, and no record may use both.
constexpr std::size_t off_text_a = 0, off_text_b = 201, off_more = 402, off_custom_count = 407, off_flag = 411,
                      off_table = 415, off_item = 419, off_to = 423, off_values = 615, off_mean_from = 8623,
                      off_mean_to = 8631, off_tolerant = 8639;
constexpr std::size_t text_field = 200;

// Writes the low byte first whatever the machine's own order: 258 becomes 02 01 00 00, and -1
// becomes four FF bytes.
void put_i32(std::string& rec, std::size_t at, std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    for (std::size_t i = 0; i < 4; ++i) rec[at + i] = static_cast<char>((u >> (8 * i)) & 0xFF);
}
std::int32_t get_i32(std::string_view rec, std::size_t at) {
    std::uint32_t u = 0;
    // The step through unsigned char keeps a byte of 0x80 or more from being widened as a negative
    // number, which would set all the higher bits.
    for (std::size_t i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(static_cast<unsigned char>(rec[at + i])) << (8 * i);
    return static_cast<std::int32_t>(u);
}
void put_f64(std::string& rec, std::size_t at, double v) {
    std::uint64_t u = 0;
    // The bits are copied, not converted, and then written low byte first like the integers.
    std::memcpy(&u, &v, 8);
    for (std::size_t i = 0; i < 8; ++i) rec[at + i] = static_cast<char>((u >> (8 * i)) & 0xFF);
}
double get_f64(std::string_view rec, std::size_t at) {
    std::uint64_t u = 0;
    for (std::size_t i = 0; i < 8; ++i) u |= static_cast<std::uint64_t>(static_cast<unsigned char>(rec[at + i])) << (8 * i);
    double v = 0;
    std::memcpy(&v, &u, 8);
    return v;
}
// Does no length check. Callers cut the text to text_field bytes first, and the zero-filled record
// then supplies the closing zero.
void put_text(std::string& rec, std::size_t at, std::string_view gbk) {
    std::copy(gbk.begin(), gbk.end(), rec.begin() + static_cast<std::ptrdiff_t>(at));
}
std::string get_text(std::string_view rec, std::size_t at) {
    // Ends at the first zero byte, or after 201 bytes when there is none.
    const std::string_view field = rec.substr(at, text_field + 1);
    return gbk_to_utf8(field.substr(0, std::min(field.find('\0'), field.size())));
}
// Values beyond the limit are dropped and the stored count is cut to match, so values_fit accepts
// what is written here.
void put_values(std::string& rec, std::span<const std::int32_t> values) {
    for (std::size_t i = 0; i < values.size() && i < max_condition_values; ++i)
        put_i32(rec, off_values + 4 * i, values[i]);
    put_i32(rec, off_values + 4 * max_condition_values, static_cast<std::int32_t>(std::min(values.size(), std::size_t{max_condition_values})));
}
// Call values_fit first: the count comes straight from the record, and one that is too large would
// read beyond it.
std::vector<std::int32_t> get_values(std::string_view rec) {
    const std::int32_t n = get_i32(rec, off_values + 4 * max_condition_values);
    std::vector<std::int32_t> v;
    for (std::int32_t i = 0; i < n; ++i) v.push_back(get_i32(rec, off_values + 4 * static_cast<std::size_t>(i)));
    return v;
}
bool values_fit(std::string_view rec) {
    const std::int32_t n = get_i32(rec, off_values + 4 * max_condition_values);
    return n >= 0 && n <= max_condition_values;
}
// True is stored as -1, all bits set. The decoders test for nonzero, so 1 would be read as true as
// well.
std::int32_t flag(bool on) { return on ? -1 : 0; }

// Appends the custom rows, a long code taking several records. A code of 450 single-byte
// characters becomes pieces of 200, 200 and 50: the first two carry the more mark, the last one
// also the name, values and tolerance. Shorten names beforehand or they are cut here.
void append_custom(std::string& file, const tfqgl_selfzb& custom) {
    const std::size_t first = file.size();
    std::int32_t records = 0;
    for (std::int32_t i = 1; i <= custom.count; ++i) {
        const tselfzbnode& r = custom.row(i);
        std::string code = utf8_to_gbk(r.code);
        while (true) {
            std::string rec(zone_record_size, '\0');
            // read_custom converts each piece to UTF-8 by itself, so a GBK character of two bytes
            // must not be split between records; gbk_prefix_length picks the cut.
            const std::size_t cut = code.size() <= text_field ? code.size() : gbk_prefix_length(code, text_field);
            put_text(rec, off_text_a, std::string_view(code).substr(0, cut));
            code.erase(0, cut);
            ++records;
            if (!code.empty()) {
                rec[off_more] = 1;
                file += rec;
                continue;
            }
            put_text(rec, off_text_b, utf8_to_gbk_limited(r.name, text_field));
            put_values(rec, r.allowed());
            put_i32(rec, off_tolerant, flag(r.tolerant != 0));
            file += rec;
            break;
        }
    }
    // Without rows one blank record is still written, because the count has its place in the first
    // custom record and file_shape_fits asks for that record.
    if (records == 0) file += std::string(zone_record_size, '\0');
    std::string head = file.substr(first, zone_record_size);
    // The number of records, not of rows, is known only after the loop, so the first custom record
    // is patched afterwards.
    put_i32(head, off_custom_count, records);
    file.replace(first, zone_record_size, head);
}

// Checks the custom records from record index `first` (0-based) and reads
// them into rows; false with a message when they do not fit.
bool read_custom(std::string_view bytes, std::size_t first, std::vector<tselfzbnode>& rows) {
    const std::size_t records = bytes.size() / zone_record_size;
    auto rec = [&](std::size_t i) { return bytes.substr(i * zone_record_size, zone_record_size); };
    // file_shape_fits has already made sure that the record at first exists, even when the count
    // in it is 0.
    const std::int32_t count = get_i32(rec(first), off_custom_count);
    if (count < 0 || first + static_cast<std::size_t>(count) > records || (count > 0 && first + static_cast<std::size_t>(count) - 1 >= records)) {
        notify("条件文件的自定义指标记录数超出了文件的长度，文件不能载入。");
        return false;
    }
    std::string code;
    for (std::int32_t i = 0; i < count; ++i) {
        const std::string_view r = rec(first + static_cast<std::size_t>(i));
        // Pieces are joined until a record without the more mark; name, values and tolerance are
        // taken from that last record.
        code += get_text(r, off_text_a);
        if (r[off_more] != 0) continue;
        if (!values_fit(r)) {
            notify("条件文件的取值个数超过2001个，文件不能载入。");
            return false;
        }
        tselfzbnode row;
        row.code = code;
        row.name = get_text(r, off_text_b);
        const std::vector<std::int32_t> v = get_values(r);
        std::copy(v.begin(), v.end(), row.values.begin());
        row.value_count = static_cast<std::int32_t>(v.size());
        // The file's -1 becomes 1 here.
        row.tolerant = get_i32(r, off_tolerant) != 0 ? 1 : 0;
        rows.push_back(std::move(row));
        code.clear();
    }
    // Code left over means that the counted records ended in the middle of a row.
    if (!code.empty() || rows.size() > 100) {
        notify("条件文件的自定义指标不完整或超过100个，文件不能载入。");
        return false;
    }
    return true;
}

// Replaces the whole table. Rows are numbered from 1, so the count is raised before the row is
// addressed. The source rows are moved from and must not be used afterwards.
void store_custom(tfqgl_selfzb& custom, std::vector<tselfzbnode>& rows) {
    custom.count = 0;
    for (tselfzbnode& r : rows) { ++custom.count; custom.row(custom.count) = std::move(r); }
}

// Fifteen digits bring a typed decimal back as it was: 4.7 prints as “4.7”, where 17 digits would
// give 4.7000000000000002.
std::string double_text(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

}  // namespace

// Measures the name in GBK, as it is stored: 100 Chinese characters fill the 200 bytes. Call it
// before encoding, which shortens a longer name without a word.
bool custom_names_fit(const tfqgl_selfzb& custom) {
    for (std::int32_t i = 1; i <= custom.count; ++i) {
        if (utf8_to_gbk(custom.row(i).name).size() > text_field) {
            notify("第" + std::to_string(i) + "条自定义指标的名称超过200个字节，请改短后再保存。");
            return false;
        }
    }
    return true;
}

// Fixed record order: 0 to 2 the odd-even, prime and half choices, 3 to 7 the lists, 8 to 12 the
// means, 13 the total tolerance, and the custom rows from 14 on. decode_blue_conditions reads by
// these numbers.
std::string encode_blue_conditions(const blue_conditions& c, const tfqgl_selfzb& custom) {
    std::string file;
    auto record = [&](const zone_condition& z, auto fill) {
        std::string rec(zone_record_size, '\0');
        put_i32(rec, off_flag, flag(z.on));
        // An unticked condition is stored as a cleared flag alone, so its values and bounds do not
        // come back on loading.
        if (z.on) {
            fill(rec);
            put_i32(rec, off_tolerant, flag(z.tolerant));
        }
        file += rec;
    };
    record(c.odd_even, [&](std::string& r) { put_i32(r, off_item, c.odd_even_item); });
    record(c.prime, [&](std::string& r) { put_i32(r, off_item, c.prime_item); });
    record(c.half, [&](std::string& r) { put_i32(r, off_item, c.half_item); });
    for (std::size_t l = 0; l < 5; ++l) record(c.listed[l], [&](std::string& r) { put_values(r, c.lists[l]); });
    for (std::size_t m = 0; m < 5; ++m)
        record(c.means[m], [&](std::string& r) {
            // A bound that is not a number is stored as 0.
            put_f64(r, off_mean_from, parse_double(c.mean_from[m]).value_or(0));
            put_f64(r, off_mean_to, parse_double(c.mean_to[m]).value_or(0));
        });
    // The total bounds are written even when the condition is off, unlike the payload of the
    // others.
    std::string total(zone_record_size, '\0');
    put_i32(total, off_flag, flag(c.total_on));
    put_i32(total, off_item, c.total_from);
    put_i32(total, off_to, c.total_to);
    file += total;
    append_custom(file, custom);
    return file;
}

// Record order: 0 the candidates, 1 the dan numbers, 2 to 6 the lists, 7 the total tolerance, and
// the custom rows from 8 on.
std::string encode_secondary_conditions(const secondary_conditions& c, const tfqgl_selfzb& custom) {
    std::string file;
    for (const auto* table : {&c.candidates, &c.dan}) {
        std::string rec(zone_record_size, '\0');
        // A ticked number n is stored as n in its own slot and an unticked one as 0, which lets
        // the decoder compare slot and content.
        for (std::int32_t n = 1; n <= max_extra_number; ++n)
            if ((*table)[static_cast<std::size_t>(n)]) put_i32(rec, off_table + 4 * static_cast<std::size_t>(n), n);
        file += rec;
    }
    for (std::size_t l = 0; l < 5; ++l) {
        std::string rec(zone_record_size, '\0');
        put_i32(rec, off_flag, flag(c.listed[l].on));
        if (c.listed[l].on) {
            put_values(rec, c.lists[l]);
            put_i32(rec, off_tolerant, flag(c.listed[l].tolerant));
        }
        file += rec;
    }
    std::string total(zone_record_size, '\0');
    put_i32(total, off_flag, flag(c.total_on));
    put_i32(total, off_item, c.total_from);
    put_i32(total, off_to, c.total_to);
    file += total;
    append_custom(file, custom);
    return file;
}

namespace {
bool file_shape_fits(std::string_view bytes, std::size_t fixed) {
    // Wants whole records, all the fixed ones and at least one custom record, so the decoders can
    // take any record up to index fixed without a further test. An empty file fails here.
    if (bytes.size() % zone_record_size != 0 || bytes.size() / zone_record_size < fixed + 1 ||
        bytes.size() / zone_record_size > static_cast<std::size_t>(zone_file_max_records)) {
        notify("条件文件的长度不对，文件不能载入。");
        return false;
    }
    return true;
}
}  // namespace

bool decode_blue_conditions(std::string_view bytes, blue_conditions& out, tfqgl_selfzb& custom) {
    if (!file_shape_fits(bytes, 14)) return false;
    auto rec = [&](std::size_t i) { return bytes.substr(i * zone_record_size, zone_record_size); };
    // Everything is read into this copy; a refusal further down leaves the caller's conditions and
    // custom rows as they were.
    blue_conditions c;
    // Returns whether the condition is ticked, so the callers skip the payload of one that is not;
    // tolerance is dropped along with the tick.
    auto fixed = [&](std::size_t i, zone_condition& z) {
        z.on = get_i32(rec(i), off_flag) != 0;
        z.tolerant = z.on && get_i32(rec(i), off_tolerant) != 0;
        return z.on;
    };
    std::array<std::int32_t*, 3> items{&c.odd_even_item, &c.prime_item, &c.half_item};
    std::array<zone_condition*, 3> combos{&c.odd_even, &c.prime, &c.half};
    for (std::size_t i = 0; i < 3; ++i) {
        if (!fixed(i, *combos[i])) continue;
        *items[i] = get_i32(rec(i), off_item);
        // Only the two choices that the filter judges are accepted; another index would let every
        // number pass.
        if (*items[i] < 0 || *items[i] > 1) {
            notify("条件文件第" + std::to_string(i + 1) + "条记录的选项不对，文件不能载入。");
            return false;
        }
    }
    for (std::size_t l = 0; l < 5; ++l) {
        if (!fixed(3 + l, c.listed[l])) continue;
        if (!values_fit(rec(3 + l))) {
            notify("条件文件的取值个数超过2001个，文件不能载入。");
            return false;
        }
        c.lists[l] = get_values(rec(3 + l));
    }
    for (std::size_t m = 0; m < 5; ++m) {
        if (!fixed(8 + m, c.means[m])) continue;
        const double f = get_f64(rec(8 + m), off_mean_from), t = get_f64(rec(8 + m), off_mean_to);
        // Infinite or NaN bounds are refused because parse_double would not read their text again.
        // A lower bound above the upper one is accepted here and refused by blue_mean_refusal when
        // the filter runs.
        if (!std::isfinite(f) || !std::isfinite(t)) {
            notify("条件文件的均值范围不对，文件不能载入。");
            return false;
        }
        c.mean_from[m] = double_text(f);
        c.mean_to[m] = double_text(t);
    }
    c.total_on = get_i32(rec(13), off_flag) != 0;
    c.total_from = get_i32(rec(13), off_item);
    c.total_to = get_i32(rec(13), off_to);
    std::vector<tselfzbnode> rows;
    // The last step that can fail, placed before both outputs are changed.
    if (!read_custom(bytes, 14, rows)) return false;
    out = std::move(c);
    store_custom(custom, rows);
    return true;
}

bool decode_secondary_conditions(std::string_view bytes, std::int32_t extra_max_number, secondary_conditions& out,
                                 tfqgl_selfzb& custom) {
    if (!file_shape_fits(bytes, 8)) return false;
    auto rec = [&](std::size_t i) { return bytes.substr(i * zone_record_size, zone_record_size); };
    secondary_conditions c;
    // The game's highest extra number, kept within the range of the tables.
    const std::int32_t top = std::clamp(extra_max_number, 0, max_extra_number);
    std::int32_t dan = 0;
    for (std::size_t t = 0; t < 2; ++t) {
        for (std::int32_t n = 1; n <= max_extra_number; ++n) {
            const std::int32_t v = get_i32(rec(t), off_table + 4 * static_cast<std::size_t>(n));
            // A slot holds 0 or its own number, and the number must exist in this game: with a top
            // of 12, a file with 14 ticked is refused.
            if (v != 0 && (v != n || n > top)) {
                notify("条件文件的号码表不对，文件不能载入。");
                return false;
            }
            if (v == 0) continue;
            if (t == 0) c.candidates[static_cast<std::size_t>(n)] = true;
            else {
                c.dan[static_cast<std::size_t>(n)] = true;
                ++dan;
            }
        }
    }
    // secondary_pairs makes no pair from more than two dan numbers, so such a file is turned away.
    if (dan > 2) {
        notify("条件文件的胆码多于2个，文件不能载入。");
        return false;
    }
    for (std::size_t l = 0; l < 5; ++l) {
        const std::string_view r = rec(2 + l);
        c.listed[l].on = get_i32(r, off_flag) != 0;
        if (!c.listed[l].on) continue;
        c.listed[l].tolerant = get_i32(r, off_tolerant) != 0;
        if (!values_fit(r)) {
            notify("条件文件的取值个数超过2001个，文件不能载入。");
            return false;
        }
        c.lists[l] = get_values(r);
    }
    c.total_on = get_i32(rec(7), off_flag) != 0;
    c.total_from = get_i32(rec(7), off_item);
    c.total_to = get_i32(rec(7), off_to);
    std::vector<tselfzbnode> rows;
    if (!read_custom(bytes, 8, rows)) return false;
    // Handed over only now, when the custom rows have been read as well.
    out = std::move(c);
    store_custom(custom, rows);
    return true;
}

// A tolerant row named 和值 with the values 1 and 2 reads “和值  容错  取值：1 2 ”. The code stands in for
// an empty name.
std::string loaded_custom_line(const tselfzbnode& r) {
    std::string s = r.name.empty() ? r.code : r.name;
    if (r.tolerant != 0) s += "  容错";
    s += "  取值：";
    for (std::int32_t v : r.allowed()) s += std::to_string(v) + " ";
    return s;
}

// The numbers 3 and 11 become “03 11 ” with a carriage return and a line feed; decode_number_lines
// accepts this form.
std::string encode_number_lines(std::span<const std::vector<std::uint8_t>> lines) {
    std::string s;
    for (const auto& l : lines) s += two_digit_line(l) + "\r\n";
    return s;
}

// lo and hi give the range for each position of a line, so main and extra numbers can differ; both
// need at least per_line entries, and hi must stay within 255 for the stored bytes.
bool decode_number_lines(std::string_view text, std::int32_t per_line, std::span<const std::int32_t> lo,
                         std::span<const std::int32_t> hi, std::int32_t max_lines,
                         std::vector<std::vector<std::uint8_t>>& out) {
    std::vector<std::vector<std::uint8_t>> lines;
    std::size_t start = 0;
    std::int32_t line_no = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++line_no;
        // Blank lines are skipped but still counted, so the line number in a message matches the
        // file.
        if (trimmed_text(line).empty()) continue;
        std::vector<std::uint8_t> numbers;
        std::size_t at = 0;
        // Reading stops after per_line numbers, and whatever follows them in the line is ignored.
        while (static_cast<std::int32_t>(numbers.size()) < per_line) {
            while (at < line.size() && (line[at] == ' ' || line[at] == '\t' || line[at] == '\r')) ++at;
            std::int32_t v = -1;
            const auto [p, ec] = std::from_chars(line.data() + at, line.data() + line.size(), v);
            const std::size_t k = numbers.size();
            // At the end of a short line from_chars finds no digits, so too few numbers and a
            // number out of range share this refusal.
            if (ec != std::errc{} || v < lo[k] || v > hi[k]) {
                notify("第" + std::to_string(line_no) + "行的号码不足" + std::to_string(per_line) +
                       "个或超出范围，文件不能载入。");
                return false;
            }
            at = static_cast<std::size_t>(p - line.data());
            numbers.push_back(static_cast<std::uint8_t>(v));
        }
        // Tested before adding, so a file with exactly max_lines lines is accepted.
        if (static_cast<std::int32_t>(lines.size()) >= max_lines) {
            notify("文件的组号超过" + std::to_string(max_lines) + "注，文件不能载入。");
            return false;
        }
        lines.push_back(std::move(numbers));
    }
    // out is replaced only when the whole text was read; a refusal leaves it unchanged.
    out = std::move(lines);
    return true;
}

std::string print_file_path() {
    // One folder per running program: two instances never print over each other.
    return run_temp_folder() + "temppadnote.txt";
}

}  // namespace luvaro
