// What screen readers read on a surface: its painted text (titles, captions, badges, list
// headers) as simple elements in reading order, the child windows between them, and the
// tooltips of painted icons and clickable boxes as their names.
#include <oleacc.h>

#include "ui/controls/ControlNode.h"
#include "ui/hosts/Surface.h"
#include "ui/layout/Visuals.h"

namespace Vantorel::Ui {
namespace {

// Walks a surface's tree in reading order, handing each child screen readers see to
// `visit` with the node it stands for.
template <class Visit>
void ForEachChild(const Surface& surface, const Node& node, Visit&& visit) {
    if (!node.IsVisible()) return;
    if (const auto* control = dynamic_cast<const ControlNode*>(&node)) {
        // Its own window describes it, its content too (a scroll host's surface).
        if (control->Hwnd()) visit(node, AccessibleChild{control->Hwnd(), {}, 0, 0, {}});
        return;
    }
    const auto element = [&](const std::wstring& name, long role, long state) {
        return AccessibleChild{nullptr, name, role, state, surface.ToClient(node.Bounds())};
    };
    if (const auto* text = dynamic_cast<const TextNode*>(&node); text && !text->Text().empty()) {
        visit(node, element(text->Text(), ROLE_SYSTEM_STATICTEXT, STATE_SYSTEM_READONLY));
    } else if (!node.tooltip.empty()) {
        // A painted icon or a clickable box says what it is through its tooltip.
        const bool clickable = node.Clickable();
        visit(node, element(node.tooltip, clickable ? ROLE_SYSTEM_PUSHBUTTON : ROLE_SYSTEM_GRAPHIC,
                            clickable ? 0 : STATE_SYSTEM_READONLY));
    }
    for (const auto& child : node.Children()) ForEachChild(surface, *child, visit);
}

class PaintedContent final : public AccessibleSource {
public:
    explicit PaintedContent(const Surface& surface) : surface_(surface) {}

    // A page's surface is named by its page (the title), a scroll host's by what it shows.
    [[nodiscard]] std::optional<std::wstring> Name() const override {
        const Node* root = surface_.Root();
        if (!root || root->accessibleName.empty()) return std::nullopt;
        return root->accessibleName;
    }
    [[nodiscard]] std::optional<std::vector<AccessibleChild>> Children() const override {
        std::vector<AccessibleChild> children;
        if (Node* root = surface_.Root())
            ForEachChild(surface_, *root, [&](const Node&, AccessibleChild child) { children.push_back(std::move(child)); });
        return children;
    }

private:
    const Surface& surface_;
};

}  // namespace

std::weak_ptr<const AccessibleSource> Surface::Accessible() {
    if (!accessible_) accessible_ = std::make_shared<PaintedContent>(*this);
    return accessible_;
}

void Surface::TextChanged(const Node& node) {
    if (!IsRealized() || !root_) return;
    long number = 0, found = 0;
    ForEachChild(*this, *root_, [&](const Node& child, const AccessibleChild&) {
        ++number;
        if (&child == &node) found = number;
    });
    if (found > 0) RaiseAccessibleEvent(hwnd_, EVENT_OBJECT_NAMECHANGE, found);
}

}  // namespace Vantorel::Ui
