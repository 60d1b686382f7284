#include "core/shell/LnkReader.h"

#include "core/base/Handles.h"
#include "core/shell/LnkBytes.h"
#include "core/base/PathUtil.h"
#include "support/Fixtures.h"
#include "support/ShellLink.h"

#include <gtest/gtest.h>

namespace Vantorel::Core {
namespace {

using Fixture::LnkBytes;
using Fixture::TempFolder;

using LinkSpec = Fixture::ShellLinkSpec;
using Fixture::SaveShellLink;

LnkBytes::Bytes FileBytes(const std::wstring& file) {
    const std::string text = Fixture::ReadBytes(file);
    return LnkBytes::Bytes(text.begin(), text.end());
}

void WriteFileBytes(const std::wstring& file, const LnkBytes::Bytes& bytes) {
    Fixture::WriteBytes(file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// Wine's shell writes the relative path string but leaves its flag out; Windows sets it.
void MarkRelativePath(LnkBytes::Bytes& bytes) { bytes[20] |= 0x08; }

// Puts extra data blocks in front of the terminal block that ends a shell-written file.
void InsertBeforeTerminal(LnkBytes::Bytes& bytes, const LnkBytes::Bytes& blocks) {
    ASSERT_GE(bytes.size(), 4u);
    ASSERT_EQ(LnkBytes::Bytes(bytes.end() - 4, bytes.end()), LnkBytes::Bytes(4, 0));
    bytes.insert(bytes.end() - 4, blocks.begin(), blocks.end());
}

class LnkReaderShell : public testing::Test {
protected:
    LnkReaderShell() {
        app_ = folder_.Write(L"App\\app.exe", "MZ");
        folder_.MakeFolder(L"Links");
        lnk_ = folder_ / L"Links\\App.lnk";
    }
    LinkSpec Wanted() const { return {app_, L"", folder_ / L"App", L"--start \"x y\"", folder_ / L"App\\app.ico", 2}; }

    TempFolder folder_;
    std::wstring app_, lnk_;
};

TEST_F(LnkReaderShell, TargetWorkingFolderArgumentsAndIconInOrder) {
    SaveShellLink(lnk_, Wanted());
    EXPECT_EQ(LnkReader::Paths(lnk_),
              (std::vector<std::wstring>{app_, folder_ / L"App", L"--start \"x y\"", folder_ / L"App\\app.ico"}));
}

TEST_F(LnkReaderShell, RelativePathIsResolvedAgainstTheShortcutsFolder) {
    LinkSpec wanted = Wanted();
    wanted.RelativePath = L"..\\App\\app.exe";
    SaveShellLink(lnk_, wanted);
    LnkBytes::Bytes bytes = FileBytes(lnk_);
    MarkRelativePath(bytes);
    WriteFileBytes(lnk_, bytes);
    EXPECT_EQ(LnkReader::Paths(lnk_), (std::vector<std::wstring>{app_, app_, folder_ / L"App", L"--start \"x y\"",
                                                                  folder_ / L"App\\app.ico"}));
}

TEST_F(LnkReaderShell, NamespaceTargetGivesOnlyItsStrings) {
    SaveShellLink(lnk_, {L"", L"", L"C:\\Work", L"/open", L"", 0});
    EXPECT_EQ(LnkReader::Paths(lnk_), (std::vector<std::wstring>{L"C:\\Work", L"/open"}));
}

TEST_F(LnkReaderShell, EnvironmentBlocksAreExpanded) {
    SaveShellLink(lnk_, {app_, L"", L"", L"", L"", 0});
    LnkBytes::Bytes bytes = FileBytes(lnk_);
    LnkBytes::Bytes blocks;
    LnkBytes::AddEnvironmentBlock(blocks, 0xA0000001, "%ProgramFiles%\\Old\\old.exe", u"%ProgramFiles%\\App\\app.exe");
    LnkBytes::AddEnvironmentBlock(blocks, 0xA0000007, "%SystemRoot%\\app.ico", u"");
    InsertBeforeTerminal(bytes, blocks);
    WriteFileBytes(lnk_, bytes);
    EXPECT_EQ(LnkReader::Paths(lnk_),
              (std::vector<std::wstring>{app_, PathUtil::ProgramFiles() + L"\\App\\app.exe", PathUtil::Windows() + L"\\app.ico"}));
    // Of the two blocks only the environment block names what the shortcut starts.
    EXPECT_EQ(LnkReader::Launch(lnk_).Targets,
              (std::vector<std::wstring>{app_, PathUtil::ProgramFiles() + L"\\App\\app.exe"}));
}

TEST_F(LnkReaderShell, LaunchGivesWhatTheShortcutStartsNotWhatItMentions) {
    SaveShellLink(lnk_, Wanted());
    const LnkLaunch launch = LnkReader::Launch(lnk_);
    EXPECT_EQ(launch.Targets, std::vector<std::wstring>{app_});  // not its working folder or icon
    EXPECT_EQ(launch.Arguments, L"--start \"x y\"");
    EXPECT_TRUE(LnkReader::Launch(folder_ / L"Links\\Missing.lnk").Targets.empty());
}

TEST_F(LnkReaderShell, TruncatedShortcutGivesOnlyWhatItHolds) {
    SaveShellLink(lnk_, Wanted());
    const LnkBytes::Bytes full = FileBytes(lnk_);
    const auto all = LnkReader::Paths(lnk_);
    ASSERT_EQ(all.size(), 4u);
    const std::wstring cut = folder_ / L"Links\\Cut.lnk";
    for (size_t length = 0; length < full.size(); ++length) {
        WriteFileBytes(cut, LnkBytes::Bytes(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(length)));
        const auto paths = LnkReader::Paths(cut);
        if (length < 76) {
            EXPECT_TRUE(paths.empty()) << length;
        }
        ASSERT_LE(paths.size(), all.size()) << length;
        for (size_t i = 0; i < paths.size(); ++i) {
            // The target path may be cut short; every other candidate is whole or absent.
            if (i == 0) {
                EXPECT_TRUE(all[0].starts_with(paths[0])) << length;
            } else {
                EXPECT_EQ(paths[i], all[i]) << length;
            }
        }
    }
}

TEST_F(LnkReaderShell, WhatIsNotAReadableLocalShortcutGivesNothing) {
    SaveShellLink(lnk_, Wanted());
    LnkBytes::Bytes bytes = FileBytes(lnk_);
    bytes[0] = 0x4D;
    WriteFileBytes(folder_ / L"Links\\Header.lnk", bytes);
    EXPECT_TRUE(LnkReader::Paths(folder_ / L"Links\\Header.lnk").empty());

    // A valid shortcut padded past the size cap is not read at all.
    bytes = FileBytes(lnk_);
    bytes.resize(LnkReader::MaxFileBytes + 1, 0);
    WriteFileBytes(folder_ / L"Links\\Huge.lnk", bytes);
    EXPECT_TRUE(LnkReader::Paths(folder_ / L"Links\\Huge.lnk").empty());
    bytes.resize(LnkReader::MaxFileBytes);
    WriteFileBytes(folder_ / L"Links\\Largest.lnk", bytes);
    EXPECT_EQ(LnkReader::Paths(folder_ / L"Links\\Largest.lnk").size(), 4u);

    EXPECT_TRUE(LnkReader::Paths(folder_ / L"Links\\Missing.lnk").empty());
    EXPECT_TRUE(LnkReader::Paths(folder_ / L"Links").empty());
    EXPECT_TRUE(LnkReader::Paths(L"\\\\vantorel-no-such-host\\share\\App.lnk").empty());
    EXPECT_TRUE(LnkReader::Paths(L"").empty());
}

}  // namespace
}  // namespace Vantorel::Core
