#pragma once
// A page of the program's own main window, for page suites: the window opened (its first
// program-list load done) on that page, and screenshots of the page in both languages and
// both themes.

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/L.h"
#include "app/shell/MainWindow.h"
#include "support/Pump.h"
#include "ui/Screenshot.h"
#include "ui/graphics/AppTheme.h"

namespace Vantorel::Fixture {

// The main window with the program's pages, opened and showing page `page`.
inline std::shared_ptr<MainWindow> OpenMainWindowOn(int page) {
    auto window = MainWindow::Make();
    Ui::Task<> opened = window->Open();
    PumpUntil(opened);
    window->Navigate(page);
    return window;
}

// Saved as T:\artifacts\ui\<folder>\<dark|light>-<en|vi>-page<N>.png. `rebuilt` runs after a
// language switch has built the pages anew (a page that loads on showing waits for it there).
inline void ShootPage(MainWindow& window, int page, const std::wstring& folderName,
                      const std::function<void()>& rebuilt = {}) {
    const std::wstring folder = ArtifactsFolder() + L"\\" + folderName;
    for (const bool vietnamese : {false, true}) {
        if (L::Vi != vietnamese) {
            window.SwitchLanguage();
            PumpPending();
            if (rebuilt) rebuilt();
        }
        for (int dark = 1; dark >= 0; --dark) {
            if (Ui::AppTheme::IsDark() != (dark == 1)) window.ToggleTheme();
            PumpPending();
            ScreenPixels shot(window.Hwnd());
            EXPECT_TRUE(shot.SavePng(folder + L"\\" + (dark ? L"dark" : L"light") + (vietnamese ? L"-vi" : L"-en") +
                                     L"-page" + std::to_wstring(page) + L".png"));
        }
    }
}

}  // namespace Vantorel::Fixture
