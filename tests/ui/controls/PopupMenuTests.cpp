// Context menus on a real display, opened on a list as pages open them: the items are
// measured and drawn through the list, and an action acts on what the menu was opened for
// even when the list was reloaded (and the menu's owner object destroyed) inside the
// menu's own loop.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ui/controls/PopupMenu.h"
#include "ui/controls/VirtualListNode.h"
#include "ui/kit/KitFixture.h"
#include "ui/kit/KitGallery.h"

namespace Vantorel::Ui {
namespace {

class ControlMenus : public Fixture::KitWindowFixture {};

TEST_F(ControlMenus, AMenuOnAListIsMeasuredAndActsOnTheRowItWasOpenedFor) {
    std::vector<std::wstring> names;
    for (int i = 0; i < 20; ++i) names.push_back(L"Program " + std::to_wstring(i));
    auto list = std::make_unique<VirtualListNode>();
    VirtualListNode* l = list.get();
    l->height = 300;
    l->rowText = [&](int row) { return names[static_cast<size_t>(row)]; };
    l->SetCount(static_cast<int>(names.size()));
    auto window = Open(Kit::V(0, std::move(list)), 400, 340);

    std::wstring actedOn;
    auto menu = std::make_unique<ContextMenu<std::wstring>>();
    menu->Add(L"Uninstall", [&](const std::wstring& target) { actedOn = target; }, Fixture::TrashIcon, true);
    menu->AddSeparator();
    menu->Add(L"Copy details", [](const std::wstring&) {});

    int itemHeight = 0;
    // Inside the menu's loop: a reload replaces every row, the page lets its menu go, then
    // the user picks the first item.
    const auto timer = Dispatcher::StartTimer(200, [&] {
        for (auto& name : names) name = L"Reloaded " + name;
        l->SetCount(static_cast<int>(names.size()));
        menu.reset();
        HWND popup = ::FindWindowW(L"#32768", nullptr);
        if (!popup) return;
        auto hmenu = reinterpret_cast<HMENU>(::SendMessageW(popup, MN_GETHMENU, 0, 0));
        RECT item{};
        if (hmenu && ::GetMenuItemRect(l->Hwnd(), hmenu, 0, &item)) itemHeight = item.bottom - item.top;
        ::PostMessageW(popup, WM_KEYDOWN, VK_DOWN, 0);
        ::PostMessageW(popup, WM_KEYDOWN, VK_RETURN, 0);
    });
    const int row = 3;
    POINT at{40, 40};
    ::ClientToScreen(l->Hwnd(), &at);
    const int picked = menu->Show(l->Hwnd(), at, names[static_cast<size_t>(row)]);
    Dispatcher::StopTimer(timer);
    EXPECT_EQ(picked, 0);
    EXPECT_EQ(actedOn, L"Program 3");
    EXPECT_EQ(itemHeight, std::lround(PopupMenu::ItemHeight * window->Scale()));
    EXPECT_TRUE(UiErrors().empty());
}

}  // namespace
}  // namespace Vantorel::Ui
