// The review list in a real window (a private display): tabs and group buttons pressed as the
// user presses them, ticks by click and Space copied to the wizard's own items, the context
// menu's copy and open, and pictures of the list in both themes.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include "app/L.h"
#include "core/processes/Processes.h"
#include "core/support/Text.h"
#include "support/Pump.h"
#include "ui/Screenshot.h"
#include "ui/kit/KitFixture.h"
#include "ui/pages/review/LeftoverView.h"

namespace Vantorel::Ui {
namespace {

using Core::Leftover;
using Core::LeftoverKind;
using Core::RegHive;
using Core::RegLoc;
namespace Reason = Core::LeftoverReason;
using Fixture::PumpPending;
using Fixture::PumpUntil;

Leftover Make(LeftoverKind kind, bool certain, const wchar_t* reason) {
    Leftover item;
    item.Kind = kind;
    item.Certain = certain;
    item.Selected = certain;
    item.Reason = reason;
    item.Program = L"Acme Tools & {0} 100%";
    return item;
}

std::shared_ptr<std::vector<Leftover>> Sample() {
    auto items = std::make_shared<std::vector<Leftover>>();
    auto key = Make(LeftoverKind::RegistryKey, true, Reason::KeyNamed);
    key.Key = RegLoc(RegHive::LocalMachine, L"SOFTWARE\\Acme");
    items->push_back(key);
    auto value = Make(LeftoverKind::RegistryValue, true, Reason::StartupEntry);
    value.Key = RegLoc(RegHive::LocalMachine, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run");
    value.ValueName = L"Acme Tray";
    items->push_back(value);
    auto similar = Make(LeftoverKind::RegistryKey, false, Reason::KeySimilar);
    similar.Key = RegLoc(RegHive::LocalMachine, L"SOFTWARE\\AcmeSoft");
    items->push_back(similar);
    auto folder = Make(LeftoverKind::Folder, true, Reason::InstallFolder);
    folder.Path = L"C:\\Program Files\\Acme";
    items->push_back(folder);
    auto weakFolder = Make(LeftoverKind::Folder, false, Reason::FolderSimilar);
    weakFolder.Path = L"C:\\ProgramData\\Acme2";
    items->push_back(weakFolder);
    auto link = Make(LeftoverKind::File, true, Reason::Shortcut);
    link.Path = L"C:\\users\\Public\\Desktop\\Acme.lnk";
    items->push_back(link);
    auto service = Make(LeftoverKind::Service, true, Reason::ProgramService);
    service.ServiceName = L"AcmeSvc";
    service.Key = RegLoc(RegHive::LocalMachine, L"SYSTEM\\CurrentControlSet\\Services\\AcmeSvc");
    items->push_back(service);
    auto task = Make(LeftoverKind::Task, false, Reason::ScheduledTask);
    task.TaskPath = L"\\Acme\\Update";
    task.Path = L"C:\\windows\\system32\\Tasks\\Acme\\Update";
    items->push_back(task);
    return items;
}

std::vector<bool> Ticks(const std::vector<Leftover>& items) {
    std::vector<bool> ticks;
    for (const auto& item : items) ticks.push_back(item.Selected);
    return ticks;
}

class LeftoverViewWindow : public Fixture::KitWindowFixture {
protected:
    void SetUp() override {
        KitWindowFixture::SetUp();
        items_ = Sample();
        auto view = std::make_unique<LeftoverView>(items_);
        view_ = view.get();
        changes_ = view_->SelectionChanged.Subscribe([this] { ++changed_; });
        window_ = Open(std::move(view), 760, 420);
        ASSERT_NE(view_->List().Hwnd(), nullptr);
    }

    // A click as the user makes it, at a point of a row (x in pixels from the list's left).
    void ClickRow(int row, int x, bool twice = false) {
        HWND list = view_->List().Hwnd();
        RECT r{};
        ASSERT_TRUE(ListView_GetItemRect(list, row, &r, LVIR_BOUNDS));
        const LPARAM at = MAKELPARAM(x, (r.top + r.bottom) / 2);
        ::SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
        ::SendMessageW(list, WM_LBUTTONUP, 0, at);
        if (twice) {
            ::SendMessageW(list, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
            ::SendMessageW(list, WM_LBUTTONUP, 0, at);
        }
        PumpPending();
    }
    // A click on a tab of the strip, where it is painted.
    void ClickTab(LeftoverTab tab) {
        const RectF r = view_->Tabs().TabRect(static_cast<int>(tab));
        const float scale = static_cast<float>(::GetDpiForWindow(view_->Tabs().Hwnd())) / 96.0f;
        const LPARAM at = MAKELPARAM(static_cast<int>((r.x + r.w / 2) * scale), static_cast<int>((r.y + r.h / 2) * scale));
        ::SendMessageW(view_->Tabs().Hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, at);
        ::SendMessageW(view_->Tabs().Hwnd(), WM_LBUTTONUP, 0, at);
    }
    POINT RowOnScreen(int row) {
        RECT r{};
        ListView_GetItemRect(view_->List().Hwnd(), row, &r, LVIR_BOUNDS);
        POINT p{r.left + 200, (r.top + r.bottom) / 2};
        ::ClientToScreen(view_->List().Hwnd(), &p);
        return p;
    }

    std::shared_ptr<std::vector<Leftover>> items_;
    LeftoverView* view_ = nullptr;
    std::shared_ptr<Window> window_;
    int changed_ = 0;
    Core::Subscription changes_;
};

TEST_F(LeftoverViewWindow, TabsFilterAndGroupButtonsTickOnlyTheCurrentTab) {
    const std::pair<LeftoverTab, const wchar_t*> labels[] = {{LeftoverTab::All, L"All (8)"},
                                                             {LeftoverTab::Registry, L"Registry (3)"},
                                                             {LeftoverTab::FilesAndFolders, L"Files & folders (3)"},
                                                             {LeftoverTab::ServicesAndTasks, L"Services & tasks (2)"}};
    for (const auto& [tab, label] : labels) EXPECT_EQ(view_->Tabs().Labels()[static_cast<size_t>(tab)], label);
    EXPECT_EQ(view_->Tabs().Current(), static_cast<int>(LeftoverTab::All));
    EXPECT_EQ(view_->List().Count(), 8);
    const std::vector<bool> preselected{true, true, false, true, false, true, true, false};
    EXPECT_EQ(Ticks(*items_), preselected);

    ClickTab(LeftoverTab::Registry);
    PumpPending();
    EXPECT_EQ(view_->Tab(), LeftoverTab::Registry);
    EXPECT_EQ(view_->Tabs().Current(), static_cast<int>(LeftoverTab::Registry));
    EXPECT_EQ(ListView_GetItemCount(view_->List().Hwnd()), 3);
    ASSERT_EQ(view_->Visible().size(), 3u);
    EXPECT_EQ(view_->Visible()[2], &(*items_)[2]);

    ::SendMessageW(view_->GroupButton(LeftoverGroup::None).Hwnd(), BM_CLICK, 0, 0);
    EXPECT_EQ(changed_, 1);
    EXPECT_EQ(Ticks(*items_), (std::vector<bool>{false, false, false, true, false, true, true, false}));

    ClickTab(LeftoverTab::All);
    EXPECT_EQ(ListView_GetItemCount(view_->List().Hwnd()), 8);
    // The folders are still ticked where the list reads them.
    EXPECT_TRUE(view_->List().rowChecked(3));

    ::SendMessageW(view_->GroupButton(LeftoverGroup::All).Hwnd(), BM_CLICK, 0, 0);
    EXPECT_EQ(Ticks(*items_), std::vector<bool>(8, true));
    ::SendMessageW(view_->GroupButton(LeftoverGroup::OnlyCertain).Hwnd(), BM_CLICK, 0, 0);
    EXPECT_EQ(Ticks(*items_), preselected);
    EXPECT_EQ(changed_, 3);
}

// Vietnamese tab labels are longer than the row beside the group buttons: the buttons move
// under the tabs, and no tab is cut or covered.
TEST_F(LeftoverViewWindow, InVietnameseTheGroupButtonsGiveWayToTheTabs) {
    L::Vi = true;
    auto items = Sample();
    auto view = std::make_unique<LeftoverView>(items);
    LeftoverView& shown = *view;
    auto window = Open(std::move(view), 820, 420);
    const Node& tabs = shown.Tabs();
    const RectF last = shown.Tabs().TabRect(LeftoverTabCount - 1);
    EXPECT_LE(last.Right(), tabs.Bounds().w + 0.5f) << "the last tab is painted whole";
    for (int group = 0; group < 3; ++group) {
        const Node* button = shown.Find(L"leftovers.group" + std::to_wstring(group));
        ASSERT_NE(button, nullptr);
        const bool beside = button->Bounds().x >= tabs.Bounds().x + last.Right();
        const bool under = button->Bounds().y >= tabs.Bounds().Bottom();
        EXPECT_TRUE(beside || under) << "group button " << group << " overlaps the tabs";
    }
    window->Destroy();
    PumpPending();
    L::Vi = false;
}

TEST_F(LeftoverViewWindow, TicksByClickAndSpaceReachTheWizardsItems) {
    // A click in the tick column ticks the similar-name key without selecting it.
    ClickRow(2, 10);
    EXPECT_TRUE((*items_)[2].Selected);
    EXPECT_TRUE(view_->List().Selected().empty());
    EXPECT_EQ(changed_, 1);
    // A click on the text selects; Space unticks the selected row.
    ClickRow(0, 300);
    EXPECT_EQ(view_->List().Selected(), std::vector<int>{0});
    ::SetFocus(view_->List().Hwnd());
    ::SendMessageW(view_->List().Hwnd(), WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_FALSE((*items_)[0].Selected);
    EXPECT_EQ(changed_, 2);
    // One row at a time: Ctrl+A selects nothing more.
    ::SendMessageW(view_->List().Hwnd(), WM_KEYDOWN, 'A', 0);
    ClickRow(1, 300);
    EXPECT_EQ(view_->List().Selected(), std::vector<int>{1});
    // Every row has the item's whole text as its tool tip.
    EXPECT_EQ(view_->List().rowTip(1), (*items_)[1].Display());
}

TEST_F(LeftoverViewWindow, CopyPathCopiesTheWholeDisplayLine) {
    int offered = 0;
    PopupMenu::PickHook = [&](const PopupMenu& menu) {
        ++offered;
        EXPECT_EQ(menu.Items().size(), 2u);
        EXPECT_EQ(menu.Items()[0].text, L"Open location");
        EXPECT_EQ(menu.Items()[1].text, L"Copy path");
        return 1;
    };
    const POINT at = RowOnScreen(1);
    ::SendMessageW(view_->List().Hwnd(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(view_->List().Hwnd()),
                   MAKELPARAM(at.x, at.y));
    EXPECT_EQ(offered, 1);
    const std::wstring expected = L"HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run  \u2192  Acme Tray";
    EXPECT_EQ((*items_)[1].Display(), expected);
    std::wstring copied;
    EXPECT_TRUE(PumpUntil([&] {
        copied = ClipboardText();
        return copied == expected;
    }));
    EXPECT_EQ(copied, expected);
}

TEST_F(LeftoverViewWindow, DoubleClickOnAServiceOpensTheRegistryEditorAtItsKey) {
    ClickTab(LeftoverTab::ServicesAndTasks);
    ClickRow(0, 300, true);
    std::wstring lastKey(512, L'\0');
    DWORD bytes = static_cast<DWORD>(lastKey.size() * sizeof(wchar_t));
    ASSERT_EQ(::RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Applets\\Regedit",
                             L"LastKey", RRF_RT_REG_SZ, nullptr, lastKey.data(), &bytes),
              ERROR_SUCCESS);
    lastKey.resize(bytes / sizeof(wchar_t) - 1);
    EXPECT_EQ(lastKey, L"Computer\\HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\AcmeSvc");
    // The editor the double click started goes again with the test.
    for (const auto& p : Core::Processes::Snapshot(false))
        if (Core::Text::IEquals(p.Name, L"regedit.exe")) Core::Processes::Kill(p.Pid);
}

TEST_F(LeftoverViewWindow, ListLooksRightInBothThemes) {
    ClickRow(3, 300);
    for (const bool dark : {true, false}) {
        AppTheme::SetDark(dark);
        // The violet database icon of the first row and the accent tick sit in the list.
        RECT list{};
        ::GetWindowRect(view_->List().Hwnd(), &list);
        ::MapWindowPoints(nullptr, window_->Hwnd(), reinterpret_cast<POINT*>(&list), 2);
        EXPECT_TRUE(PumpUntil([&] {
            const Fixture::ScreenPixels pixels(window_->Hwnd());
            return pixels.CountNear(list, Colors::Violet, 40).first > 10 &&
                   pixels.CountNear(list, Colors::Accent, 40).first > 10;
        }));
        Fixture::ScreenPixels shot(window_->Hwnd());
        EXPECT_GT(shot.CountNear(list, Colors::Violet, 40).first, 10) << dark;
        EXPECT_GT(shot.CountNear(list, Colors::Accent, 40).first, 10) << dark;
        const std::wstring file =
            Fixture::ArtifactsFolder() + L"\\review\\leftover-list-" + (dark ? L"dark" : L"light") + L".png";
        EXPECT_TRUE(shot.SavePng(file));
    }
}

}  // namespace
}  // namespace Vantorel::Ui
