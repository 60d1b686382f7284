#pragma once
// A drop-down list: a native COMBOBOX (CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED) for the
// keyboard (Alt+Down, type-ahead) and the drop-down; its closed state is painted by a
// WM_PAINT subclass (the classic one stays white under Wine), its items are owner-drawn and
// the list is coloured through WM_CTLCOLORLISTBOX. Screen readers hear it by the label it
// stands for (accessibleName: "Filter", "Sort") with its current item as value.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/controls/ControlNode.h"

namespace Vantorel::Ui {

class ComboNode : public ControlNode {
public:
    static constexpr float Radius = 8, PadX = 10, DefaultHeight = 32, ItemHeight = 28, ChevronSize = 16;
    static constexpr int VisibleItems = 10;
    static constexpr TextStyle Font{13, 400, false};
    static constexpr const wchar_t* ChevronPath = L"M7.41,8.58L12,13.17L16.59,8.58L18,10L12,16L6,10L7.41,8.58Z";

    explicit ComboNode(std::vector<std::wstring> items = {}, int selected = 0);

    [[nodiscard]] const std::vector<std::wstring>& Items() const { return items_; }
    void SetItems(std::vector<std::wstring> items, int selected = 0);
    // -1 when nothing is selected.
    [[nodiscard]] int Selected() const { return selected_; }
    // Programmatic: no onChanged.
    void SetSelected(int index);
    // The user picked another item.
    std::function<void(int)> onChanged;

    [[nodiscard]] RectF WindowRect() const override;
    void OnScaleChanged() override;
    // WS_VSCROLL is the drop-down list's: the closed box has no frame of its own.
    [[nodiscard]] bool HasFrame() const override { return false; }

protected:
    SizeF MeasureCore(SizeF avail, LayoutCtx& ctx) override;
    HWND CreateHwnd(HWND parent, UINT id) override;
    bool OnCommand(UINT code) override;
    bool OnDrawItem(DRAWITEMSTRUCT& item) override;
    bool OnMeasureItem(MEASUREITEMSTRUCT& item) override;
    HBRUSH OnCtlColor(HDC dc, UINT message) override;
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    [[nodiscard]] std::weak_ptr<const AccessibleSource> Accessible() const override;

private:
    void PaintClosed(HDC dc);
    void FillItems();
    void FitFieldHeight();

    std::vector<std::wstring> items_;
    int selected_;
    HWND list_ = nullptr;
    mutable std::shared_ptr<const AccessibleSource> accessible_;
};

}  // namespace Vantorel::Ui
