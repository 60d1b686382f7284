// Times Unlocker::Delete against a bare recursive DeleteFileW/RemoveDirectoryW walk, each on
// its own freshly generated, identical tree of 20,000 files in 2,000 folders, in the same run
// and prefix. Rounds alternate the order; the medians are compared.
// Last line: ratio=<Unlocker::Delete / bare walk>.
#include "core/files/Unlocker.h"
#include "core/support/Invariant.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Vantorel;

namespace {

constexpr int kFolders = 2000;
constexpr int kFilesPerFolder = 10;
constexpr int kRounds = 3;

std::wstring Number(int64_t n) { return Core::Invariant::Integer(n); }

// Folders in a tree 3 levels deep (20 × 10 × 10), each with ten small files.
void Build(const std::wstring& root) {
    if (!::CreateDirectoryW(root.c_str(), nullptr)) throw std::runtime_error("cannot create the benchmark root");
    int made = 0;
    for (int a = 0; a < 20 && made < kFolders; ++a) {
        const std::wstring first = root + L"\\group " + Number(a);
        ::CreateDirectoryW(first.c_str(), nullptr);
        for (int b = 0; b < 10 && made < kFolders; ++b) {
            const std::wstring second = first + L"\\part " + Number(b);
            ::CreateDirectoryW(second.c_str(), nullptr);
            for (int c = 0; c < 10 && made < kFolders; ++c, ++made) {
                const std::wstring folder = c == 0 ? second : second + L"\\item " + Number(c);
                if (c != 0) ::CreateDirectoryW(folder.c_str(), nullptr);
                for (int f = 0; f < kFilesPerFolder; ++f) {
                    const std::wstring file = folder + L"\\file " + Number(f) + L".dat";
                    HANDLE h = ::CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
                    if (h == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot create a benchmark file");
                    DWORD written = 0;
                    ::WriteFile(h, "benchmark", 9, &written, nullptr);
                    ::CloseHandle(h);
                }
            }
        }
    }
}

// What a program does without any care: list, delete files, remove folders after their contents.
void BareDelete(const std::wstring& folder) {
    WIN32_FIND_DATAW data;
    HANDLE find = ::FindFirstFileW((folder + L"\\*").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = data.cFileName;
            if (name == L"." || name == L"..") continue;
            const std::wstring path = folder + L"\\" + name;
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) BareDelete(path);
            else ::DeleteFileW(path.c_str());
        } while (::FindNextFileW(find, &data));
        ::FindClose(find);
    }
    ::RemoveDirectoryW(folder.c_str());
}

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int wmain() {
    try {
        const std::wstring base = L"C:\\VantorelBench";
        ::CreateDirectoryW(base.c_str(), nullptr);
        std::vector<double> ours, bare;
        for (int round = 0; round < kRounds; ++round) {
            const std::wstring a = base + L"\\engine " + Number(round), b = base + L"\\bare " + Number(round);
            Build(a);
            Build(b);
            auto timeEngine = [&] {
                const auto start = std::chrono::steady_clock::now();
                const auto result = Core::Unlocker::Delete(a, Core::DeleteOptions{});
                ours.push_back(Seconds(std::chrono::steady_clock::now() - start));
                if (result.Status != Core::DeleteStatus::Deleted) throw std::runtime_error("the engine did not delete the tree");
            };
            auto timeBare = [&] {
                const auto start = std::chrono::steady_clock::now();
                BareDelete(b);
                bare.push_back(Seconds(std::chrono::steady_clock::now() - start));
                if (::GetFileAttributesW(b.c_str()) != INVALID_FILE_ATTRIBUTES) throw std::runtime_error("the bare walk left the tree");
            };
            if (round % 2 == 0) { timeEngine(); timeBare(); } else { timeBare(); timeEngine(); }
            std::printf("round %d: Unlocker::Delete %.3f s, bare walk %.3f s\n", round + 1, ours.back(), bare.back());
        }
        std::printf("files=%d folders=%d\n", kFolders * kFilesPerFolder, kFolders);
        const double x = Median(ours), y = Median(bare);
        std::printf("median Unlocker::Delete %.3f s, median bare walk %.3f s\n", x, y);
        std::printf("ratio=%.3f\n", x / y);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "benchmark failed: %s\n", e.what());
        return 1;
    }
}
