// The file-system side of the safety guard: the folder lists built from this machine's
// folders, and the look at what Windows would really open or delete under a given spelling.
#include "core/safety/Safety.h"

#include "core/base/AppPaths.h"
#include "core/base/PathUtil.h"
#include "core/registry/Reg.h"
#include "core/safety/SafetyRules.h"
#include "core/support/Text.h"

#include <shlobj.h>


namespace Vantorel::Core {
namespace {

std::wstring SpecialFolder(int csidl) {
    wchar_t buffer[MAX_PATH] = L"";
    if (FAILED(::SHGetFolderPathW(nullptr, csidl | CSIDL_FLAG_DONT_VERIFY, nullptr, SHGFP_TYPE_CURRENT, buffer)))
        return {};
    return buffer;
}

std::wstring TempFolder() {
    wchar_t buffer[MAX_PATH + 1] = L"";
    const DWORD n = ::GetTempPathW(static_cast<DWORD>(std::size(buffer)), buffer);
    return n > 0 && n < std::size(buffer) ? std::wstring(buffer, n) : std::wstring();
}

// Roots ("C:\") of the fixed and removable drives, in the order Windows lists them.
std::vector<std::wstring> SafeDrives() {
    std::vector<std::wstring> roots;
    wchar_t buffer[512] = L"";
    const DWORD n = ::GetLogicalDriveStringsW(static_cast<DWORD>(std::size(buffer)), buffer);
    if (n == 0 || n >= std::size(buffer)) return roots;
    for (const wchar_t* root = buffer; *root; root += wcslen(root) + 1) {
        const UINT type = ::GetDriveTypeW(root);
        if (type == DRIVE_FIXED || type == DRIVE_REMOVABLE) roots.emplace_back(root);
    }
    return roots;
}

SafetyRules::FolderTables BuildTables() {
    SafetyRules::FolderTables tables;
    tables.Windows = PathUtil::Normalize(PathUtil::Windows()).value_or(L"");
    tables.System32 = PathUtil::Normalize(PathUtil::System32()).value_or(L"");
    tables.AddProtected(PathUtil::Windows());
    for (const auto& root : SafeDrives()) tables.AddDriveRoot(root);
    tables.AddProgramFiles(PathUtil::ProgramFiles());
    tables.AddProgramFiles(PathUtil::ProgramFilesX86());
    tables.AddContainer(PathUtil::CommonProgramFiles());
    if (const auto& x86 = PathUtil::CommonProgramFilesX86()) tables.AddContainer(*x86);
    tables.AddProgramData(PathUtil::ProgramData());
    const std::wstring systemRoot = tables.Windows.size() >= 3 ? tables.Windows.substr(0, 3) : L"C:\\";
    tables.AddUsersFolder(PathUtil::Combine(systemRoot, L"Users"));
    for (const auto& profile : Reg::UserProfiles()) tables.AddProfile(profile.Folder);
    if (auto own = PathUtil::Normalize(SpecialFolder(CSIDL_PROFILE))) tables.AddProfile(*own);
    for (int csidl : {CSIDL_DESKTOP, CSIDL_PERSONAL, CSIDL_MYPICTURES, CSIDL_MYMUSIC, CSIDL_MYVIDEO, CSIDL_APPDATA,
                      CSIDL_LOCAL_APPDATA, CSIDL_STARTMENU, CSIDL_PROGRAMS, CSIDL_STARTUP, CSIDL_COMMON_STARTMENU,
                      CSIDL_COMMON_PROGRAMS, CSIDL_COMMON_STARTUP, CSIDL_COMMON_DESKTOPDIRECTORY, CSIDL_FAVORITES})
        tables.AddContainer(SpecialFolder(csidl));
    tables.AddContainer(TempFolder());
    tables.AddProtected(AppPaths::ExecutableFolder());
    tables.AddProtected(AppPaths::Data());
    return tables;
}

const SafetyRules::FolderTables& Tables() {
    static const SafetyRules::FolderTables tables = BuildTables();
    return tables;
}

// What Windows reports as the real location of an existing folder or file: long names,
// actual drive (a SUBST drive resolves to its target), "\\?\UNC\..." for a network share.
std::optional<std::wstring> RealFinalPath(const std::wstring& path) {
    UniqueFileHandle file(::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    std::wstring buffer(1024, L'\0');
    if (file) {
        for (int attempt = 0; attempt < 2; ++attempt) {
            const DWORD n = ::GetFinalPathNameByHandleW(file.get(), buffer.data(), static_cast<DWORD>(buffer.size()),
                                                        FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
            if (n == 0) break;
            if (n < buffer.size()) return buffer.substr(0, n);
            buffer.assign(n + 1, L'\0');
        }
    }
    const DWORD n = ::GetLongPathNameW(path.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0 || n >= buffer.size()) return std::nullopt;
    return buffer.substr(0, n);
}

bool IsNetworkForm(std::wstring_view path) {
    if (path.starts_with(L"\\\\?\\") || path.starts_with(L"\\\\.\\")) return Text::IStartsWith(path.substr(4), L"UNC\\");
    return path.size() >= 2 && path[0] == L'\\' && path[1] == L'\\';
}

// The location Windows opens for one spelling of a path in normal form, or the reason why
// the path must not be touched at all (a link on the way, a network location).
struct Resolution {
    std::optional<std::wstring> Refusal;
    std::wstring RealPath;  // normal form; empty when the path does not exist at all
};

// Errors that mean the item is not there, as opposed to being there but shut to us.
bool IsAbsent(DWORD error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_INVALID_DRIVE:
    case ERROR_NOT_READY:
    case ERROR_DIRECTORY:
        return true;
    default:
        return false;
    }
}

constexpr const wchar_t* kUnchecked = L"could not be checked";

Resolution Resolve(const std::wstring& path, const Safety::FileProbe& probe) {
    // Walk down from the drive root: every existing folder on the way must be a plain folder.
    // A reparse point there (junction, symbolic link, mount point; under Wine a host link
    // with tag 0) would send the deletion to another place than the one judged.
    std::vector<size_t> ends;
    for (size_t i = 3; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == L'\\') ends.push_back(i);
    }
    size_t existing = 0;  // segments of the path that exist
    bool leafIsLink = false;
    for (size_t k = 0; k < ends.size(); ++k) {
        const std::wstring prefix = path.substr(0, ends[k]);
        DWORD error = ERROR_SUCCESS;
        const DWORD a = probe.Attributes(prefix, error);
        if (a == INVALID_FILE_ATTRIBUTES) {
            // A folder we may not look into could hold a link: judging the written spelling
            // would judge a place the deletion might never reach.
            if (!IsAbsent(error)) return {kUnchecked, {}};
            break;
        }
        ++existing;
        if (a & FILE_ATTRIBUTE_REPARSE_POINT) {
            if (k + 1 < ends.size()) return {L"path through a junction or symbolic link (" + prefix + L")", {}};
            leafIsLink = true;
        }
    }
    // The link itself is judged by its own name; resolving it would judge its target.
    const size_t resolved = leafIsLink ? existing - 1 : existing;
    const std::wstring base = resolved == 0 ? path.substr(0, 3) : path.substr(0, ends[resolved - 1]);
    std::wstring tail = path.substr(base.size());
    if (leafIsLink) {
        WIN32_FIND_DATAW data;
        UniqueFindHandle find(::FindFirstFileW(path.c_str(), &data));
        if (find) tail = data.cFileName;  // the long name of a leaf spelled in 8.3 form
    }
    auto real = probe.FinalPath(base);
    if (!real) {
        DWORD error = ERROR_SUCCESS;
        const bool anything = resolved > 0 || probe.Attributes(base, error) != INVALID_FILE_ATTRIBUTES;
        // Nothing of the path exists (not even its drive): there is nothing to reach.
        if (!anything && IsAbsent(error)) return {};
        return {kUnchecked, {}};
    }
    if (IsNetworkForm(*real)) return {L"network path", {}};
    auto normal = PathUtil::Normalize(*real);
    if (!normal) return {L"not an absolute path", {}};
    return {std::nullopt, tail.empty() ? *normal : PathUtil::Combine(*normal, tail)};
}

}  // namespace

Safety::FileProbe Safety::FileProbe::Real() {
    return FileProbe{
        [](const std::wstring& path, DWORD& error) -> DWORD {
            const DWORD attributes = ::GetFileAttributesW(path.c_str());
            error = attributes == INVALID_FILE_ATTRIBUTES ? ::GetLastError() : ERROR_SUCCESS;
            return attributes;
        },
        RealFinalPath,
    };
}

std::optional<std::wstring> Safety::CheckPath(std::wstring_view path, bool allowDrivers, bool allowTempAndOld) {
    static const FileProbe real = FileProbe::Real();
    return CheckPath(path, allowDrivers, allowTempAndOld, real);
}

std::optional<std::wstring> Safety::CheckPath(std::wstring_view path, bool allowDrivers, bool allowTempAndOld,
                                              const FileProbe& probe) {
    try {
        const auto normal = PathUtil::Normalize(path);
        if (!normal) return L"not an absolute path";
        const auto& tables = Tables();
        auto judge = [&](std::wstring_view form) {
            return SafetyRules::CheckNormalPath(tables, form, allowDrivers, allowTempAndOld);
        };
        if (auto reason = judge(*normal)) return reason;
        const std::wstring trimmed = SafetyRules::WithoutTrailingDotsAndBlanks(*normal);
        if (trimmed != *normal) {
            if (auto reason = judge(trimmed)) return reason;
        }
        // Probing a mapped share would hand the administrator's credentials to another machine.
        if (::GetDriveTypeW(normal->substr(0, 3).c_str()) == DRIVE_REMOTE) return L"network path";
        for (const std::wstring& form : {*normal, trimmed}) {
            const Resolution resolution = Resolve(form, probe);
            if (resolution.Refusal) return resolution.Refusal;
            if (!resolution.RealPath.empty() && !Text::IEquals(resolution.RealPath, form)) {
                if (auto reason = judge(resolution.RealPath)) return reason;
            }
            if (trimmed == *normal) break;
        }
        return std::nullopt;
    } catch (...) {
        return kUnchecked;
    }
}

}  // namespace Vantorel::Core
