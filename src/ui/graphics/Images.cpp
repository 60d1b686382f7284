#include "ui/graphics/Images.h"

#include <shlwapi.h>

#include <cstring>

#include "core/base/Handles.h"

namespace Vantorel::Ui::Images {

std::shared_ptr<ImagePixels> FromBitmap(Gdiplus::Bitmap& bitmap) {
    const int w = static_cast<int>(bitmap.GetWidth()), h = static_cast<int>(bitmap.GetHeight());
    if (w <= 0 || h <= 0) return nullptr;
    Gdiplus::Rect all(0, 0, w, h);
    Gdiplus::BitmapData data{};
    if (bitmap.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppPARGB, &data) != Gdiplus::Ok) return nullptr;
    auto pixels = std::make_shared<ImagePixels>();
    pixels->width = w;
    pixels->height = h;
    pixels->bgra.resize(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        std::memcpy(&pixels->bgra[static_cast<size_t>(y) * w], static_cast<const BYTE*>(data.Scan0) + y * data.Stride,
                    static_cast<size_t>(w) * 4);
    bitmap.UnlockBits(&data);
    return pixels;
}

std::shared_ptr<ImagePixels> Decode(const void* bytes, size_t size) {
    if (!bytes || size == 0 || size > 0x7FFFFFFF) return nullptr;
    Core::ComPtr<IStream> stream;
    *stream.put() = ::SHCreateMemStream(static_cast<const BYTE*>(bytes), static_cast<UINT>(size));
    if (!stream) return nullptr;
    Gdiplus::Bitmap bitmap(stream.get());
    if (bitmap.GetLastStatus() != Gdiplus::Ok) return nullptr;
    return FromBitmap(bitmap);
}

}  // namespace Vantorel::Ui::Images
