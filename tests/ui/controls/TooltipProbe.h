#pragma once
// What the pointer's rest would show: the tools that this thread's tooltip windows hold for a
// window, each with its rectangle (client pixels of the window) and its text.
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <string_view>
#include <vector>

namespace Vantorel::Fixture {

struct TooltipTool {
    RECT rect{};               // a rectangle tool's place; empty for a window tool
    bool wholeWindow = false;  // the tool is the window itself (TTF_IDISHWND)
    std::wstring text;
};

[[nodiscard]] inline std::vector<TooltipTool> TooltipToolsOf(HWND owner) {
    struct Search {
        HWND owner;
        std::vector<TooltipTool> found;
    } search{owner, {}};
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND tip, LPARAM into) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(into);
            wchar_t cls[64] = {};
            ::GetClassNameW(tip, cls, 64);
            if (std::wstring_view(cls) != TOOLTIPS_CLASSW) return TRUE;
            const auto count = static_cast<UINT>(::SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0));
            for (UINT i = 0; i < count; ++i) {
                wchar_t text[256] = {};
                TTTOOLINFOW info{};
                info.cbSize = sizeof(info);
                info.lpszText = text;
                if (::SendMessageW(tip, TTM_ENUMTOOLSW, i, reinterpret_cast<LPARAM>(&info)) && info.hwnd == s.owner)
                    s.found.push_back({info.rect, (info.uFlags & TTF_IDISHWND) != 0, text});
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

}  // namespace Vantorel::Fixture
