#pragma once
// What one leftover scan looks for: an installed program, a forced-uninstall request or a
// bundled-software signature. A plain record; the scanner normalises what it reads from it.

#include "core/registry/RegLoc.h"
#include "core/uninstall/ProgramEntry.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Vantorel::Core {

class BundleSignature;

// Empty texts stand for "none".
class ScanTarget {
public:
    std::wstring Name;       // display name; source of the strong name keys and of every progress text
    std::wstring Publisher;  // source of a vendor key
    std::shared_ptr<const ProgramEntry> Entry;  // null without an uninstall registration
    std::wstring ProductCode;                   // Windows Installer product code, any form ProductCode::Parse takes
    std::vector<std::wstring> InstallDirs;      // as the caller gave them
    std::vector<std::wstring> PathMarkers;      // fragments matched case-insensitively anywhere in a path or command
    std::vector<std::wstring> KnownFolders;     // may hold %VARIABLES%
    std::vector<RegLoc> KnownKeys;
    std::vector<std::wstring> KnownServices;
    std::vector<std::wstring> ExtraNames;  // further names whose keys count as strong keys
    bool RemoveDriverFiles = false;        // kernel-driver images of the program's services may go too

    // Adds a bundle signature's fragments, folders, keys, services and names to a target.
    using SignatureStep = std::function<void(const BundleSignature& signature, ScanTarget& target)>;

    // The target of one inventory row: its name, publisher, Installer code (only for Installer
    // rows) and install folders; then, when the row carries a bundle signature, applySignature
    // adds that signature's traces (no step given: the row's own traces only).
    [[nodiscard]] static ScanTarget FromEntry(std::shared_ptr<const ProgramEntry> entry,
                                              const SignatureStep& applySignature = {});
};

}  // namespace Vantorel::Core
