#include "ui/tools/disk/DiskChartView.h"

#include <oleacc.h>

#include <algorithm>
#include <cmath>

#include "app/L.h"
#include "ui/graphics/AppTheme.h"
#include "ui/graphics/GdiPainter.h"
#include "ui/tools/disk/DiskColors.h"
#include "ui/tools/disk/DiskNames.h"

namespace Vantorel::Ui {
namespace {

// A folder can hold more blocks than anyone walks one by one; screen readers get this many
// (and the selected one).
constexpr size_t MaxBlocksSpoken = 1000;

}  // namespace

// The blocks of the selection's level as list items: what the page says of each, whether it
// is selected (and focused), where it is drawn; selecting one is a click on it, its default
// action opens it as Enter does.
class ChartBlocks final : public AccessibleSource {
public:
    explicit ChartBlocks(DiskChartView& chart) : chart_(chart) {}
    [[nodiscard]] std::optional<std::wstring> Name() const override {
        return chart_.AccessibleName().empty() ? std::nullopt : std::optional<std::wstring>(chart_.AccessibleName());
    }
    [[nodiscard]] std::optional<long> Role() const override { return chart_.AccessibleRole(); }
    [[nodiscard]] std::optional<std::wstring> Value() const override {
        if (!chart_.Root()) return std::nullopt;
        return DiskNames::DisplayName(chart_.Root());
    }
    [[nodiscard]] std::optional<std::vector<AccessibleChild>> Children() const override {
        std::vector<AccessibleChild> blocks;
        const Core::DiskNode* selected = chart_.Selected();
        const bool focused = chart_.HasFocus();
        for (const Core::DiskNode* node : chart_.Level()) {
            AccessibleChild block;
            block.name = chart_.blockText ? chart_.blockText(*node) : DiskNames::DisplayName(node);
            block.role = ROLE_SYSTEM_LISTITEM;
            block.state = STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_FOCUSABLE;
            if (node == selected) block.state |= STATE_SYSTEM_SELECTED | (focused ? STATE_SYSTEM_FOCUSED : 0);
            if (const auto rect = chart_.BlockRect(node)) block.rect = *rect;
            else block.state |= STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN;
            block.defaultAction = L::T(L"Open");
            block.id = chart_.BlockId(node);
            blocks.push_back(std::move(block));
        }
        return blocks;
    }
    [[nodiscard]] std::optional<long> FocusedChild() const override {
        const Core::DiskNode* selected = chart_.Selected();
        if (!selected || chart_.LevelFolder() != selected->Parent()) return std::nullopt;
        return chart_.BlockId(selected);
    }
    [[nodiscard]] std::optional<std::vector<long>> SelectedChildren() const override {
        if (const auto focused = FocusedChild()) return std::vector<long>{*focused};
        return std::vector<long>{};
    }
    bool DoDefaultAction(long child) const override {
        const Core::DiskNode* node = BlockOf(child);
        if (!node) return false;
        ChartInput::Effects effects;
        effects.Activated = node;
        chart_.Apply(effects);
        return true;
    }
    bool Select(long child, long flags) const override {
        const Core::DiskNode* node = BlockOf(child);
        if (!node || !(flags & (SELFLAG_TAKEFOCUS | SELFLAG_TAKESELECTION))) return false;
        if ((flags & SELFLAG_TAKEFOCUS) && chart_.Hwnd()) ::SetFocus(chart_.Hwnd());
        chart_.Apply(chart_.input_.Press(node, ChartButton::Left, 1));
        return true;
    }

private:
    [[nodiscard]] const Core::DiskNode* BlockOf(long child) const {
        for (const Core::DiskNode* node : chart_.Level())
            if (chart_.BlockId(node) == child) return node;
        return nullptr;
    }
    DiskChartView& chart_;
};

DiskChartView::DiskChartView() = default;


void DiskChartView::SetRoot(const Core::DiskNode* root) {
    root_ = root;
    input_.ForgetHover();
    MarkLayoutDirty();
}

void DiskChartView::SetSelected(const Core::DiskNode* node) {
    if (node == input_.Selected()) return;
    RepaintAreaOf(input_.Selected());
    input_.Select(node);
    RepaintAreaOf(node);
    TellSelection();
}

void DiskChartView::SetDepthLimit(int limit) {
    if (limit == depthLimit_) return;
    depthLimit_ = limit;
    MarkLayoutDirty();
}

void DiskChartView::MarkLayoutDirty() {
    layoutDirty_ = true;
    // The tree may have changed: a node's id must not pass to a node made in its place.
    blockIds_.clear();
    toldFolder_ = nullptr;
    MarkDirty();
}

void DiskChartView::EnsureLayout(SizeF size) {
    if (!layoutDirty_ && size == lastSize_) return;
    lastSize_ = size;
    layoutDirty_ = false;
    ++layouts_;
    Layout(size);
}

const Core::DiskNode* DiskChartView::NodeAt(PointF at) {
    // A layout of a tree that has changed may point at nodes that are gone: never hit-test it.
    EnsureLayout({Box().w, Box().h});
    return HitTest(at);
}

void DiskChartView::RepaintAreaOf(const Core::DiskNode* node) {
    if (!node || !Hwnd() || layoutDirty_) return;  // a dirty layout repaints everything anyway
    if (const auto area = AreaOf(node)) Repaint(*area);
}

void DiskChartView::PaintCached(Painter& painter, const RectF& box) {
    EnsureLayout({box.w, box.h});
    const bool dark = AppTheme::IsDark();
    painter.Fill(box, DiskColors::Background(dark));
    if (!root_) return;
    ChartCanvas canvas(static_cast<GdiPainter&>(painter).Dc(), painter.Scale());
    DrawStatic(canvas, dark);
}

void DiskChartView::PaintOverlay(Painter& painter, const RectF& box) {
    if (!root_) return;
    ChartCanvas canvas(static_cast<GdiPainter&>(painter).Dc(), painter.Scale());
    DrawOverlay(canvas, AppTheme::IsDark());
}

void DiskChartView::Apply(const ChartInput::Effects& effects) {
    if (effects.HoverChanged) {
        RepaintAreaOf(effects.OldHovered);
        RepaintAreaOf(input_.Hovered());
        if (const auto area = HoverArea(); area && !layoutDirty_) Repaint(*area);
    }
    if (effects.SelectionMoved) {
        RepaintAreaOf(effects.OldSelected);
        RepaintAreaOf(input_.Selected());
    }
    if (effects.SelectionMoved) TellSelection();
    const Core::DiskNode* selected = input_.Selected();
    const Core::DiskNode* hovered = input_.Hovered();
    if (effects.HoverChanged) HoverChanged.Raise(hovered);
    if (effects.SelectionChanged) SelectionChanged.Raise(selected);
    if (effects.Activated) Activated.Raise(effects.Activated);
}

void DiskChartView::OnPointerMove(PointF at) { Apply(input_.Move(NodeAt(at))); }

void DiskChartView::OnPointerLeave() { Apply(input_.Leave()); }

void DiskChartView::OnPointerDown(PointF at, PointerButton button, int clicks) {
    const ChartButton which = button == PointerButton::Left    ? ChartButton::Left
                              : button == PointerButton::Right ? ChartButton::Right
                                                               : ChartButton::Middle;
    Apply(input_.Press(NodeAt(at), which, clicks));
}

PointF DiskChartView::ContextMenuAnchor() const {
    if (const auto area = AreaOf(input_.Selected())) return {area->x + area->w / 2, area->y + area->h / 2};
    return CustomControl::ContextMenuAnchor();
}

// ---- screen readers ----

long DiskChartView::AccessibleRole() const { return ROLE_SYSTEM_CHART; }

std::weak_ptr<const AccessibleSource> DiskChartView::Accessible() const {
    if (!accessible_) accessible_ = std::make_shared<ChartBlocks>(const_cast<DiskChartView&>(*this));
    return accessible_;
}

const Core::DiskNode* DiskChartView::LevelFolder() const {
    const Core::DiskNode* selected = input_.Selected();
    if (!root_) return nullptr;
    return selected && selected->IsUnder(*root_) ? selected->Parent() : root_;
}

std::vector<const Core::DiskNode*> DiskChartView::Level() const {
    std::vector<const Core::DiskNode*> blocks;
    const Core::DiskNode* folder = LevelFolder();
    if (!folder) return blocks;
    const Core::DiskNode* selected = input_.Selected();
    // The blocks a chart draws: those of some size, as the keys walk them.
    for (const Core::DiskNode* child : folder->Children()) {
        if (child->Size() > 0 && (blocks.size() < MaxBlocksSpoken || child == selected)) blocks.push_back(child);
    }
    return blocks;
}

long DiskChartView::BlockId(const Core::DiskNode* node) const {
    const auto [at, added] = blockIds_.try_emplace(node, 0);
    if (added) at->second = --lastBlockId_;
    return at->second;
}

std::optional<RECT> DiskChartView::BlockRect(const Core::DiskNode* node) {
    EnsureLayout({Box().w, Box().h});
    const auto area = AreaOf(node);
    if (!area) return std::nullopt;
    const float scale = Scale();
    return RECT{static_cast<LONG>(std::lround(area->x * scale)), static_cast<LONG>(std::lround(area->y * scale)),
                static_cast<LONG>(std::lround(area->Right() * scale)), static_cast<LONG>(std::lround(area->Bottom() * scale))};
}

void DiskChartView::TellSelection() {
    // A chart not on screen (the other mode's) says nothing.
    if (!Hwnd() || !::IsWindowVisible(Hwnd())) return;
    if (const Core::DiskNode* folder = LevelFolder(); folder != toldFolder_) {
        toldFolder_ = folder;
        RaiseAccessibleEvent(Hwnd(), EVENT_OBJECT_REORDER);
    }
    const Core::DiskNode* selected = input_.Selected();
    if (!selected || selected->Parent() != toldFolder_) return;
    const long id = BlockId(selected);
    RaiseAccessibleEvent(Hwnd(), EVENT_OBJECT_SELECTION, id);
    RaiseAccessibleEvent(Hwnd(), EVENT_OBJECT_FOCUS, id);
}

void DiskChartView::OnFocusChanged(bool focused) {
    // Arriving on the chart, a screen reader reads the selected block.
    const Core::DiskNode* selected = input_.Selected();
    if (focused && selected && selected->Parent() == LevelFolder()) RaiseAccessibleEvent(Hwnd(), EVENT_OBJECT_FOCUS, BlockId(selected));
}

bool DiskChartView::OnKey(UINT vk, bool ctrl, bool shift) {
    std::optional<ChartKey> key;
    switch (vk) {
        case VK_LEFT: key = ChartKey::Previous; break;
        case VK_RIGHT: key = ChartKey::Next; break;
        case VK_HOME: key = ChartKey::First; break;
        case VK_END: key = ChartKey::Last; break;
        case VK_DOWN: key = ChartKey::Into; break;
        case VK_UP: key = ChartKey::Out; break;
        case VK_RETURN: key = ChartKey::Activate; break;
        default: return false;
    }
    Apply(input_.Key(*key, root_));
    return true;
}

}  // namespace Vantorel::Ui
