// The registry areas of a scan run: software roots, services, path-bearing values, App Paths,
// COM classes, ProgIDs and file types, and Explorer extensions.
#include "core/uninstall/ScanSources.h"

#include "core/base/PathUtil.h"
#include "core/registry/Reg.h"
#include "core/safety/Safety.h"
#include "core/support/Cancel.h"
#include "core/support/Text.h"
#include "core/uninstall/CommandTargets.h"
#include "core/uninstall/Leftover.h"
#include "core/uninstall/ScanRegistry.h"

#include <unordered_set>

namespace Vantorel::Core {
namespace {

const RegLoc kServices(RegHive::LocalMachine, L"SYSTEM\\CurrentControlSet\\Services");

RegLoc Machine(std::wstring_view path) { return RegLoc(RegHive::LocalMachine, path); }
RegLoc User(const std::wstring& sid, std::wstring_view path) { return RegLoc(RegHive::Users, sid + std::wstring(path)); }

// Calls visit(name, open subkey) for each subkey of an open key that opens and that skip does
// not rule out by its name, testing for a stop before each one.
template <class Skip, class Visit>
void EachSubKey(HKEY parent, const std::stop_token& token, Skip skip, Visit visit) {
    for (const auto& name : Reg::SubKeys(parent)) {
        ThrowIfStopped(token);
        if (skip(name)) continue;
        if (const UniqueKey key = ScanRegistry::OpenSub(parent, name)) visit(name, key.get());
    }
}

template <class Visit>
void EachSubKey(HKEY parent, const std::stop_token& token, Visit visit) {
    EachSubKey(parent, token, [](const std::wstring&) { return false; }, visit);
}

std::wstring ServerOf(HKEY clsidKey) {
    for (const wchar_t* server : {L"InprocServer32", L"LocalServer32", L"InprocHandler32"}) {
        if (const auto text = ScanRegistry::SubKeyDefault(clsidKey, server)) return CommandTargets::ProgramOf(*text);
    }
    return {};
}

// Class keys that are never a program's own: extensions are shared by every program that
// opens the type, and the rest are Windows' own tables.
bool IsSkippedClassName(std::wstring_view name) {
    if (name.starts_with(L'.')) return true;
    for (const wchar_t* skipped : {L"CLSID", L"Interface", L"TypeLib", L"Installer", L"WOW6432Node"})
        if (Text::IEquals(name, skipped)) return true;
    return false;
}

// Whether a key is one read before under another name: under Wine the 32-bit view's App Paths,
// for one, is a registry link to the 64-bit one, and its entries would be listed twice.
class ReachedKeys {
public:
    bool Repeats(HKEY key) {
        const auto real = Reg::Reached(key);
        return real && !seen_.insert(*real).second;
    }

private:
    std::unordered_set<RegLoc> seen_;
};

ClassRecord ReadClass(HKEY classKey, const RegLoc& location, const std::wstring& name, bool isApplication) {
    ClassRecord record{location, name, {}, {}, isApplication};
    if (const auto command = ScanRegistry::SubKeyDefault(classKey, L"shell\\open\\command"))
        record.Command = CommandTargets::ProgramOf(*command);
    if (const auto icon = ScanRegistry::SubKeyDefault(classKey, L"DefaultIcon"))
        record.Icon = CommandTargets::ProgramOf(*icon);
    return record;
}

}  // namespace

const std::vector<std::wstring>& ScanSources::UserSids() {
    if (!sids_) sids_ = Reg::LoadedUserSids();
    return *sids_;
}

const std::vector<KeyRoot>& ScanSources::SoftwareRoots() {
    if (softwareRoots_) return *softwareRoots_;
    std::vector<KeyRoot> roots{{Machine(L"SOFTWARE"), {}, {}}, {Machine(L"SOFTWARE\\WOW6432Node"), {}, {}}};
    for (const auto& sid : UserSids()) {
        const std::wstring owner = Text::ToUpper(sid);
        roots.push_back({User(sid, L"\\Software"), {}, owner});
        roots.push_back({User(sid, L"\\Software\\WOW6432Node"), {}, owner});
    }
    for (auto& root : roots) {
        ThrowIfStopped(token_);
        root.SubKeys = Reg::SubKeys(root.Location);
    }
    softwareRoots_ = std::move(roots);
    return *softwareRoots_;
}

const std::vector<ServiceRecord>& ScanSources::Services() {
    if (services_) return *services_;
    std::vector<ServiceRecord> services;
    if (const UniqueKey root = kServices.Open(false)) {
        // Windows' own core services are never looked at, whatever they point to.
        const auto critical = [](const std::wstring& name) { return Safety::IsCriticalService(name); };
        EachSubKey(root.get(), token_, critical, [&](const std::wstring& name, HKEY key) {
            ServiceRecord record{name, {}, {}, {}, 0};
            // The image path and the DLL are texts as written, either string kind.
            record.ImagePath = ScanRegistry::String(key, L"ImagePath").value_or(L"");
            if (const UniqueKey parameters = ScanRegistry::OpenSub(key, L"Parameters"))
                record.ServiceDll = ScanRegistry::String(parameters.get(), L"ServiceDll").value_or(L"");
            record.Program = CommandTargets::ProgramOf(PathUtil::FromNtPath(record.ImagePath));
            DWORD type = 0, size = sizeof type, valueType = 0;
            if (::RegQueryValueExW(key, L"Type", nullptr, &valueType, reinterpret_cast<BYTE*>(&type), &size) ==
                    ERROR_SUCCESS &&
                valueType == REG_DWORD && size == sizeof type)
                record.Type = type;
            services.push_back(std::move(record));
        });
    }
    services_ = std::move(services);
    return *services_;
}

void ScanSources::ReadPathValues() {
    struct Source {
        RegLoc Key;
        bool TestsName;
        const wchar_t* Reason;
    };
    constexpr std::wstring_view run = L"\\Software\\Microsoft\\Windows\\CurrentVersion\\Run";
    std::vector<Source> sources{
        {Machine(L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run"), false, LeftoverReason::StartupEntry},
        {Machine(L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\RunOnce"), false, LeftoverReason::StartupEntry},
        {Machine(L"SOFTWARE\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\Run"), false, LeftoverReason::StartupEntry},
        {Machine(L"SOFTWARE\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\RunOnce"), false,
         LeftoverReason::StartupEntry}};
    for (const auto& sid : UserSids()) {
        sources.push_back({User(sid, run), false, LeftoverReason::StartupEntry});
        sources.push_back({User(sid, std::wstring(run) + L"Once"), false, LeftoverReason::StartupEntry});
        sources.push_back({User(sid, L"_Classes\\Local Settings\\Software\\Microsoft\\Windows\\Shell\\MuiCache"), true,
                           LeftoverReason::NameCache});
        sources.push_back(
            {User(sid, L"\\Software\\Microsoft\\Windows NT\\CurrentVersion\\AppCompatFlags\\Compatibility Assistant\\Store"),
             true, LeftoverReason::CompatibilityRecord});
        sources.push_back({User(sid, L"\\Software\\Microsoft\\Windows NT\\CurrentVersion\\AppCompatFlags\\Layers"), true,
                           LeftoverReason::CompatibilitySetting});
    }
    sources.push_back({Machine(L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\AppCompatFlags\\Layers"), true,
                       LeftoverReason::CompatibilitySetting});
    sources.push_back({Machine(L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs"), true,
                       LeftoverReason::SharedDllCounter});
    sources.push_back({Machine(L"SOFTWARE\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs"), true,
                       LeftoverReason::SharedDllCounter});
    sources.push_back({Machine(L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Installer\\Folders"), true,
                       LeftoverReason::InstallerFolderRecord});
    const RegLoc firewall =
        Machine(L"SYSTEM\\CurrentControlSet\\Services\\SharedAccess\\Parameters\\FirewallPolicy\\FirewallRules");
    sources.push_back({firewall, false, LeftoverReason::FirewallRule});

    std::vector<PathValueRecord> values;
    ReachedKeys read;
    for (const auto& source : sources) {
        const UniqueKey key = source.Key.Open(false);
        if (!key || read.Repeats(key.get())) continue;
        const bool isFirewall = source.Key == firewall;
        ScanRegistry::ForEachValue(key.get(), [&](const std::wstring& name, const std::optional<std::wstring>& text) {
            ThrowIfStopped(token_);
            std::wstring tested;
            if (source.TestsName) tested = name;
            // A startup command or a rule counts by the program it starts, not by its arguments.
            else if (text) tested = isFirewall ? CommandTargets::FirewallApp(*text) : CommandTargets::ProgramOf(*text);
            if (!tested.empty()) values.push_back({source.Key, name, std::move(tested), source.Reason});
            return true;
        });
    }
    pathValues_ = std::move(values);
}

const std::vector<PathValueRecord>& ScanSources::PathValues() {
    if (!pathValues_) ReadPathValues();
    return *pathValues_;
}

const std::vector<AppPathRecord>& ScanSources::AppPaths() {
    if (appPaths_) return *appPaths_;
    std::vector<RegLoc> roots{Machine(L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths"),
                              Machine(L"SOFTWARE\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\App Paths")};
    for (const auto& sid : UserSids()) roots.push_back(User(sid, L"\\Software\\Microsoft\\Windows\\CurrentVersion\\App Paths"));
    std::vector<AppPathRecord> records;
    ReachedKeys read;
    for (const auto& root : roots) {
        const UniqueKey rootKey = root.Open(false);
        if (!rootKey || read.Repeats(rootKey.get())) continue;
        EachSubKey(rootKey.get(), token_, [&](const std::wstring& name, HKEY key) {
            records.push_back({root.Child(name), CommandTargets::ProgramOf(ScanRegistry::String(key, L"").value_or(L"")),
                               ScanRegistry::String(key, L"Path").value_or(L"")});
        });
    }
    appPaths_ = std::move(records);
    return *appPaths_;
}

const std::vector<RegLoc>& ScanSources::ClassRoots() {
    if (classRoots_) return *classRoots_;
    std::vector<RegLoc> roots{Machine(L"SOFTWARE\\Classes"), Machine(L"SOFTWARE\\WOW6432Node\\Classes")};
    for (const auto& sid : UserSids()) roots.emplace_back(RegHive::Users, sid + L"_Classes");
    ReachedKeys read;
    std::erase_if(roots, [&](const RegLoc& root) {
        const UniqueKey key = root.Open(false);
        return key && read.Repeats(key.get());
    });
    classRoots_ = std::move(roots);
    return *classRoots_;
}

const std::vector<ClsidRecord>& ScanSources::Clsids() {
    if (clsids_) return *clsids_;
    std::vector<ClsidRecord> records;
    for (const auto& root : ClassRoots()) {
        const RegLoc clsidRoot = root.Child(L"CLSID");
        const UniqueKey rootKey = clsidRoot.Open(false);
        if (!rootKey) continue;
        EachSubKey(rootKey.get(), token_, [&](const std::wstring& name, HKEY key) {
            std::wstring server = ServerOf(key);
            if (!server.empty()) records.push_back({clsidRoot.Child(name), name, std::move(server)});
        });
    }
    clsids_ = std::move(records);
    return *clsids_;
}

void ScanSources::ReadClasses(const RegLoc& root, HKEY rootKey) {
    auto keep = [&](ClassRecord record) {
        if (!record.Command.empty() || !record.Icon.empty()) classes_->push_back(std::move(record));
    };
    EachSubKey(rootKey, token_, IsSkippedClassName, [&](const std::wstring& name, HKEY key) {
        if (!Text::IEquals(name, L"Applications")) {
            keep(ReadClass(key, root.Child(name), name, false));
            return;
        }
        const RegLoc applications = root.Child(name);
        EachSubKey(key, token_, [&](const std::wstring& application, HKEY app) {
            keep(ReadClass(app, applications.Child(application), application, true));
        });
    });
}

const std::vector<ClassRecord>& ScanSources::Classes() {
    if (classes_) return *classes_;
    classes_.emplace();
    for (const auto& root : ClassRoots()) {
        if (const UniqueKey rootKey = root.Open(false)) ReadClasses(root, rootKey.get());
    }
    return *classes_;
}

void ScanSources::ReadShellHandlers() {
    std::vector<HandlerRecord> records;
    for (const auto& root : ClassRoots()) {
        for (const wchar_t* shellClass : ShellClasses) {
            for (const wchar_t* type : ShellexHandlerTypes) {
                const RegLoc list = root.Child(std::wstring(shellClass) + L"\\shellex\\" + type);
                const UniqueKey listKey = list.Open(false);
                if (!listKey) continue;
                for (const auto& name : Reg::SubKeys(listKey.get())) {
                    std::wstring clsid = name;
                    if (!name.starts_with(L'{')) clsid = ScanRegistry::SubKeyDefault(listKey.get(), name).value_or(L"");
                    records.push_back({list.Child(name), {}, std::wstring(Text::Trim(clsid)), false});
                }
            }
        }
    }
    for (const wchar_t* path : {L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\ShellIconOverlayIdentifiers",
                                L"SOFTWARE\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\Explorer\\ShellIconOverlayIdentifiers"}) {
        const RegLoc list = Machine(path);
        const UniqueKey listKey = list.Open(false);
        if (!listKey) continue;
        for (const auto& name : Reg::SubKeys(listKey.get())) {
            const auto clsid = ScanRegistry::SubKeyDefault(listKey.get(), name);
            if (clsid) records.push_back({list.Child(name), {}, std::wstring(Text::Trim(*clsid)), false});
        }
    }
    for (const wchar_t* path : {L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Shell Extensions\\Approved",
                                L"SOFTWARE\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\Shell Extensions\\Approved"}) {
        const RegLoc key = Machine(path);
        for (const auto& name : Reg::ValueNames(key)) records.push_back({key, name, name, true});
    }
    shellHandlers_ = std::move(records);
}

const std::vector<HandlerRecord>& ScanSources::ShellHandlers() {
    if (!shellHandlers_) ReadShellHandlers();
    return *shellHandlers_;
}

}  // namespace Vantorel::Core
