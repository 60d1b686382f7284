#pragma once
// What screen readers learn about our windows beyond what the system's standard objects
// say: painted text and badges (a surface's children), an edit box's placeholder as its
// name, the ticks of list rows, the role and state of custom-drawn controls.
//
// A window answers WM_GETOBJECT for its client area with AnswerAccessible: the system's
// standard object for the window, with the source's additions. The source belongs to the
// node; the answer holds it weakly, so a screen reader keeping the object after the node
// is gone gets the standard object's answers, never a dangling node.
//
// UI thread only (screen readers' calls are marshalled into the window's thread).

#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Vantorel::Ui {

// A child as screen readers see it: a child window (described by its own object) or a
// simple element of the parent (painted text, a list row).
struct AccessibleChild {
    HWND window = nullptr;
    std::wstring name;
    long role = 0;   // ROLE_SYSTEM_*
    long state = 0;  // STATE_SYSTEM_*
    RECT rect{};     // client pixels of the parent window
};

class AccessibleSource {
public:
    virtual ~AccessibleSource() = default;
    // The window's own name, role and added state bits; nothing: the standard object's.
    [[nodiscard]] virtual std::optional<std::wstring> Name() const { return std::nullopt; }
    [[nodiscard]] virtual std::optional<long> Role() const { return std::nullopt; }
    [[nodiscard]] virtual long AddedState() const { return 0; }
    // The children in reading order; nothing: the standard object's (the child windows).
    [[nodiscard]] virtual std::optional<std::vector<AccessibleChild>> Children() const { return std::nullopt; }
};

// The answer to WM_GETOBJECT(wParam, lParam) of `window` when it asks for the client area:
// the standard object with the source's additions. Nothing for other requests, or without
// a source (the window procedure passes those on).
[[nodiscard]] std::optional<LRESULT> AnswerAccessible(HWND window, WPARAM wParam, LPARAM lParam,
                                                      std::weak_ptr<const AccessibleSource> source);

}  // namespace Vantorel::Ui
