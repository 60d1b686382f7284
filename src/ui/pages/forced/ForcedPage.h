#pragma once
// Page 3 of the main window, "Forced uninstall": for a program that is missing from the list,
// half removed or whose uninstaller is broken. The user describes it (an installed program
// picked, a name, a publisher, a Windows Installer product code, an install folder typed,
// dropped or taken from a chosen folder, program file or shortcut); the page builds one scan
// target and hands it to the uninstall wizard, for a leftover scan or after the program's own
// uninstaller. The form's rules live in ForcedForm. UI thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/uninstall/ProgramEntry.h"
#include "ui/kit/Operation.h"
#include "ui/pages/Page.h"
#include "ui/runtime/Task.h"

namespace Vantorel::Ui {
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
    // What the form says while a worker looks something up for it.
    [[nodiscard]] TextNode& Status() const { return *status_; }
    [[nodiscard]] bool Busy() const noexcept { return scanning_.Busy(); }
    // A worker looks up a folder, a file, an uninstaller or an Installer record for the form.
    [[nodiscard]] bool LookingUp() const noexcept { return lookups_ > 0; }

    // ---- actions ----
    // Fills the form from a file or folder (a drop, the pickers); the file is read on a worker.
    [[nodiscard]] Task<> UsePathAsync(std::wstring path);
    [[nodiscard]] Task<> BrowseFolderAsync();
    [[nodiscard]] Task<> BrowseExeAsync();
    [[nodiscard]] Task<> ScanAsync();

    // Runs on the worker before each of the page's lookups (the safety guard, folder and file
    // tests, install folders, uninstallers, Windows Installer records): none of them ever
    // runs on the UI thread. Tests hold it where Wine cannot make a share stop answering.
    static inline std::function<void()> LookupHook;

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
    // Looks up, on a worker, what the pick and the code box tell about the program (the picked
    // program's install folder when `pickedFolder`, its uninstaller, the code's program); the
    // newest lookup wins and fills the blank boxes, the hint and the run-uninstaller box.
    [[nodiscard]] Task<> LookUpAsync(bool pickedFolder);
    void UpdateRunUninstallerState();
    // The status line says `text` while a lookup runs, and goes when none runs.
    void BeginLookup(const std::wstring& text);
    void EndLookup();
    // Fills a box when it is blank (what the user typed stays).
    static void FillBlank(EditNode& box, std::wstring_view value);
    // Tells the user why the form cannot scan; false when it can. `owner`: the installed
    // program whose folder the folder is.
    [[nodiscard]] Task<bool> RefusedAsync(std::wstring name, std::optional<std::wstring> folder, std::wstring codeText,
                                          std::optional<std::wstring> refusal, std::optional<std::wstring> owner);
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
    TextNode* status_ = nullptr;
    // The scan, from the form's checks to the wizard's end: its button stays disabled. The
    // form's own lines say what it does, so no bar shows it.
    Operation scanning_;
    int lookups_ = 0;                 // running
    uint64_t lookupGeneration_ = 0;   // of the newest pick-and-code lookup
};

}  // namespace Vantorel::Ui
