#pragma once
// Page 6, Settings: the default leftover-scan mode and four options, each saved to
// settings.cfg the moment it changes (the two list options reload the shared program list),
// and the program's version, data folder and safety promise. The controls show the settings
// as they were when the page was built.

#include <memory>

#include "ui/pages/Page.h"

namespace Vantorel::Ui {

class SettingsPage final : public PageOf<SettingsPage> {
public:
    [[nodiscard]] static std::shared_ptr<SettingsPage> Make(PageHost& host);

private:
    explicit SettingsPage(PageHost& host);
    [[nodiscard]] NodePtr BuildOptions();
    [[nodiscard]] static NodePtr BuildInformation();
};

}  // namespace Vantorel::Ui
