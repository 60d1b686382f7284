#pragma once
// The one tweak a test runs, taken from the full list.

#include "tools/tweaks/SystemTweaks.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace Vantorel::Testing {

inline std::vector<Core::TweakItem> OnlyTweak(const std::wstring& id) {
    std::vector<Core::TweakItem> one;
    for (auto& item : Core::SystemTweaks::CreateAll())
        if (item.Id == id) one.push_back(std::move(item));
    if (one.size() != 1) throw std::runtime_error("no such tweak");
    return one;
}

}  // namespace Vantorel::Testing
