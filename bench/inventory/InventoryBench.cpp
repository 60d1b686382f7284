// Times the installed-program inventory against a bare loop that reads the same values of the
// same uninstall keys with RegEnumKeyExW and RegQueryValueExW, in the same run and prefix.
// 2,000 synthetic registrations are spread over both machine views and two user hives (the
// running account's and a second one loaded from a hive file). Last line: ratio=<inventory/bare>.
// It runs in a throw-away prefix, so it leaves its registrations behind.
#include "../BenchSupport.h"
#include "../SyntheticPrograms.h"
#include "core/base/Handles.h"
#include "core/support/Invariant.h"
#include "core/registry/Reg.h"
#include "core/support/Text.h"
#include "core/uninstall/ProgramInventory.h"
#include "support/UserHive.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Vantorel;
using Core::RegHive;
using Core::RegLoc;
using namespace Bench;

namespace {

constexpr int kEntries = 2000;
constexpr int kRounds = 7;
const std::wstring kUninstall = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
const std::wstring kUninstall32 = L"SOFTWARE\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
const std::wstring kSecondSid = L"S-1-5-21-4242-4242-4242-1002";

// The values the inventory reads from each registration.
constexpr std::array<const wchar_t*, 19> kValueNames{
    L"DisplayName",     L"Publisher",       L"DisplayVersion",   L"InstallLocation", L"InstallSource",
    L"UninstallString", L"QuietUninstallString", L"ModifyPath",  L"DisplayIcon",     L"HelpLink",
    L"URLInfoAbout",    L"Comments",        L"SystemComponent",  L"NoRemove",        L"ParentKeyName",
    L"ReleaseType",     L"WindowsInstaller", L"EstimatedSize",   L"InstallDate"};

struct Root {
    HKEY Hive;
    std::wstring Path;
};

// The uninstall roots the inventory reads, in its order.
std::vector<Root> UninstallRoots() {
    std::vector<Root> roots{{HKEY_LOCAL_MACHINE, kUninstall}, {HKEY_LOCAL_MACHINE, kUninstall32}};
    for (const auto& sid : Core::Reg::LoadedUserSids()) {
        roots.push_back({HKEY_USERS, sid + L"\\" + kUninstall});
        roots.push_back({HKEY_USERS, sid + L"\\" + kUninstall32});
    }
    return roots;
}

// Reads every value the inventory reads, with nothing else: the floor the inventory is judged by.
size_t BareLoop() {
    size_t named = 0;
    std::vector<unsigned char> data(65536);
    for (const auto& root : UninstallRoots()) {
        Core::UniqueKey rootKey;
        if (::RegOpenKeyExW(root.Hive, root.Path.c_str(), 0, KEY_READ | KEY_WOW64_64KEY, rootKey.put()) != ERROR_SUCCESS)
            continue;
        wchar_t name[256];
        for (DWORD index = 0;; ++index) {
            DWORD length = 256;
            if (::RegEnumKeyExW(rootKey.get(), index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
                break;
            Core::UniqueKey key;
            if (::RegOpenKeyExW(rootKey.get(), name, 0, KEY_QUERY_VALUE | KEY_WOW64_64KEY, key.put()) != ERROR_SUCCESS)
                continue;
            for (const wchar_t* value : kValueNames) {
                DWORD type = 0, size = static_cast<DWORD>(data.size());
                const LONG rc = ::RegQueryValueExW(key.get(), value, nullptr, &type, data.data(), &size);
                if (rc == ERROR_SUCCESS && value == kValueNames[0]) ++named;
            }
        }
    }
    return named;
}

}  // namespace

int wmain() {
    try {
        const std::wstring sid = Core::Reg::CurrentSid().value();
        const std::wstring staging = L"SOFTWARE\\VantorelBench\\SecondUser";
        const std::wstring hiveFolder = L"C:\\VantorelBench";
        ::CreateDirectoryW(hiveFolder.c_str(), nullptr);

        // 700 + 500 in the machine views, 400 in the running account's hive (both of its
        // uninstall keys), 400 in a second user's hive.
        const Root targets[] = {{HKEY_LOCAL_MACHINE, kUninstall},
                                {HKEY_LOCAL_MACHINE, kUninstall32},
                                {HKEY_USERS, sid + L"\\" + kUninstall},
                                {HKEY_USERS, sid + L"\\" + kUninstall32},
                                {HKEY_LOCAL_MACHINE, staging + L"\\" + kUninstall},
                                {HKEY_LOCAL_MACHINE, staging + L"\\" + kUninstall32}};
        const int counts[] = {700, 500, 250, 150, 250, 150};
        int n = 0;
        for (size_t r = 0; r < std::size(targets); ++r) {
            for (int i = 0; i < counts[r]; ++i) WriteEntry(targets[r].Hive, targets[r].Path, n++);
        }
        const Fixture::LoadedUserHive second(RegLoc(RegHive::LocalMachine, staging), kSecondSid, hiveFolder);

        // Warm both paths once (first registry reads, code pages, pattern compilation).
        const size_t bareCount = BareLoop();
        const size_t listed = Core::ProgramInventory::Load(true, true).size();
        std::vector<double> bare, inventory;
        for (int round = 0; round < kRounds; ++round) {
            bare.push_back(Timed([] { (void)BareLoop(); }));
            inventory.push_back(Timed([] { (void)Core::ProgramInventory::Load(true, true); }));
        }
        const double bareMedian = Median(bare), inventoryMedian = Median(inventory);
        wprintf(L"entries=%d named-keys=%zu listed=%zu rounds=%d\n", kEntries, bareCount, listed, kRounds);
        wprintf(L"bare median=%ls min=%ls\n", Ms(bareMedian).c_str(), Ms(*std::min_element(bare.begin(), bare.end())).c_str());
        wprintf(L"inventory median=%ls min=%ls\n", Ms(inventoryMedian).c_str(),
                Ms(*std::min_element(inventory.begin(), inventory.end())).c_str());
        wprintf(L"ratio=%ls\n", Core::Invariant::Fixed(inventoryMedian / bareMedian, 2).c_str());

        return 0;
    } catch (const std::exception& e) {
        fprintf(stderr, "inventory benchmark failed: %s\n", e.what());
        return 1;
    }
}
