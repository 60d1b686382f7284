#include "ui/pages/forced/ForcedPage.h"

#include <algorithm>
#include <utility>

#include "app/AppState.h"
#include "app/Format.h"
#include "app/L.h"
#include "core/base/PathUtil.h"
#include "core/files/FileVersion.h"
#include "core/base/LocalFile.h"
#include "core/safety/Safety.h"
#include "core/shell/LnkReader.h"
#include "core/support/Text.h"
#include "core/uninstall/Bundleware.h"
#include "core/uninstall/ProgramInventory.h"
#include "core/uninstall/ScanTarget.h"
#include "ui/controls/ButtonNode.h"
#include "ui/controls/CheckNode.h"
#include "ui/controls/ComboNode.h"
#include "ui/controls/EditNode.h"
#include "ui/graphics/CommonIcons.h"
#include "ui/hosts/ScrollNode.h"
#include "ui/kit/Kit.h"
#include "ui/kit/Pickers.h"
#include "ui/layout/Visuals.h"
#include "ui/pages/PageTable.h"
#include "ui/pages/forced/ForcedForm.h"
#include "ui/pages/UninstallerChecks.h"
#include "ui/pages/wizard/UninstallWizard.h"
#include "ui/runtime/Worker.h"

namespace Vantorel::Ui {
namespace {

std::unique_ptr<TextNode> Label(const wchar_t* text) {
    auto label = Kit::Text(L::T(text), 12.5, 600, Key::Text, false);
    label->margin = {0, 4, 0, -4};
    return label;
}

std::unique_ptr<EditNode> Box(const wchar_t* placeholder, const wchar_t* id) {
    auto box = std::make_unique<EditNode>(L::T(placeholder));
    box->height = 34;
    box->id = id;
    return box;
}

std::wstring Trimmed(const EditNode& box) { return std::wstring(Core::Text::Trim(box.Text())); }

bool IsFolder(const std::wstring& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool IsFile(const std::wstring& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

void AddFolder(Core::ScanTarget& target, const std::wstring& folder) {
    const bool held = std::any_of(target.InstallDirs.begin(), target.InstallDirs.end(),
                                  [&](const std::wstring& dir) { return Core::Text::IEquals(dir, folder); });
    if (!held) target.InstallDirs.push_back(folder);
}

}  // namespace

std::shared_ptr<ForcedPage> ForcedPage::Make(PageHost& host) {
    return std::shared_ptr<ForcedPage>(new ForcedPage(host));
}

ForcedPage::ForcedPage(PageHost& host) : PageOf(host) {
    auto header = Kit::PageHeader(PageSlots()[PageIndex::ForcedUninstall].icon, L::T(L"Forced uninstall"),
                                  L::T(L"For programs that are not in the list, half removed, or whose uninstaller is "
                                       L"broken. Describe the program and scan for its traces."),
                                  nullptr);

    auto picker = std::make_unique<ComboNode>();
    picker->height = 34;
    picker->id = L"forced.picker";
    picker->accessibleName = L::T(L"Installed program");
    picker->onChanged = Bound([](ForcedPage& page, int) { page.OnPick(); });
    picker_ = picker.get();
    auto name = Box(L"Program name, e.g. \"Foxit Reader\"", L"forced.name");
    name_ = name.get();
    auto publisher = Box(L"Publisher (optional), e.g. \"Foxit Software\"", L"forced.publisher");
    publisher_ = publisher.get();
    auto msi = Box(L"MSI Product Code (optional) \u2014 {GUID} or 32-char packed ID", L"forced.msi");
    msi->onChanged = Bound([](ForcedPage& page, const std::wstring&) { page.OnMsiCodeChanged(); });
    msi_ = msi.get();
    auto hint = Kit::Text(L"", 11.5, 400, Key::SubText, true);
    hint->id = L"forced.msiHint";
    hint->SetVisible(false);
    hint_ = hint.get();
    auto runUninstaller = std::make_unique<CheckNode>(L::T(L"Run the program's uninstaller first when it still works"));
    runUninstaller->id = L"forced.runUninstaller";
    runUninstaller->SetEnabled(false);
    runUninstaller_ = runUninstaller.get();
    auto note = Kit::Text(L::T(L"The scan only proposes items whose name or path matches; everything registry-related "
                               L"is backed up and you review the list before anything is deleted."),
                          12, 400, Key::SubText, true);
    auto scan = Kit::Btn(L::T(L"Scan for leftovers").c_str(), CommonIcons::Magnifier, BtnClass::Accent,
                         Bound([](ForcedPage& page) { Fire(page.ScanAsync()); }), 38);
    scan->ha = Align::Start;
    scan->id = L"forced.scan";
    scanning_.DisableWhileBusy(scan.get());
    auto status = Kit::Text(L"", 12, 400, Key::SubText, true);
    status->id = L"forced.status";
    status->SetVisible(false);
    status_ = status.get();

    auto form = Kit::V(10, Label(L"Installed program"), std::move(picker), Label(L"Name"), std::move(name),
                       Label(L"Publisher"), std::move(publisher), Label(L"MSI Product Code"), std::move(msi),
                       std::move(hint), Label(L"Install folder"), BuildFolderRow(), std::move(runUninstaller),
                       std::move(note), std::move(scan), std::move(status));
    auto card = Kit::Card(std::move(form), 20);
    card->maxW = 820;
    card->ha = Align::Start;
    SetView(Kit::Rows(L"Auto,*", std::move(header), std::make_unique<ScrollNode>(std::move(card))));
    KeepUntilDetached(AppState::OnProgramsChanged(Bound([](ForcedPage& page) { page.FillPick(); })));
    FillPick();  // nothing is picked yet: no lookup starts
}

NodePtr ForcedPage::BuildFolderRow() {
    auto folder = Box(L"Install folder (optional) \u2014 or drop a folder / .exe here", L"forced.folder");
    folder_ = folder.get();
    auto browseFolder = Kit::Btn(L::T(L"Folder...").c_str(), CommonIcons::Folder, BtnClass::Default,
                                 Bound([](ForcedPage& page) { Fire(page.BrowseFolderAsync()); }), 34);
    browseFolder->margin = {8, 0, 0, 0};
    browseFolder->id = L"forced.browseFolder";
    browseFolder->accessibleName = L::T(L"Choose the install folder...");
    auto browseExe = Kit::Btn(L::T(L"Program file...").c_str(), CommonIcons::Program, BtnClass::Default,
                              Bound([](ForcedPage& page) { Fire(page.BrowseExeAsync()); }), 34);
    browseExe->margin = {8, 0, 0, 0};
    browseExe->id = L"forced.browseExe";
    browseExe->accessibleName = L::T(L"Choose the program file...");
    return Kit::Cols(L"*,Auto,Auto", std::move(folder), std::move(browseFolder), std::move(browseExe));
}

// ---- the picker and the code box ----

void ForcedPage::FillPick() {
    const EntryPtr remembered = picked_;
    const AppState::Snapshot programs = AppState::Programs();
    picks_.assign(programs->begin(), programs->end());
    std::vector<std::wstring> items{L::T(L"Pick an installed program (optional)")};
    int selected = 0;
    for (size_t i = 0; i < picks_.size(); ++i) {
        items.push_back(Core::Text::Shown(picks_[i]->DisplayName));
        if (remembered && picks_[i] == remembered) selected = static_cast<int>(i) + 1;
    }
    picker_->SetItems(std::move(items), selected);
    // A pick lost to a reload is a change of selection like the user's.
    if (remembered && selected == 0) OnPick();
}

void ForcedPage::OnPick() {
    const int index = picker_->Selected();
    picked_ = index > 0 && static_cast<size_t>(index) <= picks_.size() ? picks_[static_cast<size_t>(index) - 1] : nullptr;
    if (!picked_) {
        msi_->SetText({});
        hint_->SetVisible(false);
        UpdateRunUninstallerState();
        return;
    }
    name_->SetText(picked_->DisplayName);
    publisher_->SetText(picked_->Publisher);
    msi_->SetText(picked_->IsMsi ? picked_->ProductCode : std::wstring());
    folder_->SetText({});  // the program's folder, once a worker found it
    runUninstaller_->SetChecked(false);  // every pick starts with the box off
    Fire(LookUpAsync(true));
}

void ForcedPage::OnMsiCodeChanged() { Fire(LookUpAsync(false)); }

namespace {
// What a lookup for the pick and the code box found.
struct Found {
    std::optional<std::wstring> pickedFolder;  // the picked program's first install folder (or empty)
    std::optional<bool> pickedMissing;         // its uninstaller, when it was looked for
    ForcedForm::Known known;                   // the code's program
    std::wstring name, publisher, folder;      // for the blank boxes
};
}  // namespace

Task<> ForcedPage::LookUpAsync(bool pickedFolder) {
    const auto page = Hold();
    const uint64_t generation = ++lookupGeneration_;
    const std::wstring text = Trimmed(*msi_);
    const auto code = Core::ProductCode::Parse(text);
    const EntryPtr picked = picked_;
    const bool askMissing = picked && !UninstallerChecks::Known(*picked);
    const AppState::Snapshot programs = AppState::Programs();
    // Meanwhile the hint and the run-uninstaller box say that they wait.
    hint_->SetText(code ? L::T(L"Looking up the product code...") : ForcedForm::CodeHint(text, {}));
    hint_->SetVisible(!text.empty());
    UpdateRunUninstallerState();
    if (!code && !askMissing && !(picked && pickedFolder)) co_return;
    BeginLookup(L::T(L"Looking for the install folder..."));
    const std::function<void()> hook = LookupHook;
    Found found;
    try {
        co_await Worker([&] {
            if (hook) hook();
            if (picked && pickedFolder) {
                const auto dirs = Core::ProgramInventory::InstallDirs(*picked);
                found.pickedFolder = dirs.empty() ? std::wstring() : dirs.front();
            }
            if (askMissing) found.pickedMissing = UninstallerChecks::Probe(*picked);
            if (!code) return;
            const auto match = std::find_if(programs->begin(), programs->end(), [&](const EntryPtr& entry) {
                return entry->IsMsi && Core::Text::IEquals(entry->ProductCode, code->Code);
            });
            if (match != programs->end()) {
                const auto dirs = Core::ProgramInventory::InstallDirs(**match);
                found = {found.pickedFolder, found.pickedMissing, {(*match)->DisplayName, true}, (*match)->DisplayName,
                         (*match)->Publisher, dirs.empty() ? std::wstring() : dirs.front()};
                return;
            }
            const auto metadata = Core::ProgramInventory::LookupMsiMetadata(code->Code);
            if (!metadata.Name || Core::Text::IsBlank(*metadata.Name)) return;
            found.known = {*metadata.Name, false};
            found.name = *metadata.Name;
            found.publisher = metadata.Publisher.value_or(L"");
            if (metadata.InstallLocation && !Core::Text::IsBlank(*metadata.InstallLocation))
                found.folder = *metadata.InstallLocation;
        });
    } catch (...) {
        // A lookup that failed finds nothing; the form stays as the user left it.
    }
    EndLookup();
    if (!page) co_return;
    if (picked && found.pickedMissing) UninstallerChecks::Remember(picked, *found.pickedMissing);
    if (generation != lookupGeneration_) {
        UpdateRunUninstallerState();  // a newer lookup shows the rest
        co_return;
    }
    if (found.pickedFolder) FillBlank(*folder_, *found.pickedFolder);
    FillBlank(*name_, found.name);
    FillBlank(*publisher_, found.publisher);
    FillBlank(*folder_, found.folder);
    hint_->SetText(ForcedForm::CodeHint(text, found.known));
    hint_->SetVisible(!text.empty());
    UpdateRunUninstallerState();
}

void ForcedPage::UpdateRunUninstallerState() {
    // The picked program's uninstaller counts once a worker found it.
    const bool enabled = Core::ProductCode::Parse(Trimmed(*msi_)).has_value() ||
                         (picked_ && UninstallerChecks::Known(*picked_) == false);
    runUninstaller_->SetEnabled(enabled);
    if (!enabled) runUninstaller_->SetChecked(false);
}

void ForcedPage::BeginLookup(const std::wstring& text) {
    ++lookups_;
    status_->SetText(text);
    status_->SetVisible(true);
}

void ForcedPage::EndLookup() {
    if (--lookups_ == 0) status_->SetVisible(false);
}

void ForcedPage::FillBlank(EditNode& box, std::wstring_view value) {
    std::wstring text = box.Text();
    ForcedForm::FillBlank(text, Core::Text::Shown(value));
    if (text != box.Text()) box.SetText(std::move(text));
}

// ---- paths ----

Task<> ForcedPage::UsePathAsync(std::wstring path) {
    const auto page = Hold();
    BeginLookup(L::T(L"Looking for the file..."));
    const std::function<void()> hook = LookupHook;
    bool file = false;
    Core::FileVersion version;
    try {
        co_await Worker([&] {
            if (hook) hook();
            file = IsFile(path);
            if (file) version = Core::FileVersion::Read(path);
        });
    } catch (...) {
        // A version that cannot be read leaves the name and publisher boxes alone.
    }
    EndLookup();
    if (!page) co_return;
    if (file) {
        const std::wstring product(Core::Text::Trim(version.ProductName));
        std::wstring stem = path.substr(path.find_last_of(L"\\/") + 1);
        if (const size_t dot = stem.rfind(L'.'); dot != std::wstring::npos && dot > 0) stem.resize(dot);
        FillBlank(*name_, product.empty() ? stem : product);
        FillBlank(*publisher_, version.CompanyName);
        path = path.substr(0, path.find_last_of(L"\\/"));
    }
    folder_->SetText(path);
    FillBlank(*name_, path.substr(path.find_last_of(L"\\/") + 1));
}

void ForcedPage::OnFilesDropped(std::vector<std::wstring> paths) {
    for (auto& path : paths) {
        if (!Core::LocalFile::IsLocal(path)) continue;
        Fire(UsePathAsync(std::move(path)));
        return;
    }
}

Task<> ForcedPage::BrowseFolderAsync() {
    const auto page = Hold();
    const std::optional<std::wstring> folder = co_await Kit::PickFolder(Owner(), L::T(L"Install folder"), {});
    if (!page || !folder || !Core::LocalFile::IsLocal(*folder)) co_return;
    co_await UsePathAsync(*folder);
}

Task<> ForcedPage::BrowseExeAsync() {
    const auto page = Hold();
    std::vector<Kit::FileFilter> filters;
    filters.emplace_back(L"Programs", L"*.exe;*.dll;*.lnk");
    filters.emplace_back(L::T(L"All files"), L"*.*");
    const std::vector<std::wstring> chosen = co_await Kit::PickFiles(Owner(), L::T(L"Program file"), std::move(filters), false, {});
    if (!page || chosen.empty() || !Core::LocalFile::IsLocal(chosen.front())) co_return;
    std::wstring path = chosen.front();
    if (path.size() > 4 && Core::Text::IEquals(std::wstring_view(path).substr(path.size() - 4), L".lnk")) {
        // The shortcut's target, when one of its paths is a file: read on a worker too.
        BeginLookup(L::T(L"Looking for the file..."));
        const std::function<void()> hook = LookupHook;
        try {
            path = co_await Worker([&] {
                if (hook) hook();
                for (const auto& candidate : Core::LnkReader::Paths(path))
                    if (IsFile(candidate)) return candidate;
                return path;
            });
        } catch (...) {
            // An unreadable shortcut is used as the file it is.
        }
        EndLookup();
        if (!page) co_return;
    }
    co_await UsePathAsync(std::move(path));
}

// ---- the scan ----

ForcedPage::EntryPtr ForcedPage::FindEntry(const std::wstring& name, const std::optional<std::wstring>& code) const {
    if (picked_ && (picked_->DisplayName == name || (code && Core::Text::IEquals(picked_->ProductCode, *code))))
        return picked_;
    if (!code) return nullptr;
    const AppState::Snapshot programs = AppState::Programs();
    const auto match = std::find_if(programs->begin(), programs->end(), [&](const EntryPtr& entry) {
        return entry->IsMsi && Core::Text::IEquals(entry->ProductCode, *code);
    });
    return match == programs->end() ? nullptr : *match;
}

Task<bool> ForcedPage::RefusedAsync(std::wstring name, std::optional<std::wstring> folder, std::wstring codeText,
                                    std::optional<std::wstring> refusal, std::optional<std::wstring> owner) {
    const auto page = Hold();
    const bool codeValid = Core::ProductCode::Parse(codeText).has_value();
    const ForcedForm::Problem problem =
        ForcedForm::Check({name, folder.has_value(), codeText, codeValid, refusal});
    const std::wstring guide = L::T(L"Enter a standard GUID like {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX} or a "
                                    L"32-character packed Windows Installer ID.");
    switch (problem) {
        case ForcedForm::Problem::InvalidCode: co_await Kit::Info(Owner(), L::T(L"Invalid MSI Product Code"), guide); co_return true;
        case ForcedForm::Problem::NothingGiven:
            co_await Kit::Info(Owner(), L::T(L"Forced uninstall"),
                               L::T(L"Enter at least the program name, its folder, or an MSI Product Code."));
            co_return true;
        case ForcedForm::Problem::FolderRefused:
            co_await Kit::Error(Owner(), L::T(L"This folder cannot be used"),
                                L::T(L"It is a Windows or shared folder: ") + *refusal);
            co_return true;
        case ForcedForm::Problem::NameTooShort:
            co_await Kit::Info(Owner(), L::T(L"Forced uninstall"),
                               L::T(L"The name is too short to search safely. Add the install folder."));
            co_return true;
        case ForcedForm::Problem::None: break;
    }
    if (!folder || !page) co_return !page;
    // Another installed program's folder is never scanned as this program's without the user
    // knowing whose it is.
    if (owner) {
        co_await Kit::Error(Owner(), Format(L::T(L"This folder belongs to {0}"), Core::Text::Shown(*owner)),
                            Format(L::T(L"It is the folder of {0}, lies inside it or holds it. Pick that program in "
                                        L"the list, or give this program's own folder."),
                                   Core::Text::Shown(*owner)));
        co_return true;
    }
    co_return false;
}

Task<> ForcedPage::ScanAsync() {
    const auto page = Hold();
    const std::optional<OperationFlow> flow = scanning_.Begin();
    if (!flow) co_return;
    const std::wstring name = Trimmed(*name_);
    const std::wstring publisher = Trimmed(*publisher_);
    const std::wstring codeText = Trimmed(*msi_);
    const ForcedForm::Folder read = ForcedForm::ReadFolder(folder_->Text());
    const std::optional<Core::ProductCode::MsiCode> code = Core::ProductCode::Parse(codeText);
    const std::optional<std::wstring> braced = code ? std::optional<std::wstring>(code->Code) : std::nullopt;
    const EntryPtr entry = FindEntry(name, braced);
    const std::optional<std::wstring> taken = read.refusal ? std::nullopt : read.path;
    const bool runUninstaller = runUninstaller_->Checked();
    const AppState::Snapshot programs = AppState::Programs();

    // The safety guard, the folder tests, the install folders and Windows Installer read the
    // disk and the registry: a worker asks them, and the form says what it waits for.
    std::optional<std::wstring> refusal = read.refusal, owner;
    Core::ScanTarget target;
    BeginLookup(L::T(L"Checking the folder..."));
    const std::function<void()> hook = LookupHook;
    const OperationEnd end = co_await scanning_.Run(std::wstring(), AttachedWatch(), StopToken(),
        [&](std::stop_token, OperationProgress&) {
            if (hook) hook();
            if (!refusal && read.path) refusal = Core::Safety::CheckPath(*read.path, false, false);
            if (taken && !refusal) {
                std::vector<ForcedForm::Installed> others;
                for (const auto& program : *programs) {
                    if (entry && program->IsSameRegistration(*entry)) continue;
                    others.push_back({program->DisplayName, Core::ProgramInventory::InstallDirs(*program)});
                }
                owner = ForcedForm::FolderOwner(*taken, others);
            }
            if (entry) target = Core::ScanTarget::FromEntry(entry);
            else {
                target.Name = ForcedForm::TargetName(name, read.path, codeText);
                target.Publisher = publisher;
            }
            if (!name.empty()) target.Name = name;
            if (!publisher.empty()) target.Publisher = publisher;
            if (code) {
                target.ProductCode = code->Code;
                if (!entry) {
                    const auto found = Core::ProgramInventory::LookupMsiMetadata(code->Code);
                    if (name.empty() && found.Name && !Core::Text::IsBlank(*found.Name)) target.Name = *found.Name;
                    if (Core::Text::IsBlank(target.Publisher) && found.Publisher &&
                        !Core::Text::IsBlank(*found.Publisher))
                        target.Publisher = *found.Publisher;
                    if (found.InstallLocation) {
                        const auto location =
                            Core::PathUtil::Normalize(Core::PathUtil::Expand(*found.InstallLocation, true));
                        if (location && IsFolder(*location) && !Core::Safety::CheckPath(*location, false, false))
                            AddFolder(target, *location);
                    }
                    if (runUninstaller) {
                        auto synthetic = std::make_shared<Core::ProgramEntry>();
                        synthetic->DisplayName = target.Name;
                        synthetic->Publisher = target.Publisher;
                        synthetic->IsMsi = true;
                        synthetic->ProductCode = code->Code;
                        synthetic->UninstallString = ForcedForm::MsiUninstallString(*code);
                        target.Entry = std::move(synthetic);
                    }
                }
            }
            if (read.path && IsFolder(*read.path)) AddFolder(target, *read.path);
            if (!entry) {
                for (const auto& signature : Core::Bundleware::Signatures()) {
                    if (!signature.Matches(target.Name, target.Publisher)) continue;
                    signature.ApplyTo(target);
                    break;
                }
            }
        });
    EndLookup();
    // What the checks threw reaches the window's error handler, as from any handler.
    if (scanning_.Failure()) std::rethrow_exception(scanning_.Failure());
    if (end != OperationEnd::Finished) co_return;
    const bool refused = co_await RefusedAsync(name, taken, codeText, refusal, owner);
    if (!page || refused) co_return;

    const bool scanOnly = !runUninstaller || !target.Entry;
    const std::wstring title = target.Name;
    std::vector<Core::ScanTarget> targets;
    targets.push_back(std::move(target));
    co_await UninstallWizard::RunTargets(Owner(), std::move(targets), title, scanOnly);
    if (!page) co_return;
    co_await AppState::ReloadAsync();
}

}  // namespace Vantorel::Ui
