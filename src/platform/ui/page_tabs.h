#pragma once
// Pages of a tab widget that the window keeps but no command shows. Every
// window hides and shows a page through this one function, so a hidden page
// is out of reach of all input: a mouse wheel over the tab bar, the arrow
// keys on a focused tab bar and Ctrl+Tab / Ctrl+Shift+Tab step past it as
// past a tab that is not there.
#include <QTabWidget>

namespace luvaro {

// Shows or hides the tab of page (a page of tabs). A hidden tab is also
// disabled, which is what Qt's own stepping skips; only the tab is: the page
// itself stays enabled for the code that fills it.
void show_page_tab(QTabWidget& tabs, QWidget* page, bool shown);
void show_page_tab(QTabWidget& tabs, int index, bool shown);

}  // namespace luvaro
