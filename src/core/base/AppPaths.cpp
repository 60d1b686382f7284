#include "core/base/AppPaths.h"

#include "core/base/Handles.h"
#include "core/base/PathUtil.h"
#include "core/base/WinError.h"

#include <aclapi.h>
#include <sddl.h>

#include <vector>

namespace Vantorel::Core {
namespace {

std::vector<unsigned char> CurrentUserSid() {
    UniqueHandle token;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, token.put())) return {};
    DWORD size = 0;
    ::GetTokenInformation(token.get(), TokenUser, nullptr, 0, &size);
    std::vector<unsigned char> buffer(size);
    if (size == 0 || !::GetTokenInformation(token.get(), TokenUser, buffer.data(), size, &size)) return {};
    PSID sid = reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid;
    const DWORD length = ::GetLengthSid(sid);
    std::vector<unsigned char> copy(length);
    ::CopySid(length, copy.data(), sid);
    return copy;
}

bool IsWellKnown(PSID sid, WELL_KNOWN_SID_TYPE type) { return ::IsWellKnownSid(sid, type) != FALSE; }

bool IsTrustedSid(PSID sid) {
    if (!sid || !::IsValidSid(sid)) return false;
    if (IsWellKnown(sid, WinBuiltinAdministratorsSid) || IsWellKnown(sid, WinLocalSystemSid)) return true;
    // TrustedInstaller: S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464.
    wchar_t* text = nullptr;
    if (::ConvertSidToStringSidW(sid, &text)) {
        UniqueLocal owner(text);
        if (std::wstring_view(text) == L"S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464") return true;
    }
    // The running account is an administrator (the program runs elevated), so what it
    // created itself is as trustworthy as what Administrators own.
    static const std::vector<unsigned char> self = CurrentUserSid();
    return !self.empty() && ::EqualSid(sid, const_cast<unsigned char*>(self.data()));
}

// An owner and access list that no one but Administrators, SYSTEM or TrustedInstaller may change
// (and, for AdministratorsOnly, read).
bool IsTrustedSecurity(PSID owner, PACL dacl, FolderReaders readers) {
    if (!IsTrustedSid(owner)) return false;
    if (!dacl) return false;  // a null list lets everyone do everything
    std::vector<FolderAce> aces;
    for (DWORD i = 0; i < dacl->AceCount; ++i) {
        void* ace = nullptr;
        if (!::GetAce(dacl, i, &ace)) return false;
        auto* header = static_cast<ACE_HEADER*>(ace);
        if (header->AceType != ACCESS_ALLOWED_ACE_TYPE) {
            aces.push_back({false});
            continue;
        }
        auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(ace);
        aces.push_back({true, (header->AceFlags & INHERIT_ONLY_ACE) != 0, allowed->Mask,
                        IsTrustedSid(reinterpret_cast<PSID>(&allowed->SidStart))});
    }
    return FolderSecurity::Keeps(aces, readers);
}

bool IsTrustedHandle(HANDLE item, FolderReaders readers) {
    PSID owner = nullptr;
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (::GetSecurityInfo(item, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &owner, nullptr,
                          &dacl, nullptr, &descriptor) != ERROR_SUCCESS)
        return false;
    UniqueLocal holder(descriptor);
    return IsTrustedSecurity(owner, dacl, readers);
}

// Sets the folder's owner and protected access list through its handle, so that the
// security lands on the folder that was checked and nowhere else. Windows hands the new list
// down to what the folder holds (except items protected on their own).
std::optional<std::wstring> Protect(HANDLE folder, FolderReaders readers) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(FolderSecurity::Sddl(readers).c_str(), SDDL_REVISION_1,
                                                                &descriptor, nullptr))
        return ErrorMessage(::GetLastError());
    UniqueLocal owner(descriptor);
    BOOL present = FALSE, defaulted = FALSE;
    PACL dacl = nullptr;
    PSID ownerSid = nullptr;
    ::GetSecurityDescriptorDacl(descriptor, &present, &dacl, &defaulted);
    ::GetSecurityDescriptorOwner(descriptor, &ownerSid, &defaulted);
    const DWORD rc = ::SetSecurityInfo(folder, SE_FILE_OBJECT,
                                       OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION |
                                           PROTECTED_DACL_SECURITY_INFORMATION,
                                       ownerSid, nullptr, dacl, nullptr);
    if (rc != ERROR_SUCCESS) return ErrorMessage(rc);
    return std::nullopt;
}

// The item itself, never what a junction or symbolic link in its place points to.
UniqueFileHandle OpenWithoutFollowing(const std::wstring& path, DWORD access) {
    return UniqueFileHandle(::CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                          nullptr, OPEN_EXISTING,
                                          FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
}

bool IsPlainFolder(DWORD attributes) {
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
           !(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

std::wstring ModulePath() {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) return {};
        if (n < buffer.size()) {
            buffer.resize(n);
            return buffer;
        }
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace

const std::wstring& AppPaths::Data() {
    static const std::wstring value = PathUtil::Combine(PathUtil::ProgramData(), L"Vantorel");
    return value;
}

const std::wstring& AppPaths::ExecutablePath() {
    static const std::wstring value = ModulePath();
    return value;
}

const std::wstring& AppPaths::ExecutableFolder() {
    static const std::wstring value = [] {
        const std::wstring& exe = ExecutablePath();
        const size_t slash = exe.find_last_of(L"\\/");
        return slash == std::wstring::npos ? std::wstring() : exe.substr(0, slash);
    }();
    return value;
}

bool AppPaths::IsTrustedItem(const std::wstring& path) {
    PSID owner = nullptr;
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (::GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                                &owner, nullptr, &dacl, nullptr, &descriptor) != ERROR_SUCCESS)
        return false;
    UniqueLocal holder(descriptor);
    return IsTrustedSecurity(owner, dacl, FolderReaders::Users);
}

std::optional<std::wstring> AppPaths::EnsureSecureFolder(const std::wstring& folder, FolderReaders readers) {
    if (folder.empty()) return L"The data folder is not known.";
    {
        PSECURITY_DESCRIPTOR descriptor = nullptr;
        if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(FolderSecurity::Sddl(readers).c_str(), SDDL_REVISION_1,
                                                                    &descriptor, nullptr))
            return ErrorMessage(::GetLastError());
        UniqueLocal owner(descriptor);
        SECURITY_ATTRIBUTES security{sizeof(security), descriptor, FALSE};
        // No look first: between a look and the creation a standard user could put a junction
        // there. Whatever is there now, ours or found, is judged through its own handle.
        if (!::CreateDirectoryW(folder.c_str(), &security) && ::GetLastError() != ERROR_ALREADY_EXISTS)
            return ErrorMessage(::GetLastError());
    }
    UniqueFileHandle handle = OpenWithoutFollowing(folder, READ_CONTROL | WRITE_DAC | WRITE_OWNER | FILE_READ_ATTRIBUTES);
    if (!handle) handle = OpenWithoutFollowing(folder, READ_CONTROL | FILE_READ_ATTRIBUTES);
    if (!handle) return L"Refused: " + folder + L" could not be opened: " + ErrorMessage(::GetLastError());
    FILE_ATTRIBUTE_TAG_INFO tag{};
    const DWORD handleAttributes =
        ::GetFileInformationByHandleEx(handle.get(), FileAttributeTagInfo, &tag, sizeof(tag)) ? tag.FileAttributes
                                                                                                 : INVALID_FILE_ATTRIBUTES;
    // The name is looked at too, now that the handle holds the item: some file systems (Wine's
    // view of a host link) show a link only by name.
    if (!IsPlainFolder(handleAttributes) || !IsPlainFolder(::GetFileAttributesW(folder.c_str())))
        return L"Refused: " + folder + L" is not a plain folder.";
    // A folder that others may read where they should not (made so by an earlier version) is
    // mended like one they may write.
    if (IsTrustedHandle(handle.get(), readers)) return std::nullopt;
    if (auto error = Protect(handle.get(), readers)) return L"Refused: " + folder + L" could not be protected: " + *error;
    // Once the new list is set, only writing decides: what others could read is theirs to read
    // no longer, while a folder others may still write could hold planted files.
    if (!IsTrustedHandle(handle.get(), FolderReaders::Users))
        return L"Refused: " + folder + L" may be written by users other than administrators.";
    return std::nullopt;
}

}  // namespace Vantorel::Core
