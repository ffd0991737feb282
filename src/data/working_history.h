#pragma once
// The working history: what every analysis reads. It is derived from the raw
// history under the current game's data settings: only the play way's
// positions, optionally only every (n+1)-th period or only the issues with a
// given last digit, optionally with each draw's digits sorted ascending.
namespace luvaro {

// Rebuilds working_draw_data from raw_draw_data and sets position_count.
// A forecast record (issue 2111111111) at the end of the raw history is
// dropped from memory (the file is not rewritten). An empty raw history gives
// one placeholder record: issue 1, numbers 1..main_count. Afterwards both
// tables stand on their last record.
//
// A position string with a character that is not a decimal digit raises
// convert_error, one of more than 7 positions range_error; the working
// history is then left as it was.
void prepare_working_data();

// The three steps of prepare_working_data, in this order.

// One working record per raw record: the issue, the numbers of the play way's
// positions (a position the game lacks gives 0), then the extra numbers in
// fields position_count+1.., and the draw-time text.
void build_working_from_raw();

// Interval style 1 with n > 0 keeps every (n+1)-th record from a start that
// depends on the record count and the offset; style 2 keeps the issues ending
// in the tail digit. Records that pass lose their draw-time text.
void apply_interval_processing();

// The interval processing a player chose: style 0 none, 1 every (period+1)-th
// issue from offset, 2 the issues ending in tail.
struct interval_choice {
    int style = 0;
    int period = 0;
    int offset = 0;
    int tail = 0;
};

struct interval_outcome {
    bool applied = false;
    int kept = 0;  // draws the choice leaves in the working history
};

// Puts the choice in force for the current game (only the fields of its style
// change) and rebuilds the working history. A choice that would leave fewer
// than two draws of a history of two or more is refused: the settings and the
// working history stay as they were, and kept tells how few it left.
interval_outcome apply_interval_choice(const interval_choice& choice);

// With arrangement style 1, sorts the position numbers of every working record
// ascending.
void sort_working_digits();

}  // namespace luvaro
