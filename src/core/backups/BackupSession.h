#pragma once
// One registry backup being written: a folder under the data folder's "Backups" with
// registry.reg (what `reg import` puts back) and info.txt (a readable record to which the
// caller adds one line per item it handles). Open one per operation, save every key and value
// before changing it, commit at the end.

#include "core/backups/BackupInfo.h"
#include "core/base/Handles.h"
#include "core/support/Invariant.h"
#include "core/registry/RegLoc.h"

#include <optional>
#include <string>
#include <string_view>

namespace Vantorel::Core {

class BackupSession {
public:
    // Creates the backup folder; throws std::runtime_error when it cannot. Without a title the
    // folder is named "Uninstall" and info.txt carries an empty title.
    explicit BackupSession(std::optional<std::wstring> title);
    BackupSession(const BackupSession&) = delete;
    BackupSession& operator=(const BackupSession&) = delete;

    [[nodiscard]] const std::wstring& Folder() const noexcept { return folder_; }
    // The caller's readable lines, each ended by CR LF: "- Kind: item" for a saved or changed
    // item, "! Kind: item" for one that failed.
    [[nodiscard]] std::wstring& Info() noexcept { return info_; }
    [[nodiscard]] const std::wstring& Reg() const noexcept { return reg_; }
    [[nodiscard]] bool HasRegistry() const noexcept { return hasRegistry_; }

    // Save the whole key tree, or one value, and write it to registry.reg at once. True when
    // everything there is now lies on disk (also when the key or value does not exist); false
    // when any part could not be read or written, in which case the caller must not delete it.
    [[nodiscard]] bool SaveKey(const RegLoc& key) noexcept;
    [[nodiscard]] bool SaveValue(const RegLoc& key, std::wstring_view valueName) noexcept;

    // Writes info.txt with the size and SHA-256 of registry.reg (and registry.reg again if an
    // earlier write of it failed). Failures are logged, never thrown.
    void Commit() noexcept;

    // "yyyyMMdd-HHmmss title": the title without the characters Windows forbids in file names,
    // cut to 60 characters and trimmed, also of the dots and blanks that Windows would drop.
    [[nodiscard]] static std::wstring FolderName(const Invariant::DateTime& now, const std::optional<std::wstring>& title);
    // The first lines of info.txt: Title=, Date=, Machine=, Registry= when registry.reg was
    // written, then an empty line.
    [[nodiscard]] static std::wstring InfoHeader(const std::optional<std::wstring>& title, const Invariant::DateTime& now,
                                                 std::wstring_view machine,
                                                 const std::optional<RegistryFileRecord>& registry = std::nullopt);

private:
    bool Append(std::wstring_view block) noexcept;

    std::optional<std::wstring> title_;
    Invariant::DateTime created_;
    std::wstring folder_;
    std::wstring reg_;
    std::wstring info_;
    bool hasRegistry_ = false;
    bool fileComplete_ = true;  // every block reached registry.reg
    UniqueFileHandle file_;     // registry.reg, open from the first save to the commit
};

}  // namespace Vantorel::Core
