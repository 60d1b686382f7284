#pragma once
// A big list: an owner-data ListView (virtual rows, selection, keyboard, accessibility)
// whose rows are painted by the page's row painter on a per-row buffer. The list keeps no
// row data: the page's model answers by index at paint time (ticks included).
// A click in the check column ticks without selecting. Keys go to the page first (onKey):
// what it does not take, the list does — Space ticks the selected rows (or the focused row
// when it is not selected), Ctrl+A selects all, Enter activates (so does a double click).

#include <functional>
#include <string>
#include <vector>

#include "ui/controls/ControlNode.h"
#include "ui/graphics/BackBuffer.h"
#include "ui/graphics/Painter.h"

namespace Vantorel::Ui {

struct RowState {
    bool selected = false, focused = false, hot = false;
};

class VirtualListNode : public ControlNode {
public:
    VirtualListNode() = default;

    float rowHeight = 36;
    float checkColumn = 0;  // DIPs from the left edge that tick instead of select; 0: none
    Key background = Key::Surface;
    // One selected row at most (set before the list is realized); Ctrl+A then selects nothing.
    bool singleSelection = false;

    // Paints row `row` into `rect` (DIPs, the row's own coordinates) over the row's
    // background (RowBackground), already filled.
    std::function<void(Painter&, int row, RowState, const RectF& rect)> paintRow;
    // The row's name: type-ahead, and screen readers when rowSpokenText is not set.
    std::function<std::wstring(int row)> rowText;
    // What screen readers read for a row: all that it shows (name, badges, columns).
    std::function<std::wstring(int row)> rowSpokenText;
    // The tool tip of a row under the pointer; none when empty or not set.
    std::function<std::wstring(int row)> rowTip;
    // Whether the row is ticked, for screen readers (the painter draws it from the model).
    std::function<bool(int row)> rowChecked;
    std::function<void(int row)> onToggleCheck;
    std::function<void(int row)> onActivate;
    std::function<void()> onSelectionChanged;
    // Every key press in the list, before the list's own keys (a page that ticks on Space
    // or Ctrl+A); true when handled. The list keeps Enter, Esc, Space and Delete from the
    // dialog manager and the window keys, so they arrive here.
    std::function<bool(UINT vk, bool ctrl)> onKey;
    // Right click or the menu key; row -1 when not on a row; a screen point in pixels.
    std::function<void(int row, POINT screen)> onContextMenu;

    [[nodiscard]] int Count() const { return count_; }
    // Keeps the scroll position and the selection of rows that still exist.
    void SetCount(int count);
    [[nodiscard]] std::vector<int> Selected() const;
    [[nodiscard]] int Focused() const;
    // The rows Space ticks: the selected ones, or the focused one when it is not selected.
    [[nodiscard]] std::vector<int> RowsSpaceTicks() const;
    void SetSelection(const std::vector<int>& rows, int focused = -1);
    void RedrawRows(int first, int last);
    // Rows whose ticks changed: repainted, and screen readers told of the new state (the
    // focused row's when many changed at once).
    void TicksChanged(int first, int last);
    void AllTicksChanged();
    // Whether rows can be ticked: a check column and someone to tick.
    [[nodiscard]] bool Tickable() const { return checkColumn > 0 && onToggleCheck != nullptr; }
    void EnsureVisible(int row);
    // The background of a row in a state (the default painter and custom ones share it).
    [[nodiscard]] static Rgba RowBackground(const Palette& palette, Key background, RowState state);

    void OnScaleChanged() override;
    void OnThemeChanged() override;

protected:
    // Rows as list items with their text, selection, focus and tick.
    [[nodiscard]] std::weak_ptr<const AccessibleSource> Accessible() const override;
    SizeF MeasureCore(SizeF avail, LayoutCtx& ctx) override;
    HWND CreateHwnd(HWND parent, UINT id) override;
    bool OnNotify(NMHDR& header, LRESULT& result) override;
    bool OnDrawItem(DRAWITEMSTRUCT& item) override;
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    [[nodiscard]] int RowAt(POINT client) const;
    void SetHot(int row);
    void ToggleSpaceRows();
    friend class ListRows;
    void FitColumn();

    int count_ = 0;
    int hot_ = -1;
    std::wstring textBuffer_;
    BackBuffer rowBuffer_;
    mutable std::shared_ptr<const AccessibleSource> accessible_;
};

}  // namespace Vantorel::Ui
