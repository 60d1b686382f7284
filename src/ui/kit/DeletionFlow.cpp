#include "ui/kit/DeletionFlow.h"

#include "app/L.h"
#include "core/support/Cancel.h"
#include "core/support/Text.h"
#include "ui/kit/Kit.h"
#include "ui/runtime/Dispatcher.h"
#include "ui/runtime/Worker.h"

#include <atomic>
#include <future>
#include <stop_token>

namespace Vantorel::Ui {
namespace {

// The one answer to one question: the dialog's, or a no from a stop, whichever comes first.
class PermanentAnswer {
public:
    std::future<bool> Future() { return promise_.get_future(); }
    void Give(bool yes) {
        if (!given_.test_and_set()) promise_.set_value(yes);
    }

private:
    std::promise<bool> promise_;
    std::atomic_flag given_;
};

Task<> AskPermanent(std::function<HWND()> owner, LifeToken::Watch alive, std::vector<Core::RecycleBinRefusal> refused,
                    std::shared_ptr<PermanentAnswer> answer) {
    bool yes = false;
    try {
        if (alive) {
            const DeletionModel::Question question = DeletionModel::PermanentQuestion(refused);
            yes = co_await Kit::Confirm(owner(), question.title, question.message, question.ok, true);
        }
    } catch (...) {
        yes = false;
    }
    answer->Give(yes && alive);
}

}  // namespace

Core::PermanentQuestion PermanentQuestionFromWorker(std::function<HWND()> owner, LifeToken::Watch alive,
                                                    std::stop_token stop) {
    return [owner = std::move(owner), alive = std::move(alive),
            stop = std::move(stop)](const std::vector<Core::RecycleBinRefusal>& refused) {
        if (Dispatcher::OnUiThread()) return false;
        // Held by the posted action, then by the dialog's task: whichever drops it unanswered
        // breaks the promise, and the wait ends with a no. The dispatcher keeps an action that
        // never ran (the loop ended before it) for good, so a stop (the main window closing)
        // answers no as well: a worker waiting here would hold the program's exit.
        auto answer = std::make_shared<PermanentAnswer>();
        std::future<bool> answered = answer->Future();
        const std::stop_callback onStop(stop, [answer] { answer->Give(false); });
        Kit::Ui([owner, alive, refused, answer] { Fire(AskPermanent(owner, alive, refused, answer)); });
        try {
            return answered.get();
        } catch (const std::future_error&) {
            return false;
        }
    };
}

Task<std::optional<DeletionRun>> DeletionFlow::Run(DeletionContext context,
                                                   std::shared_ptr<const Core::DeletionBatch> batch,
                                                   std::vector<std::wstring> paths) {
    // Another run on the bar refuses the guard's pass, and the batch after the question: the
    // page checked the bar before, and a flow of its own may hold it around this one.
    if (paths.empty()) co_return std::nullopt;
    // The guard reads the disk (every folder on the way, where it really leads): a drive that
    // stops answering holds the worker, never the window.
    std::vector<std::optional<std::wstring>> refusals(paths.size());
    std::vector<Core::FoundAs> found(paths.size(), Core::FoundAs::Unknown);
    const Core::DeletionBatch& guard = *batch;
    const std::wstring before = bar_.Op().State().text;
    OperationEnd end = co_await bar_.Run(L::T(L"Checking..."), context.alive, context.stop,
                                         [&](std::stop_token stop, OperationProgress&) {
                                             for (size_t i = 0; i < paths.size(); ++i) {
                                                 Core::ThrowIfStopped(stop);
                                                 refusals[i] = guard.Refusal(paths[i]);
                                                 if (!refusals[i]) found[i] = guard.Look(paths[i]);
                                             }
                                         });
    if (end != OperationEnd::Finished || !context.alive) co_return std::nullopt;
    bar_.SetText(before);
    DeletionModel::Screened screened = DeletionModel::Screen(refusals);
    screened.found = std::move(found);
    if (onScreened) onScreened(screened);
    if (screened.allowed.empty()) {
        const auto refusal = allRefused ? allRefused(screened) : std::nullopt;
        if (refusal) co_await Kit::Error(context.owner(), refusal->title, refusal->message);
        co_return std::nullopt;
    }
    const auto asked = question ? question(screened) : std::nullopt;
    if (!asked) co_return std::nullopt;
    const bool confirmed = co_await Kit::Confirm(context.owner(), asked->title, asked->message, asked->ok, true);
    if (!confirmed || !context.alive) co_return std::nullopt;

    std::vector<std::wstring> chosen;
    for (const size_t i : screened.allowed) chosen.push_back(paths[i]);
    std::vector<Core::DeletionOutcome> outcomes;
    const auto alive = context.alive;
    const auto tell = onItem;
    const std::vector<size_t>& allowed = screened.allowed;
    const std::wstring working = L::T(L"Working...");
    const Core::PermanentQuestion permanent = PermanentQuestionFromWorker(context.owner, context.alive, context.stop);
    end = co_await bar_.Run(working, context.alive, context.stop, [&](std::stop_token stop, OperationProgress& progress) {
        Core::DeletionBatch::Progress each;
        each.Starting = [&](size_t i) {
            progress.Report(working + L" " + Core::Text::Shown(chosen[i]));
            if (tell) Kit::Ui([alive, tell, index = allowed[i]] {
                if (alive) tell(index, nullptr);
            });
        };
        each.Done = [&](size_t i, const Core::DeletionOutcome& outcome) {
            if (tell) Kit::Ui([alive, tell, index = allowed[i], outcome] {
                if (alive) tell(index, &outcome);
            });
        };
        each.AskPermanent = permanent;
        outcomes = batch->Run(chosen, stop, each);
    });
    if (end == OperationEnd::Detached || end == OperationEnd::Refused || !context.alive) co_return std::nullopt;
    std::vector<Core::DeletionOutcome> all(paths.size());
    for (size_t k = 0; k < outcomes.size(); ++k) all[allowed[k]] = std::move(outcomes[k]);
    co_return DeletionRun(std::move(paths), std::move(all));
}

Task<> DeletionFlow::Conclude(DeletionContext context, std::wstring failureTitle, std::wstring failureMessage,
                              bool queued) {
    if (!failureTitle.empty()) {
        co_await Kit::Error(context.owner(), failureTitle, failureMessage);
        if (!context.alive) co_return;
    }
    if (!queued) co_return;
    const DeletionModel::Question restart = DeletionModel::RestartQuestion();
    const bool now = co_await Kit::Confirm(context.owner(), restart.title, restart.message, restart.ok, false);
    if (!now || !context.alive || !restartWindows) co_return;
    const auto restartNow = restartWindows;
    const std::optional<std::wstring> failed = co_await Worker([&] { return restartNow(); });
    if (!failed || !context.alive) co_return;
    co_await Kit::Error(context.owner(), L::T(L"Windows did not restart"), *failed);
}

}  // namespace Vantorel::Ui
