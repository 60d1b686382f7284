// The quick cleanup's questions to Windows: known folders, listings and removals through
// extended-length paths, running installers, the shell's Recycle Bins, storage-area actions.
#include "tools/cleanup/QuickCleaner.h"

#include "core/base/AppLog.h"
#include "core/base/Handles.h"
#include "core/base/PathUtil.h"
#include "core/processes/Processes.h"
#include "core/files/UnlinkedFiles.h"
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

class WindowsQuickCleanerSystem final : public QuickCleanerSystem {
public:
    explicit WindowsQuickCleanerSystem(UnlockerSystem& files) : files_(files) {}

    std::optional<std::wstring> LocalAppData() override { return Normal(KnownFolderPath(FOLDERID_LocalAppData)); }
    std::optional<std::wstring> Windows() override { return Normal(PathUtil::Windows()); }
    std::optional<std::wstring> ProgramData() override { return Normal(PathUtil::ProgramData()); }

    // Every entry is reached without following a link on the way: the temporary folders are
    // writable by programs without administrator rights, which could swap a listed sub-folder
    // for a junction to a folder this program, as administrator, must never empty.
    std::optional<uint32_t> Attributes(const std::wstring& path) override { return files_.Attributes(path); }
    std::optional<int64_t> FileLength(const std::wstring& path) override { return files_.FileLength(path); }

    bool List(const std::wstring& folder, std::vector<CleanupEntry>& entries) override {
        entries.clear();
        // The long names only: a pattern is matched by the cleanup, never against 8.3 aliases.
        std::vector<UnlockerSystem::ListedEntry> listed;
        if (!files_.List(folder, listed)) return false;
        entries.reserve(listed.size());
        for (auto& entry : listed)
            entries.push_back({std::move(entry.Name), entry.Attributes, entry.Size, entry.Created, entry.Modified});
        return true;
    }

    bool RemoveFile(const std::wstring& path, uint32_t attributes, bool clearAll) override {
        return files_.RemoveFile(path, attributes, clearAll) == ERROR_SUCCESS;
    }
    bool RemoveFolder(const std::wstring& path) override { return files_.RemoveFolder(path, 0) == ERROR_SUCCESS; }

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
    UnlinkedFiles files_;
};

}  // namespace

QuickCleanerSystem& QuickCleaner::RealSystem() {
    static WindowsQuickCleanerSystem system(RealUnlockerSystem::Instance());
    return system;
}

std::unique_ptr<QuickCleanerSystem> QuickCleaner::RealSystemOver(UnlockerSystem& files) {
    return std::make_unique<WindowsQuickCleanerSystem>(files);
}

void QuickCleaner::ScanSizes(std::vector<CleanupItem>& items, const Progress& progress, std::stop_token token) {
    ScanSizes(items, progress, std::move(token), RealSystem());
}

CleanupRunReport QuickCleaner::Clean(std::vector<CleanupItem>& items, const Progress& progress, std::stop_token token) {
    return Clean(items, progress, std::move(token), RealSystem());
}

}  // namespace Vantorel::Core
