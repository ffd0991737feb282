/*
 * Runs each pair of transform style and parameter over a shortened copy of the draws and collects,
 * for each forecast issue, the numbers whose pattern has run long enough. run_kill_search checks
 * the settings, cuts the history and then, for each pair, has apply_transform fill the global
 * working tables and lets kill_search read them. Marks and entries gather across the pairs until
 * finish turns them into issue_kills, which the report functions put into text. The working tables
 * are shared state, so transform_tables_aside has to exist before the first Clear.
 */
#include "forecast/transform_search.h"

#include <algorithm>
#include <array>
#include <exception>
#include <filesystem>
#include <system_error>

#include "controls/more_charts.h"
#include "data/data_globals.h"
#include "data/draw_text.h"
#include "data/text_routines.h"
#include "forecast/data_transform.h"
#include "indicators/formula_check.h"
#include "indicators/formula_columns.h"
#include "indicators/tgs.h"
#include "indicators/formula_compiler.h"
#include "indicators/indicator_globals.h"
#include "platform/file_io.h"
#include "platform/text_codec.h"

namespace luvaro {

namespace {

std::string num(std::int64_t v) { return std::to_string(v); }

constexpr std::int32_t scratch_issue = 9999999;
// A formula text that starts with this goes to the interpreter with the marker cut off; other
// texts are compiled.
constexpr std::string_view interpreter_marker = "[q]";

}  // namespace

// Gives the message of the first check that fails, so the order decides which one is seen. With
// 100 draws the indices 1..100 pass, 100 being the undrawn issue. Index 0 gets through the range
// check and is refused by the last one, because no record lies before it to walk back from.
std::optional<std::string> search_settings_fault(const transform_search_settings& s, std::int32_t draw_count) {
    if (s.limit < 1) return "次数极限必须是正整数。";
    if (s.parameter_from < 1 || s.parameter_to < 1) return "变换参数必须是正整数。";
    if (s.parameter_from > s.parameter_to) return "可用变换参数的起始值不能大于终止值，请重新设置。";
    if (s.from_index < 0 || s.to_index > draw_count || s.from_index > draw_count || s.to_index < 0)
        return "要预测的期数不在开奖数据之内，请重新设置。";
    if (s.to_index < s.from_index) return "终止期数不能小于起始期数，请重新设置。";
    if (s.from_index < 1) return "起始期之前没有可供分析的开奖数据，请从第二期或以后开始预测。";
    return std::nullopt;
}

std::int32_t search_range(std::int32_t draw_count, std::int32_t from_index) {
    // Widened to 64 bits so the sum cannot overflow before the clamp. With 500 draws and
    // from_index 480 the range is 120; with from_index 30 the sum is 570 and is clamped to all
    // 500.
    const std::int64_t range = static_cast<std::int64_t>(draw_count) - from_index + 100;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(range, 0, draw_count));
}

std::vector<draw_record> search_draws(std::span<const draw_record> draws, std::int32_t range, std::int32_t positions,
                                      std::int32_t extras) {
    // A range below zero or beyond the draws is clamped, so the subspan offset below cannot wrap
    // around.
    const auto n = static_cast<std::size_t>(std::clamp<std::int64_t>(range, 0, static_cast<std::int64_t>(draws.size())));
    const std::int32_t last_field = std::clamp(positions + extras, 0, draw_field_count - 1);
    std::vector<draw_record> out;
    out.reserve(n);
    for (const draw_record& d : draws.subspan(draws.size() - n)) {
        draw_record r;
        for (std::int32_t i = 0; i <= last_field; ++i) r.fields[static_cast<std::size_t>(i)] = d.fields[static_cast<std::size_t>(i)];
        out.push_back(r);
    }
    // The cut goes by place in the input and the sort by issue comes after it; records with equal
    // issue numbers keep their input order.
    std::ranges::stable_sort(out, {}, [](const draw_record& r) { return r.fields[0]; });
    return out;
}

void write_search_draws(const std::string& path, std::span<const draw_record> records) {
    // Sized in full beforehand, because the encoder writes straight into the buffer: record i
    // starts at byte i * draw_record_size.
    std::string bytes(records.size() * draw_record_size, '\0');
    for (std::size_t i = 0; i < records.size(); ++i) encode_draw_record(records[i], bytes.data() + i * draw_record_size);
    // a program folder without its database folder still gets the file
    if (const auto folder = std::filesystem::path(path).parent_path(); !folder.empty()) make_folders(folder.string());
    write_file_atomic(path, bytes);
}

namespace {

// The working history, its cursor and the transform tables as they were
// before a search, put back when it ends on any path.
class transform_tables_aside {
public:
    transform_tables_aside() {
        transform_map_data.CopyTo(maps_);
        transformed_draw_data.CopyTo(transformed_);
    }
    // The two tables go back here; history_ is a member, so its destructor runs after this body.
    ~transform_tables_aside() {
        maps_.CopyTo(transform_map_data);
        transformed_.CopyTo(transformed_draw_data);
    }
    // A copy would put the same state back a second time, over whatever had been loaded in
    // between.
    transform_tables_aside(const transform_tables_aside&) = delete;
    transform_tables_aside& operator=(const transform_tables_aside&) = delete;

private:
    working_history_aside history_;
    t_s_dm maps_;
    t_s_dm transformed_;
};

// A dan formula ready to be evaluated: compiled, or run by the interpreter.
struct dan_formula {
    // Null when the interpreter is used. dan_values dereferences it without a check, relying on
    // prepare_dan_formulas to refuse a text that does not compile.
    formula_handle tree;
    std::string interpreted;  // the text after "[q]"
    bool uses_interpreter = false;
};

// The values of the formula at records first..last of the working history;
// where it fails, 1.
std::vector<std::int32_t> dan_values(const dan_formula& f, std::int32_t first, std::int32_t last) {
    std::vector<std::int32_t> values;
    if (last < first) return values;
    // The whole column is tried in one pass first. A failed pass or an exception sends the range
    // to the loop below, so that one bad record does not turn the others into 1.
    try {
        if (!f.uses_interpreter) return evaluate_column(*f.tree, first, last);
        tgs_column column = evaluate_tgs_column(f.interpreted, first, last);
        if (!column.failed) return std::move(column.values);
    } catch (const std::exception&) {
    }
    // record by record: only the records that fail count as 1
    values.assign(static_cast<std::size_t>(last - first + 1), 1);
    // Both evaluators work at the current record, so the loop has to move the cursor of the shared
    // working history.
    cursor_guard keep(working_draw_data);
    for (std::int32_t r = first; r <= last; ++r) {
        working_draw_data.SetRecNo(r);
        std::int32_t v = 1;
        try {
            if (f.uses_interpreter) {
                if (!formula_interpreter.Evaluate(f.interpreted, v)) v = 1;
            } else {
                v = evaluate_formula(*f.tree);
            }
        } catch (const std::exception&) {
            v = 1;
        }
        values[static_cast<std::size_t>(r - first)] = v;
    }
    return values;
}

// Compiles the 150 formulas once; the message of the first that cannot be
// used otherwise.
std::optional<std::string> prepare_dan_formulas(std::span<const std::string> texts, std::vector<dan_formula>& out) {
    out.clear();
    for (std::int32_t s = 1; s <= dan_schemes; ++s) {
        for (std::int32_t f = 1; f <= dan_formulas_per_scheme; ++f) {
            // Texts lie scheme by scheme: scheme 2, formula 3 is at 1 * 15 + 2 = 17. dan_step
            // works the scheme and formula out from the index again, so the formulas must be
            // pushed in this order with none left out.
            const auto at = static_cast<std::size_t>((s - 1) * dan_formulas_per_scheme + (f - 1));
            // A list that is too short reads as empty texts, and an empty text is refused, so it
            // ends in the message and not in a read past the end.
            const std::string text = at < texts.size() ? texts[at] : std::string();
            dan_formula d;
            bool good = false;
            if (text.starts_with(interpreter_marker)) {
                d.uses_interpreter = true;
                d.interpreted = text.substr(interpreter_marker.size());
                // The check gets the text with its marker, the evaluation only what follows it; a
                // bare marker is refused.
                good = !d.interpreted.empty() && !user_formula_fault(text);
            } else if (!text.empty()) {
                d.tree = formula_compiler.Compile(text);
                good = d.tree != nullptr;
            }
            if (!good) return "第" + num(s) + "方案第" + num(f) + "个公式有误";
            out.push_back(std::move(d));
        }
    }
    return std::nullopt;
}

// Starts at field 1 because field 0 is the issue number, which must not count as a drawn value.
bool holds(const draw_record& r, std::int32_t v, std::int32_t positions) {
    for (std::int32_t i = 1; i <= positions; ++i)
        if (r.fields[static_cast<std::size_t>(i)] == v) return true;
    return false;
}

}  // namespace

std::int32_t pattern_run(const t_s_dm& history, std::int32_t cur, std::int32_t v, kill_feature f,
                         std::int32_t positions, std::int32_t stop_after) {
    // The step grows by one with each record back. For v = 12, left wants 11 at cur, 10 at cur - 1
    // and 9 at cur - 2, while right wants 13, 14 and 15. The first record without its wanted value
    // ends the run. A cur past the end starts at the last record, and a cur below 1 gives 0.
    std::int32_t c = 0;
    for (std::int32_t r = std::min(cur, history.RecordCount()), step = 1; r >= 1 && c < stop_after; --r, ++step) {
        const std::int32_t wanted = f == kill_feature::repeat ? v : f == kill_feature::left ? v - step : v + step;
        if (!holds(history.Record(r), wanted, positions)) break;
        ++c;
    }
    return c;
}

namespace {

// Marks of one issue over the real numbers 0..49.
struct issue_marks {
    // A number is held once here however many transforms kill it; the separate causes go into the
    // kill lists.
    std::array<bool, 50> killed{};
    std::array<bool, 50> absolute{};
};

// Numbers outside 0..49 are dropped, which keeps the index inside the array.
void mark(std::array<bool, 50>& set, std::int32_t real) {
    if (real >= 0 && real < 50) set[static_cast<std::size_t>(real)] = true;
}

void add_entry(std::vector<kill_entry>& list, const kill_entry& e) {
    // Once the list is full, later entries are dropped without notice. The marks are set
    // separately, so the killed numbers do not suffer from the limit.
    if (list.size() < max_kill_entries) list.push_back(e);
}

// Gathers the marks and lists of one search over all its run_step calls. It keeps only a span on
// the source records, so they have to outlive it, and it reads the transformed history from the
// globals as the latest apply_transform left them.
class kill_search {
public:
    kill_search(kill_search_kind kind, const transform_search_settings& s, std::span<const draw_record> source,
                std::int32_t first_cur)
        : kind_(kind), s_(s), source_(source), first_cur_(first_cur),
          positions_(std::clamp(position_count, 0, draw_field_count - 1)), places_(transform_place_count()) {
        // Item k of both lists belongs to issue from_index + k. The settings must have passed
        // search_settings_fault, since a negative count would turn into a huge size here.
        const std::int32_t issues = s.to_index - s.from_index + 1;
        marks_.resize(static_cast<std::size_t>(issues));
        results_.resize(static_cast<std::size_t>(issues));
    }

    std::vector<dan_formula> formulas;

    // The feature step of every issue for the history transformed by style t
    // and parameter p.
    void run_step(std::int32_t t, std::int32_t p) {
        // The dan search knows the repeat pattern only: with repeat unticked it marks nothing, and
        // left and right have no effect on it.
        if (kind_ == kill_search_kind::transform) {
            for (std::size_t k = 0; k < results_.size(); ++k) transform_step(k, t, p);
        } else if (s_.repeat) {
            dan_step(t, p);
        }
    }

    // To be called once, after the last run_step, because it moves the results out.
    std::vector<issue_kills> finish() {
        const auto count = static_cast<std::int32_t>(source_.size());
        for (std::size_t k = 0; k < results_.size(); ++k) {
            issue_kills& out = results_[k];
            // The forecast issue is the record after cur. With 120 records and cur 120, next is
            // 121, so the issue is undrawn and keeps issue 0 and no numbers.
            const std::int32_t next = cur_of(k) + 1;
            out.drawn = next <= count;
            if (out.drawn) {
                // Taken from the source records, because the working history holds transformed
                // values by now.
                const draw_record& d = source_[static_cast<std::size_t>(next - 1)];
                out.issue = d.fields[0];
                for (std::int32_t i = 1; i <= positions_; ++i) out.numbers.push_back(d.fields[static_cast<std::size_t>(i)]);
            }
            for (std::int32_t n = 0; n < 50; ++n) {
                if (marks_[k].killed[static_cast<std::size_t>(n)]) out.killed.push_back(n);
                if (marks_[k].absolute[static_cast<std::size_t>(n)]) out.absolute.push_back(n);
            }
        }
        return std::move(results_);
    }

private:
    std::int32_t cur_of(std::size_t k) const { return first_cur_ + static_cast<std::int32_t>(k); }

    // The real number behind value v under the map the draw after cur is
    // expressed with; nothing for a value outside the places.
    std::optional<std::int32_t> real_after(std::int32_t cur, std::int32_t v) const {
        // Record cur of the map table serves the draw after cur, so the last record can serve the
        // undrawn issue as well.
        if (cur < 1 || cur > transform_map_data.RecordCount()) return std::nullopt;
        return real_number_of(transform_map_data.Record(cur), v);
    }

    void transform_step(std::size_t k, std::int32_t t, std::int32_t p) {
        const std::int32_t cur = cur_of(k);
        issue_kills& out = results_[k];
        issue_marks& marks = marks_[k];
        const kill_entry entry{t, p, 0, 0, 0};
        // The order has to match kill_feature, because the index is cast to it below.
        const std::array<bool, 3> ticked{s_.repeat, s_.left, s_.right};
        for (std::int32_t i = main_min; i < main_min + places_; ++i) {
            bool killed = false;
            bool absolute = false;
            for (std::size_t feature = 0; feature < ticked.size(); ++feature) {
                if (!ticked[feature]) continue;
                // Counting to limit + 1 is enough to tell the two cases apart. With limit 5, a run
                // of 5 gives c = 5 and a plain kill; a run of 6 or 9 gives c = 6 and both kinds.
                const std::int32_t c = pattern_run(working_draw_data, cur, i, static_cast<kill_feature>(feature),
                                                   positions_, s_.limit + 1);
                // a run of the limit kills; one more kills absolutely as well
                if (c >= s_.limit) {
                    killed = true;
                    // Added once per feature, so a value caught by two features leaves two equal
                    // entries.
                    add_entry(out.kill_list, entry);
                }
                if (c > s_.limit) {
                    absolute = true;
                    add_entry(out.absolute_list, entry);
                }
            }
            // The run was found among transformed values; the marks need the real number, which
            // depends on the map for the draw being forecast.
            const std::optional<std::int32_t> real = killed || absolute ? real_after(cur, i) : std::nullopt;
            if (!real) continue;
            if (killed) mark(marks.killed, *real);
            if (absolute) mark(marks.absolute, *real);
        }
    }

    void dan_step(std::int32_t t, std::int32_t p) {
        const std::int32_t count = working_draw_data.RecordCount();
        const std::int32_t last_cur = cur_of(results_.size() - 1);
        // Values at the records the walks read and at the draws after them;
        // the undrawn next draw is a scratch record of zeros after the history.
        const std::int32_t first = std::max(1, first_cur_ - s_.limit);
        // A walk reads from cur back to cur - limit and needs the value at cur + 1. With
        // first_cur_ 100, limit 5 and three issues, that makes 95..103.
        const std::int32_t last = std::min(count, last_cur + 1);
        std::vector<std::vector<std::int32_t>> values(formulas.size());
        for (std::size_t f = 0; f < formulas.size(); ++f) values[f] = dan_values(formulas[f], first, last);
        std::vector<std::vector<std::int32_t>> undrawn;
        std::int32_t undrawn_first = 0;
        // Appended only after the values for the drawn issues are computed, so the scratch record
        // cannot influence them.
        if (last_cur >= count) {
            draw_record scratch;
            scratch.fields[0] = scratch_issue;
            working_draw_data.AppendRecords(std::span<const draw_record>(&scratch, 1));
            // One table holds both the forecast value at count + 1 and the values of the records
            // the walk goes back over, so it needs its own base.
            undrawn_first = std::max(1, count - s_.limit);
            undrawn.resize(formulas.size());
            for (std::size_t f = 0; f < formulas.size(); ++f)
                undrawn[f] = dan_values(formulas[f], undrawn_first, count + 1);
            // Delete works on the current record, so the cursor has to stand on the scratch record
            // first.
            working_draw_data.SetRecNo(count + 1);
            working_draw_data.Delete(false);
        }
        for (std::size_t k = 0; k < results_.size(); ++k) {
            const std::int32_t cur = cur_of(k);
            const bool next_undrawn = cur >= count;
            const auto& table = next_undrawn ? undrawn : values;
            const std::int32_t base = next_undrawn ? undrawn_first : first;
            for (std::size_t f = 0; f < formulas.size(); ++f) {
                const std::vector<std::int32_t>& v = table[f];
                // Turns a record number into a place in the table. The walk stays inside it by
                // stopping after limit + 1 records or at record 1.
                const auto at = [&](std::int32_t r) { return v[static_cast<std::size_t>(r - base)]; };
                const std::int32_t w = at(cur + 1);
                // Index 17 gives scheme 17 / 15 + 1 = 2 and formula 17 % 15 + 1 = 3. The number
                // stays 0 until dan_walk knows it.
                const kill_entry entry{t, p, static_cast<std::int32_t>(f) / dan_formulas_per_scheme + 1,
                                       static_cast<std::int32_t>(f) % dan_formulas_per_scheme + 1, 0};
                dan_walk(k, cur, w, entry, at);
            }
        }
    }

    template <class At>
    void dan_walk(std::size_t k, std::int32_t cur, std::int32_t w, kill_entry entry, const At& at) {
        // A value outside the places names no number: it marks nothing.
        const std::optional<std::int32_t> real = real_after(cur, w);
        if (!real) return;
        entry.number = *real;
        // Counts the draws in a row that held the value the formula gave for them. With limit 5
        // the fifth hit kills, and a sixth kills absolutely and ends the walk; a miss ends it
        // earlier. Each list thus gets at most one entry per formula and issue.
        std::int32_t c = 0;
        for (std::int32_t r = cur; r >= 1; --r) {
            if (!holds(working_draw_data.Record(r), at(r), positions_)) break;
            ++c;
            if (c == s_.limit) {
                mark(marks_[k].killed, *real);
                add_entry(results_[k].kill_list, entry);
            }
            if (c > s_.limit) {
                mark(marks_[k].absolute, *real);
                add_entry(results_[k].absolute_list, entry);
                break;
            }
        }
    }

    kill_search_kind kind_;
    transform_search_settings s_;
    std::span<const draw_record> source_;
    std::int32_t first_cur_;
    std::int32_t positions_;
    std::int32_t places_;
    std::vector<issue_marks> marks_;
    std::vector<issue_kills> results_;
};

}  // namespace

kill_search_outcome run_kill_search(kill_search_kind kind, std::span<const draw_record> draws,
                                    const transform_search_settings& s, std::span<const std::string> dan_formulas,
                                    const kill_search_progress& progress) {
    kill_search_outcome out;
    const auto count = static_cast<std::int32_t>(draws.size());
    if (const auto fault = search_settings_fault(s, count)) {
        out.status = kill_search_status::failed;
        out.message = *fault;
        return out;
    }
    const std::int32_t range = search_range(count, s.from_index);
    const std::vector<draw_record> source = search_draws(draws, range, position_count, extra_count);
    // the record before the first forecast issue, counted in the reduced history
    const std::int32_t first_cur = s.from_index - (count - range);

    // With 500 draws and from_index 480, range is 120 and first_cur is 480 - 380 = 100, so record
    // 101 of the reduced history is the first forecast issue.
    kill_search search(kind, s, source, first_cur);
    if (kind == kill_search_kind::dan) {
        if (auto fault = prepare_dan_formulas(dan_formulas, search.formulas)) {
            out.status = kill_search_status::failed;
            out.message = *fault;
            return out;
        }
    }

    transform_tables_aside aside;
    const std::int32_t styles = max_transform_style();
    const std::int32_t parameters = s.parameter_to - s.parameter_from + 1;
    for (std::int32_t p = s.parameter_from; p <= s.parameter_to; ++p) {
        for (std::int32_t t = 1; t <= styles; ++t) {
            // Asked before each transform, so a stop takes effect between two steps. The counts
            // include the step about to run, and a stopped search returns no issues, whatever was
            // marked so far.
            if (progress && !progress({p - s.parameter_from + 1, parameters, t, styles})) {
                out.status = kill_search_status::stopped;
                return out;
            }
            // an empty history: no forecast row is carried into the reduced one
            working_draw_data.Clear(false);
            // Starts from source each time, so styles and parameters do not build on one another.
            // One failure ends the whole search without partial results.
            if (const auto failure = apply_transform(source, t, p, 0)) {
                out.status = kill_search_status::failed;
                out.message = *failure + "（变换参数" + num(p) + "）";
                return out;
            }
            search.run_step(t, p);
        }
    }
    out.issues = search.finish();
    return out;
}

namespace {

std::string numbers_line(const char* head, std::span<const std::int32_t> numbers, const issue_kills& k) {
    std::string line = head;
    // Counts the killed numbers that were drawn after all. An undrawn issue has nothing to compare
    // with, so its line carries no count.
    std::int32_t wrong = 0;
    for (const std::int32_t n : numbers) {
        line += format_two_digits(n) + "  ";
        if (k.drawn && std::ranges::find(k.numbers, n) != k.numbers.end()) ++wrong;
    }
    if (k.drawn && wrong >= 1) line += "(杀错" + num(wrong) + "个)";
    return line;
}

std::string entries_line(kill_search_kind kind, const char* head, std::span<const kill_entry> entries) {
    std::string line = head;
    for (const kill_entry& e : entries) {
        // A transform entry reads (变换3,参数7), and a dan entry (变换3,参数7,方案2,公式3)12, with the real
        // number after the bracket. The comma also follows the last entry.
        line += "(变换" + num(e.style) + ",参数" + num(e.parameter);
        if (kind == kill_search_kind::transform)
            line += "),";
        else
            line += ",方案" + num(e.scheme) + ",公式" + num(e.formula) + ")" + num(e.number) + ",";
    }
    return line;
}

}  // namespace

std::string kill_search_report(kill_search_kind kind, const transform_search_settings& s,
                               std::span<const issue_kills> issues, std::int64_t elapsed_seconds) {
    std::string text;
    const auto line = [&text](const std::string& l) { text += l + "\r\n"; };
    for (const issue_kills& k : issues) {
        if (k.drawn) {
            std::string l = num(k.issue) + "期  开奖号：";
            // a digit game's draw as its windows write it ("882"), a lotto's number by number
            if (main_min >= 0 && main_max <= 9)
                l += format_draw(k.numbers, static_cast<int>(k.numbers.size()), 0);
            else
                for (const std::int32_t n : k.numbers) l += format_two_digits(n) + ",";
            line(l);
        } else {
            line("未开奖期");
        }
        line(numbers_line("所杀号码：", k.killed, k));
        line(numbers_line("绝杀号码：", k.absolute, k));
        line(entries_line(kind, "杀号所用变换：", k.kill_list));
        line(entries_line(kind, "绝杀所用变换：", k.absolute_list));
        line("");
    }
    std::string features = "以上结果源于对以下特性的分析：";
    if (s.repeat) features += "重复特性，";
    // The diagonals are named for the transform search alone, since dan_step does not look at them
    // even when they are ticked.
    if (kind == kill_search_kind::transform) {
        if (s.left) features += "左斜特性，";
        if (s.right) features += "右斜特性";
    }
    line(features);
    line("杀号标准：次数>=" + num(s.limit));
    line("绝杀标准：次数>=" + num(static_cast<std::int64_t>(s.limit) + 1));
    line(num(s.parameter_from) + "<=使用参数范围<=" + num(s.parameter_to));
    // A negative time counts as 0. For 3725 seconds the parts are 3725 / 3600 = 1, 3725 % 3600 /
    // 60 = 2 and 3725 % 60 = 5.
    const std::int64_t secs = std::max<std::int64_t>(elapsed_seconds, 0);
    line("共耗时：" + num(secs / 3600) + "时" + num(secs % 3600 / 60) + "分" + num(secs % 60) + "秒");
    return text;
}

std::string kill_search_report_bytes(kill_search_kind kind, const transform_search_settings& s,
                                     std::span<const issue_kills> issues, std::int64_t elapsed_seconds) {
    return utf8_to_gbk(kill_search_report(kind, s, issues, elapsed_seconds));
}

std::string kill_search_report_file(kill_search_kind kind) {
    // The name is appended directly, so program_folder has to end in a separator. Each kind has
    // its own file, so one report does not replace the other.
    return program_folder +
           (kind == kill_search_kind::transform ? "智能荐杀结果（源于数据变换）.txt" : "胆变荐杀结果（源于数据变换及胆变挖掘）.txt");
}

}  // namespace luvaro
