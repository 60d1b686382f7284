#include "ui/tools/disk/SunburstLayout.h"

#include "app/L.h"
#include "core/support/Invariant.h"
#include "ui/tools/disk/DiskColors.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Vantorel::Ui {
namespace {

constexpr double kPi = std::numbers::pi;
// A full ring is drawn just short of closed, so that its outline stays one figure.
constexpr double kFullTurn = 2 * kPi - 0.0001;
// Flattened arcs stay within a quarter pixel of the true circle.
constexpr double kFlatness = 0.25;

}  // namespace

int SunburstLayout::Rings(int depthLimit) noexcept { return std::clamp(depthLimit + 1, 2, 7); }

void SunburstLayout::Layout(const Core::DiskNode* root, SizeF size, int depthLimit) {
    Segments.clear();
    Points.clear();
    root_ = root;
    if (!root) return;
    const double radius = std::min(size.w, size.h) * 0.5 - 10;
    CenterX = size.w * 0.5;
    CenterY = size.h * 0.5;
    if (radius < 40) {
        // Too small for rings: no disc either, rather than one left over from a larger size.
        HoleRadius = RingWidth = 0;
        return;
    }
    const int rings = Rings(depthLimit);
    HoleRadius = 0.24 * radius;
    RingWidth = (radius - HoleRadius) / rings;
    if (root->IsDirectory()) Add(*root, -kPi / 2, 3 * kPi / 2, 0, -1, rings);
}

void SunburstLayout::Add(const Core::DiskNode& node, double start, double end, int ring, int hue, int rings) {
    int64_t total = 0;
    for (const Core::DiskNode* child : node.Children()) total += std::max<int64_t>(0, child->Size());
    if (total <= 0) return;
    const double inner = HoleRadius + ring * RingWidth + 1;  // a 1-pixel gap to the ring inside
    const double outer = HoleRadius + (ring + 1) * RingWidth;
    double angle = start;
    int position = 0;
    for (const Core::DiskNode* child : node.Children()) {
        if (child->Size() <= 0) continue;
        const double sweep = (end - start) * static_cast<double>(child->Size()) / static_cast<double>(total);
        const DiskColors::Hue assigned = DiskColors::Assign(hue, position++, child->Size(), total);
        // An arc under 2.5 pixels at its outer edge is not drawn, and takes its branch with it.
        if (sweep * outer >= 2.5 && Segments.size() < MaxSegments) {
            const auto first = static_cast<uint32_t>(Points.size());
            Arc(angle, angle + sweep, inner, outer);
            Segments.push_back({child, angle, angle + sweep, inner, outer, ring, assigned.Own, first,
                                static_cast<uint32_t>(Points.size()) - first});
            if (child->IsDirectory() && !child->IsLink() && ring + 1 < rings)
                Add(*child, angle, angle + sweep, ring + 1, assigned.ForChildren, rings);
        }
        angle += sweep;
    }
}

void SunburstLayout::Arc(double start, double end, double inner, double outer) {
    // About 0.8 pixels between neighbours at the outer edge; a thin segment keeps at least a
    // third of its angle.
    const double gap = std::min(0.8 / outer, (end - start) / 3) * 0.5;
    start += gap;
    end -= gap;
    if (end - start >= kFullTurn) end = start + kFullTurn;
    ArcPoints(start, end, outer);
    ArcPoints(end, start, inner);
}

void SunburstLayout::ArcPoints(double from, double to, double radius) {
    const double sweep = std::abs(to - from);
    // The largest step whose chord stays within kFlatness of the circle.
    const double step = radius > kFlatness ? 2 * std::acos(1 - kFlatness / radius) : kPi;
    const int pieces = std::max(1, static_cast<int>(std::ceil(sweep / step)));
    for (int i = 0; i <= pieces; ++i) Points.push_back(P(from + (to - from) * i / pieces, radius));
}

PointF SunburstLayout::P(double angle, double radius) const noexcept {
    return {static_cast<float>(CenterX + std::cos(angle) * radius), static_cast<float>(CenterY + std::sin(angle) * radius)};
}

const Core::DiskNode* SunburstLayout::HitTest(PointF p) const noexcept {
    if (!root_) return nullptr;
    const double dx = p.x - CenterX, dy = p.y - CenterY;
    const double distance = std::sqrt(dx * dx + dy * dy);
    if (distance < HoleRadius) return root_;
    double angle = std::atan2(dy, dx);
    if (angle < -kPi / 2) angle += 2 * kPi;  // into [−π/2, 3π/2), the range the layout uses
    for (auto it = Segments.rbegin(); it != Segments.rend(); ++it) {
        if (it->Inner - 1 <= distance && distance < it->Outer && it->Start <= angle && angle < it->End) return it->Node;
    }
    return nullptr;
}

const SunburstLayout::Segment* SunburstLayout::Find(const Core::DiskNode* node) const noexcept {
    if (!node) return nullptr;
    const auto found = std::find_if(Segments.rbegin(), Segments.rend(), [node](const Segment& s) { return s.Node == node; });
    return found == Segments.rend() ? nullptr : &*found;
}

std::optional<SunburstLayout::Label> SunburstLayout::LabelOf(const Segment& s) const noexcept {
    const double mid = (s.Start + s.End) / 2;
    const double middleRadius = (s.Inner + s.Outer) / 2;
    const double arc = (s.End - s.Start) * middleRadius;
    const double thickness = s.Outer - s.Inner;
    if (thickness < 16 || arc < 40) return std::nullopt;
    // Near the top and bottom a label may run along the arc, at the sides only across the ring.
    const double k = std::abs(std::sin(mid));
    const PointF centre = P(mid, middleRadius);
    // Never past the control's sides: a label near a corner of the outer ring would be cut there.
    const double room = 2 * std::min<double>(centre.x, 2 * CenterX - centre.x);
    const double width = std::min({0.85 * arc, 0.85 * arc * k + 0.95 * (1 - k) * thickness, room});
    if (width < 34) return std::nullopt;
    return Label{centre, static_cast<float>(width), s.Depth == 0};
}

Rgba SunburstLayout::ColorOf(const Segment& s, bool dark, bool hovered) noexcept {
    const Rgba c = DiskColors::For(*s.Node, s.Hue, s.Depth, dark);
    return hovered ? DiskColors::Lighten(c, 0.25) : c;
}

SunburstLayout::Disc SunburstLayout::DiscOf(bool dark, bool rootHovered) const noexcept {
    const Rgba fill = rootHovered ? Rgb(dark ? 0x263043 : 0xE8F2FC) : Rgb(dark ? 0x1B2230 : 0xFFFFFF);
    return {fill,
            Rgb(dark ? 0x2C364A : 0xDCE3F0),
            Rgb(dark ? 0xF1F5F9 : 0x0F172A),
            Rgb(dark ? 0x94A3B8 : 0x64748B),
            static_cast<float>(std::max(0.0, HoleRadius - 2)),
            static_cast<float>(HoleRadius * 1.6),
            static_cast<float>(std::clamp(HoleRadius / 3.2, 13.0, 24.0))};
}

std::wstring SunburstLayout::Caption(const Core::DiskNode& shown, const Core::DiskNode& root) {
    if (root.Size() > 0 && &shown != &root) {
        const double share = static_cast<double>(shown.Size()) * 100 / static_cast<double>(root.Size());
        return Core::Invariant::Fixed(share, 1) + L"%";
    }
    if (shown.IsDirectory()) return Core::Invariant::Grouped(shown.FileCount()) + L" " + L::T(L"files");
    return {};
}

}  // namespace Vantorel::Ui
