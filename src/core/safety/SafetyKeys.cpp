// The registry half of the safety rules: key tables judged on machine-relative key texts.
#include "core/safety/SafetyRules.h"

#include "core/support/Text.h"

#include <algorithm>
#include <array>
#include <unordered_set>

namespace Vantorel::Core::SafetyRules {
namespace {

constexpr std::array<std::wstring_view, 20> ContainerKeys{
    L"SOFTWARE", L"SOFTWARE\\WOW6432Node", L"SOFTWARE\\Classes", L"SOFTWARE\\Classes\\CLSID",
    L"SOFTWARE\\Classes\\WOW6432Node", L"SOFTWARE\\Classes\\WOW6432Node\\CLSID", L"SOFTWARE\\WOW6432Node\\Classes",
    L"SOFTWARE\\WOW6432Node\\Classes\\CLSID", L"SOFTWARE\\Classes\\Applications", L"SOFTWARE\\Classes\\Installer",
    L"SOFTWARE\\Classes\\Installer\\Products", L"SOFTWARE\\Classes\\Installer\\Features",
    L"SOFTWARE\\Classes\\Installer\\UpgradeCodes", L"SOFTWARE\\Classes\\Installer\\Components",
    L"SOFTWARE\\Classes\\TypeLib", L"SOFTWARE\\Classes\\Interface", L"SOFTWARE\\Classes\\AppID", L"SYSTEM",
    L"SYSTEM\\CurrentControlSet", L"SYSTEM\\CurrentControlSet\\Services"};

constexpr std::array<std::wstring_view, 36> ProtectedKeys{
    L"SOFTWARE\\Microsoft", L"SOFTWARE\\WOW6432Node\\Microsoft", L"SOFTWARE\\Policies",
    L"SOFTWARE\\WOW6432Node\\Policies", L"SOFTWARE\\Clients", L"SOFTWARE\\WOW6432Node\\Clients",
    L"SOFTWARE\\RegisteredApplications", L"SOFTWARE\\WOW6432Node\\RegisteredApplications",
    L"SOFTWARE\\Classes\\Local Settings", L"SOFTWARE\\Classes\\*", L"SOFTWARE\\Classes\\AllFilesystemObjects",
    L"SOFTWARE\\Classes\\Directory", L"SOFTWARE\\Classes\\Drive", L"SOFTWARE\\Classes\\Folder",
    L"SOFTWARE\\Classes\\exefile", L"SOFTWARE\\Classes\\lnkfile", L"SOFTWARE\\Classes\\batfile",
    L"SOFTWARE\\Classes\\cmdfile", L"SOFTWARE\\Classes\\comfile", L"SOFTWARE\\Classes\\Msi.Package",
    L"SOFTWARE\\Classes\\SystemFileAssociations", L"SOFTWARE\\Classes\\DesktopBackground",
    L"SOFTWARE\\Classes\\Network", L"SOFTWARE\\Intel", L"SOFTWARE\\WOW6432Node\\Intel", L"SOFTWARE\\ODBC",
    L"SOFTWARE\\WOW6432Node\\ODBC", L"SOFTWARE\\Windows", L"SOFTWARE\\Partner", L"SOFTWARE\\OEM",
    L"SOFTWARE\\DefaultUserEnvironment", L"SYSTEM", L"SAM", L"SECURITY", L"HARDWARE", L"BCD00000000"};

constexpr std::array<std::wstring_view, 18> AllowedUnderProtected{
    L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall",
    L"SOFTWARE\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall",
    L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths",
    L"SOFTWARE\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\App Paths",
    L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Installer\\UserData\\<any>\\Products",
    L"SOFTWARE\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\Installer\\UserData\\<any>\\Products",
    L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Browser Helper Objects",
    L"SOFTWARE\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Browser Helper Objects",
    L"SOFTWARE\\Microsoft\\Installer\\Products",
    L"SOFTWARE\\Microsoft\\Installer\\Features",
    L"SOFTWARE\\Microsoft\\Tracing",
    L"SOFTWARE\\WOW6432Node\\Microsoft\\Tracing",
    L"SOFTWARE\\Microsoft\\Internet Explorer\\Extensions",
    L"SOFTWARE\\Microsoft\\Internet Explorer\\Toolbar",
    L"SOFTWARE\\Microsoft\\Internet Explorer\\SearchScopes",
    L"SYSTEM\\CurrentControlSet\\Services",
    L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\ShellIconOverlayIdentifiers",
    L"SOFTWARE\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\Explorer\\ShellIconOverlayIdentifiers"};

constexpr std::array<std::wstring_view, 8> ShellClasses{
    L"*", L"AllFilesystemObjects", L"Directory", L"Directory\\Background", L"Folder", L"Drive", L"lnkfile", L"exefile"};
constexpr std::array<std::wstring_view, 5> ShellexHandlerTypes{
    L"ContextMenuHandlers", L"DragDropHandlers", L"PropertySheetHandlers", L"CopyHookHandlers", L"IconOverlayHandlers"};

constexpr std::array<std::wstring_view, 18> SharedValueContainers{
    L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run",
    L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\RunOnce",
    L"SOFTWARE\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\Run",
    L"SOFTWARE\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\RunOnce",
    L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\Run",
    L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\Run32",
    L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs",
    L"SOFTWARE\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs",
    L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Installer\\Folders",
    L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\AppCompatFlags\\Compatibility Assistant\\Store",
    L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\AppCompatFlags\\Layers",
    L"SOFTWARE\\Classes\\Local Settings\\Software\\Microsoft\\Windows\\Shell\\MuiCache",
    L"SOFTWARE\\Classes\\Installer\\UpgradeCodes\\<any>",
    L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Installer\\UpgradeCodes\\<any>",
    L"SOFTWARE\\Microsoft\\Installer\\UpgradeCodes\\<any>",
    L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Shell Extensions\\Approved",
    L"SOFTWARE\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\Shell Extensions\\Approved",
    L"SYSTEM\\CurrentControlSet\\Services\\SharedAccess\\Parameters\\FirewallPolicy\\FirewallRules"};

const std::unordered_set<std::wstring_view, Text::IHasher, Text::IEqual>& CriticalServices() {
    static const std::unordered_set<std::wstring_view, Text::IHasher, Text::IEqual> names{
        L"WinDefend", L"WdFilter", L"WdBoot", L"WdNisDrv", L"WdNisSvc", L"Sense", L"SecurityHealthService",
        L"mpssvc", L"BFE", L"Tcpip", L"NetBT", L"AFD", L"Ntfs", L"disk", L"volmgr", L"partmgr", L"storahci",
        L"stornvme", L"msisadrv", L"pci", L"acpi", L"EventLog", L"RpcSs", L"DcomLaunch", L"LSM", L"Winmgmt",
        L"TrustedInstaller", L"msiserver", L"Schedule", L"ProfSvc", L"Power", L"wuauserv", L"BITS", L"CryptSvc",
        L"Dhcp", L"Dnscache", L"nsi", L"PlugPlay", L"SamSs", L"gpsvc", L"Themes", L"AudioSrv", L"FltMgr", L"CLFS",
        L"CNG", L"KSecDD", L"KSecPkg", L"mountmgr", L"volsnap", L"spaceport", L"iorate", L"Wof", L"FileInfo",
        L"WFPLWFS",
        // Windows does not boot, or no user can sign in, without these either.
        L"RpcEptMapper", L"BrokerInfrastructure", L"CoreMessagingRegistrar", L"SystemEventsBroker", L"UserManager",
        L"StateRepository", L"Wdf01000", L"volmgrx", L"fvevol", L"rdyboost", L"Mup", L"NDIS", L"Fs_Rec", L"pcw",
        L"vdrvroot", L"acpiex", L"msrpc", L"hwpolicy", L"EhStorClass", L"mssmbios", L"nsiproxy", L"CimFS",
        L"Appinfo"};
    return names;
}

std::vector<std::wstring_view> Segments(std::wstring_view text) {
    std::vector<std::wstring_view> parts;
    size_t start = 0;
    while (true) {
        const size_t slash = text.find(L'\\', start);
        parts.push_back(text.substr(start, slash == std::wstring_view::npos ? std::wstring_view::npos : slash - start));
        if (slash == std::wstring_view::npos) break;
        start = slash + 1;
    }
    return parts;
}

std::wstring WithoutAny(std::wstring_view pattern) { return Text::ReplaceAll(pattern, L"\\<any>", L""); }

std::optional<std::wstring> CheckService(const std::vector<std::wstring_view>& segments, std::wstring_view allowed) {
    if (!allowed.starts_with(L"SYSTEM\\")) return std::nullopt;
    // A service goes only as its whole key, never one of its subkeys.
    if (segments.size() > 4) return L"service subkey";
    if (segments.size() == 4 && IsCriticalService(segments[3])) return L"critical Windows service";
    return std::nullopt;
}

}  // namespace

std::wstring CollapseKeyPath(std::wstring_view path) {
    std::wstring out;
    out.reserve(path.size());
    for (wchar_t c : path) {
        if (c == L'\\' && (out.empty() || out.back() == L'\\')) continue;
        out.push_back(c);
    }
    while (!out.empty() && out.back() == L'\\') out.pop_back();
    return out;
}

std::wstring Relative(bool usersHive, std::wstring_view path) {
    if (!usersHive) return std::wstring(path);
    const size_t slash = path.find(L'\\');
    const std::wstring_view hive = path.substr(0, slash);
    const std::wstring_view rest = slash == std::wstring_view::npos ? std::wstring_view() : path.substr(slash + 1);
    if (hive.size() >= 8 && Text::IEndsWith(hive, L"_Classes"))
        return rest.empty() ? std::wstring(L"SOFTWARE\\Classes") : L"SOFTWARE\\Classes\\" + std::wstring(rest);
    if (rest.size() >= 8 && Text::IStartsWith(rest, L"Software")) return L"SOFTWARE" + std::wstring(rest.substr(8));
    if (rest.empty()) return {};
    return L"USER\\" + std::wstring(rest);
}

bool Match(std::wstring_view text, std::wstring_view pattern) {
    const auto t = Segments(text), p = Segments(pattern);
    if (t.size() < p.size()) return false;
    for (size_t i = 0; i < p.size(); ++i) {
        if (p[i] != L"<any>" && !Text::IEquals(p[i], t[i])) return false;
    }
    return true;
}

bool EqualsPattern(std::wstring_view text, std::wstring_view pattern) {
    return Segments(text).size() == Segments(pattern).size() && Match(text, pattern);
}

bool IsShellHandlerKey(std::wstring_view relative) {
    for (auto shellClass : ShellClasses) {
        for (auto type : ShellexHandlerTypes) {
            const std::wstring prefix =
                L"SOFTWARE\\Classes\\" + std::wstring(shellClass) + L"\\shellex\\" + std::wstring(type) + L"\\";
            if (relative.size() > prefix.size() && Text::IStartsWith(relative, prefix) &&
                relative.find(L'\\', prefix.size()) == std::wstring_view::npos)
                return true;
        }
    }
    return false;
}

std::optional<std::wstring> CheckRelativeKey(std::wstring_view relative) {
    if (relative.empty()) return L"hive root";
    if (relative == L"USER" || relative.starts_with(L"USER\\")) return L"user hive outside Software";
    const auto segments = Segments(relative);
    if (segments.size() < 2) return L"top-level key";
    if (IsShellHandlerKey(relative)) return std::nullopt;
    for (auto key : ContainerKeys) {
        if (Match(key, relative)) return L"container key (" + std::wstring(key) + L")";
    }
    for (auto pattern : SharedValueContainers) {
        if (Match(WithoutAny(pattern), relative)) return L"shared value container";
    }
    const auto guarded = std::find_if(ProtectedKeys.begin(), ProtectedKeys.end(),
                                      [&](std::wstring_view key) { return Match(relative, key); });
    if (guarded != ProtectedKeys.end()) {
        for (auto allowed : AllowedUnderProtected) {
            if (Match(relative, allowed) && Segments(allowed).size() < segments.size())
                return CheckService(segments, allowed);
        }
        return L"protected system key (" + std::wstring(*guarded) + L")";
    }
    // A shared container named by a pattern (an upgrade-code key is one "<any>" below its
    // parent) is itself refused, outside the protected keys too: only its values go, one by one.
    for (auto pattern : SharedValueContainers) {
        if (EqualsPattern(relative, pattern)) return L"shared value container";
    }
    if (segments.size() == 3 && Match(relative, L"SOFTWARE\\Classes") && segments[2].starts_with(L"."))
        return L"file extension key (shared)";
    return std::nullopt;
}

std::optional<std::wstring> CheckRelativeValue(std::wstring_view relative, std::wstring_view valueName) {
    if (valueName.empty()) return L"default value";
    for (auto pattern : SharedValueContainers) {
        if (EqualsPattern(relative, pattern)) return std::nullopt;
    }
    return CheckRelativeKey(relative);
}

bool IsCriticalService(std::wstring_view serviceName) { return CriticalServices().contains(serviceName); }

std::optional<std::wstring_view> ServiceKeyName(std::wstring_view relative) {
    constexpr std::wstring_view services = L"SYSTEM\\CurrentControlSet\\Services\\";
    if (relative.size() <= services.size() || !Text::IStartsWith(relative, services)) return std::nullopt;
    const std::wstring_view name = relative.substr(services.size());
    if (name.find(L'\\') != std::wstring_view::npos) return std::nullopt;
    return name;
}

}  // namespace Vantorel::Core::SafetyRules
