#include "app/App.h"

#include "app/ErrorBox.h"
#include "app/L.h"
#include "app/shell/MainWindow.h"
#include "core/base/AppLog.h"
#include "core/support/ExceptionText.h"
#include "core/base/Handles.h"
#include "core/base/Settings.h"
#include "ui/graphics/AppTheme.h"
#include "ui/runtime/Dispatcher.h"
#include "ui/windows/MessageLoop.h"

#include <commctrl.h>
#include <gdiplus.h>

namespace Vantorel {
namespace {

// Runs on the crashing thread, which may hold any lock, the heap's and the log's included:
// the text is made on the stack and the log is reached through its lock-free crash entry.
LONG WINAPI OnUnhandledException(EXCEPTION_POINTERS* info) {
    const DWORD code = info && info->ExceptionRecord ? info->ExceptionRecord->ExceptionCode : 0;
    wchar_t entry[] = L"Fatal error: Unhandled exception 0x00000000.";
    constexpr size_t kPrefix = 13, kDigits = 35;  // "Unhandled..." and its first hex digit
    for (int i = 0; i < 8; ++i) entry[kDigits + i] = L"0123456789ABCDEF"[(code >> (28 - 4 * i)) & 0xF];
    Core::AppLog::WriteCrashEntry(entry);
    ::MessageBoxW(nullptr, entry + kPrefix, L"Vantorel — Fatal Error", MB_ICONERROR);
    ::ExitProcess(1);
}

Ui::Task<> OpenMainWindow(std::shared_ptr<MainWindow> window) {
    co_await window->Open();
    App::Started().Raise(window->Hwnd());
}

}  // namespace

void App::Run(const std::vector<std::wstring>&) {
    Core::AppLog::PrepareCrashEntry();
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

void App::Initialize() {
    L::Vi = Core::Settings::IsVietnamese.load();
    Ui::AppTheme::Install();
}

void App::OnFrameworkInitializationCompleted() {
    HookErrorFunnels();
    static std::shared_ptr<MainWindow> window;
    static Core::Subscription endsTheProgram;
    window = MainWindow::Make();
    endsTheProgram = window->Closed.Subscribe([] { ::PostQuitMessage(0); });
    ErrorBox::SetOwner(window->Hwnd());
    Ui::Fire(OpenMainWindow(window));
}

Core::Event<HWND>& App::Started() {
    static Core::Event<HWND> started;
    return started;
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
