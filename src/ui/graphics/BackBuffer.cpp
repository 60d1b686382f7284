#include "ui/graphics/BackBuffer.h"

#include <algorithm>
#include <utility>

namespace Vantorel::Ui {

Core::UniqueBitmap MakeDib32(int w, int h, void** bits) {
    void* memory = nullptr;
    if (bits) *bits = nullptr;
    if (w <= 0 || h <= 0) return {};
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    Core::UniqueBitmap bitmap(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &memory, nullptr, 0));
    if (bitmap && bits) *bits = memory;
    return bitmap;
}

BackBuffer::BackBuffer(BackBuffer&& other) noexcept
    : dc_(std::move(other.dc_)),
      bitmap_(std::move(other.bitmap_)),
      original_(std::exchange(other.original_, nullptr)),
      pixels_(std::exchange(other.pixels_, nullptr)),
      size_(std::exchange(other.size_, SIZE{0, 0})) {}

BackBuffer& BackBuffer::operator=(BackBuffer&& other) noexcept {
    if (this != &other) {
        Release();
        dc_ = std::move(other.dc_);
        bitmap_ = std::move(other.bitmap_);
        original_ = std::exchange(other.original_, nullptr);
        pixels_ = std::exchange(other.pixels_, nullptr);
        size_ = std::exchange(other.size_, SIZE{0, 0});
    }
    return *this;
}

BackBuffer::~BackBuffer() { Release(); }

void BackBuffer::Release() noexcept {
    // A bitmap selected into a DC cannot be deleted: hand the DC its own back first.
    if (dc_ && original_) ::SelectObject(dc_.get(), original_);
    original_ = nullptr;
    bitmap_.reset();
    pixels_ = nullptr;
    size_ = {0, 0};
}

bool BackBuffer::Fit(int w, int h) {
    if (w <= 0 || h <= 0) return false;
    if (bitmap_ && size_.cx >= w && size_.cy >= h) return true;
    if (!dc_) dc_.reset(::CreateCompatibleDC(nullptr));
    if (!dc_) return false;
    const int width = std::max<int>(w, size_.cx), height = std::max<int>(h, size_.cy);
    void* bits = nullptr;
    Core::UniqueBitmap bitmap = MakeDib32(width, height, &bits);
    if (!bitmap) return false;
    Release();
    original_ = ::SelectObject(dc_.get(), bitmap.get());
    bitmap_ = std::move(bitmap);
    pixels_ = static_cast<std::uint32_t*>(bits);
    size_ = {width, height};
    return true;
}

void BackBuffer::CopyTo(HDC target, POINT at, const RECT& area) const noexcept {
    if (!bitmap_) return;
    ::BitBlt(target, at.x, at.y, area.right - area.left, area.bottom - area.top, dc_.get(), area.left, area.top, SRCCOPY);
}

}  // namespace Vantorel::Ui
