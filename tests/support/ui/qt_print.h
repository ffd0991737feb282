#pragma once
// A failed comparison of Qt texts prints the texts themselves: without this
// gtest shows a QString as the bytes of the object and a QChar as a number.
#include <QChar>
#include <QString>
#include <QStringList>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QChar& c, std::ostream* os) { *os << '\'' << QString(c).toStdString() << '\''; }
inline void PrintTo(const QStringList& list, std::ostream* os) {
    *os << '{';
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (i > 0) *os << ", ";
        PrintTo(list[i], os);
    }
    *os << '}';
}
