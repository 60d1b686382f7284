// The keyboard focus on a real display, used by keyboard: it never rests on, and is never
// given back to, a control that is hidden, disabled or destroyed. A control that disables
// itself for a job hands it to the job's Stop button (else its page's first usable control)
// and gets it back when the job ends, unless the user took it elsewhere; a page switch, a
// hidden part, a replaced tree and a window coming back to the front all leave it on a usable
// control, and keys typed after a box from a busy button never hang the window.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "support/UiWatchdog.h"
#include "ui/controls/EditNode.h"
#include "ui/hosts/DeckNode.h"
#include "ui/kit/KitFixture.h"
#include "ui/kit/OperationBar.h"
#include "ui/windows/FocusChecks.h"

namespace Vantorel::Ui {
namespace {

using namespace std::chrono_literals;
using Fixture::OnAUsableControl;
using Fixture::PumpPending;
using Fixture::PumpUntil;

class WindowKeyboardFocus : public Fixture::KitWindowFixture {
protected:
    static void Tab(bool back = false) {
        Stroke(VK_TAB, 0, false, back);
        PumpPending();
    }
    // Presses the focused button as a keyboard user does: Space.
    static void PressSpace() {
        Stroke(VK_SPACE);
        PumpPending();
    }
};

NodePtr MakeButton(const wchar_t* text, ButtonNode*& out, std::function<void()> action = nullptr) {
    auto button = Kit::Btn(text, L"", BtnClass::Default, std::move(action), 30);
    out = button.get();
    return button;
}

// A job held by a gate the test opens: a page's scan with its operation bar.
struct GatedJob {
    OperationBar bar;
    LifeToken attached;
    std::stop_source detached;
    std::atomic<bool> started{false}, gate{false};

    Task<> Run() {
        (void)co_await bar.Run(L"Scanning...", attached.Watched(), detached.get_token(), [&](std::stop_token, OperationProgress&) {
            started = true;
            // Held until the test opens the gate, a Stop included: the job takes its time to stop.
            while (!gate) std::this_thread::sleep_for(2ms);
        });
    }
};

// The operation bar's job pressed by keyboard: while it runs the focus is on Stop and Tab goes
// on from there; when it ends the button has it again, unless the user took it elsewhere.
TEST_F(WindowKeyboardFocus, AButtonThatDisablesItselfForAJobHandsTheFocusToStopAndGetsItBack) {
    struct Case {
        const char* name;
        bool tabDuringTheJob;
    };
    for (const Case c : {Case{"left on Stop", false}, Case{"moved by the user", true}}) {
        SCOPED_TRACE(c.name);
        GatedJob job;
        ButtonNode *scan = nullptr, *clean = nullptr;
        auto scanNode = MakeButton(L"Scan", scan, [&] { Fire(job.Run()); });
        auto cleanNode = MakeButton(L"Clean", clean);
        job.bar.DisableWhileBusy(scan, clean);
        auto filter = std::make_unique<EditNode>(L"Filter");
        EditNode* edit = filter.get();
        auto window = Open(Kit::V(10, std::move(filter), Kit::H(8, std::move(scanNode), std::move(cleanNode)), job.bar.Row()), 560, 260);
        ButtonNode* stop = window->Content().Root()->FindAs<ButtonNode>(L"operation.stop");
        ASSERT_NE(stop, nullptr);

        ::SetFocus(scan->Hwnd());
        PressSpace();
        ASSERT_TRUE(PumpUntil([&] { return job.started.load(); }));
        EXPECT_FALSE(::IsWindowEnabled(scan->Hwnd()));
        EXPECT_EQ(::GetFocus(), stop->Hwnd()) << "the focus went with the button to the job's Stop";
        EXPECT_TRUE(OnAUsableControl());
        if (c.tabDuringTheJob) {
            Tab();
            EXPECT_NE(::GetFocus(), stop->Hwnd()) << "Tab goes on from Stop";
            EXPECT_TRUE(OnAUsableControl());
            EXPECT_EQ(::GetFocus(), edit->Hwnd()) << "past Stop, round to the first usable control";
        }
        const HWND during = ::GetFocus();
        job.gate = true;
        ASSERT_TRUE(PumpUntil([&] { return !job.bar.Busy(); }));
        PumpPending();  // the layout that hides Stop
        EXPECT_TRUE(::IsWindowEnabled(scan->Hwnd()));
        EXPECT_FALSE(::IsWindowVisible(stop->Hwnd()));
        if (c.tabDuringTheJob) {
            EXPECT_EQ(::GetFocus(), during) << "the user's choice stays";
        } else {
            EXPECT_EQ(::GetFocus(), scan->Hwnd()) << "back on the button when the job ends";
            Tab();
            EXPECT_EQ(::GetFocus(), clean->Hwnd()) << "and Tab goes on from there";
        }
        EXPECT_TRUE(OnAUsableControl());
        window->Destroy();
    }
    EXPECT_TRUE(UiErrors().empty());
}

// Stop pressed by keyboard disables itself while the job stops: the focus goes on to the page's
// first usable control, and back to the job's button when the job has ended.
TEST_F(WindowKeyboardFocus, StopPressedByKeyboardLeavesTheFocusUsableAndTheJobsButtonGetsItBack) {
    GatedJob job;
    ButtonNode* scan = nullptr;
    auto scanNode = MakeButton(L"Scan", scan, [&] { Fire(job.Run()); });
    job.bar.DisableWhileBusy(scan);
    auto filter = std::make_unique<EditNode>(L"Filter");
    EditNode* edit = filter.get();
    auto window = Open(Kit::V(10, std::move(filter), std::move(scanNode), job.bar.Row()), 560, 260);
    ButtonNode* stop = window->Content().Root()->FindAs<ButtonNode>(L"operation.stop");
    ::SetFocus(scan->Hwnd());
    PressSpace();
    ASSERT_TRUE(PumpUntil([&] { return job.started.load(); }));
    ASSERT_EQ(::GetFocus(), stop->Hwnd());
    PressSpace();  // Stop
    EXPECT_FALSE(::IsWindowEnabled(stop->Hwnd())) << "stopping";
    EXPECT_EQ(::GetFocus(), edit->Hwnd());
    Tab();
    EXPECT_EQ(::GetFocus(), edit->Hwnd()) << "the only usable control while the job stops";
    job.gate = true;
    ASSERT_TRUE(PumpUntil([&] { return !job.bar.Busy(); }));
    EXPECT_EQ(::GetFocus(), scan->Hwnd());
    EXPECT_TRUE(UiErrors().empty());
}

// Where the focus of a control goes when it is disabled, hidden or destroyed, by what lies
// around it: the preferred control when it can take it, else the first usable control of its
// page (a deck's), else of the window. Tab goes on from there.
TEST_F(WindowKeyboardFocus, AControlDisabledHiddenOrDestroyedHandsTheFocusToAUsableControl) {
    enum class Change { Disable, DisablePreferringAHiddenOne, Hide, HideItsPart, Destroy };
    for (const Change change : {Change::Disable, Change::DisablePreferringAHiddenOne, Change::Hide, Change::HideItsPart,
                                Change::Destroy}) {
        SCOPED_TRACE(static_cast<int>(change));
        ButtonNode *outside = nullptr, *first = nullptr, *going = nullptr, *last = nullptr, *hidden = nullptr;
        auto pagePart = Kit::V(6, MakeButton(L"Going", going), MakeButton(L"Hidden", hidden));
        Node* part = pagePart.get();
        hidden->SetVisible(false);
        auto page = std::shared_ptr<Node>(Kit::V(8, MakeButton(L"First", first), std::move(pagePart), MakeButton(L"Last", last)));
        auto deck = std::make_unique<DeckNode>();
        deck->Add(page);
        auto window = Open(Kit::V(8, MakeButton(L"Outside", outside), std::move(deck)), 420, 300);
        ::SetFocus(going->Hwnd());
        switch (change) {
            case Change::Disable: going->SetEnabled(false); break;
            case Change::DisablePreferringAHiddenOne: going->SetEnabled(false, hidden); break;
            case Change::Hide: going->SetVisible(false); break;
            case Change::HideItsPart: part->SetVisible(false); break;
            case Change::Destroy: part->ClearChildren(); break;
        }
        PumpPending();  // the layout that hides
        EXPECT_EQ(::GetFocus(), first->Hwnd()) << "the page's first usable control, not the window's";
        Tab();
        EXPECT_TRUE(OnAUsableControl());
        EXPECT_NE(::GetFocus(), first->Hwnd()) << "Tab goes on";
        window->Destroy();
    }
    EXPECT_TRUE(UiErrors().empty());
}

// A deck's page shown in place of the one with the focus takes the focus; a replaced tree
// gives it to the new tree.
TEST_F(WindowKeyboardFocus, APageSwitchAndAReplacedTreeGiveTheFocusToTheNewContent) {
    ButtonNode *a = nullptr, *b = nullptr, *outside = nullptr;
    auto deck = std::make_unique<DeckNode>();
    deck->Add(std::shared_ptr<Node>(Kit::V(8, MakeButton(L"On page A", a))));
    deck->Add(std::shared_ptr<Node>(Kit::V(8, Kit::Text(L"Page B", 13, 400, Key::Text, false), MakeButton(L"On page B", b))));
    DeckNode* d = deck.get();
    auto window = Open(Kit::V(8, MakeButton(L"Outside", outside), std::move(deck)), 420, 300);
    ::SetFocus(a->Hwnd());
    d->Show(1);
    PumpPending();  // the layout that shows page B
    EXPECT_EQ(::GetFocus(), b->Hwnd());

    ButtonNode* fresh = nullptr;
    window->Content().SetRoot(Kit::V(8, MakeButton(L"Fresh", fresh)));
    EXPECT_EQ(::GetFocus(), fresh->Hwnd());
    EXPECT_TRUE(UiErrors().empty());
}

// The window gets the focus back where it was only when that control can still hold it: a
// control hidden, disabled or destroyed while another window was in front is replaced by the
// nearest usable one.
TEST_F(WindowKeyboardFocus, AWindowComingBackToTheFrontNeverRestoresTheFocusToAControlThatCannotHoldIt) {
    enum class Change { None, Disable, Hide, Destroy };
    for (const Change change : {Change::None, Change::Disable, Change::Hide, Change::Destroy}) {
        SCOPED_TRACE(static_cast<int>(change));
        ButtonNode *first = nullptr, *saved = nullptr, *elsewhere = nullptr;
        auto holder = Kit::V(6, MakeButton(L"Saved", saved));
        Node* part = holder.get();
        auto window = Open(Kit::V(8, MakeButton(L"First", first), std::move(holder)), 420, 200);
        auto other = Open(Kit::V(0, MakeButton(L"Elsewhere", elsewhere)), 300, 120);
        ::SetActiveWindow(window->Hwnd());
        ::SetFocus(saved->Hwnd());
        const HWND savedWindow = saved->Hwnd();
        ::SetActiveWindow(other->Hwnd());
        ASSERT_NE(::GetFocus(), savedWindow);
        switch (change) {
            case Change::None: break;
            case Change::Disable: saved->SetEnabled(false); break;
            case Change::Hide: part->SetVisible(false); break;
            case Change::Destroy: part->ClearChildren(); break;
        }
        PumpPending();
        ::SetActiveWindow(window->Hwnd());
        PumpPending();
        EXPECT_EQ(::GetFocus(), change == Change::None ? savedWindow : first->Hwnd());
        EXPECT_TRUE(OnAUsableControl());
        other->Destroy();
        window->Destroy();
    }
    EXPECT_TRUE(UiErrors().empty());
}

// What made the main window hang, in a window of the kit: a box from a button of one page
// (it stays enabled and keeps the window's saved focus), another page, a box from a button
// that disables itself while its box is up; then letters, Alt+letters and Tab. The focus
// never comes back to the hidden page, and the window answers.
TEST_F(WindowKeyboardFocus, KeysAfterABoxFromABusyButtonOnAnotherPageNeverHangTheWindow) {
    bool busy = false;
    ButtonNode *ask = nullptr, *scan = nullptr;
    std::shared_ptr<Window> window;
    const auto info = [&](const wchar_t* title) { return Kit::Info(window->Hwnd(), title, L"Press OK."); };
    auto asking = MakeButton(L"Restart", ask, [&] { Fire(info(L"First box")); });
    auto scanning = MakeButton(L"Scan", scan, [&] { Fire(Fixture::BoxWhileBusy(busy, scan, window->Hwnd(), L"Second box")); });
    auto deck = std::make_unique<DeckNode>();
    deck->Add(std::shared_ptr<Node>(Kit::V(8, Kit::Text(L"Page one", 13, 400, Key::Text, false), std::move(asking))));
    auto second = std::make_unique<EditNode>(L"Name");
    EditNode* name = second.get();
    deck->Add(std::shared_ptr<Node>(Kit::V(8, std::move(second), std::move(scanning))));
    DeckNode* d = deck.get();
    window = Open(std::move(deck), 420, 260);
    Fixture::UiWatchdog watchdog(window->Hwnd());
    ::SetFocus(ask->Hwnd());
    PressSpace();
    AnswerBox(L"First box", 0);
    EXPECT_EQ(::GetFocus(), ask->Hwnd());
    d->Show(1);
    PumpPending();
    ::SetFocus(scan->Hwnd());
    PressSpace();
    AnswerBox(L"Second box", 0);
    // The page's first usable control while the button is busy, the button once its job ended.
    EXPECT_TRUE(::GetFocus() == name->Hwnd() || (::GetFocus() == scan->Hwnd() && !busy));
    watchdog.Step("letters");
    for (const wchar_t c : std::wstring(L"restart")) Stroke(static_cast<UINT>(::towupper(c)), c);
    watchdog.Step("Alt+letters");
    for (const wchar_t c : std::wstring(L"rs")) Stroke(static_cast<UINT>(::towupper(c)), c, true);
    watchdog.Step("Tab");
    Tab();
    EXPECT_TRUE(OnAUsableControl());
    ASSERT_TRUE(PumpUntil([&] { return !busy; }));
    PumpPending();
    EXPECT_TRUE(OnAUsableControl());
    EXPECT_TRUE(::GetFocus() == name->Hwnd() || ::GetFocus() == scan->Hwnd()) << "on the page shown";
    EXPECT_TRUE(UiErrors().empty());
}

}  // namespace
}  // namespace Vantorel::Ui
