// The product's main job, done as a user does it, on a private display: real programs are
// installed in the test prefix (an NSIS program whose uninstaller leaves its data folder, its
// settings key, its startup value and its shortcut; a Windows Installer product whose program
// wrote files and settings of its own; and a neighbour from the same publisher that stays).
// The real main window opens; both programs are ticked on the Installed programs page and
// uninstalled silently; both uninstallers run for real; the review list shows what they left,
// the certain items ticked and nothing of the neighbour; the leftovers are deleted. Then the
// disk and the registry are checked, the backup, and the reloaded program list.
// Everything is driven through the windows' own input (clicks, keys, button presses).
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/AppState.h"
#include "app/L.h"
#include "app/shell/MainWindow.h"
#include "core/base/AppPaths.h"
#include "core/base/PathUtil.h"
#include "core/processes/Processes.h"
#include "core/registry/Reg.h"
#include "core/base/Settings.h"
#include "core/support/Text.h"
#include "core/uninstall/Leftover.h"
#include "support/Fixtures.h"
#include "support/Pump.h"
#include "ui/controls/ButtonNode.h"
#include "ui/controls/CheckNode.h"
#include "ui/controls/VirtualListNode.h"
#include "ui/hosts/Surface.h"
#include "ui/NodeSearch.h"
#include "ui/Screenshot.h"
#include "ui/graphics/AppTheme.h"
#include "ui/kit/KitFixture.h"
#include "ui/layout/Visuals.h"
#include "ui/pages/review/LeftoverView.h"

namespace Vantorel {
namespace {

using namespace std::chrono_literals;
using Core::LeftoverKind;
using Core::PathUtil;
using Core::RegHive;
using Core::RegLoc;
using Fixture::PumpFor;
using Fixture::PumpUntil;

constexpr const wchar_t* JourneyName = L"Vantorel Journey Nsis";
constexpr const wchar_t* MsiName = L"Vantorel Leftover Msi";
constexpr const wchar_t* NeighbourName = L"Vantorel Neighbour";
const auto RunLimit = 2 * Fixture::Patience();  // two real uninstallers and a scan

// ---- the machine ----

std::wstring Sid() { return Core::Reg::CurrentSid().value_or(std::wstring()); }
RegLoc Machine(std::wstring_view path) { return RegLoc(RegHive::LocalMachine, path); }
RegLoc User(std::wstring_view path) { return RegLoc(RegHive::Users, Sid() + L"\\" + std::wstring(path)); }
RegLoc RunKey() { return Machine(L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run"); }
std::wstring ProgramFiles(std::wstring_view folder) { return PathUtil::Combine(PathUtil::ProgramFiles(), folder); }
std::wstring StartMenu(std::wstring_view link) {
    return PathUtil::ProgramData() + L"\\Microsoft\\Windows\\Start Menu\\Programs\\" + std::wstring(link);
}

bool ValueExists(const RegLoc& key, const wchar_t* name) {
    Core::UniqueKey open = key.Open();
    return open && ::RegQueryValueExW(open.get(), name, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

void Install(const std::wstring& program, const std::wstring& arguments) {
    const auto result = Core::Processes::Run(program, arguments, Fixture::PatienceMs(), false);
    ASSERT_EQ(result.ExitCode, 0) << Core::Text::ToUtf8(program) << "\n" << Core::Text::ToUtf8(result.Output);
}

// ---- the windows ----

using Fixture::All;
using Fixture::HasText;
using Fixture::Texts;

Ui::ButtonNode* Button(Ui::Node* root, std::wstring_view text) { return Fixture::ButtonLabelled(root, text); }
Ui::CheckNode* Check(Ui::Node* root, std::wstring_view text) { return Fixture::CheckLabelled(root, text); }

// A press as the user makes it: the button's own window gets the click.
void Click(Ui::ButtonNode* button) {
    ASSERT_TRUE(button);
    ASSERT_TRUE(::IsWindowEnabled(button->Hwnd()));
    ::SendMessageW(button->Hwnd(), BM_CLICK, 0, 0);
}

void SetBox(Ui::CheckNode* box, bool on) {
    ASSERT_TRUE(box);
    if (box->Checked() != on) ::SendMessageW(box->Hwnd(), BM_CLICK, 0, 0);
    EXPECT_EQ(box->Checked(), on);
}

// The modal window the main window owns (the wizard), once it is shown.
HWND OwnedWindow(HWND owner) {
    struct Search {
        HWND owner, found;
    } search{owner, nullptr};
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND w, LPARAM p) -> BOOL {
            auto* s = reinterpret_cast<Search*>(p);
            if (::GetWindow(w, GW_OWNER) == s->owner && ::IsWindowVisible(w)) {
                s->found = w;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The tree of a top-level window: its content surface is its first child window.
Ui::Node* Tree(HWND window) {
    for (HWND child = window ? ::GetWindow(window, GW_CHILD) : nullptr; child; child = ::GetWindow(child, GW_HWNDNEXT))
        if (Ui::Surface* surface = Ui::Surface::FromHwnd(child)) return surface->Root();
    return nullptr;
}

// The row of the list whose text holds the name; -1 when none.
int RowOf(const Ui::VirtualListNode& list, std::wstring_view name) {
    for (int row = 0; row < list.Count(); ++row)
        if (list.rowText && list.rowText(row).find(name) != std::wstring::npos) return row;
    return -1;
}

// A click in the row's tick column, as the mouse gives it.
void TickRow(Ui::VirtualListNode& list, int row) {
    ASSERT_GE(row, 0);
    list.EnsureVisible(row);
    RECT r{};
    ASSERT_TRUE(ListView_GetItemRect(list.Hwnd(), row, &r, LVIR_BOUNDS));
    ASSERT_GT(list.checkColumn, 12);  // the list ticks on clicks this far from its left edge
    const LPARAM at = MAKELPARAM(10, (r.top + r.bottom) / 2);
    ::SendMessageW(list.Hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::SendMessageW(list.Hwnd(), WM_LBUTTONUP, 0, at);
}

// Pictures of a wizard step in both themes, for a person to look at
// (artifacts\ui\wizard\<step>-<theme>.png); the theme is dark again afterwards.
void Shoot(HWND wizard, const wchar_t* step) {
    for (const bool dark : {false, true}) {
        Ui::AppTheme::SetDark(dark);
        Fixture::PumpPending();
        const std::wstring file =
            Fixture::ArtifactsFolder() + L"\\wizard\\" + step + (dark ? L"-dark" : L"-light") + L".png";
        EXPECT_TRUE(Fixture::ScreenPixels(wizard).SavePng(file)) << Core::Text::ToUtf8(file);
    }
}

class UninstallJourney : public Fixture::KitWindowFixture {
protected:
    static void SetUpTestSuite() {
        Install(Fixture::BuiltFixture(L"leaving-nsis.exe"), L"/S");
        Install(PathUtil::Combine(PathUtil::System32(), L"msiexec.exe"),
                L"/i \"" + Fixture::BuiltFixture(L"leftovers-msi-machine.msi") + L"\" /qn");
        Install(Fixture::BuiltFixture(L"neighbour-nsis.exe"), L"/S");
        // What the Windows Installer program wrote while it ran; its package knows nothing of it.
        Fixture::WriteBytes(ProgramFiles(L"VantorelLeftoverMsi") + L"\\settings.ini", "[ui]\r\n");
        Fixture::SetRegistryString(User(L"Software\\VantorelLeftoverMsi"), L"Window", L"0,0,800,600");
    }

    void SetUp() override {
        KitWindowFixture::SetUp();
        L::Vi = false;
        Core::Settings::IsVietnamese = false;
        // Windows has no restore points under Wine: the recorder answers for PowerShell.
        powershell_ = std::make_unique<Fixture::ToolRecorder>(
            L"powershell", PathUtil::Combine(PathUtil::System32(), L"WindowsPowerShell\\v1.0"));
        // It holds the restore point until the test has taken its pictures of the queue.
        restorePointGo_ = Fixture::TestBinFolder() + L"\\..\\journey-restore-point.go";
        ::DeleteFileW(restorePointGo_.c_str());
        powershell_->Answer(0, Fixture::ToolRecorder::WaitFor(restorePointGo_) + "Vantorel: restore point created");
    }
    void TearDown() override {
        if (window_) window_->Destroy();
        window_.reset();
        PumpFor(20ms);
        powershell_.reset();
        KitWindowFixture::TearDown();
    }

    MainWindow& OpenMain() {
        window_ = MainWindow::Make();
        Ui::Task<> opened = window_->Open();
        PumpUntil(opened);
        return *window_;
    }
    Ui::Node* Page0() const { return window_->Page(0).View().get(); }
    Ui::VirtualListNode* ProgramList() const {
        const auto lists = All<Ui::VirtualListNode>(Page0());
        return lists.empty() ? nullptr : lists.front();
    }

    std::shared_ptr<MainWindow> window_;
    std::unique_ptr<Fixture::ToolRecorder> powershell_;
    std::wstring restorePointGo_;
};

TEST_F(UninstallJourney, TwoProgramsUninstalledTheirLeftoversReviewedAndDeletedTheNeighbourKept) {
    MainWindow& main = OpenMain();

    // ---- page 0: the three programs are listed; tick the two to remove ----
    Ui::VirtualListNode* list = ProgramList();
    ASSERT_TRUE(list) << "the Installed programs page shows no program list";
    ASSERT_TRUE(PumpUntil([&] { return RowOf(*list, JourneyName) >= 0 && RowOf(*list, MsiName) >= 0; }));
    ASSERT_GE(RowOf(*list, NeighbourName), 0);
    TickRow(*list, RowOf(*list, JourneyName));
    TickRow(*list, RowOf(*list, MsiName));
    Fixture::PumpPending();
    Ui::ButtonNode* uninstall = Button(Page0(), L::T(L"Uninstall"));
    ASSERT_TRUE(uninstall);
    EXPECT_EQ(uninstall->Text(), L"Uninstall (2)");
    Click(uninstall);

    // ---- step 1: options; silent is preset for a batch ----
    HWND wizard = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return (wizard = OwnedWindow(main.Hwnd())) != nullptr; })) << "no wizard opened";
    EXPECT_FALSE(::IsWindowEnabled(main.Hwnd()));
    // Once its workers know whether the uninstallers are there (step 1 waits with Start).
    ASSERT_TRUE(PumpUntil([&] {
        Ui::ButtonNode* start = Button(Tree(wizard), L"Start uninstall");
        return start && start->IsEnabled();
    }));
    Fixture::PumpPending();
    Ui::CheckNode* silent = Check(Tree(wizard), L"Silent uninstall");
    ASSERT_TRUE(silent);
    EXPECT_TRUE(silent->Checked());
    EXPECT_TRUE(HasText(Tree(wizard), JourneyName));
    EXPECT_TRUE(HasText(Tree(wizard), MsiName));
    Shoot(wizard, L"1-options");
    Click(Button(Tree(wizard), L"Start uninstall"));

    // The queue, while the restore point is being made.
    ASSERT_TRUE(PumpUntil([&] { return HasText(Tree(wizard), L"Creating a System Restore point..."); }));
    ASSERT_TRUE(PumpUntil([&] { return !powershell_->Calls().empty(); }));
    EXPECT_TRUE(HasText(Tree(wizard), L"Waiting"));
    Shoot(wizard, L"2-queue");
    Fixture::WriteBytes(restorePointGo_, "go");

    // ---- steps 2 and 3: both uninstallers run for real, then the scan; the review list ----
    Ui::LeftoverView* review = nullptr;
    ASSERT_TRUE(PumpUntil(
        [&] {
            const auto views = All<Ui::LeftoverView>(Tree(wizard));
            review = views.empty() ? nullptr : views.front();
            return review != nullptr;
        },
        RunLimit))
        << "the review list never came; the wizard says:\n" << Texts(Tree(wizard));
    Fixture::PumpPending();
    // The restore point was asked of Windows first.
    ASSERT_FALSE(powershell_->Scripts().empty());
    EXPECT_NE(powershell_->Scripts().front().find(L"Checkpoint-Computer"), std::wstring::npos);
    // The uninstallers did their part.
    EXPECT_FALSE(Fixture::Exists(ProgramFiles(L"VantorelJourneyNsis\\journey.exe")));
    EXPECT_FALSE(Fixture::Exists(ProgramFiles(L"VantorelLeftoverMsi\\app.exe")));

    // Every certain leftover of the two is listed and ticked; nothing else is ticked.
    const std::wstring journeyFolder = ProgramFiles(L"VantorelJourneyNsis");
    const std::wstring msiFolder = ProgramFiles(L"VantorelLeftoverMsi");
    const std::wstring journeyLink = StartMenu(L"Vantorel Journey Nsis.lnk");
    const std::vector<std::wstring> expectedCertain = {
        Machine(L"SOFTWARE\\VantorelJourneyNsis").Display(),
        RunKey().Display() + L"  \u2192  VantorelJourneyNsis",
        journeyFolder,
        journeyLink,
        User(L"Software\\VantorelLeftoverMsi").Display(),
        msiFolder,
    };
    std::vector<std::wstring> listed, certain;
    for (const Core::Leftover* item : review->Visible()) {
        listed.push_back(item->Display());
        if (item->Certain) certain.push_back(Core::Text::ToUpper(item->Display()));
        EXPECT_EQ(item->Selected, item->Certain) << Core::Text::ToUtf8(item->Display());
    }
    std::string shown;
    for (const auto& line : listed) shown += Core::Text::ToUtf8(line) + "\n";
    for (const auto& expected : expectedCertain)
        EXPECT_NE(std::find(certain.begin(), certain.end(), Core::Text::ToUpper(expected)), certain.end())
            << "not listed as certain: " << Core::Text::ToUtf8(expected) << "\nlisted:\n" << shown;
    // Nothing of the neighbour.
    for (const auto& line : listed)
        EXPECT_EQ(Core::Text::ToUpper(line).find(L"NEIGHBOUR"), std::wstring::npos) << shown;
    EXPECT_EQ(review->List().Count(), static_cast<int>(listed.size()));
    EXPECT_EQ(review->Tabs().Labels()[static_cast<size_t>(Ui::LeftoverTab::Registry)], L"Registry (3)");
    EXPECT_EQ(review->Tabs().Labels()[static_cast<size_t>(Ui::LeftoverTab::FilesAndFolders)], L"Files & folders (3)");
    EXPECT_TRUE(HasText(Tree(wizard), std::to_wstring(listed.size()) + L" leftovers found"));

    Shoot(wizard, L"3-review");

    // For good, not to the Recycle Bin: the disk then shows at once whether they went.
    SetBox(Check(Tree(wizard), L"Move files and folders to the Recycle Bin"), false);
    Click(Button(Tree(wizard), L"Delete selected"));

    // ---- the result page ----
    ASSERT_TRUE(PumpUntil([&] { return Button(Tree(wizard), L"Open backup") != nullptr; }, RunLimit))
        << "the result page never came; the wizard says:\n" << Texts(Tree(wizard));
    EXPECT_TRUE(HasText(Tree(wizard), L"Done. The program and its leftovers are removed.")) << Texts(Tree(wizard));
    EXPECT_TRUE(HasText(Tree(wizard), L"Failed: 0"));
    std::wstring backupFolder;
    for (auto* text : All<Ui::TextNode>(Tree(wizard)))
        if (text->Text().starts_with(L"Backup: ")) backupFolder = text->Text().substr(8);
    ASSERT_FALSE(backupFolder.empty());
    Shoot(wizard, L"4-result");
    Click(Button(Tree(wizard), L"Close"));
    ASSERT_TRUE(PumpUntil([&] { return !::IsWindow(wizard); }));

    // ---- on disk and in the registry ----
    EXPECT_FALSE(Fixture::Exists(journeyFolder));
    EXPECT_FALSE(Fixture::Exists(journeyLink));
    EXPECT_FALSE(Machine(L"SOFTWARE\\VantorelJourneyNsis").Exists());
    EXPECT_FALSE(ValueExists(RunKey(), L"VantorelJourneyNsis"));
    EXPECT_FALSE(Fixture::Exists(msiFolder));
    EXPECT_FALSE(User(L"Software\\VantorelLeftoverMsi").Exists());
    // The neighbour is whole.
    EXPECT_TRUE(Fixture::Exists(ProgramFiles(L"VantorelNeighbour\\neighbour.exe")));
    EXPECT_TRUE(Fixture::Exists(ProgramFiles(L"VantorelNeighbour\\data\\settings.ini")));
    EXPECT_TRUE(Fixture::Exists(StartMenu(L"Vantorel Neighbour.lnk")));
    EXPECT_TRUE(Machine(L"SOFTWARE\\VantorelNeighbour").Exists());
    EXPECT_TRUE(ValueExists(RunKey(), L"VantorelNeighbour"));
    EXPECT_TRUE(Machine(L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\VantorelNeighbour").Exists());

    // The backup holds the registry items as they were.
    const std::wstring reg = backupFolder + L"\\registry.reg";
    ASSERT_TRUE(Fixture::Exists(reg)) << Core::Text::ToUtf8(reg);
    std::ifstream file(reg.c_str(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::wstring text(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / sizeof(wchar_t));
    EXPECT_NE(text.find(L"HKEY_LOCAL_MACHINE\\SOFTWARE\\VantorelJourneyNsis"), std::wstring::npos);
    EXPECT_NE(text.find(L"\"VantorelJourneyNsis\""), std::wstring::npos);
    EXPECT_NE(text.find(L"Software\\VantorelLeftoverMsi"), std::wstring::npos);

    // ---- page 0 again: the list was reloaded without them ----
    ASSERT_TRUE(::IsWindowEnabled(main.Hwnd()));
    ASSERT_TRUE(PumpUntil(
        [&] { return RowOf(*ProgramList(), JourneyName) < 0 && RowOf(*ProgramList(), MsiName) < 0; }));
    EXPECT_GE(RowOf(*ProgramList(), NeighbourName), 0);
    EXPECT_EQ(Button(Page0(), L::T(L"Uninstall"))->Text(), L"Uninstall");
}

}  // namespace
}  // namespace Vantorel
