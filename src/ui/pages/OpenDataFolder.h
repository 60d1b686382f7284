#pragma once
// "Open data folder": the data folder in Explorer. A missing folder is made only through the
// program's secured creation (Administrators and SYSTEM alone may write there); when that is
// refused, an error dialog says why and nothing is opened.

#include <windows.h>

#include "ui/runtime/Task.h"

namespace Vantorel::Ui {

[[nodiscard]] Task<> OpenDataFolder(HWND owner);

}  // namespace Vantorel::Ui
