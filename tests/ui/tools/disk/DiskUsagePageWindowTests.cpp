// The Disk usage page in a window of its own, on a tree generated in the test prefix: a scan
// from the path box and from the system's folder picker, navigation by keys, clicks and the
// list in sync, both chart modes and the detail levels, full screen and the keys of the path
// box, the context menus of the list and the charts, a rescan under a hovered and selected
// node, a page that goes away while it scans, deletions, a storage area's action through the
// recorder, a real program's folder through the real uninstall wizard, and screenshots.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "app/AppState.h"
#include "app/L.h"
#include "core/base/AppLog.h"
#include "core/base/Handles.h"
#include "core/base/PathUtil.h"
#include "core/base/Win32Names.h"
#include "core/base/WinError.h"
#include "core/base/Settings.h"
#include "core/processes/Processes.h"
#include "core/support/Text.h"
#include "core/uninstall/ProgramEntry.h"
#include "support/Fixtures.h"
#include "support/HeldExplorer.h"
#include "support/HeldWorkers.h"
#include "support/HostLink.h"
#include "support/Watchdog.h"
#include "ui/NodeSearch.h"
#include "ui/Screenshot.h"
#include "ui/controls/AccessibleProbe.h"
#include "ui/controls/ButtonNode.h"
#include "ui/controls/CheckNode.h"
#include "ui/controls/ComboNode.h"
#include "ui/controls/EditNode.h"
#include "ui/controls/PopupMenu.h"
#include "ui/graphics/AppTheme.h"
#include "ui/kit/Kit.h"
#include "ui/kit/KitFixture.h"
#include "ui/layout/Visuals.h"
#include "ui/pages/PageHostWindow.h"
#include "ui/pages/wizard/UninstallWizard.h"
#include "ui/runtime/Dispatcher.h"
#include "ui/tools/disk/DiskUsageModel.h"
#include "ui/tools/disk/DiskUsagePage.h"
#include "ui/tools/disk/SunburstView.h"
#include "ui/tools/disk/TreemapView.h"
#include "ui/windows/KeyRouter.h"
#include "ui/windows/MessageLoop.h"

namespace Vantorel::Ui {
namespace {

using namespace std::chrono_literals;
using Core::DiskNode;
using Fixture::ById;
using Fixture::PumpFor;
using Fixture::PumpPending;
using Fixture::PumpUntil;

// Four top folders of falling size with sub-folders and files, a small file and an empty one.
void WriteTree(const Fixture::TempFolder& folder) {
    const wchar_t* tops[] = {L"Videos", L"Games", L"Photos", L"Music"};
    for (int t = 0; t < 4; ++t) {
        for (int s = 0; s < 3; ++s) {
            const std::wstring sub = std::wstring(tops[t]) + L"\\part " + std::to_wstring(s);
            for (int f = 0; f < 3; ++f)
                folder.Write(sub + L"\\file " + std::to_wstring(f) + L".bin",
                             std::string(static_cast<size_t>((4 - t) * (3 - s) * (3 - f)) * 4000, 'v'));
        }
    }
    folder.Write(L"small.txt", "tiny");
    folder.Write(L"empty.txt", "");
}

const DiskNode* Child(const DiskNode& folder, std::wstring_view name) {
    for (const DiskNode* c : folder.Children())
        if (c->Name() == name) return c;
    return nullptr;
}

bool InTree(const DiskNode* root, const DiskNode* node) {
    if (!node) return true;
    for (const DiskNode* n = node; n; n = n->Parent())
        if (n == root) {
            // Reached from below; and the parent still lists it (it was not detached or replaced).
            for (const DiskNode* m = node; m != root; m = m->Parent()) {
                bool listed = false;
                for (const DiskNode* c : m->Parent()->Children()) listed |= c == m;
                if (!listed) return false;
            }
            return true;
        }
    return false;
}

// What a menu offers, as "text" or "text (off)"; "-" for a separator.
std::vector<std::wstring> MenuLines(const PopupMenu& menu) {
    std::vector<std::wstring> lines;
    for (const auto& item : menu.Items()) lines.push_back(item.separator ? L"-" : item.text + (item.enabled ? L"" : L" (off)"));
    return lines;
}
// The index of the item whose text starts with `text`, or -1.
int ItemIndex(const PopupMenu& menu, std::wstring_view text) {
    for (size_t i = 0; i < menu.Items().size(); ++i)
        if (!menu.Items()[i].separator && menu.Items()[i].text.starts_with(text)) return static_cast<int>(i);
    return -1;
}

// Shift+F10 as the keyboard gives it to the focused window: the system turns it into
// WM_CONTEXTMENU at no point (-1, -1), as it does the menu key (which Wine's default window
// procedure leaves alone, so the tests press Shift+F10).
void ShiftF10(HWND window) {
    BYTE keys[256]{};
    ::GetKeyboardState(keys);
    const BYTE shift = keys[VK_SHIFT];
    keys[VK_SHIFT] = 0x80;
    ::SetKeyboardState(keys);
    ::SendMessageW(window, WM_SYSKEYDOWN, VK_F10, 1);
    keys[VK_SHIFT] = shift;
    ::SetKeyboardState(keys);
}

std::wstring WindowText(HWND window) {
    std::wstring text(static_cast<size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<size_t>(::GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// Answers the system's folder picker from inside its loop as a user would: `folder` typed
// into its name box and Open, or Cancel for an empty `folder`. `title` gets the dialog's title.
void AnswerPicker(std::wstring folder, HWND owner, std::wstring& title) {
    (void)Dispatcher::StartTimer(300, [folder = std::move(folder), owner, &title] {
        HWND dialog = ::GetActiveWindow();
        if (!dialog || dialog == owner) {  // not open yet
            AnswerPicker(folder, owner, title);
            return;
        }
        title = WindowText(dialog);
        if (folder.empty()) {
            ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
            return;
        }
        ::SetDlgItemTextW(dialog, 1152, folder.c_str());  // the name box
        ::PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    });
}

std::wstring ClipboardText(HWND owner) {
    std::wstring text;
    if (!::OpenClipboard(owner)) return text;
    if (HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* chars = static_cast<const wchar_t*>(::GlobalLock(data))) text = chars;
        ::GlobalUnlock(data);
    }
    ::CloseClipboard();
    return text;
}

class DiskUsagePageWindow : public Fixture::KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        WriteTree(folder_);
        Kit::AnswerHook = [this](const Kit::AskSpec& request) -> std::optional<int> {
            asked_.push_back(request.title);
            messages_.push_back(request.message);
            // What the Recycle Bin did not take stays unless a test says yes.
            return request.title == L"Delete permanently?" ? permanentAnswer_ : 0;
        };
    }
    void TearDown() override {
        Kit::AnswerHook = nullptr;
        UninstallWizard::OpenedHook = nullptr;
        if (page_) page_->Detach();
        if (host_) host_->Destroy();
        host_.reset();
        page_.reset();
        L::Vi = false;
        KitFixture::TearDown();
    }

    DiskUsagePage& Open(float width = 1100, float height = 720) {
        host_ = Fixture::PageHostWindow::Make(width, height);
        page_ = DiskUsagePage::Make(*host_, {});
        host_->Host(page_);
        host_->Show();
        ::SetWindowPos(host_->Hwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE);
        ::SetCursorPos(::GetSystemMetrics(SM_CXSCREEN) - 1, ::GetSystemMetrics(SM_CYSCREEN) - 1);
        PumpPending();
        return *page_;
    }
    Node* Root() const { return page_->View().get(); }
    std::wstring TextOf(std::wstring_view id) const { return ById<TextNode>(Root(), id).Text(); }

    void Scan(const std::wstring& text) {
        ById<EditNode>(Root(), L"disk.path").SetText(text);
        ById<ButtonNode>(Root(), L"disk.scan").Click();
        ASSERT_TRUE(PumpUntil([&] { return !page_->Busy() && page_->Root(); }));
        PumpPending();
    }
    bool Key(UINT vk, bool shift = false) { return page_->Key(KeyPress{.vk = vk, .shift = shift}); }
    // Opens the page on the scanned test tree with its Videos folder on screen.
    const DiskNode* OpenOnVideos() {
        Open();
        Scan(folder_.Path());
        const DiskNode* videos = Child(*page_->Root(), L"Videos");
        page_->Show(videos, nullptr);
        PumpPending();
        return videos;
    }

    [[nodiscard]] float Scale() const { return static_cast<float>(::GetDpiForSystem()) / 96.0f; }
    [[nodiscard]] LPARAM At(PointF p) const {
        return MAKELPARAM(static_cast<int>(std::lround(p.x * Scale())), static_cast<int>(std::lround(p.y * Scale())));
    }
    // The pointer on the treemap's tile of `node`, as a user's hover is: there on the screen,
    // and the move Windows sends for it (a move that reaches a window the pointer is not over
    // ends its hover at once).
    void HoverTile(const DiskNode* node) {
        HWND chart = page_->Treemap().Hwnd();
        const LPARAM at = At(TileOf(node));
        POINT screen{static_cast<short>(LOWORD(at)), static_cast<short>(HIWORD(at))};
        ::ClientToScreen(chart, &screen);
        ::SetCursorPos(screen.x, screen.y);
        ::SendMessageW(chart, WM_MOUSEMOVE, 0, at);
        PumpPending();
    }
    // A point inside the treemap's tile of `node`.
    PointF TileOf(const DiskNode* node) {
        for (const auto& item : page_->Treemap().Geometry().Items)
            if (item.Node == node) return {item.Rect.x + item.Rect.w * 0.75f, item.Rect.y + item.Rect.h * 0.75f};
        ADD_FAILURE() << "no tile";
        return {};
    }
    // A point of `chart` where it draws `node`.
    PointF PointOn(DiskChartView& chart, const DiskNode* node) {
        const SizeF size = chart.LastSize();
        for (float y = 2; y < size.h; y += 3)
            for (float x = 2; x < size.w; x += 3)
                if (chart.NodeAt({x, y}) == node) return {x, y};
        ADD_FAILURE() << "not drawn";
        return {};
    }
    // A right click as the mouse gives it: the press, then the release that asks for the menu.
    void RightClick(DiskChartView& chart, PointF at) {
        ::SendMessageW(chart.Hwnd(), WM_RBUTTONDOWN, MK_RBUTTON, At(at));
        ::SendMessageW(chart.Hwnd(), WM_RBUTTONUP, 0, At(at));
    }
    // Menus are answered by the text of the item to pick; what each offered is kept.
    void AnswerMenusWith(const std::wstring* pick) {
        PopupMenu::PickHook = [this, pick](const PopupMenu& menu) {
            offered_.push_back(MenuLines(menu));
            return ItemIndex(menu, *pick);
        };
    }
    // Selects list row `row` as a click would (the list's own notification).
    void SelectRow(int row) {
        HWND list = page_->List().Hwnd();
        ListView_SetItemState(list, -1, 0, LVIS_SELECTED);
        ListView_SetItemState(list, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        PumpPending();
        EXPECT_TRUE(PumpUntil([&] { return !page_->LookingUpRule(); })) << "the row's rule was looked up";
    }

    Fixture::TempFolder folder_;
    std::shared_ptr<Fixture::PageHostWindow> host_;
    std::shared_ptr<DiskUsagePage> page_;
    std::vector<std::wstring> asked_, messages_;
    int permanentAnswer_ = 1;
    std::vector<std::vector<std::wstring>> offered_;
};

int64_t SizeOnDisk(const DiskNode& node) { return node.Size(); }


// A Recycle Bin for the test: the shell's operation moves the item into `bin`, or refuses as
// the shell does for an item another program holds open.
Core::Native::ShellDelete TestBin(const std::wstring& bin, bool refuse, std::vector<std::wstring>& asked) {
    Core::Native::ShellDelete shell;
    shell.Run = [bin, refuse, &asked](const std::wstring& path, const Core::Native::ShellDelete::Proceed& proceed) -> HRESULT {
        asked.push_back(path);
        if (refuse) return HRESULT_FROM_WIN32(ERROR_SHARING_VIOLATION);
        if (!proceed(true)) return E_ABORT;
        ::CreateDirectoryW(bin.c_str(), nullptr);
        const std::wstring target = bin + L"\\" + std::to_wstring(asked.size());
        return ::MoveFileExW(path.c_str(), target.c_str(), 0) ? S_OK : HRESULT_FROM_WIN32(::GetLastError());
    };
    return shell;
}

TEST_F(DiskUsagePageWindow, AScanFromThePathBoxShowsTheTreeTheLargestItemsAndTheSummary) {
    DiskUsagePage& page = Open();
    EXPECT_EQ(TextOf(L"disk.folderTitle"), L"No scan yet");
    EXPECT_EQ(TextOf(L"disk.detailTitle"), L"Nothing selected");
    Scan(L"  \"" + folder_.Path() + L"\\\"  ");
    const DiskNode* root = page.Root();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(page.Current(), root);
    EXPECT_EQ(page.Treemap().Root(), root);
    EXPECT_EQ(page.Sunburst().Root(), root);
    // Largest first; the empty file is left out.
    ASSERT_EQ(page.Items().size(), 5u);
    EXPECT_EQ(page.Items()[0]->Name(), L"Videos");
    EXPECT_EQ(page.Items()[4]->Name(), L"small.txt");
    EXPECT_EQ(ListView_GetItemCount(page.List().Hwnd()), 5);
    const std::wstring status = ById<TextNode>(Root(), L"operation.status").Text();
    EXPECT_TRUE(status.starts_with(L"Scan finished.  " + root->FullPath() + L": ")) << Core::Text::ToUtf8(status);
    EXPECT_NE(status.find(L"38 files, 16 folders"), std::wstring::npos) << Core::Text::ToUtf8(status);

    // A relative path is refused with its dialog and scans nothing.
    ById<EditNode>(Root(), L"disk.path").SetText(L"Videos");
    ById<ButtonNode>(Root(), L"disk.scan").Click();
    ASSERT_TRUE(PumpUntil([&] { return !asked_.empty(); }));
    EXPECT_EQ(asked_.back(), L"Invalid path");
    EXPECT_EQ(page.Root(), root);
}

TEST_F(DiskUsagePageWindow, NavigationByClicksKeysAndTheListStaysInSync) {
    DiskUsagePage& page = Open();
    Scan(folder_.Path());
    const DiskNode* root = page.Root();
    const DiskNode* videos = Child(*root, L"Videos");
    const DiskNode* games = Child(*root, L"Games");
    HWND chart = page.Treemap().Hwnd();
    ASSERT_NE(chart, nullptr);

    // A click selects the tile's node; the list selects the row that holds it.
    const PointF inVideos = TileOf(videos->Children()[0]);
    ::SendMessageW(chart, WM_LBUTTONDOWN, MK_LBUTTON, At(inVideos));
    ::SendMessageW(chart, WM_LBUTTONUP, 0, At(inVideos));
    PumpPending();
    ASSERT_NE(page.Selected(), nullptr);
    EXPECT_TRUE(page.Selected() == videos || page.Selected()->IsUnder(*videos));
    EXPECT_EQ(page.List().Selected(), std::vector<int>{0});
    EXPECT_EQ(TextOf(L"disk.detailTitle"), Core::Text::Shown(std::wstring(page.Selected()->Name())));

    // The list's selection moves the charts' and the detail pane.
    SelectRow(1);
    EXPECT_EQ(page.Selected(), games);
    EXPECT_EQ(page.Treemap().Selected(), games);
    EXPECT_EQ(page.Sunburst().Selected(), games);
    EXPECT_NE(TextOf(L"disk.detailText").find(L"%"), std::wstring::npos);

    // Enter opens the selected folder; Backspace comes back with it selected.
    EXPECT_TRUE(Key(VK_RETURN));
    EXPECT_EQ(page.Current(), games);
    EXPECT_EQ(page.Treemap().Root(), games);
    EXPECT_EQ(page.Items().size(), 3u);
    EXPECT_EQ(TextOf(L"disk.folderTitle").substr(0, games->FullPath().size()), games->FullPath());
    EXPECT_TRUE(Key(VK_BACK));
    EXPECT_EQ(page.Current(), root);
    EXPECT_EQ(page.Selected(), games);
    EXPECT_EQ(page.List().Selected(), std::vector<int>{1});

    // A double click on a folder's tile opens it; the Up button goes back.
    PumpPending();
    const PointF inPhotos = TileOf(Child(*root, L"Photos")->Children()[0]);
    ::SendMessageW(chart, WM_LBUTTONDOWN, MK_LBUTTON, At(inPhotos));
    ::SendMessageW(chart, WM_LBUTTONUP, 0, At(inPhotos));
    ::SendMessageW(chart, WM_LBUTTONDBLCLK, MK_LBUTTON, At(inPhotos));
    ::SendMessageW(chart, WM_LBUTTONUP, 0, At(inPhotos));
    PumpPending();
    ASSERT_NE(page.Current(), root);
    EXPECT_TRUE(page.Current()->IsUnder(*root));
    ById<ButtonNode>(Root(), L"disk.home").Click();
    EXPECT_EQ(page.Current(), root);
    EXPECT_FALSE(ById<ButtonNode>(Root(), L"disk.up").IsEnabled());

    // A double click on a list row opens it too.
    SelectRow(0);
    ::SendMessageW(page.List().Hwnd(), WM_KEYDOWN, VK_RETURN, 0);
    PumpPending();
    EXPECT_EQ(page.Current(), videos);
    EXPECT_TRUE(ById<ButtonNode>(Root(), L"disk.up").IsEnabled());
}

TEST_F(DiskUsagePageWindow, ChartModesDetailLevelsAndFullScreen) {
    DiskUsagePage& page = Open();
    Scan(folder_.Path());
    EXPECT_TRUE(page.Treemap().IsVisible());
    EXPECT_FALSE(page.Sunburst().IsVisible());
    ById<ButtonNode>(Root(), L"disk.sunburstMode").Click();
    EXPECT_TRUE(page.Sunburst().IsVisible());
    EXPECT_FALSE(page.Treemap().IsVisible());
    ById<ButtonNode>(Root(), L"disk.treemapMode").Click();
    EXPECT_TRUE(page.Treemap().IsVisible());

    EXPECT_EQ(page.Treemap().DepthLimit(), 3);
    EXPECT_EQ(page.Sunburst().DepthLimit(), 4);
    for (const auto& [level, treemap, sunburst] : {std::tuple{2, 5, 6}, std::tuple{0, 2, 3}, std::tuple{1, 3, 4}}) {
        page.SetDetailLevel(level);
        EXPECT_EQ(page.Treemap().DepthLimit(), treemap);
        EXPECT_EQ(page.Sunburst().DepthLimit(), sunburst);
    }

    EXPECT_TRUE(Key(VK_F11));
    EXPECT_TRUE(page.Expanded());
    EXPECT_EQ(host_->focusModes, std::vector<bool>{true});
    EXPECT_FALSE(ById<Node>(Root(), L"disk.list").IsEffectivelyVisible());
    EXPECT_FALSE(ById<Node>(Root(), L"disk.path").IsEffectivelyVisible());
    EXPECT_TRUE(ById<Node>(Root(), L"disk.selectionText").IsEffectivelyVisible());
    EXPECT_EQ(ById<ButtonNode>(Root(), L"disk.fullScreen").tooltip, L"Exit full screen (Esc)");
    EXPECT_TRUE(PumpUntil([&] { return page.Treemap().Bounds().w > 900.0f; }));  // the chart takes the side column's room
    EXPECT_TRUE(Key(VK_ESCAPE));
    EXPECT_FALSE(page.Expanded());
    EXPECT_FALSE(Key(VK_ESCAPE));  // Esc leaves full screen only
    EXPECT_EQ(host_->focusModes, (std::vector<bool>{true, false}));
    EXPECT_TRUE(ById<Node>(Root(), L"disk.list").IsEffectivelyVisible());
    ById<ButtonNode>(Root(), L"disk.fullScreen").Click();
    EXPECT_TRUE(page.Expanded());
    page.Shown();  // coming back through navigation leaves it
    EXPECT_FALSE(page.Expanded());
}

// After a scan a screen reader finds the chart named, the blocks of the level it is on with
// all that the list shows of them, the view buttons saying which is pressed, and hears the
// selected block as the arrows move it, into a folder and across; asked where the focus is,
// the chart answers with that block.
TEST_F(DiskUsagePageWindow, AScreenReaderWalksTheChartAfterAScanAndHearsTheSelectedBlock) {
    DiskUsagePage& page = Open();
    Scan(folder_.Path());
    const DiskNode* root = page.Root();
    const DiskNode* videos = Child(*root, L"Videos");
    const DiskNode* games = Child(*root, L"Games");
    const auto spoken = [](const DiskNode* node) { return DiskUsageModel::SpokenLine(*node, node->ModifiedLocal()); };
    HWND chart = page.Treemap().Hwnd();
    ASSERT_NE(chart, nullptr);

    const std::vector<Fixture::SpokenWindow> tree = Fixture::WalkAccessibleTree(host_->Hwnd());
    const Fixture::SpokenWindow* treemap = Fixture::OfWindow(tree, chart);
    ASSERT_NE(treemap, nullptr);
    EXPECT_EQ(treemap->name, L"Treemap");
    EXPECT_EQ(treemap->role, ROLE_SYSTEM_CHART);
    EXPECT_EQ(treemap->value, Core::Text::Shown(std::wstring(root->Name())));
    // The top level: the folders and files the chart draws, each read as its row reads.
    ASSERT_EQ(treemap->children.size(), 5u);
    EXPECT_EQ(treemap->children[0].name, spoken(videos));
    EXPECT_EQ(treemap->children[0].role, ROLE_SYSTEM_LISTITEM);
    EXPECT_NE(treemap->children[0].name.find(L"% of "), std::wstring::npos);
    EXPECT_NE(treemap->children[0].name.find(L" files"), std::wstring::npos);
    const Fixture::SpokenWindow* list = Fixture::OfWindow(tree, page.List().Hwnd());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->name, L"Largest items");
    ASSERT_FALSE(list->children.empty());
    EXPECT_EQ(list->children[0].name, spoken(videos)) << "a row speaks what it shows, not its name alone";
    const Fixture::SpokenWindow* treemapButton = Fixture::Named(tree, L"Treemap view");
    const Fixture::SpokenWindow* sunburstButton = Fixture::Named(tree, L"Sunburst view");
    ASSERT_NE(treemapButton, nullptr);
    ASSERT_NE(sunburstButton, nullptr);
    EXPECT_NE(treemapButton->state & STATE_SYSTEM_PRESSED, 0);
    EXPECT_EQ(sunburstButton->state & STATE_SYSTEM_PRESSED, 0);
    const Fixture::SpokenWindow* detail = Fixture::Named(tree, L"Detail");
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->role, ROLE_SYSTEM_COMBOBOX);
    EXPECT_EQ(detail->value, L"Detail: medium");

    // The arrows move the selection; each block is heard as it is reached.
    Fixture::WinEventLog events;
    ASSERT_TRUE(events.Hooked());
    ::SetFocus(chart);
    PumpPending();  // the chart itself heard as it takes the focus
    events.Clear();
    const auto heardFocus = [&] { return !events.Heard(EVENT_OBJECT_FOCUS).empty(); };
    ::SendMessageW(chart, WM_KEYDOWN, VK_RIGHT, 0);
    ASSERT_TRUE(PumpUntil(heardFocus));
    PumpPending();  // and whatever the same step still had queued
    ASSERT_EQ(page.Selected(), videos);
    EXPECT_EQ(events.Heard(EVENT_OBJECT_FOCUS), std::vector<std::wstring>{spoken(videos)});
    events.Clear();
    ::SendMessageW(chart, WM_KEYDOWN, VK_RIGHT, 0);
    ASSERT_TRUE(PumpUntil([&] { return heardFocus() && !events.Heard(EVENT_OBJECT_SELECTION).empty(); }));
    PumpPending();
    ASSERT_EQ(page.Selected(), games);
    EXPECT_EQ(events.Heard(EVENT_OBJECT_FOCUS), std::vector<std::wstring>{spoken(games)});
    EXPECT_EQ(events.Heard(EVENT_OBJECT_SELECTION), std::vector<std::wstring>{spoken(games)});
    events.Clear();
    ::SendMessageW(chart, WM_KEYDOWN, VK_DOWN, 0);
    ASSERT_TRUE(PumpUntil([&] { return heardFocus() && events.Saw(EVENT_OBJECT_REORDER, chart); }));
    PumpPending();
    const DiskNode* inside = page.Selected();
    ASSERT_NE(inside, nullptr);
    ASSERT_EQ(inside->Parent(), games);
    EXPECT_TRUE(events.Saw(EVENT_OBJECT_REORDER, chart)) << "another level: other blocks";
    EXPECT_EQ(events.Heard(EVENT_OBJECT_FOCUS), std::vector<std::wstring>{spoken(inside)});
    EXPECT_NE(spoken(inside).find(L"% of Games"), std::wstring::npos);
    const Fixture::SpokenWindow now = Fixture::Speak(chart);
    EXPECT_EQ(now.children.size(), games->Children().size());
    const Fixture::SpokenChild* selected = now.Child(spoken(inside));
    ASSERT_NE(selected, nullptr);
    EXPECT_NE(selected->state & STATE_SYSTEM_SELECTED, 0);
    EXPECT_NE(selected->state & STATE_SYSTEM_FOCUSED, 0);
    EXPECT_EQ(now.focus, selected->id) << "the focus question answers with the block";

    // The other view says it is pressed now, and shows the same selected block.
    ById<ButtonNode>(Root(), L"disk.sunburstMode").Click();
    PumpPending();  // the layout that shows the other chart
    EXPECT_NE(Fixture::Speak(ById<ButtonNode>(Root(), L"disk.sunburstMode").Hwnd()).state & STATE_SYSTEM_PRESSED, 0);
    EXPECT_EQ(Fixture::Speak(ById<ButtonNode>(Root(), L"disk.treemapMode").Hwnd()).state & STATE_SYSTEM_PRESSED, 0);
    const Fixture::SpokenWindow sunburst = Fixture::Speak(page.Sunburst().Hwnd());
    EXPECT_EQ(sunburst.name, L"Sunburst");
    const Fixture::SpokenChild* same = sunburst.Child(spoken(inside));
    ASSERT_NE(same, nullptr);
    EXPECT_NE(same->state & STATE_SYSTEM_SELECTED, 0);
}

TEST_F(DiskUsagePageWindow, ARescanUnderAHoveredAndSelectedNodeLeavesNoPointerToARemovedNode) {
    const DiskNode* videos = OpenOnVideos();
    DiskUsagePage& page = *page_;
    const DiskNode* root = page.Root();
    const DiskNode* part0 = Child(*videos, L"part 0");
    const DiskNode* part2 = Child(*videos, L"part 2");
    const DiskNode* doomed = Child(*part2, L"file 0.bin");
    ASSERT_NE(doomed, nullptr);
    page.Select(doomed, true);
    HoverTile(doomed);
    ASSERT_EQ(page.Treemap().Hovered(), doomed);
    EXPECT_NE(TextOf(L"disk.hover"), L"");

    // part 2 loses the selected file on disk; part 0 (still there) is selected again by path.
    ASSERT_TRUE(::DeleteFileW((folder_.Path() + L"\\Videos\\part 2\\file 0.bin").c_str()));
    Fixture::PumpUntil(page.RescanAsync(videos));
    EXPECT_EQ(page.Root(), root);
    ASSERT_NE(page.Current(), nullptr);
    EXPECT_EQ(page.Current()->FullPath(), videos->FullPath());
    EXPECT_TRUE(InTree(page.Root(), page.Current()));
    EXPECT_EQ(page.Selected(), nullptr);  // the file is gone
    EXPECT_EQ(page.Treemap().Hovered(), nullptr);
    EXPECT_EQ(page.Treemap().Selected(), nullptr);
    EXPECT_EQ(TextOf(L"disk.hover"), L"");
    for (const DiskNode* item : page.Items()) EXPECT_TRUE(InTree(page.Root(), item));
    EXPECT_EQ(Child(*Child(*page.Current(), L"part 2"), L"file 0.bin"), nullptr);
    EXPECT_TRUE(ById<TextNode>(Root(), L"operation.status").Text().starts_with(L"Folder rescanned."));

    // A selection that survives the rescan is the new tree's node of the same path.
    const std::wstring part0Path = part0->FullPath();
    page.Select(Child(*page.Current(), L"part 0"), true);
    Fixture::PumpUntil(page.RescanAsync(page.Current()));
    ASSERT_NE(page.Selected(), nullptr);
    EXPECT_EQ(page.Selected()->FullPath(), part0Path);
    EXPECT_TRUE(InTree(page.Root(), page.Selected()));
    EXPECT_EQ(page.List().Selected(), std::vector<int>{0});
}

TEST_F(DiskUsagePageWindow, APageDetachedWhileItScansStopsAndIsNotTouchedAfterwards) {
    // Enough folders that the scan is still running when the page goes.
    for (int i = 0; i < 300; ++i) folder_.Write(L"Many\\f" + std::to_wstring(i) + L"\\a\\b.bin", "data");
    DiskUsagePage& page = Open();
    ById<EditNode>(Root(), L"disk.path").SetText(folder_.Path());
    ById<ButtonNode>(Root(), L"disk.scan").Click();
    ASSERT_TRUE(page.Busy());
    const std::wstring statusWhileScanning = ById<TextNode>(Root(), L"operation.status").Text();
    page.Detach();  // a language switch or the window closing
    ASSERT_TRUE(PumpUntil([&] { return !page.Busy(); }));
    PumpFor(300ms);  // time for a progress tick of the scan that went, which must not come
    EXPECT_EQ(page.Root(), nullptr);
    EXPECT_EQ(ById<TextNode>(Root(), L"operation.status").Text().substr(0, 11), statusWhileScanning.substr(0, 11));
    EXPECT_TRUE(asked_.empty());
}

TEST_F(DiskUsagePageWindow, ShiftDeleteRemovesTheListsRowsPermanentlyAndPatchesTheTreeUnderAHoveredNode) {
    const DiskNode* videos = OpenOnVideos();
    DiskUsagePage& page = *page_;
    const DiskNode* root = page.Root();
    const int64_t rootBefore = root->Size(), videosBefore = videos->Size();
    const DiskNode* part0 = Child(*videos, L"part 0");
    const DiskNode* part1 = Child(*videos, L"part 1");
    const int64_t gone = part0->Size() + part1->Size();
    const DiskNode* deep = Child(*part0, L"file 0.bin");
    // A block below a deleted row is hovered and then selected; both rows end up selected.
    HoverTile(deep);
    ASSERT_EQ(page.Treemap().Hovered(), deep);
    HWND list = page.List().Hwnd();
    ListView_SetItemState(list, -1, 0, LVIS_SELECTED);
    ListView_SetItemState(list, 0, LVIS_SELECTED, LVIS_SELECTED);
    ListView_SetItemState(list, 1, LVIS_SELECTED, LVIS_SELECTED);
    PumpPending();
    ASSERT_EQ(page.List().Selected(), (std::vector<int>{0, 1}));

    EXPECT_TRUE(Key(VK_DELETE, true));
    ASSERT_TRUE(PumpUntil([&] { return !asked_.empty() && !page.Busy(); }));
    PumpPending();
    ASSERT_EQ(asked_.front(), L"Delete permanently");
    EXPECT_TRUE(messages_.front().starts_with(L"Delete 2 items (")) << Core::Text::ToUtf8(messages_.front());
    EXPECT_NE(messages_.front().find(folder_.Path() + L"\\Videos\\part 0   "), std::wstring::npos);
    EXPECT_EQ(asked_.size(), 1u);  // no failure dialog
    EXPECT_FALSE(Fixture::Exists(folder_.Path() + L"\\Videos\\part 0"));
    EXPECT_FALSE(Fixture::Exists(folder_.Path() + L"\\Videos\\part 1"));
    EXPECT_TRUE(Fixture::Exists(folder_.Path() + L"\\Videos\\part 2"));

    EXPECT_EQ(page.Root(), root);
    EXPECT_EQ(page.Current(), videos);
    EXPECT_EQ(SizeOnDisk(*videos), videosBefore - gone);
    EXPECT_EQ(SizeOnDisk(*root), rootBefore - gone);
    ASSERT_EQ(page.Items().size(), 1u);
    EXPECT_EQ(page.Items()[0]->Name(), L"part 2");
    EXPECT_EQ(page.Selected(), nullptr);
    EXPECT_EQ(page.Treemap().Hovered(), nullptr);
    EXPECT_EQ(page.Treemap().Selected(), nullptr);
    for (const auto& item : page.Treemap().Geometry().Items) EXPECT_TRUE(InTree(root, item.Node));
    EXPECT_TRUE(ById<TextNode>(Root(), L"operation.status").Text().starts_with(L"2 items deleted, "));

    // Deleting the folder on screen moves the view to its parent.
    page.Select(videos, true);
    asked_.clear();
    EXPECT_TRUE(Key(VK_DELETE, true));
    ASSERT_TRUE(PumpUntil([&] { return !asked_.empty() && !page.Busy(); }));
    PumpPending();
    EXPECT_EQ(page.Current(), root);
    EXPECT_EQ(Child(*root, L"Videos"), nullptr);
    EXPECT_EQ(SizeOnDisk(*root), rootBefore - videosBefore);
}

TEST_F(DiskUsagePageWindow, TheRecycleBinTakesAnItemOrItsRefusalIsReportedAndTheItemStays) {
    DiskUsagePage& page = Open();
    Scan(folder_.Path());
    const DiskNode* root = page.Root();
    std::vector<std::wstring> shellAsked;
    const std::wstring bin = folder_.Path() + L"-bin";
    page.SetShellDelete(TestBin(bin, false, shellAsked));
    page.Select(Child(*root, L"small.txt"), true);
    EXPECT_TRUE(Key(VK_DELETE));
    ASSERT_TRUE(PumpUntil([&] { return !asked_.empty() && !page.Busy(); }));
    PumpPending();
    EXPECT_EQ(asked_.front(), L"Move to Recycle Bin");
    EXPECT_EQ(shellAsked, std::vector<std::wstring>{folder_.Path() + L"\\small.txt"});
    EXPECT_EQ(Child(*root, L"small.txt"), nullptr);
    EXPECT_TRUE(ById<TextNode>(Root(), L"operation.status").Text().starts_with(L"1 items moved to the Recycle Bin (4 B)."));

    // A refusal: the permanent route is offered; declined, the folder stays in the tree
    // (rescanned) and the dialog says why.
    page.SetShellDelete(TestBin(bin, true, shellAsked));
    const DiskNode* music = Child(*root, L"Music");
    const int64_t musicSize = music->Size();
    page.Select(music, true);
    asked_.clear();
    messages_.clear();
    EXPECT_TRUE(Key(VK_DELETE));
    ASSERT_TRUE(PumpUntil([&] { return asked_.size() == 3 && !page.Busy(); }));
    EXPECT_EQ(asked_[1], L"Delete permanently?");
    EXPECT_EQ(messages_[1], L"1 items could not go to the Recycle Bin:\n\n" + folder_.Path() + L"\\Music  \u2014  " +
                                Core::ErrorMessage(ERROR_SHARING_VIOLATION) +
                                L"\n\nDelete them permanently? They cannot be restored from the Recycle Bin. Cancel keeps "
                                L"them where they are.");
    EXPECT_EQ(asked_[2], L"Some items were not removed");
    EXPECT_EQ(messages_[2], folder_.Path() + L"\\Music  \u2014  the Recycle Bin refused it: " +
                                Core::ErrorMessage(ERROR_SHARING_VIOLATION) +
                                L"\n\nTry \"Delete permanently\", or use Stubborn files for locked items.");
    ASSERT_NE(Child(*page.Root(), L"Music"), nullptr);
    EXPECT_EQ(Child(*page.Root(), L"Music")->Size(), musicSize);
    EXPECT_TRUE(Fixture::Exists(folder_.Path() + L"\\Music\\part 0\\file 0.bin"));
    Fixture::RemoveTree(bin);
}

// The Recycle Bin's route hands the shell only a path Windows reads as the exact name chosen: a
// chosen "report." (the shell would read the user's "report" beside it) stays out of the bin,
// and is offered the permanent route, which takes it by its exact name; "report" stays.
TEST_F(DiskUsagePageWindow, AChosenNameEndingInADotIsOfferedThePermanentRouteAndTheUsersItemBesideItStays) {
    const std::wstring beside = folder_.Write(L"report", "the user's");
    const std::wstring chosen = folder_.Path() + L"\\report.";
    Fixture::WriteBytes(L"\\\\?\\" + chosen, "chosen");
    DiskUsagePage& page = Open();
    Scan(folder_.Path());
    std::vector<std::wstring> shellAsked;
    const std::wstring bin = folder_.Path() + L"-bin";
    page.SetShellDelete(TestBin(bin, false, shellAsked));
    for (const int answer : {1, 0}) {
        SCOPED_TRACE(answer == 0 ? "deleted for good" : "kept");
        permanentAnswer_ = answer;
        asked_.clear();
        messages_.clear();
        const DiskNode* item = Child(*page.Root(), L"report.");
        ASSERT_NE(item, nullptr);
        page.Select(item, true);
        EXPECT_TRUE(Key(VK_DELETE));
        ASSERT_TRUE(PumpUntil([&] { return asked_.size() == (answer == 0 ? 2u : 3u) && !page.Busy(); }));
        EXPECT_EQ(asked_[0], L"Move to Recycle Bin");
        EXPECT_EQ(asked_[1], L"Delete permanently?");
        EXPECT_NE(messages_[1].find(chosen + L"  \u2014  " + Core::Win32Names::EndsInDotOrBlank), std::wstring::npos)
            << Core::Text::ToUtf8(messages_[1]);
        EXPECT_TRUE(shellAsked.empty()) << Core::Text::ToUtf8(shellAsked.front());
        EXPECT_EQ(Fixture::ReadBytes(beside), "the user's");
        ASSERT_NE(Child(*page.Root(), L"report"), nullptr);
        if (answer == 1) {
            EXPECT_EQ(asked_[2], L"Some items were not removed");
            EXPECT_EQ(Fixture::ReadBytes(L"\\\\?\\" + chosen), "chosen");
            EXPECT_NE(Child(*page.Root(), L"report."), nullptr);
        } else {
            EXPECT_FALSE(Fixture::Exists(L"\\\\?\\" + chosen));
            EXPECT_EQ(Child(*page.Root(), L"report."), nullptr);
            EXPECT_TRUE(ById<TextNode>(Root(), L"operation.status")
                            .Text()
                            .starts_with(L"0 items moved to the Recycle Bin (6 B). 1 items the Recycle Bin did not take "
                                         L"were deleted permanently."))
                << Core::Text::ToUtf8(ById<TextNode>(Root(), L"operation.status").Text());
        }
    }
}

// A link the scan saw that is a real folder when Delete is pressed: the confirmation does not
// claim the scan's "0 B" for it.
TEST_F(DiskUsagePageWindow, TheConfirmationSaysTheSizeIsNotKnownForALinkThatBecameARealFolder) {
    Fixture::TempFolder targets;
    targets.MakeFolder(L"moved");
    auto link = std::make_unique<Fixture::HostLink>(folder_.Path() + L"\\was link", targets / L"moved");
    DiskUsagePage& page = Open();
    Scan(folder_.Path());
    ASSERT_TRUE(Child(*page.Root(), L"was link") && Child(*page.Root(), L"was link")->IsLink());
    link.reset();
    folder_.Write(L"was link\\precious.txt", "a real folder now");
    page.Select(Child(*page.Root(), L"was link"), true);
    Kit::AnswerHook = [&](const Kit::AskSpec& request) -> std::optional<int> {
        asked_.push_back(request.title);
        messages_.push_back(request.message);
        return 1;
    };
    EXPECT_TRUE(Key(VK_DELETE, true));
    ASSERT_TRUE(PumpUntil([&] { return !asked_.empty() && !page.Busy(); }));
    EXPECT_EQ(asked_, std::vector<std::wstring>{L"Delete permanently"});
    EXPECT_TRUE(messages_[0].starts_with(L"Delete 1 items (size not known) permanently?")) << Core::Text::ToUtf8(messages_[0]);
    EXPECT_NE(messages_[0].find(folder_.Path() + L"\\was link   size not known\r\n"), std::wstring::npos)
        << Core::Text::ToUtf8(messages_[0]);
    EXPECT_EQ(Fixture::ReadBytes(folder_.Path() + L"\\was link\\precious.txt"), "a real folder now");
}

TEST_F(DiskUsagePageWindow, AProtectedItemIsRefusedAndNothingIsTouched) {
    DiskUsagePage& page = Open();
    Scan(L"C:\\Program Files");
    const DiskNode* root = page.Root();
    const DiskNode* protectedFolder = Child(*root, L"Internet Explorer");
    ASSERT_NE(protectedFolder, nullptr);
    page.Select(protectedFolder, true);
    EXPECT_TRUE(Key(VK_DELETE, true));
    ASSERT_TRUE(PumpUntil([&] { return !asked_.empty() && !page.Busy(); }));
    EXPECT_EQ(asked_, std::vector<std::wstring>{L"Protected"});
    EXPECT_TRUE(messages_.front().starts_with(L"These items are protected and cannot be deleted here:\n\nC:\\Program Files\\Internet Explorer  \u2014  "));
    EXPECT_TRUE(Fixture::Exists(L"C:\\Program Files\\Internet Explorer"));
    EXPECT_EQ(Child(*page.Root(), L"Internet Explorer"), protectedFolder);
}

// The deletion asks the guard and walks to each item when the item goes, on the worker, for
// the Recycle Bin too: a folder above the chosen file swapped for a link while the question was
// open sends nothing behind the link anywhere.
TEST_F(DiskUsagePageWindow, AFolderAboveSwappedForALinkWhileTheQuestionIsOpenSendsNothingToTheRecycleBin) {
    folder_.Write(L"swap\\chosen.bin", "chosen");
    Fixture::TempFolder elsewhere;
    const std::wstring behind = elsewhere.Write(L"chosen.bin", "behind the link");
    DiskUsagePage& page = Open();
    Scan(folder_.Path());
    std::vector<std::wstring> shellAsked;
    const std::wstring bin = folder_.Path() + L"-bin";
    page.SetShellDelete(TestBin(bin, false, shellAsked));
    const DiskNode* chosen = Child(*Child(*page.Root(), L"swap"), L"chosen.bin");
    ASSERT_NE(chosen, nullptr);
    page.Select(chosen, true);

    std::unique_ptr<Fixture::HostLink> link;
    Kit::AnswerHook = [&](const Kit::AskSpec& request) -> std::optional<int> {
        asked_.push_back(request.title);
        messages_.push_back(request.message);
        if (request.title == L"Move to Recycle Bin" && !link) {
            const std::wstring swap = folder_.Path() + L"\\swap";
            EXPECT_TRUE(::MoveFileW(swap.c_str(), (swap + L".real").c_str()));
            link = std::make_unique<Fixture::HostLink>(swap, elsewhere.Path());
        }
        return 0;
    };
    EXPECT_TRUE(Key(VK_DELETE));
    ASSERT_TRUE(PumpUntil([&] { return asked_.size() == 2 && !page.Busy(); }));
    ASSERT_TRUE(link && link->InPlace()) << "the link was in place when the item went";
    EXPECT_EQ(asked_, (std::vector<std::wstring>{L"Move to Recycle Bin", L"Some items were not removed"}));
    EXPECT_TRUE(shellAsked.empty()) << Core::Text::ToUtf8(shellAsked.front());
    EXPECT_EQ(Fixture::ReadBytes(behind), "behind the link");
    EXPECT_EQ(Fixture::ReadBytes(folder_.Path() + L"\\swap.real\\chosen.bin"), "chosen");
    EXPECT_NE(messages_[1].find(L"junction or symbolic link"), std::wstring::npos) << Core::Text::ToUtf8(messages_[1]);
    EXPECT_TRUE(ById<TextNode>(Root(), L"operation.status").Text().starts_with(L"0 items moved to the Recycle Bin (0 B)."));
    link.reset();
    Fixture::RemoveTree(bin);
}

// What an item is when it goes decides how it goes, not what the scan saw: a link the scan saw
// that is a real folder by then goes to the Recycle Bin whole (nothing of it erased for good),
// and a link is never handed to the Recycle Bin nor counted as recycled.
TEST_F(DiskUsagePageWindow, AnItemGoesAsWhatItIsWhenItGoesNeverAsTheScanSawIt) {
    Fixture::TempFolder targets;
    const std::wstring kept = targets.Write(L"kept\\precious.txt", "kept behind the link");
    targets.MakeFolder(L"moved");
    auto wasLink = std::make_unique<Fixture::HostLink>(folder_.Path() + L"\\was link", targets / L"moved");
    Fixture::HostLink stillLink(folder_.Path() + L"\\still link", targets / L"kept");
    DiskUsagePage& page = Open();
    Scan(folder_.Path());
    const DiskNode* root = page.Root();
    ASSERT_TRUE(Child(*root, L"was link") && Child(*root, L"was link")->IsLink());
    ASSERT_TRUE(Child(*root, L"still link") && Child(*root, L"still link")->IsLink());
    std::vector<std::wstring> shellAsked;
    const std::wstring bin = folder_.Path() + L"-bin";
    page.SetShellDelete(TestBin(bin, false, shellAsked));

    // While the question is open, the link becomes a real folder with a file in it.
    page.Select(Child(*root, L"was link"), true);
    Kit::AnswerHook = [&](const Kit::AskSpec& request) -> std::optional<int> {
        asked_.push_back(request.title);
        messages_.push_back(request.message);
        if (wasLink) {
            wasLink.reset();
            folder_.Write(L"was link\\precious.txt", "a real folder now");
        }
        return 0;
    };
    EXPECT_TRUE(Key(VK_DELETE));
    ASSERT_TRUE(PumpUntil([&] { return !asked_.empty() && !page.Busy() && !Child(*page.Root(), L"was link"); }));
    EXPECT_EQ(asked_, std::vector<std::wstring>{L"Move to Recycle Bin"});
    EXPECT_EQ(shellAsked, std::vector<std::wstring>{folder_.Path() + L"\\was link"});
    EXPECT_EQ(Fixture::ReadBytes(bin + L"\\1\\precious.txt"), "a real folder now");
    EXPECT_TRUE(ById<TextNode>(Root(), L"operation.status").Text().starts_with(L"1 items moved to the Recycle Bin (0 B)."));

    // A link at the moment it goes: the Recycle Bin is never asked, what it points to stays, and
    // the status line does not call it recycled.
    asked_.clear();
    page.Select(Child(*page.Root(), L"still link"), true);
    EXPECT_TRUE(Key(VK_DELETE));
    ASSERT_TRUE(PumpUntil([&] { return asked_.size() == 2 && !page.Busy(); }));
    EXPECT_EQ(asked_, (std::vector<std::wstring>{L"Move to Recycle Bin", L"Some items were not removed"}));
    EXPECT_EQ(shellAsked.size(), 1u);
    EXPECT_EQ(Fixture::ReadBytes(kept), "kept behind the link");
    EXPECT_TRUE(ById<TextNode>(Root(), L"operation.status").Text().starts_with(L"0 items moved to the Recycle Bin"))
        << Core::Text::ToUtf8(ById<TextNode>(Root(), L"operation.status").Text());
    Fixture::RemoveTree(bin);
}

// Names that differ only in case sit side by side (Wine keeps names made through its Unix side
// apart; so does a Windows folder that tells case apart): the one chosen is the one deleted.
TEST_F(DiskUsagePageWindow, TheItemChosenIsTheOneDeletedWhereNamesDifferOnlyInCase) {
    const std::wstring cased = folder_.MakeFolder(L"cased");
    Fixture::WriteBytes(Fixture::ThroughUnix(cased + L"\\Data.bin"), std::string(9000, 'D'));
    Fixture::WriteBytes(Fixture::ThroughUnix(cased + L"\\data.bin"), "small");
    DiskUsagePage& page = Open();
    Scan(folder_.Path());
    const DiskNode* folder = Child(*page.Root(), L"cased");
    ASSERT_TRUE(folder && Child(*folder, L"Data.bin") && Child(*folder, L"data.bin"));
    page.Show(folder, Child(*folder, L"data.bin"));
    PumpPending();
    EXPECT_TRUE(Key(VK_DELETE, true));
    ASSERT_TRUE(PumpUntil([&] { return !asked_.empty() && !page.Busy(); }));
    EXPECT_EQ(asked_, std::vector<std::wstring>{L"Delete permanently"});
    EXPECT_NE(messages_[0].find(cased + L"\\data.bin   "), std::wstring::npos) << Core::Text::ToUtf8(messages_[0]);
    EXPECT_EQ(messages_[0].find(L"Data.bin"), std::wstring::npos) << Core::Text::ToUtf8(messages_[0]);
    EXPECT_EQ(Fixture::ReadBytes(Fixture::ThroughUnix(cased + L"\\Data.bin")), std::string(9000, 'D'));
    EXPECT_EQ(::GetFileAttributesW(Fixture::ThroughUnix(cased + L"\\data.bin").c_str()), INVALID_FILE_ATTRIBUTES);
    ASSERT_NE(Child(*folder, L"Data.bin"), nullptr);
    EXPECT_EQ(Child(*folder, L"data.bin"), nullptr);
}

// An uninstaller as the wizard would run it: the program's folder goes.
std::vector<std::wstring> wizardRan;
Task<> RecordingWizard(HWND, std::vector<std::shared_ptr<Core::ProgramEntry>> entries, bool scanOnly) {
    for (const auto& entry : entries) {
        wizardRan.push_back(entry->DisplayName + (scanOnly ? L" (scan only)" : L""));
        Fixture::RemoveTree(entry->InstallLocation);
    }
    co_return;
}

TEST_F(DiskUsagePageWindow, AnInstalledProgramsFolderOffersItsUninstallOrADeletionAnyway) {
    const std::wstring games = folder_.Path() + L"\\Games", photos = folder_.Path() + L"\\Photos";
    AppState::Inventory = [&](bool, bool) {
        Core::ProgramList list;
        for (const auto& [name, location] : {std::pair{L"Game Suite", games}, std::pair{L"Photo Tool", photos}}) {
            auto entry = std::make_shared<Core::ProgramEntry>();
            entry->DisplayName = name;
            entry->InstallLocation = location;
            list.push_back(entry);
        }
        return list;
    };
    PumpUntil(AppState::ReloadAsync());
    wizardRan.clear();
    host_ = Fixture::PageHostWindow::Make(1100, 720);
    page_ = DiskUsagePage::Make(*host_, &RecordingWizard);
    host_->Host(page_);
    host_->Show();
    PumpPending();
    DiskUsagePage& page = *page_;
    Scan(folder_.Path());
    const DiskNode* root = page.Root();

    page.Select(Child(*root, L"Games"), true);
    ASSERT_TRUE(PumpUntil([&] { return !page.LookingUpRule(); }));
    EXPECT_TRUE(ById<ButtonNode>(Root(), L"disk.safe").IsVisible());
    EXPECT_TRUE(TextOf(L"disk.detailText").ends_with(L"Installed program: use \"Remove safely\" to free this space the supported way."));
    // Delete asks the rule first; "Uninstall program" runs the wizard and the gone folder leaves the tree.
    EXPECT_TRUE(Key(VK_DELETE));
    ASSERT_TRUE(PumpUntil([&] { return !wizardRan.empty() && !page.Busy() && !Child(*root, L"Games"); }));
    EXPECT_EQ(asked_, std::vector<std::wstring>{L"Installed program"});
    EXPECT_TRUE(messages_[0].ends_with(L"This folder belongs to \"Game Suite\". Deleting it leaves the program registered, with "
                                       L"broken shortcuts, services and registry entries. Uninstall it instead: its uninstaller "
                                       L"runs, then leftovers are cleaned."));
    EXPECT_EQ(wizardRan, std::vector<std::wstring>{L"Game Suite"});

    // "Delete anyway" deletes permanently, even from the Recycle Bin's key, after the confirmation.
    Kit::AnswerHook = [this](const Kit::AskSpec& request) -> std::optional<int> {
        asked_.push_back(request.title);
        return request.title == L"Installed program" ? 1 : 0;
    };
    asked_.clear();
    page.Select(Child(*root, L"Photos"), true);
    EXPECT_TRUE(Key(VK_DELETE));
    ASSERT_TRUE(PumpUntil([&] { return asked_.size() == 2 && !page.Busy(); }));
    EXPECT_EQ(asked_, (std::vector<std::wstring>{L"Installed program", L"Delete permanently"}));
    EXPECT_FALSE(Fixture::Exists(photos));
    EXPECT_EQ(Child(*root, L"Photos"), nullptr);
    EXPECT_EQ(wizardRan.size(), 1u);
    AppState::Inventory = nullptr;
    PumpUntil(AppState::ReloadAsync());
}

// The rules ask the guard, which reads the disk: every worker is held here, as a share that
// stopped answering would hold the guard's look at the folder.
TEST_F(DiskUsagePageWindow, AFoldersRuleIsLookedUpOnAWorkerAndTheNewestSelectionWins) {
    const std::wstring games = folder_.Path() + L"\\Games";
    AppState::Inventory = [&](bool, bool) {
        Core::ProgramList list;
        auto entry = std::make_shared<Core::ProgramEntry>();
        entry->DisplayName = L"Game Suite";
        entry->InstallLocation = games + L"\\part 0";  // Games holds it: the guard is asked about Games
        list.push_back(entry);
        return list;
    };
    PumpUntil(AppState::ReloadAsync());
    DiskUsagePage& page = Open();
    Scan(folder_.Path());
    const DiskNode* root = page.Root();
    ButtonNode& safe = ById<ButtonNode>(Root(), L"disk.safe");
    const auto ruleShown = [&] {
        return safe.IsVisible() &&
               TextOf(L"disk.detailText").ends_with(L"Installed program: use \"Remove safely\" to free this space the supported way.");
    };
    const auto goesOn = [] {
        bool answered = false;
        Dispatcher::Post([&] { answered = true; });
        return PumpUntil([&] { return answered; });
    };

    // A newer selection while the lookup waits: its answer wins (Music has no rule).
    {
        Fixture::HeldWorkers held;
        page.Select(Child(*root, L"Games"), true);
        EXPECT_TRUE(goesOn()) << "the window went on with other work";
        EXPECT_TRUE(page.LookingUpRule());
        EXPECT_FALSE(safe.IsVisible());
        EXPECT_FALSE(TextOf(L"disk.detailText").ends_with(L"the supported way."));
        page.Select(Child(*root, L"Music"), true);
    }
    ASSERT_TRUE(PumpUntil([&] { return !page.LookingUpRule(); }));
    Fixture::PumpUntilWorkersIdle();
    EXPECT_FALSE(safe.IsVisible());

    // And the other way round; a menu opened meanwhile waits for the rule and offers it.
    std::wstring pick = L"(nothing)";
    AnswerMenusWith(&pick);
    {
        Fixture::HeldWorkers held;
        page.Select(Child(*root, L"Music"), true);
        page.Select(Child(*root, L"Games"), true);
        ShiftF10(page.Treemap().Hwnd());
        EXPECT_TRUE(goesOn()) << "the window went on with other work";
        EXPECT_TRUE(offered_.empty()) << "the menu waits for the rule";
        EXPECT_FALSE(safe.IsVisible());
    }
    ASSERT_TRUE(PumpUntil([&] { return offered_.size() == 1u && ruleShown(); }));
    EXPECT_EQ(offered_[0][5], L"Installed program: remove safely...");
    EXPECT_EQ(safe.tooltip, L"Installed program");

    // Delete looks the rules up again while the bar says so; the question follows.
    Kit::AnswerHook = [this](const Kit::AskSpec& request) -> std::optional<int> {
        asked_.push_back(request.title);
        return -1;  // Cancel: nothing happens
    };
    {
        Fixture::HeldWorkers held;
        EXPECT_TRUE(Key(VK_DELETE));
        EXPECT_TRUE(goesOn()) << "the window went on with other work";
        EXPECT_TRUE(page.Busy());
        EXPECT_EQ(ById<TextNode>(Root(), L"operation.status").Text(), L"Checking...");
        EXPECT_TRUE(asked_.empty());
    }
    ASSERT_TRUE(PumpUntil([&] { return !asked_.empty() && !page.Busy(); }));
    EXPECT_EQ(asked_, std::vector<std::wstring>{L"Installed program"});
    EXPECT_TRUE(Fixture::Exists(games));
    EXPECT_TRUE(UiErrors().empty());
    AppState::Inventory = nullptr;
    PumpUntil(AppState::ReloadAsync());
}

TEST_F(DiskUsagePageWindow, TheListsMenuOffersItsItemsAndActsOnTheRowsItWasOpenedFor) {
    DiskUsagePage& page = Open();
    Scan(folder_.Path());
    const DiskNode* root = page.Root();
    HWND list = page.List().Hwnd();
    std::wstring pick;
    AnswerMenusWith(&pick);

    // Shift+F10 in the list: the menu of its selected row; "Open folder" opens it.
    SelectRow(1);
    pick = L"Open folder";
    ShiftF10(list);
    ASSERT_TRUE(PumpUntil([&] { return offered_.size() == 1u; }));  // after the rule's lookup
    EXPECT_EQ(offered_[0], (std::vector<std::wstring>{L"Open folder", L"Show in Explorer", L"Copy path", L"Rescan", L"-",
                                                      L"Move to Recycle Bin", L"Delete permanently"}));
    EXPECT_EQ(page.Current(), Child(*root, L"Games"));

    // A file's row has nothing to open or rescan; "Copy path" copies its path.
    page.GoUp();
    ASSERT_EQ(page.Items()[4]->Name(), L"small.txt");
    SelectRow(4);
    pick = L"Copy path";
    ::SendMessageW(list, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list), MAKELPARAM(-1, -1));
    ASSERT_TRUE(PumpUntil([&] { return offered_.size() == 2u; }));  // after the rule's lookup
    EXPECT_EQ(offered_[1][0], L"Open folder (off)");
    EXPECT_EQ(offered_[1][3], L"Rescan (off)");
    EXPECT_TRUE(PumpUntil([&] { return ClipboardText(host_->Hwnd()) == folder_.Path() + L"\\small.txt"; }));

    // Two rows selected and a right click on one of them: the menu's Recycle Bin item takes both.
    std::vector<std::wstring> shellAsked;
    const std::wstring bin = folder_.Path() + L"-bin";
    page.SetShellDelete(TestBin(bin, false, shellAsked));
    SelectRow(2);
    ListView_SetItemState(list, 3, LVIS_SELECTED, LVIS_SELECTED);
    PumpPending();
    ASSERT_EQ(page.List().Selected(), (std::vector<int>{2, 3}));
    RECT row{};
    ListView_GetItemRect(list, 3, &row, LVIR_BOUNDS);
    const LPARAM at = MAKELPARAM(60, (row.top + row.bottom) / 2);
    pick = L"Move to Recycle Bin";
    ::PostMessageW(list, WM_RBUTTONDOWN, MK_RBUTTON, at);
    ::PostMessageW(list, WM_RBUTTONUP, 0, at);
    ASSERT_TRUE(PumpUntil([&] { return !asked_.empty() && !page.Busy(); }));
    PumpPending();
    EXPECT_EQ(offered_.size(), 3u);
    EXPECT_EQ(asked_, std::vector<std::wstring>{L"Move to Recycle Bin"});
    EXPECT_TRUE(messages_.front().starts_with(L"Move 2 items (")) << Core::Text::ToUtf8(messages_.front());
    EXPECT_EQ(shellAsked, (std::vector<std::wstring>{folder_.Path() + L"\\Photos", folder_.Path() + L"\\Music"}));
    EXPECT_EQ(Child(*root, L"Photos"), nullptr);
    EXPECT_EQ(Child(*root, L"Music"), nullptr);
    EXPECT_NE(Child(*root, L"Videos"), nullptr);
    Fixture::RemoveTree(bin);
}

TEST_F(DiskUsagePageWindow, ShowInExplorerLooksAtThePathOnAWorkerWhileTheWindowGoesOnAnswering) {
    DiskUsagePage& page = Open();
    Scan(folder_.Path());
    const DiskNode* games = Child(*page.Root(), L"Games");
    page.Select(games, true);
    PumpPending();
    Fixture::Gate gate;
    Fixture::HeldExplorer explorer(gate);
    page.SetExplorer(explorer.Show());
    ButtonNode& button = ById<ButtonNode>(Root(), L"disk.explorer");
    {
        Fixture::Watchdog watchdog(host_->Hwnd(), gate);
        button.Click();
        ASSERT_TRUE(PumpUntil([&] { return watchdog.Done(); }));
        EXPECT_TRUE(watchdog.Answered()) << "the window waited for Explorer";
    }
    button.Click();  // a second press meanwhile asks nothing more
    gate.Open();
    Fixture::PumpUntilWorkersIdle();
    EXPECT_EQ(explorer.Shown(), std::vector<std::wstring>{folder_.Path() + L"\\Games"});
    EXPECT_TRUE(UiErrors().empty());
}

TEST_F(DiskUsagePageWindow, AChartsMenuActsOnTheBlockARightClickSelected) {
    DiskUsagePage& page = Open();
    Scan(folder_.Path());
    const DiskNode* root = page.Root();
    std::wstring pick;
    AnswerMenusWith(&pick);

    // Something else is selected; the right click selects the file's block first and the menu
    // deletes that file, nothing else.
    page.Select(Child(*root, L"Games"), true);
    const DiskNode* part1 = Child(*Child(*root, L"Photos"), L"part 1");
    const DiskNode* file = Child(*part1, L"file 0.bin");
    const std::wstring filePath = file->FullPath();
    pick = L"Delete permanently";
    RightClick(page.Treemap(), TileOf(file));
    ASSERT_TRUE(PumpUntil([&] { return offered_.size() == 1u; }));  // after the rule's lookup
    EXPECT_EQ(offered_[0], (std::vector<std::wstring>{L"Open folder (off)", L"Show in Explorer", L"Copy path", L"Rescan (off)",
                                                      L"-", L"Move to Recycle Bin", L"Delete permanently"}));
    ASSERT_TRUE(PumpUntil([&] { return !asked_.empty() && !page.Busy(); }));
    PumpPending();
    EXPECT_EQ(asked_, std::vector<std::wstring>{L"Delete permanently"});
    EXPECT_TRUE(messages_.front().starts_with(L"Delete 1 items (")) << Core::Text::ToUtf8(messages_.front());
    EXPECT_NE(messages_.front().find(filePath + L"   "), std::wstring::npos);
    EXPECT_FALSE(Fixture::Exists(filePath));
    EXPECT_EQ(Child(*part1, L"file 0.bin"), nullptr);
    EXPECT_TRUE(Fixture::Exists(folder_.Path() + L"\\Games\\part 0\\file 0.bin"));

    // In the sunburst, a click selects a folder's ring and Shift+F10 opens the menu on it:
    // "Rescan" reads that folder again.
    page.SetMode(true);
    PumpPending();
    const DiskNode* music = Child(*root, L"Music");
    folder_.Write(L"Music\\new.bin", std::string(5000, 'n'));
    const PointF onMusic = PointOn(page.Sunburst(), music);
    ::SendMessageW(page.Sunburst().Hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, At(onMusic));
    ::SendMessageW(page.Sunburst().Hwnd(), WM_LBUTTONUP, 0, At(onMusic));
    ASSERT_EQ(page.Selected(), music);
    pick = L"Rescan";
    asked_.clear();
    ShiftF10(page.Sunburst().Hwnd());
    ASSERT_TRUE(PumpUntil([&] { return offered_.size() == 2u; }));  // after the rule's lookup
    EXPECT_EQ(offered_[1][0], L"Open folder");
    ASSERT_TRUE(PumpUntil([&] {
        return !page.Busy() && ById<TextNode>(Root(), L"operation.status").Text().starts_with(L"Folder rescanned.");
    }));
    ASSERT_NE(Child(*page.Root(), L"Music"), nullptr);
    EXPECT_NE(Child(*Child(*page.Root(), L"Music"), L"new.bin"), nullptr);
    EXPECT_EQ(page.Current(), page.Root());
    EXPECT_TRUE(asked_.empty());
}

TEST_F(DiskUsagePageWindow, BrowseScansTheFolderChosenInTheSystemsPickerAndABlankPathBoxOpensIt) {
    const Core::ComApartment com(COINIT_APARTMENTTHREADED);
    DiskUsagePage& page = Open();
    std::wstring title;
    AnswerPicker(folder_.Path(), host_->Hwnd(), title);
    ById<ButtonNode>(Root(), L"disk.browse").Click();
    ASSERT_TRUE(PumpUntil([&] { return !page.Busy() && page.Root(); }));
    EXPECT_EQ(title, L"Choose a drive or folder to analyze");
    EXPECT_TRUE(Core::Text::IEquals(ById<EditNode>(Root(), L"disk.path").Text(), folder_.Path()))
        << Core::Text::ToUtf8(ById<EditNode>(Root(), L"disk.path").Text());
    EXPECT_TRUE(Core::Text::IEquals(page.Root()->FullPath(), folder_.Path()));
    EXPECT_EQ(page.Items().size(), 5u);
    EXPECT_TRUE(::IsWindowEnabled(host_->Hwnd()));

    // Scan with a blank path box opens the picker; Cancel scans nothing and keeps the tree.
    const DiskNode* root = page.Root();
    title.clear();
    ById<EditNode>(Root(), L"disk.path").SetText(L"  ");
    AnswerPicker({}, host_->Hwnd(), title);
    ById<ButtonNode>(Root(), L"disk.scan").Click();
    ASSERT_TRUE(PumpUntil([&] { return !title.empty(); }));
    EXPECT_TRUE(PumpUntil([&] { return ::IsWindowEnabled(host_->Hwnd()) != FALSE; }));  // the dialog has closed
    PumpPending();
    EXPECT_EQ(title, L"Choose a drive or folder to analyze");
    EXPECT_EQ(page.Root(), root);
    EXPECT_FALSE(page.Busy());
    EXPECT_TRUE(asked_.empty());
    EXPECT_TRUE(::IsWindowEnabled(host_->Hwnd()));
}

TEST_F(DiskUsagePageWindow, F11InThePathBoxIsLeftToTheBoxAndElsewhereTogglesFullScreen) {
    DiskUsagePage& page = Open();
    Scan(folder_.Path());
    // The window's keys reach the page as the main window routes them.
    const auto keys = KeyRouter::Register(host_->Hwnd(), [this](const KeyPress& key) { return page_->Key(key); });
    const auto press = [](ControlNode& focus, UINT vk) {
        focus.Focus();
        const MSG message{focus.Hwnd(), WM_KEYDOWN, vk, 1, 0, {}};
        return KeyRouter::PreTranslate(message);
    };
    auto& box = ById<EditNode>(Root(), L"disk.path");
    EXPECT_FALSE(press(box, VK_F11));
    EXPECT_TRUE(box.HasFocus());
    EXPECT_FALSE(page.Expanded());
    EXPECT_TRUE(host_->focusModes.empty());
    EXPECT_FALSE(press(box, VK_BACK));  // an editing key
    EXPECT_EQ(page.Current(), page.Root());

    EXPECT_TRUE(press(page.Treemap(), VK_F11));
    EXPECT_TRUE(page.Expanded());
    EXPECT_EQ(host_->focusModes, std::vector<bool>{true});
    EXPECT_TRUE(press(page.Treemap(), VK_F11));
    EXPECT_FALSE(page.Expanded());
    EXPECT_EQ(host_->focusModes, (std::vector<bool>{true, false}));
    EXPECT_TRUE(press(page.List(), VK_F11));
    EXPECT_TRUE(page.Expanded());
    EXPECT_TRUE(press(page.Treemap(), VK_ESCAPE));
    EXPECT_FALSE(page.Expanded());
}

// The hint line's keys do what it says wherever the focus is on the page, as the program's
// loop delivers them (the window's keys, then the dialog manager, then the control): with a
// chart focused, as with the list, Backspace goes up and Del asks to move the selection to
// the Recycle Bin (Shift+Del to delete it); the charts keep their own keys; Enter in the
// path box scans, as on the Stubborn files page.
TEST_F(DiskUsagePageWindow, TheHintsKeysWorkWithTheChartOrTheListFocusedAndEnterInThePathBoxScans) {
    Kit::AnswerHook = [this](const Kit::AskSpec& request) -> std::optional<int> {
        asked_.push_back(request.title);
        return 1;  // Cancel: nothing is deleted here
    };
    DiskUsagePage& page = Open();
    const auto keys = KeyRouter::Register(host_->Hwnd(), [this](const KeyPress& key) { return page_->Key(key); });
    const auto press = [](HWND focus, UINT vk, bool shift = false) { Press(focus, vk, false, shift); };

    auto& box = ById<EditNode>(Root(), L"disk.path");
    box.SetText(folder_.Path());
    press(box.Hwnd(), VK_RETURN);
    ASSERT_TRUE(PumpUntil([&] { return !page.Busy() && page.Root(); })) << "Enter in the path box scans";
    const DiskNode* root = page.Root();
    const DiskNode* videos = Child(*root, L"Videos");
    ASSERT_NE(videos, nullptr);
    PumpPending();

    for (const bool sunburst : {false, true}) {
        page.SetMode(sunburst);
        page.Show(videos, nullptr);
        PumpPending();
        DiskChartView& chart = sunburst ? static_cast<DiskChartView&>(page.Sunburst()) : page.Treemap();
        // The chart's own keys stay its own.
        press(chart.Hwnd(), VK_HOME);
        ASSERT_EQ(page.Selected(), videos->Children()[0]) << sunburst;
        press(chart.Hwnd(), VK_RIGHT);
        EXPECT_EQ(page.Selected(), videos->Children()[1]) << sunburst;
        // Del and Shift+Del ask about the selection; nothing goes when the question is declined.
        asked_.clear();
        press(chart.Hwnd(), VK_DELETE);
        ASSERT_TRUE(PumpUntil([&] { return !asked_.empty(); })) << sunburst << ": Del does nothing";
        EXPECT_EQ(asked_, std::vector<std::wstring>{L"Move to Recycle Bin"}) << sunburst;
        press(chart.Hwnd(), VK_DELETE, true);
        ASSERT_TRUE(PumpUntil([&] { return asked_.size() == 2; })) << sunburst << ": Shift+Del does nothing";
        EXPECT_EQ(asked_.back(), L"Delete permanently") << sunburst;
        EXPECT_TRUE(Fixture::Exists(videos->Children()[1]->FullPath()));
        // Backspace goes up, with the folder left selected.
        press(chart.Hwnd(), VK_BACK);
        EXPECT_EQ(page.Current(), root) << sunburst << ": Backspace does nothing";
        EXPECT_EQ(page.Selected(), videos) << sunburst;
        EXPECT_EQ(::GetFocus(), chart.Hwnd()) << sunburst;
    }

    // The list: Del asks about its rows, Backspace goes up.
    page.SetMode(false);
    page.Show(videos, nullptr);
    SelectRow(0);
    asked_.clear();
    press(page.List().Hwnd(), VK_DELETE);
    ASSERT_TRUE(PumpUntil([&] { return !asked_.empty(); })) << "Del in the list does nothing";
    EXPECT_EQ(asked_, std::vector<std::wstring>{L"Move to Recycle Bin"});
    press(page.List().Hwnd(), VK_BACK);
    EXPECT_EQ(page.Current(), root) << "Backspace in the list does nothing";
    // In the path box the two are the box's editing keys.
    page.Show(videos, nullptr);
    asked_.clear();
    press(box.Hwnd(), VK_BACK);
    press(box.Hwnd(), VK_DELETE);
    EXPECT_EQ(page.Current(), videos);
    EXPECT_TRUE(asked_.empty());
    EXPECT_TRUE(UiErrors().empty());
}

TEST_F(DiskUsagePageWindow, AStorageAreasActionFromTheChartsMenuRunsItsToolThroughTheRecorder) {
    Fixture::ToolRecorder dism(L"Dism");
    dism.Answer(0, "The operation completed successfully.\r\n");
    std::vector<std::wstring> logged;
    const auto log = Core::AppLog::Line().Subscribe([&](const std::wstring& line) {
        if (line.find(L"Dism.exe") != std::wstring::npos) logged.push_back(line);
    });
    std::vector<std::vector<std::wstring>> buttons;
    Kit::AnswerHook = [this, &buttons](const Kit::AskSpec& request) -> std::optional<int> {
        asked_.push_back(request.title);
        messages_.push_back(request.message);
        buttons.push_back(request.buttons);
        return 0;
    };
    DiskUsagePage& page = Open();
    const std::wstring store = Core::PathUtil::Windows() + L"\\WinSxS";
    Scan(store);
    ASSERT_FALSE(page.Items().empty());
    const DiskNode* component = page.Items()[0];
    const std::wstring componentPath = component->FullPath();
    std::wstring pick = L"Windows component store: remove safely...";
    AnswerMenusWith(&pick);
    RightClick(page.Treemap(), PointOn(page.Treemap(), component));
    ASSERT_TRUE(PumpUntil([&] { return offered_.size() == 1u; }));  // after the rule's lookup
    EXPECT_EQ(offered_[0], (std::vector<std::wstring>{L"Open folder", L"Show in Explorer", L"Copy path", L"Rescan", L"-",
                                                      L"Windows component store: remove safely...", L"Move to Recycle Bin",
                                                      L"Delete permanently"}));
    // The rule's choice: "Clean up components" runs DISM on a worker; it freed nothing, so the
    // notice about a restart follows.
    ASSERT_TRUE(PumpUntil([&] { return asked_.size() == 2 && !page.Busy(); }));
    EXPECT_EQ(asked_, (std::vector<std::wstring>{L"Windows component store", L"Windows component store"}));
    EXPECT_TRUE(messages_[0].starts_with(componentPath + L"  \u2022  ")) << Core::Text::ToUtf8(messages_[0]);
    EXPECT_EQ(buttons[0], (std::vector<std::wstring>{L"Clean up components", L"Clean up and reset", L"Cancel"}));
    EXPECT_EQ(dism.Calls(), std::vector<std::wstring>{L"/Online /Cleanup-Image /StartComponentCleanup"});
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find(L"Disk usage: Dism.exe /Online /Cleanup-Image /StartComponentCleanup -> 0"), std::wstring::npos);
    EXPECT_EQ(messages_[1], L"The command finished but no space was freed yet. Some changes take effect after a restart.");
    // Nothing freed is said as 0 B.
    EXPECT_TRUE(ById<TextNode>(Root(), L"operation.status").Text().starts_with(L"Clean up components: 0 B freed.  "))
        << Core::Text::ToUtf8(ById<TextNode>(Root(), L"operation.status").Text());
    // The area was read again; nothing of it was deleted.
    ASSERT_NE(page.Root(), nullptr);
    EXPECT_TRUE(Core::Text::IEquals(page.Root()->FullPath(), store));
    EXPECT_TRUE(Fixture::Exists(componentPath));
}

// "Clean up and reset" takes away the way back from every installed update: it asks first in
// the danger style, says that it takes a while, and Stop ends DISM with everything it started.
TEST_F(DiskUsagePageWindow, CleanUpAndResetAsksFirstSaysItTakesAWhileAndStopEndsTheToolsProcessTree) {
    Fixture::TempFolder gates;
    const std::wstring gate = gates / L"open", childPid = gates / L"child.pid";
    Fixture::ToolRecorder dism(L"Dism");
    dism.Answer(0, Fixture::ToolRecorder::StartChild(L"\"" + Fixture::ProgramPath(L"proctree") + L"\" --pidfile \"" +
                                                     childPid + L"\" --sleep 600000") +
                       Fixture::ToolRecorder::WaitFor(gate) + "done\r\n");
    std::vector<Kit::AskSpec> questions;
    int answerReset = 1;  // "Clean up and reset" in the rule's dialog
    bool confirmReset = false;
    Kit::AnswerHook = [&](const Kit::AskSpec& request) -> std::optional<int> {
        questions.push_back(request);
        if (questions.size() == 1) return answerReset;
        return confirmReset ? 0 : -1;
    };
    DiskUsagePage& page = Open();
    Scan(Core::PathUtil::Windows() + L"\\WinSxS");
    ASSERT_FALSE(page.Items().empty());
    const std::wstring component = page.Items()[0]->FullPath();
    page.Select(page.Items()[0], true);
    ButtonNode& safe = ById<ButtonNode>(Root(), L"disk.safe");
    ASSERT_TRUE(PumpUntil([&] { return safe.Hwnd() && ::IsWindowVisible(safe.Hwnd()); }));

    // Declined: nothing runs.
    safe.Click();
    ASSERT_TRUE(PumpUntil([&] { return questions.size() == 2 && !page.Busy(); }));
    EXPECT_EQ(questions[1].title, L"Windows component store");
    EXPECT_EQ(questions[1].message, L"After a reset, installed Windows updates can no longer be uninstalled. Continue?");
    ASSERT_EQ(questions[1].buttons.size(), 2u);
    EXPECT_EQ(questions[1].buttons[0], L"Clean up and reset");
    EXPECT_EQ(questions[1].ClassOf(0), BtnClass::Danger);
    EXPECT_TRUE(dism.Calls().empty());

    // Confirmed: DISM runs, held by the gate; the status says it takes a while; Stop ends it.
    questions.clear();
    confirmReset = true;
    safe.Click();
    // The child's id is in its file once the line ends.
    ASSERT_TRUE(PumpUntil([&] { return Fixture::ReadBytes(childPid).ends_with('\n') && dism.Calls().size() == 1; }));
    EXPECT_EQ(dism.Calls(), std::vector<std::wstring>{L"/Online /Cleanup-Image /StartComponentCleanup /ResetBase"});
    EXPECT_TRUE(page.Busy());
    EXPECT_EQ(ById<TextNode>(Root(), L"operation.status").Text(),
              L"Working... Clean up and reset  (this can take several minutes)");
    const auto child = static_cast<DWORD>(std::stoul(Fixture::ReadBytes(childPid)));
    Core::UniqueHandle childProcess(::OpenProcess(SYNCHRONIZE, FALSE, child));
    ASSERT_TRUE(childProcess);
    ButtonNode& stop = ById<ButtonNode>(Root(), L"disk.stop");
    ASSERT_TRUE(stop.IsVisible() && stop.IsEnabled());
    stop.Click();
    // The area is read again after the stop; then the status line says it stopped.
    ASSERT_TRUE(PumpUntil(
        [&] { return !page.Busy() && ById<TextNode>(Root(), L"operation.status").Text() == L"Stopped"; }));
    EXPECT_FALSE(Fixture::Exists(gate)) << "ended by Stop, not by its gate";
    EXPECT_EQ(::WaitForSingleObject(childProcess.get(), 10000), WAIT_OBJECT_0) << "the tool's child ended with it";
    EXPECT_EQ(questions.size(), 2u) << "no problem reported for a stop";
    EXPECT_TRUE(Fixture::Exists(component));
}

TEST_F(DiskUsagePageWindow, AnInstalledProgramsFolderGoesThroughTheRealUninstallWizardFromTheListsMenu) {
    // A real NSIS program, installed silently; its uninstaller removes its own folder.
    const auto install = Core::Processes::Run(Fixture::BuiltFixture(L"tidy-nsis.exe"), L"/S", Fixture::PatienceMs(), false);
    ASSERT_EQ(install.ExitCode, 0) << Core::Text::ToUtf8(install.Output);
    const std::wstring programFiles = Core::PathUtil::ProgramFiles();
    const std::wstring folder = programFiles + L"\\VantorelTidyNsis";
    ASSERT_TRUE(Fixture::Exists(folder));
    AppState::Inventory = nullptr;
    PumpUntil(AppState::ReloadAsync());
    const bool restorePoint = Core::Settings::RestorePoint;
    const int scanMode = Core::Settings::ScanMode;
    Core::Settings::RestorePoint = false;
    Core::Settings::ScanMode = 0;
    std::vector<std::weak_ptr<UninstallWizard>> opened;
    UninstallWizard::OpenedHook = [&](const std::shared_ptr<UninstallWizard>& wizard) { opened.push_back(wizard); };

    host_ = Fixture::PageHostWindow::Make(1100, 720);
    page_ = DiskUsagePage::Make(*host_, &UninstallWizard::Run);
    host_->Host(page_);
    host_->Show();
    PumpPending();
    DiskUsagePage& page = *page_;
    Scan(programFiles);
    const DiskNode* root = page.Root();
    const DiskNode* program = Child(*root, L"VantorelTidyNsis");
    ASSERT_NE(program, nullptr);
    const auto row = std::find(page.Items().begin(), page.Items().end(), program) - page.Items().begin();
    SelectRow(static_cast<int>(row));
    ASSERT_EQ(page.Selected(), program);

    std::wstring pick = L"Installed program: remove safely...";
    AnswerMenusWith(&pick);
    HWND list = page.List().Hwnd();
    ::SendMessageW(list, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list), MAKELPARAM(-1, -1));
    ASSERT_TRUE(PumpUntil([&] { return !opened.empty(); }));
    EXPECT_EQ(asked_, std::vector<std::wstring>{L"Installed program"});
    EXPECT_NE(messages_[0].find(L"This folder belongs to \"Vantorel Tidy Nsis\"."), std::wstring::npos);
    std::shared_ptr<UninstallWizard> wizard = opened.front().lock();
    ASSERT_NE(wizard, nullptr);
    EXPECT_EQ(WindowText(wizard->Hwnd()), L"Uninstall \u2014 Vantorel Tidy Nsis");
    EXPECT_EQ(ById<TextNode>(wizard->Content().Root(), L"wizard.title").Text(), L"Vantorel Tidy Nsis");
    ASSERT_TRUE(PumpUntil([&] { return !wizard->CheckingUninstallers(); }));  // a worker looks for the uninstaller
    EXPECT_EQ(ById<ButtonNode>(wizard->Content().Root(), L"wizard.start").Text(), L"Start uninstall");

    // It runs: the program's own uninstaller, silently, then the scan and the cleaner.
    ById<CheckNode>(wizard->Content().Root(), L"wizard.silent").Click();
    ById<ButtonNode>(wizard->Content().Root(), L"wizard.start").Click();
    ASSERT_TRUE(PumpUntil([&] { return wizard->Stage() == WizardStage::Review; }, 2 * Fixture::Patience()));
    EXPECT_FALSE(Fixture::Exists(folder));
    ById<ButtonNode>(wizard->Content().Root(), L"wizard.delete").Click();
    ASSERT_TRUE(PumpUntil([&] { return wizard->Stage() == WizardStage::Result; }));
    ById<ButtonNode>(wizard->Content().Root(), L"wizard.close").Click();
    wizard.reset();

    // When the wizard has closed, the page reads the place again: the folder left the tree.
    ASSERT_TRUE(PumpUntil([&] { return opened.front().expired() && !Child(*page.Root(), L"VantorelTidyNsis"); }));
    EXPECT_EQ(page.Root(), root);
    EXPECT_EQ(page.Selected(), nullptr);
    EXPECT_EQ(std::find_if(page.Items().begin(), page.Items().end(),
                           [](const DiskNode* item) { return item->Name() == L"VantorelTidyNsis"; }),
              page.Items().end());
    EXPECT_TRUE(UiErrors().empty());

    Core::Settings::RestorePoint = restorePoint;
    Core::Settings::ScanMode = scanMode;
    PumpUntil(AppState::ReloadAsync());
}

TEST_F(DiskUsagePageWindow, Screenshots) {
    const std::wstring artifacts = Fixture::ArtifactsFolder() + L"\\disk";
    for (int vi = 0; vi <= 1; ++vi) {
        L::Vi = vi == 1;
        if (page_) {
            page_->Detach();
            host_->Destroy();
        }
        DiskUsagePage& page = Open();
        Scan(folder_.Path());
        page.Select(page.Items()[1], true);
        for (int dark = 1; dark >= 0; --dark) {
            AppTheme::SetDark(dark == 1);
            for (int sunburst = 0; sunburst <= 1; ++sunburst) {
                page.SetMode(sunburst == 1);
                PumpPending();
                const std::wstring name = std::wstring(vi ? L"vi" : L"en") + (dark ? L"-dark" : L"-light") +
                                          (sunburst ? L"-sunburst" : L"-treemap") + L".png";
                EXPECT_TRUE(Fixture::ScreenPixels(host_->Hwnd()).SavePng(artifacts + L"\\" + name));
            }
            page.SetExpanded(true);
            PumpPending();
            EXPECT_TRUE(Fixture::ScreenPixels(host_->Hwnd())
                            .SavePng(artifacts + L"\\" + (vi ? L"vi" : L"en") + (dark ? L"-dark" : L"-light") +
                                     L"-fullscreen.png"));
            page.SetExpanded(false);
        }
    }
    AppTheme::SetDark(false);
}

}  // namespace
}  // namespace Vantorel::Ui
