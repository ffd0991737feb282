/*
 * Loads one description text into a TQuickIni and checks what its lookups answer, then tests the
 * line helpers on single lines. The text packs the edge cases together: a doubled key, a comment,
 * odd numbers, three kinds of line end and a NUL before the last section. A lookup that finds no
 * usable value returns the caller's default.
 */
#include <gtest/gtest.h>

#include "skin/quick_ini.h"

using namespace luvaro;

namespace {

const char* description =
    "; a skin\r\n"
    "[COLOURS]\r\n"
    "buttonface = 1 2 3 \r\n"
    "ButtonFace=9 9 9\r\n"
    "Empty=\r\n"
    ";Hidden=5\r\n"
    "Hex=0x10\r\n"
    "HexUpper=0X1f\r\n"
    "Dollar=$20\r\n"
    "TwoChars=0x\r\n"
    "Word=abc\r\n"
    "Negative=-7\r\n"
    "TooBig=99999999999\r\n"
    "NoEquals\r\n"
    "\r\n"
    "[ Second ]\n"
    "Key=second\r"
    "[Last]\r\n"
    "End = last value \r\n"
    "\0[After]\r\nKey=never\r\n";

TQuickIni load() {
    TQuickIni ini;
    // The length is given because the text holds a NUL, at which a plain C string would stop after
    // 233 characters. 254 counts the whole literal, so it must change with the text.
    ini.LoadFromStream(std::string_view(description, 254));
    return ini;
}

}  // namespace

TEST(QuickIni, SectionsAndKeysMatchWithoutRegardToCaseAndTheFirstLineWins) {
    const TQuickIni ini = load();
    EXPECT_EQ(ini.ReadString("Colours", "ButtonFace", "d"), "1 2 3");
    EXPECT_EQ(ini.ReadString("colours", "BUTTONFACE", "d"), "1 2 3");
    EXPECT_EQ(ini.ReadString("Colours", "Missing", "d"), "d");
    EXPECT_EQ(ini.ReadString("Nowhere", "ButtonFace", "d"), "d");
}

TEST(QuickIni, EmptyValuesCommentsAndLinesWithoutEqualsGiveTheDefault) {
    const TQuickIni ini = load();
    EXPECT_EQ(ini.ReadString("Colours", "Empty", "d"), "d");
    EXPECT_EQ(ini.ReadString("Colours", "Hidden", "d"), "d");
    EXPECT_EQ(ini.ReadString("Colours", "NoEquals", "d"), "d");
}

TEST(QuickIni, IntegersAreDecimalOrHexadecimal) {
    const TQuickIni ini = load();
    // A bare 0x, a word and a number beyond 32 bits all fall back to the default -1; -7 shows that
    // a real negative value still gets through.
    const std::pair<const char*, std::int32_t> cases[] = {
        {"Hex", 16}, {"HexUpper", 31}, {"Dollar", 32}, {"TwoChars", -1}, {"Word", -1},
        {"Negative", -7}, {"TooBig", -1}, {"Empty", -1}, {"Missing", -1},
    };
    for (const auto& [key, want] : cases) EXPECT_EQ(ini.ReadInteger("Colours", key, -1), want) << key;
}

TEST(QuickIni, LinesEndAtCrLfOrCrLfAndANulEndsTheText) {
    const TQuickIni ini = load();
    // "[ Second ]" is written with blanks inside its brackets: the section
    // list trims them, the lookup takes the header as written.
    EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"COLOURS", "Second", "Last"}));
    EXPECT_EQ(ini.ReadString(" Second ", "Key", "d"), "second");
    // A key of the last section is searched up to the end of the text.
    EXPECT_EQ(ini.ReadString("Last", "End", "d"), "last value");
    EXPECT_EQ(ini.ReadString("After", "Key", "d"), "d");
    // The header and its one key are the last two lines kept: the final line end adds no empty
    // line, and nothing after the NUL is stored.
    EXPECT_EQ(ini.SectionLine("last"), static_cast<int>(ini.lines().size()) - 2);
    EXPECT_EQ(ini.SectionLine("After"), -1);
}

TEST(QuickIni, LineHelpers) {
    EXPECT_EQ(KeyOfLine("  AbC = x "), "abc");
    EXPECT_EQ(KeyOfLine("no equals"), "");
    // Only the first equals sign splits the line; later ones belong to the value.
    EXPECT_EQ(ValueOfLine("abc = x = y ", "abc"), "x = y");
    EXPECT_EQ(ValueOfLine("abc=x", "abd"), "");
    EXPECT_EQ(ValueOfLine("", "abc"), "");
    EXPECT_TRUE(IsSectionLine("  [x]  "));
    EXPECT_FALSE(IsSectionLine("[x"));
    EXPECT_FALSE(IsSectionLine(""));
}

TEST(QuickIni, AnEmptyReaderAnswersEveryDefault) {
    TQuickIni ini;
    EXPECT_EQ(ini.ReadString("a", "b", "d"), "d");
    EXPECT_EQ(ini.ReadInteger("a", "b", 4), 4);
    EXPECT_TRUE(ini.ReadSections().empty());
}
