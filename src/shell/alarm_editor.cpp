/*
 * Turns what the alarm editor holds into alarm conditions, each with a formula (str_zb), a caption
 * and a parameter text (str_param), and turns a parameter text back into editor input.
 * build_alarm_conditions corrects, trims and checks the fields of the chosen kind and stops at the
 * first fault, giving its message and the box to blame. refuse_uncomputable_alarms then takes that
 * result and empties it when a formula cannot be computed. alarm_input_from_param reads the "@"
 * fields by position, so their order there and in the builder must change together. Bet pools are
 * read by read_alarm_pool, which knows two kinds of games: digits, and whole numbers written with
 * two digits.
 */
#include "shell/alarm_editor.h"

#include <algorithm>
#include <unordered_set>

#include "data/number_box.h"
#include "data/text_routines.h"
#include "indicators/formula_check.h"
#include "platform/ini_file.h"
#include "platform/text_codec.h"
#include "shell/playway_list.h"
#include "platform/program_folder.h"

namespace luvaro {

namespace {

std::string trimmed(std::string_view t) { return std::string(trim_blanks(t)); }

// A whole decimal number within lo..hi, after trimming.
std::optional<std::int32_t> whole_number(std::string_view text, std::int32_t lo, std::int32_t hi) {
    // Only an optional "-" and digits reach parse_profile_int; a "+", a lone "-" or a letter is
    // refused before it. Both limits are included.
    const std::string t = trimmed(text);
    if (t.empty()) return std::nullopt;
    std::size_t i = t[0] == '-' ? 1 : 0;
    if (i == t.size()) return std::nullopt;
    for (std::size_t k = i; k < t.size(); ++k)
        if (t[k] < '0' || t[k] > '9') return std::nullopt;
    std::int32_t v = 0;
    if (!parse_profile_int(t, v) || v < lo || v > hi) return std::nullopt;
    return v;
}

bool is_compare(std::string_view c) { return c == ">" || c == "<" || c == "="; }

// Comma-separated integers, as the value-choice dialog writes them.
bool is_value_list(std::string_view v) {
    // An empty list is refused here, and so are "1,,2" and "1,", since each leaves a part without
    // a number.
    if (v.empty()) return false;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = v.find(',', start);
        const std::string_view part = v.substr(start, comma == std::string_view::npos ? v.npos : comma - start);
        // whole_number trims on its own, so the second test is what refuses "1, 2". The list goes
        // into the formula exactly as typed, and the blanks would go with it.
        if (!whole_number(part, -999999999, 999999999) || part != trim_blanks(part)) return false;
        if (comma == std::string_view::npos) return true;
        start = comma + 1;
    }
}

// Ends in a comma so that a value can follow directly: 3 gives "z_num1,z_num2,z_num3,".
std::string position_list(std::int32_t positions) {
    std::string z;
    for (std::int32_t k = 1; k <= positions; ++k) z += "z_num" + std::to_string(k) + ",";
    return z;
}

// An empty message means the check passed.
struct checked {
    std::string message;
    bool ok() const { return message.empty(); }
};

// The lower limit of 1 matters to the formulas: they write the periods less one and take
// whole_number's result without testing it, so this check has to run first.
checked check_periods(const std::string& n) { return {whole_number(n, 1, 10000) ? "" : bad_periods_text}; }
checked check_count(const std::string& c, const std::string& cmp) {
    // The comparison is tested before the count. Callers test is_compare again to choose the box,
    // and this order keeps message and box in agreement.
    if (!is_compare(cmp)) return {bad_compare_text};
    return {whole_number(c, 0, 10000) ? "" : bad_count_text};
}

talarminfodata single_number(const alarm_editor_input& in, int number_index, bool any, std::int32_t positions,
                             const alarm_number_range& numbers) {
    // number_index counts from 1: with lowest 0, index 6 is the number 5. The periods must have
    // passed check_periods, as their value is used below without a test.
    const int number = numbers.lowest + number_index - 1;
    const std::string d = std::to_string(number);
    const std::string shown = alarm_number_text(number, numbers);
    const std::string n = in.dm_periods;
    talarminfodata out;
    if (in.dm_style == 0) {
        // "Missing for n periods or more" is written as greater than n - 1. For number 5 on three
        // positions and 10 periods this gives "combine_num_ylz(z_num1,z_num2,z_num3,5)>9".
        out.str_zb = "combine_num_ylz(" + position_list(positions) + d + ")>" + std::to_string(*whole_number(n, 1, 10000) - 1);
        out.str_caption = std::string(any ? "单码" : "单码报警：") + shown + "遗漏" + n + "期以上";
    } else {
        // combine_num_cs counts a draw once per value in mode 0 and every
        // position holding it in mode 1: "重复号码不累加" is mode 0. A lotto
        // draw repeats no number: both modes count alike there.
        out.str_zb = "combine_num_cs(" + position_list(positions) + d + "," + n + "," + (in.dm_onlyone ? "0)" : "1)") +
                     in.dm_compare + in.dm_count;
        out.str_caption = "单码报警：" + shown + "在近" + n + "期内出现次数" + in.dm_compare + in.dm_count +
                          (in.dm_onlyone ? "(重复不累加)" : "");
    }
    // Seven fields, read back by alarm_input_from_param. The index is stored and not the number,
    // and it is this condition's own index, so one out of an "any number" set reopens as a single
    // number.
    out.str_param = "0@" + std::to_string(number_index) + "@" + std::to_string(in.dm_style) + "@" + n + "@" +
                    in.dm_compare + "@" + in.dm_count + "@" + (in.dm_onlyone ? "1" : "0");
    return out;
}

// The box that holds what a kind is about, for a condition that came out wrong.
alarm_box kind_box(alarm_kind kind) {
    // Used when a finished formula is refused as a whole, where no single field is known to be at
    // fault.
    switch (kind) {
        case alarm_kind::single_number: return alarm_box::none;
        case alarm_kind::number_group: return alarm_box::fs_group;
        case alarm_kind::shape: return alarm_box::xt_shape;
        case alarm_kind::indicator: return alarm_box::zb_sel;
        case alarm_kind::bet_pool: return alarm_box::dd_content;
    }
    return alarm_box::none;
}

// The first number listed twice, as the editor writes it; empty when none.
std::string repeated_number(std::vector<int> listed, const alarm_number_range& numbers) {
    // Compares each number with those before it, so the answer is the one whose repeat comes
    // first: 3 5 5 3 gives 5.
    for (std::size_t i = 0; i < listed.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (listed[i] == listed[j]) return alarm_number_text(listed[i], numbers);
    return {};
}

// The numbers of a group as typed, in order, repeats kept (read_number_box
// has taken the text whole before).
std::vector<int> group_as_typed(std::string_view group, const alarm_number_range& numbers) {
    // On a digit game each digit is a number of its own, so "345" gives 3, 4, 5; on a whole-number
    // game "03 12" gives 3 and 12. stoi throws on a number too large for int, hence the need for
    // text that was checked before.
    std::vector<int> out;
    std::string word;
    const auto take = [&] {
        if (!word.empty()) out.push_back(std::stoi(word));
        word.clear();
    };
    for (char ch : group) {
        if (ch >= '0' && ch <= '9') {
            word += ch;
            if (!numbers.whole()) take();
        } else {
            take();
        }
    }
    take();
    return out;
}

}  // namespace

std::string alarm_number_text(int number, const alarm_number_range& numbers) {
    // 5 is written "05" on a whole-number game and "5" on a digit game. Pools, captions and
    // messages share this form.
    return numbers.whole() ? format_two_digits(number) : std::to_string(number);
}

// Shapes come in pairs, one pair for each function in build_alarm_conditions; whole-number games
// do without the last pair.
int alarm_shape_count(const alarm_number_range& numbers) { return numbers.whole() ? 6 : 8; }

// The upper limit of 7 matches the shape alarm, whose position index runs from 0 to 6.
int alarm_position_count(std::int32_t positions) { return std::clamp(positions, 1, 7); }

namespace {

// A full-width digit (０..９: EF BC 90..99 in UTF-8) at text[at].
bool full_width_digit_at(std::string_view text, std::size_t at) {
    // The length is tested first, so a character cut off at the end of the text is not read past.
    return at + 2 < text.size() && static_cast<unsigned char>(text[at]) == 0xEF &&
           static_cast<unsigned char>(text[at + 1]) == 0xBC && static_cast<unsigned char>(text[at + 2]) >= 0x90 &&
           static_cast<unsigned char>(text[at + 2]) <= 0x99;
}

// The first run of full-width digits in text, with the ASCII digits it
// touches, as the refusal quotes it; empty when there is none.
std::string full_width_run(std::string_view text) {
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (!full_width_digit_at(text, at)) continue;
        // Widened on both sides, so that "1２3" is quoted whole and can be found in the text. Only
        // ASCII digits can stand directly before it, because this is the first full-width digit.
        std::size_t from = at;
        while (from > 0 && text[from - 1] >= '0' && text[from - 1] <= '9') --from;
        std::size_t to = at;
        while (to < text.size()) {
            // A full-width digit takes three bytes and an ASCII digit one, so the steps differ.
            if (full_width_digit_at(text, to))
                to += 3;
            else if (text[to] >= '0' && text[to] <= '9')
                ++to;
            else
                break;
        }
        return std::string(text.substr(from, to - from));
    }
    return {};
}

std::string full_width_refusal(const std::string& run) {
    return "大底中的“" + run + "”是全角数字，请改用半角数字（0-9）输入。";
}

}  // namespace

std::string pool_over_limit_text(std::size_t limit) {
    return "大底超过" + std::to_string(limit) + "注，大底报警最多检查" + std::to_string(limit) +
           "注，请减少大底中的号码。";
}

std::string pool_text_too_long_text(std::size_t characters) {
    return "大底内容最多能放" + std::to_string(max_pool_text_chars) + "个字符（大底报警最多检查" +
           std::to_string(max_lotto_pool_tickets) + "注），放入的文字有" + std::to_string(characters) +
           "个字符，没有放入。";
}

std::expected<std::vector<std::string>, std::string> read_alarm_pool(std::string_view text, std::int32_t positions,
                                                                      const alarm_number_range& numbers) {
    // Tested before anything is parsed: both readers below take the bytes of a full-width digit
    // for separators, and "1２3" would silently become 1 and 3.
    if (const std::string run = full_width_run(text); !run.empty()) return std::unexpected(full_width_refusal(run));
    if (!numbers.whole()) {
        // a number repeated is listed once: the pool is the numbers a draw can
        // be, so it never holds more than the game has (1000 on three digits)
        const std::int32_t size = std::max(positions, 1);
        std::vector<std::string> pool;
        std::unordered_set<std::string> listed;
        // parse_alarm_pool fills short runs with zeros up to size, so "5" and "005" are the same
        // entry on three positions; only runs that are too long are left to refuse.
        for (std::string& run : parse_alarm_pool(text, size)) {
            if (static_cast<std::int32_t>(run.size()) > size)
                return std::unexpected("大底中的“" + run + "”超过" + std::to_string(size) +
                                       "位数字，不是本彩种的号码，请重新输入。");
            // The set keeps its own copy, so run may be moved into the pool afterwards.
            if (listed.insert(run).second) pool.push_back(std::move(run));
        }
        if (pool.empty()) return std::unexpected(std::string(empty_pool_text));
        return pool;
    }
    const auto size = static_cast<std::size_t>(std::max(positions, 1));
    std::vector<std::string> tickets;
    std::unordered_set<std::string> seen;
    int made = 0;
    std::size_t start = 0;
    // The last line may lack a line break: end is then the text's length, and start moves beyond
    // it, which ends the loop. A line without numbers yields no ticket.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        std::vector<int> listed;
        std::string word;
        // Filled by take(), which cannot leave the function itself. The first bad word stays in it
        // and later words are dropped, so the message names the first one.
        std::optional<std::string> refused;
        const auto take = [&] {
            if (word.empty() || refused) {
                word.clear();
                return;
            }
            std::int64_t v = 0;
            if (!small_whole_number(word, v) || v < numbers.lowest || v > numbers.highest)
                refused = "大底中的“" + word + "”不是本彩种的号码（" + format_two_digits(numbers.lowest) + "-" +
                          format_two_digits(numbers.highest) + "），请重新输入。";
            else
                listed.push_back(static_cast<int>(v));
            word.clear();
        };
        for (char ch : line) {
            // a letter belongs to the word it is typed in ("3O" is no 3);
            // blanks, punctuation and Chinese text only part the numbers
            if ((ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'))
                word += ch;
            else
                take();
        }
        // A number at the end of the line has no separator behind it and is taken here.
        take();
        if (refused) return std::unexpected(*refused);
        // A line may hold several tickets, cut after every size numbers. With 5 to a ticket, 10
        // numbers make two tickets, and 12 leave a third with 2 numbers, which is refused. Tickets
        // do not run on into the next line.
        for (std::size_t at = 0; at < listed.size(); at += size) {
            std::vector<int> ticket(listed.begin() + static_cast<std::ptrdiff_t>(at),
                                    listed.begin() + static_cast<std::ptrdiff_t>(std::min(at + size, listed.size())));
            // Counts every ticket typed, repeats included, so the number in a message matches what
            // the user counts in the box.
            ++made;
            // Built before the sort, so that a message quotes the ticket in the order it was
            // typed.
            std::string typed;
            for (int v : ticket) {
                if (!typed.empty()) typed += ' ';
                typed += alarm_number_text(v, numbers);
            }
            const std::string which = "大底的第" + std::to_string(made) + "注“" + typed + "”";
            if (ticket.size() < size)
                return std::unexpected(which + "只有" + std::to_string(ticket.size()) + "个号码，一注是" +
                                       std::to_string(size) + "个号码，请重新输入。");
            if (const std::string twice = repeated_number(ticket, numbers); !twice.empty())
                return std::unexpected(which + "中的" + twice + "写了不止一次，请重新输入。");
            // The order of the numbers does not matter: "05 03" and "03 05" both become "03 05"
            // and are listed once.
            std::sort(ticket.begin(), ticket.end());
            std::string written;
            for (int v : ticket) {
                if (!written.empty()) written += ' ';
                written += alarm_number_text(v, numbers);
            }
            if (seen.insert(written).second) {
                // Only a new ticket counts against the limit, so repeats of listed tickets are
                // still accepted when the pool is full.
                if (tickets.size() == max_lotto_pool_tickets)
                    return std::unexpected(pool_over_limit_text(max_lotto_pool_tickets));
                tickets.push_back(std::move(written));
            }
        }
        start = end + 1;
    }
    // Text with nothing but blanks or punctuation ends here.
    if (tickets.empty()) return std::unexpected(std::string(empty_pool_text));
    return tickets;
}

// Cuts the text at everything that is not a digit and fills each run with zeros on the left: for 3
// positions "12 7" gives "012" and "007". Longer runs and repeats are kept as they are, which is
// why read_alarm_pool goes over the result.
std::vector<std::string> parse_alarm_pool(std::string_view text, std::int32_t positions) {
    std::vector<std::string> out;
    std::string run;
    auto flush = [&] {
        if (run.empty()) return;
        if (static_cast<std::int32_t>(run.size()) < positions)
            run.insert(0, static_cast<std::size_t>(positions) - run.size(), '0');
        out.push_back(std::move(run));
        // A string that was moved from has no defined content, so it is cleared before the next
        // run starts.
        run.clear();
    };
    for (char ch : text) {
        if (ch >= '0' && ch <= '9')
            run += ch;
        else
            flush();
    }
    // Takes a run that reaches the end of the text.
    flush();
    return out;
}

std::string pool_file_text(const std::vector<std::string>& numbers) {
    std::string out;
    // Every number ends in a line break, the last one too; pool_line_from_file adds no comma for
    // it.
    for (const std::string& n : numbers) out += n + "\r\n";
    return out;
}

// Decodes from GBK first, then joins the lines with commas: "12\r\n34\r\n" gives "12,34". An empty
// line in between leaves two commas in a row, which the pool readers take as one separation.
// Tickets that had lines of their own now share one, where read_alarm_pool parts them by count.
std::string pool_line_from_file(std::string_view bytes) {
    const std::string text = gbk_to_utf8(bytes);
    std::string out;
    std::size_t start = 0;
    bool first = true;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out += (first ? "" : ",") + line;
        first = false;
        start = end + 1;
    }
    return out;
}

std::string file_name_with_extension(const std::string& name, const std::string& extension) {
    return name_with_extension(name, extension);
}

// The first blank ends the name and the rest is the code, blanks included: "abc count(x, 5)" gives
// "abc" and "count(x, 5)". Text without a blank serves as both.
std::pair<std::string, std::string> split_indicator_text(std::string_view text) {
    const std::string_view t = trim_blanks(text);
    const std::size_t blank = t.find(' ');
    if (blank == std::string_view::npos) return {std::string(t), std::string(t)};
    return {trimmed(t.substr(0, blank)), trimmed(t.substr(blank + 1))};
}

alarm_build_result build_alarm_conditions(const alarm_editor_input& raw, std::int32_t positions,
                                          alarm_number_range numbers, const std::vector<std::string>& position_names) {
    // Works on a copy, so the corrections made below do not reach the caller's input.
    alarm_editor_input in = raw;
    alarm_build_result r;
    // In each kind the conditions are added only after its last check, so a failed result carries
    // none of them.
    auto fail = [&r](const std::string& m, alarm_box box) {
        r.message = m;
        r.box = box;
        return r;
    };
    switch (in.kind) {
        case alarm_kind::single_number: {
            // An index outside the game's numbers falls back to 0, which stands for any number.
            if (in.dm_number < 0 || in.dm_number > numbers.count()) in.dm_number = 0;
            // The choice makes no difference on these games, so dropping it also keeps its note
            // out of the caption and its flag out of str_param.
            if (numbers.whole()) in.dm_onlyone = false;
            if (in.dm_style < 0 || in.dm_style > 1) in.dm_style = 0;
            in.dm_periods = trimmed(in.dm_periods);
            in.dm_count = trimmed(in.dm_count);
            // Periods and count are both checked for either style. Style 0 leaves the count out of
            // its formula, but str_param carries it all the same.
            if (checked c = check_periods(in.dm_periods); !c.ok()) return fail(c.message, alarm_box::dm_periods);
            if (checked c = check_count(in.dm_count, in.dm_compare); !c.ok())
                return fail(c.message, is_compare(in.dm_compare) ? alarm_box::dm_count : alarm_box::dm_compare);
            if (in.dm_number == 0) {
                // "Any number" becomes one condition for each number, so a game with ten numbers
                // yields ten.
                for (int k = 1; k <= numbers.count(); ++k)
                    r.conditions.push_back(single_number(in, k, true, positions, numbers));
            } else {
                r.conditions.push_back(single_number(in, in.dm_number, false, positions, numbers));
            }
            break;
        }
        case alarm_kind::number_group: {
            if (in.fs_style < 0 || in.fs_style > 1) in.fs_style = 0;
            std::string group = trimmed(in.fs_group);
            const std::string n = trimmed(in.fs_periods);
            const std::string c = trimmed(in.fs_count);
            if (group.empty()) return fail(empty_group_text, alarm_box::fs_group);
            // Every item must be a number of the game; on a game whose
            // numbers reach 10 they are whole numbers ("34" is no 3 and 4).
            const auto items = read_number_box(group, "号码组", numbers.lowest, numbers.highest);
            // This check must pass before group_as_typed is called, whose stoi relies on it.
            if (!items) return fail(items.error(), alarm_box::fs_group);
            // A draw holds at most positions numbers, and a number listed
            // twice counts no more than once: such a group says what it cannot do.
            const std::vector<int> typed = group_as_typed(group, numbers);
            if (typed.size() > static_cast<std::size_t>(positions))
                return fail("号码组“" + group + "”有" + std::to_string(typed.size()) + "个号码，一注只有" +
                                std::to_string(positions) + "个号码，号码组最多写" + std::to_string(positions) +
                                "个号码。",
                            alarm_box::fs_group);
            if (const std::string twice = repeated_number(typed, numbers); !twice.empty())
                return fail("号码组“" + group + "”中的" + twice + "写了不止一次，每个号码只写一次。",
                            alarm_box::fs_group);
            if (checked k = check_periods(n); !k.ok()) return fail(k.message, alarm_box::fs_periods);
            if (checked k = check_count(c, in.fs_compare); !k.ok())
                return fail(k.message, is_compare(in.fs_compare) ? alarm_box::fs_count : alarm_box::fs_compare);
            std::string g;
            // The number of values handed to the formula. A draw matches when its result equals
            // this, that is, when every listed number was drawn.
            std::size_t listed = 0;
            if (numbers.highest >= 10) {
                // A lotto draw repeats no number: each listed number drawn counts once.
                g = "e_hmzh(0";
                for (int v : *items) g += "," + std::to_string(v);
                listed = items->size();
                // Caption and str_param take this uniform spelling in place of the text as typed.
                group = number_box_text(*items, numbers.highest);
            } else {
                // Digits in the order typed.
                g = "e_whzh(0,1";
                for (char ch : group)
                    if (ch >= '0' && ch <= '9') {
                        // Starts from a std::string, because adding a char to a plain literal
                        // would move the pointer and not join the text.
                        g += std::string(",") + ch;
                        ++listed;
                    }
            }
            g += ")";
            // Counts the matching draws among the last n. Numbers 3 and 12 over 10 periods give
            // "count(e_hmzh(0,3,12)=2,10)". Style 0 then asks for "=0", style 1 for the user's
            // comparison.
            const std::string head = "count(" + g + "=" + std::to_string(listed) + "," + n + ")";
            talarminfodata d;
            if (in.fs_style == 0) {
                d.str_zb = head + "=0";
                d.str_caption = "复式报警：号码组：" + group + "遗漏" + n + "期以上";
            } else {
                d.str_zb = head + in.fs_compare + c;
                d.str_caption = "复式报警：号码组：" + group + "在近" + n + "期内出现次数" + in.fs_compare + c;
            }
            d.str_param = "1@" + group + "@" + std::to_string(in.fs_style) + "@" + n + "@" + in.fs_compare + "@" + c;
            r.conditions.push_back(std::move(d));
            break;
        }
        case alarm_kind::shape: {
            // Out-of-range indexes become 0 here. An index that is in range but does not exist in
            // this game is refused below, so that the user hears of it.
            if (in.xt_position < 0 || in.xt_position > 6) in.xt_position = 0;
            if (in.xt_shape < 0 || in.xt_shape > 7) in.xt_shape = 0;
            if (in.xt_position >= alarm_position_count(positions))
                return fail("位" + std::to_string(in.xt_position + 1) + "不是本彩种、本玩法的位置，请重新选择。",
                            alarm_box::xt_position);
            const auto named = static_cast<std::size_t>(in.xt_position);
            // A position without a given name is called by its number, counted from 1.
            const std::string position_word =
                named < position_names.size() ? position_names[named] : "位" + std::to_string(in.xt_position + 1);
            // On a whole-number game the shapes 6 and 7 stop here.
            if (in.xt_shape >= alarm_shape_count(numbers))
                return fail(std::string("本彩种的号码不分") + alarm_shape_names[in.xt_shape] + "，请重新选择形态。",
                            alarm_box::xt_shape);
            const std::string n = trimmed(in.xt_periods);
            if (checked k = check_periods(n); !k.ok()) return fail(k.message, alarm_box::xt_periods);
            static constexpr const char* functions[4] = {"dx", "jo", "zh", "yy"};
            const std::string number = "z_num" + std::to_string(in.xt_position + 1);
            // Half the index picks the function and the remainder the value: shape 5 is "zh" with
            // 1, so the first position over 10 periods gives "combine_num_ylz(zh(z_num1),1)>9".
            std::string f = std::string(functions[in.xt_shape / 2]) + "(" + number + ")";
            std::string v = std::to_string(in.xt_shape % 2);
            // dx reads the tail digit; a lotto's number is big by its value.
            if (numbers.whole() && in.xt_shape < 2) {
                // The value turns round along with the function: shape 0 is 0 for dx but 1 for a
                // comparison that holds. With big_above 16 the first position reads "z_num1>16".
                f = number + ">" + std::to_string(numbers.big_above);
                v = in.xt_shape == 0 ? "1" : "0";
            }
            talarminfodata d;
            d.str_zb = "combine_num_ylz(" + f + "," + v + ")>" + std::to_string(*whole_number(n, 1, 10000) - 1);
            d.str_caption = "形态报警：" + position_word + "的形态（" +
                            alarm_shape_names[in.xt_shape] + "）遗漏" + n + "期以上";
            d.str_param = "2@" + std::to_string(in.xt_position) + "@" + std::to_string(in.xt_shape) + "@" + n;
            r.conditions.push_back(std::move(d));
            break;
        }
        case alarm_kind::indicator: {
            // Tested before the split, which would otherwise return an empty name and code.
            if (trim_blanks(in.zb_sel).empty()) return fail(no_indicator_text, alarm_box::zb_sel);
            const auto [name, code] = split_indicator_text(in.zb_sel);
            talarminfodata d;
            if (in.zb_sub == 1) {
                const std::string n = trimmed(in.zb_yc_periods);
                if (checked k = check_periods(n); !k.ok()) return fail(k.message, alarm_box::zb_yc_periods);
                // Same form as the other "n or more" conditions: 10 periods are written ">9".
                d.str_zb = "combine_ycz(" + code + "," + code + ")>" + std::to_string(*whole_number(n, 1, 10000) - 1);
                d.str_caption = "指标遗传警报：" + name + "的当前遗传>=" + n + "期";
                d.str_param = "3@" + name + "@" + code + "@1@" + n;
            } else if (in.zb_sub == 2) {
                // Not trimmed, unlike periods and count. is_value_list refuses blanks, so the list
                // enters the formula exactly as it was checked.
                const std::string& values = in.zb_cs_values;
                const std::string n = trimmed(in.zb_cs_periods);
                const std::string c = trimmed(in.zb_cs_count);
                if (values.empty()) return fail(no_values_text, alarm_box::zb_cs_values);
                if (!is_value_list(values)) return fail(bad_values_text, alarm_box::zb_cs_values);
                if (checked k = check_periods(n); !k.ok()) return fail(k.message, alarm_box::zb_cs_periods);
                if (checked k = check_count(c, in.zb_cs_compare); !k.ok())
                    return fail(k.message, is_compare(in.zb_cs_compare) ? alarm_box::zb_cs_count : alarm_box::zb_cs_compare);
                // Values "1,2" over 10 periods with ">" and 3 give "count(in(code,1,2),10)>3",
                // where code stands for the indicator's code.
                d.str_zb = "count(in(" + code + "," + values + ")," + n + ")" + in.zb_cs_compare + c;
                d.str_caption = "指标值出现次数报警：" + name + "的值（" + values + "）在近" + n + "期内出现次数" +
                                in.zb_cs_compare + c;
                d.str_param = "3@" + name + "@" + code + "@2@" + values + "@" + n + "@" + in.zb_cs_compare + "@" + c;
            } else {
                // Every zb_sub other than 1 and 2 is handled here and stored as 0.
                const std::string& values = in.zb_yl_values;
                const std::string n = trimmed(in.zb_yl_periods);
                if (values.empty()) return fail(no_values_text, alarm_box::zb_yl_values);
                if (!is_value_list(values)) return fail(bad_values_text, alarm_box::zb_yl_values);
                if (checked k = check_periods(n); !k.ok()) return fail(k.message, alarm_box::zb_yl_periods);
                // Missing for n periods means that none of the last n draws gave one of the
                // values.
                d.str_zb = "count(in(" + code + "," + values + ")," + n + ")=0";
                d.str_caption = "指标值遗漏报警：" + name + "的值（" + values + "）遗漏" + n + "期以上";
                d.str_param = "3@" + name + "@" + code + "@0@" + values + "@" + n;
            }
            r.conditions.push_back(std::move(d));
            break;
        }
        case alarm_kind::bet_pool: {
            if (in.dd_style < 0 || in.dd_style > 1) in.dd_style = 0;
            // read owns the pool that the reference below points to, so it has to live until the
            // condition is built.
            const auto read = read_alarm_pool(in.dd_content, positions, numbers);
            if (!read) return fail(read.error(), alarm_box::dd_content);
            const std::vector<std::string>& pool = *read;
            const std::string n = trimmed(in.dd_periods);
            const std::string c = trimmed(in.dd_count);
            if (checked k = check_periods(n); !k.ok()) return fail(k.message, alarm_box::dd_periods);
            if (checked k = check_count(c, in.dd_compare); !k.ok())
                return fail(k.message, is_compare(in.dd_compare) ? alarm_box::dd_count : alarm_box::dd_compare);
            std::string listed;
            // Commas part the tickets and blanks the numbers inside one, a form read_alarm_pool
            // reads back into the same tickets.
            for (const std::string& p : pool) listed += (listed.empty() ? "" : ",") + p;
            talarminfodata d;
            if (numbers.whole()) {
                // A lotto ticket is its set of numbers, 单选 and 组选 alike:
                // drawn when every one of them is.
                std::string drawn;
                for (const std::string& ticket : pool) {
                    // The tickets were checked to hold positions different numbers, so this sum
                    // equals positions only when all of them were drawn.
                    std::string match = "e_hmzh(0";
                    for (const int v : group_as_typed(ticket, numbers)) match += "," + std::to_string(v);
                    match += ")=" + std::to_string(positions);
                    // A single ticket needs neither brackets nor a sum.
                    if (pool.size() == 1) {
                        drawn = match;
                        continue;
                    }
                    // Adding the comparisons works as "one of them": the tickets are different
                    // sets and a draw fits at most one, so a draw counts once. Two tickets of two
                    // numbers give "(e_hmzh(0,1,2)=2)+(e_hmzh(0,3,4)=2)".
                    if (!drawn.empty()) drawn += '+';
                    drawn += '(';
                    drawn += match;
                    drawn += ')';
                }
                d.str_zb = "count(" + drawn + "," + n + ")" + in.dd_compare + c;
                d.str_caption = "大底警报：" + n + "期内出现次数" + in.dd_compare + c + "（号码：" + listed + "）";
            } else {
                d.str_zb = std::string("count(in(") + (in.dd_style == 0 ? "z_dxhm" : "z_zxhm") + "," + listed + ")," +
                           n + ")" + in.dd_compare + c;
                d.str_caption = "大底警报：" + n + "期内出现次数" + in.dd_compare + c + "（" +
                                alarm_pool_style_names[in.dd_style] + "号码：" + listed + "）";
            }
            d.str_param = "4@" + std::to_string(in.dd_style) + "@" + listed + "@" + n + "@" + in.dd_compare + "@" + c;
            r.conditions.push_back(std::move(d));
            break;
        }
    }
    // Nothing was built without a failure being reported: the kind is none of the five, or the
    // game has no numbers to list.
    if (r.conditions.empty()) return fail(bad_param_text, alarm_box::none);
    return r;
}

void refuse_uncomputable_alarms(const alarm_editor_input& in, alarm_build_result& built) {
    // A result that already failed keeps its own message and box.
    if (!built.message.empty()) return;
    // The message is taken by value and is complete before the conditions are cleared. This
    // matters in the loop below, where it is put together from one of them.
    auto refuse = [&built](std::string message, alarm_box box) {
        built.conditions.clear();
        built.message = std::move(message);
        built.box = box;
    };
    // The code is tested alone first, so that the message quotes what the user chose and not the
    // longer formula built around it.
    if (in.kind == alarm_kind::indicator) {
        const std::string code = split_indicator_text(in.zb_sel).second;
        if (const auto fault = user_formula_fault(code))
            return refuse("指标代码“" + code + "”不能计算：" + formula_fault_text(code, *fault), alarm_box::zb_sel);
    }
    // One faulty formula refuses the whole set. The loop is left at once, since refuse has emptied
    // the list it runs over.
    for (const talarminfodata& d : built.conditions)
        if (const auto fault = find_formula_fault(d.str_zb))
            return refuse("警报条件“" + d.str_caption + "”不能计算：" + formula_fault_text(d.str_zb, *fault),
                          kind_box(in.kind));
}

// Fills only the fields of the stored kind; those of the other kinds keep the values of base. On
// failure message says why, and on success it is empty.
std::optional<alarm_editor_input> alarm_input_from_param(std::string_view param, const alarm_editor_input& base,
                                                         std::string& message, const alarm_number_range& numbers) {
    message.clear();
    if (param.empty()) {
        message = compound_cannot_modify_text;
        return std::nullopt;
    }
    std::vector<std::string> f;
    std::size_t start = 0;
    // Yields at least one field, so f[0] exists even when the text has no "@". There is no escape
    // for "@", so a field must not contain one.
    while (true) {
        const std::size_t at = param.find('@', start);
        f.emplace_back(param.substr(start, at == std::string_view::npos ? param.npos : at - start));
        if (at == std::string_view::npos) break;
        start = at + 1;
    }
    auto bad = [&message] {
        message = bad_param_text;
        return std::nullopt;
    };
    // Both limits are included; text that is no whole number gives nothing, as does one outside
    // them.
    auto index = [](const std::string& t, int lo, int hi) -> std::optional<int> {
        const auto v = whole_number(t, lo, hi);
        return v ? std::optional<int>(*v) : std::nullopt;
    };
    const auto kind = index(f[0], 0, 4);
    if (!kind) return bad();
    // The fields each kind needs at least, its own digit included. For the indicator this is its
    // shortest form, and the rest is checked once the sub-kind is known. Additional fields are
    // ignored.
    static constexpr std::size_t needed[5] = {7, 6, 4, 5, 6};
    if (f.size() < needed[*kind]) return bad();
    alarm_editor_input in = base;
    // The stored digit is used as the enumerator's value, so the order of alarm_kind must agree
    // with the leading digits that build_alarm_conditions writes.
    in.kind = static_cast<alarm_kind>(*kind);
    switch (in.kind) {
        case alarm_kind::single_number: {
            // Checked against the game at hand, so an index from a game with more numbers is
            // refused. Periods, comparison and count are copied unchecked; build_alarm_conditions
            // checks them when the input is used.
            const auto number = index(f[1], 0, numbers.count());
            const auto style = index(f[2], 0, 1);
            if (!number || !style) return bad();
            in.dm_number = *number;
            in.dm_style = *style;
            in.dm_periods = f[3];
            in.dm_compare = f[4];
            in.dm_count = f[5];
            in.dm_onlyone = f[6] == "1";
            break;
        }
        case alarm_kind::number_group: {
            const auto style = index(f[2], 0, 1);
            if (!style) return bad();
            in.fs_group = f[1];
            in.fs_style = *style;
            in.fs_periods = f[3];
            in.fs_compare = f[4];
            in.fs_count = f[5];
            break;
        }
        case alarm_kind::shape: {
            // Accepts the widest range of any game. Whether this game has the position and the
            // shape is left to build_alarm_conditions, which has a message for each.
            const auto position = index(f[1], 0, 6);
            const auto s = index(f[2], 0, 7);
            if (!position || !s) return bad();
            in.xt_position = *position;
            in.xt_shape = *s;
            in.xt_periods = f[3];
            break;
        }
        case alarm_kind::indicator: {
            const auto sub = index(f[3], 0, 2);
            if (!sub) return bad();
            // Missing values need 6 fields, the run of sub-kind 1 needs 5, and the count with its
            // comparison 8.
            const std::size_t want = *sub == 0 ? 6 : *sub == 1 ? 5 : 8;
            if (f.size() < want) return bad();
            // Joined by a blank so that split_indicator_text gives the same pair again. A choice
            // without a blank was stored as name and code alike, and comes back as the text twice.
            in.zb_sel = f[1] + " " + f[2];
            in.zb_sub = *sub;
            if (*sub == 0) {
                in.zb_yl_values = f[4];
                in.zb_yl_periods = f[5];
            } else if (*sub == 1) {
                in.zb_yc_periods = f[4];
            } else {
                in.zb_cs_values = f[4];
                in.zb_cs_periods = f[5];
                in.zb_cs_compare = f[6];
                in.zb_cs_count = f[7];
            }
            break;
        }
        case alarm_kind::bet_pool: {
            const auto style = index(f[1], 0, 1);
            if (!style) return bad();
            in.dd_style = *style;
            // The stored list goes into the box as one line; its tickets are read again by
            // read_alarm_pool when the condition is rebuilt.
            in.dd_content = f[2];
            in.dd_periods = f[3];
            in.dd_compare = f[4];
            in.dd_count = f[5];
            break;
        }
    }
    return in;
}

}  // namespace luvaro
