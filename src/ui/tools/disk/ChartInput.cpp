#include "ui/tools/disk/ChartInput.h"

#include <span>

namespace Vantorel::Ui {
namespace {

using Core::DiskNode;

bool Drawn(const DiskNode* node) { return node->Size() > 0; }

// The children a chart draws, in their order.
const DiskNode* FirstDrawn(std::span<DiskNode* const> nodes) {
    for (const DiskNode* n : nodes) {
        if (Drawn(n)) return n;
    }
    return nullptr;
}

const DiskNode* LastDrawn(std::span<DiskNode* const> nodes) {
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        if (Drawn(*it)) return *it;
    }
    return nullptr;
}

// The drawn sibling `step` places away (−1 or +1), or null at either end.
const DiskNode* Sibling(const DiskNode& node, int step) {
    const std::span<DiskNode* const> siblings = node.Parent()->Children();
    size_t at = 0;
    while (at < siblings.size() && siblings[at] != &node) ++at;
    if (at == siblings.size()) return nullptr;  // detached since
    for (size_t i = at; step > 0 ? i + 1 < siblings.size() : i > 0;) {
        i = step > 0 ? i + 1 : i - 1;
        if (Drawn(siblings[i])) return siblings[i];
    }
    return nullptr;
}

}  // namespace

ChartInput::Effects ChartInput::Move(const DiskNode* hit) noexcept {
    Effects e;
    if (hit == hovered_) return e;
    e.OldHovered = hovered_;
    hovered_ = hit;
    e.HoverChanged = true;
    return e;
}

ChartInput::Effects ChartInput::Leave() noexcept { return Move(nullptr); }

ChartInput::Effects ChartInput::SelectNode(const DiskNode* node) noexcept {
    Effects e;
    e.OldSelected = selected_;
    e.SelectionMoved = node != selected_;
    selected_ = node;
    e.SelectionChanged = true;
    return e;
}

ChartInput::Effects ChartInput::Press(const DiskNode* hit, ChartButton button, int clicks) noexcept {
    if (!hit || button == ChartButton::Middle) return {};
    if (button == ChartButton::Left && clicks >= 2) {
        Effects e;
        e.Activated = hit;
        return e;
    }
    return SelectNode(hit);
}

ChartInput::Effects ChartInput::Key(ChartKey key, const DiskNode* root) noexcept {
    if (!root) return {};
    // A selection outside the shown tree (or the shown node itself) starts from its first child.
    const DiskNode* at = selected_ && selected_->IsUnder(*root) ? selected_ : nullptr;
    if (key == ChartKey::Activate) {
        if (!selected_) return {};
        Effects e;
        e.Activated = selected_;
        return e;
    }
    const DiskNode* next = nullptr;
    if (!at) {
        next = FirstDrawn(root->Children());
    } else {
        switch (key) {
            case ChartKey::Previous: next = Sibling(*at, -1); break;
            case ChartKey::Next: next = Sibling(*at, +1); break;
            case ChartKey::First: next = FirstDrawn(at->Parent()->Children()); break;
            case ChartKey::Last: next = LastDrawn(at->Parent()->Children()); break;
            case ChartKey::Into: next = FirstDrawn(at->Children()); break;
            case ChartKey::Out: next = at->Parent() != root ? at->Parent() : nullptr; break;
            case ChartKey::Activate: break;
        }
    }
    if (!next || next == selected_) return {};
    return SelectNode(next);
}

}  // namespace Vantorel::Ui
