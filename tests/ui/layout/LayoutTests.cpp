#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "ui/layout/Panels.h"
#include "ui/layout/Visuals.h"
#include "ui/layout/FakeTextMeasurer.h"

namespace Vantorel::Ui {
namespace {

using Test::FakeTextMeasurer;

// A fixed-size leaf.
std::unique_ptr<Node> Leaf(float w, float h) {
    auto n = std::make_unique<Node>();
    n->width = w;
    n->height = h;
    return n;
}

void Layout(Node& root, float w, float h, ITextMeasurer& m) {
    LayoutCtx ctx{m};
    root.DoMeasure({w, h}, ctx);
    root.DoArrange({0, 0, w, IsFinite(h) ? h : root.Desired().h}, ctx);
}

TEST(LayoutNode, MarginAlignmentAndExplicitSize) {
    FakeTextMeasurer m;
    Node root;
    Node* a = root.Add(Leaf(50, 20));
    a->margin = {10, 5, 0, 0};
    a->ha = Align::Start;
    a->va = Align::Start;
    Node* b = root.Add(Leaf(50, 20));
    b->ha = Align::End;
    b->va = Align::Center;
    Node* c = root.Add(std::make_unique<Node>());  // stretches
    c->margin = Thick(4);
    Node* d = root.Add(std::make_unique<Node>());
    d->maxW = 100;  // stretch limited: centred
    Layout(root, 300, 200, m);
    EXPECT_EQ(a->Bounds(), (RectF{10, 5, 50, 20}));
    EXPECT_EQ(b->Bounds(), (RectF{250, 90, 50, 20}));
    EXPECT_EQ(c->Bounds(), (RectF{4, 4, 292, 192}));
    EXPECT_EQ(d->Bounds(), (RectF{100, 0, 100, 200}));
}

TEST(LayoutNode, MinAndMaxLimitTheMeasuredSize) {
    FakeTextMeasurer m;
    LayoutCtx ctx{m};
    auto text = std::make_unique<TextNode>(L"abcdefghij", TextStyle{10}, Ink::K(Key::Text), false);  // 50 wide
    text->minW = 80;
    EXPECT_EQ(text->DoMeasure({Infinity, Infinity}, ctx), (SizeF{80, 12.5f}));
    text->maxW = 30;
    text->minW = 0;
    text->InvalidateLayout();
    EXPECT_EQ(text->DoMeasure({Infinity, Infinity}, ctx), (SizeF{30, 12.5f}));
}

TEST(LayoutNode, CollapsedNodesTakeNoSpaceAndAreNotFound) {
    FakeTextMeasurer m;
    StackNode s(Orientation::Vertical, 10);
    s.Add(Leaf(10, 10));
    Node* hidden = s.Add(Leaf(10, 10));
    hidden->id = L"hidden";
    s.Add(Leaf(10, 10));
    hidden->SetVisible(false);
    LayoutCtx ctx{m};
    EXPECT_EQ(s.DoMeasure({100, Infinity}, ctx).h, 30);  // two leaves and one spacing
    s.DoArrange({0, 0, 100, 30}, ctx);
    EXPECT_EQ(s.Find(L"hidden"), hidden);
    EXPECT_EQ(s.HitTest({50, 25}), s.Children()[2].get());
    EXPECT_FALSE(hidden->IsEffectivelyVisible());
}

TEST(LayoutStack, StacksWithSpacingAndCrossStretch) {
    FakeTextMeasurer m;
    StackNode v(Orientation::Vertical, 6);
    Node* a = v.Add(Leaf(40, 10));
    auto wide = std::make_unique<Node>();
    wide->height = 12;
    Node* b = v.Add(std::move(wide));
    Layout(v, 200, 100, m);
    EXPECT_EQ(v.Desired(), (SizeF{40, 28}));
    EXPECT_EQ(a->Bounds(), (RectF{80, 0, 40, 10}));  // fixed width, centred in the stretch slot
    EXPECT_EQ(b->Bounds(), (RectF{0, 16, 200, 12}));

    StackNode h(Orientation::Horizontal, 7);
    Node* icon = h.Add(Leaf(14, 14));
    icon->va = Align::Center;
    Node* text = h.Add(std::make_unique<TextNode>(L"Scan", TextStyle{13}, Ink::K(Key::Text), false));
    text->va = Align::Center;
    Layout(h, 300, 34, m);
    EXPECT_EQ(h.Desired(), (SizeF{14 + 7 + 26, 16.25f}));
    EXPECT_EQ(icon->Bounds(), (RectF{0, 10, 14, 14}));
    EXPECT_FLOAT_EQ(text->Bounds().x, 21);
}

TEST(LayoutGrid, AutoStarAndFixedColumns) {
    FakeTextMeasurer m;
    GridNode g(GridDefs::Parse(L"Auto,*,1.6*,120"), {});
    g.Add(Leaf(30, 10))->col = 0;
    Node* star = g.Add(std::make_unique<Node>());
    star->col = 1;
    Node* star16 = g.Add(std::make_unique<Node>());
    star16->col = 2;
    Node* fixed = g.Add(std::make_unique<Node>());
    fixed->col = 3;
    Layout(g, 410, 50, m);
    EXPECT_EQ(g.ColumnWidths(), (std::vector<float>{30, 100, 160, 120}));
    EXPECT_EQ(star->Bounds(), (RectF{30, 0, 100, 50}));
    EXPECT_EQ(star16->Bounds(), (RectF{130, 0, 160, 50}));
    EXPECT_EQ(fixed->Bounds(), (RectF{290, 0, 120, 50}));
}

TEST(LayoutGrid, StarColumnSizesToContentWhenUnbounded) {
    FakeTextMeasurer m;
    GridNode g(GridDefs::Parse(L"Auto,*"), {});
    g.Add(Leaf(20, 10))->col = 0;
    g.Add(std::make_unique<TextNode>(L"abcd", TextStyle{10}, Ink::K(Key::Text), false))->col = 1;
    LayoutCtx ctx{m};
    EXPECT_EQ(g.DoMeasure({Infinity, Infinity}, ctx), (SizeF{40, 12.5f}));
}

TEST(LayoutGrid, WrappingTextInStarColumnGetsItsRealHeight) {
    FakeTextMeasurer m;
    // "Auto,*": a 40-wide tile and a text of 10 words of 4 letters at size 10 (each word 20,
    // a space 5): in a 140-wide column five words fit per line (5×20 + 4×5 = 120).
    GridNode g(GridDefs::Parse(L"Auto,*"), {});
    g.Add(Leaf(40, 40))->col = 0;
    auto* text = g.Add(std::make_unique<TextNode>(L"abcd abcd abcd abcd abcd abcd abcd abcd abcd abcd", TextStyle{10},
                                                  Ink::K(Key::Text), true));
    text->col = 1;
    text->va = Align::Start;
    Layout(g, 180, Infinity, m);
    EXPECT_EQ(g.Desired().h, 40);  // two lines of 12.5 stay below the tile
    Layout(g, 100, Infinity, m);    // 60 wide: two words per line, five lines
    EXPECT_EQ(text->Bounds().h, 62.5f);
    EXPECT_EQ(g.Desired().h, 62.5f);
}

TEST(LayoutGrid, RowsShareTheRestAndNullIndicesStayEmpty) {
    FakeTextMeasurer m;
    GridNode g({}, GridDefs::Parse(L"Auto,*,Auto"));
    g.Add(Leaf(10, 30))->row = 0;
    Node* footer = g.Add(Leaf(10, 20));
    footer->row = 2;
    Layout(g, 100, 200, m);
    EXPECT_EQ(g.RowHeights(), (std::vector<float>{30, 150, 20}));
    EXPECT_EQ(footer->Bounds().y, 180);
    // Indices past the last track land in the last one.
    Node* far = g.Add(Leaf(10, 5));
    far->row = 9;
    Layout(g, 100, 200, m);
    EXPECT_EQ(far->Bounds().y, 187.5f);
}

TEST(LayoutGrid, MeasuresEachTextOnceWhenNothingChanged) {
    FakeTextMeasurer m;
    GridNode g(GridDefs::Parse(L"Auto,*,Auto"), {});
    auto* t = g.Add(std::make_unique<TextNode>(L"hello world", TextStyle{12}, Ink::K(Key::Text), true));
    t->col = 1;
    Layout(g, 300, 100, m);
    const int first = m.calls;
    Layout(g, 300, 100, m);
    EXPECT_EQ(m.calls, first);
    t->SetText(L"hello again");
    Layout(g, 300, 100, m);
    EXPECT_GT(m.calls, first);
}

// The host of a laid-out tree, keeping what it was asked to repaint.
class RepaintRecorder final : public NodeHost {
public:
    std::vector<RectF> repainted;
    [[nodiscard]] Ink Background() const override { return Ink::K(Key::Bg); }
    [[nodiscard]] bool IsRealized() const override { return false; }
    void Invalidate(const RectF& content) override {
        if (!content.Empty()) repainted.push_back(content);
    }
    void RequestLayout() override {}
    void Adopt(Node&) override {}
    void StartAnimation(Node&) override {}
    void Forget(const Node&) noexcept override {}
};

TEST(LayoutNode, ALayoutRepaintsWhereNodesMovedAndNothingElse) {
    // A status line at a fixed place above two texts side by side, the second after the first.
    FakeTextMeasurer m;
    RepaintRecorder host;
    GridNode root(GridDefs::Parse(L"*"), GridDefs::Parse(L"Auto,Auto"));
    root.SetHost(&host);
    auto* status = root.Add(std::make_unique<TextNode>(L"Scanning 10 files", TextStyle{10}, Ink::K(Key::Text), false));
    auto line = std::make_unique<StackNode>(Orientation::Horizontal, 8);
    line->row = 1;
    line->ha = Align::Start;
    auto* name = line->Add(std::make_unique<TextNode>(L"Docs", TextStyle{10}, Ink::K(Key::Text), false));
    auto* size = line->Add(std::make_unique<TextNode>(L"12 MB", TextStyle{10}, Ink::K(Key::Text), false));
    root.Add(std::move(line));
    Layout(root, 400, 100, m);
    const RectF sizeBefore = size->Bounds();

    // A new count in the status line: only the line itself, which its text asks for.
    host.repainted.clear();
    status->SetText(L"Scanning 20 files");
    Layout(root, 400, 100, m);
    EXPECT_EQ(host.repainted, (std::vector<RectF>{status->Bounds()}));

    // A longer name pushes the size along: the name where it was and is, the size likewise.
    host.repainted.clear();
    name->SetText(L"Documents");
    const RectF nameBefore = name->Bounds();
    Layout(root, 400, 100, m);
    ASSERT_NE(size->Bounds(), sizeBefore);
    for (const RectF& place : {nameBefore, name->Bounds(), sizeBefore, size->Bounds()})
        EXPECT_NE(std::find(host.repainted.begin(), host.repainted.end(), place), host.repainted.end());
    EXPECT_EQ(std::find(host.repainted.begin(), host.repainted.end(), status->Bounds()), host.repainted.end());
    root.SetHost(nullptr);
}

TEST(LayoutWrap, BreaksLinesWhereTheNextChildNoLongerFits) {
    FakeTextMeasurer m;
    WrapNode w;
    Node* kids[4];
    for (auto& k : kids) {
        k = w.Add(Leaf(60, 34));
        k->margin = {8, 4, 0, 0};
    }
    Layout(w, 150, 200, m);  // two per line (68 + 68 = 136)
    EXPECT_EQ(w.Desired(), (SizeF{136, 76}));
    EXPECT_EQ(kids[1]->Bounds(), (RectF{76, 4, 60, 34}));
    EXPECT_EQ(kids[2]->Bounds(), (RectF{8, 42, 60, 34}));
    // Aligned right: the panel takes its content width at the end of the slot.
    w.ha = Align::End;
    w.va = Align::Start;
    w.InvalidateLayout();
    Layout(w, 400, 100, m);
    EXPECT_EQ(w.Bounds(), (RectF{128, 0, 272, 38}));
}

// A 60-wide leading part, a 50-wide text in the middle and a 100-wide trailing part, at widths
// that hold all three on one line, only the outer two, and not even those.
TEST(LayoutFoldingRow, APartGoesToALineOfItsOwnWhereTheRowRunsShort) {
    const struct {
        FoldingRowNode::Folds folds;
        float keep, width;
        RectF leading, main, trailing;
        float height;
    } cases[] = {
        {FoldingRowNode::Folds::Main, Unset, 300, {0, 0, 60, 30}, {60, 0, 140, 30}, {200, 0, 100, 30}, 30},
        {FoldingRowNode::Folds::Main, Unset, 210, {0, 0, 60, 30}, {60, 0, 50, 30}, {110, 0, 100, 30}, 30},
        // The text would be cut: it goes under the other two, at the whole width.
        {FoldingRowNode::Folds::Main, Unset, 200, {0, 0, 60, 30}, {0, 34, 200, 12.5f}, {100, 0, 100, 30}, 46.5f},
        // Not even the other two fit: the trailing part goes down too, above the text.
        {FoldingRowNode::Folds::Main, Unset, 150, {0, 0, 60, 30}, {0, 68, 150, 12.5f}, {50, 34, 100, 30}, 80.5f},
        // A kept width of the middle instead of its own.
        {FoldingRowNode::Folds::Main, 20, 180, {0, 0, 60, 30}, {60, 0, 20, 30}, {80, 0, 100, 30}, 30},
        // The trailing part goes down while the text keeps 40 beside the leading part.
        {FoldingRowNode::Folds::Trailing, 40, 200, {0, 0, 60, 30}, {60, 0, 40, 30}, {100, 0, 100, 30}, 30},
        {FoldingRowNode::Folds::Trailing, 40, 190, {0, 0, 60, 30}, {60, 0, 130, 30}, {90, 34, 100, 30}, 64},
    };
    FakeTextMeasurer m;
    for (const auto& c : cases) {
        auto text = std::make_unique<TextNode>(L"abcdefghij", TextStyle{10}, Ink::K(Key::Text), false);
        Node* main = text.get();
        auto leading = Leaf(60, 30), trailing = Leaf(100, 30);
        trailing->ha = Align::End;  // on a line of its own, at its end
        Node *lead = leading.get(), *trail = trailing.get();
        FoldingRowNode row(std::move(leading), std::move(text), std::move(trailing), c.folds, c.keep);
        Layout(row, c.width, Infinity, m);
        EXPECT_EQ(lead->Bounds(), c.leading) << c.width;
        EXPECT_EQ(main->Bounds(), c.main) << c.width;
        EXPECT_EQ(trail->Bounds(), c.trailing) << c.width;
        EXPECT_FLOAT_EQ(row.Desired().h, c.height) << c.width;
    }
}

TEST(LayoutFoldingRow, AWrappingTextOnALineOfItsOwnWrapsAndTheMiddleTextNeverDecides) {
    FakeTextMeasurer m;
    // The hover line keeps 40 whatever it holds; the hint beside it is 70 on one line.
    auto hover = std::make_unique<TextNode>(L"", TextStyle{10}, Ink::K(Key::Text), false);
    TextNode* pointer = hover.get();
    auto hint = std::make_unique<TextNode>(L"aaaa bbbb cccc dddd", TextStyle{8}, Ink::K(Key::Text), true);  // 76 wide
    TextNode* keys = hint.get();
    FoldingRowNode row(nullptr, std::move(hover), std::move(hint), FoldingRowNode::Folds::Trailing, 40);
    Layout(row, 120, Infinity, m);
    EXPECT_EQ(keys->Bounds(), (RectF{44, 0, 76, 12.5f}));
    pointer->SetText(L"a path much longer than the row");
    Layout(row, 120, Infinity, m);
    EXPECT_EQ(keys->Bounds(), (RectF{44, 0, 76, 12.5f})) << "the row does not jump under the pointer";
    Layout(row, 60, Infinity, m);  // 40 + 76 > 60: the hint goes down and wraps in 60
    EXPECT_EQ(keys->Bounds(), (RectF{0, 16.5f, 60, 20}));
    EXPECT_EQ(pointer->Bounds(), (RectF{0, 0, 60, 12.5f}));
    EXPECT_FLOAT_EQ(row.Desired().h, 36.5f);
}

TEST(LayoutSideFolding, TheSidePanelFoldsWhereTheRowRunsShortOrWhereItsOwnerPutsItAway) {
    FakeTextMeasurer m;
    SideFoldingNode row(GridDefs::Parse(L"1.6*,*"), 260);
    Node* main = row.Add(std::make_unique<Node>());
    Node* side = row.Add(std::make_unique<Node>());
    side->col = 1;
    Layout(row, 260, 100, m);
    EXPECT_EQ(main->Bounds(), (RectF{0, 0, 160, 100}));
    EXPECT_EQ(side->Bounds(), (RectF{160, 0, 100, 100}));
    Layout(row, 259, 100, m);
    EXPECT_TRUE(row.Folded());
    EXPECT_FALSE(side->IsVisible());
    EXPECT_EQ(main->Bounds(), (RectF{0, 0, 259, 100}));
    Layout(row, 300, 100, m);
    EXPECT_TRUE(side->IsVisible());
    // Put away by its owner, it stays away at every width until the owner shows it again.
    row.SetSideShown(false);
    Layout(row, 400, 100, m);
    EXPECT_FALSE(side->IsVisible());
    EXPECT_EQ(main->Bounds(), (RectF{0, 0, 400, 100}));
    Layout(row, 200, 100, m);
    row.SetSideShown(true);
    EXPECT_FALSE(side->IsVisible()) << "still too narrow";
    Layout(row, 390, 100, m);
    EXPECT_TRUE(side->IsVisible());
    EXPECT_NEAR(side->Bounds().x, 240, 1e-3);
    EXPECT_NEAR(side->Bounds().w, 150, 1e-3);
}

TEST(LayoutBox, PaddingAndBorderSurroundTheChild) {
    FakeTextMeasurer m;
    BoxNode card;
    card.padding = Thick(12);
    card.borderWidth = 1;
    Node* inner = card.Add(Leaf(100, 20));
    inner->ha = Align::Start;
    card.ha = Align::Start;
    card.va = Align::Start;
    Layout(card, 400, 400, m);
    EXPECT_EQ(card.Bounds(), (RectF{0, 0, 126, 46}));
    EXPECT_EQ(inner->Bounds(), (RectF{13, 13, 100, 20}));
}

TEST(LayoutText, OneLineTextIsCutToItsSpace) {
    FakeTextMeasurer m;
    StackNode s(Orientation::Vertical, 0);
    auto* t = s.Add(std::make_unique<TextNode>(std::wstring(100, L'x'), TextStyle{10}, Ink::K(Key::Text), false));
    Layout(s, 120, 100, m);
    EXPECT_EQ(t->Desired().w, 120);
    EXPECT_EQ(t->Bounds().w, 120);
}

TEST(LayoutProgress, RunningSegmentStaysInsideTheTrack) {
    const RectF track{10, 0, 100, 4};
    EXPECT_TRUE(ProgressNode::RunningSegment(track, 0).Empty());
    EXPECT_EQ(ProgressNode::RunningSegment(track, 0.5), (RectF{10 + 35, 0, 30, 4}));
    const RectF end = ProgressNode::RunningSegment(track, 0.99);
    EXPECT_LE(end.Right(), track.Right());
    EXPECT_GT(end.w, 0);
}

}  // namespace
}  // namespace Vantorel::Ui
