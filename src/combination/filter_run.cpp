// The generate-and-test step of the filter runs.
//
// Every candidate is judged against its conditions in one fixed order and no
// further once it is eliminated: the table tests first (bankers, bet type,
// history, the two shape options, number and tail groups), then the formula
// conditions in their numbering order. A failed condition that is not
// tolerant eliminates at once; failed tolerant ones are counted, and with the
// total-tolerance box ticked a candidate survives only when from <= count <=
// to: one whose count passes "to" is eliminated at once, and the final count
// is held against both bounds at the end (a "to" below 0 or below "from"
// keeps nothing, also a candidate that failed nothing); with the box unticked
// tolerant conditions cannot eliminate and are not evaluated. The survivors
// are those of testing every condition on every candidate.
//
// The table tests touch no shared state, so they run over many threads, each
// on its own stretch of candidates, with the results joined in order. The
// formulas read the working history, which is one global table: they run on
// the calling thread, over batches of candidates (candidate_batch), each
// formula once per batch.
#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "combination/tolerance_bounds.h"
#include "combination/combination_globals.h"
#include "combination/condition_tests.h"
#include "indicators/formula_columns.h"
#include "platform/errors.h"
#include "platform/notifier.h"
#include "platform/typed_number.h"
#include "platform/typed_range.h"

namespace luvaro {

// ---------------------------------------------------------------- plans

const std::array<std::uint8_t, 1024> tail_digit_counts = [] {
    std::array<std::uint8_t, 1024> t{};
    for (unsigned m = 0; m < t.size(); ++m) t[m] = static_cast<std::uint8_t>(std::popcount(m));
    return t;
}();

namespace {

void allow_hits(group_plan& g, const tselfcondnode& row) {
    for (std::int32_t h : row.allowed())
        if (h >= 0 && h < 512) g.allowed[static_cast<std::size_t>(h >> 6)] |= std::uint64_t{1} << (h & 63);
}

// The candidates of a batch that fail f go out: values[b] is f's value for
// batch place b, place(b) that place's entry. A tolerant f first counts the
// failure against "to". Returns how many went out. This loop runs for every
// candidate and condition of a run, so the strict row's test is a plain
// branch-free one over locals: read through the plan, every write to the
// flags made the compiler load the plan's fields again.
template <class Place>
std::size_t strike_failures(const formula_plan& f, const std::int32_t* values, std::size_t m, Place place,
                            std::uint8_t* alive, std::uint16_t* fails, std::int32_t to) {
    std::size_t out = 0;
    if (f.tolerant) {
        for (std::size_t b = 0; b < m; ++b) {
            const std::size_t i = place(b);
            if (alive[i] != 0 && !f.passes(values[b]) && ++fails[i] > to) {
                alive[i] = 0;
                ++out;
            }
        }
        return out;
    }
    auto strike = [&](auto passes) {
        // a count of its own width, so that a batch's places are judged
        // several at a time
        unsigned struck = 0;
        for (std::size_t b = 0; b < m; ++b) {
            const std::size_t i = place(b);
            const unsigned was = alive[i];
            const unsigned stays = was & (passes(values[b]) ? 1u : 0u);
            struck += was - stays;
            alive[i] = static_cast<std::uint8_t>(stays);
        }
        out = struck;
    };
    if (f.advanced) {
        strike([](std::int32_t v) { return v != 0; });
    } else if (!f.dense.empty()) {
        // the span is at most 65,536, so a difference taken modulo 2^32 is
        // below it exactly when v is in low..low+span-1
        const auto low = static_cast<std::uint32_t>(f.low);
        const auto span = static_cast<std::uint32_t>(f.dense.size());
        if (f.values.size() == span) {
            // every value from low on: a range
            strike([=](std::int32_t v) { return static_cast<std::uint32_t>(v) - low < span; });
        } else {
            const std::uint8_t* dense = f.dense.data();
            strike([=](std::int32_t v) {
                const std::uint32_t at = static_cast<std::uint32_t>(v) - low;
                return at < span && dense[at] != 0;
            });
        }
    } else {
        strike([&](std::int32_t v) { return f.passes(v); });
    }
    return out;
}

}  // namespace

group_plan group_plan::number_group(const tselfcondnode& g) {
    group_plan plan;
    for (std::uint8_t n : g.listed()) ++plan.weight[n];
    plan.tolerant = g.tolerant != 0;
    allow_hits(plan, g);
    return plan;
}

group_plan group_plan::tail_group(const tselfcondnode& g) {
    group_plan plan;
    plan.once = g.count_once == 1;
    for (std::uint8_t d : g.listed())
        if (d <= 9) plan.digits = static_cast<std::uint16_t>(plan.digits | (1u << d));
    for (unsigned n = 0; n < 256; ++n) {
        unsigned w = 0;
        for (std::uint8_t d : g.listed()) w += (n % 10 == d) ? 1u : 0u;
        plan.weight[n] = static_cast<std::uint8_t>(w);
    }
    plan.tolerant = g.tolerant != 0;
    allow_hits(plan, g);
    return plan;
}

formula_plan formula_plan::row(const tselfzbnode& r) {
    formula_plan plan;
    plan.node = r.compiled.get();
    if (r.interpreted != 0) plan.text = interpreter_text(r.code);
    plan.tolerant = r.tolerant != 0;
    plan.values.assign(r.allowed().begin(), r.allowed().end());
    std::sort(plan.values.begin(), plan.values.end());
    plan.values.erase(std::unique(plan.values.begin(), plan.values.end()), plan.values.end());
    if (!plan.values.empty()) {
        const std::int64_t span = std::int64_t{plan.values.back()} - plan.values.front() + 1;
        if (span <= 65536) {
            plan.low = plan.values.front();
            plan.dense.assign(static_cast<std::size_t>(span), 0);
            for (std::int32_t v : plan.values) plan.dense[static_cast<std::size_t>(v - plan.low)] = 1;
        }
    }
    return plan;
}

formula_plan formula_plan::advanced_row(const tfuncpart_collect_data& a) {
    formula_plan plan;
    plan.node = a.compiled;
    plan.advanced = true;
    plan.tolerant = a.tolerant != 0;
    return plan;
}

// ---------------------------------------------------------------- interpreter texts

candidate_record::candidate_record()
    : count_(working_draw_data.RecordCount()), cursor_(working_draw_data.RecNo()) {
    working_draw_data.Append();
    working_draw_data.SetFieldValue(0, candidate_issue);
}

candidate_record::~candidate_record() {
    working_draw_data.SetRecordCount(count_);
    working_draw_data.SetRecNo(cursor_);
}

void candidate_record::hold(const std::uint8_t* c) {
    working_draw_data.SetRecNo(count_ + 1);
    const int P = std::clamp(position_count, 0, 7);
    for (int p = 1; p <= P; ++p) working_draw_data.SetFieldValue(p, c[p - 1]);
}

// ---------------------------------------------------------------- elimination counts

bet_type counted_ticket_type() {
    return game_table[current_game].kind == 1 || main_max > 9 ? bet_type::z6 : bet_type::dx;
}

std::int64_t counted_ticket_total() {
    const int P = position_count;
    if (P < 1 || P > 7 || main_max < main_min) return 0;
    const std::int64_t m = std::int64_t{main_max} - main_min + 1;
    std::int64_t total = 1;
    if (counted_ticket_type() == bet_type::dx) {
        for (int p = 0; p < P; ++p) total *= m;
        return total;
    }
    if (m < P) return 0;
    for (std::int64_t i = 1; i <= P; ++i) total = total * (m - P + i) / i;
    return total;
}

std::int64_t count_eliminated_fast(combination_builder& builder, std::int32_t n) {
    return *count_eliminated(builder, n, {});
}

std::optional<std::int64_t> count_eliminated(combination_builder& builder, std::int32_t n,
                                             const std::function<bool(std::int64_t)>& judged) {
    const int P = position_count;
    if (P < 1 || P > 7 || n < 1 || n > builder.condition_total()) return 0;
    std::vector<std::uint8_t> numbers;
    for (std::int32_t v = main_min; v <= main_max; ++v) numbers.push_back(static_cast<std::uint8_t>(v));
    const bet_type tickets = counted_ticket_type();
    const std::int32_t R = regularzb_conds.count, S = selfzb_conds.count, N = number_group_conds.count,
                       T = tail_group_conds.count;
    constexpr std::int64_t stretch = 1 << 16;
    std::int64_t count = 0;
    std::int64_t seen = 0;
    bool stopped = false;
    // After every stretch of tickets: told, and asked whether to go on.
    const auto one_more = [&] {
        if (++seen % stretch == 0 && judged && !judged(seen)) stopped = true;
        return !stopped;
    };
    const auto outcome = [&]() -> std::optional<std::int64_t> {
        if (stopped) return std::nullopt;
        return count;
    };
    if (n > R + S && n <= R + S + N + T) {
        const group_plan g = n <= R + S + N ? group_plan::number_group(number_group_conds.row(n - R - S))
                                            : group_plan::tail_group(tail_group_conds.row(n - R - S - N));
        enumerate_combinations(numbers, P, tickets, {}, [&](const std::uint8_t* c) {
            count += g.passes(c, P) ? 0 : 1;
            return one_more();
        });
        return outcome();
    }
    formula_plan f;
    if (n <= R)
        f = formula_plan::row(regularzb_conds.row(n));
    else if (n <= R + S)
        f = formula_plan::row(selfzb_conds.row(n - R));
    else
        f = formula_plan::advanced_row(builder.funcpart_collect().rows[static_cast<std::size_t>(n - R - S - N - T - 1)]);
    if (!f.advanced && f.values.empty()) return 0;  // a row without values is ignored
    if (!f.text.empty()) {
        candidate_record record;
        enumerate_combinations(numbers, P, tickets, {}, [&](const std::uint8_t* c) {
            record.hold(c);
            count += f.passes(interpret_formula(f.text)) ? 0 : 1;
            return one_more();
        });
        return outcome();
    }
    if (f.node == nullptr) throw range_error("条件尚未编译");
    std::vector<combination_entry> chunk;
    chunk.reserve(static_cast<std::size_t>(stretch));
    batch_tables run_tables;  // the history read once for every chunk
    auto flush = [&] {
        const candidate_results r = candidate_batch(chunk, &run_tables).evaluate(*f.node);
        r.rethrow_first();
        for (std::int32_t v : r.values) count += f.passes(v) ? 0 : 1;
        seen += static_cast<std::int64_t>(chunk.size());
        chunk.clear();
        if (seen % stretch == 0 && judged && !judged(seen)) stopped = true;
    };
    enumerate_combinations(numbers, P, tickets, {}, [&](const std::uint8_t* c) {
        combination_entry e{};
        std::copy_n(c, P, e.begin());
        chunk.push_back(e);
        if (chunk.size() == static_cast<std::size_t>(stretch)) flush();
        return !stopped;
    });
    if (!stopped && !chunk.empty()) flush();
    if (stopped) return std::nullopt;
    return count;
}

// ---------------------------------------------------------------- the run

std::int64_t combination_builder::candidate_count(bet_type type) const {
    const int P = position_count;
    if (P < 1 || P > 7) return 0;
    std::int64_t m = 0;
    for (std::int32_t v = std::max(main_min, 0); v <= std::min(main_max, max_builder_number); ++v)
        m += candidate_flags[static_cast<std::size_t>(v)] != 0 ? 1 : 0;
    auto choose = [](std::int64_t a, std::int64_t b) -> std::int64_t {
        if (b < 0 || a < b) return 0;
        std::int64_t r = 1;
        for (std::int64_t i = 1; i <= b; ++i) r = r * (a - b + i) / i;
        return r;
    };
    switch (type) {
        case bet_type::dx: {
            std::int64_t r = 1;
            for (int p = 0; p < P; ++p) r *= m;
            return r;
        }
        case bet_type::zx: return choose(m + P - 1, P);
        case bet_type::z6: return choose(m, P);
        case bet_type::z3: return m * choose(m - 1, P - 2);
    }
    return 0;
}

namespace {

// What the table tests of one run read; fixed while the run lasts.
struct table_judge {
    int positions = 0;
    std::uint64_t bankers = 0;  // bit n: number n must occur
    const combination_builder* history = nullptr;
    bool equal_distance = false;
    bool special = false;
    std::vector<group_plan> strict;    // not tolerant
    std::vector<group_plan> counted;   // tolerant, and the box ticked
    bool limit = false;
    std::int32_t to = 0;

    // Whether the candidate is still in play after the table tests, and how
    // many tolerant ones it failed.
    bool judge(const std::uint8_t* c, std::uint16_t& fails) const {
        const std::span<const std::uint8_t> numbers(c, static_cast<std::size_t>(positions));
        if (bankers != 0) {
            std::uint64_t present = 0;
            for (std::uint8_t n : numbers) present |= std::uint64_t{1} << (n & 63);
            if ((present & bankers) != bankers) return false;
        }
        if (history != nullptr && history->history_contains(numbers)) return false;
        if (equal_distance && is_evenly_spaced(numbers)) return false;
        if (special && is_special_consecutive(numbers)) return false;
        for (const group_plan& g : strict)
            if (!g.passes(c, positions)) return false;
        std::int32_t failed = 0;
        for (const group_plan& g : counted)
            if (!g.passes(c, positions) && ++failed > to) return false;
        fails = static_cast<std::uint16_t>(failed);
        return true;
    }
};

struct pass_output {
    std::vector<combination_entry> entries;  // positions beyond the game's are 0
    std::vector<std::uint16_t> fails;        // recorded only when the range counts them
};

// Candidates judged between two stop checks.
constexpr std::int64_t stop_check_interval = 1 << 16;

}  // namespace

prepared_run::prepared_run(prepared_run&& other) noexcept { *this = std::move(other); }

prepared_run& prepared_run::operator=(prepared_run&& other) noexcept {
    if (this == &other) return *this;
    if (builder_ != nullptr) builder_->FreeCompiledConditions();
    builder_ = std::exchange(other.builder_, nullptr);
    status_ = std::exchange(other.status_, run_status::refused);
    settings_ = std::move(other.settings_);
    from_list_ = other.from_list_;
    from_ = other.from_;
    to_ = other.to_;
    numbers_ = std::move(other.numbers_);
    bankers_ = other.bankers_;
    return *this;
}

prepared_run::~prepared_run() {
    if (builder_ != nullptr) builder_->FreeCompiledConditions();
}

run_outcome combination_builder::regular_filter(const filter_settings& settings, const run_observer& observer) {
    return run(settings, observer, false);
}

run_outcome combination_builder::continue_filter(const filter_settings& settings, const run_observer& observer) {
    return run(settings, observer, true);
}

std::optional<tolerance_fault> tolerance_refusal(const filter_settings& s) {
    const auto from = read_typed_number(tolerance_from_name, s.tolerance_from, 0);
    if (!from) return tolerance_fault{from.error(), true, false};
    const auto to = read_typed_number(tolerance_to_name, s.tolerance_to, 0);
    if (!to) return tolerance_fault{to.error(), false, true};
    if (!s.tolerance_limit) return std::nullopt;
    if (auto empty = empty_range_refusal(tolerance_from_name, *from, tolerance_to_name, *to))
        return tolerance_fault{*empty, true, true};
    return std::nullopt;
}

run_outcome combination_builder::run(const filter_settings& settings, const run_observer& observer, bool from_list) {
    prepared_run ready = prepare_run(settings, from_list);
    if (!ready) return run_outcome{ready.status()};
    return execute_run(ready, observer);
}

prepared_run combination_builder::prepare_run(const filter_settings& settings, bool from_list) {
    prepared_run ready;
    ready.settings_ = settings;
    ready.from_list_ = from_list;
    // Settings first: a refusal leaves everything as it was.
    // Both texts are read in every run, so that a wrong one is told before the
    // box is ticked, not only after.
    if (const std::optional<tolerance_fault> fault = tolerance_refusal(settings)) {
        notify(fault->message);
        return ready;
    }
    ready.from_ = *read_typed_number(tolerance_from_name, settings.tolerance_from, 0);
    ready.to_ = *read_typed_number(tolerance_to_name, settings.tolerance_to, 0);
    if (!judging_issue_accepted(settings.issue)) return ready;
    if (!from_list) {
        int banker_count = 0;
        for (std::int32_t v = std::max(main_min, 0); v <= std::min(main_max, max_builder_number); ++v) {
            if (candidate_flags[static_cast<std::size_t>(v)] != 0) ready.numbers_.push_back(static_cast<std::uint8_t>(v));
            if (banker_flags[static_cast<std::size_t>(v)] != 0) {
                ++banker_count;
                ready.bankers_ |= std::uint64_t{1} << v;
            }
        }
        if (banker_count > max_banker_count) {
            notify("胆码最多只能设置7个，请重新设置。");
            return ready;
        }
        const std::int64_t total = candidate_count(settings.type);
        if (total > combination_table_size) {
            notify("候选组合共" + std::to_string(total) + "注，超过组号表的容量" + std::to_string(combination_table_size) +
                   "注，不能过滤。");
            return ready;
        }
    }

    std::int32_t missing_index = 0;
    std::string missing_name;
    if (!CollectCommonConditions(missing_index, missing_name))
        notify(valueless_common_indicator_message(missing_name, "过滤"));
    // A custom condition without values passes every candidate: said, not skipped without a word.
    std::string valueless;
    for (std::int32_t i = 1; i <= selfzb_conds.count; ++i)
        if (selfzb_conds.row(i).value_count == 0)
            valueless += (valueless.empty() ? "" : "、") + std::string("第") + std::to_string(i) + "条(" +
                         selfzb_conds.row(i).name + ")";
    if (!valueless.empty()) notify("自定义指标条件" + valueless + "尚未取值，过滤时将被忽略");
    // From here on the compiled conditions are the preparation's to free.
    ready.builder_ = this;
    if (!CheckConditions()) return ready;

    if (clear_prediction_row()) {
        notify("在过滤前，如果预测区存在，必须先清除预测区，否则条件设置可能存在错误。预测区已清除，请你重新设置条件。");
        ready.status_ = run_status::prediction_removed;
        return ready;
    }
    ready.status_ = run_status::completed;
    return ready;
}

run_outcome combination_builder::execute_run(prepared_run& ready, const run_observer& observer) {
    run_outcome outcome;
    if (!ready || ready.builder_ != this) return outcome;
    // Whatever happens below, the preparation is spent: its compiled
    // conditions are freed when this run ends.
    prepared_run spent = std::move(ready);
    const filter_settings& settings = spent.settings_;
    const bool from_list = spent.from_list_;
    const std::int32_t from = spent.from_, to = spent.to_;
    const std::vector<std::uint8_t>& numbers = spent.numbers_;
    const std::uint64_t bankers = spent.bankers_;
    const int P = position_count;

    cursor_guard keep_cursor(working_draw_data);
    if (!from_list) clear_history_hash();
    const auto started = std::chrono::steady_clock::now();
    // The cut shortens the history only once the whole tail is kept aside.
    CutHistoryAtIssue(settings.issue);
    struct restore_history {
        combination_builder& b;
        bool done = false;
        void now() {
            if (!done) b.RestoreWorkingHistory();
            done = true;
        }
        ~restore_history() { now(); }
    } restore_at_end{*this};
    working_draw_data.Last();
    if (settings.no_history) add_history_keys();

    // The plans.
    table_judge judge;
    judge.positions = std::clamp(P, 0, 7);
    judge.bankers = bankers;
    judge.history = settings.no_history ? this : nullptr;
    judge.equal_distance = settings.not_equal_distance;
    judge.special = settings.no_special_consecutive;
    judge.limit = settings.tolerance_limit;
    judge.to = to;
    for (std::int32_t i = 1; i <= number_group_conds.count; ++i) {
        group_plan g = group_plan::number_group(number_group_conds.row(i));
        if (!g.tolerant)
            judge.strict.push_back(g);
        else if (judge.limit)
            judge.counted.push_back(g);
    }
    for (std::int32_t i = 1; i <= tail_group_conds.count; ++i) {
        group_plan g = group_plan::tail_group(tail_group_conds.row(i));
        if (!g.tolerant)
            judge.strict.push_back(g);
        else if (judge.limit)
            judge.counted.push_back(g);
    }
    std::vector<formula_plan> formulas;
    auto add_formula = [&](formula_plan f) {
        if (!f.advanced && f.values.empty()) return;  // a row without values passes everything
        if (f.tolerant && !judge.limit) return;       // forgiven whatever it gives
        if (f.node == nullptr && f.text.empty()) throw range_error("条件尚未编译");
        formulas.push_back(std::move(f));
    };
    for (std::int32_t i = 1; i <= regularzb_conds.count; ++i) add_formula(formula_plan::row(regularzb_conds.row(i)));
    for (std::int32_t i = 1; i <= selfzb_conds.count; ++i) add_formula(formula_plan::row(selfzb_conds.row(i)));
    for (std::int32_t i = 0; i < funcpart_collect_->count; ++i)
        add_formula(formula_plan::advanced_row(funcpart_collect_->rows[static_cast<std::size_t>(i)]));

    // First pass: the table tests, over threads when there are many candidates.
    struct work_item {
        std::array<int, 2> prefix{};
        int depth = 0;
        std::int32_t first = 0, last = -1;  // entries of the result list
    };
    std::vector<work_item> items;
    std::int64_t work_total = 0;
    const bool enumerate = !from_list && judge.positions >= 1;
    if (enumerate) {
        const bet_type walk = settings.type == bet_type::z3 ? bet_type::zx : settings.type;
        work_total = candidate_count(walk);
        const int depth = std::min(judge.positions - 1, 2);
        if (work_total >= stop_check_interval && depth > 0) {
            std::vector<std::uint8_t> indices(numbers.size());
            for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<std::uint8_t>(i);
            enumerate_combinations(indices, depth, walk, {}, [&](const std::uint8_t* t) {
                work_item w;
                w.depth = depth;
                for (int k = 0; k < depth; ++k) w.prefix[static_cast<std::size_t>(k)] = t[k];
                items.push_back(w);
                return true;
            });
        } else {
            items.push_back(work_item{});
        }
    } else if (from_list) {
        work_total = combination_count;
        for (std::int32_t f = 1; f <= combination_count; f += stop_check_interval)
            items.push_back(work_item{{}, 0, f, std::min<std::int32_t>(combination_count, f + stop_check_interval - 1)});
    }

    std::vector<pass_output> outputs(items.size());
    std::atomic<std::int64_t> done{0};
    std::atomic<bool> stop{false};
    std::atomic<std::size_t> next{0};
    const bet_type walk_type = settings.type;
    static_assert(sizeof(combination_entry) == sizeof(std::uint64_t));
    const std::uint64_t entry_mask =
        judge.positions >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * judge.positions)) - 1;
    auto process = [&](std::size_t i) {
        const work_item& w = items[i];
        pass_output& out = outputs[i];
        out.entries.reserve(static_cast<std::size_t>(work_total) / items.size() + 1);
        std::int64_t seen = 0;
        auto take = [&](const std::uint8_t* c) {
            std::uint16_t fails = 0;
            if (judge.judge(c, fails)) {
                // one word copied and the places beyond the positions cleared:
                // a copy of a varying length was a call a ticket
                std::uint64_t word = 0;
                std::memcpy(&word, c, sizeof word);
                combination_entry e{};
                word &= entry_mask;
                std::memcpy(e.data(), &word, sizeof word);
                out.entries.push_back(e);
                if (judge.limit) out.fails.push_back(fails);
            }
            if (++seen == stop_check_interval) {
                done += seen;
                seen = 0;
                if (stop.load(std::memory_order_relaxed)) return false;
            }
            return true;
        };
        if (from_list) {
            for (std::int32_t k = w.first; k <= w.last; ++k)
                if (!take(combination_table[static_cast<std::size_t>(k)].data())) break;
        } else {
            enumerate_combinations(numbers, judge.positions, walk_type,
                                   std::span<const int>(w.prefix.data(), static_cast<std::size_t>(w.depth)), take);
        }
        done += seen;
    };
    auto report = [&](std::int64_t d, std::int64_t t) {
        if (observer.progress) observer.progress(d, t);
        if (observer.stop_requested && observer.stop_requested()) stop = true;
    };
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    if (items.size() > 1 && cores > 1) {
        const unsigned workers = std::min<unsigned>(cores, static_cast<unsigned>(items.size()));
        // The last worker to finish wakes the caller at once: a fixed nap
        // between reports would be the run's floor on a fast pass.
        unsigned finished = 0;
        std::mutex finished_mutex;
        std::condition_variable all_finished;
        std::mutex failure_mutex;
        std::exception_ptr failure;
        {
            std::vector<std::jthread> threads;
            for (unsigned t = 0; t < workers; ++t)
                threads.emplace_back([&] {
                    try {
                        while (!stop.load(std::memory_order_relaxed)) {
                            const std::size_t i = next++;
                            if (i >= items.size()) break;
                            process(i);
                        }
                    } catch (...) {
                        // Handed to the calling thread, which ends the run with it.
                        const std::lock_guard lock(failure_mutex);
                        if (!failure) failure = std::current_exception();
                        stop = true;
                    }
                    const std::lock_guard lock(finished_mutex);
                    if (++finished == workers) all_finished.notify_one();
                });
            std::unique_lock lock(finished_mutex);
            while (finished < workers) {
                lock.unlock();
                report(done.load(), work_total);
                lock.lock();
                all_finished.wait_for(lock, std::chrono::milliseconds(15), [&] { return finished == workers; });
            }
        }
        if (failure) std::rethrow_exception(failure);
        report(done.load(), work_total);
    } else {
        for (std::size_t i = 0; i < items.size() && !stop; ++i) {
            process(i);
            report(done.load(), work_total);
        }
    }
    if (stop) {
        outcome.status = run_status::stopped;
        return outcome;
    }

    // The first pass's survivors, joined in order (one stretch per work item).
    std::vector<combination_entry> entries;
    std::vector<std::uint16_t> fails;
    if (outputs.size() == 1) {
        entries = std::move(outputs[0].entries);
        fails = std::move(outputs[0].fails);
    } else {
        std::size_t joined = 0;
        for (const pass_output& o : outputs) joined += o.entries.size();
        entries.reserve(joined);
        if (judge.limit) fails.reserve(joined);
        for (pass_output& o : outputs) {
            entries.insert(entries.end(), o.entries.begin(), o.entries.end());
            if (judge.limit) fails.insert(fails.end(), o.fails.begin(), o.fails.end());
            o = pass_output{};
        }
    }
    outputs.clear();

    // Second pass: the formulas, batch by batch on this thread. A batch of
    // the joined survivors is as large as the chunk whatever the work items
    // were, and its memory serves every chunk.
    std::vector<std::uint8_t> alive;
    if (!formulas.empty()) {
        alive.assign(entries.size(), 1);
        if (fails.empty()) fails.assign(entries.size(), 0);
        constexpr std::size_t chunk_size = 1 << 12;
        const auto pooled = static_cast<std::int64_t>(entries.size());
        const std::int64_t total = work_total + pooled;
        // What the formulas read of the history, read once for the run.
        batch_tables run_tables;
        std::unique_ptr<candidate_batch> batch;
        candidate_results r;  // its memory serves every batch and condition
        std::vector<std::size_t> in_batch;  // entry of each batch place
        std::vector<combination_entry> batch_entries;
        std::vector<std::size_t> kept;
        for (std::size_t first = 0; first < entries.size(); first += chunk_size) {
            const std::size_t last = std::min(entries.size(), first + chunk_size);
            in_batch.clear();
            for (std::size_t i = first; i < last; ++i) in_batch.push_back(i);
            // while the batch is the whole chunk, place b is entry first + b
            bool whole_chunk = true;
            const std::span<const combination_entry> chunk(entries.data() + first, last - first);
            // whether the batch holds the candidates of in_batch
            bool batch_current = true;
            if (batch)
                batch->refill(chunk);
            else
                batch = std::make_unique<candidate_batch>(chunk, &run_tables);
            std::size_t living = in_batch.size();
            for (const formula_plan& f : formulas) {
                if (living == 0) break;
                // A candidate failing f is out, unless f is tolerant and it
                // still has failures to spare.
                const auto fails_here = [&](std::size_t i) {
                    if (!f.tolerant || ++fails[i] > to) {
                        alive[i] = 0;
                        --living;
                    }
                };
                if (!f.text.empty()) {
                    // An interpreter text is read per candidate still in play,
                    // on a record of its own: the batch's goes first.
                    batch.reset();
                    batch_current = false;
                    candidate_record record;
                    for (std::size_t i : in_batch) {
                        if (alive[i] == 0) continue;
                        record.hold(entries[i].data());
                        if (!f.passes(interpret_formula(f.text))) fails_here(i);
                    }
                } else {
                    if (living * 2 < in_batch.size() || !batch_current) {
                        // Most are out (or the batch went): a batch of those still in play.
                        kept.clear();
                        batch_entries.clear();
                        for (std::size_t i : in_batch)
                            if (alive[i] != 0) {
                                kept.push_back(i);
                                batch_entries.push_back(entries[i]);
                            }
                        in_batch.swap(kept);
                        whole_chunk = false;
                        if (batch)
                            batch->refill(batch_entries);
                        else
                            batch = std::make_unique<candidate_batch>(batch_entries, &run_tables);
                        batch_current = true;
                    }
                    batch->evaluate(*f.node, r);
                    for (std::size_t j = 0; j < r.failed.size(); ++j)
                        if (alive[in_batch[r.failed[j]]] != 0) std::rethrow_exception(r.errors[j]);
                    if (whole_chunk)
                        living -= strike_failures(
                            f, r.values.data(), in_batch.size(), [](std::size_t b) { return b; },
                            alive.data() + first, fails.data() + first, to);
                    else
                        living -= strike_failures(
                            f, r.values.data(), in_batch.size(), [&in_batch](std::size_t b) { return in_batch[b]; },
                            alive.data(), fails.data(), to);
                }
                report(work_total + static_cast<std::int64_t>(first), total);
                if (stop) {
                    outcome.status = run_status::stopped;
                    return outcome;
                }
            }
        }
        report(total, total);
        // a stop asked for as the last batch ended still keeps the list
        if (stop) {
            outcome.status = run_status::stopped;
            return outcome;
        }
    }

    // The survivors replace the result list.
    std::int32_t count = 0;
    if (alive.empty() && !judge.limit) {
        // Every entry survives: one block copy.
        const std::size_t n = std::min(entries.size(), static_cast<std::size_t>(combination_table_size));
        std::copy_n(entries.begin(), n, combination_table.begin() + 1);
        count = static_cast<std::int32_t>(n);
    } else {
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (!alive.empty() && alive[i] == 0) continue;
            if (judge.limit && (fails[i] < from || fails[i] > to)) continue;
            if (count >= combination_table_size) break;  // cannot happen: the candidates fit the table
            combination_table[static_cast<std::size_t>(++count)] = entries[i];
        }
    }
    combination_count = count;
    prize_status_visible = 0;
    result_page = 1;
    outcome.status = run_status::completed;
    outcome.count = count;
    restore_at_end.now();
    outcome.elapsed = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
    return outcome;
}

std::string judging_issue_refusal(const std::string& issue) {
    if (issue == undrawn_issue_text) return {};
    std::int32_t number = 0;
    // An issue the history lacks would judge on the whole history, as if it
    // were 未开奖期, without a word.
    if (parse_integer_text(issue, number) && number < candidate_issue)
        for (std::int32_t r = 1; r <= working_draw_data.RecordCount(); ++r)
            if (working_draw_data.Record(r).fields[0] == number) return {};
    return "过滤期号必须是历史数据中的一期或者“未开奖期”，“" + issue + "”不行。";
}

bool judging_issue_accepted(const std::string& issue) {
    const std::string message = judging_issue_refusal(issue);
    if (message.empty()) return true;
    notify(message);
    return false;
}

}  // namespace luvaro
