/*
 * Searches at random for plan formulas that do well on past draws. SearchFormulas derives the size
 * and number of parts of a formula from the plan type, then loops: RandomFormula writes a text,
 * judge_formula replays it through RunPlan and turns the result into a row, and within_limits
 * decides whether the row is kept. The limits come from read_search_limits, which turns the typed
 * boxes into numbers or into one fault naming the box. The kept rows then feed the statistics,
 * history and sorting functions. Apart from the engine behind clock_seeded_uniform, nothing here
 * keeps state between calls.
 */
#include "forecast/plan_search.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <random>

#include "platform/errors.h"
#include "platform/typed_number.h"

namespace luvaro {

// pick_expression turns a random draw into a position in this table, so reordering or resizing it
// changes which formulas a fixed uniform source produces.
const std::array<std::string_view, 67> search_expressions = {
    "z_num1",    "z_num2",    "z_num3",    "z_dxhm",         "z_zxhm",    "z_pd",      "z_sd",      "z_aver",
    "z_zds",     "z_zxs",     "z_zjs",     "z_dsgs",         "z_jsgs",    "z_zsgs",    "z_ymgs",    "z_twycgs",
    "z_szycgs",  "z_wzgs",    "z_dds",     "z_ac",           "z_c3ys",    "z_c4ys",    "z_c6ys",    "z_c7ys",
    "z_c8ys",    "z_c9ys",    "z_dxmj",    "z_zxmj",         "z_zdjj",    "z_zxjj",    "z_jhlx",    "z_ohlx",
    "z_zhlx",    "z_hhlx",    "z_xlgs",    "z_zxlgs",        "z_yxlgs",   "z_hw+z_kd", "abs(z_hw-z_kd)", "z_hz",
    "z_js",      "z_wjh",     "z_fwjh",    "z_jwh",          "z_jshe",    "z_oshe",    "z_zshe",    "z_hshe",
    "z_dxqdshe", "z_dxqxshe", "z_dzxqdshe", "z_dzxqzshe",    "z_dzxqxshe", "z_c3yshe", "z_c4yshe",  "z_c5yshe",
    "z_0lhe",    "z_1lhe",    "z_2lhe",    "z_xjhe",         "z_djhe",    "z_xohe",    "z_dohe",    "z_xzhe",
    "z_dzhe",    "z_xhhe",    "z_dhhe",
};

// The engine sits behind a shared_ptr because std::function copies its target: copies of the
// source then continue one sequence instead of each repeating it. They also share the engine
// without a lock, so copies must not be called from two threads at once.
uniform_source clock_seeded_uniform() {
    auto engine = std::make_shared<std::mt19937_64>(
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    return [engine] { return std::uniform_real_distribution<double>(0.0, 1.0)(*engine); };
}

namespace {

// Scales a draw to an index: 0.5 * 67 = 33.5 gives 33, "z_hhlx". The min keeps the index inside
// the table even if a source returns exactly 1.0. The brackets are needed because entries such as
// z_hw+z_kd are sums and would otherwise bind wrongly to the * or / that follows.
std::string pick_expression(const uniform_source& u) {
    const auto i = std::min<std::size_t>(static_cast<std::size_t>(u() * search_expressions.size()), search_expressions.size() - 1);
    std::string t = "(";
    t += search_expressions[i];
    t += ')';
    return t;
}
std::string pick(const uniform_source& u, const char* a, const char* b) { return u() < 0.5 ? a : b; }
std::string real(const uniform_source& u) { return general_format(u() * 1000.0); }

}  // namespace

std::string RandomFormula(std::int32_t range, std::int32_t parts, const uniform_source& uniform) {
    // Rounds up to one formula for every ten candidates: a range of 25 gives (25 + 9) / 10 = 3.
    // The max keeps at least one formula for a range of zero.
    const std::int32_t per_part = std::max(1, (range + 9) / 10);
    std::string text;
    for (std::int32_t p = 0; p < parts; ++p) {
        if (p > 0) text += "~";
        for (std::int32_t f = 0; f < per_part; ++f) {
            if (f > 0) text += "$";
            // ref(X o Y,1): X = (T1 p T2), Ti = (e) m r, Y = ((e) p r)
            text += "ref((";
            // Each formula takes eleven draws, one per statement. Joining the calls in a single +
            // expression would leave their order to the compiler, and a fixed uniform source would
            // no longer give the same text everywhere.
            text += pick_expression(uniform);
            text += pick(uniform, "*", "/");
            text += real(uniform);
            text += pick(uniform, "+", "-");
            text += pick_expression(uniform);
            text += pick(uniform, "*", "/");
            text += real(uniform);
            text += ')';
            text += pick(uniform, "*", "/");
            text += '(';
            text += pick_expression(uniform);
            text += pick(uniform, "+", "-");
            text += real(uniform);
            text += "),1)";
        }
    }
    return text;
}

std::int32_t search_parts(plan_kind kind) {
    switch (kind) {
        case plan_kind::direct_compound: return 3;
        case plan_kind::first_two:
        case plan_kind::last_two:
        case plan_kind::first_last: return 2;
        default: return 1;
    }
}

// The settings are taken by value, so the formula and the shorten flag set here never reach the
// caller's copy, which SearchFormulas reuses for every try.
std::optional<search_row> judge_formula(plan_run_settings settings, const std::string& formula) {
    settings.formula = formula;
    settings.shorten = false;
    const plan_run_result r = RunPlan(settings);
    // A replay without a completed plan has no accuracy.
    if (!r.computed || !r.message.empty() || r.stopped || r.plans == 0) return std::nullopt;
    search_row row;
    row.formula = formula;
    // The accuracy is read back from the text of the rate rather than divided again, so the limits
    // are compared with the rounded figure. The check for zero plans above has to come first.
    row.accuracy = std::stod(accuracy_rate_text(r.plans, r.errors));
    row.plans = r.plans;
    row.errors = r.errors;
    row.remaining = r.remaining;
    row.longest_miss = r.longest_miss_run;
    row.miss_run = r.miss_run;
    row.longest_hit = r.longest_hit_run;
    row.hit_run = r.hit_run;
    row.plan = r.running_plan;
    return row;
}

// Both ends of a range are inclusive, and a limit that is not set lets every row pass. With
// hit_run set to {0, 1}, a row with a current run of 1 passes and one with 2 does not.
bool within_limits(const search_row& row, const search_limits& l) {
    auto in = [](std::int32_t v, const std::optional<std::pair<std::int32_t, std::int32_t>>& range) {
        return !range || (range->first <= v && v <= range->second);
    };
    return l.accuracy_from <= row.accuracy && row.accuracy <= l.accuracy_to &&
           (!l.longest_miss_max || row.longest_miss <= *l.longest_miss_max) && in(row.miss_run, l.miss_run) &&
           in(row.hit_run, l.hit_run) && in(row.remaining, l.remaining);
}

plan_search_outcome SearchFormulas(const plan_run_settings& settings, const search_limits& limits, std::int32_t wanted,
                              const uniform_source& uniform, const std::function<bool(std::int64_t, std::size_t)>& go_on) {
    plan_search_outcome out;
    candidate_range range;
    try {
        // An item whose range is refused ends the search before the first try: the outcome carries
        // the message, no rows and a try count of 0.
        range = CandidateRange(settings.type);
    } catch (const error& e) {
        out.message = e.what();
        return out;
    }
    const std::int32_t parts = search_parts(plan_kind_of(settings.type));
    // The loop ends only when enough rows are found or go_on returns false. With an empty go_on
    // and limits that no formula meets it keeps running, so an interactive caller has to pass one.
    // A wanted count of 0 or less returns at once without asking.
    while (static_cast<std::int32_t>(out.rows.size()) < wanted) {
        if (go_on && !go_on(out.tries, out.rows.size())) {
            // Stopping keeps the rows accepted so far; only the flag tells this outcome from a
            // full one.
            out.stopped = true;
            break;
        }
        ++out.tries;
        // A formula that fails to run or misses the limits still counts as a try, since the
        // counter was raised before it was judged.
        const std::string formula = RandomFormula(range.count(), parts, uniform);
        std::optional<search_row> row = judge_formula(settings, formula);
        if (row && within_limits(*row, limits)) out.rows.push_back(std::move(*row));
    }
    return out;
}

// Counts characters, not numbers: a plan text "12 05" adds one each to 1, 2, 0 and 5. Separators
// and other text are passed over.
std::vector<std::string> search_statistics(const std::vector<search_row>& rows) {
    std::array<std::int64_t, 10> counts{};
    for (const search_row& r : rows)
        for (char c : r.plan)
            if (c >= '0' && c <= '9') ++counts[static_cast<std::size_t>(c - '0')];
    std::vector<std::string> lines{"统计结果："};
    for (int d = 0; d <= 9; ++d)
        lines.push_back("数字 " + std::to_string(d) + " 出现 " + std::to_string(counts[static_cast<std::size_t>(d)]) + " 次");
    lines.emplace_back();
    lines.push_back("输出公式结果：");
    for (const search_row& r : rows) lines.push_back(r.plan);
    return lines;
}

std::string search_row_history(const search_row& row, std::string_view start_issue_text) {
    return history_span_text(start_issue_text) + "当前共有" + std::to_string(row.plans) + "个计划，其中错误" +
           std::to_string(row.errors) + "个，正确率：" + general_format(row.accuracy) + "%，剩余期数" +
           std::to_string(row.remaining) + "期，最大连错" + std::to_string(row.longest_miss) + "个,当前连错" +
           std::to_string(row.miss_run) + "个,最大连对" + std::to_string(row.longest_hit) + "个，当前连对" +
           std::to_string(row.hit_run) + "个。";
}

void sort_search_rows(std::vector<search_row>& rows, int column, bool descending) {
    // Columns outside 1 to 7 end up at hit_run, so 8 needs no case of its own; 9 is compared as
    // text and does not use this function.
    auto number = [column](const search_row& r) -> double {
        switch (column) {
            case 1: return r.accuracy;
            case 2: return r.plans;
            case 3: return r.errors;
            case 4: return r.remaining;
            case 5: return r.longest_miss;
            case 6: return r.miss_run;
            case 7: return r.longest_hit;
            default: return r.hit_run;
        }
    };
    // Descending order swaps the operands instead of negating the result. Negation would call
    // equal rows less than each other, which breaks the ordering std::stable_sort requires; with
    // the swap, ties keep their earlier order in both directions.
    std::stable_sort(rows.begin(), rows.end(), [&](const search_row& a, const search_row& b) {
        if (column == 9) return descending ? b.plan < a.plan : a.plan < b.plan;
        return descending ? number(b) < number(a) : number(a) < number(b);
    });
}

namespace {

std::string_view search_box_name(search_limit_box b) {
    switch (b) {
        case search_limit_box::accuracy_from: return "计划的正确率的下限";
        case search_limit_box::accuracy_to: return "计划的正确率的上限";
        case search_limit_box::longest_miss: return "计划的最大连错";
        case search_limit_box::miss_from: return "计划的当前连错的下限";
        case search_limit_box::miss_to: return "计划的当前连错的上限";
        case search_limit_box::hit_from: return "计划的当前连对的下限";
        case search_limit_box::hit_to: return "计划的当前连对的上限";
        case search_limit_box::remaining_from: return "计划的剩余期数的下限";
        case search_limit_box::remaining_to: return "计划的剩余期数的上限";
    }
    return {};
}

// Returns a view into the caller's text, so the result must not outlive it. Only spaces and tabs
// are cut; other blanks stay and fail the character check in read_percent.
std::string_view trimmed_limit(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// A percentage: digits with at most one decimal point, 0..100.
std::expected<double, search_limit_fault> read_percent(search_limit_box b, std::string_view text) {
    const std::string_view t = trimmed_limit(text);
    const std::string name(search_box_name(b));
    const auto fault = [&] {
        return std::unexpected(search_limit_fault{b, name + "必须是0到100之间的数，“" + std::string(t) + "”不行。"});
    };
    if (t.empty()) return std::unexpected(search_limit_fault{b, "请输入" + name + "。"});
    // The characters are checked before from_chars sees them, because from_chars also reads forms
    // such as "1e1", "-5" or "inf". A lone "." is refused for having no digit.
    int points = 0, digits = 0;
    for (char c : t) {
        if (c == '.')
            ++points;
        else if (c >= '0' && c <= '9')
            ++digits;
        else
            return fault();
    }
    if (points > 1 || digits == 0 || digits > 12) return fault();
    double v = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (ec != std::errc() || end != t.data() + t.size() || v < 0 || v > 100) return fault();
    return v;
}

std::expected<std::int32_t, search_limit_fault> read_count(search_limit_box b, std::string_view text) {
    const auto v = read_typed_number(search_box_name(b), text, 0);
    if (!v) return std::unexpected(search_limit_fault{b, v.error()});
    return *v;
}

// The fault is attached to the upper box and quotes both texts as typed, without the blanks around
// them.
search_limit_fault reversed(search_limit_box from, search_limit_box to, std::string_view from_text,
                            std::string_view to_text) {
    return {to, std::string(search_box_name(to)) + "（" + std::string(trimmed_limit(to_text)) + "）小于" +
                    std::string(search_box_name(from)) + "（" + std::string(trimmed_limit(from_text)) +
                    "），这样的公式搜索不到，请重新输入。"};
}

}  // namespace

std::expected<search_limits, search_limit_fault> read_search_limits(const search_limit_texts& t) {
    using B = search_limit_box;
    search_limits l;
    const auto from = read_percent(B::accuracy_from, t.accuracy_from);
    if (!from) return std::unexpected(from.error());
    const auto to = read_percent(B::accuracy_to, t.accuracy_to);
    if (!to) return std::unexpected(to.error());
    if (*to < *from) return std::unexpected(reversed(B::accuracy_from, B::accuracy_to, t.accuracy_from, t.accuracy_to));
    l.accuracy_from = *from;
    l.accuracy_to = *to;
    // Boxes of an unticked limit are not read at all, so leftover text in them cannot cause a
    // refusal.
    if (t.longest_miss) {
        const auto m = read_count(B::longest_miss, t.longest_miss_max);
        if (!m) return std::unexpected(m.error());
        l.longest_miss_max = *m;
    }
    struct pair_box {
        bool ticked;
        B from_box, to_box;
        const std::string *from_text, *to_text;
        // A pointer to member lets one loop fill three different limits; a further from-to limit
        // needs only another line in the table below.
        std::optional<std::pair<std::int32_t, std::int32_t>> search_limits::* limit;
    };
    const pair_box pairs[] = {
        {t.miss_run, B::miss_from, B::miss_to, &t.miss_from, &t.miss_to, &search_limits::miss_run},
        {t.hit_run, B::hit_from, B::hit_to, &t.hit_from, &t.hit_to, &search_limits::hit_run},
        {t.remaining, B::remaining_from, B::remaining_to, &t.remaining_from, &t.remaining_to, &search_limits::remaining},
    };
    for (const pair_box& p : pairs) {
        if (!p.ticked) continue;
        const auto a = read_count(p.from_box, *p.from_text);
        if (!a) return std::unexpected(a.error());
        const auto b = read_count(p.to_box, *p.to_text);
        if (!b) return std::unexpected(b.error());
        // Equal ends are accepted and ask for exactly that value; only an upper end below the
        // lower one is refused. The first fault found ends the reading.
        if (*b < *a) return std::unexpected(reversed(p.from_box, p.to_box, *p.from_text, *p.to_text));
        l.*p.limit = std::pair{*a, *b};
    }
    return l;
}

}  // namespace luvaro
