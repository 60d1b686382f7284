#pragma once
// The base of every top-level window: one content Surface filling the client area, a
// minimum size, one scale per window (per-monitor DPI, re-scaled on WM_DPICHANGED), a close
// veto (canClose), optional modality to an owner (ModalScope, no nested loop), the themed
// title bar and the window icon. Shared-owned: an open window keeps itself alive until
// its HWND is gone, so a dialog outlives the code that opened it.

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/support/Event.h"
#include "ui/windows/ModalScope.h"
#include "ui/layout/Node.h"

namespace Vantorel::Ui {

class ControlNode;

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
    };

    Window() = default;
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Creates the window hidden, centred over its owner (or on the work area).
    void Create(const Options& options);
    // Shows and activates it and puts the focus on `initialFocus` or the first tab stop.
    void Show();

    [[nodiscard]] bool IsOpen() const { return open_; }
    [[nodiscard]] HWND Hwnd() const { return hwnd_; }
    [[nodiscard]] Surface& Content() const { return *content_; }
    [[nodiscard]] float Scale() const { return scale_; }

    // Asked before a close by the user or by Close(); false keeps the window open.
    std::function<bool()> canClose;
    // Raised once, when the window is destroyed.
    Core::Event<> Closed;
    ControlNode* initialFocus = nullptr;

    // As the close box: canClose may refuse.
    void Close();
    // Closes without asking.
    void Destroy();
    // Sets the client height to what the content needs at the client width.
    void SizeToContent();
    void CenterOver(HWND owner);

    // A scale for every window instead of the monitor's (tests, "--scale 1.5").
    static inline std::optional<float> ScaleOverride;
    // The scale a window on `reference`'s monitor gets (null: the system DPI).
    [[nodiscard]] static float ScaleFor(HWND reference);

protected:
    virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // Esc in the window (IDCANCEL from IsDialogMessage).
    virtual void OnCancel() {}
    virtual void OnDestroyed() {}

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    [[nodiscard]] SIZE OuterSize(float clientW, float clientH) const;
    // Sets the client area to exactly this many pixels, whatever the frame measures.
    void SetClientSize(float clientW, float clientH);

    HWND hwnd_ = nullptr;
    std::unique_ptr<Surface> content_;
    float scale_ = 1;
    Options options_;
    ModalScope modal_;
    std::shared_ptr<Window> self_;  // alive while the HWND is
    bool open_ = false;
    HWND savedFocus_ = nullptr;
    DWORD style_ = 0, exStyle_ = 0;
};

}  // namespace Vantorel::Ui
