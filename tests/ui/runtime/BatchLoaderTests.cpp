// A list's values produced on a worker and taken on the UI thread in batches; a replaced
// list's batches dropped. Natively under the sanitizers.
#include "ui/runtime/BatchLoader.h"

#include "QueueFixture.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>

namespace Vantorel::Ui {
namespace {

using namespace std::chrono_literals;
using Value = std::shared_ptr<const int>;

class UiBatchLoader : public Fixture::QueueFixture {};

struct Taken {
    uint64_t generation;
    size_t index;
    int value;
};

TEST_F(UiBatchLoader, HandsEveryValueInBatchesAndSkipsEmptyAndFailingItems) {
    std::vector<Taken> taken;
    size_t batches = 0;
    BatchLoader<Value> loader(
        [&](uint64_t generation, BatchLoader<Value>::Batch batch) {
            ++batches;
            EXPECT_LE(batch.size(), 4u);
            for (auto& [index, value] : batch) taken.push_back({generation, index, *value});
        },
        4);
    loader.Load(1, 10, [](size_t i) -> Value {
        if (i == 3) return nullptr;                         // nothing to show
        if (i == 5) throw std::runtime_error("unreadable");  // its place stays empty
        return std::make_shared<const int>(static_cast<int>(i) * 10);
    });
    EXPECT_TRUE(loader.Loading());
    ASSERT_TRUE(RunUntil([&] { return !loader.Loading(); }));
    ASSERT_EQ(taken.size(), 8u);
    EXPECT_EQ(batches, 2u);
    for (const Taken& t : taken) {
        EXPECT_EQ(t.generation, 1u);
        EXPECT_EQ(t.value, static_cast<int>(t.index) * 10);
        EXPECT_NE(t.index, 3u);
        EXPECT_NE(t.index, 5u);
    }
    EXPECT_TRUE(UiErrors().empty());
}

TEST_F(UiBatchLoader, AReplacedListStopsAndItsBatchesOnTheWayAreDropped) {
    std::vector<Taken> taken;
    BatchLoader<Value> loader(
        [&](uint64_t generation, BatchLoader<Value>::Batch batch) {
            for (auto& [index, value] : batch) taken.push_back({generation, index, *value});
        },
        1);
    // Items 0 and 1 of the old list pass at once (their batches are posted, not yet taken);
    // item 2 waits until the new list has arrived. The old load keeps what it counts, as every
    // produce keeps what it captures: a starved worker may still be in item 2 after the new
    // list has ended, and the test knows the old load has ended when it lets go of it.
    struct OldList {
        std::atomic<size_t> produced{0}, allowed{2};
    };
    const auto old = std::make_shared<OldList>();
    loader.Load(1, 1000, [old](size_t i) -> Value {
        ++old->produced;
        while (i >= old->allowed) std::this_thread::sleep_for(1ms);
        return std::make_shared<const int>(1);
    });
    ASSERT_TRUE(Fixture::WaitUntil([&] { return old->produced >= 3; }));
    loader.Load(2, 3, [](size_t) { return std::make_shared<const int>(2); });
    old->allowed = 1000;
    ASSERT_TRUE(RunUntil([&] { return !loader.Loading(); }));
    ASSERT_TRUE(Fixture::WaitUntil([&] { return old.use_count() == 1; })) << "the old load ended";
    EXPECT_EQ(old->produced.load(), 3u) << "the old load stopped at its next item";
    ASSERT_EQ(taken.size(), 3u);
    for (const Taken& t : taken) EXPECT_EQ(t.generation, 2u) << "nothing of the replaced list";
}

TEST_F(UiBatchLoader, ItsOwnersStopTokenEndsTheLoadAndDropsWhatIsOnItsWay) {
    int taken = 0;
    BatchLoader<Value> loader([&](uint64_t, BatchLoader<Value>::Batch) { ++taken; }, 1);
    std::stop_source owner;
    std::atomic<size_t> produced{0};
    loader.Load(
        1, 1000,
        [&](size_t) {
            if (++produced == 1) owner.request_stop();  // the page is detached meanwhile
            return std::make_shared<const int>(1);
        },
        owner.get_token());
    ASSERT_TRUE(RunUntil([&] { return !loader.Loading(); }));
    EXPECT_EQ(produced.load(), 1u);
    EXPECT_EQ(taken, 0) << "nothing reaches a detached owner";
}

TEST_F(UiBatchLoader, StopAndDestructionDropWhatIsStillOnItsWay) {
    int taken = 0;
    {
        BatchLoader<Value> loader([&](uint64_t, BatchLoader<Value>::Batch) { ++taken; }, 1);
        const uint64_t posted = Dispatcher::Stats().Posted;
        loader.Load(1, 1, [](size_t) { return std::make_shared<const int>(1); });
        ASSERT_TRUE(Fixture::WaitUntil([&] { return Dispatcher::Stats().Posted > posted; }));  // queued, not taken
    }
    RunAll();
    EXPECT_EQ(taken, 0);
}

}  // namespace
}  // namespace Vantorel::Ui
