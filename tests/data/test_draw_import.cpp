/*
 * Checks how lottery draws get from text into a draw table and back out, and how a single draw is
 * edited by hand. The import, export, grid and modify functions take their rules from globals such
 * as main_count, main_max and extra_count, so a test sets up its game before it calls them. The
 * tests put draws straight into the table, call the function, then compare stored fields: the
 * issue in field 0, the main numbers from field 1, the extra numbers right after them. Most
 * refusal tests also check that the table is as it was, since a half-done import or edit would
 * damage the history.
 */
#include <gtest/gtest.h>

#include "data/data_globals.h"
#include "data/draw_import.h"
#include "data/game_table.h"
#include "platform/errors.h"
#include "platform/file_io.h"
#include "support/test_support.h"

using namespace luvaro;

namespace {

// Writes through the cursor, which Append leaves on the new record in a state that accepts field
// changes. Nothing is checked here, so a test can store an unsorted history or the forecast row.
// Numbers go to fields 1 and up: {10, 11, 12, 13, 26, 28, 11} fills fields 1 to 7, the last being
// the extra number of a 6 + 1 game.
void add_draw(t_s_dm& t, std::int32_t issue, std::vector<std::int32_t> numbers) {
    t.Append();
    t.SetFieldValue(0, issue);
    for (std::size_t i = 0; i < numbers.size(); ++i) t.SetFieldValue(static_cast<int>(i) + 1, numbers[i]);
}

// Returns fields 0 to `fields` inclusive, so asking for 3 gives four values, the issue first.
// Records count from 1, and reading through Record leaves the cursor where it is.
std::vector<std::int32_t> record(const t_s_dm& t, std::int32_t r, int fields) {
    std::vector<std::int32_t> out;
    for (int i = 0; i <= fields; ++i) out.push_back(t.Record(r).fields[static_cast<std::size_t>(i)]);
    return out;
}

}  // namespace

// The tests compare this message whole, so a change to its wording in the checked code has to be
// made here too.
constexpr const char* issue_rule = "期数必须是七位：四位年份（1987-2099）加三位期次（001起），比如2009001";

// The game settings are globals and not members, so they outlive a fixture object. A test that
// relies on a setting should set it itself, through one of the two helpers or by hand.
class DrawImport : public test::program_folder_test {
protected:
    // Three numbers from 0 to 9. Because a number is a single digit, a draw may be written
    // together, as 073, and a digit may repeat, as in 777.
    void digit_game() {
        main_count = 3;
        main_min = 0;
        main_max = 9;
        extra_count = 0;
        has_extra = 0;
        position_count = 3;
        game_table[0].kind = 0;
    }
    // Six numbers from 1 to 33 and one extra from 1 to 16. Numbers can have two digits, so they
    // must be written apart, with the extra after a plus sign. The labels matter as well: the
    // messages of modify_draw are built with them.
    void lotto_game() {
        main_count = 6;
        main_min = 1;
        main_max = 33;
        extra_count = 1;
        extra_min = 1;
        extra_max = 16;
        has_extra = 1;
        position_count = 6;
        game_table[0].kind = 1;
        game_table[0].main_label = "红号";
        game_table[0].extra_label = "蓝号";
    }
    // GoogleTest builds a new fixture object for a test, so this table starts empty each time.
    t_s_dm raw;
};

TEST_F(DrawImport, AppendSkipsIssuesAlreadyHeld) {
    digit_game();
    add_draw(raw, 2009001, {1, 2, 3});
    // The text mixes both line endings, a blank line and stray blanks, none of which may count as
    // a draw or an error. Two lines are skipped for different reasons: 2009001 was in the table
    // before, while the second 2009002 repeats an issue added earlier in this same text. The first
    // one wins, so record 2 holds 789 and not 555.
    const auto result = import_draws(raw, "2009001 456\r\n2009002 789\n\n   2009003   012  \n2009002 555\n",
                                     import_mode::append);
    EXPECT_EQ(result.added, 2);
    EXPECT_EQ(result.skipped, 2);
    ASSERT_EQ(raw.RecordCount(), 3);
    EXPECT_EQ(record(raw, 1, 3), (std::vector<std::int32_t>{2009001, 1, 2, 3}));
    EXPECT_EQ(record(raw, 2, 3), (std::vector<std::int32_t>{2009002, 7, 8, 9}));
    EXPECT_EQ(record(raw, 3, 3), (std::vector<std::int32_t>{2009003, 0, 1, 2}));
    // GetText reads the record at the cursor, so the cursor goes to the last imported draw first.
    // The text format carries no draw time, which leaves it empty.
    raw.Last();
    EXPECT_EQ(raw.GetText(), "");
}

TEST_F(DrawImport, DuplicatesAreFoundInAnUnsortedHistory) {
    digit_game();
    // The issues are out of order on purpose. A binary search such as the table's own key search
    // can miss an issue here, and the import would then add it twice.
    add_draw(raw, 2009009, {1, 1, 1});
    add_draw(raw, 2009001, {2, 2, 2});
    add_draw(raw, 2009005, {3, 3, 3});
    const auto result = import_draws(raw, "2009001 999\n2009009 999\n", import_mode::append);
    EXPECT_EQ(result.added, 0);
    EXPECT_EQ(raw.RecordCount(), 3);
    // find_issue gives a record number counted from 1, so 0 is free to mean that the issue is
    // absent.
    EXPECT_EQ(find_issue(raw, 2009005), 3);
    EXPECT_EQ(find_issue(raw, 2009006), 0);
}

TEST_F(DrawImport, LottoDrawsAreReadApartWithTheirExtraNumbers) {
    lotto_game();
    // Tabs, runs of blanks and a plus sign with no blanks around it separate numbers just as
    // single blanks do.
    import_draws(raw, "2003001 10 11 12 13 26 28 + 11\n2003002\t4  9 19 20 21 26+12\r\n", import_mode::append);
    ASSERT_EQ(raw.RecordCount(), 2);
    // Reading up to field 8 goes one past the extra number in field 7, to show that nothing is
    // written beyond the game's seven numbers.
    EXPECT_EQ(record(raw, 1, 8), (std::vector<std::int32_t>{2003001, 10, 11, 12, 13, 26, 28, 11, 0}));
    EXPECT_EQ(record(raw, 2, 8), (std::vector<std::int32_t>{2003002, 4, 9, 19, 20, 21, 26, 12, 0}));
}

TEST_F(DrawImport, ADigitGameReadsItsNumbersTogetherOrApart) {
    digit_game();
    // Both spellings must store the same draw. The leading 0 is a drawn number here, so 073 may
    // not be read as the value 73.
    import_draws(raw, "2009001 073\n2009002 0 7 3\n", import_mode::append);
    EXPECT_EQ(record(raw, 1, 3), (std::vector<std::int32_t>{2009001, 0, 7, 3}));
    EXPECT_EQ(record(raw, 2, 3), (std::vector<std::int32_t>{2009002, 0, 7, 3}));
}

TEST_F(DrawImport, ALottoLineWithoutItsNumbersApartOrItsExtraNumberIsRefused) {
    lotto_game();
    add_draw(raw, 2003001, {10, 11, 12, 13, 26, 28, 11});
    const char* refused[] = {
        "2003002 101112132628\n",             // numbers written together: 1 0 1 1 1 2?
        "2003002 123456\n",                   // six digits but no extra number
        "2003002 10 11 12 13 26 28\n",        // the extra number missing
        "2003002 10 11 12 13 26 + 11\n",      // five main numbers
        "2003002 10 11 12 13 26 28 + 11 12\n",  // two extra numbers
        "2003002 10 11 12 13 26 28 11\n",     // no "+"
        "2003002 10 11 12 13 26 28 + + 11\n",
        "2003002 10 11 12 13 26 34 + 11\n",   // 34 is past 33
        "2003002 0 11 12 13 26 28 + 11\n",    // 0 is below 1
        "2003002 10 11 12 13 26 28 + 17\n",   // the extra number is past 16
        "0 10 11 12 13 26 28 + 11\n",
    };
    // The table holds one draw throughout. The count is asserted inside the loop, so a line that
    // slips through stops the test at once and is named in the failure.
    for (const char* line : refused) {
        EXPECT_THROW(import_draws(raw, line, import_mode::append), convert_error) << line;
        ASSERT_EQ(raw.RecordCount(), 1) << line;
    }
}

TEST_F(DrawImport, ReplaceModeEmptiesTheHistoryFirst) {
    digit_game();
    add_draw(raw, 2009001, {1, 2, 3});
    // The issue differs from the one held, so append mode would leave two records. A count of one
    // shows that the old draw was removed.
    import_draws(raw, "2009007 777\n", import_mode::replace);
    ASSERT_EQ(raw.RecordCount(), 1);
    EXPECT_EQ(raw.Record(1).fields[0], 2009007);
}

// An empty file chosen by mistake once emptied the whole history.
TEST_F(DrawImport, AFileWithoutADrawChangesNothingAndSaysSo) {
    digit_game();
    add_draw(raw, 2009001, {1, 2, 3});
    add_draw(raw, 2009002, {4, 5, 6});
    for (const char* text : {"", "\n", "\r\n  \r\n\t\r\n", "   "}) {
        // Replace mode is the harder case: the text has to be found to hold a draw before the
        // history is emptied, or the two draws would be lost along with the error.
        for (import_mode mode : {import_mode::append, import_mode::replace}) {
            try {
                import_draws(raw, text, mode);
                ADD_FAILURE() << "no error for \"" << text << "\"";
            } catch (const convert_error& e) {
                EXPECT_STREQ(e.what(), "文件中没有开奖数据");
            }
            ASSERT_EQ(raw.RecordCount(), 2);
            EXPECT_EQ(record(raw, 1, 3), (std::vector<std::int32_t>{2009001, 1, 2, 3}));
            EXPECT_EQ(record(raw, 2, 3), (std::vector<std::int32_t>{2009002, 4, 5, 6}));
        }
    }
}

TEST_F(DrawImport, ABadLineNamesItselfAndChangesNothing) {
    digit_game();
    add_draw(raw, 2009001, {1, 2, 3});
    struct {
        const char* text;
        const char* line;
    } cases[] = {
        {"2009002 456\n2009003 4x6\n", "第 2 行"},
        {"2009002 456\n\n2009003 45\n", "第 3 行"},
        {"abc 123\n", "第 1 行"},
        {"2009002\n", "第 1 行"},
        {"99999999999 123\n", "第 1 行"},
        {"2009002 456\n0\n2009004 111\n", "第 2 行"},  // issue 0 no longer ends the file quietly
        {"-2009002 456\n", "第 1 行"},
        {"2009002 4567\n", "第 1 行"},
        {"2009002 4 5\n", "第 1 行"},
        {"2009002 4 5 6 7\n", "第 1 行"},
        {"2009002 4 5 16\n", "第 1 行"},
        {"2009002 456 + 1\n", "第 1 行"},
    };
    for (const auto& c : cases) {
        for (import_mode mode : {import_mode::append, import_mode::replace}) {
            try {
                import_draws(raw, c.text, mode);
                ADD_FAILURE() << "no error for " << c.text;
            } catch (const convert_error& e) {
                EXPECT_NE(std::string(e.what()).find(c.line), std::string::npos) << e.what();
            }
            // In append mode a kept good line would make the count 2. In replace mode an early
            // emptying would make it 0 or lose draw 2009001.
            ASSERT_EQ(raw.RecordCount(), 1) << c.text;
            EXPECT_EQ(record(raw, 1, 3), (std::vector<std::int32_t>{2009001, 1, 2, 3}));
        }
    }
}

TEST_F(DrawImport, ExportWritesTheMainNumbersOfEveryDraw) {
    digit_game();
    position_count = 2;  // a play way on two positions must not shorten the export
    add_draw(raw, 2009001, {0, 7, 3});
    add_draw(raw, forecast_issue, {1, 2, 3});
    // The length of a line follows main_count, which is 3, and not position_count. The forecast
    // row is exported like a draw, with its ten-digit issue, and the last line also ends with a
    // line break.
    EXPECT_EQ(export_draws(raw), "2009001 073\r\n2111111111 123\r\n");
}

TEST_F(DrawImport, ExportWritesLottoNumbersApartWithTheExtraNumbersAfterAPlus) {
    lotto_game();
    add_draw(raw, 2003001, {10, 11, 12, 13, 26, 28, 11});
    add_draw(raw, 2003002, {4, 9, 19, 20, 21, 26, 12});
    // Exported numbers have no leading zeros, unlike those in the grid, where 4 would show as 04.
    EXPECT_EQ(export_draws(raw), "2003001 10 11 12 13 26 28 + 11\r\n2003002 4 9 19 20 21 26 + 12\r\n");
    // The stored records still hold 11 and 12 in field 7. With no extra numbers in the game, the
    // export must leave them out together with the plus sign.
    extra_count = 0;  // a game of numbers above 9 without extra numbers
    has_extra = 0;
    EXPECT_EQ(export_draws(raw), "2003001 10 11 12 13 26 28\r\n2003002 4 9 19 20 21 26\r\n");
}

TEST_F(DrawImport, ExportThenImportRoundTripsTheShippedLottoHistory) {
    const std::string games = test::file_bytes(test::shipped_file("database/cps.typ"));
    // Game records are 162 bytes long, so the third one, index 2, starts at byte 324. It has to be
    // in game_table before select_game(2), which takes the place of lotto_game here in setting the
    // counts and ranges.
    game_table[2] = decode_game_record(games.data() + 2 * 162);
    ASSERT_EQ(game_table[2].name, "双色球");
    select_game(2);
    t_s_dm shipped;
    shipped.SetFileName(test::shipped_file("database/basedata2.rec"));
    ASSERT_TRUE(shipped.Open());
    ASSERT_EQ(shipped.RecordCount(), 3492);
    const std::string text = export_draws(shipped);
    // The substring runs through the first line feed, so the line ending is compared along with
    // the numbers.
    EXPECT_EQ(text.substr(0, text.find('\n') + 1), "2003001 10 11 12 13 26 28 + 11\r\n");
    const auto result = import_draws(raw, text, import_mode::replace);
    EXPECT_EQ(result.added, 3492);
    ASSERT_EQ(raw.RecordCount(), shipped.RecordCount());
    // All 51 fields are compared, so a value left past the seven numbers would show up. The
    // draw-time text is not compared, because the export does not carry it.
    for (std::int32_t r = 1; r <= raw.RecordCount(); ++r)
        ASSERT_EQ(record(raw, r, 50), record(shipped, r, 50)) << "record " << r;
}

TEST_F(DrawImport, ExportThenImportRoundTripsTheShipped3DigitHistory) {
    digit_game();
    t_s_dm shipped;
    shipped.SetFileName(test::shipped_file("database/basedata1.rec"));
    ASSERT_TRUE(shipped.Open());
    ASSERT_EQ(shipped.RecordCount(), 7362);
    // More than seven thousand draws pass through the duplicate check, so added equals the full
    // count only if no issue in the history is taken for a repeat.
    const auto result = import_draws(raw, export_draws(shipped), import_mode::replace);
    EXPECT_EQ(result.added, 7362);
    ASSERT_EQ(raw.RecordCount(), shipped.RecordCount());
    for (std::int32_t r = 1; r <= raw.RecordCount(); ++r)
        ASSERT_EQ(record(raw, r, 3), record(shipped, r, 3)) << "record " << r;
}

TEST_F(DrawImport, GridRowsShowTheForecastRowAndTheDrawTime) {
    lotto_game();
    add_draw(raw, 2003001, {10, 11, 12, 13, 26, 28, 11});
    // SetText writes to the record at the cursor, so it must come before the next add_draw moves
    // the cursor to the forecast row.
    raw.SetText("2003-02-23");
    add_draw(raw, forecast_issue, {1, 2, 3, 4, 5, 6, 7});
    const auto rows = draw_grid_rows(raw);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].number, "1");
    EXPECT_EQ(rows[0].issue, "2003001");
    EXPECT_EQ(rows[0].numbers, "10 11 12 13 26 28 + 11");
    EXPECT_EQ(rows[0].time, "2003-02-23");
    // The forecast row stays in the list in its place, but a label stands where its issue would
    // be.
    EXPECT_EQ(rows[1].issue, "预测区");
    EXPECT_EQ(rows[1].numbers, "01 02 03 04 05 06 + 07");
}

TEST_F(DrawImport, ModifyChecksEveryFieldBeforeWritingAny) {
    lotto_game();
    add_draw(raw, 2003001, {10, 11, 12, 13, 26, 28, 11});
    // Eight values: the issue, six main numbers and one extra. Most refused edits carry a valid
    // new issue, so writing field by field would already have changed field 0 when a bad number is
    // found.
    const auto before = record(raw, 1, 7);
    struct {
        const char* issue;
        const char* numbers;
        const char* extra;
        const char* message;
    } refused[] = {
        {"200300", "1-2-3-4-5-6", "7", issue_rule},
        {"20030a1", "1-2-3-4-5-6", "7", issue_rule},
        {"0000000", "1-2-3-4-5-6", "7", issue_rule},
        {"2003002", "1-2-3-4-5-6", " ", "请输入蓝号"},
        {"2003002", "1-2-x-4-5-6", "7", "开奖号必须是6个01-33的红号，用“-”分隔，不重复：“x”不是号码"},
        {"2003002", "1-2-3-4-5", "7", "开奖号必须是6个01-33的红号，用“-”分隔，不重复：写了5个号码，应当是6个"},
        {"2003002", "1-2-3-4-5-34", "7", "开奖号必须是6个01-33的红号，用“-”分隔，不重复：“34”不在01-33之间"},
        {"2003002", "1-2-3-4-6-6", "7", "开奖号必须是6个01-33的红号，用“-”分隔，不重复：06写了两次"},
        // six digits together are a form of single-digit games only
        {"2003002", "123456", "7", "开奖号必须是6个01-33的红号，用“-”分隔，不重复：“123456”不在01-33之间"},
        {"2003002", "1-2-3-4-5-6", "y", "蓝号必须是1个01-16的数：“y”不是号码"},
        {"2003002", "1-2-3-4-5-6", "17", "蓝号必须是1个01-16的数：“17”不在01-16之间"},
    };
    // modify_draw reports through its return value, the message to show, and an empty string means
    // the change was made.
    for (const auto& c : refused) {
        EXPECT_EQ(modify_draw(raw, 1, c.issue, c.numbers, c.extra), c.message) << c.issue << " " << c.numbers;
        EXPECT_EQ(record(raw, 1, 7), before);
    }
    // Blanks around the issue are dropped and leading zeros accepted. 16 is the highest extra
    // number allowed, so the limit itself is inside the range.
    EXPECT_EQ(modify_draw(raw, 1, " 2003002 ", "01-02-03-04-05-06", "16"), "");
    EXPECT_EQ(record(raw, 1, 7), (std::vector<std::int32_t>{2003002, 1, 2, 3, 4, 5, 6, 16}));
    // Record 0 means that no row is selected. This is found before the issue is looked at, though
    // record 1 now holds 2003002.
    EXPECT_EQ(modify_draw(raw, 0, "2003002", "1-2-3-4-5-6", "7"), "请先在上边的列表中选择一期需要修改的号码");
}

TEST_F(DrawImport, AGameWhoseNumbersDoNotFitARecordChangesNothing) {
    // 45 main and 7 extra numbers need fields 1..52; a record ends at field 50.
    main_count = 45;
    extra_count = 7;
    has_extra = 1;
    game_table[0].extra_label = "特别号";
    add_draw(raw, 2009001, {1, 2, 3});
    const std::string digits(45, '1');
    for (import_mode mode : {import_mode::append, import_mode::replace}) {
        // This is a range_error, not the convert_error of a badly written line: the game itself
        // cannot be stored, whatever the text says. In replace mode it must come before the
        // history is emptied.
        EXPECT_THROW(import_draws(raw, "2009002 " + digits + "\n", mode), range_error);
        ASSERT_EQ(raw.RecordCount(), 1);
        EXPECT_EQ(record(raw, 1, 3), (std::vector<std::int32_t>{2009001, 1, 2, 3}));
    }
    std::string joined = "1";
    for (int i = 1; i < 45; ++i) joined += "-1";
    const char* refused = "当前彩种的号码个数超过开奖记录所能存放的50个，不能录入开奖数据";
    // With text arguments this is the add_draw under test, not the helper above, and it returns
    // its refusal as a message like modify_draw.
    EXPECT_EQ(add_draw(raw, "2009002", joined, "1-1-1-1-1-1-1"), refused);
    EXPECT_EQ(raw.RecordCount(), 1);
    EXPECT_EQ(modify_draw(raw, 1, "2009002", joined, "1-1-1-1-1-1-1"), refused);
    EXPECT_EQ(record(raw, 1, 3), (std::vector<std::int32_t>{2009001, 1, 2, 3}));

    // 43 + 7 = 50 fields still fit.
    main_count = 43;
    // With 9 as the highest number this is a single-digit game, where 43 equal numbers are
    // allowed.
    main_max = 9;
    extra_min = 1;
    extra_max = 16;
    std::string apart;
    for (int i = 0; i < 43; ++i) apart += "2 ";
    EXPECT_EQ(import_draws(raw, "2009003 " + apart + "+ 1 2 3 4 5 6 7\n", import_mode::append).added, 1);
    // Field 43 is the last main number. The extras follow without a gap, from 43 + 1 = 44 to 43 +
    // 7 = 50, the last field of a record.
    EXPECT_EQ(raw.Record(2).fields[43], 2);
    EXPECT_EQ(raw.Record(2).fields[44], 1);  // the first extra number
    EXPECT_EQ(raw.Record(2).fields[50], 7);
}

TEST_F(DrawImport, ModifyingTheForecastRowKeepsItsIssue) {
    lotto_game();
    add_draw(raw, 2003001, {1, 2, 3, 4, 5, 6, 7});
    add_draw(raw, forecast_issue, {1, 2, 3, 4, 5, 6, 7});
    // the 7-digit issue edit shows the forecast issue cut short
    EXPECT_EQ(modify_draw(raw, 2, "2111111", "2-4-6-8-10-12", "14"), "");
    // The typed 2111111 is the first seven digits of 2111111111. Storing it as typed would turn
    // the forecast row into an ordinary one, so the full issue has to stay while the numbers
    // change.
    EXPECT_EQ(record(raw, 2, 7), (std::vector<std::int32_t>{forecast_issue, 2, 4, 6, 8, 10, 12, 14}));
    // a real issue typed in its place makes it a draw
    EXPECT_EQ(modify_draw(raw, 2, "2003002", "2-4-6-8-10-12", "14"), "");
    EXPECT_EQ(raw.Record(2).fields[0], 2003002);
    // and the cut issue on an ordinary row is no issue: its year is 2111
    EXPECT_EQ(modify_draw(raw, 1, "2111111", "1-2-3-4-5-6", "7"), issue_rule);
    EXPECT_EQ(raw.Record(1).fields[0], 2003001);
}

// An issue is a year, then the draw's number in that year counted from 1.
TEST_F(DrawImport, AnIssueIsAYearAndADrawNumberOfAtLeastOne) {
    // The refused cases sit just outside the rule: draw number 000, the years 1986 and 2100, six
    // and eight digits. Two others have seven characters that are not all ASCII digits, one with a
    // hyphen and one in full-width digits. Blanks around a good issue are accepted.
    const struct {
        const char* text;
        bool taken;
    } cases[] = {
        {"2009001", true},   {" 2009001 ", true}, {"1987001", true},  {"2099999", true},  {"2026221", true},
        {"2009000", false},  {"0000000", false},  {"1986365", false}, {"2100001", false}, {"0009001", false},
        {"200901", false},   {"20090011", false}, {"2009-01", false}, {"", false},        {"２００９００１", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(check_issue_text(c.text), c.taken ? std::string() : std::string(issue_rule)) << "[" << c.text << "]";
}

// 修改 may keep a draw's own issue but never give it another draw's.
TEST_F(DrawImport, ModifyRefusesTheIssueOfAnotherDraw) {
    for (bool lotto : {false, true}) {
        SCOPED_TRACE(lotto);
        // Both passes share one fixture object, so the draws of the first pass must be dropped
        // before the second.
        raw = t_s_dm();
        if (lotto) {
            lotto_game();
            add_draw(raw, 2026094, {6, 13, 15, 17, 24, 25, 1});
            add_draw(raw, 2026095, {4, 6, 14, 21, 22, 33, 16});
        } else {
            digit_game();
            add_draw(raw, 2026220, {3, 7, 3});
            add_draw(raw, 2026221, {2, 9, 6});
        }
        // These are the numbers record 2 already holds, so the issue alone decides whether the
        // change is accepted.
        const char* numbers = lotto ? "04-06-14-21-22-33" : "2-9-6";
        const char* extra = lotto ? "16" : "";
        const std::string other = lotto ? "2026094" : "2026220";
        const std::string own = lotto ? "2026095" : "2026221";
        EXPECT_EQ(modify_draw(raw, 2, other, numbers, extra),
                  "开奖数据中已经有第" + other + "期：一期只能有一条开奖记录。请核对期号；要改这一期的号码，请在列表中选中它后修改。");
        EXPECT_EQ(std::to_string(raw.Record(2).fields[0]), own);
        // The search for a duplicate must pass over the row being changed, or correcting a draw's
        // numbers would be refused because of its own issue.
        EXPECT_EQ(modify_draw(raw, 2, own, numbers, extra), "");
        EXPECT_EQ(std::to_string(raw.Record(2).fields[0]), own);
        EXPECT_EQ(raw.RecordCount(), 2);
    }
}

// An empty extra box asks for the extra numbers; separators or blanks typed
// without a number are typed text, refused by the extras' rule.
TEST_F(DrawImport, AnEmptyExtraEditAsksForItAndSeparatorsAloneAreRefused) {
    lotto_game();
    // This overrides the single extra number set by lotto_game, so a draw now fills fields 1 to 8.
    extra_count = 2;
    add_draw(raw, 2003001, {1, 2, 3, 4, 5, 6, 7, 8});
    for (const char* unfilled : {"", " "})
        EXPECT_EQ(modify_draw(raw, 1, "2003002", "1-2-3-4-5-6", unfilled), "请输入蓝号") << "[" << unfilled << "]";
    for (const char* typed : {"-", "__-__", " - "})
        EXPECT_TRUE(modify_draw(raw, 1, "2003002", "1-2-3-4-5-6", typed).starts_with("蓝号必须是")) << "[" << typed << "]";
    // All five attempts carried the valid issue 2003002, so the old issue shows that none of them
    // wrote anything.
    EXPECT_EQ(raw.Record(1).fields[0], 2003001);
    EXPECT_EQ(modify_draw(raw, 1, "2003002", "1-2-3-4-5-6", "9-10"), "");
    EXPECT_EQ(record(raw, 1, 8), (std::vector<std::int32_t>{2003002, 1, 2, 3, 4, 5, 6, 9, 10}));
}
