/*
 * Checks how the table of games is read from, written to and refused in database/cps.typ, and how
 * a game's ranges drive the tables of number combinations. load_game_table either takes the whole
 * file or throws io_error, and then puts the chosen game's settings into globals such as
 * main_count and main_max. The combination tests go round the file: they set those globals by
 * hand, call a builder and look tuples up in the result. Combination rows are numbered from 1,
 * which leaves 0 free to mean that a tuple was not found.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <random>

#include "data/data_globals.h"
#include "data/game_table.h"
#include "platform/errors.h"
#include "support/test_support.h"

using namespace luvaro;

class GameTable : public test::program_folder_test {
protected:
    // Sets the globals the combination builder reads, without loading a game. The count has to go
    // back to 0 here because build_combination_table appends after the entries already counted.
    void use_game(int positions, int lo, int hi) {
        position_count = positions;
        main_min = lo;
        main_max = hi;
        combination_count = 0;
    }
};

TEST_F(GameTable, MissingFileIsWrittenAsTheProgramShipsIt) {
    load_game_table(2);
    // The load above found no file, so the bytes read here are the ones it has just written: 21
    // records of 162 bytes, 3402 in all. Inside a record the name's length byte is at offset 1,
    // the number settings are at 52 to 59 and the main label starts at 60.
    const std::string bytes = read_bytes("database/cps.typ");
    ASSERT_EQ(bytes.size(), 3402u);
    // slot 0: reserved byte, the short string "福彩3D" in GBK, then 3 of 0..9 and no extra numbers
    EXPECT_EQ(bytes.substr(0, 8), std::string("\x00\x06\xB8\xA3\xB2\xCA" "3D", 8));
    EXPECT_EQ(bytes.substr(52, 8), std::string("\x03\x00\x09\x00\x00\x00\x00\x00", 8));
    EXPECT_EQ(bytes.substr(162 * 1 + 52, 8), std::string("\x03\x00\x09\x00\x00\x00\x00\x00", 8));
    // slot 2: "双色球", 6 of 1..33, 1 of 1..16, has extra, lotto
    EXPECT_EQ(bytes.substr(162 * 2, 8), std::string("\x00\x06\xCB\xAB\xC9\xAB\xC7\xF2", 8));
    // slots 3..20 keep the placeholders "自定义彩种<k>", 6 of 1..33 + 1 of 1..16
    EXPECT_EQ(bytes.substr(162 * 7, 13), std::string("\x00\x0B\xD7\xD4\xB6\xA8\xD2\xE5\xB2\xCA\xD6\xD6" "7", 13));
    // The eight bytes are main count, lowest and highest (6, 1, 0x21 = 33), extra count, lowest
    // and highest (1, 1, 0x10 = 16), then has_extra and kind. The explicit length 8 matters in the
    // checks above, where a zero byte would otherwise end the literal early.
    for (int k = 2; k < 21; ++k)
        EXPECT_EQ(bytes.substr(162 * k + 52, 8), std::string("\x06\x01\x21\x01\x01\x10\x01\x01", 8)) << k;
    // what the build ships, byte for byte
    EXPECT_EQ(bytes, test::file_bytes(test::shipped_file("database/cps.typ")));
    EXPECT_EQ(game_table[0].name, "福彩3D");
    EXPECT_EQ(game_table[1].name, "体彩排列三");
    EXPECT_EQ(game_table[20].name, "自定义彩种20");
    // The argument 2 picks the slot whose settings land in the globals, so these are the values of
    // 双色球 and not of slot 0.
    EXPECT_EQ(current_game, 2);
    EXPECT_EQ(main_count, 6);
    EXPECT_EQ(main_max, 33);
    EXPECT_EQ(extra_max, 16);
    EXPECT_EQ(has_extra, 1);
    // told once, naming the file
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_NE(notes_.messages[0].text.find(path("database/cps.typ")), std::string::npos);
    // a second load reads the file as it is, without a word
    load_game_table(0);
    EXPECT_EQ(notes_.messages.size(), 1u);
    // The second load asks for slot 0, and main_count drops from 6 to 3, which shows that the
    // globals follow the newly chosen game.
    EXPECT_EQ(main_count, 3);
}

TEST_F(GameTable, ALinkToNothingOrALoopInItsPlaceIsRefused) {
    // Puts a file into database so that the folder exists before a link is made in it.
    write_bytes("database/.keep", "");
    for (const bool loop : {false, true}) {
        const std::string file = path("database/cps.typ");
        // Removes the link of the pass before, since create_symlink fails on a name already in
        // use. Removing a symlink takes away the link itself, not its target, and a name that does
        // not exist is no error.
        std::filesystem::remove(file);
        // In the loop case the link names itself and can never be resolved; otherwise it points at
        // a file that does not exist. In both cases std::filesystem::exists answers false, so a
        // loader asking only that would take the table for missing and write the defaults.
        std::filesystem::create_symlink(loop ? file : path("database/gone.typ"), file);
        game_table[0].name = "未动";
        try {
            load_game_table(0);
            ADD_FAILURE() << "taken, loop " << loop;
        } catch (const io_error& e) {
            EXPECT_NE(std::string(e.what()).find(file), std::string::npos) << e.what();
        }
        EXPECT_EQ(game_table[0].name, "未动");
        EXPECT_TRUE(std::filesystem::is_symlink(file));
        // Writing through the dangling link would create its target, so the absence of gone.typ
        // proves that nothing was written there. Likewise the empty message list shows that the
        // missing-file path was not taken.
        EXPECT_FALSE(std::filesystem::exists(path("database/gone.typ")));
        EXPECT_TRUE(notes_.messages.empty());
    }
}

// Each case overwrites a few bytes of one record in an otherwise good table. The cases come in
// pairs around a limit: 7 main numbers are taken and 8 refused, a highest number of 99 is taken
// and 100 refused, a range of 5..5 is taken and 6..5 refused.
TEST_F(GameTable, RecordsNoGameCanHaveRefuseTheFile) {
    const std::string good = test::file_bytes(test::shipped_file("database/cps.typ"));
    struct edit {
        const char* what;
        int record;
        int offset;
        std::string bytes;
        bool taken;
    };
    const edit cases[] = {
        {"seven main numbers", 5, 52, std::string("\x07", 1), true},
        {"eight main numbers", 5, 52, std::string("\x08", 1), false},
        {"no main number", 0, 52, std::string("\x00", 1), false},
        {"seven extra numbers", 20, 55, std::string("\x07", 1), true},
        {"eight extra numbers", 20, 55, std::string("\x08", 1), false},
        {"main 5..5", 3, 53, std::string("\x05\x05", 2), true},
        {"main 6..5", 3, 53, std::string("\x06\x05", 2), false},
        {"extra 17..16", 2, 56, std::string("\x11\x10", 2), false},
        {"main up to 99", 4, 54, std::string("\x63", 1), true},
        {"main up to 100", 4, 54, std::string("\x64", 1), false},
        {"extra up to 100", 4, 57, std::string("\x64", 1), false},
        {"name of 51 bytes", 1, 1, std::string("\x33", 1), false},
        {"name with a NUL", 0, 1, std::string("\x03" "3\x00" "D", 4), false},
        {"name of a lone lead byte", 0, 1, std::string("\x02" "3\xB8", 3), false},
        {"label not GBK", 2, 60, std::string("\x02\xFF\xFF", 3), false},
    };
    write_bytes("database/.keep", "");
    for (const edit& c : cases) {
        std::string bytes = good;
        // Replaces as many bytes as it puts in, so the file keeps its 3402 bytes and the record
        // check decides, not the size check. The seven main numbers of record 5 go to byte 162 * 5
        // + 52 = 862.
        bytes.replace(static_cast<std::size_t>(162 * c.record + c.offset), c.bytes.size(), c.bytes);
        write_bytes("database/cps.typ", bytes);
        game_table[0].name = "未动";
        try {
            load_game_table(0);
            EXPECT_TRUE(c.taken) << c.what;
        } catch (const io_error& e) {
            EXPECT_FALSE(c.taken) << c.what;
            const std::string text = e.what();
            EXPECT_NE(text.find(path("database/cps.typ")), std::string::npos) << text;
            // The message counts records from 1 while the table counts from 0: the bad extra range
            // in record 2 is reported as record 3.
            EXPECT_NE(text.find("第 " + std::to_string(c.record + 1) + " 条记录"), std::string::npos) << text;
            // Slot 0 must stay untouched even when the bad record is a later one, such as 20. The
            // records before it are good, so this fails if they are copied into game_table before
            // the whole file has been checked.
            EXPECT_EQ(game_table[0].name, "未动") << c.what;
        }
        // the file is never written over
        EXPECT_EQ(read_bytes("database/cps.typ"), bytes) << c.what;
    }
    EXPECT_TRUE(notes_.messages.empty());
}

// With exactly 3402 bytes the size is right and only the contents can cause the refusal. The seeds
// are fixed and std::mt19937 is defined by the standard, so every run tests the same three files.
TEST_F(GameTable, RandomBytesOfFullSizeAreRefused) {
    write_bytes("database/.keep", "");
    for (unsigned seed : {1u, 77u, 2026u}) {
        std::mt19937 gen(seed);
        std::string bytes(3402, '\0');
        for (char& c : bytes) c = static_cast<char>(gen() & 0xFF);
        write_bytes("database/cps.typ", bytes);
        EXPECT_THROW(load_game_table(0), io_error) << seed;
        EXPECT_EQ(read_bytes("database/cps.typ"), bytes);
    }
}

TEST_F(GameTable, RecordsRoundTripThroughTheFile) {
    std::array<tcpstyle, game_slot_count> games;
    // Fills all the slots with valid defaults first, because one unacceptable record would refuse
    // the whole file and not just its own slot.
    for (int k = 0; k < game_slot_count; ++k) games[static_cast<std::size_t>(k)] = default_game(k);
    games[4].name = "体彩排列三";
    games[4].main_count = 3;
    games[4].main_min = 0;
    games[4].main_max = 9;
    games[4].extra_count = 0;
    games[4].has_extra = 0;
    games[4].kind = 0;
    games[4].main_label = "位";
    games[4].extra_label = "特别号";
    write_bytes("database/.keep", "");
    write_game_file(path("database/cps.typ"), games);
    const std::string bytes = read_bytes("database/cps.typ");
    // Record 4 starts at byte 648. Its name is five characters of two GBK bytes each, so the
    // length byte is 0x0A and the check covers 1 + 10 bytes; the one-character label at offset 60
    // has length 2.
    EXPECT_EQ(bytes.substr(162 * 4 + 1, 11), std::string("\x0A\xCC\xE5\xB2\xCA\xC5\xC5\xC1\xD0\xC8\xFD"));
    EXPECT_EQ(bytes.substr(162 * 4 + 60, 3), std::string("\x02\xCE\xBB"));

    load_game_table(4);
    EXPECT_EQ(current_game, 4);
    // Compares the whole record, so a field that is lost or changed on the way through the file
    // fails here even if it has no check of its own.
    EXPECT_EQ(game_table[4], games[4]);
    EXPECT_EQ(main_count, 3);
    EXPECT_EQ(main_min, 0);
    EXPECT_EQ(main_max, 9);
    EXPECT_EQ(has_extra, 0);
}

TEST_F(GameTable, ShortFileIsAReadError) {
    // 20 records of zeros, 3240 bytes: one record less than a table has.
    write_bytes("database/cps.typ", std::string(162 * 20, '\0'));
    EXPECT_THROW(load_game_table(0), io_error);
}

// A table is exactly 21 records of 162 bytes: the shipped table with bytes
// cut off or added (another record, a byte, padding up to 64 KiB) is refused
// like a short one, named, and left as it is.
TEST_F(GameTable, ATableOfAnyOtherSizeIsRefusedAndLeftAsItIs) {
    const std::string good = test::file_bytes(test::shipped_file("database/cps.typ"));
    ASSERT_EQ(good.size(), 3402u);
    const struct {
        const char* what;
        std::string bytes;
        bool taken;
    } cases[] = {
        {"as shipped", good, true},
        {"20 records", good.substr(0, 3240), false},
        {"a byte short", good.substr(0, 3401), false},
        {"a byte more", good + std::string(1, '\0'), false},
        {"a 22nd record", good + good.substr(0, 162), false},
        {"64 KiB", good + std::string(65536 - 3402, '\0'), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write_bytes("database/cps.typ", c.bytes);
        game_table[0].name = "未动";
        try {
            load_game_table(0);
            EXPECT_TRUE(c.taken);
            EXPECT_EQ(game_table[0].name, "福彩3D");
        } catch (const io_error& e) {
            EXPECT_FALSE(c.taken);
            const std::string text = e.what();
            EXPECT_NE(text.find(path("database/cps.typ")), std::string::npos) << text;
            // The message gives the size found, for example 3240 for the table of 20 records, so
            // that the user can tell a cut file from a padded one.
            EXPECT_NE(text.find(std::to_string(c.bytes.size()) + " 字节"), std::string::npos) << text;
            EXPECT_EQ(game_table[0].name, "未动");
        }
        EXPECT_EQ(read_bytes("database/cps.typ"), c.bytes);
    }
    EXPECT_TRUE(notes_.messages.empty());
}

TEST_F(GameTable, CurrentIndexOutsideTheTableFallsBackToTheFirstGame) {
    // An index past the last slot is treated differently by the two calls: load_game_table quietly
    // takes game 0, while select_game throws. The valid indexes are 0..20, which makes 21 the
    // first one refused.
    load_game_table(200);
    EXPECT_EQ(current_game, 0);
    EXPECT_THROW(select_game(21), range_error);
}

// The labels depend on an exact match of the name: the last case adds one blank to 双色球 and gets
// the general labels. The old label set before each call shows that existing text is replaced.
TEST_F(GameTable, LabelsFollowTheName) {
    struct {
        const char* name;
        const char* main;
        const char* extra;
    } cases[] = {
        {"双色球", "红号", "蓝号"},
        {"超级大乐透", "主号", "副号"},
        {"福彩3D", "位", "特别号"},
        {"双色球 ", "位", "特别号"},
    };
    for (const auto& c : cases) {
        game_table[0] = default_game(0);
        game_table[0].name = c.name;
        game_table[0].main_label = "旧";
        current_game = 0;
        set_number_labels();
        EXPECT_EQ(game_table[0].main_label, c.main) << c.name;
        EXPECT_EQ(game_table[0].extra_label, c.extra) << c.name;
    }
}

TEST_F(GameTable, CombinationTableOfThreeDigits) {
    // Three positions of ten digits give 10^3 = 1000 tuples, in counting order with the last
    // position changing fastest. Row k therefore holds the digits of k - 1: row 11 is 0, 1, 0.
    use_game(3, 0, 9);
    build_combination_table();
    ASSERT_EQ(combination_count, 1000);
    auto entry = [](int k) {
        const auto& e = combination_table[static_cast<std::size_t>(k)];
        return std::array<int, 3>{e[0], e[1], e[2]};
    };
    EXPECT_EQ(entry(1), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(entry(2), (std::array<int, 3>{0, 0, 1}));
    EXPECT_EQ(entry(11), (std::array<int, 3>{0, 1, 0}));
    EXPECT_EQ(entry(1000), (std::array<int, 3>{9, 9, 9}));

    // A tuple to look up keeps its numbers from element 1 on, while a table row keeps them from
    // element 0. For 3, 5, 8 the row is 358 + 1 = 359.
    const std::uint8_t last[] = {77, 9, 9, 9};  // element 0 is not part of the tuple
    EXPECT_EQ(find_combination(last), 1000);
    const std::uint8_t mid[] = {0, 3, 5, 8};
    EXPECT_EQ(find_combination(mid), 359);
    const std::uint8_t missing[] = {0, 10, 0, 0};
    EXPECT_EQ(find_combination(missing), 0);
}

TEST_F(GameTable, CombinationTableDoesNotResetItsCount) {
    // Two positions over 1..3 give 9 tuples, so the second build appends rows 10 to 18 with the
    // same contents. Tuple (3,2) is row (3 - 1) * 3 + (2 - 1) + 1 = 8 and appears again as row 17,
    // but the lower row is the answer.
    use_game(2, 1, 3);
    build_combination_table();
    build_combination_table();
    EXPECT_EQ(combination_count, 18);
    // the first of the two equal entries: (1,1) is entry 1, (3,2) entry 8
    const std::uint8_t first[] = {0, 1, 1};
    EXPECT_EQ(find_combination(first), 1);
    const std::uint8_t last_but_one[] = {0, 3, 2};
    EXPECT_EQ(find_combination(last_but_one), 8);

    // the range changed since the table was filled: (1,1) is still entry 1,
    // not the place 1 * 4 + 1 of a table over 0..3
    main_min = 0;
    EXPECT_EQ(find_combination(first), 1);
    // This tuple fits the new range 0..3, but the rows were built for 1..3 and do not contain it,
    // so the answer is 0.
    const std::uint8_t zero[] = {0, 0, 1};
    EXPECT_EQ(find_combination(zero), 0);
}

TEST_F(GameTable, FindCombinationOfSevenPositions) {
    use_game(7, 0, 9);
    build_combination_table();
    const std::uint8_t tuple[] = {0, 1, 2, 3, 4, 5, 6, 7};
    // Read as a number the digits are 1234567, and rows start at 1, hence 1234568.
    EXPECT_EQ(find_combination(tuple), 1234568);
    const std::uint8_t last[] = {0, 9, 9, 9, 9, 9, 9, 9};
    EXPECT_EQ(find_combination(last), 10000000);
}

TEST_F(GameTable, SevenPositionsOfTenDigitsFillTenMillionEntries) {
    use_game(7, 0, 9);
    build_combination_table();
    EXPECT_EQ(combination_count, 10000000);
    // Row 10,000,000 itself is in use because row numbers start at 1, so the table needs room for
    // that index too. Row 10 stands for the number 9: six zeros and a 9 in the last position.
    EXPECT_EQ(combination_table[10000000][6], 9);
    EXPECT_EQ(combination_table[10][5], 0);
    EXPECT_EQ(combination_table[10][6], 9);
}

TEST_F(GameTable, GamesTooLargeForTheTableAreRefusedBeforeBuilding) {
    use_game(5, 1, 33);  // 33^5 = 39,135,393 tuples
    EXPECT_THROW(build_combination_table(), range_error);
    // The count is still 0, so the size was worked out before the first row was added, and no
    // half-filled table is left behind.
    EXPECT_EQ(combination_count, 0);

    // Position counts of 0 and 8 return without an exception and add no rows, unlike the oversized
    // five-position game above, which throws.
    use_game(0, 0, 9);
    build_combination_table();
    use_game(8, 0, 9);
    build_combination_table();
    EXPECT_EQ(combination_count, 0);
}

TEST_F(GameTable, ExtraCombinationsTwoOfFour) {
    // The builder takes the number of extras per tuple from this global; its arguments carry only
    // the working buffer and the bounds.
    extra_count = 2;
    extra_combination_count = 0;
    std::array<std::uint8_t, 3> buffer{};
    build_extra_combination_table(buffer, 0, 4);
    ASSERT_EQ(extra_combination_count, 6);
    // The rows are the pairs of 1..4 with the smaller number first, 4 * 3 / 2 = 6 of them.
    const int want[6][2] = {{1, 2}, {1, 3}, {1, 4}, {2, 3}, {2, 4}, {3, 4}};
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(extra_combination_table[static_cast<std::size_t>(k + 1)][0], want[k][0]) << k;
        EXPECT_EQ(extra_combination_table[static_cast<std::size_t>(k + 1)][1], want[k][1]) << k;
    }
    const std::uint8_t pair[] = {0, 2, 4};
    EXPECT_EQ(find_extra_combination(pair), 5);
    // The same pair in falling order would be row 5 if the lookup sorted it; it does not, so
    // callers must pass the numbers in rising order.
    const std::uint8_t absent[] = {0, 4, 2};
    EXPECT_EQ(find_extra_combination(absent), 0);
}

TEST_F(GameTable, ExtraCombinationsBeyondTheTableAreARangeError) {
    extra_count = 2;
    extra_combination_count = 0;
    std::array<std::uint8_t, 3> buffer{};
    EXPECT_THROW(build_extra_combination_table(buffer, 0, 16), range_error);  // 120 pairs
    extra_count = 3;
    // Gives the second build a zeroed buffer, as the other builds here have.
    buffer = {};
    EXPECT_THROW(build_extra_combination_table(buffer, 0, 5), range_error);
}

TEST_F(GameTable, OneExtraNumberOfSixteen) {
    extra_count = 1;
    extra_combination_count = 0;
    std::array<std::uint8_t, 3> buffer{};
    build_extra_combination_table(buffer, 0, 16);
    EXPECT_EQ(extra_combination_count, 16);
    // With one number per tuple, row k simply holds k.
    EXPECT_EQ(extra_combination_table[16][0], 16);
}
