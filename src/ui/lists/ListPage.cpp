#include "ui/lists/ListPage.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <stdexcept>
#include <utility>

#include "ui/kit/Kit.h"

namespace Vantorel::Ui {

NodePtr ListPage::Build(ListPage parts) {
    if (!parts.list) throw std::invalid_argument("A list page needs its list.");
    if (parts.filters) parts.filters->margin.b = std::max(parts.filters->margin.b, 12.0f);
    constexpr float cardPadding = 4;
    std::unique_ptr<BoxNode> card =
        parts.columns ? Kit::Card(Kit::Rows(L"Auto,*", std::move(parts.columns), std::move(parts.list)), cardPadding)
                      : Kit::Card(std::move(parts.list), cardPadding);
    // The list keeps its minimum inside the card's padding and border.
    const float cardMin = parts.listMin + card->padding.H() + 2 * card->borderWidth;
    NodePtr body = std::move(card);
    if (parts.side) {
        Node& side = *parts.side;
        side.margin.l = std::max(side.margin.l, 12.0f);
        std::wstring tracks = L"*,Auto";
        if (!std::isnan(side.width) && parts.sideMin > 0 && parts.sideMin < side.width) {
            const auto number = [](float v) { return std::to_wstring(static_cast<int>(std::lround(v))); };
            tracks = L"*>" + number(cardMin) + L"," + number(side.width + side.margin.H()) + L"?" +
                     number(parts.sideMin + side.margin.H());
            side.width = Unset;  // the track sizes it now
        }
        body = Kit::Cols(tracks, std::move(body), std::move(parts.side));
    }
    return Kit::Rows(L"Auto,Auto,*,Auto", std::move(parts.header), std::move(parts.filters), std::move(body),
                     std::move(parts.actions));
}

}  // namespace Vantorel::Ui
