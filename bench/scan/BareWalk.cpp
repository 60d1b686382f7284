// The floor a scan is measured against: the same keys, values, folders and files, read with
// the Win32 calls alone and no judgement of what they hold.
#include "BenchMachine.h"

#include "core/base/Handles.h"
#include "core/base/PathUtil.h"
#include "core/registry/Reg.h"

#include <string>
#include <string_view>
#include <vector>

namespace Vantorel::Bench {
namespace {

using Core::UniqueKey;

UniqueKey Open(HKEY parent, const std::wstring& path) {
    UniqueKey key;
    ::RegOpenKeyExW(parent, path.c_str(), 0, KEY_READ | KEY_WOW64_64KEY, key.put());
    return key;
}

std::vector<std::wstring> SubKeyNames(HKEY key) {
    std::vector<std::wstring> names;
    wchar_t name[256];
    for (DWORD index = 0;; ++index) {
        DWORD length = 256;
        if (::RegEnumKeyExW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        names.emplace_back(name, length);
    }
    return names;
}

size_t ReadValue(HKEY key, const wchar_t* name) {
    BYTE data[4096];
    DWORD type = 0, size = sizeof data;
    return ::RegQueryValueExW(key, name, nullptr, &type, data, &size) == ERROR_SUCCESS ? 1 : 0;
}

size_t ReadSubKeyDefault(HKEY parent, const wchar_t* sub) {
    const UniqueKey key = Open(parent, sub);
    return key ? ReadValue(key.get(), L"") : 0;
}

size_t ReadAllValues(HKEY key) {
    wchar_t name[16384];
    BYTE data[8192];
    size_t count = 0;
    for (DWORD index = 0;; ++index) {
        DWORD length = 16384, type = 0, size = sizeof data;
        const LONG rc = ::RegEnumValueW(key, index, name, &length, nullptr, &type, data, &size);
        if (rc != ERROR_SUCCESS && rc != ERROR_MORE_DATA) break;
        ++count;
    }
    return count;
}

size_t ListSubKeys(HKEY hive, const std::wstring& path) {
    const UniqueKey key = Open(hive, path);
    return key ? SubKeyNames(key.get()).size() : 0;
}

// Every file below a folder, links not entered; the files whose name ends with `readSuffix`
// (every file for an empty one) are read whole.
size_t WalkFiles(const std::wstring& folder, std::wstring_view readSuffix) {
    size_t count = 0;
    std::vector<std::wstring> pending{folder};
    while (!pending.empty()) {
        const std::wstring current = pending.back();
        pending.pop_back();
        WIN32_FIND_DATAW data;
        Core::UniqueFindHandle find(::FindFirstFileExW((current + L"\\*").c_str(), FindExInfoBasic, &data,
                                                       FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH));
        if (!find) continue;
        do {
            const std::wstring name = data.cFileName;
            if (name == L"." || name == L"..") continue;
            const std::wstring path = current + L"\\" + name;
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                if (!(data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) pending.push_back(path);
                continue;
            }
            ++count;
            if (!name.ends_with(readSuffix)) continue;
            Core::UniqueFileHandle file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
            char buffer[8192];
            DWORD read = 0;
            while (file && ::ReadFile(file.get(), buffer, sizeof buffer, &read, nullptr) && read > 0) {
            }
        } while (::FindNextFileW(find.get(), &data));
    }
    return count;
}

size_t ListSubfolders(const std::wstring& folder) {
    size_t count = 0;
    WIN32_FIND_DATAW data;
    Core::UniqueFindHandle find(::FindFirstFileExW((folder + L"\\*").c_str(), FindExInfoBasic, &data, FindExSearchNameMatch,
                                                   nullptr, FIND_FIRST_EX_LARGE_FETCH));
    if (!find) return 0;
    do {
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ++count;
    } while (::FindNextFileW(find.get(), &data));
    return count;
}

size_t Walk(HKEY parent, const std::wstring& name, int depth) {
    if (depth > 9) return 0;
    const UniqueKey key = Open(parent, name);
    if (!key) return 0;
    size_t count = 1 + ReadAllValues(key.get());
    for (const auto& sub : SubKeyNames(key.get())) count += Walk(key.get(), sub, depth + 1);
    return count;
}

std::vector<std::pair<HKEY, std::wstring>> SoftwareRoots(const std::vector<std::wstring>& sids) {
    std::vector<std::pair<HKEY, std::wstring>> roots{{HKEY_LOCAL_MACHINE, L"SOFTWARE"},
                                                     {HKEY_LOCAL_MACHINE, L"SOFTWARE\\WOW6432Node"}};
    for (const auto& sid : sids) {
        roots.emplace_back(HKEY_USERS, sid + L"\\Software");
        roots.emplace_back(HKEY_USERS, sid + L"\\Software\\WOW6432Node");
    }
    return roots;
}

size_t NamedAreas(const std::vector<std::wstring>& sids, bool documents) {
    size_t count = 0;
    std::vector<std::wstring> roots{Core::PathUtil::ProgramFiles(), Core::PathUtil::ProgramFilesX86(),
                                    Core::PathUtil::CommonProgramFiles(), Core::PathUtil::ProgramData(),
                                    Core::PathUtil::ProgramData() + L"\\Microsoft\\Windows\\Start Menu\\Programs"};
    for (const auto& profile : Core::Reg::UserProfiles()) {
        for (const wchar_t* sub : {L"\\AppData\\Roaming", L"\\AppData\\Local", L"\\AppData\\LocalLow", L"\\AppData\\Local\\Programs",
                                   L"\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs"})
            roots.push_back(profile.Folder + sub);
        if (documents) roots.push_back(profile.Folder + L"\\Documents");
    }
    for (const auto& root : roots) count += ListSubfolders(root);
    for (const auto& [hive, path] : SoftwareRoots(sids)) count += ListSubKeys(hive, path);
    return count;
}

size_t ReferenceAreas(const std::vector<std::wstring>& sids) {
    size_t count = 0;
    // Shortcuts, read whole; task definitions, read whole.
    std::vector<std::wstring> shortcutFolders{Core::PathUtil::ProgramData() + L"\\Microsoft\\Windows\\Start Menu",
                                              L"C:\\Users\\Public\\Desktop"};
    for (const auto& profile : Core::Reg::UserProfiles()) {
        shortcutFolders.push_back(profile.Folder + L"\\Desktop");
        shortcutFolders.push_back(profile.Folder + L"\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu");
        shortcutFolders.push_back(profile.Folder + L"\\AppData\\Roaming\\Microsoft\\Internet Explorer\\Quick Launch");
    }
    for (const auto& folder : shortcutFolders) count += WalkFiles(folder, L".lnk");
    count += WalkFiles(Core::PathUtil::System32() + L"\\Tasks", L"");

    // Services: image, type and service DLL.
    if (const UniqueKey services = Open(HKEY_LOCAL_MACHINE, L"SYSTEM\\CurrentControlSet\\Services")) {
        for (const auto& name : SubKeyNames(services.get())) {
            const UniqueKey service = Open(services.get(), name);
            if (!service) continue;
            count += ReadValue(service.get(), L"ImagePath") + ReadValue(service.get(), L"Type");
            if (const UniqueKey parameters = Open(service.get(), L"Parameters")) count += ReadValue(parameters.get(), L"ServiceDll");
        }
    }

    // Lists of values that name paths, and App Paths.
    std::vector<std::pair<HKEY, std::wstring>> lists{
        {HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run"},
        {HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\RunOnce"},
        {HKEY_LOCAL_MACHINE, L"SOFTWARE\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\Run"},
        {HKEY_LOCAL_MACHINE, L"SOFTWARE\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\RunOnce"},
        {HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\AppCompatFlags\\Layers"},
        {HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs"},
        {HKEY_LOCAL_MACHINE, L"SOFTWARE\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs"},
        {HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Installer\\Folders"},
        {HKEY_LOCAL_MACHINE, L"SYSTEM\\CurrentControlSet\\Services\\SharedAccess\\Parameters\\FirewallPolicy\\FirewallRules"}};
    for (const auto& sid : sids) {
        lists.emplace_back(HKEY_USERS, sid + L"\\Software\\Microsoft\\Windows\\CurrentVersion\\Run");
        lists.emplace_back(HKEY_USERS, sid + L"\\Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce");
        lists.emplace_back(HKEY_USERS, sid + L"_Classes\\Local Settings\\Software\\Microsoft\\Windows\\Shell\\MuiCache");
        lists.emplace_back(HKEY_USERS, sid + L"\\Software\\Microsoft\\Windows NT\\CurrentVersion\\AppCompatFlags\\Compatibility Assistant\\Store");
        lists.emplace_back(HKEY_USERS, sid + L"\\Software\\Microsoft\\Windows NT\\CurrentVersion\\AppCompatFlags\\Layers");
    }
    for (const auto& [hive, path] : lists)
        if (const UniqueKey key = Open(hive, path)) count += ReadAllValues(key.get());
    std::vector<std::pair<HKEY, std::wstring>> appPaths{
        {HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths"},
        {HKEY_LOCAL_MACHINE, L"SOFTWARE\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\App Paths"}};
    for (const auto& sid : sids) appPaths.emplace_back(HKEY_USERS, sid + L"\\Software\\Microsoft\\Windows\\CurrentVersion\\App Paths");
    for (const auto& [hive, path] : appPaths) {
        const UniqueKey root = Open(hive, path);
        if (!root) continue;
        for (const auto& name : SubKeyNames(root.get()))
            if (const UniqueKey key = Open(root.get(), name)) count += ReadValue(key.get(), L"") + ReadValue(key.get(), L"Path");
    }

    // Classes: CLSID servers, ProgIDs' commands and icons, Explorer extensions.
    std::vector<std::pair<HKEY, std::wstring>> classRoots{{HKEY_LOCAL_MACHINE, L"SOFTWARE\\Classes"},
                                                          {HKEY_LOCAL_MACHINE, L"SOFTWARE\\WOW6432Node\\Classes"}};
    for (const auto& sid : sids) classRoots.emplace_back(HKEY_USERS, sid + L"_Classes");
    for (const auto& [hive, path] : classRoots) {
        const UniqueKey root = Open(hive, path);
        if (!root) continue;
        if (const UniqueKey clsids = Open(root.get(), L"CLSID")) {
            for (const auto& name : SubKeyNames(clsids.get())) {
                const UniqueKey clsid = Open(clsids.get(), name);
                if (!clsid) continue;
                for (const wchar_t* server : {L"InprocServer32", L"LocalServer32", L"InprocHandler32"}) {
                    if (const size_t read = ReadSubKeyDefault(clsid.get(), server)) {
                        count += read;
                        break;
                    }
                }
            }
        }
        for (const auto& name : SubKeyNames(root.get())) {
            if (name.starts_with(L'.') || name == L"CLSID") continue;
            const UniqueKey key = Open(root.get(), name);
            if (!key) continue;
            count += ReadSubKeyDefault(key.get(), L"shell\\open\\command") + ReadSubKeyDefault(key.get(), L"DefaultIcon");
        }
        for (const wchar_t* shellClass : {L"*", L"AllFilesystemObjects", L"Directory", L"Directory\\Background", L"Folder",
                                          L"Drive", L"lnkfile", L"exefile"}) {
            for (const wchar_t* type : {L"ContextMenuHandlers", L"DragDropHandlers", L"PropertySheetHandlers",
                                        L"CopyHookHandlers", L"IconOverlayHandlers"}) {
                const UniqueKey list = Open(root.get(), std::wstring(shellClass) + L"\\shellex\\" + type);
                if (!list) continue;
                for (const auto& name : SubKeyNames(list.get())) count += ReadSubKeyDefault(list.get(), name.c_str());
            }
        }
    }
    return count;
}

size_t DeepWalk(const std::vector<std::wstring>& sids) {
    size_t count = 0;
    for (const auto& [hive, path] : SoftwareRoots(sids)) {
        const UniqueKey root = Open(hive, path);
        if (!root) continue;
        for (const auto& name : SubKeyNames(root.get()))
            if (name != L"Classes" && name != L"WOW6432Node") count += Walk(root.get(), name, 1);
    }
    return count;
}

}  // namespace

size_t BareWalk(Core::ScanMode mode) {
    const auto sids = Core::Reg::LoadedUserSids();
    size_t count = NamedAreas(sids, mode == Core::ScanMode::Advanced);
    if (mode == Core::ScanMode::Safe) return count;
    count += ReferenceAreas(sids);
    if (mode == Core::ScanMode::Advanced) count += DeepWalk(sids);
    return count;
}

}  // namespace Vantorel::Bench
