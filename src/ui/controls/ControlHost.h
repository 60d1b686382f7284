#pragma once
// What a child-window node needs from the window that hosts it (a Surface): the parent
// HWND and its scale, a dialog-control id, where content DIPs land in client pixels, and
// what lies behind the child. Controls know their host only through this, so the control
// layer never depends on the surfaces built on it.

#include <windows.h>

#include "ui/graphics/Geometry.h"

namespace Vantorel::Ui {

class ControlNode;
class Node;

class ControlHost {
public:
    virtual ~ControlHost() = default;
    [[nodiscard]] virtual HWND Hwnd() const = 0;
    [[nodiscard]] virtual float Scale() const = 0;
    // The id WM_MEASUREITEM will name the control by (it arrives before the HWND exists).
    virtual UINT Register(ControlNode& control) = 0;
    virtual void Unregister(const ControlNode& control) noexcept = 0;
    // A rectangle of content DIPs in client pixels (after scrolling).
    [[nodiscard]] virtual RECT ToClient(const RectF& content) const = 0;
    [[nodiscard]] virtual int ScrollPx() const = 0;
    // Paints what lies behind a child window into `dc`, whose (0, 0) is `childPx`.
    virtual void PaintBackdrop(HDC dc, const RECT& childPx) = 0;
    // Places the child windows now when a layout is pending (a control shown a moment ago is
    // about to take the keyboard focus).
    virtual void PlaceNow() = 0;
    // Scrolls the least needed to show the node (a scrollable host; others do nothing).
    virtual void ScrollIntoView(const Node& node) = 0;
    // A mouse message of a child window that has a tooltip, for the host's tooltips.
    virtual void RelayToTooltips(HWND window, UINT message, WPARAM wParam, LPARAM lParam) = 0;
};

}  // namespace Vantorel::Ui
