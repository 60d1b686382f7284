// The folder half of the safety rules: which folders are containers or protected, and how a
// path in normal form is judged against them.
#include "core/safety/SafetyRules.h"

#include "core/base/PathUtil.h"
#include "core/support/Text.h"

#include <algorithm>
#include <initializer_list>

namespace Vantorel::Core::SafetyRules {
namespace {

void AddUnique(std::vector<std::wstring>& list, std::wstring_view folder) {
    auto normal = PathUtil::Normalize(folder);
    if (!normal || std::find(list.begin(), list.end(), *normal) != list.end()) return;
    list.push_back(std::move(*normal));
}

std::wstring Join(std::wstring_view folder, std::wstring_view name) { return PathUtil::Combine(folder, name); }

std::wstring_view ParentOf(std::wstring_view path) {
    const size_t slash = path.rfind(L'\\');
    return slash == std::wstring_view::npos ? std::wstring_view() : path.substr(0, slash);
}

std::wstring_view LeafOf(std::wstring_view path) {
    const size_t slash = path.rfind(L'\\');
    return slash == std::wstring_view::npos ? path : path.substr(slash + 1);
}

// A container strictly between the protected folder and the path lets the path through.
bool InsideNestedContainer(const FolderTables& tables, std::wstring_view guarded, std::wstring_view path) {
    return std::any_of(tables.Containers.begin(), tables.Containers.end(), [&](const std::wstring& c) {
        return c.size() > guarded.size() && PathUtil::IsSameOrUnder(c, guarded) && c.size() < path.size() &&
               PathUtil::IsSameOrUnder(path, c);
    });
}

}  // namespace

void FolderTables::AddContainer(std::wstring_view folder) { AddUnique(Containers, folder); }
void FolderTables::AddProtected(std::wstring_view folder) { AddUnique(Protected, folder); }
void FolderTables::AddProtectedFile(std::wstring_view file) { AddUnique(ProtectedFiles, file); }

void FolderTables::AddDriveRoot(std::wstring_view root) {
    for (const wchar_t* name : {L"System Volume Information", L"$Recycle.Bin", L"Recovery", L"Boot", L"EFI",
                                L"$WinREAgent", L"Windows.old"})
        AddProtected(Join(root, name));
    // Without these Windows does not start or cannot page; they are files, so no folder rule covers them.
    for (const wchar_t* name : {L"bootmgr", L"BOOTNXT", L"BOOTSECT.BAK", L"pagefile.sys", L"hiberfil.sys",
                                L"swapfile.sys"})
        AddProtectedFile(Join(root, name));
}

void FolderTables::AddProgramFiles(std::wstring_view folder) {
    if (folder.empty()) return;
    const std::wstring common = Join(folder, L"Common Files");
    AddContainer(folder);
    AddContainer(common);
    for (const wchar_t* name :
         {L"WindowsApps", L"ModifiableWindowsApps", L"Windows Defender", L"Windows Defender Advanced Threat Protection",
          L"Windows NT", L"Windows Mail", L"Windows Media Player", L"Windows Photo Viewer", L"Windows Portable Devices",
          L"Windows Security", L"Windows Sidebar", L"WindowsPowerShell", L"Internet Explorer", L"Reference Assemblies",
          L"MSBuild", L"dotnet"})
        AddProtected(Join(folder, name));
    for (const wchar_t* name : {L"microsoft shared", L"System", L"Services", L"SpeechEngines"})
        AddProtected(Join(common, name));
    for (const wchar_t* name : {L"EdgeWebView", L"Edge", L"EdgeUpdate"})
        AddProtected(Join(Join(folder, L"Microsoft"), name));
    AddProtected(Join(folder, L"Microsoft Update Health Tools"));
    AddProtected(Join(folder, L"WindowsApps"));
}

void FolderTables::AddProgramData(std::wstring_view folder) {
    if (folder.empty()) return;
    AddContainer(folder);
    for (const wchar_t* name : {L"Microsoft", L"Packages", L"regid.1991-06.com.microsoft", L"ssh"})
        AddProtected(Join(folder, name));
    const std::wstring startMenu = Join(folder, L"Microsoft\\Windows\\Start Menu");
    AddContainer(startMenu);
    AddContainer(Join(startMenu, L"Programs"));
}

void FolderTables::AddUsersFolder(std::wstring_view folder) {
    if (folder.empty()) return;
    AddContainer(folder);
    for (const wchar_t* name : {L"Default", L"Default User", L"All Users"}) AddProtected(Join(folder, name));
    const std::wstring publicFolder = Join(folder, L"Public");
    AddContainer(publicFolder);
    for (const wchar_t* name :
         {L"Desktop", L"Documents", L"Downloads", L"Music", L"Pictures", L"Videos", L"Libraries", L"AccountPictures"})
        AddContainer(Join(publicFolder, name));
}

void FolderTables::AddProfile(std::wstring_view profile) {
    if (profile.empty()) return;
    AddContainer(profile);
    for (const wchar_t* name :
         {L"Desktop", L"Documents", L"Downloads", L"Music", L"Pictures", L"Videos", L"Favorites", L"Contacts",
          L"Links", L"Saved Games", L"Searches", L"OneDrive", L"AppData", L"AppData\\Roaming", L"AppData\\Local",
          L"AppData\\LocalLow", L"AppData\\Local\\Programs", L"AppData\\Local\\Temp",
          L"AppData\\Roaming\\Microsoft\\Windows\\Start Menu", L"AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs",
          L"AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs\\Startup"})
        AddContainer(Join(profile, name));
    for (const wchar_t* name :
         {L"NTUSER.DAT", L"AppData\\Local\\Microsoft", L"AppData\\Local\\Packages",
          L"AppData\\Local\\ConnectedDevicesPlatform", L"AppData\\Local\\Comms", L"AppData\\Local\\D3DSCache",
          L"AppData\\LocalLow\\Microsoft", L"AppData\\Roaming\\Microsoft\\Windows\\Recent",
          L"AppData\\Roaming\\Microsoft\\Windows\\SendTo", L"AppData\\Roaming\\Microsoft\\Windows\\Themes",
          L"AppData\\Roaming\\Microsoft\\Crypto", L"AppData\\Roaming\\Microsoft\\Protect",
          L"AppData\\Roaming\\Microsoft\\SystemCertificates", L"AppData\\Roaming\\Microsoft\\Credentials",
          L"AppData\\Roaming\\Microsoft\\Vault"})
        AddProtected(Join(profile, name));
    AddContainer(Join(profile, L"AppData\\Roaming\\Microsoft"));
    AddContainer(Join(profile, L"AppData\\Roaming\\Microsoft\\Windows"));
    AddUnique(Profiles, profile);
}

std::optional<std::wstring> CheckNormalPath(const FolderTables& tables, std::wstring_view path, bool allowDrivers,
                                            bool allowTempAndOld) {
    if (path.size() < 4) return L"drive root";
    if (allowTempAndOld) {
        if (PathUtil::IsSameOrUnder(path, Join(path.substr(0, 3), L"Windows.old"))) return std::nullopt;
        if (!tables.Windows.empty() &&
            (PathUtil::IsUnder(path, Join(tables.Windows, L"Temp")) ||
             PathUtil::IsUnder(path, Join(tables.Windows, L"SoftwareDistribution\\Download"))))
            return std::nullopt;
    }
    if (allowDrivers && Text::IEndsWith(path, L".sys")) {
        const std::wstring_view parent = ParentOf(path);
        if ((!tables.Windows.empty() && Text::IEquals(parent, Join(tables.Windows, L"System32\\drivers"))) ||
            (!tables.System32.empty() && Text::IEquals(parent, Join(tables.System32, L"drivers"))))
            return std::nullopt;
    }
    for (const auto& container : tables.Containers) {
        if (PathUtil::IsSameOrUnder(container, path)) return L"system / user container folder (" + container + L")";
    }
    for (const auto& guarded : tables.Protected) {
        if (PathUtil::IsSameOrUnder(guarded, path)) return L"protected Windows folder (" + guarded + L")";
        if (PathUtil::IsUnder(path, guarded) && !InsideNestedContainer(tables, guarded, path))
            return L"protected Windows folder (" + guarded + L")";
    }
    for (const auto& file : tables.ProtectedFiles) {
        if (PathUtil::IsSameOrUnder(path, file)) return L"protected Windows file (" + file + L")";
    }
    // A profile's registry hive and its transaction logs sit beside NTUSER.DAT under varying
    // names (ntuser.dat.LOG1, NTUSER.DAT{guid}.TM.blf, ...regtrans-ms); without them the
    // profile no longer loads.
    const std::wstring_view parent = ParentOf(path);
    for (const auto& profile : tables.Profiles) {
        if (Text::IEquals(parent, profile) && Text::IStartsWith(LeafOf(path), L"ntuser."))
            return L"protected Windows file (" + Join(profile, L"ntuser.*") + L")";
    }
    return std::nullopt;
}

std::wstring WithoutTrailingDotsAndBlanks(std::wstring_view normalPath) {
    if (normalPath.size() < 3) return std::wstring(normalPath);
    std::wstring out(normalPath.substr(0, 3));
    std::wstring_view rest = normalPath.substr(3);
    while (!rest.empty()) {
        const size_t slash = rest.find(L'\\');
        std::wstring_view segment = rest.substr(0, slash);
        rest = slash == std::wstring_view::npos ? std::wstring_view() : rest.substr(slash + 1);
        while (!segment.empty() && (segment.back() == L'.' || segment.back() == L' ')) segment.remove_suffix(1);
        if (segment.empty()) continue;
        if (out.size() > 3) out.push_back(L'\\');
        out.append(segment);
    }
    return out;
}

}  // namespace Vantorel::Core::SafetyRules
