#include "ui/controls/Accessibility.h"

#include <oleacc.h>

#include <atomic>

#include "core/base/Handles.h"

namespace Vantorel::Ui {
namespace {

// The client object of one window: the standard object, with the source's additions.
// Children the source lists are numbered from 1 in reading order.
class ClientObject final : public IAccessible {
public:
    ClientObject(HWND window, Core::ComPtr<IAccessible> standard, std::weak_ptr<const AccessibleSource> source)
        : window_(window), standard_(std::move(standard)), source_(std::move(source)) {}

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch) || iid == __uuidof(IAccessible)) {
            *out = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --refs_;
        if (left == 0) delete this;
        return left;
    }

    // IDispatch: screen readers use IAccessible directly.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        if (count) *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        return E_NOTIMPL;
    }

    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override { return standard_->get_accParent(parent); }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
        if (!count) return E_POINTER;
        if (auto children = Children()) {
            *count = static_cast<long>(children->size());
            return S_OK;
        }
        return standard_->get_accChildCount(count);
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        auto children = Children();
        if (!children) return standard_->get_accChild(child, out);
        const AccessibleChild* c = ChildOf(*children, child);
        if (!c) return E_INVALIDARG;
        if (!c->window) return S_FALSE;  // a simple element: described by this object
        return ::AccessibleObjectFromWindow(c->window, static_cast<DWORD>(OBJID_WINDOW), __uuidof(IDispatch),
                                            reinterpret_cast<void**>(out));
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        if (!name) return E_POINTER;
        *name = nullptr;
        if (IsSelf(child)) {
            if (auto source = source_.lock()) {
                if (auto own = source->Name()) return Text(*own, name);
            }
            return standard_->get_accName(child, name);
        }
        return ForChild(child, [&](const AccessibleChild& c) { return Text(c.name, name); });
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        if (!role) return E_POINTER;
        if (IsSelf(child)) {
            if (auto source = source_.lock()) {
                if (auto own = source->Role()) return Number(*own, role);
            }
            return standard_->get_accRole(child, role);
        }
        return ForChild(child, [&](const AccessibleChild& c) { return Number(c.role, role); });
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        if (!state) return E_POINTER;
        if (IsSelf(child)) {
            const HRESULT hr = standard_->get_accState(child, state);
            if (SUCCEEDED(hr) && state->vt == VT_I4) {
                if (auto source = source_.lock()) state->lVal |= source->AddedState();
            }
            return hr;
        }
        return ForChild(child, [&](const AccessibleChild& c) { return Number(c.state, state); });
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        if (IsSelf(child)) {
            if (auto own = Own(&AccessibleSource::Value); own && value) return Text(*own, value);
            return standard_->get_accValue(child, value);
        }
        if (value) *value = nullptr;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override {
        if (IsSelf(child)) {
            if (auto own = Own(&AccessibleSource::Description); own && text) return Text(*own, text);
        }
        return SelfOnly(child, text, [&] { return standard_->get_accDescription(child, text); });
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* text) override {
        return SelfOnly(child, text, [&] { return standard_->get_accHelp(child, text); });
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override {
        if (IsSelf(child)) return standard_->get_accHelpTopic(file, child, topic);
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* text) override {
        // The standard object takes a shortcut from an "&" in the window text: a window that
        // names itself has none ("Backups & log" has no Alt+space).
        if (IsSelf(child) && Own(&AccessibleSource::Name)) {
            if (text) *text = nullptr;
            return S_FALSE;
        }
        return SelfOnly(child, text, [&] { return standard_->get_accKeyboardShortcut(child, text); });
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* text) override {
        if (IsSelf(child)) return standard_->get_accDefaultAction(child, text);
        if (!text) return E_POINTER;
        *text = nullptr;
        return ForChild(child, [&](const AccessibleChild& c) { return c.defaultAction.empty() ? S_FALSE : Text(c.defaultAction, text); });
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override { return standard_->get_accFocus(focus); }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
        return standard_->get_accSelection(selection);
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override {
        if (IsSelf(child)) return standard_->accSelect(flags, child);
        auto source = source_.lock();
        if (!source || child.vt != VT_I4) return E_INVALIDARG;
        return source->Select(child.lVal, flags) ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* x, long* y, long* w, long* h, VARIANT child) override {
        if (IsSelf(child)) return standard_->accLocation(x, y, w, h, child);
        if (!x || !y || !w || !h) return E_POINTER;
        return ForChild(child, [&](const AccessibleChild& c) {
            RECT r = c.rect;
            if (c.window) ::GetWindowRect(c.window, &r);
            else ::MapWindowPoints(window_, nullptr, reinterpret_cast<POINT*>(&r), 2);
            *x = r.left;
            *y = r.top;
            *w = r.right - r.left;
            *h = r.bottom - r.top;
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
        if (!end) return E_POINTER;
        auto children = Children();
        if (!children) return standard_->accNavigate(direction, start, end);
        const long count = static_cast<long>(children->size());
        long to = 0;
        if (direction == NAVDIR_FIRSTCHILD && IsSelf(start)) to = 1;
        else if (direction == NAVDIR_LASTCHILD && IsSelf(start)) to = count;
        else if (!IsSelf(start) && (direction == NAVDIR_NEXT || direction == NAVDIR_DOWN)) to = start.lVal + 1;
        else if (!IsSelf(start) && (direction == NAVDIR_PREVIOUS || direction == NAVDIR_UP)) to = start.lVal - 1;
        else if (IsSelf(start)) return standard_->accNavigate(direction, start, end);
        if (to < 1 || to > count) {
            end->vt = VT_EMPTY;
            return S_FALSE;
        }
        return ChildVariant(*children, to, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* hit) override {
        if (!hit) return E_POINTER;
        auto children = Children();
        if (!children) return standard_->accHitTest(x, y, hit);
        POINT at{x, y};
        ::ScreenToClient(window_, &at);
        for (long i = static_cast<long>(children->size()); i >= 1; --i) {
            const AccessibleChild& c = (*children)[static_cast<size_t>(i - 1)];
            RECT r = c.rect;
            if (c.window) {
                ::GetWindowRect(c.window, &r);
                ::MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&r), 2);
            }
            if (::PtInRect(&r, at)) return ChildVariant(*children, i, hit);
        }
        return standard_->accHitTest(x, y, hit);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        if (IsSelf(child)) return standard_->accDoDefaultAction(child);
        auto source = source_.lock();
        if (!source || child.vt != VT_I4) return E_INVALIDARG;
        return source->DoDefaultAction(child.lVal) ? S_OK : DISP_E_MEMBERNOTFOUND;
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
        return IsSelf(child) ? standard_->put_accValue(child, value) : E_NOTIMPL;
    }

private:
    static bool IsSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }
    static HRESULT Text(const std::wstring& text, BSTR* out) {
        *out = ::SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
        return *out ? S_OK : E_OUTOFMEMORY;
    }
    static HRESULT Number(long value, VARIANT* out) {
        out->vt = VT_I4;
        out->lVal = value;
        return S_OK;
    }
    template <class F>
    HRESULT SelfOnly(const VARIANT& child, BSTR* out, F&& standard) {
        if (IsSelf(child)) return standard();
        if (out) *out = nullptr;
        return S_FALSE;
    }

    [[nodiscard]] std::optional<std::wstring> Own(std::optional<std::wstring> (AccessibleSource::*part)() const) const {
        auto source = source_.lock();
        return source ? ((*source).*part)() : std::nullopt;
    }
    [[nodiscard]] std::optional<std::vector<AccessibleChild>> Children() const {
        auto source = source_.lock();
        return source ? source->Children() : std::nullopt;
    }
    static const AccessibleChild* ChildOf(const std::vector<AccessibleChild>& children, const VARIANT& child) {
        if (child.vt != VT_I4 || child.lVal < 1 || child.lVal > static_cast<long>(children.size())) return nullptr;
        return &children[static_cast<size_t>(child.lVal - 1)];
    }
    template <class F>
    HRESULT ForChild(const VARIANT& child, F&& describe) {
        auto children = Children();
        if (!children) return E_INVALIDARG;
        const AccessibleChild* c = ChildOf(*children, child);
        return c ? describe(*c) : E_INVALIDARG;
    }
    HRESULT ChildVariant(const std::vector<AccessibleChild>& children, long id, VARIANT* out) {
        const AccessibleChild& c = children[static_cast<size_t>(id - 1)];
        if (c.window) {
            IDispatch* object = nullptr;
            if (SUCCEEDED(::AccessibleObjectFromWindow(c.window, static_cast<DWORD>(OBJID_WINDOW), __uuidof(IDispatch),
                                                       reinterpret_cast<void**>(&object))) && object) {
                out->vt = VT_DISPATCH;
                out->pdispVal = object;
                return S_OK;
            }
        }
        return Number(id, out);
    }

    std::atomic<ULONG> refs_{1};
    HWND window_;
    Core::ComPtr<IAccessible> standard_;
    std::weak_ptr<const AccessibleSource> source_;
};

}  // namespace

std::optional<LRESULT> AnswerAccessible(HWND window, WPARAM wParam, LPARAM lParam,
                                       std::weak_ptr<const AccessibleSource> source) {
    if (static_cast<LONG>(lParam) != OBJID_CLIENT || source.expired()) return std::nullopt;
    Core::ComPtr<IAccessible> standard;
    if (FAILED(::CreateStdAccessibleObject(window, OBJID_CLIENT, __uuidof(IAccessible), standard.put_void())) || !standard)
        return std::nullopt;
    auto* object = new ClientObject(window, std::move(standard), std::move(source));
    const LRESULT result = ::LresultFromObject(__uuidof(IAccessible), wParam, static_cast<IAccessible*>(object));
    object->Release();  // LresultFromObject holds its own reference until the client takes it
    return result;
}

void RaiseAccessibleEvent(HWND window, DWORD event, long child) {
    if (window) ::NotifyWinEvent(event, window, OBJID_CLIENT, child);
}

}  // namespace Vantorel::Ui
