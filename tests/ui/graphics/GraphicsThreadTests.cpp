// Fonts and sprites from several threads at once, as chart labels are measured and chart
// pictures rendered on workers while the UI thread paints: every thread gets the same
// fonts and the same measurements, and the caches stay whole.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "ui/graphics/BackBuffer.h"
#include "ui/graphics/Fonts.h"
#include "ui/graphics/GdiPainter.h"
#include "ui/graphics/Sprites.h"
#include "ui/kit/KitFixture.h"

namespace Vantorel::Ui {
namespace {

class GraphicsThreads : public Fixture::KitFixture {};

constexpr int Threads = 6;
constexpr int Sizes = 24;

TextStyle StyleOf(int i) { return TextStyle{9.0f + static_cast<float>(i) * 0.5f, i % 2 ? 600 : 400, i % 5 == 0}; }

TEST_F(GraphicsThreads, WorkersMeasureAndPaintWithTheUiThreadsFontsAndSprites) {
    Sprites::Clear();
    std::vector<HFONT> uiFonts;
    std::vector<SizeF> uiSizes;
    // Measured on the workers first, so the caches fill from several threads at once.
    std::atomic<int> mismatches{0};
    std::vector<std::vector<HFONT>> workerFonts(Threads);
    std::vector<std::vector<SizeF>> workerSizes(Threads);
    {
        std::vector<std::jthread> workers;
        for (int t = 0; t < Threads; ++t) {
            workers.emplace_back([t, &workerFonts, &workerSizes, &mismatches] {
                GdiTextMeasurer measurer(1.25f);
                BackBuffer picture;
                if (!picture.Fit(64, 64)) ++mismatches;
                for (int round = 0; round < 4; ++round) {
                    for (int i = 0; i < Sizes; ++i) {
                        const int k = (i + t) % Sizes;  // each thread in its own order
                        if (round == 0) {
                            workerFonts[static_cast<size_t>(t)].resize(Sizes);
                            workerSizes[static_cast<size_t>(t)].resize(Sizes);
                        }
                        workerFonts[static_cast<size_t>(t)][static_cast<size_t>(k)] = Fonts::Get(StyleOf(k), 1.25f);
                        workerSizes[static_cast<size_t>(t)][static_cast<size_t>(k)] =
                            measurer.Measure(L"Program Files (x86) — 1,024 MB", StyleOf(k), Infinity, false);
                        GdiPainter painter(picture.Dc(), DarkPalette, 1.25f);
                        painter.Round({0, 0, 40, 20}, 6, WithAlpha(Colors::Accent, static_cast<uint8_t>(40 + k)));
                    }
                }
            });
        }
    }
    GdiTextMeasurer measurer(1.25f);
    for (int i = 0; i < Sizes; ++i) {
        uiFonts.push_back(Fonts::Get(StyleOf(i), 1.25f));
        uiSizes.push_back(measurer.Measure(L"Program Files (x86) — 1,024 MB", StyleOf(i), Infinity, false));
    }
    EXPECT_EQ(mismatches, 0);
    for (int t = 0; t < Threads; ++t) {
        EXPECT_EQ(workerFonts[static_cast<size_t>(t)], uiFonts) << "thread " << t << " got fonts of its own";
        for (int i = 0; i < Sizes; ++i) EXPECT_EQ(workerSizes[static_cast<size_t>(t)][static_cast<size_t>(i)], uiSizes[static_cast<size_t>(i)]);
    }
    EXPECT_EQ(Sprites::Count(), static_cast<size_t>(Sizes)) << "one sprite per look, whichever thread drew it first";
}

}  // namespace
}  // namespace Vantorel::Ui
