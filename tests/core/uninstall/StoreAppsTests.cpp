// Store packages end to end: a stand-in powershell.exe in the test prefix reads the script it
// is given and answers with package lines whose manifests and logos are real files.
#include "core/base/AppLog.h"
#include "core/base/PathUtil.h"
#include "core/processes/Processes.h"
#include "core/support/Base64.h"
#include "core/support/Text.h"
#include "core/uninstall/StoreApps.h"
#include "support/Fixtures.h"
#include "support/StoreListing.h"
#include "support/ScriptData.h"

#include <gtest/gtest.h>

namespace Vantorel::Core {
namespace {

using Fixture::ToolRecorder;
using Fixture::PowerShellFolder;
using Fixture::StoreListingLine;

class StoreAppsTest : public testing::Test {
protected:
    void SetUp() override {
        packages_.Write(L"Calc\\AppxManifest.xml",
                        "<?xml version=\"1.0\" encoding=\"utf-8\"?><Package><Properties>"
                        "<DisplayName>Calculator &amp; Converter</DisplayName><PublisherDisplayName>Contoso"
                        "</PublisherDisplayName><Logo>Assets\\StoreLogo.png</Logo></Properties></Package>");
        packages_.Write(L"Calc\\Assets\\StoreLogo.scale-200.png", "png");
        packages_.Write(L"Calc\\Assets\\StoreLogo.scale-100.png", "png");
        packages_.Write(L"Zune\\AppxManifest.xml",
                        "<Package><Properties><DisplayName>ms-resource:IDS_MANIFEST_MUSIC_APP_NAME</DisplayName>"
                        "<Logo>Assets\\Tile.png</Logo></Properties></Package>");
        packages_.Write(L"Zune\\Assets\\Tile.png", "png");
        packages_.Write(L"Viet\\AppxManifest.xml",
                        "\xEF\xBB\xBF<Package><Properties><DisplayName>Ghi ch\xC3\xBA C\xE1\xBB\x91" "c</DisplayName>"
                        "<Logo>..\\Calc\\Assets\\StoreLogo.scale-100.png</Logo></Properties></Package>");
    }

    [[nodiscard]] std::string Listing() const {
        return StoreListingLine({L"Contoso.Calculator", L"Contoso.Calculator_1.2.0.0_x64__abc", L"Contoso.Calculator_abc",
                     L"CN=\"Contoso, Ltd.\", O=Contoso", L"1.2.0.0", L"X64", packages_ / L"Calc", L"Store", L"False"}) +
               StoreListingLine({L"Microsoft.ZuneMusic", L"Microsoft.ZuneMusic_11.0_x64__8wekyb3d8bbwe",
                     L"Microsoft.ZuneMusic_8wekyb3d8bbwe", L"CN=Microsoft Corporation, O=Microsoft Corporation",
                     L"11.0", L"X64", packages_ / L"Zune", L"Store", L"False"}) +
               StoreListingLine({L"Viet.Notes", L"Viet.Notes_2.0_neutral__v1", L"Viet.Notes_v1", L"CN=Vi\u1EC7t", L"2.0",
                     L"Neutral", packages_ / L"Viet", L"Developer", L"False"}) +
               StoreListingLine({L"Microsoft.Windows.ShellExperienceHost", L"Microsoft.Windows.ShellExperienceHost_10.0_neutral_"
                     L"neutral_cw5n1h2txyewy", L"Microsoft.Windows.ShellExperienceHost_cw5n1h2txyewy",
                     L"CN=Microsoft Windows", L"10.0", L"Neutral", packages_ / L"Missing", L"System", L"True"}) +
               StoreListingLine({L"Broken", L"", L"Broken_x", L"CN=x", L"1", L"X64", packages_ / L"Calc", L"Store", L"False"}) +
               Fixture::StoreListingEnd();
    }

    ToolRecorder powershell_{L"powershell", PowerShellFolder()};
    Fixture::TempFolder packages_;
};

TEST_F(StoreAppsTest, ListsPackagesWithNamesAndLogosFromTheirManifests) {
    powershell_.AnswerWhen(L"Get-AppxPackage -AllUsers -PackageTypeFilter Main", 0, Listing());
    const StoreListing listing = StoreApps::Load(true);
    ASSERT_EQ(listing.Error, std::nullopt);
    const auto& apps = listing.Apps;

    const auto scripts = powershell_.Scripts();
    ASSERT_EQ(scripts.size(), 1u);
    EXPECT_TRUE(scripts[0].ends_with(StoreApps::ListScript(true))) << Text::ToUtf8(scripts[0]);
    EXPECT_EQ(powershell_.Calls()[0], Processes::PowerShellArguments(StoreApps::ListScript(true)));

    // Sorted by display name: manifest names, the friendly names of the rest.
    ASSERT_EQ(apps.size(), 4u);
    EXPECT_EQ(apps[0].DisplayName, L"Calculator & Converter");
    EXPECT_EQ(apps[0].Publisher, L"Contoso");
    EXPECT_EQ(apps[0].LogoPath, packages_ / L"Calc\\Assets\\StoreLogo.scale-100.png");
    EXPECT_EQ(apps[0].PackageFullName, L"Contoso.Calculator_1.2.0.0_x64__abc");
    EXPECT_EQ(apps[0].Version, L"1.2.0.0");
    EXPECT_EQ(apps[0].Architecture, L"X64");

    EXPECT_EQ(apps[1].DisplayName, L"Ghi ch\u00FA C\u1ED1c");
    EXPECT_EQ(apps[1].Publisher, L"Vi\u1EC7t");
    // Its manifest names a logo in another package's folder: not taken.
    EXPECT_TRUE(apps[1].LogoPath.empty());

    EXPECT_EQ(apps[2].DisplayName, L"Shell Experience Host");
    EXPECT_TRUE(apps[2].IsSystem);
    EXPECT_TRUE(apps[2].NonRemovable);
    EXPECT_TRUE(apps[2].LogoPath.empty());

    EXPECT_EQ(apps[3].DisplayName, L"Zune Music");  // a resource reference keeps the friendly name
    EXPECT_EQ(apps[3].LogoPath, packages_ / L"Zune\\Assets\\Tile.png");
    EXPECT_EQ(apps[3].Publisher, L"Microsoft Corporation");
    EXPECT_FALSE(apps[3].IsSystem);
}

TEST_F(StoreAppsTest, RemovalIsDoneOnlyWhenPowerShellConfirmsIt) {
    powershell_.AnswerWhen(L"Get-AppxPackage -PackageTypeFilter Main", 0, Listing());
    const StoreListing listing = StoreApps::Load(false);
    ASSERT_EQ(listing.Error, std::nullopt);
    const auto& apps = listing.Apps;
    ASSERT_EQ(apps.size(), 4u);
    const StoreApp& calculator = apps[0];
    const StoreApp& music = apps[3];

    // The music package fails with an error text that holds "OK"; the others succeed.
    const std::wstring musicData = Base64::Encode(Text::ToUtf16Le(music.PackageFullName));
    powershell_.AnswerWhen(musicData, 1,
                           "Remove-AppxPackage : Deployment failed with HRESULT: 0x80073CFA. OK\r\n"
                           "    + FullyQualifiedErrorId : DeploymentError\r\n");
    powershell_.AnswerWhen(L"Remove-AppxPackage", 0, Text::ToUtf8(StoreApps::RemovedMarker) + "\r\n");

    std::vector<std::wstring> logged;
    const auto subscription = AppLog::Line().Subscribe([&](const std::wstring& line) { logged.push_back(line); });

    EXPECT_EQ(StoreApps::Remove(calculator, true), std::nullopt);
    EXPECT_EQ(StoreApps::Remove(music, false),
              L"Remove-AppxPackage : Deployment failed with HRESULT: 0x80073CFA. OK\r\n"
              L"+ FullyQualifiedErrorId : DeploymentError");

    const auto scripts = powershell_.Scripts();
    ASSERT_EQ(scripts.size(), 3u);
    EXPECT_EQ(Fixture::DataInsideScript(scripts[1]), calculator.PackageFullName);
    EXPECT_NE(scripts[1].find(L"Remove-AppxPackage -Package $n -AllUsers -ErrorAction Stop"), std::wstring::npos);
    EXPECT_EQ(scripts[1].find(calculator.PackageFullName), std::wstring::npos);
    EXPECT_EQ(Fixture::DataInsideScript(scripts[2]), music.PackageFullName);
    EXPECT_EQ(scripts[2].find(L"-AllUsers"), std::wstring::npos);

    ASSERT_EQ(logged.size(), 2u);
    EXPECT_TRUE(logged[0].ends_with(L"Remove-AppxPackage " + calculator.PackageFullName + L": " +
                                    std::wstring(StoreApps::RemovedMarker)))
        << Text::ToUtf8(logged[0]);
    EXPECT_TRUE(logged[1].ends_with(L"+ FullyQualifiedErrorId : DeploymentError")) << Text::ToUtf8(logged[1]);
}

TEST_F(StoreAppsTest, SilentPowerShellListsNothingAndSaysSoAndRemovesNothing) {
    // What Wine's own powershell.exe does: nothing, exit code 0. That is a failed listing, not
    // a machine without packages.
    powershell_.Answer(0, "");
    const StoreListing listing = StoreApps::Load(false);
    EXPECT_TRUE(listing.Apps.empty());
    EXPECT_EQ(listing.Error, L"Get-AppxPackage did not confirm the listing (exit code 0).");
    StoreApp app;
    app.PackageFullName = L"Contoso.Calculator_1.2.0.0_x64__abc";
    const auto error = StoreApps::Remove(app, false);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(*error, L"Remove-AppxPackage did not confirm the removal (exit code 0).");
}

TEST_F(StoreAppsTest, AListingThatFailedSaysWhyAndListsNothing) {
    std::vector<std::wstring> logged;
    const auto subscription = AppLog::Line().Subscribe([&](const std::wstring& line) { logged.push_back(line); });
    const struct {
        int exitCode;
        std::string output;
        std::wstring error;
    } cases[] = {
        // The Appx module cannot load: PowerShell's own words, without a package line.
        {1, Listing().substr(0, Listing().find("Microsoft.ZuneMusic")) +
                "Get-AppxPackage : The service cannot be started\r\n    + CategoryInfo : NotSpecified\r\n",
         L"Get-AppxPackage : The service cannot be started\r\n+ CategoryInfo : NotSpecified"},
        // Something that is not a listing, even with a good exit code.
        {0, "\x01garbage\r\n", L"\x01garbage"},
        {0, "", L"Get-AppxPackage did not confirm the listing (exit code 0)."},
    };
    for (const auto& c : cases) {
        powershell_.Answer(c.exitCode, c.output);
        const StoreListing listing = StoreApps::Load(false);
        EXPECT_TRUE(listing.Apps.empty()) << c.output;
        EXPECT_EQ(listing.Error, c.error) << c.output;
        // The page logs a failure once, not the listing at every try.
        EXPECT_TRUE(logged.empty()) << Text::ToUtf8(logged.empty() ? L"" : logged.back());
        ASSERT_TRUE(listing.Error);
        const std::wstring line = StoreApps::ListingLogLine(*listing.Error);
        EXPECT_EQ(line.find_first_of(L"\r\n"), std::wstring::npos);
        EXPECT_TRUE(line.starts_with(L"Get-AppxPackage: ")) << Text::ToUtf8(line);
    }
}

TEST(StoreAppsLogo, ScaledVariantsOnDisk) {
    const Fixture::TempFolder package;
    package.Write(L"Assets\\StoreLogo.scale-200.png", "png");
    package.Write(L"Assets\\StoreLogo.scale-100.png", "png");
    package.Write(L"Assets\\Square44x44Logo.targetsize-16.png", "png");
    package.Write(L"Assets\\Square44x44Logo.targetsize-48.png", "png");
    package.Write(L"Assets\\Wide.png", "png");
    package.Write(L"Other\\secret.png", "png");

    EXPECT_EQ(StoreApps::FindScaled(package.Path(), L"Assets\\StoreLogo.png"), package / L"Assets\\StoreLogo.scale-100.png");
    EXPECT_EQ(StoreApps::FindScaled(package.Path(), L"Assets\\Square44x44Logo.png"),
              package / L"Assets\\Square44x44Logo.targetsize-48.png");
    EXPECT_EQ(StoreApps::FindScaled(package.Path(), L"Assets/Wide.png"), package / L"Assets\\Wide.png");
    EXPECT_EQ(StoreApps::FindScaled(package.Path(), L"Assets\\Missing.png"), std::nullopt);
    EXPECT_EQ(StoreApps::FindScaled(package.Path(), L"NoFolder\\Logo.png"), std::nullopt);
    // Nothing outside the package, and no wildcard of the manifest's own.
    EXPECT_EQ(StoreApps::FindScaled(package / L"Assets", L"..\\Other\\secret.png"), std::nullopt);
    EXPECT_EQ(StoreApps::FindScaled(package.Path(), L"C:\\Windows\\win.ini"), std::nullopt);
    EXPECT_EQ(StoreApps::FindScaled(package.Path(), L"Assets\\*.png"), std::nullopt);
    EXPECT_EQ(StoreApps::FindScaled(L"\\\\server\\share\\package", L"Assets\\StoreLogo.png"), std::nullopt);
}

}  // namespace
}  // namespace Vantorel::Core
