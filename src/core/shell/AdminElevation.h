#pragma once
// The first step of start-up: make sure the process runs as administrator, relaunching an
// elevated copy of itself through the elevation prompt when it does not.

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Vantorel::Core {

class AdminElevation {
public:
    static constexpr const wchar_t* Switch = L"--vantorel-elevation-attempt";

    // What Ensure needs from Windows, so that every path can be exercised where the
    // process is always an administrator (as under Wine).
    struct System {
        std::function<bool()> IsAdministrator;
        std::function<std::wstring()> ExecutablePath;
        // Starts the program elevated ("runas"); 0 when started, else the Windows error code.
        std::function<DWORD(const std::wstring& exe, const std::wstring& arguments, const std::wstring& folder)>
            StartElevated;
        std::function<void(const std::wstring& text)> Warn;  // warning box, no owner window
        static System Real();
    };

    // True: go on. False: end now with exit code 0 (an elevated copy was started, or the
    // user was told why not).
    [[nodiscard]] static bool Ensure(const std::vector<std::wstring>& args);
    [[nodiscard]] static bool Ensure(const std::vector<std::wstring>& args, const System& system);
    [[nodiscard]] static bool IsAdministrator();
    // One command-line token that Windows' argument parsing reads back as exactly `argument`.
    [[nodiscard]] static std::wstring Quote(std::wstring_view argument);
};

}  // namespace Vantorel::Core
