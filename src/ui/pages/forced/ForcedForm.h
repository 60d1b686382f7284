#pragma once
// The rules of the Forced uninstall form, free of windows: the folder text made into a folder
// (blanks and dots Windows would drop at its end, network paths and drive roots refused), the
// checks of a scan in their order, the live hint of the product-code box, the boxes filled
// only while blank, the target's name, whose folder a typed folder is, and the Windows
// Installer command of a code (built only from the parsed, braced form). UI thread only;
// portable.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/uninstall/ProductCode.h"

namespace Vantorel::Ui::ForcedForm {

// A folder as the form takes it: the normal form, or why it cannot be used.
struct Folder {
    std::optional<std::wstring> path;  // none for an empty text, or one that names no drive folder
    std::optional<std::wstring> refusal;  // set for a text the form refuses outright (untranslated)
};
[[nodiscard]] Folder ReadFolder(std::wstring_view text);

enum class Problem { None, InvalidCode, NothingGiven, FolderRefused, NameTooShort };
struct Facts {
    std::wstring name;                    // trimmed
    bool hasFolder = false;               // a folder the form took
    std::wstring codeText;                // trimmed
    bool codeValid = false;               // the code text parsed
    std::optional<std::wstring> refusal;  // the folder's refusal (the form's or the safety guard's)
};
// The first check that fails, in the scan's order.
[[nodiscard]] Problem Check(const Facts& facts);

// The hint under the code box for its text: empty for a blank box.
struct Known {
    std::wstring name;  // the program found for the code; empty when none
    bool installed = false;  // in the installed list (else found in Windows Installer)
};
[[nodiscard]] std::wstring CodeHint(std::wstring_view text, const Known& known);

// `box` filled with `value` when it is blank (a box the user filled is never overwritten).
void FillBlank(std::wstring& box, std::wstring_view value);
// The name a target without an entry takes: the name, else the folder's last part, else the code.
[[nodiscard]] std::wstring TargetName(std::wstring_view name, const std::optional<std::wstring>& folder,
                                      std::wstring_view code);

// The installed program (its name) whose folder `folder` is, lies inside, or holds; nothing
// when none. `programs` pairs each installed program's name with its folders.
struct Installed {
    std::wstring name;
    std::vector<std::wstring> folders;
};
[[nodiscard]] std::optional<std::wstring> FolderOwner(std::wstring_view folder, const std::vector<Installed>& programs);

// "msiexec.exe /X{CODE}", the code braced and validated.
[[nodiscard]] std::wstring MsiUninstallString(const Core::ProductCode::MsiCode& code);

}  // namespace Vantorel::Ui::ForcedForm
