#pragma once
// A list of cards in one focusable window: each card is painted (the page paints its texts,
// badges and tiles into the card's content box) and holds up to a check box on its left and
// a few buttons on its right, which this control paints and runs itself. A hundred cards
// with three controls each cost one window instead of three hundred: no child windows to
// create, move or scroll. The keyboard roves over the cards and their controls by
// CardFocus's rules; screen readers see every card (ticked or not: its check box is its own
// tick) and button as a child with its name, role and state, and hear focus and tick
// changes. It scrolls by itself (wheel,
// scroll bar, keeping the focused card in view) and repaints only its own window.
//
//   auto cards = std::make_unique<CardListNode>();
//   cards->paintCard = [this](Painter& p, int card, const RectF& content, Rgba under) { ... };
//   cards->cardText = [this](int card) { return apps_[card].name; };
//   cards->buttonText = [](int card, int button) { return button == 0 ? L"Open" : L"Remove"; };
//   cards->isChecked = [this](int card) { return ticks_.IsTicked(card); };
//   cards->onToggle = [this](int card) { ticks_.Toggle(card); cards_->CardChanged(card); };
//   cards->onButton = [this](int card, int button) { ... };
//   cards->SetCards(std::vector<CardShape>(apps_.size(), CardShape{true, 2}));
//
// UI thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/controls/CustomControl.h"
#include "ui/graphics/ButtonLook.h"
#include "ui/controls/CardFocus.h"
#include "ui/controls/Tooltips.h"

namespace Vantorel::Ui {

class CardListNode : public CustomControl {
public:
    static constexpr float Gap = 8, SidePadding = 14, CheckColumn = 36, ButtonHeight = 30, ButtonGap = 8, Radius = 10;
    static constexpr TextStyle ButtonFont{13, 400, false};

    float cardHeight = 72;
    float buttonWidth = 96;
    // The class of each button by its position on the card (the last one listed goes on for
    // the rest).
    std::vector<BtnClass> buttonClasses{BtnClass::Default};

    // Paints a card's own content into `content` (DIPs of the control), over `background`.
    std::function<void(Painter&, int card, const RectF& content, Rgba background)> paintCard;
    // What a card says to screen readers (all that it shows), and a button's label.
    std::function<std::wstring(int card)> cardText;
    std::function<std::wstring(int card, int button)> buttonText;
    std::function<bool(int card)> isChecked;
    // What a card's check box does, shown as the pointer rests on it (none when empty).
    std::wstring checkTip;
    // The user ticked or unticked a card, pressed a button of it, or pressed Enter on it.
    // They may rebuild the cards: nothing of the list is used after them. A tick is the
    // page's to make and to tell: it calls CardChanged once the card's tick has changed.
    std::function<void(int card)> onToggle;
    std::function<void(int card, int button)> onButton;
    std::function<void(int card)> onActivate;

    void SetCards(std::vector<CardShape> cards);
    [[nodiscard]] int Count() const { return static_cast<int>(focus_.Cards().size()); }
    [[nodiscard]] CardSpot Focused() const { return focus_.Focused(); }
    // Moves the keyboard's spot (and scrolls it into view); false when there is none such.
    bool FocusSpot(CardSpot spot);
    // A card's content changed (a tick, a text): painted again and announced.
    void CardChanged(int card);
    // The first pixel row shown, in DIPs from the top of the first card.
    [[nodiscard]] float ScrollOffset() const { return offset_; }
    void ScrollTo(float offset);
    // Where a card or one of its parts is, in DIPs of the control (scrolled); empty when
    // there is no such part.
    [[nodiscard]] RectF PartRect(CardSpot spot) const;
    // The card and part under a point of the control; card -1 when none.
    [[nodiscard]] CardSpot PartAt(PointF at) const;
    // Paints the cards a view of `view` DIPs shows from `offset` down, the view's top left
    // at (0, 0): the control's picture (also what a painted-only copy of it shows).
    void PaintCards(Painter& painter, SizeF view, float offset) const;
    // How many cards a view holds (Page Up/Down), at least 1.
    [[nodiscard]] int CardsPerPage() const;

    void OnScaleChanged() override;
    void OnThemeChanged() override;

    // Screen readers' view, built from the callbacks (also for tests).
    [[nodiscard]] std::vector<AccessibleChild> AccessibleChildren() const;
    // The child number (from 1) screen readers know a spot by; a check box's is its card's.
    [[nodiscard]] long ChildId(CardSpot spot) const;

protected:
    SizeF MeasureCore(SizeF avail, LayoutCtx& ctx) override;
    void PaintCached(Painter& painter, const RectF& box) override;
    void PaintOverlay(Painter& painter, const RectF& box) override;
    // On the focused card or control, not round the whole list.
    void PaintFocusCue(Painter& painter, const RectF& box) override;
    void OnPointerMove(PointF at) override;
    void OnPointerLeave() override;
    void OnPointerDown(PointF at, PointerButton button, int clicks) override;
    bool OnKey(UINT vk, bool ctrl, bool shift) override;
    void OnFocusChanged(bool focused) override;
    [[nodiscard]] long AccessibleRole() const override;
    [[nodiscard]] DWORD ExtraStyle() const override { return WS_VSCROLL; }
    [[nodiscard]] std::weak_ptr<const AccessibleSource> Accessible() const override;
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    friend class CardChildren;
    [[nodiscard]] float ContentHeight() const;
    [[nodiscard]] float MaxOffset() const;
    [[nodiscard]] RectF CardRect(int card) const;
    [[nodiscard]] RectF CardRectIn(int card, float width, float offset) const;
    [[nodiscard]] RectF PartRectIn(CardSpot spot, float width, float offset) const;
    [[nodiscard]] BtnClass ButtonClass(int button) const;
    void PaintButton(Painter& p, int card, int button, const RectF& rect, ButtonState state) const;
    void UpdateScrollBar();
    // The check boxes' tooltips follow the cards on screen (after a scroll, a resize, new cards).
    void PlaceCheckTips();
    void EnsureVisible(int card);
    // Runs what a key or a click on a part does.
    void Act(const CardOutcome& outcome);
    void Moved(CardSpot from);

    CardFocus focus_;
    std::vector<long> firstChild_;  // each card's child number
    CardSpot hot_;
    float offset_ = 0;
    mutable std::shared_ptr<const AccessibleSource> accessible_;
    std::unique_ptr<Tooltips> checkTips_;
};

}  // namespace Vantorel::Ui
