#include "core/backups/BackupStore.h"

#include "core/base/AppLog.h"
#include "core/base/AppPaths.h"
#include "core/base/DurableFile.h"
#include "core/base/Handles.h"
#include "core/base/LocalFile.h"
#include "core/base/PathUtil.h"
#include "core/processes/Processes.h"
#include "core/backups/RegFile.h"
#include "core/backups/Sha256.h"
#include "core/support/Text.h"
#include "core/base/WinError.h"

#include <algorithm>
#include <unordered_map>

namespace Vantorel::Core {
namespace {

constexpr size_t kMaxInfoBytes = 64u << 20;
// Far beyond any backup the program writes; a larger file is not read into memory to be checked.
constexpr size_t kMaxRegistryBytes = 1u << 30;

Invariant::DateTime LocalDate(const FILETIME& utc) {
    SYSTEMTIME universal{}, local{};
    if (!::FileTimeToSystemTime(&utc, &universal) || !::SystemTimeToTzSpecificLocalTime(nullptr, &universal, &local))
        return {};
    return {local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute, local.wSecond, local.wMilliseconds};
}

std::wstring ReadInfoText(const std::wstring& file) {
    const auto bytes = LocalFile::ReadWhole(file, kMaxInfoBytes);
    if (!bytes) return {};
    std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    return Text::FromUtf8(text);
}

bool IsPlainEntry(const std::wstring& path, bool folder) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return false;
    return ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) == folder;
}

// Why registry.reg is not the file its backup recorded at commit, or nothing. Backups made
// before the record existed have none and rely on the other checks.
std::optional<std::wstring> CheckRecord(const std::wstring& folder, std::string_view content) {
    const std::wstring infoFile = PathUtil::Combine(folder, L"info.txt");
    if (!PathUtil::FileExists(infoFile)) return std::nullopt;
    BackupInfo recorded;
    recorded.ReadInfo(ReadInfoText(infoFile));
    if (!recorded.RegistryRecord) return std::nullopt;
    const auto record = RegistryFileRecord::Parse(*recorded.RegistryRecord);
    if (!record) return L"cannot be checked: the record of it in info.txt is damaged.";
    if (record->Size != content.size())
        return L"is damaged: it holds " + Invariant::Integer(static_cast<int64_t>(content.size())) + L" bytes, the backup wrote " +
               Invariant::Integer(static_cast<int64_t>(record->Size)) + L".";
    const auto digest = Sha256::Of(content);
    if (!digest) return L"cannot be checked: Windows could not compute its checksum.";
    if (*digest != record->Sha256) return L"is damaged: its checksum differs from the one the backup recorded.";
    return std::nullopt;
}

std::wstring ValueDisplay(const RegLoc& key, std::wstring_view name) {
    return Text::OneLine(key.Display() + L" : " + (name.empty() ? std::wstring(L"(default)") : std::wstring(name)));
}

struct StoredValue {
    DWORD Type = 0;
    std::string Data;
};
using StoredValues = std::unordered_map<std::wstring, StoredValue, Text::IHasher, Text::IEqual>;

// Every value of an open key as stored. RegQueryValueExW would not do: it adds a terminator to
// a text value stored without one, so the bytes would differ from what the backup holds.
bool ReadValues(HKEY key, StoredValues& values) {
    values.clear();
    DWORD maxName = 0, maxData = 0;
    if (::RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &maxName, &maxData, nullptr,
                           nullptr) != ERROR_SUCCESS)
        return false;
    std::vector<wchar_t> name(maxName + 1);
    std::string data(maxData, '\0');
    for (DWORD index = 0;; ++index) {
        DWORD nameLength = static_cast<DWORD>(name.size()), dataLength = static_cast<DWORD>(data.size()), type = 0;
        const LONG rc = ::RegEnumValueW(key, index, name.data(), &nameLength, nullptr, &type,
                                        reinterpret_cast<BYTE*>(data.data()), &dataLength);
        if (rc == ERROR_NO_MORE_ITEMS) return true;
        if (rc != ERROR_SUCCESS) return false;  // changed while read: the comparison would not hold
        values.insert_or_assign(std::wstring(name.data(), nameLength), StoredValue{type, data.substr(0, dataLength)});
    }
}

// Every key and value of the backup read back from the registry: nothing when all are there
// with the same type and bytes, else how many are not and the first of them.
std::optional<std::wstring> CompareWithRegistry(const std::vector<RegFile::Key>& keys) {
    size_t checked = 0, differing = 0;
    std::wstring first;
    auto differs = [&](std::wstring what) {
        if (differing++ == 0) first = std::move(what);
    };
    StoredValues stored;
    for (const auto& key : keys) {
        const RegLoc location(key.Root == RegFile::RootKey::LocalMachine ? RegHive::LocalMachine : RegHive::Users, key.Path);
        ++checked;
        UniqueKey handle;
        if (::RegOpenKeyExW(location.HiveKey(), key.Path.c_str(), 0, KEY_QUERY_VALUE | KEY_WOW64_64KEY, handle.put()) !=
                ERROR_SUCCESS ||
            !ReadValues(handle.get(), stored)) {
            differs(Text::OneLine(location.Display()));
            differing += key.Values.size();
            checked += key.Values.size();
            continue;
        }
        for (const auto& value : key.Values) {
            ++checked;
            const auto found = stored.find(value.Name);
            const bool asSaved = value.Deleted ? found == stored.end()
                                               : found != stored.end() &&
                                                     RegFile::ImportedAs(value, found->second.Type, found->second.Data);
            if (!asSaved) differs(ValueDisplay(location, value.Name));
        }
    }
    if (differing == 0) return std::nullopt;
    return L"The restore is incomplete: " + Invariant::Integer(static_cast<int64_t>(differing)) + L" of " +
           Invariant::Integer(static_cast<int64_t>(checked)) + L" keys and values are not as the backup holds them, first " +
           first + L".";
}

// What the restore of an interrupted backup says about it.
std::wstring InterruptedNotice(const RegFile::CompletePart& part) {
    std::wstring notice = L"This backup was interrupted before it was complete; only what it saved before that is restored.";
    if (part.Cut)
        notice += part.CutLine.empty() ? L" The end of registry.reg was never written (it holds only zero bytes)."
                                       : L" The block " + part.CutLine + L" was cut short and is not restored.";
    return notice;
}

// One backup folder as the list shows it.
BackupInfo ReadBackup(const std::wstring& folder, const Invariant::DateTime& created) {
    BackupInfo info;
    info.Folder = folder;
    info.Title = folder.substr(folder.find_last_of(L'\\') + 1);
    info.Date = created;
    const std::wstring infoFile = PathUtil::Combine(folder, L"info.txt");
    // Every version of the program wrote info.txt by its commit at the latest: a backup without
    // one was killed before.
    if (PathUtil::FileExists(infoFile)) info.ReadInfo(ReadInfoText(infoFile));
    else info.Interrupted = true;
    info.HasRegistry = PathUtil::FileExists(PathUtil::Combine(folder, L"registry.reg"));
    return info;
}

}  // namespace

std::wstring BackupStore::Folder() { return PathUtil::Combine(AppPaths::Data(), L"Backups"); }

std::optional<std::wstring> BackupStore::EnsureFolder() {
    if (auto error = AppPaths::EnsureSecureFolder(AppPaths::Data())) return error;
    return AppPaths::EnsureSecureFolder(Folder(), FolderReaders::AdministratorsOnly);
}

std::vector<BackupInfo> BackupStore::List() noexcept {
    std::vector<BackupInfo> list;
    try {
        const std::wstring root = Folder();
        // Folders written by earlier versions let every user read them. Listing creates none,
        // and a folder that cannot be mended is still listed: restoring checks what it reads.
        if (PathUtil::FolderExists(root)) (void)EnsureFolder();
        WIN32_FIND_DATAW entry;
        UniqueFindHandle find(::FindFirstFileExW((root + L"\\*").c_str(), FindExInfoBasic, &entry,
                                                 FindExSearchLimitToDirectories, nullptr, FIND_FIRST_EX_LARGE_FETCH));
        if (!find) return list;
        do {
            const std::wstring name = entry.cFileName;
            if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || name == L"." || name == L"..") continue;
            list.push_back(ReadBackup(PathUtil::Combine(root, name), LocalDate(entry.ftCreationTime)));
        } while (::FindNextFileW(find.get(), &entry));
    } catch (...) {
        // What was read so far stays listed.
    }
    std::stable_sort(list.begin(), list.end(), BackupInfo::NewerFirst);  // moves and compares without throwing
    return list;
}

std::optional<std::wstring> BackupStore::CheckTrusted(const std::wstring& folder) {
    const auto normal = PathUtil::Normalize(folder);
    const std::wstring root = Folder();
    if (!normal || !PathUtil::IsUnder(*normal, root) || normal->find(L'\\', root.size() + 1) != std::wstring::npos)
        return L"Refused: " + folder + L" is not a backup folder of Vantorel.";
    const std::wstring file = PathUtil::Combine(*normal, L"registry.reg");
    if (!IsPlainEntry(*normal, true) || !IsPlainEntry(file, false))
        return L"Refused: " + file + L" is not a plain file in a plain folder.";
    std::vector<std::wstring> items{AppPaths::Data(), root, *normal, file};
    // info.txt holds the record registry.reg is checked against.
    const std::wstring info = PathUtil::Combine(*normal, L"info.txt");
    if (::GetFileAttributesW(info.c_str()) != INVALID_FILE_ATTRIBUTES) {
        if (!IsPlainEntry(info, false)) return L"Refused: " + info + L" is not a plain file in a plain folder.";
        items.push_back(info);
    }
    for (const auto& item : items)
        if (!AppPaths::IsTrustedItem(item))
            return L"Refused: " + item + L" may have been written by users other than administrators.";
    return std::nullopt;
}

std::optional<std::wstring> BackupStore::ReadRegistry(const std::wstring& folder, CheckedRegistry& out) {
    out = {};
    if (auto refusal = CheckTrusted(folder)) return refusal;
    // The checked form of the path, so that what is read is the file that was checked.
    out.Folder = *PathUtil::Normalize(folder);
    out.File = PathUtil::Combine(out.Folder, L"registry.reg");
    const auto bytes = LocalFile::ReadWhole(out.File, kMaxRegistryBytes);
    if (!bytes) return L"Could not read " + out.File + L".";
    std::string_view content(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    // Whether it committed comes from the checked folder itself, not from the caller's listing.
    if (ReadBackup(out.Folder, {}).Interrupted) {
        const auto part = RegFile::FindCompletePart(content);
        if (part.Length == 0) return L"Refused: " + out.File + L" of this interrupted backup holds no complete block.";
        content = content.substr(0, part.Length);
        out.Notice = InterruptedNotice(part);
    } else if (auto damage = CheckRecord(out.Folder, content)) {
        return L"Refused: " + out.File + L" " + *damage;
    }
    out.Whole = content.size() == bytes->size();
    out.Content.assign(content);
    if (auto error = RegFile::Parse(out.Content, out.Document))
        return L"Refused: " + out.File + L" is not a registry backup as Vantorel writes it: " + *error;
    return std::nullopt;
}

std::optional<std::wstring> BackupStore::Restore(const BackupInfo& backup, std::wstring* notice) {
    if (notice) notice->clear();
    if (!PathUtil::FileExists(PathUtil::Combine(backup.Folder, L"registry.reg"))) return L"no registry backup in this folder";
    const std::wstring title = Text::OneLine(backup.Title);
    auto refuse = [&title](std::wstring why) {
        AppLog::Write(L"Restore " + title + L": " + Text::OneLine(why));
        return std::optional<std::wstring>(std::move(why));
    };
    CheckedRegistry checked;
    if (auto refusal = ReadRegistry(backup.Folder, checked)) return refuse(std::move(*refusal));
    std::wstring file = checked.File;
    // reg.exe reads whole files: the complete part of a cut one goes into a file of its own,
    // inside the same protected folder.
    struct RemoveAfter {
        std::wstring File;
        ~RemoveAfter() {
            if (!File.empty()) ::DeleteFileW(File.c_str());
        }
    } completePart;
    if (!checked.Whole) {
        completePart.File = PathUtil::Combine(checked.Folder, L"registry-complete-part.reg");
        if (auto error = DurableFile::Replace(completePart.File, checked.Content, L"restore.part-written"))
            return refuse(L"Could not write " + completePart.File + L": " + *error);
        file = completePart.File;
    }

    const auto result = Processes::Run(PathUtil::Combine(PathUtil::System32(), L"reg.exe"), L"import \"" + file + L"\"",
                                       120000, false);
    const std::wstring output(Text::Trim(result.Output));
    AppLog::Write(L"Restore " + title + L": exit " + Invariant::Integer(result.ExitCode) + L" " + Text::OneLine(output) +
                  (checked.Notice.empty() ? L"" : L" (" + checked.Notice + L")"));
    if (result.ExitCode != 0)
        return output.empty() ? L"reg import failed with exit code " + Invariant::Integer(result.ExitCode) + L"." : output;
    // reg.exe reports success for whatever part of a file it could import: only the registry
    // itself tells whether everything came back.
    if (auto difference = CompareWithRegistry(RegFile::FinalState(checked.Document))) return refuse(std::move(*difference));
    if (notice) *notice = std::move(checked.Notice);
    return std::nullopt;
}

}  // namespace Vantorel::Core
