#pragma once
// One backup folder as the Backups & log page lists it, read from its info.txt.

#include "core/support/Invariant.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Vantorel::Core {

// What registry.reg was when its backup was committed: the "Registry=" line of info.txt.
struct RegistryFileRecord {
    uint64_t Size = 0;
    std::wstring Sha256;  // 64 lower-case hexadecimal digits

    [[nodiscard]] std::wstring Text() const;  // "<size> bytes, SHA-256 <digits>"
    // Exactly the form Text writes; nothing otherwise.
    [[nodiscard]] static std::optional<RegistryFileRecord> Parse(std::wstring_view text);
    bool operator==(const RegistryFileRecord&) const = default;
};

struct BackupInfo {
    // The first line of info.txt while its backup is being written; the commit drops it.
    static constexpr const wchar_t* OpenMark = L"State=open\r\n";

    std::wstring Folder;
    std::wstring Title;  // the info.txt title, else the folder's name
    int32_t ItemCount = 0;
    bool HasRegistry = false;
    Invariant::DateTime Date;  // local; the info.txt date, else the folder's creation time
    // The text of the "Registry=" line as written; none in backups made before it was recorded.
    std::optional<std::wstring> RegistryRecord;
    // The backup never committed: its operation was killed or lost power on the way. Its item
    // lines are those written before that moment, and its registry.reg may be cut short.
    bool Interrupted = false;

    [[nodiscard]] std::wstring DateText() const;  // "yyyy-MM-dd HH:mm"

    // Takes the title, the date, the registry record and the item count from the text of an
    // info.txt: "Title=", "Date=" and "Registry=" lines (a date that does not parse is ignored)
    // and one item per line that begins with "- ". Interrupted when the text is still marked
    // open or its header never ended with its empty line (info.txt cut short or zero-filled;
    // a committed info.txt is replaced in one step, so only an interrupted one is ever cut).
    void ReadInfo(std::wstring_view infoText);

    // "yyyy-MM-dd HH:mm:ss" exactly, with a real calendar date.
    [[nodiscard]] static std::optional<Invariant::DateTime> ParseDate(std::wstring_view text);
    [[nodiscard]] static bool NewerFirst(const BackupInfo& a, const BackupInfo& b) noexcept;
};

}  // namespace Vantorel::Core
