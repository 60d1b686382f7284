// The one deletion of what the user chose, on real trees of the test prefix: each item checked
// at the moment it goes (the guard, the folders above by handle and by listing, what is there
// now), on the Recycle Bin's route and the permanent one; a folder above swapped for a real
// link of the host while the walk runs (Wine opens such a link as its target, only the listing
// tells); a stop between items; one log line per item.
#include "core/files/DeletionBatch.h"

#include "core/base/AppLog.h"
#include "core/base/PathUtil.h"
#include "core/base/Win32Names.h"
#include "core/base/WinError.h"
#include "core/files/UnlockerSystem.h"
#include "core/support/Text.h"
#include "support/Fixtures.h"
#include "support/HostLink.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>

namespace Vantorel::Core {
namespace {

using Fixture::HostLink;
using Fixture::TempFolder;

// A Recycle Bin for the test (Wine's shell has none that could refuse): the shell's operation
// carries the item into `bin` and says so.
struct TestBin {
    std::wstring bin;
    std::vector<std::wstring> asked;
    Native::ShellDelete Shell() {
        return Native::ShellDelete{[this](const std::wstring& path, const Native::ShellDelete::Proceed& proceed) -> HRESULT {
            asked.push_back(path);
            if (!proceed(true)) return E_ABORT;
            ::CreateDirectoryW(bin.c_str(), nullptr);
            const std::wstring into = bin + L"\\" + std::to_wstring(asked.size());
            return ::MoveFileExW(path.c_str(), into.c_str(), 0) ? S_OK : HRESULT_FROM_WIN32(::GetLastError());
        }};
    }
};

// The real file system, with a change another program makes just before the walk opens a name:
// after every check made before the walk (the guard, the look at the folders above by path).
class ChangedOnOpen : public RealUnlockerSystem {
public:
    DWORD Open(HANDLE parent, std::wstring_view name, ACCESS_MASK access, UniqueFileHandle& entry) override {
        Before(name);
        return RealUnlockerSystem::Open(parent, name, access, entry);
    }
    DWORD Keep(HANDLE parent, std::wstring_view name, ACCESS_MASK access, UniqueFileHandle& entry) override {
        Before(name);
        return RealUnlockerSystem::Keep(parent, name, access, entry);
    }

protected:
    virtual void Before(std::wstring_view name) = 0;
};

// The folder named `name` swapped for a link of the host to `target` the first time the walk
// opens it. The real folder is kept aside.
class SwapOnOpen final : public ChangedOnOpen {
public:
    SwapOnOpen(std::wstring folder, std::wstring name, std::wstring target)
        : folder_(std::move(folder)), name_(std::move(name)), target_(std::move(target)) {}
    std::unique_ptr<HostLink> Link;
    bool InPlaceWhenOpened = false;

private:
    void Before(std::wstring_view name) override {
        if (Link || name != name_) return;
        const std::wstring path = folder_ + L"\\" + name_;
        if (!::MoveFileW(path.c_str(), (path + L".real").c_str())) return;
        Link = std::make_unique<HostLink>(path, target_);
        InPlaceWhenOpened = Link->InPlace();
    }
    std::wstring folder_, name_, target_;
};

// A link of the host named `linkName` to `target` made beside the folder the walk opens as
// `trigger`, the first time it opens it.
class LinkBesideOnOpen final : public ChangedOnOpen {
public:
    LinkBesideOnOpen(std::wstring folder, std::wstring trigger, std::wstring linkName, std::wstring target)
        : folder_(std::move(folder)), trigger_(std::move(trigger)), linkName_(std::move(linkName)), target_(std::move(target)) {}
    std::unique_ptr<HostLink> Link;

private:
    void Before(std::wstring_view name) override {
        if (!Link && name == trigger_) Link = std::make_unique<HostLink>(folder_ + L"\\" + linkName_, target_);
    }
    std::wstring folder_, trigger_, linkName_, target_;
};

DeleteOptions Permanent() {
    DeleteOptions options;
    options.TakeOwnership = true;
    options.ScheduleAtReboot = false;
    options.AllowTempAndOld = true;
    return options;
}

class Log {
public:
    Log()
        : subscription_(AppLog::Line().Subscribe([this](const std::wstring& line) {
              const std::lock_guard guard(lock_);
              if (line.find(L"Batch test ") != std::wstring::npos) lines_.push_back(line.substr(line.find(L"Batch test ")));
          })) {}
    [[nodiscard]] std::vector<std::wstring> Lines() const {
        const std::lock_guard guard(lock_);
        return lines_;
    }

private:
    mutable std::mutex lock_;
    std::vector<std::wstring> lines_;
    Subscription subscription_;
};

TEST(DeletionBatch, AFolderAboveSwappedForALinkAfterTheChecksIsRefusedOnEitherRouteAndNothingBehindItIsTouched) {
    for (const DeletionRoute route : {DeletionRoute::RecycleBin, DeletionRoute::Permanent}) {
        SCOPED_TRACE(route == DeletionRoute::RecycleBin ? "to the Recycle Bin" : "for good");
        TempFolder temp;
        const std::wstring chosen = temp.Write(L"above\\chosen.txt", "chosen");
        const std::wstring behind = temp.Write(L"elsewhere\\chosen.txt", "behind the link");
        SwapOnOpen files(temp.Path(), L"above", temp / L"elsewhere");
        TestBin bin{temp / L"bin"};
        const DeletionBatch batch(DeletionBatch::Request(route, Permanent(), L"Batch test"), files, bin.Shell());

        const DeletionOutcome outcome = batch.Delete(chosen);

        ASSERT_TRUE(files.Link) << "the swap never happened";
        EXPECT_TRUE(files.InPlaceWhenOpened);
        EXPECT_EQ(outcome.End, DeletionEnd::Refused);
        EXPECT_EQ(outcome.Message, L"path passes through a junction or symbolic link: " + (temp / L"above"));
        EXPECT_TRUE(bin.asked.empty());
        EXPECT_EQ(Fixture::ReadBytes(behind), "behind the link");
        EXPECT_EQ(Fixture::ReadBytes(temp / L"above.real\\chosen.txt"), "chosen");
    }
}

TEST(DeletionBatch, WhatIsOnDiskWhenTheItemGoesDecidesNotWhatWasSeenBefore) {
    TempFolder temp;
    TestBin bin{temp / L"bin"};
    const DeletionBatch batch(
        DeletionBatch::Request(DeletionRoute::RecycleBin, Permanent(), L"Batch test"), RealUnlockerSystem::Instance(),
        bin.Shell());

    // A real folder goes to the Recycle Bin whole: nothing of it is erased for good.
    const std::wstring folder = temp.MakeFolder(L"was a link");
    temp.Write(L"was a link\\precious.txt", "kept");
    DeletionOutcome outcome = batch.Delete(folder);
    EXPECT_EQ(outcome.End, DeletionEnd::Recycled);
    EXPECT_EQ(bin.asked, std::vector<std::wstring>{folder});
    EXPECT_EQ(Fixture::ReadBytes(temp / L"bin\\1\\precious.txt"), "kept");

    // A link (its folder's listing says so, though Wine opens it as its target) is never handed
    // to the Recycle Bin, nor counted as recycled; what it points to stays.
    const std::wstring target = temp.Write(L"target\\precious.txt", "target");
    HostLink link(temp / L"is a link", temp / L"target");
    ASSERT_TRUE(link.InPlace());
    outcome = batch.Delete(temp / L"is a link");
    EXPECT_NE(outcome.End, DeletionEnd::Recycled);
    EXPECT_EQ(bin.asked.size(), 1u);
    EXPECT_EQ(Fixture::ReadBytes(target), "target");
}

TEST(DeletionBatch, EachItemIsCheckedWhenItGoesAndAStopEndsTheBatchBetweenTwoItems) {
    TempFolder temp;
    const std::wstring first = temp.Write(L"first.txt"), second = temp.Write(L"second.txt"), third = temp.Write(L"third.txt");
    const std::wstring kept = temp.Write(L"kept\\a.txt");
    DeletionBatch::Request request(DeletionRoute::Permanent, Permanent(), L"Batch test");
    request.Kept = [&](const std::wstring& normal) -> std::optional<std::wstring> {
        if (Text::IContains(normal, L"\\kept")) return std::wstring(L"the caller keeps it");
        return std::nullopt;
    };
    request.Ready = [&](const std::wstring& normal) -> std::optional<std::wstring> {
        if (Text::IEndsWith(normal, L"second.txt")) return std::wstring(L"in use");
        return std::nullopt;
    };
    const DeletionBatch batch(std::move(request));
    EXPECT_EQ(batch.Refusal(L"C:\\"), L"drive root");
    EXPECT_EQ(batch.Refusal(temp / L"kept"), L"the caller keeps it");
    EXPECT_EQ(batch.Refusal(first), std::nullopt);

    Log log;
    std::stop_source stop;
    std::vector<size_t> started;
    DeletionBatch::Progress progress;
    progress.Starting = [&](size_t i) { started.push_back(i); };
    progress.Done = [&](size_t i, const DeletionOutcome&) {
        if (i == 2) stop.request_stop();
    };
    const auto outcomes =
        batch.Run({L"C:\\", temp / L"kept", second, first, third}, stop.get_token(), progress);
    ASSERT_EQ(outcomes.size(), 5u);
    EXPECT_EQ(outcomes[0].End, DeletionEnd::Refused);
    EXPECT_EQ(outcomes[1].End, DeletionEnd::Refused);
    EXPECT_EQ(outcomes[2].End, DeletionEnd::Failed);
    EXPECT_EQ(outcomes[2].Message, L"in use");
    EXPECT_EQ(outcomes[3].End, DeletionEnd::NotTried);
    EXPECT_EQ(outcomes[4].End, DeletionEnd::NotTried);
    EXPECT_EQ(started, (std::vector<size_t>{0, 1, 2}));
    EXPECT_TRUE(Fixture::Exists(first) && Fixture::Exists(second) && Fixture::Exists(third) && Fixture::Exists(kept));
    EXPECT_EQ(log.Lines(), (std::vector<std::wstring>{L"Batch test C:\\: Refused: drive root",
                                                      L"Batch test " + (temp / L"kept") + L": Refused: the caller keeps it",
                                                      L"Batch test " + second + L": Failed: in use"}));

    const auto rest = batch.Run({first, third, temp / L"gone.txt"}, {}, {});
    EXPECT_EQ(rest[0].End, DeletionEnd::Deleted);
    EXPECT_EQ(rest[1].End, DeletionEnd::Deleted);
    EXPECT_EQ(rest[2].End, DeletionEnd::NotFound);
    EXPECT_FALSE(Fixture::Exists(first) || Fixture::Exists(third));
}

// A name made through an exact path: Windows reads the plain path as another item.
std::wstring Exact(const std::wstring& path) { return L"\\\\?\\" + path; }

const Native::ShellDelete& RefusingShell() {
    static const Native::ShellDelete shell{[](const std::wstring&, const Native::ShellDelete::Proceed&) -> HRESULT {
        return HRESULT_FROM_WIN32(ERROR_SHARING_VIOLATION);
    }};
    return shell;
}

TEST(DeletionBatch, TheShellGetsOnlyAPathWindowsReadsAsTheExactNamesChecked) {
    TempFolder temp;
    const std::wstring beside = temp.Write(L"report", "the user's own");
    TestBin bin{temp / L"bin"};
    const DeletionBatch batch(DeletionBatch::Request(DeletionRoute::RecycleBin, Permanent(), L"Batch test"),
                              RealUnlockerSystem::Instance(), bin.Shell());
    // The plain path of each reads as the user's "report" beside it.
    for (const wchar_t* name : {L"report.", L"report ", L"report..."}) {
        SCOPED_TRACE(Text::ToUtf8(name));
        const std::wstring chosen = temp / name;
        Fixture::WriteBytes(Exact(chosen), "chosen");
        ASSERT_EQ(Fixture::ReadBytes(Exact(chosen)), "chosen");

        // Refused by the Recycle Bin's route with the reason; nothing is moved anywhere.
        const DeletionOutcome outcome = batch.Delete(chosen);
        EXPECT_EQ(outcome.End, DeletionEnd::Failed);
        EXPECT_TRUE(outcome.RefusedByRecycleBin());
        EXPECT_EQ(outcome.RecycleBinRefusal, Win32Names::EndsInDotOrBlank);
        EXPECT_TRUE(bin.asked.empty()) << Text::ToUtf8(bin.asked.front());
        EXPECT_EQ(Fixture::ReadBytes(beside), "the user's own");
        EXPECT_EQ(Fixture::ReadBytes(Exact(chosen)), "chosen");
        EXPECT_EQ(Native::SendToRecycleBin(chosen, bin.Shell()), Win32Names::EndsInDotOrBlank)
            << "the shell's own looks read no other item";
        EXPECT_TRUE(bin.asked.empty());

        // The permanent route, which uses the exact names, takes the chosen item and only it.
        const DeletionOutcome permanent = batch.DeleteRefused(chosen, outcome.RecycleBinRefusal);
        EXPECT_EQ(permanent.End, DeletionEnd::Deleted) << Text::ToUtf8(permanent.Message);
        EXPECT_EQ(permanent.RecycleBinRefusal, Win32Names::EndsInDotOrBlank);
        EXPECT_FALSE(Fixture::Exists(Exact(chosen)));
        EXPECT_EQ(Fixture::ReadBytes(beside), "the user's own");
    }
    // The plain path of each names a device: it never reaches the shell (the guard, which
    // reads the device there, refuses it before the name rule would).
    for (const wchar_t* name : {L"nul.txt", L"COM1", L"aux"}) {
        SCOPED_TRACE(Text::ToUtf8(name));
        const std::wstring chosen = temp / name;
        Fixture::WriteBytes(Exact(chosen), "chosen");
        const DeletionOutcome outcome = batch.Delete(chosen);
        EXPECT_TRUE(outcome.End == DeletionEnd::Refused || outcome.RecycleBinRefusal == Win32Names::DeviceName)
            << Text::ToUtf8(outcome.Message);
        EXPECT_TRUE(bin.asked.empty()) << Text::ToUtf8(bin.asked.front());
        EXPECT_EQ(Fixture::ReadBytes(Exact(chosen)), "chosen");
        EXPECT_EQ(Native::SendToRecycleBin(chosen, bin.Shell()), Win32Names::DeviceName);
        EXPECT_TRUE(bin.asked.empty());
    }
}

TEST(DeletionBatch, AFolderOnTheWayEndingInADotWithALinkMadeBesideItAfterTheChecksSendsNothingThroughTheLink) {
    TempFolder temp;
    temp.MakeFolder(L"dir");
    ASSERT_TRUE(::CreateDirectoryW(Exact(temp / L"dir\\data.").c_str(), nullptr));
    const std::wstring chosen = temp / L"dir\\data.\\cache.bin";
    Fixture::WriteBytes(Exact(chosen), "chosen");
    const std::wstring behind = temp.Write(L"elsewhere\\cache.bin", "another program's");
    LinkBesideOnOpen files(temp / L"dir", L"data.", L"data", temp / L"elsewhere");
    TestBin bin{temp / L"bin"};
    const DeletionBatch batch(DeletionBatch::Request(DeletionRoute::RecycleBin, Permanent(), L"Batch test"), files,
                              bin.Shell());

    const DeletionOutcome outcome = batch.Delete(chosen);

    ASSERT_TRUE(files.Link) << "the link never appeared";
    ASSERT_TRUE(files.Link->InPlace());
    EXPECT_EQ(outcome.End, DeletionEnd::Failed);
    EXPECT_EQ(outcome.RecycleBinRefusal, Win32Names::EndsInDotOrBlank);
    EXPECT_TRUE(bin.asked.empty()) << Text::ToUtf8(bin.asked.front());
    EXPECT_EQ(Fixture::ReadBytes(behind), "another program's");
    EXPECT_EQ(Fixture::ReadBytes(Exact(chosen)), "chosen");
}

TEST(DeletionBatch, WhatTheRecycleBinDidNotTakeGoesForGoodOnlyAfterOneYesAtTheEndOfTheRun) {
    TempFolder temp;
    const std::wstring first = temp.Write(L"first.txt", "1"), second = temp.Write(L"second\\a.txt", "2");
    const std::vector<std::wstring> paths{first, temp / L"second"};
    const DeletionBatch batch(DeletionBatch::Request(DeletionRoute::RecycleBin, Permanent(), L"Batch test"),
                              RealUnlockerSystem::Instance(), RefusingShell());

    // No one to ask: the items stay, with the bin's reason.
    Log log;
    auto outcomes = batch.Run(paths, {}, {});
    for (const auto& outcome : outcomes) {
        EXPECT_EQ(outcome.End, DeletionEnd::Failed);
        EXPECT_EQ(outcome.RecycleBinRefusal, ErrorMessage(ERROR_SHARING_VIOLATION));
    }
    EXPECT_TRUE(Fixture::Exists(first) && Fixture::Exists(second));

    // Asked once, after every item was tried, about all of them; a no keeps them.
    std::vector<std::vector<std::wstring>> asked;
    std::vector<size_t> done;
    DeletionBatch::Progress progress;
    progress.Done = [&](size_t i, const DeletionOutcome&) { done.push_back(i); };
    progress.AskPermanent = [&](const std::vector<RecycleBinRefusal>& refused) {
        EXPECT_TRUE(done.empty()) << "their ends wait for the answer";
        std::vector<std::wstring> items;
        for (const auto& item : refused) {
            items.push_back(item.Path);
            EXPECT_EQ(item.Reason, ErrorMessage(ERROR_SHARING_VIOLATION));
        }
        asked.push_back(items);
        return false;
    };
    outcomes = batch.Run(paths, {}, progress);
    EXPECT_EQ(asked, std::vector<std::vector<std::wstring>>{paths});
    EXPECT_EQ(done, (std::vector<size_t>{0, 1}));
    EXPECT_EQ(outcomes[0].End, DeletionEnd::Failed);
    EXPECT_TRUE(Fixture::Exists(first) && Fixture::Exists(second));

    // A question that fails is a no; a stopped run asks nothing.
    progress.AskPermanent = [&](const std::vector<RecycleBinRefusal>&) -> bool { throw std::runtime_error("gone"); };
    EXPECT_EQ(batch.Run(paths, {}, progress)[1].End, DeletionEnd::Failed);
    std::stop_source stop;
    progress.AskPermanent = [&](const std::vector<RecycleBinRefusal>&) {
        ADD_FAILURE() << "asked after a stop";
        return true;
    };
    progress.Starting = [&](size_t i) {
        if (i == 1) stop.request_stop();
    };
    EXPECT_EQ(batch.Run(paths, stop.get_token(), progress)[1].End, DeletionEnd::Failed);
    EXPECT_TRUE(Fixture::Exists(first) && Fixture::Exists(second));

    // A yes: for good, each outcome keeping the bin's reason, and its log line saying so.
    progress.Starting = {};
    progress.Done = {};
    progress.AskPermanent = [&](const std::vector<RecycleBinRefusal>& refused) { return refused.size() == 2; };
    outcomes = batch.Run(paths, {}, progress);
    for (const auto& outcome : outcomes) {
        EXPECT_EQ(outcome.End, DeletionEnd::Deleted);
        EXPECT_EQ(outcome.RecycleBinRefusal, ErrorMessage(ERROR_SHARING_VIOLATION));
    }
    EXPECT_FALSE(Fixture::Exists(first) || Fixture::Exists(second));
    EXPECT_EQ(log.Lines().back(), L"Batch test " + paths[1] + L": Deleted (the Recycle Bin did not take it: " +
                                      ErrorMessage(ERROR_SHARING_VIOLATION) + L")");
}

TEST(DeletionBatch, ALookFindsWhatTheDeletionWouldFindThere) {
    TempFolder temp;
    const std::wstring file = temp.Write(L"file.txt"), folder = temp.MakeFolder(L"folder");
    HostLink link(temp / L"link", folder);
    ASSERT_TRUE(link.InPlace());
    const DeletionBatch batch(DeletionBatch::Request(DeletionRoute::RecycleBin, Permanent(), L"Batch test"));
    EXPECT_EQ(batch.Look(file), FoundAs::File);
    EXPECT_EQ(batch.Look(folder), FoundAs::Folder);
    EXPECT_EQ(batch.Look(temp / L"link"), FoundAs::Link);
    EXPECT_EQ(batch.Look(temp / L"missing"), FoundAs::Nothing);
    EXPECT_EQ(batch.Look(temp / L"link\\inside"), FoundAs::Unknown);
    EXPECT_EQ(batch.Look(L"relative"), FoundAs::Unknown);
}

}  // namespace
}  // namespace Vantorel::Core
