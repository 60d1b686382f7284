#pragma once
// The quick cleanup: nine fixed targets of junk that Windows and programs leave (temporary
// folders, Recycle Bins, update and delivery caches, crash reports, thumbnail and shader caches,
// browser caches, the component store), measured and cleaned. The temporary folders keep what
// an installation in progress may still need: entries made or changed within the last day, and
// the folders running installers were started from. Nothing ever follows a link. The targets
// are Windows' own places, so the safety guard is not asked; the page confirms before Clean.

#include "tools/cleanup/CleanupItem.h"
#include "tools/cleanup/QuickCleanerSystem.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

namespace Vantorel::Core {

class UnlockerSystem;

class QuickCleaner {
public:
    using Progress = std::function<void(const std::wstring&)>;
    struct Freed {
        int64_t Bytes = 0;
        int32_t InUse = 0;  // entries that stayed because they could not be deleted
        KeptFiles Kept;     // files left on purpose
    };

    // The nine targets in the order of the page's cards; the recommended ones selected.
    [[nodiscard]] static std::vector<CleanupItem> CreateItems();
    // Measures every item (progress gets each title first). Stopping the token throws Cancelled.
    static void ScanSizes(std::vector<CleanupItem>& items, const Progress& progress, std::stop_token token);
    static void ScanSizes(std::vector<CleanupItem>& items, const Progress& progress, std::stop_token token,
                          QuickCleanerSystem& system);
    // Cleans exactly the items given, writing each one's Status and a log line. Stopping the token
    // throws Cancelled between targets and between entries; what was deleted stays deleted.
    [[nodiscard]] static CleanupRunReport Clean(std::vector<CleanupItem>& items, const Progress& progress,
                                                std::stop_token token);
    [[nodiscard]] static CleanupRunReport Clean(std::vector<CleanupItem>& items, const Progress& progress,
                                                std::stop_token token, QuickCleanerSystem& system);

    // The cache folders of Edge and Chrome profiles ("Default", "Profile N") and of every
    // Firefox profile that exist under the local application data folder.
    [[nodiscard]] static std::vector<std::wstring> BrowserCacheFolders(const std::wstring& localAppData,
                                                                       QuickCleanerSystem& system);

    // What a temporary folder keeps: entries made or changed within KeepRecent of `Now`, and
    // the folders of running installers with everything in and above them.
    struct Keep {
        enum class Reason : unsigned char { None, Recent, ForInstaller };
        int64_t Now = 0;
        std::vector<std::wstring> InstallerFolders;
        // Why the entry stays, with everything in it; None when it may go.
        [[nodiscard]] Reason Why(const std::wstring& path, const CleanupEntry& entry) const;
    };
    static constexpr int64_t KeepRecent = int64_t{24} * 3600 * 10'000'000;  // one day in FILETIME units

    // Empties the folder and keeps it: files are deleted (a read-only flag cleared first), links
    // are removed as links and never entered, folders are emptied and removed. A folder that is
    // itself a link is left alone.
    [[nodiscard]] static Freed EmptyDirectorySafe(const std::wstring& folder, std::stop_token token,
                                                  QuickCleanerSystem& system, const Keep* keep = nullptr);
    // The bytes of the regular files of a tree (links are not entered or counted); with `keep`,
    // what it keeps is counted into `kept` instead.
    [[nodiscard]] static int64_t MeasureFolderSize(const std::wstring& folder, int32_t& fileCount, std::stop_token token,
                                                   QuickCleanerSystem& system, const Keep* keep = nullptr,
                                                   KeptFiles* kept = nullptr);
    // The files directly in the folder whose long name matches the pattern ("thumbcache_*.db").
    [[nodiscard]] static Freed DeleteMatchingFilesSafe(const std::wstring& folder, const std::wstring& pattern,
                                                       QuickCleanerSystem& system);
    static void MeasureMatchingFiles(const std::wstring& folder, const std::wstring& pattern, CleanupItem& item,
                                     QuickCleanerSystem& system);
    // A Windows wildcard ("*" any run, "?" one character) against a whole name, ignoring case.
    [[nodiscard]] static bool WildcardMatch(std::wstring_view name, std::wstring_view pattern);

    // A running program whose working files an installation needs: msiexec, a setup or
    // installer program, or a ".tmp" program (what Inno Setup runs from the temporary folder).
    [[nodiscard]] static bool IsInstallerImage(std::wstring_view fileName);

    // The system itself. The second form reaches entries through the given handle-level calls,
    // so that a test can put a swapped-in link in front of one.
    [[nodiscard]] static QuickCleanerSystem& RealSystem();
    [[nodiscard]] static std::unique_ptr<QuickCleanerSystem> RealSystemOver(UnlockerSystem& files);
};

}  // namespace Vantorel::Core
