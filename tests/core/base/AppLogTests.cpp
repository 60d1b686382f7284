#include "core/base/AppLog.h"
#include "core/base/AppPaths.h"
#include "core/base/Handles.h"
#include "core/base/LocalTime.h"
#include "core/support/Text.h"
#include "support/Fixtures.h"
#include "support/Patience.h"

#include <gtest/gtest.h>

#include <aclapi.h>
#include <sddl.h>

#include <chrono>
#include <future>
#include <thread>
#include <vector>

namespace Vantorel::Core {
namespace {

class AppLogFile : public testing::Test {
protected:
    // Each test runs in its own prefix, so the month file starts empty.
    void SetUp() override { Fixture::RemoveTree(AppLog::Folder()); }
    static std::string Content() { return Fixture::ReadBytes(AppLog::CurrentFile()); }
};

TEST_F(AppLogFile, EntryFormatAndFileName) {
    const Invariant::DateTime t{2025, 3, 1, 0, 0, 5, 0};
    EXPECT_EQ(AppLog::Entry(t, L"hello"), L"2025-03-01 00:00:05  hello");
    EXPECT_EQ(AppLog::Entry(t, L"").size(), 21u);  // the status bar cuts exactly this prefix
    EXPECT_EQ(AppLog::FileName(t), L"2025-03.log");
    EXPECT_EQ(AppLog::FileName({2025, 12, 31, 23, 59, 59, 0}), L"2025-12.log");
    EXPECT_EQ(AppLog::FileName({2026, 1, 1, 0, 0, 0, 0}), L"2026-01.log");
    EXPECT_EQ(AppLog::Folder(), AppPaths::Data() + L"\\Logs");
}

TEST_F(AppLogFile, NewFileStartsWithBomAndEntriesEndWithCrLf) {
    AppLog::Write(L"first \u0111\u01B0\u1EDDng");
    AppLog::Write(L"second");
    const std::string bytes = Content();
    ASSERT_GE(bytes.size(), 3u);
    EXPECT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(bytes.find("\xEF\xBB\xBF", 3), std::string::npos);  // only one mark
    const std::wstring text = Text::FromUtf8(bytes.substr(3));
    ASSERT_GE(text.size(), 21u);
    EXPECT_EQ(text.substr(19, 2), L"  ");
    EXPECT_NE(text.find(L"  first \u0111\u01B0\u1EDDng\r\n"), std::wstring::npos);
    EXPECT_TRUE(text.ends_with(L"  second\r\n"));
}

TEST_F(AppLogFile, MultiLineMessageCarriesTheTimeOnlyOnItsFirstLine) {
    AppLog::Write(L"Background error: boom\r\nat frame one\r\nat frame two");
    const std::wstring text = Text::FromUtf8(Content().substr(3));
    EXPECT_TRUE(text.ends_with(L"  Background error: boom\r\nat frame one\r\nat frame two\r\n")) << text;
}

TEST_F(AppLogFile, LineEventCarriesTheWholeEntry) {
    std::vector<std::wstring> lines;
    auto sub = AppLog::Line().Subscribe([&](const std::wstring& line) { lines.push_back(line); });
    auto throwing = AppLog::Line().Subscribe([](const std::wstring&) { throw 1; });
    AppLog::Write(L"event text");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].substr(21), L"event text");
}

TEST_F(AppLogFile, ConcurrentWritersNeverInterleave) {
    constexpr int threads = 8, perThread = 50;
    std::vector<std::thread> writers;
    for (int t = 0; t < threads; ++t) {
        writers.emplace_back([t] {
            for (int i = 0; i < perThread; ++i)
                AppLog::Write(L"writer " + std::to_wstring(t) + L" entry " + std::to_wstring(i) +
                              std::wstring(200, static_cast<wchar_t>(L'a' + t)));
        });
    }
    for (auto& w : writers) w.join();
    const std::wstring text = Text::FromUtf8(Content().substr(3));
    size_t lines = 0, start = 0;
    while (start < text.size()) {
        const size_t end = text.find(L"\r\n", start);
        ASSERT_NE(end, std::wstring::npos);
        const std::wstring line = text.substr(start, end - start);
        // A whole entry: time, two spaces, the writer's own text with 200 of its own letter.
        ASSERT_GT(line.size(), 221u) << line;
        const wchar_t letter = line.back();
        EXPECT_EQ(line.substr(line.size() - 200), std::wstring(200, letter));
        ++lines;
        start = end + 2;
    }
    EXPECT_EQ(lines, static_cast<size_t>(threads * perThread));
}

TEST_F(AppLogFile, CrashEntryIsWrittenWhileTheLogLockIsHeld) {
    AppLog::Write(L"before the crash");
    AppLog::PrepareCrashEntry();
    // As when a thread crashes in the middle of an entry: the lock stays held.
    std::unique_lock held(AppLog::WriteLock());
    auto written = std::async(std::launch::async, [] {
        return AppLog::WriteCrashEntry(L"Fatal error: Unhandled exception 0xC0000005.");
    });
    ASSERT_EQ(written.wait_for(Fixture::Patience()), std::future_status::ready) << "the crash entry waits for the lock";
    EXPECT_TRUE(written.get());
    held.unlock();
    const std::wstring text = Text::FromUtf8(Content().substr(3));
    const size_t at = text.find(L"  Fatal error: Unhandled exception 0xC0000005.\r\n");
    ASSERT_NE(at, std::wstring::npos) << text;
    ASSERT_GE(at, 19u);
    // The same time stamp as every entry: "yyyy-MM-dd HH:mm:ss", then two spaces.
    const std::wstring stamp = text.substr(at - 19, 19);
    for (size_t i : {4u, 7u}) EXPECT_EQ(stamp[i], L'-') << stamp;
    EXPECT_EQ(stamp[10], L' ') << stamp;
    for (size_t i : {13u, 16u}) EXPECT_EQ(stamp[i], L':') << stamp;
}

TEST_F(AppLogFile, CrashEntryStartsANewFileWithItsMark) {
    AppLog::PrepareCrashEntry();
    ASSERT_TRUE(AppLog::WriteCrashEntry(L"Fatal error: first"));
    const std::string bytes = Content();
    ASSERT_GE(bytes.size(), 3u);
    EXPECT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_TRUE(bytes.ends_with("  Fatal error: first\r\n"));
}

TEST(AppDataFolder, CreatedSoThatOnlyAdministratorsWrite) {
    Fixture::RemoveTree(AppPaths::Data());
    ASSERT_EQ(AppPaths::EnsureSecureFolder(AppPaths::Data()), std::nullopt);
    EXPECT_TRUE(Fixture::Exists(AppPaths::Data()));
    EXPECT_TRUE(AppPaths::IsTrustedItem(AppPaths::Data()));
}

TEST(AppDataFolder, FolderOpenToEveryoneIsRepaired) {
    Fixture::RemoveTree(AppPaths::Data());
    ASSERT_TRUE(::CreateDirectoryW(AppPaths::Data().c_str(), nullptr));
    // Owned by Users, Everyone may do everything: as a planted folder would be.
    ASSERT_EQ(Fixture::SetSecurity(AppPaths::Data(), L"O:BUD:P(A;OICI;FA;;;WD)"), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_FALSE(AppPaths::IsTrustedItem(AppPaths::Data()));
    EXPECT_EQ(AppPaths::EnsureSecureFolder(AppPaths::Data()), std::nullopt);
    EXPECT_TRUE(AppPaths::IsTrustedItem(AppPaths::Data()));
}

TEST(AppDataFolder, FilePlantedInPlaceOfTheFolderIsRefused) {
    Fixture::RemoveTree(AppPaths::Data());
    Fixture::WriteBytes(AppPaths::Data(), "planted");
    EXPECT_NE(AppPaths::EnsureSecureFolder(AppPaths::Data()), std::nullopt);
    AppLog::Write(L"not written");
    EXPECT_EQ(Fixture::ReadBytes(AppPaths::Data()), "planted");
    Fixture::RemoveTree(AppPaths::Data());
}

// Owner and access list in SDDL, as Windows reports them.
std::wstring SecurityText(const std::wstring& path) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (::GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                                nullptr, nullptr, nullptr, nullptr, &descriptor) != ERROR_SUCCESS)
        return L"(unreadable)";
    UniqueLocal holder(descriptor);
    wchar_t* text = nullptr;
    if (!::ConvertSecurityDescriptorToStringSecurityDescriptorW(
            descriptor, SDDL_REVISION_1, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &text, nullptr))
        return L"(unreadable)";
    UniqueLocal textHolder(text);
    return text;
}

TEST(AppDataFolder, LinkInPlaceOfTheFolderIsRefusedAndItsTargetLeftAlone) {
    // Wine shows a host link as a reparse point: the closest it comes to a junction.
    const std::wstring root = Fixture::TestBinFolder().substr(0, 3) + L"fixtures\\reparse";
    const std::wstring link = root + L"\\link", target = root + L"\\target";
    const DWORD attributes = ::GetFileAttributesW(link.c_str());
    ASSERT_TRUE(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT));
    const std::wstring before = SecurityText(target);
    EXPECT_EQ(AppPaths::EnsureSecureFolder(link), L"Refused: " + link + L" is not a plain folder.");
    EXPECT_EQ(SecurityText(target), before);
}

}  // namespace
}  // namespace Vantorel::Core
