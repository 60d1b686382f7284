// The keyboard focus in the program's main window with its real pages, under a watchdog: a
// modal box opened from a button of one page, another page, a box from a button that
// disables itself, then typed letters, Alt+letters and Tab. The focus never comes back to a
// control of a hidden page (the dialog manager's search for a mnemonic walks only visible
// windows and never found its way back: the window hung for good), and a button that
// disabled itself gets the focus back when its job ends.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/MainWindowFixture.h"
#include "app/shell/MainWindow.h"
#include "support/HeldWorkers.h"
#include "support/UiWatchdog.h"
#include "ui/NodeSearch.h"
#include "ui/controls/ButtonNode.h"
#include "ui/controls/EditNode.h"
#include "ui/controls/SidebarEntryNode.h"
#include "ui/kit/KitFixture.h"
#include "ui/pages/PageTable.h"
#include "ui/windows/FocusChecks.h"

namespace Vantorel {
namespace {

using namespace std::chrono_literals;
using Fixture::OnAUsableControl;
using Fixture::PumpPending;
using Fixture::PumpUntil;

// The pages in the side bar's order.
std::vector<int> SidebarOrder() {
    std::vector<int> order;
    for (const SidebarGroup& group : SidebarGroups()) order.insert(order.end(), group.pages.begin(), group.pages.end());
    return order;
}

class ShellMainWindowFocus : public Fixture::MainWindowFixture {
protected:
    // Goes to a page as the user does: a click on its side-bar entry.
    void GoTo(int page) {
        ClickWithPointer(window_->Entry(page).Hwnd());
        ASSERT_EQ(window_->CurrentPage(), page);
        // The layout that shows it, and the load that showing it starts: a load that ends later
        // would enable or disable the page's controls under the test's steps.
        Fixture::PumpUntilWorkersIdle();
    }
    // The box closed with the pointer, as the user does, when it has shown.
    static void Answer(const std::wstring& boxTitle, int answer) {
        AnswerBox(boxTitle, answer);
        PumpPending();
    }
    template <class T>
    T& OnPage(int page, std::wstring_view id) {
        return Fixture::ById<T>(window_->Page(page).View().get(), id);
    }
    // The last control of a page that a user can reach now (shown and enabled).
    Ui::ControlNode* LastUsableControl(int page) {
        Ui::ControlNode* last = nullptr;
        for (Ui::ControlNode* control : Fixture::All<Ui::ControlNode>(window_->Page(page).View().get())) {
            const HWND w = control->Hwnd();
            if (w && ::IsWindowVisible(w) && ::IsWindowEnabled(w) && (::GetWindowLongW(w, GWL_STYLE) & WS_TABSTOP))
                last = control;
        }
        return last;
    }
    // Letters, Alt+letters and Tab, each with the window answering; the focus stays usable.
    void TypeKeys(Fixture::UiWatchdog& watchdog, const std::string& where) {
        watchdog.Step(where + ": letters");
        for (const wchar_t c : std::wstring(L"restart")) Stroke(static_cast<UINT>(::towupper(c)), c);
        PumpPending();
        EXPECT_TRUE(OnAUsableControl());
        watchdog.Step(where + ": Alt+letters");
        for (const wchar_t c : std::wstring(L"rsf")) Stroke(static_cast<UINT>(::towupper(c)), c, true);
        PumpPending();
        EXPECT_TRUE(OnAUsableControl());
        watchdog.Step(where + ": Tab");
        const HWND before = ::GetFocus();
        Stroke(VK_TAB);
        PumpPending();
        EXPECT_TRUE(OnAUsableControl());
        EXPECT_NE(::GetFocus(), before) << "Tab moves on (a log box holds no one)";
    }
};

// What hung the window: a box from a button that stays enabled ("Restart in Safe Mode" on
// Bundled apps, "Scan causes" with a wrong path on Stubborn files), then on Forced uninstall
// "Scan for leftovers" with empty boxes, its information box closed with the pointer, keys.
TEST_F(ShellMainWindowFocus, KeysAfterABoxFromABusyButtonNeverHangTheWindow) {
    MainWindow& w = OpenMain();
    Fixture::UiWatchdog watchdog(w.Hwnd());
    struct FirstBox {
        int page;
        const wchar_t* button;
        const wchar_t* title;
        int answer;
    };
    for (const FirstBox first : {FirstBox{PageIndex::BundledApps, L"bundled.safeMode", L"Restart in Safe Mode", 1},
                                 FirstBox{PageIndex::StubbornFiles, L"stubborn.scan", L"Invalid path", 0}}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(first.button)));
        GoTo(first.page);
        if (first.page == PageIndex::StubbornFiles)
            ::SetWindowTextW(OnPage<Ui::EditNode>(first.page, L"stubborn.path").Hwnd(), L"not a path");
        Ui::ButtonNode& opener = OnPage<Ui::ButtonNode>(first.page, first.button);
        ClickWithPointer(opener.Hwnd());
        Answer(first.title, first.answer);
        EXPECT_EQ(::GetFocus(), opener.Hwnd());

        GoTo(PageIndex::ForcedUninstall);
        Ui::ButtonNode& scan = OnPage<Ui::ButtonNode>(PageIndex::ForcedUninstall, L"forced.scan");
        ClickWithPointer(scan.Hwnd());
        Answer(L"Forced uninstall", 0);
        EXPECT_NE(::GetFocus(), opener.Hwnd()) << "never back on the hidden page";
        TypeKeys(watchdog, "Forced uninstall");
        // The focus on the page (a Tab away from where it waited); the scan's own button has it
        // again once the scan ended, when it was still waiting where the button sent it.
        EXPECT_TRUE(PumpUntil([&] { return ::IsWindowEnabled(scan.Hwnd()) != FALSE; }));
        EXPECT_TRUE(OnAUsableControl());
    }
    EXPECT_TRUE(UiErrors().empty());
}

// The same on every page of the window, as the page of the first box and as the page of the
// busy button: the focus on one of the page's controls while a box is up, the next page in
// the side bar's order, one of its controls disabled by its job while its box is up, keys.
TEST_F(ShellMainWindowFocus, OnEveryPageKeysAfterABoxFromABusyControlNeverHangTheWindow) {
    MainWindow& w = OpenMain();
    Fixture::UiWatchdog watchdog(w.Hwnd());
    const std::vector<int> order = SidebarOrder();
    ASSERT_EQ(order.size(), static_cast<size_t>(PageCount));
    for (size_t i = 0; i < order.size(); ++i) {
        const int first = order[i], second = order[(i + 1) % order.size()];
        const std::string where = "pages " + std::to_string(first) + " then " + std::to_string(second);
        SCOPED_TRACE(where);
        watchdog.Step(where);
        GoTo(first);
        Ui::ControlNode* kept = LastUsableControl(first);
        ASSERT_NE(kept, nullptr) << "every page has a control";
        ::SetFocus(kept->Hwnd());
        Fire(Ui::Kit::Info(w.Hwnd(), L"First box", L"Press OK."));
        Answer(L"First box", 0);
        EXPECT_EQ(::GetFocus(), kept->Hwnd());

        GoTo(second);
        Ui::ControlNode* busyControl = LastUsableControl(second);
        ASSERT_NE(busyControl, nullptr);
        ::SetFocus(busyControl->Hwnd());
        bool busy = false;
        Fire(Fixture::BoxWhileBusy(busy, busyControl, w.Hwnd(), L"Second box"));
        Answer(L"Second box", 0);
        EXPECT_NE(::GetFocus(), kept->Hwnd()) << "never back on the hidden page";
        EXPECT_TRUE(OnAUsableControl());
        TypeKeys(watchdog, where);
        ASSERT_TRUE(PumpUntil([&] { return !busy; }));
        EXPECT_TRUE(OnAUsableControl());
    }
    EXPECT_TRUE(UiErrors().empty());
}

}  // namespace
}  // namespace Vantorel
