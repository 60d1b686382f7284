#pragma once
// Base of the kit suites: the test thread is the UI thread (dispatcher, error funnels),
// GDI+ and the common controls are started as the program starts them, the theme saves into
// a folder of the test's own, and no dialog hook or scale override leaks into the next test.

#include <windows.h>
#include <commctrl.h>
// GDI+ needs the COM types that WIN32_LEAN_AND_MEAN leaves out.
#include <objidl.h>
#include <gdiplus.h>

#include <memory>

#include "core/Settings.h"
#include "support/Fixtures.h"
#include "ui/graphics/AppTheme.h"
#include "ui/kit/Kit.h"
#include "ui/controls/PopupMenu.h"
#include "ui/runtime/RuntimeFixture.h"
#include "ui/windows/Window.h"

namespace Vantorel::Fixture {

class KitFixture : public RuntimeFixture {
protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        static const ULONG_PTR gdiplus = [] {
            Gdiplus::GdiplusStartupInput input;
            ULONG_PTR token = 0;
            Gdiplus::GdiplusStartup(&token, &input, nullptr);
            INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES |
                                                                ICC_WIN95_CLASSES};
            ::InitCommonControlsEx(&controls);
            return token;
        }();
        (void)gdiplus;
        folder_ = std::make_unique<TempFolder>();
        Ui::AppTheme::SettingsFile = *folder_ / L"settings.cfg";
        Core::Settings::IsDark = true;
        Ui::AppTheme::Install();
    }
    void TearDown() override {
        Ui::Kit::AnswerHook = nullptr;
        Ui::PopupMenu::PickHook = nullptr;
        Ui::Window::ScaleOverride.reset();
        Ui::AppTheme::SettingsFile.clear();
        RuntimeFixture::TearDown();
        folder_.reset();
    }

private:
    std::unique_ptr<TempFolder> folder_;
};

}  // namespace Vantorel::Fixture
