/*
 * Exercises prepare_working_data, which rebuilds working_draw_data from raw_draw_data under the
 * settings of the current game. The position string chooses and orders the main numbers, the extra
 * numbers follow them, and then records may be thinned out by interval or tail digit and numbers
 * sorted. Tests fill the raw table in memory, change the settings, call the function and read the
 * working table back. The tables, the settings and the counts main_count, extra_count and
 * position_count are globals, so the fixture sets its game anew for each test. Several tests call
 * the function more than once to show that a result depends on the raw history and not on the
 * previous result.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "data/data_globals.h"
#include "data/data_settings.h"
#include "data/game_table.h"
#include "data/working_history.h"
#include "platform/errors.h"
#include "platform/file_io.h"
#include "support/test_support.h"

namespace luvaro {
namespace {

class working_history_test : public test::program_folder_test {
protected:
    // The base class sets up first, so whatever it puts into the globals, the values below are the
    // ones that stand.
    void SetUp() override {
        program_folder_test::SetUp();
        current_game = 0;
        // a game of five numbers: without its own play way it works on all five
        game_table[0].main_count = 5;
        // The count exists twice, in the game table and in this global; both are set to 5 so that
        // they agree.
        main_count = 5;
        extra_count = 0;
    }

    void TearDown() override {
        // Every field written went to a table in edit state: no message.
        EXPECT_TRUE(notes_.messages.empty());
        program_folder_test::TearDown();
    }

    // Returns a reference into the global settings, so an assignment through it is what the next
    // prepare_working_data call reads. Changing current_game changes which entry it returns.
    tcpdatainfotype& settings() { return data_settings.games[current_game]; }

    // Append has to come first: it makes the new record current and the following writes go into
    // it. The issue goes to field 0 and the numbers to the fields from 1 on, in the order given.
    // Nothing is written to disk unless the test calls Save itself.
    static void add_raw(std::int32_t issue, std::initializer_list<std::int32_t> numbers, const std::string& text = "") {
        raw_draw_data.Append();
        raw_draw_data.SetFieldValue(0, issue);
        int i = 1;
        for (std::int32_t v : numbers) raw_draw_data.SetFieldValue(i++, v);
        raw_draw_data.SetText(text);
    }

    // Issues 1..n, numbers (k, k+1, k+2, k+3, k+4) mod 10 for record k.
    static void add_records(int n) {
        for (int k = 1; k <= n; ++k) add_raw(k, {k % 10, (k + 1) % 10, (k + 2) % 10, (k + 3) % 10, (k + 4) % 10}, "t");
    }

    // Collects field 0 of the records in table order. Record numbers start at 1, so the loop runs
    // up to and including RecordCount().
    static std::vector<std::int32_t> working_issues() {
        std::vector<std::int32_t> out;
        for (std::int32_t r = 1; r <= working_draw_data.RecordCount(); ++r)
            out.push_back(working_draw_data.Record(r).fields[0]);
        return out;
    }

    // Both ends are included: 1 to 3 gives three numbers, and starting at 0 takes in the issue as
    // well. Asking for one field more than expected lets a test see that the field behind the
    // numbers is 0.
    static std::vector<std::int32_t> working_fields(std::int32_t r, int first, int last) {
        std::vector<std::int32_t> out;
        for (int f = first; f <= last; ++f) out.push_back(working_draw_data.Record(r).fields[static_cast<std::size_t>(f)]);
        return out;
    }
};

TEST_F(working_history_test, PositionsChooseAndOrderTheRawFields) {
    add_raw(2024001, {1, 2, 3, 4, 5}, "2024-01-01");
    add_raw(2024002, {6, 7, 8, 9, 0}, "2024-01-02");

    settings().playway_site = "123";
    prepare_working_data();
    EXPECT_EQ(position_count, 3);
    ASSERT_EQ(working_issues(), (std::vector<std::int32_t>{2024001, 2024002}));
    EXPECT_EQ(working_fields(1, 1, 5), (std::vector<std::int32_t>{1, 2, 3, 0, 0}));
    EXPECT_EQ(working_fields(2, 1, 3), (std::vector<std::int32_t>{6, 7, 8}));
    working_draw_data.First();
    EXPECT_EQ(working_draw_data.GetText(), "2024-01-01");

    // Each character is a position counted from 1, and its place in the string is the target
    // field. With the raw numbers 1, 2, 3, 4, 5 the string "31" puts 3 in field 1 and 1 in field
    // 2. The 0 in field 3 shows that the third number of the run before is gone.
    settings().playway_site = "31";
    prepare_working_data();
    EXPECT_EQ(position_count, 2);
    EXPECT_EQ(working_fields(1, 1, 3), (std::vector<std::int32_t>{3, 1, 0}));
    EXPECT_EQ(working_fields(2, 1, 3), (std::vector<std::int32_t>{8, 6, 0}));

    // A position may be named twice; both fields then hold the same number.
    settings().playway_site = "55";
    prepare_working_data();
    EXPECT_EQ(working_fields(1, 1, 2), (std::vector<std::int32_t>{5, 5}));
}

// Only the global main_count drops to 3 while the game table still says 5, so the zeros in fields
// 4 and 5 show that the global is what counts. position_count still follows the string and becomes
// 5.
TEST_F(working_history_test, PositionsTheGameLacksReadZeroNotStaleValues) {
    // The raw record holds values beyond the game's three numbers (a file
    // written under another game); they must not leak into positions 4 and 5.
    main_count = 3;
    add_raw(1, {4, 5, 6, 7, 8});
    settings().playway_site = "12345";
    prepare_working_data();
    EXPECT_EQ(position_count, 5);
    EXPECT_EQ(working_fields(1, 1, 5), (std::vector<std::int32_t>{4, 5, 6, 0, 0}));

    // A "0" names no position: the issue is not a number.
    settings().playway_site = "01";
    prepare_working_data();
    EXPECT_EQ(working_fields(1, 0, 2), (std::vector<std::int32_t>{1, 0, 4}));
}

TEST_F(working_history_test, ExtraNumbersFollowThePositions) {
    main_count = 6;
    extra_count = 1;
    add_raw(2003001, {10, 11, 12, 13, 26, 28, 11});
    add_raw(2003003, {1, 2, 3, 4, 5, 6, 16});

    settings().playway_site = "123456";
    prepare_working_data();
    EXPECT_EQ(position_count, 6);
    EXPECT_EQ(working_fields(1, 1, 8), (std::vector<std::int32_t>{10, 11, 12, 13, 26, 28, 11, 0}));

    // Two positions: the extra number moves up to field 3, and survives the
    // interval processing that keeps issues ending in 3.
    settings().playway_site = "62";
    settings().interval_style = 2;
    settings().tail_digit = 3;
    prepare_working_data();
    EXPECT_EQ(position_count, 2);
    ASSERT_EQ(working_issues(), (std::vector<std::int32_t>{2003003}));
    // Position 6 gives 6 and position 2 gives 2. The extra number is taken from raw field
    // main_count + 1 = 7, which holds 16, and is put right behind them.
    EXPECT_EQ(working_fields(1, 1, 4), (std::vector<std::int32_t>{6, 2, 16, 0}));
}

// The period is the number of records skipped between two kept ones, so the step is period + 1.
// The offset moves the first kept record.
struct interval_case {
    std::int32_t period;
    std::int32_t offset;
    std::vector<std::int32_t> kept;
};

// The fixture already derives from the gtest base class, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in that base a second time.
class interval_every_nth : public working_history_test, public ::testing::WithParamInterface<interval_case> {};

// Period 2 with offset 0 on ten records: 10 mod 3 = 1, so the start is 2, then 5 and 8, and 11
// lies past the end. A period of zero or less keeps all ten. With period 2147483647 the step is
// one more than a 32-bit integer holds, yet the start must still come out as 11, go back to record
// 1 and find no second record.
TEST_P(interval_every_nth, KeepsTheRecordsOfTheSteps) {
    const interval_case& c = GetParam();
    add_records(10);
    settings().interval_style = 1;
    settings().interval_period = c.period;
    settings().interval_offset = c.offset;
    prepare_working_data();
    EXPECT_EQ(working_issues(), c.kept);
    // The numbers travel with their issue.
    for (std::int32_t r = 1; r <= working_draw_data.RecordCount(); ++r) {
        // add_records gives record k the issue k, so the expected numbers can be worked out again
        // from the issue alone, wherever the record ended up.
        const std::int32_t k = working_draw_data.Record(r).fields[0];
        EXPECT_EQ(working_fields(r, 1, 2), (std::vector<std::int32_t>{k % 10, (k + 1) % 10}));
    }
}

// start = (10 mod (n + 1)) + 1 + offset; a start past the end begins at record
// 1, a start below 1 stays on the last record.
INSTANTIATE_TEST_SUITE_P(Cases, interval_every_nth,
                         ::testing::Values(interval_case{2, 0, {2, 5, 8}},           // start 2
                                           interval_case{2, 1, {3, 6, 9}},           // start 3
                                           interval_case{2, 8, {10}},                // start 10
                                           interval_case{2, 9, {1, 4, 7, 10}},       // start 11 > 10
                                           interval_case{2, -5, {10}},               // start -2
                                           interval_case{3, 0, {3, 7}},              // 10 mod 4 = 2, start 3
                                           interval_case{1, 0, {1, 3, 5, 7, 9}},     // 10 mod 2 = 0, start 1
                                           interval_case{0, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
                                           interval_case{-3, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
                                           interval_case{2147483647, 0, {1}}));      // start 11 > 10

TEST_F(working_history_test, IntervalProcessingDropsTheDrawTimeText) {
    add_records(10);
    settings().interval_style = 1;
    settings().interval_period = 2;
    prepare_working_data();
    working_draw_data.First();
    EXPECT_EQ(working_draw_data.GetText(), "");

    // The text returns with style 0 because it was lost only in the working copy; the raw records
    // still hold it.
    settings().interval_style = 0;
    prepare_working_data();
    working_draw_data.First();
    EXPECT_EQ(working_draw_data.GetText(), "t");
}

// An issue is kept when its last decimal digit equals tail_digit. Of 2024001 to 2024025 these are
// the ones ending in 03, 13 and 23.
TEST_F(working_history_test, TailDigitKeepsOnlyIssuesEndingInIt) {
    for (int k = 1; k <= 25; ++k) add_raw(2024000 + k, {1, 2, 3, 4, 5});
    settings().interval_style = 2;
    settings().tail_digit = 3;
    settings().interval_period = 2;  // not used by style 2
    prepare_working_data();
    EXPECT_EQ(working_issues(), (std::vector<std::int32_t>{2024003, 2024013, 2024023}));

    // All 25 records are back although the call before kept three, since the raw history was not
    // thinned out.
    settings().interval_style = 7;  // unknown style: nothing changes
    prepare_working_data();
    EXPECT_EQ(working_draw_data.RecordCount(), 25);
}

// Style 1 sorts the numbers within each record in ascending order, and equal numbers stay: 2, 2, 0
// becomes 0, 2, 2. The order of the records does not change.
TEST_F(working_history_test, ArrangementSortsTheWorkingHistoryOnly) {
    add_raw(1, {5, 1, 3, 9, 9});
    add_raw(2, {2, 2, 0, 9, 9});
    settings().playway_site = "123";
    settings().arrangement_style = 1;
    prepare_working_data();
    EXPECT_EQ(working_fields(1, 1, 3), (std::vector<std::int32_t>{1, 3, 5}));
    EXPECT_EQ(working_fields(2, 1, 3), (std::vector<std::int32_t>{0, 2, 2}));
    // The raw record still reads 5, 1, 3. Were it sorted in place, the drawn order would be lost
    // and the style 2 run below could not give it back.
    raw_draw_data.First();
    EXPECT_EQ(raw_draw_data.FieldValue(1), 5);
    EXPECT_EQ(raw_draw_data.FieldValue(2), 1);
    EXPECT_EQ(raw_draw_data.FieldValue(3), 3);

    settings().arrangement_style = 2;  // only style 1 sorts
    prepare_working_data();
    EXPECT_EQ(working_fields(1, 1, 3), (std::vector<std::int32_t>{5, 1, 3}));
}

TEST_F(working_history_test, TheForecastRecordIsDroppedInMemoryOnly) {
    // The folder is made before Save, which writes the file into it.
    make_folders(path("database"));
    const std::string file = path("database/basedata0.rec");
    raw_draw_data.SetFileName(file);
    add_raw(2024001, {1, 2, 3, 4, 5});
    add_raw(2024002, {1, 2, 3, 4, 5});
    add_raw(forecast_issue, {0, 0, 0, 0, 0});
    raw_draw_data.Save();
    // The bytes are taken after Save and before the call. They must be the same afterwards
    // although memory then holds two records: the file keeps the forecast record.
    const std::string before = test::file_bytes(file);

    prepare_working_data();
    EXPECT_EQ(raw_draw_data.RecordCount(), 2);
    EXPECT_EQ(working_issues(), (std::vector<std::int32_t>{2024001, 2024002}));
    EXPECT_EQ(test::file_bytes(file), before);
    EXPECT_EQ(raw_draw_data.RecNo(), 2);
    EXPECT_EQ(working_draw_data.RecNo(), 2);
}

// Without raw draws the working history becomes a single record with issue 1 and the numbers 1 up
// to main_count, here 1 to 5. It replaces the old content, so the issue 99 put in below must not
// survive, and the play way's "123" is not applied.
TEST_F(working_history_test, AnEmptyHistoryGivesOnePlaceholderRecord) {
    settings().playway_site = "123";
    working_draw_data.Append();  // something from before
    working_draw_data.SetFieldValue(0, 99);
    prepare_working_data();
    ASSERT_EQ(working_draw_data.RecordCount(), 1);
    EXPECT_EQ(working_fields(1, 0, 6), (std::vector<std::int32_t>{1, 1, 2, 3, 4, 5, 0}));
    EXPECT_EQ(position_count, 5);  // the game's count, not the play way's
    EXPECT_EQ(working_draw_data.RecNo(), 1);

    // A history holding only the forecast record is empty too.
    add_raw(forecast_issue, {1, 2, 3});
    // Dropping the forecast record empties the raw table, and the placeholder is chosen by what is
    // left after that step.
    prepare_working_data();
    EXPECT_TRUE(raw_draw_data.IsEmpty());
    EXPECT_EQ(working_issues(), (std::vector<std::int32_t>{1}));
}

// The position string has to be checked before the working history or position_count is touched. A
// character that is no digit gives a convert_error and an eighth position a range_error. After
// both failures the four records and the count 2 from the good "12" run are still in place.
TEST_F(working_history_test, ABadPositionStringLeavesTheWorkingHistoryAlone) {
    add_records(4);
    settings().playway_site = "12";
    prepare_working_data();
    ASSERT_EQ(working_draw_data.RecordCount(), 4);

    settings().playway_site = "1a";
    EXPECT_THROW(prepare_working_data(), convert_error);
    settings().playway_site = "12345671";
    EXPECT_THROW(prepare_working_data(), range_error);
    EXPECT_EQ(working_draw_data.RecordCount(), 4);
    EXPECT_EQ(position_count, 2);

    // The length limit does not depend on the game: seven positions are accepted although this
    // game has five numbers.
    settings().playway_site = "1234567";  // seven is the most
    EXPECT_NO_THROW(prepare_working_data());
    EXPECT_EQ(position_count, 7);
}

// The raw cursor starts on record 1 and must end on 10. Ten records with period 2 leave the issues
// 2, 5 and 8, so the last working record is number 3. Standing on the last record is not yet Eof.
TEST_F(working_history_test, BothCursorsEndOnTheLastRecord) {
    add_records(10);
    raw_draw_data.First();
    settings().interval_style = 1;
    settings().interval_period = 2;
    prepare_working_data();
    EXPECT_EQ(raw_draw_data.RecNo(), 10);
    EXPECT_EQ(working_draw_data.RecNo(), 3);
    EXPECT_FALSE(working_draw_data.Eof());
}

// Runs the whole chain on the shipped files. They are copied into the test's program folder first
// because the loads read from there. Settings, game table and raw history must all be loaded
// before prepare_working_data, which draws on the three of them.
TEST_F(working_history_test, TheShippedFc3dHistory) {
    write_bytes("database/cps.typ", test::file_bytes(test::shipped_file("database/cps.typ")));
    write_bytes("database/basedata0.rec", test::file_bytes(test::shipped_file("database/basedata0.rec")));
    write_bytes("save/datainfo.ini", test::file_bytes(test::shipped_file("save/datainfo.ini")));
    load_data_info();
    load_game_table(0);
    raw_draw_data.SetFileName(program_file("database/basedata0.rec"));
    ASSERT_TRUE(raw_draw_data.Open());

    prepare_working_data();
    EXPECT_EQ(position_count, 3);
    ASSERT_EQ(working_draw_data.RecordCount(), 8729);
    // First and last draws as in data/history/fc3d.csv.
    EXPECT_EQ(working_fields(1, 0, 4), (std::vector<std::int32_t>{2002001, 0, 7, 3, 0}));
    EXPECT_EQ(working_fields(8729, 0, 3), (std::vector<std::int32_t>{2026221, 2, 9, 6}));
    // The positions keep the drawn order and no record is left out, so the working history must
    // match the raw one record by record, text included.
    for (std::int32_t r = 1; r <= 8729; ++r) {
        ASSERT_EQ(working_draw_data.Record(r).fields, raw_draw_data.Record(r).fields) << r;
        ASSERT_EQ(working_draw_data.Record(r).text, raw_draw_data.Record(r).text) << r;
    }
    EXPECT_EQ(working_draw_data.RecNo(), 8729);
}

}  // namespace
}  // namespace luvaro
