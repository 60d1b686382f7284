#pragma once
// Page 3 of the main window, "Forced uninstall": for a program that is missing from the list,
// half removed or whose uninstaller is broken. The user describes it (an installed program
// picked, a name, a publisher, a Windows Installer product code, an install folder typed,
// dropped or taken from a chosen folder, program file or shortcut); the page builds one scan
// target and hands it to the uninstall wizard, for a leftover scan or after the program's own
// uninstaller. The form's rules live in ForcedForm. UI thread only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/uninstall/ProgramEntry.h"
#include "ui/pages/Page.h"
#include "ui/runtime/Task.h"

namespace Vantorel::Ui {
class ButtonNode;
class CheckNode;
class ComboNode;
class EditNode;
class TextNode;

class ForcedPage final : public PageOf<ForcedPage> {
public:
    [[nodiscard]] static std::shared_ptr<ForcedPage> Make(PageHost& host);

    // ---- the form (tests fill it as the user does) ----
    [[nodiscard]] ComboNode& Picker() const { return *picker_; }
    [[nodiscard]] EditNode& NameBox() const { return *name_; }
    [[nodiscard]] EditNode& PublisherBox() const { return *publisher_; }
    [[nodiscard]] EditNode& MsiBox() const { return *msi_; }
    [[nodiscard]] TextNode& MsiHint() const { return *hint_; }
    [[nodiscard]] EditNode& FolderBox() const { return *folder_; }
    [[nodiscard]] CheckNode& RunUninstallerBox() const { return *runUninstaller_; }
    [[nodiscard]] bool Busy() const noexcept { return busy_; }

    // ---- actions ----
    void UsePath(std::wstring path);
    [[nodiscard]] Task<> BrowseFolderAsync();
    [[nodiscard]] Task<> BrowseExeAsync();
    [[nodiscard]] Task<> ScanAsync();

private:
    using EntryPtr = std::shared_ptr<Core::ProgramEntry>;

    explicit ForcedPage(PageHost& host);
    void OnShown() override { FillPick(); }
    [[nodiscard]] bool WantsDroppedFiles() const override { return true; }
    void OnFilesDropped(std::vector<std::wstring> paths) override;
    [[nodiscard]] NodePtr BuildFolderRow();

    void FillPick();
    void OnPick();
    void OnMsiCodeChanged();
    void UpdateRunUninstallerState();
    // Fills a box when it is blank (what the user typed stays).
    static void FillBlank(EditNode& box, std::wstring_view value);
    // Tells the user why the form cannot scan; false when it can.
    [[nodiscard]] Task<bool> RefusedAsync(std::wstring name, std::optional<std::wstring> folder, std::wstring codeText,
                                          std::optional<std::wstring> refusal, EntryPtr entry);
    [[nodiscard]] EntryPtr FindEntry(const std::wstring& name, const std::optional<std::wstring>& code) const;

    std::vector<EntryPtr> picks_;  // the picker's programs, after its first "none" item
    EntryPtr picked_;
    ComboNode* picker_ = nullptr;
    EditNode* name_ = nullptr;
    EditNode* publisher_ = nullptr;
    EditNode* msi_ = nullptr;
    TextNode* hint_ = nullptr;
    EditNode* folder_ = nullptr;
    CheckNode* runUninstaller_ = nullptr;
    ButtonNode* scan_ = nullptr;
    ButtonNode* browseFolder_ = nullptr;
    ButtonNode* browseExe_ = nullptr;
    bool busy_ = false;
};

}  // namespace Vantorel::Ui
