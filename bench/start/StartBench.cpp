// Times the program's start, from process creation to the main window's first paint with the
// program list loaded, against a bare Win32 program that creates one top-level window and
// paints it. Both run as fresh processes of this executable, alternately, in the same run.
// Needs a display (VANTOREL_TEST_DISPLAY=1). Last line: ratio=<Vantorel / bare window>.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/App.h"
#include "core/base/Handles.h"
#include "core/base/Settings.h"
#include "ui/kit/BenchPage.h"

using namespace Vantorel;

namespace {

constexpr int Rounds = 7;

// Milliseconds since this process was created, in tenths (the child's exit code).
DWORD TenthsSinceCreation() {
    FILETIME created{}, exited{}, kernel{}, user{}, now{};
    ::GetProcessTimes(::GetCurrentProcess(), &created, &exited, &kernel, &user);
    ::GetSystemTimePreciseAsFileTime(&now);
    const auto ticks = [](const FILETIME& t) { return (static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
    return static_cast<DWORD>((ticks(now) - ticks(created)) / 1000);  // 100 ns units → tenths of ms
}

DWORD painted = 0;

LRESULT CALLBACK BareProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        PAINTSTRUCT paint{};
        HDC dc = ::BeginPaint(window, &paint);
        ::FillRect(dc, &paint.rcPaint, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
        ::EndPaint(window, &paint);
        if (!painted) {
            painted = TenthsSinceCreation();
            ::DestroyWindow(window);
        }
        return 0;
    }
    if (message == WM_DESTROY) ::PostQuitMessage(0);
    return ::DefWindowProcW(window, message, wParam, lParam);
}

int RunBare() {
    WNDCLASSEXW wc{sizeof(wc)};
    wc.lpfnWndProc = BareProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"BareWindow";
    ::RegisterClassExW(&wc);
    HWND window = ::CreateWindowExW(0, wc.lpszClassName, L"Bare", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                                    1240, 800, nullptr, nullptr, wc.hInstance, nullptr);
    ::ShowWindow(window, SW_SHOWNORMAL);
    ::UpdateWindow(window);
    MSG msg;
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) ::DispatchMessageW(&msg);
    return static_cast<int>(painted);
}

int RunVantorel() {
    Core::Settings::Load();
    Core::Subscription started = App::Started().Subscribe([](HWND main) {
        ::UpdateWindow(main);  // the paint that shows the loaded list
        painted = TenthsSinceCreation();
        ::PostMessageW(main, WM_CLOSE, 0, 0);
    });
    App::Run({});
    return static_cast<int>(painted);
}

double RunChild(const wchar_t* mode) {
    wchar_t self[MAX_PATH];
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring command = L"\"" + std::wstring(self) + L"\" " + mode;
    STARTUPINFOW startup{sizeof(startup)};
    PROCESS_INFORMATION info{};
    if (!::CreateProcessW(self, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) return -1;
    Core::UniqueHandle process(info.hProcess), thread(info.hThread);
    ::WaitForSingleObject(process.get(), 120000);
    DWORD code = 0;
    ::GetExitCodeProcess(process.get(), &code);
    return code / 10.0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const std::wstring mode = argc > 1 ? argv[1] : L"";
    if (mode == L"--bare") return RunBare();
    if (mode == L"--vantorel") return RunVantorel();
    // One warm-up of each (disk cache, Wine's first process start), then alternating rounds.
    (void)RunChild(L"--bare");
    (void)RunChild(L"--vantorel");
    std::vector<double> ours, bare;
    for (int round = 0; round < Rounds; ++round) {
        ours.push_back(RunChild(L"--vantorel"));
        bare.push_back(RunChild(L"--bare"));
    }
    const double om = Fixture::Median(ours), bm = Fixture::Median(bare);
    std::printf("start bench: %d rounds, medians, process creation to first paint, Wine\n", Rounds);
    std::printf("Vantorel (list loaded): %8.1f ms\n", om);
    std::printf("bare Win32 window:      %8.1f ms\n", bm);
    std::printf("ratio=%.2f\n", bm > 0 ? om / bm : 0);
    std::fflush(stdout);
    return 0;
}
