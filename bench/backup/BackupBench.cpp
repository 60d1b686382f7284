// Times a registry backup against Windows' own `reg export` of the same tree, in the same run
// and prefix: 20,000 values of mixed types in 400 keys, nested up to four levels deep. Each
// round saves the tree with BackupSession (and commits it) and exports it with reg.exe; the
// medians are compared. Last line: ratio=<ours/reg export>.
// It runs in a throw-away prefix, so it leaves its keys behind.
#include "core/backups/BackupSession.h"
#include "core/base/Handles.h"
#include "core/support/Invariant.h"
#include "core/base/PathUtil.h"
#include "core/processes/Processes.h"
#include "core/support/Text.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Vantorel;
using Core::RegHive;
using Core::RegLoc;

namespace {

constexpr int kKeys = 400;
constexpr int kValuesPerKey = 50;
constexpr int kRounds = 5;
const RegLoc kRoot(RegHive::LocalMachine, L"SOFTWARE\\VantorelBench\\Backup");

std::wstring Number(int64_t n) { return Core::Invariant::Integer(n); }

Core::UniqueKey CreateKey(const RegLoc& location) {
    Core::UniqueKey key;
    if (::RegCreateKeyExW(HKEY_LOCAL_MACHINE, location.Path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | KEY_WOW64_64KEY,
                          nullptr, key.put(), nullptr) != ERROR_SUCCESS)
        throw std::runtime_error("cannot create a benchmark key");
    return key;
}

void Set(HKEY key, const std::wstring& name, DWORD type, const void* data, size_t size) {
    ::RegSetValueExW(key, name.c_str(), 0, type, static_cast<const BYTE*>(data), static_cast<DWORD>(size));
}

void SetText(HKEY key, const std::wstring& name, DWORD type, const std::wstring& text) {
    Set(key, name, type, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
}

// The kinds of values leftovers carry: paths and names, numbers, flags, binary blobs, lists.
void WriteValue(HKEY key, int n) {
    const std::wstring name = L"Value " + Number(n);
    switch (n % 8) {
        case 0: SetText(key, name, REG_SZ, L"C:\\Program Files\\Bench Vendor\\Product " + Number(n) + L"\\app.exe"); break;
        case 1: SetText(key, name, REG_SZ, L"Bench \"quoted\" text " + Number(n)); break;
        case 2: SetText(key, name, REG_EXPAND_SZ, L"%ProgramFiles%\\Bench Vendor\\lib" + Number(n) + L".dll"); break;
        case 3: {
            const DWORD value = static_cast<DWORD>(n * 2654435761u);
            Set(key, name, REG_DWORD, &value, sizeof value);
            break;
        }
        case 4: {
            std::vector<unsigned char> bytes(16 + n % 200);
            for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(i * 31 + n);
            Set(key, name, REG_BINARY, bytes.data(), bytes.size());
            break;
        }
        case 5: {
            const std::wstring list = L"first " + Number(n) + L'\0' + L"second" + L'\0' + L'\0';
            Set(key, name, REG_MULTI_SZ, list.data(), list.size() * sizeof(wchar_t));
            break;
        }
        case 6: {
            const unsigned long long value = 0x0123456789ABCDEFull ^ static_cast<unsigned long long>(n);
            Set(key, name, REG_QWORD, &value, sizeof value);
            break;
        }
        default: SetText(key, name, REG_SZ, L"\u0111\u01B0\u1EDDng d\u1EABn " + Number(n)); break;
    }
}

void BuildTree() {
    int value = 0;
    for (int k = 0; k < kKeys; ++k) {
        // Keys in groups, four levels deep at most, like a vendor's settings.
        std::wstring path = kRoot.Path + L"\\Group " + Number(k % 20);
        if (k % 3 > 0) path += L"\\Section " + Number(k % 7);
        if (k % 3 > 1) path += L"\\Part " + Number(k);
        else path += L"\\Item " + Number(k);
        const auto key = CreateKey(RegLoc(RegHive::LocalMachine, path));
        for (int v = 0; v < kValuesPerKey; ++v) WriteValue(key.get(), value++);
    }
}

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void RemoveFolder(const std::wstring& folder) {
    for (const wchar_t* name : {L"registry.reg", L"info.txt"}) ::DeleteFileW(Core::PathUtil::Combine(folder, name).c_str());
    ::RemoveDirectoryW(folder.c_str());
}

}  // namespace

int wmain() {
    try {
        BuildTree();
        const std::wstring reg = Core::PathUtil::Combine(Core::PathUtil::System32(), L"reg.exe");
        const std::wstring exportFile = L"C:\\users\\Public\\vantorel-bench-export.reg";
        const std::wstring exportArguments =
            L"export \"HKEY_LOCAL_MACHINE\\" + kRoot.Path + L"\" \"" + exportFile + L"\" /y";
        std::vector<double> ours, theirs;
        size_t ourChars = 0;
        for (int round = 0; round < kRounds; ++round) {
            auto start = std::chrono::steady_clock::now();
            {
                Core::BackupSession session(L"Benchmark");
                if (!session.SaveKey(kRoot)) throw std::runtime_error("the backup was not complete");
                session.Commit();
                ourChars = session.Reg().size();
                ours.push_back(Seconds(std::chrono::steady_clock::now() - start));
                RemoveFolder(session.Folder());
            }
            start = std::chrono::steady_clock::now();
            const auto result = Core::Processes::Run(reg, exportArguments, 600000, false);
            theirs.push_back(Seconds(std::chrono::steady_clock::now() - start));
            if (result.ExitCode != 0) throw std::runtime_error("reg export failed: " + Core::Text::ToUtf8(result.Output));
            std::printf("round %d: backup %.3f s, reg export %.3f s\n", round + 1, ours.back(), theirs.back());
        }
        WIN32_FILE_ATTRIBUTE_DATA exported{};
        ::GetFileAttributesExW(exportFile.c_str(), GetFileExInfoStandard, &exported);
        std::printf("values=%d keys=%d backup_chars=%zu export_bytes=%lu\n", kKeys * kValuesPerKey, kKeys, ourChars,
                    exported.nFileSizeLow);
        const double a = Median(ours), b = Median(theirs);
        std::printf("median backup %.3f s, median reg export %.3f s\n", a, b);
        std::printf("ratio=%.3f\n", a / b);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "benchmark failed: %s\n", e.what());
        return 1;
    }
}
