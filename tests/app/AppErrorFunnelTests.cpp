#include "app/App.h"
#include "core/AppLog.h"
#include "core/support/Text.h"
#include "support/Fixtures.h"
#include "support/Pump.h"
#include "ui/runtime/Dispatcher.h"
#include "ui/runtime/Worker.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <stdexcept>
#include <string>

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

}  // namespace
}  // namespace Vantorel
