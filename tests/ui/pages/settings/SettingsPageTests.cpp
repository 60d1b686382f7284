// The Settings and About pages on the real main window: each change of the scan mode or an
// option rewrites settings.cfg at once, the updates option reloads the real program list of
// the test prefix with updates shown and hidden again, About's Copy puts the address on the
// clipboard, and both pages in both themes and languages as screenshots.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "app/AppState.h"
#include "app/L.h"
#include "app/shell/MainWindow.h"
#include "core/base/Product.h"
#include "core/base/Settings.h"
#include "core/support/Text.h"
#include "support/HeldSettingsFile.h"
#include "support/Watchdog.h"
#include "ui/NodeSearch.h"
#include "ui/controls/AccessibleProbe.h"
#include "ui/controls/ButtonNode.h"
#include "ui/controls/CheckNode.h"
#include "ui/controls/ComboNode.h"
#include "ui/controls/SidebarEntryNode.h"
#include "ui/hosts/Surface.h"
#include "ui/kit/KitFixture.h"
#include "ui/pages/MainWindowPage.h"
#include "ui/pages/PageTable.h"
#include "ui/pages/about/AboutPage.h"
#include "ui/pages/programs/ProgramsPage.h"
#include "ui/pages/settings/SettingsPage.h"

namespace Vantorel::Ui {
namespace {

using namespace std::chrono_literals;
using Fixture::ById;
using Fixture::PumpFor;
using Fixture::PumpPending;
using Fixture::PumpUntil;

const Core::RegLoc kUninstall(Core::RegHive::LocalMachine, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall");
constexpr const wchar_t* kUpdateName = L"VantorelSettings Hotfix KB5000001";

class OwnPagesWindow : public Fixture::KitWindowFixture {
protected:
    void SetUp() override {
        KitWindowFixture::SetUp();
        L::Vi = false;
        Core::Settings::ResetToDefaults();
        AppState::Inventory = nullptr;  // the real inventory of the test prefix
        update_ = std::make_unique<Fixture::TempKey>(kUninstall.Child(Fixture::UniqueName(L"VantorelSettingsKB")));
        update_->SetString({}, L"DisplayName", kUpdateName);
        update_->SetString({}, L"ParentKeyName", L"VantorelSettingsParent");
        update_->SetString({}, L"UninstallString", L"C:\\windows\\system32\\notepad.exe");
    }
    void TearDown() override {
        if (window_) window_->Destroy();
        window_.reset();
        PumpFor(20ms);
        update_.reset();
        Core::Settings::ResetToDefaults();
        KitWindowFixture::TearDown();
    }

    Node* OpenOn(int page) {
        window_ = Fixture::OpenMainWindowOn(page);
        PumpPending();
        return window_->Page(page).View().get();
    }
    // The file once the saves handed over so far are written (they go on a thread of their own).
    static std::wstring SettingsFile() {
        EXPECT_TRUE(Core::Settings::FinishSaving(std::chrono::minutes(1)));
        return Core::Text::FromUtf8(Fixture::ReadBytes(Core::Settings::FilePath()));
    }
    static bool Listed(std::wstring_view name) {
        const auto programs = AppState::Programs();
        return programs && std::any_of(programs->begin(), programs->end(),
                                       [&](const auto& entry) { return entry->DisplayName == name; });
    }
    std::shared_ptr<MainWindow> window_;
    std::unique_ptr<Fixture::TempKey> update_;
};

TEST_F(OwnPagesWindow, SettingsSavesEachChangeAtOnceAndTheUpdatesOptionReloadsTheList) {
    Node* page = OpenOn(PageIndex::Settings);
    ASSERT_TRUE(PumpUntil([] { return !AppState::Loading() && AppState::Programs(); }));
    EXPECT_FALSE(Listed(kUpdateName));
    EXPECT_EQ(ById<ComboNode>(page, L"settings.scanMode").Selected(), 1);

    auto& combo = ById<ComboNode>(page, L"settings.scanMode");
    Press(combo.Hwnd(), VK_DOWN);
    PumpPending();
    EXPECT_EQ(Core::Settings::ScanMode.load(), 2);
    EXPECT_NE(SettingsFile().find(L"ScanMode=2\r\n"), std::wstring::npos) << SettingsFile();

    const std::wstring lines[] = {L"RestorePoint=0", L"RecycleBin=0", L"ShowSystem=1", L"ShowUpdates=1"};
    for (int i = 0; i < 4; ++i) {
        auto& box = ById<CheckNode>(page, L"settings.option" + std::to_wstring(i));
        box.Click();
        PumpPending();
        EXPECT_NE(SettingsFile().find(lines[i] + L"\r\n"), std::wstring::npos) << i << SettingsFile();
        EXPECT_EQ(SettingsFile(), Core::Settings::Text());
    }
    EXPECT_TRUE(PumpUntil([] { return !AppState::Loading() && Listed(kUpdateName); }));

    ById<CheckNode>(page, L"settings.option3").Click();
    PumpPending();
    EXPECT_NE(SettingsFile().find(L"ShowUpdates=0\r\n"), std::wstring::npos);
    EXPECT_TRUE(PumpUntil([] { return !AppState::Loading() && !Listed(kUpdateName); }));
    EXPECT_TRUE(UiErrors().empty());
}

// Enter on a focused box, or the keypad's Enter, ticks or unticks it as Space does, and the
// change is saved at once.
TEST_F(OwnPagesWindow, EnterOnAFocusedSettingsBoxChangesAndSavesIt) {
    Node* page = OpenOn(PageIndex::Settings);
    auto& box = ById<CheckNode>(page, L"settings.option1");
    ASSERT_EQ(box.State(), CheckState::Checked);
    ::SetFocus(box.Hwnd());
    PostKey(VK_RETURN);
    EXPECT_EQ(box.State(), CheckState::Unchecked);
    EXPECT_NE(SettingsFile().find(L"RecycleBin=0\r\n"), std::wstring::npos) << SettingsFile();
    PostKey(VK_RETURN, true);
    EXPECT_EQ(box.State(), CheckState::Checked);
    EXPECT_NE(SettingsFile().find(L"RecycleBin=1\r\n"), std::wstring::npos) << SettingsFile();
    EXPECT_TRUE(UiErrors().empty());
}

// The uninstall wizard saves the scan mode and the restore-point choice too: the page shows
// them as they are when it comes on screen, without saving or reloading anything itself.
TEST_F(OwnPagesWindow, SettingsShowsWhatTheWizardSavedWhenShownAgain) {
    Node* page = OpenOn(PageIndex::Settings);
    ASSERT_TRUE(PumpUntil([] { return !AppState::Loading() && AppState::Programs(); }));
    auto& restorePoint = ById<CheckNode>(page, L"settings.option0");
    ASSERT_TRUE(restorePoint.Checked());
    ASSERT_EQ(ById<ComboNode>(page, L"settings.scanMode").Selected(), 1);
    window_->Navigate(PageIndex::Programs);
    PumpPending();
    // What the wizard's start does with its two choices.
    Core::Settings::RestorePoint = false;
    Core::Settings::ScanMode = 2;
    Core::Settings::Save();
    ASSERT_TRUE(Core::Settings::FinishSaving(Fixture::Patience()));
    const std::wstring saved = SettingsFile();
    int reloads = 0;
    const auto changed = AppState::OnProgramsChanged([&] { ++reloads; });
    window_->Navigate(PageIndex::Settings);
    PumpPending();
    EXPECT_FALSE(restorePoint.Checked());
    EXPECT_EQ(ById<ComboNode>(page, L"settings.scanMode").Selected(), 2);
    ASSERT_TRUE(Core::Settings::FinishSaving(Fixture::Patience()));
    EXPECT_EQ(SettingsFile(), saved) << "showing saves nothing";
    PumpPending();  // a reload that showing started, had it started one
    EXPECT_FALSE(AppState::Loading());
    EXPECT_EQ(reloads, 0) << "and reloads nothing";
    EXPECT_TRUE(UiErrors().empty());
}

// What a screen reader finds on Settings: the page named, the scan mode named by its label
// with its choice as value, each option a check box with its tick; a change is heard on the
// box, and the list it reloads, on a page not on screen, says nothing.
TEST_F(OwnPagesWindow, AScreenReaderWalksSettingsAndAHiddenPageSaysNothingOfTheReload) {
    Node* page = OpenOn(PageIndex::Settings);
    ASSERT_TRUE(PumpUntil([] { return !AppState::Loading() && AppState::Programs(); }));
    PumpPending();  // the layout the loaded list asked for
    const auto tree = Fixture::WalkAccessibleTree(window_->Hwnd());
    EXPECT_NE(Fixture::Named(tree, L"Settings", ROLE_SYSTEM_CLIENT), nullptr) << "the page's surface is named";
    const Fixture::SpokenWindow* mode = Fixture::Named(tree, L"Default leftover scan", ROLE_SYSTEM_COMBOBOX);
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->value, L"Moderate (recommended)");
    const Fixture::SpokenWindow* restorePoint =
        Fixture::Named(tree, L"Create a System Restore point before uninstalling", ROLE_SYSTEM_CHECKBUTTON);
    ASSERT_NE(restorePoint, nullptr);
    EXPECT_NE(restorePoint->state & STATE_SYSTEM_CHECKED, 0);
    const Fixture::SpokenWindow* updates = Fixture::Named(tree, L"Show Windows updates and patches", ROLE_SYSTEM_CHECKBUTTON);
    ASSERT_NE(updates, nullptr);
    EXPECT_EQ(updates->state & STATE_SYSTEM_CHECKED, 0);

    auto& programs = *window_->PageAs<ProgramsPage>(PageIndex::Programs);
    const HWND programsSurface = dynamic_cast<Surface*>(programs.View()->Host())->Hwnd();
    const std::wstring before = programs.Summary().Text();
    Fixture::WinEventLog events;
    ASSERT_TRUE(events.Hooked());
    ById<CheckNode>(page, L"settings.option3").Click();
    ASSERT_TRUE(PumpUntil([&] {
        return !AppState::Loading() && Listed(kUpdateName) && events.Saw(EVENT_OBJECT_STATECHANGE, updates->window);
    }));
    PumpPending();  // what the reload queued to be told, had the hidden page told it
    EXPECT_NE(programs.Summary().Text(), before) << "the hidden page's count changed";
    for (const auto& e : events.Of(EVENT_OBJECT_NAMECHANGE)) EXPECT_NE(e.window, programsSurface);
    EXPECT_TRUE(UiErrors().empty());
}

// What a screen reader finds on About: the page named, its texts, and the small buttons
// saying what they act on.
TEST_F(OwnPagesWindow, AScreenReaderWalksAboutAndHearsItChosen) {
    OpenOn(PageIndex::Settings);
    Fixture::WinEventLog events;
    ASSERT_TRUE(events.Hooked());
    window_->Navigate(PageIndex::About);
    EXPECT_TRUE(PumpUntil([&] { return events.Saw(EVENT_OBJECT_SELECTION, window_->Entry(PageIndex::About).Hwnd()); }));
    const auto tree = Fixture::WalkAccessibleTree(window_->Hwnd());
    EXPECT_NE(Fixture::Named(tree, L"About", ROLE_SYSTEM_CLIENT), nullptr);
    EXPECT_NE(Fixture::FindChild(tree, Core::Product::Email).child, nullptr);
    const Fixture::SpokenWindow* copy = Fixture::Named(tree, L"Copy email address", ROLE_SYSTEM_PUSHBUTTON);
    ASSERT_NE(copy, nullptr);
    // Two buttons open the website: each says so as the page shows it, and no two are named alike.
    const auto named = [&](const std::wstring& name) {
        return std::count_if(tree.begin(), tree.end(), [&](const Fixture::SpokenWindow& s) {
            return s.name == name && s.role == ROLE_SYSTEM_PUSHBUTTON;
        });
    };
    EXPECT_EQ(named(L"Open website"), 1) << "the product card's button";
    EXPECT_EQ(named(L"Open " + std::wstring(Core::Product::Website)), 1) << "the button beside the address";
    for (const Fixture::SpokenWindow& s : tree)
        if (s.role == ROLE_SYSTEM_PUSHBUTTON) EXPECT_EQ(named(s.name), 1) << Core::Text::ToUtf8(s.name);
    EXPECT_EQ(Fixture::Named(tree, L"Open", ROLE_SYSTEM_PUSHBUTTON), nullptr);
    EXPECT_EQ(Fixture::Named(tree, L"Copy", ROLE_SYSTEM_PUSHBUTTON), nullptr);
}

// A settings file that stops answering (on a network share) never holds the window: every
// click goes on while the first save waits, only the newest settings wait behind it, and they
// are what the file holds once it answers.
TEST_F(OwnPagesWindow, ASettingsFileThatDoesNotAnswerHoldsNoClickAndGetsTheLastChange) {
    Node* page = OpenOn(PageIndex::Settings);
    Fixture::Gate gate;
    Fixture::HeldSettingsFile file(gate);
    {
        Fixture::Watchdog watchdog(window_->Hwnd(), gate);
        ById<CheckNode>(page, L"settings.option0").Click();  // the restore point: off
        ASSERT_TRUE(PumpUntil([&] { return watchdog.Done(); }));
        EXPECT_TRUE(watchdog.Answered()) << "the window waited for the settings file";
    }
    auto& combo = ById<ComboNode>(page, L"settings.scanMode");
    Press(combo.Hwnd(), VK_DOWN);
    ById<CheckNode>(page, L"settings.option1").Click();  // the Recycle Bin: off
    ById<CheckNode>(page, L"settings.option0").Click();  // the restore point: on again
    PumpPending();
    EXPECT_EQ(Core::Settings::ScanMode.load(), 2);
    gate.Open();
    EXPECT_TRUE(Core::Settings::FinishSaving(std::chrono::minutes(1)));
    const std::vector<std::string> written = file.Written();
    ASSERT_EQ(written.size(), 2u) << "the first save, then only the newest";
    EXPECT_NE(written[0].find("RestorePoint=0\r\n"), std::string::npos) << written[0];
    EXPECT_EQ(written[1], Core::Text::ToUtf8(Core::Settings::Text()));
    EXPECT_NE(written[1].find("ScanMode=2\r\nRecycleBin=0\r\nRestorePoint=1\r\n"), std::string::npos) << written[1];
    EXPECT_TRUE(UiErrors().empty());
}

TEST_F(OwnPagesWindow, SettingsShowsTheVersionAndTheDataFolder) {
    Node* page = OpenOn(PageIndex::Settings);
    EXPECT_EQ(ById<TextNode>(page, L"settings.version").Text(), std::wstring(L"Vantorel ") + MainWindow::Version);
    EXPECT_TRUE(ById<TextNode>(page, L"settings.dataFolder").Text().ends_with(L"\\Vantorel"));
    Fixture::ShootPage(*window_, PageIndex::Settings, L"settings");
    EXPECT_TRUE(UiErrors().empty());
}

TEST_F(OwnPagesWindow, AboutCopiesTheAddressAndShowsTheAuthorAndFeatures) {
    Node* page = OpenOn(PageIndex::About);
    EXPECT_EQ(ById<TextNode>(page, L"about.email").Text(), Core::Product::Email);
    EXPECT_EQ(ById<TextNode>(page, L"about.website").Text(), Core::Product::Website);
    EXPECT_EQ(ById<TextNode>(page, L"about.author").Text(), Core::Product::Author);
    ById<ButtonNode>(page, L"about.copyEmail").Click();
    EXPECT_TRUE(PumpUntil([&] { return ClipboardText() == Core::Product::Email; }));
    Fixture::ShootPage(*window_, PageIndex::About, L"about");
    EXPECT_TRUE(UiErrors().empty());
}

}  // namespace
}  // namespace Vantorel::Ui
