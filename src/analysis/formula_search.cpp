/*
 * Searches for formulas by chance: it draws random coefficients for a weighted sum of an
 * indicator's earlier values and measures how often the result judges past draws rightly.
 * read_search_settings turns the typed texts into settings, prepare finds the record range and
 * fills the caches, and test_candidate runs one candidate over that range and sorts it by
 * accuracy. Quick mode computes values from a cached column, the other mode interprets the formula
 * text at each record. Both work on the shared working_draw_data, whose cursor is moved only while
 * a cursor_guard is held.
 */
#include "analysis/formula_search.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <system_error>

#include "data/data_globals.h"
#include "data/drawn_values.h"
#include "indicators/formula_columns.h"
#include "indicators/formula_compiler.h"
#include "indicators/indicator_catalogue.h"
#include "indicators/indicator_codes.h"
#include "indicators/indicator_globals.h"
#include "indicators/tgs.h"
#include "platform/checked_int.h"
#include "platform/errors.h"

namespace luvaro {
namespace {

// The order here is the order of the list offered. Size and entries must change together: a
// missing entry would be a null pointer, which formula_search_indicators would read as text.
constexpr std::array<const char*, 78> search_codes = {
    "z_num1",    "z_num2",     "z_num3",     "z_num4",     "z_num5",    "z_num6",    "z_pd",      "z_sd",
    "z_aver",    "z_dsgs",     "z_jsgs",     "z_zsgs",     "z_cmgs",    "z_wzgs",    "z_lmzs",    "z_nmzs",
    "z_ac",      "f_num1",     "z_hz",       "z_hw",       "z_wh",      "z_jshe",    "z_oshe",    "z_zshe",
    "z_hshe",    "z_dxqdshe",  "z_dxqxshe",  "z_dzxqdshe", "z_dzxqzshe", "z_dzxqxshe", "z_c3yshe", "z_c4yshe",
    "z_c5yshe",  "z_0lhe",     "z_1lhe",     "z_2lhe",     "z_num1zf",  "z_num2zf",  "z_num3zf",  "z_num4zf",
    "z_num5zf",  "z_hzzf",     "z_whzf",     "z_ylhzzf",   "f_num1zf",  "z_num1yl",  "z_num2yl",  "z_num3yl",
    "z_num4yl",  "z_num5yl",   "z_pdyl",     "z_sdyl",     "z_averyl",  "z_hzyl",    "z_hwyl",    "z_whyl",
    "z_ylhz",    "f_num1yl",   "xh21",       "xh32",       "xh43",      "xh54",      "xh31",      "xh42",
    "xh53",      "xh41",       "xh52",       "xh51",       "xc21",      "xc32",      "xc43",      "xc54",
    "xc31",      "xc42",       "xc53",      "xc41",        "xc52",      "xc51",
};

// The dialog calls the extra number 蓝码 throughout, where the catalogue
// says 副号一 and 蓝号.
std::string search_caption(std::string_view code) {
    if (code == "f_num1") return "蓝码";
    if (code == "f_num1zf") return "蓝码振幅";
    if (code == "f_num1yl") return "蓝码遗漏";
    // A code without a catalogue entry serves as its own caption.
    const catalogue_entry* e = find_catalogue_entry(code);
    return e == nullptr ? std::string(code) : catalogue_caption(code);
}

constexpr std::size_t item_code_width = 21;

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

// from_chars takes a minus but no plus, so a leading plus is skipped by hand. The number must fill
// the whole trimmed text and fit 32 bits: " +12 " gives 12, while "12a" and an empty text give
// nothing.
std::optional<std::int32_t> whole_number(std::string_view text) {
    const std::string_view t = trim(text);
    std::int32_t v = 0;
    const char* begin = t.data();
    const char* end = t.data() + t.size();
    if (!t.empty() && t.front() == '+') ++begin;
    const auto [stop, ec] = std::from_chars(begin, end, v);
    if (t.empty() || begin == end || ec != std::errc{} || stop != end) return std::nullopt;
    return v;
}

// from_chars also reads "inf" and "nan", which the finiteness test refuses. No plus sign is
// skipped here, so "+80" gives nothing.
std::optional<double> decimal_number(std::string_view text) {
    const std::string_view t = trim(text);
    double v = 0;
    const auto [stop, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (t.empty() || ec != std::errc{} || stop != t.data() + t.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// The issue of record r.
std::int32_t issue_at(std::int32_t r) { return working_draw_data.Record(r).fields[0]; }

// The values of a code at records first..last, as the interpreter reads the
// code: through the compiled formula where the code compiles, else record by
// record.
std::vector<std::int32_t> code_column(std::string_view code, std::int32_t first, std::int32_t last) {
    if (const formula_handle f = formula_compiler.Compile(code)) return evaluate_column(*f, first, last);
    cursor_guard keep(working_draw_data);
    std::vector<std::int32_t> out;
    // Clamped at 0, since a negative length turned into size_t would ask for an enormous
    // reservation.
    out.reserve(static_cast<std::size_t>(std::max(0, last - first + 1)));
    for (std::int32_t r = first; r <= last; ++r) {
        working_draw_data.SetRecNo(r);
        out.push_back(indicator_value(code));
    }
    return out;
}

// The custom indicator of 自定义杀 at records first..last: an interpreter
// formula after "[q]", else a formula of the compiled dialect, else (a code
// the compiler does not know) the interpreter.
std::vector<std::int32_t> custom_column(std::string_view code, std::int32_t first, std::int32_t last) {
    const bool interpreted = code.starts_with("[q]");
    if (!interpreted) {
        if (const formula_handle f = formula_compiler.Compile(code)) return evaluate_column(*f, first, last);
    }
    const std::string_view text = interpreted ? code.substr(3) : code;
    cursor_guard keep(working_draw_data);
    std::vector<std::int32_t> out;
    tgs interpreter;
    for (std::int32_t r = first; r <= last; ++r) {
        working_draw_data.SetRecNo(r);
        std::int32_t v = 0;
        // A failure at any single record gives up the whole column; prepare turns the error into
        // the message that stops the search.
        if (!interpreter.Evaluate(text, v)) throw error(interpreter.error_text());
        out.push_back(v);
    }
    return out;
}

}  // namespace

// ---------------------------------------------------------------- indicators

std::vector<search_indicator> formula_search_indicators() {
    std::vector<search_indicator> v;
    v.reserve(search_codes.size());
    for (const char* code : search_codes) {
        // a code the play way has no value for is nothing to search on
        const catalogue_entry* e = find_catalogue_entry(code);
        // Only a code the catalogue knows can be ruled out; one without an entry stays in the
        // list.
        if (e != nullptr && !catalogue_code_applies(*e, position_count, extra_count)) continue;
        v.push_back({code, search_caption(code)});
    }
    return v;
}

std::string indicator_item_text(const search_indicator& indicator) {
    std::string text = indicator.code;
    // At least one blank always follows the code, however long it is, because item_code finds the
    // end of the code by it. "z_hz" gets 17 blanks.
    text.append(indicator.code.size() < item_code_width ? item_code_width - indicator.code.size() : 1, ' ');
    return text + indicator.caption;
}

// Undoes indicator_item_text and also takes a bare code. An empty or blank item gives an empty
// code, which read_search_settings refuses.
std::string item_code(std::string_view item_text) {
    std::string_view t = item_text;
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    const std::size_t blank = t.find(' ');
    return std::string(blank == std::string_view::npos ? t : t.substr(0, blank));
}

// ---------------------------------------------------------------- panels

std::string_view panel_caption(judging_panel panel) {
    switch (panel) {
        case judging_panel::number_kill: return "不定位杀号";
        case judging_panel::extra_kill: return "蓝码杀号";
        case judging_panel::number_dan: return "不定位定胆";
        case judging_panel::extra_dan: return "副区定胆";
        case judging_panel::custom_kill: return "自定义杀";
        case judging_panel::none:
        case judging_panel::own_rule: break;
    }
    return "";
}

namespace {

// The zone a number panel judges.
std::optional<number_zone> zone_of(judging_panel panel) {
    // Having a zone decides two things elsewhere: prepare caches draw texts for such a panel, and
    // test_candidate leaves out values that are not judged in the zone.
    switch (panel) {
        case judging_panel::number_kill:
        case judging_panel::number_dan: return number_zone::main;
        case judging_panel::extra_kill:
        case judging_panel::extra_dan: return number_zone::extra;
        default: return std::nullopt;
    }
}

}  // namespace

std::string judged_draw_text(judging_panel panel, const draw_record& rec) {
    const std::optional<number_zone> zone = zone_of(panel);
    return zone ? zone_draw_text(*zone, rec) : std::string();
}

// A kill is right when the value was not drawn, a dan when it was: if 7 is among the main numbers
// drawn, 7 is wrong for number_kill and right for number_dan. An own_rule panel gives false here,
// as test_candidate asks the rule's own function instead.
bool judge_draw(judging_panel panel, std::int32_t value, std::string_view draw_text, std::int32_t custom_value) {
    switch (panel) {
        case judging_panel::number_kill: return !value_in_zone_text(number_zone::main, value, draw_text);
        case judging_panel::extra_kill: return !value_in_zone_text(number_zone::extra, value, draw_text);
        case judging_panel::number_dan: return value_in_zone_text(number_zone::main, value, draw_text);
        case judging_panel::extra_dan: return value_in_zone_text(number_zone::extra, value, draw_text);
        case judging_panel::custom_kill: return value != custom_value;
        case judging_panel::none:
        case judging_panel::own_rule: break;
    }
    return false;
}

// ---------------------------------------------------------------- candidates

coefficient_source seeded_coefficients(std::uint64_t seed) {
    // The engine is shared because std::function may be copied: every copy goes on with the same
    // sequence rather than replaying it. Coefficients run from 0 to 99, both included.
    auto engine = std::make_shared<std::mt19937_64>(seed);
    return [engine] { return std::uniform_int_distribution<std::int32_t>(0, 99)(*engine); };
}

// With code z_hz, n = 2, range 0..9 and drawn numbers 3, 5, 7 the text is
// "((3*[-1]z_hz)+(5*[-2]z_hz)+7)%10+0". With n = 0 only the constant is left, as in "(7)%10+0".
formula_candidate MakeFormula(std::string_view code, std::int32_t n, std::int32_t lo, std::int32_t hi,
                              const coefficient_source& next) {
    if (n < 0) throw range_error("回溯期数不能小于0");
    if (hi < lo) throw range_error("取值范围的下限不能大于上限");
    formula_candidate c;
    c.coefficients.reserve(static_cast<std::size_t>(n) + 1);
    // Takes n + 1 numbers from the source: one for each offset 1..n, then the constant term, which
    // quick_value also expects at the back.
    for (std::int32_t i = 0; i <= n; ++i) c.coefficients.push_back(next());
    std::string& t = c.text;
    t.push_back('(');
    for (std::int32_t i = 1; i <= n; ++i) {
        t.push_back('(');
        t.append(std::to_string(c.coefficients[static_cast<std::size_t>(i - 1)]));
        t.append("*[-");
        t.append(std::to_string(i));
        t.push_back(']');
        t.append(code);
        t.append(")+");
    }
    // Widened first, since hi - lo + 1 can pass the 32-bit limit, as for 0..2147483647.
    const std::int64_t width = static_cast<std::int64_t>(hi) - lo + 1;
    t.append(std::to_string(c.coefficients.back()));
    t.append(")%");
    t.append(std::to_string(width));
    t.push_back('+');
    t.append(std::to_string(lo));
    return c;
}

// ---------------------------------------------------------------- the search

bool is_searchable_issue(std::int32_t issue) { return issue < candidate_issue; }

std::vector<std::int32_t> searchable_issues() {
    std::vector<std::int32_t> issues;
    const std::int32_t count = working_draw_data.RecordCount();
    issues.reserve(static_cast<std::size_t>(count));
    for (std::int32_t r = 1; r <= count; ++r)
        if (is_searchable_issue(issue_at(r))) issues.push_back(issue_at(r));
    return issues;
}

// Checks the fields in a fixed order and returns at the first fault with its message and the field
// to blame. out.settings is filled only at the end, so a refused reading never carries half-read
// settings.
settings_reading read_search_settings(const formula_search_texts& texts, const judging_rule& rule) {
    settings_reading out;
    formula_search_settings s;
    s.code = item_code(texts.indicator_item);
    if (s.code.empty()) {
        out.message = "请选择公式所用指标。";
        out.fault = search_text::indicator_item;
        return out;
    }
    const auto n = whole_number(texts.lookback);
    if (!n || *n < 0 || *n > max_lookback) {
        out.message = "回溯期数必须是0到" + std::to_string(max_lookback) + "之间的整数。";
        out.fault = search_text::lookback;
        return out;
    }
    const auto lo = whole_number(texts.low);
    // The largest 32-bit value is refused as upper bound because quick_value computes high - low +
    // 1 in 32 bits, which would overflow with a lower bound of 0.
    const auto hi = whole_number(texts.high);
    // the interpreter reads "+-1" as a fault, so the lower bound stays non-negative
    if (!lo || !hi || *lo < 0 || *hi < *lo || *hi == std::numeric_limits<std::int32_t>::max()) {
        out.message = "取值范围必须是两个不小于0的整数，前一个不大于后一个。";
        // Two readable bounds in the wrong order are blamed on the upper one.
        out.fault = !lo || *lo < 0 ? search_text::low : search_text::high;
        return out;
    }
    const auto tlo = decimal_number(texts.target_low);
    const auto thi = decimal_number(texts.target_high);
    if (!tlo || !thi || *thi < *tlo) {
        out.message = "目标准确率必须是两个数，前一个不大于后一个。";
        out.fault = !tlo ? search_text::target_low : search_text::target_high;
        return out;
    }
    // An end issue before the start issue passes here; prepare reports it once locate_range has
    // found an empty range.
    const auto first = whole_number(texts.first_issue);
    const auto last = whole_number(texts.last_issue);
    if (!first || !last) {
        out.message = "请选择搜索范围的起止期号。";
        out.fault = !first ? search_text::first_issue : search_text::last_issue;
        return out;
    }
    // The limit's text is read only when the limit is switched on, so whatever stands in the field
    // otherwise cannot cause a refusal.
    if (texts.limit_wrong_runs) {
        const auto limit = whole_number(texts.wrong_run_limit);
        if (!limit || *limit < 0) {
            out.message = "允许最大连错必须是不小于0的整数。";
            out.fault = search_text::wrong_run_limit;
            return out;
        }
        s.wrong_run_limit = *limit;
    }
    s.lookback = *n;
    s.low = *lo;
    s.high = *hi;
    s.target_low = *tlo;
    s.target_high = *thi;
    s.first_issue = *first;
    s.last_issue = *last;
    s.quick = texts.quick;
    s.rule = rule;
    out.settings = std::move(s);
    return out;
}

// Nothing is evaluated here; the first test or value request calls prepare, so a bad range or
// formula shows up only then.
formula_search::formula_search(formula_search_settings settings, coefficient_source next)
    : settings_(std::move(settings)), next_(std::move(next)) {}

// The indicator column is built only in quick mode. Without the reset, switching quick on after a
// prepared slow run would let quick_value index an empty column.
void formula_search::set_quick(bool quick) {
    if (quick == settings_.quick) return;
    settings_.quick = quick;
    prepared_ = false;  // the indicator's column is evaluated when it is first needed
}

// The start issue must exist exactly, but the end issue need not: with issues 101, 102, 104 and
// the range 101..103, the last record is that of 102. The scan stops at the first issue past the
// end, so it counts on records in ascending issue order.
std::optional<formula_search::record_range> formula_search::locate_range() const {
    const std::int32_t count = working_draw_data.RecordCount();
    std::int32_t first = 0;
    for (std::int32_t r = 1; r <= count; ++r) {
        if (issue_at(r) == settings_.first_issue && is_searchable_issue(issue_at(r))) {
            first = r;
            break;
        }
    }
    if (first == 0) return std::nullopt;
    // Starting one before first makes the range empty when not even the first record qualifies,
    // which prepare tests for.
    std::int32_t last = first - 1;
    for (std::int32_t r = first; r <= count; ++r) {
        const std::int32_t issue = issue_at(r);
        if (issue > settings_.last_issue || !is_searchable_issue(issue)) break;
        last = r;
    }
    return record_range{first, last};
}

// Gives nothing when the caches are ready, else the message that stops the search. The caches are
// kept while the record count and the last record's issue stay the same, so testing many
// candidates evaluates the columns once.
std::optional<std::string> formula_search::prepare() {
    const std::int32_t count = working_draw_data.RecordCount();
    const std::int32_t last_issue = count > 0 ? issue_at(count) : 0;
    if (prepared_ && prepared_count_ == count && prepared_last_issue_ == last_issue) return std::nullopt;
    // Cleared before the work starts, so that after any failure below the next call tries again
    // from the beginning.
    prepared_ = false;
    indicator_column_.clear();
    custom_column_.clear();
    draw_texts_.clear();
    range_ = locate_range();
    if (!range_) return "起始期号" + std::to_string(settings_.first_issue) + "不在开奖数据中，无法计算准确率，搜索停止。";
    if (range_->last < range_->first) return "搜索范围内没有可以判断的期数，无法计算准确率，搜索停止。";
    if (settings_.rule.panel == judging_panel::none ||
        (settings_.rule.panel == judging_panel::own_rule && !settings_.rule.judge))
        return "当前面板不能判断公式的对错，无法计算准确率，搜索停止。";
    try {
        if (settings_.quick) {
            // The column begins lookback records early, because the first judged record already
            // reads that far back. For first = 10 and lookback = 3 it starts at record 7, for
            // first = 2 at record 1.
            column_first_ = std::max(1, range_->first - settings_.lookback);
            indicator_column_ = code_column(settings_.code, column_first_, range_->last);
        }
        if (settings_.rule.panel == judging_panel::custom_kill)
            custom_column_ = custom_column(settings_.rule.custom_code, range_->first, range_->last);
        // One text for each record of the range, built once here because every candidate is judged
        // against the same draws.
        if (zone_of(settings_.rule.panel)) {
            draw_texts_.reserve(static_cast<std::size_t>(range_->last - range_->first + 1));
            for (std::int32_t r = range_->first; r <= range_->last; ++r)
                draw_texts_.push_back(judged_draw_text(settings_.rule.panel, working_draw_data.Record(r)));
        }
    } catch (const error& e) {
        return std::string("公式有误:") + e.what();
    }
    prepared_ = true;
    prepared_count_ = count;
    prepared_last_issue_ = last_issue;
    return std::nullopt;
}

// Needs prepare to have run in quick mode. Only the coefficients are read, not the text. With 3,
// 5, 7, range 0..9 and the values 12 and 8 one and two records back: 36 + 40 + 7 = 83, 83 % 10 =
// 3, plus 0 gives 3.
std::int32_t formula_search::quick_value(const formula_candidate& candidate, std::int32_t record) const {
    // An offset before the first draw reads the first draw, as the
    // interpreter's clamped cursor does; the sum is built in the
    // interpreter's order so that an overflow raises where it raises.
    const auto n = static_cast<std::int32_t>(candidate.coefficients.size()) - 1;
    std::int32_t sum = 0;
    for (std::int32_t i = 1; i <= n; ++i) {
        const std::int32_t at = std::max(1, record - i);
        // The index stays inside the column only while the candidate has no more offsets than
        // settings_.lookback, from which column_first_ was derived.
        const std::int32_t v = indicator_column_[static_cast<std::size_t>(at - column_first_)];
        sum = checked_add(sum, checked_mul(candidate.coefficients[static_cast<std::size_t>(i - 1)], v));
    }
    sum = checked_add(sum, candidate.coefficients.back());
    const std::int32_t width = settings_.high - settings_.low + 1;
    return checked_add(checked_mod(sum, width), settings_.low);
}

// One value for each record of the range, including those test_candidate leaves unjudged. Failures
// are thrown here, where test_candidate reports them in its outcome.
std::vector<std::int32_t> formula_search::candidate_values(const formula_candidate& candidate) {
    if (const auto message = prepare()) throw error(*message);
    std::vector<std::int32_t> values;
    cursor_guard keep(working_draw_data);
    tgs interpreter;
    for (std::int32_t r = range_->first; r <= range_->last; ++r) {
        if (settings_.quick) {
            values.push_back(quick_value(candidate, r));
        } else {
            working_draw_data.SetRecNo(r);
            std::int32_t v = 0;
            if (!interpreter.Evaluate(candidate.text, v)) throw error(interpreter.error_text());
            values.push_back(v);
        }
    }
    return values;
}

// Draws the coefficients before the search is prepared, so the source moves on by lookback + 1
// numbers even when the outcome is stopped.
candidate_outcome formula_search::test_next_candidate() {
    return test_candidate(MakeFormula(settings_.code, settings_.lookback, settings_.low, settings_.high, next_));
}

// Ends as stopped when prepare fails, formula_error when a value cannot be computed, dropped when
// too many wrong draws follow each other, and otherwise found or missed by accuracy. Only those
// that reach the accuracy step set accuracy.
candidate_outcome formula_search::test_candidate(const formula_candidate& candidate) {
    candidate_outcome out;
    out.formula = candidate.text;
    if (const auto message = prepare()) {
        out.result = candidate_outcome::kind::stopped;
        out.message = *message;
        return out;
    }
    cursor_guard keep(working_draw_data);
    tgs interpreter;
    std::int32_t run = 0;
    for (std::int32_t r = range_->first; r <= range_->last; ++r) {
        std::int32_t value = 0;
        try {
            if (settings_.quick) {
                value = quick_value(candidate, r);
            } else {
                working_draw_data.SetRecNo(r);
                if (!interpreter.Evaluate(candidate.text, value)) {
                    out.result = candidate_outcome::kind::formula_error;
                    out.message = "公式有误:" + interpreter.error_text();
                    return out;
                }
            }
        } catch (const error& e) {
            out.result = candidate_outcome::kind::formula_error;
            out.message = std::string("公式有误:") + e.what();
            return out;
        }
        // a value that is no number of the game is not judged, as on the panel
        if (const std::optional<number_zone> zone = zone_of(settings_.rule.panel);
            zone && !value_judged_in_zone(*zone, value))
            continue;
        // Both caches begin at range_->first, so one index serves them. An empty cache means the
        // panel does not use it, and a neutral value is passed instead.
        const auto at = static_cast<std::size_t>(r - range_->first);
        const std::int32_t custom = custom_column_.empty() ? 0 : custom_column_[at];
        const std::string_view draw_text = draw_texts_.empty() ? std::string_view() : std::string_view(draw_texts_[at]);
        const bool right = settings_.rule.panel == judging_panel::own_rule
                               ? settings_.rule.judge(value, r)
                               : judge_draw(settings_.rule.panel, value, draw_text, custom);
        // Right, wrong, wrong, right, wrong gives 2 right of 5 and a longest wrong run of 2. A
        // draw skipped as not judged neither lengthens nor breaks a run, and is not in the total.
        if (right) {
            ++out.right;
            run = 0;
        } else {
            ++run;
            out.longest_wrong_run = std::max(out.longest_wrong_run, run);
            // The limit itself is still allowed: with 2 the third wrong draw in a row drops the
            // candidate, with 0 the first one does. Returning here leaves that draw out of total.
            if (settings_.wrong_run_limit && out.longest_wrong_run > *settings_.wrong_run_limit) {
                out.result = candidate_outcome::kind::dropped;
                return out;
            }
        }
        ++out.total;
    }
    // Must come before the division below, which would otherwise be 0 by 0.
    if (out.total == 0) {
        // every value of the candidate lay outside the game's numbers: it judged nothing
        out.result = candidate_outcome::kind::missed;
        return out;
    }
    out.accuracy = static_cast<double>(out.right) * 100.0 / static_cast<double>(out.total);
    // Both bounds count as hits, and the unrounded accuracy is compared: 2 right of 3 is
    // 66.666..., below a lower target of 66.67 although accuracy_text shows 66.67.
    const bool hit = *out.accuracy >= settings_.target_low && *out.accuracy <= settings_.target_high;
    out.result = hit ? candidate_outcome::kind::found : candidate_outcome::kind::missed;
    return out;
}

// to_chars writes a point whatever the locale, which the trimming below depends on. A number that
// does not fit the buffer gives an empty text.
std::string accuracy_text(double accuracy) {
    std::array<char, 64> buffer{};
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), accuracy,
                                         std::chars_format::fixed, 2);
    if (ec != std::errc{}) return {};
    std::string text(buffer.data(), end);
    // "80.00" reads 80, "12.50" 12.5
    while (text.find('.') != std::string::npos && (text.back() == '0' || text.back() == '.')) {
        // Once the point is removed the trimming ends, so zeros of the whole part survive:
        // "100.00" becomes 100, not 1.
        const bool point = text.back() == '.';
        text.pop_back();
        if (point) break;
    }
    return text;
}

}  // namespace luvaro
