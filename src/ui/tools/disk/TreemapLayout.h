#pragma once
// The treemap's geometry: the children of the shown node fill the chart as rectangles whose
// areas follow their sizes, laid out squarified so that tiles stay close to square. A folder
// tile large enough gets a header band and shows its own children inside, down to the depth
// limit. Pure maths over the tree; the view paints the items and asks HitTest.

#include "tools/disk/DiskNode.h"
#include "ui/graphics/Color.h"
#include "ui/graphics/Geometry.h"

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace Vantorel::Ui {

class TreemapLayout {
public:
    // Bounds the cost of painting and hit-testing a tree of any size.
    static constexpr size_t MaxItems = 20000;

    struct Item {
        const Core::DiskNode* Node;
        int Depth;     // 0 for the shown node's children, +1 per nesting level
        int Hue;       // hue index for DiskColors::For
        bool Titled;   // a folder tile big enough for a header band
        bool Nested;   // at least one child tile lies inside it
        RectF Rect;    // control coordinates
    };

    // How one item is painted: a nested folder is a flat frame with its name and size in the
    // header band; any other tile a gradient with its name (and size, when tall enough).
    struct Tile {
        RectF Fill;                  // the item less 1 pixel per side: 2-pixel gaps between tiles
        float Radius;                // corner radius
        bool Frame;                  // a nested folder
        std::optional<RectF> Title;  // where the labels go (clip to it); none when too small
        bool NameSemibold;           // a plain tile's name line
        bool SizeLine;               // a plain tile's second line with the size, 16 pixels lower
    };
    struct Look {
        Rgba Fill;                    // a frame's fill
        Rgba Top, Middle, Bottom;     // a plain tile's gradient stops at 0, 0.45 and 1, top-left to bottom-right
        Rgba Text;
    };

    // The items in emission order: a folder tile always before the tiles inside it.
    std::vector<Item> Items;

    // Lays out `root`'s children in a control of `size`; one tile for a file or an empty
    // folder; nothing for no root or a control under 4 × 4.
    void Layout(const Core::DiskNode* root, SizeF size, int depthLimit);
    // The innermost tile under the point (edges included, so the 1-pixel gap belongs to the
    // tile), or null.
    [[nodiscard]] const Core::DiskNode* HitTest(PointF p) const noexcept;
    // The first item showing the node (the selection outline goes around it), or null.
    [[nodiscard]] const Item* Find(const Core::DiskNode* node) const noexcept;

    // Nothing for an item too small to paint.
    [[nodiscard]] static std::optional<Tile> TileOf(const Item& item) noexcept;
    [[nodiscard]] static Look LookOf(const Item& item, bool dark, bool hovered) noexcept;

private:
    struct Box {
        double x, y, w, h;
    };
    void LayoutChildren(const Core::DiskNode& node, Box rect, int depth, int hue);
    void Emit(const Core::DiskNode& node, Box rect, int depth, int hue, int childHue);

    int depthLimit_ = 3;
    // The children being laid out at each open level, with their areas; one buffer for the
    // whole layout instead of one per folder.
    std::vector<std::pair<const Core::DiskNode*, double>> rows_;
};

}  // namespace Vantorel::Ui
