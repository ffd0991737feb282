#include "combination/result_list.h"

#include <algorithm>

#include "data/data_globals.h"
#include "data/text_routines.h"
#include "platform/errors.h"
#include "platform/file_io.h"
#include "platform/notifier.h"

namespace luvaro {

result_page_view ShowResultPage(combination_builder& b) {
    b.result_page_count = combination_count / result_page_size + (combination_count % result_page_size != 0 ? 1 : 0);
    result_page_view v;
    v.page_label = "第" + std::to_string(b.result_page) + "页/ " + std::to_string(b.result_page_count) + "页";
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
    if (b.result_page < b.result_page_count) ++b.result_page;
    return ShowResultPage(b);
}

result_page_view last_page(combination_builder& b) {
    b.result_page = b.result_page_count > 0 ? b.result_page_count : 1;
    return ShowResultPage(b);
}

std::string result_count_label(std::int32_t count) { return "投注结果：共" + std::to_string(count) + "注"; }

result_page_view clear_result_list(combination_builder& b) {
    combination_count = 0;
    b.result_page = 1;
    return ShowResultPage(b);
}

bool publish_result_list(combination_builder& b, std::span<const combination_entry> bets) {
    if (bets.size() > static_cast<std::size_t>(combination_table_size)) {
        notify("组号共" + std::to_string(bets.size()) + "注，超过组号表的容量" + std::to_string(combination_table_size) +
               "注，组号未载入。");
        return false;
    }
    const int P = std::clamp(position_count, 0, 7);
    std::int32_t n = 0;
    for (const combination_entry& bet : bets) {
        combination_entry e{};
        std::copy_n(bet.begin(), P, e.begin());
        combination_table[static_cast<std::size_t>(++n)] = e;
    }
    combination_count = n;
    b.prize_status_visible = 0;
    b.result_page = 1;
    ShowResultPage(b);
    return true;
}

std::string bet_list_file_name(const std::string& chosen) {
    const std::size_t slash = chosen.find_last_of('/');
    const std::string_view own = slash == std::string::npos ? std::string_view(chosen) : std::string_view(chosen).substr(slash + 1);
    return own.find(".txt") == std::string_view::npos ? chosen + ".txt" : chosen;
}

namespace {

bool numbers_exceed_a_digit() { return main_max > 9; }

}  // namespace

std::string format_bet_list(std::span<const combination_entry> bets, int positions) {
    const int P = std::clamp(positions, 0, 7);
    const bool wide = numbers_exceed_a_digit();
    std::string out;
    out.reserve(bets.size() * static_cast<std::size_t>(P * (wide ? 3 : 1) + 2));
    for (const combination_entry& bet : bets) {
        for (int p = 0; p < P; ++p) {
            if (wide) {
                if (p > 0) out += ' ';
                out += format_two_digits(bet[static_cast<std::size_t>(p)]);
            } else {
                out += std::to_string(bet[static_cast<std::size_t>(p)]);
            }
        }
        out += "\r\n";
    }
    return out;
}

std::vector<combination_entry> parse_bet_list(std::string_view bytes, int positions) {
    std::vector<combination_entry> bets;
    if (positions < 1 || positions > 7) return bets;
    const bool wide = numbers_exceed_a_digit();
    std::size_t at = 0;
    std::vector<std::string_view> words;
    while (at < bytes.size()) {
        std::size_t end = bytes.find('\n', at);
        if (end == std::string_view::npos) end = bytes.size();
        const std::string_view line = bytes.substr(at, end - at);
        at = end + 1;
        words.clear();
        for (std::size_t i = 0; i < line.size();) {
            if (line[i] < '0' || line[i] > '9') {
                ++i;
                continue;
            }
            std::size_t j = i;
            while (j < line.size() && line[j] >= '0' && line[j] <= '9') ++j;
            words.push_back(line.substr(i, j - i));
            i = j;
        }
        if (!wide) {
            for (std::string_view w : words) {
                if (w.size() != static_cast<std::size_t>(positions)) continue;
                combination_entry e{};
                for (int p = 0; p < positions; ++p) e[static_cast<std::size_t>(p)] = static_cast<std::uint8_t>(w[static_cast<std::size_t>(p)] - '0');
                bets.push_back(e);
            }
        } else if (words.size() == static_cast<std::size_t>(positions)) {
            combination_entry e{};
            bool fits = true;
            for (int p = 0; p < positions && fits; ++p) {
                const std::string_view w = words[static_cast<std::size_t>(p)];
                int v = 0;
                for (char c : w.substr(0, std::min<std::size_t>(w.size(), 4))) v = v * 10 + (c - '0');
                fits = w.size() <= 3 && v >= main_min && v <= main_max;
                e[static_cast<std::size_t>(p)] = static_cast<std::uint8_t>(v);
            }
            if (fits) bets.push_back(e);
        }
    }
    return bets;
}

std::string save_bet_list(const std::string& chosen) {
    const std::string name = bet_list_file_name(chosen);
    const std::span<const combination_entry> list(combination_table.data() + 1, static_cast<std::size_t>(std::max(combination_count, 0)));
    write_file_atomic(name, format_bet_list(list, position_count));
    return name;
}

bool load_bet_list(combination_builder& b, const std::string& path) {
    const std::string bytes = read_file(path, max_bet_list_bytes);  // raises before anything changes
    const std::vector<combination_entry> bets =
        guard_load_memory(path, [&] { return parse_bet_list(bytes, position_count); });
    return publish_result_list(b, bets);
}

}  // namespace luvaro
