#pragma once
// Twelve reversible Windows settings, each with a detection, an apply step and a revert step.
// Every registry change of a run is saved in one backup first and noted in its info text; what
// an apply changes is also recorded (tweak-state.txt in its backup), so that a later revert
// puts back what the user had before, and falls back to Windows' defaults only where nothing
// usable was recorded. The texts are English keys of the text table.

#include "core/backups/BackupSession.h"
#include "core/backups/RegFile.h"
#include "core/base/DurableFile.h"
#include "core/registry/Reg.h"
#include "tools/tweaks/TweakHistory.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace Vantorel::Core {

// One apply or revert run as a tweak's steps see it: the backup to save into, the records of
// earlier applies, and (for an apply) the record of this run, written ahead: each earlier state
// reaches tweak-state.txt in the run's backup, flushed to the disk, before the tweak changes it.
class TweakRun {
public:
    TweakRun(BackupSession& session, TweakHistory earlier, bool records)
        : session_(session), earlier_(std::move(earlier)), records_(records) {}

    [[nodiscard]] BackupSession& Session() noexcept { return session_; }
    void Begin(std::wstring tweakId) { tweakId_ = std::move(tweakId); }
    // Apply: the state of a setting as this run found it, before changing it; the first one per
    // setting counts. Found already as the tweak sets it, the state an earlier apply recorded is
    // kept instead (a kill or that apply itself made it so), else the state found: Revert puts
    // back what the user had, which may be the applied value itself. Throws when the record
    // cannot be written, and the caller then changes nothing.
    void Remember(std::wstring_view what, std::wstring_view state, bool asApplied);
    // Revert: the state before the newest apply that recorded the setting; nothing when none
    // did, or when that record is damaged, which is noted.
    [[nodiscard]] std::optional<std::wstring> Recall(std::wstring_view what);
    [[nodiscard]] bool RecordDamaged(std::wstring_view what) const { return earlier_.IsDamaged(tweakId_, what); }
    // Revert: the record of the apply before the newest one that recorded the setting.
    [[nodiscard]] std::optional<std::wstring> RecallOlder(std::wstring_view what) const {
        return earlier_.RecallOlder(tweakId_, what);
    }
    // Revert, where the newest record of a registry value cannot be used: the value as the apply
    // that wrote the record saved it in its own registry backup before changing it (the first
    // save of it there; a missing value when the backup holds its deletion). Nothing when that
    // backup cannot be trusted or read, or does not hold it.
    [[nodiscard]] std::optional<std::optional<RegValue>> SavedByRecordingApply(std::wstring_view what, const RegLoc& location,
                                                                std::wstring_view name);
    // A record that is there but cannot be used: the tweak puts back Windows' default, and says so.
    void NoteDamaged(std::wstring_view what);
    // ... or, for such a record, what its apply saved in its registry backup, and says so.
    void NoteRecovered(std::wstring_view what);
    [[nodiscard]] const TweakHistory& Made() const noexcept { return made_; }
    [[nodiscard]] std::vector<std::wstring> TakeNotes();

private:
    struct DamagedRecord {
        std::wstring What;
        bool Recovered = false;
    };
    DamagedRecord& Damaged(std::wstring_view what);

    BackupSession& session_;
    TweakHistory earlier_, made_;
    bool records_;
    DurableFile::Appender file_;
    std::wstring tweakId_;
    std::vector<DamagedRecord> damaged_;
    // The registry backups of earlier applies read so far, by folder; nothing for one that
    // could not be used.
    std::map<std::wstring, std::optional<RegFile::Document>> backups_;
};

struct TweakItem {
    std::wstring Id;
    std::wstring Category;
    std::wstring Title;
    std::wstring Description;
    std::wstring Note;
    std::function<bool()> Detect;          // true while the tweak is in effect; never throws
    std::function<void(TweakRun&)> Apply;  // throws when a step fails
    std::function<void(TweakRun&)> Revert;
    int32_t Risk = 0;  // 0 safe (preselected), 1 optional, 2 advanced
    bool NeedsExplorerRestart = false;
    bool NeedsReboot = false;
    bool IsApplied = false;  // the last detection
    bool Selected = false;
};

struct TweakRunResult {
    std::vector<std::wstring> Errors;  // "Title: message" per item that failed or did not take effect
    // "Title: message" per item reverted to Windows' default because its record was damaged.
    std::vector<std::wstring> Notes;
    std::wstring BackupFolder;
    int32_t Count = 0;  // items that completed
    bool NeedsExplorerRestart = false;
    bool NeedsReboot = false;
};

class SystemTweaks {
public:
    [[nodiscard]] static std::vector<TweakItem> CreateAll();
    // Detects every item; with preselect, exactly the safe items not yet in effect are selected.
    static void RefreshStates(std::vector<TweakItem>& items, bool preselect);
    // One backup per run ("Windows Optimizer Apply" / "Windows Optimizer Revert"); throws only
    // when the backup folder cannot be created, and then changes nothing. An applied item whose
    // detection still fails is reported as not having taken effect and is not counted. A stopped
    // token ends the run before the next item; the items done so far stay done and backed up.
    [[nodiscard]] static TweakRunResult ApplySelected(std::vector<TweakItem>& items, std::stop_token token = {});
    [[nodiscard]] static TweakRunResult RevertItems(std::vector<TweakItem>& items, std::stop_token token = {});

    // HKU\<current SID>\path and HKU\<current SID>_Classes\path.
    [[nodiscard]] static RegLoc Hkcu(std::wstring_view path);
    [[nodiscard]] static RegLoc HkcuClasses(std::wstring_view path);
    // A DWORD value; nothing when the key or value is missing, of another type, or unreadable.
    [[nodiscard]] static std::optional<uint32_t> ReadDword(const RegLoc& location, std::wstring_view name);
    // Each saves what it overwrites into the session (when one is given) with an info line, and
    // throws std::runtime_error when that save or the change fails; the save comes first, and
    // nothing is changed when it failed.
    static void SetDword(const RegLoc& location, std::wstring_view name, uint32_t value, BackupSession* session);
    static void SetString(const RegLoc& location, std::wstring_view name, std::wstring_view value, BackupSession* session);
    static void SetValue(const RegLoc& location, std::wstring_view name, const RegValue& value, BackupSession* session);
    static void DeleteValue(const RegLoc& location, std::wstring_view name, BackupSession* session);
    static void DeleteKeyTree(const RegLoc& location, BackupSession* session);
    // Saves a value with its info line before a change made another way (through the service
    // manager); throws when it cannot be saved.
    static void SaveFirst(const RegLoc& location, std::wstring_view name, const std::wstring& line, BackupSession* session);

    // The records of earlier applies, newest first, read from the trusted backups that hold them
    // (whatever their title: an interrupted apply's info.txt may be cut).
    [[nodiscard]] static TweakHistory EarlierApplies();
};

}  // namespace Vantorel::Core
