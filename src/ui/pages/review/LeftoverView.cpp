#include "ui/pages/review/LeftoverView.h"

#include <algorithm>
#include <utility>

#include "app/L.h"
#include "core/processes/Processes.h"
#include "core/support/Text.h"
#include "ui/kit/Kit.h"
#include "ui/layout/Panels.h"
#include "ui/layout/GridDefs.h"
#include "ui/lists/ListBinding.h"
#include "ui/pages/review/LeftoverRowPainter.h"
#include "ui/runtime/Task.h"

namespace Vantorel::Ui {

LeftoverView::LeftoverView(std::shared_ptr<std::vector<Core::Leftover>> items)
    : items_(items ? std::move(items) : std::make_shared<std::vector<Core::Leftover>>()), model_(FactsOf(*items_)) {
    rows = GridDefs::Parse(L"Auto,*");
    margin = {0, 0, 0, 10};
    auto header = BuildHeader();
    header->row = 0;
    Add(std::move(header));
    auto list = BuildList();
    list->row = 1;
    Add(std::move(list));

    const auto watch = Watched();
    menu_.Add(L::T(L"Open location"),
              [this, watch](const size_t& item) {
                  if (watch) OpenItem(item);
              },
              CommonIcons::ExternalLink)
        .Add(L::T(L"Copy path"),
             [this, watch](const size_t& item) {
                 if (watch && item < items_->size()) Fire(Kit::CopyText(*list_, (*items_)[item].Display()));
             },
             CommonIcons::Copy);
}

std::vector<LeftoverFacts> LeftoverView::FactsOf(const std::vector<Core::Leftover>& items) {
    std::vector<LeftoverFacts> facts;
    facts.reserve(items.size());
    for (const Core::Leftover& item : items) {
        LeftoverFacts f;
        f.kind = item.Kind;
        f.certain = item.Certain;
        f.selected = item.Selected;
        f.hasPath = !item.Path.empty();
        f.display = item.Display();
        f.reason = item.Reason;
        f.program = item.Program;
        facts.push_back(std::move(f));
    }
    return facts;
}

std::unique_ptr<Node> LeftoverView::BuildHeader() {
    std::vector<std::wstring> labels;
    for (int i = 0; i < LeftoverTabCount; ++i) labels.push_back(model_.TabLabel(static_cast<LeftoverTab>(i)));
    auto tabs = std::make_unique<TabStripNode>(std::move(labels));
    tabs->id = L"leftovers.tabs";
    tabs->SetAccessibleName(L::T(L"Leftover kinds"));
    tabs->ha = Align::Start;
    tabs->Select(static_cast<int>(model_.Tab()));
    tabs->onChanged = [this](int tab) { SelectTab(static_cast<LeftoverTab>(tab)); };
    tabs_ = tabs.get();
    const std::pair<const wchar_t*, LeftoverGroup> groupButtons[] = {{L"Select all", LeftoverGroup::All},
                                                                     {L"Select none", LeftoverGroup::None},
                                                                     {L"Only certain", LeftoverGroup::OnlyCertain}};
    auto groups = Kit::H(2);
    for (const auto& [text, group] : groupButtons) {
        const std::wstring label = L::T(text);
        auto button = Kit::Btn(label.c_str(), L"", BtnClass::Ghost, [this, group = group] { SetAll(group); }, 30);
        button->id = L"leftovers.group" + std::to_wstring(static_cast<int>(group));
        groups_[static_cast<size_t>(group)] = button.get();
        groups->Add(std::move(button));
    }
    // Long labels (Vietnamese, a narrow window) put the group buttons under the tabs, never
    // over them.
    auto header = std::make_unique<WrapNode>(12, 6);
    header->Add(std::move(tabs));
    header->Add(std::move(groups));
    header->margin = {0, 0, 0, 8};
    return header;
}

std::unique_ptr<Node> LeftoverView::BuildList() {
    auto list = std::make_unique<VirtualListNode>();
    list->id = L"leftovers.list";
    list->accessibleName = L::T(L"Leftovers");
    list->rowHeight = LeftoverRowPainter::RowHeight;
    list->checkColumn = LeftoverRowPainter::CheckColumn;
    list->singleSelection = true;
    list->background = Key::Surface;  // the card's own colour: the list shows as part of it
    ListBinding::Bind(*list, {
        .shown = [this]() -> const std::vector<size_t>& { return model_.Visible(); },
        .paint = [this](Painter& p, size_t item, RowState state, const RectF& rect) {
            LeftoverRowPainter::Paint(p, model_.Items()[item], model_.IsTicked(item), rect,
                                      VirtualListNode::RowBackground(p.Colors(), Key::Surface, state));
        },
        .name = [this](size_t item) { return Core::Text::Shown(model_.Items()[item].display); },
        .spoken = [this](size_t item) { return LeftoverRowPainter::SpokenText(model_.Items()[item]); },
        .tip = [this](size_t item) { return Core::Text::Shown(model_.Items()[item].display); },
        .ticks = &model_.Ticks(),
        .onTicksChanged = [this] { Changed(); },
        .onActivate = [this](size_t item) { OpenItem(item); },
    });
    list->onContextMenu = [this](int row, POINT screen) { ShowMenu(row, screen); };
    list->SetCount(static_cast<int>(model_.Visible().size()));
    list_ = list.get();
    return Kit::Card(std::move(list), 4);
}

std::vector<const Core::Leftover*> LeftoverView::Visible() const {
    std::vector<const Core::Leftover*> visible;
    visible.reserve(model_.Visible().size());
    for (size_t item : model_.Visible())
        if (item < items_->size()) visible.push_back(&(*items_)[item]);
    return visible;
}

void LeftoverView::SelectTab(LeftoverTab tab) {
    model_.SetTab(tab);
    tabs_->Select(static_cast<int>(model_.Tab()));
    // The rows now show other items: a selection would point at one the user never chose.
    list_->SetSelection({});
    Fill();
}

void LeftoverView::SetAll(LeftoverGroup group) {
    model_.SelectGroup(group);
    Fill();
    list_->AllTicksChanged();
    Changed();
}

void LeftoverView::Fill() {
    // Rows are painted from the model, so a new count and a repaint rebuild every row.
    list_->SetCount(static_cast<int>(model_.Visible().size()));
}

void LeftoverView::Changed() {
    const size_t n = std::min(model_.Items().size(), items_->size());
    for (size_t i = 0; i < n; ++i) (*items_)[i].Selected = model_.IsTicked(i);
    SelectionChanged.Raise();
}

void LeftoverView::OpenSelected() {
    const std::vector<int> selected = list_->Selected();
    if (!selected.empty()) OpenItem(model_.ItemAt(selected.front()));
}

void LeftoverView::OpenItem(size_t item) const {
    if (item >= items_->size()) return;
    const Core::Leftover& leftover = (*items_)[item];
    switch (LeftoverModel::OpenerOf(leftover.Kind, !leftover.Path.empty())) {
        case LocationOpener::RegistryEditor: (void)Core::Processes::OpenRegedit(leftover.Key); break;
        case LocationOpener::Explorer: Core::Processes::ShowInExplorer(leftover.Path); break;
        case LocationOpener::Nothing: break;
    }
}

void LeftoverView::ShowMenu(int row, POINT screen) {
    size_t item = model_.ItemAt(row);
    if (item >= model_.Items().size()) {
        const std::vector<int> selected = list_->Selected();
        if (selected.empty()) return;
        item = model_.ItemAt(selected.front());
        if (item >= model_.Items().size()) return;
    }
    (void)menu_.Show(list_->Hwnd(), screen, item);
}

}  // namespace Vantorel::Ui
