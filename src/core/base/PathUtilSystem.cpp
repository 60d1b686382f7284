// The parts of PathUtil that ask Windows: system folders, environment, file probes.
#include "core/base/PathUtil.h"

#include "core/base/Handles.h"
#include "core/base/LocalFile.h"
#include "core/support/Text.h"

#include <shlobj.h>

namespace Vantorel::Core {
namespace {

std::optional<std::wstring> Environment(const wchar_t* name) {
    wchar_t buffer[32768];
    const DWORD n = ::GetEnvironmentVariableW(name, buffer, static_cast<DWORD>(std::size(buffer)));
    if (n == 0 || n >= std::size(buffer)) return std::nullopt;
    std::wstring value(buffer, n);
    if (Text::IsBlank(value)) return std::nullopt;
    return value;
}

// Probing \\server\share would hand the administrator's credentials to that machine, and so
// would the device spellings of a share (\\?\UNC\..., \??\UNC\..., \\?\GLOBALROOT\Device\Mup\...).
// Of the device spellings only those of a drive path (\\?\C:\..., \??\C:\...) are probed.
bool IsNetworkPath(std::wstring_view path) {
    auto separator = [](wchar_t c) { return c == L'\\' || c == L'/'; };
    if (path.size() >= 4 && separator(path[0]) && (separator(path[1]) || path[1] == L'?') &&
        (path[2] == L'?' || path[2] == L'.') && separator(path[3])) {
        const std::wstring_view rest = path.substr(4);
        const bool letter = !rest.empty() && ((rest[0] >= L'A' && rest[0] <= L'Z') || (rest[0] >= L'a' && rest[0] <= L'z'));
        return !(letter && rest.size() >= 2 && rest[1] == L':');
    }
    return path.size() >= 2 && separator(path[0]) && separator(path[1]);
}

DWORD Attributes(std::wstring_view path) {
    if (path.empty() || IsNetworkPath(path)) return INVALID_FILE_ATTRIBUTES;
    return ::GetFileAttributesW(std::wstring(path).c_str());
}

}  // namespace

const std::wstring& PathUtil::Windows() {
    static const std::wstring value = KnownFolderPath(FOLDERID_Windows);
    return value;
}

const std::wstring& PathUtil::ProgramFiles() {
    static const std::wstring value = Environment(L"ProgramW6432").value_or(KnownFolderPath(FOLDERID_ProgramFiles));
    return value;
}

const std::wstring& PathUtil::ProgramFilesX86() {
    static const std::wstring value = Environment(L"ProgramFiles(x86)").value_or(KnownFolderPath(FOLDERID_ProgramFilesX86));
    return value;
}

const std::wstring& PathUtil::CommonProgramFiles() {
    static const std::wstring value =
        Environment(L"CommonProgramW6432").value_or(KnownFolderPath(FOLDERID_ProgramFilesCommon));
    return value;
}

const std::optional<std::wstring>& PathUtil::CommonProgramFilesX86() {
    static const std::optional<std::wstring> value = Environment(L"CommonProgramFiles(x86)");
    return value;
}

const std::wstring& PathUtil::ProgramData() {
    static const std::wstring value = KnownFolderPath(FOLDERID_ProgramData);
    return value;
}

const std::wstring& PathUtil::System32() {
    static const std::wstring value = Combine(Windows(), L"System32");
    return value;
}

bool PathUtil::FileExists(std::wstring_view path) {
    const DWORD a = Attributes(path);
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool PathUtil::FolderExists(std::wstring_view path) {
    const DWORD a = Attributes(path);
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

std::wstring PathUtil::LongForm(std::wstring_view normalPath) {
    std::wstring result(normalPath);
    if (normalPath.find(L'~') == std::wstring_view::npos || !LocalFile::IsLocal(normalPath)) return result;
    // The deepest part that still exists has a long spelling on the disk; below it, what is
    // gone (an uninstalled program's files) keeps its written names.
    std::wstring head = result, tail;
    std::wstring buffer(1024, L'\0');
    while (head.size() > 3) {
        const DWORD n = ::GetLongPathNameW(head.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n > 0 && n < buffer.size()) return Normalize(buffer.substr(0, n) + tail).value_or(result);
        if (n >= buffer.size()) return result;
        const size_t slash = head.rfind(L'\\');
        if (slash == std::wstring::npos || slash < 2) break;
        tail.insert(0, head, slash);
        head.resize(slash == 2 ? 3 : slash);
    }
    return result;
}

std::wstring PathUtil::Expand(std::wstring_view path, bool) {
    if (path.find(L'%') == std::wstring_view::npos) return std::wstring(path);
    const std::wstring source(path);
    std::wstring buffer(source.size() + 256, L'\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        const DWORD n = ::ExpandEnvironmentStringsW(source.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) return source;
        if (n <= buffer.size()) {
            buffer.resize(n - 1);
            return buffer;
        }
        buffer.assign(n, L'\0');
    }
    return source;
}

std::optional<std::wstring> PathUtil::ExtractExecutable(std::wstring_view command, bool is64) {
    if (Text::IsBlank(command)) return std::nullopt;
    return ExecutableIn(Expand(Text::Trim(command), is64), [](std::wstring_view path) { return FileExists(path); });
}

std::wstring PathUtil::FromNtPath(std::wstring_view imagePath) {
    if (imagePath.empty()) return std::wstring(imagePath);
    std::wstring_view t = Text::Trim(imagePath);
    std::wstring result;
    if (t.size() > 3 && t.substr(0, 4) == L"\\??\\") t.remove_prefix(4);
    if (t.size() > 11 && Text::IStartsWith(t, L"\\SystemRoot\\"))
        result = Combine(Windows(), t.substr(12));
    else if (t.size() > 8 && (Text::IStartsWith(t, L"system32\\") || Text::IStartsWith(t, L"syswow64\\")))
        result = Combine(Windows(), t);
    else
        result = std::wstring(t);
    return Expand(result, true);
}

ShellUserFolders PathUtil::UserFolders() {
    return {KnownFolderPath(FOLDERID_Desktop),         KnownFolderPath(FOLDERID_Documents),
            KnownFolderPath(FOLDERID_Downloads),       KnownFolderPath(FOLDERID_PublicDesktop),
            KnownFolderPath(FOLDERID_PublicDocuments), KnownFolderPath(FOLDERID_PublicDownloads)};
}

}  // namespace Vantorel::Core
