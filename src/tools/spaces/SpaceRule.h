#pragma once
// What the storage-area rules hand to the Disk usage page: the area a path belongs to, why it
// must not be deleted by hand, and the supported ways to free its space.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Vantorel::Core {

struct ProgramEntry;

// Stored values: the page keeps them with its buttons.
enum class SpaceAction : int32_t {
    HibernateOff = 0,
    HibernateReduce = 1,
    OpenVirtualMemory = 2,         // the page opens the performance page of System Properties
    ComponentCleanup = 3,
    ComponentResetBase = 4,
    DeleteOldestRestorePoint = 5,
    OpenSystemProtection = 6,      // the page opens the system-protection page of System Properties
    EmptyRecycleBin = 7,
    EmptyFolder = 8,
    DeleteSingleFile = 9,          // not "DeleteFile": Windows' headers make that name a macro
    DeliveryOptimization = 10,
    DiskCleanup = 11,              // the page opens Disk Cleanup for the drive
    OpenWindowsApps = 12,          // the page goes to the Windows apps page
    Uninstall = 13,                // the page opens the uninstall wizard
    NormalDelete = 14,             // the page deletes as it would any item
};

// One button of a rule. Label and Consequence are English keys of the text table.
struct SpaceChoice {
    std::wstring Label;
    SpaceAction Action;
    // For an action that destroys something the user may need: what is lost, for a
    // confirmation in the danger style; empty for the others.
    std::wstring Consequence;
};

struct SpaceRule {
    std::wstring Title;        // English key of the text table
    std::wstring Description;  // English key (the page's installed-program rule stores a finished text)
    std::wstring Path;         // what the actions act on; not always the path asked about
    std::vector<SpaceChoice> Actions;
    // The installed program that owns the folder: set only by the page's installed-program rule.
    std::shared_ptr<const ProgramEntry> Program;
};

}  // namespace Vantorel::Core
