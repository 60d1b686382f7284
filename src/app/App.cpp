#include "app/App.h"

#include "app/MainWindowPlaceholder.h"
#include "core/AppLog.h"
#include "core/support/ExceptionText.h"
#include "core/Handles.h"
#include "ui/runtime/Dispatcher.h"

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

void RunMessageLoop() {
    MSG message{};
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        HWND root = message.hwnd ? ::GetAncestor(message.hwnd, GA_ROOT) : nullptr;
        if (root && ::IsDialogMessageW(root, &message)) continue;
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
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
    RunMessageLoop();
}

void App::Initialize() {}

void App::OnFrameworkInitializationCompleted() {
    HookErrorFunnels();
    MainWindowPlaceholder::Open();
}

void App::HookErrorFunnels() {
    Ui::Dispatcher::OnUiError = &App::OnUiError;
    Ui::Dispatcher::OnBackgroundError = &App::OnBackgroundError;
}

void App::OnUiError(std::exception_ptr error) noexcept {
    const std::wstring text = Core::ExceptionText(error);
    Core::AppLog::Write(L"UI error: " + text);
    ::MessageBoxW(nullptr, text.c_str(), L"Vantorel — Error", MB_ICONERROR);
}

void App::OnBackgroundError(std::exception_ptr error) noexcept {
    Core::AppLog::Write(L"Background error: " + Core::ExceptionText(error));
}

}  // namespace Vantorel
