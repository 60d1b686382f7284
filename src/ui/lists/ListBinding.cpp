#include "ui/lists/ListBinding.h"

#include <memory>
#include <unordered_map>
#include <utility>

namespace Vantorel::Ui {

std::optional<size_t> ListBinding::ItemAt(const std::vector<size_t>& shown, int row) {
    if (row < 0 || static_cast<size_t>(row) >= shown.size()) return std::nullopt;
    return shown[static_cast<size_t>(row)];
}

std::vector<size_t> ListBinding::ItemsAt(const std::vector<size_t>& shown, const std::vector<int>& rows) {
    std::vector<size_t> items;
    items.reserve(rows.size());
    for (int row : rows) {
        if (const auto item = ItemAt(shown, row)) items.push_back(*item);
    }
    return items;
}

std::vector<int> ListBinding::RowsOf(const std::vector<size_t>& shown, const std::vector<size_t>& items) {
    std::unordered_map<size_t, int> rowOf;
    rowOf.reserve(shown.size());
    for (size_t row = 0; row < shown.size(); ++row) rowOf.try_emplace(shown[row], static_cast<int>(row));
    std::vector<int> rows;
    rows.reserve(items.size());
    for (size_t item : items) {
        if (const auto it = rowOf.find(item); it != rowOf.end()) rows.push_back(it->second);
    }
    return rows;
}

void ListBinding::Bind(VirtualListNode& list, ListBinding binding) {
    // One copy, shared by the list's callbacks.
    const auto b = std::make_shared<const ListBinding>(std::move(binding));
    const auto item = [b](int row) { return b->shown ? ItemAt(b->shown(), row) : std::nullopt; };
    const auto text = [item](const std::function<std::wstring(size_t)>& of) {
        return [item, of](int row) {
            const auto at = item(row);
            return at && of ? of(*at) : std::wstring();
        };
    };
    if (b->paint) {
        list.paintRow = [b, item](Painter& p, int row, RowState state, const RectF& rect) {
            if (const auto at = item(row)) b->paint(p, *at, state, rect);
        };
    }
    if (b->name) list.rowText = text(b->name);
    if (b->spoken) list.rowSpokenText = text(b->spoken);
    if (b->tip) list.rowTip = text(b->tip);
    if (b->ticks) {
        list.rowChecked = [b, item](int row) {
            const auto at = item(row);
            return at && *at < b->ticks->Size() && b->ticks->IsTicked(*at);
        };
        list.onToggleCheck = [b, item](int row) {
            const auto at = item(row);
            if (!at || *at >= b->ticks->Size()) return;
            b->ticks->Toggle(*at);
            if (b->onTicksChanged) b->onTicksChanged();
        };
    }
    if (b->onActivate) {
        list.onActivate = [b, item](int row) {
            if (const auto at = item(row)) b->onActivate(*at);
        };
    }
}

}  // namespace Vantorel::Ui
