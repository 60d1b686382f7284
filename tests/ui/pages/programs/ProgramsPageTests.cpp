// The Installed programs page on the real main window, over registrations made in the test
// prefix and read by the real inventory: rows, search (a product code in packed form too),
// the filter, ticks with the header box and the keys, the details panel, the context menu,
// Remove entry with its backup, the uninstall hand-over with the not-removable question,
// icons from a worker that keep the list where it was, and screenshots in both themes.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/AppState.h"
#include "app/L.h"
#include "app/shell/MainWindow.h"
#include "app/shell/Pages.h"
#include "core/base/AppLog.h"
#include "core/backups/BackupStore.h"
#include "core/uninstall/ProgramInventory.h"
#include "core/support/Text.h"
#include "ui/Screenshot.h"
#include "ui/controls/AccessibleProbe.h"
#include "ui/pages/PageTable.h"
#include "ui/controls/CopyValueNode.h"
#include "ui/controls/SidebarEntryNode.h"
#include "ui/hosts/Surface.h"
#include "ui/controls/SpeakableText.h"
#include "ui/controls/ButtonNode.h"
#include "ui/controls/CheckNode.h"
#include "ui/controls/ComboNode.h"
#include "ui/controls/EditNode.h"
#include "ui/graphics/AppTheme.h"
#include "ui/kit/KitFixture.h"
#include "ui/graphics/TextMeasure.h"
#include "ui/layout/GridDefs.h"
#include "ui/layout/Panels.h"
#include "ui/pages/UninstallerChecks.h"
#include "ui/pages/programs/ProgramsPage.h"
#include "support/HeldExplorer.h"
#include "support/HeldWorkers.h"
#include "support/Watchdog.h"
#include "ui/runtime/Dispatcher.h"

namespace Vantorel::Ui {
namespace {

using namespace std::chrono_literals;
using Fixture::PumpFor;
using Fixture::PumpPending;
using Fixture::PumpUntil;
using Fixture::TempKey;

const Core::RegLoc kUninstall(Core::RegHive::LocalMachine, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall");
const Core::RegLoc kUninstall32(Core::RegHive::LocalMachine,
                                L"SOFTWARE\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall");
const Core::RegLoc kProducts(Core::RegHive::LocalMachine, L"SOFTWARE\\Classes\\Installer\\Products");
// The orphan Windows Installer record's code, braced and packed.
constexpr const wchar_t* kCode = L"{5A1C7E30-9B2D-4F60-8E11-3C4D5E6F7A8B}";
constexpr const wchar_t* kPacked = L"03E7C1A5D2B906F4E811C3D4E5F6A7B8";
const std::wstring kOddName = L"VantorelPage Gamma & {0} %s\tend";

// What a part of the page shows: its painted texts and the label and value of each value
// that can be copied.
std::vector<std::wstring> TextsIn(const Node& node) {
    std::vector<std::wstring> texts;
    if (const auto* text = dynamic_cast<const TextNode*>(&node)) texts.push_back(text->Text());
    if (const auto* copy = dynamic_cast<const CopyValueNode*>(&node)) {
        texts.push_back(copy->Label());
        texts.push_back(copy->Value());
    }
    for (const auto& child : node.Children()) {
        auto more = TextsIn(*child);
        texts.insert(texts.end(), more.begin(), more.end());
    }
    return texts;
}

ButtonNode* ButtonWithTip(Node& node, std::wstring_view tip) {
    if (auto* button = dynamic_cast<ButtonNode*>(&node); button && button->tooltip == tip) return button;
    for (const auto& child : node.Children())
        if (auto* found = ButtonWithTip(*child, tip)) return found;
    return nullptr;
}

bool Has(const std::vector<std::wstring>& texts, std::wstring_view text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

class ProgramsPageWindow : public Fixture::KitWindowFixture {
protected:
    void SetUp() override {
        KitWindowFixture::SetUp();
        L::Vi = false;
        Core::Settings::IsVietnamese = false;
        AppState::Inventory = nullptr;  // the real inventory of the test prefix
        const std::wstring icon = Fixture::TestBinFolder() + L"\\Vantorel.exe";
        const std::wstring present = L"C:\\windows\\system32\\notepad.exe";
        const TempKey& alpha =
            Add(kUninstall, L"VantorelPageAlpha", L"VantorelPage Alpha Editor", L"Alpha Soft", present);
        alpha.SetString({}, L"DisplayIcon", icon);
        alpha.SetString({}, L"DisplayVersion", L"1.0");
        alpha.SetDword({}, L"EstimatedSize", 2048);
        Add(kUninstall32, L"VantorelPageBeta", L"VantorelPage Beta Tools", L"Beta Corp", L"C:\\Missing\\uninst.exe");
        Add(kUninstall, L"VantorelPageGamma", kOddName, L"", present).SetString({}, L"DisplayIcon", icon);
        Add(kUninstall, L"VantorelPageDelta", L"VantorelPage Delta Remove", L"Delta", present);
        Add(kUninstall, L"VantorelPageEpsilon", L"VantorelPage Epsilon Locked", L"Epsilon", present)
            .SetDword({}, L"NoRemove", 1);
        product_ = std::make_unique<TempKey>(kProducts.Child(kPacked));
        product_->SetString({}, L"ProductName", L"VantorelPage Zeta Installer");
    }
    void TearDown() override {
        if (window_) window_->Destroy();
        window_.reset();
        PumpFor(20ms);
        AppState::Inventory = nullptr;
        UninstallerChecks::SetProbe(nullptr);
        keys_.clear();
        product_.reset();
        KitWindowFixture::TearDown();
    }

    const TempKey& Add(const Core::RegLoc& root, const std::wstring& key, std::wstring_view name,
                       std::wstring_view publisher, std::wstring_view uninstall) {
        keys_.push_back(std::make_unique<TempKey>(root.Child(key)));
        keys_.back()->SetString({}, L"DisplayName", name);
        if (!publisher.empty()) keys_.back()->SetString({}, L"Publisher", publisher);
        keys_.back()->SetString({}, L"UninstallString", uninstall);
        return *keys_.back();
    }

    // The main window on the page, with a wizard that records what it was handed.
    ProgramsPage& OpenPage() {
        window_ = MainWindow::Make([this](int index, MainWindow& owner) -> std::shared_ptr<Page> {
            if (index != 0) return MakePage(index, owner);
            return ProgramsPage::Make(owner, [this](HWND, ProgramsPage::Entries targets, bool scanOnly) -> Task<> {
                for (const auto& entry : targets) wizardTargets_.push_back(entry->DisplayName);
                wizardScanOnly_ = scanOnly;
                ++wizardRuns_;
                co_return;
            });
        });
        Task<> opened = window_->Open();
        PumpUntil(opened);
        auto& page = *window_->PageAs<ProgramsPage>(0);
        // With every uninstaller looked for: the rows, filters and details say what was found.
        EXPECT_TRUE(PumpUntil([&] { return page.Model().Count() > 0 && !page.Model().UninstallersPending(); }));
        PumpPending();
        return page;
    }

    static void Type(ProgramsPage& page, const std::wstring& text) {
        ::SendMessageW(page.SearchBox().Hwnd(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
        PumpPending();
    }
    static std::vector<std::wstring> Rows(ProgramsPage& page) {
        std::vector<std::wstring> rows;
        HWND list = page.List().Hwnd();
        const int count = ListView_GetItemCount(list);
        for (int i = 0; i < count; ++i) {
            wchar_t text[512] = {};
            ListView_GetItemText(list, i, 0, text, 512);
            rows.emplace_back(text);
        }
        return rows;
    }
    static void ClickRow(ProgramsPage& page, int row, bool ctrl = false) {
        HWND list = page.List().Hwnd();
        RECT r{};
        ListView_GetItemRect(list, row, &r, LVIR_BOUNDS);
        const LPARAM at = MAKELPARAM(200, (r.top + r.bottom) / 2);
        const WPARAM keys = MK_LBUTTON | (ctrl ? MK_CONTROL : 0);
        // Posted, as the mouse delivers them: the list may wait for the release to tell a
        // click from a drag.
        ::PostMessageW(list, WM_LBUTTONDOWN, keys, at);
        ::PostMessageW(list, WM_LBUTTONUP, keys & ~static_cast<WPARAM>(MK_LBUTTON), at);
        PumpPending();
    }
    static void ClickTick(ProgramsPage& page, int row) {
        HWND list = page.List().Hwnd();
        RECT r{};
        ListView_GetItemRect(list, row, &r, LVIR_BOUNDS);
        const LPARAM at = MAKELPARAM(16, (r.top + r.bottom) / 2);
        ::SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
        ::SendMessageW(list, WM_LBUTTONUP, 0, at);
        PumpPending();
    }
    static void PickFilter(ProgramsPage& page, int index) {
        ComboNode& combo = page.FilterCombo();
        while (combo.Selected() != index) Press(combo.Hwnd(), combo.Selected() < index ? VK_DOWN : VK_UP);
        PumpPending();
    }

    std::shared_ptr<MainWindow> window_;
    std::vector<std::unique_ptr<TempKey>> keys_;
    std::unique_ptr<TempKey> product_;
    std::vector<std::wstring> wizardTargets_;
    bool wizardScanOnly_ = false;
    int wizardRuns_ = 0;
};

const std::vector<std::wstring> kAllRows = {L"VantorelPage Alpha Editor",         L"VantorelPage Beta Tools",
                                            L"VantorelPage Delta Remove",         L"VantorelPage Epsilon Locked",
                                            L"VantorelPage Gamma & {0} %s\\tend", L"VantorelPage Zeta Installer"};

TEST_F(ProgramsPageWindow, ShowsTheInventorySearchesFiltersAndDetailsTheSelection) {
    ProgramsPage& page = OpenPage();
    EXPECT_NE(page.Summary().Text().find(L" programs shown of "), std::wstring::npos);
    Type(page, L"  vantorelpage ");
    EXPECT_EQ(Rows(page), kAllRows) << "in name order; a name from the registry shows as text";
    EXPECT_EQ(page.Summary().Text().substr(0, 2), L"6 ");

    // Nothing selected: the hint, and nothing to uninstall.
    EXPECT_TRUE(Has(TextsIn(page.Details()), L::T(L"Select a program to see its details. Tick checkboxes (kept across "
                                                  L"searches) or use Ctrl / Shift + click for a batch uninstall.")));
    EXPECT_FALSE(::IsWindowEnabled(page.UninstallButton().Hwnd()));

    ClickRow(page, 1);
    PumpPending();
    auto details = TextsIn(page.Details());
    EXPECT_TRUE(Has(details, L"VantorelPage Beta Tools"));
    EXPECT_TRUE(Has(details, L"Beta Corp"));
    EXPECT_TRUE(Has(details, L"x86 • all users"));
    EXPECT_TRUE(Has(details, L"Uninstaller missing — use 'Skip uninstaller, scan only'"));
    EXPECT_TRUE(Has(details, L"HKLM\\" + kUninstall32.Path + L"\\VantorelPageBeta"));
    EXPECT_TRUE(::IsWindowEnabled(page.UninstallButton().Hwnd()));
    EXPECT_EQ(page.UninstallButton().Text(), L"Uninstall");
    ButtonNode* copy = ButtonWithTip(page.Details(), L"Copy details");
    ASSERT_NE(copy, nullptr);
    ::SendMessageW(copy->Hwnd(), BM_CLICK, 0, 0);
    const std::wstring copied = L"VantorelPage Beta Tools\r\nPublisher: Beta Corp\r\nVersion: \r\nInstall location: "
                                L"\r\nUninstall: C:\\Missing\\uninst.exe\r\nRegistry: HKLM\\" +
                                kUninstall32.Path + L"\\VantorelPageBeta";
    EXPECT_TRUE(PumpUntil([&] { return ClipboardText() == copied; }));
    EXPECT_EQ(ClipboardText(), copied);

    ClickRow(page, 3, true);  // Ctrl+click: two programs
    PumpPending();
    details = TextsIn(page.Details());
    EXPECT_TRUE(Has(details, L"2 programs selected"));
    EXPECT_TRUE(Has(details, L"• VantorelPage Epsilon Locked"));

    PickFilter(page, 2);  // x86
    EXPECT_EQ(Rows(page), std::vector<std::wstring>{L"VantorelPage Beta Tools"});
    PickFilter(page, 8);  // orphan or broken Windows Installer records
    EXPECT_EQ(Rows(page), std::vector<std::wstring>{L"VantorelPage Zeta Installer"});
    PickFilter(page, 0);
    for (const wchar_t* code : {kPacked, kCode, L"5a1c7e30-9b2d"}) {
        Type(page, code);
        EXPECT_EQ(Rows(page), std::vector<std::wstring>{L"VantorelPage Zeta Installer"}) << Core::Text::ToUtf8(code);
    }
    ClickRow(page, 0);
    details = TextsIn(page.Details());
    EXPECT_TRUE(Has(details, L"Orphan Windows Installer record (missing from Uninstall list)"));
    EXPECT_TRUE(Has(details, kCode));
    EXPECT_TRUE(UiErrors().empty());
}

// Long tokens in the details (a command line without a space, a long registry path) break
// inside the panel, in both languages, and every value is copied whole with a click.
// An uninstaller on a drive that stops answering holds neither the window nor the page: the
// Broken filter shows what the workers found so far and says it is still checking, the
// details panel says it checks, and a row's spoken text waits for the answer; once it comes,
// all three tell it.
TEST_F(ProgramsPageWindow, AnUninstallerThatDoesNotAnswerHoldsNothingAndIsShownAsBeingChecked) {
    ProgramsPage& page = OpenPage();
    Type(page, L"VantorelPage");
    Fixture::Gate gate;
    UninstallerChecks::SetProbe([&](const Core::ProgramEntry& entry) {
        if (entry.DisplayName == L"VantorelPage Beta Tools") gate.Wait();  // its drive stopped answering
        return entry.UninstallerMissing();
    });
    Fire(AppState::ReloadAsync());  // a new list: every answer is looked for again
    {
        Fixture::Watchdog reload(window_->Hwnd(), gate);
        ASSERT_TRUE(PumpUntil([&] { return reload.Done(); }));
        EXPECT_TRUE(reload.Answered()) << "the window waited for the uninstaller";
    }
    ASSERT_TRUE(PumpUntil([] { return !AppState::Loading(); }));
    PumpPending();
    ASSERT_TRUE(page.Model().UninstallersPending());
    {
        // A worker waits at the gate; the window's own thread must never join it.
        Fixture::Watchdog actions(window_->Hwnd(), gate, 2);
        PickFilter(page, 6);  // Broken
        // The worker answers in list order: it waits at Beta, and nothing is known broken yet.
        EXPECT_TRUE(Rows(page).empty());
        EXPECT_NE(page.Summary().Text().find(L"Checking uninstallers..."), std::wstring::npos) << Core::Text::ToUtf8(page.Summary().Text());
        PickFilter(page, 0);
        ASSERT_EQ(Rows(page), kAllRows);
        ClickRow(page, 1);
        PumpPending();
        auto details = TextsIn(page.Details());
        EXPECT_TRUE(Has(details, L"Checking..."));
        EXPECT_FALSE(Has(details, L"Uninstaller missing — use 'Skip uninstaller, scan only'"));
        auto rows = Fixture::ClientObjectOf(page.List().Hwnd());
        EXPECT_EQ(Fixture::AccessibleText(*rows.get(), 2), L"VantorelPage Beta Tools, Beta Corp, x86");
        actions.Finish();
        ASSERT_TRUE(PumpUntil([&] { return actions.Done(); }));
        EXPECT_TRUE(actions.Answered()) << "the window waited for the uninstaller";
    }
    gate.Open();
    ASSERT_TRUE(PumpUntil([&] { return !page.Model().UninstallersPending(); }));
    PumpPending();
    EXPECT_TRUE(Has(TextsIn(page.Details()), L"Uninstaller missing — use 'Skip uninstaller, scan only'"));
    auto rows = Fixture::ClientObjectOf(page.List().Hwnd());
    EXPECT_EQ(Fixture::AccessibleText(*rows.get(), 2), L"VantorelPage Beta Tools, BROKEN, Beta Corp, x86");
    PickFilter(page, 6);
    // The Installer record without a cached package is broken too.
    EXPECT_EQ(Rows(page), (std::vector<std::wstring>{L"VantorelPage Beta Tools", L"VantorelPage Zeta Installer"}));
    EXPECT_EQ(page.Summary().Text().find(L"Checking uninstallers..."), std::wstring::npos);
    UninstallerChecks::SetProbe(nullptr);
    EXPECT_TRUE(UiErrors().empty());
}

TEST_F(ProgramsPageWindow, OpenInstallFolderLooksForTheFolderOnAWorkerWhileTheWindowGoesOnAnswering) {
    const Fixture::TempFolder folder;
    const std::wstring installed = folder.MakeFolder(L"Omega App");
    Add(kUninstall, L"VantorelPageOmega", L"VantorelPage Omega Folder", L"Omega", L"C:\\windows\\system32\\notepad.exe")
        .SetString({}, L"InstallLocation", installed);
    ProgramsPage& page = OpenPage();
    Type(page, L"VantorelPage Omega");
    ClickRow(page, 0);
    ASSERT_TRUE(PumpUntil([&] { return !page.LoadingIcons(); }));
    PumpPending();
    // The details are built again when facts arrive: the button is found for each press.
    const auto press = [&] {
        ButtonNode* open = ButtonWithTip(page.Details(), L"Open install folder");
        ASSERT_NE(open, nullptr);
        ::SendMessageW(open->Hwnd(), BM_CLICK, 0, 0);
    };
    Fixture::Gate gate;
    Fixture::HeldExplorer explorer(gate);
    page.SetExplorer(explorer.Show());
    {
        Fixture::Watchdog watchdog(window_->Hwnd(), gate);
        press();
        ASSERT_TRUE(PumpUntil([&] { return watchdog.Done(); }));
        EXPECT_TRUE(watchdog.Answered()) << "the window waited for the install folder";
    }
    // A second press while the first still waits starts no second lookup.
    press();
    gate.Open();
    Fixture::PumpUntilWorkersIdle();
    EXPECT_EQ(explorer.Shown(), std::vector<std::wstring>{installed});
    // Once it ended, a press opens the folder again.
    press();
    EXPECT_TRUE(PumpUntil([&] { return explorer.Shown().size() == 2; }));
    Fixture::PumpUntilWorkersIdle();
    EXPECT_TRUE(UiErrors().empty());
}

TEST_F(ProgramsPageWindow, LongValuesWrapInsideTheDetailsAndEachCopiesWhole) {
    const std::wstring command = L"C:\\ProgramData\\VantorelPageLongVendor\\Installers\\" + std::wstring(120, L'k') +
                                 L"\\uninstall.exe/X{5A1C7E30-9B2D-4F60-8E11-3C4D5E6F7A8B}/quiet/norestart";
    const std::wstring key = L"VantorelPageLong" + std::wstring(90, L'q');
    Add(kUninstall, key, L"VantorelPage Long Command", L"Long Corp", command);
    ProgramsPage& page = OpenPage();
    for (const bool vietnamese : {false, true}) {
        L::Vi = vietnamese;
        Type(page, L"VantorelPage Long");
        ClickRow(page, 0);
        PumpPending();
        const RectF panel = page.Details().Bounds();
        ASSERT_GT(panel.w, 0);
        std::vector<const TextNode*> texts;
        const std::function<void(const Node&)> collect = [&](const Node& node) {
            if (const auto* text = dynamic_cast<const TextNode*>(&node)) texts.push_back(text);
            for (const auto& child : node.Children()) collect(*child);
        };
        collect(page.Details());
        for (const TextNode* text : texts)
            EXPECT_LE(text->Bounds().Right(), panel.Right() + 0.5f) << Core::Text::ToUtf8(text->Text());

        const std::function<CopyValueNode*(Node&)> copyable = [&](Node& node) -> CopyValueNode* {
            auto* copy = dynamic_cast<CopyValueNode*>(&node);
            if (copy && copy->Value() == command) return copy;
            for (const auto& child : node.Children())
                if (CopyValueNode* found = copyable(*child)) return found;
            return nullptr;
        };
        CopyValueNode* row = copyable(page.Details());
        ASSERT_NE(row, nullptr);
        EXPECT_LE(row->Bounds().Right(), panel.Right() + 0.5f);
        EXPECT_GT(row->Bounds().h, 60.0f) << "the command wraps inside the panel";
        EXPECT_EQ(row->tooltip, L::T(L"Click to copy"));
        ::SendMessageW(row->Hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
        ::SendMessageW(row->Hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
        EXPECT_TRUE(PumpUntil([&] { return ClipboardText() == command; }));
        EXPECT_EQ(ClipboardText(), command);
    }
    L::Vi = false;
    EXPECT_TRUE(UiErrors().empty());
}

TEST_F(ProgramsPageWindow, TicksTheHeaderBoxAndTheKeysKeepTicksAcrossSearches) {
    ProgramsPage& page = OpenPage();
    Type(page, L"VantorelPage");
    HWND list = page.List().Hwnd();
    HWND header = page.SelectAllBox().Hwnd();

    ::SendMessageW(header, BM_CLICK, 0, 0);
    PumpPending();
    EXPECT_EQ(page.Model().TickCount(), 6u);
    EXPECT_EQ(page.SelectAllBox().State(), CheckState::Checked);
    EXPECT_EQ(page.UninstallButton().Text(), L"Uninstall (6)");
    EXPECT_TRUE(page.ClearButton().IsVisible());
    ::SendMessageW(header, BM_CLICK, 0, 0);
    PumpPending();
    EXPECT_EQ(page.Model().TickCount(), 0u);
    EXPECT_EQ(page.SelectAllBox().State(), CheckState::Unchecked);
    EXPECT_FALSE(page.ClearButton().IsVisible());

    ClickTick(page, 0);
    EXPECT_EQ(page.SelectAllBox().State(), CheckState::Indeterminate);
    EXPECT_TRUE(page.List().Selected().empty()) << "a tick does not select";
    Type(page, L"Beta");
    EXPECT_EQ(page.SelectAllBox().State(), CheckState::Unchecked) << "the ticked program is hidden";
    EXPECT_EQ(page.UninstallButton().Text(), L"Uninstall (1)");
    EXPECT_TRUE(Has(TextsIn(page.Details()), L"VantorelPage Alpha Editor")) << "a hidden tick stays the target";

    // An empty view: the header box is off and a click on it changes nothing.
    Type(page, L"no such program at all");
    ::SendMessageW(header, BM_CLICK, 0, 0);
    PumpPending();
    EXPECT_EQ(page.SelectAllBox().State(), CheckState::Unchecked);
    EXPECT_EQ(page.Model().TickCount(), 1u);

    Type(page, L"VantorelPage");
    Press(list, 'A', true);
    EXPECT_EQ(page.Model().TickCount(), 6u) << "Ctrl+A ticks";
    EXPECT_TRUE(page.List().Selected().empty()) << "instead of selecting";
    Press(list, VK_ESCAPE);
    EXPECT_EQ(page.Model().TickCount(), 0u);
    ClickRow(page, 2);
    Press(list, VK_SPACE);
    EXPECT_TRUE(page.Model().IsTicked(page.Model().Visible()[2]));
    Press(list, VK_SPACE);
    EXPECT_EQ(page.Model().TickCount(), 0u);

    // A reload keeps the ticks and the selection of the same programs.
    ClickTick(page, 4);
    ClickRow(page, 1);
    Task<> reload = AppState::ReloadAsync();
    PumpUntil(reload);
    PumpPending();
    EXPECT_TRUE(page.Model().IsTicked(page.Model().Visible()[4]));
    EXPECT_EQ(page.Model().TickCount(), 1u);
    EXPECT_EQ(page.List().Selected(), std::vector<int>{1});
    EXPECT_TRUE(UiErrors().empty());
}

// A search that leaves one program: its row has the keyboard's focus but is not selected,
// and Space ticks it as it ticks a selection.
TEST_F(ProgramsPageWindow, SpaceTicksTheOneRowASearchLeftFocused) {
    ProgramsPage& page = OpenPage();
    Type(page, L"VantorelPage");
    ClickRow(page, 0);  // Alpha: gone from the next view, its row's focus stays
    Type(page, L"VantorelPage Beta");
    ASSERT_EQ(page.Model().Visible().size(), 1u);
    ::SetFocus(page.List().Hwnd());
    ASSERT_TRUE(page.List().Selected().empty());
    ASSERT_EQ(page.List().Focused(), 0);
    PostKey(VK_SPACE);
    EXPECT_TRUE(page.Model().IsTicked(page.Model().Visible()[0]));
    EXPECT_EQ(page.UninstallButton().Text(), L"Uninstall (1)");
    PostKey(VK_SPACE);
    EXPECT_EQ(page.Model().TickCount(), 0u);
    EXPECT_TRUE(UiErrors().empty());
}

TEST_F(ProgramsPageWindow, UninstallAsksForProtectedEntriesAndHandsTheTicksToTheWizard) {
    ProgramsPage& page = OpenPage();
    Type(page, L"VantorelPage");
    std::vector<std::wstring> asked;
    int answer = 1;  // Cancel
    Kit::AnswerHook = [&](const Kit::AskSpec& ask) -> std::optional<int> {
        asked.push_back(ask.title + L": " + ask.message);
        return answer;
    };
    ClickTick(page, 3);  // Epsilon, marked not removable
    ClickTick(page, 0);
    Press(page.List().Hwnd(), VK_DELETE);
    ASSERT_TRUE(PumpUntil([&] { return !asked.empty(); }));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0],
              L"Protected entry: VantorelPage Epsilon Locked is marked as not removable by its publisher. "
              L"Continue anyway?");
    EXPECT_EQ(wizardRuns_, 0) << "declined: none of the targets";
    EXPECT_EQ(page.Model().TickCount(), 2u);

    answer = 0;
    ::SendMessageW(page.ScanOnlyButton().Hwnd(), BM_CLICK, 0, 0);
    EXPECT_TRUE(PumpUntil([&] { return wizardRuns_ == 1 && page.Model().TickCount() == 0 && !AppState::Loading(); }));
    PumpPending();
    EXPECT_EQ(wizardTargets_,
              (std::vector<std::wstring>{L"VantorelPage Alpha Editor", L"VantorelPage Epsilon Locked"}));
    EXPECT_TRUE(wizardScanOnly_);
    EXPECT_EQ(page.Model().TickCount(), 0u) << "ticks end with the uninstall";

    // The menu acts on what it was opened for; a double click uninstalls the selection.
    ClickRow(page, 1);
    PopupMenu::PickHook = [](const PopupMenu&) { return 0; };  // "Uninstall"
    ::SendMessageW(page.List().Hwnd(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(page.List().Hwnd()),
                   MAKELPARAM(-1, -1));
    EXPECT_TRUE(PumpUntil([&] { return wizardRuns_ == 2 && !AppState::Loading(); }));
    EXPECT_EQ(wizardTargets_.back(), L"VantorelPage Beta Tools");
    EXPECT_FALSE(wizardScanOnly_);

    ClickRow(page, 0);
    RECT row{};
    ListView_GetItemRect(page.List().Hwnd(), 0, &row, LVIR_BOUNDS);
    const LPARAM at = MAKELPARAM(200, (row.top + row.bottom) / 2);
    ::PostMessageW(page.List().Hwnd(), WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    ::PostMessageW(page.List().Hwnd(), WM_LBUTTONUP, 0, at);
    EXPECT_TRUE(PumpUntil([&] { return wizardRuns_ == 3 && !AppState::Loading(); }));
    EXPECT_EQ(wizardTargets_.back(), L"VantorelPage Alpha Editor") << "a double click uninstalls";
    EXPECT_TRUE(UiErrors().empty());
}

// When the wizard closes the page shows at once that its programs were handed over, not
// after the reload: no ticks, no selection, no "2 programs selected", Uninstall disabled.
TEST_F(ProgramsPageWindow, TheWizardsProgramsLeaveTheScreenBeforeTheReloadEnds) {
    ProgramsPage& page = OpenPage();
    Type(page, L"VantorelPage");
    ClickRow(page, 0);
    ClickRow(page, 1, true);
    ClickTick(page, 2);
    ASSERT_TRUE(page.UninstallButton().IsEnabled());
    std::atomic<bool> hold{true};
    AppState::Inventory = [&hold](bool showSystem, bool showUpdates) {
        while (hold) std::this_thread::sleep_for(5ms);
        return Core::ProgramInventory::Load(showSystem, showUpdates);
    };
    ::SendMessageW(page.UninstallButton().Hwnd(), BM_CLICK, 0, 0);
    EXPECT_TRUE(PumpUntil([&] { return wizardRuns_ == 1 && AppState::Loading(); }));
    PumpPending();
    EXPECT_EQ(page.Model().TickCount(), 0u);
    EXPECT_TRUE(page.List().Selected().empty());
    EXPECT_FALSE(page.UninstallButton().IsEnabled());
    EXPECT_FALSE(Has(TextsIn(page.Details()), L"2 programs selected"));
    hold = false;
    EXPECT_TRUE(PumpUntil([&] { return !AppState::Loading(); }));
    EXPECT_TRUE(UiErrors().empty());
}

TEST_F(ProgramsPageWindow, RemoveEntryBacksTheKeyUpRemovesItAndReloads) {
    ProgramsPage& page = OpenPage();
    Type(page, L"Delta Remove");
    ASSERT_EQ(Rows(page), std::vector<std::wstring>{L"VantorelPage Delta Remove"});
    ClickRow(page, 0);
    std::vector<std::wstring> asked;
    Kit::AnswerHook = [&](const Kit::AskSpec& ask) -> std::optional<int> {
        asked.push_back(ask.title);
        return 0;
    };
    std::vector<std::wstring> items;
    PopupMenu::PickHook = [&](const PopupMenu& menu) {
        for (const auto& item : menu.Items()) items.push_back(item.separator ? L"-" : item.text);
        return 2;  // "Remove entry from the list only"
    };
    // The log line is written on the thread that removed the entry: a worker, never the UI's.
    std::atomic<int> removedOnUiThread{-1};
    auto logged = Core::AppLog::Line().Subscribe([&](const std::wstring& entry) {
        if (entry.find(L"Removed entry ") != std::wstring::npos && entry.find(L"VantorelPageDelta") != std::wstring::npos)
            removedOnUiThread = Dispatcher::OnUiThread() ? 1 : 0;
    });
    ::SendMessageW(page.List().Hwnd(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(page.List().Hwnd()),
                   MAKELPARAM(-1, -1));
    EXPECT_TRUE(PumpUntil([&] { return Rows(page).empty() && !AppState::Loading(); }));
    EXPECT_EQ(items, (std::vector<std::wstring>{L"Uninstall", L"Skip uninstaller, scan only",
                                                L"Remove entry from the list only", L"-", L"Open install folder",
                                                L"Open registry key", L"Search the web", L"Copy details"}));
    EXPECT_EQ(asked, std::vector<std::wstring>{L"Remove entry only"});
    EXPECT_EQ(removedOnUiThread.load(), 0) << "the backup and the registry delete ran on a worker";
    EXPECT_FALSE(kUninstall.Child(L"VantorelPageDelta").Exists());
    bool backedUp = false;
    for (const auto& backup : Core::BackupStore::List())
        backedUp = backedUp || (backup.Title == L"Entry VantorelPage Delta Remove" && backup.HasRegistry);
    EXPECT_TRUE(backedUp);
    EXPECT_TRUE(UiErrors().empty());
}

TEST_F(ProgramsPageWindow, IconsArriveFromAWorkerWithoutMovingTheListAndAReloadMeanwhileGetsThemToo) {
    // Enough icons that a load is still running when a list from memory replaces its own.
    const std::wstring icon = Fixture::TestBinFolder() + L"\\Vantorel.exe";
    for (int i = 0; i < 60; ++i) {
        const std::wstring n = std::to_wstring(100 + i);
        Add(kUninstall, L"VantorelIcons" + n, L"VantorelIcons " + n, L"Icons", L"C:\\windows\\system32\\notepad.exe")
            .SetString({}, L"DisplayIcon", icon);
    }
    ProgramsPage& page = OpenPage();
    ASSERT_TRUE(PumpUntil([&] { return !page.LoadingIcons(); }));
    Type(page, L"VantorelPage");
    ClickRow(page, 4);
    ClickTick(page, 1);
    auto iconOf = [&](std::wstring_view name) {
        for (size_t i = 0; i < page.Model().Count(); ++i)
            if (page.Model().Program(i).displayName == name) return page.Model().Icon(i);
        return std::shared_ptr<const ImagePixels>();
    };
    auto allIcons = [&] {
        for (size_t i = 0; i < page.Model().Count(); ++i)
            if (page.Model().Program(i).publisher == L"Icons" && !page.Model().Icon(i)) return false;
        return true;
    };
    EXPECT_TRUE(allIcons());

    // Two lists in a row, from memory: the second arrives while the first one's icons load.
    const Core::ProgramList installed = Core::ProgramInventory::Load(false, false);
    AppState::Inventory = [&](bool, bool) {
        Core::ProgramList copy;
        for (const auto& entry : installed) copy.push_back(std::make_shared<Core::ProgramEntry>(*entry));
        return copy;
    };
    std::vector<bool> loadingWhenChanged;
    auto heard = AppState::OnProgramsChanged([&] { loadingWhenChanged.push_back(page.LoadingIcons()); });
    Task<> first = AppState::ReloadAsync();
    PumpUntil(first);
    EXPECT_TRUE(allIcons()) << "the same programs keep their icons through a reload (no blank tiles on F5)";
    Task<> second = AppState::ReloadAsync();
    PumpUntil(second);
    ASSERT_EQ(loadingWhenChanged, (std::vector<bool>{true, true}))
        << "the second list came during the first one's load";
    EXPECT_TRUE(PumpUntil([&] { return allIcons() && !page.LoadingIcons(); }))
        << "the running load went on to the new list";
    EXPECT_TRUE(iconOf(L"VantorelPage Alpha Editor"));
    EXPECT_TRUE(iconOf(kOddName));
    EXPECT_EQ(iconOf(L"VantorelPage Beta Tools"), nullptr) << "no icon to find: the tile stays";
    EXPECT_EQ(page.List().Selected(), std::vector<int>{4});
    EXPECT_TRUE(page.Model().IsTicked(page.Model().Visible()[1]));
    EXPECT_TRUE(UiErrors().empty());
}

TEST_F(ProgramsPageWindow, AScreenReaderWalksTheMainWindowAndHearsTicks) {
    ProgramsPage& page = OpenPage();
    Type(page, L"VantorelPage");
    const std::vector<Fixture::SpokenWindow> tree = Fixture::WalkAccessibleTree(window_->Hwnd());
    using Fixture::Named;

    // "&" is part of the name, never a mnemonic.
    const Fixture::SpokenWindow* backups = Named(tree, L::T(L"Backups & log"));
    ASSERT_NE(backups, nullptr);
    EXPECT_EQ(backups->role, ROLE_SYSTEM_PAGETAB);
    EXPECT_EQ(backups->shortcut, L"(none)");
    const Fixture::SpokenWindow* programs = Named(tree, L::T(L"Programs"));
    ASSERT_NE(programs, nullptr);
    EXPECT_NE(programs->state & STATE_SYSTEM_SELECTED, 0) << "the page on screen";

    // The select-all box is named by its tooltip; the combos by what they choose.
    const Fixture::SpokenWindow* all = Named(tree, L::T(L"Select or clear all visible programs (Ctrl+A / Esc)"));
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(all->role, ROLE_SYSTEM_CHECKBUTTON);
    const Fixture::SpokenWindow* filter = Named(tree, L::T(L"Filter"));
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->role, ROLE_SYSTEM_COMBOBOX);
    EXPECT_EQ(filter->value, L::T(L"All programs"));
    const Fixture::SpokenWindow* sort = Named(tree, L::T(L"Sort"));
    ASSERT_NE(sort, nullptr);
    EXPECT_EQ(sort->value, L::T(L"Sort: name"));

    // The page, the list and the details panel say where the focus landed.
    EXPECT_NE(Named(tree, L::T(L"Program details")), nullptr);
    const auto lists = std::count_if(tree.begin(), tree.end(), [](const Fixture::SpokenWindow& s) {
        return s.name == L::T(L"Installed programs");
    });
    EXPECT_GE(lists, 2) << "the page's surface and its list";
    const Fixture::SpokenWindow* list = Fixture::OfWindow(tree, page.List().Hwnd());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->name, L::T(L"Installed programs"));
    // A row reads all that it shows.
    ASSERT_FALSE(list->children.empty());
    EXPECT_EQ(list->children.front().name, L"VantorelPage Alpha Editor, Alpha Soft, 1.0, 2.0 MB, x64");

    // A tick is a state change of its row, and the header box follows.
    Fixture::WinEventLog events;
    ASSERT_TRUE(events.Hooked());
    ClickTick(page, 0);
    EXPECT_TRUE(PumpUntil([&] {
        return events.Saw(EVENT_OBJECT_STATECHANGE, page.List().Hwnd(), 1) &&
               events.Saw(EVENT_OBJECT_STATECHANGE, page.SelectAllBox().Hwnd());
    }));
    EXPECT_TRUE(events.Saw(EVENT_OBJECT_STATECHANGE, page.List().Hwnd(), 1));
    EXPECT_TRUE(events.Saw(EVENT_OBJECT_STATECHANGE, page.SelectAllBox().Hwnd()));
    auto rows = Fixture::ClientObjectOf(page.List().Hwnd());
    EXPECT_NE(Fixture::AccessibleNumber(*rows.get(), 1, &IAccessible::get_accState) & STATE_SYSTEM_CHECKED, 0);
    auto box = Fixture::ClientObjectOf(page.SelectAllBox().Hwnd());
    EXPECT_NE(Fixture::AccessibleNumber(*box.get(), CHILDID_SELF, &IAccessible::get_accState) & STATE_SYSTEM_MIXED, 0);
    // The counts line changed its text: one name change of that painted child, whose id
    // still names it when a screen reader asks.
    events.Clear();
    Type(page, L"VantorelPage Beta");
    ASSERT_TRUE(PumpUntil([&] {
        const std::vector<std::wstring> all = events.Heard(EVENT_OBJECT_NAMECHANGE);
        return std::count(all.begin(), all.end(), SpeakableText(page.Summary().Text())) > 0;
    }));
    PumpPending();  // and whatever the same change still had queued
    const std::vector<std::wstring> heard = events.Heard(EVENT_OBJECT_NAMECHANGE);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), SpeakableText(page.Summary().Text())), 1)
        << "the summary line's new text is announced once";

    // The side bar is one Tab stop.
    int stops = 0;
    for (int i = 0; i < PageCount; ++i) stops += (::GetWindowLongPtrW(window_->Entry(i).Hwnd(), GWL_STYLE) & WS_TABSTOP) != 0;
    EXPECT_EQ(stops, 1);

    // The details of a program: each value a control the keyboard reaches, saying what it copies.
    Type(page, L"VantorelPage Alpha");
    ClickRow(page, 0);
    PumpPending();  // the details' layout
    const auto withDetails = Fixture::WalkAccessibleTree(window_->Hwnd());
    const std::wstring copyVersion = L"Copy " + L::T(L"Version") + L": 1.0";
    const Fixture::SpokenWindow* version = Named(withDetails, copyVersion, ROLE_SYSTEM_PUSHBUTTON);
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->description, L::T(L"Click to copy"));
    EXPECT_NE(::GetWindowLongPtrW(version->window, GWL_STYLE) & WS_TABSTOP, 0);
    Press(version->window, VK_SPACE);
    EXPECT_TRUE(PumpUntil([&] { return ClipboardText() == L"1.0"; }));

    // An arrow key in the list fills the details anew: new content told once.
    Type(page, L"VantorelPage");
    ClickRow(page, 0);
    PumpPending();  // the details' layout, and what it told
    const HWND details = Named(Fixture::WalkAccessibleTree(window_->Hwnd()), L::T(L"Program details"))->window;
    events.Clear();
    Press(page.List().Hwnd(), VK_DOWN);
    ASSERT_TRUE(PumpUntil([&] { return events.Count(EVENT_OBJECT_REORDER, details) > 0; }));
    PumpPending();  // and whatever the same step still had queued
    EXPECT_EQ(events.Count(EVENT_OBJECT_REORDER, details), 1u);
}

// Every page's surface says which page the focus is in: its own name, or the side bar's.
TEST_F(ProgramsPageWindow, EveryPagesSurfaceIsNamed) {
    OpenPage();
    for (int index = 0; index < PageCount; ++index) {
        window_->Navigate(index);
        PumpPending();  // the page realized and laid out
        const Ui::Surface* surface = dynamic_cast<const Ui::Surface*>(window_->Page(index).View()->Host());
        ASSERT_NE(surface, nullptr) << index;
        const Fixture::SpokenWindow spoken = Fixture::Speak(surface->Hwnd());
        const std::wstring label = L::T(PageSlots()[static_cast<size_t>(index)].label);
        EXPECT_EQ(spoken.name, index == PageIndex::Programs ? L::T(L"Installed programs") : label) << index;
    }
}

// The type column holds every set of badges a row can show, in both languages and at the
// usual scales: a badge that does not fit is left out, and a per-user program would lose its
// "USER" badge.
TEST_F(ProgramsPageWindow, TheTypeColumnHoldsEveryRowsBadgesInBothLanguages) {
    const float typeColumn = GridDefs::Parse(ProgramRow::ColumnDefs).back().value;
    for (const bool vietnamese : {false, true}) {
        L::Vi = vietnamese;
        for (const Core::ProgramScope scope :
             {Core::ProgramScope::Machine64, Core::ProgramScope::Machine32, Core::ProgramScope::User}) {
            ProgramFacts facts;
            facts.scope = scope;
            for (const float scale : {1.0f, 1.25f, 1.5f}) {
                GdiTextMeasurer measurer(scale);
                EXPECT_LE(RowBadges::Width(measurer, ProgramRow::TypeBadges(facts)), typeColumn)
                    << (vietnamese ? "vi" : "en") << ", scope " << static_cast<int>(scope) << ", scale " << scale;
            }
        }
    }
    L::Vi = false;
}

TEST_F(ProgramsPageWindow, Screenshots) {
    ProgramsPage& page = OpenPage();
    Type(page, L"VantorelPage");
    ClickTick(page, 0);
    ClickTick(page, 2);
    ClickRow(page, 0);
    ASSERT_TRUE(PumpUntil([&] { return !page.LoadingIcons(); }));
    const std::wstring folder = Fixture::ArtifactsFolder() + L"\\programs";
    for (int dark = 1; dark >= 0; --dark) {
        if (AppTheme::IsDark() != (dark == 1)) window_->ToggleTheme();
        // A ticked row shows the accent tick box in the check column.
        RECT row{};
        ListView_GetItemRect(page.List().Hwnd(), 2, &row, LVIR_BOUNDS);
        POINT corner{row.left, row.top};
        ::MapWindowPoints(page.List().Hwnd(), window_->Hwnd(), &corner, 1);
        const RECT box{corner.x + 12, corner.y + 10, corner.x + 34, corner.y + 36};
        const auto tickShown = [&](const Fixture::ScreenPixels& pixels) {
            return pixels.CountNear(box, Colors::Accent, 24).first;
        };
        EXPECT_TRUE(PumpUntil([&] { return tickShown(Fixture::ScreenPixels(window_->Hwnd())) > 100; }));
        Fixture::ScreenPixels shot(window_->Hwnd());
        EXPECT_TRUE(shot.SavePng(folder + L"\\" + (dark ? L"dark" : L"light") + L"-page0.png"));
        EXPECT_GT(tickShown(shot), 100);
    }
    EXPECT_TRUE(UiErrors().empty());
}

}  // namespace
}  // namespace Vantorel::Ui
