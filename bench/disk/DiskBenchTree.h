#pragma once
// The disk benchmarks' tree: 20,420 folders holding 200,000 files, one flat folder of 50,000
// of them, and chains of folders whose paths pass 260 characters. Files get their lengths
// without their bytes: a scan reads only the listing.

#include <cstdint>
#include <stdexcept>
#include <string>

#include "core/base/Handles.h"
#include "core/files/Unlocker.h"
#include "core/support/Invariant.h"

namespace Vantorel::Bench {

inline const std::wstring kRoot = L"C:\\DiskBench";

inline void MakeFolder(const std::wstring& path) {
    if (!::CreateDirectoryW(Core::Unlocker::Long(path).c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS)
        throw std::runtime_error("cannot create a benchmark folder");
}

// A file of the given length without writing its bytes: the scan reads only the listing.
inline void MakeFile(const std::wstring& path, int64_t size) {
    Core::UniqueFileHandle file(::CreateFileW(Core::Unlocker::Long(path).c_str(), GENERIC_WRITE, 0, nullptr,
                                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) throw std::runtime_error("cannot create a benchmark file");
    LARGE_INTEGER end;
    end.QuadPart = size;
    ::SetFilePointerEx(file.get(), end, nullptr, FILE_BEGIN);
    ::SetEndOfFile(file.get());
}

inline std::wstring Number(int64_t n) { return Core::Invariant::Integer(n); }

inline int64_t SizeOf(int64_t n) { return (n * 7919) % 200000 + (n % 17 == 0 ? 5'000'000 : 0); }

// Returns the number of files made.
inline int64_t MakeTree() {
    int64_t files = 0;
    MakeFolder(kRoot);
    // 20 x 20 x 10 x 4 folders, 9 files in each of the 16,000 deepest.
    for (int a = 0; a < 20; ++a) {
        const std::wstring pa = kRoot + L"\\area " + Number(a);
        MakeFolder(pa);
        for (int b = 0; b < 20; ++b) {
            const std::wstring pb = pa + L"\\branch" + Number(b);
            MakeFolder(pb);
            for (int c = 0; c < 10; ++c) {
                const std::wstring pc = pb + L"\\Cluster_" + Number(c);
                MakeFolder(pc);
                for (int d = 0; d < 4; ++d) {
                    const std::wstring pd = pc + L"\\d" + Number(d);
                    MakeFolder(pd);
                    for (int f = 0; f < 9; ++f, ++files) MakeFile(pd + L"\\file-" + Number(f) + L".dat", SizeOf(files));
                }
            }
        }
    }
    const std::wstring flat = kRoot + L"\\flat";
    MakeFolder(flat);
    for (int f = 0; f < 50000; ++f, ++files) MakeFile(flat + L"\\item" + Number(f) + L".bin", SizeOf(files));
    // Ten chains of folders whose deepest paths are over 300 characters long.
    for (int chain = 0; chain < 10; ++chain) {
        std::wstring path = kRoot + L"\\long" + Number(chain);
        MakeFolder(path);
        while (path.size() < 300) {
            path += L"\\a folder name that makes the path long";
            MakeFolder(path);
        }
        for (int f = 0; f < 600; ++f, ++files) MakeFile(path + L"\\deep file " + Number(f) + L".txt", SizeOf(files));
    }
    return files;
}

}  // namespace Vantorel::Bench
