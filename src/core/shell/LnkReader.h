#pragma once
// Reads a Windows shortcut (.lnk, the published Shell Link format) straight from its bytes,
// without the shell's COM objects, and lists every path-like text in it that could tie the
// shortcut to a program. Every read is checked against the data's length first, so a
// truncated or hostile file yields what could be read before the problem and nothing more.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Vantorel::Core {

// The parts of a shortcut that matter, as stored (nothing resolved or expanded).
struct LnkData {
    std::wstring LocalBasePath;
    std::wstring Name;
    std::wstring RelativePath;
    std::wstring WorkingDir;
    std::wstring Arguments;
    std::wstring IconLocation;
    // TargetUnicode (else TargetAnsi) of each environment and icon-environment block, in file order.
    std::vector<std::wstring> EnvironmentTargets;
    // The first environment block's target alone: the program written with %VARIABLES%.
    std::wstring EnvironmentTarget;
};

// What a shortcut starts, as opposed to what it merely mentions (working folder, icon).
struct LnkLaunch {
    // The local target, the relative path resolved against the shortcut's folder and the
    // environment block's target expanded, each when present.
    std::vector<std::wstring> Targets;
    std::wstring Arguments;
};

class LnkReader {
public:
    // Shortcuts are a few kilobytes; a larger file is not read.
    static constexpr size_t MaxFileBytes = 1u << 20;

    // The local target path, the relative path resolved against the shortcut's folder, the
    // working folder, the arguments, the icon location and the environment-variable targets
    // expanded, in that order, each only when not empty. Empty when the file cannot be read or
    // is not a shell link. Never throws.
    [[nodiscard]] static std::vector<std::wstring> Paths(const std::wstring& lnkPath);
    // The targets and arguments of a shortcut; empty when the file cannot be read. Never throws.
    [[nodiscard]] static LnkLaunch Launch(const std::wstring& lnkPath);
    // The same from the shortcut's bytes, read already (its path resolves the relative path).
    [[nodiscard]] static LnkLaunch Launch(const std::wstring& lnkPath, std::span<const uint8_t> bytes);

    // The fields of a shortcut's bytes; nothing when they are not a shell link.
    [[nodiscard]] static std::optional<LnkData> Parse(std::span<const uint8_t> bytes) noexcept;

    // A zero-terminated text at an offset: UTF-16 little-endian or bytes decoded as UTF-8, at
    // most maxChars characters; nothing for an offset outside the data.
    [[nodiscard]] static std::optional<std::wstring> ReadZ(std::span<const uint8_t> bytes, int64_t offset, bool unicode,
                                                           int32_t maxChars);
};

}  // namespace Vantorel::Core
