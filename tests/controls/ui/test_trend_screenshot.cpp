// The last 40 福彩3D draws as a trend grid (ball sprites of the drawn digits,
// omission counts elsewhere, link lines between consecutive draws) and the
// trend chart of z_hz over the same draws, painted offscreen with the Qt
// canvas. With LUVARO_SCREENSHOT_DIR set both are written there as PNG.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <string>
#include <vector>

#include "controls/chart_painters.h"
#include "controls/s_grid.h"
#include "controls/s_zsd.h"
#include "controls/ui/qt_canvas.h"
#include "data/data_globals.h"
#include "indicators/formula_columns.h"
#include "indicators/indicator_globals.h"
#include "indicators/zones.h"
#include "platform/pictures.h"
#include "shell/shell_globals.h"
#include "shell/startup.h"
#include "support/fc3d_history.h"
#include "support/test_support.h"

namespace luvaro {
namespace {

constexpr int shown_draws = 40;
constexpr int issue_width = 70;
constexpr int digit_width = 20;
constexpr int row_height = 20;
const colour_t band_links[3] = {rgb(220, 0, 0), rgb(0, 70, 220), rgb(0, 140, 60)};

void save_if_asked(QImage& image, const char* name) {
    const char* dir = std::getenv("LUVARO_SCREENSHOT_DIR");
    if (dir == nullptr || *dir == '\0') return;
    const std::string path = std::string(dir) + "/" + name;
    EXPECT_TRUE(image.save(QString::fromStdString(path), "PNG")) << path;
}

class trend_screenshot : public test::program_folder_test {
protected:
    void SetUp() override {
        program_folder_test::SetUp();
        test::use_fc3d_game();
        ASSERT_NO_FATAL_FAILURE(test::open_fc3d_history());
        last_ = working_draw_data.RecordCount();
        ASSERT_GT(last_, shown_draws);
        first_ = last_ - shown_draws + 1;
        for (std::size_t k = 0; k < 5; ++k) {
            std::string name = ball_strip_files[k];
            for (char& c : name)
                if (c == '\\') c = '/';
            ball_strips[k] = load_picture_file(test::shipped_file(name));
        }
        zbzs_bg_bitmap = load_picture_file(test::shipped_file("pic/zbzs_bg.bmp"));
        screen_height = 1080;
    }
    void TearDown() override {
        reset_shell_globals();
        program_folder_test::TearDown();
    }

    static std::int32_t digit(std::int32_t record, int position) {
        return working_draw_data.Record(record).fields[static_cast<std::size_t>(position + 1)];
    }
    // Draws since d last stood at the position, counted back from record.
    static std::int32_t omission(std::int32_t record, int position, std::int32_t d) {
        std::int32_t n = 0;
        for (std::int32_t r = record; r >= 1 && digit(r, position) != d; --r) ++n;
        return n;
    }

    std::int32_t first_ = 0;
    std::int32_t last_ = 0;
};

TEST_F(trend_screenshot, FortyDrawTrendGridWithBallsAndLinks) {
    t_s_grid g(31, shown_draws + 1);
    g.record_count = last_;
    g.painted_cols = 31;
    g.SetColWidth(0, issue_width);
    for (int c = 1; c < 31; ++c) {
        g.SetColWidth(c, digit_width);
        g.SetColColor(c, g.colour_sets[1].colours[static_cast<std::size_t>((c - 1) / 10 % g.colour_sets[1].count)]);
    }
    for (int c = 0; c < 31; ++c) g.SetColPen(c, {rgb(190, 190, 190), 0, pen_solid});
    for (int r = 0; r <= shown_draws; ++r)
        for (int c = 0; c < 31; ++c) g.cells(c, r).height = row_height;
    g.SetRowColor(0, rgb(220, 220, 220));
    g.SetCellText(0, 0, "期号");
    for (int c = 1; c < 31; ++c) g.SetCellText(c, 0, std::to_string((c - 1) % 10));
    const rect_i client{10, 10, 10 + issue_width + 30 * digit_width, 10 + (shown_draws + 1) * row_height};
    g.SetClientRect(client);
    ASSERT_EQ(g.visible_rows, shown_draws);
    g.top_record = first_;
    for (int r = 1; r < g.painted_rows; ++r) {
        const std::int32_t record = g.top_record + (r - g.fixed_rows);
        if (record > last_) break;
        g.SetCellText(0, r, std::to_string(working_draw_data.Record(record).fields[0]));
        for (int p = 0; p < 3; ++p)
            for (std::int32_t d = 0; d <= 9; ++d) {
                t_s_cell& cell = g.cells(1 + p * 10 + d, r);
                if (digit(record, p) == d) {
                    // the square balls of strip 1, the digit printed over them
                    cell.shape = 1;
                    cell.sprite_kind = 0;
                    cell.digit = static_cast<std::uint8_t>(d);
                    cell.text = std::to_string(d);
                    cell.font.colour = colour_white;
                    cell.font.style = font_bold;
                    if (record < last_) {
                        cell.linked = true;
                        cell.link_target = &g.cells(1 + p * 10 + digit(record + 1, p), r + 1);
                        cell.link_colour = band_links[p];
                    }
                } else {
                    cell.text = std::to_string(omission(record, p, d));
                    cell.font.colour = rgb(150, 150, 150);
                }
            }
    }
    qt_canvas canvas(client.right + 10, client.bottom + 10);
    g.Paint(canvas);
    QImage& image = canvas.image();

    // every drawn digit shows its ball: the strip's cell stretched over the
    // cell, pixel for pixel where no text lies
    const rgb_image& strip = ball_strips[0];
    int balls = 0;
    for (std::int32_t record = first_; record <= last_; ++record) {
        const int r = record - first_ + 1;
        for (int p = 0; p < 3; ++p) {
            const std::int32_t d = digit(record, p);
            const t_s_cell& cell = g.cells(1 + p * 10 + d, r);
            // screen x of bitmap x past the fixed column: + left + 1 (scroll 0)
            const int sx = cell.x + client.left + 1, sy = cell.y + client.top;
            // the 18-pixel cell stretched to 20: pixel (18, 2) comes from (16, 1)
            EXPECT_EQ(image.pixel(sx + 18, sy + 2), strip.pixel(d * 18 + 16, 1)) << record << " position " << p;
            ++balls;
        }
    }
    EXPECT_EQ(balls, 3 * shown_draws);
    // a link line between two consecutive hundreds digits that lie apart shows
    // in the red of its band halfway between them
    int links_seen = 0;
    for (std::int32_t record = first_; record < last_; ++record) {
        const int r = record - first_ + 1;
        const std::int32_t a = digit(record, 0), b = digit(record + 1, 0);
        if (std::abs(a - b) < 3) continue;
        const t_s_cell& from = g.cells(1 + a, r);
        const t_s_cell& to = g.cells(1 + b, r + 1);
        const int mx = (from.x + to.x) / 2 + digit_width / 2 + client.left + 1;
        const int my = (from.y + to.y) / 2 + row_height / 2 + client.top;
        bool red = false;
        for (int dx = -1; dx <= 1 && !red; ++dx)
            for (int dy = -1; dy <= 1 && !red; ++dy)
                red = image.pixel(mx + dx, my + dy) == argb_of(band_links[0]);
        if (red) ++links_seen;
    }
    EXPECT_GT(links_seen, 0);
    save_if_asked(image, "trend_grid_fc3d_40.png");
}

TEST_F(trend_screenshot, TrendChartOfTheSumOverTheSameDraws) {
    formula_handle f = formula_compiler.Compile("z_hz");
    ASSERT_NE(f, nullptr);
    const std::vector<std::int32_t> sums = evaluate_column(*f, first_, last_);
    ASSERT_EQ(sums.size(), static_cast<std::size_t>(shown_draws));

    t_s_zsd z;
    z.points.resize(static_cast<std::size_t>(last_) + 1);
    for (std::int32_t record = first_; record <= last_; ++record)
        z.points[static_cast<std::size_t>(record)] = {working_draw_data.Record(record).fields[0],
                                                      sums[static_cast<std::size_t>(record - first_)]};
    z.last_index = last_;
    z.shown_count = shown_draws;
    z.first_shown = last_ - shown_draws + 1;
    z.client_rect = {0, 0, 860, 320};
    z.plot_rect = {50, 40, 830, 270};
    z.marker_size = 3;
    z.line_colour = rgb(0, 90, 200);
    z.axis_colour = rgb(60, 60, 60);
    z.mark_text_colour = rgb(180, 0, 0);
    z.title = "和值走势";
    const auto [lo, hi] = z.MinMax(z.first_shown, z.last_index);
    z.value_min = lo;
    z.value_max = hi;
    z.CalcScale();

    qt_canvas canvas(860, 320);
    // the page background: the shipped chart tile
    for (int y = 0; y < 320; y += zbzs_bg_bitmap.height)
        for (int x = 0; x < 860; x += zbzs_bg_bitmap.width)
            canvas.copy_from({x, y, x + zbzs_bg_bitmap.width, y + zbzs_bg_bitmap.height}, view_of(zbzs_bg_bitmap),
                             {0, 0, zbzs_bg_bitmap.width, zbzs_bg_bitmap.height});
    z.Paint(canvas);
    QImage& image = canvas.image();

    // the ring of every point: its outline in the marker colour two pixels
    // left of the point, white at its centre
    for (std::int32_t j = z.first_shown; j <= z.last_index; ++j) {
        const point_i p = z.DataToPixel(j, z.points[static_cast<std::size_t>(j)].value);
        EXPECT_EQ(image.pixel(p.x - 3, p.y), argb_of(colour_blue)) << j;
        EXPECT_EQ(image.pixel(p.x, p.y), argb_of(colour_white)) << j;
    }
    // between two points the line leaves pixels of a blend of its colour
    const point_i a = z.DataToPixel(z.first_shown, z.points[static_cast<std::size_t>(z.first_shown)].value);
    const point_i b = z.DataToPixel(z.first_shown + 1, z.points[static_cast<std::size_t>(z.first_shown + 1)].value);
    const int mid_x = (a.x + b.x) / 2;
    bool line_seen = false;
    for (int y = std::min(a.y, b.y) - 1; y <= std::max(a.y, b.y) + 1; ++y) {
        const QColor c = QColor::fromRgb(image.pixel(mid_x, y));
        if (c.blue() > c.red() + 40) line_seen = true;
    }
    EXPECT_TRUE(line_seen);
    save_if_asked(image, "trend_chart_fc3d_z_hz_40.png");
}

}  // namespace
}  // namespace luvaro
