// The shared program list with a fake inventory: callers share a running load, a failing load
// changes nothing but the log, a settings change during a load chains one more load, and a
// subscription ends with its token.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "app/AppState.h"
#include "core/base/AppLog.h"
#include "core/base/Settings.h"
#include "ui/runtime/RuntimeFixture.h"

namespace Vantorel {
namespace {

using Fixture::PumpUntil;

// An inventory the test holds until it lets a load finish.
class FakeInventory {
public:
    FakeInventory() {
        AppState::Inventory = [this](bool showSystem, bool showUpdates) { return Load(showSystem, showUpdates); };
    }
    ~FakeInventory() {
        Release(1000);
        AppState::Inventory = nullptr;
    }
    // Lets `count` more loads finish.
    void Release(int count) { released_ += count; }
    void FailNext() { fail_ = true; }
    [[nodiscard]] int Started() const { return started_; }
    [[nodiscard]] std::vector<bool> UpdatesFlags() {
        std::lock_guard lock(mutex_);
        return updates_;
    }

private:
    Core::ProgramList Load(bool, bool showUpdates) {
        const int number = ++started_;
        {
            std::lock_guard lock(mutex_);
            updates_.push_back(showUpdates);
        }
        while (released_ < number) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        if (fail_.exchange(false)) throw std::runtime_error("registry unreadable");
        auto entry = std::make_shared<Core::ProgramEntry>();
        entry->DisplayName = L"Program " + std::to_wstring(number);
        return {entry};
    }

    std::atomic<int> started_{0}, released_{0};
    std::atomic<bool> fail_{false};
    std::mutex mutex_;
    std::vector<bool> updates_;
};

class AppStateLoads : public Fixture::RuntimeFixture {
protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        Core::Settings::ShowSystem = false;
        Core::Settings::ShowUpdates = false;
        changes_ = AppState::OnProgramsChanged([this] { ++changed_; });
        lines_ = Core::AppLog::Line().Subscribe([this](const std::wstring& entry) {
            std::lock_guard lock(mutex_);
            logged_.push_back(entry);
        });
    }
    std::vector<std::wstring> Logged() {
        std::lock_guard lock(mutex_);
        return logged_;
    }
    static std::wstring FirstName() {
        const auto list = AppState::Programs();
        return list->empty() ? L"" : list->front()->DisplayName;
    }

    int changed_ = 0;
    Core::Subscription changes_, lines_;
    std::mutex mutex_;
    std::vector<std::wstring> logged_;
};

TEST_F(AppStateLoads, CallersDuringALoadShareItAndTheListIsAWholeNewSnapshot) {
    FakeInventory inventory;
    const AppState::Snapshot before = AppState::Programs();
    Ui::Task<> first = AppState::ReloadAsync();
    Ui::Task<> second = AppState::ReloadAsync();  // F5 pressed twice
    EXPECT_TRUE(AppState::Loading());
    inventory.Release(1);
    ASSERT_TRUE(PumpUntil([&] { return first.Done() && second.Done(); }));
    first.Get();
    second.Get();
    EXPECT_EQ(inventory.Started(), 1);
    EXPECT_EQ(changed_, 1);
    EXPECT_FALSE(AppState::Loading());
    EXPECT_EQ(FirstName(), L"Program 1");
    EXPECT_NE(AppState::Programs(), before) << "replaced as a whole; an older snapshot stays as it was";

    // The next request starts a fresh load.
    Ui::Task<> third = AppState::ReloadAsync();
    inventory.Release(1);
    ASSERT_TRUE(PumpUntil([&] { return third.Done(); }));
    EXPECT_EQ(inventory.Started(), 2);
    EXPECT_EQ(FirstName(), L"Program 2");
    EXPECT_TRUE(UiErrors().empty());
}

TEST_F(AppStateLoads, AFailingLoadWritesOneLineAndLeavesTheListAndTheEventAlone) {
    FakeInventory inventory;
    inventory.Release(1);
    Ui::Task<> good = AppState::ReloadAsync();
    ASSERT_TRUE(PumpUntil([&] { return good.Done(); }));
    const AppState::Snapshot loaded = AppState::Programs();
    const int changes = changed_;
    const size_t lines = Logged().size();

    inventory.FailNext();
    inventory.Release(1);
    Ui::Task<> bad = AppState::ReloadAsync();
    ASSERT_TRUE(PumpUntil([&] { return bad.Done(); }));
    EXPECT_NO_THROW(bad.Get()) << "awaiting callers go on";
    EXPECT_EQ(AppState::Programs(), loaded);
    EXPECT_EQ(changed_, changes);
    const auto logged = Logged();
    ASSERT_EQ(logged.size(), lines + 1);
    EXPECT_NE(logged.back().find(L"  Program list failed: registry unreadable"), std::wstring::npos) << logged.back();
    EXPECT_FALSE(AppState::Loading());
}

TEST_F(AppStateLoads, ARequestWithChangedListSettingsChainsOneMoreLoadThatEveryCallerAwaits) {
    FakeInventory inventory;
    Ui::Task<> running = AppState::ReloadAsync();  // began without updates
    ASSERT_TRUE(PumpUntil([&] { return inventory.Started() == 1; }));
    Core::Settings::ShowUpdates = true;  // "show updates" ticked meanwhile
    Ui::Task<> ticked = AppState::ReloadAsync();
    Ui::Task<> again = AppState::ReloadAsync();  // the same settings: no third load
    inventory.Release(1);
    ASSERT_TRUE(PumpUntil([&] { return inventory.Started() == 2; }));
    Fixture::PumpPending();
    EXPECT_FALSE(ticked.Done()) << "the caller awaits the load that uses its settings";
    EXPECT_FALSE(running.Done());
    inventory.Release(1);
    ASSERT_TRUE(PumpUntil([&] { return running.Done() && ticked.Done() && again.Done(); }));
    EXPECT_EQ(inventory.Started(), 2);
    EXPECT_EQ(inventory.UpdatesFlags(), (std::vector<bool>{false, true}));
    EXPECT_EQ(FirstName(), L"Program 2");
    EXPECT_EQ(changed_, 2);
}

TEST_F(AppStateLoads, ASubscriptionEndsWithItsToken) {
    FakeInventory inventory;
    int heard = 0;
    Core::Subscription page = AppState::OnProgramsChanged([&] { ++heard; });
    inventory.Release(2);
    Ui::Task<> one = AppState::ReloadAsync();
    ASSERT_TRUE(PumpUntil([&] { return one.Done(); }));
    page.Reset();
    Ui::Task<> two = AppState::ReloadAsync();
    ASSERT_TRUE(PumpUntil([&] { return two.Done(); }));
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(changed_, 2);
}

}  // namespace
}  // namespace Vantorel
