#include "core/uninstall/Bundleware.h"

#include "core/support/Text.h"

#include <gtest/gtest.h>

#include <set>

namespace Vantorel::Core {
namespace {

std::wstring IdOf(std::wstring_view name, std::wstring_view publisher) {
    const auto* signature = Bundleware::Match(name, publisher);
    return signature ? signature->Id : L"(none)";
}

const BundleSignature& Row(std::wstring_view id) {
    for (const auto& signature : Bundleware::Signatures())
        if (signature.Id == id) return signature;
    throw std::out_of_range("no such row");
}

// One product name (or publisher) for every alternative of every row, and the names that
// must not be taken for bundled software.
TEST(BundlewareMatch, EveryAlternativeReachesItsOwnRow) {
    const struct {
        const wchar_t* Name;
        const wchar_t* Publisher;
        const wchar_t* Id;
    } cases[] = {
        {L"McAfee LiveSafe", L"", L"mcafee"},
        {L"WebAdvisor by McAfee", L"", L"mcafee"},
        {L"Security Scan Plus", L"McAfee, LLC", L"mcafee"},
        {L"Norton 360", L"", L"norton"},
        {L"Norton Secure Browser", L"", L"norton"},  // the first matching row wins
        {L"Safe Web", L"NortonLifeLock Inc.", L"norton"},
        {L"PC Optimizer Pro", L"", L"optimizers"},
        {L"Advanced System Optimizer 3", L"", L"optimizers"},
        {L"Advanced System Protector", L"", L"optimizers"},
        {L"Advanced PC Cleaner", L"", L"optimizers"},
        {L"PC Accelerate Pro", L"", L"optimizers"},
        {L"OneSafe PC Cleaner", L"", L"optimizers"},
        {L"Speedy PC Pro", L"", L"optimizers"},
        {L"PC Speed Maximizer", L"", L"optimizers"},
        {L"SlimCleaner Plus", L"", L"optimizers"},
        {L"Smart PC Fixer", L"", L"optimizers"},
        {L"MyCleanPC", L"", L"optimizers"},
        {L"PC Cleaner Pro 2019", L"", L"optimizers"},
        {L"PC Health Boost", L"", L"optimizers"},
        {L"Driver Support", L"", L"optimizers"},
        {L"DriverUpdate", L"", L"optimizers"},
        {L"Outbyte PC Repair", L"", L"optimizers"},
        {L"PC Repair Kit", L"", L"optimizers"},
        {L"Systweak Antivirus", L"", L"optimizers"},
        {L"Mac Booster", L"", L"optimizers"},
        {L"WinZip System Utilities Suite", L"", L"optimizers"},
        {L"WinZip Registry Optimizer", L"", L"optimizers"},
        {L"WinZip Driver Updater", L"", L"optimizers"},
        {L"WinZip Malware Protector", L"", L"optimizers"},
        {L"WinZip PC Optimizer", L"", L"optimizers"},
        {L"Avast Driver Updater", L"Avast Software", L"optimizers"},
        {L"AVG Driver Updater", L"AVG Technologies", L"optimizers"},
        {L"Disk Analyzer Pro", L"Systweak Software", L"optimizers"},
        {L"Driver Updater", L"Outbyte Computing Pty Ltd", L"optimizers"},
        {L"Slim Tools", L"Slimware Utilities Holdings", L"optimizers"},
        {L"Accelerator", L"PC Accelerate", L"optimizers"},
        {L"Cleaner", L"OneSafe Software", L"optimizers"},
        {L"Repair", L"Speedy Software", L"optimizers"},
        {L"Fixer", L"Smart PC Solutions", L"optimizers"},
        {L"Avast Free Antivirus", L"", L"avast"},
        {L"Avast Secure Browser", L"Avast Software", L"avast"},
        {L"SecureLine VPN", L"Avast Software s.r.o.", L"avast"},
        {L"AVG AntiVirus FREE", L"", L"avg"},
        {L"AVG Secure Browser", L"", L"avg"},
        {L"Secure VPN", L"AVG Technologies CZ, s.r.o.", L"avg"},
        {L"Avira Security", L"", L"avira"},
        {L"Phantom VPN", L"Avira Operations GmbH & Co. KG", L"avira"},
        {L"360 Total Security", L"", L"360"},
        {L"360Safe", L"", L"360"},
        {L"360 Security", L"", L"360"},
        {L"360\u5B89\u5168\u536B\u58EB", L"", L"360"},
        {L"\u6740\u6BD2 360\u6740\u6BD2", L"", L"360"},
        {L"360 Browser", L"Qihu 360 Software (Beijing) Company Limited", L"360"},
        {L"360 Zip", L"360 Security Center", L"360"},
        {L"Tencent PC Manager", L"", L"tencent"},
        {L"QQ PC Mgr 12", L"", L"tencent"},
        {L"\u817E\u8BAF\u7535\u8111\u7BA1\u5BB6", L"", L"tencent"},
        {L"\u7535\u8111\u7BA1\u5BB6 15.0", L"", L"tencent"},
        {L"Baidu Antivirus 2015", L"", L"baidu"},
        {L"BaiduSecurity", L"", L"baidu"},
        {L"Baidu PC Faster", L"", L"baidu"},
        {L"Baidu Browser", L"", L"baidu"},
        {L"Baidu Spark", L"", L"baidu"},
        {L"\u767E\u5EA6\u6740\u6BD2", L"", L"baidu"},
        {L"\u767E\u5EA6\u536B\u58EB", L"", L"baidu"},
        {L"\u767E\u5EA6\u6D4F\u89C8\u5668", L"", L"baidu"},
        {L"Kingsoft Antivirus", L"", L"kingsoft"},
        {L"Kingsoft Internet Security 9", L"", L"kingsoft"},
        {L"Kingsoft PC Doctor", L"", L"kingsoft"},
        {L"\u91D1\u5C71\u6BD2\u9738", L"", L"kingsoft"},
        {L"\u6BD2\u9738\u7F51\u7EDC", L"", L"kingsoft"},
        {L"SAntivirus", L"", L"segurazo"},
        {L"Segurazo Antivirus", L"", L"segurazo"},
        {L"Safe Scanner", L"Digital Communications Inc.", L"segurazo"},
        {L"Scanner", L"Segurazo", L"segurazo"},
        {L"ByteFence Anti-Malware", L"", L"bytefence"},
        {L"Guard", L"Byte Technologies LLC", L"bytefence"},
        {L"Total AV", L"", L"totalav"},
        {L"TotalAVPro", L"", L"totalav"},
        {L"Total Security", L"TotalAV Ltd", L"totalav"},
        {L"Max Secure Anti Virus", L"", L"maxsecure"},
        {L"Cyber Privacy Suite", L"", L"maxsecure"},
        {L"ShieldApps Ransomware Defender", L"", L"maxsecure"},
        {L"PC Protect", L"", L"maxsecure"},
        {L"Shield Antivirus", L"", L"maxsecure"},
        {L"Ransomware Defender", L"ShieldApps", L"maxsecure"},
        {L"Spyware Detector", L"Max Secure Software", L"maxsecure"},
        {L"Reimage Repair", L"", L"reimage"},
        {L"Restoro", L"", L"reimage"},
        {L"Fortect", L"", L"reimage"},
        {L"Repair", L"Restoro Technology", L"reimage"},
        {L"Advanced SystemCare 16", L"", L"iobit"},
        {L"IObit Uninstaller", L"", L"iobit"},
        {L"Driver Booster 10", L"", L"iobit"},
        {L"Smart Defrag", L"", L"iobit"},
        {L"Smart Game Booster", L"", L"iobit"},
        {L"Protected Folder", L"", L"iobit"},
        {L"Malware Fighter", L"IObit", L"iobit"},
        {L"Adaware Web Companion", L"", L"webcompanion"},
        {L"Companion", L"Lavasoft", L"webcompanion"},
        {L"Ask Toolbar", L"", L"toolbars"},
        {L"Ask.com Updater", L"", L"toolbars"},
        {L"Conduit Engine", L"", L"toolbars"},
        {L"Search Protect", L"", L"toolbars"},
        {L"Babylon", L"", L"toolbars"},
        {L"Babylon Toolbar", L"", L"toolbars"},
        {L"Babylon Chrome Toolbar", L"", L"toolbars"},
        {L"MyWebSearch Email Notifier", L"", L"toolbars"},
        {L"Mindspark Toolbar Platform", L"", L"toolbars"},
        {L"Delta Toolbar", L"", L"toolbars"},
        {L"Delta Chrome Toolbar", L"", L"toolbars"},
        {L"SweetIM for Messenger", L"", L"toolbars"},
        {L"Funmoods", L"", L"toolbars"},
        {L"Snap.do", L"", L"toolbars"},
        {L"ReSoft Engine", L"", L"toolbars"},
        {L"Iminent", L"", L"toolbars"},
        {L"Yahoo! Toolbar", L"", L"toolbars"},
        {L"Shopping Helper Smartbar", L"", L"toolbars"},
        {L"Hola Better Internet", L"", L"toolbars"},
        {L"Search Manager", L"", L"toolbars"},
        {L"SearchApp by Ask", L"", L"toolbars"},
        {L"Safer-Networking Toolbar", L"", L"toolbars"},
        {L"Partner", L"APN, LLC", L"toolbars"},
        {L"Partner", L"Ask.com", L"toolbars"},
        {L"Partner", L"ClientConnect LTD", L"toolbars"},
        {L"Partner", L"Visicom Media Inc.", L"toolbars"},
        {L"Wave Browser", L"", L"wave"},
        {L"WaveBrowser", L"", L"wave"},
        {L"Browser", L"Wavesor Software (Eightpoint Technologies Ltd. SEZC)", L"wave"},
        {L"OneLaunch 5.0", L"", L"onelaunch"},
        {L"Launcher", L"OneLaunch", L"onelaunch"},
        {L"Shift Browser", L"", L"shift"},
        {L"PC App Store", L"", L"shift"},
        {L"Amigo", L"", L"shift"},
        {L"Sputnik", L"", L"shift"},
        {L"Mail.Ru Updater", L"", L"shift"},
        {L"Mail.Ru Agent", L"", L"shift"},
        {L"Browser", L"Redcore LLC", L"shift"},
        {L"App Store", L"Fast Corporate Ltd.", L"shift"},
        {L"Agent", L"Mail.Ru LLC", L"shift"},
        {L"C\u1ED1c C\u1ED1c", L"", L"coccoc"},
        {L"C\u1ED0C C\u1ED0C", L"", L"coccoc"},  // upper case
        {L"Coc Coc", L"", L"coccoc"},
        {L"CocCoc Update", L"", L"coccoc"},
        {L"Browser", L"COC COC Company Limited", L"coccoc"},
        {L"CCleaner Browser", L"", L"ccleanerbrowser"},
        {L"Opera Stable (bundled)", L"", L"ccleanerbrowser"},
        {L"", L"Avast Software", L"avast"},
        // Not bundled software.
        {L"Nortonville Tools", L"", L"(none)"},
        {L"Avastar Studio", L"", L"(none)"},
        {L"AVGator", L"", L"(none)"},
        {L"WinZip 27.0", L"WinZip Computing", L"(none)"},
        {L"Babylon Translator", L"", L"(none)"},
        {L"Askcom Tools", L"", L"(none)"},
        {L"Amigos", L"", L"(none)"},
        {L"MailxRu Agent", L"", L"(none)"},
        {L"Coco Chat", L"", L"(none)"},
        {L"CCleaner", L"Piriform", L"(none)"},
        {L"Opera Stable", L"Opera Software", L"(none)"},
        {L"Baidu NetDisk", L"", L"(none)"},
        {L"Kingsoft Office", L"", L"(none)"},
        {L"Total Commander", L"Ghisler Software GmbH", L"(none)"},
        {L"360 Video Converter", L"Joe Tools", L"(none)"},
        {L"Notepad++", L"", L"(none)"},
        {L"", L"", L"(none)"},
        {L"Firefox", L"Mozilla", L"(none)"},
        {L"Ti\u1EBFng Vi\u1EC7t", L"", L"(none)"},
        {L"\u5FAE\u4FE1", L"\u817E\u8BAF", L"(none)"},  // Tencent's messenger is not its PC manager
    };
    for (const auto& c : cases)
        EXPECT_EQ(IdOf(c.Name, c.Publisher), c.Id) << Text::ToUtf8(c.Name) << " / " << Text::ToUtf8(c.Publisher);
}

// Rows whose alternatives a vendor's catch-all row would otherwise take come before it.
TEST(BundlewareMatch, TableOrderAndCategories) {
    const std::wstring order[] = {L"mcafee",       L"norton",  L"optimizers", L"avast",    L"avg",     L"avira",
                                  L"360",          L"tencent", L"baidu",      L"kingsoft", L"segurazo", L"bytefence",
                                  L"totalav",      L"maxsecure", L"reimage",  L"iobit",    L"webcompanion",
                                  L"toolbars",     L"wave",    L"onelaunch",  L"shift",    L"coccoc",  L"ccleanerbrowser"};
    const auto& table = Bundleware::Signatures();
    ASSERT_EQ(table.size(), std::size(order));
    for (size_t i = 0; i < table.size(); ++i) EXPECT_EQ(table[i].Id, order[i]) << i;

    for (const auto& s : table) {
        const bool legit = s.Id == L"iobit" || s.Id == L"coccoc";
        EXPECT_EQ(s.LegitButBundled, legit) << Text::ToUtf8(s.Id);
    }
    EXPECT_EQ(Row(L"optimizers").Category, BundleCategory::Optimizer);
    EXPECT_EQ(Row(L"reimage").Category, BundleCategory::Optimizer);
    EXPECT_EQ(Row(L"iobit").Category, BundleCategory::Optimizer);
    EXPECT_EQ(Row(L"webcompanion").Category, BundleCategory::Adware);
    EXPECT_EQ(Row(L"toolbars").Category, BundleCategory::Adware);
    for (const wchar_t* id : {L"wave", L"onelaunch", L"shift", L"coccoc", L"ccleanerbrowser"})
        EXPECT_EQ(Row(id).Category, BundleCategory::Browser) << Text::ToUtf8(id);
    for (const wchar_t* id : {L"mcafee", L"norton", L"avast", L"avg", L"avira", L"360", L"tencent", L"baidu",
                              L"kingsoft", L"segurazo", L"bytefence", L"totalav", L"maxsecure"})
        EXPECT_EQ(Row(id).Category, BundleCategory::Antivirus) << Text::ToUtf8(id);
    EXPECT_EQ(Row(L"coccoc").Name, L"C\u1ED1c C\u1ED1c (bundled browser)");
    EXPECT_EQ(Row(L"totalav").Name, L"TotalAV / Total Security (trial)");
}

// The written forms the detector and the scan depend on.
TEST(BundlewareMatch, EntriesAreWellFormed) {
    std::set<std::wstring> ids;
    for (const auto& s : Bundleware::Signatures()) {
        const std::string id = Text::ToUtf8(s.Id);
        EXPECT_TRUE(ids.insert(s.Id).second) << id;
        EXPECT_FALSE(s.Name.empty()) << id;
        for (const auto& marker : s.PathMarkers) EXPECT_TRUE(marker.starts_with(L'\\')) << id;
        for (const auto& folder : s.Folders) {
            EXPECT_TRUE(folder.starts_with(L'%')) << id;
            EXPECT_EQ(folder.find(L"%\\"), folder.find(L'%', 1)) << id << " " << Text::ToUtf8(folder);
        }
        for (const auto& key : s.RegistryKeys)
            EXPECT_TRUE(key.starts_with(L"HKLM\\SOFTWARE\\") || key.starts_with(L"HKCU\\Software\\")) << Text::ToUtf8(key);
        const bool hasTool = s.Id == L"mcafee" || s.Id == L"norton" || s.Id == L"avast" || s.Id == L"avg" || s.Id == L"avira";
        EXPECT_EQ(!s.RemovalToolUrl.empty(), hasTool) << id;
        if (hasTool) {
            EXPECT_TRUE(Bundleware::IsWebAddress(s.RemovalToolUrl)) << id;
        }
    }
    EXPECT_EQ(Row(L"segurazo").Services,
              (std::vector<std::wstring>{L"SAntivirusService", L"SegurazoService", L"SegurazoKD", L"SegurazoShell"}));
    EXPECT_EQ(Row(L"norton").Names, (std::vector<std::wstring>{L"Norton", L"NortonLifeLock", L"NortonInstaller"}));
}

TEST(BundlewareMatch, MatchesTriesTheNameThenThePublisher) {
    const auto& avast = Row(L"avast");
    EXPECT_TRUE(avast.Matches(L"Avast One", L""));
    EXPECT_TRUE(avast.Matches(L"Cleanup Premium", L"Avast Software s.r.o."));
    EXPECT_FALSE(avast.Matches(L"Cleanup Premium", L""));
    EXPECT_FALSE(avast.Matches(L"", L"Someone"));
    const auto& tencent = Row(L"tencent");  // no publisher pattern: by name only
    EXPECT_FALSE(tencent.PublisherPattern.has_value());
    EXPECT_FALSE(tencent.Matches(L"Manager", L"Tencent PC Manager"));
    EXPECT_TRUE(tencent.Matches(L"Tencent PC Manager", L""));
}

TEST(BundlewareMatch, OnlyPlainHttpsAddressesGoToTheBrowser) {
    const struct {
        const wchar_t* Address;
        bool Allowed;
    } cases[] = {
        {L"https://www.avast.com/uninstall-utility", true},
        {L"HTTPS://example.com", true},
        {L"https://support.example.com/kb?id=1&x=2#top", true},
        {L"http://www.avast.com/uninstall-utility", false},
        {L"file:///C:/Windows/System32/calc.exe", false},
        {L"C:\\Windows\\System32\\calc.exe", false},
        {L"https://", false},
        {L"https://.example.com", false},
        {L"https://user@example.com/", false},
        {L"https://example.com\" --args", false},
        {L"https://example.com/a b", false},
        {L"https://example.com/\\..\\x", false},
        {L"https://ex\u0430mple.com/", false},  // a Cyrillic letter in the host
        {L"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(Bundleware::IsWebAddress(c.Address), c.Allowed) << Text::ToUtf8(c.Address);
}

BundleHit Selected(std::wstring_view id) {
    BundleHit hit;
    hit.Signature = &Row(id);
    hit.Selected = true;
    return hit;
}

// The fragments that close the selected families' processes: each once, its letter case
// ignored, and none that also names the folder of a program that stays installed.
TEST(BundlewareProcesses, FragmentsThatNameAStayingProgramCloseNothing) {
    const BundleHit avast = Selected(L"avast"), totalav = Selected(L"totalav");
    const std::vector<std::wstring> avastMarkers{L"\\Avast Software\\"};
    EXPECT_EQ(Bundleware::ProcessFragments({avast, avast}, {}), avastMarkers);
    // Another Avast program stays installed: Avast's fragment closes nothing, TotalAV's still do,
    // whether the staying program's folder lies inside the fragment's or is named as it.
    for (const wchar_t* staying : {L"C:\\Program Files\\AVAST Software\\Browser", L"C:\\Program Files\\AVAST Software"}) {
        const auto fragments = Bundleware::ProcessFragments({avast, totalav}, {L"D:\\Tools", staying});
        EXPECT_EQ(fragments, Bundleware::ProcessFragments({totalav}, {})) << Text::ToUtf8(staying);
        EXPECT_FALSE(fragments.empty());
    }
    // A folder that merely starts like the fragment's name is another one.
    EXPECT_EQ(Bundleware::ProcessFragments({avast}, {L"C:\\Program Files\\Avast Software Tools"}), avastMarkers);
}

}  // namespace
}  // namespace Vantorel::Core
