// The uninstall wizard in real windows on a private display, driven through its buttons: real
// uninstallers (the project's test uninstaller, a real NSIS program) in the test prefix, the
// restore point through the recorder in place of PowerShell, the scan and the cleaner for real.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/L.h"
#include "core/base/AppLog.h"
#include "core/base/AppPaths.h"
#include "core/registry/Reg.h"
#include "core/base/PathUtil.h"
#include "core/processes/Processes.h"
#include "core/shell/RestorePoint.h"
#include "core/base/Settings.h"
#include "core/base/Win32Names.h"
#include "core/support/Text.h"
#include "core/uninstall/Leftover.h"
#include "core/uninstall/ProgramInventory.h"
#include "support/Fixtures.h"
#include "support/HeldWorkers.h"
#include "support/Pump.h"
#include "support/Watchdog.h"
#include "ui/NodeSearch.h"
#include "ui/controls/AccessibleProbe.h"
#include "ui/controls/ButtonNode.h"
#include "ui/controls/CheckNode.h"
#include "ui/kit/Kit.h"
#include "ui/kit/KitFixture.h"
#include "ui/pages/PageHostWindow.h"
#include "ui/pages/UninstallerChecks.h"
#include "ui/pages/review/LeftoverView.h"
#include "ui/runtime/Dispatcher.h"
#include "ui/pages/wizard/UninstallWizard.h"

namespace Vantorel::Ui {
namespace {

using namespace std::chrono_literals;
using Fixture::ProgramPath;
using Fixture::PumpPending;
using Fixture::PumpUntil;
using Fixture::TempFolder;
using Fixture::ToolRecorder;

std::wstring Quoted(const std::wstring& path) { return L"\"" + path + L"\""; }

std::vector<uint32_t> RunningTestUninstallers() {
    std::vector<uint32_t> pids;
    for (const auto& p : Core::Processes::Snapshot(false))
        if (Core::Text::IEquals(p.Name, L"test-uninstaller.exe")) pids.push_back(p.Pid);
    return pids;
}

// A program whose uninstaller is the project's test uninstaller in the given mode.
Core::ScanTarget TestProgram(const std::wstring& name, const std::wstring& mode) {
    auto entry = std::make_shared<Core::ProgramEntry>();
    entry->KeyName = entry->DisplayName = name;
    entry->Publisher = L"Vantorel Tests";
    entry->DisplayVersion = L"1.0";
    entry->UninstallString = Quoted(ProgramPath(L"test-uninstaller")) + L" " + mode;
    return Core::ScanTarget::FromEntry(entry);
}

// A program already gone whose key and data folder are still there: a scan-only target that
// names both as its known locations, so the scan lists them as certain.
struct ProbeProgram {
    explicit ProbeProgram(const std::wstring& root = Core::PathUtil::ProgramData())
        : key(Core::RegLoc(Core::RegHive::LocalMachine, L"SOFTWARE\\" + Fixture::UniqueName(L"VantorelWizardProbe"))),
          folder(Core::PathUtil::Combine(root, Fixture::UniqueName(L"VantorelWizardProbe"))) {
        key.SetString({}, L"Version", L"1.0");
        ::CreateDirectoryW(folder.c_str(), nullptr);
        Fixture::WriteBytes(Core::PathUtil::Combine(folder, L"settings.ini"), "x=1");
    }
    [[nodiscard]] Core::ScanTarget Target() const {
        Core::ScanTarget target;
        target.Name = L"Vantorel Wizard Probe";
        target.KnownKeys = {key.Loc()};
        target.KnownFolders = {folder};
        return target;
    }
    Fixture::TempKey key;
    std::wstring folder;
};

// A real NSIS program of the fixtures, installed silently: its fresh inventory entry, its
// folder in Program Files and its settings key, both named as its uninstall key.
struct NsisProgram {
    std::shared_ptr<Core::ProgramEntry> entry;
    std::wstring folder;
    Core::RegLoc key;
};
void InstallNsis(const wchar_t* setup, const std::wstring& name, NsisProgram& program) {
    const auto install = Core::Processes::Run(Fixture::BuiltFixture(setup), L"/S", Fixture::PatienceMs(), false);
    ASSERT_EQ(install.ExitCode, 0) << Core::Text::ToUtf8(install.Output);
    for (const auto& entry : Core::ProgramInventory::Load(true, true))
        if (entry->KeyName == name) program.entry = entry;
    ASSERT_TRUE(program.entry);
    program.folder = Core::PathUtil::Combine(Core::PathUtil::ProgramFiles(), name);
    program.key = Core::RegLoc(Core::RegHive::LocalMachine, L"Software\\" + name);
    ASSERT_TRUE(Fixture::Exists(program.folder));
}

class WizardWindow : public Fixture::KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        Core::Settings::RestorePoint = false;
        Core::Settings::ScanMode = 0;
        Core::Settings::RecycleBin = false;
        UninstallWizard::OpenedHook = [this](const std::shared_ptr<UninstallWizard>& wizard) {
            opened_.push_back(wizard);
        };
    }
    void TearDown() override {
        UninstallerChecks::SetProbe(nullptr);
        UninstallWizard::OpenedHook = nullptr;
        UninstallWizard::CleanerHook = nullptr;
        for (const auto& weak : opened_)
            if (auto wizard = weak.lock()) wizard->Destroy();
        // Each wizard's running step ends at its next resume; only then is it gone.
        EXPECT_TRUE(PumpUntil([&] {
            return std::all_of(opened_.begin(), opened_.end(), [](const auto& weak) { return weak.expired(); });
        }));
        for (const uint32_t pid : RunningTestUninstallers()) Core::Processes::Kill(pid);
        KitFixture::TearDown();
    }

    // With its uninstallers looked for: step 1 shows what was found.
    std::shared_ptr<UninstallWizard> Open(std::vector<Core::ScanTarget> targets, std::wstring title, bool scanOnly) {
        return Checked(UninstallWizard::Open(nullptr, std::move(targets), std::move(title), scanOnly));
    }
    // The first wizard a run opened, once its uninstallers were looked for: until then Start
    // cannot be pressed, and a starved worker may take its time.
    std::shared_ptr<UninstallWizard> FirstOpened() {
        EXPECT_TRUE(PumpUntil([&] { return !opened_.empty(); }));
        return opened_.empty() ? nullptr : Checked(opened_.front().lock());
    }
    static std::shared_ptr<UninstallWizard> Checked(std::shared_ptr<UninstallWizard> wizard) {
        if (!wizard) return wizard;
        EXPECT_TRUE(PumpUntil([&] { return !wizard->CheckingUninstallers(); }));
        PumpPending();  // step 1 shown again with what was found
        return wizard;
    }
    template <class T>
    static T& Get(const std::shared_ptr<UninstallWizard>& wizard, std::wstring_view id) {
        return Fixture::ById<T>(wizard->Content().Root(), id);
    }
    static std::wstring TextOf(const std::shared_ptr<UninstallWizard>& wizard, std::wstring_view id) {
        return Get<TextNode>(wizard, id).Text();
    }
    // The wizard log's lines, in order.
    static std::vector<std::wstring> Log(const std::shared_ptr<UninstallWizard>& wizard) {
        std::vector<std::wstring> lines;
        for (const auto& row : Get<StackNode>(wizard, L"wizard.log").Children())
            for (const auto& part : row->Children())
                if (auto* text = dynamic_cast<TextNode*>(part.get())) lines.push_back(text->Text());
        return lines;
    }
    static bool Logged(const std::shared_ptr<UninstallWizard>& wizard, const std::wstring& line) {
        const auto lines = Log(wizard);
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    static std::wstring WindowText(HWND window) {
        std::wstring text(static_cast<size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
        text.resize(static_cast<size_t>(::GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
        return text;
    }

    std::vector<std::weak_ptr<UninstallWizard>> opened_;
};

TEST_F(WizardWindow, StepOneOffersSilentForABatchAndScanOnlyWithoutIt) {
    auto batch = Open({TestProgram(L"Alpha & Co", L"forever"), TestProgram(L"Beta", L"forever")}, L"2 programs", false);
    EXPECT_EQ(WindowText(batch->Hwnd()), L"Uninstall \u2014 2 programs");
    EXPECT_EQ(TextOf(batch, L"wizard.subtitle"), L"Step 1 of 3 \u2014 options");
    EXPECT_TRUE(Get<CheckNode>(batch, L"wizard.silent").Checked());
    EXPECT_TRUE(Get<CheckNode>(batch, L"wizard.silent").IsEnabled());
    EXPECT_FALSE(Get<CheckNode>(batch, L"wizard.restorePoint").Checked());
    EXPECT_EQ(Get<ButtonNode>(batch, L"wizard.start").Text(), L"Start uninstall");
    EXPECT_EQ(batch->Content().Find(L"wizard.scanOnlyBadge"), nullptr);
    Get<ButtonNode>(batch, L"wizard.cancel").Click();
    EXPECT_TRUE(PumpUntil([&] { return !batch->IsOpen(); }));

    // A name from the registry is shown as text: no mnemonic, no placeholder, no line break, cut.
    const std::wstring name = L"R&D {0} %PATH%\r\n" + std::wstring(10'000, L'x');
    Core::Settings::RestorePoint = true;
    auto one = Open({TestProgram(name, L"forever")}, name, true);
    EXPECT_EQ(TextOf(one, L"wizard.title"), Core::Text::Shown(name));
    EXPECT_TRUE(TextOf(one, L"wizard.title").starts_with(L"R&D {0} %PATH%\\r\\nxxx"));
    EXPECT_EQ(WindowText(one->Hwnd()), L"Uninstall \u2014 " + Core::Text::Shown(name));
    EXPECT_FALSE(Get<CheckNode>(one, L"wizard.silent").Checked());
    EXPECT_FALSE(Get<CheckNode>(one, L"wizard.silent").IsEnabled());
    EXPECT_TRUE(Get<CheckNode>(one, L"wizard.restorePoint").Checked());
    EXPECT_EQ(Get<ButtonNode>(one, L"wizard.start").Text(), L"Scan for leftovers");
    EXPECT_NE(one->Content().Find(L"wizard.scanOnlyBadge"), nullptr);
    // Esc closes step 1 like "Cancel".
    ::SendMessageW(one->Hwnd(), WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(PumpUntil([&] { return !one->IsOpen(); }));

    // A program whose uninstaller is missing: nothing will run, and step 1 says so everywhere.
    TempFolder folder;
    auto entry = std::make_shared<Core::ProgramEntry>(*TestProgram(L"Broken", L"forever").Entry);
    entry->UninstallString = Quoted(folder / L"uninst.exe") + L" /S";
    ASSERT_TRUE(entry->UninstallerMissing());
    const Core::ScanTarget broken = Core::ScanTarget::FromEntry(entry);
    for (auto targets : {std::vector<Core::ScanTarget>{broken}, std::vector<Core::ScanTarget>{broken, broken}}) {
        auto missing = Open(targets, L"Broken", false);
        EXPECT_EQ(Get<ButtonNode>(missing, L"wizard.start").Text(), L"Scan for leftovers");
        EXPECT_FALSE(Get<CheckNode>(missing, L"wizard.silent").IsEnabled());
        EXPECT_NE(missing->Content().Find(L"wizard.scanOnlyBadge"), nullptr);
        Get<ButtonNode>(missing, L"wizard.cancel").Click();
        EXPECT_TRUE(PumpUntil([&] { return !missing->IsOpen(); }));
    }
}

// A program whose uninstaller sits on a drive that stops answering: the wizard opens at once,
// says it looks for that uninstaller and holds its Start button back, and neither it nor its
// owner stops answering meanwhile. The answer then decides step 1, and the choices made
// meanwhile stay.
TEST_F(WizardWindow, AnUninstallerThatDoesNotAnswerHoldsNoWindowAndStartWaitsForIt) {
    Fixture::Gate gate;
    UninstallerChecks::SetProbe([&](const Core::ProgramEntry& entry) {
        gate.Wait();
        return entry.UninstallerMissing();
    });
    auto owner = std::make_shared<Window>();
    Window::Options options;
    options.title = L"Owner";
    options.width = 400;
    options.height = 300;
    owner->Create(options);
    owner->Show();
    TempFolder folder;
    auto broken = std::make_shared<Core::ProgramEntry>(*TestProgram(L"Broken", L"forever").Entry);
    broken->UninstallString = Quoted(folder / L"uninst.exe") + L" /S";
    std::shared_ptr<UninstallWizard> wizard;
    {
        Fixture::Watchdog watchdog(owner->Hwnd(), gate);
        wizard = UninstallWizard::Open(owner->Hwnd(), {Core::ScanTarget::FromEntry(broken), TestProgram(L"Alpha", L"forever")},
                                       L"2 programs", false);
        ASSERT_TRUE(PumpUntil([&] { return watchdog.Done(); }));
        EXPECT_TRUE(watchdog.Answered()) << "the window waited for the uninstaller";
    }
    ASSERT_TRUE(wizard->IsOpen());
    EXPECT_TRUE(wizard->CheckingUninstallers());
    EXPECT_FALSE(Get<ButtonNode>(wizard, L"wizard.start").IsEnabled());
    EXPECT_EQ(::GetFocus(), Get<ButtonNode>(wizard, L"wizard.cancel").Hwnd()) << "never on a button that cannot be pressed";
    auto seconds = [&] {
        std::vector<std::wstring> lines;
        for (const std::wstring& text : {std::wstring(L"Looking for its uninstaller..."),
                                         std::wstring(L"Uninstaller missing \u2014 leftover scan only"),
                                         std::wstring(L"Vantorel Tests  \u2022  1.0")})
            if (Fixture::HasText(wizard->Content().Root(), text)) lines.push_back(text);
        return lines;
    };
    EXPECT_EQ(seconds(), std::vector<std::wstring>{L"Looking for its uninstaller..."});
    Get<CheckNode>(wizard, L"wizard.restorePoint").Click();  // a choice made while it looks
    gate.Open();
    ASSERT_TRUE(PumpUntil([&] { return !wizard->CheckingUninstallers(); }));
    PumpPending();
    EXPECT_EQ(seconds(), (std::vector<std::wstring>{L"Uninstaller missing \u2014 leftover scan only", L"Vantorel Tests  \u2022  1.0"}));
    EXPECT_TRUE(Get<ButtonNode>(wizard, L"wizard.start").IsEnabled());
    EXPECT_EQ(Get<ButtonNode>(wizard, L"wizard.start").Text(), L"Start uninstall") << "Alpha's uninstaller runs";
    EXPECT_TRUE(Get<CheckNode>(wizard, L"wizard.restorePoint").Checked());
    Get<ButtonNode>(wizard, L"wizard.cancel").Click();
    EXPECT_TRUE(PumpUntil([&] { return !wizard->IsOpen(); }));
    owner->Destroy();
    EXPECT_TRUE(UiErrors().empty());
}

TEST_F(WizardWindow, ClosingDuringTheWaitEndsItAndStartsNoFurtherUninstaller) {
    TempFolder folder;
    const std::wstring record = folder / L"second.txt";
    std::vector<Core::ScanTarget> targets = {TestProgram(L"Alpha", L"forever"),
                                             TestProgram(L"Beta", L"record " + Quoted(record))};
    Task<> run = UninstallWizard::RunTargets(nullptr, std::move(targets), L"2 programs", false);
    std::shared_ptr<UninstallWizard> wizard = FirstOpened();
    ASSERT_NE(wizard, nullptr);
    Get<ButtonNode>(wizard, L"wizard.start").Click();
    ASSERT_TRUE(
        PumpUntil([&] { return wizard->Stage() == WizardStage::Waiting && RunningTestUninstallers().size() == 1; }));
    EXPECT_EQ(TextOf(wizard, L"wizard.subtitle"), L"Step 2 of 3 \u2014 uninstalling");
    EXPECT_EQ(TextOf(wizard, L"wizard.queueStatus0"), L"Uninstalling...");
    EXPECT_EQ(TextOf(wizard, L"wizard.queueStatus1"), L"Waiting");
    EXPECT_TRUE(Get<ButtonNode>(wizard, L"wizard.continue").IsEnabled());
    EXPECT_TRUE(Get<ButtonNode>(wizard, L"wizard.stop").IsEnabled());
    EXPECT_TRUE(TextOf(wizard, L"wizard.status").starts_with(L"[1/2] "))
        << Core::Text::ToUtf8(TextOf(wizard, L"wizard.status"));

    // The close box during the wait asks first: closing ends the batch and the scan. Answered
    // "Close", the window goes.
    std::vector<std::wstring> asked;
    Kit::AnswerHook = [&](const Kit::AskSpec& request) -> std::optional<int> {
        asked.push_back(request.title);
        return 0;
    };
    ::SendMessageW(wizard->Hwnd(), WM_CLOSE, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return !wizard->IsOpen(); }));
    EXPECT_EQ(asked, std::vector<std::wstring>{L"Stop waiting and close?"});
    std::weak_ptr<UninstallWizard> weak = wizard;
    wizard.reset();
    // The caller's await ends with the window; the wait ends on the worker, and the step that
    // waited finds the window gone and stops.
    PumpUntil(run);
    EXPECT_TRUE(PumpUntil([&] { return weak.expired(); }));
    // A second uninstaller wrongly started by then either still runs or has left its mark.
    Fixture::PumpUntilWorkersIdle();
    EXPECT_FALSE(Fixture::Exists(record));
    EXPECT_EQ(RunningTestUninstallers().size(), 1u);  // the first one, left running as the runner does
    EXPECT_TRUE(UiErrors().empty());
    EXPECT_TRUE(BackgroundErrors().empty());
}

// One Esc during the wait never ends the batch unasked: it asks what the close box asks, and
// "Cancel" keeps the wait and the queue going. While the scan runs, Esc does nothing at all.
TEST_F(WizardWindow, EscDuringTheWaitAsksAndCancelKeepsTheBatchGoing) {
    TempFolder folder;
    const std::wstring release = folder / L"release";
    const std::wstring record = folder / L"second.txt";
    auto wizard = Open({TestProgram(L"Alpha", L"wait " + Quoted(release)), TestProgram(L"Beta", L"record " + Quoted(record))},
                       L"2 programs", false);
    Get<ButtonNode>(wizard, L"wizard.start").Click();
    ASSERT_TRUE(PumpUntil([&] { return wizard->Stage() == WizardStage::Waiting && RunningTestUninstallers().size() == 1; }));
    std::vector<Kit::AskSpec> asked;
    Kit::AnswerHook = [&](const Kit::AskSpec& request) -> std::optional<int> {
        asked.push_back(request);
        return 1;  // "Cancel"
    };
    // Esc as the dialog manager delivers it.
    ::SendMessageW(wizard->Hwnd(), WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(PumpUntil([&] { return asked.size() == 1; }));
    PumpPending();  // what the answer set going, had it closed anything
    EXPECT_TRUE(wizard->IsOpen());
    EXPECT_EQ(wizard->Stage(), WizardStage::Waiting);
    EXPECT_EQ(asked[0].title, L"Stop waiting and close?");
    EXPECT_EQ(asked[0].buttons, (std::vector<std::wstring>{L"Close", L"Cancel"}));
    EXPECT_EQ(TextOf(wizard, L"wizard.queueStatus0"), L"Uninstalling...");

    Fixture::WriteBytes(release, "go");
    ASSERT_TRUE(PumpUntil([&] { return wizard->Stage() == WizardStage::Review; }));
    EXPECT_TRUE(Fixture::Exists(record)) << "the batch went on to the second program";
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_TRUE(UiErrors().empty());
}

// While "Stop waiting and close?" is open the queue holds: an uninstaller that ends meanwhile
// starts neither the next one nor the scan. The question is answered for real, only after the
// first uninstaller has ended: "Cancel" lets the batch go on from there, "Close" closes the
// wizard with nothing further run.
TEST_F(WizardWindow, TheCloseQuestionHoldsTheQueueUntilItIsAnswered) {
    for (const int answer : {1, 0}) {  // "Cancel", then "Close"
        TempFolder folder;
        const std::wstring release = folder / L"release", record = folder / L"second.txt";
        auto wizard = Open({TestProgram(L"Alpha", L"wait " + Quoted(release)),
                            TestProgram(L"Beta", L"record " + Quoted(record))},
                           L"2 programs", false);
        Get<ButtonNode>(wizard, L"wizard.start").Click();
        ASSERT_TRUE(PumpUntil(
            [&] { return wizard->Stage() == WizardStage::Waiting && RunningTestUninstallers().size() == 1; }));
        ::SendMessageW(wizard->Hwnd(), WM_CLOSE, 0, 0);
        const wchar_t* const question = L"Stop waiting and close?";
        ASSERT_TRUE(PumpUntil([&] { return ::FindWindowW(L"Vantorel.Window", question) != nullptr; }));

        Fixture::WriteBytes(release, "go");
        ASSERT_TRUE(PumpUntil([&] { return TextOf(wizard, L"wizard.queueStatus0") == L"Uninstalled"; }));
        // Whatever the end of Alpha's run set going has run by now, a second uninstaller and a
        // scan on their workers included.
        Fixture::PumpUntilWorkersIdle();
        EXPECT_FALSE(Fixture::Exists(record)) << "Beta's uninstaller started while the question was open";
        EXPECT_EQ(TextOf(wizard, L"wizard.queueStatus1"), L"Waiting");
        EXPECT_EQ(wizard->Stage(), WizardStage::Held);
        EXPECT_EQ(TextOf(wizard, L"wizard.status"), L"Waiting for your answer before going on...");
        EXPECT_TRUE(wizard->IsOpen());

        AnswerBox(question, answer);
        if (answer == 1) {
            ASSERT_TRUE(PumpUntil([&] { return wizard->Stage() == WizardStage::Review; }));
            EXPECT_TRUE(Fixture::Exists(record)) << "the batch went on with Beta";
            wizard->Destroy();
        } else {
            EXPECT_TRUE(PumpUntil([&] { return !wizard->IsOpen(); })) << "the Close was not honoured";
            Fixture::PumpUntilWorkersIdle();
            EXPECT_FALSE(Fixture::Exists(record)) << "an uninstaller ran after the Close";
            EXPECT_EQ(wizard->Stage(), WizardStage::Held) << "no scan followed the Close";
        }
        EXPECT_TRUE(PumpUntil([&] { return !wizard->IsOpen(); }));
    }
    EXPECT_TRUE(UiErrors().empty());
    EXPECT_TRUE(BackgroundErrors().empty());
}

// Programs installed for one user, with no desktop shell to lend the signed-in user's rights
// (as under scripts/run): the one of the user this program runs as is uninstalled with that
// user's normal rights; another user's is not started, and its reason stays on its queue row,
// on the end screen and in the activity log.
TEST_F(WizardWindow, PerUserProgramsWithoutADesktopShellRunAsTheirOwnUserOrSayWhyNot) {
    TempFolder folder;
    const std::wstring own = folder / L"own.txt", other = folder / L"other.txt";
    const auto perUser = [](const std::wstring& name, const std::wstring& sid, const std::wstring& mode) {
        auto entry = std::make_shared<Core::ProgramEntry>(*TestProgram(name, mode).Entry);
        entry->Scope = Core::ProgramScope::User;
        entry->UserSid = sid;
        return Core::ScanTarget::FromEntry(entry);
    };
    ASSERT_TRUE(Core::Reg::CurrentSid());
    std::vector<std::wstring> logged;
    const auto subscription = Core::AppLog::Line().Subscribe([&](const std::wstring& line) { logged.push_back(line); });
    // The last program waits at the test's gate, so that the queue can be read.
    const std::wstring gate = folder / L"gate";
    auto wizard = Open({perUser(L"Tryout Journal", Core::Text::ToLower(*Core::Reg::CurrentSid()), L"record " + Quoted(own)),
                        perUser(L"Other Journal", L"S-1-5-21-7-7-7-1001", L"record " + Quoted(other)),
                        TestProgram(L"Gate", L"wait " + Quoted(gate))},
                       L"3 programs", false);
    Get<ButtonNode>(wizard, L"wizard.start").Click();
    ASSERT_TRUE(PumpUntil(
        [&] { return wizard->Stage() == WizardStage::Waiting && TextOf(wizard, L"wizard.queueStatus2") == L"Uninstalling..."; }));
    EXPECT_TRUE(Fixture::Exists(own)) << "the own user's program ran";
    EXPECT_FALSE(Fixture::Exists(other)) << "another user's program never starts";
    EXPECT_EQ(TextOf(wizard, L"wizard.queueStatus0"), L"Uninstalled");
    EXPECT_EQ(TextOf(wizard, L"wizard.queueStatus1"), L"Failed");
    const std::wstring reason = Get<TextNode>(wizard, L"wizard.queueStatus1").tooltip;
    EXPECT_NE(reason.find(L"no signed-in desktop user was found"), std::wstring::npos) << Core::Text::ToUtf8(reason);
    Fixture::WriteBytes(gate, "go");
    ASSERT_TRUE(PumpUntil([&] { return wizard->Stage() == WizardStage::Review; }));
    // The screen after the scan (the review or the nothing-found one) keeps the reason.
    EXPECT_EQ(TextOf(wizard, L"wizard.queueNote0"), L"Other Journal: uninstaller could not run \u2014 " + reason);
    const auto line = std::find_if(logged.begin(), logged.end(), [](const std::wstring& entry) {
        return entry.find(L"Uninstaller could not run for Other Journal: ") != std::wstring::npos;
    });
    ASSERT_NE(line, logged.end());
    EXPECT_NE(line->find(reason), std::wstring::npos);
    EXPECT_TRUE(UiErrors().empty());
}

TEST_F(WizardWindow, ContinueSkipsOneProgramAndStopRemainingEndsTheBatch) {
    TempFolder folder;
    const std::wstring record = folder / L"third.txt";
    auto wizard = Open({TestProgram(L"Alpha", L"forever"), TestProgram(L"Beta", L"forever"),
                        TestProgram(L"Gamma", L"record " + Quoted(record))},
                       L"3 programs", false);
    Get<ButtonNode>(wizard, L"wizard.start").Click();
    ASSERT_TRUE(PumpUntil([&] {
        return TextOf(wizard, L"wizard.queueStatus0") == L"Uninstalling..." && wizard->Stage() == WizardStage::Waiting;
    }));
    Get<ButtonNode>(wizard, L"wizard.continue").Click();
    ASSERT_TRUE(PumpUntil([&] {
        return TextOf(wizard, L"wizard.queueStatus1") == L"Uninstalling..." && wizard->Stage() == WizardStage::Waiting;
    }));
    EXPECT_EQ(TextOf(wizard, L"wizard.queueStatus0"), L"Skipped");
    EXPECT_TRUE(TextOf(wizard, L"wizard.status").starts_with(L"[2/3] "));

    Get<ButtonNode>(wizard, L"wizard.stop").Click();
    EXPECT_FALSE(Get<ButtonNode>(wizard, L"wizard.stop").IsEnabled());
    EXPECT_EQ(Get<ButtonNode>(wizard, L"wizard.stop").Text(), L"Stopping...");
    ASSERT_TRUE(PumpUntil([&] { return wizard->Stage() == WizardStage::Review; }));
    EXPECT_FALSE(Fixture::Exists(record));
    EXPECT_EQ(TextOf(wizard, L"wizard.subtitle"), L"Step 3 of 3 \u2014 leftovers");
    // Two of three uninstallers never ran to their end: the end screen names them instead of
    // claiming a clean removal.
    EXPECT_EQ(TextOf(wizard, L"wizard.nothingFound"), L"No leftovers found for the programs that were scanned.");
    EXPECT_EQ(TextOf(wizard, L"wizard.queueNote0"), L"Stopped before their uninstaller ran, not scanned: Gamma");
    EXPECT_EQ(TextOf(wizard, L"wizard.queueNote1"),
              L"Not waited for, their uninstaller may still be running: Alpha, Beta");
    EXPECT_TRUE(UiErrors().empty());
    Get<ButtonNode>(wizard, L"wizard.close").Click();
    EXPECT_TRUE(PumpUntil([&] { return !wizard->IsOpen(); }));
}

TEST_F(WizardWindow, QueueRowsAndLogTellEachOutcome) {
    TempFolder folder;
    auto wizard =
        Open({TestProgram(L"Beta", L"record " + Quoted(folder / L"b.txt")), TestProgram(L"Delta", L"unknown-mode"),
              TestProgram(L"Alpha", L"forever"), TestProgram(L"Omega", L"forever")},
             L"4 programs", false);
    Get<ButtonNode>(wizard, L"wizard.start").Click();
    // Beta records and exits 0; Delta's test uninstaller exits 1 for a mode it does not know;
    // Alpha and Omega wait until the user goes on.
    ASSERT_TRUE(PumpUntil(
        [&] {
            return wizard->Stage() == WizardStage::Waiting &&
                   TextOf(wizard, L"wizard.queueStatus2") == L"Uninstalling...";
        }));
    EXPECT_EQ(TextOf(wizard, L"wizard.queueStatus0"), L"Uninstalled");
    EXPECT_EQ(Get<TextNode>(wizard, L"wizard.queueStatus0").GetInk(), Ink::V(Colors::Success));
    EXPECT_EQ(TextOf(wizard, L"wizard.queueStatus1"), L"Finished");
    EXPECT_EQ(Get<TextNode>(wizard, L"wizard.queueStatus1").GetInk(), Ink::V(Colors::Warn));
    EXPECT_EQ(TextOf(wizard, L"wizard.queueStatus3"), L"Waiting");
    EXPECT_TRUE(Logged(wizard, L"Beta: uninstaller finished (exit code 0)."));
    EXPECT_TRUE(Logged(wizard, L"Delta: uninstaller finished (exit code 1)."));
    EXPECT_TRUE(TextOf(wizard, L"wizard.status").starts_with(L"[3/4] "));
    Get<ButtonNode>(wizard, L"wizard.continue").Click();
    ASSERT_TRUE(PumpUntil([&] {
        return wizard->Stage() == WizardStage::Waiting && TextOf(wizard, L"wizard.queueStatus3") == L"Uninstalling...";
    }));
    EXPECT_EQ(TextOf(wizard, L"wizard.queueStatus2"), L"Skipped");
    EXPECT_TRUE(Logged(wizard, L"Alpha: continued without waiting."));
    Get<ButtonNode>(wizard, L"wizard.continue").Click();
    ASSERT_TRUE(PumpUntil([&] { return wizard->Stage() == WizardStage::Review; }));
    EXPECT_TRUE(UiErrors().empty());
}

// What a screen reader gets from the wizard: a dialog named by its title that describes the
// step it is on, each new step heard as it comes, the scan mode named by its label, queue
// statuses that say whose they are, and an uninstaller's waiting line read when asked but
// not told at every second.
TEST_F(WizardWindow, AScreenReaderHearsEachStepAndWhoseStatusEachQueueLineIs) {
    TempFolder folder;
    auto wizard = Open({TestProgram(L"Beta", L"record " + Quoted(folder / L"b.txt")), TestProgram(L"Alpha", L"forever")},
                       L"2 programs", false);
    const Fixture::SpokenWindow dialog = Fixture::Speak(wizard->Hwnd());
    EXPECT_EQ(dialog.role, ROLE_SYSTEM_DIALOG);
    EXPECT_EQ(dialog.name, L"Uninstall \u2014 2 programs");
    EXPECT_EQ(dialog.description, L"Step 1 of 3 \u2014 options");
    const auto options = Fixture::WalkAccessibleTree(wizard->Hwnd());
    const Fixture::SpokenWindow* mode = Fixture::Named(options, L"Leftover scan", ROLE_SYSTEM_COMBOBOX);
    ASSERT_NE(mode, nullptr) << "the scan mode is named by its label, not its value";
    EXPECT_EQ(mode->value, WizardFlow::ScanModeTexts()[0]);

    Fixture::WinEventLog events;
    ASSERT_TRUE(events.Hooked());
    Get<ButtonNode>(wizard, L"wizard.start").Click();
    const auto heard = [&](DWORD event, const std::wstring& text) {
        const auto all = events.Heard(event);
        return std::find(all.begin(), all.end(), text) != all.end();
    };
    ASSERT_TRUE(PumpUntil([&] {
        return wizard->Stage() == WizardStage::Waiting && TextOf(wizard, L"wizard.queueStatus1") == L"Uninstalling..." &&
               heard(EVENT_SYSTEM_ALERT, L"Step 2 of 3 \u2014 uninstalling") &&
               heard(EVENT_OBJECT_NAMECHANGE, L"Beta: Uninstalled");
    }));
    const auto alerts = events.Heard(EVENT_SYSTEM_ALERT);
    EXPECT_NE(std::find(alerts.begin(), alerts.end(), L"Step 2 of 3 \u2014 uninstalling"), alerts.end());
    EXPECT_EQ(Fixture::Speak(wizard->Hwnd()).description, L"Step 2 of 3 \u2014 uninstalling");
    const auto queue = Fixture::WalkAccessibleTree(wizard->Hwnd());
    EXPECT_NE(Fixture::FindChild(queue, L"Beta: Uninstalled").child, nullptr);
    EXPECT_NE(Fixture::FindChild(queue, L"Alpha: Uninstalling...").child, nullptr);
    const auto changed = events.Heard(EVENT_OBJECT_NAMECHANGE);
    EXPECT_NE(std::find(changed.begin(), changed.end(), L"Beta: Uninstalled"), changed.end());

    // The waiting line counts the seconds: read when asked, never told at each of them.
    const TextNode& status = Get<TextNode>(wizard, L"wizard.status");
    events.Clear();
    const std::wstring before = status.Text();
    ASSERT_TRUE(PumpUntil([&] { return status.Text() != before; }));
    const std::wstring next = status.Text();
    ASSERT_TRUE(PumpUntil([&] { return status.Text() != next; }));
    PumpPending();  // what the change queued to be told, had it been told
    EXPECT_EQ(events.Count(EVENT_OBJECT_NAMECHANGE, wizard->Content().Hwnd(), status.AccessibleId()), 0u);
    const auto surface = Fixture::Speak(wizard->Content().Hwnd());
    EXPECT_TRUE(std::any_of(surface.children.begin(), surface.children.end(), [&](const Fixture::SpokenChild& c) {
        return c.id == status.AccessibleId() && c.name.starts_with(L"[2/2] ");
    })) << "the waiting line is there to be read";

    Get<ButtonNode>(wizard, L"wizard.continue").Click();
    ASSERT_TRUE(PumpUntil([&] {
        const auto heard = events.Heard(EVENT_SYSTEM_ALERT);
        return std::find(heard.begin(), heard.end(), L"Step 3 of 3 \u2014 leftovers") != heard.end();
    }));
    ASSERT_TRUE(PumpUntil([&] { return wizard->Stage() != WizardStage::Scanning; }));
    EXPECT_TRUE(UiErrors().empty());
}

// The result is heard as it appears: its headline and counts, bullets read as pauses.
TEST_F(WizardWindow, AScreenReaderHearsTheResult) {
    ProbeProgram probe;
    UninstallWizard::CleanerHook = [](const std::vector<Core::Leftover>& items, bool, bool) {
        Core::CleanReport report;
        report.Removed = static_cast<int32_t>(items.size());
        report.BackupFolder = L"C:\\ProgramData\\Vantorel\\Backups\\probe";
        return report;
    };
    auto wizard = Open({probe.Target()}, L"Vantorel Wizard Probe", true);
    Get<ButtonNode>(wizard, L"wizard.start").Click();
    ASSERT_TRUE(PumpUntil([&] { return wizard->Stage() == WizardStage::Review; }));
    PumpPending();  // the review's layout
    // The review: the leftovers are a named list of named kinds.
    const auto review = Fixture::WalkAccessibleTree(wizard->Hwnd());
    const Fixture::SpokenWindow* leftovers = Fixture::Named(review, L"Leftovers");
    ASSERT_NE(leftovers, nullptr);
    EXPECT_EQ(leftovers->children.size(), 2u) << "the probe's key and folder";
    EXPECT_NE(Fixture::Named(review, L"Leftover kinds", ROLE_SYSTEM_PAGETABLIST), nullptr);
    Fixture::WinEventLog events;
    ASSERT_TRUE(events.Hooked());
    Get<ButtonNode>(wizard, L"wizard.delete").Click();
    ASSERT_TRUE(PumpUntil([&] {
        if (wizard->Stage() != WizardStage::Result) return false;
        const auto all = events.Heard(EVENT_SYSTEM_ALERT);
        const std::wstring result[] = {L"Finished", TextOf(wizard, L"wizard.headline"),
                                       L"Removed: 2, At next restart: 0, Failed: 0"};
        return std::all_of(std::begin(result), std::end(result), [&](const std::wstring& text) {
            return std::find(all.begin(), all.end(), text) != all.end();
        });
    }));
    UninstallWizard::CleanerHook = nullptr;
    const auto alerts = events.Heard(EVENT_SYSTEM_ALERT);
    const std::wstring counts = TextOf(wizard, L"wizard.counts");
    EXPECT_EQ(counts, L"Removed: 2   \u2022   At next restart: 0   \u2022   Failed: 0");
    for (const std::wstring& heard : {std::wstring(L"Finished"), TextOf(wizard, L"wizard.headline"),
                                      std::wstring(L"Removed: 2, At next restart: 0, Failed: 0")})
        EXPECT_NE(std::find(alerts.begin(), alerts.end(), heard), alerts.end()) << Core::Text::ToUtf8(heard);
    EXPECT_EQ(Fixture::Speak(wizard->Hwnd()).description, L"Finished");
    EXPECT_TRUE(UiErrors().empty());
}

// A run that finds nothing ends with what is true of it: "removed cleanly" after an uninstaller
// that ran and succeeded, only "No leftovers found." when nothing was uninstalled. Either
// ending is heard as it appears, as the deletion's result is.
TEST_F(WizardWindow, TheNothingFoundEndingIsTrueAndHeard) {
    const struct {
        bool scanOnly;
        const wchar_t* ending;
    } cases[] = {
        {true, L"No leftovers found."},
        {false, L"No leftovers found. The program was removed cleanly."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scanOnly);
        TempFolder folder;
        const std::wstring name = Fixture::UniqueName(L"VantorelNothingLeft");
        auto wizard = Open({TestProgram(name, L"record " + Quoted(folder / L"ran.txt"))}, name, c.scanOnly);
        Fixture::WinEventLog events;
        ASSERT_TRUE(events.Hooked());
        Get<ButtonNode>(wizard, L"wizard.start").Click();
        ASSERT_TRUE(PumpUntil([&] { return wizard->Stage() == WizardStage::Review; }));
        EXPECT_EQ(Fixture::Exists(folder / L"ran.txt"), !c.scanOnly) << "the uninstaller ran only when asked";
        EXPECT_EQ(TextOf(wizard, L"wizard.nothingFound"), c.ending);
        EXPECT_TRUE(PumpUntil([&] {
            const auto alerts = events.Heard(EVENT_SYSTEM_ALERT);
            return std::find(alerts.begin(), alerts.end(), c.ending) != alerts.end();
        }));
        Get<ButtonNode>(wizard, L"wizard.close").Click();
        EXPECT_TRUE(PumpUntil([&] { return !wizard->IsOpen(); }));
    }
    EXPECT_TRUE(UiErrors().empty());
}

// A scan-only run goes from the options straight to the leftovers: each step it shows is
// heard once, as it comes, and each kind of event names it at most once.
TEST_F(WizardWindow, AScanOnlyRunTellsEachStepOnce) {
    ProbeProgram probe;
    Fixture::WinEventLog events;
    ASSERT_TRUE(events.Hooked());
    auto wizard = Open({probe.Target()}, L"Vantorel Wizard Probe", true);
    Get<ButtonNode>(wizard, L"wizard.start").Click();
    ASSERT_TRUE(PumpUntil([&] { return wizard->Stage() == WizardStage::Review; }));
    PumpPending();  // whatever the review still had to tell
    const std::wstring step = L"Step 3 of 3 \u2014 leftovers";
    const auto alerts = events.Heard(EVENT_SYSTEM_ALERT);
    EXPECT_EQ(std::count(alerts.begin(), alerts.end(), step), 1) << "the step is heard as it comes";
    std::vector<std::wstring> told = events.Heard(EVENT_SYSTEM_ALERT);
    const auto names = events.Heard(EVENT_OBJECT_NAMECHANGE);
    told.insert(told.end(), names.begin(), names.end());
    EXPECT_EQ(std::count(told.begin(), told.end(), step), 1) << "told once, as an alert or a change, not both";
    EXPECT_TRUE(UiErrors().empty());
}

TEST_F(WizardWindow, RestorePointRunsOnAWorkerWhileClosingIsRefused) {
    TempFolder folder;
    const std::wstring release = folder / L"release";
    ToolRecorder powershell(L"powershell", Core::PathUtil::System32() + L"\\WindowsPowerShell\\v1.0");
    powershell.Answer(0,
                      ToolRecorder::WaitFor(release) + Core::Text::ToUtf8(Core::RestorePoint::CreatedMarker) + "\r\n");
    Core::Settings::RestorePoint = true;
    auto wizard = Open({TestProgram(L"Alpha", L"forever")}, L"Alpha", true);
    Get<ButtonNode>(wizard, L"wizard.start").Click();
    ASSERT_TRUE(PumpUntil([&] { return TextOf(wizard, L"wizard.status") == L"Creating a System Restore point..."; }));
    // The UI thread keeps running while PowerShell works: the close box is answered, and refused.
    ::SendMessageW(wizard->Hwnd(), WM_CLOSE, 0, 0);
    PumpPending();
    EXPECT_TRUE(wizard->IsOpen());
    EXPECT_EQ(wizard->Stage(), WizardStage::Preparing);
    Fixture::WriteBytes(release, "go");
    ASSERT_TRUE(PumpUntil([&] { return wizard->Stage() == WizardStage::Review; }));
    EXPECT_EQ(powershell.Calls().size(), 1u);
    EXPECT_TRUE(Core::Settings::RestorePoint);
    EXPECT_TRUE(UiErrors().empty());
}

// A restore-point error of 220 characters and more wraps inside the log, in both languages.
TEST_F(WizardWindow, ALongRestorePointErrorWrapsInsideTheLog) {
    ToolRecorder powershell(L"powershell", Core::PathUtil::System32() + L"\\WindowsPowerShell\\v1.0");
    powershell.Answer(1, "Checkpoint-Computer : " + std::string(300, 'w') + "\r\n");
    Core::Settings::RestorePoint = true;
    for (const bool vietnamese : {false, true}) {
        L::Vi = vietnamese;
        // The uninstaller waits until it is told to go on: the log stays on screen meanwhile.
        auto wizard = Open({TestProgram(L"Alpha", L"forever")}, L"Alpha", false);
        Get<ButtonNode>(wizard, L"wizard.start").Click();
        const std::wstring prefix = L::T(L"Restore point not created (System Protection may be off): ");
        const TextNode* line = nullptr;
        ASSERT_TRUE(PumpUntil([&] {
            for (const auto& row : Get<StackNode>(wizard, L"wizard.log").Children())
                for (const auto& part : row->Children())
                    if (auto* text = dynamic_cast<TextNode*>(part.get()); text && text->Text().starts_with(prefix))
                        line = text;
            return line != nullptr && wizard->Stage() == WizardStage::Waiting;
        }));
        PumpPending();
        EXPECT_GT(line->Text().size(), 220u);
        EXPECT_TRUE(line->Text().ends_with(L"...")) << Core::Text::ToUtf8(line->Text());
        const RectF log = Get<BoxNode>(wizard, L"wizard.body").Bounds();
        EXPECT_LE(line->Bounds().Right(), log.Right());
        EXPECT_GT(line->Bounds().h, 3 * line->style.size) << "wrapped over several lines";
        wizard->Destroy();  // closing during the wait ends it
        EXPECT_TRUE(PumpUntil([&] { return !wizard->IsOpen(); }));
    }
    L::Vi = false;
    EXPECT_TRUE(UiErrors().empty());
}

TEST_F(WizardWindow, TheTargetsFoldersAreLookedForOnAWorkerWhileTheWindowGoesOnAnswering) {
    const Fixture::TempFolder folder;
    auto entry = std::make_shared<Core::ProgramEntry>();
    entry->DisplayName = L"Vantorel Share Tool";
    entry->InstallLocation = folder.MakeFolder(L"Share Tool");
    entry->UninstallString = L"\"" + (folder / L"Share Tool\\uninst.exe") + L"\"";
    const auto owner = Fixture::PageHostWindow::Make();
    owner->Show();
    for (const bool ownerCloses : {false, true}) {
        opened_.clear();  // the first round's wizard is gone
        const auto asking = ownerCloses ? Fixture::PageHostWindow::Make() : owner;
        std::optional<Task<>> run;
        bool answered = false;
        {
            // Every worker is held: the folder tests wait, as on a share that stopped answering.
            Fixture::HeldWorkers held;
            std::vector<std::shared_ptr<Core::ProgramEntry>> entries(1, entry);
            run.emplace(UninstallWizard::Run(asking->Hwnd(), std::move(entries), false));
            Dispatcher::Post([&] { answered = true; });
            EXPECT_TRUE(PumpUntil([&] { return answered; })) << "the window went on with other work";
            EXPECT_TRUE(opened_.empty()) << "step 1 waits for its targets";
            if (ownerCloses) asking->Destroy();
        }
        ASSERT_TRUE(PumpUntil([&] { return run->Done() || !opened_.empty(); }));
        if (ownerCloses) {
            EXPECT_TRUE(run->Done());
            EXPECT_TRUE(opened_.empty()) << "no wizard for a window that closed";
            continue;
        }
        ASSERT_EQ(opened_.size(), 1u);
        std::shared_ptr<UninstallWizard> wizard = opened_.front().lock();
        ASSERT_NE(wizard, nullptr);
        EXPECT_EQ(WindowText(wizard->Hwnd()), L"Uninstall \u2014 Vantorel Share Tool");
        EXPECT_EQ(TextOf(wizard, L"wizard.title"), L"Vantorel Share Tool");
        wizard->Destroy();
        PumpUntil(*run);
        EXPECT_TRUE(run->Done());
    }
    EXPECT_TRUE(UiErrors().empty());
}

TEST_F(WizardWindow, RealNsisProgramFromUninstallToResult) {
    NsisProgram program;
    ASSERT_NO_FATAL_FAILURE(InstallNsis(L"leftovers-nsis.exe", L"VantorelLeftoverNsis", program));
    const auto& [entry, folder, key] = program;
    std::vector<std::wstring> asked;
    Kit::AnswerHook = [&](const Kit::AskSpec& request) -> std::optional<int> {
        asked.push_back(request.title);
        return 1;
    };

    Core::Settings::ScanMode = 1;
    Task<> run = UninstallWizard::Run(nullptr, {entry}, false);
    std::shared_ptr<UninstallWizard> wizard = FirstOpened();
    ASSERT_NE(wizard, nullptr);
    EXPECT_EQ(WindowText(wizard->Hwnd()), L"Uninstall \u2014 Vantorel Leftover Nsis");
    EXPECT_EQ(TextOf(wizard, L"wizard.title"), L"Vantorel Leftover Nsis");
    // One program: the silent box starts unticked; the user ticks it (no uninstaller window).
    Get<CheckNode>(wizard, L"wizard.silent").Click();
    ASSERT_TRUE(Get<CheckNode>(wizard, L"wizard.silent").Checked());
    Get<ButtonNode>(wizard, L"wizard.start").Click();
    EXPECT_EQ(wizard->Content().Find(L"wizard.stop"), nullptr);
    ASSERT_TRUE(PumpUntil([&] { return wizard->Stage() == WizardStage::Review; }, 2 * Fixture::Patience()));
    ASSERT_TRUE(UiErrors().empty()) << Core::Text::ToUtf8(UiErrors().front());

    // The uninstaller ran for real and left what it always leaves; the certain items are ticked.
    EXPECT_FALSE(Fixture::Exists(Core::PathUtil::Combine(folder, L"uninst.exe")));
    const auto& found = wizard->Found();
    ASSERT_FALSE(found.empty());
    size_t selected = 0;
    bool folderListed = false, keyListed = false;
    for (const auto& item : found) {
        EXPECT_EQ(item.Selected, item.Certain) << Core::Text::ToUtf8(item.Display());
        selected += item.Selected ? 1 : 0;
        folderListed |= item.Kind == Core::LeftoverKind::Folder && Core::Text::IEquals(item.Path, folder);
        keyListed |= item.Kind == Core::LeftoverKind::RegistryKey && item.Key == key;
    }
    EXPECT_TRUE(folderListed);
    EXPECT_TRUE(keyListed);
    EXPECT_EQ(TextOf(wizard, L"wizard.summary"), WizardFlow::ReviewSummary(found.size(), selected));
    EXPECT_NE(wizard->Content().Find(L"wizard.review"), nullptr);
    EXPECT_FALSE(Get<CheckNode>(wizard, L"wizard.recycle").Checked());
    EXPECT_TRUE(Get<CheckNode>(wizard, L"wizard.closeLocked").Checked());

    Get<ButtonNode>(wizard, L"wizard.delete").Click();
    ASSERT_TRUE(PumpUntil([&] { return wizard->Stage() == WizardStage::Result; }));
    EXPECT_TRUE(asked.empty()) << "only certain items were ticked: no question";
    EXPECT_EQ(TextOf(wizard, L"wizard.subtitle"), L"Finished");
    EXPECT_EQ(TextOf(wizard, L"wizard.headline"), L"Done. The program and its leftovers are removed.");
    EXPECT_FALSE(Fixture::Exists(folder));
    EXPECT_FALSE(key.Exists());
    const std::wstring backupLine = TextOf(wizard, L"wizard.backup");
    ASSERT_TRUE(backupLine.starts_with(L"Backup: "));
    EXPECT_TRUE(Fixture::Exists(Core::PathUtil::Combine(backupLine.substr(8), L"registry.reg")));
    EXPECT_EQ(wizard->Content().Find(L"wizard.restart"), nullptr);
    EXPECT_NE(wizard->Content().Find(L"wizard.openBackup"), nullptr);
    Get<ButtonNode>(wizard, L"wizard.close").Click();
    PumpUntil(run);
    EXPECT_TRUE(UiErrors().empty());
}

// An uninstaller that removes its own folder: the review offers only what is still there, and
// the result counts as removed only what this run removed.
TEST_F(WizardWindow, RealNsisProgramThatRemovesItsOwnFolderIsNotSaidToLeaveIt) {
    NsisProgram program;
    ASSERT_NO_FATAL_FAILURE(InstallNsis(L"tidy-nsis.exe", L"VantorelTidyNsis", program));
    const auto& [entry, folder, key] = program;

    auto wizard = Open({Core::ScanTarget::FromEntry(entry)}, L"Vantorel Tidy Nsis", false);
    Get<CheckNode>(wizard, L"wizard.silent").Click();
    Get<ButtonNode>(wizard, L"wizard.start").Click();
    ASSERT_TRUE(PumpUntil([&] { return wizard->Stage() == WizardStage::Review; }, 2 * Fixture::Patience()));
    ASSERT_TRUE(UiErrors().empty()) << Core::Text::ToUtf8(UiErrors().front());
    EXPECT_FALSE(Fixture::Exists(folder));
    size_t selected = 0;
    for (const auto& item : wizard->Found()) {
        EXPECT_FALSE(item.Kind == Core::LeftoverKind::Folder && Core::PathUtil::IsSameOrUnder(item.Path, folder))
            << Core::Text::ToUtf8(item.Display());
        selected += item.Selected ? 1 : 0;
    }
    ASSERT_NE(std::find_if(wizard->Found().begin(), wizard->Found().end(),
                           [&](const Core::Leftover& item) { return item.Selected && item.Key == key; }),
              wizard->Found().end());

    Get<ButtonNode>(wizard, L"wizard.delete").Click();
    ASSERT_TRUE(PumpUntil([&] { return wizard->Stage() == WizardStage::Result; }));
    EXPECT_FALSE(key.Exists());
    EXPECT_EQ(TextOf(wizard, L"wizard.headline"), L"Done. The program and its leftovers are removed.");
    EXPECT_EQ(TextOf(wizard, L"wizard.counts"),
              L"Removed: " + std::to_wstring(selected) + L"   \u2022   At next restart: 0   \u2022   Failed: 0");
    EXPECT_EQ(wizard->Content().Find(L"wizard.alreadyGone"), nullptr);
    EXPECT_TRUE(UiErrors().empty());
}

TEST_F(WizardWindow, CleanerFailureGoesBackToTheReviewAndReachesTheErrorHandler) {
    ProbeProgram probe;
    // A file where the backups belong: the cleaner cannot make its backup and removes nothing.
    const std::wstring backups = Core::PathUtil::Combine(Core::AppPaths::Data(), L"Backups");
    ::CreateDirectoryW(Core::AppPaths::Data().c_str(), nullptr);
    ::MoveFileW(backups.c_str(), (backups + L"." + Fixture::UniqueName(L"earlier")).c_str());
    Fixture::WriteBytes(backups, "not a folder");

    auto wizard = Open({probe.Target()}, L"Vantorel Wizard Probe", true);
    Get<ButtonNode>(wizard, L"wizard.start").Click();
    ASSERT_TRUE(PumpUntil([&] { return wizard->Stage() == WizardStage::Review; }));
    const std::wstring summary = TextOf(wizard, L"wizard.summary");
    ASSERT_EQ(summary, L"2 leftovers found \u2014 2 selected");
    Get<ButtonNode>(wizard, L"wizard.delete").Click();
    ASSERT_TRUE(PumpUntil([&] { return !UiErrors().empty(); }));
    EXPECT_NE(UiErrors().front().find(L"Cannot create the backup folder"), std::wstring::npos)
        << Core::Text::ToUtf8(UiErrors().front());
    // Back on the review with the same ticks: nothing was removed, the user can retry or leave.
    EXPECT_EQ(wizard->Stage(), WizardStage::Review);
    EXPECT_EQ(TextOf(wizard, L"wizard.summary"), summary);
    EXPECT_TRUE(probe.key.Loc().Exists());
    EXPECT_TRUE(Fixture::Exists(probe.folder));

    ::DeleteFileW(backups.c_str());
    Get<ButtonNode>(wizard, L"wizard.delete").Click();
    ASSERT_TRUE(PumpUntil([&] { return wizard->Stage() == WizardStage::Result; }));
    EXPECT_EQ(TextOf(wizard, L"wizard.counts"), L"Removed: 2   \u2022   At next restart: 0   \u2022   Failed: 0");
    EXPECT_FALSE(probe.key.Loc().Exists());
    EXPECT_FALSE(Fixture::Exists(probe.folder));
    EXPECT_EQ(UiErrors().size(), 1u);
}

TEST_F(WizardWindow, ATickedWeakMatchIsDeletedOnlyAfterTheDangerQuestion) {
    ProbeProgram probe;
    // Advanced mode lists a folder whose name only starts with the program's as a weak match.
    const std::wstring similar = Core::PathUtil::Combine(Core::PathUtil::ProgramData(), L"VantorelWizardProbeCache");
    ::CreateDirectoryW(similar.c_str(), nullptr);
    Core::Settings::ScanMode = 2;
    std::vector<Kit::AskSpec> asked;
    int answer = 1;  // "Cancel"
    Kit::AnswerHook = [&](const Kit::AskSpec& request) -> std::optional<int> {
        asked.push_back(request);
        return answer;
    };
    auto wizard = Open({probe.Target()}, L"Vantorel Wizard Probe", true);
    Get<ButtonNode>(wizard, L"wizard.start").Click();
    ASSERT_TRUE(PumpUntil([&] { return wizard->Stage() == WizardStage::Review; }, 2 * Fixture::Patience()));
    const auto weak = std::find_if(wizard->Found().begin(), wizard->Found().end(),
                                   [&](const Core::Leftover& item) { return Core::Text::IEquals(item.Path, similar); });
    ASSERT_NE(weak, wizard->Found().end());
    EXPECT_FALSE(weak->Certain);
    EXPECT_FALSE(weak->Selected);
    Get<LeftoverView>(wizard, L"wizard.review").GroupButton(LeftoverGroup::All).Click();

    Get<ButtonNode>(wizard, L"wizard.delete").Click();
    ASSERT_TRUE(PumpUntil([&] { return asked.size() == 1; }));
    EXPECT_EQ(asked[0].title, L"Delete weak matches?");
    EXPECT_EQ(asked[0].ClassOf(0), BtnClass::Danger);
    EXPECT_EQ(asked[0].buttons[0], L"Delete");
    PumpPending();
    EXPECT_EQ(wizard->Stage(), WizardStage::Review);
    EXPECT_TRUE(Fixture::Exists(similar));
    EXPECT_TRUE(probe.key.Loc().Exists());

    answer = 0;
    Get<ButtonNode>(wizard, L"wizard.delete").Click();
    ASSERT_TRUE(PumpUntil([&] { return wizard->Stage() == WizardStage::Result; }));
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_FALSE(Fixture::Exists(similar));
    EXPECT_FALSE(probe.key.Loc().Exists());
}

TEST_F(WizardWindow, ResultPageListsFortyErrorsAndOffersTheRestartWhenSomethingWaitsForIt) {
    ProbeProgram probe;
    ToolRecorder shutdown(L"shutdown");
    shutdown.Answer(0);
    // What Wine cannot produce for real: files that only a restart removes.
    UninstallWizard::CleanerHook = [](const std::vector<Core::Leftover>& items, bool recycle, bool force) {
        Core::CleanReport report;
        report.Removed = static_cast<int32_t>(items.size());
        report.Scheduled = 1;
        for (int i = 0; i < 50; ++i)
            report.Errors.push_back(L"File C:\\locked" + std::to_wstring(i) + L" \u2014 in use");
        report.ClosedProcesses = {L"app.exe (12)", L"tray.exe (40)", L"app.exe (12)"};
        report.BackupFolder = L"C:\\ProgramData\\Vantorel\\Backups\\probe";
        EXPECT_FALSE(recycle);
        EXPECT_TRUE(force);
        return report;
    };

    auto wizard = Open({probe.Target()}, L"Vantorel Wizard Probe", true);
    Get<ButtonNode>(wizard, L"wizard.start").Click();
    ASSERT_TRUE(PumpUntil([&] { return wizard->Stage() == WizardStage::Review; }));
    Get<ButtonNode>(wizard, L"wizard.delete").Click();
    ASSERT_TRUE(PumpUntil([&] { return wizard->Stage() == WizardStage::Result; }));
    UninstallWizard::CleanerHook = nullptr;
    EXPECT_EQ(TextOf(wizard, L"wizard.headline"), L"Done, with some items that could not be removed.");
    EXPECT_EQ(TextOf(wizard, L"wizard.counts"), L"Removed: 2   \u2022   At next restart: 1   \u2022   Failed: 50");
    EXPECT_EQ(TextOf(wizard, L"wizard.closed"), L"Closed: app.exe (12), tray.exe (40)");
    EXPECT_EQ(TextOf(wizard, L"wizard.error39"), L"\u2717 File C:\\locked39 \u2014 in use");
    EXPECT_EQ(wizard->Content().Find(L"wizard.error40"), nullptr);
    EXPECT_NE(wizard->Content().Find(L"wizard.restartBadge"), nullptr);
    EXPECT_EQ(TextOf(wizard, L"wizard.backup"), L"Backup: C:\\ProgramData\\Vantorel\\Backups\\probe");

    // Windows refusing the restart is said, not swallowed: the queued items still wait for one.
    shutdown.AnswerCall(1, 1190, "A system shutdown has already been scheduled.(1190)");
    std::vector<Kit::AskSpec> asked;
    Kit::AnswerHook = [&](const Kit::AskSpec& request) -> std::optional<int> {
        asked.push_back(request);
        return 0;
    };
    Get<ButtonNode>(wizard, L"wizard.restart").Click();
    ASSERT_TRUE(PumpUntil([&] { return asked.size() == 1; }));
    EXPECT_EQ(asked[0].title, L"Windows did not restart");
    EXPECT_NE(asked[0].message.find(L"already been scheduled"), std::wstring::npos) << asked[0].message;

    Get<ButtonNode>(wizard, L"wizard.restart").Click();
    ASSERT_TRUE(PumpUntil([&] { return shutdown.Calls().size() == 2; }));
    EXPECT_EQ(shutdown.Calls(), (std::vector<std::wstring>{L"/r /t 5", L"/r /t 5"}));
    Fixture::PumpUntilWorkersIdle();  // the second restart's run has ended, and what it brought back has run
    EXPECT_EQ(asked.size(), 1u) << "a restart under way asks nothing";
    EXPECT_TRUE(wizard->IsOpen());
    EXPECT_TRUE(UiErrors().empty());
}

TEST_F(WizardWindow, AnOwnerDestroyedWhileTheCleanerRunsTakesTheWizardAndNoResultIsBuiltInIt) {
    ProbeProgram probe;
    std::atomic<bool> cleaning{false}, release{false};
    UninstallWizard::CleanerHook = [&](const std::vector<Core::Leftover>& items, bool, bool) {
        cleaning = true;
        while (!release) std::this_thread::sleep_for(2ms);
        Core::CleanReport report;
        report.Removed = static_cast<int32_t>(items.size());
        return report;
    };
    auto owner = std::make_shared<Window>();
    Window::Options options;
    options.title = L"Owner";
    owner->Create(options);
    owner->Show();
    auto wizard = UninstallWizard::Open(owner->Hwnd(), {probe.Target()}, L"Vantorel Wizard Probe", true);
    PumpPending();
    Get<ButtonNode>(wizard, L"wizard.start").Click();
    ASSERT_TRUE(PumpUntil([&] { return wizard->Stage() == WizardStage::Review; }));
    Get<ButtonNode>(wizard, L"wizard.delete").Click();
    ASSERT_TRUE(PumpUntil([&] { return cleaning.load(); }));
    owner->Destroy();  // Windows destroys the owned wizard with it
    EXPECT_TRUE(PumpUntil([&] { return !wizard->IsOpen(); }));
    release = true;
    EXPECT_TRUE(PumpUntil([&] { return wizard.use_count() == 1; })) << "the deletion step ended";
    EXPECT_EQ(wizard->Stage(), WizardStage::Deleting) << "no result page in a destroyed window";
    EXPECT_TRUE(UiErrors().empty());
}

TEST_F(WizardWindow, DeleteWithNothingTickedClosesWithoutAskingOrSaving) {
    ProbeProgram probe;
    Core::Settings::RecycleBin = true;
    std::vector<std::wstring> asked;
    Kit::AnswerHook = [&](const Kit::AskSpec& request) -> std::optional<int> {
        asked.push_back(request.title);
        return 0;
    };
    auto wizard = Open({probe.Target()}, L"Vantorel Wizard Probe", true);
    Get<ButtonNode>(wizard, L"wizard.start").Click();
    ASSERT_TRUE(PumpUntil([&] { return wizard->Stage() == WizardStage::Review; }));
    Get<LeftoverView>(wizard, L"wizard.review").GroupButton(LeftoverGroup::None).Click();
    EXPECT_EQ(TextOf(wizard, L"wizard.summary"), L"2 leftovers found \u2014 0 selected");
    Get<CheckNode>(wizard, L"wizard.recycle").Click();
    Get<ButtonNode>(wizard, L"wizard.delete").Click();
    EXPECT_TRUE(PumpUntil([&] { return !wizard->IsOpen(); }));
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(Core::Settings::RecycleBin);
    EXPECT_TRUE(probe.key.Loc().Exists());
}

// With the Recycle Bin chosen, what it does not take (here a folder whose name ends in a dot:
// the shell would read its plain path as the user's folder beside it) is deleted for good only
// after the user's yes, asked once over the wizard while the cleaner waits; a no keeps it and
// the result page says so.
TEST_F(WizardWindow, WhatTheRecycleBinDoesNotTakeIsDeletedForGoodOnlyAfterTheUsersYes) {
    for (const int answer : {1, 0}) {
        SCOPED_TRACE(answer == 0 ? "deleted for good" : "kept");
        Core::Settings::RecycleBin = false;  // the box is ticked below, as the user would
        ProbeProgram probe;
        const std::wstring dotted = probe.folder + L".";
        ASSERT_TRUE(::CreateDirectoryW((L"\\\\?\\" + dotted).c_str(), nullptr));
        Fixture::WriteBytes(L"\\\\?\\" + dotted + L"\\cache.bin", "the program's");
        Core::ScanTarget target;
        target.Name = L"Vantorel Wizard Probe";
        target.KnownFolders = {dotted};
        std::vector<std::wstring> asked, messages;
        Kit::AnswerHook = [&](const Kit::AskSpec& request) -> std::optional<int> {
            asked.push_back(request.title);
            messages.push_back(request.message);
            return request.title == L"Delete permanently?" ? answer : 0;
        };
        auto wizard = Open({target}, L"Vantorel Wizard Probe", true);
        Get<ButtonNode>(wizard, L"wizard.start").Click();
        ASSERT_TRUE(PumpUntil([&] { return wizard->Stage() == WizardStage::Review; }));
        ASSERT_EQ(TextOf(wizard, L"wizard.summary"), L"1 leftovers found \u2014 1 selected");
        Get<CheckNode>(wizard, L"wizard.recycle").Click();
        Get<ButtonNode>(wizard, L"wizard.delete").Click();
        ASSERT_TRUE(PumpUntil([&] { return wizard->Stage() == WizardStage::Result; }));

        ASSERT_EQ(asked, std::vector<std::wstring>{L"Delete permanently?"});
        EXPECT_EQ(messages[0], L"1 items could not go to the Recycle Bin:\n\n" + dotted + L"  \u2014  " +
                                   Core::Win32Names::EndsInDotOrBlank +
                                   L"\n\nDelete them permanently? They cannot be restored from the Recycle Bin. Cancel "
                                   L"keeps them where they are.");
        EXPECT_EQ(Fixture::ReadBytes(probe.folder + L"\\settings.ini"), "x=1") << "the folder beside it is the user's";
        if (answer == 0) {
            EXPECT_EQ(TextOf(wizard, L"wizard.counts"), L"Removed: 1   \u2022   At next restart: 0   \u2022   Failed: 0");
            EXPECT_EQ(TextOf(wizard, L"wizard.notRecycled"),
                      L"1 items could not go to the Recycle Bin and were deleted permanently:");
            EXPECT_FALSE(Fixture::Exists(L"\\\\?\\" + dotted));
        } else {
            EXPECT_EQ(TextOf(wizard, L"wizard.counts"), L"Removed: 0   \u2022   At next restart: 0   \u2022   Failed: 1");
            EXPECT_EQ(TextOf(wizard, L"wizard.error0"),
                      L"\u2717 " + dotted + L" \u2014 not removed: the Recycle Bin did not take it (" +
                          Core::Win32Names::EndsInDotOrBlank + L"), and deleting it permanently was declined");
            EXPECT_EQ(wizard->Content().Find(L"wizard.notRecycled"), nullptr);
            EXPECT_EQ(Fixture::ReadBytes(L"\\\\?\\" + dotted + L"\\cache.bin"), "the program's");
            Fixture::RemoveTree(L"\\\\?\\" + dotted);
        }
        Get<ButtonNode>(wizard, L"wizard.close").Click();
        EXPECT_TRUE(PumpUntil([&] { return !wizard->IsOpen(); }));
    }
    EXPECT_TRUE(UiErrors().empty());
}

}  // namespace
}  // namespace Vantorel::Ui
