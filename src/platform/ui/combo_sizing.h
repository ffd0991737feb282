#pragma once
// A combo box that takes its width from its contents measures every item each
// time a layout asks for its size until it first shows, and the layouts of
// hidden tab pages ask at start-up: thousands of items cost more than the
// rest of the page.
class QComboBox;
class QWidget;

namespace luvaro {

// Until box first shows it is sized by its minimum contents length; from its
// first showing on by its contents, as a box sized on first show always was.
// A box already showing or sized otherwise is left as it is.
void size_by_contents_when_shown(QComboBox* box);

// The same for every box below root with long_combo_items items or more: what
// a window does with its long lists when its pages are built.
inline constexpr int long_combo_items = 100;
void size_long_combos_when_shown(QWidget* root);

}  // namespace luvaro
