#pragma once
// Windows operations built on the system's own functions. The functions themselves are
// called directly wherever they are used (they are declared by the Windows headers); what
// lives here is the little logic the program adds around them.

#include <windows.h>
#include <tlhelp32.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Vantorel::Core::Native {

static_assert(sizeof(PROCESSENTRY32W) == 568, "Process32FirstW fails unless dwSize is 568");

// The shell's delete of one item with the Recycle Bin allowed (IFileOperation). Before it
// deletes, the shell says whether the item will go to the Recycle Bin or be deleted for good,
// and asks `proceed`; false stops it. The result: S_OK when the shell finished and reported
// the item in the Recycle Bin, else the code it failed with (E_ABORT for a stop, S_FALSE when
// it reported no failure but no item in the bin either). Tests replace it: Wine's shell has
// no Recycle Bin that could refuse an item.
struct ShellDelete {
    using Proceed = std::function<bool(bool toRecycleBin)>;
    std::function<HRESULT(const std::wstring& path, const Proceed& proceed)> Run;
    static ShellDelete Real();
};

// Sends a file or folder (with its contents, in one operation) to the Recycle Bin without
// any dialog. Nothing when the item really went to the Recycle Bin; else why not, in the
// shell's own words where it gave a reason (English). Where Windows would delete it
// permanently instead (no Recycle Bin on the drive, item too large for it), the operation
// is stopped and nothing is deleted. Network paths are not touched, nor a path (in the normal
// form) that Windows would read as another item (Win32Names.h). The path is handed to the
// shell as it is: the caller has made sure it names what it checked.
[[nodiscard]] std::optional<std::wstring> SendToRecycleBin(std::wstring_view path);
[[nodiscard]] std::optional<std::wstring> SendToRecycleBin(std::wstring_view path, const ShellDelete& shell);
// The text for a code the shell's delete ended with.
[[nodiscard]] std::wstring ShellFailure(HRESULT code);

// Enables one privilege in the program's own token; false when the account does not hold
// it or Windows does not know its name.
[[nodiscard]] bool EnablePrivilege(const wchar_t* privilegeName);

}  // namespace Vantorel::Core::Native
