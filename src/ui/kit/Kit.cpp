#include "ui/kit/Kit.h"

#include "ui/graphics/BadgeLook.h"
#include "ui/runtime/Dispatcher.h"

namespace Vantorel::Ui::Kit {

std::unique_ptr<TextNode> Text(std::wstring_view text, double size, int weight, Key key, bool wrap) {
    auto node = std::make_unique<TextNode>(std::wstring(text), TextStyle{static_cast<float>(size), weight, false},
                                           Ink::K(key), wrap);
    node->va = Align::Center;
    return node;
}

std::unique_ptr<ButtonNode> Btn(const wchar_t* textOrNull, std::wstring_view icon, BtnClass cls,
                                std::function<void()> action, double height) {
    return std::make_unique<ButtonNode>(textOrNull, std::wstring(icon), cls, std::move(action), static_cast<float>(height));
}

std::unique_ptr<BoxNode> Card(NodePtr child, double padding) {
    auto card = std::make_unique<BoxNode>();
    card->radius = 12;
    card->borderWidth = 1;
    card->padding = Thick(static_cast<float>(padding));
    card->fill = Ink::K(Key::Surface);
    card->border = Ink::K(Key::Border);
    card->Add(std::move(child));
    return card;
}

std::unique_ptr<BoxNode> Badge(std::wstring_view text, Rgba colour) {
    auto badge = std::make_unique<BoxNode>();
    badge->radius = BadgeLook::Radius;
    badge->padding = {BadgeLook::PadX, 1, BadgeLook::PadX, 1};
    badge->fill = Ink::V(BadgeLook::Fill(colour));
    badge->va = Align::Center;
    // Its text wraps where the badge has less room than one line: a badge often carries advice
    // ("... use 'Skip uninstaller, scan only'"), and its end is the part that matters.
    badge->Add(std::make_unique<TextNode>(std::wstring(text), BadgeLook::Font, Ink::V(WithAlpha(colour, 255)), true));
    return badge;
}

std::unique_ptr<LogoNode> Logo(double size) { return std::make_unique<LogoNode>(static_cast<float>(size)); }

std::unique_ptr<GridNode> PageHeader(std::wstring_view icon, std::wstring_view title, std::wstring_view subtitle,
                                 NodePtr right) {
    auto tile = std::make_unique<BoxNode>();
    tile->width = tile->height = 40;
    tile->radius = 10;
    tile->fill = Ink::V(WithAlpha(Colors::Accent, 38));
    tile->Add(std::make_unique<IconNode>(std::wstring(icon), 20.0f, Ink::V(Colors::Accent)));

    auto texts = V(2, Text(title, 20, 600, Key::Text, false), Text(subtitle, 12.5, 400, Key::SubText, true));
    texts->va = Align::Center;
    texts->margin = {12, 0, 12, 0};

    auto header = Cols(L"Auto,*,Auto", std::move(tile), std::move(texts), std::move(right));
    header->margin = {0, 0, 0, 14};
    return header;
}

void Ui(std::function<void()> action) { Dispatcher::Ui(std::move(action)); }

}  // namespace Vantorel::Ui::Kit
