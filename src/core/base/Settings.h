#pragma once
// The seven user settings and their file settings.cfg beside the executable. The UI thread
// writes them while workers read them, so each is an atomic: a read sees the old or the new value.

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

namespace Vantorel::Core {

class Settings {
public:
    static inline std::atomic<bool> IsVietnamese{false};
    static inline std::atomic<bool> IsDark{true};
    static inline std::atomic<int32_t> ScanMode{1};  // 0 Safe, 1 Moderate, 2 Advanced
    static inline std::atomic<bool> RecycleBin{true};
    static inline std::atomic<bool> RestorePoint{true};
    static inline std::atomic<bool> ShowSystem{false};
    static inline std::atomic<bool> ShowUpdates{false};

    // Read once at start-up; never throws.
    static void Load();
    // Written after every change; never throws, a failure keeps the change in memory only.
    static void Save();

    static void LoadFrom(const std::wstring& file);
    static void SaveTo(const std::wstring& file);
    static std::wstring FilePath();

    // The file's text rules, apart from the file itself.
    static void ResetToDefaults();
    static void Apply(std::wstring_view fileText);
    [[nodiscard]] static std::wstring Text();
};

}  // namespace Vantorel::Core
