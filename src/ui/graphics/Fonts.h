#pragma once
// GDI fonts by pixel size and weight, created once and kept for the life of the process
// (a handful: every size the pages use at one or two scales). Any thread: text is also
// measured on workers (chart labels laid out off the UI thread), and a font selected into
// two threads' DCs at once is fine for GDI.

#include <windows.h>

#include "ui/graphics/TextMeasure.h"

namespace Vantorel::Ui {

class Fonts {
public:
    // "Segoe UI" (semi-bold weights from "Segoe UI Semibold"), or "Consolas" for mono;
    // height -round(size × scale) pixels. Never null.
    [[nodiscard]] static HFONT Get(const TextStyle& style, float scale);
    // The font of native controls: 13 DIPs, normal weight.
    [[nodiscard]] static HFONT Control(float scale) { return Get(TextStyle{}, scale); }
    [[nodiscard]] static int PixelHeight(float size, float scale);
    // DrawTextW's flags for wrapped text, the same for measuring and painting: lines break at
    // word boundaries, and a word longer than the line (a product code, a command line, a
    // registry path) breaks where the line ends instead of running out of its box.
    static constexpr UINT WrapFormat = DT_WORDBREAK | DT_EDITCONTROL;
};

}  // namespace Vantorel::Ui
