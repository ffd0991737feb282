#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <set>

#include "platform/file_io.h"
#include "skin/skin_geometry.h"
#include "skin/skin_globals.h"
#include "skin/skin_package.h"
#include "skin/skin_source.h"
#include "support/test_support.h"

using namespace luvaro;

namespace {

class ShippedSkins : public ::testing::Test {
protected:
    void SetUp() override {
        reset_skin_globals();
        set_notifier(&notes_);
        ASSERT_GE(load_skin_shelf(shelf_, test::shipped_file("skins")), 4);
    }
    void TearDown() override {
        set_notifier(nullptr);
        reset_skin_globals();
    }
    TSkinShelf shelf_;
    test::recording_notifier notes_;
};

}  // namespace

TEST_F(ShippedSkins, EverySkinLoadsWithItsOwnColoursAndFrame) {
    std::set<skin_colour> faces, titles;
    std::set<int> caption_frames, versions;
    std::set<std::uint32_t> corners;
    for (int i = 0; i < shelf_.Store.Count(); ++i) {
        TSkinSource s;
        s.LoadFromStore(shelf_, i);
        ASSERT_FALSE(s.loading()) << i;
        const skin_data& d = s.data();
        EXPECT_TRUE(d.given[sc_button_face]);
        faces.insert(d.colours[sc_button_face]);
        titles.insert(d.colours[sc_title_sample]);
        const rgb_image& top = d.borders[border_top].image;
        ASSERT_FALSE(top.empty());
        EXPECT_EQ(d.borders[border_top].frame_count, 2);
        corners.insert(top.pixel(0, 0));
        ASSERT_GE(d.caption_buttons.size(), 4u);
        caption_frames.insert(d.caption_buttons[0].frame_count);
        EXPECT_FALSE(d.Buttons.image.empty());
        EXPECT_TRUE(d.Tabs && d.MenuItem && d.ComboButton && d.SunkEdge && d.ComboxArrow);
        TSkinReader r;
        std::string message;
        ASSERT_TRUE(r.ReadPackage(shelf_.Store.Items(i).DataStream, message));
        versions.insert(r.version());
    }
    EXPECT_TRUE(notes_.messages.empty());
    EXPECT_EQ(faces.size(), static_cast<std::size_t>(shelf_.Store.Count()));
    EXPECT_EQ(titles.size(), static_cast<std::size_t>(shelf_.Store.Count()));
    EXPECT_EQ(caption_frames, (std::set<int>{3, 6}));
    EXPECT_GE(corners.size(), 2u);  // rounded (magenta) and square corners
    EXPECT_GE(versions.size(), 2u);
}

// 10,000 mutated copies in four runs of 2,500, which the test driver can run
// side by side.
class MutatedSkins : public ShippedSkins, public ::testing::WithParamInterface<unsigned> {};

TEST_P(MutatedSkins, LoadOrAreRefusedWithAMessageNeverCrash) {
    const std::string original = shelf_.Store.Items(0).DataStream;
    std::mt19937 gen(20261212 + GetParam());
    TSkinShelf one;
    TSkinSource s;
    one.Store.Add();
    int refused = 0;
    for (int i = 0; i < 2'500; ++i) {
        std::string m = original;
        switch (gen() % 4) {
            case 0:  // a few random bytes anywhere
                for (int k = 1 + static_cast<int>(gen() % 4); k > 0; --k) m[gen() % m.size()] = static_cast<char>(gen());
                break;
            case 1:  // cut short
                m.resize(gen() % m.size());
                break;
            case 2:  // the unpacked size word
                m[gen() % 4] = static_cast<char>(gen());
                break;
            default:  // bits flipped in the stream's first part, where the header and names are
                for (int k = 1 + static_cast<int>(gen() % 3); k > 0; --k)
                    m[4 + gen() % std::min<std::size_t>(m.size() - 4, 200)] ^= static_cast<char>(1u << (gen() % 8));
                break;
        }
        const std::size_t before = notes_.messages.size();
        const std::string held = s.packed();
        const skin_colour face = s.data().colours[sc_button_face];
        one.Store.Items(0).DataStream = m;
        s.LoadFromStore(one, 0);
        if (notes_.messages.size() == before) continue;
        // Refused with a message: the skin loaded before is still in force.
        ++refused;
        EXPECT_FALSE(notes_.messages.back().text.empty());
        EXPECT_EQ(s.packed(), held);
        EXPECT_EQ(s.data().colours[sc_button_face], face);
    }
    EXPECT_GT(refused, 250);
}

INSTANTIATE_TEST_SUITE_P(FourRuns, MutatedSkins, ::testing::Values(0u, 1u, 2u, 3u));

// A rounded caption corner is cut at the window's corner: in each of the top
// rows the cut-away pixels run from the window's edge inwards without a gap,
// and no row is cut deeper than the one above it, so no notch is left
// between the side border and the title.
TEST_F(ShippedSkins, RoundedCornersCloseAtTheWindowsEdge) {
    int rounded = 0;
    for (int i = 0; i < shelf_.Store.Count(); ++i) {
        TSkinSource s;
        s.LoadFromStore(shelf_, i);
        const skin_data& d = s.data();
        for (int kind : {0, 3})
            for (bool active : {true, false}) {
                const frame_sizes f = ComputeFrame(d, kind, 0);
                const int width = 300, height = 200;
                const auto region = frame_region(d, f, width, height, kind, active);
                const auto inside = [&](int x, int y) {
                    return std::any_of(region.begin(), region.end(), [&](const skin_rect& r) {
                        return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
                    });
                };
                if (!inside(0, 0)) ++rounded;
                for (bool right : {false, true}) {
                    int above = 16;
                    for (int y = 0; y < 12; ++y) {
                        int cut = 0;  // how far the cut reaches in from the edge
                        while (cut < 16 && !inside(right ? width - 1 - cut : cut, y)) ++cut;
                        int gaps = 0;
                        for (int k = cut; k < 16; ++k) gaps += inside(right ? width - 1 - k : k, y) ? 0 : 1;
                        EXPECT_EQ(gaps, 0) << "skin " << i << (right ? " right" : " left") << " notch in row " << y;
                        EXPECT_LE(cut, above) << "skin " << i << " row " << y;
                        above = cut;
                    }
                }
            }
    }
    EXPECT_GT(rounded, 0);  // some shipped skins have rounded corners
}

// The right border is the left one mirrored frame by frame, so an active
// window has the active colour on both sides.
TEST_F(ShippedSkins, TheRightBorderMirrorsTheLeftFrameByFrame) {
    for (int i = 0; i < shelf_.Store.Count(); ++i) {
        TSkinSource s;
        s.LoadFromStore(shelf_, i);
        const TDataSkinBorder& l = s.data().borders[border_left];
        const TDataSkinBorder& r = s.data().borders[border_right];
        ASSERT_EQ(l.frame_count, 2);
        ASSERT_EQ(r.image.width, l.image.width);
        ASSERT_EQ(r.image.height, l.image.height);
        const int w = l.image.width / l.frame_count;
        int differ = 0;
        for (int f = 0; f < l.frame_count; ++f)
            for (int y = 0; y < l.image.height; ++y)
                for (int x = 0; x < w; ++x)
                    differ += r.image.pixel(f * w + w - 1 - x, y) == l.image.pixel(f * w + x, y) ? 0 : 1;
        EXPECT_EQ(differ, 0) << "skin " << i;
    }
}
