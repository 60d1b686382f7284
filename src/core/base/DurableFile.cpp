#include "core/base/DurableFile.h"

#include "core/base/TestSeam.h"
#include "core/base/WinError.h"

#include <algorithm>

namespace Vantorel::Core::DurableFile {
namespace {

bool WriteAll(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        DWORD written = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1u << 24));
        if (!::WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0) return false;
        bytes.remove_prefix(written);
    }
    return true;
}

}  // namespace

std::optional<std::wstring> Replace(const std::wstring& path, std::string_view bytes, const wchar_t* step) {
    const std::wstring temporary = path + L".new";
    {
        UniqueFileHandle file(::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                            FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file) return ErrorMessage(::GetLastError());
        if (!WriteAll(file.get(), bytes) || !::FlushFileBuffers(file.get())) {
            const DWORD error = ::GetLastError();
            file.reset();
            ::DeleteFileW(temporary.c_str());
            return ErrorMessage(error);
        }
    }
    TestSeam::Step(step);
    if (!::MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD error = ::GetLastError();
        ::DeleteFileW(temporary.c_str());
        return ErrorMessage(error);
    }
    return std::nullopt;
}

bool Appender::Create(const std::wstring& path, std::string_view start) noexcept {
    file_.reset(::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                              nullptr));
    if (!file_) return false;
    return Append(start);
}

bool Appender::Append(std::string_view bytes) noexcept {
    if (!file_) return false;
    dirty_ = dirty_ || !bytes.empty();
    return WriteAll(file_.get(), bytes);
}

bool Appender::Flush() noexcept {
    if (!file_) return false;
    if (!dirty_) return true;
    if (!::FlushFileBuffers(file_.get())) return false;
    dirty_ = false;
    return true;
}

void Appender::Close() noexcept {
    file_.reset();
    dirty_ = false;
}

}  // namespace Vantorel::Core::DurableFile
