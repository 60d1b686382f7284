#include "ui/Screenshot.h"

// gdiplus.h needs the COM declarations that WIN32_LEAN_AND_MEAN leaves out.
#include <objidl.h>
#include <gdiplus.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdlib>

#include "core/base/Handles.h"
#include "support/Fixtures.h"

namespace Vantorel::Fixture {

ScreenPixels::ScreenPixels(RECT screen) {
    Core::WindowDc desktop(nullptr);
    Capture(desktop.get(), screen);
}

ScreenPixels::ScreenPixels(HWND window) {
    ::UpdateWindow(window);
    RECT client{};
    ::GetClientRect(window, &client);
    Core::WindowDc dc(window);
    Capture(dc.get(), client);
}

void ScreenPixels::Capture(HDC source, RECT area) {
    width_ = std::max<LONG>(0, area.right - area.left);
    height_ = std::max<LONG>(0, area.bottom - area.top);
    if (width_ == 0 || height_ == 0) return;
    Core::UniqueDc memory(::CreateCompatibleDC(source));
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width_, -height_, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    Core::UniqueBitmap bitmap(::CreateDIBSection(source, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap) return;
    {
        Core::SelectedObject selected(memory.get(), bitmap.get());
        ::BitBlt(memory.get(), 0, 0, width_, height_, source, area.left, area.top, SRCCOPY | CAPTUREBLT);
        ::GdiFlush();
    }
    const auto* p = static_cast<const uint32_t*>(bits);
    pixels_.assign(p, p + static_cast<size_t>(width_) * height_);
    for (auto& px : pixels_) px &= 0x00FFFFFFu;
}

Ui::Rgba ScreenPixels::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || pixels_.empty()) return {};
    const uint32_t v = pixels_[static_cast<size_t>(y) * width_ + x];
    return {static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v), 255};
}

std::pair<int, int> ScreenPixels::CountNear(RECT area, Ui::Rgba colour, int tolerance) const {
    int matching = 0, total = 0;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            const Ui::Rgba c = At(x, y);
            ++total;
            if (std::abs(c.r - colour.r) <= tolerance && std::abs(c.g - colour.g) <= tolerance &&
                std::abs(c.b - colour.b) <= tolerance)
                ++matching;
        }
    }
    return {matching, total};
}

bool ScreenPixels::SavePng(const std::wstring& file) const {
    if (pixels_.empty()) return false;
    UINT count = 0, size = 0;
    Gdiplus::GetImageEncodersSize(&count, &size);
    if (size == 0) return false;
    std::vector<BYTE> buffer(size);
    auto* encoders = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
    Gdiplus::GetImageEncoders(count, size, encoders);
    const CLSID* png = nullptr;
    for (UINT i = 0; i < count; ++i) {
        if (std::wstring_view(encoders[i].MimeType) == L"image/png") png = &encoders[i].Clsid;
    }
    if (!png) return false;
    const size_t slash = file.find_last_of(L'\\');
    if (slash != std::wstring::npos) ::SHCreateDirectoryExW(nullptr, file.substr(0, slash).c_str(), nullptr);
    std::vector<uint32_t> opaque(pixels_);
    for (auto& px : opaque) px |= 0xFF000000u;
    Gdiplus::Bitmap bitmap(width_, height_, width_ * 4, PixelFormat32bppARGB, reinterpret_cast<BYTE*>(opaque.data()));
    return bitmap.Save(file.c_str(), png, nullptr) == Gdiplus::Ok;
}

std::wstring ArtifactsFolder() {
    std::wstring bin = TestBinFolder();  // T:\bin
    while (!bin.empty() && (bin.back() == L'\\' || bin.back() == L'/')) bin.pop_back();
    const size_t slash = bin.find_last_of(L'\\');
    std::wstring folder = (slash == std::wstring::npos ? bin : bin.substr(0, slash)) + L"\\artifacts\\ui";
    ::SHCreateDirectoryExW(nullptr, folder.c_str(), nullptr);
    return folder;
}

}  // namespace Vantorel::Fixture
