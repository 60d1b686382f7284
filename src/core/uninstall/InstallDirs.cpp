// Finding the install folder of a registered program: from its install location, else from
// the folders of its uninstaller and its icon.
#include "core/uninstall/ProgramInventory.h"

#include "core/base/PathUtil.h"
#include "core/safety/Safety.h"

#include <algorithm>
#include <array>

namespace Vantorel::Core {
namespace {

std::wstring LeafOf(std::wstring_view folder) {
    const size_t slash = folder.find_last_of(L"\\/");
    return std::wstring(slash == std::wstring_view::npos ? folder : folder.substr(slash + 1));
}

bool IsOneOf(std::wstring_view leaf, std::initializer_list<std::wstring_view> names) {
    const std::wstring lower = Text::ToLower(leaf);
    return std::find(names.begin(), names.end(), lower) != names.end();
}

// A folder derived from a file's place (the parent of "bin", the icon's folder) belongs to the
// program only when it is named after it; otherwise a shared folder such as D:\Tools or a
// Downloads folder would be taken for the program's own and later proposed for deletion whole.
bool IsNamedAfter(std::wstring_view folder, const ProgramEntry& entry) {
    const std::wstring folderKey = PathUtil::Key(LeafOf(folder));
    const std::wstring nameKey = PathUtil::Key(entry.DisplayName);
    if (folderKey.empty() || nameKey.empty()) return false;
    if (folderKey == nameKey) return true;
    return folderKey.size() >= 3 && nameKey.starts_with(folderKey);
}

class FolderList {
public:
    void Add(std::wstring_view path) {
        auto folder = PathUtil::Normalize(path);
        if (!folder || !PathUtil::FolderExists(*folder)) return;
        // One spelling per folder: a short name registered by an installer would not compare
        // equal to another program's long one.
        *folder = PathUtil::LongForm(*folder);
        // A protected folder is never an install folder.
        if (Safety::CheckPath(*folder, false, false)) return;
        if (std::any_of(folders_.begin(), folders_.end(),
                        [&](const std::wstring& known) { return PathUtil::IsSameOrUnder(*folder, known); }))
            return;
        std::erase_if(folders_, [&](const std::wstring& known) { return PathUtil::IsUnder(known, *folder); });
        folders_.push_back(std::move(*folder));
    }
    [[nodiscard]] bool Empty() const { return folders_.empty(); }
    [[nodiscard]] std::vector<std::wstring> Take() { return std::move(folders_); }

private:
    std::vector<std::wstring> folders_;
};

}  // namespace

std::vector<std::wstring> ProgramInventory::InstallDirs(const ProgramEntry& entry) {
    FolderList list;
    std::wstring location = PathUtil::Expand(entry.InstallLocation, entry.Is64());
    if (!Text::IsBlank(location)) {
        location = std::wstring(Text::Trim(location));
        if (location.front() == L'"' || location.back() == L'"') {
            const size_t first = location.find_first_not_of(L'"');
            location = first == std::wstring::npos ? std::wstring()
                                                   : location.substr(first, location.find_last_not_of(L'"') - first + 1);
        }
        if (SafeFileExists(location)) location = SafeDirName(location).value_or(L"");
        list.Add(location);
    }
    if (!list.Empty()) return list.Take();

    const std::array<const std::wstring*, 2> sources{&entry.UninstallString, &entry.DisplayIcon};
    for (const std::wstring* source : sources) {
        const bool fromIcon = source == &entry.DisplayIcon;
        const auto exe = PathUtil::ExtractExecutable(*source, entry.Is64());
        if (!exe || exe->find_first_of(L"\\/") == std::wstring::npos) continue;
        auto dir = SafeDirName(*exe);
        if (!dir || IsCacheFolder(*dir)) continue;
        const std::wstring leaf = LeafOf(*dir);
        const bool uninstallerFolder = IsOneOf(leaf, {L"uninstall", L"uninst", L"_uninst", L"uninstaller"});
        const bool binaryFolder = IsOneOf(leaf, {L"bin", L"x64", L"x86"});
        if (uninstallerFolder || binaryFolder) {
            auto parent = SafeDirName(*dir);
            if (parent && !Safety::CheckPath(*parent, false, false) && (uninstallerFolder || IsNamedAfter(*parent, entry)))
                dir = std::move(parent);
        }
        if (fromIcon && !IsNamedAfter(*dir, entry)) continue;
        list.Add(*dir);
        if (!list.Empty()) break;
    }
    return list.Take();
}

bool ProgramInventory::IsCacheFolder(std::wstring_view path) {
    const std::wstring p = Text::ToLower(path);
    return p.find(L"\\windows\\installer") != std::wstring::npos || p.find(L"\\package cache\\") != std::wstring::npos ||
           (p.size() > 13 && p.ends_with(L"\\package cache")) || p.find(L"\\temp\\") != std::wstring::npos ||
           p.find(L"\\installshield installation information") != std::wstring::npos ||
           p.find(L"\\windows\\") != std::wstring::npos;
}

bool ProgramInventory::SafeFileExists(std::wstring_view path) {
    try {
        return PathUtil::FileExists(path);  // never touches a network path
    } catch (...) {
        return false;
    }
}

std::optional<std::wstring> ProgramInventory::SafeDirName(std::wstring_view path) {
    try {
        const size_t slash = path.find_last_of(L"\\/");
        if (slash == std::wstring_view::npos) return std::nullopt;
        // A drive root ("C:\") has no parent; its children have the root as theirs.
        if (path.size() >= 2 && path[1] == L':') {
            if (slash <= 2) return path.size() > 3 && slash == 2 ? std::optional<std::wstring>(path.substr(0, 3)) : std::nullopt;
        }
        std::wstring_view parent = path.substr(0, slash);
        while (parent.size() > 3 && (parent.back() == L'\\' || parent.back() == L'/')) parent.remove_suffix(1);
        if (parent.empty()) return std::nullopt;
        return std::wstring(parent);
    } catch (...) {
        return std::nullopt;
    }
}

}  // namespace Vantorel::Core
