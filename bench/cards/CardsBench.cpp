// Times a page of 100 cards, each with a check box and two buttons, as one card list window
// (CardListNode: painted parts, roving focus, screen-reader children) against the same cards
// painted by a plain node with no window of its own, in the same run: building the page to
// its first paint, then a scroll by a page painted. Needs a display (VANTOREL_TEST_DISPLAY=1).
// Last line: ratio=<card list / painted only> for first paint plus the scroll.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "ui/controls/CardListNode.h"
#include "ui/hosts/Surface.h"
#include "ui/kit/BenchPage.h"
#include "ui/kit/Kit.h"

using namespace Vantorel;
using namespace Vantorel::Ui;
using Fixture::Median;
using Fixture::Milliseconds;
using Fixture::PumpBench;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int Rounds = 7;
constexpr int Cards = 100;
constexpr const wchar_t* Tile = L"M3,11H11V3H3M3,21H11V13H3M13,21H21V13H13M13,3V11H21V3";

// What a page paints on each card: a tile, a name over a line of detail, and a badge.
void PaintContent(Painter& p, int card, const RectF& content, Rgba under) {
    const Palette& pal = p.Colors();
    const float middle = content.y + content.h / 2;
    p.Round({content.x, middle - 16, 32, 32}, 8, WithAlpha(Colors::Accent, 34));
    p.Icon(Tile, {content.x + 8, middle - 8, 16, 16}, Colors::Accent);
    const float x = content.x + 44, w = std::max(0.0f, content.w - 44);
    p.Text(L"Bundled app " + std::to_wstring(card), {x, middle - 19, w, 19}, TextStyle{13.5f, 600, false}, pal.Text, under);
    p.Text(L"Publisher " + std::to_wstring(card % 7) + L"  •  12.4 MB  •  installed with the system",
           {x, middle + 1, w, 17}, TextStyle{11.5f, 400, false}, pal.SubText, under);
}

void Configure(CardListNode& cards, std::vector<bool>& ticked) {
    cards.paintCard = PaintContent;
    cards.cardText = [](int card) { return L"Bundled app " + std::to_wstring(card); };
    cards.buttonText = [](int, int button) { return std::wstring(button == 0 ? L"Details" : L"Remove"); };
    cards.isChecked = [&ticked](int card) { return static_cast<bool>(ticked[static_cast<size_t>(card)]); };
    cards.buttonClasses = {BtnClass::Default, BtnClass::Danger};
    cards.SetCards(std::vector<CardShape>(Cards, CardShape{true, 2}));
}

// The same cards painted by a node of the page's own surface: no window, no focus, no
// screen-reader children. It scrolls by painting from another offset.
class PaintedCards final : public Node {
public:
    explicit PaintedCards(std::vector<bool>& ticked) { Configure(cards_, ticked); }
    void Paint(Painter& p) override { cards_.PaintCards(p, {Bounds().w, Bounds().h}, offset_); }
    float offset_ = 0;

private:
    CardListNode cards_;  // never shown: it only paints
};

struct Times {
    std::vector<double> first, scroll;
};

void RunOnce(bool list, Times& t) {
    std::vector<bool> ticked(Cards, false);
    for (int i = 0; i < Cards; i += 3) ticked[static_cast<size_t>(i)] = true;
    const auto start = Clock::now();
    NodePtr root;
    CardListNode* cards = nullptr;
    PaintedCards* painted = nullptr;
    if (list) {
        auto node = std::make_unique<CardListNode>();
        Configure(*node, ticked);
        cards = node.get();
        root = std::move(node);
    } else {
        auto node = std::make_unique<PaintedCards>(ticked);
        painted = node.get();
        root = std::move(node);
    }
    auto window = Fixture::ShowInBenchWindow(std::move(root));
    t.first.push_back(Milliseconds(Clock::now() - start));

    const auto scrollStart = Clock::now();
    if (cards) {
        ::SendMessageW(cards->Hwnd(), WM_VSCROLL, SB_PAGEDOWN, 0);
        ::UpdateWindow(cards->Hwnd());
    } else {
        painted->offset_ += std::max(80.0f, painted->Bounds().h - 80);
        window->Content().InvalidateNode(*painted);
        ::UpdateWindow(window->Content().Hwnd());
    }
    ::GdiFlush();
    t.scroll.push_back(Milliseconds(Clock::now() - scrollStart));
    window->Destroy();
    PumpBench();
}

}  // namespace

int wmain() {
    if (!Fixture::StartBenchUi(L"cards")) return 2;
    Times list, painted, warm;
    // One warm-up of each (fonts, sprites, window classes), then alternating rounds.
    RunOnce(true, warm);
    RunOnce(false, warm);
    for (int round = 0; round < Rounds; ++round) {
        RunOnce(true, list);
        RunOnce(false, painted);
    }
    const double lf = Median(list.first), pf = Median(painted.first);
    const double ls = Median(list.scroll), ps = Median(painted.scroll);
    std::printf("cards bench: %d cards with a check box and two buttons, %d rounds, medians, Wine\n", Cards, Rounds);
    std::printf("card list window: %8.2f ms to first paint, %8.2f ms for a scroll by a page\n", lf, ls);
    std::printf("painted only:     %8.2f ms to first paint, %8.2f ms for a scroll by a page\n", pf, ps);
    const double ours = lf + ls, baseline = pf + ps;
    std::printf("ratio=%.2f\n", baseline > 0 ? ours / baseline : 0);
    std::fflush(stdout);
    return 0;
}
