#include "core/base/AppLog.h"

#include "core/base/AppPaths.h"
#include "core/base/Handles.h"
#include "core/base/LocalTime.h"
#include "core/base/PathUtil.h"
#include "core/support/Text.h"

#include <mutex>

namespace Vantorel::Core {
namespace {

void Append(const std::wstring& file, const std::string& bytes) {
    UniqueFileHandle handle(::CreateFileW(file.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                          FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!handle) return;
    LARGE_INTEGER size{};
    std::string data;
    if (::GetFileSizeEx(handle.get(), &size) && size.QuadPart == 0) data = "\xEF\xBB\xBF";
    data += bytes;
    DWORD written = 0;
    ::WriteFile(handle.get(), data.data(), static_cast<DWORD>(data.size()), &written, nullptr);
}

}  // namespace

std::mutex& AppLog::WriteLock() {
    static std::mutex lock;
    return lock;
}

Event<std::wstring>& AppLog::Line() {
    static Event<std::wstring> event;
    return event;
}

std::wstring AppLog::Folder() { return PathUtil::Combine(AppPaths::Data(), L"Logs"); }

std::wstring AppLog::CurrentFile() { return PathUtil::Combine(Folder(), FileName(LocalTime::Now())); }

void AppLog::Write(std::wstring_view text) noexcept {
    try {
        const auto now = LocalTime::Now();
        const std::wstring entry = Entry(now, text);
        {
            std::lock_guard lock(WriteLock());
            if (!AppPaths::EnsureSecureFolder(AppPaths::Data()) && !AppPaths::EnsureSecureFolder(Folder()))
                Append(PathUtil::Combine(Folder(), FileName(now)), Text::ToUtf8(entry + L"\r\n"));
        }
        Line().Raise(entry);
    } catch (...) {
    }
}

}  // namespace Vantorel::Core
