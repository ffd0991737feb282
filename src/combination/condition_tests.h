#pragma once
// The fast side of the condition tests: the conditions of one command turned
// into plans that judge many candidates at once (groups by table look-ups,
// formulas over candidate batches), the enumeration of candidates per bet
// type, and the elimination count of one condition. Every answer equals the
// one TestCondition gives candidate by candidate.
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "combination/combination_builder.h"
#include "combination/condition_tables.h"
#include "indicators/formula_nodes.h"

namespace luvaro {

// How many bits of a set of ten digits are set.
extern const std::array<std::uint8_t, 1024> tail_digit_counts;

// A number group or tail group: hits by table look-up, the allowed hit counts
// as a bit set (hits never exceed 49 numbers x 7 positions).
struct group_plan {
    std::array<std::uint8_t, 256> weight{};  // hits one candidate number adds
    std::uint16_t digits = 0;                // tail groups counted once: the listed digits
    bool once = false;
    bool tolerant = false;
    std::array<std::uint64_t, 8> allowed{};  // hit counts 0..511

    static group_plan number_group(const tselfcondnode& g);
    static group_plan tail_group(const tselfcondnode& g);

    bool passes(const std::uint8_t* numbers, int positions) const {
        unsigned hits = 0;
        if (once) {
            unsigned tails = 0;
            for (int p = 0; p < positions; ++p) tails |= 1u << (numbers[p] % 10);
            hits = tail_digit_counts[tails & digits];
        } else {
            for (int p = 0; p < positions; ++p) hits += weight[numbers[p]];
        }
        return hits < 512 && ((allowed[hits >> 6] >> (hits & 63)) & 1u) != 0;
    }
};

// A formula condition: a row passes when its value is one of its values, an
// advanced row when its value is not 0.
struct formula_plan {
    const tbtreenode* node = nullptr;
    std::string_view text;  // an interpreter text instead of node (the row's code without "[q]")
    bool advanced = false;
    bool tolerant = false;
    std::vector<std::int32_t> values;  // sorted, unique
    std::int32_t low = 0;
    std::vector<std::uint8_t> dense;   // values low.. as flags, when their span is small

    static formula_plan row(const tselfzbnode& r);
    static formula_plan advanced_row(const tfuncpart_collect_data& a);

    // Inline: the filter asks it for every candidate and condition.
    bool passes(std::int32_t v) const {
        if (advanced) return v != 0;
        if (!dense.empty()) {
            const std::int64_t at = std::int64_t{v} - low;
            return at >= 0 && at < static_cast<std::int64_t>(dense.size()) && dense[static_cast<std::size_t>(at)] != 0;
        }
        return std::binary_search(values.begin(), values.end(), v);
    }
};

// Every combination of a bet type over the numbers (ascending), in
// lexicographic order, beginning with the given prefix of indices into
// numbers: sink(tuple) for each, tuple[0..positions-1] the numbers.
// Enumeration stops when sink returns false.
template <class Sink>
void enumerate_combinations(std::span<const std::uint8_t> numbers, int positions, bet_type type,
                            std::span<const int> prefix, Sink&& sink) {
    const int m = static_cast<int>(numbers.size());
    const int d = static_cast<int>(prefix.size());
    if (positions < 1 || positions > 7 || d > positions) return;
    std::array<int, 7> idx{};
    std::array<std::uint8_t, 8> tuple{};
    for (int k = 0; k < d; ++k) {
        idx[static_cast<std::size_t>(k)] = prefix[static_cast<std::size_t>(k)];
        tuple[static_cast<std::size_t>(k)] = numbers[static_cast<std::size_t>(prefix[static_cast<std::size_t>(k)])];
    }
    auto lower = [&](int k) {
        if (k == 0 || type == bet_type::dx) return 0;
        return type == bet_type::z6 ? idx[static_cast<std::size_t>(k - 1)] + 1 : idx[static_cast<std::size_t>(k - 1)];
    };
    auto emit = [&]() {
        if (type == bet_type::z3) {
            int pairs = 0;
            for (int k = 1; k < positions; ++k)
                pairs += tuple[static_cast<std::size_t>(k)] == tuple[static_cast<std::size_t>(k - 1)] ? 1 : 0;
            if (pairs != 1) return true;
        }
        return sink(static_cast<const std::uint8_t*>(tuple.data()));
    };
    if (d == positions) {
        emit();
        return;
    }
    int k = d;
    idx[static_cast<std::size_t>(k)] = lower(k);
    for (;;) {
        int& i = idx[static_cast<std::size_t>(k)];
        if (i >= m) {
            if (k == d) return;
            --k;
            ++idx[static_cast<std::size_t>(k)];
            continue;
        }
        tuple[static_cast<std::size_t>(k)] = numbers[static_cast<std::size_t>(i)];
        if (k == positions - 1) {
            if (!emit()) return;
            ++i;
            continue;
        }
        ++k;
        idx[static_cast<std::size_t>(k)] = lower(k);
    }
}

// The value of an interpreter text at the current record; a text the
// interpreter cannot read raises convert_error with its message.
std::int32_t interpret_formula(std::string_view text);

// Why the main filter cannot evaluate code (it does not compile, or raises on
// the lowest ticket of the game); empty when it can.
std::string main_filter_evaluation_fault(std::string_view code);

// A cleared record with issue candidate_issue appended after the history for
// as long as it lives, the cursor on it; hold(c) puts candidate c
// (c[0..positions-1]) in it. The history and the cursor are as they were
// afterwards, on every path.
class candidate_record {
public:
    candidate_record();
    ~candidate_record();
    candidate_record(const candidate_record&) = delete;
    candidate_record& operator=(const candidate_record&) = delete;
    void hold(const std::uint8_t* c);

private:
    std::int32_t count_ = 0;
    std::int32_t cursor_ = 0;
};

// The tickets of the game that the elimination counts go over: on a lotto
// its sets of distinct numbers (组六, as the filter run walks them), on a
// digit game every ordered tuple (单选).
bet_type counted_ticket_type();
// How many of them there are.
std::int64_t counted_ticket_total();

// How many of those tickets of main_min..main_max condition n eliminates;
// the count of the TestCondition loop over them (and its first error).
std::int64_t count_eliminated_fast(combination_builder& builder, std::int32_t n);
// The same, telling judged how many tickets were judged after every full
// stretch of them (not at the end); when it answers false the count stops
// there: nullopt.
std::optional<std::int64_t> count_eliminated(combination_builder& builder, std::int32_t n,
                                             const std::function<bool(std::int64_t)>& judged);

}  // namespace luvaro
