#include "ui/hosts/TabStripNode.h"

#include "app/L.h"

#include <oleacc.h>

#include <algorithm>
#include <utility>

#include "ui/graphics/ButtonLook.h"
#include "ui/hosts/DeckNode.h"

namespace Vantorel::Ui {

// The tabs as page tabs of a page tab list, the current one selected; selecting one (a
// screen reader's default action or accSelect) shows it as a click would.
class TabChildren final : public AccessibleSource {
public:
    explicit TabChildren(TabStripNode& strip) : strip_(strip) {}
    [[nodiscard]] std::optional<std::wstring> Name() const override {
        return strip_.AccessibleName().empty() ? std::nullopt : std::optional<std::wstring>(strip_.AccessibleName());
    }
    [[nodiscard]] std::optional<long> Role() const override { return ROLE_SYSTEM_PAGETABLIST; }
    [[nodiscard]] std::optional<std::vector<AccessibleChild>> Children() const override {
        std::vector<AccessibleChild> tabs;
        const float scale = strip_.Scale();
        for (int tab = 0; tab < strip_.Count(); ++tab) {
            AccessibleChild child;
            child.name = strip_.labels_[static_cast<size_t>(tab)];
            child.role = ROLE_SYSTEM_PAGETAB;
            child.state = STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_FOCUSABLE;
            if (tab == strip_.current_) {
                child.state |= STATE_SYSTEM_SELECTED;
                if (strip_.HasFocus()) child.state |= STATE_SYSTEM_FOCUSED;
            }
            const RectF r = strip_.TabRect(tab);
            child.rect = {static_cast<LONG>(r.x * scale), static_cast<LONG>(r.y * scale),
                          static_cast<LONG>(r.Right() * scale), static_cast<LONG>(r.Bottom() * scale)};
            child.defaultAction = L::T(L"Switch");
            tabs.push_back(std::move(child));
        }
        return tabs;
    }
    [[nodiscard]] std::optional<long> FocusedChild() const override {
        return strip_.Count() > 0 ? std::optional<long>(strip_.current_ + 1) : std::nullopt;
    }
    [[nodiscard]] std::optional<std::vector<long>> SelectedChildren() const override {
        if (strip_.Count() == 0) return std::vector<long>{};
        return std::vector<long>{strip_.current_ + 1};
    }
    bool DoDefaultAction(long child) const override { return Choose(child); }
    bool Select(long child, long flags) const override {
        return (flags & (SELFLAG_TAKESELECTION | SELFLAG_TAKEFOCUS)) && Choose(child);
    }

private:
    bool Choose(long child) const {
        const int tab = static_cast<int>(child) - 1;
        if (tab < 0 || tab >= strip_.Count()) return false;
        strip_.Choose(tab);
        return true;
    }
    TabStripNode& strip_;
};

TabStripNode::TabStripNode(std::vector<std::wstring> labels) : labels_(std::move(labels)) { height = Height; }

void TabStripNode::SetLabel(int tab, std::wstring label) {
    if (tab < 0 || tab >= Count() || labels_[static_cast<size_t>(tab)] == label) return;
    labels_[static_cast<size_t>(tab)] = std::move(label);
    InvalidateLayout();
    MarkDirty();
    RaiseAccessibleEvent(Hwnd(), EVENT_OBJECT_NAMECHANGE, tab + 1);
}

void TabStripNode::Bind(DeckNode& deck) {
    deck_ = &deck;
    // A screen reader landing in a tab's page says which tab it is: the page is named by it.
    for (int tab = 0; tab < std::min(Count(), deck.Count()); ++tab) {
        Node* page = deck.Page(tab);
        if (page && page->accessibleName.empty()) page->accessibleName = labels_[static_cast<size_t>(tab)];
    }
    if (current_ < deck.Count()) deck.Show(current_);
}

void TabStripNode::Select(int tab) {
    if (tab < 0 || tab >= Count() || tab == current_) return;
    Show(tab);
}

void TabStripNode::Show(int tab) {
    current_ = tab;
    MarkDirty();
    if (deck_ && tab < deck_->Count()) deck_->Show(tab);
    RaiseAccessibleEvent(Hwnd(), EVENT_OBJECT_SELECTION, tab + 1);
    RaiseAccessibleEvent(Hwnd(), EVENT_OBJECT_FOCUS, tab + 1);
}

void TabStripNode::Choose(int tab) {
    if (tab < 0 || tab >= Count() || tab == current_) return;
    Show(tab);
    if (auto changed = onChanged) changed(tab);  // may rebuild the page: nothing after it
}

SizeF TabStripNode::MeasureCore(SizeF, LayoutCtx& ctx) {
    widths_.clear();
    float total = 0;
    for (const auto& label : labels_) {
        const float w = ctx.measurer.Measure(label, Font, Infinity, false).w + 2 * PadX;
        widths_.push_back(w);
        total += w;
    }
    if (!labels_.empty()) total += Gap * static_cast<float>(labels_.size() - 1);
    return {total, Height};
}

RectF TabStripNode::TabRect(int tab) const {
    if (tab < 0 || tab >= Count() || static_cast<size_t>(tab) >= widths_.size()) return {};
    float x = 0;
    for (int i = 0; i < tab; ++i) x += widths_[static_cast<size_t>(i)] + Gap;
    const float h = std::min(Height, Box().h);
    return {x, (Box().h - h) / 2, widths_[static_cast<size_t>(tab)], h};
}

int TabStripNode::TabAt(PointF at) const {
    for (int tab = 0; tab < Count(); ++tab) {
        const RectF r = TabRect(tab);
        if (at.x >= r.x && at.x < r.Right() && at.y >= r.y && at.y < r.Bottom()) return tab;
    }
    return -1;
}

void TabStripNode::PaintCached(Painter& p, const RectF&) {
    const Palette& pal = p.Colors();
    for (int tab = 0; tab < Count(); ++tab) {
        const ButtonLook look = LookOf(tab == current_ ? BtnClass::Accent : BtnClass::Default, {tab == hot_, false, false});
        const RectF r = TabRect(tab);
        p.Round(r, Radius, pal.Resolve(look.background), pal.Resolve(look.border), look.borderWidth);
        p.Text(labels_[static_cast<size_t>(tab)], r, Font, pal.Resolve(look.foreground), pal.Resolve(look.background),
               TextOptions{false, TextAlign::Center, true});
    }
}

void TabStripNode::PaintFocusCue(Painter& p, const RectF&) {
    if (current_ < Count()) CustomControl::PaintFocusCue(p, TabRect(current_));
}

void TabStripNode::OnPointerMove(PointF at) {
    const int tab = TabAt(at);
    if (tab == hot_) return;
    hot_ = tab;
    MarkDirty();
}

void TabStripNode::OnPointerLeave() {
    if (hot_ < 0) return;
    hot_ = -1;
    MarkDirty();
}

void TabStripNode::OnPointerDown(PointF at, PointerButton button, int) {
    if (button == PointerButton::Left) Choose(TabAt(at));
}

bool TabStripNode::OnKey(UINT vk, bool ctrl, bool) {
    if (ctrl || Count() == 0) return false;
    switch (vk) {
        case VK_LEFT: Choose(std::max(0, current_ - 1)); return true;
        case VK_RIGHT: Choose(std::min(Count() - 1, current_ + 1)); return true;
        case VK_HOME: Choose(0); return true;
        case VK_END: Choose(Count() - 1); return true;
        default: return false;
    }
}

void TabStripNode::OnFocusChanged(bool focused) {
    // Tabbing onto the strip lands on its current tab, as on a tab control.
    if (focused && current_ < Count()) RaiseAccessibleEvent(Hwnd(), EVENT_OBJECT_FOCUS, current_ + 1);
}

long TabStripNode::AccessibleRole() const { return ROLE_SYSTEM_PAGETABLIST; }

std::weak_ptr<const AccessibleSource> TabStripNode::Accessible() const {
    if (!accessible_) accessible_ = std::make_shared<TabChildren>(const_cast<TabStripNode&>(*this));
    return accessible_;
}

}  // namespace Vantorel::Ui
