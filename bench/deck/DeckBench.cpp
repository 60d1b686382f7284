// Times a window holding ten pages of kit elements in a deck (only the page on screen gets
// its windows) against the same window holding only the page on screen, in the same run:
// from building the pages to the first paint. Needs a display (VANTOREL_TEST_DISPLAY=1).
// Last line: ratio=<deck of ten / the one page>.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "ui/hosts/DeckNode.h"
#include "ui/kit/BenchPage.h"

using namespace Vantorel;
using namespace Vantorel::Ui;
using Fixture::Median;
using Fixture::Milliseconds;
using Fixture::PumpBench;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int Rounds = 7;
constexpr int Pages = 10;

struct Shown {
    double ms = 0;
    int windows = 0;  // child windows created
};

int CountChildren(HWND parent) {
    int count = 0;
    ::EnumChildWindows(
        parent,
        [](HWND, LPARAM counter) -> BOOL {
            ++*reinterpret_cast<int*>(counter);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&count));
    return count;
}

Shown RunOnce(bool deck) {
    const auto start = Clock::now();
    NodePtr root;
    if (deck) {
        auto pages = std::make_unique<DeckNode>();
        for (int i = 0; i < Pages; ++i)
            pages->Add(std::shared_ptr<Node>(Fixture::BuildBenchPage(true, L"Page " + std::to_wstring(i + 1)).root));
        root = std::move(pages);
    } else {
        root = Fixture::BuildBenchPage(true, L"Page 1").root;
    }
    auto window = Fixture::ShowInBenchWindow(std::move(root));
    const Shown shown{Milliseconds(Clock::now() - start), CountChildren(window->Hwnd())};
    window->Destroy();
    PumpBench();
    return shown;
}

}  // namespace

int wmain() {
    if (!Fixture::StartBenchUi(L"deck")) return 2;
    // One warm-up of each (fonts, sprites, window classes), then alternating rounds.
    (void)RunOnce(true);
    (void)RunOnce(false);
    std::vector<double> deck, single;
    int deckWindows = 0, singleWindows = 0;
    for (int round = 0; round < Rounds; ++round) {
        const Shown d = RunOnce(true);
        const Shown s = RunOnce(false);
        deck.push_back(d.ms);
        single.push_back(s.ms);
        deckWindows = d.windows;
        singleWindows = s.windows;
    }
    const double dm = Median(deck), sm = Median(single);
    std::printf("deck bench: %d rounds, medians, Wine (compare designs, not Windows timings)\n", Rounds);
    std::printf("deck of %d pages:   %8.1f ms to first paint, %d child windows\n", Pages, dm, deckWindows);
    std::printf("the page on screen: %8.1f ms to first paint, %d child windows\n", sm, singleWindows);
    std::printf("ratio=%.2f\n", sm > 0 ? dm / sm : 0);
    std::fflush(stdout);
    return 0;
}
