// The main window with its real pages as a screen reader meets it: every page and every inner
// body it lands in is named, the focus events name only the control that holds the focus (as
// the window opens, as a box closes, while a job's Stop button comes and goes, while the
// wizard is open over the window), the status line is told once per burst of log lines, and a
// page that is not on screen says nothing.
#include <gtest/gtest.h>

#include <oleacc.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/MainWindowFixture.h"
#include "app/shell/MainWindow.h"
#include "core/base/AppLog.h"
#include "core/support/Text.h"
#include "support/Fixtures.h"
#include "support/HeldWorkers.h"
#include "ui/NodeSearch.h"
#include "ui/controls/AccessibleProbe.h"
#include "ui/controls/ButtonNode.h"
#include "ui/controls/CheckNode.h"
#include "ui/controls/EditNode.h"
#include "ui/hosts/TabStripNode.h"
#include "ui/kit/KitFixture.h"
#include "ui/pages/PageTable.h"
#include "ui/pages/wizard/UninstallWizard.h"
#include "ui/runtime/Dispatcher.h"
#include "ui/tools/optimizer/OptimizerPage.h"
#include "ui/windows/MessageLoop.h"

namespace Vantorel {
namespace {

using Fixture::PumpPending;
using Fixture::PumpUntil;

void ClickWithPointer(HWND control) {
    ::SendMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
    ::SendMessageW(control, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
}

std::string Faults(const Fixture::FocusEventAudit& audit) {
    std::string all;
    for (const std::string& fault : audit.Faults()) all += "\n  " + fault;
    return all;
}

class ShellMainWindowScreenReader : public Fixture::MainWindowFixture {
protected:
    template <class T>
    T& OnPage(int page, std::wstring_view id) {
        return Fixture::ById<T>(window_->Page(page).View().get(), id);
    }
    void GoTo(int page) {
        window_->Navigate(page);
        Fixture::PumpUntilWorkersIdle();
        PumpPending();
    }
    // The surfaces on screen (client objects of our own surfaces) that a screen reader finds
    // without a name.
    std::vector<std::string> UnnamedSurfaces() const {
        std::vector<std::string> unnamed;
        for (const Fixture::SpokenWindow& w : Fixture::WalkAccessibleTree(window_->Hwnd())) {
            if (w.window == window_->Hwnd() || !Ui::Surface::FromHwnd(w.window)) continue;
            if (w.name.empty() || w.name == L"(none)") {
                std::wstring first;
                for (const Fixture::SpokenChild& c : w.children)
                    if (!c.name.empty() && c.name != L"(none)") {
                        first = c.name;
                        break;
                    }
                unnamed.push_back("a surface reading first \"" + Core::Text::ToUtf8(first) + "\"");
            }
        }
        return unnamed;
    }
};

// Wherever the focus lands, a screen reader can say where it is: the window's own content, each
// page and each inner body (a scroll viewer, an optimizer tab) is named.
TEST_F(ShellMainWindowScreenReader, EveryPageAndEveryBodyInsideItIsNamed) {
    OpenMain();
    for (int page = 0; page < PageCount; ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        GoTo(page);
        std::vector<Ui::TabStripNode*> strips = Fixture::All<Ui::TabStripNode>(window_->Page(page).View().get());
        if (page != PageIndex::WindowsOptimizer) strips.clear();
        const int tabs = strips.empty() ? 1 : strips.front()->Count();
        for (int tab = 0; tab < tabs; ++tab) {
            if (!strips.empty()) {
                strips.front()->Select(tab);
                PumpPending();
            }
            for (const std::string& unnamed : UnnamedSurfaces()) ADD_FAILURE() << "tab " << tab << ": " << unnamed;
        }
    }
    const Fixture::SpokenWindow root = Fixture::Speak(window_->Content().Hwnd());
    EXPECT_EQ(root.name, L"Vantorel " + std::wstring(MainWindow::Version) + L" (x64)");
    EXPECT_TRUE(UiErrors().empty());
}

// Focus events name the control that holds the focus at that moment: not the window while a
// control of it is about to take the focus, not a Stop button already gone, not a control of
// the window behind the open wizard.
TEST_F(ShellMainWindowScreenReader, FocusEventsNameOnlyTheControlThatHoldsTheFocus) {
    Fixture::FocusEventAudit audit;
    ASSERT_TRUE(audit.Hooked());
    MainWindow& w = OpenMain();
    EXPECT_TRUE(audit.Faults().empty()) << "opening:" << Faults(audit);

    audit.Clear();
    GoTo(PageIndex::Settings);
    Ui::CheckNode& box = *Fixture::All<Ui::CheckNode>(window_->Page(PageIndex::Settings).View().get()).front();
    ::SetFocus(box.Hwnd());
    Fire(Ui::Kit::Info(w.Hwnd(), L"A box", L"Press OK."));
    AnswerBox(L"A box", 0);
    EXPECT_EQ(::GetFocus(), box.Hwnd());
    EXPECT_TRUE(audit.Faults().empty()) << "a box opened and closed:" << Faults(audit);

    // A busy press: the Stop button takes the focus while the job runs, and gives it back.
    audit.Clear();
    GoTo(PageIndex::WindowsOptimizer);
    auto* optimizer = w.PageAs<Ui::OptimizerPage>(PageIndex::WindowsOptimizer);
    ASSERT_NE(optimizer, nullptr);
    Ui::ButtonNode& scan = Fixture::ById<Ui::ButtonNode>(optimizer->TabView(0), L"cleanup.scan");
    ASSERT_TRUE(PumpUntil([&] { return ::IsWindowEnabled(scan.Hwnd()) != FALSE; }));
    ClickWithPointer(scan.Hwnd());
    Fixture::PumpUntilWorkersIdle();
    ASSERT_TRUE(PumpUntil([&] { return ::IsWindowEnabled(scan.Hwnd()) != FALSE; }));
    PumpPending();
    EXPECT_EQ(::GetFocus(), scan.Hwnd());
    EXPECT_TRUE(audit.Faults().empty()) << "Scan sizes:" << Faults(audit);

    // The disk scan of a small folder: its Stop comes and goes within a moment.
    audit.Clear();
    GoTo(PageIndex::DiskUsage);
    Fixture::TempFolder folder;
    folder.Write(L"a\\b.txt");
    OnPage<Ui::EditNode>(PageIndex::DiskUsage, L"disk.path").SetText(folder.Path());
    Ui::ButtonNode& diskScan = OnPage<Ui::ButtonNode>(PageIndex::DiskUsage, L"disk.scan");
    ClickWithPointer(diskScan.Hwnd());
    Fixture::PumpUntilWorkersIdle();
    ASSERT_TRUE(PumpUntil([&] { return ::IsWindowEnabled(diskScan.Hwnd()) != FALSE; }));
    PumpPending();
    EXPECT_TRUE(audit.Faults().empty()) << "the disk scan:" << Faults(audit);

    // The wizard over the window: the window behind says nothing while it is open, and the
    // focus comes back to the button that opened it.
    audit.Clear();
    GoTo(PageIndex::ForcedUninstall);
    OnPage<Ui::EditNode>(PageIndex::ForcedUninstall, L"forced.name").SetText(L"Vantorel Nothing Such Reader");
    Ui::ButtonNode& forced = OnPage<Ui::ButtonNode>(PageIndex::ForcedUninstall, L"forced.scan");
    std::shared_ptr<Ui::UninstallWizard> wizard;
    Ui::UninstallWizard::OpenedHook = [&](const std::shared_ptr<Ui::UninstallWizard>& opened) { wizard = opened; };
    ClickWithPointer(forced.Hwnd());
    ASSERT_TRUE(PumpUntil([&] { return wizard != nullptr; }));
    Ui::UninstallWizard::OpenedHook = nullptr;
    PumpPending();
    ClickWithPointer(Fixture::ById<Ui::ButtonNode>(wizard->Content().Root(), L"wizard.start").Hwnd());
    ASSERT_TRUE(PumpUntil([&] {
        return wizard->Stage() == Ui::WizardStage::Review || wizard->Stage() == Ui::WizardStage::Result;
    }));
    PumpPending();
    wizard->Destroy();
    wizard.reset();
    ASSERT_TRUE(PumpUntil([&] { return ::IsWindowEnabled(forced.Hwnd()) != FALSE; }));
    PumpPending();
    EXPECT_EQ(::GetFocus(), forced.Hwnd());
    EXPECT_TRUE(audit.Faults().empty()) << "the wizard:" << Faults(audit);
    EXPECT_TRUE(UiErrors().empty());
}

// Runs the thread's messages one at a time until `done` holds after one of them: the test
// decides what is still queued when a message runs.
bool StepUntil(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + Fixture::Patience();
    while (std::chrono::steady_clock::now() < end) {
        MSG message{};
        if (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            Ui::ProcessMessage(message);
            if (done()) return true;
        } else {
            ::MsgWaitForMultipleObjectsEx(0, nullptr, 5, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        }
    }
    ADD_FAILURE() << "waited in vain";
    return false;
}

// Log lines of one burst (a worker writing them faster than the window shows them) are told
// once, the newest: never each line as the window catches up with the next.
TEST_F(ShellMainWindowScreenReader, TheStatusLineIsToldOncePerBurstOfLogLines) {
    MainWindow& w = OpenMain();
    const Ui::TextNode& status = Fixture::ById<Ui::TextNode>(w.Content().Root(), L"shell.status");
    Fixture::WinEventLog events;
    ASSERT_TRUE(events.Hooked());
    const auto write = [](int line) {
        std::thread writer([line] { Core::AppLog::Write(L"Burst line " + std::to_wstring(line)); });
        writer.join();
    };
    // Each line comes back to the window while what the one before changed is still to be
    // told: the telling finds the next line already queued behind it.
    write(1);
    ASSERT_TRUE(StepUntil([&] { return status.Text() == L"Burst line 1"; }));
    for (int line = 2; line <= 5; ++line) {
        write(line);
        ASSERT_TRUE(StepUntil([&] { return status.Text() == L"Burst line " + std::to_wstring(line); }));
    }
    ASSERT_TRUE(PumpUntil([&] { return events.Count(EVENT_OBJECT_NAMECHANGE, w.Content().Hwnd(), status.AccessibleId()) > 0; }));
    PumpPending();
    EXPECT_EQ(events.Count(EVENT_OBJECT_NAMECHANGE, w.Content().Hwnd(), status.AccessibleId()), 1u);
    std::vector<std::wstring> heard = events.Heard(EVENT_OBJECT_NAMECHANGE);
    std::erase_if(heard, [](const std::wstring& name) { return !name.starts_with(L"Burst line"); });
    EXPECT_EQ(heard, std::vector<std::wstring>{L"Burst line 5"});
    EXPECT_TRUE(UiErrors().empty());
}

// A settings change reloads the program list, which every page that shows programs hears; a
// page that is not on screen changes without telling screen readers anything.
TEST_F(ShellMainWindowScreenReader, APageOffScreenSaysNothingWhenASettingReloadsTheList) {
    MainWindow& w = OpenMain();
    GoTo(PageIndex::BundledApps);  // its cards have their window
    GoTo(PageIndex::Settings);
    Fixture::WinEventLog events;
    ASSERT_TRUE(events.Hooked());
    const int before = loads_;
    std::vector<Ui::CheckNode*> boxes = Fixture::All<Ui::CheckNode>(window_->Page(PageIndex::Settings).View().get());
    ASSERT_GE(boxes.size(), 3u);
    ClickWithPointer(boxes[2]->Hwnd());  // "Show system components"
    ASSERT_TRUE(PumpUntil([&] { return loads_ > before; }));
    Fixture::PumpUntilWorkersIdle();
    PumpPending();
    ClickWithPointer(boxes[2]->Hwnd());  // and back
    Fixture::PumpUntilWorkersIdle();
    PumpPending();
    for (const DWORD kind : {EVENT_OBJECT_REORDER, EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_STATECHANGE, EVENT_SYSTEM_ALERT})
        for (const auto& e : events.Of(kind))
            EXPECT_TRUE(::IsWindowVisible(e.window)) << "event " << kind << " from " << Fixture::FocusEventAudit::Describe(e.window);
    (void)w;
    EXPECT_TRUE(UiErrors().empty());
}

}  // namespace
}  // namespace Vantorel
