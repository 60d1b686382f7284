#pragma once
// A window that shows a node tree: it lays the tree out in DIPs at its scale, paints it
// double-buffered (only the update rectangle), hosts the child windows of the tree's
// ControlNodes (placing them after layout, in tree order for Tab) and gives painted nodes
// hover, click, tooltips and names for screen readers. A scrollable surface measures its
// content with unlimited height and scrolls it, child windows included.
//
// The parts, one file each: Surface.cpp (roots, scale, the node host), SurfaceLayout.cpp
// (layout passes, scrolling), SurfacePaint.cpp (back buffer), SurfaceInput.cpp (pointer and
// wheel), SurfaceControls.cpp (the control registry, window placement, tooltips),
// SurfaceAccessible.cpp (what screen readers read), SurfaceProc.cpp (the window procedure).

#include <windows.h>

#include <functional>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/support/Event.h"
#include "ui/controls/Accessibility.h"
#include "ui/controls/ControlHost.h"
#include "ui/graphics/BackBuffer.h"
#include "ui/layout/Node.h"

namespace Vantorel::Ui {

class ControlNode;
class Tooltips;

class Surface final : public NodeHost, public ControlHost {
public:
    // A child window of `parent` (WS_CLIPCHILDREN, WS_EX_CONTROLPARENT so Tab crosses into
    // it), at an empty rectangle until moved.
    Surface(HWND parent, bool scrollable, float scale);
    ~Surface() override;
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    [[nodiscard]] HWND Hwnd() const override { return hwnd_; }
    [[nodiscard]] static Surface* FromHwnd(HWND window);

    // Takes the tree, creates its child windows and lays it out.
    void SetRoot(NodePtr root);
    // A tree owned elsewhere (a scroll host's content, a deck's page); null detaches. The
    // tree's windows are destroyed when it leaves; its nodes keep their state.
    void SetBorrowedRoot(Node* root);
    [[nodiscard]] Node* Root() const { return root_; }
    [[nodiscard]] Node* Find(std::wstring_view id) const { return root_ ? root_->Find(id) : nullptr; }

    [[nodiscard]] float Scale() const override { return scale_; }
    // Every size changes: fonts, item heights and layout follow (nested surfaces too).
    void SetScale(float scale);

    // Lays the tree out now, places the child windows and repaints everything (a new size,
    // scale or tree).
    void Layout();
    // The content size of the last layout in DIPs (a scrollable surface's full height).
    [[nodiscard]] SizeF ContentSize() const { return contentSize_; }
    // The size the tree wants at a width, for windows sized to their content.
    [[nodiscard]] SizeF MeasureAt(float width);

    void InvalidateNode(const Node& node);
    [[nodiscard]] PointF ToContent(POINT client) const;

    [[nodiscard]] bool Scrollable() const { return scrollable_; }
    void ScrollTo(int px);

    // The background painted under the tree; a nested surface follows what lies behind its host.
    Ink background = Ink::K(Key::Bg);
    std::function<Ink()> backgroundFrom;

    // NodeHost
    [[nodiscard]] Ink Background() const override;
    [[nodiscard]] bool IsRealized() const override { return hwnd_ && realized_; }
    void Invalidate(const RectF& content) override;
    void RequestLayout() override;
    void Adopt(Node& subtree) override;
    void StartAnimation(Node& node) override;
    void Forget(const Node& node) noexcept override;
    void TextChanged(const Node& node, bool announce) override;

    // ControlHost
    UINT Register(ControlNode& control) override;
    void Unregister(const ControlNode& control) noexcept override;
    [[nodiscard]] RECT ToClient(const RectF& content) const override;
    [[nodiscard]] int ScrollPx() const override { return scrollPx_; }
    void PaintBackdrop(HDC dc, const RECT& childPx) override;
    void PlaceNow() override;
    void ScrollIntoView(const Node& node) override;
    void RelayToTooltips(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

    // Every control whose window lives in this surface, in tree order (not those of
    // nested surfaces).
    void ForEachControl(const std::function<void(ControlNode&)>& fn) const;

    // Runs after every layout (tests, windows sized to content).
    Core::Event<> LaidOut;

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void AttachRoot(Node* root);
    void OnThemeChanged();

    // SurfaceLayout.cpp
    // The layout a change of content asked for: only what moved is repainted (the changed
    // node repaints itself).
    void LayoutChanges();
    void LayoutPass(bool repaintAll);
    void ArrangeTree();  // measures and arranges for the client area; no window is moved
    void UpdateScrollBar();
    void ScrollBy(int deltaPx);
    bool OnVScroll(WPARAM wParam);

    // SurfaceControls.cpp
    void PlaceWindows();
    void RefreshTooltips();
    bool RouteToControl(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

    // SurfacePaint.cpp
    void Paint();
    void OnAnimationTick();

    // SurfaceAccessible.cpp: painted text in reading order, with the child windows between,
    // and the announcements of what changed: collected, then told once per burst.
    [[nodiscard]] std::weak_ptr<const AccessibleSource> Accessible();
    void NewContent(const Node& subtree);
    void ScheduleAnnouncements();
    void Announce();

    // SurfaceInput.cpp
    bool OnPointer(UINT message, WPARAM wParam, LPARAM lParam);
    void UpdateHover(POINT client);
    void SetHover(Node* node);
    bool RouteWheel(WPARAM wParam, LPARAM lParam);

    HWND hwnd_ = nullptr;
    bool scrollable_;
    float scale_;
    NodePtr owned_;
    Node* root_ = nullptr;
    bool realized_ = false;
    bool layoutPending_ = false;
    bool inLayout_ = false;
    bool sizeChangedInLayout_ = false;
    std::vector<RECT> layoutDamage_;  // what the layout pass moved, repainted when it ends
    bool barShown_ = false;
    int scrollPx_ = 0;
    SizeF contentSize_;
    Node* hover_ = nullptr;
    Node* pressed_ = nullptr;
    std::vector<Node*> animating_;
    bool animationTimer_ = false;
    UINT nextId_ = 1000;
    std::unordered_map<UINT, ControlNode*> controls_;
    BackBuffer buffer_;
    std::unique_ptr<Tooltips> tooltips_;
    std::shared_ptr<const AccessibleSource> accessible_;
    std::vector<long> changedTexts_, alerts_;  // by AccessibleId, until told
    bool reordered_ = false;
    bool announcePosted_ = false;
    // How many times the telling waited for queued work of the same burst.
    static constexpr int MaxAnnounceDeferrals = 32;
    int announceDeferrals_ = 0;
    Core::Subscription themeChanged_;
};

}  // namespace Vantorel::Ui
