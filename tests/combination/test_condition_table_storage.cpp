// The condition tables allocate their rows on the first write: a table read
// before that and one read after must answer alike.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "combination/combination_globals.h"
#include "combination/condition_tables_edit.h"
#include "combination/condition_tables.h"
#include "platform/errors.h"

namespace luvaro {
namespace {

// The table must answer as if it were full of empty rows, without creating any. Indexes 1, 500 and
// 1000 take the first, a middle and the last row, since rows are numbered from 1.
TEST(condition_table_storage, a_fresh_table_reads_empty_rows_without_allocating) {
    const auto t = std::make_unique<tselfzb>();
    const tselfzb& c = *t;
    EXPECT_EQ(c.count, 0);
    for (std::int32_t i : {1, 500, 1000}) {
        EXPECT_TRUE(c.row(i).name.empty()) << i;
        EXPECT_EQ(c.row(i).value_count, 0) << i;
        EXPECT_EQ(c.row(i).values[0], 0) << i;
        EXPECT_EQ(c.row(i).values[2000], 0) << i;
        EXPECT_TRUE(c.row(i).allowed().empty()) << i;
    }
    EXPECT_FALSE(c.allocated());
    // The bounds hold even with no storage behind the table: 0 and 1001 lie just outside the valid
    // rows. The allocated() check that follows shows that a refused access allocates nothing
    // either.
    EXPECT_THROW((void)c.row(0), range_error);
    EXPECT_THROW((void)c.row(1001), range_error);
    EXPECT_FALSE(c.allocated());
}

TEST(condition_table_storage, rows_written_after_reads_keep_their_values_and_others_stay_fresh) {
    auto t = std::make_unique<number_group_table>();
    EXPECT_EQ(t->row(2).number_count, 0);  // a read before the first write
    const std::array<std::uint8_t, 3> numbers{4, 7, 9};
    const std::array<std::int32_t, 2> hits{1, 3};
    // The two rows carry opposite flags: row 1 is tolerant, row 2 counts once. That difference
    // lets the later checks tell which row they are reading, also after the deletion.
    ASSERT_TRUE(append_group_condition(*t, {numbers, true, false, hits}));
    ASSERT_TRUE(append_group_condition(*t, {numbers, false, true, hits}));
    ASSERT_TRUE(t->allocated());
    EXPECT_EQ(t->count, 2);
    const number_group_table& c = *t;
    ASSERT_EQ(c.row(2).listed().size(), 3U);
    EXPECT_EQ(c.row(2).listed()[2], 9);
    EXPECT_EQ(c.row(2).count_once, 1);
    EXPECT_EQ(c.row(1).tolerant, 1);
    ASSERT_EQ(c.row(1).allowed().size(), 2U);
    EXPECT_EQ(c.row(1).allowed()[1], 3);
    // Row 3 was never appended and row 600 is the last one, so both must still read as zero
    // although the storage now exists.
    EXPECT_EQ(c.row(3).number_count, 0);
    EXPECT_EQ(c.row(600).hits[2000], 0);
    // Deleting row 1 moves row 2 down, so row 1 now shows count_once as 1, where the deleted row
    // had 0.
    delete_condition_row(*t, 1);
    EXPECT_EQ(t->count, 1);
    EXPECT_EQ(c.row(1).count_once, 1);
}

TEST(condition_table_storage, clearing_the_group_tables_works_before_and_after_their_first_row) {
    reset_combination_globals();
    clear_number_group_conds();
    clear_tail_group_conds();
    EXPECT_EQ(number_group_conds.count, 0);
    EXPECT_EQ(std::as_const(tail_group_conds).row(100).number_count, 0);

    const std::array<std::uint8_t, 2> numbers{1, 2};
    const std::array<std::int32_t, 1> hits{1};
    ASSERT_TRUE(append_group_condition(editable_number_groups(), {numbers, false, false, hits}));
    ASSERT_TRUE(append_group_condition(editable_tail_groups(), {numbers, false, false, hits}));
    // Clearing must reset the row contents as well as count: row 1 of each table held two numbers
    // and has to read number_count 0 afterwards.
    clear_number_group_conds();
    clear_tail_group_conds();
    EXPECT_EQ(number_group_conds.count, 0);
    EXPECT_EQ(tail_group_conds.count, 0);
    EXPECT_EQ(std::as_const(number_group_conds).row(1).number_count, 0);
    EXPECT_EQ(std::as_const(tail_group_conds).row(1).number_count, 0);
    reset_combination_globals();
}

TEST(condition_table_storage, a_full_table_is_refused_whether_or_not_rows_were_read_first) {
    auto t = std::make_unique<tail_group_table>();
    const std::array<std::uint8_t, 1> numbers{5};
    const std::array<std::int32_t, 1> hits{0};
    for (std::int32_t i = 0; i < tail_group_table::capacity; ++i)
        ASSERT_TRUE(append_group_condition(*t, {numbers, false, false, hits})) << i;
    // Append 101 returns false and changes nothing: count stays at 100 and the last row keeps its
    // number 5.
    EXPECT_FALSE(append_group_condition(*t, {numbers, false, false, hits}));
    EXPECT_EQ(t->count, 100);
    EXPECT_EQ(std::as_const(*t).row(100).listed()[0], 5);
}

TEST(condition_table_storage, indicator_entries_read_fresh_until_written_and_copy_whole) {
    auto info = std::make_unique<tloadzbinfo>();
    const tloadzbinfo& c = *info;
    EXPECT_TRUE(c.entries[0].code.empty());
    EXPECT_EQ(c.entries[1800].value_count, 0);
    EXPECT_EQ(c.entries[1800].values[2000], 0);

    // 31 and 32 lie in different blocks, 40 shares a block with 32
    info->entries[31].code = std::string("A");
    // Writing a value does not raise value_count, so it is set by hand to 6, which makes index 5
    // the last value in use.
    info->entries[32].values[5] = 7;
    info->entries[32].value_count = 6;
    EXPECT_EQ(c.entries[31].code, "A");
    EXPECT_EQ(c.entries[32].value_count, 6);
    EXPECT_EQ(c.entries[32].values[5], 7);
    // Entry 40 is untouched, but its block came into being with the write to entry 32. It must
    // therefore start out empty rather than hold leftovers.
    EXPECT_TRUE(c.entries[40].code.empty());
    EXPECT_EQ(c.entries[40].values[5], 0);
    EXPECT_TRUE(c.entries[1000].name.empty());

    // The copy is taken while entry 31 holds "A". The later "B" must stay in the source, so the
    // two objects may not share blocks. Entry 64 was never written and has to read fresh in the
    // copy too.
    auto copy = std::make_unique<tloadzbinfo>(c);
    info->entries[31].code = std::string("B");
    EXPECT_EQ(copy->entries[31].code, "A");
    EXPECT_EQ(std::as_const(*copy).entries[32].values[5], 7);
    EXPECT_TRUE(std::as_const(*copy).entries[64].code.empty());
}

}  // namespace
}  // namespace luvaro
