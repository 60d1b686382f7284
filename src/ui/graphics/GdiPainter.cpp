#include "ui/graphics/GdiPainter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/base/Handles.h"
#include "ui/graphics/AppTheme.h"
#include "ui/graphics/BackBuffer.h"
#include "ui/graphics/Fonts.h"
#include "ui/graphics/IconPath.h"
#include "ui/graphics/Icons.h"
#include "ui/graphics/Sprites.h"

namespace Vantorel::Ui {

// ---- shapes ----

namespace Shapes {

void RoundPath(Gdiplus::GraphicsPath& path, float x, float y, float w, float h, float radius) {
    radius = std::min(radius, std::min(w, h) / 2);
    if (radius < 0.5f) {
        path.AddRectangle(Gdiplus::RectF(x, y, w, h));
        return;
    }
    const float d = radius * 2;
    path.AddArc(x, y, d, d, 180, 90);
    path.AddArc(x + w - d, y, d, d, 270, 90);
    path.AddArc(x + w - d, y + h - d, d, d, 0, 90);
    path.AddArc(x, y + h - d, d, d, 90, 90);
    path.CloseFigure();
}

void FillRound(Gdiplus::Graphics& g, float x, float y, float w, float h, float radius, Rgba fill, Rgba border, float ring) {
    if (w <= 0 || h <= 0) return;
    const bool hasRing = ring > 0 && border.a > 0 && w > 2 * ring && h > 2 * ring;
    const float inset = hasRing ? ring : 0;
    if (fill.a > 0) {
        Gdiplus::GraphicsPath inner;
        RoundPath(inner, x + inset, y + inset, w - 2 * inset, h - 2 * inset, std::max(0.0f, radius - inset));
        Gdiplus::SolidBrush brush(ToGdiplus(fill));
        g.FillPath(&brush, &inner);
    }
    if (hasRing) {
        Gdiplus::GraphicsPath band(Gdiplus::FillModeAlternate);
        RoundPath(band, x, y, w, h, radius);
        RoundPath(band, x + ring, y + ring, w - 2 * ring, h - 2 * ring, std::max(0.0f, radius - ring));
        Gdiplus::SolidBrush brush(ToGdiplus(border));
        g.FillPath(&brush, &band);
    }
}

void FillEllipse(Gdiplus::Graphics& g, float x, float y, float w, float h, Rgba fill, Rgba border, float ring) {
    if (w <= 0 || h <= 0) return;
    const bool hasRing = ring > 0 && border.a > 0 && w > 2 * ring && h > 2 * ring;
    const float inset = hasRing ? ring : 0;
    if (fill.a > 0) {
        Gdiplus::SolidBrush brush(ToGdiplus(fill));
        g.FillEllipse(&brush, x + inset, y + inset, w - 2 * inset, h - 2 * inset);
    }
    if (hasRing) {
        Gdiplus::GraphicsPath band(Gdiplus::FillModeAlternate);
        band.AddEllipse(x, y, w, h);
        band.AddEllipse(x + ring, y + ring, w - 2 * ring, h - 2 * ring);
        Gdiplus::SolidBrush brush(ToGdiplus(border));
        g.FillPath(&brush, &band);
    }
}

void FillIcon(Gdiplus::Graphics& g, std::wstring_view path, float x, float y, float w, float h, Rgba colour) {
    const auto geometry = Icons::Get(path);
    const auto figures = BuildIconPath(*geometry, Gdiplus::RectF(x, y, w, h));
    Gdiplus::SolidBrush brush(ToGdiplus(colour));
    g.FillPath(&brush, figures.get());
}

}  // namespace Shapes

// ---- painter ----

namespace {

std::wstring ColourKey(Rgba c) {
    wchar_t text[16];
    swprintf(text, std::size(text), L"%02x%02x%02x%02x", c.r, c.g, c.b, c.a);
    return text;
}

// Small shapes only: the cache holds few, and large boxes are cheap per pixel anyway.
constexpr int SpriteMaxSide = 160;

// Along one side of a box drawn from a sprite of its corners: the parts of the box and where
// in the sprite each comes from. A side longer than two corners is the near corner, the
// sprite's last line before the middle stretched along the rest, and the far corner; a
// shorter side is the sprite's whole side.
struct BoxSlice {
    int from, to, toLength;  // in the sprite (one line when stretched), in the box
    bool stretched;
};
struct BoxSlices {
    int spriteLength;
    std::vector<BoxSlice> slices;
};
BoxSlices Slices(int length, int corner) {
    if (length <= 2 * corner) return {length, {{0, 0, length, false}}};
    return {2 * corner, {{0, 0, corner, false}, {corner - 1, corner, length - 2 * corner, true}, {corner, length - corner, corner, false}}};
}

}  // namespace

GdiPainter::GdiPainter(HDC dc, const Palette& palette, float scale, POINT originPx)
    : Painter(palette, scale), dc_(dc), origin_(originPx) {}

GdiPainter::~GdiPainter() { SyncGdi(); }

RECT GdiPainter::ToPixelsOutward(const RectF& r) const {
    const float s = Scale();
    return {origin_.x + static_cast<LONG>(std::floor(r.x * s)), origin_.y + static_cast<LONG>(std::floor(r.y * s)),
            origin_.x + static_cast<LONG>(std::ceil(r.Right() * s)), origin_.y + static_cast<LONG>(std::ceil(r.Bottom() * s))};
}

RECT GdiPainter::ToPixels(const RectF& r) const {
    const float s = Scale();
    return {origin_.x + static_cast<LONG>(std::lround(r.x * s)), origin_.y + static_cast<LONG>(std::lround(r.y * s)),
            origin_.x + static_cast<LONG>(std::lround(r.Right() * s)),
            origin_.y + static_cast<LONG>(std::lround(r.Bottom() * s))};
}

Gdiplus::Graphics& GdiPainter::Plus() {
    if (!plus_) {
        plus_ = std::make_unique<Gdiplus::Graphics>(dc_);
        plus_->SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
        plus_->SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
        plus_->SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
    }
    plusDirty_ = true;
    return *plus_;
}

void GdiPainter::SyncGdi() {
    if (plus_ && plusDirty_) {
        plus_->Flush(Gdiplus::FlushIntentionSync);
        plusDirty_ = false;
    }
}

bool GdiPainter::UseSprite(const RECT& px) const {
    return px.right - px.left <= SpriteMaxSide && px.bottom - px.top <= SpriteMaxSide;
}

void GdiPainter::DoFill(const RectF& r, Rgba colour) { FillPixels(ToPixels(r), colour); }

void GdiPainter::FillPixels(const RECT& px, Rgba colour) {
    if (px.right <= px.left || px.bottom <= px.top) return;
    if (colour.a == 255) {
        SyncGdi();
        ::SetDCBrushColor(dc_, ToColorRef(colour));
        ::FillRect(dc_, &px, static_cast<HBRUSH>(::GetStockObject(DC_BRUSH)));
        return;
    }
    Gdiplus::SolidBrush brush(ToGdiplus(colour));
    Plus().FillRectangle(&brush, static_cast<INT>(px.left), static_cast<INT>(px.top), static_cast<INT>(px.right - px.left),
                         static_cast<INT>(px.bottom - px.top));
}

void GdiPainter::DoRound(const RectF& r, float radius, Rgba fill, Rgba border, float borderWidth) {
    const RECT px = ToPixels(r);
    const int w = px.right - px.left, h = px.bottom - px.top;
    if (w <= 0 || h <= 0) return;
    const float s = Scale();
    const float rad = radius * s;
    const float ring = (borderWidth > 0 && border.a > 0) ? std::max(1.0f, std::round(borderWidth * s)) : 0.0f;
    // Square opaque boxes: plain GDI, about a hundred times faster than GDI+ under Wine.
    if (rad < 0.5f && fill.a == 255 && (ring == 0 || border.a == 255)) {
        SyncGdi();
        HBRUSH dcBrush = static_cast<HBRUSH>(::GetStockObject(DC_BRUSH));
        RECT inner = px;
        if (ring > 0) {
            ::SetDCBrushColor(dc_, ToColorRef(border));
            ::FillRect(dc_, &px, dcBrush);
            ::InflateRect(&inner, -static_cast<int>(ring), -static_cast<int>(ring));
        }
        ::SetDCBrushColor(dc_, ToColorRef(fill));
        ::FillRect(dc_, &inner, dcBrush);
        return;
    }
    const std::wstring key = L"round|" + std::to_wstring(std::lround(rad * 4)) + L"|" + ColourKey(fill) + L"|" +
                             ColourKey(border) + L"|" + std::to_wstring(static_cast<int>(ring));
    const auto draw = [&](int spriteW, int spriteH) {
        return [=](Gdiplus::Graphics& g) {
            Shapes::FillRound(g, 0, 0, static_cast<float>(spriteW), static_cast<float>(spriteH), rad, fill, border, ring);
        };
    };
    if (UseSprite(px)) {
        SyncGdi();
        Sprites::Blit(dc_, px.left, px.top, w, h, key, draw(w, h));
        return;
    }
    // A larger box (a card, a long progress track) is put together from a sprite of the same
    // corners: each corner as it is, one line of each straight edge stretched along the edge,
    // the inside a plain fill; only what lies in the clip is drawn. GDI+ under Wine rasterizes
    // a whole path whatever the clip, and a page's cards cost tens of milliseconds that way.
    const int corner = static_cast<int>(std::ceil(std::max(rad, ring))) + 2;
    if (2 * corner > SpriteMaxSide) {
        Shapes::FillRound(Plus(), static_cast<float>(px.left), static_cast<float>(px.top), static_cast<float>(w),
                          static_cast<float>(h), rad, fill, border, ring);
        return;
    }
    const RectF shown = Intersection(r, clip);
    if (shown.w <= 0 || shown.h <= 0) return;
    const RECT visible = ToPixelsOutward(shown);
    const BoxSlices across = Slices(w, corner), down = Slices(h, corner);
    std::vector<Sprites::Part> parts;
    for (const BoxSlice& x : across.slices) {
        for (const BoxSlice& y : down.slices) {
            RECT to{px.left + x.to, px.top + y.to, px.left + x.to + x.toLength, px.top + y.to + y.toLength};
            RECT cut{};
            if (!::IntersectRect(&cut, &to, &visible)) continue;
            if (x.stretched && y.stretched) {
                // Inside the ring: the fill alone.
                if (fill.a > 0) FillPixels(cut, fill);
                continue;
            }
            const auto from = [](const BoxSlice& slice, LONG start, LONG cutStart, LONG cutEnd) {
                if (slice.stretched) return std::pair<LONG, LONG>{slice.from, slice.from + 1};
                const LONG first = slice.from + (cutStart - start);
                return std::pair<LONG, LONG>{first, first + (cutEnd - cutStart)};
            };
            const auto [fromLeft, fromRight] = from(x, to.left, cut.left, cut.right);
            const auto [fromTop, fromBottom] = from(y, to.top, cut.top, cut.bottom);
            parts.push_back({{fromLeft, fromTop, fromRight, fromBottom}, cut});
        }
    }
    if (parts.empty()) return;
    SyncGdi();
    Sprites::BlitParts(dc_, across.spriteLength, down.spriteLength, key, draw(across.spriteLength, down.spriteLength), parts);
}

void GdiPainter::DoEllipse(const RectF& r, Rgba fill, Rgba border, float borderWidth) {
    const RECT px = ToPixels(r);
    const int w = px.right - px.left, h = px.bottom - px.top;
    if (w <= 0 || h <= 0) return;
    const float ring = (borderWidth > 0 && border.a > 0) ? std::max(1.0f, std::round(borderWidth * Scale())) : 0.0f;
    if (UseSprite(px)) {
        SyncGdi();
        const std::wstring key = L"ellipse|" + ColourKey(fill) + L"|" + ColourKey(border) + L"|" +
                                 std::to_wstring(static_cast<int>(ring));
        Sprites::Blit(dc_, px.left, px.top, w, h, key, [&](Gdiplus::Graphics& g) {
            Shapes::FillEllipse(g, 0, 0, static_cast<float>(w), static_cast<float>(h), fill, border, ring);
        });
        return;
    }
    Shapes::FillEllipse(Plus(), static_cast<float>(px.left), static_cast<float>(px.top), static_cast<float>(w),
                        static_cast<float>(h), fill, border, ring);
}

void GdiPainter::DoIcon(std::wstring_view path, const RectF& box, Rgba colour) {
    const RECT px = ToPixels(box);
    const int w = px.right - px.left, h = px.bottom - px.top;
    if (w <= 0 || h <= 0) return;
    if (UseSprite(px)) {
        SyncGdi();
        const std::wstring key = L"icon|" + ColourKey(colour) + L"|" + std::wstring(path);
        Sprites::Blit(dc_, px.left, px.top, w, h, key, [&](Gdiplus::Graphics& g) {
            Shapes::FillIcon(g, path, 0, 0, static_cast<float>(w), static_cast<float>(h), colour);
        });
        return;
    }
    Shapes::FillIcon(Plus(), path, static_cast<float>(px.left), static_cast<float>(px.top), static_cast<float>(w),
                     static_cast<float>(h), colour);
}

namespace {

// The image at one drawn size as a premultiplied DIB, kept in the image's draw cache.
struct ScaledImage {
    int w = 0, h = 0;
    Core::UniqueBitmap bitmap;
};

Core::UniqueBitmap MakeDib(int w, int h, const uint32_t* pixels) {
    void* bits = nullptr;
    Core::UniqueBitmap bitmap = MakeDib32(w, h, &bits);
    if (bitmap && pixels) std::memcpy(bits, pixels, static_cast<size_t>(w) * h * 4);
    return bitmap;
}

std::shared_ptr<ScaledImage> ScaleImage(const ImagePixels& image, int w, int h) {
    auto scaled = std::make_shared<ScaledImage>();
    scaled->w = w;
    scaled->h = h;
    if (w == image.width && h == image.height) {
        scaled->bitmap = MakeDib(w, h, image.bgra.data());
        return scaled;
    }
    Gdiplus::Bitmap source(image.width, image.height, image.width * 4, PixelFormat32bppPARGB,
                           reinterpret_cast<BYTE*>(const_cast<uint32_t*>(image.bgra.data())));
    Gdiplus::Bitmap target(w, h, PixelFormat32bppPARGB);
    {
        Gdiplus::Graphics g(&target);
        g.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
        g.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
        g.DrawImage(&source, Gdiplus::Rect(0, 0, w, h), 0, 0, image.width, image.height, Gdiplus::UnitPixel);
    }
    Gdiplus::BitmapData data{};
    Gdiplus::Rect all(0, 0, w, h);
    if (target.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppPARGB, &data) == Gdiplus::Ok) {
        std::vector<uint32_t> rows(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y)
            std::memcpy(&rows[static_cast<size_t>(y) * w], static_cast<BYTE*>(data.Scan0) + y * data.Stride, w * 4);
        target.UnlockBits(&data);
        scaled->bitmap = MakeDib(w, h, rows.data());
    }
    return scaled;
}

}  // namespace

void GdiPainter::DoImage(const ImagePixels& image, const RectF& r) {
    if (image.bgra.size() < static_cast<size_t>(image.width) * image.height) return;
    const RECT px = ToPixels(r);
    const int w = px.right - px.left, h = px.bottom - px.top;
    if (w <= 0 || h <= 0) return;
    auto cached = std::static_pointer_cast<ScaledImage>(image.drawCache);
    if (!cached || cached->w != w || cached->h != h) {
        cached = ScaleImage(image, w, h);
        image.drawCache = cached;
    }
    if (!cached->bitmap) return;
    SyncGdi();
    Core::UniqueDc memory(::CreateCompatibleDC(dc_));
    Core::SelectedObject selected(memory.get(), cached->bitmap.get());
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, static_cast<BYTE>(std::lround(255 * std::clamp(opacity, 0.0f, 1.0f))),
                              AC_SRC_ALPHA};
    ::AlphaBlend(dc_, px.left, px.top, w, h, memory.get(), 0, 0, w, h, blend);
}

void GdiPainter::DoText(std::wstring_view text, const RectF& r, const TextStyle& style, Rgba colour,
                        const TextOptions& options) {
    RECT px = ToPixels(r);
    if (px.right <= px.left) return;
    SyncGdi();
    Core::SelectedObject font(dc_, Fonts::Get(style, Scale()));
    ::SetTextColor(dc_, ToColorRef(colour));
    ::SetBkMode(dc_, TRANSPARENT);
    UINT flags = DT_NOPREFIX;
    if (options.wrap) flags |= Fonts::WrapFormat;
    else flags |= DT_SINGLELINE | DT_END_ELLIPSIS | (options.vcenter ? DT_VCENTER : 0u);
    if (options.align == TextAlign::Center) flags |= DT_CENTER;
    else if (options.align == TextAlign::Right) flags |= DT_RIGHT;
    ::DrawTextW(dc_, text.data(), static_cast<int>(text.size()), &px, flags);
}

}  // namespace Vantorel::Ui
