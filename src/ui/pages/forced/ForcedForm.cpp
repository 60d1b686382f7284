#include "ui/pages/forced/ForcedForm.h"

#include "app/Format.h"
#include "app/L.h"
#include "core/base/PathUtil.h"
#include "core/support/Text.h"

namespace Vantorel::Ui::ForcedForm {

Folder ReadFolder(std::wstring_view text) {
    Folder folder;
    std::wstring_view trimmed = Core::Text::Trim(text);
    // Windows drops blanks and dots at the end of a name: "C:\App. " is "C:\App".
    while (!trimmed.empty() && (trimmed.back() == L' ' || trimmed.back() == L'.')) trimmed.remove_suffix(1);
    if (trimmed.empty()) return folder;
    if (trimmed.starts_with(L"\\\\") || trimmed.starts_with(L"//")) {
        folder.refusal = L"a network path";
        return folder;
    }
    folder.path = Core::PathUtil::Normalize(trimmed);
    if (folder.path && folder.path->size() <= 3) folder.refusal = L"a drive root";
    return folder;
}

Problem Check(const Facts& facts) {
    if (!facts.codeText.empty() && !facts.codeValid) return Problem::InvalidCode;
    if (facts.name.empty() && !facts.hasFolder && !facts.codeValid && !facts.refusal) return Problem::NothingGiven;
    if (facts.refusal) return Problem::FolderRefused;
    if (!facts.name.empty() && Core::PathUtil::Key(facts.name).size() <= 2 && !facts.hasFolder && !facts.codeValid)
        return Problem::NameTooShort;
    return Problem::None;
}

std::wstring CodeHint(std::wstring_view text, const Known& known) {
    if (Core::Text::IsBlank(text)) return {};
    const auto code = Core::ProductCode::Parse(text);
    if (!code)
        return L::T(L"Enter a standard GUID like {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX} or a 32-character packed "
                    L"Windows Installer ID.");
    if (known.name.empty()) return Format(L::T(L"Valid MSI Product Code: {0} (packed: {1})"), code->Code, code->Packed);
    return Format(L::T(known.installed ? L"Matched MSI: {0} ({1})" : L"Found in Windows Installer: {0} ({1})"),
                  Core::Text::Shown(known.name), code->Code);
}

void FillBlank(std::wstring& box, std::wstring_view value) {
    if (Core::Text::IsBlank(box)) box = Core::Text::Trim(value);
}

std::wstring TargetName(std::wstring_view name, const std::optional<std::wstring>& folder, std::wstring_view code) {
    if (!name.empty()) return std::wstring(name);
    if (folder) {
        const size_t slash = folder->find_last_of(L'\\');
        const std::wstring last = slash == std::wstring::npos ? *folder : folder->substr(slash + 1);
        if (!last.empty()) return last;
    }
    return std::wstring(code);
}

std::optional<std::wstring> FolderOwner(std::wstring_view folder, const std::vector<Installed>& programs) {
    for (const auto& program : programs) {
        for (const auto& own : program.folders) {
            const auto normal = Core::PathUtil::Normalize(own);
            if (!normal || normal->size() <= 3) continue;  // a program "in" a drive root claims nothing
            if (Core::PathUtil::IsSameOrUnder(folder, *normal) || Core::PathUtil::IsUnder(*normal, folder))
                return program.name;
        }
    }
    return std::nullopt;
}

std::wstring MsiUninstallString(const Core::ProductCode::MsiCode& code) { return L"msiexec.exe /X" + code.Code; }

}  // namespace Vantorel::Ui::ForcedForm
