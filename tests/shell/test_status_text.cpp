/*
 * Checks the two texts of the status bar: the newest draw with its time, issue and numbers, and
 * the summary of the game in hand. Both are built from globals, so each test first sets the game's
 * shape, its draws or its settings and then compares the whole text, blanks included.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/data_globals.h"
#include "shell/status_text.h"
#include "support/test_support.h"

using namespace luvaro;

namespace {

class StatusText : public test::program_folder_test {
protected:
    void SetUp() override {
        program_folder_test::SetUp();
        game_table[0].name = "福彩3D";
        current_game = 0;
        main_count = 3;
    }
    // Field 0 takes the issue and the numbers follow from field 1, main numbers before the extra
    // one; the time is kept as the record's text.
    static void add_raw(std::int32_t issue, std::initializer_list<std::int32_t> numbers, const std::string& time) {
        raw_draw_data.Append();
        raw_draw_data.SetFieldValue(0, issue);
        int i = 1;
        for (std::int32_t v : numbers) raw_draw_data.SetFieldValue(i++, v);
        raw_draw_data.SetText(time);
    }
};

}  // namespace

TEST_F(StatusText, NewestDrawOfTheRawHistory) {
    add_raw(2010315, {1, 2, 3}, "2010-11-15");
    add_raw(2010316, {0, 8, 5}, " 2010年11月16日 14:10 ");
    // Moved off the newest draw on purpose: the function must find the last record itself, and the
    // check at the end shows that it leaves the cursor there.
    raw_draw_data.SetRecNo(1);
    // The working history stands elsewhere and holds other draws: it plays no part.
    working_draw_data.Append();
    working_draw_data.SetFieldValue(0, 2010001);
    // The blanks around the stored time are kept, hence the gap after the colon and the double one
    // before 期号.
    EXPECT_EQ(newest_draw_status_text(),
              "开奖时间: 2010年11月16日 14:10  期号:2010316 奖号:085 点此可快速更新数据");
    EXPECT_EQ(raw_draw_data.RecNo(), 2);
}

TEST_F(StatusText, EmptyRawHistoryGivesEmptyText) {
    EXPECT_EQ(newest_draw_status_text(), "");
}

TEST_F(StatusText, ALottoDrawShowsEveryNumberApartWithItsExtraNumber) {
    // With numbers up to 33 each is shown in two digits and set apart, and the seventh value goes
    // behind the plus sign.
    main_count = 6;
    main_min = 1;
    main_max = 33;
    extra_count = 1;
    add_raw(2026095, {4, 6, 14, 21, 22, 33, 16}, "2026-08-18");
    EXPECT_EQ(newest_draw_status_text(), "开奖时间:2026-08-18 期号:2026095 奖号:04 06 14 21 22 33 + 16 点此可快速更新数据");
}

// A draw added by hand has no time: the bar still says 开奖时间, that it was not given.
TEST_F(StatusText, ADrawWithoutATimeKeepsTheTimeSayingItWasNotGiven) {
    main_min = 0;
    main_max = 9;
    for (const char* time : {"", "   "}) {
        // Each round appends a draw, so the one just added is the newest; a time of blanks alone
        // counts as none.
        add_raw(2026222, {0, 0, 7}, time);
        EXPECT_EQ(newest_draw_status_text(), "开奖时间:未填 期号:2026222 奖号:007 点此可快速更新数据") << '"' << time << '"';
    }
}

TEST_F(StatusText, GameStatusForEachIntervalStyleAndOrder) {
    struct row {
        std::int32_t style, period, offset, tail;
        std::uint8_t arrangement;
        const char* expected;
    };
    // Style 1 shows period and offset, styles 2 and 5 show the tail digit. Arrangement 0 reads 单选,
    // while 1 and 2 both read 组选.
    const row rows[] = {
        {0, 0, 0, 1, 0, "福彩3D  前二  无间隔  单选排列"},
        {1, 2, 1, 1, 0, "福彩3D  前二  间隔期数:2,间隔位移:1  单选排列"},
        // a period of 0 keeps every draw whatever the offset: no interval
        {1, 0, 3, 1, 0, "福彩3D  前二  无间隔  单选排列"},
        {1, 1, 0, 1, 0, "福彩3D  前二  间隔期数:1,间隔位移:0  单选排列"},
        {2, 0, 0, 7, 1, "福彩3D  前二  期尾号:7  组选排列"},
        {5, 0, 0, 3, 2, "福彩3D  前二  期尾号:3  组选排列"},
    };
    for (const row& r : rows) {
        // A reference, so the assignments change the very settings that game_status_text reads for
        // game 0.
        tcpdatainfotype& g = data_settings.games[0];
        g.playway_name = "前二";
        g.interval_style = r.style;
        g.interval_period = r.period;
        g.interval_offset = r.offset;
        g.tail_digit = r.tail;
        g.arrangement_style = r.arrangement;
        EXPECT_EQ(game_status_text(), r.expected);
    }
}
