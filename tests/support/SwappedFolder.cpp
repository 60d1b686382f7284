#include "support/SwappedFolder.h"

#include "core/support/Text.h"

namespace Vantorel::Fixture {

SwappedFolder::SwappedFolder(std::wstring name, std::wstring trigger)
    : Swapped(trigger.empty()), name_(std::move(name)), trigger_(std::move(trigger)) {}

DWORD SwappedFolder::Open(HANDLE parent, std::wstring_view name, ACCESS_MASK access, Core::UniqueFileHandle& entry) {
    if (links_.contains(parent)) OpenedBelow.emplace_back(name);
    return Opened(name, RealUnlockerSystem::Open(parent, name, access, entry), entry);
}

DWORD SwappedFolder::Keep(HANDLE parent, std::wstring_view name, ACCESS_MASK access, Core::UniqueFileHandle& entry) {
    if (links_.contains(parent)) OpenedBelow.emplace_back(name);
    return Opened(name, RealUnlockerSystem::Keep(parent, name, access, entry), entry);
}

DWORD SwappedFolder::Opened(std::wstring_view name, DWORD error, Core::UniqueFileHandle& entry) {
    if (error != ERROR_SUCCESS) return error;
    links_.erase(entry.get());  // a handle value comes again only once the handle it named was closed
    if (Swapped && Core::Text::IEquals(name, name_)) links_.insert(entry.get());
    return error;
}

DWORD SwappedFolder::Attributes(HANDLE entry, DWORD& attributes) {
    const DWORD error = RealUnlockerSystem::Attributes(entry, attributes);
    if (error == ERROR_SUCCESS && links_.contains(entry)) {
        attributes |= FILE_ATTRIBUTE_REPARSE_POINT;
        ++LinkSeen;
    }
    return error;
}

DWORD SwappedFolder::List(HANDLE folder, std::vector<ListedEntry>& entries) {
    if (links_.contains(folder)) OpenedBelow.emplace_back(L"(its listing)");
    const DWORD error = RealUnlockerSystem::List(folder, entries);
    for (const auto& entry : entries) Swapped = Swapped || Core::Text::IEquals(entry.Name, trigger_);
    return error;
}

DWORD SwappedFolder::Remove(HANDLE entry) {
    return links_.contains(entry) ? ERROR_SUCCESS : RealUnlockerSystem::Remove(entry);
}

}  // namespace Vantorel::Fixture
