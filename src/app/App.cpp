#include "app/App.h"

#include "app/ErrorBox.h"

#include "app/MainWindowPlaceholder.h"
#include "core/AppLog.h"
#include "core/support/ExceptionText.h"
#include "core/Handles.h"
#include "ui/runtime/Dispatcher.h"
#include "ui/windows/MessageLoop.h"

#include <commctrl.h>
#include <gdiplus.h>

namespace Vantorel {
namespace {

LONG WINAPI OnUnhandledException(EXCEPTION_POINTERS* info) {
    wchar_t text[96];
    swprintf(text, std::size(text), L"Unhandled exception 0x%08lX.",
             static_cast<unsigned long>(info && info->ExceptionRecord ? info->ExceptionRecord->ExceptionCode : 0));
    Core::AppLog::Write(std::wstring(L"Fatal error: ") + text);
    ::MessageBoxW(nullptr, text, L"Vantorel — Fatal Error", MB_ICONERROR);
    ::ExitProcess(1);
}

}  // namespace

void App::Run(const std::vector<std::wstring>&) {
    ::SetUnhandledExceptionFilter(OnUnhandledException);
    ::SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);  // the manifest asks too
    Core::ComApartment com(COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES |
                                                        ICC_TAB_CLASSES | ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&controls);
    Gdiplus::GdiplusStartupInput gdiplusInput;
    ULONG_PTR gdiplusToken = 0;
    Gdiplus::GdiplusStartup(&gdiplusToken, &gdiplusInput, nullptr);
    struct GdiplusScope {
        ULONG_PTR token;
        ~GdiplusScope() {
            if (token) Gdiplus::GdiplusShutdown(token);
        }
    } gdiplus{gdiplusToken};

    Ui::Dispatcher::Init();  // this thread becomes the UI thread
    Initialize();
    OnFrameworkInitializationCompleted();
    Ui::RunMessageLoop();
}

void App::Initialize() {}

void App::OnFrameworkInitializationCompleted() {
    HookErrorFunnels();
    ErrorBox::SetOwner(MainWindowPlaceholder::Open());
}

void App::HookErrorFunnels() {
    Ui::Dispatcher::OnUiError = &App::OnUiError;
    Ui::Dispatcher::OnBackgroundError = &App::OnBackgroundError;
}

void App::OnUiError(std::exception_ptr error) noexcept {
    const std::wstring text = Core::ExceptionText(error);
    Core::AppLog::Write(L"UI error: " + text);
    ErrorBox::Show(text);
}

void App::OnBackgroundError(std::exception_ptr error) noexcept {
    Core::AppLog::Write(L"Background error: " + Core::ExceptionText(error));
}

}  // namespace Vantorel
