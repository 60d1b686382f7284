#include "core/files/UnlinkedFiles.h"

#include "core/files/Unlocker.h"

#include <algorithm>

namespace Vantorel::Core {
namespace {

constexpr ACCESS_MASK kPassThrough = FILE_READ_ATTRIBUTES | FILE_TRAVERSE;

std::optional<DWORD> WithoutReadOnly(DWORD attributes) {
    if (!(attributes & FILE_ATTRIBUTE_READONLY)) return std::nullopt;
    // Only what may be set on an entry stays in the new value.
    const DWORD cleared =
        attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT);
    return cleared ? cleared : FILE_ATTRIBUTE_NORMAL;
}

}  // namespace

DWORD UnlinkedFiles::OpenParent(std::wstring_view path, UniqueFileHandle& parent, std::wstring_view& name,
                                std::wstring* link, std::vector<UniqueFileHandle>* kept) {
    parent.reset();
    if (path.size() < 4 || path[1] != L':' || path[2] != L'\\') return ERROR_INVALID_NAME;
    // Each folder is opened so that it can be listed for the name below it; one that shuts out
    // listing is passed through on its handle's word alone.
    const auto open = [&](HANDLE folder, std::wstring_view next, UniqueFileHandle& entry) {
        const auto attempt = [&](ACCESS_MASK access) {
            return kept && folder ? files_.Keep(folder, next, access, entry) : files_.Open(folder, next, access, entry);
        };
        const DWORD error = attempt(kPassThrough | FILE_LIST_DIRECTORY);
        return error == ERROR_ACCESS_DENIED ? attempt(kPassThrough) : error;
    };
    UniqueFileHandle folder;
    DWORD error = open(nullptr, Unlocker::Long(path.substr(0, 3)), folder);
    for (size_t begin = 3; error == ERROR_SUCCESS;) {
        const size_t end = std::min(path.find(L'\\', begin), path.size());
        name = path.substr(begin, end - begin);
        if (name.empty() || name == L"." || name == L"..") return ERROR_INVALID_NAME;
        if (end == path.size()) {
            parent = std::move(folder);
            return ERROR_SUCCESS;
        }
        UniqueFileHandle next;
        DWORD attributes = 0;
        error = open(folder.get(), name, next);
        if (error == ERROR_SUCCESS) error = files_.Attributes(next.get(), attributes);
        if (error == ERROR_SUCCESS &&
            ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) || ListedAsLink(folder.get(), name).value_or(false))) {
            if (link) link->assign(path.substr(0, end));
            error = LinkOnTheWay;
        }
        if (kept && begin > 3) kept->push_back(std::move(folder));
        folder = std::move(next);
        begin = end + 1;
    }
    if (kept) kept->clear();
    return error;
}

std::optional<bool> UnlinkedFiles::ListedAsLink(HANDLE folder, std::wstring_view name) {
    std::vector<UnlockerSystem::ListedEntry> matches;
    if (files_.Lookup(folder, name, matches) != ERROR_SUCCESS) return std::nullopt;
    const bool exact = std::any_of(matches.begin(), matches.end(), [&](const auto& entry) { return entry.Name == name; });
    return std::any_of(matches.begin(), matches.end(), [&](const auto& entry) {
        return (!exact || entry.Name == name) && (entry.Attributes & FILE_ATTRIBUTE_REPARSE_POINT);
    });
}

DWORD UnlinkedFiles::Open(std::wstring_view path, ACCESS_MASK access, UniqueFileHandle& entry) {
    UniqueFileHandle parent;
    std::wstring_view name;
    const DWORD error = OpenParent(path, parent, name);
    return error == ERROR_SUCCESS ? files_.Open(parent.get(), name, access, entry) : error;
}

std::optional<DWORD> UnlinkedFiles::Attributes(std::wstring_view path) {
    UniqueFileHandle entry;
    DWORD attributes = 0;
    if (Open(path, FILE_READ_ATTRIBUTES, entry) != ERROR_SUCCESS || files_.Attributes(entry.get(), attributes) != ERROR_SUCCESS)
        return std::nullopt;
    return attributes;
}

std::optional<int64_t> UnlinkedFiles::FileLength(std::wstring_view path) {
    UniqueFileHandle entry;
    LARGE_INTEGER size{};
    if (Open(path, FILE_READ_ATTRIBUTES, entry) != ERROR_SUCCESS || !::GetFileSizeEx(entry.get(), &size))
        return std::nullopt;
    return size.QuadPart;
}

bool UnlinkedFiles::List(std::wstring_view folder, std::vector<UnlockerSystem::ListedEntry>& entries) {
    entries.clear();
    UniqueFileHandle handle;
    DWORD attributes = 0;
    if (Open(folder, FILE_READ_ATTRIBUTES | FILE_LIST_DIRECTORY, handle) != ERROR_SUCCESS ||
        files_.Attributes(handle.get(), attributes) != ERROR_SUCCESS || (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return false;
    return files_.List(handle.get(), entries) == ERROR_SUCCESS;
}

DWORD UnlinkedFiles::RemoveFile(std::wstring_view path, DWORD attributes, bool clearAll) {
    return Remove(path, clearAll ? std::optional<DWORD>(FILE_ATTRIBUTE_NORMAL) : WithoutReadOnly(attributes));
}

DWORD UnlinkedFiles::RemoveFolder(std::wstring_view path, DWORD attributes) {
    // On a junction or a symbolic link this removes the link, never what it points to.
    return Remove(path, WithoutReadOnly(attributes));
}

DWORD UnlinkedFiles::Remove(std::wstring_view path, std::optional<DWORD> attributesFirst) {
    DWORD error = ERROR_SUCCESS;
    {
        UniqueFileHandle parent, entry;
        std::wstring_view name;
        error = OpenParent(path, parent, name);
        if (error != ERROR_SUCCESS) return error;
        constexpr ACCESS_MASK access = DELETE | FILE_READ_ATTRIBUTES;
        error = files_.Open(parent.get(), name, access | FILE_WRITE_ATTRIBUTES, entry);
        if (error != ERROR_SUCCESS) error = files_.Open(parent.get(), name, access, entry);
        if (error != ERROR_SUCCESS) return error;
        if (attributesFirst) (void)files_.SetAttributes(entry.get(), *attributesFirst);
        error = files_.Remove(entry.get());
    }  // the deletion happens as the handle closes
    if (!Unlocker::Exists(Unlocker::Long(path))) return ERROR_SUCCESS;
    return error != ERROR_SUCCESS ? error : ERROR_SHARING_VIOLATION;
}

}  // namespace Vantorel::Core
