#include "ui/lists/ListPage.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <stdexcept>
#include <utility>

#include "ui/kit/Kit.h"
#include "ui/layout/GridDefs.h"
#include "ui/layout/Panels.h"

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
        // The narrowest the side panel gets (unknown for one that sizes itself).
        const float sideLeast = (parts.sideMin > 0 ? parts.sideMin : side.width) + side.margin.H();
        std::wstring tracks = L"*,Auto";
        if (!std::isnan(side.width) && parts.sideMin > 0 && parts.sideMin < side.width) {
            const auto number = [](float v) { return std::to_wstring(static_cast<int>(std::lround(v))); };
            tracks = L"*>" + number(cardMin) + L"," + number(side.width + side.margin.H()) + L"?" +
                     number(parts.sideMin + side.margin.H());
            side.width = Unset;  // the track sizes it now
        }
        const float cardFloor = parts.listFloor + (cardMin - parts.listMin);
        const float sideFrom = parts.listFloor > 0 && !std::isnan(sideLeast) ? cardFloor + sideLeast : 0;
        auto grid = std::make_unique<SideFoldingNode>(GridDefs::Parse(tracks), sideFrom);
        body->col = 0;
        parts.side->col = 1;
        grid->Add(std::move(body));
        grid->Add(std::move(parts.side));
        body = std::move(grid);
    }
    return Kit::Rows(L"Auto,Auto,*,Auto", std::move(parts.header), std::move(parts.filters), std::move(body),
                     std::move(parts.actions));
}

}  // namespace Vantorel::Ui
