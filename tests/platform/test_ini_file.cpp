/*
 * Checks that INI text is read by fixed lookup rules and that changing one value leaves every
 * other line as it was. Some tests parse a string with from_text and compare text() in memory;
 * others put raw bytes in a test folder, then load, change, save and compare the bytes. Strings in
 * the code are UTF-8 while the files hold GBK, so the file tests also exercise the conversion in
 * both directions. Writes change the object in memory, and save needs a path, which comes from
 * load or set_path.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/errors.h"
#include "platform/ini_file.h"
#include "platform/text_codec.h"
#include "support/test_support.h"

namespace luvaro {
namespace {

// Tests that use files take this fixture and name them relative to its folder. It has a suite name
// of its own because GoogleTest does not allow TEST and TEST_F in one suite.
class ini_file_test : public test::program_folder_test {};

TEST(ini_file, NamesCompareWithoutCaseAndTheFirstMatchWins) {
    const ini_file f = ini_file::from_text(
        "[Basic]\r\nI_Count=3\r\ni_count=4\r\n"
        "[basic]\r\ni_count=5\r\nonly_second=x\r\n");
    // Three lines could match: 3 and 4 in the first section and 5 in the second. The first key of
    // the first section gives 3.
    EXPECT_EQ(f.read_int("BASIC", "i_COUNT", 0), 3);
    EXPECT_TRUE(f.has_section("bAsIc"));
    // Only the first section of a name is looked at.
    EXPECT_EQ(f.read_string("basic", "only_second", "none"), "none");
    EXPECT_FALSE(f.has_key("basic", "only_second"));
}

TEST(ini_file, ValuesAndNamesAreTrimmedAndEqualsSignsInValuesStay) {
    const ini_file f = ini_file::from_text(
        "  [ sec ]  \n"
        "  key one  =  a=b = c  \n"
        "empty=\n"
        "; a comment=with equals\n"
        "no equals sign\n");
    // The line is split at its first equals sign and both sides are trimmed at their ends; spaces
    // and equals signs further inside the value stay.
    EXPECT_EQ(f.read_string("sec", "key one", ""), "a=b = c");
    // A key that is present with nothing after the equals sign has an empty value, so the default
    // is not used.
    EXPECT_EQ(f.read_string("sec", "empty", "dflt"), "");
    EXPECT_TRUE(f.has_key("sec", "empty"));
    EXPECT_FALSE(f.has_key("sec", "; a comment"));
    EXPECT_FALSE(f.has_key("sec", "no equals sign"));
}

TEST(ini_file, KeysBeforeAnySectionBelongToNone) {
    const ini_file f = ini_file::from_text("loose=1\n[s]\nk=2\n");
    EXPECT_EQ(f.read_int("s", "loose", -1), -1);
    EXPECT_EQ(f.read_int("s", "k", -1), 2);
}

struct int_case {
    std::string text;
    bool ok;
    // Checked only when ok is true; the 0 in the failing rows is a filler.
    std::int32_t value;
};

class profile_int : public ::testing::TestWithParam<int_case> {};

TEST_P(profile_int, Reads) {
    // No row expects 12345, so a parse that reports success without storing a number is caught.
    std::int32_t v = 12345;
    EXPECT_EQ(parse_profile_int(GetParam().text, v), GetParam().ok) << GetParam().text;
    if (GetParam().ok) {
        EXPECT_EQ(v, GetParam().value);
    }
}

// Decimal input must fit a signed 32-bit number: 2147483648 is one too many and fails instead of
// wrapping. Hex input may fill all 32 bits, so 0xFFFFFFFF becomes -1, while 0x100000000 needs a
// 33rd bit and fails. Text after the digits rejects the whole value; "12abc" does not give 12.
INSTANTIATE_TEST_SUITE_P(Cases, profile_int,
                         ::testing::Values(int_case{"300", true, 300},                 //
                                           int_case{"-17", true, -17},                 //
                                           int_case{"+8", true, 8},                    //
                                           int_case{" 42 ", true, 42},                 //
                                           int_case{"2147483647", true, 2147483647},   //
                                           int_case{"-2147483648", true, INT32_MIN},   //
                                           int_case{"2147483648", false, 0},           //
                                           int_case{"$FF", true, 255},                 //
                                           int_case{"0x10", true, 16},                 //
                                           int_case{"0xFFFFFFFF", true, -1},           //
                                           int_case{"0x100000000", false, 0},          //
                                           int_case{"", false, 0},                     //
                                           int_case{"-", false, 0},                    //
                                           int_case{"12abc", false, 0},                //
                                           int_case{"1 2", false, 0},                  //
                                           int_case{"一", false, 0}));

// Each call passes a different default, so the result shows which one was used. An empty value
// falls back here, although read_string returns it as it stands. The last call reads 0x1F as 31.
TEST(ini_file, ReadIntFallsBackOnMissingOrNonNumbers) {
    const ini_file f = ini_file::from_text("[s]\nn=abc\nm=\nk=0x1F\n");
    EXPECT_EQ(f.read_int("s", "n", 7), 7);
    EXPECT_EQ(f.read_int("s", "m", 8), 8);
    EXPECT_EQ(f.read_int("s", "missing", 9), 9);
    EXPECT_EQ(f.read_int("nosuch", "k", 10), 10);
    EXPECT_EQ(f.read_int("s", "k", 0), 31);
}

TEST(ini_file, WritesReplaceInPlaceAppendToTheSectionOrAddASection) {
    ini_file f = ini_file::from_text(
        "; head comment\r\n"
        "[one]\r\n"
        "A = 1\r\n"
        "keep=this\r\n"
        "\r\n"
        "[two]\r\n"
        "x=9\r\n");
    f.write_int("ONE", "a", 5);         // replaced where it stands, spelt as in the file
    f.write_string("one", "new", "n");  // after the last line of [one], before the blank
    f.write_string("three", "k", "v");  // a new section at the end
    // A replaced line is written anew without the spaces around its equals sign, so "A = 1"
    // becomes "A=5". The blank line still separates [one] from [two], and the new section is added
    // without a blank line before it.
    EXPECT_EQ(f.text(),
              "; head comment\r\n"
              "[one]\r\n"
              "A=5\r\n"
              "keep=this\r\n"
              "new=n\r\n"
              "\r\n"
              "[two]\r\n"
              "x=9\r\n"
              "[three]\r\n"
              "k=v\r\n");
}

// A line break inside a value would read back as a separate line, so either break character is
// refused.
TEST(ini_file, AValueWithALineBreakIsRefused) {
    ini_file f;
    EXPECT_THROW(f.write_string("s", "k", "a\nb"), convert_error);
    EXPECT_THROW(f.write_string("s", "k", "a\rb"), convert_error);
    // The refusal comes before anything is added: not even the section header is left behind.
    EXPECT_FALSE(f.has_section("s"));
}

TEST(ini_file, LongValuesAreNotCut) {
    // Long lists are stored in one value: no length may cut it.
    const std::string value(5000, 'z');
    ini_file f;
    f.write_string("s", "long", value);
    // Parsing the written text again covers both directions; reading from f alone would not show a
    // cut made while parsing.
    const ini_file back = ini_file::from_text(f.text());
    EXPECT_EQ(back.read_string("s", "long", ""), value);
}

TEST_F(ini_file_test, MissingFileReadsEmptyAndIsNotCreated) {
    const ini_file f = ini_file::load(path("save/none.ini"));
    EXPECT_EQ(f.read_string("a", "b", "dflt"), "dflt");
    EXPECT_FALSE(std::filesystem::exists(path("save/none.ini")));
    // The path is kept although no file was there, so the object knows where a later save goes.
    EXPECT_EQ(f.path(), path("save/none.ini"));
}

TEST_F(ini_file_test, GbkValuesWithTrailBytesThatLookLikeSyntaxSurviveARoundTrip) {
    // In GBK the second byte of "誠" is '\\' (0x5C), of "筣" ']' (0x5D) and of
    // "筟" '[' (0x5B): read byte-wise they would end a section name or escape.
    ASSERT_EQ(utf8_to_gbk("誠"), "\xD5\x5C");
    // These checks confirm the trail bytes the test depends on. With other bytes the round trip
    // would pass without proving anything.
    ASSERT_EQ(utf8_to_gbk("筣"), "\xB9\x5D");
    ASSERT_EQ(utf8_to_gbk("筟"), "\xB9\x5B");

    const std::string section = "名筣";
    const std::string key = "k誠";
    const std::string value = "誠=x筣[筟]";
    write_bytes("save/t.ini", utf8_to_gbk("[" + section + "]\r\n" + key + "=" + value + "\r\n"));
    ini_file f = ini_file::load(path("save/t.ini"));
    EXPECT_EQ(f.read_string(section, key, ""), value);

    f.write_string(section, "w", "誠誠");
    f.save();
    // The bytes on disk are the plain GBK pairs, with no escaping of the 0x5C trail bytes.
    EXPECT_NE(read_bytes("save/t.ini").find("w=\xD5\x5C\xD5\x5C\r\n"), std::string::npos);
    const ini_file back = ini_file::load(path("save/t.ini"));
    EXPECT_EQ(back.read_string(section, "w", ""), "誠誠");
    EXPECT_EQ(back.read_string(section, key, ""), value);
}

// A byte that cannot be decoded reads as U+FFFD, and the original byte cannot be recovered from
// that. Lines that were not changed must therefore be saved from their own bytes and not from the
// decoded text.
TEST_F(ini_file_test, LinesNotChangedKeepTheirBytesEvenWhenTheyAreNotGbk) {
    // 0xFF is no GBK byte, 0x81 0x7F no GBK pair; 0xD6 0xD0 is "中" and 0xB0 0xA1 "啊".
    ASSERT_EQ(gbk_to_utf8("\xFF"), "\xEF\xBF\xBD");
    // Only the first three bytes are compared, which leaves open what the 0x7F after the
    // replacement character becomes.
    ASSERT_EQ(gbk_to_utf8("\x81\x7F").substr(0, 3), "\xEF\xBF\xBD");
    const std::string head =
        "; note \xFF\xFE\r\n"
        "[keep]\r\n"
        "title = \xD6\xD0\xFF \r\n"
        "\r\n"
        "[basic\xFF]\r\n"
        "name=\x81\x7F\xB0\xA1\r\n";
    write_bytes("save/bad.ini", head + "i_count=1\r\n");
    ini_file f = ini_file::load(path("save/bad.ini"));
    // The section is addressed by its decoded name, in which the bad byte is U+FFFD, yet its
    // header must keep \xFF on disk.
    f.write_int("basic\xEF\xBF\xBD", "i_count", 2);  // the section with the bad header and a bad line
    f.write_string("keep", "new", "值");
    f.save();
    EXPECT_EQ(read_bytes("save/bad.ini"),
              "; note \xFF\xFE\r\n"
              "[keep]\r\n"
              "title = \xD6\xD0\xFF \r\n"
              "new=\xD6\xB5\r\n"
              "\r\n"
              "[basic\xFF]\r\n"
              "name=\x81\x7F\xB0\xA1\r\n"
              "i_count=2\r\n");
    // A second load and save with nothing changed gives the same bytes again.
    const std::string first = read_bytes("save/bad.ini");
    // Saving an untouched object must not normalise anything, including the space at the end of
    // the title line.
    ini_file::load(path("save/bad.ini")).save();
    EXPECT_EQ(read_bytes("save/bad.ini"), first);
}

TEST_F(ini_file_test, SaveKeepsEverythingElseAndCreatesTheFolder) {
    const std::string original =
        "[other]\r\n"
        "; keep me\r\n"
        "unknown = 12 \r\n"
        "\r\n"
        "[basic]\r\n"
        "i_count=1\r\n";
    write_bytes("save/a.ini", original);
    ini_file f = ini_file::load(path("save/a.ini"));
    // Only this line may change. The uneven spacing of "unknown = 12 " must survive, since that
    // line is not written to.
    f.write_int("basic", "i_count", 2);
    f.save();
    EXPECT_EQ(read_bytes("save/a.ini"),
              "[other]\r\n"
              "; keep me\r\n"
              "unknown = 12 \r\n"
              "\r\n"
              "[basic]\r\n"
              "i_count=2\r\n");

    ini_file g;
    // This object was never loaded, so set_path gives it a target; save then creates both missing
    // folder levels.
    g.set_path(path("new/folder/b.ini"));
    g.write_int("s", "k", -3);
    g.save();
    EXPECT_EQ(read_bytes("new/folder/b.ini"), "[s]\r\nk=-3\r\n");
}

TEST_F(ini_file_test, LfOnlyFilesAreReadAndWrittenWithCrLf) {
    write_bytes("save/lf.ini", "[s]\nk=1\nj=2");
    ini_file f = ini_file::load(path("save/lf.ini"));
    EXPECT_EQ(f.read_int("s", "j", 0), 2);
    // Nothing was changed, yet saving turns each line end into CR LF and also ends the last line,
    // which had none.
    f.save();
    EXPECT_EQ(read_bytes("save/lf.ini"), "[s]\r\nk=1\r\nj=2\r\n");
}

// Writing works in memory without a path; the error is raised at save.
TEST(ini_file, SaveWithoutAPathIsAnIoError) {
    ini_file f;
    f.write_int("s", "k", 1);
    EXPECT_THROW(f.save(), io_error);
}

TEST_F(ini_file_test, WritingTheValueAKeyHoldsKeepsItsLineAndItsBytes) {
    // A value read from bytes that are not GBK, written back unchanged, as a
    // program writes back every setting it read.
    write_bytes("save/a.ini", "[data0]\r\nstr_zb = z_h\xFF>13\r\nn=1\r\n");
    ini_file f = ini_file::load(path("save/a.ini"));
    const std::string read = f.read_string("data0", "str_zb", "");
    EXPECT_EQ(read, "z_h\xEF\xBF\xBD>13");
    // The new value equals the decoded old one, so the line is left alone. Rewriting it would lose
    // the \xFF for good and drop the spaces around the equals sign.
    f.write_string("data0", "str_zb", read);
    f.write_string("DATA0", "N", " 1");  // the same value once trimmed
    f.save();
    EXPECT_EQ(read_bytes("save/a.ini"), "[data0]\r\nstr_zb = z_h\xFF>13\r\nn=1\r\n");
    // A value that really differs rewrites the line, so the old bytes and spacing go.
    f.write_string("data0", "str_zb", "other");
    EXPECT_EQ(f.text(), "[data0]\r\nstr_zb=other\r\nn=1\r\n");
}

TEST(ini_file, WritesFindTheirPlaceAfterKeysWereAddedAndKeepDuplicatesAsTheyAre) {
    ini_file f = ini_file::from_text(
        "[one]\r\n"
        "a=1\r\n"
        "a=2\r\n"
        "\r\n"
        "; trailing comment\r\n"
        "\r\n"
        "[two]\r\n"
        "[ONE]\r\n"
        "b=in the second [one]\r\n");
    // The b under [ONE] does not count, because only the first section of that name is used. The
    // new line goes after the last line of [one] that is not blank, here the comment.
    f.write_string("one", "b", "x");
    f.write_string("one", "c", "y");
    f.write_string("one", "a", "3");  // the first "a"; the second stays
    f.write_string("one", "b", "z");  // found where it was added
    // The two lines added above have moved the [two] header from the seventh line to the ninth, so
    // its place must be up to date. As the section is empty, the key goes right below its header.
    f.write_string("two", "d", "w");
    EXPECT_EQ(f.read_string("one", "a", ""), "3");
    EXPECT_EQ(f.read_string("one", "b", ""), "z");
    EXPECT_EQ(f.read_string("One", "c", ""), "y");
    EXPECT_EQ(f.text(),
              "[one]\r\n"
              "a=3\r\n"
              "a=2\r\n"
              "\r\n"
              "; trailing comment\r\n"
              "b=z\r\n"
              "c=y\r\n"
              "\r\n"
              "[two]\r\n"
              "d=w\r\n"
              "[ONE]\r\n"
              "b=in the second [one]\r\n");
}

TEST_F(ini_file_test, AFileOfTooManyLinesIsRefused) {
    // Each line feed makes one line, so this file is a single line over the limit.
    write_bytes("save/many.ini", std::string(max_ini_file_lines + 1, '\n'));
    EXPECT_THROW(ini_file::load(path("save/many.ini")), io_error);
    ini_file f = ini_file::from_text(std::string(max_ini_file_lines - 2, '\n'));
    f.write_int("s", "k", 1);  // header and key are the last two lines allowed
    // The section exists already, so this write needs just one more line, and that one would pass
    // the limit. Writes are held to it as well as loads.
    EXPECT_THROW(f.write_int("s", "j", 1), io_error);
}

}  // namespace
}  // namespace luvaro
