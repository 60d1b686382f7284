// A tab strip on a real display, bound to a deck: a click and the keys show the tab's page,
// a page restored by the program does not report itself as the user's choice, and screen
// readers see a page tab list they can switch with.
#include <gtest/gtest.h>

#include <oleacc.h>

#include <string>
#include <vector>

#include "app/L.h"
#include "ui/controls/AccessibleProbe.h"
#include "ui/hosts/DeckNode.h"
#include "ui/hosts/Surface.h"
#include "ui/hosts/TabStripNode.h"
#include "ui/kit/KitFixture.h"

namespace Vantorel::Ui {
namespace {


class HostTabStrip : public Fixture::KitWindowFixture {
protected:
    void Build() {
        const std::vector<std::wstring> names{L"Startup", L"Services & drivers", L"Tasks", L"Tweaks"};
        auto deck = std::make_unique<DeckNode>();
        for (const auto& name : names) {
            auto button = Kit::Btn(name.c_str(), L"", BtnClass::Default, nullptr, 30);
            buttons_.push_back(button.get());
            deck->Add(std::shared_ptr<Node>(Kit::V(8, Kit::Text(name, 20, 600, Key::Text, false), std::move(button))));
        }
        deck_ = deck.get();
        auto strip = std::make_unique<TabStripNode>(names);
        strip_ = strip.get();
        strip_->ha = Align::Start;
        strip_->SetAccessibleName(L"Optimizer");
        strip_->Bind(*deck_);
        strip_->onChanged = [this](int tab) { chosen_.push_back(tab); };
        Open(Kit::Rows(L"Auto,*", std::move(strip), std::move(deck)), 700, 400);
        ASSERT_NE(strip_->Hwnd(), nullptr);
    }
    void Click(int tab) {
        const RectF r = strip_->TabRect(tab);
        const float scale = static_cast<float>(::GetDpiForWindow(strip_->Hwnd())) / 96.0f;
        const LPARAM at = MAKELPARAM(static_cast<int>((r.x + r.w / 2) * scale), static_cast<int>((r.y + r.h / 2) * scale));
        ::SendMessageW(strip_->Hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, at);
        ::SendMessageW(strip_->Hwnd(), WM_LBUTTONUP, 0, at);
        Fixture::PumpPending();
    }

    TabStripNode* strip_ = nullptr;
    DeckNode* deck_ = nullptr;
    std::vector<ButtonNode*> buttons_;
    std::vector<int> chosen_;
};

TEST_F(HostTabStrip, ClicksAndKeysShowTheTabsPageAndOnlyTheUsersChoiceIsReported) {
    Build();
    EXPECT_EQ(deck_->ShownIndex(), 0);
    EXPECT_EQ(buttons_[2]->Hwnd(), nullptr) << "a page not yet shown has no windows";
    Click(2);
    EXPECT_EQ(strip_->Current(), 2);
    EXPECT_EQ(deck_->ShownIndex(), 2);
    EXPECT_TRUE(::IsWindowVisible(buttons_[2]->Hwnd()));
    EXPECT_EQ(chosen_, std::vector<int>{2});
    Click(2);
    EXPECT_EQ(chosen_, std::vector<int>{2}) << "the shown tab again is no change";

    struct Step {
        UINT key;
        int tab;
    };
    const Step steps[] = {{VK_RIGHT, 3}, {VK_RIGHT, 3}, {VK_HOME, 0}, {VK_LEFT, 0}, {VK_END, 3}, {VK_LEFT, 2}};
    for (const Step& step : steps) {
        Press(strip_->Hwnd(), step.key);
        EXPECT_EQ(strip_->Current(), step.tab) << step.key;
        EXPECT_EQ(deck_->ShownIndex(), step.tab) << step.key;
    }
    EXPECT_EQ(chosen_, (std::vector<int>{2, 3, 0, 3, 2}));
    EXPECT_EQ(::GetFocus(), strip_->Hwnd()) << "the arrows stay in the strip";

    strip_->Select(1);
    EXPECT_EQ(deck_->ShownIndex(), 1);
    EXPECT_EQ(chosen_.size(), 5u) << "a page the program shows is not the user's choice";
    strip_->SetLabel(1, L"Services (4)");
    EXPECT_EQ(strip_->Labels()[1], L"Services (4)");
}

TEST_F(HostTabStrip, ScreenReadersSeeAPageTabListAndSwitchWithIt) {
    Build();
    auto object = Fixture::ClientObjectOf(strip_->Hwnd());
    ASSERT_TRUE(object);
    IAccessible& tabs = *object.get();
    EXPECT_EQ(Fixture::AccessibleText(tabs, CHILDID_SELF), L"Optimizer");
    EXPECT_EQ(Fixture::AccessibleNumber(tabs, CHILDID_SELF, &IAccessible::get_accRole), ROLE_SYSTEM_PAGETABLIST);
    ASSERT_EQ(Fixture::ChildCount(tabs), 4);
    EXPECT_EQ(Fixture::AccessibleText(tabs, 2), L"Services & drivers") << "an \"&\" is read as it is";
    EXPECT_EQ(Fixture::AccessibleNumber(tabs, 2, &IAccessible::get_accRole), ROLE_SYSTEM_PAGETAB);
    EXPECT_NE(Fixture::AccessibleNumber(tabs, 1, &IAccessible::get_accState) & STATE_SYSTEM_SELECTED, 0);
    EXPECT_EQ(Fixture::AccessibleNumber(tabs, 2, &IAccessible::get_accState) & STATE_SYSTEM_SELECTED, 0);

    Fixture::WinEventLog events;
    ASSERT_TRUE(events.Hooked());
    ASSERT_EQ(tabs.accDoDefaultAction(Fixture::ChildVariant(3)), S_OK);
    EXPECT_TRUE(Fixture::PumpUntil(
        [&] { return deck_->ShownIndex() == 2 && events.Saw(EVENT_OBJECT_SELECTION, strip_->Hwnd(), 3); }));
    EXPECT_EQ(deck_->ShownIndex(), 2);
    EXPECT_EQ(chosen_, std::vector<int>{2});
    EXPECT_NE(Fixture::AccessibleNumber(tabs, 3, &IAccessible::get_accState) & STATE_SYSTEM_SELECTED, 0);
    EXPECT_TRUE(events.Saw(EVENT_OBJECT_SELECTION, strip_->Hwnd(), 3));
    ASSERT_EQ(tabs.accSelect(SELFLAG_TAKESELECTION, Fixture::ChildVariant(4)), S_OK);
    EXPECT_EQ(deck_->ShownIndex(), 3);

    // What the default action does, in the user's language.
    EXPECT_EQ(Fixture::AccessibleText(tabs, 1, &IAccessible::get_accDefaultAction), L"Switch");
    L::Vi = true;
    EXPECT_EQ(Fixture::AccessibleText(tabs, 1, &IAccessible::get_accDefaultAction), L"Chuy\u1ec3n");
    L::Vi = false;

    // Tabbing onto the strip lands on its current tab: the focus event names the tab, and
    // asked where the focus is, the strip answers with the tab rather than itself.
    events.Clear();
    ::SetFocus(buttons_[3]->Hwnd());
    ::SetFocus(strip_->Hwnd());
    EXPECT_TRUE(Fixture::PumpUntil([&] { return events.Saw(EVENT_OBJECT_FOCUS, strip_->Hwnd(), 4); }));
    VARIANT focus{};
    ASSERT_EQ(tabs.get_accFocus(&focus), S_OK);
    EXPECT_EQ(focus.vt, VT_I4);
    EXPECT_EQ(focus.lVal, 4);
    EXPECT_NE(Fixture::AccessibleNumber(tabs, 4, &IAccessible::get_accState) & STATE_SYSTEM_FOCUSED, 0);
    VARIANT selection{};
    ASSERT_EQ(tabs.get_accSelection(&selection), S_OK);
    EXPECT_EQ(selection.vt, VT_I4);
    EXPECT_EQ(selection.lVal, 4);
}

}  // namespace
}  // namespace Vantorel::Ui
