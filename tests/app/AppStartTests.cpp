// The real program started with a saved language and theme: its main window comes up in that
// language and those colours, and closing it ends the program with exit code 0.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "core/base/Handles.h"
#include "core/base/Settings.h"
#include "support/Fixtures.h"
#include "support/Wait.h"
#include "ui/Screenshot.h"
#include "ui/graphics/Palette.h"

namespace Vantorel {
namespace {


std::wstring TextOf(HWND window) {
    wchar_t text[128] = {};
    ::GetWindowTextW(window, text, 128);
    return text;
}

bool HasChildWithText(HWND parent, const std::wstring& text) {
    struct Search {
        const std::wstring* text;
        bool found = false;
    } search{&text};
    ::EnumChildWindows(
        parent,
        [](HWND child, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            if (TextOf(child) == *s->text) s->found = true;
            return !s->found;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

struct StartCase {
    const char* name;
    bool vietnamese, dark;
    const wchar_t* programsLabel;  // the first side-bar entry
    const wchar_t* languageButton;
    Ui::Rgba background;
};

TEST(AppStart, TheSavedLanguageAndThemeShapeTheFirstWindow) {
    const StartCase cases[] = {
        {"Language=vi, Style=light", true, false, L"Chương trình", L"English", Ui::LightPalette.Bg},
        {"Language=en, Style=dark", false, true, L"Programs", L"Tiếng Việt", Ui::DarkPalette.Bg},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture::TempFolder folder;
        const std::wstring exe = folder / L"Vantorel.exe";
        ASSERT_TRUE(::CopyFileW((Fixture::TestBinFolder() + L"\\Vantorel.exe").c_str(), exe.c_str(), FALSE));
        Core::Settings::ResetToDefaults();
        Core::Settings::IsVietnamese = c.vietnamese;
        Core::Settings::IsDark = c.dark;
        Core::Settings::SaveTo(folder / L"settings.cfg");
        Core::Settings::ResetToDefaults();

        STARTUPINFOW startup{sizeof(startup)};
        PROCESS_INFORMATION info{};
        std::wstring command = L"\"" + exe + L"\"";
        ASSERT_TRUE(::CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                     &startup, &info));
        Core::UniqueHandle process(info.hProcess), thread(info.hThread);
        HWND main = nullptr;
        ASSERT_TRUE(Fixture::WaitUntil([&] {
            main = ::FindWindowW(nullptr, L"Vantorel 1.0.0.0 (x64)");
            return main && ::IsWindowVisible(main);
        }));
        // Its first paint comes when the machine gets to it: look until the colours show.
        int matching = 0;
        EXPECT_TRUE(Fixture::WaitUntil([&] {
            RECT client{};
            ::GetClientRect(main, &client);
            // In the page host's right margin, beside the page's cards and buttons.
            POINT corner{client.right - 16, client.bottom - 70};
            ::ClientToScreen(main, &corner);
            Fixture::ScreenPixels shot({corner.x, corner.y, corner.x + 10, corner.y + 10});
            matching = shot.CountNear({0, 0, 10, 10}, c.background, 3).first;
            return matching == 100;
        }));
        EXPECT_EQ(matching, 100) << "the page host's background";
        EXPECT_TRUE(HasChildWithText(main, c.programsLabel));
        EXPECT_TRUE(HasChildWithText(main, c.languageButton));

        ::PostMessageW(main, WM_CLOSE, 0, 0);
        ASSERT_TRUE(Fixture::Ends(process.get()));
        DWORD code = 99;
        ::GetExitCodeProcess(process.get(), &code);
        EXPECT_EQ(code, 0u);
    }
}

}  // namespace
}  // namespace Vantorel
