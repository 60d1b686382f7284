#include <gtest/gtest.h>

#include <vector>

#include "ui/controls/CardFocus.h"

namespace Vantorel::Ui {
namespace {

// Four cards: check + two buttons, a card with nothing, one button, check only.
const std::vector<CardShape> Shapes{{true, 2}, {false, 0}, {false, 1}, {true, 0}};

CardFocus At(CardSpot spot) {
    CardFocus focus;
    focus.SetCards(Shapes);
    EXPECT_TRUE(focus.Focus(spot));
    return focus;
}

TEST(CardFocus, KeysMoveAndActByTheTable) {
    struct Case {
        const char* name;
        CardSpot from;
        CardKey key;
        CardOutcome expected;
    };
    // A card's check box is the card's own tick, not a stop of its own: Space on the card
    // ticks it, and the keys go from the card straight to its buttons.
    const Case cases[] = {
        {"down from a button to a card without parts", {0, 2}, CardKey::Down, {CardAction::Moved, {1, 0}}},
        {"down to a card with fewer parts clamps", {0, 3}, CardKey::Down, {CardAction::Moved, {1, 0}}},
        {"down clamps to the card's last button", {0, 3}, CardKey::PageDown, {CardAction::Moved, {2, 1}}},
        {"up keeps the button's column past the box", {2, 1}, CardKey::PageUp, {CardAction::Moved, {0, 2}}},
        {"up from the first card stays", {0, 2}, CardKey::Up, {CardAction::None, {0, 2}}},
        {"down from the last card stays", {3, 0}, CardKey::Down, {CardAction::None, {3, 0}}},
        {"right from the card to its first button", {0, 0}, CardKey::Right, {CardAction::Moved, {0, 2}}},
        {"right walks the buttons", {0, 2}, CardKey::Right, {CardAction::Moved, {0, 3}}},
        {"right past the last part stays", {0, 3}, CardKey::Right, {CardAction::None, {0, 3}}},
        {"right on a card with only a box stays", {3, 0}, CardKey::Right, {CardAction::None, {3, 0}}},
        {"left from the first button to the card", {0, 2}, CardKey::Left, {CardAction::Moved, {0, 0}}},
        {"left on the card stays", {2, 0}, CardKey::Left, {CardAction::None, {2, 0}}},
        {"home", {2, 1}, CardKey::Home, {CardAction::Moved, {0, 0}}},
        {"end", {0, 2}, CardKey::End, {CardAction::Moved, {3, 0}}},
        {"page down by a page", {0, 0}, CardKey::PageDown, {CardAction::Moved, {2, 0}}},
        {"page up stops at the first card", {1, 0}, CardKey::PageUp, {CardAction::Moved, {0, 0}}},
        {"tab from the card to its first button", {0, 0}, CardKey::Tab, {CardAction::Moved, {0, 2}}},
        {"tab past the last part leaves", {0, 3}, CardKey::Tab, {CardAction::LeaveForward, {0, 3}}},
        {"tab on a card without parts leaves", {1, 0}, CardKey::Tab, {CardAction::LeaveForward, {1, 0}}},
        {"tab on a card with only a box leaves", {3, 0}, CardKey::Tab, {CardAction::LeaveForward, {3, 0}}},
        {"shift+tab back through the buttons", {0, 3}, CardKey::ShiftTab, {CardAction::Moved, {0, 2}}},
        {"shift+tab from the first button to the card", {0, 2}, CardKey::ShiftTab, {CardAction::Moved, {0, 0}}},
        {"shift+tab on the card leaves", {0, 0}, CardKey::ShiftTab, {CardAction::LeaveBackward, {0, 0}}},
        {"space on a card ticks its box", {0, 0}, CardKey::Space, {CardAction::Toggle, {0, 0}}},
        {"space on a card with only a box ticks it", {3, 0}, CardKey::Space, {CardAction::Toggle, {3, 0}}},
        {"space on a card without a box does nothing", {2, 0}, CardKey::Space, {CardAction::None, {2, 0}}},
        {"enter on a card opens it", {1, 0}, CardKey::Enter, {CardAction::Activate, {1, 0}}},
        {"space on the second button", {0, 3}, CardKey::Space, {CardAction::Press, {0, 3}, 1}},
        {"enter on a button of a card without a box", {2, 1}, CardKey::Enter, {CardAction::Press, {2, 1}, 0}},
        {"other keys are the window's", {0, 2}, CardKey::Other, {}},
    };
    for (const Case& c : cases) {
        CardFocus focus = At(c.from);
        EXPECT_EQ(focus.OnKey(c.key, 2), c.expected) << c.name;
        const bool moved = c.expected.action == CardAction::Moved;
        EXPECT_EQ(focus.Focused(), moved ? c.expected.spot : c.from) << c.name << ": only a move moves the focus";
    }
}

TEST(CardFocus, TabIsKeptOnlyWhileAPartLiesThatWay) {
    struct Case {
        CardSpot at;
        bool forward, backward;
    };
    const Case cases[] = {{{0, 0}, true, false}, {{0, 2}, true, true}, {{0, 3}, false, true}, {{1, 0}, false, false},
                          {{3, 0}, false, false}};
    for (const Case& c : cases) {
        const CardFocus focus = At(c.at);
        EXPECT_EQ(focus.KeepsTab(false), c.forward) << c.at.card << "/" << c.at.part;
        EXPECT_EQ(focus.KeepsTab(true), c.backward) << c.at.card << "/" << c.at.part;
    }
    CardFocus none;
    EXPECT_FALSE(none.KeepsTab(false));
}

// A click on a card's check box ticks the card, and the focus it gives lands on the card:
// the box is no place of its own for the keyboard or a screen reader.
TEST(CardFocus, TheCheckBoxTicksItsCardAndIsNoStopOfItsOwn) {
    CardFocus focus;
    focus.SetCards(Shapes);
    ASSERT_TRUE(focus.Focus({0, 1}));
    EXPECT_EQ(focus.Focused(), (CardSpot{0, 0}));
    ASSERT_TRUE(focus.Focus({3, 1}));
    EXPECT_EQ(focus.Focused(), (CardSpot{3, 0}));
    EXPECT_EQ(focus.ActOn({0, 1}, false), (CardOutcome{CardAction::Toggle, {0, 1}}));
    EXPECT_EQ(focus.ActOn({3, 1}, true), (CardOutcome{CardAction::Toggle, {3, 1}})) << "a click acts alike";
    ASSERT_TRUE(focus.Focus({2, 1}));
    focus.SetCards({{true, 2}, {false, 0}, {true, 0}});
    EXPECT_EQ(focus.Focused(), (CardSpot{2, 0})) << "a part that became a box leaves the focus on the card";
}

TEST(CardFocus, EntryAndNewCardsKeepTheSpotWhereItStillExists) {
    CardFocus focus;
    EXPECT_EQ(focus.Entry(), CardSpot{});
    EXPECT_EQ(focus.OnKey(CardKey::Down), CardOutcome{}) << "no cards: nothing to do";
    focus.SetCards(Shapes);
    EXPECT_EQ(focus.Entry(), (CardSpot{0, 0})) << "never focused: the first card";
    EXPECT_EQ(focus.OnKey(CardKey::Tab), CardOutcome{}) << "Tab with no spot leaves it to the window";
    EXPECT_EQ(focus.OnKey(CardKey::End), (CardOutcome{CardAction::Moved, {0, 0}})) << "the first key lands first";
    EXPECT_FALSE(focus.Focus({4, 0}));
    EXPECT_FALSE(focus.Focus({1, 1}));
    ASSERT_TRUE(focus.Focus({0, 3}));

    focus.SetCards({{true, 2}, {false, 1}});
    EXPECT_EQ(focus.Focused(), (CardSpot{0, 3})) << "the same card and part";
    focus.SetCards({{false, 1}});
    EXPECT_EQ(focus.Focused(), (CardSpot{0, 1})) << "clamped to what the card holds";
    ASSERT_TRUE(focus.Focus({0, 1}));
    focus.SetCards({{false, 0}, {true, 1}});
    EXPECT_EQ(focus.Focused(), (CardSpot{0, 0}));
    focus.SetCards({});
    EXPECT_EQ(focus.Focused(), CardSpot{}) << "lost with the cards";
    EXPECT_EQ(focus.Entry(), CardSpot{});
}

}  // namespace
}  // namespace Vantorel::Ui
