#pragma once
// The one way a page deletes what the user chose (DeletionModel.h holds its rules): the guard's
// pass over the items on a worker while the page's operation bar says so, the question in the
// danger style for what the guard let through, the deletion batch on the bar's worker (each
// item checked again as it goes, Stop ending it between two items, the page told of each item
// as it starts and ends, what the Recycle Bin did not take offered the permanent route once),
// then the failure dialog and the restart question. The page keeps
// what only it knows: its question's words, its marks on the items, what it shows afterwards.
//
//   flow_.question = [this](const DeletionModel::Screened& s) { return MyQuestion(s); };
//   const auto run = co_await flow_.Run(Context(), batch, paths);
//   if (!run || !page) co_return;
//   ... patch the page ...
//   co_await flow_.Conclude(Context(), route, tally);
//
// A page member; the page coroutine that awaits it holds the page. UI thread only.

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "core/files/DeletionBatch.h"
#include "ui/kit/DeletionModel.h"
#include "ui/kit/OperationBar.h"
#include "ui/runtime/LifeToken.h"
#include "ui/runtime/Task.h"

namespace Vantorel::Ui {

// Where a run belongs: the page's dialog owner (asked anew after each wait), whether the page
// is still there, and the page's stop.
class DeletionContext {
public:
    DeletionContext(std::function<HWND()> owner, LifeToken::Watch alive, std::stop_token stop)
        : owner(std::move(owner)), alive(std::move(alive)), stop(std::move(stop)) {}
    std::function<HWND()> owner;
    LifeToken::Watch alive;
    std::stop_token stop;
};

// What became of each item of a run, in the order given.
class DeletionRun {
public:
    DeletionRun(std::vector<std::wstring> paths, std::vector<Core::DeletionOutcome> outcomes)
        : paths(std::move(paths)), outcomes(std::move(outcomes)) {}
    std::vector<std::wstring> paths;
    std::vector<Core::DeletionOutcome> outcomes;  // NotTried for what the guard kept or a stop left
};

// The question about what the Recycle Bin did not take, for the thread that deletes (a worker):
// it shows DeletionModel::PermanentQuestion on the UI thread, over the owner asked then, and
// waits for the answer. No answer is a no: the owner gone before or while it is open, a dialog
// never shown (the program ending), a stop, or a call on the UI thread itself, which could never
// answer while it waits.
[[nodiscard]] Core::PermanentQuestion PermanentQuestionFromWorker(std::function<HWND()> owner, LifeToken::Watch alive,
                                                                  std::stop_token stop = {});

class DeletionFlow {
public:
    explicit DeletionFlow(OperationBar& bar) : bar_(bar) {}
    DeletionFlow(const DeletionFlow&) = delete;
    DeletionFlow& operator=(const DeletionFlow&) = delete;

    // ---- the page's part, on the UI thread ----
    // The question for the items the guard let through (at least one); nothing asks nothing
    // and deletes nothing.
    std::function<std::optional<DeletionModel::Question>(const DeletionModel::Screened&)> question;
    // Told before the question which items the guard kept (and which it let through).
    std::function<void(const DeletionModel::Screened&)> onScreened;
    // When the guard kept every item: the title and message of an error dialog, or nothing.
    std::function<std::optional<DeletionModel::Question>(const DeletionModel::Screened&)> allRefused;
    // An item starts (no outcome yet) or has ended.
    std::function<void(size_t index, const Core::DeletionOutcome* outcome)> onItem;
    // Restarts Windows for what was queued; nothing, or why not.
    std::function<std::optional<std::wstring>()> restartWindows;

    // The guard's pass, the question and the batch; nothing when nothing was deleted (another
    // run on the bar, the pass stopped or failed, everything kept, the question declined, the
    // page gone). The page's flow (OperationBar::Begin) may hold the bar around it.
    [[nodiscard]] Task<std::optional<DeletionRun>> Run(DeletionContext context,
                                                       std::shared_ptr<const Core::DeletionBatch> batch,
                                                       std::vector<std::wstring> paths);
    // After the page has shown the run: the failures in an error dialog titled `failureTitle`
    // (none for an empty title), then the restart question when something was queued.
    [[nodiscard]] Task<> Conclude(DeletionContext context, std::wstring failureTitle, std::wstring failureMessage,
                                  bool queued);

private:
    OperationBar& bar_;
};

}  // namespace Vantorel::Ui
