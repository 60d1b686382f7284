#pragma once
// Listing folders the way a scan must: junctions and symbolic links are never entered (a
// profile holds legacy junctions that loop back into itself), a folder that cannot be
// entered is skipped, and a walk can be cancelled between entries.

#include <cstdint>
#include <functional>
#include <stop_token>
#include <string>
#include <vector>

namespace Vantorel::Core::FolderWalk {

struct Entry {
    std::wstring Name;
    uint32_t Attributes = 0;
    uint64_t Size = 0;

    [[nodiscard]] bool IsFolder() const noexcept;
    [[nodiscard]] bool IsLink() const noexcept;            // a reparse point: junction, symbolic link, mount point
    [[nodiscard]] bool IsHiddenOrSystem() const noexcept;
};

// The entries directly in a folder ("." and ".." left out); false when it cannot be listed.
[[nodiscard]] bool List(const std::wstring& folder, std::vector<Entry>& entries);
// The plain subfolders of a folder (links left out); none when it cannot be listed.
[[nodiscard]] std::vector<std::wstring> Subfolders(const std::wstring& folder);
// True for an existing folder that is not itself a link.
[[nodiscard]] bool IsPlainFolder(const std::wstring& path);

// Calls visit(full path, entry) for every file below the folder, subfolders included; hidden
// and system files and folders are left out and links are not entered. False when the folder itself cannot be
// listed. Throws Cancelled when the token is stopped.
bool Files(const std::wstring& folder, const std::function<void(const std::wstring&, const Entry&)>& visit,
           const std::stop_token& token);

}  // namespace Vantorel::Core::FolderWalk
