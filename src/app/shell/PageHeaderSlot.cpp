#include "app/shell/PageHeaderSlot.h"

#include "ui/kit/Kit.h"

namespace Vantorel {

PageHeaderSlot::PageHeaderSlot(Ui::PageHost& host, std::wstring_view icon, std::wstring_view title) : Page(host) {
    auto header = Ui::Kit::PageHeader(icon, title, L"", nullptr);
    header->va = Ui::Align::Start;
    SetView(std::move(header));
}

}  // namespace Vantorel
