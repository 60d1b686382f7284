#pragma once
// The application object: language and theme, the two error funnels, the main window and
// the message loop of the UI thread.

#include <windows.h>

#include <exception>
#include <string>
#include <vector>

#include "core/support/Event.h"

namespace Vantorel {

class App {
public:
    // Runs the UI on the calling thread until the main window closes.
    static void Run(const std::vector<std::wstring>& args);

    static void Initialize();
    static void OnFrameworkInitializationCompleted();
    // Routes the UI dispatcher's two error funnels to OnUiError and OnBackgroundError.
    static void HookErrorFunnels();

    // An exception escaped a handler on the UI thread: logged and shown; the program goes on.
    static void OnUiError(std::exception_ptr error) noexcept;
    // A background task failed and nobody awaited it: logged only.
    static void OnBackgroundError(std::exception_ptr error) noexcept;

    // Raised once on the UI thread when the main window is open and the program list's first
    // load has ended (the start benchmark times this); with the main window.
    static Core::Event<HWND>& Started();
};

}  // namespace Vantorel
