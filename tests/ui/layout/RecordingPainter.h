#pragma once
// A painter that writes down what it was asked to draw, for tests of node painting.

#include <string>
#include <vector>

#include "ui/graphics/Painter.h"

namespace Vantorel::Ui::Test {

struct PaintCall {
    std::string what;  // "fill", "round", "ellipse", "icon", "image", "text"
    RectF rect;
    Rgba colour;       // fill, icon or (opaque) text colour
    Rgba border;
    float radius = 0, borderWidth = 0;
    std::wstring text;  // text or icon path
    TextOptions options;
};

class RecordingPainter final : public Painter {
public:
    explicit RecordingPainter(const Palette& palette, float scale = 1) : Painter(palette, scale) {}
    std::vector<PaintCall> calls;

protected:
    void DoFill(const RectF& r, Rgba c) override { calls.push_back({"fill", r, c, {}, 0, 0, {}, {}}); }
    void DoRound(const RectF& r, float radius, Rgba fill, Rgba border, float width) override {
        calls.push_back({"round", r, fill, border, radius, width, {}, {}});
    }
    void DoEllipse(const RectF& r, Rgba fill, Rgba border, float width) override {
        calls.push_back({"ellipse", r, fill, border, 0, width, {}, {}});
    }
    void DoIcon(std::wstring_view path, const RectF& box, Rgba c) override {
        calls.push_back({"icon", box, c, {}, 0, 0, std::wstring(path), {}});
    }
    void DoImage(const ImagePixels&, const RectF& r) override { calls.push_back({"image", r, {}, {}, 0, 0, {}, {}}); }
    void DoText(std::wstring_view text, const RectF& r, const TextStyle&, Rgba c, const TextOptions& o) override {
        calls.push_back({"text", r, c, {}, 0, 0, std::wstring(text), o});
    }
};

}  // namespace Vantorel::Ui::Test
