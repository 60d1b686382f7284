// Window keys through the program's own loop step, on a real display: a window's F5 and
// Esc reach its handlers unless a modal window holds it or the focused control wants the
// key; Enter presses the focused button or box, else the window's default button; an edit
// box keeps Backspace and Delete, and gets Enter and Esc when it asks; a list gives its page
// the first look at every key, and Space ticks its selection or else its focused row.
#include <gtest/gtest.h>

#include <vector>

#include "ui/controls/CheckNode.h"
#include "ui/controls/ComboNode.h"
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

// Enter, or the keypad's Enter, posted to the loop as the keyboard does: the focused button
// is pressed and the focused box ticked however they got the focus (the dialog manager alone
// presses only a button that Tab reached); with the focus on no control the key is the
// window's. A held Enter acts once.
TEST_F(WindowKeys, EnterPressesTheFocusedButtonAndTicksTheFocusedBoxWhateverGaveTheFocus) {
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
    const struct {
        const char* how;
        bool byClick, keypad;
    } cases[] = {
        {"focused by the program, Enter", false, false},
        {"focused by the program, keypad Enter", false, true},
        {"focused by a click, Enter", true, false},
        {"focused by a click, keypad Enter", true, true},
    };
    for (const auto& focus : cases) {
        SCOPED_TRACE(focus.how);
        const auto give = [&](HWND control) {
            if (focus.byClick) ClickWithPointer(control);
            else ::SetFocus(control);
            ASSERT_EQ(::GetFocus(), control);
        };
        clicks = 0;
        give(b->Hwnd());
        const int before = clicks;  // a click presses it once already
        PostKey(VK_RETURN, focus.keypad);
        EXPECT_EQ(clicks, before + 1);
        PostKey(VK_RETURN, focus.keypad, true);
        EXPECT_EQ(clicks, before + 1) << "the repeat of a held Enter";

        c->SetState(CheckState::Unchecked);
        give(c->Hwnd());
        const CheckState given = c->State();
        PostKey(VK_RETURN, focus.keypad);
        EXPECT_NE(c->State(), given) << "Enter ticks or unticks as Space does";
        PostKey(VK_RETURN, focus.keypad);
        EXPECT_EQ(c->State(), given);
    }
    EXPECT_TRUE(keys.empty()) << "the focused button and box keep Enter";
    ::SetFocus(window->Hwnd());
    PostKey(VK_RETURN);
    EXPECT_EQ(keys, std::vector<UINT>{VK_RETURN});
}

// Where the focus is on no control that takes Enter, Enter gives the window's default
// button: a message box's default answer (never its dangerous one). A text box keeps Enter
// as it always did, and a button with the focus is pressed instead of the default.
TEST_F(WindowKeys, EnterInABoxGivesTheFocusedOrTheDefaultAnswer) {
    auto owner = Open(Kit::V(0, Kit::Text(L"Owner", 13, 400, Key::Text, false)));
    const auto box = [](const wchar_t* title) {
        HWND found = nullptr;
        EXPECT_TRUE(PumpUntil([&] { return (found = ::FindWindowW(L"Vantorel.Window", title)) != nullptr; }));
        return found;
    };
    const auto answer = [&](Task<int>& asked, const wchar_t* title, HWND focus, bool keypad) {
        HWND dialog = box(title);
        if (focus) ::SetFocus(focus);
        else ::SetFocus(dialog);
        PostKey(VK_RETURN, keypad);
        return PumpUntil(asked);
    };
    const auto button = [&](const wchar_t* title, int index) {
        const Surface* content = Surface::FromHwnd(::GetWindow(box(title), GW_CHILD));
        auto* node = content ? dynamic_cast<ControlNode*>(content->Find(L"ask.button" + std::to_wstring(index))) : nullptr;
        return node ? node->Hwnd() : nullptr;
    };
    for (const bool keypad : {false, true}) {
        SCOPED_TRACE(keypad ? "keypad Enter" : "Enter");
        // The box's OK has the focus from the program, as every box opens.
        Task<int> invalid = Kit::Error(owner->Hwnd(), L"Invalid path", L"Enter an absolute local path.");
        HWND ok = button(L"Invalid path", 0);
        ASSERT_TRUE(PumpUntil([&] { return ::GetFocus() == ok; }));
        PostKey(VK_RETURN, keypad);
        EXPECT_EQ(PumpUntil(invalid), 0);

        std::vector<std::wstring> choices{L"Delete", L"Keep"};
        Task<int> keep = Kit::Ask(owner->Hwnd(), L"Dangerous", L"Delete it?", choices, L"", std::nullopt, -1, 0);
        EXPECT_EQ(answer(keep, L"Dangerous", nullptr, keypad), 1) << "the default answer is the safe one";
        Task<int> chosen = Kit::Ask(owner->Hwnd(), L"Dangerous", L"Delete it?", choices, L"", std::nullopt, -1, 0);
        EXPECT_EQ(answer(chosen, L"Dangerous", button(L"Dangerous", 0), keypad), 0) << "the focused button is pressed";
    }

    // A window of ours with a default button and a text box: Enter in the box is not the
    // default's.
    int defaults = 0;
    auto press = Kit::Btn(L"Default", L"", BtnClass::Accent, [&] { ++defaults; }, 30);
    ButtonNode* d = press.get();
    auto text = std::make_unique<EditNode>(L"Text");
    EditNode* e = text.get();
    auto combo = std::make_unique<ComboNode>(std::vector<std::wstring>{L"One", L"Two"});
    ComboNode* k = combo.get();
    auto window = Open(Kit::V(8, std::move(text), std::move(combo), std::move(press)));
    window->defaultButton = d;
    ::SetFocus(e->Hwnd());
    PostKey(VK_RETURN);
    EXPECT_EQ(defaults, 0) << "a text box keeps Enter";
    ::SetFocus(k->Hwnd());
    PostKey(VK_RETURN);
    EXPECT_EQ(defaults, 1) << "a closed combo box does not take Enter";
    ::SetFocus(window->Hwnd());
    PostKey(VK_RETURN, true);
    EXPECT_EQ(defaults, 2);
    d->SetEnabled(false);
    ::SetFocus(window->Hwnd());
    PostKey(VK_RETURN);
    EXPECT_EQ(defaults, 2) << "a disabled default is not pressed";
    EXPECT_TRUE(UiErrors().empty());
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

// Space ticks the selected rows, or the focused row when it is not selected: the one row a
// search left focused with nothing selected, a row the focus moved to off the selection.
TEST_F(WindowKeys, SpaceTicksTheSelectedRowsOrElseTheFocusedRow) {
    std::vector<int> ticked(10, 0);
    auto list = std::make_unique<VirtualListNode>();
    VirtualListNode* l = list.get();
    l->height = 300;
    l->checkColumn = 34;
    l->SetCount(10);
    l->onToggleCheck = [&](int row) { ticked[static_cast<size_t>(row)] ^= 1; };
    Open(Kit::V(0, std::move(list)), 480, 400);
    ::SetFocus(l->Hwnd());
    const auto tickedRows = [&] {
        std::vector<int> rows;
        for (int row = 0; row < 10; ++row)
            if (ticked[static_cast<size_t>(row)]) rows.push_back(row);
        return rows;
    };

    l->SetSelection({}, 0);
    ASSERT_TRUE(l->Selected().empty());
    ASSERT_EQ(l->Focused(), 0);
    PostKey(VK_SPACE);
    EXPECT_EQ(tickedRows(), std::vector<int>{0});
    EXPECT_TRUE(l->Selected().empty()) << "Space ticks; it does not select";

    l->SetSelection({2, 3}, 3);
    PostKey(VK_SPACE);
    EXPECT_EQ(tickedRows(), (std::vector<int>{0, 2, 3}));

    l->SetSelection({2, 3}, 7);
    PostKey(VK_SPACE);
    EXPECT_EQ(tickedRows(), (std::vector<int>{0, 2, 3, 7}));
}

}  // namespace
}  // namespace Vantorel::Ui
