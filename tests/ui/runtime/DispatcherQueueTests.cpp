// The dispatcher's queue without a window (natively under the sanitizers too): batches in
// order, and the funnels for what escapes actions and event handlers.
#include "core/support/Event.h"
#include "core/support/Text.h"
#include "ui/runtime/Dispatcher.h"

#include "QueueFixture.h"

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace Vantorel::Ui {
namespace {

using Fixture::QueueFixture;

class UiDispatcherQueue : public QueueFixture {};

TEST_F(UiDispatcherQueue, ABatchRunsInOrderAndWhatItPostsWaitsForTheNextOne) {
    std::vector<int> ran;
    Dispatcher::Post([&] {
        ran.push_back(1);
        Dispatcher::Post([&] { ran.push_back(3); });
    });
    Dispatcher::Post([&] { ran.push_back(2); });
    EXPECT_EQ(Step(), 2u);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    EXPECT_EQ(Step(), 1u);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    Dispatcher::Ui([&] { ran.push_back(4); });  // on the UI thread: at once
    EXPECT_EQ(ran.back(), 4);
}

TEST_F(UiDispatcherQueue, AThrowingEventHandlerReachesTheFunnelOfTheThreadThatRaisedIt) {
    Core::Event<std::wstring> event;
    auto failing = event.Subscribe([](const std::wstring& where) { throw std::runtime_error(Core::Text::ToUtf8(where)); });
    int others = 0;
    auto counting = event.Subscribe([&](const std::wstring&) { ++others; });
    event.Raise(L"raised on the UI thread");
    std::thread([&] { event.Raise(L"raised on a worker"); }).join();
    EXPECT_EQ(others, 2);
    EXPECT_EQ(UiErrors(), std::vector<std::wstring>{L"std::runtime_error: raised on the UI thread"});
    EXPECT_EQ(BackgroundErrors(), std::vector<std::wstring>{L"std::runtime_error: raised on a worker"});
}

}  // namespace
}  // namespace Vantorel::Ui
