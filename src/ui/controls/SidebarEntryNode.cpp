#include "ui/controls/SidebarEntryNode.h"

#include <oleacc.h>

#include <algorithm>
#include <vector>

namespace Vantorel::Ui {
namespace {

// The entries that share a side bar with `entry` (their windows are siblings), top to bottom.
std::vector<HWND> EntriesBeside(HWND entry) {
    std::vector<HWND> entries;
    for (HWND w = ::GetWindow(entry, GW_HWNDFIRST); w; w = ::GetWindow(w, GW_HWNDNEXT))
        if (dynamic_cast<SidebarEntryNode*>(ControlNode::FromHwnd(w))) entries.push_back(w);
    return entries;
}

}  // namespace

SidebarEntryNode::SidebarEntryNode(std::wstring icon, std::wstring label, float iconSize)
    : icon_(std::move(icon)), iconSize_(iconSize) {
    SetAccessibleName(std::move(label));
}

void SidebarEntryNode::SetLabel(std::wstring label) {
    if (label == Label()) return;
    SetAccessibleName(std::move(label));
    InvalidateLayout();
    MarkDirty();
}

void SidebarEntryNode::SetIcon(std::wstring icon) {
    icon_ = std::move(icon);
    MarkDirty();
}

void SidebarEntryNode::SetIconSize(float size) {
    iconSize_ = size;
    InvalidateLayout();
    MarkDirty();
}

void SidebarEntryNode::SetIconInk(Ink ink) {
    iconInk_ = ink;
    MarkDirty();
}

void SidebarEntryNode::SetSelected(bool selected) {
    if (selected == selected_) return;
    selected_ = selected;
    MarkDirty();
    // As a tab control announces its current tab: the new one is selected, both changed state.
    if (selected) RaiseAccessibleEvent(Hwnd(), EVENT_OBJECT_SELECTION);
    RaiseAccessibleEvent(Hwnd(), EVENT_OBJECT_STATECHANGE);
    if (selected) TakeTabStop();
}

void SidebarEntryNode::TakeTabStop() {
    HWND self = Hwnd();
    if (!self) return;
    for (HWND w : EntriesBeside(self)) {
        const LONG_PTR style = ::GetWindowLongPtrW(w, GWL_STYLE);
        const LONG_PTR wanted = w == self ? (style | WS_TABSTOP) : (style & ~static_cast<LONG_PTR>(WS_TABSTOP));
        if (wanted != style) ::SetWindowLongPtrW(w, GWL_STYLE, wanted);
    }
}

void SidebarEntryNode::Activate() {
    if (!IsEnabled()) return;
    if (auto action = onActivate) action();  // a copy: the action may destroy this entry
}

SizeF SidebarEntryNode::MeasureCore(SizeF, LayoutCtx& ctx) {
    const SizeF text = ctx.measurer.Measure(Label(), Font, Infinity, false);
    return {Padding.H() + iconSize_ + IconGap + text.w, Padding.V() + std::max(iconSize_, text.h)};
}

void SidebarEntryNode::PaintCached(Painter& p, const RectF& box) {
    const Palette& pal = p.Colors();
    Rgba fill{};
    if (selected_) fill = pal.SurfaceSelected;
    else if (hover) fill = pal.SurfaceHover;
    if (!IsEnabled()) p.opacity = 0.5f;
    p.Round(box, Radius, fill);
    const RectF inner = box.Deflate(Padding);
    const Rgba icon = selected_ ? Colors::Accent : p.Resolve(iconInk_);
    p.Icon(icon_, {inner.x, inner.y + (inner.h - iconSize_) / 2, iconSize_, iconSize_}, icon);
    const float textX = inner.x + iconSize_ + IconGap;
    // What lies under the text: the entry's fill over the backdrop behind the control.
    const Rgba under = Over(fill, Backdrop(pal));
    p.Text(Label(), {textX, inner.y, std::max(0.0f, inner.Right() - textX), inner.h}, Font, pal.Text, under);
}

void SidebarEntryNode::OnPointerMove(PointF) {
    if (hover) return;
    hover = true;
    if (!selected_) MarkDirty();
}

void SidebarEntryNode::OnPointerLeave() {
    if (!hover) return;
    hover = false;
    if (!selected_) MarkDirty();
}

void SidebarEntryNode::OnPointerDown(PointF, PointerButton, int) { Activate(); }

bool SidebarEntryNode::OnKey(UINT vk, bool, bool) {
    if (vk == VK_UP || vk == VK_DOWN || vk == VK_HOME || vk == VK_END) {
        HWND self = Hwnd();
        if (!self) return true;
        std::vector<HWND> entries = EntriesBeside(self);
        std::erase_if(entries, [self](HWND w) { return w != self && (!::IsWindowVisible(w) || !::IsWindowEnabled(w)); });
        const auto at = std::find(entries.begin(), entries.end(), self);
        if (at == entries.end()) return true;
        HWND to = self;
        if (vk == VK_HOME) to = entries.front();
        else if (vk == VK_END) to = entries.back();
        else if (vk == VK_UP && at != entries.begin()) to = *(at - 1);
        else if (vk == VK_DOWN && at + 1 != entries.end()) to = *(at + 1);
        if (to != self) ::SetFocus(to);
        return true;
    }
    if (vk != VK_RETURN && vk != VK_SPACE) return false;
    Activate();
    return true;
}

void SidebarEntryNode::OnFocusChanged(bool focused) {
    if (focused) TakeTabStop();
}

long SidebarEntryNode::AccessibleRole() const { return ROLE_SYSTEM_PAGETAB; }

long SidebarEntryNode::AccessibleState() const {
    return STATE_SYSTEM_SELECTABLE | (selected_ ? STATE_SYSTEM_SELECTED : 0);
}

}  // namespace Vantorel::Ui
