// SVG path data reader: a cursor over the text, the current point and figure, and the last
// control point for the smooth (S/T) commands.
#include "ui/graphics/SvgPath.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <utility>

namespace Vantorel::Ui::SvgPath {

namespace {

struct Point {
    double x = 0, y = 0;
};

Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
Point operator*(Point a, double k) { return {a.x * k, a.y * k}; }

// Coordinates must survive the narrowing to float: a huge arc radius or a number like 1e39
// would otherwise reach GDI+ as infinity.
bool FitsFloat(double v) { return std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max(); }

bool IsSpace(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == L'\f'; }
bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

class Reader {
public:
    explicit Reader(std::wstring_view text) : text_(text) {}

    // Skips blanks and commas (commas are accepted wherever a separator may stand).
    void SkipSeparators() {
        while (pos_ < text_.size() && (IsSpace(text_[pos_]) || text_[pos_] == L',')) ++pos_;
    }
    [[nodiscard]] bool AtEnd() {
        SkipSeparators();
        return pos_ >= text_.size();
    }
    [[nodiscard]] wchar_t Peek() {
        SkipSeparators();
        return pos_ < text_.size() ? text_[pos_] : L'\0';
    }
    wchar_t Take() { return text_[pos_++]; }

    [[nodiscard]] bool NumberFollows() {
        const wchar_t c = Peek();
        return IsDigit(c) || c == L'.' || c == L'-' || c == L'+';
    }

    // sign? (digits ("." digits?)? | "." digits) (("e"|"E") sign? digits)?; "1.5.5" is two numbers.
    [[nodiscard]] std::optional<double> Number() {
        SkipSeparators();
        const size_t start = pos_;
        if (pos_ < text_.size() && (text_[pos_] == L'+' || text_[pos_] == L'-')) ++pos_;
        size_t digits = Digits();
        if (pos_ < text_.size() && text_[pos_] == L'.') {
            ++pos_;
            digits += Digits();
        }
        if (digits == 0) return std::nullopt;
        if (pos_ < text_.size() && (text_[pos_] == L'e' || text_[pos_] == L'E')) {
            size_t look = pos_ + 1;
            if (look < text_.size() && (text_[look] == L'+' || text_[look] == L'-')) ++look;
            if (look < text_.size() && IsDigit(text_[look])) {
                pos_ = look;
                Digits();
            }
        }
        // from_chars takes no leading '+'; every character here is ASCII.
        size_t from = start;
        if (text_[from] == L'+') ++from;
        std::string ascii(text_.begin() + static_cast<ptrdiff_t>(from), text_.begin() + static_cast<ptrdiff_t>(pos_));
        double value = 0;
        const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
        if (error != std::errc{} || end != ascii.data() + ascii.size() || !std::isfinite(value)) return std::nullopt;
        return value;
    }

    // An arc flag is a single "0" or "1" and needs no separator after it ("a1 1 0 011 1").
    [[nodiscard]] std::optional<bool> Flag() {
        SkipSeparators();
        if (pos_ >= text_.size() || (text_[pos_] != L'0' && text_[pos_] != L'1')) return std::nullopt;
        return Take() == L'1';
    }

    // "F0"/"F1" before the first command chooses the fill rule; false when "F" has neither.
    [[nodiscard]] bool FillPrefix(FillRule& rule) {
        if (Peek() != L'F') return true;
        Take();
        const wchar_t c = Peek();
        if (c != L'0' && c != L'1') return false;
        Take();
        rule = c == L'1' ? FillRule::NonZero : FillRule::EvenOdd;
        return true;
    }

private:
    size_t Digits() {
        const size_t start = pos_;
        while (pos_ < text_.size() && IsDigit(text_[pos_])) ++pos_;
        return pos_ - start;
    }

    std::wstring_view text_;
    size_t pos_ = 0;
};

class Builder {
public:
    // False once any point did not fit a float.
    [[nodiscard]] bool Valid() const { return valid_; }
    void Reject() { valid_ = false; }

    void MoveTo(Point p) {
        Flush();
        current_ = start_ = p;
        figure_ = IconFigure{ToIcon(p), {}, false};
        open_ = true;
    }
    void LineTo(Point p) {
        Begin();
        figure_.segments.push_back({false, {}, {}, ToIcon(p)});
        current_ = p;
    }
    void CubicTo(Point c1, Point c2, Point p) {
        Begin();
        figure_.segments.push_back({true, ToIcon(c1), ToIcon(c2), ToIcon(p)});
        current_ = p;
    }
    void Close() {
        if (open_) figure_.closed = true;
        Flush();
        current_ = start_;
    }
    [[nodiscard]] Point Current() const { return current_; }

    [[nodiscard]] std::vector<IconFigure> Finish() {
        Flush();
        return std::move(figures_);
    }

private:
    // A drawing command right after Z starts a new figure at the closed figure's start.
    void Begin() {
        if (!open_) {
            figure_ = IconFigure{ToIcon(start_), {}, false};
            open_ = true;
        }
    }
    void Flush() {
        // A figure without segments draws nothing.
        if (open_ && !figure_.segments.empty()) figures_.push_back(std::move(figure_));
        figure_ = {};
        open_ = false;
    }

    IconPoint ToIcon(Point p) {
        if (!FitsFloat(p.x) || !FitsFloat(p.y)) {
            valid_ = false;
            return {};
        }
        return {static_cast<float>(p.x), static_cast<float>(p.y)};
    }

    std::vector<IconFigure> figures_;
    IconFigure figure_;
    bool open_ = false;
    bool valid_ = true;
    Point current_, start_;
};

// The endpoint-parameterised elliptical arc (SVG implementation notes, F.6) as cubics of at
// most a quarter turn each.
void ArcTo(Builder& out, double rx, double ry, double rotationDeg, bool largeArc, bool sweep, Point to) {
    const Point from = out.Current();
    if (from.x == to.x && from.y == to.y) return;  // no arc at all
    rx = std::fabs(rx);
    ry = std::fabs(ry);
    if (rx == 0 || ry == 0) {
        out.LineTo(to);
        return;
    }
    const double phi = rotationDeg * std::numbers::pi / 180.0;
    const double cosPhi = std::cos(phi), sinPhi = std::sin(phi);
    const double dx = (from.x - to.x) / 2, dy = (from.y - to.y) / 2;
    const double x1 = cosPhi * dx + sinPhi * dy;
    const double y1 = -sinPhi * dx + cosPhi * dy;

    // Radii too small for the chord grow just enough to reach it. Only their ratio matters
    // then, so the test works on radii scaled to the larger one: squaring radii like 1e-170
    // would give zero.
    const double larger = std::max(rx, ry);
    const double rxUnit = rx / larger, ryUnit = ry / larger;
    if (rxUnit == 0 || ryUnit == 0) {  // one radius vanishes next to the other
        out.LineTo(to);
        return;
    }
    const double reach = (x1 / rxUnit) * (x1 / rxUnit) + (y1 / ryUnit) * (y1 / ryUnit);  // λ × larger²
    double lambda = reach / (larger * larger);
    if (reach >= larger * larger) {
        rx = rxUnit * std::sqrt(reach);
        ry = ryUnit * std::sqrt(reach);
        lambda = 1;
    }
    double coef = std::sqrt(std::max(0.0, (1 - lambda) / lambda));
    if (largeArc == sweep) coef = -coef;
    const double cxp = coef * rx * y1 / ry;
    const double cyp = -coef * ry * x1 / rx;
    const double cx = cosPhi * cxp - sinPhi * cyp + (from.x + to.x) / 2;
    const double cy = sinPhi * cxp + cosPhi * cyp + (from.y + to.y) / 2;

    const double ux = (x1 - cxp) / rx, uy = (y1 - cyp) / ry;
    const double vx = (-x1 - cxp) / rx, vy = (-y1 - cyp) / ry;
    const double theta1 = std::atan2(uy, ux);
    double delta = std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
    if (!sweep && delta > 0) delta -= 2 * std::numbers::pi;
    else if (sweep && delta < 0) delta += 2 * std::numbers::pi;
    // Radii so far apart or so large that the arithmetic overflowed describe no drawable arc.
    if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(theta1) || !std::isfinite(delta) ||
        !std::isfinite(rx) || !std::isfinite(ry)) {
        out.Reject();
        return;
    }

    auto map = [&](double ex, double ey) {
        return Point{cx + rx * cosPhi * ex - ry * sinPhi * ey, cy + rx * sinPhi * ex + ry * cosPhi * ey};
    };
    const int pieces = std::max(1, static_cast<int>(std::ceil(std::fabs(delta) / (std::numbers::pi / 2) - 1e-9)));
    const double step = delta / pieces;
    const double k = 4.0 / 3.0 * std::tan(step / 4);
    double t = theta1;
    for (int i = 0; i < pieces; ++i) {
        const double t2 = t + step;
        const Point c1 = map(std::cos(t) - k * std::sin(t), std::sin(t) + k * std::cos(t));
        const Point c2 = map(std::cos(t2) + k * std::sin(t2), std::sin(t2) - k * std::cos(t2));
        // The last piece ends exactly where the data says, free of rounding.
        out.CubicTo(c1, c2, i + 1 == pieces ? to : map(std::cos(t2), std::sin(t2)));
        t = t2;
    }
}

// Reads commands one after another; each repeats while numbers follow it.
class Parser {
public:
    explicit Parser(std::wstring_view data) : in_(data) {}

    std::optional<IconGeometry> Run() {
        IconGeometry geometry;
        if (!in_.FillPrefix(geometry.fill)) return std::nullopt;
        bool started = false;
        while (!in_.AtEnd()) {
            const wchar_t command = in_.Take();
            if (!started && command != L'M' && command != L'm') return std::nullopt;
            started = true;
            if (!Command(command)) return std::nullopt;
        }
        if (!out_.Valid()) return std::nullopt;
        geometry.figures = out_.Finish();
        return geometry;
    }

private:
    bool Command(wchar_t command) {
        const bool relative = command >= L'a' && command <= L'z';
        const wchar_t upper = relative ? static_cast<wchar_t>(command - L'a' + L'A') : command;
        if (upper == L'Z') {
            out_.Close();
            cubicControl_.reset();
            quadControl_.reset();
            return true;
        }
        bool first = true;
        do {
            if (!Step(upper, relative, first)) return false;
            first = false;
        } while (in_.NumberFollows());
        return true;
    }

    std::optional<Point> ReadPoint(Point base) {
        const auto x = in_.Number();
        if (!x) return std::nullopt;
        const auto y = in_.Number();
        if (!y) return std::nullopt;
        return Point{*x, *y} + base;
    }

    // One parameter set. S reflects the last control point only right after C or S, T only
    // right after Q or T; otherwise the current point stands in.
    bool Step(wchar_t upper, bool relative, bool first) {
        const Point cur = out_.Current();
        const Point base = relative ? cur : Point{};
        const std::optional<Point> cubicBefore = std::exchange(cubicControl_, std::nullopt);
        const std::optional<Point> quadBefore = std::exchange(quadControl_, std::nullopt);
        switch (upper) {
            case L'M': {
                const auto p = ReadPoint(base);
                if (!p) return false;
                // Pairs after the first are implicit line-tos.
                if (first) out_.MoveTo(*p);
                else out_.LineTo(*p);
                return true;
            }
            case L'L': {
                const auto p = ReadPoint(base);
                if (!p) return false;
                out_.LineTo(*p);
                return true;
            }
            case L'H': {
                const auto x = in_.Number();
                if (!x) return false;
                out_.LineTo({*x + base.x, cur.y});
                return true;
            }
            case L'V': {
                const auto y = in_.Number();
                if (!y) return false;
                out_.LineTo({cur.x, *y + base.y});
                return true;
            }
            case L'C': {
                const auto c1 = ReadPoint(base);
                const auto c2 = c1 ? ReadPoint(base) : std::nullopt;
                const auto p = c2 ? ReadPoint(base) : std::nullopt;
                if (!p) return false;
                out_.CubicTo(*c1, *c2, *p);
                cubicControl_ = *c2;
                return true;
            }
            case L'S': {
                const auto c2 = ReadPoint(base);
                const auto p = c2 ? ReadPoint(base) : std::nullopt;
                if (!p) return false;
                out_.CubicTo(cubicBefore ? cur + (cur - *cubicBefore) : cur, *c2, *p);
                cubicControl_ = *c2;
                return true;
            }
            case L'Q': {
                const auto q = ReadPoint(base);
                const auto p = q ? ReadPoint(base) : std::nullopt;
                if (!p) return false;
                QuadTo(*q, *p);
                return true;
            }
            case L'T': {
                const auto p = ReadPoint(base);
                if (!p) return false;
                QuadTo(quadBefore ? cur + (cur - *quadBefore) : cur, *p);
                return true;
            }
            case L'A': {
                const auto rx = in_.Number();
                const auto ry = rx ? in_.Number() : std::nullopt;
                const auto rotation = ry ? in_.Number() : std::nullopt;
                const auto largeArc = rotation ? in_.Flag() : std::nullopt;
                const auto sweep = largeArc ? in_.Flag() : std::nullopt;
                const auto p = sweep ? ReadPoint(base) : std::nullopt;
                if (!p) return false;
                ArcTo(out_, *rx, *ry, *rotation, *largeArc, *sweep, *p);
                return true;
            }
            default: return false;
        }
    }

    // A quadratic Bézier is exactly the cubic with controls two thirds of the way to q.
    void QuadTo(Point q, Point p) {
        const Point cur = out_.Current();
        out_.CubicTo(cur + (q - cur) * (2.0 / 3.0), p + (q - p) * (2.0 / 3.0), p);
        quadControl_ = q;
    }

    Reader in_;
    Builder out_;
    std::optional<Point> cubicControl_, quadControl_;
};

}  // namespace

std::optional<IconGeometry> Parse(std::wstring_view data) { return Parser(data).Run(); }

IconBounds Bounds(const IconGeometry& geometry) noexcept {
    bool any = false;
    IconBounds b;
    auto add = [&](IconPoint p) {
        if (!any) {
            b = {p.x, p.y, p.x, p.y};
            any = true;
            return;
        }
        b.left = std::min(b.left, p.x);
        b.top = std::min(b.top, p.y);
        b.right = std::max(b.right, p.x);
        b.bottom = std::max(b.bottom, p.y);
    };
    for (const auto& figure : geometry.figures) {
        add(figure.start);
        for (const auto& s : figure.segments) {
            if (s.cubic) {
                add(s.c1);
                add(s.c2);
            }
            add(s.end);
        }
    }
    return b;
}

}  // namespace Vantorel::Ui::SvgPath
