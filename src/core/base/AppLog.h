#pragma once
// The activity log: one UTF-8 file per month in the data folder's "Logs", one entry per
// Write, each written through at once. Never throws and never reports its own failures.

#include "core/support/Event.h"
#include "core/support/Invariant.h"

#include <mutex>
#include <string>
#include <string_view>

namespace Vantorel::Core {

class AppLog {
public:
    static void Write(std::wstring_view text) noexcept;
    // Held while Write appends an entry.
    static std::mutex& WriteLock();

    // The crash filter's way into the log: the crashing thread may hold the log's lock or the
    // heap's, so this takes neither. It appends one entry to the month file in the folder that
    // PrepareCrashEntry checked before (nothing before that) and raises no event. False when
    // nothing was written.
    static bool WriteCrashEntry(const wchar_t* text) noexcept;
    static void PrepareCrashEntry() noexcept;
    // Raised once per Write with the entry as written, without its line break.
    static Event<std::wstring>& Line();

    // The parts of an entry, separate so that they can be checked without a clock.
    [[nodiscard]] static std::wstring Entry(const Invariant::DateTime& now, std::wstring_view text);
    [[nodiscard]] static std::wstring FileName(const Invariant::DateTime& now);  // "2025-03.log"
    [[nodiscard]] static std::wstring Folder();                                  // Data\Logs
    [[nodiscard]] static std::wstring CurrentFile();
};

}  // namespace Vantorel::Core
