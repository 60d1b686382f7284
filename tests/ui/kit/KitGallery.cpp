#include "ui/kit/KitGallery.h"

#include <string>

#include "ui/graphics/AppTheme.h"
#include "ui/graphics/CheckBoxLook.h"
#include "ui/graphics/Images.h"

namespace Vantorel::Fixture {

using namespace Ui;

void PaintSampleRow(Painter& p, int row, const RowState& state, const RectF& rect, bool ticked) {
    const Palette& pal = p.Colors();
    const Rgba bg = VirtualListNode::RowBackground(pal, Key::Surface, state);
    const RectF box{rect.x + 10, rect.y + (rect.h - 18) / 2, 18, 18};
    CheckBoxLook::Paint(p, box, ticked ? CheckMark::Tick : CheckMark::None);
    const RectF tile{rect.x + 40, rect.y + (rect.h - 26) / 2, 26, 26};
    p.Round(tile, 6, WithAlpha(Colors::Accent, 38));
    p.Icon(AppsIcon, {tile.x + 5, tile.y + 5, 16, 16}, Colors::Accent);
    const std::wstring name = L"Program " + std::to_wstring(row + 1);
    p.Text(name, {rect.x + 76, rect.y, rect.w - 180, rect.h}, TextStyle{13, 400, false}, pal.Text, bg);
    const Rgba colour = row % 3 == 0 ? Colors::Violet : row % 3 == 1 ? Colors::Success : Colors::Warn;
    const RectF badge{rect.Right() - 92, rect.y + (rect.h - 18) / 2, 80, 18};
    p.Round(badge, 6, WithAlpha(colour, 42));
    p.Text(row % 3 == 0 ? L"Registry" : row % 3 == 1 ? L"Machine" : L"User", badge, TextStyle{10.5f, 600, false}, colour,
           Over(WithAlpha(colour, 42), bg), TextOptions{false, TextAlign::Center, true});
}

namespace {

std::unique_ptr<TextNode> Heading(const wchar_t* text) { return Kit::Text(text, 13, 600, Key::Text, false); }

}  // namespace

KitGallery BuildKitGallery() {
    KitGallery g;

    // Buttons.
    auto buttons = std::make_unique<WrapNode>(8, 8);
    g.accent = buttons->Add(Kit::Btn(L"Uninstall", TrashIcon, BtnClass::Accent, nullptr, 34));
    g.danger = buttons->Add(Kit::Btn(L"Delete", L"", BtnClass::Danger, nullptr, 34));
    g.warn = buttons->Add(Kit::Btn(L"Force", L"", BtnClass::Warn, nullptr, 34));
    g.ghost = buttons->Add(Kit::Btn(L"Ghost", L"", BtnClass::Ghost, nullptr, 34));
    g.plain = buttons->Add(Kit::Btn(L"Default", RefreshIcon, BtnClass::Default, nullptr, 34));
    g.iconOnly = buttons->Add(Kit::Btn(nullptr, TrashIcon, BtnClass::Default, nullptr, 34));
    g.iconOnly->tooltip = L"Delete";
    g.disabled = buttons->Add(Kit::Btn(L"Disabled", L"", BtnClass::Accent, nullptr, 34));
    g.disabled->SetEnabled(false);
    auto buttonCard = Kit::Card(Kit::V(10, Heading(L"Buttons"), std::move(buttons)), 14);
    g.card = buttonCard.get();

    // Choices.
    auto unchecked = std::make_unique<CheckNode>(L"Unchecked");
    auto checked = std::make_unique<CheckNode>(L"Checked");
    checked->SetChecked(true);
    auto mixed = std::make_unique<CheckNode>(L"Mixed", true);
    mixed->SetState(CheckState::Indeterminate);
    g.unchecked = unchecked.get();
    g.checked = checked.get();
    g.mixed = mixed.get();
    auto search = std::make_unique<EditNode>(L"Search programs");
    g.search = search.get();
    auto combo = std::make_unique<ComboNode>(std::vector<std::wstring>{L"Name", L"Size", L"Install date"}, 0);
    combo->width = 150;
    combo->margin = {8, 0, 0, 0};
    g.combo = combo.get();
    auto path = std::make_unique<EditNode>(L"", L"C:\\Program Files\\Vantorel");
    g.path = path.get();
    auto choices = Kit::Card(Kit::V(10, Heading(L"Choices"),
                                    Kit::H(18, std::move(unchecked), std::move(checked), std::move(mixed)),
                                    Kit::Cols(L"*,Auto", std::move(search), std::move(combo)), std::move(path)),
                             14);

    // Badges, progress and text.
    auto badges = std::make_unique<WrapNode>(6, 6);
    g.badge = badges->Add(Kit::Badge(L"Success", Colors::Success));
    badges->Add(Kit::Badge(L"Warn", Colors::Warn));
    badges->Add(Kit::Badge(L"Danger", Colors::Danger));
    badges->Add(Kit::Badge(L"Registry", Colors::Violet));
    badges->Add(Kit::Badge(L"User", Colors::Muted));
    badges->Add(Kit::Badge(L"Running", Colors::Accent));
    auto progress = std::make_unique<ProgressNode>();
    progress->SetValue(0.4);
    g.progress = progress.get();
    auto running = std::make_unique<ProgressNode>();
    running->SetIndeterminate(true);
    g.running = running.get();
    auto ellipsis = Kit::Text(L"A single line that is far too long for its column ends in an ellipsis instead of wrapping",
                              12.5, 400, Key::SubText, false);
    g.ellipsis = ellipsis.get();
    auto status = Kit::Card(
        Kit::V(10, Heading(L"Badges, progress and text"), std::move(badges), std::move(progress), std::move(running),
               std::move(ellipsis),
               Kit::Text(L"Wrapping text breaks at word boundaries and takes the height it needs in its column, "
                         L"measured with the same GDI calls that draw it.",
                         12.5, 400, Key::Text, true)),
        14);

    // The list.
    g.ticks = std::make_shared<std::vector<bool>>(5000, false);
    for (size_t i = 0; i < g.ticks->size(); i += 4) (*g.ticks)[i] = true;
    auto list = std::make_unique<VirtualListNode>();
    list->rowHeight = 36;
    list->checkColumn = 34;
    list->height = 190;
    list->SetCount(5000);
    auto ticks = g.ticks;
    list->paintRow = [ticks](Painter& p, int row, RowState state, const RectF& rect) {
        PaintSampleRow(p, row, state, rect, (*ticks)[static_cast<size_t>(row)]);
    };
    list->rowText = [](int row) { return L"Program " + std::to_wstring(row + 1); };
    list->onToggleCheck = [ticks](int row) { (*ticks)[static_cast<size_t>(row)] = !(*ticks)[static_cast<size_t>(row)]; };
    g.list = list.get();
    auto listCard = Kit::Card(Kit::V(8, Heading(L"Virtual list (5,000 rows)"), std::move(list)), 10);

    // A scroll viewer and a log box.
    auto lines = Kit::V(4);
    for (int i = 1; i <= 14; ++i)
        lines->Add(Kit::Text(L"Scrolled line " + std::to_wstring(i), 12.5, 400, i % 2 ? Key::Text : Key::SubText, false));
    auto scroll = std::make_unique<ScrollNode>(std::move(lines));
    scroll->height = 96;
    g.scroll = scroll.get();
    auto log = std::make_unique<LogBoxNode>();
    log->height = 86;
    for (int i = 1; i <= 6; ++i) log->AppendLine(L"[12:00:0" + std::to_wstring(i) + L"] maintenance step " + std::to_wstring(i));
    g.log = log.get();
    auto boxes = Kit::Card(Kit::Cols(L"*,*", Kit::V(6, Heading(L"Scroll viewer"), std::move(scroll)),
                                     [&] {
                                         auto right = Kit::V(6, Heading(L"Log box"), std::move(log));
                                         right->margin = {12, 0, 0, 0};
                                         return right;
                                     }()),
                           10);

    // The logo beside the name.
    std::shared_ptr<ImagePixels> logo;
    if (auto bitmap = AppTheme::Logo()) logo = Images::FromBitmap(*bitmap);
    auto about = Kit::Cols(L"Auto,*", std::make_unique<ImageNode>(logo, 44.0f),
                           [] {
                               auto texts = Kit::V(2, Kit::Text(L"Vantorel", 15, 600, Key::Text, false),
                                                   Kit::Text(L"1.0.0.0", 12, 400, Key::SubText, false));
                               texts->margin = {10, 0, 0, 0};
                               texts->va = Align::Center;
                               return texts;
                           }());

    auto left = Kit::V(12, std::move(buttonCard), std::move(choices), std::move(status));
    left->margin = {0, 0, 6, 0};
    auto right = Kit::V(12, std::move(listCard), std::move(boxes), std::move(about));
    right->margin = {6, 0, 0, 0};
    auto themeButton = Kit::Btn(nullptr, RefreshIcon, BtnClass::Ghost, nullptr, 34);
    themeButton->tooltip = L"Refresh";
    auto page = Kit::Rows(L"Auto,*",
                          Kit::PageHeader(AppsIcon, L"Kit gallery",
                                          L"Every element of the kit in the current theme and scale.",
                                          Kit::H(8, Kit::Btn(L"Refresh", RefreshIcon, BtnClass::Default, nullptr, 34),
                                                 std::move(themeButton))),
                          Kit::Cols(L"*,*", std::move(left), std::move(right)));
    auto root = std::make_unique<BoxNode>();
    root->padding = Thick(20);
    root->Add(std::move(page));
    g.root = std::move(root);
    return g;
}

}  // namespace Vantorel::Fixture
