#include "ui/layout/Node.h"
#include "ui/runtime/BusyGuard.h"
#include "ui/runtime/Signal.h"
#include "ui/runtime/Task.h"

#include "QueueFixture.h"

#include <memory>
#include <stdexcept>

namespace Vantorel::Ui {
namespace {

using Fixture::QueueFixture;

class UiBusyGuard : public QueueFixture {};

// A node that can be disabled, as the controls are.
struct ToggleNode : Node {
    bool enabled = true;
    void SetEnabled(bool value) { enabled = value; }
};

struct Page {
    bool busy = false;
    ToggleNode start, stop;
    bool sawBusy = false;
};

Task<> FailingWork(Page& page, Signal<> go) {
    BusyGuard guard(page.busy, &page.start, static_cast<ToggleNode*>(nullptr), &page.stop);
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
    RunAll();
    EXPECT_THROW(task.Get(), std::runtime_error);
    EXPECT_FALSE(page.busy);
    EXPECT_TRUE(page.start.enabled);
    EXPECT_TRUE(page.stop.enabled);
}

Task<> WorkOnTree(bool& busy, ToggleNode* button, Signal<> go) {
    BusyGuard guard(busy, button);
    co_await go;
}

TEST_F(UiBusyGuard, LeavesControlsAloneThatWereDestroyedWhileTheWorkRan) {
    bool busy = false;
    auto tree = std::make_unique<Node>();
    auto* button = tree->Add(std::make_unique<ToggleNode>());
    Signal<> go;
    Task<> task = WorkOnTree(busy, button, go);
    EXPECT_FALSE(button->enabled);
    tree.reset();  // the page's tree is gone; the guard must not touch the freed button
    go.Set();
    RunAll();
    EXPECT_NO_THROW(task.Get());
    EXPECT_FALSE(busy);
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
