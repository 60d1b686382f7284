#pragma once
// What kind of trace a leftover is and the fixed vocabulary of why it was found. Needs no
// Windows header, so the review list's model can be built and tested natively.

#include <array>
#include <cstdint>

namespace Vantorel::Core {

enum class LeftoverKind : int32_t {
    RegistryKey = 0,
    RegistryValue = 1,
    Folder = 2,
    File = 3,
    Service = 4,
    Task = 5,
};

// The fixed vocabulary of reasons. Stored in English and translated through the text table
// only where shown, so a saved or logged reason reads the same in every language.
namespace LeftoverReason {
inline constexpr const wchar_t* UninstallEntry = L"Uninstall entry";
inline constexpr const wchar_t* InstallerRegistration = L"Windows Installer registration";
inline constexpr const wchar_t* InstallerRegistrationUser = L"Windows Installer registration (user)";
inline constexpr const wchar_t* InstallerUpgradeCode = L"Windows Installer upgrade code";
inline constexpr const wchar_t* KnownLocation = L"Known location";
inline constexpr const wchar_t* InstallFolder = L"Install folder";
inline constexpr const wchar_t* VendorFolderEmpty = L"Vendor folder (empty after removal)";
inline constexpr const wchar_t* FolderNamed = L"Folder named after the program";
inline constexpr const wchar_t* FolderSimilar = L"Folder with a similar name";
inline constexpr const wchar_t* VendorFolderOnly = L"Vendor folder containing only this program";
inline constexpr const wchar_t* KeyNamed = L"Key named after the program";
inline constexpr const wchar_t* KeySimilar = L"Key with a similar name";
inline constexpr const wchar_t* VendorKeyOnly = L"Vendor key containing only this program";
inline constexpr const wchar_t* Shortcut = L"Shortcut to the program";
inline constexpr const wchar_t* ProgramService = L"Service of the program";
inline constexpr const wchar_t* KnownService = L"Known service";
inline constexpr const wchar_t* Driver = L"Driver of the program";
inline constexpr const wchar_t* ScheduledTask = L"Scheduled task of the program";
inline constexpr const wchar_t* StartupEntry = L"Startup entry";
inline constexpr const wchar_t* NameCache = L"Program name cache";
inline constexpr const wchar_t* CompatibilityRecord = L"Compatibility record";
inline constexpr const wchar_t* CompatibilitySetting = L"Compatibility setting";
inline constexpr const wchar_t* SharedDllCounter = L"Shared DLL counter";
inline constexpr const wchar_t* InstallerFolderRecord = L"Installer folder record";
inline constexpr const wchar_t* FirewallRule = L"Firewall rule";
inline constexpr const wchar_t* AppPath = L"App path registration";
inline constexpr const wchar_t* ComClass = L"COM class of the program";
inline constexpr const wchar_t* FileAssociation = L"File association of the program";
inline constexpr const wchar_t* FileType = L"File type of the program";
inline constexpr const wchar_t* ExplorerExtension = L"Explorer extension of the program";
inline constexpr const wchar_t* ValueIntoFolder = L"Value pointing into the program folder";
inline constexpr const wchar_t* ValueNamedFile = L"Value named after a program file";

inline constexpr std::array<const wchar_t*, 32> All = {
    UninstallEntry, InstallerRegistration, InstallerRegistrationUser, InstallerUpgradeCode,
    KnownLocation, InstallFolder, VendorFolderEmpty, FolderNamed, FolderSimilar, VendorFolderOnly,
    KeyNamed, KeySimilar, VendorKeyOnly, Shortcut, ProgramService, KnownService, Driver, ScheduledTask,
    StartupEntry, NameCache, CompatibilityRecord, CompatibilitySetting, SharedDllCounter,
    InstallerFolderRecord, FirewallRule, AppPath, ComClass, FileAssociation, FileType, ExplorerExtension,
    ValueIntoFolder, ValueNamedFile,
};
}  // namespace LeftoverReason

}  // namespace Vantorel::Core
