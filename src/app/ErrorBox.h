#pragma once
// The box of the UI error funnel ("Vantorel — Error"): one at a time, owned by the main
// window. A handler that fails on every paint or timer tick would otherwise stack boxes
// without end, each box's own message loop running the next failure; errors that arrive
// while a box is open are only logged (the funnel logs every error first).
// UI thread only.

#include <windows.h>

#include <string>

namespace Vantorel {

class ErrorBox {
public:
    static constexpr const wchar_t* Caption = L"Vantorel — Error";

    // The main window once it exists; the box is modal to it.
    static void SetOwner(HWND owner) noexcept { owner_ = owner; }
    [[nodiscard]] static HWND Owner() noexcept { return owner_; }
    // Shows the text and returns when the user closed the box; false (at once) while
    // another box is open.
    static bool Show(const std::wstring& text) noexcept;
    [[nodiscard]] static bool IsOpen() noexcept { return open_; }

private:
    static inline HWND owner_ = nullptr;
    static inline bool open_ = false;
};

}  // namespace Vantorel
