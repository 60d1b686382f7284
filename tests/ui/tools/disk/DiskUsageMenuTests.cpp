// The Disk usage page's context menu without a window: its items in order, which of them can
// be chosen for a folder, a file, a link, the aggregate node and the scanned root, and the
// safe-removal item that only a rule brings.
#include "app/L.h"
#include "ui/tools/disk/ChartTrees.h"
#include "ui/tools/disk/DiskUsageMenu.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace Vantorel::Ui {
namespace {

using ChartTrees::Child;
using Core::DiskNode;
using Fixture::MemoryDisk;
using DiskUsageMenu::Command;

// What the menu shows, as "text" or "text (off)"; "-" for the separator.
std::vector<std::wstring> Shown(const std::vector<DiskUsageMenu::Entry>& entries) {
    std::vector<std::wstring> lines;
    for (const auto& e : entries) {
        if (e.command == Command::Separator) lines.push_back(L"-");
        else lines.push_back(e.text + (e.enabled ? L"" : L" (off)"));
    }
    return lines;
}

TEST(DiskUsageMenu, ItemsFollowWhatIsSelected) {
    MemoryDisk disk;
    disk.File(L"C:\\R\\full\\a", 600);
    disk.Folder(L"C:\\R\\empty");
    disk.File(L"C:\\R\\file", 100);
    disk.Reparse(L"C:\\R\\link", true, MemoryDisk::SymbolicLinkTag);
    for (int i = 0; i < 1502; ++i) disk.File(L"C:\\R\\many\\f" + std::to_wstring(i), 10 + i);
    const auto tree = ChartTrees::Scan(disk, L"C:\\R");
    const DiskNode* root = tree.Root();
    const DiskNode* many = Child(*root, L"many");
    const DiskNode* aggregate = nullptr;
    for (const DiskNode* c : many->Children())
        if (c->IsAggregate()) aggregate = c;
    ASSERT_NE(aggregate, nullptr);

    const std::wstring open = L"Open folder", explorer = L"Show in Explorer", copy = L"Copy path", rescan = L"Rescan",
                       recycle = L"Move to Recycle Bin", remove = L"Delete permanently", off = L" (off)";
    struct Case {
        const char* what;
        const DiskNode* selected;
        bool busy;
        std::vector<std::wstring> shown;
    };
    const Case cases[] = {
        {"a folder with content", Child(*root, L"full"), false,
         {open, explorer, copy, rescan, L"-", recycle, remove}},
        {"an empty folder opens nothing", Child(*root, L"empty"), false,
         {open + off, explorer, copy, rescan, L"-", recycle, remove}},
        {"a file", Child(*root, L"file"), false, {open + off, explorer, copy, rescan + off, L"-", recycle, remove}},
        {"a link is neither opened nor rescanned", Child(*root, L"link"), false,
         {open + off, explorer, copy, rescan + off, L"-", recycle, remove}},
        {"the aggregate node", aggregate, false,
         {open + off, explorer + off, copy + off, rescan + off, L"-", recycle + off, remove + off}},
        {"the scanned root is never deleted here", root, false, {open, explorer, copy, rescan, L"-", recycle + off, remove + off}},
        {"nothing selected", nullptr, false,
         {open + off, explorer + off, copy + off, rescan + off, L"-", recycle + off, remove + off}},
        {"busy", Child(*root, L"full"), true,
         {open + off, explorer + off, copy + off, rescan + off, L"-", recycle + off, remove + off}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Shown(DiskUsageMenu::Entries(c.selected, c.busy, std::nullopt)), c.shown);
    }
}

TEST(DiskUsageMenu, ARuleAddsItsSafeRemovalInBothLanguages) {
    MemoryDisk disk;
    disk.File(L"C:\\R\\Windows\\WinSxS\\x", 10);
    const auto tree = ChartTrees::Scan(disk, L"C:\\R");
    const DiskNode* node = Child(*Child(*tree.Root(), L"Windows"), L"WinSxS");
    const auto entries = DiskUsageMenu::Entries(node, false, L"Windows component store");
    ASSERT_EQ(entries.size(), 8u);
    EXPECT_EQ(entries[5].command, Command::RemoveSafely);
    EXPECT_EQ(entries[5].text, L"Windows component store: remove safely...");
    EXPECT_TRUE(entries[5].enabled);
    // While busy it is not offered at all.
    EXPECT_EQ(DiskUsageMenu::Entries(node, true, L"Windows component store").size(), 7u);

    const bool vi = L::Vi.exchange(true);
    const auto translated = DiskUsageMenu::Entries(node, false, L"Installed program");
    L::Vi = vi;
    EXPECT_EQ(translated[0].text, L"M\u1edf th\u01b0 m\u1ee5c");
    EXPECT_EQ(translated[5].text, L"Ch\u01b0\u01a1ng tr\u00ecnh \u0111\u00e3 c\u00e0i: g\u1ee1 b\u1ecf an to\u00e0n...");
}

}  // namespace
}  // namespace Vantorel::Ui
