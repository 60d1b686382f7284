// The kit with real windows (a private display): child windows placed from the layout at
// the window's scale, state mirrored both ways, Tab order, scrolling, dialogs answered by
// their buttons, Esc and the close box, the clipboard, menus, lists and error funnels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <atomic>
#include <map>
#include <optional>
#include <thread>

#include "support/Pump.h"
#include "ui/controls/CheckNode.h"
#include "ui/controls/ComboNode.h"
#include "ui/controls/EditNode.h"
#include "ui/graphics/Fonts.h"
#include "ui/kit/DeletionFlow.h"
#include "ui/kit/KitFixture.h"
#include "ui/controls/LogBoxNode.h"
#include "ui/controls/TooltipProbe.h"
#include "ui/hosts/ScrollNode.h"
#include "ui/hosts/Surface.h"
#include "ui/controls/VirtualListNode.h"

namespace Vantorel::Ui {
namespace {

using Fixture::PumpPending;
using Fixture::PumpUntil;

class KitWindows : public Fixture::KitWindowFixture {};

TEST_F(KitWindows, ChildWindowsSitWhereTheLayoutPutsThemAtTheWindowScale) {
    Window::ScaleOverride = 1.5f;
    auto button = Kit::Btn(L"Scan", L"", BtnClass::Accent, nullptr, 34);
    button->ha = Align::Start;
    auto* b = button.get();
    auto edit = std::make_unique<EditNode>(L"Search");
    auto* e = edit.get();
    auto check = std::make_unique<CheckNode>(L"Hidden later");
    auto* c = check.get();
    auto root = Kit::V(10, std::move(button), std::move(edit), std::move(check));
    root->margin = Thick(20);
    auto window = Open(std::move(root));
    EXPECT_FLOAT_EQ(window->Scale(), 1.5f);
    RECT client{};
    ::GetClientRect(window->Hwnd(), &client);
    EXPECT_EQ(client.right, 720);
    EXPECT_EQ(client.bottom, 540);

    const RECT br = ChildRect(b->Hwnd());
    EXPECT_EQ(br.left, 30);
    EXPECT_EQ(br.top, 30);
    EXPECT_EQ(br.bottom - br.top, 51);  // 34 DIPs at 1.5
    EXPECT_EQ(br.right - br.left, std::lround(b->Bounds().w * 1.5f));
    // The edit window sits inside its painted frame.
    const RECT er = ChildRect(e->Hwnd());
    EXPECT_EQ(er.left, std::lround((20 + EditNode::PadX) * 1.5f));
    EXPECT_GT(er.top, std::lround(e->Bounds().y * 1.5f));
    EXPECT_LT(er.bottom, std::lround(e->Bounds().Bottom() * 1.5f));

    EXPECT_TRUE(::IsWindowVisible(c->Hwnd()));
    c->SetVisible(false);
    EXPECT_TRUE(PumpUntil([&] { return !::IsWindowVisible(c->Hwnd()); }));
    c->SetVisible(true);
    EXPECT_TRUE(PumpUntil([&] { return ::IsWindowVisible(c->Hwnd()) != FALSE; }));
}

TEST_F(KitWindows, TabFollowsTheTreeAlsoForNodesAddedLater) {
    auto first = Kit::Btn(L"First", L"", BtnClass::Default, nullptr, 30);
    auto* f = first.get();
    auto slot = std::make_unique<BoxNode>();
    auto* s = slot.get();
    auto last = Kit::Btn(L"Last", L"", BtnClass::Default, nullptr, 30);
    auto* l = last.get();
    auto window = Open(Kit::V(6, std::move(first), std::move(slot), std::move(last)));
    auto* middle = s->Add(Kit::Btn(L"Middle", L"", BtnClass::Default, nullptr, 30));
    ASSERT_TRUE(PumpUntil([&] { return middle->Hwnd() != nullptr; }));
    HWND top = window->Hwnd();
    EXPECT_EQ(::GetNextDlgTabItem(top, f->Hwnd(), FALSE), middle->Hwnd());
    EXPECT_EQ(::GetNextDlgTabItem(top, middle->Hwnd(), FALSE), l->Hwnd());
    EXPECT_EQ(::GetNextDlgTabItem(top, l->Hwnd(), TRUE), middle->Hwnd());
    // A replaced body takes its windows with it.
    HWND gone = middle->Hwnd();
    s->ClearChildren();
    EXPECT_FALSE(::IsWindow(gone));
}

TEST_F(KitWindows, ControlsMirrorStateBothWays) {
    int clicks = 0;
    std::vector<std::wstring> typed;
    std::vector<CheckState> ticks;
    std::vector<int> picks;
    auto button = Kit::Btn(L"Go", L"", BtnClass::Default, [&] { ++clicks; }, 30);
    auto* b = button.get();
    auto edit = std::make_unique<EditNode>(L"Path", L"C:\\Start");
    auto* e = edit.get();
    e->onChanged = [&](const std::wstring& t) { typed.push_back(t); };
    auto check = std::make_unique<CheckNode>(L"Tick", true);
    auto* c = check.get();
    c->onChanged = [&](CheckState s) { ticks.push_back(s); };
    auto combo = std::make_unique<ComboNode>(std::vector<std::wstring>{L"Safe", L"Moderate", L"Advanced"}, 1);
    auto* cb = combo.get();
    cb->onChanged = [&](int i) { picks.push_back(i); };
    auto log = std::make_unique<LogBoxNode>();
    auto* lg = log.get();
    lg->AppendLine(L"first");
    Open(Kit::V(6, std::move(button), std::move(edit), std::move(check), std::move(combo), std::move(log)));

    // Node → window.
    wchar_t text[64];
    ::GetWindowTextW(e->Hwnd(), text, 64);
    EXPECT_STREQ(text, L"C:\\Start");
    EXPECT_EQ(::SendMessageW(cb->Hwnd(), CB_GETCURSEL, 0, 0), 1);
    e->SetText(L"D:\\Games");
    c->SetState(CheckState::Indeterminate);
    cb->SetSelected(2);
    lg->AppendLine(L"second\nthird");
    ::GetWindowTextW(e->Hwnd(), text, 64);
    EXPECT_STREQ(text, L"D:\\Games");
    EXPECT_EQ(::SendMessageW(c->Hwnd(), BM_GETCHECK, 0, 0), BST_INDETERMINATE);
    EXPECT_EQ(::SendMessageW(cb->Hwnd(), CB_GETCURSEL, 0, 0), 2);
    PumpPending();  // appended lines reach the window with their burst
    ::GetWindowTextW(lg->Hwnd(), text, 64);
    EXPECT_STREQ(text, L"first\r\nsecond\r\nthird");
    EXPECT_TRUE(typed.empty() && ticks.empty() && picks.empty());  // programmatic: no events

    // Window → node, as the user would.
    ::SendMessageW(b->Hwnd(), BM_CLICK, 0, 0);
    EXPECT_EQ(clicks, 1);
    b->SetEnabled(false);
    EXPECT_FALSE(::IsWindowEnabled(b->Hwnd()));
    b->SetEnabled(true);
    ::SendMessageW(e->Hwnd(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"E:\\"));
    EXPECT_EQ(e->Text(), L"E:\\");
    EXPECT_EQ(typed, std::vector<std::wstring>{L"E:\\"});
    ::SendMessageW(c->Hwnd(), BM_CLICK, 0, 0);  // indeterminate → unchecked
    ::SendMessageW(c->Hwnd(), BM_CLICK, 0, 0);  // → checked
    EXPECT_EQ(ticks, (std::vector<CheckState>{CheckState::Unchecked, CheckState::Checked}));
    EXPECT_EQ(c->State(), CheckState::Checked);
    ::SetFocus(cb->Hwnd());
    ::SendMessageW(cb->Hwnd(), WM_KEYDOWN, VK_UP, 0);
    EXPECT_EQ(cb->Selected(), 1);
    EXPECT_EQ(picks, std::vector<int>{1});
    EXPECT_TRUE(UiErrors().empty());
}

TEST_F(KitWindows, AHandlerThatThrowsReachesTheUiFunnelAndTheWindowLives) {
    auto button = Kit::Btn(L"Boom", L"", BtnClass::Danger, [] { throw std::runtime_error("button failed"); }, 30);
    auto* b = button.get();
    auto window = Open(Kit::V(0, std::move(button)));
    ::SendMessageW(b->Hwnd(), BM_CLICK, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return !UiErrors().empty(); }));
    ASSERT_EQ(UiErrors().size(), 1u);
    EXPECT_NE(UiErrors()[0].find(L"button failed"), std::wstring::npos);
    EXPECT_TRUE(window->IsOpen());
}

TEST_F(KitWindows, AskAnswersWithItsButtonsEscAndTheCloseBox) {
    auto owner = Open(Kit::V(0, Kit::Text(L"Owner", 13, 400, Key::Text, false)));
    auto dialogOf = [] { return ::FindWindowW(L"Vantorel.Window", L"Question"); };
    auto buttonOf = [&](int i) {
        Surface* s = Surface::FromHwnd(::GetWindow(dialogOf(), GW_CHILD));
        return s ? s->Root()->FindAs<ButtonNode>(L"ask.button" + std::to_wstring(i)) : nullptr;
    };
    auto buttons = Kit::Buttons(L"Yes", L"No", L"Cancel");

    auto pressed = Kit::Ask(owner->Hwnd(), L"Question", L"Which one?", buttons, Kit::InfoIcon, std::nullopt, 0, -1);
    ASSERT_NE(dialogOf(), nullptr);
    EXPECT_FALSE(::IsWindowEnabled(owner->Hwnd()));
    EXPECT_EQ(::GetWindow(dialogOf(), GW_OWNER), owner->Hwnd());
    RECT client{};
    ::GetClientRect(dialogOf(), &client);
    EXPECT_EQ(client.right, 480);
    Surface* ds = Surface::FromHwnd(::GetWindow(dialogOf(), GW_CHILD));
    ASSERT_NE(ds, nullptr);
    EXPECT_NEAR(static_cast<float>(client.bottom), ds->MeasureAt(480).h, 1.0f);  // sized to its content
    EXPECT_EQ(::GetFocus(), buttonOf(0)->Hwnd());  // the accent button
    ::SendMessageW(buttonOf(1)->Hwnd(), BM_CLICK, 0, 0);
    EXPECT_EQ(PumpUntil(pressed), 1);
    EXPECT_TRUE(::IsWindowEnabled(owner->Hwnd()));
    EXPECT_EQ(dialogOf(), nullptr);

    // Esc: the dialog manager turns it into IDCANCEL for the window.
    auto escaped = Kit::Ask(owner->Hwnd(), L"Question", L"Esc?", buttons, Kit::InfoIcon, std::nullopt, 0, -1);
    MSG esc{buttonOf(0)->Hwnd(), WM_KEYDOWN, VK_ESCAPE, 0x00010001, 0, {}};
    EXPECT_TRUE(::IsDialogMessageW(dialogOf(), &esc));
    EXPECT_EQ(PumpUntil(escaped), -1);

    auto closed = Kit::Ask(owner->Hwnd(), L"Question", L"Close box?", buttons, Kit::InfoIcon, std::nullopt, 0, -1);
    ::SendMessageW(dialogOf(), WM_CLOSE, 0, 0);
    EXPECT_EQ(PumpUntil(closed), -1);
    EXPECT_TRUE(::IsWindowEnabled(owner->Hwnd()));

    // A danger confirmation starts on "Cancel": Enter alone never confirms it.
    auto confirmed = Kit::Confirm(owner->Hwnd(), L"Question", L"Delete?", L"Delete", true);
    EXPECT_EQ(::GetFocus(), buttonOf(1)->Hwnd());
    ::SendMessageW(buttonOf(0)->Hwnd(), BM_CLICK, 0, 0);
    EXPECT_TRUE(PumpUntil(confirmed));
}

TEST_F(KitWindows, AskWithoutOwnerBlocksNothing) {
    auto other = Open(Kit::V(0, Kit::Text(L"Other", 13, 400, Key::Text, false)));
    auto pressed = Kit::Info(nullptr, L"Question", L"Free window");
    HWND dialog = ::FindWindowW(L"Vantorel.Window", L"Question");
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(::IsWindowEnabled(other->Hwnd()));
    // Not in the taskbar: owned by a hidden window, not by the other one.
    EXPECT_NE(::GetWindow(dialog, GW_OWNER), nullptr);
    EXPECT_NE(::GetWindow(dialog, GW_OWNER), other->Hwnd());
    EXPECT_FALSE(pressed.Done());
    ::SendMessageW(dialog, WM_CLOSE, 0, 0);
    EXPECT_EQ(PumpUntil(pressed), -1);
}

// The question about what the Recycle Bin did not take, asked from the deleting worker: the
// user's answer over the owner; no when the owner is gone, when asked on the UI thread (which
// could never answer while it waits), and at a stop even while the question waits to be shown.
TEST_F(KitWindows, ThePermanentQuestionFromAWorkerIsTheUsersAnswerOrNo) {
    auto window = Open(Kit::Text(L"owner", 14, 400, Key::Text, false));
    const HWND owner = window->Hwnd();
    const std::vector<Core::RecycleBinRefusal> refused{{L"C:\\Data\\report.", L"its name ends in a dot"}};
    std::vector<std::wstring> asked;
    int answer = 0;
    Kit::AnswerHook = [&](const Kit::AskSpec& request) -> std::optional<int> {
        asked.push_back(request.title);
        return answer;
    };
    auto askFromWorker = [&](const Core::PermanentQuestion& question) {
        std::atomic<int> result{-1};
        std::thread worker([&] { result = question(refused) ? 1 : 0; });
        const bool ended = PumpUntil([&] { return result >= 0; });
        worker.join();
        return ended ? std::optional<bool>(result == 1) : std::nullopt;
    };
    LifeToken life;
    const auto question = PermanentQuestionFromWorker([owner] { return owner; }, life.Watched());
    EXPECT_EQ(askFromWorker(question), true);
    answer = 1;
    EXPECT_EQ(askFromWorker(question), false);
    EXPECT_EQ(asked, (std::vector<std::wstring>{L"Delete permanently?", L"Delete permanently?"}));
    EXPECT_FALSE(question(refused)) << "on the UI thread";

    // A stop ends the wait with a no although the UI thread never ran the question.
    std::stop_source stop;
    const auto stoppable = PermanentQuestionFromWorker([owner] { return owner; }, life.Watched(), stop.get_token());
    std::atomic<int> result{-1};
    std::thread worker([&] { result = stoppable(refused) ? 1 : 0; });
    stop.request_stop();
    worker.join();
    EXPECT_EQ(result, 0);
    answer = 0;
    PumpPending();  // the question posted before the stop: a late yes changes nothing

    asked.clear();
    life.End();
    EXPECT_EQ(askFromWorker(question), false);
    EXPECT_TRUE(asked.empty()) << "nothing is asked over an owner that has gone";
}

TEST_F(KitWindows, CloseVetoKeepsTheWindowOpen) {
    auto window = Open(Kit::V(0));
    bool busy = true;
    window->canClose = [&] { return !busy; };
    window->Close();
    EXPECT_TRUE(window->IsOpen());
    busy = false;
    int closed = 0;
    auto sub = window->Closed.Subscribe([&] { ++closed; });
    window->Close();
    EXPECT_FALSE(window->IsOpen());
    EXPECT_EQ(closed, 1);
}

TEST_F(KitWindows, CopyTextPutsPlainTextThroughTheNodesWindow) {
    auto text = Kit::Text(L"Report", 13, 400, Key::Text, false);
    auto* t = text.get();
    Open(Kit::V(0, std::move(text)));
    PumpUntil(Kit::CopyText(*t, L"Diagnosis: ✓ done"));
    ASSERT_TRUE(::OpenClipboard(nullptr));
    HANDLE data = ::GetClipboardData(CF_UNICODETEXT);
    ASSERT_NE(data, nullptr);
    EXPECT_STREQ(static_cast<const wchar_t*>(::GlobalLock(data)), L"Diagnosis: ✓ done");
    ::GlobalUnlock(data);
    ::CloseClipboard();

    // A node in no window: nothing happens.
    auto loose = Kit::Text(L"Loose", 13, 400, Key::Text, false);
    PumpUntil(Kit::CopyText(*loose, L"never"));
    ASSERT_TRUE(::OpenClipboard(nullptr));
    EXPECT_STREQ(static_cast<const wchar_t*>(::GlobalLock(::GetClipboardData(CF_UNICODETEXT))), L"Diagnosis: ✓ done");
    ::GlobalUnlock(::GetClipboardData(CF_UNICODETEXT));
    ::CloseClipboard();
}

TEST_F(KitWindows, CopyTextLeavesTheClipboardClosedWhenItFails) {
    auto text = Kit::Text(L"Report", 13, 400, Key::Text, false);
    auto* t = text.get();
    Open(Kit::V(0, std::move(text)));
    Kit::ClipboardMemoryHook = [](size_t) -> HGLOBAL {
        ::SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    };
    EXPECT_THROW(PumpUntil(Kit::CopyText(*t, L"no memory for this")), std::runtime_error);
    EXPECT_EQ(::GetOpenClipboardWindow(), nullptr) << "the clipboard was left open";
    Kit::ClipboardMemoryHook = nullptr;
    PumpUntil(Kit::CopyText(*t, L"after the failure"));
    ASSERT_TRUE(::OpenClipboard(nullptr));
    EXPECT_STREQ(static_cast<const wchar_t*>(::GlobalLock(::GetClipboardData(CF_UNICODETEXT))), L"after the failure");
    ::GlobalUnlock(::GetClipboardData(CF_UNICODETEXT));
    ::CloseClipboard();
}

TEST_F(KitWindows, ScrollHostScrollsContentWithItsWindows) {
    auto content = Kit::V(8);
    ButtonNode* lastButton = nullptr;
    for (int i = 0; i < 20; ++i) lastButton = content->Add(Kit::Btn(L"Row", L"", BtnClass::Default, nullptr, 30));
    auto scroll = std::make_unique<ScrollNode>(std::move(content));
    scroll->height = 200;
    auto* sc = scroll.get();
    Open(Kit::V(0, std::move(scroll)));
    Surface* inner = sc->Inner();
    ASSERT_NE(inner, nullptr);
    EXPECT_GT(inner->ContentSize().h, 600);
    EXPECT_NE(::GetWindowLongW(inner->Hwnd(), GWL_STYLE) & WS_VSCROLL, 0);
    const RECT before = ChildRect(lastButton->Hwnd());
    inner->ScrollTo(100);
    EXPECT_EQ(inner->ScrollPx(), 100);
    EXPECT_EQ(ChildRect(lastButton->Hwnd()).top, before.top - 100);
    inner->ScrollTo(1 << 20);  // clamped to the end
    RECT viewport{};
    ::GetClientRect(inner->Hwnd(), &viewport);
    EXPECT_EQ(inner->ScrollPx(), static_cast<int>(std::ceil(inner->ContentSize().h)) - viewport.bottom);
    // Focus on a hidden row brings it into view.
    inner->ScrollTo(0);
    ::SetFocus(lastButton->Hwnd());
    EXPECT_GT(inner->ScrollPx(), 0);
}

TEST_F(KitWindows, VirtualListKeepsSelectionAndTicksRowsFromTheModel) {
    std::vector<bool> ticked(5000, false);
    auto list = std::make_unique<VirtualListNode>();
    auto* l = list.get();
    l->checkColumn = 34;
    l->height = 360;
    l->rowText = [](int row) { return L"Program " + std::to_wstring(row); };
    l->onToggleCheck = [&](int row) { ticked[static_cast<size_t>(row)] = !ticked[static_cast<size_t>(row)]; };
    int selectionChanges = 0;
    l->onSelectionChanged = [&] { ++selectionChanges; };
    l->SetCount(5000);
    Open(Kit::V(0, std::move(list)), 480, 400);
    ASSERT_NE(l->Hwnd(), nullptr);
    EXPECT_EQ(ListView_GetItemCount(l->Hwnd()), 5000);
    l->SetSelection({2, 3, 4}, 4);
    EXPECT_EQ(l->Selected(), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(l->Focused(), 4);
    EXPECT_GT(selectionChanges, 0);
    ::SetFocus(l->Hwnd());
    ::SendMessageW(l->Hwnd(), WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_TRUE(ticked[2] && ticked[3] && ticked[4] && !ticked[1]);
    l->SetCount(4000);  // the model shrank: selection stays
    EXPECT_EQ(l->Selected(), (std::vector<int>{2, 3, 4}));
    // A click in the tick column ticks that row without selecting it.
    l->EnsureVisible(7);
    RECT row{};
    ListView_GetItemRect(l->Hwnd(), 7, &row, LVIR_BOUNDS);
    const int y = (row.top + row.bottom) / 2;
    ::SendMessageW(l->Hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, y));
    ::SendMessageW(l->Hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(10, y));
    EXPECT_TRUE(ticked[7]);
    EXPECT_EQ(l->Selected(), (std::vector<int>{2, 3, 4}));
    // Type-ahead finds rows by their text.
    LVFINDINFOW find{};
    find.flags = LVFI_STRING | LVFI_PARTIAL;
    find.psz = L"Program 3999";
    EXPECT_EQ(ListView_FindItem(l->Hwnd(), -1, &find), 3999);
}

TEST_F(KitWindows, PaintedNodesTakeHoverClicksAndTooltips) {
    int clicks = 0;
    auto tile = std::make_unique<BoxNode>();
    tile->width = 120;
    tile->height = 40;
    tile->ha = Align::Start;
    tile->fill = Ink::K(Key::Surface);
    tile->hoverFill = Ink::K(Key::SurfaceHover);
    tile->onClick = [&] { ++clicks; };
    tile->tooltip = L"Open";
    auto* t = tile.get();
    auto icon = Kit::Btn(nullptr, L"M1,1H23V23H1Z", BtnClass::Default, nullptr, 30);
    icon->tooltip = L"Delete";
    auto* i = icon.get();
    auto window = Open(Kit::V(10, std::move(tile), std::move(icon)));
    Surface& s = window->Content();
    const RECT r = s.ToClient(t->Bounds());
    const LPARAM inside = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    const LPARAM outside = MAKELPARAM(r.right + 50, r.top + 5);
    ::SendMessageW(s.Hwnd(), WM_MOUSEMOVE, 0, inside);
    EXPECT_TRUE(t->hover);
    EXPECT_EQ(t->Fill(), Ink::K(Key::SurfaceHover));
    ::SendMessageW(s.Hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, inside);
    EXPECT_TRUE(t->pressed);
    ::SendMessageW(s.Hwnd(), WM_LBUTTONUP, 0, inside);
    EXPECT_EQ(clicks, 1);
    // Pressed on the box, released elsewhere: no click.
    ::SendMessageW(s.Hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, inside);
    ::SendMessageW(s.Hwnd(), WM_LBUTTONUP, 0, outside);
    EXPECT_EQ(clicks, 1);
    ::SendMessageW(s.Hwnd(), WM_MOUSEMOVE, 0, outside);
    EXPECT_FALSE(t->hover);

    // One tooltip per surface: a rectangle for the painted box, the window for the button,
    // whose window text is its accessible name.
    std::vector<std::wstring> tips;
    for (const Fixture::TooltipTool& tool : Fixture::TooltipToolsOf(s.Hwnd())) tips.push_back(tool.text);
    std::sort(tips.begin(), tips.end());
    EXPECT_EQ(tips, (std::vector<std::wstring>{L"Delete", L"Open"}));
    wchar_t name[32];
    ::GetWindowTextW(i->Hwnd(), name, 32);
    EXPECT_STREQ(name, L"Delete");
}

TEST_F(KitWindows, TooltipsShowForPaintedNodesAndButtonsFromRelayedPointerMessages) {
    auto tile = std::make_unique<BoxNode>();
    tile->width = 160;
    tile->height = 60;
    tile->ha = Align::Start;
    tile->fill = Ink::K(Key::Surface);
    tile->tooltip = L"Painted tip";
    auto* t = tile.get();
    auto icon = Kit::Btn(nullptr, L"M1,1H23V23H1Z", BtnClass::Default, nullptr, 40);
    icon->tooltip = L"Button tip";
    icon->ha = Align::Start;
    auto* b = icon.get();
    auto window = Open(Kit::V(20, std::move(tile), std::move(icon)));
    Surface& s = window->Content();
    HWND tip = nullptr;
    for (HWND w = ::FindWindowExW(nullptr, nullptr, TOOLTIPS_CLASSW, nullptr); w && !tip;
         w = ::FindWindowExW(nullptr, w, TOOLTIPS_CLASSW, nullptr)) {
        TTTOOLINFOW info{};
        info.cbSize = sizeof(info);
        if (::SendMessageW(w, TTM_ENUMTOOLSW, 0, reinterpret_cast<LPARAM>(&info)) && info.hwnd == s.Hwnd()) tip = w;
    }
    ASSERT_NE(tip, nullptr);
    ::SendMessageW(tip, TTM_SETDELAYTIME, TTDT_INITIAL, 10);
    auto shows = [&](HWND over, POINT client, const wchar_t* text) {
        POINT screen = client;
        ::ClientToScreen(over, &screen);
        ::SetCursorPos(screen.x, screen.y);
        ::SendMessageW(over, WM_MOUSEMOVE, 0, MAKELPARAM(client.x, client.y));
        const bool shown = PumpUntil([&] { return ::IsWindowVisible(tip) != FALSE; });
        wchar_t seen[64] = {};
        TTTOOLINFOW info{};
        info.cbSize = sizeof(info);
        info.lpszText = seen;
        ::SendMessageW(tip, TTM_GETCURRENTTOOLW, 0, reinterpret_cast<LPARAM>(&info));
        ::SendMessageW(tip, TTM_POP, 0, 0);
        return shown && std::wstring(seen) == text;
    };
    const RECT tileRect = s.ToClient(t->Bounds());
    EXPECT_TRUE(shows(s.Hwnd(), {(tileRect.left + tileRect.right) / 2, (tileRect.top + tileRect.bottom) / 2}, L"Painted tip"));
    EXPECT_TRUE(shows(b->Hwnd(), {10, 10}, L"Button tip"));
    // Neither window is subclassed for it: their procedures are the program's own.
    EXPECT_EQ(::GetPropW(s.Hwnd(), L"CC32SubclassInfo"), nullptr);
    EXPECT_EQ(::GetPropW(b->Hwnd(), L"CC32SubclassInfo"), nullptr);
}

TEST_F(KitWindows, DpiChangeRescalesTheTreeAndItsWindows) {
    auto button = Kit::Btn(L"Scan", L"", BtnClass::Default, nullptr, 34);
    button->ha = Align::Start;
    button->margin = Thick(10);
    auto* b = button.get();
    auto edit = std::make_unique<EditNode>(L"Path");
    auto* e = edit.get();
    auto window = Open(Kit::V(0, std::move(button), std::move(edit)));
    const float before = window->Scale();
    RECT suggested{};
    ::GetWindowRect(window->Hwnd(), &suggested);
    suggested.right = suggested.left + (suggested.right - suggested.left) * 3 / 2;
    suggested.bottom = suggested.top + (suggested.bottom - suggested.top) * 3 / 2;
    const UINT dpi = static_cast<UINT>(std::lround(before * 96 * 1.5f));
    ::SendMessageW(window->Hwnd(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    EXPECT_TRUE(PumpUntil([&] { return window->Content().Scale() == before * 1.5f; }));
    EXPECT_FLOAT_EQ(window->Scale(), before * 1.5f);
    EXPECT_FLOAT_EQ(window->Content().Scale(), before * 1.5f);
    const RECT r = ChildRect(b->Hwnd());
    EXPECT_EQ(r.left, std::lround(10 * before * 1.5f));
    EXPECT_EQ(r.bottom - r.top, std::lround(34 * before * 1.5f));
    EXPECT_EQ(reinterpret_cast<HFONT>(::SendMessageW(e->Hwnd(), WM_GETFONT, 0, 0)), Fonts::Get(e->style, before * 1.5f));
}

TEST_F(KitWindows, ThemeSwitchRecoloursNativeControlsWithoutRebuilding) {
    auto list = std::make_unique<VirtualListNode>();
    list->SetCount(10);
    auto* l = list.get();
    auto edit = std::make_unique<EditNode>(L"Search");
    auto* e = edit.get();
    auto window = Open(Kit::V(6, std::move(edit), std::move(list)));
    Node* root = window->Content().Root();
    HWND listWindow = l->Hwnd();
    EXPECT_EQ(ListView_GetBkColor(listWindow), ToColorRef(DarkPalette.Surface));
    AppTheme::SetDark(false);
    EXPECT_EQ(window->Content().Root(), root);
    EXPECT_EQ(l->Hwnd(), listWindow);
    EXPECT_EQ(ListView_GetBkColor(listWindow), ToColorRef(LightPalette.Surface));
    Core::WindowDc dc(e->Hwnd());
    EXPECT_EQ(reinterpret_cast<HBRUSH>(::SendMessageW(window->Content().Hwnd(), WM_CTLCOLOREDIT,
                                                      reinterpret_cast<WPARAM>(dc.get()), reinterpret_cast<LPARAM>(e->Hwnd()))),
              AppTheme::Brush(Key::Input));
    EXPECT_EQ(::GetTextColor(dc.get()), ToColorRef(LightPalette.Text));
}

// Counts WM_THEMECHANGED per window: SetWindowTheme sends it to the window it styles.
std::map<HWND, int>* themeChanges = nullptr;
HHOOK themeHook = nullptr;
LRESULT CALLBACK CountThemeChanges(int code, WPARAM wParam, LPARAM lParam) {
    const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && call->message == WM_THEMECHANGED && themeChanges) ++(*themeChanges)[call->hwnd];
    return ::CallNextHookEx(themeHook, code, wParam, lParam);
}

TEST_F(KitWindows, ScrollHostsLogBoxesAndListsTakeTheThemesScrollBars) {
    auto scroll = std::make_unique<ScrollNode>(Kit::V(0, Kit::Text(L"Long content", 13, 400, Key::Text, false)));
    scroll->height = 80;
    auto* sc = scroll.get();
    auto log = std::make_unique<LogBoxNode>();
    auto* lg = log.get();
    auto list = std::make_unique<VirtualListNode>();
    list->SetCount(50);
    auto* l = list.get();
    Open(Kit::V(6, std::move(scroll), std::move(log), std::move(list)));
    std::map<HWND, int> changes;
    themeChanges = &changes;
    themeHook = ::SetWindowsHookExW(WH_CALLWNDPROC, CountThemeChanges, nullptr, ::GetCurrentThreadId());
    AppTheme::SetDark(false);
    AppTheme::SetDark(true);
    ::UnhookWindowsHookEx(themeHook);
    themeChanges = nullptr;
    for (HWND w : {sc->Inner()->Hwnd(), lg->Hwnd(), l->Hwnd()}) EXPECT_GE(changes[w], 2) << w;
}

TEST_F(KitWindows, PopupMenuRunsThePickedItem) {
    auto window = Open(Kit::V(0));
    int ran = -1;
    PopupMenu menu;
    menu.Add(L"Open", [&] { ran = 0; });
    menu.AddSeparator();
    menu.Add(L"Delete", [&] { ran = 2; }, L"", true);
    PopupMenu::PickHook = [](const PopupMenu& m) { return 2; };
    EXPECT_EQ(menu.Show(window->Hwnd(), {10, 10}), 2);
    EXPECT_EQ(ran, 2);
    PopupMenu::PickHook = [](const PopupMenu&) { return 1; };  // a separator does nothing
    EXPECT_EQ(menu.Show(window->Hwnd(), {10, 10}), -1);
    PopupMenu::PickHook = nullptr;
    // The real menu, dismissed from inside its own loop.
    const auto timer = Dispatcher::StartTimer(200, [] { ::EndMenu(); });
    EXPECT_EQ(menu.Show(window->Hwnd(), {10, 10}), -1);
    Dispatcher::StopTimer(timer);
    EXPECT_EQ(ran, 2);
}

}  // namespace
}  // namespace Vantorel::Ui
