// The quick cleanup's questions to Windows: known folders, listings and removals through
// extended-length paths, running installers, the shell's Recycle Bins, storage-area actions.
#include "tools/cleanup/QuickCleaner.h"

#include "core/base/AppLog.h"
#include "core/base/Handles.h"
#include "core/base/PathUtil.h"
#include "core/processes/Processes.h"
#include "core/files/Unlocker.h"
#include "core/files/UnlockerSystem.h"
#include "tools/spaces/SystemSpaces.h"

#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>
#include <limits>

namespace Vantorel::Core {
namespace {

int64_t Ticks(const FILETIME& time) { return static_cast<int64_t>((uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime); }

std::optional<std::wstring> Normal(const std::wstring& path) { return path.empty() ? std::nullopt : PathUtil::Normalize(path); }

// Opens an entry below a drive root one name at a time, each relative to the folder opened
// before it, and refuses a path through a link. The temporary folders are writable by programs
// without administrator rights: one that puts a junction where a listed sub-folder was must not
// lead this program, which runs as administrator, into a folder it never meant to empty. The
// path is taken as it is (a name may end in a dot or a space), "D:\" followed by names.
DWORD OpenUnlinked(UnlockerSystem& files, const std::wstring& path, ACCESS_MASK access, UniqueFileHandle& entry) {
    if (path.size() < 4 || path[1] != L':' || path[2] != L'\\') return ERROR_INVALID_NAME;
    UniqueFileHandle folder;
    DWORD error = files.Open(nullptr, Unlocker::Long(path.substr(0, 3)), FILE_READ_ATTRIBUTES | FILE_TRAVERSE, folder);
    for (size_t begin = 3; error == ERROR_SUCCESS;) {
        const size_t end = std::min(path.find(L'\\', begin), path.size());
        const std::wstring_view name = std::wstring_view(path).substr(begin, end - begin);
        if (name.empty() || name == L"." || name == L"..") return ERROR_INVALID_NAME;
        if (end == path.size()) return files.Open(folder.get(), name, access, entry);
        UniqueFileHandle next;
        DWORD attributes = 0;
        error = files.Open(folder.get(), name, FILE_READ_ATTRIBUTES | FILE_TRAVERSE, next);
        if (error == ERROR_SUCCESS) error = files.Attributes(next.get(), attributes);
        if (error == ERROR_SUCCESS && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) error = ERROR_CANT_ACCESS_FILE;
        folder = std::move(next);
        begin = end + 1;
    }
    return error;
}

class WindowsCleanupSystem final : public CleanupSystem {
public:
    explicit WindowsCleanupSystem(UnlockerSystem& files) : files_(files) {}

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
        UniqueFileHandle entry;
        DWORD attributes = 0;
        if (OpenUnlinked(files_, path, FILE_READ_ATTRIBUTES, entry) != ERROR_SUCCESS ||
            files_.Attributes(entry.get(), attributes) != ERROR_SUCCESS)
            return std::nullopt;
        return attributes;
    }

    std::optional<int64_t> FileLength(const std::wstring& path) override {
        UniqueFileHandle entry;
        LARGE_INTEGER size{};
        if (OpenUnlinked(files_, path, FILE_READ_ATTRIBUTES, entry) != ERROR_SUCCESS || !::GetFileSizeEx(entry.get(), &size))
            return std::nullopt;
        return size.QuadPart;
    }

    bool List(const std::wstring& folder, std::vector<CleanupEntry>& entries) override {
        entries.clear();
        UniqueFileHandle handle;
        DWORD attributes = 0;
        if (OpenUnlinked(files_, folder, FILE_READ_ATTRIBUTES | FILE_LIST_DIRECTORY, handle) != ERROR_SUCCESS ||
            files_.Attributes(handle.get(), attributes) != ERROR_SUCCESS || (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
            return false;
        // The long names only: a pattern is matched by the cleanup, never against 8.3 aliases.
        std::vector<UnlockerSystem::ListedEntry> listed;
        if (files_.List(handle.get(), listed) != ERROR_SUCCESS) return false;
        entries.reserve(listed.size());
        for (auto& entry : listed)
            entries.push_back({std::move(entry.Name), entry.Attributes, entry.Size, entry.Created, entry.Modified});
        return true;
    }

    bool RemoveFile(const std::wstring& path, uint32_t attributes, bool clearAll) override {
        {
            UniqueFileHandle entry;
            const ACCESS_MASK access = DELETE | FILE_READ_ATTRIBUTES;
            if (OpenUnlinked(files_, path, access | FILE_WRITE_ATTRIBUTES, entry) != ERROR_SUCCESS &&
                OpenUnlinked(files_, path, access, entry) != ERROR_SUCCESS)
                return false;
            if (clearAll) {
                (void)files_.SetAttributes(entry.get(), FILE_ATTRIBUTE_NORMAL);
            } else if (attributes & FILE_ATTRIBUTE_READONLY) {
                const DWORD cleared = attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY);
                (void)files_.SetAttributes(entry.get(), cleared ? cleared : FILE_ATTRIBUTE_NORMAL);
            }
            (void)files_.Remove(entry.get());
        }  // the deletion happens as the handle closes
        // Windows may report a deletion that did not happen (a file still open elsewhere stays
        // until it is closed): an entry counts as removed only once it is really gone.
        return !Unlocker::Exists(Unlocker::Long(path));
    }

    bool RemoveFolder(const std::wstring& path) override {
        {
            // On a junction or a symbolic link this removes the link, never what it points to.
            UniqueFileHandle entry;
            if (OpenUnlinked(files_, path, DELETE | FILE_READ_ATTRIBUTES, entry) != ERROR_SUCCESS) return false;
            (void)files_.Remove(entry.get());
        }
        return !Unlocker::Exists(Unlocker::Long(path));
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

private:
    UnlockerSystem& files_;
};

}  // namespace

CleanupSystem& QuickCleaner::RealSystem() {
    static WindowsCleanupSystem system(RealUnlockerSystem::Instance());
    return system;
}

std::unique_ptr<CleanupSystem> QuickCleaner::RealSystemOver(UnlockerSystem& files) {
    return std::make_unique<WindowsCleanupSystem>(files);
}

void QuickCleaner::ScanSizes(std::vector<CleanupItem>& items, const Progress& progress, std::stop_token token) {
    ScanSizes(items, progress, std::move(token), RealSystem());
}

CleanupRunReport QuickCleaner::Clean(std::vector<CleanupItem>& items, const Progress& progress, std::stop_token token) {
    return Clean(items, progress, std::move(token), RealSystem());
}

}  // namespace Vantorel::Core
