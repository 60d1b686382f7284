#include "ui/controls/CardListNode.h"

#include "app/L.h"

#include <oleacc.h>

#include <algorithm>
#include <cmath>

#include "ui/controls/MessageParams.h"
#include "ui/graphics/AppTheme.h"
#include "ui/graphics/CheckBoxLook.h"

namespace Vantorel::Ui {
namespace {

// A part's rectangle (DIPs of the control) in the control's client pixels.
RECT ToPixels(const RectF& r, float scale) {
    return {static_cast<LONG>(std::lround(r.x * scale)), static_cast<LONG>(std::lround(r.y * scale)),
            static_cast<LONG>(std::lround(r.Right() * scale)), static_cast<LONG>(std::lround(r.Bottom() * scale))};
}

}  // namespace

// The cards and their buttons as screen readers' simple children, in reading order. A card's
// check box is the card's own tick (a list item checked or not, as a row of a tick list),
// not a child of its own that would say the card's text again. A child's default action is
// what Space (a card) or Enter (a button) does on it.
class CardChildren final : public AccessibleSource {
public:
    explicit CardChildren(CardListNode& cards) : cards_(cards) {}
    [[nodiscard]] std::optional<std::wstring> Name() const override {
        return cards_.AccessibleName().empty() ? std::nullopt : std::optional<std::wstring>(cards_.AccessibleName());
    }
    [[nodiscard]] std::optional<long> Role() const override { return ROLE_SYSTEM_LIST; }
    [[nodiscard]] std::optional<std::vector<AccessibleChild>> Children() const override {
        return cards_.AccessibleChildren();
    }
    [[nodiscard]] std::optional<long> FocusedChild() const override {
        const CardSpot focused = cards_.focus_.Focused();
        return focused.card >= 0 ? std::optional<long>(cards_.ChildId(focused)) : std::nullopt;
    }
    bool DoDefaultAction(long child) const override {
        const CardSpot spot = SpotOf(child);
        if (spot.card < 0) return false;
        const CardOutcome outcome = cards_.focus_.ActOn(spot, spot.part > 0 || !cards_.focus_.Cards()[static_cast<size_t>(spot.card)].check);
        if (outcome.action == CardAction::None) return false;
        cards_.Act(outcome);
        return true;
    }
    bool Select(long child, long flags) const override {
        const CardSpot spot = SpotOf(child);
        if (spot.card < 0 || !(flags & SELFLAG_TAKEFOCUS)) return false;
        if (cards_.Hwnd()) ::SetFocus(cards_.Hwnd());
        return cards_.FocusSpot(spot);
    }

private:
    // The card (part 0) or the button a child id stands for.
    [[nodiscard]] CardSpot SpotOf(long child) const {
        const auto& first = cards_.firstChild_;
        const auto it = std::upper_bound(first.begin(), first.end(), child);
        if (it == first.begin() || child < 1) return {};
        const int card = static_cast<int>(it - first.begin()) - 1;
        const int button = static_cast<int>(child - first[static_cast<size_t>(card)]) - 1;
        const CardShape& shape = cards_.focus_.Cards()[static_cast<size_t>(card)];
        if (button < 0) return {card, 0};
        if (button >= shape.buttons) return {};
        return {card, (shape.check ? 1 : 0) + 1 + button};
    }
    CardListNode& cards_;
};

void CardListNode::SetCards(std::vector<CardShape> cards) {
    focus_.SetCards(std::move(cards));
    firstChild_.clear();
    long next = 1;
    for (const CardShape& shape : focus_.Cards()) {
        firstChild_.push_back(next);
        next += 1 + shape.buttons;
    }
    hot_ = {};
    offset_ = std::clamp(offset_, 0.0f, MaxOffset());
    UpdateScrollBar();
    PlaceCheckTips();
    MarkDirty();
    RaiseAccessibleEvent(Hwnd(), EVENT_OBJECT_REORDER);
}

long CardListNode::ChildId(CardSpot spot) const {
    if (spot.card < 0 || static_cast<size_t>(spot.card) >= firstChild_.size()) return CHILDID_SELF;
    // The check box is the card's own tick: its part is the card.
    const bool check = focus_.Cards()[static_cast<size_t>(spot.card)].check;
    const int button = spot.part - 1 - (check ? 1 : 0);
    return firstChild_[static_cast<size_t>(spot.card)] + (button >= 0 ? 1 + button : 0);
}

SizeF CardListNode::MeasureCore(SizeF, LayoutCtx&) { return {200, cardHeight * 2 + Gap}; }

float CardListNode::ContentHeight() const {
    const int n = Count();
    return n == 0 ? 0 : n * cardHeight + (n - 1) * Gap;
}

float CardListNode::MaxOffset() const { return std::max(0.0f, ContentHeight() - Box().h); }

int CardListNode::CardsPerPage() const {
    return std::max(1, static_cast<int>(std::floor((Box().h + Gap) / (cardHeight + Gap))));
}

RectF CardListNode::CardRect(int card) const { return CardRectIn(card, Box().w, offset_); }

RectF CardListNode::CardRectIn(int card, float width, float offset) const {
    return {0, card * (cardHeight + Gap) - offset, width, cardHeight};
}

BtnClass CardListNode::ButtonClass(int button) const {
    if (buttonClasses.empty()) return BtnClass::Default;
    return buttonClasses[std::min(static_cast<size_t>(button), buttonClasses.size() - 1)];
}

RectF CardListNode::PartRect(CardSpot spot) const { return PartRectIn(spot, Box().w, offset_); }

RectF CardListNode::PartRectIn(CardSpot spot, float width, float offset) const {
    if (spot.card < 0 || spot.card >= Count()) return {};
    const CardShape& shape = focus_.Cards()[static_cast<size_t>(spot.card)];
    if (spot.part < 0 || spot.part > shape.Parts()) return {};
    const RectF card = CardRectIn(spot.card, width, offset);
    if (spot.part == 0) return card;
    const float middle = card.y + card.h / 2;
    if (shape.check && spot.part == 1) return {card.x, card.y, CheckColumn, card.h};  // the whole column clicks
    const int button = spot.part - 1 - (shape.check ? 1 : 0);
    const float right = card.Right() - SidePadding - (shape.buttons - 1 - button) * (buttonWidth + ButtonGap);
    return {right - buttonWidth, middle - ButtonHeight / 2, buttonWidth, ButtonHeight};
}

CardSpot CardListNode::PartAt(PointF at) const {
    if (Count() == 0 || at.x < 0 || at.x > Box().w) return {};
    const float y = at.y + offset_;
    const int card = static_cast<int>(std::floor(y / (cardHeight + Gap)));
    if (y < 0 || card >= Count() || y - card * (cardHeight + Gap) > cardHeight) return {};
    const int parts = focus_.Cards()[static_cast<size_t>(card)].Parts();
    for (int part = 1; part <= parts; ++part) {
        const RectF r = PartRect({card, part});
        if (at.x >= r.x && at.x < r.Right() && at.y >= r.y && at.y < r.Bottom()) return {card, part};
    }
    return {card, 0};
}

void CardListNode::PaintButton(Painter& p, int card, int button, const RectF& rect, ButtonState state) const {
    const ButtonLook look = LookOf(ButtonClass(button), state);
    const Palette& pal = p.Colors();
    const float opacity = p.opacity;
    p.opacity = opacity * look.opacity;
    p.Round(rect, 8, pal.Resolve(look.background), pal.Resolve(look.border), look.borderWidth);
    const std::wstring label = buttonText ? buttonText(card, button) : std::wstring();
    p.Text(label, rect, ButtonFont, pal.Resolve(look.foreground), pal.Resolve(look.background),
           TextOptions{false, TextAlign::Center, true});
    p.opacity = opacity;
}

void CardListNode::PaintCached(Painter& p, const RectF& box) { PaintCards(p, {box.w, box.h}, offset_); }

void CardListNode::PaintCards(Painter& p, SizeF view, float offset) const {
    const Palette& pal = p.Colors();
    if (Count() == 0) return;
    const int first = std::max(0, static_cast<int>(std::floor(offset / (cardHeight + Gap))));
    for (int card = first; card < Count(); ++card) {
        const RectF rect = CardRectIn(card, view.w, offset);
        if (rect.y >= view.h) break;
        p.Round(rect, Radius, pal.Surface, pal.Border, 1);
        const CardShape& shape = focus_.Cards()[static_cast<size_t>(card)];
        float left = rect.x + SidePadding;
        if (shape.check) {
            const RectF column = PartRectIn({card, 1}, view.w, offset);
            const float size = CheckBoxLook::Size;
            CheckBoxLook::Paint(p, {column.x + (column.w - size) / 2 + 4, rect.y + (rect.h - size) / 2, size, size},
                                isChecked && isChecked(card) ? CheckMark::Tick : CheckMark::None);
            left = column.Right();
        }
        float right = rect.Right() - SidePadding;
        for (int button = 0; button < shape.buttons; ++button) {
            const RectF r = PartRectIn({card, 1 + (shape.check ? 1 : 0) + button}, view.w, offset);
            PaintButton(p, card, button, r, {});
            right = std::min(right, r.x - SidePadding);
        }
        if (paintCard) paintCard(p, card, {left, rect.y, std::max(0.0f, right - left), rect.h}, pal.Surface);
    }
}

void CardListNode::PaintOverlay(Painter& p, const RectF&) {
    const CardShape* shape = hot_.card >= 0 && hot_.card < Count() ? &focus_.Cards()[static_cast<size_t>(hot_.card)] : nullptr;
    if (shape && hot_.part > (shape->check ? 1 : 0)) {
        const int button = hot_.part - 1 - (shape->check ? 1 : 0);
        PaintButton(p, hot_.card, button, PartRect(hot_), ButtonState{true, false, false});
    }
}

void CardListNode::PaintFocusCue(Painter& p, const RectF&) {
    const CardSpot at = focus_.Focused();
    if (at.card >= 0) CustomControl::PaintFocusCue(p, PartRect(at));
}

void CardListNode::UpdateScrollBar() {
    if (!Hwnd()) return;
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    info.nMax = static_cast<int>(std::lround(ContentHeight() * Scale()));
    info.nPage = static_cast<UINT>(std::lround(Box().h * Scale())) + 1;
    info.nPos = static_cast<int>(std::lround(offset_ * Scale()));
    ::SetScrollInfo(Hwnd(), SB_VERT, &info, TRUE);
}

void CardListNode::PlaceCheckTips() {
    if (checkTip.empty() || !Hwnd()) return;
    if (!checkTips_) checkTips_ = std::make_unique<Tooltips>(Hwnd(), Scale());
    std::vector<Tooltips::Tool> tools;
    const float scale = Scale(), height = Box().h;
    for (int card = 0; card < Count(); ++card) {
        if (!focus_.Cards()[static_cast<size_t>(card)].check) continue;
        const RectF r = PartRect({card, 1});
        if (r.Bottom() <= 0) continue;
        if (r.y >= height) break;
        tools.push_back({nullptr, ToPixels(r, scale), checkTip});
    }
    checkTips_->Set(std::move(tools));
}

void CardListNode::ScrollTo(float offset) {
    const float to = std::clamp(offset, 0.0f, MaxOffset());
    if (to == offset_) return;
    offset_ = to;
    hot_ = {};
    UpdateScrollBar();
    PlaceCheckTips();
    MarkDirty();  // this window only: the page around it is not painted again
}

void CardListNode::EnsureVisible(int card) {
    if (card < 0 || card >= Count()) return;
    const RectF r = CardRect(card);
    if (r.y < 0) ScrollTo(offset_ + r.y);
    else if (r.Bottom() > Box().h) ScrollTo(offset_ + r.Bottom() - Box().h);
}

bool CardListNode::FocusSpot(CardSpot spot) {
    const CardSpot from = focus_.Focused();
    if (!focus_.Focus(spot)) return false;
    Moved(from);
    return true;
}

void CardListNode::Moved(CardSpot from) {
    const CardSpot to = focus_.Focused();
    EnsureVisible(to.card);
    Repaint();
    if (ChildId(to) != ChildId(from)) RaiseAccessibleEvent(Hwnd(), EVENT_OBJECT_FOCUS, ChildId(to));
}

void CardListNode::CardChanged(int card) {
    if (card < 0 || card >= Count()) return;
    MarkDirty();
    RaiseAccessibleEvent(Hwnd(), EVENT_OBJECT_STATECHANGE, ChildId({card, 0}));
}

void CardListNode::Act(const CardOutcome& outcome) {
    const int card = outcome.spot.card;
    switch (outcome.action) {
        case CardAction::Toggle:
            // The page says when the tick has changed (CardChanged), once: at once, or when a
            // change that takes a worker is done.
            if (auto toggle = onToggle) toggle(card);
            break;
        case CardAction::Press:
            if (auto press = onButton) press(card, outcome.button);
            break;
        case CardAction::Activate:
            if (auto activate = onActivate) activate(card);
            break;
        default: break;
    }
}

void CardListNode::OnPointerMove(PointF at) {
    const CardSpot spot = PartAt(at);
    if (spot == hot_) return;
    hot_ = spot;
    Repaint();
}

void CardListNode::OnPointerLeave() {
    if (hot_.card < 0) return;
    hot_ = {};
    Repaint();
}

void CardListNode::OnPointerDown(PointF at, PointerButton button, int) {
    if (button != PointerButton::Left) return;
    const CardSpot spot = PartAt(at);
    if (spot.card < 0) return;
    FocusSpot(spot);
    // A click on the card itself selects it for the keyboard; on a control, acts.
    if (spot.part > 0) Act(focus_.ActOn(spot, false));
}

bool CardListNode::OnKey(UINT vk, bool ctrl, bool shift) {
    CardKey key = CardKey::Other;
    switch (vk) {
        case VK_UP: key = CardKey::Up; break;
        case VK_DOWN: key = CardKey::Down; break;
        case VK_LEFT: key = CardKey::Left; break;
        case VK_RIGHT: key = CardKey::Right; break;
        case VK_HOME: key = CardKey::Home; break;
        case VK_END: key = CardKey::End; break;
        case VK_PRIOR: key = CardKey::PageUp; break;
        case VK_NEXT: key = CardKey::PageDown; break;
        case VK_TAB: key = shift ? CardKey::ShiftTab : CardKey::Tab; break;
        case VK_SPACE: key = CardKey::Space; break;
        case VK_RETURN: key = CardKey::Enter; break;
        default: break;
    }
    if (ctrl && key != CardKey::Home && key != CardKey::End) return false;
    const CardSpot from = focus_.Focused();
    const CardOutcome outcome = focus_.OnKey(key, CardsPerPage());
    switch (outcome.action) {
        case CardAction::None: return key != CardKey::Other && key != CardKey::Tab && key != CardKey::ShiftTab;
        case CardAction::Moved: Moved(from); return true;
        case CardAction::LeaveForward:
        case CardAction::LeaveBackward: {
            // Past the ends the dialog manager's order goes on.
            HWND root = ::GetAncestor(Hwnd(), GA_ROOT);
            if (HWND next = ::GetNextDlgTabItem(root, Hwnd(), outcome.action == CardAction::LeaveBackward)) ::SetFocus(next);
            return true;
        }
        default: Act(outcome); return true;
    }
}

void CardListNode::OnFocusChanged(bool focused) {
    // A press gives the focus before it says where: the press puts the spot there.
    if (!focused || FocusedByPress()) return;
    if (focus_.Focused().card < 0) focus_.Focus(focus_.Entry());
    EnsureVisible(focus_.Focused().card);
    if (focus_.Focused().card >= 0) RaiseAccessibleEvent(Hwnd(), EVENT_OBJECT_FOCUS, ChildId(focus_.Focused()));
}

void CardListNode::OnScaleChanged() {
    CustomControl::OnScaleChanged();
    UpdateScrollBar();
    if (checkTips_) checkTips_->ApplyTheme(Scale());
    PlaceCheckTips();
}

void CardListNode::OnThemeChanged() {
    CustomControl::OnThemeChanged();
    if (Hwnd()) AppTheme::ApplyScrollBars(Hwnd());
    if (checkTips_) checkTips_->ApplyTheme(Scale());
}

long CardListNode::AccessibleRole() const { return ROLE_SYSTEM_LIST; }

std::vector<AccessibleChild> CardListNode::AccessibleChildren() const {
    std::vector<AccessibleChild> children;
    const CardSpot focused = HasFocus() ? focus_.Focused() : CardSpot{};
    const long focusedId = focused.card >= 0 ? ChildId(focused) : CHILDID_SELF;
    const float scale = Scale();
    const float height = Box().h;
    const auto place = [&](AccessibleChild& child, const RectF& r) {
        child.rect = ToPixels(r, scale);
        if (r.Bottom() <= 0 || r.y >= height) child.state |= STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN;
        child.state |= STATE_SYSTEM_FOCUSABLE;
        if (focusedId == static_cast<long>(children.size()) + 1) child.state |= STATE_SYSTEM_FOCUSED;
    };
    for (int card = 0; card < Count(); ++card) {
        const CardShape& shape = focus_.Cards()[static_cast<size_t>(card)];
        const bool checked = shape.check && isChecked && isChecked(card);
        AccessibleChild item;
        item.name = cardText ? cardText(card) : std::wstring();
        item.role = ROLE_SYSTEM_LISTITEM;
        item.state = STATE_SYSTEM_SELECTABLE | (checked ? STATE_SYSTEM_CHECKED : 0);
        if (focused.card == card) item.state |= STATE_SYSTEM_SELECTED;
        // MSAA has no "checkable" bit: a card with a check box says so by its action, as a
        // row of a tick list does.
        item.defaultAction = shape.check ? (checked ? L::T(L"Uncheck") : L::T(L"Check")) : onActivate ? L::T(L"Open") : L"";
        place(item, PartRect({card, 0}));
        children.push_back(std::move(item));
        for (int button = 0; button < shape.buttons; ++button) {
            AccessibleChild control;
            control.name = buttonText ? buttonText(card, button) : std::wstring();
            control.role = ROLE_SYSTEM_PUSHBUTTON;
            control.defaultAction = L::T(L"Press");
            place(control, PartRect({card, 1 + (shape.check ? 1 : 0) + button}));
            children.push_back(std::move(control));
        }
    }
    return children;
}

std::weak_ptr<const AccessibleSource> CardListNode::Accessible() const {
    if (!accessible_) accessible_ = std::make_shared<CardChildren>(const_cast<CardListNode&>(*this));
    return accessible_;
}

LRESULT CardListNode::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (checkTips_ && message >= WM_MOUSEFIRST && message <= WM_MOUSELAST)
        checkTips_->Relay(Hwnd(), message, wParam, lParam);
    switch (message) {
        case WM_SIZE: {
            const LRESULT r = CustomControl::WndProc(message, wParam, lParam);
            offset_ = std::clamp(offset_, 0.0f, MaxOffset());
            UpdateScrollBar();
            PlaceCheckTips();
            return r;
        }
        case WM_DESTROY:
            // The tips belong to this window: a list shown again gets new ones with its new window.
            checkTips_.reset();
            break;
        case WM_GETDLGCODE: {
            LRESULT code = CustomControl::WndProc(message, wParam, lParam);
            // Tab walks the focused card's controls and leaves past either end.
            if (KeyAsked(lParam) == VK_TAB && focus_.KeepsTab(KeyDown(VK_SHIFT))) code |= DLGC_WANTMESSAGE;
            return code;
        }
        case WM_VSCROLL: {
            const float line = cardHeight + Gap, page = std::max(line, Box().h - line);
            switch (LOWORD(wParam)) {
                case SB_LINEUP: ScrollTo(offset_ - line); break;
                case SB_LINEDOWN: ScrollTo(offset_ + line); break;
                case SB_PAGEUP: ScrollTo(offset_ - page); break;
                case SB_PAGEDOWN: ScrollTo(offset_ + page); break;
                case SB_TOP: ScrollTo(0); break;
                case SB_BOTTOM: ScrollTo(MaxOffset()); break;
                case SB_THUMBTRACK:
                case SB_THUMBPOSITION: {
                    SCROLLINFO info{sizeof(info), SIF_TRACKPOS};
                    ::GetScrollInfo(Hwnd(), SB_VERT, &info);
                    ScrollTo(static_cast<float>(info.nTrackPos) / Scale());
                    break;
                }
                default: break;
            }
            return 0;
        }
        case WM_MOUSEWHEEL: {
            const int delta = GET_WHEEL_DELTA_WPARAM(wParam);
            ScrollTo(offset_ - static_cast<float>(delta) / WHEEL_DELTA * (cardHeight + Gap));
            return 0;
        }
        default: break;
    }
    return CustomControl::WndProc(message, wParam, lParam);
}

}  // namespace Vantorel::Ui
