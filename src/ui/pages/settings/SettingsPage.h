#pragma once
// Page 6, Settings: the default leftover-scan mode and four options, each saved to
// settings.cfg the moment it changes (the two list options reload the shared program list),
// and the program's version, data folder and safety promise. Each showing sets the controls
// to the settings as they are then (the uninstall wizard saves two of them too).

#include <memory>
#include <vector>

#include "ui/pages/Page.h"

namespace Vantorel::Ui {

class CheckNode;
class ComboNode;

class SettingsPage final : public PageOf<SettingsPage> {
public:
    [[nodiscard]] static std::shared_ptr<SettingsPage> Make(PageHost& host);

private:
    explicit SettingsPage(PageHost& host);
    void OnShown() override;
    [[nodiscard]] NodePtr BuildOptions();
    [[nodiscard]] static NodePtr BuildInformation();

    ComboNode* scanMode_ = nullptr;
    std::vector<CheckNode*> options_;  // in SettingsModel::Options() order
};

}  // namespace Vantorel::Ui
