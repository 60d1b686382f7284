#pragma once
// Where the keyboard is in a card list, and what a key does there. A card list is one
// focusable window of painted cards; each card holds up to a check box and a few buttons.
// A card's parts are the card itself (part 0), then its check box, then its buttons (parts
// 1..n). The focus stops on the card and on its buttons: the check box is the card's own tick
// (Space on the card ticks it, a click on the box ticks the card and puts the focus on it),
// so a screen reader hears a checkable list item and no silent second stop on the same card.
// The arrows move between cards (Up/Down, keeping the button's column where the next card has
// it) and within a card (Left/Right); Home/End go to the first or last card, Page Up/Down by a
// page of cards; Tab and Shift+Tab walk the stops of the focused card and leave the list past
// either end; Space and Enter act on the focused part. The window and its painting are
// CardListNode's; this is its rulebook. Portable.

#include <cstddef>
#include <vector>

namespace Vantorel::Ui {

// What a card holds besides its painted texts.
struct CardShape {
    bool check = false;
    int buttons = 0;
    [[nodiscard]] int Parts() const noexcept { return (check ? 1 : 0) + buttons; }
    bool operator==(const CardShape&) const = default;
};

// A card and a part of it: 0 the card, 1.. its check box (when it has one) and buttons.
struct CardSpot {
    int card = -1;
    int part = 0;
    bool operator==(const CardSpot&) const = default;
};

enum class CardKey : unsigned char { Up, Down, Left, Right, Home, End, PageUp, PageDown, Tab, ShiftTab, Space, Enter, Other };

// What a key did.
enum class CardAction : unsigned char {
    None,           // not a key of the list (or nothing to do): left to the window
    Moved,          // the focus moved to `spot`
    LeaveForward,   // Tab past the last part: the next control takes the focus
    LeaveBackward,  // Shift+Tab before the card: the previous control does
    Toggle,         // the check box of `spot.card` is ticked or unticked
    Press,          // button `button` (from 0) of `spot.card` is pressed
    Activate,       // Enter on a card itself
};

struct CardOutcome {
    CardAction action = CardAction::None;
    CardSpot spot;
    int button = -1;
    bool operator==(const CardOutcome&) const = default;
};

class CardFocus {
public:
    // New cards: the focus stays on its card and part where they still exist (clamped),
    // and is lost with an empty list.
    void SetCards(std::vector<CardShape> cards);
    [[nodiscard]] const std::vector<CardShape>& Cards() const noexcept { return cards_; }
    [[nodiscard]] CardSpot Focused() const noexcept { return focused_; }
    // Puts the focus on a spot (a click; on a check box: on its card); false for a spot that
    // does not exist.
    bool Focus(CardSpot spot);
    // The spot the focus lands on when the list gets the keyboard focus: the one it had,
    // else the first card.
    [[nodiscard]] CardSpot Entry() const noexcept;

    // `pageCards`: how many cards a page holds (at least 1).
    CardOutcome OnKey(CardKey key, int pageCards = 1);
    // Whether Tab (or Shift+Tab) stays inside the list from the focused spot: the window
    // asks the dialog manager for the key only then.
    [[nodiscard]] bool KeepsTab(bool backward) const noexcept;
    // What the focused part does for Space or Enter, without acting (a click on a part acts
    // the same way).
    [[nodiscard]] CardOutcome ActOn(CardSpot spot, bool enter) const;

private:
    [[nodiscard]] bool Exists(CardSpot spot) const noexcept;
    // Where the focus rests for an existing spot: a check box's is its card.
    [[nodiscard]] CardSpot Stop(CardSpot spot) const noexcept;
    [[nodiscard]] int FirstButton(int card) const noexcept;
    // The spot of `card` in the column of `from` (its card, or its button by position).
    [[nodiscard]] CardSpot ButtonColumn(int card, CardSpot from) const noexcept;
    // The next stop of the focused card that way; card -1 past its end.
    [[nodiscard]] CardSpot Next(bool backward) const noexcept;
    [[nodiscard]] CardOutcome MoveTo(CardSpot spot);

    std::vector<CardShape> cards_;
    CardSpot focused_;
};

}  // namespace Vantorel::Ui
