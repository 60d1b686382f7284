// Window keys through the program's own loop step, on a real display: a window's F5 and
// Esc reach its handlers unless a modal window holds it or the focused control wants the
// key; an edit box keeps Backspace and Delete, and gets Enter and Esc when it asks; a list
// gives its page the first look at every key.
#include <gtest/gtest.h>

#include <vector>

#include "ui/controls/CheckNode.h"
#include "ui/controls/EditNode.h"
#include "ui/controls/VirtualListNode.h"
#include "ui/kit/KitFixture.h"
#include "ui/windows/KeyRouter.h"
#include "ui/windows/MessageLoop.h"

namespace Vantorel::Ui {
namespace {

using Fixture::PumpPending;
using Fixture::PumpUntil;

class WindowKeys : public Fixture::KitWindowFixture {};

TEST_F(WindowKeys, WindowKeysReachTheWindowUnlessAModalWindowHoldsIt) {
    auto button = Kit::Btn(L"Anything", L"", BtnClass::Default, nullptr, 30);
    ButtonNode* b = button.get();
    auto window = Open(Kit::V(0, std::move(button)));
    std::vector<UINT> keys;
    auto route = KeyRouter::Register(window->Hwnd(), [&](const KeyPress& key) {
        keys.push_back(key.vk);
        return true;
    });
    Press(b->Hwnd(), VK_F5);
    Press(b->Hwnd(), VK_F11);
    Press(b->Hwnd(), VK_DELETE);
    Press(b->Hwnd(), 'A');  // not a window key
    EXPECT_EQ(keys, (std::vector<UINT>{VK_F5, VK_F11, VK_DELETE}));

    auto dialog = Kit::Info(window->Hwnd(), L"Modal", L"Holds the window");
    keys.clear();
    Press(b->Hwnd(), VK_F5);
    EXPECT_TRUE(keys.empty()) << "a modal window holds its owner's keys";
    HWND modal = ::FindWindowW(L"Vantorel.Window", L"Modal");
    ASSERT_NE(modal, nullptr);
    ::SendMessageW(modal, WM_CLOSE, 0, 0);
    (void)PumpUntil(dialog);
    route.Reset();
    Press(b->Hwnd(), VK_F5);
    EXPECT_TRUE(keys.empty()) << "unregistered";
}

TEST_F(WindowKeys, EnterReachesTheWindowUnlessAButtonOrACheckBoxHasTheFocus) {
    int clicks = 0;
    auto button = Kit::Btn(L"Press", L"", BtnClass::Default, [&] { ++clicks; }, 30);
    ButtonNode* b = button.get();
    auto box = std::make_unique<CheckNode>(L"Tick");
    CheckNode* c = box.get();
    auto window = Open(Kit::V(8, std::move(button), std::move(box)));
    std::vector<UINT> keys;
    auto route = KeyRouter::Register(window->Hwnd(), [&](const KeyPress& key) {
        keys.push_back(key.vk);
        return true;
    });
    Press(b->Hwnd(), VK_RETURN);
    Press(c->Hwnd(), VK_RETURN);
    EXPECT_TRUE(keys.empty()) << "the focused button and box keep Enter";
    ::SetFocus(window->Hwnd());
    Press(window->Hwnd(), VK_RETURN);
    EXPECT_EQ(keys, std::vector<UINT>{VK_RETURN});
}

TEST_F(WindowKeys, AnEditKeepsItsEditingKeysAndGetsEnterAndEscWhenItAsks) {
    auto plain = std::make_unique<EditNode>(L"Plain", L"abc");
    EditNode* p = plain.get();
    auto path = std::make_unique<EditNode>(L"Path");
    EditNode* e = path.get();
    e->wantsEnter = e->wantsEscape = true;
    std::vector<UINT> editKeys, windowKeys;
    e->onKey = [&](UINT vk) {
        editKeys.push_back(vk);
        return vk == VK_RETURN || vk == VK_ESCAPE;
    };
    auto window = Open(Kit::V(8, std::move(plain), std::move(path)));
    auto route = KeyRouter::Register(window->Hwnd(), [&](const KeyPress& key) {
        windowKeys.push_back(key.vk);
        return true;
    });
    Press(p->Hwnd(), VK_BACK);
    Press(p->Hwnd(), VK_DELETE);
    Press(p->Hwnd(), VK_ESCAPE);  // a plain box does not use Esc: the window's
    EXPECT_EQ(windowKeys, std::vector<UINT>{VK_ESCAPE});
    windowKeys.clear();
    Press(e->Hwnd(), VK_RETURN);
    Press(e->Hwnd(), VK_ESCAPE);
    Press(e->Hwnd(), VK_F5);
    EXPECT_EQ(editKeys, (std::vector<UINT>{VK_RETURN, VK_ESCAPE}));
    EXPECT_EQ(windowKeys, std::vector<UINT>{VK_F5});
    EXPECT_TRUE(window->IsOpen());
}

TEST_F(WindowKeys, AListGivesItsPageTheFirstLookAtCtrlAAndSpace) {
    std::vector<bool> ticked(10, false);
    auto list = std::make_unique<VirtualListNode>();
    VirtualListNode* l = list.get();
    l->height = 300;
    l->SetCount(10);
    l->onToggleCheck = [&](int row) { ticked[static_cast<size_t>(row)] = !ticked[static_cast<size_t>(row)]; };
    // The programs page: Ctrl+A ticks every row instead of selecting; Space is the list's.
    std::vector<UINT> pageKeys;
    l->onKey = [&](UINT vk, bool ctrl) {
        pageKeys.push_back(vk);
        if (vk == 'A' && ctrl) {
            for (int row = 0; row < 10; ++row) ticked[static_cast<size_t>(row)] = true;
            return true;
        }
        return false;
    };
    Open(Kit::V(0, std::move(list)), 480, 400);
    l->SetSelection({3}, 3);
    Press(l->Hwnd(), 'A', true);
    EXPECT_EQ(l->Selected(), std::vector<int>{3}) << "the page took Ctrl+A";
    EXPECT_TRUE(ticked[0] && ticked[9]);
    Press(l->Hwnd(), VK_SPACE);
    EXPECT_FALSE(ticked[3]) << "Space reached the list after the page let it pass";
    EXPECT_EQ(pageKeys, (std::vector<UINT>{'A', VK_SPACE}));
}

}  // namespace
}  // namespace Vantorel::Ui
