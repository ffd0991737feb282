// Every indicator of the shipped system collections must compile for the play
// way it is shipped for; an entry that does not would show up as a formula
// error on every page that lists the collection.
#include <gtest/gtest.h>

#include "data/collections.h"
#include "formula_test_draws.h"
#include "platform/file_io.h"
#include "platform/text_codec.h"

using namespace luvaro;

class ShippedCollections : public test::formula_draws_test {};

TEST_F(ShippedCollections, EveryEntryCompilesForItsPlayWay) {
    for (int positions = 1; positions <= 7; ++positions) {
        for (int extras = 0; extras <= 2; ++extras) {
            use_game(positions, 1, 33, extras);
            set_draws({{1, 2, 3, 4, 5, 6, 7, 8, 9}, {3, 5, 7, 9, 11, 13, 15, 2, 4}});
            const std::string file = "database/syszbcollect_p" + std::to_string(positions) + std::to_string(extras) + ".zbc";
            std::vector<tzbcollect_node> groups;
            parse_collection(gbk_to_utf8(read_file(test::shipped_file(file))), groups);
            ASSERT_GE(groups.size(), extras > 0 ? 5u : 4u) << file;
            for (const tzbcollect_node& g : groups)
                for (const auto& e : g.entries)
                    EXPECT_TRUE(formula_compiler.Compile(e.code)) << file << ": " << e.caption << " " << e.code;
        }
    }
}

TEST_F(ShippedCollections, ThreeDigitGamesNameTheirPlaces) {
    std::vector<tzbcollect_node> groups;
    parse_collection(gbk_to_utf8(read_file(test::shipped_file("database/syszbcollect_p30.zbc"))), groups);
    ASSERT_FALSE(groups.empty());
    ASSERT_EQ(groups[0].count(), 3);
    EXPECT_EQ(groups[0].entry(1).caption, "百位");
    EXPECT_EQ(groups[0].entry(1).code, "z_num1");
    EXPECT_EQ(groups[0].entry(3).caption, "个位");
}
