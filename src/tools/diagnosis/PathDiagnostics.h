#pragma once
// Why a file or folder may resist deletion, found without changing anything: attributes,
// names, path lengths, the owner, links in the path, whether Windows would grant delete access
// to each entry, and which processes hold its files open. Nothing is deleted, no attribute or
// permission is changed and no process is closed.

#include "core/files/LockerInfo.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

namespace Vantorel::Core {

enum class PathIssueKind : int32_t {
    Protected = 0,      // the safety guard refuses the path
    NotFound = 1,       // error 2 or 3
    InUse = 2,          // error 32 or 33
    AccessDenied = 3,   // error 5
    ReadOnly = 4,       // the read-only attribute
    ReparsePoint = 5,   // the entry or a folder above it is a junction or symbolic link
    LongPath = 6,       // 260 characters or more
    UnusualName = 7,    // trailing dot or space, or a reserved device name
    ListingFailed = 8,  // a folder could not be listed
    Other = 9,          // any other error, and a path that is not an absolute local path
};

struct PathIssue {
    std::wstring Path;     // the entry concerned
    std::wstring Message;  // the detail text
    PathIssueKind Kind = PathIssueKind::Other;
    int32_t Code = 0;  // the Windows error, 0 when the finding is not an error
};

struct PathDiagnosticReport {
    std::wstring Path;   // the normalised path, or the input as given when it has no normal form
    std::wstring Owner;  // owner SID of the root entry ("S-1-5-..."), upper case; empty when unreadable
    std::vector<PathIssue> Issues;  // in the order found, at most MaxIssues
    std::vector<LockerInfo> Lockers;
    std::vector<std::wstring> LookupErrors;  // of the process lookup, capped like the lookup's own list
    int32_t EntriesChecked = 0;              // the root included
    int32_t OmittedIssues = 0;               // findings not stored because MaxIssues were stored
    bool IsDirectory = false;
    bool Truncated = false;   // the entry limit stopped the walk
    bool Incomplete = false;  // the report does not cover everything
};

// What the diagnosis asks of Windows: small enough that a test can stand in for the cases Wine
// cannot produce (access lists, lockers). Paths are plain normalised paths; the system uses
// their extended-length form. Error texts are the file-system layer's, naming that form.
class DiagnosisSystem {
public:
    virtual ~DiagnosisSystem() = default;

    struct Error {
        uint32_t Code = 0;  // 0: none
        std::wstring Text;
    };
    struct Attributes {
        uint32_t Value = 0;
        Error Failure;
    };
    // One folder's entries in the order the file system lists them, "." and ".." left out.
    class Listing {
    public:
        virtual ~Listing() = default;
        // The next name; false at the end, or on an error (then `error` is set).
        [[nodiscard]] virtual bool Next(std::wstring& name, Error& error) = 0;
    };

    // The safety guard's reason when the path must not be deleted (temporary and old-Windows
    // folders allowed), or nothing.
    [[nodiscard]] virtual std::optional<std::wstring> CheckPath(const std::wstring& path) = 0;
    [[nodiscard]] virtual Attributes ReadAttributes(const std::wstring& path) = 0;
    // Opens the entry (never through a link at its place) for delete access only, to see whether
    // Windows would grant it, and closes it at once: 0, or the Windows error.
    [[nodiscard]] virtual uint32_t ProbeDelete(const std::wstring& path) = 0;
    // Windows' own text for an error code.
    [[nodiscard]] virtual std::wstring ErrorMessage(uint32_t code) = 0;
    [[nodiscard]] virtual std::wstring ReadOwner(const std::wstring& path) = 0;
    // Nothing, with `error` set, when the folder cannot be listed.
    [[nodiscard]] virtual std::unique_ptr<Listing> List(const std::wstring& folder, Error& error) = 0;
    [[nodiscard]] virtual std::vector<LockerInfo> FindLockers(const std::vector<std::wstring>& files,
                                                              std::vector<std::wstring>* errors, std::stop_token token) = 0;
};

class PathDiagnostics {
public:
    static constexpr int32_t MaxIssues = 500;
    static constexpr uint32_t AttributeReadOnly = 0x1;
    static constexpr uint32_t AttributeDirectory = 0x10;
    static constexpr uint32_t AttributeReparsePoint = 0x400;
    // Paths of this length and more exceed the limit programs without long-path support have.
    static constexpr size_t LegacyMaxPath = 260;

    // Inspects the path and everything below it, at most maxEntries entries (the root counted),
    // then asks which processes hold the files found. `progress` (optional) gets a path every
    // 100 entries and the root at the end. Stopping the token throws Cancelled; maxEntries below
    // 1 throws std::out_of_range.
    using Progress = std::function<void(const std::wstring&)>;
    [[nodiscard]] static PathDiagnosticReport Scan(const std::wstring& path, std::stop_token token,
                                                   const Progress& progress, int32_t maxEntries);
    [[nodiscard]] static PathDiagnosticReport Scan(const std::wstring& path, std::stop_token token,
                                                   const Progress& progress, int32_t maxEntries, DiagnosisSystem& system);
    // Windows itself, for a test that watches what the real calls see.
    [[nodiscard]] static DiagnosisSystem& RealSystem();

    // The kind of finding for a Windows error: 2, 3 → NotFound; 5 → AccessDenied; 32, 33 →
    // InUse; anything else → Other.
    [[nodiscard]] static PathIssueKind KindForError(uint32_t code) noexcept;
    // "name ends with a dot or a space", "reserved Windows device name", or nothing.
    [[nodiscard]] static std::optional<std::wstring> UnusualName(const std::wstring& path);
    // Stores a finding, or only counts it once MaxIssues are stored.
    static void Add(PathDiagnosticReport& report, PathIssueKind kind, const std::wstring& path, int32_t code,
                    std::wstring message);
};

}  // namespace Vantorel::Core
