#pragma once
// The text rules behind Safety: protected folder lists and their judgement of a path in
// normal form, and the registry tables judged on machine-relative key texts. Nothing here
// asks Windows, so the rules are the same on every machine once the folder lists are filled.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vantorel::Core::SafetyRules {

// Folder lists in normal form (PathUtil::Normalize); the first entry that matches names the
// reason. An entry that is missing, does not normalise or is already listed is not added.
struct FolderTables {
    std::vector<std::wstring> Containers;  // never deleted themselves, nor anything above them
    std::vector<std::wstring> Protected;   // whole subtree refused, except inside a nested container
    std::vector<std::wstring> ProtectedFiles;
    std::vector<std::wstring> Profiles;  // folders whose registry hive files are refused
    std::wstring Windows;                // normal form of the Windows folder
    std::wstring System32;               // normal form of the system folder

    void AddContainer(std::wstring_view folder);
    void AddProtected(std::wstring_view folder);
    void AddProtectedFile(std::wstring_view file);
    // The container and protected folders of one user profile.
    void AddProfile(std::wstring_view profile);
    // Boot, paging and recovery items at the root of one local drive ("C:\").
    void AddDriveRoot(std::wstring_view root);
    // Program Files (64-bit or 32-bit) and the Windows parts inside it.
    void AddProgramFiles(std::wstring_view folder);
    void AddProgramData(std::wstring_view folder);
    // The Users folder beside Windows, with Default, All Users and Public.
    void AddUsersFolder(std::wstring_view folder);
};

// The judgement of one path already in normal form; nothing when it may be deleted.
[[nodiscard]] std::optional<std::wstring> CheckNormalPath(const FolderTables& tables, std::wstring_view path,
                                                          bool allowDrivers, bool allowTempAndOld);

// Every spelling under which Windows opens the same item as the normal-form path: each
// segment with its trailing dots and blanks removed (Win32 drops them when it opens a path).
[[nodiscard]] std::wstring WithoutTrailingDotsAndBlanks(std::wstring_view normalPath);

// A key path with doubled, leading and trailing separators removed: the key that opening
// the parent and deleting the leaf would really reach.
[[nodiscard]] std::wstring CollapseKeyPath(std::wstring_view path);

// The machine-relative text of a key below HKLM (usersHive false) or HKU (true), so that
// machine keys and every user's keys are judged by the same tables.
[[nodiscard]] std::wstring Relative(bool usersHive, std::wstring_view path);
// The pattern's segments ("<any>" matches one) are a segment-wise prefix of the text's.
[[nodiscard]] bool Match(std::wstring_view text, std::wstring_view pattern);
[[nodiscard]] bool EqualsPattern(std::wstring_view text, std::wstring_view pattern);
[[nodiscard]] bool IsShellHandlerKey(std::wstring_view relative);
[[nodiscard]] std::optional<std::wstring> CheckRelativeKey(std::wstring_view relative);
[[nodiscard]] std::optional<std::wstring> CheckRelativeValue(std::wstring_view relative, std::wstring_view valueName);
// The hand-written list; Windows' own boot and system drivers are found on the machine.
[[nodiscard]] bool IsCriticalService(std::wstring_view serviceName);
// The service's name when the relative key is exactly one service's key.
[[nodiscard]] std::optional<std::wstring_view> ServiceKeyName(std::wstring_view relative);

}  // namespace Vantorel::Core::SafetyRules
