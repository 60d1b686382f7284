#pragma once
// The slot of a page that is not built yet: the page's header (its icon and title) and
// nothing that would pretend to work.

#include <string_view>

#include "ui/pages/Page.h"

namespace Vantorel {

class PageHeaderSlot final : public Ui::Page {
public:
    // title: already translated.
    PageHeaderSlot(Ui::PageHost& host, std::wstring_view icon, std::wstring_view title);
};

}  // namespace Vantorel
