#pragma once
// Base of the runtime suites: the test thread is the UI thread, and both error funnels
// collect into lists instead of logging.

#include "core/support/ExceptionText.h"
#include "support/Pump.h"
#include "ui/runtime/Dispatcher.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

namespace Vantorel::Fixture {

class RuntimeFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Ui::Dispatcher::Init();
        PumpPending();
        Ui::Dispatcher::OnUiError = [this](std::exception_ptr error) { Collect(uiErrors_, error); };
        Ui::Dispatcher::OnBackgroundError = [this](std::exception_ptr error) { Collect(backgroundErrors_, error); };
    }
    void TearDown() override {
        PumpPending();
        Ui::Dispatcher::OnUiError = nullptr;
        Ui::Dispatcher::OnBackgroundError = nullptr;
    }

    std::vector<std::wstring> UiErrors() {
        std::lock_guard lock(mutex_);
        return uiErrors_;
    }
    std::vector<std::wstring> BackgroundErrors() {
        std::lock_guard lock(mutex_);
        return backgroundErrors_;
    }

private:
    void Collect(std::vector<std::wstring>& into, const std::exception_ptr& error) {
        std::lock_guard lock(mutex_);
        into.push_back(Core::ExceptionText(error));
    }

    std::mutex mutex_;
    std::vector<std::wstring> uiErrors_, backgroundErrors_;
};

}  // namespace Vantorel::Fixture
