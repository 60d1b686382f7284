#pragma once
// A context menu: TrackPopupMenuEx (keyboard and mnemonics for free) with owner-drawn items
// in the palette's colours over a MENUINFO background brush. The window that owns the menu
// routes WM_MEASUREITEM/WM_DRAWITEM of menus here: a Surface, a Window, and every control
// (a list is the usual owner of its context menu).
//
// The menu runs a native modal loop in which the dispatcher keeps running: coroutines
// resume, a reload may replace what a list shows, the page that built the menu may even be
// replaced. So Show works on a copy of the items, and a ContextMenu hands each action the
// target it was opened for instead of letting it look at the list again.

#include <windows.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Vantorel::Ui {

class PopupMenu {
public:
    static constexpr float ItemHeight = 32, SeparatorHeight = 9, PadX = 12, IconSize = 16, Gap = 10, MinWidth = 180;

    struct Item {
        std::wstring text;
        std::wstring icon;  // 24×24 path, may be empty
        std::function<void()> action;
        bool danger = false;
        bool enabled = true;
        bool separator = false;
    };

    PopupMenu& Add(std::wstring text, std::function<void()> action, std::wstring icon = {}, bool danger = false);
    PopupMenu& AddSeparator();
    [[nodiscard]] std::vector<Item>& Items() { return items_; }
    [[nodiscard]] const std::vector<Item>& Items() const { return items_; }

    // Shows the menu at a screen point (pixels) until the user picks or dismisses it; runs the
    // picked item's action and returns its index, or -1. Runs a native modal loop (the
    // dispatcher keeps running inside it); the menu object may be destroyed meanwhile.
    int Show(HWND owner, POINT screen) const;
    // For tests: the answer Show would get from the user, without showing anything.
    static inline std::function<int(const PopupMenu&)> PickHook;

    // The owner window's handlers for ODT_MENU items.
    static bool Measure(MEASUREITEMSTRUCT& item);
    static bool Draw(const DRAWITEMSTRUCT& item);

private:
    std::vector<Item> items_;
};

// A menu built once (a page's list menu) whose actions act on what it is opened for:
//
//   ContextMenu<ProgramRef> menu;
//   menu.Add(L::T(L"Uninstall"), [this](const ProgramRef& p) { Uninstall(p); }, TrashIcon);
//   list->onContextMenu = [this](int row, POINT at) { menu_.Show(list_->Hwnd(), at, RowTarget(row)); };
//
// The target is taken when the menu opens; whatever the list shows by the time an item is
// picked, the action gets that target.
template <class Target>
class ContextMenu {
public:
    using Action = std::function<void(const Target&)>;

    ContextMenu& Add(std::wstring text, Action action, std::wstring icon = {}, bool danger = false) {
        entries_.push_back({std::move(text), std::move(icon), std::move(action), danger, false});
        return *this;
    }
    ContextMenu& AddSeparator() {
        entries_.push_back({{}, {}, {}, false, true});
        return *this;
    }

    // Shows the menu for `target` (see PopupMenu::Show); the picked item's action gets it.
    int Show(HWND owner, POINT screen, Target target) const {
        PopupMenu menu;
        for (const Entry& entry : entries_) {
            if (entry.separator) {
                menu.AddSeparator();
                continue;
            }
            std::function<void()> bound;
            if (entry.action) bound = [action = entry.action, target] { action(target); };
            menu.Add(entry.text, std::move(bound), entry.icon, entry.danger);
        }
        return menu.Show(owner, screen);
    }

private:
    struct Entry {
        std::wstring text, icon;
        Action action;
        bool danger = false;
        bool separator = false;
    };
    std::vector<Entry> entries_;
};

}  // namespace Vantorel::Ui
