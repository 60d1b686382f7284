// What every page gets from its base, in a window of its own: the host's calls while the page
// is attached and none after, the owner of its dialogs, callbacks and coroutines that find a
// detached page and leave it alone, the stop token its workers take.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "ui/kit/Kit.h"
#include "ui/kit/KitFixture.h"
#include "ui/pages/PageHostWindow.h"
#include "ui/runtime/Worker.h"

namespace Vantorel::Ui {
namespace {

using namespace std::chrono_literals;
using Fixture::PumpPending;
using Fixture::PumpUntil;

class PageBase : public Fixture::KitFixture {
protected:
    void TearDown() override {
        if (host_) host_->Destroy();
        host_.reset();
        KitFixture::TearDown();
    }
    std::shared_ptr<Fixture::PageHostWindow> host_;
};

class TestPage final : public PageOf<TestPage> {
public:
    // The tree's callbacks are bound as it is built, before anything owns the page.
    explicit TestPage(PageHost& host)
        : PageOf(host), added(Bound([](TestPage& page, int amount) {
              page.counted += amount;
              return page.counted;
          })) {
        SetView(Kit::V(8, Kit::Text(L"Test page", 13, 400, Key::Text, false)));
    }

    void AskHost() {
        Navigate(7);
        SetFocusMode(true);
        ShowStatus(L"Scanned");
    }
    [[nodiscard]] HWND OwnerWindow() const { return Owner(); }
    [[nodiscard]] std::function<void()> Counter() {
        return Bound([](TestPage& page) { ++page.counted; });
    }
    // Work that ends when the page's stop token stops; says whether the page was still attached.
    Task<> WorkAsync() {
        const auto page = Hold();
        const std::stop_token stop = StopToken();
        co_await Worker([&] {
            while (!stop.stop_requested()) std::this_thread::sleep_for(2ms);
        });
        finishedAttached = static_cast<bool>(page);
        finished = true;
    }

    int counted = 0;
    bool finished = false, finishedAttached = true;
    const std::function<int(int)> added;  // a control's callback with an argument and an answer
};

TEST_F(PageBase, TheHostHearsThePageWhileItIsAttachedAndNothingAfterItsDetach) {
    host_ = Fixture::PageHostWindow::Make();
    auto page = std::make_shared<TestPage>(*host_);
    host_->Host(page);
    host_->Show();
    EXPECT_TRUE(page->OnScreen());
    EXPECT_EQ(page->OwnerWindow(), host_->Hwnd());
    page->AskHost();
    EXPECT_EQ(host_->navigated, std::vector<int>{7});
    EXPECT_EQ(host_->focusModes, std::vector<bool>{true});
    EXPECT_EQ(host_->statuses, std::vector<std::wstring>{L"Scanned"});

    page->Detach();
    EXPECT_FALSE(page->Attached());
    EXPECT_FALSE(page->OnScreen());
    page->AskHost();
    EXPECT_EQ(host_->navigated.size(), 1u) << "a detached page no longer steers the window";
    EXPECT_EQ(host_->statuses.size(), 1u);

    host_->Destroy();
    host_.reset();
    PumpPending();
    EXPECT_EQ(page->OwnerWindow(), nullptr) << "no owner once the window is gone";
    EXPECT_TRUE(UiErrors().empty());
}

TEST_F(PageBase, BoundCallbacksAndRunningWorkFindADetachedPageAndLeaveIt) {
    host_ = Fixture::PageHostWindow::Make();
    auto page = std::make_shared<TestPage>(*host_);
    host_->Host(page);
    const std::function<void()> count = page->Counter();
    count();
    EXPECT_EQ(page->counted, 1);

    EXPECT_EQ(page->added(2), 3) << "made in the constructor, it takes the callback's argument and answers";

    Fire(page->WorkAsync());
    const std::function<int(int)> added = page->added;
    page->Detach();  // what the host does when it lets the page go
    count();
    EXPECT_EQ(added(5), 0) << "a detached page answers nothing";
    EXPECT_EQ(page->counted, 3) << "a posted callback leaves a detached page alone";
    ASSERT_TRUE(PumpUntil([&] { return page->finished; })) << "the page's stop token ended the worker";
    EXPECT_FALSE(page->finishedAttached) << "the coroutine's hold says the page is gone";
    const std::weak_ptr<TestPage> gone = page;
    host_->Destroy();
    host_.reset();
    page.reset();
    PumpPending();
    ASSERT_TRUE(gone.expired());
    EXPECT_EQ(added(5), 0) << "nor does one that is gone";
    EXPECT_TRUE(UiErrors().empty());
}

}  // namespace
}  // namespace Vantorel::Ui
