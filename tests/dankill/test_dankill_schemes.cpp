// The scheme files of the dan and kill window: defaults written on a first
// start, the GBK CR LF layout read and written byte for byte, short and long
// files, unreadable files, the shapes of the xtjs panel and their value names,
// the stems made from captions, and the random formulas of a new shape file.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>

#include "dankill/dankill_schemes.h"
#include "data/data_globals.h"
#include "platform/errors.h"
#include "support/fc3d_history.h"
#include "support/test_support.h"

namespace luvaro {
namespace {

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

class DankillSchemes : public test::program_folder_test {
protected:
    void SetUp() override {
        program_folder_test::SetUp();
        test::use_fc3d_game();
        for (int p = 0; p < panel_count; ++p) {
            auto& t = formula_table(static_cast<panel_kind>(p));
            std::fill(t.begin(), t.end(), std::string());
        }
    }
    bool exists(const std::string& relative) const { return std::filesystem::exists(path(relative)); }
};

TEST_F(DankillSchemes, FirstStartWritesTheDefaultFiles) {
    EXPECT_EQ(load_main_schemes(0), "");
    EXPECT_EQ(read_bytes("save/tdsh/hmsh0.txt"), repeat("ref(z_hw,1)\r\n", 600));
    EXPECT_EQ(read_bytes("save/tdsh/hmtd0.txt"), repeat("ref(z_hw,1)\r\n", 150));
    // No defaults for these three: their tables stay empty until saved.
    EXPECT_FALSE(exists("save/tdsh/lmsh0.txt"));
    EXPECT_FALSE(exists("save/tdsh/fqtd0.txt"));
    EXPECT_FALSE(exists("save/tdsh/hmsw0.txt"));
    EXPECT_EQ(hmsh_formulas[9 * 60 + 59], "ref(z_hw,1)");
    EXPECT_EQ(hmtd_formulas[9 * 15 + 14], "ref(z_hw,1)");
    EXPECT_EQ(lmsh_formulas[0], "");

    EXPECT_EQ(load_ddtj_schemes(0, 0), "");
    EXPECT_EQ(read_bytes("save/tdsh/ddtj_dx0.txt"), repeat("ref(z_hw,1)+1\r\n", 10000));

    std::mt19937 gen(7);
    EXPECT_EQ(load_shape_schemes(shape_choice{}, 0, gen), "");
    const std::string shape = read_bytes("save/tdsh/dxjo0.txt");
    std::size_t lines = 0;
    for (std::size_t at = 0; (at = shape.find("\r\n", at)) != std::string::npos; at += 2) {
        ++lines;
        EXPECT_EQ(shape.substr(at - 5, 5), ")%8+0") << "line " << lines;
    }
    EXPECT_EQ(lines, 1000u);
    EXPECT_NE(xtjs_formulas[999].find(")%8+0"), std::string::npos);
}

TEST_F(DankillSchemes, GroupThreeBaseHasNinetyFormulasAScheme) {
    EXPECT_EQ(load_ddtj_schemes(3, 2), "");
    EXPECT_EQ(read_bytes("save/tdsh/ddtj_z33.txt"), repeat("ref(z_hw,1)+1\r\n", 900));
    // Scheme 9 formula 90 sits in slot 9 * 1000 + 89 of the thousand-slot table.
    EXPECT_EQ(ddtj_formulas[9 * 1000 + 89], "ref(z_hw,1)+1");
    EXPECT_EQ(ddtj_formulas[9 * 1000 + 90], "");
}

TEST_F(DankillSchemes, ReadsAndWritesGbkCrLfByteForByte) {
    // 百位 in GBK; lines ended by CR LF, a lone LF and a lone CR; the last without an end.
    write_bytes("save/tdsh/hmsh0.txt", "z_num1\r\nref(z_hw,2)\n\xB0\xD9\xCE\xBB\rlast");
    EXPECT_EQ(load_main_schemes(0), "");
    EXPECT_EQ(hmsh_formulas[0], "z_num1");
    EXPECT_EQ(hmsh_formulas[1], "ref(z_hw,2)");
    EXPECT_EQ(hmsh_formulas[2], "百位");
    EXPECT_EQ(hmsh_formulas[3], "last");
    EXPECT_EQ(hmsh_formulas[4], "");  // a short file gives empty formulas
    save_panel_schemes(panel_kind::hmsh, scheme_selection{});
    EXPECT_EQ(read_bytes("save/tdsh/hmsh0.txt"),
              "z_num1\r\nref(z_hw,2)\r\n\xB0\xD9\xCE\xBB\r\nlast\r\n" + repeat("\r\n", 596));
}

TEST_F(DankillSchemes, LinesBeyondTheTenSchemesAreIgnored) {
    std::string bytes;
    for (int i = 0; i < 102; ++i) bytes += std::to_string(i) + "\r\n";
    write_bytes("save/tdsh/fqtd0.txt", bytes);
    EXPECT_EQ(load_main_schemes(0), "");
    EXPECT_EQ(fqtd_formulas.size(), 100u);
    EXPECT_EQ(fqtd_formulas[99], "99");
    EXPECT_EQ(fqtd_formulas[10], "10");
}

TEST_F(DankillSchemes, AnUnreadableFileKeepsTheTableAndSaysWhy) {
    ASSERT_EQ(load_main_schemes(0), "");
    hmtd_formulas[0] = "kept";
    std::filesystem::remove(path("save/tdsh/hmtd0.txt"));
    std::filesystem::create_directories(path("save/tdsh/hmtd0.txt"));  // a folder cannot be read as a file
    const std::string messages = load_main_schemes(0);
    EXPECT_NE(messages.find("hmtd0.txt"), std::string::npos) << messages;
    EXPECT_EQ(hmtd_formulas[0], "kept");
    EXPECT_EQ(hmsh_formulas[0], "ref(z_hw,1)");
}

TEST_F(DankillSchemes, AFileTheLoadRefusedIsNotWrittenOverBySavesOfTheRun) {
    ASSERT_EQ(load_main_schemes(0), "");
    hmsh_formulas[0] = "in memory";
    // Past the largest scheme file (sparse: no disk is spent on it).
    write_bytes("save/tdsh/hmsh0.txt", "z_num1\r\n");
    std::filesystem::resize_file(path("save/tdsh/hmsh0.txt"), max_scheme_file_bytes + 1);
    const std::string messages = load_main_schemes(0);
    EXPECT_NE(messages.find(path("save/tdsh/hmsh0.txt")), std::string::npos) << messages;
    EXPECT_NE(messages.find("本次运行不会覆盖它"), std::string::npos) << messages;
    EXPECT_EQ(hmsh_formulas[0], "in memory");
    try {
        save_panel_schemes(panel_kind::hmsh, scheme_selection{});
        ADD_FAILURE() << "saved";
    } catch (const io_error& e) {
        EXPECT_NE(std::string(e.what()).find(path("save/tdsh/hmsh0.txt")), std::string::npos) << e.what();
    }
    EXPECT_EQ(std::filesystem::file_size(path("save/tdsh/hmsh0.txt")), max_scheme_file_bytes + 1);
    EXPECT_TRUE(read_bytes("save/tdsh/hmsh0.txt").starts_with("z_num1\r\n"));
    // The other panels' files are saved as usual.
    hmtd_formulas[0] = "z_num2";
    save_panel_schemes(panel_kind::hmtd, scheme_selection{});
    EXPECT_TRUE(read_bytes("save/tdsh/hmtd0.txt").starts_with("z_num2\r\n"));
}

// The slots run: up to the last one written among the first count; a blank
// before it keeps its place (grid column i is slot i), blanks after it are
// not run.
TEST(DankillSchemeParse, WrittenFormulasStopAtTheLastWrittenSlot) {
    std::vector<std::string> table(2 * 8);
    table[0] = "1";
    EXPECT_EQ(written_formulas(table, 8, 0, 8), (std::vector<std::string>{"1"}));
    table[2] = "ref(z_num1,1)";
    table[3] = "  ";
    EXPECT_EQ(written_formulas(table, 8, 0, 8), (std::vector<std::string>{"1", "", "ref(z_num1,1)"}));
    EXPECT_EQ(written_formulas(table, 8, 0, 2), (std::vector<std::string>{"1"}));
    EXPECT_TRUE(written_formulas(table, 8, 1, 8).empty());
}

// Before, random bytes came in as formulas and were saved back as them.
TEST_F(DankillSchemes, AFileOfRandomBytesIsRefusedNamingItAndNotWrittenOver) {
    std::string random(300, '\0');
    unsigned v = 11;
    for (char& c : random) c = static_cast<char>((v = v * 1103515245u + 12345u) >> 24);
    write_bytes("save/tdsh/hmsh0.txt", random);
    try {
        load_scheme_file(path("save/tdsh/hmsh0.txt"), 600, nullptr);
        ADD_FAILURE() << "random bytes taken as formulas";
    } catch (const io_error& e) {
        EXPECT_NE(std::string(e.what()).find(path("save/tdsh/hmsh0.txt")), std::string::npos) << e.what();
    }
    EXPECT_THROW(save_scheme_file(path("save/tdsh/hmsh0.txt"), std::vector<std::string>(600, "z_hw")), io_error);
    EXPECT_EQ(read_bytes("save/tdsh/hmsh0.txt"), random);
}

TEST(DankillSchemeParse, CountsLinesAndRefusesHugeFiles) {
    EXPECT_EQ(parse_scheme_file("", 3), (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(parse_scheme_file("a\r\n\r\nb", 2), (std::vector<std::string>{"a", ""}));
    EXPECT_EQ(parse_scheme_file("a\r\r\nb\n", 3), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_THROW(parse_scheme_file(std::string(max_scheme_file_bytes + 1, 'x'), 1), error);
}

TEST_F(DankillSchemes, TwoDigitCodeShapeUsesItsOwnFileAndRange) {
    shape_choice c;
    c.mode = xtjs_2m_mode;
    c.two_code = 3;
    const shape_info info = ShapeInfo(c, 0);
    EXPECT_EQ(info.caption, "百个二码值");
    EXPECT_EQ(info.formula, "z_num1*10+z_num3");
    EXPECT_EQ(info.lo, 0);
    EXPECT_EQ(info.hi, 99);
    EXPECT_EQ(info.file_name, path("save/tdsh/杀百个二码0.txt"));
    c.two_code = 0;
    EXPECT_EQ(ShapeInfo(c, 0).formula, "");  // 组选二码 is judged by the pair test
}

TEST_F(DankillSchemes, CommonIndicatorListDefaultsAndItems) {
    const std::vector<std::string> items = load_xtjs_zb_list();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0], "百位    z_num1");
    // GBK of 百位, 十位, 个位.
    EXPECT_EQ(read_bytes("save/tdsh/xtjs_zb.txt"),
              "\xB0\xD9\xCE\xBB    z_num1\r\n\xCA\xAE\xCE\xBB    z_num2\r\n\xB8\xF6\xCE\xBB    z_num3\r\n");
    EXPECT_EQ(split_zb_item("百位    z_num1"), (std::pair<std::string, std::string>{"百位", "z_num1"}));
    EXPECT_EQ(split_zb_item("z_hz"), (std::pair<std::string, std::string>{"z_hz", "z_hz"}));
}

// On 双色球 the places of a three-digit number read as the game's positions
// and the patterns of three digits are no choice; 福彩3D keeps them all.
TEST_F(DankillSchemes, ALottoNamesItsPositionsAndOffersNoDigitShapes) {
    struct item_case {
        const char* line;
        const char* on_digits;
        const char* on_lotto;
    };
    // a position line is named by the place its code holds in the game, whatever it was written as
    const item_case items[] = {
        {"百位    z_num1", "百位    z_num1", "红号一    z_num1"}, {"十位    z_num2", "十位    z_num2", "红号二    z_num2"},
        {"个位    z_num3", "个位    z_num3", "红号三    z_num3"}, {"千位    z_num1", "百位    z_num1", "红号一    z_num1"},
        {"和值    z_hz", "和值    z_hz", "和值    z_hz"},           {"z_num1", "z_num1", "z_num1"},
    };
    EXPECT_TRUE(digit_shapes_apply());
    for (const item_case& c : items) EXPECT_EQ(shown_zb_item(c.line), c.on_digits);
    test::use_ssq_zones();
    EXPECT_FALSE(digit_shapes_apply());
    for (const item_case& c : items) EXPECT_EQ(shown_zb_item(c.line), c.on_lotto);

    working_draw_data.Append();
    working_draw_data.SetFieldValue(0, 2024001);
    for (int p = 1; p <= 7; ++p) working_draw_data.SetFieldValue(p, 3 * p);
    shape_choice c;
    c.mode = xtjs_zb_mode;
    c.zb_item = "百位    z_num1";
    const shape_info info = ShapeInfo(c, 2);
    EXPECT_EQ(info.caption, "红号一");
    EXPECT_EQ(info.formula, "z_num1");
    EXPECT_EQ(info.file_name, path("save/tdsh/杀百位2.txt"));  // the scheme keeps its file
    for (const int mode : {0, 11, 12, 23, xtjs_2m_mode}) {
        c.mode = mode;
        try {
            ShapeInfo(c, 2);
            ADD_FAILURE() << mode;
        } catch (const error& e) {
            EXPECT_EQ(std::string(e.what()), digit_shape_error_text) << mode;
        }
        std::mt19937 gen(1);
        EXPECT_EQ(load_shape_schemes(c, 2, gen), digit_shape_error_text);
    }
    EXPECT_FALSE(exists("save/tdsh/dxjo2.txt"));
    test::use_fc3d_game();
    c.mode = 0;
    EXPECT_EQ(ShapeInfo(c, 0).caption, "单选奇偶");
}

TEST_F(DankillSchemes, CommonIndicatorRangeComesFromTheHistory) {
    for (const auto& d : std::vector<std::array<int, 3>>{{1, 2, 3}, {9, 0, 4}, {5, 5, 5}}) {
        working_draw_data.Append();
        working_draw_data.SetFieldValue(0, 2024001 + working_draw_data.RecordCount());
        for (int p = 0; p < 3; ++p) working_draw_data.SetFieldValue(p + 1, d[static_cast<std::size_t>(p)]);
    }
    shape_choice c;
    c.mode = xtjs_zb_mode;
    c.zb_item = "百位    z_num1";
    const shape_info info = ShapeInfo(c, 0);
    EXPECT_EQ(info.lo, 1);
    EXPECT_EQ(info.hi, 9);
    EXPECT_EQ(info.file_name, path("save/tdsh/杀百位0.txt"));
    for (const char* bad : {"", "坏    nosuchname(", "坏"}) {
        c.zb_item = bad;
        EXPECT_THROW(ShapeInfo(c, 0), error) << bad;
        std::mt19937 gen(1);
        EXPECT_EQ(load_shape_schemes(c, 0, gen), shape_error_text);
    }
    EXPECT_FALSE(exists("save/tdsh/杀坏0.txt"));
}

TEST(DankillShapeNames, NamesFollowTheStatesOfEachShape) {
    const auto dxjo = ShapeValueNames(0);
    EXPECT_EQ(dxjo[0], "奇奇奇");
    EXPECT_EQ(dxjo[3], "奇偶偶");
    EXPECT_EQ(dxjo[5], "偶奇偶");
    EXPECT_EQ(dxjo[7], "偶偶偶");
    EXPECT_EQ(dxjo[8], "");
    const auto dxdzx = ShapeValueNames(5);
    EXPECT_EQ(dxdzx[1], "大大中");
    EXPECT_EQ(dxdzx[3], "大中大");
    EXPECT_EQ(dxdzx[26], "小小小");
    EXPECT_EQ(ShapeValueNames(6)[5], "零壹贰");  // 单选012路 uses 零 壹 贰
    const auto zxjo = ShapeValueNames(12);
    EXPECT_EQ(zxjo[0], "三奇");
    EXPECT_EQ(zxjo[1], "两奇一偶");
    EXPECT_EQ(zxjo[2], "一奇两偶");
    EXPECT_EQ(zxjo[3], "三偶");
    const auto zx012 = ShapeValueNames(18);
    EXPECT_EQ(zx012[0], "三0路");
    EXPECT_EQ(zx012[1], "两0路一1路");
    EXPECT_EQ(zx012[4], "一0路一1路一2路");
    EXPECT_EQ(zx012[9], "三2路");
    EXPECT_TRUE(ShapeValueNames(xtjs_zb_mode).empty());
}

TEST(DankillStems, CaptionsBecomeSafeStemsOfThirtyBytes) {
    EXPECT_EQ(caption_stem("a/b\\c"), "a_b_c");
    // 指标 is four GBK bytes: eight of them are 32 bytes, cut to 30.
    EXPECT_EQ(caption_stem(repeat("指标", 8)), repeat("指标", 7) + "指");
    // An odd start cannot end in half a character: 29 bytes.
    EXPECT_EQ(caption_stem("a" + repeat("指标", 8)), "a" + repeat("指标", 7));
}

TEST(DankillRandomFormula, ShapeAndSpreadOfANewFile) {
    std::mt19937 gen(2024);
    const std::regex form(R"(\(\(\d{1,2}\*ref\(z_hw,1\)\)\+\(\d{1,2}\*ref\(z_hw,2\)\)\+\(\d{1,2}\*ref\(z_hw,3\)\)\+)"
                          R"(\(\d{1,2}\*ref\(z_hw,4\)\)\+\(\d{1,2}\*ref\(z_hw,5\)\)\+\(\d{1,2}\*ref\(z_hw,6\)\)\+\d{1,2}\)%27\+3)");
    std::set<std::string> distinct;
    for (int i = 0; i < 1000; ++i) {
        const std::string f = RandomFormula(3, 29, gen);
        EXPECT_TRUE(std::regex_match(f, form)) << f;
        distinct.insert(f);
    }
    // One generator for the whole file: a clock reseeded per formula repeats itself.
    EXPECT_GT(distinct.size(), 995u);
}

TEST_F(DankillSchemes, ANewShapeFileHoldsDifferentFormulas) {
    std::mt19937 gen(99);
    shape_choice c;
    c.mode = 5;  // 单选大中小, 0..26
    ASSERT_EQ(load_shape_schemes(c, 0, gen), "");
    std::set<std::string> distinct(xtjs_formulas.begin(), xtjs_formulas.end());
    EXPECT_GT(distinct.size(), 995u);
    EXPECT_NE(xtjs_formulas[0].find(")%27+0"), std::string::npos);
}

}  // namespace
}  // namespace luvaro
