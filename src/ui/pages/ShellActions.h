#pragma once
// What the pages open through the shell, with a refusal shown in an error dialog owned by
// `owner` (nothing is opened then).
//
// - OpenDataFolder: the data folder in Explorer. A missing folder is made only through the
//   program's secured creation (Administrators and SYSTEM alone may write there).
// - OpenThroughShell: an address, document or Windows tool (Processes::OpenShell: addresses
//   and documents with the desktop user's normal rights, never as administrator).

#include <windows.h>

#include <string>

#include "ui/runtime/Task.h"

namespace Vantorel::Ui {

[[nodiscard]] Task<> OpenDataFolder(HWND owner);
// title: the dialog's title, translated.
[[nodiscard]] Task<> OpenThroughShell(HWND owner, std::wstring target, std::wstring title);

}  // namespace Vantorel::Ui
