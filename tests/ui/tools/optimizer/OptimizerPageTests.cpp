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
#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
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
#include "ui/controls/AccessibleProbe.h"
#include "ui/controls/ButtonNode.h"
#include "ui/controls/CardListNode.h"
#include "ui/controls/CheckNode.h"
#include "ui/controls/EditNode.h"
#include "ui/controls/LogBoxNode.h"
#include "ui/controls/TooltipProbe.h"
#include "ui/graphics/AppTheme.h"
#include "ui/graphics/Palette.h"
#include "ui/hosts/TabStripNode.h"
#include "ui/kit/Kit.h"
#include "ui/kit/KitFixture.h"
#include "support/Fixtures.h"
#include "support/HeldWorkers.h"
#include "support/Watchdog.h"
#include "tools/tweaks/TweakSettings.h"
#include "core/shell/RestorePoint.h"
#include "ui/pages/PageTable.h"
#include "ui/tools/optimizer/CleanupModel.h"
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
        EXPECT_TRUE(PumpUntil([&] { return !page.Cleanup().Busy(); }));
        PumpPending();
    }
    // The Quick cleanup tab's tree, or another tab's.
    [[nodiscard]] static Node* Root(OptimizerPage& page, int tab = 0) { return page.TabView(tab); }
    // The Maintenance tab shown, and its tree.
    static Node* ShowMaintenance(OptimizerPage& page) {
        page.Tabs().Select(3);
        PumpPending();
        return Root(page, 3);
    }
    static void Click(ButtonNode& button) {
        ::SendMessageW(button.Hwnd(), BM_CLICK, 0, 0);
        PumpPending();
    }
    static void ClickTick(OptimizerPage& page, int card) { ClickPart(page.Cleanup().Cards(), {card, 1}); }  // the check box
    // Ticks only these cards, cleans them with the confirmation answered, and waits for the
    // summary and the re-measure.
    void CleanOnly(OptimizerPage& page, std::initializer_list<int> cards) {
        Click(ById<ButtonNode>(Root(page), L"cleanup.selectNone"));
        for (const int card : cards) ClickTick(page, card);
        AnswerFirst();
        Click(ById<ButtonNode>(Root(page), L"cleanup.clean"));
        EXPECT_TRUE(PumpUntil([&] { return asked_.size() == 2; }));
        WaitIdle(page);
    }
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
    const auto& shown = page.Startup().ShownEntries();
    for (size_t card = 0; card < shown.size(); ++card)
        if (page.Startup().Entries()[shown[card]].Name == name) return static_cast<int>(card);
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
    EXPECT_TRUE(PumpUntil([&] { return !page.Startup().Bar().Busy() && StartupCard(page, L"VtOptAgent") >= 0; }));
    page.Tabs().Select(1);
    ::SendMessageW(page.Startup().Search().Hwnd(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"  vt opt"));
    PumpPending();
    ASSERT_EQ(page.Startup().ShownEntries().size(), 1U) << "only the file's name holds the words";
    ::SendMessageW(page.Startup().Search().Hwnd(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"VTOPT"));
    PumpPending();
    ASSERT_EQ(page.Startup().ShownEntries().size(), 1U);
    ::SendMessageW(page.Startup().Search().Hwnd(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"vt"));
    PumpPending();
    EXPECT_NE(ById<TextNode>(Root(page, 1), L"startup.summary").Text().find(L"startup items shown of"), std::wstring::npos);

    // The Run value: off, then on again, as Task Manager records it; the value itself stays.
    const int agent = StartupCard(page, L"VtOptAgent");
    ASSERT_GE(agent, 0);
    ClickPart(page.Startup().Cards(), {agent, 1});
    EXPECT_TRUE(PumpUntil([&] { return !page.Startup().Bar().Busy(); }));
    PumpPending();
    EXPECT_EQ(Approved(L"Run", L"VtOptAgent"), 3);
    const size_t shownAgent = page.Startup().ShownEntries()[static_cast<size_t>(StartupCard(page, L"VtOptAgent"))];
    EXPECT_FALSE(page.Startup().Entries()[shownAgent].Enabled);
    ClickPart(page.Startup().Cards(), {StartupCard(page, L"VtOptAgent"), 1});
    EXPECT_TRUE(PumpUntil([&] { return !page.Startup().Bar().Busy(); }));
    PumpPending();
    EXPECT_EQ(Approved(L"Run", L"VtOptAgent"), 2);
    EXPECT_EQ(Core::Reg::GetString(UserRun(), L"VtOptAgent"), L"C:\\windows\\notepad.exe");

    // The Startup-folder file: its value is named with the extension.
    ClickPart(page.Startup().Cards(), {StartupCard(page, L"Vt Opt Tool"), 1});
    EXPECT_TRUE(PumpUntil([&] { return !page.Startup().Bar().Busy(); }));
    PumpPending();
    EXPECT_EQ(Approved(L"StartupFolder", L"Vt Opt Tool.cmd"), 3);
    EXPECT_EQ(page.Startup().Cards().PartRect({StartupCard(page, L"Vt Opt Tool"), 4}).w, 0) << "a file has two buttons";

    // Removed after the question (part 4: the third button, Remove), backed up, reloaded.
    AnswerFirst();
    ClickPart(page.Startup().Cards(), {StartupCard(page, L"VtOptAgent"), 4});
    EXPECT_TRUE(PumpUntil([&] { return !asked_.empty() && !page.Startup().Bar().Busy() && StartupCard(page, L"VtOptAgent") < 0; }));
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

// What a screen reader finds: the page and its tab strip named, the current tab selected,
// each cleanup card read once with its tick and no bullet read aloud; a tick is heard on its
// card and once on the count line; the maintenance output is named.
TEST_F(OptimizerPageWindow, AScreenReaderReadsEachCardOnceAndHearsATickOnce) {
    OptimizerPage& page = OpenPage();
    WaitIdle(page);
    PumpPending();  // the layout the loaded cards asked for
    HWND cards = page.Cleanup().Cards().Hwnd();
    const auto tree = Fixture::WalkAccessibleTree(window_->Hwnd());
    EXPECT_NE(Fixture::Named(tree, L"Windows optimizer", ROLE_SYSTEM_CLIENT), nullptr) << "the page's surface is named";
    const Fixture::SpokenWindow* tabs = Fixture::OfWindow(tree, page.Tabs().Hwnd());
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->role, ROLE_SYSTEM_PAGETABLIST);
    ASSERT_EQ(tabs->children.size(), 4u);
    EXPECT_NE(tabs->children[0].state & STATE_SYSTEM_SELECTED, 0);
    const Fixture::SpokenWindow* list = Fixture::OfWindow(tree, cards);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->name, L"Quick cleanup");
    EXPECT_EQ(list->children.size(), page.Cleanup().Targets().size()) << "a card and no second child for its check box";
    for (const Fixture::SpokenChild& card : list->children) {
        EXPECT_EQ(card.role, ROLE_SYSTEM_LISTITEM);
        EXPECT_EQ(card.name.find(L'\u2022'), std::wstring::npos) << Core::Text::ToUtf8(card.name);
    }
    EXPECT_TRUE(list->children[kWinTemp].name.starts_with(L"Windows temporary files, DEFAULT, "));
    EXPECT_NE(list->children[kWinTemp].state & STATE_SYSTEM_CHECKED, 0);

    Fixture::WinEventLog events;
    ASSERT_TRUE(events.Hooked());
    ClickTick(page, kWinTemp);
    EXPECT_TRUE(PumpUntil([&] {
        return events.Saw(EVENT_OBJECT_STATECHANGE, cards, list->children[kWinTemp].id) &&
               !events.Heard(EVENT_OBJECT_NAMECHANGE).empty();
    }));
    PumpPending();  // and whatever the same tick still had queued
    EXPECT_EQ(Fixture::Speak(cards).children[kWinTemp].state & STATE_SYSTEM_CHECKED, 0);
    EXPECT_EQ(events.Count(EVENT_OBJECT_STATECHANGE, cards, list->children[kWinTemp].id), 1u) << "a tick is heard once";
    const auto heard = events.Heard(EVENT_OBJECT_NAMECHANGE);
    ASSERT_EQ(heard.size(), 1u) << "the count line once";
    EXPECT_NE(heard[0].find(L"5 of 9 cleanup tasks selected, "), std::wstring::npos) << Core::Text::ToUtf8(heard[0]);

    page.Tabs().Select(3);
    PumpPending();  // the tab's layout
    EXPECT_EQ(Fixture::Speak(page.Maintenance().Log().Hwnd()).name, L"Tool output");
    EXPECT_TRUE(UiErrors().empty());
}

// The tooltips a window shows where the pointer rests (client pixels).
std::vector<std::wstring> TipsAt(HWND window, POINT at) {
    std::vector<std::wstring> found;
    for (const Fixture::TooltipTool& tool : Fixture::TooltipToolsOf(window))
        if (!tool.wholeWindow && ::PtInRect(&tool.rect, at)) found.push_back(tool.text);
    return found;
}

// A startup item's tick says what it does when the pointer rests on it, and a screen reader
// hears it change once, when the change is made (it takes a worker).
TEST_F(OptimizerStartupWindow, TheTickHasItsTooltipAndIsHeardOnceWhenTheChangeIsMade) {
    Fixture::SetRegistryString(UserRun(), L"VtOptAgent", L"C:\\windows\\notepad.exe");
    OptimizerPage& page = OpenPage();
    ASSERT_TRUE(PumpUntil([&] { return !page.Startup().Bar().Busy() && StartupCard(page, L"VtOptAgent") >= 0; }));
    page.Tabs().Select(1);
    PumpPending();
    CardListNode& cards = page.Startup().Cards();
    const int agent = StartupCard(page, L"VtOptAgent");
    const float scale = static_cast<float>(::GetDpiForWindow(cards.Hwnd())) / 96.0f;
    const RectF box = cards.PartRect({agent, 1});
    const POINT middle{static_cast<LONG>((box.x + box.w / 2) * scale), static_cast<LONG>((box.y + box.h / 2) * scale)};
    EXPECT_EQ(TipsAt(cards.Hwnd(), middle), std::vector<std::wstring>{L"Enable or disable this startup item"});
    const RectF card = cards.PartRect({agent, 0});
    EXPECT_TRUE(TipsAt(cards.Hwnd(), {static_cast<LONG>((card.x + card.w / 2) * scale), middle.y}).empty())
        << "the card's text is no check box";

    Fixture::WinEventLog events;
    ASSERT_TRUE(events.Hooked());
    const long id = cards.ChildId({agent, 0});
    ClickPart(cards, {agent, 1});
    ASSERT_TRUE(PumpUntil([&] { return !page.Startup().Bar().Busy() && events.Saw(EVENT_OBJECT_STATECHANGE, cards.Hwnd(), id); }));
    PumpPending();
    EXPECT_EQ(events.Count(EVENT_OBJECT_STATECHANGE, cards.Hwnd(), id), 1u);
    EXPECT_EQ(Fixture::AccessibleNumber(*Fixture::ClientObjectOf(cards.Hwnd()).get(), id, &IAccessible::get_accState) &
                  STATE_SYSTEM_CHECKED,
              0)
        << "heard once it is off";
    EXPECT_TRUE(UiErrors().empty());
}

// "Show in Explorer" asks whether the entry's file exists on a worker: a program on a share
// that stops answering holds neither the window nor its keyboard, and the tab says what it
// waits for meanwhile. A program that is gone opens nothing.
TEST_F(OptimizerStartupWindow, ShowInExplorerNeverWaitsForTheFileOnTheWindowsThread) {
    Fixture::SetRegistryString(UserRun(), L"VtOptShare", L"\"Q:\\share\\agent.exe\" /quiet");
    OptimizerPage& page = OpenPage();
    ASSERT_TRUE(PumpUntil([&] { return !page.Startup().Bar().Busy() && StartupCard(page, L"VtOptShare") >= 0; }));
    page.Tabs().Select(1);
    PumpPending();
    Fixture::Gate gate;
    std::mutex lock;
    std::vector<std::wstring> asked;
    page.Startup().SetFileTest([&](const std::wstring& path) {
        {
            std::lock_guard guard(lock);
            asked.push_back(path);
        }
        gate.Wait();
        return false;
    });
    {
        Fixture::Watchdog watchdog(window_->Hwnd(), gate);
        ClickPart(page.Startup().Cards(), {StartupCard(page, L"VtOptShare"), 2});  // its first button
        ASSERT_TRUE(PumpUntil([&] { return watchdog.Done(); }));
        EXPECT_TRUE(watchdog.Answered()) << "the window waited for the file";
    }
    EXPECT_TRUE(page.Startup().Bar().Busy());
    EXPECT_EQ(ById<TextNode>(Root(page, 1), L"startup.summary").Text(), L"Looking for the file...");
    gate.Open();
    ASSERT_TRUE(PumpUntil([&] { return !page.Startup().Bar().Busy(); }));
    PumpPending();
    EXPECT_NE(ById<TextNode>(Root(page, 1), L"startup.summary").Text().find(L"startup items shown of"), std::wstring::npos);
    std::lock_guard guard(lock);
    EXPECT_EQ(asked, std::vector<std::wstring>{L"Q:\\share\\agent.exe"});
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
    const Core::CleanupItem& winTemp = page.Cleanup().Targets()[kWinTemp];
    EXPECT_TRUE(winTemp.SizeKnown.Get());
    EXPECT_GE(winTemp.SizeBytes.Get(), kFileBytes) << "the old files are measured";
    EXPECT_FALSE(page.Cleanup().Targets()[8].SizeKnown.Get()) << "the component store is never measured";

    // Shown again: nothing starts.
    window_->Navigate(PageIndex::Programs);
    window_->Navigate(PageIndex::WindowsOptimizer);
    PumpPending();
    EXPECT_FALSE(page.Cleanup().Busy());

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
    EXPECT_FALSE(page.Cleanup().Busy());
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
    EXPECT_FALSE(page.Cleanup().Targets()[0].Status.has_value()) << "an unticked target is not cleaned";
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
    const auto card = [&] { return page.Cleanup().Cards().cardText(kWinTemp); };
    EXPECT_NE(card().find(L"kept: newer than a day"), std::wstring::npos) << Core::Text::ToUtf8(card());

    CleanOnly(page, {kWinTemp});
    ASSERT_EQ(asked_.size(), 2U);
    EXPECT_NE(asked_[1].find(L"kept: newer than a day"), std::wstring::npos) << Core::Text::ToUtf8(asked_[1]);
    EXPECT_TRUE(fs::exists(temp_ + L"vantorel-opt-recent.bin"));
    EXPECT_NE(card().find(L"kept: newer than a day"), std::wstring::npos) << Core::Text::ToUtf8(card());
    EXPECT_NE(page.Cleanup().Targets()[kWinTemp].Status, L"OK");
    const auto line = std::find_if(logged.begin(), logged.end(), [](const std::wstring& entry) {
        return entry.find(L"Optimizer cleanup [win_temp]: freed ") != std::wstring::npos;
    });
    ASSERT_NE(line, logged.end());
    EXPECT_EQ(line->find(L"freed ,"), std::wstring::npos) << "never an empty amount";
    EXPECT_NE(line->find(L"files kept (newer than a day)"), std::wstring::npos) << Core::Text::ToUtf8(*line);
    EXPECT_TRUE(UiErrors().empty());
}

// A target that fails beside one that is cleaned: the Delivery Optimization cache, whose
// PowerShell command (the recorder) answers with an error. The failed card says so in the
// failure colour, the cleaned one labels what it freed, and the summary counts the failure
// apart instead of as a cleaned category.
TEST_F(OptimizerPageWindow, AFailedTargetLooksFailedAndIsNotCountedAsCleaned) {
    constexpr int kDeliveryOptimization = 4;
    Plant(temp_ + L"vantorel-opt-old.bin", true);
    Fixture::ToolRecorder powershell(L"powershell", Core::PathUtil::System32() + L"\\WindowsPowerShell\\v1.0");
    powershell.AnswerWhen(L"Delete-DeliveryOptimizationCache", 1,
                          "Delete-DeliveryOptimizationCache : The Delivery Optimization service is not running.\r\n");
    OptimizerPage& page = OpenPage();
    WaitIdle(page);
    CleanOnly(page, {kWinTemp, kDeliveryOptimization});
    ASSERT_EQ(asked_.size(), 2U);

    const Core::CleanupItem& cache = page.Cleanup().Targets()[kDeliveryOptimization];
    ASSERT_TRUE(cache.Failed) << Core::Text::ToUtf8(cache.Status.value_or(L"no status"));
    const std::vector<RowBadge> failed = CleanupModel::Badges(cache);
    ASSERT_FALSE(failed.empty());
    EXPECT_EQ(failed.back().colour, Colors::Danger);
    EXPECT_EQ(failed.back().text,
              L"Failed: Delete-DeliveryOptimizationCache : The Delivery Optimization service is not running.");
    EXPECT_NE(page.Cleanup().Cards().cardText(kDeliveryOptimization).find(L"Failed: "), std::wstring::npos);

    const Core::CleanupItem& winTemp = page.Cleanup().Targets()[kWinTemp];
    ASSERT_FALSE(winTemp.Failed);
    EXPECT_EQ(CleanupModel::Badges(winTemp).back(), (RowBadge{L"Freed " + *winTemp.Status, Colors::Violet}));

    EXPECT_TRUE(asked_[1].starts_with(L"Quick cleanup|Cleaned 1 categories \u2022 Freed ~"))
        << Core::Text::ToUtf8(asked_[1]);
    EXPECT_NE(asked_[1].find(L"\n1 categories could not be cleaned; their cards say why."), std::wstring::npos)
        << Core::Text::ToUtf8(asked_[1]);
    EXPECT_TRUE(UiErrors().empty());
}

// A load that found nothing ends its "Loading..." line: the summary says there is nothing.
TEST_F(OptimizerPageWindow, AStartupLoadThatFindsNothingSaysSoInItsSummary) {
    OptimizerPage& page = OpenPage();
    EXPECT_TRUE(PumpUntil([&] { return !page.Startup().Bar().Busy(); }));
    PumpPending();
    ASSERT_TRUE(page.Startup().Entries().empty()) << "the test prefix has no startup entries";
    page.Tabs().Select(1);
    PumpPending();
    EXPECT_EQ(page.Startup().Cards().cardText(0), L"No startup entries found.");
    EXPECT_EQ(ById<TextNode>(Root(page, 1), L"startup.summary").Text(), L"0 startup items shown of 0 \u2022 0 enabled");
    EXPECT_TRUE(UiErrors().empty());
}

// The tab the user chooses is the one on screen; the page leaving the screen takes it along,
// and coming back brings the same tab.
TEST_F(OptimizerPageWindow, TheTabOnScreenIsTheOneChosenWhileThePageIsShown) {
    OptimizerPage& page = OpenPage();
    WaitIdle(page);
    const auto onScreen = [&] {
        return std::vector<bool>{page.Cleanup().OnScreen(), page.Startup().OnScreen(), page.Tweaks().OnScreen(),
                                 page.Maintenance().OnScreen()};
    };
    EXPECT_EQ(onScreen(), (std::vector<bool>{true, false, false, false}));
    Press(page.Tabs().Hwnd(), VK_RIGHT);
    EXPECT_EQ(onScreen(), (std::vector<bool>{false, true, false, false}));
    Press(page.Tabs().Hwnd(), VK_END);
    EXPECT_EQ(onScreen(), (std::vector<bool>{false, false, false, true}));

    window_->Navigate(PageIndex::Programs);
    PumpPending();
    EXPECT_EQ(onScreen(), (std::vector<bool>{false, false, false, false}));
    window_->Navigate(PageIndex::WindowsOptimizer);
    PumpPending();
    EXPECT_EQ(onScreen(), (std::vector<bool>{false, false, false, true}));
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
    EXPECT_TRUE(held->Cleanup().Bar().Busy()) << "the clean has not ended before its worker began";
    workers.Release();
    EXPECT_TRUE(PumpUntil([&] { return !held->Cleanup().Bar().Busy(); })) << "the work ended";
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
    EXPECT_TRUE(PumpUntil([&] { return !page.Tweaks().Bar().Busy(); }));
    PumpPending();
    page.Tabs().Select(2);
    PumpPending();
    Node* tab = Root(page, 2);
    EXPECT_TRUE(page.Tweaks().Facts()[0].selected) << "the first check preselects the safe tweaks not applied";
    EXPECT_FALSE(page.Tweaks().Facts()[kShowExtensions].applied);
    Click(ById<ButtonNode>(tab, L"tweaks.selectNone"));
    EXPECT_FALSE(::IsWindowEnabled(ById<ButtonNode>(tab, L"tweaks.apply").Hwnd()));
    ClickPart(page.Tweaks().Cards(), {static_cast<int>(kShowExtensions), 1});
    EXPECT_EQ(ById<ButtonNode>(tab, L"tweaks.apply").Text(), L"Apply (1)");
    EXPECT_EQ(page.Tweaks().Cards().PartRect({static_cast<int>(kShowExtensions), 2}).w, 0) << "no Revert before it applies";
    ById<CheckNode>(tab, L"tweaks.restorePoint").SetChecked(true);

    AnswerFirst();
    Click(ById<ButtonNode>(tab, L"tweaks.apply"));
    EXPECT_TRUE(PumpUntil([&] { return asked_.size() == 2 && !page.Tweaks().Bar().Busy(); }));
    ASSERT_EQ(asked_.size(), 2U);
    EXPECT_TRUE(asked_[0].starts_with(L"Confirm Windows tweaks|")) << Core::Text::ToUtf8(asked_[0]);
    EXPECT_TRUE(asked_[1].starts_with(L"Windows optimizer|Applied 1 tweaks. Backup saved at: ")) << Core::Text::ToUtf8(asked_[1]);
    EXPECT_NE(asked_[1].find(L"The System Restore point could not be created: "), std::wstring::npos)
        << "the user asked for one: the result says it is missing";
    EXPECT_EQ(powershell.Calls().size(), 1U);
    EXPECT_EQ(Dword(L"HideFileExt"), 0U);
    EXPECT_EQ(Dword(L"LaunchTo"), 1U);
    EXPECT_TRUE(page.Tweaks().Facts()[kShowExtensions].applied);
    EXPECT_FALSE(page.Tweaks().Facts()[kShowExtensions].selected) << "applied tweaks are unticked";

    // Its own Revert button (part 2), asked plainly; the registry as it was before.
    asked_.clear();
    ClickPart(page.Tweaks().Cards(), {static_cast<int>(kShowExtensions), 2});
    EXPECT_TRUE(PumpUntil([&] { return asked_.size() == 2 && !page.Tweaks().Bar().Busy(); }));
    ASSERT_EQ(asked_.size(), 2U);
    EXPECT_TRUE(asked_[0].starts_with(L"Restore Windows default|Revert \"")) << Core::Text::ToUtf8(asked_[0]);
    EXPECT_EQ(asked_[1], L"Windows optimizer|Restored 1 settings back to Windows defaults.");
    EXPECT_EQ(Dword(L"HideFileExt"), 1U);
    EXPECT_EQ(Core::Reg::GetValue(advanced_, L"LaunchTo"), std::nullopt);
    EXPECT_FALSE(page.Tweaks().Facts()[kShowExtensions].applied);
    EXPECT_TRUE(UiErrors().empty());
}

// The log's lines, without the line feeds between them.
std::vector<std::wstring> LogLines(OptimizerPage& page) {
    std::vector<std::wstring> lines;
    std::wstring text = page.Maintenance().Log().Text();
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
    Node* tab = ShowMaintenance(page);
    auto& sfcButton = ById<ButtonNode>(tab, L"maint.sfc");

    // sfc fails with exit code 2: the status and the log's last line say so.
    Click(sfcButton);
    Click(sfcButton);  // a second press while it runs starts nothing
    EXPECT_FALSE(::IsWindowEnabled(ById<ButtonNode>(tab, L"maint.dism").Hwnd()));
    EXPECT_TRUE(::IsWindowEnabled(ById<ButtonNode>(tab, L"maint.tool0").Hwnd())) << "the launchers stay usable";
    Fixture::WriteBytes(sfcGo, "");
    EXPECT_TRUE(PumpUntil([&] { return !page.Maintenance().Bar().Busy(); }));
    PumpPending();
    EXPECT_EQ(sfc.Calls().size(), 1U);
    auto lines = LogLines(page);
    ASSERT_EQ(lines.size(), 4U) << Core::Text::ToUtf8(page.Maintenance().Log().Text());
    EXPECT_TRUE(lines[0].starts_with(L"=== SFC /scannow (") && lines[0].ends_with(L") ==="));
    EXPECT_EQ(lines[1], L"Beginning system scan.");
    EXPECT_EQ(lines[2], L"Verification 100% complete.");
    EXPECT_EQ(lines[3], L"--- SFC /scannow failed (exit code 2). ---");
    EXPECT_EQ(ById<TextNode>(tab, L"maint.status").Text(), L"SFC /scannow failed (exit code 2).");

    // DISM waits after its first line: Stop ends it.
    Click(ById<ButtonNode>(tab, L"maint.dism"));
    EXPECT_TRUE(PumpUntil([&] { return page.Maintenance().Log().Text().find(L"Deployment Image") != std::wstring::npos; }));
    Click(ById<ButtonNode>(tab, L"maint.stop"));
    EXPECT_TRUE(PumpUntil([&] { return !page.Maintenance().Bar().Busy(); }));
    PumpPending();
    lines = LogLines(page);
    EXPECT_EQ(lines.back(), L"--- DISM RestoreHealth stopped. ---");
    EXPECT_EQ(ById<TextNode>(tab, L"maint.status").Text(), L"DISM RestoreHealth stopped.");
    EXPECT_EQ(page.Maintenance().Log().Text().find(L"never printed"), std::wstring::npos);

    // Declining the Winsock question runs nothing and writes nothing.
    const size_t before = page.Maintenance().Log().Text().size();
    Kit::AnswerHook = [](const Kit::AskSpec&) -> std::optional<int> { return 1; };
    Click(ById<ButtonNode>(tab, L"maint.winsock"));
    PumpPending();
    EXPECT_EQ(page.Maintenance().Log().Text().size(), before);
    EXPECT_FALSE(page.Maintenance().Bar().Busy());

    // Refresh on this tab empties the log and the status.
    Click(ById<ButtonNode>(page.View().get(), L"optimizer.refresh"));
    EXPECT_TRUE(page.Maintenance().Log().Text().empty());
    EXPECT_TRUE(ById<TextNode>(tab, L"maint.status").Text().empty());
    EXPECT_TRUE(UiErrors().empty());
}

// "Flush DNS" pressed by keyboard while ipconfig is held by the test's gate: the focus goes
// with the disabled button to Stop, Tab goes on from there and back; when the tool has ended the
// button has the focus again and Tab goes on to the next tool.
TEST_F(OptimizerPageWindow, AToolPressedByKeyboardLeavesTheFocusOnStopAndGetsItBack) {
    Fixture::TempFolder folder;
    const std::wstring gate = folder / L"go";
    Fixture::ToolRecorder ipconfig(L"ipconfig");
    ipconfig.Answer(0, "Windows IP Configuration\r\n" + Fixture::ToolRecorder::WaitFor(gate) +
                           "Successfully flushed the DNS Resolver Cache.\r\n");
    OptimizerPage& page = OpenPage();
    Node* tab = ShowMaintenance(page);
    auto& flush = ById<ButtonNode>(tab, L"maint.flushDns");
    auto& stop = ById<ButtonNode>(tab, L"maint.stop");
    ::SetFocus(flush.Hwnd());
    Stroke(VK_SPACE);
    ASSERT_TRUE(PumpUntil([&] { return page.Maintenance().Log().Text().find(L"Windows IP Configuration") != std::wstring::npos; }));
    EXPECT_FALSE(::IsWindowEnabled(flush.Hwnd()));
    EXPECT_EQ(::GetFocus(), stop.Hwnd()) << "the focus went with the button to Stop";
    Stroke(VK_TAB);
    PumpPending();
    const HWND next = ::GetFocus();
    EXPECT_NE(next, stop.Hwnd()) << "Tab goes on from Stop";
    EXPECT_TRUE(next && ::IsWindowVisible(next) && ::IsWindowEnabled(next));
    Stroke(VK_TAB, 0, false, true);
    PumpPending();
    EXPECT_EQ(::GetFocus(), stop.Hwnd()) << "and Shift+Tab back";

    Fixture::WriteBytes(gate, "");
    ASSERT_TRUE(PumpUntil([&] { return !page.Maintenance().Bar().Busy(); }));
    PumpPending();
    EXPECT_EQ(::GetFocus(), flush.Hwnd()) << "back on the button when the tool ended";
    Stroke(VK_TAB);
    PumpPending();
    EXPECT_EQ(::GetFocus(), ById<ButtonNode>(tab, L"maint.winsock").Hwnd());
    EXPECT_TRUE(UiErrors().empty());
}

// Restarting Explorer ends the prefix's Explorer: a suite of its own.
class OptimizerExplorerRestart : public OptimizerPageWindow {};

// "Restart Explorer" pressed by keyboard restarts once: a second press while the first is held
// by the test's gate (its log entry waits for it) does nothing, and Explorer is started once
// (the Windows folder's explorer.exe is the recorder). The button, disabled meanwhile, hands the
// keyboard focus on and has it back at the end.
TEST_F(OptimizerExplorerRestart, ASecondPressWhileTheFirstRunsDoesNothing) {
    Fixture::ToolRecorder explorer(L"explorer", Core::PathUtil::Windows());
    explorer.Answer(0);
    std::atomic<int> restarts{0};
    std::atomic<bool> gate{false};
    std::wstring said;  // written before the worker waits at the gate, read after it opened
    const Core::Subscription held = Core::AppLog::Line().Subscribe([&](const std::wstring& entry) {
        if (entry.find(L"Explorer") == std::wstring::npos) return;
        if (++restarts == 1) said = entry;
        while (!gate) std::this_thread::sleep_for(2ms);
    });
    OptimizerPage& page = OpenPage();
    auto& restart = ById<ButtonNode>(ShowMaintenance(page), L"maint.explorer");
    ::SetFocus(restart.Hwnd());
    Stroke(VK_SPACE);
    ASSERT_TRUE(PumpUntil([&] { return restarts.load() == 1; }));
    EXPECT_FALSE(::IsWindowEnabled(restart.Hwnd()));
    EXPECT_NE(::GetFocus(), restart.Hwnd());
    EXPECT_TRUE(::GetFocus() && ::IsWindowVisible(::GetFocus()) && ::IsWindowEnabled(::GetFocus()));

    Click(restart);
    Fire(page.Maintenance().RestartExplorerAsync());  // as a press that reached the handler all the same
    PumpFor(100ms);  // time for a second restart that must not start
    gate = true;
    ASSERT_TRUE(PumpUntil([&] { return ::IsWindowEnabled(restart.Hwnd()) && !LogLines(page).empty(); }));
    ASSERT_TRUE(PumpUntil([&] { return !explorer.Calls().empty(); })) << "the new shell started";
    Fixture::PumpUntilWorkersIdle();  // a second restart wrongly started has ended by now
    EXPECT_EQ(restarts.load(), 1);
    EXPECT_TRUE(said.ends_with(L"Optimizer: restarted Windows Explorer")) << Core::Text::ToUtf8(said);
    EXPECT_EQ(explorer.Calls().size(), 1U) << "one new shell";
    const auto lines = LogLines(page);
    ASSERT_EQ(lines.size(), 1U) << Core::Text::ToUtf8(page.Maintenance().Log().Text());
    EXPECT_TRUE(lines[0].ends_with(L"Windows Explorer restarted.")) << Core::Text::ToUtf8(lines[0]);
    EXPECT_EQ(::GetFocus(), restart.Hwnd()) << "the button has the focus again";
    EXPECT_TRUE(UiErrors().empty());
}

// A restart that could not start a new shell says why in the tab's log, never "restarted".
TEST_F(OptimizerExplorerRestart, ARestartThatFailedSaysWhyInTheLog) {
    const std::wstring explorer = Core::PathUtil::Combine(Core::PathUtil::Windows(), L"explorer.exe");
    ASSERT_TRUE(::DeleteFileW(explorer.c_str()) || ::GetLastError() == ERROR_FILE_NOT_FOUND);
    ASSERT_FALSE(Fixture::Exists(explorer));
    OptimizerPage& page = OpenPage();
    Click(ById<ButtonNode>(ShowMaintenance(page), L"maint.explorer"));
    ASSERT_TRUE(PumpUntil([&] { return !LogLines(page).empty(); }));
    const auto lines = LogLines(page);
    ASSERT_EQ(lines.size(), 1U) << Core::Text::ToUtf8(page.Maintenance().Log().Text());
    EXPECT_EQ(lines[0].find(L"Windows Explorer restarted."), std::wstring::npos) << Core::Text::ToUtf8(lines[0]);
    EXPECT_NE(lines[0].find(L"Windows Explorer was"), std::wstring::npos) << Core::Text::ToUtf8(lines[0]);
    EXPECT_TRUE(UiErrors().empty());
}

TEST_F(OptimizerPageWindow, ClosingTheWindowDuringACommandEndsIt) {
    Fixture::TempFolder folder;
    Fixture::ToolRecorder dism(L"Dism");
    dism.Answer(0, "Working\r\n" + Fixture::ToolRecorder::WaitFor(folder / L"never"));
    OptimizerPage& page = OpenPage();
    Node* tab = ShowMaintenance(page);
    const auto held = std::static_pointer_cast<OptimizerPage>(page.shared_from_this());
    Click(ById<ButtonNode>(tab, L"maint.dism"));
    EXPECT_TRUE(PumpUntil([&] { return page.Maintenance().Log().Text().find(L"Working") != std::wstring::npos; }));
    HWND window = window_->Hwnd();
    ::SendMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(window) && !held->Maintenance().Bar().Busy(); })) << "the tool was ended";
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
        EXPECT_TRUE(PumpUntil([&] { return !page.Startup().Bar().Busy() && !page.Tweaks().Bar().Busy(); }));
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
