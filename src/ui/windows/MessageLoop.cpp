#include "ui/windows/MessageLoop.h"

#include "ui/runtime/Dispatcher.h"
#include "ui/windows/KeyRouter.h"

namespace Vantorel::Ui {

void ProcessMessage(MSG& message) {
    // The loop is no window procedure: a throwing key handler is reported here.
    if (GuardedCall([&] { return KeyRouter::PreTranslate(message); }, false)) return;
    HWND root = message.hwnd ? ::GetAncestor(message.hwnd, GA_ROOT) : nullptr;
    if (root && ::IsDialogMessageW(root, &message)) return;
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
}

int RunMessageLoop() {
    MSG message{};
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) ProcessMessage(message);
    return static_cast<int>(message.wParam);
}

}  // namespace Vantorel::Ui
