#include "data/draw_entry.h"

#include <algorithm>

#include "data/data_globals.h"
#include "data/draw_import.h"
#include "data/draw_table.h"
#include "platform/errors.h"

namespace luvaro {

void draw_pick_pad::reset(std::int32_t main, std::int32_t extra, std::int32_t main_max, std::int32_t extra_max) {
    main_ = std::max(0, main);
    extra_ = std::max(0, extra);
    main_max_ = main_max;
    extra_max_ = extra_max;
    next_slot_ = 1;
    main_flags_.assign(static_cast<std::size_t>(std::max(0, main_max)) + 1, false);
    extra_flags_.assign(static_cast<std::size_t>(std::max(0, extra_max)) + 1, false);
}

bool draw_pick_pad::pick(std::int32_t n) {
    if (complete() || n < 1) return false;
    auto count = [](const std::vector<bool>& flags) {
        return static_cast<std::int32_t>(std::count(flags.begin(), flags.end(), true));
    };
    if (next_slot_ <= main_) {
        if (n > main_max_) return false;
        main_flags_[static_cast<std::size_t>(n)] = true;
        // More flagged numbers than slots cannot happen: the slot count is
        // reached first and then extra numbers are picked.
        next_slot_ = 1 + count(main_flags_);
    } else {
        if (n > extra_max_) return false;
        extra_flags_[static_cast<std::size_t>(n)] = true;
        next_slot_ = main_ + 1 + count(extra_flags_);
    }
    return true;
}

std::vector<std::int32_t> draw_pick_pad::numbers() const {
    std::vector<std::int32_t> out(static_cast<std::size_t>(main_ + extra_), 0);
    std::size_t i = 0;
    for (std::size_t n = 1; n < main_flags_.size() && i < static_cast<std::size_t>(main_); ++n)
        if (main_flags_[n]) out[i++] = static_cast<std::int32_t>(n);
    i = static_cast<std::size_t>(main_);
    for (std::size_t n = 1; n < extra_flags_.size() && i < out.size(); ++n)
        if (extra_flags_[n]) out[i++] = static_cast<std::int32_t>(n);
    return out;
}

draw_pick_pad current_game_pad() {
    draw_pick_pad pad;
    pad.reset(main_count, extra_count, main_max, extra_max);
    return pad;
}

namespace {

std::string_view trim_blanks_around(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

}  // namespace

std::string add_draw(t_s_dm& history, std::string_view issue_text, const draw_pick_pad& pad) {
    const std::string_view digits = trim_blanks_around(issue_text);
    if (std::string message = check_issue_text(digits); !message.empty()) return message;
    if (!pad.complete()) return "本彩票中，添加的开奖数据不能少于" + std::to_string(pad.slot_count()) + "个";
    std::int32_t issue = 0;
    for (char c : digits) issue = issue * 10 + (c - '0');
    // The raw history may be unsorted while the data-update dialog edits it:
    // look the issue up record by record.
    for (std::int32_t r = 1; r <= history.RecordCount(); ++r)
        if (history.Record(r).fields[0] == issue) return issue_held_text(issue);

    const auto numbers = pad.numbers();
    history.Append();
    history.SetFieldValue(0, issue);
    for (std::size_t i = 0; i < numbers.size() && i + 1 < static_cast<std::size_t>(draw_field_count); ++i)
        history.SetFieldValue(static_cast<int>(i + 1), numbers[i]);
    try {
        // on no to overwriting another program's change the table holds that
        // file now, without the new draw
        if (!history.Save()) return changes_dropped_text(history);
    } catch (const error& e) {
        // What is in memory must stay what is on disk: take the new draw out
        // again (the save may have sorted it into place).
        for (std::int32_t r = history.RecordCount(); r >= 1; --r) {
            if (history.Record(r).fields[0] == issue) {
                history.SetRecNo(r);
                history.Delete(false);
                break;
            }
        }
        return e.what();
    }
    return {};
}

}  // namespace luvaro
