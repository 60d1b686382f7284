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
namespace {

// The list card and the side panel side by side; narrower than `sideFrom`, the side panel
// folds away. Decided at the final width (arrange), so a measure at another width cannot
// make the layout flip back and forth.
class ListBesideSide final : public GridNode {
public:
    ListBesideSide(std::vector<TrackDef> withSide, float sideFrom)
        : GridNode(withSide, {}), withSide_(std::move(withSide)), sideFrom_(sideFrom) {}

protected:
    void ArrangeCore(RectF rect, LayoutCtx& ctx) override {
        const bool side = rect.w >= sideFrom_;
        columns = side ? withSide_ : std::vector<TrackDef>{withSide_[0], TrackDef{TrackKind::Fixed, 0}};
        if (Children().size() > 1) Children()[1]->SetVisible(side);
        GridNode::ArrangeCore(rect, ctx);
    }

private:
    std::vector<TrackDef> withSide_;
    float sideFrom_;
};

}  // namespace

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
        if (parts.listFloor > 0 && !std::isnan(sideLeast)) {
            const float cardFloor = parts.listFloor + (cardMin - parts.listMin);
            auto grid = std::make_unique<ListBesideSide>(GridDefs::Parse(tracks), cardFloor + sideLeast);
            body->col = 0;
            parts.side->col = 1;
            grid->Add(std::move(body));
            grid->Add(std::move(parts.side));
            body = std::move(grid);
        } else {
            body = Kit::Cols(tracks, std::move(body), std::move(parts.side));
        }
    }
    return Kit::Rows(L"Auto,Auto,*,Auto", std::move(parts.header), std::move(parts.filters), std::move(body),
                     std::move(parts.actions));
}

}  // namespace Vantorel::Ui
