#include <gtest/gtest.h>

#include "app/shell/FitToScreen.h"

namespace Vantorel {
namespace {

struct FitCase {
    const char* name;
    FitRequest request;
    std::optional<WindowFit> expected;
};

FitRequest MainWindowOn(WorkArea work, double scale, bool normal = true) {
    FitRequest r;
    r.width = 1240;
    r.height = 800;
    r.minWidth = 960;
    r.minHeight = 600;
    r.scale = scale;
    r.normalState = normal;
    r.work = work;
    return r;
}

WindowFit Fit(float w, float h, float minW, float minH, int x, int y, int outerW, int outerH) {
    WindowFit f;
    f.width = w;
    f.height = h;
    f.minWidth = minW;
    f.minHeight = minH;
    f.x = x;
    f.y = y;
    f.outerWidth = outerW;
    f.outerHeight = outerH;
    return f;
}

TEST(ShellFitToScreen, ShrinksToTheWorkAreaAndCentres) {
    FitRequest offset = MainWindowOn({1920, 40, 1920, 1040}, 1);
    FitRequest framed = MainWindowOn({0, 0, 1366, 728}, 1);
    framed.frameWidth = 14;  // the real frame of a window at this DPI
    framed.frameHeight = 37;
    const FitCase cases[] = {
        // A laptop screen: only the height shrinks; 55 = (1366 − 1256) / 2.
        {"1366x728", MainWindowOn({0, 0, 1366, 728}, 1), Fit(1240, 688, 960, 600, 55, 0, 1256, 728)},
        // A small screen: size and minimum both shrink.
        {"800x560", MainWindowOn({0, 0, 800, 560}, 1), Fit(784, 520, 784, 520, 0, 0, 800, 560)},
        // Room enough: the size stays, the window is centred.
        {"1920x1040", MainWindowOn({0, 0, 1920, 1040}, 1), Fit(1240, 800, 960, 600, 332, 100, 1256, 840)},
        // A second screen to the right with a task bar at its top.
        {"offset", offset, Fit(1240, 800, 960, 600, 1920 + 332, 40 + 100, 1256, 840)},
        // 150 %: 1,884 × 1,260 device pixels in 2,560 × 1,400.
        {"scale 1.5", MainWindowOn({0, 0, 2560, 1400}, 1.5), Fit(1240, 800, 960, 600, 338, 70, 1884, 1260)},
        // 150 % on 1,920 × 1,040: 1,264 × 653 DIPs of room.
        {"scale 1.5 small", MainWindowOn({0, 0, 1920, 1040}, 1.5),
         Fit(1240, 1040 / 1.5f - 40, 960, 600, 18, 0, 1884, 1040)},
        {"real frame", framed, Fit(1240, 691, 960, 600, 56, 0, 1254, 728)},
        // Maximised or minimised: left alone.
        {"not normal", MainWindowOn({0, 0, 800, 560}, 1, false), std::nullopt},
        // No room for a client area at all.
        {"no room", MainWindowOn({0, 0, 16, 500}, 1), std::nullopt},
        {"no scale", MainWindowOn({0, 0, 1366, 728}, 0), std::nullopt},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<WindowFit> fit = FitToScreen(c.request);
        ASSERT_EQ(fit.has_value(), c.expected.has_value());
        if (!fit) continue;
        EXPECT_FLOAT_EQ(fit->width, c.expected->width);
        EXPECT_FLOAT_EQ(fit->height, c.expected->height);
        EXPECT_FLOAT_EQ(fit->minWidth, c.expected->minWidth);
        EXPECT_FLOAT_EQ(fit->minHeight, c.expected->minHeight);
        EXPECT_EQ(fit->x, c.expected->x);
        EXPECT_EQ(fit->y, c.expected->y);
        EXPECT_EQ(fit->outerWidth, c.expected->outerWidth);
        EXPECT_EQ(fit->outerHeight, c.expected->outerHeight);
    }
}

}  // namespace
}  // namespace Vantorel
