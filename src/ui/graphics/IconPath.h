#pragma once
// Parsed icon figures → a GDI+ path scaled from the 24×24 icon box into a rectangle.

#include <windows.h>
// GDI+ needs the COM types that WIN32_LEAN_AND_MEAN leaves out.
#include <objidl.h>
#include <gdiplus.h>

#include <memory>

#include "ui/graphics/SvgPath.h"

namespace Vantorel::Ui {

// The geometry mapped uniformly from 24×24 into `box` (box.Width/24 horizontally,
// box.Height/24 vertically), with the geometry's fill rule. Never null.
[[nodiscard]] std::unique_ptr<Gdiplus::GraphicsPath> BuildIconPath(const IconGeometry& geometry,
                                                                   const Gdiplus::RectF& box);

}  // namespace Vantorel::Ui
