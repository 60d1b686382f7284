// The diagnosis walk: the checks on the path, the folders above it and every entry below it.
// Windows is reached only through a DiagnosisSystem, so the walk is built and tested natively.
#include "tools/diagnosis/PathDiagnostics.h"

#include "core/base/PathUtil.h"
#include "core/support/Cancel.h"
#include "core/support/Text.h"

#include <array>
#include <stdexcept>

namespace Vantorel::Core {
namespace {

constexpr int32_t kInvalidName = 123;  // ERROR_INVALID_NAME
constexpr int32_t kProgressEvery = 100;

struct OpenFolder {
    std::wstring Path;
    std::unique_ptr<DiagnosisSystem::Listing> Entries;
};

class Walk {
public:
    Walk(PathDiagnosticReport& report, DiagnosisSystem& system, const std::stop_token& token)
        : report_(report), system_(system), token_(token) {}

    // False when a folder above the path cannot be read or is a link: the path is not looked at.
    bool CheckAncestors(const std::wstring& path) {
        std::vector<std::wstring> ancestors;
        for (std::wstring folder = path; folder.size() > 3;) {
            const size_t cut = folder.find_last_of(L'\\');
            folder.resize(cut <= 2 ? 3 : cut);  // "D:\a" → "D:\"
            ancestors.push_back(folder);
        }
        for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it) {
            ThrowIfStopped(token_);
            const auto attributes = system_.ReadAttributes(*it);
            if (attributes.Failure.Code != 0) {
                Found(PathDiagnostics::KindForError(attributes.Failure.Code), path, attributes.Failure.Code,
                      L"cannot inspect ancestor " + *it + L": " + attributes.Failure.Text);
                report_.Incomplete = true;
                return false;
            }
            if (attributes.Value & PathDiagnostics::AttributeReparsePoint) {
                Found(PathIssueKind::ReparsePoint, *it, 0, L"an ancestor is a reparse point; its target was not traversed");
                report_.Incomplete = true;
                return false;
            }
        }
        return true;
    }

    void Run(const std::wstring& root, const PathDiagnostics::Progress& progress, int32_t maxEntries) {
        if (Inspect(root, true)) BeginFolder(root);
        while (!open_.empty()) {
            ThrowIfStopped(token_);
            std::wstring name;
            DiagnosisSystem::Error error;
            if (!open_.back().Entries->Next(name, error)) {
                if (error.Code != 0) {
                    Found(PathIssueKind::ListingFailed, open_.back().Path, error.Code, std::move(error.Text));
                    report_.Incomplete = true;
                }
                open_.pop_back();
                continue;
            }
            const std::wstring child = PathUtil::Combine(open_.back().Path, name);
            if (report_.EntriesChecked >= maxEntries) {
                report_.Truncated = true;
                report_.Incomplete = true;
                break;
            }
            ThrowIfStopped(token_);
            if (Inspect(child, false)) BeginFolder(child);
            if (report_.EntriesChecked % kProgressEvery == 0 && progress) progress(child);
        }
        open_.clear();
    }

    [[nodiscard]] const std::vector<std::wstring>& Files() const { return files_; }

private:
    void Found(PathIssueKind kind, const std::wstring& path, uint32_t code, std::wstring message) {
        PathDiagnostics::Add(report_, kind, path, static_cast<int32_t>(code), std::move(message));
    }

    // True when the entry is a folder to enter.
    bool Inspect(const std::wstring& path, bool isRoot) {
        ++report_.EntriesChecked;
        const auto attributes = system_.ReadAttributes(path);
        if (attributes.Failure.Code != 0) {
            Found(PathDiagnostics::KindForError(attributes.Failure.Code), path, attributes.Failure.Code,
                  attributes.Failure.Text);
            report_.Incomplete = true;
            return false;
        }
        const bool folder = (attributes.Value & PathDiagnostics::AttributeDirectory) != 0;
        if (isRoot) {
            report_.IsDirectory = folder;
            report_.Owner = system_.ReadOwner(path);
        }
        if (attributes.Value & PathDiagnostics::AttributeReadOnly)
            Found(PathIssueKind::ReadOnly, path, 0,
                  folder ? L"read-only attribute on a folder is not by itself a deletion blocker" : L"read-only file attribute");
        if (path.size() >= PathDiagnostics::LegacyMaxPath)
            Found(PathIssueKind::LongPath, path, 0, L"path exceeds the legacy MAX_PATH limit");
        if (auto unusual = PathDiagnostics::UnusualName(path)) Found(PathIssueKind::UnusualName, path, 0, std::move(*unusual));
        // A refused probe is a finding about the entry, not a gap in the report.
        if (const uint32_t code = system_.ProbeDelete(path); code != 0)
            Found(PathDiagnostics::KindForError(code), path, code, system_.ErrorMessage(code));
        if (attributes.Value & PathDiagnostics::AttributeReparsePoint) {
            // Neither entered nor handed to the process lookup: its target lies elsewhere.
            Found(PathIssueKind::ReparsePoint, path, 0, L"reparse point; its target was not traversed or registered");
            report_.Incomplete = true;
            return false;
        }
        if (!folder) files_.push_back(path);
        return folder;
    }

    void BeginFolder(const std::wstring& path) {
        DiagnosisSystem::Error error;
        auto entries = system_.List(path, error);
        if (!entries) {
            Found(PathIssueKind::ListingFailed, path, error.Code, std::move(error.Text));
            report_.Incomplete = true;
            return;
        }
        open_.push_back({path, std::move(entries)});
    }

    PathDiagnosticReport& report_;
    DiagnosisSystem& system_;
    const std::stop_token& token_;
    // Depth first: a folder found is walked whole before its parent's remaining entries.
    std::vector<OpenFolder> open_;
    std::vector<std::wstring> files_;
};

}  // namespace

PathDiagnosticReport PathDiagnostics::Scan(const std::wstring& path, std::stop_token token, const Progress& progress,
                                           int32_t maxEntries, DiagnosisSystem& system) {
    ThrowIfStopped(token);
    if (maxEntries < 1) throw std::out_of_range("maxEntries");
    PathDiagnosticReport report;
    const auto normal = PathUtil::Normalize(path);
    report.Path = normal.value_or(path);
    if (!normal) {
        Add(report, PathIssueKind::Other, path, kInvalidName, L"not an absolute local file or folder path");
        report.Incomplete = true;
        return report;
    }
    if (auto reason = system.CheckPath(*normal)) {
        Add(report, PathIssueKind::Protected, *normal, 0, std::move(*reason));
        report.Incomplete = true;
        return report;
    }
    Walk walk(report, system, token);
    if (!walk.CheckAncestors(*normal)) return report;
    walk.Run(*normal, progress, maxEntries);

    ThrowIfStopped(token);
    if (progress) progress(*normal);
    if (!walk.Files().empty()) {
        auto lockers = system.FindLockers(walk.Files(), &report.LookupErrors, token);
        report.Lockers.insert(report.Lockers.end(), lockers.begin(), lockers.end());
    }
    if (!report.LookupErrors.empty()) report.Incomplete = true;
    ThrowIfStopped(token);
    return report;
}

PathIssueKind PathDiagnostics::KindForError(uint32_t code) noexcept {
    switch (code) {
        case 2:
        case 3: return PathIssueKind::NotFound;
        case 5: return PathIssueKind::AccessDenied;
        case 32:
        case 33: return PathIssueKind::InUse;
        default: return PathIssueKind::Other;
    }
}

std::optional<std::wstring> PathDiagnostics::UnusualName(const std::wstring& path) {
    const size_t slash = path.find_last_of(L'\\');
    const std::wstring_view name = slash == std::wstring::npos ? std::wstring_view(path) : std::wstring_view(path).substr(slash + 1);
    if (name.empty()) return std::nullopt;  // a drive root
    // Windows drops a trailing dot or space when it parses a path, so such a name can be reached
    // only in extended-length form and most programs cannot delete it.
    if (name.back() == L'.' || name.back() == L' ') return L"name ends with a dot or a space";
    const std::wstring stem = Text::ToUpper(name.substr(0, name.find(L'.')));
    static constexpr std::array<std::wstring_view, 4> devices{L"CON", L"PRN", L"AUX", L"NUL"};
    for (const auto device : devices)
        if (stem == device) return L"reserved Windows device name";
    if (stem.size() == 4 && (stem.starts_with(L"COM") || stem.starts_with(L"LPT")) && stem[3] >= L'1' && stem[3] <= L'9')
        return L"reserved Windows device name";
    return std::nullopt;
}

void PathDiagnostics::Add(PathDiagnosticReport& report, PathIssueKind kind, const std::wstring& path, int32_t code,
                          std::wstring message) {
    if (report.Issues.size() >= static_cast<size_t>(MaxIssues)) {
        ++report.OmittedIssues;
        return;
    }
    report.Issues.push_back({path, std::move(message), kind, code});
}

}  // namespace Vantorel::Core
