// The portable half of the disk benchmark, built natively and optimised: the tree builder's
// rate over a tree held in memory, and the treemap and sunburst layouts of a tree of a million
// nodes at 1920 x 1080 with depth limit 5. Times are processor time of the measuring thread.
//
// A first build takes every page of its arena fresh from the system, and the kernel's work for
// that is a large part of it (more on a loaded machine). Later builds in this program are
// measured with the allocator keeping freed memory, as a rescan in a running program finds it.
#include "../BenchClock.h"
#include "core/support/Invariant.h"
#include "support/MemoryDisk.h"
#include "tools/disk/DiskScanner.h"
#include "ui/tools/disk/SunburstLayout.h"
#include "ui/tools/disk/TreemapLayout.h"

#include <malloc.h>
#include <sys/resource.h>

#include <cstdio>
#include <string>

using namespace Vantorel;

namespace {

constexpr int kRounds = 5;
const std::wstring kRoot = L"C:\\Tree";

// 10 x 10 x 10 x 10 folders with 99 files in each of the deepest: 1,001,111 nodes. Folder
// sizes fall off like a real disk's (the k-th largest about 1/k of the largest), so the
// layouts have large folders to nest and long tails to drop.
Fixture::MemoryDisk MakeDisk(int64_t& entries) {
    Fixture::MemoryDisk disk;
    disk.Folder(kRoot);
    entries = 0;
    uint64_t seed = 88172645463325252ull;
    const auto next = [&seed] {
        seed ^= seed << 13;
        seed ^= seed >> 7;
        seed ^= seed << 17;
        return seed;
    };
    for (int a = 0; a < 10; ++a) {
        for (int b = 0; b < 10; ++b) {
            for (int c = 0; c < 10; ++c) {
                for (int d = 0; d < 10; ++d) {
                    const std::wstring folder = kRoot + L"\\area" + std::to_wstring(a) + L"\\branch" + std::to_wstring(b) +
                                                L"\\cluster" + std::to_wstring(c) + L"\\d" + std::to_wstring(d);
                    disk.Folder(folder);
                    const int64_t weight = 1 + 20000 / (((a * 10 + b) * 10 + c) * 10 + d + 1);
                    for (int f = 0; f < 99; ++f) {
                        const uint64_t r = next();
                        const int64_t size = static_cast<int64_t>(r % 1'000'000) * weight;
                        disk.File(folder + L"\\file-" + std::to_wstring(f) + L".dat", size);
                    }
                    entries += 100;
                }
                entries += 1;
            }
            entries += 1;
        }
        entries += 1;
    }
    return disk;
}

// Processor time of this process, in user mode and in the kernel: the machine is shared, and
// the figures must not depend on what else runs on it. The measured work runs on one thread.
struct CpuTime {
    double User = 0, Kernel = 0;
    [[nodiscard]] double Total() const { return User + Kernel; }
};

double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; }

template <class Work>
CpuTime CpuSeconds(Work&& work) {
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    work();
    getrusage(RUSAGE_SELF, &after);
    return {Seconds(after.ru_utime) - Seconds(before.ru_utime), Seconds(after.ru_stime) - Seconds(before.ru_stime)};
}

std::wstring Ms(double seconds) { return Core::Invariant::Fixed(seconds * 1000, 1) + L" ms"; }

}  // namespace

int main() {
    int64_t entries = 0;
    Fixture::MemoryDisk disk = MakeDisk(entries);

    const auto build = [&disk] {
        Core::DiskScanner scanner;
        scanner.Parallelism = 1;
        return scanner.ScanFolder(kRoot, 0, disk, {});
    };
    Core::DiskTree tree;
    const CpuTime cold = CpuSeconds([&] { tree = build(); });
    // From here on freed blocks stay with the allocator instead of going back to the system.
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    std::vector<double> warm;
    for (int round = 0; round < kRounds + 1; ++round) {
        tree = {};
        const double seconds = CpuSeconds([&] { tree = build(); }).Total();
        if (round > 0) warm.push_back(seconds);  // the first of them still takes fresh pages
    }
    const auto rate = [entries](double seconds) { return Core::Invariant::Fixed(static_cast<double>(entries) / seconds / 1e6, 2); };
    // The kernel's part of the first build is the system handing out and zeroing fresh pages.
    wprintf(L"native: tree builder over memory, 1 thread, %lld entries: first build %ls (%ls million entries/s; "
            L"user %ls, kernel %ls), later builds median %ls (%ls million entries/s)\n",
            static_cast<long long>(entries), Ms(cold.Total()).c_str(), rate(cold.Total()).c_str(), Ms(cold.User).c_str(),
            Ms(cold.Kernel).c_str(), Ms(Bench::Median(warm)).c_str(), rate(Bench::Median(warm)).c_str());

    const Ui::SizeF size{1920, 1080};
    Ui::TreemapLayout treemap;
    Ui::SunburstLayout sunburst;
    std::vector<double> treemaps, sunbursts;
    for (int round = 0; round < kRounds; ++round) {
        treemaps.push_back(CpuSeconds([&] { treemap.Layout(tree.Root(), size, 5); }).Total());
        sunbursts.push_back(CpuSeconds([&] { sunburst.Layout(tree.Root(), size, 5); }).Total());
    }
    wprintf(L"native: treemap layout of %lld nodes at 1920x1080, depth 5: median %ls (%zu tiles)\n",
            static_cast<long long>(entries), Ms(Bench::Median(treemaps)).c_str(), treemap.Items.size());
    wprintf(L"native: sunburst layout of %lld nodes at 1920x1080, depth 5: median %ls (%zu segments, %zu points)\n",
            static_cast<long long>(entries), Ms(Bench::Median(sunbursts)).c_str(), sunburst.Segments.size(),
            sunburst.Points.size());
    return 0;
}
