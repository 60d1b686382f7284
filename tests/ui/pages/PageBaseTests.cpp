// What every page gets from its base, in a window of its own: the host's calls while the page
// is attached and none after, the owner of its dialogs, callbacks and coroutines that find a
// detached page and leave it alone, the stop token its workers take; and what a part of a page
// (a tab) gets: the page's showing, hiding and keys as the page routes them, and the page's
// owner, stop token and life.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "ui/hosts/DeckNode.h"
#include "ui/kit/Kit.h"
#include "ui/kit/KitFixture.h"
#include "ui/pages/PageHostWindow.h"
#include "ui/pages/PagePart.h"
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

// Work on a worker that ends when `stop` stops; then tells whether the page held was still
// attached.
template <class Held>
Task<> WorkUntilStopped(Held hold, std::stop_token stop, std::function<void(bool attached)> ended) {
    co_await Worker([&] {
        while (!stop.stop_requested()) std::this_thread::sleep_for(2ms);
    });
    ended(static_cast<bool>(hold));
}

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
    Task<> WorkAsync() {
        return WorkUntilStopped(Hold(), StopToken(), [this](bool attached) {
            finishedAttached = attached;
            finished = true;
        });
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

// A part that records what its page tells it and takes every key it is given.
class TestPart final : public PagePartOf<TestPart> {
public:
    explicit TestPart(Page& page)
        : PagePartOf(page), pressed(Bound([](TestPart& part, UINT vk) {
              part.heard.push_back(L"pressed " + std::to_wstring(vk));
              return part.heard.size();
          })) {
        SetView(Kit::Text(L"Test part", 13, 400, Key::Text, false));
    }

    [[nodiscard]] HWND OwnerWindow() const { return Owner(); }
    Task<> WorkAsync() {
        return WorkUntilStopped(Hold(), StopToken(), [this](bool attached) {
            finishedAttached = attached;
            finished = true;
        });
    }

    std::vector<std::wstring> heard;
    bool finished = false, finishedAttached = true;
    const std::function<size_t(UINT)> pressed;  // a control's callback bound in the constructor

private:
    void OnShown() override { heard.push_back(L"shown"); }
    void OnHidden() override { heard.push_back(L"hidden"); }
    bool OnKey(const KeyPress& key) override {
        heard.push_back(L"key " + std::to_wstring(key.vk));
        return true;
    }
};

// A page of two parts, one on screen at a time, as a tabbed page routes them.
class TabbedPage final : public PageOf<TabbedPage> {
public:
    explicit TabbedPage(PageHost& host) : PageOf(host), first(*this), second(*this) {
        auto deck = std::make_unique<DeckNode>();
        deck->Add(first.View());
        deck->Add(second.View());
        SetView(std::move(deck));
    }
    void Choose(int part) {
        chosen_ = part;
        if (OnScreen()) Route();
    }

    TestPart first, second;

private:
    [[nodiscard]] TestPart& Part(int part) { return part == 0 ? first : second; }
    void Route() {
        Part(1 - chosen_).Hidden();
        Part(chosen_).Shown();
    }
    void OnShown() override { Route(); }
    void OnHidden() override {
        first.Hidden();
        second.Hidden();
    }
    bool OnKey(const KeyPress& key) override { return Part(chosen_).Key(key); }

    int chosen_ = 0;
};

using Heard = std::vector<std::wstring>;

TEST_F(PageBase, APartHearsWhatItsPageRoutesAndLivesThePagesLife) {
    host_ = Fixture::PageHostWindow::Make();
    auto page = std::make_shared<TabbedPage>(*host_);
    host_->Host(page);
    host_->Show();
    EXPECT_EQ(page->first.heard, Heard{L"shown"});
    EXPECT_TRUE(page->first.OnScreen());
    EXPECT_TRUE(page->second.heard.empty()) << "a part off screen is told nothing";
    EXPECT_EQ(page->second.OwnerWindow(), host_->Hwnd()) << "the page's owner";

    page->Choose(1);
    EXPECT_EQ(page->first.heard, (Heard{L"shown", L"hidden"}));
    EXPECT_EQ(page->second.heard, Heard{L"shown"});
    page->Shown();  // shown again as the host does: the part on screen already knows
    EXPECT_EQ(page->second.heard, Heard{L"shown"});
    EXPECT_TRUE(page->Key(KeyPress{VK_ESCAPE}));
    EXPECT_EQ(page->second.heard, (Heard{L"shown", L"key 27"}));
    EXPECT_EQ(page->first.heard.size(), 2u) << "keys go to the part on screen only";

    page->Hidden();
    EXPECT_FALSE(page->second.OnScreen());
    EXPECT_EQ(page->second.heard.back(), L"hidden");
    page->Shown();
    EXPECT_EQ(page->second.heard.back(), L"shown");
    EXPECT_EQ(page->second.pressed(VK_DELETE), 5u) << "made in the constructor, it takes its arguments and answers";

    Fire(page->second.WorkAsync());
    const std::function<size_t(UINT)> pressed = page->second.pressed;
    page->Detach();  // the page's end is its parts' end
    EXPECT_FALSE(page->second.OnScreen());
    EXPECT_FALSE(page->Key(KeyPress{VK_ESCAPE}));
    EXPECT_EQ(pressed(VK_DELETE), 0u) << "a detached page's part answers nothing";
    ASSERT_TRUE(PumpUntil([&] { return page->second.finished; })) << "the page's stop token ended the part's worker";
    EXPECT_FALSE(page->second.finishedAttached) << "the part's hold says the page is gone";
    EXPECT_EQ(page->second.heard.size(), 5u);

    const std::weak_ptr<TabbedPage> gone = page;
    host_->Destroy();
    host_.reset();
    page.reset();
    PumpPending();
    ASSERT_TRUE(gone.expired());
    EXPECT_EQ(pressed(VK_DELETE), 0u) << "nor does one whose page is gone";
    EXPECT_TRUE(UiErrors().empty());
}

}  // namespace
}  // namespace Vantorel::Ui
