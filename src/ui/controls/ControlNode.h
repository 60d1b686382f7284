#pragma once
// A node that is a child window: buttons, check boxes, edits, combos, lists, scroll hosts.
// The node owns the state (text, tick, enabled) and pushes it into the HWND when there is
// one, so page code may set state before the page is realized and tests read it without
// windows. The host routes WM_COMMAND, WM_NOTIFY, WM_DRAWITEM, WM_MEASUREITEM and
// WM_CTLCOLOR* of the HWND back here (FromHwnd).

#include <windows.h>

#include <functional>
#include <memory>

#include "ui/controls/Accessibility.h"
#include "ui/controls/ControlHost.h"
#include "ui/layout/Node.h"

namespace Vantorel::Ui {

class ControlNode : public Node {
public:
    ~ControlNode() override;

    [[nodiscard]] HWND Hwnd() const { return hwnd_; }
    // The window the control lives in while it has an HWND.
    [[nodiscard]] ControlHost* HostWindow() const { return hostWindow_; }
    [[nodiscard]] bool IsWindow() const override { return true; }
    // Creates the window in the host (which must be a ControlHost: a Surface). A window
    // node's subtree (a scroll host's content) is realized by its own surface.
    void Realize(NodeHost& host) override;
    // Destroys the window; the node keeps its state and can be realized again.
    virtual void Unrealize() noexcept;

    [[nodiscard]] bool IsEnabled() const { return enabled_; }
    // A control with the keyboard focus hands it on before it is disabled (KeyboardFocus.h):
    // to `focusInstead` when that can take it (a job's Stop button), else to the first usable
    // control of its page; it gets the focus back when enabled again, unless the user took the
    // focus elsewhere meanwhile.
    void SetEnabled(bool enabled, ControlNode* focusInstead = nullptr);
    void Focus();
    [[nodiscard]] bool HasFocus() const;

    // The rectangle of the HWND in the surface's content DIPs (the node's bounds unless the
    // node paints a frame around its window).
    [[nodiscard]] virtual RectF WindowRect() const { return Bounds(); }
    // A new scale: fonts, item heights. The default sets the control font.
    virtual void OnScaleChanged();
    // A light/dark switch: colours held by the native control. The default repaints.
    virtual void OnThemeChanged();
    // The window, placed now, when the control can take the focus (shown and enabled as a
    // node, with a window); null otherwise. A control shown a moment ago is placed at once.
    [[nodiscard]] HWND ReadyForFocus();

    // Routed from the surface; each returns true when it handled the message.
    virtual bool OnCommand(UINT code) { return false; }
    virtual bool OnNotify(NMHDR& header, LRESULT& result) { return false; }
    virtual bool OnDrawItem(DRAWITEMSTRUCT& item) { return false; }
    virtual bool OnMeasureItem(MEASUREITEMSTRUCT& item) { return false; }
    virtual HBRUSH OnCtlColor(HDC dc, UINT message) { return nullptr; }

    // The node of a control window (UI thread).
    [[nodiscard]] static ControlNode* FromHwnd(HWND window);
    // The dialog-control id the host gave this node (WM_MEASUREITEM names only that).
    [[nodiscard]] UINT ControlId() const { return id_; }
    // Where the host last placed the window (client pixels) and whether it was shown; the
    // host's bookkeeping, so that an unchanged window is never moved again.
    RECT placed{0, 0, -1, -1};
    bool shown = false;

protected:
    ControlNode() = default;
    // Creates the window as a child of `parent` with the given id, through MakeWindow.
    virtual HWND CreateHwnd(HWND parent, UINT id) = 0;
    // CreateWindowExW at the place the layout already gave the node (moving a child window
    // costs about a millisecond under Wine), shown when the node is.
    HWND MakeWindow(const wchar_t* windowClass, const wchar_t* text, DWORD style, HWND parent, UINT id, DWORD exStyle = 0);
    [[nodiscard]] RECT InitialRect() const { return initial_; }
    [[nodiscard]] bool InitiallyShown() const { return initialShown_; }
    // The node's procedure in front of the window class's; the default passes everything on.
    virtual LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT DefProc(UINT message, WPARAM wParam, LPARAM lParam);
    [[nodiscard]] float Scale() const;
    // A border, an edge or scroll bars: something outside the client area to paint.
    [[nodiscard]] virtual bool HasFrame() const;
    // What screen readers learn beyond the standard object of the window (a placeholder as
    // an edit's name, list rows with their ticks). By default the node's accessibleName
    // names the window (a log box); without one the standard object answers alone.
    [[nodiscard]] virtual std::weak_ptr<const AccessibleSource> Accessible() const;
    // Mouse-over tracking for painted windows: sets `hover` and repaints on change.
    void TrackHover(UINT message);
    // Whether a focus rectangle belongs on the window now: it has the focus, the focus came
    // (or the user went on) by keyboard, and the window's UI state does not hide focus cues.
    // Wine keeps no UI state, so the keyboard rule alone keeps a mouse user's screen clean.
    [[nodiscard]] bool ShowFocusCue() const;
    // Paints the node's look into a buffer of the HWND's size and copies it to `dc`:
    // what lies behind first (from the host), then `draw` with a painter whose DIPs are
    // the host's content coordinates.
    void PaintBuffered(HDC dc, const std::function<void(class GdiPainter&)>& draw);
    // Paints what lies behind the window into `dc` (the window's client pixels).
    void PaintBehind(HDC dc);
    // True (with the colour) when one opaque colour lies behind the whole window.
    [[nodiscard]] bool SolidBackdrop(Rgba& colour) const;

private:
    static LRESULT CALLBACK HookProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void Detach() noexcept;
    void NoteKeyboard(UINT message);

    HWND hwnd_ = nullptr;
    WNDPROC original_ = nullptr;  // the class's procedure, behind HookProc
    ControlHost* hostWindow_ = nullptr;
    UINT id_ = 0;
    bool enabled_ = true;
    bool keyboardFocus_ = false;
    RECT initial_{0, 0, 0, 0};  // where Realize creates it
    bool initialShown_ = false;
    mutable std::shared_ptr<const AccessibleSource> named_;
};

}  // namespace Vantorel::Ui
