#pragma once
// What a node paints with, in DIPs of its surface's content. Colours are straight alpha;
// the painter multiplies them by the current group opacity (disabled 0.5, weak rows 0.8)
// and composites text onto an opaque backdrop, since GDI text takes no alpha.
// The GDI/GDI+ painter lives in GdiPainter.h; tests record the calls.

#include <string_view>

#include "ui/graphics/Color.h"
#include "ui/graphics/Geometry.h"
#include "ui/graphics/ImagePixels.h"
#include "ui/graphics/Palette.h"
#include "ui/graphics/TextMeasure.h"

namespace Vantorel::Ui {

enum class TextAlign : unsigned char { Left, Center, Right };

struct TextOptions {
    bool wrap = false;      // word breaks; otherwise one line ending in an ellipsis where it no longer fits
    TextAlign align = TextAlign::Left;
    bool vcenter = true;    // single lines only
};

class Painter {
public:
    Painter(const Palette& palette, float scale) : palette_(&palette), scale_(scale) {}
    virtual ~Painter() = default;
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    [[nodiscard]] const Palette& Colors() const { return *palette_; }
    [[nodiscard]] float Scale() const { return scale_; }
    [[nodiscard]] Rgba Resolve(const Ink& ink) const { return palette_->Resolve(ink); }

    // Multiplied into every alpha painted; the tree walk sets it per node.
    float opacity = 1;
    // The part of the content to repaint; nodes outside it are skipped.
    RectF clip{0, 0, Infinity, Infinity};

    void Fill(const RectF& r, Rgba colour) {
        if (Visible(colour)) DoFill(r, Faded(colour));
    }
    // A rounded box; the border is a ring of `borderWidth` inside the box.
    void Round(const RectF& r, float radius, Rgba fill, Rgba border = {}, float borderWidth = 0) {
        if (Visible(fill) || (borderWidth > 0 && Visible(border))) DoRound(r, radius, Faded(fill), Faded(border), borderWidth);
    }
    void Ellipse(const RectF& r, Rgba fill, Rgba border = {}, float borderWidth = 0) {
        if (Visible(fill) || (borderWidth > 0 && Visible(border))) DoEllipse(r, Faded(fill), Faded(border), borderWidth);
    }
    // A 24×24 path icon scaled into the box.
    void Icon(std::wstring_view path, const RectF& box, Rgba colour) {
        if (!path.empty() && Visible(colour)) DoIcon(path, box, Faded(colour));
    }
    void Image(const ImagePixels& image, const RectF& r) {
        if (image.width > 0 && image.height > 0 && opacity > 0) DoImage(image, r);
    }
    // `backdrop` is the opaque colour behind the text.
    void Text(std::wstring_view text, const RectF& r, const TextStyle& style, Rgba colour, Rgba backdrop,
              const TextOptions& options = {}) {
        if (!text.empty()) DoText(text, r, style, Over(Faded(colour), WithAlpha(backdrop, 255)), options);
    }

protected:
    virtual void DoFill(const RectF&, Rgba) = 0;
    virtual void DoRound(const RectF&, float radius, Rgba fill, Rgba border, float borderWidth) = 0;
    virtual void DoEllipse(const RectF&, Rgba fill, Rgba border, float borderWidth) = 0;
    virtual void DoIcon(std::wstring_view path, const RectF& box, Rgba colour) = 0;
    virtual void DoImage(const ImagePixels&, const RectF&) = 0;
    virtual void DoText(std::wstring_view, const RectF&, const TextStyle&, Rgba opaque, const TextOptions&) = 0;

private:
    [[nodiscard]] bool Visible(Rgba c) const { return c.a > 0 && opacity > 0; }
    [[nodiscard]] Rgba Faded(Rgba c) const {
        return opacity >= 1 ? c : WithAlpha(c, static_cast<uint8_t>(c.a * opacity + 0.5f));
    }
    const Palette* palette_;
    float scale_;
};

}  // namespace Vantorel::Ui
