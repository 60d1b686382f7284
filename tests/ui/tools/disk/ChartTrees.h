#pragma once
// Trees for the chart tests, scanned from a MemoryDisk by the real tree builder.

#include "support/MemoryDisk.h"
#include "tools/disk/DiskScanner.h"

#include <string_view>

namespace Vantorel::Ui::ChartTrees {

inline Core::DiskTree Scan(Fixture::MemoryDisk& disk, std::wstring_view root) {
    Core::DiskScanner scanner;
    scanner.Parallelism = 1;
    return scanner.ScanFolder(root, 0, disk, {});
}

// C:\R holding one file "f" of 1 byte.
inline Core::DiskTree OneFile() {
    Fixture::MemoryDisk disk;
    disk.File(L"C:\\R\\f", 1);
    return Scan(disk, L"C:\\R");
}

inline const Core::DiskNode* Child(const Core::DiskNode& folder, std::wstring_view name) {
    for (const Core::DiskNode* c : folder.Children()) {
        if (c->Name() == name) return c;
    }
    return nullptr;
}

}  // namespace Vantorel::Ui::ChartTrees
