#pragma once
// The records of the quick cleanup: its targets with what they hold and how their last
// cleaning went, and the report of one cleaning.

#include "core/support/SharedValue.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Vantorel::Core {

// The files a temporary folder keeps on purpose, by why: an installation in progress may still
// need them. Never counted as space to free.
struct KeptFiles {
    int32_t Recent = 0;  // made or changed within the last day
    int64_t RecentBytes = 0;
    int32_t ForInstaller = 0;  // in the folder of a running installer, or holding it
    int64_t ForInstallerBytes = 0;

    [[nodiscard]] bool Any() const noexcept { return Recent > 0 || ForInstaller > 0; }
    void Add(const KeptFiles& other) noexcept {
        Recent += other.Recent;
        RecentBytes += other.RecentBytes;
        ForInstaller += other.ForInstaller;
        ForInstallerBytes += other.ForInstallerBytes;
    }
};

// KeptFiles that a worker writes while the page reads them: each number on its own.
class SharedKeptFiles {
public:
    [[nodiscard]] KeptFiles Get() const noexcept {
        return {recent_.Get(), recentBytes_.Get(), forInstaller_.Get(), forInstallerBytes_.Get()};
    }
    void Set(const KeptFiles& kept) noexcept {
        recent_ = kept.Recent;
        recentBytes_ = kept.RecentBytes;
        forInstaller_ = kept.ForInstaller;
        forInstallerBytes_ = kept.ForInstallerBytes;
    }

private:
    SharedValue<int32_t> recent_, forInstaller_;
    SharedValue<int64_t> recentBytes_, forInstallerBytes_;
};

struct CleanupItem {
    std::wstring Id;
    std::wstring Title;        // English key of the text table
    std::wstring Description;  // English key of the text table
    // The outcome of the last cleaning: "OK" (nothing was there), the size freed ("0 B" when
    // only kept files were there), or an error; none before one.
    std::optional<std::wstring> Status;
    bool Failed = false;  // the last cleaning ended with an error: Status holds it
    // Written by a size scan on a worker while the page may show the sums so far.
    SharedValue<int64_t> SizeBytes;
    SharedValue<int32_t> FileCount;
    // What the last scan or cleaning left on purpose (besides SizeBytes).
    SharedKeptFiles Kept;
    bool IsDefault = false;
    bool Selected = false;
    bool Slow = false;                // a long-running optional target
    SharedValue<bool> SizeKnown;      // measured by the last scan (never for the component store)
};

struct CleanupRunReport {
    // "Title: error" per target that failed, "Title: N in use" per target with entries left.
    std::vector<std::wstring> Notes;
    int64_t FreedBytes = 0;
    int32_t ItemsRun = 0;    // every target passed in, whatever its outcome
    int32_t Failed = 0;      // of those, the targets that ended with an error
    int32_t InUseSkipped = 0;
    KeptFiles Kept;  // over all targets
};

}  // namespace Vantorel::Core
