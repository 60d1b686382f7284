// The Bundled apps page in a window of its own over families planted in the test prefix as
// real folders and keys, detected by the real detector and removed through the real uninstall
// wizard: the "Nothing found" card on a clean machine, a card per family with its summary,
// all the families' targets in one wizard queue, a second press that does nothing while the
// wizard runs, the folders and keys gone afterwards, detection again after the reload, and
// screenshots in both themes and languages.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/AppState.h"
#include "app/L.h"
#include "core/base/PathUtil.h"
#include "core/base/Settings.h"
#include "core/registry/RegLoc.h"
#include "core/support/Text.h"
#include "support/Fixtures.h"
#include "ui/NodeSearch.h"
#include "ui/Screenshot.h"
#include "ui/controls/ButtonNode.h"
#include "ui/controls/CardListNode.h"
#include "ui/graphics/AppTheme.h"
#include "ui/kit/Kit.h"
#include "ui/kit/KitFixture.h"
#include "ui/layout/Visuals.h"
#include "ui/pages/WizardPageFixture.h"
#include "ui/pages/bundleware/BundlewarePage.h"
#include "ui/pages/wizard/UninstallWizard.h"

namespace Vantorel::Ui {
namespace {

using namespace std::chrono_literals;
using Fixture::ById;
using Fixture::PumpFor;
using Fixture::PumpUntil;

class BundlewarePageWindow : public Fixture::WizardPageFixture {
protected:
    void SetUp() override {
        WizardPageFixture::SetUp();
        AnswerWith(L::T(L"Continue"));
    }
    void TearDown() override {
        WizardPageFixture::TearDown();
        Fixture::RemoveTree(totalAv_);
    }

    // TotalAV's folder with a file in it, and ByteFence's machine key with a value: two
    // families with nothing installed, only their remnants.
    void Plant() {
        ASSERT_TRUE(::CreateDirectoryW(totalAv_.c_str(), nullptr) || ::GetLastError() == ERROR_ALREADY_EXISTS);
        Fixture::WriteBytes(Core::PathUtil::Combine(totalAv_, L"engine.dll"), "MZ");
        byteFence_ = std::make_unique<Fixture::TempKey>(Core::RegLoc(Core::RegHive::LocalMachine, L"SOFTWARE\\ByteFence"));
        byteFence_->SetString(L"", L"Version", L"3.1");
    }
    BundlewarePage& Open() {
        host_ = Fixture::PageHostWindow::Make(1000, 700);
        page_ = BundlewarePage::Make(*host_);
        host_->Host(page_);
        host_->Show();
        EXPECT_TRUE(PumpUntil([&] { return !page_->Scanning(); }));
        PumpFor(50ms);
        return *page_;
    }
    [[nodiscard]] std::wstring Summary() const { return ById<TextNode>(page_->View().get(), L"bundled.summary").Text(); }
    [[nodiscard]] ButtonNode& Remove() const { return ById<ButtonNode>(page_->View().get(), L"bundled.remove"); }
    [[nodiscard]] bool NothingFoundShown() const {
        return ById<Node>(page_->View().get(), L"bundled.nothingFound").IsVisible();
    }
    template <class T>
    static T& InWizard(const std::shared_ptr<UninstallWizard>& wizard, std::wstring_view id) {
        return ById<T>(wizard->Content().Root(), id);
    }

    const std::wstring totalAv_ = Core::PathUtil::Combine(Core::PathUtil::ProgramFiles(), L"TotalAV");
    std::unique_ptr<Fixture::TempKey> byteFence_;
    std::shared_ptr<BundlewarePage> page_;
};

TEST_F(BundlewarePageWindow, ACleanMachineShowsOnlyNothingFound) {
    BundlewarePage& page = Open();
    EXPECT_TRUE(NothingFoundShown());
    EXPECT_FALSE(page.Cards().IsVisible());
    EXPECT_EQ(Summary(), L"0 found \u2022 0 selected");
    EXPECT_FALSE(Remove().IsEnabled());
    EXPECT_TRUE(UiErrors().empty());
}

TEST_F(BundlewarePageWindow, RemnantFamiliesAreRemovedThroughOneWizardQueueAndDetectedAgain) {
    ASSERT_NO_FATAL_FAILURE(Plant());
    BundlewarePage& page = Open();
    ASSERT_EQ(page.Cards().Count(), 2);
    EXPECT_FALSE(NothingFoundShown());
    EXPECT_EQ(Summary(), L"2 found \u2022 2 selected");
    ASSERT_TRUE(Remove().IsEnabled());

    Remove().Click();
    ASSERT_TRUE(PumpUntil([&] { return wizards_.size() == 1 && wizards_[0].lock(); }));
    ASSERT_EQ(asked_.size(), 1u);
    EXPECT_EQ(asked_[0].title, L"Remove bundled software");
    EXPECT_NE(asked_[0].message.find(L"\u2022 ByteFence Anti-Malware"), std::wstring::npos);
    // A second press while the wizard runs asks nothing and opens nothing.
    EXPECT_FALSE(Remove().IsEnabled());
    Fire(page.RemoveAsync());
    PumpFor(100ms);
    EXPECT_EQ(asked_.size(), 1u);
    EXPECT_EQ(wizards_.size(), 1u);

    const auto wizard = wizards_[0].lock();
    ASSERT_TRUE(wizard);
    ASSERT_TRUE(PumpUntil([&] { return !wizard->CheckingUninstallers(); }));  // a worker looks for the uninstaller
    InWizard<ButtonNode>(wizard, L"wizard.start").Click();
    ASSERT_TRUE(PumpUntil([&] { return wizard->Stage() == WizardStage::Review; }, 240s));
    InWizard<ButtonNode>(wizard, L"wizard.delete").Click();
    ASSERT_TRUE(PumpUntil([&] { return wizard->Stage() == WizardStage::Result; }, 120s));
    EXPECT_FALSE(Fixture::Exists(totalAv_));
    EXPECT_FALSE(byteFence_->Loc().Exists());
    InWizard<ButtonNode>(wizard, L"wizard.close").Click();

    // The reload's change event detects again: nothing is left.
    ASSERT_TRUE(PumpUntil([&] { return !page.Removing() && !page.Scanning() && NothingFoundShown(); }, 60s));
    EXPECT_EQ(Summary(), L"0 found \u2022 0 selected");
    EXPECT_TRUE(UiErrors().empty());
}

TEST_F(BundlewarePageWindow, TheSafeModeRestartAsksFirstAndACancelChangesNothing) {
    BundlewarePage& page = Open();
    ButtonNode& safeMode = ById<ButtonNode>(page.View().get(), L"bundled.safeMode");
    EXPECT_EQ(safeMode.Text(), L"Restart in Safe Mode");  // Wine never boots in Safe Mode
    EXPECT_TRUE(safeMode.IsEnabled());
    Kit::AnswerHook = [this](const Kit::AskSpec& request) -> std::optional<int> {
        asked_.push_back(request);
        return -1;  // Esc
    };
    safeMode.Click();
    ASSERT_TRUE(PumpUntil([&] { return asked_.size() == 1; }));
    PumpFor(100ms);
    EXPECT_EQ(asked_[0].title, L"Restart in Safe Mode");
    EXPECT_EQ(asked_[0].ClassOf(0), BtnClass::Danger);
    EXPECT_EQ(asked_[0].buttons[0], L"Restart now");
    EXPECT_EQ(asked_.size(), 1u);  // no error: nothing was scheduled
    EXPECT_TRUE(UiErrors().empty());
}

TEST_F(BundlewarePageWindow, Screenshots) {
    ASSERT_NO_FATAL_FAILURE(Plant());
    const std::wstring folder = Fixture::ArtifactsFolder() + L"\\bundled-apps";
    for (const bool vi : {false, true}) {
        L::Vi = vi;
        if (host_) host_->Destroy();
        BundlewarePage& page = Open();
        ASSERT_EQ(page.Cards().Count(), 2);
        for (int dark = 1; dark >= 0; --dark) {
            AppTheme::SetDark(dark == 1);
            PumpFor(80ms);
            Fixture::ScreenPixels shot(host_->Hwnd());
            EXPECT_TRUE(shot.SavePng(folder + L"\\" + (vi ? L"vi-" : L"en-") + (dark ? L"dark" : L"light") + L".png"));
            // Both families are danger-coloured antivirus remnants: their tiles are on screen.
            EXPECT_GT(shot.CountNear(RECT{0, 0, 1000, 700}, Colors::Danger, 30).first, 100);
        }
    }
    EXPECT_TRUE(UiErrors().empty());
}

}  // namespace
}  // namespace Vantorel::Ui
