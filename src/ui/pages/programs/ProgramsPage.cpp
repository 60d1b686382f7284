#include "ui/pages/programs/ProgramsPage.h"

#include <algorithm>
#include <utility>

#include "app/Format.h"
#include "app/L.h"
#include "core/base/AppLog.h"
#include "core/uninstall/IconExtractor.h"
#include "core/base/LocalTime.h"
#include "core/processes/Processes.h"
#include "ui/pages/PageTable.h"
#include "ui/pages/UninstallerChecks.h"
#include "core/support/Text.h"
#include "core/uninstall/BundleSignature.h"
#include "core/uninstall/ProductCode.h"
#include "core/uninstall/ProgramInventory.h"
#include "core/uninstall/UninstallRunner.h"
#include "ui/controls/CheckNode.h"
#include "ui/controls/CopyValueNode.h"
#include "ui/controls/ComboNode.h"
#include "ui/lists/ListBinding.h"
#include "ui/layout/GridDefs.h"
#include "ui/lists/ListPage.h"
#include "ui/controls/EditNode.h"
#include "ui/controls/VirtualListNode.h"
#include "ui/graphics/CommonIcons.h"
#include "ui/graphics/Images.h"
#include "ui/hosts/ScrollNode.h"
#include "ui/kit/Kit.h"
#include "ui/pages/programs/ProgramDetails.h"
#include "ui/runtime/Worker.h"
#include "ui/windows/Window.h"

namespace Vantorel::Ui {
namespace {

ProgramFacts FactsOf(const Core::ProgramEntry& e) {
    ProgramFacts f;
    f.keyName = e.KeyName;
    f.displayName = e.DisplayName;
    f.publisher = e.Publisher;
    f.version = e.DisplayVersion;
    f.installLocation = e.InstallLocation;
    f.uninstallString = e.UninstallString;
    f.comments = e.Comments;
    f.productCode = e.ProductCode;
    if (e.IsMsi) f.packedCode = Core::ProductCode::Pack(e.ProductCode).value_or(std::wstring());
    f.localPackage = e.LocalPackage;
    f.registry = e.Location.HiveShort() + L"\\" + e.Location.Path;
    if (e.Bundle) {
        f.bundled = true;
        f.bundleLegit = e.Bundle->LegitButBundled;
        f.bundleName = e.Bundle->Name;
    }
    f.sizeBytes = e.EstimatedSizeBytes;
    f.scope = e.Scope;
    f.userSid = e.UserSid;
    f.iconSource = e.DisplayIcon;
    f.isMsi = e.IsMsi;
    f.isOrphanMsi = e.IsOrphanMsi;
    f.msiPackageMissing = e.MsiPackageMissing;
    f.noRemove = e.NoRemove;
    f.installDate = e.InstallDate;
    return f;
}

std::unique_ptr<TextNode> Wrapped(std::wstring_view text, double size, int weight, Key key) {
    return Kit::Text(text, size, weight, key, true);
}

std::unique_ptr<BoxNode> WarnBadge(const std::wstring& text) {
    auto badge = Kit::Badge(text, Colors::Warn);
    badge->ha = Align::Start;
    return badge;
}

}  // namespace

std::shared_ptr<ProgramsPage> ProgramsPage::Make(PageHost& host, WizardRun wizard) {
    std::shared_ptr<ProgramsPage> page(new ProgramsPage(host, std::move(wizard)));
    page->OnProgramsChanged();
    return page;
}

ProgramsPage::ProgramsPage(PageHost& host, WizardRun wizard)
    : PageOf(host),
      wizard_(std::move(wizard)),
      model_([] { return Core::LocalTime::Now(); }),
      icons_([this](uint64_t generation, auto batch) { TakeIcons(generation, std::move(batch)); }),
      probes_([this](uint64_t generation, auto batch) { TakeProbes(generation, std::move(batch)); }) {
    auto refresh = Kit::Btn(
        L::T(L"Refresh").c_str(), CommonIcons::Refresh, BtnClass::Default, [] { Fire(AppState::ReloadAsync()); }, 34);
    refresh->va = Align::Center;
    refresh->id = L"programs.refresh";
    auto header =
        Kit::PageHeader(PageSlots()[PageIndex::Programs].icon, L::T(L"Installed programs"),
                        L::T(L"Uninstall with the program's own uninstaller, then scan the registry and disk for "
                             L"everything it left behind."),
                        std::move(refresh));

    auto search = std::make_unique<EditNode>(L::T(L"Search name, publisher, folder, GUID..."));
    search->height = 34;
    search->id = L"programs.search";
    search->onChanged = [this](const std::wstring&) { Apply(); };
    search_ = search.get();
    std::vector<std::wstring> filters{L::T(L"All programs"),
                                      L"x64",
                                      L"x86",
                                      L::T(L"Current users only"),
                                      L::T(L"Bundled apps"),
                                      L::T(L"Installed in the last 30 days"),
                                      L::T(L"Broken (uninstaller missing)"),
                                      L"Windows Installer (MSI)",
                                      L::T(L"Orphan / broken MSI")};
    auto filter = std::make_unique<ComboNode>(std::move(filters), 0);
    filter->height = 34;
    filter->id = L"programs.filter";
    filter->minW = 190;
    filter->margin = {8, 0, 0, 0};
    filter->accessibleName = L::T(L"Filter");
    filter->onChanged = [this](int) { Apply(); };
    filter_ = filter.get();
    std::vector<std::wstring> sorts{L::T(L"Sort: name"), L::T(L"Sort: size"), L::T(L"Sort: install date"),
                                    L::T(L"Sort: publisher")};
    auto sort = std::make_unique<ComboNode>(std::move(sorts), 0);
    sort->height = 34;
    sort->minW = 150;
    sort->margin = {8, 0, 0, 0};
    sort->accessibleName = L::T(L"Sort");
    sort->onChanged = [this](int) { Apply(); };
    sort_ = sort.get();
    // On a narrow page the search box narrows beside the two combo boxes, never under them.
    auto searchRow = Kit::Cols(L"*,Auto,Auto", std::move(search), std::move(filter), std::move(sort));

    auto details = Kit::V(10);
    details->accessibleName = L::T(L"Program details");
    details_ = details.get();
    auto detailsCard = Kit::Card(std::make_unique<ScrollNode>(std::move(details)), 14);
    detailsCard->width = 320;
    detailsCard->id = L"programs.detailsCard";

    const auto columns = GridDefs::Parse(ProgramRow::ColumnDefs);
    auto root = ListPage::Build({.header = std::move(header),
                                 .filters = std::move(searchRow),
                                 .columns = nullptr,
                                 .list = BuildListCard(),
                                 .side = std::move(detailsCard),
                                 .actions = BuildActionRow(),
                                 .listMin = GridDefs::Wanted(columns) + 2 * ProgramRow::SidePadding,
                                 .sideMin = 220,
                                 .listFloor = GridDefs::Least(columns) + 2 * ProgramRow::SidePadding});
    root->accessibleName = L::T(L"Installed programs");
    SetView(std::move(root));
    BuildMenu();
    KeepUntilDetached(AppState::OnProgramsChanged([this] { OnProgramsChanged(); }));
}

// ---- building ----

NodePtr ProgramsPage::BuildListCard() {
    auto selectAll = std::make_unique<CheckNode>(L"", true);
    selectAll->va = Align::Center;
    selectAll->minW = 0;
    selectAll->tooltip = L::T(L"Select or clear all visible programs (Ctrl+A / Esc)");
    selectAll->onChanged = [this](CheckState) { ToggleSelectAllVisible(); };
    selectAll_ = selectAll.get();
    auto caption = [](const wchar_t* text) { return Kit::Text(L::T(text), 11.5, 400, Key::SubText, false); };
    auto nameCaption = caption(L"Name");
    nameCaption->id = L"programs.nameColumn";
    auto dateCaption = caption(L"Installed");
    dateCaption->id = L"programs.dateColumn";
    auto listHeader = Kit::Cols(ProgramRow::ColumnDefs, std::move(selectAll), nullptr, std::move(nameCaption),
                                caption(L"Size"), std::move(dateCaption), caption(L"Type"));
    listHeader->margin = {ProgramRow::SidePadding, 10, ProgramRow::SidePadding, 4};

    auto list = std::make_unique<VirtualListNode>();
    list->rowHeight = ProgramRow::Height;
    list->checkColumn = ProgramRow::TickColumnEnd;
    list->id = L"programs.list";
    list->accessibleName = L::T(L"Installed programs");
    ListBinding::Bind(*list, {
        .shown = [this]() -> const std::vector<size_t>& { return model_.Visible(); },
        .paint = [this](Painter& p, size_t index, RowState state, const RectF& rect) { PaintRow(p, index, state, rect); },
        .name = [this](size_t index) { return Core::Text::Shown(model_.Program(index).displayName); },
        .spoken = [this](size_t index) {
            return ProgramRow::SpokenText(model_.Program(index), model_.KnownUninstallerMissing(index).value_or(false));
        },
        .tip = [this](size_t index) {
            GdiTextMeasurer measurer(1);
            const ProgramFacts& program = model_.Program(index);
            return rowPainter_.CutsName(program, measurer, list_->Bounds().w) ? Core::Text::Shown(program.displayName)
                                                                              : std::wstring();
        },
        .ticks = &model_.Ticks(),
        .onTicksChanged = [this] { UpdateBatchUi(); },
        .onActivate = [this](size_t) {
            if (!TargetEntries().empty()) Fire(UninstallSelected(false));
        },
    });
    list->onSelectionChanged = [this] { ScheduleDetails(); };
    list->onKey = [this](UINT vk, bool ctrl) { return OnListKey(vk, ctrl); };
    list->onContextMenu = [this](int, POINT screen) { OpenMenu(screen); };
    list_ = list.get();
    return Kit::Rows(L"Auto,*", std::move(listHeader), std::move(list));  // the scaffold puts it on a card
}

NodePtr ProgramsPage::BuildActionRow() {
    auto summary = Kit::Text(L::T(L"Loading..."), 12.5, 400, Key::SubText, false);
    summary_ = summary.get();
    auto clear = Kit::Btn(
        L::T(L"Clear selection").c_str(), CommonIcons::Cross, BtnClass::Ghost, [this] { ClearChecked(); }, 36);
    clear->margin = {8, 0, 0, 0};
    clear->SetVisible(false);
    clear_ = clear.get();
    auto scanOnly = Kit::Btn(
        L::T(L"Skip uninstaller, scan only").c_str(), CommonIcons::ScanOnly, BtnClass::Default,
        [this] { Fire(UninstallSelected(true)); }, 36);
    scanOnly->margin = {8, 0, 8, 0};
    scanOnly->tooltip = L::T(L"For broken programs: do not run their uninstaller, go straight to the leftover scan.");
    scanOnly_ = scanOnly.get();
    auto uninstall = Kit::Btn(
        L::T(L"Uninstall").c_str(), CommonIcons::Trash, BtnClass::Accent, [this] { Fire(UninstallSelected(false)); },
        36);
    uninstall->id = L"programs.uninstall";
    uninstall_ = uninstall.get();
    auto row =
        Kit::Cols(L"*,Auto,Auto,Auto", std::move(summary), std::move(clear), std::move(scanOnly), std::move(uninstall));
    row->margin = {0, 12, 0, 0};
    return row;
}

void ProgramsPage::BuildMenu() {
    menu_.Add(
        L::T(L"Uninstall"), [this](const MenuTarget& t) { Fire(UninstallAsync(t.targets, false)); },
        CommonIcons::Trash);
    menu_.Add(
        L::T(L"Skip uninstaller, scan only"), [this](const MenuTarget& t) { Fire(UninstallAsync(t.targets, true)); },
        CommonIcons::ScanOnly);
    menu_.Add(
        L::T(L"Remove entry from the list only"),
        [this](const MenuTarget& t) {
            if (t.first) Fire(RemoveEntryAsync(t.first));
        },
        CommonIcons::Cross);
    menu_.AddSeparator();
    menu_.Add(
        L::T(L"Open install folder"), [this](const MenuTarget& t) { Fire(OpenInstallFolderAsync(t.first)); },
        CommonIcons::Folder);
    menu_.Add(
        L::T(L"Open registry key"), [this](const MenuTarget& t) { OpenRegistryKey(t.first); }, CommonIcons::Database);
    menu_.Add(
        L::T(L"Search the web"),
        [this](const MenuTarget& t) {
            if (t.first) SearchWeb(t.first->DisplayName + L" " + t.first->Publisher);
        },
        CommonIcons::Magnifier);
    menu_.Add(
        L::T(L"Copy details"), [this](const MenuTarget& t) { CopyDetails(t.first); }, CommonIcons::Copy);
}

void ProgramsPage::OpenMenu(POINT screen) {
    MenuTarget target;
    target.targets = TargetEntries();
    const std::vector<size_t> selected = SelectedIndexes();
    if (!selected.empty()) target.first = (*programs_)[selected.front()];
    // The menu's loop runs the dispatcher: keep the page until it closes.
    const auto self = Self();
    menu_.Show(list_->Hwnd() ? list_->Hwnd() : Owner(), screen, std::move(target));
}

// ---- the list ----

const ProgramsPage::EntryPtr& ProgramsPage::EntryAt(int row) const {
    return (*programs_).at(model_.Visible().at(static_cast<size_t>(row)));
}

std::vector<size_t> ProgramsPage::SelectedIndexes() const {
    return ListBinding::ItemsAt(model_.Visible(), list_->Selected());
}

ProgramsPage::Entries ProgramsPage::EntriesOf(const std::vector<size_t>& indexes) const {
    Entries entries;
    entries.reserve(indexes.size());
    for (size_t i : indexes) entries.push_back((*programs_).at(i));
    return entries;
}

ProgramsPage::Entries ProgramsPage::TargetEntries() const { return EntriesOf(model_.Targets(SelectedIndexes())); }

void ProgramsPage::OnProgramsChanged() {
    // The selection and the focused program, by identity: the new list has new entries.
    std::vector<std::wstring> selectedIds;
    std::wstring focusedId;
    if (programs_) {
        selectedIds = model_.Ticks().IdsOf(SelectedIndexes());
        if (const auto focused = VisibleIndex(list_->Focused())) {
            if (auto ids = model_.Ticks().IdsOf({*focused}); !ids.empty()) focusedId = std::move(ids.front());
        }
    }
    programs_ = AppState::Programs();
    std::vector<ProgramFacts> facts;
    facts.reserve(programs_->size());
    for (const auto& entry : *programs_) facts.push_back(FactsOf(*entry));
    model_.SetPrograms(std::move(facts));
    // Answers another page already had for these very entries.
    for (size_t i = 0; i < programs_->size(); ++i)
        if (const auto missing = UninstallerChecks::Known(*(*programs_)[i]))
            (void)model_.SetUninstallerMissing(model_.Generation(), i, *missing);

    const std::vector<size_t> reselect = model_.Ticks().Find(selectedIds);
    const auto focusedIndex = model_.Ticks().Find(focusedId);
    list_->SetSelection({});
    Apply();
    Reselect(reselect, focusedIndex ? static_cast<std::ptrdiff_t>(*focusedIndex) : -1);
    if (Attached()) LoadRowFacts();
}

void ProgramsPage::Apply() {
    const std::vector<size_t> selected = SelectedIndexes();
    const auto focusedIndex = VisibleIndex(list_->Focused());
    const std::ptrdiff_t focused = focusedIndex ? static_cast<std::ptrdiff_t>(*focusedIndex) : -1;
    model_.query = search_->Text();
    model_.filter = static_cast<ProgramFilter>(std::max(0, filter_->Selected()));
    model_.sort = static_cast<ProgramSort>(std::max(0, sort_->Selected()));
    model_.Apply();
    list_->SetSelection({});
    list_->SetCount(static_cast<int>(model_.Visible().size()));
    Reselect(selected, focused);
    summary_->SetText(model_.Summary());
    UpdateBatchUi();
}

void ProgramsPage::Reselect(const std::vector<size_t>& indexes, std::ptrdiff_t focused) {
    if (indexes.empty() && focused < 0) return;
    const std::vector<int> rows = ListBinding::RowsOf(model_.Visible(), indexes);
    const std::vector<int> focusedRow =
        focused >= 0 ? ListBinding::RowsOf(model_.Visible(), {static_cast<size_t>(focused)}) : std::vector<int>{};
    list_->SetSelection(rows, focusedRow.empty() ? -1 : focusedRow.front());
}

std::optional<size_t> ProgramsPage::VisibleIndex(int row) const { return ListBinding::ItemAt(model_.Visible(), row); }

void ProgramsPage::PaintRow(Painter& p, size_t index, RowState state, const RectF& rect) {
    ProgramRow::State rowState;
    rowState.ticked = model_.IsTicked(index);
    rowState.uninstallerMissing = model_.KnownUninstallerMissing(index).value_or(false);
    rowState.icon = model_.Icon(index).get();
    GdiTextMeasurer measurer(p.Scale());
    rowPainter_.Paint(p, measurer, model_.Program(index), rowState, rect,
                      VirtualListNode::RowBackground(p.Colors(), list_->background, state));
}

void ProgramsPage::RedrawVisibleRows() {
    if (HWND list = list_->Hwnd()) ::InvalidateRect(list, nullptr, FALSE);
}

bool ProgramsPage::OnListKey(UINT vk, bool ctrl) {
    ListKey key = ListKey::Other;
    if (vk == VK_DELETE && !ctrl)
        key = ListKey::Delete;
    else if (vk == VK_SPACE && !ctrl)
        key = ListKey::Space;
    else if (vk == 'A' && ctrl)
        key = ListKey::CtrlA;
    else if (vk == VK_ESCAPE && !ctrl)
        key = ListKey::Escape;
    const std::vector<size_t> spaceTicks = ListBinding::ItemsAt(model_.Visible(), list_->RowsSpaceTicks());
    switch (model_.ActionFor(key, !spaceTicks.empty())) {
        case KeyAction::None: return false;
        case KeyAction::Uninstall: Fire(UninstallSelected(false)); return true;
        case KeyAction::ToggleSpaceTicks: model_.ToggleTicks(spaceTicks); break;
        case KeyAction::TickAllVisible: model_.TickAllVisible(); break;
        case KeyAction::ClearTicks: model_.ClearTicks(); break;
    }
    list_->AllTicksChanged();
    UpdateBatchUi();
    return true;
}

// ---- ticks and the header box ----

void ProgramsPage::UpdateBatchUi() {
    SyncSelectAllHeader();
    clear_->SetVisible(model_.TickCount() > 0);
    ShowDetails();
}

void ProgramsPage::SyncSelectAllHeader() {
    syncingHeader_ = true;
    switch (model_.Header()) {
        case TickState::Off: selectAll_->SetState(CheckState::Unchecked); break;
        case TickState::On: selectAll_->SetState(CheckState::Checked); break;
        case TickState::Mixed: selectAll_->SetState(CheckState::Indeterminate); break;
    }
    syncingHeader_ = false;
}

void ProgramsPage::ToggleSelectAllVisible() {
    if (syncingHeader_ || !model_.ToggleAllVisible()) {
        SyncSelectAllHeader();  // the click cycled the box: show the true state again
        return;
    }
    list_->AllTicksChanged();
    UpdateBatchUi();
}

void ProgramsPage::ClearChecked() {
    model_.ClearTicks();
    list_->AllTicksChanged();
    UpdateBatchUi();
}

// ---- the details panel ----

void ProgramsPage::ScheduleDetails() {
    // A range selection reports each row: build the panel once for all of them.
    if (detailsPending_) return;
    detailsPending_ = true;
    Kit::Ui(Bound([](ProgramsPage& page) { page.ShowDetails(); }));
}

void ProgramsPage::ShowDetails() {
    detailsPending_ = false;
    details_->ClearChildren();
    const std::vector<size_t> targets = model_.Targets(SelectedIndexes());
    uninstall_->SetEnabled(!targets.empty());
    scanOnly_->SetEnabled(!targets.empty());
    uninstall_->SetText(model_.UninstallLabel());
    if (targets.empty()) {
        details_->Add(
            Wrapped(L::T(L"Select a program to see its details. Tick checkboxes (kept across searches) or use "
                         L"Ctrl / Shift + click for a batch uninstall."),
                    12.5, 400, Key::SubText));
    } else if (targets.size() > 1) {
        ShowMany(targets);
    } else {
        ShowOne(targets.front());
    }
}

void ProgramsPage::ShowMany(const std::vector<size_t>& targets) {
    std::vector<const ProgramFacts*> facts;
    facts.reserve(targets.size());
    for (size_t i : targets) facts.push_back(&model_.Program(i));
    const ManyDetails many = ProgramDetails::Many(facts, model_.TickCount() > 0);
    details_->Add(Wrapped(many.heading, 15, 600, Key::Text));
    details_->Add(Kit::Text(many.sizeText, 12.5, 400, Key::SubText, false));
    if (many.tickNote)
        details_->Add(
            Wrapped(L::T(L"Checked items stay selected while you search or change filters."), 11.5, 400, Key::SubText));
    for (const auto& name : many.names)
        details_->Add(Kit::Text(Core::Text::Shown(name), 12.5, 400, Key::Text, false));
    if (!many.more.empty()) details_->Add(Kit::Text(many.more, 11.5, 400, Key::SubText, false));
}

void ProgramsPage::ShowOne(size_t index) {
    const ProgramFacts& program = model_.Program(index);
    const EntryPtr entry = (*programs_).at(index);

    auto image = std::make_unique<ImageNode>(model_.Icon(index), 40.0f);
    image->width = image->height = 40;
    image->va = Align::Start;
    auto names = Kit::V(2, Wrapped(Core::Text::Shown(program.displayName), 15, 600, Key::Text),
                        Wrapped(Core::Text::Shown(program.publisher), 12, 400, Key::SubText));
    names->margin = {10, 0, 0, 0};
    details_->Add(Kit::Cols(L"Auto,*", std::move(image), std::move(names)));

    for (const DetailLine& line : ProgramDetails::Lines(program, model_.KnownUninstallerMissing(index))) {
        switch (line.kind) {
            case DetailLine::Kind::Bundle: {
                auto icon = std::make_unique<IconNode>(CommonIcons::ShieldAlert, 14.0f, Ink::V(Colors::Danger));
                icon->va = Align::Center;
                auto card = std::make_unique<BoxNode>();
                card->radius = 12;
                card->padding = {10, 10, 10, 10};
                card->fill = Ink::V(WithAlpha(Colors::Danger, 24));
                card->Add(Kit::V(4, Kit::H(6, std::move(icon), Kit::Text(line.label, 12.5, 600, Key::Text, false)),
                                 Wrapped(Core::Text::Shown(line.value), 11.5, 400, Key::SubText)));
                details_->Add(std::move(card));
                break;
            }
            case DetailLine::Kind::Warning: details_->Add(WarnBadge(line.label)); break;
            case DetailLine::Kind::Row: {
                // Every value can be copied whole, however it wraps (a product code, a command
                // line, a registry path), by the pointer or the keyboard.
                const std::wstring shown = Core::Text::Shown(line.value);
                auto row = std::make_unique<CopyValueNode>(line.label, shown);
                row->tooltip = L::T(L"Click to copy");
                row->SetAccessibleName(Format(L::T(L"Copy {0}: {1}"), line.label, shown));
                row->onCopy = [this, value = line.value] { Fire(Kit::CopyText(*list_, value)); };
                details_->Add(std::move(row));
                break;
            }
        }
    }

    auto button = [](const wchar_t* icon, const wchar_t* tip, std::function<void()> action) {
        auto b = Kit::Btn(nullptr, icon, BtnClass::Default, std::move(action), 30);
        b->tooltip = L::T(tip);
        return b;
    };
    details_->Add(
        Kit::H(6, button(CommonIcons::Folder, L"Open install folder", [this, entry] { Fire(OpenInstallFolderAsync(entry)); }),
               button(CommonIcons::Database, L"Open registry key", [this, entry] { OpenRegistryKey(entry); }),
               button(CommonIcons::Magnifier, L"Search the web", [this, entry] { SearchWeb(entry->DisplayName); }),
               button(CommonIcons::Copy, L"Copy details", [this, entry] { CopyDetails(entry); })));
}

// ---- actions ----

Task<> ProgramsPage::OpenInstallFolderAsync(EntryPtr entry) {
    // One lookup at a time: a share that stopped answering holds one worker, not one a click.
    if (!entry) co_return;
    const auto page = Hold();
    const std::optional<OperationFlow> opening = openingFolder_.Begin();
    if (!opening) co_return;
    const ExplorerShow show = explorer_;
    co_await Worker([&] {
        for (const auto& folder : Core::ProgramInventory::InstallDirs(*entry)) show(folder);
    });
}

void ProgramsPage::OpenRegistryKey(const EntryPtr& entry) {
    if (entry) Core::Processes::OpenRegedit(entry->Location);
}

void ProgramsPage::SearchWeb(const std::wstring& query) {
    auto opened = Core::Processes::OpenShell(ProgramDetails::WebSearchAddress(query));
    if (opened.Error) Core::AppLog::Write(L"Web search failed: " + *opened.Error);
}

void ProgramsPage::CopyDetails(const EntryPtr& entry) {
    if (entry) Fire(Kit::CopyText(*list_, ProgramDetails::DetailsText(FactsOf(*entry))));
}

Task<> ProgramsPage::UninstallSelected(bool scanOnly) { return UninstallAsync(TargetEntries(), scanOnly); }

Task<> ProgramsPage::UninstallAsync(Entries targets, bool scanOnly) {
    const auto attached = Hold();
    if (targets.empty()) co_return;
    const std::optional<OperationFlow> flow = removal_.Begin();
    if (!flow) co_return;
    const auto protectedEntry =
        std::find_if(targets.begin(), targets.end(), [](const EntryPtr& e) { return e->NoRemove; });
    if (protectedEntry != targets.end()) {
        const bool go =
            co_await Kit::Confirm(Owner(), L::T(L"Protected entry"),
                                  Format(L::T(L"{0} is marked as not removable by its publisher. Continue anyway?"),
                                         Core::Text::Shown((*protectedEntry)->DisplayName)),
                                  L::T(L"Continue"), true);
        if (!go || !attached) co_return;
    }
    HWND owner = Owner();
    if (!owner) co_return;
    co_await wizard_(owner, std::move(targets), scanOnly);
    if (!attached) co_return;
    // The programs just handed over may be gone: neither their ticks nor their selection stay
    // on screen while the list reloads.
    model_.ClearTicks();
    list_->AllTicksChanged();
    list_->SetSelection({});
    UpdateBatchUi();
    co_await AppState::ReloadAsync();
}

Task<> ProgramsPage::RemoveEntryAsync(EntryPtr entry) {
    const auto attached = Hold();
    if (!entry) co_return;
    const std::optional<OperationFlow> flow = removal_.Begin();
    if (!flow) co_return;
    const bool go = co_await Kit::Confirm(Owner(), L::T(L"Remove entry only"),
                                          Format(L::T(L"Remove \"{0}\" from the list of installed programs? Nothing "
                                                      L"else is deleted; the key is backed up first."),
                                                 Core::Text::Shown(entry->DisplayName)),
                                          L::T(L"Remove entry"), true);
    if (!go || !attached) co_return;
    // The backup and the registry delete may wait on a slow disk: never on the UI thread.
    const auto error = co_await Worker([&] { return Core::UninstallRunner::RemoveEntry(*entry); });
    if (!attached) co_return;
    if (error) {
        co_await Kit::Error(Owner(), L::T(L"Could not remove the entry"), *error);
        if (!attached) co_return;
    }
    co_await AppState::ReloadAsync();
}

// ---- icons and uninstaller probes ----

void ProgramsPage::LoadRowFacts() {
    const AppState::Snapshot list = programs_;
    const uint64_t generation = model_.Generation();
    // Icons a reload kept are not extracted again.
    auto kept = std::make_shared<std::vector<std::shared_ptr<const ImagePixels>>>();
    for (size_t i = 0; i < list->size(); ++i) kept->push_back(model_.Icon(i));
    // Detaching the page stops both loads at their next program.
    icons_.Load(
        generation, list->size(),
        [list, kept](size_t i) -> std::shared_ptr<const ImagePixels> {
            if ((*kept)[i]) return (*kept)[i];
            const auto bytes = Core::IconExtractor::ForProgram(*(*list)[i], 32);
            return bytes ? Images::Decode(bytes->data(), bytes->size()) : nullptr;
        },
        StopToken());
    // A missing uninstaller on a network share can stall its probe: rows, the Broken filter,
    // the details and every other page take the answer once it is known.
    probes_.Load(
        generation, list->size(), [list](size_t i) { return std::optional<bool>(UninstallerChecks::Probe(*(*list)[i])); },
        StopToken());
}

void ProgramsPage::TakeIcons(uint64_t generation, BatchLoader<std::shared_ptr<const ImagePixels>>::Batch icons) {
    bool shownChanged = false;
    const std::vector<size_t> targets = model_.Targets(SelectedIndexes());
    for (auto& [index, pixels] : icons) {
        if (!model_.SetIcon(generation, index, std::move(pixels))) return;
        if (targets.size() == 1 && targets.front() == index) shownChanged = true;
    }
    // Repaint, never rebind: the scroll position, the selection and the ticks stay.
    RedrawVisibleRows();
    if (shownChanged) ScheduleDetails();
}

void ProgramsPage::TakeProbes(uint64_t generation, BatchLoader<std::optional<bool>>::Batch answers) {
    bool anyMissing = false, shownAnswered = false;
    const std::vector<size_t> targets = model_.Targets(SelectedIndexes());
    for (const auto& [index, answer] : answers) {
        const bool missing = answer.value_or(true);
        if (!model_.SetUninstallerMissing(generation, index, missing)) return;
        UninstallerChecks::Remember((*programs_)[index], missing);
        anyMissing = anyMissing || missing;
        shownAnswered = shownAnswered || (targets.size() == 1 && targets.front() == index);
    }
    // The Broken filter shows what is known so far; its summary says while answers still come.
    if (model_.filter == ProgramFilter::Broken) {
        Apply();
        return;
    }
    if (anyMissing) RedrawVisibleRows();
    if (shownAnswered) ScheduleDetails();
}

}  // namespace Vantorel::Ui
