// The real Windows calls behind the force-delete engine.
#include "core/files/UnlockerSystem.h"

#include "core/base/AppLog.h"
#include "core/base/PathUtil.h"
#include "core/processes/ExplorerRestart.h"
#include "core/processes/Processes.h"
#include "core/processes/ServiceTools.h"
#include "core/support/Text.h"

#include <aclapi.h>
#include <sddl.h>
#include <winternl.h>

#include <algorithm>

// Declared by the Windows driver kit, not by the desktop headers.
extern "C" NTSTATUS NTAPI NtQueryDirectoryFile(HANDLE file, HANDLE event, PVOID apcRoutine, PVOID apcContext,
                                               PIO_STATUS_BLOCK status, PVOID buffer, ULONG length,
                                               FILE_INFORMATION_CLASS kind, BOOLEAN singleEntry, PUNICODE_STRING mask,
                                               BOOLEAN restart);

namespace Vantorel::Core {
namespace {

constexpr NTSTATUS kNoMoreFiles = static_cast<NTSTATUS>(0x80000006);
constexpr NTSTATUS kNoSuchFile = static_cast<NTSTATUS>(0xC000000F);

// NtCreateFile's options for an open that never follows a link at the opened name and that
// the listing and disposition calls can use synchronously.
constexpr ULONG kOpenOptions = FILE_SYNCHRONOUS_IO_NONALERT | FILE_OPEN_REPARSE_POINT | FILE_OPEN_FOR_BACKUP_INTENT;
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

DWORD OpenRelative(HANDLE parent, std::wstring_view name, ACCESS_MASK access, UniqueFileHandle& entry,
                   DWORD share = kShareAll) {
    if (name.empty() || name.size() > 32767) return ERROR_INVALID_NAME;
    UNICODE_STRING text{static_cast<USHORT>(name.size() * sizeof(wchar_t)), static_cast<USHORT>(name.size() * sizeof(wchar_t)),
                        const_cast<wchar_t*>(name.data())};
    OBJECT_ATTRIBUTES attributes;
    InitializeObjectAttributes(&attributes, &text, OBJ_CASE_INSENSITIVE, parent, nullptr);
    IO_STATUS_BLOCK status{};
    HANDLE handle = nullptr;
    const NTSTATUS result = ::NtCreateFile(&handle, access | SYNCHRONIZE, &attributes, &status, nullptr, 0, share,
                                           FILE_OPEN, kOpenOptions, nullptr, 0);
    if (result < 0) return ::RtlNtStatusToDosError(result);
    entry.reset(handle);
    return ERROR_SUCCESS;
}

// The listing's records of one buffer, without "." and "..".
void AddRecords(const void* buffer, std::vector<UnlockerSystem::ListedEntry>& entries) {
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    for (;;) {
        const auto* record = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(bytes);
        std::wstring_view name(record->FileName, record->FileNameLength / sizeof(wchar_t));
        if (name != L"." && name != L"..")
            entries.push_back({std::wstring(name), record->FileAttributes, record->EndOfFile.QuadPart,
                               record->CreationTime.QuadPart, record->LastWriteTime.QuadPart});
        if (record->NextEntryOffset == 0) break;
        bytes += record->NextEntryOffset;
    }
}

// Characters a directory query reads as wildcards; no Windows file name holds them.
bool HasWildcard(std::wstring_view name) { return name.find_first_of(L"*?<>\"") != std::wstring_view::npos; }

bool IsAdministrative(PSID sid) {
    if (!sid || !::IsValidSid(sid)) return false;
    if (::IsWellKnownSid(sid, WinBuiltinAdministratorsSid) || ::IsWellKnownSid(sid, WinLocalSystemSid)) return true;
    // NT SERVICE\TrustedInstaller, which owns Windows' own files.
    static const std::vector<uint8_t> trustedInstaller = [] {
        UniqueLocal parsed;
        std::vector<uint8_t> bytes;
        if (::ConvertStringSidToSidW(L"S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464", parsed.put()))
            bytes.assign(static_cast<uint8_t*>(parsed.get()), static_cast<uint8_t*>(parsed.get()) + ::GetLengthSid(parsed.get()));
        return bytes;
    }();
    return !trustedInstaller.empty() && ::EqualSid(sid, const_cast<uint8_t*>(trustedInstaller.data()));
}

// True when the owner or an allow entry that applies to the object itself gives someone other
// than Administrators, SYSTEM or TrustedInstaller one of the rights.
bool OthersHold(const std::wstring& path, ACCESS_MASK rights, DWORD& error) {
    PSID owner = nullptr;
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    error = ::GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                                    &owner, nullptr, &dacl, nullptr, &descriptor);
    UniqueLocal held(descriptor);
    if (error != ERROR_SUCCESS) return true;
    if (!IsAdministrative(owner) || !dacl) return true;  // an owner may rewrite the list; no list grants all
    for (DWORD i = 0; i < dacl->AceCount; ++i) {
        void* raw = nullptr;
        if (!::GetAce(dacl, i, &raw)) return true;
        const auto* header = static_cast<const ACE_HEADER*>(raw);
        if (header->AceType != ACCESS_ALLOWED_ACE_TYPE || (header->AceFlags & INHERIT_ONLY_ACE)) continue;
        const auto* ace = static_cast<const ACCESS_ALLOWED_ACE*>(raw);
        if ((ace->Mask & rights) && !IsAdministrative(const_cast<DWORD*>(&ace->SidStart))) return true;
    }
    return false;
}

}  // namespace

DWORD BuildDescriptor(SECURITY_DESCRIPTOR& descriptor, SECURITY_INFORMATION what, PSID owner, PACL dacl) {
    if (!::InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION)) return ::GetLastError();
    if ((what & OWNER_SECURITY_INFORMATION) && !::SetSecurityDescriptorOwner(&descriptor, owner, FALSE))
        return ::GetLastError();
    if (what & DACL_SECURITY_INFORMATION) {
        if (!::SetSecurityDescriptorDacl(&descriptor, TRUE, dacl, FALSE)) return ::GetLastError();
        if ((what & PROTECTED_DACL_SECURITY_INFORMATION) &&
            !::SetSecurityDescriptorControl(&descriptor, SE_DACL_PROTECTED, SE_DACL_PROTECTED))
            return ::GetLastError();
    }
    return ERROR_SUCCESS;
}

RealUnlockerSystem& RealUnlockerSystem::Instance() {
    static RealUnlockerSystem system;
    return system;
}

DWORD RealUnlockerSystem::Open(HANDLE parent, std::wstring_view name, ACCESS_MASK access, UniqueFileHandle& entry) {
    if (parent) return OpenRelative(parent, name, access, entry);
    const std::wstring path(name);
    entry.reset(::CreateFileW(path.c_str(), access | SYNCHRONIZE, kShareAll, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    return entry ? ERROR_SUCCESS : ::GetLastError();
}

DWORD RealUnlockerSystem::Query(HANDLE entry, EntryInfo& info) {
    BY_HANDLE_FILE_INFORMATION data{};
    if (!::GetFileInformationByHandle(entry, &data)) return ::GetLastError();
    info.Attributes = data.dwFileAttributes;
    info.Links = data.nNumberOfLinks;
    info.FileId = static_cast<uint64_t>(data.nFileIndexHigh) << 32 | data.nFileIndexLow;
    info.Volume = data.dwVolumeSerialNumber;
    return ERROR_SUCCESS;
}

DWORD RealUnlockerSystem::Attributes(HANDLE entry, DWORD& attributes) {
    FILE_ATTRIBUTE_TAG_INFO tag{};
    if (!::GetFileInformationByHandleEx(entry, FileAttributeTagInfo, &tag, sizeof tag)) return ::GetLastError();
    attributes = tag.FileAttributes;
    return ERROR_SUCCESS;
}

DWORD RealUnlockerSystem::SetAttributes(HANDLE entry, DWORD attributes) {
    FILE_BASIC_INFO basic{};  // zero times: left as they are
    basic.FileAttributes = attributes;
    return ::SetFileInformationByHandle(entry, FileBasicInfo, &basic, sizeof basic) ? ERROR_SUCCESS : ::GetLastError();
}

DWORD RealUnlockerSystem::Remove(HANDLE entry) {
    FILE_DISPOSITION_INFO disposition{TRUE};
    return ::SetFileInformationByHandle(entry, FileDispositionInfo, &disposition, sizeof disposition) ? ERROR_SUCCESS
                                                                                                       : ::GetLastError();
}

DWORD RealUnlockerSystem::List(HANDLE folder, std::vector<ListedEntry>& entries) {
    entries.clear();
    std::vector<uint64_t> buffer(64 * 1024 / sizeof(uint64_t));  // 8-byte aligned records
    for (auto kind = FileIdBothDirectoryRestartInfo;; kind = FileIdBothDirectoryInfo) {
        if (!::GetFileInformationByHandleEx(folder, kind, buffer.data(), static_cast<DWORD>(buffer.size() * 8))) {
            const DWORD error = ::GetLastError();
            return error == ERROR_NO_MORE_FILES ? ERROR_SUCCESS : error;
        }
        AddRecords(buffer.data(), entries);
    }
}

DWORD RealUnlockerSystem::Lookup(HANDLE folder, std::wstring_view name, std::vector<ListedEntry>& matches) {
    matches.clear();
    if (name.empty() || name.size() > 32767) return ERROR_INVALID_NAME;
    if (!HasWildcard(name)) {
        // The listing filtered by the name: one record, or the few that differ from it in case.
        std::vector<uint64_t> buffer(16 * 1024 / sizeof(uint64_t));
        UNICODE_STRING mask{static_cast<USHORT>(name.size() * sizeof(wchar_t)), static_cast<USHORT>(name.size() * sizeof(wchar_t)),
                            const_cast<wchar_t*>(name.data())};
        for (BOOLEAN restart = TRUE;; restart = FALSE) {
            IO_STATUS_BLOCK status{};
            const NTSTATUS result =
                ::NtQueryDirectoryFile(folder, nullptr, nullptr, nullptr, &status, buffer.data(),
                                       static_cast<ULONG>(buffer.size() * 8), FileIdBothDirectoryInformation, FALSE,
                                       restart ? &mask : nullptr, restart);
            if (result == kNoMoreFiles || result == kNoSuchFile) break;
            if (result < 0) {
                if (!restart) break;
                matches.clear();
                return ::RtlNtStatusToDosError(result);
            }
            AddRecords(buffer.data(), matches);
        }
        return matches.empty() ? ERROR_FILE_NOT_FOUND : ERROR_SUCCESS;
    }
    std::vector<ListedEntry> all;
    if (const DWORD error = List(folder, all)) return error;
    for (auto& entry : all)
        if (Text::IEquals(entry.Name, name)) matches.push_back(std::move(entry));
    return matches.empty() ? ERROR_FILE_NOT_FOUND : ERROR_SUCCESS;
}

DWORD RealUnlockerSystem::Keep(HANDLE parent, std::wstring_view name, ACCESS_MASK access, UniqueFileHandle& entry) {
    return OpenRelative(parent, name, access, entry, FILE_SHARE_READ | FILE_SHARE_WRITE);
}

DWORD RealUnlockerSystem::SetSecurity(HANDLE entry, SECURITY_INFORMATION what, PSID owner, PACL dacl) {
    // On the handle alone: SetSecurityInfo would also push inheritable entries down the tree by
    // path, a walk of its own that the engine does not control. The engine visits every entry.
    SECURITY_DESCRIPTOR descriptor;
    if (const DWORD error = BuildDescriptor(descriptor, what, owner, dacl)) return error;
    const SECURITY_INFORMATION parts = what & (OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION);
    return ::SetKernelObjectSecurity(entry, parts, &descriptor) ? ERROR_SUCCESS : ::GetLastError();
}

std::optional<std::wstring> RealUnlockerSystem::RepointRisk(const std::wstring& longPath) {
    const auto normal = PathUtil::Normalize(Unlocker::Short(longPath));
    if (!normal) return L"invalid path";
    // Every name on the way below the drive root: whoever may rename or delete it (its own
    // rights, or the right to delete children in its folder) can put a link in its place.
    constexpr ACCESS_MASK ownRights = DELETE | WRITE_DAC | WRITE_OWNER | GENERIC_ALL;
    constexpr ACCESS_MASK folderRights = FILE_DELETE_CHILD | WRITE_DAC | WRITE_OWNER | GENERIC_ALL;
    for (std::wstring item = *normal; item.size() > 3;) {
        const size_t cut = item.find_last_of(L'\\');
        std::wstring parent = item.substr(0, std::max<size_t>(cut, 2));
        if (parent.size() == 2) parent += L'\\';
        DWORD error = ERROR_SUCCESS;
        if (OthersHold(Unlocker::Long(item), ownRights, error) || OthersHold(Unlocker::Long(parent), folderRights, error)) {
            if (error != ERROR_SUCCESS && error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND)
                return L"cannot read the access rules of " + item;
            if (error == ERROR_SUCCESS)
                return L"a user without administrator rights could replace " + item + L" before the restart";
        }
        item = std::move(parent);
    }
    return std::nullopt;
}

DWORD RealUnlockerSystem::QueueForRestart(const std::wstring& longPath) {
    return ::MoveFileExW(longPath.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT) ? ERROR_SUCCESS : ::GetLastError();
}

DWORD RealUnlockerSystem::RmStart(DWORD& session) {
    wchar_t key[CCH_RM_SESSION_KEY + 1] = L"";
    return ::RmStartSession(&session, 0, key);
}

DWORD RealUnlockerSystem::RmRegister(DWORD session, const std::vector<std::wstring>& files) {
    std::vector<LPCWSTR> names;
    names.reserve(files.size());
    for (const auto& file : files) names.push_back(file.c_str());
    return ::RmRegisterResources(session, static_cast<UINT>(names.size()), names.data(), 0, nullptr, 0, nullptr);
}

DWORD RealUnlockerSystem::RmList(DWORD session, UINT& needed, UINT& count, RM_PROCESS_INFO* records) {
    DWORD reasons = 0;
    return ::RmGetList(session, &needed, &count, records, &reasons);
}

void RealUnlockerSystem::RmStop(DWORD session) { ::RmEndSession(session); }

bool RealUnlockerSystem::EndProcess(const LockerInfo& locker) {
    const auto pid = static_cast<DWORD>(locker.Pid);
    if (locker.Pid <= 4 || pid == ::GetCurrentProcessId() || Processes::IsCritical(locker.Name)) return false;
    // One handle from the check to the end: while it is open, the id cannot pass to another process.
    UniqueHandle process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid));
    if (!process) return false;
    FILETIME created{}, exited{}, kernel{}, user{};
    if (!::GetProcessTimes(process.get(), &created, &exited, &kernel, &user)) return false;
    const uint64_t start = static_cast<uint64_t>(created.dwHighDateTime) << 32 | created.dwLowDateTime;
    if (locker.StartTime != 0 && start != locker.StartTime) return false;  // the id names another process now

    struct Search {
        DWORD Pid;
        bool Asked = false;
    } search{pid};
    ::EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            DWORD owner = 0;
            ::GetWindowThreadProcessId(window, &owner);
            if (owner == s->Pid && ::IsWindowVisible(window) && !::GetWindow(window, GW_OWNER)) {
                ::PostMessageW(window, WM_CLOSE, 0, 0);
                s->Asked = true;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    if (search.Asked && ::WaitForSingleObject(process.get(), PoliteCloseMs) == WAIT_OBJECT_0) return true;
    if (!::TerminateProcess(process.get(), 1)) return false;
    (void)::WaitForSingleObject(process.get(), 2000);
    return true;
}

bool RealUnlockerSystem::StopService(const std::wstring& serviceName) { return ServiceTools::Stop(serviceName); }

std::vector<std::wstring> RealUnlockerSystem::EndProcessesUnder(const std::wstring& folder) {
    return Processes::KillUnder({folder}, {});
}

void RealUnlockerSystem::RestartShell() {
    // Started as the signed-in user: an Explorer started the ordinary way from here would run
    // as administrator and hand those rights to everything the user opens from the desktop.
    if (auto refused = ExplorerRestart::StartNew())
        AppLog::Write(L"Windows Explorer was closed to free a file and could not be started again: " + *refused);
}

void RealUnlockerSystem::Pause(DWORD milliseconds) { ::Sleep(milliseconds); }

}  // namespace Vantorel::Core
