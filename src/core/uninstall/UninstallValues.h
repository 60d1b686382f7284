#pragma once
// How the inventory reads the values of an uninstall key. Values arrive from every installer
// ever run on the machine, so each one is taken only as far as it is sound.

#include <windows.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vantorel::Core {

// The names of the uninstall-key values the inventory uses.
enum class UninstallValue : uint8_t {
    DisplayName, Publisher, DisplayVersion, InstallLocation, InstallSource, UninstallString, QuietUninstallString,
    ModifyPath, DisplayIcon, HelpLink, URLInfoAbout, Comments, SystemComponent, NoRemove, ParentKeyName, ReleaseType,
    WindowsInstaller, EstimatedSize, InstallDate, Count
};

class UninstallValues {
public:
    // The longest text any path, command or name can usefully hold (Windows' own path and
    // environment limit). A longer text is treated as missing rather than cut, since a cut
    // path could name a different folder; NULs and whatever follows them do not count.
    static constexpr size_t MaxTextChars = 32767;

    // Reads the key's values in one pass (falls back to one query per name for a key with an
    // absurd number of values).
    explicit UninstallValues(HKEY key);

    [[nodiscard]] std::optional<std::wstring> Text(UninstallValue which) const;
    // The value only when it is a REG_DWORD.
    [[nodiscard]] std::optional<uint32_t> Dword(UninstallValue which) const;

    // Text form of raw value data: strings trimmed of blanks and stray NULs and cut at an
    // embedded NUL; multi-strings joined with LF; numbers in decimal; nothing otherwise.
    [[nodiscard]] static std::optional<std::wstring> TextOf(DWORD type, const void* data, size_t bytes);
    // One named value of an open key, read the same way.
    [[nodiscard]] static std::optional<std::wstring> Read(HKEY key, std::wstring_view name);

private:
    struct Value {
        bool Present = false;
        DWORD Type = REG_NONE;
        std::vector<unsigned char> Data;
    };
    std::array<Value, static_cast<size_t>(UninstallValue::Count)> values_;

    void Store(size_t slot, DWORD type, const unsigned char* data, DWORD bytes);
    // The value at `index`, too long for the shared buffer: kept when it is one the inventory uses.
    void StoreLong(HKEY key, DWORD index);
    void QueryEach(HKEY key);
};

}  // namespace Vantorel::Core
