#pragma once
// Base of the runtime suites that also run natively (under AddressSanitizer and
// LeakSanitizer): the test thread is the UI thread and drives the dispatcher's queue by
// hand, one batch at a time, so a test can put something between a completion and the
// resume it posted. Both error funnels collect into lists.

#include "core/support/ExceptionText.h"
#include "support/Wait.h"
#include "ui/runtime/Dispatcher.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <mutex>
#include <source_location>
#include <string>
#include <vector>

namespace Vantorel::Fixture {

class QueueFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Ui::Dispatcher::Attach([] {});  // nothing to wake: the test runs the queue itself
        RunAll();
        Ui::Dispatcher::OnUiError = [this](std::exception_ptr e) { uiErrors_.push_back(Core::ExceptionText(e)); };
        Ui::Dispatcher::OnBackgroundError = [this](std::exception_ptr e) {
            std::lock_guard lock(mutex_);
            backgroundErrors_.push_back(Core::ExceptionText(e));
        };
    }
    void TearDown() override {
        RunAll();
        Ui::Dispatcher::OnUiError = nullptr;
        Ui::Dispatcher::OnBackgroundError = nullptr;
    }

    // Runs one batch: what was queued before this call, not what it queues.
    static std::size_t Step() { return Ui::Dispatcher::RunQueued(); }
    static void RunAll() {
        while (Step() > 0) {
        }
    }
    // Runs the queue until `condition` holds, for work on real workers; false, with a failure
    // at the caller's line, when Patience() passed first.
    template <class C>
    static bool RunUntil(C condition, std::source_location where = std::source_location::current()) {
        return WaitUntil(
            [&] {
                RunAll();
                return condition();
            },
            where);
    }
    [[nodiscard]] const std::vector<std::wstring>& UiErrors() const { return uiErrors_; }
    [[nodiscard]] std::vector<std::wstring> BackgroundErrors() {
        std::lock_guard lock(mutex_);
        return backgroundErrors_;
    }

private:
    std::vector<std::wstring> uiErrors_;
    std::mutex mutex_;
    std::vector<std::wstring> backgroundErrors_;  // under mutex_: workers report here
};

}  // namespace Vantorel::Fixture
