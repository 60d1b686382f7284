#pragma once
// The newest lines of the activity log, newest first, read from the end of the file only: a
// month's log can be large and is still being written. Lines end in LF or CR LF; bytes that
// are not UTF-8 (a line cut in the middle of a letter) show as replacement characters. No
// Windows here: the file is read through the caller's `ReadAt`.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Vantorel::Ui::LogTail {

inline constexpr size_t MaxLines = 400;
// Read backwards in steps of this much, and never more than MaxBytes in all: 400 lines of an
// ordinary log fit many times over.
inline constexpr size_t ChunkBytes = size_t{64} << 10;
inline constexpr size_t MaxBytes = size_t{1} << 20;

// Reads `count` bytes at `offset` into `out` (fewer at the end of the file); false on failure.
using ReadAt = std::function<bool(uint64_t offset, size_t count, std::string& out)>;

// The last `maxLines` lines of a file of `size` bytes, newest first, joined with "\n";
// nothing when a read failed.
[[nodiscard]] std::optional<std::wstring> Read(uint64_t size, const ReadAt& read, size_t maxLines = MaxLines);

// The same for bytes already read: `tail` is the end of the file, `fromStart` says whether it
// is the whole file (otherwise its first, partial line is dropped).
[[nodiscard]] std::wstring NewestFirst(std::string_view tail, bool fromStart, size_t maxLines = MaxLines);

// The same from the file at `path`, read with every sharing mode so that the log goes on being
// written meanwhile; nothing when it does not exist or cannot be read. Windows only.
[[nodiscard]] std::optional<std::wstring> ReadFile(const std::wstring& path, size_t maxLines = MaxLines);

}  // namespace Vantorel::Ui::LogTail
