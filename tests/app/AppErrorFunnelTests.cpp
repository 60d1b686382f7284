#include "app/App.h"
#include "app/ErrorBox.h"
#include "core/base/AppLog.h"
#include "core/base/Handles.h"
#include "core/support/Text.h"
#include "support/Fixtures.h"
#include "support/Pump.h"
#include "ui/runtime/Dispatcher.h"
#include "ui/runtime/Worker.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace Vantorel {
namespace {

using Fixture::PumpUntil;
using Fixture::ReadBytes;
using Fixture::UniqueName;
using Ui::Dispatcher;

class AppErrorFunnels : public ::testing::Test {
protected:
    void SetUp() override {
        Dispatcher::Init();
        App::HookErrorFunnels();
    }
    void TearDown() override {
        Dispatcher::OnUiError = nullptr;
        Dispatcher::OnBackgroundError = nullptr;
    }
    static bool LogHas(const std::wstring& line) {
        return Core::Text::FromUtf8(ReadBytes(Core::AppLog::CurrentFile())).find(line) != std::wstring::npos;
    }
};

TEST_F(AppErrorFunnels, AThrowingPostedActionIsLoggedAsUiErrorAndTheProgramGoesOn) {
    const std::wstring marker = UniqueName(L"posted-action-");
    bool after = false;
    Dispatcher::Post([&] { throw std::runtime_error(Core::Text::ToUtf8(marker)); });
    Dispatcher::Post([&] { after = true; });
    ASSERT_TRUE(PumpUntil([&] { return after; }));
    EXPECT_TRUE(LogHas(L"UI error: std::runtime_error: " + marker));
}

LRESULT CALLBACK ThrowingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_APP + 7)
        return Ui::GuardedCall([]() -> LRESULT { throw std::runtime_error("button handler failed"); }, LRESULT{-1});
    return ::DefWindowProcW(window, message, wParam, lParam);
}

TEST_F(AppErrorFunnels, AnExceptionInAWindowProcedureIsLoggedAndTheWindowStaysUsable) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = ThrowingProc;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"Vantorel.Tests.ThrowingWindow";
    ASSERT_TRUE(::RegisterClassExW(&windowClass));
    Core::UniqueWindow window(::CreateWindowExW(0, windowClass.lpszClassName, L"", 0, 0, 0, 10, 10, HWND_MESSAGE,
                                                nullptr, windowClass.hInstance, nullptr));
    ASSERT_TRUE(window);
    EXPECT_EQ(::SendMessageW(window.get(), WM_APP + 7, 0, 0), -1);
    EXPECT_TRUE(LogHas(L"UI error: std::runtime_error: button handler failed"));
    EXPECT_EQ(::SendMessageW(window.get(), WM_APP + 7, 0, 0), -1) << "the window still answers";
}

TEST_F(AppErrorFunnels, AFailedBackgroundJobIsLoggedAsBackgroundError) {
    const std::wstring marker = UniqueName(L"background-job-");
    const std::wstring expected = L"Background error: std::runtime_error: " + marker;
    Ui::RunBackground([text = Core::Text::ToUtf8(marker)] { throw std::runtime_error(text); });
    EXPECT_TRUE(PumpUntil([&] { return LogHas(expected); }));
}

// The funnel's box on a real display: one at a time, owned by the main window, while errors
// that arrive during it (its own message loop runs them) are only logged.
class AppErrorBox : public AppErrorFunnels {
protected:
    void SetUp() override {
        AppErrorFunnels::SetUp();
        main_.reset(::CreateWindowExW(0, L"Static", L"Main window", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 400, 300,
                                      nullptr, nullptr, nullptr, nullptr));
        ASSERT_TRUE(main_);
        ErrorBox::SetOwner(main_.get());
    }
    void TearDown() override {
        ErrorBox::SetOwner(nullptr);
        AppErrorFunnels::TearDown();
    }
    static size_t LogCount(const std::wstring& line) {
        const std::wstring log = Core::Text::FromUtf8(ReadBytes(Core::AppLog::CurrentFile()));
        size_t count = 0;
        for (size_t at = log.find(line); at != std::wstring::npos; at = log.find(line, at + 1)) ++count;
        return count;
    }
    static std::vector<HWND> OpenBoxes() {
        std::vector<HWND> boxes;
        ::EnumWindows(
            [](HWND window, LPARAM found) -> BOOL {
                wchar_t title[64] = {};
                DWORD process = 0;
                ::GetWindowThreadProcessId(window, &process);
                if (process == ::GetCurrentProcessId() && ::IsWindowVisible(window) &&
                    ::GetWindowTextW(window, title, 64) && std::wstring(title) == ErrorBox::Caption)
                    reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&boxes));
        return boxes;
    }

    Core::UniqueWindow main_;
};

TEST_F(AppErrorBox, OneBoxAtATimeOwnedByTheMainWindowAndLaterErrorsAreOnlyLogged) {
    const std::wstring marker = UniqueName(L"failing-handler-");
    const std::string utf8 = Core::Text::ToUtf8(marker);
    std::vector<HWND> seen;
    HWND owner = nullptr;
    // Inside the first box's loop: the handler fails twice more, then the screen is looked at.
    const auto more = Dispatcher::StartTimer(300, [&] {
        Dispatcher::Post([&] { throw std::runtime_error(utf8); });
        Dispatcher::Post([&] { throw std::runtime_error(utf8); });
        (void)Dispatcher::StartTimer(300, [&] {
            seen = OpenBoxes();
            if (!seen.empty()) owner = ::GetWindow(seen.front(), GW_OWNER);
            for (HWND box : seen) ::PostMessageW(box, WM_COMMAND, IDOK, 0);
        });
    });
    Dispatcher::Post([&] { throw std::runtime_error(utf8); });
    ASSERT_TRUE(PumpUntil([&] { return LogCount(marker) == 3 && !seen.empty() && !ErrorBox::IsOpen(); }));
    Dispatcher::StopTimer(more);
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(owner, main_.get());
    EXPECT_EQ(LogCount(L"UI error: std::runtime_error: " + marker), 3u);
    EXPECT_TRUE(OpenBoxes().empty());
}

}  // namespace
}  // namespace Vantorel
