// Files dropped onto a window, as Explorer drops them (WM_DROPFILES with an HDROP).
#include <gtest/gtest.h>

#include <shlobj.h>

#include "ui/kit/KitFixture.h"

namespace Vantorel::Ui {
namespace {

using Fixture::PumpUntil;

class WindowFileDrop : public Fixture::KitWindowFixture {};

// The memory Explorer hands over for a drop of these paths.
HGLOBAL DropOf(const std::vector<std::wstring>& paths) {
    size_t chars = 1;
    for (const auto& p : paths) chars += p.size() + 1;
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + chars * sizeof(wchar_t));
    auto* drop = static_cast<DROPFILES*>(::GlobalLock(memory));
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = TRUE;
    auto* text = reinterpret_cast<wchar_t*>(drop + 1);
    for (const auto& p : paths) {
        wcscpy(text, p.c_str());
        text += p.size() + 1;
    }
    ::GlobalUnlock(memory);
    return memory;
}

TEST_F(WindowFileDrop, DroppedFilesReachTheHandlerInTheirOrder) {
    auto window = Open(Kit::V(0, Kit::Text(L"Drop here", 13, 400, Key::Text, false)));
    std::vector<std::wstring> received;
    int drops = 0;
    window->AcceptDroppedFiles([&](std::vector<std::wstring> paths) {
        received = std::move(paths);
        ++drops;
    });
    EXPECT_NE(::GetWindowLongPtrW(window->Hwnd(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES, 0);
    const std::vector<std::wstring> paths{L"C:\\windows\\win.ini", L"C:\\users\\Public\\Ünïcode file.txt"};
    ::PostMessageW(window->Hwnd(), WM_DROPFILES, reinterpret_cast<WPARAM>(DropOf(paths)), 0);
    ASSERT_TRUE(PumpUntil([&] { return drops == 1; }));
    EXPECT_EQ(received, paths);

    window->AcceptDroppedFiles(nullptr);
    EXPECT_EQ(::GetWindowLongPtrW(window->Hwnd(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES, 0);
    EXPECT_TRUE(UiErrors().empty());
}

}  // namespace
}  // namespace Vantorel::Ui
