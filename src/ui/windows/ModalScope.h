#pragma once
// Makes a window modal to its owner without a nested message loop: the owner is disabled
// for the scope and enabled again BEFORE the modal window is destroyed, so activation goes
// back to the owner. An owner that was already disabled (a dialog over a modal wizard over
// the main window) stays disabled, so nested chains keep working.

#include <windows.h>

namespace Vantorel::Ui {

class ModalScope {
public:
    ModalScope() = default;
    explicit ModalScope(HWND owner) noexcept : owner_(owner), wasEnabled_(owner && ::IsWindowEnabled(owner)) {
        if (owner_) ::EnableWindow(owner_, FALSE);
    }
    ModalScope(ModalScope&& other) noexcept : owner_(other.owner_), wasEnabled_(other.wasEnabled_) { other.owner_ = nullptr; }
    ModalScope& operator=(ModalScope&& other) noexcept {
        if (this != &other) {
            Release();
            owner_ = other.owner_;
            wasEnabled_ = other.wasEnabled_;
            other.owner_ = nullptr;
        }
        return *this;
    }
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;
    ~ModalScope() { Release(); }

    // Gives the owner its enabled state back (once).
    void Release() noexcept {
        if (owner_ && wasEnabled_ && ::IsWindow(owner_)) ::EnableWindow(owner_, TRUE);
        owner_ = nullptr;
    }
    [[nodiscard]] HWND Owner() const noexcept { return owner_; }

private:
    HWND owner_ = nullptr;
    bool wasEnabled_ = false;
};

}  // namespace Vantorel::Ui
