// The Windows apps page in a window of its own, over Store packages listed and removed by the
// real engine through a stand-in powershell.exe in the test prefix, with manifests and a real
// logo file on disk: the first showing loads and later ones keep the list, the filter and the
// search, logos decoded on a worker, the not-removable error before the confirmation, removals
// one after the other for all users, five of seven errors in the dialog, the reload, a second
// press that does nothing, a page replaced mid-removal left alone, and screenshots.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "app/L.h"
#include "core/base/AppLog.h"
#include "core/base/PathUtil.h"
#include "core/processes/Processes.h"
#include "core/support/Text.h"
#include "ui/Screenshot.h"
#include "ui/controls/AccessibleProbe.h"
#include "ui/controls/ButtonNode.h"
#include "ui/controls/CheckNode.h"
#include "ui/controls/EditNode.h"
#include "ui/graphics/AppTheme.h"
#include "ui/kit/Kit.h"
#include "ui/layout/Visuals.h"
#include "ui/kit/KitFixture.h"
#include "ui/NodeSearch.h"
#include "ui/pages/WizardPageFixture.h"
#include "ui/pages/storeapps/StoreAppsPage.h"
#include "support/HeldWorkers.h"
#include "support/StoreListing.h"

namespace Vantorel::Ui {
namespace {

using namespace std::chrono_literals;
using Fixture::ById;
using Fixture::PumpFor;
using Fixture::PumpUntil;
using Fixture::ToolRecorder;
using Fixture::PowerShellFolder;
using Fixture::StoreListingLine;
using Core::StoreApp;

// A 16 x 16 PNG, as a package's logo file holds one.
constexpr char kLogoPng[] =
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x10\x00\x00\x00\x10\x08\x06\x00\x00"
    "\x00\x1f\xf3\xff\x61\x00\x00\x00\x19\x49\x44\x41\x54\x78\x9c\x63\x38\x61\xa3\xf1\x9f\x12\xcc\x30\x6a\xc0\xa8\x01"
    "\xa3\x06\x0c\x17\x03\x00\x55\x99\x2b\x1f\xbc\x13\x99\x55\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82";

class StoreAppsPageWindow : public Fixture::WizardPageFixture {
protected:
    void SetUp() override {
        WizardPageFixture::SetUp();
        packages_.Write(L"Calc\\AppxManifest.xml",
                        "<Package><Properties><DisplayName>Calculator</DisplayName><Logo>Assets\\Logo.png</Logo>"
                        "</Properties></Package>");
        packages_.Write(L"Calc\\Assets\\Logo.scale-100.png", std::string_view(kLogoPng, sizeof kLogoPng - 1));
        packages_.Write(L"Zune\\AppxManifest.xml",
                        "<Package><Properties><DisplayName>Media Player</DisplayName><Logo>Assets\\Tile.png</Logo>"
                        "</Properties></Package>");
        packages_.Write(L"Zune\\Assets\\Tile.png", "not a picture");
    }
    // Two removable packages, a system one and one Windows will not remove; `extra` more
    // removable ones.
    [[nodiscard]] std::string Listing(int extra = 0) const {
        std::string listing =
            StoreListingLine({L"Contoso.Calculator", L"Contoso.Calculator_1.2_x64__abc", L"Contoso.Calculator_abc",
                  L"CN=Contoso", L"1.2", L"X64", packages_ / L"Calc", L"Store", L"False"}) +
            StoreListingLine({L"Microsoft.ZuneMusic", L"Microsoft.ZuneMusic_11.0_x64__8we", L"Microsoft.ZuneMusic_8we",
                  L"CN=Microsoft Corporation", L"11.0", L"X64", packages_ / L"Zune", L"Store", L"False"}) +
            StoreListingLine({L"Microsoft.Windows.ShellExperienceHost", L"Microsoft.Windows.ShellExperienceHost_10.0_neutral__cw5",
                  L"Microsoft.Windows.ShellExperienceHost_cw5", L"CN=Microsoft Windows", L"10.0", L"Neutral",
                  packages_ / L"Missing", L"System", L"True"}) +
            StoreListingLine({L"Contoso.Locked", L"Contoso.Locked_1.0_x64__abc", L"Contoso.Locked_abc", L"CN=Contoso", L"1.0",
                  L"X64", packages_ / L"Missing", L"Store", L"True"});
        for (int i = 1; i <= extra; ++i) {
            const std::wstring name = L"Contoso.Extra" + std::to_wstring(i);
            listing += StoreListingLine({name, name + L"_1.0_x64__abc", name + L"_abc", L"CN=Contoso", L"1.0", L"X64",
                             packages_ / L"Missing", L"Store", L"False"});
        }
        return listing + Fixture::StoreListingEnd();
    }

    StoreAppsPage& Open() {
        host_ = Fixture::PageHostWindow::Make(1000, 640);
        page_ = StoreAppsPage::Make(*host_);
        host_->Host(page_);
        host_->Show();
        Fixture::PumpPending();
        return *page_;
    }
    void WaitLoaded() {
        ASSERT_TRUE(PumpUntil([&] { return page_->Loaded() && !page_->Loading() && !page_->LoadingLogos(); }));
    }
    // The package with this display name (the list is sorted by it).
    [[nodiscard]] size_t IndexOf(std::wstring_view name) const {
        const auto& apps = page_->Model().Apps();
        for (size_t i = 0; i < apps.size(); ++i)
            if (apps[i].DisplayName == name) return i;
        throw std::runtime_error("No package " + Core::Text::ToUtf8(name));
    }
    [[nodiscard]] std::wstring CountText() const {
        return ById<TextNode>(page_->View().get(), L"storeApps.count").Text();
    }
    [[nodiscard]] size_t Listings() const {
        const auto scripts = powershell_.Scripts();
        return static_cast<size_t>(std::count_if(scripts.begin(), scripts.end(), [](const std::wstring& script) {
            return script.find(L"Get-AppxPackage -PackageTypeFilter Main") != std::wstring::npos;
        }));
    }
    [[nodiscard]] std::vector<std::wstring> Removals() const {
        std::vector<std::wstring> removals;
        for (const auto& script : powershell_.Scripts())
            if (script.find(L"Remove-AppxPackage") != std::wstring::npos) removals.push_back(script);
        return removals;
    }
    // Whether a start of the PowerShell stand-in still runs.
    [[nodiscard]] static bool PowerShellRuns() {
        const auto processes = Core::Processes::Snapshot(false);
        return std::any_of(processes.begin(), processes.end(),
                           [](const Core::ProcInfo& p) { return Core::Text::IEquals(p.Name, L"powershell.exe"); });
    }
    Fixture::TempFolder packages_;
    ToolRecorder powershell_{L"powershell", PowerShellFolder()};
    std::shared_ptr<StoreAppsPage> page_;
};

TEST_F(StoreAppsPageWindow, FirstShowingLoadsWithLogosLaterOnesKeepTheListRefreshReloads) {
    powershell_.AnswerWhen(L"Get-AppxPackage -PackageTypeFilter Main", 0, Listing());
    StoreAppsPage& page = Open();
    WaitLoaded();
    EXPECT_EQ(CountText(), L"2 apps shown of 4");
    EXPECT_EQ(page.List().Count(), 2);
    StoreAppsModel& model = page.Model();
    ASSERT_EQ(model.Apps().size(), 4u);
    // The real logo was decoded on a worker; the file that is no picture is simply missing.
    const StoreApp& calculator = model.App(IndexOf(L"Calculator"));
    ASSERT_NE(calculator.Icon, nullptr);
    EXPECT_EQ(calculator.Icon->width, 16);
    EXPECT_EQ(model.App(IndexOf(L"Media Player")).Icon, nullptr);

    ById<CheckNode>(page.View().get(), L"storeApps.showSystem").Click();
    EXPECT_EQ(CountText(), L"4 apps shown of 4");
    const std::wstring query = L"ZUNE";  // the package name; the display name is "Media Player"
    ::SendMessageW(ById<EditNode>(page.View().get(), L"storeApps.search").Hwnd(), WM_SETTEXT, 0,
                   reinterpret_cast<LPARAM>(query.c_str()));
    Fixture::PumpPending();
    EXPECT_EQ(CountText(), L"1 apps shown of 4");
    EXPECT_EQ(model.Visible(), std::vector<size_t>{IndexOf(L"Media Player")});

    page.Hidden();
    page.Shown();
    EXPECT_FALSE(page.Loading());
    PumpFor(100ms);  // time for a listing that must not start
    EXPECT_EQ(Listings(), 1u);
    ById<ButtonNode>(page.View().get(), L"storeApps.refresh").Click();
    ASSERT_TRUE(PumpUntil([&] { return Listings() == 2 && !page.Loading(); }));
    EXPECT_EQ(powershell_.Scripts()[0].find(L"-AllUsers"), std::wstring::npos);  // the current user's packages
    EXPECT_TRUE(UiErrors().empty());
}

// A listing that failed is not an empty machine: the count line says the apps could not be
// listed, the list's place says in words what failed and what to do (wrapped, with
// PowerShell's first line as the detail), nothing can be removed, and the next showing tries
// again. A failure is logged once, not at every showing that fails the same way.
TEST_F(StoreAppsPageWindow, AListingThatFailedSaysWhatFailedWhereTheListWouldBeAndDisablesRemoval) {
    std::vector<std::wstring> logged;
    const auto subscription = Core::AppLog::Line().Subscribe([&](const std::wstring& line) {
        if (line.find(L"Get-AppxPackage") != std::wstring::npos) logged.push_back(line);
    });
    const struct {
        int exitCode;
        std::string output;
        std::wstring reason;
    } cases[] = {
        {0, "", L"Get-AppxPackage did not confirm the listing (exit code 0)."},  // as under Wine
        {1, "Get-AppxPackage : Deployment service is not running\r\n    + CategoryInfo : NotSpecified\r\n",
         L"Get-AppxPackage : Deployment service is not running"},
        {0, "<html>garbage</html>\r\n", L"<html>garbage</html>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output);
        powershell_.Answer(c.exitCode, c.output);
        if (host_) host_->Destroy();
        logged.clear();
        StoreAppsPage& page = Open();
        ASSERT_TRUE(PumpUntil([&] { return !page.Loading() && Listings() > 0; }));
        ASSERT_TRUE(PumpUntil([&] { return !page.Loading(); }));
        EXPECT_EQ(CountText(), L"Windows apps could not be listed.");
        EXPECT_EQ(ById<TextNode>(page.View().get(), L"storeApps.count").GetInk(), Ink::V(Colors::Danger));
        const TextNode& failure = ById<TextNode>(page.View().get(), L"storeApps.failure");
        EXPECT_TRUE(failure.IsVisible());
        EXPECT_FALSE(page.List().IsVisible()) << "the explanation stands in the list's place";
        EXPECT_TRUE(failure.Text().starts_with(L"Windows PowerShell did not list the apps installed for this account"));
        EXPECT_TRUE(failure.Text().ends_with(L"\nDetails: " + c.reason)) << Core::Text::ToUtf8(failure.Text());
        // Wrapped inside the page, never cut at its edge.
        EXPECT_TRUE(failure.wrap);
        EXPECT_LE(failure.Bounds().Right(), page.View()->Bounds().Right());
        EXPECT_GT(failure.Bounds().h, 3 * 13.0f) << "the explanation and its detail take several lines";
        EXPECT_FALSE(ById<ButtonNode>(page.View().get(), L"storeApps.remove").IsEnabled());
        EXPECT_FALSE(page.Loaded());
        EXPECT_EQ(page.List().Count(), 0);
        // Shown again, it tries again and fails the same way: nothing more in the log.
        const size_t before = Listings();
        page.Hidden();
        page.Shown();
        ASSERT_TRUE(PumpUntil([&] { return !page.Loading() && Listings() == before + 1; }));
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_EQ(logged[0].find_first_of(L"\r\n"), std::wstring::npos);
    }
    // The next showing lists again; a listing that works enables removal and shows the list.
    const size_t before = Listings();
    powershell_.AnswerWhen(L"Get-AppxPackage -PackageTypeFilter Main", 0, Listing());
    page_->Hidden();
    page_->Shown();
    WaitLoaded();
    EXPECT_EQ(Listings(), before + 1);
    EXPECT_EQ(CountText(), L"2 apps shown of 4");
    EXPECT_TRUE(ById<ButtonNode>(page_->View().get(), L"storeApps.remove").IsEnabled());
    EXPECT_EQ(ById<TextNode>(page_->View().get(), L"storeApps.count").GetInk(), Ink::K(Key::SubText));
    EXPECT_FALSE(ById<TextNode>(page_->View().get(), L"storeApps.failure").IsVisible());
    EXPECT_TRUE(page_->List().IsVisible());
    EXPECT_TRUE(UiErrors().empty());
}

// A removal's reload that fails leaves nothing to remove, whatever the removal's busy state
// had been.
TEST_F(StoreAppsPageWindow, AReloadThatFailsAfterARemovalLeavesRemovalDisabled) {
    powershell_.AnswerWhen(L"Get-AppxPackage -PackageTypeFilter Main", 0, Listing());
    powershell_.AnswerWhen(L"Remove-AppxPackage", 0, "Vantorel: package removed\r\n");
    StoreAppsPage& page = Open();
    WaitLoaded();
    page.Model().Ticks().Set(IndexOf(L"Calculator"), true);
    AnswerWith(L::T(L"Remove"));
    // The third start of PowerShell: the listing after the removal.
    powershell_.AnswerCall(3, 1, "Get-AppxPackage : Deployment service is not running\r\n");
    PumpUntil(page.RemoveAsync());
    ASSERT_TRUE(PumpUntil([&] { return !page.Removing() && !page.Loading() && Listings() == 2; }));
    EXPECT_EQ(CountText(), L"Windows apps could not be listed.");
    EXPECT_FALSE(ById<ButtonNode>(page.View().get(), L"storeApps.remove").IsEnabled());
    EXPECT_TRUE(UiErrors().empty());
}

// What a screen reader finds on the page: the page and the list named, each row read whole
// with its tick, the filters named, and the count line heard once when a filter changes it.
TEST_F(StoreAppsPageWindow, AScreenReaderWalksThePageAndHearsTheCountOnce) {
    powershell_.AnswerWhen(L"Get-AppxPackage -PackageTypeFilter Main", 0, Listing());
    StoreAppsPage& page = Open();
    WaitLoaded();
    const auto tree = Fixture::WalkAccessibleTree(host_->Hwnd());
    const Fixture::SpokenWindow* surface = Fixture::OfWindow(tree, ::GetParent(page.List().Hwnd()));
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->name, L"Windows apps");
    EXPECT_NE(surface->Child(L"2 apps shown of 4"), nullptr);
    const Fixture::SpokenWindow* list = Fixture::OfWindow(tree, page.List().Hwnd());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->name, L"Windows apps");
    ASSERT_EQ(list->children.size(), 2u);
    EXPECT_EQ(list->children[0].name, L"Calculator, X64, Contoso.Calculator, Contoso, 1.2");
    EXPECT_EQ(list->children[0].role, ROLE_SYSTEM_LISTITEM);
    EXPECT_EQ(list->children[0].state & STATE_SYSTEM_CHECKED, 0);
    const Fixture::SpokenWindow* system = Fixture::Named(tree, L"Show system apps", ROLE_SYSTEM_CHECKBUTTON);
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->state & STATE_SYSTEM_CHECKED, 0);
    EXPECT_NE(Fixture::Named(tree, L"Search apps...", ROLE_SYSTEM_TEXT), nullptr);
    EXPECT_NE(Fixture::Named(tree, L"Remove selected", ROLE_SYSTEM_PUSHBUTTON), nullptr);

    Fixture::WinEventLog events;
    ASSERT_TRUE(events.Hooked());
    ById<CheckNode>(page.View().get(), L"storeApps.showSystem").Click();
    ASSERT_TRUE(PumpUntil([&] { return !events.Heard(EVENT_OBJECT_NAMECHANGE).empty(); }));
    Fixture::PumpPending();  // and whatever the same change still had queued
    EXPECT_EQ(events.Heard(EVENT_OBJECT_NAMECHANGE), std::vector<std::wstring>{L"4 apps shown of 4"});
    EXPECT_TRUE(events.Saw(EVENT_OBJECT_STATECHANGE, system->window));
    EXPECT_EQ(Fixture::Speak(page.List().Hwnd()).children.size(), 4u);
    EXPECT_TRUE(UiErrors().empty());
}

TEST_F(StoreAppsPageWindow, RemovalsRunOneAfterAnotherForAllUsersAfterTheNotRemovableErrorAndShowFiveErrors) {
    powershell_.AnswerWhen(L"Get-AppxPackage -PackageTypeFilter Main", 0, Listing(5));
    // The removals still run at the second press: they end only once the test lets them.
    const std::wstring go = packages_ / L"go";
    powershell_.AnswerWhen(L"Remove-AppxPackage", 1,
                           ToolRecorder::WaitFor(go) + "Remove-AppxPackage : Deployment failed with HRESULT: 0x80073CFA\r\n");
    StoreAppsPage& page = Open();
    WaitLoaded();
    ById<CheckNode>(page.View().get(), L"storeApps.showSystem").Click();
    ById<CheckNode>(page.View().get(), L"storeApps.allUsers").Click();
    // Every package but the system one: seven removable, one Windows will not remove.
    for (size_t i : page.Model().Visible())
        if (!page.Model().App(i).IsSystem) page.Model().Ticks().Set(i, true);
    AnswerWith(L::T(L"Remove"));

    ById<ButtonNode>(page.View().get(), L"storeApps.remove").Click();
    ASSERT_TRUE(PumpUntil([&] { return page.Removing() && CountText().starts_with(L"Removing "); }));
    // A second press while the removals run starts nothing.
    ById<ButtonNode>(page.View().get(), L"storeApps.remove").Click();
    Fire(page.RemoveAsync());
    packages_.Write(L"go");
    ASSERT_TRUE(PumpUntil([&] { return !page.Removing() && page.Loaded() && !page.Loading(); }));

    ASSERT_EQ(asked_.size(), 3u);
    EXPECT_EQ(asked_[0].title, L"Not removable");
    EXPECT_EQ(asked_[1].title, L"Remove apps");
    EXPECT_EQ(std::count(asked_[1].message.begin(), asked_[1].message.end(), L'\u2022'), 7);
    EXPECT_EQ(asked_[1].message.find(L"Locked"), std::wstring::npos);
    EXPECT_EQ(asked_[2].title, L"Some apps were not removed");
    size_t blankLines = 0;
    for (size_t at = asked_[2].message.find(L"\n\n"); at != std::wstring::npos; at = asked_[2].message.find(L"\n\n", at + 2))
        ++blankLines;
    EXPECT_EQ(blankLines, 4u);  // five errors
    EXPECT_TRUE(asked_[2].message.starts_with(L"Calculator: Remove-AppxPackage : Deployment failed"));

    const auto removals = Removals();
    ASSERT_EQ(removals.size(), 7u);
    for (const auto& script : removals) EXPECT_NE(script.find(L"-AllUsers"), std::wstring::npos);
    EXPECT_EQ(Listings(), 2u);  // reloaded after the removals
    EXPECT_EQ(CountText(), L"9 apps shown of 9");
    EXPECT_TRUE(UiErrors().empty());
}

TEST_F(StoreAppsPageWindow, OnlyNotRemovablePackagesGetTheErrorAndNoConfirmation) {
    powershell_.AnswerWhen(L"Get-AppxPackage -PackageTypeFilter Main", 0, Listing());
    StoreAppsPage& page = Open();
    WaitLoaded();
    ById<CheckNode>(page.View().get(), L"storeApps.showSystem").Click();
    page.Model().Ticks().Set(IndexOf(L"Locked"), true);
    AnswerWith(L"OK");
    PumpUntil(page.RemoveAsync());
    ASSERT_EQ(asked_.size(), 1u);
    EXPECT_EQ(asked_[0].title, L"Not removable");
    EXPECT_TRUE(Removals().empty());
}

TEST_F(StoreAppsPageWindow, APageReplacedWhileItRemovesIsNeverTouchedAgain) {
    powershell_.AnswerWhen(L"Get-AppxPackage -PackageTypeFilter Main", 0, Listing());
    const std::wstring go = packages_ / L"go";
    powershell_.AnswerWhen(L"Remove-AppxPackage", 0, ToolRecorder::WaitFor(go) + "Vantorel: package removed\r\n");
    StoreAppsPage& page = Open();
    WaitLoaded();
    page.Model().Ticks().Set(IndexOf(L"Calculator"), true);
    page.Model().Ticks().Set(IndexOf(L"Media Player"), true);
    AnswerWith(L::T(L"Remove"));
    ById<ButtonNode>(page.View().get(), L"storeApps.remove").Click();
    ASSERT_TRUE(PumpUntil([&] { return Removals().size() == 1; }));
    const std::wstring before = CountText();

    page_->Detach();  // a language switch replaces the page
    packages_.Write(L"go");
    ASSERT_TRUE(PumpUntil([&] { return !page.Removing(); }));
    PumpFor(200ms);  // time for a removal or a reload that must not start
    EXPECT_EQ(Removals().size(), 1u);  // the running removal finished, no other started
    EXPECT_EQ(Listings(), 1u);         // and nothing reloaded
    EXPECT_EQ(CountText(), before);
    ASSERT_EQ(asked_.size(), 1u);
    EXPECT_TRUE(UiErrors().empty());
}

TEST_F(StoreAppsPageWindow, APageReplacedWhileItLoadsIsNeverTouchedAgain) {
    const std::wstring go = packages_ / L"go";
    powershell_.AnswerWhen(L"Get-AppxPackage -PackageTypeFilter Main", 0, ToolRecorder::WaitFor(go) + Listing());
    StoreAppsPage& page = Open();
    ASSERT_TRUE(PumpUntil([&] { return Listings() == 1; }));
    EXPECT_EQ(CountText(), L"Loading Windows apps...");
    page_->Detach();  // a language switch replaces the page
    packages_.Write(L"go");
    // The listing came back to a page that is gone; what might still follow has time to show.
    ASSERT_TRUE(PumpUntil([&] { return !PowerShellRuns(); }));
    Fixture::PumpUntilWorkersIdle();  // what the listing's worker brought back has run
    EXPECT_FALSE(page.Loaded());
    EXPECT_TRUE(page.Model().Apps().empty());
    EXPECT_EQ(CountText(), L"Loading Windows apps...");
    EXPECT_TRUE(UiErrors().empty());
}

TEST_F(StoreAppsPageWindow, Screenshots) {
    powershell_.AnswerWhen(L"Get-AppxPackage -PackageTypeFilter Main", 0, Listing());
    const std::wstring folder = Fixture::ArtifactsFolder() + L"\\windows-apps";
    for (const bool vi : {false, true}) {
        L::Vi = vi;
        if (host_) host_->Destroy();
        StoreAppsPage& page = Open();
        WaitLoaded();
        ById<CheckNode>(page.View().get(), L"storeApps.showSystem").Click();
        page.Model().Ticks().Set(0, true);
        for (int dark = 1; dark >= 0; --dark) {
            AppTheme::SetDark(dark == 1);
            // The decoded logo is on screen: its red fills the first row's tile.
            const auto logoRed = [&](const Fixture::ScreenPixels& pixels) {
                return pixels.CountNear(RECT{0, 0, 1000, 640}, Rgba{200, 60, 40, 255}, 30).first;
            };
            EXPECT_TRUE(PumpUntil([&] { return logoRed(Fixture::ScreenPixels(host_->Hwnd())) > 200; }));
            Fixture::ScreenPixels shot(host_->Hwnd());
            EXPECT_TRUE(shot.SavePng(folder + L"\\" + (vi ? L"vi-" : L"en-") + (dark ? L"dark" : L"light") + L".png"));
            EXPECT_GT(logoRed(shot), 200);
        }
    }
    EXPECT_TRUE(UiErrors().empty());
}

}  // namespace
}  // namespace Vantorel::Ui
