#include "ui/tools/stubborn/StubbornPage.h"

#include <algorithm>
#include <stdexcept>

#include "app/L.h"
#include "core/base/PathUtil.h"
#include "core/files/Unlocker.h"
#include "core/support/Cancel.h"
#include "core/support/ExceptionText.h"
#include "core/support/Text.h"
#include "ui/controls/CheckNode.h"
#include "ui/controls/EditNode.h"
#include "ui/controls/LogBoxNode.h"
#include "ui/hosts/TabStripNode.h"
#include "ui/graphics/CommonIcons.h"
#include "ui/graphics/Palette.h"
#include "ui/hosts/DeckNode.h"
#include "ui/hosts/ScrollNode.h"
#include "ui/kit/Kit.h"
#include "ui/kit/Pickers.h"
#include "ui/lists/ListBinding.h"
#include "ui/runtime/Worker.h"
#include "ui/windows/Window.h"

namespace Vantorel::Ui {
namespace {

constexpr TextStyle PathFont{12.5, 400, false};
constexpr TextStyle StatusFont{11.5, 400, false};

std::unique_ptr<CheckNode> Option(const wchar_t* key, bool ticked, const wchar_t* id) {
    auto box = std::make_unique<CheckNode>(L::T(key));
    box->SetChecked(ticked);
    box->id = id;
    return box;
}

}  // namespace

std::shared_ptr<StubbornPage> StubbornPage::Make(PageHost& host, StubbornEngine engine) {
    return std::shared_ptr<StubbornPage>(new StubbornPage(host, std::move(engine)));
}

StubbornPage::StubbornPage(PageHost& host, StubbornEngine engine) : PageOf(host), engine_(std::move(engine)) {
    auto header = Kit::PageHeader(CommonIcons::Padlock, L::T(L"Stubborn files"),
                                  L::T(L"Scan a file or folder to find deletion problems, then choose how to remove it."),
                                  nullptr);
    auto left = BuildLeft();
    auto right = BuildRight();
    right->margin = Thick(12, 0, 0, 0);
    auto bottom = BuildBottom();
    // Entering and leaving the busy state rebuilds the lockers' Close buttons, usable only while idle.
    bar_.Op().DisableWhileBusy([this](bool) { ShowDiagnosis(); });
    bottom->margin = Thick(0, 12, 0, 0);
    auto root = Kit::Rows(L"Auto,*,Auto", std::move(header), Kit::Cols(L"1.2*,*", std::move(left), std::move(right)),
                          std::move(bottom));
    root->accessibleName = L::T(L"Stubborn files");
    SetView(std::move(root));
    // Closing the main window cancels a running scan.
    KeepUntilDetached(host.PageWindow().Closed.Subscribe([this] { bar_.Stop(); }));
    Fill();
    ShowDiagnosis();
}

NodePtr StubbornPage::BuildLeft() {
    auto pathBox = std::make_unique<EditNode>(L::T(L"Paste an absolute file or folder path..."));
    pathBox->minW = 140;
    pathBox->id = L"stubborn.path";
    pathBox->wantsEnter = true;
    pathBox->onKey = Bound([](StubbornPage& page, UINT vk) {
        if (vk != VK_RETURN) return false;
        if (!page.bar_.Busy()) Fire(page.ScanCauses());
        return true;
    });
    pathBox_ = pathBox.get();
    auto scanPath = Kit::Btn(L::T(L"Scan path").c_str(), CommonIcons::Magnifier, BtnClass::Accent,
                             Bound([](StubbornPage& page) { Fire(page.ScanCauses()); }), 34);
    scanPath->margin = Thick(6, 0, 0, 0);
    scanPath->id = L"stubborn.scanPath";
    bar_.DisableWhileBusy(pathBox.get(), scanPath.get());
    auto pathRow = Kit::Cols(L"*,Auto", std::move(pathBox), std::move(scanPath));
    pathRow->margin = Thick(0, 0, 0, 8);

    auto dropText = Kit::Text(L::T(L"Drop files or folders here"), 14, 600, Key::Text, false);
    auto dropLine = Kit::H(10, std::make_unique<IconNode>(CommonIcons::File, 20.0f, Ink::V(Colors::Accent)),
                           std::move(dropText));
    dropLine->ha = Align::Center;
    dropLine->va = Align::Center;
    auto drop = std::make_unique<BoxNode>();
    drop->height = 70;
    drop->radius = 10;
    drop->borderWidth = 1.5f;
    drop->border = Ink::V(WithAlpha(Colors::Accent, 128));
    drop->fill = Ink::V(WithAlpha(Colors::Accent, 16));
    drop->id = L"stubborn.dropZone";
    drop->Add(std::move(dropLine));

    auto buttons = std::make_unique<WrapNode>();
    const auto button = [&](const wchar_t* key, std::wstring_view icon, BtnClass cls, std::function<void()> action,
                            const wchar_t* id) {
        auto b = Kit::Btn(L::T(key).c_str(), icon, cls, std::move(action), 34);
        b->margin = Thick(0, 4, 4, 4);
        b->id = id;
        bar_.DisableWhileBusy(b.get());
        buttons->Add(std::move(b));
    };
    button(L"Add files...", CommonIcons::File, BtnClass::Default,
           Bound([](StubbornPage& page) { Fire(page.AddFiles()); }), L"stubborn.addFiles");
    button(L"Add folder...", CommonIcons::Folder, BtnClass::Default,
           Bound([](StubbornPage& page) { Fire(page.AddFolder()); }), L"stubborn.addFolder");
    button(L"Remove from list", {}, BtnClass::Ghost, Bound([](StubbornPage& page) { page.RemoveSelected(); }),
           L"stubborn.remove");
    button(L"Clear list", CommonIcons::Cross, BtnClass::Ghost, Bound([](StubbornPage& page) { page.ClearList(); }),
           L"stubborn.clear");

    auto list = std::make_unique<VirtualListNode>();
    list->rowHeight = 48;
    list->background = Key::Surface;
    list->id = L"stubborn.list";
    list->accessibleName = L::T(L"Stubborn files");
    ListBinding::Bind(*list, {
        .shown = [this]() -> const std::vector<size_t>& { return shown_; },
        .paint = [this](Painter& p, size_t item, RowState state, const RectF& rect) { PaintRow(p, item, state, rect); },
        .name = [this](size_t item) { return Core::Text::Shown(model_.Items()[item].Path); },
        .spoken =
            [this](size_t item) {
                const StubbornItem& row = model_.Items()[item];
                return Core::Text::Shown(row.Path) + L", " + row.Status;
            },
        .tip = [this](size_t item) { return StubbornModel::RowTip(model_.Items()[item]); },
    });
    list->onSelectionChanged = [this] { ShowDiagnosis(); };
    list_ = list.get();
    bar_.DisableWhileBusy(list.get());
    return Kit::Rows(L"Auto,Auto,Auto,*", std::move(pathRow), std::move(drop), std::move(buttons),
                     Kit::Card(std::move(list), 4));
}

NodePtr StubbornPage::BuildRight() {
    auto ownership = Option(L"Take ownership and reset permissions", true, L"stubborn.takeOwnership");
    auto closeLockers = Option(L"Close programs that lock the files", false, L"stubborn.closeLockers");
    auto atRestart = Option(L"Delete at next restart if still locked", false, L"stubborn.atRestart");
    ownership_ = ownership.get();
    closeLockers_ = closeLockers.get();
    atRestart_ = atRestart.get();
    bar_.DisableWhileBusy(ownership_, closeLockers_, atRestart_);
    auto options = Kit::Card(Kit::V(8, Kit::Text(L::T(L"Options"), 13, 600, Key::Text, false), std::move(ownership),
                                    std::move(closeLockers), std::move(atRestart)),
                             14);
    options->margin = Thick(0, 0, 0, 12);

    auto copy = Kit::Btn(L::T(L"Copy report").c_str(), {}, BtnClass::Ghost,
                         Bound([](StubbornPage& page) { Fire(Kit::CopyText(*page.report_, page.report_->Text())); }),
                         28);
    copy->id = L"stubborn.copyReport";
    auto report = std::make_unique<LogBoxNode>(TextStyle{12, 400, false}, true, false);
    report->background = Key::Surface;
    report->id = L"stubborn.report";
    report->accessibleName = L::T(L"Diagnosis");
    report_ = report.get();
    auto lockers = Kit::V(4);
    lockers->id = L"stubborn.lockers";
    lockers_ = lockers.get();
    auto deck = std::make_unique<DeckNode>();
    deck->Add(std::move(report));
    deck->Add(std::make_shared<ScrollNode>(std::move(lockers)));
    auto tabs = std::make_unique<TabStripNode>(std::vector<std::wstring>{L::T(L"Diagnosis"), L::T(L"Using processes")});
    tabs->id = L"stubborn.tabs";
    tabs->SetAccessibleName(L::T(L"Scan results"));
    tabs->Bind(*deck);
    tabs->margin = Thick(0, 8, 0, 8);
    auto results = Kit::Card(Kit::Rows(L"Auto,Auto,*",
                                       Kit::Cols(L"*,Auto", Kit::Text(L::T(L"Scan results"), 13, 600, Key::Text, false),
                                                 std::move(copy)),
                                       std::move(tabs), std::move(deck)),
                             10);
    return Kit::Rows(L"Auto,*", std::move(options), std::move(results));
}

NodePtr StubbornPage::BuildBottom() {
    auto status = bar_.Status(12.5, 400, true);
    status->id = L"stubborn.count";
    auto buttons = std::make_unique<WrapNode>(6, 6);
    buttons->ha = Align::End;
    auto scan = Kit::Btn(L::T(L"Scan causes").c_str(), CommonIcons::Magnifier, BtnClass::Default,
                         Bound([](StubbornPage& page) { Fire(page.ScanCauses()); }), 34);
    scan->id = L"stubborn.scan";
    auto cancel = Kit::Btn(L::T(L"Cancel scan").c_str(), CommonIcons::Cross, BtnClass::Ghost,
                           Bound([](StubbornPage& page) { page.bar_.Stop(); }), 34);
    cancel->id = L"stubborn.cancelScan";
    cancel->SetVisible(false);
    cancelScan_ = cancel.get();
    auto unlock = Kit::Btn(L::T(L"Unlock (close lockers)").c_str(), CommonIcons::Padlock, BtnClass::Warn,
                           Bound([](StubbornPage& page) { Fire(page.Unlock()); }), 34);
    unlock->id = L"stubborn.unlock";
    auto remove = Kit::Btn(L::T(L"Delete").c_str(), CommonIcons::Trash, BtnClass::Danger,
                           Bound([](StubbornPage& page) { Fire(page.DeleteAll()); }), 38);
    remove->id = L"stubborn.delete";
    bar_.DisableWhileBusy(scan.get(), unlock.get(), remove.get());
    buttons->Add(std::move(scan));
    buttons->Add(std::move(cancel));
    buttons->Add(std::move(unlock));
    buttons->Add(std::move(remove));
    return Kit::Rows(L"Auto,Auto,Auto", std::move(status), bar_.Progress(), std::move(buttons));
}

// ---- the list ----

void StubbornPage::Add(const std::wstring& path) {
    if (Listed(path)) Fill();
}

std::optional<size_t> StubbornPage::Listed(const std::wstring& path) {
    const std::optional<size_t> index = model_.Add(path);
    if (index && !model_.Items()[*index].Folder && !lookingAtItems_.Busy()) Fire(LookAtNewItems());
    return index;
}

Task<> StubbornPage::LookAtNewItems() {
    const auto page = Hold();
    const std::optional<OperationFlow> looking = lookingAtItems_.Begin();
    if (!looking) co_return;
    for (;;) {
        // Items listed while the worker looked are looked at in the next round.
        std::vector<std::wstring> paths;
        for (const StubbornItem& item : model_.Items())
            if (!item.Folder) paths.push_back(item.Path);
        if (paths.empty()) break;
        std::vector<std::pair<bool, Core::FolderCase>> seen(paths.size());
        const StubbornEngine& engine = engine_;
        co_await Worker([&] {
            for (size_t i = 0; i < paths.size(); ++i) {
                const std::wstring& path = paths[i];
                const std::wstring folder = path.substr(0, std::max<size_t>(path.find_last_of(L'\\'), 3));
                seen[i] = {Core::PathUtil::FolderExists(Core::Unlocker::Long(path)),
                           engine.CaseOf ? engine.CaseOf(folder) : Core::FolderCase::Unknown};
            }
        });
        if (!page) co_return;
        for (size_t i = 0; i < paths.size(); ++i) {
            const auto index = model_.Find(paths[i]);
            if (!index || model_.Items()[*index].Path != paths[i]) continue;
            StubbornItem& item = model_.Items()[*index];
            item.Folder = seen[i].first;
            item.ParentCase = seen[i].second;
        }
        Fill();
    }
}

void StubbornPage::OnFilesDropped(std::vector<std::wstring> paths) {
    if (bar_.Busy()) return;
    for (const auto& path : paths) (void)Listed(path);
    Fill();
}

Task<> StubbornPage::AddFiles() {
    const auto page = Hold();
    if (bar_.Busy()) co_return;
    std::vector<Kit::FileFilter> filters;
    const std::vector<std::wstring> files = co_await Kit::PickFiles(Owner(), L::T(L"Add files..."), filters, true, {});
    if (!page || bar_.Busy()) co_return;
    for (const auto& file : files) (void)Listed(file);
    Fill();
}

Task<> StubbornPage::AddFolder() {
    const auto page = Hold();
    if (bar_.Busy()) co_return;
    const std::optional<std::wstring> folder = co_await Kit::PickFolder(Owner(), L::T(L"Add folder..."), {});
    if (!page || bar_.Busy() || !folder) co_return;
    Add(*folder);
}

void StubbornPage::RemoveSelected() {
    if (bar_.Busy()) return;
    model_.Remove(ListBinding::ItemsAt(shown_, list_->Selected()));
    list_->SetSelection({});
    Fill();
}

void StubbornPage::ClearList() {
    if (bar_.Busy()) return;
    model_.Clear();
    Fill();
    lockers_->ClearChildren();
    ShowDiagnosis();
}

void StubbornPage::Fill() {
    shown_.resize(model_.Items().size());
    for (size_t i = 0; i < shown_.size(); ++i) shown_[i] = i;
    const int count = static_cast<int>(shown_.size());
    list_->SetCount(count);
    std::vector<int> selected = list_->Selected();
    if (selected.empty() && count > 0) list_->SetSelection({0}, 0);
    list_->RedrawRows(0, count - 1);
    bar_.SetText(model_.CountLine());
}

StubbornItem* StubbornPage::Selected() {
    const int focused = list_->Focused();
    const std::vector<int> selected = list_->Selected();
    int row = -1;
    if (focused >= 0 && std::find(selected.begin(), selected.end(), focused) != selected.end()) row = focused;
    else if (!selected.empty()) row = selected.front();
    const std::optional<size_t> item = ListBinding::ItemAt(shown_, row);
    return item ? &model_.Items()[*item] : nullptr;
}

void StubbornPage::PaintRow(Painter& p, size_t index, RowState state, const RectF& rect) {
    const StubbornItem& item = model_.Items()[index];
    const Rgba background = VirtualListNode::RowBackground(p.Colors(), Key::Surface, state);
    const std::optional<bool> folder = item.Report ? std::optional<bool>(item.Report->IsDirectory) : item.Folder;
    const float middle = rect.y + rect.h / 2;
    p.Icon(folder.value_or(false) ? CommonIcons::Folder : CommonIcons::File, {rect.x + 5, middle - 8, 16, 16},
           !folder ? Colors::Muted : *folder ? Colors::Warn : Colors::Accent);
    const float x = rect.x + 26, w = std::max(0.0f, rect.w - 34);
    const float pathHeight = PathFont.size * 1.4f, statusHeight = StatusFont.size * 1.4f;
    const float top = middle - (pathHeight + 3 + statusHeight) / 2;
    p.Text(Core::Text::Shown(item.Path), {x, top, w, pathHeight}, PathFont, p.Colors().Text, background);
    p.Text(item.Status, {x, top + pathHeight + 3, w, statusHeight}, StatusFont, item.StatusColor, background);
}

// ---- the diagnosis view ----

void StubbornPage::ShowDiagnosis() {
    lockers_->ClearChildren();
    const StubbornItem* item = Selected();
    report_->SetText(StubbornModel::ReportText(item));
    if (!item || !item->Report) return;
    lockers_->Add(Kit::Text(L::T(L"A listed process may allow deletion. The access probe identifies sharing violations."),
                            12, 400, Key::SubText, true));
    if (item->Report->Lockers.empty())
        lockers_->Add(Kit::Text(L::T(L"No using process was identified. This does not rule out a lock."), 12, 400,
                                Key::SubText, true));
    int index = 0;
    for (const Core::LockerInfo& locker : item->Report->Lockers) {
        auto title = Kit::Text(StubbornModel::LockerTitle(locker), 12, 600, Key::Text, true);
        auto detail = Kit::Text(StubbornModel::LockerDetail(locker), 11, 400, Key::SubText, true);
        detail->id = L"stubborn.lockerDetail" + std::to_wstring(index);
        auto close = Kit::Btn(L::T(L"Close").c_str(), CommonIcons::Cross, BtnClass::Ghost,
                              Bound([locker](StubbornPage& page) { Fire(page.CloseLocker(locker)); }), 28);
        close->id = L"stubborn.closeLocker" + std::to_wstring(index);
        close->SetEnabled(!locker.Critical && !bar_.Busy());
        close->va = Align::Center;
        lockers_->Add(Kit::Cols(L"*,Auto", Kit::V(2, std::move(title), std::move(detail)), std::move(close)));
        ++index;
    }
}

StubbornOptions StubbornPage::Options() const {
    return {ownership_->Checked(), closeLockers_->Checked(), atRestart_->Checked()};
}

void StubbornPage::SetStatus(const std::wstring& path, ItemStatus status) {
    if (auto index = model_.Find(path)) {
        StubbornItem& item = model_.Items()[*index];
        item.Status = std::move(status.text);
        item.StatusColor = status.colour;
        list_->RedrawRows(static_cast<int>(*index), static_cast<int>(*index));
    }
}

void StubbornPage::TakeReport(const std::wstring& path, Core::PathDiagnosticReport report, std::optional<ItemStatus> status) {
    if (auto index = model_.Find(path)) {
        model_.Items()[*index].Report = std::move(report);
        if (status) SetStatus(path, std::move(*status));
        ShowDiagnosis();
    }
}

std::wstring StubbornPage::FailureText() {
    return Core::ExceptionMessage(bar_.Op().Failure());
}

// ---- the scan ----

Task<> StubbornPage::ScanCauses() {
    const auto page = Hold();
    if (bar_.Busy()) co_return;
    const std::wstring typed = pathBox_->Text();
    if (!Core::Text::Trim(typed).empty()) {
        const std::optional<size_t> index = Listed(typed);
        if (!index) {
            co_await Kit::Error(Owner(), L::T(L"Invalid path"),
                                L::T(L"Enter an absolute local path, for example C:\\Data\\Folder."));
            co_return;
        }
        pathBox_->SetText({});
        Fill();
        list_->SetSelection({static_cast<int>(*index)}, static_cast<int>(*index));
        ShowDiagnosis();
    }
    if (model_.Items().empty()) {
        pathBox_->Focus();
        co_return;
    }
    const std::optional<OperationFlow> flow = bar_.Begin();
    if (!flow) co_return;
    cancelScan_->SetVisible(true);
    std::vector<std::wstring> paths;
    for (const auto& item : model_.Items()) paths.push_back(item.Path);
    const auto take = Bound([](StubbornPage& self, const std::wstring& path, Core::PathDiagnosticReport report,
                               ItemStatus status) { self.TakeReport(path, std::move(report), std::move(status)); });
    const StubbornEngine& engine = engine_;
    const std::wstring scanning = L::T(L"Scanning...");
    const OperationEnd end = co_await bar_.Run(scanning, AttachedWatch(), StopToken(),
        [&](std::stop_token stop, OperationProgress& progress) {
            for (const std::wstring& path : paths) {
                Core::ThrowIfStopped(stop);
                progress.Report(scanning + L" " + Core::Text::Shown(path));
                Core::PathDiagnosticReport report = engine.Diagnose(path, stop);
                ItemStatus status = StubbornModel::ScanStatus(report);
                Kit::Ui([take, path, report = std::move(report), status = std::move(status)]() mutable {
                    take(path, std::move(report), std::move(status));
                });
            }
        });
    if (!page) co_return;
    cancelScan_->SetVisible(false);
    if (end == OperationEnd::Finished) bar_.SetText(L::T(L"Scan finished. Select a path to read its diagnosis."));
    else if (end == OperationEnd::Stopped) bar_.SetText(L::T(L"Scan cancelled. Completed results are kept."));
    else if (end == OperationEnd::Failed) {
        const std::wstring text = FailureText();
        co_await Kit::Error(Owner(), L::T(L"Scan failed"), text);
    }
}

Task<std::vector<Core::LockerInfo>> StubbornPage::FindLockers() {
    std::vector<std::wstring> paths;
    for (const auto& item : model_.Items()) paths.push_back(item.Path);
    const auto take = Bound([](StubbornPage& self, const std::wstring& path, Core::PathDiagnosticReport report) {
        self.TakeReport(path, std::move(report), std::nullopt);
    });
    const StubbornEngine& engine = engine_;
    std::vector<Core::LockerInfo> found;
    const OperationEnd end = co_await bar_.Run(L::T(L"Looking for locking processes..."), AttachedWatch(), StopToken(),
        [&](std::stop_token stop, OperationProgress&) {
            for (const std::wstring& path : paths) {
                Core::PathDiagnosticReport report = engine.Diagnose(path, stop);
                found.insert(found.end(), report.Lockers.begin(), report.Lockers.end());
                Kit::Ui([take, path, report = std::move(report)]() mutable { take(path, std::move(report)); });
            }
        });
    if (end == OperationEnd::Failed) throw std::runtime_error(Core::Text::ToUtf8(FailureText()));
    if (end != OperationEnd::Finished) throw Core::Cancelled();
    std::vector<Core::LockerInfo> distinct = StubbornModel::Distinct(found);
    // The search's own line would stay for good: it says what it found instead, nothing included.
    bar_.SetText(StubbornModel::LockersLine(distinct));
    co_return distinct;
}

// ---- closing lockers ----

Task<std::wstring> StubbornPage::CloseThenRescan(std::vector<Core::LockerInfo> lockers) {
    const auto page = Hold();
    try {
        const StubbornEngine& engine = engine_;
        std::optional<std::wstring> shell;
        const OperationEnd end = co_await bar_.Run(L::T(L"Closing programs..."), AttachedWatch(), StopToken(),
            [&](std::stop_token, OperationProgress&) { shell = engine.CloseLockers(lockers); });
        if (!page) co_return std::wstring();
        if (end == OperationEnd::Failed) co_return FailureText();
        if (shell) co_await Kit::Error(Owner(), L::T(L"Windows Explorer did not start again"), *shell);
        if (!page) co_return std::wstring();
        (void)co_await FindLockers();
    } catch (const Core::Cancelled&) {
        co_return std::wstring();
    } catch (...) {
        co_return Core::ExceptionMessage(std::current_exception());
    }
    co_return std::wstring();
}

Task<> StubbornPage::Unlock() {
    const auto page = Hold();
    if (model_.Items().empty()) co_return;
    const std::optional<OperationFlow> flow = bar_.Begin();
    if (!flow) co_return;
    std::wstring error;
    std::vector<Core::LockerInfo> lockers;
    try {
        lockers = StubbornModel::Closable(co_await FindLockers());
    } catch (const Core::Cancelled&) {
        co_return;
    } catch (...) {
        error = Core::ExceptionMessage(std::current_exception());
    }
    if (!page) co_return;
    if (error.empty() && !lockers.empty()) {
        const bool go = co_await Kit::Confirm(Owner(), L::T(L"Close programs"), StubbornModel::CloseMessage(lockers),
                                              L::T(L"Close them"), true);
        if (!page || !go) co_return;
        error = co_await CloseThenRescan(lockers);
    }
    if (!page || error.empty()) co_return;
    co_await Kit::Error(Owner(), L::T(L"Scan failed"), error);
}

Task<> StubbornPage::CloseLocker(Core::LockerInfo locker) {
    const auto page = Hold();
    if (locker.Critical) co_return;
    const std::optional<OperationFlow> flow = bar_.Begin();
    if (!flow) co_return;
    std::vector<Core::LockerInfo> one;
    one.push_back(locker);
    const bool go = co_await Kit::Confirm(Owner(), L::T(L"Close programs"), StubbornModel::CloseMessage(one),
                                          L::T(L"Close them"), true);
    if (!page || !go) co_return;
    const std::wstring error = co_await CloseThenRescan(one);
    if (!page || error.empty()) co_return;
    co_await Kit::Error(Owner(), L::T(L"Failed: "), error);
}

// ---- deleting ----

Task<> StubbornPage::DeleteAll() {
    const auto page = Hold();
    if (model_.Items().empty()) co_return;
    bool queued = false;
    {
        const std::optional<OperationFlow> flow = bar_.Begin();
        if (!flow) co_return;
        std::vector<std::wstring> paths;
        for (const StubbornItem& item : model_.Items()) paths.push_back(item.Path);
        const StubbornOptions options = Options();
        // The items are found again by their exact paths: two may differ only in case.
        flow_.onScreened = [this, paths](const DeletionModel::Screened& screened) {
            for (const size_t i : screened.allowed)
                if (auto index = model_.Find(paths[i])) model_.Items()[*index].Refused = false;
            for (const auto& [i, reason] : screened.refused) {
                if (auto index = model_.Find(paths[i])) model_.Items()[*index].Refused = true;
                SetStatus(paths[i], StubbornModel::RefusedStatus(reason));
            }
            Fill();
        };
        flow_.question = [paths, options](const DeletionModel::Screened& screened) {
            std::vector<std::wstring> targets;
            for (const size_t i : screened.allowed) targets.push_back(paths[i]);
            return std::optional<DeletionModel::Question>(
                {L::T(L"Delete permanently"), StubbornModel::ConfirmMessage(targets, options), L::T(L"Delete")});
        };
        flow_.onItem = [this, paths](size_t i, const Core::DeletionOutcome* outcome) {
            SetStatus(paths[i], outcome ? StubbornModel::DeleteStatus(StubbornModel::OutcomeOf(*outcome))
                                        : StubbornModel::WorkingStatus());
        };
        flow_.restartWindows = engine_.RestartWindows;
        const auto run = co_await flow_.Run(DeletionContext(OwnerLater(), AttachedWatch(), StopToken()),
                                            engine_.Deletion(StubbornModel::Switches(options)), paths);
        if (!page) co_return;
        if (run) queued = DeletionModel::Count(run->paths, {}, run->outcomes).queued;
    }
    Fill();
    ShowDiagnosis();
    co_await flow_.Conclude(DeletionContext(OwnerLater(), AttachedWatch(), StopToken()), std::wstring(), std::wstring(),
                            queued);
}

}  // namespace Vantorel::Ui
