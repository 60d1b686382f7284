#include "ui/runtime/BusyGuard.h"
#include "ui/runtime/Signal.h"
#include "ui/runtime/Task.h"

#include "RuntimeFixture.h"

#include <stdexcept>

namespace Vantorel::Ui {
namespace {

using Fixture::PumpUntil;
using Fixture::RuntimeFixture;


class UiBusyGuard : public RuntimeFixture {};

struct FakeControl {
    bool enabled = true;
    void SetEnabled(bool value) { enabled = value; }
};

struct Page {
    bool busy = false;
    FakeControl start, stop;
    bool sawBusy = false;
};

Task<> FailingWork(Page& page, Signal<> go) {
    BusyGuard guard(page.busy, &page.start, static_cast<FakeControl*>(nullptr), &page.stop);
    page.sawBusy = page.busy && !page.start.enabled && !page.stop.enabled;
    co_await go;
    throw std::runtime_error("work failed");
}

TEST_F(UiBusyGuard, RestoresFlagAndControlsWhenTheWorkThrows) {
    Page page;
    Signal<> go;
    Task<> task = FailingWork(page, go);
    EXPECT_TRUE(page.sawBusy);
    EXPECT_TRUE(page.busy);
    go.Set();
    EXPECT_THROW(PumpUntil(task), std::runtime_error);
    EXPECT_FALSE(page.busy);
    EXPECT_TRUE(page.start.enabled);
    EXPECT_TRUE(page.stop.enabled);
}

TEST_F(UiBusyGuard, SetterFormAndAnErrorWhileRestoring) {
    bool busy = false;
    std::vector<bool> states;
    {
        BusyGuard guard(busy, {[&](bool enabled) { states.push_back(enabled); },
                               [&](bool enabled) {
                                   if (enabled) throw std::runtime_error("control gone");
                               }});
        EXPECT_TRUE(busy);
    }
    EXPECT_FALSE(busy);
    EXPECT_EQ(states, (std::vector<bool>{false, true}));
    EXPECT_EQ(UiErrors(), (std::vector<std::wstring>{L"std::runtime_error: control gone"}));
}

}  // namespace
}  // namespace Vantorel::Ui
