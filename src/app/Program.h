#pragma once
// The process entry: decides before any window exists whether this process may run, then
// hands the thread to the UI until the main window closes.

#include "core/shell/AdminElevation.h"

#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace Vantorel {

class Program {
public:
    // True when this start found the program's own Safe Mode marker and restored normal boot.
    static inline std::atomic<bool> SafeModeRestored{false};

    static constexpr const wchar_t* MutexName = L"Global\\Vantorel.Instance";

    // What Main calls outside itself, replaceable so every way through it can be tested.
    struct Hooks {
        Core::AdminElevation::System Elevation;
        std::function<void(const std::wstring& text, const std::wstring& caption, unsigned type)> MessageBox;
        std::function<bool()> RestoreNormalBootIfOurs;
        std::function<bool()> IsSafeModeBoot;
        std::function<void(const std::vector<std::wstring>& args)> RunUi;
        static Hooks Real();
    };

    // Returns the exit code: 0, or 1 after a fatal error.
    static int Main(const std::vector<std::wstring>& args);
    static int Main(const std::vector<std::wstring>& args, const Hooks& hooks);

    // "Start x64 build, OS Microsoft Windows NT 10.0.22631.0" (+ ", Safe Mode").
    [[nodiscard]] static std::wstring StartLine(bool safeMode);
};

}  // namespace Vantorel
