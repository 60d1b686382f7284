#include "ui/tools/disk/DiskUsagePage.h"

#include <windows.h>

#include <chrono>
#include <thread>

#include "app/Format.h"
#include "app/AppState.h"
#include "app/L.h"
#include "core/base/AppLog.h"
#include "core/base/PathUtil.h"
#include "core/files/DeletionBatch.h"
#include "core/files/Unlocker.h"
#include "core/files/UnlockerSystem.h"
#include "core/processes/Processes.h"
#include "tools/spaces/SystemSpaces.h"
#include "core/support/Cancel.h"
#include "core/support/ExceptionText.h"
#include "core/support/Invariant.h"
#include "core/support/Text.h"
#include "tools/disk/DiskScanner.h"
#include "ui/controls/ButtonNode.h"
#include "ui/controls/ComboNode.h"
#include "ui/controls/EditNode.h"
#include "ui/controls/MessageParams.h"
#include "ui/graphics/CommonIcons.h"
#include "ui/graphics/TextMeasure.h"
#include "ui/kit/Kit.h"
#include "ui/kit/Pickers.h"
#include "ui/layout/Panels.h"
#include "ui/layout/Visuals.h"
#include "ui/lists/ListBinding.h"
#include "ui/pages/PageTable.h"
#include "ui/runtime/Delay.h"
#include "ui/runtime/Worker.h"
#include "ui/tools/disk/DiskDeletion.h"
#include "ui/tools/disk/DiskNames.h"
#include "ui/tools/disk/DiskUsageModel.h"
#include "ui/tools/disk/SunburstView.h"
#include "ui/tools/disk/TreemapView.h"

namespace Vantorel::Ui {
namespace {

using Core::DiskNode;
using DiskUsageMenu::Command;
namespace Model = DiskUsageModel;

// How often the status line follows a running scan.
constexpr unsigned ProgressIntervalMs = 250;
// The narrowest the side column shows itself: the detail pane's buttons and the list's sizes
// whole. Its share of the page is 1 in 2.6.
constexpr float SideColumnLeast = 250;
// The room the item under the pointer keeps beside the key hint.
constexpr float HoverLineKeep = 160;

std::optional<Model::DriveSpace> DriveSpaceOf(const std::wstring& root) {
    ULARGE_INTEGER available{}, total{}, free{};
    if (!::GetDiskFreeSpaceExW(root.c_str(), &available, &total, &free)) return std::nullopt;
    return Model::DriveSpace{static_cast<int64_t>(total.QuadPart - free.QuadPart),
                             static_cast<int64_t>(available.QuadPart)};
}

// A file's length; nothing for a folder or what cannot be read. Reads the disk: workers only.
std::optional<int64_t> FileLength(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data) || (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return std::nullopt;
    return static_cast<int64_t>((static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow);
}

// The page's window keys as the navigator knows them.
DiskKey KeyOf(const KeyPress& key) {
    switch (key.vk) {
        case VK_F11: return DiskKey::FullScreen;
        case VK_ESCAPE: return DiskKey::Escape;
        case VK_BACK: return DiskKey::Backspace;
        case VK_RETURN: return DiskKey::Enter;
        case VK_DELETE: return key.shift ? DiskKey::ShiftDelete : DiskKey::Delete;
        default: return DiskKey::Other;
    }
}

}  // namespace

std::shared_ptr<DiskUsagePage> DiskUsagePage::Make(PageHost& host, WizardRun wizard) {
    return std::shared_ptr<DiskUsagePage>(new DiskUsagePage(host, std::move(wizard)));
}

DiskUsagePage::DiskUsagePage(PageHost& host, WizardRun wizard) : PageOf(host), wizard_(std::move(wizard)) {
    const PageSlot& slot = PageSlots()[PageIndex::DiskUsage];
    auto header = Kit::PageHeader(
        slot.icon, L::T(slot.label),
        L::T(L"See which folders and files take up the space on a drive, then remove what you do not need."), nullptr);
    header_ = header.get();
    auto status = bar_.Status();
    status->margin = {0, 10, 0, 0};
    status_ = status.get();
    auto root = Kit::Rows(L"Auto,Auto,*,Auto", std::move(header), BuildPathRow(), nullptr, std::move(status));
    // The side column folds away where it would get narrower than it can show itself: on a
    // small screen the chart comes first.
    auto grid = std::make_unique<SideFoldingNode>(GridDefs::Parse(L"1.6*,*"), SideColumnLeast * 2.6f);
    grid->Add(BuildChartCard());
    grid->Add(BuildSideColumn());
    grid->row = 2;
    mainGrid_ = grid.get();
    root->Add(std::move(grid));
    root->accessibleName = L::T(slot.label);
    SetView(std::move(root));

    bar_.DisableWhileBusy(pathBox_, browse_, scan_, up_, home_, rescan_, safe_, recycle_, delete_, quickRecycle_, quickDelete_,
                          list_, treemap_, sunburst_);
    SetMode(false);
    ShowFolder();
    bar_.SetText(L::T(L"Choose a drive or folder and press Scan. Scanning only reads; nothing is changed until you delete."));
}

NodePtr DiskUsagePage::BuildPathRow() {
    auto box = std::make_unique<EditNode>(L::T(L"Drive or folder path (e.g. C:\\ or D:\\Data)..."));
    box->height = 34;
    box->minW = 200;
    box->id = L"disk.path";
    box->wantsEnter = true;  // kept from the dialog manager, which would swallow it
    box->onKey = Bound([](DiskUsagePage& page, UINT vk) {
        if (vk != VK_RETURN) return false;
        Fire(page.ScanAsync());
        return true;
    });
    pathBox_ = box.get();
    auto browse = Kit::Btn(L::T(L"Browse...").c_str(), CommonIcons::Folder, BtnClass::Default,
                           Bound([](DiskUsagePage& page) { Fire(page.BrowseAsync()); }), 34);
    browse->margin = {8, 0, 0, 0};
    browse->id = L"disk.browse";
    browse_ = browse.get();
    auto scan = Kit::Btn(L::T(L"Scan").c_str(), CommonIcons::Magnifier, BtnClass::Accent,
                         Bound([](DiskUsagePage& page) { Fire(page.ScanAsync()); }), 34);
    scan->margin = {8, 0, 0, 0};
    scan->id = L"disk.scan";
    scan_ = scan.get();
    auto stop = bar_.StopButton();
    stop->margin = {4, 0, 0, 0};
    stop->id = L"disk.stop";
    auto row = Kit::Cols(L"*,Auto,Auto,Auto", std::move(box), std::move(browse), std::move(scan), std::move(stop));
    row->margin = {0, 0, 0, 8};
    row->row = 1;
    row->id = L"disk.pathRow";
    pathRow_ = row.get();
    return row;
}

NodePtr DiskUsagePage::BuildChartCard() {
    // Up and Rescan show their icons only, named by their tool tips: with their words the
    // toolbar no longer fits a chart card of the window's smallest size.
    auto up = Kit::Btn(nullptr, CommonIcons::Up, BtnClass::Default, Bound([](DiskUsagePage& page) { page.GoUp(); }), 30);
    up->tooltip = L::T(L"Up");
    up->id = L"disk.up";
    up_ = up.get();
    auto home = Kit::Btn(nullptr, CommonIcons::Home, BtnClass::Ghost, Bound([](DiskUsagePage& page) {
                             if (page.nav_.Home()) page.ShowFolder();
                         }),
                         30);
    home->tooltip = L::T(L"Back to the scanned folder");
    home->margin = {4, 0, 8, 0};
    home->id = L"disk.home";
    home_ = home.get();
    auto title = Kit::Text(L"", 13, 600, Key::Text, false);
    title->id = L"disk.folderTitle";
    folderTitle_ = title.get();

    auto selection = Kit::Text(L"", 12, 400, Key::Text, false);
    selection->maxW = 320;
    selection->id = L"disk.selectionText";
    selectionText_ = selection.get();
    auto quickRecycle = Kit::Btn(nullptr, CommonIcons::Trash, BtnClass::Warn,
                                 Bound([](DiskUsagePage& page) { Fire(page.DeleteAsync(true)); }), 28);
    quickRecycle->tooltip = L::T(L"Move to Recycle Bin");
    quickRecycle->id = L"disk.quickRecycle";
    quickRecycle_ = quickRecycle.get();
    auto quickDelete = Kit::Btn(nullptr, CommonIcons::DeleteItems, BtnClass::Danger,
                                Bound([](DiskUsagePage& page) { Fire(page.DeleteAsync(false)); }), 28);
    quickDelete->tooltip = L::T(L"Delete permanently");
    quickDelete->id = L"disk.quickDelete";
    quickDelete_ = quickDelete.get();
    auto quick = Kit::H(6, std::move(selection), std::move(quickRecycle), std::move(quickDelete));
    quick->margin = {8, 0, 8, 0};
    quick->SetVisible(false);
    quickGroup_ = quick.get();

    auto treemapButton = Kit::Btn(nullptr, PageSlots()[PageIndex::DiskUsage].icon, BtnClass::Ghost,
                                  Bound([](DiskUsagePage& page) { page.SetMode(false); }), 30);
    treemapButton->tooltip = L::T(L"Treemap view");
    treemapButton->id = L"disk.treemapMode";
    treemapButton_ = treemapButton.get();
    auto sunburstButton = Kit::Btn(nullptr, CommonIcons::Pie, BtnClass::Ghost,
                                   Bound([](DiskUsagePage& page) { page.SetMode(true); }), 30);
    sunburstButton->tooltip = L::T(L"Sunburst view");
    sunburstButton->id = L"disk.sunburstMode";
    sunburstButton_ = sunburstButton.get();
    auto detail = std::make_unique<ComboNode>(
        std::vector<std::wstring>{L::T(L"Detail: low"), L::T(L"Detail: medium"), L::T(L"Detail: high")}, 1);
    detail->height = 30;
    detail->margin = {6, 0, 4, 0};
    detail->id = L"disk.detail";
    detail->accessibleName = L::T(L"Detail");
    detail->onChanged = Bound([](DiskUsagePage& page, int index) { page.SetDetailLevel(index); });
    detail_ = detail.get();
    auto rescan = Kit::Btn(nullptr, CommonIcons::Refresh, BtnClass::Ghost,
                           Bound([](DiskUsagePage& page) { Fire(page.RescanAsync(page.nav_.Current())); }), 30);
    rescan->tooltip = L::T(L"Scan this folder again");
    rescan->id = L"disk.rescan";
    rescan_ = rescan.get();
    auto fullScreen = Kit::Btn(nullptr, CommonIcons::Expand, BtnClass::Ghost,
                               Bound([](DiskUsagePage& page) { page.SetExpanded(!page.nav_.Expanded()); }), 30);
    fullScreen->tooltip = L::T(L"Full screen (F11)");
    fullScreen->id = L"disk.fullScreen";
    fullScreen_ = fullScreen.get();
    auto right = std::make_unique<WrapNode>(2, 4);
    right->margin = {8, 0, 0, 0};
    right->Add(std::move(quick));
    right->Add(std::move(treemapButton));
    right->Add(std::move(sunburstButton));
    right->Add(std::move(detail));
    right->Add(std::move(rescan));
    right->Add(std::move(fullScreen));
    // The folder title has the rest of the buttons' line while its path and size fit there,
    // and a line of its own under them when they do not: it is never cut for their sake.
    auto toolbar = std::make_unique<FoldingRowNode>(Kit::H(0, std::move(up), std::move(home)), std::move(title),
                                                    std::move(right), FoldingRowNode::Folds::Main);
    toolbar->margin = {2, 0, 2, 6};

    auto treemap = std::make_unique<TreemapView>();
    treemap->minH = 200;
    treemap->id = L"disk.treemap";
    treemap_ = treemap.get();
    auto sunburst = std::make_unique<SunburstView>();
    sunburst->minH = 200;
    sunburst->id = L"disk.sunburst";
    sunburst_ = sunburst.get();
    Wire(*treemap_);
    Wire(*sunburst_);
    SetDetailLevel(nav_.DetailLevel());
    auto charts = std::make_unique<GridNode>();
    charts->Add(std::move(treemap));
    charts->Add(std::move(sunburst));

    auto hover = Kit::Text(L"", 12, 400, Key::SubText, false);
    hover->id = L"disk.hover";
    hoverText_ = hover.get();
    auto hint = Kit::Text(L::T(L"Double-click: open  \u2022  Backspace: up  \u2022  Del: Recycle Bin  \u2022  F11: full screen"),
                          11, 400, Key::SubText, true);
    hint->align = TextAlign::Right;
    hint->margin = {12, 0, 0, 0};
    hint->id = L"disk.hint";
    // Where the hint leaves the pointer's line too little room, it goes under it (wrapped
    // when the card is narrower still).
    auto footer = std::make_unique<FoldingRowNode>(nullptr, std::move(hover), std::move(hint),
                                                   FoldingRowNode::Folds::Trailing, HoverLineKeep);
    footer->margin = {2, 6, 2, 0};

    auto card = Kit::Card(Kit::Rows(L"Auto,Auto,*,Auto", std::move(toolbar), bar_.Progress(), std::move(charts),
                                    std::move(footer)),
                          8);
    card->id = L"disk.chartCard";
    return card;
}

NodePtr DiskUsagePage::BuildSideColumn() {
    auto list = std::make_unique<VirtualListNode>();
    list->rowHeight = 40;
    list->id = L"disk.list";
    list->accessibleName = L::T(L"Largest items");
    list_ = list.get();
    ListBinding::Bind(*list_, {
        .shown = [this]() -> const std::vector<size_t>& { return nav_.Visible(); },
        .paint = [this](Painter& p, size_t item, RowState state, const RectF& rect) { PaintRow(p, item, state, rect); },
        .name = [this](size_t item) { return Core::Text::Shown(DiskNames::DisplayName(nav_.Items()[item])); },
        .spoken = [this](size_t item) {
            const DiskNode& node = *nav_.Items()[item];
            return Model::SpokenLine(node, node.ModifiedLocal());
        },
        .tip = [this](size_t item) {
            const DiskNode& node = *nav_.Items()[item];
            return node.IsAggregate() ? std::wstring() : Core::Text::Shown(node.FullPath());
        },
        .onActivate = [this](size_t item) { Activate(nav_.Items()[item]); },
    });
    list_->onSelectionChanged = [this] {
        if (syncing_) return;
        const auto rows = list_->Selected();
        if (rows.empty()) return;
        if (const auto item = ListBinding::ItemAt(nav_.Visible(), rows.front())) Select(nav_.Items()[*item], false);
    };
    // The list keeps Delete from the window's keys (it asks for it), so Delete and Shift+Delete
    // reach the page from here and act on its rows.
    list_->onKey = [this](UINT vk, bool ctrl) {
        return vk == VK_DELETE && !ctrl && Key(KeyPress{.vk = vk, .shift = KeyDown(VK_SHIFT)});
    };
    // A right click has selected its row by now; the menu key opens at the focused row.
    list_->onContextMenu =
        Bound([](DiskUsagePage& page, int, POINT screen) { page.OpenMenu(page.list_->Hwnd(), screen); });

    auto listTitle = Kit::Text(L::T(L"Largest items"), 13, 600, Key::Text, false);
    listTitle->id = L"disk.listTitle";
    auto listHint = Kit::Text(L::T(L"Ctrl/Shift = multi-select"), 11, 400, Key::SubText, false);
    listHint->align = TextAlign::Right;
    listHint->margin = {8, 0, 0, 0};
    listHint->id = L"disk.listHint";
    auto caption = std::make_unique<FoldingRowNode>(std::move(listTitle), std::move(listHint), nullptr,
                                                    FoldingRowNode::Folds::Main);
    caption->margin = {8, 6, 8, 4};
    auto listCard = Kit::Card(Kit::Rows(L"Auto,*", std::move(caption), std::move(list)), 4);
    listCard->id = L"disk.listCard";

    auto title = Kit::Text(L"", 13.5, 600, Key::Text, false);
    title->id = L"disk.detailTitle";
    detailTitle_ = title.get();
    auto text = Kit::Text(L"", 12, 400, Key::SubText, true);
    text->id = L"disk.detailText";
    detailText_ = text.get();
    auto explorer = Kit::Btn(nullptr, CommonIcons::ExternalLink, BtnClass::Ghost,
                             Bound([](DiskUsagePage& page) { page.Run(Command::ShowInExplorer, page.TargetNow()); }), 30);
    explorer->tooltip = L::T(L"Show in Explorer");
    explorer->margin = {0, 6, 6, 0};
    explorer->id = L"disk.explorer";
    explorer_ = explorer.get();
    auto copy = Kit::Btn(nullptr, CommonIcons::Copy, BtnClass::Ghost,
                         Bound([](DiskUsagePage& page) { page.Run(Command::CopyPath, page.TargetNow()); }), 30);
    copy->tooltip = L::T(L"Copy path");
    copy->margin = {0, 6, 6, 0};
    copy->id = L"disk.copyPath";
    copyPath_ = copy.get();
    auto recycle = Kit::Btn(L::T(L"Recycle Bin").c_str(), CommonIcons::Trash, BtnClass::Warn,
                            Bound([](DiskUsagePage& page) { Fire(page.DeleteAsync(true)); }), 34);
    recycle->margin = {0, 6, 6, 0};
    recycle->id = L"disk.recycle";
    recycle_ = recycle.get();
    auto remove = Kit::Btn(L::T(L"Delete permanently").c_str(), CommonIcons::DeleteItems, BtnClass::Danger,
                           Bound([](DiskUsagePage& page) { Fire(page.DeleteAsync(false)); }), 34);
    remove->margin = {0, 6, 6, 0};
    remove->id = L"disk.delete";
    delete_ = remove.get();
    auto safe = Kit::Btn(L::T(L"Remove safely...").c_str(), CommonIcons::ShieldAlert, BtnClass::Accent,
                         Bound([](DiskUsagePage& page) { page.Run(Command::RemoveSafely, page.TargetNow()); }), 34);
    safe->margin = {0, 6, 6, 0};
    safe->id = L"disk.safe";
    safe->SetVisible(false);
    safe_ = safe.get();
    auto buttons = std::make_unique<WrapNode>();
    buttons->Add(std::move(safe));
    buttons->Add(std::move(recycle));
    buttons->Add(std::move(remove));
    buttons->Add(std::move(explorer));
    buttons->Add(std::move(copy));
    auto detailCard = Kit::Card(Kit::V(3, std::move(title), std::move(text), std::move(buttons)), 12);
    detailCard->margin = {0, 10, 0, 0};
    detailCard->id = L"disk.detailCard";

    auto side = Kit::Rows(L"*,Auto", std::move(listCard), std::move(detailCard));
    side->margin = {12, 0, 0, 0};
    side->col = 1;
    return side;
}

void DiskUsagePage::Wire(DiskChartView& chart) {
    chart.blockText = [](const DiskNode& node) { return Model::SpokenLine(node, node.ModifiedLocal()); };
    KeepUntilDetached(chart.SelectionChanged.Subscribe([this](const DiskNode* node) { Select(node, true); }));
    KeepUntilDetached(chart.Activated.Subscribe([this](const DiskNode* node) { Activate(node); }));
    KeepUntilDetached(chart.HoverChanged.Subscribe([this](const DiskNode* node) {
        hoverText_->SetText(Model::HoverLine(node, nav_.Base()));
    }));
    // A right click has selected its block by now (a press selects).
    chart.onContextMenu = Bound([&chart](DiskUsagePage& page, POINT screen) { page.OpenMenu(chart.Hwnd(), screen); });
}

void DiskUsagePage::OnShown() {
    if (nav_.Expanded()) SetExpanded(false);
}

bool DiskUsagePage::OnKey(const KeyPress& key) {
    // The page's keys act on the charts and the list; in the path box they are the box's.
    if (pathBox_->HasFocus()) return false;
    switch (nav_.ActionFor(KeyOf(key), bar_.Busy())) {
        case DiskKeyAction::None: return false;
        case DiskKeyAction::ToggleFullScreen: SetExpanded(!nav_.Expanded()); break;
        case DiskKeyAction::LeaveFullScreen: SetExpanded(false); break;
        case DiskKeyAction::GoUp: GoUp(); break;
        case DiskKeyAction::Open: Activate(nav_.Selected()); break;
        case DiskKeyAction::Recycle: Fire(DeleteAsync(true)); break;
        case DiskKeyAction::DeletePermanently: Fire(DeleteAsync(false)); break;
    }
    return true;
}

Task<> DiskUsagePage::ScanAsync() {
    const auto page = Hold();
    if (bar_.Busy()) co_return;
    if (Core::Text::Trim(pathBox_->Text()).empty()) {
        co_await BrowseAsync();
        co_return;
    }
    // The folder test reads the disk (a mapped drive may not answer): on a worker, while the
    // bar says so.
    const std::wstring typed = pathBox_->Text(), shown = bar_.Op().State().text;
    std::optional<std::wstring> target;
    bool exists = false;
    const OperationEnd checked = co_await bar_.Run(L::T(L"Checking..."), AttachedWatch(), StopToken(),
                                                   [&](std::stop_token, OperationProgress&) {
                                                       target = Model::Target(typed, &Core::PathUtil::FolderExists);
                                                       exists = target && Core::PathUtil::FolderExists(*target);
                                                   });
    if (!page || checked != OperationEnd::Finished) co_return;
    if (!exists) {
        bar_.SetText(shown);
        co_await Kit::Error(Owner(), L::T(L"Invalid path"), L::T(L"Enter an absolute local path, for example C:\\Data\\Folder."));
        co_return;
    }
    auto tree = co_await RunScan(*target);
    if (!page || !tree) co_return;
    nav_.SetTree(std::move(*tree));
    ShowFolder();
    Summarize(L::T(L"Scan finished."));
}

Task<> DiskUsagePage::BrowseAsync() {
    const auto page = Hold();
    if (bar_.Busy()) co_return;
    const auto folder = co_await Kit::PickFolder(Owner(), L::T(L"Choose a drive or folder to analyze"), {});
    if (!page || !folder || !Core::PathUtil::Normalize(*folder)) co_return;
    pathBox_->SetText(*folder);
    co_await ScanAsync();
}

Task<std::optional<Core::DiskTree>> DiskUsagePage::RunScan(std::wstring path) {
    const auto page = Hold();
    auto scanner = std::make_shared<Core::DiskScanner>();
    scanner_ = scanner;
    const auto started = std::chrono::steady_clock::now();
    Fire(ShowProgressWhileBusy(scanner));
    std::optional<Core::DiskTree> tree;
    const OperationEnd end = co_await bar_.Run(
        Model::Progress(0, 0, 0, path), AttachedWatch(), StopToken(),
        [&](std::stop_token stop, OperationProgress&) { tree = scanner->Scan(path, stop); });
    if (page) scanner_ = nullptr;
    if (end != OperationEnd::Finished || !page) {
        // A tree finished after the page went away is freed where it cannot hold the UI thread.
        if (tree) Core::DiskTree::DiscardInBackground(std::move(*tree));
        if (!page) co_return std::nullopt;
        if (end == OperationEnd::Stopped) bar_.SetText(L::T(L"Scan stopped."));
        if (end == OperationEnd::Failed) {
            const std::wstring message = bar_.Op().State().text;
            co_await Kit::Error(Owner(), L::T(L"Scan failed"), Core::Text::Shown(message));
        }
        co_return std::nullopt;
    }
    const DiskNode& root = *tree->Root();
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started);
    Core::AppLog::Write(L"Disk usage scan " + Core::Text::OneLine(path) + L": " + Core::PathUtil::FormatAmount(root.Size()) +
                        L", " + std::to_wstring(root.FileCount()) + L" files, " + std::to_wstring(root.FolderCount()) +
                        L" folders, " + std::to_wstring(seconds.count()) + L" s");
    co_return tree;
}

Task<> DiskUsagePage::ShowProgressWhileBusy(std::shared_ptr<Core::DiskScanner> scanner) {
    const auto page = Hold();
    const std::stop_token stop = StopToken();
    for (;;) {
        const bool elapsed = co_await Delay(ProgressIntervalMs, stop);
        if (!elapsed || !page || scanner_ != scanner) co_return;
        bar_.SetText(Model::Progress(scanner->FilesScanned(), scanner->FoldersScanned(), scanner->BytesScanned(),
                                     scanner->CurrentPath()));
    }
}

Task<> DiskUsagePage::RescanAsync(const DiskNode* node) {
    const auto page = Hold();
    if (bar_.Busy() || !node || !node->IsDirectory() || node->IsLink()) co_return;
    const bool replaced = co_await RescanInPlace(node->FullPath());
    if (!page || !replaced) co_return;
    Summarize(L::T(L"Folder rescanned."));
}

Task<bool> DiskUsagePage::RescanInPlace(std::wstring path) {
    const auto page = Hold();
    auto fresh = co_await RunScan(path);
    if (!page || !fresh || !nav_.Replace(path, std::move(*fresh))) co_return false;
    ShowFolder();
    co_return true;
}

Task<> DiskUsagePage::DeleteAsync(bool recycle) { return DeleteTargetsAsync(recycle, TargetNow().targets); }

Task<> DiskUsagePage::DeleteTargetsAsync(bool recycle, std::vector<std::wstring> paths) {
    const auto page = Hold();
    if (bar_.Busy() || !nav_.Root() || paths.empty()) co_return;
    auto rules = co_await RulesAsync(paths);
    if (!page || !rules || !nav_.Root()) co_return;
    // Paths, not nodes: an awaited action may change the tree, so the rest are found again by path.
    std::vector<std::wstring> anyway, normal;
    for (size_t i = 0; i < paths.size(); ++i) {
        const std::wstring& path = paths[i];
        const DiskNode* item = nav_.Find(path);
        if (!item) continue;
        // A storage area is offered its supported ways first; one handled there leaves the list,
        // and "Delete anyway" deletes for good, never through the Recycle Bin.
        if (auto& rule = (*rules)[i]) {
            const bool handled = co_await SafeRemoveAsync(path, item->Size(), std::move(*rule));
            if (!page || !nav_.Root()) co_return;
            if (!handled) anyway.push_back(path);
            continue;
        }
        normal.push_back(path);
    }
    if (!anyway.empty()) co_await DeletePathsAsync(false, std::move(anyway));
    if (!page) co_return;
    co_await DeletePathsAsync(recycle, std::move(normal));
}

DeletionContext DiskUsagePage::Context() {
    return DeletionContext(OwnerLater(), AttachedWatch(), StopToken());
}

Task<> DiskUsagePage::DeletePathsAsync(bool recycle, std::vector<std::wstring> paths) {
    const auto page = Hold();
    if (bar_.Busy() || !nav_.Root()) co_return;
    // The items as the tree holds them, by their exact paths; nodes are not kept across a wait.
    const std::vector<DiskDeletion::Chosen> chosen = nav_.Deletable(paths);
    if (chosen.empty()) co_return;
    std::vector<std::wstring> targets;
    std::vector<int64_t> sizes;
    for (const auto& item : chosen) {
        targets.push_back(item.path);
        sizes.push_back(item.size);
    }
    const Core::DeletionRoute route = recycle ? Core::DeletionRoute::RecycleBin : Core::DeletionRoute::Permanent;
    Core::DeleteOptions options;
    options.TakeOwnership = true;
    options.CloseLockers = false;
    options.ScheduleAtReboot = false;
    options.AllowTempAndOld = true;
    const auto batch = std::make_shared<const Core::DeletionBatch>(
        Core::DeletionBatch::Request(route, options, recycle ? L"Disk usage recycle" : L"Disk usage delete"),
        Core::RealUnlockerSystem::Instance(), shell_);
    flow_.allRefused = [chosen](const DeletionModel::Screened& screened) {
        std::vector<std::wstring> lines;
        for (const auto& [index, reason] : screened.refused) lines.push_back(DiskDeletion::ProtectedLine(chosen[index].path, reason));
        return std::optional<DeletionModel::Question>({L::T(L"Protected"), DiskDeletion::ProtectedMessage(lines), {}});
    };
    flow_.question = [chosen, recycle](const DeletionModel::Screened& screened) {
        const std::vector<DiskDeletion::Chosen> now = DiskDeletion::AsFoundNow(chosen, screened.found);
        std::vector<DiskDeletion::Chosen> allowed;
        for (const size_t index : screened.allowed) allowed.push_back(now[index]);
        const auto confirmation = DiskDeletion::Confirm(recycle, allowed, screened.refused.size());
        return std::optional<DeletionModel::Question>({confirmation.title, confirmation.message, confirmation.ok});
    };
    const auto run = co_await flow_.Run(Context(), batch, targets);
    if (!page || !run) co_return;

    // The tree follows the disk, by path, on this thread; a folder that stayed is scanned again.
    const DeletionModel::Tally tally = DeletionModel::Count(run->paths, sizes, run->outcomes);
    const std::vector<std::wstring> rescans = nav_.AfterDeletion(run->paths, run->outcomes);
    // The charts drop every pointer into the detached branches now.
    ShowFolder();
    for (const std::wstring& path : rescans) {
        if (bar_.Busy()) break;
        (void)co_await RescanInPlace(path);
        if (!page) co_return;
    }
    Summarize(DeletionModel::Summary(route, tally));
    const std::wstring failureTitle = tally.failures.empty() ? std::wstring() : L::T(L"Some items were not removed");
    co_await flow_.Conclude(Context(), failureTitle, DeletionModel::FailureMessage(route, tally.failures), tally.queued);
}

Task<> DiskUsagePage::SafeOrDeleteAsync(std::wstring path) {
    const auto page = Hold();
    if (bar_.Busy()) co_return;
    std::vector<std::wstring> asked(1, path);
    auto rules = co_await RulesAsync(std::move(asked));
    if (!page || !rules || !rules->front()) co_return;
    const DiskNode* node = nav_.Find(path);
    if (!node) co_return;
    const bool handled = co_await SafeRemoveAsync(path, node->Size(), std::move(*rules->front()));
    if (!page || handled) co_return;
    // "Delete anyway" deletes permanently, past the rules but never past the guard.
    std::vector<std::wstring> paths(1, path);
    co_await DeletePathsAsync(false, std::move(paths));
}

Task<bool> DiskUsagePage::SafeRemoveAsync(std::wstring path, int64_t size, Core::SpaceRule rule) {
    const auto page = Hold();
    if (bar_.Busy()) co_return true;
    std::vector<std::wstring> buttons;
    for (const auto& choice : rule.Actions) buttons.push_back(L::T(choice.Label));
    buttons.push_back(L::T(L"Cancel"));
    const std::wstring title = L::T(rule.Title);
    const std::wstring message = Format(L::T(L"{0}  \u2022  {1}"), Core::Text::Shown(path), Core::PathUtil::FormatAmount(size)) +
                                 L"\n\n" + L::T(rule.Description);
    const int chosen = co_await Kit::Ask(Owner(), title, message, std::move(buttons), CommonIcons::ShieldAlert, Colors::Warn,
                                         0, -1);
    if (!page || chosen < 0 || static_cast<size_t>(chosen) >= rule.Actions.size()) co_return true;
    const Core::SpaceChoice choice = rule.Actions[static_cast<size_t>(chosen)];
    const std::wstring drive = Core::SystemSpaces::DriveOf(rule.Path).value_or(L"C:");
    const auto system32 = [](const wchar_t* exe) { return Core::PathUtil::System32() + L"\\" + exe; };
    switch (choice.Action) {
        case Core::SpaceAction::OpenVirtualMemory:
            (void)Core::Processes::OpenShell(system32(L"SystemPropertiesPerformance.exe"));
            co_return true;
        case Core::SpaceAction::OpenSystemProtection:
            (void)Core::Processes::OpenShell(system32(L"SystemPropertiesProtection.exe"));
            co_return true;
        case Core::SpaceAction::DiskCleanup:
            (void)Core::Processes::OpenShell(system32(L"cleanmgr.exe"), L"/d " + drive.substr(0, 1));
            co_return true;
        case Core::SpaceAction::OpenWindowsApps:
            Navigate(PageIndex::WindowsApps);
            co_return true;
        case Core::SpaceAction::Uninstall:
            if (rule.Program && wizard_) {
                std::vector<std::shared_ptr<Core::ProgramEntry>> entries{
                    std::const_pointer_cast<Core::ProgramEntry>(rule.Program)};
                co_await wizard_(Owner(), std::move(entries), false);
                if (!page) co_return true;
                co_await RefreshPath(rule.Path);
            }
            co_return true;
        case Core::SpaceAction::NormalDelete:
            co_return false;
        default:
            break;
    }
    if (!choice.Consequence.empty()) {
        const bool confirmed = co_await Kit::Confirm(Owner(), title, L::T(choice.Consequence), L::T(choice.Label), true);
        if (!page || !confirmed) co_return true;
    }
    const std::optional<int64_t> beforeInTree = SizeInTree(rule.Path);
    int64_t before = 0, afterOnDisk = 0;
    bool existsAfter = false;
    std::optional<std::wstring> error;
    // Stop ends the tool with everything it started (an emptying before its next entry).
    const OperationEnd end = co_await bar_.Run(
        DiskNames::ActionStatus(choice.Action, L::T(choice.Label)), AttachedWatch(), StopToken(),
        [&](std::stop_token stop, OperationProgress&) {
            before = beforeInTree ? *beforeInTree : FileLength(rule.Path).value_or(size);
            error = Core::SystemSpaces::Run(choice.Action, rule.Path, stop);
            // Windows removes the hibernation file shortly after the command.
            for (int i = 0; choice.Action == Core::SpaceAction::HibernateOff && i < 10 && !stop.stop_requested() &&
                            Core::Unlocker::Exists(rule.Path);
                 ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
            existsAfter = Core::Unlocker::Exists(rule.Path);
            afterOnDisk = existsAfter ? FileLength(rule.Path).value_or(0) : 0;
        });
    if (!page || end == OperationEnd::Detached || end == OperationEnd::Refused) co_return true;
    co_await RefreshPath(rule.Path);
    if (!page) co_return true;
    if (end == OperationEnd::Stopped) {
        bar_.SetText(L::T(L"Stopped"));
        co_return true;
    }
    const int64_t after = existsAfter ? SizeInTree(rule.Path).value_or(afterOnDisk) : 0;
    const int64_t freed = std::max<int64_t>(0, before - after);
    Summarize(Format(L::T(L"{0}: {1} freed."), L::T(choice.Label), Core::PathUtil::FormatAmount(freed)));
    if (error) {
        co_await Kit::Error(Owner(), title, L::T(L"Windows reported a problem:") + L"\n\n" +
                                                Core::Text::Shown(DiskNames::ActionOutcome(*error)));
    } else if (freed == 0 && choice.Action != Core::SpaceAction::EmptyRecycleBin) {
        co_await Kit::Info(Owner(), title,
                           L::T(L"The command finished but no space was freed yet. Some changes take effect after a restart."));
    }
    co_return true;
}

Task<> DiskUsagePage::RefreshPath(std::wstring path) {
    const auto page = Hold();
    if (!nav_.Find(path)) co_return;
    // What is there now is read on a worker; the tree is found again afterwards.
    bool exists = false;
    std::optional<int64_t> length;
    co_await Worker([&] {
        exists = Core::Unlocker::Exists(path);
        if (exists) length = FileLength(path);
    });
    const DiskNode* node = page ? nav_.Find(path) : nullptr;
    if (!node) co_return;
    if (!exists) {
        nav_.Remove(path);
    } else if (node->IsDirectory()) {
        (void)co_await RescanInPlace(path);
        if (!page) co_return;
    } else if (length) {
        nav_.Resize(path, *length);
    }
    ShowFolder();
}

std::optional<int64_t> DiskUsagePage::SizeInTree(const std::wstring& path) const {
    if (const DiskNode* node = nav_.Find(path)) return node->Size();
    return std::nullopt;
}

void DiskUsagePage::Summarize(const std::wstring& prefix) {
    const DiskNode* root = nav_.Root();
    bar_.SetText(Model::Summary(prefix, root, std::nullopt));
    if (root && Model::IsDriveRoot(*root)) Fire(AddDriveSpace(prefix, std::wstring(root->Name())));
}

Task<> DiskUsagePage::AddDriveSpace(std::wstring prefix, std::wstring drive) {
    const auto page = Hold();
    // The drive's free space is asked on a worker: a network drive that stops answering holds
    // it, never the window. The summary gets it when nothing newer took the status line.
    const std::wstring shown = bar_.Op().State().text;
    std::optional<Model::DriveSpace> space;
    co_await Worker([&] { space = DriveSpaceOf(drive); });
    if (!page || !space || bar_.Busy() || bar_.Op().State().text != shown || !nav_.Root() ||
        nav_.Root()->Name() != drive)
        co_return;
    bar_.SetText(Model::Summary(prefix, nav_.Root(), space));
}

void DiskUsagePage::Show(const DiskNode* folder, const DiskNode* toSelect) {
    nav_.Show(folder, toSelect);
    ShowFolder();
}

void DiskUsagePage::ShowFolder() {
    const DiskNode* folder = nav_.Current();
    for (DiskChartView* chart : {static_cast<DiskChartView*>(treemap_), static_cast<DiskChartView*>(sunburst_)}) {
        chart->SetRoot(folder);
        chart->MarkLayoutDirty();
    }
    hoverText_->SetText({});
    folderTitle_->SetText(Model::FolderTitle(folder));
    folderTitle_->tooltip = folder ? Core::Text::Shown(folder->FullPath()) : std::wstring();
    syncing_ = true;
    list_->SetSelection({});
    list_->SetCount(static_cast<int>(nav_.Items().size()));
    syncing_ = false;
    ShowSelection(false);
}

void DiskUsagePage::Select(const DiskNode* node, bool syncList) {
    nav_.Select(node);
    ShowSelection(!syncList);
}

void DiskUsagePage::ShowSelection(bool fromList) {
    const DiskNode* node = nav_.Selected();
    for (DiskChartView* chart : {static_cast<DiskChartView*>(treemap_), static_cast<DiskChartView*>(sunburst_)}) {
        if (chart->Selected() != node) chart->SetSelected(node);
    }
    selectionText_->SetText(node ? Core::Text::Shown(DiskNames::DisplayName(node)) + L"  " +
                                       Core::PathUtil::FormatSize(node->Size())
                                 : std::wstring());
    if (!syncing_) {
        syncing_ = true;
        const auto list = nav_.ListSelectionAfterSelect(fromList, list_->Selected());
        if (list.change && list.row >= 0) {
            list_->SetSelection({list.row}, list.row);
            list_->EnsureVisible(list.row);
        } else if (list.change) {
            list_->SetSelection({});
        }
        syncing_ = false;
    }
    auto [title, text] = Model::Detail(node, nav_.Base(), node ? node->ModifiedLocal() : std::nullopt);
    detailTitle_->SetText(title);
    detailText_->SetText(text);
    LookUpSelectionRule(node);  // the rule's line and "Remove safely" come with the worker's answer
    UpdateButtons();
}

void DiskUsagePage::UpdateButtons() {
    const auto enabled = nav_.EnabledFor(list_->Selected());
    explorer_->SetEnabled(enabled.pathCommands);
    copyPath_->SetEnabled(enabled.pathCommands);
    if (bar_.Busy()) return;  // the operation enables the rest again when it ends
    safe_->SetVisible(rule_.has_value());
    safe_->tooltip = rule_ ? L::T(rule_->Title) : std::wstring();
    for (ButtonNode* button : {recycle_, delete_, quickRecycle_, quickDelete_}) button->SetEnabled(enabled.deletion);
    up_->SetEnabled(enabled.up);
    rescan_->SetEnabled(enabled.rescan);
    home_->SetEnabled(enabled.home);
}

void DiskUsagePage::Activate(const DiskNode* node) {
    if (!bar_.Busy() && nav_.Activate(node)) ShowFolder();
}

void DiskUsagePage::GoUp() {
    if (!bar_.Busy() && nav_.GoUp()) ShowFolder();
}

void DiskUsagePage::SetMode(bool sunburst) {
    sunburst_->SetVisible(sunburst);
    treemap_->SetVisible(!sunburst);
    sunburstButton_->SetClass(sunburst ? BtnClass::Accent : BtnClass::Ghost);
    treemapButton_->SetClass(sunburst ? BtnClass::Ghost : BtnClass::Accent);
    sunburstButton_->SetPressed(sunburst);
    treemapButton_->SetPressed(!sunburst);
}

void DiskUsagePage::SetDetailLevel(int level) {
    nav_.SetDetailLevel(level);
    const auto [treemapDepth, sunburstDepth] = nav_.DepthLimits();
    treemap_->SetDepthLimit(treemapDepth);
    sunburst_->SetDepthLimit(sunburstDepth);
}

void DiskUsagePage::SetExpanded(bool on) {
    nav_.SetExpanded(on);
    status_->SetVisible(!on);
    mainGrid_->SetSideShown(!on);
    pathRow_->SetVisible(!on);
    header_->SetVisible(!on);
    quickGroup_->SetVisible(on);
    fullScreen_->SetIcon(on ? CommonIcons::Collapse : CommonIcons::Expand);
    fullScreen_->tooltip = on ? L::T(L"Exit full screen (Esc)") : L::T(L"Full screen (F11)");
    SetFocusMode(on);
    DiskChartView& chart = sunburst_->IsVisible() ? static_cast<DiskChartView&>(*sunburst_) : *treemap_;
    if (chart.Hwnd()) chart.Focus();
}

void DiskUsagePage::PaintRow(Painter& p, size_t item, RowState state, const RectF& rect) const {
    const DiskNode& node = *nav_.Items()[item];
    const Rgba backdrop = VirtualListNode::RowBackground(p.Colors(), list_->background, state);
    const Rgba colour = node.IsAggregate() ? Colors::Muted
                        : node.IsLink()     ? Colors::Violet
                        : node.IsDirectory() ? Colors::Warn
                                             : Colors::Accent;
    const std::wstring_view icon =
        node.IsAggregate() ? CommonIcons::DeleteItems : node.IsDirectory() ? CommonIcons::Folder : CommonIcons::Program;
    p.Icon(icon, {rect.x + 6, rect.y + (rect.h - 16) / 2, 16, 16}, colour);
    const float right = 110;
    const RectF name{rect.x + 30, rect.y + 3, rect.w - 30 - right, 18};
    p.Text(Core::Text::Shown(DiskNames::DisplayName(&node)), name, {12.5f, 400}, p.Colors().Text, backdrop);
    std::wstring second;
    if (node.IsDirectory()) {
        second = Format(L::T(L"{0} files"), Core::Invariant::Grouped(node.FileCount()));
    } else if (const auto modified = node.ModifiedLocal()) {
        second = Core::Invariant::Format(*modified, L"yyyy-MM-dd");
    }
    p.Text(second, {name.x, name.y + 18, name.w, 16}, {11, 400}, p.Colors().SubText, backdrop);
    const RectF size{rect.x + rect.w - right, rect.y + 3, right - 8, 18};
    p.Text(Core::PathUtil::FormatSize(node.Size()), size, {12.5f, 600}, p.Colors().Text, backdrop,
           {.align = TextAlign::Right});
    const double share = Model::ShareOfParent(node);
    const RectF track{size.x, rect.y + 26, 70, 5};
    p.Round(track, 2.5f, p.Colors().Border);
    p.Round({track.x, track.y, static_cast<float>(70 * share / 100), 5}, 2.5f, colour);
    p.Text(Core::Invariant::Fixed(share, 0) + L"%", {track.x + 74, rect.y + 20, 34, 16}, {11, 400}, p.Colors().SubText,
           backdrop);
}

}  // namespace Vantorel::Ui
