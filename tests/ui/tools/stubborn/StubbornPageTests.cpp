// The Stubborn files page on the real main window and real trees of the test prefix: a file
// held open by another process, attributes and names Windows dislikes, the safety guard, a
// path gone since the scan, closing a locker and closing the window during a scan.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <vector>

#include "app/AppState.h"
#include "app/L.h"
#include "app/shell/MainWindow.h"
#include "app/shell/Pages.h"
#include "core/base/AppLog.h"
#include "core/base/PathUtil.h"
#include "core/base/Settings.h"
#include "core/files/UnlockerSystem.h"
#include "core/processes/Processes.h"
#include "core/support/Cancel.h"
#include "core/support/Text.h"
#include "support/DropMessage.h"
#include "support/Fixtures.h"
#include "support/HostLink.h"
#include "support/HeldFiles.h"
#include "support/Watchdog.h"
#include "ui/NodeSearch.h"
#include "ui/Screenshot.h"
#include "ui/controls/AccessibleProbe.h"
#include "ui/controls/ButtonNode.h"
#include "ui/controls/CheckNode.h"
#include "ui/controls/EditNode.h"
#include "ui/controls/LogBoxNode.h"
#include "ui/graphics/AppTheme.h"
#include "ui/graphics/Palette.h"
#include "ui/hosts/TabStripNode.h"
#include "ui/kit/Kit.h"
#include "ui/kit/KitFixture.h"
#include "ui/kit/Pickers.h"
#include "ui/pages/PageTable.h"
#include "ui/tools/stubborn/StubbornPage.h"

namespace Vantorel::Ui {
namespace {

using namespace std::chrono_literals;
using Fixture::ById;
using Fixture::PumpFor;
using Fixture::PumpPending;
using Fixture::PumpUntil;
using Fixture::HeldFiles;
using Fixture::TempFolder;

// Wine gives every folder to the signed-in user, who could swap it for a link before the
// restart, so the engine queues nothing there; on Windows these folders are the
// administrators'.
class NoRepointRisk final : public Core::RealUnlockerSystem {
public:
    std::optional<std::wstring> RepointRisk(const std::wstring&) override { return std::nullopt; }
};

StubbornEngine QueueingEngine() {
    static NoRepointRisk system;
    StubbornEngine engine = StubbornEngine::Real();
    engine.Files = &system;
    return engine;
}

bool Gone(const std::wstring& path) { return !Core::Unlocker::Exists(Core::Unlocker::Long(path)); }

class StubbornPageWindow : public Fixture::KitWindowFixture {
protected:
    void SetUp() override {
        KitWindowFixture::SetUp();
        L::Vi = false;
        Core::Settings::IsVietnamese = false;
        Kit::AnswerHook = [this](const Kit::AskSpec& ask) -> std::optional<int> {
            asked_.push_back(ask.title + L"|" + ask.message);
            return answer_(ask);
        };
    }
    void TearDown() override {
        CloseWindow();
        Kit::AnswerHook = nullptr;
        KitWindowFixture::TearDown();
    }

    StubbornPage& OpenPage(StubbornEngine engine = StubbornEngine::Real()) {
        window_ = MainWindow::Make([engine](int index, MainWindow& owner) -> std::shared_ptr<Page> {
            if (index == PageIndex::StubbornFiles) return StubbornPage::Make(owner, engine);
            return MakePage(index, owner);
        });
        Task<> opened = window_->Open();
        PumpUntil(opened);
        window_->Navigate(PageIndex::StubbornFiles);
        PumpPending();
        return *window_->PageAs<StubbornPage>(PageIndex::StubbornFiles);
    }
    // The main window and its pages gone, for a test that opens another.
    void CloseWindow() {
        if (window_) window_->Destroy();
        window_.reset();
        PumpFor(20ms);
    }
    Node* View(StubbornPage& page) { return page.View().get(); }
    void Press(StubbornPage& page, std::wstring_view id) {
        ById<ButtonNode>(View(page), id).Click();
        PumpPending();
        ASSERT_TRUE(PumpUntil([&] { return !page.Busy(); }));
        PumpPending();
    }
    static std::wstring Status(StubbornPage& page, size_t i) { return page.Model().Items().at(i).Status; }
    static Rgba Colour(StubbornPage& page, size_t i) { return page.Model().Items().at(i).StatusColor; }
    static std::wstring CountLine(StubbornPage& page) { return ById<TextNode>(page.View().get(), L"stubborn.count").Text(); }
    [[nodiscard]] bool AskedAbout(std::wstring_view title) const {
        for (const auto& ask : asked_)
            if (ask.starts_with(std::wstring(title) + L"|")) return true;
        return false;
    }

    std::shared_ptr<MainWindow> window_;
    std::vector<std::wstring> asked_;
    std::function<std::optional<int>(const Kit::AskSpec&)> answer_ = [](const Kit::AskSpec&) { return 0; };
};

// What a screen reader finds: the page, its list, the results' tab strip and the report
// named, the current tab selected, and tabbing onto the strip lands on that tab, which the
// focus event and the focus question both name.
TEST_F(StubbornPageWindow, AScreenReaderFindsTheResultsTabsNamedAndTabbingOntoThemNamesTheTab) {
    StubbornPage& page = OpenPage();
    HWND tabs = ById<TabStripNode>(View(page), L"stubborn.tabs").Hwnd();
    const auto tree = Fixture::WalkAccessibleTree(window_->Hwnd());
    const Fixture::SpokenWindow* surface = Fixture::OfWindow(tree, ::GetParent(tabs));
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->name, L"Stubborn files");
    const Fixture::SpokenWindow* strip = Fixture::OfWindow(tree, tabs);
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->name, L"Scan results");
    EXPECT_EQ(strip->role, ROLE_SYSTEM_PAGETABLIST);
    ASSERT_EQ(strip->children.size(), 2u);
    EXPECT_EQ(strip->children[0].name, L"Diagnosis");
    EXPECT_NE(strip->children[0].state & STATE_SYSTEM_SELECTED, 0);
    const Fixture::SpokenWindow* report =
        Fixture::OfWindow(tree, page.Report().Hwnd());
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->name, L"Diagnosis");
    EXPECT_NE(Fixture::Named(tree, L"Paste an absolute file or folder path...", ROLE_SYSTEM_TEXT), nullptr);

    Fixture::WinEventLog events;
    ASSERT_TRUE(events.Hooked());
    KitWindowFixture::Press(ById<ButtonNode>(View(page), L"stubborn.copyReport").Hwnd(), VK_TAB);
    ASSERT_EQ(::GetFocus(), tabs);
    const auto focusHeard = [&] {
        const auto heard = events.Heard(EVENT_OBJECT_FOCUS);
        return heard.empty() ? std::wstring() : heard.back();
    };
    EXPECT_TRUE(PumpUntil([&] { return focusHeard() == L"Diagnosis"; })) << Core::Text::ToUtf8(focusHeard());
    EXPECT_EQ(Fixture::Speak(tabs).focus, 1) << "the focus question answers with the current tab";
    KitWindowFixture::Press(tabs, VK_RIGHT);
    EXPECT_TRUE(PumpUntil([&] { return focusHeard() == L"Using processes"; })) << Core::Text::ToUtf8(focusHeard());
    EXPECT_EQ(Fixture::Speak(tabs).focus, 2);
}

TEST_F(StubbornPageWindow, TypedPickedAndDroppedPathsAreListedOnceAndRemovingFollowsTheSelection) {
    TempFolder folder;
    const std::wstring a = folder.Write(L"a.txt");
    const std::wstring b = folder.Write(L"sub\\b.txt");
    StubbornPage& page = OpenPage();
    EditNode& box = ById<EditNode>(View(page), L"stubborn.path");

    // An empty box and an empty list: only the focus moves to the box.
    Press(page, L"stubborn.scan");
    EXPECT_TRUE(asked_.empty());
    EXPECT_TRUE(page.Model().Items().empty());

    box.SetText(L"not\\absolute");
    KitWindowFixture::Press(box.Hwnd(), VK_RETURN);
    ASSERT_TRUE(PumpUntil([&] { return AskedAbout(L"Invalid path"); }));
    EXPECT_TRUE(page.Model().Items().empty());

    box.SetText(a);
    KitWindowFixture::Press(box.Hwnd(), VK_RETURN);
    ASSERT_TRUE(PumpUntil([&] { return !page.Busy() && !page.Model().Items().empty() && page.Model().Items()[0].Report; }));
    EXPECT_EQ(box.Text(), L"");
    EXPECT_EQ(page.Model().Items()[0].Status, L"No blocker detected");

    // The same path in other letters scans the listed item again.
    std::wstring upper = a;
    for (auto& c : upper) c = static_cast<wchar_t>(::towupper(c));
    box.SetText(upper);
    Press(page, L"stubborn.scanPath");
    EXPECT_EQ(page.Model().Items().size(), 1u);

    Kit::PickerHook = [&](const Kit::PickRequest& request) -> std::optional<std::vector<std::wstring>> {
        if (request.folders) return std::vector<std::wstring>{folder / L"sub"};
        return std::vector<std::wstring>{a, b};
    };
    ById<ButtonNode>(View(page), L"stubborn.addFiles").Click();
    ASSERT_TRUE(PumpUntil([&] { return page.Model().Items().size() == 2; }));
    ById<ButtonNode>(View(page), L"stubborn.addFolder").Click();
    ASSERT_TRUE(PumpUntil([&] { return page.Model().Items().size() == 3; }));
    Kit::PickerHook = nullptr;
    // What is at each path is read on a worker.
    ASSERT_TRUE(PumpUntil([&] { return page.Model().Items()[2].Folder && page.Model().Items()[1].Folder; }));
    EXPECT_TRUE(*page.Model().Items()[2].Folder);
    EXPECT_FALSE(*page.Model().Items()[1].Folder);

    // Removing the selected item selects the first one left, and the diagnosis follows.
    page.List().SetSelection({1}, 1);
    PumpPending();
    EXPECT_EQ(page.Report().Text(),
              L"Add a path and scan. Scanning does not delete files, change permissions or close programs.");
    Press(page, L"stubborn.remove");
    ASSERT_EQ(page.Model().Items().size(), 2u);
    EXPECT_EQ(page.List().Selected(), std::vector<int>{0});
    EXPECT_TRUE(page.Report().Text().starts_with(a + L"\r\n")) << Core::Text::ToUtf8(page.Report().Text());

    Press(page, L"stubborn.clear");
    EXPECT_TRUE(page.Model().Items().empty());
    EXPECT_EQ(CountLine(page), L"0 items");
    EXPECT_TRUE(UiErrors().empty());
}

TEST_F(StubbornPageWindow, AHeldFileFailsInUseByDefaultAndWaitsForTheRestartWhenAsked) {
    TempFolder folder;
    const std::wstring held = folder.Write(L"held.txt");
    HeldFiles holder({held});
    Fixture::ToolRecorder shutdown(L"shutdown");
    shutdown.Answer(0);
    StubbornPage& page = OpenPage(QueueingEngine());
    Fixture::PostDrop(window_->Hwnd(), {held});
    ASSERT_TRUE(PumpUntil([&] { return page.Model().Items().size() == 1; })) << "a dropped file is listed";

    Press(page, L"stubborn.scan");
    EXPECT_EQ(Status(page, 0), L"1 findings");
    EXPECT_EQ(CountLine(page), L"Scan finished. Select a path to read its diagnosis.");
    const std::wstring report = page.Report().Text();
    EXPECT_NE(report.find(L"\u2022 Deletion blocked by an open handle\r\n"), std::wstring::npos)
        << Core::Text::ToUtf8(report);
    EXPECT_NE(report.find(L"Windows 32: "), std::wstring::npos);

    // Default options: ownership only. The file stays, nothing waits for a restart.
    Press(page, L"stubborn.delete");
    EXPECT_TRUE(AskedAbout(L"Delete permanently"));
    EXPECT_TRUE(Status(page, 0).starts_with(L"Failed: The process cannot access the file")) << Core::Text::ToUtf8(Status(page, 0));
    EXPECT_EQ(Colour(page, 0), Colors::Danger);
    EXPECT_FALSE(AskedAbout(L"Restart needed"));
    EXPECT_FALSE(Gone(held));

    // Delete at the next restart: queued, the restart question, shutdown after the OK only.
    ById<CheckNode>(View(page), L"stubborn.atRestart").Click();
    asked_.clear();
    Press(page, L"stubborn.delete");
    EXPECT_EQ(Status(page, 0), L"At next restart");
    EXPECT_EQ(Colour(page, 0), Colors::Warn);
    EXPECT_TRUE(AskedAbout(L"Restart needed"));
    ASSERT_TRUE(PumpUntil([&] { return shutdown.Calls().size() == 1; }));
    EXPECT_EQ(shutdown.Calls()[0], L"/r /t 5");
    EXPECT_TRUE(UiErrors().empty());
}

TEST_F(StubbornPageWindow, AFailedRestartIsReportedAndADeclinedOneNeverStarts) {
    TempFolder folder;
    const std::wstring held = folder.Write(L"held.txt");
    HeldFiles holder({held});
    Fixture::ToolRecorder shutdown(L"shutdown");
    shutdown.Answer(1190, "A system shutdown has already been scheduled.");
    StubbornPage& page = OpenPage(QueueingEngine());
    page.Add(held);
    ById<CheckNode>(View(page), L"stubborn.atRestart").Click();
    answer_ = [](const Kit::AskSpec& ask) { return ask.title == L"Restart needed" ? -1 : 0; };
    Press(page, L"stubborn.delete");
    EXPECT_TRUE(AskedAbout(L"Restart needed"));
    PumpFor(200ms);  // time for a restart that must not start
    EXPECT_TRUE(shutdown.Calls().empty()) << "declined: no restart";

    answer_ = [](const Kit::AskSpec&) { return 0; };
    asked_.clear();
    Press(page, L"stubborn.delete");
    ASSERT_TRUE(PumpUntil([&] { return AskedAbout(L"Windows did not restart"); }));
    EXPECT_TRUE(UiErrors().empty());
}

TEST_F(StubbornPageWindow, ReadOnlyHiddenLongAndTrailingDotTreeIsDeletedAndAChildListedAfterItIsPathNotFound) {
    TempFolder folder;
    const std::wstring tree = folder.MakeFolder(L"tree");
    const std::wstring readOnly = folder.Write(L"tree\\ro.txt");
    ::SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_READONLY);
    const std::wstring hidden = folder.Write(L"tree\\hidden.txt");
    ::SetFileAttributesW(hidden.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    std::wstring deep = tree;
    for (int i = 0; i < 6; ++i) deep += L"\\" + std::wstring(50, static_cast<wchar_t>(L'a' + i));
    for (size_t at = tree.size(); at != std::wstring::npos; at = deep.find(L'\\', at + 1))
        ::CreateDirectoryW(Core::Unlocker::Long(deep.substr(0, deep.find(L'\\', at + 1))).c_str(), nullptr);
    ASSERT_TRUE(Core::Unlocker::Exists(Core::Unlocker::Long(deep)));
    ASSERT_GE(deep.size(), 260u);
    const std::wstring dotted = Core::Unlocker::Long(tree + L"\\name.");
    Core::UniqueFileHandle file(::CreateFileW(dotted.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
    ASSERT_TRUE(file);
    file.reset();
    const std::wstring child = tree + L"\\ro.txt";

    StubbornPage& page = OpenPage();
    page.Add(tree);
    page.Add(child);  // below the folder, listed after it
    Press(page, L"stubborn.scan");
    EXPECT_TRUE(Status(page, 0).ends_with(L"findings")) << Core::Text::ToUtf8(Status(page, 0));
    const std::wstring report = page.Report().Text();
    EXPECT_NE(report.find(L"Long path"), std::wstring::npos);
    EXPECT_NE(report.find(L"Reserved name or trailing dot/space"), std::wstring::npos);

    Press(page, L"stubborn.delete");
    EXPECT_EQ(Status(page, 0), L"Deleted");
    EXPECT_EQ(Status(page, 1), L"Path not found") << "gone with its folder, no failure";
    EXPECT_EQ(Colour(page, 1), Colors::Muted);
    EXPECT_TRUE(Gone(tree));
    EXPECT_TRUE(UiErrors().empty());
}

// Names Windows would read as another item in a plain path (trailing dots or blanks) are
// deleted by their exact names: each item listed goes, the user's item beside them stays.
TEST_F(StubbornPageWindow, TheExactItemListedGoesAndTheUsersItemBesideItStays) {
    TempFolder folder;
    const std::wstring beside = folder.Write(L"report", "the user's");
    const std::vector<std::wstring> names{L"report.", L"report ", L"report...", L"data. \\cache.bin"};
    ASSERT_TRUE(::CreateDirectoryW(Core::Unlocker::Long(folder / L"data. ").c_str(), nullptr));
    StubbornPage& page = OpenPage();
    for (const std::wstring& name : names) {
        Fixture::WriteBytes(Core::Unlocker::Long(folder / name), "chosen");
        page.Add(folder / name);
    }
    Press(page, L"stubborn.delete");
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(Status(page, i), L"Deleted") << Core::Text::ToUtf8(names[i]);
        EXPECT_TRUE(Gone(folder / names[i])) << Core::Text::ToUtf8(names[i]);
    }
    EXPECT_EQ(Fixture::ReadBytes(beside), "the user's");
    EXPECT_TRUE(UiErrors().empty());
}

// Names that differ only in case sit side by side (Wine keeps names made through its Unix side
// apart; so does a Windows folder that tells case apart): an item below another spelling of a
// deleted folder is its own and is deleted too, and each item is found again by its own path.
TEST_F(StubbornPageWindow, AnItemBelowAFolderThatDiffersOnlyInCaseFromADeletedOneIsTriedAndDeleted) {
    TempFolder folder;
    const std::wstring upper = folder.Write(L"App\\main.exe", "app");
    const std::wstring lower = folder / L"app";
    ASSERT_TRUE(::CreateDirectoryW(Fixture::ThroughUnix(lower).c_str(), nullptr));
    Fixture::WriteBytes(Fixture::ThroughUnix(lower + L"\\file.txt"), "other");
    std::vector<std::wstring> logged;
    const auto log = Core::AppLog::Line().Subscribe([&](const std::wstring& line) {
        if (line.find(L"Stubborn delete ") != std::wstring::npos) logged.push_back(line.substr(line.find(L"Stubborn delete ")));
    });
    StubbornPage& page = OpenPage();
    page.Add(folder / L"App");
    page.Add(lower + L"\\file.txt");
    ASSERT_EQ(page.Model().Items().size(), 2u);
    Press(page, L"stubborn.delete");
    EXPECT_EQ(Status(page, 0), L"Deleted");
    EXPECT_EQ(Status(page, 1), L"Deleted");
    EXPECT_FALSE(Fixture::Exists(upper));
    EXPECT_EQ(::GetFileAttributesW(Fixture::ThroughUnix(lower + L"\\file.txt").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_NE(::GetFileAttributesW(Fixture::ThroughUnix(lower).c_str()), INVALID_FILE_ATTRIBUTES) << "only what was listed";
    EXPECT_EQ(logged, (std::vector<std::wstring>{L"Stubborn delete " + folder / L"App" + L": Deleted",
                                                 L"Stubborn delete " + lower + L"\\file.txt: Deleted"}));

    // Where Windows says the folder tells case apart, two spellings are two items, each found
    // again by its own path (Wine cannot say it; the page's seam does).
    const std::wstring a = folder.Write(L"Data.bin", "A");
    Fixture::WriteBytes(Fixture::ThroughUnix(folder / L"data.bin"), "b");
    StubbornEngine sensitive = StubbornEngine::Real();
    sensitive.CaseOf = [](const std::wstring&) { return Core::FolderCase::Sensitive; };
    window_->Destroy();
    window_.reset();
    StubbornPage& again = OpenPage(sensitive);
    again.Add(a);
    ASSERT_TRUE(PumpUntil([&] { return again.Model().Items()[0].Folder.has_value(); }));
    again.Add(folder / L"data.bin");
    ASSERT_EQ(again.Model().Items().size(), 2u);
    Press(again, L"stubborn.delete");
    EXPECT_EQ(Status(again, 0), L"Deleted");
    EXPECT_EQ(Status(again, 1), L"Deleted");
    EXPECT_EQ(::GetFileAttributesW(Fixture::ThroughUnix(a).c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(::GetFileAttributesW(Fixture::ThroughUnix(folder / L"data.bin").c_str()), INVALID_FILE_ATTRIBUTES);
}

// Enter as a new user presses it, the keypad's too: the "Invalid path" box that Enter in the
// path box opened closes with Enter on the OK the box focused, and "Scan causes", focused by a
// click, scans again on Enter.
TEST_F(StubbornPageWindow, EnterAnswersTheInvalidPathBoxAndPressesAClickedScanButton) {
    TempFolder folder;
    const std::wstring file = folder.Write(L"scanned.txt");
    std::atomic<int> scans = 0;
    StubbornEngine counted = StubbornEngine::Real();
    counted.Diagnose = [&scans, real = counted.Diagnose](const std::wstring& path, std::stop_token stop) {
        ++scans;
        return real(path, stop);
    };
    StubbornPage& page = OpenPage(counted);
    answer_ = [](const Kit::AskSpec&) -> std::optional<int> { return std::nullopt; };  // the box itself
    EditNode& box = ById<EditNode>(View(page), L"stubborn.path");
    for (const bool keypad : {false, true}) {
        SCOPED_TRACE(keypad ? "keypad Enter" : "Enter");
        box.SetText(L"not\\absolute");
        ::SetFocus(box.Hwnd());
        PostKey(VK_RETURN, keypad);
        HWND invalid = nullptr;
        ASSERT_TRUE(PumpUntil([&] { return (invalid = ::FindWindowW(L"Vantorel.Window", L"Invalid path")) != nullptr; }));
        PostKey(VK_RETURN, keypad);
        EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(invalid); }));
    }
    EXPECT_TRUE(page.Model().Items().empty());

    box.SetText(L"");  // a typed path is scanned first
    page.Add(file);
    ASSERT_TRUE(PumpUntil([&] { return page.Model().Items()[0].Folder.has_value(); }));
    HWND scan = ById<ButtonNode>(View(page), L"stubborn.scan").Hwnd();
    ClickWithPointer(scan);
    ASSERT_TRUE(PumpUntil([&] { return scans == 1 && !page.Busy(); }));
    ASSERT_TRUE(PumpUntil([&] { return ::GetFocus() == scan; })) << "the button has the focus back after its scan";
    for (const bool keypad : {false, true}) {
        const int before = scans;
        PostKey(VK_RETURN, keypad);
        EXPECT_TRUE(PumpUntil([&] { return scans == before + 1 && !page.Busy(); }));
    }
    EXPECT_EQ(Status(page, 0), L"No blocker detected");
}

// What is at a listed path is read on a worker: a drive that stops answering holds the worker,
// never the window, and the row shows that it waits.
TEST_F(StubbornPageWindow, AListedPathIsLookedAtOnAWorkerWhileTheWindowGoesOnAnswering) {
    TempFolder folder;
    const std::wstring sub = folder.MakeFolder(L"sub");
    Fixture::Gate gate;
    StubbornEngine slow = StubbornEngine::Real();
    slow.CaseOf = [&gate](const std::wstring&) {
        gate.Wait();
        return Core::FolderCase::Unknown;
    };
    StubbornPage& page = OpenPage(slow);
    {
        Fixture::Watchdog watchdog(window_->Hwnd(), gate);
        page.Add(sub);
        ASSERT_TRUE(PumpUntil([&] { return watchdog.Done(); }));
        EXPECT_TRUE(watchdog.Answered()) << "the window waited for the drive";
    }
    EXPECT_FALSE(page.Model().Items()[0].Folder.has_value()) << "not known yet: the row's icon is muted";
    gate.Open();
    ASSERT_TRUE(PumpUntil([&] { return page.Model().Items()[0].Folder.has_value(); }));
    EXPECT_TRUE(*page.Model().Items()[0].Folder);
}

TEST_F(StubbornPageWindow, AnItemUnderTheWindowsFolderIsRefusedBeforeTheConfirmationAndNotCounted) {
    TempFolder folder;
    const std::wstring mine = folder.Write(L"mine.txt");
    const std::wstring windows = Core::PathUtil::Combine(Core::PathUtil::Windows(), L"system32\\notepad.exe");
    StubbornPage& page = OpenPage();
    Fixture::PostDrop(window_->Hwnd(), {windows, mine});
    ASSERT_TRUE(PumpUntil([&] { return page.Model().Items().size() == 2; }));
    std::wstring confirmation;
    answer_ = [&](const Kit::AskSpec& ask) -> std::optional<int> {
        if (ask.title == L"Delete permanently") {
            confirmation = ask.message;
            EXPECT_TRUE(page.Model().Items()[0].Status.starts_with(L"Refused: ")) << "marked before the question";
        }
        return -1;  // declined: nothing is deleted
    };
    Press(page, L"stubborn.delete");
    EXPECT_TRUE(confirmation.starts_with(L"1 items will be deleted permanently")) << Core::Text::ToUtf8(confirmation);
    EXPECT_EQ(confirmation.find(L"notepad"), std::wstring::npos);
    EXPECT_TRUE(page.Model().Items()[0].Refused);
    EXPECT_EQ(Colour(page, 0), Colors::Danger);
    EXPECT_FALSE(Gone(mine));
    EXPECT_FALSE(Gone(windows));
}

TEST_F(StubbornPageWindow, APathGoneAfterTheScanEndsAsPathNotFound) {
    TempFolder folder;
    const std::wstring file = folder.Write(L"vanishing.txt");
    StubbornPage& page = OpenPage();
    page.Add(file);
    Press(page, L"stubborn.scan");
    EXPECT_EQ(Status(page, 0), L"No blocker detected");
    EXPECT_EQ(Colour(page, 0), Colors::Success);
    ASSERT_TRUE(::DeleteFileW(file.c_str()));
    Press(page, L"stubborn.delete");
    EXPECT_EQ(Status(page, 0), L"Path not found");
    EXPECT_EQ(Colour(page, 0), Colors::Muted);
}

// Wine's Restart Manager names no process: the diagnosis is the real one, and the holder is
// added to its lockers the way the Restart Manager would report it, while it runs.
// The real engine whose diagnosis of a path also names the locker `extra` gives for it: the
// Restart Manager under Wine names none.
StubbornEngine ReportingLocker(std::function<std::optional<Core::LockerInfo>(const std::wstring& path)> extra) {
    StubbornEngine engine = StubbornEngine::Real();
    engine.Diagnose = [real = engine.Diagnose, extra](const std::wstring& path, std::stop_token stop) {
        Core::PathDiagnosticReport report = real(path, stop);
        if (auto locker = extra(path)) report.Lockers.push_back(std::move(*locker));
        return report;
    };
    return engine;
}

StubbornEngine ReportingHolder(const HeldFiles& holder, std::wstring held) {
    return ReportingLocker([&holder, held](const std::wstring& path) -> std::optional<Core::LockerInfo> {
        if (!holder.Running() || !Core::Text::IEquals(path, held)) return std::nullopt;
        Core::LockerInfo locker;
        locker.Pid = static_cast<int32_t>(holder.Pid);
        locker.ImagePath = Core::Processes::ImagePath(holder.Pid);
        locker.Name = L"proctree.exe";
        locker.StartTime = holder.StartTime;
        return locker;
    });
}

TEST_F(StubbornPageWindow, ALockerClosedFromItsRowOrByUnlockIsGoneFromTheRescan) {
    for (const bool fromRow : {true, false}) {
        TempFolder folder;
        const std::wstring held = folder.Write(L"held.txt");
        HeldFiles holder({held});
        asked_.clear();
        StubbornPage& page = OpenPage(ReportingHolder(holder, held));
        page.Add(held);
        Press(page, L"stubborn.scan");
        ById<TabStripNode>(View(page), L"stubborn.tabs").Select(1);
        PumpPending();
        ButtonNode& close = ById<ButtonNode>(&page.Lockers(), L"stubborn.closeLocker0");
        EXPECT_TRUE(close.IsEnabled());
        if (fromRow) close.Click();
        else ById<ButtonNode>(View(page), L"stubborn.unlock").Click();
        PumpPending();
        ASSERT_TRUE(PumpUntil([&] { return !page.Busy(); }));
        EXPECT_TRUE(AskedAbout(L"Close programs")) << fromRow;
        EXPECT_TRUE(PumpUntil([&] { return !holder.Running(); })) << fromRow;
        ASSERT_TRUE(page.Model().Items()[0].Report);
        EXPECT_TRUE(page.Model().Items()[0].Report->Lockers.empty()) << "the rescan shows no locker";
        EXPECT_EQ(page.Lockers().Find(L"stubborn.closeLocker0"), nullptr);
        EXPECT_EQ(CountLine(page), L"No locking process was found.") << "what the rescan found";
        CloseWindow();
    }
    EXPECT_TRUE(UiErrors().empty());
}

// Unlock that finds nothing to close asks nothing, and its status line says what it found
// instead of going on looking: no process at all (the Restart Manager under Wine lists none),
// or only one that is never closed.
TEST_F(StubbornPageWindow, UnlockWithNothingToCloseSaysWhatItFound) {
    TempFolder folder;
    const std::wstring file = folder.Write(L"plain.txt");
    for (const bool critical : {false, true}) {
        SCOPED_TRACE(critical);
        asked_.clear();
        StubbornPage& page = OpenPage(ReportingLocker([critical](const std::wstring&) -> std::optional<Core::LockerInfo> {
            if (!critical) return std::nullopt;
            Core::LockerInfo system;
            system.Pid = 4;
            system.Name = L"System";
            system.Critical = true;
            return system;
        }));
        page.Add(file);
        Press(page, L"stubborn.unlock");
        EXPECT_TRUE(asked_.empty()) << Core::Text::ToUtf8(asked_.empty() ? L"" : asked_.front());
        EXPECT_EQ(CountLine(page), critical ? L"Only protected system processes lock these files; they are never closed."
                                            : L"No locking process was found.");
        ASSERT_TRUE(page.Model().Items()[0].Report) << "the item was looked at";
        CloseWindow();
    }
    EXPECT_TRUE(UiErrors().empty());
}

TEST_F(StubbornPageWindow, ALockerWhoseProcessIdNowNamesAnotherProcessIsNotEnded) {
    TempFolder folder;
    const std::wstring held = folder.Write(L"held.txt");
    HeldFiles holder({held});
    Core::LockerInfo stale;
    stale.Pid = static_cast<int32_t>(holder.Pid);
    stale.Name = L"proctree.exe";
    stale.ImagePath = Core::Processes::ImagePath(holder.Pid);  // the same program...
    stale.StartTime = holder.StartTime - 10'000'000;           // ...started a second earlier: another process
    std::vector<Core::LockerInfo> lockers{stale};
    EXPECT_FALSE(StubbornEngine::Real().CloseLockers(lockers));
    PumpFor(100ms);  // time for an end that must not come
    EXPECT_TRUE(holder.Running());
}

// Ending Explorer brings the shell back through the one start with the signed-in user's
// rights, and its failure comes back to the page; critical lockers and other programs never
// start a shell.
TEST(StubbornLockerClosing, AnEndedExplorerStartsTheShellAgainAndItsFailureIsReturned) {
    std::vector<int32_t> ended;
    int shells = 0;
    StubbornEngine engine = StubbornEngine::Real();
    engine.EndLocker = [&](const Core::LockerInfo& locker) {
        ended.push_back(locker.Pid);
        return true;
    };
    engine.StopService = [](const std::wstring&) {};
    engine.StartShell = [&]() -> std::optional<std::wstring> {
        ++shells;
        return L"no program of the signed-in user runs with normal rights to start it with";
    };
    Core::LockerInfo explorer;
    explorer.Name = L"EXPLORER.EXE";
    explorer.Pid = 4242;
    Core::LockerInfo critical = explorer;
    critical.Pid = 4243;
    critical.Critical = true;
    Core::LockerInfo other;
    other.Name = L"notes.exe";
    other.Pid = 4244;

    EXPECT_EQ(engine.CloseLockers({critical, other}), std::nullopt);
    EXPECT_EQ(shells, 0);
    EXPECT_EQ(ended, std::vector<int32_t>{4244}) << "a critical locker is never ended";
    const auto failed = engine.CloseLockers({explorer});
    EXPECT_EQ(shells, 1);
    ASSERT_TRUE(failed);
    EXPECT_NE(failed->find(L"normal rights"), std::wstring::npos);
}

// Closing the main window, or a language switch that replaces the page, stops a running scan;
// nothing of the old page is touched afterwards.
TEST_F(StubbornPageWindow, ClosingTheWindowOrReplacingThePageDuringAScanCancelsIt) {
    for (const bool close : {true, false}) {
        std::atomic<bool> started = false, stopped = false;
        StubbornEngine engine = StubbornEngine::Real();
        engine.Diagnose = [&](const std::wstring&, std::stop_token stop) -> Core::PathDiagnosticReport {
            started = true;
            (void)Core::SleepFor(Fixture::Patience(), stop);  // runs until it is stopped
            stopped = stop.stop_requested();
            Core::ThrowIfStopped(stop);
            return {};
        };
        StubbornPage& page = OpenPage(engine);
        page.Add(L"C:\\Data\\slow");
        ById<ButtonNode>(View(page), L"stubborn.scan").Click();
        ASSERT_TRUE(PumpUntil([&] { return started.load(); }));
        EXPECT_TRUE(ById<ButtonNode>(View(page), L"stubborn.cancelScan").IsVisible());
        if (close) ::SendMessageW(window_->Hwnd(), WM_CLOSE, 0, 0);
        else window_->SwitchLanguage();
        ASSERT_TRUE(PumpUntil([&] { return stopped.load(); })) << close;
        PumpPending();
        if (!close) EXPECT_NE(window_->PageAs<StubbornPage>(PageIndex::StubbornFiles), &page) << "a new page";
        window_->Destroy();
        window_.reset();
        PumpFor(20ms);
        L::Vi = false;
        Core::Settings::IsVietnamese = false;
    }
    EXPECT_TRUE(UiErrors().empty());
}

TEST_F(StubbornPageWindow, CancelScanKeepsTheCompletedResults) {
    TempFolder folder;
    const std::wstring first = folder.Write(L"first.txt");
    std::atomic<int> calls = 0;
    StubbornEngine engine = StubbornEngine::Real();
    engine.Diagnose = [&, real = engine.Diagnose](const std::wstring& path, std::stop_token stop) {
        if (++calls == 1) return real(path, stop);
        (void)Core::SleepFor(Fixture::Patience(), stop);  // runs until it is stopped
        throw Core::Cancelled();
    };
    StubbornPage& page = OpenPage(engine);
    page.Add(first);
    page.Add(L"C:\\Data\\second");
    ById<ButtonNode>(View(page), L"stubborn.scan").Click();
    ASSERT_TRUE(PumpUntil([&] { return calls.load() == 2; }));
    ById<ButtonNode>(View(page), L"stubborn.cancelScan").Click();
    ASSERT_TRUE(PumpUntil([&] { return !page.Busy(); }));
    PumpPending();
    EXPECT_EQ(CountLine(page), L"Scan cancelled. Completed results are kept.");
    EXPECT_EQ(Status(page, 0), L"No blocker detected");
    EXPECT_EQ(Status(page, 1), L"");
    EXPECT_FALSE(ById<ButtonNode>(View(page), L"stubborn.cancelScan").IsVisible());
}

TEST_F(StubbornPageWindow, AScanErrorIsShownAndTheEarlierResultsStay) {
    TempFolder folder;
    const std::wstring first = folder.Write(L"first.txt");
    StubbornEngine engine = StubbornEngine::Real();
    engine.Diagnose = [real = engine.Diagnose, first](const std::wstring& path, std::stop_token stop) {
        if (path == first) return real(path, stop);
        throw std::runtime_error("the disk went away");
    };
    StubbornPage& page = OpenPage(engine);
    page.Add(first);
    page.Add(L"C:\\Data\\second");
    Press(page, L"stubborn.scan");
    EXPECT_TRUE(AskedAbout(L"Scan failed"));
    EXPECT_NE(asked_.back().find(L"the disk went away"), std::wstring::npos);
    EXPECT_EQ(Status(page, 0), L"No blocker detected");
    EXPECT_EQ(Status(page, 1), L"");
    EXPECT_TRUE(ById<ButtonNode>(View(page), L"stubborn.scan").IsEnabled());
}

// The page with a diagnosis and with its lockers, in both themes and languages.
TEST_F(StubbornPageWindow, Screenshots) {
    TempFolder folder;
    const std::wstring held = folder.Write(L"held.txt");
    const std::wstring readOnly = folder.Write(L"tree\\readonly.txt");
    ::SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_READONLY);
    HeldFiles holder({held});
    const std::wstring out = Fixture::ArtifactsFolder() + L"\\stubborn";
    for (const bool vietnamese : {false, true}) {
        L::Vi = vietnamese;
        StubbornPage& page = OpenPage(ReportingHolder(holder, held));
        page.Add(folder / L"tree");
        page.Add(held);
        Press(page, L"stubborn.scan");
        for (const bool dark : {true, false}) {
            if (AppTheme::IsDark() != dark) window_->ToggleTheme();
            for (const int tab : {0, 1}) {
                page.List().SetSelection({tab == 0 ? 0 : 1}, tab == 0 ? 0 : 1);
                ById<TabStripNode>(View(page), L"stubborn.tabs").Select(tab);
                PumpPending();
                const Fixture::ScreenPixels shot(window_->Hwnd());
                const std::wstring name = std::wstring(vietnamese ? L"vi" : L"en") + L"-" + (dark ? L"dark" : L"light") +
                                          (tab == 0 ? L"-diagnosis" : L"-lockers") + L".png";
                EXPECT_TRUE(shot.SavePng(out + L"\\" + name));
            }
        }
        window_->Destroy();
        window_.reset();
        PumpFor(20ms);
    }
    L::Vi = false;
    EXPECT_TRUE(UiErrors().empty());
}

}  // namespace
}  // namespace Vantorel::Ui
