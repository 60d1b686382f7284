#pragma once
// Deleting what resists deletion. A plain delete of every entry comes first, children before
// their folder; only what fails escalates: ownership and access reset, closing the processes
// that hold entries open, and finally deletion at the next restart. Links (junctions, symbolic
// links) are never followed: a link in the tree is removed as a link, and a path through one is
// refused. Every file-system and Restart Manager call goes through an UnlockerSystem.

#include "core/base/Handles.h"
#include "core/files/LockerInfo.h"
#include "core/registry/RegLoc.h"

#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace Vantorel::Core {

class UnlockerSystem;

// The switches of one Unlocker::Delete call.
struct DeleteOptions {
    bool TakeOwnership = true;      // on access denied: take ownership, reset the access rules, retry
    bool CloseLockers = false;      // on I/O errors: close the processes holding the entries, retry
    bool ScheduleAtReboot = true;   // queue whatever is left for deletion at the next restart
    bool AllowDrivers = false;      // passed to Safety::CheckPath
    bool AllowTempAndOld = false;   // passed to Safety::CheckPath
    // The path lies inside the program's own data folder (a backup the user deletes), which the
    // safety guard refuses as a whole: only a path inside it is accepted then.
    bool InsideOwnData = false;
};

// The member names are printed in activity-log lines.
enum class DeleteStatus { Deleted = 0, NotFound = 1, ScheduledReboot = 2, Failed = 3, Refused = 4 };
[[nodiscard]] const wchar_t* ToString(DeleteStatus status) noexcept;

struct DeleteResult {
    std::optional<std::wstring> Message;  // reason, outcome note or first error text
    std::vector<std::wstring> Closed;     // one text per process closed during the call
    DeleteStatus Status = DeleteStatus::Deleted;
    int32_t FailedCount = 0;  // failures behind a Failed outcome
    int32_t QueuedCount = 0;  // entries queued for deletion at the next restart
};

class Unlocker {
public:
    [[nodiscard]] static DeleteResult Delete(std::wstring_view path, const DeleteOptions& options);
    [[nodiscard]] static DeleteResult Delete(std::wstring_view path, const DeleteOptions& options, UnlockerSystem& system);
    // Why the options' guard keeps a path in normal form: the safety guard with their switches,
    // or, for a path inside the program's own data folder, that it lies outside it. Nothing
    // when the path may go.
    [[nodiscard]] static std::optional<std::wstring> GuardRefusal(std::wstring_view normal, const DeleteOptions& options);
    // The reason to refuse a path whose folder `link` on the way is a link.
    [[nodiscard]] static std::wstring ThroughLink(std::wstring_view link);

    // "D:\a" → "\\?\D:\a", "\\srv\s\f" → "\\?\UNC\srv\s\f"; an extended path stays as it is.
    [[nodiscard]] static std::wstring Long(std::wstring_view path);
    // The inverse of Long; anything else is returned unchanged.
    [[nodiscard]] static std::wstring Short(std::wstring_view path);
    // False only when the entry is reported not found: a protected entry counts as present.
    [[nodiscard]] static bool Exists(std::wstring_view path);
    // The entry's attributes, through its parent's listing when reading them is denied; on
    // failure the Windows error code and no attributes.
    struct Attributes {
        DWORD Value = 0;
        DWORD Error = ERROR_SUCCESS;
    };
    [[nodiscard]] static Attributes GetEntryAttributes(std::wstring_view path);
    // A reason when a parent folder of the path is a link or cannot be read; none otherwise.
    // The path itself is not examined.
    [[nodiscard]] static std::optional<std::wstring> CheckReparseAncestors(std::wstring_view path);

    // The take-ownership, restore, backup, security and debug privileges, held by the calling
    // thread while this lives and by nothing else: the thread impersonates a copy of the
    // process's token that has them enabled, and goes back to the token it had before. The
    // process's own token never holds them enabled, so an open on any other thread (the
    // deletion diagnosis asking whether a plain delete would be granted) still sees only what
    // the access rules give, before, during and after a force delete.
    class Privileged {
    public:
        Privileged();
        ~Privileged();
        Privileged(const Privileged&) = delete;
        Privileged& operator=(const Privileged&) = delete;

    private:
        UniqueHandle previous_;  // the token the thread impersonated before, if any
        bool held_ = false;
    };

    // The owner and the two access lists, built once on first use.
    struct Acls {
        std::vector<uint8_t> Administrators;  // SID S-1-5-32-544
        std::vector<uint8_t> LocalSystem;     // SID S-1-5-18
        std::vector<uint8_t> Inheritable;     // entries inherited by subfolders, files and subkeys
        std::vector<uint8_t> Plain;           // entries for a file
    };
    [[nodiscard]] static const Acls& BuildAcls();
    // Revision 2; an allow entry with mask 0x001F01FF for each SID, Administrators first.
    [[nodiscard]] static std::vector<uint8_t> Acl(const std::vector<uint8_t>& administrators,
                                                  const std::vector<uint8_t>& localSystem, uint8_t entryFlags);

    // Administrators become the owner of one entry and a protected list replaces its access
    // rules. Never for a link, an entry below a link, or a file with more than one hard link
    // (its other names may lie anywhere).
    [[nodiscard]] static bool TakeOwnership(std::wstring_view path);
    [[nodiscard]] static bool TakeOwnership(std::wstring_view path, UnlockerSystem& system);
    // The entry and everything below it, parents first; how many entries were reset.
    static int32_t TakeOwnershipTree(std::wstring_view path);
    static int32_t TakeOwnershipTree(std::wstring_view path, UnlockerSystem& system);

    // The key and all keys below it, parents before their subkeys; the subkeys are listed only
    // after their parent's access list was reset. A registry link is reset as the link key
    // itself and never followed. The callers learn the outcome from their retry.
    static void TakeRegistryOwnership(const RegLoc& location);

    // The processes holding files at or below the paths open (one entry per process id, in the
    // order found). Lookup errors go to `errors` (at most 65 texts); stopping the token throws
    // Cancelled.
    [[nodiscard]] static std::vector<LockerInfo> FindLockers(const std::vector<std::wstring>& paths,
                                                             std::vector<std::wstring>* errors, std::stop_token token);
    [[nodiscard]] static std::vector<LockerInfo> FindLockers(const std::vector<std::wstring>& paths,
                                                             std::vector<std::wstring>* errors, std::stop_token token,
                                                             UnlockerSystem& system);
    // Appends a lookup error under the cap of 64, then one omission line.
    static void LockerError(std::vector<std::wstring>* errors, std::wstring text);

    static constexpr size_t MaxLockerPaths = 1000;      // failed paths handed to the lookup
    static constexpr size_t MaxLookupEntries = 10000;   // entries one lookup walks
    static constexpr size_t RestartManagerBatch = 250;  // files per Restart Manager session
};

}  // namespace Vantorel::Core
