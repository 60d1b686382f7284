// What a screen reader gets, asked through the accessibility API as one would ask: the
// painted texts of a page (title, captions, badges) in reading order with the controls
// between them, an edit box named by its placeholder, list rows with their ticks.
#include <gtest/gtest.h>

#include <oleacc.h>

#include <string>
#include <vector>

#include "core/base/Handles.h"
#include "ui/controls/EditNode.h"
#include "ui/controls/VirtualListNode.h"
#include "ui/hosts/Surface.h"
#include "ui/kit/KitFixture.h"
#include "ui/kit/KitGallery.h"

namespace Vantorel::Ui {
namespace {

class ControlAccessibility : public Fixture::KitWindowFixture {
protected:
    static Core::ComPtr<IAccessible> ClientOf(HWND window) {
        Core::ComPtr<IAccessible> object;
        EXPECT_EQ(::AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                               object.put_void()),
                  S_OK);
        return object;
    }
    static VARIANT Child(long id) {
        VARIANT v{};
        v.vt = VT_I4;
        v.lVal = id;
        return v;
    }
    static std::wstring Name(IAccessible& object, long id) {
        BSTR name = nullptr;
        if (object.get_accName(Child(id), &name) != S_OK || !name) return L"(none)";
        std::wstring text(name);
        ::SysFreeString(name);
        return text;
    }
    static long Number(HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, VARIANT*), IAccessible& object, long id) {
        VARIANT value{};
        EXPECT_EQ((object.*get)(Child(id), &value), S_OK);
        return value.lVal;
    }
};

TEST_F(ControlAccessibility, PaintedTextIsReadInOrderWithTheControlsBetween) {
    auto search = std::make_unique<EditNode>(L"Search name, publisher, folder, GUID...");
    EditNode* s = search.get();
    auto header = Kit::PageHeader(Fixture::AppsIcon, L"Installed programs", L"Uninstall and clean up.", nullptr);
    auto root = Kit::V(8, std::move(header), std::move(search),
                       Kit::H(6, Kit::Text(L"Name", 11.5, 400, Key::SubText, false), Kit::Badge(L"x64", Colors::Accent)));
    auto window = Open(std::move(root), 600, 300);
    auto surface = ClientOf(window->Content().Hwnd());
    ASSERT_TRUE(surface);
    long count = 0;
    ASSERT_EQ(surface->get_accChildCount(&count), S_OK);
    ASSERT_EQ(count, 5);
    EXPECT_EQ(Name(*surface.get(), 1), L"Installed programs");
    EXPECT_EQ(Name(*surface.get(), 2), L"Uninstall and clean up.");
    EXPECT_EQ(Name(*surface.get(), 4), L"Name");
    EXPECT_EQ(Name(*surface.get(), 5), L"x64");
    EXPECT_EQ(Number(&IAccessible::get_accRole, *surface.get(), 1), ROLE_SYSTEM_STATICTEXT);
    // Child 3 is the edit box's window, described by its own object.
    IDispatch* editObject = nullptr;
    ASSERT_EQ(surface->get_accChild(Child(3), &editObject), S_OK);
    ASSERT_NE(editObject, nullptr);
    editObject->Release();
    // Where the title is: inside the surface, where it is painted.
    long x = 0, y = 0, w = 0, h = 0;
    ASSERT_EQ(surface->accLocation(&x, &y, &w, &h, Child(1)), S_OK);
    RECT client{};
    ::GetWindowRect(window->Content().Hwnd(), &client);
    EXPECT_GE(x, client.left);
    EXPECT_GT(w, 0);
    VARIANT hit{};
    ASSERT_EQ(surface->accHitTest(x + w / 2, y + h / 2, &hit), S_OK);
    EXPECT_EQ(hit.vt, VT_I4);
    EXPECT_EQ(hit.lVal, 1);

    // The edit box is named by its placeholder; its value is what is typed.
    s->SetText(L"7-Zip");
    auto edit = ClientOf(s->Hwnd());
    EXPECT_EQ(Name(*edit.get(), CHILDID_SELF), L"Search name, publisher, folder, GUID...");
    EXPECT_EQ(Number(&IAccessible::get_accRole, *edit.get(), CHILDID_SELF), ROLE_SYSTEM_TEXT);
}

TEST_F(ControlAccessibility, ListRowsAreItemsWithTheirTicksAndSelection) {
    std::vector<bool> ticked{false, true, false, true};
    auto list = std::make_unique<VirtualListNode>();
    VirtualListNode* l = list.get();
    l->height = 240;
    l->rowText = [](int row) { return L"Program " + std::to_wstring(row); };
    l->rowChecked = [&](int row) { return ticked[static_cast<size_t>(row)]; };
    l->SetCount(4);
    Open(Kit::V(0, std::move(list)), 400, 300);
    l->SetSelection({2}, 2);
    auto rows = ClientOf(l->Hwnd());
    long count = 0;
    ASSERT_EQ(rows->get_accChildCount(&count), S_OK);
    ASSERT_EQ(count, 4);
    EXPECT_EQ(Name(*rows.get(), 2), L"Program 1");
    EXPECT_EQ(Number(&IAccessible::get_accRole, *rows.get(), 2), ROLE_SYSTEM_LISTITEM);
    const long second = Number(&IAccessible::get_accState, *rows.get(), 2);
    const long third = Number(&IAccessible::get_accState, *rows.get(), 3);
    EXPECT_NE(second & STATE_SYSTEM_CHECKED, 0);
    EXPECT_EQ(second & STATE_SYSTEM_SELECTED, 0);
    EXPECT_EQ(third & STATE_SYSTEM_CHECKED, 0);
    EXPECT_NE(third & STATE_SYSTEM_SELECTED, 0);
    ticked[2] = true;  // read from the model at the time of asking
    EXPECT_NE(Number(&IAccessible::get_accState, *rows.get(), 3) & STATE_SYSTEM_CHECKED, 0);
}

}  // namespace
}  // namespace Vantorel::Ui
