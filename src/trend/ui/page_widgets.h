#pragma once
// Small pieces the trend window's pages share when building their controls.
#include <QPushButton>
#include <QString>
#include <string>

namespace luvaro::page_widgets {

// Short on purpose: the pages convert texts on nearly every line.
inline QString q(const std::string& s) { return QString::fromStdString(s); }
inline std::string s(const QString& t) { return t.toStdString(); }

// A named button that never takes Return as the page's default.
inline QPushButton* button(const char* name, const char* caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

}  // namespace luvaro::page_widgets
