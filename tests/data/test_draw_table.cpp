#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "data/draw_table.h"
#include "platform/errors.h"
#include "platform/text_codec.h"
#include "support/test_support.h"

using namespace luvaro;

namespace {

std::int32_t le32_at(const std::string& bytes, std::size_t off) {
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= std::uint32_t(static_cast<unsigned char>(bytes[off + i])) << (8 * i);
    return static_cast<std::int32_t>(u);
}

// Appends one record per issue; field 1 tags the record with its position.
void fill(t_s_dm& t, std::initializer_list<std::int32_t> issues) {
    int tag = 1;
    for (std::int32_t issue : issues) {
        t.Append();
        t.SetFieldValue(0, issue);
        t.SetFieldValue(1, tag++);
    }
}

std::vector<std::int32_t> column(const t_s_dm& t, int field) {
    std::vector<std::int32_t> out;
    for (std::int32_t r = 1; r <= t.RecordCount(); ++r) out.push_back(t.Record(r).fields[static_cast<std::size_t>(field)]);
    return out;
}

}  // namespace

class DrawTable : public test::program_folder_test {};

TEST_F(DrawTable, ThreeRecordFileHasTheStoredLayout) {
    t_s_dm t;
    t.SetFileName(path("database/basedata0.rec"));
    std::filesystem::create_directories(path("database"));
    for (int k = 0; k < 3; ++k) {
        t.Append();
        for (int i = 0; i <= 50; ++i) t.SetFieldValue(i, 1000 * (k + 1) + i);
        t.SetText(k == 1 ? "1年" : "");
    }
    t.SetFieldValue(50, -2);  // sign must survive little-endian storage
    t.Save();

    const std::string bytes = read_bytes("database/basedata0.rec");
    ASSERT_EQ(bytes.size(), 744u);
    for (int k = 0; k < 3; ++k)
        for (int i = 0; i < 50; ++i) EXPECT_EQ(le32_at(bytes, 248 * k + 4 * i), 1000 * (k + 1) + i);
    EXPECT_EQ(bytes.substr(248 * 2 + 200, 4), std::string("\xFE\xFF\xFF\xFF", 4));
    EXPECT_EQ(bytes[248 + 204], 3);  // "1年" is 3 GBK bytes
    EXPECT_EQ(bytes.substr(248 + 205, 3), "1\xC4\xEA");
    EXPECT_EQ(bytes[204], 0);

    t_s_dm back;
    back.SetFileName(path("database/basedata0.rec"));
    ASSERT_TRUE(back.Open());
    EXPECT_EQ(back.RecordCount(), 3);
    EXPECT_EQ(back.RecNo(), 3);
    back.SetRecNo(2);
    EXPECT_EQ(back.GetText(), "1年");
    EXPECT_EQ(back.FieldValue(7), 2007);
}

TEST_F(DrawTable, MovesAndFlags) {
    t_s_dm t;
    fill(t, {1, 2, 3, 4, 5, 6, 7});

    t.SetRecNo(5);  // two records before the end
    EXPECT_EQ(t.MoveBy(5), 2);
    EXPECT_EQ(t.RecNo(), 7);
    EXPECT_TRUE(t.Eof());
    EXPECT_FALSE(t.Bof());

    t.SetRecNo(3);
    EXPECT_EQ(t.MoveBy(-10), -2);
    EXPECT_EQ(t.RecNo(), 1);
    EXPECT_TRUE(t.Bof());
    EXPECT_FALSE(t.Eof());

    EXPECT_EQ(t.MoveBy(3), 3);
    EXPECT_EQ(t.RecNo(), 4);
    EXPECT_FALSE(t.Bof() || t.Eof());

    t.Last();
    t.Next();  // at the end: flag only, no move
    EXPECT_EQ(t.RecNo(), 7);
    EXPECT_TRUE(t.Eof());
    t.First();
    t.Prior();
    EXPECT_EQ(t.RecNo(), 1);
    EXPECT_TRUE(t.Bof());

    t.SetRecNo(0);  // invalid targets change nothing
    t.SetRecNo(8);
    EXPECT_EQ(t.RecNo(), 1);
    EXPECT_TRUE(t.Bof());
}

TEST_F(DrawTable, ForwardWalkVisitsEveryRecordOnce) {
    t_s_dm t;
    fill(t, {10, 20, 30});
    std::vector<std::int32_t> seen;
    for (t.First(); !t.Eof(); t.Next()) seen.push_back(t.FieldValue(0));
    EXPECT_EQ(seen, (std::vector<std::int32_t>{10, 20, 30}));
    seen.clear();
    for (t.Last(); !t.Bof(); t.Prior()) seen.push_back(t.FieldValue(0));
    EXPECT_EQ(seen, (std::vector<std::int32_t>{30, 20, 10}));
}

TEST_F(DrawTable, EmptyTableWalksVisitNothing) {
    t_s_dm t;
    t.First();
    EXPECT_EQ(t.RecNo(), 0);
    EXPECT_TRUE(t.Eof());
    t.Last();
    EXPECT_EQ(t.RecNo(), 0);
    EXPECT_TRUE(t.Bof());

    t_s_dm target;
    fill(target, {5});
    t.CopyTo(target);
    EXPECT_TRUE(target.IsEmpty());
}

TEST_F(DrawTable, MovesOnAnEmptyTableKeepTheCursorAtZero) {
    t_s_dm t;
    EXPECT_EQ(t.MoveBy(-1), 0);
    EXPECT_EQ(t.RecNo(), 0);
    EXPECT_TRUE(t.Bof());
    EXPECT_EQ(t.MoveBy(3), 0);
    EXPECT_EQ(t.RecNo(), 0);
    EXPECT_TRUE(t.Eof());
    EXPECT_FALSE(t.Bof());
    // target 0 + 0 is not above the count: the begin flag, not the end flag
    EXPECT_EQ(t.MoveBy(0), 0);
    EXPECT_EQ(t.RecNo(), 0);
    EXPECT_TRUE(t.Bof());
    EXPECT_FALSE(t.Eof());
}

TEST_F(DrawTable, OpenOfAnEmptyFileEmptiesATableThatHeldRecords) {
    write_bytes("empty.rec", "");
    t_s_dm t;
    fill(t, {1, 2, 3});
    t.SetRecNo(2);
    t.SetFileName(path("empty.rec"));
    ASSERT_TRUE(t.Open());
    EXPECT_EQ(t.RecordCount(), 0);
    EXPECT_EQ(t.RecNo(), 0);
    t.First();
    EXPECT_TRUE(t.Eof());
}

TEST_F(DrawTable, ResetFlagsDependOnWhetherTheTableWasEmpty) {
    t_s_dm t;
    fill(t, {1, 2});
    t.Reset();
    EXPECT_TRUE(t.IsEmpty());
    EXPECT_FALSE(t.Bof());
    EXPECT_FALSE(t.Eof());
    t.Reset();
    EXPECT_TRUE(t.Bof());
    EXPECT_TRUE(t.Eof());
    EXPECT_EQ(t.State(), t_s_dm::table_state::browse);
}

TEST_F(DrawTable, SetRecordCountZeroEmptiesTheTable) {
    t_s_dm t;
    fill(t, {1, 2, 3});
    t.SetRecordCount(0);
    EXPECT_EQ(t.RecordCount(), 0);
    EXPECT_EQ(t.RecNo(), 0);

    fill(t, {1, 2, 3, 4});
    t.SetRecNo(4);
    t.SetRecordCount(2);  // cuts below the cursor: the cursor follows
    EXPECT_EQ(t.RecNo(), 2);
}

TEST_F(DrawTable, DeleteFirstOfThreeKeepsTheFollowingRecordsWhole) {
    t_s_dm t;
    fill(t, {100, 200, 300});
    t.SetRecNo(2);
    for (int i = 2; i <= 50; ++i) t.SetFieldValue(i, 7 * i);
    t.SetText("第二条");
    t.First();
    t.Delete(false);
    ASSERT_EQ(t.RecordCount(), 2);
    EXPECT_EQ(t.RecNo(), 1);
    EXPECT_EQ(t.FieldValue(0), 200);
    for (int i = 2; i <= 50; ++i) EXPECT_EQ(t.FieldValue(i), 7 * i);
    EXPECT_EQ(t.GetText(), "第二条");
    t.Next();
    EXPECT_EQ(t.FieldValue(0), 300);
}

TEST_F(DrawTable, DeleteAtTheEndAndOfTheLastRecord) {
    t_s_dm t;
    fill(t, {1, 2});
    t.Last();
    t.Delete(false);
    EXPECT_EQ(t.RecordCount(), 1);
    EXPECT_EQ(t.RecNo(), 1);
    t.Delete(false);
    EXPECT_EQ(t.RecordCount(), 0);
    EXPECT_EQ(t.RecNo(), 0);
    EXPECT_TRUE(t.Bof() && t.Eof());
    t.Delete(false);  // empty: nothing happens
    EXPECT_EQ(t.RecordCount(), 0);
}

TEST_F(DrawTable, BrowseStateRefusesFieldChangesWithAMessage) {
    t_s_dm t;
    fill(t, {5});
    t.SetFileName(path("x.rec"));
    t.Save();  // browse state
    t.SetFieldValue(0, 99);
    EXPECT_EQ(t.FieldValue(0), 5);
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text, "现在不是修改状态，不能修改字段值");
    t.Edit();
    t.SetFieldValue(0, 99);
    EXPECT_EQ(t.FieldValue(0), 99);
}

TEST_F(DrawTable, FieldIndexAboveFiftyIsARangeError) {
    t_s_dm t;
    fill(t, {1});
    EXPECT_THROW(t.FieldValue(51), range_error);
    EXPECT_THROW(t.SetFieldValue(51, 1), range_error);
    EXPECT_THROW(t.FieldValue(-1), range_error);
    EXPECT_NO_THROW(t.FieldValue(50));
}

TEST_F(DrawTable, KeySearch) {
    t_s_dm t;
    fill(t, {10, 20, 30, 40, 50});
    t.SetRecNo(1);
    t.SetKey();
    t.SetFieldValue(0, 40);
    EXPECT_EQ(t.FieldValue(0), 10);  // the key was set, not the record
    EXPECT_TRUE(t.GotoKey());
    EXPECT_EQ(t.RecNo(), 4);
    EXPECT_EQ(t.State(), t_s_dm::table_state::search);

    t.SetFieldValue(0, 35);
    EXPECT_FALSE(t.GotoKey());
    EXPECT_EQ(t.RecNo(), 4);

    // still in search state: this sets the key, the record keeps its issue
    t.SetFieldValue(0, 999);
    EXPECT_EQ(t.FieldValue(0), 40);

    t.Edit();
    EXPECT_FALSE(t.GotoKey());  // outside the search state
}

TEST_F(DrawTable, KeySearchOnAnUnsortedTableMayMiss) {
    t_s_dm t;
    fill(t, {50, 40, 30, 20, 10});
    t.SetKey();
    t.SetFieldValue(0, 10);
    EXPECT_FALSE(t.GotoKey());
}

TEST_F(DrawTable, SaveSortsAscendingAndKeepsEqualIssuesInOrder) {
    t_s_dm t;
    t.SetFileName(path("s.rec"));
    fill(t, {30, 20, 20, 10, 20});  // tags 1..5
    t.Save();
    EXPECT_EQ(column(t, 0), (std::vector<std::int32_t>{10, 20, 20, 20, 30}));
    EXPECT_EQ(column(t, 1), (std::vector<std::int32_t>{4, 2, 3, 5, 1}));
    EXPECT_EQ(t.State(), t_s_dm::table_state::browse);

    t_s_dm back;
    back.SetFileName(path("s.rec"));
    ASSERT_TRUE(back.Open());
    EXPECT_EQ(column(back, 1), (std::vector<std::int32_t>{4, 2, 3, 5, 1}));
}

TEST_F(DrawTable, CapacityGrowsAndShrinksInStepsOfAThousand) {
    t_s_dm t;
    for (int i = 1; i < 1000; ++i) t.Append();
    EXPECT_EQ(t.Capacity(), 1000);
    t.Append();  // the 1000th record
    EXPECT_EQ(t.Capacity(), 2000);
    for (int i = 0; i < 500; ++i) t.Append();
    t.SetRecNo(1);
    for (int i = 0; i < 500; ++i) t.Delete(false);  // count 1000 is not below 2000 - 1000
    EXPECT_EQ(t.RecordCount(), 1000);
    EXPECT_EQ(t.Capacity(), 2000);
    t.Delete(false);  // 999 is
    EXPECT_EQ(t.Capacity(), 1000);
    EXPECT_EQ(t.RecNo(), 1);
}

TEST_F(DrawTable, AppendStartsFromAZeroRecord) {
    t_s_dm t;
    fill(t, {7, 8});
    t.SetText("旧");
    t.Last();
    t.Delete(false);
    t.Clear(false);
    t.Append();
    for (int i = 0; i <= 50; ++i) EXPECT_EQ(t.FieldValue(i), 0) << i;
    EXPECT_EQ(t.GetText(), "");
}

TEST_F(DrawTable, OpenCreatesAMissingFileEmpty) {
    t_s_dm t;
    t.SetFileName(path("new.rec"));
    ASSERT_TRUE(t.Open());
    EXPECT_TRUE(std::filesystem::exists(path("new.rec")));
    EXPECT_EQ(t.RecordCount(), 0);
    EXPECT_EQ(t.RecNo(), 0);

    t.SetFileName(path("no/such/folder/x.rec"));
    EXPECT_FALSE(t.Open());
}

TEST_F(DrawTable, OpenKeepsWholeRecordsAndReportsTrailingBytes) {
    std::string bytes(248 * 2 + 100, '\0');
    bytes[0] = 1;
    bytes[248] = 2;
    write_bytes("short.rec", bytes);
    t_s_dm t;
    t.SetFileName(path("short.rec"));
    ASSERT_TRUE(t.Open());
    EXPECT_EQ(t.RecordCount(), 2);
    EXPECT_EQ(column(t, 0), (std::vector<std::int32_t>{1, 2}));
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_NE(notes_.messages[0].text.find("100"), std::string::npos);
}

TEST_F(DrawTable, FailedSaveRaisesAndKeepsTheTable) {
    std::filesystem::create_directory(path("taken.rec"));
    t_s_dm t;
    t.SetFileName(path("taken.rec"));
    fill(t, {2, 1});
    EXPECT_THROW(t.Save(), io_error);
    EXPECT_EQ(column(t, 0), (std::vector<std::int32_t>{1, 2}));  // sorted in memory
}

TEST_F(DrawTable, DrawTextIsCutToFortyBytesOnACharacterBoundary) {
    t_s_dm t;
    t.Append();
    std::string long_text = "x";
    for (int i = 0; i < 25; ++i) long_text += "日";
    t.SetText(long_text);
    EXPECT_EQ(t.GetShortText().length, 39);  // "x" and 19 characters
    short_text too_long;
    too_long.length = 200;
    t.SetShortText(too_long);
    EXPECT_EQ(t.GetShortText().length, 40);
}

TEST_F(DrawTable, CopyToCopiesRecordsAndKeepsTheSourceCursor) {
    t_s_dm src;
    fill(src, {1, 2, 3});
    src.SetText("三");
    src.SetRecNo(2);
    t_s_dm dst;
    fill(dst, {9, 9, 9, 9});
    src.CopyTo(dst);
    EXPECT_EQ(column(dst, 0), (std::vector<std::int32_t>{1, 2, 3}));
    dst.Last();
    EXPECT_EQ(dst.GetText(), "三");
    EXPECT_EQ(src.RecNo(), 2);
}

TEST_F(DrawTable, CursorGuardRestoresOnEveryPath) {
    t_s_dm t;
    fill(t, {1, 2, 3, 4});
    t.SetRecNo(3);
    try {
        cursor_guard keep(t);
        t.First();
        throw range_error("x");
    } catch (const range_error&) {
    }
    EXPECT_EQ(t.RecNo(), 3);
}

// What a cache of the first records asks: the lowest record changed since a
// stamp. A record appended and rewritten after them, then removed, never
// reaches below it; every change to the records before does.
TEST_F(DrawTable, FirstChangedSinceFindsTheLowestRecordChanged) {
    t_s_dm t;
    t.SetFileName(path("c.rec"));
    fill(t, {1, 2, 3, 4, 5});
    const std::uint64_t built = t_s_dm::ChangeStamp();
    EXPECT_EQ(t.FirstChangedSince(1, built), INT32_MAX);

    // a candidate record after the history, written and dropped many times
    for (int k = 0; k < 20; ++k) {
        t.Append();
        t.SetFieldValue(1, k);
        t.SetRecordCount(5);
    }
    EXPECT_EQ(t.FirstChangedSince(1, built), 6);
    EXPECT_EQ(t.FirstChangedSince(30, built), 6);  // appending makes the new record, all its fields

    // a write to record 3, then more at the end: 3 is the lowest
    t.SetRecNo(3);
    t.Edit();
    t.SetFieldValue(1, 77);
    const std::uint64_t after_three = t_s_dm::ChangeStamp();
    t.Append();
    t.SetFieldValue(1, 1);
    EXPECT_EQ(t.FirstChangedSince(1, built), 3);
    EXPECT_EQ(t.FirstChangedSince(2, built), 6);  // field 2 of record 3 was not written
    EXPECT_EQ(t.FirstChangedSince(1, after_three), 6);
    t.SetRecordCount(5);

    // more rising marks than a field keeps: the answer may come out lower,
    // never higher
    t_s_dm wide;
    fill(wide, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    const std::uint64_t start = t_s_dm::ChangeStamp();
    std::vector<std::uint64_t> before_write;
    for (std::int32_t r = 1; r <= 12; ++r) {
        before_write.push_back(t_s_dm::ChangeStamp());
        wide.SetRecNo(r);
        wide.SetFieldValue(5, r);
    }
    for (std::int32_t r = 1; r <= 12; ++r)
        EXPECT_LE(wide.FirstChangedSince(5, before_write[static_cast<std::size_t>(r - 1)]), r);
    EXPECT_EQ(wide.FirstChangedSince(5, before_write.back()), 12);
    EXPECT_EQ(wide.FirstChangedSince(5, start), 1);

    // a record removed in the middle moves the ones after it; sorting and
    // copying may move any
    std::uint64_t before = t_s_dm::ChangeStamp();
    t.SetRecNo(4);
    t.Delete(false);
    EXPECT_EQ(t.FirstChangedSince(0, before), 4);
    before = t_s_dm::ChangeStamp();
    t.Save();
    EXPECT_EQ(t.FirstChangedSince(0, before), 1);
    before = t_s_dm::ChangeStamp();
    t_s_dm copy = t;
    EXPECT_EQ(copy.FirstChangedSince(0, before), 1);
    EXPECT_EQ(t.FirstChangedSince(0, before), INT32_MAX);
}

namespace {

// Twelve records by hand: issue 100+k in field 0, k*10+f in field f, text 'a'+k.
std::string twelve_record_file() {
    std::string bytes(248 * 12, '\0');
    for (int k = 0; k < 12; ++k) {
        const std::size_t at = 248 * static_cast<std::size_t>(k);
        bytes[at] = static_cast<char>(100 + k);
        for (int f = 1; f <= 50; ++f) bytes[at + 4 * static_cast<std::size_t>(f)] = static_cast<char>(k * 10 + f);
        bytes[at + 204] = 1;
        bytes[at + 205] = static_cast<char>('a' + k);
    }
    return bytes;
}

}  // namespace

TEST_F(DrawTable, OpenCountsAsAChangeOfEveryFieldFromRecordOneAndLaterEditsAreLoggedAndSaved) {
    write_bytes("h.rec", twelve_record_file());
    t_s_dm t;
    t.SetFileName(path("h.rec"));
    fill(t, {1, 2, 3});  // what the table held before: replaced from record 1
    const std::uint64_t before = t_s_dm::ChangeStamp();
    std::vector<std::uint64_t> stamps_before;
    for (int f = 0; f <= 50; ++f) stamps_before.push_back(t.FieldStamp(f));
    ASSERT_TRUE(t.Open());
    ASSERT_EQ(t.RecordCount(), 12);
    EXPECT_EQ(t.RecNo(), 12);
    EXPECT_EQ(t.Record(7).fields[3], 63);
    EXPECT_EQ(t.Record(12).text.view(), "l");
    for (int f = 0; f <= 50; ++f) {
        EXPECT_EQ(t.FirstChangedSince(f, before), 1) << f;
        EXPECT_NE(t.FieldStamp(f), stamps_before[static_cast<std::size_t>(f)]) << f;
    }

    // nothing pending after the load; later edits are logged from their record
    const std::uint64_t loaded = t_s_dm::ChangeStamp();
    for (int f = 0; f <= 50; ++f) EXPECT_EQ(t.FirstChangedSince(f, loaded), INT32_MAX) << f;
    const std::uint64_t field3 = t.FieldStamp(3);
    t.SetRecNo(7);
    t.Edit();
    t.SetFieldValue(3, -5);
    EXPECT_EQ(t.FirstChangedSince(3, loaded), 7);
    EXPECT_EQ(t.FirstChangedSince(4, loaded), INT32_MAX);
    EXPECT_NE(t.FieldStamp(3), field3);
    t.Append();
    t.SetFieldValue(0, 50);
    EXPECT_EQ(t.FirstChangedSince(3, loaded), 7);
    EXPECT_EQ(t.FirstChangedSince(0, loaded), 13);
    EXPECT_EQ(t.FirstChangedSince(9, loaded), 13);
    t.Save();

    t_s_dm back;
    back.SetFileName(path("h.rec"));
    ASSERT_TRUE(back.Open());
    ASSERT_EQ(back.RecordCount(), 13);
    EXPECT_EQ(back.Record(1).fields[0], 50);  // sorted by issue on save
    EXPECT_EQ(back.Record(8).fields[3], -5);
    EXPECT_EQ(back.Record(8).fields[4], 64);
}

TEST_F(DrawTable, AppendRecordsActsAsAppendingAndWritingEachRecord) {
    t_s_dm t;
    fill(t, {1, 2});
    const std::uint64_t before = t_s_dm::ChangeStamp();
    t.AppendRecords({});
    EXPECT_EQ(t.RecordCount(), 2);
    for (int f = 0; f <= 50; ++f) EXPECT_EQ(t.FirstChangedSince(f, before), INT32_MAX);

    std::vector<draw_record> more(1500);
    for (std::size_t k = 0; k < more.size(); ++k) more[k].fields[0] = static_cast<std::int32_t>(k + 10);
    more.back().fields[50] = 9;
    more.back().text.length = 200;  // a length that cannot be stored: cut to 40
    t.SetRecNo(1);
    t.AppendRecords(more);
    EXPECT_EQ(t.RecordCount(), 1502);
    EXPECT_EQ(t.Capacity(), 2000);
    EXPECT_EQ(t.RecNo(), 1502);
    EXPECT_EQ(t.State(), t_s_dm::table_state::edit);
    EXPECT_FALSE(t.Eof());
    EXPECT_EQ(t.FieldValue(50), 9);
    EXPECT_EQ(t.GetShortText().length, 40);
    EXPECT_EQ(t.Record(2).fields[0], 2);
    EXPECT_EQ(t.Record(3).fields[0], 10);
    for (int f = 0; f <= 50; ++f) EXPECT_EQ(t.FirstChangedSince(f, before), 3) << f;
    t.SetFieldValue(1, 4);  // still in edit state, on the last record
    EXPECT_EQ(t.Record(1502).fields[1], 4);
}

// What differs from the file as last read or written, by issue: added,
// changed and deleted draws; nothing once a save got through.
TEST_F(DrawTable, TheDrawsNotSavedAreNamedByIssue) {
    t_s_dm t;
    t.SetFileName(path("u.rec"));
    fill(t, {101, 102, 103});
    EXPECT_EQ(t.UnsavedDrawsText(),
              "未能保存的开奖：新加第101期、第102期、第103期。它们只在本程序中，没有保存成功就退出本程序会丢失。");
    ASSERT_TRUE(t.Save());
    EXPECT_EQ(t.UnsavedDrawsText(), "");
    t.SetRecNo(2);
    t.Edit();
    t.SetFieldValue(2, 9);  // 102 changed
    t.SetRecNo(1);
    t.Delete(false);  // 101 gone
    fill(t, {105, 104});
    EXPECT_EQ(t.UnsavedDrawsText(),
              "未能保存的开奖：新加第104期、第105期；改动第102期；删除第101期。它们只在本程序中，没有保存成功就退出本程序会丢失。");
    // eleven added: ten named and the count
    t_s_dm many;
    many.SetFileName(path("m.rec"));
    fill(many, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
    EXPECT_NE(many.UnsavedDrawsText().find("第10期等共11期。"), std::string::npos) << many.UnsavedDrawsText();
    EXPECT_EQ(many.UnsavedDrawsText().find("第11期"), std::string::npos);
}

// The same failed save is told once, until a save gets through.
TEST_F(DrawTable, AFailedSaveIsToldOnceUntilASaveGetsThrough) {
    t_s_dm t;
    t.SetFileName(path("f.rec"));
    EXPECT_FALSE(t.FailureTold("磁盘空间不足"));
    EXPECT_TRUE(t.FailureTold("磁盘空间不足"));
    EXPECT_FALSE(t.FailureTold("另一个原因"));
    fill(t, {1});
    ASSERT_TRUE(t.Save());
    EXPECT_FALSE(t.FailureTold("另一个原因"));
}

// A save of the draws as read writes nothing and asks nothing, though another
// program added a draw meanwhile; a draw of this run is written after the
// question, which names the draws of each side.
TEST_F(DrawTable, ASaveOfTheDrawsAsReadWritesNothingAndAsksNothing) {
    t_s_dm mine;
    mine.SetFileName(path("k.rec"));
    fill(mine, {1, 2});
    ASSERT_TRUE(mine.Save());
    t_s_dm t;
    t.SetFileName(path("k.rec"));
    ASSERT_TRUE(t.Open());
    EXPECT_FALSE(t.Changed());
    // theirs: draw 3, as another program appends it
    t_s_dm other;
    other.SetFileName(path("o.rec"));
    fill(other, {3});
    ASSERT_TRUE(other.Save());
    const std::string theirs = read_bytes("k.rec") + read_bytes("o.rec");
    write_bytes("k.rec", theirs);
    notes_.answer = true;
    EXPECT_TRUE(t.Save());
    EXPECT_TRUE(notes_.questions.empty());
    EXPECT_EQ(read_bytes("k.rec"), theirs);

    t.Last();
    t.Append();
    t.SetFieldValue(0, 4);
    EXPECT_TRUE(t.Changed());
    EXPECT_TRUE(t.Save());
    ASSERT_EQ(notes_.questions.size(), 1u);
    const std::string& q = notes_.questions[0].text;
    EXPECT_NE(q.find("其他程序：新加第3期"), std::string::npos) << q;
    EXPECT_NE(q.find("本程序：新加第4期"), std::string::npos) << q;
    EXPECT_EQ(read_bytes("k.rec").size(), 3 * draw_record_size);
    EXPECT_FALSE(t.Changed());
    // the draws put back as read: nothing to write again
    t.SetRecNo(3);
    t.Delete(false);
    EXPECT_TRUE(t.Changed());
    t.Append();
    t.SetFieldValue(0, 4);
    EXPECT_FALSE(t.Changed());
}

// A draw corrected in place keeps the file's size: it must still count as a
// change and reach the file, its numbers and its draw-time text alike.
TEST_F(DrawTable, ADrawEditedInPlaceIsAChangeAndIsSavedAndReadBack) {
    t_s_dm mine;
    mine.SetFileName(path("e.rec"));
    fill(mine, {2026001, 2026002, 2026003});
    ASSERT_TRUE(mine.Save());
    const std::string as_saved = read_bytes("e.rec");

    struct edit_case {
        const char* what;
        std::function<void(t_s_dm&)> edit;
        std::function<void(const t_s_dm&)> check;
    };
    const edit_case cases[] = {
        {"a number", [](t_s_dm& t) { t.SetFieldValue(3, 7); },
         [](const t_s_dm& t) { EXPECT_EQ(t.Record(2).fields[3], 7); }},
        {"the draw-time text", [](t_s_dm& t) { t.SetText("改过"); },
         [](const t_s_dm& t) { EXPECT_EQ(t.Record(2).text.view(), utf8_to_gbk("改过")); }},
    };
    for (const edit_case& c : cases) {
        SCOPED_TRACE(c.what);
        write_bytes("e.rec", as_saved);
        t_s_dm t;
        t.SetFileName(path("e.rec"));
        ASSERT_TRUE(t.Open());
        ASSERT_FALSE(t.Changed());
        t.SetRecNo(2);
        t.Edit();
        c.edit(t);
        EXPECT_TRUE(t.Changed());
        ASSERT_TRUE(t.Save());
        EXPECT_FALSE(t.Changed());
        EXPECT_EQ(read_bytes("e.rec").size(), as_saved.size());
        EXPECT_NE(read_bytes("e.rec"), as_saved);

        t_s_dm back;
        back.SetFileName(path("e.rec"));
        ASSERT_TRUE(back.Open());
        ASSERT_EQ(back.RecordCount(), 3);
        c.check(back);
        EXPECT_EQ(back.Record(1).fields[1], 1);
        EXPECT_EQ(back.Record(3).fields[1], 3);
    }
}
