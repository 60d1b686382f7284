#include "ui/tools/disk/TreemapView.h"

#include "app/L.h"
#include "core/base/PathUtil.h"
#include "ui/graphics/AppTheme.h"
#include "ui/tools/disk/DiskNames.h"

namespace Vantorel::Ui {
namespace {

// Where a nested folder's children lie: below its 18-pixel header band, inside 3-pixel margins.
RectF ChildArea(const RectF& item) { return {item.x + 3, item.y + 18, item.w - 6, item.h - 21}; }

}  // namespace

TreemapView::TreemapView() { SetAccessibleName(L::T(L"Treemap")); }

void TreemapView::Layout(SizeF size) { layout_.Layout(Root(), size, DepthLimit()); }

void TreemapView::DrawItem(ChartCanvas& canvas, const TreemapLayout::Item& item, bool dark, bool hovered) {
    const auto tile = TreemapLayout::TileOf(item);
    if (!tile) return;
    const TreemapLayout::Look look = TreemapLayout::LookOf(item, dark, hovered);
    if (tile->Frame) {
        canvas.FillRound(tile->Fill, tile->Radius, look.Fill);
    } else {
        canvas.FillRoundGradient(tile->Fill, tile->Radius, look.Top, look.Middle, look.Bottom);
    }
    if (!tile->Title) return;
    const RectF& title = *tile->Title;
    const std::wstring name = DiskNames::DisplayName(item.Node);
    const std::wstring size = Core::PathUtil::FormatSize(item.Node->Size());
    if (tile->Frame) {
        canvas.Label(name + L"   " + size, title, 11.5f, true, look.Text);
        return;
    }
    canvas.Label(name, title, 12, tile->NameSemibold, look.Text);
    if (tile->SizeLine) canvas.Label(size, {title.x, title.y + 16, title.w, title.h - 16}, 11, false, look.Text);
}

void TreemapView::DrawStatic(ChartCanvas& canvas, bool dark) {
    for (const TreemapLayout::Item& item : layout_.Items) DrawItem(canvas, item, dark, false);
}

void TreemapView::DrawOverlay(ChartCanvas& canvas, bool dark) {
    if (const TreemapLayout::Item* hovered = layout_.Find(Hovered())) {
        // A nested folder's frame lightens around its children, which stay as they are.
        if (hovered->Nested) canvas.ExcludeClip(ChildArea(hovered->Rect));
        DrawItem(canvas, *hovered, dark, true);
        canvas.ResetClip();
    }
    if (const TreemapLayout::Item* selected = layout_.Find(Selected())) {
        const RectF r = selected->Rect.Deflate(Thick(1));
        canvas.OutlineRound(r, 3, Rgb(0xFFFFFF), 3);
        canvas.OutlineRound(r.Deflate(Thick(0.5f)), 3, AppTheme::Accent, 2);
    }
}

std::optional<RectF> TreemapView::AreaOf(const Core::DiskNode* node) const {
    const TreemapLayout::Item* item = layout_.Find(node);
    if (!item) return std::nullopt;
    return item->Rect.Inflate(Thick(1));  // the selection pen reaches half a pixel past the tile
}

}  // namespace Vantorel::Ui
