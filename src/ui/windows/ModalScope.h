#pragma once
// Makes a window modal to its owner without a nested message loop: the owner is disabled
// while at least one scope holds it and gets its old enabled state back when the last one
// lets go — before the modal window is destroyed, so activation returns to the owner.
// Scopes are counted per owner: two dialogs open on one window keep it disabled until both
// have closed. An owner that was already disabled (a dialog over a modal wizard over the
// main window) stays disabled, so nested chains keep working.
//
// UI thread only.

#include <windows.h>

namespace Vantorel::Ui {

class ModalScope {
public:
    ModalScope() = default;
    explicit ModalScope(HWND owner);
    ModalScope(ModalScope&& other) noexcept;
    ModalScope& operator=(ModalScope&& other) noexcept;
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;
    ~ModalScope() { Release(); }

    // Lets go of the owner (once); the last scope on it restores its enabled state.
    void Release() noexcept;
    [[nodiscard]] HWND Owner() const noexcept { return owner_; }

    // How many scopes hold the window now.
    [[nodiscard]] static int Holding(HWND owner) noexcept;
    // A native modal loop (a file picker, a message box) enables its owner when it ends,
    // whatever our scopes say: disables it again while one of them still holds it.
    static void Reassert(HWND owner) noexcept;

private:
    HWND owner_ = nullptr;
};

}  // namespace Vantorel::Ui
