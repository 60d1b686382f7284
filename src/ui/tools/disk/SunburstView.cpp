#include "ui/tools/disk/SunburstView.h"

#include <algorithm>

#include "app/L.h"
#include "core/base/PathUtil.h"
#include "ui/graphics/AppTheme.h"
#include "ui/tools/disk/DiskColors.h"
#include "ui/tools/disk/DiskNames.h"

namespace Vantorel::Ui {

SunburstView::SunburstView() { SetAccessibleName(L::T(L"Sunburst")); }

void SunburstView::Layout(SizeF size) { layout_.Layout(Root(), size, DepthLimit()); }

namespace {
// Half the height of a segment label's line, and a little more: what a label covers.
constexpr float LabelReach = 10;
}  // namespace

void SunburstView::DrawLabel(ChartCanvas& canvas, const SunburstLayout::Segment& segment, Rgba under) const {
    const auto label = layout_.LabelOf(segment);
    if (!label) return;
    // Upright, centred on the middle of the segment.
    const float height = canvas.LineHeight(11, label->Semibold);
    const RectF box{label->Center.x - label->MaxWidth / 2, label->Center.y - height / 2, label->MaxWidth, height};
    canvas.Label(DiskNames::DisplayName(segment.Node), box, 11, label->Semibold, DiskColors::TextOn(under),
                 LabelAlign::Center);
}

void SunburstView::DrawStatic(ChartCanvas& canvas, bool dark) {
    // Every label after every segment: a label may reach over its segment's neighbours, and a
    // neighbour painted later would cut it.
    for (const SunburstLayout::Segment& segment : layout_.Segments)
        canvas.FillPolygon(layout_.Outline(segment), SunburstLayout::ColorOf(segment, dark, false));
    for (const SunburstLayout::Segment& segment : layout_.Segments)
        DrawLabel(canvas, segment, SunburstLayout::ColorOf(segment, dark, false));
}

RectF SunburstView::DiscBox() const {
    const auto r = static_cast<float>(layout_.HoleRadius);
    return {static_cast<float>(layout_.CenterX) - r, static_cast<float>(layout_.CenterY) - r, 2 * r, 2 * r};
}

void SunburstView::DrawDisc(ChartCanvas& canvas, bool dark) const {
    const Core::DiskNode* root = Root();
    const SunburstLayout::Disc disc = layout_.DiscOf(dark, Hovered() == root);
    if (disc.Radius <= 0) return;
    const auto cx = static_cast<float>(layout_.CenterX), cy = static_cast<float>(layout_.CenterY);
    canvas.FillEllipse({cx - disc.Radius, cy - disc.Radius, 2 * disc.Radius, 2 * disc.Radius}, disc.Fill, disc.Outline, 1);

    const Core::DiskNode& shown = Hovered() ? *Hovered() : *root;
    struct Line {
        std::wstring text;
        float size;
        bool semibold;
        Rgba colour;
    };
    const Line lines[] = {{DiskNames::DisplayName(&shown), 12.5f, true, disc.Text},
                          {Core::PathUtil::FormatSize(shown.Size()), disc.SizeFontSize, true, disc.Text},
                          {SunburstLayout::Caption(shown, *root), 11.5f, false, disc.SecondaryText}};
    float heights[3], total = 0;
    for (int i = 0; i < 3; ++i) total += heights[i] = canvas.LineHeight(lines[i].size, lines[i].semibold);
    float y = cy - total / 2;
    for (int i = 0; i < 3; ++i) {
        canvas.Label(lines[i].text, {cx - disc.TextWidth / 2, y, disc.TextWidth, heights[i]}, lines[i].size,
                     lines[i].semibold, lines[i].colour, LabelAlign::Center);
        y += heights[i];
    }
}

void SunburstView::DrawOverlay(ChartCanvas& canvas, bool dark) {
    if (const SunburstLayout::Segment* hovered = layout_.Find(Hovered())) {
        canvas.FillPolygon(layout_.Outline(*hovered), SunburstLayout::ColorOf(*hovered, dark, true));
        // The labels over the lighter segment, its own among them, go on top of it again.
        const RectF area = SegmentArea(*hovered);
        for (const SunburstLayout::Segment& segment : layout_.Segments) {
            const auto box = LabelArea(segment);
            if (box && box->Intersects(area)) DrawLabel(canvas, segment, SunburstLayout::ColorOf(segment, dark, &segment == hovered));
        }
    }
    if (const SunburstLayout::Segment* selected = layout_.Find(Selected())) {
        canvas.OutlinePolygon(layout_.Outline(*selected), Rgb(0xFFFFFF), 3);
        canvas.OutlinePolygon(layout_.Outline(*selected), AppTheme::Accent, 1.8f);
    }
    DrawDisc(canvas, dark);
}

std::optional<RectF> SunburstView::AreaOf(const Core::DiskNode* node) const {
    if (node && node == Root()) return HoverArea();
    const SunburstLayout::Segment* segment = layout_.Find(node);
    if (!segment) return std::nullopt;
    const RectF own = SegmentArea(*segment);
    RectF area = own;
    // A label reaches past its segment, and the labels over the segment are drawn again with it.
    for (const SunburstLayout::Segment& other : layout_.Segments) {
        const auto box = LabelArea(other);
        if (box && (box->Intersects(own) || &other == segment)) area = Union(area, *box);
    }
    return area;
}

RectF SunburstView::SegmentArea(const SunburstLayout::Segment& segment) const {
    const auto outline = layout_.Outline(segment);
    if (outline.empty()) return {};
    float left = outline[0].x, top = outline[0].y, right = left, bottom = top;
    for (const PointF& p : outline) {
        left = std::min(left, p.x);
        top = std::min(top, p.y);
        right = std::max(right, p.x);
        bottom = std::max(bottom, p.y);
    }
    return RectF{left, top, right - left, bottom - top}.Inflate(Thick(2));  // the selection pen's half width
}

std::optional<RectF> SunburstView::LabelArea(const SunburstLayout::Segment& segment) const {
    const auto label = layout_.LabelOf(segment);
    if (!label) return std::nullopt;
    return RectF{label->Center.x - label->MaxWidth / 2 - 1, label->Center.y - LabelReach, label->MaxWidth + 2, 2 * LabelReach};
}

std::optional<RectF> SunburstView::HoverArea() const {
    if (layout_.HoleRadius <= 0) return std::nullopt;
    return DiscBox().Inflate(Thick(1));
}

}  // namespace Vantorel::Ui
