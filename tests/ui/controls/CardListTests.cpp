// The card list on a real display: the keyboard through cards and their controls (Tab in
// and out, arrows, Home/End, Space and Enter on each part), pointer clicks on parts after
// scrolling, scrolling by wheel and scroll bar that keeps the focused card in view, and what
// screen readers see and hear.
#include <gtest/gtest.h>

#include <oleacc.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "ui/controls/AccessibleProbe.h"
#include "ui/controls/CardListNode.h"
#include "ui/hosts/Surface.h"
#include "ui/kit/KitFixture.h"

namespace Vantorel::Ui {
namespace {

constexpr int Cards = 20;

class ControlCardList : public Fixture::KitWindowFixture {
protected:
    // Three cards of every four have a check box; every card has two buttons but the
    // fourth, which has none.
    static CardShape ShapeOf(int card) { return {card % 4 != 3, card % 4 == 2 ? 0 : 2}; }

    void Build() {
        auto before = Kit::Btn(L"Before", L"", BtnClass::Default, [] {}, 30);
        before_ = before.get();
        auto cards = std::make_unique<CardListNode>();
        list_ = cards.get();
        list_->height = 300;
        list_->SetAccessibleName(L"Apps");
        list_->cardText = [](int card) { return L"App " + std::to_wstring(card); };
        list_->buttonText = [](int, int button) { return button == 0 ? std::wstring(L"Open") : std::wstring(L"Remove"); };
        list_->isChecked = [this](int card) { return ticked_[static_cast<size_t>(card)]; };
        // As a page does: it changes the tick, then says so.
        list_->onToggle = [this](int card) {
            ticked_[static_cast<size_t>(card)] = !ticked_[static_cast<size_t>(card)];
            list_->CardChanged(card);
        };
        list_->onButton = [this](int card, int button) { pressed_.emplace_back(card, button); };
        list_->onActivate = [this](int card) { activated_.push_back(card); };
        std::vector<CardShape> shapes;
        for (int card = 0; card < Cards; ++card) shapes.push_back(ShapeOf(card));
        list_->SetCards(std::move(shapes));
        auto after = Kit::Btn(L"After", L"", BtnClass::Default, [] {}, 30);
        after_ = after.get();
        Open(Kit::V(8, std::move(before), std::move(cards), std::move(after)), 520, 460);
        ASSERT_NE(list_->Hwnd(), nullptr);
    }
    // The card's visible rectangle (DIPs of the control) holds it whole.
    [[nodiscard]] bool ShownWhole(int card) const {
        const RectF r = list_->PartRect({card, 0});
        RECT client{};
        ::GetClientRect(list_->Hwnd(), &client);
        return r.y >= 0 && r.Bottom() * Scale() <= static_cast<float>(client.bottom) + 0.5f;
    }
    [[nodiscard]] float Scale() const {
        return static_cast<float>(::GetDpiForWindow(list_->Hwnd())) / 96.0f;
    }
    [[nodiscard]] LPARAM PointOf(CardSpot spot) const {
        const RectF r = list_->PartRect(spot);
        return MAKELPARAM(static_cast<int>((r.x + r.w / 2) * Scale()), static_cast<int>((r.y + r.h / 2) * Scale()));
    }

    ButtonNode* before_ = nullptr;
    ButtonNode* after_ = nullptr;
    CardListNode* list_ = nullptr;
    std::vector<bool> ticked_ = std::vector<bool>(Cards, false);
    std::vector<std::pair<int, int>> pressed_;
    std::vector<int> activated_;
};

TEST_F(ControlCardList, TheKeyboardWalksCardsAndTheirControlsAndTabLeavesAtTheEnds) {
    Build();
    HWND list = list_->Hwnd();
    Press(before_->Hwnd(), VK_TAB);
    ASSERT_EQ(::GetFocus(), list) << "Tab goes into the list: one stop for all its cards";
    EXPECT_EQ(list_->Focused(), (CardSpot{0, 0}));
    Press(list, VK_TAB);
    EXPECT_EQ(list_->Focused(), (CardSpot{0, 2})) << "then its buttons: the check box is the card's own tick";
    Press(list, VK_TAB);
    EXPECT_EQ(list_->Focused(), (CardSpot{0, 3}));
    Press(list, VK_TAB);
    EXPECT_EQ(::GetFocus(), after_->Hwnd()) << "past the last control Tab leaves";
    Press(after_->Hwnd(), VK_TAB, false, true);
    ASSERT_EQ(::GetFocus(), list);
    EXPECT_EQ(list_->Focused(), (CardSpot{0, 3})) << "coming back, the spot is where it was";

    // Space and Enter act on the part the focus is on.
    Press(list, VK_SPACE);
    Press(list, VK_DOWN);
    EXPECT_EQ(list_->Focused(), (CardSpot{1, 3}));
    Press(list, VK_RETURN);
    EXPECT_EQ(pressed_, (std::vector<std::pair<int, int>>{{0, 1}, {1, 1}}));
    Press(list, VK_LEFT);
    Press(list, VK_LEFT);
    EXPECT_EQ(list_->Focused(), (CardSpot{1, 0})) << "from the first button Left goes to the card";
    Press(list, VK_SPACE);
    EXPECT_TRUE(ticked_[1]) << "Space on the card ticks it";
    Press(list, VK_SPACE);
    EXPECT_FALSE(ticked_[1]);
    Press(list, VK_RETURN);
    EXPECT_EQ(activated_, std::vector<int>{1}) << "Enter on the card opens it";
    Press(list, VK_TAB, false, true);
    EXPECT_EQ(::GetFocus(), before_->Hwnd()) << "Shift+Tab on a card leaves backwards";

    // End scrolls the last card into view, Home goes back to the top.
    Press(list, VK_END);
    ASSERT_EQ(::GetFocus(), list);
    EXPECT_EQ(list_->Focused(), (CardSpot{Cards - 1, 0}));
    EXPECT_GT(list_->ScrollOffset(), 0);
    EXPECT_TRUE(ShownWhole(Cards - 1));
    Press(list, VK_PRIOR);
    EXPECT_LT(list_->Focused().card, Cards - 1);
    EXPECT_TRUE(ShownWhole(list_->Focused().card));
    Press(list, VK_HOME);
    EXPECT_EQ(list_->Focused(), (CardSpot{0, 0}));
    EXPECT_EQ(list_->ScrollOffset(), 0);
}

TEST_F(ControlCardList, ScrollsItselfAndClicksLandOnThePartUnderThePointer) {
    Build();
    HWND list = list_->Hwnd();
    SCROLLINFO info{sizeof(info), SIF_ALL};
    ASSERT_TRUE(::GetScrollInfo(list, SB_VERT, &info));
    EXPECT_GT(info.nMax, static_cast<int>(info.nPage)) << "twenty cards do not fit: a scroll bar";
    const int painted = list_->CachedPaints();
    ::SendMessageW(list, WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA * 2), 0);
    const float afterWheel = list_->ScrollOffset();
    EXPECT_FLOAT_EQ(afterWheel, 2 * (list_->cardHeight + CardListNode::Gap));
    ::SendMessageW(list, WM_VSCROLL, SB_PAGEDOWN, 0);
    EXPECT_GT(list_->ScrollOffset(), afterWheel);
    ::GetScrollInfo(list, SB_VERT, &info);
    EXPECT_EQ(info.nPos, static_cast<int>(list_->ScrollOffset() * Scale() + 0.5f)) << "the bar follows";
    ::UpdateWindow(list);
    EXPECT_GT(list_->CachedPaints(), painted) << "the list paints its new view itself";
    ::SendMessageW(list, WM_VSCROLL, SB_BOTTOM, 0);
    ::SendMessageW(list, WM_VSCROLL, SB_LINEDOWN, 0);
    const float bottom = list_->ScrollOffset();
    EXPECT_TRUE(ShownWhole(Cards - 1));
    EXPECT_FALSE(ShownWhole(0));

    // Scrolled to the end: a click on a button presses it, on a check box ticks that card,
    // on the card itself only moves the focus there; none of them scrolls a card in view.
    EXPECT_EQ(list_->PartRect({Cards - 2, 2}).w, 0) << "card 18 has no buttons";
    const auto click = [&](CardSpot spot) {
        ::SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, PointOf(spot));
        ::SendMessageW(list, WM_LBUTTONUP, 0, PointOf(spot));
    };
    click({Cards - 3, 3});
    EXPECT_EQ(pressed_, (std::vector<std::pair<int, int>>{{Cards - 3, 1}}));
    click({Cards - 2, 1});
    EXPECT_TRUE(ticked_[Cards - 2]);
    EXPECT_EQ(list_->Focused(), (CardSpot{Cards - 2, 0})) << "a click on the box puts the focus on its card";
    click({Cards - 2, 0});
    EXPECT_EQ(list_->Focused(), (CardSpot{Cards - 2, 0}));
    EXPECT_TRUE(activated_.empty());
    EXPECT_EQ(list_->ScrollOffset(), bottom);
    // A card cut by the top edge comes whole into view when its box is clicked.
    ASSERT_LT(list_->PartRect({Cards - 4, 0}).y, 0);
    click({Cards - 4, 1});
    EXPECT_TRUE(ticked_[Cards - 4]);
    EXPECT_TRUE(ShownWhole(Cards - 4));
}

TEST_F(ControlCardList, ScreenReadersSeeEveryCardAndControlAndHearFocusAndTicks) {
    Build();
    HWND list = list_->Hwnd();
    auto object = Fixture::ClientObjectOf(list);
    ASSERT_TRUE(object);
    IAccessible& cards = *object.get();
    EXPECT_EQ(Fixture::AccessibleText(cards, CHILDID_SELF), L"Apps");
    EXPECT_EQ(Fixture::AccessibleNumber(cards, CHILDID_SELF, &IAccessible::get_accRole), ROLE_SYSTEM_LIST);
    // A card's check box is its own tick: the card is read once, its buttons after it.
    long expected = 0;
    for (int card = 0; card < Cards; ++card) expected += 1 + ShapeOf(card).buttons;
    ASSERT_EQ(Fixture::ChildCount(cards), expected);
    const std::vector<Fixture::SpokenChild> children = Fixture::ChildrenOf(cards);
    ASSERT_EQ(static_cast<long>(children.size()), expected);
    EXPECT_EQ(std::count_if(children.begin(), children.end(), [](const auto& c) { return c.name == L"App 0"; }), 1)
        << "a card is read once";

    // Card 0: the card (ticked or not: its check box), Open, Remove.
    struct Child {
        long id;
        std::wstring name;
        long role;
        std::wstring action;
    };
    const Child expectations[] = {{1, L"App 0", ROLE_SYSTEM_LISTITEM, L"Check"},
                                  {2, L"Open", ROLE_SYSTEM_PUSHBUTTON, L"Press"},
                                  {3, L"Remove", ROLE_SYSTEM_PUSHBUTTON, L"Press"},
                                  {list_->ChildId({3, 0}), L"App 3", ROLE_SYSTEM_LISTITEM, L"Open"}};
    for (const Child& c : expectations) {
        EXPECT_EQ(Fixture::AccessibleText(cards, c.id), c.name) << c.id;
        EXPECT_EQ(Fixture::AccessibleNumber(cards, c.id, &IAccessible::get_accRole), c.role) << c.id;
        EXPECT_EQ(Fixture::AccessibleText(cards, c.id, &IAccessible::get_accDefaultAction), c.action) << c.id;
    }
    EXPECT_EQ(list_->ChildId({0, 1}), list_->ChildId({0, 0})) << "the check box is the card";
    EXPECT_NE(Fixture::AccessibleNumber(cards, list_->ChildId({Cards - 1, 0}), &IAccessible::get_accState) &
                  STATE_SYSTEM_INVISIBLE,
              0)
        << "a card scrolled out of view";

    Fixture::WinEventLog events;
    ASSERT_TRUE(events.Hooked());
    ASSERT_EQ(cards.accDoDefaultAction(Fixture::ChildVariant(1)), S_OK);
    EXPECT_TRUE(Fixture::PumpUntil([&] { return ticked_[0] && events.Saw(EVENT_OBJECT_STATECHANGE, list, 1); }));
    EXPECT_TRUE(ticked_[0]);
    EXPECT_NE(Fixture::AccessibleNumber(cards, 1, &IAccessible::get_accState) & STATE_SYSTEM_CHECKED, 0);
    EXPECT_EQ(Fixture::AccessibleText(cards, 1, &IAccessible::get_accDefaultAction), L"Uncheck");
    Fixture::PumpPending();
    EXPECT_EQ(events.Count(EVENT_OBJECT_STATECHANGE, list, 1), 1u) << "a tick is one state change";
    ASSERT_EQ(cards.accDoDefaultAction(Fixture::ChildVariant(3)), S_OK);
    EXPECT_EQ(pressed_, (std::vector<std::pair<int, int>>{{0, 1}}));

    // Focus moving between painted parts is announced with the part's child number; from
    // the card the next stop is its first button, never a silent stop on its check box.
    Press(before_->Hwnd(), VK_TAB);
    Press(list, VK_DOWN);
    EXPECT_TRUE(Fixture::PumpUntil([&] { return events.Saw(EVENT_OBJECT_FOCUS, list, list_->ChildId({1, 0})); }));
    EXPECT_NE(Fixture::AccessibleNumber(cards, list_->ChildId({1, 0}), &IAccessible::get_accState) & STATE_SYSTEM_FOCUSED,
              0);
    // Asked where the focus is, the list answers with the card, not itself.
    VARIANT focus{};
    ASSERT_EQ(cards.get_accFocus(&focus), S_OK);
    EXPECT_EQ(focus.vt, VT_I4);
    EXPECT_EQ(focus.lVal, list_->ChildId({1, 0}));
    events.Clear();
    Press(list, VK_RIGHT);  // onto its first button
    EXPECT_EQ(list_->Focused(), (CardSpot{1, 2}));
    EXPECT_TRUE(Fixture::PumpUntil([&] { return events.Saw(EVENT_OBJECT_FOCUS, list, list_->ChildId({1, 2})); }));
    EXPECT_EQ(Fixture::AccessibleText(cards, list_->ChildId({1, 2})), L"Open");
    ASSERT_EQ(cards.accSelect(SELFLAG_TAKEFOCUS, Fixture::ChildVariant(list_->ChildId({1, 3}))), S_OK);
    EXPECT_EQ(list_->Focused(), (CardSpot{1, 3}));
}

}  // namespace
}  // namespace Vantorel::Ui

namespace Vantorel::Ui {
namespace {

// A tick whose page rebuilds the cards (the ticked card leaves the list) is told by the page
// alone: the list names no card by a number that now belongs to another one.
TEST_F(ControlCardList, ATickThatRebuildsTheCardsNamesNoCardThatIsGone) {
    Build();
    HWND list = list_->Hwnd();
    list_->onToggle = [this](int card) {
        std::vector<CardShape> shapes;
        for (int other = 0; other < Cards; ++other)
            if (other != card) shapes.push_back(ShapeOf(other));
        list_->SetCards(std::move(shapes));
    };
    Fixture::WinEventLog events;
    ASSERT_TRUE(events.Hooked());
    ::SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, PointOf({0, 1}));
    ::SendMessageW(list, WM_LBUTTONUP, 0, PointOf({0, 1}));
    EXPECT_TRUE(Fixture::PumpUntil([&] { return events.Saw(EVENT_OBJECT_REORDER, list); }));
    Fixture::PumpPending();
    EXPECT_EQ(list_->Count(), Cards - 1);
    EXPECT_TRUE(events.Of(EVENT_OBJECT_STATECHANGE).empty()) << "card 1 is card 0 now, and was not ticked";
}

}  // namespace
}  // namespace Vantorel::Ui
