#pragma once
// The disk benchmarks' tree: 20,512 folders holding 201,000 files, one flat folder of 50,000
// of them, one folder of 1,000 small files (the page benchmark opens it), and chains of
// folders whose paths pass 260 characters. Files have lengths but no bytes: a scan reads only
// the listing.
//
// Made natively, once per build folder, by native_disk_bench_tree (scripts/bench runs it):
// under Wine every new name in a folder is looked up against the whole folder, so making the
// 50,000-file folder there takes many minutes. The benchmarks see it as kRoot, on drive T:
// (the build folder).

#include <cstdint>
#include <string>

namespace Vantorel::Bench {

// Where the benchmarks under Wine find the tree, and where the maker puts it in the build
// folder (relative, with '/').
inline const std::wstring kRoot = L"T:\\bench-data\\DiskBench";
inline constexpr const char* kTreeFolder = "bench-data/DiskBench";
// Changed whenever the description below changes: a tree made to an older one is made again.
inline constexpr int kTreeVersion = 2;

inline int64_t SizeOf(int64_t n) { return (n * 7919) % 200000 + (n % 17 == 0 ? 5'000'000 : 0); }

// Calls folder(path) for every folder, before anything inside it, and file(path, length) for
// every file; paths are relative to the root, parts joined by '\\'. Returns the number of files.
template <class Folder, class File>
int64_t DescribeTree(Folder&& folder, File&& file) {
    const auto number = [](int64_t n) { return std::to_wstring(n); };
    int64_t files = 0;
    // 20 x 20 x 10 x 4 folders, 9 files in each of the 16,000 deepest.
    for (int a = 0; a < 20; ++a) {
        const std::wstring pa = L"area " + number(a);
        folder(pa);
        for (int b = 0; b < 20; ++b) {
            const std::wstring pb = pa + L"\\branch" + number(b);
            folder(pb);
            for (int c = 0; c < 10; ++c) {
                const std::wstring pc = pb + L"\\Cluster_" + number(c);
                folder(pc);
                for (int d = 0; d < 4; ++d) {
                    const std::wstring pd = pc + L"\\d" + number(d);
                    folder(pd);
                    for (int f = 0; f < 9; ++f, ++files) file(pd + L"\\file-" + number(f) + L".dat", SizeOf(files));
                }
            }
        }
    }
    folder(L"flat");
    for (int f = 0; f < 50000; ++f, ++files) file(L"flat\\item" + number(f) + L".bin", SizeOf(files));
    // Ten chains of folders whose deepest paths are over 300 characters long (from the drive).
    for (int chain = 0; chain < 10; ++chain) {
        std::wstring path = L"long" + number(chain);
        folder(path);
        while (path.size() < 280) {
            path += L"\\a folder name that makes the path long";
            folder(path);
        }
        for (int f = 0; f < 600; ++f, ++files) file(path + L"\\deep file " + number(f) + L".txt", SizeOf(files));
    }
    folder(L"thousand");
    for (int f = 0; f < 1000; ++f, ++files) file(L"thousand\\file " + number(f) + L".bin", 1000 + f);
    return files;
}

}  // namespace Vantorel::Bench
