#pragma once
// What the About page says: the key features (each under the icon of the page that does
// it), the build line and the contact addresses. No Windows here.

#include <array>
#include <string>
#include <string_view>

namespace Vantorel::Ui::AboutModel {

struct Feature {
    std::wstring_view icon;   // 24x24 path
    std::wstring_view title;  // text table key
    std::wstring_view text;   // text table key
};
[[nodiscard]] const std::array<Feature, 8>& Features();

// "<build> • x64 • Windows 10 / 11 • <portable>", portable already translated.
[[nodiscard]] std::wstring BuildLine(std::wstring_view portable);
// The address the shell opens for "Send email".
[[nodiscard]] std::wstring MailLink();

}  // namespace Vantorel::Ui::AboutModel
