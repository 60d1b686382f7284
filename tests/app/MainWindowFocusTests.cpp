// The keyboard focus in the program's main window with its real pages, under a watchdog: a
// modal box opened from a button of one page, another page, a box from a button that
// disables itself, then typed keys. The focus never comes back to a control of a hidden page
// (the dialog manager's search for a mnemonic walks only visible windows and never found its
// way back: the window hung for good).
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "app/AppState.h"
#include "app/L.h"
#include "app/Program.h"
#include "app/shell/MainWindow.h"
#include "core/base/Settings.h"
#include "support/UiWatchdog.h"
#include "ui/controls/ButtonNode.h"
#include "ui/controls/SidebarEntryNode.h"
#include "ui/hosts/Surface.h"
#include "ui/kit/KitFixture.h"
#include "ui/pages/PageTable.h"
#include "ui/windows/MessageLoop.h"

namespace Vantorel {
namespace {

using namespace std::chrono_literals;
using Fixture::PumpFor;
using Fixture::PumpPending;
using Fixture::PumpUntil;

// The open box of the kit with this title, and its button `index`.
HWND BoxTitled(const std::wstring& title) { return ::FindWindowW(L"Vantorel.Window", title.c_str()); }
Ui::ButtonNode* BoxButton(HWND box, int index) {
    Ui::Surface* surface = Ui::Surface::FromHwnd(::GetWindow(box, GW_CHILD));
    return surface ? surface->Root()->FindAs<Ui::ButtonNode>(L"ask.button" + std::to_wstring(index)) : nullptr;
}

// A click as the pointer gives it: the control takes the focus, then acts.
void ClickWithPointer(HWND control) {
    ::SendMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
    ::SendMessageW(control, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
    PumpPending();
}

class ShellMainWindowFocus : public Fixture::KitWindowFixture {
protected:
    void SetUp() override {
        KitWindowFixture::SetUp();
        L::Vi = false;
        Core::Settings::IsVietnamese = false;
        Program::SafeModeRestored = false;
        AppState::Inventory = [](bool, bool) { return Core::ProgramList{}; };
    }
    void TearDown() override {
        if (window_) window_->Destroy();
        window_.reset();
        PumpFor(20ms);
        AppState::Inventory = nullptr;
        KitWindowFixture::TearDown();
    }
    MainWindow& OpenMain() {
        window_ = MainWindow::Make();
        Ui::Task<> opened = window_->Open();
        PumpUntil(opened);
        PumpFor(30ms);
        return *window_;
    }
    // Goes to a page as the user does: a click on its side-bar entry.
    void GoTo(int page) {
        ClickWithPointer(window_->Entry(page).Hwnd());
        ASSERT_EQ(window_->CurrentPage(), page);
        PumpFor(30ms);
    }
    // Presses a page's button with the pointer and waits for the box it opens; then closes the
    // box with the pointer on its button `answer`.
    void PressAndAnswer(Ui::ButtonNode& button, const std::wstring& boxTitle, int answer) {
        ClickWithPointer(button.Hwnd());
        ASSERT_TRUE(PumpUntil([&] { return BoxTitled(boxTitle) != nullptr; }));
        HWND box = BoxTitled(boxTitle);
        Ui::ButtonNode* close = BoxButton(box, answer);
        ASSERT_NE(close, nullptr);
        PumpFor(30ms);
        ClickWithPointer(close->Hwnd());
        ASSERT_TRUE(PumpUntil([&] { return !::IsWindow(box); }));
        PumpFor(30ms);
    }
    template <class T>
    T& OnPage(int page, std::wstring_view id) {
        T* node = window_->Page(page).View()->FindAs<T>(id);
        if (!node) throw std::runtime_error("no such node");
        return *node;
    }
    std::shared_ptr<MainWindow> window_;
};

TEST_F(ShellMainWindowFocus, KeysAfterABoxFromABusyButtonNeverHangTheWindow) {
    MainWindow& w = OpenMain();
    Fixture::UiWatchdog watchdog(w.Hwnd());
    GoTo(PageIndex::BundledApps);
    PressAndAnswer(OnPage<Ui::ButtonNode>(PageIndex::BundledApps, L"bundled.safeMode"), L"Restart in Safe Mode", 1);
    GoTo(PageIndex::ForcedUninstall);
    PressAndAnswer(OnPage<Ui::ButtonNode>(PageIndex::ForcedUninstall, L"forced.scan"), L"Forced uninstall", 0);
    watchdog.Step("letters");
    for (wchar_t c : std::wstring(L"restart")) Stroke(static_cast<UINT>(::towupper(c)), c);
    watchdog.Step("Alt+letters");
    for (wchar_t c : std::wstring(L"rsf")) Stroke(static_cast<UINT>(::towupper(c)), c, true);
    watchdog.Step("Tab");
    Stroke(VK_TAB);
    PumpPending();
    EXPECT_TRUE(UiErrors().empty());
}

}  // namespace
}  // namespace Vantorel
