// Makes the disk benchmarks' tree (DiskBenchTree.h) natively under a build folder, unless a
// tree of the same description is already there. Files get their lengths without their bytes.
// Usage: native_disk_bench_tree <build folder as drive T: shows it>
#include "../DiskBenchTree.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;

// The names are plain ASCII.
std::string Native(const std::wstring& relative) {
    std::string out;
    for (const wchar_t c : relative) out.push_back(c == L'\\' ? '/' : static_cast<char>(c));
    return out;
}

std::string Stamp() {
    int64_t folders = 0;
    const int64_t files = Vantorel::Bench::DescribeTree([&](const std::wstring&) { ++folders; },
                                                        [](const std::wstring&, int64_t) {});
    return std::to_string(Vantorel::Bench::kTreeVersion) + " " + std::to_string(folders) + " " + std::to_string(files);
}

}  // namespace

int main(int argc, char** argv) {
    try {
        if (argc != 2) throw std::runtime_error("usage: native_disk_bench_tree <build folder>");
        const fs::path root = fs::path(argv[1]) / Vantorel::Bench::kTreeFolder;
        const fs::path stampFile = root.string() + ".made";
        const std::string stamp = Stamp();
        std::string found;
        if (std::ifstream in(stampFile); in) std::getline(in, found);
        if (found == stamp && fs::is_directory(root)) return 0;

        fs::remove(stampFile);
        fs::remove_all(root);
        fs::create_directories(root);
        const std::string base = root.string() + "/";
        Vantorel::Bench::DescribeTree(
            [&](const std::wstring& folder) {
                if (::mkdir((base + Native(folder)).c_str(), 0755) != 0) throw std::runtime_error("cannot make " + Native(folder));
            },
            [&](const std::wstring& file, int64_t length) {
                const int fd = ::open((base + Native(file)).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
                const bool sized = fd >= 0 && ::ftruncate(fd, length) == 0;
                if (fd >= 0) ::close(fd);
                if (!sized) throw std::runtime_error("cannot make " + Native(file));
            });
        std::ofstream(stampFile) << stamp << "\n";
        std::fprintf(stderr, "made the disk benchmarks' tree in %s\n", root.c_str());
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "native_disk_bench_tree: %s\n", e.what());
        return 1;
    }
}
