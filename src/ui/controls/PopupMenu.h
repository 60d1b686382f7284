#pragma once
// A context menu: TrackPopupMenuEx (keyboard and mnemonics for free) with owner-drawn items
// in the palette's colours over a MENUINFO background brush. The window that owns the menu
// (a Surface or a Window) routes WM_MEASUREITEM/WM_DRAWITEM of menus here.

#include <windows.h>

#include <functional>
#include <string>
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

    // Shows the menu at a screen point (pixels) until the user picks or dismisses it; runs the
    // picked item's action and returns its index, or -1. Runs a native modal loop (the
    // dispatcher keeps running inside it).
    int Show(HWND owner, POINT screen);
    // For tests: the answer Show would get from the user, without showing anything.
    static inline std::function<int(const PopupMenu&)> PickHook;

    // The owner window's handlers for ODT_MENU items.
    static bool Measure(MEASUREITEMSTRUCT& item);
    static bool Draw(const DRAWITEMSTRUCT& item);

private:
    std::vector<Item> items_;
};

}  // namespace Vantorel::Ui
