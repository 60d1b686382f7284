#pragma once
// A page suite whose page hands work to the uninstall wizard: the page in a window of its own
// (PageHostWindow), every wizard kept as it opens and destroyed at the end, dialogs answered
// by the label of a button and recorded, no restore point and no Recycle Bin.

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/L.h"
#include "core/base/Settings.h"
#include "support/Pump.h"
#include "ui/kit/Kit.h"
#include "ui/kit/KitFixture.h"
#include "ui/pages/PageHostWindow.h"
#include "ui/pages/wizard/UninstallWizard.h"

namespace Vantorel::Fixture {

class WizardPageFixture : public KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        L::Vi = false;
        Core::Settings::RestorePoint = false;
        Core::Settings::RecycleBin = false;
        Ui::UninstallWizard::OpenedHook = [this](const std::shared_ptr<Ui::UninstallWizard>& wizard) {
            wizards_.push_back(wizard);
        };
        AnswerWith(L"");
    }
    void TearDown() override {
        Ui::UninstallWizard::OpenedHook = nullptr;
        for (const auto& weak : wizards_)
            if (auto wizard = weak.lock()) wizard->Destroy();
        // Each wizard's running step ends at its next resume; only then is it gone.
        EXPECT_TRUE(PumpUntil([&] {
            return std::all_of(wizards_.begin(), wizards_.end(), [](const auto& weak) { return weak.expired(); });
        }));
        if (host_) host_->Destroy();
        host_.reset();
        L::Vi = false;
        KitFixture::TearDown();
    }

    // Answers every dialog with the button labelled `button` (the first one when none is) and
    // keeps what it asked.
    void AnswerWith(std::wstring button) {
        Ui::Kit::AnswerHook = [this, button](const Ui::Kit::AskSpec& request) -> std::optional<int> {
            asked_.push_back(request);
            const auto it = std::find(request.buttons.begin(), request.buttons.end(), button);
            return it == request.buttons.end() ? 0 : static_cast<int>(it - request.buttons.begin());
        };
    }
    [[nodiscard]] std::shared_ptr<Ui::UninstallWizard> Wizard() const {
        return wizards_.empty() ? nullptr : wizards_.back().lock();
    }

    std::shared_ptr<PageHostWindow> host_;
    std::vector<std::weak_ptr<Ui::UninstallWizard>> wizards_;
    std::vector<Ui::Kit::AskSpec> asked_;
};

}  // namespace Vantorel::Fixture
