/*
 * Brute-force search for a seed whose recommended bets, or shuffled number lists, meet a set of
 * hit conditions over past issues, plus the binary form and list text of those conditions. A
 * snapshot is first taken from a history and the current game's globals; the search then reads
 * that snapshot alone. For every seed it replays the recommendation issue by issue from the places
 * of the draws before each issue, compares it with what was drawn and adds the hits to the
 * conditions covering that issue. The first seed meeting all conditions ends the run, as does a
 * false from the progress callback.
 */
#include "forecast/recommendation_search.h"

#include <algorithm>
#include <array>

#include "data/data_globals.h"
#include "data/game_table.h"
#include "platform/errors.h"
#include "platform/file_io.h"
#include "platform/little_endian.h"

namespace luvaro {

namespace {

// Remainder in 0 .. m-1 even for a negative a, where plain % keeps the sign: mod_of(-1, 1000) is
// (-1 + 1000) % 1000 = 999. m must be positive.
std::int64_t mod_of(std::int64_t a, std::int64_t m) { return ((a % m) + m) % m; }

// Bets, hits and shuffled lists of one issue, kept between issues so that the
// search allocates nothing once it runs.
struct issue_scratch {
    std::vector<zntj_bet_entry> entries;
    std::vector<std::int32_t> list;
    std::vector<std::int32_t> extra_list;
};

// View of up to depth places of the draws before record, nearest first, without copying. newest[0]
// belongs to the last record, so the draw just before record sits at records - record + 1: with
// 100 records and record 98, index 3 is record 97. The view dies with newest.
std::span<const std::int32_t> places_before(const std::vector<std::int32_t>& newest, std::int32_t records, std::int32_t record,
                                            std::int32_t depth) {
    if (newest.empty() || record < 2) return {};
    const auto offset = static_cast<std::size_t>(records - record + 1);
    const auto length = static_cast<std::size_t>(std::min(record - 1, std::max(0, depth)));
    // A record beyond records + 1 makes the difference negative, which turns into a huge size_t
    // and ends here before subspan could run out of range.
    if (offset >= newest.size()) return {};
    return std::span<const std::int32_t>(newest).subspan(offset, std::min(length, newest.size() - offset));
}

// Counts the chosen numbers found among count slots of the draw, starting at from. The break
// counts a chosen number once even if it was drawn twice: 1 and 5 against the draw 1 1 5 give 2,
// not 3.
int held(std::span<const std::int32_t> chosen, const zntj_bet& drawn, int from, int count) {
    int h = 0;
    for (const std::int32_t v : chosen) {
        for (int i = from; i < from + count; ++i)
            if (drawn.numbers[static_cast<std::size_t>(i)] == v) {
                ++h;
                break;
            }
    }
    return h;
}

// Replays one scheme on one record and leaves its hits in hits, reusing the capacity of scratch
// and hits. record must lie in 1 .. records(), since it indexes draws unchecked; both callers see
// to that.
void issue_hits_into(const dztj_search_data& d, std::int32_t record, const dztj_search_input& in, std::int32_t seed,
                     issue_scratch& scratch, std::vector<zntj_hits>& hits) {
    hits.clear();
    const zntj_scheme scheme{in.lucky, seed};
    const zntj_bet& drawn = d.draws[static_cast<std::size_t>(record - 1)];
    if (in.mode == 0) {
        const auto main = places_before(d.main_newest, d.records(), record, in.bets);
        const auto extra = places_before(d.extra_newest, d.records(), record, in.bets);
        const auto extra_count = d.extras > 0 ? static_cast<std::int32_t>(d.extra_table.size()) : 0;
        const zntj_table_shape shape = d.shape();
        // The number array of a bet has 9 slots, so the clamp keeps first() within it.
        const auto positions = static_cast<std::size_t>(std::clamp(d.positions, 0, 8));
        zntj_bet_entries_into(main, extra, scheme, in.bets, shape.count(), extra_count, scratch.entries);
        for (const zntj_bet_entry& e : scratch.entries) {
            zntj_bet b;
            zntj_entry_numbers(shape, e.main, std::span(b.numbers).first(positions));
            // Entries count from 1 while extra_table starts at 0, hence the - 1; entry 0 means no
            // extras and must not reach the lookup. A table row holds two numbers, which bounds j.
            if (e.extra > 0)
                for (int j = 0; j < d.extras && j < 2 && d.positions + j < 9; ++j)
                    b.numbers[static_cast<std::size_t>(d.positions + j)] = d.extra_table[static_cast<std::size_t>(e.extra - 1)][static_cast<std::size_t>(j)];
            hits.push_back(bet_hits(b, drawn, d.positions, d.extras, shape.combinations));
        }
        return;
    }
    // The shuffle makes one exchange per number and takes one earlier draw for each, so n is also
    // the depth of places wanted: numbers 0..9 look back at most 10 draws.
    const std::int32_t n = d.main_max - d.main_min + 1;
    zntj_shuffle_into(places_before(d.main_newest, d.records(), record, n), scheme, d.main_min, d.main_max, scratch.list);
    // Keeps the span below within the list; a negative request takes nothing.
    const auto take = static_cast<std::size_t>(std::clamp<std::int32_t>(in.main_numbers, 0, static_cast<std::int32_t>(scratch.list.size())));
    zntj_hits h;
    h.main = held(std::span<const std::int32_t>(scratch.list.data(), take), drawn, 0, d.positions);
    if (d.extras > 0) {
        const std::int32_t en = d.extra_max - d.extra_min + 1;
        zntj_shuffle_into(places_before(d.extra_newest, d.records(), record, en), scheme, d.extra_min, d.extra_max, scratch.extra_list);
        const auto etake = static_cast<std::size_t>(
            std::clamp<std::int32_t>(in.extra_numbers, 0, static_cast<std::int32_t>(scratch.extra_list.size())));
        h.extra = held(std::span<const std::int32_t>(scratch.extra_list.data(), etake), drawn, d.positions, d.extras);
    }
    hits.push_back(h);
}

}  // namespace

// ---------------------------------------------------------------- files

std::string encode_dztj_conditions(std::span<const dztj_condition> conditions, bool extras) {
    std::string out;
    out.reserve(conditions.size() * dztj_record_size);
    for (const dztj_condition& c : conditions) {
        append_le32(out, c.from_issue);
        append_le32(out, c.to_issue);
        append_le32(out, c.issue_count);
        append_le32(out, c.main_hits);
        append_le32(out, extras ? c.extra_hits : -1);
        // Five int32 fields fill bytes 0..19; the comparison and three zero bytes bring the next
        // field to offset 24 and the record to 32 bytes. The decoder reads at these fixed offsets,
        // so both must change together.
        out.push_back(static_cast<char>(c.comparison));
        out.append(3, '\0');
        append_le32(out, c.bet_count);
        append_le32(out, c.matched);
    }
    return out;
}

dztj_read decode_dztj_conditions(std::string_view bytes) {
    dztj_read r;
    // Tested before the whole-record check, so 650 bytes are reported as too many conditions and
    // 40 bytes as a broken record. An empty input passes both and yields no conditions and no
    // message.
    if (bytes.size() > dztj_max_conditions * dztj_record_size) {
        r.message = "条件文件中的条件超过20个，不能载入";
        return r;
    }
    if (bytes.size() % dztj_record_size != 0) {
        r.message = "条件文件的长度不是完整的条件记录，不能载入";
        return r;
    }
    for (std::size_t at = 0; at < bytes.size(); at += dztj_record_size) {
        dztj_condition c;
        c.from_issue = le32_at(bytes, at);
        c.to_issue = le32_at(bytes, at + 4);
        c.issue_count = le32_at(bytes, at + 8);
        c.main_hits = le32_at(bytes, at + 12);
        c.extra_hits = le32_at(bytes, at + 16);
        c.comparison = static_cast<std::uint8_t>(bytes[at + 20]);
        c.bet_count = le32_at(bytes, at + 24);
        c.matched = le32_at(bytes, at + 28);
        if (c.comparison > 1) {
            r.message = "条件文件第" + std::to_string(at / dztj_record_size + 1) + "个条件的比较方式不对，不能载入";
            // One bad record refuses the whole file, so conditions already decoded are dropped.
            // The message counts from 1: offset 64 is condition 3.
            r.conditions.clear();
            return r;
        }
        r.conditions.push_back(c);
    }
    return r;
}

dztj_read read_dztj_file(const std::string& path) {
    std::optional<std::string> bytes;
    // A failed read becomes a message for the caller to show, not an exception; write_dztj_file
    // below lets its errors through.
    try {
        bytes = read_file_at_most(path, dztj_max_conditions * dztj_record_size);
    } catch (const error&) {
        return {{}, "无法读取文件" + path};
    }
    // longer than the largest file there can be
    if (!bytes) return {{}, "条件文件中的条件超过20个，不能载入"};
    return decode_dztj_conditions(*bytes);
}

void write_dztj_file(const std::string& path, std::span<const dztj_condition> conditions, bool extras) {
    write_file_atomic(path, encode_dztj_conditions(conditions, extras));
}

std::string dztj_file_name(const std::string& chosen) {
    return chosen.find(".dyt") == std::string::npos ? chosen + ".dyt" : chosen;
}

std::string dztj_condition_line(const dztj_condition& c, const std::string& main_label, const std::string& extra_label,
                                bool extras) {
    std::string s = std::to_string(c.from_issue) + "期至" + std::to_string(c.to_issue) + "期（共" + std::to_string(c.issue_count) + "期内），";
    // A limit of -1 leaves its clause out. With main_hits 3, label 号码 and at least 2 bets over
    // issues 1 to 50 the line reads "1期至50期（共50期内），中出号码3个，符合条件的>=2注".
    if (c.main_hits != -1) s += "中出" + main_label + std::to_string(c.main_hits) + "个，";
    if (extras && c.extra_hits != -1) s += "而且" + extra_label + "中出" + std::to_string(c.extra_hits) + "个，";
    s += std::string("符合条件的") + (c.comparison == 0 ? ">=" : "<=") + std::to_string(c.bet_count) + "注";
    return s;
}

std::optional<std::string> dztj_add_refusal(std::size_t count) {
    if (count < dztj_max_conditions) return std::nullopt;
    return "最多只能设置20个条件";
}

// ---------------------------------------------------------------- the search

dztj_search_data dztj_search_data_from(const t_s_dm& h) {
    dztj_search_data d;
    d.positions = position_count;
    d.extras = has_extra != 0 ? extra_count : 0;
    d.main_min = main_min;
    d.main_max = main_max;
    d.extra_min = extra_min;
    d.extra_max = extra_max;
    const std::int32_t records = h.RecordCount();
    d.issues.reserve(static_cast<std::size_t>(records));
    d.draws.reserve(static_cast<std::size_t>(records));
    for (std::int32_t r = 1; r <= records; ++r) {
        d.issues.push_back(h.Record(r).fields[0]);
        d.draws.push_back(drawn_numbers(h.Record(r), d.positions, d.extras));
    }
    const zntj_table_shape shape = d.shape();
    // Walks backwards so that index 0 is the last record. One place is stored per record, even a 0
    // for a draw without one, because places_before finds draws by index arithmetic alone. The
    // loop reads draws, which must be filled first.
    for (std::int32_t r = records; r >= 1; --r) {
        const draw_record& rec = h.Record(r);
        d.main_newest.push_back(zntj_place_of(shape, d.draws[static_cast<std::size_t>(r - 1)].numbers));
        if (d.extras > 0) {
            // The lookup takes its numbers from index 1, so element 0 stays unused and at most two
            // extras fit.
            std::array<std::uint8_t, 3> ex{};
            for (int j = 1; j <= d.extras && j < 3; ++j)
                ex[static_cast<std::size_t>(j)] = static_cast<std::uint8_t>(rec.fields[static_cast<std::size_t>(d.positions + j)]);
            d.extra_newest.push_back(find_extra_combination(ex));
        }
    }
    if (d.extras > 0)
        for (std::int32_t e = 1; e <= extra_combination_count && e <= extra_combination_table_size; ++e)
            d.extra_table.push_back(extra_combination_table[static_cast<std::size_t>(e)]);
    return d;
}

std::vector<zntj_hits> dztj_issue_hits(const dztj_search_data& d, std::int32_t record, const dztj_search_input& input,
                                       std::int32_t seed) {
    std::vector<zntj_hits> hits;
    // Guards what issue_hits_into does not check: the record indexes draws, and the bet entries
    // need a table that is not empty.
    if (record < 1 || record > d.records() || d.combination_count() < 1) return hits;
    issue_scratch scratch;
    issue_hits_into(d, record, input, seed, scratch, hits);
    return hits;
}

bool dztj_condition_met(const dztj_condition& c, std::int32_t matched) {
    return c.comparison == 0 ? matched >= c.bet_count : matched <= c.bet_count;
}

// Every finished attempt overwrites attempts and matched, so a stopped run still reports the last
// complete one. go_on must hold a callable once the early refusals are passed.
dztj_search_outcome dztj_search(const dztj_search_data& d, std::span<const dztj_condition> conditions,
                                const dztj_search_input& input,
                                const std::function<bool(std::int64_t attempt, std::int64_t total)>& go_on) {
    dztj_search_outcome out;
    const std::int32_t count = d.combination_count();
    if (conditions.empty()) {
        out.message = "请先添加优化条件";
        return out;
    }
    if (count < 1) {
        out.message = "当前彩种没有号码组合表，不能优化";
        return out;
    }
    if (d.records() < 1) {
        out.message = "没有历史数据，不能优化";
        return out;
    }
    // The issues visited, newest first, each with the conditions whose range holds it.
    std::int32_t lo = conditions[0].from_issue, hi = conditions[0].to_issue;
    for (const dztj_condition& c : conditions) {
        lo = std::min(lo, c.from_issue);
        hi = std::max(hi, c.to_issue);
    }
    // A record to replay for every seed; bit i of holders is set when condition i covers its
    // issue. Issues in a gap between ranges are visited with no bit set: ranges 10..20 and 40..50
    // also visit issue 30, which adds to no condition but still asks go_on.
    struct visit {
        std::int32_t record;
        std::uint32_t holders;
    };
    std::vector<visit> visits;
    for (std::int32_t r = d.records(); r >= 1; --r) {
        const std::int32_t issue = d.issues[static_cast<std::size_t>(r - 1)];
        if (issue < lo || issue > hi) continue;
        std::uint32_t holders = 0;
        // The mask has 32 bits, and shifting by 32 or more would be undefined.
        for (std::size_t i = 0; i < conditions.size() && i < 32; ++i)
            if (conditions[i].from_issue <= issue && issue <= conditions[i].to_issue) holders |= 1U << i;
        visits.push_back({r, holders});
    }
    // A table of 1000 entries gives 999 attempts, and a table of one entry still gets one.
    const std::int64_t total = std::max(1, count - 1);
    // Wraps any start into 1 .. count: with count 1000, start 0 becomes 1000 and 1001 becomes 1.
    // The subtraction is done in 64 bits so that the smallest int32 cannot overflow.
    auto seed = static_cast<std::int32_t>(mod_of(static_cast<std::int64_t>(input.start_seed) - 1, count) + 1);
    std::vector<std::int32_t> matched(conditions.size());
    issue_scratch scratch;
    std::vector<zntj_hits> hits;
    // Hits of one issue tallied by main * 10 + extra, so that each condition
    // looks at the few kinds of hits there were, not at every bet.
    std::array<std::int32_t, 100> tally{};
    std::vector<int> kinds;
    for (std::int64_t attempt = 1; attempt <= total; ++attempt) {
        std::fill(matched.begin(), matched.end(), 0);
        for (const visit& v : visits) {
            issue_hits_into(d, v.record, input, seed, scratch, hits);
            kinds.clear();
            for (const zntj_hits& h : hits) {
                // Two main hits and one extra give kind 21; the clamps keep the index within the
                // 100 tallies.
                const int k = std::clamp(h.main, 0, 9) * 10 + std::clamp(h.extra, 0, 9);
                // The old value is 0 only at the first hit of a kind, so kinds lists each kind
                // once.
                if (tally[static_cast<std::size_t>(k)]++ == 0) kinds.push_back(k);
            }
            for (std::size_t i = 0; i < conditions.size() && i < 32; ++i) {
                if ((v.holders & (1U << i)) == 0) continue;
                const dztj_condition& c = conditions[i];
                for (const int k : kinds) {
                    // k / 10 and k % 10 take the kind apart again: kind 21 with a tally of 4 adds
                    // 4 to a condition asking for 2 main hits and any extra.
                    if (c.main_hits != -1 && c.main_hits != k / 10) continue;
                    if (d.extras > 0 && c.extra_hits != -1 && c.extra_hits != k % 10) continue;
                    matched[i] += tally[static_cast<std::size_t>(k)];
                }
            }
            // Clears just the tallies that were touched. The next issue relies on all of them
            // being 0, both for its counts and for detecting new kinds.
            for (const int k : kinds) tally[static_cast<std::size_t>(k)] = 0;
            if (!go_on(attempt - 1, total)) {
                out.stopped = true;
                return out;
            }
        }
        // Without visits the loop above never asks go_on, so it is asked here once per attempt to
        // keep the search stoppable.
        if (visits.empty() && !go_on(attempt - 1, total)) {
            out.stopped = true;
            return out;
        }
        out.attempts = attempt;
        out.matched = matched;
        bool all = true;
        for (std::size_t i = 0; i < conditions.size() && all; ++i) all = dztj_condition_met(conditions[i], matched[i]);
        if (all) {
            out.seed = seed;
            return out;
        }
        // Steps to the next seed and wraps after the last: with count 1000, 999 goes to 1000 and
        // 1000 to 1. The attempt limit ends the loop before a seed could repeat.
        seed = (seed % count) + 1;
    }
    // Reached when no seed tried met every condition: seed stays empty, stopped false, and matched
    // holds the counts of the last attempt.
    return out;
}

}  // namespace luvaro
