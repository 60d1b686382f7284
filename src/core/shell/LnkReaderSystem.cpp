#include "core/shell/LnkReader.h"

#include "core/base/LocalFile.h"
#include "core/base/PathUtil.h"

#include <windows.h>

namespace Vantorel::Core {
namespace {

std::optional<std::wstring> FullPath(const std::wstring& path) {
    const DWORD needed = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (needed == 0) return std::nullopt;
    std::wstring buffer(needed, L'\0');
    const DWORD n = ::GetFullPathNameW(path.c_str(), needed, buffer.data(), nullptr);
    if (n == 0 || n >= needed) return std::nullopt;
    buffer.resize(n);
    return buffer;
}

bool IsRooted(std::wstring_view path) {
    return (!path.empty() && (path[0] == L'\\' || path[0] == L'/')) || (path.size() >= 2 && path[1] == L':');
}

// The relative path is stored relative to the shortcut's own folder.
std::optional<std::wstring> ResolveRelative(const std::wstring& lnkPath, const std::wstring& relative) {
    if (IsRooted(relative)) return FullPath(relative);
    const size_t slash = lnkPath.find_last_of(L"\\/");
    const std::wstring folder = slash == std::wstring::npos ? std::wstring() : lnkPath.substr(0, slash);
    return FullPath(folder.empty() ? relative : PathUtil::Combine(folder, relative));
}

std::optional<LnkData> ReadLink(const std::wstring& lnkPath) {
    const auto bytes = LocalFile::ReadWhole(lnkPath, LnkReader::MaxFileBytes);
    if (!bytes) return std::nullopt;
    return LnkReader::Parse(*bytes);
}

}  // namespace

std::vector<std::wstring> LnkReader::Paths(const std::wstring& lnkPath) {
    std::vector<std::wstring> paths;
    try {
        const auto data = ReadLink(lnkPath);
        if (!data) return paths;
        auto add = [&](const std::wstring& text) {
            if (!text.empty()) paths.push_back(text);
        };
        add(data->LocalBasePath);
        if (!data->RelativePath.empty()) {
            if (auto resolved = ResolveRelative(lnkPath, data->RelativePath)) add(*resolved);
        }
        add(data->WorkingDir);
        add(data->Arguments);
        add(data->IconLocation);
        for (const auto& target : data->EnvironmentTargets) add(PathUtil::Expand(target, true));
    } catch (...) {
        // What was gathered before the failure still counts.
    }
    return paths;
}

LnkLaunch LnkReader::Launch(const std::wstring& lnkPath) {
    try {
        const auto bytes = LocalFile::ReadWhole(lnkPath, MaxFileBytes);
        return bytes ? Launch(lnkPath, *bytes) : LnkLaunch();
    } catch (...) {
        return {};
    }
}

LnkLaunch LnkReader::Launch(const std::wstring& lnkPath, std::span<const uint8_t> bytes) {
    LnkLaunch launch;
    try {
        const auto data = Parse(bytes);
        if (!data) return launch;
        if (!data->LocalBasePath.empty()) launch.Targets.push_back(data->LocalBasePath);
        if (!data->RelativePath.empty()) {
            if (auto resolved = ResolveRelative(lnkPath, data->RelativePath)) launch.Targets.push_back(*resolved);
        }
        if (!data->EnvironmentTarget.empty()) launch.Targets.push_back(PathUtil::Expand(data->EnvironmentTarget, true));
        launch.Arguments = data->Arguments;
    } catch (...) {
        // What was gathered before the failure still counts.
    }
    return launch;
}

}  // namespace Vantorel::Core
