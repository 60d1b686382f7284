#include "ui/kit/Pickers.h"

#include <shobjidl.h>

#include <memory>
#include <stdexcept>

#include "core/base/Handles.h"
#include "core/support/Text.h"
#include "core/base/WinError.h"
#include "ui/runtime/Signal.h"
#include "ui/windows/ModalScope.h"

namespace Vantorel::Ui::Kit {
namespace {

void Check(HRESULT hr, const char* what) {
    if (FAILED(hr)) throw std::runtime_error(std::string(what) + ": " + Core::Text::ToUtf8(Core::ErrorMessage(static_cast<DWORD>(hr))));
}

std::wstring PathOf(IShellItem& item) {
    Core::UniqueCoTaskMemory<wchar_t> path;
    Check(item.GetDisplayName(SIGDN_FILESYSPATH, path.put()), "A picked item has no file-system path");
    return path.get();
}

// Shows the dialog and returns the chosen paths (empty when cancelled).
std::vector<std::wstring> RunDialog(const PickRequest& request) {
    Core::ComPtr<IFileOpenDialog> dialog;
    Check(::CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(dialog.put())),
          "The file dialog could not be created");
    FILEOPENDIALOGOPTIONS options = 0;
    Check(dialog->GetOptions(&options), "The file dialog's options could not be read");
    options |= FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST | FOS_NOCHANGEDIR;
    options |= request.folders ? FOS_PICKFOLDERS : FOS_FILEMUSTEXIST;
    if (request.multiple && !request.folders) options |= FOS_ALLOWMULTISELECT;
    Check(dialog->SetOptions(options), "The file dialog's options could not be set");
    if (!request.title.empty()) dialog->SetTitle(request.title.c_str());
    if (!request.filters.empty()) {
        std::vector<COMDLG_FILTERSPEC> fileTypes;
        for (const FileFilter& f : request.filters) fileTypes.push_back({f.name.c_str(), f.patterns.c_str()});
        dialog->SetFileTypes(static_cast<UINT>(fileTypes.size()), fileTypes.data());
    }
    if (!request.initialFolder.empty()) {
        Core::ComPtr<IShellItem> folder;
        if (SUCCEEDED(::SHCreateItemFromParsingName(request.initialFolder.c_str(), nullptr, IID_PPV_ARGS(folder.put()))))
            dialog->SetFolder(folder.get());
    }
    const HRESULT shown = dialog->Show(request.owner);
    // The dialog enabled its owner on its way out, even if one of our windows still holds it.
    if (request.owner) ModalScope::Reassert(request.owner);
    if (shown == HRESULT_FROM_WIN32(ERROR_CANCELLED)) return {};
    Check(shown, "The file dialog failed");
    Core::ComPtr<IShellItemArray> items;
    Check(dialog->GetResults(items.put()), "The file dialog's choice could not be read");
    DWORD count = 0;
    Check(items->GetCount(&count), "The file dialog's choice could not be read");
    std::vector<std::wstring> paths;
    for (DWORD i = 0; i < count; ++i) {
        Core::ComPtr<IShellItem> item;
        Check(items->GetItemAt(i, item.put()), "The file dialog's choice could not be read");
        paths.push_back(PathOf(*item.get()));
    }
    return paths;
}

// The dialog opens from the queue: the handler that asked has returned by then.
Task<std::vector<std::wstring>> Pick(std::shared_ptr<const PickRequest> request) {
    if (PickerHook) {
        if (auto answer = PickerHook(*request)) co_return *answer;
    }
    Signal<std::vector<std::wstring>> chosen;
    auto failure = std::make_shared<std::exception_ptr>();
    Dispatcher::Post([request, chosen, failure]() mutable {
        try {
            chosen.Set(RunDialog(*request));
        } catch (...) {
            *failure = std::current_exception();
            chosen.Set(std::vector<std::wstring>{});
        }
    });
    std::vector<std::wstring> paths = co_await chosen;
    if (*failure) std::rethrow_exception(*failure);
    co_return paths;
}

}  // namespace

Task<std::optional<std::wstring>> PickFolder(HWND owner, std::wstring title, std::wstring initialFolder) {
    auto request = std::make_shared<const PickRequest>(owner, std::move(title), true, false, std::vector<FileFilter>{},
                                                       std::move(initialFolder));
    std::vector<std::wstring> paths = co_await Pick(request);
    if (paths.empty()) co_return std::nullopt;
    co_return paths.front();
}

Task<std::vector<std::wstring>> PickFiles(HWND owner, std::wstring title, std::vector<FileFilter> filters, bool multiple,
                                          std::wstring initialFolder) {
    auto request = std::make_shared<const PickRequest>(owner, std::move(title), false, multiple, std::move(filters),
                                                       std::move(initialFolder));
    co_return co_await Pick(request);
}

}  // namespace Vantorel::Ui::Kit
