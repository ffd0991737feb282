/*
 * Most of this code edits one shared list in place: entries 1..combination_count of
 * combination_table, each holding its numbers in the first position_count bytes and a status in
 * the byte after them. Digit games are converted through a table of flags, one per possible
 * number, while prize checks write statuses and sort by them. Removals write the mark 199 into the
 * same byte and then close the gaps, so old statuses are cleared first. The value range
 * main_min..main_max decides nearly everywhere whether a bet is a row of digits or a set of
 * two-digit numbers. The later functions turn typed text and files into bets, values and
 * conditions, and hand back a message for the user when the input does not read.
 */
#include "combination/result_tools.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <limits>
#include <set>
#include <unordered_set>

#include "combination/result_list.h"  // max_bet_list_bytes
#include "data/data_globals.h"
#include "data/drawn_values.h"
#include "data/game_table.h"
#include "data/text_routines.h"
#include "indicators/builtin_indicators.h"
#include "indicators/period_statistics.h"
#include "platform/errors.h"
#include "platform/file_io.h"
#include "platform/text_codec.h"

namespace luvaro {

namespace {

// Blanks here include CR and LF, so a line that still carries its line end counts as empty. The
// result is an owned copy and may outlive the text behind the view.
std::string trim(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return std::string(s);
}

// Entry numbers are used as indexes unchanged: the list starts at slot 1 and slot 0 holds no bet.
// The range is not checked here, so callers keep n within the list, or one past it when appending.
combination_entry& entry(std::int32_t n) { return combination_table[static_cast<std::size_t>(n)]; }

// The status sits right behind the numbers: with three positions the numbers are bytes 0..2 and
// the status is byte 3. The place moves with position_count, so statuses written under one count
// are not found under another.
std::size_t status_byte() { return static_cast<std::size_t>(std::clamp(position_count, 1, 7)); }

// Positions whose bets a decimal number of position_count digits can hold.
int digit_positions() { return std::clamp(position_count, 1, 7); }

// Rebuilds the list from the flags of numbers 0..10^positions-1, ascending.
void list_from_flags(const std::vector<bool>& flags, int positions) {
    // Walking the flags upwards gives an ascending list without duplicates, whatever order and
    // repeats the bets had when they were flagged.
    const std::size_t status = status_byte();
    std::int32_t count = 0;
    for (std::size_t v = 0; v < flags.size(); ++v) {
        if (!flags[v]) continue;
        combination_entry e{};
        std::size_t rest = v;
        // The digits are peeled off from the last position: 93 with three positions gives 3, then
        // 9, then 0, stored as 0 9 3. The leading zero comes from running the loop for every
        // position instead of stopping when rest is 0.
        for (int p = positions - 1; p >= 0; --p) {
            e[static_cast<std::size_t>(p)] = static_cast<std::uint8_t>(rest % 10);
            rest /= 10;
        }
        // The status byte stays with the entry number, as the other list edits keep it.
        e[status] = entry(count + 1)[status];
        entry(++count) = e;
    }
    combination_count = count;
}

// The first digit weighs most, so 0 9 3 becomes 93, and list_from_flags splits the number the same
// way. Capping a digit at 9 keeps the index below 10^positions, the size of the flag table.
std::size_t flag_index(const std::uint8_t* digits, int positions) {
    std::size_t v = 0;
    for (int p = 0; p < positions; ++p) v = v * 10 + std::min<std::uint8_t>(digits[p], 9);
    return v;
}

// Callers pass 1..7 positions, so the largest flag table has 10,000,000 entries, which
// std::vector<bool> normally packs into about 1.25 MB.
std::size_t power10(int n) {
    std::size_t v = 1;
    for (int i = 0; i < n; ++i) v *= 10;
    return v;
}

// Removes the entries marked 199 and keeps the order of the others.
void compact_marked(combination_builder& b) {
    const std::size_t status = status_byte();
    std::int32_t kept = 0;
    for (std::int32_t i = 1; i <= combination_count; ++i) {
        // The kept counter never runs ahead of i, so copying forward within the table cannot
        // overwrite an entry that has not been looked at yet.
        if (entry(i)[status] == 199) continue;
        entry(++kept) = entry(i);
    }
    combination_count = kept;
    // The status bytes have just served as removal marks, so they no longer tell anything about
    // prizes and must not be shown as such.
    b.prize_status_visible = 0;
}

// The removal functions call this before they mark anything, so that compact_marked finds 199 only
// where they put it. The numbers themselves are not touched.
void clear_statuses() {
    const std::size_t status = status_byte();
    for (std::int32_t i = 1; i <= combination_count; ++i) entry(i)[status] = 0;
}

// Only A-Z change; bytes above 127 pass through, so the UTF-8 bytes of Chinese text stay intact
// and the result does not depend on the locale.
char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Each character is folded before it is mixed in, exactly as nocase_equal folds it. If the two
// differed, lines that compare equal could land in different buckets and a lookup would miss them.
struct nocase_hash {
    std::size_t operator()(std::string_view s) const noexcept {
        std::size_t h = 1469598103934665603ull;
        for (char c : s) h = (h ^ static_cast<unsigned char>(ascii_lower(c))) * 1099511628211ull;
        return h;
    }
};
struct nocase_equal {
    bool operator()(std::string_view a, std::string_view b) const noexcept {
        // The sizes are compared first because std::equal takes only the start of b and reads as
        // many characters as a has.
        return a.size() == b.size() &&
               std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return ascii_lower(x) == ascii_lower(y); });
    }
};
using line_set = std::unordered_set<std::string_view, nocase_hash, nocase_equal>;

// The set holds views into these strings, not copies: the vector must outlive the set and must not
// be changed while the set is in use.
line_set set_of(const std::vector<std::string>& lines) {
    line_set s;
    s.reserve(lines.size());
    for (const std::string& l : lines) s.insert(l);
    return s;
}

}  // namespace

// A line end closes a line and opens no further one: "a\r\n\r\nb\n" gives "a", "" and "b". Blank
// lines in the middle are kept, so an index in the result still matches the line number in the
// text. Empty text gives no lines.
std::vector<std::string> split_lines(std::string_view text) {
    std::vector<std::string> out;
    while (!text.empty()) {
        const std::size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        out.emplace_back(line);
        if (nl == std::string_view::npos) break;
        text.remove_prefix(nl + 1);
    }
    return out;
}

std::vector<std::string> CollectBets(const std::vector<std::string>& lines, int positions) {
    std::vector<std::string> bets;
    // Returning here also keeps a negative count out of the cast below, where it would turn into a
    // huge unsigned length.
    if (positions <= 0) return bets;
    const auto P = static_cast<std::size_t>(positions);
    for (const std::string& line : lines)
        for (std::string_view run : digit_runs(line))
            // A longer run is a year or a count, not a bet of its first digits.
            if (run.size() == P) bets.emplace_back(run);
    return bets;
}

namespace {

// Marks the digits in ascending order (单转组) or every ordering of them (组转单).
void mark_bet(std::vector<bool>& flags, std::vector<std::uint8_t> d, bool orderings) {
    // Sorting comes first for both uses. The ascending form is the one marked for a group, and
    // std::next_permutation reaches every ordering only when it starts from the lowest. It also
    // skips equal ones: 3 3 5 marks 335, 353 and 533, three bets and not six. Without orderings
    // the loop body runs once.
    std::sort(d.begin(), d.end());
    do {
        flags[flag_index(d.data(), static_cast<int>(d.size()))] = true;
    } while (orderings && std::next_permutation(d.begin(), d.end()));
}

// The text counterpart of list_from_flags: each flagged number is written at full width, so 93
// with three positions gives "093".
std::vector<std::string> texts_from_flags(const std::vector<bool>& flags, int positions) {
    std::vector<std::string> out;
    for (std::size_t v = 0; v < flags.size(); ++v) {
        if (!flags[v]) continue;
        std::string t(static_cast<std::size_t>(positions), '0');
        std::size_t rest = v;
        for (int p = positions - 1; p >= 0; --p, rest /= 10) t[static_cast<std::size_t>(p)] = static_cast<char>('0' + rest % 10);
        out.push_back(std::move(t));
    }
    return out;
}

// The whole list is read into the flags before list_from_flags starts to overwrite it. Bets that
// meet in one result are merged: 395, 539 and 953 become the single group 359, and the other
// direction turns 359 into six bets.
void convert_entries(bool orderings) {
    const int positions = digit_positions();
    std::vector<bool> flags(power10(positions), false);
    for (std::int32_t i = 1; i <= combination_count; ++i)
        mark_bet(flags, std::vector<std::uint8_t>(entry(i).begin(), entry(i).begin() + positions), orderings);
    list_from_flags(flags, positions);
}

std::vector<std::string> convert_texts(const std::vector<std::string>& bets, int positions, bool orderings) {
    positions = std::clamp(positions, 1, 7);
    std::vector<bool> flags(power10(positions), false);
    for (const std::string& bet : bets) {
        // A text shorter than the positions is skipped. Of a longer one only the first characters
        // count, and a character that is no digit is taken as 0, so callers should pass texts
        // already reduced to digits, as CollectBets returns them.
        if (static_cast<int>(bet.size()) < positions) continue;
        std::vector<std::uint8_t> d;
        for (int p = 0; p < positions; ++p) {
            const char c = bet[static_cast<std::size_t>(p)];
            d.push_back(static_cast<std::uint8_t>(c >= '0' && c <= '9' ? c - '0' : 0));
        }
        mark_bet(flags, std::move(d), orderings);
    }
    return texts_from_flags(flags, positions);
}

}  // namespace

// This test chooses between the two kinds of bet: with numbers 0..9 each position is one digit and
// its place matters, while with numbers up to 33, say, a bet is a set written in two-digit words.
bool bets_are_digits_by_position() { return main_min >= 0 && main_max <= 9; }

// For games whose numbers exceed 9 the list stays as it is, since the flag table has room for one
// decimal digit per position and a larger number would be cut to 9.
void single_to_group(combination_builder&) {
    if (bets_are_digits_by_position()) convert_entries(false);
}
void group_to_single(combination_builder&) {
    if (bets_are_digits_by_position()) convert_entries(true);
}

std::vector<std::string> single_to_group(const std::vector<std::string>& bets, int positions) {
    return convert_texts(bets, positions, false);
}
std::vector<std::string> group_to_single(const std::vector<std::string>& bets, int positions) {
    return convert_texts(bets, positions, true);
}

namespace {

// A lotto bet is a set: what counts is how many of its numbers were drawn.
void count_hits(combination_builder& b, const std::vector<std::int32_t>& draw) {
    const int positions = std::clamp(position_count, 1, 7);
    const std::size_t status = status_byte();
    // At most the first `positions` values of the draw count, so anything that follows the main
    // numbers is left out. A shorter draw is taken as it is.
    std::vector<std::int32_t> drawn(draw.begin(), draw.begin() + std::min<std::ptrdiff_t>(positions, std::ssize(draw)));
    std::sort(drawn.begin(), drawn.end());
    drawn.erase(std::unique(drawn.begin(), drawn.end()), drawn.end());
    b.prize_status_visible = 1;
    for (std::int32_t i = 1; i <= combination_count; ++i) {
        combination_entry& e = entry(i);
        std::vector<std::int32_t> mine(e.begin(), e.begin() + positions);
        std::sort(mine.begin(), mine.end());
        // With repeats gone on both sides a number scores once at most: the bet 01 05 12 against
        // the draw 05 12 20 has two hits and gets the status hit_status_base + 2.
        mine.erase(std::unique(mine.begin(), mine.end()), mine.end());
        int hits = 0;
        for (std::int32_t v : mine) hits += std::binary_search(drawn.begin(), drawn.end(), v) ? 1 : 0;
        e[status] = static_cast<std::uint8_t>(hit_status_base + hits);
    }
    // The best bets come first and ties keep their earlier order. Entries change their numbers
    // here, so an entry number remembered from before the check may now mean another bet. The
    // range starts at slot 1 because slot 0 is not part of the list.
    std::stable_sort(combination_table.begin() + 1, combination_table.begin() + 1 + combination_count,
                     [status](const combination_entry& x, const combination_entry& y) { return x[status] > y[status]; });
}

}  // namespace

std::string prize_status_text(std::uint8_t status) {
    // The hit statuses of count_hits are looked for first, and the offset from hit_status_base is
    // the number of hits. Whatever is neither in that range nor 3 or 2 reads as no prize,
    // including the cleared status 0.
    if (status >= hit_status_base && status <= hit_status_base + 9)
        return "中出" + game_table[current_game].main_label + std::to_string(status - hit_status_base) + "个";
    return status == 3 ? "单选中奖" : status == 2 ? "组选中奖" : "未中奖";
}

void prize_check(combination_builder& b, const std::vector<std::int32_t>& draw) {
    if (!bets_are_digits_by_position()) {
        count_hits(b, draw);
        return;
    }
    const int positions = std::clamp(position_count, 1, 7);
    const std::size_t status = status_byte();
    std::vector<std::int32_t> sorted_draw(draw.begin(), draw.end());
    // The draw is brought to exactly `positions` values. A short one is filled with -1, which no
    // byte of a bet can equal, so an incomplete draw yields neither a 3 nor a 2.
    sorted_draw.resize(static_cast<std::size_t>(positions), -1);
    std::sort(sorted_draw.begin(), sorted_draw.end());
    b.prize_status_visible = 1;
    // Three positions are the play ways this check serves; for other counts
    // a win is every position equal.
    for (std::int32_t i = 1; i <= combination_count; ++i) {
        combination_entry& e = entry(i);
        int same = 0;
        for (int p = 0; p < positions; ++p)
            if (static_cast<std::size_t>(p) < draw.size() && e[static_cast<std::size_t>(p)] == draw[static_cast<std::size_t>(p)]) ++same;
        // For the draw 5 3 9, the bet 5 3 9 matches in place and gets 3, 9 5 3 has the same digits
        // in another order and gets 2, and 5 3 8 gets 1. The exact match is settled first because
        // such a bet would pass the sorted comparison too.
        if (same == positions) {
            e[status] = 3;
            continue;
        }
        std::vector<std::int32_t> mine(e.begin(), e.begin() + positions);
        std::sort(mine.begin(), mine.end());
        e[status] = mine == sorted_draw ? 2 : 1;
    }
    // Higher statuses move to the top: exact matches, then matches in any order, then the rest,
    // each group in its former order.
    std::stable_sort(combination_table.begin() + 1, combination_table.begin() + 1 + combination_count,
                     [status](const combination_entry& x, const combination_entry& y) { return x[status] > y[status]; });
}

std::optional<std::string> prize_check_issue(combination_builder& b, std::int32_t issue) {
    // The lookup moves the cursor of the shared draw table, so the place is noted first and
    // restored at the end, provided it is a valid record number.
    const std::int32_t cursor = working_draw_data.RecNo();
    working_draw_data.SetKey();
    working_draw_data.SetFieldValue(0, issue);
    const bool found = working_draw_data.GotoKey();
    std::optional<std::string> message;
    if (!found) {
        // An issue that is not found only produces the message: the list, its statuses and the
        // remembered issue stay as they were.
        message = "第" + std::to_string(issue) + "期不在开奖历史中，无法对奖";
    } else {
        std::vector<std::int32_t> draw;
        for (int p = 1; p <= position_count; ++p) draw.push_back(working_draw_data.FieldValue(p));
        prize_check(b, draw);
        // The issue and its numbers are remembered together, so that forget_stale_prizes can later
        // tell whether the shown prizes still rest on what the draw table holds.
        b.judged_issue = issue;
        b.judged_draw = draw;
    }
    working_draw_data.Edit();
    if (cursor >= 1 && cursor <= working_draw_data.RecordCount()) working_draw_data.SetRecNo(cursor);
    return message;
}

// Prizes stay valid only while the table still has the judged issue with the very same numbers. If
// that draw was edited or deleted, the statuses and the remembered draw are dropped and true is
// returned. The entries keep the order the prize check gave them.
bool forget_stale_prizes(combination_builder& b) {
    if (b.prize_status_visible == 0) return false;
    bool same = false;
    {
        cursor_guard keep(working_draw_data);
        for (std::int32_t r = 1; r <= working_draw_data.RecordCount() && !same; ++r) {
            working_draw_data.SetRecNo(r);
            // A record with another issue is passed over. One with the right issue but other
            // numbers does not end the search either; the loop stops at the first full match or at
            // the last record.
            if (working_draw_data.FieldValue(0) != b.judged_issue) continue;
            std::vector<std::int32_t> draw;
            for (int p = 1; p <= position_count; ++p) draw.push_back(working_draw_data.FieldValue(p));
            same = draw == b.judged_draw;
        }
    }
    if (same) return false;
    clear_statuses();
    b.prize_status_visible = 0;
    b.judged_issue = 0;
    b.judged_draw.clear();
    return true;
}

std::expected<std::vector<combination_entry>, std::string> read_removal_bets(const std::vector<std::string>& lines) {
    const int positions = std::clamp(position_count, 1, 7);
    std::vector<combination_entry> wanted;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        // Blank lines are skipped but still counted by n, so the number in the message is the line
        // the user sees. The first line that does not read ends the whole reading, and no partial
        // list is returned.
        if (trim(lines[n]).empty()) continue;
        const auto bets = read_bet_line(lines[n], positions);
        if (!bets) return std::unexpected("第" + std::to_string(n + 1) + "行号码组有误（" + bets.error() + "），请正确填入");
        wanted.insert(wanted.end(), bets->begin(), bets->end());
    }
    return wanted;
}

std::string removal_bet_forms_text() {
    const int positions = std::clamp(position_count, 1, 7);
    std::string together, apart, commas, dashes, two;
    for (int i = 1; i <= positions; ++i) {
        if (!bets_are_digits_by_position()) {
            const std::string n = format_two_digits(i);
            together += n;
            apart += (i > 1 ? " " : "") + n;
            commas += (i > 1 ? "," : "") + n;
            dashes += (i > 1 ? "-" : "") + n;
        } else {
            const std::string n = std::to_string(i);
            together += n;
            apart += (i > 1 ? " " : "") + n;
            commas += (i > 1 ? "," : "") + n;
            dashes += (i > 1 ? "-" : "") + n;
            // The second sample bet continues the first: with three positions "123" is followed by
            // "456". The remainder keeps each number one digit, so seven positions give "4567890".
            // Only the digit form needs it, since there a line may hold several bets.
            two += std::to_string((i + 3) % 10);
        }
    }
    if (!bets_are_digits_by_position())
        return "每行写一注：" + std::to_string(positions) + "个号码，用空格、逗号或“-”隔开，如“" + apart + "”“" + commas +
               "”“" + dashes + "”，也可以两位两位连写，如“" + together + "”；后面可以接着写" +
               (has_extra != 0 && extra_count > 0 ? game_table[current_game].extra_label : std::string("特别号")) +
               "。空行不算，可以留。";
    return "每行写一注或几注：" + std::to_string(positions) + "个数字连写，如“" + together + "”，或用空格、逗号或“-”隔开，如“" +
           apart + "”“" + commas + "”“" + dashes + "”；一行写几注时用空格隔开，如“" + together + " " + two +
           "”。空行不算，可以留。";
}

namespace {

// The numbers of a bet, sorted where their order does not count.
std::vector<std::int32_t> bet_key(const combination_entry& e, int positions, bool any_order) {
    // The key covers the numbers alone, so a status cannot make two equal bets differ. With
    // any_order set, 12 01 33 and 01 12 33 give the same key.
    std::vector<std::int32_t> k(e.begin(), e.begin() + positions);
    if (any_order) std::sort(k.begin(), k.end());
    return k;
}

}  // namespace

std::optional<std::string> remove_typed_bets(combination_builder& b, const std::vector<std::string>& lines) {
    clear_statuses();
    // Every line is read before anything is marked, so a bad line removes nothing.
    const auto wanted = read_removal_bets(lines);
    if (!wanted) return wanted.error();
    const int positions = std::clamp(position_count, 1, 7);
    // In a game of whole numbers a typed bet removes the same set however it is arranged; in a
    // digit game 3 9 1 does not remove 1 9 3.
    const bool any_order = !bets_are_digits_by_position();
    std::set<std::vector<std::int32_t>> keys;
    for (const combination_entry& e : *wanted) keys.insert(bet_key(e, positions, any_order));
    const std::size_t status = status_byte();
    // Each list entry is looked up, not each typed bet, so repeated copies of a bet in the list
    // all go, and a typed bet that is not in the list does nothing.
    for (std::int32_t i = 1; i <= combination_count; ++i)
        if (keys.contains(bet_key(entry(i), positions, any_order))) entry(i)[status] = 199;
    compact_marked(b);
    return std::nullopt;
}

namespace {

// A lotto's compound line: its words (runs of digits; anything else parts
// them) as whole numbers, or why the line does not read.
std::expected<std::vector<int>, std::string> compound_numbers(std::string_view line, std::size_t line_number) {
    std::vector<int> out;
    std::size_t p = 0;
    while (p < line.size()) {
        if (line[p] < '0' || line[p] > '9') {
            ++p;
            continue;
        }
        std::size_t end = p;
        while (end < line.size() && line[end] >= '0' && line[end] <= '9') ++end;
        const std::string_view word = line.substr(p, end - p);
        int v = 0;
        const auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
        // The word must convert as a whole and lie in the game's range; a run too long for an int
        // fails the same way. Digits are not split in pairs here: with a highest number of 33,
        // "0825" is the number 825 and is refused. A line without digits gives an empty result,
        // not an error.
        if (ec != std::errc{} || ptr != word.data() + word.size() || v < main_min || v > main_max)
            return std::unexpected("第" + std::to_string(line_number) + "行的“" + std::string(word) +
                                   "”不是本玩法的号码（" + zone_number_text(number_zone::main, main_min) + "～" +
                                   zone_number_text(number_zone::main, main_max) + "），号码之间请用空格等隔开。");
        out.push_back(v);
        p = end;
    }
    return out;
}

}  // namespace

// In digit games every line is accepted. Otherwise the first line that does not read gives the
// message, before any bet has been touched.
std::optional<std::string> compound_lines_problem(const std::vector<std::string>& lines) {
    if (bets_are_digits_by_position()) return std::nullopt;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto numbers = compound_numbers(lines[i], i + 1);
        if (!numbers) return numbers.error();
    }
    return std::nullopt;
}

std::optional<std::string> remove_compound_neighbours(combination_builder& b, const std::vector<std::string>& lines) {
    if (std::optional<std::string> problem = compound_lines_problem(lines)) return problem;
    clear_statuses();
    const int positions = std::clamp(position_count, 1, 7);
    const std::size_t status = status_byte();
    if (!bets_are_digits_by_position()) {
        // Whole numbers: a bet goes when its numbers take consecutive places
        // of a line (each number at its first place there).
        std::vector<std::vector<int>> compounds;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // The lines were all checked at the top of the function, so this second reading gives
            // their numbers. Lines without numbers are dropped, as they cannot match a bet.
            std::vector<int> numbers = compound_numbers(lines[i], i + 1).value_or(std::vector<int>{});
            if (!numbers.empty()) compounds.push_back(std::move(numbers));
        }
        for (std::int32_t i = 1; i <= combination_count; ++i) {
            combination_entry& e = entry(i);
            for (const std::vector<int>& c : compounds) {
                std::size_t lo = c.size(), hi = 0;
                bool all = true;
                for (int p = 0; p < positions && all; ++p) {
                    const auto at = std::find(c.begin(), c.end(), e[static_cast<std::size_t>(p)]);
                    all = at != c.end();
                    if (!all) break;
                    const auto place = static_cast<std::size_t>(at - c.begin());
                    lo = std::min(lo, place);
                    hi = std::max(hi, place);
                }
                if (all && static_cast<int>(hi - lo + 1) == positions) {
                    e[status] = 199;
                    break;
                }
            }
        }
        compact_marked(b);
        return std::nullopt;
    }
    std::vector<std::string> compounds;
    for (const std::string& l : lines) {
        const std::string t = trim(l);
        // With the blanks taken out, "1 3 5 7" becomes "1357" and each digit's index is its place.
        // Other characters stay in and take up a place of their own.
        if (!t.empty()) compounds.push_back(strip_blanks(t));
    }
    for (std::int32_t i = 1; i <= combination_count; ++i) {
        combination_entry& e = entry(i);
        std::vector<int> nums(e.begin(), e.begin() + positions);
        std::sort(nums.begin(), nums.end());
        // A bet with a repeated digit is kept. The span test below relies on distinct digits: 3 3
        // 5 would span three places in "345" and be taken for three neighbours.
        if (std::adjacent_find(nums.begin(), nums.end()) != nums.end()) continue;
        for (const std::string& c : compounds) {
            std::size_t lo = std::string::npos, hi = 0;
            bool all = true;
            for (int v : nums) {
                // In a digit game v has one digit, so the search is for a single character and
                // returns its first place. Since nums is sorted and only the span counts, the
                // order of the bet's digits does not matter: 5 7 3 goes with "1357".
                const std::size_t at = c.find(std::to_string(v));
                if (at == std::string::npos) {
                    all = false;
                    break;
                }
                lo = std::min(lo, at);
                hi = std::max(hi, at);
            }
            if (all && static_cast<int>(hi - lo + 1) == positions) {
                e[status] = 199;
                break;
            }
        }
    }
    compact_marked(b);
    return std::nullopt;
}

std::expected<combination_entry, std::string> parse_typed_bet(std::string_view text, bool any_order) {
    const int positions = std::clamp(position_count, 1, 7);
    combination_entry e{};
    if (!bets_are_digits_by_position()) {
        // The reader returns the main numbers in ascending order, so any_order makes no difference
        // on this branch.
        const auto bet = read_whole_number_bet(text, positions, 0, false);
        if (!bet) return std::unexpected(game_table[current_game].main_label + "：" + bet.error() + "，请重新输入。");
        for (int p = 0; p < positions; ++p) e[static_cast<std::size_t>(p)] = static_cast<std::uint8_t>(bet->main[static_cast<std::size_t>(p)]);
        return e;
    }
    // One digit of the game per position, written together or joined by "-".
    const std::string rule = "组号必须是" + std::to_string(positions) + "个" + std::to_string(main_min) + "-" +
                             std::to_string(main_max) + "的数字，连写或用“-”分隔，请重新输入。";
    const std::string whole = trim(text);
    std::vector<std::string> parts;
    // Without a dash and with the right length each character is a part, so "391" gives three. Any
    // other text is cut at its dashes; "39" for three positions stays one part and fails the count
    // below.
    if (whole.find('-') == std::string::npos && static_cast<int>(whole.size()) == positions) {
        for (char c : whole) parts.emplace_back(1, c);
    } else {
        std::size_t start = 0;
        for (std::size_t dash = whole.find('-'); ; dash = whole.find('-', start)) {
            parts.push_back(trim(std::string_view(whole).substr(start, dash == std::string::npos ? std::string::npos : dash - start)));
            // The piece after the last dash is added before the loop ends, so "3-9-" gives an
            // empty third part, which the check on empty parts refuses.
            if (dash == std::string::npos) break;
            start = dash + 1;
        }
    }
    if (static_cast<int>(parts.size()) != positions) return std::unexpected(rule);
    for (int p = 0; p < positions; ++p) {
        const std::string& part = parts[static_cast<std::size_t>(p)];
        int v = 0;
        const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), v);
        // A part must be a number to its last character and within the game's range. Leading zeros
        // do no harm: "03-9-1" reads as 3 9 1.
        if (part.empty() || ec != std::errc{} || end != part.data() + part.size() || v < main_min || v > main_max)
            return std::unexpected(rule);
        e[static_cast<std::size_t>(p)] = static_cast<std::uint8_t>(v);
    }
    // Only the numbers are sorted; the status byte behind them keeps its 0.
    if (any_order) std::sort(e.begin(), e.begin() + positions);
    return e;
}

// Returns the lowest matching entry number, or 0 when there is none. `except` leaves one entry
// out, so that a bet being changed is not reported as its own duplicate; entries start at 1, so 0
// leaves none out.
std::int32_t find_bet(const combination_entry& bet, bool any_order, std::int32_t except) {
    const int positions = std::clamp(position_count, 1, 7);
    const std::vector<std::int32_t> wanted = bet_key(bet, positions, any_order);
    for (std::int32_t i = 1; i <= combination_count; ++i)
        if (i != except && bet_key(entry(i), positions, any_order) == wanted) return i;
    return 0;
}

// The dashes make the text readable by parse_typed_bet again: 0 9 3 becomes "0-9-3", and a bet of
// whole numbers "01-12-33".
std::string typed_bet_text(const combination_entry& bet) {
    const bool digits = bets_are_digits_by_position();
    std::string s;
    for (int p = 0; p < position_count; ++p) {
        if (p > 0) s += '-';
        const std::uint8_t v = bet[static_cast<std::size_t>(p)];
        s += digits ? std::to_string(v) : format_two_digits(v);
    }
    return s;
}

std::string typed_bet_text(std::int32_t n) { return typed_bet_text(entry(n)); }

std::optional<std::string> append_bet(const combination_entry& bet) {
    if (combination_count >= combination_table_size)
        return "组号已达" + std::to_string(combination_table_size) + "注，不能再添加";
    combination_entry e = bet;
    // The bet may be a copy that still carries a prize status or a mark; a new entry starts
    // without one.
    e[status_byte()] = 0;
    entry(++combination_count) = e;
    return std::nullopt;
}

bool delete_bet(std::int32_t n) {
    if (n < 1 || n > combination_count) return false;
    // Everything behind entry n moves down by one: deleting 2 of 5 copies slots 3..5 to 2..4. The
    // ranges overlap, which std::copy allows because the target starts before the source. For the
    // last entry the range is empty.
    std::copy(combination_table.begin() + n + 1, combination_table.begin() + combination_count + 1,
              combination_table.begin() + n);
    --combination_count;
    return true;
}

void write_prediction_row(std::span<const std::int32_t> numbers) {
    working_draw_data.SetKey();
    working_draw_data.SetFieldValue(0, prediction_issue);
    if (working_draw_data.GotoKey()) {
        working_draw_data.Edit();
        // A row that already exists for this issue is emptied first, otherwise a shorter set of
        // numbers would leave old values behind its two marking fields.
        for (int f = 0; f < draw_field_count; ++f) working_draw_data.SetFieldValue(f, 0);
        working_draw_data.SetText("");
    } else {
        working_draw_data.Append();
    }
    // The two fields after the numbers mark the row as a prediction; numbers
    // that would push them past the record are cut.
    const int room = draw_field_count - 3;
    // Field 0 and the two marks take three fields: with ten fields there is room for seven numbers
    // in 1..7, and the marks go into 8 and 9. With fewer numbers the marks move forward, directly
    // behind the last one.
    const int count = std::min(static_cast<int>(numbers.size()), room);
    for (int p = 1; p <= count; ++p) working_draw_data.SetFieldValue(p, numbers[static_cast<std::size_t>(p - 1)]);
    working_draw_data.SetFieldValue(count + 1, 1);
    working_draw_data.SetFieldValue(count + 2, 2);
    // The issue is written on both paths: clearing has set field 0 to zero in a row that was
    // found, and an appended row needs it as well.
    working_draw_data.SetFieldValue(0, prediction_issue);
}

bool add_to_prediction(std::int32_t n) {
    // An entry number outside the list returns false before the draw table is touched.
    if (n < 1 || n > combination_count) return false;
    const combination_entry& e = entry(n);
    std::vector<std::int32_t> numbers;
    for (int p = 0; p < position_count; ++p) numbers.push_back(e[static_cast<std::size_t>(p)]);
    write_prediction_row(numbers);
    return true;
}

// Two choices are words for a separator that is hard to show: "无" stands for nothing at all and
// "空格" for one blank. Any other choice is the separator itself.
std::string print_separator(std::string_view choice) {
    if (choice == "无") return {};
    if (choice == "空格") return " ";
    return std::string(choice);
}

std::string format_print_list(std::string_view separator) {
    // Whole numbers keep both digits, so that any separator reads back.
    const bool digits = bets_are_digits_by_position();
    std::string out;
    // One line per entry in list order: 3 9 1 with the separator "+" gives "3+9+1" and CR LF. An
    // empty list gives an empty text.
    for (std::int32_t i = 1; i <= combination_count; ++i) {
        for (int p = 0; p < position_count; ++p) {
            if (p > 0) out += separator;
            const std::uint8_t v = entry(i)[static_cast<std::size_t>(p)];
            out += digits ? std::to_string(v) : format_two_digits(v);
        }
        out += "\r\n";
    }
    return out;
}

// `running` is changed in place and its surviving lines keep their order. Lines match regardless
// of ASCII case. Repeats already in `running` are not merged by any operation, and addition lets
// new ones in as well. `other` must be a different vector, since `running` is modified while
// `other` is in use.
void combine_lines(std::vector<std::string>& running, const std::vector<std::string>& other, set_operation op) {
    switch (op) {
    case set_operation::intersection: {
        const line_set keep = set_of(other);
        std::erase_if(running, [&](const std::string& l) { return !keep.contains(l); });
        break;
    }
    case set_operation::difference: {
        const line_set drop = set_of(other);
        std::erase_if(running, [&](const std::string& l) { return drop.contains(l); });
        break;
    }
    case set_operation::union_of: {
        // The set holds owned copies: running grows while it is being read.
        std::unordered_set<std::string, nocase_hash, nocase_equal> seen(running.begin(), running.end());
        // Each line taken over enters the set at once, so a line that `other` repeats is added
        // only the first time.
        for (const std::string& l : other)
            if (seen.insert(l).second) running.push_back(l);
        break;
    }
    case set_operation::addition:
        running.insert(running.end(), other.begin(), other.end());
        break;
    }
}

namespace {

// A file's bets, each once, in the lines 保存组号 writes.
std::expected<std::vector<std::string>, std::string> bet_lines_of(std::string_view bytes, const std::string& name) {
    const auto bets = parse_bet_list(bytes, position_count, name);
    if (!bets) return std::unexpected(bets.error());
    std::vector<std::string> lines;
    std::unordered_set<std::string> seen;
    for (const combination_entry& e : *bets) {
        // Every bet is rewritten in one form before it is compared, so "3-9-1" in one file and
        // "391" in another both become "391" and count as the same line in combine_lines.
        std::string line = format_bet_list(std::span(&e, 1), position_count);
        line.resize(line.size() - 2);  // the line end
        if (seen.insert(line).second) lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace

// The files are folded from left to right: the difference of A, B and C is A without B, then
// without C. A file that is missing or does not read stops the run and empties the result, so a
// half-finished result is not mistaken for a full one.
set_run_result run_set_operation(const std::vector<std::string>& files, set_operation op) {
    set_run_result r;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (!file_exists(files[i])) {
            r.stopped = true;
            r.message = "文件" + files[i] + "不存在！";
            r.lines.clear();
            return r;
        }
        try {
            const std::string bytes = read_file(files[i], max_bet_list_bytes);
            auto lines = guard_load_memory(files[i], [&] { return bet_lines_of(gbk_to_utf8(bytes), files[i]); });
            if (!lines) {
                r.stopped = true;
                r.message = holds_utf8_text(bytes) ? not_gbk_bet_file_message(files[i]) : lines.error();
                r.lines.clear();
                return r;
            }
            if (i == 0)
                r.lines = std::move(*lines);
            else
                combine_lines(r.lines, *lines, op);
        } catch (const error&) {
            // A file that raises an error is counted and passed over, the lines gathered so far
            // stay, and the run goes on with the next file; the caller learns the number from
            // failed_files.
            ++r.failed_files;
        }
    }
    return r;
}

std::expected<std::vector<combination_entry>, std::string> bets_from_lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    // An empty result is caught before parsing, so the user is told that the operation left no
    // bets and not that some text failed to read.
    if (trim(text).empty()) return std::unexpected(std::string("运算结果中没有组号，投注列表未改变。"));
    auto bets = parse_bet_list(text, position_count, "运算结果");
    if (!bets) return std::unexpected(bets.error());
    std::set<std::vector<std::int32_t>> seen;
    const int positions = std::clamp(position_count, 1, 7);
    // After an addition the same bet can occur more than once; one of each is kept. The order of
    // the numbers counts here, so 3 9 1 and 1 9 3 both remain.
    std::erase_if(*bets, [&](const combination_entry& e) { return !seen.insert(bet_key(e, positions, false)).second; });
    return bets;
}

namespace {

// The UTF-8 code point at i (advancing i); a broken sequence gives its byte.
char32_t next_code_point(std::string_view t, std::size_t& i) {
    const auto b = static_cast<unsigned char>(t[i]);
    const std::size_t extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    // A stray continuation byte or a sequence cut off by the end of the text is returned as a
    // single byte. The index moves on by at least one in either case, so a caller's loop comes to
    // an end.
    if (extra == 0 || i + extra >= t.size()) {
        ++i;
        return b;
    }
    // The lead byte gives its low bits and each following byte six more: E5 8F B7 is 5, 0F and 37
    // in hex, together U+53F7, the character 号.
    char32_t c = extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
    for (std::size_t k = 1; k <= extra; ++k) c = (c << 6) | (static_cast<unsigned char>(t[i + k]) & 0x3F);
    i += extra + 1;
    return c;
}

// A character that writes a word rather than separating numbers: a letter
// (Latin, full-width or a Chinese character) or a full-width digit. Such a
// word is a typing mistake, never a separator.
bool word_character(char32_t c) {
    // Full-width punctuation lies outside these ranges, so "，" (U+FF0C) and "、" (U+3001) still
    // separate numbers.
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= 0x3400 && c <= 0x9FFF) ||
           (c >= 0xFF10 && c <= 0xFF19) || (c >= 0xFF21 && c <= 0xFF3A) || (c >= 0xFF41 && c <= 0xFF5A);
}

}  // namespace

std::optional<std::string> first_word_in_values(std::string_view text) {
    std::size_t i = 0;
    std::size_t word_start = 0;
    bool in_word = false, lettered = false;
    while (i <= text.size()) {
        const std::size_t at = i;
        // The loop takes one step past the end and treats it as a blank, so a word that closes the
        // text is reported like one in the middle.
        const bool end = i == text.size();
        const char32_t c = end ? U' ' : next_code_point(text, i);
        if (end) ++i;
        const bool separator = !(word_character(c) || (c >= U'0' && c <= U'9') || c == U'-' || c == U'.');
        if (separator) {
            // Digits, "-" and "." belong to the run around a letter, so "5 12a 7" reports "12a" as
            // a whole. A run without any letter is not reported, even if it is no valid number;
            // parse_value_text judges those.
            if (in_word && lettered) return std::string(text.substr(word_start, at - word_start));
            in_word = lettered = false;
            continue;
        }
        if (!in_word) word_start = at;
        in_word = true;
        lettered = lettered || word_character(c);
    }
    return std::nullopt;
}

std::expected<std::vector<std::int32_t>, std::string> parse_value_text(std::string_view text) {
    if (const std::optional<std::string> word = first_word_in_values(text))
        return std::unexpected("取值中的“" + *word + "”不是数值，请重新输入。");
    // The added blank ends the last run, so the loop needs no separate flush after it.
    const std::string t = trim(text) + " ";
    std::vector<std::int32_t> values;
    std::string run;
    const auto in_run = [](char c) { return (c >= '0' && c <= '9') || c == '-' || c == '.'; };
    const auto flush = [&]() -> std::optional<std::string> {
        if (run.empty()) return std::nullopt;
        std::int32_t v = 0;
        const auto [end, ec] = std::from_chars(run.data(), run.data() + run.size(), v);
        // The run must be a 32-bit integer to its last character: "1.5" stops at the point and is
        // refused, and so is a number that is too large. The run is still filled at that moment
        // because the message quotes it.
        if (ec != std::errc{} || end != run.data() + run.size()) return "取值中的“" + run + "”不是有效的整数，请重新输入。";
        values.push_back(v);
        run.clear();
        return std::nullopt;
    };
    for (std::size_t i = 0; i < t.size(); ++i) {
        const char c = t[i];
        if (!in_run(c)) {
            if (auto m = flush()) return std::unexpected(*m);
            continue;
        }
        // A "-" after a number (or after another "-") separates, as in 4--10;
        // it is a sign only where a number starts and a digit follows.
        if (c == '-') {
            // "4-10" and "4--10" both give 4 and 10, since neither dash follows a separator; in "4
            // -10" the dash comes after a blank and before a digit, so the values are 4 and -10.
            const bool starts_number = run.empty() && (i == 0 || !in_run(t[i - 1])) && i + 1 < t.size() &&
                                       t[i + 1] >= '0' && t[i + 1] <= '9';
            if (!starts_number) {
                if (auto m = flush()) return std::unexpected(*m);
                continue;
            }
        }
        run += c;
    }
    if (values.empty()) return std::unexpected(std::string("取值中没有数值，请输入要取的值。"));
    // The values come back ascending; a value typed twice stays in twice.
    std::sort(values.begin(), values.end());
    return values;
}

std::string value_text(const std::vector<std::int32_t>& values) {
    std::string s;
    for (std::int32_t v : values) s += std::to_string(v);
    return s;
}

std::vector<std::int32_t> range_values(std::int32_t from, std::int32_t to) {
    std::vector<std::int32_t> v;
    // The counter is wider than the values so that the loop also ends when `to` is the largest
    // 32-bit number. With from above to the result is empty.
    for (std::int64_t i = from; i <= to; ++i) v.push_back(static_cast<std::int32_t>(i));
    return v;
}

namespace {

// A bound typed into a range box: the whole text, trimmed, as a number.
std::optional<double> bound_number(const std::string& text) {
    const std::string t = trim(text);
    char* end = nullptr;
    // strtod sets errno only on a range error and does not reset it, so an old value would
    // otherwise refuse a good number. A text such as "1e999" overflows and is refused, as is one
    // with characters left over.
    errno = 0;
    const double v = std::strtod(t.c_str(), &end);
    if (t.empty() || end != t.c_str() + t.size() || errno != 0) return std::nullopt;
    return v;
}

}  // namespace

choice_selection select_by_conditions(std::int32_t from, std::int32_t to, std::int32_t ref_value,
                                      const choice_conditions& c) {
    const auto bounds = [](const std::pair<std::string, std::string>& edits) {
        choice_bounds b;
        const std::optional<double> lo = bound_number(edits.first), hi = bound_number(edits.second);
        if (trim(edits.first).empty() || trim(edits.second).empty()) {
            b.missing = true;
        } else if (!lo || !hi) {
            // Text that is no number becomes a range from plus to minus infinity, in which no
            // value lies. An empty box is kept apart from this through `missing`.
            b.from = std::numeric_limits<double>::infinity();
            b.to = -std::numeric_limits<double>::infinity();
        } else {
            b.from = *lo;
            b.to = *hi;
        }
        return b;
    };
    // The tick arrays of the three moduli are copied into one nine-box form, and the boxes beyond
    // the given ones stay false.
    const auto remainders = [](const auto& ticks) {
        std::array<bool, 9> boxes{};
        std::copy(ticks.begin(), ticks.end(), boxes.begin());
        return boxes;
    };
    value_conditions joint;
    joint.odd = c.odd;
    joint.prime = c.prime;
    // The index is the modulus itself, so slot 3 holds the boxes for remainders on division by 3.
    // Conditions the user has not set are left at their defaults.
    if (c.mod3) joint.remainders[3] = remainders(*c.mod3);
    if (c.mod4) joint.remainders[4] = remainders(*c.mod4);
    if (c.mod5) joint.remainders[5] = remainders(*c.mod5);
    if (c.change) joint.change = bounds(*c.change);
    if (c.range) joint.range = bounds(*c.range);
    if (c.two_mean) joint.two_mean = bounds(*c.two_mean);
    return select_values(from, to, ref_value, joint);
}

std::optional<choice_bounds_refusal> choice_bounds_problem(const choice_conditions& c) {
    // The rows point at the caller's optionals instead of copying them. Their order fixes which
    // problem is reported first, and their index is the row number in the refusal.
    const std::array<std::pair<const std::optional<std::pair<std::string, std::string>>*, const char*>, 3> rows{
        {{&c.change, "振幅"}, {&c.range, "取值范围"}, {&c.two_mean, "二期均值"}}};
    const char* missing[] = {"变化量未输入数据", "取值范围未输入数据", "二期均值未输入数据"};
    for (int r = 0; r < 3; ++r) {
        const auto& [edits, name] = rows[static_cast<std::size_t>(r)];
        if (!*edits) continue;
        const auto& [from_text, to_text] = **edits;
        // Three checks run in this order for each row: an empty box, a text that is no number, a
        // start above the end. The flag in the refusal is true when the second box is the one to
        // correct, which is the case once the first passes. Equal bounds are accepted.
        if (trim(from_text).empty() || trim(to_text).empty())
            return choice_bounds_refusal{r, !trim(from_text).empty(), missing[r]};
        const auto from = bound_number(from_text);
        const auto to = bound_number(to_text);
        if (!from || !to)
            return choice_bounds_refusal{r, from.has_value(),
                                         std::string(name) + "的“" + trim(from ? to_text : from_text) + "”不是数字"};
        if (*from > *to)
            return choice_bounds_refusal{r, false, std::string(name) + "的起始值" + trim(from_text) + "大于结束值" +
                                                       trim(to_text) + "，没有值能选"};
    }
    return std::nullopt;
}

std::optional<std::string> wsset_ok_check(const std::array<bool, 10>& digits, const std::vector<bool>& counts) {
    if (std::none_of(digits.begin(), digits.end(), [](bool b) { return b; })) return std::string("未选择号码!");
    // Only the counts 0..position_count can occur, so with three positions the first four boxes
    // are looked at and a tick beyond them does not count as a choice.
    const std::size_t n = std::min(counts.size(), static_cast<std::size_t>(std::max(position_count, 0)) + 1);
    if (std::none_of(counts.begin(), counts.begin() + static_cast<std::ptrdiff_t>(n), [](bool b) { return b; }))
        return std::string("未设置命中个数!");
    return std::nullopt;
}

std::int32_t number_group_hits(const std::vector<std::int32_t>& numbers, const std::array<bool, 10>& digits,
                               bool only_once) {
    std::array<bool, 10> met{};
    std::int32_t hits = 0;
    for (std::int32_t n : numbers) {
        // The last digit decides, brought into 0..9 for negative numbers as well: -3 % 10 is -3 in
        // C++, and adding 10 gives 7.
        const auto d = static_cast<std::size_t>(((n % 10) + 10) % 10);
        if (!digits[d]) continue;
        // With the digit 3 chosen, the numbers 3, 13 and 23 give three hits, or one when only_once
        // is set.
        if (only_once && met[d]) continue;
        met[d] = true;
        ++hits;
    }
    return hits;
}

// Each chosen digit is followed by a comma, the last one too, so 1 and 4 appear as "1,4," before
// the rest of the title.
std::string number_group_title(const std::array<bool, 10>& digits, bool only_once) {
    std::string t = "号码组：";
    for (std::size_t d = 0; d < 10; ++d)
        if (digits[d]) t += std::to_string(d) + ",";
    t += " 的出现个数走势图（过滤助手）";
    if (only_once) t += "(相同号仅计算一次)";
    return t;
}

std::string normalize_indicator_code(std::string_view code) {
    // The trim runs on what strip_blanks leaves and takes off tabs and line ends at both ends.
    // Together with the lower case this lets two spellings of a code that differ only in ASCII
    // case or outer blanks compare equal.
    std::string s = trim(strip_blanks(code));
    for (char& c : s) c = ascii_lower(c);
    return s;
}

}  // namespace luvaro
