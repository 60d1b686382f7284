#pragma once
// The system's folder and file pickers (IFileOpenDialog), awaitable like Kit::Ask: the
// dialog opens from the queue once the calling handler has returned, modal to the owner,
// and the task finishes with the choice. The dialog runs its own modal loop, in which the
// dispatcher keeps running (handlers can re-enter: check the busy flag first).
//
//   const std::optional<std::wstring> folder = co_await Kit::PickFolder(Owner(), title, {});
//   if (!folder) co_return;   // cancelled
//
// UI thread only; COM is initialised there (the application object does it).

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/runtime/Task.h"

namespace Vantorel::Ui::Kit {

// One entry of the file type list: "Registry files" and "*.reg" (several: "*.reg;*.txt").
class FileFilter {
public:
    FileFilter(std::wstring name, std::wstring patterns) : name(std::move(name)), patterns(std::move(patterns)) {}
    std::wstring name, patterns;
};

// What a picker asks; what the test hook receives.
class PickRequest {
public:
    PickRequest(HWND owner, std::wstring title, bool folders, bool multiple, std::vector<FileFilter> filters,
                std::wstring initialFolder)
        : owner(owner),
          title(std::move(title)),
          folders(folders),
          multiple(multiple),
          filters(std::move(filters)),
          initialFolder(std::move(initialFolder)) {}
    HWND owner;
    std::wstring title;
    bool folders, multiple;
    std::vector<FileFilter> filters;
    std::wstring initialFolder;
};

// A folder (full file-system path), or nothing when the user cancelled.
[[nodiscard]] Task<std::optional<std::wstring>> PickFolder(HWND owner, std::wstring title, std::wstring initialFolder);
// Existing files (full paths), one unless `multiple`; empty when the user cancelled.
[[nodiscard]] Task<std::vector<std::wstring>> PickFiles(HWND owner, std::wstring title, std::vector<FileFilter> filters,
                                                        bool multiple, std::wstring initialFolder);

// Tests answer pickers here: the paths are the user's choice (empty: cancelled), without
// showing anything; nothing lets the dialog open.
inline std::function<std::optional<std::vector<std::wstring>>(const PickRequest&)> PickerHook;

}  // namespace Vantorel::Ui::Kit
