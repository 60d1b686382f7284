// Custom-drawn controls on a real display, through a sidebar entry: its own window class
// with double clicks, keyboard and pointer activation, the focus cue, and a cached picture
// that only changes when the entry's look does.
#include <gtest/gtest.h>

#include <oleacc.h>

#include <algorithm>
#include <vector>

#include "core/base/Handles.h"
#include "ui/Screenshot.h"
#include "ui/controls/SidebarEntryNode.h"
#include "ui/hosts/ScrollNode.h"
#include "ui/hosts/Surface.h"
#include "ui/kit/KitFixture.h"

namespace Vantorel::Ui {
namespace {

using Fixture::PumpPending;
using Fixture::PumpUntil;
using Fixture::ScreenPixels;

constexpr const wchar_t* GridIcon = L"M3,11H11V3H3M3,21H11V13H3M13,21H21V13H13M13,3V11H21V3";

class ControlSidebarEntry : public Fixture::KitWindowFixture {
protected:
    // The share of the entry's pixels (inside its rounded corners) that show the colour.
    // Read from the entry's own DC: Wine hands a repaint to the screen a little later.
    static double Showing(HWND entry, Rgba colour) {
        ScreenPixels shot(entry);
        const auto [matching, total] = shot.CountNear({8, 3, shot.Width() - 8, shot.Height() - 3}, colour, 4);
        return total ? static_cast<double>(matching) / total : 0;
    }
};

TEST_F(ControlSidebarEntry, ActivatesByPointerAndKeysAndRepaintsItsCacheOnlyWhenItsLookChanges) {
    int activated = 0;
    auto programs = std::make_unique<SidebarEntryNode>(GridIcon, L"Programs");
    SidebarEntryNode* e = programs.get();
    e->onActivate = [&] { ++activated; };
    auto other = std::make_unique<SidebarEntryNode>(GridIcon, L"Disk usage");
    SidebarEntryNode* o = other.get();
    auto column = Kit::V(2, std::move(programs), std::move(other));
    column->width = 236;
    column->ha = Align::Start;
    Open(std::move(column), 400, 200);
    HWND w = e->Hwnd();
    ASSERT_NE(w, nullptr);
    EXPECT_NE(::GetClassLongPtrW(w, GCL_STYLE) & CS_DBLCLKS, 0u);
    wchar_t name[32];
    ::GetWindowTextW(w, name, 32);
    EXPECT_STREQ(name, L"Programs");  // the name screen readers read

    // Selected: SurfaceSelected behind it; the other entry stays on the window background.
    e->SetSelected(true);
    EXPECT_TRUE(PumpUntil([&] { return Showing(w, DarkPalette.SurfaceSelected) > 0.6; }));
    EXPECT_GT(Showing(w, DarkPalette.SurfaceSelected), 0.6);
    EXPECT_GT(Showing(o->Hwnd(), DarkPalette.Bg), 0.6);

    // Pointer: a press of any button activates; a double click arrives as one.
    ::SendMessageW(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 10));
    ::SendMessageW(w, WM_LBUTTONUP, 0, MAKELPARAM(20, 10));
    ::SendMessageW(w, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(20, 10));
    ::SendMessageW(w, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(20, 10));
    EXPECT_EQ(activated, 3);
    EXPECT_EQ(::GetFocus(), w) << "a press takes the focus";
    // Keys: Enter and Space, not the dialog manager's default button.
    EXPECT_NE(::SendMessageW(w, WM_GETDLGCODE, 0, 0) & DLGC_WANTARROWS, 0);
    ::SendMessageW(w, WM_KEYDOWN, VK_RETURN, 0);
    ::SendMessageW(w, WM_KEYDOWN, VK_SPACE, 0);
    ::SendMessageW(w, WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(activated, 5);

    // The cached picture: the focus cue and plain repaints reuse it; hover, selection and
    // the theme paint it anew.
    PumpPending();
    const int painted = e->CachedPaints();
    ::InvalidateRect(w, nullptr, FALSE);
    ::UpdateWindow(w);
    EXPECT_EQ(e->CachedPaints(), painted);
    ::SendMessageW(o->Hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(20, 10));
    ::UpdateWindow(o->Hwnd());
    EXPECT_TRUE(o->hover);
    EXPECT_GT(Showing(o->Hwnd(), DarkPalette.SurfaceHover), 0.6);
    e->SetSelected(false);
    ::UpdateWindow(w);
    EXPECT_EQ(e->CachedPaints(), painted + 1);
    AppTheme::SetDark(false);
    EXPECT_TRUE(PumpUntil([&] { return e->CachedPaints() >= painted + 2; }));
    EXPECT_EQ(e->CachedPaints(), painted + 2);
    EXPECT_GT(Showing(w, LightPalette.Bg), 0.6);
    EXPECT_TRUE(UiErrors().empty());
}

TEST_F(ControlSidebarEntry, ScreenReadersHearASelectablePageTab) {
    auto entry = std::make_unique<SidebarEntryNode>(GridIcon, L"Windows apps");
    SidebarEntryNode* e = entry.get();
    e->SetSelected(true);
    Open(Kit::V(0, std::move(entry)), 300, 100);
    Core::ComPtr<IAccessible> object;
    ASSERT_EQ(::AccessibleObjectFromWindow(e->Hwnd(), static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                           object.put_void()),
              S_OK);
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    VARIANT role{}, state{};
    ASSERT_EQ(object->get_accRole(self, &role), S_OK);
    EXPECT_EQ(role.lVal, ROLE_SYSTEM_PAGETAB);
    ASSERT_EQ(object->get_accState(self, &state), S_OK);
    EXPECT_NE(state.lVal & STATE_SYSTEM_SELECTED, 0);
    BSTR name = nullptr;
    ASSERT_EQ(object->get_accName(self, &name), S_OK);
    EXPECT_STREQ(name, L"Windows apps");
    ::SysFreeString(name);
}

// The entries of a side bar are one Tab stop, as a tab list is: Tab lands on the selected
// entry and leaves the side bar with the next press, the arrows move inside it, and coming
// back lands where the keyboard last was.
TEST_F(ControlSidebarEntry, TheEntriesAreOneTabStopAndTheArrowsMoveInside) {
    auto before = Kit::Btn(L"Before", L"", BtnClass::Default, [] {}, 30);
    ButtonNode* b = before.get();
    std::vector<SidebarEntryNode*> entries;
    auto column = Kit::V(2);
    for (const wchar_t* label : {L"Programs", L"Windows apps", L"Bundled apps", L"Disk usage"}) {
        auto entry = std::make_unique<SidebarEntryNode>(GridIcon, label);
        entries.push_back(entry.get());
        column->Add(std::move(entry));
    }
    auto after = Kit::Btn(L"After", L"", BtnClass::Default, [] {}, 30);
    ButtonNode* a = after.get();
    // The side bar's entries share a surface of their own, as in the main window.
    auto bar = std::make_unique<ScrollNode>(std::move(column));
    bar->height = 180;
    auto root = Kit::V(4, std::move(before), std::move(bar), std::move(after));
    root->width = 236;
    root->ha = Align::Start;
    Open(std::move(root), 400, 300);
    entries[1]->SetSelected(true);
    const auto stops = [&] {
        return std::count_if(entries.begin(), entries.end(),
                             [](SidebarEntryNode* e) { return (::GetWindowLongPtrW(e->Hwnd(), GWL_STYLE) & WS_TABSTOP) != 0; });
    };
    EXPECT_EQ(stops(), 1);

    Press(b->Hwnd(), VK_TAB);
    EXPECT_EQ(::GetFocus(), entries[1]->Hwnd()) << "Tab lands on the selected entry";
    Press(entries[1]->Hwnd(), VK_TAB);
    EXPECT_EQ(::GetFocus(), a->Hwnd()) << "and the next Tab leaves the side bar";
    Press(entries[1]->Hwnd(), VK_DOWN);
    EXPECT_EQ(::GetFocus(), entries[2]->Hwnd());
    Press(entries[2]->Hwnd(), VK_END);
    EXPECT_EQ(::GetFocus(), entries[3]->Hwnd());
    Press(entries[3]->Hwnd(), VK_DOWN);
    EXPECT_EQ(::GetFocus(), entries[3]->Hwnd()) << "the last entry stays";
    Press(entries[3]->Hwnd(), VK_HOME);
    EXPECT_EQ(::GetFocus(), entries[0]->Hwnd());
    EXPECT_EQ(stops(), 1);
    Press(entries[0]->Hwnd(), VK_TAB);
    EXPECT_EQ(::GetFocus(), a->Hwnd());
    Press(a->Hwnd(), VK_TAB, false, true);
    EXPECT_EQ(::GetFocus(), entries[0]->Hwnd()) << "back where the keyboard last was";
    Press(entries[0]->Hwnd(), VK_TAB, false, true);
    EXPECT_EQ(::GetFocus(), b->Hwnd());
}

}  // namespace
}  // namespace Vantorel::Ui
