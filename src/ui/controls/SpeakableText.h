#pragma once
// What a screen reader should say for a text the program paints. The bullets that separate
// parts of a line on screen ("12 found • 3 selected") or open the lines of a list ("• Name")
// are read aloud as "bullet" by screen readers: a separating bullet becomes a pause (", "),
// one opening or ending a line is left out. Everything else stays as it is. Portable.

#include <string>
#include <string_view>

namespace Vantorel::Ui {

[[nodiscard]] std::wstring SpeakableText(std::wstring_view shown);

}  // namespace Vantorel::Ui
