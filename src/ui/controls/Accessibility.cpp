#include "ui/controls/Accessibility.h"

#include <oleacc.h>

#include <algorithm>
#include <atomic>

#include "core/base/Handles.h"
#include "ui/controls/KeyboardFocus.h"
#include "ui/controls/SpeakableText.h"

namespace Vantorel::Ui {
namespace {

// The reference count of a COM object of ours: it deletes itself when the last one goes.
template <class Interface>
class Counted : public Interface {
public:
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --refs_;
        if (left == 0) delete this;
        return left;
    }

protected:
    Counted() = default;
    virtual ~Counted() = default;

private:
    std::atomic<ULONG> refs_{1};
};

// A list of child VARIANTs to walk: the children as AccessibleChildren asks for them, or a
// selection of more than one child. It owns its VARIANTs (a child window's object included).
class VariantList final : public Counted<IEnumVARIANT> {
public:
    explicit VariantList(std::vector<VARIANT> items) : items_(std::move(items)) {}
    VariantList(const VariantList&) = delete;
    VariantList& operator=(const VariantList&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        if (iid == __uuidof(IUnknown) || iid == __uuidof(IEnumVARIANT)) {
            *out = static_cast<IEnumVARIANT*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }

    HRESULT STDMETHODCALLTYPE Next(ULONG count, VARIANT* out, ULONG* fetched) override {
        if (!out) return E_POINTER;
        ULONG given = 0;
        for (; given < count && next_ < items_.size(); ++given, ++next_) {
            ::VariantInit(&out[given]);
            if (FAILED(::VariantCopy(&out[given], &items_[next_]))) break;
        }
        if (fetched) *fetched = given;
        return given == count ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override {
        const size_t left = items_.size() - next_;
        next_ += std::min<size_t>(count, left);
        return count <= left ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Reset() override {
        next_ = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Clone(IEnumVARIANT** out) override {
        if (!out) return E_POINTER;
        std::vector<VARIANT> copy(items_.size());
        for (size_t i = 0; i < items_.size(); ++i) {
            ::VariantInit(&copy[i]);
            ::VariantCopy(&copy[i], &items_[i]);
        }
        auto* clone = new VariantList(std::move(copy));
        clone->next_ = next_;
        *out = clone;
        return S_OK;
    }

private:
    ~VariantList() override {
        for (VARIANT& item : items_) ::VariantClear(&item);
    }

    std::vector<VARIANT> items_;
    size_t next_ = 0;
};

// The client object of one window: the standard object, with the source's additions.
// Children the source lists are known by their ids (AccessibleChild): a position from 1,
// or a stable id below 0; both are accepted wherever a child is asked for.
class ClientObject final : public Counted<IAccessible> {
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
        if (iid == __uuidof(IEnumVARIANT)) {
            // AccessibleChildren walks the children this way: with their ids, not positions.
            auto children = Children();
            if (!children) return standard_->QueryInterface(iid, out);
            std::vector<VARIANT> items(children->size());
            for (size_t i = 0; i < children->size(); ++i) ChildVariant(*children, i, &items[i]);
            *out = static_cast<IEnumVARIANT*>(new VariantList(std::move(items)));
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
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
        const auto index = IndexOf(*children, child);
        if (!index) return E_INVALIDARG;
        const AccessibleChild& c = (*children)[*index];
        if (!c.window) return S_FALSE;  // a simple element: described by this object
        return ::AccessibleObjectFromWindow(c.window, static_cast<DWORD>(OBJID_WINDOW), __uuidof(IDispatch),
                                            reinterpret_cast<void**>(out));
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        if (!name) return E_POINTER;
        *name = nullptr;
        if (IsSelf(child)) {
            if (auto source = source_.lock()) {
                if (auto own = source->Name()) return Text(SpeakableText(*own), name);
            }
            return standard_->get_accName(child, name);
        }
        return ForChild(child, [&](const AccessibleChild& c) { return Text(SpeakableText(c.name), name); });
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
            // Read as its painted text is: a dialog's message with its bullets and line breaks.
            if (auto own = Own(&AccessibleSource::Description); own && text) return Text(SpeakableText(*own), text);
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
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
        if (!focus) return E_POINTER;
        // A list, a tab strip or a card list answers with the row, tab or card the keyboard
        // is on: that is what a screen reader reads when the focus arrives.
        if (::GetFocus() == window_) {
            if (auto source = source_.lock()) {
                if (auto child = source->FocusedChild()) return Number(*child, focus);
            }
        }
        return standard_->get_accFocus(focus);
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
        if (!selection) return E_POINTER;
        auto source = source_.lock();
        auto selected = source ? source->SelectedChildren() : std::nullopt;
        if (!selected) return standard_->get_accSelection(selection);
        ::VariantInit(selection);
        if (selected->empty()) return S_FALSE;
        if (selected->size() == 1) return Number(selected->front(), selection);
        std::vector<VARIANT> items(selected->size());
        for (size_t i = 0; i < selected->size(); ++i) Number((*selected)[i], &items[i]);
        selection->vt = VT_UNKNOWN;
        selection->punkVal = new VariantList(std::move(items));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override {
        if (IsSelf(child)) return standard_->accSelect(flags, child);
        auto source = source_.lock();
        const auto id = ListedId(child);
        if (!source || !id) return E_INVALIDARG;
        return source->Select(*id, flags) ? S_OK : S_FALSE;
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
        long to = -1;  // an index into the children
        if (IsSelf(start)) {
            if (direction == NAVDIR_FIRSTCHILD) to = 0;
            else if (direction == NAVDIR_LASTCHILD) to = count - 1;
            else return standard_->accNavigate(direction, start, end);
        } else if (const auto from = IndexOf(*children, start)) {
            if (direction == NAVDIR_NEXT || direction == NAVDIR_DOWN) to = static_cast<long>(*from) + 1;
            else if (direction == NAVDIR_PREVIOUS || direction == NAVDIR_UP) to = static_cast<long>(*from) - 1;
        }
        if (to < 0 || to >= count) {
            end->vt = VT_EMPTY;
            return S_FALSE;
        }
        return ChildVariant(*children, static_cast<size_t>(to), end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* hit) override {
        if (!hit) return E_POINTER;
        auto children = Children();
        if (!children) return standard_->accHitTest(x, y, hit);
        POINT at{x, y};
        ::ScreenToClient(window_, &at);
        for (size_t i = children->size(); i-- > 0;) {
            const AccessibleChild& c = (*children)[i];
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
        const auto id = ListedId(child);
        if (!source || !id) return E_INVALIDARG;
        return source->DoDefaultAction(*id) ? S_OK : DISP_E_MEMBERNOTFOUND;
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
    // The id a child is listed with: its stable id, else its position.
    static long IdAt(const std::vector<AccessibleChild>& children, size_t index) {
        const long id = children[index].id;
        return id != 0 ? id : static_cast<long>(index) + 1;
    }
    // Where a child asked for by its position or its stable id is.
    static std::optional<size_t> IndexOf(const std::vector<AccessibleChild>& children, const VARIANT& child) {
        if (child.vt != VT_I4) return std::nullopt;
        const long id = child.lVal;
        if (id >= 1 && id <= static_cast<long>(children.size())) return static_cast<size_t>(id - 1);
        if (id < 0) {
            for (size_t i = 0; i < children.size(); ++i)
                if (children[i].id == id) return i;
        }
        return std::nullopt;
    }
    // The id the source knows a child by, however the client named it (one it does not
    // list goes as it came: the source refuses it).
    [[nodiscard]] std::optional<long> ListedId(const VARIANT& child) const {
        if (child.vt != VT_I4) return std::nullopt;
        auto children = Children();
        const auto index = children ? IndexOf(*children, child) : std::nullopt;
        return index ? IdAt(*children, *index) : child.lVal;
    }
    template <class F>
    HRESULT ForChild(const VARIANT& child, F&& describe) {
        auto children = Children();
        if (!children) return E_INVALIDARG;
        const auto index = IndexOf(*children, child);
        return index ? describe((*children)[*index]) : E_INVALIDARG;
    }
    static HRESULT ChildVariant(const std::vector<AccessibleChild>& children, size_t index, VARIANT* out) {
        ::VariantInit(out);
        const AccessibleChild& c = children[index];
        if (c.window) {
            IDispatch* object = nullptr;
            if (SUCCEEDED(::AccessibleObjectFromWindow(c.window, static_cast<DWORD>(OBJID_WINDOW), __uuidof(IDispatch),
                                                       reinterpret_cast<void**>(&object))) && object) {
                out->vt = VT_DISPATCH;
                out->pdispVal = object;
                return S_OK;
            }
        }
        return Number(IdAt(children, index), out);
    }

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
    // A window off screen (a hidden page, a tab not chosen) says nothing: a screen reader would
    // read what the user cannot see. A focus event names only what holds the focus now, in the
    // window the user is in (not one behind a modal window).
    if (!window || !::IsWindowVisible(window)) return;
    if (event == EVENT_OBJECT_FOCUS && (::GetFocus() != window || !KeyboardFocus::CanHold(window) ||
                                        ::GetAncestor(window, GA_ROOT) != ::GetActiveWindow()))
        return;
    ::NotifyWinEvent(event, window, OBJID_CLIENT, child);
}

}  // namespace Vantorel::Ui
