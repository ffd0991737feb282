#pragma once
// A read-only line box stands for a label: a row squeezing it must not cut
// what it shows.
class QLineEdit;

namespace luvaro {

// box keeps a least width that shows its text whole, up to widest pixels,
// measured again whenever its text changes.
void keep_text_whole(QLineEdit* box, int widest);

// What a box beside its row's commands may take: a third of the least window.
inline constexpr int widest_box_beside_commands = 260;
// What a box on a line of its own beside a caption may take in the least window.
inline constexpr int widest_box_on_its_own_line = 600;

}  // namespace luvaro
