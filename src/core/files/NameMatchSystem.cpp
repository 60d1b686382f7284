// The folder's case sensitivity as Windows keeps it (set with fsutil file setCaseSensitiveInfo).
#include "core/files/NameMatch.h"

#include "core/base/Handles.h"
#include "core/files/Unlocker.h"

#include <windows.h>

namespace Vantorel::Core {
namespace {

constexpr ULONG kCaseSensitiveDir = 0x1;  // FILE_CS_FLAG_CASE_SENSITIVE_DIR

}  // namespace

FolderCase FolderCaseOf(std::wstring_view folder) {
    const std::wstring path = Unlocker::Long(folder);
    UniqueFileHandle handle(::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                          FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!handle) return FolderCase::Unknown;
    FILE_CASE_SENSITIVE_INFO info{};
    // Windows before version 1803, file systems other than NTFS and Wine cannot answer.
    if (!::GetFileInformationByHandleEx(handle.get(), FileCaseSensitiveInfo, &info, sizeof info))
        return FolderCase::Unknown;
    return (info.Flags & kCaseSensitiveDir) ? FolderCase::Sensitive : FolderCase::Insensitive;
}

}  // namespace Vantorel::Core
