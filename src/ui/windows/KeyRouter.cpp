#include "ui/windows/KeyRouter.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "ui/controls/ControlNode.h"
#include "ui/controls/KeyboardFocus.h"
#include "ui/controls/MessageParams.h"
#include "ui/windows/Window.h"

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

// What the focused control asks of the dialog manager for this key; 0 when nothing inside
// `root` has the focus.
LRESULT FocusCode(HWND root, const MSG& message) {
    HWND focus = ::GetFocus();
    if (!focus || !::IsChild(root, focus)) return 0;
    MSG copy = message;
    return ::SendMessageW(focus, WM_GETDLGCODE, message.wParam, reinterpret_cast<LPARAM>(&copy));
}

constexpr LRESULT AnyButton = DLGC_BUTTON | DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON;

// True when the focused control takes this key itself.
bool FocusWantsKey(const MSG& message, LRESULT code) {
    if (code & (DLGC_WANTMESSAGE | DLGC_WANTALLKEYS)) return true;
    // Editing keys stay in what edits text (edit boxes, combo box edits), not in every control
    // that only keeps typed characters from the dialog manager (the charts).
    const bool editingKey = message.wParam == VK_BACK || message.wParam == VK_DELETE;
    if (editingKey && (code & DLGC_HASSETSEL)) return true;
    // Enter presses the focused button or ticks the focused box (PressForEnter).
    return message.wParam == VK_RETURN && (code & AnyButton);
}

// The window's default button, where it can be pressed.
HWND DefaultButton(HWND root) {
    const Window* window = Window::FromHwnd(root);
    const ControlNode* button = window ? window->defaultButton.get() : nullptr;
    HWND hwnd = button ? button->Hwnd() : nullptr;
    return hwnd && KeyboardFocus::CanHold(hwnd) ? hwnd : nullptr;
}

// Enter that no window key handler took, whatever gave the focus. The dialog manager presses
// only a push button that Tab reached (it marks that one as the default); a button focused by
// a click or by the program, and every check box, would get IDOK, which no window acts on.
// A text box keeps Enter as it always did: there it is the box's or the page's.
bool PressForEnter(HWND root, LRESULT code, const MSG& message) {
    if (code & (DLGC_WANTMESSAGE | DLGC_WANTALLKEYS | DLGC_HASSETSEL)) return false;
    HWND target = (code & AnyButton) ? ::GetFocus() : DefaultButton(root);
    if (!target) return false;
    // A held key repeats: one press acts once, and a box that opened under the key is not
    // answered by its repeats.
    const bool repeat = (message.lParam & (LPARAM{1} << 30)) != 0;
    if (!repeat) ::SendMessageW(target, BM_CLICK, 0, 0);
    return true;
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
    const LRESULT code = FocusCode(root, message);
    const bool functionKey = vk == VK_F5 || vk == VK_F11;
    if (functionKey || !FocusWantsKey(message, code)) {
        // A copy: a handler may register or unregister others (a page replaced by F5).
        std::vector<std::shared_ptr<Handler>> handlers;
        for (auto it = Registrations().rbegin(); it != Registrations().rend(); ++it) {
            if (it->window == root) handlers.push_back(it->handler);
        }
        const KeyPress key{vk, KeyDown(VK_CONTROL), KeyDown(VK_SHIFT), KeyDown(VK_MENU)};
        for (const auto& handler : handlers) {
            if ((*handler)(key)) return true;
        }
    }
    return vk == VK_RETURN && message.message == WM_KEYDOWN && PressForEnter(root, code, message);
}

}  // namespace Vantorel::Ui
