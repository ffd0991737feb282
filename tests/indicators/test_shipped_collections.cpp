// The shipped system collections are made from the indicator catalogue. Every
// entry of every play way's file must give a value on the game it serves: an
// entry that does not would show up as a formula error on every page that
// lists the collection.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/collections.h"
#include "data/game_table.h"
#include "data/working_history.h"
#include "indicators/indicator_catalogue.h"
#include "formula_test_draws.h"
#include "indicators/indicator_codes.h"
#include "platform/file_io.h"
#include "platform/text_codec.h"
#include "support/test_support.h"

using namespace luvaro;

namespace {

std::vector<tzbcollect_node> shipped_groups(int positions, int extras) {
    std::vector<tzbcollect_node> groups;
    const std::string file = "database/syszbcollect_p" + std::to_string(positions) + std::to_string(extras) + ".zbc";
    parse_collection(gbk_to_utf8(test::file_bytes(test::shipped_file(file))), groups);
    return groups;
}

// The value of a collection entry's formula at the current period: "[q]"
// formulas through the interpreter, the others compiled.
struct entry_result {
    bool ok = false;
    std::int32_t value = 0;
    std::string error;
};
entry_result evaluate_entry(const std::string& code) {
    entry_result r;
    try {
        if (code.starts_with("[q]")) {
            tgs interpreter;
            r.ok = interpreter.Evaluate(std::string_view(code).substr(3), r.value);
            r.error = interpreter.error_text();
        } else {
            formula_handle f = formula_compiler.Compile(code);
            if (!f) {
                r.error = "does not compile";
                return r;
            }
            r.value = evaluate_formula(*f);
            r.ok = true;
        }
    } catch (const std::exception& e) {
        r.ok = false;
        r.error = e.what();
    }
    return r;
}

}  // namespace

class ShippedCollections : public test::formula_draws_test {
protected:
    // Installs the shipped game table, draw files and collections into the
    // test's program folder.
    void install_shipped() {
        make_folders(path("database"));
        for (const std::string name : {"cps.typ", "basedata0.rec", "basedata2.rec"})
            write_bytes("database/" + name, test::file_bytes(test::shipped_file("database/" + name)));
        for (int p = 1; p <= 7; ++p)
            for (int e = 0; e <= 2; ++e) {
                const std::string name = "database/syszbcollect_p" + std::to_string(p) + std::to_string(e) + ".zbc";
                write_bytes(name, test::file_bytes(test::shipped_file(name)));
            }
        load_game_table(0);
    }

    // The shipped game a play way of p positions and e extras belongs to,
    // prepared as the current game with that play way: 福彩3D for up to three
    // positions without extras, otherwise 双色球 (widened to seven positions
    // or two extras for the play ways no shipped game has).
    void use_play_way(int p, int e) {
        const int index = (p <= 3 && e == 0) ? 0 : 2;
        tcpstyle& g = game_table[static_cast<std::size_t>(index)];
        g.main_count = static_cast<std::uint8_t>(std::max<int>(g.main_count, p));
        g.extra_count = static_cast<std::uint8_t>(e);
        g.has_extra = e > 0 ? 1 : 0;
        select_game(index);
        std::string site;
        for (int k = 1; k <= p; ++k) site += std::to_string(k);
        data_settings.games[static_cast<std::size_t>(index)].playway_site = site;
        raw_draw_data.SetFileName(path("database/basedata" + std::to_string(index) + ".rec"));
        ASSERT_TRUE(raw_draw_data.Open());
        prepare_working_data();
        build_zone_tables();
        ASSERT_EQ(position_count, p);
        ASSERT_EQ(extra_count, e);
    }
};

TEST_F(ShippedCollections, EveryFileLoadsAndEveryEntryHasAValueAtTheLastPeriodOfItsGame) {
    install_shipped();
    for (int p = 1; p <= 7; ++p) {
        for (int e = 0; e <= 2; ++e) {
            SCOPED_TRACE("play way p" + std::to_string(p) + std::to_string(e));
            load_game_table(0);
            use_play_way(p, e);
            load_system_collections();
            ASSERT_TRUE(notes_.messages.empty()) << notes_.messages[0].text;
            ASSERT_GE(zbcollect.system_count(), 5);
            const std::int32_t last = working_draw_data.RecordCount();
            ASSERT_GT(last, 1000);
            working_draw_data.Last();
            for (const tzbcollect_node& g : zbcollect.system_groups) {
                ASSERT_FALSE(g.entries.empty()) << g.name;
                for (const auto& entry : g.entries) {
                    const entry_result r = evaluate_entry(entry.code);
                    EXPECT_TRUE(r.ok) << g.name << ": " << entry.caption << " " << entry.code << ": " << r.error;
                    EXPECT_NE(r.value, unknown_code_value) << entry.code;
                    EXPECT_NE(r.value, invalid_value) << entry.code;
                    EXPECT_EQ(working_draw_data.RecNo(), last) << entry.code;
                }
            }
        }
    }
}

TEST_F(ShippedCollections, TheThreeDigitFileHoldsTheCatalogueCodesOfThreePositions) {
    const std::vector<tzbcollect_node> groups = shipped_groups(3, 0);
    std::vector<std::string> names;
    std::size_t entries = 0;
    for (const tzbcollect_node& g : groups) {
        names.push_back(g.name);
        entries += g.entries.size();
    }
    EXPECT_EQ(names, (std::vector<std::string>{"号码", "线和与线差", "和值", "形态", "振幅", "遗漏"}));
    // Counted by hand from the catalogue: 6 numbers and tails, 6 line codes,
    // 27 sums, 38 counts and shape values, 6 line amplitudes, 19 sum
    // amplitudes, 14 further amplitudes and 23 omissions (139); and the 34
    // identifiers of three positions the catalogue does not describe: 5
    // numbers (z_zds, z_zxs, z_zjs, z_dxhm, z_zxhm), 4 sums (z_js, z_wjh,
    // z_fwjh, z_jwh), 22 shape values (z_kd, z_ymgs, six z_cMys, z_dxmj,
    // z_zxmj, z_dds, z_twycgs, z_szycgs, three of z_xlgs, six z_whlwr) and 3
    // omissions (z_num1..3wsyl_toall).
    EXPECT_EQ(entries, 139u + 34u);
    ASSERT_EQ(groups[0].count(), 6 + 5);
    EXPECT_EQ(groups[0].entry(1), (tzbcollect_node_data_type{"z_num1", "百位"}));
    EXPECT_EQ(groups[0].entry(2), (tzbcollect_node_data_type{"[q]z_num1_w", "百位尾数"}));
    EXPECT_EQ(groups[0].entry(3), (tzbcollect_node_data_type{"z_num2", "十位"}));
    EXPECT_EQ(groups[0].entry(5), (tzbcollect_node_data_type{"z_num3", "个位"}));
    EXPECT_EQ(groups[1].entry(1), (tzbcollect_node_data_type{"[q]xh21", "线和2_1"}));
    for (const tzbcollect_node& g : groups)
        for (const auto& e : g.entries) {
            EXPECT_EQ(e.code.find("f_"), std::string::npos) << e.code;   // no extra numbers
            EXPECT_EQ(e.code.find("num4"), std::string::npos) << e.code;  // no fourth position
        }
}

TEST_F(ShippedCollections, AmplitudesOnlyTheCatalogueNamesAreInterpretedAmplitudes) {
    const std::vector<tzbcollect_node> groups = shipped_groups(6, 1);
    auto code_of = [&groups](const std::string& caption) {
        for (const tzbcollect_node& g : groups)
            for (const auto& e : g.entries)
                if (e.caption == caption) return e.code;
        return std::string("(missing)");
    };
    EXPECT_EQ(code_of("线和6_1(极和)振幅"), "[q]getzf(xh61)");
    EXPECT_EQ(code_of("主区奇数和振幅"), "[q]getzf(z_jshe)");
    EXPECT_EQ(code_of("主区和值振幅"), "[q]z_hzzf");
    EXPECT_EQ(code_of("副号一"), "f_num1");
    EXPECT_EQ(code_of("副区和值"), "[q]f_hz");
    // no routine computes the spread of the extra numbers
    EXPECT_EQ(code_of("副区散度"), "(missing)");
    // f_cz needs two extra numbers
    EXPECT_EQ(code_of("副区差值"), "(missing)");
}

namespace {

// The built-in identifiers, as the formula language lists them, but the
// constant jgf, the scratch slot test and the period counter zqs, which are
// no indicators of a draw.
const std::vector<std::string> identifiers = {
    "z_num1", "z_num2", "z_num3", "z_num4", "z_num5", "z_num6", "z_num7", "f_num1", "f_num2", "z_hz", "z_hw",
    "z_wh", "z_aver", "z_zds", "z_zxs", "z_kd", "z_zjs", "z_dxhm", "z_zxhm", "z_js", "z_wjh", "z_fwjh", "z_jwh",
    "z_jshe", "z_oshe", "z_zshe", "z_hshe", "z_dxqdshe", "z_dxqxshe", "z_dzxqdshe", "z_dzxqzshe", "z_dzxqxshe",
    "z_c3yshe", "z_c4yshe", "z_c5yshe", "z_0lhe", "z_1lhe", "z_2lhe", "z_gwhe", "z_xjhe", "z_djhe", "z_xohe",
    "z_dohe", "z_xzhe", "z_dzhe", "z_xhhe", "z_dhhe", "z_jsgs", "z_zsgs", "z_dsgs", "z_ymgs", "z_gwgs", "z_wzgs",
    "z_c3y0", "z_c3y1", "z_c3y2", "z_c4y0", "z_c4y1", "z_c4y2", "z_c4y3", "z_c5y0", "z_c5y1", "z_c5y2", "z_c5y3",
    "z_c5y4", "z_c3ys", "z_c4ys", "z_c6ys", "z_c7ys", "z_c8ys", "z_c9ys", "z_zdjj", "z_zxjj", "z_jjgs", "z_dxmj",
    "z_zxmj", "z_dds", "z_lmzs", "z_maxlh", "z_jhlx", "z_ohlx", "z_zhlx", "z_hhlx", "z_ac", "z_sd", "z_ylhz",
    "f_num1yl_toall", "f_num2yl_toall", "z_num1yl_toall", "z_num2yl_toall", "z_num3yl_toall", "z_num4yl_toall",
    "z_num5yl_toall", "z_num6yl_toall", "z_num7yl_toall", "z_num1wsyl_toall", "z_num2wsyl_toall",
    "z_num3wsyl_toall", "z_num4wsyl_toall", "z_num5wsyl_toall", "z_num6wsyl_toall", "z_num7wsyl_toall", "z_cmgs",
    "z_nmzs", "z_twycgs", "z_szycgs", "z_xlgs", "z_zxlgs", "z_yxlgs", "z_pd", "z_lwr_lmgs", "z_lwr_wmgs",
    "z_lwr_rmgs", "z_whlwr_lmgs_0", "z_whlwr_wmgs_0", "z_whlwr_rmgs_0", "z_whlwr_lmgs_1", "z_whlwr_wmgs_1",
    "z_whlwr_rmgs_1"};

// Whether an identifier has a value in a play way: a position K needs K
// positions, an extra number K needs K extras, and z_szycgs reads single
// digits (three-digit play ways only).
bool applies(const std::string& code, int positions, int extras) {
    // z_numK, z_numKyl_toall, z_numKwsyl_toall; f_numK, f_numKyl_toall
    if (code.size() > 5 && (code.starts_with("z_num") || code.starts_with("f_num"))) {
        const int k = code[5] - '0';
        return code[0] == 'z' ? k <= positions : k <= extras;
    }
    if (code == "z_szycgs") return positions == 3 && extras == 0;
    return true;
}

const tzbcollect_node_data_type* entry_with_code(const std::vector<tzbcollect_node>& groups, const std::string& code) {
    for (const tzbcollect_node& g : groups)
        for (const auto& e : g.entries)
            if (e.code == code) return &e;
    return nullptr;
}

}  // namespace

TEST(SystemCollections, EveryIdentifierOfThePlayWayIsOfferedWithACaption) {
    ASSERT_EQ(identifiers.size(), 122u - 3u);
    for (const auto& [p, e] : {std::pair{3, 0}, std::pair{6, 1}, std::pair{7, 2}, std::pair{2, 0}}) {
        const std::vector<tzbcollect_node> groups = catalogue_system_groups(p, e);
        for (const std::string& code : identifiers) {
            SCOPED_TRACE("p" + std::to_string(p) + std::to_string(e) + " " + code);
            const tzbcollect_node_data_type* entry = entry_with_code(groups, code);
            if (!applies(code, p, e)) {
                EXPECT_EQ(entry, nullptr);
                continue;
            }
            ASSERT_NE(entry, nullptr);
            EXPECT_FALSE(entry->caption.empty());
            EXPECT_NE(entry->caption, code);
        }
    }
}

TEST(SystemCollections, ThreeDigitPositionsGoByTheirPlaceAndOthersByTheirNumber) {
    const std::vector<tzbcollect_node> three = catalogue_system_groups(3, 0);
    const std::vector<std::pair<std::string, std::string>> places = {
        {"z_num1", "百位"}, {"z_num2", "十位"}, {"z_num3", "个位"}, {"z_kd", "跨度"},
        {"z_num3wsyl_toall", "个位尾数全局遗漏"}, {"z_num2yl_toall", "十位全局遗漏"}};
    for (const auto& [code, caption] : places) {
        const tzbcollect_node_data_type* entry = entry_with_code(three, code);
        ASSERT_NE(entry, nullptr) << code;
        EXPECT_EQ(entry->caption, caption);
    }
    const tzbcollect_node_data_type* red = entry_with_code(catalogue_system_groups(6, 1), "z_num1");
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->caption, "红号一");
    // the file the program ships holds the same
    const std::vector<tzbcollect_node> shipped = shipped_groups(3, 0);
    ASSERT_NE(entry_with_code(shipped, "z_kd"), nullptr);
    EXPECT_EQ(entry_with_code(shipped, "z_kd")->caption, "跨度");
    EXPECT_EQ(entry_with_code(shipped, "z_num1")->caption, "百位");
}
