// The user kill sets (*.scs) of the 自定义杀 panel, read from hand-made GBK
// bytes: a whole file byte for byte, a short file, a further block that
// replaces the first, and every kind of bad range line refused with the line
// it is on.
#include <gtest/gtest.h>

#include "dankill/kill_value_sets.h"
#include "platform/errors.h"
#include "support/test_support.h"

namespace luvaro {
namespace {

// 和值 in GBK.
const std::string hezhi_gbk = "\xBA\xCD\xD6\xB5";

// Four header lines and `formulas` numbered formulas "f<scheme>_<i>", CR LF.
std::string file_of(const std::string& code, const std::string& name_gbk, const std::string& from,
                    const std::string& to, int formulas, const std::string& tag = "f") {
    std::string s = code + "\r\n" + name_gbk + "\r\n" + from + "\r\n" + to + "\r\n";
    for (int i = 0; i < formulas; ++i) s += tag + std::to_string(i / 100 + 1) + "_" + std::to_string(i % 100 + 1) + "\r\n";
    return s;
}

std::string message_of(std::string_view bytes) {
    try {
        parse_kill_value_set(bytes);
    } catch (const error& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(KillValueSets, AWholeFileReadsAndWritesBackByteForByte) {
    const std::string bytes = file_of("z_hz", hezhi_gbk, "0", "27", 1000);
    const kill_value_set set = parse_kill_value_set(bytes);
    EXPECT_EQ(set.code, "z_hz");
    EXPECT_EQ(set.name, "和值");
    EXPECT_EQ(set.from, 0);
    EXPECT_EQ(set.to, 27);
    ASSERT_EQ(set.formulas.size(), 1000U);
    EXPECT_EQ(set.formulas[0], "f1_1");
    EXPECT_EQ(set.formulas[99], "f1_100");
    EXPECT_EQ(set.formulas[100], "f2_1");
    EXPECT_EQ(set.formulas[999], "f10_100");
    EXPECT_EQ(kill_value_set_bytes(set), bytes);
}

TEST(KillValueSets, MissingLinesAreEmptyFormulasAndOtherLineEndsRead) {
    // LF and a lone CR end lines too; the range lines are trimmed.
    const kill_value_set set = parse_kill_value_set("z_num1\nname\r -3 \r\n\t9\nf_a\rf_b");
    EXPECT_EQ(set.from, -3);
    EXPECT_EQ(set.to, 9);
    ASSERT_EQ(set.formulas.size(), 1000U);
    EXPECT_EQ(set.formulas[0], "f_a");
    EXPECT_EQ(set.formulas[1], "f_b");
    EXPECT_EQ(set.formulas[2], "");
    EXPECT_EQ(set.formulas[999], "");
}

TEST(KillValueSets, AFurtherBlockReplacesTheFirst) {
    // The second block is cut short: its missing formulas are empty, not the first block's.
    const std::string bytes = file_of("z_hz", hezhi_gbk, "0", "27", 1000) + file_of("z_kd", "span", "0", "9", 3, "g");
    const kill_value_set set = parse_kill_value_set(bytes);
    EXPECT_EQ(set.code, "z_kd");
    EXPECT_EQ(set.name, "span");
    EXPECT_EQ(set.to, 9);
    EXPECT_EQ(set.formulas[0], "g1_1");
    EXPECT_EQ(set.formulas[2], "g1_3");
    EXPECT_EQ(set.formulas[3], "");
    // Blank lines after a whole block start none.
    EXPECT_EQ(parse_kill_value_set(file_of("z_hz", "n", "0", "27", 1000) + "\r\n  \r\n").code, "z_hz");
}

TEST(KillValueSets, ABadRangeLineIsRefusedNamingItsLine) {
    struct bad_case {
        std::string bytes;
        std::string message;
    };
    const std::vector<bad_case> cases{
        {file_of("z_hz", "n", "abc", "27", 5), "第3行的指标取值下限应为整数，现为\"abc\"。"},
        {file_of("z_hz", "n", "0", "2.5", 5), "第4行的指标取值上限应为整数，现为\"2.5\"。"},
        {file_of("z_hz", "n", "", "27", 5), "第3行的指标取值下限应为整数，现为\"\"。"},
        {"z_hz\r\nn\r\n", "第3行的指标取值下限应为整数，现为\"\"。"},
        {"", "第3行的指标取值下限应为整数，现为\"\"。"},
        {file_of("z_hz", "n", "9", "3", 5), "第4行的指标取值上限小于第3行的下限。"},
        {file_of("z_hz", "n", "99999999999", "3", 5), "第3行的指标取值下限应为整数，现为\"99999999999\"。"},
        {file_of("z_hz", "n", "-2000000000", "2000000000", 5), "第4行的指标取值范围过大。"},
        // The fault is in the second block: lines 1007 and 1008 of the file.
        {file_of("z_hz", "n", "0", "27", 1000) + file_of("z_kd", "n", "0", "x", 0), "第1008行的指标取值上限应为整数，现为\"x\"。"},
        // A line of garbage is quoted short and printable: control bytes and
        // bytes that are no GBK as "?", sixteen characters and "…".
        {file_of("z_hz", "n", std::string("\x01\x02") + "abc" + std::string(300, '\xff'), "27", 5),
         "第3行的指标取值下限应为整数，现为\"??abc???????????…\"。"},
        {file_of("z_hz", "n", "0", "\xB6\xFE\xCA\xAE\xC6\xDF", 5), "第4行的指标取值上限应为整数，现为\"二十七\"。"},
    };
    for (const bad_case& c : cases) EXPECT_EQ(message_of(c.bytes), c.message) << c.bytes.substr(0, 40);
}

class KillValueSetFiles : public test::program_folder_test {};

TEST_F(KillValueSetFiles, SavedAtomicallyAndTheLoadMessageNamesTheFile) {
    kill_value_set set;
    set.code = "z_hz";
    set.name = "和值";
    set.from = 0;
    set.to = 27;
    set.formulas = {"a", "b"};  // padded to 1000 on writing
    save_kill_value_set(path("k.scs"), set);
    const std::string bytes = read_bytes("k.scs");
    EXPECT_EQ(bytes.substr(0, 22), "z_hz\r\n" + hezhi_gbk + "\r\n0\r\n27\r\na\r\n");
    EXPECT_EQ(bytes.size(), 22U + 3 + 998 * 2);
    const kill_value_set back = load_kill_value_set(path("k.scs"));
    EXPECT_EQ(back.formulas[1], "b");
    EXPECT_EQ(back.formulas[2], "");

    write_bytes("bad.scs", "z\r\nn\r\n1\r\nzz\r\n");
    try {
        load_kill_value_set(path("bad.scs"));
        FAIL() << "a bad file loaded";
    } catch (const error& e) {
        EXPECT_EQ(std::string(e.what()), "自定义杀号文件" + path("bad.scs") + "有误：第4行的指标取值上限应为整数，现为\"zz\"。");
    }
    EXPECT_THROW(load_kill_value_set(path("missing.scs")), io_error);
}

}  // namespace
}  // namespace luvaro
