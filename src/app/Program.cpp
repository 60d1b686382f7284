#include "app/Program.h"

#include "app/App.h"
#include "core/base/AppLog.h"
#include "core/support/ExceptionText.h"
#include "core/base/Handles.h"
#include "core/support/Invariant.h"
#include "core/shell/SafeMode.h"
#include "core/base/Settings.h"
#include "core/base/WinError.h"

namespace Vantorel {
namespace {

using Core::Invariant::Integer;

constexpr std::chrono::milliseconds FinishSavingLimit{10'000};

std::wstring OsVersionText() {
    // RtlGetVersion reports the real version; GetVersionEx reports what the manifest claims.
    using RtlGetVersionFn = LONG(WINAPI*)(OSVERSIONINFOEXW*);
    OSVERSIONINFOEXW info{};
    info.dwOSVersionInfoSize = sizeof(info);
    if (HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll")) {
        if (auto fn = reinterpret_cast<RtlGetVersionFn>(
                reinterpret_cast<void*>(::GetProcAddress(ntdll, "RtlGetVersion"))))
            fn(&info);
    }
    const DWORD revision = (static_cast<DWORD>(info.wServicePackMajor) << 16) | info.wServicePackMinor;
    return L"Microsoft Windows NT " + Integer(info.dwMajorVersion) + L"." + Integer(info.dwMinorVersion) + L"." +
           Integer(info.dwBuildNumber) + L"." + Integer(revision);
}

}  // namespace

Program::Hooks Program::Hooks::Real() {
    return Hooks{
        Core::AdminElevation::System::Real(),
        [](const std::wstring& text, const std::wstring& caption, unsigned type) {
            ::MessageBoxW(nullptr, text.c_str(), caption.c_str(), type);
        },
        [] { return Core::SafeMode::RestoreNormalBootIfOurs(); },
        Core::SafeMode::IsSafeModeBoot,
        [](const std::vector<std::wstring>& args) { App::Run(args); },
    };
}

std::wstring Program::StartLine(bool safeMode) {
    return L"Start x64 build, OS " + OsVersionText() + (safeMode ? L", Safe Mode" : L"");
}

int Program::Main(const std::vector<std::wstring>& args) { return Main(args, Hooks::Real()); }

int Program::Main(const std::vector<std::wstring>& args, const Hooks& hooks) {
    if (!Core::AdminElevation::Ensure(args, hooks.Elevation)) return 0;

    Core::UniqueHandle mutex(::CreateMutexW(nullptr, FALSE, MutexName));
    const DWORD createError = mutex ? ERROR_SUCCESS : ::GetLastError();
    if (!mutex && createError != ERROR_ACCESS_DENIED) {
        hooks.MessageBox(L"Vantorel could not create its instance lock: " + Core::ErrorMessage(createError),
                         L"Vantorel — Fatal Error", MB_ICONERROR);
        return 1;
    }
    // Access denied: another account's elevated instance owns the lock.
    const DWORD wait = mutex ? ::WaitForSingleObject(mutex.get(), 0) : WAIT_TIMEOUT;
    if (wait != WAIT_OBJECT_0 && wait != WAIT_ABANDONED) {
        hooks.MessageBox(L"Vantorel is already running.\r\nVantorel đang được mở.", L"Vantorel", MB_ICONWARNING);
        return 0;
    }

    int exitCode = 0;
    try {
        Core::Settings::Load();
        SafeModeRestored = hooks.RestoreNormalBootIfOurs();
        Core::AppLog::Write(StartLine(hooks.IsSafeModeBoot()));
        hooks.RunUi(args);
    } catch (...) {
        hooks.MessageBox(Core::ExceptionText(std::current_exception()), L"Vantorel — Fatal Error", MB_ICONERROR);
        exitCode = 1;
    }
    // A change saved as the window closed may still be on its way to the disk: the next
    // instance, let in by the lock, reads it. A disk that never answers holds the end for a while only.
    (void)Core::Settings::FinishSaving(FinishSavingLimit);
    ::ReleaseMutex(mutex.get());
    return exitCode;
}

}  // namespace Vantorel
