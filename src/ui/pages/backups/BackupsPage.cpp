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
#include "ui/graphics/TextMeasure.h"
#include "ui/kit/Kit.h"
#include "ui/lists/ListBinding.h"
#include "ui/lists/RowBadges.h"
#include "ui/pages/ShellActions.h"
#include "ui/pages/PageTable.h"
#include "ui/pages/backups/LogTail.h"
#include "ui/runtime/Worker.h"

namespace Vantorel::Ui {
namespace {

constexpr float RowHeight = 44, SidePadding = 10, IconSize = 18, TitleHeight = 19, LineHeight = 16;
constexpr TextStyle TitleStyle{13.5f, 600, false};
constexpr TextStyle LineStyle{11.5f, 400, false};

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
    return std::shared_ptr<BackupsPage>(new BackupsPage(host));
}

BackupsPage::BackupsPage(PageHost& host) : PageOf(host) {
    auto dataFolder = Kit::Btn(L::T(L"Open data folder").c_str(), CommonIcons::Folder, BtnClass::Default,
                               Bound([](BackupsPage& page) { Fire(OpenDataFolder(page.Owner())); }), 34);
    dataFolder->id = L"backups.openDataFolder";
    auto header = Kit::PageHeader(HistoryIcon(), L::T(L"Backups & log"),
                                  L::T(L"Every uninstall saves the registry keys and values it deletes. Restore puts "
                                       L"them back (files are in the Recycle Bin if that option was on)."),
                                  std::move(dataFolder));

    auto restore = Kit::Btn(L::T(L"Restore registry").c_str(), HistoryIcon(), BtnClass::Accent,
                            Bound([](BackupsPage& page) { Fire(page.RestoreAsync()); }), 34);
    restore->id = L"backups.restore";
    auto open = Kit::Btn(L::T(L"Open").c_str(), CommonIcons::Folder, BtnClass::Default,
                         Bound([](BackupsPage& page) { page.OpenSelected(); }), 34);
    open->id = L"backups.open";
    open->accessibleName = L::T(L"Open backup folder");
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
    log->accessibleName = L::T(L"Activity log (this month)");
    log->margin = Thick(0, 8, 0, 0);
    log_ = log.get();
    auto logCard = Kit::Card(Kit::Rows(L"Auto,*", Kit::Text(L::T(L"Activity log (this month)"), 13, 600, Key::Text,
                                                            false),
                                       std::move(log)),
                             12);
    logCard->margin = Thick(0, 12, 0, 0);

    SetView(Kit::Rows(L"Auto,*,Auto,*", std::move(header), Kit::Card(BuildList(), 4), std::move(actions),
                      std::move(logCard)));
}

NodePtr BackupsPage::BuildList() {
    auto list = std::make_unique<VirtualListNode>();
    list->rowHeight = RowHeight;
    list->singleSelection = true;
    list->id = L"backups.list";
    list->accessibleName = L::T(L"Registry backups");
    ListBinding::Bind(*list, {
        .shown = [this]() -> const std::vector<size_t>& { return shown_; },
        .paint = [this](Painter& p, size_t index, RowState state, const RectF& rect) { PaintRow(p, index, state, rect); },
        .name = [this](size_t index) { return rows_[index].title; },
        .spoken = [this](size_t index) { return BackupsModel::SpokenText(rows_[index]); },
        .tip = [this](size_t index) { return rows_[index].problem.empty() ? rows_[index].title : rows_[index].problem; },
    });
    list_ = list.get();
    return list;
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
    ShowRows(selected);
    if (read.log) log_->SetText(*read.log);
}

void BackupsPage::ShowRows(const std::wstring& folder) {
    rows_.clear();
    shown_.clear();
    int select = -1;
    for (size_t i = 0; i < backups_.size(); ++i) {
        const Core::BackupInfo& backup = backups_[i];
        std::optional<std::wstring> refusal;
        if (auto failed = failed_.find(backup.Folder); failed != failed_.end()) refusal = failed->second;
        else if (auto untrusted = untrusted_.find(backup.Folder); untrusted != untrusted_.end()) refusal = untrusted->second;
        rows_.push_back(BackupsModel::RowOf(backup, refusal));
        shown_.push_back(i);
        if (!folder.empty() && backup.Folder == folder) select = static_cast<int>(i);
    }
    list_->SetSelection({});
    list_->SetCount(static_cast<int>(shown_.size()));
    if (select >= 0) Select(select);
    list_->RedrawRows(0, list_->Count() - 1);
}

void BackupsPage::PaintRow(Painter& p, size_t index, RowState state, const RectF& rect) const {
    const BackupsModel::Row& row = rows_[index];
    const Rgba under = VirtualListNode::RowBackground(p.Colors(), list_->background, state);
    GdiTextMeasurer measurer(p.Scale());
    p.Icon(HistoryIcon(), {rect.x + SidePadding, rect.y + (rect.h - IconSize) / 2, IconSize, IconSize}, AppTheme::Accent);
    float right = rect.Right() - SidePadding;
    if (row.registryBadge) {
        const std::vector<RowBadge> badges{{L::T(L"REGISTRY"), AppTheme::Violet}};
        const float width = RowBadges::Width(measurer, badges);
        RowBadges::Paint(p, measurer, badges, right - width, rect.y + (rect.h - RowBadges::Height) / 2, right, under);
        right -= width + 8;
    }
    const float x = rect.x + SidePadding + IconSize + 12;
    const float w = std::max(0.0f, right - x);
    const float y = rect.y + (rect.h - TitleHeight - LineHeight) / 2;
    p.Text(row.title, {x, y, w, TitleHeight}, TitleStyle, p.Colors().Text, under);
    p.Text(row.details, {x, y + TitleHeight, w, LineHeight}, LineStyle, p.Colors().SubText, under);
    // Why it cannot be restored follows on the same line (whole in the row's tooltip).
    if (row.problem.empty()) return;
    const float after = x + measurer.Measure(row.details, LineStyle, Infinity, false).w + 12;
    p.Text(row.problem, {after, y + TitleHeight, std::max(0.0f, x + w - after), LineHeight}, LineStyle, Colors::Danger, under);
}

void BackupsPage::Select(int index) {
    if (index < 0 || index >= list_->Count()) return;
    list_->SetSelection({index}, index);
    list_->EnsureVisible(index);
}

const Core::BackupInfo* BackupsPage::Selected() const {
    const std::vector<int> rows = list_->Selected();
    const auto item = rows.empty() ? std::nullopt : ListBinding::ItemAt(shown_, rows.front());
    return item && *item < backups_.size() ? &backups_[*item] : nullptr;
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
