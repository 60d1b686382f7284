#include <gtest/gtest.h>

#include <stdexcept>

#include "ui/layout/Columns.h"
#include "ui/layout/FakeTextMeasurer.h"
#include "ui/layout/Panels.h"
#include "ui/layout/Visuals.h"

namespace Vantorel::Ui {
namespace {

using Test::FakeTextMeasurer;

constexpr const wchar_t* ProgramColumns = L"34,40,*,90,96,104";

// A list header as a page builds it: a grid with the rows' definitions, a caption per
// column, the header's margin inside a card of the list's width.
struct Header {
    std::unique_ptr<GridNode> grid;
    std::vector<Node*> cells;
};

Header MakeHeader(Thick margin) {
    Header h;
    h.grid = std::make_unique<GridNode>();
    h.grid->columns = GridDefs::Parse(ProgramColumns);
    h.grid->margin = margin;
    for (int c = 0; c < 6; ++c) {
        auto caption = std::make_unique<TextNode>(c == 2 ? L"Name" : L"Size", TextStyle{11.5f, 400, false}, Ink::K(Key::SubText), false);
        caption->col = c;
        h.cells.push_back(h.grid->Add(std::move(caption)));
    }
    return h;
}

TEST(LayoutColumns, TheRowPainterAndTheHeaderGridPlaceEveryColumnAlikeAtEveryWidth) {
    FakeTextMeasurer m;
    const Thick margin{12, 10, 12, 4};
    const Columns columns(ProgramColumns, {margin.l, 0, margin.r, 0});
    for (float width : {380.0f, 640.0f, 1000.5f, 1633.25f}) {
        Header header = MakeHeader(margin);
        LayoutCtx ctx{m};
        header.grid->DoMeasure({width, Infinity}, ctx);
        header.grid->DoArrange({0, 0, width, header.grid->Desired().h}, ctx);
        const auto cells = columns.Cells({0, 50, width, 46});
        ASSERT_EQ(cells.size(), header.cells.size());
        for (size_t c = 0; c < cells.size(); ++c) {
            SCOPED_TRACE("width " + std::to_string(width) + ", column " + std::to_string(c));
            const RectF caption = header.cells[c]->Bounds();
            EXPECT_FLOAT_EQ(cells[c].x, caption.x);
            EXPECT_FLOAT_EQ(cells[c].w, header.grid->ColumnWidths()[c]);
            EXPECT_FLOAT_EQ(cells[c].y, 50);
            EXPECT_FLOAT_EQ(cells[c].h, 46);
        }
    }
}

TEST(LayoutColumns, SharesNeverGoBelowNothingAndAutoIsRefused) {
    const Columns columns(L"100,*,2*");
    const auto narrow = columns.Cells({0, 0, 40, 10});  // narrower than the fixed column
    EXPECT_FLOAT_EQ(narrow[0].w, 100);
    EXPECT_FLOAT_EQ(narrow[1].w, 0);
    EXPECT_FLOAT_EQ(narrow[2].w, 0);
    const auto wide = columns.Cells({10, 0, 400, 10});
    EXPECT_FLOAT_EQ(wide[1].x, 110);
    EXPECT_FLOAT_EQ(wide[1].w, 100);
    EXPECT_FLOAT_EQ(wide[2].w, 200);
    EXPECT_THROW(Columns(L"Auto,*"), std::invalid_argument);
    EXPECT_THROW(Columns(L"34,x"), std::invalid_argument);
}

}  // namespace
}  // namespace Vantorel::Ui
