#include "ui/runtime/LatestSlot.h"

#include "RuntimeFixture.h"

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace Vantorel::Ui {
namespace {

using Fixture::PumpPending;
using Fixture::PumpUntil;
using Fixture::RuntimeFixture;


class UiLatestSlot : public RuntimeFixture {};

TEST_F(UiLatestSlot, PostsOnlyWhenEmptyAndDeliversTheNewestValue) {
    std::vector<std::wstring> applied;
    LatestSlot<std::wstring> slot([&](std::wstring text) { applied.push_back(std::move(text)); });

    const auto before = Dispatcher::Stats().Posted;
    std::thread([&] {
        for (int i = 1; i <= 1000; ++i) slot.Publish(L"file " + std::to_wstring(i));
    }).join();
    EXPECT_EQ(Dispatcher::Stats().Posted, before + 1);

    ASSERT_TRUE(PumpUntil([&] { return !applied.empty(); }));
    PumpPending();
    EXPECT_EQ(applied, (std::vector<std::wstring>{L"file 1000"}));

    slot.Publish(L"next");
    EXPECT_EQ(Dispatcher::Stats().Posted, before + 2);
    ASSERT_TRUE(PumpUntil([&] { return applied.size() == 2; }));
    EXPECT_EQ(applied.back(), L"next");
}

TEST_F(UiLatestSlot, TakeEmptiesTheSlotAndADestroyedSlotDropsItsDelivery) {
    int applied = 0;
    auto slot = std::make_unique<LatestSlot<int>>([&](int) { ++applied; });
    slot->Publish(1);
    slot->Publish(2);
    EXPECT_EQ(slot->Take(), 2);
    EXPECT_EQ(slot->Take(), std::nullopt);
    PumpPending();
    EXPECT_EQ(applied, 0) << "the queued delivery found the slot empty";

    slot->Publish(3);
    slot.reset();
    PumpPending();
    EXPECT_EQ(applied, 0);
}

}  // namespace
}  // namespace Vantorel::Ui
