#include "platform/ui/page_tabs.h"

#include <QTabBar>

namespace luvaro {

void show_page_tab(QTabWidget& tabs, QWidget* page, bool shown) { show_page_tab(tabs, tabs.indexOf(page), shown); }

void show_page_tab(QTabWidget& tabs, int index, bool shown) {
    if (index < 0 || index >= tabs.count()) return;
    // QTabWidget::setTabEnabled would disable the page's widgets as well.
    tabs.tabBar()->setTabEnabled(index, shown);
    tabs.setTabVisible(index, shown);
}

}  // namespace luvaro
