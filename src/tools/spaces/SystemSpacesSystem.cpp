// The storage-area rules against this machine's folders, and the actions that free space the
// supported way: Windows' own tools, the shell's Recycle Bin, and folder emptying.
#include "tools/spaces/SystemSpaces.h"

#include "core/base/AppLog.h"
#include "core/base/Handles.h"
#include "core/base/PathUtil.h"
#include "core/base/WinError.h"
#include "core/files/UnlinkedFiles.h"
#include "core/files/Unlocker.h"
#include "core/files/UnlockerSystem.h"
#include "core/processes/Processes.h"
#include "core/processes/ServiceTools.h"
#include "core/safety/Safety.h"
#include "core/support/Invariant.h"
#include "core/support/Text.h"
#include "tools/spaces/FolderEmptier.h"

#include <shellapi.h>

#include <array>
#include <optional>
#include <vector>

namespace Vantorel::Core {
namespace {

// The services that hold Windows Update's downloads, in the order they are stopped.
constexpr std::array<const wchar_t*, 3> kUpdateServices{L"wuauserv", L"bits", L"usosvc"};

std::optional<std::wstring> Folder(const std::wstring& path) {
    return path.empty() ? std::nullopt : std::optional<std::wstring>(path);
}

// The folder's entries and their removal, each reached without following a link on the way:
// Windows\Temp and a user's own Temp are writable by programs without administrator rights,
// which could swap a listed sub-folder for a junction before it is emptied.
class UnlinkedVolume final : public DiskLister, public EntryRemover {
public:
    explicit UnlinkedVolume(UnlockerSystem& files) : files_(files) {}

    DiskListStatus List(std::wstring_view folder, DiskListing& out) override {
        out.Clear();
        if (!files_.List(folder, listed_)) return DiskListStatus::Failed;
        for (const auto& entry : listed_) out.Add(entry.Name, entry.Attributes, 0, entry.Size, entry.Modified);
        return DiskListStatus::Complete;
    }
    bool RemoveFile(std::wstring_view path, uint32_t attributes) override {
        return files_.RemoveFile(path, attributes, false) == ERROR_SUCCESS;
    }
    bool RemoveFolder(std::wstring_view path, uint32_t attributes) override {
        return files_.RemoveFolder(path, attributes) == ERROR_SUCCESS;
    }

private:
    UnlinkedFiles files_;
    std::vector<UnlockerSystem::ListedEntry> listed_;
};

// Stops Windows Update's services for as long as it lives, and starts again those that ran.
class UpdateServicesPaused {
public:
    UpdateServicesPaused() {
        for (const wchar_t* name : kUpdateServices) {
            if (ServiceTools::IsRunning(name)) running_.emplace_back(name);
        }
        // All three, whatever they reported: one that was starting must not start writing now.
        for (const wchar_t* name : kUpdateServices) (void)ServiceTools::Stop(name);
    }
    ~UpdateServicesPaused() {
        for (const auto& name : running_) (void)ServiceTools::Start(name);
    }
    UpdateServicesPaused(const UpdateServicesPaused&) = delete;
    UpdateServicesPaused& operator=(const UpdateServicesPaused&) = delete;

private:
    std::vector<std::wstring> running_;
};

std::optional<std::wstring> DeleteSingleFile(std::wstring_view path) {
    const auto n = PathUtil::Normalize(path);
    if (!n) return L"not a local file path";
    const DWORD error = UnlinkedFiles(RealUnlockerSystem::Instance()).RemoveFile(*n, 0, true);
    if (error != ERROR_SUCCESS) return ErrorMessage(error);
    return std::nullopt;
}

}  // namespace

std::optional<SpaceRule> SystemSpaces::Match(std::wstring_view path, bool isDirectory) {
    const SpaceFolders folders{Folder(PathUtil::Windows()), Folder(PathUtil::ProgramData()),
                               Folder(PathUtil::ProgramFiles()), Folder(PathUtil::ProgramFilesX86())};
    return MatchIn(folders, [](std::wstring_view n) { return Safety::CheckPath(n, false, true); }, path, isDirectory);
}

std::optional<std::wstring> SystemSpaces::Run(SpaceAction action, std::wstring_view path, std::stop_token stop) {
    const auto tool = [](const wchar_t* exe) { return PathUtil::Combine(PathUtil::System32(), exe); };
    const auto drive = [&]() -> std::optional<std::wstring> { return DriveOf(path); };
    switch (action) {
    case SpaceAction::HibernateOff:
        return Tool(tool(L"powercfg.exe"), L"/hibernate off", 60000, stop);
    case SpaceAction::HibernateReduce:
        return Tool(tool(L"powercfg.exe"), L"/hibernate /type reduced", 60000, stop);
    case SpaceAction::ComponentCleanup:
        return Tool(tool(L"Dism.exe"), L"/Online /Cleanup-Image /StartComponentCleanup", 10800000, stop);
    case SpaceAction::ComponentResetBase:
        return Tool(tool(L"Dism.exe"), L"/Online /Cleanup-Image /StartComponentCleanup /ResetBase", 10800000, stop);
    case SpaceAction::DeleteOldestRestorePoint: {
        // The drive comes from a normalised path, so it is always a letter and a colon.
        const auto d = drive();
        if (!d) return L"not a local drive path";
        return Tool(tool(L"vssadmin.exe"), L"delete shadows /for=" + *d + L" /oldest /quiet", 300000, stop);
    }
    case SpaceAction::EmptyRecycleBin: {
        const auto d = drive();
        if (!d) return L"not a local drive path";
        // Only the bin of that drive: no confirmation, progress or sound from a worker.
        const std::wstring root = *d + L"\\";
        return RecycleBinOutcome(
            ::SHEmptyRecycleBinW(nullptr, root.c_str(), SHERB_NOCONFIRMATION | SHERB_NOPROGRESSUI | SHERB_NOSOUND));
    }
    case SpaceAction::EmptyFolder:
        return EmptyFolder(path, stop);
    case SpaceAction::DeleteSingleFile:
        return DeleteSingleFile(path);
    case SpaceAction::DeliveryOptimization: {
        const auto r = Processes::PowerShell(L"Delete-DeliveryOptimizationCache -Force -ErrorAction Stop", 300000, stop);
        return ToolOutcome(r.TimedOut, r.ExitCode, r.Output, r.Stopped);
    }
    default:
        return L"not a background action";
    }
}

std::optional<std::wstring> SystemSpaces::Tool(const std::wstring& exe, std::wstring_view arguments, int32_t timeoutMs,
                                               std::stop_token stop) {
    const auto r = Processes::Run(exe, arguments, timeoutMs, false, std::move(stop));
    const std::wstring name = exe.substr(exe.find_last_of(L"\\/") + 1);
    // A tool's output may hold line breaks: escaped, so that no output can pass for a log entry.
    AppLog::Write(L"Disk usage: " + name + L" " + std::wstring(arguments) + L" -> " + Invariant::Integer(r.ExitCode) + L" " +
                  Text::OneLine(Text::Trim(r.Output)) + (r.Stopped ? L" (stopped)" : L""));
    return ToolOutcome(r.TimedOut, r.ExitCode, r.Output, r.Stopped);
}

std::optional<std::wstring> SystemSpaces::EmptyFolder(std::wstring_view path, std::stop_token stop) {
    return EmptyFolder(path, RealUnlockerSystem::Instance(), std::move(stop));
}

std::optional<std::wstring> SystemSpaces::EmptyFolder(std::wstring_view path, UnlockerSystem& files,
                                                      std::stop_token stop) {
    // A relative or unusual spelling could name another folder than the one shown (an empty
    // known folder would become the current folder): only a normalised folder below a drive
    // root is emptied.
    const auto n = PathUtil::Normalize(path);
    if (!n || n->size() <= 3) return L"not a folder that can be emptied: " + std::wstring(path);
    const std::wstring target = Unlocker::Long(*n);
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return std::nullopt;
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return L"the folder is a link; what it points to is not emptied";

    std::optional<UpdateServicesPaused> paused;
    const auto updates = PathUtil::Normalize(PathUtil::Combine(PathUtil::Windows(), L"SoftwareDistribution"));
    if (updates && PathUtil::IsSameOrUnder(*n, *updates)) {
        // TrustedInstaller runs while Windows installs updates: pulling their files away then
        // can leave an update half installed.
        if (ServiceTools::IsRunning(L"TrustedInstaller"))
            return L"Windows is installing updates; try again when it has finished.";
        paused.emplace();
    }
    UnlinkedVolume volume(files);
    const FolderEmptier::Outcome outcome = FolderEmptier::Empty(*n, volume, volume, stop);
    paused.reset();
    if (!outcome.Listed) return L"the folder could not be read: " + *n;
    AppLog::Write(L"Disk usage: emptied " + Text::OneLine(*n) +
                  (outcome.InUse > 0 ? L", " + Invariant::Integer(outcome.InUse) + L" items in use" : std::wstring()) +
                  (outcome.Stopped ? L" (stopped)" : L""));
    if (outcome.Stopped) return std::wstring(Stopped);
    if (outcome.InUse == 0) return std::nullopt;
    return InUseNote(outcome.InUse);
}

}  // namespace Vantorel::Core
