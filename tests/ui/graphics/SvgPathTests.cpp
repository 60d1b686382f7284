#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ui/graphics/SvgPath.h"

namespace Vantorel::Ui {
namespace {

IconGeometry Ok(std::wstring_view data) {
    auto parsed = SvgPath::Parse(data);
    EXPECT_TRUE(parsed.has_value()) << std::string(data.begin(), data.end());
    return parsed ? *parsed : IconGeometry{};
}

void ExpectNear(IconPoint actual, IconPoint expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// Every end point of the figures, in order, starts included.
std::vector<IconPoint> Ends(const IconGeometry& g) {
    std::vector<IconPoint> points;
    for (const auto& f : g.figures) {
        points.push_back(f.start);
        for (const auto& s : f.segments) points.push_back(s.end);
    }
    return points;
}

IconPoint CubicAt(IconPoint p0, const IconSegment& s, float t) {
    const float u = 1 - t;
    return {u * u * u * p0.x + 3 * u * u * t * s.c1.x + 3 * u * t * t * s.c2.x + t * t * t * s.end.x,
            u * u * u * p0.y + 3 * u * u * t * s.c1.y + 3 * u * t * t * s.c2.y + t * t * t * s.end.y};
}

// Points along every segment of the first figure.
std::vector<IconPoint> Samples(const IconGeometry& g) {
    std::vector<IconPoint> points;
    if (g.figures.empty()) return points;
    IconPoint at = g.figures[0].start;
    for (const auto& s : g.figures[0].segments) {
        for (int i = 0; i <= 16; ++i) points.push_back(s.cubic ? CubicAt(at, s, i / 16.0f) : s.end);
        at = s.end;
    }
    return points;
}

TEST(SvgPathParse, LinesInAbsoluteAndRelativeFormsWithImplicitRepeats) {
    const struct {
        const wchar_t* data;
        std::vector<IconPoint> ends;
    } cases[] = {
        {L"M2 3 L10 3 L10 8", {{2, 3}, {10, 3}, {10, 8}}},
        {L"m2 3 l8 0 0 5", {{2, 3}, {10, 3}, {10, 8}}},
        {L"M2 3 10 3 10 8", {{2, 3}, {10, 3}, {10, 8}}},      // pairs after M are line-tos
        {L"m2 3 8 0 0 5", {{2, 3}, {10, 3}, {10, 8}}},        // ... relative after m
        {L"M2 3H10V8H4", {{2, 3}, {10, 3}, {10, 8}, {4, 8}}},
        {L"M2 3h8v5h-6", {{2, 3}, {10, 3}, {10, 8}, {4, 8}}},
        {L"M2 3h8 -2v5 1", {{2, 3}, {10, 3}, {8, 3}, {8, 8}, {8, 9}}},
        {L"M1.5.5L-1-2", {{1.5f, 0.5f}, {-1, -2}}},            // "1.5.5" is two numbers, "-1-2" too
        {L"M1e1,+2E-1 l.5,-.25", {{10, 0.2f}, {10.5f, -0.05f}}},
        {L"  M 1 , 1\n\tL 2 2  ", {{1, 1}, {2, 2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.data, c.data + std::wcslen(c.data)));
        const auto ends = Ends(Ok(c.data));
        ASSERT_EQ(ends.size(), c.ends.size());
        for (size_t i = 0; i < ends.size(); ++i) ExpectNear(ends[i], c.ends[i]);
    }
}

TEST(SvgPathParse, CloseAndFiguresAfterIt) {
    const auto g = Ok(L"M4 4h10v10zl2 2M20 20 l1 1");
    ASSERT_EQ(g.figures.size(), 3u);
    EXPECT_TRUE(g.figures[0].closed);
    EXPECT_EQ(g.figures[0].segments.size(), 2u);
    // A drawing command after Z starts a new figure at the closed one's start.
    ExpectNear(g.figures[1].start, {4, 4});
    ExpectNear(g.figures[1].segments[0].end, {6, 6});
    EXPECT_FALSE(g.figures[1].closed);
    ExpectNear(g.figures[2].start, {20, 20});
    ExpectNear(g.figures[2].segments[0].end, {21, 21});
    // Relative coordinates after z count from the start point; a lone move draws nothing.
    const auto h = Ok(L"M1 1 M4 4 l2 0 0 2 z m1 1 l1 0");
    ASSERT_EQ(h.figures.size(), 2u);
    ExpectNear(h.figures[1].start, {5, 5});
    ExpectNear(h.figures[1].segments[0].end, {6, 5});
}

TEST(SvgPathParse, CubicsSmoothCubicsAndQuadratics) {
    const auto c = Ok(L"M0 0C1 2 3 4 5 6S9 10 11 12");
    ASSERT_EQ(c.figures[0].segments.size(), 2u);
    const auto& s = c.figures[0].segments[1];
    EXPECT_TRUE(s.cubic);
    ExpectNear(s.c1, {7, 8});  // (3,4) mirrored about (5,6)
    ExpectNear(s.c2, {9, 10});
    ExpectNear(s.end, {11, 12});

    // S after a non-cubic takes the current point as its first control.
    const auto after = Ok(L"M0 0L5 6s4 4 6 6");
    ExpectNear(after.figures[0].segments[1].c1, {5, 6});
    ExpectNear(after.figures[0].segments[1].c2, {9, 10});
    ExpectNear(after.figures[0].segments[1].end, {11, 12});
    // Repeated S pairs keep reflecting.
    const auto repeated = Ok(L"M0 0c1 0 2 1 2 2s1 2 2 2 1 2 2 2");
    ExpectNear(repeated.figures[0].segments[2].c1, {5, 4});

    // Q becomes the cubic with controls at two thirds; T mirrors the quadratic control.
    const auto q = Ok(L"M0 0Q3 6 6 0T12 0");
    ASSERT_EQ(q.figures[0].segments.size(), 2u);
    ExpectNear(q.figures[0].segments[0].c1, {2, 4});
    ExpectNear(q.figures[0].segments[0].c2, {4, 4});
    ExpectNear(q.figures[0].segments[1].c1, {8, -4});  // control (9,-6)
    ExpectNear(q.figures[0].segments[1].c2, {10, -4});
    const auto qr = Ok(L"m0 0q3 6 6 0t6 0");
    ExpectNear(qr.figures[0].segments[1].c1, {8, -4});
    // T after a non-quadratic has its control on the current point: a straight cubic.
    const auto t = Ok(L"M0 0L3 0T9 0");
    ExpectNear(t.figures[0].segments[1].c1, {3, 0});
    ExpectNear(t.figures[0].segments[1].c2, {5, 0});
    // T after C does not reflect the cubic's control.
    const auto tc = Ok(L"M0 0C0 5 5 5 5 0T10 0");
    ExpectNear(tc.figures[0].segments[1].c1, {5, 0});
}

TEST(SvgPathArc, FlagsChooseCentreAndDirection) {
    // From (0,0) to (10,0) on a circle of radius 10: the centre is (5, ±8.66).
    const float h = 10 - std::sqrt(75.0f);  // how far the small arc bulges
    const struct {
        const wchar_t* data;
        float cy, minY, maxY;
    } cases[] = {
        {L"M0 0A10 10 0 0 1 10 0", std::sqrt(75.0f), -h, 0},                  // small, clockwise: above
        {L"M0 0A10 10 0 0 0 10 0", -std::sqrt(75.0f), 0, h},                  // small, counter-clockwise: below
        {L"M0 0A10 10 0 1 1 10 0", -std::sqrt(75.0f), -10 - std::sqrt(75.0f), 0},
        {L"M0 0A10 10 0 1 0 10 0", std::sqrt(75.0f), 0, 10 + std::sqrt(75.0f)},
        {L"M0 0a10 10 0 1 0 10 0", std::sqrt(75.0f), 0, 10 + std::sqrt(75.0f)},
        {L"M0 0a10 10 0 1010 0", std::sqrt(75.0f), 0, 10 + std::sqrt(75.0f)},  // compact flags
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.data, c.data + std::wcslen(c.data)));
        const auto g = Ok(c.data);
        ASSERT_EQ(g.figures.size(), 1u);
        for (const auto& s : g.figures[0].segments) EXPECT_TRUE(s.cubic);
        ExpectNear(g.figures[0].segments.back().end, {10, 0}, 0);
        float minY = 0, maxY = 0;
        for (const auto p : Samples(g)) {
            EXPECT_NEAR(std::hypot(p.x - 5, p.y - c.cy), 10, 0.01);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
        EXPECT_NEAR(minY, c.minY, 0.02);
        EXPECT_NEAR(maxY, c.maxY, 0.02);
    }
    // At most a quarter turn per cubic: the 60° arc is one piece, the 300° arc four.
    EXPECT_EQ(Ok(L"M0 0A10 10 0 0 1 10 0").figures[0].segments.size(), 1u);
    EXPECT_EQ(Ok(L"M0 0A10 10 0 1 1 10 0").figures[0].segments.size(), 4u);
}

TEST(SvgPathArc, DegenerateRadiiRotationAndFullCircles) {
    // A zero radius is a straight line; a zero-length arc is nothing at all.
    const auto zero = Ok(L"M1 1A0 5 0 0 1 9 9");
    ASSERT_EQ(zero.figures[0].segments.size(), 1u);
    EXPECT_FALSE(zero.figures[0].segments[0].cubic);
    ExpectNear(zero.figures[0].segments[0].end, {9, 9});
    const auto same = Ok(L"M3 3A4 4 0 0 1 3 3L5 5");
    ASSERT_EQ(same.figures[0].segments.size(), 1u);
    EXPECT_FALSE(same.figures[0].segments[0].cubic);

    // Radii too small to span the chord grow to it: a half circle around the midpoint.
    const auto small = Ok(L"M0 0A1 1 0 0 1 10 0");
    for (const auto p : Samples(small)) EXPECT_NEAR(std::hypot(p.x - 5, p.y), 5, 0.01);
    EXPECT_EQ(small.figures[0].segments.size(), 2u);
    // So do radii whose squares vanish; one radius vanishing next to the other is a line.
    for (const auto p : Samples(Ok(L"M0 0A1e-170 1e-170 0 0 1 10 0"))) EXPECT_NEAR(std::hypot(p.x - 5, p.y), 5, 0.01);
    EXPECT_FALSE(Ok(L"M0 0A1e-200 1e200 0 0 1 10 5").figures[0].segments[0].cubic);
    // Negative radii count as positive.
    EXPECT_EQ(Ends(Ok(L"M0 0A-1 -1 0 0 1 10 0")).size(), Ends(small).size());

    // An ellipse 10×5 turned by 90°: the half from (0,0) to (0,20) reaches 5 to the side.
    const auto turned = Ok(L"M0 0A10 5 90 0 1 0 20");
    float minX = 0, maxX = 0;
    for (const auto p : Samples(turned)) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        EXPECT_NEAR(p.x * p.x / 25 + (p.y - 10) * (p.y - 10) / 100, 1, 0.01);
    }
    EXPECT_NEAR(std::max(-minX, maxX), 5, 0.02);

    // The usual circle icon: two half arcs.
    const auto circle = Ok(L"M12 2a10 10 0 1 0 0 20a10 10 0 1 0 0-20z");
    ASSERT_EQ(circle.figures.size(), 1u);
    EXPECT_TRUE(circle.figures[0].closed);
    for (const auto p : Samples(circle)) EXPECT_NEAR(std::hypot(p.x - 12, p.y - 12), 10, 0.01);
    const auto b = SvgPath::Bounds(circle);
    EXPECT_NEAR(b.top, 2, 0.01);
    EXPECT_NEAR(b.bottom, 22, 0.01);
}

TEST(SvgPathParse, FillRuleEmptyAndBounds) {
    EXPECT_EQ(Ok(L"M0 0L1 1").fill, FillRule::EvenOdd);
    EXPECT_EQ(Ok(L"F0 M0 0L1 1").fill, FillRule::EvenOdd);
    EXPECT_EQ(Ok(L"F1M0 0L1 1").fill, FillRule::NonZero);
    EXPECT_TRUE(Ok(L"").figures.empty());
    EXPECT_TRUE(Ok(L"  \r\n").figures.empty());
    const auto b = SvgPath::Bounds(Ok(L"M3 4L20 5C0 30 1 1 2 2"));
    EXPECT_EQ(b.left, 0);
    EXPECT_EQ(b.top, 1);
    EXPECT_EQ(b.right, 20);
    EXPECT_EQ(b.bottom, 30);
    const auto none = SvgPath::Bounds(IconGeometry{});
    EXPECT_EQ(none.right, 0);
}

TEST(SvgPathParse, MalformedDataIsRejected) {
    const wchar_t* cases[] = {
        L"L1 1",                  // no move first
        L"12 4",                  // no command at all
        L"M1",                    // half a point
        L"M",                     // command without numbers
        L"M1 2L",                 // ...
        L"M1 2 3",                // odd count after M
        L"M1 2X3 4",              // unknown command
        L"M1 2L3 4#",             // stray character
        L"M1 2C1 2 3 4 5",        // short cubic
        L"M1 2A1 1 0 2 1 3 3",    // arc flag not 0/1
        L"M1 2A1 1 0 0 3 3",      // missing end point
        L"M1e999 1",              // not finite
        L"M0 0L1e39 0",           // beyond a float
        L"M0 0A1e300 1e300 0 0 1 10 0",
        L"M0 0A1 1 1e308 0 1 10 0",  // a rotation beyond any angle
        L"Mnan 1",
        L"Minf 1",
        L"M1 2L.e5 1",            // a point without digits
        L"M1 2L- 1",
        L"F2M0 0L1 1",            // unknown fill rule
        L"FM0 0",
        L"M0 0L1 1F1",            // fill rule only at the start
    };
    for (const wchar_t* data : cases) {
        EXPECT_FALSE(SvgPath::Parse(data).has_value()) << std::string(data, data + std::wcslen(data));
    }
}

}  // namespace
}  // namespace Vantorel::Ui
