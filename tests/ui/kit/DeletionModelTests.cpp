// The rules every deletion the user chose shares: what the guard let through, how each item
// ended in words, the counts and sizes of the summary, the failure dialog and the restart.
#include "ui/kit/DeletionModel.h"

#include <gtest/gtest.h>

#include "app/L.h"
#include "core/support/Text.h"

namespace Vantorel::Ui {
namespace {

using Core::DeletionEnd;
using Core::DeletionOutcome;
using Core::DeletionRoute;

DeletionOutcome Ended(DeletionEnd end, std::wstring message = {}) {
    DeletionOutcome outcome;
    outcome.End = end;
    outcome.Message = std::move(message);
    return outcome;
}

TEST(DeletionModel, TheGuardsAnswersSplitTheItemsInListOrder) {
    const auto screened = DeletionModel::Screen({std::nullopt, L"drive root", std::nullopt, L"protected"});
    EXPECT_EQ(screened.allowed, (std::vector<size_t>{0, 2}));
    ASSERT_EQ(screened.refused.size(), 2u);
    EXPECT_EQ(screened.refused[0], (std::pair<size_t, std::wstring>{1, L"drive root"}));
    EXPECT_EQ(screened.refused[1].first, 3u);
}

TEST(DeletionModel, OnlyWhatWentCountsAndOnlyWhatStayedFails) {
    L::Vi = false;
    const std::vector<std::wstring> paths{L"C:\\a", L"C:\\b", L"C:\\c", L"C:\\d", L"C:\\e", L"C:\\f", L"C:\\g"};
    DeletionOutcome refusedByBin = Ended(DeletionEnd::Failed, L"it is in use by another program");
    refusedByBin.RecycleBinRefusal = L"it is in use by another program";
    DeletionOutcome queued = Ended(DeletionEnd::AtRestart, L"in use");
    queued.Queued = 3;
    const std::vector<DeletionOutcome> outcomes{
        Ended(DeletionEnd::Recycled), Ended(DeletionEnd::Deleted),  Ended(DeletionEnd::NotFound),
        refusedByBin,                 queued,                        Ended(DeletionEnd::Refused, L"drive root"),
        Ended(DeletionEnd::NotTried)};
    const auto tally = DeletionModel::Count(paths, {100, 20, 3000, 4000, 5000, 6000, 7000}, outcomes);
    EXPECT_EQ(tally.recycled, 1);
    EXPECT_EQ(tally.deleted, 1);
    EXPECT_EQ(tally.Removed(), 2);
    EXPECT_EQ(tally.freed, 120) << "gone already, queued or stopped before: nothing freed by this run";
    EXPECT_TRUE(tally.queued);
    EXPECT_EQ(tally.failures, (std::vector<std::wstring>{
                                  L"C:\\d  \u2014  the Recycle Bin refused it: it is in use by another program",
                                  L"C:\\f  \u2014  drive root"}));
    EXPECT_FALSE(DeletionModel::Count(paths, {}, {Ended(DeletionEnd::Deleted)}).queued);
    EXPECT_EQ(DeletionModel::Count(paths, {}, {Ended(DeletionEnd::Deleted)}).freed, 0);
}

TEST(DeletionModel, TheSummaryNeverCallsRecycledWhatWasNot) {
    L::Vi = false;
    DeletionModel::Tally tally;
    tally.recycled = 2;
    tally.freed = 3 * 1024 * 1024;
    EXPECT_EQ(DeletionModel::Summary(DeletionRoute::RecycleBin, tally), L"2 items moved to the Recycle Bin (3.0 MB).");
    tally.deleted = 1;
    EXPECT_EQ(DeletionModel::Summary(DeletionRoute::RecycleBin, tally),
              L"2 items moved to the Recycle Bin (3.0 MB). 1 links removed; what they point to was kept.");
    tally.permanent = 3;
    EXPECT_EQ(DeletionModel::Summary(DeletionRoute::RecycleBin, tally),
              L"2 items moved to the Recycle Bin (3.0 MB). 1 links removed; what they point to was kept. 3 items the "
              L"Recycle Bin did not take were deleted permanently.");
    EXPECT_EQ(tally.Removed(), 6);
    DeletionOutcome afterYes = Ended(DeletionEnd::Deleted);
    afterYes.RecycleBinRefusal = L"it is in use by another program";
    const auto counted = DeletionModel::Count({L"C:\\a", L"C:\\b"}, {10, 20}, {afterYes, Ended(DeletionEnd::Deleted)});
    EXPECT_EQ(counted.permanent, 1);
    EXPECT_EQ(counted.deleted, 1) << "a link removed as a link";
    EXPECT_EQ(counted.freed, 30);
    DeletionModel::Tally removed;
    removed.deleted = 1;
    removed.freed = 500;
    EXPECT_EQ(DeletionModel::Summary(DeletionRoute::Permanent, removed), L"1 items deleted, 500 B freed.");
}

TEST(DeletionModel, FailureTextsStayOnOneLineAndAdviseByRoute) {
    L::Vi = false;
    // Outside names stay on one line in the dialog.
    EXPECT_EQ(DeletionModel::FailureLine(L"C:\\x\ny", L"in use\r\nreally"), L"C:\\x\\ny  \u2014  in use\\r\\nreally");
    EXPECT_EQ(DeletionModel::FailureLine(L"C:\\x", L""), L"C:\\x");
    std::vector<std::wstring> failures;
    for (int i = 0; i < 11; ++i) failures.push_back(L"C:\\F" + std::to_wstring(i));
    const std::wstring recycleFailure = DeletionModel::FailureMessage(DeletionRoute::RecycleBin, failures);
    EXPECT_TRUE(recycleFailure.ends_with(L"C:\\F9\n\u2026\n\nTry \"Delete permanently\", or use Stubborn files for locked items."));
    EXPECT_TRUE(DeletionModel::FailureMessage(DeletionRoute::Permanent, {L"C:\\F0"})
                    .ends_with(L"C:\\F0\n\nUse Stubborn files to find what is locking them."));
}

TEST(DeletionModel, TheRecycleBinsReasonIsShownAsItsOwnAndTranslated) {
    DeletionOutcome outcome = Ended(DeletionEnd::Failed, L"Windows would delete it permanently (its drive has no Recycle "
                                                         L"Bin, or it is too large for it)");
    outcome.RecycleBinRefusal = outcome.Message;
    L::Vi = false;
    EXPECT_EQ(DeletionModel::Reason(outcome), L"the Recycle Bin refused it: Windows would delete it permanently (its drive "
                                              L"has no Recycle Bin, or it is too large for it)");
    L::Vi = true;
    const std::wstring vietnamese = DeletionModel::Reason(outcome);
    L::Vi = false;
    EXPECT_EQ(vietnamese.find(L"Recycle Bin refused"), std::wstring::npos) << "the lead and the reason are translated";
    // The force delete's texts are shown as they are.
    EXPECT_EQ(DeletionModel::Reason(Ended(DeletionEnd::Refused, L"drive root")), L"drive root");
}

TEST(DeletionModel, TheQuestionForWhatTheRecycleBinDidNotTakeSaysHowManyAndWhy) {
    L::Vi = false;
    std::vector<Core::RecycleBinRefusal> refused;
    for (int i = 0; i < 11; ++i) refused.push_back({L"C:\\F" + std::to_wstring(i), L"it is in use by another program"});
    refused[0].Path = L"C:\\line\nbreak";
    const auto question = DeletionModel::PermanentQuestion(refused);
    EXPECT_EQ(question.title, L"Delete permanently?");
    EXPECT_EQ(question.ok, L"Delete permanently");
    EXPECT_TRUE(question.message.starts_with(L"11 items could not go to the Recycle Bin:\n\nC:\\line\\nbreak  \u2014  it is "
                                             L"in use by another program\nC:\\F1  \u2014  "))
        << Core::Text::ToUtf8(question.message);
    EXPECT_TRUE(question.message.ends_with(L"C:\\F9  \u2014  it is in use by another program\n\u2026\n\nDelete them "
                                           L"permanently? They cannot be restored from the Recycle Bin. Cancel keeps them "
                                           L"where they are."))
        << Core::Text::ToUtf8(question.message);
    L::Vi = true;
    const auto vietnamese = DeletionModel::PermanentQuestion(refused);
    L::Vi = false;
    EXPECT_EQ(vietnamese.message.find(L"in use by another program"), std::wstring::npos) << "the reasons are translated";
    EXPECT_EQ(vietnamese.title, L"X\u00f3a v\u0129nh vi\u1ec5n?");
}

TEST(DeletionModel, TheRestartQuestion) {
    L::Vi = false;
    const auto question = DeletionModel::RestartQuestion();
    EXPECT_EQ(question.title, L"Restart needed");
    EXPECT_EQ(question.ok, L"Restart now");
    EXPECT_TRUE(question.message.starts_with(L"Deletion has been queued for the next restart."));
}

}  // namespace
}  // namespace Vantorel::Ui
