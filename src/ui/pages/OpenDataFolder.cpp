#include "ui/pages/OpenDataFolder.h"

#include "app/L.h"
#include "core/base/AppPaths.h"
#include "core/processes/Processes.h"
#include "ui/kit/Kit.h"

namespace Vantorel::Ui {

Task<> OpenDataFolder(HWND owner) {
    const std::wstring& folder = Core::AppPaths::Data();
    if (const auto error = Core::AppPaths::EnsureSecureFolder(folder)) {
        co_await Kit::Error(owner, L::T(L"Open data folder"), *error);
        co_return;
    }
    Core::Processes::ShowInExplorer(folder);
}

}  // namespace Vantorel::Ui
