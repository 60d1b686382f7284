#pragma once
// The base of every top-level window: one content Surface filling the client area, a
// minimum size, one scale per window (per-monitor DPI, re-scaled on WM_DPICHANGED), a close
// veto (canClose) that the close box and (for dialogs) Esc go through, optional modality to an
// owner (ModalScope from Show to the end, no nested loop), the themed title bar and the
// window icon. Shared-owned: an open window keeps itself alive until its HWND is gone, so a
// dialog outlives the code that opened it.
//
// Awaiting a window (the wizard, a dialog):
//   auto wizard = std::make_shared<Wizard>(); wizard->Create(options); ...
//   wizard->Show();
//   co_await Worker([&] { Engine::Run(wizard->StopToken()); });  // stops when it closes
//   co_await wizard->WaitClosed();

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "core/support/Event.h"
#include "ui/runtime/Signal.h"
#include "ui/layout/NodeRef.h"
#include "ui/runtime/Task.h"
#include "ui/windows/ModalScope.h"

namespace Vantorel::Ui {

class AccessibleSource;
class ControlNode;
class Surface;

class Window : public std::enable_shared_from_this<Window> {
public:
    struct Options {
        std::wstring title;
        float width = 800, height = 600;  // client area, DIPs
        float minWidth = 0, minHeight = 0;
        bool resizable = true;
        bool showInTaskbar = true;
        HWND owner = nullptr;
        bool modal = false;  // the owner is disabled while this window is open
        bool escapeCloses = false;  // Esc closes, through canClose like the close box (dialogs)
    };

    Window() = default;
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Creates the window hidden, centred over its owner (or on the work area).
    void Create(const Options& options);
    // Shows and activates it (disabling the owner from now on when modal) and puts the
    // focus on `initialFocus` or the first tab stop.
    void Show();

    [[nodiscard]] bool IsOpen() const { return open_; }
    // Stops when the window is destroyed: work started for the window ends with it.
    [[nodiscard]] std::stop_token StopToken() const noexcept { return closing_.get_token(); }
    // Finishes when the window has been destroyed (at once when it already was). Any
    // number of coroutines may wait.
    [[nodiscard]] Task<> WaitClosed();
    [[nodiscard]] HWND Hwnd() const { return hwnd_; }
    [[nodiscard]] Surface& Content() const { return *content_; }
    [[nodiscard]] float Scale() const { return scale_; }

    // Asked before a close by the close box, Esc (escapeCloses) or Close(); false keeps the
    // window open.
    std::function<bool()> canClose;
    // Raised once, when the window is destroyed.
    Core::Event<> Closed;
    ControlNode* initialFocus = nullptr;
    // The button Enter presses where the focus is on no control that takes Enter itself (a
    // message box's default answer); none by default.
    NodeRef<ControlNode> defaultButton;

    // As the close box and Esc: canClose may refuse.
    void Close();
    // Closes without asking.
    void Destroy();
    // Sets the client height to what the content needs at the client width.
    void SizeToContent();
    void CenterOver(HWND owner);
    // The smallest client size the user can drag the window to, in DIPs.
    void SetMinClientSize(float width, float height);

    // Screen readers take the window for a dialog named by its title, with `description`
    // (its message, the step on screen) read after the name; asked each time a reader asks.
    // Set before Show: the dialog is announced as it opens.
    void DescribeAsDialog(std::function<std::wstring()> description);

    // Files dropped from Explorer anywhere on the window (also while the program runs
    // elevated): their full paths, in the drop's order. Null stops taking drops.
    void AcceptDroppedFiles(std::function<void(std::vector<std::wstring> paths)> onDrop);

    // A scale for every window instead of the monitor's (tests, "--scale 1.5").
    static inline std::optional<float> ScaleOverride;
    // The scale a window on `reference`'s monitor gets (null: the system DPI).
    [[nodiscard]] static float ScaleFor(HWND reference);
    // The Window of one of our top-level windows; null for any other window.
    [[nodiscard]] static Window* FromHwnd(HWND window);

protected:
    virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // Esc in the window (IDCANCEL from the dialog manager): closes through canClose when the
    // options say so; a main window stays open.
    virtual void OnCancel() {
        if (options_.escapeCloses) Close();
    }
    virtual void OnDestroyed() {}

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    [[nodiscard]] SIZE OuterSize(float clientW, float clientH) const;
    // Sets the client area to exactly this many pixels, whatever the frame measures.
    void SetClientSize(float clientW, float clientH);
    // Where the focus was when the window was left (the nearest usable control when that was
    // hidden, disabled or destroyed meanwhile); null when it was on none.
    [[nodiscard]] HWND RestoredFocus() const;
    // The control the focus goes to when the window becomes active: where it was, else the
    // initial focus or the first tab stop. Null when there is none.
    [[nodiscard]] HWND FocusOnActivation() const;

    HWND hwnd_ = nullptr;
    std::unique_ptr<Surface> content_;
    float scale_ = 1;
    Options options_;
    ModalScope modal_;
    std::shared_ptr<Window> self_;  // alive while the HWND is
    bool open_ = false;
    std::stop_source closing_;
    std::vector<Signal<>> waiting_;  // WaitClosed callers
    std::function<void(std::vector<std::wstring>)> onDrop_;
    HWND savedFocus_ = nullptr;
    std::shared_ptr<const AccessibleSource> accessible_;
    DWORD style_ = 0, exStyle_ = 0;
};

}  // namespace Vantorel::Ui
