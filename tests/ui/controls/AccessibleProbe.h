#pragma once
// Asking windows what a screen reader asks, as a screen reader's client does: the client
// object of a window (AccessibleObjectFromWindow), a child's name, role, state and default
// action, and the WinEvents raised meanwhile (an out-of-context hook on this process, so
// the events arrive while the test pumps messages).
#include <windows.h>
#include <oleacc.h>

#include <algorithm>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/Handles.h"

namespace Vantorel::Fixture {

[[nodiscard]] inline Core::ComPtr<IAccessible> ClientObjectOf(HWND window) {
    Core::ComPtr<IAccessible> object;
    if (FAILED(::AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                            object.put_void())))
        return {};
    return object;
}

[[nodiscard]] inline VARIANT ChildVariant(long id) {
    VARIANT v{};
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

// "(none)" when the object gives no text.
[[nodiscard]] inline std::wstring AccessibleText(IAccessible& object, long id,
                                                 HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, BSTR*) =
                                                     &IAccessible::get_accName) {
    BSTR text = nullptr;
    if ((object.*get)(ChildVariant(id), &text) != S_OK || !text) return L"(none)";
    std::wstring result(text);
    ::SysFreeString(text);
    return result;
}

// -1 when the object gives no number.
[[nodiscard]] inline long AccessibleNumber(IAccessible& object, long id,
                                           HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, VARIANT*)) {
    VARIANT value{};
    if ((object.*get)(ChildVariant(id), &value) != S_OK || value.vt != VT_I4) return -1;
    return value.lVal;
}

[[nodiscard]] inline long ChildCount(IAccessible& object) {
    long count = 0;
    return object.get_accChildCount(&count) == S_OK ? count : -1;
}

// "(none)" when the object gives no text; `child` as AccessibleChildren gave it.
[[nodiscard]] inline std::wstring DescriptionOf(IAccessible& object, long id = CHILDID_SELF) {
    return AccessibleText(object, id, &IAccessible::get_accDescription);
}

// A simple child (a painted text, a row, a tab, a card) or a child window, by the id
// AccessibleChildren gives (a window's id is 0).
struct SpokenChild {
    long id = 0;
    HWND window = nullptr;
    std::wstring name;
    long role = -1, state = -1;
};

[[nodiscard]] inline std::vector<SpokenChild> ChildrenOf(IAccessible& object) {
    std::vector<SpokenChild> found;
    const long count = ChildCount(object);
    if (count <= 0 || count > 5000) return found;
    std::vector<VARIANT> children(static_cast<size_t>(count));
    LONG obtained = 0;
    if (FAILED(::AccessibleChildren(&object, 0, count, children.data(), &obtained))) return found;
    for (LONG i = 0; i < obtained; ++i) {
        VARIANT& v = children[static_cast<size_t>(i)];
        SpokenChild child;
        if (v.vt == VT_I4) {
            child.id = v.lVal;
            child.name = AccessibleText(object, v.lVal);
            child.role = AccessibleNumber(object, v.lVal, &IAccessible::get_accRole);
            child.state = AccessibleNumber(object, v.lVal, &IAccessible::get_accState);
        } else if (v.vt == VT_DISPATCH && v.pdispVal) {
            Core::ComPtr<IOleWindow> window;
            if (SUCCEEDED(v.pdispVal->QueryInterface(__uuidof(IOleWindow), window.put_void()))) window->GetWindow(&child.window);
        }
        ::VariantClear(&v);
        found.push_back(std::move(child));
    }
    return found;
}

// One window as a screen reader's client finds it: its client object's own name, value,
// description, shortcut, role and state, the child its focus question answers with, and
// its children.
struct SpokenWindow {
    HWND window = nullptr;
    std::wstring name, value, description, shortcut;
    long role = -1, state = -1;
    long focus = CHILDID_SELF;  // get_accFocus's child id while the window has the focus
    std::vector<SpokenChild> children;

    [[nodiscard]] const SpokenChild* Child(std::wstring_view childName) const {
        for (const SpokenChild& c : children)
            if (c.name == childName) return &c;
        return nullptr;
    }
};

[[nodiscard]] inline SpokenWindow Speak(HWND w) {
    SpokenWindow s;
    s.window = w;
    auto object = ClientObjectOf(w);
    if (!object) return s;
    IAccessible& o = *object.get();
    s.name = AccessibleText(o, CHILDID_SELF);
    s.value = AccessibleText(o, CHILDID_SELF, &IAccessible::get_accValue);
    s.description = DescriptionOf(o);
    s.shortcut = AccessibleText(o, CHILDID_SELF, &IAccessible::get_accKeyboardShortcut);
    s.role = AccessibleNumber(o, CHILDID_SELF, &IAccessible::get_accRole);
    s.state = AccessibleNumber(o, CHILDID_SELF, &IAccessible::get_accState);
    VARIANT focus{};
    if (o.get_accFocus(&focus) == S_OK && focus.vt == VT_I4) s.focus = focus.lVal;
    ::VariantClear(&focus);
    s.children = ChildrenOf(o);
    return s;
}

// Every visible window of a top-level window (itself first), asked window by window as a
// screen reader's client must where Wine's own window objects answer little.
[[nodiscard]] inline std::vector<SpokenWindow> WalkAccessibleTree(HWND top) {
    std::vector<HWND> windows{top};
    ::EnumChildWindows(
        top,
        [](HWND child, LPARAM into) -> BOOL {
            reinterpret_cast<std::vector<HWND>*>(into)->push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&windows));
    std::vector<SpokenWindow> found;
    for (HWND w : windows) {
        if (!::IsWindowVisible(w) || !ClientObjectOf(w)) continue;
        found.push_back(Speak(w));
    }
    return found;
}

// The first window of that name (and role, unless -1).
[[nodiscard]] inline const SpokenWindow* Named(const std::vector<SpokenWindow>& tree, std::wstring_view name,
                                               long role = -1) {
    const auto it = std::find_if(tree.begin(), tree.end(),
                                 [&](const SpokenWindow& s) { return s.name == name && (role == -1 || s.role == role); });
    return it == tree.end() ? nullptr : &*it;
}

[[nodiscard]] inline const SpokenWindow* OfWindow(const std::vector<SpokenWindow>& tree, HWND window) {
    const auto it = std::find_if(tree.begin(), tree.end(), [&](const SpokenWindow& s) { return s.window == window; });
    return it == tree.end() ? nullptr : &*it;
}

// The window and child whose name is `name` (the first in reading order), as a screen
// reader's review cursor finds a painted text.
struct Found {
    const SpokenWindow* window = nullptr;
    const SpokenChild* child = nullptr;
};
[[nodiscard]] inline Found FindChild(const std::vector<SpokenWindow>& tree, std::wstring_view name) {
    for (const SpokenWindow& s : tree)
        if (const SpokenChild* c = s.Child(name)) return {&s, c};
    return {};
}

// The WinEvents raised in this process while it lives.
class WinEventLog {
public:
    struct Event {
        DWORD event;
        HWND window;
        LONG object, child;
        bool operator==(const Event&) const = default;
    };

    WinEventLog() {
        current_ = this;
        hook_ = ::SetWinEventHook(EVENT_MIN, EVENT_MAX, nullptr, &WinEventLog::Record, ::GetCurrentProcessId(), 0,
                                  WINEVENT_OUTOFCONTEXT);
    }
    ~WinEventLog() {
        if (hook_) ::UnhookWinEvent(hook_);
        current_ = nullptr;
    }
    WinEventLog(const WinEventLog&) = delete;
    WinEventLog& operator=(const WinEventLog&) = delete;

    [[nodiscard]] bool Hooked() const { return hook_ != nullptr; }
    void Clear() { events_.clear(); }
    [[nodiscard]] bool Saw(DWORD event, HWND window, LONG child = CHILDID_SELF, LONG object = OBJID_CLIENT) const {
        return Count(event, window, child, object) > 0;
    }
    [[nodiscard]] size_t Count(DWORD event, HWND window, LONG child = CHILDID_SELF, LONG object = OBJID_CLIENT) const {
        return static_cast<size_t>(std::count_if(events_.begin(), events_.end(), [&](const Event& e) {
            return e.event == event && e.window == window && e.object == object && e.child == child;
        }));
    }
    // Every event of a kind (on any window, any child), in the order raised.
    [[nodiscard]] std::vector<Event> Of(DWORD event) const {
        std::vector<Event> found;
        std::copy_if(events_.begin(), events_.end(), std::back_inserter(found), [&](const Event& e) { return e.event == event; });
        return found;
    }
    // The name an event's child has now, asked of its window's client object as a screen
    // reader asks after the event ("(none)" when it names nothing).
    [[nodiscard]] static std::wstring NameOf(const Event& e) {
        auto object = ClientObjectOf(e.window);
        return object ? AccessibleText(*object.get(), e.child) : L"(none)";
    }
    // The names the events of a kind named, in order.
    [[nodiscard]] std::vector<std::wstring> Heard(DWORD event) const {
        std::vector<std::wstring> names;
        for (const Event& e : Of(event)) names.push_back(NameOf(e));
        return names;
    }

private:
    static void CALLBACK Record(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD, DWORD) {
        if (current_) current_->events_.push_back({event, window, object, child});
    }

    static inline WinEventLog* current_ = nullptr;
    HWINEVENTHOOK hook_ = nullptr;
    std::vector<Event> events_;
};


// Every focus event checked at the moment it is raised (an in-context hook: the check runs
// inside the call that raises it, before anything else can move the focus), as a screen
// reader would want it: the event names the control that holds the focus then, shown, in the
// active window (not one behind a modal window), and a control rather than the window or
// page around it while that holds a control the focus could be on.
class FocusEventAudit {
public:
    FocusEventAudit() {
        current_ = this;
        hook_ = ::SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_FOCUS, ::GetModuleHandleW(nullptr),
                                  &FocusEventAudit::Check, ::GetCurrentProcessId(), ::GetCurrentThreadId(),
                                  WINEVENT_INCONTEXT);
    }
    ~FocusEventAudit() {
        if (hook_) ::UnhookWinEvent(hook_);
        current_ = nullptr;
    }
    FocusEventAudit(const FocusEventAudit&) = delete;
    FocusEventAudit& operator=(const FocusEventAudit&) = delete;

    [[nodiscard]] bool Hooked() const { return hook_ != nullptr; }
    [[nodiscard]] size_t Heard() const { return heard_; }
    // What was wrong with each faulty event, in the order raised.
    [[nodiscard]] const std::vector<std::string>& Faults() const { return faults_; }
    void Clear() {
        faults_.clear();
        heard_ = 0;
    }

    // A window as a failure message names it: its class and text.
    [[nodiscard]] static std::string Describe(HWND window) {
        if (!window) return "nothing";
        wchar_t cls[64] = {}, text[96] = {};
        ::GetClassNameW(window, cls, 64);
        ::GetWindowTextW(window, text, 96);
        std::ostringstream out;
        for (const wchar_t* c = cls; *c; ++c) out << static_cast<char>(*c < 128 ? *c : '?');
        out << " \"";
        for (const wchar_t* c = text; *c; ++c) out << static_cast<char>(*c < 128 ? *c : '?');
        out << "\"";
        return out.str();
    }

private:
    static bool IsControl(HWND window) { return (::GetWindowLongW(window, GWL_STYLE) & WS_TABSTOP) != 0; }
    // A shown, enabled control inside `scope`.
    static bool HoldsAControl(HWND scope) {
        for (HWND child = ::GetWindow(scope, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
            const auto style = static_cast<DWORD>(::GetWindowLongW(child, GWL_STYLE));
            if ((style & (WS_VISIBLE | WS_DISABLED)) != WS_VISIBLE) continue;
            if ((style & WS_TABSTOP) || HoldsAControl(child)) return true;
        }
        return false;
    }
    static void CALLBACK Check(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG, DWORD, DWORD) {
        FocusEventAudit* self = current_;
        if (!self || event != EVENT_OBJECT_FOCUS || object != OBJID_CLIENT || !window) return;
        ++self->heard_;
        const HWND focus = ::GetFocus();
        const HWND top = ::GetAncestor(window, GA_ROOT);
        std::string fault;
        if (window != focus) fault = "while " + Describe(focus) + " has the focus";
        else if (!::IsWindowVisible(window)) fault = "hidden";
        else if (!::IsWindowEnabled(top) || top != ::GetActiveWindow()) fault = "in a window behind the active one";
        else if (!IsControl(window) && HoldsAControl(window)) fault = "instead of a control inside it";
        if (!fault.empty()) self->faults_.push_back(Describe(window) + ": " + fault);
    }

    static inline FocusEventAudit* current_ = nullptr;
    HWINEVENTHOOK hook_ = nullptr;
    std::vector<std::string> faults_;
    size_t heard_ = 0;
};

}  // namespace Vantorel::Fixture
