#pragma once
// A row of tabs in one focusable window: the current tab in the accent look, the others
// plain. Left/Right (and Home/End) move to another tab and show it at once, as the system's
// tab control does; a click shows the tab under it. Bound to a deck, the strip shows the
// deck's page of the same index; unbound, it only reports the choice (a tab that filters
// one list). Screen readers see a page tab list whose tabs carry their labels and the
// current one selected, and hear the selection move.
//
//   auto tabs = std::make_unique<TabStripNode>(std::vector<std::wstring>{L"Startup", L"Services"});
//   tabs->Bind(*deck);                                  // both in the page's tree
//   tabs->onChanged = [this](int tab) { ... };          // after the deck shows it
//
// UI thread only.

#include <functional>
#include <string>
#include <vector>

#include "ui/controls/CustomControl.h"

namespace Vantorel::Ui {

class DeckNode;

class TabStripNode : public CustomControl {
public:
    static constexpr float Height = 30, PadX = 14, Gap = 6, Radius = 8;
    static constexpr TextStyle Font{13, 400, false};

    explicit TabStripNode(std::vector<std::wstring> labels = {});

    [[nodiscard]] const std::vector<std::wstring>& Labels() const { return labels_; }
    [[nodiscard]] int Count() const { return static_cast<int>(labels_.size()); }
    void SetLabel(int tab, std::wstring label);
    [[nodiscard]] int Current() const { return current_; }
    // Shows a tab as the user would, but without onChanged (a page restoring its state).
    void Select(int tab);
    // A tab the user chose (a click or a key), after the bound deck shows it.
    std::function<void(int tab)> onChanged;
    // The deck whose pages the tabs show; it must live as long as the strip (one tree).
    void Bind(DeckNode& deck);

    // Where a tab is, in DIPs of the strip; and the tab at a point, -1 for none.
    [[nodiscard]] RectF TabRect(int tab) const;
    [[nodiscard]] int TabAt(PointF at) const;

protected:
    SizeF MeasureCore(SizeF avail, LayoutCtx& ctx) override;
    void PaintCached(Painter& painter, const RectF& box) override;
    // On the current tab, not round the whole strip.
    void PaintFocusCue(Painter& painter, const RectF& box) override;
    void OnPointerMove(PointF at) override;
    void OnPointerLeave() override;
    void OnPointerDown(PointF at, PointerButton button, int clicks) override;
    bool OnKey(UINT vk, bool ctrl, bool shift) override;
    void OnFocusChanged(bool focused) override;
    [[nodiscard]] long AccessibleRole() const override;
    [[nodiscard]] std::weak_ptr<const AccessibleSource> Accessible() const override;

private:
    friend class TabChildren;
    // The user chose a tab: shown, announced, reported.
    void Choose(int tab);
    void Show(int tab);

    std::vector<std::wstring> labels_;
    std::vector<float> widths_;  // measured label widths, DIPs
    int current_ = 0;
    int hot_ = -1;
    DeckNode* deck_ = nullptr;
    mutable std::shared_ptr<const AccessibleSource> accessible_;
};

}  // namespace Vantorel::Ui
