/*
 * Checks the way a draw is entered by hand: picked numbers collect in a draw_pick_pad, and
 * add_draw then checks the issue and the pad, puts a record into the history table and saves it.
 * The pad tests cover order, limits and repeats without touching the disk. The add_draw tests
 * compare the table in memory with the file, because a draw that is refused or cannot be saved
 * must leave both as they were.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "data/data_globals.h"
#include "data/draw_entry.h"
#include "data/game_table.h"
#include "platform/file_io.h"
#include "support/test_support.h"

namespace luvaro {
namespace {

using numbers = std::vector<std::int32_t>;

// A lotto pad: 6 main numbers 1..33, 1 extra number 1..16.
draw_pick_pad lotto_pad(std::initializer_list<std::int32_t> picks = {}) {
    draw_pick_pad pad;
    pad.reset(6, 1, 33, 16);
    // The result of pick is dropped, so a refused or repeated number in the list simply leaves the
    // pad with fewer slots filled.
    for (std::int32_t n : picks) pad.pick(n);
    return pad;
}

TEST(draw_pick_pad, MainNumbersComeOutSortedThenTheExtraSlotFills) {
    draw_pick_pad pad = lotto_pad({33, 2, 15, 8, 21, 30});
    EXPECT_EQ(pad.numbers(), (numbers{2, 8, 15, 21, 30, 33, 0}));
    // Slots count from 1, and an empty slot reads as 0. After six main numbers the next pick goes
    // to slot 7, the extra one.
    EXPECT_EQ(pad.next_slot(), 7);
    EXPECT_FALSE(pad.complete());
    EXPECT_TRUE(pad.pick(5));
    EXPECT_EQ(pad.numbers(), (numbers{2, 8, 15, 21, 30, 33, 5}));
    EXPECT_TRUE(pad.complete());
    // Every slot is filled: a further pick is refused.
    EXPECT_FALSE(pad.pick(10));
    EXPECT_EQ(pad.numbers(), (numbers{2, 8, 15, 21, 30, 33, 5}));
}

TEST(draw_pick_pad, NumbersAboveTheLargestOfTheirKindAreRefused) {
    draw_pick_pad pad = lotto_pad();
    EXPECT_FALSE(pad.pick(34));
    // 0 marks an empty slot, so it cannot be a picked number.
    EXPECT_FALSE(pad.pick(0));
    EXPECT_EQ(pad.next_slot(), 1);
    for (std::int32_t n : {1, 2, 3, 4, 5, 6}) ASSERT_TRUE(pad.pick(n));
    // 17 would do as a main number. The limit depends on the slot to be filled next, which is now
    // the extra one.
    EXPECT_FALSE(pad.pick(17));  // extra numbers end at 16
    EXPECT_EQ(pad.next_slot(), 7);
    // A number picked as a main number may also be the extra number.
    EXPECT_TRUE(pad.pick(3));
    EXPECT_EQ(pad.numbers().back(), 3);
}

// The second 9 neither takes a slot nor removes the first, so three picks leave two numbers and
// slot 3 is next.
TEST(draw_pick_pad, PickingAPickedNumberAgainChangesNothing) {
    const draw_pick_pad pad = lotto_pad({9, 4, 9});
    EXPECT_EQ(pad.next_slot(), 3);
    EXPECT_EQ(pad.numbers(), (numbers{4, 9, 0, 0, 0, 0, 0}));
}

class current_game_pad_test : public test::program_folder_test {};

TEST_F(current_game_pad_test, HasAllTheGamesNumbersWhateverThePlayWay) {
    game_table[0] = default_game(0);
    select_game(0);
    // Set after select_game so that nothing done there can replace it. The pad must still have 7
    // slots, because a draw is entered in full whatever part of it the play way uses.
    position_count = 2;  // a play way of two positions
    const draw_pick_pad pad = current_game_pad();
    EXPECT_EQ(pad.slot_count(), 7);
    EXPECT_EQ(pad.main_slots(), 6);
}

class add_draw_test : public test::program_folder_test {
protected:
    void SetUp() override {
        program_folder_test::SetUp();
        make_folders(path("database"));
        history_.SetFileName(path("database/basedata0.rec"));
    }
    // Fills a record in memory only: field 0 is the issue and the numbers start at field 1.
    // Nothing is saved, so a file that appears later was written by add_draw.
    void add(std::int32_t issue, const numbers& values) {
        history_.Append();
        history_.SetFieldValue(0, issue);
        for (std::size_t i = 0; i < values.size(); ++i) history_.SetFieldValue(static_cast<int>(i + 1), values[i]);
    }
    numbers issues() const {
        numbers out;
        for (std::int32_t r = 1; r <= history_.RecordCount(); ++r) out.push_back(history_.Record(r).fields[0]);
        return out;
    }

    t_s_dm history_;
};

// With complete_pad false the pad gets five of its seven numbers. The expected message is the
// whole text that add_draw returns.
struct refused_case {
    const char* issue;
    bool complete_pad;
    const char* message;
};

TEST_F(add_draw_test, RefusedDrawsLeaveTheHistoryAndTheDiskAlone) {
    // Unsorted, as the data-update dialog may leave it: 2009001 is last.
    add(2009005, {1, 2, 3, 4, 5, 6, 7});
    add(2009009, {1, 2, 3, 4, 5, 6, 7});
    // A search that relied on ascending issues could miss this one, and the last case below needs
    // it found as a duplicate.
    add(2009001, {1, 2, 3, 4, 5, 6, 7});
    const refused_case cases[] = {
        {"20091", true, "期数必须是七位：四位年份（1987-2099）加三位期次（001起），比如2009001"},
        {"", true, "期数必须是七位：四位年份（1987-2099）加三位期次（001起），比如2009001"},
        {"20090a1", true, "期数必须是七位：四位年份（1987-2099）加三位期次（001起），比如2009001"},
        {"20090011", true, "期数必须是七位：四位年份（1987-2099）加三位期次（001起），比如2009001"},
        {"0000000", true, "期数必须是七位：四位年份（1987-2099）加三位期次（001起），比如2009001"},
        {"2009000", true, "期数必须是七位：四位年份（1987-2099）加三位期次（001起），比如2009001"},
        {"2009002", false, "本彩票中，添加的开奖数据不能少于7个"},
        {"2009001", true, "开奖数据中已经有第2009001期：一期只能有一条开奖记录。请核对期号；要改这一期的号码，请在列表中选中它后修改。"},
    };
    for (const refused_case& c : cases) {
        const draw_pick_pad pad = c.complete_pad ? lotto_pad({1, 2, 3, 4, 5, 6, 7}) : lotto_pad({1, 2, 3, 4, 5});
        EXPECT_EQ(add_draw(history_, c.issue, pad), c.message) << c.issue;
        // The order is compared too: a refused draw must not leave the table sorted.
        EXPECT_EQ(issues(), (numbers{2009005, 2009009, 2009001})) << c.issue;
    }
    EXPECT_FALSE(file_exists(path("database/basedata0.rec")));
}

TEST_F(add_draw_test, AnAddedDrawIsSavedWithItsMainThenExtraNumbers) {
    add(2009001, {1, 2, 3, 4, 5, 6, 7});
    // The blanks around the issue are ignored, and an empty message means success.
    EXPECT_EQ(add_draw(history_, " 2009002 ", lotto_pad({33, 2, 15, 8, 21, 30, 5})), "");
    t_s_dm saved;
    saved.SetFileName(path("database/basedata0.rec"));
    ASSERT_TRUE(saved.Open());
    ASSERT_EQ(saved.RecordCount(), 2);
    const draw_record& r = saved.Record(2);
    EXPECT_EQ(r.fields[0], 2009002);
    // Eight fields are read for seven numbers; the last 0 shows that nothing was written beyond
    // the extra number.
    EXPECT_EQ(numbers(r.fields.begin() + 1, r.fields.begin() + 9), (numbers{2, 8, 15, 21, 30, 33, 5, 0}));
    EXPECT_EQ(history_.RecordCount(), 2);
}

TEST_F(add_draw_test, ADrawThatCannotBeSavedIsTakenOutAgain) {
    add(2009005, {1, 2, 3, 4, 5, 6, 7});
    // The folder does not exist, so the save must fail after the checks on the draw have passed.
    history_.SetFileName(path("no-such-folder/basedata0.rec"));
    const std::string message = add_draw(history_, "2009003", lotto_pad({1, 2, 3, 4, 5, 6, 7}));
    EXPECT_FALSE(message.empty());
    // 2009003 is lower than the issue already there, so taking out the wrong record would show
    // here.
    EXPECT_EQ(issues(), numbers{2009005});
}

}  // namespace
}  // namespace luvaro
