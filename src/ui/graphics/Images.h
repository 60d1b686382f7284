#pragma once
// Pictures for ImageNode: decoded into plain premultiplied pixels (any thread), drawn by the
// painter, which makes its GDI bitmap on the UI thread.

#include <windows.h>
// gdiplus.h needs the COM declarations that WIN32_LEAN_AND_MEAN leaves out.
#include <objidl.h>
#include <gdiplus.h>

#include <cstddef>
#include <memory>

#include "ui/graphics/ImagePixels.h"

namespace Vantorel::Ui::Images {

// Null when the bytes are not a picture GDI+ reads (PNG, ICO, BMP, ...).
[[nodiscard]] std::shared_ptr<ImagePixels> Decode(const void* bytes, size_t size);
[[nodiscard]] std::shared_ptr<ImagePixels> FromBitmap(Gdiplus::Bitmap& bitmap);

}  // namespace Vantorel::Ui::Images
