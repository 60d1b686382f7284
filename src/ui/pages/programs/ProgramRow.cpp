#include "ui/pages/programs/ProgramRow.h"

#include <algorithm>

#include "app/L.h"
#include "core/base/PathUtil.h"
#include "core/support/Text.h"
#include "ui/graphics/BadgeLook.h"
#include "ui/graphics/CheckBoxLook.h"
#include "ui/graphics/CommonIcons.h"
#include "ui/pages/programs/ProgramDetails.h"

namespace Vantorel::Ui {
namespace {

constexpr TextStyle NameStyle{13.5f, 600, false};
constexpr TextStyle SubStyle{11.5f, 400, false};
constexpr TextStyle SizeStyle{12.5f, 400, false};
constexpr TextStyle DateStyle{12, 400, false};
constexpr float BadgeHeight = 16, BadgeGap = 4;

}  // namespace

ProgramRow::ProgramRow() : columns_(ColumnDefs, {SidePadding, 0, SidePadding, 0}) {}

std::vector<RowBadge> ProgramRow::NameBadges(const ProgramFacts& p, bool uninstallerMissing) {
    std::vector<RowBadge> badges;
    if (p.bundled) badges.push_back({L::T(L"BUNDLED"), p.bundleLegit ? Colors::Warn : Colors::Danger});
    if (p.isOrphanMsi) badges.push_back({L::T(L"ORPHAN MSI"), Colors::Violet});
    if (uninstallerMissing) badges.push_back({L::T(L"BROKEN"), Colors::Warn});
    return badges;
}

std::vector<RowBadge> ProgramRow::TypeBadges(const ProgramFacts& p) {
    std::vector<RowBadge> badges{{p.ArchText(), p.IsX86() ? Colors::Violet : Colors::Accent}};
    if (p.scope == Core::ProgramScope::User) badges.push_back({L::T(L"USER"), Colors::Muted});
    return badges;
}

std::wstring ProgramRow::SpokenText(const ProgramFacts& p, bool uninstallerMissing) {
    std::wstring text;
    const auto add = [&text](const std::wstring& part) {
        if (Core::Text::IsBlank(part)) return;
        if (!text.empty()) text += L", ";
        text += Core::Text::Shown(part);
    };
    add(p.displayName);
    for (const RowBadge& badge : NameBadges(p, uninstallerMissing)) add(badge.text);
    add(p.publisher);
    add(p.version);
    add(Core::PathUtil::FormatSize(p.sizeBytes));
    add(p.DateText());
    for (const RowBadge& badge : TypeBadges(p)) add(badge.text);
    return text;
}

float ProgramRow::PaintBadges(Painter& p, ITextMeasurer& measurer, const std::vector<RowBadge>& badges, float x,
                              float y, float right, Rgba background) const {
    for (const RowBadge& badge : badges) {
        const float w = measurer.Measure(badge.text, BadgeLook::Font, Infinity, false).w + 2 * BadgeLook::PadX;
        if (x + w > right) break;
        const RectF box{x, y, w, BadgeHeight};
        const Rgba fill = BadgeLook::Fill(badge.colour);
        p.Round(box, BadgeLook::Radius, fill);
        p.Text(badge.text, box, BadgeLook::Font, badge.colour, Over(fill, background),
               TextOptions{false, TextAlign::Center, true});
        x += w + BadgeGap;
    }
    return x;
}

void ProgramRow::Paint(Painter& p, ITextMeasurer& measurer, const ProgramFacts& program, const State& state,
                       const RectF& rect, Rgba background) const {
    const Palette& pal = p.Colors();
    const std::vector<RectF> cells = columns_.Cells(rect);

    constexpr float box = CheckBoxLook::Size;
    CheckBoxLook::Paint(p, {cells[0].x, rect.y + (rect.h - box) / 2, box, box},
                        state.ticked ? CheckMark::Tick : CheckMark::None);

    const RectF tile{cells[1].x, rect.y + (rect.h - TileSize) / 2, TileSize, TileSize};
    if (state.icon && state.icon->width > 0) {
        p.Image(*state.icon, tile);
    } else {
        p.Round(tile, 7, WithAlpha(Colors::Accent, 34));
        p.Icon(CommonIcons::Program, {tile.x + 6, tile.y + 6, 16, 16}, Colors::Accent);
    }

    // Name over the badges and the publisher and version; right margin 10.
    const RectF name = cells[2];
    const float right = name.Right() - 10;
    const float top = rect.y + (rect.h - 36) / 2;
    p.Text(Core::Text::Shown(program.displayName), {name.x, top, std::max(0.0f, right - name.x), 19}, NameStyle,
           pal.Text, background);
    const float lineY = top + 20;
    float x = PaintBadges(p, measurer, NameBadges(program, state.uninstallerMissing), name.x, lineY, right, background);
    if (x > name.x) x += 2;  // the badge row and the sub text are 6 apart
    p.Text(Core::Text::Shown(ProgramDetails::RowSubText(program)),
           {x, lineY, std::max(0.0f, right - x), BadgeHeight}, SubStyle, pal.SubText, background);

    p.Text(Core::PathUtil::FormatSize(program.sizeBytes), cells[3], SizeStyle, pal.Text, background);
    p.Text(program.DateText(), cells[4], DateStyle, pal.SubText, background);
    PaintBadges(p, measurer, TypeBadges(program), cells[5].x, rect.y + (rect.h - BadgeHeight) / 2, cells[5].Right(),
                background);
}

}  // namespace Vantorel::Ui
