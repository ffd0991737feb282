/*
 * Pages through the shared result list, replaces its contents and moves bets to and from text.
 * Page commands change the builder's result_page and then let ShowResultPage recompute the page
 * count and labels. Loading decodes the file, reads it line by line with the digit reader or the
 * whole-number reader according to the game's highest number, and publishes the bets only when
 * every line was read. Saving writes the form that the same game reads back. Entries in the table
 * start at index 1, and combination_count is the only mark of where they end.
 */
#include "combination/result_list.h"

#include <algorithm>

#include "data/data_globals.h"
#include "data/game_table.h"
#include "data/text_routines.h"
#include "platform/errors.h"
#include "platform/file_io.h"
#include "platform/notifier.h"
#include "platform/program_folder.h"
#include "platform/text_codec.h"

namespace luvaro {

// Does not bring result_page into range, so code that shortens the list must set the page first,
// as clear_result_list does.
result_page_view ShowResultPage(combination_builder& b) {
    b.result_page_count = combination_count / result_page_size + (combination_count % result_page_size != 0 ? 1 : 0);
    result_page_view v;
    // An empty list has no page to be on: 第0页/共0页, not page 1 of 0.
    const std::int32_t shown = b.result_page_count == 0 ? 0 : b.result_page;
    v.page_label = "第" + std::to_string(shown) + "页/共" + std::to_string(b.result_page_count) + "页";
    // first and last are table indexes, both inclusive. The last page is cut at combination_count;
    // an empty list on page 1 gives 1 and 0, a range with nothing in it.
    v.first = (b.result_page - 1) * result_page_size + 1;
    v.last = std::min(b.result_page * result_page_size, combination_count);
    return v;
}

result_page_view first_page(combination_builder& b) {
    b.result_page = 1;
    return ShowResultPage(b);
}

result_page_view prior_page(combination_builder& b) {
    if (b.result_page > 1) --b.result_page;
    return ShowResultPage(b);
}

result_page_view next_page(combination_builder& b) {
    // Compares with the page count stored earlier, because ShowResultPage refreshes it only after
    // the move. After the list changes, ShowResultPage has to run before this is called.
    if (b.result_page < b.result_page_count) ++b.result_page;
    return ShowResultPage(b);
}

result_page_view last_page(combination_builder& b) {
    // An empty list goes to page 1, not 0, since page 0 would make the first index negative.
    b.result_page = b.result_page_count > 0 ? b.result_page_count : 1;
    return ShowResultPage(b);
}

std::string result_count_label(std::int32_t count) { return "投注结果：共" + std::to_string(count) + "注"; }

result_page_view clear_result_list(combination_builder& b) {
    // The entries stay in the table; setting the count to 0 is what empties the list.
    combination_count = 0;
    b.result_page = 1;
    return ShowResultPage(b);
}

bool publish_result_list(combination_builder& b, std::span<const combination_entry> bets) {
    // Tested before the first write, so a refusal leaves the old list, its count and the page
    // untouched.
    if (bets.size() > static_cast<std::size_t>(combination_table_size)) {
        notify("组号共" + std::to_string(bets.size()) + "注，超过组号表的容量" + std::to_string(combination_table_size) +
               "注，组号未载入。");
        return false;
    }
    const int P = std::clamp(position_count, 0, 7);
    std::int32_t n = 0;
    for (const combination_entry& bet : bets) {
        // Positions beyond the game's own are set to 0 instead of taking over whatever the source
        // entry holds there.
        combination_entry e{};
        std::copy_n(bet.begin(), P, e.begin());
        combination_table[static_cast<std::size_t>(++n)] = e;
    }
    combination_count = n;
    b.prize_status_visible = 0;
    b.result_page = 1;
    // Called for its effect on result_page_count, which next_page and last_page rely on; the view
    // itself is not needed.
    ShowResultPage(b);
    return true;
}

std::string not_gbk_bet_file_message(const std::string& name) {
    return "文件 " + name + " 不是GBK文本（它是UTF-8编码的），读不出组号，文件未载入。请把它另存为GBK（ANSI）编码后再载入。";
}

std::string bet_list_file_name(const std::string& chosen) { return name_with_extension(chosen, "txt"); }

namespace {

// Decides the form for both writing and reading, so the two must keep using the same test.
bool numbers_exceed_a_digit() { return main_max > 9; }

}  // namespace

std::string format_bet_list(std::span<const combination_entry> bets, int positions) {
    const int P = std::clamp(positions, 0, 7);
    const bool wide = numbers_exceed_a_digit();
    std::string out;
    // Wide games need two digits and a blank per number, then CR LF. Six numbers reserve 20 bytes
    // and use 19, as no blank stands before the first.
    out.reserve(bets.size() * static_cast<std::size_t>(P * (wide ? 3 : 1) + 2));
    for (const combination_entry& bet : bets) {
        for (int p = 0; p < P; ++p) {
            if (wide) {
                if (p > 0) out += ' ';
                out += format_two_digits(bet[static_cast<std::size_t>(p)]);
            } else {
                // Digits are joined without separators: 3, 0, 7 becomes "307", the run that
                // read_digit_bet_line looks for.
                out += std::to_string(bet[static_cast<std::size_t>(p)]);
            }
        }
        out += "\r\n";
    }
    return out;
}

namespace {

std::string label_or(const std::string& label, const char* fallback) { return label.empty() ? fallback : label; }
std::string main_word() { return label_or(game_table[current_game].main_label, "号码"); }
std::string extra_word() { return label_or(game_table[current_game].extra_label, "特别号码"); }

// The separators the writers of bet lines put between numbers.
bool number_separator(char c) { return c == ' ' || c == '\t' || c == '\r' || c == ',' || c == '+' || c == '-' || c == ':'; }

// Numbers of one zone: within lo..hi, distinct; sorted ascending.
std::optional<std::string> zone_problem(std::vector<std::int32_t>& zone, std::int32_t lo, std::int32_t hi,
                                        const std::string& word) {
    // Runs before the sort, so the number named is the first bad one in the order the player
    // wrote.
    for (std::int32_t v : zone)
        if (v < lo || v > hi)
            return word + "“" + format_two_digits(v) + "”不在" + format_two_digits(lo) + "到" + format_two_digits(hi) + "之间";
    // Sorting brings equal numbers side by side, which adjacent_find needs. It also changes the
    // caller's vector, so an accepted zone comes out ascending. An empty zone passes.
    std::sort(zone.begin(), zone.end());
    if (const auto twice = std::adjacent_find(zone.begin(), zone.end()); twice != zone.end())
        return word + "“" + format_two_digits(*twice) + "”重复";
    return std::nullopt;
}

bool blank_line(std::string_view line) {
    return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t' || c == '\r'; });
}

std::string no_bet_message(const std::string& name) { return "文件 " + name + " 中没有组号，文件未载入。"; }

std::string line_refusal(const std::string& name, std::size_t line_no, const std::string& why) {
    return "文件 " + name + " 第" + std::to_string(line_no) + "行读不出组号：" + why + "。文件未载入。";
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

}  // namespace

// Collects every number of the line first, then judges the count, and only then splits them by
// position: the first P are main numbers, the rest extra ones. The separator between the zones
// carries no meaning, so "01 02+03" and "01 02 03" read alike.
std::expected<whole_number_bet, std::string> read_whole_number_bet(std::string_view line, int positions, int extras,
                                                                   bool extras_required) {
    const auto P = static_cast<std::size_t>(std::max(positions, 0));
    const auto E = static_cast<std::size_t>(std::max(extras, 0));
    std::vector<std::int32_t> numbers;
    for (std::size_t i = 0; i < line.size();) {
        const char c = line[i];
        if (number_separator(c)) {
            ++i;
            continue;
        }
        if (c < '0' || c > '9') {
            // UTF-8 continuation bytes have the top bits 10, so j stops at the start of the next
            // character and the message never quotes half of one.
            std::size_t j = i + 1;  // the whole character, however many bytes it takes
            while (j < line.size() && (static_cast<unsigned char>(line[j]) & 0xC0) == 0x80) ++j;
            return std::unexpected("“" + std::string(line.substr(i, j - i)) + "”不是号码");
        }
        std::size_t j = i;
        while (j < line.size() && line[j] >= '0' && line[j] <= '9') ++j;
        const std::string_view run = line.substr(i, j - i);
        i = j;
        // Runs of one or two digits are a single number; longer ones are cut into pairs. "010512"
        // gives 1, 5, 12, while "123" is refused because its cut would be ambiguous.
        if (run.size() > 2 && run.size() % 2 != 0)
            return std::unexpected("“" + std::string(run) + "”不能分成两位一个的号码");
        // Past the count a line can hold, the rest only makes the count wrong.
        for (std::size_t k = 0; k < run.size() && numbers.size() <= P + E; k += 2) {
            const std::string_view one = run.substr(k, run.size() <= 2 ? run.size() : 2);
            std::int32_t v = 0;
            for (char d : one) v = v * 10 + (d - '0');
            numbers.push_back(v);
        }
    }
    const bool whole = numbers.size() == P + E;
    // With 6 main and 1 extra number, 7 numbers always pass and 6 pass only when the extras are
    // not required.
    if (!whole && (extras_required || numbers.size() != P)) {
        std::string wanted = std::to_string(P) + "个" + main_word();
        if (E > 0)
            wanted += extras_required ? "加" + std::to_string(E) + "个" + extra_word()
                                      : "（或再加" + std::to_string(E) + "个" + extra_word() + "）";
        // Collecting stops one past P + E, so the exact count of an overlong line is unknown: with
        // 6 and 1, a line of 20 numbers is reported as more than 7.
        const std::string held = numbers.size() > P + E ? "多于" + std::to_string(P + E) : std::to_string(numbers.size());
        return std::unexpected("有" + held + "个号码，应是" + wanted);
    }
    whole_number_bet b;
    b.main.assign(numbers.begin(), numbers.begin() + static_cast<std::ptrdiff_t>(P));
    if (E > 0 && whole) b.extra.assign(numbers.begin() + static_cast<std::ptrdiff_t>(P), numbers.end());
    // Each zone is checked by itself, so the same number may stand once in the main zone and once
    // in the extra one.
    if (auto bad = zone_problem(b.main, main_min, main_max, main_word())) return std::unexpected(*bad);
    if (auto bad = zone_problem(b.extra, extra_min, extra_max, extra_word())) return std::unexpected(*bad);
    return b;
}

// Hands over each bet as soon as its line is read. When a message comes back, `take` may already
// have received the bets of earlier lines, and the caller has to discard them.
std::optional<std::string> read_whole_number_bets(std::string_view bytes, const std::string& name, int positions,
                                                  int extras, bool extras_required, std::size_t max_bets,
                                                  const std::function<void(const whole_number_bet&)>& take) {
    std::size_t line_no = 0, bets = 0;
    for (std::size_t at = 0; at < bytes.size();) {
        std::size_t end = bytes.find('\n', at);
        if (end == std::string_view::npos) end = bytes.size();
        const std::string_view line = bytes.substr(at, end - at);
        at = end + 1;
        // Blank lines are counted too, so the number in a refusal matches the line in the player's
        // file.
        ++line_no;
        if (blank_line(line)) continue;
        const auto bet = read_whole_number_bet(line, positions, extras, extras_required);
        if (!bet) return line_refusal(name, line_no, bet.error());
        // Tested before the bet is handed over, so `take` never receives more than max_bets.
        if (++bets > max_bets) return "文件 " + name + " 的组号超过" + std::to_string(max_bets) + "注，文件未载入。";
        take(*bet);
    }
    if (bets == 0) return no_bet_message(name);
    return std::nullopt;
}

std::expected<std::vector<combination_entry>, std::string> read_digit_bet_line(std::string_view line, int positions) {
    std::vector<combination_entry> bets;
    if (blank_line(line)) return bets;
    const auto P = static_cast<std::size_t>(std::clamp(positions, 1, 7));
    // The runs are views into `line`, which must outlive them.
    const std::vector<std::string_view> runs = digit_runs(line);
    const auto bet_of = [P](const auto& digit_at) {
        combination_entry e{};
        for (std::size_t p = 0; p < P; ++p) e[p] = static_cast<std::uint8_t>(digit_at(p) - '0');
        return e;
    };
    // One line may hold several bets. With 3 positions "307 418 5" gives 307 and 418, and the 5 is
    // ignored because at least one run fitted. Digits keep their written order and may repeat.
    for (std::string_view run : runs)
        if (run.size() == P) bets.push_back(bet_of([run](std::size_t p) { return run[p]; }));
    if (!bets.empty()) return bets;
    // Numbers written one by one with a separator between them.
    if (runs.size() == P && std::all_of(runs.begin(), runs.end(), [](std::string_view r) { return r.size() == 1; })) {
        // Reached only when no run had the full length: "3 0 7" is then read as the bet 307.
        bets.push_back(bet_of([&runs](std::size_t p) { return runs[p][0]; }));
        return bets;
    }
    return std::unexpected("“" + std::string(trimmed(line)) + "”不是" + std::to_string(P) + "位的组号");
}

// A blank line gives an empty list, not an error, so callers need no test of their own. In a
// whole-number game the result holds at most one bet per line.
std::expected<std::vector<combination_entry>, std::string> read_bet_line(std::string_view line, int positions) {
    if (!numbers_exceed_a_digit()) return read_digit_bet_line(line, positions);
    std::vector<combination_entry> bets;
    if (blank_line(line)) return bets;
    const int P = std::clamp(positions, 1, 7);
    // Extra numbers are accepted and checked but not demanded, and the entry keeps the main
    // numbers only: with 3 main and 1 extra, "12 05 01+08" is stored as 1, 5, 12.
    const auto bet = read_whole_number_bet(line, P, has_extra != 0 ? extra_count : 0, false);
    if (!bet) return std::unexpected(bet.error());
    combination_entry e{};
    for (int p = 0; p < P; ++p) e[static_cast<std::size_t>(p)] = static_cast<std::uint8_t>(bet->main[static_cast<std::size_t>(p)]);
    bets.push_back(e);
    return bets;
}

namespace {

// Calls take(line number, line) for each line of text, CR LF or LF ended.
template <typename F>
void each_line(std::string_view text, F&& take) {
    // Lines count from 1, and a false from `take` stops the walk. A CR stays at the end of the
    // line, where the readers treat it as a blank. A line feed at the very end adds no further
    // empty line.
    std::size_t line_no = 0;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(at, end - at);
        at = end + 1;
        if (!take(++line_no, line)) return;
    }
}

}  // namespace

bet_text read_bet_text(std::string_view text, int positions) {
    bet_text out;
    // Unlike parse_bet_list, a bad line does not refuse the rest: it is noted with its number and
    // reason, and reading goes on.
    each_line(text, [&](std::size_t line_no, std::string_view line) {
        const auto read = read_bet_line(line, positions);
        if (read)
            out.bets.insert(out.bets.end(), read->begin(), read->end());
        else
            out.left_out.push_back("第" + std::to_string(line_no) + "行（" + read.error() + "）");
        return true;
    });
    return out;
}

std::expected<std::vector<combination_entry>, std::string> parse_bet_list(std::string_view bytes, int positions,
                                                                          const std::string& name) {
    std::vector<combination_entry> bets;
    // Refused here because read_bet_line would clamp the value and read the lines as bets of
    // another length.
    if (positions < 1 || positions > 7) return std::unexpected(no_bet_message(name));
    const auto most = static_cast<std::size_t>(combination_table_size);
    // The lambda can only stop the walk, so the reason is carried out in this variable.
    std::optional<std::string> refused;
    each_line(bytes, [&](std::size_t line_no, std::string_view line) {
        const auto read = read_bet_line(line, positions);
        if (!read) {
            refused = line_refusal(name, line_no, read.error());
            return false;
        }
        // Tested with the whole line's bets before any is added, since one line of a digit game
        // can bring several.
        if (bets.size() + read->size() > most) {
            refused = "文件 " + name + " 的组号超过" + std::to_string(most) + "注，文件未载入。";
            return false;
        }
        bets.insert(bets.end(), read->begin(), read->end());
        return true;
    });
    if (refused) return std::unexpected(*refused);
    if (bets.empty()) return std::unexpected(no_bet_message(name));
    return bets;
}

std::string save_bet_list(const std::string& chosen) {
    const std::string name = bet_list_file_name(chosen);
    // Skips the unused index 0. A negative count is raised to 0, as it would otherwise convert to
    // an enormous size.
    const std::span<const combination_entry> list(combination_table.data() + 1, static_cast<std::size_t>(std::max(combination_count, 0)));
    write_file_atomic(name, format_bet_list(list, position_count));
    // The name actually written, which can differ from the chosen one by its extension.
    return name;
}

bool load_bet_list(combination_builder& b, const std::string& path) {
    const std::string bytes = read_file(path, max_bet_list_bytes);  // raises before anything changes
    // decoded, so that a refusal quotes the player's line as written
    const auto bets = guard_load_memory(path, [&] { return parse_bet_list(gbk_to_utf8(bytes), position_count, path); });
    if (!bets) {
        // The encoding is asked about only after parsing has failed, and on the raw bytes, because
        // the decoded text no longer shows it. The current list is still unchanged here.
        notify(holds_utf8_text(bytes) ? not_gbk_bet_file_message(path) : bets.error());
        return false;
    }
    return publish_result_list(b, *bets);
}

}  // namespace luvaro
