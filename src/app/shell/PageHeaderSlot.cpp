#include "app/shell/PageHeaderSlot.h"

#include "ui/kit/Kit.h"

namespace Vantorel {

PageHeaderSlot::PageHeaderSlot(std::wstring_view icon, std::wstring_view title) {
    auto header = Ui::Kit::PageHeader(icon, title, L"", nullptr);
    header->va = Ui::Align::Start;
    root_ = std::move(header);
}

}  // namespace Vantorel
