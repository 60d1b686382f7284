#pragma once
// One installed-program registration as the inventory found it. Built on a worker thread by
// the inventory, then shared read-only by the pages and workers: nothing changes it later
// (the Installed programs page keeps the decoded icons beside the list).

#include "core/base/Handles.h"
#include "core/support/Invariant.h"
#include "core/registry/RegLoc.h"
#include "core/uninstall/ProgramScope.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Vantorel::Core {

class BundleSignature;

// Text fields are empty when the registration has no such value.
struct ProgramEntry {
    std::wstring KeyName;  // uninstall subkey name; "{CODE}" for an Installer product found without one
    std::wstring UserSid;  // empty for machine entries
    std::wstring DisplayName;  // trimmed, never blank
    std::wstring Publisher;
    std::wstring DisplayVersion;
    std::wstring InstallLocation;  // as stored (may hold %VARIABLES%)
    std::wstring InstallSource;
    std::wstring UninstallString;  // as stored
    std::wstring QuietUninstallString;
    std::wstring ModifyPath;
    std::wstring DisplayIcon;
    std::wstring HelpLink;
    std::wstring URLInfoAbout;
    std::wstring Comments;
    std::wstring ProductCode;   // "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper case; empty for other entries
    std::wstring LocalPackage;  // the cached .msi package, when registered
    const BundleSignature* Bundle = nullptr;  // the first bundled-software signature that matches
    int64_t EstimatedSizeBytes = 0;
    ProgramScope Scope = ProgramScope::Machine64;
    bool IsMsi = false;              // a Windows Installer product with a known product code
    bool IsOrphanMsi = false;        // known only from Installer records, without an uninstall entry
    bool MsiPackageMissing = false;  // the cached .msi package is gone
    bool SystemComponent = false;
    bool IsUpdate = false;
    bool NoRemove = false;
    RegLoc Location;  // the key the entry was read from
    std::optional<Invariant::DateTime> InstallDate;

    [[nodiscard]] bool Is64() const noexcept { return Scope != ProgramScope::Machine32; }
    [[nodiscard]] std::wstring ArchText() const { return Scope == ProgramScope::Machine32 ? L"x86" : L"x64"; }
    [[nodiscard]] std::wstring DateText() const;  // "yyyy-MM-dd", empty without a date
    // True when running the uninstaller would find nothing to start (UninstallRunner's rules:
    // a bare name counts only when the system folder holds it). Probes the file system on
    // every call, so pages ask only for the rows they show or act on.
    [[nodiscard]] bool UninstallerMissing() const;
    [[nodiscard]] const std::wstring& ToString() const noexcept { return DisplayName; }
    // The same registration, though the two records may come from two loads of the list.
    [[nodiscard]] bool IsSameRegistration(const ProgramEntry& other) const noexcept;
};

using ProgramList = std::vector<std::shared_ptr<ProgramEntry>>;

}  // namespace Vantorel::Core
