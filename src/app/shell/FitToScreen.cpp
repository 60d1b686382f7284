#include "app/shell/FitToScreen.h"

#include <algorithm>
#include <cmath>

namespace Vantorel {

std::optional<WindowFit> FitToScreen(const FitRequest& r) {
    if (!r.normalState || !(r.scale > 0)) return std::nullopt;
    const double maxW = r.work.width / r.scale - r.frameWidth;
    const double maxH = r.work.height / r.scale - r.frameHeight;
    if (maxW <= 0 || maxH <= 0) return std::nullopt;
    WindowFit fit;
    fit.minWidth = static_cast<float>(std::min<double>(r.minWidth, maxW));
    fit.minHeight = static_cast<float>(std::min<double>(r.minHeight, maxH));
    fit.width = static_cast<float>(std::min<double>(r.width, maxW));
    fit.height = static_cast<float>(std::min<double>(r.height, maxH));
    fit.outerWidth = static_cast<int>(std::ceil((static_cast<double>(fit.width) + r.frameWidth) * r.scale));
    fit.outerHeight = static_cast<int>(std::ceil((static_cast<double>(fit.height) + r.frameHeight) * r.scale));
    fit.x = r.work.x + std::max(0, (r.work.width - fit.outerWidth) / 2);
    fit.y = r.work.y + std::max(0, (r.work.height - fit.outerHeight) / 2);
    return fit;
}

}  // namespace Vantorel
