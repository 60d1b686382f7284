// The Disk usage page on the disk benchmark's tree (DiskBenchTree.h, with its folder of 1,000
// files; made before the run by scripts/bench):
// - the scan started from the page, with its progress line and its list, until the page holds
//   the new tree, against DiskScanner::Scan alone with the same parallelism, in alternating
//   rounds (the first paint of the new tree that follows is printed on its own, and is in the
//   "back up" figures); with the UI thread's processor time during it and what that thread
//   handled meanwhile;
// - navigation into the folder of 1,000 children and back, in the treemap and in the
//   sunburst: from the call to the painted charts and list, median and maximum, and where the
//   time of a step goes.
// Needs a display (VANTOREL_TEST_DISPLAY=1). Last line: ratio=<page scan / scanner alone>.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "../disk/BenchClock.h"
#include "../disk/DiskBenchTree.h"
#include "support/Pump.h"
#include "ui/controls/ButtonNode.h"
#include "ui/controls/EditNode.h"
#include "ui/kit/BenchPage.h"
#include "ui/pages/PageHostWindow.h"
#include "ui/tools/disk/DiskUsagePage.h"
#include "ui/tools/disk/SunburstView.h"
#include "ui/tools/disk/TreemapView.h"
#include "ui/windows/MessageLoop.h"

using namespace Vantorel;

namespace {

constexpr int kScanRounds = 5;
constexpr int kNavigationRounds = 15;

std::wstring Ms(double seconds) { return Core::Invariant::Fixed(seconds * 1000, 1) + L" ms"; }

std::wstring Figures(const std::vector<double>& times) {
    return L"median=" + Ms(Bench::Median(times)) + L" max=" + Ms(*std::max_element(times.begin(), times.end()));
}

// Processor time of the calling thread, user and kernel, in seconds.
double ThreadSeconds() {
    FILETIME created, exited, kernel, user;
    if (!::GetThreadTimes(::GetCurrentThread(), &created, &exited, &kernel, &user)) return 0;
    const auto seconds = [](const FILETIME& t) {
        return static_cast<double>((static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 1e7;
    };
    return seconds(kernel) + seconds(user);
}

// What the UI thread handled while a scan ran.
struct Handled {
    int64_t paints = 0, timers = 0, others = 0;
};

// Runs messages one at a time until done() holds, so that what the loop would do next (the
// paint of the new tree) is not counted. Between messages it sleeps as the program's loop
// does: what it is woken for is the page's.
bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit, Handled& handled) {
    const auto end = std::chrono::steady_clock::now() + limit;
    MSG message{};
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        if (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            ++(message.message == WM_PAINT ? handled.paints : message.message == WM_TIMER ? handled.timers : handled.others);
            Ui::ProcessMessage(message);
        } else {
            ::MsgWaitForMultipleObjectsEx(0, nullptr, 100, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        }
    }
    return true;
}

// One navigation step's parts: the page's own work, then the paints the message loop would
// do next, charts first.
struct Step {
    std::vector<double> Total, Page, Charts, List;
    template <class Action>
    void Time(Ui::DiskUsagePage& page, Action&& action) {
        Total.push_back(Bench::Seconds([&] {
            Page.push_back(Bench::Seconds(action));
            Charts.push_back(Bench::Seconds([&] {
                for (HWND w : {page.Treemap().Hwnd(), page.Sunburst().Hwnd()})
                    if (w) ::UpdateWindow(w);
            }));
            List.push_back(Bench::Seconds([&] {
                if (HWND w = page.List().Hwnd()) ::UpdateWindow(w);
            }));
        }));
        Fixture::PumpPending();
    }
    void Print(const wchar_t* what) const {
        wprintf(L"%ls: %ls (page %ls, charts %ls, list %ls, medians)\n", what, Figures(Total).c_str(),
                Ms(Bench::Median(Page)).c_str(), Ms(Bench::Median(Charts)).c_str(), Ms(Bench::Median(List)).c_str());
    }
};

}  // namespace

int wmain() {
    try {
        if (!Fixture::StartBenchUi(L"diskpage")) return 2;
        auto host = Fixture::PageHostWindow::Make(1240, 800);
        auto page = Ui::DiskUsagePage::Make(*host, {});
        host->Host(page);
        host->Show();
        Fixture::PumpPending();
        auto* path = page->View()->FindAs<Ui::EditNode>(L"disk.path");
        auto* scan = page->View()->FindAs<Ui::ButtonNode>(L"disk.scan");
        path->SetText(Bench::kRoot);

        std::vector<double> fromPage, firstPaint, alone, uiBusy;
        Handled handled;
        for (int round = 0; round < kScanRounds; ++round) {
            const Core::DiskNode* before = page->Root();
            const double uiBefore = ThreadSeconds();
            fromPage.push_back(Bench::Seconds([&] {
                scan->Click();
                if (!RunUntil([&] { return !page->Busy() && page->Root() != before; }, std::chrono::minutes(5), handled))
                    throw std::runtime_error("the page's scan did not finish");
            }));
            uiBusy.push_back(ThreadSeconds() - uiBefore);
            firstPaint.push_back(Bench::Seconds([] { Fixture::PumpPending(); }));
            alone.push_back(Bench::Seconds([] {
                Core::DiskScanner scanner;
                (void)scanner.Scan(Bench::kRoot, {});
            }));
        }

        const Core::DiskNode* root = page->Root();
        const Core::DiskNode* thousand = nullptr;
        for (const Core::DiskNode* child : root->Children())
            if (child->Name() == L"thousand") thousand = child;
        if (!thousand) throw std::runtime_error("the folder of 1,000 files is missing");
        // In the treemap (the page's start), then in the sunburst.
        Step down, up, sunburstDown, sunburstUp;
        for (const bool sunburst : {false, true}) {
            page->SetMode(sunburst);
            page->Show(root, nullptr);
            Fixture::PumpPending();
            for (int round = 0; round < kNavigationRounds; ++round) {
                (sunburst ? sunburstDown : down).Time(*page, [&] { page->Activate(thousand); });
                (sunburst ? sunburstUp : up).Time(*page, [&] { page->GoUp(); });
            }
        }
        // The treemap's layout alone, at the size it was drawn.
        std::vector<double> layouts;
        for (const Core::DiskNode* shown : {thousand, root}) {
            Ui::TreemapLayout layout;
            layouts.push_back(Bench::Seconds(
                [&] { layout.Layout(shown, page->Treemap().LastSize(), page->Treemap().DepthLimit()); }));
            layouts.push_back(static_cast<double>(layout.Items.size()));
        }
        std::vector<double> steps;
        for (const Step* step : {&down, &up, &sunburstDown, &sunburstUp})
            steps.insert(steps.end(), step->Total.begin(), step->Total.end());

        wprintf(L"files=%lld folders=%lld rounds=%d\n", static_cast<long long>(root->FileCount()),
                static_cast<long long>(root->FolderCount()), kScanRounds);
        wprintf(L"scan from the page median=%ls min=%ls\n", Ms(Bench::Median(fromPage)).c_str(), Ms(Bench::Min(fromPage)).c_str());
        wprintf(L"the UI thread's processor time during it median=%ls; then the new tree's first paint median=%ls\n",
                Ms(Bench::Median(uiBusy)).c_str(), Ms(Bench::Median(firstPaint)).c_str());
        double scanning = 0;
        for (const double seconds : fromPage) scanning += seconds;
        const auto perSecond = [&](int64_t count) { return Core::Invariant::Fixed(static_cast<double>(count) / scanning, 1); };
        wprintf(L"the UI thread during it, per second: %ls paints, %ls timer ticks, %ls other messages\n",
                perSecond(handled.paints).c_str(), perSecond(handled.timers).c_str(), perSecond(handled.others).c_str());
        wprintf(L"DiskScanner::Scan alone median=%ls min=%ls\n", Ms(Bench::Median(alone)).c_str(), Ms(Bench::Min(alone)).c_str());
        const std::wstring into = L"into the folder of " + std::to_wstring(thousand->Children().size()) + L" children";
        down.Print((L"treemap, " + into).c_str());
        up.Print(L"treemap, back up");
        sunburstDown.Print((L"sunburst, " + into).c_str());
        sunburstUp.Print(L"sunburst, back up");
        wprintf(L"treemap layout alone: %zu tiles %ls, root %zu tiles %ls\n", static_cast<size_t>(layouts[1]),
                Ms(layouts[0]).c_str(), static_cast<size_t>(layouts[3]), Ms(layouts[2]).c_str());
        wprintf(L"navigation step, both ways, both charts: %ls (%d rounds each)\n", Figures(steps).c_str(), kNavigationRounds);
        page->Detach();
        host->Destroy();
        wprintf(L"ratio=%ls\n", Core::Invariant::Fixed(Bench::Median(fromPage) / Bench::Median(alone), 2).c_str());
        return 0;
    } catch (const std::exception& e) {
        fprintf(stderr, "disk page benchmark failed: %s\n", e.what());
        return 1;
    }
}
