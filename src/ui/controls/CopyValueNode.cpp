#include "ui/controls/CopyValueNode.h"

#include <oleacc.h>

#include <algorithm>

namespace Vantorel::Ui {

CopyValueNode::CopyValueNode(std::wstring label, std::wstring value)
    : label_(std::move(label)), value_(std::move(value)) {}

void CopyValueNode::Copy() {
    if (!IsEnabled()) return;
    if (auto copy = onCopy) copy();  // a copy: the action may destroy this node
}

SizeF CopyValueNode::MeasureCore(SizeF avail, LayoutCtx& ctx) {
    const float inner = std::max(0.0f, avail.w - Padding.H());
    labelHeight_ = ctx.measurer.Measure(label_, LabelFont, Infinity, false).h;
    const SizeF value = ctx.measurer.Measure(value_, ValueFont, inner, true);
    const float labelWidth = ctx.measurer.Measure(label_, LabelFont, Infinity, false).w;
    return {std::max(labelWidth, value.w) + Padding.H(), labelHeight_ + LineGap + value.h + Padding.V()};
}

void CopyValueNode::PaintCached(Painter& p, const RectF& box) {
    const Palette& pal = p.Colors();
    const Rgba backdrop = Backdrop(pal);
    const Rgba under = hover ? Over(pal.SurfaceHover, backdrop) : backdrop;
    if (hover) p.Round(box, Radius, pal.SurfaceHover);
    const RectF inner = box.Deflate(Padding);
    p.Text(label_, {inner.x, inner.y, inner.w, labelHeight_}, LabelFont, pal.SubText, under);
    const float top = inner.y + labelHeight_ + LineGap;
    p.Text(value_, {inner.x, top, inner.w, std::max(0.0f, inner.Bottom() - top)}, ValueFont, pal.Text, under,
           TextOptions{true, TextAlign::Left, false});
}

void CopyValueNode::OnPointerMove(PointF) {
    if (hover) return;
    hover = true;
    MarkDirty();
}

void CopyValueNode::OnPointerLeave() {
    if (!hover) return;
    hover = false;
    MarkDirty();
}

void CopyValueNode::OnPointerDown(PointF, PointerButton button, int) {
    if (button == PointerButton::Left) Copy();
}

bool CopyValueNode::OnKey(UINT vk, bool, bool) {
    if (vk != VK_RETURN && vk != VK_SPACE) return false;
    Copy();
    return true;
}

std::weak_ptr<const AccessibleSource> CopyValueNode::Accessible() const {
    if (!accessible_) {
        auto described = std::make_shared<SelfDescribed>();
        described->name = [this] { return accessibleName.empty() ? label_ : accessibleName; };
        described->description = [this] { return tooltip; };
        described->role = [] { return static_cast<long>(ROLE_SYSTEM_PUSHBUTTON); };
        accessible_ = std::move(described);
    }
    return accessible_;
}

}  // namespace Vantorel::Ui
