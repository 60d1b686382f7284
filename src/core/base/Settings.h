#pragma once
// The seven user settings and their file settings.cfg beside the executable. The UI thread
// writes them while workers read them, so each is an atomic: a read sees the old or the new value.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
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
    // After every change: the settings as they are now go to settings.cfg on a thread of
    // their own (BackgroundSaver), so no click waits on a disk. Never throws; a failure keeps
    // the change in memory only.
    static void Save();
    // The same for another file (tests, and the theme's file when a test points it elsewhere).
    static void SaveSoon(const std::wstring& file);
    // Waits until every save handed over is written, at most `limit` (the program's end);
    // false when the limit passed first.
    static bool FinishSaving(std::chrono::milliseconds limit);
    // What writes the file on the saving thread: a durable replace. Tests hold it where
    // Wine cannot make a disk stop answering; empty: the real one.
    using FileWriter = std::function<void(const std::wstring& file, const std::string& bytes)>;
    static void SetFileWriter(FileWriter writer);
    // Someone waits in FinishSaving.
    [[nodiscard]] static bool Finishing();

    static void LoadFrom(const std::wstring& file);
    // At once, on the calling thread.
    static void SaveTo(const std::wstring& file);
    static std::wstring FilePath();

    // The file's text rules, apart from the file itself.
    static void ResetToDefaults();
    static void Apply(std::wstring_view fileText);
    [[nodiscard]] static std::wstring Text();
};

}  // namespace Vantorel::Core
