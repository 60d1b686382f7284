// The Bundled apps page in a window of its own over families planted in the test prefix as
// real folders and keys, detected by the real detector and removed through the real uninstall
// wizard: the "Nothing found" card on a clean machine, a card per family with its summary,
// all the families' targets in one wizard queue, a second press that does nothing while the
// wizard runs, the folders and keys gone afterwards, detection again after the reload, and
// screenshots in both themes and languages.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/AppState.h"
#include "app/L.h"
#include "core/base/PathUtil.h"
#include "core/base/Settings.h"
#include "core/registry/RegLoc.h"
#include "core/shell/SafeMode.h"
#include "core/support/Text.h"
#include "support/Fixtures.h"
#include "support/HeldWorkers.h"
#include "ui/NodeSearch.h"
#include "ui/Screenshot.h"
#include "ui/controls/AccessibleProbe.h"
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

using Fixture::ById;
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
        Fixture::PumpPending();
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
    Fixture::PumpPending();
    EXPECT_EQ(asked_.size(), 1u);
    EXPECT_EQ(wizards_.size(), 1u);

    const auto wizard = wizards_[0].lock();
    ASSERT_TRUE(wizard);
    ASSERT_TRUE(PumpUntil([&] { return !wizard->CheckingUninstallers(); }));  // a worker looks for the uninstaller
    InWizard<ButtonNode>(wizard, L"wizard.start").Click();
    ASSERT_TRUE(PumpUntil([&] { return wizard->Stage() == WizardStage::Review; }, 2 * Fixture::Patience()));
    InWizard<ButtonNode>(wizard, L"wizard.delete").Click();
    ASSERT_TRUE(PumpUntil([&] { return wizard->Stage() == WizardStage::Result; }));
    EXPECT_FALSE(Fixture::Exists(totalAv_));
    EXPECT_FALSE(byteFence_->Loc().Exists());
    InWizard<ButtonNode>(wizard, L"wizard.close").Click();

    // The reload's change event detects again: nothing is left.
    ASSERT_TRUE(PumpUntil([&] { return !page.Removing() && !page.Scanning() && NothingFoundShown(); }));
    EXPECT_EQ(Summary(), L"0 found \u2022 0 selected");
    EXPECT_TRUE(UiErrors().empty());
}

// What a screen reader finds: the cards named as a list, each card read once (its check box
// is its tick) with no bullet read aloud, and unticking one heard on the card and once on the
// summary line.
TEST_F(BundlewarePageWindow, AScreenReaderReadsEachCardOnceAndHearsATick) {
    ASSERT_NO_FATAL_FAILURE(Plant());
    BundlewarePage& page = Open();
    ASSERT_EQ(page.Cards().Count(), 2);
    HWND cards = page.Cards().Hwnd();
    const auto tree = Fixture::WalkAccessibleTree(host_->Hwnd());
    const Fixture::SpokenWindow* list = Fixture::OfWindow(tree, cards);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->name, L"Bundled apps");
    EXPECT_EQ(list->role, ROLE_SYSTEM_LIST);
    std::vector<const Fixture::SpokenChild*> items;
    for (const Fixture::SpokenChild& child : list->children) {
        EXPECT_EQ(child.name.find(L'\u2022'), std::wstring::npos) << Core::Text::ToUtf8(child.name);
        EXPECT_NE(child.role, ROLE_SYSTEM_CHECKBUTTON) << "the check box is the card's own tick";
        if (child.role == ROLE_SYSTEM_LISTITEM) items.push_back(&child);
    }
    ASSERT_EQ(items.size(), 2u);
    EXPECT_NE(items[0]->name, items[1]->name);
    EXPECT_NE(items[0]->state & STATE_SYSTEM_CHECKED, 0) << "preselected as its signature says";
    const Fixture::SpokenWindow* surface = Fixture::OfWindow(tree, ::GetParent(cards));
    ASSERT_NE(surface, nullptr);
    EXPECT_NE(surface->Child(L"2 found, 2 selected"), nullptr) << "the summary reads its bullet as a pause";

    Fixture::WinEventLog events;
    ASSERT_TRUE(events.Hooked());
    auto object = Fixture::ClientObjectOf(cards);
    ASSERT_TRUE(object);
    ASSERT_EQ(object->accDoDefaultAction(Fixture::ChildVariant(items[0]->id)), S_OK);
    ASSERT_TRUE(PumpUntil([&] { return !events.Heard(EVENT_OBJECT_NAMECHANGE).empty(); }));
    Fixture::PumpPending();  // and whatever the same change still had queued
    EXPECT_EQ(Summary(), L"2 found \u2022 1 selected");
    EXPECT_TRUE(events.Saw(EVENT_OBJECT_STATECHANGE, cards, items[0]->id));
    EXPECT_EQ(Fixture::AccessibleNumber(*object.get(), items[0]->id, &IAccessible::get_accState) & STATE_SYSTEM_CHECKED, 0);
    EXPECT_EQ(events.Heard(EVENT_OBJECT_NAMECHANGE), std::vector<std::wstring>{L"2 found, 1 selected"});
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
    Fixture::PumpUntilWorkersIdle();  // a restart wrongly scheduled has ended, and what it brought back has run
    EXPECT_EQ(asked_[0].title, L"Restart in Safe Mode");
    EXPECT_EQ(asked_[0].ClassOf(0), BtnClass::Danger);
    EXPECT_EQ(asked_[0].buttons[0], L"Restart now");
    EXPECT_EQ(asked_.size(), 1u);  // no error: nothing was scheduled
    EXPECT_TRUE(UiErrors().empty());
}

// Pressed by keyboard, the restart asks once and runs its tools once: a second press while
// bcdedit is held by the test's gate asks nothing and runs nothing (the recorder stands in for
// bcdedit and shutdown). The button, disabled meanwhile, hands the keyboard focus on to a
// usable control and has it back at the end.
TEST_F(BundlewarePageWindow, ASecondSafeModePressWhileTheFirstRunsDoesNothing) {
    Fixture::TempFolder folder;
    const std::wstring gate = folder / L"go";
    Fixture::ToolRecorder bcdedit(L"bcdedit");
    Fixture::ToolRecorder shutdown(L"shutdown");
    bcdedit.Answer(0, Fixture::ToolRecorder::WaitFor(gate) + "The operation completed successfully.\r\n");
    shutdown.Answer(0);
    BundlewarePage& page = Open();
    ButtonNode& safeMode = ById<ButtonNode>(page.View().get(), L"bundled.safeMode");
    Kit::AnswerHook = [this](const Kit::AskSpec& request) -> std::optional<int> {
        asked_.push_back(request);
        return 0;  // "Restart now"
    };
    ::SetFocus(safeMode.Hwnd());
    Stroke(VK_SPACE);
    ASSERT_TRUE(PumpUntil([&] { return bcdedit.Calls().size() == 1; }));
    EXPECT_FALSE(::IsWindowEnabled(safeMode.Hwnd()));
    EXPECT_NE(::GetFocus(), safeMode.Hwnd());
    EXPECT_TRUE(::GetFocus() && ::IsWindowVisible(::GetFocus()) && ::IsWindowEnabled(::GetFocus()));

    safeMode.Click();
    Fire(page.SafeModeAsync());  // as a press that reached the handler all the same
    Fixture::PumpFor(std::chrono::milliseconds(100));  // time for a second question or run that must not come
    EXPECT_EQ(asked_.size(), 1u);
    EXPECT_EQ(bcdedit.Calls().size(), 1u);

    Fixture::WriteBytes(gate, "");
    ASSERT_TRUE(PumpUntil([&] { return shutdown.Calls().size() == 1 && ::IsWindowEnabled(safeMode.Hwnd()); }));
    Fixture::PumpUntilWorkersIdle();
    EXPECT_EQ(bcdedit.Calls(), std::vector<std::wstring>{L"/set {current} safeboot minimal"});
    EXPECT_EQ(shutdown.Calls().size(), 1u);
    EXPECT_EQ(asked_.size(), 1u);
    EXPECT_EQ(::GetFocus(), safeMode.Hwnd()) << "the button has the focus again";
    ::DeleteFileW(Core::SafeMode::MarkerPath().c_str());
    if (auto key = Core::RegLoc(Core::RegHive::LocalMachine, Core::SafeMode::RunOnceKey).Open(true))
        ::RegDeleteValueW(key.get(), Core::SafeMode::RunOnceValue);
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
            // Both families are danger-coloured antivirus remnants: their tiles are on screen.
            const auto dangerShown = [](const Fixture::ScreenPixels& pixels) {
                return pixels.CountNear(RECT{0, 0, 1000, 700}, Colors::Danger, 30).first;
            };
            EXPECT_TRUE(PumpUntil([&] { return dangerShown(Fixture::ScreenPixels(host_->Hwnd())) > 100; }));
            Fixture::ScreenPixels shot(host_->Hwnd());
            EXPECT_TRUE(shot.SavePng(folder + L"\\" + (vi ? L"vi-" : L"en-") + (dark ? L"dark" : L"light") + L".png"));
            EXPECT_GT(dangerShown(shot), 100);
        }
    }
    EXPECT_TRUE(UiErrors().empty());
}

}  // namespace
}  // namespace Vantorel::Ui
