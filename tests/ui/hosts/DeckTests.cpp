// Decks on a real display: only the shown page gets windows, a page shown once keeps them
// while hidden, and a replaced tree loses its windows but not its nodes.
#include <gtest/gtest.h>

#include "ui/controls/EditNode.h"
#include "ui/hosts/DeckNode.h"
#include "ui/hosts/Surface.h"
#include "ui/kit/KitFixture.h"

namespace Vantorel::Ui {
namespace {

using Fixture::PumpPending;

class HostDeck : public Fixture::KitWindowFixture {};

struct Page {
    std::shared_ptr<Node> root;
    EditNode* edit = nullptr;
    ButtonNode* button = nullptr;
};

Page MakePage(const std::wstring& name) {
    Page page;
    auto edit = std::make_unique<EditNode>(L"Search " + name);
    page.edit = edit.get();
    auto button = Kit::Btn(name.c_str(), L"", BtnClass::Default, nullptr, 30);
    page.button = button.get();
    page.root = Kit::V(8, Kit::Text(name, 20, 600, Key::Text, false), std::move(edit), std::move(button));
    return page;
}

TEST_F(HostDeck, OnlyTheShownPageHasWindowsAndAPageShownOnceKeepsThem) {
    std::vector<Page> pages{MakePage(L"Programs"), MakePage(L"Apps"), MakePage(L"Tools")};
    auto deck = std::make_unique<DeckNode>();
    for (const Page& p : pages) deck->Add(p.root);
    DeckNode* d = deck.get();
    Open(std::move(deck), 600, 400);
    EXPECT_EQ(d->ShownIndex(), 0);
    EXPECT_TRUE(d->IsRealized(0));
    EXPECT_NE(pages[0].edit->Hwnd(), nullptr);
    EXPECT_FALSE(d->IsRealized(1));
    EXPECT_EQ(pages[1].edit->Hwnd(), nullptr);
    EXPECT_EQ(pages[2].button->Hwnd(), nullptr);

    ::SetWindowTextW(pages[0].edit->Hwnd(), L"typed on page 0");
    HWND firstEdit = pages[0].edit->Hwnd();
    d->Show(1);
    PumpPending();
    EXPECT_TRUE(d->IsRealized(1));
    EXPECT_TRUE(::IsWindowVisible(pages[1].button->Hwnd()));
    EXPECT_FALSE(::IsWindowVisible(firstEdit));
    EXPECT_FALSE(d->IsRealized(2));

    d->Show(0);
    PumpPending();
    EXPECT_EQ(pages[0].edit->Hwnd(), firstEdit) << "shown again, not created again";
    EXPECT_TRUE(::IsWindowVisible(firstEdit));
    EXPECT_EQ(pages[0].edit->Text(), L"typed on page 0");
    // The shown page fills the deck.
    RECT client{};
    ::GetClientRect(::GetParent(::GetParent(firstEdit)), &client);
    RECT page{};
    ::GetClientRect(::GetParent(firstEdit), &page);
    EXPECT_EQ(page.right, client.right);
    EXPECT_EQ(page.bottom, client.bottom);
}

TEST_F(HostDeck, AReplacedTreeLosesItsWindowsButItsNodesLiveWhileHeldElsewhere) {
    Page old = MakePage(L"Old");
    Page rebuilt = MakePage(L"New");
    auto deck = std::make_unique<DeckNode>();
    deck->Add(old.root);
    deck->Add(MakePage(L"Other").root);
    DeckNode* d = deck.get();
    Open(std::move(deck), 600, 400);
    ASSERT_NE(old.button->Hwnd(), nullptr);
    HWND oldButton = old.button->Hwnd();
    d->Replace(0, rebuilt.root);
    PumpPending();
    EXPECT_FALSE(::IsWindow(oldButton));
    EXPECT_EQ(old.button->Hwnd(), nullptr);
    EXPECT_EQ(old.button->Text(), L"Old") << "the old nodes are still there";
    EXPECT_EQ(d->Page(0), rebuilt.root.get());
    EXPECT_NE(rebuilt.button->Hwnd(), nullptr) << "the shown page's new tree is realized";
    EXPECT_FALSE(d->IsRealized(1));
}

}  // namespace
}  // namespace Vantorel::Ui
