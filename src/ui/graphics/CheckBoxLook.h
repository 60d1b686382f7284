#pragma once
// The box of a check box, shared by the check box control and the list rows that carry a
// tick of their own (a list paints its rows; a BUTTON per row would cost a window each).

#include "ui/graphics/Painter.h"

namespace Vantorel::Ui {

enum class CheckMark : unsigned char { None, Tick, Dash };

struct CheckBoxLook {
    static constexpr float Size = 18, Radius = 4;
    // The tick, as a 24×24 path.
    static constexpr const wchar_t* TickPath = L"M9,16.17L4.83,12L3.41,13.41L9,19L21,7L19.59,5.59L9,16.17Z";

    // Paints the box (Size × Size at `box`'s corner) with its mark: accent filled with a white
    // tick or dash when marked, an input-coloured box with a border otherwise.
    static void Paint(Painter& p, const RectF& box, CheckMark mark, bool hot = false, bool pressed = false);
};

}  // namespace Vantorel::Ui
