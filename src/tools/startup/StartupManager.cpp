#include "tools/startup/StartupManager.h"

#include "core/base/AppLog.h"
#include "core/base/Handles.h"
#include "core/backups/BackupSession.h"
#include "core/registry/Reg.h"
#include "core/shell/LnkReader.h"
#include "core/base/PathUtil.h"
#include "core/files/UnlinkedFiles.h"
#include "core/support/Text.h"
#include "core/base/WinError.h"
#include "tools/startup/StartupApproved.h"

#include <shlobj.h>

#include <algorithm>
#include <span>

namespace Vantorel::Core {
namespace {

RegLoc MachineKey(std::wstring_view path) { return RegLoc(RegHive::LocalMachine, std::wstring(L"SOFTWARE\\") + std::wstring(path)); }

RegLoc UserKey(const std::wstring& sid, std::wstring_view path) {
    return RegLoc(RegHive::Users, sid + L"\\Software\\" + std::wstring(path));
}

std::wstring Approved(std::wstring_view leaf) { return std::wstring(StartupManager::ApprovedPath) + L"\\" + std::wstring(leaf); }

std::optional<std::wstring> KnownFolder(REFKNOWNFOLDERID id) { return PathUtil::Normalize(KnownFolderPath(id)); }

// The approved value's bytes when it is binary; anything else reads as enabled.
bool ReadEnabled(HKEY approved, std::wstring_view name) {
    if (!approved) return true;
    const auto value = Reg::GetValue(approved, name);
    if (!value || value->Type != REG_BINARY) return true;
    return StartupApproved::IsEnabled(std::span<const uint8_t>(value->Data));
}

uint64_t UtcNow() {
    FILETIME now{};
    ::GetSystemTimeAsFileTime(&now);
    return (static_cast<uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
}

std::wstring FileName(const std::wstring& path) { return path.substr(path.find_last_of(L'\\') + 1); }

std::wstring RegistryError(const wchar_t* what, const RegLoc& key, LONG code) {
    return std::wstring(what) + L" " + key.Display() + L": " + ErrorMessage(static_cast<DWORD>(code));
}

// The copy of a Startup-folder file kept in its removal's backup, beside info.txt and
// registry.reg, so that a deleted entry can be put back by hand.
constexpr const wchar_t* kFileCopyFolder = L"StartupFile";

std::optional<std::wstring> KeepCopy(BackupSession& session, const std::wstring& file) {
    const std::wstring folder = PathUtil::Combine(session.Folder(), kFileCopyFolder);
    if (!::CreateDirectoryW(folder.c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS)
        return L"Could not create " + folder + L": " + ErrorMessage(::GetLastError());
    const std::wstring copy = PathUtil::Combine(folder, FileName(file));
    if (!::CopyFileW(file.c_str(), copy.c_str(), TRUE))
        return L"Could not copy " + file + L" into the backup: " + ErrorMessage(::GetLastError());
    return std::nullopt;
}

// A read-only flag would make the deletion fail; nothing else about the file matters any more.
// The file is reached without following a link on the way: the user's own Startup folder, or
// a folder above it, could have been swapped for a junction since the list was read.
DWORD DeleteStartupFile(const std::wstring& file, UnlockerSystem& system) {
    UnlinkedFiles files(system);
    const DWORD error = files.RemoveFile(file, files.Attributes(file).value_or(0), false);
    return error == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : error;
}

// The entry's readable line: "- " when it was saved and will be deleted, "! " when it stays.
void Record(BackupSession& session, const wchar_t* kind, const std::wstring& item, const std::optional<std::wstring>& notSaved) {
    session.Info() += (notSaved ? L"! " : L"- ") + std::wstring(kind) + L": " + Text::OneLine(item) + L"\r\n";
}

std::optional<std::wstring> RemoveFileEntry(const StartupEntry& entry, BackupSession& session, UnlockerSystem& files) {
    const std::wstring& file = *entry.FilePath;
    const bool exists = PathUtil::FileExists(file);
    std::optional<std::wstring> notSaved;
    if (exists) notSaved = KeepCopy(session, file);
    if (!session.SaveValue(entry.ApprovedKey, entry.ApprovedValueName) && !notSaved)
        notSaved = L"Could not save " + entry.ApprovedKey.Display() + L" -> " + entry.ApprovedValueName;
    Record(session, L"StartupFile", file, notSaved);
    if (exists && !notSaved)
        session.Info() += L"  copy: " + std::wstring(kFileCopyFolder) + L"\\" + Text::OneLine(FileName(file)) + L"\r\n";
    session.Commit();
    if (notSaved) return *notSaved + L"; nothing was deleted.";
    if (const DWORD error = exists ? DeleteStartupFile(file, files) : ERROR_SUCCESS; error != ERROR_SUCCESS)
        return L"Could not delete " + file + L": " + ErrorMessage(error);
    return std::nullopt;
}

std::optional<std::wstring> RemoveRunValue(const StartupEntry& entry, BackupSession& session) {
    std::optional<std::wstring> notSaved;
    if (!session.SaveValue(entry.RunKey, entry.Name) || !session.SaveValue(entry.ApprovedKey, entry.ApprovedValueName))
        notSaved = L"Could not save " + entry.RunKey.Display() + L" -> " + entry.Name;
    Record(session, L"StartupKey", entry.RunKey.HiveShort() + L"\\" + entry.RunKey.Path + L" -> " + entry.Name, notSaved);
    session.Commit();
    if (notSaved) return *notSaved + L"; nothing was deleted.";
    if (const LONG rc = Reg::DeleteValue(entry.RunKey, entry.Name); rc != ERROR_SUCCESS)
        return RegistryError(L"Could not delete the value in", entry.RunKey, rc);
    return std::nullopt;
}

}  // namespace

std::wstring StartupEntry::SourceLabel() const {
    switch (Source) {
        case StartupSource::HkcuRun: return L"HKCU Run";
        case StartupSource::HklmRun64: return L"HKLM Run (x64)";
        case StartupSource::HklmRun32: return L"HKLM Run (x86)";
        case StartupSource::UserStartupFolder: return L"Startup (User)";
        default: return L"Startup (All Users)";
    }
}

std::vector<StartupEntry> StartupManager::Load() {
    std::vector<StartupEntry> list;
    const auto& sid = Reg::CurrentSid();
    const bool user = sid && !sid->empty();
    if (user) ReadRegRun(list, UserKey(*sid, RunPath), UserKey(*sid, Approved(L"Run")), StartupSource::HkcuRun, true);
    ReadRegRun(list, MachineKey(RunPath), MachineKey(Approved(L"Run")), StartupSource::HklmRun64, true);
    ReadRegRun(list, MachineKey(std::wstring(L"WOW6432Node\\") + RunPath), MachineKey(Approved(L"Run32")),
               StartupSource::HklmRun32, false);
    if (user) {
        if (auto folder = KnownFolder(FOLDERID_Startup))
            ReadFolder(list, *folder, UserKey(*sid, Approved(L"StartupFolder")), StartupSource::UserStartupFolder);
    }
    if (auto folder = KnownFolder(FOLDERID_CommonStartup))
        ReadFolder(list, *folder, MachineKey(Approved(L"StartupFolder")), StartupSource::CommonStartupFolder);
    std::stable_sort(list.begin(), list.end(),
                     [](const StartupEntry& a, const StartupEntry& b) { return Text::ICompare(a.Name, b.Name) < 0; });
    return list;
}

void StartupManager::ReadRegRun(std::vector<StartupEntry>& list, const RegLoc& runKey, const RegLoc& approvedKey,
                                StartupSource source, bool prefer64) {
    const UniqueKey run = runKey.Open(false);
    if (!run) return;
    const UniqueKey approved = approvedKey.Open(false);
    for (const auto& name : Reg::ValueNames(runKey)) {
        if (name.empty()) continue;  // the default value starts nothing
        const auto value = Reg::GetValue(run.get(), name);
        const auto data = value ? value->AsString() : std::nullopt;
        if (!data || Text::IsBlank(*data)) continue;
        StartupEntry entry;
        entry.Name = name;
        entry.Command = std::wstring(Text::Trim(*data));
        entry.TargetPath = PathUtil::ExtractExecutable(PathUtil::Expand(*data, prefer64), prefer64);
        // A bare file name is looked up on the search path at start: only a full path can be missing.
        entry.Broken = entry.TargetPath && !entry.TargetPath->empty() &&
                       entry.TargetPath->find(L'\\') != std::wstring::npos && !PathUtil::FileExists(*entry.TargetPath);
        entry.ApprovedValueName = name;
        entry.Source = source;
        entry.Enabled = ReadEnabled(approved.get(), name);
        entry.RunKey = runKey;
        entry.ApprovedKey = approvedKey;
        list.push_back(std::move(entry));
    }
}

void StartupManager::ReadFolder(std::vector<StartupEntry>& list, const std::wstring& folder, const RegLoc& approvedKey,
                                StartupSource source) {
    if (folder.empty() || !PathUtil::FolderExists(folder)) return;
    const UniqueKey approved = approvedKey.Open(false);
    WIN32_FIND_DATAW data{};
    UniqueFindHandle find(::FindFirstFileExW(PathUtil::Combine(folder, L"*").c_str(), FindExInfoBasic, &data,
                                             FindExSearchNameMatch, nullptr, 0));
    if (!find) return;
    do {
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        const std::wstring fileName = data.cFileName;
        if (Text::IEquals(fileName, L"desktop.ini")) continue;
        const std::wstring file = PathUtil::Combine(folder, fileName);
        StartupEntry entry;
        entry.Command = file;
        if (Text::IEndsWith(fileName, L".lnk")) {
            const auto candidates = LnkReader::Paths(file);
            if (!candidates.empty()) {
                entry.Command = candidates.front();
                entry.Broken = entry.Command.find(L'\\') != std::wstring::npos && !PathUtil::FileExists(entry.Command);
            }
        }
        const size_t dot = fileName.rfind(L'.');
        entry.Name = dot == std::wstring::npos ? fileName : fileName.substr(0, dot);
        entry.TargetPath = entry.Command;
        entry.FilePath = file;
        entry.ApprovedValueName = fileName;
        entry.Source = source;
        entry.Enabled = ReadEnabled(approved.get(), fileName);
        entry.ApprovedKey = approvedKey;
        list.push_back(std::move(entry));
    } while (::FindNextFileW(find.get(), &data));
}


std::optional<std::wstring> StartupManager::SetEnabled(StartupEntry& entry, bool enable) {
    try {
        const auto bytes = StartupApproved::Build(enable, UtcNow());
        const RegValue value{REG_BINARY, std::vector<uint8_t>(bytes.begin(), bytes.end())};
        if (const LONG rc = Reg::SetValue(entry.ApprovedKey, entry.ApprovedValueName, value); rc != ERROR_SUCCESS)
            return RegistryError(L"Could not write", entry.ApprovedKey, rc);
        entry.Enabled = enable;
        AppLog::Write(std::wstring(L"Startup ") + (enable ? L"enabled" : L"disabled") + L": " + Text::OneLine(entry.Name));
        return std::nullopt;
    } catch (const std::exception& e) {
        return Text::FromUtf8(e.what());
    }
}

std::optional<std::wstring> StartupManager::Remove(const StartupEntry& entry) {
    return Remove(entry, RealUnlockerSystem::Instance());
}

std::optional<std::wstring> StartupManager::Remove(const StartupEntry& entry, UnlockerSystem& files) {
    try {
        BackupSession session(L"Startup " + entry.Name);
        const auto failure = entry.FilePath && !entry.FilePath->empty() ? RemoveFileEntry(entry, session, files)
                                                                        : RemoveRunValue(entry, session);
        if (failure) return failure;
        if (const LONG rc = Reg::DeleteValue(entry.ApprovedKey, entry.ApprovedValueName); rc != ERROR_SUCCESS)
            return RegistryError(L"Could not delete the value in", entry.ApprovedKey, rc);
        AppLog::Write(L"Startup removed: " + Text::OneLine(entry.Name));
        return std::nullopt;
    } catch (const std::exception& e) {
        return Text::FromUtf8(e.what());
    }
}

}  // namespace Vantorel::Core
