#pragma once
// One backup folder as the Backups & log page lists it, read from its info.txt.

#include "core/support/Invariant.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Vantorel::Core {

struct BackupInfo {
    std::wstring Folder;
    std::wstring Title;  // the info.txt title, else the folder's name
    int32_t ItemCount = 0;
    bool HasRegistry = false;
    Invariant::DateTime Date;  // local; the info.txt date, else the folder's creation time

    [[nodiscard]] std::wstring DateText() const;  // "yyyy-MM-dd HH:mm"

    // Takes the title, the date and the item count from the text of an info.txt: "Title=" and
    // "Date=" lines (a date that does not parse is ignored) and one item per line that begins
    // with "- ".
    void ReadInfo(std::wstring_view infoText);

    // "yyyy-MM-dd HH:mm:ss" exactly, with a real calendar date.
    [[nodiscard]] static std::optional<Invariant::DateTime> ParseDate(std::wstring_view text);
    [[nodiscard]] static bool NewerFirst(const BackupInfo& a, const BackupInfo& b) noexcept;
};

}  // namespace Vantorel::Core
