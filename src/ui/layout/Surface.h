#pragma once
// A window that shows a node tree: it lays the tree out in DIPs at its scale, paints it
// double-buffered into a DIB (only the update rectangle), hosts the child windows of the
// tree's ControlNodes (placing them after layout, in tree order for Tab) and gives painted
// nodes hover, click and tooltips. A scrollable surface measures its content with
// unlimited height and scrolls it, child windows included.

#include <windows.h>

#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/support/Event.h"
#include "core/Handles.h"
#include "ui/layout/Node.h"

namespace Vantorel::Ui {

class ControlNode;
class Tooltips;

class Surface final : public NodeHost {
public:
    // A child window of `parent` (WS_CLIPCHILDREN, WS_EX_CONTROLPARENT so Tab crosses into
    // it), at an empty rectangle until moved.
    Surface(HWND parent, bool scrollable, float scale);
    ~Surface() override;
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    [[nodiscard]] HWND Hwnd() const { return hwnd_; }
    [[nodiscard]] static Surface* FromHwnd(HWND window);

    // Takes the tree, creates its child windows and lays it out.
    void SetRoot(NodePtr root);
    // A tree owned elsewhere (a scroll host's content); null detaches.
    void SetBorrowedRoot(Node* root);
    [[nodiscard]] Node* Root() const { return root_; }
    [[nodiscard]] Node* Find(std::wstring_view id) const { return root_ ? root_->Find(id) : nullptr; }

    [[nodiscard]] float Scale() const { return scale_; }
    // Every size changes: fonts, item heights and layout follow (nested surfaces too).
    void SetScale(float scale);

    // Lays the tree out now and places the child windows.
    void Layout();
    // The content size of the last layout in DIPs (a scrollable surface's full height).
    [[nodiscard]] SizeF ContentSize() const { return contentSize_; }
    // The size the tree wants at a width, for windows sized to their content.
    [[nodiscard]] SizeF MeasureAt(float width);

    void InvalidateNode(const Node& node);
    // Paints what lies behind a child window into `dc`, whose (0, 0) is `childPx` (client
    // pixels): owner-drawn controls blend their anti-aliased corners with the card under them.
    void PaintBackdrop(HDC dc, const RECT& childPx);
    // A rectangle of content DIPs in client pixels (after scrolling).
    [[nodiscard]] RECT ToClient(const RectF& content) const;
    [[nodiscard]] PointF ToContent(POINT client) const;

    [[nodiscard]] bool Scrollable() const { return scrollable_; }
    [[nodiscard]] int ScrollPx() const { return scrollPx_; }
    void ScrollTo(int px);
    // Scrolls the least needed to show the node's rectangle.
    void ScrollIntoView(const Node& node);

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

    // For ControlNode: the id that WM_MEASUREITEM names (it arrives before the window exists).
    UINT Register(ControlNode& control);
    void Unregister(const ControlNode& control) noexcept;
    // Runs after every layout (tests, windows sized to content).
    Core::Event<> LaidOut;

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void AttachRoot(Node* root);
    void Paint();
    // Measures and arranges the tree for the client area (no window is moved).
    void ArrangeTree();
    void PlaceWindows();
    void RefreshTooltips();
    void UpdateHover(POINT client);
    void SetHover(Node* node);
    void OnThemeChanged();
    void ForEachControl(const std::function<void(ControlNode&)>& fn) const;
    void UpdateScrollBar();
    bool RouteWheel(WPARAM wParam, LPARAM lParam);
    void ScrollBy(int deltaPx);

    HWND hwnd_ = nullptr;
    bool scrollable_;
    float scale_;
    NodePtr owned_;
    Node* root_ = nullptr;
    bool realized_ = false;
    bool layoutPending_ = false;
    bool inLayout_ = false;
    bool sizeChangedInLayout_ = false;
    bool barShown_ = false;
    int scrollPx_ = 0;
    SizeF contentSize_;
    Node* hover_ = nullptr;
    Node* pressed_ = nullptr;
    bool trackingLeave_ = false;
    std::vector<Node*> animating_;
    bool animationTimer_ = false;
    UINT nextId_ = 1000;
    std::unordered_map<UINT, ControlNode*> controls_;
    Core::UniqueDc bufferDc_;
    Core::UniqueBitmap buffer_;
    SIZE bufferSize_{0, 0};
    std::unique_ptr<Tooltips> tooltips_;
    Core::Subscription themeChanged_;
};

}  // namespace Vantorel::Ui
