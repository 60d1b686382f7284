#include "ui/kit/DeletionFlow.h"

#include "app/L.h"
#include "core/support/Cancel.h"
#include "core/support/Text.h"
#include "ui/kit/Kit.h"
#include "ui/runtime/Worker.h"

namespace Vantorel::Ui {

Task<std::optional<DeletionRun>> DeletionFlow::Run(DeletionContext context,
                                                   std::shared_ptr<const Core::DeletionBatch> batch,
                                                   std::vector<std::wstring> paths) {
    // Another run on the bar refuses the guard's pass, and the batch after the question: the
    // page checked the bar before, and a flow of its own may hold it around this one.
    if (paths.empty()) co_return std::nullopt;
    // The guard reads the disk (every folder on the way, where it really leads): a drive that
    // stops answering holds the worker, never the window.
    std::vector<std::optional<std::wstring>> refusals(paths.size());
    const Core::DeletionBatch& guard = *batch;
    const std::wstring before = bar_.Op().State().text;
    OperationEnd end = co_await bar_.Run(L::T(L"Checking..."), context.alive, context.stop,
                                         [&](std::stop_token stop, OperationProgress&) {
                                             for (size_t i = 0; i < paths.size(); ++i) {
                                                 Core::ThrowIfStopped(stop);
                                                 refusals[i] = guard.Refusal(paths[i]);
                                             }
                                         });
    if (end != OperationEnd::Finished || !context.alive) co_return std::nullopt;
    bar_.SetText(before);
    const DeletionModel::Screened screened = DeletionModel::Screen(refusals);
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
