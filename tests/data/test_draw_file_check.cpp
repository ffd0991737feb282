#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "data/data_globals.h"
#include "data/game_records.h"
#include "data/draw_file_check.h"
#include "data/draw_table.h"
#include "data/game_table.h"
#include "platform/errors.h"
#include "platform/file_io.h"
#include "support/test_support.h"

using namespace luvaro;
namespace fs = std::filesystem;

namespace {

std::string draw_bytes(std::int32_t issue, std::vector<std::int32_t> numbers) {
    draw_record r;
    r.fields[0] = issue;
    for (std::size_t i = 0; i < numbers.size(); ++i) r.fields[i + 1] = numbers[i];
    std::string out(draw_record_size, '\0');
    encode_draw_record(r, out.data());
    return out;
}

std::vector<std::int32_t> issues(const t_s_dm& t) {
    std::vector<std::int32_t> out;
    for (std::int32_t r = 1; r <= t.RecordCount(); ++r) out.push_back(t.Record(r).fields[0]);
    return out;
}

}  // namespace

class DrawFileCheck : public test::program_folder_test {
protected:
    std::string file() const { return path("database/basedata0.rec"); }
    void open(t_s_dm& t) const {
        t.SetFileName(file());
        ASSERT_TRUE(t.Open());
    }
};

// A file cut in the middle of its third record: today's save would write two
// records and the 156 bytes of the third would be gone.
TEST_F(DrawFileCheck, AFileCutMidRecordIsKeptAsItWasBeforeTheSaveShrinksIt) {
    const std::string original =
        draw_bytes(2009001, {1, 2, 3}) + draw_bytes(2009002, {4, 5, 6}) + draw_bytes(2009003, {7, 8, 9}).substr(0, 156);
    write_bytes("database/basedata0.rec", original);
    t_s_dm t;
    open(t);
    EXPECT_EQ(issues(t), (std::vector<std::int32_t>{2009001, 2009002}));
    ASSERT_EQ(notes_.messages.size(), 1u);
    const std::string& text = notes_.messages[0].text;
    EXPECT_NE(text.find("156"), std::string::npos) << text;
    EXPECT_NE(text.find(file() + ".damaged"), std::string::npos) << text;
    // nothing changed: nothing written
    t.Save();
    EXPECT_EQ(read_bytes("database/basedata0.rec"), original);
    t.Last();
    t.Append();
    t.SetFieldValue(0, 2009004);
    t.Save();
    EXPECT_EQ(read_bytes("database/basedata0.rec").size(), 3 * draw_record_size);
    EXPECT_EQ(read_bytes("database/basedata0.rec.damaged"), original);
}

TEST_F(DrawFileCheck, AnEarlierKeptCopyIsNeverOverwritten) {
    write_bytes("database/basedata0.rec.damaged", "an earlier run's copy");
    const std::string original = draw_bytes(2009001, {1, 2, 3}) + "xyz";
    write_bytes("database/basedata0.rec", original);
    t_s_dm t;
    open(t);
    EXPECT_EQ(t.KeptOriginal(), file() + ".damaged.2");
    EXPECT_EQ(read_bytes("database/basedata0.rec.damaged"), "an earlier run's copy");
    EXPECT_EQ(read_bytes("database/basedata0.rec.damaged.2"), original);
    // The same damage seen again by a later start is not copied twice.
    t_s_dm again;
    open(again);
    EXPECT_EQ(again.KeptOriginal(), file() + ".damaged.2");
    EXPECT_FALSE(fs::exists(file() + ".damaged.3"));
}

TEST_F(DrawFileCheck, WithoutAKeptCopyADamagedFileIsNotOverwritten) {
    const std::string original = draw_bytes(2009001, {1, 2, 3}) + "xyz";
    write_bytes("database/basedata0.rec", original);
    fs::create_directories(file() + ".damaged");  // a folder where the copy would go
    fs::create_directories(file() + ".damaged.2");
    t_s_dm t;
    open(t);
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_NE(notes_.messages[0].text.find("不会覆盖"), std::string::npos) << notes_.messages[0].text;
    t.Last();
    t.Append();
    t.SetFieldValue(0, 2009002);
    EXPECT_THROW(t.Save(), io_error);
    EXPECT_EQ(read_bytes("database/basedata0.rec"), original);
}

TEST_F(DrawFileCheck, AFileChangedOnDiskSinceItWasReadIsOverwrittenOnlyWhenTheUserSaysYes) {
    write_bytes("database/basedata0.rec", draw_bytes(2009001, {1, 2, 3}));
    t_s_dm mine;
    open(mine);
    // Another program adds a draw and saves.
    t_s_dm theirs;
    open(theirs);
    theirs.Append();
    theirs.SetFieldValue(0, 2009002);
    theirs.Save();
    const std::string their_bytes = read_bytes("database/basedata0.rec");

    mine.Append();
    mine.SetFieldValue(0, 2009005);
    notes_.answer = true;
    EXPECT_TRUE(mine.Save());
    ASSERT_EQ(notes_.questions.size(), 1u);
    EXPECT_NE(notes_.questions[0].text.find("被其他程序改动过"), std::string::npos);
    t_s_dm back;
    open(back);
    EXPECT_EQ(issues(back), (std::vector<std::int32_t>{2009001, 2009005}));
    // What this table wrote itself is no change: no question the next time.
    EXPECT_TRUE(mine.Save());
    EXPECT_EQ(notes_.questions.size(), 1u);

    // No: the other program's file stands and is this table's history now;
    // the draw entered here is dropped, and nothing is written.
    write_bytes("database/basedata0.rec", their_bytes);
    mine.Append();
    mine.SetFieldValue(0, 2009007);
    notes_.answer = false;
    EXPECT_FALSE(mine.Save());
    EXPECT_EQ(notes_.questions.size(), 2u);
    EXPECT_EQ(issues(mine), (std::vector<std::int32_t>{2009001, 2009002}));
    EXPECT_EQ(read_bytes("database/basedata0.rec"), their_bytes);
    EXPECT_FALSE(mine.Damaged());
    // The file as read is this table's: the next save asks nothing.
    mine.Append();
    mine.SetFieldValue(0, 2009003);
    EXPECT_TRUE(mine.Save());
    EXPECT_EQ(notes_.questions.size(), 2u);
    open(back);
    EXPECT_EQ(issues(back), (std::vector<std::int32_t>{2009001, 2009002, 2009003}));
    EXPECT_TRUE(notes_.messages.empty());
}

TEST_F(DrawFileCheck, AFileRemovedSinceItWasReadIsNotRecreatedWithoutAsking) {
    write_bytes("database/basedata0.rec", draw_bytes(2009001, {1, 2, 3}));
    t_s_dm mine;
    open(mine);
    fs::remove(file());
    mine.Last();
    mine.Append();
    mine.SetFieldValue(0, 2009002);
    notes_.answer = false;
    EXPECT_FALSE(mine.Save());
    EXPECT_FALSE(fs::exists(file()));
    EXPECT_EQ(mine.RecordCount(), 0);
}

// 8,729 records of random bytes: before, they were read as draws with issues
// like -114944337 and sorted into the file at exit.
TEST_F(DrawFileCheck, AFileOfRandomBytesIsNotTakenForDrawsAndIsLeftAsItIs) {
    std::mt19937 random(14);
    std::string noise(8729 * draw_record_size, '\0');
    for (char& c : noise) c = static_cast<char>(random() & 0xFF);
    write_bytes("database/basedata0.rec", noise);
    const tcpstyle fc3d = digit_game("福彩3D");
    t_s_dm t;
    open(t);
    EXPECT_EQ(set_aside_foreign_draws(t, fc3d), 8729);
    EXPECT_EQ(t.RecordCount(), 0);
    EXPECT_TRUE(t.Refused());
    ASSERT_EQ(notes_.messages.size(), 1u);
    const std::string& text = notes_.messages[0].text;
    // records of no game: a damaged file, not the game table's fault
    EXPECT_NE(text.find("文件已损坏"), std::string::npos) << text;
    EXPECT_EQ(text.find("cps.typ"), std::string::npos) << text;
    EXPECT_NE(text.find(file()), std::string::npos) << text;
    // unchanged, nothing written; a draw entered is refused
    EXPECT_TRUE(t.Save());
    t.Append();
    t.SetFieldValue(0, 2009001);
    EXPECT_THROW(t.Save(), io_error);
    EXPECT_EQ(read_bytes("database/basedata0.rec"), noise);
    EXPECT_FALSE(fs::exists(file() + ".damaged"));
}

// The three histories as shipped, each read as the game another slot holds
// (a game table with games swapped): 双色球's 3,492 draws read as 福彩3D fit
// only where the first three balls are 01..09 (675 of them); 福彩3D's digits
// as 双色球 never fit (a 0, and no blue ball). Refused whole, the file left
// byte for byte, no copy made, one message naming it and the game table.
TEST_F(DrawFileCheck, AHistoryOfAnotherGameIsRefusedWholeAndLeftByteForByte) {
    const tcpstyle ssq = shipped_game(2);
    const struct {
        int shipped;
        tcpstyle read_as;
        int count;
        int foreign;
    } cases[] = {
        {2, digit_game("福彩3D"), 3492, 3492 - 675},
        {0, ssq, -1, -1},
    };
    // the table holds both games: the records are draws of the other one
    const auto table_before = game_table;
    game_table[0] = digit_game("福彩3D");
    game_table[2] = ssq;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shipped);
        notes_.messages.clear();
        fs::remove_all(path("database"));
        const std::string bytes =
            test::file_bytes(test::shipped_file("database/basedata" + std::to_string(c.shipped) + ".rec"));
        write_bytes("database/basedata0.rec", bytes);
        const int count = static_cast<int>(bytes.size() / draw_record_size);
        if (c.count >= 0) {
            ASSERT_EQ(count, c.count);
        }
        t_s_dm t;
        open(t);
        EXPECT_EQ(set_aside_foreign_draws(t, c.read_as), c.foreign >= 0 ? c.foreign : count);
        EXPECT_EQ(t.RecordCount(), 0);
        EXPECT_TRUE(t.Refused());
        EXPECT_TRUE(t.Damaged());
        ASSERT_EQ(notes_.messages.size(), 1u);
        const std::string& text = notes_.messages[0].text;
        EXPECT_NE(text.find(file()), std::string::npos) << text;
        EXPECT_NE(text.find(path("database/cps.typ")), std::string::npos) << text;
        EXPECT_NE(text.find("“" + c.read_as.name + "”"), std::string::npos) << text;
        t.Append();
        t.SetFieldValue(0, 1);
        EXPECT_THROW(t.Save(), io_error);
        EXPECT_EQ(read_bytes("database/basedata0.rec"), bytes);
        EXPECT_FALSE(fs::exists(file() + ".damaged"));
    }
    game_table = table_before;
}

// "Most" records not fitting is more than half: a file half of whose draws
// fit still gives those draws, the rest kept in the copy as before.
TEST_F(DrawFileCheck, MoreThanHalfForeignIsRefusedWholeAndFewerAreSetAside) {
    const tcpstyle fc3d = digit_game("福彩3D");
    const std::string good = draw_bytes(2009001, {1, 2, 3});
    const std::string foreign = draw_bytes(2009002, {10, 2, 3});
    const struct {
        int fitting;
        int foreign;
        bool refused;
    } cases[] = {
        {3, 1, false}, {2, 2, false}, {1, 1, false}, {1, 2, true}, {0, 1, true}, {2, 3, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.fitting) + " fit, " + std::to_string(c.foreign) + " foreign");
        fs::remove_all(path("database"));
        std::string bytes;
        for (int k = 0; k < c.foreign; ++k) bytes += foreign;
        for (int k = 0; k < c.fitting; ++k) bytes += good;
        write_bytes("database/basedata0.rec", bytes);
        t_s_dm t;
        open(t);
        EXPECT_EQ(set_aside_foreign_draws(t, fc3d), c.foreign);
        EXPECT_EQ(t.Refused(), c.refused);
        EXPECT_EQ(t.RecordCount(), c.refused ? 0 : c.fitting);
        EXPECT_EQ(fs::exists(file() + ".damaged"), !c.refused);
        EXPECT_EQ(read_bytes("database/basedata0.rec"), bytes);
        // the part read is no change: nothing written until a draw changes
        EXPECT_TRUE(t.Save());
        EXPECT_EQ(read_bytes("database/basedata0.rec"), bytes);
        if (c.refused) {
            t.Append();
            t.SetFieldValue(0, 1);
            EXPECT_THROW(t.Save(), io_error);
            EXPECT_EQ(read_bytes("database/basedata0.rec"), bytes);
        } else {
            // a draw added: the draws that fit and it are written
            t.Last();
            t.Append();
            t.SetFieldValue(0, 2009002);
            for (int f = 1; f <= 3; ++f) t.SetFieldValue(f, f);
            EXPECT_TRUE(t.Save());
            std::string kept;
            for (int k = 0; k < c.fitting; ++k) kept += good;
            EXPECT_EQ(read_bytes("database/basedata0.rec").substr(0, kept.size()), kept);
            EXPECT_EQ(read_bytes("database/basedata0.rec").size(), kept.size() + draw_record_size);
        }
    }
}

TEST_F(DrawFileCheck, OnlyTheDrawsThatCannotBelongToTheGameAreSetAside) {
    const tcpstyle ssq = shipped_game(2);
    struct {
        std::int32_t issue;
        std::vector<std::int32_t> numbers;
        bool fits;
    } cases[] = {
        {2003001, {10, 11, 12, 13, 26, 28, 11}, true},
        {2003002, {1, 2, 3, 4, 5, 33, 16}, true},
        {forecast_issue, {0, 0, 0, 0, 0, 0, 0}, true},  // the forecast row holds the user's guess
        {2003003, {1, 0, 1, 1, 1, 2, 1}, false},         // 0 is no number of this game
        {2003004, {1, 2, 3, 4, 5, 34, 1}, false},
        {2003005, {1, 2, 3, 4, 5, 6, 17}, false},
        {2003006, {1, 2, 3, 4, 5, 6, 0}, false},
        {-114944337, {1, 2, 3, 4, 5, 6, 7}, false},
        {0, {1, 2, 3, 4, 5, 6, 7}, false},
        {1000000000, {1, 2, 3, 4, 5, 6, 7}, false},
        // more good draws than foreign ones: the file is this game's
        {2003007, {1, 2, 3, 4, 5, 6, 1}, true},
        {2003008, {7, 8, 9, 10, 11, 12, 2}, true},
        {2003009, {20, 21, 22, 30, 32, 33, 3}, true},
        {2003010, {1, 3, 5, 7, 9, 11, 4}, true},
        {2003011, {2, 4, 6, 8, 10, 12, 5}, true},
    };
    std::string bytes;
    std::vector<std::int32_t> kept;
    for (const auto& c : cases) {
        draw_record r;
        r.fields[0] = c.issue;
        for (std::size_t i = 0; i < c.numbers.size(); ++i) r.fields[i + 1] = c.numbers[i];
        EXPECT_EQ(draw_fits_game(r, ssq), c.fits) << c.issue;
        bytes += draw_bytes(c.issue, c.numbers);
        if (c.fits) kept.push_back(c.issue);
    }
    write_bytes("database/basedata0.rec", bytes);
    t_s_dm t;
    open(t);
    EXPECT_EQ(set_aside_foreign_draws(t, ssq), 7);
    EXPECT_EQ(issues(t), kept);
    EXPECT_EQ(t.Record(1).fields[7], 11);
    EXPECT_EQ(read_bytes("database/basedata0.rec.damaged"), bytes);
}

// The draw time is text: a NUL or a byte GBK has not in its declared length is
// a damaged record, set aside with the others.
TEST_F(DrawFileCheck, ADrawTimeThatIsNotTextIsNoDrawOfTheGame) {
    const tcpstyle fc3d = digit_game("福彩3D");
    struct {
        std::string time;  // the bytes within the text's length
        bool fits;
    } cases[] = {
        {"2009-01-01", true},
        {"", true},
        {"\xB6\xFE\xC1\xE3", true},  // "二零" in GBK
        {std::string("2009\0" "01-01", 10), false},
        {"2009\x01", false},
        {"2009\x7F", false},
        {"\xFF\xFF", false},
        {"2009\xB6", false},  // a lead byte without its trail byte
        // more good draws than damaged ones: the file is this game's
        {"2009-01-09", true},
        {"2009-01-10", true},
        {"2009-01-11", true},
    };
    std::string bytes;
    std::vector<std::int32_t> kept;
    std::int32_t issue = 2009000;
    for (const auto& c : cases) {
        draw_record r;
        r.fields[0] = ++issue;
        r.fields[1] = 1;
        r.fields[2] = 2;
        r.fields[3] = 3;
        r.text.length = static_cast<std::uint8_t>(c.time.size());
        std::copy(c.time.begin(), c.time.end(), r.text.bytes.begin());
        EXPECT_EQ(draw_fits_game(r, fc3d), c.fits) << issue;
        std::string record(draw_record_size, '\0');
        encode_draw_record(r, record.data());
        bytes += record;
        if (c.fits) kept.push_back(issue);
    }
    write_bytes("database/basedata0.rec", bytes);
    t_s_dm t;
    open(t);
    EXPECT_EQ(set_aside_foreign_draws(t, fc3d), 5);
    EXPECT_EQ(issues(t), kept);
    EXPECT_EQ(read_bytes("database/basedata0.rec.damaged"), bytes);
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_NE(notes_.messages[0].text.find(path("database/basedata0.rec")), std::string::npos);
}

TEST_F(DrawFileCheck, TheShippedHistoriesFitTheirGamesAndAreLeftAlone) {
    const std::string games = test::file_bytes(test::shipped_file("database/cps.typ"));
    for (int k = 0; k < 3; ++k) {
        const tcpstyle g = decode_game_record(games.data() + 162 * k);
        t_s_dm t;
        t.SetFileName(test::shipped_file("database/basedata" + std::to_string(k) + ".rec"));
        ASSERT_TRUE(t.Open());
        const std::int32_t count = t.RecordCount();
        EXPECT_EQ(set_aside_foreign_draws(t, g), 0) << g.name;
        EXPECT_EQ(t.RecordCount(), count);
        EXPECT_TRUE(t.KeptOriginal().empty());
    }
    EXPECT_TRUE(notes_.messages.empty());
}
