#include "ui/layout/Visuals.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace Vantorel::Ui {

// ---- BoxNode ----

void BoxNode::OnClick() {
    // A copy: the action may replace the tree this box belongs to.
    if (auto action = onClick) action();
}

Ink BoxNode::Fill() const {
    if (pressed && !pressedFill.IsNone()) return pressedFill;
    if ((hover || pressed) && !hoverFill.IsNone()) return hoverFill;
    return fill;
}

Thick BoxNode::Inset() const {
    return {padding.l + borderWidth, padding.t + borderWidth, padding.r + borderWidth, padding.b + borderWidth};
}

SizeF BoxNode::MeasureCore(SizeF avail, LayoutCtx& ctx) {
    const Thick inset = Inset();
    const SizeF inner{std::max(0.0f, avail.w - inset.H()), std::max(0.0f, avail.h - inset.V())};
    const SizeF content = Node::MeasureCore(inner, ctx);
    return {content.w + inset.H(), content.h + inset.V()};
}

void BoxNode::ArrangeCore(RectF rect, LayoutCtx& ctx) { Node::ArrangeCore(rect.Deflate(Inset()), ctx); }

void BoxNode::Paint(Painter& painter) {
    const Rgba f = painter.Resolve(Fill());
    const Rgba b = painter.Resolve(border);
    if (ellipse) painter.Ellipse(Bounds(), f, b, borderWidth);
    else painter.Round(Bounds(), radius, f, b, borderWidth);
}

// ---- TextNode ----

TextNode::TextNode(std::wstring text, TextStyle style, Ink ink, bool wrap)
    : style(style), wrap(wrap), text_(std::move(text)), ink_(ink) {}

void TextNode::SetText(std::wstring text, bool announce) {
    if (text == text_) return;
    text_ = std::move(text);
    InvalidateLayout();
    Invalidate();
    if (NodeHost* host = Host()) host->TextChanged(*this, announce);
}

void TextNode::SetInk(Ink ink) {
    if (ink == ink_) return;
    ink_ = ink;
    Invalidate();
}

SizeF TextNode::MeasureCore(SizeF avail, LayoutCtx& ctx) { return ctx.measurer.Measure(text_, style, avail.w, wrap); }

void TextNode::Paint(Painter& painter) {
    painter.Text(text_, Bounds(), style, painter.Resolve(ink_), Backdrop(painter.Colors()),
                 TextOptions{wrap, align, !wrap});
}

// ---- IconNode ----

IconNode::IconNode(std::wstring path, float size, Ink ink) : path_(std::move(path)), ink_(ink) {
    width = size;
    height = size;
}

void IconNode::SetPath(std::wstring path) {
    if (path == path_) return;
    path_ = std::move(path);
    Invalidate();
}

void IconNode::SetInk(Ink ink) {
    if (ink == ink_) return;
    ink_ = ink;
    Invalidate();
}

void IconNode::Paint(Painter& painter) { painter.Icon(path_, Bounds(), painter.Resolve(ink_)); }

// ---- ImageNode ----

ImageNode::ImageNode(std::shared_ptr<const ImagePixels> image, float size) : image_(std::move(image)) {
    width = size;
    height = size;
}

void ImageNode::SetImage(std::shared_ptr<const ImagePixels> image) {
    image_ = std::move(image);
    Invalidate();
}

void ImageNode::Paint(Painter& painter) {
    if (!image_ || image_->width <= 0 || image_->height <= 0) return;
    const RectF b = Bounds();
    const float k = std::min(b.w / static_cast<float>(image_->width), b.h / static_cast<float>(image_->height));
    const float w = image_->width * k, h = image_->height * k;
    painter.Image(*image_, {b.x + (b.w - w) / 2, b.y + (b.h - h) / 2, w, h});
}

// ---- ProgressNode ----

ProgressNode::ProgressNode() { height = 4; }

void ProgressNode::SetValue(double fraction) {
    fraction = std::clamp(fraction, 0.0, 1.0);
    if (fraction == value_) return;
    value_ = fraction;
    Invalidate();
}

void ProgressNode::SetIndeterminate(bool on) {
    if (on == indeterminate_) return;
    indeterminate_ = on;
    Invalidate();
}

bool ProgressNode::Animating() const { return indeterminate_ && IsEffectivelyVisible(); }

RectF ProgressNode::RunningSegment(const RectF& track, double phase) {
    const float segment = track.w * 0.3f;
    const float x = track.x - segment + static_cast<float>(phase) * (track.w + segment);
    const float left = std::max(track.x, x), right = std::min(track.Right(), x + segment);
    return {left, track.y, std::max(0.0f, right - left), track.h};
}

void ProgressNode::Paint(Painter& painter) {
    const RectF b = Bounds();
    const float radius = b.h / 2;
    painter.Round(b, radius, painter.Resolve(track));
    if (indeterminate_) {
        using namespace std::chrono;
        constexpr int periodMs = 1600;
        const auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
        const RectF seg = RunningSegment(b, static_cast<double>(ms % periodMs) / periodMs);
        if (!seg.Empty()) painter.Round(seg, radius, painter.Resolve(bar));
        if (NodeHost* host = Host()) host->StartAnimation(*this);
    } else if (value_ > 0) {
        painter.Round({b.x, b.y, static_cast<float>(b.w * value_), b.h}, radius, painter.Resolve(bar));
    }
}

}  // namespace Vantorel::Ui
