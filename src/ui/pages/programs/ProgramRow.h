#pragma once
// One row of the installed-program list, painted (the list is an owner-data ListView that
// keeps no row controls): the tick, the icon or its fallback tile, the name over its badges
// and the publisher and version, the size, the date and the type badges, in the columns the
// list's header shares. Portable: painting goes through Painter, badge widths through a text
// measurer.

#include <memory>
#include <string>
#include <vector>

#include "ui/graphics/Color.h"
#include "ui/graphics/ImagePixels.h"
#include "ui/graphics/Painter.h"
#include "ui/layout/Columns.h"
#include "ui/lists/RowBadges.h"
#include "ui/pages/programs/ProgramsModel.h"

namespace Vantorel::Ui {

class ProgramRow {
public:
    static constexpr float Height = 46;
    static constexpr float TileSize = 28;
    // The name keeps 200 (users read it); the date, then the size give way before it. The
    // type column holds the architecture and "USER" badges side by side in either language.
    static constexpr const wchar_t* ColumnDefs = L"34,40,*>200,90?,96?,138";
    // The header's and the rows' side margins: the tick column ends this far from the left.
    static constexpr float SidePadding = 12;
    static constexpr float TickColumnEnd = SidePadding + 34;

    ProgramRow();

    // What a row shows beside the facts.
    struct State {
        bool ticked = false;
        bool uninstallerMissing = false;
        const ImagePixels* icon = nullptr;
    };

    // True when a row of this width cuts the program's name (its tool tip then shows it whole).
    [[nodiscard]] bool CutsName(const ProgramFacts& program, ITextMeasurer& measurer, float rowWidth) const;

    // The badges after the name: "BUNDLED", "ORPHAN MSI", "BROKEN".
    [[nodiscard]] static std::vector<RowBadge> NameBadges(const ProgramFacts& program, bool uninstallerMissing);
    // The type cell: the architecture, then "USER" for a per-user registration.
    [[nodiscard]] static std::vector<RowBadge> TypeBadges(const ProgramFacts& program);

    // What a screen reader reads for the row: every text the row paints, in painted order
    // (name, badges, publisher, version, size, date, type), apart by ", ".
    [[nodiscard]] static std::wstring SpokenText(const ProgramFacts& program, bool uninstallerMissing);

    // `background` is the row's opaque colour, already filled.
    void Paint(Painter& painter, ITextMeasurer& measurer, const ProgramFacts& program, const State& state,
               const RectF& rect, Rgba background) const;

private:
    Columns columns_;
};

}  // namespace Vantorel::Ui
