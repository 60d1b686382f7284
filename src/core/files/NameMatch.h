#pragma once
// Which entry a name the user chose stands for, where names may differ only in letter case:
// Windows lets a folder tell case apart (per-folder case sensitivity), Wine keeps names made
// through its Unix side apart in every folder. The exact name comes first; a name matched
// ignoring case stands in only where there is no exact one, the folder is not known to tell
// case apart, and no other name matches that way.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vantorel::Core {

// How a folder compares names, as Windows says; Unknown where it cannot say (Wine, FAT,
// Windows before per-folder case sensitivity). Unknown folders find a name ignoring case
// when no exact one is there, as Windows and Wine do.
enum class FolderCase { Unknown, Insensitive, Sensitive };

// The index of the name `wanted` stands for among `names` (the entries of one folder).
[[nodiscard]] std::optional<size_t> PickName(std::wstring_view wanted, const std::vector<std::wstring_view>& names,
                                             FolderCase folder);
// What Windows says about the folder (its handle's case-sensitive flag). Reads the disk.
[[nodiscard]] FolderCase FolderCaseOf(std::wstring_view folder);

}  // namespace Vantorel::Core
