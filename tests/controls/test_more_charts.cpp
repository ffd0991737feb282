// The computations of the more-charts views on small histories with values
// worked out by hand: pattern codes, pair counts, the chart pages, the count
// bands, the number matrix files and the association series.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <vector>

#include "controls/more_charts.h"
#include "data/data_globals.h"
#include "indicators/indicator_globals.h"
#include "indicators/zones.h"
#include "platform/errors.h"
#include "platform/file_io.h"
#include "platform/text_codec.h"
#include "support/test_support.h"

namespace luvaro {
namespace {

void add_draw(t_s_dm& t, std::int32_t issue, std::vector<std::int32_t> numbers) {
    t.Append();
    t.Edit();
    t.SetFieldValue(0, issue);
    for (std::size_t i = 0; i < numbers.size(); ++i) t.SetFieldValue(static_cast<int>(i) + 1, numbers[i]);
}

// ---------------------------------------------------------------- 综合形态

TEST(more_charts, PatternCodesOfTheDraw380AndTheLottoNumber17) {
    struct row {
        zhxt_pattern pattern;
        std::array<std::int32_t, 3> codes;  // of 3, 8, 0
    };
    const row rows[] = {
        {zhxt_pattern::dx, {0, 1, 0}},
        {zhxt_pattern::dzx, {1, 2, 0}},
        {zhxt_pattern::jo, {0, 1, 1}},
        {zhxt_pattern::zh, {0, 1, 1}},
        {zhxt_pattern::c3ys, {0, 2, 0}},
        {zhxt_pattern::c4ys, {3, 0, 0}},
    };
    for (const row& r : rows) {
        EXPECT_EQ(pattern_code(r.pattern, 3), r.codes[0]);
        EXPECT_EQ(pattern_code(r.pattern, 8), r.codes[1]);
        EXPECT_EQ(pattern_code(r.pattern, 0), r.codes[2]);
    }
    EXPECT_EQ(pattern_code(zhxt_pattern::dx, 17), 1);    // tail 7
    EXPECT_EQ(pattern_code(zhxt_pattern::c3ys, 17), 1);  // 7 mod 3
    EXPECT_EQ(pattern_code(zhxt_pattern::cnys, 17, 7), 0);
    EXPECT_EQ(pattern_code(zhxt_pattern::cnys, 17, 9), 7);
    EXPECT_EQ(pattern_code(zhxt_pattern::zh, 1), 0);  // 1 counts as prime
}

TEST(more_charts, NegativeNumbersNeverGiveACodeOutsideTheColourTable) {
    for (auto p : {zhxt_pattern::dx, zhxt_pattern::dzx, zhxt_pattern::jo, zhxt_pattern::zh, zhxt_pattern::c3ys,
                   zhxt_pattern::c4ys, zhxt_pattern::c5ys, zhxt_pattern::cnys})
        for (std::int32_t n : {-1, -7, -13, -2147483647 - 1}) {
            const std::int32_t c = pattern_code(p, n, 10);
            EXPECT_GE(c, 0);
            EXPECT_LE(c, 9);
        }
    EXPECT_EQ(pattern_code(zhxt_pattern::dx, -7), 1);
    EXPECT_EQ(zhxt_cell_colour("2"), rgb(255, 0, 0));
    EXPECT_EQ(zhxt_cell_colour("9"), rgb(0, 151, 151));
    EXPECT_EQ(zhxt_cell_colour("-1"), std::nullopt);
    EXPECT_EQ(zhxt_cell_colour("12"), std::nullopt);
    EXPECT_EQ(zhxt_cell_colour("红号1"), std::nullopt);
}

TEST(more_charts, DrawNumbersTextPutsTheExtraNumbersAfterTheSeparator) {
    const std::int32_t kept = main_max;
    main_max = 9;
    draw_record r;
    r.fields = {2009001, 5, 12, 33, 7};
    EXPECT_EQ(draw_numbers_text(r, 3, 1, "-"), "5 12 33 -7 ");
    EXPECT_EQ(draw_numbers_text(r, 3, 1, "- "), "5 12 33 - 7 ");
    EXPECT_EQ(draw_numbers_text(r, 3, 0, "-"), "5 12 33 ");
    // where the numbers reach 10 the draw is written as the status bar writes it
    main_max = 33;
    EXPECT_EQ(draw_numbers_text(r, 3, 1, "- "), "05 12 33 + 07");
    main_max = kept;
    EXPECT_EQ(issue_text(2111111111), "预测区");
    EXPECT_EQ(issue_text(2009001), "2009001");
}

// ---------------------------------------------------------------- 相生相克

TEST(more_charts, PairCountsCountADoubledNumberOnceAndListByThresholds) {
    const std::int32_t kept = main_max;
    main_max = 9;  // numbers written plain
    t_s_dm t;
    add_draw(t, 1, {1, 1, 2});
    auto c = count_pairs(t, 1, 1, 3);
    ASSERT_TRUE(c);
    EXPECT_EQ((*c)[1][2], 1);
    EXPECT_EQ((*c)[2][1], 1);
    EXPECT_EQ((*c)[1][1], 1);
    EXPECT_EQ((*c)[2][2], 1);
    EXPECT_EQ((*c)[0][1], 0);

    // 3 and 17 together in five draws, 3 and 5 in two, 5 and 17 once
    t_s_dm u;
    for (int k = 0; k < 5; ++k) add_draw(u, 10 + k, {3, 17, k < 2 ? 5 : 20 + k});
    c = count_pairs(u, 1, 5, 3);
    ASSERT_TRUE(c);
    EXPECT_EQ((*c)[3][17], 5);
    const pair_lists lists = list_pairs(*c, 3, 17, 2, 1);
    ASSERT_FALSE(lists.xs.empty());
    EXPECT_EQ(lists.xs, std::vector<std::string>{"3:17==>5次"});
    // 3:5 (2) and 5:17 (2) are in neither list; never-together pairs are 相克
    for (const std::string& s : lists.xk) EXPECT_EQ(s.substr(s.size() - 7), "==>0次") << s;
    EXPECT_EQ(lists.xk.front(), "3:4==>0次");
    EXPECT_EQ(pair_line(3, 17, 5), "3:17==>5次");
    // where the numbers reach 10 each number has two digits, as every list writes them
    main_max = 33;
    EXPECT_EQ(pair_line(3, 17, 5), "03:17==>5次");
    main_max = kept;
}

TEST(more_charts, PairCountsRefuseNumbersOutsideTheTableAndMissingIssuesAreNamed) {
    t_s_dm t;
    add_draw(t, 2009001, {1, 50, 2});
    EXPECT_FALSE(count_pairs(t, 1, 1, 3));
    add_draw(t, 2009002, {1, 2, 3});
    add_draw(t, 2009003, {4, 5, 6});
    const auto r = issue_range(t, 2009002, 2009003);
    ASSERT_TRUE(r);
    EXPECT_EQ(*r, (std::pair<std::int32_t, std::int32_t>{2, 3}));
    const auto missing = issue_range(t, 2009002, 2009009);
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().find("2009009"), std::string::npos);
}

// ---------------------------------------------------------------- chart pages

TEST(more_charts, A547PixelImageHolds24RowsAndAFreshChartEndsWithTheSelectionRow) {
    t_s_dm t;
    for (int k = 1; k <= 1000; ++k) add_draw(t, 2000000 + k, {k % 10, (k / 10) % 10, (k / 100) % 10});
    t.SetRecNo(500);
    t_s_grid g(92, 40);
    const auto layout = whfb_layout(whfb_mode::wh, band_captions({"百位", "十位", "个位"}, 0, ""), g.colour_sets[1], 92);
    ASSERT_TRUE(layout);
    fill_chart_page(g, *layout, t, 900, 547, [&](std::int32_t rec) {
        return whfb_row(whfb_mode::wh, t.Record(rec), 3);
    });
    EXPECT_EQ(g.visible_rows, 24);
    EXPECT_EQ(g.top_record, 978);
    EXPECT_EQ(g.GetCellText(0, 2), "2000978");
    EXPECT_EQ(g.GetCellText(0, 24), "2001000");
    EXPECT_EQ(g.GetCellText(0, 25), "选号区");
    EXPECT_EQ(t.RecNo(), 500);  // the cursor is back

    // a short history starts at record 1, the selection row right after it
    t_s_dm s;
    for (int k = 1; k <= 5; ++k) add_draw(s, k, {1, 2, 3});
    t_s_grid h(92, 40);
    fill_chart_page(h, *layout, s, 900, 547, [&](std::int32_t rec) { return whfb_row(whfb_mode::wh, s.Record(rec), 3); });
    EXPECT_EQ(h.top_record, 1);
    EXPECT_EQ(h.GetCellText(0, 7), "选号区");
    EXPECT_EQ(h.GetCellText(0, 8), "");
}

TEST(more_charts, AWidePictureWidensTheBandsColumnsInsideItsEdgeAndANarrowOneKeepsTheirWidths) {
    t_s_dm t;
    for (int k = 1; k <= 30; ++k) add_draw(t, k, {k % 10, (k / 10) % 10, 0});
    t_s_grid g(92, 40);
    const auto fill = [&](const chart_page_layout& layout, whfb_mode mode, std::int32_t width) {
        fill_chart_page(g, layout, t, width, 547, [&](std::int32_t rec) { return whfb_row(mode, t.Record(rec), 3); });
        g.Layout();
    };
    const auto layout = whfb_layout(whfb_mode::wh, band_captions({"百位", "十位", "个位"}, 0, ""), g.colour_sets[1], 92);
    ASSERT_TRUE(layout);
    const std::int32_t painted = layout->painted_cols();
    // 分位图 of three bands: the issue column 60, thirty digits of 20 and the
    // two hidden gaps of 20 between the bands
    ASSERT_EQ(painted, 33);

    // 1900 wide (a client rect of 1880, the sideways bar's range from 1870 on):
    // 1170 px spare over 600 px of digits, 39 more each; the chart, its hidden
    // gaps included, ends inside the client rect with no sideways range
    fill(*layout, whfb_mode::wh, 1900);
    EXPECT_TRUE(g.widened);
    EXPECT_EQ(g.GetColWidth(0), 60);
    EXPECT_LE(g.total_width, 1900 - 30);
    EXPECT_EQ(g.total_width, 60 + 30 * 59 + 2 * 20);
    // the ten digits of a band stay equal, each wider than laid out
    const chart_band& first = layout->bands[0];
    for (std::int32_t c = first.first; c <= first.last; ++c) EXPECT_EQ(g.GetColWidth(c), 59) << "column " << c;

    // a two-column mode (奇偶, 40 px each) would take 300 px a column: each
    // stops at 80, and the chart keeps the rest of the page free
    const auto parity = whfb_layout(whfb_mode::jo, band_captions({"百位", "十位", "个位"}, 0, ""), g.colour_sets[1], 92);
    ASSERT_TRUE(parity);
    fill(*parity, whfb_mode::jo, 1900);
    for (std::int32_t c = 1; c < parity->painted_cols(); ++c) {
        if (parity->widths[static_cast<std::size_t>(c)] > 0) {
            EXPECT_EQ(g.GetColWidth(c), 80) << "column " << c;
        }
    }
    EXPECT_EQ(g.total_width, 60 + 6 * 80 + 2 * 20);

    // narrower than the laid-out columns: they keep their widths (the chart scrolls)
    fill(*layout, whfb_mode::wh, 700 / 2);
    EXPECT_FALSE(g.widened);
    for (std::int32_t c = 0; c < painted; ++c) {
        if (layout->widths[static_cast<std::size_t>(c)] > 0) {
            EXPECT_EQ(g.GetColWidth(c), layout->widths[static_cast<std::size_t>(c)]) << "column " << c;
        }
    }
}

TEST(more_charts, FeatureColumnsOfTheDraw509AndTheOtherModes) {
    draw_record r;
    r.fields = {1, 5, 0, 9};
    const chart_row row = whfb_row(whfb_mode::wh, r, 3);
    ASSERT_EQ(row.marks.size(), 3u);
    EXPECT_EQ(row.marks[0].column, 6);
    EXPECT_EQ(row.marks[1].column, 12);
    EXPECT_EQ(row.marks[2].column, 32);
    EXPECT_EQ(row.marks[0].text, "5");
    EXPECT_EQ(row.marks[2].text, "9");
    // the tenth band of a remainder chart repeats the first ball instead of the strip's mask cell
    draw_record ten;
    for (int k = 1; k <= 10; ++k) ten.fields[static_cast<std::size_t>(k)] = k;
    const chart_row many = whfb_row(whfb_mode::c3ys, ten, 10);
    EXPECT_EQ(many.marks[8].digit, 8);
    EXPECT_EQ(many.marks[9].digit, 0);
    EXPECT_EQ(many.marks[9].column, 4 * 9 + 1 + 10 % 3);
    EXPECT_EQ(whfb_offset(whfb_mode::jo, 0), 1);    // 偶
    EXPECT_EQ(whfb_offset(whfb_mode::zh, 1), 0);    // 质
    EXPECT_EQ(whfb_offset(whfb_mode::zh, 0), 1);    // 合
    EXPECT_EQ(whfb_offset(whfb_mode::c3ys, 7), 1);  // column labelled "1"
    EXPECT_EQ(whfb_labels(whfb_mode::c3ys)[1], "1");
    EXPECT_EQ(whfb_column_width(whfb_mode::c3ys), 40);
    EXPECT_EQ(whfb_column_width(whfb_mode::c4ys), 30);
    EXPECT_EQ(whfb_column_width(whfb_mode::c9ys), 20);
    t_s_grid g(92, 40);
    // 分位图 fits eight bands in 92 columns, not nine
    EXPECT_TRUE(whfb_layout(whfb_mode::wh, std::vector<std::string>(8, "x"), g.colour_sets[1], 92));
    EXPECT_FALSE(whfb_layout(whfb_mode::wh, std::vector<std::string>(9, "x"), g.colour_sets[1], 92));
    EXPECT_EQ(band_captions({"红号一", "红号二"}, 1, "蓝号"), (std::vector<std::string>{"红号一", "红号二", "蓝号"}));
    EXPECT_EQ(band_captions({"红号一"}, 2, "蓝号"), (std::vector<std::string>{"红号一", "蓝号1", "蓝号2"}));
}

TEST(more_charts, PicksInTheSelectionRowReplaceEachOtherAndAreLinkedToTheLastDraw) {
    t_s_dm t;
    for (int k = 1; k <= 3; ++k) add_draw(t, k, {k, 0, 0});
    t_s_grid g(92, 40);
    const auto layout = whfb_layout(whfb_mode::wh, band_captions({"百位", "十位", "个位"}, 0, ""), g.colour_sets[1], 92);
    const auto fill = [&] {
        fill_chart_page(g, *layout, t, 900, 547, [&](std::int32_t rec) { return whfb_row(whfb_mode::wh, t.Record(rec), 3); });
    };
    fill();
    const std::int32_t sel = 5;  // rows 2, 3, 4 the draws
    ASSERT_EQ(g.GetCellText(0, sel), "选号区");
    EXPECT_TRUE(toggle_pick(g, *layout, 1 + 7, sel, "7"));
    EXPECT_TRUE(toggle_pick(g, *layout, 1 + 4, sel, "4"));  // the second pick replaces the first
    EXPECT_FALSE(toggle_pick(g, *layout, 0, sel, ""));
    fill();
    EXPECT_EQ(g.cells(8, sel).tag, 0);
    EXPECT_EQ(g.cells(5, sel).tag, 1);
    EXPECT_EQ(g.cells(5, sel).text, "4");
    // the last draw's ball (3 in band 0) is joined to the pick
    EXPECT_TRUE(g.cells(4, sel - 1).linked);
    EXPECT_EQ(g.cells(4, sel - 1).link_target, &g.cells(5, sel));
    EXPECT_TRUE(toggle_pick(g, *layout, 5, sel, "4"));  // clicking it again removes it
    fill();
    EXPECT_EQ(g.cells(5, sel).tag, 0);
}

// ---------------------------------------------------------------- 扩展图表

class count_columns : public test::program_folder_test {
protected:
    void SetUp() override {
        program_folder_test::SetUp();
        reset_indicator_globals();
        fill_operator_dictionary();
        main_count = position_count = 6;
        main_min = 1;
        main_max = 33;
        extra_count = 1;
        has_extra = 1;
        extra_min = 1;
        extra_max = 16;
        build_zone_tables();
    }
};

TEST_F(count_columns, TheSevenCountsOfTheDraw1231825335) {
    add_draw(working_draw_data, 2009001, {4, 9, 10, 11, 30, 31, 9});
    add_draw(working_draw_data, 2009002, {1, 2, 3, 18, 25, 33, 5});
    working_draw_data.SetRecNo(1);
    // 大数 (17 and above) 3, 奇数 4, 质数 (1 counts) 3, 重号 0, 连码 2 (1 2, 2 3), 尾组 5, 高尾 (18, 25) 2
    const std::array<std::int32_t, 7> want = {3, 4, 3, 0, 2, 5, 2};
    for (std::size_t k = 0; k < 7; ++k) {
        const auto v = code_column(extend_count_codes[k], 2, 2);
        ASSERT_EQ(v.size(), 1u);
        EXPECT_EQ(v[0], want[k]) << extend_count_captions[k];
    }
    EXPECT_EQ(working_draw_data.RecNo(), 1);
    // zones of three over 1..33: 1..11, 12..22, 23..33
    EXPECT_EQ(code_column("c_fq_0_3_1", 2, 2)[0], 3);
    EXPECT_EQ(code_column("c_fq_0_3_3", 2, 2)[0], 2);
    EXPECT_THROW(code_column("((", 1, 1), luvaro::error);
}

TEST(more_charts, CountsAboveTheGroupAreClampedAndSumBandsEndAt40And161) {
    EXPECT_EQ(count_offset(0), 0);
    EXPECT_EQ(count_offset(6), 6);
    EXPECT_EQ(count_offset(7), 6);
    EXPECT_EQ(count_offset(-1), 0);
    EXPECT_EQ(sum_band(40), 0);
    EXPECT_EQ(sum_band(41), 1);
    EXPECT_EQ(sum_band(160), 6);
    EXPECT_EQ(sum_band(161), 7);
    EXPECT_STREQ(sum_band_labels[7], "161以上");
}

// ---------------------------------------------------------------- number matrix files

TEST(more_charts, TheDefaultMatrixHoldsTheNumbersOfTheGame) {
    // 福彩3D: the digits 0..9 in four columns, 0 included, two cells empty
    const number_matrix digits = default_number_matrix("田野走势图1", 0, 9);
    EXPECT_EQ(format_number_matrix(digits, true),
              "田野走势图1\r\n4\r\n3\r\n00 01 02 03 \r\n04 05 06 07 \r\n08 09 99 99 \r\n");
    for (std::int32_t n = 0; n <= 9; ++n) EXPECT_EQ(matrix_column_of(digits, n), n % 4) << n;
    // 双色球: the red numbers 1..33 in six rows of six, 34..36 empty
    const number_matrix reds = default_number_matrix("红", 1, 33);
    EXPECT_EQ(reds.cols, 6);
    EXPECT_EQ(reds.rows, 6);
    EXPECT_EQ(reds.at(0, 0), 1);
    EXPECT_EQ(reds.at(2, 5), 33);
    EXPECT_EQ(reds.at(3, 5), matrix_empty);
    EXPECT_EQ(matrix_column_of(reds, 34), 5);  // not held: the last column
    // a wider range is cut to the hundred cells of ten by ten and to 0..98
    const number_matrix wide = default_number_matrix("x", 0, 200);
    EXPECT_EQ(wide.cols, 10);
    EXPECT_EQ(wide.rows, 10);
    EXPECT_EQ(wide.at(8, 9), 98);  // 99 numbers: the hundredth cell stays empty
    EXPECT_EQ(wide.at(9, 9), matrix_empty);
}

TEST(more_charts, AssociationPositionsOfferTheNumbersOfTheirPlace) {
    // 福彩3D: three positions of 0..9, nothing beyond
    EXPECT_EQ(position_numbers(1, 3, 0, 0, 9, 0, 0), (number_span{0, 9}));
    EXPECT_EQ(position_numbers(3, 3, 0, 0, 9, 0, 0), (number_span{0, 9}));
    EXPECT_EQ(position_numbers(4, 3, 0, 0, 9, 0, 0), number_span{});
    // 双色球: six red positions of 1..33, then the blue 1..16
    EXPECT_EQ(position_numbers(6, 6, 1, 1, 33, 1, 16), (number_span{1, 33}));
    EXPECT_EQ(position_numbers(7, 6, 1, 1, 33, 1, 16), (number_span{1, 16}));
    EXPECT_EQ(position_numbers(0, 6, 1, 1, 33, 1, 16), number_span{});
}

TEST(more_charts, TheDefaultMatrixAndWhereItsNumbersLie) {
    const number_matrix m = default_number_matrix("田野走势图1", 1, 36);
    EXPECT_EQ(format_number_matrix(m, true),
              "田野走势图1\r\n6\r\n6\r\n01 02 03 04 05 06 \r\n07 08 09 10 11 12 \r\n13 14 15 16 17 18 \r\n"
              "19 20 21 22 23 24 \r\n25 26 27 28 29 30 \r\n31 32 33 34 35 36 \r\n");
    EXPECT_EQ(matrix_column_of(m, 14), 1);  // row 3, second column
    EXPECT_EQ(matrix_column_of(m, 4), 3);   // 14 as a tail: first row, fourth column
    EXPECT_EQ(matrix_column_of(m, 0), 5);   // not held: the last column
    EXPECT_EQ(matrix_column_of(m, 37), 5);
    EXPECT_EQ(matrix_cell_text(5), "5");
    EXPECT_EQ(matrix_cell_text(99), "");
}

TEST(more_charts, BothWrittenFormsReadBackAnd99IsEmpty) {
    number_matrix m;
    m.name = "三区";
    m.cols = 3;
    m.rows = 2;
    m.cells.fill(matrix_empty);
    const std::uint8_t body[2][3] = {{5, 10, 99}, {0, 98, 7}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) m.set(c, r, body[r][c]);
    EXPECT_EQ(format_number_matrix(m, false), "三区\r\n3\r\n2\r\n5 10 99 \r\n0 98 7 \r\n");
    EXPECT_EQ(format_number_matrix(m, true), "三区\r\n3\r\n2\r\n05 10 99 \r\n00 98 07 \r\n");
    EXPECT_EQ(parse_number_matrix(format_number_matrix(m, false)), m);
    EXPECT_EQ(parse_number_matrix(format_number_matrix(m, true)), m);
    // numbers separated by any blanks and line breaks; the rest of the size lines is ignored
    const auto loose = parse_number_matrix("三区\n3 x\n2\n5\n10 99 0\n 98 7 junk\n");
    ASSERT_TRUE(loose);
    EXPECT_EQ(*loose, m);
    EXPECT_EQ(matrix_cell_text(loose->at(2, 0)), "");
}

TEST(more_charts, MatrixFilesWithBadCountsOrBodyAreRefusedAndChangeNothing) {
    const char* bad[] = {
        "x\r\n0\r\n6\r\n",                        // no columns
        "x\r\n11\r\n1\r\n1 2 3 4 5 6 7 8 9 10 11 \r\n",  // too many
        "x\r\n2\r\nab\r\n1 2 \r\n",               // no row count
        "x\r\n2\r\n2\r\n1 2 \r\n3 \r\n",          // too few numbers
        "x\r\n2\r\n1\r\n1 100 \r\n",              // above 99
        "x\r\n2\r\n1\r\n1 z \r\n",                // not a number
        "x\r\n",                                  // cut short
    };
    for (const char* text : bad) {
        const auto m = parse_number_matrix(text);
        EXPECT_FALSE(m) << text;
        if (!m) {
            EXPECT_FALSE(m.error().empty());
        }
    }
}

class matrix_files : public test::program_folder_test {};

TEST_F(matrix_files, TheFileRoundTripsInGbkAndAMissingStyleListIsWrittenWithTenNames) {
    make_folders(path("save"));
    const std::string file = path("save/mb_tyd0.jz");
    const number_matrix m = default_number_matrix("三区", 1, 36);
    write_number_matrix_file(file, m, true);
    EXPECT_EQ(read_bytes("save/mb_tyd0.jz").substr(0, 6), utf8_to_gbk("三区\r\n"));
    EXPECT_EQ(read_number_matrix_file(file), m);
    EXPECT_FALSE(read_number_matrix_file(path("save/none.jz")));

    const auto names = load_style_list(path("save/tyzsdstyle.txt"));
    ASSERT_EQ(names.size(), 10u);
    EXPECT_EQ(names[0], "田野走势图1");
    EXPECT_EQ(names[9], "田野走势图10");
    EXPECT_EQ(gbk_to_utf8(read_bytes("save/tyzsdstyle.txt")).substr(0, 18), "田野走势图1\r\n");
    auto renamed = names;
    renamed[0] = "三区";
    write_style_list(path("save/tyzsdstyle.txt"), renamed);
    EXPECT_EQ(load_style_list(path("save/tyzsdstyle.txt")), renamed);
}

TEST_F(matrix_files, AStyleListThatWasReadIsNeverWrittenBackByTheRead) {
    // An empty list reads as the ten defaults and stays empty.
    write_bytes("save/tyzsdstyle.txt", "");
    EXPECT_EQ(load_style_list(path("save/tyzsdstyle.txt"))[9], "田野走势图10");
    EXPECT_EQ(read_bytes("save/tyzsdstyle.txt"), "");
    // What is not a file is refused and stays what it was.
    ASSERT_EQ(::mkfifo(path("save/fifo.txt").c_str(), 0600), 0);
    EXPECT_THROW(load_style_list(path("save/fifo.txt")), io_error);
    EXPECT_TRUE(std::filesystem::is_fifo(path("save/fifo.txt")));
    std::filesystem::create_directories(path("save/folder.txt"));
    EXPECT_THROW(load_style_list(path("save/folder.txt")), io_error);
    EXPECT_TRUE(std::filesystem::is_directory(path("save/folder.txt")));
}

// ---------------------------------------------------------------- 关联分析

TEST(more_charts, AssociationConditionsOnPositionsAnyPositionAndIssueTail) {
    t_s_dm t;
    add_draw(t, 2009001, {3, 3, 5});
    add_draw(t, 2009002, {3, 4, 5});
    add_draw(t, 2009013, {1, 3, 3});
    add_draw(t, 2009014, {0, 0, 3});
    association_filter all;
    EXPECT_EQ(association_records(t, all, 3, {}), (std::vector<std::int32_t>{1, 2, 3, 4}));
    association_filter twice;
    twice.numbers[0] = twice.numbers[1] = 3;
    twice.any_position = true;
    EXPECT_EQ(association_records(t, twice, 3, {}), (std::vector<std::int32_t>{1, 3}));
    twice.any_position = false;
    EXPECT_EQ(association_records(t, twice, 3, {}), (std::vector<std::int32_t>{1}));
    association_filter tail;
    tail.issue_tail = 3;
    EXPECT_EQ(association_records(t, tail, 3, {}), (std::vector<std::int32_t>{3}));
    const association_indicator ind{{7, 8, 7, 9}, {7}};
    EXPECT_EQ(association_records(t, all, 3, std::span(&ind, 1)), (std::vector<std::int32_t>{1, 3}));
}

TEST(more_charts, AssociationStatisticsCountTheFollowingDraws) {
    t_s_dm t;
    add_draw(t, 1, {1, 2, 3});
    add_draw(t, 2, {4, 5, 6});
    add_draw(t, 3, {1, 7, 7});
    add_draw(t, 4, {8, 9, 0});
    association_filter f;
    f.numbers[0] = 1;
    auto c = association_counts(t, f, 3, 1, 4, 1, 1);  // the draws after 1 and 3: 2 and 4
    ASSERT_TRUE(c);
    EXPECT_EQ((*c)[4], 1);
    EXPECT_EQ((*c)[8], 1);
    EXPECT_EQ((*c)[1], 0);
    c = association_counts(t, f, 3, 1, 4, 1, 0);  // the matching draws themselves
    ASSERT_TRUE(c);
    EXPECT_EQ((*c)[1], 2);
    EXPECT_EQ((*c)[7], 2);  // counted at both positions
    c = association_counts(t, f, 3, 1, 3, 2, 1);  // the end issue 3 stops the count after draw 2
    EXPECT_EQ((*c)[1], 1);                        // draw 3 follows draw 1 (within 2 draws)
    EXPECT_EQ((*c)[8], 0);
    EXPECT_FALSE(association_counts(t, f, 3, 1, 9, 1, 1));
    const std::string text = association_report(*association_counts(t, f, 3, 1, 4, 1, 1), f, 3, 0, 9, false, true);
    EXPECT_EQ(text,
              "号码组1，all，all，定位，期号尾：all\n以上号码组与其它号码的关联情况如下（格式：号码（次数））：\n"
              "0（1），4（1），5（1），6（1），8（1），9（1），1（0），2（0），3（0），7（0），");
}

class association_series : public test::program_folder_test {};

TEST_F(association_series, TheWorkingHistoryIsTheSameBeforeAndAfterASeriesRun) {
    working_draw_data.SetFileName(path("database/work.rec"));
    add_draw(working_draw_data, 2009001, {1, 2, 3});
    add_draw(working_draw_data, 2009002, {4, 5, 6});
    add_draw(working_draw_data, prediction_issue, {0, 0, 0});
    for (std::int32_t r = 1; r <= 3; ++r) {
        working_draw_data.SetRecNo(r);
        working_draw_data.Edit();
        working_draw_data.SetFieldValue(9, 100 + r);   // a value column
        working_draw_data.SetFieldValue(10, 200 + r);
    }
    working_draw_data.SetText("时间");
    working_draw_data.SetRecNo(2);
    std::vector<draw_record> before;
    for (std::int32_t r = 1; r <= 3; ++r) before.push_back(working_draw_data.Record(r));
    {
        working_history_aside aside;
        const std::vector<series_point> series = {{2009001, {1, 2, 3}, 5}, {prediction_issue, {4, 5, 6}, 5}};
        const auto range = load_series(series, 3);
        EXPECT_EQ(range, (std::pair<std::int32_t, std::int32_t>{5, 7}));
        ASSERT_EQ(working_draw_data.RecordCount(), 2);
        EXPECT_EQ(working_draw_data.Record(2).fields[0], prediction_issue);
        EXPECT_EQ(working_draw_data.Record(2).fields[10], 5);
    }
    ASSERT_EQ(working_draw_data.RecordCount(), 3);
    for (std::int32_t r = 1; r <= 3; ++r) {
        EXPECT_EQ(working_draw_data.Record(r).fields, before[static_cast<std::size_t>(r - 1)].fields) << r;
        EXPECT_EQ(working_draw_data.Record(r).text, before[static_cast<std::size_t>(r - 1)].text) << r;
    }
    EXPECT_EQ(working_draw_data.RecNo(), 2);
    EXPECT_EQ(working_draw_data.GetFileName(), path("database/work.rec"));
    EXPECT_FALSE(file_exists(path("database/addition.rec")));
}

}  // namespace
}  // namespace luvaro
