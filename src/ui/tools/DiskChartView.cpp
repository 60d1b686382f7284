#include "ui/tools/DiskChartView.h"

#include "ui/graphics/AppTheme.h"
#include "ui/graphics/GdiPainter.h"
#include "ui/tools/DiskColors.h"

namespace Vantorel::Ui {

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
}

void DiskChartView::SetDepthLimit(int limit) {
    if (limit == depthLimit_) return;
    depthLimit_ = limit;
    MarkLayoutDirty();
}

void DiskChartView::MarkLayoutDirty() {
    layoutDirty_ = true;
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
