#pragma once
// Text sizes without fonts: every character is half the font size wide, a line is 1.25 ×
// the size high, and wrapping breaks at spaces like DrawTextW's word break.

#include <algorithm>
#include <string_view>

#include "ui/graphics/TextMeasure.h"

namespace Vantorel::Ui::Test {

class FakeTextMeasurer final : public ITextMeasurer {
public:
    int calls = 0;

    static float CharWidth(const TextStyle& s) { return s.size * 0.5f; }
    static float LineHeight(const TextStyle& s) { return s.size * 1.25f; }

    SizeF Measure(std::wstring_view text, const TextStyle& style, float maxWidth, bool wrap) override {
        ++calls;
        const float cw = CharWidth(style), lh = LineHeight(style);
        if (!wrap) return {static_cast<float>(text.size()) * cw, lh};
        float widest = 0, line = 0;
        int lines = 1;
        size_t pos = 0;
        while (pos <= text.size()) {
            size_t end = text.find(L' ', pos);
            if (end == std::wstring_view::npos) end = text.size();
            const float word = static_cast<float>(end - pos) * cw;
            if (line > 0 && line + cw + word > maxWidth) {
                widest = std::max(widest, line);
                ++lines;
                line = word;
            } else {
                line = line > 0 ? line + cw + word : word;
            }
            pos = end + 1;
        }
        widest = std::max(widest, line);
        return {widest, lh * static_cast<float>(lines)};
    }
};

}  // namespace Vantorel::Ui::Test
