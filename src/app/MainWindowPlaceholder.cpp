#include "app/MainWindowPlaceholder.h"

#include "app/App.h"

#include <windows.h>

#include <stdexcept>

namespace Vantorel::MainWindowPlaceholder {
namespace {

constexpr const wchar_t* kClassName = L"Vantorel.MainWindow";

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    try {
        if (message == WM_DESTROY) {
            ::PostQuitMessage(0);
            return 0;
        }
    } catch (...) {
        App::OnUiError(std::current_exception());
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

HWND Open() {
    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = kClassName;
    ::RegisterClassExW(&windowClass);

    const UINT dpi = ::GetDpiForSystem();
    const int width = ::MulDiv(1240, static_cast<int>(dpi), 96), height = ::MulDiv(800, static_cast<int>(dpi), 96);
    RECT work{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const int x = work.left + ((work.right - work.left) - width) / 2;
    const int y = work.top + ((work.bottom - work.top) - height) / 2;
    HWND window = ::CreateWindowExW(0, kClassName, L"Vantorel 1.0.0.0 (x64)", WS_OVERLAPPEDWINDOW, x, y, width, height,
                                    nullptr, nullptr, instance, nullptr);
    if (!window) throw std::runtime_error("The main window could not be created.");
    ::ShowWindow(window, SW_SHOWNORMAL);
    ::UpdateWindow(window);
    return window;
}

}  // namespace Vantorel::MainWindowPlaceholder
