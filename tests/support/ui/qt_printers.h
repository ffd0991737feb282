#pragma once
// How a failed comparison prints Qt's texts: as the text, quoted, never as
// the bytes of the object, and a C string compared with one as its text, not
// its address. Every window test is compiled with this header (CMake puts it
// in front of each of their sources).
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <ostream>
#include <string>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

inline void PrintTo(const QStringList& list, std::ostream* os) {
    *os << '{';
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (i > 0) *os << ", ";
        PrintTo(list[i], os);
    }
    *os << '}';
}

// GoogleTest prints a C string as an address unless the other side is a
// std::string; a QString is a string just as well.
namespace testing::internal {
template <>
class FormatForComparison<const char*, QString> {
public:
    static std::string Format(const char* value) { return ::testing::PrintToString(value); }
};
template <>
class FormatForComparison<char*, QString> {
public:
    static std::string Format(char* value) { return ::testing::PrintToString(value); }
};
}  // namespace testing::internal
