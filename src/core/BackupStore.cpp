#include "core/BackupStore.h"

#include "core/AppLog.h"
#include "core/AppPaths.h"
#include "core/Handles.h"
#include "core/LocalFile.h"
#include "core/PathUtil.h"
#include "core/Processes.h"
#include "core/support/Text.h"

#include <algorithm>

namespace Vantorel::Core {
namespace {

constexpr size_t kMaxInfoBytes = 64u << 20;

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

}  // namespace

std::wstring BackupStore::Folder() { return PathUtil::Combine(AppPaths::Data(), L"Backups"); }

std::vector<BackupInfo> BackupStore::List() noexcept {
    std::vector<BackupInfo> list;
    try {
        const std::wstring root = Folder();
        WIN32_FIND_DATAW entry;
        UniqueFindHandle find(::FindFirstFileExW((root + L"\\*").c_str(), FindExInfoBasic, &entry,
                                                 FindExSearchLimitToDirectories, nullptr, FIND_FIRST_EX_LARGE_FETCH));
        if (!find) return list;
        do {
            const std::wstring name = entry.cFileName;
            if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || name == L"." || name == L"..") continue;
            BackupInfo info;
            info.Folder = PathUtil::Combine(root, name);
            info.Title = name;
            info.Date = LocalDate(entry.ftCreationTime);
            const std::wstring infoFile = PathUtil::Combine(info.Folder, L"info.txt");
            if (PathUtil::FileExists(infoFile)) info.ReadInfo(ReadInfoText(infoFile));
            info.HasRegistry = PathUtil::FileExists(PathUtil::Combine(info.Folder, L"registry.reg"));
            list.push_back(std::move(info));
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
    for (const auto& item : {AppPaths::Data(), root, *normal, file})
        if (!AppPaths::IsTrustedItem(item))
            return L"Refused: " + item + L" may have been written by users other than administrators.";
    return std::nullopt;
}

std::optional<std::wstring> BackupStore::Restore(const BackupInfo& backup) {
    if (!PathUtil::FileExists(PathUtil::Combine(backup.Folder, L"registry.reg"))) return L"no registry backup in this folder";
    if (auto refusal = CheckTrusted(backup.Folder)) {
        AppLog::Write(L"Restore " + backup.Title + L": " + *refusal);
        return refusal;
    }
    // The checked form of the path, so that reg.exe reads the file that was checked.
    const std::wstring file = PathUtil::Combine(*PathUtil::Normalize(backup.Folder), L"registry.reg");
    const auto result = Processes::Run(PathUtil::Combine(PathUtil::System32(), L"reg.exe"), L"import \"" + file + L"\"",
                                       120000, false);
    const std::wstring output(Text::Trim(result.Output));
    AppLog::Write(L"Restore " + backup.Title + L": exit " + Invariant::Integer(result.ExitCode) + L" " + output);
    if (result.ExitCode == 0) return std::nullopt;
    return output;
}

}  // namespace Vantorel::Core
