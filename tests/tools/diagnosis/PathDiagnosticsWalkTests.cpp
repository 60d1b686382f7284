// The diagnosis walk over a file system in memory: the order of the checks, the caps, and the
// cases Wine cannot produce (refused access, lockers, listings that break off).
#include "DiagnosisMemory.h"

#include "core/support/Cancel.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace Vantorel::Core {
namespace {

using Testing::DiagnosisMemory;
constexpr uint32_t kFolder = PathDiagnostics::AttributeDirectory;
constexpr uint32_t kReadOnly = PathDiagnostics::AttributeReadOnly;
constexpr uint32_t kLink = PathDiagnostics::AttributeReparsePoint;

PathDiagnosticReport Scan(DiagnosisMemory& fs, const std::wstring& path, int32_t maxEntries = 10000,
                          const PathDiagnostics::Progress& progress = {}) {
    return PathDiagnostics::Scan(path, {}, progress, maxEntries, fs);
}

std::vector<PathIssueKind> Kinds(const PathDiagnosticReport& report) {
    std::vector<PathIssueKind> kinds;
    for (const auto& issue : report.Issues) kinds.push_back(issue.Kind);
    return kinds;
}

TEST(PathDiagnosticsWalk, InputsThatAreNotLookedAt) {
    DiagnosisMemory fs;
    auto report = Scan(fs, L"relative\\file.txt");
    ASSERT_EQ(report.Issues.size(), 1u);
    EXPECT_EQ(report.Issues[0].Kind, PathIssueKind::Other);
    EXPECT_EQ(report.Issues[0].Code, 123);
    EXPECT_EQ(report.Issues[0].Message, L"not an absolute local file or folder path");
    EXPECT_EQ(report.Path, L"relative\\file.txt");
    EXPECT_TRUE(report.Incomplete);

    fs.Refusal = L"Windows system folder";
    report = Scan(fs, L"C:\\Windows\\.\\System32");
    ASSERT_EQ(report.Issues.size(), 1u);
    EXPECT_EQ(report.Issues[0].Kind, PathIssueKind::Protected);
    EXPECT_EQ(report.Issues[0].Path, L"C:\\Windows\\System32");
    EXPECT_EQ(report.Issues[0].Message, L"Windows system folder");
    EXPECT_EQ(report.Path, L"C:\\Windows\\System32");
    EXPECT_TRUE(report.Incomplete);
    EXPECT_TRUE(fs.AttributeReads.empty());

    EXPECT_THROW((void)Scan(fs, L"C:\\x", 0), std::out_of_range);
    std::stop_source stop;
    stop.request_stop();
    EXPECT_THROW((void)PathDiagnostics::Scan(L"C:\\x", stop.get_token(), {}, 10, fs), Cancelled);
}

TEST(PathDiagnosticsWalk, AncestorsAreReadFromTheDriveRootDown) {
    DiagnosisMemory fs;
    fs.Folder(L"C:\\a\\link\\b");
    fs.Add(L"C:\\a\\link\\b\\f.txt");
    fs.Folder(L"C:\\a\\link").Attributes = kFolder | kLink;
    auto report = Scan(fs, L"C:\\a\\link\\b\\f.txt");
    EXPECT_EQ(fs.AttributeReads, (std::vector<std::wstring>{L"C:\\", L"C:\\a", L"C:\\a\\link"}));
    ASSERT_EQ(report.Issues.size(), 1u);
    EXPECT_EQ(report.Issues[0].Kind, PathIssueKind::ReparsePoint);
    EXPECT_EQ(report.Issues[0].Path, L"C:\\a\\link");  // the link, not the input
    EXPECT_EQ(report.EntriesChecked, 0);
    EXPECT_TRUE(report.Incomplete);

    report = Scan(fs, L"C:\\a\\missing\\f.txt");
    ASSERT_EQ(report.Issues.size(), 1u);
    EXPECT_EQ(report.Issues[0].Kind, PathIssueKind::NotFound);
    EXPECT_EQ(report.Issues[0].Path, L"C:\\a\\missing\\f.txt");
    EXPECT_EQ(report.Issues[0].Code, 2);
    EXPECT_TRUE(report.Issues[0].Message.starts_with(L"cannot inspect ancestor C:\\a\\missing: ")) << report.Issues[0].Message;

    // A drive root has no ancestors and no unusual name.
    fs.Folder(L"D:\\");
    report = Scan(fs, L"D:\\");
    EXPECT_TRUE(report.Issues.empty());
    EXPECT_TRUE(report.IsDirectory);
    EXPECT_EQ(report.EntriesChecked, 1);
}

TEST(PathDiagnosticsWalk, FindingsOfOneEntryInOrder) {
    DiagnosisMemory fs;
    const std::wstring longName = L"C:\\t\\" + std::wstring(260 - 5 - 4, L'n') + L"nul.";
    ASSERT_EQ(longName.size(), 260u);
    auto& entry = fs.Add(longName, kReadOnly);
    entry.ProbeError = 32;
    const auto report = Scan(fs, longName);
    EXPECT_EQ(Kinds(report), (std::vector{PathIssueKind::ReadOnly, PathIssueKind::LongPath, PathIssueKind::UnusualName,
                                          PathIssueKind::InUse}));
    EXPECT_EQ(report.Issues[0].Message, L"read-only file attribute");
    EXPECT_EQ(report.Issues[2].Message, L"name ends with a dot or a space");
    EXPECT_EQ(report.Issues[3].Code, 32);
    EXPECT_EQ(report.Issues[3].Message, L"message 32");
    // A refused probe is a finding, not a gap in the report.
    EXPECT_FALSE(report.Incomplete);
    EXPECT_EQ(report.Owner, L"S-1-5-32-544");
    EXPECT_FALSE(report.IsDirectory);
    ASSERT_EQ(fs.LookupCalls.size(), 1u);
    EXPECT_EQ(fs.LookupCalls[0], std::vector<std::wstring>{longName});

    DiagnosisMemory folders;
    folders.Add(L"C:\\ro", kFolder | kReadOnly);
    folders.Add(L"C:\\ro\\" + std::wstring(259 - 6, L'x'));
    const auto folderReport = Scan(folders, L"C:\\ro");
    ASSERT_EQ(folderReport.Issues.size(), 1u);  // 259 characters: not long
    EXPECT_EQ(folderReport.Issues[0].Message, L"read-only attribute on a folder is not by itself a deletion blocker");
}

TEST(PathDiagnosticsWalk, UnusualNames) {
    struct Case {
        const wchar_t* Path;
        bool Unusual;
    };
    for (const Case& c : {Case{L"C:\\d\\nul.txt", true}, Case{L"C:\\d\\com3", true}, Case{L"C:\\d\\LPT9.log.txt", true},
                          Case{L"C:\\d\\Aux", true}, Case{L"C:\\d\\name.", true}, Case{L"C:\\d\\name ", true},
                          Case{L"C:\\d\\com0", false}, Case{L"C:\\d\\console.log", false}, Case{L"C:\\d\\com10", false},
                          Case{L"C:\\d\\lpt", false}, Case{L"C:\\d\\.nul", false}, Case{L"C:\\", false}}) {
        EXPECT_EQ(PathDiagnostics::UnusualName(c.Path).has_value(), c.Unusual) << c.Path;
    }
    EXPECT_EQ(PathDiagnostics::UnusualName(L"C:\\d\\com3"), L"reserved Windows device name");
}

TEST(PathDiagnosticsWalk, DepthFirstWalkWithLinksAndBrokenListings) {
    DiagnosisMemory fs;
    fs.Folder(L"C:\\r");
    fs.Folder(L"C:\\r\\a");
    fs.Add(L"C:\\r\\a\\1.txt");
    fs.Add(L"C:\\r\\link", kFolder | kLink);
    fs.Add(L"C:\\r\\link\\behind.txt");  // listed in the link's target, never reached
    auto& broken = fs.Folder(L"C:\\r\\broken");
    fs.Add(L"C:\\r\\broken\\first.txt");
    fs.Add(L"C:\\r\\broken\\unseen.txt");
    broken.ListError = 1117;
    broken.ListErrorAfter = 1;
    auto& shut = fs.Folder(L"C:\\r\\shut");
    shut.ListError = 5;
    fs.Add(L"C:\\r\\z.txt");
    auto& denied = fs.Add(L"C:\\r\\unreadable.txt");
    denied.ReadError = 5;

    const auto report = Scan(fs, L"C:\\r");
    EXPECT_EQ(fs.AttributeReads, (std::vector<std::wstring>{L"C:\\", L"C:\\r", L"C:\\r\\a", L"C:\\r\\a\\1.txt", L"C:\\r\\link",
                                                           L"C:\\r\\broken", L"C:\\r\\broken\\first.txt", L"C:\\r\\shut",
                                                           L"C:\\r\\z.txt", L"C:\\r\\unreadable.txt"}));
    ASSERT_EQ(Kinds(report), (std::vector{PathIssueKind::ReparsePoint, PathIssueKind::ListingFailed,
                                          PathIssueKind::ListingFailed, PathIssueKind::AccessDenied}));
    EXPECT_EQ(report.Issues[0].Path, L"C:\\r\\link");
    EXPECT_EQ(report.Issues[1].Path, L"C:\\r\\broken");
    EXPECT_EQ(report.Issues[1].Code, 1117);
    EXPECT_EQ(report.Issues[2].Path, L"C:\\r\\shut");
    EXPECT_EQ(report.Issues[2].Code, 5);
    EXPECT_EQ(report.Issues[3].Message, L"cannot read C:\\r\\unreadable.txt");
    EXPECT_TRUE(report.Incomplete);
    EXPECT_EQ(report.EntriesChecked, 9);
    ASSERT_EQ(fs.LookupCalls.size(), 1u);
    EXPECT_EQ(fs.LookupCalls[0],
              (std::vector<std::wstring>{L"C:\\r\\a\\1.txt", L"C:\\r\\broken\\first.txt", L"C:\\r\\z.txt"}));
}

TEST(PathDiagnosticsWalk, EntryLimitAndFindingCap) {
    DiagnosisMemory fs;
    fs.Folder(L"C:\\many");
    for (int i = 0; i < 15000; ++i) fs.Add(L"C:\\many\\f" + std::to_wstring(i), i < 700 ? kReadOnly : 0);
    std::vector<std::wstring> progress;
    const auto report = Scan(fs, L"C:\\many", 10000, [&](const std::wstring& p) { progress.push_back(p); });
    EXPECT_EQ(report.EntriesChecked, 10000);
    EXPECT_TRUE(report.Truncated);
    EXPECT_TRUE(report.Incomplete);
    EXPECT_EQ(report.Issues.size(), 500u);
    EXPECT_EQ(report.OmittedIssues, 200);
    ASSERT_EQ(fs.LookupCalls.size(), 1u);
    EXPECT_EQ(fs.LookupCalls[0].size(), 9999u);  // only the files inspected
    // Every 100 entries, then the root at the end.
    ASSERT_EQ(progress.size(), 101u);
    EXPECT_EQ(progress[0], L"C:\\many\\f98");
    EXPECT_EQ(progress.back(), L"C:\\many");
}

TEST(PathDiagnosticsWalk, LockersAndLookupErrors) {
    DiagnosisMemory fs;
    fs.Add(L"C:\\held.txt").ProbeError = 32;
    LockerInfo holder;
    holder.Name = L"holder.exe";
    holder.Pid = 4242;
    fs.LockersFound = {holder};
    auto report = Scan(fs, L"C:\\held.txt");
    ASSERT_EQ(report.Lockers.size(), 1u);
    EXPECT_EQ(report.Lockers[0].Pid, 4242);
    EXPECT_FALSE(report.Incomplete);

    fs.LookupErrorsFound = {L"Restart Manager session: access denied"};
    report = Scan(fs, L"C:\\held.txt");
    EXPECT_EQ(report.LookupErrors, fs.LookupErrorsFound);
    EXPECT_TRUE(report.Incomplete);

    // A folder without files asks nothing.
    DiagnosisMemory empty;
    empty.Folder(L"C:\\empty");
    (void)Scan(empty, L"C:\\empty");
    EXPECT_TRUE(empty.LookupCalls.empty());
}

TEST(PathDiagnosticsWalk, StoppingDuringTheWalk) {
    DiagnosisMemory fs;
    fs.Folder(L"C:\\many");
    for (int i = 0; i < 300; ++i) fs.Add(L"C:\\many\\f" + std::to_wstring(i));
    std::stop_source stop;
    size_t calls = 0;
    EXPECT_THROW((void)PathDiagnostics::Scan(L"C:\\many", stop.get_token(),
                                             [&](const std::wstring&) {
                                                 ++calls;
                                                 stop.request_stop();
                                             },
                                             10000, fs),
                 Cancelled);
    EXPECT_EQ(calls, 1u);
    EXPECT_LT(fs.AttributeReads.size(), 110u);
    EXPECT_TRUE(fs.LookupCalls.empty());
}

}  // namespace
}  // namespace Vantorel::Core
