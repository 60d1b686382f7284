#include "ui/graphics/Fonts.h"

#include <cmath>
#include <map>
#include <mutex>
#include <tuple>

#include "core/base/Handles.h"

namespace Vantorel::Ui {

int Fonts::PixelHeight(float size, float scale) { return std::max(1, static_cast<int>(std::lround(size * scale))); }

HFONT Fonts::Get(const TextStyle& style, float scale) {
    using FontKey = std::tuple<int, int, bool>;
    // Never destroyed: windows may still hold a font while statics go away at exit.
    static auto& cache = *new std::map<FontKey, Core::UniqueFont>;
    static std::mutex lock;
    const int px = PixelHeight(style.size, scale);
    std::lock_guard guard(lock);
    const FontKey key{px, style.weight, style.mono};
    if (auto it = cache.find(key); it != cache.end()) return it->second.get();

    LOGFONTW lf{};
    lf.lfHeight = -px;
    lf.lfWeight = style.weight;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfOutPrecision = OUT_TT_PRECIS;
    lf.lfQuality = CLEARTYPE_QUALITY;
    lf.lfPitchAndFamily = (style.mono ? FIXED_PITCH : VARIABLE_PITCH) | FF_DONTCARE;
    // GDI groups Segoe UI's semi-bold face under a family of its own name; asking "Segoe UI"
    // for weight 600 would give the bold face.
    const wchar_t* face = style.mono                                      ? L"Consolas"
                          : (style.weight >= 550 && style.weight < 700) ? L"Segoe UI Semibold"
                                                                          : L"Segoe UI";
    wcsncpy_s(lf.lfFaceName, face, _TRUNCATE);
    HFONT font = ::CreateFontIndirectW(&lf);
    if (!font) font = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    else cache.emplace(key, Core::UniqueFont(font));
    return font;
}

}  // namespace Vantorel::Ui
