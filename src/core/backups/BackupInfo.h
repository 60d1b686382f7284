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
    std::wstring Folder;
    std::wstring Title;  // the info.txt title, else the folder's name
    int32_t ItemCount = 0;
    bool HasRegistry = false;
    Invariant::DateTime Date;  // local; the info.txt date, else the folder's creation time
    // The text of the "Registry=" line as written; none in backups made before it was recorded.
    std::optional<std::wstring> RegistryRecord;

    [[nodiscard]] std::wstring DateText() const;  // "yyyy-MM-dd HH:mm"

    // Takes the title, the date, the registry record and the item count from the text of an
    // info.txt: "Title=", "Date=" and "Registry=" lines (a date that does not parse is ignored)
    // and one item per line that begins with "- ".
    void ReadInfo(std::wstring_view infoText);

    // "yyyy-MM-dd HH:mm:ss" exactly, with a real calendar date.
    [[nodiscard]] static std::optional<Invariant::DateTime> ParseDate(std::wstring_view text);
    [[nodiscard]] static bool NewerFirst(const BackupInfo& a, const BackupInfo& b) noexcept;
};

}  // namespace Vantorel::Core
