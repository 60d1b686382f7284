#include "ui/tools/disk/TreemapLayout.h"

#include "ui/tools/disk/DiskColors.h"

#include <algorithm>
#include <limits>

namespace Vantorel::Ui {
namespace {

RectF ToRect(double x, double y, double w, double h) {
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h)};
}

}  // namespace

void TreemapLayout::Layout(const Core::DiskNode* root, SizeF size, int depthLimit) {
    Items.clear();
    rows_.clear();
    depthLimit_ = depthLimit;
    if (!root || size.w < 4 || size.h < 4) return;
    const Box r{2, 2, size.w - 4.0, size.h - 4.0};
    if (root->IsDirectory() && !root->Children().empty()) {
        LayoutChildren(*root, r, 0, -1);
    } else {
        Items.push_back({root, 0, 0, false, false, ToRect(r.x, r.y, r.w, r.h)});
    }
}

void TreemapLayout::LayoutChildren(const Core::DiskNode& node, Box rect, int depth, int hue) {
    const size_t base = rows_.size();
    int64_t total = 0;
    for (const Core::DiskNode* child : node.Children()) {
        if (child->Size() > 0) {
            rows_.emplace_back(child, 0.0);
            total += child->Size();
        }
    }
    const size_t count = rows_.size() - base;
    if (count == 0 || total <= 0) {
        rows_.resize(base);
        return;
    }
    double w = rect.w, h = rect.h, x = rect.x, y = rect.y;
    const double scale = w * h / static_cast<double>(total);
    for (size_t k = 0; k < count; ++k) rows_[base + k].second = static_cast<double>(rows_[base + k].first->Size()) * scale;

    size_t i = 0;
    while (i < count && w >= 1 && h >= 1) {
        const double side = std::min(w, h);
        const double side2 = side * side;
        // The row grows while its worst aspect ratio does not get worse. Its first area is
        // its largest, the newest its smallest, so those two bound every ratio in it.
        const double first = rows_[base + i].second;
        double sum = 0, best = std::numeric_limits<double>::max();
        size_t end = i;
        while (end < count) {
            const double area = rows_[base + end].second;
            const double grown = sum + area;
            const double worst = std::max(side2 * first / (grown * grown), grown * grown / (side2 * area));
            if (end > i && worst > best) break;
            best = worst;
            sum = grown;
            ++end;
        }
        const bool column = w >= h;
        const double thickness = column ? sum / h : sum / w;
        double along = column ? y : x;
        for (size_t k = i; k < end; ++k) {
            const double length = rows_[base + k].second / thickness;
            const Box tile = column ? Box{x, along, thickness, length} : Box{along, y, length, thickness};
            along += length;
            const Core::DiskNode& child = *rows_[base + k].first;
            const DiskColors::Hue assigned = DiskColors::Assign(hue, static_cast<int>(k), child.Size(), total);
            Emit(child, tile, depth, assigned.Own, assigned.ForChildren);
        }
        if (column) {
            x += thickness;
            w = std::max(0.0, w - thickness);
        } else {
            y += thickness;
            h = std::max(0.0, h - thickness);
        }
        i = end;
    }
    rows_.resize(base);
}

void TreemapLayout::Emit(const Core::DiskNode& node, Box rect, int depth, int hue, int childHue) {
    if (rect.w < 3 || rect.h < 3 || Items.size() >= MaxItems) return;
    const bool titled = node.IsDirectory() && rect.w > 50 && rect.h > 42;
    const size_t at = Items.size();
    Items.push_back({&node, depth, hue, titled, false, ToRect(rect.x, rect.y, rect.w, rect.h)});
    if (!titled || node.Children().empty() || depth + 1 >= depthLimit_) return;
    // An 18-pixel header band on top and 3-pixel margins at the sides and the bottom.
    const Box inner{rect.x + 3, rect.y + 18, rect.w - 6, rect.h - 21};
    if (inner.w < 10 || inner.h < 10) return;
    LayoutChildren(node, inner, depth + 1, childHue);
    if (Items.size() > at + 1) Items[at].Nested = true;
}

const Core::DiskNode* TreemapLayout::HitTest(PointF p) const noexcept {
    for (auto it = Items.rbegin(); it != Items.rend(); ++it) {
        const RectF& r = it->Rect;
        if (p.x >= r.x && p.x <= r.x + r.w && p.y >= r.y && p.y <= r.y + r.h) return it->Node;
    }
    return nullptr;
}

const TreemapLayout::Item* TreemapLayout::Find(const Core::DiskNode* node) const noexcept {
    if (!node) return nullptr;
    const auto found = std::find_if(Items.begin(), Items.end(), [node](const Item& i) { return i.Node == node; });
    return found == Items.end() ? nullptr : &*found;
}

std::optional<TreemapLayout::Tile> TreemapLayout::TileOf(const Item& item) noexcept {
    const RectF r = item.Rect.Deflate(Thick(1));
    if (r.w < 1 || r.h < 1) return std::nullopt;
    Tile tile{r, r.w > 12 && r.h > 12 ? 3.0f : 0.0f, item.Nested, std::nullopt, false, false};
    const auto title = [](RectF t) { return t.w < 14 || t.h < 10 ? std::nullopt : std::optional<RectF>(t); };
    if (item.Nested) {
        tile.Title = title({r.x + 5, r.y + 1, r.w - 10, 16});
    } else if (r.w > 44 && r.h > 18) {
        tile.Title = title({r.x + 5, r.y + 3, r.w - 10, r.h - 6});
        if (tile.Title) {
            tile.NameSemibold = tile.Title->h > 34;
            tile.SizeLine = tile.Title->h > 32;
        }
    }
    return tile;
}

TreemapLayout::Look TreemapLayout::LookOf(const Item& item, bool dark, bool hovered) noexcept {
    Rgba c = DiskColors::For(*item.Node, item.Hue, item.Depth, dark);
    if (item.Nested) {
        Rgba fill = DiskColors::Darken(c, dark ? 0.25 : 0.12);
        if (hovered) fill = DiskColors::Lighten(fill, 0.12);
        return {fill, fill, fill, fill, DiskColors::TextOn(fill)};
    }
    if (hovered) c = DiskColors::Lighten(c, 0.22);
    return {c, DiskColors::Lighten(c, dark ? 0.16 : 0.32), c, DiskColors::Darken(c, dark ? 0.3 : 0.16),
            DiskColors::TextOn(c)};
}

}  // namespace Vantorel::Ui
