#pragma once
// The base of focusable controls the program draws entirely itself: the disk charts and the
// sidebar entries. A window of its own class (double clicks arrive as such), keyboard focus
// with a focus cue that appears once the keyboard is used, pointer and key input in DIPs of
// the control, and a cached picture: what changes rarely (a chart's tiles, an entry's
// look) is painted into a back buffer only when marked dirty, resized or re-themed, and
// every paint copies it and draws the overlay (hover, focus ring) on top.
//
//   class Chart : public CustomControl {
//       void PaintCached(Painter& p, const RectF& box) override;   // the expensive part
//       void PaintOverlay(Painter& p, const RectF& box) override;  // hover, selection
//       void OnPointerMove(PointF at) override { ...; Repaint(); }
//   };
//
// Screen readers hear the node's accessibleName, and the role and state the subclass
// reports. UI thread only.

#include <functional>
#include <memory>
#include <string>

#include "ui/controls/ControlNode.h"
#include "ui/graphics/BackBuffer.h"
#include "ui/graphics/Painter.h"

namespace Vantorel::Ui {

enum class PointerButton : unsigned char { Left, Right, Middle };

class CustomControl : public ControlNode {
public:
    ~CustomControl() override;

    // The cached picture is out of date (new data, a new selection): painted anew next time.
    void MarkDirty();
    // Paints again from the cache (the overlay changed): all of it, or only `area` (DIPs of
    // the control), so a small change costs a small copy.
    void Repaint();
    void Repaint(const RectF& area);
    // The name screen readers read (the node's accessibleName, also the window text); a
    // change is told to them.
    [[nodiscard]] const std::wstring& AccessibleName() const { return accessibleName; }
    void SetAccessibleName(std::wstring name);
    // How many times the cached picture was painted (for tests and benchmarks).
    [[nodiscard]] int CachedPaints() const { return cachedPaints_; }

    // The user asks for the control's context menu: the right button (after its press reached
    // OnPointerDown, so a press that selects has selected), the menu key or Shift+F10. `screen`
    // is where the menu opens, in screen pixels.
    std::function<void(POINT screen)> onContextMenu;

    void OnScaleChanged() override { MarkDirty(); }
    void OnThemeChanged() override { MarkDirty(); }

protected:
    CustomControl() = default;

    // The picture kept between paints, over what lies behind the control; `box` is the
    // control in its own DIPs ((0, 0) at its top left).
    virtual void PaintCached(Painter& painter, const RectF& box) = 0;
    // Drawn over the cached picture at every paint: cheap things only.
    virtual void PaintOverlay(Painter& painter, const RectF& box) {}
    // The ring that shows where the keyboard is, once it is used: round `area` (the whole
    // control by default; a control of several parts rings the focused part).
    virtual void PaintFocusCue(Painter& painter, const RectF& area);

    // Pointer and keys, in the control's own DIPs. A press takes the keyboard focus first.
    virtual void OnPointerMove(PointF at) {}
    virtual void OnPointerLeave() {}
    // clicks: 1, or 2 for the second press of a double click.
    virtual void OnPointerDown(PointF at, PointerButton button, int clicks) {}
    virtual void OnPointerUp(PointF at, PointerButton button) {}
    // True when handled. Arrows, Enter and Space reach the control (not the dialog manager).
    virtual bool OnKey(UINT vk, bool ctrl, bool shift) { return false; }
    virtual void OnFocusChanged(bool focused) {}
    // Where a context menu asked for by the keyboard opens (DIPs of the control): the
    // control's centre, or the part the keyboard is on.
    [[nodiscard]] virtual PointF ContextMenuAnchor() const;
    // True while a press gives the control the focus (in OnFocusChanged): the press that
    // follows says where, so a control of several parts need not pick one itself.
    [[nodiscard]] bool FocusedByPress() const { return pressFocus_; }

    // ROLE_SYSTEM_* and the STATE_SYSTEM_* bits beyond focus and availability.
    [[nodiscard]] virtual long AccessibleRole() const;
    [[nodiscard]] virtual long AccessibleState() const { return 0; }

    // Window styles beyond a focusable child's (WS_VSCROLL for a control that scrolls).
    [[nodiscard]] virtual DWORD ExtraStyle() const { return 0; }
    [[nodiscard]] RectF Box() const;
    HWND CreateHwnd(HWND parent, UINT id) override;
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    [[nodiscard]] std::weak_ptr<const AccessibleSource> Accessible() const override;

private:
    void Paint();
    [[nodiscard]] PointF ToControl(LPARAM lParam) const;

    BackBuffer cache_;
    SIZE cacheSize_{0, 0};
    bool dirty_ = true;
    bool pressFocus_ = false;
    int cachedPaints_ = 0;
    mutable std::shared_ptr<const AccessibleSource> accessible_;
};

}  // namespace Vantorel::Ui
