#include "ui/pages/ShellActions.h"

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

Task<> OpenThroughShell(HWND owner, std::wstring target, std::wstring title) {
    const Core::Processes::OpenResult opened = Core::Processes::OpenShell(target);
    if (!opened.Error) co_return;
    co_await Kit::Error(owner, std::move(title), *opened.Error);
}

}  // namespace Vantorel::Ui
