#pragma once
// Page 9, About: the product card (website, e-mail, data folder), the author and contact
// card, and the key features. Addresses open through the desktop shell with the user's
// normal rights.

#include <memory>
#include <string>

#include "ui/pages/Page.h"
#include "ui/runtime/Task.h"

namespace Vantorel::Ui {

class AboutPage final : public PageOf<AboutPage> {
public:
    [[nodiscard]] static std::shared_ptr<AboutPage> Make(PageHost& host);

private:
    explicit AboutPage(PageHost& host);
    [[nodiscard]] NodePtr BuildProduct();
    [[nodiscard]] NodePtr BuildContact();
    [[nodiscard]] static NodePtr BuildFeatures();
    void OpenWebsite();
    [[nodiscard]] Task<> CopyEmail();

    Node* emailRow_ = nullptr;
};

}  // namespace Vantorel::Ui
