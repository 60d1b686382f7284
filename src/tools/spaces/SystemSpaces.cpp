// The storage-area rules as data, and the text rules of the actions (portable).
#include "tools/spaces/SystemSpaces.h"

#include "core/base/PathUtil.h"
#include "core/support/Invariant.h"
#include "core/support/Text.h"

#include <array>
#include <cwchar>
#include <limits>
#include <vector>

namespace Vantorel::Core {
namespace {

enum class Base { DriveRoot, Windows, ProgramData, ProgramFiles, ProgramFilesX86 };

enum class Test {
    FileInDriveRoot,  // a file directly in the drive root, named one of Where ("a|b")
    Under,            // the folder Where below Base, or anything in it
    FileIs,           // the file Where below Base
    ProfileTemp,      // a folder named Temp ending in \AppData\Local\Temp
    Guarded,          // under Base, and the safety guard keeps it
};

// What a choice destroys that the user may need, for its confirmation in the danger style.
enum class Loss {
    None,
    Described,  // what the rule's description says is lost
    Updates,    // the ability to uninstall installed updates
};

struct Choice {
    const wchar_t* Label;
    SpaceAction Action;
    Loss Lost = Loss::None;
};

struct Row {
    Test Kind;
    Base From;
    const wchar_t* Where;
    const wchar_t* ActsOn;  // the rule's path below Base, when not the area (or the asked path) itself
    const wchar_t* Title;
    const wchar_t* Description;
    std::array<Choice, 2> Choices;
};

constexpr Choice kNone{nullptr, SpaceAction::NormalDelete};

const wchar_t* const kHibernation =
    L"hiberfil.sys holds the memory contents for Hibernate and Fast Startup. Windows locks it and recreates it, so it "
    L"cannot be deleted like a normal file.\n\n• Turn off hibernation: Windows deletes the file now. Hibernate and Fast "
    L"Startup are no longer available.\n• Shrink: keeps Fast Startup, removes Hibernate; the file becomes about half as "
    L"large.\n\nUndo at any time with: powercfg /hibernate on";
const wchar_t* const kVirtualMemory =
    L"This is Windows' virtual memory. It cannot be deleted while Windows is running, and removing it can make programs "
    L"crash when memory runs low.\n\nTo make it smaller or move it to another drive: Performance Options → Advanced → "
    L"Virtual memory → Change, then restart Windows.";
const wchar_t* const kRestorePoints =
    L"System Volume Information holds restore points and shadow copies. Windows protects it; delete restore points "
    L"instead, or limit the space they may use in System Protection → Configure.";
const wchar_t* const kRecycleBin =
    L"Deleted files wait here until the Recycle Bin is emptied. Empty it to free the space; the files can no longer be "
    L"restored.";
const wchar_t* const kWindowsOld =
    L"Windows.old is kept after a Windows upgrade so you can go back. Removing it frees the space but going back is no "
    L"longer possible. Disk Cleanup removes it the supported way (\"Previous Windows installation(s)\").";
const wchar_t* const kComponentStore =
    L"WinSxS holds Windows components and update backups. Deleting files from it breaks Windows. Many files are hard "
    L"links counted again elsewhere, so the real size is smaller than shown.\n\n• Clean up: removes superseded "
    L"components (DISM, can take several minutes).\n• Clean up and reset: also removes the ability to uninstall "
    L"installed updates.";
const wchar_t* const kUpdateCache =
    L"Downloaded update files. They can be removed safely: the Windows Update service is stopped, the download folder "
    L"is emptied, and Windows downloads again whatever it still needs.";
const wchar_t* const kDeliveryOptimization =
    L"Update files shared with other PCs. Windows clears this cache itself over time; it can be cleared now safely.";
const wchar_t* const kCrashDump =
    L"MEMORY.DMP is written when Windows crashes (blue screen). It is only needed to analyze that crash and can be "
    L"deleted.";
const wchar_t* const kCrashDumps =
    L"Memory dumps written after crashes and driver hangs. They are only needed to analyze those problems and can be "
    L"deleted.";
const wchar_t* const kWindowsTemp =
    L"Temporary files of Windows and installers. The folder itself must stay; its content can be removed. Files in use "
    L"are skipped.";
const wchar_t* const kInstallerCache =
    L"Installer packages and patches needed to repair, update and uninstall programs. Never delete them by hand: "
    L"programs then cannot be updated or removed. Uninstall programs you do not need, or let Disk Cleanup remove what "
    L"is safe.";
const wchar_t* const kDriverStore =
    L"Installed driver packages. Deleting them by hand can leave devices without drivers. Disk Cleanup (\"Clean up "
    L"system files\" → Device driver packages) removes old versions safely.";
const wchar_t* const kErrorReports = L"Crash reports waiting to be sent or kept for history. They can be removed safely.";
const wchar_t* const kPackageCache =
    L"Setup files of Visual Studio, .NET, Visual C++ runtimes and other products. They are needed to repair, update and "
    L"uninstall those products; deleting them can make that impossible. Uninstall products you do not need instead.";
const wchar_t* const kStoreApps =
    L"Store apps are installed here and protected by Windows. Remove apps from the Windows apps page instead.";
const wchar_t* const kProgramTemp =
    L"Temporary files of programs. The folder itself must stay; its content can be removed. Files in use are skipped.";
const wchar_t* const kWindowsFolder =
    L"This is part of Windows and cannot be deleted. Disk Cleanup (\"Clean up system files\") removes what Windows no "
    L"longer needs.";

// After a reset the superseded components are gone, and with them every way back from an update.
const wchar_t* const kUpdatesLost = L"After a reset, installed Windows updates can no longer be uninstalled. Continue?";

// In the order they are tried; the first that applies wins. From the component store on,
// every rule needs the Windows folder.
const Row kRows[] = {
    {Test::FileInDriveRoot, Base::DriveRoot, L"hiberfil.sys", nullptr, L"Hibernation file", kHibernation,
     {Choice{L"Turn off hibernation", SpaceAction::HibernateOff}, Choice{L"Shrink", SpaceAction::HibernateReduce}}},
    {Test::FileInDriveRoot, Base::DriveRoot, L"pagefile.sys|swapfile.sys", nullptr, L"Virtual memory file",
     kVirtualMemory, {Choice{L"Open virtual memory settings", SpaceAction::OpenVirtualMemory}, kNone}},
    {Test::Under, Base::DriveRoot, L"System Volume Information", nullptr, L"System Restore points", kRestorePoints,
     {Choice{L"Delete the oldest restore point", SpaceAction::DeleteOldestRestorePoint},
      Choice{L"Open System Protection", SpaceAction::OpenSystemProtection}}},
    {Test::Under, Base::DriveRoot, L"$Recycle.Bin", nullptr, L"Recycle Bin", kRecycleBin,
     {Choice{L"Empty Recycle Bin", SpaceAction::EmptyRecycleBin}, kNone}},
    {Test::Under, Base::DriveRoot, L"Windows.old", nullptr, L"Previous Windows installation", kWindowsOld,
     {Choice{L"Open Disk Cleanup", SpaceAction::DiskCleanup}, Choice{L"Delete it now", SpaceAction::NormalDelete, Loss::Described}}},
    {Test::Under, Base::Windows, L"WinSxS", nullptr, L"Windows component store", kComponentStore,
     {Choice{L"Clean up components", SpaceAction::ComponentCleanup},
      Choice{L"Clean up and reset", SpaceAction::ComponentResetBase, Loss::Updates}}},
    // The action empties the download folder, whatever part of the update folder was asked about.
    {Test::Under, Base::Windows, L"SoftwareDistribution", L"SoftwareDistribution\\Download", L"Windows Update cache",
     kUpdateCache, {Choice{L"Empty update cache", SpaceAction::EmptyFolder}, kNone}},
    {Test::Under, Base::Windows,
     L"ServiceProfiles\\NetworkService\\AppData\\Local\\Microsoft\\Windows\\DeliveryOptimization", nullptr,
     L"Delivery Optimization cache", kDeliveryOptimization,
     {Choice{L"Clear cache", SpaceAction::DeliveryOptimization}, kNone}},
    {Test::FileIs, Base::Windows, L"MEMORY.DMP", nullptr, L"Crash dump", kCrashDump,
     {Choice{L"Delete crash dump", SpaceAction::DeleteSingleFile}, kNone}},
    {Test::Under, Base::Windows, L"Minidump", nullptr, L"Crash dumps", kCrashDumps,
     {Choice{L"Delete crash dumps", SpaceAction::EmptyFolder}, kNone}},
    {Test::Under, Base::Windows, L"LiveKernelReports", nullptr, L"Crash dumps", kCrashDumps,
     {Choice{L"Delete crash dumps", SpaceAction::EmptyFolder}, kNone}},
    {Test::Under, Base::Windows, L"Temp", nullptr, L"Temporary files", kWindowsTemp,
     {Choice{L"Empty folder", SpaceAction::EmptyFolder}, kNone}},
    {Test::Under, Base::Windows, L"Installer", nullptr, L"Windows Installer cache", kInstallerCache,
     {Choice{L"Open Disk Cleanup", SpaceAction::DiskCleanup}, kNone}},
    {Test::Under, Base::Windows, L"System32\\DriverStore", nullptr, L"Driver store", kDriverStore,
     {Choice{L"Open Disk Cleanup", SpaceAction::DiskCleanup}, kNone}},
    {Test::Under, Base::ProgramData, L"Microsoft\\Windows\\WER", nullptr, L"Windows error reports", kErrorReports,
     {Choice{L"Delete error reports", SpaceAction::EmptyFolder}, kNone}},
    {Test::Under, Base::ProgramData, L"Package Cache", nullptr, L"Installer package cache", kPackageCache,
     {Choice{L"Delete anyway", SpaceAction::NormalDelete, Loss::Described}, kNone}},
    {Test::Under, Base::ProgramFiles, L"WindowsApps", nullptr, L"Microsoft Store apps", kStoreApps,
     {Choice{L"Go to Windows apps", SpaceAction::OpenWindowsApps}, kNone}},
    {Test::Under, Base::ProgramFilesX86, L"WindowsApps", nullptr, L"Microsoft Store apps", kStoreApps,
     {Choice{L"Go to Windows apps", SpaceAction::OpenWindowsApps}, kNone}},
    {Test::ProfileTemp, Base::DriveRoot, L"Temp", nullptr, L"Temporary files", kProgramTemp,
     {Choice{L"Empty folder", SpaceAction::EmptyFolder}, kNone}},
    {Test::Guarded, Base::Windows, L"", nullptr, L"Windows folder", kWindowsFolder,
     {Choice{L"Open Disk Cleanup", SpaceAction::DiskCleanup}, kNone}},
};

constexpr size_t kFirstWindowsRow = 5;

bool NameIsOneOf(std::wstring_view name, std::wstring_view names) {
    for (size_t start = 0; start <= names.size();) {
        const size_t bar = std::min(names.find(L'|', start), names.size());
        if (Text::IEquals(name, names.substr(start, bar - start))) return true;
        start = bar + 1;
    }
    return false;
}

SpaceRule Make(const Row& row, std::wstring path) {
    SpaceRule rule{row.Title, row.Description, std::move(path), {}, nullptr};
    for (const Choice& c : row.Choices) {
        if (!c.Label) continue;
        const wchar_t* consequence = c.Lost == Loss::Described ? row.Description
                                     : c.Lost == Loss::Updates ? kUpdatesLost
                                                               : L"";
        rule.Actions.push_back({c.Label, c.Action, consequence});
    }
    return rule;
}

}  // namespace

std::optional<SpaceRule> SystemSpaces::MatchIn(const SpaceFolders& folders, const Guard& guarded,
                                               std::wstring_view path, bool isDirectory) {
    const auto n = PathUtil::Normalize(path);
    if (!n || n->size() < 4) return std::nullopt;  // nothing, or a drive root
    const std::wstring root = n->substr(0, 3);
    const std::wstring name = n->substr(n->rfind(L'\\') + 1);
    const auto parent = PathUtil::Normalize(n->substr(0, n->rfind(L'\\') + 1));
    const bool inRoot = parent && Text::IEquals(*parent, root);
    const auto normalised = [](const std::optional<std::wstring>& folder) -> std::optional<std::wstring> {
        return folder ? PathUtil::Normalize(*folder) : std::nullopt;
    };
    const auto windows = normalised(folders.Windows);
    const auto bases = std::array{std::optional<std::wstring>(root), windows, normalised(folders.ProgramData),
                                  normalised(folders.ProgramFiles), normalised(folders.ProgramFilesX86)};

    for (size_t i = 0; i < std::size(kRows); ++i) {
        const Row& row = kRows[i];
        if (i >= kFirstWindowsRow && !windows) return std::nullopt;
        const auto& base = bases[static_cast<size_t>(row.From)];
        if (!base) continue;
        const auto below = [&](const wchar_t* relative) { return PathUtil::Normalize(PathUtil::Combine(*base, relative)); };
        switch (row.Kind) {
        case Test::FileInDriveRoot:
            if (!isDirectory && inRoot && NameIsOneOf(name, row.Where)) return Make(row, *n);
            break;
        case Test::Under:
            if (const auto area = below(row.Where); area && PathUtil::IsSameOrUnder(*n, *area)) {
                // Spelled as the path asked about spells it: the page finds the area's node by its
                // exact name, and a folder that tells case apart may hold another of that name.
                const std::wstring spelled = n->substr(0, area->size());
                const std::wstring_view actsOn = row.ActsOn ? std::wstring_view(row.ActsOn) : std::wstring_view();
                return Make(row, actsOn.empty() ? spelled : spelled + std::wstring(actsOn.substr(std::wcslen(row.Where))));
            }
            break;
        case Test::FileIs:
            if (const auto file = below(row.Where); !isDirectory && file && Text::IEquals(*n, *file)) return Make(row, *n);
            break;
        case Test::ProfileTemp:
            if (isDirectory && Text::IEquals(name, row.Where) && Text::IEndsWith(*n, L"\\AppData\\Local\\Temp"))
                return Make(row, *n);
            break;
        case Test::Guarded:
            if (PathUtil::IsSameOrUnder(*n, *base) && guarded && guarded(*n)) return Make(row, *n);
            break;
        }
    }
    return std::nullopt;
}

std::optional<std::wstring> SystemSpaces::ToolOutcome(bool timedOut, int32_t exitCode, std::wstring_view output,
                                                      bool stopped) {
    if (stopped) return std::wstring(Stopped);
    if (timedOut) return L"timed out";
    if (exitCode == 0) return std::nullopt;
    const std::wstring_view trimmed = Text::Trim(output);
    if (trimmed.empty()) return L"exit code " + Invariant::Integer(exitCode);
    return std::wstring(trimmed);
}

std::optional<std::wstring> SystemSpaces::RecycleBinOutcome(int32_t hresult) {
    // E_UNEXPECTED is how the shell says the bin was already empty.
    constexpr auto kAlreadyEmpty = static_cast<int32_t>(0x8000FFFF);
    if (hresult == 0 || hresult == kAlreadyEmpty) return std::nullopt;
    static constexpr wchar_t kDigits[] = L"0123456789ABCDEF";
    std::wstring text = L"HRESULT 0x";
    for (int shift = 28; shift >= 0; shift -= 4) text.push_back(kDigits[(static_cast<uint32_t>(hresult) >> shift) & 0xF]);
    return text;
}

std::optional<std::wstring> SystemSpaces::DriveOf(std::wstring_view path) {
    if (Text::IsBlank(path)) return L"C:";
    const auto n = PathUtil::Normalize(path);
    if (!n) return std::nullopt;
    return n->substr(0, 2);
}

std::wstring SystemSpaces::InUseNote(int64_t count) {
    std::wstring note(InUsePattern);
    note.replace(note.find(L"{0}"), 3, Invariant::Integer(count));
    return note;
}

std::optional<int64_t> SystemSpaces::InUseCount(std::wstring_view outcome) {
    constexpr std::wstring_view tail = InUsePattern.substr(3);
    if (outcome.size() <= tail.size() || !outcome.ends_with(tail)) return std::nullopt;
    const std::wstring_view digits = outcome.substr(0, outcome.size() - tail.size());
    int64_t count = 0;
    for (const wchar_t c : digits) {
        if (c < L'0' || c > L'9' || count > (std::numeric_limits<int64_t>::max() - 9) / 10) return std::nullopt;
        count = count * 10 + (c - L'0');
    }
    return count;
}

}  // namespace Vantorel::Core
