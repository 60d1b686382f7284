// The Installed programs page with 3,000 uninstall registrations (real keys in the prefix),
// against the inventory load of the same registrations in the same run:
// - the time from the list's change event to the first painted rows,
// - a full filter-and-sort pass for one typed search character (the page's whole reaction to
//   the keystroke, the list sorted by size), and the model's pass alone,
// - scrolling the list by a page (its scroll bar): the time to the repainted rows, and whether
//   any other window of the main window was left to repaint.
// Needs a display (VANTOREL_TEST_DISPLAY=1). Last line: ratio=<filter pass / inventory load>.
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <string>
#include <vector>

#include "../BenchSupport.h"
#include "../SyntheticPrograms.h"
#include "app/AppState.h"
#include "app/shell/MainWindow.h"
#include "core/uninstall/ProgramInventory.h"
#include "support/Pump.h"
#include "ui/controls/ComboNode.h"
#include "ui/controls/EditNode.h"
#include "ui/kit/BenchPage.h"
#include "ui/pages/programs/ProgramsPage.h"

using namespace Vantorel;
using namespace Vantorel::Bench;

namespace {

constexpr int kEntries = 3000;
constexpr int kRounds = 7;
const std::wstring kUninstall = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
const std::wstring kUninstall32 = L"SOFTWARE\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

void Type(Ui::ProgramsPage& page, const wchar_t* text) {
    ::SendMessageW(page.SearchBox().Hwnd(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

// Every window of the main window but the list whose picture is out of date.
int StaleWindowsBesidesTheList(HWND main, HWND list) {
    struct Scan {
        HWND list;
        int stale = 0;
    } scan{list};
    if (::GetUpdateRect(main, nullptr, FALSE)) ++scan.stale;
    ::EnumChildWindows(
        main,
        [](HWND child, LPARAM param) -> BOOL {
            auto& s = *reinterpret_cast<Scan*>(param);
            if (child != s.list && ::IsWindowVisible(child) && ::GetUpdateRect(child, nullptr, FALSE)) ++s.stale;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&scan));
    return scan.stale;
}

}  // namespace

int wmain() {
    try {
        if (!Fixture::StartBenchUi(L"programs")) return 2;
        for (int n = 0; n < kEntries; ++n) WriteEntry(HKEY_LOCAL_MACHINE, n % 4 == 3 ? kUninstall32 : kUninstall, n);

        // The inventory load of these registrations, as the program's list load runs it.
        const size_t listed = Core::ProgramInventory::Load(false, false).size();
        std::vector<double> loads;
        for (int round = 0; round < kRounds; ++round)
            loads.push_back(Timed([] { (void)Core::ProgramInventory::Load(false, false); }));

        // The change event reaches this handler first: it subscribed before the page did.
        double changed = 0;
        auto first = AppState::OnProgramsChanged([&] { changed = Seconds(); });
        auto window = MainWindow::Make();
        Ui::Task<> opened = window->Open();
        (void)Fixture::PumpUntil(opened, std::chrono::minutes(5));
        auto& page = *window->PageAs<Ui::ProgramsPage>(0);
        // And this one last: the page's own handler runs between the two.
        double handled = 0;
        auto last = AppState::OnProgramsChanged([&] { handled = Seconds(); });
        HWND list = page.List().Hwnd();
        // Later lists come from memory: the event, not the inventory, is what is timed.
        const Core::ProgramList fresh = Core::ProgramInventory::Load(false, false);
        AppState::Inventory = [&](bool, bool) {
            Core::ProgramList copy;
            for (const auto& entry : fresh) copy.push_back(std::make_shared<Core::ProgramEntry>(*entry));
            return copy;
        };
        std::vector<double> toRows, handler, typed, pass, scroll;
        int stale = 0;
        page.SortCombo().SetSelected(1);  // by size: the sort does real work
        for (int round = 0; round < kRounds; ++round) {
            Type(page, L"");
            Ui::Task<> reload = AppState::ReloadAsync();
            (void)Fixture::PumpUntil(reload, std::chrono::minutes(1));
            ::UpdateWindow(list);
            ::GdiFlush();
            toRows.push_back(Seconds() - changed);
            handler.push_back(handled - changed);

            typed.push_back(Timed([&] { Type(page, L"B"); }));
            pass.push_back(Timed([&] { page.Model().Apply(); }));
            ::RedrawWindow(window->Hwnd(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
            Fixture::PumpPending();
            const double scrolled = Timed([&] { ::SendMessageW(list, WM_VSCROLL, SB_PAGEDOWN, 0); });
            stale += StaleWindowsBesidesTheList(window->Hwnd(), list);
            scroll.push_back(scrolled + Timed([&] {
                                 ::UpdateWindow(list);
                                 ::GdiFlush();
                             }));
        }
        const double load = Median(loads), filter = Median(typed);
        wprintf(L"entries=%d listed=%zu shown=%zu rounds=%d\n", kEntries, listed, page.Model().Count(), kRounds);
        wprintf(L"inventory load median=%ls\n", Ms(load).c_str());
        wprintf(L"change event to first painted rows median=%ls (the page's handler %ls)\n", Ms(Median(toRows)).c_str(),
                Ms(Median(handler)).c_str());
        wprintf(L"typed character (filter, size sort, view) median=%ls\n", Ms(filter).c_str());
        wprintf(L"model pass alone median=%ls\n", Ms(Median(pass)).c_str());
        wprintf(L"scroll by a page median=%ls, windows to repaint besides the list=%d\n", Ms(Median(scroll)).c_str(),
                stale);
        wprintf(L"ratio=%ls\n", Core::Invariant::Fixed(filter / load, 3).c_str());
        AppState::Inventory = nullptr;
        window->Destroy();
        Fixture::PumpPending();
        return 0;
    } catch (const std::exception& e) {
        fprintf(stderr, "programs benchmark failed: %s\n", e.what());
        return 1;
    }
}
