// Formula set files read from hand-made bytes and written byte for byte, the
// slots an imported set fills (the number-kill panel leaving blank lines
// out), and the common-indicator list with the scheme files it owns.
#include <gtest/gtest.h>

#include <filesystem>

#include "dankill/formula_collection.h"
#include "data/data_globals.h"
#include "platform/errors.h"
#include "support/test_support.h"

namespace luvaro {
namespace {

using lines_t = std::vector<std::string>;

// CR LF counts as one line end, and a lone LF or CR ends a line too. A line end at the very end of
// the bytes opens no further line, so "A\r\n" is one formula, "\r\n" is one empty formula and ""
// is none.
TEST(FormulaSetFile, EveryLineIsAFormulaEmptyOnesToo) {
    const std::pair<std::string, lines_t> cases[] = {
        {"A\r\n\r\nB\nC\rD", {"A", "", "B", "C", "D"}},
        {"A\r\n", {"A"}},
        {"A\r\n\r\n", {"A", ""}},
        {"", {}},
        {"\r\n", {""}},
        {"\xB0\xD9\xCE\xBB    z_num1\r\n", {"百位    z_num1"}},  // GBK
        {" ref(z_hw,1) \r\n", {" ref(z_hw,1) "}},           // blanks kept
    };
    for (const auto& [bytes, lines] : cases) EXPECT_EQ(parse_formula_set(bytes), lines) << bytes;
}

// The last line is ended as well, so an empty list gives no bytes while a list holding one empty
// formula gives a bare CR LF, and the two stay apart when read back.
TEST(FormulaSetFile, WrittenAsGbkLinesEndedByCrLf) {
    EXPECT_EQ(formula_set_bytes({"百位", "", "z_hw+1"}), "\xB0\xD9\xCE\xBB\r\n\r\nz_hw+1\r\n");
    EXPECT_EQ(formula_set_bytes({}), "");
}

TEST(FormulaSetFile, OversizedFilesAreRefused) {
    // These bytes hold no line end, so it is the byte bound alone that refuses them.
    EXPECT_THROW(parse_formula_set(std::string(max_formula_set_bytes + 1, 'x')), io_error);
    EXPECT_THROW(parse_formula_set(std::string(max_formula_set_lines + 1, '\n')), io_error);
    EXPECT_EQ(parse_formula_set(std::string(max_formula_set_lines, '\n')).size(), max_formula_set_lines);
}

TEST(FormulaSetFile, SaveNamesGetTxt) {
    EXPECT_EQ(with_txt_extension("/a/set"), "/a/set.txt");
    EXPECT_EQ(with_txt_extension("/a/set.txt"), "/a/set.txt");
    // Only a name without an extension gets ".txt"; this one already ends in another and stays as
    // it is.
    EXPECT_EQ(with_txt_extension("/a/set.txt.old"), "/a/set.txt.old");
    EXPECT_EQ(collection_caption(0), "已收集公式0条");
    EXPECT_EQ(collection_caption(12), "已收集公式12条");
}

// The numbering starts at 1 while slots start at 0, so after an import without gaps slot k of the
// scheme holds f(k+1).
lines_t numbered(int n) {
    lines_t out;
    for (int i = 1; i <= n; ++i) out.push_back(std::to_string(i).insert(0, 1, 'f'));
    return out;
}

// Scheme 2 counts from 0, so with 60 slots each it covers 2 * 60 = 120 to 179. The "old" entries
// at 119 and 180 show that neither neighbour is written and that f61 to f75 are dropped.
TEST(FormulaSetImport, SeventyFiveLinesFillSixtySlotsOfTheSchemeOnly) {
    lines_t table(600, "old");
    EXPECT_EQ(import_formula_set(table, 60, 2, 60, numbered(75), true), 60);
    EXPECT_EQ(table[119], "old");
    EXPECT_EQ(table[120], "f1");
    EXPECT_EQ(table[179], "f60");
    EXPECT_EQ(table[180], "old");
}

TEST(FormulaSetImport, TheExtraDanPanelTakesTen) {
    lines_t table(100, "old");
    EXPECT_EQ(import_formula_set(table, 10, 0, 10, numbered(75), false), 10);
    EXPECT_EQ(table[9], "f10");
    EXPECT_EQ(table[10], "old");
}

// With the last argument true the second line takes no slot and "B" moves up to slot 1; with false
// it is stored as two blanks and "B" lands in slot 2. The result counts the slots filled, hence 2
// and 3.
TEST(FormulaSetImport, BlankLinesTakeNoSlotWhereTheyAreLeftOut) {
    const lines_t file{" A ", "  ", "B"};
    lines_t hmsh(600, "old");
    EXPECT_EQ(import_formula_set(hmsh, 60, 0, 60, file, true), 2);
    EXPECT_EQ(hmsh[0], " A ");  // a stored line keeps its blanks
    EXPECT_EQ(hmsh[1], "B");
    EXPECT_EQ(hmsh[2], "old");
    lines_t hmtd(150, "old");
    EXPECT_EQ(import_formula_set(hmtd, 15, 0, 15, file, false), 3);
    EXPECT_EQ(hmtd[1], "  ");
    EXPECT_EQ(hmtd[2], "B");
}

TEST(FormulaSetImport, ASetWithoutFormulasChangesNothing) {
    lines_t table(600, "old");
    EXPECT_EQ(import_formula_set(table, 60, 0, 60, {}, false), 0);
    // Both lines count as blank, the tab included, so nothing is left to store and the old
    // formulas are not cleared.
    EXPECT_EQ(import_formula_set(table, 60, 0, 60, {"", " \t"}, true), 0);
    EXPECT_EQ(table, lines_t(600, "old"));
    // A scheme outside the table is refused too.
    EXPECT_EQ(import_formula_set(table, 60, 10, 60, numbered(3), false), 0);
    EXPECT_EQ(table, lines_t(600, "old"));
}

class CommonIndicators : public test::program_folder_test {
protected:
    // The parent folders are made from the full path, because a name such as "杀a/b0.txt" really
    // means a file "b0.txt" in a folder "杀a".
    void touch(const std::string& relative) {
        std::filesystem::create_directories(std::filesystem::path(path(relative)).parent_path());
        write_bytes(relative, "x\r\n");
    }
    bool exists(const std::string& relative) const { return std::filesystem::exists(path(relative)); }
};

TEST_F(CommonIndicators, EntriesAndTheirSchemeFiles) {
    EXPECT_EQ(common_indicator_entry("百位", "z_num1"), "百位    z_num1");
    EXPECT_EQ(common_indicator_scheme_file("百位    z_num1", 0), path("save/tdsh/杀百位0.txt"));
    // The loader's stem: separators made "_", cut to 30 GBK bytes.
    EXPECT_EQ(common_indicator_scheme_file("a/b\\c    z_num1", 2), path("save/tdsh/杀a_b_c2.txt"));
    // Each of these characters takes two bytes in GBK, so the limit of 30 bytes keeps 15 of the
    // 20.
    EXPECT_EQ(common_indicator_scheme_file("一二三四五六七八九十一二三四五六七八九十    z_hz", 0),
              path("save/tdsh/杀一二三四五六七八九十一二三四五0.txt"));
}

TEST_F(CommonIndicators, ConfirmingWritesTheListAndDropsOnlyTheRemovedIndicatorsFiles) {
    for (const char* f : {"save/tdsh/杀百位0.txt", "save/tdsh/杀十位0.txt", "save/tdsh/杀个位0.txt",
                          "save/tdsh/杀百位1.txt", "save/tdsh/杀a/b0.txt", "save/tdsh/杀a_b0.txt"})
        touch(f);
    const lines_t before{"百位    z_num1", "十位    z_num2", "个位    z_num3", "a/b    z_num1"};
    // 十位 and 个位 change places here. A comparison by position would take them for removed, so their
    // files must be matched by entry.
    const lines_t after{"个位    z_num3", "十位    z_num2"};
    apply_common_indicators(before, after, 0);
    EXPECT_EQ(read_bytes("save/tdsh/xtjs_zb.txt"), "\xB8\xF6\xCE\xBB    z_num3\r\n\xCA\xAE\xCE\xBB    z_num2\r\n");
    EXPECT_FALSE(exists("save/tdsh/杀百位0.txt"));
    EXPECT_FALSE(exists("save/tdsh/杀a_b0.txt"));
    EXPECT_TRUE(exists("save/tdsh/杀a/b0.txt"));  // not the indicator's file
    EXPECT_TRUE(exists("save/tdsh/杀十位0.txt"));
    EXPECT_TRUE(exists("save/tdsh/杀个位0.txt"));
    EXPECT_TRUE(exists("save/tdsh/杀百位1.txt"));  // another game's
}

TEST_F(CommonIndicators, AFileStillUsedByAnotherEntryStays) {
    touch("save/tdsh/杀和值0.txt");
    // Both entries have the name 和值 and differ only in the code. The file name is built from the
    // name alone, so removing the first leaves a file the second still needs.
    apply_common_indicators({"和值    z_hz", "和值    z_hz+1"}, {"和值    z_hz+1"}, 0);
    EXPECT_TRUE(exists("save/tdsh/杀和值0.txt"));
    // Two dropped entries with the same name, one written with a single blank, lead to one path,
    // which is listed once.
    EXPECT_EQ(dropped_indicator_files({"和值    z_hz", "和值 z_hz"}, {}, 0), lines_t{path("save/tdsh/杀和值0.txt")});
}

}  // namespace
}  // namespace luvaro
