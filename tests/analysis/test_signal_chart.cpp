// The signal chart page: thresholds, plotted series, the bead-road grid and
// the builder export on short series, the omission series on the real history
// against a walk back from every draw.
#include <gtest/gtest.h>

#include "analysis/analysis_globals.h"
#include "analysis/analysis_history_test.h"
#include "analysis/occurrence_statistics.h"
#include "analysis/signal_chart.h"
#include "analysis/value_column.h"
#include "data/data_globals.h"

namespace luvaro {
namespace {

using values = std::vector<std::int32_t>;

TEST(signal_chart, thresholds_of_each_chart_kind) {
    struct row {
        signal_chart_kind kind;
        std::int32_t divisor, from, to, threshold;
    };
    const row rows[] = {
        {signal_chart_kind::remainder, 2, 0, 27, 1},  {signal_chart_kind::remainder, 3, 0, 27, 1},
        {signal_chart_kind::remainder, 10, 0, 27, 5}, {signal_chart_kind::regular, 0, 0, 27, 14},
        {signal_chart_kind::regular, 0, 0, 9, 5},     {signal_chart_kind::regular, 0, 1, 1, 1},
        {signal_chart_kind::tail, 0, 0, 9, 5},        {signal_chart_kind::amplitude, 0, 0, 27, 14},
        {signal_chart_kind::amplitude, 0, 0, 8, 4},   {signal_chart_kind::omission, 0, 0, 9, 20},
        {signal_chart_kind::omission_amplitude, 0, 0, 9, 20},
    };
    for (const row& r : rows)
        EXPECT_EQ(default_threshold(r.kind, r.divisor, r.from, r.to), r.threshold)
            << static_cast<int>(r.kind) << " " << r.divisor << " " << r.from << ".." << r.to;
}

TEST(signal_chart, plotted_series_of_each_kind) {
    const values v{3, 13, 3, 7, 3, 7};
    EXPECT_EQ(plotted_series(v, signal_chart_kind::regular, 0), v);
    EXPECT_EQ(plotted_series(v, signal_chart_kind::tail, 0), (values{3, 3, 3, 7, 3, 7}));
    EXPECT_EQ(plotted_series(v, signal_chart_kind::remainder, 4), (values{3, 1, 3, 3, 3, 3}));
    EXPECT_EQ(plotted_series(v, signal_chart_kind::amplitude, 0), (values{3, 10, 10, 4, 4, 4}));
    // 3 first seen at 0; 13 never before (1 earlier draw); 3 again with one between...
    EXPECT_EQ(plotted_series(v, signal_chart_kind::omission, 0), (values{0, 1, 1, 3, 1, 1}));
    EXPECT_EQ(plotted_series(v, signal_chart_kind::omission_amplitude, 0), (values{0, 1, 0, 2, 2, 0}));
    const values tails{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    EXPECT_EQ(plotted_series(tails, signal_chart_kind::tail, 0), tails);
}

TEST(signal_chart, runs_fill_columns_of_five) {
    // odd values give O, even ones X
    const values seven{1, 3, 5, 7, 9, 1, 2};
    const values issues{101, 102, 103, 104, 105, 106, 107};
    const auto g = signal_grid(seven, issues, signal_type::odd_even, 0);
    ASSERT_EQ(g.size(), 3u);
    EXPECT_EQ(g[0].cells, (values{0, 0, 0, 0, 0}));
    EXPECT_EQ(g[0].issue, 101);
    EXPECT_EQ(g[1].cells, (values{0}));
    EXPECT_EQ(g[1].issue, 106);
    EXPECT_EQ(g[2].cells, (values{1}));
    EXPECT_EQ(g[2].issue, 107);

    const auto x = signal_grid(values{2, 4, 5}, values{1, 2, 3}, signal_type::odd_even, 0);
    ASSERT_EQ(x.size(), 3u);
    EXPECT_TRUE(x[0].cells.empty());  // the run starts at O, so a first X opens a new column
    EXPECT_EQ(x[1].cells, (values{1, 1}));
    EXPECT_EQ(x[2].cells, (values{0}));
    EXPECT_EQ(signal_text(signal_type::odd_even, 1, false), "X");
    EXPECT_EQ(signal_text(signal_type::big_small, 0, true), "大");

    // 升降图 always starts with 降; 大小图 gives 小 below the threshold
    const auto ud = signal_grid(values{5, 6, 6}, values{1, 2, 3}, signal_type::updown, 0);
    EXPECT_EQ(ud[0].cells, (values{0}));
    EXPECT_EQ(ud[1].cells, (values{1}));
    EXPECT_EQ(ud[2].cells, (values{0}));
    const auto bs = signal_grid(values{13, 14}, values{1, 2}, signal_type::big_small, 14);
    EXPECT_EQ(bs[1].cells, (values{1}));
    EXPECT_EQ(bs[2].cells, (values{0}));
    EXPECT_EQ(signal_grid(values{1, 0}, values{1, 2}, signal_type::prime_composite, 0)[0].cells, (values{0}));
}

export_filters filters(std::optional<bool> up, std::optional<bool> odd, std::optional<bool> prime) {
    export_filters f;
    f.up = up;
    f.odd = odd;
    f.prime = prime;
    return f;
}

TEST(signal_chart, exports_to_the_builder) {
    const std::optional<bool> any;
    EXPECT_EQ(exported_values(0, 9, 5, filters(true, any, any)), (values{6, 7, 8, 9}));
    EXPECT_EQ(exported_values(0, 9, 5, filters(false, any, any)), (values{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(exported_values(0, 9, 5, filters(true, true, any)), (values{7, 9}));
    EXPECT_EQ(exported_values(0, 9, 5, filters(any, any, true)), (values{1, 2, 3, 5, 7}));
    EXPECT_EQ(exported_values(0, 9, 5, filters(true, false, true)), (values{}));
    const std::tuple<signal_chart_kind, std::string, std::string> rows[] = {
        {signal_chart_kind::regular, "z_hz", "和值"},
        {signal_chart_kind::amplitude, "zf(z_hz)", "和值振幅"},
        {signal_chart_kind::omission, "ylz(z_hz)", "和值遗漏"},
        {signal_chart_kind::omission_amplitude, "zf(ylz(z_hz))", "和值遗漏振幅"},
        {signal_chart_kind::tail, "(z_hz)%10", "和值尾数"},
        {signal_chart_kind::remainder, "(z_hz)%3", "和值除3余数"},
    };
    for (const auto& [kind, formula, name] : rows) {
        const exported_formula e = export_formula(kind, "z_hz", "和值", " 3 ");
        EXPECT_EQ(e.formula, formula);
        EXPECT_EQ(e.name, name);
    }
}

TEST(signal_chart, paging_shows_the_newest_page) {
    struct row {
        std::int32_t n;
        double axis_min, axis_max;
        std::int32_t bar_max, position;
    };
    const row rows[] = {
        {70, 0, 70, 0, 0},  // 70 draws fit one page: the bar stays 0..0
        {71, 2, 71, 2, 2},  // x 2..71, the last point at x 70; the bar ends there
        {100, 31, 100, 31, 31},
        {0, 0, 1, 0, 0},
    };
    for (const row& r : rows) {
        signal_chart_paging p;
        p.show_newest(r.n);
        EXPECT_EQ(p.axis_min, r.axis_min) << r.n;
        EXPECT_EQ(p.axis_max, r.axis_max) << r.n;
        EXPECT_EQ(p.bar_min, 0) << r.n;
        EXPECT_EQ(p.bar_max, r.bar_max) << r.n;
        EXPECT_EQ(p.bar_position, r.position) << r.n;
    }
    signal_chart_paging p;
    p.show_newest(100);
    p.scroll_to(10);
    EXPECT_EQ(p.axis_min, 10);
    EXPECT_EQ(p.axis_max, 79);
    // the bar's end is the newest full page, never a lone point
    p.scroll_to(500);
    EXPECT_EQ(p.bar_position, 31);
    EXPECT_EQ(p.axis_min, 31);
    EXPECT_EQ(p.axis_max, 100);
}

TEST(signal_chart, keys_move_the_page) {
    signal_chart_paging p;
    p.show_newest(100);  // 70 a page, positions 0..31
    struct step {
        paging_key key;
        std::int32_t position;
    };
    const step steps[] = {
        {paging_key::home, 0},       {paging_key::right, 1},      {paging_key::end, 31},
        {paging_key::right, 31},     {paging_key::left, 30},      {paging_key::page_left, 0},
        {paging_key::page_right, 31}, {paging_key::left, 30},
    };
    for (const step& s : steps) {
        EXPECT_EQ(p.key(s.key), s.position) << static_cast<int>(s.key);
        EXPECT_EQ(p.axis_min, s.position);
        EXPECT_EQ(p.axis_max, s.position + 69);
    }
    // a series on one page does not move
    signal_chart_paging q;
    q.show_newest(20);
    EXPECT_EQ(q.key(paging_key::end), 0);
    EXPECT_EQ(q.axis_max, 20);
}

TEST(signal_chart, zoom_changes_the_page_by_five_keeping_its_right_edge) {
    signal_chart_paging p;
    p.show_newest(100);  // axis 31..100
    EXPECT_TRUE(p.zoom_in());
    EXPECT_EQ(p.axis_min, 36);
    EXPECT_EQ(p.axis_max, 100);
    EXPECT_EQ(p.points_per_page, 65);
    EXPECT_EQ(p.bar_position, 36);
    EXPECT_EQ(p.bar_max, 36);
    p.zoom_out();
    p.zoom_out();
    EXPECT_EQ(p.axis_min, 26);
    EXPECT_EQ(p.points_per_page, 75);
    // near the oldest draw the page grows to the right instead
    p.scroll_to(3);  // axis 3..77
    EXPECT_TRUE(p.zoom_out());
    EXPECT_EQ(p.axis_min, 0);
    EXPECT_EQ(p.axis_max, 79);
    // up to the whole series, then no further
    while (p.zoom_out()) {
    }
    EXPECT_TRUE(p.whole());
    EXPECT_EQ(p.axis_min, 0);
    EXPECT_EQ(p.axis_max, 100);
    EXPECT_EQ(p.bar_max, 0);
    EXPECT_FALSE(p.zoom_out());
    // five points a page at least
    signal_chart_paging q;
    q.show_newest(200);  // axis 131..200
    for (int i = 0; i < 20; ++i) q.zoom_in();
    EXPECT_EQ(q.axis_min, 196);  // 13 steps of five: 5 points, 196..200
    EXPECT_EQ(q.points_per_page, 5);
    EXPECT_FALSE(q.zoom_in());
    // a series that fits one page zooms in from its own length
    signal_chart_paging r;
    r.show_newest(20);
    EXPECT_TRUE(r.zoom_in());
    EXPECT_EQ(r.points_per_page, 15);
    EXPECT_EQ(r.axis_min, 6);
    EXPECT_EQ(r.axis_max, 20);
}

TEST(signal_chart, zoom_out_reaches_the_whole_shipped_history_in_a_few_dozen_clicks) {
    signal_chart_paging p;
    p.show_newest(8729);
    int clicks = 0;
    while (p.zoom_out() && clicks < 1000) ++clicks;
    EXPECT_TRUE(p.whole());
    EXPECT_EQ(p.axis_min, 0);
    EXPECT_EQ(p.axis_max, 8729);
    // 70 to 100 by five (6), then a quarter more each time
    EXPECT_GE(clicks, 20);
    EXPECT_LE(clicks, 40);
    // and back in again, until one more step of five would leave fewer than five
    int in = 0;
    while (p.zoom_in() && in < 1000) ++in;
    EXPECT_GE(p.points_per_page, 5);
    EXPECT_LT(p.points_per_page, 10);
    EXPECT_EQ(p.axis_max, 8729);
    EXPECT_LE(in, 60);
}

using signal_history_test = test::analysis_history_test;

TEST_F(signal_history_test, the_omission_chart_of_the_real_sum_equals_a_walk_back) {
    ASSERT_NO_FATAL_FAILURE(open_shipped_history());
    const std::int32_t count = working_draw_data.RecordCount();
    ASSERT_TRUE(load_formula_column("z_hz", 10, std::nullopt, std::nullopt));
    const values v = window_values(10, recent_window(count, count));
    const values om = plotted_series(v, signal_chart_kind::omission, 0);
    ASSERT_EQ(om.size(), v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
        std::int32_t passed = 0;
        std::size_t b = i;
        while (b > 0 && v[b - 1] != v[i]) {
            --b;
            ++passed;
        }
        ASSERT_EQ(om[i], passed) << "record " << i + 1;
    }
}

}  // namespace
}  // namespace luvaro
