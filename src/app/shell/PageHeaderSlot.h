#pragma once
// The slot of a page that is not built yet: the page's header (its icon and title) and
// nothing that would pretend to work.

#include <memory>
#include <string_view>

#include "app/shell/IPage.h"

namespace Vantorel {

class PageHeaderSlot final : public IPage {
public:
    // title: already translated.
    PageHeaderSlot(std::wstring_view icon, std::wstring_view title);
    [[nodiscard]] std::shared_ptr<Ui::Node> View() const override { return root_; }

private:
    std::shared_ptr<Ui::Node> root_;
};

}  // namespace Vantorel
