// The rule for coroutines that outlive their page, on a real display: the page owns its
// tree (the deck shares it), a coroutine keeps its page alive and checks after each await
// whether the page is still attached. A page replaced while its worker runs stops quietly;
// nothing it touches has been freed.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "ui/hosts/DeckNode.h"
#include "ui/kit/KitFixture.h"
#include "ui/runtime/BusyGuard.h"
#include "ui/runtime/LifeToken.h"
#include "ui/runtime/Worker.h"

namespace Vantorel::Ui {
namespace {

using Fixture::PumpPending;
using Fixture::PumpUntil;

class KitPageLifetime : public Fixture::KitWindowFixture {};

struct Counters {
    std::atomic<bool> releaseWorker{false};
    int finished = 0, stoppedEarly = 0, destroyed = 0;
};

// A page as the pages are written: shared-owned, owning its tree, attached until the host
// lets it go.
class TestPage : public std::enable_shared_from_this<TestPage> {
public:
    explicit TestPage(Counters& counters) : counters_(counters) {
        auto status = Kit::Text(L"Ready", 13, 400, Key::Text, false);
        status_ = status.get();
        auto refresh = Kit::Btn(L"Refresh", L"", BtnClass::Default, nullptr, 30);
        refresh_ = refresh.get();
        root_ = Kit::V(8, std::move(status), std::move(refresh));
    }
    ~TestPage() { ++counters_.destroyed; }

    [[nodiscard]] const std::shared_ptr<Node>& Root() const { return root_; }
    [[nodiscard]] ButtonNode* RefreshButton() const { return refresh_; }
    [[nodiscard]] TextNode* Status() const { return status_; }
    [[nodiscard]] bool Busy() const { return busy_; }
    void Detach() { attached_.End(); }

    Task<> RefreshAsync() {
        auto self = shared_from_this();  // the page, and so its tree, outlive this coroutine
        auto attached = attached_.Watched();
        BusyGuard busy(busy_, refresh_);
        status_->SetText(L"Loading");
        co_await Worker([&] {
            while (!counters_.releaseWorker) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        });
        if (!attached) {
            ++counters_.stoppedEarly;
            co_return;
        }
        status_->SetText(L"Loaded");
        ++counters_.finished;
    }

private:
    Counters& counters_;
    std::shared_ptr<Node> root_;
    TextNode* status_ = nullptr;
    ButtonNode* refresh_ = nullptr;
    bool busy_ = false;
    LifeToken attached_;
};

TEST_F(KitPageLifetime, APageReplacedWhileItsWorkerRunsStopsAndItsTreeOutlivesTheCoroutine) {
    Counters counters;
    auto old = std::make_shared<TestPage>(counters);
    auto deck = std::make_unique<DeckNode>();
    deck->Add(old->Root());
    DeckNode* d = deck.get();
    Open(std::move(deck), 500, 300);
    ASSERT_NE(old->RefreshButton()->Hwnd(), nullptr);

    Fire(old->RefreshAsync());
    EXPECT_TRUE(old->Busy());
    EXPECT_FALSE(::IsWindowEnabled(old->RefreshButton()->Hwnd()));

    // A language switch: the host builds a new page, shows its tree, lets the old one go.
    auto rebuilt = std::make_shared<TestPage>(counters);
    d->Replace(0, rebuilt->Root());
    old->Detach();
    std::weak_ptr<TestPage> oldPage = old;
    old.reset();
    PumpPending();
    EXPECT_FALSE(oldPage.expired()) << "the running coroutine keeps its page";
    EXPECT_NE(rebuilt->RefreshButton()->Hwnd(), nullptr);

    counters.releaseWorker = true;
    ASSERT_TRUE(PumpUntil([&] { return oldPage.expired(); }));
    EXPECT_EQ(counters.stoppedEarly, 1);
    EXPECT_EQ(counters.finished, 0);
    EXPECT_EQ(counters.destroyed, 1);
    EXPECT_TRUE(UiErrors().empty());

    // The new page works as if nothing happened.
    Task<> refresh = rebuilt->RefreshAsync();
    ASSERT_TRUE(PumpUntil([&] { return refresh.Done(); }));
    refresh.Get();
    EXPECT_EQ(rebuilt->Status()->Text(), L"Loaded");
    EXPECT_TRUE(::IsWindowEnabled(rebuilt->RefreshButton()->Hwnd()));
}

}  // namespace
}  // namespace Vantorel::Ui
