#include <windows.h>

#include <cmath>
#include <string>

#include "core/base/Handles.h"
#include "ui/graphics/Fonts.h"
#include "ui/graphics/TextMeasure.h"

namespace Vantorel::Ui {

SizeF GdiTextMeasurer::Measure(std::wstring_view text, const TextStyle& style, float maxWidth, bool wrap) {
    // One memory DC per thread for every measurement (layout runs on the UI thread).
    static thread_local Core::UniqueDc dc(::CreateCompatibleDC(nullptr));
    Core::SelectedObject font(dc.get(), Fonts::Get(style, scale_));
    const bool empty = text.empty();
    const std::wstring_view measured = empty ? std::wstring_view(L" ") : text;
    RECT rc{0, 0, 0, 0};
    UINT flags = DT_CALCRECT | DT_NOPREFIX;
    if (wrap) {
        flags |= Fonts::WrapFormat;
        rc.right = IsFinite(maxWidth) ? std::max(1, static_cast<int>(std::floor(maxWidth * scale_))) : 1 << 24;
    } else {
        flags |= DT_SINGLELINE;
    }
    ::DrawTextW(dc.get(), measured.data(), static_cast<int>(measured.size()), &rc, flags);
    // One pixel of slack: the rectangle is placed at fractional DIPs and rounded, and must
    // never come out a pixel narrower than the text (which would break or cut it).
    const float w = empty ? 0.0f : static_cast<float>(rc.right - rc.left + 1) / scale_;
    return {w, static_cast<float>(rc.bottom - rc.top) / scale_};
}

}  // namespace Vantorel::Ui
