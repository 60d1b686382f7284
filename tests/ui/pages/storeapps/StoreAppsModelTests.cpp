// The Windows apps page's rules: which packages the list shows and the count line, the
// search, the row's texts and badges, the not-removable split, the confirmation and the
// errors a run of removals collects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/L.h"
#include "core/support/Text.h"
#include "ui/graphics/Palette.h"
#include "ui/pages/storeapps/StoreAppsModel.h"

namespace Vantorel::Ui {
namespace {

using Core::StoreApp;

StoreApp App(std::wstring name, std::wstring display, std::wstring publisher, bool system = false,
             bool nonRemovable = false) {
    StoreApp app;
    app.Name = std::move(name);
    app.DisplayName = std::move(display);
    app.Publisher = std::move(publisher);
    app.PackageFullName = app.Name + L"_1.0_x64__abc";
    app.Version = L"1.0";
    app.Architecture = L"X64";
    app.IsSystem = system;
    app.NonRemovable = nonRemovable;
    return app;
}

std::vector<StoreApp> Packages() {
    return {App(L"Microsoft.ZuneMusic", L"Media Player", L"Microsoft Corporation"),
            App(L"King.CandyCrush", L"Candy Crush Saga", L"king.com"),
            App(L"Microsoft.Windows.ShellExperienceHost", L"Shell Experience", L"Microsoft Windows", true),
            App(L"Microsoft.XboxGameCallableUI", L"Xbox Game UI", L"Microsoft Windows", false, true),
            App(L"Contoso.\u0130nvoice", L"\u0130NVOICE Tool", L"Contoso")};
}

TEST(StoreAppsModel, FiltersSearchesAndCounts) {
    L::Vi = false;
    struct Case {
        std::wstring search;
        bool showSystem;
        std::vector<size_t> shown;
    } cases[] = {
        {L"", false, {0, 1, 4}},
        {L"", true, {0, 1, 2, 3, 4}},
        {L"  ", false, {0, 1, 4}},
        {L"zune", false, {0}},             // the package name, not in the display name
        {L"KING.COM", false, {1}},         // the publisher, case ignored
        {L"  candy  ", false, {1}},        // trimmed
        {L"xbox", false, {}},              // not removable: hidden with system apps
        {L"xbox", true, {3}},
        {L"microsoft windows", true, {2, 3}},
        {L"nothing", true, {}},
    };
    StoreAppsModel model;
    model.Load({Packages(), std::nullopt});
    for (const Case& c : cases) {
        model.Apply(c.search, c.showSystem);
        EXPECT_EQ(model.Visible(), c.shown) << testing::PrintToString(c.search);
    }
    model.Apply(L"", false);
    EXPECT_EQ(model.CountText(), L"3 apps shown of 5");
    StoreAppsModel empty;
    empty.Apply(L"", false);
    EXPECT_EQ(empty.CountText(), L"0 apps shown of 0");
}

// A listing that failed says so on the count line and, where the list would be, what failed
// and what the user can do, with PowerShell's first line as the detail, in the user's
// language; a later listing that works clears it. A failure is new (to be logged) only when it
// differs from the listing before it.
TEST(StoreAppsModel, AFailedListingSaysWhatFailedInsteadOfCountingNothing) {
    StoreAppsModel model;
    const std::wstring serviceDown = L"Get-AppxPackage : The service cannot be started\r\n+ CategoryInfo : NotSpecified";
    EXPECT_TRUE(model.Load({{}, serviceDown}));
    model.Apply(L"", false);
    EXPECT_TRUE(model.Failed());
    EXPECT_EQ(model.CountText(), L"Windows apps could not be listed.");
    EXPECT_EQ(model.FailureText(),
              L"Windows PowerShell did not list the apps installed for this account, so none can be shown or removed. "
              L"Press Refresh to try again; if it keeps failing, Windows PowerShell or the app deployment service may be "
              L"turned off on this computer.\nDetails: Get-AppxPackage : The service cannot be started");
    L::Vi = true;
    EXPECT_EQ(model.CountText(), L"Kh\u00f4ng li\u1ec7t k\u00ea \u0111\u01b0\u1ee3c \u1ee9ng d\u1ee5ng Windows.");
    const std::wstring vi = model.FailureText();
    L::Vi = false;
    EXPECT_TRUE(vi.starts_with(L"Windows PowerShell kh\u00f4ng li\u1ec7t k\u00ea")) << Core::Text::ToUtf8(vi);
    EXPECT_TRUE(vi.ends_with(L"\nChi ti\u1ebft: Get-AppxPackage : The service cannot be started")) << Core::Text::ToUtf8(vi);

    const struct {
        std::optional<std::wstring> error;
        bool newFailure;
    } tries[] = {
        {serviceDown, false},                                                    // the same failure again
        {L"Get-AppxPackage did not confirm the listing (exit code 0).", true},  // another one
        {std::nullopt, false},                                                   // it works
        {L"Get-AppxPackage did not confirm the listing (exit code 0).", true},  // and fails again
    };
    for (const auto& t : tries) {
        SCOPED_TRACE(Core::Text::ToUtf8(t.error.value_or(L"listed")));
        EXPECT_EQ(model.Load({t.error ? std::vector<StoreApp>{} : Packages(), t.error}), t.newFailure);
    }
    model.Load({Packages(), std::nullopt});
    model.Apply(L"", false);
    EXPECT_FALSE(model.Failed());
    EXPECT_EQ(model.CountText(), L"3 apps shown of 5");
    EXPECT_EQ(model.FailureText(), L"");
}

TEST(StoreAppsModel, SearchIgnoresCaseTheSameWayOnEveryMachine) {
    // Dotted capital I against a plain i: a Turkish culture's rule would match "invoice"; the
    // invariant rule does not, and the same letters in the same case always match.
    const StoreApp app = App(L"Contoso.\u0130nvoice", L"\u0130NVOICE Tool", L"Contoso");
    EXPECT_TRUE(StoreAppsModel::Matches(app, L"\u0130nvoice"));
    EXPECT_TRUE(StoreAppsModel::Matches(app, L"tool"));
    EXPECT_FALSE(StoreAppsModel::Matches(app, L"invoice"));
}

TEST(StoreAppsModel, RowTextsAndBadges) {
    L::Vi = false;
    StoreApp app = App(L"Microsoft.Windows.ShellExperienceHost", L"Shell\nExperience", L"Microsoft Windows", true, true);
    EXPECT_EQ(StoreAppsModel::SubText(app),
              L"Microsoft.Windows.ShellExperienceHost  \u2022  Microsoft Windows  \u2022  1.0");
    const std::vector<RowBadge> badges{{L"X64", Colors::Accent}, {L"SYSTEM", Colors::Warn},
                                       {L"NOT REMOVABLE", Colors::Danger}};
    EXPECT_EQ(StoreAppsModel::Badges(app), badges);
    EXPECT_EQ(StoreAppsModel::SpokenText(app).find(L'\n'), std::wstring::npos);  // an outside name, shown safely
    app.Architecture.clear();
    app.IsSystem = app.NonRemovable = false;
    EXPECT_TRUE(StoreAppsModel::Badges(app).empty());
    L::Vi = true;
    app.IsSystem = true;
    EXPECT_EQ(StoreAppsModel::Badges(app).front().text, L"H\u1EC6 TH\u1ED0NG");
    L::Vi = false;
}

TEST(StoreAppsModel, NotRemovablePackagesAreSplitOffBeforeTheConfirmation) {
    L::Vi = false;
    const auto all = Packages();
    struct Case {
        std::vector<size_t> targets;
        std::vector<std::wstring> removable;
        bool leftOut;
    } cases[] = {
        {{0, 3}, {L"Media Player"}, true},
        {{3}, {}, true},
        {{0, 1}, {L"Media Player", L"Candy Crush Saga"}, false},
        {{}, {}, false},
    };
    for (const Case& c : cases) {
        std::vector<StoreApp> targets;
        for (size_t i : c.targets) targets.push_back(all[i]);
        const auto removal = StoreAppsModel::SplitRemovable(targets);
        std::vector<std::wstring> names;
        for (const auto& app : removal.removable) names.push_back(app.DisplayName);
        EXPECT_EQ(names, c.removable);
        EXPECT_EQ(removal.notRemovableLeftOut, c.leftOut);
    }
    EXPECT_EQ(StoreAppsModel::ConfirmText({all[0], all[1]}), L"\u2022 Media Player\n\u2022 Candy Crush Saga");
    EXPECT_EQ(StoreAppsModel::ConfirmText({all[0], all[2]}),
              L"\u2022 Media Player\n\u2022 Shell Experience\n\nSystem apps may be needed by Windows features.");
}

TEST(StoreAppsModel, TicksTargetsAndLogosFollowTheList) {
    StoreAppsModel model;
    model.Load({Packages(), std::nullopt});
    model.Apply(L"", true);
    EXPECT_EQ(model.Targets({1}).size(), 1u);
    model.Ticks().Set(0, true);
    model.Ticks().Set(4, true);
    ASSERT_EQ(model.Targets({1}).size(), 2u);  // ticks win over the selection
    EXPECT_EQ(model.Targets({1})[1].Name, L"Contoso.\u0130nvoice");

    const uint64_t old = model.Generation();
    auto reloaded = Packages();
    std::swap(reloaded[0], reloaded[4]);
    model.Load({reloaded, std::nullopt});
    EXPECT_TRUE(model.Ticks().IsTicked(0));  // the same packages stay ticked
    EXPECT_TRUE(model.Ticks().IsTicked(4));
    EXPECT_FALSE(model.SetIcon(old, 0, std::make_shared<ImagePixels>()));  // a logo for the old list
    EXPECT_EQ(model.App(0).Icon, nullptr);
    EXPECT_TRUE(model.SetIcon(model.Generation(), 0, std::make_shared<ImagePixels>()));
    EXPECT_FALSE(model.SetIcon(model.Generation(), 9, std::make_shared<ImagePixels>()));
}

TEST(StoreAppsModel, ErrorsAreAllKeptAndFiveShown) {
    RemovalErrors errors;
    EXPECT_TRUE(errors.Empty());
    for (int i = 1; i <= 7; ++i) errors.Add(L"App " + std::to_wstring(i), L"HRESULT 0x8007000" + std::to_wstring(i));
    EXPECT_EQ(errors.All().size(), 7u);
    EXPECT_EQ(errors.All()[6], L"App 7: HRESULT 0x80070007");
    EXPECT_EQ(errors.DialogText(), L"App 1: HRESULT 0x80070001\n\nApp 2: HRESULT 0x80070002\n\nApp 3: HRESULT "
                                   L"0x80070003\n\nApp 4: HRESULT 0x80070004\n\nApp 5: HRESULT 0x80070005");
}

}  // namespace
}  // namespace Vantorel::Ui
