// Recognising a family's programs (built on every platform).
#include "core/uninstall/BundleSignature.h"

namespace Vantorel::Core {

BundleSignature::BundleSignature(std::wstring id, std::wstring name, BundleCategory category,
                                 std::wstring_view namePattern, std::wstring_view publisherPattern)
    : Id(std::move(id)), Name(std::move(name)), NamePattern(namePattern, true), Category(category) {
    if (!publisherPattern.empty()) PublisherPattern.emplace(publisherPattern, true);
}

bool BundleSignature::Matches(std::wstring_view displayName, std::wstring_view publisher) const {
    if (!displayName.empty() && NamePattern.IsMatch(displayName)) return true;
    return PublisherPattern && !publisher.empty() && PublisherPattern->IsMatch(publisher);
}

}  // namespace Vantorel::Core
