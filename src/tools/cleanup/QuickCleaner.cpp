// The quick cleanup's targets and the walks that measure and empty them. Windows is reached
// only through a QuickCleanerSystem, so all of this is built and tested natively too.
#include "tools/cleanup/QuickCleaner.h"

#include "core/base/PathUtil.h"
#include "core/support/Cancel.h"
#include "core/support/Invariant.h"
#include "core/support/Text.h"
#include "tools/spaces/SystemSpaces.h"

#include <algorithm>
#include <array>
#include <climits>

namespace Vantorel::Core {
namespace {

constexpr uint32_t kDirectory = 0x10;
constexpr uint32_t kReparsePoint = 0x400;
// The shell's answer for a Recycle Bin that was empty already.
constexpr int32_t kAlreadyEmpty = static_cast<int32_t>(0x8000FFFF);

bool IsFolder(uint32_t attributes) { return (attributes & kDirectory) != 0; }
bool IsLink(uint32_t attributes) { return (attributes & kReparsePoint) != 0; }

// A folder below a known folder, in normal form; none when the known folder is not there.
std::optional<std::wstring> Under(const std::optional<std::wstring>& root, std::wstring_view relative) {
    if (!root || root->empty()) return std::nullopt;
    auto path = PathUtil::Normalize(PathUtil::Combine(*root, relative));
    // A normal form of three characters is a drive root, never a target.
    if (!path || path->size() <= 3) return std::nullopt;
    return path;
}

// The places of the nine targets on this machine, found afresh for each run.
struct Places {
    std::optional<std::wstring> LocalAppData, UserTemp, WindowsTemp, UpdateDownloads, DeliveryOptimization, ErrorReports,
        Minidump, LiveKernelReports, MemoryDump, ExplorerCache, ShaderCache, ComponentStore;

    explicit Places(QuickCleanerSystem& system) {
        const auto local = system.LocalAppData(), windows = system.Windows(), data = system.ProgramData();
        LocalAppData = local ? PathUtil::Normalize(*local) : std::nullopt;
        UserTemp = Under(LocalAppData, L"Temp");
        WindowsTemp = Under(windows, L"Temp");
        UpdateDownloads = Under(windows, L"SoftwareDistribution\\Download");
        DeliveryOptimization =
            Under(windows, L"ServiceProfiles\\NetworkService\\AppData\\Local\\Microsoft\\Windows\\DeliveryOptimization");
        ErrorReports = Under(data, L"Microsoft\\Windows\\WER");
        Minidump = Under(windows, L"Minidump");
        LiveKernelReports = Under(windows, L"LiveKernelReports");
        MemoryDump = Under(windows, L"MEMORY.DMP");
        ExplorerCache = Under(LocalAppData, L"Microsoft\\Windows\\Explorer");
        ShaderCache = Under(LocalAppData, L"D3DSCache");
        ComponentStore = Under(windows, L"WinSxS");
    }
};

constexpr std::wstring_view kThumbnails = L"thumbcache_*.db";

struct Outcome {
    QuickCleaner::Freed Freed;
    std::optional<std::wstring> Error;
};

void Add(QuickCleaner::Freed& total, const QuickCleaner::Freed& part) {
    total.Bytes += part.Bytes;
    total.InUse += part.InUse;
    total.Kept.Add(part.Kept);
}

using KeepReason = QuickCleaner::Keep::Reason;

void CountKept(KeptFiles& kept, KeepReason reason, int32_t files, int64_t bytes) {
    if (reason == KeepReason::Recent) {
        kept.Recent += files;
        kept.RecentBytes += bytes;
    } else if (reason == KeepReason::ForInstaller) {
        kept.ForInstaller += files;
        kept.ForInstallerBytes += bytes;
    }
}

int64_t Measure(const std::optional<std::wstring>& folder, CleanupItem& item, const std::stop_token& token,
                QuickCleanerSystem& system, const QuickCleaner::Keep* keep = nullptr, KeptFiles* kept = nullptr) {
    if (!folder) return 0;
    int32_t files = 0;
    const int64_t bytes = QuickCleaner::MeasureFolderSize(*folder, files, token, system, keep, kept);
    item.SizeBytes = item.SizeBytes + bytes;
    item.FileCount = item.FileCount + files;
    return bytes;
}

QuickCleaner::Keep KeepFor(QuickCleanerSystem& system) {
    QuickCleaner::Keep keep;
    keep.Now = system.Now();
    for (const auto& folder : system.InstallerFolders())
        if (auto normal = PathUtil::Normalize(folder)) keep.InstallerFolders.push_back(std::move(*normal));
    return keep;
}

// Before and after a storage-area action: what it freed is what the folder lost.
Outcome ThroughAction(SpaceAction action, const std::optional<std::wstring>& folder, const std::stop_token& token,
                      QuickCleanerSystem& system) {
    if (!folder) return {};
    int32_t files = 0;
    const int64_t before = QuickCleaner::MeasureFolderSize(*folder, files, token, system);
    Outcome outcome;
    outcome.Error = system.RunSpaceAction(action, *folder);
    // Entries in use that the emptying skipped are what every folder target keeps, not a
    // failure of the target.
    if (outcome.Error) {
        if (const auto inUse = SystemSpaces::InUseCount(*outcome.Error)) {
            outcome.Freed.InUse = static_cast<int32_t>(std::clamp<int64_t>(*inUse, 0, INT32_MAX));
            outcome.Error.reset();
        }
    }
    const int64_t after = QuickCleaner::MeasureFolderSize(*folder, files, token, system);
    outcome.Freed.Bytes = std::max<int64_t>(0, before - after);
    return outcome;
}

Outcome CleanRecycleBins(QuickCleanerSystem& system) {
    const auto before = system.QueryRecycleBin();
    const int32_t result = system.EmptyRecycleBins();
    if (result != 0 && result != kAlreadyEmpty) {
        static constexpr wchar_t digits[] = L"0123456789ABCDEF";
        std::wstring text = L"HRESULT 0x";
        for (int shift = 28; shift >= 0; shift -= 4) text.push_back(digits[(static_cast<uint32_t>(result) >> shift) & 15]);
        return {{}, text};
    }
    const auto after = system.QueryRecycleBin();
    Outcome outcome;
    outcome.Freed.Bytes = std::max<int64_t>(0, before.Bytes - after.Bytes);
    return outcome;
}

Outcome CleanErrorReports(const Places& places, const std::stop_token& token, QuickCleanerSystem& system) {
    Outcome outcome;
    for (const auto* folder : {&places.ErrorReports, &places.Minidump, &places.LiveKernelReports})
        if (*folder) Add(outcome.Freed, QuickCleaner::EmptyDirectorySafe(**folder, token, system));
    if (places.MemoryDump && system.Attributes(*places.MemoryDump)) {
        const int64_t length = system.FileLength(*places.MemoryDump).value_or(0);
        // A dump that stays is one entry in use, not a failure of the whole target.
        if (!system.RunSpaceAction(SpaceAction::DeleteSingleFile, *places.MemoryDump)) outcome.Freed.Bytes += length;
        else ++outcome.Freed.InUse;
    }
    return outcome;
}

Outcome CleanTarget(const CleanupItem& item, const Places& places, const std::stop_token& token,
                    QuickCleanerSystem& system) {
    const std::wstring& id = item.Id;
    Outcome outcome;
    if (id == L"user_temp" || id == L"win_temp") {
        const auto& folder = id == L"user_temp" ? places.UserTemp : places.WindowsTemp;
        if (folder) {
            const QuickCleaner::Keep keep = KeepFor(system);
            outcome.Freed = QuickCleaner::EmptyDirectorySafe(*folder, token, system, &keep);
        }
    } else if (id == L"recycle_bin") {
        outcome = CleanRecycleBins(system);
    } else if (id == L"wu_cache") {
        outcome = ThroughAction(SpaceAction::EmptyFolder, places.UpdateDownloads, token, system);
    } else if (id == L"delivery_opt") {
        outcome = ThroughAction(SpaceAction::DeliveryOptimization, places.DeliveryOptimization, token, system);
    } else if (id == L"wer_dumps") {
        outcome = CleanErrorReports(places, token, system);
    } else if (id == L"thumb_shader") {
        if (places.ExplorerCache)
            Add(outcome.Freed, QuickCleaner::DeleteMatchingFilesSafe(*places.ExplorerCache, std::wstring(kThumbnails), system));
        if (places.ShaderCache) Add(outcome.Freed, QuickCleaner::EmptyDirectorySafe(*places.ShaderCache, token, system));
    } else if (id == L"browser_cache") {
        if (places.LocalAppData)
            for (const auto& folder : QuickCleaner::BrowserCacheFolders(*places.LocalAppData, system))
                Add(outcome.Freed, QuickCleaner::EmptyDirectorySafe(folder, token, system));
    } else if (id == L"winsxs") {
        if (places.ComponentStore) outcome.Error = system.RunSpaceAction(SpaceAction::ComponentCleanup, *places.ComponentStore);
    }
    return outcome;
}

void MeasureTarget(CleanupItem& item, const Places& places, const std::stop_token& token, QuickCleanerSystem& system) {
    const std::wstring& id = item.Id;
    if (id == L"user_temp" || id == L"win_temp") {
        // What the cleaning would keep is not promised as space to free: it is counted apart.
        const QuickCleaner::Keep keep = KeepFor(system);
        KeptFiles kept;
        Measure(id == L"user_temp" ? places.UserTemp : places.WindowsTemp, item, token, system, &keep, &kept);
        item.Kept.Set(kept);
    } else if (id == L"recycle_bin") {
        const auto bin = system.QueryRecycleBin();
        item.SizeBytes = bin.Bytes;
        item.FileCount = bin.Items;
    } else if (id == L"wu_cache") {
        Measure(places.UpdateDownloads, item, token, system);
    } else if (id == L"delivery_opt") {
        Measure(places.DeliveryOptimization, item, token, system);
    } else if (id == L"wer_dumps") {
        for (const auto* folder : {&places.ErrorReports, &places.Minidump, &places.LiveKernelReports})
            Measure(*folder, item, token, system);
        if (places.MemoryDump && system.Attributes(*places.MemoryDump)) {
            item.SizeBytes = item.SizeBytes + system.FileLength(*places.MemoryDump).value_or(0);
            item.FileCount = item.FileCount + 1;
        }
    } else if (id == L"thumb_shader") {
        if (places.ExplorerCache) QuickCleaner::MeasureMatchingFiles(*places.ExplorerCache, std::wstring(kThumbnails), item, system);
        Measure(places.ShaderCache, item, token, system);
    } else if (id == L"browser_cache") {
        if (places.LocalAppData)
            for (const auto& folder : QuickCleaner::BrowserCacheFolders(*places.LocalAppData, system))
                Measure(folder, item, token, system);
    } else if (id == L"winsxs") {
        item.SizeKnown = false;  // DISM alone knows what it would free
    }
}

CleanupItem Item(const wchar_t* id, const wchar_t* title, const wchar_t* description, bool recommended, bool slow) {
    CleanupItem item;
    item.Id = id;
    item.Title = title;
    item.Description = description;
    item.IsDefault = recommended;
    item.Selected = recommended;
    item.Slow = slow;
    return item;
}

bool IsFolderAt(QuickCleanerSystem& system, const std::wstring& path) {
    const auto attributes = system.Attributes(path);
    return attributes && IsFolder(*attributes) && !IsLink(*attributes);
}

}  // namespace

std::vector<CleanupItem> QuickCleaner::CreateItems() {
    std::vector<CleanupItem> items;
    items.push_back(Item(L"user_temp", L"User temporary files",
                         L"Temporary files created by apps under %LOCALAPPDATA%\\Temp. Files currently in use are skipped.", true,
                         false));
    items.push_back(Item(L"win_temp", L"Windows temporary files",
                         L"System temporary files under C:\\Windows\\Temp. Files currently in use are skipped.", true, false));
    items.push_back(Item(L"recycle_bin", L"Recycle Bin",
                         L"Empties deleted files waiting in the Recycle Bin on all local drives.", true, false));
    items.push_back(Item(L"wu_cache", L"Windows Update download cache",
                         L"Clears downloaded update files in SoftwareDistribution\\Download (temporarily pauses update services).",
                         true, false));
    items.push_back(Item(L"delivery_opt", L"Delivery Optimization cache",
                         L"Clears cached Windows Update peer-sharing files using Windows Delivery Optimization.", true, false));
    items.push_back(Item(L"wer_dumps", L"Crash dumps & Windows Error Reports",
                         L"Removes crash logs and memory dumps (WER, Minidump, LiveKernelReports, MEMORY.DMP).", true, false));
    items.push_back(Item(L"thumb_shader", L"Thumbnail & DirectX shader cache",
                         L"Clears Explorer thumbnail cache and DirectX shader cache; Windows rebuilds them automatically.", false,
                         false));
    items.push_back(Item(L"browser_cache", L"Browser cache (Edge, Chrome, Firefox)",
                         L"Clears only browser cache folders across profiles. Never deletes cookies, passwords, history or "
                         L"bookmarks.",
                         false, false));
    items.push_back(Item(L"winsxs", L"Windows component store (WinSxS)",
                         L"Runs DISM /StartComponentCleanup to remove superseded update components (may take several minutes).",
                         false, true));
    return items;
}

void QuickCleaner::ScanSizes(std::vector<CleanupItem>& items, const Progress& progress, std::stop_token token,
                             QuickCleanerSystem& system) {
    const Places places(system);
    for (auto& item : items) {
        ThrowIfStopped(token);
        if (progress) progress(item.Title);
        item.SizeBytes = 0;
        item.FileCount = 0;
        item.Kept.Set({});
        item.SizeKnown = true;
        MeasureTarget(item, places, token, system);
    }
}

CleanupRunReport QuickCleaner::Clean(std::vector<CleanupItem>& items, const Progress& progress, std::stop_token token,
                                     QuickCleanerSystem& system) {
    const Places places(system);
    CleanupRunReport report;
    for (auto& item : items) {
        ThrowIfStopped(token);
        if (progress) progress(item.Title);
        const Outcome outcome = CleanTarget(item, places, token, system);
        const KeptFiles& kept = outcome.Freed.Kept;
        ++report.ItemsRun;
        report.FreedBytes += outcome.Freed.Bytes;
        report.InUseSkipped += outcome.Freed.InUse;
        report.Kept.Add(kept);
        item.Kept.Set(kept);
        item.Failed = outcome.Error.has_value();
        if (outcome.Error) {
            ++report.Failed;
            item.Status = *outcome.Error;
            report.Notes.push_back(item.Title + L": " + *outcome.Error);
        } else {
            // "OK" only where there was nothing to free; files kept on purpose freed "0 B".
            item.Status = outcome.Freed.Bytes > 0 || kept.Any() ? PathUtil::FormatAmount(outcome.Freed.Bytes) : L"OK";
            if (outcome.Freed.InUse > 0)
                report.Notes.push_back(item.Title + L": " + Invariant::Integer(outcome.Freed.InUse) + L" in use");
        }
        std::wstring line = L"Optimizer cleanup [" + item.Id + L"]: freed " + PathUtil::FormatAmount(outcome.Freed.Bytes);
        if (kept.Recent > 0) line += L", " + Invariant::Integer(kept.Recent) + L" files kept (newer than a day)";
        if (kept.ForInstaller > 0)
            line += L", " + Invariant::Integer(kept.ForInstaller) + L" files kept (a running installation uses them)";
        if (outcome.Error) line += L" (" + Text::OneLine(*outcome.Error) + L")";
        system.Log(line);
    }
    return report;
}

std::vector<std::wstring> QuickCleaner::BrowserCacheFolders(const std::wstring& localAppData,
                                                           QuickCleanerSystem& system) {
    std::vector<std::wstring> folders;
    if (localAppData.empty()) return folders;
    std::vector<CleanupEntry> profiles;
    auto addExisting = [&](const std::wstring& profile, std::initializer_list<const wchar_t*> caches) {
        for (const wchar_t* cache : caches) {
            const std::wstring folder = PathUtil::Combine(profile, cache);
            if (IsFolderAt(system, folder)) folders.push_back(folder);
        }
    };
    for (const wchar_t* browser : {L"Microsoft\\Edge\\User Data", L"Google\\Chrome\\User Data"}) {
        const std::wstring data = PathUtil::Combine(localAppData, browser);
        if (!IsFolderAt(system, data) || !system.List(data, profiles)) continue;
        for (const auto& profile : profiles) {
            if (!IsFolder(profile.Attributes) || IsLink(profile.Attributes)) continue;
            if (!Text::IEquals(profile.Name, L"Default") && !Text::IStartsWith(profile.Name, L"Profile ")) continue;
            addExisting(PathUtil::Combine(data, profile.Name),
                        {L"Cache\\Cache_Data", L"Code Cache", L"GPUCache", L"DawnGraphiteCache", L"DawnWebGPUCache"});
        }
    }
    const std::wstring firefox = PathUtil::Combine(localAppData, L"Mozilla\\Firefox\\Profiles");
    if (IsFolderAt(system, firefox) && system.List(firefox, profiles)) {
        for (const auto& profile : profiles)
            if (IsFolder(profile.Attributes) && !IsLink(profile.Attributes))
                addExisting(PathUtil::Combine(firefox, profile.Name), {L"cache2", L"startupCache", L"jumpListCache"});
    }
    return folders;
}

QuickCleaner::Keep::Reason QuickCleaner::Keep::Why(const std::wstring& path, const CleanupEntry& entry) const {
    // A file just extracted may carry the old date its archive gave it: its creation counts too.
    const int64_t latest = std::max(entry.Created, entry.Modified);
    if (Now - latest < KeepRecent) return Reason::Recent;
    for (const auto& folder : InstallerFolders)
        if (PathUtil::IsSameOrUnder(path, folder) || PathUtil::IsUnder(folder, path)) return Reason::ForInstaller;
    return Reason::None;
}

QuickCleaner::Freed QuickCleaner::EmptyDirectorySafe(const std::wstring& folder, std::stop_token token,
                                                     QuickCleanerSystem& system, const Keep* keep) {
    Freed freed;
    if (folder.empty() || !IsFolderAt(system, folder)) return freed;
    // An explicit stack: no depth of nesting can exhaust the thread's own.
    struct Open {
        std::wstring Path;
        std::vector<CleanupEntry> Entries;
        size_t Next = 0;
    };
    std::vector<Open> open(1);
    open[0].Path = folder;
    if (!system.List(folder, open[0].Entries)) return freed;
    while (!open.empty()) {
        if (open.back().Next == open.back().Entries.size()) {
            const std::wstring done = std::move(open.back().Path);
            open.pop_back();
            // The folder itself goes once emptied, if it can; the one asked for stays.
            if (!open.empty()) (void)system.RemoveFolder(done);
            continue;
        }
        const CleanupEntry entry = open.back().Entries[open.back().Next++];
        ThrowIfStopped(token);
        const std::wstring path = PathUtil::Combine(open.back().Path, entry.Name);
        if (const KeepReason why = keep ? keep->Why(path, entry) : KeepReason::None; why != KeepReason::None) {
            // Counted, so that the user learns why the space was not freed; a link holds nothing.
            if (IsLink(entry.Attributes)) continue;
            if (!IsFolder(entry.Attributes)) {
                CountKept(freed.Kept, why, 1, std::max<int64_t>(0, entry.Size));
            } else {
                int32_t files = 0;
                const int64_t bytes = MeasureFolderSize(path, files, token, system);
                CountKept(freed.Kept, why, files, bytes);
            }
            continue;
        }
        if (IsLink(entry.Attributes)) {
            // The link goes, never what it points to; it frees nothing.
            const bool gone = IsFolder(entry.Attributes) ? system.RemoveFolder(path) : system.RemoveFile(path, entry.Attributes, false);
            if (!gone) ++freed.InUse;
        } else if (!IsFolder(entry.Attributes)) {
            if (system.RemoveFile(path, entry.Attributes, false)) freed.Bytes += std::max<int64_t>(0, entry.Size);
            else ++freed.InUse;
        } else {
            Open sub;
            sub.Path = path;
            if (system.List(path, sub.Entries)) open.push_back(std::move(sub));
            else ++freed.InUse;
        }
    }
    return freed;
}

int64_t QuickCleaner::MeasureFolderSize(const std::wstring& folder, int32_t& fileCount, std::stop_token token,
                                        QuickCleanerSystem& system, const Keep* keep, KeptFiles* kept) {
    fileCount = 0;
    int64_t bytes = 0;
    if (folder.empty() || !IsFolderAt(system, folder)) return 0;
    // Each folder to list with the reason it is kept (None: its entries are judged one by one).
    struct Pending {
        std::wstring Path;
        KeepReason Kept = KeepReason::None;
    };
    std::vector<Pending> pending{{folder, KeepReason::None}};
    std::vector<CleanupEntry> entries;
    while (!pending.empty()) {
        ThrowIfStopped(token);
        Pending current = std::move(pending.back());
        pending.pop_back();
        if (!system.List(current.Path, entries)) continue;
        for (const auto& entry : entries) {
            ThrowIfStopped(token);
            if (IsLink(entry.Attributes)) continue;
            const std::wstring path = PathUtil::Combine(current.Path, entry.Name);
            const KeepReason why =
                current.Kept != KeepReason::None ? current.Kept : keep ? keep->Why(path, entry) : KeepReason::None;
            // What is kept is walked only to be counted apart.
            if (why != KeepReason::None && !kept) continue;
            if (IsFolder(entry.Attributes)) {
                pending.push_back({path, why});
            } else if (why != KeepReason::None) {
                CountKept(*kept, why, 1, std::max<int64_t>(0, entry.Size));
            } else {
                bytes += std::max<int64_t>(0, entry.Size);
                ++fileCount;
            }
        }
    }
    return bytes;
}

QuickCleaner::Freed QuickCleaner::DeleteMatchingFilesSafe(const std::wstring& folder, const std::wstring& pattern,
                                                          QuickCleanerSystem& system) {
    Freed freed;
    std::vector<CleanupEntry> entries;
    if (!IsFolderAt(system, folder) || !system.List(folder, entries)) return freed;
    for (const auto& entry : entries) {
        if (IsFolder(entry.Attributes) || !WildcardMatch(entry.Name, pattern)) continue;
        if (system.RemoveFile(PathUtil::Combine(folder, entry.Name), entry.Attributes, true))
            freed.Bytes += IsLink(entry.Attributes) ? 0 : std::max<int64_t>(0, entry.Size);
        else
            ++freed.InUse;
    }
    return freed;
}

void QuickCleaner::MeasureMatchingFiles(const std::wstring& folder, const std::wstring& pattern, CleanupItem& item,
                                        QuickCleanerSystem& system) {
    std::vector<CleanupEntry> entries;
    if (!IsFolderAt(system, folder) || !system.List(folder, entries)) return;
    for (const auto& entry : entries) {
        if (IsFolder(entry.Attributes) || !WildcardMatch(entry.Name, pattern)) continue;
        item.SizeBytes = item.SizeBytes + (IsLink(entry.Attributes) ? 0 : std::max<int64_t>(0, entry.Size));
        item.FileCount = item.FileCount + 1;
    }
}

bool QuickCleaner::IsInstallerImage(std::wstring_view fileName) {
    return Text::IEquals(fileName, L"msiexec.exe") || Text::IContains(fileName, L"setup") ||
           Text::IContains(fileName, L"install") || Text::IEndsWith(fileName, L".tmp");
}

bool QuickCleaner::WildcardMatch(std::wstring_view name, std::wstring_view pattern) {
    // Greedy matching with one point to come back to: the last "*" seen.
    size_t n = 0, p = 0, starAt = std::wstring_view::npos, resumeAt = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == L'*') {
            starAt = p++;
            resumeAt = n;
        } else if (p < pattern.size() && (pattern[p] == L'?' || Text::ToUpper(pattern[p]) == Text::ToUpper(name[n]))) {
            ++p;
            ++n;
        } else if (starAt != std::wstring_view::npos) {
            p = starAt + 1;
            n = ++resumeAt;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == L'*') ++p;
    return p == pattern.size();
}

}  // namespace Vantorel::Core
