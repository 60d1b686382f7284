#include "ui/windows/KeyRouter.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "ui/controls/MessageParams.h"

namespace Vantorel::Ui {
namespace {

struct Registration {
    HWND window;
    size_t id;
    std::shared_ptr<KeyRouter::Handler> handler;
};

// UI thread only; never destroyed (subscriptions may end during exit).
std::vector<Registration>& Registrations() {
    static auto& list = *new std::vector<Registration>;
    return list;
}

// True when the focused control takes this key itself.
bool FocusWantsKey(const MSG& message) {
    HWND focus = ::GetFocus();
    if (!focus) return false;
    MSG copy = message;
    const LRESULT code = ::SendMessageW(focus, WM_GETDLGCODE, message.wParam, reinterpret_cast<LPARAM>(&copy));
    if (code & (DLGC_WANTMESSAGE | DLGC_WANTALLKEYS)) return true;
    // Editing keys stay in what edits text (edit boxes, combo box edits), not in every control
    // that only keeps typed characters from the dialog manager (the charts).
    const bool editingKey = message.wParam == VK_BACK || message.wParam == VK_DELETE;
    if (editingKey && (code & DLGC_HASSETSEL)) return true;
    // Enter presses the focused button (or ticks the focused box) as it always does.
    return message.wParam == VK_RETURN && (code & (DLGC_BUTTON | DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON));
}

}  // namespace

bool KeyRouter::IsWindowKey(UINT vk) noexcept {
    return vk == VK_F5 || vk == VK_F11 || vk == VK_ESCAPE || vk == VK_BACK || vk == VK_DELETE || vk == VK_RETURN;
}

Core::Subscription KeyRouter::Register(HWND topLevel, Handler handler) {
    static size_t lastId = 0;
    const size_t id = ++lastId;
    Registrations().push_back({topLevel, id, std::make_shared<Handler>(std::move(handler))});
    return Core::Subscription([id] { std::erase_if(Registrations(), [id](const Registration& r) { return r.id == id; }); });
}

bool KeyRouter::PreTranslate(const MSG& message) {
    if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN) return false;
    const auto vk = static_cast<UINT>(message.wParam);
    if (!IsWindowKey(vk) || !message.hwnd) return false;
    HWND root = ::GetAncestor(message.hwnd, GA_ROOT);
    if (!root || !::IsWindowEnabled(root)) return false;
    const bool functionKey = vk == VK_F5 || vk == VK_F11;
    if (!functionKey && FocusWantsKey(message)) return false;
    // A copy: a handler may register or unregister others (a page replaced by F5).
    std::vector<std::shared_ptr<Handler>> handlers;
    for (auto it = Registrations().rbegin(); it != Registrations().rend(); ++it) {
        if (it->window == root) handlers.push_back(it->handler);
    }
    const KeyPress key{vk, KeyDown(VK_CONTROL), KeyDown(VK_SHIFT), KeyDown(VK_MENU)};
    for (const auto& handler : handlers) {
        if ((*handler)(key)) return true;
    }
    return false;
}

}  // namespace Vantorel::Ui
