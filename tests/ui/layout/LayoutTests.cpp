#include <gtest/gtest.h>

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
