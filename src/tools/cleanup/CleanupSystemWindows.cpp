// The quick cleanup's questions to Windows: known folders, listings and removals through
// extended-length paths, running installers, the shell's Recycle Bins, storage-area actions.
#include "tools/cleanup/QuickCleaner.h"

#include "core/AppLog.h"
#include "core/Handles.h"
#include "core/PathUtil.h"
#include "core/Processes.h"
#include "core/Unlocker.h"
#include "tools/spaces/SystemSpaces.h"

#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>
#include <limits>

namespace Vantorel::Core {
namespace {

int64_t Ticks(const FILETIME& time) { return static_cast<int64_t>((uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime); }

std::optional<std::wstring> Normal(const std::wstring& path) { return path.empty() ? std::nullopt : PathUtil::Normalize(path); }


class WindowsCleanupSystem final : public CleanupSystem {
public:
    std::optional<std::wstring> LocalAppData() override {
        PWSTR path = nullptr;
        std::optional<std::wstring> folder;
        if (SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_DONT_VERIFY, nullptr, &path)) && path)
            folder = Normal(path);
        ::CoTaskMemFree(path);
        return folder;
    }
    std::optional<std::wstring> Windows() override { return Normal(PathUtil::Windows()); }
    std::optional<std::wstring> ProgramData() override { return Normal(PathUtil::ProgramData()); }

    std::optional<uint32_t> Attributes(const std::wstring& path) override {
        const DWORD attributes = ::GetFileAttributesW(Unlocker::Long(path).c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) return std::nullopt;
        return attributes;
    }

    std::optional<int64_t> FileLength(const std::wstring& path) override {
        WIN32_FILE_ATTRIBUTE_DATA data{};
        if (!::GetFileAttributesExW(Unlocker::Long(path).c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
        return static_cast<int64_t>((uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow);
    }

    bool List(const std::wstring& folder, std::vector<CleanupEntry>& entries) override {
        entries.clear();
        WIN32_FIND_DATAW data{};
        // The long names only: a pattern is matched by the cleanup, never against 8.3 aliases.
        UniqueFindHandle find(::FindFirstFileExW((Unlocker::Long(folder) + L"\\*").c_str(), FindExInfoBasic, &data,
                                                 FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH));
        if (!find) return ::GetLastError() == ERROR_FILE_NOT_FOUND;
        do {
            const std::wstring_view name = data.cFileName;
            if (name == L"." || name == L"..") continue;
            entries.push_back({std::wstring(name), data.dwFileAttributes,
                               static_cast<int64_t>((uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow),
                               Ticks(data.ftCreationTime), Ticks(data.ftLastWriteTime)});
        } while (::FindNextFileW(find.get(), &data));
        return true;
    }

    bool RemoveFile(const std::wstring& path, uint32_t attributes, bool clearAll) override {
        const std::wstring target = Unlocker::Long(path);
        if (clearAll) {
            ::SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
        } else if (attributes & FILE_ATTRIBUTE_READONLY) {
            const DWORD cleared = attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY);
            ::SetFileAttributesW(target.c_str(), cleared ? cleared : FILE_ATTRIBUTE_NORMAL);
        }
        ::DeleteFileW(target.c_str());
        // Windows may report a deletion that did not happen (a file still open elsewhere stays
        // until it is closed): an entry counts as removed only once it is really gone.
        return !Unlocker::Exists(target);
    }

    bool RemoveFolder(const std::wstring& path) override {
        const std::wstring target = Unlocker::Long(path);
        // On a junction or a symbolic link this removes the link, never what it points to.
        ::RemoveDirectoryW(target.c_str());
        return !Unlocker::Exists(target);
    }

    std::vector<std::wstring> InstallerFolders() override {
        std::vector<std::wstring> folders;
        for (const auto& process : Processes::Snapshot(true)) {
            if (!process.Path || !QuickCleaner::IsInstallerImage(process.Name)) continue;
            const size_t slash = process.Path->find_last_of(L'\\');
            if (slash != std::wstring::npos) folders.push_back(process.Path->substr(0, slash));
        }
        return folders;
    }

    int64_t Now() override {
        FILETIME now{};
        ::GetSystemTimeAsFileTime(&now);
        return Ticks(now);
    }

    RecycleBinContent QueryRecycleBin() override {
        SHQUERYRBINFO info{};
        info.cbSize = sizeof(info);
        if (::SHQueryRecycleBinW(nullptr, &info) != S_OK) return {};
        return {std::max<int64_t>(0, info.i64Size),
                static_cast<int32_t>(std::clamp<int64_t>(info.i64NumItems, 0, std::numeric_limits<int32_t>::max()))};
    }

    int32_t EmptyRecycleBins() override {
        return static_cast<int32_t>(
            ::SHEmptyRecycleBinW(nullptr, nullptr, SHERB_NOCONFIRMATION | SHERB_NOPROGRESSUI | SHERB_NOSOUND));
    }

    std::optional<std::wstring> RunSpaceAction(SpaceAction action, const std::wstring& path) override {
        return SystemSpaces::Run(action, path);
    }

    void Log(const std::wstring& line) override { AppLog::Write(line); }
};

}  // namespace

CleanupSystem& QuickCleaner::RealSystem() {
    static WindowsCleanupSystem system;
    return system;
}

void QuickCleaner::ScanSizes(std::vector<CleanupItem>& items, const Progress& progress, std::stop_token token) {
    ScanSizes(items, progress, std::move(token), RealSystem());
}

CleanupRunReport QuickCleaner::Clean(std::vector<CleanupItem>& items, const Progress& progress, std::stop_token token) {
    return Clean(items, progress, std::move(token), RealSystem());
}

}  // namespace Vantorel::Core
