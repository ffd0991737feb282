#include "indicators/formula_columns.h"

#include <algorithm>
#include <type_traits>

#include "data/data_globals.h"
#include "indicators/indicator_globals.h"
#include "platform/errors.h"

namespace luvaro {

std::vector<std::int32_t> evaluate_column(const tbtreenode& root, std::int32_t first, std::int32_t last) {
    std::vector<std::int32_t> values;
    if (last < first) return values;
    if (first < 1 || last > working_draw_data.RecordCount()) throw range_error("公式求值的期数超出范围");
    cursor_guard keep(working_draw_data);
    values.resize(static_cast<std::size_t>(last - first + 1));
    try {
        root.evaluate_many(period_set{first, last, nullptr}, values.data());
        return values;
    } catch (const error&) {
        // Somewhere the formula raises, or a node raised where only a branch
        // the per-period evaluation skips does: period by period decides
        // which error comes first, or that none does.
    }
    for (std::int32_t r = first; r <= last; ++r) {
        working_draw_data.SetRecNo(r);
        values[static_cast<std::size_t>(r - first)] = root.Evaluate();
    }
    return values;
}

std::vector<double> evaluate_float_column(const tbtreenode_float& root, std::int32_t first, std::int32_t last) {
    std::vector<double> values;
    if (last < first) return values;
    if (first < 1 || last > working_draw_data.RecordCount()) throw range_error("公式求值的期数超出范围");
    cursor_guard keep(working_draw_data);
    values.resize(static_cast<std::size_t>(last - first + 1));
    try {
        root.evaluate_many(first, last, values.data());
        return values;
    } catch (const error&) {
        // As for the integer column: period by period decides which error
        // comes first.
    }
    for (std::int32_t r = first; r <= last; ++r) {
        working_draw_data.SetRecNo(r);
        values[static_cast<std::size_t>(r - first)] = root.Evaluate();
    }
    return values;
}

bool candidate_results::ok(std::size_t i) const { return !std::binary_search(failed.begin(), failed.end(), i); }

void candidate_results::rethrow_first() const {
    if (!errors.empty()) std::rethrow_exception(errors.front());
}

candidate_batch::candidate_batch(std::span<const combination_entry> candidates, batch_tables* shared)
    : shared_(shared) {
    refill(candidates);
    saved_recno_ = working_draw_data.RecNo();
    working_draw_data.Append();
    recno_ = working_draw_data.RecNo();
    view_.recno = recno_;
}

void candidate_batch::refill(std::span<const combination_entry> candidates) {
    const int p = std::clamp<int>(position_count, 0, 7);
    const std::size_t n = candidates.size();
    // The memory only grows: a batch that shrank as its candidates fell out
    // takes a full one again without clearing it. Only fields 0..p are ever
    // written, those beyond stay 0 from when the memory was first taken.
    if (records_.size() < n) {
        records_.resize(n);
        packed_.resize(n);
    }
    columns_.resize(std::max(columns_.size(), static_cast<std::size_t>(compact_field_count) * n));
    count_ = n;
    // The packed forms are made from the candidates, not read back from the
    // whole records: a pass over those per field cost more than every
    // condition after it.
    // with the positions known to the compiler the copy of a candidate is a
    // few moves, not a loop: a refill runs for every 4,096 tickets of a run
    auto fill = [&]<int P>(std::integral_constant<int, P>) {
        const int positions = P < 0 ? p : P;
        for (std::size_t i = 0; i < n; ++i) {
            draw_record& d = records_[i];
            compact_record& c = packed_[i];
            d.fields[0] = candidate_issue;
            c.fields[0] = candidate_issue;
            for (int k = 1; k <= positions; ++k) {
                const std::int32_t v = candidates[i][static_cast<std::size_t>(k - 1)];
                d.fields[static_cast<std::size_t>(k)] = v;
                c.fields[static_cast<std::size_t>(k)] = v;
            }
        }
    };
    if (p == 6)
        fill(std::integral_constant<int, 6>{});
    else if (p == 3)
        fill(std::integral_constant<int, 3>{});
    else
        fill(std::integral_constant<int, -1>{});
    // packed fields beyond p stay 0 as the records' do; the columns move with
    // n, so the issue's and those beyond p are written again only when n or
    // p changed (a run refills full batches of one size)
    const bool same_shape = columns_count_ == n && columns_positions_ == p;
    if (!same_shape) std::fill_n(columns_.data(), n, candidate_issue);
    for (std::size_t f = 1; f < static_cast<std::size_t>(compact_field_count); ++f) {
        std::int32_t* column = columns_.data() + f * n;
        if (f > static_cast<std::size_t>(p)) {
            if (!same_shape) std::fill_n(column, n, 0);
            continue;
        }
        for (std::size_t i = 0; i < n; ++i) column[i] = candidates[i][f - 1];
    }
    columns_count_ = n;
    columns_positions_ = p;
    view_ = candidate_view{std::span<const draw_record>(records_.data(), n), recno_, packed_.data(), columns_.data(),
                           shared_ != nullptr ? shared_ : &tables_};
}

candidate_batch::~candidate_batch() {
    working_draw_data.SetRecordCount(recno_ - 1);
    working_draw_data.SetRecNo(saved_recno_);
}

candidate_results candidate_batch::evaluate(const tbtreenode& root) const {
    candidate_results results;
    evaluate(root, results);
    return results;
}

void candidate_batch::evaluate(const tbtreenode& root, candidate_results& results) const {
    const std::size_t n = count_;
    results.failed.clear();
    results.errors.clear();
    // every value is written below, by the batch or one by one
    results.values.resize(n);
    if (n == 0) return;
    const candidate_view& view = view_;
    cursor_guard keep(working_draw_data);
    try {
        root.evaluate_many(period_set{1, 0, &view}, results.values.data());
        return;
    } catch (const error&) {
        // Some candidate raises (or a skipped branch did): one by one, each
        // candidate with its own outcome.
    }
    for (std::size_t i = 0; i < n; ++i) {
        place_candidate(view, i);
        try {
            results.values[i] = root.Evaluate();
        } catch (const error&) {
            results.values[i] = 0;
            results.failed.push_back(i);
            results.errors.push_back(std::current_exception());
        }
    }
}

candidate_results evaluate_candidates(const tbtreenode& root, std::span<const combination_entry> candidates) {
    return candidate_batch(candidates).evaluate(root);
}

}  // namespace luvaro
