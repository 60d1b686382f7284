#include "ui/graphics/Sprites.h"

#include <list>
#include <mutex>
#include <unordered_map>

#include "core/base/Handles.h"
#include "ui/graphics/BackBuffer.h"

namespace Vantorel::Ui {
namespace {

struct Sprite {
    Core::UniqueBitmap bitmap;
    std::list<std::wstring>::iterator age;
};

// A bounded cache: decorations vary with colours, scale and size, but a screen shows few.
constexpr size_t Capacity = 1024;

struct Cache {
    std::mutex lock;  // the entries and the DC the bitmaps are blended from
    std::unordered_map<std::wstring, Sprite> entries;
    std::list<std::wstring> ages;  // most recent first
    Core::UniqueDc dc{::CreateCompatibleDC(nullptr)};
};

Cache& TheCache() {
    static Cache& cache = *new Cache;
    return cache;
}

Core::UniqueBitmap Render(int w, int h, const Sprites::Draw& draw) {
    void* bits = nullptr;
    Core::UniqueBitmap bitmap = MakeDib32(w, h, &bits);
    if (!bitmap) return bitmap;
    // Drawn straight into the DIB's memory as premultiplied ARGB: transparent where nothing
    // is drawn, which AlphaBlend then honours.
    {
        Gdiplus::Bitmap target(w, h, w * 4, PixelFormat32bppPARGB, static_cast<BYTE*>(bits));
        Gdiplus::Graphics g(&target);
        g.Clear(Gdiplus::Color(0, 0, 0, 0));
        g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
        g.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
        draw(g);
        g.Flush(Gdiplus::FlushIntentionSync);
    }
    return bitmap;
}

}  // namespace

void Sprites::Blit(HDC dc, int x, int y, int w, int h, const std::wstring& key, const Draw& draw) {
    const Part whole{{0, 0, w, h}, {x, y, x + w, y + h}};
    BlitParts(dc, w, h, key, draw, {&whole, 1});
}

void Sprites::BlitParts(HDC dc, int w, int h, const std::wstring& key, const Draw& draw, std::span<const Part> parts) {
    if (w <= 0 || h <= 0) return;
    Cache& cache = TheCache();
    std::lock_guard guard(cache.lock);
    std::wstring full = std::to_wstring(w) + L"x" + std::to_wstring(h) + L"|" + key;
    auto it = cache.entries.find(full);
    if (it == cache.entries.end()) {
        Core::UniqueBitmap bitmap = Render(w, h, draw);
        if (!bitmap) return;
        if (cache.entries.size() >= Capacity) {
            cache.entries.erase(cache.ages.back());
            cache.ages.pop_back();
        }
        cache.ages.push_front(full);
        it = cache.entries.emplace(std::move(full), Sprite{std::move(bitmap), cache.ages.begin()}).first;
    } else if (it->second.age != cache.ages.begin()) {
        cache.ages.splice(cache.ages.begin(), cache.ages, it->second.age);
    }
    Core::SelectedObject selected(cache.dc.get(), it->second.bitmap.get());
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    for (const Part& part : parts) {
        const RECT& from = part.from;
        const RECT& to = part.to;
        if (to.right <= to.left || to.bottom <= to.top || from.right <= from.left || from.bottom <= from.top) continue;
        ::AlphaBlend(dc, to.left, to.top, to.right - to.left, to.bottom - to.top, cache.dc.get(), from.left, from.top,
                     from.right - from.left, from.bottom - from.top, blend);
    }
}

void Sprites::Clear() {
    Cache& cache = TheCache();
    std::lock_guard guard(cache.lock);
    cache.entries.clear();
    cache.ages.clear();
}

size_t Sprites::Count() {
    Cache& cache = TheCache();
    std::lock_guard guard(cache.lock);
    return cache.entries.size();
}

}  // namespace Vantorel::Ui
