#include "app/L.h"

#include <iterator>
#include <unordered_map>

namespace Vantorel {
namespace {

struct Entry {
    std::wstring_view english;
    std::wstring_view vietnamese;
};

constexpr Entry kTable[] = {
#include "app/LTable.inc"
};

using Index = std::unordered_map<std::wstring_view, std::wstring_view>;

// Built once on first use and never changed afterwards, so any thread may read it without a lock.
const Index& TheIndex() {
    static const Index index = [] {
        Index built;
        built.reserve(std::size(kTable));
        for (const Entry& e : kTable) built.insert_or_assign(e.english, e.vietnamese);
        return built;
    }();
    return index;
}

}  // namespace

std::wstring L::T(std::wstring_view english) {
    if (english.empty() || !Vi.load(std::memory_order_relaxed)) return std::wstring(english);
    const Index& index = TheIndex();
    const auto found = index.find(english);
    return std::wstring(found == index.end() ? english : found->second);
}

std::wstring L::T(const wchar_t* english) {
    return english ? T(std::wstring_view(english)) : std::wstring();
}

}  // namespace Vantorel
