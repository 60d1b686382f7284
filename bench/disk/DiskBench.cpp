// Times the disk scanner, single-threaded, against a bare recursive FindFirstFileExW walk with
// the same flags over the same tree in the same run, and measures the memory a scanned node
// costs. The tree: 20,420 folders holding 200,000 files, one flat folder of 50,000 of them,
// and chains of folders whose paths pass 260 characters. Also prints the parallel scan and
// the charts' hover repaint over the scanned tree (needs a display).
// Last line: ratio=<single-threaded scan / bare walk>, medians of alternating rounds.
#include "BenchClock.h"
#include "ChartHover.h"
#include "DiskBenchTree.h"
#include "core/base/Handles.h"
#include "core/files/Unlocker.h"
#include "core/support/Invariant.h"
#include "tools/disk/DiskScanner.h"

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Vantorel;
using Vantorel::Bench::kRoot;

namespace {

constexpr int kRounds = 7;
struct WalkCount {
    int64_t Files = 0, Folders = 0, Bytes = 0;
};

// The floor: what listing the same tree the same way costs with nothing else done.
WalkCount BareWalk() {
    WalkCount count;
    std::vector<std::wstring> stack{kRoot};
    WIN32_FIND_DATAW data;
    while (!stack.empty()) {
        const std::wstring folder = std::move(stack.back());
        stack.pop_back();
        ++count.Folders;
        Core::UniqueFindHandle find(::FindFirstFileExW((Core::Unlocker::Long(folder) + L"\\*").c_str(), FindExInfoBasic,
                                                       &data, FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH));
        if (!find) continue;
        do {
            const std::wstring_view name(data.cFileName);
            if (name == L"." || name == L"..") continue;
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                if (!(data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) stack.push_back(folder + L"\\" + std::wstring(name));
            } else {
                ++count.Files;
                count.Bytes += static_cast<int64_t>((static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow);
            }
        } while (::FindNextFileW(find.get(), &data));
    }
    return count;
}

// Committed private memory, summed region by region: Wine leaves the private-bytes counter of
// GetProcessMemoryInfo at 0, and on Windows this sum is that counter.
size_t PrivateBytes() {
    size_t total = 0;
    MEMORY_BASIC_INFORMATION region;
    const char* at = nullptr;
    while (::VirtualQuery(at, &region, sizeof region) == sizeof region) {
        if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE) total += region.RegionSize;
        const char* next = static_cast<const char*>(region.BaseAddress) + region.RegionSize;
        if (next <= at) break;
        at = next;
    }
    return total;
}

size_t Nodes(const Core::DiskNode& root) {
    size_t count = 0;
    std::vector<const Core::DiskNode*> stack{&root};
    while (!stack.empty()) {
        const Core::DiskNode* node = stack.back();
        stack.pop_back();
        ++count;
        for (const Core::DiskNode* child : node->Children()) stack.push_back(child);
    }
    return count;
}

Core::DiskTree Scan(unsigned parallelism) {
    Core::DiskScanner scanner;
    scanner.Parallelism = parallelism;
    return scanner.Scan(kRoot, {});
}

std::wstring Ms(double seconds) { return Core::Invariant::Fixed(seconds * 1000, 1) + L" ms"; }

}  // namespace

int wmain() {
    try {
        const int64_t made = Bench::DescribeTree([](const std::wstring&) {}, [](const std::wstring&, int64_t) {});

        // Memory first, before other scans leave freed heap behind for this one to reuse.
        const size_t before = PrivateBytes();
        Core::DiskTree measured = Scan(1);
        const size_t after = PrivateBytes();
        const size_t nodes = Nodes(*measured.Root());
        const double perNode = static_cast<double>(after - before) / static_cast<double>(nodes);
        const double arenaPerNode = static_cast<double>(measured.ReservedBytes()) / static_cast<double>(nodes);
        const int64_t scannedFiles = measured.Root()->FileCount();
        measured = {};

        const WalkCount walked = BareWalk();
        std::vector<double> bare, single, parallel;
        for (int round = 0; round < kRounds; ++round) {
            bare.push_back(Bench::Seconds([] { (void)BareWalk(); }));
            single.push_back(Bench::Seconds([] { (void)Scan(1); }));
            parallel.push_back(Bench::Seconds([] { (void)Scan(Core::DiskScanner::DefaultParallelism()); }));
        }
        wprintf(L"files=%lld folders=%lld made=%lld scanned-files=%lld nodes=%zu rounds=%d\n",
                static_cast<long long>(walked.Files), static_cast<long long>(walked.Folders),
                static_cast<long long>(made), static_cast<long long>(scannedFiles), nodes, kRounds);
        wprintf(L"bare walk median=%ls min=%ls\n", Ms(Bench::Median(bare)).c_str(), Ms(Bench::Min(bare)).c_str());
        wprintf(L"scan, 1 thread median=%ls min=%ls\n", Ms(Bench::Median(single)).c_str(), Ms(Bench::Min(single)).c_str());
        wprintf(L"scan, %u threads median=%ls min=%ls\n", Core::DiskScanner::DefaultParallelism(),
                Ms(Bench::Median(parallel)).c_str(), Ms(Bench::Min(parallel)).c_str());
        wprintf(L"memory per node=%ls bytes (private bytes after minus before; arena alone %ls)\n",
                Core::Invariant::Fixed(perNode, 1).c_str(), Core::Invariant::Fixed(arenaPerNode, 1).c_str());
        const Core::DiskTree shown = Scan(1);
        if (const auto hover = Bench::MeasureHover(*shown.Root())) {
            wprintf(L"hover repaint, treemap of %zu tiles: median=%ls max=%ls; sunburst of %zu segments: median=%ls max=%ls "
                    L"(%zu moves each, depth limit 5)\n",
                    hover->Tiles, Core::Invariant::Fixed(hover->TreemapMedianMs, 2).c_str(),
                    Core::Invariant::Fixed(hover->TreemapWorstMs, 2).c_str(), hover->Segments,
                    Core::Invariant::Fixed(hover->SunburstMedianMs, 2).c_str(),
                    Core::Invariant::Fixed(hover->SunburstWorstMs, 2).c_str(), hover->Hovers);
        }
        wprintf(L"ratio=%ls\n", Core::Invariant::Fixed(Bench::Median(single) / Bench::Median(bare), 2).c_str());
        return 0;
    } catch (const std::exception& e) {
        fprintf(stderr, "disk benchmark failed: %s\n", e.what());
        return 1;
    }
}
