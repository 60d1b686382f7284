#include "ui/pages/storeapps/StoreAppsPage.h"

#include <algorithm>
#include <utility>

#include "app/L.h"
#include "core/base/AppLog.h"
#include "core/base/LocalFile.h"
#include "core/support/Text.h"
#include "ui/controls/ButtonNode.h"
#include "ui/controls/CheckNode.h"
#include "ui/controls/EditNode.h"
#include "ui/graphics/CommonIcons.h"
#include "ui/graphics/Images.h"
#include "ui/graphics/Palette.h"
#include "ui/graphics/TextMeasure.h"
#include "ui/kit/Kit.h"
#include "ui/lists/ListBinding.h"
#include "ui/lists/ListPage.h"
#include "ui/pages/PageTable.h"
#include "ui/runtime/Worker.h"

namespace Vantorel::Ui {
namespace {

constexpr float RowHeight = 46, Tile = 28, SidePadding = 12;
constexpr TextStyle NameStyle{13.5f, 600, false};
constexpr TextStyle SubStyle{11.5f, 400, false};
// Logos are small pictures; a file larger than this is not one.
constexpr size_t MaxLogoBytes = 4 * 1024 * 1024;

std::wstring_view StoreIcon() { return PageSlots()[PageIndex::WindowsApps].icon; }

}  // namespace

std::shared_ptr<StoreAppsPage> StoreAppsPage::Make(PageHost& host) {
    return std::shared_ptr<StoreAppsPage>(new StoreAppsPage(host));
}

StoreAppsPage::StoreAppsPage(PageHost& host)
    : PageOf(host), logos_([this](uint64_t generation, auto batch) { TakeLogos(generation, std::move(batch)); }) {
    auto refresh = Kit::Btn(L::T(L"Refresh").c_str(), CommonIcons::Refresh, BtnClass::Default,
                            Bound([](StoreAppsPage& page) { Fire(page.LoadAsync()); }), 34);
    refresh->va = Align::Center;
    refresh->id = L"storeApps.refresh";
    refresh_ = refresh.get();
    auto header = Kit::PageHeader(StoreIcon(), L::T(L"Windows apps"),
                                  L::T(L"Microsoft Store and preinstalled apps (Candy Crush, Xbox, News, Teams...)."),
                                  std::move(refresh));

    auto search = std::make_unique<EditNode>(L::T(L"Search apps..."));
    search->height = 34;
    search->id = L"storeApps.search";
    search->onChanged = [this](const std::wstring&) { Apply(); };
    search_ = search.get();
    auto showSystem = std::make_unique<CheckNode>(L::T(L"Show system apps"));
    showSystem->margin = {12, 0, 0, 0};
    showSystem->va = Align::Center;
    showSystem->id = L"storeApps.showSystem";
    showSystem->onChanged = [this](CheckState) { Apply(); };
    showSystem_ = showSystem.get();
    auto filters = Kit::Cols(L"*,Auto", std::move(search), std::move(showSystem));

    auto root = ListPage::Build(
        {.header = std::move(header), .filters = std::move(filters), .list = BuildList(), .actions = BuildActionRow()});
    root->accessibleName = L::T(L"Windows apps");
    SetView(std::move(root));
    removal_.DisableWhileBusy(remove_, refresh_);
}

NodePtr StoreAppsPage::BuildList() {
    // A failed listing is said where the list would be, wrapped: the list shows nothing then.
    auto failure = Kit::Text(L"", 13, 400, Key::Text, true);
    failure->id = L"storeApps.failure";
    failure->margin = Thick(12);
    failure->SetVisible(false);
    failure_ = failure.get();
    auto list = std::make_unique<VirtualListNode>();
    list->rowHeight = RowHeight;
    list->id = L"storeApps.list";
    list->accessibleName = L::T(L"Windows apps");
    ListBinding::Bind(*list, {
        .shown = [this]() -> const std::vector<size_t>& { return model_.Visible(); },
        .paint = [this](Painter& p, size_t index, RowState state, const RectF& rect) { PaintRow(p, index, state, rect); },
        .name = [this](size_t index) { return Core::Text::Shown(model_.App(index).DisplayName); },
        .spoken = [this](size_t index) { return StoreAppsModel::SpokenText(model_.App(index)); },
        .ticks = &model_.Ticks(),
    });
    list_ = list.get();
    return Kit::Rows(L"Auto,*", std::move(failure), std::move(list));
}

NodePtr StoreAppsPage::BuildActionRow() {
    auto count = Kit::Text(model_.CountText(), 12.5, 400, Key::SubText, false);
    count->va = Align::Center;
    count->id = L"storeApps.count";
    count_ = count.get();
    auto allUsers = std::make_unique<CheckNode>(L::T(L"Remove for all users"));
    allUsers->margin = {12, 0, 0, 0};
    allUsers->va = Align::Center;
    allUsers->id = L"storeApps.allUsers";
    allUsers_ = allUsers.get();
    auto remove = Kit::Btn(L::T(L"Remove selected").c_str(), CommonIcons::Trash, BtnClass::Accent,
                           Bound([](StoreAppsPage& page) { Fire(page.RemoveAsync()); }), 36);
    remove->margin = {12, 0, 0, 0};
    remove->id = L"storeApps.remove";
    remove_ = remove.get();
    return Kit::Cols(L"*,Auto,Auto", std::move(count), std::move(allUsers), std::move(remove));
}

void StoreAppsPage::OnShown() {
    if (!loaded_) Fire(LoadAsync());
}

Task<> StoreAppsPage::LoadAsync() {
    if (load_.Busy()) co_return;
    const auto page = Hold();
    const std::wstring loading = L::T(L"Loading Windows apps...");
    count_->SetText(loading);
    Core::StoreListing listing;
    const OperationEnd end = co_await load_.Run(loading, AttachedWatch(), StopToken(),
                                                [&](std::stop_token, OperationProgress&) {
                                                    listing = Core::StoreApps::Load(false);
                                                });
    // Replaced meanwhile (a language switch): its tree is not ours to touch.
    if (end == OperationEnd::Detached) co_return;
    if (end != OperationEnd::Finished) {
        count_->SetText(model_.CountText());  // the list and the count stay as they are
        co_return;
    }
    // A listing that failed is tried again at the next showing, and logged only when it
    // failed otherwise than the try before.
    loaded_ = !listing.Error;
    const std::optional<std::wstring> error = listing.Error;
    if (model_.Load(std::move(listing))) Core::AppLog::Write(Core::StoreApps::ListingLogLine(*error));
    failure_->SetText(model_.FailureText());
    failure_->SetVisible(model_.Failed());
    list_->SetVisible(!model_.Failed());
    Apply();
    // Nothing listed is nothing to remove: the button would do nothing.
    remove_->SetEnabled(!model_.Failed() && !removal_.Busy());
    count_->SetInk(model_.Failed() ? Ink::V(Colors::Danger) : Ink::K(Key::SubText));
    // Logos are decoded from files the packages name: off the UI thread, as pixels.
    std::vector<std::wstring> files;
    files.reserve(model_.Apps().size());
    for (const auto& app : model_.Apps()) files.push_back(app.LogoPath);
    const size_t count = files.size();
    logos_.Load(
        model_.Generation(), count,
        [files = std::move(files)](size_t i) -> Logo {
            if (files[i].empty()) return nullptr;
            const auto bytes = Core::LocalFile::ReadWhole(files[i], MaxLogoBytes);
            return bytes ? Images::Decode(bytes->data(), bytes->size()) : nullptr;
        },
        StopToken());
}

void StoreAppsPage::Apply() {
    model_.Apply(search_->Text(), showSystem_->Checked());
    list_->SetSelection({});
    list_->SetCount(static_cast<int>(model_.Visible().size()));
    if (!load_.Busy() && !removal_.Busy()) count_->SetText(model_.CountText());
}

std::vector<size_t> StoreAppsPage::SelectedItems() const {
    return ListBinding::ItemsAt(model_.Visible(), list_->Selected());
}

Task<> StoreAppsPage::RemoveAsync() {
    if (removal_.Busy() || load_.Busy()) co_return;  // a second press, or a dialog's loop running this again
    const auto page = Hold();
    const bool removed = co_await RemoveSelected();
    if (!page || !removed) co_return;
    // After the removal's flow: the reload decides whether anything can be removed next.
    loaded_ = false;
    co_await LoadAsync();
}

Task<bool> StoreAppsPage::RemoveSelected() {
    const auto page = Hold();
    const std::optional<OperationFlow> flow = removal_.Begin();
    if (!flow) co_return false;
    const StoreAppsModel::Removal removal = StoreAppsModel::SplitRemovable(model_.Targets(SelectedItems()));
    if (removal.notRemovableLeftOut) {
        co_await Kit::Error(Owner(), L::T(L"Not removable"), L::T(L"Windows marks some selected apps as not removable."));
        if (!page) co_return false;
    }
    if (removal.removable.empty()) co_return false;
    const bool allUsers = allUsers_->Checked();
    const bool confirmed = co_await Kit::Confirm(Owner(), L::T(L"Remove apps"),
                                                 StoreAppsModel::ConfirmText(removal.removable), L::T(L"Remove"), true);
    if (!page || !confirmed) co_return false;

    RemovalErrors errors;
    for (const Core::StoreApp& app : removal.removable) {
        count_->SetText(L::T(L"Removing ") + Core::Text::Shown(app.DisplayName) + L"...");
        const std::optional<std::wstring> error = co_await Worker([&] { return Core::StoreApps::Remove(app, allUsers); });
        // Replaced meanwhile: the removal that ran has finished; start no other.
        if (!page) co_return false;
        if (error) errors.Add(app.DisplayName, *error);
    }
    if (!errors.Empty()) {
        co_await Kit::Error(Owner(), L::T(L"Some apps were not removed"), errors.DialogText());
        if (!page) co_return false;
    }
    co_return true;
}

void StoreAppsPage::PaintRow(Painter& p, size_t index, RowState state, const RectF& rect) {
    const Core::StoreApp& app = model_.App(index);
    const Palette& pal = p.Colors();
    const Rgba background = VirtualListNode::RowBackground(pal, list_->background, state);
    const RectF tile{rect.x + SidePadding, rect.y + (rect.h - Tile) / 2, Tile, Tile};
    if (app.Icon && app.Icon->width > 0) {
        p.Image(*app.Icon, tile);
    } else {
        p.Round(tile, 7, WithAlpha(Colors::Accent, 34));
        p.Icon(StoreIcon(), {tile.x + 6.5f, tile.y + 6.5f, 15, 15}, Colors::Accent);
    }
    GdiTextMeasurer measurer(p.Scale());
    const std::vector<RowBadge> badges = StoreAppsModel::Badges(app);
    const float right = rect.Right() - SidePadding;
    const float badgesX = right - RowBadges::Width(measurer, badges);
    RowBadges::Paint(p, measurer, badges, badgesX, rect.y + (rect.h - RowBadges::Height) / 2, right + RowBadges::Gap,
                     background);
    const float textX = tile.Right() + 12;
    const float textW = std::max(0.0f, badgesX - 8 - textX);
    const float top = rect.y + (rect.h - 36) / 2;
    p.Text(Core::Text::Shown(app.DisplayName), {textX, top, textW, 19}, NameStyle, pal.Text, background);
    p.Text(StoreAppsModel::SubText(app), {textX, top + 20, textW, 16}, SubStyle, pal.SubText, background);
}

void StoreAppsPage::TakeLogos(uint64_t generation, BatchLoader<Logo>::Batch logos) {
    for (auto& [index, logo] : logos) {
        if (!model_.SetIcon(generation, index, std::move(logo))) return;
    }
    // Repaint, never rebind: the scroll position, the selection and the ticks stay.
    if (!model_.Visible().empty()) list_->RedrawRows(0, static_cast<int>(model_.Visible().size()) - 1);
}

}  // namespace Vantorel::Ui
