#include "ui/tools/disk/TileRaster.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace Vantorel::Ui {
namespace {

using TileRaster::Area;
using TileRaster::Shade;

constexpr uint32_t kBackground = 0xFF000000;  // opaque black

// A w × h bitmap of black pixels, top-down or bottom-up in memory.
struct Bitmap {
    int w, h;
    bool bottomUp = false;
    std::vector<uint32_t> memory = std::vector<uint32_t>(static_cast<size_t>(w) * h, kBackground);

    [[nodiscard]] TileRaster::Pixels Pixels() {
        if (!bottomUp) return {memory.data(), w, h, w};
        return {memory.data() + static_cast<ptrdiff_t>(h - 1) * w, w, h, -w};
    }
    [[nodiscard]] uint32_t At(int x, int y) const {
        return memory[static_cast<size_t>(bottomUp ? h - 1 - y : y) * w + x];
    }
    [[nodiscard]] Area All() const { return {0, 0, w, h}; }
};

int Red(uint32_t p) { return static_cast<int>((p >> 16) & 0xFF); }
int Green(uint32_t p) { return static_cast<int>((p >> 8) & 0xFF); }
int Blue(uint32_t p) { return static_cast<int>(p & 0xFF); }

TEST(TileRaster, ASolidRectangleOnWholePixelsFillsExactlyItsPixelsEitherWayUp) {
    for (const bool bottomUp : {false, true}) {
        Bitmap bitmap{8, 6, bottomUp};
        TileRaster::FillRound(bitmap.Pixels(), {2, 1, 4, 3}, 0, Shade::Solid(Rgb(0x336699)), bitmap.All());
        for (int y = 0; y < 6; ++y) {
            for (int x = 0; x < 8; ++x) {
                const bool inside = x >= 2 && x < 6 && y >= 1 && y < 4;
                EXPECT_EQ(bitmap.At(x, y), inside ? 0xFF336699u : kBackground) << x << "," << y << " bottom-up " << bottomUp;
            }
        }
    }
}

TEST(TileRaster, PartlyCoveredPixelsBlendByTheirShare) {
    Bitmap bitmap{6, 6};
    // Half of column 1 and a quarter of row 4 are covered.
    TileRaster::FillRound(bitmap.Pixels(), {1.5f, 1, 3.5f, 3.25f}, 0, Shade::Solid(Rgb(0xC8C8C8)), bitmap.All());
    EXPECT_EQ(Red(bitmap.At(2, 2)), 200);
    EXPECT_EQ(Red(bitmap.At(1, 2)), 100);  // half
    EXPECT_EQ(Red(bitmap.At(2, 4)), 50);   // a quarter
    EXPECT_EQ(Red(bitmap.At(1, 4)), 25);   // half of a quarter
    EXPECT_EQ(bitmap.At(0, 2), kBackground);
    EXPECT_EQ(bitmap.At(2, 5), kBackground);
}

TEST(TileRaster, RoundedCornersLeaveTheCornerPixelsOutOrPartlyCovered) {
    Bitmap bitmap{20, 20};
    TileRaster::FillRound(bitmap.Pixels(), {0, 0, 20, 20}, 6, Shade::Solid(Rgb(0xFFFFFF)), bitmap.All());
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {19, 0}, {0, 19}, {19, 19}})
        EXPECT_EQ(bitmap.At(x, y), kBackground) << "corner " << x << "," << y;
    EXPECT_EQ(bitmap.At(10, 0), 0xFFFFFFFFu) << "the straight edge";
    EXPECT_EQ(bitmap.At(0, 10), 0xFFFFFFFFu);
    EXPECT_EQ(bitmap.At(10, 10), 0xFFFFFFFFu);
    // Where the arc crosses a pixel it is blended, neither empty nor full.
    const int edge = Red(bitmap.At(1, 2));
    EXPECT_GT(edge, 0);
    EXPECT_LT(edge, 255);
    // A radius larger than half the shorter side is held to it: a 4-pixel-high pill.
    Bitmap pill{20, 4};
    TileRaster::FillRound(pill.Pixels(), {0, 0, 20, 4}, 50, Shade::Solid(Rgb(0xFFFFFF)), pill.All());
    EXPECT_EQ(pill.At(10, 0), 0xFFFFFFFFu);
    EXPECT_LT(Red(pill.At(0, 0)), 128) << "mostly outside the 2-pixel corner";
}

TEST(TileRaster, TheShadeRunsAlongTheDiagonalThroughItsMiddleStop) {
    Bitmap bitmap{101, 51};
    const Shade shade{Rgb(0x000000), Rgb(0x808080), Rgb(0xFFFFFF), 0.5f};
    TileRaster::FillRound(bitmap.Pixels(), {0, 0, 101, 51}, 0, shade, bitmap.All());
    EXPECT_LE(Red(bitmap.At(0, 0)), 4) << "the start colour at the top-left corner";
    EXPECT_GE(Red(bitmap.At(100, 50)), 251) << "the end colour at the bottom-right corner";
    EXPECT_NEAR(Red(bitmap.At(50, 25)), 128, 1) << "the middle stop half way";
    // Lines parallel to the other diagonal share a colour: the top-right and bottom-left corners.
    EXPECT_NEAR(Red(bitmap.At(100, 0)), Red(bitmap.At(0, 50)), 2);
    EXPECT_NEAR(Red(bitmap.At(100, 0)), 128, 3);
    // Each channel follows its own stops.
    Bitmap coloured{10, 10};
    TileRaster::FillRound(coloured.Pixels(), {0, 0, 10, 10}, 0, Shade{Rgb(0xFF0000), Rgb(0x00FF00), Rgb(0x0000FF)},
                          coloured.All());
    EXPECT_GT(Red(coloured.At(0, 0)), 200);
    EXPECT_GT(Blue(coloured.At(9, 9)), 200);
    EXPECT_GT(Green(coloured.At(4, 4)), 200);
}

TEST(TileRaster, ATranslucentColourBlendsOverWhatIsThere) {
    Bitmap bitmap{4, 4};
    TileRaster::FillRound(bitmap.Pixels(), {0, 0, 4, 4}, 0, Shade::Solid(Rgba{200, 100, 50, 128}), bitmap.All());
    EXPECT_NEAR(Red(bitmap.At(1, 1)), 100, 1);
    EXPECT_NEAR(Green(bitmap.At(1, 1)), 50, 1);
    EXPECT_NEAR(Blue(bitmap.At(1, 1)), 25, 1);
}

TEST(TileRaster, NothingIsDrawnOutsideTheClipTheBitmapOrInsideTheExcludedArea) {
    Bitmap bitmap{10, 10};
    const Area clip{2, 2, 8, 8};
    const Area excluded{4, 4, 6, 6};
    // The box runs far past the bitmap on every side.
    TileRaster::FillRound(bitmap.Pixels(), {-1e30f, -5, 2e30f, 30}, 0, Shade::Solid(Rgb(0xFFFFFF)), clip, excluded);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            const bool drawn = clip.Holds(x, y) && !excluded.Holds(x, y);
            EXPECT_EQ(bitmap.At(x, y), drawn ? 0xFFFFFFFFu : kBackground) << x << "," << y;
        }
    }
    // Empty, inverted or non-finite boxes draw nothing.
    for (const RectF& box : {RectF{1, 1, 0, 5}, RectF{1, 1, -3, 5}, RectF{1, 1, NAN, 5}, RectF{NAN, 1, 2, 2}, RectF{1, INFINITY, 2, 2}}) {
        Bitmap untouched{4, 4};
        TileRaster::FillRound(untouched.Pixels(), box, 0, Shade::Solid(Rgb(0xFFFFFF)), untouched.All());
        EXPECT_EQ(untouched.memory, std::vector<uint32_t>(16, kBackground));
    }
}

}  // namespace
}  // namespace Vantorel::Ui
