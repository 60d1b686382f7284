// Times the leftover scanner in each mode against a bare walk of the same keys, values,
// folders and files, in the same run and prefix, on a synthetic machine: more than 50,000 keys
// under the software roots, 5,000 COM classes, 2,000 services, a Start Menu tree of 20,000
// files, task definitions and 300 installed programs. One removed program is scanned for.
// Last line: ratio=<Moderate scan / its bare walk>.
#include "../BenchSupport.h"
#include "BenchMachine.h"

#include "core/support/Invariant.h"
#include "core/uninstall/LeftoverScanner.h"
#include "core/uninstall/ProgramInventory.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string_view>
#include <vector>

using namespace Vantorel;
using namespace Vantorel::Bench;

namespace {

constexpr int kRounds = 3;

struct Result {
    double Scan = 0, Bare = 0;
    size_t Found = 0, Read = 0;
};

Core::ScanTarget Target() {
    Core::ScanTarget target;
    target.Name = Bench::TargetName();
    target.InstallDirs = {Bench::TargetFolder()};
    return target;
}

// Where one scan spends its time: from each progress text to the next.
void PrintAreas(Core::ScanMode mode, const Core::ProgramList& others) {
    std::vector<std::pair<std::wstring, double>> marks;
    Core::LeftoverScanner scanner(mode, [&](const std::wstring& text) { marks.emplace_back(text, Seconds()); });
    const double start = Seconds();
    (void)scanner.Scan({Target()}, others);
    marks.emplace_back(L"end", Seconds());
    std::wstring line = L"  areas:";
    double from = start;
    std::wstring area = L"others";
    for (const auto& [text, at] : marks) {
        const size_t bullet = text.find(L"\u2022 ");
        if (bullet != std::wstring::npos && text.find(L"\u2022 ", bullet + 1) != std::wstring::npos) continue;  // a count
        line += L" " + area + L"=" + Ms(at - from);
        area = bullet == std::wstring::npos ? L"entry" : text.substr(bullet + 2);
        from = at;
    }
    wprintf(L"%ls\n", line.c_str());
}

Result Measure(Core::ScanMode mode, const Core::ProgramList& others) {
    const Core::ScanTarget target = Target();
    Result result;
    std::vector<double> scans, bares;
    for (int round = 0; round < kRounds; ++round) {
        bares.push_back(Timed([&] { result.Read = Bench::BareWalk(mode); }));
        scans.push_back(Timed([&] {
            Core::LeftoverScanner scanner(mode);
            result.Found = scanner.Scan({target}, others).size();
        }));
    }
    result.Scan = Median(scans);
    result.Bare = Median(bares);
    return result;
}

}  // namespace

// An argument names the one mode to measure ("safe", "moderate", "advanced").
int wmain(int argc, wchar_t** argv) {
    try {
        const double built = Seconds();
        const Bench::MachineSize size = Bench::BuildMachine();
        wprintf(L"machine: software keys=%zu clsids=%zu progids=%zu services=%zu files=%zu tasks=%zu programs=%zu (%ls to build)\n",
                size.SoftwareKeys, size.Clsids, size.ProgIds, size.Services, size.Files, size.Tasks, size.Programs,
                Ms(Seconds() - built).c_str());
        const auto others = Core::ProgramInventory::Load(true, true);
        (void)Bench::BareWalk(Core::ScanMode::Advanced);  // first reads of the registry and the disk

        const struct {
            Core::ScanMode Mode;
            const wchar_t* Name;
        } modes[] = {{Core::ScanMode::Safe, L"safe"}, {Core::ScanMode::Moderate, L"moderate"}, {Core::ScanMode::Advanced, L"advanced"}};
        double moderateRatio = 0;
        for (const auto& mode : modes) {
            if (argc > 1 && std::wstring_view(argv[1]) != mode.Name) continue;
            const Result r = Measure(mode.Mode, others);
            const double ratio = r.Scan / r.Bare;
            wprintf(L"%ls: scan median=%ls bare walk median=%ls (%ls) found=%zu read=%zu\n", mode.Name, Ms(r.Scan).c_str(),
                    Ms(r.Bare).c_str(), Core::Invariant::Fixed(ratio, 2).c_str(), r.Found, r.Read);
            PrintAreas(mode.Mode, others);
            if (mode.Mode == Core::ScanMode::Moderate) moderateRatio = ratio;
        }
        wprintf(L"ratio=%ls\n", Core::Invariant::Fixed(moderateRatio, 2).c_str());
        return 0;
    } catch (const std::exception& e) {
        fprintf(stderr, "scan benchmark failed: %s\n", e.what());
        return 1;
    }
}
