#pragma once
// What the pages open through the shell, with a refusal shown in an error dialog owned by
// `owner` (nothing is opened then).
//
// - OpenDataFolder: the data folder in Explorer. A missing folder is made only through the
//   program's secured creation (Administrators and SYSTEM alone may write there).
// - OpenThroughShell: an address, document or Windows tool (Processes::OpenShell: addresses
//   and documents with the desktop user's normal rights, never as administrator).
// - ExplorerShow: Explorer at a path (Processes::ShowInExplorer). It looks first whether the
//   path is a folder or a file, which on a share that stopped answering waits for as long as
//   the share does: pages call it on a worker, and tests stand in for it.

#include <windows.h>

#include <functional>
#include <string>

#include "ui/runtime/Task.h"

namespace Vantorel::Ui {

[[nodiscard]] Task<> OpenDataFolder(HWND owner);
// title: the dialog's title, translated.
[[nodiscard]] Task<> OpenThroughShell(HWND owner, std::wstring target, std::wstring title);

using ExplorerShow = std::function<void(const std::wstring& path)>;

}  // namespace Vantorel::Ui
