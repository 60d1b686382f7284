#include "ui/controls/CardFocus.h"

#include <algorithm>
#include <utility>

namespace Vantorel::Ui {

void CardFocus::SetCards(std::vector<CardShape> cards) {
    cards_ = std::move(cards);
    if (cards_.empty() || focused_.card < 0) {
        focused_ = {};
        return;
    }
    focused_.card = std::min(focused_.card, static_cast<int>(cards_.size()) - 1);
    focused_.part = std::clamp(focused_.part, 0, cards_[static_cast<size_t>(focused_.card)].Parts());
    focused_ = Stop(focused_);
}

bool CardFocus::Exists(CardSpot spot) const noexcept {
    return spot.card >= 0 && static_cast<size_t>(spot.card) < cards_.size() && spot.part >= 0 &&
           spot.part <= cards_[static_cast<size_t>(spot.card)].Parts();
}

CardSpot CardFocus::Stop(CardSpot spot) const noexcept {
    if (spot.part == 1 && cards_[static_cast<size_t>(spot.card)].check) return {spot.card, 0};
    return spot;
}

int CardFocus::FirstButton(int card) const noexcept { return cards_[static_cast<size_t>(card)].check ? 2 : 1; }

CardSpot CardFocus::ButtonColumn(int card, CardSpot from) const noexcept {
    if (from.part == 0) return {card, 0};
    const CardShape& shape = cards_[static_cast<size_t>(card)];
    if (shape.buttons == 0) return {card, 0};
    const int button = std::min(from.part - FirstButton(from.card), shape.buttons - 1);
    return {card, FirstButton(card) + button};
}

bool CardFocus::Focus(CardSpot spot) {
    if (!Exists(spot)) return false;
    focused_ = Stop(spot);
    return true;
}

CardSpot CardFocus::Entry() const noexcept {
    if (Exists(focused_)) return focused_;
    return cards_.empty() ? CardSpot{} : CardSpot{0, 0};
}

CardOutcome CardFocus::MoveTo(CardSpot spot) {
    if (!Exists(spot) || spot == focused_) return {CardAction::None, focused_};
    focused_ = spot;
    return {CardAction::Moved, spot};
}

CardSpot CardFocus::Next(bool backward) const noexcept {
    const CardShape& shape = cards_[static_cast<size_t>(focused_.card)];
    if (backward) {
        if (focused_.part == 0) return {};
        return {focused_.card, focused_.part == FirstButton(focused_.card) ? 0 : focused_.part - 1};
    }
    if (focused_.part == shape.Parts() || shape.buttons == 0) return {};
    return {focused_.card, focused_.part == 0 ? FirstButton(focused_.card) : focused_.part + 1};
}

bool CardFocus::KeepsTab(bool backward) const noexcept {
    return Exists(focused_) && Next(backward).card >= 0;
}

CardOutcome CardFocus::ActOn(CardSpot spot, bool enter) const {
    if (!Exists(spot)) return {CardAction::None, spot};
    const CardShape& shape = cards_[static_cast<size_t>(spot.card)];
    if (spot.part == 0) {
        // The card itself: Enter opens it, Space ticks it as a list row ticks.
        if (enter) return {CardAction::Activate, spot};
        return shape.check ? CardOutcome{CardAction::Toggle, spot} : CardOutcome{CardAction::None, spot};
    }
    if (shape.check && spot.part == 1) return {CardAction::Toggle, spot};
    return {CardAction::Press, spot, spot.part - 1 - (shape.check ? 1 : 0)};
}

CardOutcome CardFocus::OnKey(CardKey key, int pageCards) {
    if (cards_.empty()) return {};
    const int last = static_cast<int>(cards_.size()) - 1;
    if (!Exists(focused_)) {
        // The first key after the list got the focus without a spot lands on the first card.
        if (key == CardKey::Other || key == CardKey::Tab || key == CardKey::ShiftTab) return {};
        return MoveTo({0, 0});
    }
    const CardSpot at = focused_;
    const int page = std::max(1, pageCards);
    switch (key) {
        case CardKey::Up: return MoveTo(ButtonColumn(std::max(0, at.card - 1), at));
        case CardKey::Down: return MoveTo(ButtonColumn(std::min(last, at.card + 1), at));
        case CardKey::PageUp: return MoveTo(ButtonColumn(std::max(0, at.card - page), at));
        case CardKey::PageDown: return MoveTo(ButtonColumn(std::min(last, at.card + page), at));
        case CardKey::Left:
        case CardKey::Right: {
            const CardSpot next = Next(key == CardKey::Left);
            return next.card >= 0 ? MoveTo(next) : CardOutcome{CardAction::None, at};
        }
        case CardKey::Home: return MoveTo({0, 0});
        case CardKey::End: return MoveTo({last, 0});
        case CardKey::Tab:
            if (!KeepsTab(false)) return {CardAction::LeaveForward, at};
            return MoveTo(Next(false));
        case CardKey::ShiftTab:
            if (!KeepsTab(true)) return {CardAction::LeaveBackward, at};
            return MoveTo(Next(true));
        case CardKey::Space: return ActOn(at, false);
        case CardKey::Enter: return ActOn(at, true);
        case CardKey::Other: return {};
    }
    return {};
}

}  // namespace Vantorel::Ui
