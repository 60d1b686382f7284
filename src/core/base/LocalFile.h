#pragma once
// Reading small files that outside parties name (icon files, shortcuts, uninstallers) without
// ever touching the network and without reading more than a fixed amount into memory.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vantorel::Core::LocalFile {

using Bytes = std::vector<uint8_t>;

// True for a path on a local drive. UNC and device paths and drives mapped to a network share
// are refused: even probing them makes Windows log on to that machine with the administrator's
// credentials.
[[nodiscard]] bool IsLocal(std::wstring_view path);

// The whole file, or nothing when it is not local, not a plain disk file, unreadable or
// larger than maxBytes.
[[nodiscard]] std::optional<Bytes> ReadWhole(std::wstring_view path, size_t maxBytes);
// The same for a file found by walking a folder that IsLocal accepted (links not followed):
// asking Windows for the drive's type costs a round trip per file that a walk of thousands
// of files cannot afford.
[[nodiscard]] std::optional<Bytes> ReadWholeOnLocalDrive(std::wstring_view path, size_t maxBytes);

// The file's first bytes, at most maxBytes, taken by one read call (fewer may come back).
[[nodiscard]] std::optional<Bytes> ReadStart(std::wstring_view path, size_t maxBytes);

}  // namespace Vantorel::Core::LocalFile
