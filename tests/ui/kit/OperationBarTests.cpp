// The operation bar in a real window: its Stop button, progress and status follow a run, and
// the controls it disables come back; the Stop button works as the user presses it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "ui/kit/KitFixture.h"
#include "ui/kit/OperationBar.h"

namespace Vantorel::Ui {
namespace {

using namespace std::chrono_literals;
using Fixture::PumpUntil;

class KitOperationBar : public Fixture::KitWindowFixture {};

struct Page {
    OperationBar bar;
    LifeToken attached;
    std::stop_source detached;
};

Task<OperationEnd> ScanUntilStopped(Page& page, std::atomic<bool>& started) {
    const OperationEnd end = co_await page.bar.Run(
        L"Scanning...", page.attached.Watched(), page.detached.get_token(),
        [&](std::stop_token stop, OperationProgress& progress) {
            progress.Report(L"C:\\Windows");
            started = true;
            while (!stop.stop_requested()) std::this_thread::sleep_for(2ms);
        });
    co_return end;
}

TEST_F(KitOperationBar, TheStopButtonStopsTheRunAndTheBarAndControlsFollowIt) {
    Page page;
    auto scan = Kit::Btn(L"Scan", L"", BtnClass::Accent, nullptr, 34);
    ButtonNode* scanButton = scan.get();
    auto row = page.bar.Row();
    page.bar.DisableWhileBusy(scanButton);
    auto window = Open(Kit::V(12, std::move(scan), std::move(row)), 520, 200);
    auto* stop = dynamic_cast<ButtonNode*>(window->Content().Root()->Find(L"operation.stop"));
    auto* status = dynamic_cast<TextNode*>(window->Content().Root()->Find(L"operation.status"));
    ASSERT_TRUE(stop && status);
    EXPECT_FALSE(stop->IsVisible()) << "nothing runs: no Stop";

    std::atomic<bool> started{false};
    Task<OperationEnd> run = ScanUntilStopped(page, started);
    ASSERT_TRUE(PumpUntil([&] { return started.load() && status->Text() == L"C:\\Windows"; }));
    EXPECT_TRUE(stop->IsVisible());
    EXPECT_TRUE(::IsWindowEnabled(stop->Hwnd()));
    EXPECT_FALSE(::IsWindowEnabled(scanButton->Hwnd()));

    ::SendMessageW(stop->Hwnd(), BM_CLICK, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return run.Done(); }));
    EXPECT_EQ(run.Get(), OperationEnd::Stopped);
    EXPECT_EQ(status->Text(), L"Stopped");
    EXPECT_FALSE(stop->IsVisible());
    EXPECT_TRUE(::IsWindowEnabled(scanButton->Hwnd()));
    EXPECT_TRUE(UiErrors().empty());
}

}  // namespace
}  // namespace Vantorel::Ui
