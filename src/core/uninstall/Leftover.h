#pragma once
// One trace a leftover scan found: what it is, why it was found, whether it surely belongs to
// the program and whether it is ticked for removal. The review list shows and ticks these;
// the cleaner removes them.

#include "core/registry/RegLoc.h"
#include "core/uninstall/LeftoverKind.h"

#include <string>

namespace Vantorel::Core {

// The member names; backup info lines and activity-log lines carry them, so they are part of
// those formats.
[[nodiscard]] const wchar_t* LeftoverKindName(LeftoverKind kind) noexcept;

// Texts that do not apply to a kind stay empty.
class Leftover {
public:
    std::wstring ValueName;    // RegistryValue: the value's name; empty for the key's default value
    std::wstring Path;         // Folder, File: normalised path; Service: its executable (may be empty);
                               // Task: its definition file under System32\Tasks
    std::wstring ServiceName;  // Service: the service key's name
    std::wstring TaskPath;     // Task: "\Folder\Name" below the Tasks folder, as schtasks names it
    std::wstring Reason;       // one of LeftoverReason, untranslated
    std::wstring Program;      // the ScanTarget::Name whose scan added the item
    LeftoverKind Kind = LeftoverKind::RegistryKey;
    bool Certain = false;
    bool Selected = false;
    RegLoc Key;  // RegistryKey: the key; RegistryValue: its key; Service: its key under Services

    [[nodiscard]] bool IsRegistry() const noexcept {
        return Kind == LeftoverKind::RegistryKey || Kind == LeftoverKind::RegistryValue;
    }
    // The one-line text of the item: list, progress, backup info and log lines, secondary sort.
    // It may hold names read from the registry or disk: escape it before it goes into a line file.
    [[nodiscard]] std::wstring Display() const;
    // The de-duplication key; compare it case-insensitively (ordinal).
    [[nodiscard]] std::wstring Identity() const;
    // True only when Windows says the thing is not there any more (an uninstaller may have
    // removed it after the scan saw it); one that cannot be read counts as present. A task is
    // never judged gone: it may be registered without its definition file.
    [[nodiscard]] bool Gone() const;
};

}  // namespace Vantorel::Core
