// Files dropped onto a window, as Explorer drops them (WM_DROPFILES with an HDROP).
#include <gtest/gtest.h>

#include "support/DropMessage.h"
#include "ui/kit/KitFixture.h"

namespace Vantorel::Ui {
namespace {

using Fixture::PumpUntil;

class WindowFileDrop : public Fixture::KitWindowFixture {};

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
    Fixture::PostDrop(window->Hwnd(), paths);
    ASSERT_TRUE(PumpUntil([&] { return drops == 1; }));
    EXPECT_EQ(received, paths);

    window->AcceptDroppedFiles(nullptr);
    EXPECT_EQ(::GetWindowLongPtrW(window->Hwnd(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES, 0);
    EXPECT_TRUE(UiErrors().empty());
}

}  // namespace
}  // namespace Vantorel::Ui
