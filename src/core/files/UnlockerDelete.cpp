// The force-delete ladder: plain delete, ownership reset, closing lockers, deletion at restart.
#include "core/files/Unlocker.h"

#include "core/base/AppPaths.h"
#include "core/base/PathUtil.h"
#include "core/processes/ExplorerRestart.h"
#include "core/safety/Safety.h"
#include "core/support/Invariant.h"
#include "core/support/Text.h"
#include "core/files/UnlinkedFiles.h"
#include "core/files/UnlockerSystem.h"
#include "core/base/WinError.h"

namespace Vantorel::Core {
namespace {

constexpr DWORD kClearedAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                     FILE_ATTRIBUTE_DIRECTORY;
bool IsGone(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }

// One entry that a delete attempt left behind. Two classes drive the ladder: access denied
// (reading, listing or deleting a file was refused) and every other failure, folder removals
// refused with access denied included.
struct Failure {
    std::wstring Path;  // extended-length
    std::wstring Text;
    bool AccessDenied = false;
};

std::wstring FailureText(DWORD error, const std::wstring& path) {
    if (error == ERROR_ACCESS_DENIED) return L"Access to the path '" + path + L"' is denied.";
    if (error == ERROR_SHARING_VIOLATION)
        return L"The process cannot access the file '" + path + L"' because it is being used by another process.";
    return ErrorMessage(error) + L" : '" + path + L"'.";
}

std::optional<std::wstring> LinkAbove(UnlockerSystem& system, const std::wstring& normal) {
    UniqueFileHandle parent;
    std::wstring_view name;
    std::wstring link;
    if (UnlinkedFiles(system).OpenParent(normal, parent, name, &link) != UnlinkedFiles::LinkOnTheWay) return std::nullopt;
    return Unlocker::ThroughLink(link);
}

// One plain delete attempt over a tree, children before their folder. Each entry is opened
// relative to its already open folder and never through a link, so renaming a folder on the
// way and putting a junction in its place cannot send the walk anywhere else.
class DeleteWalk {
public:
    DeleteWalk(UnlockerSystem& system, std::vector<Failure>& failures) : system_(system), failures_(failures) {}

    // The folders above the target are opened afresh from the drive root, one name at a time:
    // between two attempts the ladder waits for lockers whose owners decide when they end, and
    // may have swapped a folder above the target for a junction meanwhile. Such a path is not
    // deleted; the reason is returned.
    std::optional<std::wstring> Run(const std::wstring& normal, const std::wstring& longPath) {
        UniqueFileHandle parent;
        std::wstring_view name;
        std::wstring link;
        const DWORD opened = UnlinkedFiles(system_).OpenParent(normal, parent, name, &link);
        if (opened == UnlinkedFiles::LinkOnTheWay) return Unlocker::ThroughLink(link);
        if (IsGone(opened)) return std::nullopt;
        if (opened != ERROR_SUCCESS) {
            Record(longPath, opened, opened == ERROR_ACCESS_DENIED);
            return std::nullopt;
        }
        const auto attributes = Unlocker::GetEntryAttributes(longPath);
        if (IsGone(attributes.Error)) return std::nullopt;
        if (attributes.Error != ERROR_SUCCESS)
            Record(longPath, attributes.Error, attributes.Error == ERROR_ACCESS_DENIED);
        else
            Entry(parent.get(), name, longPath, attributes.Value, 0);
        return std::nullopt;
    }

private:
    void Record(const std::wstring& path, DWORD error, bool accessClass) {
        failures_.push_back({path, FailureText(error, path), accessClass});
    }

    // `listed` is what the folder's listing (or, for the target, a look by path) reported:
    // where Windows' handle and the listing disagree about a link, the entry is left alone.
    void Entry(HANDLE parent, std::wstring_view name, const std::wstring& path, DWORD listed, int depth) {
        const bool listedLink = listed & FILE_ATTRIBUTE_REPARSE_POINT;
        const bool listedFolder = (listed & FILE_ATTRIBUTE_DIRECTORY) && !listedLink;
        const ACCESS_MASK base = DELETE | FILE_READ_ATTRIBUTES | (listedFolder ? FILE_LIST_DIRECTORY : 0);
        UniqueFileHandle entry;
        DWORD error = system_.Open(parent, name, base | FILE_WRITE_ATTRIBUTES, entry);
        if (error == ERROR_ACCESS_DENIED) error = system_.Open(parent, name, base, entry);
        bool mayDelete = true;
        if (error == ERROR_ACCESS_DENIED && listedFolder) {
            // Its contents may still go; its own removal then fails on its own.
            error = system_.Open(parent, name, FILE_READ_ATTRIBUTES | FILE_LIST_DIRECTORY, entry);
            mayDelete = false;
        }
        if (IsGone(error)) return;
        if (error != ERROR_SUCCESS) return Record(path, error, error == ERROR_ACCESS_DENIED);
        UnlockerSystem::EntryInfo info;
        error = system_.Attributes(entry.get(), info.Attributes);
        if (error != ERROR_SUCCESS) return Record(path, error, error == ERROR_ACCESS_DENIED);

        if (info.Attributes & FILE_ATTRIBUTE_REPARSE_POINT) return RemoveLink(entry, path, mayDelete);
        if (listedLink) {
            // The handle shows a plain entry where the listing showed a link: the system followed
            // it (Wine does), or the entry changed. Deleting through this handle would delete the
            // link's target.
            failures_.push_back({path, L"The link '" + path + L"' could not be opened as a link; it was left in place.", false});
            return;
        }
        const DWORD cleared = info.Attributes & ~kClearedAttributes;
        if (info.Attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM))
            (void)system_.SetAttributes(entry.get(), cleared ? cleared : FILE_ATTRIBUTE_NORMAL);

        if (!(info.Attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            error = system_.Remove(entry.get());
            entry.reset();  // the file goes when the handle closes
            if (error != ERROR_SUCCESS && !IsGone(error)) Record(path, error, error == ERROR_ACCESS_DENIED);
            return;
        }
        if ((!listedFolder || !mayDelete) && system_.Query(entry.get(), info) != ERROR_SUCCESS)
            return Record(path, ERROR_FILE_INVALID, false);  // its identity, to recognise it when opened again
        if (!listedFolder) {
            // A file that became a folder since it was listed: open it again with the right to list.
            error = system_.Open(parent, name, FILE_READ_ATTRIBUTES | FILE_LIST_DIRECTORY | (mayDelete ? DELETE : 0), entry);
            if (IsGone(error)) return;
            if (error != ERROR_SUCCESS) return Record(path, error, error == ERROR_ACCESS_DENIED);
            UnlockerSystem::EntryInfo again;
            if (system_.Query(entry.get(), again) != ERROR_SUCCESS || !info.SameEntry(again) ||
                (again.Attributes & FILE_ATTRIBUTE_REPARSE_POINT))
                return Record(path, ERROR_FILE_INVALID, false);
        }
        if (depth >= UnlockerSystem::MaxDepth) return Record(path, ERROR_FILENAME_EXCED_RANGE, false);
        std::vector<UnlockerSystem::ListedEntry> children;
        error = system_.List(entry.get(), children);
        if (error != ERROR_SUCCESS) return Record(path, error, error == ERROR_ACCESS_DENIED);
        for (const auto& child : children)
            Entry(entry.get(), child.Name, path + L"\\" + child.Name, child.Attributes, depth + 1);
        if (!mayDelete) {
            UniqueFileHandle removable;
            error = system_.Open(parent, name, DELETE | FILE_READ_ATTRIBUTES, removable);
            if (IsGone(error)) return;
            if (error != ERROR_SUCCESS) return Record(path, error, false);
            UnlockerSystem::EntryInfo again;
            if (system_.Query(removable.get(), again) != ERROR_SUCCESS || !info.SameEntry(again))
                return Record(path, ERROR_FILE_INVALID, false);
            entry = std::move(removable);
        }
        error = system_.Remove(entry.get());
        entry.reset();
        if (error != ERROR_SUCCESS && !IsGone(error)) Record(path, error, false);  // a refused folder removal is an I/O failure
    }

    void RemoveLink(UniqueFileHandle& link, const std::wstring& path, bool mayDelete) {
        // The handle names the link itself: removing it leaves the folder or file it points to alone.
        const DWORD error = mayDelete ? system_.Remove(link.get()) : ERROR_ACCESS_DENIED;
        link.reset();
        if (error != ERROR_SUCCESS && !IsGone(error)) Record(path, error, false);
    }

    UnlockerSystem& system_;
    std::vector<Failure>& failures_;
};

// Queues a tree for deletion at the next restart, children before their folder; the number
// queued. An entry that someone without administrator rights could re-point before the restart
// is not queued: the restart would delete whatever they put there, as SYSTEM.
int32_t ScheduleTree(UnlockerSystem& system, const std::wstring& path, std::vector<std::wstring>& errors, int depth) {
    const auto attributes = Unlocker::GetEntryAttributes(path);
    if (IsGone(attributes.Error)) return 0;
    if (attributes.Error != ERROR_SUCCESS) {
        errors.push_back(Unlocker::Short(path) + L": " + ErrorMessage(attributes.Error));
        return 0;
    }
    int32_t sum = 0;
    if ((attributes.Value & FILE_ATTRIBUTE_DIRECTORY) && !(attributes.Value & FILE_ATTRIBUTE_REPARSE_POINT)) {
        UniqueFileHandle folder;
        UnlockerSystem::EntryInfo info;
        std::vector<UnlockerSystem::ListedEntry> children;
        DWORD error = system.Open(nullptr, path, FILE_READ_ATTRIBUTES | FILE_LIST_DIRECTORY, folder);
        if (error == ERROR_SUCCESS) error = system.Query(folder.get(), info);
        if (error == ERROR_SUCCESS && (info.Attributes & FILE_ATTRIBUTE_REPARSE_POINT)) error = ERROR_FILE_INVALID;
        if (error == ERROR_SUCCESS && depth >= UnlockerSystem::MaxDepth) error = ERROR_FILENAME_EXCED_RANGE;
        if (error == ERROR_SUCCESS) error = system.List(folder.get(), children);
        if (error != ERROR_SUCCESS) {
            errors.push_back(Unlocker::Short(path) + L": " + ErrorMessage(error));
            return 0;
        }
        folder.reset();
        for (const auto& child : children) sum += ScheduleTree(system, path + L"\\" + child.Name, errors, depth + 1);
    }
    if (auto risk = system.RepointRisk(path)) {
        errors.push_back(Unlocker::Short(path) + L": not queued for the restart: " + *risk);
        return sum;
    }
    if (const DWORD error = system.QueueForRestart(path); error != ERROR_SUCCESS) {
        errors.push_back(Unlocker::Short(path) + L": " + ErrorMessage(error));
        return sum;
    }
    return sum + 1;
}

bool AnyAccessDenied(const std::vector<Failure>& failures) {
    for (const auto& f : failures)
        if (f.AccessDenied) return true;
    return false;
}

bool AnyIoFailure(const std::vector<Failure>& failures) {
    for (const auto& f : failures)
        if (!f.AccessDenied) return true;
    return false;
}

}  // namespace

DeleteResult Unlocker::Delete(std::wstring_view path, const DeleteOptions& options) {
    return Delete(path, options, RealUnlockerSystem::Instance());
}

std::optional<std::wstring> Unlocker::GuardRefusal(std::wstring_view normal, const DeleteOptions& options) {
    if (options.InsideOwnData) {
        if (PathUtil::IsUnder(normal, AppPaths::Data())) return std::nullopt;
        return L"not inside the program's data folder";
    }
    return Safety::CheckPath(normal, options.AllowDrivers, options.AllowTempAndOld);
}

std::wstring Unlocker::ThroughLink(std::wstring_view link) {
    return L"path passes through a junction or symbolic link: " + std::wstring(link);
}

DeleteResult Unlocker::Delete(std::wstring_view path, const DeleteOptions& options, UnlockerSystem& system) {
    DeleteResult result;
    const auto normal = PathUtil::Normalize(path);
    std::optional<std::wstring> refusal;
    if (!normal) refusal = L"invalid path";
    if (!refusal) refusal = GuardRefusal(*normal, options);
    if (!refusal) refusal = CheckReparseAncestors(*normal);
    if (refusal) {
        result.Status = DeleteStatus::Refused;
        result.Message = std::move(refusal);
        return result;
    }
    const std::wstring longPath = Long(*normal);
    if (!Exists(longPath)) {
        result.Status = DeleteStatus::NotFound;
        return result;
    }
    const Privileged privileged;

    std::vector<Failure> failures;
    std::optional<std::wstring> swapped;  // a folder above the target became a link
    auto attempt = [&] {
        failures.clear();
        swapped = DeleteWalk(system, failures).Run(*normal, longPath);
        return !swapped && failures.empty();
    };
    auto refused = [&] {
        result.Status = DeleteStatus::Refused;
        result.Message = std::move(swapped);
        return result;
    };
    if (attempt()) return result;
    if (swapped) return refused();

    if (options.TakeOwnership && AnyAccessDenied(failures)) {
        (void)TakeOwnershipTree(longPath, system);
        if (attempt()) {
            result.Message = L"ownership taken";
            return result;
        }
        if (swapped) return refused();
    }

    if (options.CloseLockers && AnyIoFailure(failures)) {
        // The lookup reads the entries by path, and its findings end processes: the folders
        // above are looked at once more just before.
        swapped = LinkAbove(system, *normal);
        if (swapped) return refused();
        std::vector<std::wstring> paths;
        for (size_t i = 0; i < failures.size() && i < MaxLockerPaths; ++i) paths.push_back(Short(failures[i].Path));
        bool shellEnded = false;
        for (const auto& locker : FindLockers(paths, nullptr, {}, system)) {
            if (locker.Critical) continue;
            if (!locker.ServiceName.empty()) (void)system.StopService(locker.ServiceName);
            if (!system.EndProcess(locker)) continue;
            result.Closed.push_back(locker.ToString());
            shellEnded = shellEnded || ExplorerRestart::IsExplorer(locker.Name);
        }
        for (auto& text : system.EndProcessesUnder(*normal)) result.Closed.push_back(std::move(text));
        system.Pause(500);
        const bool clean = attempt();
        if (shellEnded) system.RestartShell();
        if (clean) {
            result.Message = L"unlocked";
            return result;
        }
        if (swapped) return refused();
    }

    // Entries that vanished while the ladder ran count as deleted.
    if (!Exists(longPath)) return result;

    if (options.ScheduleAtReboot) {
        // The restart deletes by path: the folders above are looked at once more just before.
        swapped = LinkAbove(system, *normal);
        if (swapped) return refused();
        std::vector<std::wstring> errors;
        const int32_t queued = ScheduleTree(system, longPath, errors, 0);
        result.QueuedCount = queued;
        if (!errors.empty()) {
            result.Status = DeleteStatus::Failed;
            result.FailedCount = static_cast<int32_t>(errors.size());
            result.Message = Invariant::Integer(queued) + L" entries queued for restart; " +
                             Invariant::Integer(static_cast<int64_t>(errors.size())) +
                             L" entries or folders could not be queued or inspected. " + errors.front();
            return result;
        }
        if (queued > 0) {
            result.Status = DeleteStatus::ScheduledReboot;
            result.Message = failures.front().Text;
            return result;
        }
    }
    result.Status = DeleteStatus::Failed;
    result.FailedCount = static_cast<int32_t>(failures.size());
    result.Message = failures.front().Text;
    return result;
}

}  // namespace Vantorel::Core
