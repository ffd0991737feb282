// The combination builder's filter run beside the plain loop "for every
// candidate, for every condition, TestCondition".
//
// formulas_*: the 1,000 three-digit candidates against 50 formula conditions
// of the shipped system collection on the shipped 福彩3D history (8,729
// draws); each condition allows every value it takes over the candidates but
// its largest, so most candidates meet most conditions. The run includes collecting
// and compiling. Goal: under 10 ms. With the argument 1 every condition
// allows every value it takes: nothing is eliminated and every formula is
// evaluated for every candidate.
//
// interpreted_*: the 1,000 candidates against the first 10 "[q]" texts of the
// collection, read by the interpreter per candidate; each allows the values
// -9..1990, so nearly every text is read for every candidate.
//
// dwpp_row_filter_run: a 定位匹配 advanced row imported from a list of 1,000
// bets (the bets 000..999 in a shuffled order, match counts 0 and 1: 1,000
// sub-formulas in one combine_cond; every candidate shares two or three
// positions with 28 of the bets, and up to 30 may fail, so every sub-formula
// is evaluated for every candidate) run over the
// 1,000 单选 candidates. Goal: under 200 ms.
//
// zypp_row_filter_run: a 自由匹配 advanced row imported from the same 1,000
// bets (累加, match counts 1 and 2, up to 600 lines may fail) run over the
// 1,000 单选 candidates: 1,000 e_whzh sub-formulas for every candidate.
//
// datastyle_helper_column: 过滤助手 of 数据类型 over the whole history, the
// classification written into the view's value column.
//
// groups_*: the 10^7 candidates of a 7-position 0-9 game against 20 number
// and tail groups. Goal: under 1 s with all cores.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <set>

#include "bench_support.h"
#include "combination/condition_tables_edit.h"
#include "combination/advanced_builders.h"
#include "combination/filter_assistant.h"
#include "combination/two_zone.h"
#include "combination/combination_builder.h"
#include "combination/combination_globals.h"
#include "data/collections.h"
#include "indicators/formula_columns.h"
#include "indicators/indicator_globals.h"
#include "indicators/zones.h"
#include "platform/file_io.h"
#include "platform/text_codec.h"

namespace luvaro {
namespace {

combination_builder& builder() { return bench::filter_builder(); }

void set_formula_conditions(bool every_value) {
    bench::load_fc3d_working_history();
    bench::quiet_messages();
    reset_combination_globals();
    builder().ResetConditions();
    std::vector<tzbcollect_node> groups;
    parse_collection(gbk_to_utf8(bench::file_bytes(bench::shipped_file("database/syszbcollect_p30.zbc"))), groups);
    std::vector<combination_entry> all;
    for (int v = 0; v < 1000; ++v)
        all.push_back({static_cast<std::uint8_t>(v / 100), static_cast<std::uint8_t>(v / 10 % 10),
                       static_cast<std::uint8_t>(v % 10), 0, 0, 0, 0, 0});
    for (const tzbcollect_node& g : groups)
        for (const tzbcollect_node_data_type& e : g.entries) {
            if (selfzb_conds.count == 50) return;
            formula_handle f = formula_compiler.Compile(e.code);
            if (!f) continue;
            const candidate_results r = evaluate_candidates(*f, all);
            const std::set<std::int32_t> taken(r.values.begin(), r.values.end());
            if (!r.failed.empty() || taken.size() < 3) continue;
            // Every value but the rarest-looking one: its largest.
            std::vector<std::int32_t> values(taken.begin(), every_value ? taken.end() : std::prev(taken.end()));
            append_formula_condition(editable_main_conditions(), {e.caption, e.code, false, values});
        }
}

void formulas_filter_run(benchmark::State& state) {
    set_formula_conditions(state.range(0) == 1);
    if (selfzb_conds.count != 50) {
        state.SkipWithError("fewer than 50 usable formulas in the collection");
        return;
    }
    for (auto _ : state) {
        const run_outcome o = builder().regular_filter({});
        benchmark::DoNotOptimize(o.count);
        state.counters["survivors"] = o.count;
    }
}

void formulas_plain_loop(benchmark::State& state) {
    set_formula_conditions(state.range(0) == 1);
    for (auto _ : state) {
        std::int32_t index = 0;
        std::string name;
        builder().CollectCommonConditions(index, name);
        builder().CheckConditions();
        std::int32_t survivors = 0;
        for (int v = 0; v < 1000; ++v) {
            builder().candidate = {0, static_cast<std::uint8_t>(v / 100), static_cast<std::uint8_t>(v / 10 % 10),
                                   static_cast<std::uint8_t>(v % 10), 0, 0, 0, 0};
            bool out = false;
            for (std::int32_t n = 1; n <= builder().condition_total(); ++n) out = builder().TestCondition(n) == 0 || out;
            survivors += out ? 0 : 1;
        }
        builder().FreeCompiledConditions();
        state.counters["survivors"] = survivors;
    }
}

BENCHMARK(formulas_filter_run)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1);
BENCHMARK(formulas_plain_loop)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1);

// Runs the builder's regular filter with one advanced row made of `lines`,
// tolerant from 0 to `to` hits.
void run_advanced_row(benchmark::State& state, const std::vector<advanced_line>& lines, const char* caption, int to) {
    advanced_list list;
    for (const advanced_line& l : lines) list.add(l);
    list.tolerant = true;
    list.from = std::to_string(0);  // a literal here trips a false -Wrestrict of GCC 12
    list.to = std::to_string(to);
    const advanced_texts t = advanced_result(list);
    tfuncpart& parts = builder().funcpart();
    parts.count = 1;
    parts.rows[0].caption = caption;
    parts.rows[0].formula = t.formula;
    parts.rows[0].text = t.text;
    parts.rows[0].selected = 1;
    for (auto _ : state) {
        const run_outcome o = builder().regular_filter({});
        benchmark::DoNotOptimize(o.count);
        state.counters["survivors"] = o.count;
    }
    parts.count = 0;
}

void dwpp_row_filter_run(benchmark::State& state) {
    bench::load_fc3d_working_history();
    bench::quiet_messages();
    reset_combination_globals();
    builder().ResetConditions();
    std::vector<int> bets(1000);
    for (int v = 0; v < 1000; ++v) bets[static_cast<std::size_t>(v)] = v;
    std::shuffle(bets.begin(), bets.end(), std::mt19937(7));
    std::string text;
    for (int v : bets) {
        for (int d : {v / 100, v / 10 % 10, v % 10}) text += static_cast<char>('0' + d);
        text += "\r\n";
    }
    const auto lines = dwpp_import(text, "bets.txt", {true, true, false, false}, true);
    if (!lines || lines->size() != 1000) {
        state.SkipWithError("the import did not give 1,000 lines");
        return;
    }
    run_advanced_row(state, *lines, "定位匹配", 30);
}

BENCHMARK(dwpp_row_filter_run)->Unit(benchmark::kMillisecond);

void zypp_row_filter_run(benchmark::State& state) {
    bench::load_fc3d_working_history();
    bench::quiet_messages();
    reset_combination_globals();
    builder().ResetConditions();
    std::vector<int> bets(1000);
    for (int v = 0; v < 1000; ++v) bets[static_cast<std::size_t>(v)] = v;
    std::shuffle(bets.begin(), bets.end(), std::mt19937(7));
    std::string text;
    for (int v : bets) {
        for (int d : {v / 100, v / 10 % 10, v % 10}) text += static_cast<char>('0' + d);
        text += "\r\n";
    }
    const auto lines = zypp_import(text, "bets.txt", {false, true, true, false}, true, true);
    if (!lines || lines->size() != 1000) {
        state.SkipWithError("the import did not give 1,000 lines");
        return;
    }
    run_advanced_row(state, *lines, "自由匹配", 600);
}

BENCHMARK(zypp_row_filter_run)->Unit(benchmark::kMillisecond);

void datastyle_helper_column(benchmark::State& state) {
    bench::load_fc3d_working_history();
    bench::quiet_messages();
    for (auto _ : state) {
        const auto range = formula_assistant_column(datastyle_helper_formula(1), 10);
        benchmark::DoNotOptimize(range);
    }
}

BENCHMARK(datastyle_helper_column)->Unit(benchmark::kMillisecond);

void set_interpreted_conditions() {
    bench::load_fc3d_working_history();
    bench::quiet_messages();
    reset_combination_globals();
    builder().ResetConditions();
    std::vector<tzbcollect_node> groups;
    parse_collection(gbk_to_utf8(bench::file_bytes(bench::shipped_file("database/syszbcollect_p30.zbc"))), groups);
    std::vector<std::int32_t> values;
    for (std::int32_t v = -9; v <= 1990; ++v) values.push_back(v);
    for (const tzbcollect_node& g : groups)
        for (const tzbcollect_node_data_type& e : g.entries)
            if (selfzb_conds.count < 10 && e.code.starts_with("[q]"))
                append_formula_condition(editable_main_conditions(), {e.caption, e.code, false, values});
}

void interpreted_filter_run(benchmark::State& state) {
    set_interpreted_conditions();
    for (auto _ : state) {
        const run_outcome o = builder().regular_filter({});
        benchmark::DoNotOptimize(o.count);
        state.counters["survivors"] = o.count;
    }
}

void interpreted_plain_loop(benchmark::State& state) {
    set_interpreted_conditions();
    for (auto _ : state) {
        std::int32_t index = 0;
        std::string name;
        builder().CollectCommonConditions(index, name);
        builder().CheckConditions();
        std::int32_t survivors = 0;
        for (int v = 0; v < 1000; ++v) {
            builder().candidate = {0, static_cast<std::uint8_t>(v / 100), static_cast<std::uint8_t>(v / 10 % 10),
                                   static_cast<std::uint8_t>(v % 10), 0, 0, 0, 0};
            bool out = false;
            for (std::int32_t n = 1; n <= builder().condition_total() && !out; ++n) out = builder().TestCondition(n) == 0;
            survivors += out ? 0 : 1;
        }
        builder().FreeCompiledConditions();
        state.counters["survivors"] = survivors;
    }
}

BENCHMARK(interpreted_filter_run)->Unit(benchmark::kMillisecond);
BENCHMARK(interpreted_plain_loop)->Unit(benchmark::kMillisecond);

void set_group_conditions() {
    bench::quiet_messages();
    main_count = position_count = 7;
    main_min = 0;
    main_max = 9;
    extra_count = 0;
    working_draw_data.Clear(false);
    working_draw_data.Append();
    working_draw_data.SetFieldValue(0, 1);
    reset_combination_globals();
    builder().ResetConditions();
    // Ten number groups and ten tail groups of two or three digits, each
    // allowing 0 to 4 hits.
    std::mt19937 random(7);
    for (int i = 0; i < 20; ++i) {
        std::vector<std::uint8_t> digits;
        for (int k = 0; k < 2 + i % 2; ++k) digits.push_back(static_cast<std::uint8_t>(random() % 10));
        const std::vector<std::int32_t> hits{0, 1, 2, 3, 4};
        if (i < 10)
            append_group_condition(editable_number_groups(), {digits, false, false, hits});
        else
            append_group_condition(editable_tail_groups(), {digits, false, i % 2 == 0, hits});
    }
}

void groups_filter_run(benchmark::State& state) {
    set_group_conditions();
    for (auto _ : state) {
        const run_outcome o = builder().regular_filter({});
        state.counters["survivors"] = o.count;
    }
}

void groups_plain_loop(benchmark::State& state) {
    set_group_conditions();
    for (auto _ : state) {
        std::int32_t survivors = 0;
        const std::int32_t total = builder().condition_total();
        for (int v = 0; v < 10000000; ++v) {
            int w = v;
            for (int p = 7; p >= 1; --p, w /= 10) builder().candidate[static_cast<std::size_t>(p)] = static_cast<std::uint8_t>(w % 10);
            bool out = false;
            for (std::int32_t n = 1; n <= total; ++n) out = builder().TestCondition(n) == 0 || out;
            survivors += out ? 0 : 1;
        }
        state.counters["survivors"] = survivors;
    }
}

BENCHMARK(groups_filter_run)->Unit(benchmark::kMillisecond);
BENCHMARK(groups_plain_loop)->Unit(benchmark::kMillisecond)->Iterations(1);

// ---------------------------------------------------------------- lotto games

void use_lotto_game(std::int32_t extras, std::int32_t extra_top) {
    bench::quiet_messages();
    main_count = position_count = 6;
    main_min = 1;
    main_max = 33;
    extra_count = extras;
    extra_min = 1;
    extra_max = extra_top;
    build_zone_tables();
    fill_operator_dictionary();
    working_draw_data.Clear(false);
    std::mt19937 random(11);
    for (int i = 1; i <= 2000; ++i) {
        working_draw_data.Append();
        working_draw_data.SetFieldValue(0, i);
        for (int p = 1; p <= 6 + extras; ++p) working_draw_data.SetFieldValue(p, 1 + static_cast<int>(random() % 16));
    }
    working_draw_data.Last();
    reset_combination_globals();
    builder().ResetConditions();
}

// 组六 of the 6-of-33 game: 1,107,568 candidates against 20 number groups.
void z6_groups_filter_run(benchmark::State& state) {
    use_lotto_game(1, 16);
    std::mt19937 random(7);
    for (int i = 0; i < 20; ++i) {
        std::vector<std::uint8_t> numbers;
        for (int k = 0; k < 6; ++k) numbers.push_back(static_cast<std::uint8_t>(1 + random() % 33));
        const std::vector<std::int32_t> hits{0, 1, 2, 3};
        append_group_condition(editable_number_groups(), {numbers, false, false, hits});
    }
    filter_settings settings;
    settings.type = bet_type::z6;
    for (auto _ : state) {
        const run_outcome o = builder().regular_filter(settings);
        state.counters["survivors"] = o.count;
    }
}
BENCHMARK(z6_groups_filter_run)->Unit(benchmark::kMillisecond);

// 组六 of the 6-of-33 game against 10 formula conditions of the game's shipped
// collection, each allowing every value it takes on a sample of sets but its largest.
void z6_formulas_filter_run(benchmark::State& state) {
    use_lotto_game(1, 16);
    std::vector<tzbcollect_node> groups;
    parse_collection(gbk_to_utf8(bench::file_bytes(bench::shipped_file("database/syszbcollect_p61.zbc"))), groups);
    std::mt19937 random(5);
    std::vector<combination_entry> sample;
    for (int i = 0; i < 2000; ++i) {
        std::set<std::uint8_t> set;
        while (set.size() < 6) set.insert(static_cast<std::uint8_t>(1 + random() % 33));
        combination_entry e{};
        std::copy(set.begin(), set.end(), e.begin());
        sample.push_back(e);
    }
    for (const tzbcollect_node& g : groups)
        for (const tzbcollect_node_data_type& e : g.entries) {
            if (selfzb_conds.count == 10) break;
            formula_handle f = formula_compiler.Compile(e.code);
            if (!f) continue;
            const candidate_results r = evaluate_candidates(*f, sample);
            const std::set<std::int32_t> taken(r.values.begin(), r.values.end());
            if (!r.failed.empty() || taken.size() < 3) continue;
            std::vector<std::int32_t> values(taken.begin(), std::prev(taken.end()));
            append_formula_condition(editable_main_conditions(), {e.caption, e.code, false, values});
        }
    if (selfzb_conds.count != 10) {
        state.SkipWithError("fewer than 10 usable formulas in the collection");
        return;
    }
    filter_settings settings;
    settings.type = bet_type::z6;
    for (auto _ : state) {
        const run_outcome o = builder().regular_filter(settings);
        state.counters["survivors"] = o.count;
    }
}
BENCHMARK(z6_formulas_filter_run)->Unit(benchmark::kMillisecond);

// The pair filter of a 2-of-49 zone: 1,176 pairs, 副区和值 and 副区差值.
void pair_filter_49(benchmark::State& state) {
    use_lotto_game(2, 49);
    secondary_conditions c;
    c.candidates.fill(true);
    c.listed[3].on = c.listed[4].on = true;
    for (int v = 20; v <= 70; ++v) c.lists[3].push_back(v);
    for (int v = 1; v <= 30; ++v) c.lists[4].push_back(v);
    for (auto _ : state) state.counters["pairs"] = static_cast<double>(run_secondary_filter(c, fqgl_selfzb2).passing.size());
}
BENCHMARK(pair_filter_49)->Unit(benchmark::kMillisecond);

// 对奖 of 50,000 random 6 + 1 bets.
void prize_check_50000(benchmark::State& state) {
    std::mt19937_64 random(3);
    const std::vector<two_zone_row> bets = random_two_zone_bets(50000, 6, 1, 33, 16, random);
    const drawn_numbers drawn{{1, 5, 12, 20, 28, 33}, {9}};
    for (auto _ : state) {
        std::vector<two_zone_row> rows = bets;
        benchmark::DoNotOptimize(check_prizes(rows, drawn, 6, 1));
    }
}
BENCHMARK(prize_check_50000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace luvaro
