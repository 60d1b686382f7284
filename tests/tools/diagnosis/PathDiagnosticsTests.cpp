// The diagnosis on real trees in the test prefix, for every finding Wine can produce.
#include "tools/diagnosis/PathDiagnostics.h"

#include "core/base/Handles.h"
#include "core/base/PathUtil.h"
#include "core/support/Text.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

namespace Vantorel::Core {
namespace {

using Fixture::TempFolder;

PathDiagnosticReport Scan(const std::wstring& path, int32_t maxEntries = 10000) {
    return PathDiagnostics::Scan(path, {}, {}, maxEntries);
}

const PathIssue* FindIssue(const PathDiagnosticReport& report, PathIssueKind kind, const std::wstring& path) {
    for (const auto& issue : report.Issues)
        if (issue.Kind == kind && issue.Path == path) return &issue;
    return nullptr;
}

std::wstring ReparseFixture() { return Fixture::TestBinFolder().substr(0, 3) + L"fixtures\\reparse"; }

TEST(PathDiagnostics, RefusedAndUnreachableInputs) {
    auto report = Scan(L"relative.txt");
    ASSERT_EQ(report.Issues.size(), 1u);
    EXPECT_EQ(report.Issues[0].Code, 123);
    EXPECT_EQ(report.Path, L"relative.txt");

    report = Scan(PathUtil::Windows());
    ASSERT_EQ(report.Issues.size(), 1u);
    EXPECT_EQ(report.Issues[0].Kind, PathIssueKind::Protected);
    EXPECT_EQ(report.EntriesChecked, 0);

    TempFolder temp;
    const std::wstring missing = temp / L"missing\\f.txt";
    report = Scan(missing);
    ASSERT_EQ(report.Issues.size(), 1u);
    EXPECT_EQ(report.Issues[0].Kind, PathIssueKind::NotFound);
    EXPECT_EQ(report.Issues[0].Path, missing);
    EXPECT_TRUE(report.Issues[0].Message.starts_with(L"cannot inspect ancestor " + (temp / L"missing") + L": "))
        << report.Issues[0].Message;
    EXPECT_TRUE(report.Incomplete);

    // Below a link: the safety guard refuses it and names the link; the input is not looked at.
    report = Scan(ReparseFixture() + L"\\link\\file.txt");
    ASSERT_EQ(report.Issues.size(), 1u);
    EXPECT_EQ(report.Issues[0].Kind, PathIssueKind::Protected);
    EXPECT_NE(report.Issues[0].Message.find(ReparseFixture() + L"\\link"), std::wstring::npos) << report.Issues[0].Message;
    EXPECT_EQ(report.EntriesChecked, 0);
}

TEST(PathDiagnostics, LinkInsideTheTreeIsNeitherEnteredNorLookedUp) {
    const auto report = Scan(ReparseFixture());
    ASSERT_NE(FindIssue(report, PathIssueKind::ReparsePoint, ReparseFixture() + L"\\link"), nullptr);
    EXPECT_TRUE(report.Incomplete);
    EXPECT_TRUE(report.IsDirectory);
    // The fixture folder, its link, the real target folder and its file.
    EXPECT_EQ(report.EntriesChecked, 4);
}

// Wine keeps no read-only attribute on folders; the walk's tests cover that text.
TEST(PathDiagnostics, FileHeldOpenReadOnlyFileAndOwner) {
    TempFolder temp;
    const std::wstring held = temp.Write(L"held.txt");
    const std::wstring readOnlyFile = temp.Write(L"ro.txt");
    ASSERT_TRUE(::SetFileAttributesW(readOnlyFile.c_str(), FILE_ATTRIBUTE_READONLY));
    UniqueFileHandle holder(
        ::CreateFileW(held.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(holder);

    const auto report = Scan(temp.Path());
    const PathIssue* inUse = FindIssue(report, PathIssueKind::InUse, held);
    ASSERT_NE(inUse, nullptr);
    EXPECT_EQ(inUse->Code, 32);
    EXPECT_FALSE(inUse->Message.empty());
    const PathIssue* file = FindIssue(report, PathIssueKind::ReadOnly, readOnlyFile);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->Message, L"read-only file attribute");
    EXPECT_FALSE(report.Incomplete);
    EXPECT_EQ(report.EntriesChecked, 3);
    EXPECT_TRUE(report.Owner.starts_with(L"S-1-")) << report.Owner;
    EXPECT_EQ(report.Owner, Text::ToUpper(report.Owner));
    // Nothing was changed.
    EXPECT_EQ(::GetFileAttributesW(readOnlyFile.c_str()) & FILE_ATTRIBUTE_READONLY, FILE_ATTRIBUTE_READONLY);
    EXPECT_TRUE(Fixture::Exists(held));
    ::SetFileAttributesW(readOnlyFile.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST(PathDiagnostics, UnusualNamesAndLongPaths) {
    TempFolder temp;
    // Names Windows would rewrite or take for devices exist only through extended-length paths.
    for (const wchar_t* name : {L"nul.txt", L"com3", L"trailing.", L"com0", L"console.log"}) {
        UniqueFileHandle file(::CreateFileW((L"\\\\?\\" + (temp / name)).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                            FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(file) << name;
    }
    // A file whose path has exactly 260 characters and one with 259.
    std::wstring deep = temp.Path();
    while (deep.size() < 200) deep += L"\\" + std::wstring(40, L'd');
    const std::wstring at260 = deep + L"\\" + std::wstring(260 - deep.size() - 1, L'a');
    const std::wstring at259 = deep + L"\\" + std::wstring(259 - deep.size() - 1, L'b');
    ASSERT_EQ(at260.size(), 260u);
    std::wstring made;
    for (size_t at = temp.Path().size(); at < deep.size(); at = deep.find(L'\\', at + 1)) {
        const size_t next = deep.find(L'\\', at + 1);
        made = deep.substr(0, next);
        ASSERT_TRUE(::CreateDirectoryW((L"\\\\?\\" + made).c_str(), nullptr)) << made;
        if (next == std::wstring::npos) break;
    }
    for (const auto& path : {at260, at259}) {
        UniqueFileHandle file(::CreateFileW((L"\\\\?\\" + path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                            FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(file);
    }

    const auto report = Scan(temp.Path());
    for (const wchar_t* name : {L"nul.txt", L"com3", L"trailing."})
        EXPECT_NE(FindIssue(report, PathIssueKind::UnusualName, temp / name), nullptr) << name;
    for (const wchar_t* name : {L"com0", L"console.log"})
        EXPECT_EQ(FindIssue(report, PathIssueKind::UnusualName, temp / name), nullptr) << name;
    EXPECT_NE(FindIssue(report, PathIssueKind::LongPath, at260), nullptr);
    EXPECT_EQ(FindIssue(report, PathIssueKind::LongPath, at259), nullptr);
    // The walk and the probe reach every one of them.
    for (const auto& issue : report.Issues)
        EXPECT_NE(issue.Kind, PathIssueKind::NotFound) << Text::ToUtf8(issue.Path + L": " + issue.Message);
    for (const wchar_t* name : {L"nul.txt", L"com3", L"trailing."}) ::DeleteFileW((L"\\\\?\\" + (temp / name)).c_str());
    for (const auto& path : {at260, at259}) ::DeleteFileW((L"\\\\?\\" + path).c_str());
}

TEST(PathDiagnostics, EntryLimitOnARealFolder) {
    TempFolder temp;
    for (int i = 0; i < 30; ++i) temp.Write(L"f" + std::to_wstring(i) + L".txt");
    const auto report = Scan(temp.Path(), 10);
    EXPECT_EQ(report.EntriesChecked, 10);
    EXPECT_TRUE(report.Truncated);
    EXPECT_TRUE(report.Incomplete);
    EXPECT_TRUE(report.Issues.empty());
}

}  // namespace
}  // namespace Vantorel::Core
