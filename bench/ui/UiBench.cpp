// Times a page of about 200 kit elements with its ~20 focusable elements as native controls
// against the same page built only from painted nodes, in the same run: build plus first
// paint, a light/dark switch (repaint only), and a repaint of a 5,000-row list. Needs a
// display (VANTOREL_TEST_DISPLAY=1). Last line: ratio=<page with controls / painted-only page>
// for build plus first paint.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <vector>

#include "ui/controls/VirtualListNode.h"
#include "ui/graphics/AppTheme.h"
#include "ui/hosts/Surface.h"
#include "ui/kit/BenchPage.h"

using namespace Vantorel;
using namespace Vantorel::Ui;
using Fixture::BenchPage;
using Fixture::Median;
using Fixture::Milliseconds;
using Fixture::PumpBench;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int Rounds = 5;

struct Times {
    std::vector<double> build, theme, list;
};

void RunOnce(bool withControls, Times& t, BenchPage* described) {
    const auto start = Clock::now();
    BenchPage page = Fixture::BuildBenchPage(withControls, L"Installed programs");
    if (described) {
        described->nodes = page.nodes;
        described->controls = page.controls;
    }
    Node* list = page.list;
    auto window = Fixture::ShowInBenchWindow(std::move(page.root));
    t.build.push_back(Milliseconds(Clock::now() - start));

    const auto switchStart = Clock::now();
    AppTheme::SetDark(!AppTheme::IsDark());
    PumpBench();
    ::GdiFlush();
    t.theme.push_back(Milliseconds(Clock::now() - switchStart));

    const auto listStart = Clock::now();
    if (auto* native = dynamic_cast<VirtualListNode*>(list)) {
        ::InvalidateRect(native->Hwnd(), nullptr, TRUE);
        ::UpdateWindow(native->Hwnd());
    } else {
        window->Content().InvalidateNode(*list);
        ::UpdateWindow(window->Content().Hwnd());
    }
    ::GdiFlush();
    t.list.push_back(Milliseconds(Clock::now() - listStart));

    window->Destroy();
    PumpBench();
}

}  // namespace

int wmain() {
    if (!Fixture::StartBenchUi(L"ui")) return 2;
    Times controls, painted;
    BenchPage withControls, paintedOnly;
    // One warm-up of each (fonts, sprites, window classes), then alternating rounds.
    Times warm;
    RunOnce(true, warm, nullptr);
    RunOnce(false, warm, nullptr);
    for (int round = 0; round < Rounds; ++round) {
        RunOnce(true, controls, &withControls);
        RunOnce(false, painted, &paintedOnly);
    }
    const double cb = Median(controls.build), pb = Median(painted.build);
    const double ct = Median(controls.theme), pt = Median(painted.theme);
    const double cl = Median(controls.list), pl = Median(painted.list);
    std::printf("ui bench: %d rounds, medians, Wine (compare designs, not Windows timings)\n", Rounds);
    std::printf("page with controls: %d nodes, %d native controls; painted-only page: %d nodes, %d native controls\n",
                withControls.nodes, withControls.controls, paintedOnly.nodes, paintedOnly.controls);
    std::printf("build + first paint:   controls %8.1f ms   painted %8.1f ms   (%.2f)\n", cb, pb, pb > 0 ? cb / pb : 0);
    std::printf("theme switch repaint:  controls %8.1f ms   painted %8.1f ms   (%.2f)\n", ct, pt, pt > 0 ? ct / pt : 0);
    std::printf("5,000-row list repaint: list view %7.1f ms   painted %8.1f ms   (%.2f)\n", cl, pl, pl > 0 ? cl / pl : 0);
    std::printf("ratio=%.2f\n", pb > 0 ? cb / pb : 0);
    std::fflush(stdout);
    return 0;
}
