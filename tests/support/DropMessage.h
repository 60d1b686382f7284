#pragma once
// The memory Explorer hands a window for a drop of these paths (the HDROP of WM_DROPFILES);
// the window's drop handling frees it.

#include <windows.h>
#include <shlobj.h>

#include <cwchar>
#include <string>
#include <vector>

namespace Vantorel::Fixture {

inline HGLOBAL DropOf(const std::vector<std::wstring>& paths) {
    size_t chars = 1;
    for (const auto& p : paths) chars += p.size() + 1;
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + chars * sizeof(wchar_t));
    auto* drop = static_cast<DROPFILES*>(::GlobalLock(memory));
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = TRUE;
    auto* text = reinterpret_cast<wchar_t*>(drop + 1);
    for (const auto& p : paths) {
        std::wcscpy(text, p.c_str());
        text += p.size() + 1;
    }
    ::GlobalUnlock(memory);
    return memory;
}

// Posts a drop of `paths` to the window, as Explorer does.
inline void PostDrop(HWND window, const std::vector<std::wstring>& paths) {
    ::PostMessageW(window, WM_DROPFILES, reinterpret_cast<WPARAM>(DropOf(paths)), 0);
}

}  // namespace Vantorel::Fixture
