#pragma once
// Entering one draw by hand: the rules of the number pad of the add dialog and
// the checks and save of adding the draw, without any window.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace luvaro {

class t_s_dm;

// The picking rules of the pad. Main numbers are picked first, then extra
// numbers; the picked numbers of each kind are always shown in ascending
// order, whatever the order of the clicks.
class draw_pick_pad {
public:
    // main and extra: how many numbers of each kind a draw has; main_max and
    // extra_max: the largest number of each kind.
    void reset(std::int32_t main, std::int32_t extra, std::int32_t main_max, std::int32_t extra_max);

    // A click on the tile of number n. Returns false when the tile is refused
    // (every slot is filled, or n is above the largest number of the kind
    // being picked); picking a number already picked changes nothing.
    bool pick(std::int32_t n);

    // The next free slot (1-based); main slots are 1..main, extra slots follow.
    std::int32_t next_slot() const { return next_slot_; }
    bool complete() const { return next_slot_ > main_ + extra_; }
    std::int32_t slot_count() const { return main_ + extra_; }
    std::int32_t main_slots() const { return main_; }
    // The numbers in the slots (0 for an empty slot), main slots first.
    std::vector<std::int32_t> numbers() const;

private:
    std::int32_t main_ = 0;
    std::int32_t extra_ = 0;
    std::int32_t main_max_ = 0;
    std::int32_t extra_max_ = 0;
    std::int32_t next_slot_ = 1;
    std::vector<bool> main_flags_;
    std::vector<bool> extra_flags_;
};

// A pad reset for a draw of the current game: all its main numbers then its
// extra numbers, as the raw history stores them whatever the play way.
draw_pick_pad current_game_pad();

// Adds the draw of issue_text (an issue check_issue_text takes; blanks
// around it are ignored)
// with the numbers of pad to history and saves history. Returns an empty
// string when the draw is added and saved, else the message for the user; the
// history in memory is then as it was, or, when the user chose not to
// overwrite a file another program changed, that file as it now is.
std::string add_draw(t_s_dm& history, std::string_view issue_text, const draw_pick_pad& pad);

}  // namespace luvaro
