#pragma once
// The sunburst's geometry: a centre disc for the shown node; around it ring 0 holds its
// children as arcs whose angles follow their sizes, ring 1 their children within each
// parent's angle, and so on outwards. Arcs are flattened to polygons here, so the view only
// fills what the layout computed. Angles are radians, 0 pointing right, growing clockwise on
// screen; the circle starts at the top (−π/2).

#include "tools/disk/DiskNode.h"
#include "ui/graphics/Color.h"
#include "ui/graphics/Geometry.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Vantorel::Ui {

class SunburstLayout {
public:
    // Bounds the cost of painting and hit-testing a tree of any size.
    static constexpr size_t MaxSegments = 15000;

    struct Segment {
        const Core::DiskNode* Node;
        double Start, End;    // the full angle range, without the drawn gap
        double Inner, Outer;  // radii
        int Depth;            // the ring, 0 innermost
        int Hue;              // hue index for DiskColors::For
        uint32_t OutlineStart, OutlineCount;  // the polygon in Points
    };
    // A segment's name label: upright, centred on Center, at most MaxWidth wide.
    struct Label {
        PointF Center;
        float MaxWidth;
        bool Semibold;
    };
    // The centre disc and its three stacked, centred text lines.
    struct Disc {
        Rgba Fill, Outline, Text, SecondaryText;
        float Radius;         // 0: no disc
        float TextWidth;      // each line's width; its left edge at CenterX − TextWidth / 2
        float SizeFontSize;   // the size line's font size; the name line is 12.5, the third 11.5
    };

    std::vector<Segment> Segments;  // a segment before those of its children
    std::vector<PointF> Points;     // every segment's closed outline, one after another
    double HoleRadius = 0, RingWidth = 0, CenterX = 0, CenterY = 0;

    // Rings for a depth limit: one more than the limit, within 2..7.
    [[nodiscard]] static int Rings(int depthLimit) noexcept;
    // Lays out `root`'s descendants in a control of `size`. A control whose smaller side is
    // under 100 pixels has no room for rings: no segments and no disc.
    void Layout(const Core::DiskNode* root, SizeF size, int depthLimit);
    // The root inside the hole; else the segment under the point (the 1-pixel ring gap and
    // the drawn angular gaps belong to it); else null.
    [[nodiscard]] const Core::DiskNode* HitTest(PointF p) const noexcept;
    [[nodiscard]] PointF P(double angle, double radius) const noexcept;
    [[nodiscard]] std::span<const PointF> Outline(const Segment& s) const noexcept {
        return {Points.data() + s.OutlineStart, s.OutlineCount};
    }
    // The last segment showing the node (the selection outline goes around it), or null.
    [[nodiscard]] const Segment* Find(const Core::DiskNode* node) const noexcept;

    // Nothing on a segment too thin or too short for a readable name.
    [[nodiscard]] std::optional<Label> LabelOf(const Segment& s) const noexcept;
    [[nodiscard]] static Rgba ColorOf(const Segment& s, bool dark, bool hovered) noexcept;
    [[nodiscard]] Disc DiscOf(bool dark, bool rootHovered) const noexcept;
    // The disc's third line about `shown` (the hovered node, or the root): its share of the
    // root ("12.5%"); for the root itself (or a root of 0 bytes) a folder's file count and
    // the translated "files"; else nothing.
    [[nodiscard]] static std::wstring Caption(const Core::DiskNode& shown, const Core::DiskNode& root);

private:
    void Add(const Core::DiskNode& node, double start, double end, int ring, int hue, int rings);
    // Appends the ring segment's closed outline (with its gap) to Points.
    void Arc(double start, double end, double inner, double outer);
    void ArcPoints(double from, double to, double radius);

    const Core::DiskNode* root_ = nullptr;
};

}  // namespace Vantorel::Ui
