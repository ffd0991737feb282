#pragma once
// TQuickIni: the reader of a skin description, the ".ini" member of a skin
// package. Bytes in, bytes out (the text is in the system code page); section
// names and keys match without regard to the case of ASCII letters, the first
// line of a key wins.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace luvaro {

class TQuickIni {
public:
    // Replaces what was read before by text: lines end at CR, LF or CR LF, a
    // NUL byte ends the text; empty and ";" lines are dropped.
    void LoadFromStream(std::string_view text);
    // The line-list position of "[section]", -1 when absent.
    int SectionLine(std::string_view section) const;
    std::string ReadString(std::string_view section, std::string_view key, std::string_view def) const;
    std::int32_t ReadInteger(std::string_view section, std::string_view key, std::int32_t def) const;
    // The section names in file order, brackets removed, trimmed.
    std::vector<std::string> ReadSections() const;

    const std::vector<std::string>& lines() const { return lines_; }

private:
    std::vector<std::string> lines_;
    std::vector<std::pair<std::string, int>> sections_;
};

std::string KeyOfLine(std::string_view line);
std::string ValueOfLine(std::string_view line, std::string_view key);
bool IsSectionLine(std::string_view line);

// Leading and trailing blanks and control characters removed.
std::string_view skin_trim(std::string_view s);
// ASCII letters lower-cased.
std::string ascii_lower(std::string_view s);
// A whole-text integer: decimal with an optional sign, or hexadecimal after
// "0x", "0X" or "$" (up to 32 bits, read as a signed value). Nothing for
// anything else or a decimal outside the signed 32-bit range.
std::optional<std::int32_t> skin_integer(std::string_view text);

}  // namespace luvaro
