#pragma once
// One binding from an owner-data list's callbacks (VirtualListNode) to a page's model: the
// list's rows are the model's view (items in display order), and every callback the list
// asks by row is answered for the row's item: painting, the name (type-ahead), what a screen
// reader reads, the tool tip, the tick and its toggle, activation. A page states what its
// items are once instead of mapping rows to items in each callback.
//
//   ListBinding::Bind(*list, {
//       .shown = [this]() -> const std::vector<size_t>& { return model_.Visible(); },
//       .paint = [this](Painter& p, size_t item, RowState state, const RectF& rect) { ... },
//       .name = [this](size_t item) { return model_.Name(item); },
//       .ticks = &model_.Ticks(),
//       .onTicksChanged = [this] { UpdateCounts(); },
//   });
//   list->SetCount(ListBinding::Rows(...));   // after each new view
//
// UI thread only; the functions may keep the page (`this`) as the list's other callbacks do.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/controls/VirtualListNode.h"
#include "ui/lists/TickSet.h"

namespace Vantorel::Ui {

struct ListBinding {
    // The view: the model's items in the order the rows show them.
    std::function<const std::vector<size_t>&()> shown;
    // Paints an item's row over its background (already filled; RowBackground's colour).
    std::function<void(Painter&, size_t item, RowState, const RectF&)> paint;
    // The item's name (type-ahead, and screen readers unless `spoken` is set), everything
    // its row shows for screen readers, and its tool tip.
    std::function<std::wstring(size_t item)> name, spoken, tip;
    // The ticks, when rows can be ticked (the list's check column toggles them), and who
    // wants to know after a tick changed.
    TickSet* ticks = nullptr;
    std::function<void()> onTicksChanged;
    // A double click or Enter on an item.
    std::function<void(size_t item)> onActivate;

    // Wires the list's row callbacks to this binding (the list keeps a copy).
    static void Bind(VirtualListNode& list, ListBinding binding);
    // The item a row shows; nothing outside the view.
    [[nodiscard]] static std::optional<size_t> ItemAt(const std::vector<size_t>& shown, int row);
    // The items of rows (a selection), in the rows' order, leaving out rows outside the view.
    [[nodiscard]] static std::vector<size_t> ItemsAt(const std::vector<size_t>& shown, const std::vector<int>& rows);
    // The rows that show items (to select them again after a new view); items not shown
    // are left out, the focused one is -1 then.
    [[nodiscard]] static std::vector<int> RowsOf(const std::vector<size_t>& shown, const std::vector<size_t>& items);
};

}  // namespace Vantorel::Ui
