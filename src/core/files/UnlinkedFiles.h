#pragma once
// Entries below a drive root reached one name at a time, each opened relative to the folder
// opened before it, never through a link on the way. Folders that programs without
// administrator rights may write (the temporary folders, a user's Startup folder) can have a
// listed sub-folder swapped for a junction at any moment; a removal by full path would then
// reach, as administrator, whatever the junction points to. Every call walks its path afresh,
// so a swap made after a listing is met by the next call instead of followed.
// Paths are "D:\" followed by names, taken as they are (a name may end in a dot or a space).

#include "core/base/Handles.h"
#include "core/files/UnlockerSystem.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vantorel::Core {

class UnlinkedFiles {
public:
    explicit UnlinkedFiles(UnlockerSystem& files) : files_(files) {}

    // The error of a walk that met a link on the way.
    static constexpr DWORD LinkOnTheWay = ERROR_CANT_ACCESS_FILE;

    // Opens the folder that holds the path's last name, which `name` then views. Each folder on
    // the way is a link when its handle says so or when its own folder's listing does (Windows
    // may open a link as its target: Wine does with a host's link). On a link on the way:
    // LinkOnTheWay, with that link's path in `link` when one is given. With `kept`, the folders
    // on the way stay open in it (the drive root and the parent aside), none of them renamable
    // or deletable by anyone until it is cleared: the path then names what was checked.
    [[nodiscard]] DWORD OpenParent(std::wstring_view path, UniqueFileHandle& parent, std::wstring_view& name,
                                   std::wstring* link = nullptr, std::vector<UniqueFileHandle>* kept = nullptr);
    // Whether the folder's listing shows `name` as a link: its own record, or when it has none
    // the records that differ from it only in case (the one an open reaches is among them).
    // Nothing when the folder cannot be listed or lists nothing under the name.
    [[nodiscard]] std::optional<bool> ListedAsLink(HANDLE folder, std::wstring_view name);
    // Opens the entry itself: a link at its place is opened as the link.
    [[nodiscard]] DWORD Open(std::wstring_view path, ACCESS_MASK access, UniqueFileHandle& entry);

    // The entry's attributes; none when it cannot be reached or read.
    [[nodiscard]] std::optional<DWORD> Attributes(std::wstring_view path);
    // A file's length; none when it cannot be reached or read.
    [[nodiscard]] std::optional<int64_t> FileLength(std::wstring_view path);
    // The folder's entries; false when it cannot be listed or is itself a link.
    [[nodiscard]] bool List(std::wstring_view folder, std::vector<UnlockerSystem::ListedEntry>& entries);
    // Deletes a file, or a link as the link. With clearAll every attribute is reset first, else
    // only a read-only one. ERROR_SUCCESS once the entry is really gone (Windows may report a
    // deletion of a file still open elsewhere that happens only when it is closed).
    [[nodiscard]] DWORD RemoveFile(std::wstring_view path, DWORD attributes, bool clearAll);
    // Removes an empty folder, or a link to a folder as the link, clearing a read-only
    // attribute first; ERROR_SUCCESS once it is really gone.
    [[nodiscard]] DWORD RemoveFolder(std::wstring_view path, DWORD attributes);

private:
    DWORD Remove(std::wstring_view path, std::optional<DWORD> attributesFirst);

    UnlockerSystem& files_;
};

}  // namespace Vantorel::Core
