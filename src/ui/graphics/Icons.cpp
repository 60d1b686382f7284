// The icon cache: pages write their path texts at every place of use, so the same text is
// asked for again and again (list rows, repaints) and is parsed once.
#include "ui/graphics/Icons.h"

#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>

namespace Vantorel::Ui {

namespace {

// Ordinal, and lets a string_view find a stored wstring without a copy.
struct PathHash {
    using is_transparent = void;
    size_t operator()(std::wstring_view text) const noexcept { return std::hash<std::wstring_view>{}(text); }
};

struct Cache {
    std::mutex mutex;
    std::unordered_map<std::wstring, std::shared_ptr<const IconGeometry>, PathHash, std::equal_to<>> entries;
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

}  // namespace

IconGeometry Icons::Fallback() {
    IconGeometry square;
    square.figures.push_back({{0, 0}, {{false, {}, {}, {1, 0}}, {false, {}, {}, {1, 1}}, {false, {}, {}, {0, 1}}}, true});
    return square;
}

std::shared_ptr<const IconGeometry> Icons::Get(std::wstring_view path) {
    Cache& cache = TheCache();
    {
        std::lock_guard lock(cache.mutex);
        if (auto it = cache.entries.find(path); it != cache.entries.end()) return it->second;
    }
    // Parsed outside the lock; when two threads race on one text, the first stored wins so
    // every caller still gets the same object.
    auto parsed = SvgPath::Parse(path);
    auto geometry = std::make_shared<const IconGeometry>(parsed ? std::move(*parsed) : Fallback());
    std::lock_guard lock(cache.mutex);
    return cache.entries.try_emplace(std::wstring(path), std::move(geometry)).first->second;
}

}  // namespace Vantorel::Ui
