#pragma once
// Files that must survive a killed process and a power loss: a whole file replaced in one step
// (written beside it, flushed, then renamed over it), and a file that grows line by line and is
// flushed before the change its lines announce.

#include "core/base/Handles.h"

#include <optional>
#include <string>
#include <string_view>

namespace Vantorel::Core::DurableFile {

// Writes `bytes` to "<path>.new", flushes it to the disk and renames it over `path`: a kill or
// a power loss leaves either the old file or the new one, never a cut or empty one. Nothing on
// success, else the error text. `step` names the seam steps (TestSeam) between the writes.
[[nodiscard]] std::optional<std::wstring> Replace(const std::wstring& path, std::string_view bytes, const wchar_t* step);

// A file written from its start and then appended to; Flush puts what was written on the disk.
class Appender {
public:
    // Creates the file (replacing one of that name) and writes `start`; false when it could not.
    bool Create(const std::wstring& path, std::string_view start) noexcept;
    bool Append(std::string_view bytes) noexcept;
    // Does nothing when nothing was written since the last flush.
    bool Flush() noexcept;
    void Close() noexcept;
    [[nodiscard]] bool IsOpen() const noexcept { return static_cast<bool>(file_); }

private:
    UniqueFileHandle file_;
    bool dirty_ = false;
};

}  // namespace Vantorel::Core::DurableFile
