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

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Vantorel::Ui {

// A child as screen readers see it: a child window (described by its own object) or a
// simple element of the parent (painted text, a list row).
//
// Screen readers know a simple element by a child id: its position in reading order (from
// 1), or, for an element whose place can change while a reader still holds it (a painted
// text under content that grows), a stable id of its own, negative so that it never meets
// a position. Events name an element by the id it is listed with.
struct AccessibleChild {
    HWND window = nullptr;
    std::wstring name;
    long role = 0;   // ROLE_SYSTEM_*
    long state = 0;  // STATE_SYSTEM_*
    RECT rect{};     // client pixels of the parent window
    std::wstring defaultAction;  // what accDoDefaultAction does ("Check"); empty: none
    long id = 0;                 // a stable id (< 0); 0: known by its position
};

class AccessibleSource {
public:
    virtual ~AccessibleSource() = default;
    // The window's own name, role and added state bits; nothing: the standard object's.
    [[nodiscard]] virtual std::optional<std::wstring> Name() const { return std::nullopt; }
    [[nodiscard]] virtual std::optional<long> Role() const { return std::nullopt; }
    [[nodiscard]] virtual long AddedState() const { return 0; }
    // The window's value (a combo box's current item) and description.
    [[nodiscard]] virtual std::optional<std::wstring> Value() const { return std::nullopt; }
    [[nodiscard]] virtual std::optional<std::wstring> Description() const { return std::nullopt; }
    // The children in reading order; nothing: the standard object's (the child windows).
    [[nodiscard]] virtual std::optional<std::vector<AccessibleChild>> Children() const { return std::nullopt; }
    // The child (its id) that has the keyboard focus while the window has it: the focused
    // row, tab or card rather than the list itself. Nothing: the window.
    [[nodiscard]] virtual std::optional<long> FocusedChild() const { return std::nullopt; }
    // The selected children (their ids); nothing: the standard object's answer.
    [[nodiscard]] virtual std::optional<std::vector<long>> SelectedChildren() const { return std::nullopt; }
    // A screen reader acts on a simple child (numbered from 1 in reading order): its default
    // action, or accSelect's SELFLAG_* flags. False: the child does not do that.
    virtual bool DoDefaultAction(long child) const { return false; }
    virtual bool Select(long child, long flags) const { return false; }
};

// A window that names itself, for controls whose window text is not what they are called
// (a label holding "&" that the standard object would read as a mnemonic, an icon button,
// a combo box named by the label it stands for). Each part left empty is the standard
// object's; the functions run on the UI thread while the control lives.
class SelfDescribed final : public AccessibleSource {
public:
    std::function<std::wstring()> name, value, description;
    std::function<long()> role, addedState;

    [[nodiscard]] std::optional<std::wstring> Name() const override { return Call(name); }
    [[nodiscard]] std::optional<std::wstring> Value() const override { return Call(value); }
    [[nodiscard]] std::optional<std::wstring> Description() const override { return Call(description); }
    [[nodiscard]] std::optional<long> Role() const override { return role ? std::optional<long>(role()) : std::nullopt; }
    [[nodiscard]] long AddedState() const override { return addedState ? addedState() : 0; }

private:
    // An empty answer is no answer: the standard object's stands.
    static std::optional<std::wstring> Call(const std::function<std::wstring()>& part) {
        if (!part) return std::nullopt;
        std::wstring text = part();
        return text.empty() ? std::nullopt : std::optional<std::wstring>(std::move(text));
    }
};

// Tells screen readers that something painted changed (EVENT_OBJECT_*): of the window
// itself (CHILDID_SELF) or of a simple child by its id. Nothing from a window off screen; a
// focus event only from the window that holds the focus, in the active window.
void RaiseAccessibleEvent(HWND window, DWORD event, long child = 0);

// The answer to WM_GETOBJECT(wParam, lParam) of `window` when it asks for the client area:
// the standard object with the source's additions. Nothing for other requests, or without
// a source (the window procedure passes those on).
[[nodiscard]] std::optional<LRESULT> AnswerAccessible(HWND window, WPARAM wParam, LPARAM lParam,
                                                      std::weak_ptr<const AccessibleSource> source);

}  // namespace Vantorel::Ui
