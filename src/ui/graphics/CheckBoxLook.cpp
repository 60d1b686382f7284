#include "ui/graphics/CheckBoxLook.h"

namespace Vantorel::Ui {

void CheckBoxLook::Paint(Painter& p, const RectF& box, CheckMark mark, bool hot, bool pressed) {
    if (mark != CheckMark::None) {
        const Rgba fill = pressed ? Colors::AccentPressed : hot ? Colors::AccentHover : Colors::Accent;
        p.Round(box, Radius, fill);
        if (mark == CheckMark::Tick) {
            p.Icon(TickPath, {box.x + 2, box.y + 2, box.w - 4, box.h - 4}, Colors::White);
        } else {
            p.Round({box.x + 4, box.y + box.h / 2 - 1, box.w - 8, 2}, 1, Colors::White);
        }
        return;
    }
    const Palette& pal = p.Colors();
    const Rgba fill = pressed ? pal.SurfaceSelected : hot ? pal.SurfaceHover : pal.Input;
    p.Round(box, Radius, fill, Blend(pal.Border, pal.Text, 0.35), 1);
}

}  // namespace Vantorel::Ui
