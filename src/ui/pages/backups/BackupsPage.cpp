#include "ui/pages/backups/BackupsPage.h"

#include <windows.h>

#include <utility>

#include "app/Format.h"
#include "app/L.h"
#include "core/backups/BackupStore.h"
#include "core/base/AppLog.h"
#include "core/base/Handles.h"
#include "core/base/PathUtil.h"
#include "core/files/DeletionBatch.h"
#include "core/processes/Processes.h"
#include "ui/controls/LogBoxNode.h"
#include "ui/graphics/AppTheme.h"
#include "ui/hosts/ScrollNode.h"
#include "ui/kit/Kit.h"
#include "ui/pages/ShellActions.h"
#include "ui/pages/PageTable.h"
#include "ui/pages/backups/BackupsModel.h"
#include "ui/pages/backups/LogTail.h"
#include "ui/runtime/Worker.h"

namespace Vantorel::Ui {
namespace {

std::wstring_view HistoryIcon() { return PageSlots()[PageIndex::BackupsAndLog].icon; }

// Why an entry directly inside the backup cannot be deleted now (another program holds it
// open without letting it go), or nothing. Asked first, so that a backup in use is left whole:
// deleting its info.txt but not its registry.reg would leave a backup with no record to check.
std::optional<std::wstring> InUse(const std::wstring& folder) {
    WIN32_FIND_DATAW entry;
    Core::UniqueFindHandle find(::FindFirstFileExW((folder + L"\\*").c_str(), FindExInfoBasic, &entry,
                                                   FindExSearchNameMatch, nullptr, 0));
    if (!find) return std::nullopt;
    do {
        const std::wstring name = entry.cFileName;
        if (name == L"." || name == L"..") continue;
        const std::wstring path = Core::PathUtil::Combine(folder, name);
        Core::UniqueFileHandle probe(::CreateFileW(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                                   OPEN_EXISTING,
                                                   FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
        if (!probe && ::GetLastError() == ERROR_SHARING_VIOLATION)
            return L"The process cannot access the file '" + path + L"' because it is being used by another process.";
    } while (::FindNextFileW(find.get(), &entry));
    return std::nullopt;
}

// The deletion of one backup folder: only a folder directly inside the data folder's backups,
// through the link-safe deletion (a junction or symbolic link inside is removed as a link, a
// path through one is refused). Nothing is taken over, closed or left for a restart: a backup
// that is in use stays whole, and the error says why.
std::shared_ptr<const Core::DeletionBatch> BackupDeletion() {
    Core::DeleteOptions options;
    options.TakeOwnership = false;
    options.ScheduleAtReboot = false;
    options.InsideOwnData = true;
    Core::DeletionBatch::Request request(Core::DeletionRoute::Permanent, options, L"Backup delete");
    request.Kept = [](const std::wstring& normal) -> std::optional<std::wstring> {
        if (BackupsModel::IsBackupFolder(normal, Core::BackupStore::Folder())) return std::nullopt;
        return L"Refused: " + normal + L" is not a backup folder of Vantorel.";
    };
    request.Ready = InUse;
    return std::make_shared<const Core::DeletionBatch>(std::move(request));
}

}  // namespace

std::shared_ptr<BackupsPage> BackupsPage::Make(PageHost& host) {
    std::shared_ptr<BackupsPage> page(new BackupsPage(host));
    page->Build();  // its buttons act on the page through its shared_ptr
    return page;
}

BackupsPage::BackupsPage(PageHost& host) : PageOf(host) {}

void BackupsPage::Build() {
    auto dataFolder = Kit::Btn(L::T(L"Open data folder").c_str(), CommonIcons::Folder, BtnClass::Default,
                               Bound([](BackupsPage& page) { Fire(OpenDataFolder(page.Owner())); }), 34);
    dataFolder->id = L"backups.openDataFolder";
    auto header = Kit::PageHeader(HistoryIcon(), L::T(L"Backups & log"),
                                  L::T(L"Every uninstall saves the registry keys and values it deletes. Restore puts "
                                       L"them back (files are in the Recycle Bin if that option was on)."),
                                  std::move(dataFolder));

    auto rows = Kit::V(0);
    rows->va = Align::Start;
    rows_ = rows.get();
    auto list = std::make_unique<ScrollNode>(std::move(rows));
    list->id = L"backups.list";
    list->accessibleName = L::T(L"Backups & log");

    auto restore = Kit::Btn(L::T(L"Restore registry").c_str(), HistoryIcon(), BtnClass::Accent,
                            Bound([](BackupsPage& page) { Fire(page.RestoreAsync()); }), 34);
    restore->id = L"backups.restore";
    auto open = Kit::Btn(L::T(L"Open").c_str(), CommonIcons::Folder, BtnClass::Default,
                         Bound([](BackupsPage& page) { page.OpenSelected(); }), 34);
    open->id = L"backups.open";
    auto remove = Kit::Btn(L::T(L"Delete backup").c_str(), CommonIcons::Trash, BtnClass::Danger,
                           Bound([](BackupsPage& page) { Fire(page.DeleteAsync()); }), 34);
    remove->id = L"backups.delete";
    auto systemRestore = Kit::Btn(
        L::T(L"System Restore...").c_str(), CommonIcons::WindowsLogo, BtnClass::Default,
        Bound([](BackupsPage& page) {
            Fire(OpenThroughShell(page.Owner(), Core::PathUtil::Combine(Core::PathUtil::System32(), L"rstrui.exe"),
                                  L::T(L"System Restore...")));
        }),
        34);
    systemRestore->id = L"backups.systemRestore";
    bar_.DisableWhileBusy(restore.get(), remove.get());
    auto actions = Kit::Cols(L"Auto,*", Kit::H(8, std::move(restore), std::move(open), std::move(remove),
                                               std::move(systemRestore)),
                             bar_.Row());
    actions->margin = Thick(0, 10, 0, 0);

    auto log = std::make_unique<LogBoxNode>(TextStyle{11.5f, 400, true}, false, false, LogTail::MaxLines);
    log->id = L"backups.log";
    log->background = Key::Surface;
    log->newestFirst = true;
    log->margin = Thick(0, 8, 0, 0);
    log_ = log.get();
    auto logCard = Kit::Card(Kit::Rows(L"Auto,*", Kit::Text(L::T(L"Activity log (this month)"), 13, 600, Key::Text,
                                                            false),
                                       std::move(log)),
                             12);
    logCard->margin = Thick(0, 12, 0, 0);

    SetView(Kit::Rows(L"Auto,*,Auto,*", std::move(header), Kit::Card(std::move(list), 4), std::move(actions),
                      std::move(logCard)));
}

void BackupsPage::OnShown() { Fire(RefreshAsync()); }

BackupsPage::Snapshot BackupsPage::Read() {
    Snapshot read;
    read.backups = Core::BackupStore::List();
    for (const Core::BackupInfo& backup : read.backups)
        if (backup.HasRegistry)
            if (auto why = Core::BackupStore::CheckTrusted(backup.Folder)) read.untrusted.emplace(backup.Folder, *why);
    read.log = LogTail::ReadFile(Core::AppLog::CurrentFile());
    return read;
}

Task<> BackupsPage::RefreshAsync() {
    const auto page = Hold();
    const int generation = ++generation_;
    ++refreshing_;
    Snapshot read = co_await Worker([] { return Read(); });
    --refreshing_;
    if (!page || generation != generation_) co_return;  // a newer refresh shows its own
    const std::wstring selected = Selected() ? Selected()->Folder : std::wstring();
    backups_ = std::move(read.backups);
    untrusted_ = std::move(read.untrusted);
    selected_ = -1;
    for (size_t i = 0; i < backups_.size(); ++i)
        if (backups_[i].Folder == selected) selected_ = static_cast<int>(i);
    ShowRows();
    if (read.log) log_->SetText(*read.log);
}

void BackupsPage::ShowRows() {
    rows_->ClearChildren();
    for (int i = 0; i < static_cast<int>(backups_.size()); ++i) rows_->Add(RowNode(i));
    rows_->InvalidateLayout();
}

NodePtr BackupsPage::RowNode(int index) {
    const Core::BackupInfo& backup = backups_[static_cast<size_t>(index)];
    std::optional<std::wstring> refusal;
    if (auto failed = failed_.find(backup.Folder); failed != failed_.end()) refusal = failed->second;
    else if (auto untrusted = untrusted_.find(backup.Folder); untrusted != untrusted_.end()) refusal = untrusted->second;
    const BackupsModel::Row row = BackupsModel::RowOf(backup, refusal);

    auto icon = std::make_unique<IconNode>(std::wstring(HistoryIcon()), 18.0f, Ink::V(AppTheme::Accent));
    icon->va = Align::Center;
    auto title = Kit::Text(row.title, 13.5, 600, Key::Text, false);
    title->id = L"backups.title" + std::to_wstring(index);
    auto details = Kit::Text(row.details, 11.5, 400, Key::SubText, false);
    details->id = L"backups.details" + std::to_wstring(index);
    auto words = Kit::V(1, std::move(title), std::move(details));
    if (!row.problem.empty()) {
        auto problem = Kit::Text(row.problem, 11.5, 400, Key::SubText, true);
        problem->SetInk(Ink::V(Colors::Danger));
        problem->id = L"backups.problem" + std::to_wstring(index);
        words->Add(std::move(problem));
    }
    words->margin = Thick(12, 0, 8, 0);
    words->va = Align::Center;
    std::unique_ptr<BoxNode> badge;
    if (row.registryBadge) {
        badge = Kit::Badge(L::T(L"REGISTRY"), AppTheme::Violet);
        badge->id = L"backups.badge" + std::to_wstring(index);
    }
    auto box = std::make_unique<BoxNode>();
    box->id = L"backups.row" + std::to_wstring(index);
    box->minH = 44;
    box->radius = 8;
    box->padding = Thick(10, 4, 10, 4);
    box->hoverFill = Ink::K(Key::SurfaceHover);
    if (index == selected_) box->fill = Ink::K(Key::SurfaceSelected);
    box->tooltip = row.title;
    box->onClick = Bound([index](BackupsPage& page) { page.Select(index); });
    box->Add(Kit::Cols(L"Auto,*,Auto", std::move(icon), std::move(words), std::move(badge)));
    return box;
}

void BackupsPage::Select(int index) {
    if (index < 0 || index >= static_cast<int>(backups_.size())) return;
    auto* before = selected_ >= 0 ? dynamic_cast<BoxNode*>(rows_->Find(L"backups.row" + std::to_wstring(selected_)))
                                  : nullptr;
    if (before) before->fill = Ink::None();
    selected_ = index;
    if (auto* now = dynamic_cast<BoxNode*>(rows_->Find(L"backups.row" + std::to_wstring(index))))
        now->fill = Ink::K(Key::SurfaceSelected);
    rows_->InvalidateLayout();
}

const Core::BackupInfo* BackupsPage::Selected() const {
    return selected_ >= 0 && selected_ < static_cast<int>(backups_.size()) ? &backups_[static_cast<size_t>(selected_)]
                                                                          : nullptr;
}

void BackupsPage::OpenSelected() {
    if (const Core::BackupInfo* backup = Selected()) Core::Processes::ShowInExplorer(backup->Folder);
}

Task<> BackupsPage::RestoreAsync() {
    const auto page = Hold();
    if (bar_.Busy() || !Selected()) co_return;
    const Core::BackupInfo backup = *Selected();
    if (!backup.HasRegistry) {
        co_await Kit::Info(Owner(), L::T(L"Restore registry"), L::T(L"This backup has no registry data."));
        co_return;
    }
    const bool confirmed =
        co_await Kit::Confirm(Owner(), L::T(L"Restore registry"),
                              Format(L::T(L"Put back the registry keys and values removed by \"{0}\"?"), backup.Title),
                              L::T(L"Restore"), false);
    if (!confirmed || !page) co_return;
    std::optional<std::wstring> error;
    const OperationEnd end = co_await bar_.Run(L::T(L"Restoring..."), AttachedWatch(), StopToken(),
                                               [&](std::stop_token, OperationProgress&) {
                                                   error = Core::BackupStore::Restore(backup);
                                               });
    if (end != OperationEnd::Finished || !page) co_return;
    // The restore has ended: the bar says nothing more, and the log shows the restore's own
    // lines before the dialog tells how it went.
    bar_.SetText(L"");
    if (error) failed_[backup.Folder] = *error;
    else failed_.erase(backup.Folder);
    co_await RefreshAsync();
    if (!page) co_return;
    if (error) {
        co_await Kit::Error(Owner(), L::T(L"Restore failed"), *error);
        co_return;
    }
    co_await Kit::Info(Owner(), L::T(L"Restore registry"), L::T(L"Registry restored."));
}

Task<> BackupsPage::DeleteAsync() {
    const auto page = Hold();
    if (bar_.Busy() || !Selected()) co_return;
    const Core::BackupInfo backup = *Selected();
    flow_.question = [title = backup.Title](const DeletionModel::Screened&) {
        return std::optional<DeletionModel::Question>({L::T(L"Delete backup"), title, L::T(L"Delete")});
    };
    flow_.allRefused = [](const DeletionModel::Screened& screened) {
        return std::optional<DeletionModel::Question>({L::T(L"Delete backup"), screened.refused.front().second, {}});
    };
    std::vector<std::wstring> folders(1, backup.Folder);
    const auto run = co_await flow_.Run(DeletionContext(OwnerLater(), AttachedWatch(), StopToken()), BackupDeletion(),
                                        std::move(folders));
    if (!page) co_return;
    if (run && run->outcomes.front().End == Core::DeletionEnd::Failed) {
        const std::wstring reason = DeletionModel::Reason(run->outcomes.front());
        co_await flow_.Conclude(DeletionContext(OwnerLater(), AttachedWatch(), StopToken()), L::T(L"Delete backup"),
                                reason, false);
        if (!page) co_return;
    }
    co_await RefreshAsync();
}

}  // namespace Vantorel::Ui
