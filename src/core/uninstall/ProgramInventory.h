#pragma once
// The one list of installed programs: every uninstall registration of the machine (both
// views) and of every loaded user hive, completed with Windows Installer records and with the
// Installer products that no uninstall entry lists. Bad registry data never stops the list:
// a value that cannot be read soundly counts as missing, a key that cannot be read is skipped.

#include "core/registry/RegLoc.h"
#include "core/support/Text.h"
#include "core/uninstall/ProductCode.h"
#include "core/uninstall/ProgramEntry.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Vantorel::Core {

class ProgramInventory {
public:
    // Filters system components and entries without an uninstall command unless showSystem,
    // updates unless showUpdates; duplicates removed; sorted by name. May take seconds.
    [[nodiscard]] static ProgramList Load(bool showSystem, bool showUpdates);
    // Appends the entries of one uninstall root.
    static void Read(ProgramList& list, const RegLoc& root, ProgramScope scope, std::wstring_view sid);
    // One entry from an open uninstall (or Installer "InstallProperties") key; null without a display name.
    [[nodiscard]] static std::shared_ptr<ProgramEntry> FromKey(HKEY key, const RegLoc& location,
                                                               std::wstring_view keyName, ProgramScope scope,
                                                               std::wstring_view sid);
    // A value as the inventory reads it: not expanded, trimmed of blanks and of the NULs some
    // installers store, cut at an embedded NUL; numbers as decimal text. Nothing when missing,
    // binary, or longer than any path or name can be.
    [[nodiscard]] static std::optional<std::wstring> S(HKEY key, std::wstring_view valueName);

    // ---- Windows Installer product codes and records ----
    struct MsiMetadata {
        std::optional<std::wstring> Name, Publisher, InstallLocation, LocalPackage;
    };
    // Packed code (upper case) to the entries that carry it, in list order.
    using ProductIndex = std::unordered_map<std::wstring, std::vector<ProgramEntry*>, Text::IHasher, Text::IEqual>;

    // The Installer's records of a code in any form ProductCode::Parse takes (typed by a person).
    [[nodiscard]] static MsiMetadata LookupMsiMetadata(std::wstring_view text);
    // Completes the Installer fields of indexed entries and appends the products that have
    // Installer records but no uninstall entry.
    static void ScanOrphanMsiRecords(ProgramList& list, const ProductIndex& index);

    // ---- install folders ----
    // Normalised, existing folders that the safety guard lets go; in practice none or one.
    [[nodiscard]] static std::vector<std::wstring> InstallDirs(const ProgramEntry& entry);
    [[nodiscard]] static bool IsCacheFolder(std::wstring_view path);
    // Never probes network paths; false on any error.
    [[nodiscard]] static bool SafeFileExists(std::wstring_view path);
    // The parent folder ("C:\" for "C:\x"); nothing for a root or a bare name.
    [[nodiscard]] static std::optional<std::wstring> SafeDirName(std::wstring_view path);
};

}  // namespace Vantorel::Core
