#pragma once
// One registry backup being written: a folder under the data folder's "Backups" with
// registry.reg (what `reg import` puts back) and info.txt (a readable record to which the
// caller adds one line per item it handles). Open one per operation, save every key and value
// before changing it, commit at the end.
// Written ahead: info.txt holds its header (marked "State=open") from the start and every item
// line as it is added, registry.reg every block as it is saved, so that a killed operation
// leaves a backup that lists its items and restores what it saved. The commit replaces info.txt
// in one step with the header without that mark; a backup still marked open was interrupted.

#include "core/backups/BackupInfo.h"
#include "core/base/DurableFile.h"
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

    // The caller's readable lines, each ended by CR LF: "- Kind: item" for a saved or changed
    // item, "! Kind: item" for one that failed. They reach info.txt as they are added.
    class InfoLines {
    public:
        explicit InfoLines(BackupSession& session) noexcept : session_(session) {}
        InfoLines& operator+=(std::wstring_view lines) noexcept;
        [[nodiscard]] const std::wstring& Text() const noexcept { return session_.info_; }

    private:
        BackupSession& session_;
    };

    [[nodiscard]] const std::wstring& Folder() const noexcept { return folder_; }
    [[nodiscard]] InfoLines Info() noexcept { return InfoLines(*this); }
    [[nodiscard]] const std::wstring& Reg() const noexcept { return reg_; }
    [[nodiscard]] bool HasRegistry() const noexcept { return hasRegistry_; }

    // Save the whole key tree, or one value, and write it to registry.reg at once. True when
    // everything there is now lies on disk (also when the key or value does not exist); false
    // when any part could not be read or written, or lies more than 40 levels below the key, in
    // which case the caller must not delete it. A registry link in the tree (or the key itself,
    // when it is one) is never followed: a .reg file cannot recreate a link, so it is recorded as
    // a comment in registry.reg and a "! RegistryLink" line in info.txt, and deleted as a link.
    [[nodiscard]] bool SaveKey(const RegLoc& key) noexcept;
    [[nodiscard]] bool SaveValue(const RegLoc& key, std::wstring_view valueName) noexcept;

    // Puts what was saved so far on the disk (FlushFileBuffers), so that it survives a power loss
    // as well as a kill: call it before deleting what the saves hold, once for a batch of them.
    // False when it could not; then nothing saved since the last call may be deleted.
    [[nodiscard]] bool MakeDurable() noexcept;

    // Writes info.txt with the size and SHA-256 of registry.reg (and registry.reg again if an
    // earlier write of it failed). Failures are logged, never thrown.
    void Commit() noexcept;

    // "yyyyMMdd-HHmmss title": the title without the characters Windows forbids in file names,
    // cut to 60 characters and trimmed, also of the dots and blanks that Windows would drop.
    [[nodiscard]] static std::wstring FolderName(const Invariant::DateTime& now, const std::optional<std::wstring>& title);
    // The first lines of info.txt: State=open while the backup is being written, Title=, Date=,
    // Machine=, Registry= when registry.reg was written, then an empty line.
    [[nodiscard]] static std::wstring InfoHeader(const std::optional<std::wstring>& title, const Invariant::DateTime& now,
                                                 std::wstring_view machine,
                                                 const std::optional<RegistryFileRecord>& registry = std::nullopt,
                                                 bool open = false);

private:
    bool Append(std::wstring_view block) noexcept;

    std::optional<std::wstring> title_;
    Invariant::DateTime created_;
    std::wstring folder_;
    std::wstring reg_;
    std::wstring info_;
    bool hasRegistry_ = false;
    bool fileComplete_ = true;    // every block reached registry.reg
    bool infoComplete_ = true;    // every line reached info.txt
    DurableFile::Appender file_;  // registry.reg, open from the first save to the commit
    DurableFile::Appender infoFile_;
};

}  // namespace Vantorel::Core
