#include "ui/controls/VirtualListNode.h"

#include "app/L.h"

#include <commctrl.h>
#include <oleacc.h>
#include <uxtheme.h>

#include <algorithm>
#include <cmath>

#include "core/support/Text.h"
#include "ui/controls/HoverTracking.h"
#include "ui/controls/MessageParams.h"
#include "ui/controls/RowsSpaceTicks.h"
#include "ui/graphics/AppTheme.h"
#include "ui/graphics/GdiPainter.h"

namespace Vantorel::Ui {

Rgba VirtualListNode::RowBackground(const Palette& palette, Key background, RowState state) {
    if (state.selected) return palette.SurfaceSelected;
    if (state.hot) return palette.SurfaceHover;
    return palette.Get(background);
}

namespace {

// The rows as list items: what each shows, its selection, focus and tick; a row of a tick
// list ticks as its default action, other rows open (the list's Enter).
class ListRows final : public AccessibleSource {
public:
    explicit ListRows(VirtualListNode& list) : list_(list) {}
    [[nodiscard]] std::optional<std::wstring> Name() const override {
        return list_.accessibleName.empty() ? std::nullopt : std::optional<std::wstring>(list_.accessibleName);
    }
    [[nodiscard]] std::optional<std::vector<AccessibleChild>> Children() const override {
        std::vector<AccessibleChild> rows;
        HWND w = list_.Hwnd();
        if (!w) return rows;
        rows.reserve(static_cast<size_t>(list_.Count()));
        const int focused = list_.Focused();
        const bool tickable = list_.Tickable();
        for (int row = 0; row < list_.Count(); ++row) {
            AccessibleChild child;
            const auto& spoken = list_.rowSpokenText ? list_.rowSpokenText : list_.rowText;
            child.name = spoken ? spoken(row) : std::wstring();
            child.role = ROLE_SYSTEM_LISTITEM;
            child.state = STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_FOCUSABLE;
            const UINT item = ListView_GetItemState(w, row, LVIS_SELECTED);
            if (item & LVIS_SELECTED) child.state |= STATE_SYSTEM_SELECTED;
            if (row == focused && ::GetFocus() == w) child.state |= STATE_SYSTEM_FOCUSED;
            const bool ticked = list_.rowChecked && list_.rowChecked(row);
            if (ticked) child.state |= STATE_SYSTEM_CHECKED;
            // MSAA has no "checkable" bit: a tick list's rows say so by their action, as a
            // check box does.
            if (tickable) child.defaultAction = ticked ? L::T(L"Uncheck") : L::T(L"Check");
            else if (list_.onActivate) child.defaultAction = L::T(L"Open");
            ListView_GetItemRect(w, row, &child.rect, LVIR_BOUNDS);
            if (child.rect.bottom <= 0 || child.rect.top >= ClientHeight(w)) child.state |= STATE_SYSTEM_INVISIBLE;
            rows.push_back(std::move(child));
        }
        return rows;
    }
    [[nodiscard]] std::optional<long> FocusedChild() const override {
        const int focused = list_.Focused();
        if (focused < 0 || focused >= list_.Count()) return std::nullopt;
        return focused + 1;
    }
    [[nodiscard]] std::optional<std::vector<long>> SelectedChildren() const override {
        std::vector<long> rows;
        for (const int row : list_.Selected()) rows.push_back(row + 1);
        return rows;
    }
    bool DoDefaultAction(long child) const override {
        const int row = static_cast<int>(child) - 1;
        if (row < 0 || row >= list_.Count()) return false;
        if (list_.Tickable()) {
            auto toggle = list_.onToggleCheck;
            toggle(row);
            list_.TicksChanged(row, row);
            return true;
        }
        if (!list_.onActivate) return false;
        auto activate = list_.onActivate;
        activate(row);
        return true;
    }
    bool Select(long child, long flags) const override {
        const int row = static_cast<int>(child) - 1;
        HWND w = list_.Hwnd();
        if (!w || row < 0 || row >= list_.Count()) return false;
        if (flags & SELFLAG_TAKEFOCUS) {
            ::SetFocus(w);
            ListView_SetItemState(w, row, LVIS_FOCUSED, LVIS_FOCUSED);
        }
        if (flags & SELFLAG_TAKESELECTION) {
            ListView_SetItemState(w, -1, 0, LVIS_SELECTED);
            ListView_SetItemState(w, row, LVIS_SELECTED, LVIS_SELECTED);
        } else if (flags & (SELFLAG_ADDSELECTION | SELFLAG_EXTENDSELECTION)) {
            ListView_SetItemState(w, row, LVIS_SELECTED, LVIS_SELECTED);
        } else if (flags & SELFLAG_REMOVESELECTION) {
            ListView_SetItemState(w, row, 0, LVIS_SELECTED);
        }
        ListView_EnsureVisible(w, row, FALSE);
        return true;
    }

private:
    static LONG ClientHeight(HWND w) {
        RECT rc{};
        ::GetClientRect(w, &rc);
        return rc.bottom;
    }
    VirtualListNode& list_;
};

}  // namespace

std::weak_ptr<const AccessibleSource> VirtualListNode::Accessible() const {
    if (!accessible_) accessible_ = std::make_shared<ListRows>(const_cast<VirtualListNode&>(*this));
    return accessible_;
}

SizeF VirtualListNode::MeasureCore(SizeF, LayoutCtx&) { return {100, rowHeight * 3}; }

HWND VirtualListNode::CreateHwnd(HWND parent, UINT id) {
    HWND w = MakeWindow(WC_LISTVIEWW, L"", WS_CHILD | WS_TABSTOP | WS_VSCROLL | LVS_REPORT | LVS_OWNERDATA | LVS_OWNERDRAWFIXED |
                                   LVS_NOCOLUMNHEADER | LVS_SHOWSELALWAYS | (singleSelection ? LVS_SINGLESEL : 0),
                        parent, id);
    if (!w) return nullptr;
    ListView_SetExtendedListViewStyle(w, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER | (rowTip ? LVS_EX_INFOTIP : 0));
    LVCOLUMNW column{};
    column.mask = LVCF_WIDTH;
    column.cx = 100;
    ListView_InsertColumn(w, 0, &column);
    ListView_SetItemCountEx(w, count_, LVSICF_NOINVALIDATEALL);
    return w;
}

void VirtualListNode::OnScaleChanged() {
    if (!Hwnd()) return;
    // No WM_SETFONT: the rows are painted here with our fonts, and an owner-drawn ListView
    // takes its row height from its small image list.
    const int height = std::max(1, static_cast<int>(std::lround(rowHeight * Scale())));
    HIMAGELIST images = ImageList_Create(1, height, ILC_COLOR32, 1, 0);
    if (HIMAGELIST old = ListView_SetImageList(Hwnd(), images, LVSIL_SMALL)) ImageList_Destroy(old);
    // Created at its final size, the list saw its first WM_SIZE before the subclass did.
    FitColumn();
    OnThemeChanged();
}

void VirtualListNode::OnThemeChanged() {
    if (!Hwnd()) return;
    ListView_SetBkColor(Hwnd(), ToColorRef(AppTheme::Get(background)));
    AppTheme::ApplyScrollBars(Hwnd());
    ::InvalidateRect(Hwnd(), nullptr, TRUE);
}

void VirtualListNode::FitColumn() {
    RECT rc{};
    ::GetClientRect(Hwnd(), &rc);
    ListView_SetColumnWidth(Hwnd(), 0, std::max<LONG>(1, rc.right));
}

void VirtualListNode::SetCount(int count) {
    count_ = std::max(0, count);
    hot_ = std::min(hot_, count_ - 1);
    if (!Hwnd()) return;
    ListView_SetItemCountEx(Hwnd(), count_, LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL);
    ::InvalidateRect(Hwnd(), nullptr, FALSE);
}

std::vector<int> VirtualListNode::Selected() const {
    std::vector<int> rows;
    if (!Hwnd()) return rows;
    for (int i = ListView_GetNextItem(Hwnd(), -1, LVNI_SELECTED); i >= 0; i = ListView_GetNextItem(Hwnd(), i, LVNI_SELECTED))
        rows.push_back(i);
    return rows;
}

int VirtualListNode::Focused() const { return Hwnd() ? ListView_GetNextItem(Hwnd(), -1, LVNI_FOCUSED) : -1; }

void VirtualListNode::SetSelection(const std::vector<int>& rows, int focused) {
    if (!Hwnd()) return;
    ListView_SetItemState(Hwnd(), -1, 0, LVIS_SELECTED);
    for (int row : rows) {
        if (row >= 0 && row < count_) ListView_SetItemState(Hwnd(), row, LVIS_SELECTED, LVIS_SELECTED);
    }
    if (focused >= 0 && focused < count_) {
        ListView_SetItemState(Hwnd(), focused, LVIS_FOCUSED, LVIS_FOCUSED);
        ListView_EnsureVisible(Hwnd(), focused, FALSE);
    }
}

void VirtualListNode::RedrawRows(int first, int last) {
    if (Hwnd() && count_ > 0) ListView_RedrawItems(Hwnd(), std::max(0, first), std::min(last, count_ - 1));
}

void VirtualListNode::TicksChanged(int first, int last) {
    RedrawRows(first, last);
    for (int row = std::max(0, first); row <= std::min(last, count_ - 1); ++row)
        RaiseAccessibleEvent(Hwnd(), EVENT_OBJECT_STATECHANGE, row + 1);
}

void VirtualListNode::AllTicksChanged() {
    if (!Hwnd()) return;
    ::InvalidateRect(Hwnd(), nullptr, FALSE);
    if (const int focused = Focused(); focused >= 0) RaiseAccessibleEvent(Hwnd(), EVENT_OBJECT_STATECHANGE, focused + 1);
}

void VirtualListNode::EnsureVisible(int row) {
    if (Hwnd() && row >= 0 && row < count_) ListView_EnsureVisible(Hwnd(), row, FALSE);
}

int VirtualListNode::RowAt(POINT client) const {
    LVHITTESTINFO hit{};
    hit.pt = client;
    const int row = ListView_HitTest(Hwnd(), &hit);
    return (row >= 0 && row < count_) ? row : -1;
}

void VirtualListNode::SetHot(int row) {
    if (row == hot_) return;
    const int old = hot_;
    hot_ = row;
    if (old >= 0) RedrawRows(old, old);
    if (row >= 0) RedrawRows(row, row);
}

std::vector<int> VirtualListNode::RowsSpaceTicks() const { return Ui::RowsSpaceTicks(Selected(), Focused()); }

void VirtualListNode::ToggleSpaceRows() {
    if (!onToggleCheck) return;
    auto toggle = onToggleCheck;
    const std::vector<int> rows = RowsSpaceTicks();
    for (int row : rows) toggle(row);
    for (int row : rows) TicksChanged(row, row);
}

bool VirtualListNode::OnDrawItem(DRAWITEMSTRUCT& item) {
    const int row = static_cast<int>(item.itemID);
    if (row < 0 || row >= count_) return true;
    const RECT& rc = item.rcItem;
    const int w = rc.right - rc.left, h = rc.bottom - rc.top;
    if (w <= 0 || h <= 0) return true;
    // Each row is painted whole into a buffer first: it appears without flicker.
    if (!rowBuffer_.Fit(w, h)) return true;
    HDC memory = rowBuffer_.Dc();
    const RowState state{(item.itemState & ODS_SELECTED) != 0, (item.itemState & ODS_FOCUS) != 0 && ::GetFocus() == Hwnd(),
                         row == hot_};
    const Palette& pal = AppTheme::Current();
    const Rgba bg = RowBackground(pal, background, state);
    {
        GdiPainter p(memory, pal, Scale());
        const RectF rect{0, 0, static_cast<float>(w) / Scale(), static_cast<float>(h) / Scale()};
        p.Fill(rect, bg);
        if (paintRow) {
            paintRow(p, row, state, rect);
        } else if (rowText) {
            p.Text(rowText(row), {rect.x + 10, rect.y, std::max(0.0f, rect.w - 20), rect.h}, TextStyle{}, pal.Text, bg);
        }
        if (state.focused) p.Round(rect, 4, {}, WithAlpha(Colors::Accent, 160), 1);
    }
    rowBuffer_.CopyTo(item.hDC, {rc.left, rc.top}, {0, 0, w, h});
    return true;
}

bool VirtualListNode::OnNotify(NMHDR& header, LRESULT& result) {
    switch (header.code) {
        case LVN_GETDISPINFOW: {
            auto& info = reinterpret_cast<NMLVDISPINFOW&>(header);
            if ((info.item.mask & LVIF_TEXT) && info.item.pszText && info.item.cchTextMax > 0) {
                textBuffer_ = rowText && info.item.iItem >= 0 && info.item.iItem < count_ ? rowText(info.item.iItem) : L"";
                wcsncpy_s(info.item.pszText, static_cast<size_t>(info.item.cchTextMax), textBuffer_.c_str(), _TRUNCATE);
            }
            result = 0;
            return true;
        }
        case LVN_GETINFOTIPW: {
            auto& tip = reinterpret_cast<NMLVGETINFOTIPW&>(header);
            if (rowTip && tip.pszText && tip.cchTextMax > 0 && tip.iItem >= 0 && tip.iItem < count_) {
                textBuffer_ = rowTip(tip.iItem);
                // The list may hand in its own text to extend; the row's tip replaces it.
                wcsncpy_s(tip.pszText, static_cast<size_t>(tip.cchTextMax), textBuffer_.c_str(), _TRUNCATE);
            }
            result = 0;
            return true;
        }
        case LVN_ODFINDITEMW: {
            // Type-ahead: the next row whose text starts with what was typed.
            auto& find = reinterpret_cast<NMLVFINDITEMW&>(header);
            result = -1;
            if (!rowText || !(find.lvfi.flags & (LVFI_STRING | LVFI_PARTIAL)) || !find.lvfi.psz || count_ == 0) return true;
            const std::wstring_view typed = find.lvfi.psz;
            const int start = std::clamp(find.iStart, 0, count_ - 1);
            for (int k = 0; k < count_; ++k) {
                const int row = (start + k) % count_;
                if (Core::Text::IStartsWith(rowText(row), typed)) {
                    result = row;
                    break;
                }
            }
            return true;
        }
        case LVN_ITEMCHANGED: {
            const auto& change = reinterpret_cast<NMLISTVIEW&>(header);
            if ((change.uChanged & LVIF_STATE) && ((change.uNewState ^ change.uOldState) & LVIS_SELECTED)) {
                if (auto changed = onSelectionChanged) changed();
            }
            result = 0;
            return true;
        }
        case LVN_ODSTATECHANGED: {
            // Owner-data lists report a range selection (Shift+click) only here.
            const auto& change = reinterpret_cast<NMLVODSTATECHANGE&>(header);
            if ((change.uNewState ^ change.uOldState) & LVIS_SELECTED) {
                if (auto changed = onSelectionChanged) changed();
            }
            result = 0;
            return true;
        }
        case NM_DBLCLK: {
            const auto& activate = reinterpret_cast<NMITEMACTIVATE&>(header);
            if (activate.iItem >= 0 && activate.iItem < count_ && onActivate) {
                auto handler = onActivate;
                handler(activate.iItem);
            }
            result = 0;
            return true;
        }
        default: return false;
    }
}

LRESULT VirtualListNode::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SIZE: {
            const LRESULT r = DefProc(message, wParam, lParam);
            FitColumn();
            return r;
        }
        case WM_MOUSEMOVE:
            HoverTracking::FollowPointer(Hwnd());
            SetHot(RowAt({XOf(lParam), YOf(lParam)}));
            break;
        case WM_MOUSELEAVE:
            SetHot(-1);
            break;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            if (checkColumn > 0 && XOf(lParam) < std::lround(checkColumn * Scale())) {
                const int row = RowAt({XOf(lParam), YOf(lParam)});
                if (row >= 0) {
                    ::SetFocus(Hwnd());
                    if (auto toggle = onToggleCheck) toggle(row);
                    TicksChanged(row, row);
                    return 0;  // ticks without selecting
                }
            }
            break;
        case WM_GETDLGCODE: {
            // Keep Enter, Esc, Space and Delete from the dialog manager and the window keys:
            // they act on the list (or its page).
            const UINT key = KeyAsked(lParam);
            if (key == VK_RETURN || key == VK_ESCAPE || key == VK_SPACE || key == VK_DELETE)
                return DLGC_WANTMESSAGE | DefProc(message, wParam, lParam);
            break;
        }
        case WM_CHAR:
            if (wParam == L' ' || wParam == L'\r' || wParam == 0x1B) return 0;  // handled on key down
            break;
        case WM_KEYDOWN: {
            const bool ctrl = KeyDown(VK_CONTROL);
            if (onKey) {
                auto handler = onKey;
                if (handler(static_cast<UINT>(wParam), ctrl)) return 0;
            }
            if (wParam == VK_SPACE && !ctrl) {
                ToggleSpaceRows();
                return 0;
            }
            if (wParam == 'A' && ctrl) {
                if (!singleSelection) ListView_SetItemState(Hwnd(), -1, LVIS_SELECTED, LVIS_SELECTED);
                return 0;
            }
            if (wParam == VK_RETURN && onActivate) {
                const int row = Focused();
                if (row >= 0) {
                    auto handler = onActivate;
                    handler(row);
                }
                return 0;
            }
            break;
        }
        case WM_CONTEXTMENU:
            if (onContextMenu) {
                POINT screen{XOf(lParam), YOf(lParam)};
                int row = -1;
                if (screen.x == -1 && screen.y == -1) {  // the menu key: at the focused row
                    row = Focused();
                    RECT r{};
                    if (row >= 0 && ListView_GetItemRect(Hwnd(), row, &r, LVIR_BOUNDS)) screen = {r.left + 8, r.bottom};
                    else screen = {0, 0};
                    ::ClientToScreen(Hwnd(), &screen);
                } else {
                    POINT client = screen;
                    ::ScreenToClient(Hwnd(), &client);
                    row = RowAt(client);
                }
                auto handler = onContextMenu;
                handler(row, screen);
                return 0;
            }
            break;
        default: break;
    }
    return DefProc(message, wParam, lParam);
}

}  // namespace Vantorel::Ui
