// The families of commonly bundled software and how a program is tagged with one (built on
// every platform).
//
// The order decides the tag: the first family that matches a program is its family. A family
// that names particular products of a vendor comes before the vendor's catch-all row, or those
// products could never reach it: the driver updaters that antivirus vendors sell are PC
// optimizers, not part of the antivirus, so the optimizer row stands before "^Avast\b" and
// "^AVG\b". The vendors' own secure browsers are part of their antivirus families (the family
// names say so); the browser row names only the browsers that no vendor row takes.
#include "core/uninstall/Bundleware.h"

#include "core/support/Text.h"

#include <algorithm>

namespace Vantorel::Core {
namespace {

std::vector<BundleSignature> BuildSignatures() {
    using enum BundleCategory;
    std::vector<BundleSignature> table;
    table.reserve(23);
    auto add = [&](std::wstring id, std::wstring name, BundleCategory category, std::wstring_view namePattern,
                   std::wstring_view publisherPattern = {}) -> BundleSignature& {
        return table.emplace_back(std::move(id), std::move(name), category, namePattern, publisherPattern);
    };

    {
        auto& s = add(L"mcafee", L"McAfee (LiveSafe, Total Protection, WebAdvisor, Security Scan)", Antivirus,
                      LR"(^McAfee|WebAdvisor by McAfee)", LR"(^McAfee)");
        s.PathMarkers = {LR"(\McAfee\)", LR"(\McAfee Security Scan\)", LR"(\McAfee.com\)"};
        s.Folders = {LR"(%ProgramFiles%\McAfee)",
                     LR"(%ProgramFiles(x86)%\McAfee)",
                     LR"(%ProgramFiles%\Common Files\McAfee)",
                     LR"(%ProgramFiles(x86)%\Common Files\McAfee)",
                     LR"(%ProgramData%\McAfee)",
                     LR"(%ProgramFiles%\McAfee Security Scan)",
                     LR"(%ProgramFiles(x86)%\McAfee Security Scan)",
                     LR"(%ProgramFiles%\McAfee.com)",
                     LR"(%ProgramFiles(x86)%\McAfee.com)"};
        s.RegistryKeys = {LR"(HKLM\SOFTWARE\McAfee)", LR"(HKLM\SOFTWARE\WOW6432Node\McAfee)",
                          LR"(HKCU\Software\McAfee)", LR"(HKLM\SOFTWARE\McAfee.com)",
                          LR"(HKLM\SOFTWARE\WOW6432Node\McAfee.com)"};
        s.Names = {L"McAfee", L"McAfee.com"};
        s.RemovalToolUrl = L"https://www.mcafee.com/support/?articleId=TS101331";
    }
    {
        auto& s = add(L"norton", L"Norton (360, Security, Safe Web, Utilities)", Antivirus, LR"(^Norton\b)",
                      LR"(^NortonLifeLock)");
        s.PathMarkers = {LR"(\Norton\)",       LR"(\NortonLifeLock\)",           LR"(\Norton Security\)",
                         LR"(\Norton 360\)",   LR"(\Norton Internet Security\)", LR"(\NortonInstaller\)"};
        s.Folders = {LR"(%ProgramFiles%\Norton)",
                     LR"(%ProgramFiles(x86)%\Norton)",
                     LR"(%ProgramFiles%\NortonLifeLock)",
                     LR"(%ProgramFiles(x86)%\NortonLifeLock)",
                     LR"(%ProgramFiles%\Norton Security)",
                     LR"(%ProgramFiles(x86)%\Norton Security)",
                     LR"(%ProgramFiles%\Norton 360)",
                     LR"(%ProgramFiles(x86)%\Norton 360)",
                     LR"(%ProgramData%\Norton)",
                     LR"(%ProgramData%\NortonInstaller)",
                     LR"(%ProgramData%\NortonLifeLock)"};
        s.RegistryKeys = {LR"(HKLM\SOFTWARE\Norton)", LR"(HKLM\SOFTWARE\WOW6432Node\Norton)",
                          LR"(HKLM\SOFTWARE\NortonLifeLock)", LR"(HKLM\SOFTWARE\WOW6432Node\NortonLifeLock)",
                          LR"(HKCU\Software\Norton)"};
        s.Names = {L"Norton", L"NortonLifeLock", L"NortonInstaller"};
        s.RemovalToolUrl = L"https://support.norton.com/sp/en/us/home/current/solutions/kb20080710133834EN";
    }
    {
        // "Segurazo" is left out here: its own antivirus row takes it.
        auto& s = add(L"optimizers",
                      L"Bundled PC optimizers (PC Optimizer Pro, Advanced System Optimizer, PC Accelerate...)",
                      Optimizer,
                      LR"(^(PC Optimizer Pro|Advanced System Optimizer|Advanced System Protector|Advanced PC Cleaner|)"
                      LR"(PC Accelerate|OneSafe PC Cleaner|Speedy PC Pro|PC Speed Maximizer|SlimCleaner|Smart PC Fixer|)"
                      LR"(MyCleanPC|PC Cleaner Pro|PC Health Boost|Driver Support|DriverUpdate|Outbyte|PC Repair Kit|)"
                      LR"(Systweak|Mac Booster|)"
                      LR"(WinZip (System Utilities Suite|Registry Optimizer|Driver Updater|Malware Protector|PC Optimizer)|)"
                      LR"(Avast Driver Updater|AVG Driver Updater))",
                      LR"(^(Systweak|Outbyte|Slimware|PC Accelerate|OneSafe Software|Speedy|Smart PC Solutions))");
        s.PathMarkers = {LR"(\Systweak\)",      LR"(\Outbyte\)",          LR"(\Slimware Utilities\)",
                         LR"(\PC Accelerate\)", LR"(\OneSafe Software\)", LR"(\Driver Support\)"};
    }
    {
        auto& s = add(L"avast", L"Avast (Free Antivirus, One, Cleanup, Secure Browser, SecureLine)", Antivirus,
                      LR"(^Avast\b)", LR"(^Avast Software)");
        s.PathMarkers = {LR"(\Avast Software\)", LR"(\AVAST Software\)"};
        s.Folders = {LR"(%ProgramFiles%\Avast Software)", LR"(%ProgramFiles(x86)%\Avast Software)",
                     LR"(%ProgramData%\Avast Software)", LR"(%LocalAppData%\AVAST Software)"};
        s.RegistryKeys = {LR"(HKLM\SOFTWARE\Avast Software)", LR"(HKLM\SOFTWARE\WOW6432Node\Avast Software)",
                          LR"(HKCU\Software\Avast Software)", LR"(HKCU\Software\AVAST Software)"};
        s.Names = {L"Avast Software", L"AvastBrowser"};
        s.RemovalToolUrl = L"https://www.avast.com/uninstall-utility";
    }
    {
        auto& s = add(L"avg", L"AVG (AntiVirus Free, TuneUp, Secure Browser, Secure VPN)", Antivirus, LR"(^AVG\b)",
                      LR"(^AVG Technologies)");
        s.PathMarkers = {LR"(\AVG\)"};
        s.Folders = {LR"(%ProgramFiles%\AVG)", LR"(%ProgramFiles(x86)%\AVG)", LR"(%ProgramData%\AVG)",
                     LR"(%LocalAppData%\AVG)"};
        s.RegistryKeys = {LR"(HKLM\SOFTWARE\AVG)", LR"(HKLM\SOFTWARE\WOW6432Node\AVG)", LR"(HKCU\Software\AVG)"};
        s.Names = {L"AVG"};
        s.RemovalToolUrl = L"https://www.avg.com/uninstallation-tool";
    }
    {
        auto& s = add(L"avira", L"Avira (Security, Free Antivirus, Phantom VPN, Safe Shopping)", Antivirus,
                      LR"(^Avira\b)", LR"(^Avira)");
        s.PathMarkers = {LR"(\Avira\)"};
        s.Folders = {LR"(%ProgramFiles%\Avira)", LR"(%ProgramFiles(x86)%\Avira)", LR"(%ProgramData%\Avira)",
                     LR"(%LocalAppData%\Avira)"};
        s.RegistryKeys = {LR"(HKLM\SOFTWARE\Avira)", LR"(HKLM\SOFTWARE\WOW6432Node\Avira)",
                          LR"(HKCU\Software\Avira)"};
        s.Names = {L"Avira"};
        s.RemovalToolUrl = L"https://www.avira.com/en/support";
    }
    {
        auto& s = add(L"360", L"360 Total Security / 360 Safe", Antivirus,
                      L"^360\\s*(Total Security|Security|Safe|\u5B89\u5168)|360\u5B89\u5168\u536B\u58EB|360\u6740\u6BD2",
                      LR"(Qihu|360 Security Center)");
        s.PathMarkers = {LR"(\360\Total Security\)", LR"(\360TotalSecurity\)", LR"(\360\360Safe\)", LR"(\360Safe\)",
                         LR"(\360\360sd\)"};
        s.Folders = {LR"(%ProgramFiles%\360\Total Security)",
                     LR"(%ProgramFiles(x86)%\360\Total Security)",
                     LR"(%ProgramData%\360TotalSecurity)",
                     LR"(%ProgramData%\360safe)",
                     LR"(%ProgramFiles(x86)%\360\360Safe)",
                     LR"(%ProgramFiles(x86)%\360\360sd)",
                     LR"(%AppData%\360TotalSecurity)",
                     LR"(%AppData%\360safe)"};
        s.RegistryKeys = {LR"(HKLM\SOFTWARE\WOW6432Node\360TotalSecurity)", LR"(HKLM\SOFTWARE\360TotalSecurity)",
                          LR"(HKLM\SOFTWARE\WOW6432Node\360Safe)", LR"(HKCU\Software\360TotalSecurity)",
                          LR"(HKCU\Software\360safe)"};
        s.Names = {L"360TotalSecurity", L"360safe"};
    }
    {
        auto& s = add(L"tencent", L"Tencent PC Manager (QQPCMgr)", Antivirus,
                      L"Tencent PC Manager|QQ\\s*PC\\s*Mgr|\u817E\u8BAF\u7535\u8111\u7BA1\u5BB6|\u7535\u8111\u7BA1\u5BB6");
        s.PathMarkers = {LR"(\Tencent\QQPCMgr\)"};
        s.Folders = {LR"(%ProgramFiles(x86)%\Tencent\QQPCMgr)", LR"(%ProgramFiles%\Tencent\QQPCMgr)",
                     LR"(%ProgramData%\Tencent\QQPCMgr)"};
        s.Names = {L"QQPCMgr"};
    }
    {
        auto& s = add(L"baidu", L"Baidu Antivirus / Security / PC Faster / Browser", Antivirus,
                      L"^Baidu\\s*(Antivirus|Security|PC Faster|Browser|Spark)|\u767E\u5EA6\u6740\u6BD2|"
                      L"\u767E\u5EA6\u536B\u58EB|\u767E\u5EA6\u6D4F\u89C8\u5668");
        s.PathMarkers = {LR"(\Baidu Security\)", LR"(\baidu\BaiduAn\)", LR"(\baidu\BaiduSd\)", LR"(\Baidu\Browser\)"};
        s.Folders = {LR"(%ProgramFiles(x86)%\Baidu Security)", LR"(%ProgramFiles%\Baidu Security)",
                     LR"(%ProgramData%\Baidu\BaiduSd)", LR"(%ProgramData%\Baidu\BaiduAn)"};
        s.Names = {L"Baidu Security"};
    }
    {
        auto& s = add(L"kingsoft", L"Kingsoft Antivirus / Duba / PC Doctor", Antivirus,
                      L"Kingsoft\\s*(Antivirus|Internet Security|PC Doctor)|\u91D1\u5C71\u6BD2\u9738|\u6BD2\u9738");
        s.PathMarkers = {LR"(\kingsoft\kingsoft antivirus\)", LR"(\Kingsoft PC Doctor\)", LR"(\kingsoft\kav)"};
        s.Folders = {LR"(%ProgramFiles(x86)%\kingsoft\kingsoft antivirus)", LR"(%ProgramFiles(x86)%\Kingsoft PC Doctor)"};
    }
    {
        auto& s = add(L"segurazo", L"SAntivirus / Segurazo (bundled antivirus)", Antivirus, LR"(^SAntivirus|^Segurazo)",
                      LR"(^Segurazo|Digital Communications Inc)");
        s.PathMarkers = {LR"(\Segurazo\)", LR"(\SAntivirus\)"};
        s.Folders = {LR"(%ProgramFiles%\Segurazo)",   LR"(%ProgramFiles(x86)%\Segurazo)",
                     LR"(%ProgramFiles%\SAntivirus)", LR"(%ProgramFiles(x86)%\SAntivirus)",
                     LR"(%ProgramData%\Segurazo)",    LR"(%ProgramData%\SAntivirus)"};
        s.RegistryKeys = {LR"(HKLM\SOFTWARE\Segurazo)", LR"(HKLM\SOFTWARE\WOW6432Node\Segurazo)",
                          LR"(HKLM\SOFTWARE\SAntivirus)"};
        s.Services = {L"SAntivirusService", L"SegurazoService", L"SegurazoKD", L"SegurazoShell"};
        s.Names = {L"Segurazo", L"SAntivirus"};
    }
    {
        auto& s = add(L"bytefence", L"ByteFence Anti-Malware", Antivirus, LR"(^ByteFence)", LR"(^Byte Technologies)");
        s.PathMarkers = {LR"(\ByteFence\)"};
        s.Folders = {LR"(%ProgramFiles%\ByteFence)", LR"(%ProgramFiles(x86)%\ByteFence)", LR"(%ProgramData%\ByteFence)"};
        s.RegistryKeys = {LR"(HKLM\SOFTWARE\ByteFence)", LR"(HKLM\SOFTWARE\WOW6432Node\ByteFence)"};
        s.Names = {L"ByteFence"};
    }
    {
        auto& s = add(L"totalav", L"TotalAV / Total Security (trial)", Antivirus, LR"(^Total\s?AV\b|^TotalAV)",
                      LR"(^TotalAV)");
        s.PathMarkers = {LR"(\TotalAV\)"};
        s.Folders = {LR"(%ProgramFiles%\TotalAV)", LR"(%ProgramFiles(x86)%\TotalAV)", LR"(%ProgramData%\TotalAV)"};
        s.Names = {L"TotalAV"};
    }
    {
        auto& s = add(L"maxsecure", L"Max Secure / ShieldApps / PC Protect", Antivirus,
                      LR"(^Max Secure|^Cyber Privacy Suite|^ShieldApps|^PC Protect|^Shield Antivirus)",
                      LR"(^ShieldApps|^Max Secure)");
        s.PathMarkers = {LR"(\ShieldApps\)", LR"(\Max Secure\)"};
    }
    {
        auto& s = add(L"reimage", L"Reimage / Restoro / Fortect repair tools", Optimizer, LR"(^Reimage|^Restoro|^Fortect)",
                      LR"(^Reimage|^Restoro|^Fortect)");
        s.PathMarkers = {LR"(\Reimage\)", LR"(\Restoro\)", LR"(\Fortect\)"};
        s.Folders = {LR"(%ProgramFiles%\Reimage)",      LR"(%ProgramFiles%\Restoro)",      LR"(%ProgramFiles%\Fortect)",
                     LR"(%ProgramFiles(x86)%\Reimage)", LR"(%ProgramFiles(x86)%\Restoro)", LR"(%ProgramFiles(x86)%\Fortect)"};
        s.Names = {L"Reimage", L"Restoro", L"Fortect"};
    }
    {
        auto& s = add(L"iobit", L"IObit suite (Advanced SystemCare, Driver Booster, Malware Fighter...)", Optimizer,
                      LR"(^(Advanced SystemCare|IObit|Driver Booster|Smart Defrag|Smart Game Booster|Protected Folder))",
                      LR"(^IObit)");
        s.LegitButBundled = true;
        s.PathMarkers = {LR"(\IObit\)"};
        s.Folders = {LR"(%ProgramFiles%\IObit)", LR"(%ProgramFiles(x86)%\IObit)", LR"(%ProgramData%\IObit)",
                     LR"(%AppData%\IObit)", LR"(%LocalAppData%\IObit)"};
        s.RegistryKeys = {LR"(HKLM\SOFTWARE\IObit)", LR"(HKLM\SOFTWARE\WOW6432Node\IObit)", LR"(HKCU\Software\IObit)"};
        s.Names = {L"IObit"};
    }
    {
        auto& s = add(L"webcompanion", L"Web Companion (Lavasoft / Adaware)", Adware, LR"(Web Companion)",
                      LR"(^Lavasoft)");
        s.PathMarkers = {LR"(\Lavasoft\Web Companion\)", LR"(\Adaware\Web Companion\)"};
        s.Folders = {LR"(%ProgramFiles%\Lavasoft\Web Companion)", LR"(%ProgramFiles(x86)%\Lavasoft\Web Companion)",
                     LR"(%ProgramFiles(x86)%\Adaware\Web Companion)", LR"(%ProgramData%\Lavasoft\Web Companion)"};
        s.Names = {L"Web Companion", L"WebCompanion"};
    }
    {
        auto& s = add(L"toolbars", L"Search hijackers & toolbars (Ask, Conduit, Search Protect, Babylon, MyWebSearch...)",
                      Adware,
                      LR"(Ask Toolbar|Ask\.com|Conduit|Search Protect|Babylon( Toolbar)?$|Babylon Chrome|MyWebSearch|)"
                      LR"(Mindspark|Delta (Toolbar|Chrome)|SweetIM|Funmoods|Snap\.do|ReSoft|Iminent|Yahoo! Toolbar|)"
                      LR"(Shopping Helper|Hola Better Internet|Search Manager|SearchApp by Ask|Safer-Networking)",
                      LR"(^(APN|Ask\.com|Conduit|Mindspark|Babylon|ClientConnect|Iminent|Visicom Media))");
        s.PathMarkers = {LR"(\Conduit\)",   LR"(\SearchProtect\)", LR"(\Babylon\)", LR"(\MyWebSearch\)",
                         LR"(\Mindspark\)", LR"(\APN\)",           LR"(\Iminent\)", LR"(\Ask.com\)"};
        s.Folders = {LR"(%ProgramFiles(x86)%\Conduit)",     LR"(%ProgramFiles(x86)%\SearchProtect)",
                     LR"(%ProgramFiles(x86)%\Babylon)",     LR"(%ProgramFiles(x86)%\MyWebSearch)",
                     LR"(%ProgramData%\Conduit)",           LR"(%ProgramData%\SearchProtect)",
                     LR"(%AppData%\Babylon)",               LR"(%LocalAppData%\Conduit)",
                     LR"(%ProgramFiles(x86)%\Ask.com)"};
    }
    {
        auto& s = add(L"wave", L"Wave Browser (bundled browser)", Browser, LR"(^Wave Browser|^WaveBrowser)",
                      LR"(^Wavesor)");
        s.PathMarkers = {LR"(\WaveBrowser\)", LR"(\Wavesor\)"};
        s.Folders = {LR"(%LocalAppData%\WaveBrowser)", LR"(%ProgramFiles%\WaveBrowser)",
                     LR"(%ProgramFiles(x86)%\WaveBrowser)", LR"(%LocalAppData%\Wavesor)"};
        s.RegistryKeys = {LR"(HKCU\Software\WaveBrowser)", LR"(HKCU\Software\Wavesor)"};
        s.Names = {L"WaveBrowser", L"Wavesor"};
    }
    {
        auto& s = add(L"onelaunch", L"OneLaunch (bundled launcher)", Browser, LR"(^OneLaunch)", LR"(^OneLaunch)");
        s.PathMarkers = {LR"(\OneLaunch\)"};
        s.Folders = {LR"(%LocalAppData%\OneLaunch)", LR"(%ProgramFiles%\OneLaunch)", LR"(%ProgramFiles(x86)%\OneLaunch)"};
        s.RegistryKeys = {LR"(HKCU\Software\OneLaunch)"};
        s.Names = {L"OneLaunch"};
    }
    {
        auto& s = add(L"shift", L"Shift / PC App Store / Amigo / Sputnik (bundled apps)", Browser,
                      LR"(^Shift Browser|^PC App Store|^Amigo\b|^Sputnik\b|^Mail\.Ru (Updater|Agent))",
                      LR"(^(Redcore|Fast Corporate|Mail\.Ru))");
        s.PathMarkers = {LR"(\PC App Store\)", LR"(\Amigo\)", LR"(\Sputnik\)", LR"(\Mail.Ru\)"};
    }
    {
        auto& s = add(L"coccoc", L"C\u1ED1c C\u1ED1c (bundled browser)", Browser, L"^C(\u1ED1|o)c\\s?C(\u1ED1|o)c",
                      LR"(^COC COC)");
        s.LegitButBundled = true;
        s.PathMarkers = {LR"(\CocCoc\)"};
        s.Folders = {LR"(%ProgramFiles%\CocCoc)", LR"(%ProgramFiles(x86)%\CocCoc)", LR"(%LocalAppData%\CocCoc)"};
        s.RegistryKeys = {LR"(HKLM\SOFTWARE\CocCoc)", LR"(HKLM\SOFTWARE\WOW6432Node\CocCoc)", LR"(HKCU\Software\CocCoc)"};
        s.Names = {L"CocCoc"};
    }
    {
        auto& s = add(L"ccleanerbrowser", L"CCleaner Browser / Avast-AVG bundled browsers", Browser,
                      LR"(^CCleaner Browser|^Opera.*\(bundled\))");
        s.PathMarkers = {LR"(\CCleaner Browser\)", LR"(\AVG\Browser\)", LR"(\AVAST Software\Browser\)",
                         LR"(\Norton\Browser\)"};
        s.Folders = {LR"(%ProgramFiles%\CCleaner Browser)", LR"(%ProgramFiles(x86)%\CCleaner Browser)",
                     LR"(%LocalAppData%\CCleaner Browser)"};
    }
    return table;
}

}  // namespace

const std::vector<BundleSignature>& Bundleware::Signatures() {
    static const std::vector<BundleSignature> table = BuildSignatures();
    return table;
}

const BundleSignature* Bundleware::Match(std::wstring_view displayName, std::wstring_view publisher) {
    for (const auto& signature : Signatures())
        if (signature.Matches(displayName, publisher)) return &signature;
    return nullptr;
}

std::vector<std::wstring> Bundleware::ProcessFragments(const std::vector<BundleHit>& selected,
                                                       const std::vector<std::wstring>& stayingFolders) {
    std::vector<std::wstring> fragments;
    for (const auto& hit : selected) {
        for (const auto& marker : hit.Signature->PathMarkers) {
            if (Text::IsBlank(marker)) continue;  // would match every process
            // With its closing backslash: a program kept in a folder named as the fragment
            // ("...\Avast Software") names it too.
            const bool namesStaying = std::any_of(stayingFolders.begin(), stayingFolders.end(),
                                                  [&](const std::wstring& folder) { return Text::IContains(folder + L"\\", marker); });
            const bool seen = std::any_of(fragments.begin(), fragments.end(),
                                          [&](const std::wstring& fragment) { return Text::IEquals(fragment, marker); });
            if (!namesStaying && !seen) fragments.push_back(marker);
        }
    }
    return fragments;
}

bool Bundleware::IsWebAddress(std::wstring_view address) {
    constexpr std::wstring_view scheme = L"https://";
    if (!Text::IStartsWith(address, scheme) || address.size() > 2048) return false;
    const std::wstring_view rest = address.substr(scheme.size());
    const size_t hostEnd = rest.find_first_of(L"/?#");
    const std::wstring_view host = rest.substr(0, hostEnd);
    if (host.empty() || host.front() == L'.' || host.back() == L'.') return false;
    for (const wchar_t c : host)
        if (!((c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'.' ||
              c == L'-'))
            return false;
    // No blank, quote or control character that a shell or browser could split the address at.
    for (const wchar_t c : rest)
        if (c <= L' ' || c == L'"' || c == L'\'' || c == L'<' || c == L'>' || c == L'\\' || c == L'^' || c == L'`' ||
            c == L'|' || c == 0x7F)
            return false;
    return true;
}

}  // namespace Vantorel::Core
