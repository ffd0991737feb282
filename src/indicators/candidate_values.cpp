#include "indicators/candidate_values.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "data/data_globals.h"
#include "data/game_table.h"
#include "indicators/formula_columns.h"
#include "indicators/indicator_globals.h"
#include "platform/errors.h"

namespace luvaro {

namespace {

// Every ticket of the game, a batch at a time: sink(batch) for each.
template <class Sink>
void each_ticket_batch(Sink&& sink) {
    const int positions = std::clamp(position_count, 0, 7);
    if (positions == 0 || main_max < main_min) return;
    // a lotto bet is a set of distinct numbers, as is every bet where the numbers reach 10
    const bool whole_numbers = game_table[current_game].kind == 1 || main_max > 9;
    constexpr std::size_t batch_size = 1 << 13;
    std::vector<combination_entry> batch;
    batch.reserve(batch_size);
    std::array<std::int32_t, 7> at{};
    // The first ticket: the lowest numbers (ascending and distinct on a lotto).
    for (int p = 0; p < positions; ++p) at[static_cast<std::size_t>(p)] = whole_numbers ? main_min + p : main_min;
    if (whole_numbers && at[static_cast<std::size_t>(positions - 1)] > main_max) return;
    for (;;) {
        combination_entry e{};
        for (int p = 0; p < positions; ++p) e[static_cast<std::size_t>(p)] = static_cast<std::uint8_t>(at[static_cast<std::size_t>(p)]);
        batch.push_back(e);
        if (batch.size() == batch_size) {
            sink(batch);
            batch.clear();
        }
        // The next ticket in order; position p at most its highest.
        int p = positions - 1;
        for (; p >= 0; --p) {
            const std::int32_t highest = whole_numbers ? main_max - (positions - 1 - p) : main_max;
            if (at[static_cast<std::size_t>(p)] < highest) break;
        }
        if (p < 0) break;
        ++at[static_cast<std::size_t>(p)];
        for (int q = p + 1; q < positions; ++q)
            at[static_cast<std::size_t>(q)] = whole_numbers ? at[static_cast<std::size_t>(q - 1)] + 1 : main_min;
    }
    if (!batch.empty()) sink(batch);
}

// The number of tickets each_ticket_batch hands on.
std::uint64_t ticket_count() {
    const int positions = std::clamp(position_count, 0, 7);
    if (positions == 0 || main_max < main_min) return 0;
    const bool whole_numbers = game_table[current_game].kind == 1 || main_max > 9;
    const auto numbers = static_cast<std::uint64_t>(main_max - main_min + 1);
    std::uint64_t n = 1;
    if (!whole_numbers) {
        for (int p = 0; p < positions; ++p) n *= numbers;
        return n;
    }
    if (numbers < static_cast<std::uint64_t>(positions)) return 0;
    for (int p = 1; p <= positions; ++p) n = n * (numbers - static_cast<std::uint64_t>(positions) + static_cast<std::uint64_t>(p)) / static_cast<std::uint64_t>(p);
    return n;
}

// What the values depend on besides the code: the game and what the working
// history holds.
struct values_context {
    std::uint8_t game = 0;
    std::uint8_t kind = 0;
    std::int32_t lowest = 0, highest = 0, positions = 0, extras = 0, records = 0;
    std::uint64_t content = 0;
    bool operator==(const values_context&) const = default;
};

using history_stamps = std::array<std::uint64_t, draw_field_count>;

history_stamps stamps_now() {
    history_stamps s{};
    for (int i = 0; i < draw_field_count; ++i) s[static_cast<std::size_t>(i)] = working_draw_data.FieldStamp(i);
    return s;
}

// The game, and a digest of every field of every record: a check that puts a
// record after the history and takes it away again (as the candidate batches
// and the extra-number probe do) changes the stamps, not the history.
values_context context_now() {
    values_context c;
    c.game = current_game;
    c.kind = game_table[current_game].kind;
    c.lowest = main_min;
    c.highest = main_max;
    c.positions = position_count;
    c.extras = extra_count;
    c.records = working_draw_data.RecordCount();
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (std::int32_t r = 1; r <= c.records; ++r)
        for (const std::int32_t v : working_draw_data.Record(r).fields)
            h = (h ^ static_cast<std::uint32_t>(v)) * 0x100000001b3ULL;
    c.content = h;
    return c;
}

// The values of each code computed under one context; another context
// empties it. The stamps seen with the context spare the digest while the
// history is not touched. The lock guards the table only, never a computation.
struct values_cache {
    std::mutex mutex;
    std::optional<values_context> context;
    history_stamps stamps{};
    std::map<std::string, std::vector<std::int32_t>, std::less<>> values;
    // what a code with a fault raised when walked: told again without a walk
    std::map<std::string, std::string, std::less<>> faults;
};

values_cache& cache() {
    static values_cache c;
    return c;
}

// Whether the kept values were computed under the game and history as they
// stand now. Under the cache's lock.
bool context_holds(values_cache& c) {
    if (!c.context) return false;
    const history_stamps now = stamps_now();
    if (now == c.stamps && c.context->game == current_game && c.context->lowest == main_min &&
        c.context->highest == main_max && c.context->positions == position_count && c.context->extras == extra_count &&
        c.context->kind == game_table[current_game].kind)
        return true;
    if (context_now() != *c.context) return false;
    c.stamps = now;
    return true;
}

std::optional<std::vector<std::int32_t>> cached_values(std::string_view code) {
    values_cache& c = cache();
    std::lock_guard lock(c.mutex);
    if (!context_holds(c)) return std::nullopt;
    const auto it = c.values.find(code);
    if (it == c.values.end()) return std::nullopt;
    return it->second;
}

std::optional<std::string> kept_fault(std::string_view code) {
    values_cache& c = cache();
    std::lock_guard lock(c.mutex);
    if (!context_holds(c)) return std::nullopt;
    const auto it = c.faults.find(code);
    if (it == c.faults.end()) return std::nullopt;
    return it->second;
}

// Whether code's values, or the fault that stopped its walk, are kept.
bool kept(std::string_view code) { return cached_values(code) || kept_fault(code); }

// The distinct values of one code over the batches seen so far, ascending.
class value_set {
public:
    explicit value_set(std::string_view code) : code_(code) {}

    void add(const std::vector<std::int32_t>& batch) {
        if (batch.empty()) return;
        const auto [lo, hi] = std::minmax_element(batch.begin(), batch.end());
        fresh_.clear();
        const std::int64_t span = static_cast<std::int64_t>(*hi) - *lo;
        if (span < (std::int64_t{1} << 22)) {
            // a few values over many tickets: marks beat sorting every batch
            seen_.assign(static_cast<std::size_t>(span + 1), 0);
            for (const std::int32_t v : batch) seen_[static_cast<std::size_t>(static_cast<std::int64_t>(v) - *lo)] = 1;
            for (std::size_t i = 0; i < seen_.size(); ++i)
                if (seen_[i] != 0) fresh_.push_back(static_cast<std::int32_t>(*lo + static_cast<std::int64_t>(i)));
        } else {
            fresh_ = batch;
            std::sort(fresh_.begin(), fresh_.end());
            fresh_.erase(std::unique(fresh_.begin(), fresh_.end()), fresh_.end());
        }
        merged_.clear();
        std::set_union(values_.begin(), values_.end(), fresh_.begin(), fresh_.end(), std::back_inserter(merged_));
        values_.swap(merged_);
        if (values_.size() > most_candidate_values)
            throw range_error(code_ + "的取值超过" + std::to_string(most_candidate_values) + "个，不能形成过滤条件。");
    }

    std::vector<std::int32_t>& values() { return values_; }

private:
    std::string code_;
    std::vector<std::int32_t> values_, fresh_, merged_;
    std::vector<std::uint8_t> seen_;
};

// One pass over the tickets for every code of codes not in the cache: each
// batch of tickets is laid out once for all of them. With loud, the first
// fault raises (the message of candidate_values); without, a code with a
// fault is left out of the cache. False when go_on said stop: the cache then
// gains nothing.
bool compute_values(std::span<const std::string> codes, bool loud, const candidate_progress& go_on) {
    struct pending {
        formula_handle formula;
        value_set set;
        bool failed = false;
        std::string fault;
    };
    std::vector<pending> work;
    std::vector<std::string> names;
    for (const std::string& code : codes) {
        if (std::find(names.begin(), names.end(), code) != names.end() || kept(code)) continue;
        formula_handle f = formula_compiler.Compile(code);
        const bool unusable = !f || working_draw_data.RecordCount() == 0;
        if (unusable && loud) throw error("公式有误：" + code);
        names.push_back(code);
        // a code that cannot be walked is kept as its fault
        work.push_back({std::move(f), value_set(code), unusable, unusable ? "公式有误：" + code : std::string()});
    }
    const std::uint64_t total = ticket_count();
    const bool walk = std::any_of(work.begin(), work.end(), [](const pending& p) { return !p.failed; });
    if (!walk) {
        // every code kept or faulty: nothing left to walk
        if (go_on) go_on(total, total);
        if (work.empty()) return true;
    }
    std::uint64_t done = 0;
    bool stopped = false;
    // One batch refilled for every stretch of tickets, and what the codes read
    // of the history read once: a batch laid out anew each time cost more
    // than most codes.
    batch_tables history_tables;
    std::unique_ptr<candidate_batch> laid_out;
    if (walk) each_ticket_batch([&](const std::vector<combination_entry>& batch) {
        if (stopped) return;
        if (laid_out)
            laid_out->refill(batch);
        else
            laid_out = std::make_unique<candidate_batch>(batch, &history_tables);
        for (pending& p : work) {
            if (p.failed) continue;
            try {
                candidate_results r = laid_out->evaluate(*p.formula);
                r.rethrow_first();
                p.set.add(r.values);
            } catch (const error& e) {
                if (loud) throw;
                p.failed = true;
                p.fault = e.what();
            }
        }
        done += batch.size();
        if (go_on && !go_on(done, total)) stopped = true;
    });
    // the batch's record goes before the stamps of after are taken
    laid_out.reset();
    if (stopped) return false;
    values_cache& c = cache();
    std::lock_guard lock(c.mutex);
    if (!context_holds(c)) {
        c.values.clear();
        c.faults.clear();
        c.context = context_now();
        // the batches put a record after the history and took it away: the stamps of after
        c.stamps = stamps_now();
    }
    for (std::size_t i = 0; i < work.size(); ++i) {
        if (!work[i].failed)
            c.values[names[i]] = std::move(work[i].set.values());
        else
            c.faults[names[i]] = std::move(work[i].fault);
    }
    return true;
}

candidate_values_walker& walker() {
    static candidate_values_walker w;
    return w;
}

}  // namespace

void set_candidate_values_walker(candidate_values_walker w) { walker() = std::move(w); }

std::vector<std::int32_t> candidate_values(std::string_view code) {
    const std::string text(code);
    if (std::optional<std::vector<std::int32_t>> v = cached_values(text)) return std::move(*v);
    // a fault a walk met is told as it was met, not walked for again
    if (std::optional<std::string> fault = kept_fault(text)) throw error(*fault);
    if (const candidate_values_walker& walk = walker()) {
        if (!walk(std::span<const std::string>(&text, 1)))
            throw error("已停止计算" + text + "在各注号码上的取值，什么也没有改动。");
        if (std::optional<std::vector<std::int32_t>> v = cached_values(text)) return std::move(*v);
        if (std::optional<std::string> fault = kept_fault(text)) throw error(*fault);
        // the walker is where codes are walked: never here as well
        throw error("公式有误：" + text);
    }
    compute_values(std::span<const std::string>(&text, 1), true, {});
    if (std::optional<std::vector<std::int32_t>> v = cached_values(text)) return std::move(*v);
    throw error("公式有误：" + text);
}

bool prepare_candidate_values(std::span<const std::string> codes, const candidate_progress& go_on) {
    return compute_values(codes, false, go_on);
}

bool keep_candidate_values(std::span<const std::string> codes) {
    std::vector<std::string> missing;
    for (const std::string& code : codes)
        if (!kept(code) && std::find(missing.begin(), missing.end(), code) == missing.end()) missing.push_back(code);
    if (missing.empty()) return true;
    if (const candidate_values_walker& walk = walker()) return walk(missing);
    return prepare_candidate_values(missing);
}

std::vector<std::int32_t> values_without(std::span<const std::int32_t> all, std::span<const std::int32_t> killed) {
    std::vector<std::int32_t> out;
    for (std::int32_t v : all)
        if (std::find(killed.begin(), killed.end(), v) == killed.end()) out.push_back(v);
    return out;
}

std::vector<std::int32_t> values_but_killed(std::string_view code, std::span<const std::int32_t> killed) {
    return values_without(candidate_values(code), killed);
}

}  // namespace luvaro
