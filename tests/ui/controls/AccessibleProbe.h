#pragma once
// Asking windows what a screen reader asks, as a screen reader's client does: the client
// object of a window (AccessibleObjectFromWindow), a child's name, role, state and default
// action, and the WinEvents raised meanwhile (an out-of-context hook on this process, so
// the events arrive while the test pumps messages).
#include <windows.h>
#include <oleacc.h>

#include <algorithm>
#include <string>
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
    [[nodiscard]] bool Saw(DWORD event, HWND window, LONG child = CHILDID_SELF) const {
        return std::any_of(events_.begin(), events_.end(), [&](const Event& e) {
            return e.event == event && e.window == window && e.object == OBJID_CLIENT && e.child == child;
        });
    }

private:
    static void CALLBACK Record(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD, DWORD) {
        if (current_) current_->events_.push_back({event, window, object, child});
    }

    static inline WinEventLog* current_ = nullptr;
    HWINEVENTHOOK hook_ = nullptr;
    std::vector<Event> events_;
};

}  // namespace Vantorel::Fixture
