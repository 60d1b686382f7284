#pragma once
// Empties a folder and keeps it. Links and junctions are removed as links, never entered, so
// nothing outside the folder is ever touched; sub-folders are taken apart with an explicit
// stack, so no depth of nesting can exhaust the thread's stack.

#include "tools/disk/DiskLister.h"

#include <cstdint>
#include <stop_token>
#include <string_view>

namespace Vantorel::Core {

class EntryRemover {
public:
    virtual ~EntryRemover() = default;
    // Deletes a file (or a link to one), clearing a read-only attribute first; true when it is gone.
    [[nodiscard]] virtual bool RemoveFile(std::wstring_view path, uint32_t attributes) = 0;
    // Removes an empty folder, or a link to a folder as the link itself, clearing a read-only
    // attribute first; true when it is gone.
    [[nodiscard]] virtual bool RemoveFolder(std::wstring_view path, uint32_t attributes) = 0;
};

class FolderEmptier {
public:
    struct Outcome {
        bool Listed = false;  // the folder itself could be listed; nothing was done otherwise
        int InUse = 0;        // entries of the folder that stayed, wholly or in part
        bool Stopped = false; // a stop came before the last entry had its turn
    };
    // A stop is honoured before each entry of the folder.
    [[nodiscard]] static Outcome Empty(std::wstring_view folder, DiskLister& lister, EntryRemover& remover,
                                       std::stop_token stop = {});

private:
    // Deletes a folder with everything in it; false when anything stayed.
    static bool RemoveTree(std::wstring_view folder, uint32_t attributes, DiskLister& lister, EntryRemover& remover);
};

}  // namespace Vantorel::Core
