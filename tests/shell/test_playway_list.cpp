#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/text_codec.h"
#include "shell/playway_list.h"
#include "support/test_support.h"

using namespace luvaro;

namespace {

using PlaywayList = test::program_folder_test;

}  // namespace

TEST_F(PlaywayList, MissingFileIsCreatedWithTheGamesOriginalPlayWay) {
    // 福彩3D: three numbers
    const std::vector<std::string> lines = load_playway_list(3);
    EXPECT_EQ(lines, std::vector<std::string>{"原始玩法      123"});
    // GBK on disk: 原始玩法 is eight bytes, then six blanks and the digits.
    EXPECT_EQ(read_bytes("save/cpplaywayset.cps"), "\xD4\xAD\xCA\xBC\xCD\xE6\xB7\xA8      123\r\n");
    // 双色球: six red numbers
    std::filesystem::remove(path("save/cpplaywayset.cps"));
    EXPECT_EQ(load_playway_list(6), std::vector<std::string>{"原始玩法      123456"});
}

TEST(PlaywayLine, TheOriginalPlayWayFollowsTheGameInHand) {
    EXPECT_EQ(original_playway_line(3), "原始玩法      123");
    EXPECT_EQ(original_playway_line(6), "原始玩法      123456");
    EXPECT_EQ(original_playway_line(9), "原始玩法      1234567");  // at most seven positions
    // a list written while 双色球 was in hand, offered for 福彩3D, and back
    const std::vector<std::string> written = {"原始玩法      123456", "前二      12"};
    EXPECT_EQ(playway_lines_for_game(written, 3), (std::vector<std::string>{"原始玩法      123", "前二      12"}));
    EXPECT_EQ(playway_lines_for_game(playway_lines_for_game(written, 3), 6), written);
    // without a line of all the game's positions a 原始玩法 line over them comes first;
    // other lines are kept
    EXPECT_EQ(playway_lines_for_game({"后二 23", ""}, 3),
              (std::vector<std::string>{"原始玩法      123", "后二 23", ""}));
    EXPECT_EQ(playway_lines_for_game({"前三      123", "后二 23"}, 3),
              (std::vector<std::string>{"前三      123", "后二 23"}));
}

TEST_F(PlaywayList, EveryLineIsReadInOrderAndSavedBackAsItWas) {
    const std::string bytes = utf8_to_gbk("前三      123\r\n后二 45\n\r\nabc\r\n");
    write_bytes("save/cpplaywayset.cps", bytes);
    const std::vector<std::string> lines = load_playway_list(3);
    EXPECT_EQ(lines, (std::vector<std::string>{"前三      123", "后二 45", "", "abc"}));
    save_playway_list(lines);
    EXPECT_EQ(read_bytes("save/cpplaywayset.cps"), utf8_to_gbk("前三      123\r\n后二 45\r\n\r\nabc\r\n"));
    // A last line without a line end is still a line.
    write_bytes("save/cpplaywayset.cps", "x 1\r\ny 2");
    EXPECT_EQ(load_playway_list(3), (std::vector<std::string>{"x 1", "y 2"}));
}

TEST(PlaywayLine, SplitsAtTheFirstBlank) {
    struct {
        const char* line;
        const char* name;
        const char* site;
    } cases[] = {
        {"原始玩法      123456", "原始玩法", "123456"},
        {"后二 45", "后二", "45"},
        {"123", "", "123"},              // no blank: all of it is the position string
        {"前 三  1 2", "前", "三  1 2"},  // only the first blank cuts
        {" 12", "", "12"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        const playway_item item = split_playway_line(c.line);
        EXPECT_EQ(item.name, c.name) << c.line;
        EXPECT_EQ(item.site, c.site) << c.line;
    }
}

TEST(PlaywayLine, MadeOfTheTrimmedEditsAndSixBlanks) {
    EXPECT_EQ(make_playway_line(" 前二 ", "\t12 "), "前二      12");
    EXPECT_EQ(make_playway_line("", ""), "      ");
    // What is made splits back into what was typed.
    EXPECT_EQ(split_playway_line(make_playway_line("后三", "345")), (playway_item{"后三", "345"}));
}

TEST(PlaywayLine, FindsTheFirstLineOfAPositionStringExactly) {
    const std::vector<std::string> lines{"前三      123", "前二      12", "又一个前二      12", "全部 12345"};
    EXPECT_EQ(find_playway_line(lines, "12"), 1);
    EXPECT_EQ(find_playway_line(lines, "123"), 0);
    EXPECT_EQ(find_playway_line(lines, "1234"), -1);
    EXPECT_EQ(find_playway_line({}, "12"), -1);
}

TEST(PlaywaySite, OnlyTheGamesOwnPositionsEachOnceAreAccepted) {
    const std::string three = "数据位置只能由本彩种的位置1到3组成，每个位置至多一次，";
    const std::string six = "数据位置只能由本彩种的位置1到6组成，每个位置至多一次，";
    struct {
        const char* site;
        int positions;
        std::string message;
    } cases[] = {
        {"123", 3, ""},
        {" 31 ", 3, ""},
        {"2", 3, ""},
        {"123456", 6, ""},
        {"615", 6, ""},
        {"", 3, "数据位置文本框内不能为空!"},
        {"   ", 6, "数据位置文本框内不能为空!"},
        {"49", 3, three + "“49”不行。"},         // positions the game lacks
        {"0", 3, three + "“0”不行。"},           // the issue field, no position
        {"112", 3, three + "“112”不行。"},       // one position twice
        {"1234", 3, three + "“1234”不行。"},
        {"1237", 6, six + "“1237”不行。"},       // the blue is no position
        {"12a", 3, three + "“12a”不行。"},
        {"1 2", 3, three + "“1 2”不行。"},
        {"１２", 3, three + "“１２”不行。"},     // full-width digits
        {"-1", 3, three + "“-1”不行。"},
        {"1.2", 6, six + "“1.2”不行。"},
        {"12345678", 6, six + "“12345678”不行。"},
    };
    for (const auto& c : cases) EXPECT_EQ(check_playway_site(c.site, c.positions), c.message) << c.site;
}
