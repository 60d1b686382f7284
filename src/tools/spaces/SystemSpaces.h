#pragma once
// Storage areas that belong to Windows itself (hibernation and page files, restore points,
// the Recycle Bin, update and delivery caches, crash dumps, temporary and installer folders,
// the component and driver stores, Store apps): recognised from a path, explained, and freed
// the supported way instead of by deletion.

#include "tools/spaces/SpaceRule.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

namespace Vantorel::Core {

class UnlockerSystem;

// The machine's folders the rules are written against; a missing one switches off its rules.
struct SpaceFolders {
    std::optional<std::wstring> Windows, ProgramData, ProgramFiles, ProgramFilesX86;
};

class SystemSpaces {
public:
    // The area the path belongs to, or nothing. Path logic and the safety guard only; no file
    // is touched. Runs on the UI thread.
    [[nodiscard]] static std::optional<SpaceRule> Match(std::wstring_view path, bool isDirectory);
    // The same rules against given folders, with `guarded` giving the safety guard's reason
    // for a path under the Windows folder (nothing when it may be deleted).
    using Guard = std::function<std::optional<std::wstring>(std::wstring_view)>;
    [[nodiscard]] static std::optional<SpaceRule> MatchIn(const SpaceFolders& folders, const Guard& guarded,
                                                          std::wstring_view path, bool isDirectory);

    // Carries out a background action on the area at `path`: nothing on success, else an
    // English error text; the page shows it through DiskNames::ActionOutcome, which
    // translates the in-use note of a folder emptying. Blocks for as
    // long as the tool runs (hours for a component clean-up); called on worker threads only.
    // Stopping `stop` ends a running tool with everything it started, and a folder emptying
    // before its next entry; the outcome is then Stopped.
    [[nodiscard]] static std::optional<std::wstring> Run(SpaceAction action, std::wstring_view path,
                                                         std::stop_token stop = {});
    // Runs a Windows tool hidden and logs it; nothing for exit code 0.
    [[nodiscard]] static std::optional<std::wstring> Tool(const std::wstring& exe, std::wstring_view arguments,
                                                          int32_t timeoutMs, std::stop_token stop = {});
    // Empties a folder and keeps it, never following a link; nothing when everything went,
    // InUseNote when only items in use stayed.
    [[nodiscard]] static std::optional<std::wstring> EmptyFolder(std::wstring_view path, std::stop_token stop = {});
    // The same through the given file-system calls, which a test can swap a folder in.
    [[nodiscard]] static std::optional<std::wstring> EmptyFolder(std::wstring_view path, UnlockerSystem& files,
                                                                 std::stop_token stop = {});
    // The outcome of an action that a stop ended before its end.
    static constexpr std::wstring_view Stopped = L"stopped before it was done";
    // The note for items in use that an emptying skipped: the text table's pattern, filled in
    // English (the engine never translates; the page does, with InUseCount).
    static constexpr std::wstring_view InUsePattern = L"{0} items are in use and were skipped.";
    [[nodiscard]] static std::wstring InUseNote(int64_t count);
    // The count of an InUseNote; nothing for any other text.
    [[nodiscard]] static std::optional<int64_t> InUseCount(std::wstring_view outcome);

    // The texts of a tool's outcome: "timed out", nothing for exit code 0, the output trimmed,
    // or "exit code N" when it printed nothing.
    [[nodiscard]] static std::optional<std::wstring> ToolOutcome(bool timedOut, int32_t exitCode,
                                                                 std::wstring_view output, bool stopped = false);
    // The shell's answer to emptying a Recycle Bin: nothing for success and for a bin that was
    // already empty, else "HRESULT 0x" and the code.
    [[nodiscard]] static std::optional<std::wstring> RecycleBinOutcome(int32_t hresult);
    // "C:" for a path on drive C (and for an empty path); nothing for a path not on a drive.
    [[nodiscard]] static std::optional<std::wstring> DriveOf(std::wstring_view path);
};

}  // namespace Vantorel::Core
