// The activity log's tail from the file itself, opened so that the log goes on being written
// (and even renamed or deleted) while it is read.
#include <windows.h>

#include "core/base/Handles.h"
#include "ui/pages/backups/LogTail.h"

namespace Vantorel::Ui::LogTail {

std::optional<std::wstring> ReadFile(const std::wstring& path, size_t maxLines) {
    Core::UniqueFileHandle file(::CreateFileW(path.c_str(), GENERIC_READ,
                                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                              OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    LARGE_INTEGER size{};
    if (!file || !::GetFileSizeEx(file.get(), &size) || size.QuadPart < 0) return std::nullopt;
    const ReadAt read = [&file](uint64_t offset, size_t count, std::string& out) {
        out.resize(count);
        size_t done = 0;
        while (done < count) {
            OVERLAPPED at{};
            at.Offset = static_cast<DWORD>(offset + done);
            at.OffsetHigh = static_cast<DWORD>((offset + done) >> 32);
            DWORD got = 0;
            if (!::ReadFile(file.get(), out.data() + done, static_cast<DWORD>(count - done), &got, &at)) return false;
            if (got == 0) break;  // the file was cut meanwhile
            done += got;
        }
        out.resize(done);
        return true;
    };
    return Read(static_cast<uint64_t>(size.QuadPart), read, maxLines);
}

}  // namespace Vantorel::Ui::LogTail
