#include "core/shell/SafeMode.h"

#include "core/base/AppLog.h"
#include "core/base/AppPaths.h"
#include "core/base/Handles.h"
#include "core/support/Invariant.h"
#include "core/base/PathUtil.h"
#include "core/processes/Processes.h"
#include "core/registry/RegLoc.h"
#include "core/support/Text.h"
#include "core/base/WinError.h"

#include <cstdlib>

namespace Vantorel::Core {
namespace {

using Invariant::Integer;

constexpr int32_t kBcdeditTimeoutMs = 30'000;
constexpr int32_t kShutdownTimeoutMs = 10'000;

std::wstring Pad(int64_t value, size_t width) {
    std::wstring text = Integer(value);
    if (text.size() < width) text.insert(0, width - text.size(), L'0');
    return text;
}

// The local time in the round-trip form "2025-03-01T14:05:09.1234567+07:00".
std::wstring RoundTripNow() {
    FILETIME utc{}, local{};
    ::GetSystemTimePreciseAsFileTime(&utc);
    ::FileTimeToLocalFileTime(&utc, &local);
    SYSTEMTIME t{};
    ::FileTimeToSystemTime(&local, &t);
    const auto ticks = [](const FILETIME& f) { return static_cast<int64_t>(uint64_t(f.dwHighDateTime) << 32 | f.dwLowDateTime); };
    const int64_t offsetMinutes = (ticks(local) - ticks(utc)) / 600'000'000;
    const int64_t fraction = ticks(local) % 10'000'000;
    return Pad(t.wYear, 4) + L"-" + Pad(t.wMonth, 2) + L"-" + Pad(t.wDay, 2) + L"T" + Pad(t.wHour, 2) + L":" +
           Pad(t.wMinute, 2) + L":" + Pad(t.wSecond, 2) + L"." + Pad(fraction, 7) + (offsetMinutes < 0 ? L"-" : L"+") +
           Pad(std::llabs(offsetMinutes) / 60, 2) + L":" + Pad(std::llabs(offsetMinutes) % 60, 2);
}

std::optional<std::wstring> WriteMarker() {
    if (auto error = AppPaths::EnsureSecureFolder(AppPaths::Data())) return error;
    const std::wstring marker = SafeMode::MarkerPath();
    // A file left there earlier keeps its owner and access list; ours must be new.
    ::DeleteFileW(marker.c_str());
    UniqueFileHandle file(::CreateFileW(marker.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return ErrorMessage(::GetLastError());
    const std::string text = Text::ToUtf8(RoundTripNow());
    DWORD written = 0;
    if (!::WriteFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr))
        return ErrorMessage(::GetLastError());
    return std::nullopt;
}

std::optional<std::wstring> SetRunOnce() {
    UniqueKey key;
    LONG rc = ::RegCreateKeyExW(HKEY_LOCAL_MACHINE, SafeMode::RunOnceKey, 0, nullptr, 0, KEY_SET_VALUE | KEY_WOW64_64KEY,
                                nullptr, key.put(), nullptr);
    if (rc != ERROR_SUCCESS) return ErrorMessage(static_cast<DWORD>(rc));
    const std::wstring command = L"\"" + AppPaths::ExecutablePath() + L"\" --safe-mode";
    rc = ::RegSetValueExW(key.get(), SafeMode::RunOnceValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()),
                          static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t)));
    if (rc != ERROR_SUCCESS) return ErrorMessage(static_cast<DWORD>(rc));
    return std::nullopt;
}

// The tool's own words, or its exit code when it said nothing.
std::wstring ToolAnswer(const Processes::RunResult& result) {
    const std::wstring_view output = Text::Trim(result.Output);
    return output.empty() ? L"exit code " + Integer(result.ExitCode) : std::wstring(output);
}

}  // namespace

int SafeMode::GetSystemMetrics(int index) { return ::GetSystemMetrics(index); }

bool SafeMode::IsSafeModeBoot() { return GetSystemMetrics(SM_CLEANBOOT) != 0; }

std::wstring SafeMode::MarkerPath() { return PathUtil::Combine(AppPaths::Data(), L"safemode.flag"); }
std::wstring SafeMode::BcdeditPath() { return PathUtil::Combine(PathUtil::System32(), L"bcdedit.exe"); }
std::wstring SafeMode::ShutdownPath() { return PathUtil::Combine(PathUtil::System32(), L"shutdown.exe"); }

std::optional<std::wstring> SafeMode::ScheduleAndReboot() {
    try {
        if (auto error = WriteMarker()) return error;
        const auto bcdedit = Processes::Run(BcdeditPath(), L"/set {current} safeboot minimal", kBcdeditTimeoutMs, false);
        if (bcdedit.ExitCode != 0) {
            // Without the marker the next start leaves the boot configuration alone.
            ::DeleteFileW(MarkerPath().c_str());
            return ToolAnswer(bcdedit);
        }
        if (auto error = SetRunOnce()) {
            // Without the RunOnce value nobody would reopen the program in Safe Mode to put
            // normal boot back: take Safe Mode off again.
            const auto undo = Processes::Run(BcdeditPath(), L"/deletevalue {current} safeboot", kBcdeditTimeoutMs, false);
            if (undo.ExitCode != 0) {
                // Safe Mode stays set: the marker stays with it, so the next start restores normal boot.
                const std::wstring text = L"Windows could not be told to reopen Vantorel: " + *error +
                                          L". Safe Mode is still set for the next restart: " + ToolAnswer(undo);
                AppLog::Write(text);
                return text;
            }
            ::DeleteFileW(MarkerPath().c_str());
            return L"Windows could not be told to reopen Vantorel: " + *error;
        }
        AppLog::Write(L"Safe Mode scheduled, rebooting");
        const auto shutdown =
            Processes::Run(ShutdownPath(), L"/r /t 5 /c \"Vantorel: Safe Mode\"", kShutdownTimeoutMs, false);
        if (shutdown.ExitCode != 0) {
            // Safe Mode stays set, and the marker with it, so the next start after any restart
            // still puts normal boot back.
            const std::wstring error = L"Windows did not restart: " + ToolAnswer(shutdown) +
                                       L". Safe Mode is set for the next restart.";
            AppLog::Write(error);
            return error;
        }
        return std::nullopt;
    } catch (const std::exception& e) {
        return Text::FromUtf8(e.what());
    }
}

std::optional<std::wstring> SafeMode::Restart() {
    try {
        const auto shutdown = Processes::Run(ShutdownPath(), L"/r /t 5", kShutdownTimeoutMs, false);
        if (shutdown.ExitCode != 0) return L"Windows did not restart: " + ToolAnswer(shutdown);
        return std::nullopt;
    } catch (const std::exception& e) {
        return Text::FromUtf8(e.what());
    }
}

bool SafeMode::ListingSetsSafeBoot(std::wstring_view enumOutput) {
    while (!enumOutput.empty()) {
        const size_t end = enumOutput.find_first_of(L"\r\n");
        const std::wstring_view line = Text::TrimStart(enumOutput.substr(0, end));
        if (Text::IEquals(line.substr(0, line.find_first_of(L" \t")), L"safeboot")) return true;
        enumOutput.remove_prefix(end == std::wstring_view::npos ? enumOutput.size() : end + 1);
    }
    return false;
}

bool SafeMode::RestoreNormalBootIfOurs() { return RestoreNormalBootIfOurs(IsSafeModeBoot()); }

bool SafeMode::RestoreNormalBootIfOurs(bool bootedInSafeMode) {
    try {
        const std::wstring marker = MarkerPath();
        if (!PathUtil::FileExists(marker)) return false;
        // Standard users may create files under ProgramData; only a marker that no one but an
        // administrator could have written may change the boot configuration.
        if (!AppPaths::IsTrustedItem(marker)) {
            AppLog::Write(L"Ignored a Safe Mode marker that users other than administrators could write: " + marker);
            return false;
        }
        // Safe Mode taken off by hand: deleting the value again would fail at every start.
        const auto entry = Processes::Run(BcdeditPath(), L"/enum {current}", kBcdeditTimeoutMs, false);
        if (entry.ExitCode == 0 && !ListingSetsSafeBoot(entry.Output)) {
            AppLog::Write(L"Safe Mode marker cleared: the boot entry starts Windows normally already");
            ::DeleteFileW(marker.c_str());
            return bootedInSafeMode;
        }
        const auto bcdedit = Processes::Run(BcdeditPath(), L"/deletevalue {current} safeboot", kBcdeditTimeoutMs, false);
        if (bcdedit.ExitCode != 0) {
            // The marker stays, so the next start tries again.
            AppLog::Write(L"Could not restore normal boot: " + ToolAnswer(bcdedit));
            return bootedInSafeMode;
        }
        AppLog::Write(L"Normal boot restored: " + std::wstring(Text::Trim(bcdedit.Output)));
        ::DeleteFileW(marker.c_str());
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace Vantorel::Core
