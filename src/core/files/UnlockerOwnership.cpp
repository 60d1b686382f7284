// Ownership and access reset of files and folders, through handles that never follow a link.
#include "core/files/Unlocker.h"

#include "core/base/PathUtil.h"
#include "core/files/UnlinkedFiles.h"
#include "core/files/UnlockerSystem.h"

namespace Vantorel::Core {
namespace {

enum class Reset { Done, Failed, Skipped };

// Resets one entry. Skipped (nothing touched, nothing below visited) for a link, a hard-linked
// file and an entry that cannot be opened at all.
Reset ResetEntry(UnlockerSystem& system, HANDLE parent, std::wstring_view name, DWORD listed,
                 UnlockerSystem::EntryInfo& info) {
    if (listed & FILE_ATTRIBUTE_REPARSE_POINT) return Reset::Skipped;
    UniqueFileHandle entry;
    bool ownerFirst = false;
    DWORD error = system.Open(parent, name, FILE_READ_ATTRIBUTES | WRITE_OWNER | WRITE_DAC, entry);
    if (error == ERROR_ACCESS_DENIED) {
        // The take-ownership privilege opens for a new owner only; the owner may then write the list.
        error = system.Open(parent, name, FILE_READ_ATTRIBUTES | WRITE_OWNER, entry);
        ownerFirst = true;
    }
    if (error != ERROR_SUCCESS || system.Query(entry.get(), info) != ERROR_SUCCESS) return Reset::Skipped;
    if (info.Attributes & FILE_ATTRIBUTE_REPARSE_POINT) return Reset::Skipped;
    // Another name of the same file may lie anywhere, in a folder the caller never chose.
    if (!(info.Attributes & FILE_ATTRIBUTE_DIRECTORY) && info.Links > 1) return Reset::Skipped;

    const auto& acls = Unlocker::BuildAcls();
    if (acls.Administrators.empty() || acls.Inheritable.empty() || acls.Plain.empty()) return Reset::Failed;
    auto* owner = const_cast<uint8_t*>(acls.Administrators.data());
    const auto& list = (info.Attributes & FILE_ATTRIBUTE_DIRECTORY) ? acls.Inheritable : acls.Plain;
    auto* dacl = reinterpret_cast<PACL>(const_cast<uint8_t*>(list.data()));

    const bool ownerSet = system.SetSecurity(entry.get(), OWNER_SECURITY_INFORMATION, owner, nullptr) == ERROR_SUCCESS;
    if (ownerFirst) {
        UniqueFileHandle again;
        UnlockerSystem::EntryInfo reopened;
        if (system.Open(parent, name, FILE_READ_ATTRIBUTES | WRITE_DAC, again) != ERROR_SUCCESS ||
            system.Query(again.get(), reopened) != ERROR_SUCCESS || !info.SameEntry(reopened))
            return Reset::Failed;
        entry = std::move(again);
    }
    // Made even when the owner could not be set: the privileges may allow the list alone.
    const bool listSet = system.SetSecurity(entry.get(), DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                                            nullptr, dacl) == ERROR_SUCCESS;
    return ownerSet && listSet ? Reset::Done : Reset::Failed;
}

// Pre-order: a folder is listed only after its own owner and list were reset, so that a
// folder that shut administrators out is reached in the same call.
int32_t ResetTree(UnlockerSystem& system, HANDLE parent, std::wstring_view name, DWORD listed, int depth) {
    UnlockerSystem::EntryInfo info;
    const Reset reset = ResetEntry(system, parent, name, listed, info);
    if (reset == Reset::Skipped) return 0;
    int32_t count = reset == Reset::Done ? 1 : 0;
    if (!(info.Attributes & FILE_ATTRIBUTE_DIRECTORY) || depth >= UnlockerSystem::MaxDepth) return count;
    UniqueFileHandle folder;
    UnlockerSystem::EntryInfo opened;
    std::vector<UnlockerSystem::ListedEntry> children;
    if (system.Open(parent, name, FILE_READ_ATTRIBUTES | FILE_LIST_DIRECTORY, folder) != ERROR_SUCCESS ||
        system.Query(folder.get(), opened) != ERROR_SUCCESS || !info.SameEntry(opened) ||
        (opened.Attributes & FILE_ATTRIBUTE_REPARSE_POINT) || system.List(folder.get(), children) != ERROR_SUCCESS)
        return count;
    for (const auto& child : children) count += ResetTree(system, folder.get(), child.Name, child.Attributes, depth + 1);
    return count;
}

// The target as its walk from the drive root reached it: the folder holding it, opened one name
// at a time without following a link on the way, its name, and its attributes as read by path.
struct Target {
    std::wstring Normal;
    UniqueFileHandle Parent;
    std::wstring_view Name;  // in Normal
    DWORD Attributes = 0;
};

bool Reach(std::wstring_view path, UnlockerSystem& system, Target& target) {
    if (Unlocker::CheckReparseAncestors(path)) return false;
    const auto normal = PathUtil::Normalize(Unlocker::Short(path));
    if (!normal) return false;
    target.Normal = *normal;
    const auto attributes = Unlocker::GetEntryAttributes(Unlocker::Long(target.Normal));
    if (attributes.Error != ERROR_SUCCESS || (attributes.Value & FILE_ATTRIBUTE_REPARSE_POINT)) return false;
    target.Attributes = attributes.Value;
    return UnlinkedFiles(system).OpenParent(target.Normal, target.Parent, target.Name) == ERROR_SUCCESS;
}

}  // namespace

bool Unlocker::TakeOwnership(std::wstring_view path) { return TakeOwnership(path, RealUnlockerSystem::Instance()); }

bool Unlocker::TakeOwnership(std::wstring_view path, UnlockerSystem& system) {
    const Privileged privileged;
    Target target;
    UnlockerSystem::EntryInfo info;
    return Reach(path, system, target) &&
           ResetEntry(system, target.Parent.get(), target.Name, target.Attributes, info) == Reset::Done;
}

int32_t Unlocker::TakeOwnershipTree(std::wstring_view path) {
    return TakeOwnershipTree(path, RealUnlockerSystem::Instance());
}

int32_t Unlocker::TakeOwnershipTree(std::wstring_view path, UnlockerSystem& system) {
    const Privileged privileged;
    Target target;
    return Reach(path, system, target) ? ResetTree(system, target.Parent.get(), target.Name, target.Attributes, 0) : 0;
}

}  // namespace Vantorel::Core
