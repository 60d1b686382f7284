// The Windows optimizer page on the real main window: the first showing measures the cleanup
// targets and a later one starts nothing; a clean of a ticked target over files planted in the
// test prefix's Windows temporary folder removes an old file and keeps a recent one and one
// held open; closing the window during a clean stops it without a dialog; startup entries of
// the test prefix switched (checked in the StartupApproved values Task Manager reads),
// removed and put back from their backup; a tweak applied with a restore point that could not
// be made, and reverted, with the registry checked each time; sfc and DISM through the
// recorder, printing slowly, stopped mid-run and closed with the window mid-run; screenshots of the page in both themes and
// languages.
#include <gtest/gtest.h>

#include <windows.h>
#include <shlobj.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "app/L.h"
#include "app/shell/MainWindow.h"
#include "app/shell/Pages.h"
#include "core/backups/BackupStore.h"
#include "core/base/AppLog.h"
#include "core/base/Handles.h"
#include "core/base/PathUtil.h"
#include "core/base/Settings.h"
#include "core/registry/Reg.h"
#include "core/support/Text.h"
#include "ui/NodeSearch.h"
#include "ui/Screenshot.h"
#include "ui/controls/ButtonNode.h"
#include "ui/controls/CardListNode.h"
#include "ui/controls/CheckNode.h"
#include "ui/controls/EditNode.h"
#include "ui/controls/LogBoxNode.h"
#include "ui/graphics/AppTheme.h"
#include "ui/hosts/TabStripNode.h"
#include "ui/kit/Kit.h"
#include "ui/kit/KitFixture.h"
#include "support/Fixtures.h"
#include "support/HeldWorkers.h"
#include "tools/tweaks/TweakSettings.h"
#include "core/shell/RestorePoint.h"
#include "ui/pages/PageTable.h"
#include "ui/tools/optimizer/OptimizerPage.h"

namespace Vantorel::Ui {
namespace {

using namespace std::chrono_literals;
using Fixture::ById;
using Fixture::PumpFor;
using Fixture::PumpPending;
using Fixture::PumpUntil;
namespace fs = std::filesystem;

constexpr int kWinTemp = 1;  // "Windows temporary files", the second card
constexpr int64_t kFileBytes = 64 * 1024;

void Plant(const std::wstring& path, bool old) {
    Core::UniqueHandle file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    ASSERT_NE(file.get(), INVALID_HANDLE_VALUE);
    const std::vector<char> bytes(kFileBytes, 'v');
    DWORD written = 0;
    ASSERT_TRUE(::WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
    if (!old) return;
    FILETIME now{};
    ::GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER t{{now.dwLowDateTime, now.dwHighDateTime}};
    t.QuadPart -= 3ULL * 24 * 3600 * 10'000'000;  // three days ago
    const FILETIME then{t.LowPart, t.HighPart};
    ASSERT_TRUE(::SetFileTime(file.get(), &then, &then, &then));
}

const std::wstring& Sid() { return *Core::Reg::CurrentSid(); }
Core::RegLoc UserRun() {
    return Core::RegLoc(Core::RegHive::Users, Sid() + L"\\Software\\Microsoft\\Windows\\CurrentVersion\\Run");
}
Core::RegLoc UserApproved(std::wstring_view leaf) {
    return Core::RegLoc(Core::RegHive::Users, Sid() + L"\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\" +
                                                  std::wstring(leaf));
}
// The first byte of the entry's StartupApproved value: 2 on, 3 off; 0 when there is none.
int Approved(std::wstring_view leaf, std::wstring_view name) {
    const auto value = Core::Reg::GetValue(UserApproved(leaf), name);
    return value && !value->Data.empty() ? value->Data[0] : 0;
}

void ClickPart(CardListNode& cards, CardSpot spot) {
    const float scale = static_cast<float>(::GetDpiForWindow(cards.Hwnd())) / 96.0f;
    const RectF r = cards.PartRect(spot);
    const LPARAM at = MAKELPARAM(static_cast<int>((r.x + r.w / 2) * scale), static_cast<int>((r.y + r.h / 2) * scale));
    ::SendMessageW(cards.Hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::SendMessageW(cards.Hwnd(), WM_LBUTTONUP, 0, at);
    PumpPending();
}

class OptimizerPageWindow : public Fixture::KitWindowFixture {
protected:
    void SetUp() override {
        KitWindowFixture::SetUp();
        L::Vi = false;
        Core::Settings::IsVietnamese = false;
        temp_ = Core::PathUtil::Windows() + L"\\Temp\\";
    }
    void TearDown() override {
        Kit::AnswerHook = nullptr;
        if (window_) window_->Destroy();
        window_.reset();
        PumpFor(20ms);
        held_.reset();
        for (const wchar_t* name : {L"vantorel-opt-old.bin", L"vantorel-opt-recent.bin", L"vantorel-opt-open.bin"}) {
            std::error_code ignored;
            fs::remove(temp_ + name, ignored);
        }
        KitWindowFixture::TearDown();
    }

    OptimizerPage& OpenPage() {
        window_ = MainWindow::Make();
        Task<> opened = window_->Open();
        PumpUntil(opened);
        window_->Navigate(PageIndex::WindowsOptimizer);
        PumpPending();
        auto* page = window_->PageAs<OptimizerPage>(PageIndex::WindowsOptimizer);
        EXPECT_NE(page, nullptr);
        return *page;
    }
    static void WaitIdle(OptimizerPage& page) {
        EXPECT_TRUE(PumpUntil([&] { return !page.CleanupBusy(); }));
        PumpPending();
    }
    // The Quick cleanup tab's tree, or another tab's.
    [[nodiscard]] static Node* Root(OptimizerPage& page, int tab = 0) { return page.TabView(tab); }
    static void Click(ButtonNode& button) {
        ::SendMessageW(button.Hwnd(), BM_CLICK, 0, 0);
        PumpPending();
    }
    static void ClickTick(OptimizerPage& page, int card) { ClickPart(page.CleanupCards(), {card, 1}); }  // the check box
    // Answers every dialog with its first button and keeps what it asked.
    void AnswerFirst() {
        Kit::AnswerHook = [this](const Kit::AskSpec& request) -> std::optional<int> {
            asked_.push_back(request.title + L"|" + request.message);
            return 0;
        };
    }

    std::shared_ptr<MainWindow> window_;
    std::wstring temp_;
    Core::UniqueHandle held_;
    std::vector<std::wstring> asked_;
};

// The card that shows the startup entry named `name`, -1 for none.
int StartupCard(OptimizerPage& page, std::wstring_view name) {
    const auto& shown = page.StartupShown();
    for (size_t card = 0; card < shown.size(); ++card)
        if (page.Startup()[shown[card]].Name == name) return static_cast<int>(card);
    return -1;
}

class OptimizerStartupWindow : public OptimizerPageWindow {
protected:
    Fixture::TempKey run_{UserRun()}, approvedRun_{UserApproved(L"Run")}, approvedFolder_{UserApproved(L"StartupFolder")};
};

TEST_F(OptimizerStartupWindow, TogglesWriteStartupApprovedAndARemovalComesBackFromItsBackup) {
    Fixture::SetRegistryString(UserRun(), L"VtOptAgent", L"C:\\windows\\notepad.exe");
    const std::wstring folder = Core::KnownFolderPath(FOLDERID_Startup);
    ASSERT_FALSE(folder.empty());
    ::SHCreateDirectoryExW(nullptr, folder.c_str(), nullptr);
    const std::wstring file = folder + L"\\Vt Opt Tool.cmd";
    Fixture::WriteBytes(file, "@rem nothing\r\n");

    OptimizerPage& page = OpenPage();
    EXPECT_TRUE(PumpUntil([&] { return !page.StartupBar().Busy() && StartupCard(page, L"VtOptAgent") >= 0; }));
    page.Tabs().Select(1);
    ::SendMessageW(page.StartupSearch().Hwnd(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"  vt opt"));
    PumpPending();
    ASSERT_EQ(page.StartupShown().size(), 1U) << "only the file's name holds the words";
    ::SendMessageW(page.StartupSearch().Hwnd(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"VTOPT"));
    PumpPending();
    ASSERT_EQ(page.StartupShown().size(), 1U);
    ::SendMessageW(page.StartupSearch().Hwnd(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"vt"));
    PumpPending();
    EXPECT_NE(ById<TextNode>(Root(page, 1), L"startup.summary").Text().find(L"startup items shown of"), std::wstring::npos);

    // The Run value: off, then on again, as Task Manager records it; the value itself stays.
    const int agent = StartupCard(page, L"VtOptAgent");
    ASSERT_GE(agent, 0);
    ClickPart(page.StartupCards(), {agent, 1});
    EXPECT_TRUE(PumpUntil([&] { return !page.StartupBar().Busy(); }));
    PumpPending();
    EXPECT_EQ(Approved(L"Run", L"VtOptAgent"), 3);
    EXPECT_FALSE(page.Startup()[page.StartupShown()[static_cast<size_t>(StartupCard(page, L"VtOptAgent"))]].Enabled);
    ClickPart(page.StartupCards(), {StartupCard(page, L"VtOptAgent"), 1});
    EXPECT_TRUE(PumpUntil([&] { return !page.StartupBar().Busy(); }));
    PumpPending();
    EXPECT_EQ(Approved(L"Run", L"VtOptAgent"), 2);
    EXPECT_EQ(Core::Reg::GetString(UserRun(), L"VtOptAgent"), L"C:\\windows\\notepad.exe");

    // The Startup-folder file: its value is named with the extension.
    ClickPart(page.StartupCards(), {StartupCard(page, L"Vt Opt Tool"), 1});
    EXPECT_TRUE(PumpUntil([&] { return !page.StartupBar().Busy(); }));
    PumpPending();
    EXPECT_EQ(Approved(L"StartupFolder", L"Vt Opt Tool.cmd"), 3);
    EXPECT_EQ(page.StartupCards().PartRect({StartupCard(page, L"Vt Opt Tool"), 4}).w, 0) << "a file has two buttons";

    // Removed after the question (part 4: the third button, Remove), backed up, reloaded.
    AnswerFirst();
    ClickPart(page.StartupCards(), {StartupCard(page, L"VtOptAgent"), 4});
    EXPECT_TRUE(PumpUntil([&] { return !asked_.empty() && !page.StartupBar().Busy() && StartupCard(page, L"VtOptAgent") < 0; }));
    ASSERT_EQ(asked_.size(), 1U);
    EXPECT_TRUE(asked_[0].starts_with(L"Remove startup entry|Remove startup entry \"VtOptAgent\"?"));
    EXPECT_EQ(Core::Reg::GetValue(UserRun(), L"VtOptAgent"), std::nullopt);
    std::optional<Core::BackupInfo> backup;
    for (auto& info : Core::BackupStore::List())
        if (info.Title == L"Startup VtOptAgent") backup = info;
    ASSERT_TRUE(backup);
    ASSERT_EQ(Core::BackupStore::Restore(*backup), std::nullopt);
    EXPECT_EQ(Core::Reg::GetString(UserRun(), L"VtOptAgent"), L"C:\\windows\\notepad.exe");
    std::error_code ignored;
    fs::remove(file, ignored);
    EXPECT_TRUE(UiErrors().empty());
}

TEST_F(OptimizerPageWindow, FirstShowingMeasuresAndTheCleanKeepsRecentAndOpenFiles) {
    Plant(temp_ + L"vantorel-opt-old.bin", true);
    Plant(temp_ + L"vantorel-opt-recent.bin", false);
    Plant(temp_ + L"vantorel-opt-open.bin", true);
    held_ = Core::UniqueHandle(::CreateFileW((temp_ + L"vantorel-opt-open.bin").c_str(), GENERIC_READ, 0, nullptr,
                                             OPEN_EXISTING, 0, nullptr));
    ASSERT_NE(held_.get(), INVALID_HANDLE_VALUE);

    OptimizerPage& page = OpenPage();
    WaitIdle(page);  // the first showing started the size scan
    const Core::CleanupItem& winTemp = page.Cleanup()[kWinTemp];
    EXPECT_TRUE(winTemp.SizeKnown.Get());
    EXPECT_GE(winTemp.SizeBytes.Get(), kFileBytes) << "the old files are measured";
    EXPECT_FALSE(page.Cleanup()[8].SizeKnown.Get()) << "the component store is never measured";

    // Shown again: nothing starts.
    window_->Navigate(PageIndex::Programs);
    window_->Navigate(PageIndex::WindowsOptimizer);
    PumpPending();
    EXPECT_FALSE(page.CleanupBusy());

    Click(ById<ButtonNode>(Root(page), L"cleanup.selectNone"));
    auto& clean = ById<ButtonNode>(Root(page), L"cleanup.clean");
    EXPECT_EQ(clean.Text(), L"Clean selected");
    EXPECT_FALSE(::IsWindowEnabled(clean.Hwnd()));
    ClickTick(page, kWinTemp);
    EXPECT_EQ(clean.Text(), L"Clean (1)");
    EXPECT_TRUE(::IsWindowEnabled(clean.Hwnd()));
    EXPECT_NE(ById<TextNode>(Root(page), L"cleanup.summary").Text().find(L"1 of 9 cleanup tasks selected"),
              std::wstring::npos);

    // Declined: nothing is cleaned.
    Kit::AnswerHook = [](const Kit::AskSpec&) -> std::optional<int> { return 1; };
    Click(clean);
    PumpPending();
    EXPECT_FALSE(page.CleanupBusy());
    EXPECT_TRUE(fs::exists(temp_ + L"vantorel-opt-old.bin"));

    AnswerFirst();
    Click(clean);
    EXPECT_TRUE(PumpUntil([&] { return asked_.size() == 2; }));
    WaitIdle(page);
    ASSERT_EQ(asked_.size(), 2U);
    EXPECT_TRUE(asked_[0].starts_with(L"Confirm cleanup|Only the following selected items will be cleaned:\n\n"
                                      L"\u2022 Windows temporary files ("))
        << "the ticked target with its size, and nothing else";
    EXPECT_EQ(asked_[0].find(L"\n", asked_[0].find(L"\u2022")), std::wstring::npos);
    EXPECT_EQ(asked_[1].substr(0, asked_[1].find(L'|')), L"Quick cleanup");
    EXPECT_NE(asked_[1].find(L"Cleaned 1 categories"), std::wstring::npos) << Core::Text::ToUtf8(asked_[1]);
    EXPECT_NE(asked_[1].find(L"were in use and skipped safely."), std::wstring::npos) << "the open file";

    EXPECT_FALSE(fs::exists(temp_ + L"vantorel-opt-old.bin"));
    EXPECT_TRUE(fs::exists(temp_ + L"vantorel-opt-recent.bin")) << "made within the last day";
    EXPECT_TRUE(fs::exists(temp_ + L"vantorel-opt-open.bin")) << "held open";
    EXPECT_TRUE(winTemp.Status.has_value()) << "the card shows the outcome";
    EXPECT_FALSE(page.Cleanup()[0].Status.has_value()) << "an unticked target is not cleaned";
    EXPECT_TRUE(UiErrors().empty());
}

// Files younger than a day stay in a temporary folder: the card, the summary and the log say
// how many stayed and why, never "OK" or an empty amount over files that are still there.
TEST_F(OptimizerPageWindow, WhatATemporaryFolderKeepsIsSaidOnTheCardTheSummaryAndTheLog) {
    Plant(temp_ + L"vantorel-opt-recent.bin", false);
    std::vector<std::wstring> logged;
    const auto subscription = Core::AppLog::Line().Subscribe([&](const std::wstring& line) { logged.push_back(line); });
    OptimizerPage& page = OpenPage();
    WaitIdle(page);
    const auto card = [&] { return page.CleanupCards().cardText(kWinTemp); };
    EXPECT_NE(card().find(L"kept: newer than a day"), std::wstring::npos) << Core::Text::ToUtf8(card());

    Click(ById<ButtonNode>(Root(page), L"cleanup.selectNone"));
    ClickTick(page, kWinTemp);
    AnswerFirst();
    Click(ById<ButtonNode>(Root(page), L"cleanup.clean"));
    EXPECT_TRUE(PumpUntil([&] { return asked_.size() == 2; }));
    WaitIdle(page);
    ASSERT_EQ(asked_.size(), 2U);
    EXPECT_NE(asked_[1].find(L"kept: newer than a day"), std::wstring::npos) << Core::Text::ToUtf8(asked_[1]);
    EXPECT_TRUE(fs::exists(temp_ + L"vantorel-opt-recent.bin"));
    EXPECT_NE(card().find(L"kept: newer than a day"), std::wstring::npos) << Core::Text::ToUtf8(card());
    EXPECT_NE(page.Cleanup()[kWinTemp].Status, L"OK");
    const auto line = std::find_if(logged.begin(), logged.end(), [](const std::wstring& entry) {
        return entry.find(L"Optimizer cleanup [win_temp]: freed ") != std::wstring::npos;
    });
    ASSERT_NE(line, logged.end());
    EXPECT_EQ(line->find(L"freed ,"), std::wstring::npos) << "never an empty amount";
    EXPECT_NE(line->find(L"files kept (newer than a day)"), std::wstring::npos) << Core::Text::ToUtf8(*line);
    EXPECT_TRUE(UiErrors().empty());
}

// A load that found nothing ends its "Loading..." line: the summary says there is nothing.
TEST_F(OptimizerPageWindow, AStartupLoadThatFindsNothingSaysSoInItsSummary) {
    OptimizerPage& page = OpenPage();
    EXPECT_TRUE(PumpUntil([&] { return !page.StartupBar().Busy(); }));
    PumpPending();
    ASSERT_TRUE(page.Startup().empty()) << "the test prefix has no startup entries";
    page.Tabs().Select(1);
    PumpPending();
    EXPECT_EQ(page.StartupCards().cardText(0), L"No startup entries found.");
    EXPECT_EQ(ById<TextNode>(Root(page, 1), L"startup.summary").Text(), L"0 startup items shown of 0 \u2022 0 enabled");
    EXPECT_TRUE(UiErrors().empty());
}

TEST_F(OptimizerPageWindow, ClosingTheWindowDuringACleanStopsItWithoutADialog) {
    // Old files that a clean which went on would delete.
    constexpr int kFiles = 1000;
    const std::wstring folder = temp_ + L"vantorel-opt-many";
    fs::create_directories(folder);
    for (int i = 0; i < kFiles; ++i) Plant(folder + L"\\f" + std::to_wstring(i) + L".bin", true);
    OptimizerPage& page = OpenPage();
    WaitIdle(page);
    Click(ById<ButtonNode>(Root(page), L"cleanup.selectNone"));
    ClickTick(page, kWinTemp);
    // The window closes as soon as the clean was confirmed, while the clean waits for its worker:
    // the workers are held until the window has closed.
    HWND window = window_->Hwnd();
    Kit::AnswerHook = [this, window](const Kit::AskSpec& request) -> std::optional<int> {
        asked_.push_back(request.title);
        ::PostMessageW(window, WM_CLOSE, 0, 0);
        return 0;
    };
    const auto held = std::static_pointer_cast<OptimizerPage>(page.shared_from_this());
    Fixture::HeldWorkers workers;
    Click(ById<ButtonNode>(Root(page), L"cleanup.clean"));
    EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(window); })) << "closed";
    EXPECT_TRUE(held->CleanupBar().Busy()) << "the clean has not ended before its worker began";
    workers.Release();
    EXPECT_TRUE(PumpUntil([&] { return !held->CleanupBar().Busy(); })) << "the work ended";
    PumpFor(100ms);  // time for a summary that must not come
    EXPECT_EQ(asked_, std::vector<std::wstring>{L"Confirm cleanup"}) << "no summary after a stopped clean";
    size_t left = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++left;
    EXPECT_GT(left, 0U) << "stopped before the end";
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    EXPECT_TRUE(UiErrors().empty());
}

// "Show file extensions & open Explorer to This PC": two values under Explorer's Advanced key.
class OptimizerTweaksWindow : public OptimizerPageWindow {
protected:
    void SetUp() override {
        OptimizerPageWindow::SetUp();
        ASSERT_EQ(Core::Reg::SetValue(advanced_, L"HideFileExt", Core::RegValue::Dword(1)), ERROR_SUCCESS);
        (void)Core::Reg::DeleteValue(advanced_, L"LaunchTo");
    }
    [[nodiscard]] std::optional<uint32_t> Dword(std::wstring_view name) const {
        const auto value = Core::Reg::GetValue(advanced_, name);
        return value ? value->AsDword() : std::nullopt;
    }
    const Core::RegLoc advanced_ = Core::TweakSettings::Location(Core::TweakKey::Advanced);
};

constexpr size_t kShowExtensions = 2;  // the third tweak, safe, no Explorer restart

TEST_F(OptimizerTweaksWindow, AppliedAfterAFailedRestorePointAndRevertedWithTheRegistryEachTime) {
    Fixture::ToolRecorder powershell(L"powershell", Core::PathUtil::System32() + L"\\WindowsPowerShell\\v1.0");
    powershell.Answer(1, "Checkpoint-Computer : System Protection is off\r\n");
    OptimizerPage& page = OpenPage();
    EXPECT_TRUE(PumpUntil([&] { return !page.TweakBar().Busy(); }));
    PumpPending();
    page.Tabs().Select(2);
    PumpPending();
    Node* tab = Root(page, 2);
    EXPECT_TRUE(page.Tweaks()[0].selected) << "the first check preselects the safe tweaks not applied";
    EXPECT_FALSE(page.Tweaks()[kShowExtensions].applied);
    Click(ById<ButtonNode>(tab, L"tweaks.selectNone"));
    EXPECT_FALSE(::IsWindowEnabled(ById<ButtonNode>(tab, L"tweaks.apply").Hwnd()));
    ClickPart(page.TweakCards(), {static_cast<int>(kShowExtensions), 1});
    EXPECT_EQ(ById<ButtonNode>(tab, L"tweaks.apply").Text(), L"Apply (1)");
    EXPECT_EQ(page.TweakCards().PartRect({static_cast<int>(kShowExtensions), 2}).w, 0) << "no Revert before it applies";
    ById<CheckNode>(tab, L"tweaks.restorePoint").SetChecked(true);

    AnswerFirst();
    Click(ById<ButtonNode>(tab, L"tweaks.apply"));
    EXPECT_TRUE(PumpUntil([&] { return asked_.size() == 2 && !page.TweakBar().Busy(); }));
    ASSERT_EQ(asked_.size(), 2U);
    EXPECT_TRUE(asked_[0].starts_with(L"Confirm Windows tweaks|")) << Core::Text::ToUtf8(asked_[0]);
    EXPECT_TRUE(asked_[1].starts_with(L"Windows optimizer|Applied 1 tweaks. Backup saved at: ")) << Core::Text::ToUtf8(asked_[1]);
    EXPECT_NE(asked_[1].find(L"The System Restore point could not be created: "), std::wstring::npos)
        << "the user asked for one: the result says it is missing";
    EXPECT_EQ(powershell.Calls().size(), 1U);
    EXPECT_EQ(Dword(L"HideFileExt"), 0U);
    EXPECT_EQ(Dword(L"LaunchTo"), 1U);
    EXPECT_TRUE(page.Tweaks()[kShowExtensions].applied);
    EXPECT_FALSE(page.Tweaks()[kShowExtensions].selected) << "applied tweaks are unticked";

    // Its own Revert button (part 2), asked plainly; the registry as it was before.
    asked_.clear();
    ClickPart(page.TweakCards(), {static_cast<int>(kShowExtensions), 2});
    EXPECT_TRUE(PumpUntil([&] { return asked_.size() == 2 && !page.TweakBar().Busy(); }));
    ASSERT_EQ(asked_.size(), 2U);
    EXPECT_TRUE(asked_[0].starts_with(L"Restore Windows default|Revert \"")) << Core::Text::ToUtf8(asked_[0]);
    EXPECT_EQ(asked_[1], L"Windows optimizer|Restored 1 settings back to Windows defaults.");
    EXPECT_EQ(Dword(L"HideFileExt"), 1U);
    EXPECT_EQ(Core::Reg::GetValue(advanced_, L"LaunchTo"), std::nullopt);
    EXPECT_FALSE(page.Tweaks()[kShowExtensions].applied);
    EXPECT_TRUE(UiErrors().empty());
}

// The log's lines, without the line feeds between them.
std::vector<std::wstring> LogLines(OptimizerPage& page) {
    std::vector<std::wstring> lines;
    std::wstring text = page.MaintLog().Text();
    for (size_t at = 0; !text.empty();) {
        const size_t end = text.find(L"\r\n", at);
        lines.push_back(text.substr(at, end == std::wstring::npos ? std::wstring::npos : end - at));
        if (end == std::wstring::npos) break;
        at = end + 2;
    }
    return lines;
}

TEST_F(OptimizerPageWindow, MaintenanceRunsFailsAndStopsToolsWithTheirOutputLive) {
    Fixture::TempFolder folder;
    const std::wstring go = folder / L"go", sfcGo = folder / L"sfc-go";
    Fixture::ToolRecorder sfc(L"sfc");
    // sfc still runs at the second press: it finishes only once the test lets it.
    sfc.Answer(2, Core::Text::ToUtf16Le(L"Beginning system scan.\r\n") + Fixture::ToolRecorder::WaitFor(sfcGo) +
                      Core::Text::ToUtf16Le(L"Verification 100% complete.\r\n"));
    Fixture::ToolRecorder dism(L"Dism");
    dism.Answer(0, "Deployment Image Servicing and Management tool\r\n" + Fixture::ToolRecorder::WaitFor(go) +
                       "never printed\r\n");
    OptimizerPage& page = OpenPage();
    page.Tabs().Select(3);
    PumpPending();
    Node* tab = Root(page, 3);
    auto& sfcButton = ById<ButtonNode>(tab, L"maint.sfc");

    // sfc fails with exit code 2: the status and the log's last line say so.
    Click(sfcButton);
    Click(sfcButton);  // a second press while it runs starts nothing
    EXPECT_FALSE(::IsWindowEnabled(ById<ButtonNode>(tab, L"maint.dism").Hwnd()));
    EXPECT_TRUE(::IsWindowEnabled(ById<ButtonNode>(tab, L"maint.tool0").Hwnd())) << "the launchers stay usable";
    Fixture::WriteBytes(sfcGo, "");
    EXPECT_TRUE(PumpUntil([&] { return !page.MaintBar().Busy(); }));
    PumpPending();
    EXPECT_EQ(sfc.Calls().size(), 1U);
    auto lines = LogLines(page);
    ASSERT_EQ(lines.size(), 4U) << Core::Text::ToUtf8(page.MaintLog().Text());
    EXPECT_TRUE(lines[0].starts_with(L"=== SFC /scannow (") && lines[0].ends_with(L") ==="));
    EXPECT_EQ(lines[1], L"Beginning system scan.");
    EXPECT_EQ(lines[2], L"Verification 100% complete.");
    EXPECT_EQ(lines[3], L"--- SFC /scannow failed (exit code 2). ---");
    EXPECT_EQ(ById<TextNode>(tab, L"maint.status").Text(), L"SFC /scannow failed (exit code 2).");

    // DISM waits after its first line: Stop ends it.
    Click(ById<ButtonNode>(tab, L"maint.dism"));
    EXPECT_TRUE(PumpUntil([&] { return page.MaintLog().Text().find(L"Deployment Image") != std::wstring::npos; }));
    Click(ById<ButtonNode>(tab, L"maint.stop"));
    EXPECT_TRUE(PumpUntil([&] { return !page.MaintBar().Busy(); }));
    PumpPending();
    lines = LogLines(page);
    EXPECT_EQ(lines.back(), L"--- DISM RestoreHealth stopped. ---");
    EXPECT_EQ(ById<TextNode>(tab, L"maint.status").Text(), L"DISM RestoreHealth stopped.");
    EXPECT_EQ(page.MaintLog().Text().find(L"never printed"), std::wstring::npos);

    // Declining the Winsock question runs nothing and writes nothing.
    const size_t before = page.MaintLog().Text().size();
    Kit::AnswerHook = [](const Kit::AskSpec&) -> std::optional<int> { return 1; };
    Click(ById<ButtonNode>(tab, L"maint.winsock"));
    PumpPending();
    EXPECT_EQ(page.MaintLog().Text().size(), before);
    EXPECT_FALSE(page.MaintBar().Busy());

    // Refresh on this tab empties the log and the status.
    Click(ById<ButtonNode>(page.View().get(), L"optimizer.refresh"));
    EXPECT_TRUE(page.MaintLog().Text().empty());
    EXPECT_TRUE(ById<TextNode>(tab, L"maint.status").Text().empty());
    EXPECT_TRUE(UiErrors().empty());
}

TEST_F(OptimizerPageWindow, ClosingTheWindowDuringACommandEndsIt) {
    Fixture::TempFolder folder;
    Fixture::ToolRecorder dism(L"Dism");
    dism.Answer(0, "Working\r\n" + Fixture::ToolRecorder::WaitFor(folder / L"never"));
    OptimizerPage& page = OpenPage();
    page.Tabs().Select(3);
    PumpPending();
    const auto held = std::static_pointer_cast<OptimizerPage>(page.shared_from_this());
    Click(ById<ButtonNode>(Root(page, 3), L"maint.dism"));
    EXPECT_TRUE(PumpUntil([&] { return page.MaintLog().Text().find(L"Working") != std::wstring::npos; }));
    HWND window = window_->Hwnd();
    ::SendMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(window) && !held->MaintBar().Busy(); })) << "the tool was ended";
    EXPECT_TRUE(UiErrors().empty());
}

TEST_F(OptimizerPageWindow, Screenshots) {
    for (int vi = 0; vi <= 1; ++vi) {
        if (vi == 1) {
            window_->SwitchLanguage();
            PumpPending();
        }
        OptimizerPage& page = vi == 0 ? OpenPage() : *window_->PageAs<OptimizerPage>(PageIndex::WindowsOptimizer);
        WaitIdle(page);
        EXPECT_TRUE(PumpUntil([&] { return !page.StartupBar().Busy() && !page.TweakBar().Busy(); }));
        const std::wstring folder = Fixture::ArtifactsFolder() + L"\\optimizer";
        for (int dark = 1; dark >= 0; --dark) {
            if (AppTheme::IsDark() != (dark == 1)) window_->ToggleTheme();
            for (int tab = 0; tab < page.Tabs().Count(); ++tab) {
                page.Tabs().Select(tab);
                PumpPending();
                Fixture::ScreenPixels shot(window_->Hwnd());
                static constexpr const wchar_t* kTabs[] = {L"cleanup", L"startup", L"tweaks", L"maintenance"};
                EXPECT_TRUE(shot.SavePng(folder + L"\\" + (dark ? L"dark" : L"light") + (vi ? L"-vi-" : L"-en-") +
                                         kTabs[tab] + L".png"));
            }
            page.Tabs().Select(0);
        }
    }
    EXPECT_TRUE(UiErrors().empty());
}

}  // namespace
}  // namespace Vantorel::Ui
