// The activity log's entry from the crash filter: no lock, no heap, nothing but a few Windows
// calls on buffers of the stack and of the program's image.
#include "core/base/AppLog.h"

#include "core/base/AppPaths.h"
#include "core/base/Handles.h"

#include <windows.h>

#include <atomic>

namespace Vantorel::Core {
namespace {

constexpr size_t kFolderChars = MAX_PATH;
constexpr size_t kTextChars = 1024;

wchar_t crashFolder[kFolderChars + 1];
std::atomic<bool> crashFolderReady{false};

// A small writer into a fixed buffer; what does not fit is left out.
template <size_t N>
struct StackText {
    wchar_t chars[N];
    size_t length = 0;
    void Add(const wchar_t* text) {
        for (; text && *text && length + 1 < N; ++text) chars[length++] = *text;
        chars[length] = L'\0';
    }
    void AddNumber(unsigned value, int digits) {
        wchar_t buffer[10];
        for (int i = digits - 1; i >= 0; --i, value /= 10) buffer[i] = static_cast<wchar_t>(L'0' + value % 10);
        buffer[digits] = L'\0';
        Add(buffer);
    }
    // "yyyy-MM", the start of both the file name and the entry's time stamp.
    void AddYearAndMonth(const SYSTEMTIME& time) {
        AddNumber(time.wYear, 4);
        Add(L"-");
        AddNumber(time.wMonth, 2);
    }
};

}  // namespace

void AppLog::PrepareCrashEntry() noexcept {
    try {
        if (AppPaths::EnsureSecureFolder(AppPaths::Data()) || AppPaths::EnsureSecureFolder(Folder())) return;
        const std::wstring folder = Folder();
        if (folder.size() > kFolderChars) return;
        folder.copy(crashFolder, folder.size());
        crashFolder[folder.size()] = L'\0';
        crashFolderReady = true;
    } catch (...) {
    }
}

bool AppLog::WriteCrashEntry(const wchar_t* text) noexcept {
    if (!crashFolderReady) return false;
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    StackText<kFolderChars + 16> file;
    file.Add(crashFolder);
    file.Add(L"\\");
    file.AddYearAndMonth(now);
    file.Add(L".log");
    StackText<kTextChars> entry;
    entry.AddYearAndMonth(now);
    entry.Add(L"-");
    entry.AddNumber(now.wDay, 2);
    entry.Add(L" ");
    entry.AddNumber(now.wHour, 2);
    entry.Add(L":");
    entry.AddNumber(now.wMinute, 2);
    entry.Add(L":");
    entry.AddNumber(now.wSecond, 2);
    entry.Add(L"  ");
    entry.Add(text);
    entry.Add(L"\r\n");

    char bytes[3 + kTextChars * 3];
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, entry.chars, static_cast<int>(entry.length), bytes + 3,
                                           static_cast<int>(sizeof(bytes) - 3), nullptr, nullptr);
    if (size <= 0) return false;
    const UniqueFileHandle handle(::CreateFileW(file.chars, FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!handle) return false;
    LARGE_INTEGER length{};
    const bool fresh = ::GetFileSizeEx(handle.get(), &length) && length.QuadPart == 0;
    const char* start = bytes + 3;
    if (fresh) {
        bytes[0] = '\xEF', bytes[1] = '\xBB', bytes[2] = '\xBF';
        start = bytes;
    }
    const DWORD count = static_cast<DWORD>(size + (fresh ? 3 : 0));
    DWORD written = 0;
    return ::WriteFile(handle.get(), start, count, &written, nullptr) && written == count;
}

}  // namespace Vantorel::Core
