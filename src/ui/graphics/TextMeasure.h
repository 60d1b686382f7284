#pragma once
// Text size for layout. Layout asks the same GDI calls that later draw the text
// (DT_CALCRECT at the device size), so measuring and drawing agree at every scale; the
// interface lets layout tests run without Windows.

#include <string_view>

#include "ui/graphics/Geometry.h"

namespace Vantorel::Ui {

struct TextStyle {
    float size = 13;   // DIPs
    int weight = 400;  // 400 normal, 600 semi-bold
    bool mono = false;  // log and report boxes
    constexpr bool operator==(const TextStyle&) const = default;
};

class ITextMeasurer {
public:
    virtual ~ITextMeasurer() = default;
    // The size of the text in DIPs. wrap: broken at word boundaries to at most maxWidth (a
    // word wider than that breaks inside); otherwise one line of its natural width. Empty text
    // still has the height of one line.
    [[nodiscard]] virtual SizeF Measure(std::wstring_view text, const TextStyle& style, float maxWidth, bool wrap) = 0;
};

// Measures with GDI at a device scale (pixels per DIP); rounds up to whole pixels.
class GdiTextMeasurer final : public ITextMeasurer {
public:
    explicit GdiTextMeasurer(float scale) : scale_(scale) {}
    [[nodiscard]] SizeF Measure(std::wstring_view text, const TextStyle& style, float maxWidth, bool wrap) override;
    [[nodiscard]] float Scale() const { return scale_; }

private:
    float scale_;
};

}  // namespace Vantorel::Ui
