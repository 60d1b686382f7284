// The Backups & log page on the real main window, over real backups written by BackupSession
// in the test prefix: a restore through the page brings the key back (reg query says so), a
// backup with only info.txt is refused with its message and has no badge, a damaged backup is
// reported as a failed restore and marked in the list, a backup held open by another process
// is not deleted (the sharing error is shown and the list still refreshes) and goes once it is
// free, and the log box shows the newest 400 lines of a log another writer holds open, without
// growing on each showing; screenshots in both themes and languages.
#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/L.h"
#include "app/shell/MainWindow.h"
#include "core/backups/BackupSession.h"
#include "core/backups/BackupStore.h"
#include "core/base/AppLog.h"
#include "core/base/AppPaths.h"
#include "core/base/Handles.h"
#include "core/base/PathUtil.h"
#include "core/base/Settings.h"
#include "core/processes/Processes.h"
#include "core/support/Text.h"
#include "support/Fixtures.h"
#include "support/HostLink.h"
#include "ui/NodeSearch.h"
#include "ui/controls/AccessibleProbe.h"
#include "ui/controls/SpeakableText.h"
#include "ui/controls/ButtonNode.h"
#include "ui/controls/LogBoxNode.h"
#include "ui/kit/Kit.h"
#include "ui/kit/KitFixture.h"
#include "ui/pages/MainWindowPage.h"
#include "ui/pages/PageTable.h"
#include "ui/pages/backups/BackupsModel.h"
#include "ui/pages/backups/BackupsPage.h"

namespace Vantorel::Ui {
namespace {

using namespace std::chrono_literals;
using Fixture::ById;
using Fixture::PumpFor;
using Fixture::PumpPending;
using Fixture::PumpUntil;

class BackupsPageWindow : public Fixture::KitWindowFixture {
protected:
    using KitWindowFixture::Press;
    void SetUp() override {
        KitWindowFixture::SetUp();
        L::Vi = false;
        Core::Settings::ResetToDefaults();
        Kit::AnswerHook = [this](const Kit::AskSpec& request) -> std::optional<int> {
            asked_.push_back(request.title + L" | " + request.message);
            return 0;
        };
    }
    void TearDown() override {
        Kit::AnswerHook = nullptr;
        if (window_) window_->Destroy();
        window_.reset();
        PumpFor(20ms);
        KitWindowFixture::TearDown();
    }

    BackupsPage& OpenPage() {
        window_ = Fixture::OpenMainWindowOn(PageIndex::BackupsAndLog);
        auto& page = *window_->PageAs<BackupsPage>(PageIndex::BackupsAndLog);
        EXPECT_TRUE(PumpUntil([&] { return !page.Refreshing(); }));
        PumpPending();
        return page;
    }
    void ShowAgain(BackupsPage& page) {
        window_->Navigate(PageIndex::Programs);
        window_->Navigate(PageIndex::BackupsAndLog);
        EXPECT_TRUE(PumpUntil([&] { return !page.Refreshing(); }));
        PumpPending();
    }
    static int IndexOf(BackupsPage& page, const std::wstring& folder) {
        for (size_t i = 0; i < page.Backups().size(); ++i)
            if (page.Backups()[i].Folder == folder) return static_cast<int>(i);
        return -1;
    }
    // Presses a button of the page and waits for its action (and any refresh) to end.
    void Press(BackupsPage& page, std::wstring_view id) {
        asked_.clear();
        ById<ButtonNode>(page.View().get(), id).Click();
        PumpPending();
        EXPECT_TRUE(PumpUntil([&] { return !page.Busy() && !page.Refreshing(); }));
        PumpPending();
    }
    // A key with two values, saved into a committed backup and then deleted.
    static std::wstring BackUpAndDelete(const Core::RegLoc& key, const std::wstring& title) {
        Fixture::SetRegistryString(key, L"Name", L"Alpha \u00E9 value");
        const DWORD number = 42;
        Fixture::SetRegistryValue(key, L"Count", REG_DWORD, &number, sizeof(number));
        Core::BackupSession session(title);
        EXPECT_TRUE(session.SaveKey(key));
        session.Info() += L"- Registry key: " + key.Display() + L"\r\n";
        session.Commit();
        Fixture::DeleteRegistryTree(key);
        return session.Folder();
    }
    static std::wstring RegQuery(const Core::RegLoc& key) {
        return Core::Processes::Run(Core::PathUtil::Combine(Core::PathUtil::System32(), L"reg.exe"),
                                    L"query \"" + key.Display() + L"\"", Fixture::PatienceMs(), false)
            .Output;
    }

    std::shared_ptr<MainWindow> window_;
    std::vector<std::wstring> asked_;
};

TEST_F(BackupsPageWindow, RestoresARealBackupAndRefusesOneWithOnlyItsInfo) {
    const Core::RegLoc key(Core::RegHive::LocalMachine, L"SOFTWARE\\" + Fixture::UniqueName(L"VantorelBackupsAlpha"));
    const std::wstring full = BackUpAndDelete(key, L"Uninstall Alpha");
    Core::BackupSession empty(std::wstring(L"Only info"));
    empty.Commit();
    ASSERT_EQ(RegQuery(key).find(L"Alpha"), std::wstring::npos);

    BackupsPage& page = OpenPage();
    const int withRegistry = IndexOf(page, full), infoOnly = IndexOf(page, empty.Folder());
    ASSERT_GE(withRegistry, 0);
    ASSERT_GE(infoOnly, 0);
    EXPECT_EQ(page.RowAt(static_cast<size_t>(withRegistry)).title, L"Uninstall Alpha");
    EXPECT_TRUE(page.RowAt(static_cast<size_t>(withRegistry)).details.ends_with(L"  \u2022  1 items"));
    EXPECT_TRUE(page.RowAt(static_cast<size_t>(withRegistry)).registryBadge);
    EXPECT_FALSE(page.RowAt(static_cast<size_t>(infoOnly)).registryBadge);

    page.Select(infoOnly);
    Press(page, L"backups.restore");
    EXPECT_EQ(asked_, std::vector<std::wstring>{L"Restore registry | This backup has no registry data."});

    page.Select(withRegistry);
    Press(page, L"backups.restore");
    ASSERT_TRUE(PumpUntil([&] { return asked_.size() == 2; }));
    EXPECT_EQ(asked_[0], L"Restore registry | Put back the registry keys and values removed by \"Uninstall Alpha\"?");
    EXPECT_EQ(asked_[1], L"Restore registry | Registry restored.");
    // The restore has ended: nothing still says it runs, and the log shows its line without
    // the page being shown again.
    EXPECT_FALSE(Fixture::HasText(page.View().get(), L"Restoring..."));
    EXPECT_NE(page.LogBox().Text().find(L"Restore Uninstall Alpha: "), std::wstring::npos) << Core::Text::ToUtf8(page.LogBox().Text());
    const std::wstring query = RegQuery(key);
    EXPECT_NE(query.find(L"Alpha \u00E9 value"), std::wstring::npos) << query;
    EXPECT_NE(query.find(L"0x2a"), std::wstring::npos) << query;
    Fixture::DeleteRegistryTree(key);

    // Windows' System Restore is missing from the test prefix: the page says so.
    Press(page, L"backups.systemRestore");
    ASSERT_TRUE(PumpUntil([&] { return !asked_.empty(); }));
    EXPECT_TRUE(asked_[0].starts_with(L"System Restore... | Not opened: ")) << asked_[0];
    EXPECT_NE(asked_[0].find(L"rstrui.exe"), std::wstring::npos) << asked_[0];
    EXPECT_TRUE(UiErrors().empty());
}

TEST_F(BackupsPageWindow, ADamagedBackupFailsWithItsTextAndTheListMarksIt) {
    const Core::RegLoc key(Core::RegHive::LocalMachine, L"SOFTWARE\\" + Fixture::UniqueName(L"VantorelBackupsCut"));
    const std::wstring folder = BackUpAndDelete(key, L"Uninstall Cut");
    const std::wstring reg = Core::PathUtil::Combine(folder, L"registry.reg");
    std::string bytes = Fixture::ReadBytes(reg);
    Fixture::WriteBytes(reg, bytes.substr(0, bytes.size() - 8));  // the size no longer matches the record

    BackupsPage& page = OpenPage();
    const int index = IndexOf(page, folder);
    ASSERT_GE(index, 0);
    page.Select(index);
    Press(page, L"backups.restore");
    ASSERT_TRUE(PumpUntil([&] { return asked_.size() == 2; }));
    EXPECT_TRUE(asked_[1].starts_with(L"Restore failed | Refused: ")) << asked_[1];
    EXPECT_NE(asked_[1].find(L"is damaged"), std::wstring::npos) << asked_[1];
    const std::wstring& problem = page.RowAt(static_cast<size_t>(index)).problem;
    EXPECT_TRUE(problem.starts_with(L"Cannot be restored: Refused: ")) << problem;
    EXPECT_EQ(RegQuery(key).find(L"Alpha"), std::wstring::npos);
    EXPECT_TRUE(UiErrors().empty());
}

TEST_F(BackupsPageWindow, ABackupHeldOpenIsKeptWithTheSharingErrorAndGoesOnceFree) {
    const Core::RegLoc key(Core::RegHive::LocalMachine, L"SOFTWARE\\" + Fixture::UniqueName(L"VantorelBackupsHeld"));
    const std::wstring folder = BackUpAndDelete(key, L"Uninstall Held");
    const std::wstring other = BackUpAndDelete(key, L"Uninstall Other");
    const std::wstring held = Core::PathUtil::Combine(folder, L"registry.reg");
    const std::wstring pidFile = Core::PathUtil::Combine(Core::AppPaths::Data(), Fixture::UniqueName(L"held") + L".pid");
    Core::UniqueHandle holder = Fixture::StartProgram(
        Fixture::ProgramPath(L"proctree"), L"--hold \"" + held + L"\" --pidfile \"" + pidFile + L"\" --sleep -1");
    ASSERT_TRUE(PumpUntil([&] { return Fixture::Exists(pidFile); }));

    BackupsPage& page = OpenPage();
    page.Select(IndexOf(page, folder));
    Press(page, L"backups.delete");
    ASSERT_EQ(asked_.size(), 2u);
    EXPECT_EQ(asked_[0], L"Delete backup | Uninstall Held");
    EXPECT_TRUE(asked_[1].starts_with(L"Delete backup | ")) << asked_[1];
    EXPECT_NE(asked_[1].find(L"being used by another process"), std::wstring::npos) << asked_[1];
    EXPECT_GE(IndexOf(page, folder), 0);  // refreshed, and still there
    EXPECT_GE(IndexOf(page, other), 0);
    EXPECT_TRUE(Fixture::Exists(held));

    ::TerminateProcess(holder.get(), 0);
    ASSERT_TRUE(Fixture::Ends(holder.get()));
    page.Select(IndexOf(page, folder));
    Press(page, L"backups.delete");
    EXPECT_EQ(asked_, std::vector<std::wstring>{L"Delete backup | Uninstall Held"});
    EXPECT_EQ(IndexOf(page, folder), -1);
    EXPECT_FALSE(Fixture::Exists(folder));
    EXPECT_GE(IndexOf(page, other), 0);
    EXPECT_TRUE(UiErrors().empty());
}

// A backup goes through the one deletion of what the user chose: checked on a worker before
// the question and again as it goes, one log line; a backup folder swapped for a link while
// the question is open leaves what the link points to alone.
TEST_F(BackupsPageWindow, DeletingABackupChecksItAsItGoesLogsItAndNeverFollowsALinkPutInItsPlace) {
    const Core::RegLoc key(Core::RegHive::LocalMachine, L"SOFTWARE\\" + Fixture::UniqueName(L"VantorelBackupsFlow"));
    const std::wstring folder = BackUpAndDelete(key, L"Uninstall Flow");
    const std::wstring swapped = BackUpAndDelete(key, L"Uninstall Swapped");
    std::vector<std::wstring> logged;
    const auto log = Core::AppLog::Line().Subscribe([&](const std::wstring& line) {
        if (line.find(L"Backup delete ") != std::wstring::npos) logged.push_back(line.substr(line.find(L"Backup delete ")));
    });
    BackupsPage& page = OpenPage();
    page.Select(IndexOf(page, folder));
    Press(page, L"backups.delete");
    EXPECT_EQ(asked_, std::vector<std::wstring>{L"Delete backup | Uninstall Flow"});
    EXPECT_FALSE(Fixture::Exists(folder));
    EXPECT_EQ(IndexOf(page, folder), -1);
    EXPECT_EQ(logged, std::vector<std::wstring>{L"Backup delete " + folder + L": Deleted"});

    Fixture::TempFolder elsewhere;
    const std::wstring precious = elsewhere.Write(L"info.txt", "not a backup");
    std::unique_ptr<Fixture::HostLink> link;
    Kit::AnswerHook = [&](const Kit::AskSpec& request) -> std::optional<int> {
        asked_.push_back(request.title + L" | " + request.message);
        if (!link) {
            EXPECT_TRUE(::MoveFileW(swapped.c_str(), (swapped + L".moved").c_str()));
            link = std::make_unique<Fixture::HostLink>(swapped, elsewhere.Path());
        }
        return 0;
    };
    page.Select(IndexOf(page, swapped));
    Press(page, L"backups.delete");
    ASSERT_TRUE(link && link->InPlace());
    EXPECT_EQ(Fixture::ReadBytes(precious), "not a backup");
    EXPECT_TRUE(Fixture::Exists(swapped + L".moved\\info.txt"));
    link.reset();
    Fixture::RemoveTree(swapped + L".moved");
}

TEST_F(BackupsPageWindow, TheLogShowsItsNewest400LinesWhileAnotherWriterHoldsIt) {
    const std::wstring file = Core::AppLog::CurrentFile();
    ASSERT_FALSE(Core::AppPaths::EnsureSecureFolder(Core::AppLog::Folder()));
    Core::UniqueFileHandle writer(::CreateFileW(file.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                                nullptr, OPEN_ALWAYS, 0, nullptr));
    ASSERT_TRUE(writer);
    std::string lines;
    for (int i = 1; i <= 450; ++i) lines += "VantorelLog line " + std::to_string(i) + "\r\n";
    DWORD written = 0;
    ASSERT_TRUE(::WriteFile(writer.get(), lines.data(), static_cast<DWORD>(lines.size()), &written, nullptr));

    BackupsPage& page = OpenPage();
    for (int showing = 0; showing < 3; ++showing) {
        const std::wstring& text = page.LogBox().Text();
        EXPECT_EQ(page.LogBox().LineCount(), 400u);
        const size_t newest = text.find(L"VantorelLog line 450"), next = text.find(L"VantorelLog line 449");
        EXPECT_NE(newest, std::wstring::npos);
        EXPECT_LT(newest, next);
        EXPECT_EQ(text.find(L"VantorelLog line 10\r\n"), std::wstring::npos);
        EXPECT_EQ(::SendMessageW(page.LogBox().Hwnd(), EM_GETFIRSTVISIBLELINE, 0, 0), 0);  // the newest in view
        ShowAgain(page);
    }
    EXPECT_TRUE(UiErrors().empty());
}

TEST_F(BackupsPageWindow, APageReplacedWhileItsRestoreRunsIsNotTouchedWhenTheRestoreEnds) {
    const Core::RegLoc key(Core::RegHive::LocalMachine, L"SOFTWARE\\" + Fixture::UniqueName(L"VantorelBackupsSwitch"));
    const std::wstring folder = BackUpAndDelete(key, L"Uninstall Switch");
    {
        // reg.exe imports the backup (through the registry editor) only once the test lets it:
        // the restore still runs when the page is replaced.
        Fixture::TempFolder gate;
        const std::wstring go = gate / L"go";
        const std::wstring importCommand = L"\"" + Core::PathUtil::Combine(Core::PathUtil::Windows(), L"regedit.exe") +
                                           L"\" /s \"" + Core::PathUtil::Combine(folder, L"registry.reg") + L"\"";
        Fixture::ToolRecorder reg(L"reg");
        reg.Answer(0, Fixture::ToolRecorder::WaitFor(go) + Fixture::ToolRecorder::RunChild(importCommand));
        BackupsPage& page = OpenPage();
        const std::shared_ptr<Page> kept = page.shared_from_this();  // the old page, past its detach
        page.Select(IndexOf(page, folder));
        ById<ButtonNode>(page.View().get(), L"backups.restore").Click();
        ASSERT_TRUE(PumpUntil([&] { return reg.Calls().size() == 1; }));
        EXPECT_EQ(asked_.size(), 1u);  // the question before the restore
        ASSERT_TRUE(page.Busy());
        window_->SwitchLanguage();
        Fixture::WriteBytes(go, "");
        ASSERT_TRUE(PumpUntil([&] { return !page.Busy(); }));
        PumpFor(100ms);  // time for a dialog that must not come
        EXPECT_EQ(asked_.size(), 1u);  // no result dialog from a page that is gone
        EXPECT_FALSE(page.Attached());
        EXPECT_TRUE(reg.Calls()[0].starts_with(L"import ")) << Core::Text::ToUtf8(reg.Calls()[0]);
    }
    EXPECT_NE(RegQuery(key).find(L"Alpha"), std::wstring::npos);  // the restore itself ran to its end
    Fixture::DeleteRegistryTree(key);
    EXPECT_TRUE(UiErrors().empty());
}

// The backups are a list like the others: Tab goes from "Open data folder" into it, the
// arrows choose a backup, each row is read whole with its selection, and asked where the
// focus is the list answers with the chosen row.
TEST_F(BackupsPageWindow, AScreenReaderChoosesABackupByKeyboard) {
    const Core::RegLoc key(Core::RegHive::LocalMachine, L"SOFTWARE\\" + Fixture::UniqueName(L"VantorelBackupsKeys"));
    const std::wstring full = BackUpAndDelete(key, L"Uninstall Alpha");
    Core::BackupSession empty(std::wstring(L"Startup entries"));
    empty.Commit();
    BackupsPage& page = OpenPage();
    ASSERT_GE(page.Backups().size(), 2u);
    HWND list = page.List().Hwnd();
    ASSERT_NE(list, nullptr);

    const std::vector<Fixture::SpokenWindow> tree = Fixture::WalkAccessibleTree(window_->Hwnd());
    const Fixture::SpokenWindow* surface = Fixture::Named(tree, L"Backups & log", ROLE_SYSTEM_CLIENT);
    ASSERT_NE(surface, nullptr) << "the page's surface is named";
    EXPECT_NE(surface->Child(L"Activity log (this month)"), nullptr);
    const Fixture::SpokenWindow* rows = Fixture::OfWindow(tree, list);
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(rows->name, L"Registry backups");
    ASSERT_EQ(rows->children.size(), page.Backups().size());
    const size_t alpha = static_cast<size_t>(IndexOf(page, full));
    EXPECT_EQ(rows->children[alpha].name, SpeakableText(BackupsModel::SpokenText(page.RowAt(alpha))));
    EXPECT_TRUE(rows->children[alpha].name.starts_with(L"Uninstall Alpha, ")) << "read whole, title first";
    EXPECT_NE(rows->children[alpha].name.find(L"REGISTRY"), std::wstring::npos);
    EXPECT_EQ(rows->children[alpha].role, ROLE_SYSTEM_LISTITEM);
    const Fixture::SpokenWindow* log = Fixture::OfWindow(tree, page.LogBox().Hwnd());
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(log->name, L"Activity log (this month)");
    const Fixture::SpokenWindow* open =
        Fixture::OfWindow(tree, ById<ButtonNode>(page.View().get(), L"backups.open").Hwnd());
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->name, L"Open backup folder") << "the button says what it opens";

    // Tab from "Open data folder" lands in the list; the arrows choose.
    Press(ById<ButtonNode>(page.View().get(), L"backups.openDataFolder").Hwnd(), VK_TAB);
    EXPECT_EQ(::GetFocus(), list) << "Tab reaches the list";
    Fixture::WinEventLog events;
    ASSERT_TRUE(events.Hooked());
    // Down to the last row, then Up to the backup without registry data.
    const int last = static_cast<int>(page.Backups().size()) - 1;
    const int infoOnly = IndexOf(page, empty.Folder());
    Press(list, VK_HOME);
    for (int i = 0; i < last; ++i) Press(list, VK_DOWN);
    for (int i = last; i > infoOnly; --i) Press(list, VK_UP);
    PumpPending();
    EXPECT_EQ(page.List().Selected(), std::vector<int>{infoOnly});
    const Fixture::SpokenWindow now = Fixture::Speak(list);
    ASSERT_EQ(now.children.size(), page.Backups().size());
    for (int row = 0; row <= last; ++row) {
        const long state = now.children[static_cast<size_t>(row)].state;
        EXPECT_EQ((state & STATE_SYSTEM_SELECTED) != 0, row == infoOnly) << row;
        EXPECT_EQ((state & STATE_SYSTEM_FOCUSED) != 0, row == infoOnly) << row;
    }
    EXPECT_EQ(now.focus, infoOnly + 1) << "the focus question answers with the row";
    // Restore acts on the backup the keyboard chose.
    Press(page, L"backups.restore");
    EXPECT_EQ(asked_, std::vector<std::wstring>{L"Restore registry | This backup has no registry data."});

    // Chosen by keyboard and restored: the status line tells that the restore runs.
    Press(list, VK_HOME);
    for (int i = 0; i < static_cast<int>(alpha); ++i) Press(list, VK_DOWN);
    EXPECT_EQ(page.List().Selected(), std::vector<int>{static_cast<int>(alpha)});
    const long status = ById<TextNode>(page.View().get(), L"operation.status").AccessibleId();
    events.Clear();
    Press(page, L"backups.restore");
    ASSERT_TRUE(PumpUntil([&] { return asked_.size() == 2; }));
    EXPECT_TRUE(events.Saw(EVENT_OBJECT_NAMECHANGE, surface->window, status));
    Fixture::DeleteRegistryTree(key);
}

TEST_F(BackupsPageWindow, Screenshots) {
    const Core::RegLoc key(Core::RegHive::LocalMachine, L"SOFTWARE\\" + Fixture::UniqueName(L"VantorelBackupsShot"));
    (void)BackUpAndDelete(key, L"Uninstall Alpha Editor");
    Core::BackupSession empty(std::wstring(L"Startup entries"));
    empty.Commit();
    Core::AppLog::Write(L"Restore Uninstall Alpha Editor: exit 0");
    BackupsPage& page = OpenPage();
    page.Select(0);
    Fixture::ShootPage(*window_, PageIndex::BackupsAndLog, L"backups", [&] {
        auto& rebuilt = *window_->PageAs<BackupsPage>(PageIndex::BackupsAndLog);
        EXPECT_TRUE(PumpUntil([&] { return !rebuilt.Refreshing(); }));
        rebuilt.Select(0);
    });
    EXPECT_TRUE(UiErrors().empty());
}

}  // namespace
}  // namespace Vantorel::Ui
