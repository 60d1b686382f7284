#pragma once
// The main window's suites on a private display: each test starts in English, without a Safe
// Mode start, with an empty program list whose loads are counted; the window opens as the
// program opens it, and the test's end destroys it.

#include <atomic>
#include <chrono>
#include <memory>

#include "app/AppState.h"
#include "app/L.h"
#include "app/Program.h"
#include "app/shell/MainWindow.h"
#include "core/base/Settings.h"
#include "ui/kit/KitFixture.h"

namespace Vantorel::Fixture {

class MainWindowFixture : public KitWindowFixture {
protected:
    void SetUp() override {
        KitWindowFixture::SetUp();
        L::Vi = false;
        Core::Settings::IsVietnamese = false;
        Program::SafeModeRestored = false;
        AppState::Inventory = [this](bool, bool) {
            ++loads_;
            return Core::ProgramList{};
        };
    }
    void TearDown() override {
        if (window_) window_->Destroy();
        window_.reset();
        PumpFor(std::chrono::milliseconds(20));
        AppState::Inventory = nullptr;
        L::Vi = false;
        Program::SafeModeRestored = false;
        KitWindowFixture::TearDown();
    }
    // The window with the program's pages unless the test gives others, its first load done.
    MainWindow& OpenMain(MainWindow::PageFactory pages = {}) {
        window_ = MainWindow::Make(std::move(pages));
        Ui::Task<> opened = window_->Open();
        PumpUntil(opened);
        PumpPending();
        return *window_;
    }

    std::shared_ptr<MainWindow> window_;
    std::atomic<int> loads_{0};
};

}  // namespace Vantorel::Fixture
