/*
 * Holds the filter's conditions, tests one candidate bet against them and remembers drawn numbers
 * in a hash. Ticked indicators are first collected into regularzb_conds; CheckConditions then
 * compiles every row and gathers the advanced rows, and after that TestCondition can judge the
 * shared candidate by condition number. Formulas read the bet as a temporary record appended to
 * working_draw_data, so an evaluation changes that history for a moment. CutHistoryAtIssue
 * shortens the same history for judging an earlier issue and RestoreWorkingHistory puts the cut
 * records back. The free functions at the end write player texts, test number patterns and run a
 * batch of condition files.
 */
#include "combination/combination_builder.h"

#include "combination/advanced_rows.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <random>

#include "combination/combination_globals.h"
#include "combination/condition_tables_edit.h"
#include "combination/condition_tests.h"
#include "data/data_globals.h"
#include "data/game_table.h"
#include "data/text_routines.h"
#include "indicators/formula_columns.h"
#include "indicators/indicator_globals.h"
#include "platform/errors.h"
#include "platform/notifier.h"

namespace luvaro {

combination_builder::combination_builder(std::uint64_t seed)
    : loadzbinfo_(std::make_unique<tloadzbinfo>()),
      loadallinfo_(std::make_unique<tloadallinfo>()),
      funcpart_(std::make_unique<tfuncpart>()),
      funcpart_collect_(std::make_unique<tfuncpart_collect>()),
      hash_(history_hash_slots) {
    // Weights for every number a game can have, so a later change of game
    // finds them drawn.
    std::mt19937_64 random(seed);
    // Weights are never negative, so the sums in key_of and the slot taken from them are not
    // negative either.
    std::uniform_int_distribution<std::int32_t> weight(0, 199999999);
    for (std::size_t n = 0; n < weight1_.size(); ++n) {
        weight1_[n] = weight(random);
        weight2_[n] = weight(random);
    }
    // The bounds keep the index between 0 and max_builder_number, whatever range the game in force
    // has.
    for (std::int32_t n = std::max(main_min, 0); n <= std::min(main_max, max_builder_number); ++n) {
        candidate_flags[static_cast<std::size_t>(n)] = -1;
        banker_flags[static_cast<std::size_t>(n)] = 0;
    }
}

// ---------------------------------------------------------------- conditions

void combination_builder::ResetConditions() {
    for (std::int32_t n = std::max(main_min, 0); n <= std::min(main_max, max_builder_number); ++n) {
        candidate_flags[static_cast<std::size_t>(n)] = -1;
        banker_flags[static_cast<std::size_t>(n)] = 0;
    }
    // Setting the count to 0 is enough to empty this table: readers go by count, and
    // CollectCommonConditions overwrites each row's fields when it reuses it.
    regularzb_conds.count = 0;
    tloadzbinfo& info = *loadzbinfo_;
    for (std::int32_t i = 0; i < info.count; ++i) {
        tloadzbinfo_data& e = info.entries[static_cast<std::size_t>(i)];
        e.selected = 0;
        e.tolerant = 0;
        e.value_count = 0;
    }
    tfuncpart& parts = *funcpart_;
    for (std::int32_t i = 0; i < parts.count; ++i) {
        tfuncpart_data& r = parts.rows[static_cast<std::size_t>(i)];
        r.selected = 0;
        r.text.clear();
        r.tolerant = 0;
        r.formula.clear();
        r.compiled.reset();
    }
    editable_main_conditions().count = 0;
    clear_number_group_conds();
    clear_tail_group_conds();
}

// Rebuilds regularzb_conds from the ticked indicators. Returns false when a ticked one has no
// values; index (0-based) and name then describe the last such indicator, and both stay untouched
// otherwise. The valueless one is still copied, and formula_row_passes lets every bet through it.
bool combination_builder::CollectCommonConditions(std::int32_t& index, std::string& name) {
    bool all_have_values = true;
    regularzb_conds.count = 0;
    const tloadzbinfo& info = *loadzbinfo_;
    bool overflow_told = false;
    for (std::int32_t i = 0; i < info.count; ++i) {
        const tloadzbinfo_data& e = info.entries[static_cast<std::size_t>(i)];
        if (e.selected == 0) continue;
        if (e.value_count == 0) {
            all_have_values = false;
            index = i;
            name = e.name;
        }
        // The loop goes on after the table is full, so a later ticked indicator without values is
        // still reported through index and name. The flag keeps the notice to one per call.
        if (regularzb_conds.full()) {
            if (!overflow_told) notify("最多可选择1000个常用指标，其余选中的指标过滤时将被忽略。");
            overflow_told = true;
            continue;
        }
        tselfzbnode& r = regularzb_conds.row(regularzb_conds.count + 1);
        r.name = e.name;
        r.code = e.code;
        // A row may still hold the tree of the indicator that stood here before; CheckConditions
        // compiles it anew from the new code.
        r.compiled.reset();
        r.tolerant = e.tolerant;
        r.values = e.values;
        // value_count bounds the loop over values in formula_row_passes, so it must not exceed
        // what a row can hold.
        r.value_count = std::clamp(e.value_count, 0, max_condition_values);
        ++regularzb_conds.count;
    }
    return all_have_values;
}

namespace {

// The candidate standing in a cleared record after the history while a
// formula is evaluated there; the record goes again on every path.
template <class Evaluate>
std::int32_t evaluate_on_candidate_record(const std::array<std::uint8_t, 8>& candidate, Evaluate&& evaluate) {
    // The guard is declared before drop_record and therefore destroyed after it: the extra record
    // goes first, then the cursor returns to a record that exists.
    cursor_guard keep(working_draw_data);
    // Taken before Append, so cutting back to this count removes exactly the candidate's record,
    // also when the evaluation throws.
    const std::int32_t count = working_draw_data.RecordCount();
    struct drop_record {
        std::int32_t count;
        ~drop_record() { working_draw_data.SetRecordCount(count); }
    } drop{count};
    working_draw_data.Append();
    working_draw_data.SetFieldValue(0, candidate_issue);
    // Field 0 is the issue, so position p of the bet goes to field p; candidate[0] is not used.
    for (int p = 1; p <= std::clamp(position_count, 0, 7); ++p)
        working_draw_data.SetFieldValue(p, candidate[static_cast<std::size_t>(p)]);
    return evaluate();
}

std::int32_t evaluate_at_candidate(const tbtreenode& f, const std::array<std::uint8_t, 8>& candidate) {
    return evaluate_on_candidate_record(candidate, [&] { return evaluate_formula(f); });
}

// A row passes when its formula's result equals one of its values: with values 3 and 5, a result
// of 5 passes and 4 fails. A row without values passes before anything is evaluated, so it need
// not be compiled.
bool formula_row_passes(const tselfzbnode& r, const std::array<std::uint8_t, 8>& candidate) {
    if (r.value_count == 0) return true;
    std::int32_t v = 0;
    if (r.interpreted != 0)
        v = evaluate_on_candidate_record(candidate, [&] { return interpret_formula(interpreter_text(r.code)); });
    else if (r.compiled)
        v = evaluate_at_candidate(*r.compiled, candidate);
    else
        throw range_error("条件尚未编译");
    for (std::int32_t k = 0; k < r.value_count; ++k)
        if (r.values[static_cast<std::size_t>(k)] == v) return true;
    return false;
}

// Makes a row ready for formula_row_passes, which picks its evaluator by what is set here: a
// compiled tree for ordinary code, the interpreted mark for code with the interpreter prefix. Both
// are cleared first, so a failed row keeps nothing from an earlier preparation.
bool prepare_formula_row(tselfzbnode& r) {
    r.compiled.reset();
    r.interpreted = 0;
    if (!r.code.starts_with(interpreter_prefix)) {
        r.compiled = formula_compiler.Compile(r.code);
        return r.compiled != nullptr;
    }
    // An interpreter text is read afresh at every evaluation; it is accepted
    // when it reads without fault on a candidate record of zeros. A raise
    // there (a division by a value that is 0 there) is no fault of the text.
    const std::string_view text = interpreter_text(r.code);
    if (text.empty()) return false;
    std::array<std::uint8_t, 8> zeros{};
    bool ok = true;
    // ok changes only when Evaluate returns. If it throws, ok keeps its initial true and the text
    // is accepted, while an ordinary false return refuses it.
    try {
        evaluate_on_candidate_record(zeros, [&] {
            std::int32_t value = 0;
            ok = formula_interpreter.Evaluate(text, value);
            return value;
        });
    } catch (const error&) {
    }
    r.interpreted = ok ? 1 : 0;
    return ok;
}

}  // namespace

// Returns the reason a formula cannot be used, or an empty string. It goes beyond compiling by
// evaluating once on a real ticket, since a formula can compile and still raise when it runs.
std::string main_filter_evaluation_fault(std::string_view code) {
    tselfzbnode r;
    r.code = std::string(code);
    if (!prepare_formula_row(r)) return "不能编译";
    // The filter's own evaluation on the lowest ticket of the game.
    std::array<std::uint8_t, 8> probe{};
    // Lotto numbers must differ, digits may repeat. With numbers 1 to 33 and six positions the
    // probe is 1,2,3,4,5,6; with digits 0 to 9 and three positions it is 0,0,0. The upper limit
    // keeps every number within the game.
    for (int p = 1; p <= std::clamp(position_count, 0, 7); ++p)
        probe[static_cast<std::size_t>(p)] = static_cast<std::uint8_t>(std::min(main_min + (main_max > 9 ? p - 1 : 0), main_max));
    try {
        if (r.interpreted != 0)
            evaluate_on_candidate_record(probe, [&] { return interpret_formula(interpreter_text(r.code)); });
        else
            evaluate_at_candidate(*r.compiled, probe);
    } catch (const error& e) {
        return e.what();
    }
    return {};
}

// Turns the interpreter's false return into a convert_error, so callers handle a faulty text like
// any other evaluation error.
std::int32_t interpret_formula(std::string_view text) {
    std::int32_t value = 0;
    if (!formula_interpreter.Evaluate(text, value)) throw convert_error(formula_interpreter.error_text());
    return value;
}

// Must succeed before TestCondition is used, which throws on a formula row with values that was
// not prepared. It stops at the first faulty row and names it by its 1-based place.
bool combination_builder::CheckConditions() {
    for (std::int32_t n = 1; n <= regularzb_conds.count; ++n) {
        if (!prepare_formula_row(regularzb_conds.row(n))) {
            notify("第" + std::to_string(n) + "个选中的常用指标(" + regularzb_conds.row(n).name + ")有误,请修正好");
            return false;
        }
    }
    for (std::int32_t n = 1; n <= selfzb_conds.count; ++n) {
        if (!prepare_formula_row(editable_main_conditions().row(n))) {
            notify("第" + std::to_string(n) + "条自定义指标有误,请修正好");
            return false;
        }
    }
    tfuncpart& parts = *funcpart_;
    for (std::int32_t i = 0; i < parts.count; ++i) {
        tfuncpart_data& r = parts.rows[static_cast<std::size_t>(i)];
        // The same test decides in CollectAdvancedConditions, so every row gathered there was
        // compiled here. A ticked row whose builder the game does not offer is passed over and
        // cannot block the filter.
        if (r.selected == 0 || !advanced_builder_offered(advanced_builder_of(r.caption))) continue;
        r.compiled = formula_compiler.Compile(r.formula);
        if (!r.compiled) {
            notify("第" + std::to_string(i + 1) + "个高级条件<" + r.caption + ">条件设置有误或者条件为空,请修正好再过滤！");
            return false;
        }
    }
    CollectAdvancedConditions();
    return true;
}

void combination_builder::CollectAdvancedConditions() {
    tfuncpart_collect& c = *funcpart_collect_;
    c.count = 0;
    const tfuncpart& parts = *funcpart_;
    for (std::int32_t i = 0; i < parts.count; ++i) {
        const tfuncpart_data& r = parts.rows[static_cast<std::size_t>(i)];
        if (r.selected == 0 || !advanced_builder_offered(advanced_builder_of(r.caption))) continue;
        tfuncpart_collect_data& d = c.rows[static_cast<std::size_t>(c.count++)];
        d.text = r.text;
        d.formula = r.formula;
        // A borrowed pointer: the tree stays owned by the row in funcpart_. Once that row is
        // recompiled or reset, the rows have to be collected again before they are tested.
        d.compiled = r.compiled.get();
        d.row = i;
        d.tolerant = r.tolerant;
    }
}

// Drops the trees and interpreted marks but keeps the rows and their counts, so CheckConditions
// can prepare the same conditions again.
void combination_builder::FreeCompiledConditions() {
    for (std::int32_t n = 1; n <= regularzb_conds.count; ++n) {
        regularzb_conds.row(n).compiled.reset();
        regularzb_conds.row(n).interpreted = 0;
    }
    for (std::int32_t n = 1; n <= selfzb_conds.count; ++n) {
        editable_main_conditions().row(n).compiled.reset();
        editable_main_conditions().row(n).interpreted = 0;
    }
    tfuncpart& parts = *funcpart_;
    for (std::int32_t i = 0; i < parts.count; ++i) parts.rows[static_cast<std::size_t>(i)].compiled.reset();
    tfuncpart_collect& c = *funcpart_collect_;
    // These pointers refer to trees just freed above; as null they make TestCondition throw
    // instead of reading freed memory.
    for (std::int32_t i = 0; i < c.count; ++i) c.rows[static_cast<std::size_t>(i)].compiled = nullptr;
}

// The highest number TestCondition takes to a condition. Advanced rows count as collected, not as
// ticked, so the total is current only after CollectAdvancedConditions.
std::int32_t combination_builder::condition_total() const {
    return regularzb_conds.count + selfzb_conds.count + number_group_conds.count + tail_group_conds.count +
           funcpart_collect_->count;
}

namespace {

bool hits_allowed(const tselfcondnode& g, std::int32_t hits) {
    for (std::int32_t k = 0; k < g.hit_count; ++k)
        if (g.hits[static_cast<std::size_t>(k)] == hits) return true;
    return false;
}

}  // namespace

// Conditions are numbered from 1 through five tables in turn: common, own, number groups, tail
// groups, advanced. With 2 common, 1 own, 1 number group, no tail group and 1 advanced row, n = 4
// is number group 1 and n = 5 is advanced index 5-2-1-1-0-1 = 0. Returns -1 for passed and 0 for
// failed; a number outside the tables counts as passed.
std::int32_t combination_builder::TestCondition(std::int32_t n) {
    const std::int32_t R = regularzb_conds.count, S = selfzb_conds.count, N = number_group_conds.count,
                       T = tail_group_conds.count, A = funcpart_collect_->count;
    const int P = std::clamp(position_count, 0, 7);
    if (n < 1) return -1;
    if (n <= R) return formula_row_passes(regularzb_conds.row(n), candidate) ? -1 : 0;
    if (n <= R + S) return formula_row_passes(selfzb_conds.row(n - R), candidate) ? -1 : 0;
    if (n <= R + S + N) {
        const tselfcondnode& g = number_group_conds.row(n - R - S);
        std::int32_t hits = 0;
        // Each position counts by itself, so repeats add up: the bet 3,3,5 against a group holding
        // 3 and 7 has 2 hits. The group's numbers start at index 1, unlike its hit counts, which
        // start at 0.
        for (int k = 1; k <= g.number_count; ++k)
            for (int p = P; p >= 1; --p)
                if (candidate[static_cast<std::size_t>(p)] == g.numbers[static_cast<std::size_t>(k)]) ++hits;
        return hits_allowed(g, hits) ? -1 : 0;
    }
    if (n <= R + S + N + T) {
        const tselfcondnode& g = tail_group_conds.row(n - R - S - N);
        std::int32_t hits = 0;
        // Here each tail counts once however many positions show it. The bet 3,13,25 against tails
        // 3 and 5 gives 2 hits in this branch and 3 in the other.
        if (g.count_once == 1) {
            std::array<bool, 10> marked{};
            for (int k = 1; k <= g.number_count; ++k)
                for (int p = P; p >= 1; --p)
                    if (candidate[static_cast<std::size_t>(p)] % 10 == g.numbers[static_cast<std::size_t>(k)])
                        marked[candidate[static_cast<std::size_t>(p)] % 10] = true;
            hits = static_cast<std::int32_t>(std::count(marked.begin(), marked.end(), true));
        } else {
            for (int k = 1; k <= g.number_count; ++k)
                for (int p = P; p >= 1; --p)
                    if (candidate[static_cast<std::size_t>(p)] % 10 == g.numbers[static_cast<std::size_t>(k)]) ++hits;
        }
        return hits_allowed(g, hits) ? -1 : 0;
    }
    if (n <= R + S + N + T + A) {
        const tfuncpart_collect_data& a = funcpart_collect_->rows[static_cast<std::size_t>(n - R - S - N - T - 1)];
        if (a.compiled == nullptr) throw range_error("条件尚未编译");
        // An advanced formula is itself the verdict: any value other than 0 passes, with no list
        // of values to compare.
        return evaluate_at_candidate(*a.compiled, candidate) != 0 ? -1 : 0;
    }
    return -1;
}

// Adds to what count already holds, so a caller wanting the figure of a single condition starts
// from 0.
void combination_builder::CountEliminated(std::int32_t n, std::int64_t& count) {
    count += count_eliminated_fast(*this, n);
}

// ---------------------------------------------------------------- history

bool parse_integer_text(const std::string& text, std::int32_t& value) {
    // Trims blanks at both ends but no tabs or other white space. On any failure value is left as
    // it was.
    std::size_t b = 0, e = text.size();
    while (b < e && text[b] == ' ') ++b;
    while (e > b && text[e - 1] == ' ') --e;
    if (b == e) return false;
    const char* first = text.data() + b;
    const char* last = text.data() + e;
    // std::from_chars does not accept a leading plus sign, so it is stepped over here.
    if (*first == '+') ++first;
    std::int32_t v = 0;
    const auto r = std::from_chars(first, last, v);
    // The whole text must be used up: "12a" stops before the a and is refused, as is a number too
    // large for 32 bits.
    if (r.ec != std::errc() || r.ptr != last) return false;
    value = v;
    return true;
}

// Moves the record of the given issue and all after it into saved_draw_data. With 10 records and
// the issue at record 7, records 7 to 10 are saved and 6 remain. False means the text is no whole
// number; an issue not in the history returns true and cuts nothing.
bool combination_builder::CutHistoryAtIssue(const std::string& issue) {
    // Emptied before any return, so a restore after a cut that moved nothing does not bring back
    // records of an earlier cut.
    saved_draw_data.SetRecordCount(0);
    if (issue == undrawn_issue_text) return true;
    std::int32_t wanted = 0;
    if (!parse_integer_text(issue, wanted)) return false;
    cursor_guard keep(working_draw_data);
    working_draw_data.SetKey();
    working_draw_data.SetFieldValue(0, wanted);
    if (!working_draw_data.GotoKey()) return true;
    const std::int32_t from = working_draw_data.RecNo();
    for (std::int32_t r = from; r <= working_draw_data.RecordCount(); ++r) {
        const draw_record& d = working_draw_data.Record(r);
        saved_draw_data.Append();
        for (int f = 0; f < draw_field_count; ++f) saved_draw_data.SetFieldValue(f, d.fields[static_cast<std::size_t>(f)]);
        saved_draw_data.SetShortText(d.text);
    }
    // Shortening comes last, because the loop above reads the records from the part that is
    // dropped here.
    working_draw_data.SetRecordCount(from - 1);
    return true;
}

// Appends the saved records in their old order, so the history must still end where the cut left
// it. The saved records are not cleared: call this once for each cut.
void combination_builder::RestoreWorkingHistory() {
    for (std::int32_t r = 1; r <= saved_draw_data.RecordCount(); ++r) {
        const draw_record& d = saved_draw_data.Record(r);
        working_draw_data.Append();
        for (int f = 0; f < draw_field_count; ++f) working_draw_data.SetFieldValue(f, d.fields[static_cast<std::size_t>(f)]);
        working_draw_data.SetShortText(d.text);
    }
}

// Sums one weight per number, so the order does not matter: 3,1,2 and 1,2,3 get the same slot and
// check. Two different bets may also share a key, which is why the sorted numbers are stored
// beside it.
history_key combination_builder::key_of(std::span<const std::uint8_t> numbers) const {
    std::int64_t first = 0;
    std::int32_t check = 0;
    for (std::uint8_t n : numbers) {
        // Numbers past max_builder_number share the last weight; comparing the stored numbers
        // still tells them apart.
        const std::size_t i = std::min<std::size_t>(n, max_builder_number);
        first += weight1_[i];
        // Added as unsigned because signed overflow is undefined. Ten weights reach at most
        // 1,999,999,990 and still fit in 32 signed bits; eleven may not.
        check = static_cast<std::int32_t>(static_cast<std::uint32_t>(check) + static_cast<std::uint32_t>(weight2_[i]));
    }
    return {static_cast<std::int32_t>(first % history_hash_slots), check};
}

namespace {

sorted_numbers sort_numbers(std::span<const std::uint8_t> numbers) {
    sorted_numbers s{};
    const std::size_t n = std::min<std::size_t>(numbers.size(), s.size());
    std::copy_n(numbers.begin(), n, s.begin());
    // Sorts the filled part alone, leaving the zero padding at the end: 5,3 becomes 3,5,0 and so
    // on. Stored and looked-up numbers must both be built this way to compare equal.
    std::sort(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n));
    return s;
}

}  // namespace

// Takes the first free slot from the home slot onward, wrapping at the end. It does not look for
// an equal entry, so a combination drawn twice fills two slots. False means no free slot was found
// and the caller must keep the numbers elsewhere.
bool combination_builder::AddHistoryKey(std::int32_t slot, std::int32_t check, const sorted_numbers& numbers) {
    // The second remainder brings a negative slot into range: -3 becomes history_hash_slots - 3.
    std::int32_t s = ((slot % history_hash_slots) + history_hash_slots) % history_hash_slots;
    for (std::int32_t probe = 0; probe < history_hash_slots - 1; ++probe) {
        hash_slot& h = hash_[static_cast<std::size_t>(s)];
        if (h.mark != history_hash_used) {
            h.mark = history_hash_used;
            h.check = check;
            h.numbers = numbers;
            return true;
        }
        s = (s + 1) % history_hash_slots;
    }
    return false;
}

bool combination_builder::history_contains(std::span<const std::uint8_t> numbers) const {
    const history_key key = key_of(numbers);
    const sorted_numbers sorted = sort_numbers(numbers);
    std::int32_t s = key.slot;
    for (std::int32_t probe = 0; probe < history_hash_slots; ++probe) {
        const hash_slot& h = hash_[static_cast<std::size_t>(s)];
        // Entries go into the first free slot and are never removed singly, so a free slot ends
        // the chain. This leaves the loop rather than the method, because the numbers may still be
        // in the overflow list.
        if (h.mark != history_hash_used) break;
        // The key only says where to look: the numbers decide.
        if (h.check == key.check && h.numbers == sorted) return true;
        s = (s + 1) % history_hash_slots;
    }
    return !hash_overflow_.empty() && std::binary_search(hash_overflow_.begin(), hash_overflow_.end(), sorted);
}

void combination_builder::clear_history_hash() {
    for (hash_slot& h : hash_) h = hash_slot{};
    hash_overflow_.clear();
}

std::int32_t combination_builder::used_history_slots() const {
    return static_cast<std::int32_t>(
        std::count_if(hash_.begin(), hash_.end(), [](const hash_slot& h) { return h.mark == history_hash_used; }));
}

// Enters every record of working_draw_data, so a history cut beforehand leaves the later draws
// out. Nothing is cleared here: without clear_history_hash first, the entries add to those already
// present.
void combination_builder::add_history_keys() {
    const int P = std::clamp(position_count, 0, 7);
    std::array<std::uint8_t, 7> numbers{};
    for (std::int32_t r = working_draw_data.RecordCount(); r >= 1; --r) {
        const draw_record& d = working_draw_data.Record(r);
        for (int p = 0; p < P; ++p)
            numbers[static_cast<std::size_t>(p)] =
                static_cast<std::uint8_t>(std::clamp(d.fields[static_cast<std::size_t>(p + 1)], 0, 255));
        const std::span<const std::uint8_t> used(numbers.data(), static_cast<std::size_t>(P));
        const history_key key = key_of(used);
        const sorted_numbers sorted = sort_numbers(used);
        if (!AddHistoryKey(key.slot, key.check, sorted)) {
            // Inserting at the lower bound keeps the list sorted, which the binary search in
            // history_contains relies on, and the check below keeps out duplicates.
            const auto at = std::lower_bound(hash_overflow_.begin(), hash_overflow_.end(), sorted);
            if (at == hash_overflow_.end() || *at != sorted) hash_overflow_.insert(at, sorted);
        }
    }
}

// ---------------------------------------------------------------- options

bool is_evenly_spaced(std::span<const std::uint8_t> numbers) {
    if (numbers.size() < 3) return true;
    // The first step sets the spacing all others must match: 2,5,8 passes and 2,5,9 fails. Equal
    // numbers such as 4,4,4 pass with a spacing of 0, and fewer than three numbers have already
    // passed above.
    const int d = numbers[1] - numbers[0];
    for (std::size_t k = 2; k < numbers.size(); ++k)
        if (numbers[k] - numbers[k - 1] != d) return false;
    return true;
}

// The distances stand for runs only when the numbers are distinct and ascending: 4 numbers
// spanning 3 must then be neighbours, as in 7,8,9,10.
bool is_special_consecutive(std::span<const std::uint8_t> numbers) {
    // Positions 1..6; a rule that reads a position the game does not have
    // does not apply.
    const std::size_t P = numbers.size();
    auto f = [&](std::size_t k) { return static_cast<int>(numbers[k - 1]); };
    auto dist = [&](std::size_t a, std::size_t b) { return std::abs(f(a) - f(b)); };
    // Two runs of three, as in 4,5,6,20,21,22; the next rule takes three neighbouring pairs, as in
    // 1,2,8,9,20,21. The last three look for a run of four starting at position 1, 2 or 3.
    if (P >= 6 && dist(3, 1) == 2 && dist(6, 4) == 2) return true;
    if (P >= 6 && dist(2, 1) == 1 && dist(4, 3) == 1 && dist(6, 5) == 1) return true;
    if (P >= 4 && dist(4, 1) == 3) return true;
    if (P >= 5 && dist(5, 2) == 3) return true;
    if (P >= 6 && dist(6, 3) == 3) return true;
    return false;
}

std::string valueless_common_indicator_message(const std::string& name, const std::string& when) {
    return "常用指标“" + name + "”选中后尚未取值，" + when +
           "时将被忽略：请单击它的“取”勾选取值，或单击它的“取值显示”直接写出取值。";
}

std::string run_count_message(std::int32_t count, std::chrono::microseconds elapsed) {
    return "投注结果：共" + std::to_string(count) + "注  耗时" + std::to_string(elapsed.count()) + "微秒";
}

std::vector<std::string> judging_issue_items() {
    std::vector<std::string> items;
    for (std::int32_t r = 1; r <= working_draw_data.RecordCount(); ++r) {
        const std::int32_t issue = working_draw_data.Record(r).fields[0];
        // Stopping here instead of skipping relies on ascending issues: records from
        // candidate_issue upward are not offered.
        if (issue >= candidate_issue) break;
        items.push_back(std::to_string(issue));
    }
    // The last item is the text CutHistoryAtIssue recognises as leaving the history whole; it is
    // there even when no draw is listed.
    items.emplace_back(undrawn_issue_text);
    return items;
}

// Returns false when there is no record with the forecast issue, so calling it again does no harm.
bool clear_prediction_row() {
    cursor_guard keep(working_draw_data);
    working_draw_data.SetKey();
    working_draw_data.SetFieldValue(0, forecast_issue);
    if (!working_draw_data.GotoKey()) return false;
    working_draw_data.Delete(false);
    return true;
}

std::string builder_hint_text() {
    // With numbers up to 9 the hint explains digit bets, where order and repeats matter; the text
    // after this branch describes sorted bets of distinct numbers.
    if (main_max <= 9)
        return "小提示：单选要求号码与位置都相同才中奖；组选不分号码的顺序；组六是三个号码各不相同的组选，"
               "组三是有两个号码相同的组选。过滤前请先选好投注方式。";
    const tcpstyle& game = game_table[current_game];
    std::string s = "小提示：" + game.name + "每注是" + std::to_string(position_count) + "个各不相同的" +
                    game.main_label + "（" + format_two_digits(main_min) + "至" + format_two_digits(main_max) +
                    "），不分顺序，每注的号码从小到大排列。";
    if (extra_count > 0)
        s += game.extra_label + "在“双区号码”页中过滤，再与" + game.main_label + "的结果匹配；读取" + game.extra_label +
             "的指标（副号一、副区和值、" + game.extra_label + "遗漏等）只在那里提供，" + game.main_label +
             "的常用指标和自定义指标不列出它们。";
    return s + "过滤前请先设置好条件。";
}

std::string candidate_numbers_text() {
    std::string text;
    for (std::int32_t n = main_min; n <= main_max; ++n) text += format_two_digits(n) + " ";
    return text;
}

// The first file that exists starts a regular run and each later one continues it. If A is missing
// and B and C exist, B runs as regular and C as continued. A failed load or a run that does not
// complete ends the batch without the closing notice.
void batch_filter(std::span<const std::string> files, const batch_steps& steps) {
    bool first = true;
    for (const std::string& file : files) {
        if (!steps.exists(file)) continue;
        if (!steps.load(file)) return;
        const run_status s = first ? steps.regular() : steps.continued();
        first = false;
        if (s != run_status::completed) return;
    }
    notify("批量过滤完毕");
}

// The warning is added while the total tolerance is off, because a condition answered with yes
// then has no effect on the filter.
std::string tolerance_question_text(bool total_tolerance_on) {
    std::string text = "是否进行容错?";
    if (!total_tolerance_on)
        text += "\n\n注意：rizu的“总容错”现在没有勾选。选“是”，这个条件只计入总容错，在勾选“总容错”并设好个数之前"
                "过滤时不起作用；选“否”，过滤时每注都必须满足它。";
    return text;
}

}  // namespace luvaro
