// What a screen reader gets, asked through the accessibility API as one would ask: the
// painted texts of a page (title, captions, badges) in reading order with the controls
// between them, an edit box named by its placeholder, list rows with their ticks.
#include <gtest/gtest.h>

#include <oleacc.h>

#include <string>
#include <vector>

#include "app/L.h"
#include "core/base/Handles.h"
#include "ui/controls/AccessibleProbe.h"
#include "ui/controls/CheckNode.h"
#include "ui/controls/ComboNode.h"
#include "ui/controls/EditNode.h"
#include "ui/controls/SidebarEntryNode.h"
#include "ui/controls/VirtualListNode.h"
#include "ui/hosts/ScrollNode.h"
#include "ui/hosts/Surface.h"
#include "ui/kit/KitFixture.h"
#include "ui/kit/KitGallery.h"

namespace Vantorel::Ui {
namespace {

class ControlAccessibility : public Fixture::KitWindowFixture {
protected:
    static Core::ComPtr<IAccessible> ClientOf(HWND window) {
        auto object = Fixture::ClientObjectOf(window);
        EXPECT_TRUE(object);
        return object;
    }
    static VARIANT Child(long id) { return Fixture::ChildVariant(id); }
    static std::wstring Name(IAccessible& object, long id) { return Fixture::AccessibleText(object, id); }
    static long Number(HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, VARIANT*), IAccessible& object, long id) {
        return Fixture::AccessibleNumber(object, id, get);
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
    ASSERT_EQ(hit.vt, VT_I4);
    EXPECT_EQ(Name(*surface.get(), hit.lVal), L"Installed programs");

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

TEST_F(ControlAccessibility, ControlsNameThemselvesAndAnAmpersandIsNoMnemonic) {
    auto entry = std::make_unique<SidebarEntryNode>(Fixture::AppsIcon, L"Backups & log");
    SidebarEntryNode* e = entry.get();
    auto tab = Kit::Btn(L"Files & folders", L"", BtnClass::Default, [] {}, 30);
    ButtonNode* b = tab.get();
    auto theme = Kit::Btn(L"Light", L"", BtnClass::Ghost, [] {}, 30);
    theme->tooltip = L"Switch to the light theme";
    ButtonNode* t = theme.get();
    auto all = std::make_unique<CheckNode>(L"", true);
    all->tooltip = L"Select or clear all visible programs";
    CheckNode* a = all.get();
    auto combo = std::make_unique<ComboNode>(std::vector<std::wstring>{L"Sort: name", L"Sort: size"}, 1);
    combo->accessibleName = L"Sort";
    ComboNode* c = combo.get();
    auto root = Kit::V(4, std::move(entry), std::move(tab), std::move(theme), std::move(all), std::move(combo));
    root->width = 300;
    root->ha = Align::Start;
    Open(std::move(root), 400, 360);

    struct Case {
        HWND window;
        std::wstring name, description;
        long role;
    };
    const Case cases[] = {
        {e->Hwnd(), L"Backups & log", L"(none)", ROLE_SYSTEM_PAGETAB},
        {b->Hwnd(), L"Files & folders", L"(none)", ROLE_SYSTEM_PUSHBUTTON},
        {t->Hwnd(), L"Light", L"Switch to the light theme", ROLE_SYSTEM_PUSHBUTTON},
        {a->Hwnd(), L"Select or clear all visible programs", L"(none)", ROLE_SYSTEM_CHECKBUTTON},
        {c->Hwnd(), L"Sort", L"(none)", ROLE_SYSTEM_COMBOBOX},
    };
    for (const Case& k : cases) {
        auto object = ClientOf(k.window);
        ASSERT_TRUE(object);
        EXPECT_EQ(Name(*object.get(), CHILDID_SELF), k.name);
        EXPECT_EQ(Fixture::AccessibleText(*object.get(), CHILDID_SELF, &IAccessible::get_accDescription), k.description)
            << k.name;
        EXPECT_EQ(Number(&IAccessible::get_accRole, *object.get(), CHILDID_SELF), k.role) << k.name;
        // No "Alt+ " from an "&" in the label: a control that names itself has no mnemonic.
        EXPECT_EQ(Fixture::AccessibleText(*object.get(), CHILDID_SELF, &IAccessible::get_accKeyboardShortcut), L"(none)")
            << k.name;
    }
    auto sort = ClientOf(c->Hwnd());
    EXPECT_EQ(Fixture::AccessibleText(*sort.get(), CHILDID_SELF, &IAccessible::get_accValue), L"Sort: size");

    // A renamed entry tells screen readers.
    Fixture::WinEventLog events;
    ASSERT_TRUE(events.Hooked());
    e->SetAccessibleName(L"Backups & history");
    e->SetSelected(true);
    EXPECT_TRUE(Fixture::PumpUntil([&] {
        return events.Saw(EVENT_OBJECT_NAMECHANGE, e->Hwnd()) && events.Saw(EVENT_OBJECT_SELECTION, e->Hwnd());
    }));
    EXPECT_TRUE(events.Saw(EVENT_OBJECT_NAMECHANGE, e->Hwnd()));
    EXPECT_TRUE(events.Saw(EVENT_OBJECT_SELECTION, e->Hwnd()));
    EXPECT_NE(Number(&IAccessible::get_accState, *ClientOf(e->Hwnd()).get(), CHILDID_SELF) & STATE_SYSTEM_SELECTED, 0);
}

TEST_F(ControlAccessibility, TickListRowsTickAsTheirDefaultActionAndAnnounceIt) {
    std::vector<bool> ticked{false, true, false};
    int opened = -1;
    auto list = std::make_unique<VirtualListNode>();
    VirtualListNode* l = list.get();
    l->height = 200;
    l->checkColumn = 30;
    l->accessibleName = L"Installed programs";
    l->rowText = [](int row) { return L"Program " + std::to_wstring(row); };
    l->rowSpokenText = [](int row) { return L"Program " + std::to_wstring(row) + L", Acme, 1.0, x64"; };
    l->rowChecked = [&](int row) { return ticked[static_cast<size_t>(row)]; };
    l->onToggleCheck = [&](int row) { ticked[static_cast<size_t>(row)] = !ticked[static_cast<size_t>(row)]; };
    l->onActivate = [&](int row) { opened = row; };
    l->SetCount(3);
    Open(Kit::V(0, std::move(list)), 400, 300);
    auto rows = ClientOf(l->Hwnd());
    EXPECT_EQ(Name(*rows.get(), CHILDID_SELF), L"Installed programs");
    EXPECT_EQ(Name(*rows.get(), 1), L"Program 0, Acme, 1.0, x64") << "the row's full text";
    EXPECT_EQ(Fixture::AccessibleText(*rows.get(), 1, &IAccessible::get_accDefaultAction), L"Check");
    EXPECT_EQ(Fixture::AccessibleText(*rows.get(), 2, &IAccessible::get_accDefaultAction), L"Uncheck");

    Fixture::WinEventLog events;
    ASSERT_TRUE(events.Hooked());
    ASSERT_EQ(rows->accDoDefaultAction(Child(1)), S_OK);
    EXPECT_TRUE(Fixture::PumpUntil([&] { return ticked[0] && events.Saw(EVENT_OBJECT_STATECHANGE, l->Hwnd(), 1); }));
    EXPECT_TRUE(ticked[0]);
    EXPECT_EQ(opened, -1) << "a tick list's rows tick, they do not open";
    EXPECT_NE(Number(&IAccessible::get_accState, *rows.get(), 1) & STATE_SYSTEM_CHECKED, 0);
    EXPECT_TRUE(events.Saw(EVENT_OBJECT_STATECHANGE, l->Hwnd(), 1));

    // accSelect: focus and selection move as the user's click would move them.
    ASSERT_EQ(rows->accSelect(SELFLAG_TAKEFOCUS | SELFLAG_TAKESELECTION, Child(3)), S_OK);
    EXPECT_EQ(l->Selected(), std::vector<int>{2});
    EXPECT_EQ(l->Focused(), 2);
    ASSERT_EQ(rows->accSelect(SELFLAG_ADDSELECTION, Child(1)), S_OK);
    EXPECT_EQ(l->Selected(), (std::vector<int>{0, 2}));
    ASSERT_EQ(rows->accSelect(SELFLAG_REMOVESELECTION, Child(3)), S_OK);
    EXPECT_EQ(l->Selected(), std::vector<int>{0});
    EXPECT_EQ(rows->accSelect(SELFLAG_TAKESELECTION, Child(9)), S_FALSE) << "no such row";

    // A list without ticks opens its rows.
    l->checkColumn = 0;
    EXPECT_EQ(Fixture::AccessibleText(*rows.get(), 2, &IAccessible::get_accDefaultAction), L"Open");
    ASSERT_EQ(rows->accDoDefaultAction(Child(2)), S_OK);
    EXPECT_EQ(opened, 1);
}

// A Vietnamese screen reader hears what a row's default action does in Vietnamese.
TEST_F(ControlAccessibility, DefaultActionsAreSaidInTheUsersLanguage) {
    L::Vi = true;
    std::vector<bool> ticked{false, true};
    auto list = std::make_unique<VirtualListNode>();
    VirtualListNode* l = list.get();
    l->height = 200;
    l->checkColumn = 30;
    l->rowText = [](int row) { return L"Program " + std::to_wstring(row); };
    l->rowChecked = [&](int row) { return ticked[static_cast<size_t>(row)]; };
    l->onToggleCheck = [&](int row) { ticked[static_cast<size_t>(row)] = !ticked[static_cast<size_t>(row)]; };
    l->onActivate = [](int) {};
    l->SetCount(2);
    Open(Kit::V(0, std::move(list)), 400, 300);
    auto rows = ClientOf(l->Hwnd());
    EXPECT_EQ(Fixture::AccessibleText(*rows.get(), 1, &IAccessible::get_accDefaultAction), L"Ch\u1ecdn");
    EXPECT_EQ(Fixture::AccessibleText(*rows.get(), 2, &IAccessible::get_accDefaultAction), L"B\u1ecf ch\u1ecdn");
    l->checkColumn = 0;
    EXPECT_EQ(Fixture::AccessibleText(*rows.get(), 2, &IAccessible::get_accDefaultAction), L"M\u1edf");
    L::Vi = false;
    EXPECT_EQ(Fixture::AccessibleText(*rows.get(), 2, &IAccessible::get_accDefaultAction), L"Open");
}

}  // namespace
}  // namespace Vantorel::Ui

namespace Vantorel::Ui {
namespace {

// A painted text is known by an id of its own: an event raised for it still names it when a
// screen reader asks after the content above it grew, a burst of changes is told once, a
// text emptied meanwhile is not named at all, and a surface off screen says nothing.
TEST_F(ControlAccessibility, PaintedTextChangesAreToldOnceByIdsThatStillNameThem) {
    auto above = Kit::Text(L"Loading...", 12, 400, Key::Text, false);
    TextNode* a = above.get();
    a->SetVisible(false);
    auto count = Kit::Text(L"0 selected", 12, 400, Key::Text, false);
    TextNode* c = count.get();
    auto status = Kit::Text(L"Ready", 12, 400, Key::Text, false);
    TextNode* st = status.get();
    auto hiddenText = Kit::Text(L"Hidden count", 12, 400, Key::Text, false);
    TextNode* h = hiddenText.get();
    auto scroll = std::make_unique<ScrollNode>(Kit::V(0, std::move(hiddenText)));
    scroll->height = 40;
    ScrollNode* hiddenHost = scroll.get();
    auto rows = Kit::V(0);
    StackNode* r = rows.get();
    auto window = Open(Kit::V(4, Kit::Text(L"Title", 15, 600, Key::Text, false), std::move(above), std::move(count),
                              std::move(status), std::move(rows), std::move(scroll)),
                       400, 300);
    HWND surface = window->Content().Hwnd();
    hiddenHost->SetVisible(false);
    Fixture::PumpPending();  // the layout that hides it, and what that first showing told

    Fixture::WinEventLog events;
    ASSERT_TRUE(events.Hooked());
    c->SetText(L"1 selected");
    c->SetText(L"2 selected");
    c->SetText(L"3 selected");
    a->SetVisible(true);      // a line appears above the count in the same turn
    st->SetText(L"Working");  // a change undone before anyone is told
    st->SetText(L"");
    h->SetText(L"Hidden count changed");
    for (int i = 0; i < 3; ++i) r->Add(Kit::Text(L"Row " + std::to_wstring(i), 12, 400, Key::Text, false));
    // The burst is told after it, by one posted message: once that has been heard, nothing of
    // the same burst can come later.
    ASSERT_TRUE(Fixture::PumpUntil([&] {
        return !events.Heard(EVENT_OBJECT_NAMECHANGE).empty() && events.Count(EVENT_OBJECT_REORDER, surface) > 0;
    }));
    Fixture::PumpPending();

    EXPECT_EQ(events.Heard(EVENT_OBJECT_NAMECHANGE), std::vector<std::wstring>{L"3 selected"});
    EXPECT_EQ(events.Count(EVENT_OBJECT_REORDER, surface), 1u) << "three rows added at once are one new content";
    ASSERT_NE(hiddenHost->Hwnd(), nullptr);
    for (const auto& e : events.Of(EVENT_OBJECT_NAMECHANGE)) EXPECT_NE(e.window, hiddenHost->Hwnd());
}

// A message box is a dialog named by its title, with its message as its description, and
// says so as it opens, before the focus lands on its button.
TEST_F(ControlAccessibility, AMessageBoxIsADialogReadAsItOpens) {
    auto owner = Open(Kit::V(0, Kit::Text(L"Owner", 13, 400, Key::Text, false)));
    Fixture::WinEventLog events;
    ASSERT_TRUE(events.Hooked());
    auto answered = Kit::Error(owner->Hwnd(), L"Restore failed", L"The backup's registry file is damaged.");
    HWND dialog = nullptr;
    ASSERT_TRUE(Fixture::PumpUntil([&] {
        dialog = ::FindWindowW(L"Vantorel.Window", L"Restore failed");
        return dialog && events.Saw(EVENT_SYSTEM_DIALOGSTART, dialog, CHILDID_SELF, OBJID_WINDOW);
    }));
    EXPECT_TRUE(events.Saw(EVENT_SYSTEM_DIALOGSTART, dialog, CHILDID_SELF, OBJID_WINDOW));
    const Fixture::SpokenWindow spoken = Fixture::Speak(dialog);
    EXPECT_EQ(spoken.role, ROLE_SYSTEM_DIALOG);
    EXPECT_EQ(spoken.name, L"Restore failed");
    EXPECT_EQ(spoken.description, L"The backup's registry file is damaged.");
    // The text inside reads the same, and the focus is on "OK".
    const auto inside = Fixture::WalkAccessibleTree(dialog);
    EXPECT_NE(Fixture::FindChild(inside, L"The backup's registry file is damaged.").child, nullptr);
    const Fixture::SpokenWindow* ok = Fixture::OfWindow(inside, ::GetFocus());
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->name, L"OK");
    ::SendMessageW(dialog, WM_CLOSE, 0, 0);
    EXPECT_EQ(Fixture::PumpUntil(answered), -1);

    // A message with bullets and line breaks is described as its painted text reads: no
    // "bullet" said aloud, no empty line that the box does not show.
    auto listed = Kit::Error(owner->Hwnd(), L"Some items remain",
                             L"Could not remove:\n\u2022 First \u2022 in use\r\n\u2022 Second\r\n");
    HWND list = nullptr;
    ASSERT_TRUE(Fixture::PumpUntil([&] { return (list = ::FindWindowW(L"Vantorel.Window", L"Some items remain")) != nullptr; }));
    EXPECT_EQ(Fixture::Speak(list).description, L"Could not remove:\nFirst, in use\r\nSecond");
    ::SendMessageW(list, WM_CLOSE, 0, 0);
    EXPECT_EQ(Fixture::PumpUntil(listed), -1);
}

}  // namespace
}  // namespace Vantorel::Ui
