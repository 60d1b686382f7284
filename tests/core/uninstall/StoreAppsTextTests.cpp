#include "core/uninstall/StoreApps.h"

#include "core/support/Text.h"
#include "support/ScriptData.h"

#include <gtest/gtest.h>

namespace Vantorel::Core {
namespace {

// Output of the listing script as Windows PowerShell 5.1 prints it (UTF-8, CR LF).
const std::wstring kListing =
    L"\uFEFFMicrosoft.WindowsCalculator\tMicrosoft.WindowsCalculator_11.2307.4.0_x64__8wekyb3d8bbwe\t"
    L"Microsoft.WindowsCalculator_8wekyb3d8bbwe\tCN=Microsoft Corporation, O=Microsoft Corporation, L=Redmond, "
    L"S=Washington, C=US\t11.2307.4.0\tX64\tC:\\Program Files\\WindowsApps\\Microsoft.WindowsCalculator_11.2307.4.0_x64"
    L"__8wekyb3d8bbwe\tStore\tFalse\r\n"
    L"windows.immersivecontrolpanel\twindows.immersivecontrolpanel_10.0.6.1000_neutral_neutral_cw5n1h2txyewy\t"
    L"windows.immersivecontrolpanel_cw5n1h2txyewy\tCN=Microsoft Windows, O=Microsoft Corporation, L=Redmond, "
    L"S=Washington, C=US\t10.0.6.1000\tNeutral\tC:\\Windows\\ImmersiveControlPanel\tSystem\tTrue\r\r\n"
    L"Broken.Line\tonly three\tfields\r\n"
    L"Empty.FullName\t  \tEmpty.FullName_x\tCN=X\t1.0\tX64\tC:\\x\tStore\tFalse\r\n"
    L"\r\n"
    L"Contoso.Notes\tContoso.Notes_1.0.0.0_x64__abc\tContoso.Notes_abc\tCN=\"Contoso, Ltd.\", O=Contoso\t1.0.0.0\tX64\t"
    L"D:\\Apps\\Contoso\tstore\ttrue\textra\n";

TEST(StoreAppsText, ListingLinesBecomeRecords) {
    const auto apps = StoreApps::ParseListing(kListing);
    ASSERT_EQ(apps.size(), 3u);

    EXPECT_EQ(apps[0].Name, L"Microsoft.WindowsCalculator");
    EXPECT_EQ(apps[0].DisplayName, L"Windows Calculator");
    EXPECT_EQ(apps[0].PackageFullName, L"Microsoft.WindowsCalculator_11.2307.4.0_x64__8wekyb3d8bbwe");
    EXPECT_EQ(apps[0].PackageFamilyName, L"Microsoft.WindowsCalculator_8wekyb3d8bbwe");
    EXPECT_EQ(apps[0].Publisher, L"Microsoft Corporation");
    EXPECT_EQ(apps[0].Version, L"11.2307.4.0");
    EXPECT_EQ(apps[0].Architecture, L"X64");
    EXPECT_EQ(apps[0].InstallLocation,
              L"C:\\Program Files\\WindowsApps\\Microsoft.WindowsCalculator_11.2307.4.0_x64__8wekyb3d8bbwe");
    EXPECT_FALSE(apps[0].IsSystem);
    EXPECT_FALSE(apps[0].NonRemovable);
    EXPECT_TRUE(apps[0].LogoPath.empty());

    EXPECT_EQ(apps[1].Name, L"windows.immersivecontrolpanel");
    EXPECT_EQ(apps[1].Publisher, L"Microsoft Windows");
    EXPECT_EQ(apps[1].InstallLocation, L"C:\\Windows\\ImmersiveControlPanel");
    EXPECT_TRUE(apps[1].IsSystem);
    EXPECT_TRUE(apps[1].NonRemovable);

    // Case of the two flags ignored; a tenth field ignored; a quoted common name with a comma.
    EXPECT_EQ(apps[2].Publisher, L"Contoso");
    EXPECT_FALSE(apps[2].IsSystem);
    EXPECT_TRUE(apps[2].NonRemovable);
    EXPECT_EQ(apps[2].InstallLocation, L"D:\\Apps\\Contoso");

    EXPECT_TRUE(StoreApps::ParseListing(L"").empty());
    EXPECT_TRUE(StoreApps::ParseListing(L"Get-AppxPackage : The term is not recognized\r\n").empty());
}

TEST(StoreAppsText, ListScriptAsksForMainPackagesOnly) {
    EXPECT_EQ(StoreApps::ListScript(false),
              L"Get-AppxPackage -PackageTypeFilter Main -ErrorAction Stop | ForEach-Object {   $p = $_;   @($p.Name, "
              L"$p.PackageFullName, $p.PackageFamilyName, $p.Publisher, $p.Version, $p.Architecture, $p.InstallLocation, "
              L"$p.SignatureKind, $p.NonRemovable) -join \"`t\" }; 'Vantorel: packages listed'");
    EXPECT_TRUE(StoreApps::ListScript(true).starts_with(L"Get-AppxPackage -AllUsers -PackageTypeFilter Main "));
}

TEST(StoreAppsText, AListingCountsOnlyWhenItsMarkerEndsIt) {
    const std::wstring marker(StoreApps::ListedMarker);
    EXPECT_EQ(StoreApps::ListOutcome(kListing + marker + L"\r\n", 0, false), std::nullopt);
    EXPECT_EQ(StoreApps::ListOutcome(marker + L"\r\n", 0, false), std::nullopt);  // no packages at all
    // Package lines are not the reason; the rest of what PowerShell said is.
    EXPECT_EQ(StoreApps::ListOutcome(kListing, 0, false), L"Broken.Line\tonly three\tfields");
    EXPECT_EQ(StoreApps::ListOutcome(L"", 0, false), L"Get-AppxPackage did not confirm the listing (exit code 0).");
    EXPECT_EQ(StoreApps::ListOutcome(marker + L"\r\n", 1, false),
              L"Get-AppxPackage did not confirm the listing (exit code 1).");
    EXPECT_EQ(StoreApps::ListOutcome(L"", -1, true), L"Get-AppxPackage did not finish within 120 seconds.");
}

TEST(StoreAppsText, PublisherCommonName) {
    const struct {
        const wchar_t* Publisher;
        const wchar_t* Name;
    } cases[] = {
        {L"CN=Microsoft Corporation, O=Microsoft Corporation, C=US", L"Microsoft Corporation"},
        {L"CN=\"Contoso, Ltd.\", O=Contoso", L"Contoso"},
        {L"CN=\"Quoted\"", L"Quoted"},
        {L"O=Org, CN=Late Name", L"Late Name"},
        {L"CN=4B2F6C1E-1111-2222-3333-444455556666", L"4B2F6C1E-1111-2222-3333-444455556666"},
        {L"Plain Publisher", L"Plain Publisher"},
        {L"", L""},
        {L"CN=\"\"", L""},
    };
    for (const auto& c : cases) EXPECT_EQ(StoreApps::PublisherName(c.Publisher), c.Name) << Text::ToUtf8(c.Publisher);
}

TEST(StoreAppsText, FriendlyNames) {
    const struct {
        const wchar_t* Name;
        const wchar_t* Friendly;
    } cases[] = {
        {L"Microsoft.WindowsCalculator", L"Windows Calculator"},
        {L"Microsoft.BingNews", L"Bing News"},
        {L"Microsoft.ZuneMusic", L"Zune Music"},
        {L"Microsoft.XboxGamingOverlay", L"Xbox Gaming Overlay"},
        {L"SpotifyAB.SpotifyMusic", L"Spotify Music"},
        {L"NoDots", L"No Dots"},
        {L"Trailing.", L"Trailing."},
        {L"Contoso.HTMLViewer", L"HTMLViewer"},
        {L"Contoso.\u00E9t\u00C9", L"\u00E9t\u00C9"},  // only ASCII letters are split
        {L"", L""},
    };
    for (const auto& c : cases) EXPECT_EQ(StoreApps::Friendly(c.Name), c.Friendly) << Text::ToUtf8(c.Name);
}

TEST(StoreAppsText, ManifestDisplayNameAndLogo) {
    const struct {
        const wchar_t* Manifest;
        std::optional<std::wstring> DisplayName, Logo;
    } cases[] = {
        {L"<Package><Properties><DisplayName>  Contoso &amp; Sons &#8211; Notes &#x1F600; &lt;b&gt; </DisplayName>"
         L"<Logo> Assets\\StoreLogo.png </Logo></Properties></Package>",
         L"Contoso & Sons \u2013 Notes \U0001F600 <b>", L"Assets\\StoreLogo.png"},
        {L"<DisplayName>ms-resource:AppStoreName</DisplayName><Logo>Assets\\Logo.png</Logo>", std::nullopt,
         L"Assets\\Logo.png"},
        {L"<DisplayName>MS-RESOURCE:x</DisplayName>", std::nullopt, std::nullopt},
        {L"<DisplayName> ms-resource:Padded</DisplayName>", std::nullopt, std::nullopt},
        {L"<DisplayName>ms-res</DisplayName>", L"ms-res", std::nullopt},
        {L"<DisplayName>Bad &bogus; &#0; &#xD800; &#99999999; &amp</DisplayName>",
         L"Bad &bogus; &#0; &#xD800; &#99999999; &amp", std::nullopt},
        {L"<DisplayName>First</DisplayName><DisplayName>Second</DisplayName>", L"First", std::nullopt},
        {L"<displayname>lower case is another element</displayname>", std::nullopt, std::nullopt},
        {L"<DisplayName>   </DisplayName><Logo></Logo>", std::nullopt, std::nullopt},
        {L"", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto fields = StoreApps::ParseManifest(c.Manifest);
        EXPECT_EQ(fields.DisplayName, c.DisplayName) << Text::ToUtf8(c.Manifest);
        EXPECT_EQ(fields.Logo, c.Logo) << Text::ToUtf8(c.Manifest);
    }
}

TEST(StoreAppsText, ScaledLogoChoice) {
    const struct {
        std::vector<std::wstring> Files;
        const wchar_t* Logo;
        std::optional<std::wstring> Chosen;
    } cases[] = {
        {{L"StoreLogo.scale-200.png", L"StoreLogo.scale-100.png"}, L"StoreLogo.png", L"StoreLogo.scale-100.png"},
        {{L"StoreLogo.scale-100.png", L"StoreLogo.scale-200.png"}, L"StoreLogo.png", L"StoreLogo.scale-100.png"},
        {{L"Logo.scale-400.png", L"Logo.targetsize-48.png"}, L"Logo.png", L"Logo.targetsize-48.png"},
        {{L"Logo.scale-400.png", L"Logo.scale-200.png"}, L"Logo.png", L"Logo.scale-400.png"},
        {{L"logo.SCALE-100.PNG", L"LOGO.scale-150.png"}, L"Logo.png", L"logo.SCALE-100.PNG"},  // marker case-sensitive
        {{L"Logo.png.bak", L"Logo.jpg", L"Logo.png", L"Logos.scale-100.png", L"Other.scale-100.png"}, L"Logo.png",
         std::nullopt},
        {{L"Logo..png"}, L"Logo.png", L"Logo..png"},
        {{L"Wide.scale-100"}, L"Wide", L"Wide.scale-100"},
        {{}, L"Logo.png", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(StoreApps::ChooseScaled(c.Files, c.Logo), c.Chosen) << Text::ToUtf8(c.Logo);
}

TEST(StoreAppsText, SortIgnoresCase) {
    std::vector<StoreApp> apps(4);
    apps[0].DisplayName = L"zune";
    apps[1].DisplayName = L"Alpha";
    apps[2].DisplayName = L"ALPHA";
    apps[3].DisplayName = L"beta";
    apps[1].Name = L"first";
    apps[2].Name = L"second";
    StoreApps::Sort(apps);
    EXPECT_EQ(apps[0].Name, L"first");
    EXPECT_EQ(apps[1].Name, L"second");
    EXPECT_EQ(apps[2].DisplayName, L"beta");
    EXPECT_EQ(apps[3].DisplayName, L"zune");
}

// The script PowerShell will run decodes the name from Base64; no character of the name is
// part of the script's text.
TEST(StoreAppsText, PackageNameReachesTheScriptAsData) {
    for (const wchar_t* name :
         {L"Contoso.Notes_1.0.0.0_x64__abc", L"O'Brien.App_1.0_x64__q'; Remove-Item C:\\ -Recurse; '",
          L"$(Stop-Computer)`n\u2019\u2018\"x\"", L"C\u1ED1c.App_1.0_neutral__\U0001F600"}) {
        for (const bool allUsers : {false, true}) {
            const std::wstring script = StoreApps::RemoveScript(name, allUsers);
            EXPECT_EQ(Fixture::DataInsideScript(script), name);
            const std::wstring tail = std::wstring(L"')); Remove-AppxPackage -Package $n") +
                                      (allUsers ? L" -AllUsers" : L"") + L" -ErrorAction Stop; '" +
                                      std::wstring(StoreApps::RemovedMarker) + L"'";
            EXPECT_TRUE(script.ends_with(tail)) << Text::ToUtf8(script);
            for (const wchar_t* piece : {L"O'Brien", L"Remove-Item", L"Stop-Computer", L"\u2019", L"\"x\"", L"Contoso"})
                EXPECT_EQ(script.find(piece), std::wstring::npos) << Text::ToUtf8(piece);
        }
    }
}

TEST(StoreAppsText, RemovalCountsOnlyWithItsMarkerLastAndExitCodeZero) {
    const std::wstring marker(StoreApps::RemovedMarker);
    EXPECT_EQ(StoreApps::RemoveOutcome(marker + L"\r\n", 0, false), std::nullopt);
    EXPECT_EQ(StoreApps::RemoveOutcome(L"OK\r\n", 0, false), L"OK");
    EXPECT_EQ(StoreApps::RemoveOutcome(marker + L"\r\n", 1, false),
              L"Remove-AppxPackage did not confirm the removal (exit code 1).");
    EXPECT_EQ(StoreApps::RemoveOutcome(L"Working...\r\n", -1, true),
              L"Remove-AppxPackage did not finish within 300 seconds.\r\nWorking...");
}

}  // namespace
}  // namespace Vantorel::Core
