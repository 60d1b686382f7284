// What screen readers read on a surface: its painted text (titles, captions, badges, list
// headers) as simple elements in reading order, the child windows between them, and the
// tooltips of painted icons and clickable boxes as their names; and what they are told when
// that changes. Each element is known by its node's stable id, so an event still names the
// right text after the content above it changed.
#include <oleacc.h>

#include <algorithm>
#include <utility>

#include "ui/controls/ControlNode.h"
#include "ui/hosts/Surface.h"
#include "ui/hosts/SurfaceClass.h"
#include "ui/layout/Visuals.h"
#include "ui/runtime/Dispatcher.h"

namespace Vantorel::Ui {
namespace {

// Walks a surface's tree in reading order, handing each child screen readers see to
// `visit` with the node it stands for.
template <class Visit>
void ForEachChild(const Surface& surface, const Node& node, Visit&& visit) {
    if (!node.IsVisible()) return;
    if (const auto* control = dynamic_cast<const ControlNode*>(&node)) {
        // Its own window describes it, its content too (a scroll host's surface).
        if (control->Hwnd()) visit(node, AccessibleChild{control->Hwnd(), {}, 0, 0, {}, {}, 0});
        return;
    }
    const auto element = [&](const std::wstring& name, long role, long state) {
        return AccessibleChild{nullptr, name, role, state, surface.ToClient(node.Bounds()), {}, node.AccessibleId()};
    };
    if (const auto* text = dynamic_cast<const TextNode*>(&node); text && !text->Text().empty()) {
        visit(node, element(text->SpokenText(), text->alert ? ROLE_SYSTEM_ALERT : ROLE_SYSTEM_STATICTEXT,
                            STATE_SYSTEM_READONLY));
    } else if (!node.tooltip.empty()) {
        // A painted icon or a clickable box says what it is through its tooltip.
        const bool clickable = node.Clickable();
        visit(node, element(node.tooltip, clickable ? ROLE_SYSTEM_PUSHBUTTON : ROLE_SYSTEM_GRAPHIC,
                            clickable ? 0 : STATE_SYSTEM_READONLY));
    }
    for (const auto& child : node.Children()) ForEachChild(surface, *child, visit);
}

// The alert lines of a subtree that a surface paints (not those of nested surfaces).
template <class Visit>
void ForEachAlert(const Node& node, Visit&& visit) {
    if (dynamic_cast<const ControlNode*>(&node)) return;
    if (const auto* text = dynamic_cast<const TextNode*>(&node); text && text->alert) visit(*text);
    for (const auto& child : node.Children()) ForEachAlert(*child, visit);
}

std::optional<std::wstring> WindowText(HWND window) {
    std::wstring text(static_cast<size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<size_t>(::GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text.empty() ? std::nullopt : std::optional<std::wstring>(std::move(text));
}

// A text changed while its surface is off screen (a window not shown yet, a hidden page) is
// read when it shows: nothing is told of it then or later.
bool OnScreen(const Surface& surface) { return surface.IsRealized() && ::IsWindowVisible(surface.Hwnd()); }

void AddOnce(std::vector<long>& ids, long id) {
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
}

class PaintedContent final : public AccessibleSource {
public:
    explicit PaintedContent(const Surface& surface) : surface_(surface) {}

    // A page's surface is named by its page (the title), a scroll host's by what it shows. One
    // that its content does not name (a page's scrolling body, the window's own content) is
    // named by the surface around it, the outermost by its window's title: wherever the focus
    // lands, a screen reader can say where it is.
    [[nodiscard]] std::optional<std::wstring> Name() const override {
        for (HWND w = surface_.Hwnd(); w; w = ::GetAncestor(w, GA_PARENT)) {
            if (const Surface* around = Surface::FromHwnd(w)) {
                const Node* root = around->Root();
                if (root && !root->accessibleName.empty()) return root->accessibleName;
            }
            if (::GetAncestor(w, GA_ROOT) == w) return WindowText(w);
        }
        return std::nullopt;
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

// What changed is told once the burst of changes is over (a page filling its details sets
// many texts and adds many nodes in one go, a worker hands back one result after another),
// once per text, and only by a surface on screen.

void Surface::TextChanged(const Node& node, bool announce) {
    if (!announce || !OnScreen(*this)) return;
    AddOnce(changedTexts_, node.AccessibleId());
    if (const auto* text = dynamic_cast<const TextNode*>(&node); text && text->alert) AddOnce(alerts_, node.AccessibleId());
    ScheduleAnnouncements();
}

void Surface::NewContent(const Node& subtree) {
    // A surface made with its content (a scroll viewer of a new step) is shown by the layout
    // that follows: what it brings is told once it is on screen.
    if (!IsRealized()) return;
    reordered_ = true;
    ForEachAlert(subtree, [&](const TextNode& text) { AddOnce(alerts_, text.AccessibleId()); });
    ScheduleAnnouncements();
}

void Surface::ScheduleAnnouncements() {
    if (announcePosted_ || !hwnd_) return;
    announcePosted_ = ::PostMessageW(hwnd_, SurfaceAnnounceMessage, 0, 0) != FALSE;
}

void Surface::Announce() {
    // Work still coming back from a worker belongs to the same burst (log lines written one
    // after another, a list filled in batches): told once it has run, so the burst is heard
    // once. Bounded, so a worker that never pauses still lets the window speak.
    if (Dispatcher::HasQueued() && announceDeferrals_ < MaxAnnounceDeferrals &&
        ::PostMessageW(hwnd_, SurfaceAnnounceMessage, 0, 0)) {
        ++announceDeferrals_;
        return;
    }
    announceDeferrals_ = 0;
    announcePosted_ = false;
    const std::vector<long> changed = std::exchange(changedTexts_, {});
    const std::vector<long> alerts = std::exchange(alerts_, {});
    const bool reordered = std::exchange(reordered_, false);
    // A page that is not on screen (a hidden deck page, a hidden tab) says nothing.
    if (!root_ || !OnScreen(*this)) return;
    if (reordered) RaiseAccessibleEvent(hwnd_, EVENT_OBJECT_REORDER);
    if (changed.empty() && alerts.empty()) return;
    const auto listed = [](const std::vector<long>& ids, long id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); };
    // Only what is still there to be read: a text emptied or hidden meanwhile is not named.
    ForEachChild(*this, *root_, [&](const Node&, const AccessibleChild& child) {
        if (child.window) return;
        // An alert is heard as an alert: a name change of it too would say it twice.
        if (listed(alerts, child.id)) RaiseAccessibleEvent(hwnd_, EVENT_SYSTEM_ALERT, child.id);
        else if (listed(changed, child.id)) RaiseAccessibleEvent(hwnd_, EVENT_OBJECT_NAMECHANGE, child.id);
    });
}

}  // namespace Vantorel::Ui
