#include "ui/controls/ComboNode.h"

#include <oleacc.h>

#include <commctrl.h>

#include <algorithm>
#include <cmath>

#include "ui/controls/PaintScope.h"
#include "ui/graphics/AppTheme.h"
#include "ui/graphics/Fonts.h"
#include "ui/graphics/GdiPainter.h"

namespace Vantorel::Ui {

ComboNode::ComboNode(std::vector<std::wstring> items, int selected) : items_(std::move(items)), selected_(-1) {
    height = DefaultHeight;
    SetSelected(selected);
}

void ComboNode::SetItems(std::vector<std::wstring> items, int selected) {
    items_ = std::move(items);
    selected_ = -1;
    if (Hwnd()) FillItems();
    SetSelected(selected);
    InvalidateLayout();
}

void ComboNode::SetSelected(int index) {
    if (index < -1 || index >= static_cast<int>(items_.size())) index = -1;
    selected_ = index;
    if (Hwnd()) {
        ::SendMessageW(Hwnd(), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        ::InvalidateRect(Hwnd(), nullptr, FALSE);
    }
}

SizeF ComboNode::MeasureCore(SizeF avail, LayoutCtx& ctx) {
    float widest = 0;
    for (const auto& item : items_) widest = std::max(widest, ctx.measurer.Measure(item, Font, Infinity, false).w);
    return {widest + 2 * PadX + ChevronSize + 6, DefaultHeight};
}

RectF ComboNode::WindowRect() const {
    // The window's height includes the dropped list; the closed field is the node's height.
    RectF r = Bounds();
    r.h += ItemHeight * static_cast<float>(std::min<size_t>(std::max<size_t>(items_.size(), 1), VisibleItems)) + 2;
    return r;
}

HWND ComboNode::CreateHwnd(HWND parent, UINT id) {
    HWND w = MakeWindow(WC_COMBOBOXW, L"", WS_CHILD | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, parent, id);
    if (!w) return nullptr;
    COMBOBOXINFO info{};
    info.cbSize = sizeof(info);
    if (::GetComboBoxInfo(w, &info)) list_ = info.hwndList;
    return w;
}

void ComboNode::FillItems() {
    ::SendMessageW(Hwnd(), CB_RESETCONTENT, 0, 0);
    for (const auto& item : items_) ::SendMessageW(Hwnd(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    ::SendMessageW(Hwnd(), CB_SETCURSEL, static_cast<WPARAM>(selected_), 0);
}

namespace {

// What the combo box adds around its selection field's item height, learnt from the first
// box (6 pixels on Windows); CB_SETITEMHEIGHT costs over a millisecond under Wine, so the
// item height is right from WM_MEASUREITEM on and corrected only when the guess was wrong.
int fieldFrame = 6;

}  // namespace

void ComboNode::FitFieldHeight() {
    const int target = static_cast<int>(std::lround(Bounds().h > 0 ? Bounds().h * Scale() : DefaultHeight * Scale()));
    RECT window{};
    ::GetWindowRect(Hwnd(), &window);  // a closed combo box's window is its field
    const LRESULT item = ::SendMessageW(Hwnd(), CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0);
    if (item <= 0 || window.bottom - window.top == target) return;
    fieldFrame = std::max(0, static_cast<int>(window.bottom - window.top - item));
    ::SendMessageW(Hwnd(), CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), std::max(1, target - fieldFrame));
}

void ComboNode::OnScaleChanged() {
    if (!Hwnd()) return;
    // No WM_SETFONT: every pixel of the box and its items is painted here with our fonts, and
    // a new font makes the box recompute its field height from the font (a second resize).
    const LRESULT item = std::lround(ItemHeight * Scale());
    if (::SendMessageW(Hwnd(), CB_GETITEMHEIGHT, 0, 0) != item) ::SendMessageW(Hwnd(), CB_SETITEMHEIGHT, 0, item);
    if (::SendMessageW(Hwnd(), CB_GETCOUNT, 0, 0) != static_cast<LRESULT>(items_.size())) FillItems();
    FitFieldHeight();
    ::InvalidateRect(Hwnd(), nullptr, FALSE);
}

bool ComboNode::OnMeasureItem(MEASUREITEMSTRUCT& item) {
    // Arrives while the window is being created: no HWND yet, the surface knows the scale.
    const float scale = HostWindow() ? HostWindow()->Scale() : 1.0f;
    if (item.itemID == static_cast<UINT>(-1))
        item.itemHeight = static_cast<UINT>(std::max(1L, std::lround(DefaultHeight * scale) - fieldFrame));
    else
        item.itemHeight = static_cast<UINT>(std::lround(ItemHeight * scale));
    return true;
}

bool ComboNode::OnCommand(UINT code) {
    switch (code) {
        case CBN_SELCHANGE: {
            const int index = static_cast<int>(::SendMessageW(Hwnd(), CB_GETCURSEL, 0, 0));
            if (index == selected_) return true;
            selected_ = index;
            ::InvalidateRect(Hwnd(), nullptr, FALSE);
            if (auto changed = onChanged) changed(index);
            return true;
        }
        case CBN_DROPDOWN:
        case CBN_CLOSEUP:
        case CBN_SETFOCUS:
        case CBN_KILLFOCUS: ::InvalidateRect(Hwnd(), nullptr, FALSE); return true;
        default: return false;
    }
}

bool ComboNode::OnDrawItem(DRAWITEMSTRUCT& item) {
    if (item.itemState & ODS_COMBOBOXEDIT) return true;  // the closed field is painted in WM_PAINT
    if (item.itemID == static_cast<UINT>(-1) || item.itemID >= items_.size()) return true;
    const Palette& pal = AppTheme::Current();
    const bool hot = (item.itemState & ODS_SELECTED) != 0;
    const Rgba bg = hot ? pal.SurfaceHover : static_cast<int>(item.itemID) == selected_ ? pal.SurfaceSelected : pal.Surface;
    GdiPainter p(item.hDC, pal, Scale(), {item.rcItem.left, item.rcItem.top});
    const float w = static_cast<float>(item.rcItem.right - item.rcItem.left) / Scale();
    const float h = static_cast<float>(item.rcItem.bottom - item.rcItem.top) / Scale();
    p.Fill({0, 0, w, h}, bg);
    p.Text(items_[item.itemID], {PadX, 0, std::max(0.0f, w - 2 * PadX), h}, Font, pal.Text, bg);
    return true;
}

HBRUSH ComboNode::OnCtlColor(HDC dc, UINT message) {
    ::SetTextColor(dc, ToColorRef(AppTheme::Get(Key::Text)));
    ::SetBkColor(dc, ToColorRef(AppTheme::Get(Key::Surface)));
    return AppTheme::Brush(Key::Surface);
}

void ComboNode::PaintClosed(HDC dc) {
    const bool dropped = ::SendMessageW(Hwnd(), CB_GETDROPPEDSTATE, 0, 0) != 0;
    const bool focused = ShowFocusCue();
    PaintBuffered(dc, [&](GdiPainter& p) {
        const Palette& pal = p.Colors();
        if (!IsEnabled()) p.opacity = 0.5f;
        const RectF b = Bounds();
        const Rgba fill = !IsEnabled() ? pal.SurfaceAlt : dropped ? pal.SurfaceHover : pal.Input;
        const Rgba border = (dropped || focused) ? Colors::Accent : hover ? pal.BorderHover() : pal.Border;
        p.Round(b, Radius, fill, border, (dropped || focused) ? 1.5f : 1.0f);
        const Rgba under = Over(fill, Backdrop(pal));
        const float chevronX = b.Right() - PadX - ChevronSize;
        if (selected_ >= 0 && selected_ < static_cast<int>(items_.size()))
            p.Text(items_[static_cast<size_t>(selected_)], {b.x + PadX, b.y, std::max(0.0f, chevronX - 4 - b.x - PadX), b.h},
                   Font, IsEnabled() ? pal.Text : pal.SubText, under);
        p.Icon(ChevronPath, {chevronX, b.y + (b.h - ChevronSize) / 2, ChevronSize, ChevronSize}, pal.SubText);
    });
}

LRESULT ComboNode::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT: {
            const PaintScope paint(Hwnd());
            PaintClosed(paint.Dc());
            return 0;
        }
        case WM_ERASEBKGND: return 1;
        case WM_MOUSEMOVE:
        case WM_MOUSELEAVE: TrackHover(message); break;
        case WM_CTLCOLORLISTBOX: return reinterpret_cast<LRESULT>(OnCtlColor(reinterpret_cast<HDC>(wParam), message));
        case WM_SETFOCUS:
            if (ControlHost* host = HostWindow()) host->ScrollIntoView(*this);
            break;
        default: break;
    }
    return DefProc(message, wParam, lParam);
}

std::weak_ptr<const AccessibleSource> ComboNode::Accessible() const {
    if (!accessible_) {
        auto described = std::make_shared<SelfDescribed>();
        described->name = [this] { return accessibleName; };
        described->role = [] { return static_cast<long>(ROLE_SYSTEM_COMBOBOX); };
        described->value = [this] {
            return selected_ >= 0 && static_cast<size_t>(selected_) < items_.size() ? items_[static_cast<size_t>(selected_)]
                                                                                  : std::wstring();
        };
        accessible_ = std::move(described);
    }
    return accessible_;
}

}  // namespace Vantorel::Ui
