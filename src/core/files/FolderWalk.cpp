#include "core/files/FolderWalk.h"

#include "core/base/Handles.h"
#include "core/base/PathUtil.h"
#include "core/support/Cancel.h"

namespace Vantorel::Core::FolderWalk {
namespace {

// Paths near MAX_PATH are listed through the long-path form.
std::wstring SearchPattern(const std::wstring& folder) {
    std::wstring pattern = PathUtil::Combine(folder, L"*");
    if (pattern.size() >= MAX_PATH - 12 && !pattern.starts_with(L"\\\\?\\")) pattern.insert(0, L"\\\\?\\");
    return pattern;
}

}  // namespace

bool Entry::IsFolder() const noexcept { return (Attributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }
bool Entry::IsLink() const noexcept { return (Attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0; }
bool Entry::IsHiddenOrSystem() const noexcept {
    return (Attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0;
}

bool List(const std::wstring& folder, std::vector<Entry>& entries) {
    entries.clear();
    WIN32_FIND_DATAW data;
    UniqueFindHandle find(::FindFirstFileExW(SearchPattern(folder).c_str(), FindExInfoBasic, &data,
                                             FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH));
    if (!find) return false;
    do {
        const std::wstring_view name = data.cFileName;
        if (name == L"." || name == L"..") continue;
        entries.push_back({std::wstring(name), data.dwFileAttributes,
                           (uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow});
    } while (::FindNextFileW(find.get(), &data));
    return ::GetLastError() == ERROR_NO_MORE_FILES;
}

std::vector<std::wstring> Subfolders(const std::wstring& folder) {
    std::vector<Entry> entries;
    std::vector<std::wstring> folders;
    if (!List(folder, entries)) return folders;
    for (const auto& entry : entries)
        if (entry.IsFolder() && !entry.IsLink()) folders.push_back(PathUtil::Combine(folder, entry.Name));
    return folders;
}

bool IsPlainFolder(const std::wstring& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
           !(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

bool Files(const std::wstring& folder, const std::function<void(const std::wstring&, const Entry&)>& visit,
           const std::stop_token& token) {
    std::vector<std::wstring> pending{folder};
    std::vector<Entry> entries;
    bool first = true;
    while (!pending.empty()) {
        ThrowIfStopped(token);
        const std::wstring current = std::move(pending.back());
        pending.pop_back();
        if (!List(current, entries)) {
            if (first) return false;
            continue;
        }
        first = false;
        for (const auto& entry : entries) {
            if (entry.IsHiddenOrSystem()) continue;
            if (!entry.IsFolder()) visit(PathUtil::Combine(current, entry.Name), entry);
            else if (!entry.IsLink()) pending.push_back(PathUtil::Combine(current, entry.Name));
        }
    }
    return true;
}

}  // namespace Vantorel::Core::FolderWalk
