#include "ui/tools/optimizer/OptimizerBanner.h"

#include <memory>
#include <utility>

#include "ui/graphics/CommonIcons.h"
#include "ui/kit/Kit.h"

namespace Vantorel::Ui {

NodePtr OptimizerBanner(std::wstring_view text) {
    auto icon = std::make_unique<IconNode>(CommonIcons::Info, 18.0f, Ink::V(Colors::Accent));
    icon->va = Align::Start;
    auto line = Kit::Text(text, 12, 400, Key::SubText, true);
    line->margin = {10, 0, 0, 0};
    auto card = Kit::Card(Kit::Cols(L"Auto,*", std::move(icon), std::move(line)), 11);
    card->margin = {0, 0, 0, 10};
    return card;
}

}  // namespace Vantorel::Ui
