#pragma once
// A System Restore point before an uninstall or before tweaks, made by Windows PowerShell's
// Checkpoint-Computer with Windows' once-a-day limit lifted for that one call.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Vantorel::Core {

class RestorePoint {
public:
    // Nothing on success, else why not (never an empty text): PowerShell's error, or that it did
    // not confirm the point or did not finish. Blocks up to 300 s; never throws.
    // The title is usually a program's display name, which whoever installed the program chose.
    [[nodiscard]] static std::optional<std::wstring> Create(std::wstring_view title);

    // "Vantorel" when blank; at most this many characters, never half a surrogate pair.
    static constexpr size_t MaxTitleChars = 200;
    [[nodiscard]] static std::wstring Title(std::wstring_view title);
    // The script: the title travels as Base64 data and is decoded inside PowerShell, so no
    // quote, "$(...)", ";" or backtick in it can ever become part of the script's code.
    [[nodiscard]] static std::wstring Script(std::wstring_view title);
    // Printed as the script's last line, and only when Checkpoint-Computer succeeded.
    static constexpr std::wstring_view CreatedMarker = L"Vantorel: restore point created";
    static constexpr int32_t TimeoutMs = 300'000;

    static constexpr const wchar_t* FrequencyKey = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\SystemRestore";
    static constexpr const wchar_t* FrequencyValue = L"SystemRestorePointCreationFrequency";
};

}  // namespace Vantorel::Core
