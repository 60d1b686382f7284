#pragma once
// Parsed icon geometries, cached by their path text for the life of the process. Any thread
// may ask; the cache is locked. Pure: no Windows types.

#include <memory>
#include <string_view>

#include "ui/graphics/SvgPath.h"

namespace Vantorel::Ui {

class Icons {
public:
    // The parsed geometry of `path` (24×24 path data); a malformed path gives a 1×1 square at
    // the origin. Either result is cached, so the same text returns the same object and a bad
    // path is parsed only once. Never null.
    [[nodiscard]] static std::shared_ptr<const IconGeometry> Get(std::wstring_view path);

    // The 1×1 square at the origin that stands for a malformed path.
    [[nodiscard]] static IconGeometry Fallback();
};

}  // namespace Vantorel::Ui
