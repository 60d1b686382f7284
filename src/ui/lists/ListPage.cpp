#include "ui/lists/ListPage.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "ui/kit/Kit.h"

namespace Vantorel::Ui {

NodePtr ListPage::Build(ListPage parts) {
    if (!parts.list) throw std::invalid_argument("A list page needs its list.");
    if (parts.filters) parts.filters->margin.b = std::max(parts.filters->margin.b, 12.0f);
    NodePtr card = parts.columns ? Kit::Card(Kit::Rows(L"Auto,*", std::move(parts.columns), std::move(parts.list)), 4)
                                 : Kit::Card(std::move(parts.list), 4);
    NodePtr body = std::move(card);
    if (parts.side) {
        parts.side->margin.l = std::max(parts.side->margin.l, 12.0f);
        body = Kit::Cols(L"*,Auto", std::move(body), std::move(parts.side));
    }
    return Kit::Rows(L"Auto,Auto,*,Auto", std::move(parts.header), std::move(parts.filters), std::move(body),
                     std::move(parts.actions));
}

}  // namespace Vantorel::Ui
