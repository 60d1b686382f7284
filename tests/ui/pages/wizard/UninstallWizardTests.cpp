// The uninstall wizard in real windows on a private display, driven through its buttons: real
// uninstallers (the project's test uninstaller, a real NSIS program) in the test prefix, the
// restore point through the recorder in place of PowerShell, the scan and the cleaner for real.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/AppPaths.h"
#include "core/PathUtil.h"
#include "core/Processes.h"
#include "core/RestorePoint.h"
#include "core/Settings.h"
#include "core/support/Text.h"
#include "core/uninstall/ProgramInventory.h"
#include "support/Fixtures.h"
#include "support/Pump.h"
#include "ui/controls/ButtonNode.h"
#include "ui/controls/CheckNode.h"
#include "ui/kit/KitFixture.h"
#include "ui/pages/wizard/UninstallWizard.h"

namespace Vantorel::Ui {
namespace {

using namespace std::chrono_literals;
using Fixture::ProgramPath;
using Fixture::PumpFor;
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

std::wstring FixtureFile(std::wstring_view name) {
    return Core::PathUtil::Normalize(Fixture::TestBinFolder() + L"\\..\\fixtures\\" + std::wstring(name)).value_or(L"");
}

class WizardWindow : public Fixture::KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        Core::Settings::RestorePoint = false;
        Core::Settings::ScanMode = 0;
        Core::Settings::RecycleBin = false;
        UninstallWizard::OpenedHook = [this](const std::shared_ptr<UninstallWizard>& wizard) { opened_.push_back(wizard); };
    }
    void TearDown() override {
        UninstallWizard::OpenedHook = nullptr;
        for (const auto& weak : opened_)
            if (auto wizard = weak.lock()) wizard->Destroy();
        // Each wizard's running step ends at its next resume; only then is it gone.
        EXPECT_TRUE(PumpUntil([&] {
            return std::all_of(opened_.begin(), opened_.end(), [](const auto& weak) { return weak.expired(); });
        }));
        for (const uint32_t pid : RunningTestUninstallers()) Core::Processes::Kill(pid);
        KitFixture::TearDown();
    }

    std::shared_ptr<UninstallWizard> Open(std::vector<Core::ScanTarget> targets, std::wstring title, bool scanOnly) {
        auto wizard = UninstallWizard::Open(nullptr, std::move(targets), std::move(title), scanOnly);
        PumpFor(50ms);
        return wizard;
    }
    template <class T>
    static T& Get(const std::shared_ptr<UninstallWizard>& wizard, std::wstring_view id) {
        T* node = dynamic_cast<T*>(wizard->Content().Find(id));
        if (!node) throw std::runtime_error("No node " + Core::Text::ToUtf8(id));
        return *node;
    }
    static std::wstring TextOf(const std::shared_ptr<UninstallWizard>& wizard, std::wstring_view id) {
        return Get<TextNode>(wizard, id).Text();
    }
    // The wizard log's lines, in order.
    static std::vector<std::wstring> Log(const std::shared_ptr<UninstallWizard>& wizard) {
        std::vector<std::wstring> lines;
        for (const auto& row : Get<StackNode>(wizard, L"WizardLog").Children())
            for (const auto& part : row->Children())
                if (auto* text = dynamic_cast<TextNode*>(part.get())) lines.push_back(text->Text());
        return lines;
    }
    static bool Logged(const std::shared_ptr<UninstallWizard>& wizard, const std::wstring& line) {
        const auto lines = Log(wizard);
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    static std::wstring WindowText(HWND window) {
        wchar_t text[256] = {};
        ::GetWindowTextW(window, text, 256);
        return text;
    }

    std::vector<std::weak_ptr<UninstallWizard>> opened_;
};

TEST_F(WizardWindow, StepOneOffersSilentForABatchAndScanOnlyWithoutIt) {
    auto batch = Open({TestProgram(L"Alpha & Co", L"forever"), TestProgram(L"Beta", L"forever")}, L"2 programs", false);
    EXPECT_EQ(WindowText(batch->Hwnd()), L"Uninstall \u2014 2 programs");
    EXPECT_EQ(TextOf(batch, L"WizardSubtitle"), L"Step 1 of 3 \u2014 options");
    EXPECT_TRUE(Get<CheckNode>(batch, L"WizardSilent").Checked());
    EXPECT_TRUE(Get<CheckNode>(batch, L"WizardSilent").IsEnabled());
    EXPECT_FALSE(Get<CheckNode>(batch, L"WizardRestorePoint").Checked());
    EXPECT_EQ(Get<ButtonNode>(batch, L"WizardStart").Text(), L"Start uninstall");
    EXPECT_EQ(batch->Content().Find(L"WizardScanOnlyBadge"), nullptr);
    Get<ButtonNode>(batch, L"WizardCancel").Click();
    EXPECT_TRUE(PumpUntil([&] { return !batch->IsOpen(); }));

    Core::Settings::RestorePoint = true;
    auto one = Open({TestProgram(L"Gamma", L"forever")}, L"Gamma", true);
    EXPECT_FALSE(Get<CheckNode>(one, L"WizardSilent").Checked());
    EXPECT_FALSE(Get<CheckNode>(one, L"WizardSilent").IsEnabled());
    EXPECT_TRUE(Get<CheckNode>(one, L"WizardRestorePoint").Checked());
    EXPECT_EQ(Get<ButtonNode>(one, L"WizardStart").Text(), L"Scan for leftovers");
    EXPECT_NE(one->Content().Find(L"WizardScanOnlyBadge"), nullptr);
    // Esc closes step 1 like "Cancel".
    ::SendMessageW(one->Hwnd(), WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(PumpUntil([&] { return !one->IsOpen(); }));
}

TEST_F(WizardWindow, ClosingDuringTheWaitEndsItAndStartsNoFurtherUninstaller) {
    TempFolder folder;
    const std::wstring record = folder / L"second.txt";
    std::vector<Core::ScanTarget> targets = {TestProgram(L"Alpha", L"forever"),
                                             TestProgram(L"Beta", L"record " + Quoted(record))};
    Task<> run = UninstallWizard::RunTargets(nullptr, std::move(targets), L"2 programs", false);
    ASSERT_TRUE(PumpUntil([&] { return !opened_.empty(); }));
    std::shared_ptr<UninstallWizard> wizard = opened_.front().lock();
    Get<ButtonNode>(wizard, L"WizardStart").Click();
    ASSERT_TRUE(PumpUntil([&] { return wizard->Stage() == WizardStage::Waiting && RunningTestUninstallers().size() == 1; }));
    EXPECT_EQ(TextOf(wizard, L"WizardSubtitle"), L"Step 2 of 3 \u2014 uninstalling");
    EXPECT_EQ(TextOf(wizard, L"WizardQueueStatus0"), L"Uninstalling...");
    EXPECT_EQ(TextOf(wizard, L"WizardQueueStatus1"), L"Waiting");
    EXPECT_TRUE(Get<ButtonNode>(wizard, L"WizardContinue").IsEnabled());
    EXPECT_TRUE(Get<ButtonNode>(wizard, L"WizardStop").IsEnabled());
    EXPECT_TRUE(TextOf(wizard, L"WizardStatus").starts_with(L"[1/2] ")) << Core::Text::ToUtf8(TextOf(wizard, L"WizardStatus"));

    // The close box during the wait is allowed: the window goes at once.
    ::SendMessageW(wizard->Hwnd(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(wizard->IsOpen());
    std::weak_ptr<UninstallWizard> weak = wizard;
    wizard.reset();
    // The caller's await ends with the window; the wait ends on the worker, and the step that
    // waited finds the window gone and stops.
    PumpUntil(run);
    EXPECT_TRUE(PumpUntil([&] { return weak.expired(); }));
    PumpFor(1500ms);  // time enough for a wrongly started second uninstaller to leave its mark
    EXPECT_FALSE(Fixture::Exists(record));
    EXPECT_EQ(RunningTestUninstallers().size(), 1u);  // the first one, left running as the runner does
    EXPECT_TRUE(UiErrors().empty());
    EXPECT_TRUE(BackgroundErrors().empty());
}

}  // namespace
}  // namespace Vantorel::Ui
