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
}

bool CardFocus::Exists(CardSpot spot) const noexcept {
    return spot.card >= 0 && static_cast<size_t>(spot.card) < cards_.size() && spot.part >= 0 &&
           spot.part <= cards_[static_cast<size_t>(spot.card)].Parts();
}

bool CardFocus::Focus(CardSpot spot) {
    if (!Exists(spot)) return false;
    focused_ = spot;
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

bool CardFocus::KeepsTab(bool backward) const noexcept {
    if (!Exists(focused_)) return false;
    if (backward) return focused_.part > 0;
    return focused_.part < cards_[static_cast<size_t>(focused_.card)].Parts();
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
    const auto column = [this](int card, int part) {
        return CardSpot{card, std::min(part, cards_[static_cast<size_t>(card)].Parts())};
    };
    const int page = std::max(1, pageCards);
    switch (key) {
        case CardKey::Up: return MoveTo(column(std::max(0, at.card - 1), at.part));
        case CardKey::Down: return MoveTo(column(std::min(last, at.card + 1), at.part));
        case CardKey::PageUp: return MoveTo(column(std::max(0, at.card - page), at.part));
        case CardKey::PageDown: return MoveTo(column(std::min(last, at.card + page), at.part));
        case CardKey::Left: return MoveTo({at.card, std::max(0, at.part - 1)});
        case CardKey::Right: return MoveTo(column(at.card, at.part + 1));
        case CardKey::Home: return MoveTo({0, 0});
        case CardKey::End: return MoveTo({last, 0});
        case CardKey::Tab:
            if (!KeepsTab(false)) return {CardAction::LeaveForward, at};
            return MoveTo({at.card, at.part + 1});
        case CardKey::ShiftTab:
            if (!KeepsTab(true)) return {CardAction::LeaveBackward, at};
            return MoveTo({at.card, at.part - 1});
        case CardKey::Space: return ActOn(at, false);
        case CardKey::Enter: return ActOn(at, true);
        case CardKey::Other: return {};
    }
    return {};
}

}  // namespace Vantorel::Ui
