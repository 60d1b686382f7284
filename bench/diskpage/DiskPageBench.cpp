// The Disk usage page on the disk benchmark's tree (plus one folder of 1,000 files):
// - the scan started from the page, with its progress line and its list, until the page holds
//   the new tree, against DiskScanner::Scan alone with the same parallelism, in alternating
//   rounds (the charts' first paint of the root is in the "back up" figure);
// - navigation into the folder of 1,000 children and back: from the call to the painted
//   charts and list, median and maximum.
// Needs a display (VANTOREL_TEST_DISPLAY=1). Last line: ratio=<page scan / scanner alone>.
#include <windows.h>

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
#include "ui/tools/DiskUsagePage.h"
#include "ui/tools/SunburstView.h"
#include "ui/tools/TreemapView.h"

using namespace Vantorel;

namespace {

constexpr int kScanRounds = 5;
constexpr int kNavigationRounds = 15;
const std::wstring kThousand = Bench::kRoot + L"\\thousand";

std::wstring Ms(double seconds) { return Core::Invariant::Fixed(seconds * 1000, 1) + L" ms"; }

// Paints what the step left to paint, as the message loop would next.
void Paint(Ui::DiskUsagePage& page) {
    for (HWND w : {page.Treemap().Hwnd(), page.Sunburst().Hwnd(), page.List().Hwnd()})
        if (w) ::UpdateWindow(w);
}

}  // namespace

int wmain() {
    try {
        if (!Fixture::StartBenchUi(L"diskpage")) return 2;
        (void)Bench::MakeTree();
        Bench::MakeFolder(kThousand);
        for (int f = 0; f < 1000; ++f) Bench::MakeFile(kThousand + L"\\file " + Bench::Number(f) + L".bin", 1000 + f);

        auto host = Fixture::PageHostWindow::Make(1240, 800);
        auto page = Ui::DiskUsagePage::Make(*host, {});
        host->Host(page);
        host->Show();
        Fixture::PumpPending();
        auto* path = page->View()->FindAs<Ui::EditNode>(L"disk.path");
        auto* scan = page->View()->FindAs<Ui::ButtonNode>(L"disk.scan");
        path->SetText(Bench::kRoot);

        std::vector<double> fromPage, alone;
        for (int round = 0; round < kScanRounds; ++round) {
            const Core::DiskNode* before = page->Root();
            fromPage.push_back(Bench::Seconds([&] {
                scan->Click();
                (void)Fixture::PumpUntil([&] { return !page->Busy() && page->Root() != before; }, std::chrono::minutes(5));
            }));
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
        std::vector<double> down, up;
        page->Show(root, nullptr);
        Fixture::PumpPending();
        for (int round = 0; round < kNavigationRounds; ++round) {
            down.push_back(Bench::Seconds([&] {
                page->Activate(thousand);
                Paint(*page);
            }));
            Fixture::PumpPending();
            up.push_back(Bench::Seconds([&] {
                page->GoUp();
                Paint(*page);
            }));
            Fixture::PumpPending();
        }
        std::vector<double> steps = down;
        steps.insert(steps.end(), up.begin(), up.end());

        wprintf(L"files=%lld folders=%lld rounds=%d\n", static_cast<long long>(root->FileCount()),
                static_cast<long long>(root->FolderCount()), kScanRounds);
        wprintf(L"scan from the page median=%ls min=%ls\n", Ms(Bench::Median(fromPage)).c_str(), Ms(Bench::Min(fromPage)).c_str());
        wprintf(L"DiskScanner::Scan alone median=%ls min=%ls\n", Ms(Bench::Median(alone)).c_str(), Ms(Bench::Min(alone)).c_str());
        wprintf(L"into the folder of %zu children: median=%ls max=%ls\n", thousand->Children().size(),
                Ms(Bench::Median(down)).c_str(), Ms(*std::max_element(down.begin(), down.end())).c_str());
        wprintf(L"back up: median=%ls max=%ls\n", Ms(Bench::Median(up)).c_str(),
                Ms(*std::max_element(up.begin(), up.end())).c_str());
        wprintf(L"navigation step, both ways: median=%ls max=%ls (%d rounds)\n", Ms(Bench::Median(steps)).c_str(),
                Ms(*std::max_element(steps.begin(), steps.end())).c_str(), kNavigationRounds);
        page->Detach();
        host->Destroy();
        wprintf(L"ratio=%ls\n", Core::Invariant::Fixed(Bench::Median(fromPage) / Bench::Median(alone), 2).c_str());
        return 0;
    } catch (const std::exception& e) {
        fprintf(stderr, "disk page benchmark failed: %s\n", e.what());
        return 1;
    }
}
