/*
 * Draws random weighted-sum formulas over one indicator and keeps those that meet the accuracy and
 * wrong-run settings. The constructor checks the settings and, when judging, prepares look-back
 * columns, draw texts and, if it is small enough, a lookup table of found values. After that, step
 * draws coefficients and hands them to offer, which has passes compute the values, mark the wrong
 * issues and apply the limits. A kept candidate's wrong marks are added to the per-issue totals,
 * so each acceptance changes what the scheme limits see for the next candidate. The free functions
 * near the top decide right or wrong for a single value.
 */
#include "dankill/dankill_search.h"

#include <algorithm>

#include "dankill/dankill_kernels.h"
#include "data/data_globals.h"
#include "indicators/formula_columns.h"
#include "indicators/formula_compiler.h"
#include "indicators/indicator_globals.h"
#include "indicators/ranking_routines.h"
#include "platform/errors.h"

namespace luvaro {

// The last coefficient is the constant, the ones before it weigh ref 1, 2 and so on. With code
// z_hw, coefficients 3, 7, 5 and range 1..10 the text is ((3*ref(z_hw,1))+(7*ref(z_hw,2))+5)%10+1.
// An empty list gives a constant 0 inside the brackets.
std::string search_formula_text(std::string_view code, const std::vector<std::int32_t>& coefficients, std::int32_t lo,
                                std::int32_t hi) {
    std::string f = "(";
    const std::size_t n = coefficients.empty() ? 0 : coefficients.size() - 1;
    for (std::size_t k = 1; k <= n; ++k) {
        f += '(';
        f += std::to_string(coefficients[k - 1]);
        f += "*ref(";
        f += code;
        f += ',';
        f += std::to_string(k);
        f += "))+";
    }
    f += std::to_string(coefficients.empty() ? 0 : coefficients.back());
    f += ")%";
    // Widened to 64 bits because hi - lo can exceed 32 bits for extreme ranges.
    f += std::to_string(static_cast<std::int64_t>(hi) - lo + 1);
    f += '+';
    f += std::to_string(lo);
    return f;
}

namespace {

// The dan panels are right where the value was drawn, the kill panels where it was not.
bool right_when_found(panel_kind panel, bool found) {
    return panel == panel_kind::fqtd || panel == panel_kind::hmtd ? found : !found;
}

}  // namespace

bool panel_value_right(panel_kind panel, std::int32_t value, std::string_view draw_text) {
    return right_when_found(panel, value_in_draw_text(panel, value, draw_text));
}

std::string panel_draw_text(panel_kind panel, std::int32_t record) {
    return draw_text_of(panel, working_draw_data.Record(record));
}

bool base_value_right(int base_type, std::int32_t value, std::int32_t record) {
    ensure_group_tables();
    const std::optional<std::int32_t> named = named_number(base_type, value);
    // A value that names no number counts as wrong here, whereas passes leaves out values its
    // panel does not judge.
    if (!named) return false;
    std::int32_t actual = draw_number(working_draw_data.Record(record));
    // For the group types digit order must not matter, so the draw is sorted before it is
    // compared.
    if (base_type != 0) actual = sort_number_digits(actual, position_count);
    return *named == actual;
}

bool pair_value_right(std::int32_t value, std::int32_t record) {
    // A value outside 0..99 is no pair code and counts as right; the short circuit then skips
    // reading the record.
    return value < 0 || value > 99 || !number_contains_pair(value, draw_number(working_draw_data.Record(record)));
}

namespace {

// The found-table stays within this many cells; beyond, values are looked up
// in the draw text.
constexpr std::int64_t max_found_cells = 16 << 20;

}  // namespace

scheme_search::scheme_search(scheme_search_settings settings, std::uint32_t seed)
    : settings_(std::move(settings)), gen_(seed) {
    scheme_search_settings& s = settings_;
    if (s.lookback < 0 || s.lookback > 100) throw error("回溯期数应为0到100之间的整数!");
    if (s.hi < s.lo) throw error("取值范围的下限不能大于上限!");
    if (s.wanted < 1) throw error("要生成的公式个数至少为1!");
    // The sums are checked where they are made; the range itself must fit the language.
    if (static_cast<std::int64_t>(s.hi) - s.lo + 1 > INT32_MAX) throw error("取值范围过大!");
    // The indicator is compiled before the judge test, so a bad one is refused even when formulas
    // are kept unjudged or the look-back is 0.
    const formula_handle probe = formula_compiler.Compile("ref(" + s.code + ",1)");
    if (s.code.empty() || !probe) throw error("指标有误");
    // Without judging, the columns, texts and per-issue vectors stay empty; offer does not touch
    // them in that mode.
    if (!s.judge) return;

    const std::int32_t real = real_record_count();
    // Records count from 1 and the last one judged must be real. At least one issue is required,
    // so n below is not zero.
    if (s.issues < 1 || s.first_record < 1 || s.first_record + s.issues - 1 > real)
        throw error("搜索范围内没有可以判断的期数，无法计算准确率!");
    const std::int32_t first = s.first_record;
    const std::int32_t last = s.first_record + s.issues - 1;
    for (std::int32_t k = 1; k <= s.lookback; ++k) {
        const formula_handle f = formula_compiler.Compile("ref(" + s.code + "," + std::to_string(k) + ")");
        if (!f) throw error("指标有误");
        try {
            columns_.push_back(evaluate_column(*f, first, last));
        } catch (const std::exception& e) {
            throw error(std::string("指标有误:") + e.what());
        }
    }
    const auto n = static_cast<std::size_t>(s.issues);
    draw_texts_.reserve(n);
    for (std::int32_t r = first; r <= last; ++r) draw_texts_.push_back(panel_draw_text(s.panel, r));
    // A candidate's value lies in lo-(width-1)..hi (a negative sum keeps its sign).
    const std::int64_t width = static_cast<std::int64_t>(s.hi) - s.lo + 1;
    // For the range 1..10 the width is 10, the remainder lies in -9..9 and the value in -8..10,
    // which makes 19 cells per issue.
    const std::int64_t span = 2 * width - 1;
    // If the table would be too large or its lowest value does not fit 32 bits, found_span_ stays
    // 0 and right_at searches the draw text instead.
    if (span * static_cast<std::int64_t>(n) <= max_found_cells && s.lo - (width - 1) >= INT32_MIN) {
        found_lo_ = static_cast<std::int32_t>(s.lo - (width - 1));
        found_span_ = static_cast<std::int32_t>(span);
        found_.assign(static_cast<std::size_t>(span) * n, 0);
        // The 64-bit counter lets the loop end even when hi is the largest 32-bit value.
        for (std::int64_t v = found_lo_; v <= s.hi; ++v) {
            for (std::size_t j = 0; j < n; ++j)
                if (value_in_draw_text(s.panel, static_cast<std::int32_t>(v), draw_texts_[j]))
                    found_[j * static_cast<std::size_t>(span) + static_cast<std::size_t>(v - found_lo_)] = 1;
        }
    }
    kept_wrong_.assign(n, 0);
    // This size sets how many issues values_of computes, since it takes its count from the output
    // vector.
    values_.resize(n);
    wrong_.resize(n);
}

// Needs at least one coefficient and no more weights than columns; offer guarantees both through
// its size check. The width fits 32 bits because the constructor refused larger ranges.
bool scheme_search::values_of(const std::vector<std::int32_t>& coefficients, std::vector<std::int32_t>& out) const {
    const std::size_t n = out.size();
    const std::int32_t width = settings_.hi - settings_.lo + 1;
    const std::size_t look = coefficients.size() - 1;
    const std::int32_t r0 = coefficients.back();
    for (std::size_t j = 0; j < n; ++j) {
        // Left to right as the formula reads: ((r1*c1)+(r2*c2)+...)+r0, every step checked.
        std::int32_t sum = 0;
        for (std::size_t k = 0; k < look; ++k) {
            std::int32_t product = 0;
            if (__builtin_mul_overflow(coefficients[k], columns_[k][j], &product)) return false;
            if (k == 0) sum = product;
            else if (__builtin_add_overflow(sum, product, &sum)) return false;
        }
        if (look == 0) sum = r0;
        else if (__builtin_add_overflow(sum, r0, &sum)) return false;
        std::int32_t v = 0;
        // With weights 3 and 7, indicator values 4 and 6, constant 5 and range 1..10, the sum is
        // 59, the remainder 9 and the value 10.
        if (__builtin_add_overflow(sum % width, settings_.lo, &v)) return false;
        out[j] = v;
    }
    return true;
}

bool scheme_search::right_at(std::int32_t value, std::size_t issue) const {
    // A span of 0 means no table was built. Each issue owns one row of found_span_ cells, indexed
    // by the value's distance from found_lo_.
    if (found_span_ > 0 && value >= found_lo_ && value - found_lo_ < found_span_)
        return right_when_found(
            settings_.panel,
            found_[issue * static_cast<std::size_t>(found_span_) + static_cast<std::size_t>(value - found_lo_)] != 0);
    return panel_value_right(settings_.panel, value, draw_texts_[issue]);
}

// On success wrong_ holds this candidate's marks for offer to add up; out is filled only then.
bool scheme_search::passes(const std::vector<std::int32_t>& coefficients, kept_formula& out) {
    const scheme_search_settings& s = settings_;
    if (!values_of(coefficients, values_)) return false;
    const std::size_t n = values_.size();
    std::int32_t rights = 0;
    std::int32_t judged = 0;
    std::int32_t run = 0;
    std::int32_t longest = 0;
    for (std::size_t j = 0; j < n; ++j) {
        // a value that is no number of the game is neither right nor wrong, as on the panel
        if (!panel_judges_value(s.panel, values_[j])) {
            // The scratch still holds the previous candidate's mark, which would otherwise count
            // against the scheme limits. The current run is left alone, so wrong, unjudged, wrong
            // is a run of 2.
            wrong_[j] = 0;
            continue;
        }
        ++judged;
        const bool right = right_at(values_[j], j);
        wrong_[j] = right ? 0 : 1;
        if (right) {
            ++rights;
            run = 0;
        } else {
            longest = std::max(longest, ++run);
        }
    }
    if (s.formula_run_limit && longest > *s.formula_run_limit) return false;
    // Rejects a candidate with no judged issue and keeps the division below from dividing by zero.
    if (judged == 0) return false;
    // Unjudged issues are left out of the base: 100 issues with 20 unjudged and 72 right give 90
    // percent.
    const double accuracy = 100.0 * rights / static_cast<double>(judged);
    if (accuracy < s.target_low || accuracy > s.target_high) return false;

    // The scheme limits look at the formulas kept so far with this one, while
    // it is among the first formulas they apply to.
    const auto position = static_cast<std::int32_t>(kept_.size()) + 1;
    // A limit for 5 formulas is checked while 0 to 4 are kept; the sixth is free of it.
    const auto applies = [&](const std::optional<scheme_limit>& l) { return l && position <= l->formulas; };
    if (applies(s.wrong_per_issue_limit))
        for (std::size_t j = 0; j < n; ++j)
            if (kept_wrong_[j] + wrong_[j] > s.wrong_per_issue_limit->value) return false;
    // An issue is wrong for the scheme when at least one formula is wrong there. Totals of 1, 2,
    // 1, 0, 1, 1 give a longest run of 3 and a final run of 2. Further formulas can only lengthen
    // these runs, yet the minimum final run is already demanded of the first formula.
    if (applies(s.scheme_run_limit) || applies(s.last_run_at_least)) {
        std::int32_t scheme_run = 0;
        std::int32_t scheme_longest = 0;
        for (std::size_t j = 0; j < n; ++j) {
            if (kept_wrong_[j] + wrong_[j] > 0) scheme_longest = std::max(scheme_longest, ++scheme_run);
            else scheme_run = 0;
        }
        if (applies(s.scheme_run_limit) && scheme_longest > s.scheme_run_limit->value) return false;
        // scheme_run is now the run that reaches the last issue.
        if (applies(s.last_run_at_least) && scheme_run < s.last_run_at_least->value) return false;
    }
    out.rights = rights;
    out.longest_wrong_run = longest;
    return true;
}

// Rejected candidates count as tried too. The wanted number is not checked here, only in step, so
// direct calls can keep more.
bool scheme_search::offer(const std::vector<std::int32_t>& coefficients) {
    if (coefficients.size() != static_cast<std::size_t>(settings_.lookback) + 1) throw error("公式的系数个数不对!");
    ++tried_;
    kept_formula kept;
    if (settings_.judge) {
        if (!passes(coefficients, kept)) return false;
        // Must follow a successful passes directly, while wrong_ still belongs to this candidate.
        for (std::size_t j = 0; j < wrong_.size(); ++j) kept_wrong_[j] += wrong_[j];
    }
    kept.text = search_formula_text(settings_.code, coefficients, settings_.lo, settings_.hi);
    kept_.push_back(std::move(kept));
    return true;
}



// The generator carries on between calls, so a search can be run in batches. Repeated coefficients
// are not filtered out, and candidates rejected for overflow count towards the batch.
std::int64_t scheme_search::step(std::int64_t candidates) {
    std::uniform_int_distribution<int> weight(0, 99);
    std::vector<std::int32_t> coefficients(static_cast<std::size_t>(settings_.lookback) + 1);
    std::int64_t made = 0;
    while (made < candidates && !done()) {
        // r1..rn, then r0, drawn in the order the formula is written.
        for (std::int32_t& c : coefficients) c = weight(gen_);
        ++made;
        offer(coefficients);
    }
    return made;
}

}  // namespace luvaro
