#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/L.h"
#include "ui/graphics/Palette.h"
#include "ui/tools/stubborn/StubbornModel.h"

namespace Vantorel::Ui {
namespace {

using Core::LockerInfo;
using Core::PathDiagnosticReport;
using Core::PathIssue;
using Core::PathIssueKind;

PathIssue Issue(PathIssueKind kind, std::wstring path, int32_t code, std::wstring message) {
    return PathIssue{std::move(path), std::move(message), kind, code};
}

LockerInfo Locker(std::wstring name, int32_t pid, std::wstring service = {}, bool critical = false,
                  std::optional<std::wstring> image = std::nullopt) {
    LockerInfo locker;
    locker.Name = std::move(name);
    locker.Pid = pid;
    locker.ServiceName = std::move(service);
    locker.Critical = critical;
    locker.ImagePath = std::move(image);
    return locker;
}

TEST(StubbornModel, TheListHoldsEachNormalisedPathOnceAndRemovesByIndex) {
    StubbornModel model;
    EXPECT_EQ(model.Add(L"C:\\Data\\A\\"), 0u);
    EXPECT_EQ(model.Add(L"c:\\data\\a"), 0u) << "the same path in another letter case is the listed item";
    EXPECT_FALSE(model.Add(L"relative\\path"));
    EXPECT_FALSE(model.Add(L"\\\\server\\share\\x"));
    EXPECT_EQ(model.Add(L"D:\\b"), 1u);
    EXPECT_EQ(model.Add(L"D:\\c"), 2u);
    ASSERT_EQ(model.Items().size(), 3u);
    EXPECT_EQ(model.Items()[0].Path, L"C:\\Data\\A");
    EXPECT_EQ(model.Items()[0].StatusColor, Colors::Muted);
    EXPECT_EQ(model.CountLine(), L"3 items");
    model.Remove({2, 0, 2});
    ASSERT_EQ(model.Items().size(), 1u);
    EXPECT_EQ(model.Items()[0].Path, L"D:\\b");
    EXPECT_EQ(model.Find(L"d:\\B"), 0u);
}

TEST(StubbornModel, ScanStatusesAndTheirColours) {
    struct Case {
        const char* name;
        size_t issues;
        int32_t omitted;
        bool incomplete, truncated;
        std::wstring text;
        Rgba colour;
    };
    const std::vector<Case> cases = {
        {"clean", 0, 0, false, false, L"No blocker detected", Colors::Success},
        {"clean but incomplete keeps the success colour", 0, 0, true, false, L"Scan incomplete", Colors::Success},
        {"truncated", 3, 0, false, true, L"Scan incomplete", Colors::Warn},
        {"findings", 2, 0, false, false, L"2 findings", Colors::Warn},
        {"omitted findings are counted", 500, 200, false, false, L"700 findings", Colors::Warn},
    };
    for (const Case& c : cases) {
        PathDiagnosticReport report;
        for (size_t i = 0; i < c.issues; ++i) report.Issues.push_back(Issue(PathIssueKind::ReadOnly, L"C:\\x", 0, L""));
        report.OmittedIssues = c.omitted;
        report.Incomplete = c.incomplete;
        report.Truncated = c.truncated;
        const ItemStatus status = StubbornModel::ScanStatus(report);
        EXPECT_EQ(status.text, c.text) << c.name;
        EXPECT_EQ(status.colour, c.colour) << c.name;
    }
}

TEST(StubbornModel, DeleteStatusesByOutcome) {
    struct Case {
        DeleteEnd end;
        std::wstring message, text;
        Rgba colour;
    };
    const std::vector<Case> cases = {
        {DeleteEnd::Deleted, L"ownership taken", L"Deleted", Colors::Success},
        {DeleteEnd::NotFound, L"", L"Path not found", Colors::Muted},
        {DeleteEnd::AtRestart, L"in use", L"At next restart", Colors::Warn},
        {DeleteEnd::Refused, L"protected path", L"Refused: protected path", Colors::Danger},
        {DeleteEnd::Failed, L"The process cannot access the file", L"Failed: The process cannot access the file",
         Colors::Danger},
        // An engine text is outside text: it is shown on one line, its controls made visible.
        {DeleteEnd::Failed, L"line one\r\nline two", L"Failed: line one line two", Colors::Danger},
    };
    for (const Case& c : cases) {
        const ItemStatus status = StubbornModel::DeleteStatus(DeleteOutcome{c.end, c.message});
        EXPECT_EQ(status.colour, c.colour) << static_cast<int>(c.end);
        if (c.message.find(L'\n') == std::wstring::npos) EXPECT_EQ(status.text, c.text);
        else EXPECT_EQ(status.text.find_first_of(L"\r\n"), std::wstring::npos) << "one line";
    }
    EXPECT_EQ(StubbornModel::RefusedStatus(L"system folder").text, L"Refused: system folder");
    EXPECT_EQ(StubbornModel::WorkingStatus().colour, Colors::Accent);
}

TEST(StubbornModel, TheOptionsTable) {
    struct Case {
        StubbornOptions boxes;
        DeleteSwitches switches;
    };
    const std::vector<Case> cases = {
        {{true, false, false}, {true, false, false, false, true}},
        {{false, true, false}, {false, true, false, false, true}},
        {{false, false, true}, {false, false, true, false, true}},
        {{true, true, true}, {true, true, true, false, true}},
    };
    for (const Case& c : cases) EXPECT_EQ(StubbornModel::Switches(c.boxes), c.switches);
}

TEST(StubbornModel, ConfirmationListsTwelvePathsThenAnEllipsisAndTheTickedNotes) {
    std::vector<std::wstring> paths;
    for (int i = 0; i < 15; ++i) paths.push_back(L"C:\\Data\\f" + std::to_wstring(i));
    const std::wstring message = StubbornModel::ConfirmMessage(paths, {true, true, true});
    std::wstring expected = L"15 items will be deleted permanently (not to the Recycle Bin). Continue?\r\n\r\n";
    for (int i = 0; i < 12; ++i) expected += (i ? L"\n" : L"") + paths[static_cast<size_t>(i)];
    expected += L"\r\n\u2026\r\n";
    expected += L"If access is denied, existing ownership and access rules will be replaced.\r\n";
    expected += L"Using programs may be forcibly closed without saving.\r\n";
    expected += L"Remaining items may be queued for permanent deletion at the next restart.\r\n";
    EXPECT_EQ(message, expected);

    const std::vector<std::wstring> two = {L"C:\\a", L"C:\\b\u202Egnp.exe"};
    EXPECT_EQ(StubbornModel::ConfirmMessage(two, {false, false, false}),
              L"2 items will be deleted permanently (not to the Recycle Bin). Continue?\r\n\r\nC:\\a\n"
              L"C:\\b\\u202Egnp.exe\r\n")
        << "no ellipsis for 12 or fewer, no notes for unticked options, a direction mark is shown, not obeyed";

    std::vector<std::wstring> twelve(paths.begin(), paths.begin() + 12);
    EXPECT_EQ(StubbornModel::ConfirmMessage(twelve, {}).find(L"\u2026"), std::wstring::npos);
}

TEST(StubbornModel, ReportTextLineByLine) {
    StubbornItem item{L"C:\\Data\\Tree", L"3 findings", PathDiagnosticReport{}, false, Colors::Warn};
    PathDiagnosticReport& report = *item.Report;
    report.Path = L"C:\\Data\\Tree";
    report.Owner = L"S-1-5-32-544";
    report.EntriesChecked = 4;
    report.Issues.push_back(Issue(PathIssueKind::InUse, L"C:\\Data\\Tree\\held.txt", 32, L"in use by another process"));
    report.Issues.push_back(Issue(PathIssueKind::ReadOnly, L"C:\\Data\\Tree\\ro.txt", 0, L"read-only file attribute"));
    report.Issues.push_back(Issue(PathIssueKind::UnusualName, L"C:\\Data\\Tree\\dot.", 0, L""));
    report.OmittedIssues = 2;
    report.Truncated = true;
    report.Incomplete = true;
    report.LookupErrors.push_back(L"Restart Manager session: failed");
    report.Lockers.push_back(Locker(L"holder.exe", 1208, L"", false, L"C:\\Tools\\holder.exe"));
    report.Lockers.push_back(Locker(L"svchost.exe", 900, L"Dnscache", true));

    const std::wstring expected =
        L"C:\\Data\\Tree\r\n"
        L"\r\n"
        L"Entries checked: 4\r\n"
        L"Owner: S-1-5-32-544\r\n"
        L"Read-only scan: contents, attributes and permissions are unchanged.\r\n"
        L"\r\n"
        L"\u2022 Deletion blocked by an open handle\r\n"
        L"C:\\Data\\Tree\\held.txt\r\n"
        L"Windows 32: in use by another process\r\n"
        L"Save your work, close the using application, then scan again. Use deletion at restart if necessary.\r\n"
        L"\r\n"
        L"\u2022 Read-only attribute\r\n"
        L"C:\\Data\\Tree\\ro.txt\r\n"
        L"read-only file attribute\r\n"
        L"The stubborn deleter clears this attribute. Read-only on a folder alone does not prove deletion is "
        L"blocked.\r\n"
        L"\r\n"
        L"\u2022 Reserved name or trailing dot/space\r\n"
        L"C:\\Data\\Tree\\dot.\r\n"
        L"The stubborn deleter uses extended paths to handle these names.\r\n"
        L"\r\n"
        L"Entry limit reached. Some descendants were not checked.\r\n"
        L"2 additional findings omitted from this report.\r\n"
        L"Process detection was incomplete; some locks may be missing.\r\n"
        L"Restart Manager session: failed\r\n"
        L"\r\n"
        L"Using processes\r\n"
        L"holder.exe (PID 1208) C:\\Tools\\holder.exe\r\n"
        L"svchost.exe (PID 900, service Dnscache) \r\n"
        L"\r\n"
        L"Last status: 3 findings\r\n";
    EXPECT_EQ(StubbornModel::ReportText(&item), expected);

    StubbornItem clean{L"C:\\x", L"No blocker detected", PathDiagnosticReport{}, false, Colors::Success};
    clean.Report->Path = L"C:\\x";
    clean.Report->EntriesChecked = 1;
    EXPECT_EQ(StubbornModel::ReportText(&clean),
              L"C:\\x\r\n\r\nEntries checked: 1\r\nRead-only scan: contents, attributes and permissions are "
              L"unchanged.\r\n\r\nNo blocker was detected at scan time. This does not guarantee that deletion will "
              L"succeed.\r\n\r\nUsing processes\r\n\r\nLast status: No blocker detected\r\n");

    EXPECT_EQ(StubbornModel::ReportText(nullptr),
              L"Add a path and scan. Scanning does not delete files, change permissions or close programs.");
}

TEST(StubbornModel, OutsideNamesInTheReportAreShownOnOneLine) {
    StubbornItem item{L"C:\\Data", L"1 findings", PathDiagnosticReport{}, false, Colors::Warn};
    item.Report->Path = L"C:\\Data";
    item.Report->Issues.push_back(Issue(PathIssueKind::Other, L"C:\\Data\\a\nforged line", 5, L"denied\r\nmore"));
    item.Report->Lockers.push_back(Locker(L"evil\r\n.exe", 7));
    const std::wstring text = StubbornModel::ReportText(&item);
    EXPECT_EQ(text.find(L"\nforged line"), std::wstring::npos);
    EXPECT_EQ(text.find(L"denied\r\nmore"), std::wstring::npos);
    EXPECT_EQ(text.find(L"evil\r\n"), std::wstring::npos);
    EXPECT_EQ(StubbornModel::RowTip(item).find(L'\n'), std::wstring(L"C:\\Data").size()) << "one break: path, status";
}

TEST(StubbornModel, VietnameseTextsComeFromTheTable) {
    L::Vi = true;
    PathDiagnosticReport report;
    const std::wstring clean = StubbornModel::ScanStatus(report).text;
    const std::wstring title = StubbornModel::Describe(PathIssueKind::InUse).title;
    L::Vi = false;
    EXPECT_NE(clean, L"No blocker detected");
    EXPECT_NE(title, L"Deletion blocked by an open handle");
}

TEST(StubbornModel, LockersOnePerProcessAndTheClosableOnes) {
    const std::vector<LockerInfo> found = {Locker(L"a.exe", 10), Locker(L"svchost.exe", 20, L"Dnscache", true),
                                           Locker(L"a.exe", 10), Locker(L"b.exe", 30)};
    const auto distinct = StubbornModel::Distinct(found);
    ASSERT_EQ(distinct.size(), 3u);
    EXPECT_EQ(distinct[1].Pid, 20);
    const auto closable = StubbornModel::Closable(distinct);
    ASSERT_EQ(closable.size(), 2u);
    EXPECT_EQ(closable[1].Name, L"b.exe");
    EXPECT_EQ(StubbornModel::CloseMessage(closable),
              L"These programs will be closed without saving:\n\na.exe (PID 10)\nb.exe (PID 30)");
    EXPECT_EQ(StubbornModel::LockerTitle(distinct[1]), L"svchost.exe (PID 20)");
    EXPECT_EQ(StubbornModel::LockerDetail(distinct[1]), L"Windows process \u2014 not closed. Dnscache");
    EXPECT_EQ(StubbornModel::LockerDetail(Locker(L"x.exe", 5, L"", false, L"C:\\T\\x.exe")), L"C:\\T\\x.exe");
    EXPECT_EQ(StubbornModel::LockerDetail(Locker(L"x.exe", 5)), L"");

    // What a look for lockers found, on the status line.
    EXPECT_EQ(StubbornModel::LockersLine({}), L"No locking process was found.");
    EXPECT_EQ(StubbornModel::LockersLine({distinct[1]}),
              L"Only protected system processes lock these files; they are never closed.");
    EXPECT_EQ(StubbornModel::LockersLine(distinct), L"3 processes lock these files.");
    L::Vi = true;
    const std::wstring none = StubbornModel::LockersLine({});
    L::Vi = false;
    EXPECT_NE(none, L"No locking process was found.");
}

TEST(StubbornModel, AnItemIsFoundByItsExactPathFirstAndByAnotherCaseOnlyWhereItsFolderCannotTellThemApart) {
    StubbornModel model;
    ASSERT_EQ(model.Add(L"C:\\Data\\Data.bin"), 0u);
    // Windows says the folder tells case apart: another spelling is another item.
    model.Items()[0].ParentCase = Core::FolderCase::Sensitive;
    EXPECT_EQ(model.Add(L"C:\\Data\\data.bin"), 1u);
    EXPECT_EQ(model.Find(L"C:\\Data\\data.bin"), 1u);
    EXPECT_EQ(model.Find(L"C:\\Data\\Data.bin"), 0u);
    EXPECT_EQ(model.Find(L"C:\\Data\\DATA.BIN"), std::nullopt) << "two items differ from it only in case";
    // A folder that cannot say (Wine, FAT) finds the one item of another spelling.
    ASSERT_EQ(model.Add(L"C:\\Data\\App"), 2u);
    EXPECT_EQ(model.Find(L"c:\\data\\app"), 2u);
    EXPECT_EQ(model.Add(L"C:\\Data\\app\\file.txt"), 3u) << "below another spelling of a listed folder: its own item";
    model.Items()[2].ParentCase = Core::FolderCase::Insensitive;
    EXPECT_EQ(model.Find(L"c:\\data\\APP"), 2u);
}

TEST(StubbornModel, TheDeletionsOutcomeInThePagesWords) {
    const auto outcome = [](Core::DeletionEnd end, const wchar_t* message) {
        Core::DeletionOutcome o;
        o.End = end;
        o.Message = message;
        return StubbornModel::OutcomeOf(o);
    };
    EXPECT_EQ(outcome(Core::DeletionEnd::Deleted, L"ownership taken").end, DeleteEnd::Deleted);
    EXPECT_EQ(outcome(Core::DeletionEnd::NotFound, L"").end, DeleteEnd::NotFound);
    EXPECT_EQ(outcome(Core::DeletionEnd::AtRestart, L"in use").end, DeleteEnd::AtRestart);
    EXPECT_EQ(outcome(Core::DeletionEnd::Refused, L"drive root").message, L"drive root");
    EXPECT_EQ(outcome(Core::DeletionEnd::Failed, L"x").end, DeleteEnd::Failed);
}

TEST(StubbornModel, LogLinesAreOneLine) {
    Core::DeletionOutcome deleted;
    deleted.End = Core::DeletionEnd::Deleted;
    EXPECT_EQ(Core::DeletionLogLine(L"Stubborn delete", L"C:\\a", deleted), L"Stubborn delete C:\\a: Deleted");
    Core::DeletionOutcome failed;
    failed.End = Core::DeletionEnd::Failed;
    failed.Message = L"x\r\ny";
    EXPECT_EQ(Core::DeletionLogLine(L"Stubborn delete", L"C:\\a\nb", failed).find_first_of(L"\r\n"), std::wstring::npos);
    // What failed is said once, then why.
    failed.Message = L"the shell stopped with error 0x80004001";
    EXPECT_EQ(Core::DeletionLogLine(L"Disk usage delete", L"C:\\a", failed),
              L"Disk usage delete C:\\a: Failed: the shell stopped with error 0x80004001");
    EXPECT_EQ(StubbornModel::ClosedLogLine(Locker(L"a.exe", 10, L"Svc")), L"Closed a.exe (PID 10, service Svc)");
    EXPECT_EQ(StubbornModel::ClosedLogLine(Locker(L"a\n.exe", 10)).find(L'\n'), std::wstring::npos);
}

}  // namespace
}  // namespace Vantorel::Ui
