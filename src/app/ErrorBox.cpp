#include "app/ErrorBox.h"

#include "ui/windows/ModalScope.h"

namespace Vantorel {

bool ErrorBox::Show(const std::wstring& text) noexcept {
    if (open_) return false;
    open_ = true;
    const HWND owner = owner_ && ::IsWindow(owner_) ? owner_ : nullptr;
    ::MessageBoxW(owner, text.c_str(), Caption, MB_ICONERROR | MB_OK);
    // The box enabled its owner on its way out, even if one of our dialogs still holds it.
    if (owner) Ui::ModalScope::Reassert(owner);
    open_ = false;
    return true;
}

}  // namespace Vantorel
