#pragma once
// Pre-rendered decorations (rounded boxes, rings, ellipses, icons): drawn once with GDI+
// into a small premultiplied bitmap with transparency, then composited with AlphaBlend,
// over whatever lies below. Under Wine one GDI+ path fill costs about 0.1 ms; a blend of a
// small bitmap a few microseconds. Any thread (a chart may render its picture on a
// worker): one lock around the cache and its DC.

#include <windows.h>
// gdiplus.h needs the COM declarations that WIN32_LEAN_AND_MEAN leaves out.
#include <objidl.h>
#include <gdiplus.h>

#include <functional>
#include <span>
#include <string>

namespace Vantorel::Ui {

class Sprites {
public:
    using Draw = std::function<void(Gdiplus::Graphics&)>;
    // Composites the w × h picture known by `key` (which must name everything it depends on
    // but the size) at (x, y) of `dc`, drawing it first when it is not cached.
    static void Blit(HDC dc, int x, int y, int w, int h, const std::wstring& key, const Draw& draw);
    // One part of a picture: its pixels `from` composited at `to` of the dc, stretched where
    // the sizes differ (one line of a straight edge drawn along a long box).
    struct Part {
        RECT from, to;
    };
    // Composites parts of the w × h picture known by `key`, as Blit does the whole.
    static void BlitParts(HDC dc, int w, int h, const std::wstring& key, const Draw& draw, std::span<const Part> parts);
    static void Clear();
    [[nodiscard]] static size_t Count();
};

}  // namespace Vantorel::Ui
