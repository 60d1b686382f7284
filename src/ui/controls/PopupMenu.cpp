#include "ui/controls/PopupMenu.h"

#include <oleacc.h>

#include <cmath>

#include "core/base/Handles.h"
#include "ui/graphics/AppTheme.h"
#include "ui/graphics/Fonts.h"
#include "ui/graphics/GdiPainter.h"

namespace Vantorel::Ui {
namespace {

constexpr ULONG_PTR Signature = 0x564D454E;  // marks our item data

// What an owner-drawn item carries while the menu is open. It starts with the text screen
// readers read for the item: the system's menu object knows no other for owner-drawn items.
struct DrawData {
    MSAAMENUINFO spoken{MSAA_MENU_SIG, 0, nullptr};
    ULONG_PTR signature = Signature;
    const PopupMenu::Item* item = nullptr;
    float scale = 1;
};

constexpr TextStyle MenuFont{13, 400, false};

}  // namespace

PopupMenu& PopupMenu::Add(std::wstring text, std::function<void()> action, std::wstring icon, bool danger) {
    Item item;
    item.text = std::move(text);
    item.action = std::move(action);
    item.icon = std::move(icon);
    item.danger = danger;
    items_.push_back(std::move(item));
    return *this;
}

PopupMenu& PopupMenu::AddSeparator() {
    Item item;
    item.separator = true;
    items_.push_back(std::move(item));
    return *this;
}

int PopupMenu::Show(HWND owner, POINT screen) const {
    // The loop below may destroy this menu: from here on only the copy is used.
    const std::vector<Item> items = items_;
    int picked = -1;
    if (PickHook) {
        picked = PickHook(*this);
    } else {
        const Core::UniqueMenu owned(::CreatePopupMenu());
        if (!owned) return -1;
        HMENU menu = owned.get();
        const UINT dpi = ::GetDpiForWindow(owner);
        const float scale = static_cast<float>(dpi ? dpi : 96) / 96.0f;
        std::vector<DrawData> data(items.size());
        for (size_t i = 0; i < items.size(); ++i) {
            data[i].item = &items[i];
            data[i].scale = scale;
            if (!items[i].separator) {
                data[i].spoken.cchWText = static_cast<DWORD>(items[i].text.size());
                data[i].spoken.pszWText = const_cast<LPWSTR>(items[i].text.c_str());  // read only
            }
            UINT flags = MF_OWNERDRAW | (items[i].separator ? MF_SEPARATOR : 0u);
            if (!items[i].enabled) flags |= MF_GRAYED;
            ::AppendMenuW(menu, flags, i + 1, reinterpret_cast<LPCWSTR>(&data[i]));
        }
        MENUINFO info{};
        info.cbSize = sizeof(info);
        info.fMask = MIM_BACKGROUND;
        info.hbrBack = AppTheme::Brush(Key::Surface);
        ::SetMenuInfo(menu, &info);
        const UINT command = static_cast<UINT>(
            ::TrackPopupMenuEx(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN, screen.x, screen.y, owner, nullptr));
        picked = command ? static_cast<int>(command) - 1 : -1;
    }
    if (picked < 0 || picked >= static_cast<int>(items.size())) return -1;
    const Item& item = items[static_cast<size_t>(picked)];
    if (item.separator || !item.enabled) return -1;
    if (item.action) item.action();
    return picked;
}

bool PopupMenu::Measure(MEASUREITEMSTRUCT& mi) {
    const auto* data = reinterpret_cast<const DrawData*>(mi.itemData);
    if (!data || data->spoken.dwMSAASignature != MSAA_MENU_SIG || data->signature != Signature) return false;
    const float s = data->scale;
    if (data->item->separator) {
        mi.itemWidth = 1;
        mi.itemHeight = static_cast<UINT>(std::lround(SeparatorHeight * s));
        return true;
    }
    Core::UniqueDc dc(::CreateCompatibleDC(nullptr));
    Core::SelectedObject font(dc.get(), Fonts::Get(MenuFont, s));
    RECT r{0, 0, 0, 0};
    ::DrawTextW(dc.get(), data->item->text.c_str(), -1, &r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    const float textW = static_cast<float>(r.right) / s;
    // Windows adds the width of a check mark to owner-drawn items; it is not ours to draw.
    const float checkW = static_cast<float>(::GetSystemMetrics(SM_CXMENUCHECK)) / s;
    const float w = std::max(MinWidth, PadX * 2 + IconSize + Gap + textW) - checkW;
    mi.itemWidth = static_cast<UINT>(std::lround(std::max(40.0f, w) * s));
    mi.itemHeight = static_cast<UINT>(std::lround(ItemHeight * s));
    return true;
}

bool PopupMenu::Draw(const DRAWITEMSTRUCT& di) {
    const auto* data = reinterpret_cast<const DrawData*>(di.itemData);
    if (!data || data->spoken.dwMSAASignature != MSAA_MENU_SIG || data->signature != Signature) return false;
    const Palette& pal = AppTheme::Current();
    const float s = data->scale;
    const float w = static_cast<float>(di.rcItem.right - di.rcItem.left) / s;
    const float h = static_cast<float>(di.rcItem.bottom - di.rcItem.top) / s;
    GdiPainter p(di.hDC, pal, s, {di.rcItem.left, di.rcItem.top});
    p.Fill({0, 0, w, h}, pal.Surface);
    const PopupMenu::Item& item = *data->item;
    if (item.separator) {
        p.Fill({PadX / 2, h / 2, std::max(0.0f, w - PadX), 1}, pal.Border);
        return true;
    }
    const bool hot = (di.itemState & ODS_SELECTED) != 0;
    const bool disabled = (di.itemState & (ODS_GRAYED | ODS_DISABLED)) != 0;
    if (hot && !disabled) p.Round({3, 2, w - 6, h - 4}, 6, pal.SurfaceHover);
    const Rgba under = hot && !disabled ? pal.SurfaceHover : pal.Surface;
    const Rgba fg = disabled ? pal.SubText : item.danger ? Colors::Danger : pal.Text;
    if (!item.icon.empty()) p.Icon(item.icon, {PadX, (h - IconSize) / 2, IconSize, IconSize}, fg);
    const float x = PadX + IconSize + Gap;
    p.Text(item.text, {x, 0, std::max(0.0f, w - x - PadX), h}, MenuFont, fg, under);
    return true;
}

}  // namespace Vantorel::Ui
