#include "core/uninstall/Cleaner.h"

#include "core/base/AppLog.h"
#include "core/backups/BackupSession.h"
#include "core/files/DeletionBatch.h"
#include "core/base/PathUtil.h"
#include "core/processes/Processes.h"
#include "core/registry/Reg.h"
#include "core/safety/Safety.h"
#include "core/uninstall/ServiceRemoval.h"
#include "core/base/TestSeam.h"
#include "core/support/Text.h"
#include "core/base/WinError.h"

#include <algorithm>
#include <unordered_set>

namespace Vantorel::Core {
namespace {

using NameSet = std::unordered_set<std::wstring, Text::IHasher, Text::IEqual>;

size_t Depth(const Leftover& item) {
    const std::wstring& path = item.IsRegistry() ? item.Key.Path : item.Path;
    if (item.IsRegistry() && path.empty()) return 0;
    return static_cast<size_t>(std::count(path.begin(), path.end(), L'\\')) + 1;
}

bool IsDriverFile(const Leftover& item) { return item.Kind == LeftoverKind::File && Text::IEndsWith(item.Path, L".sys"); }

const RegLoc& ServicesKey() {
    static const RegLoc key(RegHive::LocalMachine, L"SYSTEM\\CurrentControlSet\\Services");
    return key;
}

// A service item removes exactly the key Windows reads that service from, nothing above it.
std::optional<std::wstring> CheckService(const Leftover& item) {
    if (item.ServiceName.empty() || item.ServiceName.find(L'\\') != std::wstring::npos) return L"refused: invalid service name";
    const RegLoc expected = ServicesKey().Child(item.ServiceName);
    if (!(item.Key == expected)) return L"refused: the service key is not " + expected.Display();
    if (auto reason = Safety::CheckKey(item.Key)) return L"refused: " + *reason;
    if (Safety::IsCriticalService(item.ServiceName)) return L"refused: critical Windows service";
    return std::nullopt;
}

// A driver file goes only with its service: while a service that was not removed in this run
// still names it, Windows would load a missing driver at the next start.
std::optional<std::wstring> DriverStillServed(const std::wstring& path, const NameSet& removedServices) {
    const auto target = PathUtil::Normalize(path);
    for (const auto& name : Reg::SubKeys(ServicesKey())) {
        if (removedServices.contains(name)) continue;
        const auto image = Reg::GetString(ServicesKey().Child(name), L"ImagePath");
        if (!image) continue;
        const auto served = PathUtil::Normalize(PathUtil::FromNtPath(PathUtil::Expand(*image, true)));
        if (served && target && Text::IEquals(*served, *target))
            return L"refused: the service " + name + L" that loads this driver was not removed";
    }
    return std::nullopt;
}

// Deletes a value by name; missing counts as deleted. Nothing, or the Windows error.
LONG DeleteNamedValue(const RegLoc& key, const std::wstring& name) {
    UniqueKey handle;
    LONG rc = ::RegOpenKeyExW(key.HiveKey(), key.Path.c_str(), 0, KEY_SET_VALUE | KEY_WOW64_64KEY, handle.put());
    if (rc != ERROR_SUCCESS) return rc;
    rc = ::RegDeleteValueW(handle.get(), name.c_str());
    return rc == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : rc;
}

// What one item came to.
struct Outcome {
    std::optional<std::wstring> Error;
    bool Scheduled = false;
    bool Gone = false;  // nothing was there to remove
    std::optional<std::wstring> Note;  // added to a removed item's lines
    // The Recycle Bin did not take it (why): it waits for the question at the end of the run.
    std::optional<std::wstring> NotRecycled;
};

// The kinds whose removal deletes what the backup saved just before.
bool SavedFirst(LeftoverKind kind) {
    return kind == LeftoverKind::RegistryKey || kind == LeftoverKind::RegistryValue || kind == LeftoverKind::Service;
}

// Saves an item of those kinds into the backup; nothing, or why it may not be deleted.
std::optional<std::wstring> Save(const Leftover& item, BackupSession& session) {
    constexpr const wchar_t* notSaved = L"could not be backed up, so it was not deleted";
    switch (item.Kind) {
        case LeftoverKind::RegistryKey:
            if (!session.SaveKey(item.Key)) return notSaved;
            break;
        case LeftoverKind::RegistryValue:
            if (!session.SaveValue(item.Key, item.ValueName)) return notSaved;
            break;
        case LeftoverKind::Service:
            if (auto refusal = CheckService(item)) return refusal;
            if (!session.SaveKey(item.Key)) return notSaved;
            break;
        default: break;
    }
    return std::nullopt;
}

// Saved items are flushed to the disk in batches before their deletions, so that the backup
// survives a power loss without a flush per item. A batch ends before an item whose key lies in
// or above an earlier one of the batch: saved after that one's deletion, as one at a time
// would, the backup holds nothing twice.
constexpr size_t kBatch = 64;

bool Overlap(const RegLoc& a, const RegLoc& b) {
    return a.Hive == b.Hive && (PathUtil::IsSameOrUnder(a.Path, b.Path) || PathUtil::IsSameOrUnder(b.Path, a.Path));
}

size_t BatchEnd(const std::vector<Leftover>& ordered, size_t first) {
    if (!SavedFirst(ordered[first].Kind)) return first + 1;
    size_t end = first + 1;
    for (; end < ordered.size() && end - first < kBatch && SavedFirst(ordered[end].Kind); ++end) {
        for (size_t earlier = first; earlier < end; ++earlier)
            if (Overlap(ordered[earlier].Key, ordered[end].Key)) return end;
    }
    return end;
}

// What the deletion of a file or folder came to.
Outcome FromPathDeletion(const Leftover& item, DeletionOutcome result, CleanReport& report) {
    for (auto& text : result.Closed) report.ClosedProcesses.push_back(std::move(text));
    Outcome outcome;
    outcome.Gone = result.End == DeletionEnd::NotFound;
    if (result.End == DeletionEnd::Failed || result.End == DeletionEnd::Refused)
        outcome.Error = result.Message.empty() ? ToString(result.End) : result.Message;
    outcome.Scheduled = result.End == DeletionEnd::AtRestart;
    if (!result.RecycleBinRefusal.empty() && (result.End == DeletionEnd::Deleted || outcome.Scheduled)) {
        outcome.Note = L"deleted permanently: the Recycle Bin did not take it";
        report.NotRecycled.push_back(item.Display());
    }
    return outcome;
}

Outcome RemoveItem(const Leftover& item, bool recycle, bool force, NameSet& removedServices, CleanReport& report) {
    switch (item.Kind) {
        case LeftoverKind::RegistryKey: return {Cleaner::DeleteKey(item.Key)};
        case LeftoverKind::RegistryValue: return {Cleaner::DeleteValue(item)};
        case LeftoverKind::Service: {
            auto error = ServiceRemoval::Remove(item.ServiceName, item.Key);
            if (!error) removedServices.insert(item.ServiceName);
            return {std::move(error)};
        }
        case LeftoverKind::Task: return {Cleaner::DeleteTask(item)};
        case LeftoverKind::File:
        case LeftoverKind::Folder: {
            if (IsDriverFile(item)) {
                if (auto refusal = DriverStillServed(item.Path, removedServices)) return {refusal};
            }
            DeletionOutcome result = Cleaner::DeletePath(item, recycle, force);
            if (result.RefusedByRecycleBin()) {
                Outcome waiting;
                waiting.NotRecycled = std::move(result.RecycleBinRefusal);
                return waiting;
            }
            return FromPathDeletion(item, std::move(result), report);
        }
    }
    return {L"unknown kind"};
}

// A file or folder the Recycle Bin did not take, after the user's answer: for good through the
// force delete, or kept.
Outcome AfterTheQuestion(const Leftover& item, const std::wstring& refusal, bool permanently, bool force,
                         CleanReport& report) {
    if (!permanently)
        return {L"not removed: the Recycle Bin did not take it (" + refusal + L"), and deleting it permanently was declined"};
    DeletionOutcome result = Cleaner::DeletePath(item, false, force);
    result.RecycleBinRefusal = refusal;
    return FromPathDeletion(item, std::move(result), report);
}

// The item's line in the backup and in the activity log, and its count in the report.
void Record(const Leftover& item, const Outcome& outcome, BackupSession& session, CleanReport& report) {
    const std::wstring display = item.Display();
    const std::wstring kind = LeftoverKindName(item.Kind);
    const std::wstring line = Text::OneLine(display);
    if (outcome.Error) {
        report.Errors.push_back(display + L" \u2014 " + *outcome.Error);
        const std::wstring error = Text::OneLine(*outcome.Error);
        session.Info() += L"! " + kind + L": " + line + L" (" + error + L")\r\n";
        AppLog::Write(L"FAILED " + kind + L" " + line + L": " + error);
    } else if (outcome.Gone) {
        ++report.AlreadyGone;
        session.Info() += L"- " + kind + L": " + line + L" (already gone)\r\n";
        AppLog::Write(L"Already gone " + kind + L" " + line);
    } else if (outcome.Scheduled) {
        ++report.Scheduled;
        const std::wstring note = outcome.Note ? L"; " + *outcome.Note : L"";
        session.Info() += L"- " + kind + L": " + line + L" (at next restart" + note + L")\r\n";
        AppLog::Write(L"Scheduled at reboot " + kind + L" " + line + (outcome.Note ? L" (" + *outcome.Note + L")" : L""));
    } else {
        ++report.Removed;
        const std::wstring note = outcome.Note ? L" (" + *outcome.Note + L")" : L"";
        session.Info() += L"- " + kind + L": " + line + note + L"\r\n";
        AppLog::Write(L"Removed " + kind + L" " + line + note);
    }
}

}  // namespace

int Cleaner::Rank(LeftoverKind kind) noexcept {
    switch (kind) {
        case LeftoverKind::Service: return 0;
        case LeftoverKind::Task: return 1;
        case LeftoverKind::RegistryValue: return 2;
        case LeftoverKind::RegistryKey: return 3;
        case LeftoverKind::File: return 4;
        case LeftoverKind::Folder: return 5;
    }
    return 6;
}

std::vector<Leftover> Cleaner::Ordered(const std::vector<Leftover>& items) {
    std::vector<Leftover> ordered = items;
    std::stable_sort(ordered.begin(), ordered.end(), [](const Leftover& a, const Leftover& b) {
        if (Rank(a.Kind) != Rank(b.Kind)) return Rank(a.Kind) < Rank(b.Kind);
        return Depth(a) > Depth(b);
    });
    return ordered;
}

CleanReport Cleaner::Execute(const std::vector<Leftover>& items, const std::optional<std::wstring>& backupTitle,
                             bool recycle, bool force, const std::function<void(const std::wstring&)>& progress,
                             const PermanentQuestion& askPermanent) {
    CleanReport report;
    BackupSession session(backupTitle);
    report.BackupFolder = session.Folder();
    const std::vector<Leftover> ordered = Ordered(items);

    if (force) {
        std::vector<std::wstring> roots;
        for (const auto& item : ordered)
            if (item.Kind == LeftoverKind::Folder) roots.push_back(item.Path);
        if (!roots.empty())
            for (auto& text : Processes::KillUnder(roots, {})) report.ClosedProcesses.push_back(std::move(text));
    }

    NameSet removedServices;
    std::vector<std::optional<std::wstring>> refusals;
    std::vector<std::pair<size_t, std::wstring>> notRecycled;  // index in `ordered`, the bin's reason
    for (size_t first = 0; first < ordered.size();) {
        const size_t end = BatchEnd(ordered, first);
        refusals.assign(end - first, std::nullopt);
        for (size_t i = first; i < end; ++i) {
            try {
                // What is already gone was not removed by this run, and has nothing to back up.
                if (!ordered[i].Gone()) refusals[i - first] = Save(ordered[i], session);
            } catch (const std::exception& e) {
                refusals[i - first] = Text::FromUtf8(e.what());
            }
        }
        const bool durable = !SavedFirst(ordered[first].Kind) || session.MakeDurable();
        for (size_t i = first; i < end; ++i) {
            const Leftover& item = ordered[i];
            const std::wstring display = item.Display();
            const std::wstring kind = LeftoverKindName(item.Kind);
            const std::wstring line = Text::OneLine(display);
            if (progress) progress(display);
            Outcome outcome{refusals[i - first]};
            if (item.Gone()) outcome.Gone = true;
            else if (!outcome.Error && !durable && SavedFirst(item.Kind))
                outcome.Error = L"its backup could not be written to the disk, so it was not deleted";
            if (!outcome.Error && !outcome.Gone) {
                // Logged before it happens: a kill between the deletion and its outcome line
                // leaves this line as the record of what was under way.
                AppLog::Write(L"Removing " + kind + L" " + line);
                try {
                    outcome = RemoveItem(item, recycle, force, removedServices, report);
                } catch (const std::exception& e) {
                    outcome = {Text::FromUtf8(e.what())};
                }
                TestSeam::Step(L"cleaner.removed");
            }
            if (outcome.NotRecycled) notRecycled.emplace_back(i, std::move(*outcome.NotRecycled));
            else Record(item, outcome, session, report);
        }
        first = end;
    }
    if (!notRecycled.empty()) {
        std::vector<RecycleBinRefusal> refused;
        for (const auto& [i, reason] : notRecycled) refused.push_back({ordered[i].Path, reason});
        const bool permanently = AgreedToPermanent(askPermanent, refused);
        for (const auto& [i, reason] : notRecycled) {
            const Leftover& item = ordered[i];
            if (progress && permanently) progress(item.Display());
            Outcome outcome;
            try {
                outcome = AfterTheQuestion(item, reason, permanently, force, report);
            } catch (const std::exception& e) {
                outcome = {Text::FromUtf8(e.what())};
            }
            Record(item, outcome, session, report);
        }
    }
    session.Commit();
    return report;
}

std::optional<std::wstring> Cleaner::DeleteKey(const RegLoc& key) {
    if (auto reason = Safety::CheckKey(key)) return L"refused: " + *reason;
    if (key.Gone()) return std::nullopt;
    const LONG first = Reg::DeleteTree(key);
    if (first == ERROR_SUCCESS) return std::nullopt;
    if (key.Parent().Path.empty()) return L"parent key not writable";
    Unlocker::TakeRegistryOwnership(key);
    const LONG retry = Reg::DeleteTree(key);
    if (retry == ERROR_SUCCESS || key.Gone()) return std::nullopt;
    return ErrorMessage(static_cast<DWORD>(first));
}

std::optional<std::wstring> Cleaner::DeleteValue(const Leftover& item) {
    if (auto reason = Safety::CheckValue(item.Key, item.ValueName)) return L"refused: " + *reason;
    const LONG rc = DeleteNamedValue(item.Key, item.ValueName);
    if (rc == ERROR_FILE_NOT_FOUND) return std::nullopt;  // the key is gone, and the value with it
    if (rc != ERROR_SUCCESS) return L"the value's key could not be opened for writing: " + ErrorMessage(static_cast<DWORD>(rc));
    // The enabled/disabled switches Explorer keeps beside a Run value go with it; they are not saved.
    if (Text::IEndsWith(item.Key.Path, L"CurrentVersion\\Run")) {
        std::wstring twin = item.Key.Path.substr(0, item.Key.Path.size() - 3) + L"Explorer\\StartupApproved\\Run";
        for (size_t at = twin.find(L"WOW6432Node\\"); at != std::wstring::npos; at = twin.find(L"WOW6432Node\\"))
            twin.erase(at, 12);
        for (const std::wstring& path : {twin, twin + L"32"}) (void)DeleteNamedValue(RegLoc(item.Key.Hive, path), item.ValueName);
    }
    return std::nullopt;
}

std::optional<std::wstring> Cleaner::DeleteTask(const Leftover& item) {
    std::wstring name = item.TaskPath;
    std::replace(name.begin(), name.end(), L'/', L'\\');
    // The name goes between quotes on a command line: a quote in it would end the argument.
    if (name.empty() || name.find(L'"') != std::wstring::npos) return L"invalid task name";
    const auto result = Processes::Run(PathUtil::Combine(PathUtil::System32(), L"schtasks.exe"),
                                       L"/Delete /TN \"" + name + L"\" /F", 30000, false);
    if (result.ExitCode == 0) return std::nullopt;
    std::wstring output(Text::Trim(result.Output));
    if (output.empty()) output = L"schtasks.exe ended with exit code " + Invariant::Integer(result.ExitCode);
    // Only the task's own definition file, under the system's Tasks folder and not through a link.
    const auto file = PathUtil::Normalize(item.Path);
    const auto tasks = PathUtil::Normalize(PathUtil::Combine(PathUtil::System32(), L"Tasks"));
    if (file && tasks && PathUtil::IsUnder(*file, *tasks) && PathUtil::FileExists(*file) &&
        !Unlocker::CheckReparseAncestors(*file) && ::DeleteFileW(Unlocker::Long(*file).c_str()))
        return L"the task stays registered (" + output + L"); only its definition file was deleted";
    return output;
}

DeletionOutcome Cleaner::DeletePath(const Leftover& item, bool recycle, bool force) {
    const bool driver = IsDriverFile(item);
    DeleteOptions options;
    options.TakeOwnership = true;
    options.CloseLockers = force;
    options.ScheduleAtReboot = true;
    options.AllowDrivers = driver;
    options.AllowTempAndOld = false;
    DeletionBatch::Request request(recycle && !driver ? DeletionRoute::RecycleBin : DeletionRoute::Permanent, options,
                                   L"Cleaner");
    return DeletionBatch(std::move(request)).Delete(item.Path);
}

}  // namespace Vantorel::Core
